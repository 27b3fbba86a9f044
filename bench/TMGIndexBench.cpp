// Opens a generated 100,000-person TMG project and builds every index tag of every table,
// as a build does over its run. The project is written once (in a child process, so that the
// writer's memory does not count) into the build folder and reused.
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/TableIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/TMGTableCatalogue.h"

#include "bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using BenchProject::People;
using BenchProject::ProjectFolder;
using BenchProject::StatusKilobytes;

void OpenProjectAndBuildEveryIndex(benchmark::State& state) {
    const std::string folder = ProjectFolder();
    size_t entries = 0;
    for (auto _ : state) {
        CTMGDB db;
        db.SetDataFolder(folder);
        db.SetFilePrefix("bench__");
        db.IndexSurnames = true;
        if (!db.OpenDataset()) {
            state.SkipWithError("the project does not open");
            return;
        }
        entries = 0;
        for (const auto& table : TMGTableCatalogue::Entries()) {
            std::string alias = db.NewTempAlias();
            db.OpenTable(table.Suffix, alias);
            DbfCursor& cursor = db.GetTableHandle(alias);
            for (const std::string& tag : cursor.Table().TagNames()) {
                db.SelectTagByHandle(cursor, tag);
                entries += cursor.Table().Tag(tag).Count();
            }
        }
        db.CloseDataset();
    }
    state.counters["index_entries"] = static_cast<double>(entries);
    state.counters["peak_rss_MB"] = static_cast<double>(StatusKilobytes("VmHWM")) / 1024.0;
    state.counters["persons_per_s"] =
        benchmark::Counter(static_cast<double>(People) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(OpenProjectAndBuildEveryIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
