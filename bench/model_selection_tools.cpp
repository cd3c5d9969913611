// area: model
// The selection attribute tools planned over the whole layout benchmark
// score with everything selected: the hide level (CanChangeHideLevel_Range)
// and the re-spelling of pitches copied from staff notation
// (CanStaffToJP_Range), each one pass over the symbols. The goal: the
// 100-page plan under 20 ms and at most 11 times the 10-page plan
// (BM_SelectionToolsLinearity interleaves the sizes and reports their ratio).
#include "LayoutScore.h"
#include "PlanBench.h"

namespace {

QString LayoutScoreOfPages(int APages)
{
    int notes = 0;
    return LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes);
}

TQkRange WholeScore(const TNvx4SimpleBuffer& AModel) { return TQkRange::Create(0, AModel.Basic_GetCount()); }

const TBenchPlanner HideLevel = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    return AModel.CanChangeHideLevel_Range(WholeScore(AModel), shlDigitOnly2, AItems);
};
const TBenchPlanner StaffToJP = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    return AModel.CanStaffToJP_Range(WholeScore(AModel), -3, true, AItems);
};

void BM_SelectionToolPlan(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_One(state, LayoutScoreOfPages, APlanner);
}

void BM_SelectionToolsLinearity(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_Linearity(state, LayoutScoreOfPages, APlanner);
}

} // namespace

BENCHMARK_CAPTURE(BM_SelectionToolPlan, HideLevel, HideLevel)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectionToolPlan, StaffToJP, StaffToJP)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectionToolsLinearity, HideLevel, HideLevel)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectionToolsLinearity, StaffToJP, StaffToJP)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
