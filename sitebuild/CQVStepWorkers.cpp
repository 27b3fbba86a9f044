/*
 * Moves a step's effects on the log and the counts from a forked process to the build's own as a
 * string of records. RunInChild redirects log calls and counts into a journal and sends it when
 * the writer ends; Receive waits for it and TakeIn replays it. For held steps the build's own
 * calls are recorded the same way, one stretch behind each process, and TakeInHeld replays
 * processes and stretches in turn. Start goes with Finish, StartHeld with TakeInHeld.
 */
#include "sitebuild/CQVStepWorkers.h"

#include "foundation/CLogHTML.h"
#include "platform/base/QVError.h"
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/ScriptErrorCounts.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <stdexcept>

namespace {

// The records of a step's journal, by their first byte, in the order the calls were made.
namespace Record {
// Records carry no length, so TakeIn must read each one's fields in exactly the order and types
// they were written.
constexpr char Log = 'L';
constexpr char Count = 'C';
constexpr char ScriptErrors = 'Y';
constexpr char Failed = 'X';      // a QVError ended the step: number, description, source
constexpr char FailedOther = 'Z'; // another exception ended it: its text
constexpr char Counter = 'N';     // held back: a step row's counter logged, by row and counter
} // namespace Record

} // namespace

// The callbacks set by Hold capture this object, so they must come off the log and the workers
// before it is gone.
CQVStepWorkers::~CQVStepWorkers() {
    for (auto& [step, child] : m_children)
        child.Kill();
    // What was held back goes with the processes; the build logs its end itself.
    if (Holding())
        Hold(false);
}

std::optional<ForkedChild> CQVStepWorkers::StartChild(const Work& writer) {
    // Output buffered now would be written again by the child. Under a limit of processes the
    // system refuses one: the build's own process then does the step, as one core does.
    std::fflush(nullptr);
    return ForkedChild::TryStart(
        [this, &writer](ForkedChannel& parent) { return RunInChild(m_build, writer, parent); });
}

// False means that no process was started and nothing was noted: Running stays false for the step,
// and the caller has to do the work itself.
bool CQVStepWorkers::Start(BuildStep step, const Work& writer) {
    std::optional<ForkedChild> child = StartChild(writer);
    if (!child)
        return false;
    m_children.emplace(step, std::move(*child));
    return true;
}

int CQVStepWorkers::RunInChild(CQVBuild& build, const Work& writer, ForkedChannel& parent) {
    WireWriter journal;
    build.Workers().Worker_Begin([&journal](int32_t counter, int32_t pages) {
        journal.Byte(Record::Count).Int(counter).Int(pages);
    });
    if (CLogHTML* log = build.Log_Get())
        log->SetRecorder([&journal](CLogHTML::Entry entry, std::string_view text, int32_t value) {
            journal.Byte(Record::Log).Int(static_cast<int>(entry)).Text(text).Int(value);
        });
    // The child begins with a copy of the build's counts. Only what is added after this point is
    // sent, or errors from before the fork would be counted twice.
    const ScriptErrorCounts scriptErrors = ScriptErrorCounts::Of(build);
    // Kept apart and sent last, because TakeIn throws when it reaches it: the log lines, counts
    // and script errors before it are taken in first.
    WireWriter failure;
    try {
        writer();
    } catch (const QVError& error) {
        failure.Byte(Record::Failed)
            .Int(error.Number())
            .Text(error.Description())
            .Text(error.Source());
    } catch (const std::exception& error) {
        failure.Byte(Record::FailedOther).Text(error.what());
    }
    ScriptErrorCounts::WriteSince(build, scriptErrors, journal.Byte(Record::ScriptErrors));
    // A step that failed still exits with 0, as its error travels in the journal; 1 means the
    // journal could not be sent.
    return parent.Send(journal.Take() + failure.Take()) ? 0 : 1;
}

void CQVStepWorkers::Finish(BuildStep step) {
    auto child = m_children.find(step);
    if (child == m_children.end())
        throw QVError(-1, "The step has no process of its own", "CQVStepWorkers.Finish");
    const std::string journal = Receive(child->second);
    // Removed before the journal is replayed, so the step no longer counts as running even when
    // TakeIn throws its error.
    m_children.erase(child);
    TakeIn(journal);
}

std::string CQVStepWorkers::Receive(ForkedChild& child) {
    ForkedChannel& channel = child.Channel();
    while (true) {
        // Waits at most 100 ms at a time, so a stop is noticed about ten times a second. A signal
        // that interrupts the wait only leads to another round, and a child that closes its end
        // wakes the poll too.
        pollfd fd{channel.ReadFd(), POLLIN, 0};
        const int ready = poll(&fd, 1, 100);
        if (ready < 0 && errno != EINTR)
            throw QVError(-1, "Waiting for a step's process failed", "CQVStepWorkers.Finish");
        if (ready > 0)
            break;
        // A stop ends the build here; the processes go with this object.
        m_build.CheckStop();
    }
    // Read before waiting for the exit: a child whose journal is larger than the channel's buffer
    // cannot finish until someone reads it.
    std::optional<std::string> journal = channel.Receive();
    const int exitCode = child.Wait();
    if (!journal || exitCode != 0)
        throw QVError(-1,
                      "A step's process (process " + std::to_string(child.Pid()) +
                          ") ended before it handed in its work (exit status " +
                          std::to_string(exitCode) + ")",
                      "CQVStepWorkers.Finish");
    return std::move(*journal);
}

bool CQVStepWorkers::StartHeld(const char* step, const Work& writer) {
    // The process starts as the build stands, not holding anything back.
    const bool holding = Holding();
    if (holding)
        Hold(false);
    std::optional<ForkedChild> child = StartChild(writer);
    // When no process could be had, holding goes on as it was before the call, for the processes
    // already started.
    if (!child) {
        if (holding)
            Hold(true);
        return false;
    }
    // The entry must be in the list before holding starts, as the callbacks write to the last
    // entry. From here on, what the build logs belongs behind this process.
    m_held.push_back({step, std::move(*child), {}});
    Hold(true);
    return true;
}

// Switches the log recorder and the count callback together; empty functions take them off.
// HeldBack is looked up at each call, so records go to the process started last, even after the
// vector has moved its entries.
void CQVStepWorkers::Hold(bool on) {
    if (CLogHTML* log = m_build.Log_Get())
        log->SetRecorder(on ? CLogHTML::Recorder([this](CLogHTML::Entry entry,
                                                        std::string_view text, int32_t value) {
            HeldBack().Byte(Record::Log).Int(static_cast<int>(entry)).Text(text).Int(value);
        })
                            : CLogHTML::Recorder());
    m_build.Workers().HoldCounts(
        on ? std::function<void(int32_t, int32_t)>([this](int32_t counter, int32_t pages) {
            HeldBack().Byte(Record::Count).Int(counter).Int(pages);
        })
           : std::function<void(int32_t, int32_t)>());
}

// Call only while holding: the end of the call turns holding on again, and that needs an entry in
// m_held to write to.
void CQVStepWorkers::Unrecorded(const std::function<void()>& work) {
    if (CLogHTML* log = m_build.Log_Get())
        log->SetRecorder([](CLogHTML::Entry, std::string_view, int32_t) {});
    m_build.Workers().HoldCounts([](int32_t, int32_t) {});
    // A destructor does this so that holding also resumes when work throws.
    struct HoldAgain {
        CQVStepWorkers& Workers;
        ~HoldAgain() { Workers.Hold(true); }
    } holdAgain{*this};
    work();
}

// Stores the two indexes and not the value, which can still grow while earlier journals are taken
// in; TakeIn works it out when the record's turn comes. Needs a held process, like HeldBack.
void CQVStepWorkers::HoldCounter(std::size_t row, std::size_t counter) {
    HeldBack()
        .Byte(Record::Counter)
        .Int(static_cast<int64_t>(row))
        .Int(static_cast<int64_t>(counter));
}

void CQVStepWorkers::TakeInHeld() {
    if (!Holding())
        return;
    // Holding ends first, so that the replayed records reach the log and the counts instead of
    // being recorded again.
    Hold(false);
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    // With steps A and B held, the order is A's journal, what the build logged after A started,
    // B's journal, then what it logged after B started.
    for (Held& step : held) {
        try {
            TakeIn(Receive(step.Child));
        } catch (QVError& error) {
            // Only a QVError gets the step's name added; the runtime_error made from another
            // exception passes unchanged.
            throw error.PassOn("Make Site", step.Step);
        }
        TakeIn(step.HeldBack.Take());
    }
}

// Replays records until the journal ends or a failure record throws.
void CQVStepWorkers::TakeIn(const std::string& journal) {
    CLogHTML* log = m_build.Log_Get();
    WireReader in(journal);
    while (!in.AtEnd()) {
        switch (in.Byte()) {
        case Record::Log: {
            const auto entry = static_cast<CLogHTML::Entry>(in.Int());
            const std::string_view text = in.Text();
            const int32_t value = in.Int32();
            // The fields are read even without a log, since the next record starts right behind
            // them.
            if (log)
                log->Replay(entry, text, value);
            break;
        }
        case Record::Count: {
            // Each field is read in a statement of its own, because C++ does not fix the order in
            // which a call's arguments are evaluated.
            const auto counter = static_cast<IBuildContext::Counter>(in.Int32());
            m_build.CountPages(counter, in.Int32());
            break;
        }
        case Record::ScriptErrors:
            ScriptErrorCounts::AddFrom(m_build, in);
            break;
        case Record::Counter: {
            const BuildStepRow& row = BuildStep_Rows()[static_cast<std::size_t>(in.Int())];
            // A counter index outside the row throws std::out_of_range; the row index is not
            // checked.
            const StepCounter& counter = row.Counters.at(static_cast<std::size_t>(in.Int()));
            if (log)
                log->LogCount(counter.Label, counter.Value(m_build));
            break;
        }
        case Record::Failed: {
            const auto number = in.Int32();
            // Read before the throw expression, so that the description is taken from the journal
            // ahead of the source.
            std::string description(in.Text());
            throw QVError(number, std::move(description), std::string(in.Text()));
        }
        case Record::FailedOther:
            throw std::runtime_error(std::string(in.Text()));
        default:
            // Without a length the reader cannot skip an unknown record, so replaying ends here.
            throw QVError(-1, "A step's process handed in what no step hands in",
                          "CQVStepWorkers.TakeIn");
        }
    }
}
