/*
 * Checks three kinds of attached symbol: texts, brackets and extension glyphs. A record is filled
 * from a text or from defaults, a symbol is made from it, and Update lays it out before bounds,
 * ink and elements are read. Free functions that work on the record alone give a second answer to
 * compare with the symbol's. A symbol does not follow later changes to its text, so the tests make
 * a new one after they alter a record.
 */
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.AttachText.h"

#include "AttachRecordsTestSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.FangZi.h"
#include "Nvx4.Symbol.LineShape.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// In millimetres. It allows for float rounding where two values are reached by different
// arithmetic.
constexpr float Eps = 2e-3f;

// Symbols measured on a measuring target in millimetres, from the default
// options, with the drawing globals put back afterwards.
using AttachSymbolsTest = TSymbolDrawingTest;

} // namespace

// ---------------------------------------------------------------------------
// Attached texts

TEST_F(AttachSymbolsTest, AWordIsCentredOnTheOriginAndTurnsWithItsTransform)
{
    TrecNvx4SymbolAttachText rec = AttachTextOf(QStringLiteral("Allegro"));
    TNvx4SymbolAttachText word(&rec);
    word.Update(true);
    EXPECT_EQ(word.GetSymbolType(), sbstAttachText);
    const TGPRectF bounds = word.GetBounds();
    // The word has to be more than 2.5 times as wide as it is high, or the exchange of width and
    // height checked below would prove little.
    ASSERT_GT(bounds.Width, 5 * bounds.Height / 2);
    EXPECT_NEAR(bounds.X + bounds.Width / 2, 0, Eps);
    EXPECT_NEAR(bounds.Y + bounds.Height / 2, 0, Eps);
    ASSERT_EQ(word.ElementsCount(), 1);
    // The ink lies inside the layout box.
    const TGPRectF ink = word.GetBlackBox();
    EXPECT_GE(ink.X, bounds.X - Eps);
    EXPECT_LE(ink.GetRight(), bounds.GetRight() + Eps);

    // A quarter turn without scaling. The box is centred on the origin, so the turn only exchanges
    // its width and height.
    rec.Transform.Initialize(1, 1, false, false, rt90, 0);
    TNvx4SymbolAttachText turned(&rec);
    turned.Update(true);
    EXPECT_NEAR(turned.GetBounds().Width, bounds.Height, Eps);
    EXPECT_NEAR(turned.GetBounds().Height, bounds.Width, Eps);
    // The ink is checked as well as the box, which shows that the glyphs were turned and not just
    // the layout.
    EXPECT_TRUE(RectF_IsTallerThanWide(turned.GetBlackBox()));
}

TEST_F(AttachSymbolsTest, FramesAndDrawingsAreStrokedATenthOfADigitWidth)
{
    // The stroke and dash flags are the answer for the text as a whole, while Items gives the kind
    // of each path in drawing order. The two can differ: the drawing with an arrow counts as
    // stroked although its second path is a fill.
    struct TCase {
        const char* Text;
        bool bStroke;
        bool bDashed;
        std::vector<TNvx4SymbolPathItemType> Items;
    };
    using enum TNvx4SymbolPathItemType;
    // For the rectangle the third value asks for dashes and the fourth for a fill. The fill wins:
    // with both set the text is neither stroked nor dashed, and its single path is a fill.
    const TCase cases[] = {
        {"{rct:10.0,5.0,True,False}", true, true, {spitStroke}},
        {"{rct:10.0,5.0,False,False}", true, false, {spitStroke}},
        {"{rct:10.0,5.0,True,True}", false, false, {spitFill}},
        {"{els:10.0,5.0,True,False}", true, true, {spitStroke}},
        // A free drawing with an arrow: its line stroked, the head filled.
        {"{lac:0,0,5,2,10,0,False,False,False,True,True,False}", true, true, {spitStroke, spitFill}},
        {"{lac:0,0,10,0,5,5,False,True,True,False,False,False}", false, false, {spitFill}},
        {"word", false, false, {spitFill}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TrecNvx4SymbolAttachText rec = AttachTextOf(QString::fromUtf8(c.Text));
        float width = 0;
        bool bDashed = false;
        ASSERT_EQ(SymbolAttachText_IsStroke(rec, width, bDashed), c.bStroke);
        EXPECT_EQ(bDashed, c.bDashed);
        const TNvx4SymbolPathes items = SymbolAttachText_GetPathes(rec);
        // Has to hold before the loop, which reads the expected kinds by the index of the path.
        ASSERT_EQ(items.size(), c.Items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].AType, c.Items[i]);
            if (items[i].IsStroke()) {
                // The pen is compared with the shared helper here; the end of this test measures
                // the width against the normal digit size itself.
                EXPECT_FLOAT_EQ(items[i].PenWidth, GetTenthDigitWidth());
                EXPECT_EQ(items[i].bDashed, c.bDashed);
            }
        }
    }
    // A beat drawing: its polyline stroked (dashed as the drawing says),
    // every arrow head filled.
    TrecBeatDrawingData beats;
    beats.DurationArray_16th = {4, 4};
    beats.bDashed = true;
    TrecNvx4SymbolAttachText drawing = AttachTextOf(QString());
    // Replaces the empty text with one that describes the drawing, so that the functions below
    // read it from the record like other texts.
    drawing.SetABCTextToBeatDrawing(beats);
    float strokeWidth = 0;
    bool bStrokeDashed = true;
    ASSERT_TRUE(SymbolAttachText_IsStroke(drawing, strokeWidth, bStrokeDashed));
    // The answer for the whole text says not dashed even though the drawing is; the dashes show
    // only on its first path. The flag starts as true, so the false must have been written by the
    // call.
    EXPECT_FALSE(bStrokeDashed);
    const TNvx4SymbolPathes beatItems = SymbolAttachText_GetPathes(drawing);
    // At least the polyline and one arrow head, or the loop below, which starts at 1, would check
    // nothing.
    ASSERT_GE(beatItems.size(), 2u);
    EXPECT_TRUE(beatItems[0].IsDashed());
    for (size_t i = 1; i < beatItems.size(); ++i)
        EXPECT_FALSE(beatItems[i].IsStroke());

    // A dashed unfilled rectangle: 0.1 of the normal digit width.
    float width = 0;
    bool bDashed = false;
    ASSERT_TRUE(SymbolAttachText_IsStroke(AttachTextOf(QStringLiteral("{rct:10.0,5.0,True,False}")), width, bDashed));
    EXPECT_NEAR(width, 0.1f * GetNormalDigitSize().Width, 1e-5f);
}

TEST_F(AttachSymbolsTest, HiddenTextsAndOverlays)
{
    TrecNvx4SymbolAttachText rec = AttachTextOf(QStringLiteral("a"));
    rec.bHide = true;
    TNvx4SymbolAttachText hidden(&rec);
    hidden.Update(true);
    EXPECT_EQ(hidden.GetHideLevel(), shlAll);
    rec.bHide = false;
    // The hide flag is tested in both states, each with a symbol of its own made after the change.
    TNvx4SymbolAttachText shown(&rec);
    shown.Update(true);
    EXPECT_EQ(shown.GetHideLevel(), shlNone);

    rec = AttachTextOf(QStringLiteral("{ovl:20,10,False}"));
    rec.bAutoColor = false;
    // The overlay keeps the red, green and blue of this colour but replaces its alpha: 0xFF102030
    // is drawn as 0x60102030, so what lies beneath shows through.
    rec.Color = 0xFF102030u;
    TNvx4SymbolAttachText overlay(&rec);
    overlay.Update(true);
    EXPECT_TRUE(overlay.IsOverlaySymbol());
    EXPECT_EQ(overlay.GetColor(), 0x60102030u);
    // Only the text changes; the record still carries its own colour. A full overlay ignores that
    // colour and answers opaque white.
    rec.SetABCText(QStringLiteral("{ovl:20,10,True}"));
    TNvx4SymbolAttachText full(&rec);
    full.Update(true);
    EXPECT_TRUE(full.IsFullOverlaySymbol());
    EXPECT_EQ(full.GetColor(), 0xFFFFFFFFu);
}

// The symbol reads its text once, when it is made: its bounds, paths and
// the meter, key and tempo it announces are those its text gives when read
// again, also for a text that does not read.
TEST_F(AttachSymbolsTest, ATextReadOnceLaysOutAndAnnouncesAsItsText)
{
    const char* const texts[] = {"{J=90}Allegro", "1=D 3/4 {1=G}", "{bny:05,1}", "{rct:10.0,5.0,False,False}",
                                 "{xyz}", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TrecNvx4SymbolAttachText rec = AttachTextOf(QString::fromUtf8(text));
        // Unequal scaling and an oblique turn make the bounds depend on the order in which the
        // transform is applied, so a difference between the two routes would show.
        rec.Transform.Sx = 1.5f;
        rec.Transform.Rotate.Initialize(rtAny, 30);
        TNvx4SymbolAttachText symbol(&rec);
        symbol.Update(true);
        EXPECT_EQ(symbol.GetElements().size(), AttachText_GetElements(rec.Text_ABC).size());
        // Compared without a tolerance: the elements kept by the symbol and those read afresh have
        // to go through the same arithmetic.
        EXPECT_EQ(symbol.GetBounds(), SymbolAttachText_GetBounds(rec));
        EXPECT_EQ(symbol.ElementsCount(), static_cast<int32_t>(SymbolAttachText_GetPathes(rec).size()));
        TrecNvx5MeterAndKeyAndTempo expected;
        // The expected values are read straight from the text, without going through a symbol.
        ABC_GetMeterAndKeyAndTempoFromText(rec.Text_ABC, expected);
        EXPECT_TRUE(symbol.GetMeterAndKeyAndTempo().SameWith(expected));
    }
}

TEST_F(AttachSymbolsTest, LineTextsLieOrStandAsTheirBounds)
{
    struct TCase {
        const char* Text;
        bool bLine;
        bool bVert;
    };
    // An outlined box counts as a line as well, and at 10 by 5 it lies. Where the text is no line
    // the direction is still expected to be false.
    const TCase cases[] = {
        {"{slv:10.0}", true, true},
        {"{slh:10.0}", true, false},
        {"{wlh:10.0,0}", true, false},
        {"{arc:10.0,0}", true, false},
        {"{rct:10.0,5.0,False,False}", true, false},
        {"{rct:10.0,5.0,False,True}", false, false}, // a filled box is no line
        {"word", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TrecNvx4SymbolAttachText rec = AttachTextOf(QString::fromUtf8(c.Text));
        TNvx4SymbolAttachText symbol(&rec);
        symbol.Update(true);
        // Starts as the opposite of the expected value, so the call has to write it even when it
        // answers no. For the plain word it goes in as true and must come back as false.
        bool bVert = !c.bVert;
        EXPECT_EQ(symbol.IsLineSymbol(bVert), c.bLine);
        EXPECT_EQ(bVert, c.bVert);
    }
    // A vertical line turned on its side answers by its bounds.
    TrecNvx4SymbolAttachText rec = AttachTextOf(QStringLiteral("{slv:10.0}"));
    // After the quarter turn the line that stood 10 long lies on its side, so the direction cannot
    // be taken from the kind of line named in the text.
    rec.Transform.Initialize(1, 1, false, false, rt90, 0);
    TNvx4SymbolAttachText turned(&rec);
    turned.Update(true);
    // Set to the wrong answer first, so that the false below has to come from the call.
    bool bVert = true;
    float length = 0;
    ASSERT_TRUE(turned.IsSolidLine(bVert, length));
    EXPECT_FALSE(bVert);
}

// ---------------------------------------------------------------------------
// Attached brackets

TEST_F(AttachSymbolsTest, ADefaultBracketIsAWholeVolta)
{
    // Without a record the symbol falls back to its defaults: a full bracket, 30 long, with the
    // text of the first verse.
    TNvx4SymbolAttachFangZi bracket(nullptr);
    bracket.Update(true);
    EXPECT_EQ(bracket.GetSymbolType(), sbstAttachFangZi);
    EXPECT_TRUE(bracket.GetIsFull());
    EXPECT_FLOAT_EQ(bracket.GetLength(), 30);
    EXPECT_EQ(bracket.GetText(), QStringLiteral("1."));
    EXPECT_EQ(bracket.GetVerseArray(), std::vector<int32_t>{1});

    // Its figure is the volta's of the same length and text.
    TrecNvx4SymbolFangZi volta;
    // A volta built on its own with the same length and text. Sharing the expected bounds this way
    // means that a change to the volta's figure must reach the attached bracket too.
    volta.Initialize(lscsFull, 30, 0, QStringLiteral("1."));
    TGPRectF voltaBounds;
    TNvx4SymbolFangZi::CreatePath_FangZi(volta, voltaBounds, true);
    EXPECT_TRUE(RectF_SameWith(bracket.GetBounds(), voltaBounds, Eps));
    EXPECT_GT(bracket.ElementsCount(), 0);
}

TEST_F(AttachSymbolsTest, LineBracketsAreTheLineShapesOfTheirKind)
{
    struct TCase {
        TNvx4AttachFangZiType Type;
        const char* Name;
    };
    const TCase cases[] = {
        {afztRepeatNoCount, "repeat without count"},
        {afztDashedLine, "dashed line"},
        {afztLine, "solid line"},
        {afztWaveLine, "wave line"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4SymbolAttachFangZi rec;
        rec.SetToDefault(c.Type, lscsFull, true);
        // Set after the defaults, so that 20 is the length whatever the kind starts with.
        rec.Length = 20;
        TNvx4SymbolAttachFangZi bracket(&rec);
        bracket.Update(true);
        ASSERT_EQ(bracket.ElementsCount(), 1);
        // Loose limits that serve the four kinds alike: a length of 20 must give a box more than
        // 19 wide that starts within half a millimetre of the origin.
        EXPECT_GT(bracket.GetBounds().Width, 19);
        EXPECT_NEAR(bracket.GetBounds().X, 0, 0.5f);
    }
    // The wave: a plain horizontal wave 20 mm long.
    TrecNvx4SymbolAttachFangZi rec;
    rec.SetToDefault(afztWaveLine, lscsFull, true);
    rec.Length = 20;
    TNvx4SymbolAttachFangZi wave(&rec);
    wave.Update(true);
    TGPRectF expected;
    // The bounds come from the line shape code itself, called with the record's digit size and the
    // same length of 20.
    LineShape_CreatePath_WaveLine(rec.GetDigitSize(), {0, 0}, 20, 0, false, false, false, false, expected, true);
    EXPECT_TRUE(RectF_SameWith(wave.GetBounds(), expected, Eps));
}

TEST_F(AttachSymbolsTest, ABracketOccupiesUpAndDownOrNothing)
{
    TNvx4SymbolAttachFangZi bracket(nullptr);
    EXPECT_TRUE(bracket.GetOcupy().IsEmpty());
    // The side asked for is not kept. The record has one flag for occupying, so left goes in and
    // up with down comes out, and an empty set clears it again.
    bracket.SetOcupy({atotLeft});
    EXPECT_EQ(bracket.GetOcupy(), (TNvx4AttachmentsOcupyTypes{atotUp, atotDown}));
    EXPECT_TRUE(bracket.SymbolRec.bOcupy);
    bracket.SetOcupy({});
    EXPECT_TRUE(bracket.GetOcupy().IsEmpty());
}

// ---------------------------------------------------------------------------
// Extension items

TEST_F(AttachSymbolsTest, ExtensionGlyphsAreCentredWithTheirInkAsHeight)
{
    TrecNvx4SymbolAttachExtend rec = AttachExtendOf(AttachExtendGlyph(AttachExtend_LineChar));
    TNvx4SymbolAttachExtend line(&rec);
    line.Update(true);
    EXPECT_EQ(line.GetSymbolType(), sbstAttachExtend);
    ASSERT_EQ(line.ElementsCount(), 1);
    const TGPRectF bounds = line.GetBounds();
    const TGPRectF ink = line.GetBlackBox();
    EXPECT_NEAR(bounds.X + bounds.Width / 2, 0, Eps);
    // The line glyph is thin: the bounds follow its ink, not the font's line box.
    EXPECT_NEAR(bounds.Y, ink.Y, Eps);
    EXPECT_NEAR(bounds.Height, ink.Height, Eps);
    EXPECT_LT(bounds.Height, bounds.Width / 5);

    // Holds the wrong direction beforehand, so a lying line has to overwrite it.
    bool bVert = true;
    float length = 0;
    ASSERT_TRUE(line.IsLineSymbol(bVert, length));
    EXPECT_FALSE(bVert);
    EXPECT_NEAR(length, bounds.Width, Eps);

    // A long line turned upright by the transform stands, its height the
    // length. (The glyph alone is shorter than the font's line box, whose
    // height gives the upright line its width.)
    rec.Transform.Initialize(4, 1, false, false, rt90, 0);
    TNvx4SymbolAttachExtend upright(&rec);
    upright.Update(true);
    ASSERT_TRUE(upright.IsLineSymbol(bVert, length));
    // The call on the lying line left this false, so the upright one has to set it.
    EXPECT_TRUE(bVert);
    EXPECT_NEAR(length, upright.GetBounds().Height, Eps);

    // Two glyphs side by side are centred as a whole.
    const TrecNvx4SymbolAttachExtend pair = AttachExtendOf(QStringLiteral("{{\\xf00c}, {5.00, 0.00, \\xf00c}}"));
    // The second glyph is placed 5 to the right of the first, so the pair is 5 plus one glyph
    // wide. It begins at minus half of that total, which shows that the glyphs are not centred one
    // by one.
    TGPRectF pairBounds, pairInk;
    SymbolAttachExtend_GetPathes(pair, pairBounds, pairInk, false);
    EXPECT_NEAR(pairBounds.Width, 5 + bounds.Width, Eps);
    EXPECT_NEAR(pairBounds.X, -pairBounds.Width / 2, Eps);
}

TEST_F(AttachSymbolsTest, ExtensionSingleGlyphTests)
{
    // Type is the character the query writes to its out parameter. It is written for other glyphs
    // too, which get the character in the last two rows.
    struct TCase {
        char16_t Char;
        bool bChordType;
        char16_t Type;
    };
    // The four chord glyphs have consecutive codes from 0xF250 to 0xF253. The row with 0xF254 lies
    // just past them and pins the upper end of the range.
    const TCase cases[] = {
        {0xF250, true, u'大'}, {0xF251, true, u'小'}, {0xF252, true, u'7'},
        {0xF253, true, u'七'}, {0xF254, false, u'无'}, {0xF0D4, false, u'无'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Char));
        const TrecNvx4SymbolAttachExtend rec = AttachExtendOf(AttachExtendGlyph(c.Char));
        TNvx4SymbolAttachExtend symbol(&rec);
        QChar type;
        // Asked without an Update first, so the answer must not depend on the layout.
        EXPECT_EQ(symbol.IsShouFengQinChordType(type), c.bChordType);
        EXPECT_EQ(type, QChar(c.Type));
        bool bVert = true;
        // Not zero at the start, so the check below proves that a refusal clears the length.
        float length = 1;
        EXPECT_FALSE(symbol.IsLineSymbol(bVert, length));
        EXPECT_EQ(length, 0);
    }
    const TrecNvx4SymbolAttachExtend bracket = AttachExtendOf(AttachExtendGlyph(AttachExtend_ZhiKuoHaoChar));
    EXPECT_TRUE(TNvx4SymbolAttachExtend(&bracket).IsBrace_ZhiKuoHao());
}

TEST_F(AttachSymbolsTest, AnUnreadableExtensionDrawsNothing)
{
    // Two numbers and no glyph. Update still has to run through, leaving no elements and an empty
    // box.
    const TrecNvx4SymbolAttachExtend rec = AttachExtendOf(QStringLiteral("{1.00, 2.00}"));
    TNvx4SymbolAttachExtend symbol(&rec);
    symbol.Update(true);
    EXPECT_EQ(symbol.ElementsCount(), 0);
    EXPECT_TRUE(symbol.GetBounds().IsEmptyArea());
}
