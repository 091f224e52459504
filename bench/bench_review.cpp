// Costs of the review list on a real profile: a wrong answer recorded into an empty and into a full list
// (the same, since one entry is written either way), and loading a full list when a screen starts.
#include <benchmark/benchmark.h>

#include "records/prefs.h"
#include "review/review_list.h"
#include "support/profile_harness.h"

namespace {

void RecordWrongAnswer(benchmark::State& state) {
    support::ProfileHarness profile;
    quiz::ReviewList list = quiz::ReviewList::Load(1);
    for (int i = 0; i < state.range(0); ++i) list.Record({1, i, 1});
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) list.Record({2, n++, 1});
    state.counters["entries"] = static_cast<double>(list.size());
}
BENCHMARK(RecordWrongAnswer)->Arg(0)->Arg(quiz::ReviewList::kMaxEntries)->UseRealTime();

void LoadFullList(benchmark::State& state) {
    support::ProfileHarness profile;
    quiz::ReviewList list = quiz::ReviewList::Load(1);
    for (int i = 0; i < quiz::ReviewList::kMaxEntries; ++i) list.Record({1, i, 1});
    for (auto _ : state) benchmark::DoNotOptimize(quiz::ReviewList::Load(1).size());
}
BENCHMARK(LoadFullList);

}  // namespace
