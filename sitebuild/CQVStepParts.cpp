/*
 * Cuts a run of items into even parts and hands CQVPageWorkers the callbacks that run them. A
 * worker turns its part into a journal, and Replay applies that journal in the build's process;
 * RunHere does a part directly, with no journal. With one job or fewer than two items, the whole
 * run is a single direct call.
 */
#include "sitebuild/CQVStepParts.h"

#include "foundation/CLogHTML.h"
#include "platform/base/QVError.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVPageWorkers.h"

#include <algorithm>
#include <cstdio>

namespace {
// Parts enough for the workers to even out, few enough to keep the journals' overhead small.
constexpr std::size_t PartsPerJob = 4;
} // namespace

void CQVStepParts::Run(CQVBuild& build, const Work& work) {
    CQVBuildWorkers& processes = build.Workers();
    const std::size_t jobs =
        processes.SeveralProcesses() ? static_cast<std::size_t>(std::max(1, processes.Jobs())) : 1;
    // There are never more parts than items. No items give 0 parts, and the work is still called
    // once, with an empty range.
    const std::size_t parts = jobs <= 1 ? 1 : std::min(work.Items, jobs * PartsPerJob);
    if (parts <= 1) {
        work.Run(0, work.Items, nullptr);
        return;
    }
    // Rounded up so that the parts cover every item: 10 items for 2 jobs make 8 parts wanted and 2
    // items in each.
    const std::size_t perPart = (work.Items + parts - 1) / parts;
    auto first = [perPart](int32_t part) { return static_cast<std::size_t>(part) * perPart; };
    auto end = [perPart, &work](int32_t part) {
        return std::min(work.Items, static_cast<std::size_t>(part + 1) * perPart);
    };
    // In a worker: whether the part in hand logged or counted anything.
    bool noted = false;
    CQVPageWorkers::Work workers;
    // Counted anew from the rounded size: those 10 items fill 5 parts, not 8, and a sixth would
    // start past the end.
    workers.Chunks = static_cast<int32_t>((work.Items + perPart - 1) / perPart);
    workers.Jobs = static_cast<int32_t>(std::min<std::size_t>(jobs, workers.Chunks));
    // The worker's log calls and counts only set the flag; their content is dropped, since the
    // part is then done again.
    workers.StartWorker = [&build, &processes, &noted](CQVPageWorkers::Worker&) {
        processes.Worker_Begin([&noted](int32_t, int32_t) { noted = true; });
        if (CLogHTML* log = build.Log_Get())
            log->SetRecorder(
                [&noted](CLogHTML::Entry, std::string_view, int32_t) { noted = true; });
    };
    workers.RunChunk = [&](int32_t part, CQVPageWorkers::Worker&) {
        // Cleared for each part, so that an earlier part's log line does not spoil this one.
        noted = false;
        WireWriter journal;
        work.Run(first(part), end(part), &journal);
        // Throwing discards the journal; handing it back would lose the log lines and counts it
        // does not hold.
        if (noted)
            throw QVError(-1, "The part is done again by the build's process", "CQVStepParts");
        return journal.Take();
    };
    workers.WriteChunk = [](int32_t, std::string_view) { return 0; };
    workers.Replay = [&work](int32_t, std::string_view journal) -> std::optional<std::string> {
        work.Replay(journal);
        return std::string();
    };
    // Changes the build's data directly, so there is nothing to replay.
    workers.RunHere = [&](int32_t part) -> std::optional<int32_t> {
        work.Run(first(part), end(part), nullptr);
        return 0;
    };
    workers.Answer = [](std::string_view) -> std::string {
        throw QVError(-1, "A worker asked what no step part asks", "CQVStepParts");
    };
    workers.Poll = [&build](int32_t) { return build.PumpEvents(); };
    // What is buffered for the terminal is written once, not again by every worker.
    std::fflush(nullptr);
    if (CQVPageWorkers::Run(workers).Stopped)
        build.CheckStop();
}
