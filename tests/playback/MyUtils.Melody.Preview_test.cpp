// Note preview through the melody driver on the recording MIDI platform:
// which note sounds on which channel in which voice, what a rest and the
// option do, and a typed 5 rendered offline through the synthesizer.
#include "BracedScoreSupport.h"
#include "FakeClock.h"
#include "ModelTestSupport.h"
#include "MyUtils.Melody.Preview.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "ScriptedDialogProvider.h"
#include "SoftSynthSetupScope.h"
#include "SynthAudioSupport.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// The global driver on the recording MIDI output, its preview timer ticking
// by hand, for the scope's life.
struct TPreviewScope {
    // The clock and the recording platform are members, so they exist before the constructor body
    // creates the driver and outlive the destructor body that removes it.
    TFakeClockScope FakeClock;
    TRecordingMidiPlatform Device;
    TScriptedDialogProvider User;

    TPreviewScope()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        // With the timer stopped, preview time moves only through explicit ticks, so a slow
        // machine cannot add one.
        GlobalMelody()->GetPreviewTimer().stop();
        // Drops whatever creating the driver sent, so a test sees only its own messages.
        Device.Log.clear();
    }
    ~TPreviewScope() { SetGlobalMelody(nullptr); }
    // One preview tick, 50 ms later.
    void Tick()
    {
        // The clock moves first, so the tick already sees the later time when it decides whether a
        // hold is over.
        FakeClock.Clock().Advance(TNvx4Melody::PreviewTimerIntervalMs);
        GlobalMelody()->PreviewTimerTick();
    }
};

void PutCaretAfter(TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    AModel.InternalStatus.Selection.InitializeToEmpty(ABasicIndex, true);
}

TEST(NotePreviewTest, ANoteSoundsOnItsPartsChannelInThatChannelsVoice)
{
    // The items count from 0 across both lines: 1, 2, the barline and $ are 0 to 3, and the 5 of
    // the second line is 4.
    TBracedScore score("1 2 |] $ 5 0 |] $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    ASSERT_EQ(compiled.Model.GetPartIndexFromBasicIndex(4), 1);
    TPreviewScope preview;
    TrecNvx5Voice& voices = GetApplicationOptions().MakeBufferOptions.InitVoice;
    voices.SetPartVoice(0, 19);
    voices.SetPartVoice(1, 40);
    struct TRow {
        const char* Name;
        int32_t CaretAfter;
        std::vector<TBytes> Sent;
    };
    // The low half of the status byte is the channel, here equal to the part index: part 1 sends
    // 0xC1 with its voice 40, then 0x91 with note 67. The program change comes before the note, so
    // the note sounds in that voice.
    const TRow rows[] = {
        {"part 0", 0, {{0xC0, 19, 0}, {0x90, 60, 100}}},
        {"part 1 in its own voice", 4, {{0xC1, 40, 0}, {0x90 + 1, 67, 100}}},
        {"a barline", 2, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        preview.Device.Log.clear();
        PutCaretAfter(compiled.Model, row.CaretAfter);
        NotePreview_PlayCaretNote(compiled.Model);
        EXPECT_EQ(preview.Device.ShortMessages(), row.Sent);
        // Ends this row's note before the next row; its note-off is dropped when the log is
        // cleared there.
        NotePreview_AllNotesOff(false);
    }
}

TEST(NotePreviewTest, ARestSilencesThePreviewAndTheOptionSilencesEverything)
{
    TCompiledScore compiled(VoiceDoc("1 0"));
    TPreviewScope preview;
    PutCaretAfter(compiled.Model, 0);
    NotePreview_PlayCaretNote(compiled.Model);
    PutCaretAfter(compiled.Model, 1);
    // Cleared after the first note has started, so its program change and note-on are not counted
    // against the rest.
    preview.Device.Log.clear();
    NotePreview_PlayCaretNote(compiled.Model);
    // Three ticks advance the clock by 150 ms, enough for the held note's off to be sent.
    for (int i = 0; i < 3; ++i)
        preview.Tick();
    EXPECT_EQ(preview.Device.ShortMessages(), (std::vector<TBytes>{{0x80, 60, 64}}))
        << "the held note goes off after its hold; the rest sounds nothing";

    // With the option off, the whole log has to stay empty, including for the note-off request
    // that follows.
    GetApplicationOptions().Play.bSoundAfterInsertSingleNote = false;
    preview.Device.Log.clear();
    PutCaretAfter(compiled.Model, 0);
    NotePreview_PlayCaretNote(compiled.Model);
    NotePreview_AllNotesOff(false);
    EXPECT_TRUE(preview.Device.Log.empty());
}

TEST(NotePreviewTest, ATypedFiveRenderedOfflineSoundsFromItsKeyToItsHoldAndThenStops)
{
    using namespace SynthAudio;
    TCompiledScore compiled(VoiceDoc("5"));
    TPreviewScope preview;
    GetApplicationOptions().MakeBufferOptions.InitVoice.SetPartVoice(0, 19); // organ: holds its level
    TFakeClock& clock = preview.FakeClock.Clock();
    const int64_t press = clock.NowMs();
    PutCaretAfter(compiled.Model, 0);
    NotePreview_PlayCaretNote(compiled.Model);
    clock.Advance(20);
    NotePreview_AllNotesOff(true); // the key released at once
    // The preview ticks every 50 ms from 10 ms before the press.
    for (int64_t at = 40; at < 1000; at += TNvx4Melody::PreviewTimerIntervalMs) {
        // Advance takes a difference, so the target time is turned into the distance from now: 20
        // ms for the first tick, 50 ms after that.
        clock.Advance(press + at - clock.NowMs());
        GlobalMelody()->PreviewTimerTick();
    }

    // -1 stands for a message that never came, so the two asserts below fail in that case.
    int64_t onMs = -1;
    int64_t offMs = -1;
    for (const TRecordedMidiMessage& m : preview.Device.Log) {
        if (m.Bytes == TBytes{0x90, 67, 100})
            onMs = m.AtMs - press;
        if (m.Bytes == TBytes{0x80, 67, 64})
            offMs = m.AtMs - press;
    }
    ASSERT_EQ(onMs, 0);
    ASSERT_EQ(offMs, 140) << "off at the third preview tick, not at the release";

    TSoftSynthSetupScope setup;
    TSoftSynth synth(SoftSynthSetup());
    ASSERT_TRUE(synth.LoadSoundFont(QString()));
    size_t next = 0;
    const auto& log = preview.Device.Log;
    // The recorded log is played again into a separate synthesizer. Before a window is rendered it
    // gets the messages timed before that window's end, and next keeps its value between calls so
    // that none is sent twice. The organ voice arrives this way too, from the logged program
    // change.
    const std::vector<double> windows = RenderWindows(synth, static_cast<int32_t>(offMs) + 900, [&](int32_t at) {
        for (; next < log.size() && log[next].AtMs - press < at + WindowMs; ++next)
            synth.ShortMsg(log[next].Bytes[0], log[next].Bytes[1], log[next].Bytes[2]);
    });
    constexpr double Floor = 1e-3;
    // The first 30 ms are skipped to let the note build up.
    for (int32_t at = static_cast<int32_t>(onMs) + 30; at < offMs; at += WindowMs)
        EXPECT_GT(windows[at / WindowMs], Floor) << "sounding at " << at << " ms";
    // The fade after the note-off gets 600 ms; with the off at 140 ms the silence is checked from
    // 740 to 1040 ms.
    for (int32_t at = static_cast<int32_t>(offMs) + 600; at < offMs + 900; at += WindowMs)
        EXPECT_LT(windows[at / WindowMs], Floor) << "silent at " << at << " ms";
}

} // namespace
