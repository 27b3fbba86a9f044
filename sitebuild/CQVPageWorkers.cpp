/*
 * Spreads the chunks of a build over forked worker processes while their results take effect in
 * chunk order. A worker asks for a chunk, runs it and sends back a journal; Run replays the
 * journals strictly by number and answers each with a resolution, after which the worker writes
 * the pages, or with a discard, after which the parent does the chunk itself. Questions a worker
 * asks while running are answered by the parent in between. The callbacks in Work do the actual
 * page work, and this code keeps the order, the bookkeeping and the handling of workers that end
 * early.
 */
#include "sitebuild/CQVPageWorkers.h"

#include "platform/base/QVError.h"
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"

#include <algorithm>
#include <map>
#include <poll.h>
#include <set>
#include <vector>

namespace {

// The messages, by their first byte.
namespace To {
constexpr char Chunk = 'C';      // do this chunk
constexpr char End = 'E';        // no more chunks
constexpr char Resolution = 'R'; // finish this chunk
constexpr char Discard = 'D';    // forget this chunk
constexpr char Answer = 'A';     // the answer to a question
} // namespace To
namespace From {
constexpr char Ready = 'Q';   // ready for a chunk
constexpr char Journal = 'J'; // a chunk done
constexpr char Written = 'W'; // a chunk's pages written
constexpr char Failed = 'X';  // a chunk failed
constexpr char Ask = 'P';     // a question
} // namespace From

// A message is one type byte followed by the payload; without a payload, as for Ready and End, it
// is that byte alone. Receivers can therefore take an empty message for a closed channel.
std::string Message(char type, const WireWriter& payload = {}) {
    return std::string(1, type) + payload.Bytes();
}

// The chunk number comes first and the bytes second, and readers have to take them in that order.
// Chunk and Discard carry empty bytes, which their receiver leaves unread.
std::string ChunkMessage(char type, int32_t chunk, std::string_view bytes = {}) {
    WireWriter payload;
    payload.Int(chunk).Text(bytes);
    return Message(type, payload);
}

// The worker's loop: chunks asked for and done, journals handed in, resolutions written.
int WorkerMain(const CQVPageWorkers::Work& work, ForkedChannel& channel) {
    CQVPageWorkers::Worker worker(channel);
    // Runs once in the child, before the first chunk is asked for. It may already ask questions,
    // as the parent answers them at any time.
    if (work.StartWorker)
        work.StartWorker(worker);
    // Chunks whose journal has gone to the parent and whose pages wait here for a resolution or a
    // discard.
    std::set<int32_t> pending;
    bool ended = false;
    bool readyOwed = false;
    if (!channel.Send(Message(From::Ready)))
        return 1;
    // End alone does not finish the worker: it stays until the last pending chunk is settled,
    // since only it can write those pages.
    while (!ended || !pending.empty()) {
        // Limits the unsettled chunks a worker holds. With MaxPending 2, the request after the
        // second journal is held back until a resolution or discard brings the count down to 1.
        // The limit must be at least 1, or no further chunk would ever be asked for.
        if (readyOwed && !ended && static_cast<int32_t>(pending.size()) < work.MaxPending) {
            readyOwed = false;
            if (!channel.Send(Message(From::Ready)))
                return 1;
        }
        std::optional<std::string> message = worker.Next();
        if (!message || message->empty())
            return 1; // the parent is gone
        WireReader in(std::string_view(*message).substr(1));
        switch ((*message)[0]) {
        case To::Chunk: {
            const int32_t chunk = in.Int32();
            std::string journal;
            try {
                // A chunk that throws does not end the worker. The parent is told and does the
                // chunk itself when its turn comes, so nothing is added to pending.
                journal = work.RunChunk(chunk, worker);
            } catch (const std::exception& error) {
                if (!channel.Send(ChunkMessage(From::Failed, chunk, error.what())))
                    return 1;
                readyOwed = true;
                break;
            }
            if (!channel.Send(ChunkMessage(From::Journal, chunk, journal)))
                return 1;
            pending.insert(chunk);
            readyOwed = true;
            break;
        }
        case To::Resolution: {
            const int32_t chunk = in.Int32();
            // The count of pages goes back with the chunk number; until it arrives, Run counts the
            // chunk as unwritten and keeps waiting for this worker.
            const int32_t written = work.WriteChunk(chunk, in.Text());
            pending.erase(chunk);
            WireWriter payload;
            payload.Int(chunk).Int(written);
            if (!channel.Send(Message(From::Written, payload)))
                return 1;
            break;
        }
        case To::Discard: {
            const int32_t chunk = in.Int32();
            // No reply is sent, because Run does not wait for discarded chunks.
            if (work.DiscardChunk)
                work.DiscardChunk(chunk);
            pending.erase(chunk);
            break;
        }
        case To::End:
            ended = true;
            break;
        default:
            return 1;
        }
    }
    // Run accepts only this status from a worker that ends by itself and takes any other for a
    // lost worker.
    return 0;
}

} // namespace

// Sends a question and blocks until its answer comes, so a worker's single loop has one question
// open at a time and answers need no number.
std::string CQVPageWorkers::Worker::Ask(std::string_view request) {
    WireWriter payload;
    payload.Text(request);
    if (!m_channel.Send(Message(From::Ask, payload)))
        throw QVError(-1, "The build's main process is gone", "CQVPageWorkers.Ask");
    while (true) {
        std::optional<std::string> message = m_channel.Receive();
        if (!message || message->empty())
            throw QVError(-1, "The build's main process is gone", "CQVPageWorkers.Ask");
        if ((*message)[0] == To::Answer)
            return std::string(WireReader(std::string_view(*message).substr(1)).Text());
        // The parent may settle earlier chunks while this one is running: a resolution for chunk 3
        // can arrive before the answer to a question from chunk 7. It is kept for Next, as
        // dropping it would leave chunk 3 pending for good.
        m_kept.push_back(std::move(*message));
    }
}

std::optional<std::string> CQVPageWorkers::Worker::Next() {
    // Kept messages arrived before those still in the channel, so they go first and in their
    // order.
    if (!m_kept.empty()) {
        std::string message = std::move(m_kept.front());
        m_kept.pop_front();
        return message;
    }
    return m_channel.Receive();
}

// Runs all chunks and returns the pages written, with Stopped set when Poll ended the run and
// LimitReached when RunHere did. An error or a lost worker leaves as an exception after the
// workers have been stopped.
CQVPageWorkers::Outcome CQVPageWorkers::Run(const Work& work) {
    // What the parent knows of one worker. A chunk moves from assigned to the journals map and
    // then to resolved, or drops out when it is discarded or failed.
    struct Slot {
        std::optional<ForkedChild> child;
        bool alive = true;
        bool ended = false;         // told that there are no more chunks
        std::set<int32_t> assigned; // handed out, journal not taken yet
        std::set<int32_t> resolved; // resolution sent, pages not written yet
    };
    // Under a limit of processes the system may refuse some: the work goes on with the
    // workers that started, and without any the parent does every chunk itself.
    std::vector<Slot> slots(static_cast<std::size_t>(std::max(work.Jobs, 0)));
    for (std::size_t started = 0; started < slots.size(); ++started) {
        slots[started].child = ForkedChild::TryStart(
            [&work](ForkedChannel& parent) { return WorkerMain(work, parent); });
        if (!slots[started].child) {
            // The refused slot and those after it go. The vector keeps its size from here on, so
            // references to slots and the numbering in lost stay valid.
            slots.resize(started);
            break;
        }
    }

    Outcome outcome;
    // Handing out runs ahead of replaying: chunks below nextChunk have gone to workers, and those
    // below nextReplay are decided.
    int32_t nextChunk = 0;
    int32_t nextReplay = 0;
    // Once the walk has ended early, the workers only finish the pages already resolved.
    bool draining = false;
    std::map<int32_t, std::pair<std::size_t, std::string>> journals; // chunk -> worker, bytes
    std::set<int32_t> redo; // chunks the parent does itself
    if (slots.empty())
        for (int32_t chunk = 0; chunk < work.Chunks; ++chunk)
            redo.insert(chunk);
    // A worker that ends before its work is done (killed, out of memory) ends the run: what it
    // held cannot be told from what it wrote.
    auto lost = [&slots](Slot& slot) {
        // The position in the vector gives the number, counted from 1. The process is waited for
        // to get its exit status, so it must have ended or been killed before this is called.
        const std::size_t number = static_cast<std::size_t>(&slot - slots.data()) + 1;
        const pid_t pid = slot.child->Pid();
        const int status = slot.child->Wait();
        return QVError(-1,
                       "Worker " + std::to_string(number) + " of " + std::to_string(slots.size()) +
                           " (process " + std::to_string(pid) +
                           ") ended before its work was done (exit status " +
                           std::to_string(status) + ")",
                       "CQVPageWorkers.Run");
    };
    auto send = [&](Slot& slot, const std::string& message) {
        // Nothing is sent to a worker already marked as gone. A failed send means that the worker
        // cannot finish, so it is killed first and then reported as lost.
        if (slot.alive && !slot.child->Channel().Send(message)) {
            slot.alive = false;
            slot.child->Kill();
            throw lost(slot);
        }
    };
    auto stop = [](Slot& slot) {
        slot.child->Kill();
        slot.alive = false;
    };
    auto handOut = [&](Slot& slot) {
        // The chunk is noted as assigned before it is sent. With three chunks and two workers, the
        // first three requests get 0, 1 and 2, and later ones get End, once for each worker.
        if (nextChunk < work.Chunks) {
            slot.assigned.insert(nextChunk);
            send(slot, ChunkMessage(To::Chunk, nextChunk++));
        } else if (!slot.ended) {
            slot.ended = true;
            send(slot, Message(To::End));
        }
    };
    auto working = [&] {
        for (const Slot& slot : slots) {
            if (!slot.alive)
                continue;
            // Pages resolved but not yet written always keep the run going. Open requests and
            // outstanding journals do so only while the walk is not draining.
            if (!slot.resolved.empty() || (!draining && (!slot.ended || !slot.assigned.empty())))
                return true;
        }
        return !draining && nextReplay < work.Chunks;
    };

    try {
        while (working()) {
            // Asked once a pass with the pages written so far; true kills the workers and returns
            // the count reached.
            if (work.Poll && work.Poll(outcome.PagesWritten)) {
                outcome.Stopped = true;
                for (Slot& slot : slots)
                    stop(slot);
                return outcome;
            }
            // Built afresh each pass, as workers drop out. owners leads back to the slot: with the
            // first of three workers gone, fds[0] belongs to slots[1].
            std::vector<pollfd> fds;
            std::vector<std::size_t> owners;
            for (std::size_t w = 0; w < slots.size(); ++w)
                if (slots[w].alive) {
                    fds.push_back({slots[w].child->Channel().ReadFd(), POLLIN, 0});
                    owners.push_back(w);
                }
            // The wait ends after 100 ms even when no worker speaks, so that Poll is asked again.
            // An interrupted wait is no failure: the events are still zero and the pass goes on
            // without messages.
            if (!fds.empty() && poll(fds.data(), fds.size(), 100) < 0 && errno != EINTR)
                throw QVError(-1, "Waiting for the page workers failed", "CQVPageWorkers.Run");
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                Slot& slot = slots[owners[i]];
                std::optional<std::string> message = slot.child->Channel().Receive();
                if (!message || message->empty()) {
                    slot.alive = false;
                    // A closed channel is a proper end only after End was sent, with no journal or
                    // written report outstanding and exit status 0.
                    const bool finished =
                        slot.ended && slot.assigned.empty() && slot.resolved.empty();
                    if (!finished || slot.child->Wait() != 0)
                        throw lost(slot);
                    continue;
                }
                WireReader in(std::string_view(*message).substr(1));
                const char type = (*message)[0];
                // Written reports and questions come before the draining test, because a worker
                // still writing resolved pages must be counted and may need answers.
                if (type == From::Written) {
                    const int32_t chunk = in.Int32();
                    outcome.PagesWritten += in.Int32();
                    slot.resolved.erase(chunk);
                } else if (type == From::Ask) {
                    WireWriter answer;
                    answer.Text(work.Answer(in.Text()));
                    send(slot, Message(To::Answer, answer));
                } else if (draining) {
                    continue; // chunks after the end of the walk are not wanted
                } else if (type == From::Ready) {
                    handOut(slot);
                } else if (type == From::Journal) {
                    const int32_t chunk = in.Int32();
                    // The bytes are copied, since the message is gone after this round while the
                    // journal may wait long for its turn.
                    journals[chunk] = {owners[i], std::string(in.Text())};
                    slot.assigned.erase(chunk);
                } else if (type == From::Failed) {
                    const int32_t chunk = in.Int32();
                    slot.assigned.erase(chunk);
                    redo.insert(chunk);
                } else {
                    throw QVError(-1, "A page worker sent what no worker sends",
                                  "CQVPageWorkers.Run");
                }
            }
            // Replay in chunk order whatever is there.
            while (!draining && nextReplay < work.Chunks) {
                const int32_t chunk = nextReplay;
                auto journal = journals.find(chunk);
                const bool here = redo.contains(chunk);
                // The walk halts at the first chunk that is not there: journals of 4 and 5 wait
                // until 3 has arrived or failed.
                if (!here && journal == journals.end())
                    break;
                std::optional<std::string> resolution;
                // Replay may decline a journal by returning nothing; the chunk then goes the same
                // way as one that failed in its worker.
                if (!here)
                    resolution = work.Replay(chunk, journal->second.second);
                if (resolution) {
                    Slot& slot = slots[journal->second.first];
                    if (!slot.alive)
                        throw lost(slot);
                    // Noted before sending, so that the run does not end while these pages are
                    // unwritten.
                    slot.resolved.insert(chunk);
                    send(slot, ChunkMessage(To::Resolution, chunk, *resolution));
                } else {
                    // The worker must forget its own result before the chunk is done here. This
                    // also lowers its pending count, so it can ask for more work. A chunk that
                    // failed or was never handed out has no journal to discard.
                    if (journal != journals.end())
                        send(slots[journal->second.first], ChunkMessage(To::Discard, chunk));
                    const std::optional<int32_t> written = work.RunHere(chunk);
                    // No count from RunHere means that the limit is reached: no later chunk is
                    // replayed, and journals already received for them are left unused.
                    if (written) {
                        outcome.PagesWritten += *written;
                    } else {
                        outcome.LimitReached = true;
                        draining = true;
                    }
                }
                if (journal != journals.end())
                    journals.erase(journal);
                redo.erase(chunk);
                ++nextReplay;
            }
            if (draining) {
                // Workers with nothing left to write stop now.
                for (Slot& slot : slots)
                    if (slot.alive && slot.resolved.empty())
                        stop(slot);
            }
        }
        for (Slot& slot : slots) {
            // After an early end the workers are stopped outright. Otherwise each has been sent
            // End and exits by itself, and its status is checked here if its closing was not yet
            // seen above.
            if (draining) {
                stop(slot);
            } else if (slot.alive && slot.child->Wait() != 0) {
                throw lost(slot);
            }
        }
    } catch (...) {
        // The workers are stopped before the error goes on, so that none keeps writing pages for a
        // build that has failed.
        for (Slot& slot : slots)
            stop(slot);
        throw;
    }
    return outcome;
}
