// Editing one symbol by edit type and through its dialog: the marks of the
// attachments section and the page symbols changed, removed or added, a
// note changed through its text, hide levels, the marks added through their
// dialogs, and every symbol editor of a double click or of Enter. Every
// editor runs one pattern: the symbol must be of the kind, its value fills
// the dialog's record, the edit is probed with that value (a refused edit
// opens no dialog), the dialog opens, and its OK applies the dialog's edit
// type as one edit of the ritual.

#include "Nvx4.Editor.h"

#include "Nvx4.Editor.KeyTables.h"

#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.FangZi.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Return.h"
#include "Nvx4.Symbol.Text.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// Builds the options given to RunEdit. Scrolling the caret into view is off unless asked for; here
// only the note edit asks for it, as an added note moves the selection.
TrecNvx4EditOptions Options(bool bOnlyCalc, bool bScrollToCaretVisible = false)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    options.bScrollToCaretVisible = bScrollToCaretVisible;
    return options;
}

// The record of the basic symbol of kind TSymbol at ABasicIndex; null for
// any other symbol.
template <class TSymbol>
const auto* BasicRecord(const TModel& AModel, int32_t ABasicIndex)
{
    // Symbol_As gives null when the symbol is of another kind, so a wrong index ends as a null
    // record and the caller needs no separate kind test. The pointer refers to the record inside
    // the symbol itself, so a caller copies the value before it edits.
    const auto* symbol = Symbol_As<TSymbol>(AModel.Basic_GetSymbol(ABasicIndex));
    return symbol ? &symbol->SymbolRec : nullptr;
}

// The probe, the dialog and the apply of every editor: AApply(info, true)
// must agree with the symbol's own value, then the dialog's OK applies.
template <class TInfo, class TShow, class TApply>
bool RunEditor(TInfo& AInfo, TShow AShow, TApply AApply)
{
    // The order matters: && and || stop early, so a refused probe never reaches AShow, and a
    // cancelled dialog never reaches the apply. AShow gets AInfo by reference and may change both
    // the value and the edit type; the last call therefore works on what the dialog left, and can
    // still be refused with that new value.
    if (!AApply(AInfo, true) || !AShow(AInfo))
        return false;
    return AApply(AInfo, false);
}

// The editor of a basic symbol whose dialog edits its record: the record
// of TSymbol at ABasicIndex in the dialog's TInfo, AApply(edit type, value,
// bOnlyCalc) the edit.
template <class TSymbol, class TInfo, class TApply>
bool EditBasicRecord(const TModel* AModel, int32_t ABasicIndex, bool (TQkDialogProvider::*AShow)(TInfo&), TApply AApply)
{
    // Handles a missing model and a symbol of the wrong kind alike: both leave record null and the
    // editor returns false without a dialog.
    const auto* record = AModel ? BasicRecord<TSymbol>(*AModel, ABasicIndex) : nullptr;
    if (!record)
        return false;
    TInfo info;
    info.EditType = setChange;
    // Copies the record, so the dialog works on its own value and a cancel leaves the symbol as it
    // was.
    info.Value = *record;
    // The probe is forced to setChange whatever the record holds, while the real apply takes the
    // type from the dialog's record. A dialog that leaves setRemove there turns the same OK into a
    // removal, with no extra code here.
    return RunEditor(
        info, [&](TInfo& I) { return (GetDialogProvider().*AShow)(I); },
        [&](const TInfo& I, bool bOnlyCalc) { return AApply(bOnlyCalc ? setChange : I.EditType, I.Value, bOnlyCalc); });
}

} // namespace

// ===========================================================================
// Attachments-section marks by edit type
// ===========================================================================

bool Editor::EditAttachments(TAttachmentsWorker AWorker, TAttachmentsHighlightWorker AHighlightWorker, bool bDirect,
                             TNvx4SymbolEditType AEditType, int32_t AAttachIndex,
                             const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc)
{
    // Runs one attachment edit by one of two workers. The direct one finds the mark by
    // AAttachIndex, with -1 in the place of the basic symbol, and the plan's highlight is not
    // touched. The other takes its target from the highlight, ignores AAttachIndex and receives
    // the plan's highlight to fill in. The guard is true here, so refusals come from the worker's
    // own answer or from RunEdit.
    return EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            if (bDirect)
                return (AModel.*AWorker)(AEditType, -1, AAttachIndex, NewValue, APlan.SingleItem());
            return (AModel.*AHighlightWorker)(AEditType, NewValue, APlan.SingleItem(), APlan.Highlight());
        },
        Options(bOnlyCalc)));
}

// Generates the edit operation of one kind by pasting AKind into the worker names, so a new kind
// needs both CanEditAttach and its _Highlight twin in the model. The direct path needs standard
// mode, an index of 0 or more, and either bDirectAdd or a type other than setAdd. With index 5 in
// standard mode, setAdd on an Arc goes direct, but on a Text (bDirectAdd false) it goes through
// the highlight. Index -1 leads to the highlight for every kind and type.
#define NVX4_EDIT_ATTACHMENTS(AKind, bDirectAdd)                                                                       \
    bool Editor::Operation_EditAttach##AKind(TNvx4SymbolEditType AEditType, int32_t AForDblClick,                     \
                                             const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc)          \
    {                                                                                                                  \
        const bool bDirect = EditMode_IsStandard() && AForDblClick >= 0 && ((bDirectAdd) || AEditType != setAdd);     \
        return EditAttachments(&TModel::CanEditAttach##AKind, &TModel::CanEditAttach##AKind##_Highlight, bDirect,      \
                               AEditType, AForDblClick, NewValue, bOnlyCalc);                                          \
    }

// An add of a text always hangs it on the highlight; the other kinds' adds
// take the direct path too.
NVX4_EDIT_ATTACHMENTS(Text, false)
NVX4_EDIT_ATTACHMENTS(Extend, true)
NVX4_EDIT_ATTACHMENTS(Brace, true)
NVX4_EDIT_ATTACHMENTS(Arc, true)
NVX4_EDIT_ATTACHMENTS(Dynamic, true)
NVX4_EDIT_ATTACHMENTS(FangZi, true)
NVX4_EDIT_ATTACHMENTS(Often, true)
#undef NVX4_EDIT_ATTACHMENTS

bool Editor::Operation_EditAttachDynamic_Highlight(TNvx4SymbolEditType AEditType,
                                                   const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc)
{
    // Passing false for bDirect forces the highlight path in every edit mode, so the -1 index is
    // never read. The generated Operation_EditAttachDynamic instead chooses its path by mode and
    // index.
    return EditAttachments(&TModel::CanEditAttachDynamic, &TModel::CanEditAttachDynamic_Highlight, false, AEditType, -1,
                           NewValue, bOnlyCalc);
}

bool Editor::Operation_EditAttachBranch(TNvx4SymbolEditType AEditType, int32_t AAttachBranchForDblClick,
                                        const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc,
                                        bool bWithinSymbolEdit)
{
    // A probe made with bWithinSymbolEdit set is refused outright, so a caller that probes before
    // it applies must pass false for that flag, as EditAttachBranchFromDialog does.
    if (!EditMode_IsStandardOrExtend() || (bWithinSymbolEdit && bOnlyCalc))
        return false;
    // Read once before the edit runs, so the worker below uses one and the same mode for choosing
    // the start and for setting the highlight.
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            TrecNvx4ABCTextReplaceItem& item = APlan.SingleItem();
            // Change and remove find the mark by its attach index in both modes; the highlight is
            // not consulted, so -1 is no way to say "the highlighted one" here, unlike in the
            // generated operations.
            if (AEditType == setChange || AEditType == setRemove) {
                if (!AModel.CanEditAttachBranch(AEditType, -1, AAttachBranchForDblClick, NewValue, item))
                    return false;
                // Extend mode keeps its highlight through a change by starting the plan from the
                // current one. After a removal the highlighted mark may no longer exist, so the
                // highlight is cleared rather than left pointing at it. Standard mode leaves the
                // plan's highlight alone.
                if (bExtend) {
                    TrecNvx4Highlight& highlight = APlan.Highlight(AModel.Highlight_Get());
                    if (AEditType == setRemove)
                        highlight.Clear();
                }
                return true;
            }
            // Past this point only an add is possible; any other edit type is refused instead of
            // being treated as one.
            if (AEditType != setAdd)
                return false;
            // Stays -1 when there is no place to start: in extend mode with an empty highlight, or
            // in standard mode with a selection. The selection case falls through both branches on
            // purpose of the condition, and the test of anchor below then refuses the add.
            int32_t start = -1;
            if (bExtend)
                start = AModel.Highlight_IsEmpty() ? -1 : AModel.GetBasicIndexOfHighlight();
            else if (AModel.Selection_IsEmpty())
                // The voice starts at the first note right of the caret:
                // after a line's last note there is none.
                start = AModel.GetCaretRightPos();
            // The search stays on the line of start, so a branch is never hung on a note of the
            // next line. A start of -1 skips the search, and a search without a result also gives
            // a negative anchor; both end in the same refusal.
            const int32_t anchor = start >= 0 ? AModel.Basic_FindNextNote_AtSameLine(start) : -1;
            if (anchor < 0 || !AModel.CanEditAttachBranch(setAdd, anchor, -1, NewValue, item))
                return false;
            // Only extend mode moves the highlight to the new mark. It is set after the worker has
            // agreed, so a refused add never gets this far.
            if (bExtend)
                APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
            return true;
        },
        Options(bOnlyCalc)));
}

// ===========================================================================
// Page symbols by edit type
// ===========================================================================

bool Editor::EditPageSymbol(TPageSymbolWorker AWorker, TPageSymbolHighlightWorker AHighlightWorker,
                            bool bHighlightAddedOutsidePageMode, TNvx4SymbolEditType AEditType, int32_t AForDblClick,
                            const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc)
{
    // Direct means the symbol is named by its index, which needs standard mode. In any other mode
    // an index is ignored and the highlight decides, so the caller may pass it without harm.
    const bool bDirect = EditMode_IsStandard() && AForDblClick >= 0;
    // A memo passes true and is therefore highlighted after an add in any mode; a title block
    // passes false, which leaves the decision to page mode.
    const bool bHighlightAdded = bHighlightAddedOutsidePageMode || EditMode_IsPage();
    return EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            TrecNvx4ABCTextReplaceItem& item = APlan.SingleItem();
            // Tested before the edit type, so an add that comes with an index of 0 or more in
            // standard mode also runs here, and then no highlight is set for it.
            if (bDirect)
                return (AModel.*AWorker)(AEditType, AForDblClick, NewValue, item);
            // Change and remove without a direct index act on the highlighted page symbol, and the
            // worker writes the highlight that should follow into the plan.
            if (AEditType != setAdd)
                return (AModel.*AHighlightWorker)(AEditType, NewValue, item, APlan.Highlight());
            // An add has no existing symbol to name, so the plain worker gets 0 as its index. It
            // must agree before the plan's highlight is asked for.
            if (!(AModel.*AWorker)(setAdd, 0, NewValue, item))
                return false;
            // The reference points into the plan, so the assignment below changes the plan itself.
            // Without bHighlightAdded the highlight stays as the plan supplied it. The position
            // given to CreatePage is the one the page buffer reports for a symbol about to be
            // added.
            TrecNvx4Highlight& highlight = APlan.Highlight();
            if (bHighlightAdded)
                highlight = TrecNvx4Highlight::CreatePage(AModel.PageBuffer_GetNewPosForAddSymbol());
            return true;
        },
        Options(bOnlyCalc)));
}

bool Editor::Operation_EditMemo(TNvx4SymbolEditType AEditType, int32_t AMemoForDblClick,
                                const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc)
{
    // Passes true, so the highlight lands on an added memo outside page mode too, unless the add
    // took the direct path.
    return EditPageSymbol(&TModel::CanEditMemo, &TModel::CanEditMemo_Highlight, true, AEditType, AMemoForDblClick,
                          NewValue, bOnlyCalc);
}

// A title block added outside page mode is not highlighted.
bool Editor::Operation_EditTitleBlockAsPageSymbol(TNvx4SymbolEditType AEditType, int32_t ATitleBlockForDblClick,
                                                  const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc)
{
    return EditPageSymbol(&TModel::CanEditTitleBlockAsPageSymbol, &TModel::CanEditTitleBlockAsPageSymbol_Highlight,
                          false, AEditType, ATitleBlockForDblClick, NewValue, bOnlyCalc);
}

// ===========================================================================
// Notes and hide levels
// ===========================================================================

bool Editor::Operation_EditSymbol_Note(TNvx4SymbolEditType AEditType, int32_t ANoteForDblClick,
                                       const QString& NewValue_ABCText, bool bOnlyCalc)
{
    const bool bStandard = EditMode_IsStandard();
    // An add needs standard mode, a change needs standard or extend mode, and any other type fails
    // the guard. For example, setAdd in extend mode gives false || false, and setRemove gives
    // false in every mode, so a note cannot be removed through this operation.
    const bool bGuard = (AEditType == setAdd && bStandard) || (AEditType == setChange && EditMode_IsStandardOrExtend());
    return EditResult_Done(RunEdit(
        bGuard,
        [&](TModel& AModel, TPlan& APlan) {
            // The plan starts from the current highlight and selection, so a change of the note's
            // text carries both over. Only the add below replaces the selection.
            APlan.Highlight(AModel.Highlight_Get());
            TrecNvx4Selection& selection = APlan.Selection(AModel.Selection_Get());
            if (AEditType == setAdd) {
                // The whole item list goes to the worker rather than a single item, so one note
                // edit can hold several text replacements and still be applied as one.
                if (!AModel.CanEditNote(setAdd, AModel.GetCaretRightPos(), NewValue_ABCText, APlan.Items))
                    return false;
                // selection is a reference into the plan, so this assignment is what places the
                // selection after the new note. A local copy would lose it.
                selection = AModel.Selection_GetNewSelectionAfterInsertSymbol();
                return true;
            }
            // Standard mode trusts the index it was given. Extend mode ignores ANoteForDblClick
            // and takes the highlighted basic symbol, which must be a note; this is how a caller
            // that passes -1 still reaches its note there.
            if (bStandard)
                return AModel.CanEditNote(setChange, ANoteForDblClick, NewValue_ABCText, APlan.Items);
            return AModel.Highlight_IsNote() &&
                   AModel.CanEditNote(setChange, AModel.Highlight_GetBasicIndex(), NewValue_ABCText, APlan.Items);
        },
        Options(bOnlyCalc, true)));
}

bool Editor::Operation_ChangeHideLevel_Selection(TNvx4SymbolHideLevel AHideLevel)
{
    // The guard is evaluated before RunEdit is entered. No options are passed, so this operation
    // has no probe form and its callers must make their own check first, as the dialog version
    // does.
    return EditResult_Done(RunEdit(CheckSelectionNotEmpty_StandardMode(), [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeHideLevel_Range(AModel.GetBasicIndexRangeFromSelection(false), AHideLevel, APlan.Items);
    }));
}

bool Editor::Operation_EditHideLevel_Selection_WithDialog()
{
    // Checked before the dialog so that the user is not asked for a level that has nothing to
    // apply to. Operation_ChangeHideLevel_Selection makes the same check again after the OK.
    if (!CheckSelectionNotEmpty_StandardMode())
        return false;
    TrecNvx4FormInfo_HideLevel info;
    // The dialog opens on the level the selection reports now, so an OK without changes applies
    // that level to the range.
    info.Value = GetSimpleBuffer()->GetHideLevel_Selection();
    if (!GetDialogProvider().ShowFormEditHideLevelForSelection(info))
        return false;
    return Operation_ChangeHideLevel_Selection(info.Value);
}

// ===========================================================================
// Marks added through their dialogs
// ===========================================================================

bool Editor::RunAttachmentsDialog(TrecNvx4FormInfo_EditAttachments& AInfo, TAttachmentsDialog ADialog)
{
    // The scope object has to be a named local: it lives until the dialog has returned and is
    // destroyed on the way out. An unnamed one would end before the dialog opened.
    TQkDialogModelScope scope(GetDialogProvider(), GetSimpleBuffer());
    return (GetDialogProvider().*ADialog)(AInfo);
}

// The shared path of the marks added by dialog. Unlike RunEditor it makes no probe with the value:
// it only checks that there is a place to add to, then shows the dialog and applies with setAdd,
// whatever edit type the record holds.
bool Editor::AddAttachmentsWithDialog(TrecNvx4FormInfo_EditAttachments& AInfo, TAttachmentsDialog ADialog,
                                      TAttachmentsWorker AWorker)
{
    int32_t anchor = -1;
    if (!CheckCaretOrHighlightedBasic(anchor))
        return false;
    // Overwrites any AttachTo the caller has set, so the dialog and the edit below agree on one
    // anchor. The local copy is used for the edit, so a dialog that changes AttachTo does not move
    // the mark.
    AInfo.AttachTo = anchor;
    if (!RunAttachmentsDialog(AInfo, ADialog))
        return false;
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // For an add the second argument carries the basic symbol and the attach index is -1. A
        // direct change is the other way round, with -1 for the basic symbol, so swapping the two
        // would address the wrong thing.
        if (!(AModel.*AWorker)(setAdd, anchor, -1, AInfo.Value, APlan.SingleItem()))
            return false;
        // In extend mode the new mark becomes the highlight, ready for a following edit of the
        // highlighted symbol. In other modes the plan's highlight is left alone.
        if (bExtend)
            APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddAttachArc_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    // The kind's defaults must be in place before the shared path runs, since
    // AddAttachmentsWithDialog fills in nothing but AttachTo.
    info.SetToDefaultForAddArc();
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachArc, &TModel::CanEditAttachArc);
}

bool Editor::Operation_AddAttachDynamic_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddDynamic();
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachDynamic, &TModel::CanEditAttachDynamic);
}

bool Editor::Operation_AddAttachFangZi_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddFangZi();
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachFangZi, &TModel::CanEditAttachFangZi);
}

bool Editor::Operation_AddAttachOften_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    // The dialog starts from the group item type with the value 0. The edit takes the record as
    // the dialog leaves it, so this is only a starting choice.
    info.SetToDefaultForAddOften(static_cast<TNvx4AttachmentsGroupItemType_Often>(0));
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachOften, &TModel::CanEditAttachOften);
}

bool Editor::Operation_AddAttachText_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    // A lookup made only for the dialog's benefit. If it finds nothing, the location keeps its
    // default and the decision is left to the check in AddAttachmentsWithDialog, which also sets
    // AttachTo again.
    const int32_t anchor = GetBasicIndexOfCaretOrHighlight();
    if (const TModel* model = GetSimpleBuffer(); model && anchor >= 0) {
        // The dialog shows where the text will stand: by measure and note.
        const TrecNvx4HorzLocation location = model->GetAbsHorzLocationFromBasicIndex_BarlineAndNote(anchor);
        info.AttachTo = anchor;
        info.Value.Header.HorzLocation = location;
    }
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachText, &TModel::CanEditAttachText);
}

bool Editor::Operation_HideAndAddAttachText_Highlight_WithDialog()
{
    // Works on a highlighted basic symbol only, since there must be one symbol to hide and to hang
    // the text on; a caret is not enough.
    int32_t basic = -1;
    if (!CheckHighlightIsBasicSymbol(basic))
        return false;
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    info.AttachTo = basic;
    info.Value.Header.HorzLocation = GetSimpleBuffer()->GetAbsHorzLocationFromBasicIndex_BarlineAndNote(basic);
    if (!RunAttachmentsDialog(info, &TQkDialogProvider::ShowFormEditAttachText))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // A hidden note keeps its duration, so the text takes its place in time.
        TrecNvx4ABCTextReplaceItem hide;
        TrecNvx4ABCTextReplaceItem text;
        // Both changes are worked out against the same unedited model, and both must be allowed:
        // if either is refused, neither is planned. A highlighted note gets shlDurationExclude,
        // any other symbol, such as a barline, gets shlAll.
        if (!AModel.CanChangeHideLevel(basic, AModel.Basic_IsNote(basic) ? shlDurationExclude : shlAll, hide) ||
            !AModel.CanEditAttachText(setAdd, basic, -1, info.Value, text))
            return false;
        // Putting both items in one plan makes the hiding and the text a single edit. Applied
        // separately, a failure of the second would leave a hidden symbol with no text in its
        // place.
        APlan.Items = {hide, text};
        // Set in every mode, not just in extend mode: the command began from a highlight, and the
        // symbol that carried it is now hidden, so the highlight moves to the new text.
        APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddAttachBrace_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddBrace();
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachBrace, &TModel::CanEditAttachBrace);
}

bool Editor::Operation_AddAttachExtend_CaretOrHighlight_WithDialog()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddExtend();
    return AddAttachmentsWithDialog(info, &TQkDialogProvider::ShowFormEditAttachExtend, &TModel::CanEditAttachExtend);
}

// ===========================================================================
// The symbol editors
// ===========================================================================

bool Editor::EditAttachmentsWithDialog(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const, TAttachmentsDialog ADialog,
                                       TAttachmentsApply AApply, int32_t AAttach, int32_t AApplyIndex)
{
    // Two indexes are at work: AAttach says which mark fills the dialog, AApplyIndex says how the
    // edit finds its target. A double click passes the same index twice; an editor of the
    // highlight passes -1 as the second, which sends the operation down its highlight path.
    const TModel* model = GetSimpleBuffer();
    // One null covers a missing model, a mark of another kind and an index without an item. The
    // kind is tested before the item is fetched, so a wrong mark never fills this dialog.
    const TrecNvx4AttachmentsItem* line =
        model && (model->*AIsKind)(AAttach) ? model->Attachments_GetItemPtr_FromAttachIndex(AAttach) : nullptr;
    if (!line)
        return false;
    TrecNvx4FormInfo_EditAttachments info;
    info.EditType = setChange;
    // line points into the model, so its content is copied out; the dialog then changes only the
    // copy, and the model changes through the edit alone.
    line->CopyTo(info.Value);
    info.AttachTo = model->Attach_GetBasicIndex(AAttach);
    info.AttachIndexToChange = AAttach;
    return RunEditor(
        info, [&](TrecNvx4FormInfo_EditAttachments& I) { return RunAttachmentsDialog(I, ADialog); },
        [&](const TrecNvx4FormInfo_EditAttachments& I, bool bOnlyCalc) {
            // The kinds share this code through a pointer to their operation, so each operation
            // has to keep the same parameter list to be usable here.
            return (this->*AApply)(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.Value, bOnlyCalc);
        });
}

bool Editor::EditPageSymbolWithDialog(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const, TPageSymbolDialog ADialog,
                                      TPageSymbolApply AApply, int32_t APageSymbol, int32_t AApplyIndex)
{
    // The same scheme as for attachments, with the page buffer as the source: APageSymbol is read
    // for the dialog, and AApplyIndex reaches EditPageSymbol, where -1 selects the highlighted
    // symbol.
    const TModel* model = GetSimpleBuffer();
    const TrecNvx4SectionItem_Page* line =
        model && (model->*AIsKind)(APageSymbol) ? model->GetSectionItemPtr_Page(APageSymbol) : nullptr;
    if (!line)
        return false;
    TrecNvx4FormInfo_EditPageSymbol info;
    info.Value = *line;
    return RunEditor(
        info, [&](TrecNvx4FormInfo_EditPageSymbol& I) { return (GetDialogProvider().*ADialog)(I); },
        [&](const TrecNvx4FormInfo_EditPageSymbol& I, bool bOnlyCalc) {
            return (this->*AApply)(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.Value, bOnlyCalc);
        });
}

bool Editor::EditNoteWithDialog(int32_t ANote, int32_t AApplyIndex)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->Basic_IsNote(ANote))
        return false;
    TrecNvx4FormInfo_EditNote info;
    info.EditType = setChange;
    // A note is edited as its ABC text, not as a record, so the probe hands the note's present
    // text back to the edit before the dialog opens.
    info.Value.ABCText = model->GetABCTextFromBasicIndex(ANote, true);
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditNote& I) { return GetDialogProvider().ShowFormEditNote(I); },
        [&](const TrecNvx4FormInfo_EditNote& I, bool bOnlyCalc) {
            return Operation_EditSymbol_Note(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.Value.ABCText,
                                             bOnlyCalc);
        });
}

bool Editor::EditBarlineWithDialog(int32_t ABarline, int32_t AApplyIndex)
{
    // The record's kind is tested inside EditBasicRecord, so ABarline may be any basic index.
    // AApplyIndex is passed on apart from it, because a highlighted barline is edited with -1.
    return EditBasicRecord<TNvx4SymbolBarline, TrecNvx4FormInfo_EditBarline>(
        GetSimpleBuffer(), ABarline, &TQkDialogProvider::ShowFormEditBarline,
        [&](TNvx4SymbolEditType AEditType, const TrecNvx4SymbolBarline& AValue, bool bOnlyCalc) {
            return Operation_EditSymbol_Barline(AEditType, AApplyIndex, 0, AValue, bOnlyCalc);
        });
}

bool Editor::EditReturnWithDialog(int32_t AReturn, int32_t AApplyIndex)
{
    return EditBasicRecord<TNvx4SymbolReturn, TrecNvx4FormInfo_EditReturn>(
        GetSimpleBuffer(), AReturn, &TQkDialogProvider::ShowFormEditReturn,
        [&](TNvx4SymbolEditType AEditType, const TrecNvx4SymbolReturn& AValue, bool bOnlyCalc) {
            return Operation_EditSymbol_Return(AEditType, AApplyIndex, AValue, bOnlyCalc);
        });
}

bool Editor::EditAccompMarkerWithDialog(int32_t AAccompMarker, int32_t AApplyIndex)
{
    return EditBasicRecord<TNvx4SymbolAccompMarker, TrecNvx4FormInfo_EditAccompMarker>(
        GetSimpleBuffer(), AAccompMarker, &TQkDialogProvider::ShowFormEditAccompMarker,
        [&](TNvx4SymbolEditType AEditType, const TrecNvx4SymbolAccompMarker& AValue, bool bOnlyCalc) {
            return Operation_EditSymbol_AccompMarker(AEditType, AApplyIndex, AValue, bOnlyCalc);
        });
}

// Takes one index for both reading and applying: the highlight editor passes the real basic index
// as well, so there is no -1 case here.
bool Editor::EditTextWithDialog(int32_t AText)
{
    const TModel* model = GetSimpleBuffer();
    const auto* record = model ? BasicRecord<TNvx4SymbolText>(*model, AText) : nullptr;
    if (!record)
        return false;
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    info.EditType = setChange;
    info.Text_ABC = record->Text_ABC;
    // The preview draws the text where it stands, after the symbols left of
    // it on its line.
    const int32_t first = model->Line_GetFirstBasicIndex(model->GetLineIndexFromBasicIndex(AText));
    const TNvx4Symbol* firstSymbol = model->Basic_GetSymbol(first);
    // Needs no null test, because a record was found for AText above and so its symbol exists. The
    // first symbol of the line has no such proof and is tested.
    info.ForPreview_X_Left = model->Basic_GetSymbol(AText)->GetBoundsWithPos().X;
    if (firstSymbol)
        info.ForPreview_FirstSymbolRefPt = firstSymbol->GetPos();
    // Skipped when the text is itself the first symbol of its line, since the range would end
    // before it starts. With first 10 and AText 13 the range is 10 to 12; with AText 10 nothing
    // stands to the left and the field keeps its default.
    if (firstSymbol && first < AText)
        info.ForPreview_ABCText_Left =
            model->GetABCTextFromBasicIndexRange(TQkRange::Create2(first, AText - 1), false, false);
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditText& I) { return GetDialogProvider().ShowFormEditText(I); },
        [&](const TrecNvx4FormInfo_EditText& I, bool bOnlyCalc) {
            return Operation_EditSymbol_Text(bOnlyCalc ? setChange : I.EditType, AText, I.Text_ABC, bOnlyCalc);
        });
}

bool Editor::EditArcWithDialog(int32_t AArc, int32_t AApplyIndex)
{
    const TModel* model = GetSimpleBuffer();
    // Both tests are needed: the model must call the mark an arc, and the symbol must really be of
    // the arc class before GetABCInfo can be called on it.
    const auto* arc = model && model->Attach_IsArc(AArc) ? Symbol_As<TNvx4SymbolArc>(model->Attach_GetSymbol(AArc)) : nullptr;
    if (!arc)
        return false;
    TrecNvx4FormInfo_EditArc info;
    info.EditType = setChange;
    info.ArcABCInfo = arc->GetABCInfo();
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditArc& I) { return GetDialogProvider().ShowFormEditArc(I); },
        [&](const TrecNvx4FormInfo_EditArc& I, bool bOnlyCalc) {
            return Operation_EditArc(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.ArcABCInfo, bOnlyCalc);
        });
}

bool Editor::EditArticulationWithDialog(int32_t AArticulation, int32_t AApplyIndex)
{
    const TModel* model = GetSimpleBuffer();
    const auto* mark = model && model->Attach_IsArticulation(AArticulation)
                           ? Symbol_As<TNvx4SymbolArticulation>(model->Attach_GetSymbol(AArticulation))
                           : nullptr;
    if (!mark)
        return false;
    TrecNvx4FormInfo_EditArticulation info;
    info.EditType = setChange;
    info.Value = mark->SymbolRec;
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditArticulation& I) { return GetDialogProvider().ShowFormEditArticulation(I); },
        [&](const TrecNvx4FormInfo_EditArticulation& I, bool bOnlyCalc) {
            // Only the Articulation field of the dialog's record reaches the edit. A change the
            // dialog made to another field of Value would be dropped here.
            return Operation_EditArticulation(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.Value.Articulation,
                                              bOnlyCalc);
        });
}

bool Editor::EditFangZiWithDialog(int32_t AFangZi, int32_t AApplyIndex)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->Attach_IsFangZi(AFangZi))
        return false;
    TrecNvx4FormInfo_EditFangZi info;
    info.EditType = setChange;
    // The text is parsed into the dialog's fields and built again by GetABCText for the edit. The
    // probe therefore already runs on the rebuilt text, not on the string that was read from the
    // model.
    info.InitializeFromABCText(model->GetFangZiText(AFangZi));
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditFangZi& I) { return GetDialogProvider().ShowFormEditFangZi(I); },
        [&](const TrecNvx4FormInfo_EditFangZi& I, bool bOnlyCalc) {
            return Operation_EditFangZi(bOnlyCalc ? setChange : I.EditType, AApplyIndex, I.GetABCText(), bOnlyCalc);
        });
}

// A double click names its mark, so the same index fills the dialog and addresses the edit.
bool Editor::Operation_DblClick_Arc(int32_t AArc) { return EditArcWithDialog(AArc, AArc); }
bool Editor::Operation_DblClick_Articulation(int32_t AArticulation)
{
    return EditArticulationWithDialog(AArticulation, AArticulation);
}
bool Editor::Operation_DblClick_FangZi(int32_t AFangZi) { return EditFangZiWithDialog(AFangZi, AFangZi); }

bool Editor::EditHighlight_Arc()
{
    const TModel* model = GetSimpleBuffer();
    // No test of the highlight's kind is needed first: EditArcWithDialog refuses an index that is
    // not an arc. The -1 tells the edit to go by the highlight; the articulation and FangZi
    // editors below do the same.
    return model && EditArcWithDialog(model->Highlight_GetAttachIndex(), -1);
}

bool Editor::EditHighlight_Articulation()
{
    const TModel* model = GetSimpleBuffer();
    return model && EditArticulationWithDialog(model->Highlight_GetAttachIndex(), -1);
}

bool Editor::EditHighlight_FangZi()
{
    const TModel* model = GetSimpleBuffer();
    return model && EditFangZiWithDialog(model->Highlight_GetAttachIndex(), -1);
}

bool Editor::Operation_DblClick_Note(int32_t ANote) { return EditNoteWithDialog(ANote, ANote); }
bool Editor::Operation_DblClick_Barline(int32_t ABarline) { return EditBarlineWithDialog(ABarline, ABarline); }
bool Editor::Operation_DblClick_Return(int32_t AReturn) { return EditReturnWithDialog(AReturn, AReturn); }
bool Editor::Operation_DblClick_AccompMarker(int32_t AAccompMarker)
{
    return EditAccompMarkerWithDialog(AAccompMarker, AAccompMarker);
}
bool Editor::Operation_DblClick_Text(int32_t AText) { return EditTextWithDialog(AText); }

bool Editor::Operation_DblClick_Meter(int32_t AMeter)
{
    // The meter is read and edited by the same index. EditHighlight_BasicSymbol has no case that
    // leads here, so in the code of this section a meter is opened by double click only.
    return EditBasicRecord<TNvx4SymbolMeter, TrecNvx4FormInfo_EditMeter>(
        GetSimpleBuffer(), AMeter, &TQkDialogProvider::ShowFormEditMeter,
        [&](TNvx4SymbolEditType AEditType, const TrecNvx4SymbolMeter& AValue, bool bOnlyCalc) {
            return Operation_EditSymbol_Meter(AEditType, AMeter, AValue, bOnlyCalc);
        });
}

bool Editor::Operation_DblClick_Lyric(int32_t ALyric)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->Attach_IsLyric(ALyric))
        return false;
    TrecNvx4FormInfo_EditLyric info;
    info.SetToDefault();
    info.Value = model->Lyric_GetPureLyricData(ALyric);
    // The symbol that carries the lyric is handed to the dialog along with the value. The pointer
    // is used only while the dialog is shown, before the apply can change the model.
    const TNvx4Symbol* note = model->Attach_GetBasicSymbol(ALyric);
    return RunEditor(
        info, [&](TrecNvx4FormInfo_EditLyric& I) { return GetDialogProvider().ShowFormEditLyric(I, note); },
        [&](const TrecNvx4FormInfo_EditLyric& I, bool bOnlyCalc) {
            return Operation_EditLyric(bOnlyCalc ? setChange : I.EditType, ALyric, I.Value, bOnlyCalc);
        });
}

bool Editor::Operation_DblClick_AttachText(int32_t AAttachText, TShiftState AShift)
{
    const TModel* model = GetSimpleBuffer();
    TrecNvx4FormInfo_EditLinesAndCurves drawing;
    // The test also fills drawing.Data, so its order in the condition matters: it runs only when
    // there is a model and no modifier key is held. A modifier thus opens a drawing in the
    // ordinary text dialog, where its text can be edited directly.
    if (!model || KeyShift_Modifiers(AShift) != 0 || !model->Attach_IsAttachText_LinesAndCurves(AAttachText, drawing.Data))
        return EditAttachmentsWithDialog(&TModel::Attach_IsAttachText, &TQkDialogProvider::ShowFormEditAttachText,
                                         &Editor::Operation_EditAttachText, AAttachText, AAttachText);
    // A free drawing: its own editor, whose OK writes the drawing's new text.
    const TrecNvx4AttachmentsItem* line = model->Attachments_GetItemPtr_FromAttachIndex(AAttachText);
    // This path does not use RunEditor, so it probes by itself before the dialog. The probe passes
    // a default-built record rather than the mark's own value, and asks for a change at this
    // index.
    if (!line || !Operation_EditAttachText(setChange, AAttachText, TrecNvx4SectionItem_Attachments(), true))
        return false;
    // The mark is copied whole before the dialog opens, and only its ABC text is replaced
    // afterwards. Its other fields, such as the header with the location, therefore survive the
    // edit.
    TrecNvx4SectionItem_Attachments value;
    line->CopyTo(value);
    if (!GetDialogProvider().ShowFormEditLinesAndCurves(drawing))
        return false;
    value.Text.SetABCText(TNvx4SymbolText::GetABCText_LinesAndCurves(drawing.Data));
    // The type is fixed to setChange, so unlike the other editors this one cannot turn its OK into
    // a removal.
    return Operation_EditAttachText(setChange, AAttachText, value, false);
}

// Generates the double click editor and the highlight editor of one kind; they differ only in the
// two indexes. The pasted names must exist in three places: the kind test in the model, the dialog
// in the provider and the edit operation in the editor.
#define NVX4_ATTACHMENTS_EDITORS(AKind)                                                                                \
    bool Editor::Operation_DblClick_Attach##AKind(int32_t AAttach)                                                     \
    {                                                                                                                  \
        return EditAttachmentsWithDialog(&TModel::Attach_IsAttach##AKind, &TQkDialogProvider::ShowFormEditAttach##AKind, \
                                         &Editor::Operation_EditAttach##AKind, AAttach, AAttach);                      \
    }                                                                                                                  \
    bool Editor::EditHighlight_Attach##AKind()                                                                         \
    {                                                                                                                  \
        const TModel* model = GetSimpleBuffer();                                                                       \
        return model && EditAttachmentsWithDialog(&TModel::Attach_IsAttach##AKind,                                     \
                                                  &TQkDialogProvider::ShowFormEditAttach##AKind,                       \
                                                  &Editor::Operation_EditAttach##AKind,                                \
                                                  model->Highlight_GetAttachIndex(), -1);                              \
    }

// Text is not in this list because its double click has to tell a drawing from plain text; both of
// its editors are written out by hand.
NVX4_ATTACHMENTS_EDITORS(Arc)
NVX4_ATTACHMENTS_EDITORS(FangZi)
NVX4_ATTACHMENTS_EDITORS(Dynamic)
NVX4_ATTACHMENTS_EDITORS(Often)
NVX4_ATTACHMENTS_EDITORS(Extend)
NVX4_ATTACHMENTS_EDITORS(Brace)
#undef NVX4_ATTACHMENTS_EDITORS

bool Editor::EditHighlight_AttachText()
{
    // There is no branch for drawings here, so a highlighted drawing opens in the text dialog, as
    // it does for a double click with a modifier key.
    const TModel* model = GetSimpleBuffer();
    return model && EditAttachmentsWithDialog(&TModel::Attach_IsAttachText, &TQkDialogProvider::ShowFormEditAttachText,
                                              &Editor::Operation_EditAttachText, model->Highlight_GetAttachIndex(), -1);
}

namespace {
// The temporary voice's apply: edited through its dialog, never in place.
bool EditAttachBranchFromDialog(Editor& AEditor, TNvx4SymbolEditType AEditType, int32_t AIndex,
                                const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc)
{
    // The false is what lets the probe through: Operation_EditAttachBranch refuses a
    // calculation-only call that has bWithinSymbolEdit set, and the dialog would then never open.
    return AEditor.Operation_EditAttachBranch(AEditType, AIndex, NewValue, bOnlyCalc, false);
}
} // namespace

bool Editor::Operation_DblClick_AttachBranch(int32_t AAttachBranch)
{
    // Repeats the steps of EditAttachmentsWithDialog because the branch's operation has one
    // parameter more and does not fit that function's member pointer.
    const TModel* model = GetSimpleBuffer();
    const TrecNvx4AttachmentsItem* line =
        model && model->Attach_IsAttachBranch(AAttachBranch) ? model->Attachments_GetItemPtr_FromAttachIndex(AAttachBranch)
                                                            : nullptr;
    if (!line)
        return false;
    TrecNvx4FormInfo_EditAttachments info;
    info.EditType = setChange;
    line->CopyTo(info.Value);
    info.AttachTo = model->Attach_GetBasicIndex(AAttachBranch);
    info.AttachIndexToChange = AAttachBranch;
    return RunEditor(
        info, [](TrecNvx4FormInfo_EditAttachments& I) { return GetDialogProvider().ShowFormEditAttachBranch(I); },
        [&](const TrecNvx4FormInfo_EditAttachments& I, bool bOnlyCalc) {
            return EditAttachBranchFromDialog(*this, bOnlyCalc ? setChange : I.EditType, AAttachBranch, I.Value,
                                              bOnlyCalc);
        });
}

bool Editor::EditHighlight_AttachBranch()
{
    const TModel* model = GetSimpleBuffer();
    // Passes the highlighted mark's real index, where the other kinds pass -1: the branch
    // operation finds its mark by index in both modes. The kind is tested first, then the double
    // click editor does the rest.
    return model && model->Highlight_IsAttachBranch() && Operation_DblClick_AttachBranch(model->Highlight_GetAttachIndex());
}

bool Editor::Operation_DblClick_Memo(int32_t AMemo)
{
    // Reads and edits by the same index. In standard mode that gives the direct path; in page mode
    // EditPageSymbol ignores the index and acts on the highlight.
    return EditPageSymbolWithDialog(&TModel::PageBuffer_IsMemo, &TQkDialogProvider::ShowFormEditMemo,
                                    &Editor::Operation_EditMemo, AMemo, AMemo);
}

bool Editor::Operation_AddMemo_WithDialog()
{
    // Adding by dialog is limited to page mode and needs a model; neither is worth a dialog if
    // missing, so both are tested first.
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsPage())
        return false;
    TrecNvx4FormInfo_EditPageSymbol info;
    info.EditType = setAdd;
    info.Value.SetToDefaultForMemo();
    // Works without a view as well: a default view context then stands in for the real one. Only a
    // valid position replaces the location, otherwise the memo keeps its default place.
    const TrecNvx4PagePos at = model->PageMode_GetPagePosOfScoreCenter(FView ? FView->GetViewContext() : TrecNvx4ViewContext());
    if (at.IsValid())
        info.Value.Header.Location = at;
    // The -1 keeps the add off the direct path, so EditPageSymbol highlights the new memo. The
    // type is given as setAdd here and is not read back from the dialog.
    return GetDialogProvider().ShowFormEditMemo(info) && Operation_EditMemo(setAdd, -1, info.Value, false);
}

bool Editor::Operation_DblClick_TitleBlockAsPageSymbol(int32_t ATitleBlock)
{
    return EditPageSymbolWithDialog(&TModel::PageBuffer_IsTitleBlock,
                                    &TQkDialogProvider::ShowFormEditTitleBlockAsPageSymbol,
                                    &Editor::Operation_EditTitleBlockAsPageSymbol, ATitleBlock, ATitleBlock);
}

bool Editor::EditHighlight_Memo()
{
    const TModel* model = GetSimpleBuffer();
    // Reads the highlighted symbol for the dialog and passes -1, so the edit finds its target
    // through the highlight again. PageBuffer_IsMemo refuses a highlight on another kind of page
    // symbol.
    return model && EditPageSymbolWithDialog(&TModel::PageBuffer_IsMemo, &TQkDialogProvider::ShowFormEditMemo,
                                             &Editor::Operation_EditMemo, model->Highlight_GetPageSymbolIndex(), -1);
}

bool Editor::EditHighlight_TitleBlockAsPageSymbol()
{
    const TModel* model = GetSimpleBuffer();
    return model && EditPageSymbolWithDialog(&TModel::PageBuffer_IsTitleBlock,
                                             &TQkDialogProvider::ShowFormEditTitleBlockAsPageSymbol,
                                             &Editor::Operation_EditTitleBlockAsPageSymbol,
                                             model->Highlight_GetPageSymbolIndex(), -1);
}

bool Editor::EditHighlight_Note()
{
    const TModel* model = GetSimpleBuffer();
    // The -1 suits extend mode, where Operation_EditSymbol_Note looks up the highlighted note by
    // itself instead of using the index.
    return model && model->Highlight_IsNote() && EditNoteWithDialog(model->Highlight_GetBasicIndex(), -1);
}

bool Editor::EditHighlight_Barline()
{
    const TModel* model = GetSimpleBuffer();
    return model && model->Highlight_IsBarline() && EditBarlineWithDialog(model->Highlight_GetBasicIndex(), -1);
}

bool Editor::EditHighlight_Return()
{
    const TModel* model = GetSimpleBuffer();
    return model && model->Highlight_IsReturn() && EditReturnWithDialog(model->Highlight_GetBasicIndex(), -1);
}

bool Editor::EditHighlight_AccompMarker()
{
    const TModel* model = GetSimpleBuffer();
    return model && model->Highlight_IsAccompMarker() &&
           EditAccompMarkerWithDialog(model->Highlight_GetBasicIndex(), -1);
}

bool Editor::EditHighlight_Text()
{
    const TModel* model = GetSimpleBuffer();
    // The text editor has no separate apply index, so the highlighted symbol's real index is
    // passed and used for the edit too.
    return model && model->Highlight_IsText() && EditTextWithDialog(model->Highlight_GetBasicIndex());
}

bool Editor::EditHighlight_BasicSymbol()
{
    const TModel* model = GetSimpleBuffer();
    if (!model)
        return false;
    // The switch only picks the editor; each one tests the kind of the highlight again and so can
    // also be called alone. A false result does not tell a kind without an editor from a refused
    // probe or a cancelled dialog.
    switch (model->Highlight_GetSymbolType()) {
    case sbstText: return EditHighlight_Text();
    case sbstNote: return EditHighlight_Note();
    case sbstBarline: return EditHighlight_Barline();
    case sbstAccompMarker: return EditHighlight_AccompMarker();
    case sbstReturn: return EditHighlight_Return();
    default: return false;
    }
}

bool Editor::Operation_EditAttachments_Highlight()
{
    const TModel* model = GetSimpleBuffer();
    if (!model)
        return false;
    // The counterpart for marks attached to a symbol. A basic symbol in the highlight falls to the
    // default and returns false, so the two switches do not overlap. Adding a kind takes both an
    // EditHighlight function and a case here.
    switch (model->Highlight_GetSymbolType()) {
    case sbstArc: return EditHighlight_Arc();
    case sbstArticulation: return EditHighlight_Articulation();
    case sbstFangZi: return EditHighlight_FangZi();
    case sbstLyric: return EditHighlight_LyricVerse();
    case sbstAttachText: return EditHighlight_AttachText();
    case sbstAttachFangZi: return EditHighlight_AttachFangZi();
    case sbstAttachArc: return EditHighlight_AttachArc();
    case sbstAttachDynamic: return EditHighlight_AttachDynamic();
    case sbstAttachOften: return EditHighlight_AttachOften();
    case sbstAttachExtend: return EditHighlight_AttachExtend();
    case sbstAttachBranch: return EditHighlight_AttachBranch();
    case sbstAttachBrace: return EditHighlight_AttachBrace();
    default: return false;
    }
}
