#pragma once
// The geometry of the score view, without widgets: where the pages of the
// document lie in the view plane (a grid of pages in millimetres), which part
// of that plane the paint box shows (the scroll bars' ranges and positions,
// the view location and the zoom), and every conversion between the three
// coordinate spaces of the editing window: device pixels of the paint box,
// view millimetres on the plane of all pages, and page positions (a page
// index and millimetres on that page).
//
// The score view widget owns one and feeds it the client size, the scroll
// bar thickness and the page count. The model keeps no view: whoever draws
// the score or asks what lies under a point hands it a TrecNvx4ViewContext
// that names the geometry for the conversions. The transform is
// device = (view - Location) x Scale x DPI / 25.4 on each axis, the same one
// ApplyTransform puts on the paint box's graphics.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The scroll bars run over 0 .. ScorePanel_ScrollRange.
inline constexpr int32_t ScorePanel_ScrollRange = 5000;
inline constexpr int32_t ScorePanel_LargeChange = 625;
inline constexpr float ScorePanel_MinScale = 0.0625f;
inline constexpr float ScorePanel_MaxScale = 16.0f;

// The page grid and the scroll state, as GetCalcInfo computes them.
struct TrecCalcInfo_ScrollBarAndPaintBox {
    int32_t PageCount = 0;
    QSize ViewSize_Pixel;
    int32_t HorzScrollBarHeight_Pixel = 0;
    TGPSizeF MinTotalSize_World;
    float HorzScrollBarHeight_World = 0;
    TGPSizeF ViewSize_World;
    bool bScrollBarVisible_Horz = false;
    bool bScrollBarVisible_Vert = false;
    QSize PaintBoxSize_Pixel;
    TGPSizeF PaintBoxSize_World;
    TGPPointF ViewLocation_World;
    int32_t ScrollBarPageSize_Horz = 0;
    int32_t ScrollBarPageSize_Vert = 0;
    int32_t ScrollBarPosition_Horz = 0;
    int32_t ScrollBarPosition_Vert = 0;
    int32_t PageColumnCount = 1;
    std::vector<TGPRectF> PageRectArray;
};

// The scroll codes of a bar that the view handles; the others do nothing.
enum class TQkScrollCode : uint8_t { LineUp, LineDown, PageUp, PageDown, Track, Other };

// What a turn of the mouse wheel does.
enum class TQkWheelAction : uint8_t { None, ZoomIn, ZoomOut, LineUp, LineDown };

// Which sides of a rectangle lie inside a viewport by more than 0.2 mm.
struct TrecRectSidesVisible {
    bool bLeft = false;
    bool bRight = false;
    bool bTop = false;
    bool bBottom = false;
};

// The press, drag and release of a mouse button on the paint box.
struct TQkScorePanelDragState {
    bool bMouseDown = false;
    bool bDragging = false;
    TPoint Pos_MouseDown;

    void Press(const TPoint& APos);
    // Starts a drag once the pointer is more than 2 pixels across or at
    // least 3 pixels up or down from the press; true for the move that starts it.
    bool Move(const TPoint& APos);
    // Ends the press; true when a press was seen (the release is reported then).
    bool Release();
};

class TQkScorePanelGeometry {
public:
    explicit TQkScorePanelGeometry(float ADpiX = 96, float ADpiY = 96);

    // ---- Inputs ----
    void SetDpi(float ADpiX, float ADpiY);
    float GetDpiX() const { return FDpiX; }
    float GetDpiY() const { return FDpiY; }
    // The client size of the whole view and the thickness of a scroll bar (pixels).
    void SetClientSize(QSize AClientSize) { FClientSize = AClientSize; }
    QSize GetClientSize() const { return FClientSize; }
    void SetScrollBarThickness(int32_t APixels) { FScrollBarThickness = APixels; }
    // A positive count becomes the page count; 0 and less keep it.
    void SetPageCount(int32_t APagesCount);

    // ---- Page grid and scroll state ----
    // Computes the grid and the bars from the paper of the document options
    // and the page columns and gaps of the per-run record; the view location
    // follows the bars.
    void GetCalcInfo();
    const TrecCalcInfo_ScrollBarAndPaintBox& GetCalcInfoRec() const { return FCalcInfo; }
    // The paper's page size in device pixels; at scale 1 when asked.
    TGPSizeF GetPageSize_Device(bool bAssumeViewScaleIsOne) const;
    // The page's view rectangle; empty for an index outside the pages.
    TGPRectF GetPageRect(int32_t APageIndex) const;
    // The page's rectangle does not meet the visible part of the plane.
    bool PageIsInvisible(int32_t APageIndex) const;
    // The paper's layout rectangle grown on each side by half its margin.
    static TGPRectF GetScrollPageRect_Page();

    // ---- Transform ----
    TrecNvx4GraphicsTransformInfo GetTransformInfo() const { return FTransform; }
    // Stores the transform (the view location with it); the bars' small
    // change follows the scale.
    void SetTransformInfo(const TrecNvx4GraphicsTransformInfo& AValue);
    void SetTransformInfo_Location(const TGPPointF& ALocation);
    void SetTransformInfo_Location_X(float AX);
    void SetTransformInfo_Location_Y(float AY);
    void SetTransformInfo_Scale(float AScale);
    // The view location that puts the page position at the centre of the client area.
    void SetTransformInfo_Location_CenterPt(const TrecNvx4PagePos& ACenterPt);
    // A new scale with the view point ACenterPt fixed on the screen.
    void SetTransformInfo_ZoomAtCenterPt(const TGPPointF& ACenterPt, float NewScale);
    // One zoom step (1.1) about ACenterPt, out or in, within the scale limits.
    void SetTransformInfo_ZoomAtCenterPt2(const TGPPointF& ACenterPt, bool bOut);
    // Zooms by AZoomFactor about the centre of the client area, within the limits.
    void SetTransformInfo_ZoomAtCenterPt3(float AZoomFactor);
    float GetViewScale() const { return FTransform.Scale; }
    // The scale within 0.0625 .. 16.
    static float ClampScale(float AScale);
    // round(5000 / 40 / scale): a line step of either bar.
    int32_t GetSmallChange() const { return FSmallChange; }
    // Puts the transform on g: page unit millimetre at page scale 1, then
    // the world transform of the view.
    void ApplyTransform(const IGPGraphics& g) const;

    // ---- Scrolling ----
    // A scroll of one bar: line and page steps and thumb tracking move the
    // bar within its range and the view location with it; true when handled.
    bool ScrollBarScroll(bool bHorz, TQkScrollCode ACode, int32_t ATrackPos);
    // What a wheel turn does: with exactly Ctrl held a zoom request (out
    // when the wheel turned towards the user, delta < 0); else a line step
    // when the vertical bar shows; else nothing.
    TQkWheelAction GetWheelAction(bool bOnlyCtrl, int32_t AWheelDelta) const;

    // ---- Visible areas ----
    // The visible view rectangle of the paint box, and of the whole client area.
    TGPRectF GetWorldRect_PaintBox() const;
    TGPRectF GetWorldRect_Panel() const;
    TGPSizeF GetViewSize_World() const;
    TGPPointF GetViewLocation_World() const { return FTransform.Location; }

    // ---- Conversions ----
    TGPPointF DevicePosToViewPos(const TPoint& APt) const;
    TGPPointF DevicePosFToViewPos(const TGPPointF& APt) const;
    TGPRectF DeviceRectToViewRect(const TRect& ARect) const;
    TPoint ViewPosToDevicePos(const TGPPointF& APt) const;
    TGPPointF ViewPosToDevicePosF(const TGPPointF& APt) const;
    TRect ViewRectToDeviceRect(const TGPRectF& ARect) const;
    TGPRectF ViewRectToDeviceRectF(const TGPRectF& ARect) const;
    // Page to view: the page rectangle's origin plus the point; (-1, -1)
    // for an index outside the pages.
    TGPPointF PagePosToViewPos(const TrecNvx4PagePos& APagePos) const;
    TGPPointF PagePosToViewPos(int32_t APageIndex, const TGPPointF& APt) const;
    // The page whose rectangle holds the point; the invalid position on none.
    TrecNvx4PagePos ViewPosToPagePos(const TGPPointF& APt) const;
    TPoint PagePosToDevicePos(const TrecNvx4PagePos& APagePos) const;
    TrecNvx4PagePos DevicePosToPagePos(const TPoint& APt) const;
    TGPRectF PageRectToViewRect(const TrecNvx4RectAtPage& ARect) const;
    TRect PageRectToDeviceRect(const TrecNvx4RectAtPage& ARect) const;
    // The view vector between two device points (drag deltas).
    TGPPointF GetViewOffsetFromTwoDevicePts(const TPoint& APt1, const TPoint& APt2) const;
    TGPPointF GetViewOffsetFromTwoDevicePts(const TGPPointF& APt1, const TGPPointF& APt2) const;
    // The view length of a device length (vertical), keeping its sign.
    float GetViewDistanceFromDeviceDistance(float ADeviceDistance) const;
    TGPPointF GetDeviceOffsetFromTwoViewPts(const TGPPointF& APt1, const TGPPointF& APt2) const;

    // ---- Keeping things in view ----
    // The view location that brings the caret 5 mm inside the visible
    // area; false when it is inside already (within 0.01 mm).
    bool _ScrollToCaretVisible_Calc(const TrecNvx4CaretPos_PtAndSize& NewCaretPos_PtAndSize,
                                    TGPPointF& NewViewLocation) const;
    // The shift that brings a rectangle into the viewport on each axis where
    // it is not visible on both sides: its centre to the viewport's centre
    // (bLetIndicatorMiddleWhenPlay) or its left (top) edge to the viewport's,
    // kept within TotalLineRectOfPage; shifts below 0.01 are 0. Unless
    // bOnlyCalc a shift moves the view. true when there is a shift.
    bool _ScrollToVisible(const TGPRectF& ARectNeedVisible, const TGPRectF& AViewPort,
                          const TGPRectF& TotalLineRectOfPage, bool bOnlyCalc, bool bLetIndicatorMiddleWhenPlay,
                          TGPPointF& ScrollOffset);
    // The shift alone (what bOnlyCalc computes), for callers that hold the
    // geometry read-only.
    static bool _ScrollToVisible_Calc(const TGPRectF& ARectNeedVisible, const TGPRectF& AViewPort,
                                      const TGPRectF& TotalLineRectOfPage, bool bLetIndicatorMiddleWhenPlay,
                                      TGPPointF& ScrollOffset);
    // Each side of ARect lying inside AViewPort by more than 0.2 mm; nothing
    // for an empty rectangle.
    static TrecRectSidesVisible RectIsVisible2(const TGPRectF& ARect, const TGPRectF& AViewPort);

private:
    // Device pixels per view millimetre on each axis.
    double PixelsPerMmX() const;
    double PixelsPerMmY() const;
    // Moves the view location to follow a bar position on one axis.
    void LocationFromScrollPosition(bool bHorz);

    float FDpiX;
    float FDpiY;
    QSize FClientSize;
    int32_t FScrollBarThickness = 16;
    int32_t FSmallChange = ScorePanel_ScrollRange / 40;
    TrecNvx4GraphicsTransformInfo FTransform;
    TrecCalcInfo_ScrollBarAndPaintBox FCalcInfo;
};

// What a view hands the model for one paint or one question about it, so
// that the model keeps nothing of any view: the geometry that converts
// between device, view and page positions, the pages' rectangles on the
// view plane, the visible areas, the target to draw on, and the few answers
// only the view widget has. The view builds one for each use
// (ViewContext_Create, and the widget's GetViewContext); nothing keeps it.
// A default context is no view: conversions answer their defaults, the
// display draws nothing.
struct TrecNvx4ViewContext {
    // The conversions; null without a view.
    const TQkScorePanelGeometry* Geometry = nullptr;
    // The view's zoom: 1 shows the paper at its size.
    float Scale = 1.0f;
    // Each page's rectangle on the view plane (mm).
    std::vector<TGPRectF> PageRectArray_View;
    // The visible parts of the view plane: the whole client area, and the
    // paint box (empty: every line counts as shown).
    TGPRectF ViewPortArea;
    TGPRectF ScoreArea;
    // The view's off-screen graphics with the view's transform on it: the
    // display is drawn there, and a hit test's 2-pixel tolerance is measured
    // there (without one, on the measuring target). Null: nothing drawn.
    IGPGraphics Graphics;
    // Where the paint box's device origin lies on the screen.
    TPoint ScreenOrigin;
    // The mouse cursor in device pixels; none when the view does not know it.
    std::optional<TPoint> CursorPos_Device;
    // What printing asks of the view for its job: the caret hidden (the
    // answer is whether it was shown) and shown again, and the page
    // background picture drawn under every page. Empty: no caret, no picture.
    std::function<bool(bool bShow)> ShowCaret;
    std::function<IGPBitmap()> GetPageBmp;

    // The device point on the screen and back.
    TPoint DevicePosToScreenPos(const TPoint& APt) const { return {APt.X + ScreenOrigin.X, APt.Y + ScreenOrigin.Y}; }
    TPoint ScreenPosToDevicePos(const TPoint& APt) const { return {APt.X - ScreenOrigin.X, APt.Y - ScreenOrigin.Y}; }
};

// The context of a view with AGeometry as it stands now: its scale, page
// rectangles and visible areas, drawing on g (null for questions only).
TrecNvx4ViewContext ViewContext_Create(const TQkScorePanelGeometry& AGeometry, const IGPGraphics& g = nullptr);
