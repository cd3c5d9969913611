// area: model
// A whole compile as every edit runs it: a score's text scanned into its
// document buffer, then built and laid out into pages, the previous buffer
// and model freed. The score is generated page by page (about 400 notes a
// page, each with one of sixty syllables, a barline every measure, a mark on every
// fourth note, a justified paragraph every thirty-two measures, slurs (some
// nested, some over a barline), a tie in every fifth measure, and two voltas
// in every nine measures, the first over two measures). The lines hold four
// measures each, while the measures repeat every five and the voltas every
// nine, so that about one slur over a barline in four and one first ending in
// four cross a line end and are laid out as two pieces (the counters show how
// many wrapped). Its two sizes show whether the compile stays linear. One
// compile of a size runs before the timing (by hand: this library's warm-up
// time does not run one), so that the process's heap is as warm as in the
// editor, where one compile follows another; the first compile of a process
// pays for faulting in fresh heap pages, about as much again as the compile
// itself. Each runs with the one verse and with four (the lyric passes of
// the layout then weigh four times as much; model_stages shows their share).
//
// BM_Linearity measures the two sizes interleaved (ten small compiles, then
// one large, in rounds) and reports the ratio of their median times: this
// machine's speed can change severalfold between the runs of the two sizes
// above, which then tells little of the ratio, while a change within a round
// weighs on both sizes alike.
//
// BM_DemoSong/<song> does the same for each demo song tiled to 10 pages and
// to ten times as many copies (about 100 pages): the medians of the whole
// compile's time and of its processor time for both sizes, their ratio, the
// resident memory while each size's model is alive and the peak of the
// process while the large one was compiled. A song's benchmark alone
// (--benchmark_filter) shows its memory without an earlier song's; the
// environment variable BENCH_SONG_ROUNDS sets its rounds (default 12).
#include "BenchMain.h"
#include "DemoSongScores.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "ProcessMemory.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using LayoutScore::GenerateScore;
using LayoutScore::NotesPerPage;
using LayoutScore::WithAutoAlignedBranches;
using LayoutScore::WithBarNumberOnEveryLine;

// The time of one whole compile of AText, from scanning to freeing.
double CompileMs(const QString& AText)
{
    QElapsedTimer timer;
    timer.start();
    {
        TNvx4ABCBuffer buffer(AText, &Bench_SlabReserve());
        TNvx4SimpleBuffer model(buffer);
        benchmark::DoNotOptimize(model.Layout().PageInfoArray.data());
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The coloured display mode for one benchmark: its passes run inside the
// compile only while it is on.
class TColourModeScope {
public:
    explicit TColourModeScope(bool bOn) : FWas(GetReferences().bHighlightedDisplayMode)
    {
        GetReferences().bHighlightedDisplayMode = bOn;
    }
    ~TColourModeScope() { GetReferences().bHighlightedDisplayMode = FWas; }
    TColourModeScope(const TColourModeScope&) = delete;
    TColourModeScope& operator=(const TColourModeScope&) = delete;

private:
    bool FWas;
};

// The arguments are pages, verses and the coloured display mode (1 on).
void BM_CompileScore(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const TMeasuringFontScope font;
    const TColourModeScope colour(state.range(2) != 0);
    int notes = 0;
    const QString text = GenerateScore(pages * NotesPerPage, notes, static_cast<int>(state.range(1)));
    int32_t laidOutPages = 0, lyrics = 0, arcs = 0, wrappedArcs = 0, voltas = 0, wrappedVoltas = 0;
    CompileMs(text);
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text, &Bench_SlabReserve());
        TNvx4SimpleBuffer model(buffer);
        laidOutPages = model.GetPagesCount();
        lyrics = model.Attach_GetCount();
        arcs = static_cast<int32_t>(model.Layout().ArcInfoArray.size());
        voltas = static_cast<int32_t>(model.Layout().FangZiInfoArray.size());
        benchmark::DoNotOptimize(model.Layout().PageInfoArray.data());
        const std::vector<TrecNvx4ArcInfoItem>& arcInfos = model.Layout().ArcInfoArray;
        wrappedArcs = static_cast<int32_t>(std::count_if(arcInfos.begin(), arcInfos.end(),
                                                         [](const TrecNvx4ArcInfoItem& AArc) { return AArc.bWrap; }));
        wrappedVoltas = static_cast<int32_t>(
            std::count_if(model.Layout().FangZiInfoArray.begin(), model.Layout().FangZiInfoArray.end(),
                          [](const TrecNvx4FangZiInfoItem& AItem) { return AItem.bWrap; }));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["notes"] = notes;
    state.counters["pages"] = laidOutPages;
    state.counters["attached"] = lyrics;
    state.counters["arcs"] = arcs;
    state.counters["arcs_wrapped"] = wrappedArcs;
    state.counters["voltas"] = voltas;
    state.counters["voltas_wrapped"] = wrappedVoltas;
}

constexpr int SmallPages = 10;
constexpr int LargePages = 100;
constexpr int SmallCompilesPerRound = 10;

void BM_Linearity(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    const int verses = static_cast<int>(state.range(0));
    const QString small = GenerateScore(SmallPages * NotesPerPage, notes, verses);
    const QString large = GenerateScore(LargePages * NotesPerPage, notes, verses);
    CompileMs(small);
    CompileMs(large);
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        double round = 0;
        for (int k = 0; k < SmallCompilesPerRound; ++k) {
            smallMs.push_back(CompileMs(small));
            round += smallMs.back();
        }
        largeMs.push_back(CompileMs(large));
        round += largeMs.back();
        state.SetIterationTime(round / 1e3);
    }
    Bench_ReportLinearity(state, smallMs, largeMs);
}

// The processor time of this thread so far, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One size of a song: its text and what its compiles measured.
struct TSongSize {
    QString Text;
    int Pages = 0;
    double RssMiB = 0;
    std::vector<double> Ms, CpuMs;

    // One whole compile, from scanning to freeing; its times kept when bKeep.
    void Compile(bool bKeep)
    {
        QElapsedTimer timer;
        timer.start();
        const double cpu = ThreadCpuMs();
        {
            TNvx4ABCBuffer buffer(Text, &Bench_SlabReserve());
            TNvx4SimpleBuffer model(buffer);
            benchmark::DoNotOptimize(model.Layout().PageInfoArray.data());
            Pages = model.GetPagesCount();
            if (!bKeep)
                RssMiB = ProcessMemory::RssMiB();
        }
        if (bKeep) {
            Ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            CpuMs.push_back(ThreadCpuMs() - cpu);
        }
    }
};

void BM_DemoSong(benchmark::State& state, const QString& AFile)
{
    const TMeasuringFontScope font;
    const QString song = DemoSongScores::ReadSong(AFile);
    if (song.isEmpty()) {
        state.SkipWithError("the song does not read");
        return;
    }
    static_assert(SmallPages == 10 && LargePages == 100, "the songs are tiled to 10 and 100 pages");
    const DemoSongScores::TTenAndHundredPages sizes = DemoSongScores::TileSongToTenAndHundredPages(song);
    TSongSize small, large;
    small.Text = sizes.Ten.Text;
    large.Text = sizes.Hundred.Text;
    small.Compile(false);
    ProcessMemory::ResetPeak();
    large.Compile(false);
    const double peakMiB = ProcessMemory::PeakMiB();
    for (auto _ : state) {
        double round = 0;
        for (int k = 0; k < SmallCompilesPerRound; ++k) {
            small.Compile(true);
            round += small.Ms.back();
        }
        large.Compile(true);
        round += large.Ms.back();
        state.SetIterationTime(round / 1e3);
    }
    state.counters["copies_10pp"] = sizes.Ten.Copies;
    state.counters["pages_10pp"] = small.Pages;
    state.counters["pages_100pp"] = large.Pages;
    state.counters["ms_10pp"] = Bench_Median(small.Ms);
    state.counters["ms_100pp"] = Bench_Median(large.Ms);
    state.counters["cpu_ms_10pp"] = Bench_Median(small.CpuMs);
    state.counters["cpu_ms_100pp"] = Bench_Median(large.CpuMs);
    state.counters["ratio"] = Bench_Median(large.Ms) / Bench_Median(small.Ms);
    state.counters["rss_MiB_10pp"] = small.RssMiB;
    state.counters["rss_MiB_100pp"] = large.RssMiB;
    state.counters["peak_MiB_100pp"] = peakMiB;
}

// One benchmark per demo song, named by its file.
void RegisterDemoSongs()
{
    const int rounds = std::max(1, qEnvironmentVariableIntValue("BENCH_SONG_ROUNDS"));
    const int songRounds = qEnvironmentVariableIsSet("BENCH_SONG_ROUNDS") ? rounds : 12;
    for (const QString& file : DemoSongScores::SongFiles(QStringLiteral(TONLET_DEMO_DIR))) {
        const std::string name = "BM_DemoSong/" + QFileInfo(file).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [file](benchmark::State& AState) { BM_DemoSong(AState, file); })
            ->UseManualTime()
            ->Iterations(songRounds)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

// The compile of the generated score with (argument 1) and without (0) a
// bar number on every line: the marks must cost next to nothing.
void BM_CompileScore_BarNumbers(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    QString text = GenerateScore(100 * NotesPerPage, notes, 1);
    if (state.range(0) != 0)
        text = WithBarNumberOnEveryLine(text);
    int32_t attached = 0;
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text, &Bench_SlabReserve());
        TNvx4SimpleBuffer model(buffer);
        attached = model.Attach_GetCount();
        benchmark::DoNotOptimize(model.Layout().PageInfoArray.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["attached"] = attached;
}

// The same two compiles interleaved, one after the other in each round, so
// that both meet the machine in the same state: the median of each and
// what the bar numbers add, in percent.
void BM_BarNumberCost(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    const QString plain = GenerateScore(100 * NotesPerPage, notes, 1);
    const QString numbered = WithBarNumberOnEveryLine(plain);
    std::vector<double> plainMs, numberedMs;
    CompileMs(plain);
    CompileMs(numbered);
    for (auto _ : state) {
        plainMs.push_back(CompileMs(plain));
        numberedMs.push_back(CompileMs(numbered));
        state.SetIterationTime((plainMs.back() + numberedMs.back()) / 1e3);
    }
    state.counters["ms_plain"] = Bench_Median(plainMs);
    state.counters["ms_numbered"] = Bench_Median(numberedMs);
    state.counters["added_percent"] = (Bench_Median(numberedMs) / Bench_Median(plainMs) - 1) * 100;
}

// The rules check alone on a compiled score: the online check every
// compile runs (argument 1) and the full check of the health report (0);
// the other argument is the pages.
void BM_RulesCheck(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    const QString text = GenerateScore(static_cast<int>(state.range(0)) * NotesPerPage, notes, 1);
    TNvx4ABCBuffer buffer(text, &Bench_SlabReserve());
    TNvx4SimpleBuffer model(buffer);
    const bool bOnline = state.range(1) != 0;
    for (auto _ : state) {
        model.RulesCheck(bOnline);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["pages"] = model.GetPagesCount();
}

// The compile with an auto-aligned branch every fourth measure: the
// alignment pass runs in every compile and must stay linear (the argument
// is the pages).
void BM_CompileScore_AutoAlignedBranches(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    const QString text =
        WithAutoAlignedBranches(GenerateScore(static_cast<int>(state.range(0)) * NotesPerPage, notes, 1));
    CompileMs(text);
    int32_t branches = 0;
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text, &Bench_SlabReserve());
        TNvx4SimpleBuffer model(buffer);
        branches = 0;
        for (int32_t k = 0; k < model.Attach_GetCount(); ++k)
            branches += model.Attach_IsAttachBranch(k) ? 1 : 0;
        benchmark::DoNotOptimize(model.Layout().PageInfoArray.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["branches"] = branches;
}


// Every page of the compiled score drawn one after another as the screen
// draws them (joined underlines, lyrics, marks) into one 100 DPI page image;
// the arguments are pages and the coloured display mode.
void BM_DrawPages(benchmark::State& state)
{
    const TMeasuringFontScope font;
    const TColourModeScope colour(state.range(1) != 0);
    int notes = 0;
    const QString text = GenerateScore(static_cast<int>(state.range(0)) * NotesPerPage, notes, 1);
    TNvx4ABCBuffer buffer(text, &Bench_SlabReserve());
    TNvx4SimpleBuffer model(buffer);
    constexpr float Dpi = 100;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    QImage image(static_cast<int>(paper.Width * Dpi / 25.4f) + 1, static_cast<int>(paper.Height * Dpi / 25.4f) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    TrecNvx4DrawOptions options;
    options.SetToDefault();
    for (auto _ : state) {
        for (int32_t page = 0; page < model.GetPagesCount(); ++page) {
            image.fill(0xFFFFFFFFu);
            IGPGraphics g = TGPGraphics::FromImage(&image, Dpi, Dpi);
            g->SetPageUnit(UnitMillimeter);
            g->SetSmoothingMode(SmoothingModeAntiAlias);
            TNvx4DestGraphicsScope target(g, true);
            model.Draw_AllSymbolsToPage_3(g, page, options);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["pages"] = model.GetPagesCount();
}

// items_per_second is notes per second; the arguments are pages, verses and
// the coloured display mode.
BENCHMARK(BM_CompileScore)
    ->Args({10, 1, 0})
    ->Args({100, 1, 0})
    ->Args({100, 4, 0})
    ->Args({10, 1, 1})
    ->Args({100, 1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPages)->Args({10, 0})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileScore_BarNumbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarNumberCost)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileScore_AutoAlignedBranches)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesCheck)->Args({10, 1})->Args({100, 1})->Args({10, 0})->Args({100, 0})->Unit(benchmark::kMillisecond);
// Twelve rounds: the medians of 120 small and 12 large compiles; the
// argument is the verses.
BENCHMARK(BM_Linearity)->Arg(1)->Arg(4)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    RegisterDemoSongs();
    return RunBenchmarksWithGui(argc, argv);
}
