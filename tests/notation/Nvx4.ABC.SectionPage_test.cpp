/*
 * Checks the reading and writing of page items, which are memos and title blocks placed at a page
 * position, as in "Memo@1,0,0 = ...". The Read helpers pass a whole line to ABC_Parse_PageItem,
 * while the position part is also tested by itself through ABC_Parse_PageLocation. Round trips
 * write an item, read the line and compare the text written from the result. Default colour and
 * layout width come from the application and document options, so the expected values are taken
 * from there instead of being fixed.
 */
#include "Nvx4.ABC.SectionPage.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SectionPageTest : public ::testing::Test {
protected:
    bool Read(const QString& ALine, TrecNvx4SectiontItemWithParseInfo_Page& AItem, int32_t& AEnd)
    {
        return ABC_Parse_PageItem(ALine, Whole(ALine), AItem, AEnd);
    }
    // For tests that do not look at the end index.
    bool Read(const QString& ALine, TrecNvx4SectiontItemWithParseInfo_Page& AItem)
    {
        int32_t end = -1;
        return Read(ALine, AItem, end);
    }

    TDrawingGlobalsScope FGlobals;
};

} // namespace

TEST_F(SectionPageTest, PagePositions)
{
    // The text counts pages from 1 and PageIndex from 0, so "@3" gives index 2. The origin
    // "@1,0,0" is a good position, while "@1,0" fails: a missing coordinate is not taken as zero.
    struct Case {
        const char* Text;
        bool bRead;
        int32_t Page;
        TGPPointF Pos;
    } cases[] = {
        {"@1,10,20", true, 0, {10, 20}},
        {"@3,10.5,-2", true, 2, {10.5f, -2}},
        {"@1,0,0", true, 0, {0, 0}},
        {"1,10,20", false, 0, {}},
        {"@1,10", false, 0, {}},
        {"@1,0", false, 0, {}},
        // Pages count from 1.
        {"@0,10,20", false, 0, {}},
        {"@x,10,20", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4PagePos pos;
        int32_t end = -1;
        const QString text = c.Text;
        EXPECT_EQ(ABC_Parse_PageLocation(text, Whole(text), pos, end), c.bRead);
        // A refused position leaves pos and end unchecked; the return value is what counts there.
        if (!c.bRead)
            continue;
        EXPECT_EQ(pos.PageIndex, c.Page);
        EXPECT_EQ(pos.PosAtPage, c.Pos);
        EXPECT_EQ(end, text.size() - 1);
    }
}

TEST_F(SectionPageTest, ADefaultMemoWritesItsFieldsAndReadsBackWithText)
{
    TrecNvx4SectionItem_Page item;
    item.SetToDefaultForMemo();
    const QString color = Color_ToABCText(GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
    // The text is the last field and empty here, hence the trailing comma and blank.
    EXPECT_EQ(item.Memo.ToABCText(), "0.0, Memo1, AlignLeft, False, " + color + ", True, LineSpacingCoef1.00, ");
    EXPECT_EQ(item.ToABCText(), "Memo@1,0.00,0.00 = " + item.Memo.ToABCText());

    // A memo with blank text is refused on reading, so the item gets a text before the round trip.
    // Page index 1 is written as "@2".
    item.Header.InitializeToMemo(TrecNvx4PagePos::Create(1, {12.5f, 30}));
    TrecNvx4SymbolMemoPrivateOptions& memo = item.Memo.PrivateOptions;
    // The doubled backslash puts a backslash and an n into the text instead of a line break, so
    // the item stays on one line. The comma inside needs no quoting, because the text is the last
    // field and takes the rest of the line.
    memo.SetABCText("第一行, 还有逗号\\n第二行");
    memo.Align = matFar;
    memo.bWithFrame = true;
    memo.LineSpacingCoef = 1.2f;
    memo.FontUsage = fuMemo3;
    const QString line = item.ToABCText();
    EXPECT_EQ(line, "Memo@2,12.50,30.00 = 0.0, Memo3, AlignRight, True, " + color +
                        ", True, LineSpacingCoef1.20, 第一行, 还有逗号\\n第二行");
    TrecNvx4SectiontItemWithParseInfo_Page back;
    int32_t end = -1;
    ASSERT_TRUE(Read(line, back, end));
    EXPECT_EQ(end, line.size() - 1);
    EXPECT_EQ(back.ParseInfo.aType, pitSectionItem_Page);
    EXPECT_EQ(back.Value.ToABCText(), line);
}

// The automatic colour flag and the line spacing are optional fields between the colour and the
// text, so the reader has to decide from their number and form where the text begins.
TEST_F(SectionPageTest, MemoParameterOrders)
{
    // In "$FF0000FF, hello, world" the sixth parameter is no Boolean, so the text starts there and
    // the flag stays true. In "False, hello" it is the flag. In "True, LineSpacingCoef1.50"
    // nothing follows the spacing, so the spacing itself becomes the text and the coefficient
    // stays 1.
    struct Case {
        const char* Params;
        bool bRead;
        const char* Text;
        bool bAutoColor;
        float Spacing;
    } cases[] = {
        {"10, Memo2, AlignCenter, True, $FF0000FF, hello, world", true, "hello, world", true, 1.0f},
        {"10, Memo2, AlignCenter, True, $FF0000FF, False, hello", true, "hello", false, 1.0f},
        {"10, Memo2, AlignCenter, True, $FF0000FF, False, LineSpacingCoef1.50, hi", true, "hi", false, 1.5f},
        // With six parameters the sixth is the text even when it reads as a Boolean.
        {"10, Memo2, AlignCenter, True, $FF0000FF, False", true, "False", true, 1.0f},
        {"10, Memo2, AlignCenter, True, $FF0000FF, True, LineSpacingCoef1.50", true, "LineSpacingCoef1.50", true,
         1.0f},
        // Five parameters, a blank text or a bad field: no memo.
        {"10, Memo2, AlignCenter, True, $FF0000FF", false, "", true, 1.0f},
        {"10, Memo2, AlignCenter, True, $FF0000FF, False,  ", false, "", true, 1.0f},
        {"10, Memo2x, AlignCenter, True, $FF0000FF, hi", false, "", true, 1.0f},
        {"10, Memo2, Middle, True, $FF0000FF, hi", false, "", true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        const QString line = QStringLiteral("Memo@1,0,0 = ") + c.Params;
        TrecNvx4SectiontItemWithParseInfo_Page item;
        EXPECT_EQ(Read(line, item), c.bRead);
        if (!c.bRead) {
            // After a refused line the item still calls itself a memo, just without text, so
            // callers must go by the return value.
            EXPECT_TRUE(item.Value.IsMemo());
            EXPECT_TRUE(item.Value.Memo.PrivateOptions.ABCText.isEmpty());
            continue;
        }
        const TrecNvx4SymbolMemoPrivateOptions& memo = item.Value.Memo.PrivateOptions;
        EXPECT_EQ(memo.ABCText, QString::fromUtf8(c.Text));
        EXPECT_EQ(memo.bAutoColor, c.bAutoColor);
        EXPECT_FLOAT_EQ(memo.LineSpacingCoef, c.Spacing);
        EXPECT_EQ(memo.FontUsage, fuMemo2);
        EXPECT_EQ(memo.Align, matCenter);
        EXPECT_TRUE(memo.bWithFrame);
        EXPECT_EQ(memo.Color, TGPColor(0xFF0000FF));
    }
}

TEST_F(SectionPageTest, TitleBlocks)
{
    TrecNvx4SectionItem_Page item;
    item.Header.InitializeToTitleBlock(TrecNvx4PagePos::Create(0, {5, 6}));
    item.TitleBlock.SetToDefault();
    // The default width follows the document options, so it is compared with them and then set to
    // 150 to make the written line predictable.
    EXPECT_FLOAT_EQ(item.TitleBlock.LayoutWidth, GetDocOptions().GetLayoutWidth());
    item.TitleBlock.TitleBuffer.InitializeToSingleItem(tbitTitle, "我的歌");
    item.TitleBlock.LayoutWidth = 150;
    const QString line = item.ToABCText();
    // The texts stand in braces in a fixed order, with the title second; empty ones are kept as {}
    // so that the later places do not shift.
    EXPECT_TRUE(line.startsWith("TitleBlock@1,5.00,6.00 = 150.0, {}, {我的歌}, {}, ")) << line.toStdString();
    TrecNvx4SectiontItemWithParseInfo_Page back;
    ASSERT_TRUE(Read(line, back));
    EXPECT_TRUE(back.Value.IsTitleBlock());
    EXPECT_EQ(back.Value.TitleBlock.TitleBuffer.GetText(tbitTitle), "我的歌");
    EXPECT_EQ(back.Value.ToABCText(), line);

    // Without bAutoColor it reads false; with fifteen parameters not at all.
    const QString noFlag = "TitleBlock@1,0,0 = 100, {}, {a}, {}, {}, {}, {}, {}, 1, 2, 3, 4, 5, 6, 7, $FF000000";
    // Sixteen parameters are the fewest accepted here: the width, seven texts, seven line
    // positions and the colour.
    ASSERT_TRUE(Read(noFlag, back));
    EXPECT_FALSE(back.Value.TitleBlock.bAutoColor);
    EXPECT_FLOAT_EQ(back.Value.TitleBlock.TitleBuffer.LinePosArray[6], 7);
    EXPECT_FALSE(Read("TitleBlock@1,0,0 = 100, {}, {a}, {}, {}, {}, {}, {}, 1, 2, 3, 4, 5, 6, 7", back));
    // The count is right, but the seventh position is no number, which refuses the whole block.
    EXPECT_FALSE(Read("TitleBlock@1,0,0 = 100, {}, {a}, {}, {}, {}, {}, {}, 1, 2, 3, 4, 5, 6, x, $FF000000", back));
}

TEST_F(SectionPageTest, LinesThatAreNoItems)
{
    // In turn: no equals sign, nothing after it, no @ after the keyword, an unknown keyword, and
    // stray text between the position and the equals sign.
    for (const char* line : {"Memo@1,0,0", "Memo@1,0,0 =", "Memo 1,0,0 = 1, Memo1, AlignLeft, False, $FF000000, x",
                             "Note@1,0,0 = 1, Memo1, AlignLeft, False, $FF000000, x",
                             "Memo@1,0,0 x = 1, Memo1, AlignLeft, False, $FF000000, x"}) {
        SCOPED_TRACE(line);
        TrecNvx4SectiontItemWithParseInfo_Page item;
        // Starts at a value other than -1, so the check below proves that a failed read sets it.
        int32_t end = 7;
        EXPECT_FALSE(Read(line, item, end));
        EXPECT_EQ(end, -1);
    }
    // The keyword in any case.
    TrecNvx4SectiontItemWithParseInfo_Page item;
    EXPECT_TRUE(Read("memo@1,0,0 = 1, Memo1, AlignLeft, False, $FF000000, x", item));
}
