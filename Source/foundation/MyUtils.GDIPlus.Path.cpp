/*
 * Builds vector outlines (arrows, frames, text) as graphics paths, then combines, transforms,
 * widens, fills or strokes them. Builders return a new path, while the operations change the path
 * they are given, so a caller that needs the old shape has to clone it first. Frames with a
 * thickness are made from two plain outlines, the inner one reversed to leave a hole. Most
 * operations quietly do nothing for a null or empty path. Text outlines depend on one process-wide
 * switch that selects between two ways of creating glyphs.
 */
#include "MyUtils.GDIPlus.Path.h"

#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Test.h"
#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Windows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Returns a reference to the one shared flag, so callers switch the mode by assigning to the
// result. Here only CreateTextPath_AtLT reads it; the other text builders ignore it.
bool& GUseGDIWhenCreateTextPath()
{
    static bool bUseGDI = false;
    return bUseGDI;
}

namespace {

// A new path filled by AAdd.
template <typename F>
IGPGraphicsPath NewPath(F AAdd)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    AAdd(*path);
    return path;
}

// Each side moves outwards by ADelta, so the size changes by twice that: a width of 100 with a
// delta of 5 becomes 110. A negative delta shrinks the box; the argument itself is untouched.
TGPRectF Inflated(const TGPRectF& ARect, float ADelta)
{
    TGPRectF r = ARect;
    r.Inflate(ADelta, ADelta);
    return r;
}

// Outer outline plus the reversed inner one: a frame with an empty inside.
IGPGraphicsPath Framed(const IGPGraphicsPath& AOuter, const IGPGraphicsPath& AInner)
{
    // Both arguments are modified and the outer path is the one returned, so pass freshly built
    // paths only. With the inner outline running the other way its winding cancels the outer one,
    // which keeps the hole empty in winding mode as well as in alternate mode.
    AInner->Reverse();
    AOuter->AddPath(AInner, false);
    return AOuter;
}

// Pen for the dashed routes: dash and gap in world units, so that the
// pattern looks the same on every surface.
IGPPen CreateWorldDashPen(TGPColor AColor, float AWidth, float ASolid, float AGap)
{
    IGPPen pen = TGPPen::Create(AColor, AWidth);
    // A GDI+ dash pattern counts in pen widths, hence the division: width 2, solid 6 and gap 4
    // give {3, 2}, drawn as 6 and 4 units again. A zero width would divide by zero, so 1 stands
    // in.
    const float unit = AWidth > 0 ? AWidth : 1.0f;
    pen->SetDashPattern({ASolid / unit, AGap / unit});
    return pen;
}

// Widening with a pen narrower than one unit works on the path scaled up to
// a unit-wide pen, so that the flattening tolerance stays small against it.
void WidenWithPen(const IGPGraphicsPath& APath, const IGPPen& APen)
{
    const float width = APen->GetWidth();
    // Written as a negated test so that a NaN width also ends here, leaving the path unwidened.
    if (!(width > 0))
        return;
    if (width >= 1) {
        APath->Widen(APen, nullptr, 0.25f);
        return;
    }
    // Work on a clone, because the caller's pen must keep its width. For width 0.5 the path is
    // doubled, widened by 1 and halved again, so the outline is 0.5 wide and the 0.25 tolerance
    // shrinks to 0.125. Dashes survive this because their pattern is relative to the pen width.
    const IGPPen unitPen = APen->Clone();
    unitPen->SetWidth(1);
    APath->Transform(QTransform::fromScale(1 / width, 1 / width));
    APath->Widen(unitPen, nullptr, 0.25f);
    APath->Transform(QTransform::fromScale(width, width));
}

// Corner radius as a share of the shorter side. For a 100 x 40 box, type 1 gives 4.8, type 2 gives
// 10 and type 3 gives 20, where the short ends become half circles.
float RadiusCoefOfFrameType(int32_t AFrameType)
{
    switch (AFrameType) {
    case 1:
        return 0.12f;
    case 2:
        return 0.25f;
    default:
        return 0.5f;
    }
}

// The square takes its side from the height and is centred horizontally: X 0, width 100 and height
// 40 give X 30 and side 40. If the box is narrower than it is high, the square sticks out on both
// sides.
TGPRectF CircleSquareOfFrame(const TGPRectF& ARect)
{
    return {ARect.X + ARect.Width / 2 - ARect.Height / 2, ARect.Y, ARect.Height, ARect.Height};
}

} // namespace

// ---------------------------------------------------------------------------
// Builders

IGPGraphicsPath TQkGDIPlusPath::CreateArrow_Down_FromMiddleBottom(const TGPPointF& Pt_MiddleBottom, float Size)
{
    const float X = Pt_MiddleBottom.X, Y = Pt_MiddleBottom.Y;
    // Half the shaft width and half the head width. With Size 8 the shaft is 4 wide and covers the
    // upper 4 units, and the head is 8 wide and narrows to the tip over the lower 4.
    const float a = Size / 4, h = Size / 2;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddPolygon({{X - a, Y - Size},
                      {X + a, Y - Size},
                      {X + a, Y - h},
                      {X + h, Y - h},
                      {X, Y},
                      {X - h, Y - h},
                      {X - a, Y - h}});
    return path;
}

IGPGraphicsPath TQkGDIPlusPath::CreateArrow_Up_FromMiddleTop(const TGPPointF& Pt_MiddleTop, float Size)
{
    IGPGraphicsPath path = CreateArrow_Down_FromMiddleBottom(Pt_MiddleTop, Size);
    // Mirroring about the tip leaves the tip where it is and turns the body to the other side, so
    // the arrow now extends from Y to Y + Size.
    PathScaleAt(path, 1, -1, Pt_MiddleTop);
    return path;
}

// Size is the diameter, not the radius.
IGPGraphicsPath TQkGDIPlusPath::CreateCircle(const TGPPointF& Pt_Center, float Size)
{
    return CreateEllispe({Pt_Center.X - Size / 2, Pt_Center.Y - Size / 2, Size, Size});
}

// Radius describes the middle of the ring: radius 10 with thickness 4 gives circles of diameter 24
// and 16. Thickness should stay below twice the radius, or the inner diameter is no longer
// positive.
IGPGraphicsPath TQkGDIPlusPath::CreateCircleWithThickness(const TGPPointF& CenterPt, float Radius, float Thickness)
{
    return Framed(CreateCircle(CenterPt, 2 * (Radius + Thickness / 2)),
                  CreateCircle(CenterPt, 2 * (Radius - Thickness / 2)));
}

IGPGraphicsPath TQkGDIPlusPath::CreateEllispe(const TGPRectF& Rect)
{
    return NewPath([&](TGPGraphicsPath& APath) { APath.AddEllipse(Rect); });
}

IGPGraphicsPath TQkGDIPlusPath::CreateEllispeWithThickness(const TGPRectF& Rect, float Thickness)
{
    return Framed(CreateEllispe(Inflated(Rect, Thickness / 2)), CreateEllispe(Inflated(Rect, -Thickness / 2)));
}

IGPGraphicsPath TQkGDIPlusPath::CreateRect(const TGPRectF& Rect)
{
    return NewPath([&](TGPGraphicsPath& APath) { APath.AddRectangle(Rect); });
}

IGPGraphicsPath TQkGDIPlusPath::CreateRectWithThickness(const TGPRectF& Rect, float Thickness)
{
    return Framed(CreateRect(Inflated(Rect, Thickness / 2)), CreateRect(Inflated(Rect, -Thickness / 2)));
}

IGPGraphicsPath TQkGDIPlusPath::CreateRectWithDiagonal(const TGPRectF& Rect)
{
    IGPGraphicsPath path = CreateRect(Rect);
    // Starts a new figure so that the diagonals don't continue the rectangle's own outline.
    path->StartFigure();
    path->AddLine({Rect.X, Rect.Y}, {Rect.GetRight(), Rect.GetBottom()});
    path->AddLine({Rect.X, Rect.GetBottom()}, {Rect.GetRight(), Rect.Y});
    return path;
}

// Pt_Start is the middle of the starting short edge, with half the thickness on either side. A
// horizontal line from (0, 10) with length 50 and thickness 4 covers Y 8 to 12.
IGPGraphicsPath TQkGDIPlusPath::CreateLineWithThickness(const TGPPointF& Pt_Start, float Length, float Thickness,
                                                        bool bVert)
{
    if (bVert)
        return CreateRect({Pt_Start.X - Thickness / 2, Pt_Start.Y, Thickness, Length});
    return CreateRect({Pt_Start.X, Pt_Start.Y - Thickness / 2, Length, Thickness});
}

// X is the centre line, and Y1 and Y2 are the centres of the caps, so the shape reaches Width / 2
// beyond both. The top arc ends on the right where the bottom arc begins, which gives the right
// side; closing the figure gives the left one. This needs Y1 to be the upper end.
IGPGraphicsPath TQkGDIPlusPath::CreateRoundedLine_Vert(float X, float Y1, float Y2, float Width)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    const float r = Width / 2;
    path->AddArc({X - r, Y1 - r, Width, Width}, 180, 180);
    path->AddArc({X - r, Y2 - r, Width, Width}, 0, 180);
    path->CloseFigure();
    return path;
}

IGPGraphicsPath TQkGDIPlusPath::CreateRoundedRect(const TGPRectF& Rect, float Radius)
{
    // The inner outline of a thick frame can arrive with a zero or negative radius and then gets
    // square corners.
    if (Radius <= 0)
        return CreateRect(Rect);
    const float d = 2 * Radius;
    const float X = Rect.X, Y = Rect.Y, W = Rect.Width, H = Rect.Height;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    // The arcs run clockwise from the top left; the straight sides come from joining each arc to
    // the next, and CloseFigure adds the left one. The order therefore matters. The radius isn't
    // limited here, so callers keep it within half the shorter side.
    path->AddArc({X, Y, d, d}, 180, 90);
    path->AddArc({X + W - d, Y, d, d}, 270, 90);
    path->AddArc({X + W - d, Y + H - d, d, d}, 0, 90);
    path->AddArc({X, Y + H - d, d, d}, 90, 90);
    path->CloseFigure();
    return path;
}

// Moving the radius along with the edges keeps the corners concentric and the frame evenly thick:
// radius 10 and thickness 4 give 12 outside and 8 inside.
IGPGraphicsPath TQkGDIPlusPath::CreateRoundedRectWithThickness(const TGPRectF& Rect, float Radius, float Thickness)
{
    return Framed(CreateRoundedRect(Inflated(Rect, Thickness / 2), Radius + Thickness / 2),
                  CreateRoundedRect(Inflated(Rect, -Thickness / 2), Radius - Thickness / 2));
}

// An unknown frame type gives null, which callers have to expect. The type numbers must mean the
// same shapes as in the FrameType overload of CreateRoundedRectWithThickness, so change both
// together.
IGPGraphicsPath TQkGDIPlusPath::CreateRoundedRectWithoutThickness(const TGPRectF& Rect, int32_t FrameType)
{
    const float shorter = std::min(Rect.Width, Rect.Height);
    switch (FrameType) {
    case 0:
        return CreateRect(Rect);
    case 1:
    case 2:
    case 3:
        return CreateRoundedRect(Rect, RadiusCoefOfFrameType(FrameType) * shorter);
    case 4:
        return CreateEllispe(Rect);
    case 5:
        return CreateEllispe(CircleSquareOfFrame(Rect));
    default:
        return nullptr;
    }
}

IGPGraphicsPath TQkGDIPlusPath::CreateRoundedRectWithThickness(const TGPRectF& Rect, float Thickness,
                                                               int32_t FrameType)
{
    const float shorter = std::min(Rect.Width, Rect.Height);
    switch (FrameType) {
    case 0:
        return CreateRectWithThickness(Rect, Thickness);
    case 1:
    case 2:
    case 3:
        return CreateRoundedRectWithThickness(Rect, RadiusCoefOfFrameType(FrameType) * shorter, Thickness);
    case 4:
        return CreateEllispeWithThickness(Rect, Thickness);
    case 5:
        return CreateEllispeWithThickness(CircleSquareOfFrame(Rect), Thickness);
    default:
        return nullptr;
    }
}

IGPGraphicsPath TQkGDIPlusPath::CreateTextPath(const IGPGraphics& g, const IGPFont& Font, const QString& Text,
                                               const TGPPointF& Pt, TTextRectPos PtPos)
{
    if (!Font)
        return nullptr;
    const IGPFontFamily family = Font->GetFamily();
    // Only the top left corner of the measured box is used; PtPos has already been resolved into
    // it, so the text itself is added from there.
    const TGPRectF box = TQkGDIPlusText::MeasureStringAtPos(g, Text, Font, Pt, PtPos, family);
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddString(Text, family, Font->GetStyle(), Font->GetSize(), box.GetLocation(),
                    TQkGDIPlusText::StringFormatGenericTypographic());
    return path;
}

IGPGraphicsPath TQkGDIPlusPath::CreateTextPath_AtLT(const IGPFont& Font, const QString& Text, const TGPPointF& Pt_LT,
                                                    const IGPFontFamily& AFontFamily)
{
    if (!Font)
        return nullptr;
    const IGPFontFamily family = AFontFamily ? AFontFamily : Font->GetFamily();
    // Private font families take the AddString route even when the switch is on.
    if (GUseGDIWhenCreateTextPath() && !TQkGDIPlusTest::FontFamilyIsPrivate(family))
        return TQkGDIPlusTest::CreatePathFromString_ByGDI_ByFont(Font, Text, Pt_LT);
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddString(Text, family, Font->GetStyle(), Font->GetSize(), Pt_LT,
                    TQkGDIPlusText::StringFormatGenericTypographic());
    return path;
}

// Bounds is cleared first, so it stays empty when g or Font is missing. With bOnlyCalc the result
// is null too, but Bounds is filled, so null alone doesn't mean failure.
IGPGraphicsPath TQkGDIPlusPath::CreateTextPath_MultiLines(const IGPGraphics& g, const IGPFont& Font,
                                                          const QString& Text, const TGPPointF& Pt_LT,
                                                          float LayoutWidth, TGPStringAlignment Alignment,
                                                          TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = {};
    if (!g || !Font)
        return nullptr;
    const IGPStringFormat format = TGPStringFormat::Create();
    format->SetAlignment(Alignment);
    // The zero height leaves the layout open downwards, so only LayoutWidth forces line breaks.
    const TGPRectF measured = g->MeasureString(Text, Font, {Pt_LT.X, Pt_LT.Y, LayoutWidth, 0}, format);
    Bounds = {Pt_LT.X, Pt_LT.Y, measured.Width, measured.Height};
    if (bOnlyCalc)
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddString(Text, Font->GetFamily(), Font->GetStyle(), Font->GetSize(), Bounds, format);
    return path;
}

// Breaks the text into lines by itself and places each as a separate string, since the step
// between lines differs from the font's own. Measuring and building share one loop, so Bounds
// comes out the same with or without bOnlyCalc.
IGPGraphicsPath TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(
    const IGPGraphics& g, const IGPFont& Font, const QString& Text, const TGPPointF& Pt_LT, float LayoutWidth,
    TGPStringAlignment Alignment, TGPRectF& Bounds, bool bOnlyCalc, float LineSpacingCoef)
{
    Bounds = {};
    if (!g || !Font || Text.isEmpty())
        return nullptr;
    if (LineSpacingCoef == 1.0f)
        return CreateTextPath_MultiLines(g, Font, Text, Pt_LT, LayoutWidth, Alignment, Bounds, bOnlyCalc);

    float ascent = 0, descent = 0, spacing = 0, perUnit = 0;
    TQkGDIPlusFont::GetFontMetrics(Font, ascent, descent, spacing, perUnit);
    const float lineStep = LineSpacingCoef * spacing;
    const float textHeight = ascent + descent;
    // The clone keeps the alignment set next from leaking into the format that other text code
    // obtains from the same function.
    const IGPStringFormat format = TQkGDIPlusText::StringFormatGenericTypographic()->Clone();
    format->SetAlignment(Alignment);
    float maxWidth = 0;
    float y = Pt_LT.Y;
    int32_t lineCount = 0;
    IGPGraphicsPath path = bOnlyCalc ? nullptr : TGPGraphicsPath::Create();

    // y and lineCount advance even when no path is being built, because Bounds depends on the
    // count.
    auto addLinePart = [&](const QString& ARun) {
        if (path)
            path->AddString(ARun, Font->GetFamily(), Font->GetStyle(), Font->GetSize(),
                            TGPRectF(Pt_LT.X, y, LayoutWidth, 0), format);
        y += lineStep;
        ++lineCount;
    };

    for (const QString& line : TextLines_Split(Text)) {
        // A blank line draws nothing but still takes up one step.
        if (line.isEmpty()) {
            y += lineStep;
            ++lineCount;
            continue;
        }
        qsizetype p = 0;
        while (p < line.size()) {
            qsizetype partLength = line.size() - p;
            // Tries ever longer pieces until one needs a second line, then keeps the piece one
            // character shorter. If 5 characters are the first to overflow, 4 are placed and the
            // search restarts behind them. The break can thus fall inside a word. If nothing
            // overflows, the whole rest is taken.
            for (qsizetype L = 1; L <= line.size() - p; ++L) {
                int32_t linesFilled = 0;
                const TGPRectF measured =
                    g->MeasureString(line.mid(p, L), Font, {0, 0, LayoutWidth, 0}, format, nullptr, &linesFilled);
                maxWidth = std::max(maxWidth, measured.Width);
                if (linesFilled > 1) {
                    // At least one character is taken even if it doesn't fit; otherwise p would
                    // stand still and the outer loop would never end.
                    partLength = std::max<qsizetype>(1, L - 1);
                    maxWidth = LayoutWidth;
                    break;
                }
            }
            addLinePart(line.mid(p, partLength));
            p += partLength;
        }
    }
    // The last line adds its text height instead of a full step: 3 lines with step 18 and text
    // height 11 give 2 x 18 + 11 = 47.
    Bounds = {Pt_LT.X, Pt_LT.Y, maxWidth, (lineCount - 1) * lineStep + textHeight};
    return path;
}

// ---------------------------------------------------------------------------
// Operations

bool TQkGDIPlusPath::PathIsEmpty(const IGPGraphicsPath& APath)
{
    return !APath || APath->GetPointCount() == 0;
}

// A null dstPath is replaced by a clone, so later changes to it leave srcPath alone. An empty
// source returns early, without touching the destination's fill mode; otherwise the mode applies
// to the whole combined path.
void TQkGDIPlusPath::PathAdd(IGPGraphicsPath& dstPath, const IGPGraphicsPath& srcPath, bool bConnect, bool bAlternate)
{
    if (PathIsEmpty(srcPath))
        return;
    if (dstPath)
        dstPath->AddPath(srcPath, bConnect);
    else
        dstPath = srcPath->Clone();
    dstPath->SetFillMode(bAlternate ? FillModeAlternate : FillModeWinding);
}

// srcPath is reversed in place and stays so for the caller. The destination's figure is closed
// even when there was nothing to add.
void TQkGDIPlusPath::Path_ReverseAndAddAndClose(const IGPGraphicsPath& dstPath, const IGPGraphicsPath& srcPath,
                                                bool bConnect)
{
    if (dstPath && !PathIsEmpty(srcPath)) {
        srcPath->Reverse();
        dstPath->AddPath(srcPath, bConnect);
    }
    if (dstPath)
        dstPath->CloseFigure();
}

IGPGraphicsPath TQkGDIPlusPath::GetSubPath(const IGPGraphicsPath& srcPath, int32_t SubPathIndex)
{
    const int32_t count = srcPath ? srcPath->GetFigureCount() : 0;
    // The upper limit is tested first, so a missing source gives null for index 0, whereas a
    // negative index gives an empty path with or without a source.
    if (SubPathIndex >= count)
        return nullptr;
    if (SubPathIndex < 0)
        return TGPGraphicsPath::Create();
    return srcPath->GetFigure(SubPathIndex);
}

TGPRectF TQkGDIPlusPath::GetNewBoundsAfterTransform(const TGPRectF& OldBounds, const IGPMatrix& AMatrix)
{
    if (AMatrix)
        return GetNewBoundsAfterTransform(OldBounds, AMatrix->ToQTransform());
    if (OldBounds.Width <= GPRectEpsilon || OldBounds.Height <= GPRectEpsilon)
        return {};
    return CreateRect(OldBounds)->GetBounds(AMatrix);
}

// The result is the upright box around the mapped corners, so it can grow under rotation. A
// quarter turn makes a 10 x 4 box 4 x 10. Boxes with no real width or height give an empty
// rectangle.
TGPRectF TQkGDIPlusPath::GetNewBoundsAfterTransform(const TGPRectF& OldBounds, const QTransform& t)
{
    if (OldBounds.Width <= GPRectEpsilon || OldBounds.Height <= GPRectEpsilon)
        return {};
    // A box's path is its four corners: mapped one by one, in double as a
    // transformed path maps them, they give the same box without a path.
    const float right = OldBounds.GetRight();
    const float bottom = OldBounds.GetBottom();
    const QPointF corners[] = {t.map(QPointF(OldBounds.X, OldBounds.Y)), t.map(QPointF(right, OldBounds.Y)),
                               t.map(QPointF(right, bottom)), t.map(QPointF(OldBounds.X, bottom))};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF& corner : corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    return TGPRectF(QRectF(minX, minY, maxX - minX, maxY - minY));
}

void TQkGDIPlusPath::PathTranslate(const IGPGraphicsPath& APath, float Dx, float Dy)
{
    if (!PathIsEmpty(APath))
        APath->Transform(QTransform::fromTranslate(Dx, Dy));
}

void TQkGDIPlusPath::PathTranslate(const IGPGraphicsPath& APath, const TGPPointF& DeltaPt)
{
    PathTranslate(APath, DeltaPt.X, DeltaPt.Y);
}

// The bounds move even if the path is null or empty, so they follow the requested shift rather
// than the path.
void TQkGDIPlusPath::PathTranslate_WithBounds(const IGPGraphicsPath& APath, const TGPPointF& DeltaPt,
                                              TGPRectF& ABounds)
{
    PathTranslate(APath, DeltaPt);
    ABounds.Offset(DeltaPt.X, DeltaPt.Y);
}

void TQkGDIPlusPath::PathScale(const IGPGraphicsPath& APath, float Sx, float Sy)
{
    if (!PathIsEmpty(APath))
        APath->Transform(QTransform::fromScale(Sx, Sy));
}

void TQkGDIPlusPath::PathScaleAt(const IGPGraphicsPath& APath, float Sx, float Sy, const TGPPointF& CenterPt)
{
    if (!PathIsEmpty(APath))
        APath->Transform(TQkGDIPlusTransform::GetMatrix_ScaleAt(CenterPt, Sx, Sy));
}

void TQkGDIPlusPath::PathScaleAt_WithBounds(const IGPGraphicsPath& APath, float Sx, float Sy,
                                            const TGPPointF& CenterPt, TGPRectF& ABounds)
{
    PathScaleAt(APath, Sx, Sy, CenterPt);
    ABounds = TQkGDIPlusTransform::Rect_ScaleAt(ABounds, CenterPt, Sx, Sy);
}

// The turn is about the origin, not the middle of the path; translate first to turn about another
// point.
void TQkGDIPlusPath::PathRotate(const IGPGraphicsPath& APath, float Angle_deg)
{
    if (!PathIsEmpty(APath))
        APath->Transform(QTransform().rotate(Angle_deg));
}

// Maps x to 2 * AxleX - x: with the axle at 10, x 3 becomes 17. Points on the axle stay.
void TQkGDIPlusPath::PathMirrorY(const IGPGraphicsPath& APath, float AxleX)
{
    if (!PathIsEmpty(APath))
        APath->Transform(QTransform(-1, 0, 0, 1, 2 * AxleX, 0));
}

void TQkGDIPlusPath::PathItalic(const IGPGraphicsPath& APath, float Angle_deg)
{
    if (PathIsEmpty(APath))
        return;
    const double shear = std::tan(Angle_deg * std::numbers::pi / 180.0);
    // Maps x to x - shear * y, so y = 0 stays fixed and points above it (negative y) lean right.
    // At 45 degrees a point at y -10 moves 10 to the right.
    APath->Transform(QTransform(1, 0, -shear, 1, 0, 0));
}

void TQkGDIPlusPath::PathTransform(const IGPGraphicsPath& APath, const IGPMatrix& AMatrix)
{
    if (!PathIsEmpty(APath) && AMatrix)
        APath->Transform(AMatrix);
}

// The path is replaced by the outline of its stroke; the pen colour has no effect on that shape.
void TQkGDIPlusPath::PathWiden_Solid(const IGPGraphicsPath& APath, float AThickness)
{
    if (!PathIsEmpty(APath))
        WidenWithPen(APath, TGPPen::Create(aclBlack, AThickness));
}

void TQkGDIPlusPath::PathWiden_Dashed(const IGPGraphicsPath& APath, float AThickness, const IGPGraphics& /*g*/,
                                      float ADashPattern_Length_Solid, float ADashPattern_Length_Gap)
{
    if (!PathIsEmpty(APath))
        WidenWithPen(APath, CreateWorldDashPen(aclBlack, AThickness, ADashPattern_Length_Solid, ADashPattern_Length_Gap));
}

void TQkGDIPlusPath::PathFill(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor,
                              bool bFillModeIsWind)
{
    PathFill(g, APath, TGPBrush::CreateSolid(AColor), bFillModeIsWind);
}

void TQkGDIPlusPath::PathFill(const IGPGraphics& g, const IGPGraphicsPath& APath, const IGPBrush& ABrush,
                              bool bFillModeIsWind)
{
    if (!g || !ABrush || PathIsEmpty(APath))
        return;
    // The fill mode is stored in the path and remains after the call.
    APath->SetFillMode(bFillModeIsWind ? FillModeWinding : FillModeAlternate);
    g->FillPath(ABrush, APath);
}

void TQkGDIPlusPath::PathFill_Rectangle(const IGPGraphics& g, const TGPRectF& ARectangle, TGPColor AColor)
{
    PathFill(g, CreateRect(ARectangle), AColor, true);
}

void TQkGDIPlusPath::PathStroke(const IGPGraphics& g, const IGPGraphicsPath& APath, const IGPPen& APen)
{
    if (!g || !APen || PathIsEmpty(APath))
        return;
    // This changes the caller's pen, which keeps the bevel join afterwards.
    APen->SetLineJoin(LineJoinBevel);
    g->DrawPath(APen, APath);
}

void TQkGDIPlusPath::PathStroke_Solid(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor,
                                      float APenWidth)
{
    PathStroke(g, APath, TGPPen::Create(AColor, APenWidth));
}

void TQkGDIPlusPath::PathStroke_Dashed(const IGPGraphics& g, const IGPGraphicsPath& APath, TGPColor AColor,
                                       float APenWidth, float ADashPatternLength_Solid, float ADashPatternLength_Gap)
{
    PathStroke(g, APath, CreateWorldDashPen(AColor, APenWidth, ADashPatternLength_Solid, ADashPatternLength_Gap));
}

void TQkGDIPlusPath::PathStroke_Rectangle(const IGPGraphics& g, const TGPRectF& ARectangle, TGPColor AColor,
                                          float APenWidth)
{
    PathStroke_Solid(g, CreateRect(ARectangle), AColor, APenWidth);
}
