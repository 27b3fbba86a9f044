#pragma once

#include "sitebuild/BuildStep.h"
#include "sitebuild/CQVStepParts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class CQVBuild;
class CQVStepWorkers;
class IBuildContext;
class IBuildHost;

// The build's work in processes other than its own, which the driver holds and asks at its
// steps' turns: how many processes build the site; the writers that run beside the build's
// steps (CQVStepWorkers) and when they are taken in; what a process of the build's does other
// than the build's own (it shows nothing, asks for no stop and hands its counts on); and what
// the person pages' workers wrote. The person pages (CQVPersonPagesParallel) and a step's work
// in parts (CQVStepParts) fork their workers through it.
class CQVBuildWorkers {
public:
    // A writer that runs beside the build's steps, in a process of its own or here.
    using Writer = std::function<void(IBuildContext&)>;
    // A step of the build as the driver holds it.
    using Step = std::function<void(CQVBuild&)>;
    // What a writer beside failed with, on its way out of the step that took it in: the failure
    // is the writer's step's, not that step's.
    struct WrittenBesideFailure {
        std::exception_ptr Error;
    };

    CQVBuildWorkers(CQVBuild& build, IBuildHost& host);
    ~CQVBuildWorkers();
    CQVBuildWorkers(const CQVBuildWorkers&) = delete;
    CQVBuildWorkers& operator=(const CQVBuildWorkers&) = delete;

    // ---- how many processes build the site
    // How many processes write the person pages (1: the build's own alone; 0: as many as the
    // cores, or QUORVEL_JOBS) and how many pages a worker takes at a time.
    void SetJobs(int32_t jobs, int32_t pagesPerChunk) {
        m_jobs = jobs;
        m_pagesPerChunk = pagesPerChunk;
    }
    int32_t Jobs() const;
    // Whether the number of processes was set (here or by QUORVEL_JOBS) rather than left to
    // the work.
    bool JobsChosen() const;
    int32_t PagesPerChunk() const { return m_pagesPerChunk; }
    // Whether this build uses several processes: the person pages' choice, made for the steps
    // before them.
    bool SeveralProcesses() const;

    // ---- a process of the build's
    // Where the build's status lines go and its stop requests come from: its host, or nowhere
    // in a process that writes pages for the build.
    IBuildHost& Host() { return *m_host; }
    // In a process that writes pages for the build: nothing is shown and no stop is asked
    // for here, and counted pages go to counted (the build's own process counts them).
    void Worker_Begin(std::function<void(int32_t counter, int32_t pages)> counted);
    // Counted pages go to counted until it is reset (the build holds them back while a step's
    // process runs ahead of them).
    void HoldCounts(std::function<void(int32_t counter, int32_t pages)> counted) {
        m_counted = std::move(counted);
    }
    // Hands counted pages on when they are held back or counted by another process; false
    // when the build counts them itself.
    bool HandOn(int32_t counter, int32_t pages) const;

    // ---- the writers beside the build's steps
    // A run of the step table begins: its steps before the person pages write beside when
    // several processes build the site.
    void Steps_Begin();
    // The row of the step table now running.
    void Step_Begin(std::size_t row) { m_row = row; }
    // Runs a writer of the step in hand that changes nothing of the build but the files it
    // writes, the log, the page counts and the script errors, as its step's last work: in a
    // process of its own when several processes build the site and the step's row says it
    // writes beside (the build goes on with the next steps and takes in what the writer did
    // at its turn, before the person pages), else here and now.
    void WriteBeside(const Writer& writer);
    // As WriteBeside, for a writer that also makes what later steps read: when the writer runs
    // in a process of its own, keep makes that here, its log lines and counts left to the
    // writer.
    void WriteBeside(const Writer& writer, const std::function<void()>& keep);
    // Takes in what the writers started by WriteBeside did, waiting for those still running.
    // The person pages do so before the first page, once they have made what needs no log
    // (their list of people, the warmed caches) while the writers run. A writer's failure is
    // thrown as a WrittenBesideFailure.
    void WrittenBeside_TakeIn();
    // Starts the steps after the person pages whose rows say they run beside, when several
    // processes wrote the person pages; steps holds the build's writers by row.
    void StepsBeside_Start(const std::array<Step, BuildStepCount>& steps);
    // Whether the step runs in a process of its own; Finish waits for it and takes it in.
    bool RunningBeside(BuildStep step) const;
    void FinishBeside(BuildStep step);
    // Whether the build holds back its log while a writer beside runs ahead: the counter of a
    // row is then logged at its turn (HoldCounter).
    bool Holding() const;
    void HoldCounter(std::size_t row, std::size_t counter);
    // Ends the processes still running beside (a build that ends or fails).
    void Steps_End();

    // ---- a step's work in parts
    // Runs a step's work on many items in parts (CQVStepParts): across worker processes when
    // several processes build the site, here at once when one does.
    void RunInParts(const CQVStepParts::Work& work);

    // ---- what the person pages' workers did in this build
    // The worker processes that wrote the person pages (0: the build's own process alone).
    int32_t PersonPageWorkers = 0;
    // The person pages, and the exhibit pages made for them, that worker processes wrote.
    int32_t WorkerPages = 0;
    int32_t WorkerExhibitPages = 0;

private:
    CQVStepWorkers& StepWorkers();

    CQVBuild& m_build;
    IBuildHost* m_host;
    std::unique_ptr<IBuildHost> m_silentHost; // a worker's
    std::function<void(int32_t, int32_t)> m_counted;
    int32_t m_jobs = 0;
    int32_t m_pagesPerChunk = 16;
    // The steps before the person pages hand their writers to processes of their own.
    bool m_writeBeside = false;
    std::size_t m_row = BuildStepCount;
    // The processes of the steps running beside the build's own.
    std::unique_ptr<CQVStepWorkers> m_stepWorkers;
};
