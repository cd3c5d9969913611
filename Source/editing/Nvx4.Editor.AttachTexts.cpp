// The editor's operations that hang texts and glyphs on the score and step
// the value of a highlighted mark: bar numbers, ready-made special texts and
// play marks from their pickers, arpeggio waves, glyphs standing in for a
// hidden note (the zither marks among them), part names, the steppers of
// PgUp and PgDn, and the ocarina marks of the selection. Each runs the edit
// ritual with its planner and redraws without scrolling.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.BeatDrawingPlanner.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Text.h"

#include <array>

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// A narrow literal that RunTaoDiEdit decodes with QString::fromUtf8, so its bytes must stay UTF-8
// when the source is compiled; any other encoding would garble the message.
const char* const MsgStandardModeOnly = "必须在标准模式下操作.";

// The glyphs of zither choices 2 to 5, each standing in for the hidden note.
constexpr std::array<char16_t, 4> GuZhengGlyphs{0xF20B, 0xF20D, 0xF062, 0xF063};
// Applied to the zither glyphs alone; a glyph picked in the extend symbol dialog goes in with both
// offsets 0.
constexpr float GuZhengOffsetCoefY = -1.0f;
// Marks added from a picker are drawn in automatic colour; opaque black otherwise.
constexpr TGPColor PickedTextColor = 0xFF000000;

// The stepper of a highlighted attached text by its kind; null for a kind
// without one. The part name has its own toggle.
using TTextStepper = bool (TModel::*)(bool, TrecNvx4ABCTextReplaceItem&) const;
// The probes run in order and the first match decides the stepper. A text that matches none of
// them gets the first-character stepper, so the returned pointer is always set and can be called
// without a test.
TTextStepper AttachTextStepper(const TModel& AModel)
{
    // The caller must already know that an attached text is highlighted, because the index is used
    // here unchecked. The locals below merely receive what the probes extract; their contents are
    // dropped, as just the yes or no matters.
    const int32_t attach = AModel.Highlight_GetAttachIndex();
    QString text;
    int32_t frame = 0;
    TrecNvx4MusicPureNote note;
    TrecNvx4Pitch pitch;
    TNvx4NoteSubStyle subStyle = nssNormal;
    if (AModel.Attach_IsAttachText_BarNumber(attach, text, frame))
        return &TModel::CanChangeAttachText_BarNumber_Highlight;
    // A pure note and a single chord note are recognised by different probes but share one
    // stepper, just as the two matching operations further down do.
    if (AModel.Attach_IsAttachText_PureNote(attach, note) || AModel.Attach_IsAttachText_Chord_SingleNote(attach, pitch, subStyle))
        return &TModel::CanChangeAttachText_PureNote_Highlight;
    if (AModel.Attach_IsAttachText_ChordName(attach, text))
        return &TModel::CanChangeAttachText_ChordName_Highlight;
    if (AModel.Attach_IsAttachText_NoteWithCircle(attach, text))
        return &TModel::CanChangeAttachText_NoteWithCircle_Highlight;
    return &TModel::CanChangeAttachText_NormalText_ChangeFirstChar_Highlight;
}

} // namespace

// ===========================================================================
// Adding texts and glyphs
// ===========================================================================

bool Editor::Operation_AddBarNumber_Caret()
{
    // No dialog comes first here, so the result of the caret check goes straight into RunEdit. The
    // operations with a dialog test first, return early and then pass true.
    return EditResult_Done(RunEdit(CheckCaretWithoutSelection(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddBarNumber_Caret(APlan.SingleItem());
    }));
}

bool Editor::Operation_AddBarNumber_Selection_WithDialog()
{
    // Tested before the dialog opens, so that the user is not asked for settings that could not be
    // applied.
    if (!GetSimpleBuffer() || !CheckSelectionNotEmpty_StandardMode())
        return false;
    TrecNvx4FormInfo_AddBarNumber info;
    if (!GetDialogProvider().ShowFormAddBarNumber(info))
        return false;
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddBarNumbers_Selection(info.Mode, info.Style, info.IsRemoveOnly(), APlan.Items);
    }));
}

bool Editor::Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog()
{
    if (!GetSimpleBuffer() || !CheckCaretWithoutSelection())
        return false;
    TrecNvx4FormInfo_AddInsideMeasureSymbol info;
    if (!GetDialogProvider().ShowFormAddInsideMeasureSymbol(info))
        return false;
    // The caret position is read from the model inside the planner, not captured before the dialog
    // was shown.
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        return AModel.LongRest_CanAdd_BasicIndex(AModel.GetCaretEditPos(), info.AText, APlan.Items, info.AType);
    }));
}

// Anchors a line symbol at the start of the selection in standard mode, otherwise at the caret or
// the highlighted basic. A selection lying on one line also dictates the length of the symbol.
bool Editor::Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    int32_t anchor = -1;
    // Zero means that nothing was measured, in which case the length from the dialog stands.
    float width = 0;
    if (EditMode_IsStandard() && !model->Selection_IsEmpty()) {
        const TQkRange selected = model->Selection_GetBasicRange();
        anchor = selected.StartIndex;
        const TNvx4Symbol* first = model->Basic_GetSymbol(selected.StartIndex);
        const TNvx4Symbol* last = model->Basic_GetSymbol(selected.GetEndIndex());
        // Measured from the left edge of the first symbol to the right edge of the last: a start
        // at 40 and an end at 130 give 90. A selection that spans lines has no such single
        // distance, so the width stays 0.
        if (first && last && model->Range_AtSameLine(selected))
            width = last->GetBoundsWithPos().GetRight() - first->GetBoundsWithPos().X;
    } else if (!CheckCaretOrHighlightedBasic(anchor)) {
        return false;
    }
    TrecNvx4FormInfo_AddGeneralLineSymbol info;
    if (!GetDialogProvider().ShowFormAddGeneralLineSymbol(info))
        return false;
    // Done after the dialog has closed, so a measured width replaces whatever length was entered
    // there.
    if (width > 0)
        info.ALength = width;
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The default offset depends on the kind of the first element in the generated ABC text,
        // so it can be worked out only once the dialog has filled in the info.
        const TGPPointF offset = SymbolText_GetDefaultOffset(ABC_GetTextFirstElementType(info.ToABCText()));
        if (!AModel.GeneralLineSymbol_CanAdd_BasicIndex(anchor, info.AType, info.ALength, info.AText, info.ATextPos,
                                                        info.AbFangZiIsDown, info.ARotateAngle, offset.X, offset.Y,
                                                        APlan.SingleItem()))
            return false;
        // Asked for after the planner has accepted the symbol; a refused one leaves the plan's
        // highlight untouched.
        if (bExtend)
            APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddDoReMi_WithDialog()
{
    TQkRange range;
    TrecFormInfo_AddDoReMi info;
    // The range check stands first in the condition, so a wrong mode ends the operation before the
    // dialog appears. The same dialog serves adding and removing: bDelete is passed on to the
    // planner.
    if (!CheckStandardOrLayoutRange(range) || !GetDialogProvider().ShowFormAddDoReMi(info))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddDoReMi_Range(range, info.Value, info.bDelete, APlan.Items);
    }));
}

bool Editor::Operation_AddBeatDrawing_WithDialog()
{
    TQkRange range;
    if (!CheckStandardOrLayoutRange(range))
        return false;
    TrecFormInfo_AddBeatDrawing info;
    const float digitHeight = GetNormalDigitSize().Height;
    // The dialog starts with the score's own digit height if that lies strictly between 2 and 20.
    // A height of 7.5 is taken over, while exactly 2 or 20 leaves the preset of the info in place.
    if (digitHeight > 2 && digitHeight < 20)
        info.Value.Height_mm = digitHeight;
    if (!GetDialogProvider().ShowFormAddBeatDrawing(info))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return SimpleBuffer_CanAddBeatDrawing_Range(AModel, range, info.Value, info.bDelete, APlan.Items);
    }));
}

// Finds the range for the operations that work on a selection or on the whole score. ARange is
// written only when the result is true; a missing model fails silently, a wrong mode with a
// message.
bool Editor::CheckStandardOrLayoutRange(TQkRange& ARange) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    if (!EditMode_IsStandardOrLayout()) {
        ShowMessage(QStringLiteral("必须在标准模式下进行此操作."));
        return false;
    }
    // An empty selection stands for the whole score: with 120 basics the range is created from 0
    // and 120.
    ARange = model->Selection_IsEmpty() ? TQkRange::Create(0, model->Basic_GetCount())
                                        : model->Selection_GetBasicRange();
    return true;
}

// Common last step of the text picker and the play mark picker. It determines the anchor itself,
// so callers pass just the text and the flag that selects how the offset is found.
bool Editor::AddPickedAttachText(const QString& AText_ABC, bool bPlayMark)
{
    int32_t anchor = -1;
    if (!GetSimpleBuffer() || !CheckCaretOrHighlightedBasic(anchor))
        return false;
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // A play mark gets its position from the model, which needs the anchor; other texts get a
        // default that depends on the kind of their first element.
        const TGPPointF offset = bPlayMark ? AModel.GetNewAttachPosCoefForAddComplexPlaySymbol(anchor)
                                           : SymbolText_GetDefaultOffset(ABC_GetTextFirstElementType(AText_ABC));
        if (!AModel.CanAddAttachText_FromBasic(anchor, AText_ABC, offset, false, 0, fuAttachText1, {}, 1, 1, true,
                                               PickedTextColor, APlan.SingleItem()))
            return false;
        // In extend mode the new mark becomes the highlight.
        if (bExtend)
            APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(int32_t InitPageIndex)
{
    // This anchor serves only as a test before the dialog; AddPickedAttachText looks it up again
    // for the edit.
    int32_t anchor = -1;
    if (!GetSimpleBuffer() || !CheckCaretOrHighlightedBasic(anchor))
        return false;
    TrecNvx4FormInfo_GetABCTextOfAttachText info;
    info.SetToDefaultForExternalUsage();
    // Set after the defaults, so that they cannot overwrite the page the caller asked for.
    info.InitPageIndex = InitPageIndex;
    if (!GetDialogProvider().ShowFormEditAttachText_GetABCText(info))
        return false;
    return AddPickedAttachText(info.ABCText, false);
}

bool Editor::Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple()
{
    int32_t anchor = -1;
    if (!GetSimpleBuffer() || !CheckCaretOrHighlightedBasic(anchor))
        return false;
    TrecFormInfo_GetComplexPlaySymbolABCText info;
    info.SetToDefault();
    if (!GetDialogProvider().ShowFormGetComplexPlaySymbolABCText(info))
        return false;
    return AddPickedAttachText(info.ABCText, true);
}

bool Editor::Operation_HideAndAddExtendSymbol_Highlight(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                                        float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy)
{
    // Filled by the check but not used afterwards: the planner works from the model's own
    // highlight.
    int32_t basic = -1;
    return EditResult_Done(RunEdit(CheckHighlightIsBasicSymbol(basic), [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanHideAndAddExtendSymbol_Highlight(AUnicode, OffsetCoefX, OffsetCoefY, AScaleX, AScaleY, AOcupy,
                                                          APlan.Items, APlan.Highlight());
    }));
}

// Shows the glyph picker and writes AUnicode only once the dialog is confirmed. A result of true
// guarantees a glyph other than 0, so callers need no test of their own.
bool Editor::PickExtendSymbol(bool bForExternalUsage, int32_t AInitPageIndex, char16_t& AUnicode) const
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    if (bForExternalUsage)
        info.SetToDefaultForExternalUsage();
    else
        info.SetToDefaultForInternalUsage();
    // A negative index, such as the -1 passed by the operations on a highlighted symbol, keeps the
    // page chosen by the defaults.
    if (AInitPageIndex >= 0)
        info.InitPageIndex = AInitPageIndex;
    if (!GetDialogProvider().ShowFormEditAttachExtend_GetABCText(info))
        return false;
    AUnicode = info.GetUnicode();
    return AUnicode != 0;
}

bool Editor::Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(int32_t InitPageIndex)
{
    int32_t anchor = -1;
    char16_t glyph = 0;
    // The picker is the last of the three conditions, so it opens only when there is a place for
    // the glyph.
    if (!GetSimpleBuffer() || !CheckCaretOrHighlightedBasic(anchor) || !PickExtendSymbol(true, InitPageIndex, glyph))
        return false;
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // This header is never stored; it just supplies the default offset coefficients for an
        // extend symbol.
        TrecNvx4SectionItem_Attachments_Header header;
        header.SetToDefaultForExtend();
        if (!AModel.CanAddAttachExtendSymbol(anchor, glyph, header.OffsetCoef.X, header.OffsetCoef.Y, 1, 1, {}, 0,
                                             APlan.SingleItem()))
            return false;
        if (bExtend)
            APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_HideAndAddExtendSymbol_Highlight_WithDialog()
{
    int32_t basic = -1;
    char16_t glyph = 0;
    if (!CheckHighlightIsBasicSymbol(basic) || !PickExtendSymbol(false, -1, glyph))
        return false;
    // Offsets of 0 and scales of 1 leave the glyph at its neutral place and size. The called
    // operation checks the highlight again.
    return Operation_HideAndAddExtendSymbol_Highlight(glyph, 0, 0, 1, 1, {});
}

bool Editor::Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog()
{
    int32_t basic = -1;
    char16_t glyph = 0;
    if (!CheckHighlightIsBasicSymbol(basic) || !PickExtendSymbol(false, -1, glyph))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The planner takes a string, so the glyph is wrapped as a single UTF-16 unit; a character
        // that needs a surrogate pair cannot pass this way.
        return AModel.CanChangeNoteToDrum(basic, QString(QChar(glyph)), true, APlan.SingleItem());
    }));
}

bool Editor::Operation_AddVertWaveline_Highlight()
{
    return EditResult_Done(RunEdit(CheckHighlightIsNote(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddVertWaveline_Highlight(APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operation_AddGuZhengSymbol_Highlight_WithDialog()
{
    if (!CheckHighlightIsNote())
        return false;
    // Starts at a choice without a glyph, so a confirmed dialog that leaves the value alone adds
    // nothing.
    uint8_t symbolType = 1;
    if (!GetDialogProvider().ShowFormAddGuZhengHuaZhiSymbol(symbolType))
        return false;
    // Choices 0 and 1 name no glyph to draw: nothing is added for them.
    if (symbolType < 2 || symbolType > 5)
        return false;
    // The range test above keeps the index inside the table: choice 2 reads entry 0, 0xF20B, and
    // choice 5 reads entry 3, 0xF063. A further choice needs both a new entry and a wider test.
    return Operation_HideAndAddExtendSymbol_Highlight(GuZhengGlyphs[symbolType - 2], 0, GuZhengOffsetCoefY, 1, 1, {});
}

// ===========================================================================
// Part names
// ===========================================================================

void Editor::UpdatePartNameInfo()
{
    // Refills both cached fields together. The toggle below calls this only while the list is
    // empty, so a later change of the options reaches it only through another call.
    GetApplicationOptions().GetPartNameInfo(FPartNameStrings, FPartNameMaxWidth);
}

bool Editor::Operation_SetPartName_Highlight(const QString& NewPartName)
{
    return EditResult_Done(RunEdit(true, [&NewPartName](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanChangePartName_Highlight(NewPartName, APlan.SingleItem());
    }));
}

bool Editor::Operation_TogglePartName_Highlight(bool bDecrease)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    QString current;
    // The order matters: the model and the index are tested before the probe uses them, and the
    // probe then fills in the current name.
    if (!EditMode_IsExtend() || !model || model->Highlight_GetAttachIndex() < 0 ||
        !model->Attach_IsAttachText_PartName(model->Highlight_GetAttachIndex(), current))
        return false;
    if (FPartNameStrings.isEmpty())
        UpdatePartNameInfo();
    const int32_t n = static_cast<int32_t>(FPartNameStrings.size());
    // Without this return the modulo below would divide by zero.
    if (n == 0)
        return false;
    const int32_t i = static_cast<int32_t>(FPartNameStrings.indexOf(current));
    // Steps around the list in a ring. With 4 names, index 0 goes back to 3 and index 3 goes on to
    // 0; adding n first keeps the backward step from turning negative. A name not in the list has
    // index -1, so stepping forward begins at the first entry.
    const int32_t next = bDecrease ? (i + n - 1) % n : (i + 1) % n;
    return Operation_SetPartName_Highlight(FPartNameStrings[next]);
}

// ===========================================================================
// Stepping the value of a highlighted mark (no message on a refusal)
// ===========================================================================

bool Editor::Operation_EditAttachExtend_ChangeFirstChar(bool bPrevChar, bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    // The flag travels in the options alone; the planner is the same with or without it.
    options.bOnlyCalc = bOnlyCalc;
    return EditResult_Done(RunEdit(
        true,
        [bPrevChar](TModel& AModel, TPlan& APlan) {
            return AModel.CanEditAttachExtend_ChangeFirstChar_Highlight(bPrevChar, APlan.SingleItem());
        },
        options));
}

bool Editor::Operation_SetAttachArcTuplet_Highlight(int32_t NewValue)
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [NewValue](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeAttachArc_TupletNumber_Highlight(NewValue, APlan.SingleItem(), APlan.Highlight());
    }));
}

// Common path of the text steppers. AStepper must not be null, since it is called without a test.
bool Editor::StepHighlightedAttachText(TNvx4AttachTextStepper AStepper, bool bDecrease)
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [AStepper, bDecrease](TModel& AModel, TPlan& APlan) {
        // The parentheses around the member access are required, because a call binds tighter than
        // the .* operator.
        return (AModel.*AStepper)(bDecrease, APlan.SingleItem());
    }));
}

bool Editor::Operation_ChangeAttachText_BarNumber_Highlight(bool bDecrease)
{
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_BarNumber_Highlight, bDecrease);
}

bool Editor::Operation_ChangeAttachText_ChordName_Highlight(bool bDecrease)
{
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_ChordName_Highlight, bDecrease);
}

bool Editor::Operation_ChangeAttachText_Chord_SingleNote_Highlight(bool bDecrease)
{
    // Uses the pure note stepper on purpose of the shared logic, matching the choice made in
    // AttachTextStepper.
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_PureNote_Highlight, bDecrease);
}

bool Editor::Operation_ChangeAttachText_NormalText_ChangeFirstChar(bool bDecrease)
{
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_NormalText_ChangeFirstChar_Highlight, bDecrease);
}

bool Editor::Operation_ChangeAttachText_NoteWithCircle_Highlight(bool bDecrease)
{
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_NoteWithCircle_Highlight, bDecrease);
}

bool Editor::Operation_ChangeAttachText_PureNote_Highlight(bool bDecrease)
{
    return StepHighlightedAttachText(&TModel::CanChangeAttachText_PureNote_Highlight, bDecrease);
}

// Picks the stepper from the kind of the highlighted text, so the key handler need not know it.
// Returns false when no attached text is highlighted.
bool Editor::Key_StepHighlightedAttachText(bool bDecrease)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !model->Highlight_IsAttachText())
        return false;
    QString name;
    // Must come before the general lookup: AttachTextStepper does not recognise a part name and
    // would hand it to the first-character stepper, which would bypass the list of names.
    if (model->Attach_IsAttachText_PartName(model->Highlight_GetAttachIndex(), name))
        return Operation_TogglePartName_Highlight(bDecrease);
    return StepHighlightedAttachText(AttachTextStepper(*model), bDecrease);
}

// ===========================================================================
// Ocarina marks of the selection
// ===========================================================================

bool Editor::RunTaoDiEdit(const TNvx4EditPlanner& APlanner)
{
    // The mode is tested here rather than passed to RunEdit as a condition, so that the refusal
    // comes with this message. Afterwards RunEdit can be given true.
    if (!EditMode_IsStandard()) {
        ShowMessage(QString::fromUtf8(MsgStandardModeOnly));
        return false;
    }
    return EditResult_Done(RunEdit(true, APlanner));
}

bool Editor::Operation_TaoDi_Change_FromSelection(TNvx4InlineChangeAction AAction)
{
    return RunTaoDiEdit([AAction](TModel& AModel, TPlan& APlan) {
        // The planner receives the plan's selection along with its items, as do the other three
        // ocarina operations, so one planner call covers both.
        return AModel.CanChangeTaoDi_FromSelection(AAction, APlan.Items, APlan.Selection());
    });
}

bool Editor::Operation_TaoDi_Color_FromSelection(TGPColor NewColor)
{
    return RunTaoDiEdit([NewColor](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeTaoDiColor_FromSelection(NewColor, APlan.Items, APlan.Selection());
    });
}

bool Editor::Operation_TaoDi_Add_FromSelection_Auto(TNvx4TaoDiStyle AStyle, TNvx4TaoDiFinger AFinger)
{
    return RunTaoDiEdit([AStyle, AFinger](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddTaoDi_FromSelection(AStyle, AFinger, APlan.Items, APlan.Selection());
    });
}

bool Editor::Operation_TaoDi_Delete_FromSelection()
{
    return RunTaoDiEdit([](TModel& AModel, TPlan& APlan) {
        return AModel.CanDeleteTaoDi_FromSelection(APlan.Items, APlan.Selection());
    });
}
