#pragma once

#include "platform/process/ForkedChild.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Runs numbered chunks of work in worker processes made by fork() and takes their results in
// chunk order. A worker starts as a copy of the build at the moment of the fork, so it needs
// nothing sent to it but chunk numbers. For each chunk it runs, a worker hands back a journal
// of what the chunk did to the build's shared state; the parent replays the journals strictly
// in chunk order, exactly as one process would have done the chunks one after the other, and
// answers each with what the worker needs to finish its chunk (a resolution). A chunk whose
// journal the parent cannot take (the worker guessed wrong about shared state, or failed) is
// discarded in the worker and done again by the parent itself, in its turn.
//
// The parent also answers questions a worker asks while it runs (Ask): work that only the
// parent can do.
class CQVPageWorkers {
public:
    // A worker's side of the pipes, for its chunk functions.
    class Worker {
    public:
        explicit Worker(ForkedChannel& channel) : m_channel(channel) {}
        // Asks the parent and waits for its answer; messages that arrive meanwhile are kept.
        std::string Ask(std::string_view request);
        // The next message for the worker (one kept first).
        std::optional<std::string> Next();

    private:
        ForkedChannel& m_channel;
        std::deque<std::string> m_kept;
    };

    struct Work {
        int32_t Chunks = 0;
        int32_t Jobs = 2;
        // How many chunks a worker may hold done but not yet resolved before it waits.
        int32_t MaxPending = 4;

        // In a worker, after the fork and before its first chunk.
        std::function<void(Worker&)> StartWorker;
        // In a worker: does the chunk and gives its journal; throws when the chunk failed.
        std::function<std::string(int32_t chunk, Worker&)> RunChunk;
        // In a worker: finishes a chunk with the parent's resolution; the pages written.
        std::function<int32_t(int32_t chunk, std::string_view resolution)> WriteChunk;
        std::function<void(int32_t chunk)> DiscardChunk;

        // In the parent: replays a chunk's journal; its resolution, or nothing when the chunk
        // must be done again by the parent (the journal was left untouched then).
        std::function<std::optional<std::string>(int32_t chunk, std::string_view journal)> Replay;
        // In the parent: does the chunk itself; the pages written, or nothing when the
        // walk ends with it (the error limit).
        std::function<std::optional<int32_t>(int32_t chunk)> RunHere;
        // In the parent: answers a worker's question.
        std::function<std::string(std::string_view request)> Answer;
        // In the parent, now and then: pages written so far; true when the build must stop.
        std::function<bool(int32_t pagesWritten)> Poll;
    };

    struct Outcome {
        int32_t PagesWritten = 0;
        bool Stopped = false;      // a stop was requested
        bool LimitReached = false; // a chunk ended the walk
    };

    // Runs the chunks; throws when a worker ends before its work is done (the error names
    // it), the workers left ended.
    static Outcome Run(const Work& work);
};
