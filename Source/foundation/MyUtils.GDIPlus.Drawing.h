#pragma once
// Hair lines (one device pixel whatever the zoom), dashed guide lines,
// rectangles, the background grid of the page view and fills aligned to
// whole device pixels.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <vector>

class TQkGDIPlusDrawing {
public:
    TQkGDIPlusDrawing() = delete;

    // Width 0.01 world units: always drawn one device pixel wide.
    static constexpr float HairPenWidth = 0.01f;

    // Dash and gap as multiples of the pen width.
    static IGPPen CreateDashPen(float APenWidth, TGPColor AColor, float APatternLength_Solid,
                                float APatternLength_Gap);
    // DstRect in device pixels, filled without antialiasing; the graphics'
    // transforms, units and modes are left as they were.
    static void FillRect_DeviceUnit(const IGPGraphics& g, const TGPRectF& DstRect, TGPColor Color);
    static void FillRect_WorldUnit(const IGPGraphics& g, const TGPRectF& DstRect, TGPColor Color);
    static void DrawHairLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, TGPColor Color);
    static void DrawHairLines(const IGPGraphics& g, const std::vector<TGPPointF>& PtArray, TGPColor AColor);
    static void DrawDashedLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, TGPColor AColor);
    // Dashed hair lines through CenterPt from -1000 to 1000 on both axes.
    static void DrawCrossDashedLine(const IGPGraphics& g, const TGPPointF& CenterPt, TGPColor Color);
    static void DrawLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, float LineWidth,
                         TGPColor Color);
    static void DrawLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, const IGPPen& Pen);
    static void DrawRectangle(const IGPGraphics& g, const TGPRectF& ARect, const IGPPen& Pen);
    static void DrawRectangle_Dashed(const IGPGraphics& g, const TGPRectF& ARect, TGPColor AColor, float APenWidth);
    static void DrawRectangle_Dashed_Hair(const IGPGraphics& g, const TGPRectF& ARect, TGPColor AColor);
    // Hair lines every SmallGridSize from DstRect's left and top edges, dark
    // every SmallGridCountPerLargeGrid lines; none at the right and bottom
    // edges. A step that is not positive draws nothing.
    static void DrawGrid(const IGPGraphics& g, const TGPRectF& DstRect, float SmallGridSize,
                         int32_t SmallGridCountPerLargeGrid, bool bSemiTrans);
};
