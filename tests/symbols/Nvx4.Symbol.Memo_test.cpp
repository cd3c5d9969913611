/*
 * Checks the elements, bounds, colour and style of memo symbols, and the layout and tempo of title
 * blocks. Records start from their defaults, are changed where a test needs it, and go into a
 * symbol that is updated before its elements or bounds are read. Expected sizes come from the
 * global font table and application options, so the fixture resets the fonts first.
 */
#include "Nvx4.Symbol.Memo.h"

#include "SymbolDrawingTest.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 1e-3f;

class PageSymbolsTest : public TSymbolDrawingTest {
protected:
    void SetUp() override
    {
        TSymbolDrawingTest::SetUp();
        // The memo height is checked against this table's line spacing, so it must hold the
        // defaults.
        MusicFont_SetDefaultFontInfos();
    }

    static TrecNvx4SymbolMemo Memo(const QString& AText)
    {
        TrecNvx4SymbolMemo rec;
        rec.SetToDefault();
        rec.PrivateOptions.SetABCText(AText);
        return rec;
    }
};

} // namespace

TEST_F(PageSymbolsTest, AMemoDrawsItsLinesAndAFrameAroundThem)
{
    // The text holds a backslash followed by n, not a newline character; the memo turns that pair
    // into a line break.
    TrecNvx4SymbolMemo rec = Memo("第一行\\n第二行");
    TNvx4SymbolMemo plain(&rec);
    plain.Update(true);
    ASSERT_EQ(plain.ElementsCount(), 1);
    const TGPRectF bounds = plain.GetBounds();
    // More than one and a half line spacings cannot be reached by a single line.
    EXPECT_GT(bounds.Height, 1.5f * MusicFont_GetFontInfoPtr(fuMemo1)->LineSpacing);

    rec.PrivateOptions.bWithFrame = true;
    TNvx4SymbolMemo framed(&rec);
    framed.Update(true);
    ASSERT_EQ(framed.ElementsCount(), 2);
    // The text comes first and the frame second, as a stroked path.
    const TNvx4SymbolPathes items = framed.GetSymbolPathes();
    EXPECT_TRUE(items[1].IsStroke());
    EXPECT_FLOAT_EQ(items[1].PenWidth, 0.2f);
    const TGPRectF frame = items[1].APath->GetBounds();
    // The frame follows the text's bounds, so switching it on does not enlarge the memo.
    EXPECT_NEAR(frame.Width, bounds.Width, Eps);
    EXPECT_NEAR(frame.Height, bounds.Height, Eps);
    EXPECT_EQ(framed.GetSymbolType(), sbstMemo);

    // Wider line spacing makes a taller memo; one line is less tall.
    rec.PrivateOptions.LineSpacingCoef = 2;
    TGPRectF spaced, single;
    // Only the bounds are used here; the returned paths are dropped.
    SymbolMemo_GetPathes(rec.PrivateOptions, spaced, true);
    SymbolMemo_GetPathes(Memo("第一行").PrivateOptions, single, true);
    EXPECT_GT(spaced.Height, bounds.Height);
    EXPECT_LT(single.Height, bounds.Height);
}

TEST_F(PageSymbolsTest, AMemoTakesItsRecordsColour)
{
    TrecNvx4SymbolMemo rec = Memo("x");
    rec.PrivateOptions.Color = 0xFF00FF00;
    rec.PrivateOptions.bAutoColor = false;
    TNvx4SymbolMemo memo(&rec);
    EXPECT_EQ(memo.GetColor(), TGPColor(0xFF00FF00));
    EXPECT_FALSE(memo.IsAutoColor());
    // The sub-style is written into the symbol's record, not just held beside it.
    memo.SetSubStyle(nssGrace);
    EXPECT_EQ(memo.SymbolRec.NoteStyleIndex.SubStyle, nssGrace);
}

TEST_F(PageSymbolsTest, TitleBlocks)
{
    TrecNvx4SymbolTitleBlock rec;
    rec.SetToDefault();
    TNvx4SymbolTitleBlock empty(&rec);
    empty.Update(true);
    // A block without texts still updates normally and simply has no elements and an empty area.
    EXPECT_EQ(empty.ElementsCount(), 0);
    EXPECT_TRUE(empty.GetBounds().IsEmptyArea());

    rec.TitleBuffer.InitializeToSingleItem(tbitTitle, "我的歌");
    rec.TitleBuffer.ABCTextArray[tbitExpression] = "{J=90}";
    TNvx4SymbolTitleBlock block(&rec);
    block.Update(true);
    EXPECT_EQ(block.ElementsCount(), 2);
    const TGPRectF bounds = block.GetBounds();
    const float gap = GetApplicationOptions().General.GapForTitleBlock;
    EXPECT_NEAR(bounds.X, gap, Eps);
    // The gap is kept on both sides: a layout width of 180 with a gap of 2 leaves 176.
    EXPECT_NEAR(bounds.Width, rec.LayoutWidth - 2 * gap, Eps);
    EXPECT_GT(bounds.Height, 0);
    // The tempo is parsed from the expression text "{J=90}".
    EXPECT_FLOAT_EQ(block.GetMeterAndKeyAndTempo().Tempo, 90);
}
