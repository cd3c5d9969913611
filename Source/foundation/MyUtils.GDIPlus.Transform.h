#pragma once
// Page and world transforms of a graphics, and conversions of points, sizes
// and rectangles between world units and device pixels. The world transform
// of the score is only ever a scale and an offset: p -> (p + Offset) x Scale.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

class TQkGDIPlusTransform {
public:
    TQkGDIPlusTransform() = delete;

    static void SetPageTransform(const IGPGraphics& g, TGPUnit PageUnit, float PageScale);
    static void SetWorldTransform(const IGPGraphics& g, float ScaleX, float ScaleY, float OffsetX, float OffsetY);
    static void GetInfoFromMatrix(const IGPMatrix& m, float& ScaleX, float& ScaleY, float& OffsetX, float& OffsetY);
    static void GetWorldTransformInfo(const IGPGraphics& g, float& ScaleX, float& ScaleY, float& OffsetX,
                                      float& OffsetY);
    // A matrix that scales about CenterPt (CenterPt stays where it is).
    static IGPMatrix GetMatrix_ScaleAt(const TGPPointF& CenterPt, float ZoomX, float ZoomY);
    static TGPRectF Rect_ScaleAt(const TGPRectF& ARect, const TGPPointF& CenterPt, float ZoomX, float ZoomY);

    static TGPPointF DeviceToWorld_Point(const IGPGraphics& g, const TGPPointF& DevicePt);
    static TGPPointF DeviceToWorld_Point(const IGPGraphics& g, float X, float Y);
    static TGPRectF DeviceToWorld_Rect(const IGPGraphics& g, const TGPRectF& DeviceRect);
    static TGPSizeF DeviceToWorld_Size(const IGPGraphics& g, const TGPSizeF& DeviceSize);
    static float DeviceToWorld_Width(const IGPGraphics& g, float DeviceWidth);
    static TGPPointF WorldToDevice_Point(const IGPGraphics& g, const TGPPointF& WorldPt);
    static TGPRectF WorldToDevice_Rect_GP(const IGPGraphics& g, const TGPRectF& WorldRect);
    // Rounded (half to even) to the framework's integer rectangle.
    static TRect WorldToDevice_Rect_VCL(const IGPGraphics& g, const TGPRectF& WorldRect);
    static TGPSizeF WorldToDevice_Size(const IGPGraphics& g, const TGPSizeF& WorldSize);
    static float WorldToDevice_Height(const IGPGraphics& g, float WorldHeight);
};
