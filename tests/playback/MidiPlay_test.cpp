// The event player on the global metronome, with a fake clock and ticks
// every 5 ms: the order of what one tick hands over, the thinning of the
// shown indexes, the end, a jump, starting and stopping from the owner, and
// a whole play through the MIDI output on the recording backend.
#include "ManualMetronomeTicks.h"
#include "MidiFile.h"
#include "RecordingMidiOut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One hand-over, as text: "<what> @<event time> t<clock time>".
std::string Describe(TEventTypeForPlay AType, uint8_t D1, uint8_t D2, uint8_t D3, int32_t AReserved, float ATime)
{
    const auto n = [](auto v) { return std::to_string(static_cast<int>(v)); };
    std::string what;
    switch (AType) {
    case etpMidiMsg:
        // The index after "#" is written for note-ons alone, so 0x90, 62 with index 8 reads "ch0
        // on 62 #8". Other statuses, such as controllers, read "msg".
        what = "ch" + n(D1 & 0x0F) + (D1 >= 0x90 && D1 < 0xA0 ? " on " : (D1 & 0xF0) == 0x80 ? " off " : " msg ") +
               n(D2) + (D1 >= 0x90 && D1 < 0xA0 ? " #" + std::to_string(AReserved) : "");
        break;
    case etpTranspose: what = "transpose " + n(static_cast<int8_t>(D1)); break;
    case etpTempo: what = "tempo " + n(std::lround(GetTempoFromTempoData(D1, D2, D3))); break;
    case etpTact: what = "tact " + n(D1) + "/" + n(D2); break;
    case etpEndPlay: what = "end"; break;
    case etpMuteForForward: what = "mute"; break;
    case etpSetUsefulChannelStatusForForward: what = "channels"; break;
    case etpSetTempoAndTactAndKeyForForward: what = "tempo, tact, key"; break;
    default: what = "other " + n(AType); break;
    }
    return what + " @" + n(std::lround(ATime));
}

// The player's callbacks turn each hand-over into a line of Played, so a test compares order,
// event time and clock time as text. Notes go into Buffer, Buffer.Update() follows, and PlayTo
// then drives the ticks by hand; nothing waits for real time.
class MidiPlayTest : public ::testing::Test {
protected:
    MidiPlayTest()
    {
        Metronome = &Ticks.InstallGlobalMetronome();
        Player->MidiBuffer = &Buffer;
        Player->SetOnEventForPlay([this](TMidiPlay*, TEventTypeForPlay AType, uint8_t D1, uint8_t D2, uint8_t D3,
                                         int32_t AReserved, float ATime, const TForwardStateForPlay& AForward) {
            const float now = GlobalMetronome() ? GlobalMetronome()->GetTimeEscaped() : -1;
            Played.push_back(Describe(AType, D1, D2, D3, AReserved, ATime) + " t" + std::to_string(std::lround(now)));
            // Copied, so that a test can read the state after the callback has returned. The
            // pointer is null for events that carry no such state.
            if (AForward.ChannelStatus)
                Channels = *AForward.ChannelStatus;
            if (AForward.TempoAndTactAndKey)
                TempoTactKey = *AForward.TempoAndTactAndKey;
            if (AType == etpMuteForForward)
                TimerRanDuringJump = Ticks.EnabledSourceCount() > 0;
            // Called last, because a test's handler may stop or even free the player here; by then
            // the event is already in Played.
            if (OnEvent)
                OnEvent(AType);
        });
        Player->SetOnLongMsgForPlay([this](TMidiPlay*, std::span<const uint8_t> AMessage) {
            Played.push_back("sysex " + std::to_string(AMessage.size()) + " t" +
                             std::to_string(std::lround(GlobalMetronome()->GetTimeEscaped())));
        });
    }

    void NoteOn(int32_t ch, float AMs, int32_t ANote, int32_t AIndex, int32_t AVelocity = 100)
    {
        Buffer.AddMidiEvent_NoteOn(0, AMs, ch, ANote, AVelocity, AIndex);
    }
    void NoteOff(int32_t ch, float AMs, int32_t ANote) { Buffer.AddMidiEvent_NoteOff(0, AMs, ch, ANote); }
    void Note(int32_t ch, float AFrom, float ATo, int32_t ANote, int32_t AIndex, int32_t AVelocity = 100)
    {
        NoteOn(ch, AFrom, ANote, AIndex, AVelocity);
        NoteOff(ch, ATo, ANote);
    }
    // Plays from the start until the metronome's time reaches AMs.
    void PlayTo(float AMs)
    {
        if (!Player->GetPlayOn())
            Player->SetPlayOn(true);
        RunTo(AMs);
    }
    void RunTo(float AMs)
    {
        // A stopped metronome ends the wait too, so a play that finishes before AMs does not keep
        // this running. Time moves in steps of 5 ms and can end past AMs.
        Ticks.RunUntil([&] { return !Metronome->GetStart() || Metronome->GetTimeEscaped() >= AMs; });
    }
    // The hand-overs whose text contains APart.
    std::vector<std::string> PlayedWith(const std::string& APart) const
    {
        std::vector<std::string> result;
        for (const std::string& s : Played)
            if (s.find(APart) != std::string::npos)
                result.push_back(s);
        return result;
    }

    TManualMetronomeScope Ticks;
    TMetronome* Metronome = nullptr;
    TMidiBuffer Buffer;
    // Declared after Buffer and so destroyed before it: the player holds a plain pointer to the
    // buffer.
    std::unique_ptr<TMidiPlay> Player = std::make_unique<TMidiPlay>();
    std::vector<std::string> Played;
    std::function<void(TEventTypeForPlay)> OnEvent;
    TUsefulChannelStatus_AllChannel Channels{};
    TTempoAndTactAndKeyInfo TempoTactKey;
    // Starts as true, so the jump test fails if the mute event never arrives to set it.
    bool TimerRanDuringJump = true;
};

// The events lie between 1001 and 1005, so the tick at 1005 hands over all of them, the one at
// exactly 1005 included. Their order follows the lists, not the times: sysex at 1004 comes first,
// and channel 1 comes last although its note is the earliest.
TEST_F(MidiPlayTest, ATickHandsOverSysexThenMetaThenChannelsInOrder)
{
    Note(1, 1001, 1500, 60, 7);
    Note(0, 1002, 1500, 62, 8);
    Buffer.AddMidiEvent(0, 1005, 0xB0, 7, 90); // exactly at the tick's time
    Buffer.AddMetaEvent_ChangeTempo(0, 1003, 100);
    TSysexEventType gmOn;
    gmOn.time = 1004;
    gmOn.Data = QByteArray(reinterpret_cast<const char*>(SysEx_GMSystemOn.data()), SysEx_GMSystemOn.size());
    Buffer.AddSysexEvent(gmOn);
    Buffer.Update();
    PlayTo(1005);

    const std::vector<std::string> expected = {
        "sysex 6 t1005", "tempo 100 @1003 t1005", "ch0 on 62 #8 @1002 t1005", "ch0 msg 7 @1005 t1005",
        "ch1 on 60 #-2 @1001 t1005",
    };
    EXPECT_EQ(Played, expected);
}

// The number after "#" is the event's index, or -2 where the display is not to move. With three
// parts at one time the second gets -2 and the third has its index again. A rest, here note 1 with
// velocity 1, and a mark on channel 9 keep theirs. In the third row channel 0 goes first, though
// its note is 3 ms later, since 1001 and 1004 fall into the same tick.
TEST_F(MidiPlayTest, OnlyTheFirstOfTheNoteOnsOfATickMovesTheDisplay)
{
    struct TNoteOn {
        int32_t Channel;
        float Ms;
        int32_t Note;
        int32_t Index;
        int32_t Velocity;
    };
    struct TRow {
        const char* Name;
        std::vector<TNoteOn> Notes;
        std::vector<int32_t> Reported;
    };
    const TRow rows[] = {
        {"three parts at one time", {{0, 1000, 60, 5, 100}, {1, 1000, 64, 6, 100}, {2, 1000, 67, 7, 100}}, {5, -2, 7}},
        {"a rest among them", {{0, 1000, 60, 5, 100}, {1, 1000, 1, 6, 1}, {2, 1000, 67, 7, 100}}, {5, 6, -2}},
        {"the mark spans the channels of one tick", {{0, 1004, 60, 5, 100}, {1, 1001, 64, 6, 100}}, {5, -2}},
        {"each tick starts unmarked", {{0, 1000, 60, 5, 100}, {1, 1005, 64, 6, 100}}, {5, 6}},
        {"a drum mark keeps its index", {{0, 1000, 60, 5, 100}, {9, 1000, 65, 6, 100}}, {5, 6}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Stopping before the buffer is cleared keeps the player off lists that are changing, and
        // makes PlayTo start again from the beginning.
        Player->SetPlayOn(false);
        Buffer.Clear();
        Played.clear();
        for (const TNoteOn& n : row.Notes)
            Note(n.Channel, n.Ms, 1500, n.Note, n.Index, n.Velocity);
        Buffer.Update();
        PlayTo(1400);
        std::vector<int32_t> reported;
        for (const std::string& s : PlayedWith(" on "))
            reported.push_back(std::stoi(s.substr(s.find('#') + 1)));
        EXPECT_EQ(reported, row.Reported);
    }
}

// The last event, at 1000, is still handed over by the tick at 1000; the end follows one tick
// later, at 1005. The run goes on well past it to show that it is not repeated. The metronome
// itself stops only when its clicks are off.
TEST_F(MidiPlayTest, TheEndComesOnceOnTheFirstTickPastTheBuffer)
{
    for (const bool clicks : {false, true}) {
        SCOPED_TRACE(clicks ? "clicks on" : "clicks off");
        Played.clear();
        Buffer.Clear();
        Note(0, 0, 1000, 60, 1);
        Buffer.Update();
        Player->SetPlayOn(false);
        // Each pass gets a new metronome, so the click setting and the time of the first do not
        // carry over. The pointer has to be taken again with it.
        Metronome = &Ticks.InstallGlobalMetronome();
        Metronome->SetMetronomeOn(clicks);
        PlayTo(995);
        Ticks.Run(500);

        const std::vector<std::string> tail = {"ch0 off 60 @1000 t1000", "end @1005 t1005"};
        ASSERT_GE(Played.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(Played.end() - 2, Played.end()), tail);
        EXPECT_EQ(PlayedWith("end").size(), 1u);
        EXPECT_EQ(Metronome->IndexOfNotify(TMidiPlay::PlayTimerName), -1);
        EXPECT_EQ(Metronome->GetStart(), clicks);
        EXPECT_FLOAT_EQ(Player->GetCurrTimeEscapedWhenPlayOn_Single(), 1005);
    }
}

// At 1250 the state is made of what came before: tempo 120 and not the 90 of 1500, transpose 2,
// program 40, volume 80. Channel 1 has no volume event and reports 100. The three hand-overs carry
// the new position but still the old clock time, 300.
TEST_F(MidiPlayTest, AJumpHandsOverTheStateThereAndReplaysTheLastEventOfEachList)
{
    Buffer.AddMetaEvent_ChangeTempo(0, 0, 120);
    Buffer.AddMetaEvent_ChangeTact(0, 0, TTact::Create(3, 4));
    Buffer.AddMetaEvent_ChangeTranspose(0, 1000, 2);
    Buffer.AddMetaEvent_ChangeTempo(0, 1500, 90);
    Buffer.AddMidiEvent_ChangeProgram(0, 0, 0, 40);
    Buffer.AddMidiEvent_ChangeChannelVolume(0, 500, 0, 80);
    Note(0, 0, 990, 55, 9);
    Note(0, 1000, 1500, 60, 10);
    Note(0, 1500, 2000, 62, 11);
    Note(1, 1000, 1500, 64, 20);
    Buffer.Update();
    PlayTo(300);
    Played.clear();

    Player->GoToPosFromStart_AtTime(1250);
    EXPECT_EQ(Played, (std::vector<std::string>{"mute @1250 t300", "channels @1250 t300",
                                                "tempo, tact, key @1250 t300"}));
    EXPECT_FALSE(TimerRanDuringJump);
    EXPECT_EQ(Ticks.EnabledSourceCount(), 1);
    EXPECT_EQ(Channels[0].Patch.ProgramNum, 40);
    EXPECT_EQ(Channels[0].MainVolume, 80);
    EXPECT_EQ(Channels[1].MainVolume, 100);
    EXPECT_FLOAT_EQ(TempoTactKey.Tempo, 120);
    EXPECT_EQ(TempoTactKey.Tact.FenZi, 3);
    EXPECT_EQ(TempoTactKey.Tact.FenMu, 4);
    EXPECT_EQ(TempoTactKey.Key, 2);
    EXPECT_FLOAT_EQ(Player->StartFrom_ms, 1250);
    // At tempo 120 a beat lasts 500 ms and a 3/4 measure 1500, so 1250 ms is 0.833 of a measure.
    EXPECT_NEAR(Metronome->GetMeasureEscaped(), 1250.0f / 1500, 1e-5);

    Played.clear();
    RunTo(1500);
    // The first tick after the jump replays the last event at or before 1250 of each list, so
    // notes 60 and 64, held across that point, sound again. The earlier off of note 55 is not
    // replayed. At 1500 the off of 60 precedes the on of 62.
    const std::vector<std::string> expected = {
        "transpose 2 @1000 t1255",  "ch0 on 60 #10 @1000 t1255", "ch1 on 64 #-2 @1000 t1255",
        "tempo 90 @1500 t1500",     "ch0 off 60 @1500 t1500",    "ch0 on 62 #11 @1500 t1500",
        "ch1 off 64 @1500 t1500",
    };
    EXPECT_EQ(Played, expected);
}

TEST_F(MidiPlayTest, AnEmptyBufferDoesNotStartAndTheOwnerMayStopOrFreeThePlayerAtTheEnd)
{
    Buffer.Update();
    Player->SetPlayOn(true);
    EXPECT_FALSE(Player->GetPlayOn());
    EXPECT_FALSE(Metronome->GetStart());
    Player->MidiBuffer = nullptr;
    Player->SetPlayOn(true);
    EXPECT_FALSE(Player->GetPlayOn());
    Player->MidiBuffer = &Buffer;

    Note(0, 0, 100, 60, 1);
    Buffer.Update();
    struct TRow {
        const char* Name;
        bool Free;
    };
    // The freeing row must be last, since Player is null after it and the first row still needs
    // it. Both act from inside the player's own callback.
    for (const TRow row : {TRow{"stops", false}, TRow{"frees", true}}) {
        SCOPED_TRACE(row.Name);
        Played.clear();
        OnEvent = [&](TEventTypeForPlay AType) {
            if (AType != etpEndPlay)
                return;
            if (row.Free)
                Player.reset();
            else
                Player->SetPlayOn(false);
        };
        PlayTo(100);
        Ticks.Run(200);
        EXPECT_EQ(PlayedWith("end").size(), 1u);
        EXPECT_FALSE(Metronome->GetStart());
        EXPECT_EQ(Metronome->IndexOfNotify(TMidiPlay::PlayTimerName), -1);
        if (!row.Free) {
            EXPECT_FALSE(Player->GetPlayOn());
            EXPECT_EQ(Player->GetChannelPosition(0), 0);
        }
    }
}

// Buffer, metronome, player and output run together here, with just the device and the clock
// replaced. Both parts span the same length, 8 * 0.5 = 12 / 3 = 4, so their notes interleave in
// the ticks.
TEST(MidiPlayEndToEndTest, EveryNoteReachesTheOutputInOrderWithinOneTick)
{
    TManualMetronomeScope ticks;
    TRecordingMidiPlatform platform;
    TMidiOut out;
    TMidiBuffer buffer;
    TMidiBufferInitStatus init;
    init.Initialize(0, TTact::Create(4, 4), 120, uint8_t{0});
    buffer.InitBuffer(init);
    const uint8_t melody[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int i = 0; i < 8; ++i)
        buffer.AddNote(i * 0.5, 0.5, 0, melody[i], 100, i);
    for (int i = 0; i < 12; ++i) // triplets, off the 5 ms grid
        buffer.AddNote(i / 3.0, 1 / 3.0, 1, 48 + i, 80, 100 + i);
    buffer.AddPrepareBeat(1, 77, 76, 100);

    ticks.InstallGlobalMetronome();
    TMidiPlay player;
    player.MidiBuffer = &buffer;
    player.SetOnEventForPlay([&](TMidiPlay* ASender, TEventTypeForPlay AType, uint8_t D1, uint8_t D2, uint8_t D3,
                                 int32_t, float, const TForwardStateForPlay&) {
        if (AType == etpMidiMsg)
            out.PutShortMsg(D1, D2, D3, stpsmPlayer);
        else if (AType == etpEndPlay)
            ASender->SetPlayOn(false);
    });
    platform.Log.clear();
    // Event times count from the first tick, which comes one tick length after the start, so
    // lateness is measured from there.
    const int64_t timeZero = ticks.Clock().NowMs() + TManualMetronomeScope::TickMs; // the first tick
    player.SetPlayOn(true);
    ASSERT_TRUE(ticks.RunUntil([&] { return !player.GetPlayOn(); }));

    // The buffer's notes in the order the ticks hand them over.
    struct TExpected {
        // An event belongs to the first tick not before it: one at 12 ms gives ceil(2.4) = 3, the
        // tick at 15 ms.
        int64_t Tick;
        int32_t Channel;
        int32_t Index;
        const TMidiEventType* Event;
    };
    std::vector<TExpected> expected;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const auto& list = buffer.GetTrackEventList().ChannelEvent[ch];
        for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i)
            if (list[i].IsNote())
                expected.push_back({static_cast<int64_t>(std::ceil(list[i].time / 5)), ch, i, &list[i]});
    }
    // Within one tick the channels go in ascending order and each list keeps its own order, so
    // time alone would be the wrong key.
    std::ranges::sort(expected, {}, [](const TExpected& e) { return std::tuple(e.Tick, e.Channel, e.Index); });
    std::vector<TRecordedMidiMessage> sent;
    // The mask 0xE0 keeps both 0x8n and 0x9n, since each gives 0x80, while a controller's 0xB0
    // gives 0xA0. The size test leaves out system exclusive messages.
    for (const TRecordedMidiMessage& m : platform.Log)
        if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xE0) == 0x80)
            sent.push_back(m);

    ASSERT_EQ(expected.size(), 48u) << "8 + 12 notes and 4 clicks, on and off";
    ASSERT_EQ(sent.size(), expected.size());
    EXPECT_EQ(buffer.GetChannelNoteCount(9), 4) << "the count-in plays too";
    for (size_t i = 0; i < sent.size(); ++i) {
        const TMidiEventType& e = *expected[i].Event;
        SCOPED_TRACE(testing::Message() << "note message " << i << " at " << e.time << " ms");
        EXPECT_EQ(sent[i].Bytes, (std::vector<uint8_t>{e.Data[0], e.Data[1], e.Data[2]}));
        // A note may wait for the next tick but must not come early, so the delay lies between 0
        // and one tick of 5 ms.
        const double late = static_cast<double>(sent[i].AtMs - timeZero) - e.time;
        EXPECT_GE(late, 0);
        EXPECT_LE(late, 5);
    }
}

} // namespace
