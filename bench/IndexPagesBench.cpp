// Builds the site of the generated 100,000-person project through the whole Make Site sequence
// and reports the name indexes (name index pages, master and surname index) and GENDEX.txt
// alone: their seconds, the index entries and pages, and the peak memory of the process.
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

namespace {

void IndexPages(benchmark::State& state) {
    const std::string sdfPath = BenchSite::SiteFile(
        "bench-index-pages", {{"People per Page", "10"}, {"Create GENDEX File", "1"}});
    double indexSeconds = 0, gendexSeconds = 0;
    int32_t entries = 0, pages = 0;
    for (auto _ : state) {
        const std::string error = BenchSite::Build(
            sdfPath,
            [&](CQVBuild& build) {
                BenchSite::TimeStep(build, BuildStep::NameIndexes, indexSeconds);
                BenchSite::TimeStep(build, BuildStep::GendexFile, gendexSeconds);
            },
            [&](CQVBuild& build) {
                entries = build.PageCounts[IBuildContext::IndexEntries];
                pages = build.PageCounts[IBuildContext::IndexPages];
            });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["index_entries"] = entries;
    state.counters["index_pages"] = pages;
    state.counters["indexes_s"] = indexSeconds / iterations;
    state.counters["gendex_s"] = gendexSeconds / iterations;
    state.counters["total_s"] = (indexSeconds + gendexSeconds) / iterations;
    state.counters["peak_MB"] = BenchProject::StatusKilobytes("VmHWM") / 1024.0;
}

} // namespace

BENCHMARK(IndexPages)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
