#pragma once
// The plain value types of the drawing layer: points, sizes and rectangles in
// world units (millimetres on the page), ARGB colours, font style sets, page
// units and the 15 text anchors. The drawing classes that use them live in the
// other MyUtils.GDIPlus.* units.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <QRect>

#include <algorithm>
#include <cstdint>

struct TGPPointF {
    float X = 0;
    float Y = 0;

    TGPPointF() = default;
    TGPPointF(float AX, float AY) : X(AX), Y(AY) {}
    explicit TGPPointF(const QPointF& p) : X(static_cast<float>(p.x())), Y(static_cast<float>(p.y())) {}
    QPointF ToQPointF() const { return {X, Y}; }

    TGPPointF operator+(const TGPPointF& o) const { return {X + o.X, Y + o.Y}; }
    TGPPointF operator-(const TGPPointF& o) const { return {X - o.X, Y - o.Y}; }
    bool operator==(const TGPPointF& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const TGPPointF& o) const { return !(*this == o); }
};

struct TGPSizeF {
    float Width = 0;
    float Height = 0;

    TGPSizeF() = default;
    TGPSizeF(float AWidth, float AHeight) : Width(AWidth), Height(AHeight) {}
    QSizeF ToQSizeF() const { return {Width, Height}; }
    bool operator==(const TGPSizeF& o) const { return Width == o.Width && Height == o.Height; }
    bool operator!=(const TGPSizeF& o) const { return !(*this == o); }
};

struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    TGPRectF() = default;
    TGPRectF(float AX, float AY, float AWidth, float AHeight) : X(AX), Y(AY), Width(AWidth), Height(AHeight) {}
    TGPRectF(const TGPPointF& ALocation, const TGPSizeF& ASize)
        : X(ALocation.X), Y(ALocation.Y), Width(ASize.Width), Height(ASize.Height) {}
    explicit TGPRectF(const QRectF& r)
        : X(static_cast<float>(r.x())), Y(static_cast<float>(r.y())), Width(static_cast<float>(r.width())),
          Height(static_cast<float>(r.height())) {}
    QRectF ToQRectF() const { return {X, Y, Width, Height}; }

    float GetLeft() const { return X; }
    float GetTop() const { return Y; }
    float GetRight() const { return X + Width; }
    float GetBottom() const { return Y + Height; }
    TGPPointF GetLocation() const { return {X, Y}; }
    TGPSizeF GetSize() const { return {Width, Height}; }
    // GDI+: an area with no width or no height.
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }

    bool Contains(float px, float py) const { return px >= X && px < X + Width && py >= Y && py < Y + Height; }
    bool Contains(const TGPPointF& p) const { return Contains(p.X, p.Y); }
    bool Contains(const TGPRectF& r) const
    {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    bool IntersectsWith(const TGPRectF& r) const
    {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    void Offset(float dx, float dy)
    {
        X += dx;
        Y += dy;
    }
    void Inflate(float dx, float dy)
    {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    // GDI+ RectF::Union: the bounding rectangle of both (empty areas included).
    static TGPRectF Union(const TGPRectF& a, const TGPRectF& b)
    {
        const float l = std::min(a.GetLeft(), b.GetLeft());
        const float t = std::min(a.GetTop(), b.GetTop());
        const float r = std::max(a.GetRight(), b.GetRight());
        const float btm = std::max(a.GetBottom(), b.GetBottom());
        return {l, t, r - l, btm - t};
    }
    // GDI+ RectF::Intersect: false (and an empty result) when they do not overlap.
    static bool Intersect(TGPRectF& c, const TGPRectF& a, const TGPRectF& b)
    {
        const float r = std::min(a.GetRight(), b.GetRight());
        const float btm = std::min(a.GetBottom(), b.GetBottom());
        const float l = std::max(a.GetLeft(), b.GetLeft());
        const float t = std::max(a.GetTop(), b.GetTop());
        c = {l, t, r - l, btm - t};
        return !c.IsEmptyArea();
    }
    bool operator==(const TGPRectF& o) const
    {
        return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height;
    }
    bool operator!=(const TGPRectF& o) const { return !(*this == o); }
};

// 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
using TGPColor = uint32_t;
constexpr TGPColor MakeGPColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return (TGPColor(a) << 24) | (TGPColor(r) << 16) | (TGPColor(g) << 8) | TGPColor(b);
}
// One channel of a colour by its bit position: 24 alpha, 16 red, 8 green, 0 blue.
constexpr uint8_t GPColor_Channel(TGPColor AColor, int AShift) { return static_cast<uint8_t>((AColor >> AShift) & 0xFF); }
constexpr TGPColor aclBlack = 0xFF000000u;
constexpr TGPColor aclWhite = 0xFFFFFFFFu;
constexpr TGPColor aclRed = 0xFFFF0000u;
constexpr TGPColor aclBlue = 0xFF0000FFu;

// The GUI framework colour: red in the low byte, green, blue, high byte 0.
using TColor = int32_t;

// GDI+ font style set.
using TGPFontStyle = uint8_t;
constexpr TGPFontStyle FontStyleRegular = 0;
constexpr TGPFontStyle FontStyleBold = 1;
constexpr TGPFontStyle FontStyleItalic = 2;
constexpr TGPFontStyle FontStyleUnderline = 4;
constexpr TGPFontStyle FontStyleStrikeout = 8;

enum TGPUnit : uint8_t { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };

enum TGPFillMode : uint8_t { FillModeAlternate, FillModeWinding };

// Anchor of a text's layout box at its reference point.
enum TTextRectPos : uint8_t {
    rpLeftTop,
    rpMiddleTop,
    rpRightTop,
    rpLeftMiddle,
    rpMiddleMiddle,
    rpRightMiddle,
    rpLeftBottom,
    rpMiddleBottom,
    rpRightBottom,
    rpLeftBaseline,
    rpMiddleBaseline,
    rpRightBaseline,
    rpLeftDescent,
    rpMiddleDescent,
    rpRightDescent
};

// The GUI framework's font style set, bit for bit the same as TGPFontStyle.
using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// Integer point and rectangle of the GUI framework: Right and Bottom lie one
// past the last pixel (Width = Right - Left), unlike QRect.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint& o) const { return X == o.X && Y == o.Y; }
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    QRect ToQRect() const { return {Left, Top, Right - Left, Bottom - Top}; }
    static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const TRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// GDI+ path point types: the low three bits give the kind, the high bit
// closes the figure after the point.
constexpr uint8_t PathPointTypeStart = 0;
constexpr uint8_t PathPointTypeLine = 1;
constexpr uint8_t PathPointTypeBezier = 3;
constexpr uint8_t PathPointTypePathTypeMask = 0x07;
constexpr uint8_t PathPointTypeCloseSubpath = 0x80;

enum TGPMatrixOrder : uint8_t { MatrixOrderPrepend, MatrixOrderAppend };

enum TGPSmoothingMode : uint8_t { SmoothingModeDefault, SmoothingModeHighSpeed, SmoothingModeHighQuality,
                                  SmoothingModeNone, SmoothingModeAntiAlias };

enum TGPTextRenderingHint : uint8_t { TextRenderingHintSystemDefault, TextRenderingHintSingleBitPerPixelGridFit,
                                      TextRenderingHintSingleBitPerPixel, TextRenderingHintAntiAliasGridFit,
                                      TextRenderingHintAntiAlias, TextRenderingHintClearTypeGridFit };

enum TGPDashStyle : uint8_t { DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot,
                              DashStyleCustom };

enum TGPLineJoin : uint8_t { LineJoinMiter, LineJoinBevel, LineJoinRound, LineJoinMiterClipped };

enum TGPLineCap : uint8_t { LineCapFlat, LineCapSquare, LineCapRound, LineCapTriangle };

enum TGPStringAlignment : uint8_t { StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar };

// String format flags (GDI+ values).
using TGPStringFormatFlags = uint32_t;
constexpr TGPStringFormatFlags StringFormatFlagsNoFitBlackBox = 0x0004;
constexpr TGPStringFormatFlags StringFormatFlagsMeasureTrailingSpaces = 0x0800;
constexpr TGPStringFormatFlags StringFormatFlagsNoWrap = 0x1000;
constexpr TGPStringFormatFlags StringFormatFlagsLineLimit = 0x2000;
constexpr TGPStringFormatFlags StringFormatFlagsNoClip = 0x4000;

enum TGPCombineMode : uint8_t { CombineModeReplace, CombineModeIntersect };

enum TGPPixelFormat : uint8_t { PixelFormatUndefined, PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppARGB,
                                PixelFormat32bppPARGB };

// The GDI+ rectangle epsilon: a side not above it makes an empty area.
constexpr float GPRectEpsilon = 1.192092896e-07f;

// A run of characters (first index, count) measured on its own.
struct TGPCharacterRange {
    int32_t First = 0;
    int32_t Length = 0;
};
