// area: symbols
// Building an attached branch from its texts, as every update of a branch
// symbol does: reading, symbols, arcs, note values, measures, lyrics,
// layout; then taking its paths.
#include "BenchMain.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.AttachBranchData.h"

#include <memory>

namespace {

// A voice of about AChars characters in the usual forms (slurs, ties,
// triplets, accompaniment markers, articulations, barlines), and lyrics of
// as many characters, one syllable with a melisma line per note as far as
// the notes go.
void GenerateBranch(int AChars, QString& AVoice, QString& ALyrics)
{
    static const char* const Groups[] = {"(1_ 2_)", "(3 3)", "{(3}5_ 6_ 5_)", "( 1 )", "{DunYin}2", "6__ 5__ |"};
    AVoice.clear();
    ALyrics.clear();
    for (int i = 0; AVoice.size() < AChars - 20; ++i)
        AVoice += QString::fromUtf8(Groups[i % std::size(Groups)]) + u' ';
    while (ALyrics.size() < AChars - 5)
        ALyrics += QString::fromUtf8("{啊_} ");
}

void BM_BuildBranch(benchmark::State& state)
{
    GetDocOptions().SetToDefault();
    RebuildPureNoteStyles();
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    QString voice;
    QString lyrics;
    GenerateBranch(static_cast<int>(state.range(0)), voice, lyrics);
    int32_t symbols = 0;
    for (auto _ : state) {
        TrecNvx4AttachBranchData data;
        data.BuildFromABCText(voice, lyrics);
        TGPRectF bounds;
        benchmark::DoNotOptimize(data.GetPathes(bounds, false).size());
        symbols = data.Basic_GetCount();
    }
    GMusicFont().reset();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * symbols);
    state.counters["symbols"] = symbols;
}

} // namespace

// items_per_second is basic symbols per second; the two sizes (a quarter
// and the whole of the 5000 characters a branch keeps) show whether the
// build stays linear.
BENCHMARK(BM_BuildBranch)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
