/*
 * Converts lengths between pixels, points and millimetres, and colours between packed ARGB,
 * TColor, hexadecimal text and integer HSL. The functions share no changing state, so they can be
 * called in any order. RGB2HSL feeds both the HSL text and the gradient fill; the fill shifts the
 * lightness and returns through HSL2RGB, which asks HUE2RGB for each channel. HSL values are
 * rounded to integers, so a colour sent there and back can differ slightly.
 */
#include "MyUtils.GDIPlus.Common.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"

#include <algorithm>

namespace {

constexpr int32_t HLSMAX = 240;
constexpr int32_t RGBMAX = 255;
// Hue stored for greys, 160. HSL2RGB ignores the hue when the saturation is 0, so it does not
// affect the colour.
constexpr int32_t UndefinedHue = HLSMAX * 2 / 3;

// Callers may pass a lightness beyond the scale: 235 + 10 is cut to 240. The channels are clamped
// before the cast because uint8_t would wrap.
TGPColor OpaqueFromHSL(int32_t h, int32_t s, int32_t l)
{
    int32_t r = 0, g = 0, b = 0;
    TQkGDIPlusCommon::HSL2RGB(h, s, std::clamp(l, 0, HLSMAX), r, g, b);
    return MakeGPColor(255, static_cast<uint8_t>(std::clamp(r, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                       static_cast<uint8_t>(std::clamp(b, 0, 255)));
}

} // namespace

// Searches the table for the exact pair; equal units have no entry and fall through to 1. At 96
// DPI, pixel to point gives 72 / 96 = 0.75. DPI has no effect between points and millimetres.
float TQkGDIPlusCommon::GetUnitConverRatio(TGPUnit OldUnit, TGPUnit NewUnit, float DPI)
{
    struct TRatio {
        TGPUnit From;
        TGPUnit To;
        float (*Factor)(float);
    };
    static const TRatio ratios[] = {
        {UnitPixel, UnitPoint, [](float dpi) { return 72.0f / dpi; }},
        {UnitPixel, UnitMillimeter, [](float dpi) { return 25.4f / dpi; }},
        {UnitPoint, UnitPixel, [](float dpi) { return dpi / 72.0f; }},
        {UnitPoint, UnitMillimeter, [](float) { return 0.35277778f; }},
        {UnitMillimeter, UnitPixel, [](float dpi) { return dpi / 25.4f; }},
        {UnitMillimeter, UnitPoint, [](float) { return 2.8346457f; }},
    };
    for (const TRatio& r : ratios)
        if (r.From == OldUnit && r.To == NewUnit)
            return r.Factor(DPI);
    return 1.0f;
}

float TQkGDIPlusCommon::MillimeterToPoint(float Value_mm)
{
    return Value_mm / 25.4f * 72.0f;
}

float TQkGDIPlusCommon::PointToMillimeter(float Value_Point)
{
    return Value_Point / 72.0f * 25.4f;
}

// Swaps red and blue and drops alpha: 0xFF112233 becomes 0x332211.
TColor TQkGDIPlusCommon::GPColorToVCLColor(TGPColor AGPColor)
{
    return static_cast<TColor>(GPColor_Channel(AGPColor, 16) | (GPColor_Channel(AGPColor, 8) << 8) |
                               (GPColor_Channel(AGPColor, 0) << 16));
}

TGPColor TQkGDIPlusCommon::VCLColorToGPColor(TColor AVCLColor)
{
    const auto c = static_cast<uint32_t>(AVCLColor);
    return MakeGPColor(255, GPColor_Channel(c, 0), GPColor_Channel(c, 8), GPColor_Channel(c, 16));
}

// The "$" comes with the prefix. HexStrToGPColor reads the bare digits but returns black for
// prefixed text.
QString TQkGDIPlusCommon::GPColorToHexStr(TGPColor AGPColor, bool bWithAlpha, bool bWithRGBEqual)
{
    if (bWithAlpha)
        return (bWithRGBEqual ? QStringLiteral("ARGB=$") : QString()) + HexUpper(AGPColor, 8);
    return (bWithRGBEqual ? QStringLiteral("RGB=$") : QString()) + HexUpper(AGPColor & 0xFFFFFFu, 6);
}

TGPColor TQkGDIPlusCommon::HexStrToGPColor(const QString& AStr)
{
    // Read as "$" + AStr: one to eight hexadecimal digits, nothing else.
    if (AStr.isEmpty() || AStr.size() > 8)
        return aclBlack;
    bool bOk = false;
    const uint32_t value = AStr.toUInt(&bOk, 16);
    // toUInt alone would also take a "0x" prefix or surrounding blanks, so every character is
    // checked as well.
    const bool bAllDigits =
        std::all_of(AStr.begin(), AStr.end(), [](QChar c) { return QStringLiteral("0123456789abcdefABCDEF").contains(c); });
    if (!bOk || !bAllDigits)
        return aclBlack;
    // A value with a zero top byte becomes opaque, however many digits were written: "FF0000" and
    // "00FF0000" both give 0xFFFF0000.
    return value < 0x1000000u ? (value | 0xFF000000u) : value;
}

QString TQkGDIPlusCommon::GPColorToHSLStr(TGPColor AGPColor)
{
    int32_t h = 0, s = 0, l = 0;
    RGB2HSL(GPColor_Channel(AGPColor, 16), GPColor_Channel(AGPColor, 8), GPColor_Channel(AGPColor, 0), h, s, l);
    return Format("HSL=%.3d,%.3d,%.3d", h, s, l);
}

// Adding half the divisor before each division rounds to nearest. Pure red (255, 0, 0) gives l =
// 61455 / 510 = 120, s = 240 and h = 0.
void TQkGDIPlusCommon::RGB2HSL(int32_t r, int32_t g, int32_t b, int32_t& h, int32_t& s, int32_t& l)
{
    const int32_t cMax = std::max({r, g, b});
    const int32_t cMin = std::min({r, g, b});
    l = ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    // Greys must leave here, since d would be 0 and is a divisor below.
    if (cMax == cMin) {
        s = 0;
        h = UndefinedHue;
        return;
    }
    const int32_t d = cMax - cMin;
    if (l <= HLSMAX / 2)
        s = (d * HLSMAX + (cMax + cMin) / 2) / (cMax + cMin);
    else
        s = (d * HLSMAX + (2 * RGBMAX - cMax - cMin) / 2) / (2 * RGBMAX - cMax - cMin);
    const int32_t rDelta = ((cMax - r) * (HLSMAX / 6) + d / 2) / d;
    const int32_t gDelta = ((cMax - g) * (HLSMAX / 6) + d / 2) / d;
    const int32_t bDelta = ((cMax - b) * (HLSMAX / 6) + d / 2) / d;
    if (r == cMax)
        h = bDelta - gDelta;
    else if (g == cMax)
        h = HLSMAX / 3 + rDelta - bDelta;
    else
        h = 2 * HLSMAX / 3 + gDelta - rDelta;
    // Magenta (255, 0, 255) takes the red branch with bDelta 0 and gDelta 40; the hue of -40 wraps
    // to 200.
    if (h < 0)
        h += HLSMAX;
    if (h > HLSMAX)
        h -= HLSMAX;
}

// One channel's level on a trapezoid: it rises from n1 to n2 over hues 0 to 40, stays at n2 until
// 120 and falls back to n1 at 160. One wrap each way is enough because HSL2RGB shifts a hue of 0
// to 240 by at most 80.
int32_t TQkGDIPlusCommon::HUE2RGB(int32_t n1, int32_t n2, int32_t hue)
{
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    if (hue < HLSMAX / 6)
        return n1 + ((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6);
    if (hue < HLSMAX / 2)
        return n2;
    if (hue < HLSMAX * 2 / 3)
        return n1 + ((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
    return n1;
}

void TQkGDIPlusCommon::HSL2RGB(int32_t h, int32_t s, int32_t l, int32_t& r, int32_t& g, int32_t& b)
{
    if (s == 0) {
        r = g = b = l * RGBMAX / HLSMAX;
        return;
    }
    // m2 is the highest channel level and m1 the lowest, still on the 240 scale. For h 0, s 240, l
    // 120 they are 240 and 0, which gives back pure red.
    const int32_t m2 = l <= HLSMAX / 2 ? (l * (HLSMAX + s) + HLSMAX / 2) / HLSMAX : l + s - (l * s + HLSMAX / 2) / HLSMAX;
    const int32_t m1 = 2 * l - m2;
    r = (HUE2RGB(m1, m2, h + HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
    g = (HUE2RGB(m1, m2, h) * RGBMAX + HLSMAX / 2) / HLSMAX;
    b = (HUE2RGB(m1, m2, h - HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
}

// Alpha is blended like the colour channels. The clamp keeps a coefficient outside 0 to 1 from
// spilling into neighbouring channels.
TGPColor TQkGDIPlusCommon::AlphaBlend_GPColor(TGPColor ColorA, TGPColor ColorB, float BlendCoef)
{
    TGPColor result = 0;
    for (int shift : {24, 16, 8, 0}) {
        const auto v =
            Round(BlendCoef * GPColor_Channel(ColorA, shift) + (1.0f - BlendCoef) * GPColor_Channel(ColorB, shift));
        result |= static_cast<TGPColor>(std::clamp<int64_t>(v, 0, 255)) << shift;
    }
    return result;
}

void TQkGDIPlusCommon::FillRectWithGradient(const IGPGraphics& g, const TGPRectF& Bounds, TGPColor Color)
{
    if (!g)
        return;
    int32_t h = 0, s = 0, l = 0;
    RGB2HSL(GPColor_Channel(Color, 16), GPColor_Channel(Color, 8), GPColor_Channel(Color, 0), h, s, l);
    // The alpha of Color is not carried over; both ends are opaque. A lightness of 120 runs from
    // 130 down to 100.
    const IGPBrush brush = TGPBrush::CreateLinearGradient({Bounds.X, Bounds.Y}, {Bounds.X, Bounds.GetBottom()},
                                                          OpaqueFromHSL(h, s, l + 10), OpaqueFromHSL(h, s, l - 20));
    g->FillRectangle(brush, Bounds);
}
