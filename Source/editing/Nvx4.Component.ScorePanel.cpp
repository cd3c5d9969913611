/*
 * Shows the pages of a score in a view that scrolls and zooms. Draw renders pages, symbols,
 * selection and indicators into an off-screen bitmap; a later paint event copies that bitmap to
 * the viewport and lays the caret and drag feedback over it. FGeometry holds page count, scale and
 * scroll position, and Redraw runs the whole sequence from layout to screen update. The panel asks
 * for score content by raising events during Draw, which ScorePanel_AnswerDrawEvent can answer
 * from a model. Mouse input leaves through the same handler, keys through a separate one.
 */
#include "Nvx4.Component.ScorePanel.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.NoteKeys.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// Time between two toggles, so a full on-and-off cycle takes 800 ms.
constexpr int CaretBlinkMs = 400;
constexpr int FineTimerIndex = 0;
constexpr TGPColor ColorLayoutMarks = 0x80808080u;
constexpr TGPColor ColorPageFrame = 0x800000FFu;
constexpr float ShadowMm = 1.0f;
constexpr float LayoutMarkMm = 5.0f;

// Room for the view on every screen together, at least 1920 x 1080.
QSize AllScreensSize()
{
    QSize size(1920, 1080);
    // Each dimension grows on its own: two 1920 x 1080 screens side by side give 3840 x 1080.
    // Without a primary screen the minimum stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->virtualSize());
    return size;
}

void Mark(const char* AHint) { TQkFineTimer::Pause(FineTimerIndex, QString::fromLatin1(AHint)); }

TPoint PointOf(const QMouseEvent* AEvent)
{
    const QPoint p = AEvent->position().toPoint();
    return {p.x(), p.y()};
}

// The mouse fields of an event record: shift state and position (and the button when asked).
void FillMouse(const QMouseEvent* AEvent, TShiftState& AShift, int32_t& AX, int32_t& AY,
               Qt::MouseButton* AButton = nullptr)
{
    const TPoint at = PointOf(AEvent);
    AShift = ShiftStateFromQtModifiers(AEvent->modifiers(), AEvent->buttons());
    AX = at.X;
    AY = at.Y;
    // In a release event buttons() no longer contains the button that went up, so the shift state
    // cannot tell which it was; button() can.
    if (AButton)
        *AButton = AEvent->button();
}

// The corner marks and dashed frame of the paper's layout rectangle.
void DrawLayoutMarks(const IGPGraphics& g, const TGPRectF& APage)
{
    // The layout rectangle is relative to the page, so it is moved to the page's place among the
    // others before drawing.
    TGPRectF layout = GetDocOptions().GetLayoutRect();
    layout.Offset(APage.X, APage.Y);
    const float l = layout.X, t = layout.Y, r = layout.GetRight(), b = layout.GetBottom();
    const float m = LayoutMarkMm;
    // Two ticks per corner, both pointing away from the rectangle. With the top-left corner at
    // (20, 15) they run to (15, 15) and to (20, 10).
    for (const auto& [from, to] : std::initializer_list<std::pair<TGPPointF, TGPPointF>>{
             {{l, t}, {l - m, t}}, {{l, t}, {l, t - m}}, {{r, t}, {r + m, t}}, {{r, t}, {r, t - m}},
             {{l, b}, {l - m, b}}, {{l, b}, {l, b + m}}, {{r, b}, {r + m, b}}, {{r, b}, {r, b + m}}})
        TQkGDIPlusDrawing::DrawHairLine(g, from, to, ColorLayoutMarks);
    TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, layout, ColorLayoutMarks);
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TQkScorePanel::TQkScorePanel(QWidget* AOwner, TScorePanelEventHandler AScorePanelEventHandler)
    : QAbstractScrollArea(AOwner), FScorePanelEvent(std::move(AScorePanelEventHandler))
{
    setObjectName(QStringLiteral("ScorePanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    viewport()->setObjectName(QStringLiteral("GDIPlusPaintBox"));
    // Qt does not erase the viewport before a paint event, which avoids flicker; PaintViewport has
    // to supply the pixels itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Move events also arrive with no button held, so the owner can follow the pointer while it
    // hovers.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setObjectName(QStringLiteral("ScrollBar_Horz"));
    verticalScrollBar()->setObjectName(QStringLiteral("ScrollBar_Vert"));
    // Provisional values until GetCalcInfoAndUpdateHMI sets the real ones. They are set before the
    // signals are connected, so they cannot start a scroll while FPaintBox does not exist yet.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, ScorePanel_ScrollRange);
        bar->setPageStep(ScorePanel_LargeChange);
        bar->setSingleStep(ScorePanel_ScrollRange / 40);
        bar->setValue(0);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int AValue) { ScrollBarValueChanged(true, AValue); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int AValue) { ScrollBarValueChanged(false, AValue); });

    FPaintBox = std::make_unique<TQkGDIPlusPaintBox>(AllScreensSize());
    const IGPGraphics& g = FPaintBox->MemBitmapGraphics;
    // 96 dpi stands in when the bitmap has no graphics, so the geometry can still compute.
    FGeometry.SetDpi(g ? g->GetDpiX() : 96, g ? g->GetDpiY() : 96);
    FTimer_Caret.setInterval(CaretBlinkMs);
    connect(&FTimer_Caret, &QTimer::timeout, this, [this] { ToggleCaret(); });
}

TQkScorePanel::~TQkScorePanel()
{
    FTimer_Caret.stop();
    // The bitmap goes with the view: a drawing target left on it would draw
    // on freed memory, so the targets that are ours are dropped.
    TrecNvx4DocOptions& options = GetDocOptions();
    // A target that is not this bitmap's graphics belongs to someone else and stays as it is.
    for (IGPGraphics* target : {&options.DestGraphics_Now, &options.DestGraphics_Old})
        if (*target == FPaintBox->MemBitmapGraphics)
            target->reset();
}

TScorePanelKeyHandler TQkScorePanel::SetKeyHandler(TScorePanelKeyHandler AHandler)
{
    // The swap leaves the previous handler in AHandler, so a caller can take over the keys for a
    // while and put the old handler back afterwards.
    std::swap(FKeyHandler, AHandler);
    return AHandler;
}

void TQkScorePanel::Raise(TrecNvx4ScorePanelEventInfo& AInfo)
{
    // Without a handler the event is dropped, and the requests raised by Draw then add nothing to
    // the picture.
    if (FScorePanelEvent)
        FScorePanelEvent(*this, AInfo);
}

void TQkScorePanel::Raise(TNvx4ScorePanelEventType AType)
{
    TrecNvx4ScorePanelEventInfo info;
    info.aType = AType;
    Raise(info);
}

// ---------------------------------------------------------------------------
// Grid, bars and drawing

void TQkScorePanel::ApplyTransform() { FGeometry.ApplyTransform(FPaintBox->MemBitmapGraphics); }

void TQkScorePanel::GetCalcInfoAndUpdateHMI()
{
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QMargins frame = contentsMargins();
    // The client size covers the whole area inside the frame, scroll bars included, because
    // GetCalcInfo itself decides which bars are visible. Size and bar thickness must therefore be
    // set before it runs.
    FGeometry.SetClientSize(size().shrunkBy(frame));
    FGeometry.SetScrollBarThickness(thickness);
    FGeometry.GetCalcInfo();
    const TrecCalcInfo_ScrollBarAndPaintBox& c = FGeometry.GetCalcInfoRec();
    // Setting range and value makes the bars emit valueChanged. The flag keeps
    // ScrollBarValueChanged from taking that as a scroll by the user and drawing again.
    FbUpdatingBars = true;
    const auto apply = [&](QScrollBar* ABar, bool bVisible, int32_t APageSize, int32_t APosition) {
        // A QScrollBar's value can reach its maximum, so the page is taken off the range: a range
        // of 1000 with a page of 400 gives a maximum of 601. The range is set before the value,
        // which Qt clamps to it.
        ABar->setRange(0, std::max(ScorePanel_ScrollRange - APageSize + 1, 0));
        ABar->setPageStep(APageSize);
        ABar->setSingleStep(FGeometry.GetSmallChange());
        ABar->setValue(APosition);
        return bVisible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    setHorizontalScrollBarPolicy(
        apply(horizontalScrollBar(), c.bScrollBarVisible_Horz, c.ScrollBarPageSize_Horz, c.ScrollBarPosition_Horz));
    setVerticalScrollBarPolicy(
        apply(verticalScrollBar(), c.bScrollBarVisible_Vert, c.ScrollBarPageSize_Vert, c.ScrollBarPosition_Vert));
    FbUpdatingBars = false;
    // The bitmap is never replaced (the drawing target and the model hold its
    // graphics); a client larger than all screens together is drawn in part.
    const QImage* bitmap = FPaintBox->MemBitmap.get();
    FPaintBox->SetClientSize(bitmap ? c.PaintBoxSize_Pixel.boundedTo(bitmap->size()) : c.PaintBoxSize_Pixel);
    ApplyTransform();
}

void TQkScorePanel::Redraw(int32_t APagesCount)
{
    // The order matters: the page count feeds the layout, the layout gives the transform Draw
    // paints with, and the screen update then shows the finished bitmap.
    FGeometry.SetPageCount(APagesCount);
    GetCalcInfoAndUpdateHMI();
    Draw();
    UpdateScreen();
}

void TQkScorePanel::UpdateScreen()
{
    // The next paint shows the new picture without the caret; if the blink timer is running, its
    // next tick brings the caret back. update() merely schedules the paint, so nothing is on
    // screen yet when this returns.
    FCaretIsShowing = false;
    viewport()->update();
}

// Changes the bitmap alone; the callers here follow it with UpdateScreen. The order of the steps
// decides what covers what.
void TQkScorePanel::Draw()
{
    const IGPGraphics& g = FPaintBox->MemBitmapGraphics;
    if (!g)
        return;
    Mark("Enter-ScorePanel.Draw");
    ++FDrawCount;
    ApplyTransform();
    g->ResetClip();
    // The clip is given in world units, so the transform has to be in place first. The old clip is
    // dropped beforehand so that the new one does not depend on it.
    g->SetClip(FGeometry.GetWorldRect_PaintBox());
    // Comes before any drawing because its answer makes this bitmap the drawing target for the
    // model.
    Raise(spetBeforeDraw);
    Mark("DrawBackGround");
    DrawBackGround();
    Mark("DrawForeGround");
    // Raised ahead of the symbols, so the highlight lies behind them.
    Raise(spetRequestDrawHighlight);
    Raise(spetRequestDrawForeGround);
    // The selection inverts what is already there, so it must follow the symbols; the indicators
    // below are drawn over it and keep their own colours.
    DrawSelection();
    const TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    if (aux.SymbolAttachIndicator_bDraw)
        Raise(spetRequestDrawHighlightSymbolIndicator);
    if (aux.AWCeofLockedMarker_bDraw)
        Raise(spetRequestDrawAWCoefLockedIndicator);
    if (aux.bShowReturn)
        Raise(spetRequestDrawPageBreakMarker);
    Raise(spetRequestDrawWithinSymbolEditStatusIndicator);
    Mark("Before DrawPlayingNoteIndicator");
    Raise(spetRequestDrawPlayingNote);
    Mark("Exit-ScorePanel.Draw");
}

void TQkScorePanel::DrawBackGround()
{
    const IGPGraphics& g = FPaintBox->MemBitmapGraphics;
    g->Clear(0xFF808080u);
    const TrecNvx4ApplicationOptions_Page_Color& colors = GetApplicationOptions().Page.Color;
    const bool gradient = GetReferences().bHighlightedDisplayMode && colors.HighlightedMode_GetBackGndIsGradientFill();
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    // The prepared page picture is rebuilt here when the paper size changes. Other settings it
    // depends on, such as the image file or its transparency, are not compared; a change in those
    // takes a call of UpdatePageBkGndImage.
    if (FPageBmpPaperSize != QSizeF(paper.Width, paper.Height))
        UpdatePageBkGndImage();
    const TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    for (const TGPRectF& page : FGeometry.GetCalcInfoRec().PageRectArray) {
        // Pages outside the visible part are skipped, which keeps long scores quick to scroll.
        if (!page.IntersectsWith(FGeometry.GetWorldRect_PaintBox()))
            continue;
        if (gradient)
            TQkGDIPlusCommon::FillRectWithGradient(g, page, colors.GetColor_BackGnd());
        else
            TQkGDIPlusPath::PathFill_Rectangle(g, page, colors.GetColor_BackGnd());
        if (FPageBmp)
            g->DrawImage(FPageBmp, page);
        // The two strips form a shadow shifted 1 mm right and down. For a page at (10, 10) of 210
        // x 297 the right strip covers x 220 to 221, y 11 to 308, and the bottom strip x 11 to
        // 221, y 307 to 308.
        TQkGDIPlusPath::PathFill_Rectangle(g, {page.GetRight(), page.Y + ShadowMm, ShadowMm, page.Height}, 0xFF000000u);
        TQkGDIPlusPath::PathFill_Rectangle(g, {page.X + ShadowMm, page.GetBottom(), page.Width, ShadowMm}, 0xFF000000u);
        if (aux.PageMarginMarker_bDraw)
            DrawLayoutMarks(g, page);
        if (aux.bShowGrid)
            TQkGDIPlusDrawing::DrawGrid(g, page, 2.5f, 4, true);
    }
}

void TQkScorePanel::DrawSelection()
{
    // The handler answers by storing new rectangles through SetSelectionRectArray before Raise
    // returns. If nobody answers, the rectangles of the previous draw are used again.
    Raise(spetRequestSelectionRectArray);
    QPainter* canvas = FPaintBox->MemBitmapCanvas;
    if (!canvas)
        return;
    canvas->save();
    // The rectangles below are in device pixels, so the world transform and the clip must not
    // apply to them; restore() brings both back.
    canvas->resetTransform();
    canvas->setClipping(false);
    // White combined by XOR inverts the pixels underneath, so symbols stay readable. Where two
    // rectangles overlap, the second inversion cancels the first.
    canvas->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const TrecNvx4RectAtPage& rect : FSelectionRectArray) {
        const TRect r = FGeometry.PageRectToDeviceRect(rect);
        // A rectangle with just one side of zero is kept, since the margin below still makes it
        // visible.
        if (r.Width() <= 0 && r.Height() <= 0)
            continue;
        // QRect built from two points includes both corners. Left 10 and Right 20 fill the columns
        // 8 to 22, which is 15 pixels.
        canvas->fillRect(QRect(QPoint(r.Left - 2, r.Top - 3), QPoint(r.Right + 2, r.Bottom + 3)), Qt::white);
    }
    canvas->restore();
}

void TQkScorePanel::DrawPageFrameForPageMode(int32_t APageIndex)
{
    // Paints into the bitmap, which the next Draw clears, so the frame has to be requested again
    // during each draw.
    const TGPRectF page = FGeometry.GetPageRect(APageIndex);
    if (page.IsEmptyArea())
        return;
    TQkGDIPlusPath::PathStroke_Rectangle(FPaintBox->MemBitmapGraphics, page, ColorPageFrame, 2);
}

void TQkScorePanel::UpdatePageBkGndImage()
{
    FPageBmp.reset();
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    // The size is noted before the early returns. Otherwise a disabled or missing image would
    // bring DrawBackGround back here, and to the file check, on every draw.
    FPageBmpPaperSize = QSizeF(paper.Width, paper.Height);
    const TrecNvx4ApplicationOptions_Page_BkImage& settings = GetApplicationOptions().Page.BkImage;
    if (!settings.bEnableBkGndImage || !QFileInfo::exists(settings.BkGndImageFile))
        return;
    const QImage source(settings.BkGndImageFile);
    // The picture is prepared for the page's current size in pixels; DrawBackGround fits it to the
    // page rectangle when it draws it.
    const TGPSizeF size = FGeometry.GetPageSize_Device(true);
    if (source.isNull() || size.Width < 1 || size.Height < 1)
        return;
    QImage page(static_cast<int>(size.Width), static_cast<int>(size.Height), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on; a QImage should not be
        // used elsewhere while a painter is active on it.
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Transparency is the opposite of opacity: 0.3 gives 0.7, and values beyond 1 are clamped
        // to 0, which leaves the picture invisible and the page colour showing.
        if (settings.bUseTransparency)
            painter.setOpacity(std::clamp(1.0f - settings.Transparency, 0.0f, 1.0f));
        // Stretches the whole source over the page, without keeping its proportions.
        painter.drawImage(page.rect(), source);
    }
    FPageBmp = TGPBitmap::FromImage(page);
}

// ---------------------------------------------------------------------------
// Painting the control

bool TQkScorePanel::viewportEvent(QEvent* AEvent)
{
    // Qt delivers the viewport's paint events here. Answering true ends the handling, so the base
    // class does not process them as well.
    if (AEvent->type() == QEvent::Paint) {
        PaintViewport();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(AEvent);
}

void TQkScorePanel::PaintViewport()
{
    QPainter painter(viewport());
    // The bitmap goes first because it covers the earlier content. Caret and drag feedback exist
    // on the screen alone, so blinking or dragging needs a repaint but no new Draw of the score.
    FPaintBox->UpdateToScreen(&painter);
    DrawCaretOverlay(painter);
    DrawDragFeedback(painter);
}

void TQkScorePanel::SetDragFeedback(const TrecNvx4DragFeedback& AFeedback)
{
    // Mouse moves that leave the feedback as it was cause no repaint.
    if (AFeedback == FDragFeedback)
        return;
    FDragFeedback = AFeedback;
    viewport()->update();
}

void TQkScorePanel::DrawDragFeedback(QPainter& APainter) const
{
    if (FDragFeedback.IsEmpty())
        return;
    // White inverted over the score: visible on paper and on ink alike.
    APainter.save();
    APainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    APainter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    APainter.setBrush(Qt::NoBrush);
    if (FDragFeedback.bRect) {
        const TRect& r = FDragFeedback.Rect;
        APainter.drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
        if (FDragFeedback.bCross) {
            // A cross of 8 pixels near the top-left corner marks a copy.
            const QPoint c(r.Left + 4, r.Top + 4);
            APainter.setPen(QPen(Qt::white, 1));
            APainter.drawLine(c - QPoint(4, 0), c + QPoint(4, 0));
            APainter.drawLine(c - QPoint(0, 4), c + QPoint(0, 4));
            APainter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        }
    }
    if (FDragFeedback.bLine)
        APainter.drawLine(QPoint(FDragFeedback.Line.From.X, FDragFeedback.Line.From.Y),
                          QPoint(FDragFeedback.Line.To.X, FDragFeedback.Line.To.Y));
    APainter.restore();
}

void TQkScorePanel::DrawCaretOverlay(QPainter& APainter) const
{
    if (!FCaretIsShowing || !FCaretPos_PtAndSize.PtLT.IsValid())
        return;
    const TPoint top = GetCaretPt_Device();
    // The height is converted through the view, so the caret grows with the zoom, while its width
    // stays at 2 pixels.
    const float height = FGeometry.GetDeviceOffsetFromTwoViewPts({0, 0}, {0, FCaretPos_PtAndSize.Height}).Y;
    APainter.fillRect(QRectF(top.X, top.Y, 2, height), QColor(0, 0, 255));
}

void TQkScorePanel::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    Redraw(0);
}

// ---------------------------------------------------------------------------
// Transform

void TQkScorePanel::SetTransformInfo(const TrecNvx4GraphicsTransformInfo& AValue)
{
    // The setters below end here, so the bitmap's transform and the owner both learn of the
    // change. The event carries the value read back from the geometry, not the argument. Nothing
    // is redrawn: callers that want to see the result must call Redraw, as SetViewScale does.
    FGeometry.SetTransformInfo(AValue);
    ApplyTransform();
    TrecNvx4ScorePanelEventInfo info;
    info.aType = spetTransformChanged;
    info.TransformChanged_NewTransform = FGeometry.GetTransformInfo();
    Raise(info);
}

void TQkScorePanel::SetTransformInfo_Location(const TGPPointF& ALocation)
{
    SetTransformInfo({ALocation, GetViewScale()});
}

void TQkScorePanel::SetTransformInfo_Location_CenterPt(const TrecNvx4PagePos& ACenterPt)
{
    FGeometry.SetTransformInfo_Location_CenterPt(ACenterPt);
    // The geometry already holds the new transform; passing it through SetTransformInfo applies it
    // to the bitmap and raises spetTransformChanged.
    SetTransformInfo(FGeometry.GetTransformInfo());
}

void TQkScorePanel::SetTransformInfo_ZoomAtCenterPt(const TGPPointF& ACenterPt, float NewScale)
{
    FGeometry.SetTransformInfo_ZoomAtCenterPt(ACenterPt, NewScale);
    SetTransformInfo(FGeometry.GetTransformInfo());
}

void TQkScorePanel::SetTransformInfo_ZoomAtCenterPt2(const TGPPointF& ACenterPt, bool bOut)
{
    FGeometry.SetTransformInfo_ZoomAtCenterPt2(ACenterPt, bOut);
    SetTransformInfo(FGeometry.GetTransformInfo());
}

void TQkScorePanel::SetTransformInfo_ZoomAtCenterPt3(float AZoomFactor)
{
    FGeometry.SetTransformInfo_ZoomAtCenterPt3(AZoomFactor);
    SetTransformInfo(FGeometry.GetTransformInfo());
    Redraw(0);
}

void TQkScorePanel::SetViewScale(float NewScale)
{
    // The view's location is kept and the scale alone is replaced.
    SetTransformInfo({FGeometry.GetViewLocation_World(), NewScale});
    Redraw(0);
}

void TQkScorePanel::SetViewScaleLevel(TNvx4ViewScaleLevel AValue) { SetViewScale(ViewScaleLevel_ToScale(AValue)); }

// ---------------------------------------------------------------------------
// Scrolling

void TQkScorePanel::ScrollBarValueChanged(bool bHorz, int AValue)
{
    // The value was set by this class to follow the geometry, not by the user.
    if (FbUpdatingBars)
        return;
    // Scrolling moves the geometry directly, so it raises no spetTransformChanged. A false answer
    // ends the matter without a draw.
    if (!FGeometry.ScrollBarScroll(bHorz, TQkScrollCode::Track, AValue))
        return;
    ApplyTransform();
    Draw();
    UpdateScreen();
}

void TQkScorePanel::wheelEvent(QWheelEvent* AEvent)
{
    AEvent->accept();
    // Ctrl must be the sole modifier; Ctrl with Shift does not count.
    const bool onlyCtrl = AEvent->modifiers() == Qt::ControlModifier;
    const TQkWheelAction action = FGeometry.GetWheelAction(onlyCtrl, AEvent->angleDelta().y());
    if (action == TQkWheelAction::ZoomIn || action == TQkWheelAction::ZoomOut) {
        // The panel does not zoom by itself here: it passes the direction to the owner, which
        // decides on the new scale.
        TrecNvx4ScorePanelEventInfo info;
        info.aType = spetRequestWatch;
        info.ChangeViewScaleLevel_bOut = action == TQkWheelAction::ZoomOut;
        Raise(info);
        return;
    }
    if (action == TQkWheelAction::None)
        return;
    FGeometry.ScrollBarScroll(false, action == TQkWheelAction::LineDown ? TQkScrollCode::LineDown : TQkScrollCode::LineUp, 0);
    // The geometry has already scrolled; the bar just follows it. Without the flag its
    // valueChanged would scroll and draw a second time.
    FbUpdatingBars = true;
    verticalScrollBar()->setValue(FGeometry.GetCalcInfoRec().ScrollBarPosition_Vert);
    FbUpdatingBars = false;
    ApplyTransform();
    Draw();
    UpdateScreen();
}

// ---------------------------------------------------------------------------
// Mouse

void TQkScorePanel::mousePressEvent(QMouseEvent* AEvent)
{
    FDrag.Press(PointOf(AEvent));
    // The focus is requested before the event is raised, so the owner's handler runs after the
    // panel has asked for the keyboard.
    MySetFocus();
    TrecNvx4ScorePanelEventInfo info;
    info.aType = spetPaintBoxMouseDown;
    FillMouse(AEvent, info.MouseDown_Shift, info.MouseDown_X, info.MouseDown_Y, &info.MouseDown_Button);
    Raise(info);
}

void TQkScorePanel::mouseMoveEvent(QMouseEvent* AEvent)
{
    TrecNvx4ScorePanelEventInfo info;
    info.aType = spetPaintBoxMouseMove;
    // Move is called before bDragging is read, so the event describes the state after this
    // movement.
    info.bStartDragging = FDrag.Move(PointOf(AEvent));
    info.bDragging = FDrag.bDragging;
    FillMouse(AEvent, info.MouseMove_Shift, info.MouseMove_X, info.MouseMove_Y);
    Raise(info);
}

void TQkScorePanel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // When FDrag does not accept the release, the owner gets no mouse-up event.
    if (!FDrag.Release())
        return;
    TrecNvx4ScorePanelEventInfo info;
    info.aType = spetPaintBoxMouseUp;
    FillMouse(AEvent, info.MouseUp_Shift, info.MouseUp_X, info.MouseUp_Y, &info.MouseUp_Button);
    Raise(info);
}

void TQkScorePanel::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // The modifiers are those held at the click itself.
    TrecNvx4ScorePanelEventInfo info;
    // Qt sends the second press of a double click as this event instead of a press, so the owner
    // gets no second spetPaintBoxMouseDown for it and FDrag is not told of a press.
    info.aType = spetPaintBoxMouseDblClick;
    FillMouse(AEvent, info.MouseDblClick_Shift, info.MouseDblClick_X, info.MouseDblClick_Y);
    Raise(info);
}

// ---------------------------------------------------------------------------
// Keys and input methods

void TQkScorePanel::KeyMessage(QKeyEvent* AEvent)
{
    TrecKeyMessage message = KeyMessageFromKeyEvent(AEvent);
    // Auto-repeat is worked out by FKeyRepeats, which needs both presses and releases; that is why
    // the two Qt events share this method.
    message.Key.bAutoRepeat = FKeyRepeats.IsRepeat(*AEvent);
    RemapKeypadKeys(message);
    // The keypad keys are remapped before this test. A message whose Result is already set counts
    // as dealt with and does not reach the handler.
    if (message.Result == 0 && FKeyHandler)
        FKeyHandler(*this, message, AEvent);
    // Accepted even if no handler took it, so the key does not travel on to the parent widget.
    AEvent->accept();
}

void TQkScorePanel::keyPressEvent(QKeyEvent* AEvent) { KeyMessage(AEvent); }
void TQkScorePanel::keyReleaseEvent(QKeyEvent* AEvent) { KeyMessage(AEvent); }

void TQkScorePanel::focusOutEvent(QFocusEvent* AEvent)
{
    // Keys released elsewhere must not count as held when the view is back.
    FKeyRepeats.Clear();
    QAbstractScrollArea::focusOutEvent(AEvent);
}

// Arrows and Tab belong to the score, not to focus moves.
bool TQkScorePanel::focusNextPrevChild(bool ANext)
{
    Q_UNUSED(ANext);
    // With false Qt does not move the focus and delivers Tab to keyPressEvent like any other key.
    return false;
}

void TQkScorePanel::MySetImeMode(int32_t AMode)
{
    if (AMode < 1 || AMode > 6)
        return;
    // Modes 2 and 4 switch the input method off, while 1, 3, 5 and 6 switch it on. Values outside
    // 1 to 6 were turned away above and leave the setting alone.
    setAttribute(Qt::WA_InputMethodEnabled, AMode != 2 && AMode != 4);
}

void TQkScorePanel::MySetFocus()
{
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Caret and selection

void TQkScorePanel::ToggleCaret()
{
    FCaretIsShowing = !FCaretIsShowing;
    viewport()->update();
}

void TQkScorePanel::HideCaret()
{
    // The timer stops first, so no later tick can bring the caret back.
    FTimer_Caret.stop();
    if (FCaretIsShowing)
        ToggleCaret();
}

void TQkScorePanel::SetCaretPos_PtAndSize(const TrecNvx4CaretPos_PtAndSize& AValue)
{
    HideCaret();
    FCaretPos_PtAndSize = AValue;
    // The caret appears at its new place at once and the timer starts afresh, so it stays visible
    // for a full interval even while it moves quickly. With the caret switched off, the position
    // is just stored.
    if (FShowCaret) {
        ToggleCaret();
        FTimer_Caret.start();
    }
}

void TQkScorePanel::SetShowCaret(bool AValue)
{
    FShowCaret = AValue;
    // Hiding first gives a known state, so the toggle below is sure to show the caret and not to
    // hide it.
    HideCaret();
    if (AValue) {
        ToggleCaret();
        FTimer_Caret.start();
    }
}

TrecNvx4ViewContext TQkScorePanel::GetViewContext()
{
    TrecNvx4ViewContext context = ViewContext_Create(FGeometry, FPaintBox->MemBitmapGraphics);
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    context.ScreenOrigin = {origin.x(), origin.y()};
    // The cursor position is taken when the context is made, so a context kept for later holds an
    // old position.
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    context.CursorPos_Device = TPoint{cursor.x(), cursor.y()};
    // Answers the previous state, so code that hides the caret can restore it. The lambda captures
    // this panel, so the context must not be used after the panel is gone.
    context.ShowCaret = [this](bool bShow) {
        const bool bWasShown = GetShowCaret();
        SetShowCaret(bShow);
        return bWasShown;
    };
    context.GetPageBmp = [this] { return GetPageBmp(); };
    return context;
}

TRect TQkScorePanel::GetSelectionRect() const
{
    if (FSelectionRectArray.empty())
        return {};
    // For a selection of several rectangles this is the first one, without the margin
    // DrawSelection adds around it.
    return FGeometry.PageRectToDeviceRect(FSelectionRectArray.front());
}

bool TQkScorePanel::PtInSelection(const TPoint& APt) const
{
    const TRect r = GetSelectionRect();
    // Right and bottom edges lie outside: with Left 10 and Right 20, x from 10 to 19 hits and 20
    // does not. Without a selection the rectangle is empty and no point hits.
    return r.Width() > 0 && r.Height() > 0 && APt.X >= r.Left && APt.X < r.Right && APt.Y >= r.Top && APt.Y < r.Bottom;
}

// ---------------------------------------------------------------------------
// The model's answers

void ScorePanel_AnswerDrawEvent(TQkScorePanel& APanel, TNvx4SimpleBuffer& AModel,
                                const TrecNvx4ScorePanelEventInfo& AInfo)
{
    // Handled before a view context is made, since this event sets up the target and transform the
    // later requests draw with.
    if (AInfo.aType == spetBeforeDraw) {
        const IGPGraphics& g = APanel.GetPaintBox().MemBitmapGraphics;
        DestGraphics_SetForDrawing(g);
        APanel.GetGeometry().ApplyTransform(g);
        return;
    }
    // Made anew for each request, so the model sees the current transform and cursor position.
    const TrecNvx4ViewContext view = APanel.GetViewContext();
    switch (AInfo.aType) {
    // DrawSelection reads this array as soon as the event returns.
    case spetRequestSelectionRectArray: APanel.SetSelectionRectArray(AModel.GetSelectionRectArray()); break;
    case spetRequestDrawForeGround: AModel.Draw_AllSymbols_ToDisplay_3(view); break;
    case spetRequestDrawHighlightSymbolIndicator: AModel.DrawHighlightSymbolIndicator(view); break;
    case spetRequestDrawAWCoefLockedIndicator: AModel.DrawAWCoefLockedIndicator(view); break;
    case spetRequestDrawPageBreakMarker: AModel.DrawPageBreakMarker(view); break;
    case spetRequestDrawWithinSymbolEditStatusIndicator: AModel.DrawWithinSymbolEditStatusIndicator(view); break;
    case spetRequestDrawPlayingNote: AModel.DrawPlayingNoteIndicator(view); break;
    // Other events, spetRequestDrawHighlight among them, are not answered here; an owner that
    // wants the highlight drawn must handle it itself.
    default: break;
    }
}
