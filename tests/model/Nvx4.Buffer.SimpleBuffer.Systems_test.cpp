// Systems: braces joining lines into the parts of a system, the system
// measures and meters, bar numbers of several parts, and where a brace goes
// when placed automatically.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBrace.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

// Reduces the layout to the line range of each system, top to bottom, so that a whole division
// into systems can be compared in one expectation.
std::vector<TQkRange> SystemRanges(const TNvx4SimpleBuffer& AModel)
{
    std::vector<TQkRange> ranges;
    for (const TrecNvx4SystemLineInfoItem& system : AModel.Layout().SystemLineInfoArray)
        ranges.push_back(system.LineIndexRange);
    return ranges;
}

} // namespace

TEST(SimpleBufferSystemsTest, TwoLinesUnderABraceAreOneSystemOfTwoParts)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 | 5 6 7 1g |] $", "3 4 5 6 | 7 1g 2g 3g |] $", ".Attachments",
                                   "Brace@@1(-1.50,-0.50) = ZhiKuoHao, Right, 40.0, []"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.System_GetSystemLineCount(), 1);
    const TrecNvx4SystemLineInfoItem& system = model.Layout().SystemLineInfoArray[0];
    EXPECT_GE(system.AttachIndex_Brace, 0);
    EXPECT_EQ(system.NonEmptyLineArray, (std::vector<int32_t>{0, 1}));
    // Measures that sound together in several parts count once in the system range, so two lines
    // of two measures give 2. The normal range counts the measures of every part, which gives 4.
    EXPECT_EQ(system.MeasureIndexRange_System, TQkRange::Create(0, 2));
    EXPECT_EQ(system.MeasureIndexRange_Normal, TQkRange::Create(0, 4));
    EXPECT_TRUE(model.IsMultiParts());
    EXPECT_EQ(model.GetPartIndexFromLineIndex(1), 1);
    EXPECT_EQ(model.System_GetSystemMeasureIndexFromMeasureIndex(3), 1);
    EXPECT_EQ(model.System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(1, 1), 3);
    EXPECT_EQ(model.System_GetMeasureArray_FromSystemMeasure(0), (std::vector<int32_t>{0, 2}));
    // Bar and line numbers count the systems from 1.
    EXPECT_EQ(model.GetBarNumberOfMeasure(2), QStringLiteral("3(1)"));
    EXPECT_EQ(model.GetLineNumberOfLine(1), QStringLiteral("2(1)"));
    // Every measure knows the meter of its system measure.
    EXPECT_EQ(model.Layout().MeasureInfoArray[3].Meter_System, TrecNvx4Meter::Create(4, 4));
}

TEST(SimpleBufferSystemsTest, BracesMakeSystemsOnlyWhereTheyStart)
{
    // Four lines of one measure each, so a system's line range and its number of parts are easy to
    // read off the table.
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 7 | $");
    struct TCase {
        const char* Name;
        QStringList Braces;
        std::vector<TQkRange> Systems;
        std::vector<int32_t> PartCounts;
    };
    const TCase cases[] = {
        {"no brace: a system per line", {}, {TQkRange::Create(0, 1), TQkRange::Create(1, 1), TQkRange::Create(2, 1),
                                             TQkRange::Create(3, 1)}, {1, 1, 1, 1}},
        {"a brace over lines 1 and 2", {score.Brace(1, 1, 2)},
         {TQkRange::Create(0, 1), TQkRange::Create(1, 2), TQkRange::Create(3, 1)}, {1, 2, 1}},
        // It reaches over lines 0 to 2 but hangs on line 1: no system starts anywhere.
        {"a brace over three lines hung on the second", {score.Brace(1, 0, 2)},
         {TQkRange::Create(0, 1), TQkRange::Create(1, 1), TQkRange::Create(2, 1), TQkRange::Create(3, 1)}, {1, 1, 1, 1}},
        {"two braces on one line: the taller", {score.Brace(0, 0, 1), score.Brace(0, 0, 2)},
         {TQkRange::Create(0, 3), TQkRange::Create(3, 1)}, {3, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore compiled(score.Doc(c.Braces));
        EXPECT_EQ(SystemRanges(compiled.Model), c.Systems);
        std::vector<int32_t> parts;
        for (const TrecNvx4SystemLineInfoItem& system : compiled.Model.Layout().SystemLineInfoArray)
            parts.push_back(system.GetPartsCount());
        EXPECT_EQ(parts, c.PartCounts);
    }
}

TEST(SimpleBufferSystemsTest, AnEmptyLineUnderABraceBelongsToTheSystemButIsNoPart)
{
    TBracedScore score("1 2 | $ $ 3 4 | $ 5 |");
    ASSERT_TRUE(score.Baselines.size() >= 3u);
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 2)}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    EXPECT_EQ(SystemRanges(model), (std::vector<TQkRange>{TQkRange::Create(0, 3), TQkRange::Create(3, 1)}));
    EXPECT_EQ(model.Layout().SystemLineInfoArray[0].NonEmptyLineArray, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(model.GetPartIndexFromLineIndex(1), -1);
    EXPECT_EQ(model.GetPartIndexFromLineIndex(2), 1);
}

TEST(SimpleBufferSystemsTest, ASystemHasTheMeasuresOfItsLongestPart)
{
    TBracedScore score("1 | 2 | 3 | 4 | $ 5 | 6 | 7 | $ 1 | 2 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_EQ(model.System_GetSystemLineCount(), 2);
    const TrecNvx4SystemLineInfoItem& system = model.Layout().SystemLineInfoArray[0];
    EXPECT_EQ(system.MaxMeasureCount_Line, 4);
    EXPECT_EQ(system.MinMeasureCount_Line, 3);
    EXPECT_EQ(system.MeasureIndexRange_System, TQkRange::Create(0, 4));
    // There is one meter for each system measure, so the length follows the longest part and not
    // the seven measures that the two lines hold together.
    EXPECT_EQ(system.MeasureMeterArray.size(), 4u);
    // The next system's measures follow on.
    EXPECT_EQ(model.Layout().SystemLineInfoArray[1].MeasureIndexRange_System, TQkRange::Create(4, 2));
    // Measure 7 opens the second system. The first one uses up system measures 0..3, so the count
    // goes on at 4, regardless of the three measures in its second part.
    EXPECT_EQ(model.System_GetSystemMeasureIndexFromMeasureIndex(7), 4);
    // The second part has no fourth measure.
    EXPECT_EQ(model.System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(3, 1), -1);
}

TEST(SimpleBufferSystemsTest, AnAutomaticBracketIsAtLeastFiveMillimetresTall)
{
    // Both barline coefficients are made very small so that barline height plus the two gaps falls
    // below the minimum. With ordinary heights the result would follow the barline and say nothing
    // about the lower limit.
    TCompiledScore score(VoiceDoc("1 2 |"), ChangeDocOptions([](TrecNvx4DocOptions& AOptions) {
                             AOptions.BarlineHeightCoef_Top = 0.1f;
                             AOptions.BarlineHeightCoef_Bottom = 0.1f;
                         }));
    TrecNvx4BracePosInfo info;
    ASSERT_TRUE(score.Model.GetBracePosInfo_ForAutoPlacement_FromLineRange(TQkRange::Create(0, 1), 0, absZhiKuoHao, info));
    EXPECT_NEAR(info.Bottom - info.Top, 5.0f, 0.001f);
    EXPECT_EQ(info.FirstBasicIndex, 0);
    // A negative offset puts the bracket to the left of the first symbol of the line, which is the
    // one it hangs on.
    EXPECT_LT(info.OffsetCoef.X, 0);
    EXPECT_EQ(info.ExtraLineLength, 0);
    // Not for more parts under the extra line than there are lines.
    EXPECT_FALSE(score.Model.GetBracePosInfo_ForAutoPlacement_FromLineRange(TQkRange::Create(0, 1), 1, absZhiKuoHao, info));
}

TEST(SimpleBufferSystemsTest, ParagraphsOfEqualMeasuresCanBecomeOneSystem)
{
    struct TCase {
        const char* Voice;
        bool bCan;
    };
    // The paragraphs must agree in the number of measures and in the length of each, and the last
    // one must be closed by a barline. A single paragraph has nothing to be combined with.
    const TCase cases[] = {
        {"1 2 | 3 4 | $ 5 6 | 7 1 | $", true},
        {"1 2 | 3 4 | $ 5 6 | 7 | $", false},    // a measure shorter
        {"1 2 | 3 4 | $ 5 6 | 7 1 | 2 | $", false}, // a measure more
        {"1 2 | 3 4 | $ 5 6 | 7 1 $", false},    // no closing barline
        {"1 2 | 3 4 | $", false},                // one paragraph
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(VoiceDoc(c.Voice));
        std::vector<int32_t> paragraphs;
        int32_t measures = 0;
        EXPECT_EQ(score.Model.ParagraphesToSystems_Check(TQkRange::Create(0, score.Model.GetParagraphsCount()), true,
                                                         paragraphs, measures),
                  c.bCan);
        // The measure count is looked at only after success. It is the count per paragraph, so the
        // accepted voice with four measures in all gives 2.
        if (c.bCan) {
            EXPECT_EQ(measures, 2);
        }
    }
}

namespace {

// Line 0: measures 0..3, line 1: 4..6 (under one brace, system 0, system
// measures 0..3), line 2: 7..8 (system 1, system measures 4..5).
struct TTwoSystems {
    // The three members depend on each other in this order: Score supplies the text for Compiled,
    // and Model refers into Compiled. Reordering them would use a member before it is built.
    TBracedScore Score{"1 | 2 | 3 | 4 | $ 5 | 6 | 7 | $ 1 | 2 | $"};
    TCompiledScore Compiled{Score.Doc({Score.Brace(0, 0, 1)})};
    // A reference into this very object. A copy of the struct would still refer to the original's
    // model, so the tests create it in place.
    const TNvx4SimpleBuffer& Model = Compiled.Model;
};

} // namespace

TEST(SimpleBufferSystemsTest, PartCountsOverRangesOfSystems)
{
    TTwoSystems s;
    ASSERT_EQ(s.Model.System_GetSystemLineCount(), 2);
    struct TCase {
        const char* Name;
        TQkRange Systems;
        // Smallest to largest number of parts among the chosen systems, both ends included.
        // Create2 takes first and last, so Create2(1, 2) means that one system has a single part
        // and another has two.
        TQkRange Counts;
        bool bMulti;
        bool bSingle;
    };
    // Multi is true as soon as one system has several parts, single only when none has. For a
    // range that is empty or runs past the last system both are false, so one is not simply the
    // opposite of the other.
    const TCase cases[] = {
        {"both systems", TQkRange::Create2(0, 1), TQkRange::Create2(1, 2), true, false},
        {"the braced one", TQkRange::Create(0, 1), TQkRange::Create2(2, 2), true, false},
        {"the single line", TQkRange::Create(1, 1), TQkRange::Create2(1, 1), false, true},
        {"past the last system", TQkRange::Create2(1, 2), TQkRange::Invalid(), false, false},
        {"an empty range", TQkRange::Create(0, 0), TQkRange::Invalid(), false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(s.Model.System_GetPartCountRange_FromSystemLineRange(c.Systems), c.Counts);
        EXPECT_EQ(s.Model.System_IsMultiPart_FromSystemLineRange(c.Systems), c.bMulti);
        EXPECT_EQ(s.Model.System_IsSinglePart_FromSystemLineRange(c.Systems), c.bSingle);
        // The maximum is the upper end of the range of counts and falls back to 0 when there is no
        // such range.
        EXPECT_EQ(s.Model.System_GetMaxPartsCount_FromSystemLineRange(c.Systems),
                  c.Counts.IsValid() ? c.Counts.GetEndIndex() : 0);
    }
    EXPECT_EQ(s.Model.GetMaxPartCount(), 2);
    // Through lines: the second line is a part of the braced system.
    EXPECT_EQ(s.Model.GetPartsCountFormLineRange(TQkRange::Create2(1, 2)), 2);
    EXPECT_EQ(s.Model.GetPartsCountFormLineRange(TQkRange::Create(2, 1)), 1);
    EXPECT_EQ(s.Model.GetPartsCountFormLineRange(TQkRange::Create(7, 1)), 0);
}

TEST(SimpleBufferSystemsTest, SystemMeasuresMeetThePartsMeasures)
{
    TTwoSystems s;
    const TNvx4SimpleBuffer& m = s.Model;
    // System, part, measure within the system -> measure.
    struct TCase {
        int32_t System, Part, Within, Measure;
    };
    // Part 1 of system 0 starts at measure 4, so its third measure is 4 + 2 = 6 and a fourth does
    // not exist. The last three cases name a part, a system and a position that do not exist; all
    // of them answer -1.
    const TCase cases[] = {
        {0, 0, 3, 3}, {0, 1, 2, 6}, {0, 1, 3, -1}, {1, 0, 1, 8}, {0, 2, 0, -1}, {2, 0, 0, -1}, {0, 0, -1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.System << "/" << c.Part << "/" << c.Within);
        EXPECT_EQ(m.System_GetMeasureIndexFromSystemInfo(c.System, c.Part, c.Within), c.Measure);
        // A refused case has no measure that could be looked up in the other direction.
        if (c.Measure < 0)
            continue;
        int32_t system = -1, part = -1, all = -1, within = -1;
        ASSERT_TRUE(m.System_GetSystemInfoFromMeasureIndex(c.Measure, system, part, all, within));
        EXPECT_EQ(system, c.System);
        EXPECT_EQ(part, c.Part);
        EXPECT_EQ(within, c.Within);
        // The position over all systems is the system's first system measure plus the position
        // within it. For measure 8 that is 4 + 1 = 5.
        EXPECT_EQ(all, m.Layout().SystemLineInfoArray[c.System].MeasureIndexRange_System.StartIndex + c.Within);
    }
    // The outputs start at 0 so that the -1 found afterwards must have been written by the failing
    // call.
    int32_t system = 0, part = 0, all = 0, within = 0;
    EXPECT_FALSE(m.System_GetSystemInfoFromMeasureIndex(99, system, part, all, within));
    EXPECT_EQ(all, -1);

    EXPECT_EQ(m.System_GetMeasureArray(0, 0), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(m.System_GetMeasureArray(0, 3), (std::vector<int32_t>{3})); // the second part is shorter
    EXPECT_EQ(m.System_GetMeasureArray_FromSystemMeasure(4), (std::vector<int32_t>{7}));
    // System measures run from 0 to 5 here, four from the first system and two from the second, so
    // 6 is just past the end.
    EXPECT_TRUE(m.System_GetMeasureArray_FromSystemMeasure(6).empty());

    // Ranges of system measures to systems and to measures.
    EXPECT_EQ(m.System_GetSystemLineRangeFromSystemMeasureRange(TQkRange::Create2(2, 5)), TQkRange::Create2(0, 1));
    EXPECT_EQ(m.System_GetSystemLineRangeFromSystemMeasureRange(TQkRange::Create2(4, 5)), TQkRange::Create2(1, 1));
    // One index past the end makes the whole range invalid; it is not shortened to the part that
    // exists.
    EXPECT_FALSE(m.System_GetSystemLineRangeFromSystemMeasureRange(TQkRange::Create2(0, 6)).IsValid());
    EXPECT_EQ(m.System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(TQkRange::Create2(0, 2), 1),
              TQkRange::Create2(4, 6));
    // Part 1 has only three measures. The end of the range, system measure 3, has no counterpart
    // there, so no range is given, while 0..2 above maps to 4..6.
    EXPECT_FALSE(m.System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(TQkRange::Create2(0, 3), 1).IsValid());
    // Both ends are looked up in part 0: system measure 1 is measure 1 and system measure 4 is
    // measure 7. The result also spans measures 4..6, which belong to the second part.
    EXPECT_EQ(m.System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(TQkRange::Create2(1, 4)), TQkRange::Create2(1, 7));
    // Part 0 at the first, the last part at the last.
    EXPECT_EQ(m.System_GetMeasureRangeFromSystemMeasureRange_ForMultiPart(TQkRange::Create2(1, 2)), TQkRange::Create2(1, 6));
    // Measures of different parts can meet in one range. Measure 5 is the second of part 1, so it
    // gives system measure 1, and measure 8 gives 5.
    EXPECT_EQ(m.System_GetSystemMesaureRangeFromMeasureRange(TQkRange::Create2(5, 8)), TQkRange::Create2(1, 5));

    // Line starts and ends seen from part 0.
    const bool starts[] = {true, false, false, false, true, false};
    // Part 0 ends its line at system measure 3. Part 1 already ends at system measure 2, but that
    // entry is false because only part 0 decides.
    const bool ends[] = {false, false, false, true, false, true};
    for (int32_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m.SystemMeasure_IsAtLineStart(k), starts[k]);
        EXPECT_EQ(m.SystemMeasure_IsAtLineEnd(k), ends[k]);
    }
    EXPECT_FALSE(m.SystemMeasure_IsAtLineStart(6));
    EXPECT_FALSE(m.SystemMeasure_IsAtLineEnd(-1));

    // The system of a system measure and of a brace.
    EXPECT_EQ(m.System_GetSystemLineIndexFromSystemMeasureIndex(3), 0);
    // System measures 3 and 4 are neighbours on either side of the boundary between the systems,
    // so an error by one would show here.
    EXPECT_EQ(m.System_GetSystemLineIndexFromSystemMeasureIndex(4), 1);
    EXPECT_EQ(m.System_GetSystemLineIndexFromSystemMeasureIndex(6), -1);
    EXPECT_EQ(m.System_GetSystemLineIndexFromBrace(m.Layout().SystemLineInfoArray[0].AttachIndex_Brace), 0);
    EXPECT_EQ(m.System_GetSystemLineIndexFromBrace(-1), -1);
}

TEST(SimpleBufferSystemsTest, ABraceCarrierWithTheRepeatDotsGlyph)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 |");
    struct TCase {
        const char* Name;
        // The doubled backslash puts the escape itself into the document text, and the score
        // compiler turns it into the glyph.
        const char* Extend;
        bool bDots;
    };
    // The brace hangs on the first symbol, written @@1. The dots count only when they hang on that
    // same symbol and are the right glyph; the other two cases each break one of these conditions.
    const TCase cases[] = {
        {"the dots alone", "Extend@@1(-0.5,0) = {\\xf02c}", true},
        {"another glyph", "Extend@@1(-0.5,0) = {\\xf00c}", false},
        {"the dots on another symbol", "Extend@@2(-0.5,0) = {\\xf02c}", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1), QString::fromUtf8(c.Extend)}));
        ASSERT_EQ(compiled.Model.System_GetPartsCount_FromSystemLineIndex(0), 2);
        EXPECT_EQ(compiled.Model.SystemLineIncludeRepeatDots(0), c.bDots);
        // A system of one line has no brace to look at.
        EXPECT_FALSE(compiled.Model.SystemLineIncludeRepeatDots(1));
    }
}

TEST(SimpleBufferSystemsTest, BracePositionsNowAndForAutomaticPlacement)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 7 |");
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true);
    // A plain bracket over lines 0..1, and one over lines 1..2 hung on line
    // 0 whose extra line reaches up over line 0.
    const float extra = score.Baselines[1] - score.Baselines[0] + 1.0f;
    // The extra line length is an optional last field of a brace line. It is written with two
    // decimals, which is why the comparisons below allow 0.01.
    const QString withExtra = score.Brace(0, 1, 2) + QStringLiteral(", %1").arg(extra, 0, 'f', 2);
    struct TCase {
        const char* Name;
        QString Brace;
        TQkRange Lines;
        int32_t ExtraParts;
    };
    const TCase cases[] = {
        {"plain", score.Brace(0, 0, 1), TQkRange::Create2(0, 1), 0},
        {"with an extra line", withExtra, TQkRange::Create2(0, 2), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore compiled(score.Doc({c.Brace}));
        const TNvx4SimpleBuffer& m = compiled.Model;
        ASSERT_EQ(m.System_GetLineIndexRange(0), c.Lines);
        const int32_t brace = m.Layout().SystemLineInfoArray[0].AttachIndex_Brace;
        TrecNvx4BracePosInfo now;
        TrecNvx4BracePosInfo automatic;
        ASSERT_TRUE(m.GetBracePosInfo_FromBrace(brace, now, automatic));
        const TGPRectF bounds = m.Attach_GetSymbol(brace)->GetBoundsWithPos();
        // The symbol's bounds cover the bracket alone, so the top of the whole brace lies higher
        // by the length of the extra line. Without an extra line the two tops are the same.
        EXPECT_NEAR(now.Top, bounds.GetTop() - (c.ExtraParts > 0 ? extra : 0), 0.01f);
        EXPECT_NEAR(now.ExtraLineLength, c.ExtraParts > 0 ? extra : 0, 0.01f);
        EXPECT_NEAR(now.Bottom, bounds.GetBottom(), 0.01f);
        EXPECT_EQ(now.FirstBasicIndex, 0);
        EXPECT_NEAR(now.OffsetCoef.X, -1.5f, 0.001f);
        // Automatic: from the first line's barline top (the bracket below the
        // extra line's parts, a gap above its first barline) to a gap below
        // the last line's barline.
        const int32_t last = c.Lines.GetEndIndex();
        const float bracketTop = m.Line_GetBarlineTop(c.ExtraParts) - gap;
        EXPECT_NEAR(automatic.Bottom, m.Line_GetBarlineBottom(last) + gap, 0.01f);
        EXPECT_EQ(automatic.FirstBasicIndex, 0);
        if (c.ExtraParts > 0) {
            EXPECT_NEAR(automatic.Top, m.Line_GetBarlineTop(0), 0.01f);
            EXPECT_NEAR(automatic.ExtraLineLength, bracketTop - m.Line_GetBarlineTop(0), 0.01f);
        } else {
            EXPECT_NEAR(automatic.Top, bracketTop, 0.01f);
            EXPECT_EQ(automatic.ExtraLineLength, 0);
        }
        // The Y offset is counted in digit heights from the position of the symbol the brace hangs
        // on. It leads to the top of the bracket and not to the top of the extra line, so it must
        // not be compared with automatic.Top.
        EXPECT_NEAR(automatic.OffsetCoef.Y * GetNormalDigitSize().Height,
                    bracketTop - m.Basic_GetSymbol(0)->GetPos().Y, 0.01f);
    }
    // Not a brace, or a brace that starts no system.
    TCompiledScore lone(score.Doc({score.Brace(1, 0, 2)}));
    TrecNvx4BracePosInfo now;
    TrecNvx4BracePosInfo automatic;
    EXPECT_FALSE(lone.Model.GetBracePosInfo_FromBrace(0, now, automatic));
    EXPECT_FALSE(lone.Model.GetBracePosInfo_FromBrace(1, now, automatic));
    EXPECT_EQ(now.FirstBasicIndex, -1);
}

TEST(SimpleBufferSystemsTest, ABraceMadeForLinesCoversThoseLinesAgain)
{
    // Line 1 is empty: it is under the brace but no part.
    TBracedScore score("1 2 | $ $ 3 4 | $ 5 6 | $ 7 |");
    TCompiledScore plain(score.Doc({}));
    const TNvx4SimpleBuffer& p = plain.Model;
    const TQkRange lines = TQkRange::Create2(0, 3);
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true);
    // Goes from no part under the extra line up to two of the three, the largest split that still
    // leaves the bracket a line.
    for (int32_t extraParts = 0; extraParts < 3; ++extraParts) {
        SCOPED_TRACE(extraParts);
        const std::vector<int32_t> parts{0, 2, 3};
        float top = 0, extraLength = 0, bracketLength = 0;
        ASSERT_TRUE(p.SystemBrace_GetYInfoFromLineInfo(lines, extraParts, true, top, extraLength, bracketLength));
        EXPECT_NEAR(top, p.Line_GetBarlineTop(parts[extraParts]) - gap, 0.001f);
        EXPECT_NEAR(top + bracketLength, p.Line_GetBarlineBottom(3) + gap, 0.001f);
        EXPECT_NEAR(top - extraLength, p.Line_GetBarlineTop(0) - gap, 0.001f);
        // The heights read back as the same parts.
        int32_t total = 0, extra = 0;
        // This is the inverse of the call above and works from heights alone. It must find 3 parts
        // although the range has 4 lines, since the empty line does not count.
        ASSERT_TRUE(p.SystemBrace_GetLineInfoFromYInfo(0, bracketLength, extraLength, top, true, total, extra));
        EXPECT_EQ(total, 3);
        EXPECT_EQ(extra, extraParts);

        // The record hung on the first symbol, written and compiled again.
        TrecNvx4SymbolAttachBrace rec;
        float coefY = 0;
        ASSERT_TRUE(p.SystemBrace_GetSymbolRecAndOffsetCoefY(lines, 0, -1.5f, extraParts, absZhiKuoHao, true, rec, coefY));
        EXPECT_EQ(rec.Direction, abdLeft);
        EXPECT_NEAR(rec.BracketLength, bracketLength, 0.001f);
        EXPECT_NEAR(rec.GetExtraLineLength(), extraLength, 0.001f);
        // The vertical offset is rounded to two decimals here and is multiplied by the digit
        // height when compiled, so the top is compared with a tolerance of 0.05 below instead of
        // 0.001.
        const QString item = QStringLiteral("Brace@@1(-1.50,%1) = %2").arg(coefY, 0, 'f', 2).arg(rec.ToABCText());
        TCompiledScore braced(score.Doc({item}));
        TrecNvx5BraceBasicInfo basic;
        TrecNvx5BraceLineInfo under;
        ASSERT_TRUE(braced.Model.GetBraceBasicInfoAndLineInfo(0, basic, under));
        EXPECT_NEAR(basic.GetBracketTop(), top, 0.05f);
        EXPECT_EQ(basic.AttachTo, 0);
        EXPECT_TRUE(basic.IsDirectionLeft());
        EXPECT_TRUE(basic.IsSystemBrace());
        // The first extraParts entries must be found under the extra line and the rest under the
        // bracket. For extraParts = 1 that is {0} and {2, 3}.
        EXPECT_EQ(under.LineArray_ExtraLine, std::vector<int32_t>(parts.begin(), parts.begin() + extraParts));
        EXPECT_EQ(under.LineArray_Bracket, std::vector<int32_t>(parts.begin() + extraParts, parts.end()));
    }
    float top = 0, extraLength = 0, bracketLength = 0;
    TrecNvx4SymbolAttachBrace rec;
    float coefY = 0;
    // As many parts under the extra line as there are parts; an empty first
    // line; a symbol of another line to hang on.
    EXPECT_FALSE(p.SystemBrace_GetYInfoFromLineInfo(lines, 3, true, top, extraLength, bracketLength));
    EXPECT_FALSE(p.SystemBrace_GetYInfoFromLineInfo(TQkRange::Create2(1, 3), 0, true, top, extraLength, bracketLength));
    EXPECT_FALSE(p.SystemBrace_GetSymbolRecAndOffsetCoefY(lines, p.Line_GetFirstBasicIndex(2), 0, 0, absZhiKuoHao,
                                                           false, rec, coefY));
}

TEST(SimpleBufferSystemsTest, BraceEndsFindTheLinesOfThePage)
{
    TBracedScore score("1 2 | $ $ 3 4 | $ 5 6 |");
    TCompiledScore compiled(score.Doc({}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    ASSERT_EQ(m.Line_GetCount(), 4);
    struct TCase {
        const char* Name;
        float Y;
        int32_t FromTop;
        int32_t FromBottom;
    };
    // Line 1 is empty and never answers.
    const TCase cases[] = {
        {"far above", m.Line_GetBarlineTop(0) - 20, 0, -1},
        {"inside line 0", (m.Line_GetBarlineTop(0) + m.Line_GetBarlineBottom(0)) / 2, 0, 0},
        {"between lines 0 and 2", (m.Line_GetBarlineBottom(0) + m.Line_GetBarlineTop(2)) / 2, 2, 0},
        {"inside line 3", (m.Line_GetBarlineTop(3) + m.Line_GetBarlineBottom(3)) / 2, 3, 3},
        {"far below", m.Line_GetBarlineBottom(3) + 20, -1, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(m._GetBraceLineIndexFromBraceTop(0, c.Y), c.FromTop);
        EXPECT_EQ(m._GetBraceLineIndexFromBraceBottom(0, c.Y), c.FromBottom);
    }
    // The first argument selects the page. A page that does not exist gives -1 from either query,
    // whatever the height.
    EXPECT_EQ(m._GetBraceLineIndexFromBraceTop(5, 0), -1);
    EXPECT_EQ(m._GetBraceLineIndexFromBraceBottom(-1, 0), -1);
    int32_t total = 0, extra = 0;
    // The bracket starts 20 below the last barline, so no line lies under it. The call fails and
    // the number of parts stays 0.
    EXPECT_FALSE(m.SystemBrace_GetLineInfoFromYInfo(0, 5, 0, m.Line_GetBarlineBottom(3) + 20, true, total, extra));
    EXPECT_EQ(total, 0);
}

namespace {

// Lines ALine and ALine + 1 of one part, as two systems: ties written on
// each line, and attached arc halves to carry a tie over the line end.
struct TCrossLineTie {
    QString Voice;
    int32_t Line0LastNote = -1;
    int32_t Line1FirstNote = -1;

    // The voice is compiled once without attachments, just to learn which notes stand at the line
    // end and at the next line start. The indices remain usable in Doc because it repeats the same
    // voice and only adds attachments.
    TCrossLineTie(const char* AVoice, int32_t ALine) : Voice(QString::fromUtf8(AVoice))
    {
        TCompiledScore plain(ScoreDoc({".Voice", AVoice}));
        Line0LastNote = plain.Model.Line_GetLastNote(ALine);
        Line1FirstNote = plain.Model.Line_GetFirstNote(ALine + 1);
    }

    // The two halves can be left out separately, so that a test can show what happens when one is
    // missing. The left half hangs on the last note of the line and the right half on the first
    // note of the next. The symbol numbers after @@ count from 1, hence the + 1.
    QString Doc(bool bLeft, bool bRight) const
    {
        QStringList lines{NvxABCFileHeaderLine(), QStringLiteral(".Voice"), Voice, QStringLiteral(".Attachments")};
        if (bLeft)
            lines << QStringLiteral("Arc@@%1(0,-1.6) = Left,0,10,5.0,0").arg(Line0LastNote + 1);
        if (bRight)
            lines << QStringLiteral("Arc@@%1(0,-1.6) = Right,0,10,5.0,0").arg(Line1FirstNote + 1);
        return lines.join(u'\r');
    }
};

} // namespace

TEST(SimpleBufferSystemsTest, ATieOverALineEndTakesTheTiesLeadingToItAndOnFromIt)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t Line;
        bool bLeft, bRight;
        bool bTie;
        // Notes of the halves, from the line's last (first) note back (on).
        int32_t NotesBefore, NotesAfter;
        // Durations in quarters, of the notes up to the line end and of the whole tie.
        float Duration1, Total;
    };
    // In the first voice the ties lead back over two notes, through the barline, and on over one:
    // 3 quarters before the line end, 2 after it, 5 in all. Without written ties the halves still
    // join the two notes at the break, giving 1 + 1 = 2.
    const TCase cases[] = {
        {"ties on both sides", "1 (5 | (5) 5) $ (5 5) 6 |", 0, true, true, true, 2, 1, 3, 5},
        {"no ties written", "1 5 | 5 5 $ 5 5 6 |", 0, true, true, true, 0, 0, 1, 2},
        // Line 1's only note ends a tie from line 0: that tie is not taken in.
        {"the search back stops at the line start", "(5 $ 5) $ (5 5) |", 1, true, true, true, 0, 1, 1, 3},
        {"only the left half", "1 (5 5) $ 5 6 |", 0, true, false, false, 0, 0, 0, 0},
        {"only the right half", "1 (5 5) $ 5 6 |", 0, false, true, false, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCrossLineTie score(c.Voice, c.Line);
        TCompiledScore compiled(score.Doc(c.bLeft, c.bRight));
        const TNvx4SimpleBuffer& m = compiled.Model;
        const int32_t line0 = m.GetLineIndexFromBasicIndex(score.Line0LastNote);
        TrecNvx5TieArcInfoForMultiParts tie;
        // Both halves are needed. With only one the call answers false, leaves the tie invalid,
        // and both durations come out as 0.
        ASSERT_EQ(m.HasCrossLineTieArc_FromLineIndex1AndLineIndex2(line0, line0 + 1, tie), c.bTie);
        EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetDuration1(tie), c.Duration1);
        EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetTotalDuration(tie), c.Total);
        if (!c.bTie) {
            EXPECT_TRUE(tie.IsInvalid());
            continue;
        }
        EXPECT_EQ(tie.BasicIndexRange1.GetEndIndex(), score.Line0LastNote);
        EXPECT_EQ(tie.BasicIndexRange2.StartIndex, score.Line1FirstNote);
        // The table counts the notes beyond the one at the break, so that note is added here.
        EXPECT_EQ(m.GetNoteCount(tie.BasicIndexRange1), c.NotesBefore + 1);
        EXPECT_EQ(m.GetNoteCount(tie.BasicIndexRange2), c.NotesAfter + 1);
    }
}

TEST(SimpleBufferSystemsTest, TheDurationsOfACrossLineTieNeedItsFirstHalf)
{
    // The symbols are 0 and 1 for the first notes, 2 for the barline, and 3 and 4 for the last
    // notes.
    TCompiledScore score(VoiceDoc("1 2 | 3 4"));
    const TNvx4SimpleBuffer& m = score.Model;
    TrecNvx5TieArcInfoForMultiParts tie;
    tie.BasicIndexRange1 = TQkRange::Create2(0, 3); // three quarters and a barline
    tie.BasicIndexRange2 = TQkRange::Create(4, 1);
    EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetDuration1(tie), 3);
    EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetTotalDuration(tie), 4);
    // An invalid second half simply adds nothing, so the total equals the first duration of 3.
    tie.BasicIndexRange2.SetToInvalid();
    EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetTotalDuration(tie), 3);
    // A count of 0 makes the first half empty. The total is then 0, even though the second half
    // still holds a note of one quarter.
    tie.BasicIndexRange1 = TQkRange::Create(2, 0);
    tie.BasicIndexRange2 = TQkRange::Create(4, 1);
    EXPECT_FLOAT_EQ(m.TieArcInfoForMultiParts_GetTotalDuration(tie), 0);
}
