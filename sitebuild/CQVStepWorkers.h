#pragma once

#include "platform/process/ForkedChild.h"
#include "sitebuild/BuildStep.h"

#include <functional>
#include <map>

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
class CQVStepWorkers {
public:
    explicit CQVStepWorkers(CQVBuild& build) : m_build(build) {}
    // Ends the processes whose steps were not taken in.
    ~CQVStepWorkers();
    CQVStepWorkers(const CQVStepWorkers&) = delete;
    CQVStepWorkers& operator=(const CQVStepWorkers&) = delete;

    // Starts the step's writer in a process of its own.
    void Start(BuildStep step, const std::function<void(CQVBuild&)>& writer);
    bool Running(BuildStep step) const { return m_children.contains(step); }
    // Waits for the step's process and takes in its journal; throws the error that ended the
    // step, and error 1 when a stop is asked for while it waits.
    void Finish(BuildStep step);

private:
    // In the process of the step.
    static int RunInChild(CQVBuild& build, const std::function<void(CQVBuild&)>& writer,
                          ForkedChannel& parent);
    void TakeIn(const std::string& journal);

    CQVBuild& m_build;
    std::map<BuildStep, ForkedChild> m_children;
};
