#pragma once

#include "charts/CQVInteractivePedigree.h"
#include "items/UserItemServices.h"
#include "pages/CQVCustomPages.h"
#include "pages/CQVExhibitGalleries.h"
#include "pages/CQVGendex.h"
#include "pages/CQVNameIndexPages.h"
#include "pages/CQVSourcePages.h"
#include "pages/PageWriterContext.h"

#include <cstdint>
#include <functional>
#include <memory>

class CQVBuildWorkers;
class CQVChartBuild;
class CQVItemLinks;
class CQVNameLifespan;
class CQVPersonPageLinks;
class CQVPersonPagesBuild;
class CQVStyles;
class CQVThumbnail;
class CTMGStyleFormatter;
struct PageBeingWritten;
struct StepOutputs;

// What the writer of each step of the step table takes besides the build (IBuildContext): one
// object a step, made by the build's assembly from exactly the parts the writer reads. The
// page context is the build's one, read as the step runs. A step whose writer needs no part of
// the build (the AutoRun, script and input folder copies) has none.

// "Style sheets": the program's style sheets, and the build's count of script errors, which
// their scripts add to.
struct StyleSheetsStep {
    CQVStyles* Styles = nullptr;
    int32_t* ScriptErrors = nullptr;
};

// "Support files": the program's style sheets, whose theme files the site gets.
struct SupportFilesStep {
    CQVStyles* Styles = nullptr;
};

// "Page-set scripts and layouts": what the page scripts' Site object links and shows (the
// site graphics of the program's theme, the first person page, the menus' items, thumbnails),
// the page object the scripts load with, the build's count of script errors, and where the
// layouts go for every later writer.
struct PageSetsStep {
    CQVStyles* Styles = nullptr;
    CQVPersonPageLinks* PersonLinks = nullptr;
    std::shared_ptr<const CQVItemLinks> ItemLinks;
    std::shared_ptr<CQVThumbnail> Thumbnail;
    const PageWriterContext& Context;
    int32_t* ScriptErrors = nullptr;
    StepOutputs& Outputs;
};

// "Place index pages": the index made from the build's people and places is the step's output
// (Outputs); names show as the place pages show them, place exhibits link back to their page,
// the references are found in parts and the index pages written beside the steps after.
struct PlaceIndexStep {
    const PageWriterContext& Context;
    CQVNameLifespan* Names = nullptr;
    std::shared_ptr<CTMGStyleFormatter> StyleFormatter;
    std::function<void()> ResetSentenceVariables;
    PageBeingWritten& Writing;
    StepOutputs& Outputs;
    CQVBuildWorkers& Workers;
};

// "Chart pages": the build's chart state, whose pages may be written beside the steps after.
struct ChartPagesStep {
    std::shared_ptr<CQVChartBuild> Charts;
    CQVBuildWorkers& Workers;
};

// "Custom pages" and "Frames page": the items and services of custom pages, whose pages may
// be written beside the steps after.
struct CustomPagesStep {
    const PageWriterContext& Context;
    const UserItemServices& Items;
    const CQVCustomPages::Services& Pages;
    const std::function<void(bool)>& SentenceLinks;
    CQVBuildWorkers& Workers;
};

// "Custom indexes": the user items' services, with the custom index writer.
struct CustomIndexesStep {
    const UserItemServices& Items;
};

// A writer of a page kind over the build's page context and the services of its own.
template <typename WriterServices>
struct PagesStep {
    const PageWriterContext& Context;
    WriterServices Services;
};

// "Input folder copy": the site author's files, copied as the page writers write, over the
// pages of the steps before, which may be written beside.
struct InputFolderStep {
    const PageWriterContext& Context;
    CQVBuildWorkers& Workers;
};

// "Person pages": the person pages the assembly made.
struct PersonPagesStep {
    CQVPersonPagesBuild* Pages = nullptr;
};

// The objects of the step table's writers, one a step that takes any.
struct BuildStepParts {
    StyleSheetsStep StyleSheets;
    SupportFilesStep SupportFiles;
    PageSetsStep PageSets;
    PlaceIndexStep PlaceIndex;
    ChartPagesStep ChartPages;
    PagesStep<CQVInteractivePedigree::Services> Pedigree;
    CustomIndexesStep CustomIndexes;
    CustomPagesStep CustomPages;
    InputFolderStep InputFolder;
    PersonPagesStep PersonPages;
    PagesStep<CQVSourcePages::Services> SourcePages;
    PagesStep<CQVExhibitGalleries::Services> Galleries;
    PagesStep<CQVNameIndexPages::Services> NameIndexes;
    PagesStep<CQVGendex::Services> Gendex;
};
