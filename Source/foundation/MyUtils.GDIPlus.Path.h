#pragma once
// Builders of the paths every score symbol is drawn with (arrows, circles,
// ellipses, rectangles, rounded rectangles, bars, capsules, text) and the
// operations on them (append, cut holes, transform, widen, fill, stroke).
// Shapes with a thickness are an outer outline plus the reversed inner one,
// so that filling them leaves the inside empty under either fill rule.
// All geometry is in world units (millimetres on the page).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QString>

// Text outlines and measures of non-private fonts "through GDI" when set.
// There is only one text route on this platform, so the switch is kept for
// the options but changes nothing. false at start; main thread only.
bool& GUseGDIWhenCreateTextPath();

class TQkGDIPlusPath {
public:
    TQkGDIPlusPath() = delete;

    // ---- builders (each returns a new path) ----
    static IGPGraphicsPath CreateArrow_Down_FromMiddleBottom(const TGPPointF& Pt_MiddleBottom, float Size);
    static IGPGraphicsPath CreateArrow_Up_FromMiddleTop(const TGPPointF& Pt_MiddleTop, float Size);
    static IGPGraphicsPath CreateCircle(const TGPPointF& Pt_Center, float Size);
    static IGPGraphicsPath CreateCircleWithThickness(const TGPPointF& CenterPt, float Radius, float Thickness);
    static IGPGraphicsPath CreateEllispe(const TGPRectF& Rect);
    static IGPGraphicsPath CreateEllispeWithThickness(const TGPRectF& Rect, float Thickness);
    static IGPGraphicsPath CreateRect(const TGPRectF& Rect);
    static IGPGraphicsPath CreateRectWithThickness(const TGPRectF& Rect, float Thickness);
    static IGPGraphicsPath CreateRectWithDiagonal(const TGPRectF& Rect);
    static IGPGraphicsPath CreateLineWithThickness(const TGPPointF& Pt_Start, float Length, float Thickness,
                                                   bool bVert);
    static IGPGraphicsPath CreateRoundedLine_Vert(float X, float Y1, float Y2, float Width);
    static IGPGraphicsPath CreateRoundedRect(const TGPRectF& Rect, float Radius);
    static IGPGraphicsPath CreateRoundedRectWithThickness(const TGPRectF& Rect, float Radius, float Thickness);
    // FrameType: 0 rectangle; 1, 2, 3 corner radius 0.12, 0.25, 0.5 x the
    // shorter side; 4 inscribed ellipse; 5 circle of the rectangle's height
    // centred horizontally; any other value: null.
    static IGPGraphicsPath CreateRoundedRectWithoutThickness(const TGPRectF& Rect, int32_t FrameType);
    static IGPGraphicsPath CreateRoundedRectWithThickness(const TGPRectF& Rect, float Thickness, int32_t FrameType);
    static IGPGraphicsPath CreateTextPath(const IGPGraphics& g, const IGPFont& Font, const QString& Text,
                                          const TGPPointF& Pt, TTextRectPos PtPos);
    static IGPGraphicsPath CreateTextPath_AtLT(const IGPFont& Font, const QString& Text, const TGPPointF& Pt_LT,
                                               const IGPFontFamily& AFontFamily = nullptr);
    static IGPGraphicsPath CreateTextPath_MultiLines(const IGPGraphics& g, const IGPFont& Font, const QString& Text,
                                                     const TGPPointF& Pt_LT, float LayoutWidth,
                                                     TGPStringAlignment Alignment, TGPRectF& Bounds, bool bOnlyCalc);
    static IGPGraphicsPath CreateTextPath_MultiLines_WithLineSpacing(const IGPGraphics& g, const IGPFont& Font,
                                                                     const QString& Text, const TGPPointF& Pt_LT,
                                                                     float LayoutWidth, TGPStringAlignment Alignment,
                                                                     TGPRectF& Bounds, bool bOnlyCalc,
                                                                     float LineSpacingCoef);

    // ---- operations (nothing happens to an empty path) ----
    static bool PathIsEmpty(const IGPGraphicsPath& APath);
    static void PathAdd(IGPGraphicsPath& dstPath, const IGPGraphicsPath& srcPath, bool bConnect, bool bAlternate);
    // Reverses srcPath in place, appends it and closes dstPath's figure.
    static void Path_ReverseAndAddAndClose(const IGPGraphicsPath& dstPath, const IGPGraphicsPath& srcPath,
                                           bool bConnect);
    static IGPGraphicsPath GetSubPath(const IGPGraphicsPath& srcPath, int32_t SubPathIndex);
    static TGPRectF GetNewBoundsAfterTransform(const TGPRectF& OldBounds, const IGPMatrix& AMatrix);
    // The same for a plain transform, with no matrix object to make.
    static TGPRectF GetNewBoundsAfterTransform(const TGPRectF& OldBounds, const QTransform& ATransform);
    static void PathTranslate(const IGPGraphicsPath& APath, float Dx, float Dy);
    static void PathTranslate(const IGPGraphicsPath& APath, const TGPPointF& DeltaPt);
    // The bounds move even when there is no path (bounds measured without one).
    static void PathTranslate_WithBounds(const IGPGraphicsPath& APath, const TGPPointF& DeltaPt, TGPRectF& ABounds);
    static void PathScale(const IGPGraphicsPath& APath, float Sx, float Sy);
    static void PathScaleAt(const IGPGraphicsPath& APath, float Sx, float Sy, const TGPPointF& CenterPt);
    static void PathScaleAt_WithBounds(const IGPGraphicsPath& APath, float Sx, float Sy, const TGPPointF& CenterPt,
                                       TGPRectF& ABounds);
    static void PathRotate(const IGPGraphicsPath& APath, float Angle_deg);
    static void PathMirrorY(const IGPGraphicsPath& APath, float AxleX);
    static void PathItalic(const IGPGraphicsPath& APath, float Angle_deg);
    static void PathTransform(const IGPGraphicsPath& APath, const IGPMatrix& AMatrix);
    static void PathWiden_Solid(const IGPGraphicsPath& APath, float AThickness);
    // Dash and gap lengths are in world units (millimetres), whatever the
    // resolution of g.
    static void PathWiden_Dashed(const IGPGraphicsPath& APath, float AThickness, const IGPGraphics& g,
                                 float ADashPattern_Length_Solid, float ADashPattern_Length_Gap);
    static void PathFill(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor, bool bFillModeIsWind);
    static void PathFill(const IGPGraphics& g, const IGPGraphicsPath& APath, const IGPBrush& ABrush,
                         bool bFillModeIsWind);
    static void PathFill_Rectangle(const IGPGraphics& g, const TGPRectF& ARectangle, TGPColor AColor);
    static void PathStroke(const IGPGraphics& g, const IGPGraphicsPath& APath, const IGPPen& APen);
    static void PathStroke_Solid(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor,
                                 float APenWidth);
    static void PathStroke_Dashed(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor,
                                  float APenWidth, float ADashPatternLength_Solid, float ADashPatternLength_Gap);
    static void PathStroke_Rectangle(const IGPGraphics& g, const TGPRectF& ARectangle, TGPColor AColor,
                                     float APenWidth);
};
