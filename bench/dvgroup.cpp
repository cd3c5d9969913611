// area: symbols
// The duration-value group table: building one table, and the lookup a
// compile makes for the notes of every beat group.
#include "Nvx4.DVGroup.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DVGroupBuildTable(benchmark::State& state)
{
    for (auto _ : state) {
        TNvx4DVGroupItems table(true, false);
        benchmark::DoNotOptimize(table.GetItemsCount_All());
    }
}
BENCHMARK(BM_DVGroupBuildTable);

// One lookup per beat group, over figures that are found early, late and not at all.
void BM_DVGroupIndexOf(benchmark::State& state)
{
    const auto table = DVGroupItems_GetShared(false, false);
    const TNvx4DurationArray figures[] = {
        {sd8th, sd8th}, {sd32th, sd32th, sd32th, sd32th, sd32th, sd32th, sd32th, sd32th}, {sd4th, sd4th}, {sd16th, sd16th}};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->IndexOf(dvgiuc4th, figures[i++ % std::size(figures)]));
    }
}
BENCHMARK(BM_DVGroupIndexOf);

} // namespace

BENCHMARK_MAIN();
