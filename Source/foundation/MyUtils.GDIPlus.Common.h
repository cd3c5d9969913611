#pragma once
// Unit ratios, point and millimetre conversion, colour conversions (ARGB,
// the GUI framework's BGR colour, hexadecimal and HSL texts), colour blending
// and the gradient fill of the drawing layer.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QString>

class TQkGDIPlusCommon {
public:
    TQkGDIPlusCommon() = delete;

    // Value in NewUnit = value in OldUnit x factor; pairs other than pixel,
    // point and millimetre give 1.
    static float GetUnitConverRatio(TGPUnit OldUnit, TGPUnit NewUnit, float DPI);
    static float MillimeterToPoint(float Value_mm);
    static float PointToMillimeter(float Value_Point);

    static TColor GPColorToVCLColor(TGPColor AGPColor);
    static TGPColor VCLColorToGPColor(TColor AVCLColor);
    static QString GPColorToHexStr(TGPColor AGPColor, bool bWithAlpha, bool bWithRGBEqual);
    static TGPColor HexStrToGPColor(const QString& AStr);
    static QString GPColorToHSLStr(TGPColor AGPColor);

    // HSL on the scale 0..240, RGB on 0..255, integer arithmetic throughout.
    static void RGB2HSL(int32_t r, int32_t g, int32_t b, int32_t& h, int32_t& s, int32_t& l);
    static void HSL2RGB(int32_t h, int32_t s, int32_t l, int32_t& r, int32_t& g, int32_t& b);
    static int32_t HUE2RGB(int32_t n1, int32_t n2, int32_t hue);

    // BlendCoef 1 gives ColorA, 0 gives ColorB.
    static TGPColor AlphaBlend_GPColor(TGPColor ColorA, TGPColor ColorB, float BlendCoef);
    // Fills Bounds from a lighter shade of Color at the top to a darker one at the bottom.
    static void FillRectWithGradient(const IGPGraphics& g, const TGPRectF& Bounds, TGPColor Color);
};
