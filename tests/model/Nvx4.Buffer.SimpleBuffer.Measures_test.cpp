#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr float Eps = 1e-4f;

std::vector<TQkRange> MeasureRanges(const TNvx4SimpleBuffer& AModel)
{
    std::vector<TQkRange> ranges;
    for (const TrecNvx4MeasureInfoItem& measure : AModel.Layout().MeasureInfoArray)
        ranges.push_back(measure.BasicIndexRange);
    return ranges;
}

// ---------------------------------------------------------------------------
// Measures

TEST(SimpleBufferMeasuresTest, BarlinesAndReturnsCutTheVoiceIntoMeasures)
{
    struct TCase {
        const char* Voice;
        std::vector<TQkRange> Measures;
        // Symbols that lie in no measure.
        std::vector<int32_t> Outside;
    };
    const auto r = TQkRange::Create2;
    const TCase cases[] = {
        // The last measure closes at the last symbol without a barline.
        {"1 2 3 4 | 5 6", {r(0, 4), r(5, 6)}, {}},
        // A return after a barline closes nothing and belongs to no measure.
        {"1 2 3 4 | $", {r(0, 4)}, {5}},
        // The second of two barlines opens the next measure and belongs to it.
        {"1 2 | | 3 4", {r(0, 2), r(3, 5)}, {}},
        // A return closes the measure at the symbol before it.
        {"1 2 3 4 $", {r(0, 3)}, {4}},
        {"1 2 $ 3 4 |", {r(0, 1), r(3, 5)}, {2}},
        // A leading barline opens the first measure.
        {"| 1 |", {r(0, 2)}, {}},
        // A meter and an accompaniment marker give a measure content too.
        {"1 | 3/4 | ( |", {r(0, 1), r(2, 3), r(4, 5)}, {}},
        {"$ $", {}, {0, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(VoiceDoc(c.Voice));
        const TNvx4SimpleBuffer& model = score.Model;
        EXPECT_EQ(MeasureRanges(model), c.Measures);
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
            SCOPED_TRACE(i);
            const bool bOutside = std::find(c.Outside.begin(), c.Outside.end(), i) != c.Outside.end();
            const int32_t measure = model.GetMeasureIndexFromBasicIndex(i);
            EXPECT_EQ(measure < 0, bOutside);
            if (measure >= 0) {
                EXPECT_TRUE(model.Layout().MeasureInfoArray[measure].BasicIndexRange.Include(i));
            }
        }
    }
}

TEST(SimpleBufferMeasuresTest, NotesGetTheirDurationsAndPlacesInTheirMeasures)
{
    TCompiledScore score(VoiceDoc("3/4 1 2_ 3_ 4. 5_ | 6- 7 | 2/4 1"));
    const TNvx4SimpleBuffer& model = score.Model;
    struct TRow {
        float DV;
        float Before;
        bool bFullBefore;
        bool bFullAfter;
    };
    // Meter, five notes, barline, two notes, barline, meter, note.
    const TRow rows[] = {{0, 0, true, true},      {1, 0, true, true},      {0.5f, 1, true, false},
                         {0.5f, 1.5f, false, true}, {1.5f, 2, true, false}, {0.5f, 3.5f, false, true},
                         {0, 4, true, true},      {2, 0, true, true},      {1, 2, true, true},
                         {0, 3, true, true},      {0, 0, true, true},      {1, 0, true, true}};
    ASSERT_EQ(model.Basic_GetCount(), static_cast<int32_t>(std::size(rows)));
    for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        const TrecNvx4CalcInfo_DV& dv = model.Basic_GetSymbol(i)->CalcInfo.DV;
        EXPECT_NEAR(dv.DV, rows[i].DV, Eps);
        EXPECT_NEAR(dv.DVSumWithinMeasure_Before, rows[i].Before, Eps);
        EXPECT_NEAR(dv.DVSumWithinMeasure_After, rows[i].Before + rows[i].DV, Eps);
        EXPECT_EQ(dv.bAtFullBeat_Before, rows[i].bFullBefore);
        EXPECT_EQ(dv.bAtFullBeat_After, rows[i].bFullAfter);
    }
    // Each measure keeps the meter in force where it closes.
    ASSERT_EQ(model.Measure_GetCount(), 3);
    const TrecNvx4Meter meters[] = {{3, 4}, {3, 4}, {2, 4}};
    const float sums[] = {4, 3, 1};
    for (int32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(model.Measure_GetMeter(m), meters[m]);
        EXPECT_NEAR(model.Measure_GetDVSum(m), sums[m], Eps);
    }
    EXPECT_NEAR(model.GetTotalDuration(TQkRange::Create(0, model.Basic_GetCount())), 8, Eps);
}

TEST(SimpleBufferMeasuresTest, WithoutAMeterTheMeasuresAreInFourFour)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5"));
    EXPECT_EQ(score.Model.Measure_GetMeter(0), TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(score.Model.Measure_GetMeter(1), TrecNvx4Meter::Create(4, 4));
    // The running meter of the lines starts as the song's.
    EXPECT_EQ(score.Model.Measure_GetFinalMeter(0), TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(score.Model.Measure_GetFinalMeter(1), TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(score.Model.GetUCDV(0), dvgiuc4th);
}

// ---------------------------------------------------------------------------
// Full beats

TEST(SimpleBufferMeasuresTest, FullBeatsAreWholeBeatGroupsOfTheMeter)
{
    TDrawingGlobalsScope globals;
    struct TCase {
        const char* Name;
        TrecNvx4Meter Meter;
        float Pos;
        bool b38IsDottedQuarter;
        bool Expected;
    };
    const TCase cases[] = {
        {"6/8 at a dotted quarter", {6, 8}, 1.5f, true, true},
        {"6/8 at a quarter", {6, 8}, 1.0f, true, false},
        {"3/8 at an eighth, grouped by eighths", {3, 8}, 0.5f, false, true},
        {"3/8 at an eighth, grouped by dotted quarters", {3, 8}, 0.5f, true, false},
        {"2/4 at the bar start", {2, 4}, 0, true, true},
        {"4/4 within the tolerance", {4, 4}, 2.995f, true, true},
        {"4/4 off the beat", {4, 4}, 2.5f, true, false},
        {"a negative position", {4, 4}, -1, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GetDocOptions().Param_SpecialMeter.bUCDVIs4thDotForMeter38 = c.b38IsDottedQuarter;
        EXPECT_EQ(TNvx4SimpleBuffer::_IsAtFullBeatPos(c.Meter, c.Pos), c.Expected);
    }
}

// ---------------------------------------------------------------------------
// Songs

TEST(SimpleBufferMeasuresTest, SongsKnowTheirMeasuresAndStartInFourFourAtOneHundredTwenty)
{
    TCompiledScore score(VoiceDoc("1 2 | 3 4 $(False,0,1,False,False,True) 5 6 | 7 $"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.SectionInfo_GetCount(), 2);
    EXPECT_EQ(model.Layout().SectionInfoArray[0].MeasureIndexRange, TQkRange::Create2(0, 1));
    EXPECT_EQ(model.Layout().SectionInfoArray[1].MeasureIndexRange, TQkRange::Create2(2, 3));
    // Each song's line ends at its return.
    EXPECT_EQ(model.Layout().SectionInfoArray[0].LineIndexRange, TQkRange::Create(0, 1));
    EXPECT_EQ(model.Layout().SectionInfoArray[1].LineIndexRange, TQkRange::Create(1, 1));
    for (const TrecNvx4SectionInfoItem& song : model.Layout().SectionInfoArray) {
        const TrecNvx5MeterAndKeyAndTempo& init = song.InitMeterAndKeyAndTempo_FromTitleBlock;
        EXPECT_EQ(init.Meter, TrecNvx4Meter::Create(4, 4));
        EXPECT_TRUE(init.KeyIsValid());
        EXPECT_FLOAT_EQ(init.Tempo, 120);
    }
    // Each line is a system of one part, its measures the system measures.
    EXPECT_EQ(model.Layout().SectionInfoArray[0].SystemLineIndexRange, TQkRange::Create(0, 1));
    EXPECT_EQ(model.Layout().SectionInfoArray[1].SystemLineIndexRange, TQkRange::Create(1, 1));
    EXPECT_EQ(model.Layout().SectionInfoArray[1].SystemMeasureIndexRange, TQkRange::Create2(2, 3));
}

// ---------------------------------------------------------------------------
// Accompaniment passages

TEST(SimpleBufferMeasuresTest, AccompanimentPassagesRunFromAStartToAnEndMarkerOfTheirSong)
{
    struct TCase {
        const char* Voice;
        std::vector<TQkRange> Passages;
    };
    const auto r = TQkRange::Create2;
    const TCase cases[] = {
        {"1 ( 2 3 ) 4", {r(1, 4)}},
        // A start marker without an end marks nothing.
        {"1 ( 2 3", {}},
        // A second start marker starts the passage again; an end without a start ends nothing.
        {"( 1 ( 2 ) 3 )", {r(2, 4)}},
        // A passage does not reach into the next song.
        {"( 1 $(False,0,1,False,False,True) 2 )", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(VoiceDoc(c.Voice),
                             [](TNvx4SimpleBuffer&) { GetDocOptions().Param_Accomp.NoteSubStyle = nssSmallSize; });
        const TNvx4SimpleBuffer& model = score.Model;
        EXPECT_EQ(model.Layout().AccompMarkerRangeArray, c.Passages);
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
            SCOPED_TRACE(i);
            const TNvx4Symbol& symbol = *model.Basic_GetSymbol(i);
            bool bInside = false;
            for (const TQkRange& passage : c.Passages)
                bInside = bInside || passage.Include(i);
            EXPECT_EQ(symbol.GetSubStyle(), bInside ? nssSmallSize : nssNormal);
            // Own bounds as the symbol is drawn.
            EXPECT_EQ(symbol.CalcInfo.Bounds_Self.Layout, symbol.GetBounds());
        }
    }
}

TEST(SimpleBufferMeasuresTest, AnAccompanimentNoteIsMeasuredInItsSmallerStyle)
{
    const auto build = [](const char* AVoice) {
        return std::make_unique<TCompiledScore>(
            VoiceDoc(AVoice), [](TNvx4SimpleBuffer&) { GetDocOptions().Param_Accomp.NoteSubStyle = nssSmallSize; });
    };
    const auto plain = build("1");
    const float plainHeight = plain->Model.Basic_GetSymbol(0)->CalcInfo.Bounds_Self.Layout.Height;
    const auto accomp = build("( 1 )");
    EXPECT_LT(accomp->Model.Basic_GetSymbol(1)->CalcInfo.Bounds_Self.Layout.Height, plainHeight);
}

// ---------------------------------------------------------------------------
// Measure queries

TEST(SimpleBufferMeasuresTest, MeasureQueriesAnswerFromTheMeasuresRange)
{
    TCompiledScore score(VoiceDoc("1 2 3_ 4 | | 3/4 5 6 7 | $"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetCount(), 2);
    // Measure 0 is 0..4, measure 1 is 5..10 (it opens with its barline); 11 is the return.
    EXPECT_EQ(model.Measure_GetBasicIndexRange_NoBarline(0), TQkRange::Create2(0, 3));
    EXPECT_EQ(model.Measure_GetBasicIndexRange_NoBarline(1), TQkRange::Create2(5, 9));
    EXPECT_EQ(model.Measure_GetLeftBarline(0), -1);
    EXPECT_EQ(model.Measure_GetLeftBarline(1), 5);
    EXPECT_EQ(model.Measure_GetRightBarline(0), 4);
    EXPECT_EQ(model.Measure_GetFirstNote(1), 7);
    EXPECT_TRUE(model.Measure_HasNote(1));
    EXPECT_EQ(model.GetBasicIndexRangeFromMeasureRange(TQkRange::Create2(0, 1)), TQkRange::Create2(0, 10));

    // The extra length against a meter, or against the final meter when none is given.
    EXPECT_NEAR(model.Measure_GetExtraDV(0, TrecNvx4Meter::Create(4, 4)), -0.5f, Eps);
    EXPECT_NEAR(model.Measure_GetExtraDV(1, TrecNvx4Meter::Create(2, 4)), 1.0f, Eps);
    EXPECT_EQ(model.Measure_GetExtraDV(1, TrecNvx4Meter::Create(0, 4)), 0);
    // Measure 0's final meter is 4/4.
    EXPECT_NEAR(model.Measure_GetExtraDV(0, TrecNvx4Meter::Create(0, 0)), -0.5f, Eps);

    // A range that starts or ends at a return takes the measures of its other symbols.
    struct TCase {
        TQkRange Basic;
        TQkRange Measures;
    };
    const TCase cases[] = {
        {TQkRange::Create2(3, 11), TQkRange::Create2(0, 1)},
        {TQkRange::Create2(11, 11), TQkRange::Invalid()},
        {TQkRange::Create2(6, 6), TQkRange::Create2(1, 1)},
        {TQkRange::Create2(10, 12), TQkRange::Invalid()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Basic.StartIndex);
        EXPECT_EQ(model.GetMeasureRangeFromBasicIndexRange(c.Basic), c.Measures);
    }
}

TEST(SimpleBufferMeasuresTest, ARangeStartingAtAReturnStartsAtTheNextSymbolsMeasure)
{
    TCompiledScore score(VoiceDoc("1 2 | $ 3 4 | 5"));
    EXPECT_EQ(score.Model.GetMeasureRangeFromBasicIndexRange(TQkRange::Create2(3, 7)), TQkRange::Create2(1, 2));
}

TEST(SimpleBufferMeasuresTest, APickupIsAShortFirstMeasureOfItsSong)
{
    TCompiledScore score(VoiceDoc("5 | 1 2 3 4 | 5 $(False,0,1,False,False,True) 1 2"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetCount(), 4);
    // The final meters come with the lines; here the measures are given theirs.
    for (TrecNvx4MeasureInfoItem& measure : TNvx4SimpleBufferTestAccess::Layout(model).MeasureInfoArray)
        measure.Meter_Final = TrecNvx4Meter::Create(4, 4);
    EXPECT_TRUE(model.Measure_IsPickupMeasure(0));
    // Short, but not first in its song.
    EXPECT_FALSE(model.Measure_IsPickupMeasure(2));
    // First, but alone in its song.
    EXPECT_FALSE(model.Measure_IsPickupMeasure(3));
    EXPECT_FALSE(model.Measure_IsPickupMeasure(1));
    EXPECT_FALSE(model.Measure_IsPickupMeasure(4));
}

// ---------------------------------------------------------------------------
// Meters in force

TEST(SimpleBufferMeasuresTest, FinalMeterOfAReturnIsThatOfTheMeasureBeforeIt)
{
    TCompiledScore score(VoiceDoc("1 2 | 3/4 1 2 3 $ 4 | 6/8 5 6 $"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetCount(), 4);
    // The lines carry the running meter from measure to measure.
    const TrecNvx4Meter finals[] = {{4, 4}, {3, 4}, {3, 4}, {6, 8}};
    for (int32_t m = 0; m < 4; ++m)
        EXPECT_EQ(model.Measure_GetFinalMeter(m), finals[m]);
    EXPECT_EQ(model.GetFinalMeterFromBasicIndex(4, false), TrecNvx4Meter::Create(3, 4));
    EXPECT_EQ(model.GetFinalMeterFromBasicIndex(7, true), TrecNvx4Meter::Create(3, 4));
    EXPECT_EQ(model.GetFinalMeterFromBasicIndex(7, false), TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(model.GetFinalMeterFromBasicIndex(model.Basic_GetLast(), true), TrecNvx4Meter::Create(6, 8));
    EXPECT_EQ(model.GetFinalMeterFromBasicIndex(-1, true), TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(model.Measure_GetFinalMeter(4), TrecNvx4Meter::Create(0, 0));
    // Full beats follow the final meter: in 6/8 a beat is a dotted quarter.
    const int32_t six = model.Basic_GetLast() - 1;
    ASSERT_TRUE(model.Basic_IsNote(six));
    EXPECT_FALSE(model.Basic_GetCalcInfoPtr(six - 1)->DV.bAtFullBeat_After);
    EXPECT_EQ(model.GetUCDV(six), dvgiuc4thDot);
}

TEST(SimpleBufferMeasuresTest, FullBeatsOfAMeasureWhoseMeterChangesInsideFollowItsFinalMeterThroughout)
{
    // 0:1_ 1:2_ 2:6/8 3:3_ 4:4_ 5:| 6:5 7:|. The notes before the change
    // were first placed by the quarter beat; the measure's final meter is
    // 6/8, whose beat is a dotted quarter.
    TCompiledScore score(VoiceDoc("1_ 2_ 6/8 3_ 4_ | 5 |"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetFinalMeter(0), TrecNvx4Meter::Create(6, 8));
    const bool fullAfter[] = {false, false, false, true, false, false};
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Basic_GetCalcInfoPtr(i)->DV.bAtFullBeat_After, fullAfter[i]);
    }
}

TEST(SimpleBufferMeasuresTest, MeterByScanTakesChangesBeforeAndInsideTheMeasureButNotOnItsClosingBarline)
{
    TCompiledScore score(VoiceDoc("1 2 | 3 4 | 3/4 5 6 7 |"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetCount(), 3);
    // A page title block placed at the first barline sets 6/8 there.
    TrecNvx5MeterAndKeyAndTempo sixEight;
    sixEight.SetToInvalid();
    sixEight.Meter = TrecNvx4Meter::Create(6, 8);
    PlacePageTitleBlock(model, 2, sixEight);

    const TrecNvx4Meter init = TrecNvx4Meter::Create(2, 4);
    EXPECT_EQ(model.GetMeterFromMeasureIndex_ByScan(init, 0), init);
    EXPECT_EQ(model.GetMeterFromMeasureIndex_ByScan(init, 1), TrecNvx4Meter::Create(6, 8));
    EXPECT_EQ(model.GetMeterFromMeasureIndex_ByScan(init, 2), TrecNvx4Meter::Create(3, 4));
    EXPECT_EQ(model.GetMeterFromMeasureIndex_ByScan(init, 3), init);
}

} // namespace
