// The score view widget offscreen: a compiled score paints its pages, the
// bars get their ranges, the draw raises its events in order, and the wheel
// zooms only with Ctrl.

#include "Nvx4.Component.ScorePanel.h"

#include "ModelTestSupport.h"
#include "MyUtils.GDIPlusPaintBox.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A view showing a compiled score and recording the events it raised.
// The view outlives the score, as the editing window outlives every compile.
struct TViewedScore {
    std::vector<TNvx4ScorePanelEventType> Events;
    std::vector<bool> WatchRequests;
    // bStartDragging and bDragging of each mouse move.
    std::vector<std::pair<bool, bool>> Moves;
    TQkScorePanel Panel;
    TCompiledScore Score;

    explicit TViewedScore(const QString& AText)
        : Panel(nullptr, [this](TQkScorePanel& ASender, TrecNvx4ScorePanelEventInfo& AInfo) {
              Events.push_back(AInfo.aType);
              if (AInfo.aType == spetRequestWatch)
                  WatchRequests.push_back(AInfo.ChangeViewScaleLevel_bOut);
              if (AInfo.aType == spetPaintBoxMouseMove)
                  Moves.emplace_back(AInfo.bStartDragging, AInfo.bDragging);
              ScorePanel_AnswerDrawEvent(ASender, Score.Model, AInfo);
          }),
          Score(AText)
    {
        Panel.resize(900, 500);
        Panel.show();
        QApplication::processEvents();
        Panel.Redraw(Score.Model.GetPagesCount());
    }

    void Mouse(QEvent::Type AType, QPoint AAt)
    {
        const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(AType, QPointF(AAt), Panel.viewport()->mapToGlobal(QPointF(AAt)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(Panel.viewport(), &event);
    }

    void Wheel(Qt::KeyboardModifiers AModifiers, int ADelta)
    {
        QWheelEvent event(QPointF(100, 100), Panel.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, ADelta),
                          Qt::NoButton, AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Panel.viewport(), &event);
    }
};

bool IsGrey(QRgb APixel) { return APixel == 0xFF808080u; }

TEST(ScorePanelTest, ATwoPageScorePaintsItsPagesAndTheBarsGetTheirRanges)
{
    TViewedScore view(VoiceDoc("1 2 3 $(False,0,1,True) 4 5 6"));
    ASSERT_EQ(view.Score.Model.GetPagesCount(), 2);
    const TrecCalcInfo_ScrollBarAndPaintBox& info = view.Panel.GetGeometry().GetCalcInfoRec();
    ASSERT_EQ(info.PageRectArray.size(), 2u);

    // Two pages of 297 mm do not fit 500 pixels: the vertical bar shows,
    // its range ends where its page size leaves the last position.
    ASSERT_TRUE(info.bScrollBarVisible_Vert);
    const QScrollBar* bar = view.Panel.verticalScrollBar();
    EXPECT_EQ(view.Panel.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(bar->pageStep(), info.ScrollBarPageSize_Vert);
    EXPECT_EQ(bar->maximum(), ScorePanel_ScrollRange - info.ScrollBarPageSize_Vert + 1);
    EXPECT_GT(bar->pageStep(), 0);
    EXPECT_EQ(bar->singleStep(), 125);

    // The draw raised its events in order, the playing note last.
    const std::vector<TNvx4ScorePanelEventType> order{spetBeforeDraw, spetRequestDrawHighlight,
                                                       spetRequestDrawForeGround, spetRequestSelectionRectArray};
    ASSERT_GE(view.Events.size(), order.size() + 1);
    const auto last = std::find(view.Events.rbegin(), view.Events.rend(), spetBeforeDraw);
    ASSERT_NE(last, view.Events.rend());
    const std::vector<TNvx4ScorePanelEventType> draw(last.base() - 1, view.Events.end());
    EXPECT_TRUE(std::equal(order.begin(), order.end(), draw.begin()));
    EXPECT_EQ(draw.back(), spetRequestDrawPlayingNote);

    // The screen shows grey around a page and the notes' ink on it.
    const QImage shown = view.Panel.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(IsGrey(shown.pixel(2, 2)));
    const TPoint pageCentre = view.Panel.GetGeometry().ViewPosToDevicePos(
        {info.PageRectArray[0].X + info.PageRectArray[0].Width / 2, info.PageRectArray[0].Y + 40});
    EXPECT_FALSE(IsGrey(shown.pixel(pageCentre.X, pageCentre.Y)));
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 60 ? 1 : 0;
    EXPECT_GT(ink, 50);
}

TEST(ScorePanelTest, CtrlWheelOnlyAsksForAZoomAndThePlainWheelScrolls)
{
    TViewedScore view(VoiceDoc("1 2 3 $(False,0,1,True) 4 5 6"));
    const int before = view.Panel.verticalScrollBar()->value();
    view.Wheel(Qt::ControlModifier, -120);
    ASSERT_EQ(view.WatchRequests, std::vector<bool>{true});
    EXPECT_EQ(view.Panel.verticalScrollBar()->value(), before);
    EXPECT_EQ(view.Panel.GetViewScale(), 1.0f);

    view.Wheel(Qt::NoModifier, -120);
    EXPECT_EQ(view.Panel.verticalScrollBar()->value(), before + 125);
    EXPECT_GT(view.Panel.GetGeometry().GetViewLocation_World().Y, 0);
    EXPECT_EQ(view.WatchRequests.size(), 1u);
}

TEST(ScorePanelTest, APressThenMovesReportTheDragOnceItStarts)
{
    TViewedScore view(VoiceDoc("1 2 3"));
    view.Mouse(QEvent::MouseButtonPress, {100, 100});
    view.Mouse(QEvent::MouseMove, {102, 102});
    view.Mouse(QEvent::MouseMove, {103, 100});
    view.Mouse(QEvent::MouseMove, {140, 120});
    view.Mouse(QEvent::MouseButtonRelease, {140, 120});
    const std::vector<std::pair<bool, bool>> expected{{false, false}, {true, true}, {false, true}};
    EXPECT_EQ(view.Moves, expected);
    EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), spetPaintBoxMouseDown), 1);
    EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), spetPaintBoxMouseUp), 1);
    EXPECT_FALSE(view.Panel.GetDragState().bDragging);
    // A release without a press seen is not reported.
    view.Mouse(QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(std::count(view.Events.begin(), view.Events.end(), spetPaintBoxMouseUp), 1);
}

TEST(ScorePanelTest, ZoomingKeepsTheBarsInStepAndTellsTheOwner)
{
    TViewedScore view(VoiceDoc("1 2 3"));
    view.Events.clear();
    view.Panel.SetViewScale(2);
    EXPECT_EQ(view.Events.front(), spetTransformChanged);
    EXPECT_EQ(view.Panel.GetViewScale(), 2.0f);
    EXPECT_EQ(view.Panel.verticalScrollBar()->singleStep(), 62);
    view.Panel.SetTransformInfo_ZoomAtCenterPt3(100);
    EXPECT_EQ(view.Panel.GetViewScale(), ScorePanel_MaxScale);
}

// What a hit names, in one comparable line.
std::string HitName(const TrecNvx4BufferPos& AHit)
{
    return std::to_string(AHit.PageIndex) + " line " + std::to_string(AHit.LineIndex) + " basic " +
           std::to_string(AHit.BasicIndex) + " attach " + std::to_string(AHit.AttachIndex) + " page symbol " +
           std::to_string(AHit.PageSymbolIndex) + (AHit.bAtTitleBlock ? " title" : "");
}

TEST(ScorePanelTest, TheModelAnswersAnExplicitContextAsItAnswersTheView)
{
    TViewedScore view(ScoreDoc({".Title", "Title = {歌}", ".Voice", "1 2 3 $(False,0,1,True) 4 5 6", ".Words",
                                "W1@@1:a b c d e f"}));
    view.Panel.SetViewScale(1.5f);
    const TNvx4SimpleBuffer& model = view.Score.Model;
    // The same view described without the widget: a copy of its geometry,
    // and a drawing target of its own with the view's transform.
    const TQkScorePanelGeometry geometry = view.Panel.GetGeometry();
    TQkGDIPlusPaintBox paintBox;
    Graphics_PrepareForDrawing(paintBox.MemBitmapGraphics, 1.0f);
    geometry.ApplyTransform(paintBox.MemBitmapGraphics);
    const TrecNvx4ViewContext byHand = ViewContext_Create(geometry, paintBox.MemBitmapGraphics);
    const TrecNvx4ViewContext ofView = view.Panel.GetViewContext();
    int hits = 0;
    for (int y = 0; y < 500; y += 4)
        for (int x = 0; x < 900; x += 4) {
            const TPoint at{x, y};
            const std::string expected = HitName(model.DevicePosToBufferPos(ofView, at));
            ASSERT_EQ(HitName(model.DevicePosToBufferPos(byHand, at)), expected) << x << ", " << y;
            ASSERT_EQ(model.DevicePosToBasicIndex(byHand, at, false, true),
                      model.DevicePosToBasicIndex(ofView, at, false, true));
            hits += model.DevicePosToBufferPos(ofView, at).BasicIndex >= 0 ? 1 : 0;
        }
    EXPECT_GT(hits, 0);
    // Each symbol's device rectangle is the view's own.
    for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
        const TrecNvx4SymbolBufferIndex symbol{sbtBasic, i};
        EXPECT_EQ(model.GetDeviceRectOfSymbol(byHand, symbol), model.GetDeviceRectOfSymbol(ofView, symbol));
    }
}

} // namespace
