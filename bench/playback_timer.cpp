// area: playback
// The 5 ms playback tick: a precise timer on the GUI thread, left to run for
// ten seconds on an otherwise idle event loop. Reports the median and the
// 99th percentile of the intervals between ticks (goals when idle: 5 ms and
// at most 8 ms) and the longest one.
#include "BenchMain.h"
#include "QkTimer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int TickMs = 5;
constexpr int RunMs = 10'000;

double Percentile(std::vector<double> AValues, double AFraction)
{
    std::sort(AValues.begin(), AValues.end());
    const auto index = static_cast<size_t>(AFraction * (AValues.size() - 1));
    return AValues[index];
}

void BM_HiTimer5ms(benchmark::State& state)
{
    std::vector<double> intervals;
    for (auto _ : state) {
        intervals.clear();
        intervals.reserve(RunMs / TickMs + 100);
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        TQkHiTimer timer(nullptr, TickMs);
        timer.SetOnTimer([&](TQkHiTimer*) {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                intervals.push_back((now - last) / 1e6);
            last = now;
        });
        timer.SetEnabled(true);
        QEventLoop loop;
        QTimer::singleShot(RunMs, &loop, &QEventLoop::quit);
        loop.exec();
        timer.SetEnabled(false);
    }
    if (intervals.empty())
        return;
    state.counters["ticks"] = static_cast<double>(intervals.size());
    state.counters["median_ms"] = Percentile(intervals, 0.5);
    state.counters["p99_ms"] = Percentile(intervals, 0.99);
    state.counters["max_ms"] = *std::max_element(intervals.begin(), intervals.end());
}
BENCHMARK(BM_HiTimer5ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
