// Builds the person pages of the generated 100,000-person project through the whole Make Site
// sequence and reports the person pages step alone: person pages and people per second, and the
// peak memory of the process. People per page comes from the benchmark's argument.
#include "bench/BenchSite.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVPersonPagesBuild.h"

#include <benchmark/benchmark.h>

namespace {

void PersonPages(benchmark::State& state) {
    const int peoplePerPage = static_cast<int>(state.range(0));
    const std::string sdfPath = BenchSite::SiteFile(
        "bench-person-pages", {{"People per Page", std::to_string(peoplePerPage)}});
    double seconds = 0;
    int32_t pages = 0, people = 0;
    for (auto _ : state) {
        const std::string error = BenchSite::Build(
            sdfPath,
            [&](CQVBuild& build) {
                BenchSite::TimeStep(build, BuildStep::PersonPages, seconds, [&](CQVBuild& b) {
                    people = b.Parts()->PersonPages->People();
                });
                // The steps after the person pages are measured by their own benchmarks.
                build.SetStep(BuildStep::SourcePages, {});
                build.SetStep(BuildStep::NameIndexes, {});
                build.SetStep(BuildStep::GendexFile, {});
            },
            [&](CQVBuild& build) { pages = build.PeoplePages; });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["pages"] = pages;
    state.counters["people"] = people;
    state.counters["pages_per_s"] = seconds > 0 ? pages * state.iterations() / seconds : 0;
    state.counters["people_per_s"] = seconds > 0 ? people * state.iterations() / seconds : 0;
    state.counters["peak_MB"] = BenchProject::StatusKilobytes("VmHWM") / 1024.0;
}

} // namespace

BENCHMARK(PersonPages)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
