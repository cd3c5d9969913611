/*
 * Tests the functions that build lines, waves, brackets, simple shapes and arcs as paths from a
 * digit size, a start point and a length. Each figure comes back as a path with a bounds
 * rectangle, and the tests hold both against sizes worked out from the digit's width and height or
 * from one stroke thickness. Probe points and the boxes of single figures show where the ink lies.
 * Later tests build on the earlier ones: the general line is compared with direct calls of the
 * single builders, and a last pass checks drawn ink against the bounds.
 */
#include "Nvx4.Symbol.LineShape.h"

#include "SymbolDrawingTest.h"
#include "DrawnBoundsSupport.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Arc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr float Eps = 1e-3f;
const TGPSizeF Digit(2.5f, 4.0f);
// One stroke is 0.07 of the digit height, 0.28 here. The 4.0 repeats the height given in Digit, so
// the two must be changed together.
constexpr float t = 0.07f * 4.0f;

// Returns one box per figure in the order the path holds them. Callers use that order to pick out
// the first or last dash, dot or arrow head.
std::vector<TGPRectF> FigureBoxes(const IGPGraphicsPath& APath)
{
    std::vector<TGPRectF> boxes;
    for (int32_t i = 0; i < APath->GetFigureCount(); ++i)
        boxes.push_back(APath->GetFigure(i)->GetBounds());
    return boxes;
}

using LineShapeTest = TSymbolDrawingTest;

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

TEST_F(LineShapeTest, DashesSpreadEvenlyFromEndToEnd)
{
    // Length 10 with dashes of 1.5: five dashes with gaps of 0.625.
    TGPRectF bounds;
    const IGPGraphicsPath path = LineShape_CreatePath_DashedLine(Digit, {2, 3}, 10, false, bounds, false);
    // Without an arrow the rectangle is one stroke high and starts at the given point, which is
    // the top left corner and not the middle of the line.
    EXPECT_EQ(bounds, TGPRectF(2, 3, 10, t));
    const std::vector<TGPRectF> dashes = FigureBoxes(path);
    ASSERT_EQ(dashes.size(), 5u);
    for (size_t i = 0; i < dashes.size(); ++i) {
        SCOPED_TRACE(i);
        // Five dashes take 7.5 of the 10, and the remaining 2.5 is shared by four gaps. The last
        // dash starts at 2 + 4 * 2.125 = 10.5 and ends at 12, the end of the line.
        ExpectRectNear(dashes[i], {2 + i * (1.5f + 0.625f), 3, 1.5f, t});
    }
    struct TRow {
        float L;
        size_t Dashes;
    };
    // Gaps of 0.4 to 1 dash keep the first count; narrower ones drop a
    // dash (5.4: three would leave gaps of 0.3 dashes); never fewer than two.
    for (const TRow& row : {TRow{20, 9}, TRow{3, 2}, TRow{1, 2}, TRow{5.4f, 2}}) {
        SCOPED_TRACE(row.L);
        // For 20, nine dashes take 13.5 and leave eight gaps of about 0.81, or 0.54 dashes. For 1,
        // two dashes of 1.5 cannot fit, so they have to be shortened to stay within the bounds
        // checked below.
        const IGPGraphicsPath p = LineShape_CreatePath_DashedLine(Digit, {0, 0}, row.L, false, bounds, false);
        const std::vector<TGPRectF> d = FigureBoxes(p);
        // Fatal, because front() and back() on an empty vector would be undefined.
        ASSERT_EQ(d.size(), row.Dashes);
        EXPECT_NEAR(d.front().X, 0, Eps);
        EXPECT_NEAR(d.back().GetRight(), row.L, Eps);
        EXPECT_TRUE(RectLiesWithin(p->GetBounds(), bounds, Eps));
    }
    // With an arrow the rectangle is six strokes high and ends in a head.
    const IGPGraphicsPath arrow = LineShape_CreatePath_DashedLine(Digit, {0, 0}, 10, true, bounds, false);
    EXPECT_EQ(bounds, TGPRectF(0, 0, 10, 6 * t));
    // The head is the last figure of the path. It is 10 strokes long, 2.8 here, so it begins at
    // 7.2 and its tip is the end of the line.
    ExpectRectNear(FigureBoxes(arrow).back(), {10 - 10 * t, 0, 10 * t, 6 * t});
}

TEST_F(LineShapeTest, DotsAreHalfADigitApartAndAtBothEnds)
{
    // A dot's diameter, 0.14 * 4 = 0.56, which is twice the stroke.
    const float e = 0.14f * Digit.Height;
    struct TRow {
        float L;
        size_t Dots;
    };
    // 10 / 1.25 = 8 gaps; 0.6 / 1.25 rounds to 0, and two dots remain.
    for (const TRow& row : {TRow{10, 9}, TRow{0.6f, 2}, TRow{1.875f, 3}}) {
        SCOPED_TRACE(row.L);
        TGPRectF bounds;
        // The gap aimed at is half the digit width, 1.25. A length of 1.875 is 1.5 gaps and rounds
        // to two, hence three dots.
        const IGPGraphicsPath path = LineShape_CreatePath_DottedLine(Digit, {1, 1}, row.L, bounds, false);
        EXPECT_EQ(bounds, TGPRectF(1, 1, row.L, e));
        const std::vector<TGPRectF> dots = FigureBoxes(path);
        ASSERT_EQ(dots.size(), row.Dots);
        ExpectRectNear(dots.front(), {1, 1, e, e});
        // The last dot ends at the line's end instead of being centred on it, so the dots stay
        // inside the rectangle. At length 0.6 it starts only 0.04 after the first and the two
        // overlap.
        ExpectRectNear(dots.back(), {1 + row.L - e, 1, e, e});
    }
}

TEST_F(LineShapeTest, SolidLinesAndArrows)
{
    struct TRow {
        const char* Name;
        bool bVert, bSingleSide, bArrow;
        TGPRectF Bounds;
    };
    // A plain vertical line is 0.25 thick, not t. The full arrow is asked for as vertical but
    // comes out 12 wide, so the arrow overrides that flag. Its head is 5 strokes high, 1.4, and
    // the one-sided arrow is 4.25 strokes, 1.19.
    const TRow rows[] = {
        {"horizontal", false, false, false, {1, 2, 12, t}},
        {"vertical", true, false, false, {1, 2, 0.25f, 12}},
        {"full arrow", true, false, true, {1, 2, 12, 5 * t}},
        {"one-sided arrow", false, true, true, {1, 2, 12, 4.25f * t}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TGPRectF bounds;
        const IGPGraphicsPath path =
            LineShape_CreatePath_SolidLine(Digit, {1, 2}, 12, row.bVert, row.bSingleSide, row.bArrow, bounds, false);
        ExpectRectNear(bounds, row.Bounds);
        ExpectRectNear(path->GetBounds(), row.Bounds);
        // With the last argument true the function only measures and returns no path.
        EXPECT_EQ(LineShape_CreatePath_SolidLine(Digit, {1, 2}, 12, row.bVert, row.bSingleSide, row.bArrow, bounds,
                                                 true),
                  nullptr);
    }
    // The full head is 10 strokes long; the shaft t thick in the middle.
    TGPRectF bounds;
    const IGPGraphicsPath arrow = LineShape_CreatePath_SolidLine(Digit, {0, 0}, 12, false, false, true, bounds, false);
    // The figure is 5 strokes high, so the shaft covers 2t to 3t. The first point is in its
    // middle, and the second is above it, where only the head could have ink.
    EXPECT_TRUE(arrow->IsVisible({1, 2.5f * t}));
    EXPECT_FALSE(arrow->IsVisible({1, 0.5f * t}));
    // The head begins at 12 - 10t = 9.2. This point is one stroke further on, where the head is
    // still nearly at its full height.
    EXPECT_TRUE(arrow->IsVisible({12 - 9 * t, 0.5f * t}));
}

TEST_F(LineShapeTest, WavesUseTheGlyphOfTheirType)
{
    // Measures the named glyph at the given scale without drawing it. The expected heights thus
    // come from the font itself and need no fixed numbers.
    const auto glyphHeight = [](const char16_t* AName, float AScale) {
        TGPRectF box;
        GMusicFont()->CreatePath_CoreFont_Char(DestGraphics_Get(), CoreFont_GetSymbolInfoPtr(QString::fromUtf16(AName)),
                                               Digit, AScale, box, true);
        return box.Height;
    };
    struct TRow {
        int32_t Type;
        const char16_t* Glyph;
        float Scale;
    };
    // Types 7 and -3 have no glyph of their own and fall back to that of type 0, with the same
    // scale.
    const TRow rows[] = {{0, u"Wave_Horz", 1.1f},  {1, u"Wave2_Horz", 1.4f}, {2, u"Wave3_Horz", 0.7f},
                         {3, u"Wave4_Horz", 0.8f}, {4, u"Wave5_Horz", 1.3f}, {7, u"Wave_Horz", 1.1f},
                         {-3, u"Wave_Horz", 1.1f}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Type);
        TGPRectF bounds;
        const IGPGraphicsPath wave = LineShape_CreatePath_HorzWave(Digit, {3, 4}, 17, row.Type, bounds, false);
        const float h = glyphHeight(row.Glyph, row.Scale);
        // The height is the glyph's own at its scale; only the length is adjusted to the 17 asked
        // for.
        EXPECT_EQ(bounds, TGPRectF(3, 4, 17, h));
        // Stretched to the length exactly, its top at the start point.
        ExpectRectNear(wave->GetBounds(), bounds, 0.01f);
    }
}

TEST_F(LineShapeTest, WaveLineCarriesItsOrnamentsAndTurnsDown)
{
    TGPRectF plain, ring, tr, arrow;
    // The wave without ornaments gives the height that the ornaments are compared with. The four
    // flags are ring, tr, arrow and vertical, in that order.
    LineShape_CreatePath_WaveLine(Digit, {0, 0}, 20, 0, false, false, false, false, plain, true);
    const IGPGraphicsPath ringPath =
        LineShape_CreatePath_WaveLine(Digit, {0, 0}, 20, 0, true, false, false, false, ring, false);
    const IGPGraphicsPath arrowPath =
        LineShape_CreatePath_WaveLine(Digit, {0, 0}, 20, 0, false, false, true, false, arrow, false);
    LineShape_CreatePath_WaveLine(Digit, {0, 0}, 20, 0, false, true, false, false, tr, true);
    // The ring needs 6.5 strokes, 1.82 here, and the arrow 6, 1.68. The figure takes the larger of
    // wave and ornament, so a tall wave hides the difference.
    EXPECT_NEAR(ring.Height, std::max(plain.Height, 6.5f * t), Eps);
    EXPECT_NEAR(arrow.Height, std::max(plain.Height, 6 * t), Eps);
    // The height of the tr sign is not fixed in strokes here, so it is only required not to make
    // the figure lower.
    EXPECT_GE(tr.Height, plain.Height);
    // The ring stands at the start; the arrow's tip is the end.
    EXPECT_TRUE(ringPath->IsVisible({t / 2, 3.25f * t}));
    EXPECT_NEAR(arrowPath->GetBounds().GetRight(), 20, Eps);
    for (const auto& [path, bounds] : {std::pair{ringPath, ring}, std::pair{arrowPath, arrow}})
        EXPECT_TRUE(RectLiesWithin(path->GetBounds(), bounds, 0.01f));

    // Turned, the figure started at (5, -2) fills (5, -2, hh, L).
    TGPRectF vert;
    const IGPGraphicsPath down =
        LineShape_CreatePath_WaveLine(Digit, {5, -2}, 20, 0, false, false, true, true, vert, false);
    // Height and length change places: the height of the level figure becomes the width, while the
    // start point stays the top left corner.
    EXPECT_EQ(vert, TGPRectF(5, -2, arrow.Height, 20));
    ExpectRectNear(down->GetBounds(), vert, 0.01f);
    // The arrow is at the bottom.
    const TGPRectF tip = FigureBoxes(down).front();
    // The wave puts its arrow first among the figures, unlike the dashed line, which puts it last.
    // The tip is at -2 + 20 = 18.
    EXPECT_NEAR(tip.GetBottom(), 18, Eps);
}

TEST_F(LineShapeTest, RepeatSignAndBraceFillTheirRectangles)
{
    TGPRectF bounds;
    const IGPGraphicsPath repeat = LineShape_CreatePath_RepeatNoCount(Digit, {1, 1}, 15, bounds, false);
    // A quarter and 0.6 of the digit height plus half a stroke: 1 + 2.4 + 0.14 = 3.54.
    const float Hr = 0.25f * Digit.Height + 0.6f * Digit.Height + t / 2;
    // The figure is one stroke wider than the length asked for, 15.28 in all.
    ExpectRectNear(bounds, {1, 1, 15 + t, Hr});
    ExpectRectNear(repeat->GetBounds(), bounds);
    // Two corner strokes and two rings of two outlines each.
    EXPECT_EQ(repeat->GetFigureCount(), 6);

    const IGPGraphicsPath brace = LineShape_CreatePath_DaKuoHao(Digit, {1, 1}, 20, bounds, false);
    EXPECT_EQ(bounds, TGPRectF(1, 1, 20, Digit.Height));
    // The stroke is centred on the figure's edges.
    EXPECT_TRUE(RectLiesWithin(brace->GetBounds(), bounds, t / 2 + 0.01f));
    // Half a stroke reaches past each end, so the ink is wider than the bounds. Code that reserves
    // room by the bounds alone has to reckon with these 0.14 at each side.
    EXPECT_GT(brace->GetBounds().Width, 20);
    // The straight parts run at half height.
    EXPECT_TRUE(brace->IsVisible({1 + Digit.Height, 1 + Digit.Height / 2}));
}

// ---------------------------------------------------------------------------
// Brackets and general lines
// ---------------------------------------------------------------------------

TEST_F(LineShapeTest, BracketBreaksItsLineAroundTheText)
{
    TGPRectF word;
    // Measures the word at the 0.8 scale used in the bracket. The positions below are worked out
    // from this box, so the scale here must match the one the bracket uses.
    MusicFont_GetTextPath_AtPos_Scale(fuText, QStringLiteral("rit."), {0, 0}, rpLeftTop, 0.8f, 0.8f, word, true);
    // A word without width would leave no real gap to probe, so the test stops here.
    ASSERT_GT(word.Width, 0);
    // The line runs at half the height of the text, whose top is at the start point's Y of 2.
    const float L = 30, lineY = 2 + word.Height / 2;

    TGPRectF shown, hidden;
    const IGPGraphicsPath withText = LineShape_CreatePath_SolidBracket(
        Digit, {1, 2}, L, QStringLiteral("rit."), fztpMiddle, true, true, false, shown, false);
    // The prefix "H:" keeps the room of the text but does not draw it.
    const IGPGraphicsPath withHidden = LineShape_CreatePath_SolidBracket(
        Digit, {1, 2}, L, QStringLiteral("H:rit."), fztpMiddle, true, true, false, hidden, false);
    // Above the line is the upper half of the text; below it the hooks reach 10 strokes, 2.8 here.
    EXPECT_EQ(shown, TGPRectF(1, 2, L, word.Height / 2 + 10 * t));
    EXPECT_EQ(hidden, shown);
    // The line stops 6 strokes before the text and starts 6 after it.
    const float textLeft = 1 + L / 2 - word.Width / 2;
    for (const IGPGraphicsPath& path : {withText, withHidden}) {
        // The line's top edge is at lineY, so half a stroke lower is the middle of its ink. The
        // probes lie 0.05 to either side of the break, which fixes the gap of 6 strokes to within
        // that distance.
        EXPECT_TRUE(path->IsVisible({textLeft - 6 * t - 0.05f, lineY + t / 2}));
        EXPECT_FALSE(path->IsVisible({textLeft - 6 * t + 0.05f, lineY + t / 2}));
        EXPECT_TRUE(path->IsVisible({textLeft + word.Width + 6 * t + 0.05f, lineY + t / 2}));
        // Hooks hang from both ends.
        EXPECT_TRUE(path->IsVisible({1 + t / 2, lineY + 9 * t}));
        // Probed half a stroke in from the end, the middle of the hook, and at 9 strokes down,
        // just short of its full 10.
        EXPECT_TRUE(path->IsVisible({1 + L - t / 2, lineY + 9 * t}));
    }
    // The hidden text leaves its room empty.
    EXPECT_LT(withHidden->GetPointCount(), withText->GetPointCount());
    TGPRectF textInk = withText->GetBounds();
    EXPECT_LT(textInk.Y, lineY - 0.2f);
    // With nothing drawn for the text, the top edge of the line is the highest ink, whereas the
    // visible word rises above it.
    EXPECT_NEAR(withHidden->GetBounds().Y, lineY, Eps);

    // At the start there is no line before the text; the dashed line is dashed.
    TGPRectF bounds;
    const IGPGraphicsPath atStart = LineShape_CreatePath_DashedBracket(
        Digit, {0, 0}, L, QStringLiteral("H:rit."), fztpStart, false, false, false, bounds, false);
    EXPECT_NEAR(atStart->GetBounds().X, word.Width + 6 * t, Eps);
    // A solid line without its dashes would give far fewer figures, so the count shows that the
    // line is broken.
    EXPECT_GT(atStart->GetFigureCount(), 3);

    // Without a text the line is at the top; bDown turns line and hooks over.
    const IGPGraphicsPath up =
        LineShape_CreatePath_SolidBracket(Digit, {0, 0}, L, QString(), fztpMiddle, true, false, false, bounds, false);
    const IGPGraphicsPath down =
        LineShape_CreatePath_SolidBracket(Digit, {0, 0}, L, QString(), fztpMiddle, true, false, true, bounds, false);
    // bounds was last written by the turned bracket. Without a text there is no half word above
    // the line, and the 10 strokes of the hooks are the whole height.
    EXPECT_EQ(bounds, TGPRectF(0, 0, L, 10 * t));
    EXPECT_TRUE(up->IsVisible({L / 2, t / 2}));
    EXPECT_TRUE(down->IsVisible({L / 2, 10 * t - t / 2}));
    // Turning swaps line and hooks within the same box, so the boxes agree and only the probes
    // above tell the two apart.
    ExpectRectNear(down->GetBounds(), up->GetBounds());
}

TEST_F(LineShapeTest, GeneralLineChoosesItsFigure)
{
    const TGPPointF P(2, 3);
    const float L = 18;
    using TBuild = std::function<IGPGraphicsPath(TGPRectF&)>;
    // Pairs a line type with the direct call that it must amount to.
    struct TRow {
        TNvx4GeneralLineType Type;
        TBuild Direct;
    };
    const auto wave = [&](int32_t AType, bool bRing, bool bTr, bool bArrow) {
        // Captures by copy because the returned function outlives this call and its flags;
        // references to them would dangle.
        return TBuild([=](TGPRectF& B) {
            return LineShape_CreatePath_WaveLine(Digit, P, L, AType, bRing, bTr, bArrow, true, B, false);
        });
    };
    // The direct calls spell out the choices expected of the general line. The solid line and the
    // waves are built vertical, while the arrows on a solid line and the dashed and dotted lines
    // stay level.
    const TRow rows[] = {
        {gltSolidLine, [&](TGPRectF& B) { return LineShape_CreatePath_SolidLine(Digit, P, L, true, false, false, B, false); }},
        {gltDashedLine, [&](TGPRectF& B) { return LineShape_CreatePath_DashedLine(Digit, P, L, false, B, false); }},
        {gltDottedLine, [&](TGPRectF& B) { return LineShape_CreatePath_DottedLine(Digit, P, L, B, false); }},
        {gltWaveline, wave(0, false, false, false)},
        {gltSolidLine_Arrow,
         [&](TGPRectF& B) { return LineShape_CreatePath_SolidLine(Digit, P, L, false, false, true, B, false); }},
        {gltDashedLine_Arrow, [&](TGPRectF& B) { return LineShape_CreatePath_DashedLine(Digit, P, L, true, B, false); }},
        {gltWaveline_Arrow, wave(0, false, false, true)},
        {gltSolidLine_Arrow_SingleSide,
         [&](TGPRectF& B) { return LineShape_CreatePath_SolidLine(Digit, P, L, false, true, true, B, false); }},
        {gltWaveline_tr, wave(0, false, true, false)},
        {gltWaveline_Circle, wave(0, true, false, false)},
        {gltDashedFangZi_Left,
         [&](TGPRectF& B) {
             return LineShape_CreatePath_DashedBracket(Digit, P, L, QStringLiteral("1"), fztpEnd, true, false, false, B,
                                                       false);
         }},
        {gltSolidFangZi_Right,
         [&](TGPRectF& B) {
             return LineShape_CreatePath_SolidBracket(Digit, P, L, QStringLiteral("1"), fztpEnd, true, false, false, B,
                                                      false);
         }},
        {gltRepeatNoCount, [&](TGPRectF& B) { return LineShape_CreatePath_RepeatNoCount(Digit, P, L, B, false); }},
        {gltDaKuoHao, [&](TGPRectF& B) { return LineShape_CreatePath_DaKuoHao(Digit, P, L, B, false); }},
        {gltWaveline2, wave(1, false, false, false)},
        {gltWaveline5, wave(4, false, false, false)},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(int(row.Type));
        TGPRectF general, direct;
        // Vertical is asked for every type; only the solid line and the waves take it.
        const IGPGraphicsPath a = LineShape_CreatePath_GeneralLine(Digit, P, L, row.Type, true, false, fztpEnd,
                                                                   QStringLiteral("1"), true, false, general, false);
        const IGPGraphicsPath b = row.Direct(direct);
        // Exact equality is intended: both sides should reach the same arithmetic with the same
        // arguments, so no rounding may come between them.
        EXPECT_EQ(general, direct);
        ExpectRectNear(a->GetBounds(), b->GetBounds());
        // Different figures can share a box, as a solid and a dashed bracket may, so the number of
        // points is compared as well.
        EXPECT_EQ(a->GetPointCount(), b->GetPointCount());
    }
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

TEST_F(LineShapeTest, RectanglesAndEllipsesNeedBothSides)
{
    // Starts as a non-empty rectangle so that the checks below show that a refused shape resets
    // it.
    TGPRectF bounds(1, 1, 1, 1);
    EXPECT_EQ(LineShape_CreatePath_Rectangle({3, 4}, 0, 5, bounds, false), nullptr);
    EXPECT_EQ(bounds, TGPRectF());
    EXPECT_EQ(LineShape_CreatePath_Ellipse({3, 4}, 5, -1, bounds, false), nullptr);
    EXPECT_EQ(bounds, TGPRectF());

    const IGPGraphicsPath rect = LineShape_CreatePath_Rectangle({3, 4}, 6, 2, bounds, false);
    EXPECT_EQ(bounds, TGPRectF(3, 4, 6, 2));
    EXPECT_EQ(rect->GetBounds(), bounds);
    const IGPGraphicsPath ellipse = LineShape_CreatePath_Ellipse({3, 4}, 6, 2, bounds, false);
    ExpectRectNear(ellipse->GetBounds(), bounds);
    // A point just inside the corner belongs to the rectangle but not to the ellipse; (6, 5) is
    // the centre, 3 + 6 / 2 and 4 + 2 / 2.
    EXPECT_FALSE(ellipse->IsVisible({3.1f, 4.1f}));
    EXPECT_TRUE(ellipse->IsVisible({6, 5}));
}

TEST_F(LineShapeTest, ArcStylesChooseShapeAndEndMark)
{
    const TGPPointF P(4, 10);
    const float L = 25;
    struct TRow {
        int32_t Style;
        TNvx4SymbolArcShape Shape;
        TNvx4ArcArrowStyle Mark;
    };
    // The flat styles run five numbers above the elliptic ones with the same end mark: 0 and 5
    // have none, 4 and 9 the level line. Numbers outside 0 to 9, here 10 and -1, are drawn as
    // style 0.
    const TRow rows[] = {{0, assEllipseFill, aasNone},      {1, assEllipseFill, aasArrow},
                         {3, assEllipseFill, aasArrowAndDot}, {4, assEllipseFill, aasHorzLine},
                         {5, assFlatFill, aasNone},         {7, assFlatFill, aasDot},
                         {9, assFlatFill, aasHorzLine},     {10, assEllipseFill, aasNone},
                         {-1, assEllipseFill, aasNone}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Style);
        TrecNvx4ArcABCInfo info;
        info.ArrowStyle = row.Mark;
        // The reference arc is built directly from shape and mark, and updated before its pathes
        // and bounds are read.
        const PNvx4SymbolArc arc = TNvx4SymbolArc::Create_Full(L, info, row.Shape);
        arc->Update(true);
        IGPGraphicsPath expected;
        SymbolPathes_Join(arc->GetSymbolPathes(), expected);
        TGPRectF bounds;
        const IGPGraphicsPath path = LineShape_CreatePath_Arc(P, L, row.Style, bounds, false);
        TGPRectF expectedBounds = arc->GetBounds();
        // The reference arc lies at its own origin, while the function under test places its
        // result at P, so the expected boxes are moved before comparing.
        expectedBounds.Offset(P.X, P.Y);
        EXPECT_EQ(bounds, expectedBounds);
        EXPECT_EQ(path->GetPointCount(), expected->GetPointCount());
        TGPRectF moved = expected->GetBounds();
        moved.Offset(P.X, P.Y);
        ExpectRectNear(path->GetBounds(), moved);
    }
    TGPRectF bounds(1, 1, 1, 1);
    // An arc without length is refused, and the bounds, non-empty until now, are cleared.
    EXPECT_EQ(LineShape_CreatePath_Arc(P, 0, 1, bounds, false), nullptr);
    EXPECT_EQ(bounds, TGPRectF());
}

TEST_F(LineShapeTest, DrawnFiguresKeepTheirInkInsideTheirBounds)
{
    const TGPPointF P(2, 3);
    using TBuild = std::function<IGPGraphicsPath(TGPRectF&)>;
    struct TRow {
        const char* Name;
        TBuild Build;
    };
    // The cases favour figures with parts that could stick out: very short dashes, arrow heads,
    // rings, the tr sign, and a text at the left end of a bracket.
    const TRow rows[] = {
        {"short dashed", [&](TGPRectF& B) { return LineShape_CreatePath_DashedLine(Digit, P, 1, false, B, false); }},
        {"dashed arrow", [&](TGPRectF& B) { return LineShape_CreatePath_DashedLine(Digit, P, 9, true, B, false); }},
        {"dotted", [&](TGPRectF& B) { return LineShape_CreatePath_DottedLine(Digit, P, 14, B, false); }},
        {"one-sided arrow",
         [&](TGPRectF& B) { return LineShape_CreatePath_SolidLine(Digit, P, 14, false, true, true, B, false); }},
        {"repeat", [&](TGPRectF& B) { return LineShape_CreatePath_RepeatNoCount(Digit, P, 14, B, false); }},
        {"wave with ring",
         [&](TGPRectF& B) { return LineShape_CreatePath_WaveLine(Digit, P, 14, 2, true, false, true, false, B, false); }},
        {"vertical wave with tr",
         [&](TGPRectF& B) { return LineShape_CreatePath_WaveLine(Digit, P, 14, 4, false, true, false, true, B, false); }},
        {"bracket", [&](TGPRectF& B) {
             return LineShape_CreatePath_DashedBracket(Digit, P, 14, QStringLiteral("8va"), fztpLeft, true, true, false,
                                                       B, false);
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TGPRectF bounds;
        const IGPGraphicsPath path = row.Build(bounds);
        // The area passed is 20 by 22. Figures of length 14 from (2, 3) end at x = 16, or at y =
        // 17 when turned, so ink a little past the bounds still falls inside it.
        const TGPRectF ink = InkBoxOfPath(path, {0, 0, 20, 22});
        // An empty result would lie within nearly any bounds, so the figure must first prove that
        // it has ink.
        EXPECT_GT(ink.Width, 0);
        EXPECT_TRUE(RectLiesWithin(ink, bounds, 0.05f))
            << ink.X << " " << ink.Y << " " << ink.Width << " " << ink.Height << " in " << bounds.X << " "
            << bounds.Y << " " << bounds.Width << " " << bounds.Height;
    }
}

} // namespace
