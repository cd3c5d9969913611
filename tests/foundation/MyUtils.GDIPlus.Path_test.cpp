/*
 * Checks the shapes built as paths and what is then done to them: adding, splitting, transforming,
 * widening, filling and stroking. Geometry is read from bounds, points and figures, or by asking
 * whether a point lies inside; where the filling itself counts, the path is painted on a white
 * canvas and its pixels are read. Reversing, widening and transforming change the path handed to
 * them, so after such a call the same variable holds the new outline.
 */
#include "MyUtils.GDIPlus.Path.h"

#include "GDIPlusTestSupport.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GDIPlusPathTest, ShapeBounds)
{
    // Here 2 is the diameter, so the box runs from 4 to 6; in CreateCircleWithThickness below it
    // is the radius, and 2 + 0.5 gives the 2.5.
    ExpectRectNear(TQkGDIPlusPath::CreateCircle({5, 5}, 2)->GetBounds(), {4, 4, 2, 2});
    // Frame type 5 gives an outline just as wide as the rectangle is high, centred in it: (10 - 4)
    // / 2 puts its left edge at 3.
    ExpectRectNear(TQkGDIPlusPath::CreateRoundedRectWithoutThickness({0, 0, 10, 4}, 5)->GetBounds(), {3, 0, 4, 4});
    // Types outside 0 to 5 give a null path, which callers have to expect.
    EXPECT_FALSE(TQkGDIPlusPath::CreateRoundedRectWithoutThickness({0, 0, 10, 4}, 6));
    EXPECT_FALSE(TQkGDIPlusPath::CreateRoundedRectWithThickness({0, 0, 10, 4}, 0.2f, -1));
    ExpectRectNear(TQkGDIPlusPath::CreateCircleWithThickness({0, 0}, 2, 1)->GetBounds(), {-2.5f, -2.5f, 5, 5});
    ExpectRectNear(TQkGDIPlusPath::CreateLineWithThickness({1, 2}, 10, 0.4f, false)->GetBounds(), {1, 1.8f, 10, 0.4f});
    ExpectRectNear(TQkGDIPlusPath::CreateLineWithThickness({1, 2}, 10, 0.4f, true)->GetBounds(), {0.8f, 2, 0.4f, 10});
    ExpectRectNear(TQkGDIPlusPath::CreateRoundedLine_Vert(5, 2, 8, 2)->GetBounds(), {4, 1, 2, 8});
    ExpectRectNear(TQkGDIPlusPath::CreateArrow_Down_FromMiddleBottom({10, 10}, 4)->GetBounds(), {8, 6, 4, 4});
    ExpectRectNear(TQkGDIPlusPath::CreateArrow_Up_FromMiddleTop({10, 10}, 4)->GetBounds(), {8, 10, 4, 4});
}

TEST(GDIPlusPathTest, RoundedCornersFollowTheFrameType)
{
    // FrameType 1 on a 10 x 4 rectangle: radius 0.12 x 4 = 0.48.
    const IGPGraphicsPath rounded = TQkGDIPlusPath::CreateRoundedRectWithoutThickness({0, 0, 10, 4}, 1);
    const float r = 0.48f;
    const float inset = r * (1 - std::sqrt(0.5f));  // where the arc crosses the diagonal
    // inset is 0.48 x 0.293 = 0.14, so these two points lie just outside and just inside the arc
    // on the diagonal.
    EXPECT_FALSE(rounded->IsVisible({inset - 0.02f, inset - 0.02f}));
    EXPECT_TRUE(rounded->IsVisible({inset + 0.02f, inset + 0.02f}));
    EXPECT_TRUE(rounded->IsVisible({r, 0.01f}));

    // Radius 0 is the plain rectangle, point for point.
    const IGPGraphicsPath zero = TQkGDIPlusPath::CreateRoundedRect({1, 2, 3, 4}, 0);
    const IGPGraphicsPath plain = TQkGDIPlusPath::CreateRect({1, 2, 3, 4});
    EXPECT_EQ(zero->GetPathPoints(), plain->GetPathPoints());
    EXPECT_EQ(zero->GetPathTypes(), plain->GetPathTypes());
}

// Frames are filled, never stroked: the inside must stay empty under both
// fill rules, for every frame type.
TEST(GDIPlusPathTest, FramesKeepTheirInsideEmpty)
{
    constexpr float k = 20;  // pixels per unit
    for (int32_t frameType = 0; frameType <= 5; ++frameType) {
        for (bool bWinding : {false, true}) {
            QImage image = MakeWhiteCanvas(14 * k, 14 * k);
            IGPGraphics g = TGPGraphics::FromImage(&image);
            g->SetPageUnit(UnitPixel);
            g->ScaleTransform(k, k);
            // The band is 1 thick and centred on the rectangle's edge, so on the left it covers x
            // from 1.5 to 2.5; the samples below sit at 7, 4, 2 and 1. They are taken at y 7, half
            // way up, where rounded corners do not move the edge.
            const TGPRectF rect(2, 2, 10, 10);
            TQkGDIPlusPath::PathFill(g, TQkGDIPlusPath::CreateRoundedRectWithThickness(rect, 1, frameType), aclBlack,
                                     bWinding);
            g.reset();
            EXPECT_FALSE(IsInk(image.pixel(7 * k, 7 * k))) << "type " << frameType << " winding " << bWinding;
            EXPECT_FALSE(IsInk(image.pixel(4 * k, 7 * k))) << "type " << frameType;
            EXPECT_TRUE(IsInk(image.pixel(2 * k, 7 * k))) << "type " << frameType;  // on the band
            EXPECT_FALSE(IsInk(image.pixel(1 * k, 7 * k))) << "type " << frameType;
        }
    }
}

TEST(GDIPlusPathTest, RectangleFrameBand)
{
    const IGPGraphicsPath frame = TQkGDIPlusPath::CreateRectWithThickness({0, 0, 10, 10}, 1);
    ExpectRectNear(frame->GetBounds(), {-0.5f, -0.5f, 11, 11});
    // Under the winding rule the inside is empty just because the inner outline runs against the
    // outer one. The points near the band lie 0.1 to either side of its edges at -0.5 and 0.5.
    for (TGPFillMode mode : {FillModeAlternate, FillModeWinding}) {
        frame->SetFillMode(mode);
        EXPECT_TRUE(frame->IsVisible({-0.4f, 5}));
        EXPECT_TRUE(frame->IsVisible({0.4f, 5}));
        EXPECT_FALSE(frame->IsVisible({0.6f, 5}));
        EXPECT_FALSE(frame->IsVisible({5, 5}));
        EXPECT_FALSE(frame->IsVisible({-0.6f, 5}));
    }
}

TEST(GDIPlusPathTest, PathAddRules)
{
    IGPGraphicsPath dst = TQkGDIPlusPath::CreateRect({0, 0, 1, 1});
    dst->SetFillMode(FillModeWinding);
    // An empty source changes nothing, fill mode included: the true at the end would otherwise
    // have set FillModeAlternate, as it does further down.
    TQkGDIPlusPath::PathAdd(dst, TGPGraphicsPath::Create(), false, true);
    EXPECT_EQ(dst->GetPointCount(), 4);
    EXPECT_EQ(dst->GetFillMode(), FillModeWinding);

    IGPGraphicsPath none;
    const IGPGraphicsPath src = TQkGDIPlusPath::CreateRect({2, 2, 1, 1});
    // A null target is created as a copy, not as a second handle to the source, so later changes
    // to it leave the source alone.
    TQkGDIPlusPath::PathAdd(none, src, false, false);
    ASSERT_TRUE(none);
    EXPECT_NE(none, src);
    EXPECT_EQ(none->GetPathPoints(), src->GetPathPoints());
    EXPECT_EQ(none->GetFillMode(), FillModeWinding);

    TQkGDIPlusPath::PathAdd(dst, src, false, true);
    EXPECT_EQ(dst->GetFigureCount(), 2);
    EXPECT_EQ(dst->GetFillMode(), FillModeAlternate);
}

TEST(GDIPlusPathTest, ReverseAndAddCutsAHole)
{
    const IGPGraphicsPath outer = TQkGDIPlusPath::CreateRect({0, 0, 10, 10});
    const IGPGraphicsPath inner = TQkGDIPlusPath::CreateRect({2, 2, 6, 6});
    const TGPPointF firstBefore = inner->GetPathPoints().front();
    TQkGDIPlusPath::Path_ReverseAndAddAndClose(outer, inner, false);
    // The source was reversed in place.
    EXPECT_EQ(inner->GetPathPoints().back(), firstBefore);
    // The alternate rule would show a hole even without the reversal. Under winding it takes the
    // opposite direction: 1 - 1 = 0 at (5, 5), while (1, 5) counts 1.
    outer->SetFillMode(FillModeWinding);
    EXPECT_FALSE(outer->IsVisible({5, 5}));
    EXPECT_TRUE(outer->IsVisible({1, 5}));
}

TEST(GDIPlusPathTest, SubPaths)
{
    IGPGraphicsPath two = TQkGDIPlusPath::CreateRect({0, 0, 1, 1});
    two->AddEllipse(5, 5, 2, 2);
    ASSERT_EQ(two->GetFigureCount(), 2);
    EXPECT_FALSE(TQkGDIPlusPath::GetSubPath(two, 2));
    // An index past the end gives null, a negative one an empty path, so a null check alone does
    // not cover both.
    const IGPGraphicsPath negative = TQkGDIPlusPath::GetSubPath(two, -1);
    ASSERT_TRUE(negative);
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(negative));
    ExpectRectNear(TQkGDIPlusPath::GetSubPath(two, 1)->GetBounds(), {5, 5, 2, 2});
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(nullptr));
    EXPECT_FALSE(TQkGDIPlusPath::GetSubPath(nullptr, 0));
}

TEST(GDIPlusPathTest, Transforms)
{
    // Runs one operation on a line that starts at APoint and returns where that point went. The
    // operation is a plain function pointer, so the lambdas handed in cannot capture anything.
    const auto pointAfter = [](void (*AOperation)(const IGPGraphicsPath&), TGPPointF APoint) {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddLine(APoint, {0, 0});
        AOperation(path);
        return path->GetPathPoints().front();
    };
    const TGPPointF italic = pointAfter([](const IGPGraphicsPath& p) { TQkGDIPlusPath::PathItalic(p, 11.3f); }, {0, -10});
    // 10 x tan(11.3 degrees) = 2.0: a point above the baseline moves right while its height stays.
    EXPECT_NEAR(italic.X, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(italic.Y, -10);
    // The mirror line is the vertical at x = 3, so 5 becomes 2 x 3 - 5 = 1.
    EXPECT_FLOAT_EQ(pointAfter([](const IGPGraphicsPath& p) { TQkGDIPlusPath::PathMirrorY(p, 3); }, {5, 1}).X, 1);
    const TGPPointF rotated = pointAfter([](const IGPGraphicsPath& p) { TQkGDIPlusPath::PathRotate(p, 90); }, {1, 0});
    EXPECT_NEAR(rotated.X, 0, 1e-6);
    EXPECT_NEAR(rotated.Y, 1, 1e-6);

    // The bounds travel with the path, also when measuring without one.
    TGPRectF bounds(1, 1, 2, 2);
    TQkGDIPlusPath::PathTranslate_WithBounds(nullptr, {3, 4}, bounds);
    EXPECT_EQ(bounds, TGPRectF(4, 5, 2, 2));
    const IGPGraphicsPath square = TQkGDIPlusPath::CreateRect({4, 5, 2, 2});
    TQkGDIPlusPath::PathScaleAt_WithBounds(square, 2, 3, {4, 5}, bounds);
    EXPECT_EQ(bounds, TGPRectF(4, 5, 4, 6));
    ExpectRectNear(square->GetBounds(), bounds);

    EXPECT_EQ(TQkGDIPlusPath::GetNewBoundsAfterTransform({0, 0, 0, 5}, TGPMatrix::Create()), TGPRectF());
    const IGPMatrix rotate = TGPMatrix::Create();
    rotate->Rotate(90);
    // A quarter turn maps (x, y) to (-y, x), so x now runs from -2 to 0 and y from 0 to 4.
    ExpectRectNear(TQkGDIPlusPath::GetNewBoundsAfterTransform({0, 0, 4, 2}, rotate), {-2, 0, 2, 4});
}

// The box after a transform is that of the transformed box's path, to the
// last bit: attached symbols are laid out by it, and their layout must not
// move when it is computed without a path.
TEST(GDIPlusPathTest, BoundsAfterTransformMatchTheTransformedPath)
{
    struct TCase {
        const char* Name;
        QTransform Transform;
    };
    QTransform rotated;
    rotated.rotate(30);
    QTransform mirroredAndScaled;
    // Qt applies the last call first: x becomes -1.25x + 0.7 and y becomes 0.8y - 1.3.
    mirroredAndScaled.translate(0.7, -1.3).scale(-1.25, 0.8);
    const TCase cases[] = {
        {"identity", QTransform()},
        {"translate", QTransform::fromTranslate(0.1, -2.2)},
        {"scale", QTransform::fromScale(1.3, 0.7)},
        {"mirror and scale about a point", mirroredAndScaled},
        {"rotate 30", rotated},
        {"italic shear", QTransform(1, 0, -0.21255656, 1, 0, 0)},
    };
    // Fractions that a float cannot hold exactly, so a different order of arithmetic can show up
    // in the last bit.
    const TGPRectF boxes[] = {{-1.7f, -3.1f, 3.4f, 2.35f}, {0.3f, 0.1f, 12.45f, 0.9f}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const IGPMatrix matrix = TGPMatrix::FromQTransform(c.Transform);
        for (const TGPRectF& box : boxes)
            EXPECT_EQ(TQkGDIPlusPath::GetNewBoundsAfterTransform(box, matrix),
                      TQkGDIPlusPath::CreateRect(box)->GetBounds(matrix));
    }
}

TEST(GDIPlusPathTest, WidenedStrokeIsFilledOutline)
{
    IGPGraphicsPath line = TGPGraphicsPath::Create();
    line->AddLine({0, 0}, {10, 0});
    TQkGDIPlusPath::PathWiden_Solid(line, 0.2f);
    ExpectRectNear(line->GetBounds(), {0, -0.1f, 10, 0.2f});
    line->SetFillMode(FillModeWinding);
    EXPECT_TRUE(line->IsVisible({5, 0.05f}));
    EXPECT_FALSE(line->IsVisible({5, 0.15f}));
}

// Dash and gap lengths are millimetres: a 10 mm line with 1.2 mm dashes and
// 0.9 mm gaps has five dashes, drawn or widened, at any resolution.
TEST(GDIPlusPathTest, DashedLineHasExpectedDashCount)
{
    for (float dpi : {96.0f, 300.0f}) {
        const float k = dpi / 25.4f;
        QImage image = MakeWhiteCanvas(static_cast<int>(14 * k), static_cast<int>(4 * k));
        IGPGraphics g = MakeMillimetreGraphics(image, dpi);
        IGPGraphicsPath line = TGPGraphicsPath::Create();
        line->AddLine({2, 2}, {12, 2});
        // Dashes start every 2.1 mm: at 0, 2.1, 4.2, 6.3 and 8.4. A sixth would start at 10.5,
        // past the end of the line.
        TQkGDIPlusPath::PathStroke_Dashed(g, line, aclBlack, 0.4f, 1.2f, 0.9f);
        g.reset();
        EXPECT_EQ(CountInkRuns(image, static_cast<int>(2 * k)), 5) << dpi << " dpi";

        IGPGraphicsPath widened = TGPGraphicsPath::Create();
        widened->AddLine({2, 2}, {12, 2});
        TQkGDIPlusPath::PathWiden_Dashed(widened, 0.2f, nullptr, 1.2f, 0.9f);
        EXPECT_EQ(widened->GetFigureCount(), 5);
        // The fifth dash ends at 4 x 2.1 + 1.2 = 9.6 mm, short of the line's 10 mm.
        ExpectRectNear(widened->GetBounds(), {2, 1.9f, 1.2f * 4 + 0.9f * 4 + 1.2f, 0.2f});
    }
}

TEST(GDIPlusPathTest, RectWithDiagonalIsOneOpenFigureOfLines)
{
    const IGPGraphicsPath path = TQkGDIPlusPath::CreateRectWithDiagonal({0, 0, 4, 2});
    EXPECT_EQ(path->GetFigureCount(), 2);
    const IGPGraphicsPath diagonals = path->GetFigure(1);
    // One stroke draws both diagonals, running back along the bottom edge from (4, 2) to (0, 2) in
    // between.
    const std::vector<TGPPointF> expected = {{0, 0}, {4, 2}, {0, 2}, {4, 0}};
    EXPECT_EQ(diagonals->GetPathPoints(), expected);
    EXPECT_FALSE(diagonals->GetPathTypes().back() & PathPointTypeCloseSubpath);
}

TEST(GDIPlusPathTest, FillAndStrokeIgnoreMissingParts)
{
    QImage image = MakeWhiteCanvas(20, 20);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    TQkGDIPlusPath::PathFill(g, nullptr, aclBlack, true);
    TQkGDIPlusPath::PathFill(g, TGPGraphicsPath::Create(), aclBlack, true);
    TQkGDIPlusPath::PathStroke(g, TQkGDIPlusPath::CreateRect({1, 1, 5, 5}), nullptr);
    TQkGDIPlusPath::PathFill(nullptr, TQkGDIPlusPath::CreateRect({1, 1, 5, 5}), aclBlack, true);
    // The one call that has all it needs; ink outside its square would come from one of the calls
    // above.
    TQkGDIPlusPath::PathFill_Rectangle(g, {10, 10, 5, 5}, aclBlack);
    g.reset();
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 5, 5));
}

} // namespace
