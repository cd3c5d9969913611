/*
 * Checks path and matrix arithmetic and the surface that draws on Qt. The path tests read back
 * points and type bytes exactly, or compare curves within a tolerance. The surface tests draw on a
 * small white image and then look at which pixels hold ink; the drawing object is gone before the
 * image is read, so that its painting has ended. Clip, transform and saved levels are checked
 * through the getters, by the ink they let through, or both. The last test holds string measuring
 * to the result of the full layout.
 */
#include "MyUtils.GDIPlus.Graphics.h"

#include "GDIPlusTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

namespace {

// A type byte is a kind with an optional close flag on top: L | C is a line point that also closes
// its figure.
constexpr uint8_t S = PathPointTypeStart;
constexpr uint8_t L = PathPointTypeLine;
constexpr uint8_t B = PathPointTypeBezier;
constexpr uint8_t C = PathPointTypeCloseSubpath;

TEST(GDIPlusGraphicsPathTest, LinesContinueTheOpenFigure)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddLine(0, 0, 1, 0);
    path->AddLine(2, 0, 3, 0);  // joined to the first by a line
    path->AddRectangle({5, 5, 1, 1});
    path->AddLine(7, 7, 8, 8);  // a rectangle is its own figure
    EXPECT_EQ(path->GetFigureCount(), 3);
    // The second line's start is stored as a line point, so the two lines make one figure of four
    // points; the rectangle adds four, the last with the close flag, and the last line two.
    const std::vector<uint8_t> types = {S, L, L, L, S, L, L, L | C, S, L};
    EXPECT_EQ(path->GetPathTypes(), types);
    EXPECT_EQ(path->GetLastPoint(), TGPPointF(8, 8));
}

TEST(GDIPlusGraphicsPathTest, AddPathConnectsOnlyAnOpenFigure)
{
    IGPGraphicsPath a = TGPGraphicsPath::Create();
    a->AddLine(0, 0, 1, 0);
    IGPGraphicsPath b = TGPGraphicsPath::Create();
    b->AddLine(2, 0, 3, 0);
    a->AddPath(b, true);
    EXPECT_EQ(a->GetFigureCount(), 1);
    a->CloseFigure();
    a->AddPath(b, true);
    EXPECT_EQ(a->GetFigureCount(), 2);
    a->AddPath(a, false);  // a path may be added to itself
    EXPECT_EQ(a->GetFigureCount(), 4);
}

TEST(GDIPlusGraphicsPathTest, ReverseKeepsSegmentKindsAndClosure)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddLine(0, 0, 1, 0);
    // The start equals the current point and is not stored twice, so the figure has five points
    // and not six.
    path->AddBezier({1, 0}, {2, 1}, {3, 1}, {4, 0});
    path->CloseFigure();
    path->AddLine(10, 10, 11, 11);
    path->Reverse();
    const std::vector<TGPPointF> points = {{11, 11}, {10, 10}, {4, 0}, {3, 1}, {2, 1}, {1, 0}, {0, 0}};
    // Figures come out in reverse order as well as points. The kinds belong to segments, so the
    // curve's three B now follow the start, and the close flag moves from (4, 0) to the new last
    // point (0, 0).
    const std::vector<uint8_t> types = {S, L, S, B, B, B, L | C};
    EXPECT_EQ(path->GetPathPoints(), points);
    EXPECT_EQ(path->GetPathTypes(), types);
}

TEST(GDIPlusGraphicsPathTest, CurvesAndArcs)
{
    IGPGraphicsPath curve = TGPGraphicsPath::Create();
    // Each segment adds two control points and an end point, so index 3 is the second of the given
    // points.
    curve->AddCurve({{0, 0}, {5, 5}, {10, 0}});
    // A cardinal spline passes through its points.
    EXPECT_EQ(curve->GetPathPoints()[3], TGPPointF(5, 5));
    EXPECT_EQ(curve->GetLastPoint(), TGPPointF(10, 0));
    EXPECT_NEAR(curve->GetBounds().GetBottom(), 5, 1e-4);

    // Arc angles run clockwise on screen (y down) from the positive x axis.
    IGPGraphicsPath arc = TGPGraphicsPath::Create();
    // The box holds a unit circle about the origin, so 0 to 90 degrees runs from (1, 0) to (0, 1),
    // the lowest point on screen.
    arc->AddArc({-1, -1, 2, 2}, 0, 90);
    const TGPPointF start = arc->GetPathPoints().front();
    const TGPPointF end = arc->GetLastPoint();
    EXPECT_NEAR(start.X, 1, 1e-5);
    EXPECT_NEAR(start.Y, 0, 1e-5);
    EXPECT_NEAR(end.X, 0, 1e-5);
    EXPECT_NEAR(end.Y, 1, 1e-5);

    IGPGraphicsPath pie = TGPGraphicsPath::Create(FillModeWinding);
    pie->AddPie({-1, -1, 2, 2}, 0, 90);
    EXPECT_TRUE(pie->IsVisible({0.3f, 0.3f}));
    EXPECT_FALSE(pie->IsVisible({-0.3f, 0.3f}));
}

TEST(GDIPlusGraphicsPathTest, ArcAnglesOfAnEllipseAreRayAngles)
{
    // On an ellipse an angle names the point where the ray from the centre
    // at that angle meets the curve, in every quadrant and over a full turn.
    const TGPRectF box(10, 20, 8, 2); // centre (14, 21), semi-axes 4 and 1
    const TGPPointF centre(14, 21);
    for (float start : {30.0f, 135.0f, 200.0f, 300.0f, -60.0f, 400.0f}) {
        for (float sweep : {50.0f, -80.0f, 170.0f}) {
            SCOPED_TRACE(testing::Message() << "start " << start << " sweep " << sweep);
            IGPGraphicsPath arc = TGPGraphicsPath::Create();
            arc->AddArc(box, start, sweep);
            for (const auto& [pt, angle] : {std::pair{arc->GetPathPoints().front(), start},
                                            std::pair{arc->GetLastPoint(), start + sweep}}) {
                // Both ends are tested against their own ray. At 135 degrees the point lies 0.97
                // left of and 0.97 below the centre; taking the angle as the ellipse's parameter
                // would give 2.83 and 0.71, which is on the curve but off the ray.
                const double a = angle * std::numbers::pi / 180;
                // The point lies on the ray ...
                const double cross = (pt.X - centre.X) * std::sin(a) - (pt.Y - centre.Y) * std::cos(a);
                const double along = (pt.X - centre.X) * std::cos(a) + (pt.Y - centre.Y) * std::sin(a);
                EXPECT_NEAR(cross, 0, 1e-4);
                // The cross product is 0 on the opposite side as well; a positive distance along
                // the ray rules that out.
                EXPECT_GT(along, 0);
                // ... and on the ellipse.
                const double ex = (pt.X - centre.X) / 4, ey = pt.Y - centre.Y;
                EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-4);
            }
        }
    }
    // A whole turn is still a whole ellipse.
    IGPGraphicsPath whole = TGPGraphicsPath::Create();
    // Start and end coincide after 360 degrees, yet the sweep must not shrink to nothing, and the
    // start angle must not show in the bounds.
    whole->AddArc(box, 75, 360);
    const TGPRectF bounds = whole->GetBounds();
    EXPECT_NEAR(bounds.X, 10, 1e-4);
    EXPECT_NEAR(bounds.Width, 8, 1e-4);
    EXPECT_NEAR(bounds.Height, 2, 1e-4);
}

TEST(GDIPlusGraphicsPathTest, BoundsAreTheTightBoundsOfTheFigures)
{
    // Read from the points they equal the bounds that a Qt path of the same
    // figures gives (the route taken with a matrix).
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddEllipse({1, 2, 3, 4});
    path->AddArc({-5, -5, 4, 2}, 30, 200);
    path->AddBezier({10, 0}, {14, -6}, {8, 9}, {12, 1});
    path->AddRectangle({-2, 7, 0.5f, 0.25f});
    const IGPMatrix identity = TGPMatrix::Create();
    const TGPRectF direct = path->GetBounds();
    const TGPRectF viaQt = path->GetBounds(identity);
    EXPECT_NEAR(direct.X, viaQt.X, 1e-5);
    EXPECT_NEAR(direct.Y, viaQt.Y, 1e-5);
    EXPECT_NEAR(direct.GetRight(), viaQt.GetRight(), 1e-5);
    EXPECT_NEAR(direct.GetBottom(), viaQt.GetBottom(), 1e-5);
    // A curve's bulge, not its control points.
    IGPGraphicsPath curve = TGPGraphicsPath::Create();
    curve->AddBezier({10, 0}, {14, -6}, {8, 9}, {12, 1});
    // The control points span y from -6 to 9, the curve itself about -1.46 to 3.41; on the right
    // it stops at its end point 12 although a control point lies at 14.
    EXPECT_NEAR(curve->GetBounds().Y, -1.456f, 1e-3);
    EXPECT_NEAR(curve->GetBounds().GetBottom(), 3.41f, 1e-2);
    EXPECT_NEAR(curve->GetBounds().GetRight(), 12, 1e-5);

    // A start point that another start point follows is no figure.
    const IGPGraphicsPath moves = TGPGraphicsPath::Create({{-9, -9}, {1, 1}, {2, 3}}, {S, S, L});
    EXPECT_EQ(moves->GetBounds(), moves->GetBounds(identity));
    // (-9, -9) is left out, so the box runs from (1, 1) to (2, 3). The lone start point below,
    // with none after it, still gives an empty box at its own place.
    EXPECT_EQ(moves->GetBounds(), TGPRectF(1, 1, 1, 2));
    const IGPGraphicsPath single = TGPGraphicsPath::Create({{4, 5}}, {S});
    EXPECT_EQ(single->GetBounds(), TGPRectF(4, 5, 0, 0));
}

TEST(GDIPlusGraphicsPathTest, MatrixOrder)
{
    IGPMatrix m = TGPMatrix::Create();
    m->Scale(2, 2);
    m->Translate(10, 0);  // prepended: applied before the scale
    // (0 + 10) x 2 = 20; appended, as below, the shift comes last and 0 x 2 + 10 = 10.
    EXPECT_EQ(m->TransformPoint({0, 0}), TGPPointF(20, 0));
    IGPMatrix n = TGPMatrix::Create();
    n->Scale(2, 2);
    n->Translate(10, 0, MatrixOrderAppend);
    EXPECT_EQ(n->TransformPoint({0, 0}), TGPPointF(10, 0));
    EXPECT_TRUE(n->Invert());
    EXPECT_EQ(n->TransformPoint({10, 0}), TGPPointF(0, 0));
}

TEST(GDIPlusGraphicsTest, SaveAndRestoreState)
{
    QImage image = MakeWhiteCanvas(50, 50);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->SetPageUnit(UnitMillimeter);
    const uint32_t outer = g->Save();
    g->SetPageScale(3);
    g->TranslateTransform(5, 5);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    g->SetClip(TGPRectF(0, 0, 1, 1));
    // This level is never restored by its own number; going back to the outer one has to discard
    // it too.
    g->Save();
    g->SetPageUnit(UnitPoint);
    g->Restore(outer);
    EXPECT_EQ(g->GetPageUnit(), UnitMillimeter);
    EXPECT_FLOAT_EQ(g->GetPageScale(), 1);
    EXPECT_TRUE(g->GetTransform()->IsIdentity());
    EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeNone);
    // 50 mm square is more than the canvas, so white pixels could come just from a clip left
    // behind.
    g->FillRectangle(TGPBrush::CreateSolid(aclBlack), {0, 0, 50, 50});
    g.reset();
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 50, 50));  // the clip went with the state
}

TEST(GDIPlusGraphicsTest, RestoreBringsBackTheClipOfItsState)
{
    QImage image = MakeWhiteCanvas(40, 40);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->SetClip(TGPRectF(0, 0, 20, 40));
    const uint32_t outer = g->Save();  // the clip is not changed at this level
    const uint32_t inner = g->Save();
    g->SetClip(TGPRectF(0, 0, 5, 5));
    g->Restore(inner);
    EXPECT_EQ(g->GetClipBounds(), TGPRectF(0, 0, 20, 40));
    // Removing the clip is a change like any other and must be undone, although the clip had been
    // set before the Save.
    g->ResetClip();
    g->Restore(outer);
    EXPECT_EQ(g->GetClipBounds(), TGPRectF(0, 0, 20, 40));
    g->FillRectangle(TGPBrush::CreateSolid(aclBlack), {0, 0, 40, 40});
    g.reset();
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 20, 40));
}

TEST(GDIPlusGraphicsTest, ClipAndClear)
{
    QImage image = MakeWhiteCanvas(40, 40);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->Clear(0xFF000000u);
    g->SetClip(TGPRectF(10, 10, 10, 10));
    EXPECT_EQ(g->GetClipBounds(), TGPRectF(10, 10, 10, 10));
    // Clear keeps to the clip: the canvas is black by now, and just the clipped square turns
    // white, hence the test for bright pixels.
    g->Clear(aclWhite);
    g.reset();
    EXPECT_EQ(InkBounds(image, [](QRgb p) { return qGray(p) > 128; }), QRect(10, 10, 10, 10));
}

TEST(GDIPlusGraphicsTest, BorrowedPainterIsGivenBack)
{
    QImage image = MakeWhiteCanvas(40, 40);
    QPainter painter(&image);
    painter.translate(10, 10);
    {
        IGPGraphics g = TGPGraphics::FromPainter(&painter, 96, 96);
        g->SetPageUnit(UnitMillimeter);
        // This Save has no Restore; giving the painter back has to undo it as well.
        g->Save();
        // 25.4 / 96 mm is one pixel at 96 dpi, so this is a 5 pixel square, placed by the caller's
        // own shift at (10, 10).
        g->FillRectangle(TGPBrush::CreateSolid(aclBlack), {0, 0, 25.4f / 96 * 5, 25.4f / 96 * 5});
    }
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(10, 10));
    painter.end();
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 5, 5));
}

TEST(GDIPlusGraphicsTest, ThinPensDrawAtLeastOnePixel)
{
    QImage image = MakeWhiteCanvas(100, 20);
    IGPGraphics g = MakeMillimetreGraphics(image, 96, 1, false);
    // 0.001 mm is about 0.004 pixel at 96 dpi; the line must still be one solid black row, not a
    // faint one.
    g->DrawLine(TGPPen::Create(aclBlack, 0.001f), {2, 2}, {20, 2});
    g.reset();
    EXPECT_EQ(InkBounds(image).height(), 1);
    EXPECT_EQ(qGray(image.pixel(InkBounds(image).center())), 0);
}

TEST(GDIPlusGraphicsTest, StringIsDrawnAsItIsMeasured)
{
    QImage image = MakeWhiteCanvas(300, 80);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    const IGPFont font = TGPFont::Create(TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans")), 40,
                                         FontStyleUnderline, UnitPixel);
    const IGPStringFormat format = TGPStringFormat::GenericTypographic();
    format->SetAlignment(StringAlignmentCenter);
    const TGPRectF box = g->MeasureString(QStringLiteral("Tonlet"), font, TGPPointF(150, 10), format);
    EXPECT_NEAR(box.X + box.Width / 2, 150, 1e-3);  // centred about the origin
    g->DrawString(QStringLiteral("Tonlet"), font, TGPPointF(150, 10), format, TGPBrush::CreateSolid(aclBlack));
    g.reset();
    const QRect ink = InkBounds(image);
    EXPECT_NEAR(ink.left(), box.X, 2);  // the underline spans the box
    EXPECT_NEAR(ink.right() + 1, box.GetRight(), 2);
    EXPECT_LE(ink.bottom(), box.GetBottom());
}

// Measuring takes a shortcut for one unwrapped line: every case must give
// the bounds of the full layout, to the last bit.
TEST(GDIPlusGraphicsTest, MeasuredBoundsAreThoseOfTheLayout)
{
    QImage image = MakeWhiteCanvas(10, 10);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    const IGPFontFamily family = TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans"));
    // World units need no conversion, so the font's size can go to LayoutText as it is.
    const IGPFont font = TGPFont::Create(family, 13.7f, FontStyleRegular, UnitWorld);
    struct TCase {
        const char* Name;
        QString Text;
        TGPRectF Rect;
        TGPStringAlignment Align;
        TGPStringFormatFlags ExtraFlags;
    };
    // A box of zero width and height stands for an origin without limits; a width alone, as in the
    // wrapped case, breaks lines and leaves the height open.
    const TCase cases[] = {
        {"one line at an origin", QStringLiteral("Tonlet"), {3.25f, 7.5f, 0, 0}, StringAlignmentNear, 0},
        {"one syllable", QString(QChar(0x6211)), {0, 0, 0, 0}, StringAlignmentNear, 0},
        {"trailing blanks left out", QStringLiteral("ab  "), {1, 2, 0, 0}, StringAlignmentNear, 0},
        {"trailing blanks measured", QStringLiteral("ab  "), {1, 2, 0, 0}, StringAlignmentNear,
         StringFormatFlagsMeasureTrailingSpaces},
        {"centred in a box", QStringLiteral("Song"), {10, 20, 80, 30}, StringAlignmentCenter, StringFormatFlagsNoWrap},
        {"right of an origin", QStringLiteral("Song"), {50, 5, 0, 0}, StringAlignmentFar, 0},
        {"two lines", QStringLiteral("one\r\ntwo"), {0, 0, 0, 0}, StringAlignmentCenter, 0},
        {"wrapped", QStringLiteral("words that wrap"), {0, 0, 40, 0}, StringAlignmentNear, 0},
        {"empty", QString(), {4, 5, 0, 0}, StringAlignmentNear, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const IGPStringFormat format = TGPStringFormat::GenericTypographic();
        format->SetAlignment(c.Align);
        format->SetLineAlignment(c.Align);
        format->SetFormatFlags(format->GetFormatFlags() | c.ExtraFlags);
        const TGPRectF expected =
            LayoutText(c.Text, family, FontStyleRegular, font->GetSize(), c.Rect, format.get()).Bounds;
        EXPECT_EQ(g->MeasureString(c.Text, font, c.Rect, format), expected);
        int32_t lines = 0;
        EXPECT_EQ(g->MeasureString(c.Text, font, c.Rect, format, nullptr, &lines), expected);
    }
}

} // namespace
