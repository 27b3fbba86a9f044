// The descendant chart of the first person of the generated 100,000-person project, linked
// boxes and indented lists, with "Generations" unlimited and 6, with and without partners.
// Reports the "Chart pages" step alone: its seconds and the boxes (or entries) drawn.
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// The sample site file over the generated project with one descendant chart of person 1.
std::string SiteWithDescendants(const std::string& name, const std::string& subtype,
                                const std::string& generations, bool spouses) {
    return BenchSite::SiteFile(
        name, {},
        "<item t=\"Chart\" st=\"" + subtype +
            "\" id=\"ui91\"><title>Descendants of [P]</title><url>descendants</url>"
            "<enabled>1</enabled><subjectid>1</subjectid><generations>" +
            generations + "</generations>" +
            (spouses ? "<include-spouses>1</include-spouses>" : "") +
            "<box-width>150</box-width><box-height>40</box-height>"
            "<connector-width>20</connector-width><connector-offset>10</connector-offset>"
            "<box-lifespan-option>Lifespan on second line</box-lifespan-option></item>");
}

void Descendants(benchmark::State& state, const std::string& subtype, const std::string& marker) {
    const std::string generations =
        state.range(0) == 0 ? "Unlimited" : std::to_string(state.range(0));
    const bool spouses = state.range(1) != 0;
    const std::string sdfPath =
        SiteWithDescendants("bench-descendants", subtype, generations, spouses);
    BenchSite::MeasureChartPages(state, sdfPath, "descendants.htm", marker);
}

void LinkedDescendants(benchmark::State& state) {
    Descendants(state, "Descendant", "class=\"cbp ");
}
void IndentedDescendants(benchmark::State& state) {
    Descendants(state, "Indented Descendant", "class=\"icbase ");
}

} // namespace

// Arguments: generations (0 unlimited), partners included.
BENCHMARK(LinkedDescendants)
    ->Args({0, 0})
    ->Args({6, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(IndentedDescendants)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
