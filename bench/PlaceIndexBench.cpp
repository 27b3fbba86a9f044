// Builds the site of a generated project with the sample site's place index (city, state and
// country, information pages) and reports the "Place index pages" step alone: its seconds, the
// place pages written and the peak memory of the process. The person pages, source pages, name
// indexes and custom pages are left out: the place index reads the project itself. A project of
// a quarter of the people shows how the cost grows with the people.
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

std::string SiteFor(int people) {
    const std::string name = "bench-place-pages-" + std::to_string(people);
    const std::string path = BenchSite::SiteFile(name, {{"People per Page", "100"}});
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string sdf = text.str();
    const std::string standard = BenchProject::ProjectFolder();
    const std::size_t at = sdf.find(standard);
    sdf.replace(at, standard.size(), BenchProject::ProjectFolder(people));
    std::ofstream(path, std::ios::binary) << sdf;
    return path;
}

int CountPages(const std::filesystem::path& folder, const std::string& prefix) {
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            ++pages;
    return pages;
}

void PlacePages(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const std::string sdfPath = SiteFor(people);
    double seconds = 0;
    int indexPages = 0, infoPages = 0;
    for (auto _ : state) {
        const std::string error = BenchSite::Build(
            sdfPath,
            [&](CQVBuild& build) {
                for (BuildStep step :
                     {BuildStep::PersonPages, BuildStep::SourcePages, BuildStep::NameIndexes,
                      BuildStep::GendexFile, BuildStep::CustomPages, BuildStep::CustomIndexes})
                    build.SetStep(step, [](CQVBuild&) {});
                BenchSite::TimeStep(build, BuildStep::PlaceIndexPages, seconds);
            },
            [&](CQVBuild& build) {
                indexPages = CountPages(build.OutputFolder(), "pd");
                infoPages = CountPages(build.OutputFolder(), "pi");
            });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["people"] = people;
    state.counters["index_pages"] = indexPages;
    state.counters["info_pages"] = infoPages;
    state.counters["place_s"] = seconds / iterations;
    state.counters["us_per_person"] = 1e6 * seconds / iterations / people;
    state.counters["peak_MB"] = BenchProject::StatusKilobytes("VmHWM") / 1024.0;
}

} // namespace

BENCHMARK(PlacePages)
    ->Arg(BenchProject::People / 4)
    ->Arg(BenchProject::People)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
