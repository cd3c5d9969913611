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
#include "LayoutScore.h"
#include "PlanBench.h"

namespace {

QString LayoutScoreOfPages(int APages)
{
    int notes = 0;
    return LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes);
}

const TBenchPlanner LockToGrid = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx4Selection selection;
    return AModel.CanLockAWCoefToGrid_SelectedLines(AItems, selection);
};
const TBenchPlanner UnlockOverlappingBarlines = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx4Selection selection;
    return AModel.Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection(AItems, selection);
};

// One planner on one size: the argument is the pages.
void BM_SpacingPlan(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_One(state, LayoutScoreOfPages, APlanner);
}

void BM_SpacingLinearity(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_Linearity(state, LayoutScoreOfPages, APlanner);
}

} // namespace

BENCHMARK_CAPTURE(BM_SpacingPlan, LockToGrid, LockToGrid)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingPlan, UnlockOverlappingBarlines, UnlockOverlappingBarlines)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingLinearity, LockToGrid, LockToGrid)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpacingLinearity, UnlockOverlappingBarlines, UnlockOverlappingBarlines)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
