#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sitebuild/StepOutputs.h"

class BuildParts;
class CQVBuild;

// The steps of Make Site, in the order they run. The rows of the step table
// (`BuildStep_Rows`, CQVBuildSteps.cpp) follow this order one to one; a new step is a value
// here and a row there.
enum class BuildStep {
    AutoRunFiles,
    StyleSheets,
    ScriptFiles,
    PageSetsAndLayouts,
    PlaceIndexPages,
    ChartPages,
    InteractivePedigreePage,
    CustomIndexes,
    SupportFiles,
    CustomPages,
    InputFolderCopy,
    FramesPage,
    PersonPages,
    SourcePages,
    ExhibitGalleries,
    NameIndexes,
    GendexFile,
    PreviousSiteRemoval,
};
inline constexpr std::size_t BuildStepCount =
    static_cast<std::size_t>(BuildStep::PreviousSiteRemoval) + 1;

// Whether a step runs in this build: it does, it is left out, or it is left out because the
// output is not a web site (the log then says so).
enum class StepWanted { Run, Skip, NotInThisFormat };

// A count the log shows after a step: its label and where the build keeps it.
struct StepCounter {
    const char* Label = nullptr;
    int32_t (*Value)(const CQVBuild&) = nullptr;
};

// One row of the step table: the step, its name (the progress line, the log, errors), when it
// runs, its writer, and the counts logged after it. The writer takes the build and the object
// of its row that the build's assembly made (BuildStepParts), or the build alone.
struct BuildStepRow {
    BuildStep Step;
    const char* Name;
    StepWanted (*When)(CQVBuild&);
    void (*Run)(const BuildParts&, CQVBuild&);
    // The writer needs the program's style sheets; without them the step is logged as
    // skipped.
    bool NeedsProgramStyles = false;
    // Logged in place of the step when the output is not a web site.
    const char* NotInThisFormat = nullptr;
    std::array<StepCounter, 4> Counters{};
    // What the step hands later steps, and what it reads that an earlier step made.
    StepOutputs::Part Makes = StepOutputs::Part::None;
    StepOutputs::Part Needs = StepOutputs::Part::None;
    // When several processes wrote the person pages, the step runs in a process of its own
    // from their end on, beside the steps between, and the build takes in at its turn what it
    // logged and counted (CQVStepWorkers): the step changes nothing else of the build that a
    // later step or the build's end reads, and reads nothing that the steps it runs beside
    // change.
    bool RunsBeside = false;
    // When several processes build the site, the step hands the writing of its pages to
    // processes of their own (CQVBuildWorkers::WriteBeside) and the build goes on with the next
    // steps, taking in what the writers logged and counted at the step's turn, before the person
    // pages write their first page: the writers change nothing of the build that the steps
    // after them read.
    bool WritesBeside = false;
};

// The step table, in the order of BuildStep.
std::span<const BuildStepRow, BuildStepCount> BuildStep_Rows();
