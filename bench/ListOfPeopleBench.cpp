// Builds a custom page holding lists of people over generated projects of 25,000, 50,000 and
// 100,000 people and reports the custom pages step alone: its seconds, the people listed and
// the microseconds per person of the project, which stay level when the cost is linear in
// people. One list holds everyone the site shows in full by name (name, events and spacer
// columns), the other the people of one flag value.
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

namespace {

const std::string HomeEnd =
    "<page-set>Main Page</page-set><item t=\"Text\" id=\"ui17\"><enabled>1</enabled><text>"
    "&lt;p&gt;Welcome to our family history. Browse the people of this site by surname or by "
    "name, or search for a person.&lt;/p&gt;</text></item></item>";

const std::string Lists =
    "<page-set>Main Page</page-set>"
    "<item t=\"LoP\" id=\"ui60\"><enabled>1</enabled><class>all</class>"
    "<sort-order>By Name</sort-order><date-format>Aaaa yyyy</date-format><subitems>"
    "<lop-item t=\"person-field\"><title>Name</title><field>name</field></lop-item>"
    "<lop-item t=\"events\"><heading>Date || Place</heading>"
    "<output>&lt;[D]&gt; || &lt;[L]&gt;</output><event-filter>BMDB Only</event-filter></lop-item>"
    "<lop-item t=\"spacer\"/></subitems></item>"
    "<item t=\"LoP\" id=\"ui61\"><enabled>1</enabled><class>flagged</class>"
    "<flag-label>Emigrant</flag-label><flag-include>1</flag-include><flag-values>Y</flag-values>"
    "<subitems><lop-item t=\"person-field\"><title>Name</title><field>name</field></lop-item>"
    "<lop-item t=\"person-field\"><title>Born</title><field>birth date</field></lop-item>"
    "</subitems></item></item>";

std::string SiteFile(int people) {
    const std::string name = "bench-list-of-people-" + std::to_string(people);
    const std::string path = BenchSite::SiteFile(name, {});
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string sdf = text.str();
    const std::string project = BenchProject::ProjectFolder() + "/bench__.pjc";
    sdf.replace(sdf.find(project), project.size(),
                BenchProject::ProjectFolder(people) + "/bench__.pjc");
    sdf.replace(sdf.find(HomeEnd), HomeEnd.size(), Lists);
    std::ofstream(path, std::ios::binary) << sdf;
    return path;
}

int32_t Count(const std::string& text, const std::string& what) {
    int32_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

void ListOfPeople(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const std::string sdfPath = SiteFile(people);
    double seconds = 0;
    int32_t listed = 0;
    for (auto _ : state) {
        const std::string error = BenchSite::Build(
            sdfPath,
            [&](CQVBuild& build) {
                BenchSite::TimeStep(build, BuildStep::CustomPages, seconds);
                // Only the custom pages are measured; the people's own pages are not needed.
                for (BuildStep step :
                     {BuildStep::PersonPages, BuildStep::SourcePages, BuildStep::NameIndexes,
                      BuildStep::GendexFile, BuildStep::InputFolderCopy})
                    build.SetStep(step, {});
            },
            [&](CQVBuild& build) {
                std::ifstream page(build.OutputFolder() / "index.htm", std::ios::binary);
                std::stringstream text;
                text << page.rdbuf();
                listed = Count(text.str(), "<tr class=\"lop-np\">");
            });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double perBuild = seconds / static_cast<double>(state.iterations());
    state.counters["people"] = people;
    state.counters["listed"] = listed;
    state.counters["lists_s"] = perBuild;
    state.counters["us_per_person"] = perBuild * 1e6 / people;
    state.counters["peak_MB"] = BenchProject::StatusKilobytes("VmHWM") / 1024.0;
}

} // namespace

BENCHMARK(ListOfPeople)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
