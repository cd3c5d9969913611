/*
 * Keeps the geometry of a scrollable, zoomable panel of pages: where pages lie in a grid, which
 * scroll bars show, and how pixels, view millimetres and page positions convert into one another.
 * Two pieces of shared state drive it: the transform (scale plus top-left location in millimetres)
 * and the calculated record with bar values, paint box and page rectangles. The transform setters
 * leave bar positions and page grid as they were, so GetCalcInfo has to run after a change of
 * size, page count, paper, scale or location. That run also writes back to the transform,
 * rebuilding the location from the clamped bar position. Scrolling goes from bar position to
 * location and needs no new grid.
 */
#include "Nvx4.Component.ScorePanelGeometry.h"

#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float CaretMarginMm = 5.0f;
// Tolerance for an edge lying just outside the viewport: with a viewport starting at 10, an edge
// at 9.9 still counts as visible, one at 9.7 does not.
constexpr float SideInsideMm = 0.2f;
// Shifts smaller than this count as no shift, so float rounding does not cause a scroll.
constexpr float Eps = 0.01f;
constexpr float ZoomStep = 1.1f;

// The bar's page size and position for a visible bar over ATotal, with the
// paint box showing AExtent of it from ALocation.
void BarFromExtent(float AExtent, float ATotal, float ALocation, int32_t& APageSize, int32_t& APosition)
{
    // The page size is the visible share of the total: a paint box showing half the total gets
    // half the scroll range. ATotal must be above zero, which holds for a visible bar.
    APageSize = static_cast<int32_t>(
        std::clamp<int64_t>(Round(ScorePanel_ScrollRange * AExtent / ATotal), 0, ScorePanel_ScrollRange));
    const int64_t pos = Round(ScorePanel_ScrollRange * ALocation / ATotal);
    // ScrollBarScroll clamps to the same upper limit, so the two must change together. The page
    // size is at most the full range, which keeps this limit at 1 or more and the clamp bounds in
    // order.
    APosition = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, ScorePanel_ScrollRange - APageSize + 1));
}

// Where the pages start on one axis: centred when the paint box is wider.
float GridOrigin(float APaintBoxExtent, float ATotalExtent, float AGap)
{
    // ATotalExtent already contains the outer gaps, so the leading gap is added after the surplus
    // is halved. A paint box of 300 over a total of 200 with a gap of 5 starts the pages at 55.
    return APaintBoxExtent > ATotalExtent ? (APaintBoxExtent - ATotalExtent) / 2 + AGap : AGap;
}

// The shift on one axis that brings [ALow, AHigh] AMargin inside [AViewLow, AViewHigh].
float ShiftIntoView(float ALow, float AHigh, float AViewLow, float AViewHigh, float AMargin)
{
    // The low edge is tested first, so it wins when the span plus margins is larger than the view.
    // With a low edge of 10, a view from 20 and a margin of 5, the shift is -15: the view then
    // starts at 5, which leaves the margin of 5.
    if (AViewLow + AMargin - ALow > Eps)
        return ALow - AViewLow - AMargin;
    // Reached when the low edge already has its margin; the view then moves just far enough to
    // give the high edge its margin.
    if (AHigh + AMargin - AViewHigh > Eps)
        return AHigh + AMargin - AViewHigh;
    return 0;
}

// The shift on one axis that brings a span into the viewport, kept within
// the total span; 0 when the span shows both its ends.
float ShiftToVisible(bool bBothSidesVisible, float ALow, float AHigh, float AViewLow, float AViewHigh,
                     float ATotalLow, float ATotalHigh, bool bTotalValid, bool bMiddle)
{
    // A span that is already visible is left alone even when bMiddle is set, so centring happens
    // only when a scroll is needed anyway.
    if (bBothSidesVisible)
        return 0;
    // Either the middles of span and view are matched, or the low edge of the span becomes the low
    // edge of the view.
    float offset = bMiddle ? (ALow + AHigh) / 2 - (AViewLow + AViewHigh) / 2 : ALow - AViewLow;
    if (bTotalValid) {
        // Keeps the far end of the view from passing the end of the total. For a view 0 to 100, a
        // span 180 to 200 and a total 0 to 210, the wanted offset of 180 becomes 110, and the view
        // 110 to 210 still holds the span.
        float newLow = std::min(AViewLow + offset, ATotalHigh - (AViewHigh - AViewLow));
        // Applied after the upper limit on purpose: when the total is shorter than the view the
        // two limits conflict, and the start of the total wins.
        newLow = std::max(newLow, ATotalLow);
        offset = newLow - AViewLow;
    }
    // Small offsets become exactly 0, which _ScrollToVisible_Calc relies on when it compares with
    // 0.
    return std::fabs(offset) < Eps ? 0 : offset;
}

} // namespace

// ---------------------------------------------------------------------------
// Dragging

void TQkScorePanelDragState::Press(const TPoint& APos)
{
    bDragging = false;
    bMouseDown = true;
    Pos_MouseDown = APos;
}

// Returns true once per press, on the move that turns it into a drag; later moves return false, so
// read bDragging to learn whether a drag is running.
bool TQkScorePanelDragState::Move(const TPoint& APos)
{
    if (!bMouseDown || bDragging)
        return false;
    // Both tests mean three pixels or more on whole-pixel positions, measured from the press
    // point. Smaller movement leaves the press a click.
    if (std::abs(APos.X - Pos_MouseDown.X) > 2 || std::abs(APos.Y - Pos_MouseDown.Y) >= 3) {
        bDragging = true;
        return true;
    }
    return false;
}

bool TQkScorePanelDragState::Release()
{
    // The drag flag is cleared here, so a caller that must tell a click from a drag has to read it
    // before calling. The return value only tells whether a press was pending.
    bDragging = false;
    if (!bMouseDown)
        return false;
    bMouseDown = false;
    return true;
}

// ---------------------------------------------------------------------------
// Inputs

TQkScorePanelGeometry::TQkScorePanelGeometry(float ADpiX, float ADpiY)
    : FDpiX(ADpiX > 0 ? ADpiX : 96), FDpiY(ADpiY > 0 ? ADpiY : 96)
{
}

void TQkScorePanelGeometry::SetDpi(float ADpiX, float ADpiY)
{
    // A resolution of zero or less would break the divisions by pixels per millimetre, so 96
    // stands in, as in the constructor.
    FDpiX = ADpiX > 0 ? ADpiX : 96;
    FDpiY = ADpiY > 0 ? ADpiY : 96;
}

void TQkScorePanelGeometry::SetPageCount(int32_t APagesCount)
{
    // Zero or a negative count is ignored and the former count stays. The page rectangles follow
    // at the next GetCalcInfo.
    if (APagesCount > 0)
        FCalcInfo.PageCount = APagesCount;
}

// An inch is 25.4 mm, so 96 dpi at scale 1 gives about 3.78 pixels per millimetre, and scale 2
// doubles that. The conversions below rest on these two factors.
double TQkScorePanelGeometry::PixelsPerMmX() const { return FDpiX / 25.4 * FTransform.Scale; }
double TQkScorePanelGeometry::PixelsPerMmY() const { return FDpiY / 25.4 * FTransform.Scale; }

// ---------------------------------------------------------------------------
// Page grid and scroll state

void TQkScorePanelGeometry::GetCalcInfo()
{
    TrecCalcInfo_ScrollBarAndPaintBox& c = FCalcInfo;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const TrecNvx4References& refs = GetReferences();
    const double pxX = PixelsPerMmX();
    const double pxY = PixelsPerMmY();
    const int32_t b = FScrollBarThickness;

    // The steps below depend on their order: the view size gives the columns, these give the total
    // size, that decides the bars, and the bars decide the paint box.
    c.ViewSize_Pixel = FClientSize;
    c.HorzScrollBarHeight_Pixel = b;
    c.HorzScrollBarHeight_World = static_cast<float>(b / pxY);
    c.ViewSize_World = {static_cast<float>(FClientSize.width() / pxX), static_cast<float>(FClientSize.height() / pxY)};

    int32_t columns = refs.PageColumnCount;
    // Without a fixed column count, as many pages as fit side by side are used. The 0.1 grants
    // another column when at most a tenth of a page is missing: a 400 mm view over 210 mm paper
    // gives 1.9 + 0.1, so 2 columns. Gaps are not counted.
    if (columns <= 0 && paper.Width > 0)
        columns = static_cast<int32_t>(std::floor(c.ViewSize_World.Width / paper.Width + 0.1f));
    // No more columns than pages, but at least 1, because columns is a divisor below.
    columns = std::max(std::min(columns, c.PageCount), 1);
    c.PageColumnCount = columns;

    TGPSizeF total;
    if (c.PageCount > 0) {
        // Rounds up to whole rows: 5 pages in 2 columns give 4 / 2 + 1 = 3.
        const int32_t rows = (c.PageCount - 1) / columns + 1;
        // There is a gap before the first page, between pages and after the last: 2 columns of 210
        // with gaps of 5 take 420 + 15 = 435.
        total.Width = columns * paper.Width + (columns + 1) * refs.PageGapX;
        total.Height = rows * paper.Height + (rows + 1) * refs.PageGapY;
    }
    c.MinTotalSize_World = total;

    const TGPSizeF& v = c.ViewSize_World;
    const float bw = c.HorzScrollBarHeight_World;
    // One bar takes room from the other axis, so the bars are decided together. Here the width
    // suffices even beside a vertical bar, and only the height matters.
    if (v.Width >= total.Width + bw) {
        c.bScrollBarVisible_Horz = false;
        c.bScrollBarVisible_Vert = v.Height < total.Height;
    } else if (v.Width >= total.Width) {
        // The width fits only while no vertical bar is shown. With a total of 435 and a bar of 5,
        // that means view widths from 435 up to 440. If the height needs a bar, that bar makes the
        // horizontal one necessary too.
        c.bScrollBarVisible_Horz = c.bScrollBarVisible_Vert = v.Height < total.Height;
    } else {
        // The horizontal bar is certain here, so its thickness comes off the height before the
        // vertical test.
        c.bScrollBarVisible_Horz = true;
        c.bScrollBarVisible_Vert = v.Height - bw < total.Height;
    }

    // A client area smaller than a bar would give a negative size, hence the limit at 0.
    c.PaintBoxSize_Pixel = QSize(std::max(FClientSize.width() - (c.bScrollBarVisible_Vert ? b : 0), 0),
                                 std::max(FClientSize.height() - (c.bScrollBarVisible_Horz ? b : 0), 0));
    c.PaintBoxSize_World = {static_cast<float>(c.PaintBoxSize_Pixel.width() / pxX),
                            static_cast<float>(c.PaintBoxSize_Pixel.height() / pxY)};

    // A hidden bar keeps page size and position 0.
    c.ScrollBarPageSize_Horz = c.ScrollBarPosition_Horz = 0;
    c.ScrollBarPageSize_Vert = c.ScrollBarPosition_Vert = 0;
    if (c.bScrollBarVisible_Horz)
        BarFromExtent(c.PaintBoxSize_World.Width, total.Width, FTransform.Location.X, c.ScrollBarPageSize_Horz,
                      c.ScrollBarPosition_Horz);
    if (c.bScrollBarVisible_Vert)
        BarFromExtent(c.PaintBoxSize_World.Height, total.Height, FTransform.Location.Y, c.ScrollBarPageSize_Vert,
                      c.ScrollBarPosition_Vert);
    // Reads the location back from the bars just set. This clamps it, rounds it to a whole bar
    // step and resets an axis without a bar to 0, so the location after this call can differ from
    // the one that was set.
    LocationFromScrollPosition(true);
    LocationFromScrollPosition(false);
    c.ViewLocation_World = FTransform.Location;

    const float left = GridOrigin(c.PaintBoxSize_World.Width, total.Width, refs.PageGapX);
    const float top = GridOrigin(c.PaintBoxSize_World.Height, total.Height, refs.PageGapY);
    c.PageRectArray.clear();
    // Fills the grid row by row: with 2 columns, page index 3 lands in the second column of the
    // second row. The rectangles do not depend on the scroll location.
    for (int32_t i = 0; i < c.PageCount; ++i)
        c.PageRectArray.emplace_back((i % columns) * (paper.Width + refs.PageGapX) + left,
                                     (i / columns) * (paper.Height + refs.PageGapY) + top, paper.Width, paper.Height);
}

void TQkScorePanelGeometry::LocationFromScrollPosition(bool bHorz)
{
    const TrecCalcInfo_ScrollBarAndPaintBox& c = FCalcInfo;
    // The inverse of BarFromExtent: a position halfway along the range gives half the total size
    // as location. Without a bar the location is 0.
    if (bHorz)
        FTransform.Location.X = c.bScrollBarVisible_Horz
                                    ? c.ScrollBarPosition_Horz * c.MinTotalSize_World.Width / ScorePanel_ScrollRange
                                    : 0;
    else
        FTransform.Location.Y = c.bScrollBarVisible_Vert
                                    ? c.ScrollBarPosition_Vert * c.MinTotalSize_World.Height / ScorePanel_ScrollRange
                                    : 0;
    FCalcInfo.ViewLocation_World = FTransform.Location;
}

TGPSizeF TQkScorePanelGeometry::GetPageSize_Device(bool bAssumeViewScaleIsOne) const
{
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    TGPSizeF size(static_cast<float>(paper.Width * PixelsPerMmX()), static_cast<float>(paper.Height * PixelsPerMmY()));
    // The pixel factors include the scale, so dividing it out gives the page size at scale 1.
    if (bAssumeViewScaleIsOne && FTransform.Scale > 0) {
        size.Width /= FTransform.Scale;
        size.Height /= FTransform.Scale;
    }
    return size;
}

TGPRectF TQkScorePanelGeometry::GetPageRect(int32_t APageIndex) const
{
    // A bad index gives an empty rectangle; other methods here detect an unknown page by testing
    // for that.
    if (APageIndex < 0 || APageIndex >= static_cast<int32_t>(FCalcInfo.PageRectArray.size()))
        return {};
    return FCalcInfo.PageRectArray[APageIndex];
}

bool TQkScorePanelGeometry::PageIsInvisible(int32_t APageIndex) const
{
    // Tested against the paint box, so a page that lies only beneath a scroll bar counts as
    // invisible.
    return !GetPageRect(APageIndex).IntersectsWith(GetWorldRect_PaintBox());
}

TGPRectF TQkScorePanelGeometry::GetScrollPageRect_Page()
{
    const TrecNvx4DocOptionsParam_Paper& p = GetDocOptions().Param_Paper;
    // Half of each margin stays around the area. With a width of 210, a left margin of 20 and a
    // right margin of 10, it starts at 10 and is 195 wide, ending at 205.
    const float left = p.MarginLeft / 2;
    const float top = p.MarginTop / 2;
    return {left, top, p.Width - p.MarginRight / 2 - left, p.Height - p.MarginBottom / 2 - top};
}

// ---------------------------------------------------------------------------
// Transform

float TQkScorePanelGeometry::ClampScale(float AScale) { return std::clamp(AScale, ScorePanel_MinScale, ScorePanel_MaxScale); }

void TQkScorePanelGeometry::SetTransformInfo(const TrecNvx4GraphicsTransformInfo& AValue)
{
    FTransform = AValue;
    // Only a scale of zero or less is replaced; the minimum and maximum are not applied here, so
    // callers that need them use ClampScale first.
    if (FTransform.Scale <= 0)
        FTransform.Scale = 1;
    FCalcInfo.ViewLocation_World = FTransform.Location;
    // The line step shrinks as the scale grows, so one line scroll moves the picture by about the
    // same number of pixels at different zoom levels.
    FSmallChange = static_cast<int32_t>(Round(ScorePanel_ScrollRange / 40.0 / FTransform.Scale));
}

void TQkScorePanelGeometry::SetTransformInfo_Location(const TGPPointF& ALocation)
{
    SetTransformInfo({ALocation, FTransform.Scale});
}

void TQkScorePanelGeometry::SetTransformInfo_Location_X(float AX)
{
    SetTransformInfo_Location({AX, FTransform.Location.Y});
}

void TQkScorePanelGeometry::SetTransformInfo_Location_Y(float AY)
{
    SetTransformInfo_Location({FTransform.Location.X, AY});
}

void TQkScorePanelGeometry::SetTransformInfo_Scale(float AScale) { SetTransformInfo({FTransform.Location, AScale}); }

void TQkScorePanelGeometry::SetTransformInfo_Location_CenterPt(const TrecNvx4PagePos& ACenterPt)
{
    // Uses the page rectangles of the last GetCalcInfo, so the grid must be up to date before
    // centring.
    const TGPPointF center = PagePosToViewPos(ACenterPt);
    const TGPSizeF view = GetViewSize_World();
    SetTransformInfo_Location({center.X - view.Width / 2, center.Y - view.Height / 2});
}

void TQkScorePanelGeometry::SetTransformInfo_ZoomAtCenterPt(const TGPPointF& ACenterPt, float NewScale)
{
    if (NewScale <= 0)
        return;
    // Keeps the given view point at the same pixel. With a point at 100, a location of 40 and a
    // scale going from 1 to 2, the new location is 100 - 60 * 0.5 = 70, and (100 - 70) * 2 equals
    // the former 60.
    const float ratio = FTransform.Scale / NewScale;
    const TGPPointF& l = FTransform.Location;
    SetTransformInfo({{ACenterPt.X - (ACenterPt.X - l.X) * ratio, ACenterPt.Y - (ACenterPt.Y - l.Y) * ratio}, NewScale});
}

void TQkScorePanelGeometry::SetTransformInfo_ZoomAtCenterPt2(const TGPPointF& ACenterPt, bool bOut)
{
    const float scale = bOut ? FTransform.Scale / ZoomStep : FTransform.Scale * ZoomStep;
    // The scale is clamped before the location is worked out; clamping afterwards would let the
    // fixed point drift at the zoom limits.
    SetTransformInfo_ZoomAtCenterPt(ACenterPt, ClampScale(scale));
}

void TQkScorePanelGeometry::SetTransformInfo_ZoomAtCenterPt3(float AZoomFactor)
{
    // The fixed point is the middle of the whole client area, scroll bars included.
    const TGPPointF center =
        DevicePosFToViewPos({FClientSize.width() / 2.0f, FClientSize.height() / 2.0f});
    SetTransformInfo_ZoomAtCenterPt(center, ClampScale(FTransform.Scale * AZoomFactor));
}

void TQkScorePanelGeometry::ApplyTransform(const IGPGraphics& g) const
{
    if (!g)
        return;
    // With millimetres as page unit, drawing uses the same units as the page rectangles, and the
    // world transform adds zoom and scroll.
    g->SetPageUnit(UnitMillimeter);
    g->SetPageScale(1);
    TQkGDIPlusTransform::SetWorldTransform(g, FTransform.Scale, FTransform.Scale, -FTransform.Location.X,
                                           -FTransform.Location.Y);
}

// ---------------------------------------------------------------------------
// Scrolling

bool TQkScorePanelGeometry::ScrollBarScroll(bool bHorz, TQkScrollCode ACode, int32_t ATrackPos)
{
    TrecCalcInfo_ScrollBarAndPaintBox& c = FCalcInfo;
    const bool visible = bHorz ? c.bScrollBarVisible_Horz : c.bScrollBarVisible_Vert;
    // A reference into the calculated record, so the assignment below is what
    // LocationFromScrollPosition then reads.
    int32_t& position = bHorz ? c.ScrollBarPosition_Horz : c.ScrollBarPosition_Vert;
    const int32_t pageSize = bHorz ? c.ScrollBarPageSize_Horz : c.ScrollBarPageSize_Vert;
    if (!visible)
        return false;
    int32_t p = position;
    switch (ACode) {
    case TQkScrollCode::LineUp: p -= FSmallChange; break;
    case TQkScrollCode::LineDown: p += FSmallChange; break;
    case TQkScrollCode::PageUp: p -= pageSize; break;
    case TQkScrollCode::PageDown: p += pageSize; break;
    // The track position is absolute, while the other codes move relative to the current position.
    case TQkScrollCode::Track: p = ATrackPos; break;
    default: return false;
    }
    position = std::clamp(p, 0, ScorePanel_ScrollRange - pageSize + 1);
    LocationFromScrollPosition(bHorz);
    return true;
}

TQkWheelAction TQkScorePanelGeometry::GetWheelAction(bool bOnlyCtrl, int32_t AWheelDelta) const
{
    if (bOnlyCtrl)
        return AWheelDelta < 0 ? TQkWheelAction::ZoomOut : TQkWheelAction::ZoomIn;
    // Plain wheel scrolling needs the vertical bar; zooming above does not.
    if (!FCalcInfo.bScrollBarVisible_Vert)
        return TQkWheelAction::None;
    return AWheelDelta <= 0 ? TQkWheelAction::LineDown : TQkWheelAction::LineUp;
}

// ---------------------------------------------------------------------------
// Visible areas

TGPRectF TQkScorePanelGeometry::GetWorldRect_PaintBox() const
{
    // Falls back to the client size while the paint box is empty, as before the first GetCalcInfo.
    const QSize& s = FCalcInfo.PaintBoxSize_Pixel.isEmpty() ? FClientSize : FCalcInfo.PaintBoxSize_Pixel;
    return DeviceRectToViewRect({0, 0, s.width(), s.height()});
}

TGPRectF TQkScorePanelGeometry::GetWorldRect_Panel() const
{
    return DeviceRectToViewRect({0, 0, FClientSize.width(), FClientSize.height()});
}

TGPSizeF TQkScorePanelGeometry::GetViewSize_World() const { return GetWorldRect_Panel().GetSize(); }

// ---------------------------------------------------------------------------
// Conversions

TGPPointF TQkScorePanelGeometry::DevicePosFToViewPos(const TGPPointF& APt) const
{
    // At 96 dpi, scale 1 and location 10, pixel 96 becomes 25.4 + 10 = 35.4 mm.
    // ViewPosToDevicePosF is the exact reverse, so change both together.
    return {static_cast<float>(APt.X / PixelsPerMmX() + FTransform.Location.X),
            static_cast<float>(APt.Y / PixelsPerMmY() + FTransform.Location.Y)};
}

TGPPointF TQkScorePanelGeometry::DevicePosToViewPos(const TPoint& APt) const
{
    return DevicePosFToViewPos({static_cast<float>(APt.X), static_cast<float>(APt.Y)});
}

TGPRectF TQkScorePanelGeometry::DeviceRectToViewRect(const TRect& ARect) const
{
    const TGPPointF lt = DevicePosToViewPos({ARect.Left, ARect.Top});
    const TGPPointF rb = DevicePosToViewPos({ARect.Right, ARect.Bottom});
    return {lt.X, lt.Y, rb.X - lt.X, rb.Y - lt.Y};
}

TGPPointF TQkScorePanelGeometry::ViewPosToDevicePosF(const TGPPointF& APt) const
{
    return {static_cast<float>((APt.X - FTransform.Location.X) * PixelsPerMmX()),
            static_cast<float>((APt.Y - FTransform.Location.Y) * PixelsPerMmY())};
}

TPoint TQkScorePanelGeometry::ViewPosToDevicePos(const TGPPointF& APt) const
{
    const TGPPointF d = ViewPosToDevicePosF(APt);
    return {static_cast<int32_t>(Round(d.X)), static_cast<int32_t>(Round(d.Y))};
}

TGPRectF TQkScorePanelGeometry::ViewRectToDeviceRectF(const TGPRectF& ARect) const
{
    const TGPPointF lt = ViewPosToDevicePosF(ARect.GetLocation());
    const TGPPointF rb = ViewPosToDevicePosF({ARect.GetRight(), ARect.GetBottom()});
    return {lt.X, lt.Y, rb.X - lt.X, rb.Y - lt.Y};
}

TRect TQkScorePanelGeometry::ViewRectToDeviceRect(const TGPRectF& ARect) const
{
    // Rounds the corners rather than the size, so rectangles sharing an edge meet at the same
    // pixel. Edges at 10.4 and 20.6 become 10 and 21, a width of 11, though the exact width is
    // 10.2.
    const TPoint lt = ViewPosToDevicePos(ARect.GetLocation());
    const TPoint rb = ViewPosToDevicePos({ARect.GetRight(), ARect.GetBottom()});
    return {lt.X, lt.Y, rb.X, rb.Y};
}

TGPPointF TQkScorePanelGeometry::PagePosToViewPos(const TrecNvx4PagePos& APagePos) const
{
    TGPPointF pt;
    PageRects_PagePosToViewPos(FCalcInfo.PageRectArray, APagePos, pt);
    return pt;
}

TGPPointF TQkScorePanelGeometry::PagePosToViewPos(int32_t APageIndex, const TGPPointF& APt) const
{
    return PagePosToViewPos(TrecNvx4PagePos::Create(APageIndex, APt));
}

TrecNvx4PagePos TQkScorePanelGeometry::ViewPosToPagePos(const TGPPointF& APt) const
{
    TrecNvx4PagePos pos;
    // Looks the point up in the page rectangles of the last GetCalcInfo, so a stale grid gives a
    // stale page position.
    PageRects_ViewPosToPagePos(FCalcInfo.PageRectArray, APt, pos);
    return pos;
}

TPoint TQkScorePanelGeometry::PagePosToDevicePos(const TrecNvx4PagePos& APagePos) const
{
    return ViewPosToDevicePos(PagePosToViewPos(APagePos));
}

TrecNvx4PagePos TQkScorePanelGeometry::DevicePosToPagePos(const TPoint& APt) const
{
    return ViewPosToPagePos(DevicePosToViewPos(APt));
}

TGPRectF TQkScorePanelGeometry::PageRectToViewRect(const TrecNvx4RectAtPage& ARect) const
{
    const TGPRectF page = GetPageRect(ARect.PageIndex);
    // An unknown page gives an empty rectangle instead of one placed as if the page began at 0, 0.
    if (page.IsEmptyArea())
        return {};
    return {ARect.Rect.X + page.X, ARect.Rect.Y + page.Y, ARect.Rect.Width, ARect.Rect.Height};
}

TRect TQkScorePanelGeometry::PageRectToDeviceRect(const TrecNvx4RectAtPage& ARect) const
{
    return ViewRectToDeviceRect(PageRectToViewRect(ARect));
}

TGPPointF TQkScorePanelGeometry::GetViewOffsetFromTwoDevicePts(const TGPPointF& APt1, const TGPPointF& APt2) const
{
    // The scroll location cancels out in the subtraction, so the offset depends on scale and
    // resolution alone.
    return DevicePosFToViewPos(APt2) - DevicePosFToViewPos(APt1);
}

TGPPointF TQkScorePanelGeometry::GetViewOffsetFromTwoDevicePts(const TPoint& APt1, const TPoint& APt2) const
{
    return DevicePosToViewPos(APt2) - DevicePosToViewPos(APt1);
}

float TQkScorePanelGeometry::GetViewDistanceFromDeviceDistance(float ADeviceDistance) const
{
    // A plain distance has no direction, so the vertical resolution is used for it.
    return static_cast<float>(ADeviceDistance / PixelsPerMmY());
}

TGPPointF TQkScorePanelGeometry::GetDeviceOffsetFromTwoViewPts(const TGPPointF& APt1, const TGPPointF& APt2) const
{
    return ViewPosToDevicePosF(APt2) - ViewPosToDevicePosF(APt1);
}

// ---------------------------------------------------------------------------
// Keeping things in view

bool TQkScorePanelGeometry::_ScrollToCaretVisible_Calc(const TrecNvx4CaretPos_PtAndSize& NewCaretPos_PtAndSize,
                                                       TGPPointF& NewViewLocation) const
{
    // Set first, so the caller gets the current location even when the result is false. This
    // method only calculates; applying the new location is up to the caller.
    NewViewLocation = FTransform.Location;
    if (GetPageRect(NewCaretPos_PtAndSize.PtLT.PageIndex).IsEmptyArea())
        return false;
    const TGPPointF pt = PagePosToViewPos(NewCaretPos_PtAndSize.PtLT);
    // The caret is taken as 2 pixels wide whatever the zoom, which is why its width is converted
    // to millimetres here.
    const TGPRectF caret(pt.X, pt.Y, static_cast<float>(2 / PixelsPerMmX()), NewCaretPos_PtAndSize.Height);
    const TGPRectF v = GetWorldRect_PaintBox();
    const float dx = ShiftIntoView(caret.X, caret.GetRight(), v.X, v.GetRight(), CaretMarginMm);
    const float dy = ShiftIntoView(caret.Y, caret.GetBottom(), v.Y, v.GetBottom(), CaretMarginMm);
    if (std::fabs(dx) < Eps && std::fabs(dy) < Eps)
        return false;
    NewViewLocation = {FTransform.Location.X + dx, FTransform.Location.Y + dy};
    return true;
}

bool TQkScorePanelGeometry::_ScrollToVisible(const TGPRectF& ARectNeedVisible, const TGPRectF& AViewPort,
                                             const TGPRectF& TotalLineRectOfPage, bool bOnlyCalc,
                                             bool bLetIndicatorMiddleWhenPlay, TGPPointF& ScrollOffset)
{
    const bool moved = _ScrollToVisible_Calc(ARectNeedVisible, AViewPort, TotalLineRectOfPage,
                                             bLetIndicatorMiddleWhenPlay, ScrollOffset);
    // ScrollOffset is filled in either way; with bOnlyCalc the transform stays untouched and the
    // caller can apply the offset itself.
    if (moved && !bOnlyCalc)
        SetTransformInfo_Location(FTransform.Location + ScrollOffset);
    return moved;
}

bool TQkScorePanelGeometry::_ScrollToVisible_Calc(const TGPRectF& ARectNeedVisible, const TGPRectF& AViewPort,
                                                  const TGPRectF& TotalLineRectOfPage,
                                                  bool bLetIndicatorMiddleWhenPlay, TGPPointF& ScrollOffset)
{
    ScrollOffset = {0, 0};
    if (ARectNeedVisible.IsEmptyArea() || AViewPort.IsEmptyArea())
        return false;
    const TrecRectSidesVisible sides = RectIsVisible2(ARectNeedVisible, AViewPort);
    const TGPRectF& r = ARectNeedVisible;
    const TGPRectF& vp = AViewPort;
    const TGPRectF& t = TotalLineRectOfPage;
    // An empty total rectangle means no limits, so the view may then scroll freely to the wanted
    // span.
    const bool totalValid = !t.IsEmptyArea();
    // The axes are handled separately: a rectangle that is visible across but too low scrolls
    // vertically only. The three rectangles must share one coordinate system.
    ScrollOffset.X = ShiftToVisible(sides.bLeft && sides.bRight, r.X, r.GetRight(), vp.X, vp.GetRight(), t.X,
                                    t.GetRight(), totalValid, bLetIndicatorMiddleWhenPlay);
    ScrollOffset.Y = ShiftToVisible(sides.bTop && sides.bBottom, r.Y, r.GetBottom(), vp.Y, vp.GetBottom(), t.Y,
                                    t.GetBottom(), totalValid, bLetIndicatorMiddleWhenPlay);
    return ScrollOffset.X != 0 || ScrollOffset.Y != 0;
}

TrecRectSidesVisible TQkScorePanelGeometry::RectIsVisible2(const TGPRectF& ARect, const TGPRectF& AViewPort)
{
    TrecRectSidesVisible sides;
    if (ARect.IsEmptyArea())
        return sides;
    const auto inside = [](float AEdge, float ALow, float AHigh) {
        // The edge has to lie between both ends of the view, so a left edge beyond the right end
        // is not visible. A rectangle reaching past both ends has neither side visible.
        return AEdge + SideInsideMm > ALow && AEdge - SideInsideMm < AHigh;
    };
    // Each side is tested along its own axis only: bLeft can be true for a rectangle that lies
    // wholly above the viewport.
    sides.bLeft = inside(ARect.X, AViewPort.X, AViewPort.GetRight());
    sides.bRight = inside(ARect.GetRight(), AViewPort.X, AViewPort.GetRight());
    sides.bTop = inside(ARect.Y, AViewPort.Y, AViewPort.GetBottom());
    sides.bBottom = inside(ARect.GetBottom(), AViewPort.Y, AViewPort.GetBottom());
    return sides;
}

// ---------------------------------------------------------------------------
// The context a view hands the model

TrecNvx4ViewContext ViewContext_Create(const TQkScorePanelGeometry& AGeometry, const IGPGraphics& g)
{
    TrecNvx4ViewContext context;
    // The context keeps a pointer to the geometry, so AGeometry must outlive it.
    context.Geometry = &AGeometry;
    context.Scale = AGeometry.GetViewScale();
    context.PageRectArray_View = AGeometry.GetCalcInfoRec().PageRectArray;
    // The viewport spans the whole client area, while the score area leaves out the scroll bars.
    // Both reflect the moment of the call, so build a new context after scrolling or zooming.
    context.ViewPortArea = AGeometry.GetWorldRect_Panel();
    context.ScoreArea = AGeometry.GetWorldRect_PaintBox();
    context.Graphics = g;
    return context;
}
