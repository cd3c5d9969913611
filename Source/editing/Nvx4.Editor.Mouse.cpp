/*
 * Turns mouse events on the score into caret moves, selections, highlights, drags, panning and
 * double-click edits. A press stores the point in FCurrBufferPos, picks a symbol by edit mode and,
 * in extend and page mode, starts a drag in FDragInfo. Later moves classify that drag, then work
 * out its target note, rectangle and feedback. The release runs the matching editor operation from
 * those stored results and clears them, so press, move and release must come in that order. The
 * button flags are shared by all three handlers, and changes to the score go through FEditor.
 */
#include "Nvx4.Editor.Mouse.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.KeyTables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

TPoint Offset(const TPoint& APt, int32_t dx, int32_t dy) { return {APt.X + dx, APt.Y + dy}; }
TRect Offset(const TRect& ARect, int32_t dx, int32_t dy)
{
    return {ARect.Left + dx, ARect.Top + dy, ARect.Right + dx, ARect.Bottom + dy};
}
// Takes two corners in any order. A press at (50, 40) dragged to (20, 90) gives left 20, top 40,
// right 50, bottom 90; without the ordering, a drag to the left or upwards would have a negative
// size and count as empty.
TRect Normalized(const TPoint& A, const TPoint& B)
{
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}
bool IsEmpty(const TRect& ARect) { return ARect.Width() <= 0 || ARect.Height() <= 0; }

// The resize zone of a press in a line mark's rectangle: along its longer
// side, the first quarter is 1 (left) or 3 (top), the last 2 (right) or 4
// (bottom); 0 in the middle or for an empty rectangle.
int32_t ResizeZone(const TRect& ARect, const TPoint& APt)
{
    if (IsEmpty(ARect))
        return 0;
    // The comparison is strict, so a square counts as horizontal.
    const bool bVert = ARect.Height() > ARect.Width();
    const int32_t length = bVert ? ARect.Height() : ARect.Width();
    const int32_t along = bVert ? APt.Y - ARect.Top : APt.X - ARect.Left;
    // Multiplying by 4 keeps the test in whole numbers with no rounding. For a length of 100,
    // offsets up to 24 are the first zone (24 * 4 = 96), 25 to 75 are the middle, and from 76 (304
    // > 300) it is the last zone.
    if (along * 4 < length)
        return bVert ? 3 : 1;
    if (along * 4 > 3 * length)
        return bVert ? 4 : 2;
    return 0;
}

// The move or copy a drag becomes under the held keys.
TNvx4DragStatus MoveStatus(TShiftState AModifiers, bool bWithReanchor)
{
    // The cases match exact combinations, so the caller must first reduce the shift state with
    // KeyShift_Modifiers; a stray button bit would match none of them. Ctrl+Alt has no case and
    // becomes a plain move, which Drag_DropAttachments relies on for skipping its question.
    switch (AModifiers) {
    case ssShift: return dsMoveLimit;
    case ssCtrl: return dsDuplicateAny;
    case ssShift | ssCtrl: return dsDuplicateLimit;
    case ssAlt: return bWithReanchor ? dsMoveAny2 : dsMoveAny;
    case ssShift | ssAlt: return bWithReanchor ? dsMoveLimit2 : dsMoveAny;
    default: return dsMoveAny;
    }
}

// Along one axis only: the one of the larger component, vertical on a tie.
void LimitToDominantAxis(int32_t& dx, int32_t& dy)
{
    if (std::abs(dx) > std::abs(dy))
        dy = 0;
    else
        dx = 0;
}

} // namespace

TrecNvx4ViewContext TNvx4ScoreMouse::ViewContext() const
{
    // Fetched anew for each use, because zoom and scrolling may change between events. Without a
    // view the result is a default context, so code that needs Geometry tests it first.
    INvx4EditorView* view = FEditor.GetView();
    return view ? view->GetViewContext() : TrecNvx4ViewContext();
}

TGPPointF TNvx4ScoreMouse::DeviceToWorld(const TrecNvx4ViewContext& AView, int32_t dx, int32_t dy) const
{
    if (!AView.Geometry)
        return {};
    // Converts a distance, not a point: subtracting the image of the origin cancels the scroll
    // offset. If device x maps to 2x + 100, a distance of 3 gives 106 - 100 = 6, where mapping the
    // point alone would give 106.
    return AView.Geometry->DevicePosToViewPos({dx, dy}) - AView.Geometry->DevicePosToViewPos({0, 0});
}

void TNvx4ScoreMouse::DevicePosToCurrBufferPos(const TPoint& APt)
{
    const TNvx4SimpleBuffer* model = Model();
    FCurrBufferPos = model ? model->DevicePosToBufferPos(ViewContext(), APt) : TrecNvx4BufferPos();
    // Set last, because the line above replaces the whole record, with or without a model.
    FCurrBufferPos.DevicePos = QPoint(APt.X, APt.Y);
}

// Reads the position stored by DevicePosToCurrBufferPos, so that must run first for the same
// point. Up to three symbols can lie under one point; the edit mode decides which of them is
// meant.
TrecNvx4SymbolBufferIndex TNvx4ScoreMouse::CurrBufferPos_GetSymbol() const
{
    const TNvx4SimpleBuffer* model = Model();
    TrecNvx4SymbolBufferIndex basic;
    TrecNvx4SymbolBufferIndex attach;
    TrecNvx4SymbolBufferIndex page;
    basic.InitializeToBasic(FCurrBufferPos.BasicIndex);
    attach.InitializeToAttach(FCurrBufferPos.AttachIndex);
    page.InitializeToPage(FCurrBufferPos.PageSymbolIndex);
    // The default order, in which notes and other basic symbols win. Extend mode puts attached
    // marks first and page mode page symbols. In standard mode a hidden basic symbol drops to last
    // place, so that something visible over it gets the click.
    std::array<const TrecNvx4SymbolBufferIndex*, 3> order{&basic, &attach, &page};
    if (FEditor.EditMode_IsExtend())
        order = {&attach, &basic, &page};
    else if (FEditor.EditMode_IsPage())
        order = {&page, &attach, &basic};
    else if (FEditor.EditMode_IsStandard() && model && !basic.IsInvalid() && model->Basic_IsHided(basic.BufferInex))
        order = {&attach, &page, &basic};
    // The first valid candidate wins. When none is valid an empty index is returned, which callers
    // recognise with IsInvalid.
    for (const TrecNvx4SymbolBufferIndex* index : order)
        if (!index->IsInvalid())
            return *index;
    return {};
}

bool TNvx4ScoreMouse::UpdateCaretPosFromMousePos(const TPoint& APt)
{
    const TNvx4SimpleBuffer* model = Model();
    const TrecNvx4ViewContext view = ViewContext();
    if (!model || !view.Geometry)
        return false;
    const TrecNvx4PagePos pagePos = model->ViewPosToPagePos(view, view.Geometry->DevicePosToViewPos(APt));
    // A point off the pages leaves the caret where it was, and the caller learns of it by the
    // false.
    if (!pagePos.IsValid())
        return false;
    // The last argument is false for a click and true in MouseMove_Caret: a press places the
    // caret, while a drag makes a selection.
    FEditor.SetupCaretPos(model->PagePosToCaretPos(pagePos), true, false);
    return true;
}

// ===========================================================================
// Press
// ===========================================================================

void TNvx4ScoreMouse::OnScorePanelEvent_PaintBoxMouseDown(Qt::MouseButton AButton, TShiftState AShift,
                                                          const TPoint& APt)
{
    // All flags are dropped before anything else, so a press whose release never arrived cannot
    // leave an old drag or pan running. They also stay down if there is no model.
    FbMouseLeftButtonDown = false;
    FbMouseRightButtonDown = false;
    FbMouseRightBufferIsDragging = false;
    FbMadeSelectionWhenLeftButtonPressed = false;
    if (!Model())
        return;
    if (AButton == Qt::RightButton) {
        FbMouseRightButtonDown = true;
        FMousePosWhenMouseRightButtonDown = APt;
        // The start of the pan. MouseMove_Pan measures from this point and moves it along once
        // panning has begun.
        FLastMousePosWhenMouseRightButtonPressed = APt;
        return;
    }
    if (AButton != Qt::LeftButton)
        return;
    FbMouseLeftButtonDown = true;
    // Must come before CurrBufferPos_GetSymbol, which works only from the stored position.
    DevicePosToCurrBufferPos(APt);
    const TrecNvx4SymbolBufferIndex symbol = CurrBufferPos_GetSymbol();
    // An attached branch edited in place takes its own clicks.
    if (FEditor.GetWithinSymbolEditStatusInfo().bEnable)
        return;
    // Only extend and page mode call Drag_Begin. In standard and layout mode FDragInfo stays
    // clear, so the release takes the click branch of Drag_Drop.
    switch (FEditor.GetEditMode()) {
    case emStandard:
        UpdateCaretPosFromMousePos(APt);
        PreviewNote(symbol);
        break;
    case emExtend: MouseDown_Extend(AShift, symbol, APt); break;
    case emPage: MouseDown_Page(symbol, APt); break;
    case emLayout: MouseDown_Layout(symbol, APt); break;
    default: break;
    }
}

void TNvx4ScoreMouse::MouseDown_Extend(TShiftState AShift, const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt)
{
    // Dereferenced without a test because the press handler has already returned when there is no
    // model. The other handlers of a press and a double click rely on the same check.
    TNvx4SimpleBuffer& model = *Model();
    // Ctrl+click on a basic symbol hangs the highlighted mark there.
    if (KeyShift_Modifiers(AShift) == ssCtrl && ASymbol.IsBasic() && model.Highlight_IsAttachments()) {
        // Returns before the highlight is replaced, since the operation acts on the mark
        // highlighted until now. No drag is started either.
        FEditor.Operation_ChangeAttachTo_Highlight(ASymbol.BufferInex);
        return;
    }
    TrecNvx4Highlight highlight;
    if (ASymbol.IsBasic())
        highlight.InitializeToBasic(ASymbol.BufferInex);
    else if (ASymbol.IsAttach())
        highlight.InitializeToAttach(ASymbol.BufferInex);
    // A click on empty space or on a page symbol leaves the new highlight empty and so clears the
    // old one.
    FEditor.SetHighlight(highlight);
    // A paste is an edit of its own (redrawn, one undo step); the drag then
    // starts on the clicked symbol as usual.
    FEditor.ContinuePastesMode_PasteAtHighlight();
    FEditor.Redraw_Fast(false);
    Drag_Begin(ASymbol, APt);
    PreviewNote(ASymbol);
}

// Other than basic symbols nothing is sounded, and the preview service is optional, so it is
// tested before the call. The sound is ended by NotePreview_AllNotesOff on release.
void TNvx4ScoreMouse::PreviewNote(const TrecNvx4SymbolBufferIndex& ASymbol) const
{
    // Held for the preview's short hold, so that a quick click is heard too.
    if (ASymbol.IsBasic() && FEditor.GetServices().NotePreview_PlayBasicSymbol)
        FEditor.GetServices().NotePreview_PlayBasicSymbol(ASymbol.BufferInex, true);
}

void TNvx4ScoreMouse::MouseDown_Page(const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt)
{
    // A press outside the pages keeps the current page instead of storing a negative index.
    if (FCurrBufferPos.PageIndex >= 0)
        FEditor.GetSession().CurrPageIndexForPageMode = FCurrBufferPos.PageIndex;
    TrecNvx4Highlight highlight;
    if (ASymbol.IsPage())
        highlight.InitializeToPage(ASymbol.BufferInex);
    // A highlight is set even when no page symbol was hit; it is then empty, which takes the
    // highlight off the previous one.
    FEditor.SetHighlight(highlight);
    FEditor.Redraw_Fast(false);
    Drag_Begin(ASymbol, APt);
}

void TNvx4ScoreMouse::MouseDown_Layout(const TrecNvx4SymbolBufferIndex& ASymbol, const TPoint& APt)
{
    const TNvx4SimpleBuffer& model = *Model();
    if (ASymbol.IsAttach() && model.Attach_IsAttachments(ASymbol.BufferInex)) {
        // The mark highlighted, the selection collapsed and the caret hidden.
        TrecNvx4Selection selection;
        // Collapsed at the present caret position, so the caret keeps its place in the score
        // although it is not drawn.
        selection.InitializeToEmpty(FEditor.GetSelection().GetCaretPos());
        FEditor.SetSelection(selection);
        FEditor.SetHighlight(TrecNvx4Highlight::CreateAttach(ASymbol.BufferInex));
        FEditor.SetCaretShow(false);
    } else {
        // Any other click gives up the mark and places the caret, the two being alternatives in
        // this mode.
        FEditor.SetHighlight(TrecNvx4Highlight());
        UpdateCaretPosFromMousePos(APt);
    }
    FEditor.Redraw_Fast(false);
}

// ===========================================================================
// Double click
// ===========================================================================

void TNvx4ScoreMouse::OnScorePanelEvent_PaintBoxMouseDblClick(TShiftState AShift, const TPoint& APt)
{
    const TNvx4SimpleBuffer* model = Model();
    if (!model)
        return;
    // Worked out again from this event's own point, so nothing depends on what the preceding press
    // stored.
    DevicePosToCurrBufferPos(APt);
    TrecNvx4SymbolBufferIndex symbol = CurrBufferPos_GetSymbol();
    if (symbol.IsAttach() && model->Attach_IsLyric(symbol.BufferInex)) {
        // Lyrics drawn over each other: the user picks the verse to edit.
        const std::vector<int32_t> lyrics = model->Lyric_GetOverlayLyricArray(symbol.BufferInex);
        if (lyrics.empty())
            return;
        // This runs before the mode is looked at, so overlapping lyrics bring up the menu in
        // whatever mode the editor is. A single lyric goes on to the normal handling below.
        if (lyrics.size() > 1) {
            QStringList texts;
            for (int32_t lyric : lyrics)
                texts << model->Lyric_GetLyricText_FromLyric(lyric);
            INvx4EditorView* view = FEditor.GetView();
            // The answer is an index into texts, which was filled in the order of lyrics, so it
            // also selects the lyric. Without a view it is -1, and the range test rejects that as
            // it would a dismissed menu.
            const int32_t chosen = view ? view->PopupMenuAtCursor(QStringLiteral("请选择重叠的歌词段落："), texts) : -1;
            if (chosen >= 0 && chosen < static_cast<int32_t>(lyrics.size()))
                FEditor.DoEditLyricVerse(lyrics[chosen]);
            return;
        }
        symbol.InitializeToAttach(lyrics.front());
    }
    // A temporary voice double-clicked with a modifier: its own commands
    // (none while it is edited in place).
    if (symbol.IsAttach() && model->Attach_IsAttachBranch(symbol.BufferInex) &&
        (KeyShift_Modifiers(AShift) != 0 || FEditor.GetWithinSymbolEditStatusInfo().bEnable)) {
        // While a branch is edited in place the double click is swallowed. Without modifiers and
        // outside that editing, a branch falls through to the switch below and is handled like
        // other marks.
        if (!FEditor.GetWithinSymbolEditStatusInfo().bEnable)
            DblClick_AttachBranchWithModifiers(AShift, symbol.BufferInex);
        return;
    }
    // Layout mode has no case, so a double click does nothing there beyond the lyric and branch
    // handling above.
    switch (FEditor.GetEditMode()) {
    case emStandard:
    case emExtend: DblClick_StandardOrExtend(AShift, symbol); break;
    case emPage:
        if (symbol.IsPage() && model->PageBuffer_IsMemo(symbol.BufferInex))
            FEditor.Operation_DblClick_Memo(symbol.BufferInex);
        else if (symbol.IsPage() && model->PageBuffer_IsTitleBlock(symbol.BufferInex))
            FEditor.Operation_DblClick_TitleBlockAsPageSymbol(symbol.BufferInex);
        break;
    default: break;
    }
}

void TNvx4ScoreMouse::DblClick_AttachBranchWithModifiers(TShiftState AShift, int32_t AAttachBranch)
{
    // Exact combinations again: Ctrl+Alt is neither Ctrl nor Alt, and one without a case, such as
    // Shift+Alt, does nothing. No modifier at all never reaches this method.
    switch (KeyShift_Modifiers(AShift)) {
    case ssShift: FEditor.WithinSymbolEdit_StartForAttachBranch(AAttachBranch); break;
    case ssCtrl: FEditor.Operation_EditAttachBranch_ToggleAutoAlign(AAttachBranch); break;
    case ssAlt: FEditor.Operation_EditAttachBranch_ToggleStyle(AAttachBranch); break;
    case ssCtrl | ssAlt: FEditor.Operation_AttachBranch_Check(AAttachBranch, true); break;
    case ssShift | ssCtrl: FEditor.Operation_AttachBranch_CopyToInternalClipboard(AAttachBranch, true); break;
    default: break;
    }
}

void TNvx4ScoreMouse::DblClick_StandardOrExtend(TShiftState AShift, const TrecNvx4SymbolBufferIndex& ASymbol)
{
    const TNvx4SimpleBuffer& model = *Model();
    const TShiftState modifiers = KeyShift_Modifiers(AShift);
    // Read ahead of the validity test but used only after it.
    const int32_t index = ASymbol.BufferInex;
    if (ASymbol.IsInvalid()) {
        // An item hit by the click is opened by its index; -1 stands for a click inside the title
        // block that hit none of its items.
        if (FCurrBufferPos.TitleItemIndex >= 0)
            FEditor.Operation_EditTitleBlock(FCurrBufferPos.TitleItemIndex);
        else if (FCurrBufferPos.bAtTitleBlock)
            FEditor.Operation_EditTitleBlock(-1);
        return;
    }
    if (ASymbol.IsPage()) {
        // In extend mode page symbols do not react here. Page mode never comes this way, having
        // its own case in the caller.
        if (!FEditor.EditMode_IsStandard())
            return;
        if (model.PageBuffer_IsMemo(index))
            FEditor.Operation_DblClick_Memo(index);
        else if (model.PageBuffer_IsTitleBlock(index))
            FEditor.Operation_DblClick_TitleBlockAsPageSymbol(index);
        return;
    }
    if (ASymbol.IsBasic()) {
        switch (model.Basic_GetSymbolType(index)) {
        case sbstNote:
            // Shift opens the note itself and a plain double click starts an empty lyric verse at
            // it. With other modifiers the note does not react.
            if (modifiers == ssShift)
                FEditor.Operation_DblClick_Note(index);
            else if (modifiers == 0)
                FEditor.Operation_AddLyricVerse(index, QString());
            break;
        case sbstBarline: FEditor.Operation_DblClick_Barline(index); break;
        case sbstMeter: FEditor.Operation_DblClick_Meter(index); break;
        case sbstReturn: FEditor.Operation_DblClick_Return(index); break;
        case sbstAccompMarker: FEditor.Operation_DblClick_AccompMarker(index); break;
        case sbstText: FEditor.Operation_DblClick_Text(index); break;
        default: break;
        }
        return;
    }
    // Invalid, page and basic symbols have returned by now, so the index can only belong to an
    // attached symbol.
    switch (model.Attach_GetSymbolType(index)) {
    case sbstArc: FEditor.Operation_DblClick_Arc(index); break;
    case sbstArticulation: FEditor.Operation_DblClick_Articulation(index); break;
    case sbstFangZi: FEditor.Operation_DblClick_FangZi(index); break;
    case sbstLyric:
        if (modifiers == 0)
            FEditor.DoEditLyricVerse(index);
        else if (modifiers == ssShift)
            FEditor.Operation_DblClick_Lyric(index);
        break;
    // The one case that is handed the unreduced shift state, leaving the choice by modifier to the
    // operation.
    case sbstAttachText: FEditor.Operation_DblClick_AttachText(index, AShift); break;
    case sbstAttachArc: FEditor.Operation_DblClick_AttachArc(index); break;
    case sbstAttachFangZi: FEditor.Operation_DblClick_AttachFangZi(index); break;
    case sbstAttachDynamic: FEditor.Operation_DblClick_AttachDynamic(index); break;
    case sbstAttachOften: FEditor.Operation_DblClick_AttachOften(index); break;
    case sbstAttachExtend: FEditor.Operation_DblClick_AttachExtend(index); break;
    case sbstAttachBrace: FEditor.Operation_DblClick_AttachBrace(index); break;
    case sbstAttachBranch: FEditor.Operation_DblClick_AttachBranch(index); break;
    default: break;
    }
}

// ===========================================================================
// Move
// ===========================================================================

void TNvx4ScoreMouse::OnScorePanelEvent_PaintBoxMouseMove(TShiftState AShift, const TPoint& APt, bool bDragging)
{
    if (!Model())
        return;
    DevicePosToCurrBufferPos(APt);
    // Panning takes precedence in all modes: while the right button is down no drag, caret or
    // cursor handling runs.
    if (FbMouseRightButtonDown) {
        MouseMove_Pan(APt);
        return;
    }
    INvx4EditorView* view = FEditor.GetView();
    const bool bInPlace = FEditor.GetWithinSymbolEditStatusInfo().bEnable;
    switch (FEditor.GetEditMode()) {
    case emExtend:
    case emPage:
        if (FEditor.EditMode_IsPage() && bInPlace)
            break;
        // The status is settled first, as the update of the move depends on it. The comparison
        // relies on the order of the enum: the states of a running drag come after dsBefore.
        Drag_UpdateStatus(AShift, bDragging);
        if (FDragInfo.Status > dsBefore)
            Drag_UpdateMove(APt);
        if (view)
            view->SetMouseCursor(FEditor.EditMode_IsPage() && FCurrBufferPos.PageIndex >= 0 ? mcSizeAll : mcDefault);
        break;
    default:
        if (FCurrBufferPos.PageIndex < 0) {
            // Off the pages the status bar keeps its last answer.
            if (view)
                view->SetMouseCursor(mcDefault);
            return;
        }
        // Holding the left button here extends the selection, unless a branch is edited in place
        // and owns the mouse.
        if (FbMouseLeftButtonDown && !bInPlace)
            MouseMove_Caret(AShift, APt);
        if (view) {
            // With a modifier held, the pointer keeps the text cursor even over the selection.
            // Layout mode shows the hand regardless of both.
            const bool bInSelection = view->PtInSelection(APt) && KeyShift_Modifiers(AShift) == 0;
            view->SetMouseCursor(FEditor.EditMode_IsLayout() ? mcHand : bInSelection ? mcDefault : mcIBeam);
        }
        break;
    }
    if (view)
        view->MouseMoved(APt);
}

bool TNvx4ScoreMouse::MouseMove_Pan(const TPoint& APt)
{
    const int32_t dx = APt.X - FLastMousePosWhenMouseRightButtonPressed.X;
    const int32_t dy = APt.Y - FLastMousePosWhenMouseRightButtonPressed.Y;
    // The distance is measured from the press until the threshold is passed on one axis, so slow
    // movement adds up. Once panning has begun the threshold no longer applies and small steps
    // count too.
    if (!FbMouseRightBufferIsDragging && (std::abs(dx) > PanThreshold || std::abs(dy) > PanThreshold))
        FbMouseRightBufferIsDragging = true;
    if (!FbMouseRightBufferIsDragging)
        return true;
    // The sign is turned when this is passed to Pan: the view moves against the pointer so that
    // the page follows it. A drag to the right shows more of what lies to the left.
    const TGPPointF world = DeviceToWorld(ViewContext(), dx, dy);
    if (INvx4EditorView* view = FEditor.GetView())
        view->Pan(TGPPointF(-world.X, -world.Y));
    // Moved along only after an actual pan. Doing so below the threshold would restart the
    // measurement at every event, and a slow drag would never begin.
    FLastMousePosWhenMouseRightButtonPressed = APt;
    return true;
}

void TNvx4ScoreMouse::MouseMove_Caret(TShiftState AShift, const TPoint& APt)
{
    (void)AShift;
    const TNvx4SimpleBuffer* model = Model();
    const TrecNvx4ViewContext view = ViewContext();
    if (!view.Geometry)
        return;
    const TrecNvx4PagePos pagePos = model->ViewPosToPagePos(view, view.Geometry->DevicePosToViewPos(APt));
    if (!pagePos.IsValid())
        return;
    const TrecNvx4CaretPos_Index caret = model->PagePosToCaretPos(pagePos);
    const TrecNvx4CaretPos_Index current = FEditor.GetCaretPos();
    // A caret position is an index and a side, and both must agree to count as unmoved. This keeps
    // a slight tremble during a click from being taken for a selection.
    if (caret.BasicIndex == current.BasicIndex && caret.bRight == current.bRight)
        return;
    FEditor.SetupCaretPos(caret, true, true);
    // Tells Drag_Drop that this press made a selection, which must then survive the release.
    FbMadeSelectionWhenLeftButtonPressed = true;
    PreviewNote(CurrBufferPos_GetSymbol());
}

// ===========================================================================
// Release
// ===========================================================================

void TNvx4ScoreMouse::OnScorePanelEvent_PaintBoxMouseUp(Qt::MouseButton AButton, TShiftState AShift, const TPoint& APt)
{
    // Kept in a local because the flag is cleared before the context menu is considered.
    const bool bPanned = FbMouseRightBufferIsDragging;
    // Runs before the flags are cleared below: it needs to know that the left button was down and
    // whether this press made a selection.
    Drag_Drop(AShift, APt);
    if (FEditor.GetServices().NotePreview_AllNotesOff)
        FEditor.GetServices().NotePreview_AllNotesOff(true);
    // Everything is reset before the menu opens, so events arriving while it is up do not find a
    // pan or drag in progress.
    FbMouseRightBufferIsDragging = false;
    FbMouseLeftButtonDown = false;
    FbMouseRightButtonDown = false;
    FbMadeSelectionWhenLeftButtonPressed = false;
    // A right click that did not pan opens the context menu.
    if (AButton == Qt::RightButton && !bPanned)
        if (INvx4EditorView* view = FEditor.GetView())
            view->PopupContextMenu(APt);
}

// ===========================================================================
// Dragging
// ===========================================================================

bool TNvx4ScoreMouse::PressedAttachments() const
{
    // This and the two tests below ask about the symbol that was pressed, not the one now under
    // the pointer, so their answers hold for the whole drag.
    const TrecNvx4SymbolBufferIndex& index = FDragInfo.MouseDown.SymbolBufferIndex;
    return index.IsAttach() && Model()->Attach_IsAttachments(index.BufferInex);
}
bool TNvx4ScoreMouse::PressedLyric() const
{
    const TrecNvx4SymbolBufferIndex& index = FDragInfo.MouseDown.SymbolBufferIndex;
    return index.IsAttach() && Model()->Attach_IsLyric(index.BufferInex);
}
bool TNvx4ScoreMouse::PressedPage() const { return FDragInfo.MouseDown.SymbolBufferIndex.IsPage(); }

void TNvx4ScoreMouse::Drag_Begin(const TrecNvx4SymbolBufferIndex& AIndex, const TPoint& APt)
{
    const TNvx4SimpleBuffer& model = *Model();
    FDragInfo.Clear();
    // Pressed but not yet moving. A release in this state counts as a click.
    FDragInfo.Status = dsBefore;
    FDragInfo.MouseDown.MousePos = APt;
    // Must be stored before the Pressed tests below, which read it from here.
    FDragInfo.MouseDown.SymbolBufferIndex = AIndex;
    if (AIndex.IsAttach())
        FDragInfo.MouseDown.BasicIndexAttachTo = model.Attach_GetBasicIndex(AIndex.BufferInex);
    const TrecNvx4ViewContext view = ViewContext();
    // Rectangle and line are recorded only for what this mode can drag; for anything else they
    // keep their cleared values.
    if (FEditor.EditMode_IsExtend() && (PressedAttachments() || PressedLyric())) {
        FDragInfo.MouseDown.SymbolRect = model.GetDeviceRectOfSymbol(view, AIndex);
        // The line runs from the note the mark hangs on to the mark itself, so From is the anchor
        // and To is the end that follows the pointer.
        FDragInfo.MouseDown.AttachLine = {model.GetDevicePosOfBasicSymbolRefPt(view, FDragInfo.MouseDown.BasicIndexAttachTo),
                                          model.GetDevicePosOfAttachSymbolRefPt(view, AIndex.BufferInex)};
    } else if (FEditor.EditMode_IsPage() && PressedPage()) {
        FDragInfo.MouseDown.SymbolRect = model.GetDeviceRectOfSymbol(view, AIndex);
    }
    // The target starts as the mark's own anchor, so a drop that never looked for another note
    // leaves it there.
    FDragInfo.MouseMove.BasicIndexAttachTo = FDragInfo.MouseDown.BasicIndexAttachTo;
}

void TNvx4ScoreMouse::Drag_UpdateStatus(TShiftState AShift, bool bDragging)
{
    // Worked out anew on every move, so pressing or releasing a modifier in mid-drag changes a
    // move into a copy and back.
    if (!FbMouseLeftButtonDown) {
        FDragInfo.Status = dsNone;
        return;
    }
    if (!bDragging) {
        FDragInfo.Status = dsBefore;
        return;
    }
    const TShiftState modifiers = KeyShift_Modifiers(AShift);
    const TrecNvx4SymbolBufferIndex& index = FDragInfo.MouseDown.SymbolBufferIndex;
    // A drag that began on empty space draws a selecting area instead of moving anything.
    if (index.IsInvalid()) {
        FDragInfo.Status = dsNoSymbol;
    } else if (PressedAttachments()) {
        bool bVert = false;
        // The zone comes from the press point, not the present one, so the side being resized
        // stays the same throughout the drag. Marks that are not lines get 0 and can only be moved
        // or copied.
        const int32_t zone =
            TNvx4SimpleBuffer::Attachments_IsLineSymbol(Model()->Attach_GetSymbol(index.BufferInex), bVert)
                ? ResizeZone(FDragInfo.MouseDown.SymbolRect, FDragInfo.MouseDown.MousePos)
                : 0;
        // Indexed by the zone; entry 0 only fills the place. A mark 100 wide pressed 10 from its
        // left end has zone 1 and becomes dsResizeToLeft. A zone outranks the modifiers, which
        // count only for a press in the middle.
        static constexpr TNvx4DragStatus Resize[] = {dsNone, dsResizeToLeft, dsResizeToRight, dsResizeToTop,
                                                     dsResizeToBottom};
        FDragInfo.Status = zone > 0 ? Resize[zone] : MoveStatus(modifiers, true);
    } else if (PressedLyric()) {
        // The modifiers do not alter the status of a lyric; they are handed to its operation at
        // the drop.
        FDragInfo.Status = dsMoveAny;
    } else if (PressedPage()) {
        // A press on a basic symbol, or on an attached one of another kind, matches none of these
        // branches. The status stays at dsBefore and nothing is dragged.
        FDragInfo.Status = MoveStatus(modifiers, false);
    }
}

void TNvx4ScoreMouse::Drag_UpdateMove(const TPoint& APt)
{
    const TrecNvx4ViewContext view = ViewContext();
    FDragInfo.MouseMove.MousePos = APt;
    // Measured from the press, not from the last move, so rounding does not build up over a long
    // drag.
    const int32_t dx = APt.X - FDragInfo.MouseDown.MousePos.X;
    const int32_t dy = APt.Y - FDragInfo.MouseDown.MousePos.Y;
    const TPoint movedAttachPt = Offset(FDragInfo.MouseDown.AttachLine.To, dx, dy);
    const bool bAttachments = PressedAttachments();
    const bool bLyric = PressedLyric();
    // A new note is looked for only when the drop can change the anchor: for copies, re-anchoring
    // moves and lyrics.
    if ((bAttachments && (FDragInfo.IsDuplicate() || FDragInfo.IsReanchoringMove())) || bLyric)
        Drag_UpdateTarget(view, movedAttachPt);
    // Comes after the target, because a copy is placed by comparing the new target with the old
    // anchor.
    Drag_UpdateRect(view, dx, dy);

    TrecNvx4DragFeedback feedback;
    // A selecting area is drawn even while it is still flat. Lyrics show no rectangle, only the
    // line.
    feedback.bRect = FDragInfo.Status == dsNoSymbol || (!bLyric && !IsEmpty(FDragInfo.MouseMove.SymbolRect));
    feedback.Rect = FDragInfo.MouseMove.SymbolRect;
    feedback.bCross = feedback.bRect && FDragInfo.IsDuplicate();
    if ((bAttachments && (FDragInfo.IsMove() || FDragInfo.IsDuplicate())) || bLyric) {
        const TNvx4SimpleBuffer& model = *Model();
        // When the anchor can change, the line starts at the target note and so shows where the
        // mark will hang; otherwise it keeps its old start. For a lyric the far end stays at the
        // lyric, since only its note is being chosen.
        const bool bRetarget = FDragInfo.IsDuplicate() || FDragInfo.IsReanchoringMove() || bLyric;
        const TPoint from = bRetarget ? model.GetDevicePosOfBasicSymbolRefPt(view, FDragInfo.MouseMove.BasicIndexAttachTo)
                                      : FDragInfo.MouseDown.AttachLine.From;
        FDragInfo.MouseMove.AttachLine = {from, bLyric ? FDragInfo.MouseDown.AttachLine.To : movedAttachPt};
        feedback.bLine = true;
        feedback.Line = FDragInfo.MouseMove.AttachLine;
    }
    if (INvx4EditorView* v = FEditor.GetView())
        v->SetDragFeedback(feedback);
}

void TNvx4ScoreMouse::Drag_UpdateTarget(const TrecNvx4ViewContext& AView, const TPoint& AMovedAttachPt)
{
    const TNvx4SimpleBuffer& model = *Model();
    const int32_t attach = FDragInfo.MouseDown.SymbolBufferIndex.BufferInex;
    // A branch can hang on notes only, so it has its own search. The point searched from is the
    // moved reference point of the mark, not the pointer.
    const int32_t target = model.Attach_IsAttachBranch(attach)
                               ? model.DevicePosToBasicIndex_NoteOnly(AView, AMovedAttachPt)
                               : model.DevicePosToBasicIndex(AView, AMovedAttachPt, true, true);
    // When nothing is found the target goes back to the original anchor, not to the last one
    // found, so the line never points at a note already left behind.
    FDragInfo.MouseMove.BasicIndexAttachTo = target >= 0 ? target : FDragInfo.MouseDown.BasicIndexAttachTo;
}

void TNvx4ScoreMouse::Drag_UpdateRect(const TrecNvx4ViewContext& AView, int32_t dx, int32_t dy)
{
    // The distances are parameters by value, so limiting them to one axis further down does not
    // affect the caller.
    const TrecNvx4DragInfo_MouseDown& down = FDragInfo.MouseDown;
    TrecNvx4DragInfo_MouseMove& move = FDragInfo.MouseMove;
    if (FDragInfo.Status == dsNoSymbol) {
        move.SymbolRect = Normalized(down.MousePos, move.MousePos);
        return;
    }
    if (PressedLyric()) {
        move.SymbolRect = TRect();
        return;
    }
    if (FDragInfo.IsResize()) {
        // The dragged side follows the pointer; left and top grow against it.
        TRect r = down.SymbolRect;
        int32_t delta = 0;
        constexpr int32_t Smallest = 6;
        switch (FDragInfo.Status) {
        case dsResizeToLeft:
            delta = -dx;
            // Here delta is the growth, so a move to the right is negative, and the right side
            // stays fixed. At a width of 40, dx 30 leaves 10 and moves the left side by 30; dx 35
            // would leave 5, below 7, so the left side stops 6 short of the right. The other sides
            // follow the same rule.
            r.Left = r.Width() + delta < Smallest + 1 ? r.Right - Smallest : r.Left - delta;
            break;
        case dsResizeToRight:
            delta = dx;
            r.Right = r.Width() + delta < Smallest + 1 ? r.Left + Smallest : r.Right + delta;
            break;
        case dsResizeToTop:
            delta = -dy;
            r.Top = r.Height() + delta < Smallest + 1 ? r.Bottom - Smallest : r.Top - delta;
            break;
        // Only dsResizeToBottom is left, since IsResize let no other status in.
        default:
            delta = dy;
            r.Bottom = r.Height() + delta < Smallest + 1 ? r.Top + Smallest : r.Bottom + delta;
            break;
        }
        move.SymbolRect = r;
        const bool bHorz = FDragInfo.Status == dsResizeToLeft || FDragInfo.Status == dsResizeToRight;
        // Only the growth along the resized axis is converted; the other component is zero.
        const TGPPointF world = DeviceToWorld(AView, bHorz ? delta : 0, bHorz ? 0 : delta);
        static constexpr TNvx4SymbolResizeType Side[] = {srtToLeft, srtToRight, srtToTop, srtToBottom};
        // The table is indexed by the distance from dsResizeToLeft, so the four statuses must stay
        // consecutive and in the order left, right, top, bottom.
        move.ResizeInfo.Initialize(Side[FDragInfo.Status - dsResizeToLeft], bHorz ? world.X : world.Y);
        return;
    }
    // Done before the rectangle is moved, so the picture and the drop, which measures the
    // rectangle, both keep to the one axis.
    if (FDragInfo.IsLimit())
        LimitToDominantAxis(dx, dy);
    if (FDragInfo.IsDuplicate() && PressedAttachments() && move.BasicIndexAttachTo != down.BasicIndexAttachTo) {
        // The copy stands where it stands to its own note.
        const TNvx4SimpleBuffer& model = *Model();
        // The shift is that between the two notes, whatever the pointer did. From a note at (100,
        // 200) to one at (180, 210), the rectangle moves by 80 and 10.
        const TPoint from = model.GetDevicePosOfBasicSymbolRefPt(AView, down.BasicIndexAttachTo);
        const TPoint to = model.GetDevicePosOfBasicSymbolRefPt(AView, move.BasicIndexAttachTo);
        move.SymbolRect = Offset(down.SymbolRect, to.X - from.X, to.Y - from.Y);
        return;
    }
    move.SymbolRect = Offset(down.SymbolRect, dx, dy);
}

void TNvx4ScoreMouse::Drag_Drop(TShiftState AShift, const TPoint& APt)
{
    TNvx4SimpleBuffer* model = Model();
    INvx4EditorView* view = FEditor.GetView();
    // Works from what the last move stored. Move or copy is thus decided by the keys held then,
    // not by those at the release, and APt serves only for the plain click below.
    if (model && FbMouseLeftButtonDown && FDragInfo.Status > dsBefore) {
        const TrecNvx4ViewContext context = ViewContext();
        if (FDragInfo.Status == dsNoSymbol) {
            FEditor.Operation_ProcessAttachmentsOfSelectingAreaMode(
                model->DeviceRectToPageRect_ForSelectingArea(context, FDragInfo.MouseMove.SymbolRect));
        } else if (PressedLyric()) {
            FEditor.Operation_Drag_MovingLyric_Highlight(FDragInfo.MouseMove.BasicIndexAttachTo, AShift);
        } else if (PressedAttachments()) {
            Drag_DropAttachments(AShift);
        } else if (PressedPage()) {
            const TrecNvx4PagePos pos = model->GetNewPagePos_ForPageSymbol(context, FDragInfo.MouseMove.SymbolRect);
            // A page symbol dropped where no page position can be found stays where it was.
            if (pos.IsValid()) {
                if (FDragInfo.IsDuplicate())
                    FEditor.Operation_Drag_DuplicatingPageSymbol_Highlight(pos);
                else
                    FEditor.Operation_Drag_MovingPageSymbol_Highlight(pos);
            }
        }
    } else if (model && FbMouseLeftButtonDown) {
        // A click inside the selection that made none collapses it there.
        if (!model->Selection_IsEmpty() && view && view->PtInSelection(APt) && !FbMadeSelectionWhenLeftButtonPressed)
            UpdateCaretPosFromMousePos(APt);
    }
    // Done for any release with a model, so a drop that changed nothing still restores the
    // picture.
    if (model)
        FEditor.Redraw(false);
    // Has to precede the clearing of FDragInfo, whose status tells whether any feedback was shown.
    if (view && FDragInfo.Status > dsBefore)
        view->SetDragFeedback({});
    FbMouseLeftButtonDown = false;
    FDragInfo.Clear();
}

void TNvx4ScoreMouse::Drag_DropAttachments(TShiftState AShift)
{
    const TNvx4SimpleBuffer& model = *Model();
    const int32_t attach = FDragInfo.MouseDown.SymbolBufferIndex.BufferInex;
    // Resizing needs only the stored side and growth, so it is settled before the header is read.
    if (FDragInfo.IsResize()) {
        FEditor.Operation_Drag_ResizingLineSymbol(attach, FDragInfo.MouseMove.ResizeInfo);
        return;
    }
    // The header holds the mark's present offset from its note, which the drop adds to. Without it
    // the mark is left alone.
    TrecNvx4SectionItem_Attachments_Header header;
    if (!model.GetAttachmentsHeader(attach, header))
        return;
    const TRect& from = FDragInfo.MouseDown.SymbolRect;
    const TRect& to = FDragInfo.MouseMove.SymbolRect;
    // Taken from the two rectangles, not from the pointer, so that an axis limit is already
    // included. The distance goes from device to world units and then to those of the stored
    // offset.
    const TGPPointF delta = PointToDigitSizeCoef(DeviceToWorld(ViewContext(), to.Left - from.Left, to.Top - from.Top));
    if (FDragInfo.IsDuplicate()) {
        const int32_t target = FDragInfo.MouseMove.BasicIndexAttachTo;
        // On the same note the copy is set off by the distance dragged. On another note it keeps
        // the original offset, so it stands to that note as the original does to its own, as the
        // rectangle showed during the drag.
        const bool bSameTarget = target == FDragInfo.MouseDown.BasicIndexAttachTo;
        FEditor.Operation_Drag_DuplicatingAttachmentsSymbol_Highlight(
            target, bSameTarget ? header.OffsetCoef + delta : header.OffsetCoef);
        return;
    }
    const TGPPointF newOffset = header.OffsetCoef + delta;
    // Settled before the distance is checked: the user has already asked for a new anchor, so
    // there is nothing left to ask.
    if (FDragInfo.IsReanchoringMove()) {
        FEditor.Operation_Drag_MovingAttachmentsSymbol_Highlight_WithChangingAttachTo(newOffset);
        return;
    }
    TrecNvx4RulesCheckItem_TooFar tooFar;
    // A plain move that takes the mark too far from its note is questioned first. Holding Ctrl+Alt
    // at the release skips this and keeps the anchor.
    if (model.RulesCheck_TooFar_SingleSymbol(attach, delta, tooFar) &&
        KeyShift_Modifiers(AShift) != (ssCtrl | ssAlt)) {
        TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar info;
        // Dismissing the question abandons the drop and leaves the mark's offset as it was.
        if (!GetDialogProvider().ShowFormQueryWhenDraggingAttachmentsTooFar(info))
            return;
        // The answer 0 hangs the mark on a new note and 1 keeps the old one; with any other value
        // the mark is not moved.
        if (info.Value == 0)
            FEditor.Operation_Drag_MovingAttachmentsSymbol_Highlight_WithChangingAttachTo(newOffset);
        else if (info.Value == 1)
            FEditor.Operation_Drag_MovingAttachmentsSymbol_Highlight_NoChangingAttachTo(newOffset);
        return;
    }
    FEditor.Operation_Drag_MovingAttachmentsSymbol_Highlight_NoChangingAttachTo(newOffset);
}
