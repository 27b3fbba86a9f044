#pragma once

// The site builds of the benchmarks: the sample site file pointed at the generated project,
// built through the whole Make Site sequence without a window.
#include "bench/BenchProject.h"
#include "foundation/CUnattendedMessageSink.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/IBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

namespace BenchSite {

// Shows nothing; a bench may watch the status texts and the steps' ends.
class QuietHost : public IBuildHost {
public:
    void Status_Show(const std::string& text) override {
        if (Shown)
            Shown(text);
    }
    bool PumpEvents() override { return false; }
    void Step_End(const std::string& step) override {
        if (Ended)
            Ended(step);
    }
    std::function<void(const std::string&)> Shown;
    std::function<void(const std::string&)> Ended;
};

// The sample site file over the generated project, with the properties given set and
// leadingItems placed first among its user items; written as name + ".sdf" into the
// benchmarks' work folder.
inline std::string SiteFile(const std::string& name,
                            const std::map<std::string, std::string>& properties,
                            const std::string& leadingItems = {}) {
    std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "sample.sdf",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string sdf = text.str();
    auto replace = [&](const std::string& property, const std::string& value) {
        const std::string open = "<p><n>" + property + "</n>";
        size_t at = sdf.find(open);
        size_t end = sdf.find("</p>", at);
        sdf.replace(at + open.size(), end - at - open.size(), "<v>" + value + "</v>");
    };
    if (!properties.contains("Database"))
        replace("Database", BenchProject::ProjectFolder() + "/bench__.pjc");
    replace("DSID", "1");
    for (const auto& [property, value] : properties)
        replace(property, value);
    const std::string items = "<p><n>Items</n><v/>";
    sdf.insert(sdf.find(items) + items.size(), leadingItems);
    const std::filesystem::path path = BenchProject::WorkFolder() / (name + ".sdf");
    std::ofstream(path, std::ios::binary) << sdf;
    std::filesystem::create_directories(BenchProject::WorkFolder() / (name + "-i"));
    return path.string();
}

// Builds the site; prepare may replace or wrap steps first, finished reads the build's counts
// after it completed; host, when given, is the build's host. "" when the build completed, else
// what went wrong.
inline std::string Build(const std::string& sdfPath, const std::function<void(CQVBuild&)>& prepare,
                         const std::function<void(CQVBuild&)>& finished,
                         QuietHost* givenHost = nullptr) {
    std::ostringstream out;
    CUnattendedMessageSink messages(out);
    QuietHost ownHost;
    QuietHost& host = givenHost ? *givenHost : ownHost;
    CQVSiteDocuments docs;
    CQVDFile sdf(docs);
    CQVBuild::Environment environment;
    environment.ProgramFolder = std::filesystem::path(QV_SOURCE_DIR) / "data";
    CQVBuild build(sdf, host, messages, environment);
    CQVBuildSdfHost sdfHost(messages, &build);
    CQVNoChoiceLists lists;
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = environment.ProgramFolder;
    CQVSdfCommands commands(docs, sdf, sdfHost, lists, settings);
    if (!commands.SDF_File_Open(sdfPath))
        return "the site file does not open";
    build.SetFolders(commands.InputFolder(), commands.OutputFolder());
    build.SetProjectPath(sdf.GetValue("Database.Database"));
    build.SetDatasetID(commands.DataSetId());
    prepare(build);
    if (build.MakeSite(true, true) != CQVBuild::Outcome::Completed)
        return "the build failed: " + out.str();
    finished(build);
    return {};
}

// Wraps the build's step so that its seconds are added to seconds; after, when given, runs
// right after the step (the per-build objects are gone once the build has ended).
// Leaves the named steps out of the build.
inline void SkipSteps(CQVBuild& build, std::initializer_list<BuildStep> steps) {
    for (BuildStep step : steps)
        build.SetStep(step, [](CQVBuild&) {});
}

// How often marker stands in a page the build wrote (name below the output folder).
inline std::size_t CountInPage(const CQVBuild& build, const std::string& name,
                               const std::string& marker) {
    std::ifstream page(build.OutputFolder() / name, std::ios::binary);
    std::stringstream text;
    text << page.rdbuf();
    const std::string html = text.str();
    std::size_t count = 0;
    for (std::size_t at = html.find(marker); at != std::string::npos;
         at = html.find(marker, at + 1))
        ++count;
    return count;
}

inline void TimeStep(CQVBuild& build, BuildStep name, double& seconds,
                     std::function<void(CQVBuild&)> after = {}) {
    CQVBuild::Step step = build.GetStep(name);
    build.SetStep(name, [step, &seconds, after](CQVBuild& b) {
        const auto start = std::chrono::steady_clock::now();
        if (step)
            step(b);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (after)
            after(b);
    });
}

// Times the "Chart pages" step of the site alone (the person pages and the other page steps are
// left out) and reports its seconds per build and how often boxMarker stands in the chart page
// named page: the boxes drawn.
inline void MeasureChartPages(benchmark::State& state, const std::string& sdfPath,
                              const std::string& page, const std::string& boxMarker) {
    double seconds = 0;
    std::size_t boxes = 0;
    for (auto _ : state) {
        const std::string error = Build(
            sdfPath,
            [&](CQVBuild& build) {
                SkipSteps(build, {BuildStep::PersonPages, BuildStep::SourcePages,
                                  BuildStep::NameIndexes, BuildStep::GendexFile,
                                  BuildStep::CustomPages, BuildStep::ExhibitGalleries});
                TimeStep(build, BuildStep::ChartPages, seconds);
            },
            [&](const CQVBuild& build) { boxes = CountInPage(build, page, boxMarker); });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["chart_seconds"] = seconds / static_cast<double>(state.iterations());
    state.counters["boxes"] = static_cast<double>(boxes);
}

} // namespace BenchSite
