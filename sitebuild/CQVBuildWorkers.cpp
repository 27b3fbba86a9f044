/*
 * Decides whether the site is built by one process or several, and sends each writer to run here
 * or in a process beside. Steps_Begin settles that choice for a run, and Step_Begin names the row
 * that WriteBeside and StepsBeside_Start then go by. Work sent beside goes to one CQVStepWorkers,
 * made at first need and dropped by Steps_End, while RunInParts passes straight to CQVStepParts.
 */
#include "sitebuild/CQVBuildWorkers.h"

#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVPersonPagesParallel.h"
#include "sitebuild/CQVStepWorkers.h"
#include "sitebuild/IBuildHost.h"

namespace {

// The host of a page worker: it shows nothing and never asks to stop (the build's own process
// does both).
class SilentBuildHost : public IBuildHost {
public:
    void Status_Show(const std::string&) override {}
    bool PumpEvents() override { return false; }
};

} // namespace

CQVBuildWorkers::CQVBuildWorkers(CQVBuild& build, IBuildHost& host)
    : m_build(build), m_host(&host) {}

CQVBuildWorkers::~CQVBuildWorkers() = default;

int32_t CQVBuildWorkers::Jobs() const {
    return m_jobs > 0 ? m_jobs : CQVPersonPagesParallel::DefaultJobs();
}

bool CQVBuildWorkers::JobsChosen() const {
    return m_jobs > 0 || CQVPersonPagesParallel::JobsFromEnvironment().has_value();
}

bool CQVBuildWorkers::SeveralProcesses() const {
    const int32_t jobs = Jobs();
    // A chosen number is final; a default one also has to be worth it for the people at hand. With
    // 8 default jobs, JobsForWorkNow giving 1 makes this false, while 8 chosen jobs make it true.
    if (jobs <= 1 || JobsChosen())
        return jobs > 1;
    return CQVPersonPagesParallel::JobsForWorkNow(m_build.PeopleRecords, jobs) > 1;
}

void CQVBuildWorkers::Worker_Begin(std::function<void(int32_t counter, int32_t pages)> counted) {
    m_silentHost = std::make_unique<SilentBuildHost>();
    m_host = m_silentHost.get();
    m_counted = std::move(counted);
}

bool CQVBuildWorkers::HandOn(int32_t counter, int32_t pages) const {
    if (!m_counted)
        return false;
    m_counted(counter, pages);
    return true;
}

void CQVBuildWorkers::Steps_Begin() {
    PersonPageWorkers = 0;
    // One past the last row means no step is running: WriteBeside then writes here, and
    // StepsBeside_Start finds no row to start.
    m_row = BuildStepCount;
    m_writeBeside = SeveralProcesses();
}

CQVStepWorkers& CQVBuildWorkers::StepWorkers() {
    if (!m_stepWorkers)
        m_stepWorkers = std::make_unique<CQVStepWorkers>(m_build);
    return *m_stepWorkers;
}

void CQVBuildWorkers::WriteBeside(const Writer& writer) {
    WriteBeside(writer, {});
}

void CQVBuildWorkers::WriteBeside(const Writer& writer, const std::function<void()>& keep) {
    // The range test has to come before the row is looked up, since m_row may be BuildStepCount.
    if (!m_writeBeside || m_row >= BuildStepCount || !BuildStep_Rows()[m_row].WritesBeside) {
        writer(m_build);
        return;
    }
    CQVStepWorkers& workers = StepWorkers();
    // The work refers to the caller's writer rather than a copy, so it is good only while that
    // writer lives.
    workers.StartHeld(BuildStep_Rows()[m_row].Name, [this, &writer] { writer(m_build); });
    if (keep)
        workers.Unrecorded(keep);
}

void CQVBuildWorkers::WrittenBeside_TakeIn() {
    if (!m_stepWorkers)
        return;
    try {
        m_stepWorkers->TakeInHeld();
    } catch (...) {
        // The wrapper lets the driver tell a writer's failure from one of the step that happens to
        // be taking it in.
        throw WrittenBesideFailure{std::current_exception()};
    }
}

// The steps after the person pages that may run beside them start when the person pages were
// written by several processes: the machine has the cores for them. One process builds as it
// always did.
void CQVBuildWorkers::StepsBeside_Start(const std::array<Step, BuildStepCount>& steps) {
    if (PersonPageWorkers < 1)
        return;
    // Rows are walked in table order from the one after the running row, but steps is indexed by
    // the row's Step value, not by its position.
    for (std::size_t next = m_row + 1; next < BuildStepCount; ++next) {
        const BuildStepRow& row = BuildStep_Rows()[next];
        const Step& step = steps[static_cast<std::size_t>(row.Step)];
        if (row.RunsBeside && step && row.When(m_build) == StepWanted::Run)
            StepWorkers().Start(row.Step, [this, &step] { step(m_build); });
    }
}

bool CQVBuildWorkers::RunningBeside(BuildStep step) const {
    return m_stepWorkers && m_stepWorkers->Running(step);
}

void CQVBuildWorkers::FinishBeside(BuildStep step) {
    StepWorkers().Finish(step);
}

bool CQVBuildWorkers::Holding() const {
    return m_stepWorkers && m_stepWorkers->Holding();
}

void CQVBuildWorkers::HoldCounter(std::size_t row, std::size_t counter) {
    StepWorkers().HoldCounter(row, counter);
}

void CQVBuildWorkers::Steps_End() {
    m_stepWorkers.reset();
}

void CQVBuildWorkers::RunInParts(const CQVStepParts::Work& work) {
    CQVStepParts::Run(m_build, work);
}
