// The score view's geometry: the page grid, the scroll bars, zooming,
// dragging, the wheel, the conversions and keeping the caret in view.

#include "Nvx4.Component.ScorePanelGeometry.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

namespace {

// Millimetre results are compared within this margin, because values taken through pixels and back
// as floats do not return bit for bit.
constexpr float Eps = 1e-3f;

// A view at 96 DPI (3.78 pixels per mm at scale 1) of a client size and page count.
struct ScorePanelGeometryTest : ::testing::Test {
    // Declared before View, so the globals exist when the geometry is constructed and are
    // destroyed only after it.
    TDrawingGlobalsScope Globals;
    TQkScorePanelGeometry View{96, 96};

    // Feeds the three inputs first and runs the calculation last; Info() is read after this. A
    // test may call it again with other numbers, and the same View is then laid out anew.
    void Layout(int AWidthPx, int AHeightPx, int32_t APages)
    {
        View.SetClientSize(QSize(AWidthPx, AHeightPx));
        View.SetScrollBarThickness(16);
        View.SetPageCount(APages);
        View.GetCalcInfo();
    }
    const TrecCalcInfo_ScrollBarAndPaintBox& Info() const { return View.GetCalcInfoRec(); }
    static float PaperWidth() { return GetDocOptions().Param_Paper.Width; }
    static float PaperHeight() { return GetDocOptions().Param_Paper.Height; }
};

TEST_F(ScorePanelGeometryTest, ZoomStepsStopAtTheScaleLimits)
{
    struct TCase {
        const char* Name;
        float From;
        bool bOut;
        float Expected;
    };
    // A step in multiplies the scale by 1.1 and a step out divides by it. From 15 that would give
    // 16.5, which is held at the upper limit 16; from 0.06 it would give about 0.0545, which is
    // raised to the lower limit 0.0625. The other two cases show the plain step.
    const TCase cases[] = {
        {"in from 15", 15, false, 16},
        {"out from 0.06", 0.06f, true, 0.0625f},
        {"in from 1", 1, false, 1.1f},
        {"out from 1.1", 1.1f, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scale is set afresh for each case, so no case starts from the result of the one
        // before.
        View.SetTransformInfo({{0, 0}, c.From});
        View.SetTransformInfo_ZoomAtCenterPt2({10, 10}, c.bOut);
        EXPECT_NEAR(View.GetViewScale(), c.Expected, 1e-5f);
    }
}

TEST_F(ScorePanelGeometryTest, ZoomingAboutAPointKeepsThatPointUnderItsPixel)
{
    Layout(800, 600, 2);
    // A location and a scale away from zero and one, so that a conversion that drops either of
    // them shows up.
    View.SetTransformInfo({{12, 30}, 1.3f});
    const TPoint mouse{311, 207};
    const TGPPointF before = View.DevicePosToViewPos(mouse);
    // One step in and two out, about 1.3 to 1.43, 1.3 and 1.18. Each result is compared with the
    // first position and not with the previous one, so a small drift per step would add up and be
    // seen.
    for (bool bOut : {false, true, true}) {
        View.SetTransformInfo_ZoomAtCenterPt2(before, bOut);
        const TGPPointF after = View.DevicePosToViewPos(mouse);
        EXPECT_NEAR(after.X, before.X, Eps);
        EXPECT_NEAR(after.Y, before.Y, Eps);
    }
    // Zooming about the client centre keeps the centre.
    const TGPPointF centre = View.DevicePosFToViewPos({400, 300});
    const float scale = View.GetViewScale();
    // The argument is a factor on the current scale, not a new scale: about 1.18 becomes about
    // 2.36.
    View.SetTransformInfo_ZoomAtCenterPt3(2);
    EXPECT_NEAR(View.DevicePosFToViewPos({400, 300}).X, centre.X, Eps);
    EXPECT_NEAR(View.GetViewScale(), scale * 2, 1e-5f);
}

TEST(ScorePanelDragState, ADragStartsBeyondTwoPixelsAcrossOrFromThreeUpOrDown)
{
    struct TCase {
        const char* Name;
        TPoint Move;
        bool bDrag;
    };
    // Moves are absolute positions and the names are their distances from the press at (100, 50).
    // With (2, 2) the pointer has gone about 2.8 pixels along the diagonal, yet no drag starts, as
    // neither axis has reached three.
    const TCase cases[] = {
        {"(2, 2)", {102, 52}, false},
        {"(3, 0)", {103, 50}, true},
        {"(0, 3)", {100, 53}, true},
        {"(-3, 0)", {97, 50}, true},
        {"(0, -2)", {100, 48}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQkScorePanelDragState drag;
        drag.Press({100, 50});
        EXPECT_EQ(drag.Move(c.Move), c.bDrag);
        EXPECT_EQ(drag.bDragging, c.bDrag);
        // Only the move that starts a drag says so.
        EXPECT_EQ(drag.Move({200, 200}), !c.bDrag);
        EXPECT_TRUE(drag.bDragging);
        // Release answers whether a drag was going on. By now it is in every case, since the move
        // to (200, 200) has started those that were still waiting.
        EXPECT_TRUE(drag.Release());
        EXPECT_FALSE(drag.bDragging);
    }
    // Without a press even a long move starts nothing, and so the release has no drag to report.
    TQkScorePanelDragState unpressed;
    EXPECT_FALSE(unpressed.Move({300, 300}));
    EXPECT_FALSE(unpressed.Release());
}

TEST_F(ScorePanelGeometryTest, FivePagesInTwoColumnsMakeThreeRowsWithTheLastPageAtTheLeft)
{
    // About 450 mm wide: room for two pages of 210 mm.
    Layout(1700, 800, 5);
    const TrecNvx4References& refs = GetReferences();
    ASSERT_EQ(Info().PageColumnCount, 2);
    // Asserted and not just expected, because the checks below index up to pages[4].
    ASSERT_EQ(Info().PageRectArray.size(), 5u);
    const auto& pages = Info().PageRectArray;
    // Five pages in two columns fill three rows, and the gaps lie above, between and below them:
    // four for three rows.
    EXPECT_NEAR(Info().MinTotalSize_World.Height, 3 * PaperHeight() + 4 * refs.PageGapY, Eps);
    EXPECT_NEAR(pages[1].X - pages[0].X, PaperWidth() + refs.PageGapX, Eps);
    // Pages fill row by row: index 4 gives column 4 % 2 = 0 and row 4 / 2 = 2, hence the X of page
    // 0 and two row steps in Y below.
    EXPECT_NEAR(pages[4].X, pages[0].X, Eps);
    EXPECT_NEAR(pages[4].Y - pages[0].Y, 2 * (PaperHeight() + refs.PageGapY), Eps);
    // Taller than the view: the pages start at the gap, the vertical bar shows.
    EXPECT_NEAR(pages[0].Y, refs.PageGapY, Eps);
    EXPECT_TRUE(Info().bScrollBarVisible_Vert);
    EXPECT_FALSE(Info().bScrollBarVisible_Horz);
    // Narrower than the paint box: the pages are centred across it.
    const float total = Info().MinTotalSize_World.Width;
    // The spare width is halved to centre the grid. The total already includes the outer gaps, so
    // page 0 starts one gap further in.
    EXPECT_NEAR(pages[0].X, (Info().PaintBoxSize_World.Width - total) / 2 + refs.PageGapX, Eps);
}

TEST_F(ScorePanelGeometryTest, TheColumnsFollowTheFixedCountAndNeverExceedThePages)
{
    // Set before Layout, since the column count is worked out during the calculation.
    GetReferences().PageColumnCount = 3;
    Layout(400, 300, 5);
    EXPECT_EQ(Info().PageColumnCount, 3);
    // 400 pixels are about 106 mm, far less than three pages side by side; a fixed count is kept
    // and scrolled rather than reduced to fit.
    EXPECT_TRUE(Info().bScrollBarVisible_Horz);
    Layout(400, 300, 2);
    // Two pages with a fixed count of three give two columns, the smaller of both numbers.
    EXPECT_EQ(Info().PageColumnCount, 2);
}

TEST_F(ScorePanelGeometryTest, WithoutPagesBothBarsHideAndPageQueriesAnswerNothing)
{
    Layout(800, 600, 0);
    EXPECT_FALSE(Info().bScrollBarVisible_Horz);
    EXPECT_FALSE(Info().bScrollBarVisible_Vert);
    EXPECT_EQ(Info().MinTotalSize_World, TGPSizeF());
    // Index 0 is already outside an empty grid: the queries answer with an empty rectangle, an
    // invisible page or the point (-1, -1) instead of indexing the page array.
    EXPECT_TRUE(View.GetPageRect(0).IsEmptyArea());
    EXPECT_TRUE(View.PageIsInvisible(0));
    const TGPPointF none = View.PagePosToViewPos(TrecNvx4PagePos::Create(0, {1, 1}));
    EXPECT_EQ(none, TGPPointF(-1, -1));
    EXPECT_FALSE(View.DevicePosToPagePos({10, 10}).IsValid());
}

TEST_F(ScorePanelGeometryTest, TheBarsGetTheirRangesAndTheViewFollowsThem)
{
    Layout(900, 500, 3);
    ASSERT_TRUE(Info().bScrollBarVisible_Vert);
    const float total = Info().MinTotalSize_World.Height;
    // The whole scroll range stands for the total height, so the thumb takes the share of it that
    // the paint box shows.
    const float expectedPage = ScorePanel_ScrollRange * Info().PaintBoxSize_World.Height / total;
    // The page size is a whole number, so it may be off by half a unit, with a little room for
    // float error.
    EXPECT_NEAR(Info().ScrollBarPageSize_Vert, expectedPage, 0.51f);
    EXPECT_EQ(View.GetSmallChange(), 125);

    ASSERT_TRUE(View.ScrollBarScroll(false, TQkScrollCode::LineDown, 0));
    EXPECT_EQ(Info().ScrollBarPosition_Vert, 125);
    // Back from scroll units to millimetres: the same proportion as for the page size, taken the
    // other way.
    EXPECT_NEAR(View.GetViewLocation_World().Y, 125 * total / ScorePanel_ScrollRange, Eps);
    // The end of the range holds.
    ASSERT_TRUE(View.ScrollBarScroll(false, TQkScrollCode::Track, 99999));
    // The highest position is the range less one page plus one, where the thumb touches the end.
    // Track asks for 99999 and is cut to that.
    EXPECT_EQ(Info().ScrollBarPosition_Vert, ScorePanel_ScrollRange - Info().ScrollBarPageSize_Vert + 1);
    ASSERT_TRUE(View.ScrollBarScroll(false, TQkScrollCode::PageUp, 0));
    // One page up from the end takes off the page size a second time.
    EXPECT_EQ(Info().ScrollBarPosition_Vert, ScorePanel_ScrollRange - 2 * Info().ScrollBarPageSize_Vert + 1);
    // A hidden bar and other scroll codes do nothing.
    EXPECT_FALSE(View.ScrollBarScroll(true, TQkScrollCode::LineDown, 0));
    EXPECT_FALSE(View.ScrollBarScroll(false, TQkScrollCode::Other, 0));
    // A bigger zoom makes the line step smaller.
    View.SetTransformInfo_Scale(2);
    // Twice the scale halves the 125 from above to 62.5, which is cut to the whole number 62.
    EXPECT_EQ(View.GetSmallChange(), 62);
}

TEST_F(ScorePanelGeometryTest, CtrlWheelOnlyZoomsAndTheWheelNeedsTheVerticalBar)
{
    Layout(1700, 2000, 1); // one page fits: no bars
    ASSERT_FALSE(Info().bScrollBarVisible_Vert);
    // A negative delta zooms out or scrolls down, a positive one does the opposite. Ctrl decides
    // first, so zooming works with no bar shown here and still wins over scrolling once the bar is
    // there.
    EXPECT_EQ(View.GetWheelAction(true, -120), TQkWheelAction::ZoomOut);
    EXPECT_EQ(View.GetWheelAction(true, 120), TQkWheelAction::ZoomIn);
    EXPECT_EQ(View.GetWheelAction(false, -120), TQkWheelAction::None);
    Layout(800, 400, 3);
    ASSERT_TRUE(Info().bScrollBarVisible_Vert);
    EXPECT_EQ(View.GetWheelAction(false, -120), TQkWheelAction::LineDown);
    EXPECT_EQ(View.GetWheelAction(false, 120), TQkWheelAction::LineUp);
    EXPECT_EQ(View.GetWheelAction(true, -120), TQkWheelAction::ZoomOut);
}

TEST_F(ScorePanelGeometryTest, PageDeviceAndViewPositionsConvertBothWays)
{
    Layout(800, 600, 4);
    View.SetTransformInfo({{20, 40}, 1.5f});
    const TrecNvx4PagePos at = TrecNvx4PagePos::Create(1, {33.5f, 71.25f});
    const TGPPointF view = View.PagePosToViewPos(at);
    EXPECT_NEAR(view.X, View.GetPageRect(1).X + 33.5f, Eps);
    const TGPPointF device = View.ViewPosToDevicePosF(view);
    // The location is the view point at the client's left top corner: it is subtracted first, then
    // 1.5 * 96 / 25.4, about 5.67 pixels per mm, is applied. The wider margin is there because
    // this result is in pixels.
    EXPECT_NEAR(device.X, (view.X - 20) * 1.5f * 96 / 25.4f, 1e-2f);
    const TGPPointF back = View.DevicePosFToViewPos(device);
    EXPECT_NEAR(back.X, view.X, Eps);
    EXPECT_NEAR(back.Y, view.Y, Eps);
    const TrecNvx4PagePos page = View.ViewPosToPagePos(back);
    EXPECT_EQ(page.PageIndex, 1);
    EXPECT_NEAR(page.PosAtPage.Y, 71.25f, Eps);
    // A device distance keeps its sign.
    EXPECT_NEAR(View.GetViewDistanceFromDeviceDistance(-56.7f), -56.7f / (1.5f * 96 / 25.4f), Eps);
    // The offset is the second point minus the first, so moving down 100 pixels gives about +17.6
    // mm.
    const TGPPointF delta = View.GetViewOffsetFromTwoDevicePts(TPoint{0, 0}, TPoint{0, 100});
    EXPECT_NEAR(delta.Y, 100 / (1.5f * 96 / 25.4f), Eps);
    // A rectangle on a page outside the grid is empty.
    TrecNvx4RectAtPage outside;
    // The layout has four pages, so index 9 lies past the last one.
    outside.Initialize(9, {0, 0, 10, 10});
    EXPECT_TRUE(View.PageRectToViewRect(outside).IsEmptyArea());
}

TEST_F(ScorePanelGeometryTest, ACaretOutsideTheViewBringsTheViewFiveMillimetresPastIt)
{
    Layout(800, 600, 2);
    View.SetTransformInfo_Location({100, 100});
    // Taken after the location is set, as the caret positions below are measured from the edges of
    // this rectangle.
    const TGPRectF v = View.GetWorldRect_PaintBox();
    const TGPRectF page = View.GetPageRect(0);
    struct TCase {
        const char* Name;
        TGPPointF At; // view point of the caret's top
        float Height;
        TGPPointF Shift;
    };
    // Five millimetres are added to what is missing. A caret 3 mm left of the view gives -3 - 5 =
    // -8. One whose top is 4 mm above the bottom edge and which is 8 high ends 4 mm below it, so 4
    // + 5 = 9.
    const TCase cases[] = {
        {"3 mm left", {v.X - 3, v.Y + 20}, 8, {-8, 0}},
        {"inside", {v.X + 30, v.Y + 30}, 8, {0, 0}},
        {"below", {v.X + 30, v.GetBottom() - 4}, 8, {0, 9}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4CaretPos_PtAndSize caret;
        // A caret is stored relative to its page, so the page's corner is taken off the view
        // point.
        caret.PtLT = TrecNvx4PagePos::Create(0, c.At - page.GetLocation());
        caret.Height = c.Height;
        TGPPointF location;
        // Only calculates: the view stays at (100, 100), so each case is compared with that. The
        // location is filled in even when the answer is that nothing moves.
        const bool moves = View._ScrollToCaretVisible_Calc(caret, location);
        EXPECT_EQ(moves, c.Shift != TGPPointF(0, 0));
        EXPECT_NEAR(location.X - 100, c.Shift.X, Eps);
        EXPECT_NEAR(location.Y - 100, c.Shift.Y, Eps);
    }
}

TEST_F(ScorePanelGeometryTest, ScrollingToARectangleStaysInsideTheLines)
{
    const TGPRectF viewport(0, 0, 100, 80);
    const TGPRectF lines(0, 0, 150, 300);
    struct TCase {
        const char* Name;
        TGPRectF Rect;
        bool bMiddle;
        TGPPointF Offset;
    };
    const TCase cases[] = {
        {"visible", {10, 10, 5, 5}, false, {0, 0}},
        {"below, to the top edge", {10, 120, 5, 5}, false, {0, 120}},
        {"below, to the middle", {10, 120, 5, 10}, true, {0, 85}},
        {"right, limited by the lines", {140, 10, 5, 5}, false, {50, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPPointF offset;
        EXPECT_EQ(View._ScrollToVisible(c.Rect, viewport, lines, true, c.bMiddle, offset),
                  c.Offset != TGPPointF(0, 0));
        EXPECT_NEAR(offset.X, c.Offset.X, Eps);
        EXPECT_NEAR(offset.Y, c.Offset.Y, Eps);
    }
    // An empty rectangle has no visible side, although its corner (0, 0) lies within the viewport.
    const TrecRectSidesVisible empty = TQkScorePanelGeometry::RectIsVisible2({}, viewport);
    EXPECT_FALSE(empty.bLeft || empty.bRight || empty.bTop || empty.bBottom);
}

} // namespace
