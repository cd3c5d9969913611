/*
 * Checks how arc symbols are shaped, normalised and assembled. The path builders are called
 * directly with a reference point at the origin; y grows downwards, so an arc's top lies at minus
 * its height. The record tests then cover what Check changes and how height and thickness follow
 * from shape, length and digit size. The last group creates whole arcs and left or right pieces,
 * updates them, and compares their bounds, element counts and element boxes with the same
 * formulas. Expected sizes are mostly written as multiples of the default style's digit.
 */
#include "Nvx4.Symbol.Arc.h"

#include "DrawnBoundsSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Absolute tolerance for values that follow directly from a formula. Checks against sampled points
// allow more, because a sample seldom falls exactly on the wanted point.
constexpr float Eps = 1e-3f;

// Points along a one-figure path, close together, taken on its curves.
std::vector<TGPPointF> Samples(const IGPGraphicsPath& APath)
{
    // Qt's path is used because it can be evaluated between its points: the stored points of a
    // curve include control points, which need not lie on the curve.
    const QPainterPath path = APath->ToQPainterPath();
    std::vector<TGPPointF> points;
    constexpr int Count = 4000;
    for (int i = 0; i <= Count; ++i) {
        // The argument runs from 0 to 1, so the loop gives 4001 points with both ends included. On
        // a path about 10.7 long, neighbours are roughly 0.0027 apart, which leaves a point on the
        // line within about 0.0014 of a sample, under the 2e-3 used below.
        const QPointF p = path.pointAtPercent(static_cast<qreal>(i) / Count);
        points.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    return points;
}

// The highest point of a path (least y).
TGPPointF Apex(const IGPGraphicsPath& APath)
{
    const std::vector<TGPPointF> points = Samples(APath);
    // Dereferencing is valid because Samples returns at least one point. On a level top the first
    // of the equal points wins, so X has a meaning just for paths with a single summit.
    return *std::min_element(points.begin(), points.end(),
                             [](const TGPPointF& a, const TGPPointF& b) { return a.Y < b.Y; });
}

// Whether a one-figure path comes within ATolerance of the point.
bool PassesThrough(const IGPGraphicsPath& APath, const TGPPointF& APt, float ATolerance)
{
    for (const TGPPointF& p : Samples(APath))
        if (std::hypot(p.X - APt.X, p.Y - APt.Y) < ATolerance)
            return true;
    return false;
}

// The index follows the order in which the symbol builds its elements. Without a number, 0 is the
// arc and 1 its first end mark; with a number, 0 and 1 are the left and right halves and 2 is the
// number.
TGPRectF ElementBox(const TNvx4Symbol& ASymbol, int32_t AIndex)
{
    TGPRectF box;
    ASymbol.ReadElement(AIndex).GetBlackBox(box);
    return box;
}

class ArcSymbolTest : public TSymbolDrawingTest {
protected:
    static float DigitHeight() { return TrecNvx4NoteStyleIndex().GetDigitSize().Height; }
    static float DigitWidth() { return TrecNvx4NoteStyleIndex().GetDigitSize().Width; }

    // Creates a whole arc and updates it at once, so that callers can read elements and bounds
    // straight away. Fields of the info other than the number and the arrow style keep their
    // defaults.
    static PNvx4SymbolArc Full(float ALength, TNvx4SymbolArcShape AShape, int32_t ATuplet = 0,
                               TNvx4ArcArrowStyle AArrow = aasNone)
    {
        TrecNvx4ArcABCInfo info;
        info.TupletNumber = ATuplet;
        info.ArrowStyle = AArrow;
        PNvx4SymbolArc arc = TNvx4SymbolArc::Create_Full(ALength, info, AShape);
        arc->Update(true);
        return arc;
    }
};

// ---------------------------------------------------------------------------
// Lines and bands
// ---------------------------------------------------------------------------

TEST_F(ArcSymbolTest, EllipticLineRunsFromStartOverItsApexToTheEnd)
{
    struct TRow {
        float L, h;
    };
    // The rows range from a steep arc (2 long, 1 high) to a very shallow one (80 long, 1.2 high),
    // where the curve is hardest to tell from a line.
    for (const TRow& row : {TRow{20, 3}, TRow{6, 2.5f}, TRow{2, 1}, TRow{80, 1.2f}}) {
        SCOPED_TRACE(testing::Message() << "L " << row.L << " h " << row.h);
        const IGPGraphicsPath line =
            TNvx4SymbolArc::CreatePath_Arc_Ellispe_Hair_Full({0, 0}, row.L, row.h, ArcEllipseShapeFactor);
        const TGPPointF first = line->GetPathPoints().front(), last = line->GetLastPoint();
        EXPECT_NEAR(first.X, 0, Eps);
        EXPECT_NEAR(first.Y, 0, Eps);
        EXPECT_NEAR(last.X, row.L, Eps);
        EXPECT_NEAR(last.Y, 0, Eps);
        const TGPPointF apex = Apex(line);
        // X gets a tolerance that grows with the length, 1 unit for L = 20, because the curve is
        // almost level near its summit and a tiny change in y moves the lowest sample far
        // sideways. The height itself must match closely.
        EXPECT_NEAR(apex.X, row.L / 2, 0.05f * row.L);
        EXPECT_NEAR(apex.Y, -row.h, Eps);
    }
    // A band is T thick at the top and ends in vertical edges T/2 long.
    const float T = 0.4f;
    const IGPGraphicsPath band =
        TNvx4SymbolArc::CreatePath_Arc_Ellispe_Full_NoTuplet({0, 0}, 20, 3, T, ArcEllipseShapeFactor, true);
    const TGPRectF box = band->GetBounds();
    // The centre line peaks at -3 and half the thickness lies above it: -3 - 0.2 = -3.2. At the
    // ends the vertical edge is 0.2 long and centred on the base line, so the box reaches down to
    // 0.1.
    EXPECT_NEAR(box.Y, -3 - T / 2, Eps);
    EXPECT_NEAR(box.GetBottom(), T / 4, Eps);
    EXPECT_TRUE(band->IsVisible({10, -3}));
    // With T = 0.4 the inner edge of the top is at -2.8, so -2.6 is already outside. This shows
    // that the space under the arc is not filled down to the chord.
    EXPECT_FALSE(band->IsVisible({10, -3 + T}));
    const std::vector<TGPPointF>& corners = band->GetPathPoints();
    // Searches all path points, so the check doesn't depend on where the outline begins or in
    // which direction it runs.
    const auto hasCorner = [&](const TGPPointF& APt) {
        return std::any_of(corners.begin(), corners.end(), [&](const TGPPointF& p) {
            return std::hypot(p.X - APt.X, p.Y - APt.Y) < Eps;
        });
    };
    EXPECT_TRUE(hasCorner({0, T / 4}) && hasCorner({0, -T / 4}) && hasCorner({20, T / 4}) && hasCorner({20, -T / 4}));
}

TEST_F(ArcSymbolTest, FlatLineHasRoundCornersAndAStraightTop)
{
    // Length 10, height 1: corners of radius 2 reaching √3 in, a straight
    // top of 10 - 2√3 between them.
    const IGPGraphicsPath line = TNvx4SymbolArc::CreatePath_Arc_Flat_Hair_Full({0, 0}, 10, 1);
    // How far a corner reaches in: its circle is centred 1 below the base line with radius 2, so
    // it meets that line √(2² - 1²) = √3 ≈ 1.732 before the centre. The straight top therefore
    // runs from 1.732 to 8.268.
    const float s = std::sqrt(3.0f);
    EXPECT_NEAR(line->GetPathPoints().front().X, 0, Eps);
    EXPECT_NEAR(line->GetLastPoint().X, 10, Eps);
    EXPECT_NEAR(line->GetLastPoint().Y, 0, Eps);
    EXPECT_TRUE(PassesThrough(line, {s, -1}, 2e-3f));
    EXPECT_TRUE(PassesThrough(line, {10 - s, -1}, 2e-3f));
    EXPECT_TRUE(PassesThrough(line, {5, -1}, 2e-3f));
    // Half way round a corner the circle of radius 2 about (√3, 1) is
    // passed: the corners are arcs of that circle.
    const float a = (270 - 30) * std::numbers::pi_v<float> / 180;
    // With y downwards, 270° points straight up. The corner sweeps from 210° at the start to 270°
    // at the top, so 240° is its middle, giving the point (0.732, -0.732).
    EXPECT_TRUE(PassesThrough(line, {s + 2 * std::cos(a), 1 + 2 * std::sin(a)}, 2e-3f));
    EXPECT_NEAR(line->GetBounds().Y, -1, Eps);

    // Too short for two corners: one circular arc through both ends and
    // the apex (here the half circle of radius 1 on the chord).
    const IGPGraphicsPath shortLine = TNvx4SymbolArc::CreatePath_Arc_Flat_Hair_Full({0, 0}, 2, 1);
    // Two corners would need 2√3 ≈ 3.46 of length, and there are 2. The circle through (0, 0), (1,
    // -1) and (2, 0) has its centre at (1, 0) and radius 1, hence a box 2 wide and 1 high.
    const TGPRectF box = shortLine->GetBounds();
    EXPECT_NEAR(box.X, 0, Eps);
    EXPECT_NEAR(box.Y, -1, Eps);
    EXPECT_NEAR(box.Width, 2, Eps);
    EXPECT_NEAR(box.Height, 1, Eps);
    // The point at 45° on the circle, about (0.293, -0.707). It tells a true arc from other curves
    // through the same three points: a parabola would be at y = -0.5 there.
    EXPECT_TRUE(PassesThrough(shortLine, {1 - std::sqrt(0.5f), -std::sqrt(0.5f)}, 2e-3f));

    // A flat band is T thick all along.
    const IGPGraphicsPath band = TNvx4SymbolArc::CreatePath_Arc_Flat_Full_NoTuplet({0, 0}, 10, 1, 0.3f, true);
    // Half of 0.3 lies on either side of the centre line, so the box runs from -1.15 to 0.15.
    // Unlike the elliptic band, which reaches T/4 below the base line, this one keeps its full
    // half thickness at the ends.
    EXPECT_NEAR(band->GetBounds().Y, -1.15f, Eps);
    EXPECT_NEAR(band->GetBounds().GetBottom(), 0.15f, Eps);
    EXPECT_TRUE(band->IsVisible({5, -1}));
    // The inner edge of the top is at -0.85, so -0.8 is just beneath the band.
    EXPECT_FALSE(band->IsVisible({5, -0.8f}));
}

TEST_F(ArcSymbolTest, PiecesAreFlatAndSpanTheirOwnSide)
{
    // A left piece starts at its reference point; a right piece ends there.
    const IGPGraphicsPath left = TNvx4SymbolArc::CreatePath_Arc_Flat_Left_NoTuplet({0, 0}, 12, 1.5f, 0.28f, true);
    const IGPGraphicsPath right = TNvx4SymbolArc::CreatePath_Arc_Flat_Right_NoTuplet({0, 0}, 12, 1.5f, 0.28f, true);
    const TGPRectF l = left->GetBounds(), r = right->GetBounds();
    EXPECT_NEAR(l.X, 0, Eps);
    EXPECT_NEAR(l.GetRight(), 12, Eps);
    EXPECT_NEAR(r.X, -12, Eps);
    EXPECT_NEAR(r.GetRight(), 0, Eps);
    // 1.5 of height plus half of 0.28 puts the top edge at -1.64. Both pieces must give the same
    // value, or the two parts of one arc would stand at different heights.
    EXPECT_NEAR(l.Y, -1.5f - 0.14f, Eps);
    EXPECT_NEAR(r.Y, l.Y, Eps);
    // The top runs straight to the piece's end.
    EXPECT_TRUE(left->IsVisible({11.9f, -1.5f}));
    // A piece shorter than its corner ends with the corner.
    const IGPGraphicsPath stub = TNvx4SymbolArc::CreatePath_Arc_Flat_Hair_Left({0, 0}, 0.5f, 2);
    // For height 2 the corner reaches 2√3 ≈ 3.46, far more than the 0.5 asked for. The last point
    // at -2 shows that the corner climbs to full height instead of being cut off at the requested
    // length.
    EXPECT_LE(stub->GetBounds().GetRight(), 2 * std::sqrt(3.0f) + Eps);
    EXPECT_NEAR(stub->GetLastPoint().Y, -2, Eps);
}

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------

TEST_F(ArcSymbolTest, CheckNormalisesPiecesAndShortArcs)
{
    TrecNvx4SymbolArc full;
    full.SetToDefault();
    // SetToDefault takes the shape from the document options, so the expected value is read from
    // there and not written out.
    EXPECT_EQ(full.Style.Shape, GetDocOptions().Param_Arc.DefaultShape);
    full.ArcLength_Full = 1.2f;
    full.ArcLength_LeftOrRight = 7;
    full.ABCInfo.TupletNumber = 3;
    full.Check();
    // A whole arc is raised to the minimum length of 2, and the piece length, which has no meaning
    // for it, is cleared from 7 to 0. The tuplet number is kept.
    EXPECT_FLOAT_EQ(full.ArcLength_Full, 2);
    EXPECT_FLOAT_EQ(full.ArcLength_LeftOrRight, 0);
    EXPECT_EQ(full.ABCInfo.TupletNumber, 3);

    for (TNvx4LineSymbolContinueStyle piece : {lscsLeft, lscsRight}) {
        SCOPED_TRACE(piece);
        TrecNvx4SymbolArc rec;
        rec.SetToDefault();
        rec.Style = {assEllipseStroke, piece};
        rec.ABCInfo.TupletNumber = 5;
        rec.ABCInfo.ArrowStyle = aasArrow;
        rec.ArcLength_LeftOrRight = 1;
        rec.Check();
        // A piece turns flat but keeps its drawing kind, stroke here, and loses its number and
        // arrow. Its length of 1 is raised to 2, and the whole length comes out as 4, room for two
        // such pieces.
        EXPECT_EQ(rec.Style.Shape, assFlatStroke);
        EXPECT_EQ(rec.ABCInfo.TupletNumber, 0);
        EXPECT_EQ(rec.ABCInfo.ArrowStyle, aasNone);
        EXPECT_FLOAT_EQ(rec.ArcLength_LeftOrRight, 2);
        EXPECT_FLOAT_EQ(rec.ArcLength_Full, 4);
    }
}

TEST_F(ArcSymbolTest, HeightAndThicknessFollowShapeLengthAndDigit)
{
    const float H = DigitHeight();
    struct TRow {
        TNvx4SymbolArcShape Shape;
        float L;
        float Height, Thickness;
    };
    // Elliptic heights grow with the square roots of length and digit height, the 4 being √16;
    // flat heights are proportional to the digit height, with a factor of 2 at length 256.
    // Thickness depends on shape and digit alone: 0.1 H for the elliptic band, 0.07 H for the
    // other three.
    const TRow rows[] = {
        {assEllipseFill, 16, 0.28f * 4 * std::sqrt(H), 0.1f * H},
        {assEllipseStroke, 16, 0.28f * 4 * std::sqrt(H), 0.07f * H},
        {assFlatFill, 256, 0.32f * H * 2, 0.07f * H},
        {assFlatStroke, 256, 0.32f * H * 2, 0.07f * H},
        // Shorter than 2 counts as 2.
        {assEllipseFill, 0.5f, 0.28f * std::sqrt(2.0f) * std::sqrt(H), 0.1f * H},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.Shape) << " L " << row.L);
        float h = 0, T = 0;
        TNvx4SymbolArc::GetArcHeightAndThickness(row.Shape, row.L, TrecNvx4NoteStyleIndex(), h, T);
        EXPECT_NEAR(h, row.Height, Eps);
        EXPECT_NEAR(T, row.Thickness, Eps);
    }
    // A smaller style draws a lower, thinner arc.
    float hSmall = 0, TSmall = 0, h = 0, T = 0;
    TNvx4SymbolArc::GetArcHeightAndThickness(assEllipseFill, 16, TrecNvx4NoteStyleIndex::Create(0, nssGrace), hSmall,
                                             TSmall);
    TNvx4SymbolArc::GetArcHeightAndThickness(assEllipseFill, 16, TrecNvx4NoteStyleIndex(), h, T);
    // Shape and length are the same in both calls, so the style's digit size is the one thing that
    // can cause the difference.
    EXPECT_LT(hSmall, h);
    EXPECT_LT(TSmall, T);
}

// ---------------------------------------------------------------------------
// The symbol
// ---------------------------------------------------------------------------

TEST_F(ArcSymbolTest, WholeArcsAndPiecesHaveTheirBoundsAndKeepTheirInkInside)
{
    struct TRow {
        const char* Name;
        PNvx4SymbolArc Arc;
        TGPRectF Area;
    };
    // Each area leaves a margin of 2 beside the expected drawing: a length of 20 gets x from -2 to
    // 22. The right piece extends leftwards from its reference point, so its area runs from -14 to
    // 2.
    TRow rows[] = {
        {"elliptic band", TNvx4SymbolArc::Create_Full(20, {}, assEllipseFill), {-2, -6, 24, 8}},
        {"elliptic stroke", TNvx4SymbolArc::Create_Full(20, {}, assEllipseStroke), {-2, -6, 24, 8}},
        {"flat band", TNvx4SymbolArc::Create_Full(20, {}, assFlatFill), {-2, -6, 24, 8}},
        {"left piece", TNvx4SymbolArc::Create_Left(30, 12, 0, assEllipseFill), {-2, -6, 16, 8}},
        {"right piece", TNvx4SymbolArc::Create_Right(30, 12, 0.5f, assFlatStroke), {-14, -6, 16, 8}},
    };
    for (TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TNvx4SymbolArc& arc = *row.Arc;
        arc.Update(true);
        const TrecNvx4SymbolArc& rec = arc.SymbolRec;
        const float h = rec.FArcHeight, T = rec.FArcThickness, length = rec.GetDrawnLength();
        const TGPRectF bounds = arc.GetBounds();
        // The reference point is the left end of whole arcs and left pieces but the right end of a
        // right piece, whose box therefore begins at minus its length.
        EXPECT_NEAR(bounds.X, arc.GetIsRight() ? -length : 0, Eps);
        EXPECT_NEAR(bounds.Y, -h - T / 2, Eps);
        EXPECT_NEAR(bounds.Width, length, Eps);
        EXPECT_NEAR(bounds.Height, h + T / 2, Eps);
        ASSERT_EQ(arc.ElementsCount(), 1);
        const TNvx4SymbolPathes items = arc.GetSymbolPathes();
        EXPECT_EQ(items[0].IsStroke(), rec.IsStroke());
        if (rec.IsStroke()) {
            // A stroked arc gets its thickness from the pen, while a band has it in the outline,
            // so a pen width is compared for strokes only.
            EXPECT_FLOAT_EQ(items[0].PenWidth, T);
        }
        // The bounds stop at the end points' height: a band's end edges and
        // a stroke's pen reach at most T/2 below them.
        const TGPRectF ink = InkBoxOfSymbol(arc, row.Area);
        EXPECT_TRUE(RectLiesWithin(ink, bounds, T / 2 + 0.05f))
            << ink.X << " " << ink.Y << " " << ink.Width << " " << ink.Height;
        // Keeps the containment check from passing on an empty or badly shortened drawing.
        EXPECT_GT(ink.Width, 0.9f * length);
    }
    // Pieces keep what they were given, flat and of the whole arc's height.
    const PNvx4SymbolArc left = TNvx4SymbolArc::Create_Left(30, 12, 0.5f, assEllipseFill);
    const PNvx4SymbolArc right = TNvx4SymbolArc::Create_Right(30, 18, 0.5f, assEllipseFill);
    EXPECT_TRUE(left->GetIsLeft() && right->GetIsRight());
    EXPECT_EQ(left->SymbolRec.Style.Shape, assFlatFill);
    EXPECT_FLOAT_EQ(left->GetExtraVertOffsetCoef(), 0.5f);
    EXPECT_TRUE(left->GetIsForceVertLocation());
    // The pieces are 12 and 18 long, yet equally high, because the height comes from the whole
    // length of 30 given to both. The direct calculation for length 30 below confirms this.
    EXPECT_FLOAT_EQ(left->SymbolRec.FArcHeight, right->SymbolRec.FArcHeight);
    float h = 0, T = 0;
    TNvx4SymbolArc::GetArcHeightAndThickness(assFlatFill, 30, TrecNvx4NoteStyleIndex(), h, T);
    EXPECT_FLOAT_EQ(left->SymbolRec.FArcHeight, h);
}

TEST_F(ArcSymbolTest, TupletArcBreaksAroundItsNumber)
{
    const float W = DigitWidth();
    // Cell of one digit of the number, relative to the width of a normal digit; all gaps and
    // limits in this test are multiples of its width.
    const TGPSizeF D(0.6f * W, 0.72f * W);
    // Three elements: the halves and the number, centred over the middle.
    const PNvx4SymbolArc three = Full(20, assEllipseFill, 3);
    ASSERT_EQ(three->ElementsCount(), 3);
    const TGPRectF leftHalf = ElementBox(*three, 0), rightHalf = ElementBox(*three, 1), number = ElementBox(*three, 2);
    EXPECT_NEAR(leftHalf.X, 0, Eps);
    EXPECT_NEAR(rightHalf.GetRight(), 20, Eps);
    // Equal distances from the middle: if the left half ends at 8.5, the right one must begin at
    // 11.5, and the two add up to the length of 20.
    EXPECT_NEAR(leftHalf.GetRight() + rightHalf.X, 20, Eps);
    EXPECT_LT(leftHalf.GetRight(), number.X);
    EXPECT_GT(rightHalf.X, number.GetRight());
    EXPECT_NEAR(number.X + number.Width / 2, 10, 0.25f * D.Width);
    EXPECT_NEAR(number.Y + number.Height / 2, -three->SymbolRec.FArcHeight, 0.1f * D.Height);
    // The bounds are the ink of the elements.
    EXPECT_EQ(three->GetBounds(), three->GetBlackBox());

    // Two digits take twice the room; 100 is no number.
    TGPRectF box;
    EXPECT_NE(TNvx4SymbolArc::CreatePath_TupletNumber({0, 0}, 12, D, false, box), nullptr);
    EXPECT_NEAR(box.Width, 2 * D.Width, Eps);
    // A number of three digits yields no path and also empties the box passed in, which still held
    // the result for 12.
    EXPECT_EQ(TNvx4SymbolArc::CreatePath_TupletNumber({0, 0}, 100, D, false, box), nullptr);
    EXPECT_TRUE(box.IsEmptyArea());
    // The two halves remain and the number alone is left out.
    EXPECT_EQ(Full(20, assEllipseFill, 100)->ElementsCount(), 2);

    // Too short for its number plus 0.6 digit widths: nothing at all.
    for (int32_t n : {7, 12}) {
        SCOPED_TRACE(n);
        // One digit needs 1.6 cell widths and two digits need 2.6. Lengths 0.1 below and above pin
        // down the point at which the elements go from none to three.
        const float needed = (n >= 10 ? 2 : 1) * D.Width + 0.6f * D.Width;
        EXPECT_EQ(Full(needed - 0.1f, assEllipseFill, n)->ElementsCount(), 0);
        EXPECT_EQ(Full(needed + 0.1f, assEllipseFill, n)->ElementsCount(), 3);
    }
}

TEST_F(ArcSymbolTest, TupletNumberLeansRight)
{
    const TGPSizeF D(1.44f, 1.728f);
    TGPRectF upright, italic;
    const IGPGraphicsPath a = TNvx4SymbolArc::CreatePath_TupletNumber({5, 5}, 7, D, false, upright);
    const IGPGraphicsPath b = TNvx4SymbolArc::CreatePath_TupletNumber({5, 5}, 7, D, true, italic);
    // The returned box is the upright cell in both cases; the slant doesn't widen it, so layout is
    // the same for either form.
    EXPECT_EQ(upright, italic);
    EXPECT_EQ(upright, TGPRectF(5, 5, D.Width, D.Height));
    // Sheared 11.3 degrees about its middle line: every point moves right
    // by tan 11.3° times its height above that line.
    const float middle = 5 + D.Height / 2, k = std::tan(11.3f * std::numbers::pi_v<float> / 180);
    const std::vector<TGPPointF>& pa = a->GetPathPoints();
    const std::vector<TGPPointF>& pb = b->GetPathPoints();
    // Points are compared pairwise, which needs equal counts for the indexing to stay in range,
    // and a non-empty list for the loop to test something.
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pa.empty());
    for (size_t i = 0; i < pa.size(); ++i) {
        // Above the middle, Y - middle is negative, so the subtraction moves the point right. The
        // cell's top edge is 0.864 above the middle and shifts by 0.2 × 0.864 ≈ 0.17; the bottom
        // edge shifts as far left.
        EXPECT_NEAR(pb[i].X, pa[i].X - k * (pa[i].Y - middle), Eps);
        EXPECT_NEAR(pb[i].Y, pa[i].Y, Eps);
    }
}

TEST_F(ArcSymbolTest, EndMarksSitAtTheEndOrTheTop)
{
    const float L = 24;
    const PNvx4SymbolArc plain = Full(L, assEllipseFill);
    const float h = plain->SymbolRec.FArcHeight;
    // Marks grow with the fourth root of the arc's length in digit widths: an arc 16 digits long
    // has marks twice the basic size.
    const float growth = std::pow(L / GetNormalDigitSize().Width, 0.25f);
    struct TRow {
        TNvx4ArcArrowStyle Style;
        int32_t Elements;
    };
    // The combined style adds two elements. Hiding adds none, and neither does the value 9, which
    // is treated as no mark.
    for (const TRow& row : {TRow{aasNone, 1}, TRow{aasArrow, 2}, TRow{aasDot, 2}, TRow{aasArrowAndDot, 3},
                            TRow{aasHorzLine, 2}, TRow{aasHide, 1}, TRow{TNvx4ArcArrowStyle(9), 1}}) {
        SCOPED_TRACE(int(row.Style));
        EXPECT_EQ(Full(L, assEllipseFill, 0, row.Style)->ElementsCount(), row.Elements);
    }
    // The arrow's tip is the end point; it comes from above.
    const TGPRectF arrow = ElementBox(*Full(L, assEllipseFill, 0, aasArrow), 1);
    EXPECT_NEAR(arrow.GetRight(), L, 0.05f);
    EXPECT_LT(arrow.Y, -0.5f);
    EXPECT_NEAR(TNvx4SymbolArc::_CreateArrow({0, 0}, 2, 0, false)->GetPointCount(), 3, 0);
    // The dot is centred on the top, 0.4 grown digit widths across.
    const TGPRectF dot = ElementBox(*Full(L, assEllipseFill, 0, aasDot), 1);
    EXPECT_NEAR(dot.X + dot.Width / 2, L / 2, Eps);
    EXPECT_NEAR(dot.Y + dot.Height / 2, -h, Eps);
    EXPECT_NEAR(dot.Width, 0.4f * growth * GetNormalDigitSize().Width, Eps);
    // The line ends at the end point, centred on it.
    const TGPRectF line = ElementBox(*Full(L, assEllipseFill, 0, aasHorzLine), 1);
    EXPECT_NEAR(line.GetRight(), L, Eps);
    // The line's right edge is at the arc's end, so its whole width of 1.5 times the growth
    // extends back under the arc.
    EXPECT_NEAR(line.Width, 1.5f * growth, Eps);
    EXPECT_NEAR(line.Y + line.Height / 2, 0, Eps);
    // Pieces carry no mark.
    const PNvx4SymbolArc piece = TNvx4SymbolArc::Create_Left(30, 10, 0, assFlatFill);
    // Create_Left takes no arrow style, so it is put into the record afterwards; the update must
    // still build the arc alone.
    piece->SymbolRec.ABCInfo.ArrowStyle = aasArrow;
    piece->Update(true);
    EXPECT_EQ(piece->ElementsCount(), 1);
}

TEST_F(ArcSymbolTest, HiddenArrowStyleHidesTheArcButKeepsItsElements)
{
    const PNvx4SymbolArc hidden = Full(20, assEllipseFill, 0, aasHide);
    EXPECT_TRUE(hidden->GetArrowStyleIsHide());
    EXPECT_TRUE(hidden->GetHided());
    // Hiding is a state of the symbol and doesn't empty its element list, so code that tests for
    // visibility must ask GetHided and not count elements.
    EXPECT_EQ(hidden->ElementsCount(), 1);
    const PNvx4SymbolArc shown = Full(20, assEllipseFill);
    EXPECT_FALSE(shown->GetHided());
    // Second way to hide: the hide level works without touching the arrow style, and GetHided
    // reports either.
    shown->SetHideLevel(shlAll);
    EXPECT_TRUE(shown->GetHided());

    // The style slots store into the record; the type is the arc's.
    EXPECT_EQ(shown->GetSymbolType(), sbstArc);
    shown->SetSubStyle(nssGrace);
    EXPECT_EQ(shown->SymbolRec.NoteStyleIndex.SubStyle, nssGrace);
    // The pointer is first turned into the base type, so the conversion has to recognise the arc
    // from the object itself.
    EXPECT_NE(Symbol_As<TNvx4SymbolArc>(static_cast<TNvx4Symbol*>(shown.get())), nullptr);
}

} // namespace
