/*
 * Checks barlines, accompaniment markers and returns, both by their computed bounds and by the
 * pixels they leave. A record makes a symbol, which is updated, placed and drawn on a white
 * canvas, and the ink found there is converted between pixels and millimetres to compare it with
 * the bounds. Many expected sizes are multiples of the digit size, so they depend on options that
 * some tests change first. The last test follows the whole way from document text through parsed
 * records to symbols.
 */
#include "Nvx4.Symbol.Barline.h"

#include "GDIPlusTestSupport.h"
#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Path.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Return.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float Eps = 2e-3f;

// The inked runs of one pixel row, as [first, last] columns.
std::vector<std::pair<int, int>> InkRunsOfRow(const QImage& AImage, int ARow)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < AImage.width(); ++x) {
        if (!IsInk(AImage.pixel(x, ARow)))
            continue;
        // A run grows only while the columns touch. Ink in columns 3, 4, 5 and 9 gives [3, 5] and
        // [9, 9]; a row without ink gives an empty list.
        if (runs.empty() || runs.back().second != x - 1)
            runs.push_back({x, x});
        else
            runs.back().second = x;
    }
    return runs;
}

// Barlines and markers on a measuring target from the default options,
// which are put back afterwards; drawings at PxPerMm pixels to the millimetre.
class BarlineSymbolTest : public TSymbolDrawingTest {
protected:
    // At this scale the canvas of 480 by 360 pixels made in Drawn is 12 by 9 mm, so a symbol
    // placed at (6, 6) has room on each side.
    static constexpr float PxPerMm = 40;

    static TrecNvx4SymbolBarline Rec(TNvx4BarlineStyle AStyle)
    {
        TrecNvx4SymbolBarline rec;
        rec.Initialize(AStyle);
        return rec;
    }
    // The symbol drawn alone at APos on a white canvas.
    static QImage Drawn(TNvx4Symbol& ASymbol, const TGPPointF& APos)
    {
        QImage image = MakeWhiteCanvas(480, 360);
        // The resolution is given in dots per inch: 40 pixels to the millimetre times 25.4 is
        // 1016.
        IGPGraphics g = MakeMillimetreGraphics(image, PxPerMm * 25.4f, 1.0f, true);
        // Comes before drawing because the paths and bounds are made here; true asks for it even
        // if the symbol does not report a need.
        ASymbol.Update(true);
        ASymbol.SetPos(APos);
        ASymbol.Draw(g, 1, 1);
        return image;
    }
    // ABounds is in millimetres and must include the symbol's position. One pixel is allowed on
    // each side for smoothed edges: a left edge at 5.9 mm is column 236, so ink may start at 235.
    // It checks only that nothing sticks out, not that the box is filled.
    static void ExpectInkInside(const QImage& AImage, const TGPRectF& ABounds)
    {
        const QRect ink = InkBounds(AImage);
        // Without ink the comparisons below would mean nothing. The failure leaves this helper
        // only, and the calling test goes on.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), std::floor(ABounds.X * PxPerMm) - 1);
        EXPECT_GE(ink.top(), std::floor(ABounds.Y * PxPerMm) - 1);
        EXPECT_LE(ink.right(), std::ceil(ABounds.GetRight() * PxPerMm) + 1);
        EXPECT_LE(ink.bottom(), std::ceil(ABounds.GetBottom() * PxPerMm) + 1);
    }
};

TEST_F(BarlineSymbolTest, BoundsOfEveryStyle)
{
    // The two factors measure from the origin in digit heights, so the barlines reach from 2 above
    // it to 0.75 below, 2.75 in all.
    GetDocOptions().BarlineHeightCoef_Top = 2.0f;
    GetDocOptions().BarlineHeightCoef_Bottom = 0.75f;
    const TGPSizeF digit = TrecNvx4NoteStyleIndex().GetDigitSize();
    const float W = digit.Width, H = digit.Height;
    // Left and right edges in digit widths: a thin line 0.1 W, a thick one
    // 0.3 W, gaps 0.15 W, dots 0.3 W wide centred 0.5 W beside a thin line.
    const struct {
        // For the double-sided repeat the first thin line covers -0.05 to 0.05, the thick one 0.2
        // to 0.5 and the second thin one 0.65 to 0.75. Dots centred at -0.5 and 1.2, each 0.3
        // wide, give the outer edges -0.65 and 1.35.
        TNvx4BarlineStyle Style;
        float Left, Right;
    } cases[] = {
        {blsNormal, -0.05f, 0.05f},     {blsFinal, -0.05f, 0.5f},  {blsDouble, -0.05f, 0.3f},
        {blsRepeatEnd, -0.65f, 0.5f},   {blsRepeatStart, -0.15f, 1.0f}, {blsRepeatBoth, -0.65f, 1.35f},
        {blsDashed, -0.05f, 0.05f},     {blsInvisible, -0.05f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ABC_BarlineStyleTokens()[c.Style].toStdString());
        const TrecNvx4SymbolBarline rec = Rec(c.Style);
        TGPRectF bounds;
        IGPGraphicsPath path = TNvx4SymbolBarline::CreatePath_Barline(&rec, bounds, false, false);
        ExpectRectNear(bounds, TGPRectF(c.Left * W, -2.0f * H, (c.Right - c.Left) * W, 2.75f * H));
        // The invisible barline keeps the room of a thin line but has nothing in its path, so
        // there are no path bounds to compare.
        if (c.Style == blsInvisible)
            EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(path));
        else
            ExpectRectNear(PathBounds(path), bounds);
        TGPRectF calc;
        // With the third argument true no path is made and the bounds alone are written. They must
        // equal those of the drawing call exactly, since layout may use either.
        EXPECT_FALSE(TNvx4SymbolBarline::CreatePath_Barline(&rec, calc, true, false));
        EXPECT_EQ(calc, bounds);
    }
}

TEST_F(BarlineSymbolTest, RepeatSignsAreMirrorImages)
{
    const float W = TrecNvx4NoteStyleIndex().GetDigitSize().Width;
    const float H = TrecNvx4NoteStyleIndex().GetDigitSize().Height;
    const TGPPointF pos(6, 6);
    // A row above the dots crosses only the lines.
    const int row = static_cast<int>((pos.Y - 1.4f * H) * PxPerMm);
    // The last column is part of the run, hence the added 1. Columns 236 to 243 have their centre
    // at 240 pixels, which is 6 mm, or 0 from a barline placed at 6.
    const auto centreMm = [&](const std::pair<int, int>& ARun) {
        return (ARun.first + ARun.second + 1) / 2.0f / PxPerMm - pos.X;
    };
    // Both end columns count: 236 to 243 is 8 pixels, or 0.2 mm.
    const auto widthMm = [](const std::pair<int, int>& ARun) { return (ARun.second - ARun.first + 1) / PxPerMm; };

    TrecNvx4SymbolBarline end = Rec(blsRepeatEnd), start = Rec(blsRepeatStart);
    TNvx4SymbolBarline endSymbol(&end), startSymbol(&start);
    const auto endRuns = InkRunsOfRow(Drawn(endSymbol, pos), row);
    const auto startRuns = InkRunsOfRow(Drawn(startSymbol, pos), row);
    // One thin and one thick line. Fatal, because the checks below index both runs.
    ASSERT_EQ(endRuns.size(), 2u);
    ASSERT_EQ(startRuns.size(), 2u);
    // One and a half pixels, 0.0375 mm, for edges that fall between columns. A width has two such
    // edges and gets twice as much.
    const float px = 1.5f / PxPerMm;
    // ":|": the thin line on x = 0, the thick one to its right.
    EXPECT_NEAR(centreMm(endRuns[0]), 0, px);
    EXPECT_NEAR(widthMm(endRuns[0]), 0.1f * W, 2 * px);
    EXPECT_NEAR(widthMm(endRuns[1]), 0.3f * W, 2 * px);
    // "|:": the thick line on x = 0, the thin one to its right.
    EXPECT_NEAR(centreMm(startRuns[0]), 0, px);
    EXPECT_NEAR(widthMm(startRuns[0]), 0.3f * W, 2 * px);
    EXPECT_NEAR(widthMm(startRuns[1]), 0.1f * W, 2 * px);
    // The distance between the two lines is the same in both signs; only their order is reversed.
    EXPECT_NEAR(centreMm(startRuns[1]) - centreMm(startRuns[0]), centreMm(endRuns[1]) - centreMm(endRuns[0]), px);

    // Mirrored bounds: left = -right, moved so that the thick line is centred.
    const float shift = 0.05f * W + 0.15f * W + 0.15f * W;
    // The shift is half a thin line, a gap and half a thick line, 0.35 digit widths. The end sign
    // spans -0.65 to 0.5, its mirror image -0.5 to 0.65, and the shift makes that -0.15 to 1.0,
    // the span of the start sign.
    EXPECT_NEAR(startSymbol.GetBounds().X, -endSymbol.GetBounds().GetRight() + shift, Eps);
    EXPECT_NEAR(startSymbol.GetBounds().GetRight(), -endSymbol.GetBounds().X + shift, Eps);
}

TEST_F(BarlineSymbolTest, EveryStyleDrawsInsideItsBounds)
{
    for (bool bScript : {false, true}) {
        // The digit face decides between the plain and the hand-drawn barline. It is set before
        // the symbol is made and updated.
        GetDocOptions().Param_MainDigit.Face = bScript ? dfFace3 : dfFace0;
        for (int style = 0; style < BarlineStyleCount; ++style) {
            SCOPED_TRACE(Format("%s script %s", ABC_BarlineStyleTokens()[style], bScript ? "on" : "off").toStdString());
            const TrecNvx4SymbolBarline rec = Rec(static_cast<TNvx4BarlineStyle>(style));
            TNvx4SymbolBarline symbol(&rec);
            const QImage image = Drawn(symbol, {6, 6});
            // Holds for the invisible style too, which has an element although it leaves no ink.
            ASSERT_EQ(symbol.ElementsCount(), 1);
            if (style == blsInvisible) {
                EXPECT_TRUE(InkBounds(image).isEmpty());
                // Skipped because ExpectInkInside fails on a canvas without ink.
                continue;
            }
            ExpectInkInside(image, symbol.GetBoundsWithPos());
            // The plain and the hand-drawn barline take the same room.
            TGPRectF plain;
            TNvx4SymbolBarline::CreatePath_Barline(&rec, plain, true, false);
            EXPECT_EQ(symbol.GetBounds(), plain);
        }
    }
}

TEST_F(BarlineSymbolTest, DashedBarlineHasFourDashesFillingItsHeight)
{
    const TrecNvx4SymbolBarline rec = Rec(blsDashed);
    TNvx4SymbolBarline symbol(&rec);
    const TGPPointF pos(6, 6);
    const QImage image = Drawn(symbol, pos);
    const TGPRectF bounds = symbol.GetBoundsWithPos();
    // The dashed line is centred on the symbol's position, so this column runs through the middle
    // of its dashes.
    const int column = static_cast<int>(pos.X * PxPerMm);
    EXPECT_EQ(CountInkRunsInColumn(image, column, 0, image.height() - 1), 4);
    ExpectRectNear(symbol.GetBlackBox(), symbol.GetBounds());
    // The ink is as high as the bounds to within two pixels, so a dash has to reach each end and
    // the line cannot stop at a gap.
    EXPECT_NEAR(InkBounds(image).height() / PxPerMm, bounds.Height, 2 / PxPerMm);
}

TEST_F(BarlineSymbolTest, VoltaEndsAndOffsets)
{
    // bEnds is the answer with the option off, bEndsWithMoreTypes the one with it on. The two
    // differ for the repeat start alone, which can end a volta only when the option allows it.
    struct Case {
        TNvx4BarlineStyle Style;
        bool bEnds, bEndsWithMoreTypes;
    } cases[] = {
        {blsNormal, false, false},   {blsRepeatStart, false, true}, {blsRepeatEnd, true, true},
        {blsFinal, true, true},      {blsDouble, true, true},       {blsDashed, false, false},
        {blsRepeatBoth, true, true}, {blsInvisible, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        const TrecNvx4SymbolBarline rec = Rec(c.Style);
        TNvx4SymbolBarline symbol(&rec);
        // The option is switched on a symbol that already exists, so it must be read at each call
        // and not kept from construction.
        GetApplicationOptions().General.bFangZiCanEndsWithMoreTypeBarline = false;
        EXPECT_EQ(symbol.CanEndWithFangZi(), c.bEnds);
        GetApplicationOptions().General.bFangZiCanEndsWithMoreTypeBarline = true;
        EXPECT_EQ(symbol.CanEndWithFangZi(), c.bEndsWithMoreTypes);
        // The double-sided repeat does not count, although it has dots on the left as well.
        EXPECT_EQ(symbol.IsRightRepeat(), c.Style == blsRepeatEnd);
    }
    const TrecNvx4SymbolBarline rec = Rec(blsRepeatBoth);
    TNvx4SymbolBarline symbol(&rec);
    EXPECT_FLOAT_EQ(symbol.GetFangZiOffsetCoefX0(), 0.25f);
    EXPECT_FLOAT_EQ(symbol.GetFangZiOffsetCoefX1(), 0);
    EXPECT_FLOAT_EQ(symbol.GetFangZiOffsetCoefX2(), 0.5f);
    symbol.Update(true);
    const TGPRectF wide = symbol.GetBounds();
    // The new style shows in the offset factor at once, while the bounds stay as they were until
    // the next Update.
    symbol.SetStyle(blsRepeatEnd);
    EXPECT_TRUE(symbol.GetNeedUpdate());
    EXPECT_FLOAT_EQ(symbol.GetFangZiOffsetCoefX2(), 0.35f);
    // Not forced, so this relies on the need that SetStyle recorded. The width goes from 2.0 to
    // 1.15 digit widths.
    symbol.Update(false);
    EXPECT_LT(symbol.GetBounds().Width, wide.Width);
}

TEST_F(BarlineSymbolTest, FactoryCarriesOptionsAndVolta)
{
    // A double barline, an option block and a volta in one text. The 1.5 arrives as the width
    // factor, None hides the symbol, and the text after the bracket becomes the volta's.
    const QString text = "||{C:1.5,None}[1.2.";
    TrecNvx4ABCParseInfo_Barline info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Barline(text, Whole(text), info, end));
    PNvx4SymbolBarline symbol = ABC_CreateSymbol_Barline(info);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetSymbolType(), sbstBarline);
    EXPECT_EQ(symbol->GetStyle(), blsDouble);
    EXPECT_EQ(symbol->BasicInfo().ABCAttachmentsInfo.FangZiInfo, (TrecNvx4ABCFangZiInfo{true, "1.2."}));
    EXPECT_FLOAT_EQ(symbol->GetAWCoef(), 1.5f);
    EXPECT_EQ(symbol->GetHideLevel(), shlAll);
    // An invalid record gives a null symbol, so callers have to test the result.
    info.SetToInvalid();
    EXPECT_FALSE(ABC_CreateSymbol_Barline(info));
}

TEST_F(BarlineSymbolTest, AccompMarkerEndIsTheMirroredStart)
{
    const TGPSizeF digit = TrecNvx4NoteStyleIndex().GetDigitSize();
    TrecNvx4SymbolAccompMarker start, endRec;
    // Only the type differs from the opening marker, whose record is used as constructed.
    endRec.aType = sctEnd;
    TNvx4SymbolAccompMarker opening(&start), closing(&endRec);
    EXPECT_TRUE(opening.IsStart());
    EXPECT_TRUE(closing.IsEnd());
    opening.Update(true);
    closing.Update(true);
    // Half a digit wide, 1.4 digits high, centred on the digit's middle.
    ExpectRectNear(opening.GetBounds(), TGPRectF(-0.25f * digit.Width, -0.5f * digit.Height - 0.7f * digit.Height,
                                                 0.5f * digit.Width, 1.4f * digit.Height),
                   0.02f);
    EXPECT_EQ(closing.GetBounds(), opening.GetBounds());
    // The box lies evenly about x = 0, so equal bounds cannot tell the two markers apart. The ink
    // can: the left edge of the closing one is the negative of the opening one's right edge.
    const TGPRectF open = opening.GetBlackBox(), close = closing.GetBlackBox();
    EXPECT_NEAR(close.X, -open.GetRight(), Eps);
    EXPECT_NEAR(close.Y, open.Y, Eps);
    const QImage image = Drawn(closing, {6, 6});
    ExpectInkInside(image, closing.GetBoundsWithPos());

    const QString text = "){C:0,None}";
    TrecNvx4ABCParseInfo_AccompMarker info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_AccompMarker(text, Whole(text), info, end));
    // A scale in the parsed record is not carried over; the symbol made from it keeps the scale 1.
    info.Value.Scale = 2;
    PNvx4SymbolAccompMarker marker = ABC_CreateSymbol_AccompMarker(info);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetSymbolType(), sbstAccompMarker);
    EXPECT_TRUE(marker->IsEnd());
    EXPECT_FLOAT_EQ(marker->SymbolRec.Scale, 1);
    EXPECT_EQ(marker->GetHideLevel(), shlAll);
    // The factory looks at the type in the header and gives null for a record of another kind,
    // even if the rest is filled in.
    info.Header.aType = pitReturn;
    EXPECT_FALSE(ABC_CreateSymbol_AccompMarker(info));
}

TEST_F(BarlineSymbolTest, ReturnGlyphAndItsSectionForm)
{
    const TGPSizeF digit = TrecNvx4NoteStyleIndex().GetDigitSize();
    TrecNvx4SymbolReturn rec;
    TNvx4SymbolReturn plain(&rec);
    EXPECT_FALSE(plain.IsNewSection());
    plain.Update(true);
    EXPECT_NEAR(plain.GetBounds().Width, 1.3f * digit.Width, Eps);
    EXPECT_NEAR(plain.GetBounds().Height, 1.3f * digit.Height, Eps);
    ExpectRectNear(plain.GetBlackBox(), plain.GetBounds(), 0.02f);

    rec.PrivateOptions.bNewSection = true;
    TNvx4SymbolReturn section(&rec);
    EXPECT_TRUE(section.IsNewSection());
    section.Update(true);
    // The section form is the plain glyph enlarged by 1.5 in both directions: 1.3 digits become
    // 1.95.
    EXPECT_NEAR(section.GetBounds().Width, 1.5f * 1.3f * digit.Width, Eps);
    EXPECT_NEAR(section.GetBounds().Height, 1.5f * 1.3f * digit.Height, Eps);
    // The pointer leads to the options the symbol itself uses, so the next query sees the change.
    section.GetPrivateOptionsPtr()->bNewSection = false;
    EXPECT_FALSE(section.IsNewSection());

    // Shown as an aid in its own colour (an unforced colour plays no part),
    // and not at all when returns are hidden.
    rec.PrivateOptions.bNewSection = false;
    // Red is chosen so that its use would be noticed: the checks below expect bluish ink and no
    // reddish ink.
    rec.PrivateOptions.Color = aclRed;
    TNvx4SymbolReturn coloured(&rec);
    const QImage image = Drawn(coloured, {6, 6});
    ExpectInkInside(image, coloured.GetBoundsWithPos());
    // A pixel counts as blue only if its blue exceeds its red by more than 40, which leaves out
    // white and grey.
    const QRect ink = InkBounds(image, [](QRgb p) { return qBlue(p) > qRed(p) + 40; });
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(InkBounds(image, [](QRgb p) { return qRed(p) > qBlue(p) + 40; }).isEmpty());
    GetReferences().AuxInfo.bShowReturn = false;
    // The same symbol leaves no ink once the option is off, so the option is looked up again on a
    // later update or drawing.
    EXPECT_TRUE(InkBounds(Drawn(coloured, {6, 6})).isEmpty());

    TrecNvx4ABCParseInfo_Return info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Return("$(True,5)", Whole("$(True,5)"), info, end));
    PNvx4SymbolReturn symbol = ABC_CreateSymbol_Return(info);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetSymbolType(), sbstReturn);
    EXPECT_FLOAT_EQ(symbol->GetPrivateOptionsPtr()->IndentValue, 5);
    info.SetToInvalid();
    EXPECT_FALSE(ABC_CreateSymbol_Return(info));
}

// A document with an options section, meters, every barline kind, markers
// and returns compiles into symbols of the right kinds at the options' size.
TEST_F(BarlineSymbolTest, DocumentCompilesIntoBasicSymbols)
{
    // The double colon stands for a dashed barline here; the double-sided repeat is written with a
    // bar between the colons. The digit line gives a height of 6 and a width of half that, 3.
    const TNvx4ABCBuffer buffer(Doc({
        ".Options",
        "Digit = 0, 6, 0.5",
        ".Voice",
        "V:",
        "3/4 1 2 3 | ( 4 5 ) 6 |: 1 :| 2 || 3 :: 4 :|:[1. 5 [|] 6 |] $",
        "0/4 1 | 2 $(False,5,1.5,True)",
    }));
    // The order matters: first the defaults, then the document's own values over them, then the
    // note styles, which have to be rebuilt before the new digit size is read.
    GetDocOptions().SetToDefault();
    buffer.UpdateOptions();
    RebuildPureNoteStyles();
    EXPECT_EQ(GetNormalDigitSize().Height, 6);

    std::vector<PNvx4Symbol> symbols;
    for (const PNvx4ABCParseInfo_BasicSymbol& record : buffer.Section_Voice.Buffer) {
        // The header's type decides the cast. A static_cast does not check it, so each case must
        // name the record type that belongs to its tag.
        switch (record->Header.aType) {
        case pitMeter:
            symbols.push_back(ABC_CreateSymbol_Meter(static_cast<const TrecNvx4ABCParseInfo_Meter&>(*record)));
            break;
        case pitNote:
            symbols.push_back(ABC_CreateSymbol_Note(static_cast<const TrecNvx4ABCParseInfo_Note&>(*record)));
            break;
        case pitBarline:
            symbols.push_back(ABC_CreateSymbol_Barline(static_cast<const TrecNvx4ABCParseInfo_Barline&>(*record)));
            break;
        case pitAccompMarker:
            symbols.push_back(
                ABC_CreateSymbol_AccompMarker(static_cast<const TrecNvx4ABCParseInfo_AccompMarker&>(*record)));
            break;
        case pitReturn:
            symbols.push_back(ABC_CreateSymbol_Return(static_cast<const TrecNvx4ABCParseInfo_Return&>(*record)));
            break;
        default:
            // Nothing is added for such a record, so the count check below fails as well.
            ADD_FAILURE() << "unexpected record " << record->Header.aType;
        }
    }
    // Short names keep the expected order readable beside the document text. The indices used
    // further down count in this list from 0: 4 is the first barline, 18 the one with a volta, 24
    // the second meter.
    const TNvx4SymbolType N = sbstNote, B = sbstBarline, A = sbstAccompMarker, M = sbstMeter, R = sbstReturn;
    const std::vector<TNvx4SymbolType> expected{M, N, N, N, B, A, N, N, A, N, B, N, B, N, B, N, B, N, B,
                                                N, B, N, B, R, M, N, B, N, R};
    // Fatal, because the loop and the fixed indices below rely on the length.
    ASSERT_EQ(symbols.size(), expected.size());
    std::vector<TNvx4BarlineStyle> styles;
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(symbols[i]);
        EXPECT_EQ(symbols[i]->GetSymbolType(), expected[i]);
        symbols[i]->Update(true);
        // The cast gives null for symbols of other kinds, so only barlines add a style.
        if (const auto* barline = Symbol_As<TNvx4SymbolBarline>(symbols[i].get()))
            styles.push_back(barline->GetStyle());
    }
    EXPECT_EQ(styles, (std::vector<TNvx4BarlineStyle>{blsNormal, blsRepeatStart, blsRepeatEnd, blsDouble, blsDashed,
                                                      blsRepeatBoth, blsInvisible, blsFinal, blsNormal}));
    // The barlines are drawn at the document's digit size.
    const TGPRectF plain = Symbol_As<TNvx4SymbolBarline>(symbols[4].get())->GetBounds();
    // A tenth of the digit width 3 is 0.3. The height is 12.6, from the factors 1.6 above and 0.5
    // below that the reset options hold, times the digit height 6.
    EXPECT_NEAR(plain.Width, 0.1f * 3, Eps);
    EXPECT_NEAR(plain.Height, (1.6f + 0.5f) * 6, Eps);
    EXPECT_EQ(symbols[18]->BasicInfo().ABCAttachmentsInfo.FangZiInfo, (TrecNvx4ABCFangZiInfo{true, "1."}));
    // A meter with 0 beats is read as free time.
    EXPECT_TRUE(Symbol_As<TNvx4SymbolMeter>(symbols[24].get())->GetMeter().IsFreeBeat());
    const auto* last = Symbol_As<TNvx4SymbolReturn>(symbols.back().get());
    ASSERT_TRUE(last);
    // From the last return in the text: its third value is the paragraph gap and its fourth asks
    // for a page break.
    EXPECT_TRUE(last->SymbolRec.PrivateOptions.bPageBreak);
    EXPECT_FLOAT_EQ(last->SymbolRec.PrivateOptions.ParagraphGapCoef, 1.5f);
}

} // namespace
