// The recorder: the text of single notes cut at beats and bars, the text of
// quantified lines in several meters, and whole recordings (taps, notes and
// the end) turned into text: the tempo from the taps, the grid, the melody
// line, what happens before the first tap, and the refusals.
#include "MyUtils.MidiRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Note 60 is degree 1 without marks, and each 12 semitones add one mark: 72 is 1', 48 is 1, and 59
// is 7, because 71 is the plain 7. Three marks are the most that is written; 108 and 127 come out
// as the bare degree. Note 0 is the rest, and numbers outside 0 to 127 give an empty text.
TEST(MidiRecorderTextTest, PitchTextsCarryDegreeAccidentalAndOctaveMarks)
{
    const struct {
        int32_t Note;
        const char* Text;
    } cases[] = {{0, "0"},      {60, "1"},      {61, "#1"},    {71, "7"},  {72, "1'"}, {59, "7,"}, {48, "1,"},
                 {36, "1,,"},   {24, "1,,,"},   {84, "1''"},   {96, "1'''"}, {108, "1"}, {127, "5"}, {128, ""},
                 {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MidiRecorder_GetPitchText(c.Note), QString::fromLatin1(c.Text)) << c.Note;
}

// A plain digit is a quarter, 8 thirty-seconds. Each underline halves it (4, 2, 1), a dot adds
// half (12 = 8 + 4) and each dash adds another 8. A length no single sign can hold is split: 7 = 4
// + 2 + 1 gives 5_5__5___. Rests repeat the 0 instead of taking dashes. Lengths outside 1 to 32
// give an empty text.
TEST(MidiRecorderTextTest, NoteLengthsInThirtySecondsBecomeUnderlinesDotsAndDashes)
{
    const struct {
        int32_t Note;
        int32_t N;
        const char* Text;
    } cases[] = {
        {67, 1, "5___"},  {67, 3, "5__."},  {67, 4, "5_"},        {67, 6, "5_."},       {67, 7, "5_5__5___"},
        {67, 8, "5"},     {67, 12, "5."},   {67, 15, "55_5__5___"}, {67, 16, "5-"},     {67, 24, "5--"},
        {67, 31, "5--5_5__5___"}, {67, 32, "5---"}, {0, 16, "0 0"}, {0, 24, "0 0 0"}, {0, 32, "0 0 0 0"},
        {0, 4, "0_"},     {67, 0, ""},      {67, 33, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MidiRecorder_GetNoteText_32th(c.Note, c.N), QString::fromLatin1(c.Text)) << c.Note << " " << c.N;
}

// B is the length of a beat and M that of a measure, both in 32nds. A length of 12 from 6 in 4/4
// has 2 left to the beat at 8, then a full beat of 8, then 2 more, hence three tied segments.
// Parentheses tie notes, never rests. The text ends in two spaces when the note ends on a beat, in
// a bar line when it fills the measure, and in nothing when it stops inside a beat.
TEST(MidiRecorderTextTest, NotesAreCutAtBeatsAndBarsAndTheirSegmentsTied)
{
    const struct {
        int32_t Note, Length, Start, B, M;
        const char* Text;
    } cases[] = {
        // 4/4
        {67, 8, 0, 8, 32, "5  "},
        {67, 12, 0, 8, 32, "5."},
        {67, 16, 8, 8, 32, "5-  "},
        {67, 32, 0, 8, 32, "5---  |  "},
        {67, 40, 0, 8, 32, "(5---  |  5)  "},
        {67, 12, 6, 8, 32, "(5__  (5)  5__)"},
        {72, 5, 0, 8, 32, "(1'_1'___)"},
        {61, 40, 0, 8, 32, "(#1---  |  #1)  "},
        {0, 20, 0, 8, 32, "0 0  0_"},
        {0, 16, 0, 8, 32, "0 0  "},
        {0, 40, 0, 8, 32, "0 0 0 0  |  0  "},
        // 6/8: a dotted quarter on the second beat of three eighths
        {67, 12, 12, 4, 24, "5.  |  "},
        // nothing: no such note, no length, a start outside the measure
        {128, 8, 0, 8, 32, ""},
        {67, 0, 0, 8, 32, ""},
        {67, 8, 32, 8, 32, ""},
        {67, 8, -1, 8, 32, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MidiRecorder_GetSplitNoteText(c.Note, c.Length, c.Start, c.B, c.M), QString::fromLatin1(c.Text))
            << c.Note << " length " << c.Length << " from " << c.Start;
}

TEST(MidiRecorderTextTest, LineBreaksFollowEveryFourthBarAndRoundingGoesToEven)
{
    // The break goes right after the fourth bar line, and the two spaces that followed the bar now
    // start the new line.
    EXPECT_EQ(MidiRecorder_InsertLineBreakEveryBars(QStringLiteral("1  |  2  |  3  |  4  |  5  |  6"), 4),
              QStringLiteral("1  |  2  |  3  |  4  |\r\n  5  |  6"));
    // The steps and values of these two lines are exact in binary, so they are true ties: 1.5 goes
    // up to 2 and 2.5 down to 2. The third, at 2.56 steps, is no tie and goes to 3.
    EXPECT_FLOAT_EQ(RoundToResolution(0.125f, 0.1875f), 0.25f);  // 1.5 steps
    EXPECT_FLOAT_EQ(RoundToResolution(0.125f, 0.3125f), 0.25f);  // 2.5 steps
    EXPECT_FLOAT_EQ(RoundToResolution(0.125f, 0.32f), 0.375f);
}

// A quantified line: (note, start, length) in 32nds of the meter.
QString QuantifiedText(int32_t AFenZi, int32_t AFenMu, const std::vector<std::array<int32_t, 3>>& ANotes)
{
    // Fills the quantified notes directly, without events or Process, so that the writing of the
    // text is tested alone.
    TrecMidiRecordEventBuffer buffer;
    buffer.SetToDefault();
    buffer.InitMeter_FenZi = AFenZi;
    buffer.InitMeter_FenMu = AFenMu;
    // Read after the meter is set, because the count depends on it: 16 in 2/4, 24 in 3/4 and 6/8.
    // Starts and lengths become fractions of a measure, so 12 in 2/4 is stored as 0.75.
    const auto M = static_cast<float>(buffer.Get32thCountPerMeasure());
    for (const auto& [note, start, length] : ANotes) {
        TrecMidiNoteBufferItem item;
        item.NoteIndex = note;
        item.AtTime_Measure = static_cast<float>(start) / M;
        item.Duration_Measure = static_cast<float>(length) / M;
        buffer.NoteArray_Quantified.push_back(item);
    }
    return buffer.NoteArray_ToString();
}

TEST(MidiRecorderTextTest, QuantifiedLinesJoinTheirNotesInTheirMeter)
{
    // In 2/4 a measure is 16: the first two notes fill it with 12 + 4, and the third, 24 long, is
    // cut into 16 and 8 and tied over the bar. It ends inside the second measure, so no bar line
    // follows.
    EXPECT_EQ(QuantifiedText(2, 4, {{60, 0, 12}, {62, 12, 4}, {64, 16, 24}}), QStringLiteral("1.2_  |  (3-  |  3)  "));
    EXPECT_EQ(QuantifiedText(6, 8, {{67, 0, 12}, {67, 12, 8}, {67, 20, 4}}), QStringLiteral("5.  5  5_  |  "));
    EXPECT_EQ(QuantifiedText(3, 4, {{67, 0, 24}, {69, 24, 8}}), QStringLiteral("5--  |  6  "));
}

TEST(MidiRecorderTextTest, AStartAFloatStepShortOfTheBarLineIsTheBarLine)
{
    // 23 steps of a 24th of a measure plus one add up to a hair below 1.0;
    // the note is written at the bar line instead of being lost.
    TrecMidiRecordEventBuffer buffer;
    buffer.SetToDefault();
    buffer.InitMeter_FenZi = 6;
    buffer.InitMeter_FenMu = 8;
    TrecMidiNoteBufferItem item;
    item.NoteIndex = 67;
    // The largest float below 1.0. Times 24 it is just under 24, which must count as position 0 of
    // the next measure; position 24 lies outside the measure and would give an empty text.
    item.AtTime_Measure = 0.99999994f;
    item.Duration_Measure = 8.0f / 24.0f;
    buffer.NoteArray_Quantified.push_back(item);
    EXPECT_EQ(buffer.NoteArray_ToString(), QStringLiteral("5  "));
}

// ---------------------------------------------------------------- recordings

struct TPlayed {
    float OnMs;
    float OffMs;
    int32_t Note;
    // Channel 0 carries the melody; the case with a note on channel 1 expects it to be left out of
    // the text.
    int32_t Ch = 0;
};

struct TRecording {
    int32_t FenZi = 4;
    int32_t FenMu = 4;
    std::vector<float> Taps;
    std::vector<TPlayed> Notes;
    float EndMs = 0;
    TResolutionMode Resolution = TResolutionMode::rmAuto;
    // When set, two taps make one beat, so taps 250 ms apart give the same tempo as whole-beat
    // taps 500 ms apart.
    bool bHalfBeatPerTap = false;
};

// Taps every AIntervalMs from AFirstMs up to AEndMs.
std::vector<float> TapsEvery(float AFirstMs, float AIntervalMs, float AEndMs)
{
    std::vector<float> taps;
    // The end is included: 1000, 500, 3000 gives five taps. AIntervalMs must be positive, or the
    // loop would not end.
    for (float at = AFirstMs; at <= AEndMs; at += AIntervalMs)
        taps.push_back(at);
    return taps;
}

// The recording's events in time order, in tap mode, processed.
void Record(TrecMidiRecordEventBuffer& ABuffer, const TRecording& ARecording)
{
    // The defaults come first, so that the recording's own settings are laid over them and not
    // reset.
    ABuffer.SetToDefault();
    ABuffer.InitMeter_FenZi = ARecording.FenZi;
    ABuffer.InitMeter_FenMu = ARecording.FenMu;
    ABuffer.ResolutionMode = ARecording.Resolution;
    ABuffer.bHalfBeatPerTap = ARecording.bHalfBeatPerTap;
    ABuffer.RecordMode = TRecordMode::rmManualTap;
    struct TTimed {
        float At;
        std::function<void()> Add;
    };
    std::vector<TTimed> events;
    // Taps are collected before notes, so after the stable sort a tap comes before a note event of
    // the same time. The lambdas copy the tap or note, but refer to ABuffer, which outlives them.
    for (const float tap : ARecording.Taps)
        events.push_back({tap, [&ABuffer, tap] { ABuffer.AddEvent_ManualTap(tap); }});
    for (const TPlayed& n : ARecording.Notes) {
        // The 0 after the time is the position in measures, left empty in tap mode because Process
        // works it out from the taps.
        events.push_back({n.OnMs, [&ABuffer, n] { ABuffer.AddEvent_NoteOn(n.OnMs, 0, n.Ch, n.Note, 100); }});
        events.push_back({n.OffMs, [&ABuffer, n] { ABuffer.AddEvent_NoteOff(n.OffMs, 0, n.Ch, n.Note); }});
    }
    // Stability matters for equal times: when one note ends at 1500 and the next one listed starts
    // at 1500, the release is still added before the new note.
    std::ranges::stable_sort(events, {}, &TTimed::At);
    for (const TTimed& e : events)
        e.Add();
    // The end event must follow all others and come before Process, which turns the collected
    // events into notes.
    ABuffer.AddEvent_End(ARecording.EndMs, 0);
    ABuffer.Process();
}

QString RecordedText(const TRecording& ARecording)
{
    TrecMidiRecordEventBuffer buffer;
    Record(buffer, ARecording);
    return buffer.NoteArray_ToString();
}

// 4/4 at 120: a tap every 500 ms from 1000 ms, the end at 3000 ms.
TRecording At120(std::vector<TPlayed> ANotes)
{
    TRecording r;
    // Five taps 500 ms apart span four beats, so the recording is exactly one 4/4 measure of 2000
    // ms, from 1000 to 3000.
    r.Taps = TapsEvery(1000, 500, 3000);
    r.Notes = std::move(ANotes);
    r.EndMs = 3000;
    return r;
}

// With 2000 ms to a measure, the starts 1000, 1500, 1750 and 2000 fall on 0, 8, 12 and 16 of 32. A
// note is written up to the next start, or to the end of the recording: the last is released at
// 2600 and still becomes a half note. The extra chord note at 1040 lies only 0.64 of a 32nd after
// the first.
TEST(MidiRecorderTest, APlayedMelodyComesBackAsText)
{
    const TPlayed melody[] = {{1000, 1490, 60}, {1500, 1740, 62}, {1750, 1990, 64}, {2000, 2600, 65}};
    const char* const expected = "1  2_3_  4-  |  ";
    const struct {
        const char* Name;
        TRecording Recording;
        const char* Text;
    } cases[] = {
        {"on the taps", At120({melody[0], melody[1], melody[2], melody[3]}), expected},
        {"a chord keeps its first note", At120({melody[0], {1040, 1490, 64}, melody[1], melody[2], melody[3]}),
         expected},
        {"the left hand stays out", At120({melody[0], {1200, 1300, 36, 1}, melody[1], melody[2], melody[3]}), expected},
        {"a note struck just before the first tap is on it",
         At120({{950, 1490, 60}, melody[1], melody[2], melody[3]}), expected},
        {"notes long before the first tap are dropped",
         At120({{700, 800, 55}, melody[0], melody[1], melody[2], melody[3]}), expected},
        {"a late first note has a rest before it", At120({{1250, 1500, 60}, {1500, 1990, 62}, {2000, 2900, 64}}),
         "0_1_  2  3-  |  "},
        {"the Left arrow's rest", At120({{1000, 1490, 60}, {1500, 1990, 0}, {2000, 2900, 64}}), "1  0  3-  |  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedText(c.Recording), QString::fromLatin1(c.Text)) << c.Name;
}

TEST(MidiRecorderTest, TapsSetTheTempoAndHalfBeatTapsTheSameMelodyTwiceAsOften)
{
    TrecMidiRecordEventBuffer buffer;
    Record(buffer, At120({{1000, 1490, 60}, {1500, 1990, 62}, {2000, 2900, 64}}));
    EXPECT_FLOAT_EQ(buffer.InitTempo, 120);
    ASSERT_EQ(buffer.ManualTapItemArray.size(), 5u);
    // The third tap is 1000 ms after the first, half of a 2000 ms measure.
    EXPECT_FLOAT_EQ(buffer.ManualTapItemArray[2].AtTime_Measure, 0.5f);
    EXPECT_FLOAT_EQ(buffer.ManualTapItemArray[2].MsPerMeasure_WithinTap, 2000);

    TRecording half = At120({{1000, 1490, 60}, {1500, 1990, 62}, {2000, 2900, 64}});
    half.Taps = TapsEvery(1000, 250, 3000);
    half.bHalfBeatPerTap = true;
    EXPECT_EQ(RecordedText(half), QStringLiteral("1  2  3-  |  "));

    // Uneven taps: the second beat is slow, the note on it still a quarter.
    TRecording uneven = At120({{1000, 1490, 60}, {1500, 2190, 62}, {2200, 2600, 64}});
    // The second beat lasts 700 ms here. Positions are measured between neighbouring taps, so 2200
    // is exactly the third beat; counted at a steady 500 ms it would be beat 2.4 and the rhythm
    // would change.
    uneven.Taps = {1000, 1500, 2200, 2700, 3200};
    uneven.EndMs = 3200;
    EXPECT_EQ(RecordedText(uneven), QStringLiteral("1  2  3-  |  "));
}

TEST(MidiRecorderTest, TheAutomaticGridFollowsTheTempoAndAFixedOneDoesNot)
{
    const struct {
        float TapMs;
        TResolutionMode Mode;
        int32_t Step32th;
    } cases[] = {
        {500, TResolutionMode::rmAuto, 4},    // 120 beats a minute: eighths
        {1000, TResolutionMode::rmAuto, 2},   // 60: sixteenths
        {1500, TResolutionMode::rmAuto, 1},   // 40: thirty-seconds
        {500, TResolutionMode::rm32th, 1},
        {1500, TResolutionMode::rm8th, 4},
        {1500, TResolutionMode::rm16th, 2},
    };
    for (const auto& c : cases) {
        TRecording r;
        r.Taps = TapsEvery(0, c.TapMs, 4 * c.TapMs);
        // Three notes are the fewest that give a text, and their times scale with the tap so that
        // they stay on the beats at any tempo. The 10 ms lengths are irrelevant to the grid.
        r.Notes = {{0, 10, 60}, {c.TapMs, c.TapMs + 10, 62}, {2 * c.TapMs, 2 * c.TapMs + 10, 64}};
        r.EndMs = 4 * c.TapMs;
        r.Resolution = c.Mode;
        TrecMidiRecordEventBuffer buffer;
        Record(buffer, r);
        EXPECT_FLOAT_EQ(buffer.NoteArray_GetResolution_Measure(0.5f), c.Step32th / 32.0f) << c.TapMs;
    }
    // A sixteenth on the beat stays on the sixteenth grid; on the eighth
    // grid it collapses and the note after it takes the beat.
    TRecording offbeat = At120({{1000, 1100, 60}, {1125, 1490, 62}, {1500, 1990, 64}, {2000, 2900, 65}});
    EXPECT_EQ(RecordedText(offbeat), QStringLiteral("2  3  4-  |  "));
    offbeat.Resolution = TResolutionMode::rm16th;
    EXPECT_EQ(RecordedText(offbeat), QStringLiteral("1__2_.  3  4-  |  "));
}

TEST(MidiRecorderTest, TooFewTapsOrNotesGiveNoTextAndTapsInOneMillisecondCountOnce)
{
    const TPlayed notes[] = {{1000, 1490, 60}, {1500, 1990, 62}, {2000, 2900, 64}};
    TRecording twoTaps = At120({notes[0], notes[1], notes[2]});
    twoTaps.Taps = {1000, 1500};
    TRecording twoNotes = At120({notes[0], notes[1]});
    TRecording doubledTaps = At120({notes[0], notes[1], notes[2]});
    // Three taps, but only two different times, so this must be refused like two taps.
    doubledTaps.Taps = {1000, 1000, 1500};
    for (const TRecording& r : {twoTaps, twoNotes, doubledTaps}) {
        TrecMidiRecordEventBuffer buffer;
        Record(buffer, r);
        // The refusal shows already in the raw notes, so the empty text is not merely a failure to
        // write them.
        EXPECT_TRUE(buffer.NoteArray_Raw.empty());
        EXPECT_TRUE(buffer.NoteArray_ToString().isEmpty());
    }

    TRecording doubledButEnough = At120({notes[0], notes[1], notes[2]});
    doubledButEnough.Taps = {1000, 1000, 1500, 2000, 2000, 2500, 3000};
    TrecMidiRecordEventBuffer buffer;
    Record(buffer, doubledButEnough);
    EXPECT_FLOAT_EQ(buffer.InitTempo, 120);
    // Two taps of the same time kept side by side would span 0 ms and give a measure of no length.
    for (const TManualTapItem& tap : buffer.ManualTapItemArray)
        EXPECT_GT(tap.MsPerMeasure_WithinTap, 0);
    EXPECT_EQ(buffer.NoteArray_ToString(), QStringLiteral("1  2  3-  |  "));
}

TEST(MidiRecorderTest, LongMelodiesBreakTheLineAfterEveryFourthBar)
{
    TRecording r;
    // 10000 ms at 2000 ms a measure make five bars, one whole note in each, so the break falls
    // before the fifth.
    r.Taps = TapsEvery(0, 500, 10000);
    r.Notes = {{0, 1990, 60}, {2000, 3990, 62}, {4000, 5990, 64}, {6000, 7990, 65}, {8000, 9990, 67}};
    r.EndMs = 10000;
    EXPECT_EQ(RecordedText(r), QStringLiteral("1---  |  2---  |  3---  |  4---  |\r\n  5---  |  "));
}

TEST(MidiRecorderTest, InMetronomeModeTheCallerGivesTheMeasures)
{
    TrecMidiRecordEventBuffer buffer;
    buffer.SetToDefault();
    buffer.InitMeter_FenZi = 4;
    buffer.RecordMode = TRecordMode::rmMetronome;
    // No taps are added; the second argument gives the position in measures, here the time divided
    // by 2000 ms. The small gap from 0.245 to 0.25 does not become a rest.
    buffer.AddEvent_NoteOn(0, 0, 0, 60, 100);
    buffer.AddEvent_NoteOff(490, 0.245f, 0, 60);
    buffer.AddEvent_NoteOn(500, 0.25f, 0, 62, 100);
    buffer.AddEvent_NoteOff(990, 0.495f, 0, 62);
    buffer.AddEvent_NoteOn(1000, 0.5f, 0, 64, 100);
    buffer.AddEvent_NoteOff(1500, 0.75f, 0, 64);
    // The end at 1.0 stretches the last note, released at 0.75, to a half note that closes the
    // bar.
    buffer.AddEvent_End(2000, 1.0f);
    buffer.Process();
    EXPECT_EQ(buffer.NoteArray_ToString(), QStringLiteral("1  2  3-  |  "));
}

} // namespace
