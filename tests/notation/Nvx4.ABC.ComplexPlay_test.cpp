/*
 * Checks how the "{cpo:...}" play marks are read, written back and turned into playing data. A
 * mark is first split into a type letter, a list of passes and the data after "=", and the data
 * then goes to the record for that type: measure order, tempo, voice settings or rhythm. The tests
 * follow the same path, first the mark as a whole and then each record on its own, with the tempo
 * curve and the drum items as the computed results. Numbers in the text count from 1 while the
 * records count from 0, so many expected values are one lower than what is written.
 */
#include "Nvx4.ABC.ComplexPlay.h"

#include "NotationTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

namespace {

// Hands back the mark even when the text is refused; a test asks IsInvalid afterwards.
TrecComplexPlay Mark(const QString& AText)
{
    TrecComplexPlay mark;
    mark.FromABCText(AText);
    return mark;
}

// The passes of a mark as their 1-based numbers ("13").
QString Passes(const TrecComplexPlay& AMark) { return AMark.recPassIndex.ToABCText(); }

// Writes each range as start+length, counted from 0, so "1-4" in the mark appears as "0+4". A
// difference then shows whether the start or the length is wrong.
QString RangesText(const TrecNvx5RepeatRangeArray& AOrder)
{
    QStringList parts;
    for (const TQkRange& r : AOrder.RangeArray)
        parts << QStringLiteral("%1+%2").arg(r.StartIndex).arg(r.Length);
    return parts.join(u' ');
}

// Adds up the step lengths in quarter notes. It sees the normal-mode steps alone, so a pattern in
// simple mode isn't measured by it.
float TotalLength(const TrecComplexRhythmDataItems& APattern)
{
    return std::accumulate(APattern.Data_NormalMode.begin(), APattern.Data_NormalMode.end(), 0.0f,
                           [](float s, const TrecComplexRhythmDataItem& i) { return s + i.Duration_4th; });
}

} // namespace

TEST(ComplexPlayMark, TypeLetterPassListAndData)
{
    // Each digit of the pass list is a pass of its own: "13" means the first and third, not the
    // thirteenth. No list, "0" and "-1" all stand for any pass, written as -1, and the label then
    // omits the passes. A type can be recognised in a mark that is still invalid, as in "PT=", so
    // looking at the type alone isn't enough.
    const struct {
        const char* Text;
        TComplexPlayType Type;
        const char* Passes;
        bool bValid;
        const char* Label;
    } cases[] = {
        {"{cpo:PO=1-4,9-12}", cptOrder, "-1", true, "PO"},
        {"{cpo:PT13=90}", cptTempo, "13", true, "PT13"},
        {"{cpo:PT0=90}", cptTempo, "-1", true, "PT"},
        {"{cpo:PT-1=90}", cptTempo, "-1", true, "PT"},
        {"{cpo:PT10=90}", cptTempo, "1", true, "PT1"}, // the digit 0 is ignored
        {"{cpo:PR2=NewDefault}", cptRhythm, "2", true, "PR2"},
        {"{cpo:PV={V=1,Y=90}}", cptVoiceVolumeTranspose, "-1", true, "PV"},
        {"{cpo:PT=}", cptTempo, "-1", false, "PT"},        // no data
        {"{cpo:PT}", cptTempo, "", false, "PT"},           // no "=": the type alone
        {"{cpo:PX=90}", ComplexPlayType_None, "", false, ""}, // no type letter
        {"{cpo:PTx=90}", cptTempo, "", false, "PT"},       // a pass list without passes
        {"cpo:PT=90", ComplexPlayType_None, "", false, ""},
        {"{cpo:PT=90", ComplexPlayType_None, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TrecComplexPlay mark = Mark(QString::fromUtf8(c.Text));
        EXPECT_EQ(mark.aType, c.Type);
        EXPECT_EQ(Passes(mark), QString::fromUtf8(c.Passes));
        EXPECT_EQ(mark.IsInvalid(), !c.bValid);
        EXPECT_EQ(mark.ToHMIText(), QString::fromUtf8(c.Label));
    }
    const TrecComplexPlay tempo = Mark("{cpo:PT13=90}");
    EXPECT_TRUE(tempo.IsValidAndIsTempo());
    EXPECT_FALSE(tempo.IsValidAndIsOrder());
    // Indexes count from 0 here: passes 1 and 3 are the indexes 0 and 2. A -1 is simply out of
    // range and doesn't mean any pass, though the text form uses it that way.
    EXPECT_TRUE(tempo.CheckPassIndex(0));
    EXPECT_FALSE(tempo.CheckPassIndex(1));
    EXPECT_TRUE(tempo.CheckPassIndex(2));
    EXPECT_FALSE(tempo.CheckPassIndex(9));
    EXPECT_FALSE(tempo.CheckPassIndex(-1));
}

TEST(ComplexPlayMark, BlanksAndFullWidthCommasReadAsWrittenWithout)
{
    const TrecComplexPlay spaced = Mark(QString::fromUtf8("{cpo:PT 2 = 120 ， 60 ，8}"));
    const TrecComplexPlay plain = Mark("{cpo:PT2=120,60,8}");
    ASSERT_TRUE(plain.IsValidAndIsTempo());
    EXPECT_EQ(Passes(spaced), Passes(plain));
    EXPECT_EQ(spaced.Tempo.ToABCText(), plain.Tempo.ToABCText());
    // The 8 is the third value, so this confirms that both full-width commas separated the values.
    EXPECT_FLOAT_EQ(spaced.Tempo.TimeContinue, 8.0f);
}

TEST(ComplexPlayPasses, WritersAndSetters)
{
    TrecPassIndex passes;
    EXPECT_EQ(passes.ToABCText(), "");
    // A fresh list names no pass and is invalid; any pass is a separate state that has to be set.
    EXPECT_FALSE(passes.IsValid());
    // Passes are added by index and written in ascending order, whatever the order of the calls: 2
    // and 0 give "13".
    passes.Add(2);
    passes.Add(0);
    passes.Add(9); // ignored
    EXPECT_EQ(passes.ToABCText(), "13");
    EXPECT_EQ(passes.ToHMIText(), "13");
    EXPECT_FALSE(passes.Include(9));
    passes.SetToAny();
    EXPECT_EQ(passes.ToABCText(), "-1");
    // The label stays empty for any pass, while the ABC text needs the "-1" to be readable again.
    EXPECT_EQ(passes.ToHMIText(), "");
    // Replaces the earlier setting of any pass instead of joining it.
    passes.SetToSinglePass(8);
    EXPECT_EQ(passes.ToABCText(), "9");
    passes.FromABCText("");
    EXPECT_FALSE(passes.IsValid());
}

TEST(ComplexPlayOrder, ItemsBecomeZeroBasedMeasureRanges)
{
    const struct {
        const char* Data;
        // "7-9" starts at index 6 and lasts 3 measures, so it becomes "6+3". A single number works
        // as an item of a list, where "2" gives "1+1". Items that can't be read, run backwards or
        // start at 0 are skipped, and the others still count.
        const char* Ranges; // start+length, 0-based
    } cases[] = {
        {"5", ""},           // too short to be read
        {"5-5", "4+1"},
        {"3-1", ""},
        {"1-4,5-8", "0+4 4+4"},
        {"2,x,7-9,1-2-3,0-3", "1+1 6+3"},
        {"{1-2},3-4", "2+2"}, // a brace group is no item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        TrecNvx5RepeatRangeArray order;
        order.FromABCText(QString::fromUtf8(c.Data));
        EXPECT_EQ(RangesText(order), QString::fromUtf8(c.Ranges));
        EXPECT_EQ(order.IsInvalid(), QByteArray(c.Ranges).isEmpty());
    }
    EXPECT_TRUE(Mark("{cpo:PO=5}").IsInvalid());
}

TEST(ComplexPlayOrder, TryMergeJoinsNeighboursAndTheWriterReadsBack)
{
    TrecNvx5RepeatRangeArray order;
    order.FromABCText("1-4,5-8");
    order.TryMerge();
    // The ranges 0+4 and 4+4 touch, because the first ends where the second starts. The reader
    // takes the bare data, but the writer puts out the complete mark.
    EXPECT_EQ(order.ToABCText(), "{cpo:PO=1-8}");

    order.FromABCText("1-2,3-3,4-6,8-9,1-4,5-5");
    order.TryMerge();
    // "1-2,3-3,4-6" closes up into 1-6. Measure 7 is missing before 8-9, and 1-4 jumps back, so
    // both start new ranges. Merging joins neighbours in the list and must not sort it, since the
    // sequence is what gets played.
    EXPECT_EQ(order.ToABCText(), "{cpo:PO=1-6,8-9,1-5}");

    const TrecComplexPlay back = Mark(order.ToABCText());
    ASSERT_TRUE(back.IsValidAndIsOrder());
    EXPECT_EQ(back.Order.RangeArray, order.RangeArray);

    order.SetItem(1, TQkRange::Create(3, 0));
    // An empty range set in place is kept and written as nothing between two commas, so the items
    // after it keep their index.
    EXPECT_EQ(order.ToABCText(), "{cpo:PO=1-6,,1-5}");
    order.AddItem(TQkRange::Create(9, 0)); // empty: not added
    EXPECT_EQ(order.GetItemsCount(), 3);
    // The list has the indexes 0 to 2; asking for 3 gives the invalid range instead of reading
    // past the end.
    EXPECT_EQ(order.GetItem(3), TQkRange::Invalid());
    order.DeleteItem(0);
    // Two items are left at this point, so an index of 5 is ignored.
    order.DeleteItem(5);
    EXPECT_EQ(order.ToABCText(), "{cpo:PO=,1-5}");
}

TEST(ComplexPlayTempo, ValuesAndValidity)
{
    const struct {
        const char* Data;
        bool bValid;
        // The order is that of the text: start tempo, end tempo, duration, delay, final tempo. A
        // single number sets start and end alike, and the duration is 4 unless given.
        float Start, End, Continue, Delay, Final;
        // Delay and final tempo are written as a pair once one of them isn't 0; otherwise three
        // values suffice. Numbers are rounded to two decimals in the text alone: 66.666 is written
        // as 66.67, but the record keeps 66.666.
        const char* Written;
    } cases[] = {
        {"90", true, 90, 90, 4, 0, 0, "90,90,4"},
        {"120,60", true, 120, 60, 4, 0, 0, "120,60,4"},
        {"120,60,2.5,1,90", true, 120, 60, 2.5f, 1, 90, "120,60,2.5,1,90"},
        {"120,x,3", false, 0, 0, 4, 0, 0, "0,0,4"},       // no end tempo: not set
        {"120,60,x,1", true, 120, 60, 4, 1, 0, "120,60,4,1,0"}, // an unreadable value keeps its default
        {"120,60,4,-1", false, 120, 60, 4, -1, 0, "120,60,4,-1,0"},
        {"120,60,0", false, 120, 60, 0, 0, 0, "120,60,0"},
        {"x", false, 0, 0, 4, 0, 0, "0,0,4"},
        {"66.666,50,1", true, 66.666f, 50, 1, 0, 0, "66.67,50,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        TrecComplexTempo tempo;
        tempo.FromABCText(QString::fromUtf8(c.Data));
        EXPECT_EQ(tempo.IsInvalid(), !c.bValid);
        EXPECT_FLOAT_EQ(tempo.TempoStart, c.Start);
        EXPECT_FLOAT_EQ(tempo.TempoEnd, c.End);
        EXPECT_FLOAT_EQ(tempo.TimeContinue, c.Continue);
        EXPECT_FLOAT_EQ(tempo.TimeDelay, c.Delay);
        EXPECT_FLOAT_EQ(tempo.TempoFinal, c.Final);
        EXPECT_EQ(tempo.ToABCText(), QString::fromUtf8(c.Written));
    }
    TrecComplexTempo tempo;
    tempo.SetToDefault();
    EXPECT_EQ(tempo.ToABCText(), "120,60,4");
    EXPECT_FLOAT_EQ(tempo.GetTotalTime(), 4.0f);
    // The mark takes over the validity of its record: a negative delay makes the whole mark
    // invalid although its form is right.
    EXPECT_TRUE(Mark("{cpo:PT=120,60,4,-1}").IsInvalid());
}

TEST(ComplexPlayTempo, RampPointsFollowAGeometricCurve)
{
    // The tempo at time t is start * (end / start) ^ (t / duration). From 120 to 60 in 4 seconds,
    // one second gives 120 * 0.5 ^ 0.25 = 100.9. A step of 1.5 would go from 3 to 4.5, so the last
    // point is set at 4. A final tempo adds a second point at the end time, and a constant tempo
    // needs no points in between.
    const struct {
        const char* Name;
        const char* Data;
        float Interval;
        std::vector<float> Times;
        std::vector<float> Tempos;
    } cases[] = {
        {"every second", "120,60,4", 1, {0, 1, 2, 3, 4}, {120, 100.9f, 84.85f, 71.35f, 60}},
        {"with a final tempo", "120,60,4,0,90", 1, {0, 1, 2, 3, 4, 4}, {120, 100.9f, 84.85f, 71.35f, 60, 90}},
        {"steps past the end", "120,60,4", 1.5f, {0, 1.5f, 3, 4}, {120, 92.53f, 71.35f, 60}},
        {"after a delay", "100,200,2,3", 1, {3, 4, 5}, {100, 141.42f, 200}},
        {"constant", "90,90,4,1,60", 1, {1, 5}, {90, 60}},
        {"a zero interval ends", "120,60,4", 0, {0, 4}, {120, 60}},
        {"a negative interval ends", "120,60,4", -1, {0, 4}, {120, 60}},
        {"invalid", "120,60,4,-1", 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecComplexTempo tempo;
        tempo.FromABCText(c.Data);
        // Each array starts with a dummy entry, which has to be gone afterwards, even for the
        // invalid tempo that yields no points.
        std::vector<float> times{-1}, tempos{-1};
        tempo.GetTempoArray(c.Interval, times, tempos);
        ASSERT_EQ(times.size(), c.Times.size());
        ASSERT_EQ(tempos.size(), c.Tempos.size());
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], c.Times[i], 1e-4) << i;
            EXPECT_NEAR(tempos[i], c.Tempos[i], 0.01) << i;
        }
    }
}

TEST(ComplexPlayTempo, AVeryFineIntervalIsSampledWithinBounds)
{
    TrecComplexTempo tempo;
    tempo.FromABCText("120,60,4");
    std::vector<float> times, tempos;
    // Four seconds in steps of a billionth would ask for four billion samples, so the number of
    // points has to be bounded whatever the interval.
    tempo.GetTempoArray(1e-9f, times, tempos);
    ASSERT_FALSE(times.empty());
    EXPECT_LE(times.size(), 10002u);
    // The ramp ends at the first sample within 0.1 s of its end.
    EXPECT_NEAR(times.back(), 3.9f, 1e-3);
    // The curve at 3.9 seconds: 120 * 0.5 ^ (3.9 / 4) is about 61.05.
    EXPECT_NEAR(tempos.back(), 61.05f, 0.05);
}

TEST(ComplexPlayVoice, PlayCodesGoToTheirRecords)
{
    // One group holds a code for each record. "junk" is skipped without spoiling the others, but
    // on its own, as in the last check, it leaves nothing usable and the mark is invalid.
    const TrecComplexPlay mark = Mark(QString::fromUtf8("{cpo:PV2={V=1,Y1=90,K=-2,E=OU,B=100,C=7/64,junk}}"));
    ASSERT_TRUE(mark.IsValidAndIsVoiceVolumeTranspose());
    const TrecComplexVoiceVolumeTranspose& v = mark.VoiceVolumeTranspose;
    // Voice 1 in the text is index 0 in the record, and in the same way Y1 goes to the first
    // volume entry.
    EXPECT_EQ(v.Voice.GetMelodyVoice(), 0);
    EXPECT_EQ(v.Volume.Values[0], 90);
    // A -1 marks a volume that wasn't given, which keeps it apart from a volume of 0.
    EXPECT_EQ(v.Volume.Values[1], -1);
    EXPECT_EQ(v.Transpose.GetExtraTranspose(0), -2);
    // "OU" comes out as twelve semitones, one octave up.
    EXPECT_EQ(v.Effect.Value_Octave.GetTranspose(), 12);
    EXPECT_EQ(v.Expression.Values[0], 100);
    EXPECT_EQ(v.Controller.Values[0].Number, 7);
    EXPECT_EQ(v.Controller.Values[0].Value, 64);

    // Later codes of one kind merge into the record.
    const TrecComplexPlay twoVolumes = Mark("{cpo:PV={Y1=90,Y2=80}}");
    EXPECT_EQ(twoVolumes.VoiceVolumeTranspose.Volume.Values[0], 90);
    EXPECT_EQ(twoVolumes.VoiceVolumeTranspose.Volume.Values[1], 80);

    EXPECT_TRUE(Mark("{cpo:PV=V=1}").IsInvalid()); // not a brace group
    EXPECT_TRUE(Mark("{cpo:PV={junk}}").IsInvalid());
}

TEST(ComplexPlayRhythm, KeywordsAndPatterns)
{
    const struct {
        const char* Data;
        bool bValid;
        TComplexRhythmType Type;
        // Tells whether the type is one of the two Init kinds, with or without a rhythm.
        bool bInitParam;
        // Says that the type can carry a pattern, not that it has one: a bare "NewDefault" is true
        // here with 0 steps.
        bool bWithData;
        size_t Steps;
    } cases[] = {
        {"NewDefault", true, crtNewDefaultRhythm, false, true, 0},
        {"InitNone", true, crtInit_NoRhythm, true, false, 0},
        {"InsertCrash", true, crtInsertCrash, false, false, 0},
        {"FillIn,FillIn3", true, crtFillInRhythm, false, true, 8},
        {"InitDefault,Popular2", true, crtInit_DefaultRhythm, true, true, 5},
        {"NewDefault,Popular49", true, crtNewDefaultRhythm, false, true, 0},
        {"NewDefault,Popular02", true, crtNewDefaultRhythm, false, true, 0},
        {"newdefault", false, crtInit_HMI, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        TrecComplexRhythm rhythm;
        rhythm.FromABCText(c.Data);
        EXPECT_EQ(rhythm.IsInvalid(), !c.bValid);
        EXPECT_EQ(rhythm.aType, c.Type);
        EXPECT_EQ(rhythm.IsInitParam(), c.bInitParam);
        EXPECT_EQ(rhythm.WithRhythmData(), c.bWithData);
        EXPECT_EQ(rhythm.RhythmData.Data_NormalMode.size(), c.Steps);
    }
    EXPECT_TRUE(Mark("{cpo:PR=InsertCrash}").Rhythm.IsInsertCrash());
    EXPECT_TRUE(Mark("{cpo:PR=FillIn}").Rhythm.IsNewDefaultAndFillIn());

    // An unknown preset gives an empty pattern and no drum items.
    const TrecComplexPlay unknown = Mark("{cpo:PR=NewDefault,Popular49}");
    EXPECT_TRUE(unknown.IsValidAndIsRhythm());
    EXPECT_TRUE(unknown.Rhythm.RhythmData.IsInvalid());
    EXPECT_TRUE(unknown.Rhythm.GetMidiBufferItems({4, 4}, 4, 100).IsEmpty());
}

TEST(ComplexPlayRhythm, DrumStepsReadNamesAndLengthMarks)
{
    // A step lasts one quarter. Each "_" halves it and "." adds half again, so "_." gives 0.5 *
    // 1.5 = 0.75, while each "-" adds a quarter, so "--" gives 3. Drum names become MIDI note
    // numbers.
    const struct {
        const char* Text;
        std::vector<uint8_t> Notes;
        float Length;
        bool bRest;
    } cases[] = {
        {"(大鼓+镲)_.", {35, 42}, 0.75f, false},
        {"(小鼓)--", {38}, 3.0f, false},
        {"(0)", {0}, 1.0f, true},
        {"(大鼓+无此鼓)__", {35}, 0.25f, false}, // a name of no drum is left out
        {"(开镲)-_.", {46}, 2.0f, false},        // dashes decide alone
        {"大鼓_", {}, 0, false},                 // no parentheses
        {"(大鼓", {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecComplexRhythmDataItem step;
        step.FromABCText(QString::fromUtf8(c.Text));
        EXPECT_EQ(step.Notes, c.Notes);
        EXPECT_FLOAT_EQ(step.Duration_4th, c.Length);
        // A rest carries the note 0 in its list. That entry is what separates it from an invalid
        // step, whose list is empty.
        EXPECT_EQ(step.IsRest(), c.bRest);
        EXPECT_EQ(step.IsInvalid(), c.Notes.empty());
    }
}

TEST(ComplexPlayRhythm, APatternOfStepsBecomesMidiItems)
{
    // The bare drum name in the second place leaves no gap in time: the rest after it starts as
    // soon as the first step ends.
    const TrecComplexPlay mark = Mark(QString::fromUtf8("{cpo:PR=NewDefault,{(大鼓+镲)_.,大鼓,(0)_,(小鼓)}}"));
    ASSERT_TRUE(mark.IsValidAndIsRhythm());
    const TrecComplexRhythmDataItems& pattern = mark.Rhythm.RhythmData;
    ASSERT_EQ(pattern.Data_NormalMode.size(), 3u); // the step without parentheses is skipped
    const TrecMidiDataBufferItems items = mark.Rhythm.GetMidiBufferItems({4, 4}, 4, 90);
    ASSERT_EQ(items.Value.size(), 3u);
    EXPECT_EQ(items.Value[0].Notes, (std::vector<uint8_t>{35, 42}));
    EXPECT_EQ(items.Value[0].vel, 90);
    EXPECT_FLOAT_EQ(items.Value[0].AtTime_4th, 0.0f);
    // A rest leaves the pattern's note 0 behind and is sent as note 1 with velocity 1, so its time
    // is still held by an item.
    EXPECT_EQ(items.Value[1].Notes, std::vector<uint8_t>{1}); // a rest
    EXPECT_EQ(items.Value[1].vel, 1);
    EXPECT_FLOAT_EQ(items.Value[1].AtTime_4th, 0.75f);
    // Start times add up the lengths before them: 0.75 for the first step and 0.5 for the rest
    // make 1.25.
    EXPECT_FLOAT_EQ(items.Value[2].AtTime_4th, 1.25f);
    EXPECT_FLOAT_EQ(items.Value[2].Duration_4th, 1.0f);

    // A 0/0 metre or a length of 0 gives no items, so both have to be caught before any item is
    // made.
    EXPECT_TRUE(mark.Rhythm.GetMidiBufferItems({0, 0}, 4, 90).IsEmpty());
    EXPECT_TRUE(mark.Rhythm.GetMidiBufferItems({4, 4}, 0, 90).IsEmpty());
    // The preset exists, but InsertCrash is a type without rhythm data and so yields no items.
    EXPECT_TRUE(Mark("{cpo:PR=InsertCrash,Popular1}").Rhythm.GetMidiBufferItems({4, 4}, 4, 90).IsEmpty());

    const TrecComplexPlay metronome = Mark("{cpo:PR=NewDefault,Metronome1}");
    // The metronome runs in simple mode, where four items come from the metre and length passed
    // in.
    EXPECT_TRUE(metronome.Rhythm.RhythmData.bSimpleMode);
    EXPECT_EQ(metronome.Rhythm.GetMidiBufferItems({4, 4}, 4, 90).Value.size(), 4u);
}

TEST(ComplexPlayRhythm, EveryPresetResolvesItsDrumsAndHasItsLength)
{
    // Every preset lasts 4 quarters but these.
    const struct {
        const char* Prefix;
        int32_t Count;
        // Maps a preset number to its length in quarters. Some sums fall slightly short of a whole
        // number, such as 3.998, so a change to a preset's step lengths must be entered here too.
        std::map<int32_t, float> OtherLengths;
    } presets[] = {
        {"Popular", 48, {{27, 3.0f}, {28, 3.0f}, {29, 3.998f}, {30, 3.996f}, {31, 3.996f}}},
        {"FillIn", 15, {{10, 4.25f}, {14, 3.75f}, {15, 3.75f}}},
    };
    for (const auto& p : presets) {
        for (int32_t n = 1; n <= p.Count; ++n) {
            SCOPED_TRACE(::testing::Message() << p.Prefix << n);
            // A new pattern for each number, so steps left from the preset before can't hide one
            // that failed to load.
            TrecComplexRhythmDataItems pattern;
            pattern.FromABCText(QStringLiteral("%1%2").arg(QLatin1String(p.Prefix)).arg(n));
            ASSERT_FALSE(pattern.IsInvalid());
            // An invalid step would be one whose drum names were all unknown, so this catches a
            // misspelt name in a preset.
            for (const TrecComplexRhythmDataItem& step : pattern.Data_NormalMode)
                EXPECT_FALSE(step.IsInvalid());
            const auto other = p.OtherLengths.find(n);
            EXPECT_NEAR(TotalLength(pattern), other == p.OtherLengths.end() ? 4.0f : other->second, 1e-4);
        }
    }
    TrecComplexRhythmDataItems pattern;
    // The presets end at 15; the next number gives an empty pattern.
    pattern.FromABCText("FillIn16");
    EXPECT_TRUE(pattern.IsInvalid());
    pattern.NormalMode_SetToPopularType(-1);
    EXPECT_TRUE(pattern.IsInvalid());
    // Popular 15 has a rest in its seventh step.
    pattern.FromABCText("Popular15");
    EXPECT_TRUE(pattern.Data_NormalMode[6].IsRest());
}

TEST(ComplexPlayElement, TheTagReaderReadsTheBracedMark)
{
    const QString text = QStringLiteral("xx{cpo:PT2=90}yy");
    // The range leaves out both braces: it covers 3 to 12, with the closing brace at 13. The
    // reader's end index is therefore 12, and the caller has to step over the brace itself.
    const TQkRange inner = TQkRange::Create(3, 10); // "cpo:PT2=90"
    TrecComplexPlay mark;
    int32_t end = 0;
    ASSERT_TRUE(ABC_ParseTextElement_ComplexPlay(text, inner, mark, end));
    EXPECT_EQ(end, 12);
    EXPECT_TRUE(mark.IsValidAndIsTempo());
    EXPECT_EQ(mark.ToHMIText(), "PT2");

    const QString invalid = QStringLiteral("cpo:PT=120,60,4,-1");
    EXPECT_FALSE(ABC_ParseTextElement_ComplexPlay(invalid, Whole(invalid), mark, end));
    EXPECT_EQ(end, -1);
    // The mark still held the tempo read above, so a failed read must clear it. Otherwise the old
    // mark would be taken for the new one.
    EXPECT_EQ(mark.aType, ComplexPlayType_None);
    const QString other = QStringLiteral("GAP:2");
    EXPECT_FALSE(ABC_ParseTextElement_ComplexPlay(other, Whole(other), mark, end));
    // An invalid range is refused without looking at the text.
    EXPECT_FALSE(ABC_ParseTextElement_ComplexPlay(other, TQkRange::Invalid(), mark, end));
}

TEST(ComplexPlayOverlay, DefaultsAreTwentyByTen)
{
    TrecOverlaySymbolParams params;
    // Both fields are moved away from the expected values first, so the checks prove that
    // SetToDefault writes them.
    params.bFullOverlay = true;
    params.ASize = {1, 1};
    params.SetToDefault();
    EXPECT_EQ(params.ASize, TGPSizeF(20, 10));
    EXPECT_FALSE(params.bFullOverlay);
}
