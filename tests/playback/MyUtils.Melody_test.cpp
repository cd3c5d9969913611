// The melody driver on the recording MIDI platform with a fake clock and
// metronome ticks by hand: what the builder calls put into the buffer, what
// a play sends and reports, the output that does not open, the hold of a
// preview note, and the metronome-voice test's worker.
#include "ManualMetronomeTicks.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "ScriptedDialogProvider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// One note-on of the buffer: time in quarters, channel, note, playing-note index.
struct TBufferNote {
    // Buffer units divided by 480, so 960 units are 2 quarters. The times used here are exact in a
    // float, which lets the rows be compared with ==.
    float At_4th;
    int32_t Channel;
    int32_t Note;
    // Taken from the event's Reserved field. Notes that an effect adds carry -2 in place of the
    // index given by the caller.
    int32_t Index;
    bool operator==(const TBufferNote&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages in place of
// raw bytes.
void PrintTo(const TBufferNote& N, std::ostream* AStream)
{
    *AStream << "{" << N.At_4th << " ch" << N.Channel << " " << N.Note << " #" << N.Index << "}";
}

// The result is ordered by channel first and by place in the channel's list second, so expected
// rows must name channel 0 before channel 10 even when both notes start together.
std::vector<TBufferNote> NoteOns(const TMidiBuffer& ABuffer)
{
    std::vector<TBufferNote> notes;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        for (const TMidiEventType& e : ABuffer.GetTrackEventList().ChannelEvent[ch])
            if (e.IsNoteOn())
                notes.push_back({e.Units / 480.0f, ch, e.Data[1], e.Reserved});
    return notes;
}

// The notifications posted to it, as (kind, lParam).
class TNotifyRecorder : public QObject {
public:
    std::vector<std::pair<intptr_t, intptr_t>> Received;

    bool event(QEvent* AEvent) override
    {
        // The type check has to come before the cast below; other events keep their normal
        // handling.
        if (AEvent->type() != TQkPostedMessageEvent::EventType())
            return QObject::event(AEvent);
        const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
        if (message->Msg == WM_MELODY_NOTIFY)
            Received.emplace_back(message->WParam, message->LParam);
        // Posted messages of another kind are also taken as handled, but not recorded.
        return true;
    }
    // What was posted so far.
    std::vector<std::pair<intptr_t, intptr_t>> Take()
    {
        // Posted events wait in the queue until they are delivered, so they are delivered here, to
        // this object only. The list is then handed over and left empty, and a second call returns
        // only what came in between.
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(Received, {});
    }
};

class MelodyTest : public ::testing::Test {
protected:
    TManualMetronomeScope Ticks;
    TRecordingMidiPlatform Device;
    TScriptedDialogProvider User;
    TNotifyRecorder Target;
    // Declared last and so destroyed first, while the target, the recording platform and the clock
    // it works with still exist.
    std::unique_ptr<TNvx4Melody> Melody;

    // A driver on the MIDI output; its preview timer ticks only by hand.
    void Create()
    {
        // On a repeated call the new driver is built before the old one is destroyed. Clearing the
        // log at the end therefore removes the messages of both.
        Melody = std::make_unique<TNvx4Melody>(false);
        Melody->GetPreviewTimer().stop();
        Melody->SetNotifyTarget(&Target);
        Device.Log.clear();
    }
    void SetUp() override { Create(); }
    // A buffer of 4/4 at 120 with every channel at program 0.
    void StartBuffer()
    {
        std::array<int32_t, MidiChannelCount> voices{};
        std::array<int32_t, MidiChannelCount> volumes;
        // Unlike voices, this array is declared without an initializer and holds no defined values
        // until it is filled.
        volumes.fill(100);
        // Starts the building anew, so a test can call this once per row and find only that row's
        // notes in the buffer.
        Melody->InitializeBeforeMakeBuffer();
        Melody->InitBuffer(0, TTact(), 120, voices, volumes);
    }
    // Plays the buffer to its end.
    void PlayToTheEnd()
    {
        // The order matters: the finished buffer is taken over first, then the play is prepared,
        // and only then switched on. The metronome ticks are given by hand until the driver itself
        // ends the play.
        Melody->UpdateBuffer();
        ASSERT_TRUE(Melody->ProcessBeforePlayOn());
        Melody->SetPlayOn(true);
        ASSERT_TRUE(Ticks.RunUntil([&] { return !Melody->GetPlayOn(); }));
    }
    std::vector<std::vector<uint8_t>> SentNoteOns() const
    {
        std::vector<std::vector<uint8_t>> ons;
        // The mask removes the channel, so note-ons of all 16 channels are kept.
        for (const auto& m : Device.ShortMessages())
            if ((m[0] & 0xF0) == 0x90)
                ons.push_back(m);
        return ons;
    }
};

TEST_F(MelodyTest, PartAddersPlayOnlyThePartsThatHaveAChannel)
{
    struct TRow {
        int32_t Part;
        std::vector<TBufferNote> Expected;
    };
    // Parts 0 to 7 have a channel of the same number. The rows try the last valid index and the
    // first one beyond each end: 8 and -1 add nothing and do not fail.
    const TRow rows[] = {
        {8, {}},
        {-1, {}},
        {7, {{0, 7, 60, 3}}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Part);
        StartBuffer();
        Melody->AddNote_PartIndex(row.Part, 60, 0, 1, 3);
        EXPECT_EQ(NoteOns(Melody->GetMidiBuffer()), row.Expected);
    }
    // The velocity: 100 until one is set.
    const auto velocity = [&] {
        const auto& events = Melody->GetMidiBuffer().GetTrackEventList().ChannelEvent[1];
        // Searches from the back for the latest note-on of channel 1. The result is used without a
        // check for the end, so a note must have been added to that channel before the call.
        return std::find_if(events.rbegin(), events.rend(), [](const auto& e) { return e.IsNoteOn(); })->Data[2];
    };
    StartBuffer();
    Melody->AddNote_PartIndex(1, 60, 0, 1, 3);
    EXPECT_EQ(velocity(), 100);
    // The new velocity applies to notes added from here on, which is why a second note is added
    // before reading it again.
    Melody->SetNoteVelocity(80);
    Melody->AddNote_PartIndex(1, 60, 1, 1, 3);
    EXPECT_EQ(velocity(), 80);
}

TEST_F(MelodyTest, NotesTakeTheirChannelsTranspositionAndTheMelodyEffects)
{
    struct TRow {
        const char* Name;
        std::vector<const char*> Codes;
        int32_t Note;
        int32_t Velocity;
        std::vector<TBufferNote> Expected;
    };
    // KD=2 with E=D adds a copy on channel 10 at 60 + 2 = 62. With K1=1 the original becomes 61,
    // yet the copy stays 62 and not 63, because it starts from the unshifted note. 120 + 12 = 132
    // is past 127 and gives note 0. A note of 1 with velocity 1 marks a rest and keeps its value
    // under K1=5.
    const TRow rows[] = {
        {"dual voice with channel 10 two up", {"KD=2", "E=D"}, 60, 100, {{0, 0, 60, 5}, {0, 10, 62, -2}}},
        {"a note shifted past 127", {"K1=12"}, 120, 100, {{0, 0, 0, 5}}},
        {"an octave up", {"E=OU"}, 60, 100, {{0, 0, 60, 5}, {0, 0, 72, -2}}},
        {"the dual voice leaves channel 0's shift alone", {"K1=1", "KD=2", "E=D"}, 60, 100,
         {{0, 0, 61, 5}, {0, 10, 62, -2}}},
        {"a rest marker is never shifted", {"K1=5"}, 1, 1, {{0, 0, 1, 5}}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        StartBuffer();
        for (const char* code : row.Codes) {
            // New objects for each code, so nothing parsed from an earlier code carries over.
            TrecNvx5ExtraTranspose transpose;
            TrecNvx5Effect effect;
            // A code is offered to the transposition parser first and to the effect parser second;
            // one that neither accepts ends the test with its text.
            if (transpose.FromABCText_SingleItem(QString::fromUtf8(code)))
                Melody->AddExtraTranspose(0, transpose);
            else if (effect.FromABCText_SingleItem(QString::fromUtf8(code)))
                Melody->AddEffect(0, effect);
            else
                FAIL() << code;
        }
        Melody->AddNote(0, 1, 0, row.Note, row.Velocity, 5);
        EXPECT_EQ(NoteOns(Melody->GetMidiBuffer()), row.Expected);
    }
}

TEST_F(MelodyTest, ACrescendoRampsEveryChannelAndAMuteOnlyTheMelody)
{
    // Expression (controller 11) events by channel: (quarters, value).
    const auto expressions = [&](int32_t ch) {
        std::vector<std::pair<float, int32_t>> ramp;
        // Events at time 0 are left out, so only what was added later in the buffer is compared.
        for (const TMidiEventType& e : Melody->GetMidiBuffer().GetTrackEventList().ChannelEvent[ch])
            if ((e.Data[0] & 0xF0) == 0xB0 && e.Data[1] == 11 && e.Units > 0)
                ramp.emplace_back(e.Units / 480.0f, e.Data[2]);
        return ramp;
    };
    StartBuffer();
    TrecNvx5Effect crescendo;
    ASSERT_TRUE(crescendo.FromABCText_SingleItem(QStringLiteral("E=J40/120/1")));
    Melody->AddEffect(2, crescendo);
    // J40/120/1 added at quarter 2 goes from 40 to 120 within one quarter. That is four steps of
    // 0.25 quarters and 20 each: 40, 60, 80, 100 and 120 at quarter 3.
    const std::vector<std::pair<float, int32_t>> steps{{2, 40}, {2.25f, 60}, {2.5f, 80}, {2.75f, 100}, {3, 120}};
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        EXPECT_EQ(expressions(ch), steps) << "channel " << ch;
    // The value is used up once the ramp is in the buffer; left valid, it could be written again.
    EXPECT_FALSE(Melody->GetRealTimeParamWhenMakeBuffer().Effect.Value_JianQiangRuo.IsValid())
        << "a ramp is written once";

    StartBuffer();
    TrecNvx5Effect mute;
    ASSERT_TRUE(mute.FromABCText_SingleItem(QStringLiteral("E=M1")));
    Melody->AddEffect(1, mute);
    // The melody uses channel 0 and, for the dual voice, channel 10. Those two get two expression
    // events each and the other channels get none.
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        EXPECT_EQ(expressions(ch).size(), ch == 0 || ch == 10 ? 2u : 0u) << "channel " << ch;
}

TEST_F(MelodyTest, ARestIsReportedWithItsIndexButNeverSounds)
{
    StartBuffer();
    Melody->AddRest_PartIndex(0, 0, 1, 7);
    Melody->AddNote_PartIndex(0, 62, 1, 1, 8);
    // Empties the recorder, so that only notifications of the play itself are compared.
    Target.Take();
    PlayToTheEnd();
    const auto reported = Target.Take();
    EXPECT_EQ(SentNoteOns(), (std::vector<std::vector<uint8_t>>{{0x90, 62, 100}}));
    const std::vector<std::pair<intptr_t, intptr_t>> notes{{mnkPlayingNote, 7}, {mnkPlayingNote, 8}};
    std::vector<std::pair<intptr_t, intptr_t>> shown;
    // The tempo and end notifications arrive in the same list, so the playing-note ones are picked
    // out before their order is compared.
    for (const auto& r : reported)
        if (r.first == mnkPlayingNote)
            shown.push_back(r);
    EXPECT_EQ(shown, notes);
    // back() needs at least one entry, so an empty list ends the test here.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), (std::pair<intptr_t, intptr_t>{mnkEndPlay, 0}));
    // The tempo does not change during this buffer, so it is expected exactly once.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), std::pair<intptr_t, intptr_t>{mnkTempo, 120}), 1);
}

TEST_F(MelodyTest, NothingIsPostedWithoutATarget)
{
    StartBuffer();
    Melody->AddNote_PartIndex(0, 62, 0, 1, 8);
    Melody->SetNotifyTarget(nullptr);
    PlayToTheEnd();
    // The sending of notes does not depend on the target: nothing is reported, but the note is
    // still sent.
    EXPECT_TRUE(Target.Take().empty());
    EXPECT_EQ(SentNoteOns().size(), 1u);
}

TEST_F(MelodyTest, AnOutputThatDoesNotOpenIsToldOnceAndPlaysSilently)
{
    // The driver from SetUp goes first. Create alone would build the new one while the old one
    // still existed.
    Melody.reset();
    Device.OpenResult = MMSYSERR_ALLOCATED;
    // Cleared before Create, because the message is shown while the driver is being created.
    User.Calls.clear();
    Create();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: MIDI设备被占用.\r\n") +
                                      QString::fromUtf16(MelodyOpenFailedLines)});
    EXPECT_EQ(Melody->GetMidiOut(), nullptr);
    // A second attempt fails as well, but adds no message, so the count stays at 1.
    EXPECT_FALSE(Melody->OpenMidiDevice());
    EXPECT_EQ(User.Calls.size(), 1) << "told once";

    StartBuffer();
    Melody->AddNote_PartIndex(0, 62, 0, 1, 8);
    // Direct notes and preview notes are accepted without an output; the preview call even reports
    // success.
    Melody->NoteOn(0, 60, 100);
    EXPECT_TRUE(Melody->tmpMidiNoteOn(60, 0, 19, 100, 0));
    PlayToTheEnd();
    EXPECT_TRUE(Device.Log.empty());
    const auto reported = Target.Take();
    // The play still runs through the buffer, so note 8 and the end are reported although nothing
    // is sent.
    EXPECT_NE(std::find(reported.begin(), reported.end(), std::pair<intptr_t, intptr_t>{mnkPlayingNote, 8}),
              reported.end());
    EXPECT_EQ(reported.back(), (std::pair<intptr_t, intptr_t>{mnkEndPlay, 0}));
}

TEST_F(MelodyTest, APreviewNoteSoundsItsHoldHoweverSoonItsKeyIsReleased)
{
    struct TRow {
        const char* Name;
        int32_t TicksHeld; // preview ticks between the press and the release
        bool bEnsureDuration;
        int32_t OffAtTick; // the tick after the press that silences it; 0 at the release
    };
    // With start as 0, the press is at 10 and the ticks are at 50, 100 and 150. The note must last
    // 100 ms, to 110, so the first tick that can end it is the third, 140 ms after the press. In
    // the third row the release comes at 160, when the hold is over, and silences the note at
    // once. Escape does not ask for the hold and silences it at 20.
    const TRow rows[] = {
        {"released within 20 ms", 0, true, 3},
        {"released after one tick", 1, true, 3},
        {"released after the hold", 3, true, 0},
        {"escape", 0, false, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Create();
        // Ticks every 50 ms from Start; the press comes 10 ms after one.
        const int64_t start = Ticks.Clock().NowMs();
        Ticks.Clock().Advance(10);
        const int64_t press = Ticks.Clock().NowMs();
        ASSERT_TRUE(Melody->tmpMidiNoteOn(60, 0, 19, 100, 0));
        int32_t tick = 0;
        const auto nextTick = [&] {
            ++tick;
            // The target is counted from start and not from the last event, so the 10 ms steps
            // around press and release do not shift the ticks: the first advance after the press
            // is 40 ms.
            Ticks.Clock().Advance(start + 50 * tick - Ticks.Clock().NowMs());
            Melody->PreviewTimerTick();
        };
        while (tick < row.TicksHeld)
            nextTick();
        Ticks.Clock().Advance(10);
        const int64_t release = Ticks.Clock().NowMs();
        Melody->tmpMidiAllNotesOff(row.bEnsureDuration);
        // Runs on to the fifth tick, 250 ms after start, which leaves room for the delayed
        // note-off to appear.
        while (tick < 5)
            nextTick();
        int64_t offAt = -1;
        // The last match wins, so a repeated note-off at a later tick would show up as a wrong
        // time.
        for (const TRecordedMidiMessage& m : Device.Log)
            if (m.Bytes == std::vector<uint8_t>{0x80, 60, 64})
                offAt = m.AtMs;
        ASSERT_GE(offAt, 0);
        if (row.OffAtTick == 0) {
            EXPECT_EQ(offAt, release);
        } else {
            EXPECT_EQ(offAt, start + 50 * row.OffAtTick);
            // These limits follow from the hold of 100 ms and ticks 50 ms apart: the off waits at
            // most one more tick.
            EXPECT_GE(offAt - press, 100);
            EXPECT_LE(offAt - press, 150);
        }
    }
}

TEST(MelodyTestMetronome, StepsAreAnEighthApartOnTheKitsBeats)
{
    TrecNvx5MakeBufferOptions_MetronomeData simple;
    TrecNvx5MakeBufferOptions_MetronomeData jazz;
    jazz.bUseJazzForMetronome = true;
    // Sounds fall on even steps only, as a step is half a beat. Step 8 gives 77 again, which shows
    // the pattern starting over after 8 eighths, one bar of 4/4.
    const std::vector<std::vector<uint8_t>> simpleSteps{{77}, {}, {76}, {}, {76}, {}, {76}, {}, {77}};
    // 42 is on all eight steps; 35 joins it on steps 0 and 4, and 38 on steps 2 and 6.
    const std::vector<std::vector<uint8_t>> jazzSteps{{35, 42}, {42}, {38, 42}, {42}, {35, 42}, {42}, {38, 42}, {42}};
    for (int32_t step = 0; step < static_cast<int32_t>(simpleSteps.size()); ++step)
        EXPECT_EQ(TNvx4Melody::TestMetronome_GetNotesOfStep(simple, step), simpleSteps[step]) << "simple " << step;
    for (int32_t step = 0; step < static_cast<int32_t>(jazzSteps.size()); ++step)
        EXPECT_EQ(TNvx4Melody::TestMetronome_GetNotesOfStep(jazz, step), jazzSteps[step]) << "jazz " << step;
}

TEST_F(MelodyTest, TheMetronomeVoiceTestStopsWithinOneSleepAndSoundsOnTheGuiThread)
{
    std::vector<uint8_t> sounded;
    bool bAllOnGuiThread = true;
    Melody->GetMidiOut()->SetBeforePutShortMsg([&](uint8_t& Status, uint8_t& Data1, uint8_t&, bool&,
                                                   TSenderTypeOfPutShortMsg) {
        // Once false, the flag stays false, so a single message from another thread is enough to
        // fail the test.
        bAllOnGuiThread = bAllOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        // 0x99 is a note-on on channel index 9, so program changes and note-offs are not
        // collected.
        if (Status == 0x99)
            sounded.push_back(Data1);
    });
    // The stop flag is set during the 12th sleep: the second sleep of step 2.
    constexpr int32_t StopDuringSleep = 12;
    // Atomic because the sleep function counts on the worker while this thread reads the count in
    // the loop below.
    std::atomic<int32_t> sleeps{0};
    Melody->TestMetronome_SetSleep([&](int32_t AMs) {
        EXPECT_EQ(AMs, 50);
        // The increment gives the new count and is compared for equality, so the stop is requested
        // just once, from inside the sleep.
        if (++sleeps == StopDuringSleep)
            Melody->TestMetronome_RequestStop();
    });
    Melody->TestMetronome_Start(TrecNvx5MakeBufferOptions_MetronomeData());
    // Real time, not the fake clock: if the worker never gets to the 12th sleep, the wait ends
    // after 10 seconds and the count check fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sleeps < StopDuringSleep && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    Melody->TestMetronome_Stop();
    // Read after the stop, so a 13th sleep would be seen here.
    EXPECT_EQ(sleeps, StopDuringSleep) << "no sleep after the stop flag";
    EXPECT_TRUE(sounded.empty()) << "nothing sounds on the worker";
    // The sounds wait as posted events for this thread and are played only now, which is why the
    // list was still empty one line earlier.
    QCoreApplication::sendPostedEvents();
    // Step 0 gives 77, step 1 has no note and step 2 gives 76. The flag was set within step 2, so
    // step 4 is never reached.
    EXPECT_EQ(sounded, (std::vector<uint8_t>{77, 76})) << "steps 0 to 2, none after the flag";
    EXPECT_TRUE(bAllOnGuiThread);
}

TEST(MelodyDeviceListTest, OnePortALineAndATextWithoutPorts)
{
    TRecordingMidiPlatform device;
    // Without ports the list is not empty but holds one line of text.
    EXPECT_EQ(TNvx4Melody::GetAllMidioutDeviceList(), QStringList{QString::fromUtf16(MelodyNoMidiOutDevice)});
    device.Ports = {QStringLiteral("A very long synthesizer port name:Port 1 128:0")};
    // The name is cut to its first 32 characters, which drops the final e of "name" and everything
    // after it; the result text follows in brackets.
    EXPECT_EQ(TNvx4Melody::GetAllMidioutDeviceList(),
              QStringList{QStringLiteral("A very long synthesizer port nam (MMSYSERR_NOERROR)")});
    EXPECT_EQ(MidiOut_GetResultText(4), QStringLiteral("MMSYSERR_ALLOCATED: device already allocated"));
    // A code without a text gives an empty string.
    EXPECT_EQ(MidiOut_GetResultText(11), QString());
}

} // namespace
