// Bringing back or removing the marks that fell outside every page.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Four notes with a text on note 1 at the offset (digit sizes), and a memo on page 0 at (AMemoX, 30).
QString Doc(std::initializer_list<const char*> AOffsets, const char* AMemoX = "20")
{
    // The voice is closed by the .Page header, so the memo line added next falls into that
    // section. The attachment lines come under their own header, in the order of AOffsets, and the
    // tests index them in that order.
    QString text = ScoreDoc({".Voice", "1 2 3 4", ".Page"});
    text += QStringLiteral("\rMemo@1,%1,30 = 0, Memo1, AlignLeft, True, $FF000000, 一段话").arg(QString::fromUtf8(AMemoX));
    text += QStringLiteral("\r.Attachments");
    for (const char* offset : AOffsets)
        text += QStringLiteral("\rText@@1(%1) = AttachText1, rit.").arg(QString::fromUtf8(offset));
    return text;
}

} // namespace

TEST(OutOfPagePlannersTest, MarksOutsideTheirPageAreBroughtBackToItsTopLeftCorner)
{
    // The offset -2.50 leaves the first mark on the page, -400 lifts the second far above it and
    // 900 pushes the third far to the right. The memo at -500 is off to the left.
    TCompiledScore score(Doc({"0.00,-2.50", "0.00,-400.00", "900.00,0.00"}, "-500"));
    const TNvx4SimpleBuffer& m = score.Model;
    ASSERT_EQ(m.Attach_GetCount(), 3);
    TNvx4ABCTextReplaceItems items;
    int32_t count = 0;
    ASSERT_TRUE(m.CanMoveAllAttachmentsSymbolOutOfPageToPageLeftTop(items, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(items.size(), 2u);
    // The same items and count are handed in again. The answer is 3, two attachments and the memo,
    // and not 5, so a plan starts afresh instead of adding to the last one.
    ASSERT_TRUE(m.CanMoveAllSymbolOutOfPageToPageLeftTop(items, count));
    EXPECT_EQ(count, 3);
    // Planning leaves the const model as it is. The replacements show only once the changed text
    // is compiled again.
    TCompiledScore next(ApplyPlan(score, items));
    for (int32_t a = 0; a < next.Model.Attach_GetCount(); ++a)
        EXPECT_FALSE(next.Model._SymbolIsOutOfPage(next.Model.Attach_GetSymbol(a)->GetBoundsWithPos())) << a;
    // The mark that was inside stays where it was.
    EXPECT_EQ(next.Model.Attach_GetSymbol(0)->GetBoundsWithPos(), m.Attach_GetSymbol(0)->GetBoundsWithPos());
    const TGPRectF moved = next.Model.Attach_GetSymbol(1)->GetBoundsWithPos();
    EXPECT_NEAR(moved.X + moved.Width / 2, DigitWidthCoefToValue(0.1f), 0.05f);
    const TGPRectF memo = next.Model.PageBuffer_GetSymbol(0)->GetBoundsWithPos();
    EXPECT_NEAR(memo.X + memo.Width / 2, 1.0f, 0.05f);
    // A second plan on the repaired score finds nothing, returns false and sets the count back
    // from 3 to 0.
    EXPECT_FALSE(next.Model.CanMoveAllSymbolOutOfPageToPageLeftTop(items, count));
    EXPECT_EQ(count, 0);
}

TEST(OutOfPagePlannersTest, MarksOutsideTheirPageAreRemovedAndCounted)
{
    // The memo keeps its default place at 20, inside the page, so only the two far attachments are
    // counted and the memo is still there afterwards.
    TCompiledScore score(Doc({"0.00,-2.50", "0.00,-400.00", "900.00,0.00"}));
    TNvx4ABCTextReplaceItems items;
    int32_t count = 0;
    ASSERT_TRUE(score.Model.CanCleanupOutOfPage_All(items, count));
    EXPECT_EQ(count, 2);
    TCompiledScore next(ApplyPlan(score, items));
    ASSERT_EQ(next.Model.Attach_GetCount(), 1);
    EXPECT_EQ(next.Model.PageBuffer_GetCount(), 1);
    EXPECT_FALSE(next.Model.CanCleanupOutOfPage_All(items, count));
    EXPECT_EQ(count, 0);
}
