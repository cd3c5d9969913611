// area: editing
// The memory of a long score in the editor: a 100-page score opened, then
// thirty notes typed into it one by one, so that the undo ring holds its
// thirty snapshots, as after a while of editing. Reports the process's
// resident memory before the score, after it was opened and after the
// thirty notes, its peak, and where the memory goes: the document buffer
// and the model of one compile (each measured as the heap it took, at the
// first compile of the process), per symbol and per note, and the texts
// of the undo ring. Two scores: the layout benchmark's generated score and
// the demo song 小星星 tiled to 100 pages. Run each alone
// (--benchmark_filter) for a peak of its own.
#include "BenchMain.h"
#include "DemoSongScores.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.Editor.h"
#include "ProcessMemory.h"

#include <QFileInfo>

#include <memory>

namespace {

constexpr int Pages = 100;
constexpr int TypedNotes = 30;
constexpr double MiB = 1024.0 * 1024.0;

// The heap one document buffer and one model of AText take.
struct TCompileBytes {
    double Buffer = 0;
    double Model = 0;
    // The resident memory each added, pooled records and huge pages included.
    double BufferRssMiB = 0;
    double ModelRssMiB = 0;
    int Symbols = 0;
    int Notes = 0;
};

TCompileBytes MeasureCompile(const QString& AText)
{
    TCompileBytes bytes;
    // The slabs of a reserve of its own, as the editor's compiles take
    // theirs, so that the heap counts what lies outside the pools; they go
    // back to the system with it, before the editor opens the score.
    THeapSlabReserve reserve;
    const std::size_t start = ProcessMemory::HeapBytesInUse();
    const double startRss = ProcessMemory::RssMiB();
    auto buffer = std::make_unique<TNvx4ABCBuffer>(AText, &reserve);
    const std::size_t scanned = ProcessMemory::HeapBytesInUse();
    const double scannedRss = ProcessMemory::RssMiB();
    auto model = std::make_unique<TNvx4SimpleBuffer>(*buffer);
    bytes.BufferRssMiB = scannedRss - startRss;
    bytes.ModelRssMiB = ProcessMemory::RssMiB() - scannedRss;
    bytes.Buffer = static_cast<double>(scanned - start);
    bytes.Model = static_cast<double>(ProcessMemory::HeapBytesInUse() - scanned);
    bytes.Symbols = model->Basic_GetCount() + model->Attach_GetCount() +
                    static_cast<int>(model->Store().PageBuffer.size());
    for (int32_t i = 0; i < model->Basic_GetCount(); ++i)
        bytes.Notes += model->Basic_IsNote(i) ? 1 : 0;
    return bytes;
}

void BM_ScoreWithUndoRing(benchmark::State& state, const QString& AText)
{
    for (auto _ : state) {
        const TMeasuringFontScope font;
        const double startMiB = ProcessMemory::RssMiB();
        ProcessMemory::ResetPeak();
        // The first compile of the process: the heap it takes is its own.
        const TCompileBytes bytes = MeasureCompile(AText);
        double openMiB = 0, typedMiB = 0, ringBytes = 0;
        {
            Editor editor;
            editor.CreateNewDoc_FromABCText(AText);
            openMiB = ProcessMemory::RssMiB();
            const TQkRange page = editor.GetSimpleBuffer()->Layout().PageInfoArray.at(Pages / 2).BasicIndexRange;
            TrecNvx4Pitch pitch;
            pitch.Initialize_ToNormalPitch(5, 0, 0);
            for (int k = 0; k < TypedNotes; ++k) {
                editor.SetCaretPos(TrecNvx4CaretPos_Index::Create(page.StartIndex + page.Length / 2, true));
                if (!editor.Operation_InsertSymbol_SingleNote(pitch, sd4th))
                    state.SkipWithError("a note was refused");
            }
            typedMiB = ProcessMemory::RssMiB();
            ringBytes = static_cast<double>(editor.GetUndoRedoBuffer()->GetCount()) *
                        static_cast<double>(editor.GetRichEdit().GetABCText().size()) * sizeof(QChar);
            state.counters["snapshots"] = editor.GetUndoRedoBuffer()->GetCount();
            state.counters["pages"] = editor.GetSimpleBuffer()->GetPagesCount();
        }
        state.counters["rss_MiB_start"] = startMiB;
        state.counters["rss_MiB_open"] = openMiB;
        state.counters["rss_MiB_typed"] = typedMiB;
        state.counters["peak_MiB"] = ProcessMemory::PeakMiB();
        state.counters["buffer_MiB"] = bytes.Buffer / MiB;
        state.counters["model_MiB"] = bytes.Model / MiB;
        state.counters["buffer_rss_MiB"] = bytes.BufferRssMiB;
        state.counters["model_rss_MiB"] = bytes.ModelRssMiB;
        state.counters["undo_ring_MiB"] = ringBytes / MiB;
        state.counters["symbols"] = bytes.Symbols;
        state.counters["notes"] = bytes.Notes;
        state.counters["model_B_per_symbol"] = bytes.Model / bytes.Symbols;
        state.counters["model_B_per_note"] = bytes.Model / bytes.Notes;
        state.counters["buffer_B_per_note"] = bytes.Buffer / bytes.Notes;
    }
}

void RegisterScores()
{
    int notes = 0;
    const QString synthetic = LayoutScore::GenerateScore(Pages * LayoutScore::NotesPerPage, notes);
    benchmark::RegisterBenchmark("BM_ScoreWithUndoRing/layout",
                                 [synthetic](benchmark::State& AState) { BM_ScoreWithUndoRing(AState, synthetic); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    const QString file = QStringLiteral(TONLET_DEMO_DIR "/小星星.nvxabc");
    benchmark::RegisterBenchmark("BM_ScoreWithUndoRing/tiled_song", [file](benchmark::State& AState) {
        const QString song = DemoSongScores::ReadSong(file);
        QString text;
        {
            const TMeasuringFontScope font;
            text = DemoSongScores::Multiply(song, DemoSongScores::TileSongToPages(song, Pages / 10), 10).Text;
        }
        BM_ScoreWithUndoRing(AState, text);
    })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterScores();
    return RunBenchmarksWithGui(argc, argv);
}
