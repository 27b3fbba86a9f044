// Relationship calculations over the generated 100,000-person project: 10,000 queries as the
// person pages make them (ten relationship subjects prepared once, 1,000 people measured
// against each), and 10,000 pairs as relationship charts make them (a calculator of their own,
// the target prepared, the subject measured and both lines from the common ancestor read).
#include "pages/CTMGRelationship.h"
#include "tmg/CTMGDB.h"

#include "bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using BenchProject::ProjectFolder;
using BenchProject::StatusKilobytes;

// A false return has already marked the benchmark as skipped with an error, so the caller only has
// to return without entering its timed loop.
bool Open(CTMGDB& db, benchmark::State& state) {
    db.SetDataFolder(ProjectFolder());
    db.SetFilePrefix(BenchProject::FilePrefix);
    if (!db.OpenDataset()) {
        state.SkipWithError("the project does not open");
        return false;
    }
    // Set only once the dataset is open, and before either benchmark hands the database to a
    // calculator.
    db.DSID = 1;
    return true;
}

// The fixed seed gives the same list of ids on each run with the same standard library, so timings
// can be compared. Both ends of the range are included, and an id may occur more than once.
std::vector<int32_t> People(std::size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> person(1, BenchProject::People);
    std::vector<int32_t> people(count);
    for (int32_t& p : people)
        p = person(random);
    return people;
}

void PersonPageQueries(benchmark::State& state) {
    CTMGDB db;
    if (!Open(db, state))
        return;
    const std::vector<int32_t> targets = People(10, 7);
    const std::vector<int32_t> subjects = People(1000, 11);
    int64_t related = 0;
    for (auto _ : state) {
        // Made inside the timed loop, so the cost of Init and of preparing the ten targets is part
        // of the result.
        CTMGRelationship calc;
        calc.Init(db);
        related = 0;
        // Every target is prepared before the first query, because the loops below move to another
        // target with each query.
        for (int32_t target : targets)
            calc.SetTarget(target);
        for (int32_t subject : subjects)
            for (int32_t target : targets)
                related += calc.FindRelationship(target, subject) ? 1 : 0;
    }
    // The queries of one pass, 10 targets times 1,000 subjects = 10,000, whatever the number of
    // iterations.
    state.counters["queries"] = static_cast<double>(targets.size() * subjects.size());
    state.counters["related"] = static_cast<double>(related);
    state.counters["peak_kB"] = static_cast<double>(StatusKilobytes("VmHWM"));
}
BENCHMARK(PersonPageQueries)->Unit(benchmark::kMillisecond)->Iterations(1);

void ChartPairs(benchmark::State& state) {
    CTMGDB db;
    if (!Open(db, state))
        return;
    const std::vector<int32_t> firsts = People(10000, 3);
    const std::vector<int32_t> seconds = People(10000, 5);
    int64_t related = 0, boxes = 0;
    for (auto _ : state) {
        related = boxes = 0;
        for (std::size_t i = 0; i < firsts.size(); ++i) {
            // A new calculator for each pair, so nothing prepared for one pair can shorten the
            // work of the next.
            CTMGRelationship calc;
            calc.Init(db);
            calc.SetTarget(firsts[i]);
            // An unrelated pair costs only the search: it adds nothing to either counter and no
            // path is read.
            if (!calc.FindRelationship(firsts[i], seconds[i]))
                continue;
            ++related;
            // Kept in a local before the target changes below, so that both lines are read from
            // the same ancestor.
            const int32_t ancestor = calc.CommonAncestor();
            boxes += calc.PathToTarget(ancestor, firsts[i]).Count();
            // So far the second person was only the subject of the search; it becomes a target
            // before the path to it is asked for.
            calc.SetTarget(seconds[i]);
            boxes += calc.PathToTarget(ancestor, seconds[i]).Count();
        }
    }
    state.counters["pairs"] = static_cast<double>(firsts.size());
    state.counters["related"] = static_cast<double>(related);
    state.counters["boxes"] = static_cast<double>(boxes);
    // VmHWM is the highest resident memory of the process so far, so after PersonPageQueries in
    // the same run it also covers that benchmark's peak.
    state.counters["peak_kB"] = static_cast<double>(StatusKilobytes("VmHWM"));
}
BENCHMARK(ChartPairs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
