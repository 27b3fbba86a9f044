// Reads every person of a generated 100,000-person TMG project with their names formatted, all
// their events with places formatted and the witness rows of each event, as the person pages do.
// The project is written once (in a child process, so that the writer's memory does not count) into
// the build folder and reused.
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include "bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using BenchProject::ProjectFolder;
using BenchProject::StatusKilobytes;

void ReadEveryPersonWithEventsAndWitnesses(benchmark::State& state) {
    const std::string folder = ProjectFolder();
    size_t people = 0, events = 0, witnesses = 0;
    for (auto _ : state) {
        CTMGDB db;
        db.SetDataFolder(folder);
        db.SetFilePrefix("bench__");
        if (!db.OpenDataset()) {
            state.SkipWithError("the project does not open");
            return;
        }
        db.DSID = 1;
        CTMGTagTypes types;
        types.LoadTags(db, nullptr, "ENGLISH");
        CTMGPersonLoader persons;
        persons.OpenTable(db);
        CTMGEventLoader loader;
        loader.OpenTable(db);
        loader.SetSkipExcludedWitnesses(true);
        auto formatter = std::make_shared<CTMGStyleFormatter>();
        formatter->LoadStyles(db);
        CTMGNameLoader names(formatter);
        names.OpenTable(db);
        CTMGPlaceLoader places(formatter);
        places.OpenTable(db);
        for (int part = 0; part < CTMGPlaceLoader::PartCount; ++part)
            places.SetPartWanted(part, 1);
        CTMGTag tag;
        people = events = witnesses = 0;
        bool found = false;
        persons.MoveFirst();
        for (persons.MoveNext(found); found; persons.MoveNext(found)) {
            ++people;
            names.SeekPerson(persons.Per_No);
            while (names.NextForPerson()) {
                benchmark::DoNotOptimize(names.FormatName(0));
                benchmark::DoNotOptimize(names.FormatName(1));
            }
            loader.SeekWitnesses("EvByPer", persons.Per_No);
            while (loader.NextWitness()) {
                tag.FieldsFromEventXML(loader, types, "Principal", "Witness");
                benchmark::DoNotOptimize(tag.SortKeyByGroup());
                if (tag.PlaceNum != 0 && places.LoadPlace(tag.PlaceNum))
                    benchmark::DoNotOptimize(places.FormatPlace());
                ++events;
                // The event's people, read as a page lists them, in the middle of the walk.
                CSetLongSequence rows = loader.GetWitnessRecords(tag.RecNo);
                for (int32_t i = 0; i < rows.Count(); ++i)
                    witnesses += loader.GoWitnessRecord(rows.Item(i)) ? 1 : 0;
            }
        }
        db.CloseDataset();
    }
    state.counters["people"] = static_cast<double>(people);
    state.counters["events"] = static_cast<double>(events);
    state.counters["witness_rows"] = static_cast<double>(witnesses);
    state.counters["peak_rss_MB"] = static_cast<double>(StatusKilobytes("VmHWM")) / 1024.0;
    state.counters["persons_per_s"] =
        benchmark::Counter(static_cast<double>(people) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(ReadEveryPersonWithEventsAndWitnesses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
