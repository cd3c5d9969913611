/*
 * Turns text outlines into integer point records and back into paths, recognises the private font
 * families, and draws thin red marks for debugging. GetGDIPathDataFromFont builds a painter path,
 * rounds its points and translates the point types; ToGDIPlusPath reverses the types and applies
 * an offset and scale. The text measure and the text outline take the same font values and the
 * same shared format, so that box and shape agree.
 */
#include "MyUtils.GDIPlus.Test.h"

#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.Math.h"

#include <QFontMetricsF>

namespace {

constexpr uint8_t GDIMoveTo = 6;
constexpr uint8_t GDILineTo = 2;
constexpr uint8_t GDIBezierTo = 4;
constexpr uint8_t GDICloseFigure = 1;

// Matches whole values rather than single bits, because the move code 6 contains the bits of both
// line (2) and Bézier (4). A closing Bézier arrives as 4 + 1 = 5.
uint8_t GDIPlusTypeFromGDI(uint8_t AType)
{
    switch (AType) {
    case GDIMoveTo:
        return PathPointTypeStart;
    case GDILineTo:
        return PathPointTypeLine;
    case GDILineTo | GDICloseFigure:
        return PathPointTypeLine | PathPointTypeCloseSubpath;
    case GDIBezierTo:
        return PathPointTypeBezier;
    case GDIBezierTo | GDICloseFigure:
        return PathPointTypeBezier | PathPointTypeCloseSubpath;
    default:
        return PathPointTypeCloseSubpath;
    }
}

uint8_t GDITypeFromGDIPlus(uint8_t AType)
{
    // The close flag sits beside the type in the same byte, so it is read before the mask removes
    // it. A start point drops it and stays a plain 6.
    const uint8_t close = (AType & PathPointTypeCloseSubpath) ? GDICloseFigure : 0;
    switch (AType & PathPointTypePathTypeMask) {
    case PathPointTypeStart:
        return GDIMoveTo;
    case PathPointTypeBezier:
        return GDIBezierTo | close;
    default:
        return GDILineTo | close;
    }
}


} // namespace

IGPGraphicsPath TrecGDIPathData::ToGDIPlusPath(const TGPPointF& Offset, float Scale) const
{
    std::vector<TGPPointF> points;
    std::vector<uint8_t> gpTypes;
    // Takes the shortest of the three lengths so no array is read past its end. A negative count
    // becomes 0 before the cast, which would otherwise make it huge.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), Pts.size(), types.size()});
    for (size_t i = 0; i < n; ++i) {
        // With Offset 10 and Scale 0.5, a coordinate of 40 becomes 30.
        points.emplace_back(Offset.X + Scale * Pts[i].X, Offset.Y + Scale * Pts[i].Y);
        gpTypes.push_back(GDIPlusTypeFromGDI(types[i]));
    }
    return TGPGraphicsPath::Create(points, gpTypes, FillModeAlternate);
}

bool TQkGDIPlusTest::FontFamilyIsPrivate(const QString& AFamilyName)
{
    return AFamilyName == QLatin1String("NvxCore") || AFamilyName == QLatin1String("NVX_TaoDi");
}

bool TQkGDIPlusTest::FontFamilyIsPrivate(const IGPFontFamily& AFontFamily)
{
    return AFontFamily && FontFamilyIsPrivate(AFontFamily->GetFamilyName());
}

bool TQkGDIPlusTest::FontIsPrivate(const IGPFont& AFont)
{
    return AFont && FontFamilyIsPrivate(AFont->GetFamily());
}

TGPRectF TQkGDIPlusTest::MeasureStringAtLT_ByGDI(const IGPGraphics& /*g*/, const QString& Text, const IGPFont& Font,
                                                 const TGPPointF& Pt_LT)
{
    if (!Font)
        return {};
    // Family, style, size and format must stay the same as in CreatePathFromString_ByGDI_ByFont,
    // or the box no longer fits the outline.
    return LayoutText(Text, Font->GetFamily(), Font->GetStyle(), Font->GetSize(), {Pt_LT.X, Pt_LT.Y, 0, 0},
                      TQkGDIPlusText::StringFormatGenericTypographic().get())
        .Bounds;
}

IGPGraphicsPath TQkGDIPlusTest::CreatePathFromString_ByGDI_ByFont(const IGPFont& Font, const QString& Text,
                                                                  const TGPPointF& Pt_LT)
{
    if (!Font)
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddString(Text, Font->GetFamily(), Font->GetStyle(), Font->GetSize(), Pt_LT,
                    TQkGDIPlusText::StringFormatGenericTypographic());
    return path;
}

bool TQkGDIPlusTest::GetGDIPathDataFromFont(const QFont& Font, const TGPPointF& /*Pos_LT*/, const QString& Text,
                                            TrecGDIPathData& PathData)
{
    PathData = {};
    QPainterPath outline;
    // addText places the baseline, not the top, so the text is moved down by the ascent to bring
    // its box to y = 0.
    outline.addText(QPointF(0, QFontMetricsF(Font).ascent()), Font, Text);
    const IGPGraphicsPath path = TGPGraphicsPath::FromQPainterPath(outline);
    for (int32_t i = 0; i < path->GetPointCount(); ++i) {
        const TGPPointF& p = path->GetPathPoints()[static_cast<size_t>(i)];
        // Rounding to whole pixels loses detail, so a large font brought down by a small Scale
        // later keeps its shape better.
        PathData.Pts.push_back({static_cast<int32_t>(Round(p.X)), static_cast<int32_t>(Round(p.Y))});
        PathData.types.push_back(GDITypeFromGDIPlus(path->GetPathTypes()[static_cast<size_t>(i)]));
    }
    PathData.count = path->GetPointCount();
    return PathData.count > 0;
}

const IGPPen& TQkGDIPlusTest::RedPen0()
{
    static const IGPPen pen = TGPPen::Create(aclRed, 0);
    return pen;
}

void TQkGDIPlusTest::DrawTestLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2)
{
    if (!g)
        return;
    // Must be a named object: it lives until the function returns and so covers the drawing call.
    const TGPSmoothingScope aliased(g, SmoothingModeNone);
    g->DrawLine(RedPen0(), Pt1, Pt2);
}

void TQkGDIPlusTest::DrawTestRectangle(const IGPGraphics& g, const TGPRectF& ARect)
{
    if (!g)
        return;
    const TGPSmoothingScope aliased(g, SmoothingModeNone);
    g->DrawRectangle(RedPen0(), ARect);
}
