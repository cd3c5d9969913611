// area: playback
// Making the play buffer of a long song, as every play does: the play order
// solved, every note rendered through the melody driver into its MIDI event
// buffer, and the buffer tidied. The score is the layout benchmark's (about
// 400 notes a page, one verse of lyrics, voltas); the driver is the real one
// on a recording MIDI platform, so nothing sounds. The model is built once
// per size; the timed part is the making alone. Two sizes a factor two
// apart show whether it stays linear.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "MyUtils.Melody.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "RecordingMidiOut.h"

#include <QTimer>

#include <memory>

namespace {

void BM_MakeBuffer(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const TMeasuringFontScope font;
    TRecordingMidiPlatform device;
    SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
    GlobalMelody()->GetPreviewTimer().stop();
    int notes = 0;
    const QString text = LayoutScore::GenerateScore(pages * LayoutScore::NotesPerPage, notes);
    TNvx4ABCBuffer buffer(text);
    TNvx4SimpleBuffer model(buffer);
    TrecNvx5MakeBufferOptions options;
    for (auto _ : state) {
        const bool bMade = model.Melody_MakeBuffer_ForAnySong(0, options);
        model.Melody_UpdateBuffer();
        benchmark::DoNotOptimize(bMade);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["pages"] = model.GetPagesCount();
    state.counters["notes"] = notes;
    SetGlobalMelody(nullptr);
}

} // namespace

// items_per_second is notes made per second.
BENCHMARK(BM_MakeBuffer)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
