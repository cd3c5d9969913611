/*
 * Implements a GDI+-style drawing layer on Qt: matrices, pens, brushes, paths, bitmaps and a
 * graphics context that paints through a QPainter. A path keeps parallel lists of points and type
 * bytes and becomes a QPainterPath when Qt has to stroke, clip or hit-test it. Strings added to a
 * path leave both outlines and a record of their layout, so a PDF painter can write them as text
 * while other painters fill the outlines. The graphics context holds the world transform, page
 * unit, page scale and smoothing in FState and pushes them to the painter after each change.
 */
#include "MyUtils.GDIPlus.Graphics.h"

#include "MyUtils.GDIPlus.FillCache.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

// Pixels per unit at the given resolution. At 96 dpi a point is 96 / 72 = 1.33 pixels and a
// millimetre 96 / 25.4 = 3.78. A unit without a case of its own, such as UnitWorld, counts as one
// pixel.
double GPUnitToPixelRatio(TGPUnit AUnit, float ADpi)
{
    switch (AUnit) {
    case UnitPoint:
        return ADpi / 72.0;
    case UnitInch:
        return ADpi;
    case UnitDocument:
        return ADpi / 300.0;
    case UnitMillimeter:
        return ADpi / 25.4;
    default:
        return 1.0;
    }
}

namespace {

QColor ToQColor(TGPColor AColor)
{
    // fromRgba keeps the alpha byte; building a QColor straight from the number would drop it and
    // make every colour opaque.
    return QColor::fromRgba(AColor);
}

// Runs ADraw, which draws text, in AColor; the painter's pen, brush and font
// are put back afterwards. Answers what ADraw answers. Set back one by one
// rather than through save() and restore(): a PDF writer flushes its whole
// graphics state at every restore, which cost more than the text itself.
template <typename TDraw>
bool DrawTextInColor(QPainter& APainter, TGPColor AColor, TDraw ADraw)
{
    // Held by value, so ADraw may change the painter's pen, brush and font without touching what
    // is put back below.
    const QPen pen = APainter.pen();
    const QBrush brush = APainter.brush();
    const QFont font = APainter.font();
    APainter.setPen(QPen(ToQColor(AColor)));
    APainter.setBrush(Qt::NoBrush);
    const bool bDrawn = ADraw();
    APainter.setFont(font);
    APainter.setBrush(brush);
    APainter.setPen(pen);
    return bDrawn;
}

QPointF ToQ(const TGPPointF& APt)
{
    return {APt.X, APt.Y};
}

TGPPointF FromQ(const QPointF& APt)
{
    return TGPPointF(APt);
}

} // namespace

// ---------------------------------------------------------------------------
// Matrix

IGPMatrix TGPMatrix::Create(float m11, float m12, float m21, float m22, float dx, float dy)
{
    // The order matches QTransform's: a point is a row vector, so x' = m11 * x + m21 * y + dx and
    // y' = m12 * x + m22 * y + dy.
    return FromQTransform(QTransform(m11, m12, m21, m22, dx, dy));
}

IGPMatrix TGPMatrix::FromQTransform(const QTransform& AT)
{
    auto m = std::make_shared<TGPMatrix>();
    m->FT = AT;
    return m;
}

// All the operations below end here. In a Qt product the left factor acts on a point first, so
// prepending puts AOp before the present transform. With FT scaling by 2 and AOp moving by 10, x =
// 1 becomes (1 + 10) * 2 = 22 when prepended and 1 * 2 + 10 = 12 when appended.
void TGPMatrix::Combine(const QTransform& AOp, TGPMatrixOrder AOrder)
{
    FT = AOrder == MatrixOrderPrepend ? AOp * FT : FT * AOp;
}

void TGPMatrix::Multiply(const TGPMatrix& AOther, TGPMatrixOrder AOrder)
{
    Combine(AOther.FT, AOrder);
}

void TGPMatrix::Translate(float dx, float dy, TGPMatrixOrder AOrder)
{
    Combine(QTransform::fromTranslate(dx, dy), AOrder);
}

void TGPMatrix::Scale(float sx, float sy, TGPMatrixOrder AOrder)
{
    Combine(QTransform::fromScale(sx, sy), AOrder);
}

void TGPMatrix::Rotate(float AAngle_deg, TGPMatrixOrder AOrder)
{
    Combine(QTransform().rotate(AAngle_deg), AOrder);
}

void TGPMatrix::Shear(float shx, float shy, TGPMatrixOrder AOrder)
{
    // Gives x' = x + shx * y and y' = y + shy * x; shy comes before shx because the second
    // argument is m12.
    Combine(QTransform(1, shy, shx, 1, 0, 0), AOrder);
}

// Leaves the matrix as it was and answers false when it is singular. The flag has to be checked,
// because inverted() returns the identity in that case, which would silently replace the
// transform.
bool TGPMatrix::Invert()
{
    bool bInvertible = false;
    const QTransform inv = FT.inverted(&bInvertible);
    if (bInvertible)
        FT = inv;
    return bInvertible;
}

TGPPointF TGPMatrix::TransformPoint(const TGPPointF& APt) const
{
    return FromQ(FT.map(ToQ(APt)));
}

void TGPMatrix::TransformPoints(std::vector<TGPPointF>& APoints) const
{
    for (auto& p : APoints)
        p = TransformPoint(p);
}

// ---------------------------------------------------------------------------
// Pen

IGPPen TGPPen::Create(TGPColor AColor, float AWidth)
{
    auto pen = std::make_shared<TGPPen>();
    pen->FColor = AColor;
    pen->FWidth = AWidth;
    return pen;
}

// A custom pattern set earlier stays in FCustomDash, so choosing DashStyleCustom again brings it
// back.
void TGPPen::SetDashStyle(TGPDashStyle A)
{
    FDashStyle = A;
}

// Lengths of dash and gap in turn, in multiples of the pen width: {3, 1} on a pen 2 wide gives
// dashes of 6 and gaps of 2. An empty list means a solid line, which ApplyStrokeStyle relies on.
std::vector<float> TGPPen::GetDashPattern() const
{
    switch (FDashStyle) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom:
        return FCustomDash;
    default:
        return {};
    }
}

void TGPPen::SetDashPattern(const std::vector<float>& APattern)
{
    // Setting a pattern also switches the style, since GetDashPattern hands out FCustomDash under
    // DashStyleCustom and no other style.
    FCustomDash = APattern;
    FDashStyle = DashStyleCustom;
}

namespace {

// Qt knows three caps; whatever is neither square nor round ends flat.
Qt::PenCapStyle ToQtCap(TGPLineCap ACap)
{
    switch (ACap) {
    case LineCapSquare:
        return Qt::SquareCap;
    case LineCapRound:
        return Qt::RoundCap;
    default:
        return Qt::FlatCap;
    }
}

Qt::PenJoinStyle ToQtJoin(TGPLineJoin AJoin)
{
    switch (AJoin) {
    case LineJoinBevel:
        return Qt::BevelJoin;
    case LineJoinRound:
        return Qt::RoundJoin;
    default:
        return Qt::MiterJoin;
    }
}

// Qt wants an even number of positive entries.
QList<qreal> ToQtDashes(const std::vector<float>& APattern)
{
    // Entries of zero or less become 0.001, and an odd list repeats its last entry: {3, 1, 1}
    // turns into {3, 1, 1, 1}, so dashes and gaps keep their places when the pattern starts over.
    // An empty list has an even size and never reaches back().
    QList<qreal> dashes;
    for (float v : APattern)
        dashes.append(std::max(0.001, static_cast<double>(v)));
    if (dashes.size() % 2 == 1)
        dashes.append(dashes.back());
    return dashes;
}

// The cap, join, miter limit and dashes, which a drawn stroke and its
// outline (QPen and QPainterPathStroker) take alike.
template <typename TStroke>
void ApplyStrokeStyle(TStroke& AStroke, TGPLineCap ACap, TGPLineJoin AJoin, float AMiterLimit,
                      const std::vector<float>& APattern, float ADashOffset)
{
    AStroke.setCapStyle(ToQtCap(ACap));
    AStroke.setJoinStyle(ToQtJoin(AJoin));
    AStroke.setMiterLimit(AMiterLimit);
    // A solid pen must skip this, because setting a pattern turns a QPen into a custom dash line.
    // The offset, like the pattern, counts in pen widths.
    if (!APattern.empty()) {
        AStroke.setDashPattern(ToQtDashes(APattern));
        AStroke.setDashOffset(ADashOffset);
    }
}

} // namespace

// Builds the Qt pen for a given scale, so callers make a new one for each drawing call. Both ends
// of the line take FStartCap, since a QPen has a single cap style.
QPen TGPPen::ToQPen(double ADevicePerWorld) const
{
    QPen pen(ToQColor(FColor));
    // A stroke under one device pixel becomes a hairline, which Qt draws one pixel wide whatever
    // the transform, so thin lines do not fade away when zoomed out. A width of 0.5 at a scale of
    // 1.5 is 0.75 pixels and gets the hairline; at a scale of 3 it is 1.5 pixels and keeps its
    // width.
    if (FWidth * ADevicePerWorld < 1.0) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(FWidth);
    }
    ApplyStrokeStyle(pen, FStartCap, FLineJoin, FMiterLimit, GetDashPattern(), FDashOffset);
    return pen;
}

// The same style for outlines computed as geometry. No device is known here, so the true width is
// used and the hairline rule of ToQPen does not apply; Widen, GetBounds and IsOutlineVisible
// therefore give the same result at every zoom.
void TGPPen::SetupStroker(QPainterPathStroker& AStroker) const
{
    AStroker.setWidth(FWidth);
    ApplyStrokeStyle(AStroker, FStartCap, FLineJoin, FMiterLimit, GetDashPattern(), FDashOffset);
}

// ---------------------------------------------------------------------------
// Brush

IGPBrush TGPBrush::CreateSolid(TGPColor AColor)
{
    auto brush = std::make_shared<TGPBrush>();
    brush->FColor1 = AColor;
    return brush;
}

IGPBrush TGPBrush::CreateLinearGradient(const TGPPointF& APt1, const TGPPointF& APt2, TGPColor AColor1,
                                        TGPColor AColor2)
{
    auto brush = std::make_shared<TGPBrush>();
    brush->FbGradient = true;
    brush->FPt1 = APt1;
    brush->FPt2 = APt2;
    brush->FColor1 = AColor1;
    brush->FColor2 = AColor2;
    return brush;
}

QBrush TGPBrush::ToQBrush() const
{
    if (!FbGradient)
        return QBrush(ToQColor(FColor1));
    QLinearGradient gradient(ToQ(FPt1), ToQ(FPt2));
    gradient.setColorAt(0, ToQColor(FColor1));
    gradient.setColorAt(1, ToQColor(FColor2));
    // Beyond the two points the colours start over from FColor1, as a GDI+ linear gradient tiles
    // by default; Qt's own default would hold the end colours instead.
    gradient.setSpread(QGradient::RepeatSpread);
    return QBrush(gradient);
}

// ---------------------------------------------------------------------------
// Path

IGPGraphicsPath TGPGraphicsPath::Create(TGPFillMode AFillMode)
{
    auto path = std::make_shared<TGPGraphicsPath>();
    path->FFillMode = AFillMode;
    return path;
}

// Builds a path from ready-made lists, cut to the shorter one: 5 points with 4 types give 4
// points. FPoints and FTypes must have equal length everywhere, as the loops of this class index
// both with one counter.
IGPGraphicsPath TGPGraphicsPath::Create(const std::vector<TGPPointF>& APoints, const std::vector<uint8_t>& ATypes,
                                        TGPFillMode AFillMode)
{
    auto path = Create(AFillMode);
    const size_t n = std::min(APoints.size(), ATypes.size());
    path->FPoints.assign(APoints.begin(), APoints.begin() + static_cast<std::ptrdiff_t>(n));
    path->FTypes.assign(ATypes.begin(), ATypes.begin() + static_cast<std::ptrdiff_t>(n));
    // A path has to open with a start point, so the first type is forced to one; its flag bits,
    // such as the close flag, are kept.
    if (n > 0)
        path->FTypes[0] = static_cast<uint8_t>((path->FTypes[0] & ~PathPointTypePathTypeMask) | PathPointTypeStart);
    // The last figure stays open for further segments unless its last point closes it.
    path->FbNewFigure = n == 0 || (path->FTypes.back() & PathPointTypeCloseSubpath);
    return path;
}

IGPGraphicsPath TGPGraphicsPath::FromQPainterPath(const QPainterPath& APath, TGPFillMode AFillMode)
{
    auto path = Create(AFillMode);
    path->AddQPainterPath(APath);
    return path;
}

// Also sets the fill mode back to alternate, so Flatten and Widen save the mode first and put it
// back afterwards.
void TGPGraphicsPath::Reset()
{
    FPoints.clear();
    FTypes.clear();
    FFillMode = FillModeAlternate;
    FbNewFigure = true;
    DropTextRuns();
}

// True when the text runs account for every point. With 40 points of glyphs and a rectangle of 4
// the sum is 40 against 44, so the answer is false. Adding up is enough because each run covers
// the points appended by its own AddString, so runs do not overlap.
bool TGPGraphicsPath::IsTextOnly() const
{
    if (!HasText())
        return false;
    size_t covered = 0;
    for (const TTextRun& run : *FTextRuns)
        covered += run.PointCount;
    return covered == FPoints.size();
}

// Draws the recorded strings instead of their outlines. The caller sets the colour beforehand, as
// FillPath does through DrawTextInColor.
void TGPGraphicsPath::DrawAsText(QPainter& APainter) const
{
    if (!FTextRuns)
        return;
    const QTransform outer = APainter.worldTransform();
    for (const TTextRun& run : *FTextRuns) {
        // The layout still has the coordinates of AddString. The run's own transform repeats what
        // Transform did to the points since then, and the painter's transform follows it.
        APainter.setWorldTransform(run.Transform * outer);
        run.Layout.DrawAsText(APainter, run.Text);
    }
    APainter.setWorldTransform(outer);
}

// The complement of DrawAsText: the figures that no text run covers, as a new path without runs.
// AddString appends whole figures, so leaving a run out never cuts a neighbouring figure in two.
IGPGraphicsPath TGPGraphicsPath::WithoutText() const
{
    std::vector<bool> bText(FPoints.size(), false);
    if (FTextRuns)
        for (const TTextRun& run : *FTextRuns)
            std::fill_n(bText.begin() + static_cast<std::ptrdiff_t>(run.PointStart), run.PointCount, true);
    auto rest = Create(FFillMode);
    for (size_t i = 0; i < FPoints.size(); ++i)
        if (!bText[i])
            rest->AppendPoint(FPoints[i], FTypes[i]);
    return rest;
}

// Adds runs whose PointStart counts from APointStart. A run at 0 appended to a path that held 12
// points is stored with PointStart 12.
void TGPGraphicsPath::AppendTextRuns(const std::vector<TTextRun>& ARuns, size_t APointStart)
{
    // Builds a new list rather than extending the present one, because the handle may be shared:
    // AddPath still holds the source's list here, and the source may be this very path.
    auto runs = std::make_shared<std::vector<TTextRun>>();
    if (FTextRuns)
        *runs = *FTextRuns;
    for (TTextRun run : ARuns) {
        run.PointStart += APointStart;
        runs->push_back(std::move(run));
    }
    FTextRuns = std::move(runs);
}

void TGPGraphicsPath::DropTextRuns() { FTextRuns.reset(); }

void TGPGraphicsPath::AppendPoint(const TGPPointF& APt, uint8_t AType)
{
    FPoints.push_back(APt);
    FTypes.push_back(AType);
}

// Brings the pen to APt before a segment is added. It begins a figure when none is open, adds a
// connecting line when the last point differs and adds nothing when it is the same. So the lines
// (0,0)-(10,0) and (10,0)-(10,5) give three points, while a second line from (12,0) would be
// linked by an extra segment.
void TGPGraphicsPath::ContinueFigureAt(const TGPPointF& APt)
{
    if (FbNewFigure || FPoints.empty()) {
        AppendPoint(APt, PathPointTypeStart);
        FbNewFigure = false;
    } else if (FPoints.back() != APt) {
        AppendPoint(APt, PathPointTypeLine);
    }
}

// Closing is a flag on the last point; the start point is not repeated. The next segment then
// begins a figure of its own, also when the path is still empty.
void TGPGraphicsPath::CloseFigure()
{
    if (!FTypes.empty())
        FTypes.back() |= PathPointTypeCloseSubpath;
    FbNewFigure = true;
}

void TGPGraphicsPath::CloseAllFigures()
{
    for (size_t i = 0; i < FTypes.size(); ++i) {
        // A figure ends at the last point of the path or just before the next start point.
        const bool bLastOfFigure =
            i + 1 == FTypes.size() || (FTypes[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        if (bLastOfFigure)
            FTypes[i] |= PathPointTypeCloseSubpath;
    }
    FbNewFigure = true;
}

int32_t TGPGraphicsPath::GetFigureCount() const
{
    return static_cast<int32_t>(std::count_if(FTypes.begin(), FTypes.end(), [](uint8_t t) {
        return (t & PathPointTypePathTypeMask) == PathPointTypeStart;
    }));
}

// Copies one figure, counted from 0, as outlines without text runs. With two figures an index of 2
// gives null, as the counter stops at 1; a negative index gives an empty path.
IGPGraphicsPath TGPGraphicsPath::GetFigure(int32_t AIndex) const
{
    int32_t figure = -1;
    auto result = Create();
    for (size_t i = 0; i < FPoints.size(); ++i) {
        if ((FTypes[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            ++figure;
        if (figure == AIndex)
            result->AppendPoint(FPoints[i], FTypes[i]);
        else if (figure > AIndex)
            break;
    }
    if (figure < AIndex)
        return nullptr;
    // Segments added to the copy begin a new figure instead of extending the one copied.
    result->FbNewFigure = true;
    return result;
}

void TGPGraphicsPath::AddLine(const TGPPointF& APt1, const TGPPointF& APt2)
{
    ContinueFigureAt(APt1);
    AppendPoint(APt2, PathPointTypeLine);
}

void TGPGraphicsPath::AddLines(const std::vector<TGPPointF>& APoints)
{
    if (APoints.empty())
        return;
    ContinueFigureAt(APoints[0]);
    for (size_t i = 1; i < APoints.size(); ++i)
        AppendPoint(APoints[i], PathPointTypeLine);
}

void TGPGraphicsPath::AddBezier(const TGPPointF& APt1, const TGPPointF& APt2, const TGPPointF& APt3,
                                const TGPPointF& APt4)
{
    ContinueFigureAt(APt1);
    AppendPoint(APt2, PathPointTypeBezier);
    AppendPoint(APt3, PathPointTypeBezier);
    AppendPoint(APt4, PathPointTypeBezier);
}

// Expects a start point and then three points for each curve. Points that do not fill a curve are
// left out: 8 points give two curves from the first 7. Fewer than 4 points add nothing.
void TGPGraphicsPath::AddBeziers(const std::vector<TGPPointF>& APoints)
{
    if (APoints.size() < 4)
        return;
    ContinueFigureAt(APoints[0]);
    for (size_t i = 1; i + 2 < APoints.size(); i += 3) {
        AppendPoint(APoints[i], PathPointTypeBezier);
        AppendPoint(APoints[i + 1], PathPointTypeBezier);
        AppendPoint(APoints[i + 2], PathPointTypeBezier);
    }
}

namespace {

// GDI+ names a point of an ellipse by the angle of the ray from the centre
// to it; Qt by the ellipse's parameter t (x = rx cos t, y = ry sin t). The
// parameter of such a ray angle, in the same turn (the two always lie in the
// same quadrant, so they differ by less than 90 degrees). Degrees.
double EllipseParameterOfRayAngle(double AAngle_deg, double Rx, double Ry)
{
    // On a circle the two angles agree, and without a positive radius there is no ellipse to
    // convert for. Written as a negated comparison, the test also catches NaN.
    if (!(Rx > 0) || !(Ry > 0) || Rx == Ry)
        return AAngle_deg;
    const double a = AAngle_deg * std::numbers::pi / 180.0;
    // With Rx = 20, Ry = 10 and a ray at 45 degrees this is atan2(2, 1) = 63.4 degrees; the point
    // there is (8.9, 8.9), which does lie on the 45 degree ray.
    const double t = std::atan2(Rx * std::sin(a), Ry * std::cos(a)) * 180.0 / std::numbers::pi;
    // atan2 answers within one turn around zero, so the result is moved to the turn of the input.
    // For 405 degrees the difference 63.4 - 405 = -341.6 reduces to 18.4, giving 423.4. Without
    // this a sweep across 180 degrees or a full turn would lose its length.
    return AAngle_deg + std::remainder(t - AAngle_deg, 360.0);
}

// The point of the ellipse in ARect at parameter t (degrees, clockwise).
QPointF EllipsePointAt(const QRectF& ARect, double AParameter_deg)
{
    const double t = AParameter_deg * std::numbers::pi / 180.0;
    return ARect.center() + QPointF(ARect.width() / 2 * std::cos(t), ARect.height() / 2 * std::sin(t));
}

// Moves element AIndex of APath onto APt, and with it the control point
// AControl next to it, so that the curve keeps its tangent there.
void MoveEndPoint(QPainterPath& APath, int AIndex, int AControl, const QPointF& APt)
{
    // Taken before the end point moves, since the control point has to shift by the same distance.
    const QPointF delta = APt - QPointF(APath.elementAt(AIndex));
    APath.setElementPositionAt(AIndex, APt.x(), APt.y());
    // The control index may lie outside the path or hit the move that opens it; neither is a
    // control point, so neither is shifted.
    if (AControl >= 0 && AControl < APath.elementCount() && !APath.elementAt(AControl).isMoveTo()) {
        const QPointF c = QPointF(APath.elementAt(AControl)) + delta;
        APath.setElementPositionAt(AControl, c.x(), c.y());
    }
}

// The Bézier segments of an elliptic arc in GDI+ angles (clockwise, y down,
// the angle of the ray from the centre); element 0 is the start point. Its
// two ends lie exactly on the ellipse (Qt places them on its Bézier
// approximation, a little off it).
QPainterPath ArcPath(const TGPRectF& ARect, float AStartAngle, float ASweepAngle)
{
    const QRectF r = ARect.ToQRectF();
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double start = EllipseParameterOfRayAngle(AStartAngle, rx, ry);
    // Start and end are converted separately, and each stays in its own turn, so their difference
    // keeps the sign and size of the sweep: from 0 with a sweep of 360 the end is 360, not 0.
    // Sweeps beyond a full turn in either direction are cut to one.
    const double end =
        EllipseParameterOfRayAngle(AStartAngle + std::clamp(ASweepAngle, -360.0f, 360.0f), rx, ry);
    QPainterPath p;
    // Qt counts its angles counter-clockwise, hence the minus signs here and in arcTo.
    p.arcMoveTo(r, -start);
    p.arcTo(r, -start, -(end - start));
    const int last = p.elementCount() - 1;
    // An arc without any segment is just its move, and there is no end to adjust.
    if (last >= 1) {
        MoveEndPoint(p, 0, 1, EllipsePointAt(r, start));
        MoveEndPoint(p, last, last - 1, EllipsePointAt(r, end));
    }
    return p;
}

// Cardinal spline control points between APoints[i] and APoints[i + 1].
void CardinalControls(const std::vector<TGPPointF>& APoints, size_t i, bool bClosed, float ATension, TGPPointF& c1,
                      TGPPointF& c2)
{
    // Each control point lies a third of the tension along the chord between the neighbours of its
    // end point. For an open curve through (0,0), (30,0), (60,30) with tension 0.5, t is 1/6, and
    // the first segment gets c1 = (5, 0) and c2 = (20, -5). There must be at least one point; both
    // callers ask for two.
    const size_t n = APoints.size();
    // The neighbours of a point: a closed curve wraps around, so the first point's predecessor is
    // the last one; an open curve repeats its end point instead. Adding n before the modulo keeps
    // index -1 from going negative.
    auto at = [&](std::ptrdiff_t k) {
        if (bClosed)
            return APoints[static_cast<size_t>((k + static_cast<std::ptrdiff_t>(n)) % static_cast<std::ptrdiff_t>(n))];
        return APoints[static_cast<size_t>(std::clamp<std::ptrdiff_t>(k, 0, static_cast<std::ptrdiff_t>(n) - 1))];
    };
    const auto k = static_cast<std::ptrdiff_t>(i);
    const TGPPointF p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const float t = ATension / 3.0f;
    c1 = {p1.X + t * (p2.X - p0.X), p1.Y + t * (p2.Y - p0.Y)};
    c2 = {p2.X - t * (p3.X - p1.X), p2.Y - t * (p3.Y - p1.Y)};
}

} // namespace

// Turns the Qt arc into points. Its opening move goes through ContinueFigureAt, so an arc added to
// an open figure is joined to it by a line instead of starting a new figure.
void TGPGraphicsPath::AddArc(const TGPRectF& ARect, float AStartAngle, float ASweepAngle)
{
    const QPainterPath arc = ArcPath(ARect, AStartAngle, ASweepAngle);
    for (int i = 0; i < arc.elementCount(); ++i) {
        const QPainterPath::Element e = arc.elementAt(i);
        // Qt stores a cubic curve as three elements, and only the first reports isCurveTo; the
        // other two are taken here and skipped.
        if (e.isCurveTo() && i + 2 < arc.elementCount()) {
            AppendPoint(FromQ(e), PathPointTypeBezier);
            AppendPoint(FromQ(arc.elementAt(i + 1)), PathPointTypeBezier);
            AppendPoint(FromQ(arc.elementAt(i + 2)), PathPointTypeBezier);
            i += 2;
        } else {
            ContinueFigureAt(FromQ(e));
        }
    }
}

// An open cardinal spline through all the points, one Bézier curve per gap: 4 points starting a
// new figure give 1 + 3 * 3 = 10 path points. A tension of 0 puts the control points on the end
// points, which makes straight lines.
void TGPGraphicsPath::AddCurve(const std::vector<TGPPointF>& APoints, float ATension)
{
    if (APoints.size() < 2)
        return;
    ContinueFigureAt(APoints[0]);
    for (size_t i = 0; i + 1 < APoints.size(); ++i) {
        TGPPointF c1, c2;
        CardinalControls(APoints, i, false, ATension, c1, c2);
        AppendPoint(c1, PathPointTypeBezier);
        AppendPoint(c2, PathPointTypeBezier);
        AppendPoint(APoints[i + 1], PathPointTypeBezier);
    }
}

void TGPGraphicsPath::AddClosedCurve(const std::vector<TGPPointF>& APoints, float ATension)
{
    if (APoints.size() < 2)
        return;
    // Ends any open figure without closing it, so that the curve is not linked to earlier
    // segments.
    FbNewFigure = true;
    ContinueFigureAt(APoints[0]);
    // One curve more than AddCurve makes: the last one leads from the last point back to the
    // first, so 3 points give 1 + 3 * 3 = 10 path points.
    for (size_t i = 0; i < APoints.size(); ++i) {
        TGPPointF c1, c2;
        CardinalControls(APoints, i, true, ATension, c1, c2);
        AppendPoint(c1, PathPointTypeBezier);
        AppendPoint(c2, PathPointTypeBezier);
        AppendPoint(APoints[(i + 1) % APoints.size()], PathPointTypeBezier);
    }
    CloseFigure();
}

// Four points are enough, because the close flag supplies the fourth side. A figure still open
// before the call stays open and separate.
void TGPGraphicsPath::AddRectangle(const TGPRectF& ARect)
{
    FbNewFigure = true;
    AddLines({{ARect.X, ARect.Y},
              {ARect.GetRight(), ARect.Y},
              {ARect.GetRight(), ARect.GetBottom()},
              {ARect.X, ARect.GetBottom()}});
    CloseFigure();
}

void TGPGraphicsPath::AddRectangles(const std::vector<TGPRectF>& ARects)
{
    for (const auto& r : ARects)
        AddRectangle(r);
}

void TGPGraphicsPath::AddEllipse(const TGPRectF& ARect)
{
    FbNewFigure = true;
    AddArc(ARect, 0, 360);
    CloseFigure();
}

void TGPGraphicsPath::AddPolygon(const std::vector<TGPPointF>& APoints)
{
    if (APoints.size() < 2)
        return;
    FbNewFigure = true;
    AddLines(APoints);
    CloseFigure();
}

// The figure starts at the centre of the rectangle. AddArc then draws the first straight side by
// joining the arc to that point, and closing the figure draws the second one.
void TGPGraphicsPath::AddPie(const TGPRectF& ARect, float AStartAngle, float ASweepAngle)
{
    FbNewFigure = true;
    ContinueFigureAt({ARect.X + ARect.Width / 2, ARect.Y + ARect.Height / 2});
    AddArc(ARect, AStartAngle, ASweepAngle);
    CloseFigure();
}

// Appends the source's figures. With bConnect and an open figure here, the source's first point
// becomes a line to it, or is dropped when it equals the present last point; later figures of the
// source keep their own start points.
void TGPGraphicsPath::AddPath(const IGPGraphicsPath& ASource, bool bConnect)
{
    if (!ASource || ASource->FPoints.empty())
        return;
    // Copy first: the source may be this path.
    const std::vector<TGPPointF> points = ASource->FPoints;
    const std::vector<uint8_t> types = ASource->FTypes;
    const TTextRuns sourceRuns = ASource->FTextRuns;
    // The number of points before the source's are appended, which is what its text runs have to
    // be shifted by.
    const size_t start = FPoints.size();
    const bool bJoin = bConnect && !FbNewFigure && !FPoints.empty();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 && bJoin) {
            if (FPoints.back() != points[0])
                AppendPoint(points[0], static_cast<uint8_t>(PathPointTypeLine | (types[0] & PathPointTypeCloseSubpath)));
            else if (types[0] & PathPointTypeCloseSubpath)
                FTypes.back() |= PathPointTypeCloseSubpath;
        } else {
            AppendPoint(points[i], types[i]);
        }
    }
    // The last point appended decides whether later segments extend the source's last figure.
    // FTypes cannot be empty here, since an empty source has already returned.
    FbNewFigure = (FTypes.back() & PathPointTypeCloseSubpath) != 0;
    // A joined first figure is no longer a glyph of its own: the source's
    // strings then stay outlines.
    if (sourceRuns && !bJoin)
        AppendTextRuns(*sourceRuns, start);
}

// Adds outlines that must not be linked to what comes before or after. The flag set at the end
// matters for glyphs whose last figure is open and for a blank string, which adds no points at
// all.
void TGPGraphicsPath::AddSeparateFigures(const QPainterPath& AFigure)
{
    FbNewFigure = true;
    AddQPainterPath(AFigure);
    FbNewFigure = true;
}

void TGPGraphicsPath::AddQPainterPath(const QPainterPath& APath)
{
    size_t figureStart = FPoints.size();
    // A Qt subpath that returns to its start is a closed figure.
    auto finishFigure = [&]() {
        // A closing line back to the start is dropped and replaced by the close flag, so a Qt
        // rectangle of 5 elements becomes 4 points. The end point of a curve has to stay, as it
        // belongs to its group of three. Asking for two points keeps a lone start point from being
        // compared with itself.
        if (FPoints.size() >= figureStart + 2 && FPoints.back() == FPoints[figureStart]) {
            if ((FTypes.back() & PathPointTypePathTypeMask) == PathPointTypeLine) {
                FPoints.pop_back();
                FTypes.pop_back();
            }
            FTypes.back() |= PathPointTypeCloseSubpath;
        }
    };
    for (int i = 0; i < APath.elementCount(); ++i) {
        const QPainterPath::Element e = APath.elementAt(i);
        if (e.isMoveTo()) {
            // Finishes the figure before this move; the one after the last move is finished behind
            // the loop.
            if (i > 0)
                finishFigure();
            figureStart = FPoints.size();
            AppendPoint(FromQ(e), PathPointTypeStart);
        } else if (e.isCurveTo() && i + 2 < APath.elementCount()) {
            AppendPoint(FromQ(e), PathPointTypeBezier);
            AppendPoint(FromQ(APath.elementAt(i + 1)), PathPointTypeBezier);
            AppendPoint(FromQ(APath.elementAt(i + 2)), PathPointTypeBezier);
            i += 2;
        } else {
            AppendPoint(FromQ(e), PathPointTypeLine);
        }
    }
    if (APath.elementCount() > 0) {
        finishFigure();
        FbNewFigure = (FTypes.back() & PathPointTypeCloseSubpath) != 0;
    }
}

void TGPGraphicsPath::AddString(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle,
                                float AEmSize, const TGPPointF& AOrigin, const IGPStringFormat& AFormat)
{
    AddString(AText, AFamily, AStyle, AEmSize, TGPRectF(AOrigin.X, AOrigin.Y, 0, 0), AFormat);
}

void TGPGraphicsPath::AddString(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle,
                                float AEmSize, const TGPRectF& ALayoutRect, const IGPStringFormat& AFormat)
{
    // The outlines are added in any case, since bounds, hit tests and painters that draw no text
    // need them. The run is a second description of the same points.
    const TGPTextLayout layout = LayoutText(AText, AFamily, AStyle, AEmSize, ALayoutRect, AFormat.get());
    const size_t before = FPoints.size();
    AddSeparateFigures(layout.ToPath(AText));
    if (layout.CanDrawAsText())
        AppendTextRuns({TTextRun{layout, AText, QTransform(), 0, FPoints.size() - before}}, before);
}

// Reverses the direction of every figure and the order of the figures, working from the end of the
// path in whole figures.
void TGPGraphicsPath::Reverse()
{
    std::vector<TGPPointF> points;
    std::vector<uint8_t> types;
    points.reserve(FPoints.size());
    types.reserve(FTypes.size());
    // Figures from last to first, each read backwards: the type of a point is
    // that of the segment which now ends at it.
    size_t end = FPoints.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (FTypes[start] & PathPointTypePathTypeMask) != PathPointTypeStart)
            --start;
        // Read before the figure is turned round, since the flag sits on its old last point and
        // must move to its new last point, the former start.
        const bool bClosed = (FTypes[end - 1] & PathPointTypeCloseSubpath) != 0;
        for (size_t k = end; k-- > start;) {
            // For A start, B line and C, D, E one curve, the new order is E start, then D, C and B
            // as curve points and A as a line point. The curve from B to E thus still has its
            // three points, now running from E to B.
            const uint8_t type =
                k == end - 1 ? PathPointTypeStart : static_cast<uint8_t>(FTypes[k + 1] & PathPointTypePathTypeMask);
            points.push_back(FPoints[k]);
            types.push_back(type);
        }
        if (bClosed)
            types.back() |= PathPointTypeCloseSubpath;
        end = start;
    }
    FPoints = std::move(points);
    FTypes = std::move(types);
    // The outlines no longer run as the glyphs do.
    DropTextRuns();
}

void TGPGraphicsPath::Transform(const IGPMatrix& AMatrix)
{
    if (AMatrix)
        Transform(AMatrix->ToQTransform());
}

// Moves the points and the text runs together, so that text drawn from the runs falls on the
// outlines.
void TGPGraphicsPath::Transform(const QTransform& AT)
{
    for (auto& p : FPoints)
        p = FromQ(AT.map(ToQ(p)));
    if (!FTextRuns)
        return;
    // Works on a copy of the list, because another path may hold the same one and its points have
    // not moved.
    auto runs = std::make_shared<std::vector<TTextRun>>(*FTextRuns);
    for (TTextRun& run : *runs)
        run.Transform *= AT;
    FTextRuns = std::move(runs);
}

// Replaces the path by straight segments, after applying the matrix if there is one. The outline
// is taken out before Reset empties the path, and the text runs go with it, since the points no
// longer match the glyph outlines.
void TGPGraphicsPath::Flatten(const IGPMatrix& AMatrix, float /*AFlatness*/)
{
    QPainterPath source = ToQPainterPath();
    if (AMatrix)
        source = AMatrix->ToQTransform().map(source);
    QPainterPath flat;
    for (const QPolygonF& polygon : source.toSubpathPolygons())
        flat.addPolygon(polygon);
    const TGPFillMode mode = FFillMode;
    Reset();
    FFillMode = mode;
    AddQPainterPath(flat);
}

// Replaces the path by the outline of its stroke. The matrix comes before the stroking, so the pen
// width counts in transformed units: with a matrix scaling by 2 and a pen 1 wide, the doubled path
// gets an outline 1 wide. Without a pen, or for an empty path, nothing changes.
void TGPGraphicsPath::Widen(const IGPPen& APen, const IGPMatrix& AMatrix, float AFlatness)
{
    if (!APen || FPoints.empty())
        return;
    QPainterPath source = ToQPainterPath();
    if (AMatrix)
        source = AMatrix->ToQTransform().map(source);
    QPainterPathStroker stroker;
    APen->SetupStroker(stroker);
    stroker.setCurveThreshold(AFlatness);
    const QPainterPath outline = stroker.createStroke(source);
    const TGPFillMode mode = FFillMode;
    Reset();
    FFillMode = mode;
    AddQPainterPath(outline);
}

namespace {

// The smallest rectangle holding the points added to it, in double precision.
class TBoundsAccumulator {
public:
    void Add(double X, double Y)
    {
        FMinX = std::min(FMinX, X);
        FMinY = std::min(FMinY, Y);
        FMaxX = std::max(FMaxX, X);
        FMaxY = std::max(FMaxY, Y);
    }
    void Add(const TGPPointF& P) { Add(P.X, P.Y); }
    // The cubic curve's end points and its turning points between them.
    void AddBezier(const TGPPointF& P0, const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3)
    {
        // Control points are not added, as the curve need not reach them. With y values 0, 10, 10,
        // 0 the turning point is at t = 0.5, where y is 0.375 * 10 + 0.375 * 10 = 7.5, so the box
        // ends at 7.5 and not at 10.
        Add(P0);
        Add(P3);
        // Room for two turning points in x and two in y; those for y are written behind the ones
        // found for x.
        double ts[4];
        int count = TurningPoints(P0.X, P1.X, P2.X, P3.X, ts);
        count += TurningPoints(P0.Y, P1.Y, P2.Y, P3.Y, ts + count);
        for (int k = 0; k < count; ++k) {
            const double t = ts[k], u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Add(a * P0.X + b * P1.X + c * P2.X + d * P3.X, a * P0.Y + b * P1.Y + c * P2.Y + d * P3.Y);
        }
    }
    TGPRectF Rect() const
    {
        return TGPRectF(QRectF(QPointF(FMinX, FMinY), QPointF(FMaxX, FMaxY)));
    }

private:
    // The t in (0, 1) where the derivative of one coordinate vanishes.
    static int TurningPoints(double p0, double p1, double p2, double p3, double* ts)
    {
        // The derivative divided by 3 is a * t * t + b * t + c. For the values 0, 10, 10, 0 this
        // gives a = 0, b = -20 and c = 10.
        const double a = -p0 + 3 * p1 - 3 * p2 + p3;
        const double b = 2 * (p0 - 2 * p1 + p2);
        const double c = p1 - p0;
        int count = 0;
        const auto keep = [&](double t) {
            if (t > 0 && t < 1)
                ts[count++] = t;
        };
        // Without a square term the equation is linear, and the formula below would divide by
        // almost zero. In the example above -c / b is 0.5. If b vanishes too, the coordinate runs
        // evenly and has no turning point.
        if (std::abs(a) < 1e-12) {
            if (std::abs(b) > 1e-12)
                keep(-c / b);
            return count;
        }
        const double disc = b * b - 4 * a * c;
        // No real root means that the coordinate runs one way along the whole curve, so its end
        // points suffice.
        if (disc < 0)
            return 0;
        const double root = std::sqrt(disc);
        keep((-b + root) / (2 * a));
        keep((-b - root) / (2 * a));
        return count;
    }

    // Starts inside out, so the first point added sets all four limits. Rect() makes sense only
    // after at least one Add, which is why GetBounds returns early for an empty path.
    double FMinX = 1e300, FMinY = 1e300, FMaxX = -1e300, FMaxY = -1e300;
};

} // namespace

// Read straight from the points, the same figures as ToQPainterPath: a start
// point followed by another start point is dropped, as a Qt path drops a
// move that another move follows.
TGPRectF TGPGraphicsPath::PointsBounds() const
{
    TBoundsAccumulator bounds;
    const size_t n = FPoints.size();
    // The latest start point not yet counted; the next one replaces it, and any segment counts it
    // first.
    const TGPPointF* pendingStart = nullptr;
    const auto flushStart = [&] {
        if (pendingStart)
            bounds.Add(*pendingStart);
        pendingStart = nullptr;
    };
    for (size_t i = 0; i < n; ++i) {
        const uint8_t kind = FTypes[i] & PathPointTypePathTypeMask;
        // The first point is taken as a start whatever its type, so FPoints[i - 1] exists wherever
        // a curve is measured below.
        if (kind == PathPointTypeStart || i == 0) {
            pendingStart = &FPoints[i];
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            flushStart();
            bounds.AddBezier(FPoints[i - 1], FPoints[i], FPoints[i + 1], FPoints[i + 2]);
            i += 2;
        } else {
            flushStart();
            bounds.Add(FPoints[i]);
        }
    }
    // A start point at the very end has no successor and still counts: a path of one point has a
    // box of no size at that point.
    flushStart();
    return bounds.Rect();
}

TGPRectF TGPGraphicsPath::GetBounds(const IGPMatrix& AMatrix, const IGPPen& APen) const
{
    if (FPoints.empty())
        return {};
    // Every symbol measures the ink of its paths: no Qt path for that.
    if (!AMatrix && !APen)
        return PointsBounds();
    // The matrix is applied before the stroke, as in Widen, so the pen adds its width unscaled to
    // the transformed path.
    QPainterPath p = ToQPainterPath();
    if (AMatrix)
        p = AMatrix->ToQTransform().map(p);
    if (APen) {
        QPainterPathStroker stroker;
        APen->SetupStroker(stroker);
        p = stroker.createStroke(p);
    }
    return TGPRectF(p.boundingRect());
}

bool TGPGraphicsPath::IsVisible(const TGPPointF& APt) const
{
    // Inside follows the fill mode: with alternate filling a point within the inner of two nested
    // figures is outside.
    return !FPoints.empty() && ToQPainterPath().contains(ToQ(APt));
}

bool TGPGraphicsPath::IsOutlineVisible(const TGPPointF& APt, const IGPPen& APen) const
{
    if (!APen || FPoints.empty())
        return false;
    QPainterPathStroker stroker;
    APen->SetupStroker(stroker);
    QPainterPath outline = stroker.createStroke(ToQPainterPath());
    // A stroke's outline overlaps itself, for example at joins and crossings; under the odd-even
    // rule such spots would count as outside.
    outline.setFillRule(Qt::WindingFill);
    return outline.contains(ToQ(APt));
}

QPainterPath TGPGraphicsPath::ToQPainterPath() const
{
    QPainterPath p;
    p.setFillRule(FFillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t n = FPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t kind = FTypes[i] & PathPointTypePathTypeMask;
        // The point whose close flag counts: the point itself, or the third point of a curve. The
        // loop also goes on from there. Curve points at the end of the path that do not make up
        // three are drawn as lines.
        size_t last = i;
        if (kind == PathPointTypeStart || i == 0) {
            p.moveTo(ToQ(FPoints[i]));
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            p.cubicTo(ToQ(FPoints[i]), ToQ(FPoints[i + 1]), ToQ(FPoints[i + 2]));
            last = i + 2;
        } else {
            p.lineTo(ToQ(FPoints[i]));
        }
        if (FTypes[last] & PathPointTypeCloseSubpath)
            p.closeSubpath();
        i = last;
    }
    return p;
}

// ---------------------------------------------------------------------------
// Bitmap

namespace {

struct TPixelFormatRow {
    TGPPixelFormat Format;
    QImage::Format ImageFormat;
};

// Read in both directions. A pixel format without a row is created as 32-bit ARGB, and an image
// whose Qt format has no row, which FromImage accepts, reports PixelFormatUndefined.
constexpr TPixelFormatRow PixelFormats[] = {
    {PixelFormat32bppARGB, QImage::Format_ARGB32},
    {PixelFormat32bppPARGB, QImage::Format_ARGB32_Premultiplied},
    {PixelFormat32bppRGB, QImage::Format_RGB32},
    {PixelFormat24bppRGB, QImage::Format_RGB888},
};

QImage::Format ToQImageFormat(TGPPixelFormat AFormat)
{
    for (const TPixelFormatRow& row : PixelFormats)
        if (row.Format == AFormat)
            return row.ImageFormat;
    return QImage::Format_ARGB32;
}

} // namespace

IGPBitmap TGPBitmap::Create(int32_t AWidth, int32_t AHeight, TGPPixelFormat AFormat)
{
    auto bitmap = std::make_shared<TGPBitmap>();
    // At least one pixel each way, since a QImage of size zero is null and cannot be painted on.
    bitmap->FImage = QImage(std::max(1, AWidth), std::max(1, AHeight), ToQImageFormat(AFormat));
    // A new QImage has uninitialised memory, so it has to be filled before anything is blended
    // onto it.
    bitmap->FImage.fill(Qt::transparent);
    return bitmap;
}

IGPBitmap TGPBitmap::FromImage(const QImage& AImage)
{
    auto bitmap = std::make_shared<TGPBitmap>();
    // QImage shares its pixels until one side writes, so this is cheap and later changes do not
    // reach the caller's image.
    bitmap->FImage = AImage;
    return bitmap;
}

TGPPixelFormat TGPBitmap::GetPixelFormat() const
{
    for (const TPixelFormatRow& row : PixelFormats)
        if (row.ImageFormat == FImage.format())
            return row.Format;
    return PixelFormatUndefined;
}

// Outside the image the answer is 0, transparent black; SetPixel ignores such positions.
TGPColor TGPBitmap::GetPixel(int32_t x, int32_t y) const
{
    return FImage.valid(x, y) ? FImage.pixel(x, y) : 0;
}

void TGPBitmap::SetPixel(int32_t x, int32_t y, TGPColor AColor)
{
    if (FImage.valid(x, y))
        FImage.setPixel(x, y, AColor);
}

// ---------------------------------------------------------------------------
// Graphics

IGPGraphics TGPGraphics::Begin(QPainter* APainter, bool bOwnsPainter, float ADpiX, float ADpiY)
{
    IGPGraphics g(new TGPGraphics);
    g->FPainter = APainter;
    g->FbOwnsPainter = bOwnsPainter;
    g->FDpiX = ADpiX > 0 ? ADpiX : 96;
    g->FDpiY = ADpiY > 0 ? ADpiY : 96;
    const QPaintEngine* engine = APainter->paintEngine();
    // Only a PDF keeps strings as text; on every other engine glyphs are filled as outlines.
    g->FbTextAsText = engine && engine->type() == QPaintEngine::Pdf;
    // A borrowed painter is saved once here and restored by the destructor, so the caller gets it
    // back as it was. An owned painter is ended instead.
    if (!bOwnsPainter)
        APainter->save();
    // Whatever transform a borrowed painter brings along stays the outermost one. It has to be
    // read before ApplyTransform, which overwrites the painter's transform with a product that
    // contains it.
    g->FBase = APainter->worldTransform();
    g->ApplyTransform();
    g->ApplySmoothing(false);
    return g;
}

IGPGraphics TGPGraphics::FromImage(QImage* AImage, float ADpiX, float ADpiY)
{
    if (!AImage || AImage->isNull())
        return nullptr;
    // The unique_ptr frees the painter when begin fails; after that release() hands it to the
    // graphics object, whose destructor deletes it.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(AImage))
        return nullptr;
    // An image states its resolution in dots per metre: 3780 * 0.0254 gives about 96 dpi. Should
    // that be zero as well, Begin falls back on 96.
    const float dpiX = ADpiX > 0 ? ADpiX : static_cast<float>(AImage->dotsPerMeterX() * 0.0254);
    const float dpiY = ADpiY > 0 ? ADpiY : static_cast<float>(AImage->dotsPerMeterY() * 0.0254);
    return Begin(painter.release(), true, dpiX, dpiY);
}

IGPGraphics TGPGraphics::FromPaintDevice(QPaintDevice* ADevice, float ADpiX, float ADpiY)
{
    if (!ADevice)
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(ADevice))
        return nullptr;
    const float dpiX = ADpiX > 0 ? ADpiX : static_cast<float>(ADevice->logicalDpiX());
    const float dpiY = ADpiY > 0 ? ADpiY : static_cast<float>(ADevice->logicalDpiY());
    return Begin(painter.release(), true, dpiX, dpiY);
}

// Draws through a painter that remains the caller's. It must be active already and must outlive
// this object, because the destructor still calls restore() on it.
IGPGraphics TGPGraphics::FromPainter(QPainter* APainter, float ADpiX, float ADpiY)
{
    if (!APainter || !APainter->isActive())
        return nullptr;
    QPaintDevice* device = APainter->device();
    const float dpiX = ADpiX > 0 ? ADpiX : static_cast<float>(device ? device->logicalDpiX() : 96);
    const float dpiY = ADpiY > 0 ? ADpiY : static_cast<float>(device ? device->logicalDpiY() : 96);
    return Begin(APainter, false, dpiX, dpiY);
}

// A graphics object for measuring without a target. The small image only gives the painter
// something to be active on; its size plays no part in text layout.
IGPGraphics TGPGraphics::CreateForMeasuring(float ADpiX, float ADpiY)
{
    auto image = std::make_unique<QImage>(16, 16, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    IGPGraphics g = FromImage(image.get(), ADpiX, ADpiY);
    // The image has to live as long as the painter works on it. The destructor ends the painter in
    // its body, before the members, and with them this image, are destroyed.
    if (g)
        g->FOwnImage = std::move(image);
    return g;
}

TGPGraphics::~TGPGraphics()
{
    if (!FPainter)
        return;
    if (FbOwnsPainter) {
        // The owner of the device may have ended the painter already (a
        // paint box does so before it frees its bitmap).
        if (FPainter->isActive())
            FPainter->end();
        delete FPainter;
    } else {
        // Save levels never restored may still hold painter saves. They are undone first, so that
        // the last restore() matches the save() made in Begin.
        for (const TSavedState& saved : FSaved)
            if (saved.bPainterSaved)
                FPainter->restore();
        FPainter->restore();
    }
}

// Device pixels per page unit across, with the page scale included: millimetres at 96 dpi and a
// page scale of 2 give 7.56. The vertical ratio is separate, as a device may have two resolutions.
double TGPGraphics::GetPagePixelRatioX() const
{
    return GPUnitToPixelRatio(FState.PageUnit, FDpiX) * FState.PageScale;
}

double TGPGraphics::GetPagePixelRatioY() const
{
    return GPUnitToPixelRatio(FState.PageUnit, FDpiY) * FState.PageScale;
}

QTransform TGPGraphics::GetDeviceTransform() const
{
    // World coordinates pass the world transform first and are then scaled from page units to
    // pixels, so translations in the world transform count in page units.
    return FState.World * QTransform::fromScale(GetPagePixelRatioX(), GetPagePixelRatioY());
}

void TGPGraphics::ApplyTransform()
{
    FPainter->setWorldTransform(GetDeviceTransform() * FBase);
}

void TGPGraphics::ApplySmoothing(bool bAntialias)
{
    FPainter->setRenderHint(QPainter::Antialiasing, bAntialias);
}

// The mean scale from world units to device pixels, used to decide on hairlines. The determinant
// is the area factor, so scales of 2 and 8 give the root of 16, which is 4. Rotation does not
// change it, and abs() allows for mirroring.
double TGPGraphics::DevicePerWorld() const
{
    return std::sqrt(std::abs((GetDeviceTransform() * FBase).determinant()));
}

void TGPGraphics::SetPageUnit(TGPUnit AUnit)
{
    FState.PageUnit = AUnit;
    ApplyTransform();
}

void TGPGraphics::SetPageScale(float AScale)
{
    FState.PageScale = AScale;
    ApplyTransform();
}

// A null matrix means the identity here, whereas MultiplyTransform ignores one.
void TGPGraphics::SetTransform(const IGPMatrix& AMatrix)
{
    SetTransform(AMatrix ? AMatrix->ToQTransform() : QTransform());
}

void TGPGraphics::SetTransform(const QTransform& AT)
{
    FState.World = AT;
    ApplyTransform();
}

void TGPGraphics::ResetTransform()
{
    SetTransform(QTransform());
}

void TGPGraphics::MultiplyTransform(const IGPMatrix& AMatrix, TGPMatrixOrder AOrder)
{
    if (!AMatrix)
        return;
    // A scratch matrix, so that the order rules stay in TGPMatrix::Combine; the three methods
    // below do the same.
    TGPMatrix m;
    m.SetQTransform(FState.World);
    m.Multiply(*AMatrix, AOrder);
    SetTransform(m.ToQTransform());
}

void TGPGraphics::TranslateTransform(float dx, float dy, TGPMatrixOrder AOrder)
{
    TGPMatrix m;
    m.SetQTransform(FState.World);
    m.Translate(dx, dy, AOrder);
    SetTransform(m.ToQTransform());
}

void TGPGraphics::ScaleTransform(float sx, float sy, TGPMatrixOrder AOrder)
{
    TGPMatrix m;
    m.SetQTransform(FState.World);
    m.Scale(sx, sy, AOrder);
    SetTransform(m.ToQTransform());
}

void TGPGraphics::RotateTransform(float AAngle_deg, TGPMatrixOrder AOrder)
{
    TGPMatrix m;
    m.SetQTransform(FState.World);
    m.Rotate(AAngle_deg, AOrder);
    SetTransform(m.ToQTransform());
}

void TGPGraphics::SetSmoothingMode(TGPSmoothingMode AMode)
{
    FState.Smoothing = AMode;
    ApplySmoothing(AMode == SmoothingModeAntiAlias || AMode == SmoothingModeHighQuality);
}

// Transforms and smoothing are this object's own state and are put back from
// it; the painter's state is saved only when the clip changes after a Save
// (every symbol of a score saves and restores around its drawing, and a
// painter save copies the whole painter state).
uint32_t TGPGraphics::Save()
{
    // The answer is the new depth, counted from 1, so 0 is never a valid state. The painter is not
    // saved yet, which the false records.
    FSaved.push_back({FState, false});
    return static_cast<uint32_t>(FSaved.size());
}

// Must run before every change of the clip. It saves the painter once per level; the second clip
// change within a level finds the flag set. With no Save pending there is nothing to go back to,
// and the clip simply stays.
void TGPGraphics::SavePainterForClip()
{
    if (!FSaved.empty() && !FSaved.back().bPainterSaved) {
        FPainter->save();
        FSaved.back().bPainterSaved = true;
    }
}

void TGPGraphics::Restore(uint32_t AState)
{
    if (AState == 0 || AState > FSaved.size())
        return;
    // Unwinds every level down to and including AState: after three saves, Restore(2) undoes the
    // third and the second and leaves one. A state of 0 or one already undone is ignored.
    while (FSaved.size() >= AState) {
        FState = FSaved.back().State;
        if (FSaved.back().bPainterSaved)
            FPainter->restore();
        FSaved.pop_back();
    }
    // A painter restore brings back the transform and hints from the moment of the clip change,
    // which may differ from FState. Both are therefore set again, after the loop.
    ApplyTransform();
    SetSmoothingMode(FState.Smoothing);
}

void TGPGraphics::SetClip(const TGPRectF& ARect, TGPCombineMode AMode)
{
    SavePainterForClip();
    // Intersecting narrows the present clip; any other mode replaces it. The rectangle is in world
    // units under the transform of this moment.
    FPainter->setClipRect(ARect.ToQRectF(), AMode == CombineModeIntersect ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TGPGraphics::SetClip(const IGPGraphicsPath& APath, TGPCombineMode AMode)
{
    if (!APath)
        return;
    SavePainterForClip();
    FPainter->setClipPath(APath->ToQPainterPath(), AMode == CombineModeIntersect ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TGPGraphics::ResetClip()
{
    SavePainterForClip();
    FPainter->setClipping(false);
}

bool TGPGraphics::IsClipEmpty() const
{
    return FPainter->hasClipping() && FPainter->clipBoundingRect().isEmpty();
}

// The clip in world units. Without a clip it is the whole device mapped back through the inverse
// transform: 960 pixels at a scale of 2 are 480 units.
TGPRectF TGPGraphics::GetClipBounds() const
{
    if (FPainter->hasClipping())
        return TGPRectF(FPainter->clipBoundingRect());
    const QPaintDevice* device = FPainter->device();
    const QRectF deviceRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    return TGPRectF(FPainter->worldTransform().inverted().mapRect(deviceRect));
}

void TGPGraphics::Clear(TGPColor AColor)
{
    const QPaintDevice* device = FPainter->device();
    if (!device)
        return;
    FPainter->save();
    // The rectangle below is in device pixels, so no transform may act on it.
    FPainter->resetTransform();
    // Source mode replaces the pixels together with their alpha. Under normal blending, clearing
    // with a transparent colour would leave the old picture in place.
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->fillRect(QRect(0, 0, device->width(), device->height()), ToQColor(AColor));
    FPainter->restore();
}

void TGPGraphics::FillQPath(const QPainterPath& APath, const QBrush& ABrush, bool bAntialias)
{
    const bool bWas = FPainter->testRenderHint(QPainter::Antialiasing);
    FPainter->setRenderHint(QPainter::Antialiasing, bAntialias);
    FPainter->fillPath(APath, ABrush);
    FPainter->setRenderHint(QPainter::Antialiasing, bWas);
}

void TGPGraphics::FillPath(const IGPBrush& ABrush, const IGPGraphicsPath& APath)
{
    if (!ABrush || !APath || APath->GetPointCount() == 0)
        return;
    // Text is written as text for a plain colour only; with a gradient the glyphs are filled as
    // outlines like any other figure.
    if (FbTextAsText && ABrush->IsSolid() && APath->HasText()) {
        DrawTextInColor(*FPainter, ABrush->GetColor(), [&] {
            APath->DrawAsText(*FPainter);
            return true;
        });
        // Underlines, dots and lines drawn with the glyphs stay outlines.
        const IGPGraphicsPath rest = APath->WithoutText();
        if (rest->GetPointCount() > 0)
            FillShape(ABrush, *rest);
        return;
    }
    FillShape(ABrush, *APath);
}

void TGPGraphics::FillShape(const IGPBrush& ABrush, const TGPGraphicsPath& APath)
{
    // Solid fills are offered to the fill cache first; when it answers false, the path is
    // converted and filled here.
    if (ABrush->IsSolid() && TGPFillCache::Fill(*FPainter, APath, ABrush->GetColor()))
        return;
    FPainter->fillPath(APath.ToQPainterPath(), ABrush->ToQBrush());
}

void TGPGraphics::DrawPath(const IGPPen& APen, const IGPGraphicsPath& APath)
{
    if (!APen || !APath || APath->GetPointCount() == 0)
        return;
    FPainter->strokePath(APath->ToQPainterPath(), APen->ToQPen(DevicePerWorld()));
}

// Sets the painter up for an outline and answers false for a null pen, so that callers draw
// nothing. Clearing the brush matters because drawRect and drawEllipse would otherwise fill their
// inside with the last one.
bool TGPGraphics::UsePen(const IGPPen& APen)
{
    if (!APen)
        return false;
    FPainter->setPen(APen->ToQPen(DevicePerWorld()));
    FPainter->setBrush(Qt::NoBrush);
    return true;
}

void TGPGraphics::DrawLine(const IGPPen& APen, const TGPPointF& APt1, const TGPPointF& APt2)
{
    if (UsePen(APen))
        FPainter->drawLine(QLineF(ToQ(APt1), ToQ(APt2)));
}

void TGPGraphics::DrawLines(const IGPPen& APen, const std::vector<TGPPointF>& APoints)
{
    // The point count is tested first, so a call that draws nothing leaves the painter's pen
    // alone.
    if (APoints.size() < 2 || !UsePen(APen))
        return;
    QPolygonF polygon;
    for (const auto& p : APoints)
        polygon << ToQ(p);
    FPainter->drawPolyline(polygon);
}

void TGPGraphics::DrawRectangle(const IGPPen& APen, const TGPRectF& ARect)
{
    if (UsePen(APen))
        FPainter->drawRect(ARect.ToQRectF());
}

void TGPGraphics::DrawEllipse(const IGPPen& APen, const TGPRectF& ARect)
{
    if (UsePen(APen))
        FPainter->drawEllipse(ARect.ToQRectF());
}

void TGPGraphics::FillRectangle(const IGPBrush& ABrush, const TGPRectF& ARect)
{
    if (!ABrush)
        return;
    QPainterPath p;
    p.addRect(ARect.ToQRectF());
    FPainter->fillPath(p, ABrush->ToQBrush());
}

void TGPGraphics::FillEllipse(const IGPBrush& ABrush, const TGPRectF& ARect)
{
    // Goes through FillPath and with it the fill cache; a null brush is turned away there.
    const IGPGraphicsPath ellipse = TGPGraphicsPath::Create();
    ellipse->AddEllipse(ARect);
    FillPath(ABrush, ellipse);
}

void TGPGraphics::DrawImage(const IGPBitmap& ABitmap, const TGPRectF& ADestRect)
{
    if (ABitmap)
        DrawImage(ABitmap->GetImage(), ADestRect);
}

void TGPGraphics::DrawImage(const QImage& AImage, const TGPRectF& ADestRect)
{
    if (AImage.isNull())
        return;
    const bool bWas = FPainter->testRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled images are interpolated; the hint is put back afterwards, so this does not affect
    // other drawing.
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    FPainter->drawImage(ADestRect.ToQRectF(), AImage);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, bWas);
}

// The font's size in the units that layout works in. A 12 point font on a page in millimetres is
// 12 * (96 / 72) / (96 / 25.4) = 4.23, and the resolution cancels out. The page scale is left out
// because the painter's transform applies it.
float TGPGraphics::GetFontEmSizeInWorld(const IGPFont& AFont) const
{
    if (!AFont)
        return 0;
    if (AFont->GetUnit() == UnitWorld || AFont->GetUnit() == FState.PageUnit)
        return AFont->GetSize();
    return static_cast<float>(AFont->GetSize() * GPUnitToPixelRatio(AFont->GetUnit(), FDpiY) /
                              GPUnitToPixelRatio(FState.PageUnit, FDpiY));
}

void TGPGraphics::DrawString(const QString& AText, const IGPFont& AFont, const TGPRectF& ALayoutRect,
                             const IGPStringFormat& AFormat, const IGPBrush& ABrush)
{
    if (!AFont || !ABrush || AText.isEmpty())
        return;
    const TGPTextLayout layout =
        LayoutText(AText, AFont->GetFamily(), AFont->GetStyle(), GetFontEmSizeInWorld(AFont), ALayoutRect, AFormat.get());
    // DrawAsText draws nothing when it answers false, as for underlined text, so falling through
    // to the outlines cannot draw the string twice.
    if (FbTextAsText && ABrush->IsSolid() &&
        DrawTextInColor(*FPainter, ABrush->GetColor(), [&] { return layout.DrawAsText(*FPainter, AText); }))
        return;
    QPainterPath path = layout.ToPath(AText);
    // Contours of one glyph or of neighbouring glyphs may overlap; the odd-even rule would leave
    // holes there.
    path.setFillRule(Qt::WindingFill);
    const TGPTextRenderingHint hint = FState.TextHint;
    // Text follows its own rendering hint, not the smoothing mode; FillQPath sets the painter's
    // hint for this fill and then puts it back.
    const bool bAntialias =
        hint != TextRenderingHintSingleBitPerPixel && hint != TextRenderingHintSingleBitPerPixelGridFit;
    FillQPath(path, ABrush->ToQBrush(), bAntialias);
}

void TGPGraphics::DrawString(const QString& AText, const IGPFont& AFont, const TGPPointF& AOrigin,
                             const IGPStringFormat& AFormat, const IGPBrush& ABrush)
{
    DrawString(AText, AFont, TGPRectF(AOrigin.X, AOrigin.Y, 0, 0), AFormat, ABrush);
}

TGPRectF TGPGraphics::MeasureString(const QString& AText, const IGPFont& AFont, const TGPRectF& ALayoutRect,
                                    const IGPStringFormat& AFormat, int32_t* ACodepointsFitted,
                                    int32_t* ALinesFilled) const
{
    if (!AFont) {
        if (ACodepointsFitted)
            *ACodepointsFitted = 0;
        if (ALinesFilled)
            *ALinesFilled = 0;
        return {};
    }
    if (ACodepointsFitted)
        *ACodepointsFitted = static_cast<int32_t>(AText.size());
    // Without a request for the line count the cheaper MeasureText is enough; it finds the same
    // bounds without keeping the lines.
    if (!ALinesFilled)
        return MeasureText(AText, AFont->GetFamily(), AFont->GetStyle(), GetFontEmSizeInWorld(AFont), ALayoutRect,
                           AFormat.get());
    // The count comes from the lines of a full layout. Empty text reports 0 lines, whatever the
    // layout holds.
    const TGPTextLayout layout =
        LayoutText(AText, AFont->GetFamily(), AFont->GetStyle(), GetFontEmSizeInWorld(AFont), ALayoutRect, AFormat.get());
    *ALinesFilled = AText.isEmpty() ? 0 : static_cast<int32_t>(layout.Lines.size());
    return layout.Bounds;
}

TGPRectF TGPGraphics::MeasureString(const QString& AText, const IGPFont& AFont, const TGPPointF& AOrigin,
                                    const IGPStringFormat& AFormat) const
{
    return MeasureString(AText, AFont, TGPRectF(AOrigin.X, AOrigin.Y, 0, 0), AFormat);
}

// Gives one rectangle for each range set on the format, in the same order, all taken from a single
// layout. The ranges live in the format, so without one, or without a font, the result is empty.
std::vector<TGPRectF> TGPGraphics::MeasureCharacterRanges(const QString& AText, const IGPFont& AFont,
                                                          const TGPRectF& ALayoutRect,
                                                          const IGPStringFormat& AFormat) const
{
    std::vector<TGPRectF> result;
    if (!AFont || !AFormat)
        return result;
    const TGPTextLayout layout =
        LayoutText(AText, AFont->GetFamily(), AFont->GetStyle(), GetFontEmSizeInWorld(AFont), ALayoutRect, AFormat.get());
    for (const TGPCharacterRange& range : AFormat->GetMeasurableCharacterRanges())
        result.push_back(layout.RangeBounds(AText, range));
    return result;
}
