// A song heard offline, end to end: its play buffer made from the score,
// played on the fake clock in 5 ms ticks into the recording MIDI platform,
// and the recorded messages rendered through the software synthesizer at
// their times. The loudness of 10 ms windows shows when notes begin, that a
// rest measure is silent, and how long the song lasts.

#include "ManualMetronomeTicks.h"
#include "ModelTestSupport.h"
#include "MyUtils.Melody.h"
#include "MyUtils.SoftSynth.h"
#include "RecordingMidiOut.h"
#include "ScriptedDialogProvider.h"
#include "SynthAudioSupport.h"

#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cmath>

namespace {

using namespace SynthAudio;

constexpr uint8_t Organ = 19;
constexpr double SilenceFloor = 1e-3;
constexpr int32_t OnsetToleranceMs = 15;
constexpr int32_t MeasureMs = 2000; // 4/4 at 120

class SongAudioTest : public ::testing::Test {
protected:
    TManualMetronomeScope Ticks;
    TRecordingMidiPlatform Device;
    TScriptedDialogProvider User;
    TrecNvx5MakeBufferOptions Options;

    SongAudioTest()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        GlobalMelody()->GetPreviewTimer().stop();
        Options.InitVoice.SetPartVoice(0, Organ);
        Options.Metronome.bEnable = false;
        Options.Metronome.bWithPrepareBeat = false;
    }
    ~SongAudioTest() override { SetGlobalMelody(nullptr); }

    // Plays the score's song to its end; the windows of its sound from the
    // start of the play on, ATailMs longer than the last message.
    std::vector<double> PlayAndRender(const QString& ADoc, int32_t ATailMs = 1000)
    {
        TCompiledScore score(ADoc);
        Device.Log.clear();
        const int64_t start = Ticks.Clock().NowMs();
        EXPECT_TRUE(score.Model.MakeBufferAndPlay(Options, true, 1.0f, true));
        EXPECT_TRUE(Ticks.RunUntil([] { return !GlobalMelody()->GetPlayOn(); }));
        TSoftSynthSetup setup;
        setup.AudioDrivers.clear();
        TSoftSynth synth(setup);
        EXPECT_TRUE(synth.LoadSoundFont(QString()));
        synth.SetReverb(false, 0, 0);
        const int64_t lastMs = Device.Log.empty() ? 0 : Device.Log.back().AtMs - start;
        size_t next = 0;
        return RenderWindows(synth, static_cast<int32_t>(lastMs) + ATailMs, [&](int32_t AAtMs) {
            for (; next < Device.Log.size() && Device.Log[next].AtMs - start < AAtMs + WindowMs; ++next)
                if (Device.Log[next].Bytes.size() == 3)
                    synth.ShortMsg(Device.Log[next].Bytes[0], Device.Log[next].Bytes[1], Device.Log[next].Bytes[2]);
        });
    }
};

// Where notes begin: the sound comes out of silence, or rises again out of
// the dip a shortened note leaves before the next one.
std::vector<int32_t> Onsets(const std::vector<double>& AWindows)
{
    std::vector<int32_t> onsets;
    const size_t n = AWindows.size();
    for (size_t i = 0; i + 3 < n; ++i) {
        const double w = AWindows[i];
        const bool bFromSilence = w > SilenceFloor && (i == 0 || AWindows[i - 1] <= SilenceFloor);
        const bool bFromDip = i > 0 && w > SilenceFloor && w < AWindows[i - 1] && w <= AWindows[i + 1] &&
                              AWindows[i + 3] > 1.4 * w;
        const int32_t at = static_cast<int32_t>(i) * WindowMs;
        if ((bFromSilence || bFromDip) && (onsets.empty() || at - onsets.back() > 100))
            onsets.push_back(at);
    }
    return onsets;
}

TEST_F(SongAudioTest, AVoltaSongSoundsOnEveryBeatOfItsOrderAndItsRestMeasureIsSilent)
{
    // A | first ending | A again | second ending, a whole rest | a last note.
    const QString doc = VoiceDoc("|: 1 2 3 4 |[1. 5 6 5 6 :|[2. 0 0 0 0 | 1 1 1 1 |]");
    const std::vector<double> windows = PlayAndRender(doc);
    // Measures in play: A, V1, A, V2 (rest), last: 5 of 2 s each.
    const int32_t played = 5 * MeasureMs;
    const int32_t length = static_cast<int32_t>(windows.size()) * WindowMs;
    EXPECT_GE(length, played);
    EXPECT_LE(length, played + 2000);

    std::vector<int32_t> expected;
    for (int32_t measure : {0, 1, 2, 4})
        for (int32_t beat = 0; beat < 4; ++beat)
            expected.push_back(measure * MeasureMs + beat * 500);
    const std::vector<int32_t> onsets = Onsets(windows);
    ASSERT_EQ(onsets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(onsets[i], expected[i], OnsetToleranceMs) << "note " << i;
    // The organ stops at once: the rest measure (after a short release) is silent.
    EXPECT_LT(RmsBetween(windows, 3 * MeasureMs + 300, 4 * MeasureMs), SilenceFloor);
}

TEST_F(SongAudioTest, TheMetronomeClicksOnEveryBeat)
{
    Options.Metronome.bEnable = true;
    Options.InitVoice.SetPartVoice(0, Organ);
    // Rests only: what sounds is the metronome.
    const std::vector<double> windows = PlayAndRender(VoiceDoc("0 0 0 0 | 0 0 0 0 |]"), 500);
    const std::vector<int32_t> onsets = Onsets(windows);
    ASSERT_GE(onsets.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(onsets[i], static_cast<int32_t>(i) * 500, OnsetToleranceMs) << "click " << i;
}

} // namespace
