// The MIDI event buffer (adding, tidying, count-in, key guess, queries) and
// standard MIDI files: reading good, odd and damaged files, and writing a
// buffer that reads back the same.
#include "MidiFile.h"
#include "MidiTestSongs.h"
#include "Nvx4.Basic.PlayOptions.h"
#include "SmfBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The score's play options and the MIDI layer count the same channels.
static_assert(DrumChannel == MidiPercussionChannel);

using TEvents = std::vector<TMidiEventType>;

// Hands out a reference into the buffer, not a copy: what it shows follows later changes, and the
// buffer has to outlive it.
const TEvents& ChannelEvents(const TMidiBuffer& ABuffer, int32_t ch)
{
    return ABuffer.GetTrackEventList().ChannelEvent[ch];
}

// AKind is a pointer to a const member function, such as &TMidiEventType::IsNoteOn. The events
// keep their order.
TEvents Filtered(const TEvents& AList, bool (TMidiEventType::*AKind)() const)
{
    TEvents result;
    for (const TMidiEventType& e : AList)
        if ((e.*AKind)())
            result.push_back(e);
    return result;
}

// Takes in the meta events, the system exclusive messages and the lists of the channels, so a
// result of 0 means that no event is left anywhere. Titles and names are not counted.
int32_t EventCount(const TMidiBuffer& ABuffer)
{
    const TTrackEventListType& lists = ABuffer.GetTrackEventList();
    size_t count = lists.MetaEvent.size() + lists.SysexEvent.size();
    for (const TEvents& list : lists.ChannelEvent)
        count += list.size();
    return static_cast<int32_t>(count);
}

// As int the bytes can be compared with a braced list, and a failed check prints numbers instead
// of characters.
std::vector<int> Bytes(const TMidiEventType& e) { return {e.Data[0], e.Data[1], e.Data[2]}; }

// AList in the order of a file: by ticks, then messages other than notes,
// note-offs, note-ons. (The buffer orders by milliseconds, and plays a
// note-off 5 ms before the ticks where the file puts it.)
TEvents InFileOrder(TEvents AList)
{
    const auto rank = [](const TMidiEventType& e) { return e.IsNoteOn() ? 2 : e.IsNoteOff() ? 1 : 0; };
    // The sort is stable, so events with the same ticks and rank stay in the order the buffer gave
    // them.
    std::ranges::stable_sort(AList, {}, [&](const TMidiEventType& e) { return std::pair(e.Units, rank(e)); });
    return AList;
}

// ---------------------------------------------------------------- buffer

TEST(MidiBufferTest, NoteOffLiesFiveMsEarlyOrAtTheEndOfAShortNoteAndAfterItsOn)
{
    struct TRow {
        const char* Name;
        float Tempo;
        double Duration_4th;
        float OffMs;
        int32_t OffUnits;
    };
    // At 240 a quarter lasts 250 ms, so a sixteenth lasts 62.5 ms and its off lies at 57.5 ms, yet
    // at the full 0.25 x 480 = 120 ticks. At 150 a quarter lasts 400 ms; 0.05 of it is 20 ms and
    // 24 ticks, and that off is not moved. Only the milliseconds are brought forward, not the
    // ticks.
    const TRow rows[] = {
        {"16th at 240 (62.5 ms)", 240, 0.25, 57.5f, 120},
        {"20 ms note at 150: off at its end", 150, 0.05, 20, 24},
        {"note of no length: 1 tick and 1 ms after its on", 120, 0, 1, 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TMidiBuffer buffer;
        buffer.AddTempo(0, row.Tempo);
        buffer.AddNote(0, row.Duration_4th, 0, 60, 100, 7);
        buffer.AddNote(8, 1, 0, 64, 100, 8); // the channel goes on long after
        buffer.Update();
        const TEvents& list = ChannelEvents(buffer, 0);
        ASSERT_EQ(list.size(), 4u);
        EXPECT_TRUE(list[0].IsNoteOn());
        // Reserved carries the last argument of AddNote, which tells the notes of one pitch apart.
        EXPECT_EQ(list[0].Reserved, 7);
        ASSERT_TRUE(list[1].IsNoteOff()) << "the off follows its on";
        EXPECT_EQ(list[1].Data[1], 60);
        EXPECT_NEAR(list[1].time, row.OffMs, 0.01);
        EXPECT_EQ(list[1].Units, row.OffUnits);
    }
}

TEST(MidiBufferTest, UpdateKeepsTheLastProgramAndControllerBeforeTheFirstNoteAndDropsRepeats)
{
    TMidiBuffer buffer;
    buffer.AddTempo(0, 100);
    buffer.AddTempo(1, 100.05f); // within 0.1: removed
    buffer.AddTempo(2, 100.2f);
    buffer.AddTact(0, TTact::Create(3, 4));
    buffer.AddTact(3, TTact::Create(3, 4)); // repeated: removed
    buffer.AddProgram(0, 0, 5);
    buffer.AddVolume(0, 0, 80);
    // Program 5 and volume 80 are replaced before the note at beat 1 can sound, so the values set
    // here are the ones to survive. They are also moved from beat 0.5 to time 0.
    buffer.AddProgram(0.5, 0, 7);
    buffer.AddVolume(0.5, 0, 90);
    buffer.AddNote(1, 1, 0, 60, 100, -1);
    buffer.AddVolume(2, 0, 90);  // repeats the last volume: removed
    // The order of the two rules matters: once 9 is gone, because 7 follows before the note at
    // beat 3, that 7 merely repeats the program in force and goes too.
    buffer.AddProgram(2, 0, 9);  // followed by another before the next note: removed
    buffer.AddProgram(2.5, 0, 7); // repeats the last program: removed
    buffer.AddNote(3, 1, 0, 62, 100, -1);
    buffer.Update();

    TEvents programs, volumes;
    for (const TMidiEventType& e : ChannelEvents(buffer, 0)) {
        if (e.EventType.Contains(metPROGRAM))
            programs.push_back(e);
        // Volume is a controller message, so the count of one below also shows that no other
        // controller was added to the channel.
        if (e.EventType.Contains(metCONTROLLER))
            volumes.push_back(e);
    }
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0].Data[1], 7);
    EXPECT_EQ(programs[0].time, 0) << "events before the first note play at the start";
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].Data[2], 90);

    std::vector<float> tempos;
    int32_t meters = 0;
    for (const TMidiEventType& e : buffer.GetTrackEventList().MetaEvent) {
        if (e.EventType.Contains(metTEMPO))
            tempos.push_back(GetTempoFromTempoEvent(e));
        meters += e.EventType.Contains(metTACT);
    }
    // 100.05 is only 0.05 away from 100 and goes; 100.2 is 0.2 away and stays.
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_NEAR(tempos[1], 100.2, 0.01);
    EXPECT_EQ(meters, 1);
    // The name follows the program that survived. The percussion channel has a fixed name, though
    // it holds no events here.
    EXPECT_EQ(buffer.GetChannelInstrumentName(0), GetGMProgramName(7, false));
    EXPECT_EQ(buffer.GetChannelInstrumentName(MidiPercussionChannel), QStringLiteral("Percuss"));
}

TEST(MidiBufferTest, OffAndOnOfOnePitchAtOneTimeGoOffFirst)
{
    TMidiBuffer buffer;
    buffer.AddMidiEvent_NoteOn(0, 0, 0, 60, 100, 0);
    // The second note's on is added before the first note's off at the same tick and time. Left in
    // this order, the off would end the note that has just begun.
    buffer.AddMidiEvent_NoteOn(480, 500, 0, 60, 100, 1);
    buffer.AddMidiEvent_NoteOff(480, 500, 0, 60);
    buffer.AddMidiEvent_NoteOff(960, 1000, 0, 60);
    buffer.Update();
    const TEvents& list = ChannelEvents(buffer, 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[1].IsNoteOff());
    EXPECT_TRUE(list[2].IsNoteOn());
    // The index 1 shows that this is the on of the second note and that the first has been closed
    // before it.
    EXPECT_EQ(list[2].Reserved, 1);
}

// Far into a song milliseconds are coarse (single precision: 32 ms apart
// near 77 hours), and an off some ticks after its on can share the on's
// time. It must still follow the on, and close it where the ticks say.
TEST(MidiBufferTest, AtOneRoundedTimeTheTicksOrderAnOffAfterItsOn)
{
    // The value lies between 2^28 and 2^29, where neighbouring floats are 32 apart. The three
    // events span 10 ticks, about 10 ms at 120, so they can fall on one and the same float.
    constexpr float far = 279631552.0f;
    TMidiBuffer buffer;
    buffer.AddMidiEvent_NoteOn(268446280, far, 0, 7, 100, 0);
    buffer.AddMidiEvent_NoteOff(268446287, far, 0, 7);
    buffer.AddMidiEvent_NoteOn(268446290, far, 0, 8, 100, 1);
    buffer.Update();
    const TEvents& list = ChannelEvents(buffer, 0);
    // Three events went in. The fourth is the off that Update makes for pitch 8, which was left
    // open.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].IsNoteOn());
    EXPECT_TRUE(list[1].IsNoteOff());
    EXPECT_EQ(list[1].Units, 268446287) << "the note's own off, not one made at the channel's end";
    EXPECT_EQ(list[3].Data[1], 8);
}

TEST(MidiBufferTest, EveryOpenNoteKeepsItsOffAndNotesLeftOpenEndWithTheChannel)
{
    TMidiBuffer buffer;
    for (int32_t i = 0; i < 17; ++i)
        buffer.AddMidiEvent_NoteOn(0, 0, 2, 40 + i, 100, i);
    for (int32_t i = 0; i < 17; ++i)
        buffer.AddMidiEvent_NoteOff(960, 1000, 2, 40 + i);
    buffer.AddMidiEvent_NoteOff(960, 1000, 2, 90); // no such note: removed
    buffer.AddMidiEvent_NoteOn(960, 1000, 2, 70, 100, 17); // never closed
    buffer.AddMidiEvent_ChangeController(1440, 1500, 2, 1, 10);
    // Being the last event, this on sets the channel's end at 2000 ms. Pitch 70 is closed there,
    // but an off for this note at the same moment would not follow its on, so it comes 1 tick and
    // 1 ms later.
    buffer.AddMidiEvent_NoteOn(1920, 2000, 2, 72, 100, 18); // never closed, last event
    buffer.Update();

    const TEvents offs = Filtered(ChannelEvents(buffer, 2), &TMidiEventType::IsNoteOff);
    // 17 offs of the notes' own, plus one each made for pitches 70 and 72. The off for pitch 90
    // closes nothing and is not among them.
    ASSERT_EQ(offs.size(), 19u);
    for (int32_t i = 0; i < 17; ++i)
        EXPECT_EQ(offs[i].Data[1], 40 + i) << "the 17th open note is closed too";
    EXPECT_EQ(offs[17].Data[1], 70);
    EXPECT_EQ(offs[17].time, 2000) << "closed at the channel's last event";
    EXPECT_EQ(offs[18].Data[1], 72);
    EXPECT_EQ(offs[18].time, 2001) << "a note starting at the end closes after its on";
    EXPECT_EQ(offs[18].Units, 1921);
    EXPECT_TRUE(ChannelEvents(buffer, 2).back().IsNoteOff());
}

TEST(MidiBufferTest, CountInOfTwoMeasuresInThreeFourAtNinety)
{
    TMidiBuffer buffer;
    buffer.AddTempo(0, 90);
    buffer.AddTact(0, TTact::Create(3, 4));
    buffer.AddNote(0, 1, 0, 60, 100, 0);
    buffer.Update();
    // Two measures, then the pitch of the first beat, the pitch of the other beats and the
    // velocity of the first beat. The other beats come out at velocity 80.
    buffer.AddPrepareBeat(2, 77, 76, 100);

    const TEvents clicks = Filtered(ChannelEvents(buffer, MidiPercussionChannel), &TMidiEventType::IsNoteOn);
    ASSERT_EQ(clicks.size(), 6u);
    for (int32_t b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        // Beats 0 and 3 begin the two measures of three and take the accented pitch.
        const bool first = b % 3 == 0;
        EXPECT_EQ(clicks[b].Data[1], first ? 77 : 76);
        EXPECT_EQ(clicks[b].Data[2], first ? 100 : 80);
        // The clicks carry -2, which keeps them apart from the song's own note, whose index here
        // is 0.
        EXPECT_EQ(clicks[b].Reserved, -2);
        EXPECT_NEAR(clicks[b].time, b * 60000.0 / 90, 0.01);
        EXPECT_EQ(clicks[b].Units, b * 480);
    }
    const TEvents music = Filtered(ChannelEvents(buffer, 0), &TMidiEventType::IsNoteOn);
    ASSERT_EQ(music.size(), 1u);
    // The music moves by the whole count-in: 6 beats of 60000 / 90 = 666.67 ms make 4000 ms, and 6
    // x 480 make 2880 ticks.
    EXPECT_NEAR(music[0].time, 4000, 0.01);
    EXPECT_EQ(music[0].Units, 2880);
    int32_t tempos = 0;
    for (const TMidiEventType& e : buffer.GetTrackEventList().MetaEvent)
        tempos += e.EventType.Contains(metTEMPO);
    EXPECT_EQ(tempos, 1) << "the moved tempo repeats the count-in's";
}

TEST(MidiBufferTest, GuessesTheKeyOfTheChannelWithMostNotes)
{
    TMidiBuffer buffer;
    // The scale from D to D with F sharp and C sharp. Its channel has more notes than channel 1,
    // which has three, but fewer than the drums, so the result also depends on the drums being
    // left out.
    const int32_t dMajor[] = {62, 64, 66, 67, 69, 71, 73, 74};
    for (int32_t i = 0; i < 8; ++i)
        buffer.AddNote(i, 1, 0, dMajor[i], 100, i);
    buffer.AddNote(8, 1, 0, 1, 1, 8); // a rest has no pitch
    for (int32_t i = 0; i < 20; ++i) // more drum notes: channel 9 is never asked
        buffer.AddNote(i * 0.5, 0.25, MidiPercussionChannel, 37 + i % 3, 100, -2);
    // C, D and E occur in C, F and G major alike; the guess expected for them is 0.
    const int32_t cMajor[] = {60, 62, 64};
    for (int32_t i = 0; i < 3; ++i)
        buffer.AddNote(i, 1, 1, cMajor[i], 100, -1);
    buffer.Update();

    EXPECT_EQ(buffer.GuessTranspose_AllChannel(), 2);
    EXPECT_EQ(buffer.GuessTranspose_Channel(1), 0);
    EXPECT_EQ(buffer.GuessTranspose_Channel(MidiPercussionChannel), 0);
    // Stores the guess in the buffer: the key becomes its first meta event, and GetInitTranspose
    // reports it from then on.
    buffer.Process_GuessTranspose();
    EXPECT_EQ(buffer.GetInitTranspose(), 2);
    ASSERT_FALSE(buffer.GetTrackEventList().MetaEvent.empty());
    // The two results of 2 have different units: the transposition counts semitones above C, the
    // key counts sharps. They happen to agree for D; a transposition of 7 gives key 1, as a later
    // test shows.
    EXPECT_EQ(GetKeyFromKeyEvent(buffer.GetTrackEventList().MetaEvent[0]), 2) << "D major: two sharps";
}

TEST(MidiBufferTest, RefusesTemposAndMetersThatWouldDivideByZero)
{
    TMidiBuffer buffer;
    buffer.AddTempo(0, 0);
    buffer.AddTempo(0, -60);
    buffer.AddTact(0, TTact::Create(0, 4));
    buffer.AddTact(0, TTact::Create(3, 0));
    // NaN compares false with every number, so a check for a tempo of zero or less would not catch
    // it by itself.
    buffer.AddMetaEvent_ChangeTempo(0, 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(buffer.GetTrackEventList().MetaEvent.empty());

    // A file may hold a meter of no beats: no measures pass while it holds.
    buffer.AddMetaEvent_ChangeTact(0, 0, TTact::Create(4, 4));
    // Changing a copy of a good event gets round the refusal in AddTact, which is how an event
    // with no beats can be put into the buffer here. Data[0] is the upper number of the meter.
    TMidiEventType noBeats = buffer.GetTrackEventList().MetaEvent[0];
    noBeats.Data[0] = 0;
    noBeats.time = 2000;
    // Channel -1 stands for the list of meta events.
    buffer.AddEvent(-1, noBeats);
    buffer.AddNote(8, 1, 0, 60, 100, -1);
    buffer.Update();
    // At the starting tempo of 120 a 4/4 measure lasts 2000 ms, so 1000 ms is half a measure. From
    // 2000 ms on the meter has no beats, and the count stays at 1.0 at 4000 ms as well as at the
    // end.
    EXPECT_NEAR(buffer.GetMeasureAtTime(1000), 0.5, 1e-4);
    EXPECT_NEAR(buffer.GetMeasureAtTime(4000), 1.0, 1e-4);
    EXPECT_NEAR(buffer.GetTotalMeasure(), 1.0, 1e-4);
}

TEST(MidiBufferTest, QueriesAtATimeSeeTheEventsAtOrBeforeIt)
{
    TMidiBuffer buffer;
    buffer.AddTempo(0, 120);
    // Beats 0 to 2 last 500 ms each and later ones 1000 ms. What is added at beat 1 therefore lies
    // at 500 ms, and what is added at beat 2 at 1000 ms.
    buffer.AddTempo(2, 60);
    buffer.AddTact(2, TTact::Create(6, 8));
    buffer.AddTranspose(0, 7);
    buffer.AddNote(0, 4, 3, 60, 100, 11);
    // Pan is reported from the centre: 20 - 64 = -44.
    buffer.AddController(1, 3, 10, 20);  // pan -44
    buffer.AddController(1, 3, 64, 100); // sustain
    buffer.AddController(1, 3, 0, 1);    // bank MSB
    buffer.AddProgram(2, 3, 33);
    buffer.AddMidiEvent(960, 1000, 0xE3, 0, 96); // pitch wheel 96 x 128 - 8192
    buffer.Update();

    TUsefulChannelStatus_AllChannel status;
    buffer.GetUsefulChannelStatusAtTime_AllChannel(1200, status);
    EXPECT_EQ(status[3].Pan, -44);
    EXPECT_TRUE(status[3].Sustain);
    EXPECT_EQ(status[3].Patch.Bank_MSB, 1);
    EXPECT_EQ(status[3].Patch.ProgramNum, 33);
    EXPECT_EQ(status[3].PitchWheel, 4096);
    EXPECT_EQ(status[3].Reverb, 40) << "the starting reverb";
    // The same status object is used again for an earlier time. Program 33 and the pitch wheel
    // were set at 1000 ms, so they have to go back to their start values and not linger from the
    // query at 1200 ms.
    buffer.GetUsefulChannelStatusAtTime_AllChannel(700, status);
    EXPECT_EQ(status[3].Patch.ProgramNum, 0);
    EXPECT_EQ(status[3].PitchWheel, 0);

    TTempoAndTactAndKeyInfo info;
    // 999 and 1000 ms lie on both sides of the change at beat 2: an event counts from its own time
    // on, not just after it.
    buffer.GetTempoAndTactAndKeyInfoAtTime(999, info);
    EXPECT_NEAR(info.Tempo, 120, 0.01);
    EXPECT_EQ(info.Key, 1) << "a fifth up: G major";
    buffer.GetTempoAndTactAndKeyInfoAtTime(1000, info);
    EXPECT_NEAR(info.Tempo, 60, 0.01);
    EXPECT_EQ(info.Tact.FenMu, 8);

    TEventIndexAtTime index;
    buffer.GetEventIndexAtTime(600, index);
    // 600 ms lies between the events at 500 and 1000 ms, and the index points to an event at or
    // before it.
    EXPECT_EQ(ChannelEvents(buffer, 3)[index.ChannelEventIndex[3]].time, 500);
    EXPECT_EQ(index.ChannelEventIndex[0], 0) << "an empty list";
    // The note is found by the index given to AddNote: 11 began at 0 ms. An index that no note
    // has, such as 12, gives -1.
    EXPECT_EQ(buffer.GetTimeFromBasicIndex(11, 3, false), 0);
    EXPECT_EQ(buffer.GetTimeFromBasicIndex(12, 3, false), -1);
    EXPECT_NEAR(buffer.GetTotalTime(), 1000 + 2 * 1000 - 5, 0.01) << "the note's off, 5 ms early, ends it";
}

// ---------------------------------------------------------------- reader

// A small good file: two tracks, tempo, meter, key, texts and notes.
QByteArray GoodFile()
{
    // The byte arrays get an explicit length because the key data holds a zero byte, at which a
    // plain C string would end. Tempo takes microseconds per quarter note, 500000 being 120 a
    // minute. The meter bytes 3 and 2 mean 3 over 2^2, so 3/4, and the key bytes mean two sharps,
    // major.
    TSmfTrack conductor;
    conductor.Text(0, 0x03, QStringLiteral("小河淌水"))
        .Tempo(0, 500000)
        .Meta(0, 0x58, QByteArray("\x03\x02\x18\x08", 4))
        .Meta(0, 0x59, QByteArray("\x02\x00", 2))
        .End();
    TSmfTrack melody;
    // The name in the first track becomes the song's title, while the name here goes to the
    // channel that the track plays on. Times are counted from the event before, so the second note
    // ends at 480 + 480 = 960 ticks.
    melody.Text(0, 0x03, QStringLiteral("笛子"))
        .Event(0, {0xC0, 73})
        .Event(0, {0x90, 62, 100})
        .Event(480, {0x80, 62, 64})
        .Event(0, {0x90, 64, 100})
        .Event(480, {0x80, 64, 64})
        .End();
    return SmfFile(1, 480, {conductor, melody});
}

// The bytes of AFile in a heap block of exactly their size, so that a read
// past the end is seen by the address sanitizer.
struct TExactBytes {
    std::vector<char> Block;
    explicit TExactBytes(const QByteArray& AFile) : Block(AFile.begin(), AFile.end()) {}
    // fromRawData makes no copy, so the view must not outlive this object. A copying QByteArray
    // would put a zero byte behind the data, and a read just past the end would go unnoticed.
    QByteArray View() const { return QByteArray::fromRawData(Block.data(), static_cast<qsizetype>(Block.size())); }
};

TEST(MidiReadTest, ReadsAGoodFile)
{
    TMidiBuffer buffer;
    TMidiRead reader;
    ASSERT_EQ(ReadMidiBytes(GoodFile(), buffer, &reader), 0);
    EXPECT_EQ(buffer.SongTitle, QStringLiteral("小河淌水"));
    EXPECT_EQ(buffer.ChannelName[0], QStringLiteral("笛子"));
    EXPECT_EQ(buffer.GetInitTact().FenZi, 3);
    EXPECT_EQ(buffer.GetInitTact().FenMu, 4);
    // Two sharps in the file turn into a transposition of two semitones, from C up to D.
    EXPECT_EQ(buffer.GetInitTranspose(), 2);
    EXPECT_EQ(buffer.GetChannelNoteCount(0), 2);
    // Two quarters at 120 make 1000 ms. The 5 ms that AddNote takes off a note's end do not apply
    // to offs read from a file.
    EXPECT_NEAR(buffer.GetTotalTime(), 1000, 0.01);
    EXPECT_EQ(buffer.InfoText, QStringLiteral("音轨名(TrackName)：\r\n\t小河淌水\r\n\t笛子"));
}

TEST(MidiReadTest, RefusesBadHeadersAndLeavesTheBufferEmpty)
{
    struct TRow {
        const char* Name;
        QByteArray File;
    };
    TSmfTrack track;
    track.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).End();
    QByteArray shortHeader = SmfFile(0, 480, {track});
    // Byte 7 is the lowest byte of the header's length field, which comes after the four letters
    // and should say 6.
    shortHeader[7] = 5;
    QByteArray badId = SmfFile(0, 480, {track});
    badId[3] = 'x';
    // A division with its top bit set counts parts of time-code frames instead of ticks per
    // quarter and is not supported. Otherwise 1 to 4000 ticks are accepted: 0 and 4001 are refused
    // here, and 4000 is read at the end of the test.
    const TRow rows[] = {
        {"time-code division 0x8000", SmfFile(0, 0x8000, {track})},
        {"division 0xE728 (time code)", SmfFile(0, 0xE728, {track})},
        {"division 4001", SmfFile(0, 4001, {track})},
        {"division 0", SmfFile(0, 0, {track})},
        {"format 2", SmfFile(2, 480, {track})},
        {"header length 5", shortHeader},
        {"no MThd", badId},
        {"empty file", QByteArray()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TMidiBuffer buffer;
        buffer.AddNote(0, 1, 0, 60, 100, -1); // what was there before goes
        TMidiRead reader;
        // The error is both returned and kept in the reader, so a caller can ask for it later.
        EXPECT_EQ(ReadMidiBytes(row.File, buffer, &reader), MidiReadError_BadFile);
        EXPECT_EQ(reader.GetErrorCode(), MidiReadError_BadFile);
        EXPECT_EQ(EventCount(buffer), 0);
        EXPECT_TRUE(buffer.FullEmpty);
    }
    TMidiBuffer buffer;
    EXPECT_EQ(ReadMidiBytes(SmfFile(0, 4000, {track}), buffer), 0) << "4000 ticks per quarter is the most";
}

TEST(MidiReadTest, AFileCutAtAnyByteIsRefusedWithoutReadingPastItsEnd)
{
    TMidiBuffer song;
    FillRichMidiSong(song);
    TMidiWrite writer(&song);
    for (const QByteArray& file : {GoodFile(), writer.WriteMidiData()}) {
        // The cuts run from an empty file to one that lacks just its last byte. The whole file is
        // left out, since it would be read without an error.
        for (qsizetype cut = 0; cut < file.size(); ++cut) {
            SCOPED_TRACE(cut);
            const TExactBytes bytes(file.left(cut));
            TMidiBuffer buffer;
            // Stops at the first cut that fails; the trace names its byte.
            ASSERT_EQ(ReadMidiBytes(bytes.View(), buffer), MidiReadError_BadFile);
            ASSERT_EQ(EventCount(buffer), 0);
        }
    }
}

TEST(MidiReadTest, BadTrackStructuresAreRefused)
{
    struct TRow {
        const char* Name;
        QByteArray File;
        int32_t Error;
    };
    // Puts a single track into a format 1 file, so that the track's fault is the one thing wrong
    // with the file.
    const auto oneTrack = [](const TSmfTrack& t) { return SmfFile(1, 480, {t}); };
    TSmfTrack good;
    good.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).End();
    TSmfTrack tooLong = good;
    // The length written in the track's header no longer agrees with the bytes that follow it.
    tooLong.DeclaredLength = 1000;
    TSmfTrack notATrack = good;
    notATrack.Id = "XTrk";
    TSmfTrack farTicks;
    // 0x0FFFFFFF is the longest delta time a file can hold, 268,435,455 ticks. Eight of them add
    // up to 2,147,483,640, just below the limit of a signed 32-bit number; the ninth goes past it.
    for (int i = 0; i < 9; ++i)
        farTicks.Event(0x0FFFFFFF, {0x90, 60, 100});
    farTicks.End();
    TSmfTrack longDelta;
    // A delta time has seven bits in each byte, and the top bit says that another byte follows.
    // Four bytes are the most allowed; here the fifth is the first without the bit.
    longDelta.Raw({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}).End();
    TSmfTrack tempoZero, tempoLength, meterPower, meterLength, keyLength, endLength, noteData;
    tempoZero.Tempo(0, 0).End();
    tempoLength.Meta(0, 0x51, QByteArray("\x07\xA1", 2)).End();
    // The lower number of a meter is stored as a power of two, so 7 would mean 128.
    meterPower.Meta(0, 0x58, QByteArray("\x03\x07\x18\x08", 4)).End();
    meterLength.Meta(0, 0x58, QByteArray("\x03\x02\x18", 3)).End();
    keyLength.Meta(0, 0x59, QByteArray("\x02", 1)).End();
    // There is no End() here, because the faulty event is itself the end of the track.
    endLength.Meta(0, 0x2F, QByteArray("\x00", 1));
    // Data bytes go up to 127. 0xBC has its top bit set, which marks a status byte.
    noteData.Event(0, {0x90, 0xBC, 100}).End();
    TSmfTrack dataFirst, dataAfterMeta, dataAfterSysex;
    // A data byte without a status repeats the status of the channel message before it. There is
    // none at the start of a track, and a meta event or a system exclusive message cancels it, so
    // these three have an error code of their own.
    dataFirst.Event(0, {60, 100}).End();
    dataAfterMeta.Event(0, {0x90, 60, 100}).Tempo(0, 500000).Event(0, {62, 100}).End();
    dataAfterSysex.Event(0, {0x90, 60, 100}).Sysex(0, QByteArray("\x7E\x7F\x09\x01\xF7", 5)).Event(0, {62, 100}).End();

    const TRow rows[] = {
        {"first of two tracks longer than the file", SmfFile(1, 480, {tooLong, good}), MidiReadError_BadFile},
        {"65,535 tracks declared, 2 present", SmfFile(1, 480, {good, good}, 65535), MidiReadError_BadFile},
        {"chunk that is not a track", oneTrack(notATrack), MidiReadError_BadFile},
        {"a tick past 32 bits", oneTrack(farTicks), MidiReadError_BadFile},
        {"delta time of five bytes", oneTrack(longDelta), MidiReadError_BadFile},
        {"tempo 0", oneTrack(tempoZero), MidiReadError_BadFile},
        {"tempo of 2 bytes", oneTrack(tempoLength), MidiReadError_BadFile},
        {"meter denominator 2^7", oneTrack(meterPower), MidiReadError_BadFile},
        {"meter of 3 bytes", oneTrack(meterLength), MidiReadError_BadFile},
        {"key of 1 byte", oneTrack(keyLength), MidiReadError_BadFile},
        {"end of track of 1 byte", oneTrack(endLength), MidiReadError_BadFile},
        {"status byte as note data", oneTrack(noteData), MidiReadError_BadFile},
        {"data byte first in a track", oneTrack(dataFirst), MidiReadError_NoStatus},
        {"data byte right after a meta event", oneTrack(dataAfterMeta), MidiReadError_NoStatus},
        {"data byte right after a sysex", oneTrack(dataAfterSysex), MidiReadError_NoStatus},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TMidiBuffer buffer;
        const TExactBytes bytes(row.File);
        EXPECT_EQ(ReadMidiBytes(bytes.View(), buffer), row.Error);
        // Some of these tracks hold good notes ahead of the fault. They must not stay behind in
        // the buffer.
        EXPECT_EQ(EventCount(buffer), 0);
    }
}

TEST(MidiReadTest, RunningStatusAndSilentNoteOnsReadAsFullMessages)
{
    TSmfTrack full, running;
    full.Event(0, {0x91, 60, 100}).Event(240, {0x81, 60, 64}).Event(0, {0x91, 62, 90}).Event(240, {0x81, 62, 64});
    full.Event(0, {0xC1, 5}).Event(0, {0xC1, 6}).End();
    // The same messages with the status left out wherever it repeats: {60, 0} still belongs to
    // 0x91 and, with velocity 0, ends the note. The other track writes this as 0x81 with velocity
    // 64.
    running.Event(0, {0x91, 60, 100}).Event(240, {60, 0}).Event(0, {62, 90}).Event(240, {62, 0});
    running.Event(0, {0xC1, 5}).Event(0, {6}).End();
    TMidiBuffer a, b;
    ASSERT_EQ(ReadMidiBytes(SmfFile(0, 480, {full}), a), 0);
    ASSERT_EQ(ReadMidiBytes(SmfFile(0, 480, {running}), b), 0);
    const TEvents& listA = ChannelEvents(a, 1);
    const TEvents& listB = ChannelEvents(b, 1);
    ASSERT_EQ(listA.size(), 5u) << "the first of two programs before a note is dropped";
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(listB.size(), listA.size());
    for (size_t i = 0; i < listA.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bytes(listB[i]), Bytes(listA[i]));
        EXPECT_EQ(listB[i].Units, listA[i].Units);
        EXPECT_EQ(listB[i].EventType, listA[i].EventType);
    }
    EXPECT_EQ(Bytes(listB[1]), (std::vector<int>{0x81, 60, 64})) << "a note-on of velocity 0 is an off of 64";
}

TEST(MidiReadTest, SixtyTracksReadTheFirst48AndNameChannelsAfterTheirTracks)
{
    std::vector<TSmfTrack> tracks(60);
    for (int t = 0; t < 60; ++t) {
        // Tracks 1 and 2 share channel 1 and the others play on channel 2, so one channel gets two
        // names and the other none.
        const int ch = t == 1 || t == 2 ? 1 : 2;
        const QString name = t == 1 ? QStringLiteral("Violin") : t == 2 ? QStringLiteral("Viola") : QString();
        if (!name.isEmpty())
            tracks[t].Text(0, 0x03, name);
        tracks[t].Event(t, {0x90 | ch, 60, 100}).Event(10, {0x80 | ch, 60, 64}).End();
    }
    TMidiBuffer buffer;
    TMidiRead reader;
    ASSERT_EQ(ReadMidiBytes(SmfFile(1, 480, tracks), buffer, &reader), 0);
    EXPECT_TRUE(reader.MidiFileSystemInfo.TooManyTracks);
    // Reports the number of tracks in the file, not the 48 that were read.
    EXPECT_EQ(reader.MidiFileSystemInfo.TrackCount, 60);
    // 48 tracks less the two on channel 1 leave 46 notes.
    EXPECT_EQ(buffer.GetChannelNoteCount(2), 46) << "tracks 0 and 3..47";
    EXPECT_EQ(buffer.ChannelName[1], QStringLiteral("Violin+Viola"));
    EXPECT_EQ(buffer.ChannelName[2], QString());
    // Maps a track to the channel it plays on; 47 is the last track that was read.
    EXPECT_EQ(reader.ChannelNoVsTrackNo[47], 2);
}

TEST(MidiReadTest, TempoChangesOfTrackZeroTimeTheNotesOfLaterTracks)
{
    TSmfTrack conductor, empty, notes;
    conductor.Tempo(0, 500000).Tempo(960, 250000).End(); // 120, then 240 from beat 2
    // A track with nothing but its end stands between the tempos and the notes; it must neither
    // stop the reading nor lose the tempo changes.
    empty.End();
    notes.Event(480, {0x92, 60, 100}).Event(960, {0x82, 60, 64}).Event(480, {0x92, 62, 100}).Event(480, {0x82, 62, 64});
    notes.End();
    TMidiBuffer buffer;
    ASSERT_EQ(ReadMidiBytes(SmfFile(1, 480, {conductor, empty, notes}), buffer), 0);
    const TEvents& list = ChannelEvents(buffer, 2);
    ASSERT_EQ(list.size(), 4u);
    // The tempo doubles at tick 960, which is 1000 ms. The ticks 480, 1440, 1920 and 2400 thus lie
    // at 500, 1250, 1500 and 1750 ms, as a quarter lasts 250 ms after the change.
    const float expectedMs[] = {500, 1000 + 250, 1250 + 250, 1500 + 250};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(list[i].time, expectedMs[i], 0.01) << i;
    EXPECT_NEAR(buffer.GetInitTempo(), 120, 0.01);
}

TEST(MidiReadTest, ATempoRepeatedInAnotherTrackLeavesTheLaterEventsWhereTheChangesPutThem)
{
    // Both tracks set 90 at beat 1: the repeat is dropped, and the note of
    // the second track at beat 3 stays at 500 ms + two beats at 90.
    TSmfTrack conductor, notes;
    conductor.Tempo(0, 500000).Tempo(480, 666667).End();
    // The ticks add up within the track: the tempo lies at 480 and the note at 480 + 960 = 1440,
    // which is beat 3.
    notes.Tempo(480, 666667).Event(960, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).End();
    TMidiBuffer buffer;
    ASSERT_EQ(ReadMidiBytes(SmfFile(1, 480, {conductor, notes}), buffer), 0);
    const TEvents list = InFileOrder(ChannelEvents(buffer, 0));
    ASSERT_EQ(list.size(), 2u);
    // That is 1833.33 ms. Had the change to 90 been lost along with its repeat, the note would lie
    // at 3 x 500 = 1500 ms.
    EXPECT_NEAR(list[0].time, 500 + 2 * 666.667, 0.01);
}

TEST(MidiReadTest, TicksBeforeTheFirstTempoChangeGoAtOneHundredTwentyInBothFormats)
{
    // A note of one beat, then a tempo of 60 at beat 2, then a note on beat 3.
    TSmfTrack format0, conductor, notes;
    // The ticks are 0 and 480 for the first note, 960 for the tempo, and 1440 and 1920 for the
    // second note. The two-track form below puts the same events at the same ticks.
    format0.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).Tempo(480, 1000000);
    format0.Event(480, {0x90, 62, 100}).Event(480, {0x80, 62, 64}).End();
    conductor.Tempo(960, 1000000).End();
    notes.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).Event(960, {0x90, 62, 100});
    notes.Event(480, {0x80, 62, 64}).End();
    struct TRow {
        const char* Name;
        QByteArray File;
    };
    for (const TRow& row : {TRow{"format 0", SmfFile(0, 480, {format0})},
                            TRow{"format 1", SmfFile(1, 480, {conductor, notes})}}) {
        SCOPED_TRACE(row.Name);
        TMidiBuffer buffer;
        ASSERT_EQ(ReadMidiBytes(row.File, buffer), 0);
        const TEvents list = InFileOrder(ChannelEvents(buffer, 0));
        ASSERT_EQ(list.size(), 4u);
        // Beat 2 comes at 1000 ms because the start runs at 120. From there a beat lasts 1000 ms,
        // which puts beat 3 at 2000 ms and beat 4 at 3000 ms.
        const float expectedMs[] = {0, 500, 2000, 3000};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(list[i].time, expectedMs[i], 0.01) << i;
        EXPECT_NEAR(buffer.GetTotalTime(), 3000, 0.01);
    }
}

TEST(MidiReadTest, TemposOfALaterTrackTimeTheEarlierTracksToo)
{
    TSmfTrack notes, tempos;
    // The note is read before the track with the tempo, so its final time can be known only once
    // the later track has been read. Tick 960 is 2000 ms at 60; without that tempo it would be
    // 1000 ms.
    notes.Event(960, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).End();
    tempos.Tempo(0, 1000000).End(); // 60 a minute
    TMidiBuffer buffer;
    ASSERT_EQ(ReadMidiBytes(SmfFile(1, 480, {notes, tempos}), buffer), 0);
    EXPECT_NEAR(ChannelEvents(buffer, 0)[0].time, 2000, 0.01);
}

TEST(MidiReadTest, TextsAndSystemExclusiveMessages)
{
    TSmfTrack first, second;
    first.Text(0, 0x03, QStringLiteral("茉莉花"))
        .Text(0, 0x02, QStringLiteral("民歌Created by Tonlet"))
        .Text(0, 0x01, QStringLiteral("NVXRemark:江苏民歌"))
        .Meta(0, 0x01, QByteArray("hel\0lo", 6))
        .Text(0, 0x01, QStringLiteral("第二段"))
        .Text(0, 0x05, QStringLiteral("好一朵"))
        .Text(0, 0x05, QStringLiteral("茉莉花"))
        .Sysex(0, QByteArray("\x7E\x7F\x09\x01\xF7", 5))
        .Sysex(0, QByteArray(70, '\x01') + QByteArray("\xF7", 1))
        .Meta(0, 0x7F, QByteArray("\x00\x01", 2)) // skipped
        .End();
    second.Text(0, 0x02, QStringLiteral("ignored")); // only the first track's counts
    second.Text(0, 0x06, QStringLiteral("A")).Text(0, 0x06, QStringLiteral("B"));
    second.Text(0, 0x04, QStringLiteral("Flute")).Text(0, 0x07, QStringLiteral("cue")).End();
    TMidiBuffer buffer;
    TMidiRead reader;
    ASSERT_EQ(ReadMidiBytes(SmfFile(1, 96, {first, second}), buffer, &reader), 0);

    EXPECT_EQ(buffer.SongTitle, QStringLiteral("茉莉花"));
    EXPECT_EQ(buffer.CopyrightInfo, QStringLiteral("民歌"));
    EXPECT_TRUE(reader.MidiFileSystemInfo.CreatedByLumeto);
    // The prefix sends this text to a field of its own and is removed; the text does not appear
    // among the general texts below.
    EXPECT_EQ(buffer.LumetoRemarkText, QStringLiteral("江苏民歌"));
    // The zero byte inside "hel\0lo" is dropped rather than ending the text. General texts are
    // joined by line breaks, whereas the pieces of the lyric follow each other without a break,
    // since they are parts of one line.
    EXPECT_EQ(buffer.GeneralText, QStringLiteral("hello\r\n第二段"));
    EXPECT_EQ(buffer.Lyric, QStringLiteral("好一朵茉莉花"));
    EXPECT_EQ(buffer.MarkerText, QStringLiteral("\tA\r\n\tB"));
    // The texts are gathered in blocks with an empty line between them. After the general text
    // each block has a heading, and names, instruments, markers and cue points get a line with a
    // tab for each entry.
    EXPECT_EQ(buffer.InfoText, QStringLiteral("hello\r\n第二段\r\n\r\n歌词(Lyric)：\r\n好一朵茉莉花\r\n\r\n"
                                              "音轨名(TrackName)：\r\n\t茉莉花\r\n\r\n乐器名(Instrument)：\r\n\tFlute"
                                              "\r\n\r\n标记(Marker)：\r\n\tA\r\n\tB\r\n\r\nCuePoint：\r\n\tcue"));
    // The buffer takes over the file's 96 ticks per quarter.
    EXPECT_EQ(buffer.GetUnitsPerQuarterNote(), 96);
    EXPECT_TRUE(reader.MidiFileSystemInfo.WithSysexEvent);
    // The short message is the standard General MIDI reset.
    EXPECT_TRUE(reader.MidiFileSystemInfo.WithGMReset);
    EXPECT_FALSE(reader.MidiFileSystemInfo.WithXGReset);
    // The long message has 70 bytes and its end byte. It is reported here although it is not
    // stored.
    EXPECT_TRUE(reader.MidiFileSystemInfo.TooLongSysexEvent);
    ASSERT_EQ(buffer.GetTrackEventList().SysexEvent.size(), 1u) << "a message over 64 bytes is not kept";
    // Five bytes came from the track; the sixth is the 0xF0 that starts the message.
    EXPECT_EQ(buffer.GetTrackEventList().SysexEvent[0].Data.size(), 6);
}

TEST(MidiReadTest, FilesThatCannotBeReadAndReadsWithoutABuffer)
{
    TMidiBuffer buffer;
    TMidiRead reader;
    reader.MidiBuffer = &buffer;
    EXPECT_EQ(reader.ReadMidiFile(QStringLiteral("/nonexistent/song.mid")), MidiReadError_NoFile);
    QTemporaryDir dir;
    EXPECT_EQ(reader.ReadMidiFile(dir.path()), MidiReadError_NoFile) << "a folder";
    TMidiRead unbound;
    // Without a buffer the data is still read through and checked, and 0 is returned for a good
    // file.
    EXPECT_EQ(unbound.ReadMidiData(GoodFile()), 0);
    // The name ends at the first dot after the last folder separator: ".v2" goes as well as
    // ".mid", while the dot in the folder "a.b" does not count. The next check shows that a
    // backslash separates folders too.
    EXPECT_EQ(ExtractFileNameWithoutExt(QStringLiteral("/a.b/c/歌曲.v2.mid")), QStringLiteral("歌曲"));
    EXPECT_EQ(ExtractFileNameWithoutExt(QStringLiteral("C:\\music\\song")), QStringLiteral("song"));
}

// ---------------------------------------------------------------- writer

// Every event of AWritten read back into ABack at its ticks with its bytes,
// note-ons at their times, and the channels' names.
void ExpectReadBackTheSame(TMidiBuffer& AWritten, const TMidiBuffer& ABack)
{
    const TTrackEventListType& a = AWritten.GetTrackEventList();
    const TTrackEventListType& b = ABack.GetTrackEventList();
    // -1 stands for the meta events, so that they go through the same comparison as the channels.
    for (int32_t ch = -1; ch < MidiChannelCount; ++ch) {
        SCOPED_TRACE(ch < 0 ? std::string("meta") : "channel " + std::to_string(ch));
        // Both lists are put into file order first, because a note-off played 5 ms early may stand
        // elsewhere in one buffer than in the other.
        const TEvents listA = InFileOrder(ch < 0 ? a.MetaEvent : a.ChannelEvent[ch]);
        const TEvents listB = InFileOrder(ch < 0 ? b.MetaEvent : b.ChannelEvent[ch]);
        // Guards the index into listB below. A failed ASSERT leaves only this helper; the test
        // that called it goes on.
        ASSERT_EQ(listB.size(), listA.size());
        for (size_t i = 0; i < listA.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(listB[i].Units, listA[i].Units);
            EXPECT_EQ(Bytes(listB[i]), Bytes(listA[i]));
            EXPECT_EQ(listB[i].EventType, listA[i].EventType);
            // A file keeps a note's whole length: the off the buffer plays
            // 5 ms early reads back at its ticks.
            const float expectedMs =
                listA[i].IsNoteOff() ? AWritten.ConvertUnits_To_ms(listA[i].Units) : listA[i].time;
            EXPECT_NEAR(listB[i].time, expectedMs, 0.01);
        }
        if (ch >= 0) {
            EXPECT_EQ(ABack.ChannelName[ch], AWritten.ChannelName[ch]);
        }
    }
}

TEST(MidiWriteTest, AWrittenSongReadsBackTheSame)
{
    TMidiBuffer song;
    FillRichMidiSong(song);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("春江.mid"));
    TMidiWrite writer(&song);
    ASSERT_TRUE(writer.WriteMidiFile(fileName));
    // A successful write marks the song as saved.
    EXPECT_FALSE(song.NotSaved);

    TMidiBuffer back;
    TMidiRead reader;
    reader.MidiBuffer = &back;
    ASSERT_EQ(reader.ReadMidiFile(fileName), 0);
    EXPECT_TRUE(reader.MidiFileSystemInfo.CreatedByLumeto);
    EXPECT_TRUE(reader.MidiFileSystemInfo.WithGMReset);
    EXPECT_EQ(back.SongTitle, song.SongTitle);
    EXPECT_EQ(back.CopyrightInfo, song.CopyrightInfo);
    EXPECT_EQ(back.LumetoRemarkText, song.LumetoRemarkText);
    EXPECT_EQ(back.ChannelName[0], song.ChannelName[0]);
    EXPECT_EQ(back.ChannelName[1], song.ChannelName[1]);
    EXPECT_EQ(back.GetInitTranspose(), 2);
    ExpectReadBackTheSame(song, back);
    const TTrackEventListType& a = song.GetTrackEventList();
    const TTrackEventListType& b = back.GetTrackEventList();
    ASSERT_EQ(b.SysexEvent.size(), 1u);
    EXPECT_EQ(b.SysexEvent[0].Data, a.SysexEvent[0].Data);
    EXPECT_EQ(b.SysexEvent[0].Units, a.SysexEvent[0].Units);
    // Comparing the bytes covers whatever the writer puts into a file, including the order of
    // events, and not just the fields checked above.
    EXPECT_EQ(TMidiWrite(&back).WriteMidiData(), writer.WriteMidiData()) << "a second round writes the same file";
}

TEST(MidiWriteTest, AFileHoldsWhatTheBufferHolds)
{
    struct TRow {
        const char* Name;
        // Fills an empty song. The next two values are the note-ons expected in channel 0 and the
        // time of the last of them.
        std::function<void(TMidiBuffer&)> Fill;
        int32_t NoteOns;
        float LastNoteOnMs;
    };
    const TRow rows[] = {
        {"a tempo added behind later notes times them again",
         [](TMidiBuffer& b) {
             b.AddNote(0, 1, 0, 60, 100, 0);
             b.AddNote(8, 1, 0, 62, 100, 1);
             // The note at beat 8 was added at 8 x 500 = 4000 ms. The tempo at beat 4 has to move
             // it to 4 x 500 + 4 x 1000 = 6000 ms.
             b.AddTempo(4, 60);
         },
         2, 4 * 500 + 4 * 1000},
        {"a change within a tenth of the tempo before it is dropped and the later notes timed without it",
         [](TMidiBuffer& b) {
             b.AddNote(0, 1, 0, 60, 100, 0);
             b.AddNote(8, 1, 0, 62, 100, 1);
             b.AddTempo(2, 60);
             // 60.05 lies within 0.1 of 60 and is dropped. The note at beat 8 then comes at 2 x
             // 500 + 6 x 1000 = 7000 ms; timed with the dropped tempo from beat 4 it would come
             // about 3 ms earlier.
             b.AddTempo(4, 60.05f);
         },
         2, 2 * 500 + 6 * 1000},
        {"a note of velocity 0 is a note-off: it neither sounds nor stays",
         [](TMidiBuffer& b) {
             // Tried through both ways of adding a note. Just the note at beat 2 remains, at 2 x
             // 500 = 1000 ms.
             b.AddNote(0, 1, 0, 60, 0, 0);
             b.AddMidiEvent_NoteOn(480, 500, 0, 62, 0, 1);
             b.AddNote(2, 1, 0, 64, 100, 2);
         },
         1, 1000},
        {"a channel named without notes keeps its name",
         [](TMidiBuffer& b) {
             b.AddNote(0, 1, 0, 60, 100, 0);
             b.ChannelName[0] = QStringLiteral("笛子");
             // Channel 3 gets no events. ExpectReadBackTheSame compares the names of all channels,
             // so it fails if this one is missing from the file.
             b.ChannelName[3] = QStringLiteral("二胡");
         },
         1, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TMidiBuffer song;
        row.Fill(song);
        // Update comes before the checks, because it removes the dropped events and times the
        // notes again after tempo changes.
        song.Update();
        const TEvents ons = Filtered(ChannelEvents(song, 0), &TMidiEventType::IsNoteOn);
        // Also makes back() below valid: no row expects zero note-ons, so the list is not empty
        // from here on.
        ASSERT_EQ(static_cast<int32_t>(ons.size()), row.NoteOns);
        EXPECT_NEAR(ons.back().time, row.LastNoteOnMs, 0.01);
        TMidiBuffer back;
        ASSERT_EQ(ReadMidiBytes(TMidiWrite(&song).WriteMidiData(), back), 0);
        ExpectReadBackTheSame(song, back);
    }
}

TEST(MidiWriteTest, FileLayoutAndAFailedWrite)
{
    TMidiBuffer song;
    FillRichMidiSong(song);
    TMidiWrite writer(&song);
    const QByteArray file = writer.WriteMidiData();
    ASSERT_GE(file.size(), 14);
    // A header takes 14 bytes: four letters, a length of four bytes and three numbers of two
    // bytes. The track count is one track ahead of the channels and one for each channel.
    EXPECT_EQ(file.left(14), SmfHeader(1, 1 + MidiChannelCount, 480)) << "every channel has its set-up events";
    EXPECT_EQ(file.mid(14, 4), QByteArray("MTrk"));

    QTemporaryDir dir;
    // Set by hand, so that the check after the failed write shows that the song still counts as
    // not saved.
    song.NotSaved = true;
    EXPECT_FALSE(writer.WriteMidiFile(dir.path())) << "a folder is in the way";
    EXPECT_TRUE(song.NotSaved);
    // A writer without a buffer reports failure.
    EXPECT_FALSE(TMidiWrite().WriteMidiFile(dir.filePath(QStringLiteral("x.mid"))));
}

TEST(MidiWriteTest, LongGapsAndOddMetersStillMakeAReadableFile)
{
    TMidiBuffer song;
    song.AddMidiEvent_NoteOn(0, 0, 0, 60, 100, -1);
    // 0x30000000 is 805,306,368 ticks. Three delta times of the greatest length, 268,435,455,
    // still fall 3 ticks short, so the writer has to divide the gap.
    song.AddMidiEvent_NoteOff(0x30000000, 1e7f, 0, 60); // beyond one delta time
    song.AddMetaEvent_ChangeTact(0, 0, TTact::Create(5, 6));
    song.Update();
    TMidiBuffer back;
    ASSERT_EQ(ReadMidiBytes(TMidiWrite(&song).WriteMidiData(), back), 0);
    const TEvents& list = ChannelEvents(back, 0);
    // Whatever fills the gap in the file must not appear as an additional event in the channel.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Units, 0x30000000);
    EXPECT_EQ(back.GetInitTact().FenZi, 5);
    // 6 is no power of two and comes back as 4, the next one below; the upper number 5 is kept.
    EXPECT_EQ(back.GetInitTact().FenMu, 4) << "a file holds powers of two only";
}

} // namespace
