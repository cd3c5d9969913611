// area: model
// The batch commands over a whole score are one pass each: one batch
// operation (every attached text of the selection moved up by the batch
// window, AttachmentsOperation_CanApply) and the bar numbers of every
// selected line renewed (CanAddBarNumbers_Selection), planned on the layout
// benchmark's score of 10 and of 100 pages with a text on every eighth
// symbol and everything selected. Only the planning is timed. The goal: the
// 100-page plan under 50 ms and at most 11 times the 10-page plan
// (BM_BatchLinearity interleaves the sizes and reports their ratio).
#include "LayoutScore.h"
#include "PlanBench.h"

namespace {

constexpr int32_t TextEvery = 8;

// The layout score of APages pages with a text on every eighth symbol.
QString ScoreWithTexts(int APages)
{
    int notes = 0;
    QString text = LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes);
    // The model is built on a writable buffer.
    TNvx4ABCBuffer plain(text);
    const TNvx4SimpleBuffer model(plain);
    QStringList lines{QStringLiteral(".Attachments")};
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForText();
    item.Text.SetABCText(QStringLiteral("p"));
    for (int32_t i = 0; i < model.Basic_GetCount(); i += TextEvery) {
        item.Header.HorzLocation = model.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(i);
        if (item.Header.HorzLocation.IsValid())
            lines << item.ToABCText();
    }
    return text + u'\r' + lines.join(u'\r');
}

const TBenchPlanner MoveTextsUp = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx5AttachmentsOperation operation;
    operation.AType = aotMoveUp;
    operation.Objects.Include(aooAttachText);
    return AModel.AttachmentsOperation_CanApply(operation, AItems);
};
const TBenchPlanner BarNumbersEveryLine = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx4BarNumberMode mode;
    mode.bEveryLine = true;
    return AModel.CanAddBarNumbers_Selection(mode, TrecNvx4BarNumberStyle(), false, AItems);
};

void BM_BatchPlan(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_One(state, ScoreWithTexts, APlanner);
}

void BM_BatchLinearity(benchmark::State& state, const TBenchPlanner& APlanner)
{
    PlanBench_Linearity(state, ScoreWithTexts, APlanner);
}

} // namespace

BENCHMARK_CAPTURE(BM_BatchPlan, MoveTextsUp, MoveTextsUp)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchPlan, BarNumbersEveryLine, BarNumbersEveryLine)
    ->Arg(PlanBench_SmallPages)
    ->Arg(PlanBench_LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchLinearity, MoveTextsUp, MoveTextsUp)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchLinearity, BarNumbersEveryLine, BarNumbersEveryLine)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
