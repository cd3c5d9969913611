// The operations that turn a selection into grace notes, insert fragments
// of score text, hidden rest measures, page breaks and (through their
// dialogs) accompaniment markers, barlines and returns, delete lines and
// returns, and convert measures between 2/4 and 4/4. Each is one pass of
// the edit ritual with the planner of the model that answers it.

#include "Nvx4.Editor.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

const char* const MsgNoSelectionAllowed = "此操作不能有选区.";
const char* const MsgSpeedEntryStandardModeOnly = "此功能必须在标准模式下操作！";

// Used by the one operation here that asks for scrolling, Operation_DeleteReturnOfCaretLine.
TrecNvx4EditOptions ScrollToCaret()
{
    TrecNvx4EditOptions options;
    options.bScrollToCaretVisible = true;
    return options;
}

// The uses of the rest-measures dialog, by the index of its radio group.
enum TRestMeasuresUse : int32_t {
    // The values run from 0 to 6 and are compared directly with the index the dialog returns. A
    // new use must be placed where its radio button stands, or the switch in
    // Operation_InsertRestMeasures_WithDialog would run a different one.
    rmuSymbolMeasure,          // "插入符号小节"
    rmuAlignBarlines,          // "对齐小节线"
    rmuFillOneMeasure,         // "调整撑满状态：一个小节"
    rmuFillTwoMeasures,        // "调整撑满状态：两个小节"
    rmuFillThreeMeasures,      // "调整撑满状态：三个小节"
    rmuPartsAfterSingleLine,   // "行间多声部：前单后多"
    rmuSingleLineAfterParts,   // "行间多声部：前多后单"
};

} // namespace

// ---------------------------------------------------------------------------
// Grace notes of a selection

bool Editor::Operation_ConvertSelectionToLeftGrace()
{
    // The selection is required before the planner is involved. The conversion to right grace
    // notes below checks the mode alone and leaves the selection to its planner.
    return EditResult_Done(RunEdit(CheckSelectionNotEmpty_StandardMode(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanConvertRangeToGrace_Selection(APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_ConvertSelectionToRightGrace()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanConvertSelectionToRightGrace(APlan.Items, APlan.Selection());
    }));
}

// ---------------------------------------------------------------------------
// Inserting

bool Editor::_Operation_InsertABCText(int32_t InsertPos, const QString& ABCText)
{
    // There is no mode check here: the precondition is plainly true, and the three public callers
    // test for standard mode first. A new caller has to do the same.
    return EditResult_Done(RunEdit(true, [InsertPos, &ABCText](TModel& AModel, TPlan& APlan) {
        return AModel.CanInsertABCText_FromBasicIndex(InsertPos, ABCText, APlan.Items);
    }));
}

bool Editor::Operation_InsertABCTextToCaretPos(const QString& ABCText)
{
    const TModel* model = GetSimpleBuffer();
    // The tests run from left to right, so the caret position is never asked of a missing model.
    return EditMode_IsStandard() && model && _Operation_InsertABCText(model->GetCaretRightPos(), ABCText);
}

bool Editor::Operation_InsertABCTextToStartOfDoc(const QString& ABCText)
{
    // Position 0 is valid whatever the document holds, so no model has to be asked for it.
    return EditMode_IsStandard() && _Operation_InsertABCText(0, ABCText);
}

bool Editor::Operation_InsertABCTextToEndOfDoc(const QString& ABCText)
{
    const TModel* model = GetSimpleBuffer();
    // The count is one past the last symbol, so the text is appended: with ten symbols, at indices
    // 0 to 9, it goes in at 10. An empty document gives 0, the same place as its start.
    return EditMode_IsStandard() && model && _Operation_InsertABCText(model->Basic_GetCount(), ABCText);
}

bool Editor::Operation_InsertAccompMarker_WithDialog()
{
    TrecNvx4FormInfo_EditAccompMarker info;
    info.SetToDefault();
    // A cancelled dialog ends the expression, so no edit is started. The index -1 names no
    // existing symbol, since one is being added. The other insertions with a dialog work the same
    // way.
    return GetDialogProvider().ShowFormEditAccompMarker(info) &&
           Operation_EditSymbol_AccompMarker(setAdd, -1, info.Value, false);
}

bool Editor::Operation_InsertBarline_WithDialog()
{
    TrecNvx4FormInfo_EditBarline info;
    info.SetToDefault();
    return GetDialogProvider().ShowFormEditBarline(info) &&
           Operation_EditSymbol_Barline(setAdd, -1, TNvx4SymbolElementEditTypes_Barline(), info.Value, false);
}

bool Editor::Operation_InsertReturn_WithDialog()
{
    TrecNvx4FormInfo_EditReturn info;
    info.SetToDefault();
    return GetDialogProvider().ShowFormEditReturn(info) && Operation_EditSymbol_Return(setAdd, -1, info.Value, false);
}

bool Editor::Operation_SpeedEntry()
{
    // Only the wrong mode is explained to the user. A missing model or an existing selection ends
    // the call in silence.
    if (!EditMode_IsStandard()) {
        ShowMessage(QString::fromUtf8(MsgSpeedEntryStandardModeOnly));
        return false;
    }
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->Selection_IsEmpty())
        return false;
    // FSpeedEntryInfo is a member, so what the dialog leaves in its other fields carries over to
    // the next call. The meter depends on the caret and is read afresh.
    FSpeedEntryInfo.Meter = model->GetMeterForCaretPos();
    // Without this, a dialog accepted with nothing entered could insert the text of the previous
    // entry again.
    FSpeedEntryInfo.ABCText.clear();
    if (!GetDialogProvider().ShowFormSpeedEntryByPlay(FSpeedEntryInfo))
        return false;
    // An accepted but empty entry counts as nothing done and starts no edit.
    return !FSpeedEntryInfo.ABCText.isEmpty() && Operation_InsertABCTextToCaretPos(FSpeedEntryInfo.ABCText);
}

bool Editor::Operation_InsertNote_WithDialog()
{
    TrecNvx4FormInfo_EditNote info;
    info.SetToDefault();
    return GetDialogProvider().ShowFormEditNote(info) &&
           Operation_EditSymbol_Note(setAdd, -1, info.Value.ABCText, false);
}

bool Editor::Operation_InsertPageBreak(bool NewValue_bJustifyVert, bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // Allowed in layout mode as well as standard mode, unlike the insertions of text and rest
    // measures around it.
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout(),
        [NewValue_bJustifyVert](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertSymbol_PageBreak_Caret(NewValue_bJustifyVert, APlan.Items, APlan.Selection());
        },
        options));
}

bool Editor::Operation_InsertHidedRestMeasure_FromCaret()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard() && Selection_IsEmpty(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanInsertHidedRestMeasures_FromCaret(APlan.Items);
    }));
}

bool Editor::Operation_InsertHidedRestMeasure_ToLineEnd_Caret(int32_t MeasureCountToInsert)
{
    // The count is passed on unchecked here; the rest-measures dialog calls this with 1, 2 or 3.
    return EditResult_Done(RunEdit(EditMode_IsStandard() && Selection_IsEmpty(),
                                   [MeasureCountToInsert](TModel& AModel, TPlan& APlan) {
                                       return AModel.CanInsertHidedRestMeasures_ToLineEnd_Caret(MeasureCountToInsert,
                                                                                                APlan.Items);
                                   }));
}

bool Editor::Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(bool bInsertToLineStart)
{
    return EditResult_Done(RunEdit(EditMode_IsStandard() && Selection_IsEmpty(),
                                   [bInsertToLineStart](TModel& AModel, TPlan& APlan) {
                                       // The caret's line is asked of the model handed to the
                                       // planner, not captured beforehand, so the line and the
                                       // plan come from the same state.
                                       return AModel.CanInsertHidedRestMeasures_LetSameMeasureCountWithLastLine(
                                           AModel.GetLineIndexOfCaret(), bInsertToLineStart, APlan.Items);
                                   }));
}

bool Editor::Operation_InsertRestMeasures_WithDialog()
{
    // Mode, model and selection are tested before the dialog opens, so the user does not fill it
    // in for an edit that would then be rejected. The operations called below test mode and
    // selection again for their other callers.
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    if (!Selection_IsEmpty()) {
        ShowMessage(QString::fromUtf8(MsgNoSelectionAllowed));
        return false;
    }
    TrecFormInfo_InsertRestMeasures info;
    info.SetToDefault();
    if (!GetDialogProvider().ShowFormInsertRestMeasures(info))
        return false;
    // Seven choices map onto three operations. Index 3, for example, is rmuFillTwoMeasures and
    // fills up to the line end with a count of 2.
    switch (info.Value) {
    case rmuSymbolMeasure: return Operation_InsertHidedRestMeasure_FromCaret();
    // This choice and rmuSingleLineAfterParts lead to the same call; only rmuPartsAfterSingleLine
    // inserts at the start of the line.
    case rmuAlignBarlines: return Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(false);
    case rmuFillOneMeasure: return Operation_InsertHidedRestMeasure_ToLineEnd_Caret(1);
    case rmuFillTwoMeasures: return Operation_InsertHidedRestMeasure_ToLineEnd_Caret(2);
    case rmuFillThreeMeasures: return Operation_InsertHidedRestMeasure_ToLineEnd_Caret(3);
    case rmuPartsAfterSingleLine: return Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(true);
    case rmuSingleLineAfterParts:
        return Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(false);
    // Catches an index outside 0 to 6, such as a dialog closed with no button chosen.
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Deleting

bool Editor::Operation_DeleteLines_Selection()
{
    // The name lacks the "Can" of the other planners, but it serves as one: it fills the plan and
    // its answer decides the edit. It also receives the plan's selection, since the selected lines
    // are the ones that go.
    return EditResult_Done(RunEdit(CheckSelectionNotEmpty_StandardMode(), [](TModel& AModel, TPlan& APlan) {
        return AModel.DeleteLines_Selection(APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_DeleteReturnOfCaretLine()
{
    // Removing a return joins lines and can shift the caret's line on the page, so the view is
    // asked to follow the caret.
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanDeleteReturn_FromCaretLine(APlan.Items); },
        ScrollToCaret()));
}

// ---------------------------------------------------------------------------
// Meters

bool Editor::Operation_ChangeMeter_24To44_Selection()
{
    // The precondition does not ask for a selection; the planner receives the plan's selection and
    // decides what an empty one means. The opposite conversion below behaves alike.
    return EditResult_Done(RunEdit(EditMode_IsStandardOrLayout(), [](TModel& AModel, TPlan& APlan) {
        return AModel.ChangeMeter_24To44_FromSelection(APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_ChangeMeter_44To24_Selection()
{
    return EditResult_Done(RunEdit(EditMode_IsStandardOrLayout(), [](TModel& AModel, TPlan& APlan) {
        return AModel.ChangeMeter_44To24_FromSelection(APlan.Items, APlan.Selection());
    }));
}
