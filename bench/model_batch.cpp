// area: model
// The batch commands over a whole score are one pass each: one batch
// operation (every attached text of the selection moved up by the batch
// window, AttachmentsOperation_CanApply) and the bar numbers of every
// selected line renewed (CanAddBarNumbers_Selection), planned on the layout
// benchmark's score of 10 and of 100 pages with a text on every eighth
// symbol and everything selected. Only the planning is timed. The goal: the
// 100-page plan under 50 ms and at most 11 times the 10-page plan
// (BM_BatchLinearity interleaves the sizes and reports their ratio).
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

using TBatchPlanner = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)>;

constexpr int32_t TextEvery = 8;

// The layout score of APages pages with a text on every eighth symbol.
QString ScoreWithTexts(int APages)
{
    int notes = 0;
    QString text = LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes);
    const TNvx4ABCBuffer plain(text);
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

struct TSelectedScore {
    explicit TSelectedScore(int APages)
    {
        Buffer = std::make_unique<TNvx4ABCBuffer>(ScoreWithTexts(APages));
        Model = std::make_unique<TNvx4SimpleBuffer>(*Buffer);
        Model->Selection_SetFromBasicIndexRange(TQkRange::Create(0, Model->Basic_GetCount()));
    }
    std::unique_ptr<TNvx4ABCBuffer> Buffer;
    std::unique_ptr<TNvx4SimpleBuffer> Model;
};

double PlanMs(const TSelectedScore& AScore, const TBatchPlanner& APlanner, size_t& AItems)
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

const TBatchPlanner MoveTextsUp = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx5AttachmentsOperation operation;
    operation.AType = aotMoveUp;
    operation.Objects.Include(aooAttachText);
    return AModel.AttachmentsOperation_CanApply(operation, AItems);
};
const TBatchPlanner BarNumbersEveryLine = [](const TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
    TrecNvx4BarNumberMode mode;
    mode.bEveryLine = true;
    return AModel.CanAddBarNumbers_Selection(mode, TrecNvx4BarNumberStyle(), false, AItems);
};

constexpr int SmallPages = 10;
constexpr int LargePages = 100;
constexpr int SmallPlansPerRound = 10;

void BM_BatchPlan(benchmark::State& state, const TBatchPlanner& APlanner)
{
    const TMeasuringFontScope font;
    const TSelectedScore score(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state)
        state.SetIterationTime(PlanMs(score, APlanner, items) / 1e3);
    state.counters["pages"] = score.Model->GetPagesCount();
    state.counters["items"] = static_cast<double>(items);
}

void BM_BatchLinearity(benchmark::State& state, const TBatchPlanner& APlanner)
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

BENCHMARK_CAPTURE(BM_BatchPlan, MoveTextsUp, MoveTextsUp)
    ->Arg(SmallPages)
    ->Arg(LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchPlan, BarNumbersEveryLine, BarNumbersEveryLine)
    ->Arg(SmallPages)
    ->Arg(LargePages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchLinearity, MoveTextsUp, MoveTextsUp)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchLinearity, BarNumbersEveryLine, BarNumbersEveryLine)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
