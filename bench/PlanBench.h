#pragma once
// The timing of a model planner over a whole selected score, shared by the
// benchmarks of the commands that plan one replacement list in one pass:
// one plan on one size, and the 10- and 100-page sizes interleaved (ten
// small plans, then one large, in rounds) with their ratio reported.
#include "BenchMain.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

using TBenchPlanner = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)>;

// A compiled score with everything selected.
struct TSelectedScore {
    explicit TSelectedScore(const QString& AText)
    {
        Buffer = std::make_unique<TNvx4ABCBuffer>(AText);
        Model = std::make_unique<TNvx4SimpleBuffer>(*Buffer);
        Model->Selection_SetFromBasicIndexRange(TQkRange::Create(0, Model->Basic_GetCount()));
    }
    std::unique_ptr<TNvx4ABCBuffer> Buffer;
    std::unique_ptr<TNvx4SimpleBuffer> Model;
};

// The time of one plan, in milliseconds; the items it planned in AItems.
inline double PlanMs(const TSelectedScore& AScore, const TBenchPlanner& APlanner, size_t& AItems)
{
    TNvx4ABCTextReplaceItems items;
    QElapsedTimer timer;
    timer.start();
    APlanner(*AScore.Model, items);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    AItems = items.size();
    benchmark::DoNotOptimize(items.data());
    return ms;
}

inline constexpr int PlanBench_SmallPages = 10;
inline constexpr int PlanBench_LargePages = 100;

// One planner on the score AScoreOfPages makes of the argument's pages.
inline void PlanBench_One(benchmark::State& state, const std::function<QString(int)>& AScoreOfPages,
                          const TBenchPlanner& APlanner)
{
    const TMeasuringFontScope font;
    const TSelectedScore score(AScoreOfPages(static_cast<int>(state.range(0))));
    size_t items = 0;
    for (auto _ : state)
        state.SetIterationTime(PlanMs(score, APlanner, items) / 1e3);
    state.counters["pages"] = score.Model->GetPagesCount();
    state.counters["items"] = static_cast<double>(items);
}

inline void PlanBench_Linearity(benchmark::State& state, const std::function<QString(int)>& AScoreOfPages,
                                const TBenchPlanner& APlanner)
{
    constexpr int SmallPlansPerRound = 10;
    const TMeasuringFontScope font;
    const TSelectedScore small(AScoreOfPages(PlanBench_SmallPages)), large(AScoreOfPages(PlanBench_LargePages));
    std::vector<double> smallMs, largeMs;
    size_t items = 0;
    PlanMs(small, APlanner, items);
    PlanMs(large, APlanner, items);
    for (auto _ : state) {
        double round = 0;
        for (int k = 0; k < SmallPlansPerRound; ++k) {
            smallMs.push_back(PlanMs(small, APlanner, items));
            round += smallMs.back();
        }
        largeMs.push_back(PlanMs(large, APlanner, items));
        round += largeMs.back();
        state.SetIterationTime(round / 1e3);
    }
    Bench_ReportLinearity(state, smallMs, largeMs);
}
