// Builds the site of the generated 100,000-person project with one custom index of flagged
// people and reports the "Custom indexes" step alone: its seconds, the people listed and the
// peak memory of the process. The person pages, source pages and name indexes are left out:
// the index reads the project itself. Two flag filters show how the cost grows with the people
// listed (about 5% of the people carry the flag).
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// The site file with a flag index page among its user items.
std::string SiteWithIndex(const std::string& name, const std::string& include) {
    return BenchSite::SiteFile(
        name, {{"People per Page", "100"}},
        "<item t=\"Custom Index\" st=\"0\" id=\"ui90\"><title>Emigrants</title>"
        "<url>emigrants</url><enabled>1</enabled><flag-label>Emigrant</flag-label>"
        "<flag-include>" +
            include + "</flag-include><flag-values>Y</flag-values><surnames>1</surnames></item>");
}

void FlagIndex(benchmark::State& state, const std::string& include) {
    const std::string name = "bench-custom-index-" + include;
    const std::string sdfPath = SiteWithIndex(name, include);
    double seconds = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        const std::string error = BenchSite::Build(
            sdfPath,
            [&](CQVBuild& build) {
                BenchSite::SkipSteps(build, {BuildStep::PersonPages, BuildStep::SourcePages,
                                             BuildStep::NameIndexes, BuildStep::GendexFile,
                                             BuildStep::CustomPages});
                BenchSite::TimeStep(build, BuildStep::CustomIndexes, seconds);
            },
            [&](const CQVBuild& build) {
                listed = BenchSite::CountInPage(build, "emigrants.htm", "<div><a");
            });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["people"] = BenchProject::People;
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["index_s"] = seconds / iterations;
    state.counters["us_per_person"] = seconds / iterations * 1e6 / BenchProject::People;
    state.counters["peak_MB"] = BenchProject::StatusKilobytes("VmHWM") / 1024.0;
}

void FlaggedFew(benchmark::State& state) {
    FlagIndex(state, "1");
}
void FlaggedAllButFew(benchmark::State& state) {
    FlagIndex(state, "0");
}

} // namespace

BENCHMARK(FlaggedFew)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(FlaggedAllButFew)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
