// area: model
// The selection tools of pitch and duration (beam groups, zoomed durations,
// respelled accidentals, drum characters) planned over a selection of the
// layout benchmark's score: 2,000 notes must plan in under 20 ms and at most
// eleven times the time of 200 notes, one pass over the selection each.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.PitchToolPlanners.h"

#include <functional>

namespace {

using LayoutScore::GenerateScore;

constexpr int ScoreNotes = 4000;

struct TToolScore {
    TToolScore() : Buffer(Text()), Model(Buffer) {}
    static QString Text()
    {
        int notes = 0;
        return GenerateScore(ScoreNotes, notes);
    }
    // The basic range from the first note holding ANotes notes.
    TQkRange NoteRange(int32_t ANotes) const
    {
        int32_t notes = 0;
        for (int32_t i = 0; i < Model.Basic_GetCount(); ++i)
            if (Model.Basic_IsNote(i) && ++notes == ANotes)
                return TQkRange::Create2(0, i);
        return TQkRange::Create(0, Model.Basic_GetCount());
    }
    const TMeasuringFontScope Font;
    TNvx4ABCBuffer Buffer;
    TNvx4SimpleBuffer Model;
};

using TTool = std::function<bool(const TNvx4SimpleBuffer&, const TQkRange&, TNvx4ABCTextReplaceItems&)>;

void RunTool(benchmark::State& state, const TTool& ATool)
{
    static const TToolScore score;
    const TQkRange range = score.NoteRange(static_cast<int32_t>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        TNvx4ABCTextReplaceItems plan;
        ATool(score.Model, range, plan);
        items = plan.size();
        benchmark::DoNotOptimize(plan.data());
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_SetUnderlineGroup(benchmark::State& state)
{
    RunTool(state, [](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return SimpleBuffer_CanSetUnderlineGroup_Range(AModel, ARange, {2, 2, 3}, AItems);
    });
}

void BM_ZoomDuration(benchmark::State& state)
{
    RunTool(state, [](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return SimpleBuffer_CanZoomDuration_Range(AModel, ARange, false, AItems);
    });
}

void BM_RewriteAccident(benchmark::State& state)
{
    TrecNvx4RewriteAccidentAttr attr;
    attr.Data.fill(aditFlat);
    RunTool(state, [&attr](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return SimpleBuffer_CanRewriteAccident_Range(AModel, ARange, attr, AItems);
    });
}

void BM_ConvertNoteToDrum(benchmark::State& state)
{
    const QString drums = QString::fromUtf8("仓台乙台0X").repeated(400);
    RunTool(state, [&drums](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return SimpleBuffer_CanConvertNoteToDrum_Range(AModel, ARange, drums, AItems);
    });
}

} // namespace

// The argument is the selection's note count.
BENCHMARK(BM_SetUnderlineGroup)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomDuration)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteAccident)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertNoteToDrum)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
