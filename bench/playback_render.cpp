// area: playback
// The software synthesizer rendering offline, as a MIDI export or a test
// does: sixteen channels busy at once, ten seconds of audio in 512-frame
// blocks. Each channel's notes (the argument: 1, or 4 for chords) are struck
// again every half second, so release tails overlap; channel 9 plays drums.
// Reports how many times faster than real time it renders (goal: at least
// 20). Four-note chords on every channel fill the synthesizer's 256 voices.
#include "BenchMain.h"
#include "MyUtils.SoftSynth.h"

#include <QElapsedTimer>

#include <vector>

namespace {

constexpr int AudioSeconds = 10;
constexpr int BlockFrames = 512;
constexpr int RestrikeMs = 500;

void StrikeAll(TSoftSynth& ASynth, int ANotesPerChannel, bool bOn)
{
    constexpr uint8_t Drums[] = {35, 38, 42, 49};
    constexpr uint8_t ChordSteps[] = {0, 4, 7, 12};
    for (uint8_t ch = 0; ch < 16; ++ch)
        for (int i = 0; i < ANotesPerChannel; ++i) {
            const auto note = static_cast<uint8_t>(ch == 9 ? Drums[i] : 48 + ch + ChordSteps[i]);
            ASynth.ShortMsg(0x90 + ch, note, bOn ? 90 : 0);
        }
}

void BM_RenderSixteenChannels(benchmark::State& state)
{
    const auto notesPerChannel = static_cast<int>(state.range(0));
    TSoftSynthSetup setup;
    setup.AudioDrivers.clear();
    TSoftSynth synth(setup);
    if (!synth.LoadSoundFont(QString())) {
        state.SkipWithError("no General MIDI soundfont");
        return;
    }
    for (uint8_t ch = 0; ch < 16; ++ch)
        synth.ShortMsg(0xC0 + ch, static_cast<uint8_t>(ch * 8), 0);
    std::vector<float> block(2 * BlockFrames);
    const int totalFrames = AudioSeconds * TSoftSynth::SampleRate;
    const int restrikeFrames = TSoftSynth::SampleRate * RestrikeMs / 1000;
    double renderedSeconds = 0;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        int nextStrike = 0;
        for (int frame = 0; frame < totalFrames; frame += BlockFrames) {
            if (frame >= nextStrike) {
                StrikeAll(synth, notesPerChannel, false);
                StrikeAll(synth, notesPerChannel, true);
                nextStrike += restrikeFrames;
            }
            synth.Render(block);
            benchmark::DoNotOptimize(block.data());
        }
        renderedSeconds += AudioSeconds;
    }
    state.counters["x_realtime"] = renderedSeconds / (wall.nsecsElapsed() / 1e9);
}
BENCHMARK(BM_RenderSixteenChannels)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
