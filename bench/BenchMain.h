#pragma once
// Runs the benchmarks of a program that draws: a GUI application object on
// the offscreen platform unless another is asked for, and the heap kept for
// reuse as in the editor, where one compile follows another. Also the median
// that benchmarks timing their own rounds report.

#include "MyUtils.Heap.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle value of AValues (the upper middle one of an even count); at
// least one value.
inline double Bench_Median(std::vector<double> AValues)
{
    const auto middle = AValues.begin() + static_cast<std::ptrdiff_t>(AValues.size() / 2);
    std::nth_element(AValues.begin(), middle, AValues.end());
    return *middle;
}

// The medians of the rounds of a 10-page and a 100-page size and their
// ratio, as the linearity benchmarks report them.
inline void Bench_ReportLinearity(benchmark::State& state, const std::vector<double>& ASmallMs,
                                  const std::vector<double>& ALargeMs)
{
    const double smallMedian = Bench_Median(ASmallMs);
    const double largeMedian = Bench_Median(ALargeMs);
    state.counters["ms_10pp"] = smallMedian;
    state.counters["ms_100pp"] = largeMedian;
    state.counters["ratio"] = largeMedian / smallMedian;
}

// The slab reserve that an editor hands each of its compiles: benchmarks
// that compile one score after another pass it to their buffers as the
// editor does, so that each compile recycles the memory of the one before.
inline THeapSlabReserve& Bench_SlabReserve()
{
    static THeapSlabReserve reserve;
    return reserve;
}

// With a QApplication as TApplication, the benchmarks may make widgets.
template <typename TApplication = QGuiApplication>
int RunBenchmarksWithGui(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Heap_KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
