// area: model
// The selection attribute tools planned over the whole layout benchmark
// score: the hide level and the re-spelling of pitches copied from staff
// notation, each one pass over the symbols. 100 pages must plan in under
// 20 ms and at most eleven times the time of 10 pages.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <functional>
#include <map>
#include <memory>

namespace {

using LayoutScore::GenerateScore;
using LayoutScore::NotesPerPage;

struct TToolScore {
    explicit TToolScore(int APages) : Buffer(Text(APages)), Model(Buffer) {}
    static QString Text(int APages)
    {
        int notes = 0;
        return GenerateScore(APages * NotesPerPage, notes);
    }
    TNvx4ABCBuffer Buffer;
    TNvx4SimpleBuffer Model;
};

const TToolScore& ScoreOfPages(int APages)
{
    static const TMeasuringFontScope font;
    static std::map<int, std::unique_ptr<TToolScore>> scores;
    auto& score = scores[APages];
    if (!score)
        score = std::make_unique<TToolScore>(APages);
    return *score;
}

using TTool = std::function<bool(const TNvx4SimpleBuffer&, const TQkRange&, TNvx4ABCTextReplaceItems&)>;

void RunTool(benchmark::State& state, const TTool& ATool)
{
    const TToolScore& score = ScoreOfPages(static_cast<int>(state.range(0)));
    const TQkRange whole = TQkRange::Create(0, score.Model.Basic_GetCount());
    size_t items = 0;
    for (auto _ : state) {
        TNvx4ABCTextReplaceItems plan;
        ATool(score.Model, whole, plan);
        items = plan.size();
        benchmark::DoNotOptimize(plan.data());
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_HideLevel(benchmark::State& state)
{
    RunTool(state, [](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return AModel.CanChangeHideLevel_Range(ARange, shlDigitOnly2, AItems);
    });
}

void BM_StaffToJP(benchmark::State& state)
{
    RunTool(state, [](const auto& AModel, const TQkRange& ARange, auto& AItems) {
        return AModel.CanStaffToJP_Range(ARange, -3, true, AItems);
    });
}

} // namespace

// The argument is the score's page count.
BENCHMARK(BM_HideLevel)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaffToJP)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
