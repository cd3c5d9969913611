// area: model
// The score leaving the editor as files: the PDF of the 100-page benchmark
// score and of the first demo song tiled to about 100 pages, and ten pages
// as PNG pictures at 300 DPI, each written to memory or a temporary
// folder. Reported: the time per page and the bytes written (per file and
// for all pages).
#include "BenchMain.h"
#include "DemoSongScores.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Component.ScorePanelGeometry.h"
#include "Nvx4.PageExport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int PdfPages = 100;
constexpr int PngPages = 10;
constexpr float PngDpi = 300;

// Compiles AText once outside the loop, so only the writing of the PDF is timed. The caller must
// already hold a TMeasuringFontScope, as none is made here.
void PdfOfScore(benchmark::State& state, const QString& AText)
{
    TNvx4ABCBuffer buffer(AText);
    TNvx4SimpleBuffer model(buffer);
    // The count of the compiled model, not PdfPages, is what the time is divided by, since a tiled
    // song only comes near 100 pages.
    const int32_t pages = model.GetPagesCount();
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh buffer for each iteration, so its size is that of one PDF and not a running sum.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        PageExport_WritePdf(model, TrecNvx4ViewContext(), TQkRange::Create(0, pages), QString(), pdf);
        bytes = pdf.size();
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    // The counter becomes value * iterations / seconds and is then inverted, and pages / 1000
    // turns the result into milliseconds per page. With 100 pages and 3 iterations in 6 s: 0.1 * 3
    // / 6 = 0.05, inverted 20 ms.
    state.counters["ms_per_page"] =
        benchmark::Counter(static_cast<double>(pages) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

void BM_PdfOfBenchmarkScore(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    PdfOfScore(state, LayoutScore::GenerateScore(PdfPages * LayoutScore::NotesPerPage, notes));
}

void BM_PdfOfDemoSong(benchmark::State& state)
{
    const TMeasuringFontScope font;
    const QStringList songs = DemoSongScores::SongFiles(QStringLiteral(TONLET_DEMO_DIR));
    // constFirst must not be called on an empty list. The empty string used instead lets the one
    // check below catch both a folder without songs and a song that gives no text.
    const QString song = songs.isEmpty() ? QString() : DemoSongScores::ReadSong(songs.constFirst());
    if (song.isEmpty()) {
        state.SkipWithError("no demo song reads");
        return;
    }
    PdfOfScore(state, DemoSongScores::TileSongToPages(song, PdfPages).Text);
}

void BM_PngPages(benchmark::State& state)
{
    const TMeasuringFontScope font;
    int notes = 0;
    TNvx4ABCBuffer buffer(LayoutScore::GenerateScore(PngPages * LayoutScore::NotesPerPage, notes));
    TNvx4SimpleBuffer model(buffer);
    // The folder and the pictures in it are deleted when dir goes out of scope, so the file sizes
    // have to be read before this function ends.
    QTemporaryDir dir;
    qint64 bytes = 0;
    QStringList files;
    for (auto _ : state) {
        QString error;
        PageExport_WriteAllPageImages(model, dir.filePath(QStringLiteral("page.png")), PngDpi, false, files, error);
    }
    // Summed after the loop, so that looking up the sizes is not timed.
    for (const QString& file : files)
        bytes += QFileInfo(file).size();
    const int pages = static_cast<int>(files.size());
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["ms_per_page"] =
        benchmark::Counter(static_cast<double>(pages) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

} // namespace

// The fixed iteration count keeps the library from choosing its own number of repeats for such
// long runs.
BENCHMARK(BM_PdfOfBenchmarkScore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfOfDemoSong)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngPages)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
