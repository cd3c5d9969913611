#pragma once
// TQkScorePanel: the control on the score tab that shows the laid-out pages.
// It knows nothing about the score: it lays the pages of the document out in
// a grid (its TQkScorePanelGeometry), scrolls and zooms over them, draws
// every layer into an off-screen bitmap (the paint box) and asks its owner,
// through one event callback, to draw the score's layers and to react to the
// mouse. The caret is an overlay blinking every 400 ms and the selection is
// inverted on the bitmap, so both can go without a repaint of the score.
// GUI thread only.

#include "MyUtils.GDIPlusPaintBox.h"
#include "MyUtils.KeyCodes.h"
#include "Nvx4.Component.ScorePanelGeometry.h"
#include "Nvx4.Editor.DragRecords.h"

#include <QAbstractScrollArea>
#include <QSizeF>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TNvx4SimpleBuffer;

// What the view tells its owner, in the order a draw raises them.
enum TNvx4ScorePanelEventType : uint8_t {
    spetTransformChanged,
    spetPaintBoxMouseMove,
    spetPaintBoxMouseDown,
    spetPaintBoxMouseUp,
    spetPaintBoxMouseDblClick,
    spetBeforeDraw,
    spetRequestSelectionRectArray,
    spetRequestDrawForeGround,
    spetRequestDrawHighlight,
    spetRequestDrawHighlightSymbolIndicator,
    spetRequestDrawAWCoefLockedIndicator,
    spetRequestDrawPageBreakMarker,
    spetRequestDrawWithinSymbolEditStatusIndicator,
    spetRequestDrawPlayingNote,
    spetRequestWatch
};

// One event; the fields after aType belong to the types their names start with.
struct TrecNvx4ScorePanelEventInfo {
    TNvx4ScorePanelEventType aType = spetTransformChanged;
    TrecNvx4GraphicsTransformInfo TransformChanged_NewTransform;
    TShiftState MouseMove_Shift = 0;
    int32_t MouseMove_X = 0;
    int32_t MouseMove_Y = 0;
    bool bStartDragging = false;
    bool bDragging = false;
    Qt::MouseButton MouseDown_Button = Qt::NoButton;
    TShiftState MouseDown_Shift = 0;
    int32_t MouseDown_X = 0;
    int32_t MouseDown_Y = 0;
    Qt::MouseButton MouseUp_Button = Qt::NoButton;
    TShiftState MouseUp_Shift = 0;
    int32_t MouseUp_X = 0;
    int32_t MouseUp_Y = 0;
    TShiftState MouseDblClick_Shift = 0;
    int32_t MouseDblClick_X = 0;
    int32_t MouseDblClick_Y = 0;
    // spetRequestWatch: the wheel turned towards the user.
    bool ChangeViewScaleLevel_bOut = false;
};

class TQkScorePanel;
using TScorePanelEventHandler = std::function<void(TQkScorePanel& ASender, TrecNvx4ScorePanelEventInfo& AInfo)>;
// A key pressed or released on the view, after the keypad filter; the
// owner's key handling. AEvent is the framework's event.
using TScorePanelKeyHandler = std::function<void(TQkScorePanel& ASender, TrecKeyMessage& AMessage, QKeyEvent* AEvent)>;

class TQkScorePanel : public QAbstractScrollArea {
    Q_OBJECT

public:
    TQkScorePanel(QWidget* AOwner, TScorePanelEventHandler AScorePanelEventHandler);
    ~TQkScorePanel() override;

    TQkScorePanelGeometry& GetGeometry() { return FGeometry; }
    const TQkScorePanelGeometry& GetGeometry() const { return FGeometry; }
    TQkGDIPlusPaintBox& GetPaintBox() { return *FPaintBox; }
    // Installs the key handler and answers the one it replaces.
    TScorePanelKeyHandler SetKeyHandler(TScorePanelKeyHandler AHandler);

    // ---- Drawing ----
    // A positive count becomes the page count; the grid and bars are
    // computed again, the view drawn and shown.
    void Redraw(int32_t APagesCount);
    // The grid and scroll state, applied to the bars.
    void GetCalcInfoAndUpdateHMI();
    // Draws every layer into the bitmap (the owner's layers by events).
    void Draw();
    // How many times Draw drew the view (the playing-note display counts
    // its redraws by it).
    int64_t GetDrawCount() const { return FDrawCount; }
    // Shows the bitmap; the caret counts as not showing afterwards.
    void UpdateScreen();
    // A 2-unit frame in semi-transparent blue around the page; nothing for a bad index.
    void DrawPageFrameForPageMode(int32_t APageIndex);
    // Renders the page background picture again at the device page size for scale 1.
    void UpdatePageBkGndImage();
    // The page background picture; null when there is none.
    IGPBitmap GetPageBmp() const { return FPageBmp; }
    // What the model needs of this view for one paint or one question: the
    // geometry as it stands, the paint box's graphics (the transform of the
    // last paint on it), where the paint box lies on the screen, the mouse
    // cursor, and the caret and page picture for printing.
    TrecNvx4ViewContext GetViewContext();

    // ---- Transform (each raises spetTransformChanged) ----
    TrecNvx4GraphicsTransformInfo GetTransformInfo() const { return FGeometry.GetTransformInfo(); }
    void SetTransformInfo(const TrecNvx4GraphicsTransformInfo& AValue);
    void SetTransformInfo_Location(const TGPPointF& ALocation);
    void SetTransformInfo_Location_CenterPt(const TrecNvx4PagePos& ACenterPt);
    void SetTransformInfo_ZoomAtCenterPt(const TGPPointF& ACenterPt, float NewScale);
    void SetTransformInfo_ZoomAtCenterPt2(const TGPPointF& ACenterPt, bool bOut);
    // Zooms about the client centre, then Redraw(0).
    void SetTransformInfo_ZoomAtCenterPt3(float AZoomFactor);
    // The scale only, then Redraw(0).
    void SetViewScale(float NewScale);
    void SetViewScaleLevel(TNvx4ViewScaleLevel AValue);
    float GetViewScale() const { return FGeometry.GetViewScale(); }

    // ---- Caret and selection ----
    bool GetShowCaret() const { return FShowCaret; }
    void SetShowCaret(bool AValue);
    const TrecNvx4CaretPos_PtAndSize& GetCaretPos_PtAndSize() const { return FCaretPos_PtAndSize; }
    void SetCaretPos_PtAndSize(const TrecNvx4CaretPos_PtAndSize& AValue);
    TPoint GetCaretPt_Device() const { return FGeometry.PagePosToDevicePos(FCaretPos_PtAndSize.PtLT); }
    bool GetCaretIsShowing() const { return FCaretIsShowing; }
    // The selection rectangles, which the owner sets on spetRequestSelectionRectArray.
    void SetSelectionRectArray(std::vector<TrecNvx4RectAtPage> ARects) { FSelectionRectArray = std::move(ARects); }
    // The device rectangle of the first selection rectangle; empty without one.
    TRect GetSelectionRect() const;
    bool PtInSelection(const TPoint& APt) const;

    // ---- Input ----
    // The input-method mode of the application option (1 .. 7): 2 and 4
    // turn input methods off, the other known modes on.
    void MySetImeMode(int32_t AMode);
    void MySetFocus();
    // The press, drag and release state of the mouse.
    const TQkScorePanelDragState& GetDragState() const { return FDrag; }
    // The feedback of a drag, drawn inverted over the score until replaced
    // (an empty one removes it).
    void SetDragFeedback(const TrecNvx4DragFeedback& AFeedback);
    const TrecNvx4DragFeedback& GetDragFeedback() const { return FDragFeedback; }

protected:
    bool viewportEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    bool focusNextPrevChild(bool ANext) override;

private:
    void Raise(TrecNvx4ScorePanelEventInfo& AInfo);
    void Raise(TNvx4ScorePanelEventType AType);
    void PaintViewport();
    void DrawBackGround();
    void DrawSelection();
    void DrawCaretOverlay(QPainter& APainter) const;
    void DrawDragFeedback(QPainter& APainter) const;
    void ToggleCaret();
    void HideCaret();
    void ScrollBarValueChanged(bool bHorz, int AValue);
    void KeyMessage(QKeyEvent* AEvent);
    void ApplyTransform();

    TScorePanelEventHandler FScorePanelEvent;
    TScorePanelKeyHandler FKeyHandler;
    // Held keys: their repeats are dropped (arrows excepted) by the filter.
    TKeyRepeatDetector FKeyRepeats;
    TQkScorePanelGeometry FGeometry;
    std::unique_ptr<TQkGDIPlusPaintBox> FPaintBox;
    TQkScorePanelDragState FDrag;
    IGPBitmap FPageBmp;
    QSizeF FPageBmpPaperSize;
    bool FCaretIsShowing = false;
    bool FShowCaret = false;
    QTimer FTimer_Caret;
    TrecNvx4CaretPos_PtAndSize FCaretPos_PtAndSize;
    std::vector<TrecNvx4RectAtPage> FSelectionRectArray;
    TrecNvx4DragFeedback FDragFeedback;
    bool FbUpdatingBars = false;
    int64_t FDrawCount = 0;
};

// The main window's answers to the view's drawing events for a model: the
// paint box's graphics prepared before a draw (the target the symbols are
// drawn and measured on), the selection rectangles, the score's layers and
// indicators, each drawn in the view's context. Other events are left to
// the caller. Nothing of the view is written into the model.
void ScorePanel_AnswerDrawEvent(TQkScorePanel& APanel, TNvx4SimpleBuffer& AModel,
                                const TrecNvx4ScorePanelEventInfo& AInfo);
