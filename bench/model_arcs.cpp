// area: model
// The arc planners a typed note and F4 ask: the arcs starting and ending at
// a note, and whether an arc can be added over a range. On the 100-page
// score of LayoutScore (slurs, ties and voltas every few measures) each must
// stay far under a millisecond: they look arcs up by note, never by a scan
// of every arc of the score. The ranges walk the whole score, so that the
// arcs looked at are those of every page, not of one.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

using LayoutScore::GenerateScore;
using LayoutScore::NotesPerPage;

constexpr int Pages = 100;
// The steps between the starts of the ranges asked, prime to the measures' length.
constexpr int32_t Stride = 37;

// The compiled score the planners are asked on.
struct TArcScore {
    TArcScore() : Buffer(Text()), Model(Buffer) {}
    static QString Text()
    {
        int notes = 0;
        return GenerateScore(Pages * NotesPerPage, notes);
    }
    const TMeasuringFontScope Font;
    TNvx4ABCBuffer Buffer;
    TNvx4SimpleBuffer Model;
};

void BM_CanAddArc_Range(benchmark::State& state)
{
    TArcScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    const int32_t span = static_cast<int32_t>(state.range(0));
    const int32_t count = model.Basic_GetCount() - span;
    int32_t start = 0;
    int64_t agreed = 0;
    for (auto _ : state) {
        TNvx4ABCTextReplaceItems items;
        agreed += model.CanAddArc_Range(TQkRange::Create2(start, start + span), false, items) ? 1 : 0;
        start = (start + Stride) % count;
    }
    state.counters["agreed"] = static_cast<double>(agreed) / static_cast<double>(state.iterations());
    state.counters["arcs"] = static_cast<double>(model.Layout().ArcInfoArray.size());
}

void BM_ArcCountsAtNote(benchmark::State& state)
{
    TArcScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    int32_t at = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += model.GetArcCountStartsFrom(at) + model.GetArcCountEndsFrom(at);
        at = (at + Stride) % model.Basic_GetCount();
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

// The argument is the range's length less one, in basic symbols.
BENCHMARK(BM_CanAddArc_Range)->Arg(1)->Arg(8)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcCountsAtNote)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
