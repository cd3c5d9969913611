// The editor's hand-spacing and paragraph-option operations: advance widths
// locked, unlocked and snapped to the grid, lines and measures stretched,
// the gaps of right dots and extension dashes, and the justification and
// indent of paragraphs. Each runs the edit ritual with its planner, redraws
// without scrolling, and shows its refusal text, if any, as a hint.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Note.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

const char* const MsgLockSelected = "欲锁定若干连续符号的符号间距(前进宽度), 必须首先有选区.";
const char* const MsgLockCaretLineToGrid = "欲锁定当前行的所有符号的符号间距(前进宽度)到格点，不能有选区和高亮，"
                                           "并且当前行(光标所在行)不能是空的.";
const char* const MsgLockSelectedLinesToGrid = "欲锁定若干连续行的符号间距(前进宽度)到格点，必须首先有选区.";
const char* const MsgUnlockCaretLine = "欲解锁当前行的所有符号的符号间距(前进宽度)，不能有选区和高亮，"
                                       "并且当前行(光标所在行)不能是空的.";
const char* const MsgUnlockSelection = "欲解锁若干连续符号的符号间距(前进宽度)，必须首先有选区, 并且所在段落不能两端对齐.";
const char* const MsgJustifyCaretLine = "欲将当前行(即光标所在行)两端对齐，要求该行不能是空的，不能有选区，"
                                        "不能有高亮符号，并且该行所在段落不能处在两端对齐状态！";
const char* const MsgAdjustMeasureWidth =
    "欲调整选区小节范围内的总宽度，选区必须在同一行内，并且选区所在段落不能是两端对齐的.";
const char* const MsgAdjustMeasureWidth_NoSelection = "如果没有选区，调整的就是光标所在小节的宽度.";
const char* const MsgNoSelectionAllowed = "此操作不能有选区.";
const char* const MsgAdjustAWCoefToGrid = "欲调整光标处的符号间距，光标后面必须还有符号，并且所在段落不能是两端对齐的.";
const char* const MsgAdjustMeasureWidthToGrid = "欲调整光标所在小节的宽度，所在段落不能是两端对齐的.";
const char* const MsgJustifySelectedLines = "欲将选区行两端对齐，选区所在段落不能是两端对齐的，并且选区行不能是空行.";
const char* const MsgScatterBarlines = "欲对齐选区行的小节线，选区内的行至少要有2个小节，并且各小节能够缩放到相同的宽度.";
const char* const MsgAdjustLineWidth = "欲调整光标所在行的总宽度，当前段落(光标所在段落)不能是两端对齐的, "
                                       "并且不能有选区，也不能有高亮符号.";
const char* const MsgJustifiedAll = "两端对齐时，无法进行此操作.";
const char* const MsgRightDotWhenJustified =
    "如果想将附点居中，建议将两端对齐按钮松开，然后强制撑满本行(快捷键F4)，按下“行锁定”按钮(快捷键Alt+F8)，"
    "最后再点击调整增时线间隔按钮若干次.";
const char* const MsgRightlineWhenJustified = "如果一定要两端对齐时操作，必须按下“行锁定”按钮。";
const char* const MsgNeedSelectedNotes = "此操作要求必须有选区(抹黑音符).";
const char* const MsgParagraphesToSystemsFailed[] = {
    "分谱合成总谱发现错误！要求选区内：",
    "** 不能包含多声部；",
    "** 不能包含空白段落；",
    "** (非空)段落数量至少2个;",
    "** 各段小节数量完全相同；",
    "** 各段对应小节时值完全相同；",
    "** 各段段首符号类型完全相同；",
    "** 各段末尾有小节线；",
    "",
    "段落以回车符号结束.",
    "每个分谱(声部)为一段.",
};
const char* const MsgSystemsToParagraphesFailed =
    "此操作要求选区内部至少有2个声部组，每个声部至少要有2个声部，并且每个声部组的声部数量相同.";

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// A message of several lines, as the message boxes show them.
template <size_t N>
QString Lines(const char* const (&ALines)[N])
{
    // The array's size is deduced, so entries can be added without keeping a count. An empty entry
    // stays as a blank line: "a", "", "b" becomes "a\r\n\r\nb".
    QStringList lines;
    for (const char* line : ALines)
        lines << Text(line);
    return lines.join(QStringLiteral("\r\n"));
}

// Callers speak of adding an undo item, the edit options of leaving it out, so the flag is
// inverted here. By default the edit gets its undo step.
TrecNvx4EditOptions Options(bool bOnlyCalc, bool bAddUndoItem = true)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    options.bNoUndoStep = !bAddUndoItem;
    return options;
}

// The edit, and its refusal shown as a hint (also when it was only asked).
bool RunWithHint(Editor& AEditor, bool bGuard, const TNvx4EditPlanner& APlanner, bool bOnlyCalc, const QString& AHint)
{
    const TNvx4EditResult result = AEditor.RunEdit(bGuard, APlanner, Options(bOnlyCalc));
    // Only erRefused brings up the hint. Any other result goes straight to EditResult_Done, so a
    // false return isn't always accompanied by a message.
    if (result == erRefused)
        GetDialogProvider().ShowOperationFailedHint(AHint);
    return EditResult_Done(result);
}

// The grid steps at the caret: layout mode, and nothing selected (which
// is said), then the edit with its refusal hint.
bool RunAtCaretWithHint(Editor& AEditor, const TNvx4EditPlanner& APlanner, bool bOnlyCalc, const char* AHint)
{
    // A wrong mode ends quietly, whereas an existing selection is explained. That explanation also
    // appears when bOnlyCalc is set. The mode being settled here, the guard passed on below is
    // simply true.
    if (!AEditor.EditMode_IsLayout())
        return false;
    if (!AEditor.GetSelection().IsEmpty()) {
        GetDialogProvider().ShowOperationFailedHint(Text(MsgNoSelectionAllowed));
        return false;
    }
    return RunWithHint(AEditor, true, APlanner, bOnlyCalc, Text(AHint));
}

} // namespace

// False without a model. The two toggles below negate this answer to get their new value, so a
// mixed set of paragraphs is first justified as a whole and only then released.
bool Editor::AllParagraphIsJustifyHorz(bool bSelectionOnly) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model && model->AllParagraphJustifyHorzIsTrue(bSelectionOnly);
}

// ===========================================================================
// Locking and unlocking
// ===========================================================================

bool Editor::Operation_LockAWCoef_Selected(bool bOnlyCalc)
{
    // Layout mode is the guard of the pass. The planner is handed the plan's selection as well as
    // its items, so one plan carries both the width changes and the selection.
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanLockAWCoef_Selection(APlan.Items, APlan.Selection()); },
        bOnlyCalc, Text(MsgLockSelected));
}

// The planner works on the lines of the selection. No hint belongs to this operation: a refusal
// shows only in the false result.
bool Editor::Operation_LockAWCoef_SelectedLines(bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanLockAWCoef_SelectedLines(APlan.Items, APlan.Selection()); },
        Options(bOnlyCalc)));
}

bool Editor::Operation_LockAWCoefToGrid_CaretLine(bool bOnlyCalc)
{
    const TNvx4EditResult result = RunEdit(
        EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanLockAWCoefToGrid_CaretLine(APlan.Items); },
        Options(bOnlyCalc));
    // This refusal is shown with ShowMessage and not as an operation hint, and it also comes when
    // the caller only asked with bOnlyCalc. A caller that merely wants to know whether the command
    // is possible has to expect the message.
    if (result == erRefused)
        ShowMessage(Text(MsgLockCaretLineToGrid));
    return EditResult_Done(result);
}

bool Editor::Operation_LockAWCoefToGrid_SelectedLines(bool bOnlyCalc)
{
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanLockAWCoefToGrid_SelectedLines(APlan.Items, APlan.Selection());
        },
        bOnlyCalc, Text(MsgLockSelectedLinesToGrid));
}

// The guard is true, so unlocking isn't tied to layout mode here as locking is. Whether the caret
// line can be unlocked is left to the planner, and its refusal brings the hint.
bool Editor::Operation_UnlockAWCoef_CaretLine(bool bOnlyCalc)
{
    return RunWithHint(
        *this, true, [](TModel& AModel, TPlan& APlan) { return AModel.CanUnlockAWCoef_CaretLine(APlan.Items); },
        bOnlyCalc, Text(MsgUnlockCaretLine));
}

bool Editor::Operation_UnlockAWCoef_Selection(bool bOnlyCalc)
{
    return RunWithHint(
        *this, true,
        [](TModel& AModel, TPlan& APlan) { return AModel.CanUnlockAWCoef_Selection(APlan.Items, APlan.Selection()); },
        bOnlyCalc, Text(MsgUnlockSelection));
}

// The counterpart of Operation_LockAWCoef_SelectedLines. It too refuses without a hint, but it has
// no mode guard.
bool Editor::Operation_UnlockAWCoef_SelectedLines(bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanUnlockAWCoef_SelectedLines(APlan.Items, APlan.Selection());
        },
        Options(bOnlyCalc)));
}

// There is no ask-only form: bOnlyCalc is fixed to false, so an accepted plan is applied. With
// bAddUndoItem false the change leaves no undo step of its own.
bool Editor::Operation_UnlockAWCoefAndRemoveIndent_SelectedLines(bool bAddUndoItem)
{
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanUnlockAWCoefAndRemoveIndent_SelectedLines(APlan.Items, APlan.Selection());
        },
        Options(false, bAddUndoItem)));
}

// One planner serves both the caret and the selection and picks the case itself, so nothing is
// tested here beyond the mode. It runs with RunEdit's default options.
bool Editor::Operation_UnlockBarlineAW_WhenOverlap_CaretOrSelection()
{
    return EditResult_Done(
        RunEdit(EditMode_IsStandardOrLayout(), [](TModel& AModel, TPlan& APlan) {
            return AModel.Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection(APlan.Items, APlan.Selection());
        }));
}

// ===========================================================================
// Widths of lines and measures
// ===========================================================================

bool Editor::Operation_JustifyCaretLine_AdjustAllSymbol(bool bIgnoreLockedAWCoef, bool bOnlyCalc)
{
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [bIgnoreLockedAWCoef](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustAllSymbolPosAtLineToJustifyLine_Caret(bIgnoreLockedAWCoef, APlan.Items);
        },
        bOnlyCalc, Text(MsgJustifyCaretLine));
}

// Only the last symbol of the line is adjusted, so the plan is asked for a single item, where the
// variant above passes its whole item list.
bool Editor::Operation_JustifyCaretLine_AdjustLastSymbol(bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustLastSymbolPosAtLineToJustifyLine_Caret(APlan.SingleItem());
        },
        Options(bOnlyCalc)));
}

// Here the selected measures take up the change in width. bIgnoreLockedAWCoef goes to the planner
// untouched, and a refusal is silent.
bool Editor::Operation_JustifyCaretLine_AdjustSelectedMeasures(bool bIgnoreLockedAWCoef, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        EditMode_IsLayout(),
        [bIgnoreLockedAWCoef](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustMeasuresWidthToJustifyLine_Selection(bIgnoreLockedAWCoef, APlan.Items,
                                                                        APlan.Selection());
        },
        Options(bOnlyCalc)));
}

// The plain case of the method below: both bKeepWidth and bBarlineMode are false, so it takes the
// symbol branch.
bool Editor::Operation_AdjustAWCoefToGrid_Caret(bool bDecrease, bool bOnlyCalc)
{
    return Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(false, false, bDecrease, bOnlyCalc);
}

// Shares its planner with the barline mode of the next method, but leaves the treatment of locked
// widths to the caller and fixes the keep-width argument to false.
bool Editor::Operation_AdjustMeasureWidthToGrid_Caret(bool bDecrease, bool bIgnoreLockedAWCoef, bool bOnlyCalc)
{
    return RunAtCaretWithHint(
        *this,
        [bDecrease, bIgnoreLockedAWCoef](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustMeasureWidthToGrid_Caret(bDecrease, bIgnoreLockedAWCoef, false, APlan.Items);
        },
        bOnlyCalc, MsgAdjustMeasureWidthToGrid);
}

bool Editor::Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(bool bKeepWidth, bool bBarlineMode, bool bDecrease,
                                                                bool bOnlyCalc)
{
    // In barline mode the step changes the measure's width instead of one symbol's. Locked widths
    // are ignored in this branch whatever the caller wants, as the fixed true shows, while
    // bKeepWidth is passed through. Each branch has its own hint for a refusal.
    if (bBarlineMode)
        return RunAtCaretWithHint(
            *this,
            [bDecrease, bKeepWidth](TModel& AModel, TPlan& APlan) {
                return AModel.CanAdjustMeasureWidthToGrid_Caret(bDecrease, true, bKeepWidth, APlan.Items);
            },
            bOnlyCalc, MsgAdjustMeasureWidthToGrid);
    return RunAtCaretWithHint(
        *this,
        [bDecrease, bKeepWidth](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustAWCoefToGrid_Caret(bDecrease, bKeepWidth, APlan.Items);
        },
        bOnlyCalc, MsgAdjustAWCoefToGrid);
}

bool Editor::AdjustRightlineSpacingForToolBarButton(int32_t AIndex, bool bShiftOnly)
{
    const TModel* model = GetSimpleBuffer();
    // The tests run from left to right, so the model is known to exist before its status is read.
    // Selection and highlight must both be empty, because the button acts on the one note at the
    // caret.
    if (!model || !EditMode_IsLayout() || !model->InternalStatus.IsEmpty_SelectionAndHighlight())
        return false;
    const auto* note = Symbol_As<TNvx4SymbolNote>(model->Basic_GetSymbol(model->GetCaretEditPos()));
    if (!note)
        return false;
    // bShiftOnly reverses the direction: with it the spacing steps to the previous grid position,
    // without it to the next.
    const TNvx4InlineChangeAction_AWCoef action = bShiftOnly ? nicaAWCoef_SetToPrevGrid : nicaAWCoef_SetToNextGrid;
    // Dots come before dashes. A note with one dot and two dashes has its dot spacing changed, and
    // AIndex matters only for a note without dots. A note with neither gives false.
    if (note->GetRightDotCount() > 0)
        return Operation_AdjustRightDotSpacingCoef(action, 0, IsKeepWidthMode(), false);
    if (note->GetRightlineCount() > 0)
        return Operation_AdjustRightlineSpacingCoef(action, AIndex, 0, IsKeepWidthMode(), false);
    return false;
}

bool Editor::Operation_JustifySelectedLines_AdjustAllSymbol(bool bIgnoreLockedAWCoef, bool bOnlyCalc)
{
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [bIgnoreLockedAWCoef](TModel& AModel, TPlan& APlan) {
            return AModel.CanJustifySelectedLines_AdjustAllSymbol(bIgnoreLockedAWCoef, APlan.Items, APlan.Selection());
        },
        bOnlyCalc, Text(MsgJustifySelectedLines));
}

bool Editor::Operation_ScatterBarlines_KeepWidth_SelectedLines(bool bShowMessage, bool bAddUndoItem)
{
    // bShowMessage governs both the selection check and the refusal hint further down, so a caller
    // can run the whole operation quietly. The check also covers the mode, which is why the guard
    // of the pass is true.
    if (!CheckSelectionNotEmpty_StandardOrLayoutMode(bShowMessage))
        return false;
    const TNvx4EditResult result = RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanScatterBarlines_KeepWidth_SelectedLines(APlan.Items, APlan.Selection());
        },
        Options(false, bAddUndoItem));
    if (result == erRefused && bShowMessage)
        GetDialogProvider().ShowOperationFailedHint(Text(MsgScatterBarlines));
    return EditResult_Done(result);
}

bool Editor::Operation_AdjustLineWidth_Delta_Caret(bool bDecrease, bool /*bIgnoreLockedAWCoef*/, bool bOnlyCalc)
{
    // The planner counts in digit widths, the grid step in millimetres.
    const float delta = ValueToDigitWidthCoef(bDecrease ? -GetAWGridStep() : GetAWGridStep());
    // The hint is chosen before the edit runs. If all paragraphs are justified, the general
    // message about justification replaces the list of conditions for the line.
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [delta](TModel& AModel, TPlan& APlan) { return AModel.CanAdjustLineWidth_Caret(delta, APlan.Items); },
        bOnlyCalc, Text(IsJustifyHorzAll() ? MsgJustifiedAll : MsgAdjustLineWidth));
}

bool Editor::Operation_AdjustMeasureWidth_Delta(bool bDecrease, bool bIgnoreLockedAWCoef, bool bOnlyCalc)
{
    // The sign carries the direction: with a grid step of 2, a decrease gives -2 and an increase
    // 2. The step is passed on as it is, whereas the line-width operation above converts it first.
    const float delta = bDecrease ? -GetAWGridStep() : GetAWGridStep();
    return RunWithHint(
        *this, EditMode_IsLayout(),
        [=](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustMeasureWidth_Selection(delta, bIgnoreLockedAWCoef, APlan.Items);
        },
        bOnlyCalc, Lines({MsgAdjustMeasureWidth, MsgAdjustMeasureWidth_NoSelection}));
}

bool Editor::Operation_AdjustRightDotSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, float NewValue,
                                                 bool bKeepWidth, bool bOnlyCalc)
{
    const TNvx4EditResult result = RunEdit(
        EditMode_IsLayout(),
        [=](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustRightDotSpacingCoef_Caret(AAction, NewValue, bKeepWidth, APlan.Items);
        },
        Options(bOnlyCalc));
    // The hint is limited to a real attempt in a justified document, the one situation its advice
    // fits. A refusal for another reason, or of a mere bOnlyCalc query, returns false without a
    // word.
    if (result == erRefused && !bOnlyCalc && IsJustifyHorzAll())
        GetDialogProvider().ShowOperationFailedHint(Lines({MsgJustifiedAll, "", MsgRightDotWhenJustified}));
    return EditResult_Done(result);
}

bool Editor::Operation_AdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ARightlineIndex,
                                                  float NewValue, bool bKeepWidth, bool bOnlyCalc)
{
    const TNvx4EditResult result = RunEdit(
        EditMode_IsLayout(),
        [=](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustRightlineSpacingCoef_Caret(AAction, ARightlineIndex, NewValue, bKeepWidth,
                                                              APlan.Items);
        },
        Options(bOnlyCalc));
    // Narrower than the dot version by one condition. The text advises switching on the line lock,
    // so it is left out when keep-width mode is already active.
    if (result == erRefused && !bOnlyCalc && IsJustifyHorzAll() && !IsKeepWidthMode())
        GetDialogProvider().ShowOperationFailedHint(Lines({MsgJustifiedAll, "", MsgRightlineWhenJustified}));
    return EditResult_Done(result);
}

// ===========================================================================
// Paragraph options
// ===========================================================================

bool Editor::Operation_SetParagraphJustifyHorz_All(bool NewValue, bool bClearSelection, bool bAddUndoItem,
                                                   bool bSelectionOnly)
{
    return EditResult_Done(RunEdit(
        true,
        [=](TModel& AModel, TPlan& APlan) {
            // Create takes a start and a length: a document of 5 paragraphs gives paragraphs 0 to
            // 4. With bSelectionOnly the range comes from the model's selection at the time of the
            // pass.
            const TQkRange range = bSelectionOnly ? AModel.GetParagraphIndexRangeFromSelection()
                                                  : TQkRange::Create(0, AModel.GetParagraphsCount());
            // The paragraphs are planned first. If that is refused, the plan is given up before a
            // cleared selection is put into it, so a refused call doesn't drop the user's
            // selection.
            if (!AModel.CanChangeParagraphOptions_JustifyHorz_Range(range, NewValue, APlan.Items))
                return false;
            if (bClearSelection)
                APlan.Selection(AModel.Selection_GetNewSelectionForClear());
            return true;
        },
        Options(false, bAddUndoItem)));
}

// Acts on the whole document and clears the selection. With two of three paragraphs justified, the
// test gives false, so all three are set to justified; the next call then finds them all justified
// and turns it off.
bool Editor::Operation_ToggleParagraphJustifyHorz_All()
{
    return Operation_SetParagraphJustifyHorz_All(!AllParagraphIsJustifyHorz(false), true, true, false);
}

// The selection is kept here, so a repeated call meets the same paragraphs and can switch them
// back.
bool Editor::Operation_ToggleParagraphJustifyHorz_Selection()
{
    return EditMode_IsStandardOrLayout() &&
           Operation_SetParagraphJustifyHorz_All(!AllParagraphIsJustifyHorz(true), false, true, true);
}

bool Editor::Operation_ToggleParagraphJustifyHorz_Caret(bool bOnlyCalc)
{
    // An empty selection is the guard, which leaves the caret's paragraph as the target. For
    // selected paragraphs there is the toggle above.
    return EditResult_Done(RunEdit(
        Selection_IsEmpty(),
        [](TModel& AModel, TPlan& APlan) {
            // The options are a copy of the caret paragraph's whole record with one flag flipped.
            // Starting from a fresh record would overwrite the paragraph's other options, its
            // indent for instance, with defaults.
            TrecNvx4SymbolReturnPrivateOptions options =
                AModel.Paragraph_GetPrivateOptions(AModel.GetParagraphIndexOfCaret());
            options.bJustifyHorz = !options.bJustifyHorz;
            return AModel.CanChangeParagraphOptions_Selection(options, APlan.Items, APlan.Selection());
        },
        Options(bOnlyCalc)));
}

// Plans the same change as Operation_SetParagraphJustifyHorz_All over the whole document with the
// selection cleared, but can also be run as a query through bOnlyCalc.
bool Editor::Operation_ChangeParagraphJustifyHorz_All(bool NewValue, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        true,
        [NewValue](TModel& AModel, TPlan& APlan) {
            if (!AModel.CanChangeParagraphOptions_JustifyHorz_Range(TQkRange::Create(0, AModel.GetParagraphsCount()),
                                                                     NewValue, APlan.Items))
                return false;
            APlan.Selection(AModel.Selection_GetNewSelectionForClear());
            return true;
        },
        Options(bOnlyCalc)));
}

// The planner finds the selected paragraphs itself and receives the plan's selection, so nothing
// is cleared here as in the whole-document version.
bool Editor::Operation_ChangeParagraphJustifyHorz_Selection(bool NewValue, bool bOnlyCalc)
{
    return EditResult_Done(RunEdit(
        true,
        [NewValue](TModel& AModel, TPlan& APlan) {
            return AModel.CanChangeParagraphOptions_JustifyHorz_Selection(NewValue, APlan.Items, APlan.Selection());
        },
        Options(bOnlyCalc)));
}

bool Editor::Operation_RemoveParagraphIndent()
{
    return EditResult_Done(RunEdit(EditMode_IsStandardOrLayout(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanRemoveParagraphIndent_Selection(APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_AdjustParagraphIndent_Grid(bool bDecrease, bool bOnlyCalc, bool bModify)
{
    // With bModify the value is typed in a dialog instead of stepped, and bDecrease plays no part.
    if (bModify)
        return Operation_SetParagraphIndent_WithDialog(bOnlyCalc);
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout(),
        [bDecrease](TModel& AModel, TPlan& APlan) {
            return AModel.CanAdjustParagraphIndent_Grid(bDecrease, APlan.Items, APlan.Selection());
        },
        Options(bOnlyCalc)));
}

bool Editor::Operation_SetParagraphIndent_WithDialog(bool bOnlyCalc)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout() || !model->InternalStatus.IsEmpty_Highlight())
        return false;
    // A query stops before the dialog and without asking the planner. True therefore means that
    // the dialog may be opened, not that the later edit will be accepted.
    if (bOnlyCalc)
        return true;
    TrecFormInfo_SetParagraphIndent info;
    // The dialog starts from the indent of the caret's paragraph, although the answer is applied
    // through the selection planner. Where selected paragraphs have different indents, only the
    // caret's is shown.
    info.IndentValue = model->Paragraph_GetIndentValue(model->GetParagraphIndexOfCaret());
    info.GridStep = GetAWGridStep();
    if (!GetDialogProvider().ShowFormSetParagraphIndent(info))
        return false;
    const float indent = info.IndentValue;
    return EditResult_Done(RunEdit(true, [indent](TModel& AModel, TPlan& APlan) {
        return AModel.CanSetParagraphIndent_Selection(indent, APlan.Items, APlan.Selection());
    }));
}

bool Editor::Operation_RemoveParagraphIndentForEmptyLine()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The indent is removed only when the caret stands on an empty line that has one. In any other
    // case the result is false and no edit is run, so a caller can go on with its usual handling.
    return EditMode_IsStandardOrLayout() && model && model->CaretIsEmptyLineAndWithIndent() &&
           Operation_RemoveParagraphIndent();
}

// ===========================================================================
// Checks before paragraphs become systems and back
// ===========================================================================

void TrecInfoForSystemsToParagraphes::UpdatePartsCount()
{
    // The result is the row length shared by all systems, or -1 if there are no rows or they
    // differ. Rows of 2, 2 and 2 paragraphs give 2; rows of 2 and 3 set it to 2, then meet 3 and
    // end at -1. The test for PartsCount >= 0 lets the first row through, as there is nothing yet
    // to compare it with.
    PartsCount = -1;
    for (const std::vector<int32_t>& row : NonEmptyParagraphArray) {
        const int32_t count = static_cast<int32_t>(row.size());
        if (PartsCount >= 0 && count != PartsCount) {
            PartsCount = -1;
            return;
        }
        PartsCount = count;
    }
}

TQkRange TrecInfoForSystemsToParagraphes::GetTotalNonEmptyParagraphRange() const
{
    // Both the first and the last row need at least one paragraph, because front() and back() are
    // undefined on an empty vector. Otherwise a default range is returned.
    if (NonEmptyParagraphArray.empty() || NonEmptyParagraphArray.front().empty() ||
        NonEmptyParagraphArray.back().empty())
        return TQkRange();
    // Spans from the first paragraph of the first row to the last of the last row, which assumes
    // rows in document order. Rows {2, 3} and {5, 6} give 2 to 6, including the empty paragraph 4
    // between them.
    return TQkRange::Create2(NonEmptyParagraphArray.front().front(), NonEmptyParagraphArray.back().back());
}

bool Editor::Operation_ParagraphesToSystems_CheckSelection(bool bShowMessage,
                                                           std::vector<int32_t>& NonEmptyParagraphArray,
                                                           int32_t& MeasureCountOfFirstParagraph)
{
    // Both outputs are reset before the first test, so an early return leaves an empty list and 0
    // and not values from a previous call.
    NonEmptyParagraphArray.clear();
    MeasureCountOfFirstParagraph = 0;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout())
        return false;
    // The missing selection is reported even when bShowMessage is false. That flag silences only
    // the long list of conditions below.
    if (model->Selection_IsEmpty()) {
        ShowMessage(Text(MsgNeedSelectedNotes));
        return false;
    }
    // One call both judges the selected paragraphs and fills the two outputs, so on success the
    // caller can use them without scanning the selection again.
    if (model->ParagraphesToSystems_Check(model->GetParagraphRangeFromSelection(), false, NonEmptyParagraphArray,
                                          MeasureCountOfFirstParagraph))
        return true;
    if (bShowMessage)
        ShowMessage(Lines(MsgParagraphesToSystemsFailed));
    return false;
}

bool Editor::Operation_SystemsToParagraphes_GetInfo(bool bShowMessage, TrecInfoForSystemsToParagraphes& Info)
{
    Info.SetToDefault();
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout())
        return false;
    if (model->Selection_IsEmpty()) {
        ShowMessage(Text(MsgNeedSelectedNotes));
        return false;
    }
    const TQkRange lines = model->Selection_GetLineRange();
    if (lines.IsInvalidOrEmpty())
        return false;
    // Create2 takes the first and the last index, both included. Lines that all lie in system 3
    // give a range of length 1, not an empty one.
    const TQkRange systems = TQkRange::Create2(model->GetSystemLineIndexFromLineIndex(lines.StartIndex),
                                               model->GetSystemLineIndexFromLineIndex(lines.GetEndIndex()));
    if (systems.StartIndex < 0 || systems.IsInvalidOrEmpty())
        return false;
    // If the last system lies past the model's count, no row is collected and Info keeps its
    // defaults, and the validity test below decides on that.
    if (systems.GetEndIndex() < model->GetSystemLineCount()) {
        Info.SystemLineCount = systems.Length;
        // GetEndIndex is the last index itself, hence <=. Systems 1 to 2 give two rows, each with
        // the non-empty paragraphs found on the lines of its system.
        for (int32_t k = systems.StartIndex; k <= systems.GetEndIndex(); ++k)
            Info.NonEmptyParagraphArray.push_back(model->GetNonEmptyParagraphArrayFromParagraphRange(
                model->GetParagraphRangeFromLineRange(model->System_GetLineIndexRange(k))));
    }
    // Has to come after the last row is added and before IsValid is asked, since PartsCount is
    // derived from the rows and isn't kept up to date while they are collected.
    Info.UpdatePartsCount();
    if (Info.IsValid())
        return true;
    if (bShowMessage)
        ShowMessage(Text(MsgSystemsToParagraphesFailed));
    return false;
}

// Only reads the model, so there is no edit pass and no undo step. True means that the information
// was shown.
bool Editor::Operation_ShowDocInfo()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TNvx4DocInfo info;
    model->GetDocInfo(info);
    GetDialogProvider().ShowFormDocInfo(info);
    return true;
}
