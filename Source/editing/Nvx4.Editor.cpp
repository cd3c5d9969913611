/*
 * Runs an editing session over a score whose text is the source and whose model is compiled from
 * it. An edit passes through RunEdit: a guard, a planner that proposes replacements,
 * ApplyEditPlan, which changes the text and recompiles, and a snapshot for undo. Caret, selection
 * and highlight live in the model, and the view is told when they change. A model pointer taken
 * before a recompile has to be fetched again afterwards. Both the model and the view may be
 * absent, so methods test for them and fall back to defaults or do nothing.
 */
#include "Nvx4.Editor.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.DialogProvider.h"

#include <QLoggingCategory>

#include <cmath>

// The threshold is warning, so the debug line in Redraw stays silent unless the category is
// switched on through Qt's logging rules.
Q_LOGGING_CATEGORY(lcEditor, "tonlet.editor", QtWarningMsg)

namespace {

// The guard texts; a message's lines are joined by line breaks.
const char* const MsgCaretWithoutSelection =
    "此操作的操作对象是(标准模式下)光标左侧的音符(或者小节线等)，或者光标所在的小节、行、段落，等等.\n"
    "所以，不能有选区存在, 也就是必须有光标在闪烁.";
const char* const MsgSelectionNotEmpty =
    "此操作是针对选区进行的，所以必须先有选区(就是先用鼠标抹黑要操作的对象，通常是若干音符).";
const char* const MsgCaretNoSelection = "此操作的操作对象是光标左侧的音符，所以不能有选区存在.";
const char* const MsgHighlightBasicFirst =
    "请首先选中要操作的对象(通常是音符).\n\n"
    "扩展模式下，点击某个音符，就变成了蓝底白字，就是选中了这个音符，俗称高亮.";
const char* const MsgDocEmpty = "文档是空的.";
// The two %.2f places are filled in order by CheckGlobalLineGap: the present gap, then the advised
// one. A translation must keep both, in that order.
const char* const MsgGlobalLineGap =
    "目前的全局行距过小(%.2f)，将会导致调整光标行距时效果不明显甚至无效果.\n"
    "建议增大全局行距到至少%.2f。\n\n"
    "在菜单“编辑-->设置垂直定位”当中可以查看和修改全局行距.";
const char* const MsgHighlightAttach =
    "此操作要求先选中高亮要操作的对象。选中的方法是在扩展模式下点击要操作的附属符号(比如弧线、房子、文字、指法符号等)，"
    "使之变成蓝底白字，俗称高亮.\n\n"
    "将某个附属符号高亮之后，就可以对它进行各种操作了，比如：鼠标拖动、按键移动、调整大小、复制粘贴等等.";
const char* const MsgHighlightLyric = "此操作要求必须先点击高亮要操作的歌词.";
const char* const MsgHighlightNote = "此操作要求必须先点击高亮要操作的音符.";
const char* const MsgHighlightChord = "此操作要求必须先点击高亮要操作的音符，并且此音符必须是个和弦.";

// The global line gap below which adjusting a line's gap shows little.
constexpr float GlobalLineGap_Min = 0.125f;
constexpr float GlobalLineGap_Advised = 0.25f;
// A paper size change the page background follows (mm).
constexpr float PaperSizeEps = 0.01f;

} // namespace

Editor::Editor(INvx4EditorView* AView) : FRichEdit(FSession), FView(AView)
{
    // The branch editor's own key table takes the keys while editing in
    // place, unless a window installs another handler.
    FInPlaceKeyHandler = [this](uint16_t AKey, TShiftState AShift) { KeyDown_WithinSymbolEdit_AttachBranch(AKey, AShift); };
}

Editor::~Editor() = default;

TNvx4EditorServices Editor::SetServices(TNvx4EditorServices AServices)
{
    // The swap leaves the previous services in the parameter, which is returned, so a caller can
    // put them back later.
    std::swap(FServices, AServices);
    return AServices;
}

// ===========================================================================
// The document
// ===========================================================================

bool Editor::LoadFile(const QString& AFileName, const QString& FileName_Template, bool bSaveAs)
{
    const bool bLoaded = FRichEdit.LoadFile(AFileName, FileName_Template, bSaveAs);
    // Runs after a failed load too, so mode, caret and undo history are reset in either case; the
    // caller learns of the failure from the result.
    OpenDocument_Finish();
    return bLoaded;
}

void Editor::CreateNewDoc_FromABCText(const QString& AABCText)
{
    FRichEdit.SetLinesText(AABCText);
    // Setting the text may count as a change; clearing the status afterwards lets the new document
    // start as unmodified.
    FRichEdit.MyUpdateModifiedStatus(false);
    OpenDocument_Finish();
}

void Editor::OpenDocument_Finish()
{
    // Emptied before the redraw below, so that it cannot draw from paths cached for the previous
    // document.
    if (GMusicFont()) {
        GMusicFont()->CachedTextPathArray_ClearAll();
        GMusicFont()->CachedCoreCharPathArray_Clear();
    }
    // The mode first: the redraw checks caret and highlight by it.
    FEditMode = emStandard;
    if (FView)
        FView->EditModeChanged(FEditMode);
    Redraw(false);
    // Placed before the undo restart, so whatever this changes belongs to the opened state and is
    // not a step the user can undo.
    Operation_LyricVersePrefix_NormalizeHorzLocation(true, false);
    SetCaretPos(TrecNvx4CaretPos_Index::Create(0, false));
    SetCaretShow(true);
    // Last on purpose: the restart takes its first snapshot at once, and that has to hold the
    // finished starting state.
    UndoRedo_Restart();
}

void Editor::UndoRedo_Restart()
{
    // Replacing the buffer drops the steps of the previous document. The callback sends an item
    // chosen by undo or redo to UndoRedo_Execute.
    FUndoRedoBuffer = std::make_unique<TNvx4UndoRedoBuffer>(
        MaxUndo, [this](TNvx4UndoRedoBuffer&, const TrecNvx4UndoRedoItem* APItem) { UndoRedo_Execute(APItem); });
    // The baseline: without it the first edit would have no earlier state to go back to.
    UndoRedo_AddItem();
}

// ===========================================================================
// Edit mode
// ===========================================================================

void Editor::Operation_SetEditMode(TNvx4EditMode AEditMode)
{
    // Editing inside a symbol is ended while the old mode still holds, so this redraw follows the
    // old mode's rules. The text is unchanged, so no recompile is needed.
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer(); model && model->WithinSymbolEdit_GetEnable()) {
        model->WithinSymbolEdit_Disable();
        Redraw_Fast(false);
    }
    FEditMode = AEditMode;
    // Every change of mode, to extend mode too, starts without the
    // continuous paste.
    bContinuePastesMode = false;
    if (FView) {
        FView->ContinuePastesModeChanged(false);
        FView->EditModeChanged(AEditMode);
    }
}

// ===========================================================================
// Accessors
// ===========================================================================

TrecNvx4Selection Editor::GetSelection() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model ? model->Selection_Get() : TrecNvx4Selection();
}

void Editor::SetSelection(const TrecNvx4Selection& Value)
{
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer())
        model->Selection_Set(Value);
    // The view is notified even without a model. Caret moves come through here too, because a
    // caret is stored as an empty selection.
    if (FView)
        FView->CaretChanged();
}

void Editor::SetSelectionFromBasicIndexRange(const TQkRange& ABasicIndexRange)
{
    TrecNvx4Selection selection;
    selection.InitializeFromBasicIndexRange(ABasicIndexRange);
    SetSelection(selection);
}

TrecNvx4CaretPos_Index Editor::GetCaretPos() const { return GetSelection().GetCaretPos(); }

void Editor::SetCaretPos(const TrecNvx4CaretPos_Index& Value)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4CaretPos_Index pos = Value;
    // The position is made valid before it is stored. Without symbols it becomes index 0 with
    // false; at the document end it becomes the last symbol with true, so a score of three symbols
    // gives index 2 and true.
    if (!model || model->Basic_IsEmpty())
        pos = TrecNvx4CaretPos_Index::Create(0, false);
    else if (model->Basic_IsDocEnd(pos.BasicIndex))
        pos = TrecNvx4CaretPos_Index::Create(model->Basic_GetLast(), true);
    TrecNvx4Selection selection;
    selection.InitializeToEmpty(pos);
    SetSelection(selection);
}

TrecNvx4Highlight Editor::GetHighlight() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model ? model->Highlight_Get() : TrecNvx4Highlight();
}

void Editor::SetHighlight(const TrecNvx4Highlight& Value)
{
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer())
        model->Highlight_Set(Value);
}

TrecNvx4WithinSymbolEditStatusInfo Editor::GetWithinSymbolEditStatusInfo() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model ? model->InternalStatus.WithinSymbolEditStatusInfo : TrecNvx4WithinSymbolEditStatusInfo();
}

void Editor::SetWithinSymbolEditStatusInfo(const TrecNvx4WithinSymbolEditStatusInfo& Value)
{
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer())
        model->InternalStatus.WithinSymbolEditStatusInfo = Value;
}

bool Editor::Selection_IsEmpty() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return !model || model->Selection_IsEmpty();
}

bool Editor::GetCaretShow() const
{
    // A selection hides the caret in whatever mode. Without one, standard mode shows it, layout
    // mode shows it only while nothing is highlighted, and extend mode never does.
    if (!Selection_IsEmpty())
        return false;
    return EditMode_IsStandard() || (EditMode_IsLayout() && GetHighlight().IsEmpty());
}

bool Editor::SetCaretShow(bool Value)
{
    // Only showing can be refused; a request to hide passes in every mode.
    if (Value && !GetCaretShow())
        return false;
    if (FView) {
        TrecNvx4CaretPos_PtAndSize caret;
        if (const TNvx4SimpleBuffer* model = GetSimpleBuffer())
            model->ConvertCaretInfo_IndexToPosAndSize(GetCaretPos(), caret);
        FView->SetCaret(caret, Value);
    }
    return true;
}

bool Editor::_SetCaretInfo(bool bScrollToCaretVisible, bool bOnlyCalc, TGPPointF& NewViewLocation,
                           TrecNvx4CaretPos_PtAndSize& NewCaretPos_PtAndSize, bool& bShowCaret)
{
    // The caret and the show flag are set before the model is tested, so they are defined after an
    // early return. NewViewLocation is not, and should be read only when the result is true.
    NewCaretPos_PtAndSize = TrecNvx4CaretPos_PtAndSize();
    bShowCaret = GetCaretShow();
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    model->ConvertCaretInfo_IndexToPosAndSize(GetCaretPos(), NewCaretPos_PtAndSize);
    bool bMove = false;
    // Extend mode does not scroll, as it has no caret to keep visible.
    if (FView && bScrollToCaretVisible && EditMode_IsStandardOrLayout())
        bMove = FView->CalcViewLocationForCaretVisible(NewCaretPos_PtAndSize, NewViewLocation);
    if (!bOnlyCalc && FView) {
        // The view is moved and painted before the caret is placed, since the caret has to match
        // the new location.
        if (bMove) {
            FView->SetViewLocation(NewViewLocation);
            FView->Repaint();
        }
        FView->SetCaret(NewCaretPos_PtAndSize, bShowCaret);
    }
    return bMove;
}

void Editor::SetCaret(bool bScrollToCaretVisible)
{
    TGPPointF location;
    TrecNvx4CaretPos_PtAndSize caret;
    bool bShow = false;
    _SetCaretInfo(bScrollToCaretVisible, false, location, caret, bShow);
}

void Editor::SetupCaretPos(const TrecNvx4CaretPos_Index& NewPos, bool bScrollToCaretVisible, bool bForChangeSelection)
{
    if (bForChangeSelection) {
        TrecNvx4Selection selection = GetSelection();
        // Only the end moves; the start stays as the anchor, so repeated calls grow or shrink the
        // same selection.
        selection.CaretPos_End = NewPos;
        SetSelection(selection);
        Redraw_Fast(bScrollToCaretVisible);
        return;
    }
    // Read before the position is stored, because storing it notifies the view.
    const bool bWasShowing = FView && FView->GetCaretShowing();
    SetCaretPos(NewPos);
    // If the caret was showing, moving it is enough. Otherwise a selection may still be painted,
    // and a repaint is needed to remove it.
    if (bWasShowing)
        SetCaret(bScrollToCaretVisible);
    else
        Redraw_Fast(bScrollToCaretVisible);
}

// The symbol an operation acts on: the one at the caret in standard mode, the highlighted one in
// extend mode. Layout mode gives -1, and so does standard mode with a selection, so callers must
// test for a negative index.
int32_t Editor::GetBasicIndexOfCaretOrHighlight() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return -1;
    if (EditMode_IsStandard() && model->Selection_IsEmpty())
        return model->GetBasicIndexOfCaret();
    if (EditMode_IsExtend() && !model->Highlight_IsEmpty())
        return model->GetBasicIndexOfHighlight();
    return -1;
}

// ===========================================================================
// Redrawing
// ===========================================================================

void Editor::Redraw(bool bScrollToCaretVisible)
{
    qCDebug(lcEditor, "Enter-Redraw");
    // The compile flag follows the text tab: true when the view shows it, false without a view.
    DoRedraw(FView && FView->IsTextTabShown(), bScrollToCaretVisible);
}

void Editor::DoRedraw(bool bCompiled, bool bScrollToCaretVisible)
{
    SetCompiled(bCompiled);
    const TGPSizeF paper = GetDocOptions().Param_Paper.GetSize();
    // Differences below 0.01 mm count as rounding: a width going from 210 to 210.005 is ignored,
    // one going to 210.02 is reported.
    const bool bPaperChanged = std::fabs(paper.Width - FLastPaperSize.Width) >= PaperSizeEps ||
                               std::fabs(paper.Height - FLastPaperSize.Height) >= PaperSizeEps;
    FLastPaperSize = paper;
    // Reported before Redraw_Fast, so the page background has its new size when the pages are
    // painted.
    if (bPaperChanged && FView)
        FView->PaperSizeChanged();
    Redraw_Fast(bScrollToCaretVisible);
    if (FView)
        FView->RedrawFinished();
}

// Repaints from the present model without recompiling, which suffices when only caret, selection
// or highlight changed. After a change of the text, Redraw or DoRedraw is needed.
void Editor::Redraw_Fast(bool bScrollToCaretVisible)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return;
    // The model is checked with or without a view: the stored selection
    // may name symbols the new model no longer has.
    model->Selection_Check(true);
    if (EditMode_IsStandard())
        model->CheckCaretAndHighlight(true, FView && !FView->GetCaretShowing());
    if (!FView)
        return;
    // Brought up to date before the view location is calculated, which may lie on a page just
    // added.
    if (model->GetPagesCount() != FView->GetPagesCount())
        FView->SetPagesCount(model->GetPagesCount());
    TGPPointF location;
    TrecNvx4CaretPos_PtAndSize caret;
    bool bShow = false;
    // Called in calculating mode, so the move and the new content share the one Repaint below
    // instead of painting twice.
    if (_SetCaretInfo(bScrollToCaretVisible, true, location, caret, bShow))
        FView->SetViewLocation(location);
    FView->Repaint();
    FView->SetCaret(caret, bShow);
}

void Editor::SetCompiled(bool Value) { FRichEdit.SetCompiled(Value); }

// ===========================================================================
// Undo and redo
// ===========================================================================

void Editor::UndoRedo_AddItem()
{
    // Before a document has been opened there is no buffer, and the step is dropped.
    if (!FUndoRedoBuffer)
        return;
    TrecNvx4UndoRedoItem item;
    // A snapshot holds the whole text with selection, highlight and in-symbol editing state, not a
    // difference, so going back does not depend on replaying edits.
    item.Initialize(FRichEdit.GetABCText(), GetSelection(), GetHighlight(), GetWithinSymbolEditStatusInfo());
    FUndoRedoBuffer->PutItem(&item);
}

void Editor::UndoRedo_Execute(const TrecNvx4UndoRedoItem* APUndoRedoItem)
{
    if (!APUndoRedoItem)
        return;
    FRichEdit.SetLinesText(APUndoRedoItem->ABCText);
    FRichEdit.MyUpdateModifiedStatus_FromText();
    // The model has to be rebuilt from the restored text before the stored positions are applied,
    // as they refer to symbols of that text.
    Redraw(false);
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return;
    // What is restored depends on the present mode, not on the mode at the time of the snapshot.
    // Extend mode leaves the selection alone, and layout mode takes back the text only.
    switch (FEditMode) {
    case emStandard:
        SetSelection(APUndoRedoItem->Selection);
        SetHighlight(APUndoRedoItem->Highlight);
        break;
    case emExtend:
        SetHighlight(APUndoRedoItem->Highlight);
        model->Highlight_Update();
        break;
    default: Redraw_Fast(false); return;
    }
    SetWithinSymbolEditStatusInfo(APUndoRedoItem->WithinSymbolEditStatusInfo);
    // Follows the storing of the status info, so the symbol is updated from the restored state.
    model->WithinSymbolEdit_UpdataSymbolStatus(APUndoRedoItem->WithinSymbolEditStatusInfo.bEnable);
    Redraw_Fast(false);
}

// The result is true even when there is nothing to undo, so it cannot be used to tell whether the
// text changed.
bool Editor::Operation_Undo()
{
    if (FUndoRedoBuffer)
        FUndoRedoBuffer->Undo();
    return true;
}

bool Editor::Operation_Redo()
{
    if (FUndoRedoBuffer)
        FUndoRedoBuffer->Redo();
    return true;
}

// ===========================================================================
// Guards
// ===========================================================================

void Editor::ShowMessage(const QString& AText) const { GetDialogProvider().ShowMessage(AText, QString()); }

bool Editor::CheckCaretWithoutSelection(bool bShowMessage) const
{
    const bool bPass = EditMode_IsStandard() && Selection_IsEmpty();
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(MsgCaretWithoutSelection));
    return bPass;
}

bool Editor::CheckSelectionNotEmpty_StandardMode(bool bShowMessage) const
{
    const bool bPass = EditMode_IsStandard() && !Selection_IsEmpty();
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(MsgSelectionNotEmpty));
    return bPass;
}

bool Editor::CheckSelectionNotEmpty_StandardOrLayoutMode(bool bShowMessage) const
{
    const bool bPass = EditMode_IsStandardOrLayout() && !Selection_IsEmpty();
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(MsgSelectionNotEmpty));
    return bPass;
}

bool Editor::CheckCaretOrHighlightedBasic(int32_t& ABasicIndex, bool bShowMessage) const
{
    ABasicIndex = GetBasicIndexOfCaretOrHighlight();
    if (ABasicIndex >= 0)
        return true;
    if (bShowMessage) {
        if (EditMode_IsStandard())
            ShowMessage(QString::fromUtf8(MsgCaretNoSelection));
        else if (EditMode_IsExtend())
            ShowMessage(QString::fromUtf8(MsgHighlightBasicFirst));
        else
            ShowMessage(QString());
    }
    return false;
}

bool Editor::CheckDocNotEmpty() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (model && !model->IsEmpty_All())
        return true;
    ShowMessage(QString::fromUtf8(MsgDocEmpty));
    return false;
}

bool Editor::CheckGlobalLineGap(bool bShowMessage) const
{
    // The sign is ignored. A gap of 0.2 brings the message but still passes, as it exceeds 0.125;
    // 0.1 brings the message and fails; exactly 0.125 fails as well.
    const float gap = std::fabs(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score);
    if (bShowMessage && gap < GlobalLineGap_Advised)
        ShowMessage(Format(MsgGlobalLineGap, static_cast<double>(gap), static_cast<double>(GlobalLineGap_Advised)));
    return gap > GlobalLineGap_Min;
}

bool Editor::CheckHighlightIsAttach(bool bShowMessage) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const bool bPass = EditMode_IsExtend() && model && model->Highlight_IsAttach();
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(MsgHighlightAttach));
    return bPass;
}

bool Editor::CheckHighlightIsBasicSymbol(int32_t& ABasicIndex, bool bShowMessage) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // Filled in whether or not the check passes, so a caller may use the index only after a true
    // result.
    ABasicIndex = model ? model->Highlight_GetBasicIndex() : -1;
    const bool bPass = EditMode_IsExtend() && model && model->Highlight_IsBasic();
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(MsgHighlightBasicFirst));
    return bPass;
}

bool Editor::CheckInExtendMode(bool bPass, const char* AMessage, bool bShowMessage) const
{
    // Outside extend mode the check fails without a message, even when one was asked for; the text
    // appears only for an unsuitable highlight within the mode.
    if (!EditMode_IsExtend())
        return false;
    if (!bPass && bShowMessage)
        ShowMessage(QString::fromUtf8(AMessage));
    return bPass;
}

bool Editor::CheckHighlightIsLyric(bool bShowMessage) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return CheckInExtendMode(model && model->Highlight_IsLyric(), MsgHighlightLyric, bShowMessage);
}

bool Editor::CheckHighlightIsNote(bool bShowMessage) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return CheckInExtendMode(model && model->Highlight_IsNote(), MsgHighlightNote, bShowMessage);
}

bool Editor::CheckHighlightIsChord(bool bShowMessage) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The order matters: the chord question is put only once the highlight is known to be a note.
    const bool bPass = model && model->Highlight_IsNote() && model->Basic_IsChord(model->Highlight_GetBasicIndex());
    return CheckInExtendMode(bPass, MsgHighlightChord, bShowMessage);
}

// ===========================================================================
// The edit ritual
// ===========================================================================

TNvx4EditResult Editor::RunEdit(bool bGuard, const TNvx4EditPlanner& APlanner, const TrecNvx4EditOptions& AOptions)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The guard was evaluated by the caller, so any message it shows has already appeared. A
    // missing model counts as a failed guard, which spares planners a null test.
    if (!bGuard || !model)
        return erGuardFailed;
    TrecNvx4EditPlan plan;
    // The planner writes its proposal into the plan, and the text is not replaced until it agrees.
    if (!APlanner(*model, plan))
        return erRefused;
    // Lets a caller ask whether an edit would be accepted; the replacements are dropped, with no
    // redraw and no undo step.
    if (AOptions.bOnlyCalc)
        return erAgreed;
    ApplyEditPlan(plan, AOptions);
    // The model is fetched again because the first plan was followed by a recompile. Refine plans
    // against that new model, for replacements that depend on the result of the first.
    if (AOptions.Refine && (model = GetSimpleBuffer())) {
        TrecNvx4EditPlan refined;
        AOptions.Refine(*model, refined);
        ApplyEditPlan(refined, AOptions);
    }
    // Taken after both plans, so the edit and its refinement are undone together as one step.
    if (!AOptions.bNoUndoStep)
        UndoRedo_AddItem();
    return erApplied;
}

void Editor::ApplyEditPlan(const TrecNvx4EditPlan& APlan, const TrecNvx4EditOptions& AOptions)
{
    FRichEdit.ReplaceText(APlan.Items);
    // Stored in the session before the recompile, which checks them
    // against the new model.
    if (APlan.NewHighlight)
        SetHighlight(*APlan.NewHighlight);
    if (APlan.NewSelection)
        SetSelection(*APlan.NewSelection);
    // Keeping the colouring passes the present compile flag on, whereas Redraw would derive it
    // anew from the text tab.
    if (AOptions.bKeepTextColouring)
        DoRedraw(GetCompiled(), AOptions.bScrollToCaretVisible);
    else
        Redraw(AOptions.bScrollToCaretVisible);
}
