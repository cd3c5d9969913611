// The software synthesizer rendered offline with the system's General MIDI
// soundfont: notes sound when they should and stop when they should, and
// the master volume scales the output.
#include "MyUtils.SoftSynth.h"
#include "SynthAudioSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace SynthAudio;

constexpr uint8_t Organ = 19; // Church Organ: holds its level while the key is down

// With the driver list emptied the synthesizer opens no sound output, so these tests get their
// sound by pulling it through RenderWindows. StartAudio still reports success with this setup.
TSoftSynthSetup RenderOnlySetup()
{
    TSoftSynthSetup setup;
    setup.AudioDrivers.clear();
    return setup;
}

TEST(SoftSynthTest, SystemSoundFontIsFound)
{
    TSoftSynth synth(RenderOnlySetup());
    // An empty file name stands for the default soundfont, which the next check compares with the
    // system's own file.
    ASSERT_TRUE(synth.LoadSoundFont(QString())) << qPrintable(synth.GetDefaultSoundFontFile());
    EXPECT_EQ(synth.GetSoundFontFile(), SoftSynth_SystemSoundFontFile());
    EXPECT_FALSE(synth.GetPresets().empty());
    EXPECT_FALSE(synth.LoadSoundFont(QStringLiteral("/nonexistent/none.sf2")));
    EXPECT_EQ(synth.GetSoundFontFile(), SoftSynth_SystemSoundFontFile()) << "the old soundfont stays";
    EXPECT_TRUE(synth.StartAudio()) << "render only needs no audio output";
    EXPECT_TRUE(synth.GetAudioDriver().isEmpty());
}

TEST(SoftSynthTest, OrganNotesSoundWhileHeldAndStopAfterwards)
{
    TSoftSynth synth(RenderOnlySetup());
    ASSERT_TRUE(synth.LoadSoundFont(QString()));
    synth.ShortMsg(0xC0, Organ, 0);
    struct TNote {
        int32_t OnMs, OffMs;
    };
    const std::array<TNote, 2> notes{{{0, 500}, {1500, 2000}}};
    // The callback runs with the start time of each window and sends the messages due there. The
    // times are compared for equality, so every OnMs and OffMs has to be a multiple of WindowMs or
    // its message is never sent.
    const auto windows = RenderWindows(synth, 2700, [&](int32_t at) {
        for (const TNote& n : notes) {
            if (at == n.OnMs)
                synth.ShortMsg(0x90, 60, 100);
            if (at == n.OffMs)
                synth.ShortMsg(0x90, 60, 0); // velocity 0 is a note-off
        }
    });

    constexpr double Floor = 1e-3;
    // The first 30 ms of each note are left out to give the attack time to rise above the floor.
    for (const TNote& n : notes)
        for (int32_t at = n.OnMs + 30; at < n.OffMs; at += WindowMs)
            EXPECT_GT(windows[at / WindowMs], Floor) << "sounding at " << at << " ms";
    // Each release gets 600 ms to fade, so the first gap is checked from 1100 ms up to the second
    // note at 1500 ms.
    for (int32_t at = 500 + 600; at < 1500; at += WindowMs)
        EXPECT_LT(windows[at / WindowMs], Floor) << "silent at " << at << " ms";
    for (int32_t at = 2000 + 600; at < 2700; at += WindowMs)
        EXPECT_LT(windows[at / WindowMs], Floor) << "silent at " << at << " ms";
}

// The RMS of one held organ note after ASetUp.
double HeldNoteRms(const std::function<void(TSoftSynth&)>& ASetUp)
{
    TSoftSynth synth(RenderOnlySetup());
    // A fatal ASSERT needs a function returning void, so this helper that returns a value uses
    // EXPECT.
    EXPECT_TRUE(synth.LoadSoundFont(QString()));
    // Without reverb the measured level follows the gain alone, which keeps the ratios between two
    // runs exact.
    synth.SetReverb(false, 0, 0);
    ASetUp(synth);
    synth.ShortMsg(0xC0, Organ, 0);
    synth.ShortMsg(0x90, 60, 100);
    // The note was sent before rendering and is never released, so no callback is needed. The
    // first 100 ms hold the attack and are kept out of the average.
    return RmsBetween(RenderWindows(synth, 400, nullptr), 100, 400);
}

TEST(SoftSynthTest, MasterVolumeScalesTheGain)
{
    const double full = HeldNoteRms([](TSoftSynth&) {});
    ASSERT_GT(full, 1e-3);
    // This is the universal MIDI master volume message. The volume has a low byte of 0 and a high
    // byte of 64, so about 64/127 = 0.504 of the full level is expected, within 5 percent.
    const std::array<uint8_t, 8> halfVolume{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 64, 0xF7};
    const double half = HeldNoteRms([&](TSoftSynth& s) { s.SysEx(halfVolume); });
    EXPECT_NEAR(half / full, 64.0 / 127.0, 0.05 * 64.0 / 127.0);
    const double muted = HeldNoteRms([](TSoftSynth& s) { s.SetMasterVolume(0); });
    EXPECT_LT(muted, 1e-6);
}

TEST(SoftSynthTest, AllNotesOffSilencesEvenSustainedNotes)
{
    TSoftSynth synth(RenderOnlySetup());
    ASSERT_TRUE(synth.LoadSoundFont(QString()));
    synth.ShortMsg(0xC0, Organ, 0);
    synth.ShortMsg(0xB0, 64, 127); // sustain pedal down
    synth.ShortMsg(0x90, 60, 100);
    // The pedal is never lifted, so an ordinary note-off would leave the note ringing. The window
    // at 200 ms lies before the call at 300 ms, and the one at 1100 ms leaves 800 ms for the
    // release.
    const auto windows = RenderWindows(synth, 1200, [&](int32_t at) {
        if (at == 300)
            synth.AllNotesOff();
    });
    EXPECT_GT(windows[200 / WindowMs], 1e-3);
    EXPECT_LT(windows[1100 / WindowMs], 1e-3);
}

} // namespace

TEST(SoftSynthTest, FolkVoicesSoundAsTheNearestGeneralMidiInstruments)
{
    struct TRow {
        int32_t Channel, Written, Sounding;
    };
    // Programs count from 0. Channel 9 is the drum channel, so its 124 is kept while the same
    // number on channel 0 becomes 110.
    const TRow rows[] = {
        {0, 124, 110}, // 二胡: fiddle
        {3, 125, 73},  // 笛子: flute
        {10, 126, 107}, // 古筝: koto
        {0, 127, 71},  // 葫芦丝: clarinet
        {0, 123, 123}, // another sound effect stays
        {9, 124, 124}, // a drum kit stays
        {0, 19, 19},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(SoftSynth_GetSoundingProgram(row.Channel, row.Written), row.Sounding)
            << "channel " << row.Channel << ", program " << row.Written;
}
