// Classifies every person of the generated 100,000-person TMG project with the people filter
// (living people limited, a flag filter) and numbers their pages, as a build does once; then
// asks the per-person questions that every name and link of the site asks.
#include "narrative/CQVPeopleFilter.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tmg/CTMGDB.h"

#include "bench/BenchProject.h"
#include "sitedef/CQVNoChoiceLists.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void ClassifyAndNumberEveryPerson(benchmark::State& state) {
    const std::string folder = BenchProject::ProjectFolder();
    CQVSiteDocuments docs;
    CQVNoChoiceLists lists;
    docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
    docs.Values_Create();
    CQVDFile sdf(docs);
    sdf.SetValue("People.Exclude Living", "1");
    CTMGDB db;
    db.SetDataFolder(folder);
    db.SetFilePrefix(BenchProject::FilePrefix);
    if (!db.OpenDataset()) {
        state.SkipWithError("the project does not open");
        return;
    }
    db.DSID = 1;
    int32_t records = 0, pages = 0;
    for (auto _ : state) {
        CQVPeopleFilter filter;
        filter.PageSize = 10;
        filter.LoadPeople(sdf, db);
        filter.NumberPagesByID(db);
        int32_t shown = 0;
        for (int32_t person = 1; person <= filter.HighValue; ++person)
            shown += filter.ShowName(person, CQVPeopleFilter::Witness) +
                     (filter.PersonPage(person) > 0) + filter.HasFullDetails(person);
        benchmark::DoNotOptimize(shown);
        records = filter.Records;
        pages = filter.Pages;
    }
    state.counters["included"] = records;
    state.counters["pages"] = pages;
    state.counters["peak_kb"] = static_cast<double>(BenchProject::StatusKilobytes("VmHWM"));
}

BENCHMARK(ClassifyAndNumberEveryPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
