// Systems: braces joining lines into the parts of a system, the system
// measures and meters, bar numbers of several parts, and where a brace goes
// when placed automatically.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

std::vector<TQkRange> SystemRanges(const TNvx4SimpleBuffer& AModel)
{
    std::vector<TQkRange> ranges;
    for (const TrecNvx4SystemLineInfoItem& system : AModel.SystemLineInfoArray)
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
    const TrecNvx4SystemLineInfoItem& system = model.SystemLineInfoArray[0];
    EXPECT_GE(system.AttachIndex_Brace, 0);
    EXPECT_EQ(system.NonEmptyLineArray, (std::vector<int32_t>{0, 1}));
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
    EXPECT_EQ(model.MeasureInfoArray[3].Meter_System, TrecNvx4Meter::Create(4, 4));
}

TEST(SimpleBufferSystemsTest, BracesMakeSystemsOnlyWhereTheyStart)
{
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
        for (const TrecNvx4SystemLineInfoItem& system : compiled.Model.SystemLineInfoArray)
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
    EXPECT_EQ(model.SystemLineInfoArray[0].NonEmptyLineArray, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(model.GetPartIndexFromLineIndex(1), -1);
    EXPECT_EQ(model.GetPartIndexFromLineIndex(2), 1);
}

TEST(SimpleBufferSystemsTest, ASystemHasTheMeasuresOfItsLongestPart)
{
    TBracedScore score("1 | 2 | 3 | 4 | $ 5 | 6 | 7 | $ 1 | 2 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_EQ(model.System_GetSystemLineCount(), 2);
    const TrecNvx4SystemLineInfoItem& system = model.SystemLineInfoArray[0];
    EXPECT_EQ(system.MaxMeasureCount_Line, 4);
    EXPECT_EQ(system.MinMeasureCount_Line, 3);
    EXPECT_EQ(system.MeasureIndexRange_System, TQkRange::Create(0, 4));
    EXPECT_EQ(system.MeasureMeterArray.size(), 4u);
    // The next system's measures follow on.
    EXPECT_EQ(model.SystemLineInfoArray[1].MeasureIndexRange_System, TQkRange::Create(4, 2));
    EXPECT_EQ(model.System_GetSystemMeasureIndexFromMeasureIndex(7), 4);
    // The second part has no fourth measure.
    EXPECT_EQ(model.System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(3, 1), -1);
}

TEST(SimpleBufferSystemsTest, AnAutomaticBracketIsAtLeastFiveMillimetresTall)
{
    TCompiledScore score(VoiceDoc("1 2 |"), ChangeDocOptions([](TrecNvx4DocOptions& AOptions) {
                             AOptions.BarlineHeightCoef_Top = 0.1f;
                             AOptions.BarlineHeightCoef_Bottom = 0.1f;
                         }));
    TrecNvx4BracePosInfo info;
    ASSERT_TRUE(score.Model.GetBracePosInfo_ForAutoPlacement_FromLineRange(TQkRange::Create(0, 1), 0, absZhiKuoHao, info));
    EXPECT_NEAR(info.Bottom - info.Top, 5.0f, 0.001f);
    EXPECT_EQ(info.FirstBasicIndex, 0);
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
        if (c.bCan) {
            EXPECT_EQ(measures, 2);
        }
    }
}
