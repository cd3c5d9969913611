// The align checks and their messages: why selected lines of a part group,
// or selected paragraphs, cannot be aligned.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Only the flags are set; the Data members that some messages print have to be filled in by the
// test.
TNvx4AlignLinesErrorsInfo LinesErrors(std::initializer_list<TNvx4AlignLinesError> AFlags)
{
    TNvx4AlignLinesErrorsInfo info;
    info.Types = TNvx4AlignLinesErrors(AFlags);
    return info;
}

} // namespace

// Several flags can be set together, but one message is given. Too few lines wins over differing
// measure counts, and those win over differing durations.
TEST(AlignMessagesTest, TheFirstDecidingFlagChoosesTheLinesMessage)
{
    const QString select = QStringLiteral("请选中声部组内各行(至少2行).\r\n\r\n假设有4个声部，请选中4行.\r\n\r\n"
                                          "同时需要注意：选区开头不能是空行，并且选区不能跨页！\r\n");
    EXPECT_EQ(LinesErrors({alrNoEnoughLines, alrNotSameMeasureCount}).GetErrorsMessage(), select);

    TNvx4AlignLinesErrorsInfo counts = LinesErrors({alrNotSameMeasureCount, alrNotSameMeasureDVSum});
    counts.Data_NotSameMeasureCount = {4, 0, 5, 1, 4, 3};
    EXPECT_EQ(counts.GetErrorsMessage(),
              QStringLiteral("错误：选区内各行的小节数量不完全相同.\r\n\r\n详细信息：\r\n"
                             "1#: 选区内第1行(总第5行)，其小节数量：4个.\r\n2#: 选区内第2行(总第6行)，其小节数量：3个.\r\n"));

    EXPECT_EQ(LinesErrors({alrExistsLinesNoReturn_InSelection, alrNoReturnAtLineAboveSelection}).GetErrorsMessage(),
              QStringLiteral("多声部谱要求每行的行末都要有回车符号，并且选区前一行的行末也要有回车符号.\r\n"));
    EXPECT_EQ(LinesErrors({alrOverWidth}).GetErrorsMessage(),
              QStringLiteral("\r\n\r\n对齐之后至少有一行超宽将导致折行.\r\n\r\n"));

    TNvx4AlignLinesErrorsInfo sums = LinesErrors({alrNotSameMeasureDVSum});
    // Each line has four indexes: line in the score, line in the selection, then its measure. For
    // the second line, measure 4 of the score is measure 1 of the line, printed as 5 and 2. The
    // durations are beats with one decimal.
    sums.Data_NotSameMeasureDVSum = {0, 0, 1, 1, 1, 1, 4, 1, 4.0f, 3.5f};
    EXPECT_EQ(sums.GetErrorsMessage(),
              QStringLiteral("错误：选区内各行的对应小节时值不同.\r\n\r\n详细信息：\r\n"
                             "1#: 选区内第1行第2小节(总第1行，第2小节)，其小节总时值为：4.0拍.\r\n"
                             "2#: 选区内第2行第2小节(总第2行，第5小节)，其小节总时值：3.5拍.\r\n"));
    EXPECT_EQ(TNvx4AlignLinesErrorsInfo().GetErrorsMessage(), QString());
}

TEST(AlignMessagesTest, TheParagraphsMessageHasOneLinePerFlagInBitOrder)
{
    TNvx4AlignParagraphErrorsInfo info;
    // The flags are named in the opposite order to the expected text, which shows that the order
    // of setting them has no influence.
    info.Types = {aprNotSameMeasureCount, aprNotSamePage};
    EXPECT_EQ(info.GetErrorsMessage(), QStringLiteral("选区不能跨页.\r\n各行(段)小节数量不同.\r\n"));
    info.SetToEmpty();
    EXPECT_EQ(info.GetErrorsMessage(), QString());
}

TEST(AlignChecksTest, LinesOnTwoPagesAreRefusedForThePageAlone)
{
    // The parameters after the line break put the second line on a new page. Both lines have one
    // measure of three beats, so the page is the sole difference between them.
    TCompiledScore score(VoiceDoc("1 2 3 | $(False,0,1,True) 4 5 6 |"));
    // Checks the setup itself: if the lines shared a page, the refusal below would have nothing to
    // find.
    ASSERT_NE(score.Model.GetPageIndexFromLineIndex(0), score.Model.GetPageIndexFromLineIndex(1));
    int32_t lines = 0, measures = 0;
    TNvx4AlignLinesErrorsInfo info;
    EXPECT_FALSE(score.Model.CheckBeforeAlignLines_Lines({0, 1}, lines, measures, info));
    EXPECT_EQ(info.Types, TNvx4AlignLinesErrors{alrNotSamePage});
    // The same info object is passed again and must hold just the new flag, so the check replaces
    // earlier results instead of adding to them.
    EXPECT_FALSE(score.Model.CheckBeforeAlignLines_Lines({}, lines, measures, info));
    EXPECT_EQ(info.Types, TNvx4AlignLinesErrors{alrNoSelection});
}

TEST(AlignChecksTest, LinesOfDifferentMeasureCountsAreNotComparedByDuration)
{
    // Four measures against three. The duration flag must stay off, since measures can't be paired
    // one to one when the counts differ.
    TCompiledScore score(VoiceDoc("1 | 2 | 3 | 4 | $ 5 | 6 | 7 | $"));
    int32_t lines = 0, measures = 0;
    TNvx4AlignLinesErrorsInfo info;
    EXPECT_FALSE(score.Model.CheckBeforeAlignLines_Lines({0, 1}, lines, measures, info));
    EXPECT_EQ(info.Types, TNvx4AlignLinesErrors{alrNotSameMeasureCount});
    EXPECT_EQ(info.Data_NotSameMeasureCount.Count_One, 4);
    EXPECT_EQ(info.Data_NotSameMeasureCount.Count_Another, 3);
    // Positions in the data count from 0, so 1 is the second selected line.
    EXPECT_EQ(info.Data_NotSameMeasureCount.Line_WithinSelection_Another, 1);

    // The counts agree here, so durations are compared measure by measure: 1 beat against 1, then
    // 1 against 2, which is reported for measure 1.
    TCompiledScore durations(VoiceDoc("1 | 2 | $ 5 | 6 7 | $"));
    EXPECT_FALSE(durations.Model.CheckBeforeAlignLines_Lines({0, 1}, lines, measures, info));
    EXPECT_EQ(info.Types, TNvx4AlignLinesErrors{alrNotSameMeasureDVSum});
    EXPECT_EQ(info.Data_NotSameMeasureDVSum.Measure_WithinSelection_One, 1);
    EXPECT_FLOAT_EQ(info.Data_NotSameMeasureDVSum.DVSum_Another, 2.0f);

    TCompiledScore aligned(VoiceDoc("1 | 2 | $ 5 | 6 | $"));
    EXPECT_TRUE(aligned.Model.CheckBeforeAlignLines_Lines({0, 1}, lines, measures, info));
    // On success the out parameters carry the common shape, two lines of two measures each.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(measures, 2);
}

TEST(AlignChecksTest, ASelectionStartingOnAnEmptyLineSaysSo)
{
    TCompiledScore score(VoiceDoc("1 2 | $ $ 3 4 | $ 5 6 | $"));
    TNvx4SimpleBuffer& m = score.Model;
    ASSERT_TRUE(m.Line_IsEmpty(1));
    m.InternalStatus.Selection.Initialize(TrecNvx4CaretPos_Index::Create(m.Line_GetFirstBasicIndex(1), false),
                                          TrecNvx4CaretPos_Index::Create(m.Basic_GetLast(), false));
    // Contains is used instead of equality, so further flags for the same selection don't matter
    // here.
    EXPECT_TRUE(m.CheckBeforeAlignLines_Selection(false).Types.Contains(alrFirstLineIsEmpty));
}

TEST(AlignChecksTest, ParagraphsMustShareAPageAndTheirMeasures)
{
    // The paragraphs have 2, 1 and 2 measures. One alone is too few, 0 and 1 differ, and 0 with 2
    // passes although they aren't neighbours.
    TCompiledScore score(VoiceDoc("1 | 2 | $ 3 | $ 4 | 5 |"));
    TNvx4AlignParagraphErrorsInfo info;
    EXPECT_FALSE(score.Model.CheckBeforeAlignParagraphes({0}, info));
    EXPECT_EQ(info.Types, TNvx4AlignParaErrors{aprNoEnoughPara});
    EXPECT_FALSE(score.Model.CheckBeforeAlignParagraphes({0, 1}, info));
    EXPECT_EQ(info.Types, TNvx4AlignParaErrors{aprNotSameMeasureCount});
    EXPECT_TRUE(score.Model.CheckBeforeAlignParagraphes({0, 2}, info));
    EXPECT_EQ(info.MeasureCountPerParagraph, 2);
}
