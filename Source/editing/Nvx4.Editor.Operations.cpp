// The editing operations on notes, barlines and other basic symbols, and on
// the properties of notes, arcs, duration groups and the standard-mode
// paste. Each is one pass of the edit ritual (RunEdit: its guard, its
// planner, then apply, store, Redraw, undo step) and its extras.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Return.h"

namespace {

const char* const MsgStandardModeOnly = "必须在标准模式下操作.";
const char* const MsgStandardModeRequired = "此操作要求必须在标准模式下进行.";
// This text asks for the caret right after a note because the articulation toggle works from the
// caret alone. Operation_ChangeNote_ToggleArticulation shows it whenever its edit is not done.
const char* const MsgArticulationNeedsCaret = "欲给某个音符添加或删除技法记号，需要先将光标定位到该音符的右侧.";
// The text names the key F2, so it has to change together with the shortcut. The same holds for
// Shift+F4 in MsgArcsAtEndsDeleted.
const char* const MsgNoNoteLeftOfCaret =
    "光标左侧不是音符.\n\n倚音依附于主音. 所以添加倚音时先把光标定位到主音的右侧，再按F2.";
const char* const MsgAskDeleteArcsAtEnds = "只有删除选区两端的弧线才能继续操作. 是否删除？";
const char* const MsgArcsAtEndsDeleted = "选区两端的弧线已经删除. 请再次操作(快捷键是Shift+F4).";
const char* const MsgCannotAddTuplet =
    "无法在选区两端添加多连音弧线.\n注意：选区内部不能有非音符符号，并且弧线之间不允许重叠和交叉.";
const char* const MsgAskPasteLyrics = "即将进行旋律粘贴操作. 是否连同歌词一起粘贴？";
const char* const MsgCannotPaste =
    "欲在标准模式下粘贴基本符号，必须首先在标准模式下进行过复制或者剪切操作，并且选区必须是空的.";
const char* const CaptionQuestion = "询问";
// The long rest a key inserts.
const char* const LongRestText = "4";

// The literals are decoded as UTF-8, so this file has to be stored and compiled with UTF-8 string
// literals. With another narrow encoding the Chinese messages would reach the dialogs garbled.
QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// The note at a basic index; null for any other symbol.
const TNvx4SymbolNote* NoteAt(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    return Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(ABasicIndex));
}

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// The ritual's options: the redraw scrolls the caret into sight (edits that
// follow typing), or leaves the view where it is (drags, dialogs, changes).
TrecNvx4EditOptions KeepView(bool bOnlyCalc = false)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    return options;
}
TrecNvx4EditOptions ScrollToCaret(bool bOnlyCalc = false)
{
    // Builds on KeepView, so the two kinds of options differ in the scroll flag alone and an
    // option set in KeepView reaches both.
    TrecNvx4EditOptions options = KeepView(bOnlyCalc);
    options.bScrollToCaretVisible = true;
    return options;
}

// The key of the document's title block.
int32_t GetInitKey(const TNvx4SimpleBuffer& AModel)
{
    // GetMelodyInfo hands back meter, key and tempo together through references. Meter and tempo
    // are here only to receive their values.
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    AModel.GetABCBuffer().Section_Title.GetMelodyInfo(meter, key, tempo);
    return key;
}

} // namespace

// Ends the current run of typed notes and passes ADone through, so a caller can reset and return
// in one statement. The count drops to 0 even when ADone is false.
// Operation_ToggleDVGroup_CaretOrSelction reads the count to tell whether exactly one note has
// just been typed.
bool Editor::ResetTypedNoteCount(bool ADone)
{
    FSession.TypedNoteCount = 0;
    return ADone;
}

// A failed guard means the command did not apply in this state, so the run of typed notes goes on.
// Any other result ends the run, even one that counts as not done. With a count of 1, a barline
// command outside standard mode leaves 1, while one that gets past the guard leaves 0.
bool Editor::ResetTypedNoteCount(TNvx4EditResult AResult)
{
    if (AResult == erGuardFailed)
        return false;
    return ResetTypedNoteCount(EditResult_Done(AResult));
}

// ===========================================================================
// Insertion at the caret
// ===========================================================================

bool Editor::Operation_InsertSymbol_SingleNote(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration)
{
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    // The tick and the MIDI note are recorded before the edit runs, so they describe the latest
    // attempt in standard mode, also when the planner then refuses the note.
    LastNoteInsertInfo.TickCount = static_cast<uint32_t>(GetTickCount32());
    // The mask keeps the value within 0 to 127 before it is narrowed to a byte: 60 stays 60, while
    // 130 would wrap to 2.
    LastNoteInsertInfo.MidiNote = static_cast<uint8_t>(APitch.ToMidiNote(0) & 0x7F);
    TrecNvx4MusicPureNote note;
    note.Initialize(APitch, ADuration);
    // The planner writes this flag through the captured reference. It has its meaning only after
    // RunEdit has returned, and is read below for the typed-note count.
    bool bBarlineInsertted = false;
    const bool bDone = EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertSymbol_PureNote_Caret(&note, APlan.Items, APlan.Selection(), bBarlineInsertted);
        },
        ScrollToCaret()));
    // The usage counter and the sound belong to notes that really went in. Both hooks are optional
    // and are tested before the call.
    if (bDone) {
        if (FServices.UsageInfo_IncNotesEntered)
            FServices.UsageInfo_IncNotesEntered();
        if (FServices.NotePreview_PlayCaretNote)
            FServices.NotePreview_PlayCaretNote();
    }
    // When a barline went in along with the note, the count starts again at 1; otherwise it grows
    // by one. After three typed notes a fourth gives 4, or 1 if it brought a barline with it.
    FSession.TypedNoteCount = bBarlineInsertted ? 1 : FSession.TypedNoteCount + 1;
    // The follow-up on the new model: a line break when the line grew too wide.
    if (bDone)
        RunEdit(
            true,
            [](TModel& AModel, TPlan& APlan) { return AModel.CanInsertReturnIfOverWidth(APlan.Items, APlan.Selection()); },
            ScrollToCaret());
    // The result speaks of the note alone. The line break is a second edit with its own plan, and
    // a refusal there, as when the line still fits, does not turn a typed note into a failure.
    return bDone;
}

bool Editor::Operation_InsertSymbol_SingleNote(int ADigit, int AOctave, int AAccidental, TNvx4Duration ADuration)
{
    TrecNvx4Pitch pitch;
    // Digits 0 to 7 give a normal pitch. Any other value, such as -1 or 8, gives the cross-shaped
    // drum note, and the octave and accidental are then ignored.
    if (ADigit >= 0 && ADigit <= 7)
        pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    else
        pitch.Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), false);
    return Operation_InsertSymbol_SingleNote(pitch, ADuration);
}

// The mode test is passed as the guard instead of being an early return. That lets
// ResetTypedNoteCount tell a command given in the wrong mode, which keeps the typed-note count,
// from an attempt at the caret, which clears it.
bool Editor::Operation_InsertSymbol_Barline(TNvx4BarlineStyle Style)
{
    return ResetTypedNoteCount(RunEdit(
        EditMode_IsStandard(),
        [Style](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertSymbol_Barline_Caret(Style, APlan.Items, APlan.Selection());
        },
        ScrollToCaret()));
}

bool Editor::Operation_InsertOrReplaceBarline_Caret(TNvx4BarlineStyle Style)
{
    return ResetTypedNoteCount(RunEdit(
        EditMode_IsStandard(),
        [Style](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertOrReplaceBarline_Style_Caret(Style, APlan.Items, APlan.Selection());
        },
        ScrollToCaret()));
}

bool Editor::Operation_InsertOrToggleBarline_Style()
{
    const TNvx4EditResult result = RunEdit(
        EditMode_IsStandard(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertOrToggleBarline_Style_Caret(APlan.Items, APlan.Selection());
        },
        ScrollToCaret());
    // Sounding notes are cut off only when the score was changed. A refused toggle leaves the
    // playback alone.
    if (result == erApplied && FServices.NotePreview_AllNotesOff)
        FServices.NotePreview_AllNotesOff(true);
    return ResetTypedNoteCount(result);
}

bool Editor::Operation_InsertSymbol_AccompMarker(bool bEnd)
{
    return ResetTypedNoteCount(RunEdit(
        EditMode_IsStandard(),
        [bEnd](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertSymbol_AccompMarker_Caret(bEnd, APlan.Items, APlan.Selection());
        },
        ScrollToCaret()));
}

// The planner captures Meter by reference, which holds because RunEdit calls it before returning.
// Keeping the lambda for later use would need a copy.
bool Editor::Operation_InsertSymbol_Meter(const TrecNvx4Meter& Meter)
{
    return ResetTypedNoteCount(RunEdit(
        EditMode_IsStandard(),
        [&Meter](TModel& AModel, TPlan& APlan) {
            return AModel.CanInsertSymbol_Meter_Caret(Meter, APlan.Items, APlan.Selection());
        },
        ScrollToCaret()));
}

bool Editor::Operation_InsertSymbol_Return()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandardOrLayout() || !model)
        return false;
    const int32_t caret = model->GetCaretEditPos();
    // A line break counts as splitting a measure when the caret is neither at the start nor the
    // end of a line and its symbol is neither a barline nor a text. With the caret on a note in
    // mid-line the hint comes up; on the barline after it the break goes in without a question.
    const bool bSplitsMeasure = !model->CaretPos_IsLineStart() && !model->CaretPos_IsLineEnd() &&
                                !model->Basic_IsBarline(caret) && !model->Basic_IsText(caret);
    // The hint comes before the edit, so declining it leaves the score and the undo list as they
    // were.
    if (bSplitsMeasure && !GetDialogProvider().ShowOperationHint(ofhtInsertReturnAfterNote, QString()))
        return false;
    return EditResult_Done(RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) { return AModel.CanInsertSymbol_Return_Caret(APlan.Items, APlan.Selection()); },
        ScrollToCaret()));
}

bool Editor::Operation_AddLongRest_CaretOrSelection()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.LongRest_CanAdd_CaretOrSelection(Text(LongRestText), APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_InsertMeter_WithDialog()
{
    TrecNvx4FormInfo_EditMeter info;
    if (!GetDialogProvider().ShowFormEditMeter(info))
        return false;
    // The index -1 stands for no double-clicked meter. With setAdd the place comes from the caret
    // and the index is not looked at.
    return Operation_EditSymbol_Meter(setAdd, -1, info.Value, false);
}

bool Editor::Operation_InsertText_WithDialog()
{
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    // A trial run with bOnlyCalc and the default text asks whether a text can go in at the caret
    // at all. If not, the user never sees the dialog. The real insertion at the end takes the same
    // route with the text typed there.
    if (!Operation_EditSymbol_Text(setAdd, -1, info.Text_ABC, true))
        return false;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const int32_t line = model->GetLineIndexOfCaret();
    const int32_t first = model->Line_GetFirstBasicIndex(line);
    const TNvx4Symbol* firstSymbol = model->Basic_GetSymbol(first);
    // The preview is placed relative to the first symbol of the caret's line. Without such a
    // symbol there is no reference point, and the command ends before the dialog.
    if (!firstSymbol)
        return false;
    info.ForPreview_FirstSymbolRefPt = firstSymbol->GetPos();
    // At the start of a line nothing stands to the left of the new text, so its preview begins at
    // the page margin plus the line's indent and the left-hand text is empty.
    if (model->CaretPos_IsLineStart()) {
        info.ForPreview_X_Left = GetDocOptions().Param_Paper.MarginLeft + model->Line_GetIndent(line);
        info.ForPreview_ABCText_Left.clear();
    } else {
        const int32_t caret = model->GetCaretEditPos();
        const TNvx4Symbol* caretSymbol = model->Basic_GetSymbol(caret);
        // Elsewhere the new text begins at the right edge of the caret's symbol plus the
        // note-to-other gap. An edge at 120 with a gap of 6 puts it at 126. Without a caret symbol
        // the edge counts as 0.
        const float right = caretSymbol ? caretSymbol->GetBoundsWithPos().GetRight() : 0.0f;
        info.ForPreview_X_Left = right + DigitWidthCoefToValue(GetDocOptions().Param_HorzSpacing_Gap.Note_Other);
        // The line's text from its first symbol up to the caret goes along, so that the preview
        // can show what stands before the new text.
        info.ForPreview_ABCText_Left =
            model->GetABCTextFromBasicIndexRange(TQkRange::Create2(first, caret), false, false);
    }
    if (!GetDialogProvider().ShowFormEditText(info))
        return false;
    return Operation_EditSymbol_Text(setAdd, -1, info.Text_ABC, false);
}

// ===========================================================================
// Editing one symbol by edit type
// ===========================================================================

bool Editor::Operation_EditSymbol_Barline(TNvx4SymbolEditType AEditType, int32_t ABarlineForDblClick,
                                          TNvx4SymbolElementEditTypes_Barline SymbolElementEditType,
                                          const TrecNvx4SymbolBarline& Value, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // The edit type and the mode choose among three targets: setAdd works to the right of the
    // caret, extend mode works on the highlighted barline with whatever other type is given, and
    // standard mode only changes the double-clicked one. Removal is therefore possible only
    // through the highlight.
    if (AEditType == setAdd) {
        const bool bGuard = EditMode_IsStandard() && model->Selection_IsEmpty() && model->Highlight_IsEmpty();
        return EditResult_Done(RunEdit(
            bGuard,
            [&](TModel& AModel, TPlan& APlan) {
                if (!AModel.CanEditSymbol_Barline(setAdd, AModel.GetCaretRightPos(), Value, SymbolElementEditType,
                                                  APlan.Items))
                    return false;
                // The planner still sees the score without the new symbol, so the selection is
                // worked out in advance for the state after the insertion. It is set only once the
                // edit itself has been accepted.
                APlan.Selection(AModel.Selection_GetNewSelectionAfterInsertSymbol());
                return true;
            },
            ScrollToCaret(bOnlyCalc)));
    }
    if (EditMode_IsExtend() && model->Highlight_IsBarline()) {
        return EditResult_Done(RunEdit(
            true,
            [&](TModel& AModel, TPlan& APlan) {
                // Even a changed barline is no longer highlighted.
                APlan.Highlight();
                return AModel.CanEditSymbol_Barline(AEditType, AModel.Highlight_GetBasicIndex(), Value,
                                                    SymbolElementEditType, APlan.Items);
            },
            KeepView(bOnlyCalc)));
    }
    // With no highlighted barline in extend mode, only a change in standard mode is left. A
    // removal fails this guard.
    return EditResult_Done(RunEdit(
        AEditType == setChange && EditMode_IsStandard(),
        [&](TModel& AModel, TPlan& APlan) {
            return AModel.CanEditSymbol_Barline(setChange, ABarlineForDblClick, Value, SymbolElementEditType,
                                                APlan.Items);
        },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_EditSymbol_AccompMarker(TNvx4SymbolEditType AEditType, int32_t AAccompMarkerForDblClick,
                                               const TrecNvx4SymbolAccompMarker& Value, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // In standard mode a non-negative index wins over the branches below, whatever the edit type.
    // A marker is therefore added at the caret only when the index is negative, such as -1.
    if (EditMode_IsStandard() && AAccompMarkerForDblClick >= 0) {
        return EditResult_Done(RunEdit(
            true,
            [&](TModel& AModel, TPlan& APlan) {
                return AModel.CanEditSymbol_AccompMarker(AEditType, AAccompMarkerForDblClick, Value, APlan.Items);
            },
            KeepView(bOnlyCalc)));
    }
    // Here the target is the highlighted marker. The highlight in the plan is replaced by an empty
    // one, so the marker loses its highlight also when it was merely changed.
    if (AEditType != setAdd && model->Highlight_IsAccompMarker()) {
        return EditResult_Done(RunEdit(
            true,
            [&](TModel& AModel, TPlan& APlan) {
                APlan.Highlight();
                return AModel.CanEditSymbol_AccompMarker(AEditType, AModel.Highlight_GetBasicIndex(), Value,
                                                         APlan.Items);
            },
            KeepView(bOnlyCalc)));
    }
    // What remains is adding at the caret. A change or removal that found no target above fails
    // this guard.
    return EditResult_Done(RunEdit(
        AEditType == setAdd && model->Selection_IsEmpty() && model->Highlight_IsEmpty(),
        [&](TModel& AModel, TPlan& APlan) {
            if (!AModel.CanEditSymbol_AccompMarker(setAdd, AModel.GetCaretRightPos(), Value, APlan.Items))
                return false;
            APlan.Selection(AModel.Selection_GetNewSelectionAfterInsertSymbol());
            return true;
        },
        ScrollToCaret(bOnlyCalc)));
}

bool Editor::Operation_EditSymbol_Meter(TNvx4SymbolEditType AEditType, int32_t AMeterForDblClick,
                                        const TrecNvx4SymbolMeter& NewValue, bool bOnlyCalc)
{
    if (!GetSimpleBuffer())
        return false;
    if (AEditType == setAdd) {
        return EditResult_Done(RunEdit(
            EditMode_IsStandard(),
            [&](TModel& AModel, TPlan& APlan) {
                if (!AModel.CanEditSymbol_Meter(setAdd, AModel.GetCaretRightPos(), NewValue, APlan.Items))
                    return false;
                APlan.Selection(AModel.Selection_GetNewSelectionAfterInsertSymbol());
                return true;
            },
            ScrollToCaret(bOnlyCalc)));
    }
    // Outside standard mode the target is the highlighted meter, so the double-click index is not
    // used. The planner also receives the plan's highlight and decides what is highlighted
    // afterwards.
    if (!EditMode_IsStandard()) {
        return EditResult_Done(RunEdit(
            true,
            [&](TModel& AModel, TPlan& APlan) {
                return AModel.CanEditSymbol_Meter_Highlight(AEditType, NewValue, APlan.Items, APlan.Highlight());
            },
            KeepView(bOnlyCalc)));
    }
    // Additions have returned above and removals fail this guard, so passing setChange as a fixed
    // value matches the request that gets here. The target is the double-clicked meter.
    return EditResult_Done(RunEdit(
        AEditType != setRemove,
        [&](TModel& AModel, TPlan& APlan) {
            return AModel.CanEditSymbol_Meter(setChange, AMeterForDblClick, NewValue, APlan.Items);
        },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_EditSymbol_Return(TNvx4SymbolEditType AEditType, int32_t AReturnForDblClick,
                                         const TrecNvx4SymbolReturn& Value, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // A return is not removed through this method; setRemove is turned down before any target is
    // looked for.
    if (!model || AEditType == setRemove)
        return false;
    if (AEditType == setAdd) {
        const bool bGuard = EditMode_IsStandard() && model->Selection_IsEmpty() && model->Highlight_IsEmpty();
        return EditResult_Done(RunEdit(
            bGuard,
            [&](TModel& AModel, TPlan& APlan) {
                if (!AModel.CanEditSymbol_Return(setAdd, AModel.GetCaretRightPos(), Value, APlan.Items))
                    return false;
                // The caret stays left of the line break, on both ends.
                TrecNvx4Selection& selection = APlan.Selection(AModel.Selection_GetNewSelectionAfterInsertSymbol());
                // TrecNvx4Selection keeps a caret position for each end. Both need the same side,
                // or the stored selection would have ends that differ although nothing is
                // selected.
                selection.CaretPos_Start.bRight = false;
                selection.CaretPos_End.bRight = false;
                return true;
            },
            ScrollToCaret(bOnlyCalc)));
    }
    // The index stays -1 until the current mode yields a target, and -1 then fails the guard of
    // the edit below.
    int32_t index = -1;
    switch (FEditMode) {
    case emStandard:
        // A double-clicked return comes first. Otherwise the return that closes the caret's
        // paragraph is taken, but only while nothing is selected.
        if (model->Basic_IsReturn(AReturnForDblClick))
            index = AReturnForDblClick;
        else if (model->Selection_IsEmpty())
            index = model->Paragraph_GetReturnBasicIndex(model->GetCaretEditPos());
        break;
    case emExtend:
        if (model->Highlight_IsReturn())
            index = model->Highlight_GetBasicIndex();
        break;
    // Layout mode has no use for the double-click index: the caret's paragraph decides, provided
    // that nothing is selected or highlighted.
    case emLayout:
        if (model->Selection_IsEmpty() && model->Highlight_IsEmpty())
            index = model->Paragraph_GetReturnBasicIndex(model->GetCaretEditPos());
        break;
    default: break;
    }
    return EditResult_Done(RunEdit(
        index >= 0,
        [&](TModel& AModel, TPlan& APlan) { return AModel.CanEditSymbol_Return(setChange, index, Value, APlan.Items); },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_EditCurrParagraphAttribute(bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !(EditMode_IsStandard() || EditMode_IsLayout()) || !model->Selection_IsEmpty() ||
        !model->Highlight_IsEmpty())
        return false;
    const int32_t caret = model->GetCaretEditPos();
    const int32_t ret = model->Paragraph_GetReturnBasicIndex(caret);
    const int32_t last = model->Paragraph_GetLastBasicIndexFromBasicIndex(caret);
    // The paragraph needs either a return to change or a last symbol to put a new return after.
    // Without both there is nothing to work on.
    if (ret < 0 && last < 0)
        return false;
    // Whether the command is possible is known at this point, so a mere question is answered
    // without opening the dialog.
    if (bOnlyCalc)
        return true;
    TrecNvx4FormInfo_EditReturn info;
    info.SetToDefault();
    info.EditType = setChange;
    // The dialog begins with the default values, and an existing return replaces them with its own
    // record. For a paragraph without a return the defaults stay.
    if (const auto* symbol = ret >= 0 ? Symbol_As<TNvx4SymbolReturn>(model->Basic_GetSymbol(ret)) : nullptr)
        info.Value = symbol->SymbolRec;
    if (!GetDialogProvider().ShowFormEditReturn(info))
        return false;
    if (ret >= 0)
        return Operation_EditSymbol_Return(setChange, ret, info.Value, false);
    // The last paragraph of a score ends without a return: it gets one.
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The new return goes right behind the paragraph's last symbol: with that symbol at index
        // 11 it is inserted at 12. Of the dialog's values only the private options are handed on.
        return AModel.CanInsertSymbol_Return(last + 1, info.Value.PrivateOptions, APlan.Items);
    }, KeepView()));
}

bool Editor::Operation_EditSymbol_Text(TNvx4SymbolEditType AEditType, int32_t ATextForDblClick,
                                       const QString& NewText_ABC, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            // The highlight and the selection are stored as they are unless
            // the planner moves the caret.
            APlan.Highlight(AModel.Highlight_Get());
            // The variable is a reference into the plan, so whatever the planner writes to it is
            // what gets stored. A copy here would lose the caret's move.
            TrecNvx4Selection& selection = APlan.Selection(AModel.Selection_Get());
            switch (AEditType) {
            case setAdd: return AModel.CanInsertSymbol_Text_Caret(NewText_ABC, APlan.Items, selection);
            case setChange: {
                TrecNvx4SymbolText record;
                record.Initialize(NewText_ABC);
                // The double-click index counts only in standard mode. In extend mode the
                // highlighted symbol is the target and must be a text, and any other mode refuses
                // the change.
                if (EditMode_IsStandard())
                    return AModel.CanEditSymbol_Text(setChange, ATextForDblClick, record, APlan.Items);
                return EditMode_IsExtend() && AModel.Highlight_IsText() &&
                       AModel.CanEditSymbol_Text(setChange, AModel.Highlight_GetBasicIndex(), record, APlan.Items);
            }
            case setRemove:
                return EditMode_IsStandard() &&
                       AModel.CanDeleteBasicSymbol_Caret(AModel.Basic_IsText(AModel.GetCaretEditPos()), APlan.Items,
                                                         selection);
            }
            return false;
        },
        ScrollToCaret(bOnlyCalc)));
}

// ===========================================================================
// Changing notes
// ===========================================================================

bool Editor::Operation_ChangeNote_SetDuration_Caret(TNvx4Duration NewDuration)
{
    // The mode is tested ahead of the guard so that the user gets a message; a failed guard alone
    // would only return false.
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeOnly));
        return false;
    }
    // The model is tested first, so the caret check is skipped when no score is loaded.
    return ResetTypedNoteCount(RunEdit(GetSimpleBuffer() && CheckCaretWithoutSelection(),
                                       [NewDuration](TModel& AModel, TPlan& APlan) {
                                           return AModel.CanChangeNote_SetDuration_Caret(NewDuration,
                                                                                         APlan.SingleItem());
                                       }));
}

bool Editor::Operation_ChangeNote_SetDuration_CaretOrSelection(TNvx4Duration NewDuration)
{
    return ResetTypedNoteCount(RunEdit(EditMode_IsStandard(), [NewDuration](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeNote_SetDuration_CaretOrSelection(NewDuration, APlan.Items);
    }));
}

bool Editor::Operation_ChangeNote_ToggleDuration_Caret(bool bPrev, bool bDetail)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // The new duration is derived from the note to the left of the caret. Any other symbol there
    // ends the command before an edit begins.
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetCaretLeftPos());
    if (!note)
        return false;
    // The duration is toggled in a local variable, and the note itself changes only through the
    // edit that follows. This keeps the change within the undo step and clears the typed-note
    // count on the way.
    TNvx4Duration duration = note->GetDuration();
    Duration_Toggle(duration, bPrev, bDetail);
    return Operation_ChangeNote_SetDuration_Caret(duration);
}

bool Editor::Operation_ChangeNote_ToggleRightDot_CaretOrSelection()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // The symbol at the start of the range sets the duration for the whole command: its dot is
    // toggled once and the result is passed on for the caret or selection. The notes are not
    // toggled one by one, and a range that begins with a barline is refused.
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetBasicIndexRangeFromSelection(false).StartIndex);
    if (!note)
        return false;
    TNvx4Duration duration = note->GetDuration();
    Duration_ToggleRightDot(duration);
    return Operation_ChangeNote_SetDuration_CaretOrSelection(duration);
}

bool Editor::Operation_ChangeNote_ToggleRightline_CaretOrSelection()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // As with the right dot, one new duration is derived from the first symbol of the range, which
    // has to be a note, and then set for the caret or the entire selection.
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetBasicIndexRangeFromSelection(false).StartIndex);
    if (!note)
        return false;
    TNvx4Duration duration = note->GetDuration();
    Duration_ToggleRightline(duration);
    return Operation_ChangeNote_SetDuration_CaretOrSelection(duration);
}

bool Editor::Operation_ChangeNote_ToggleUnderline_Caret(bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) { return AModel.CanChangeNote_ToggleUnderline_Caret(APlan.SingleItem()); },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_ToggleUnderline_Selection(bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsStandard(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanToggleUnderline_Selection(APlan.Items, APlan.Selection()); },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_ToggleUnderline_CaretOrSelection(bool bOnlyCalc)
{
    // This mode test covers both branches, since the caret version does not test the mode itself
    // and is called from here with that already settled.
    if (!EditMode_IsStandard())
        return false;
    const bool bDone = Selection_IsEmpty() ? Operation_ChangeNote_ToggleUnderline_Caret(bOnlyCalc)
                                           : Operation_ToggleUnderline_Selection(bOnlyCalc);
    // Asking whether it can be done is no attempt.
    return bOnlyCalc ? bDone : ResetTypedNoteCount(bDone);
}

bool Editor::Operation_SetUnderline_CaretOrSelection(int32_t Count)
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [Count](TModel& AModel, TPlan& APlan) {
        return AModel.CanSetUnderline_CaretOrSelection(Count, APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_ChangeNote_ToggleAccidental_CaretOrSelection()
{
    return EditResult_Done(RunEdit(true, [](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeNote_ToggleAccidental_CaretOrSelection(APlan.Items);
    }));
}

bool Editor::Operation_ChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental NewValue, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsStandard(),
        [NewValue](TModel& AModel, TPlan& APlan) {
            return AModel.CanChangeNote_SetAccidental_CaretOrSelection(NewValue, APlan.Items);
        },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_ChangeNote_Octave(bool bDecrease)
{
    return EditResult_Done(RunEdit(true, [bDecrease](TModel& AModel, TPlan& APlan) {
        // The selection is tried first, and the caret's note only if that planner refuses. The
        // short circuit ensures that a single plan is never filled by both after a success. The
        // caret planner writes one item instead of a list.
        return AModel.CanChangeNote_Octave_Selection(bDecrease, APlan.Items) ||
               AModel.CanChangeNote_Octave_Caret(bDecrease, APlan.SingleItem());
    }));
}

bool Editor::Operation_ChangeNote_Pitch_Selection(const TrecNvx4Pitch& NewPitch)
{
    return EditResult_Done(RunEdit(true, [&NewPitch](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeNote_Pitch_Selection(NewPitch, APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_ChangeNote_ToggleArticulation()
{
    const TNvx4EditResult result = RunEdit(true, [](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeNote_ToggleArticulation_Caret(APlan.SingleItem());
    });
    // The hint follows every result that is not done, so the user learns where the caret has to
    // stand.
    if (!EditResult_Done(result))
        GetDialogProvider().ShowOperationFailedHint(Text(MsgArticulationNeedsCaret));
    return EditResult_Done(result);
}

bool Editor::Operation_AddOrRemoveArticulation(TNvx4Articulation NewValue, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsStandard(),
        [NewValue](TModel& AModel, TPlan& APlan) {
            return AModel.CanAddArticulation_CaretOrSelection(NewValue, true, APlan.Items);
        },
        KeepView(bOnlyCalc)));
}

bool Editor::Operation_AdjustDrumChar_Highlight(bool bPrevChar)
{
    return EditResult_Done(RunEdit(true, [bPrevChar](TModel& AModel, TPlan& APlan) {
        return AModel.CanAdjustDrumChar(AModel.Highlight_GetBasicIndex(), bPrevChar, APlan.SingleItem());
    }));
}

bool Editor::Operation_ChangeShouFengQinChordType_Caret(QChar NewChordType)
{
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeOnly));
        return false;
    }
    return EditResult_Done(RunEdit(
        GetSimpleBuffer() && CheckCaretWithoutSelection(),
        [NewChordType](TModel& AModel, TPlan& APlan) {
            return AModel.CanChangeShouFengQinChordType(AModel.GetCaretEditPos(), NewChordType, APlan.SingleItem());
        },
        ScrollToCaret()));
}

bool Editor::Operation_SetPitchesOfLeftGrace_Caret_WithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model || !model->Selection_IsEmpty())
        return false;
    // The grace notes belong to the note on the left of the caret. Unlike the silent returns
    // above, a missing note is explained to the user, because the command starts from a caret
    // position that is easily misplaced.
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetCaretLeftPos());
    if (!note) {
        ShowMessage(Text(MsgNoNoteLeftOfCaret));
        return false;
    }
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmLeftGrace;
    info.MainPitch = note->GetMainNotePitch();
    info.OldPitches = note->GetGracePitches();
    // The new pitches start out as the present ones, so the dialog opens on what the note already
    // has. Only NewPitches goes to the planner afterwards.
    info.NewPitches = info.OldPitches;
    if (!GetDialogProvider().ShowFormSelectPitches(info))
        return false;
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        return AModel.CanSetPitchesOfLeftGrace(AModel.GetCaretEditPos(), info.NewPitches, APlan.SingleItem());
    }));
}

bool Editor::Operation_SetPitchesOfRightGrace_Caret_WithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckCaretWithoutSelection())
        return false;
    // The index is taken once, checked to be a note and reused after the dialog, so the grace
    // notes go to the very note whose main pitch the dialog was given.
    const int32_t index = model->GetCaretEditPos();
    const TNvx4SymbolNote* note = NoteAt(*model, index);
    if (!note)
        return false;
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmRightGrace;
    info.MainPitch = note->GetMainNotePitch();
    if (!GetDialogProvider().ShowFormSelectPitches(info))
        return false;
    return EditResult_Done(RunEdit(true, [index, &info](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddRightGrace(index, info.NewPitches, APlan.SingleItem());
    }));
}

bool Editor::Operation_Transpose_CaretOrSelection_WithoutDialog(int32_t Offset, bool bSemitone)
{
    const TNvx4EditResult result =
        RunEdit(EditMode_IsStandard(), [Offset, bSemitone](TModel& AModel, TPlan& APlan) {
            return AModel.CanTranspose_CaretOrSelection(Offset, bSemitone, false, APlan.Items, APlan.Selection());
        });
    // The caret's note is played only after a transposition that was applied, so a refused one
    // stays silent.
    if (result == erApplied && FServices.NotePreview_PlayCaretNote)
        FServices.NotePreview_PlayCaretNote();
    return EditResult_Done(result);
}

bool Editor::Operation_Transpose_Selection_WithDialog_Semitone()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    if (!model)
        return false;
    TrecNvx4FormInfo_Transpose info;
    const TQkRange selected = model->Selection_GetBasicRange();
    // The dialog's old key is the one in force at the first note of the selection. Without a
    // selection it is the key from the title block.
    info.OldKey = selected.IsInvalidOrEmpty() ? GetInitKey(*model)
                                              : model->Basic_GetKey(model->Basic_FindFirstNote(selected));
    if (!GetDialogProvider().ShowFormTranspose(info))
        return false;
    // The transposition, then on the new model the naturals that keep the
    // transposed notes' pitches, as one undo step; the selection is stored
    // with the second. A refusal leaves an empty list: the steps then change
    // nothing but still redraw and push the step.
    TrecNvx4Selection selection;
    // Both locals carry data from the planner to the refining step, which captures them by
    // reference. They are declared outside the lambdas because they must live until RunEdit has
    // finished both passes.
    std::vector<TNvx4MidiNoteArray> before;
    TrecNvx4EditOptions options = KeepView();
    options.Refine = [&](TModel& AModel, TPlan& APlan) {
        // These are the pitches after the transposition, read from the new model. Compared with
        // the earlier ones and the offset, they show which notes need an accidental. The items
        // start at the first index of the selection's range.
        const std::vector<TNvx4MidiNoteArray> after = AModel.ForTranspose_GetMidiNotesArray_Selection(true);
        const TQkRange range = AModel.GetBasicIndexRangeFromSelection(true);
        AModel.ForTranspose_ModifyAccidental(before, after, info.Offset, range.StartIndex, APlan.Items);
        APlan.Selection(selection);
    };
    return EditResult_Done(RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) {
            selection = AModel.Selection_Get();
            AModel.CanTranspose_Semitone_Selection(info.Offset, true, APlan.Items, selection);
            // The old pitches have to be read here, while the model is still untransposed. Read in
            // the refining step they would equal the new ones, and the comparison would have
            // nothing to go by.
            before = AModel.ForTranspose_GetMidiNotesArray_Selection(true);
            return true;
        },
        options));
}

// ===========================================================================
// Arcs and tuplet arcs
// ===========================================================================

bool Editor::AddOrExtendArc(int32_t ANote, bool bBackward, bool bHighlight, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return EditResult_Done(RunEdit(
        model && model->Basic_IsNote(ANote),
        [=](TModel& AModel, TPlan& APlan) {
            TNvx4ABCTextReplaceItems& items = APlan.Items;
            // Backward counts the arcs that end at the note, forward those that start there. With
            // none a new arc is added, with one that arc is extended, and with two or more the
            // request is refused. In each case bHighlight selects the planners that work from the
            // highlight instead of from the index.
            const int32_t arcs = bBackward ? AModel.GetArcCountEndsFrom(ANote) : AModel.GetArcCountStartsFrom(ANote);
            if (arcs == 0 && !bHighlight)
                return bBackward ? AModel.CanAddArc_From_Backward(ANote, items)
                                 : AModel.CanAddArc_From_Forward(ANote, items);
            if (arcs == 0)
                return bBackward ? AModel.CanAddArc_From_Highlight_Backward(items)
                                 : AModel.CanAddArc_From_Highlight_Forward(items);
            if (arcs == 1 && !bHighlight)
                return AModel.CanExtendArc_FromBasicIndex(ANote, true, bBackward, items);
            if (arcs == 1)
                return bBackward ? AModel.CanExtendArc_From_Highlight_Backward(items)
                                 : AModel.CanExtendArc_From_Highlight_Forward(items);
            return false;
        },
        KeepView(bOnlyCalc)));
}

// The caret versions need standard mode and an empty selection. Whether the caret stands on a note
// is left to the guard in AddOrExtendArc.
bool Editor::Operation_AddOrExtendArc_From_Caret_Backward()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model || !model->Selection_IsEmpty())
        return false;
    return AddOrExtendArc(model->GetCaretEditPos(), true, false, false);
}

bool Editor::Operation_AddOrExtendArc_From_Caret_Forward()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model || !model->Selection_IsEmpty())
        return false;
    return AddOrExtendArc(model->GetCaretEditPos(), false, false, false);
}

// The highlight versions need extend mode and a highlighted note. The index passed on serves for
// the note test and the arc count, while the highlight planners find their note themselves.
bool Editor::Operation_AddOrExtendArc_From_Highlight_Backward()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model || !model->Highlight_IsNote())
        return false;
    return AddOrExtendArc(model->Highlight_GetBasicIndex(), true, true, false);
}

bool Editor::Operation_AddOrExtendArc_From_Highlight_Forward()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model || !model->Highlight_IsNote())
        return false;
    return AddOrExtendArc(model->Highlight_GetBasicIndex(), false, true, false);
}

bool Editor::AddOrRemoveArc(bool bBackward, bool bWithTuplet, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // A plain arc at the caret is handled by direction. A tuplet arc at the caret passes on to the
    // last edit of this method, where the direction plays no part.
    if (EditMode_IsStandard() && model->Selection_IsEmpty() && !bWithTuplet)
        return AddOrExtendArc(model->GetCaretEditPos(), bBackward, false, bOnlyCalc);
    // In extend mode the highlighted note decides and bWithTuplet has no effect.
    if (EditMode_IsExtend() && model->Highlight_IsNote())
        return AddOrExtendArc(model->Highlight_GetBasicIndex(), bBackward, true, bOnlyCalc);
    // Standard mode: a tuplet arc at the caret, or arcs toggled on the
    // selection; the selection is stored as the planner leaves it.
    const TNvx4EditResult result = RunEdit(
        EditMode_IsStandard(),
        [bWithTuplet](TModel& AModel, TPlan& APlan) {
            TrecNvx4Selection& selection = APlan.Selection(AModel.Selection_Get());
            // With an empty selection only a tuplet request can get this far in standard mode,
            // since plain arcs have returned above. That is why the caret branch adds a tuplet arc
            // without looking at bWithTuplet.
            return AModel.Selection_IsEmpty() ? AModel.CanAddTupletArc_Caret(APlan.Items)
                                              : AModel.CanToggleArc_Selection(bWithTuplet, APlan.Items, selection);
        },
        KeepView(bOnlyCalc));
    // Only an applied edit ends the run of typed notes. A question asked with bOnlyCalc, or a
    // refusal, leaves the count as it is.
    return result == erApplied ? ResetTypedNoteCount(true) : EditResult_Done(result);
}

bool Editor::Operation_AddOrRemoveArc_Backward(bool bWithTuplet, bool bOnlyCalc)
{
    return AddOrRemoveArc(true, bWithTuplet, bOnlyCalc);
}

bool Editor::Operation_AddOrRemoveArc_Forward(bool bWithTuplet, bool bOnlyCalc)
{
    return AddOrRemoveArc(false, bWithTuplet, bOnlyCalc);
}

bool Editor::Operation_AddOrRemoveTupletArc()
{
    if (EditMode_IsStandard() && !Selection_IsEmpty())
        Operation_AddTupletArc_Selection_WithDialog();
    return false;
}

bool Editor::Operation_AddTupletArc_Selection_WithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardMode())
        return false;
    const TQkRange range = model->Selection_GetBasicRange();
    // An arc that already spans exactly this range stands in the way of a tuplet arc. With the
    // user's consent it is removed as an edit of its own, and the command ends there; the message
    // asks for the command to be given again.
    if (model->ArcInfoArray_BasicIndexOf(range) >= 0) {
        if (!GetDialogProvider().MyYesNoBox(Text(MsgAskDeleteArcsAtEnds), Text(CaptionQuestion)))
            return false;
        // The arcs at the ends go; the selection stays as it is.
        RunEdit(true, [](TModel& AModel, TPlan& APlan) {
            // The planner needs a selection to write to. This local one takes its proposal and is
            // dropped, so it never enters the plan.
            TrecNvx4Selection selection;
            return AModel.CanToggleArc_Selection(false, APlan.Items, selection);
        });
        ShowMessage(Text(MsgArcsAtEndsDeleted));
        return true;
    }
    // The range is tested before the dialog opens, so the user does not fill in a form for a
    // selection that cannot take a tuplet arc.
    if (!model->CanAddTupletArc(range)) {
        ShowMessage(Text(MsgCannotAddTuplet));
        return false;
    }
    TrecNvx4FormInfo_AddTupletArc info;
    info.Meter = model->GetFinalMeterFromBasicIndex(range.StartIndex, true);
    info.ABCText = model->GetABCTextFromBasicIndexRange(range, true, true);
    // The number of selected symbols is the proposed tuplet number, so three notes suggest a
    // triplet. The dialog may change it, and the planner takes the number from there.
    info.TupletNumber = range.Length;
    if (const TNvx4SymbolNote* first = NoteAt(*model, range.StartIndex))
        info.UnderlineCount = first->GetUnderlineCount();
    // The count is kept from before the dialog, which may overwrite the one in info. Comparing the
    // two shows whether the user changed it; with 1 before and 1 after, the durations are not
    // touched.
    const int32_t underlines = info.UnderlineCount;
    if (!GetDialogProvider().ShowFormAddTupletArc(info))
        return false;
    // The tuplet arc with the dialog's number, and the dialog's underline
    // count on the notes when it was changed there: one undo step.
    return EditResult_Done(RunEdit(true, [&info, range, underlines](TModel& AModel, TPlan& APlan) {
        if (!AModel.CanAddOrReplaceArcWithTupletArc_FromBasicIndexRange(range, info.TupletNumber, APlan.Items))
            return false;
        // The duration changes are collected in a list of their own and then merged one by one
        // into the plan that already holds the arc. If the underline planner refuses, the list is
        // not used and the tuplet arc still goes in.
        TNvx4ABCTextReplaceItems durations;
        if (info.UnderlineCount != underlines && AModel.CanSetUnderline_Range(range, info.UnderlineCount, durations))
            for (const TrecNvx4ABCTextReplaceItem& item : durations)
                ABCTextReplaceItems_Add(APlan.Items, item);
        return true;
    }));
}

// Changes some values of the highlighted arc: the whole record is copied, AChange alters the copy,
// and the planner writes it back. Values that AChange does not touch are carried over. Without a
// highlighted arc the method returns false and AChange is not called.
bool Editor::SetArcABCInfo_Highlight(const std::function<void(TrecNvx4ArcABCInfo&)>& AChange)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const TNvx4SymbolArc* arc = model ? Symbol_As<TNvx4SymbolArc>(model->Highlight_GetSymbol()) : nullptr;
    if (!arc)
        return false;
    TrecNvx4ArcABCInfo info = arc->GetABCInfo();
    AChange(info);
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        return AModel.CanSetArcABCInfo_Highlight(info, APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operation_SetArcTuplet_Highlight(int32_t ATupletNumber)
{
    return SetArcABCInfo_Highlight([ATupletNumber](TrecNvx4ArcABCInfo& AInfo) { AInfo.TupletNumber = ATupletNumber; });
}

bool Editor::Operation_AdjustArcVertOffsetCoef_Highlight(float Delta)
{
    // Delta is added to the present offset and does not replace it: 0.5 with a Delta of 0.25
    // becomes 0.75, and a negative Delta moves the other way. The tuplet number above is set
    // outright instead.
    return SetArcABCInfo_Highlight([Delta](TrecNvx4ArcABCInfo& AInfo) { AInfo.ExtraVertOffsetCoef += Delta; });
}

// ===========================================================================
// Duration groups
// ===========================================================================

bool Editor::Operation_ToggleDVGroup_Caret()
{
    return EditResult_Done(RunEdit(
        EditMode_IsStandard(),
        [](TModel& AModel, TPlan& APlan) {
            // The planner reports through this flag whether it added a barline. The typed-note
            // count is not adjusted from it here; Operation_ToggleDVGroup_CaretOrSelction clears
            // the count after the toggle.
            bool bBarlineInsertted = false;
            return AModel.CanToggleDVGroup_Caret(APlan.Items, APlan.Selection(), bBarlineInsertted);
        },
        ScrollToCaret()));
}

bool Editor::Operation_ToggleDVGroup_Selection()
{
    // The selection stays as it is.
    return EditResult_Done(RunEdit(
        EditMode_IsStandard(),
        [](TModel& AModel, TPlan& APlan) {
            TrecNvx4Selection selection;
            return AModel.CanToggleDVGroup_Selection(APlan.Items, selection);
        },
        ScrollToCaret()));
}

bool Editor::Operation_ToggleDVGroup_CaretOrSelction()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    const TQkRange range = model->Selection_GetBasicRange();
    // With this option on, the shortcut opens a menu and leaves the change to the user's choice.
    // With it off, the group is toggled at once.
    if (GetApplicationOptions().General.bPopupMenuForDVGroupShortCutKey) {
        const bool bOneNoteSelected = range.Length == 1 && model->Basic_IsNote(range.StartIndex);
        // A single note just typed counts like a single selected one and leads to the duration
        // menu. After a second typed note the count is 2, and the same key offers the group menu.
        // The note test guards against a caret that has since moved to some other symbol.
        const bool bOneNoteTyped = model->Selection_IsEmpty() && FSession.TypedNoteCount == 1 &&
                                   model->Basic_IsNote(model->GetCaretLeftPos());
        if (bOneNoteSelected || bOneNoteTyped) {
            if (FView)
                FView->CreateAndPopupMenuForSetDuration_FromCaretOrSelection();
            return true;
        }
        return FView && FView->CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection();
    }
    // An invalid or empty range means that only the caret is there to work from. In both cases the
    // attempt clears the typed-note count, even if nothing was toggled.
    const bool bDone =
        range.IsInvalidOrEmpty() ? Operation_ToggleDVGroup_Caret() : Operation_ToggleDVGroup_Selection();
    return ResetTypedNoteCount(bDone);
}

// Returns the texts of the possible duration groups for the caret or selection, worked out under
// the two limits from the preferences. With bUpdateDVGroupItems the items found in the same pass
// replace FDVGroupItems; without it they are dropped, so a mere query leaves the stored ones
// intact. No score gives an empty list.
QStringList Editor::GetABCTextArrayForDVGroup(bool bUpdateDVGroupItems)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return {};
    const TrecNvx4References& references = GetReferences();
    std::vector<int32_t> items;
    QStringList texts = model->GetABCTextArrayForDVGroup_CaretOrSelection(references.bAllNotesMustBe4th,
                                                                          references.bStartAtFullBeat, items);
    if (bUpdateDVGroupItems)
        FDVGroupItems = std::move(items);
    return texts;
}

// ===========================================================================
// Paste, style and colour, highlight moves
// ===========================================================================

bool Editor::Operation_ClipBoard_StandardMode_Paste()
{
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    bool bPasteLyrics = false;
    // The question comes up only when the copied data holds lyrics. Answering no does not cancel
    // the command: the melody is then pasted without them.
    if (!FSession.ClipBoardData_StandardMode.LyricsInfoArray.empty())
        bPasteLyrics = GetDialogProvider().MyYesNoBox(Text(MsgAskPasteLyrics), Text(CaptionQuestion));
    TrecNvx4EditOptions options = ScrollToCaret();
    // Pasted verses name their anchors as the copied text did: written anew
    // within the paste's undo step.
    if (bPasteLyrics)
        options.Refine = [](TModel& AModel, TPlan& APlan) {
            AModel.LyricVersePrefix_NormalizeHorzLocation(true, APlan.Items);
        };
    const TNvx4EditResult result = RunEdit(
        true,
        [bPasteLyrics](TModel& AModel, TPlan& APlan) {
            return AModel.ClipBoard_StandardMode_CanPaste(bPasteLyrics, APlan.Items, APlan.Selection());
        },
        options);
    // The hint names the conditions for pasting, because a refusal may come from the copied data
    // as well as from a selection that is not empty.
    if (!EditResult_Done(result))
        GetDialogProvider().ShowOperationFailedHint(Text(MsgCannotPaste));
    return EditResult_Done(result);
}

bool Editor::Operation_RestoreSytleAndColor_Selection()
{
    return EditResult_Done(
        RunEdit(GetSimpleBuffer() && CheckSelectionNotEmpty_StandardMode(false), [](TModel& AModel, TPlan& APlan) {
            return AModel.CanRestoreStyleAndColor_FromSelection(APlan.Items, APlan.Selection());
        }));
}

bool Editor::Operation_SetSytleAndColor_Selection_WithDialog()
{
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection info;
    if (!GetDialogProvider().ShowFormSetNoteStyleAndColorFromSelection(info))
        return false;
    // The dialog offers two outcomes. Restoring ignores the style and colour values in info and
    // goes to the method above; otherwise the chosen values are passed on.
    if (info.bRestore)
        return Operation_RestoreSytleAndColor_Selection();
    return Operation_SetSytleAndColor_Selection(info.bForceUseSubStyle, info.SubStyleToForceUse, info.bAutoColor,
                                                info.Color);
}

bool Editor::Operation_MoveHighlight_BasicSymbol(bool bToLeft)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4Highlight highlight;
    // The model only works out the new highlight and fills it in. If the mode is wrong or no
    // symbol can be reached in that direction, the old highlight stays.
    if (!EditMode_IsExtend() || !model || !model->CanMoveHighlight_BasicSymbol(bToLeft ? mdLeft : mdRight, highlight))
        return false;
    // Moving the highlight changes no score text, so it bypasses RunEdit and leaves no undo step.
    // The highlight is set before the redraw so that the new one is drawn.
    SetHighlight(highlight);
    Redraw_Fast(false);
    return true;
}
