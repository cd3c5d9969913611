/*
 * Checks how ABC text becomes bounds and a drawable path, using a fixture that lays text out from
 * one fixed pen point. Expected rectangles come from laying out a plain word, a lone element or a
 * full-sized mark separately, so the checks hold for whatever font metrics are in force. The
 * middle part parses a quoted text from a voice, builds its symbol and compares bounds, ink and
 * tempo with a direct layout. The last part turns records into tagged text and reads them back
 * through the element parser.
 */
#include "Nvx4.Symbol.Text.h"

#include "SymbolDrawingTest.h"
#include "DrawnBoundsSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "NotationTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.BasicSymbols.h"
#include "Nvx4.Symbol.GraphicText.h"
#include "Nvx4.Symbol.LineShape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Slack for float sums in comparing bounds; checks of drawn ink against bounds pass their own
// wider margins, 0.1 or 0.3.
constexpr float Eps = 2e-3f;

// Texts laid out on a measuring target in millimetres, from the default
// options and fonts, with the drawing globals put back afterwards.
class TextLayoutTest : public TSymbolDrawingTest {
protected:
    // The layout of a text at P in fuText.
    TGPRectF Layout(const QString& AText, IGPGraphicsPath* APath = nullptr) const
    {
        TGPRectF bounds;
        // The last argument asks for bounds alone, so a path is built only when the caller passed
        // somewhere to put it.
        const IGPGraphicsPath path =
            TNvx4SymbolText::CreatePath_Text_FromABCText(AText, P, fuText, bounds, APath == nullptr);
        // Stored even when null, which lets a caller check that nothing was drawn.
        if (APath)
            *APath = path;
        return bounds;
    }
    // The rectangle of a plain word with its left-middle point at APt.
    static TGPRectF WordAt(const QString& AWord, const TGPPointF& APt)
    {
        TGPRectF rect;
        MusicFont_GetCachedTextPath_AtPos(fuText, AWord, APt, rpLeftMiddle, rect, true);
        return rect;
    }
    static float Em() { return MusicFont_GetFontSize(fuText); }

    const TGPPointF P{10, 20};
};

} // namespace

// ---------------------------------------------------------------------------
// The pen

TEST_F(TextLayoutTest, BlanksAndGapsMoveThePen)
{
    // three blanks are three quarters of an em
    ExpectRectNear(Layout("   "), {P.X, P.Y, 0.75f * Em(), 0.1f}, Eps);
    // Each blank is a quarter em, so after three the word begins at P.X + 0.75 em. The blanks
    // still belong to the bounds, whose left edge stays at P.X.
    const TGPRectF word = WordAt("x", {P.X + 0.75f * Em(), P.Y});
    const TGPRectF laid = Layout("   x");
    EXPECT_NEAR(laid.X, P.X, Eps);
    EXPECT_NEAR(laid.GetRight(), word.GetRight(), Eps);
    EXPECT_NEAR(laid.Y, word.Y, Eps);

    // A gap before the word shifts it by 5, while one after it only widens the bounds by 5.
    EXPECT_NEAR(Layout("{GAP:5}x").GetRight(), WordAt("x", {P.X + 5, P.Y}).GetRight(), Eps);
    EXPECT_NEAR(Layout("x{GAP:5}").Width, WordAt("x", P).Width + 5, Eps);
}

// Lays out the 13 elements one at a time, taking each right edge as the next pen position. The
// union of those rectangles must equal the bounds of the whole text laid out in one call.
TEST_F(TextLayoutTest, EveryElementStartsWhereThePreviousEnds)
{
    const QString text = "1=C{1=bE,3/4}{J.=80}{5g_}{[135]}{qyy:12}{bny:12,1}{cnn:C7}{slh:6}{rct:4,3,False}"
                         "{ims:0,20,4}{cpo:PT=90}x";
    const TNvx4TextElementArray elements = TNvx4SymbolText::GetElementArray_FromABCText(text);
    ASSERT_EQ(elements.size(), 13u);
    TGPPointF pen = P;
    TGPRectF expected;
    for (const TRecNvx4TextElement& element : elements) {
        SCOPED_TRACE(static_cast<int>(element.aType));
        TGPRectF rect;
        TNvx4SymbolText::CreatePath_Text_FromElementArray({element}, pen, fuText, rect, true);
        ASSERT_FALSE(rect.IsEmptyArea());
        RectF_AddRect(expected, rect, false, false);
        pen.X = rect.GetRight();
    }
    TGPRectF whole;
    const IGPGraphicsPath path = TNvx4SymbolText::CreatePath_Text_FromElementArray(elements, P, fuText, whole, false);
    ExpectRectNear(whole, expected, Eps);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(RectLiesWithin(path->GetBounds(), whole, 0.3f));
}

// Each text puts an element that yields no drawing before an x. The x must land exactly as it
// would alone at P, so such an element may add neither width nor a shift.
TEST_F(TextLayoutTest, AnElementThatDrawsNothingLeavesThePen)
{
    for (const char* text : {"{sct:30}x", "{lac:1,2}x", "{hpf:2/4}x", "{nwc:q}x", "{rct:0,5,False}x", "{ims:3,20,x}x"}) {
        SCOPED_TRACE(text);
        ExpectRectNear(Layout(QString::fromUtf8(text)), WordAt("x", P), Eps);
    }
}

// The bounds stay a default rectangle, compared with zero tolerance, and the path is null, so a
// caller has to test the path before using it.
TEST_F(TextLayoutTest, ATextThatDoesNotReadLaysOutAsNothing)
{
    IGPGraphicsPath path;
    ExpectRectNear(Layout("", &path), {}, 0);
    EXPECT_EQ(path, nullptr);
}

TEST_F(TextLayoutTest, AnEllipsisIsCentredOnItsInk)
{
    for (const char* text : {"…", "……", "..."}) {
        SCOPED_TRACE(text);
        IGPGraphicsPath path;
        const TGPRectF rect = Layout(QString::fromUtf8(text), &path);
        ASSERT_NE(path, nullptr);
        EXPECT_NEAR(RectF_GetCenter(path->GetBounds()).Y, RectF_GetCenter(rect).Y, Eps);
    }
    // other words keep their place in the font
    IGPGraphicsPath path;
    // Y grows downwards: the ink of this word sits more than 0.05 below the middle of its
    // rectangle, which shows that the centring is not applied to every text ending in a dot.
    const TGPRectF rect = Layout("x.", &path);
    EXPECT_GT(RectF_GetCenter(path->GetBounds()).Y - RectF_GetCenter(rect).Y, 0.05f);
}

TEST_F(TextLayoutTest, AComplexPlayMarkIsDrawnAtHalfSizeAboutItsBottomLeft)
{
    TGPRectF full;
    IGPGraphicsPath fullPath;
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("PT", BarNumberFrameType_ComplexPlay, fuText, P, full, fullPath,
                                                 false));
    IGPGraphicsPath path;
    const TGPRectF half = Layout("{cpo:PT=90}", &path);
    // The bottom edge stays put while the height halves: a full mark with top 16 and height 8 ends
    // at 24, so the half-sized one has top 20 and height 4.
    ExpectRectNear(half, {full.X, full.GetBottom() - full.Height / 2, full.Width / 2, full.Height / 2}, Eps);
    EXPECT_NEAR(path->GetBounds().Width, fullPath->GetBounds().Width / 2, Eps);
}

TEST_F(TextLayoutTest, BracketLinesChooseTheirHooks)
{
    const TGPSizeF digit = GetDocOptions().GetNormalStyleDigitSize();
    // The point count of a left bracket of length 20 drawn with or without its hook.
    auto pointsOf = [&](const QString& AText, bool bLeftHook) {
        TGPRectF rect;
        return LineShape_CreatePath_GeneralLine(digit, P, 20, gltSolidFangZi_Left, false, false, fztpStart, AText,
                                                bLeftHook, false, rect, false)
            ->GetPointCount();
    };
    // Two numbers alone give a hook. Once a text follows, the hook is gone, whether or not a 0
    // comes after it.
    struct Case {
        const char* Text;
        bool bHook;
    } cases[] = {{"{glh:14,20}", true}, {"{glh:14,20,abc,0}", false}, {"{glh:14,20,abc}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        IGPGraphicsPath path;
        Layout(QString::fromUtf8(c.Text), &path);
        const TNvx4TextElementArray e = TNvx4SymbolText::GetElementArray_FromABCText(c.Text);
        ASSERT_EQ(e.front().GeneralLine_Type, gltSolidFangZi_Left);
        // The reference line carries the element's own text, so the points of its glyphs count
        // equally on both sides and only the hook can make a difference.
        EXPECT_EQ(path->GetPointCount(), pointsOf(e.front().GeneralLine_Text, c.bHook));
    }
    // Without this difference the point counts compared above could not tell a hooked line from a
    // plain one.
    EXPECT_NE(pointsOf("", true), pointsOf("", false));
}

// ---------------------------------------------------------------------------
// The symbol

TEST_F(TextLayoutTest, TheSymbolStandsHalfADigitAboveItsOrigin)
{
    const QString voice = "\"{J=90}Allegro\"{C:1.500}";
    TrecNvx4ABCParseInfo_Text info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Text(voice, Whole(voice), true, end, info));
    const PNvx4SymbolText symbol = ABC_CreateSymbol_Text(info);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetSymbolType(), sbstText);
    EXPECT_EQ(symbol->GetText(), "{J=90}Allegro");
    EXPECT_TRUE(symbol->GetAWCoefIsLocked());
    symbol->Update(true);
    const PNvx4Symbol fromVoice = ABC_CreateSymbol_BasicSymbol(info); // the voice's factory table
    ASSERT_NE(fromVoice, nullptr);
    EXPECT_TRUE(fromVoice->IsText());

    // The text's left-middle point lies at (0, -H / 2): with a digit height of 4 that is y = -2.
    const float H = symbol->SymbolRec.GetDigitSize().Height;
    TGPRectF expected;
    TNvx4SymbolText::CreatePath_Text_FromABCText("{J=90}Allegro", {0, -H / 2}, fuText, expected, true);
    ExpectRectNear(symbol->GetBounds(), expected, Eps);
    EXPECT_NEAR(expected.X, 0, Eps);
    EXPECT_NEAR(RectF_GetCenter(SymbolText_GetBounds(symbol->SymbolRec)).X, RectF_GetCenter(expected).X, Eps);

    ASSERT_EQ(symbol->ElementsCount(), 1);
    const TGPRectF ink = InkBoxOfSymbol(*symbol, {-5, -20, 80, 30});
    EXPECT_FALSE(ink.IsEmptyArea());
    EXPECT_TRUE(RectLiesWithin(ink, symbol->GetBounds(), 0.1f));
    // Lying within the bounds would also hold for a fragment, so the ink must span over 80% of the
    // expected width too.
    EXPECT_GT(ink.Width, 0.8f * expected.Width);

    // The tempo is read out of the {J=90} inside the text; as the text names no meter, that part
    // stays invalid.
    const TrecNvx5MeterAndKeyAndTempo mkt = symbol->GetMeterAndKeyAndTempo();
    EXPECT_FLOAT_EQ(mkt.Tempo, 90);
    EXPECT_FALSE(mkt.MeterIsValid());

    TrecNvx4ABCParseInfo_Text invalid;
    invalid.SetToInvalid();
    EXPECT_EQ(ABC_CreateSymbol_Text(invalid), nullptr);
    EXPECT_EQ(SymbolText_GetDefaultOffset(stetNormalText), TGPPointF(0, -2.0f));
}

// ---------------------------------------------------------------------------
// Writers and parsed elements

TEST_F(TextLayoutTest, WritersOfTheTaggedElements)
{
    // The third argument is a minimum digit count: 7 is padded to 007, while 1234 keeps all its
    // digits although only 2 are asked for.
    EXPECT_EQ(TNvx4SymbolText::GetABCText_BarNumber(7, 1, 3), "{bny:007,1}");
    EXPECT_EQ(TNvx4SymbolText::GetABCText_BarNumber(1234, 0, 2), "{bny:1234,0}");
    TrecNvx4MusicPureNote note;
    note.Initialize(TrecNvx4Pitch(), sd8th);
    EXPECT_EQ(TNvx4SymbolText::GetABCText_PureNote(note), "{1_}");
}

// Every duration is written with a comma after it, so the list ends in one. Reading it back must
// still give two durations, not a third empty one; 4 + 4 sixteenths fill the 2/4 bar.
TEST_F(TextLayoutTest, ABeatDrawingRoundTripsWithItsTrailingComma)
{
    TrecBeatDrawingData data;
    data.Meter = TrecNvx4Meter::Create(2, 4);
    data.StartBeatPos_16th = 0;
    data.Height_mm = 4.5f;
    data.WidthCoef_HalfBeat = 0.65f;
    data.bDashed = false;
    data.DurationArray_16th = {4, 4};
    const QString text = TNvx4SymbolText::GetABCText_BeatDrawing(data);
    EXPECT_EQ(text, "{hpf:2/4,0,4.50,0.65,False,4,4,}");

    const TNvx4TextElementArray elements = TNvx4SymbolText::GetElementArray_FromABCText(text);
    ASSERT_EQ(elements.size(), 1u);
    TrecBeatDrawingData back;
    ASSERT_TRUE(TextElement_IsBeatDrawing(elements.front(), back));
    EXPECT_EQ(back.Meter, data.Meter);
    EXPECT_EQ(back.DurationArray_16th, data.DurationArray_16th);
    EXPECT_FLOAT_EQ(back.Height_mm, data.Height_mm);
    EXPECT_FLOAT_EQ(back.WidthCoef_HalfBeat, data.WidthCoef_HalfBeat);
}

// Three points become six numbers with two decimals, followed by six flags. These coordinates
// survive two decimals unchanged, which is why the points can be compared exactly.
TEST_F(TextLayoutTest, AFreeDrawingRoundTrips)
{
    TrecLinesAndCurvesData data;
    data.Points = {{0, 0}, {5.5f, 1}, {10, -2.25f}};
    data.bCurve = true;
    data.bArrow = true;
    const QString text = TNvx4SymbolText::GetABCText_LinesAndCurves(data);
    EXPECT_EQ(text, "{lac:0.00,0.00,5.50,1.00,10.00,-2.25,True,False,False,True,False,False}");
    TrecLinesAndCurvesData back;
    ASSERT_TRUE(TextElement_IsLinesAndCurves(TNvx4SymbolText::GetElementArray_FromABCText(text).front(), back));
    EXPECT_EQ(back.Points, data.Points);
    EXPECT_TRUE(back.bCurve && back.bArrow);
    EXPECT_FALSE(back.bClosed || back.bFill || back.bDashed || back.bBezier);
}

// A semicolon separates the lines. The second call reuses the filled variables, so it also shows
// that a failed test resets the width from 30 to 0 and empties the lines.
TEST_F(TextLayoutTest, ScatterTextsAreTestedByTheirParsedText)
{
    float width = 0;
    QStringList lines;
    ASSERT_TRUE(TextElement_IsScatterText(TNvx4SymbolText::GetElementArray_FromABCText("{sct:30,ab;c}").front(),
                                          width, lines));
    EXPECT_FLOAT_EQ(width, 30);
    EXPECT_EQ(lines, (QStringList{"ab", "c"}));
    EXPECT_FALSE(
        TextElement_IsScatterText(TNvx4SymbolText::GetElementArray_FromABCText("{sct:30}").front(), width, lines));
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(lines.isEmpty());
}
