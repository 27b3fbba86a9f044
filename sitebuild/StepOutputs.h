#pragma once

#include <memory>

class CQVPlaceIndexData;
class CQVTemplate;

// What a step of the build hands the steps after it; what the build holds from the start is
// made by BuildAssembly instead. The step that makes a part sets it here (its row in the step
// table says so, and the rows of the steps that read it come after); its readers were wired to
// this place once, when the build's parts were made, and find it empty until the step has run.
// Released with the build's other parts.
struct StepOutputs {
    // What a step row makes or reads.
    enum class Part { None, Layouts, PlaceIndex };

    // "Page-set scripts and layouts": the layouts of the page sets, which every page writer
    // after it puts its pages into (IBuildContext::PageSetLayouts).
    std::unique_ptr<CQVTemplate> Layouts;

    // "Place index pages": the place index that place names in entries, sentences and page
    // scripts link into for the rest of the build.
    std::shared_ptr<CQVPlaceIndexData> PlaceIndex;
};
