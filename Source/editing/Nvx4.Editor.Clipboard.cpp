// Copy, cut, paste and delete in each edit mode, the continuous paste of
// extend mode, and the clipboard slots exchanged with other running copies.
// A copy fills a slot of the session through its planner, stores the
// planner's selection or highlight, repaints without a recompile and sends
// the slot on; it pushes no undo step, since the text did not change. Cuts,
// pastes and deletions run the edit ritual and send nothing.

#include "Nvx4.Editor.h"

#include "Nvx4.Buffer.ClipboardData.h"
#include "Nvx4.DialogProvider.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// The hints are narrow literals that Text decodes as UTF-8, so the bytes the compiler stores for
// them have to be UTF-8 as well. TwoLines pairs the reason for a refusal with a line on how to
// make the selection or highlight.
const char* const MsgStandardCopyNeedsSelection = "欲在标准模式下复制(拷贝)若干连续符号, 需要先选中这些符号.";
const char* const MsgStandardCutNeedsSelection = "欲在标准模式下剪切若干连续符号, 需要先选中这些符号.";
const char* const MsgStandardHowToSelect = "在标准模式下鼠标拖动可形成选区.";
const char* const MsgCannotCopyLyric = "不能复制和剪切歌词.";
const char* const MsgPageCopyNeedsHighlight = "欲在页面模式下复制(拷贝)某个页面符号, 需要先高亮该符号.";
const char* const MsgPageCutNeedsHighlight = "欲在页面模式下剪切某个页面符号, 需要先高亮该符号.";
const char* const MsgPageHowToHighlight = "在页面模式下鼠标点击某个页面符号(比如多行文字)将会高亮该符号.";
// Shown only when the caller of the extend-mode paste asks for messages. The continuous paste does
// not, so a click that cannot paste stays quiet.
const char* const MsgCannotPasteExtend =
    "欲在扩展模式下粘贴特殊附属符号到高亮的基本符号，必须首先在扩展模式下对特殊附属符号进行过复制或者剪切操作, "
    "并且要有高亮的基本符号.";
const char* const MsgLayoutDeleteOnlyReturns =
    "排版模式下能够删除的符号只有光标右侧的回车符(使用Delete键)或者光标左侧的回车符(Backspace键).";

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }
QString TwoLines(const char* AFirst, const char* ASecond) { return Text(AFirst) + u'\n' + Text(ASecond); }

// The slots the extend-mode commands fill, as they were: a refusal or a
// question (bOnlyCalc) puts them back, so that asking whether a command
// could copy never replaces what the user copied.
class TExtendSlotsGuard {
public:
    // Both slots are copied up front, because the planners write straight into the session. The
    // guard therefore has to be constructed before the planner runs.
    explicit TExtendSlotsGuard(TrecNvx4EditSession& ASession)
        : FSession(ASession), FMark(ASession.ClipBoardData_ExtendMode),
          FMarks(ASession.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol)
    {
    }
    ~TExtendSlotsGuard()
    {
        // Every way out of a command passes here, early returns included, so the old slots come
        // back unless the last call of Keep was given true.
        if (!FbKeep) {
            FSession.ClipBoardData_ExtendMode = std::move(FMark);
            FSession.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol = std::move(FMarks);
        }
    }
    // A copied guard would put the same old slots back a second time, even after the first had
    // been told to keep the new ones.
    TExtendSlotsGuard(const TExtendSlotsGuard&) = delete;
    TExtendSlotsGuard& operator=(const TExtendSlotsGuard&) = delete;

    // The new slots stay.
    bool Keep(bool bKeep)
    {
        // The argument is handed back so that a command can wrap its own test or return value in
        // the call. The last call decides.
        FbKeep = bKeep;
        return bKeep;
    }

private:
    TrecNvx4EditSession& FSession;
    TrecNvx4ClipBoardData_ExtendMode FMark;
    TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol FMarks;
    bool FbKeep = false;
};

} // namespace

// ===========================================================================
// By edit mode
// ===========================================================================

bool Editor::Operation_Clipboard_Copy()
{
    if (IsTextTabShown())
        return false;
    switch (FEditMode) {
    case emStandard: return Operation_ClipBoard_StandardMode_Copy();
    // The false here and in the cases below is bOnlyCalc: the command is carried out, not just
    // asked about. Layout mode has no case and returns false without a hint.
    case emExtend: return Operation_ClipBoard_ExtendMode_Copy(false);
    case emPage: return Operation_ClipBoard_PageMode_Copy(false);
    default: return false;
    }
}

bool Editor::Operation_Clipboard_Cut()
{
    if (IsTextTabShown())
        return false;
    switch (FEditMode) {
    case emStandard: return Operation_ClipBoard_StandardMode_Cut();
    case emExtend: return Operation_ClipBoard_ExtendMode_Cut(false);
    case emPage: return Operation_ClipBoard_PageMode_Cut(false);
    default: return false;
    }
}

bool Editor::Operation_Clipboard_Paste()
{
    if (IsTextTabShown())
        return false;
    switch (FEditMode) {
    case emStandard: return Operation_ClipBoard_StandardMode_Paste();
    // The second argument asks for the hint when the paste is refused, since here the user gave
    // the command directly.
    case emExtend: return Operation_ClipBoard_ExtendMode_Paste(false, true);
    default: return false;
    }
}

// ===========================================================================
// Standard mode
// ===========================================================================

bool Editor::Operation_ClipBoard_StandardMode_Copy()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // The planner reports the selection in a local, so a refusal returns with the editor's own
    // selection and the screen as they were.
    TrecNvx4Selection selection;
    if (!model->ClipBoard_StandardMode_CanCopy(selection)) {
        GetDialogProvider().ShowOperationFailedHint(TwoLines(MsgStandardCopyNeedsSelection, MsgStandardHowToSelect));
        return false;
    }
    SetSelection(selection);
    Redraw_Fast(false);
    // Comes after the planner has filled the slot, because the send takes its bytes from the
    // session and not from an argument.
    Clipboard_CopyDataToExternalWindow(cbidStandardMode);
    return true;
}

bool Editor::Operation_ClipBoard_StandardMode_Cut()
{
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    const bool bDone = EditResult_Done(RunEdit(true, [](TModel& AModel, TPlan& APlan) {
        return AModel.ClipBoard_StandardMode_CanCut(APlan.Items, APlan.Selection());
    }));
    // The mode and the model were tested above, so the hint appears only for a cut that was
    // attempted and not done, never for a command given in the wrong mode.
    if (!bDone)
        GetDialogProvider().ShowOperationFailedHint(TwoLines(MsgStandardCutNeedsSelection, MsgStandardHowToSelect));
    return bDone;
}

// ===========================================================================
// Extend mode
// ===========================================================================

bool Editor::Operation_ClipBoard_ExtendMode_Copy(bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model)
        return false;
    // Placed ahead of the planner calls, which replace one of the two slots. The guard holds both,
    // so it does not matter which branch is taken.
    TExtendSlotsGuard kept(FSession);
    TrecNvx4Highlight highlight;
    int32_t slot = -1;
    bool bCopied = false;
    // The kind of highlight chooses the slot: a highlighted mark goes to the slot for one mark, a
    // highlighted basic symbol hands over the marks attached to it. With neither, the command is
    // refused, so the initial -1 never reaches the send.
    if (model->Highlight_IsAttachments()) {
        slot = cbidExtendMode;
        bCopied = model->ClipBoard_ExtendMode_CanCopy(highlight);
    } else if (model->Highlight_IsBasic()) {
        slot = cbidExtendMode_AttachmentsOfSingleBasicSymbol;
        bCopied = model->ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(highlight);
    } else {
        GetDialogProvider().ShowOperationFailedHint(Text(MsgCannotCopyLyric));
        return false;
    }
    // A copy that succeeds with bOnlyCalc false keeps the slots and goes on. With bOnlyCalc true
    // it returns true here, the guard restores the slots, and neither highlight nor screen
    // changes. A refused copy returns false in both cases.
    if (!kept.Keep(bCopied && !bOnlyCalc))
        return bCopied;
    SetHighlight(highlight);
    Redraw_Fast(false);
    Clipboard_CopyDataToExternalWindow(slot);
    return true;
}

bool Editor::Operation_ClipBoard_ExtendMode_Cut(bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model)
        return false;
    TExtendSlotsGuard kept(FSession);
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // Starts as a refusal and is overwritten by whichever branch runs the edit. The lambdas mirror
    // the copy: one mark is planned as a single item, the marks of a basic symbol as a list of
    // items.
    TNvx4EditResult result = erRefused;
    if (model->Highlight_IsAttachments())
        result = RunEdit(
            true,
            [](TModel& AModel, TPlan& APlan) {
                return AModel.ClipBoard_ExtendMode_CanCut(APlan.SingleItem(), APlan.Highlight());
            },
            options);
    else if (model->Highlight_IsBasic())
        result = RunEdit(
            true,
            [](TModel& AModel, TPlan& APlan) {
                return AModel.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(APlan.Items,
                                                                                                 APlan.Highlight());
            },
            options);
    else {
        GetDialogProvider().ShowOperationFailedHint(Text(MsgCannotCopyLyric));
        return false;
    }
    // Only an edit that was really applied keeps the new slots. The answer to the caller is taken
    // separately from EditResult_Done, so asking with bOnlyCalc does not replace what was copied
    // before.
    kept.Keep(result == erApplied);
    return EditResult_Done(result);
}

bool Editor::Operation_ClipBoard_ExtendMode_Paste(bool bOnlyCalc, bool bShowMessage)
{
    if (!EditMode_IsExtend() || !GetSimpleBuffer())
        return false;
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    const bool bDone = EditResult_Done(RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) {
            return AModel.ClipBoard_ExtendMode_CanPaste(APlan.SingleItem(), APlan.Highlight());
        },
        options));
    // The hint depends on bShowMessage alone, not on bOnlyCalc, so a caller that merely asks
    // whether a paste is possible has to pass false to avoid a message.
    if (!bDone && bShowMessage)
        GetDialogProvider().ShowOperationFailedHint(Text(MsgCannotPasteExtend));
    return bDone;
}

// Goes straight to the slot for the marks of one basic symbol, without looking at the kind of
// highlight first as Operation_ClipBoard_ExtendMode_Copy does. A refusal by the planner is silent.
bool Editor::Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model)
        return false;
    TExtendSlotsGuard kept(FSession);
    TrecNvx4Highlight highlight;
    if (!kept.Keep(model->ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(highlight)))
        return false;
    SetHighlight(highlight);
    Redraw_Fast(false);
    Clipboard_CopyDataToExternalWindow(cbidExtendMode_AttachmentsOfSingleBasicSymbol);
    return true;
}

bool Editor::Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut()
{
    if (!EditMode_IsExtend() || !GetSimpleBuffer())
        return false;
    TExtendSlotsGuard kept(FSession);
    // The edit runs before Keep sees its outcome, and the guard is destroyed after that, so one
    // expression both settles the slots and gives the return value.
    return kept.Keep(EditResult_Done(RunEdit(true, [](TModel& AModel, TPlan& APlan) {
        return AModel.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(APlan.Items,
                                                                                         APlan.Highlight());
    })));
}

bool Editor::Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste()
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [](TModel& AModel, TPlan& APlan) {
        return AModel.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(APlan.Items,
                                                                                           APlan.Highlight());
    }));
}

// Works on a highlighted mark and leaves its result in this editor's own clipboard: unlike the
// other copies, it sends nothing to other running copies.
bool Editor::Operation_CopyAttachBranchToInternalClipboard_Highlight()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!CheckHighlightIsAttach(false) || !model)
        return false;
    TrecNvx4Highlight highlight;
    if (!model->CopyAttachBranchToInternalClipboard_Highlight(highlight))
        return false;
    SetHighlight(highlight);
    Redraw_Fast(false);
    return true;
}

// ===========================================================================
// Page mode
// ===========================================================================

bool Editor::Operation_ClipBoard_PageMode_Copy(bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsPage() || !model)
        return false;
    // TExtendSlotsGuard covers only the extend-mode slots, so the page slot is saved by hand,
    // before the planner can replace it.
    const TrecNvx4ClipBoardData_PageMode before = FSession.ClipBoardData_PageMode;
    TrecNvx4Highlight highlight;
    if (!model->ClipBoard_PageMode_CanCopy(highlight)) {
        GetDialogProvider().ShowOperationFailedHint(TwoLines(MsgPageCopyNeedsHighlight, MsgPageHowToHighlight));
        return false;
    }
    // A question puts the saved slot back and answers true before the highlight, the screen or
    // other copies are touched.
    if (bOnlyCalc) {
        FSession.ClipBoardData_PageMode = before;
        return true;
    }
    SetHighlight(highlight);
    Redraw_Fast(false);
    Clipboard_CopyDataToExternalWindow(cbidPageMode);
    return true;
}

bool Editor::Operation_ClipBoard_PageMode_Cut(bool bOnlyCalc)
{
    if (!EditMode_IsPage() || !GetSimpleBuffer())
        return false;
    const TrecNvx4ClipBoardData_PageMode before = FSession.ClipBoardData_PageMode;
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    const TNvx4EditResult result = RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) { return AModel.ClipBoard_PageMode_CanCut(APlan.SingleItem(), APlan.Highlight()); },
        options);
    // Tested against erApplied rather than with EditResult_Done, so that a mere question restores
    // the slot as a refusal does.
    if (result != erApplied)
        FSession.ClipBoardData_PageMode = before;
    if (!EditResult_Done(result))
        GetDialogProvider().ShowOperationFailedHint(TwoLines(MsgPageCutNeedsHighlight, MsgPageHowToHighlight));
    return EditResult_Done(result);
}

// ===========================================================================
// Deleting in extend, page and layout mode
// ===========================================================================

bool Editor::Operation_Delete_ExtendMode()
{
    // Refusals are silent here and in page mode below. Only the layout-mode deletion explains
    // itself.
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanDeleteAttachSymbol_Highlight(APlan.Items, APlan.Highlight());
    }));
}

bool Editor::Operation_Delete_PageMode()
{
    return EditResult_Done(RunEdit(EditMode_IsPage(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanDeletePageSymbol_Highlight(APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operation_Delete_LayoutMode(bool bForBackspace)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsLayout() || !model)
        return false;
    // Backspace looks at the symbol left of the caret, Delete at the one to its right. The same
    // flag goes to the planner below, so that the symbol tested and the symbol deleted lie on the
    // same side.
    const int32_t index = bForBackspace ? model->GetCaretLeftPos() : model->GetCaretRightPos();
    // A selection or a highlight blocks the deletion even with a return beside the caret, so
    // layout mode can remove nothing but that one return.
    const bool bReturnOnly = model->Selection_IsEmpty() && model->Highlight_IsEmpty() && model->Basic_IsReturn(index);
    // The edit is planned only when the test above holds. A failed test and a failed edit both
    // fall through to the same hint.
    if (bReturnOnly && EditResult_Done(RunEdit(true, [bForBackspace](TModel& AModel, TPlan& APlan) {
            return AModel.CanDeleteBasicSymbol_Caret(bForBackspace, APlan.Items, APlan.Selection());
        })))
        return true;
    GetDialogProvider().ShowOperationFailedHint(Text(MsgLayoutDeleteOnlyReturns));
    return false;
}

// ===========================================================================
// Continuous paste
// ===========================================================================

bool Editor::Operation_ContinuePastesMode_Enter()
{
    if (!EditMode_IsExtend())
        return false;
    // Set before the view is told, so a view that reads the flag back during the call finds the
    // new state. The view is optional.
    bContinuePastesMode = true;
    if (FView)
        FView->ContinuePastesModeChanged(true);
    return true;
}

bool Editor::Operation_ContinuePastesMode_Exit()
{
    // Leaving is bound to extend mode just as entering is. In another mode the call returns false
    // and the flag keeps its value.
    if (!EditMode_IsExtend())
        return false;
    bContinuePastesMode = false;
    if (FView)
        FView->ContinuePastesModeChanged(false);
    return true;
}

bool Editor::Operation_ContinuePastesMode_Toggle()
{
    // The result tells whether the switch took place, not whether the mode is now on: a successful
    // exit also returns true.
    return bContinuePastesMode ? Operation_ContinuePastesMode_Exit() : Operation_ContinuePastesMode_Enter();
}

bool Editor::ContinuePastesMode_PasteAtHighlight()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The paste is tried only with the mode on and a basic symbol highlighted, and it checks
    // extend mode itself. The arguments make it a real paste without a hint, so false simply means
    // that nothing was pasted.
    return bContinuePastesMode && model && model->Highlight_IsBasic() && Operation_ClipBoard_ExtendMode_Paste(false, false);
}

// ===========================================================================
// Other running copies
// ===========================================================================

void Editor::Clipboard_CopyDataToExternalWindow(int32_t ClipboardID)
{
    // The sender is an optional service. Without it the slot is not even serialized, and the copy
    // still works inside this program.
    if (!FServices.SendClipboardToOtherCopies)
        return;
    QByteArray frame;
    switch (ClipboardID) {
    case cbidStandardMode: FSession.ClipBoardData_StandardMode.ToMemeoryStream(frame); break;
    case cbidExtendMode: FSession.ClipBoardData_ExtendMode.ToMemeoryStream(frame); break;
    case cbidPageMode: FSession.ClipBoardData_PageMode.ToMemeoryStream(frame); break;
    case cbidExtendMode_AttachmentsOfSingleBasicSymbol:
        FSession.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.ToMemeoryStream(frame);
        break;
    // An unknown id sends nothing, not even an empty frame.
    default: return;
    }
    FServices.SendClipboardToOtherCopies(frame);
}

void Editor::MyCopyDataMsg(const QByteArray& AFrame)
{
    // The receiver gets nothing but bytes, so the frame itself has to name its slot. The matching
    // slot is overwritten and an unknown id is ignored. Nothing is sent on from here, or two
    // running copies would hand the same frame back and forth.
    switch (ClipBoardFrame_GetID(AFrame)) {
    case cbidStandardMode: FSession.ClipBoardData_StandardMode.FromMemeoryStream(AFrame); break;
    case cbidExtendMode: FSession.ClipBoardData_ExtendMode.FromMemeoryStream(AFrame); break;
    case cbidPageMode: FSession.ClipBoardData_PageMode.FromMemeoryStream(AFrame); break;
    case cbidExtendMode_AttachmentsOfSingleBasicSymbol:
        FSession.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.FromMemeoryStream(AFrame);
        break;
    default: break;
    }
}
