#pragma once
// The drawing surface and its objects, on QPainter: matrices, paths, pens,
// brushes, bitmaps and the graphics itself, with the behaviour the drawing
// code of the score expects of them (figures and point types of a path, page
// units and page scale, pens that never get thinner than one device pixel).
//
// Ownership: every object is reference counted through std::shared_ptr; the
// I... names are those handles (an empty handle is "null"). Copying a handle
// shares the object; Clone() makes a new one.
//
// Coordinates: a point p in world units maps to device pixels as
// p x WorldTransform x PageTransform, where the page transform scales by the
// pixels per page unit at the surface's DPI times the page scale. With page
// unit millimetre and page scale = zoom, world units are millimetres on the
// page at any DPI.

#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <vector>

class TGPMatrix;
class TGPGraphicsPath;
class TGPPen;
class TGPBrush;
class TGPBitmap;
class TGPGraphics;
using IGPMatrix = std::shared_ptr<TGPMatrix>;
using IGPGraphicsPath = std::shared_ptr<TGPGraphicsPath>;
using IGPPen = std::shared_ptr<TGPPen>;
using IGPBrush = std::shared_ptr<TGPBrush>;
using IGPBitmap = std::shared_ptr<TGPBitmap>;
using IGPGraphics = std::shared_ptr<TGPGraphics>;

// ---------------------------------------------------------------------------
// An affine matrix (m11, m12, m21, m22, dx, dy); points are row vectors, so
// "prepend" applies the new operation before the existing ones.
class TGPMatrix {
public:
    static IGPMatrix Create() { return std::make_shared<TGPMatrix>(); }
    static IGPMatrix Create(float m11, float m12, float m21, float m22, float dx, float dy);
    static IGPMatrix FromQTransform(const QTransform& AT);
    IGPMatrix Clone() const { return FromQTransform(FT); }

    const QTransform& ToQTransform() const { return FT; }
    void SetQTransform(const QTransform& AT) { FT = AT; }

    float GetM11() const { return static_cast<float>(FT.m11()); }
    float GetM12() const { return static_cast<float>(FT.m12()); }
    float GetM21() const { return static_cast<float>(FT.m21()); }
    float GetM22() const { return static_cast<float>(FT.m22()); }
    float GetOffsetX() const { return static_cast<float>(FT.dx()); }
    float GetOffsetY() const { return static_cast<float>(FT.dy()); }
    bool IsIdentity() const { return FT.isIdentity(); }
    bool IsInvertible() const { return FT.isInvertible(); }

    void Reset() { FT.reset(); }
    void Multiply(const TGPMatrix& AOther, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void Translate(float dx, float dy, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void Scale(float sx, float sy, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void Rotate(float AAngle_deg, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void Shear(float shx, float shy, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    bool Invert();
    TGPPointF TransformPoint(const TGPPointF& APt) const;
    void TransformPoints(std::vector<TGPPointF>& APoints) const;

private:
    void Combine(const QTransform& AOp, TGPMatrixOrder AOrder);
    QTransform FT;
};

// ---------------------------------------------------------------------------
class TGPPen {
public:
    static IGPPen Create(TGPColor AColor, float AWidth = 1.0f);
    IGPPen Clone() const { return std::make_shared<TGPPen>(*this); }

    TGPColor GetColor() const { return FColor; }
    void SetColor(TGPColor A) { FColor = A; }
    float GetWidth() const { return FWidth; }
    void SetWidth(float A) { FWidth = A; }
    TGPDashStyle GetDashStyle() const { return FDashStyle; }
    void SetDashStyle(TGPDashStyle A);
    // Dash and gap lengths as multiples of the pen width; sets the style custom.
    std::vector<float> GetDashPattern() const;
    void SetDashPattern(const std::vector<float>& APattern);
    float GetDashOffset() const { return FDashOffset; }
    void SetDashOffset(float A) { FDashOffset = A; }
    TGPLineJoin GetLineJoin() const { return FLineJoin; }
    void SetLineJoin(TGPLineJoin A) { FLineJoin = A; }
    TGPLineCap GetStartCap() const { return FStartCap; }
    TGPLineCap GetEndCap() const { return FEndCap; }
    void SetStartCap(TGPLineCap A) { FStartCap = A; }
    void SetEndCap(TGPLineCap A) { FEndCap = A; }
    void SetLineCap(TGPLineCap AStart, TGPLineCap AEnd) { FStartCap = AStart; FEndCap = AEnd; }
    float GetMiterLimit() const { return FMiterLimit; }
    void SetMiterLimit(float A) { FMiterLimit = A; }

    // The Qt pen for a surface on which one world unit is ADevicePerWorld
    // pixels wide: a pen thinner than one pixel draws one pixel wide, and its
    // dashes then count in pixels.
    QPen ToQPen(double ADevicePerWorld) const;
    // The stroker that outlines this pen's stroke in world units.
    void SetupStroker(class QPainterPathStroker& AStroker) const;

private:
    TGPColor FColor = aclBlack;
    float FWidth = 1.0f;
    TGPDashStyle FDashStyle = DashStyleSolid;
    std::vector<float> FCustomDash;
    float FDashOffset = 0;
    TGPLineJoin FLineJoin = LineJoinMiter;
    TGPLineCap FStartCap = LineCapFlat;
    TGPLineCap FEndCap = LineCapFlat;
    float FMiterLimit = 10.0f;
};

// ---------------------------------------------------------------------------
// A solid brush, or a linear gradient between two points (repeating beyond).
class TGPBrush {
public:
    static IGPBrush CreateSolid(TGPColor AColor);
    static IGPBrush CreateLinearGradient(const TGPPointF& APt1, const TGPPointF& APt2, TGPColor AColor1,
                                         TGPColor AColor2);
    bool IsSolid() const { return !FbGradient; }
    TGPColor GetColor() const { return FColor1; }
    void SetColor(TGPColor A) { FColor1 = A; }
    QBrush ToQBrush() const;

private:
    bool FbGradient = false;
    TGPColor FColor1 = aclBlack;
    TGPColor FColor2 = aclBlack;
    TGPPointF FPt1, FPt2;
};

// ---------------------------------------------------------------------------
// A path of figures: points, each with a point type (start, line, Bézier,
// plus the close flag), and a fill mode (alternate = odd-even, winding).
// Adding a line, an arc or a curve continues the open figure; rectangles,
// ellipses, polygons and pies are figures of their own.
class TGPGraphicsPath {
public:
    static IGPGraphicsPath Create(TGPFillMode AFillMode = FillModeAlternate);
    static IGPGraphicsPath Create(const std::vector<TGPPointF>& APoints, const std::vector<uint8_t>& ATypes,
                                  TGPFillMode AFillMode = FillModeAlternate);
    static IGPGraphicsPath FromQPainterPath(const QPainterPath& APath, TGPFillMode AFillMode = FillModeAlternate);
    IGPGraphicsPath Clone() const { return std::make_shared<TGPGraphicsPath>(*this); }

    TGPFillMode GetFillMode() const { return FFillMode; }
    void SetFillMode(TGPFillMode A) { FFillMode = A; }
    int32_t GetPointCount() const { return static_cast<int32_t>(FPoints.size()); }
    const std::vector<TGPPointF>& GetPathPoints() const { return FPoints; }
    const std::vector<uint8_t>& GetPathTypes() const { return FTypes; }
    TGPPointF GetLastPoint() const { return FPoints.empty() ? TGPPointF() : FPoints.back(); }
    // Number of figures (start points).
    int32_t GetFigureCount() const;
    // A new path holding figure AIndex (from 0); null when out of range.
    IGPGraphicsPath GetFigure(int32_t AIndex) const;

    void Reset();
    void StartFigure() { FbNewFigure = true; }
    void CloseFigure();
    void CloseAllFigures();

    void AddLine(const TGPPointF& APt1, const TGPPointF& APt2);
    void AddLine(float x1, float y1, float x2, float y2) { AddLine({x1, y1}, {x2, y2}); }
    void AddLines(const std::vector<TGPPointF>& APoints);
    // Arc of the ellipse inscribed in ARect, angles in degrees clockwise
    // from the positive x axis (y down); an angle is that of the ray from
    // the centre to the arc's point, as GDI+ measures it.
    void AddArc(const TGPRectF& ARect, float AStartAngle, float ASweepAngle);
    void AddBezier(const TGPPointF& APt1, const TGPPointF& APt2, const TGPPointF& APt3, const TGPPointF& APt4);
    // Consecutive Béziers: 1 + 3n points.
    void AddBeziers(const std::vector<TGPPointF>& APoints);
    // Cardinal spline through the points (tension 0.5 is the usual curve).
    void AddCurve(const std::vector<TGPPointF>& APoints, float ATension = 0.5f);
    void AddClosedCurve(const std::vector<TGPPointF>& APoints, float ATension = 0.5f);
    void AddRectangle(const TGPRectF& ARect);
    void AddRectangles(const std::vector<TGPRectF>& ARects);
    void AddEllipse(const TGPRectF& ARect);
    void AddEllipse(float x, float y, float w, float h) { AddEllipse(TGPRectF(x, y, w, h)); }
    void AddPolygon(const std::vector<TGPPointF>& APoints);
    void AddPie(const TGPRectF& ARect, float AStartAngle, float ASweepAngle);
    // Appends ASource; with bConnect its first figure continues this path's
    // open figure.
    void AddPath(const IGPGraphicsPath& ASource, bool bConnect);
    // Glyph outlines of AText, em size in world units, cell top-left at AOrigin
    // or laid out in ALayoutRect; every line its own figures.
    void AddString(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                   const TGPPointF& AOrigin, const IGPStringFormat& AFormat);
    void AddString(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                   const TGPRectF& ALayoutRect, const IGPStringFormat& AFormat);
    // Appends a Qt path as figures (curves stay cubic Béziers).
    void AddQPainterPath(const QPainterPath& APath);

    // Reverses the order of all points (and so of the figures).
    void Reverse();
    void Transform(const IGPMatrix& AMatrix);
    void Transform(const QTransform& AT);
    // Replaces curves by line segments.
    void Flatten(const IGPMatrix& AMatrix = nullptr, float AFlatness = 0.25f);
    // Replaces the path by the outline of its stroke with APen.
    void Widen(const IGPPen& APen, const IGPMatrix& AMatrix = nullptr, float AFlatness = 0.25f);

    // Tight bounds of the path (after AMatrix; of the stroke when APen is
    // given); the zero rectangle for an empty path.
    TGPRectF GetBounds(const IGPMatrix& AMatrix = nullptr, const IGPPen& APen = nullptr) const;
    bool IsVisible(const TGPPointF& APt) const;
    bool IsOutlineVisible(const TGPPointF& APt, const IGPPen& APen) const;

    QPainterPath ToQPainterPath() const;

    // A device that keeps text (a PDF) gets the figures that came from
    // AddString (moved by the path's transforms, or taken over from another
    // path) as text in an embedded font, each glyph written once, instead of
    // an outline per glyph; the other figures stay outlines.
    bool HasText() const { return FTextRuns && !FTextRuns->empty(); }
    // true when every figure came from AddString.
    bool IsTextOnly() const;
    // Those strings drawn as text on APainter in its pen colour.
    void DrawAsText(QPainter& APainter) const;
    // A new path of the figures that did not come from AddString.
    IGPGraphicsPath WithoutText() const;

private:
    struct TTextRun {
        TGPTextLayout Layout;
        QString Text;
        QTransform Transform;
        // The figures the string gave: FPoints[PointStart, PointStart + PointCount).
        size_t PointStart = 0;
        size_t PointCount = 0;
    };
    // Shared between clones (a cached glyph path is cloned for every
    // symbol that draws it); copied before a change.
    using TTextRuns = std::shared_ptr<const std::vector<TTextRun>>;

    // Takes over ARuns, whose points were appended from APointStart on
    // (their own PointStart counts from there).
    void AppendTextRuns(const std::vector<TTextRun>& ARuns, size_t APointStart);
    void DropTextRuns();

    void AppendPoint(const TGPPointF& APt, uint8_t AType);
    // The tight bounds without a matrix or a pen.
    TGPRectF PointsBounds() const;
    // Begins a new figure at APt or continues the open one with a line to it.
    void ContinueFigureAt(const TGPPointF& APt);
    void AddSeparateFigures(const QPainterPath& AFigure);

    std::vector<TGPPointF> FPoints;
    std::vector<uint8_t> FTypes;
    TGPFillMode FFillMode = FillModeAlternate;
    bool FbNewFigure = true;
    TTextRuns FTextRuns;
};

// ---------------------------------------------------------------------------
class TGPBitmap {
public:
    static IGPBitmap Create(int32_t AWidth, int32_t AHeight, TGPPixelFormat AFormat = PixelFormat32bppARGB);
    static IGPBitmap FromImage(const QImage& AImage);
    int32_t GetWidth() const { return FImage.width(); }
    int32_t GetHeight() const { return FImage.height(); }
    TGPPixelFormat GetPixelFormat() const;
    TGPColor GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TGPColor AColor);
    QImage& GetImage() { return FImage; }
    const QImage& GetImage() const { return FImage; }

private:
    QImage FImage;
};

// ---------------------------------------------------------------------------
class TGPGraphics {
public:
    // A surface on an image (the image must outlive the graphics). DPI 0
    // takes the image's own resolution.
    static IGPGraphics FromImage(QImage* AImage, float ADpiX = 96, float ADpiY = 96);
    // A surface on any paint device (a widget, a printer); DPI from the device
    // unless given.
    static IGPGraphics FromPaintDevice(QPaintDevice* ADevice, float ADpiX = 0, float ADpiY = 0);
    // A surface on a painter that is already active; its state is restored
    // when the graphics is released. Its current transform counts as device
    // space.
    static IGPGraphics FromPainter(QPainter* APainter, float ADpiX = 0, float ADpiY = 0);
    // A surface for measuring only, on a small image of its own.
    static IGPGraphics CreateForMeasuring(float ADpiX = 96, float ADpiY = 96);
    ~TGPGraphics();
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;

    QPainter* GetPainter() const { return FPainter; }
    float GetDpiX() const { return FDpiX; }
    float GetDpiY() const { return FDpiY; }

    TGPUnit GetPageUnit() const { return FState.PageUnit; }
    void SetPageUnit(TGPUnit AUnit);
    float GetPageScale() const { return FState.PageScale; }
    void SetPageScale(float AScale);

    IGPMatrix GetTransform() const { return TGPMatrix::FromQTransform(FState.World); }
    void SetTransform(const IGPMatrix& AMatrix);
    void SetTransform(const QTransform& AT);
    void ResetTransform();
    void MultiplyTransform(const IGPMatrix& AMatrix, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void TranslateTransform(float dx, float dy, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void ScaleTransform(float sx, float sy, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    void RotateTransform(float AAngle_deg, TGPMatrixOrder AOrder = MatrixOrderPrepend);
    // Pixels per page unit (page unit ratio x page scale) on each axis.
    double GetPagePixelRatioX() const;
    double GetPagePixelRatioY() const;
    // World to device pixels (world x page).
    QTransform GetDeviceTransform() const;

    TGPSmoothingMode GetSmoothingMode() const { return FState.Smoothing; }
    void SetSmoothingMode(TGPSmoothingMode AMode);
    TGPTextRenderingHint GetTextRenderingHint() const { return FState.TextHint; }
    void SetTextRenderingHint(TGPTextRenderingHint AHint) { FState.TextHint = AHint; }

    // Saves transforms, units, modes and clip; Restore goes back to that
    // state (states saved after it are dropped).
    uint32_t Save();
    void Restore(uint32_t AState);

    void SetClip(const TGPRectF& ARect, TGPCombineMode AMode = CombineModeReplace);
    void SetClip(const IGPGraphicsPath& APath, TGPCombineMode AMode = CombineModeReplace);
    void IntersectClip(const TGPRectF& ARect) { SetClip(ARect, CombineModeIntersect); }
    void ResetClip();
    bool IsClipEmpty() const;
    // The clip in world units; without a clip the whole device.
    TGPRectF GetClipBounds() const;

    void Clear(TGPColor AColor);
    void FillPath(const IGPBrush& ABrush, const IGPGraphicsPath& APath);
    void DrawPath(const IGPPen& APen, const IGPGraphicsPath& APath);
    void DrawLine(const IGPPen& APen, const TGPPointF& APt1, const TGPPointF& APt2);
    void DrawLine(const IGPPen& APen, float x1, float y1, float x2, float y2) { DrawLine(APen, {x1, y1}, {x2, y2}); }
    void DrawLines(const IGPPen& APen, const std::vector<TGPPointF>& APoints);
    void DrawRectangle(const IGPPen& APen, const TGPRectF& ARect);
    void FillRectangle(const IGPBrush& ABrush, const TGPRectF& ARect);
    void DrawEllipse(const IGPPen& APen, const TGPRectF& ARect);
    void FillEllipse(const IGPBrush& ABrush, const TGPRectF& ARect);
    void DrawImage(const IGPBitmap& ABitmap, const TGPRectF& ADestRect);
    void DrawImage(const QImage& AImage, const TGPRectF& ADestRect);

    // Text with the font's size converted to world units. With a layout
    // rectangle of no width the text is aligned about its X (likewise Y).
    void DrawString(const QString& AText, const IGPFont& AFont, const TGPRectF& ALayoutRect,
                    const IGPStringFormat& AFormat, const IGPBrush& ABrush);
    void DrawString(const QString& AText, const IGPFont& AFont, const TGPPointF& AOrigin,
                    const IGPStringFormat& AFormat, const IGPBrush& ABrush);
    TGPRectF MeasureString(const QString& AText, const IGPFont& AFont, const TGPRectF& ALayoutRect,
                           const IGPStringFormat& AFormat, int32_t* ACodepointsFitted = nullptr,
                           int32_t* ALinesFilled = nullptr) const;
    TGPRectF MeasureString(const QString& AText, const IGPFont& AFont, const TGPPointF& AOrigin,
                           const IGPStringFormat& AFormat) const;
    // One box per measurable character range of the format.
    std::vector<TGPRectF> MeasureCharacterRanges(const QString& AText, const IGPFont& AFont,
                                                 const TGPRectF& ALayoutRect, const IGPStringFormat& AFormat) const;
    // The font's em size in world units of this surface.
    float GetFontEmSizeInWorld(const IGPFont& AFont) const;

private:
    struct TState {
        TGPUnit PageUnit = UnitDisplay;
        float PageScale = 1.0f;
        QTransform World;
        TGPSmoothingMode Smoothing = SmoothingModeNone;
        TGPTextRenderingHint TextHint = TextRenderingHintSystemDefault;
    };

    TGPGraphics() = default;
    static IGPGraphics Begin(QPainter* APainter, bool bOwnsPainter, float ADpiX, float ADpiY);
    void ApplyTransform();
    void ApplySmoothing(bool bAntialias);
    // Sets APen with no brush on the painter; false for a null pen.
    bool UsePen(const IGPPen& APen);
    double DevicePerWorld() const;
    void FillQPath(const QPainterPath& APath, const QBrush& ABrush, bool bAntialias);
    // The path's figures filled as outlines.
    void FillShape(const IGPBrush& ABrush, const TGPGraphicsPath& APath);
    // Saves the painter (its clip) for the innermost saved state, once.
    void SavePainterForClip();

    QPainter* FPainter = nullptr;
    bool FbOwnsPainter = false;
    // The device keeps text as text (a PDF): strings and text-only paths
    // are drawn as text there.
    bool FbTextAsText = false;
    std::unique_ptr<QImage> FOwnImage;
    QTransform FBase;
    float FDpiX = 96;
    float FDpiY = 96;
    TState FState;
    struct TSavedState {
        TState State;
        bool bPainterSaved = false; // the painter was saved too (the clip changed)
    };
    std::vector<TSavedState> FSaved;
};

// Sets a smoothing mode for its lifetime and puts the previous one back.
class TGPSmoothingScope {
public:
    TGPSmoothingScope(const IGPGraphics& g, TGPSmoothingMode AMode) : Fg(g), FPrevious(g->GetSmoothingMode())
    {
        Fg->SetSmoothingMode(AMode);
    }
    ~TGPSmoothingScope() { Fg->SetSmoothingMode(FPrevious); }
    TGPSmoothingScope(const TGPSmoothingScope&) = delete;
    TGPSmoothingScope& operator=(const TGPSmoothingScope&) = delete;

private:
    IGPGraphics Fg;
    TGPSmoothingMode FPrevious;
};

// Pixels per one unit of AUnit at ADpi (world and display count as pixels).
double GPUnitToPixelRatio(TGPUnit AUnit, float ADpi);
