// The editor's openers of the key-and-tempo tools and of the pitch and
// duration tools: each checks its mode and target, asks its dialog and turns
// the answer into one pass of the edit ritual (one undo step) over the
// caret, the highlight or the selection.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Buffer.PitchToolPlanners.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Text.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

const char* const MsgStandardModeRequired = "此操作要求必须在标准模式下进行.";
const char* const MsgNoNoteLeftOfCaretForChord =
    "光标左侧不是音符.\n\n添加和弦时先把光标定位到主音的右侧，再按F3.";
// The modulation mark is written in the ink colour.
constexpr TGPColor KeyChangeColor = 0xFF000000;

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

} // namespace

// Unlike the openers below, this one makes no check and runs no edit pass itself. The dialog gets
// two callbacks bound to this editor, each forwarding its value to the title-block operation for
// key or tempo, and its own answer is returned unchanged.
bool Editor::Operation_CalcKeyAndTempo()
{
    TrecNvx4FormInfo_CalcKeyAndTempo info;
    info.OnChangeKey = [this](int32_t AKey) { return Operation_EditTitleBlock_ChangeKey(AKey); };
    info.OnChangeTempo = [this](float ATempo) { return Operation_EditTitleBlock_ChangeTempo(ATempo); };
    return GetDialogProvider().ShowFormCalcKeyAndTempo(info);
}

bool Editor::Operation_AddKeyChange_CaretOrHighlight_WithDialog()
{
    int32_t anchor = -1;
    const TModel* model = GetSimpleBuffer();
    if (!model || !CheckCaretOrHighlightedBasic(anchor))
        return false;
    // The mark is attached to a note, so the anchor is moved on to the note that the search finds.
    // A negative index means there is none, and the operation ends before the dialog is opened.
    const int32_t note = model->Basic_FindNextNote(anchor);
    if (note < 0)
        return false;
    TrecNvx4FormInfo_AddKeyChange info;
    if (!GetDialogProvider().ShowFormAddKeyChange(info))
        return false;
    QString text;
    info.ToABCText(text);
    return EditResult_Done(RunEdit(true, [note, &text](TModel& AModel, TPlan& APlan) {
        // The default offset depends on what the text begins with, so it is worked out from the
        // finished text and not from the dialog's fields.
        const TGPPointF offset = SymbolText_GetDefaultOffset(ABC_GetTextFirstElementType(text));
        return AModel.CanAddAttachText_FromBasic(note, text, offset, false, 0, fuAttachText1, {}, 1, 1, true,
                                                 KeyChangeColor, APlan.SingleItem());
    }));
}

bool Editor::Operation_SetPitchesOfChord_Caret_WithDialog()
{
    const TModel* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model || !model->Selection_IsEmpty())
        return false;
    // The chord belongs to the symbol just left of the caret. Any symbol there that is not a note
    // makes Symbol_As return null, which ends the operation with the message.
    const int32_t index = model->GetCaretLeftPos();
    const auto* note = Symbol_As<TNvx4SymbolNote>(model->Basic_GetSymbol(index));
    if (!note) {
        ShowMessage(Text(MsgNoNoteLeftOfCaretForChord));
        return false;
    }
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmChord;
    info.MainPitch = note->GetMainNotePitch();
    info.OldPitches = note->GetPitches();
    // The new pitches start out equal to the old ones, so the dialog opens on the present chord
    // and an answer without changes carries the same pitches back.
    info.NewPitches = info.OldPitches;
    if (!GetDialogProvider().ShowFormSelectPitches(info))
        return false;
    const bool bDone = EditResult_Done(RunEdit(true, [index, &info](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeNote_Pitches(index, info.NewPitches, APlan.SingleItem());
    }));
    // The preview is an optional service, hence the test before the call. It plays only after the
    // edit is done, so a refused change makes no sound.
    if (bDone && FServices.NotePreview_PlayCaretNote)
        FServices.NotePreview_PlayCaretNote();
    return bDone;
}

bool Editor::Operation_SetUnderlineGroup_Selection_WithDialog()
{
    // The selection is checked before the dialog opens, so the user isn't asked for a setting that
    // has nothing to act on.
    if (!GetSimpleBuffer() || !CheckSelectionNotEmpty_StandardMode())
        return false;
    TrecNvx4FormInfo_SetUnderlineGroup info;
    if (!GetDialogProvider().ShowFormSetUnderlineGroup(info))
        return false;
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        APlan.Selection(AModel.Selection_Get());
        return SimpleBuffer_CanSetUnderlineGroup_Range(AModel, AModel.Selection_GetBasicRange(), info.AUnderlineGroup,
                                                       APlan.Items);
    }));
}

// The selection isn't tested here before the dialog. Whatever range it yields goes to the planner,
// whose false result refuses the edit. Only a wrong mode is reported with a message; a missing
// model or a cancelled dialog just returns false.
bool Editor::Operation_ZoomDuration_Selection_WithDialog()
{
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    if (!GetSimpleBuffer())
        return false;
    bool bDecrease = false;
    if (!GetDialogProvider().ShowFormZoomDuration(bDecrease))
        return false;
    return EditResult_Done(RunEdit(true, [bDecrease](TModel& AModel, TPlan& APlan) {
        APlan.Selection(AModel.Selection_Get());
        return SimpleBuffer_CanZoomDuration_Range(AModel, AModel.GetBasicIndexRangeFromSelection(false), bDecrease,
                                                  APlan.Items);
    }));
}

// Runs in the same order as the duration zoom: mode, model, dialog, pass. It differs in asking for
// the selection's range with true instead of false, so the two calls must not be merged without
// keeping that argument.
bool Editor::Operation_RewriteAccidental_Selection_WithDialog()
{
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    if (!GetSimpleBuffer())
        return false;
    TrecNvx4RewriteAccidentAttr attr;
    if (!GetDialogProvider().ShowFormSetupRewriteAccidentalAttr(attr))
        return false;
    return EditResult_Done(RunEdit(true, [&attr](TModel& AModel, TPlan& APlan) {
        APlan.Selection(AModel.Selection_Get());
        return SimpleBuffer_CanRewriteAccident_Range(AModel, AModel.GetBasicIndexRangeFromSelection(true), attr,
                                                     APlan.Items);
    }));
}

bool Editor::Operation_ChangeToToDrum_CaretOrSelection()
{
    const TModel* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TrecNvx4FormInfo_ChangeNoteToDrum info;
    const TQkRange range = model->Selection_GetBasicRange();
    // Decides between the two ways of working. With no selection, or one that covers no symbols,
    // the drum text is inserted at the caret; otherwise the selected notes are converted.
    info.bInsertChar = model->Selection_IsEmpty() || range.IsInvalidOrEmpty();
    // Only a conversion has source notes, so only then does the dialog receive their text and the
    // meter in force at the start of the range.
    if (!info.bInsertChar) {
        info.ABCText_Voice = model->GetABCTextFromBasicIndexRange(range, true, true);
        info.InitMeter_FullBeat = model->GetFinalMeterFromBasicIndex(range.StartIndex, true);
    }
    // An accepted dialog with an empty value counts as a cancel in both modes.
    if (!GetDialogProvider().ShowFormChangeNoteToDrum(info) || info.Value.isEmpty())
        return false;
    if (info.bInsertChar) {
        // The drum string becomes quarter-note text and goes through the ordinary text insertion,
        // which takes the place of the pass below. If nothing comes out of the conversion, nothing
        // is inserted and the result is false.
        const QString text = DrumString_ToQuarterNotesText(info.Value);
        return !text.isEmpty() && Operation_InsertABCTextToCaretPos(text);
    }
    // The range was read before the dialog, while the selection is read inside the pass. They
    // describe the same notes as long as the selection stays put while the dialog is open.
    return EditResult_Done(RunEdit(true, [&info, range](TModel& AModel, TPlan& APlan) {
        APlan.Selection(AModel.Selection_Get());
        return SimpleBuffer_CanConvertNoteToDrum_Range(AModel, range, info.Value, APlan.Items);
    }));
}
