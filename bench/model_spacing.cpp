// area: model
// The spacing commands over a selection of the whole score are one pass
// each: locking every selected line to the spacing grid
// (CanLockAWCoefToGrid_SelectedLines) and unlocking the barlines that
// overlap their neighbour (Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection),
// planned on the layout benchmark's score of 10 and of 100 pages with the
// whole score selected. Only the planning is timed; the model is built once
// per size. BM_SpacingLinearity interleaves the sizes (ten small plans, then
// one large, in rounds) and reports the median of each and their ratio,
// which should stay at most 11.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

using TSpacingPlanner = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&, TrecNvx4Selection&)>;

// A compiled score of APages pages with everything selected.
struct TSelectedScore {
    explicit TSelectedScore(int APages)
    {
        int notes = 0;
        Buffer = std::make_unique<TNvx4ABCBuffer>(LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes));
        Model = std::make_unique<TNvx4SimpleBuffer>(*Buffer);
        Model->Selection_SetFromBasicIndexRange(TQkRange::Create(0, Model->Basic_GetCount()));
    }
    std::unique_ptr<TNvx4ABCBuffer> Buffer;
    std::unique_ptr<TNvx4SimpleBuffer> Model;
};

// The time of one plan, in milliseconds; the items it planned in AItems.
double PlanMs(const TSelectedScore& AScore, const TSpacingPlanner& APlanner, size_t& AItems)
{
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    QElapsedTimer timer;
    timer.start();
    APlanner(*AScore.Model, items, selection);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    AItems = items.size();
    benchmark::DoNotOptimize(items.data());
    return ms;
}

const TSpacingPlanner LockToGrid = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems,
                                      TrecNvx4Selection& ASelection) {
    return AModel.CanLockAWCoefToGrid_SelectedLines(AItems, ASelection);
};
const TSpacingPlanner UnlockOverlappingBarlines = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems,
                                                     TrecNvx4Selection& ASelection) {
    return AModel.Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection(AItems, ASelection);
};

constexpr int SmallPages = 10;
constexpr int LargePages = 100;
constexpr int SmallPlansPerRound = 10;

// One planner on one size: the argument is the pages.
void BM_SpacingPlan(benchmark::State& state, const TSpacingPlanner& APlanner)
{
    const TMeasuringFontScope font;
    const TSelectedScore score(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state)
        state.SetIterationTime(PlanMs(score, APlanner, items) / 1e3);
    state.counters["pages"] = score.Model->GetPagesCount();
    state.counters["items"] = static_cast<double>(items);
}

void BM_SpacingLinearity(benchmark::State& state, const TSpacingPlanner& APlanner)
{
    const TMeasuringFontScope font;
    const TSelectedScore small(SmallPages), large(LargePages);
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

} // namespace

BENCHMARK_CAPTURE(BM_SpacingPlan, LockToGrid, LockToGrid)
    ->Arg(SmallPages)
    ->Arg(LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingPlan, UnlockOverlappingBarlines, UnlockOverlappingBarlines)
    ->Arg(SmallPages)
    ->Arg(LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingLinearity, LockToGrid, LockToGrid)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingLinearity, UnlockOverlappingBarlines, UnlockOverlappingBarlines)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
