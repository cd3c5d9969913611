// area: symbols
// Building an attached branch from its texts, as every update of a branch
// symbol does: reading, symbols, arcs, note values, measures, lyrics,
// layout; then taking its paths. Also the play items of a built branch.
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

// Default options and note styles, a music font and a measuring target for
// the time of one benchmark; the font is freed at the end.
class TBranchGlobals {
public:
    TBranchGlobals()
    {
        GetDocOptions().SetToDefault();
        RebuildPureNoteStyles();
        GMusicFont() = std::make_unique<TNvx4MusicFont>();
        MusicFont_SetDefaultFontInfos();
        FTarget = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
    }
    ~TBranchGlobals()
    {
        FTarget.reset();
        GMusicFont().reset();
    }
    TBranchGlobals(const TBranchGlobals&) = delete;
    TBranchGlobals& operator=(const TBranchGlobals&) = delete;

private:
    std::unique_ptr<TNvx4DestGraphicsScope> FTarget;
};

void BM_BuildBranch(benchmark::State& state)
{
    TBranchGlobals globals;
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
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * symbols);
    state.counters["symbols"] = symbols;
}

// The play items of a branch full of ties: the walk over the tie chains
// stays linear in the branch's size.
void BM_BranchPlayInfo(benchmark::State& state)
{
    TBranchGlobals globals;
    QString voice;
    while (voice.size() < state.range(0) - 10)
        voice += QStringLiteral("(3_ 3_) ");
    TrecNvx4AttachBranchData data;
    data.BuildFromABCText(voice, QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(data.GetPlayInfo().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * data.Basic_GetCount());
    state.counters["symbols"] = data.Basic_GetCount();
}

} // namespace

// items_per_second is basic symbols per second; the two sizes (a quarter
// and the whole of the 5000 characters a branch keeps) show whether the
// build stays linear.
BENCHMARK(BM_BuildBranch)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BranchPlayInfo)->Arg(1250)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
