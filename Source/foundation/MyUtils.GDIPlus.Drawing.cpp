/*
 * Draws lines, rectangles, the grid and pixel-aligned fills on a graphics object supplied by the
 * caller. The dashed and hair variants build a pen and then draw with it, several of them through
 * the DrawLine or DrawRectangle overload that takes a pen. Functions that change modes or
 * transforms put them back before returning, so calls do not influence each other. The others draw
 * with whatever smoothing mode is current.
 */
#include "MyUtils.GDIPlus.Drawing.h"

#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"

#include <cmath>

namespace {

constexpr TGPColor GridDark = 0xFF808080u;
constexpr TGPColor GridLight = 0xFFE0E0E0u;

IGPPen CreateHairPen(TGPColor AColor)
{
    return TGPPen::Create(AColor, TQkGDIPlusDrawing::HairPenWidth);
}

IGPPen CreateDashedHairPen(TGPColor AColor)
{
    return TQkGDIPlusDrawing::CreateDashPen(TQkGDIPlusDrawing::HairPenWidth, AColor, 3, 3);
}

TGPColor WithAlpha(TGPColor AColor, uint8_t AAlpha)
{
    return (AColor & 0x00FFFFFFu) | (TGPColor(AAlpha) << 24);
}


// A line is large when its offset is a whole multiple of AStep x ACountPerLarge. With step 5 and
// count 4, offset 40 gives 2 and is dark, while 15 gives 0.75 and is light. The tolerance absorbs
// the float error that DrawGrid's repeated additions build up. A count of 0 or less makes every
// line light and avoids dividing by zero.
bool IsLargeGridLine(float AOffset, float AStep, int32_t ACountPerLarge)
{
    if (ACountPerLarge <= 0)
        return false;
    return IsIntegerEps(0.01f, AOffset / AStep / static_cast<float>(ACountPerLarge));
}

} // namespace

IGPPen TQkGDIPlusDrawing::CreateDashPen(float APenWidth, TGPColor AColor, float APatternLength_Solid,
                                        float APatternLength_Gap)
{
    IGPPen pen = TGPPen::Create(AColor, APenWidth);
    pen->SetDashPattern({APatternLength_Solid, APatternLength_Gap});
    return pen;
}

void TQkGDIPlusDrawing::FillRect_DeviceUnit(const IGPGraphics& g, const TGPRectF& DstRect, TGPColor Color)
{
    if (!g)
        return;
    // Everything changed below belongs to the saved state, so Restore must stay last. Without the
    // resets, DstRect would be scaled and moved by the caller's transform and page unit.
    const uint32_t state = g->Save();
    g->SetSmoothingMode(SmoothingModeNone);
    g->ResetTransform();
    g->SetPageScale(1);
    g->SetPageUnit(UnitPixel);
    g->FillRectangle(TGPBrush::CreateSolid(Color), DstRect);
    g->Restore(state);
}

void TQkGDIPlusDrawing::FillRect_WorldUnit(const IGPGraphics& g, const TGPRectF& DstRect, TGPColor Color)
{
    // The rectangle is mapped while the graphics still has its own transform, which
    // FillRect_DeviceUnit then resets.
    FillRect_DeviceUnit(g, TQkGDIPlusTransform::WorldToDevice_Rect_GP(g, DstRect), Color);
}

void TQkGDIPlusDrawing::DrawHairLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2,
                                     TGPColor Color)
{
    if (!g)
        return;
    // Needs a name so that it lives until the line is drawn; a temporary would end at the
    // semicolon. DrawHairLines keeps the current mode instead.
    const TGPSmoothingScope aliased(g, SmoothingModeNone);
    g->DrawLine(CreateHairPen(Color), Pt1, Pt2);
}

void TQkGDIPlusDrawing::DrawHairLines(const IGPGraphics& g, const std::vector<TGPPointF>& PtArray, TGPColor AColor)
{
    if (g)
        g->DrawLines(CreateHairPen(AColor), PtArray);
}

void TQkGDIPlusDrawing::DrawDashedLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2,
                                       TGPColor AColor)
{
    if (g)
        g->DrawLine(CreateDashedHairPen(AColor), Pt1, Pt2);
}

void TQkGDIPlusDrawing::DrawCrossDashedLine(const IGPGraphics& g, const TGPPointF& CenterPt, TGPColor Color)
{
    // The line ends are absolute coordinates, not distances from CenterPt.
    DrawDashedLine(g, {-1000, CenterPt.Y}, {1000, CenterPt.Y}, Color);
    DrawDashedLine(g, {CenterPt.X, -1000}, {CenterPt.X, 1000}, Color);
}

void TQkGDIPlusDrawing::DrawLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, float LineWidth,
                                 TGPColor Color)
{
    DrawLine(g, Pt1, Pt2, TGPPen::Create(Color, LineWidth));
}

void TQkGDIPlusDrawing::DrawLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2, const IGPPen& Pen)
{
    if (g)
        g->DrawLine(Pen, Pt1, Pt2);
}

void TQkGDIPlusDrawing::DrawRectangle(const IGPGraphics& g, const TGPRectF& ARect, const IGPPen& Pen)
{
    if (g)
        g->DrawRectangle(Pen, ARect);
}

void TQkGDIPlusDrawing::DrawRectangle_Dashed(const IGPGraphics& g, const TGPRectF& ARect, TGPColor AColor,
                                             float APenWidth)
{
    DrawRectangle(g, ARect, CreateDashPen(APenWidth, AColor, 4 * APenWidth, 2 * APenWidth));
}

void TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(const IGPGraphics& g, const TGPRectF& ARect, TGPColor AColor)
{
    DrawRectangle(g, ARect, CreateDashedHairPen(AColor));
}

void TQkGDIPlusDrawing::DrawGrid(const IGPGraphics& g, const TGPRectF& DstRect, float SmallGridSize,
                                 int32_t SmallGridCountPerLargeGrid, bool bSemiTrans)
{
    // Written as a negated comparison so that NaN is refused too. A step of 0 would never advance
    // the loops.
    if (!g || !(SmallGridSize > 0))
        return;
    const uint8_t alpha = bSemiTrans ? 64 : 255;
    // Both pens are made once and shared by all lines in both directions.
    const IGPPen darkPen = CreateHairPen(WithAlpha(GridDark, alpha));
    const IGPPen lightPen = CreateHairPen(WithAlpha(GridLight, alpha));
    const uint32_t state = g->Save();
    g->SetSmoothingMode(SmoothingModeNone);
    // The 0.01 margin keeps rounding from adding a line on the right edge: a width of 20 with step
    // 5 draws at offsets 0, 5, 10 and 15.
    for (float x = DstRect.X; DstRect.GetRight() - x > 0.01f; x += SmallGridSize) {
        const bool bDark = IsLargeGridLine(x - DstRect.X, SmallGridSize, SmallGridCountPerLargeGrid);
        g->DrawLine(bDark ? darkPen : lightPen, {x, DstRect.Y}, {x, DstRect.GetBottom()});
    }
    // Rows come after columns, so where they cross, a light row paints over a dark column.
    for (float y = DstRect.Y; DstRect.GetBottom() - y > 0.01f; y += SmallGridSize) {
        const bool bDark = IsLargeGridLine(y - DstRect.Y, SmallGridSize, SmallGridCountPerLargeGrid);
        g->DrawLine(bDark ? darkPen : lightPen, {DstRect.X, y}, {DstRect.GetRight(), y});
    }
    g->Restore(state);
}
