/*
 * Draws grids, hair lines, fills and dashes on white images and judges them by the pixels left
 * behind, through their grey level, the bounds of the ink or the number of ink runs in a row. Each
 * test creates a graphics object on an image, draws, and resets the object before reading pixels.
 * Several tests also check that a helper leaves the caller's smoothing mode, page settings or
 * transform as expected. The last two tests cover bitmap transparency and the off-screen paint
 * box.
 */
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Image.h"
#include "MyUtils.GDIPlusPaintBox.h"

#include "GDIPlusTestSupport.h"

#include <gtest/gtest.h>

namespace {

// These greys are compared for equality, so a grid line must cover its pixels fully; one blended
// with the white by anti-aliasing would miss them.
constexpr int GridDarkGray = 0x80;
constexpr int GridLightGray = 0xE0;

// Grid over (0, 0, 10, 10) in steps of 1, five per large square, drawn at
// 10 pixels per unit: vertical lines at 0 .. 9 (none at 10), dark at 0 and 5.
TEST(GDIPlusDrawingTest, GridDarkEveryFifthLine)
{
    // Larger than the 100-pixel grid, so the place of the absent right-hand line at x = 100 can
    // still be sampled.
    QImage image = MakeWhiteCanvas(120, 120);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->SetPageUnit(UnitPixel);
    g->SetPageScale(10);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    TQkGDIPlusDrawing::DrawGrid(g, {0, 0, 10, 10}, 1, 5, false);
    // The helper has to hand back the smoothing mode set above.
    EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeAntiAlias);
    g.reset();

    const int row = 55;  // between two horizontal lines
    for (int i = 0; i <= 10; ++i) {
        const int gray = qGray(image.pixel(i * 10, row));
        if (i == 10)
            EXPECT_EQ(gray, 255) << "no line on the right edge";
        else if (i % 5 == 0)
            EXPECT_EQ(gray, GridDarkGray) << "x = " << i;
        else
            EXPECT_EQ(gray, GridLightGray) << "x = " << i;
        // Four pixels past a line is still inside the square, which shows that the line did not
        // spread.
        EXPECT_EQ(qGray(image.pixel(i * 10 + 4, row)), 255);
    }
    EXPECT_EQ(qGray(image.pixel(55, 50)), GridDarkGray);
    EXPECT_EQ(qGray(image.pixel(55, 100)), 255);

    // Semi-transparent lines over white are lighter; a step of zero draws nothing.
    QImage semi = MakeWhiteCanvas(120, 120);
    IGPGraphics gs = TGPGraphics::FromImage(&semi);
    gs->SetPageScale(10);
    TQkGDIPlusDrawing::DrawGrid(gs, {0, 0, 10, 10}, 1, 5, true);
    // Drawn opaque over the first grid, so if a zero step did draw, its dark line would fail the
    // check at x = 0 below.
    TQkGDIPlusDrawing::DrawGrid(gs, {0, 0, 10, 10}, 0, 5, false);
    gs.reset();
    EXPECT_GT(qGray(semi.pixel(0, row)), GridDarkGray);
    EXPECT_LT(qGray(semi.pixel(0, row)), 255);
}

TEST(GDIPlusDrawingTest, HairLineIsOnePixelAtAnyZoom)
{
    for (float zoom : {1.0f, 5.0f}) {
        QImage image = MakeWhiteCanvas(200, 200);
        IGPGraphics g = MakeMillimetreGraphics(image, 96, zoom);
        TQkGDIPlusDrawing::DrawHairLine(g, {1, 5}, {9, 5}, aclBlack);
        EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeAntiAlias);
        g.reset();
        const QRect ink = InkBounds(image);
        // A line smeared over two rows by anti-aliasing, or scaled with the zoom, would be higher
        // than one pixel.
        EXPECT_EQ(ink.height(), 1) << "zoom " << zoom;
        // 8 mm at 96 dpi are about 30 pixels at zoom 1 and 151 at zoom 5: the length follows the
        // zoom, the thickness does not.
        EXPECT_NEAR(ink.width(), 8 * 96 / 25.4 * zoom, 2);
    }
}

TEST(GDIPlusDrawingTest, DashedHairLineIsBroken)
{
    QImage image = MakeWhiteCanvas(200, 20);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    TQkGDIPlusDrawing::DrawDashedLine(g, {0, 10}, {120, 10}, aclBlack);
    g.reset();
    // Three pixels on, three off.
    EXPECT_EQ(CountInkRuns(image, 10), 20);
}

TEST(GDIPlusDrawingTest, WorldFillSnapsToPixelsAndKeepsTheState)
{
    QImage image = MakeWhiteCanvas(100, 100);
    IGPGraphics g = MakeMillimetreGraphics(image, 96, 1.5f);
    // The offset makes sure that the fill goes through the caller's transform: the left edge at 1
    // mm moves to 3 mm.
    g->TranslateTransform(2, 3);
    const IGPMatrix before = g->GetTransform();
    TQkGDIPlusDrawing::FillRect_WorldUnit(g, {1, 1, 5, 5}, aclBlack);
    EXPECT_EQ(g->GetPageUnit(), UnitMillimeter);
    EXPECT_FLOAT_EQ(g->GetPageScale(), 1.5f);
    EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(g->GetTransform()->ToQTransform(), before->ToQTransform());
    g.reset();
    // Every pixel is either fully filled or untouched.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            // The edges fall between pixels at this scale, so a fill that did not snap would leave
            // greys along them.
            ASSERT_TRUE(gray == 0 || gray == 255) << x << "," << y;
        }
    // Pixels per millimetre, about 5.67: the left edge is expected near 17 and the width near 28.
    const double k = 96 / 25.4 * 1.5;
    EXPECT_NEAR(InkBounds(image).left(), 3 * k, 1);
    EXPECT_NEAR(InkBounds(image).width(), 5 * k, 1);
}

TEST(GDIPlusDrawingTest, DashedRectangleAndCross)
{
    QImage image = MakeWhiteCanvas(100, 100);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    g->SetPageUnit(UnitPixel);
    TQkGDIPlusDrawing::DrawRectangle_Dashed(g, {10, 10, 80, 80}, aclBlack, 2);
    g.reset();
    // Row 10 is the top edge. A solid line would give a single run, so more than three shows that
    // it is broken.
    EXPECT_GT(CountInkRuns(image, 10), 3);

    QImage cross = MakeWhiteCanvas(50, 50);
    IGPGraphics gc = TGPGraphics::FromImage(&cross);
    TQkGDIPlusDrawing::DrawCrossDashedLine(gc, {20, 30}, aclBlack);
    gc.reset();
    // The vertical line through x = 20 has to reach the top edge and the horizontal one through y
    // = 30 the left edge, far from the point itself.
    EXPECT_EQ(InkBounds(cross).top(), 0);
    EXPECT_EQ(InkBounds(cross).left(), 0);
    EXPECT_GT(CountInkRuns(cross, 30), 3);
}

TEST(GDIPlusImageTest, TransparencyOfArgbBitmaps)
{
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, 0xFF102030u);
    picture.setPixel(1, 0, 0xFFFFFFFFu);
    picture.setPixel(2, 0, 0xFF000000u);
    picture.setPixel(3, 0, 0xFFFFFFFFu);
    const IGPBitmap bitmap = TQkGDIPlusImage::ConvertToBmp32(&picture);
    // An assertion, since the lines below dereference the bitmap.
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(bitmap->GetWidth(), 4);

    ASSERT_TRUE(TQkGDIPlusImage::SetGpBitmapTransparency(bitmap, 0.5f, false, 0));
    // Half of 255 is 127.5, rounded to 0x80; the colour bytes are left as they were.
    EXPECT_EQ(bitmap->GetPixel(0, 0), 0x80102030u);

    // White (framework colour 0x00FFFFFF) becomes fully transparent.
    const IGPBitmap keyed = TQkGDIPlusImage::ConvertToBmp32(&picture);
    // With an opacity of 1 just the key colour changes: white loses its alpha but keeps its colour
    // bytes, and black stays opaque.
    ASSERT_TRUE(TQkGDIPlusImage::SetGpBitmapTransparency(keyed, 1, true, 0xFFFFFF));
    EXPECT_EQ(keyed->GetPixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(keyed->GetPixel(2, 0), 0xFF000000u);

    const IGPBitmap rgb = TGPBitmap::Create(2, 2, PixelFormat24bppRGB);
    rgb->SetPixel(0, 0, 0xFF123456u);
    // A 24-bit bitmap has no alpha to change, so the call returns false and leaves the pixel
    // alone.
    EXPECT_FALSE(TQkGDIPlusImage::SetGpBitmapTransparency(rgb, 0.5f, false, 0));
    EXPECT_EQ(rgb->GetPixel(0, 0), 0xFF123456u);
    EXPECT_FALSE(TQkGDIPlusImage::SetGpBitmapTransparency(nullptr, 0.5f, false, 0));
    EXPECT_FALSE(TQkGDIPlusImage::ConvertToBmp32(nullptr));
}

TEST(GDIPlusPaintBoxTest, WorldRectAndCopyToScreen)
{
    TQkGDIPlusPaintBox box(QSize(400, 300));
    ASSERT_TRUE(box.MemBitmapGraphics);
    box.SetClientSize(QSize(200, 100));
    // A reference to the box's own member, so it must not outlive the box.
    const IGPGraphics& g = box.MemBitmapGraphics;
    g->SetPageUnit(UnitPixel);
    g->SetPageScale(2);
    const TGPRectF world = box.GetWorldRect();
    // The client size of 200 x 100 pixels divided by the page scale of 2, not the 400 x 300 given
    // at construction.
    EXPECT_EQ(world, TGPRectF(0, 0, 100, 50));

    g->FillRectangle(TGPBrush::CreateSolid(aclBlack), {10, 10, 20, 20});
    QImage screen = MakeWhiteCanvas(300, 300);
    QPainter painter(&screen);
    box.UpdateToScreen(&painter);
    // Ends the painting on the image before its pixels are examined.
    painter.end();
    // The page scale doubles position and size once, when the box is drawn into; the copy to the
    // screen adds no further scaling.
    EXPECT_EQ(InkBounds(screen), QRect(20, 20, 40, 40));
}

} // namespace
