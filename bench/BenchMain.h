#pragma once
// Runs the benchmarks of a program that draws: a GUI application object on
// the offscreen platform unless another is asked for, and the heap kept for
// reuse as in the editor, where one compile follows another.

#include "MyUtils.Heap.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

inline int RunBenchmarksWithGui(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Heap_KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
