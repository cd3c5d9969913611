/*
 * Checks the conversions between device pixels and world units, the world transform built from
 * scale and offset, scaling about a fixed point, and the rounding to whole-pixel rectangles. The
 * expected numbers come from 25.4 mm to the inch. The last test draws a line and compares its ink
 * with the same arithmetic.
 */
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Transform.h"

#include "GDIPlusTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GDIPlusTransformTest, DeviceAndWorldPointsInMillimetres)
{
    QImage image = MakeWhiteCanvas(8, 8);
    IGPGraphics g = MakeMillimetreGraphics(image, 96);
    // At 96 DPI, 96 pixels are one inch, so 25.4 mm. The result is then sent back and must give 96
    // again.
    const TGPPointF world = TQkGDIPlusTransform::DeviceToWorld_Point(g, 96, 0);
    EXPECT_NEAR(world.X, 25.4f, 1e-4);
    EXPECT_NEAR(world.Y, 0, 1e-6);
    const TGPPointF device = TQkGDIPlusTransform::WorldToDevice_Point(g, world);
    EXPECT_NEAR(device.X, 96, 1e-3);
    EXPECT_NEAR(TQkGDIPlusTransform::DeviceToWorld_Width(g, 96), 25.4f, 1e-4);
    EXPECT_NEAR(TQkGDIPlusTransform::WorldToDevice_Height(g, 25.4f), 96, 1e-3);

    // Zoom 2: one millimetre is 2 x 96 / 25.4 pixels.
    g->SetPageScale(2);
    EXPECT_NEAR(TQkGDIPlusTransform::WorldToDevice_Size(g, {1, 1}).Width, 192 / 25.4f, 1e-3);
}

TEST(GDIPlusTransformTest, WorldTransformIsScaleThenOffset)
{
    QImage image = MakeWhiteCanvas(8, 8);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    // The offset is applied in world units before the scale: the origin goes to (0 + 10) x 2 = 20
    // and (0 + 5) x 2 = 10. Reading the transform back returns the unscaled 10 and 5.
    TQkGDIPlusTransform::SetWorldTransform(g, 2, 2, 10, 5);
    const TGPPointF page = g->GetTransform()->TransformPoint({0, 0});
    EXPECT_FLOAT_EQ(page.X, 20);
    EXPECT_FLOAT_EQ(page.Y, 10);
    float sx = 0, sy = 0, ox = 0, oy = 0;
    TQkGDIPlusTransform::GetWorldTransformInfo(g, sx, sy, ox, oy);
    EXPECT_FLOAT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(sy, 2);
    EXPECT_FLOAT_EQ(ox, 10);
    EXPECT_FLOAT_EQ(oy, 5);
    // Device to world undoes it.
    const TGPPointF back = TQkGDIPlusTransform::DeviceToWorld_Point(g, 20, 10);
    EXPECT_NEAR(back.X, 0, 1e-5);
    EXPECT_NEAR(back.Y, 0, 1e-5);
}

TEST(GDIPlusTransformTest, ScaleAtKeepsTheCentre)
{
    const IGPMatrix m = TQkGDIPlusTransform::GetMatrix_ScaleAt({3, 4}, 2, 3);
    const TGPPointF centre = m->TransformPoint({3, 4});
    EXPECT_FLOAT_EQ(centre.X, 3);
    EXPECT_FLOAT_EQ(centre.Y, 4);
    // Distances from the centre are scaled: 3 + (4 - 3) x 2 = 5 and 4 + (5 - 4) x 3 = 7.
    const TGPPointF p = m->TransformPoint({4, 5});
    EXPECT_FLOAT_EQ(p.X, 5);
    EXPECT_FLOAT_EQ(p.Y, 7);
    EXPECT_EQ(TQkGDIPlusTransform::Rect_ScaleAt({4, 5, 1, 1}, {3, 4}, 2, 3), TGPRectF(5, 7, 2, 3));
}

TEST(GDIPlusTransformTest, VclRectangleRoundsHalfToEven)
{
    QImage image = MakeWhiteCanvas(8, 8);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->SetPageUnit(UnitPixel);
    // Position and size are rounded separately: 0.5 goes to 0, 1.5 to 2, and both sizes of 2.5 to
    // 2. The right edge is thus 0 + 2 = 2, where rounding 0.5 + 2.5 would give 3.
    const TRect r = TQkGDIPlusTransform::WorldToDevice_Rect_VCL(g, {0.5f, 1.5f, 2.5f, 2.5f});
    EXPECT_EQ(r, (TRect{0, 2, 2, 4}));
}

// A 1 mm thick line 10 mm long covers the device pixels its millimetres map
// to, at screen and at printer resolution, with and without zoom.
TEST(GDIPlusTransformTest, TenMillimetreLineCoversItsDevicePixels)
{
    struct TCase {
        float Dpi, Zoom;
    };
    for (const TCase c : {TCase{96, 1}, TCase{300, 1}, TCase{96, 2.5f}}) {
        // Pixels per millimetre, zoom included: 96 DPI at zoom 2.5 gives about 9.45.
        const float k = c.Dpi / 25.4f * c.Zoom;
        QImage image = MakeWhiteCanvas(static_cast<int>(25 * k), static_cast<int>(15 * k));
        IGPGraphics g = MakeMillimetreGraphics(image, c.Dpi, c.Zoom);
        TQkGDIPlusDrawing::DrawLine(g, {5, 5}, {15, 5}, 1, aclBlack);
        g.reset();
        const QRect ink = InkBounds(image);
        // The width is centred on y = 5, so the ink runs from 4.5 to 5.5 mm, and the ends do not
        // reach past 5 and 15 mm.
        EXPECT_NEAR(ink.left(), 5 * k, 1.0) << c.Dpi << " dpi zoom " << c.Zoom;
        EXPECT_NEAR(ink.right() + 1, 15 * k, 1.0);
        EXPECT_NEAR(ink.top(), 4.5 * k, 1.0);
        EXPECT_NEAR(ink.bottom() + 1, 5.5 * k, 1.0);
    }
}

} // namespace
