#pragma once

#include "platform/base/WireWriter.h"
#include "platform/process/ForkedChild.h"
#include "sitebuild/BuildStep.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CQVBuild;

// Runs steps of the build in processes of their own, beside the steps the build's own process
// goes on with. Each process starts as a copy of the build at the moment of the fork, runs one
// step's writer and writes its files; what the step did to the build's shared state (the log's
// lines, errors, warnings and notes, the page counts, the script errors) comes back as a
// journal, which the build's own process takes in at the step's turn, so the log and the
// counts read as if the step had run there. An error that ended the step comes back with it and
// is raised at the step's turn. A step may run here only when what it changes besides is read
// by no later step, and what it reads no step before its turn changes (the step table's rows
// say which steps may).
//
// A step before the person pages may also hand the writing of its pages to a process of its
// own (StartHeld), once it has made in the build's own process everything later steps read. The
// build goes on with the steps after it, holding back what they log and count, and TakeInHeld
// takes in, in the order of one process, each held process's journal and then what the build
// held back after it, before the person pages count the log's errors.
class CQVStepWorkers {
public:
    explicit CQVStepWorkers(CQVBuild& build) : m_build(build) {}
    // Ends the processes whose steps were not taken in.
    ~CQVStepWorkers();
    CQVStepWorkers(const CQVStepWorkers&) = delete;
    CQVStepWorkers& operator=(const CQVStepWorkers&) = delete;

    // What runs in a process of its own: a step's writer on the build.
    using Work = std::function<void()>;

    // Starts the step's writer in a process of its own.
    void Start(BuildStep step, const Work& writer);
    bool Running(BuildStep step) const { return m_children.contains(step); }
    // Waits for the step's process and takes in its journal; throws the error that ended the
    // step, and error 1 when a stop is asked for while it waits.
    void Finish(BuildStep step);

    // Starts the writer of the step named `step` (its row's name) in a process of its own and
    // holds back the build's own log calls and counts from here until TakeInHeld.
    void StartHeld(const char* step, const Work& writer);
    bool Holding() const { return !m_held.empty(); }
    // Runs work while holding, with what it logs and counts left out: the process started last
    // does the same work and logs and counts it.
    void Unrecorded(const std::function<void()>& work);
    // The counter of a step-table row logged while holding, with its value at its turn.
    void HoldCounter(std::size_t row, std::size_t counter);
    // Waits for the held processes in order, taking in each one's journal and then what the
    // build held back after it; throws the first error as one process would have met it.
    void TakeInHeld();

private:
    // In the process of the step.
    static int RunInChild(CQVBuild& build, const Work& writer, ForkedChannel& parent);
    void TakeIn(const std::string& journal);
    // Waits for a child's journal; error 1 when a stop is asked for while it waits.
    std::string Receive(ForkedChild& child);
    void Hold(bool on);
    WireWriter& HeldBack() { return m_held.back().HeldBack; }

    // A process started for a step before the person pages, and what the build logged and
    // counted after it started, in order.
    struct Held {
        const char* Step = nullptr;
        ForkedChild Child;
        WireWriter HeldBack;
    };

    CQVBuild& m_build;
    std::map<BuildStep, ForkedChild> m_children;
    std::vector<Held> m_held;
};
