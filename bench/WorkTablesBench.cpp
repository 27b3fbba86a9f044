// Fills the site index work table with every name of a generated 100,000-person TMG project
// (one row per name: its sub-style, person, name record and a sort key of the upper-cased
// surname-first name, a code-1 character and the birth sort date), builds its key order and
// reads every row back in that order. The project is written once (in a child process, so
// that the writer's memory does not count) into the build folder and shared with the index
// benchmark.
#include "foundation/CaseMap.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStyleFormatter.h"

#include "bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using BenchProject::ProjectFolder;
using BenchProject::StatusKilobytes;

struct NameRow {
    int32_t Person;
    int32_t Record;
    std::string Key;
};

// Every name of data set 1 with its sort key, read once through the project's tables.
std::vector<NameRow> ReadNames(CTMGDB& db) {
    const CaseMap& cases = CaseMap::Instance();
    db.OpenTable("N", "n");
    db.OpenTable("$", "p");
    DbfCursor& names = db.GetTableHandle("n");
    DbfCursor& people = db.GetTableHandle("p");
    db.SelectTagByHandle(people, db.PersonTablePerNoIndex);
    DbfField nper = db.GetField("n.NPER"), recno = db.GetField("n.RECNO"),
             sort = db.GetField("n.SRNAMESORT"), dsid = db.GetField("n.DSID"),
             birth = db.GetField("p.PBIRTH");
    std::vector<NameRow> rows;
    for (bool ok = names.Top(); ok; ok = names.Skip()) {
        if (names.Deleted() || dsid.Long() != 1)
            continue;
        auto person = static_cast<int32_t>(nper.Long());
        people.Seek(static_cast<double>(person));
        rows.push_back({person, static_cast<int32_t>(recno.Long()),
                        cases.Upper(sort.Memo()) + '\x01' + birth.Text().substr(1, 14)});
    }
    db.CloseAllTables();
    return rows;
}

void FillAndReadSiteIndex(benchmark::State& state) {
    CTMGDB db;
    db.SetDataFolder(ProjectFolder());
    db.SetFilePrefix("bench__");
    if (!db.OpenDataset()) {
        state.SkipWithError("the project does not open");
        return;
    }
    db.DSID = 1;
    const std::vector<NameRow> names = ReadNames(db);
    CTMGNameLoader nameLoader(std::make_shared<CTMGStyleFormatter>()); // rows are not named here
    const long before = StatusKilobytes("VmRSS");
    size_t read = 0;
    for (auto _ : state) {
        CTMGSiteIndex index;
        index.Create(db, nameLoader);
        for (const NameRow& name : names)
            index.Append(2, name.Person, name.Record, name.Key);
        index.CreateIndex();
        read = 0;
        bool found = false;
        index.MoveFirst(found);
        for (index.MoveNext(found); found; index.MoveNext(found))
            ++read;
        benchmark::DoNotOptimize(index.SortKey1);
    }
    state.counters["rows"] = static_cast<double>(read);
    state.counters["peak_rss_MB"] = static_cast<double>(StatusKilobytes("VmHWM")) / 1024.0;
    state.counters["table_MB"] =
        static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024.0; // above the names read
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(read) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(FillAndReadSiteIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
