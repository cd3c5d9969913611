#pragma once
// The private font families, the alternative text route (kept for the
// switch GUseGDIWhenCreateTextPath: here it takes the same route as every
// other text), outline records in the GDI point-type form, and red debug
// lines and frames.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QFont>
#include <QString>

#include <vector>

// A text outline as integer points with GDI point types
// (6 move, 2 line, 4 Bézier, +1 closes the figure).
struct TrecGDIPathData {
    int32_t count = 0;
    std::vector<TPoint> Pts;
    std::vector<uint8_t> types;

    // Each point becomes Offset + Scale x point; an empty record gives an empty path.
    IGPGraphicsPath ToGDIPlusPath(const TGPPointF& Offset, float Scale) const;
};

class TQkGDIPlusTest {
public:
    TQkGDIPlusTest() = delete;

    // Exactly "NvxCore" or "NVX_TaoDi" (case-sensitive); false for null.
    static bool FontFamilyIsPrivate(const QString& AFamilyName);
    static bool FontFamilyIsPrivate(const IGPFontFamily& AFontFamily);
    static bool FontIsPrivate(const IGPFont& AFont);

    // The layout box of Text in Font's own unit with its top-left at Pt_LT.
    static TGPRectF MeasureStringAtLT_ByGDI(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                            const TGPPointF& Pt_LT);
    // The outline of Text in Font's own unit with its box's top-left at Pt_LT.
    static IGPGraphicsPath CreatePathFromString_ByGDI_ByFont(const IGPFont& Font, const QString& Text,
                                                             const TGPPointF& Pt_LT);
    // The outline of Text in a framework font, in pixels of its pixel size,
    // box top-left at (0, 0) (Pos_LT does not move it).
    static bool GetGDIPathDataFromFont(const QFont& Font, const TGPPointF& Pos_LT, const QString& Text,
                                       TrecGDIPathData& PathData);

    static const IGPPen& RedPen0();
    static void DrawTestLine(const IGPGraphics& g, const TGPPointF& Pt1, const TGPPointF& Pt2);
    static void DrawTestRectangle(const IGPGraphics& g, const TGPRectF& ARect);
};
