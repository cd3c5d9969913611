// The editing operations on notes, barlines and other basic symbols, and on
// the properties of notes, arcs, duration groups and the standard-mode
// paste. Each is one pass of the edit cycle: its guard, its planner, then
// ApplyPlan... (apply, store, Redraw, undo step) and its extras.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Note.h"

namespace {

const char* const MsgStandardModeOnly = "必须在标准模式下操作.";
const char* const MsgStandardModeRequired = "此操作要求必须在标准模式下进行.";
const char* const MsgArticulationNeedsCaret = "欲给某个音符添加或删除技法记号，需要先将光标定位到该音符的右侧.";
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

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// The note at a basic index; null for any other symbol.
const TNvx4SymbolNote* NoteAt(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    return Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(ABasicIndex));
}

// The return that closes the paragraph of a basic index; -1 when it ends otherwise.
int32_t Paragraph_GetReturnBasicIndex(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    const int32_t last = AModel.Paragraph_GetLastBasicIndexFromBasicIndex(ABasicIndex);
    return AModel.Basic_IsReturn(last) ? last : -1;
}

// The key of the document's title block.
int32_t GetInitKey(const TNvx4SimpleBuffer& AModel)
{
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    AModel.GetABCBuffer().Section_Title.GetMelodyInfo(meter, key, tempo);
    return key;
}

} // namespace

bool Editor::ResetTypedNoteCount(bool ADone)
{
    TypedNoteCount = 0;
    return ADone;
}

// ===========================================================================
// Insertion at the caret
// ===========================================================================

bool Editor::Operation_InsertSymbol_SingleNote(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    LastNoteInsertInfo.TickCount = static_cast<uint32_t>(GetTickCount32());
    LastNoteInsertInfo.MidiNote = static_cast<uint8_t>(APitch.ToMidiNote(0) & 0x7F);
    TrecNvx4MusicPureNote note;
    note.Initialize(APitch, ADuration);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    bool bBarlineInsertted = false;
    const bool bDone = model->CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarlineInsertted);
    if (bDone) {
        ApplyPlan_Selection(items, selection, true);
        if (FServices.UsageInfo_IncNotesEntered)
            FServices.UsageInfo_IncNotesEntered();
        if (FServices.NotePreview_PlayCaretNote)
            FServices.NotePreview_PlayCaretNote();
    }
    TypedNoteCount = bBarlineInsertted ? 1 : TypedNoteCount + 1;
    // The follow-up on the new model: a line break when the line grew too wide.
    if (bDone && (model = GetSimpleBuffer()) && model->CanInsertReturnIfOverWidth(items, selection))
        ApplyPlan_Selection(items, selection, true);
    return bDone;
}

bool Editor::Operation_InsertSymbol_SingleNote(int ADigit, int AOctave, int AAccidental, TNvx4Duration ADuration)
{
    TrecNvx4Pitch pitch;
    if (ADigit >= 0 && ADigit <= 7)
        pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    else
        pitch.Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), false);
    return Operation_InsertSymbol_SingleNote(pitch, ADuration);
}

bool Editor::Operation_InsertSymbol_Barline(TNvx4BarlineStyle Style)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const bool bDone = model->CanInsertSymbol_Barline_Caret(Style, items, selection);
    if (bDone)
        ApplyPlan_Selection(items, selection, true);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_InsertOrReplaceBarline_Caret(TNvx4BarlineStyle Style)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const bool bDone = model->CanInsertOrReplaceBarline_Style_Caret(Style, items, selection);
    if (bDone)
        ApplyPlan_Selection(items, selection, true);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_InsertOrToggleBarline_Style()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const bool bDone = model->CanInsertOrToggleBarline_Style_Caret(items, selection);
    if (bDone) {
        ApplyPlan_Selection(items, selection, true);
        if (FServices.NotePreview_AllNotesOff)
            FServices.NotePreview_AllNotesOff(true);
    }
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_InsertSymbol_AccompMarker(bool bEnd)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const bool bDone = model->CanInsertSymbol_AccompMarker_Caret(bEnd, items, selection);
    if (bDone)
        ApplyPlan_Selection(items, selection, true);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_InsertSymbol_Meter(const TrecNvx4Meter& Meter)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const bool bDone = model->CanInsertSymbol_Meter_Caret(Meter, items, selection);
    if (bDone)
        ApplyPlan_Selection(items, selection, true);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_InsertSymbol_Return()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandardOrLayout() || !model)
        return false;
    const int32_t caret = model->GetCaretEditPos();
    const bool bSplitsMeasure = !model->CaretPos_IsLineStart() && !model->CaretPos_IsLineEnd() &&
                                !model->Basic_IsBarline(caret) && !model->Basic_IsText(caret);
    if (bSplitsMeasure && !GetDialogProvider().ShowOperationHint(ofhtInsertReturnAfterNote, QString()))
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->CanInsertSymbol_Return_Caret(items, selection))
        return false;
    ApplyPlan_Selection(items, selection, true);
    return true;
}

bool Editor::Operation_AddLongRest_CaretOrSelection()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->LongRest_CanAdd_CaretOrSelection(Text(LongRestText), items, selection))
        return false;
    ApplyPlan_Selection(items, selection, false);
    return true;
}

bool Editor::Operation_InsertMeter_WithDialog()
{
    TrecNvx4FormInfo_EditMeter info;
    if (!GetDialogProvider().ShowFormEditMeter(info))
        return false;
    return Operation_EditSymbol_Meter(setAdd, -1, info.Value, false);
}

bool Editor::Operation_InsertText_WithDialog()
{
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    if (!Operation_EditSymbol_Text(setAdd, -1, info.Text_ABC, true))
        return false;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const int32_t line = model->GetLineIndexOfCaret();
    const int32_t first = model->Line_GetFirstBasicIndex(line);
    const TNvx4Symbol* firstSymbol = model->Basic_GetSymbol(first);
    if (!firstSymbol)
        return false;
    info.ForPreview_FirstSymbolRefPt = firstSymbol->GetPos();
    if (model->CaretPos_IsLineStart()) {
        info.ForPreview_X_Left = GetDocOptions().Param_Paper.MarginLeft + model->Line_GetIndent(line);
        info.ForPreview_ABCText_Left.clear();
    } else {
        const int32_t caret = model->GetCaretEditPos();
        const TNvx4Symbol* caretSymbol = model->Basic_GetSymbol(caret);
        const float right = caretSymbol ? caretSymbol->GetBoundsWithPos().GetRight() : 0.0f;
        info.ForPreview_X_Left = right + DigitWidthCoefToValue(GetDocOptions().Param_HorzSpacing_Gap.Note_Other);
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
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4ABCTextReplaceItems items;
    if (AEditType == setAdd) {
        if (!EditMode_IsStandard() || !model->Selection_IsEmpty() || !model->Highlight_IsEmpty())
            return false;
        if (!model->CanEditSymbol_Barline(setAdd, model->GetCaretRightPos(), Value, SymbolElementEditType, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan_Selection(items, model->Selection_GetNewSelectionAfterInsertSymbol(), true);
        return true;
    }
    if (EditMode_IsExtend() && model->Highlight_IsBarline()) {
        if (!model->CanEditSymbol_Barline(AEditType, model->Highlight_GetBasicIndex(), Value, SymbolElementEditType,
                                          items))
            return false;
        // Even a changed barline is no longer highlighted.
        if (!bOnlyCalc)
            ApplyPlan_Highlight(items, TrecNvx4Highlight(), false);
        return true;
    }
    if (AEditType == setChange && EditMode_IsStandard()) {
        if (!model->CanEditSymbol_Barline(setChange, ABarlineForDblClick, Value, SymbolElementEditType, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan(items, false);
        return true;
    }
    return false;
}

bool Editor::Operation_EditSymbol_AccompMarker(TNvx4SymbolEditType AEditType, int32_t AAccompMarkerForDblClick,
                                               const TrecNvx4SymbolAccompMarker& Value, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4ABCTextReplaceItems items;
    if (EditMode_IsStandard() && AAccompMarkerForDblClick >= 0) {
        if (!model->CanEditSymbol_AccompMarker(AEditType, AAccompMarkerForDblClick, Value, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan(items, false);
        return true;
    }
    if (AEditType != setAdd && model->Highlight_IsAccompMarker()) {
        if (!model->CanEditSymbol_AccompMarker(AEditType, model->Highlight_GetBasicIndex(), Value, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan_Highlight(items, TrecNvx4Highlight(), false);
        return true;
    }
    if (AEditType == setAdd && model->Selection_IsEmpty() && model->Highlight_IsEmpty()) {
        if (!model->CanEditSymbol_AccompMarker(setAdd, model->GetCaretRightPos(), Value, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan_Selection(items, model->Selection_GetNewSelectionAfterInsertSymbol(), true);
        return true;
    }
    return false;
}

bool Editor::Operation_EditSymbol_Meter(TNvx4SymbolEditType AEditType, int32_t AMeterForDblClick,
                                        const TrecNvx4SymbolMeter& NewValue, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4ABCTextReplaceItems items;
    if (AEditType == setAdd) {
        if (!EditMode_IsStandard() || !model->CanEditSymbol_Meter(setAdd, model->GetCaretRightPos(), NewValue, items))
            return false;
        if (!bOnlyCalc)
            ApplyPlan_Selection(items, model->Selection_GetNewSelectionAfterInsertSymbol(), true);
        return true;
    }
    if (!EditMode_IsStandard()) {
        TrecNvx4Highlight highlight;
        if (!model->CanEditSymbol_Meter_Highlight(AEditType, NewValue, items, highlight))
            return false;
        if (!bOnlyCalc)
            ApplyPlan_Highlight(items, highlight, false);
        return true;
    }
    if (AEditType == setRemove || !model->CanEditSymbol_Meter(setChange, AMeterForDblClick, NewValue, items))
        return false;
    if (!bOnlyCalc)
        ApplyPlan(items, false);
    return true;
}

bool Editor::Operation_EditSymbol_Return(TNvx4SymbolEditType AEditType, int32_t AReturnForDblClick,
                                         const TrecNvx4SymbolReturn& Value, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || AEditType == setRemove)
        return false;
    TNvx4ABCTextReplaceItems items;
    if (AEditType == setAdd) {
        if (!EditMode_IsStandard() || !model->Selection_IsEmpty() || !model->Highlight_IsEmpty())
            return false;
        if (!model->CanEditSymbol_Return(setAdd, model->GetCaretRightPos(), Value, items))
            return false;
        if (bOnlyCalc)
            return true;
        // The caret stays left of the line break, on both ends.
        TrecNvx4Selection selection = model->Selection_GetNewSelectionAfterInsertSymbol();
        selection.CaretPos_Start.bRight = false;
        selection.CaretPos_End.bRight = false;
        ApplyPlan_Selection(items, selection, true);
        return true;
    }
    int32_t index = -1;
    switch (FEditMode) {
    case emStandard:
        if (model->Basic_IsReturn(AReturnForDblClick))
            index = AReturnForDblClick;
        else if (model->Selection_IsEmpty())
            index = Paragraph_GetReturnBasicIndex(*model, model->GetCaretEditPos());
        break;
    case emExtend:
        if (model->Highlight_IsReturn())
            index = model->Highlight_GetBasicIndex();
        break;
    case emLayout:
        if (model->Selection_IsEmpty() && model->Highlight_IsEmpty())
            index = Paragraph_GetReturnBasicIndex(*model, model->GetCaretEditPos());
        break;
    default: break;
    }
    if (index < 0 || !model->CanEditSymbol_Return(setChange, index, Value, items))
        return false;
    if (!bOnlyCalc)
        ApplyPlan(items, false);
    return true;
}

bool Editor::Operation_EditSymbol_Text(TNvx4SymbolEditType AEditType, int32_t ATextForDblClick,
                                       const QString& NewText_ABC, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    const TrecNvx4Highlight highlight = GetHighlight();
    TrecNvx4Selection selection = GetSelection();
    TNvx4ABCTextReplaceItems items;
    bool bDone = false;
    switch (AEditType) {
    case setAdd: bDone = model->CanInsertSymbol_Text_Caret(NewText_ABC, items, selection); break;
    case setChange: {
        TrecNvx4SymbolText record;
        record.Initialize(NewText_ABC);
        if (EditMode_IsStandard())
            bDone = model->CanEditSymbol_Text(setChange, ATextForDblClick, record, items);
        else if (EditMode_IsExtend() && model->Highlight_IsText())
            bDone = model->CanEditSymbol_Text(setChange, model->Highlight_GetBasicIndex(), record, items);
        break;
    }
    case setRemove:
        if (EditMode_IsStandard())
            bDone = model->CanDeleteBasicSymbol_Caret(model->Basic_IsText(model->GetCaretEditPos()), items, selection);
        break;
    }
    if (!bDone || bOnlyCalc)
        return bDone;
    FRichEdit.ReplaceText(items);
    SetHighlight(highlight);
    SetSelection(selection);
    Redraw(true);
    UndoRedo_AddItem();
    return true;
}

// ===========================================================================
// Changing notes
// ===========================================================================

bool Editor::Operation_ChangeNote_SetDuration_Caret(TNvx4Duration NewDuration)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeOnly));
        return false;
    }
    if (!model || !CheckCaretWithoutSelection())
        return false;
    TrecNvx4ABCTextReplaceItem item;
    const bool bDone = model->CanChangeNote_SetDuration_Caret(NewDuration, item);
    if (bDone)
        ApplyPlan(item, false);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_ChangeNote_SetDuration_CaretOrSelection(TNvx4Duration NewDuration)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    const bool bDone = model->CanChangeNote_SetDuration_CaretOrSelection(NewDuration, items);
    if (bDone)
        ApplyPlan(items, false);
    return ResetTypedNoteCount(bDone);
}

bool Editor::Operation_ChangeNote_ToggleDuration_Caret(bool bPrev, bool bDetail)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetCaretLeftPos());
    if (!note)
        return false;
    TNvx4Duration duration = note->GetDuration();
    Duration_Toggle(duration, bPrev, bDetail);
    return Operation_ChangeNote_SetDuration_Caret(duration);
}

bool Editor::Operation_ChangeNote_ToggleRightDot_CaretOrSelection()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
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
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetBasicIndexRangeFromSelection(false).StartIndex);
    if (!note)
        return false;
    TNvx4Duration duration = note->GetDuration();
    Duration_ToggleRightline(duration);
    return Operation_ChangeNote_SetDuration_CaretOrSelection(duration);
}

bool Editor::Operation_ChangeNote_ToggleUnderline_Caret(bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4ABCTextReplaceItem item;
    if (!model || !model->CanChangeNote_ToggleUnderline_Caret(item))
        return false;
    if (!bOnlyCalc)
        ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_ToggleUnderline_Selection(bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->CanToggleUnderline_Selection(items, selection))
        return false;
    if (!bOnlyCalc)
        ApplyPlan_Selection(items, selection, false);
    return true;
}

bool Editor::Operation_ToggleUnderline_CaretOrSelection(bool bOnlyCalc)
{
    if (!EditMode_IsStandard())
        return false;
    const bool bDone = Selection_IsEmpty() ? Operation_ChangeNote_ToggleUnderline_Caret(bOnlyCalc)
                                           : Operation_ToggleUnderline_Selection(bOnlyCalc);
    // Asking whether it can be done is no attempt.
    return bOnlyCalc ? bDone : ResetTypedNoteCount(bDone);
}

bool Editor::Operation_SetUnderline_CaretOrSelection(int32_t Count)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->CanSetUnderline_CaretOrSelection(Count, items, selection))
        return false;
    ApplyPlan_Selection(items, selection, false);
    return true;
}

bool Editor::Operation_ChangeNote_ToggleAccidental_CaretOrSelection()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    if (!model || !model->CanChangeNote_ToggleAccidental_CaretOrSelection(items))
        return false;
    ApplyPlan(items, false);
    return true;
}

bool Editor::Operation_ChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental NewValue, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    if (!EditMode_IsStandard() || !model || !model->CanChangeNote_SetAccidental_CaretOrSelection(NewValue, items))
        return false;
    if (!bOnlyCalc)
        ApplyPlan(items, false);
    return true;
}

bool Editor::Operation_ChangeNote_Octave(bool bDecrease)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4ABCTextReplaceItems items;
    if (model->CanChangeNote_Octave_Selection(bDecrease, items)) {
        ApplyPlan(items, false);
        return true;
    }
    TrecNvx4ABCTextReplaceItem item;
    if (!model->CanChangeNote_Octave_Caret(bDecrease, item))
        return false;
    ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_ChangeNote_Pitch_Selection(const TrecNvx4Pitch& NewPitch)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model || !model->CanChangeNote_Pitch_Selection(NewPitch, items, selection))
        return false;
    ApplyPlan_Selection(items, selection, false);
    return true;
}

bool Editor::Operation_ChangeNote_ToggleArticulation()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4ABCTextReplaceItem item;
    if (!model || !model->CanChangeNote_ToggleArticulation_Caret(item)) {
        GetDialogProvider().ShowOperationFailedHint(Text(MsgArticulationNeedsCaret));
        return false;
    }
    ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_AddOrRemoveArticulation(TNvx4Articulation NewValue, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    if (!EditMode_IsStandard() || !model || !model->CanAddArticulation_CaretOrSelection(NewValue, true, items))
        return false;
    if (!bOnlyCalc)
        ApplyPlan(items, false);
    return true;
}

bool Editor::Operation_AdjustDrumChar_Highlight(bool bPrevChar)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4ABCTextReplaceItem item;
    if (!model || !model->CanAdjustDrumChar(model->Highlight_GetBasicIndex(), bPrevChar, item))
        return false;
    ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_ChangeShouFengQinChordType_Caret(QChar NewChordType)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeOnly));
        return false;
    }
    if (!model || !CheckCaretWithoutSelection())
        return false;
    TrecNvx4ABCTextReplaceItem item;
    if (!model->CanChangeShouFengQinChordType(model->GetCaretEditPos(), NewChordType, item))
        return false;
    ApplyPlan(item, true);
    return true;
}

bool Editor::Operation_SetPitchesOfLeftGrace_Caret_WithDialog()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model || !model->Selection_IsEmpty())
        return false;
    const TNvx4SymbolNote* note = NoteAt(*model, model->GetCaretLeftPos());
    if (!note) {
        ShowMessage(Text(MsgNoNoteLeftOfCaret));
        return false;
    }
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmLeftGrace;
    info.MainPitch = note->GetMainNotePitch();
    info.OldPitches = note->GetGracePitches();
    info.NewPitches = info.OldPitches;
    if (!GetDialogProvider().ShowFormSelectPitches(info))
        return false;
    TrecNvx4ABCTextReplaceItem item;
    if (!model->CanSetPitchesOfLeftGrace(model->GetCaretEditPos(), info.NewPitches, item))
        return false;
    ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_SetPitchesOfRightGrace_Caret_WithDialog()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckCaretWithoutSelection())
        return false;
    const int32_t index = model->GetCaretEditPos();
    const TNvx4SymbolNote* note = NoteAt(*model, index);
    if (!note)
        return false;
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmRightGrace;
    info.MainPitch = note->GetMainNotePitch();
    if (!GetDialogProvider().ShowFormSelectPitches(info))
        return false;
    TrecNvx4ABCTextReplaceItem item;
    if (!model->CanAddRightGrace(index, info.NewPitches, item))
        return false;
    ApplyPlan(item, false);
    return true;
}

bool Editor::Operation_Transpose_CaretOrSelection_WithoutDialog(int32_t Offset, bool bSemitone)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!EditMode_IsStandard() || !model ||
        !model->CanTranspose_CaretOrSelection(Offset, bSemitone, false, items, selection))
        return false;
    ApplyPlan_Selection(items, selection, false);
    if (FServices.NotePreview_PlayCaretNote)
        FServices.NotePreview_PlayCaretNote();
    return true;
}

bool Editor::Operation_Transpose_Selection_WithDialog_Semitone()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    if (!model)
        return false;
    TrecNvx4FormInfo_Transpose info;
    const TQkRange selected = model->Selection_GetBasicRange();
    info.OldKey = selected.IsInvalidOrEmpty() ? GetInitKey(*model)
                                              : model->Basic_GetKey(model->Basic_FindFirstNote(selected));
    if (!GetDialogProvider().ShowFormTranspose(info))
        return false;
    // A refusal leaves an empty list: the steps below then change nothing.
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection = GetSelection();
    model->CanTranspose_Semitone_Selection(info.Offset, true, items, selection);
    const std::vector<TNvx4MidiNoteArray> before = model->ForTranspose_GetMidiNotesArray_Selection(true);
    FRichEdit.ReplaceText(items);
    Redraw(false);
    model = GetSimpleBuffer();
    const std::vector<TNvx4MidiNoteArray> after = model->ForTranspose_GetMidiNotesArray_Selection(true);
    const TQkRange range = model->GetBasicIndexRangeFromSelection(true);
    if (model->ForTranspose_ModifyAccidental(before, after, info.Offset, range.StartIndex, items))
        FRichEdit.ReplaceText(items);
    SetSelection(selection);
    Redraw(false);
    UndoRedo_AddItem();
    return true;
}

// ===========================================================================
// Arcs and tuplet arcs
// ===========================================================================

bool Editor::AddOrExtendArc(int32_t ANote, bool bBackward, bool bHighlight, bool bOnlyCalc)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !model->Basic_IsNote(ANote))
        return false;
    const int32_t arcs = bBackward ? model->GetArcCountEndsFrom(ANote) : model->GetArcCountStartsFrom(ANote);
    TNvx4ABCTextReplaceItems items;
    bool bDone = false;
    if (arcs == 0 && !bHighlight)
        bDone = bBackward ? model->CanAddArc_From_Backward(ANote, items) : model->CanAddArc_From_Forward(ANote, items);
    else if (arcs == 0)
        bDone = bBackward ? model->CanAddArc_From_Highlight_Backward(items)
                          : model->CanAddArc_From_Highlight_Forward(items);
    else if (arcs == 1 && !bHighlight)
        bDone = model->CanExtendArc_FromBasicIndex(ANote, true, bBackward, items);
    else if (arcs == 1)
        bDone = bBackward ? model->CanExtendArc_From_Highlight_Backward(items)
                          : model->CanExtendArc_From_Highlight_Forward(items);
    if (bDone && !bOnlyCalc)
        ApplyPlan(items, false);
    return bDone;
}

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
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection = GetSelection();
    bool bDone = false;
    if (EditMode_IsStandard() && model->Selection_IsEmpty()) {
        if (!bWithTuplet)
            return AddOrExtendArc(model->GetCaretEditPos(), bBackward, false, bOnlyCalc);
        bDone = model->CanAddTupletArc_Caret(items);
    } else if (EditMode_IsStandard()) {
        bDone = model->CanToggleArc_Selection(bWithTuplet, items, selection);
    } else if (EditMode_IsExtend() && model->Highlight_IsNote()) {
        return AddOrExtendArc(model->Highlight_GetBasicIndex(), bBackward, true, bOnlyCalc);
    }
    if (!bDone || bOnlyCalc)
        return bDone;
    ApplyPlan_Selection(items, selection, false);
    return ResetTypedNoteCount(true);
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
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardMode())
        return false;
    const TQkRange range = model->Selection_GetBasicRange();
    if (model->ArcInfoArray_BasicIndexOf(range) >= 0) {
        if (!GetDialogProvider().MyYesNoBox(Text(MsgAskDeleteArcsAtEnds), Text(CaptionQuestion)))
            return false;
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        if (model->CanToggleArc_Selection(false, items, selection))
            ApplyPlan(items, false);
        ShowMessage(Text(MsgArcsAtEndsDeleted));
        return true;
    }
    if (!model->CanAddTupletArc(range)) {
        ShowMessage(Text(MsgCannotAddTuplet));
        return false;
    }
    TrecNvx4FormInfo_AddTupletArc info;
    info.Meter = model->GetFinalMeterFromBasicIndex(range.StartIndex, true);
    info.ABCText = model->GetABCTextFromBasicIndexRange(range, true, true);
    info.TupletNumber = range.Length;
    if (const TNvx4SymbolNote* first = NoteAt(*model, range.StartIndex))
        info.UnderlineCount = first->GetUnderlineCount();
    GetDialogProvider().ShowFormAddTupletArc(info);
    // What the dialog's OK applies is not decided yet: nothing changes.
    return false;
}

bool Editor::Operation_SetArcTuplet_Highlight(int32_t ATupletNumber)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const TNvx4SymbolArc* arc = model ? Symbol_As<TNvx4SymbolArc>(model->Highlight_GetSymbol()) : nullptr;
    if (!arc)
        return false;
    TrecNvx4ArcABCInfo info = arc->GetABCInfo();
    info.TupletNumber = ATupletNumber;
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight highlight;
    if (!model->CanSetArcABCInfo_Highlight(info, item, highlight))
        return false;
    ApplyPlan_Highlight({item}, highlight, false);
    return true;
}

bool Editor::Operation_AdjustArcVertOffsetCoef_Highlight(float Delta)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const TNvx4SymbolArc* arc = model ? Symbol_As<TNvx4SymbolArc>(model->Highlight_GetSymbol()) : nullptr;
    if (!arc)
        return false;
    TrecNvx4ArcABCInfo info = arc->GetABCInfo();
    info.ExtraVertOffsetCoef += Delta;
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight highlight;
    if (!model->CanSetArcABCInfo_Highlight(info, item, highlight))
        return false;
    ApplyPlan_Highlight({item}, highlight, false);
    return true;
}

// ===========================================================================
// Duration groups
// ===========================================================================

bool Editor::Operation_ToggleDVGroup_Caret()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    bool bBarlineInsertted = false;
    if (!EditMode_IsStandard() || !model || !model->CanToggleDVGroup_Caret(items, selection, bBarlineInsertted))
        return false;
    ApplyPlan_Selection(items, selection, true);
    return true;
}

bool Editor::Operation_ToggleDVGroup_Selection()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!EditMode_IsStandard() || !model || !model->CanToggleDVGroup_Selection(items, selection))
        return false;
    ApplyPlan(items, true);
    return true;
}

bool Editor::Operation_ToggleDVGroup_CaretOrSelction()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    const TQkRange range = model->Selection_GetBasicRange();
    if (GetApplicationOptions().General.bPopupMenuForDVGroupShortCutKey) {
        const bool bOneNoteSelected = range.Length == 1 && model->Basic_IsNote(range.StartIndex);
        const bool bOneNoteTyped =
            model->Selection_IsEmpty() && TypedNoteCount == 1 && model->Basic_IsNote(model->GetCaretLeftPos());
        if (bOneNoteSelected || bOneNoteTyped) {
            if (FView)
                FView->CreateAndPopupMenuForSetDuration_FromCaretOrSelection();
            return true;
        }
        return FView && FView->CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection();
    }
    const bool bDone =
        range.IsInvalidOrEmpty() ? Operation_ToggleDVGroup_Caret() : Operation_ToggleDVGroup_Selection();
    return ResetTypedNoteCount(bDone);
}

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
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    bool bPasteLyrics = false;
    if (!model->InternalStatus.ClipBoardData_StandardMode.LyricsInfoArray.empty())
        bPasteLyrics = GetDialogProvider().MyYesNoBox(Text(MsgAskPasteLyrics), Text(CaptionQuestion));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->ClipBoard_StandardMode_CanPaste(bPasteLyrics, items, selection)) {
        GetDialogProvider().ShowOperationFailedHint(Text(MsgCannotPaste));
        return false;
    }
    ApplyPlan_Selection(items, selection, true);
    return true;
}

bool Editor::Operation_RestoreSytleAndColor_Selection()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardMode(false))
        return false;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    if (!model->CanRestoreStyleAndColor_FromSelection(items, selection))
        return false;
    ApplyPlan_Selection(items, selection, false);
    return true;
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
    if (info.bRestore)
        return Operation_RestoreSytleAndColor_Selection();
    return Operation_SetSytleAndColor_Selection(info.bForceUseSubStyle, info.SubStyleToForceUse, info.bAutoColor,
                                                info.Color);
}

bool Editor::Operation_SetSytleAndColor_Selection(bool, TNvx4NoteSubStyle, bool, TGPColor) { return false; }

bool Editor::Operation_MoveHighlight_BasicSymbol(bool bToLeft)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4Highlight highlight;
    if (!EditMode_IsExtend() || !model || !model->CanMoveHighlight_BasicSymbol(bToLeft ? mdLeft : mdRight, highlight))
        return false;
    SetHighlight(highlight);
    Redraw_Fast(false);
    return true;
}
