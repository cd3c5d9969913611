#pragma once
// TNvx4ScoreMouse: what the mouse does in the score view, without widgets.
// The main window hands it the view's presses, moves and releases as device
// points with the shift state of the event (so scripted events act like
// real ones); it hit-tests through the editor's view and model, places the
// caret and extends the selection in standard and layout mode, highlights
// in extend and page mode, pans with the right button, and turns a left
// drag into a rubber band, a move, a copy or a stretch of a mark or a page
// symbol, which the release drops through the editor's operations. During
// a drag it hands the view the feedback to draw over the score. Every
// release recompiles the document (and so runs the online rules check).
// GUI thread only; one per editor.

#include "Nvx4.Editor.DragRecords.h"
#include "Nvx4.Editor.h"

#include <QtCore/qnamespace.h>

class TNvx4ScoreMouse {
public:
    // A right-button move of more than this many pixels on either axis pans.
    static constexpr int32_t PanThreshold = 3;

    // AEditor is borrowed; its view answers the geometry and draws.
    explicit TNvx4ScoreMouse(Editor& AEditor) : FEditor(AEditor) {}

    // A press, a move (bDragging: the view's rule says the left press has
    // become a drag) and a release of the paint box.
    void OnScorePanelEvent_PaintBoxMouseDown(Qt::MouseButton AButton, TShiftState AShift, const TPoint& APt);
    void OnScorePanelEvent_PaintBoxMouseMove(TShiftState AShift, const TPoint& APt, bool bDragging);
    void OnScorePanelEvent_PaintBoxMouseUp(Qt::MouseButton AButton, TShiftState AShift, const TPoint& APt);
    // A double click: the editor of the symbol under the mouse by the edit
    // mode and the modifiers held at the click (a lyric drawn over others
    // asks which first; on empty space the title block's editor where it
    // lies under the mouse).
    void OnScorePanelEvent_PaintBoxMouseDblClick(TShiftState AShift, const TPoint& APt);

    // The hit test of the last move or press.
    const TrecNvx4BufferPos& GetCurrBufferPos() const { return FCurrBufferPos; }
    // The first symbol of the last hit test in the edit mode's order
    // (basic, attached, page in standard and layout mode, attached first
    // over a hidden basic symbol; attached, basic, page in extend mode;
    // page, attached, basic in page mode); invalid when none.
    TrecNvx4SymbolBufferIndex CurrBufferPos_GetSymbol() const;
    // The caret put where a click at the device point puts it, the selection
    // collapsed; false (nothing changes) off every page.
    bool UpdateCaretPosFromMousePos(const TPoint& APt);
    const TrecNvx4DragInfo& GetDragInfo() const { return FDragInfo; }
    bool IsPanning() const { return FbMouseRightBufferIsDragging; }

private:
    TNvx4SimpleBuffer* Model() const { return FEditor.GetSimpleBuffer(); }
    TrecNvx4ViewContext ViewContext() const;
    void DevicePosToCurrBufferPos(const TPoint& APt);
    // The view-plane distance (mm) of a device vector.
    TGPPointF DeviceToWorld(const TrecNvx4ViewContext& AView, int32_t dx, int32_t dy) const;

    void MouseDown_Extend(TShiftState AShift, const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt);
    void MouseDown_Page(const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt);
    void MouseDown_Layout(const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt);
    // Sounds ASymbol when it is a basic symbol (the service knows whether
    // previews are wanted).
    void PreviewNote(const TrecNvx4SymbolBufferIndex& ASymbol) const;
    // Right button: true while the move belongs to the pan.
    bool MouseMove_Pan(const TPoint& APt);
    // A temporary voice double-clicked with a modifier. Shift: in-place
    // editing with its tool window; Ctrl: auto-align toggled; Alt: the style
    // stepped; Shift+Ctrl: its notes copied.
    void DblClick_AttachBranchWithModifiers(TShiftState AShift, int32_t AAttachBranch);
    // The double click's editor of a symbol in standard or extend mode.
    void DblClick_StandardOrExtend(TShiftState AShift, const TrecNvx4SymbolBufferIndex& ASymbol);
    // Standard and layout mode: the caret follows the left button.
    void MouseMove_Caret(TShiftState AShift, const TPoint& APt);

    void Drag_Begin(const TrecNvx4SymbolBufferIndex& AIndex, const TPoint& APt);
    void Drag_UpdateStatus(TShiftState AShift, bool bDragging);
    void Drag_UpdateMove(const TPoint& APt);
    void Drag_UpdateTarget(const TrecNvx4ViewContext& AView, const TPoint& AMovedAttachPt);
    void Drag_UpdateRect(const TrecNvx4ViewContext& AView, int32_t dx, int32_t dy);
    void Drag_Drop(TShiftState AShift, const TPoint& APt);
    void Drag_DropAttachments(TShiftState AShift);
    // The press lay on a mark of the attachments section, a lyric, a page symbol.
    bool PressedAttachments() const;
    bool PressedLyric() const;
    bool PressedPage() const;

    Editor& FEditor;
    TrecNvx4DragInfo FDragInfo;
    TrecNvx4BufferPos FCurrBufferPos;
    bool FbMouseLeftButtonDown = false;
    bool FbMouseRightButtonDown = false;
    bool FbMouseRightBufferIsDragging = false;
    TPoint FMousePosWhenMouseRightButtonDown;
    TPoint FLastMousePosWhenMouseRightButtonPressed;
    bool FbMadeSelectionWhenLeftButtonPressed = false;
};
