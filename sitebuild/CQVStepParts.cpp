#include "sitebuild/CQVStepParts.h"

#include "foundation/CLogHTML.h"
#include "platform/base/QVError.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVPageWorkers.h"

#include <algorithm>
#include <cstdio>

void CQVStepParts::Run(CQVBuild& build, const Work& work) {
    const int32_t jobs = build.SeveralProcesses() ? std::min(build.Jobs(), work.Parts) : 1;
    if (jobs <= 1) {
        for (int32_t part = 0; part < work.Parts; ++part)
            work.Run(part, nullptr);
        return;
    }
    // In a worker: whether the part in hand logged or counted anything.
    bool noted = false;
    CQVPageWorkers::Work workers;
    workers.Chunks = work.Parts;
    workers.Jobs = jobs;
    workers.StartWorker = [&build, &noted](CQVPageWorkers::Worker&) {
        build.Worker_Begin([&noted](int32_t, int32_t) { noted = true; });
        if (CLogHTML* log = build.Log_Get())
            log->SetRecorder(
                [&noted](CLogHTML::Entry, std::string_view, int32_t) { noted = true; });
    };
    workers.RunChunk = [&work, &noted](int32_t part, CQVPageWorkers::Worker&) {
        noted = false;
        WireWriter journal;
        work.Run(part, &journal);
        if (noted)
            throw QVError(-1, "The part is done again by the build's process", "CQVStepParts");
        return journal.Take();
    };
    workers.WriteChunk = [](int32_t, std::string_view) { return 0; };
    workers.Replay = [&work](int32_t, std::string_view journal) -> std::optional<std::string> {
        work.Replay(journal);
        return std::string();
    };
    workers.RunHere = [&work](int32_t part) -> std::optional<int32_t> {
        work.Run(part, nullptr);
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
