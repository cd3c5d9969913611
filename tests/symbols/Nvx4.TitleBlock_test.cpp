/*
 * Checks how title-block texts are parsed into items and where their lines land. The credits tests
 * look only at the parsed item: its names, its labels and the run of names each label covers. The
 * layout tests fill a section title buffer and run it through Layout, which leaves its results in
 * the shared FRects and FPaths, both indexed by item type. Assertions on those two therefore speak
 * of the latest Layout call. Expected places are computed from the edges of FLayout plus the
 * buffer's line positions.
 */
#include "Nvx4.TitleBlock.h"

#include "SymbolDrawingTest.h"
#include "DrawnBoundsSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.SpreadText.h"
#include "Nvx4.Symbol.Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 2e-3f;

// Title blocks laid out on a measuring target from the default options and
// fonts, in a document of the newer file version; the globals are put back
// afterwards.
class TitleBlockTest : public TSymbolDrawingTest {
protected:
    static TrecNvx4TitleBlockTextItem Credits(const char* AText)
    {
        TrecNvx4TitleBlockTextItem item;
        item.Initialize(tbitWordsByAndMusicBy, QString::fromUtf8(AText));
        return item;
    }
    // Keeps the label texts only; which names a label covers is checked separately through
    // LineRange.
    static QStringList Labels(const TrecNvx4TitleBlockTextItem& AItem)
    {
        QStringList labels;
        for (const TrecNvx4AfterTextChord& a : AItem.AfterTextChordArray)
            labels << a.Text;
        return labels;
    }
    static QStringList Strings(std::initializer_list<const char*> ATexts)
    {
        QStringList list;
        for (const char* t : ATexts)
            list << QString::fromUtf8(t);
        return list;
    }
    // Lays the buffer out in FLayout.
    TGPRectF Layout(const TrecNvx4SectionTitleBuffer& ABuffer, bool bOnlyCalc = true)
    {
        // Returns the area the whole block takes; the separate items are read from FRects
        // afterwards. Tests that look at the paths pass false for bOnlyCalc.
        TGPRectF used;
        TitleBlock_Layout(FLayout, ABuffer, used, FPaths, bOnlyCalc, FRects);
        return used;
    }
    static TrecNvx4SectionTitleBuffer With(TNvx4SectionTitleItemType AType, const char* AText)
    {
        TrecNvx4SectionTitleBuffer buffer;
        buffer.InitializeToSingleItem(AType, QString::fromUtf8(AText));
        return buffer;
    }

    // The corner is off zero, so a result that ignored it would miss the expected place. The right
    // edge is 20 + 170 = 190. The height is 0: the used height comes from the items.
    const TGPRectF FLayout{20, 10, 170, 0};
    TNvx4TitleBlockLinePaths FPaths;
    TNvx4TitleBlockItemRects FRects;
};

} // namespace

// ---------------------------------------------------------------------------
// Credits

TEST_F(TitleBlockTest, CreditsOfPlainNamesGetTheDefaultLabels)
{
    const TrecNvx4TitleBlockTextItem two = Credits("{甲,乙}");
    EXPECT_EQ(two.TextChord, Strings({"甲", "乙"}));
    EXPECT_EQ(Labels(two), Strings({"词", "曲"}));
    // The range is a start index and a count: the second label covers one name, from index 1.
    EXPECT_EQ(two.AfterTextChordArray[1].LineRange, TQkRange::Create(1, 1));
    EXPECT_FALSE(two.AfterChordIncludeSingChar());

    // Blanks around a name are dropped. Of the two credits here only this one, which has the label
    // 唱, answers true to AfterChordIncludeSingChar.
    const TrecNvx4TitleBlockTextItem four = Credits("{甲, 乙 ,丙,丁}");
    EXPECT_EQ(four.TextChord, Strings({"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(Labels(four), Strings({"词", "曲", "唱", "谱"}));
    EXPECT_TRUE(four.AfterChordIncludeSingChar());
    EXPECT_EQ(four.FontUsage, fuWordsByAndMusicBy);
    EXPECT_EQ(four.HorzAlign, tbthaRight);
}

TEST_F(TitleBlockTest, GroupedCreditsShareTheirLabel)
{
    // An inner brace groups names, and the text after it is their label. Defaults go by entry, not
    // by name: 丙 is the third name but the second entry, so it gets 曲 and not 唱.
    const TrecNvx4TitleBlockTextItem item = Credits("{{甲,乙}作词,丙}");
    EXPECT_EQ(item.TextChord, Strings({"甲", "乙", "丙"}));
    EXPECT_EQ(Labels(item), Strings({"作词", "曲"}));
    EXPECT_EQ(item.AfterTextChordArray[0].LineRange, TQkRange::Create(0, 2));
    EXPECT_EQ(item.AfterTextChordArray[1].LineRange, TQkRange::Create(2, 1));

    // A group with no text after its brace falls back to the default of its entry, here 词.
    const TrecNvx4TitleBlockTextItem defaulted = Credits("{{甲,乙},{丙}编曲}");
    EXPECT_EQ(Labels(defaulted), Strings({"词", "编曲"}));
}

TEST_F(TitleBlockTest, OtherCreditsAreOneLine)
{
    // No name column arises without braces, from a single braced name, which loses its braces, or
    // from an empty text.
    struct Case {
        const char* Text;
        const char* Line;
    } cases[] = {{"词：甲 曲：乙", "词：甲 曲：乙"}, {"{甲}", "甲"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const TrecNvx4TitleBlockTextItem item = Credits(c.Text);
        EXPECT_FALSE(item.IsNameColumn());
        EXPECT_EQ(item.GetSingleLineText(), QString::fromUtf8(c.Line));
        EXPECT_EQ(item.FontUsage, fuWordsByAndMusicBy);
    }
    EXPECT_TRUE(Credits("").IsEmtpy());
}

TEST_F(TitleBlockTest, CreditsFromTheDialogsRecord)
{
    TrecNvx4TitelBlockText_WordsByAndMusicBy info;
    info.aType = tbtitThree_One;
    info.Three_One_WordsByAndMusicBy1 = "A";
    info.Three_One_WordsByAndMusicBy2 = "B";
    info.Three_One_WordsByAndMusicBy3 = "C";
    info.Three_One_ID_WordsByAndMusicBy = "词曲";
    TrecNvx4TitleBlockTextItem item;
    item.Initialize_WordsByAndMusicBy(info);
    EXPECT_EQ(item.TextChord, (QStringList{"A", "B", "C"}));
    // Stops the test here if the label is missing, since the next line indexes element 0.
    ASSERT_EQ(item.AfterTextChordArray.size(), 1u);
    EXPECT_EQ(item.AfterTextChordArray[0].LineRange, TQkRange::Create(0, 3));

    // Both info and item are reused, so each initialization has to replace what the one before
    // left behind.
    info.Initialize_Four_Four("A", "B", "C", "D");
    item.Initialize_WordsByAndMusicBy(info);
    EXPECT_EQ(Labels(item), Strings({"词", "曲", "唱", "谱"}));
    info.Initialize_NormalText("x");
    item.Initialize_WordsByAndMusicBy(info);
    EXPECT_EQ(item.GetSingleLineText(), "x");
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(TitleBlockTest, ABracedTitleIsLetterSpaced)
{
    // WidthCoef is a share of the layout width: {我的} gets 0.2 * 170 = 34. The blanks in {我 的 歌}
    // don't count as characters, so it is spaced as three.
    struct Case {
        const char* Title;
        float WidthCoef; // 0: its natural width
    } cases[] = {{"{我的}", 0.2f}, {"{我 的 歌}", 0.25f}, {"{我的歌谣}", 0.3f}, {"{Song}", 0.33f}, {"我的", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Layout(With(tbitTitle, c.Title));
        const TGPRectF rect = FRects[tbitTitle];
        TGPRectF natural;
        MusicFont_GetCachedTextPath_AtPos(fuTitle, QString::fromUtf8(c.Title).remove(u'{').remove(u'}'),
                                          TGPPointF(0, 0), rpLeftTop, natural, true);
        EXPECT_NEAR(rect.Width, c.WidthCoef > 0 ? c.WidthCoef * FLayout.Width : natural.Width, Eps);
        EXPECT_NEAR(RectF_GetCenter(rect).X, RectF_GetCenter(FLayout).X, Eps); // centred
        EXPECT_NEAR(rect.Y, FLayout.Y, Eps);                                   // its top on line position 0
    }
}

TEST_F(TitleBlockTest, LinesStandWhereTheirPositionsAndAlignmentsSay)
{
    TrecNvx4SectionTitleBuffer buffer;
    buffer.ABCTextArray = {"Intro", "{我的歌}", "SubTitle", "Second", "{1=C,2/4}", "{甲,乙}", "{J=90}", ""};
    // Offsets from the layout's top, in the order of the texts: the title's top is at 10 + 5 = 15.
    // Key and credits can share 30 because they stand at opposite edges.
    buffer.LinePosArray = {0, 5, 16, 22, 30, 30, 40, 0};
    const TGPRectF used = Layout(buffer, false);
    const float top = FLayout.Y;

    EXPECT_NEAR(FRects[tbitIntro].X, FLayout.X, Eps);
    EXPECT_NEAR(FRects[tbitIntro].Y, top, Eps);
    EXPECT_NEAR(FRects[tbitTitle].Y, top + 5, Eps);
    EXPECT_NEAR(RectF_GetCenter(FRects[tbitSubTitle]).X, RectF_GetCenter(FLayout).X, Eps);
    EXPECT_NEAR(RectF_GetCenter(FRects[tbitSubTitle]).Y, top + 16, Eps); // centred on its position
    EXPECT_NEAR(FRects[tbitSubTitle2].Y, top + 22, Eps);
    EXPECT_NEAR(FRects[tbitKeyAndMeters].X, FLayout.X, Eps);
    EXPECT_NEAR(RectF_GetCenter(FRects[tbitKeyAndMeters]).Y, top + 30, Eps);
    EXPECT_NEAR(FRects[tbitWordsByAndMusicBy].GetRight(), FLayout.GetRight(), Eps);
    EXPECT_NEAR(RectF_GetCenter(FRects[tbitWordsByAndMusicBy]).Y, top + 30, Eps);
    EXPECT_NEAR(FRects[tbitExpression].X, FLayout.X, Eps);
    EXPECT_NEAR(FRects[tbitExpression].Y, top + 40, Eps);

    float bottom = 0;
    for (const TGPRectF& r : FRects)
        bottom = std::max(bottom, r.GetBottom());
    // The used area spans the full layout width whatever the items' widths, and reaches down to
    // the lowest item.
    ExpectRectNear(used, {FLayout.X, top, FLayout.Width, bottom - top}, Eps);

    // Drawn offscreen, each line's ink lies in its item's rectangle.
    const TGPRectF page{0, 0, 210, 80};
    for (int i = 0; i < TitleBlockLineCount; ++i) {
        SCOPED_TRACE(i);
        const TGPRectF ink = InkBoxOfPath(FPaths[i], page, 300);
        ASSERT_FALSE(ink.IsEmptyArea());
        EXPECT_TRUE(RectLiesWithin(ink, FRects[i], 0.3f));
    }
    // the two credits labels stand right of the names, inside the right edge
    const TGPRectF credits = InkBoxOfPath(FPaths[tbitWordsByAndMusicBy], page, 300);
    EXPECT_GT(credits.GetRight(), FLayout.GetRight() - 6);
}

TEST_F(TitleBlockTest, AnOlderDocumentPutsItsLinesByTheirTops)
{
    // Set before the buffer is constructed, so the default position of 13 checked below is the one
    // under this option.
    GetReferences().bTitleBlockLargeFont = false;
    TrecNvx4SectionTitleBuffer buffer;
    buffer.ABCTextArray[tbitSubTitle] = "SubTitle";
    buffer.ABCTextArray[tbitWordsByAndMusicBy] = "{甲,乙}";
    EXPECT_EQ(buffer.LinePosArray[tbitSubTitle], 13.0f);
    Layout(buffer);
    EXPECT_NEAR(FRects[tbitSubTitle].Y, FLayout.Y + 13, Eps);
    // a name column is centred on its position whatever its line says
    EXPECT_NEAR(RectF_GetCenter(FRects[tbitWordsByAndMusicBy]).Y, FLayout.Y + 13, Eps);
}

TEST_F(TitleBlockTest, MultiLineCreditsEndAtTheRightEdge)
{
    // The escaped backslash puts a backslash and an n into the text, not a line feed; the height
    // check shows that they break the line.
    Layout(With(tbitWordsByAndMusicBy, "{作词：甲\\n作曲：乙}"));
    const TGPRectF rect = FRects[tbitWordsByAndMusicBy];
    EXPECT_NEAR(rect.GetRight(), FLayout.GetRight(), Eps);
    EXPECT_GT(rect.Height, 1.5f * MusicFont_GetFontInfoPtr(fuWordsByAndMusicBy)->LineSpacing);
}

TEST_F(TitleBlockTest, AnEmptyBufferLaysOutNothing)
{
    TrecNvx4SectionTitleBuffer buffer;
    // A text of blanks counts as empty. Drawing is asked for below, so the null paths come from
    // the text and not from a measuring-only call.
    buffer.ABCTextArray[tbitTitle] = "   ";
    ExpectRectNear(Layout(buffer, false), {}, 0);
    for (int i = 0; i < TitleBlockLineCount; ++i) {
        EXPECT_EQ(FPaths[i], nullptr);
        EXPECT_TRUE(FRects[i].IsEmptyArea());
    }
}

TEST_F(TitleBlockTest, TheMeasuredBlockMatchesTheDrawnOne)
{
    TrecNvx4SectionTitleBuffer buffer = With(tbitTitle, "{歌}");
    buffer.ABCTextArray[tbitExpression] = " {J=90} Allegro ";
    TrecNvx4TitleBlock block;
    TGPRectF measured;
    TNvx4TitleBlockItemRects rects;
    // Measures into its own rects, leaving FRects to the drawing call, so the two results can be
    // compared item by item.
    block.Initialize_7Items_7Lines(FLayout, measured, rects, &buffer);
    EXPECT_EQ(block.Lines[tbitExpression].Texts.front().GetSingleLineText(), "{J=90} Allegro"); // trimmed
    const TGPRectF drawn = Layout(buffer, false);
    ExpectRectNear(measured, drawn, Eps);
    for (int i = 0; i < TitleBlockLineCount; ++i)
        ExpectRectNear(rects[i], FRects[i], Eps);
}

TEST_F(TitleBlockTest, OneItemDrawnAloneAtAPoint)
{
    IGPGraphicsPath path;
    TGPRectF rect;
    TitleBlock_CreatePath_Item(tbitExpression, "{J=90}", {3, 4}, path, false, rect);
    EXPECT_NEAR(rect.X, 3, Eps);
    EXPECT_NEAR(rect.Y, 4, Eps);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(RectLiesWithin(path->GetBounds(), rect, 0.3f));

    TGPRectF inBlock;
    // Measured at the origin, so only the widths can be compared.
    TNvx4SymbolText::CreatePath_Text_FromABCText("{J=90}", {0, 0}, fuExpression, inBlock, true);
    EXPECT_NEAR(rect.Width, inBlock.Width, Eps);

    // path and rect still hold the first item here: an empty text has to clear them, not leave
    // them as they were.
    TitleBlock_CreatePath_Item(tbitTitle, "", {3, 4}, path, false, rect);
    EXPECT_EQ(path, nullptr);
    EXPECT_TRUE(rect.IsEmptyArea());
}
