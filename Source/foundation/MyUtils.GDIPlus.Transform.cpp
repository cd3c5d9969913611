/*
 * Converts between world coordinates and device pixels, and sets or reads the scale and offset
 * behind them. A world point passes through the world matrix into page units, then is multiplied
 * by the pixel ratio of its axis; the way back undoes these steps in reverse order. The way back
 * reads just the diagonal and the offset of the matrix, so the two directions are inverse only
 * while the world transform has no rotation or shear.
 */
#include "MyUtils.GDIPlus.Transform.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.Math.h"

namespace {

// Pixels per page unit, page scale included: millimetres at 254 dpi give 10, and a page scale of 2
// makes that 20.
float PixelRatioX(const IGPGraphics& g)
{
    return TQkGDIPlusCommon::GetUnitConverRatio(g->GetPageUnit(), UnitPixel, g->GetDpiX()) * g->GetPageScale();
}

float PixelRatioY(const IGPGraphics& g)
{
    return TQkGDIPlusCommon::GetUnitConverRatio(g->GetPageUnit(), UnitPixel, g->GetDpiY()) * g->GetPageScale();
}

TGPRectF RectFromCorners(const TGPPointF& ATopLeft, const TGPPointF& ABottomRight)
{
    // Sizes are differences of corners, so a mirroring (negative) scale gives a negative width or
    // height.
    return {ATopLeft.X, ATopLeft.Y, ABottomRight.X - ATopLeft.X, ABottomRight.Y - ATopLeft.Y};
}

} // namespace

void TQkGDIPlusTransform::SetPageTransform(const IGPGraphics& g, TGPUnit PageUnit, float PageScale)
{
    if (!g)
        return;
    g->SetPageUnit(PageUnit);
    g->SetPageScale(PageScale);
}

void TQkGDIPlusTransform::SetWorldTransform(const IGPGraphics& g, float ScaleX, float ScaleY, float OffsetX, float OffsetY)
{
    if (!g)
        return;
    // Without the reset, repeated calls would pile up. Prepending makes the translation act first,
    // so offsets are in unscaled world units: with scale 2 and offset 3, x = 5 becomes (5 + 3) * 2
    // = 16.
    g->ResetTransform();
    g->ScaleTransform(ScaleX, ScaleY, MatrixOrderPrepend);
    g->TranslateTransform(OffsetX, OffsetY, MatrixOrderPrepend);
}

void TQkGDIPlusTransform::GetInfoFromMatrix(const IGPMatrix& m, float& ScaleX, float& ScaleY, float& OffsetX,
                                            float& OffsetY)
{
    ScaleX = m ? m->GetM11() : 1;
    ScaleY = m ? m->GetM22() : 1;
    // The matrix holds the offset already scaled, so dividing recovers the value given to
    // SetWorldTransform: 6 / 2 = 3. A zero scale gives offset 0, and a null matrix reads as scale
    // 1, offset 0.
    OffsetX = m && ScaleX != 0 ? m->GetOffsetX() / ScaleX : 0;
    OffsetY = m && ScaleY != 0 ? m->GetOffsetY() / ScaleY : 0;
}

void TQkGDIPlusTransform::GetWorldTransformInfo(const IGPGraphics& g, float& ScaleX, float& ScaleY, float& OffsetX,
                                                float& OffsetY)
{
    const IGPMatrix m = g ? g->GetTransform() : nullptr;
    GetInfoFromMatrix(m, ScaleX, ScaleY, OffsetX, OffsetY);
}

IGPMatrix TQkGDIPlusTransform::GetMatrix_ScaleAt(const TGPPointF& CenterPt, float ZoomX, float ZoomY)
{
    IGPMatrix m = TGPMatrix::Create();
    // Appended steps act in the order written: centre to the origin, zoom, and back. With centre
    // 10 and zoom 2, 15 goes to 5, 10 and then 20.
    m->Translate(-CenterPt.X, -CenterPt.Y, MatrixOrderAppend);
    m->Scale(ZoomX, ZoomY, MatrixOrderAppend);
    m->Translate(CenterPt.X, CenterPt.Y, MatrixOrderAppend);
    return m;
}

TGPRectF TQkGDIPlusTransform::Rect_ScaleAt(const TGPRectF& ARect, const TGPPointF& CenterPt, float ZoomX, float ZoomY)
{
    // The same mapping as GetMatrix_ScaleAt without a matrix: 10 - 2 * (10 - 15) = 20.
    return {CenterPt.X - ZoomX * (CenterPt.X - ARect.X), CenterPt.Y - ZoomY * (CenterPt.Y - ARect.Y),
            ZoomX * ARect.Width, ZoomY * ARect.Height};
}

TGPPointF TQkGDIPlusTransform::DeviceToWorld_Point(const IGPGraphics& g, const TGPPointF& DevicePt)
{
    if (!g)
        return DevicePt;
    const IGPMatrix m = g->GetTransform();
    // A zero scale is replaced by 1 to avoid dividing by zero.
    const float m11 = m->GetM11() != 0 ? m->GetM11() : 1;
    const float m22 = m->GetM22() != 0 ? m->GetM22() : 1;
    // With 10 pixels per unit, matrix offset 6 and scale 2, pixel 160 becomes 16, then 10, then 5.
    return {(DevicePt.X / PixelRatioX(g) - m->GetOffsetX()) / m11, (DevicePt.Y / PixelRatioY(g) - m->GetOffsetY()) / m22};
}

TGPPointF TQkGDIPlusTransform::DeviceToWorld_Point(const IGPGraphics& g, float X, float Y)
{
    return DeviceToWorld_Point(g, TGPPointF(X, Y));
}

TGPRectF TQkGDIPlusTransform::DeviceToWorld_Rect(const IGPGraphics& g, const TGPRectF& DeviceRect)
{
    return RectFromCorners(DeviceToWorld_Point(g, DeviceRect.GetLocation()),
                           DeviceToWorld_Point(g, DeviceRect.GetRight(), DeviceRect.GetBottom()));
}

TGPSizeF TQkGDIPlusTransform::DeviceToWorld_Size(const IGPGraphics& g, const TGPSizeF& DeviceSize)
{
    if (!g)
        return DeviceSize;
    const IGPMatrix m = g->GetTransform();
    const float toUnitX = TQkGDIPlusCommon::GetUnitConverRatio(UnitPixel, g->GetPageUnit(), g->GetDpiX());
    const float toUnitY = TQkGDIPlusCommon::GetUnitConverRatio(UnitPixel, g->GetPageUnit(), g->GetDpiY());
    // A size has no position, so the matrix offset is left out: 40 pixels at 10 per unit and world
    // scale 2 are 2 world units.
    return {DeviceSize.Width * toUnitX / m->GetM11() / g->GetPageScale(),
            DeviceSize.Height * toUnitY / m->GetM22() / g->GetPageScale()};
}

float TQkGDIPlusTransform::DeviceToWorld_Width(const IGPGraphics& g, float DeviceWidth)
{
    return DeviceToWorld_Size(g, TGPSizeF(DeviceWidth, 0)).Width;
}

TGPPointF TQkGDIPlusTransform::WorldToDevice_Point(const IGPGraphics& g, const TGPPointF& WorldPt)
{
    if (!g)
        return WorldPt;
    const TGPPointF p = g->GetTransform()->TransformPoint(WorldPt);
    return {p.X * PixelRatioX(g), p.Y * PixelRatioY(g)};
}

TGPRectF TQkGDIPlusTransform::WorldToDevice_Rect_GP(const IGPGraphics& g, const TGPRectF& WorldRect)
{
    return RectFromCorners(WorldToDevice_Point(g, WorldRect.GetLocation()),
                           WorldToDevice_Point(g, {WorldRect.GetRight(), WorldRect.GetBottom()}));
}

TRect TQkGDIPlusTransform::WorldToDevice_Rect_VCL(const IGPGraphics& g, const TGPRectF& WorldRect)
{
    const TGPRectF r = WorldToDevice_Rect_GP(g, WorldRect);
    TRect result;
    result.Left = static_cast<int32_t>(Round(r.X));
    result.Top = static_cast<int32_t>(Round(r.Y));
    // Width and height are rounded on their own, so equal sizes keep equal pixel sizes wherever
    // they lie. With X 0.4 and width 10.4 the right edge is 10, although 10.8 itself would round
    // to 11.
    result.Right = result.Left + static_cast<int32_t>(Round(r.Width));
    result.Bottom = result.Top + static_cast<int32_t>(Round(r.Height));
    return result;
}

TGPSizeF TQkGDIPlusTransform::WorldToDevice_Size(const IGPGraphics& g, const TGPSizeF& WorldSize)
{
    // Measured as a rectangle at the origin; the subtraction of its corners cancels the offset.
    return WorldToDevice_Rect_GP(g, {0, 0, WorldSize.Width, WorldSize.Height}).GetSize();
}

float TQkGDIPlusTransform::WorldToDevice_Height(const IGPGraphics& g, float WorldHeight)
{
    return WorldToDevice_Size(g, {0, WorldHeight}).Height;
}
