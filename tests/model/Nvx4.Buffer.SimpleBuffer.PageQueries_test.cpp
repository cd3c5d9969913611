/*
 * Checks how a compiled score answers questions about its songs, pages, hide levels and parts,
 * above all at the edges of their ranges. The tests compile a short voice text into a model and
 * then only read from it, so the queries within a test do not depend on their order. Indexes past
 * the end or below zero are expected to give an invalid range, a null pointer, -1 or a plain
 * default.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleBufferSongQueryTest, SongsAnswerTheirRangesAndNothingPastTheLast)
{
    TCompiledScore score(VoiceDoc("1 2 | 3 $ 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.SectionInfo_GetCount(), 1);
    EXPECT_TRUE(model.SectionInfo_IsSingleSong());
    EXPECT_NE(model.SectionInfo_GetItemPtr(0), nullptr);
    // Create2 takes the first and the last index, while Create takes a start and a count.
    EXPECT_EQ(model.SectionInfo_Get_BasicIndexRange(0), TQkRange::Create2(0, model.Basic_GetLast()));
    EXPECT_EQ(model.GetBasicIndexRangeOfSongFromBasicIndex(3), model.SectionInfo_Get_BasicIndexRange(0));
    EXPECT_EQ(model.SectionInfo_GetItemPtr(1), nullptr);
    // Index 1 is just past the only song and -1 just before it; both must give an invalid range.
    for (const TQkRange& range :
         {model.SectionInfo_Get_BasicIndexRange(1), model.SectionInfo_Get_MeasureIndexRange(1),
          model.SectionInfo_Get_LineIndexRange(1), model.SectionInfo_Get_SystemMeasureIndexRange(1),
          model.SectionInfo_Get_SystemLineIndexRange(-1)})
        EXPECT_FALSE(range.IsValid());
}

TEST(SimpleBufferSongQueryTest, PagesOfSymbolsAndEmptyBuffers)
{
    TCompiledScore score(VoiceDoc("1 2 | 3"));
    const TNvx4SimpleBuffer& model = score.Model;
    // The count is one more than the last valid index, so it belongs to no page.
    EXPECT_EQ(model.GetPageIndexFromBasicIndex(model.Basic_GetCount()), -1);
    EXPECT_EQ(model.GetPageIndexFromMeasureIndex(0), 0);
    EXPECT_EQ(model.GetPageIndexFromMeasureIndex(5), -1);
    EXPECT_EQ(model.GetPageIndexFromAttachIndex(0), -1);
    EXPECT_EQ(model.GetPageIndexFromPageSymbolIndex(0), -1);
    EXPECT_TRUE(model.IsSamePage(0, 0));
    EXPECT_FALSE(model.IsSamePage(0, 1));
    // A range of zero symbols lies on no page, so it does not count as being on one page.
    EXPECT_FALSE(model.IsSamePage(TQkRange::Create(0, 0)));
    EXPECT_FALSE(model.IsEmpty_Basic());
    EXPECT_FALSE(model.IsEmpty_All());

    // A voice without symbols still has one page, though its buffers are empty.
    TCompiledScore empty(ScoreDoc({".Voice", ""}));
    EXPECT_EQ(empty.Model.GetPagesCount(), 1);
    EXPECT_TRUE(empty.Model.IsEmpty_Basic());
    EXPECT_TRUE(empty.Model.IsEmpty_PageBuffer());
    EXPECT_TRUE(empty.Model.IsEmpty_All());
}

TEST(SimpleBufferSongQueryTest, PartsAndHideLevels)
{
    TCompiledScore score(VoiceDoc("1{C:0,None} 2{C:0,None} 3 $ $ 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    EXPECT_EQ(model.GetHideLevel(0), shlAll);
    EXPECT_EQ(model.GetHideLevel_Range(TQkRange::Create2(0, 1)), shlAll);
    // Notes 0 and 1 are hidden but note 2 is not, and one visible note is enough to make the whole
    // range shlNone.
    EXPECT_EQ(model.GetHideLevel_Range(TQkRange::Create2(0, 2)), shlNone);
    EXPECT_EQ(model.GetHideLevel_Range(TQkRange::Invalid()), shlNone);
    EXPECT_EQ(model.GetHideLevel(-1), shlNone);

    EXPECT_TRUE(model.IsSinglePartFromLineIndex(0));
    EXPECT_FALSE(model.IsSinglePartFromLineIndex(1)) << "an empty line";
    EXPECT_TRUE(model.IsSinglePartFromLineRange(TQkRange::Create2(0, model.Line_GetCount() - 1)));
    EXPECT_TRUE(model.IsSinglePartFromLineRange(TQkRange::Invalid()));
    // For an invalid range the paragraph query says false where the line query above says true, so
    // the two cannot stand in for each other.
    EXPECT_FALSE(model.IsSinglePartFromPargraphRange(TQkRange::Invalid()));
    EXPECT_TRUE(model.IsSinglePartFromPargraphRange(TQkRange::Create(0, 1)));
}

} // namespace
