// In-place editing of an attached branch (a temporary voice): the branch
// stays highlighted with a cursor of its own while keys and the tool
// window's buttons edit it symbol by symbol. Each operation asks one branch
// planner of the model at the cursor, applies its answer as one undo step
// and then puts the cursor back onto the recompiled branch where the
// planner says. The keys are a table of (key, modifiers, action) rows, the
// tool window's buttons a table of (tag, modifiers, action) rows.

#include "Nvx4.Editor.h"

#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.KeyTables.h"

#include <array>
#include <optional>

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// Shown by the spacing operation when the branch is auto-aligned. It sends the user to the
// toggle-align button, which is tag 50 in the button table below.
const char16_t* const MsgAutoAlignedSpacing =
    u"此临时声部的“自动对齐主声部”属性已被勾选，无法调整间隔.\n\n请点击“切换对齐”按钮，然后再调整间隔。";
const char16_t* const MsgCopiedBranchNotes =
    u"已经将临时声部的内容音符复制到了程序内部的剪贴板当中。后续可以在适当地方粘贴(必须是标准模式)。";

// The three check messages match the three ways Operation_AttachBranch_Check can end: no result, a
// correction applied, or nothing to correct.
const char16_t* const MsgBranchCheckFailed = u"对该临时声部进行了检测，检测失败(无结果)。";
// The placeholders are filled in order by chained QString::arg calls: %1 the associated symbol, %2
// the initial beat position, %3/%4 the initial meter. With 5, 0, 3 and 4 the last part reads 3/4.
// A new placeholder needs a further arg call in the same position.
const char16_t* const MsgBranchCheckCorrected =
    u"对该临时声部进行了检测，已发现可疑问题并予以修正。\r\n修正后的参数分别是：\r\n"
    u"关联符号：%1, 初始节拍位置：%2, 初始拍号：%3/%4\r\n\r\n";
const char16_t* const MsgBranchCheckClean = u"对该临时声部进行了检测，没有发现可疑问题。\r\n\r\n";
// Appended to both the clean and the corrected message, but not to the failure message.
const char16_t* const MsgBranchCheckNote = u"注意：检测之前，务必让临时声部的第一个音符对齐主声部的相应位置。";

// The pitch of a note key or button: digits 1 to 7 (0 a rest) in the
// octave, anything else the rhythm note X.
TrecNvx4Pitch PitchOf(int32_t ADigit, int32_t AOctave, int32_t AAccidental)
{
    TrecNvx4Pitch pitch;
    // Digits outside 0 to 7 fall to the drum branch, where the octave and accidental are dropped.
    // The key and button code relies on this: it passes RhythmX, which is 8, to get the rhythm
    // note, while 0 stays a normal pitch with digit 0.
    if (ADigit >= 0 && ADigit <= 7)
        pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    else
        pitch.Initialize_ToDrumPitch(QString(QChar(u'\0')), false);
    return pitch;
}

} // namespace

// ===========================================================================
// The common steps
// ===========================================================================

bool Editor::WithinSymbolEdit_LightGuard() const
{
    // The weaker of the two guards: in-place editing must be on and the highlighted index must
    // name a branch. The null test comes first, so a caller that has passed this guard may use the
    // model pointer without testing it again.
    const TModel* model = GetSimpleBuffer();
    return model && model->WithinSymbolEdit_GetEnable() &&
           model->Attach_IsAttachBranch(model->Highlight_GetAttachIndex());
}

// The stronger guard, used by most operations here. It also asks that the highlight itself is a
// branch, not just that its index would fit one.
bool Editor::WithinSymbolEdit_BranchGuard() const
{
    // The model is tested here as well because Highlight_IsAttachBranch is called on it before the
    // light guard gets to run its own null test.
    const TModel* model = GetSimpleBuffer();
    return model && model->Highlight_IsAttachBranch() && WithinSymbolEdit_LightGuard();
}

// Puts the cursor and the screen back in step with the text after an edit. An empty position means
// the edit did not shift the cursor, so only the symbol status is refreshed. Outside in-place
// editing it does nothing, which lets callers such as the whole-branch transpose call it without a
// test of their own.
void Editor::WithinSymbolEdit_AfterEdit(std::optional<int32_t> ANewEditPos)
{
    // The model is fetched again here rather than passed in, so the test sees the state after the
    // edit.
    TModel* model = GetSimpleBuffer();
    // The recompile may have ended in-place editing (the branch is gone).
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return;
    // The move must come before the status update below, which would otherwise be worked out for
    // the old cursor position.
    if (ANewEditPos)
        model->WithinSymbolEdit_MovePos(*ANewEditPos);
    model->WithinSymbolEdit_UpdataSymbolStatus(true);
    Redraw_Fast(false);
}

// The shared path of the in-place edits. The caller supplies its guard's result and a planner;
// this reads the branch and cursor, lets RunEdit apply what the planner answers, then restores the
// cursor and takes the undo step. With bMoveCursor false the position the planner may have written
// is ignored.
bool Editor::RunBranchEdit(bool bGuard, const TBranchPlanner& APlanner, bool bMoveCursor, bool bOnlyCalc)
{
    const TModel* model = GetSimpleBuffer();
    if (!bGuard || !model)
        return false;
    // The cursor and branch are read before the edit and handed to the planner as plain values, so
    // the planner works with the positions of the text as it was when the operation began.
    const int32_t editPos = model->InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch;
    const int32_t branch = model->Highlight_GetAttachIndex();
    // Starts as the old position, so a planner that leaves it alone keeps the cursor where it was
    // even when bMoveCursor is true.
    int32_t newEditPos = editPos;
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // The undo step is taken once the cursor stands where the edit left
    // it: undoing the next edit then gives back this text with this cursor.
    options.bNoUndoStep = true;
    // The guard was already checked above, so RunEdit gets true. The planner receives five things
    // in this order: the model, the branch index, the cursor position, the plan to fill and the
    // new cursor position to write.
    const TNvx4EditResult result = RunEdit(
        true,
        [&](TModel& AModel, TPlan& APlan) { return APlanner(AModel, branch, editPos, APlan, newEditPos); },
        options);
    // Any result other than erApplied leaves the cursor, the screen and the undo history
    // untouched; EditResult_Done turns that result into the return value.
    if (result != erApplied)
        return EditResult_Done(result);
    // The planner wrote newEditPos while planning, and it is used only now, after the edit is
    // applied, because it refers to the new text.
    WithinSymbolEdit_AfterEdit(bMoveCursor ? std::optional<int32_t>(newEditPos) : std::nullopt);
    UndoRedo_AddItem();
    return true;
}

// ===========================================================================
// In-place operations
// ===========================================================================

bool Editor::Operation_WithinSymbolEdit_AttachBranch_InsertNote(int32_t ADigit, int32_t AOctave, int32_t AAccidental,
                                                                TNvx4Duration ADuration)
{
    // The note is built once, outside the planner, and captured by reference. That works because
    // RunBranchEdit calls the planner before this method returns.
    TrecNvx4MusicPureNote note;
    note.Initialize(PitchOf(ADigit, AOctave, AAccidental), ADuration);
    // In the planners of this section M is the model, B the branch index, P the cursor position, A
    // the plan and N the new cursor position. An insertion passes true at the end, so the cursor
    // goes where the planner puts N.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_InsertSymbol_PureNote(B, P, note, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_InsertBarline()
{
    // Takes the same path as a note insertion, with the cursor following N after the barline is in
    // the text.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_InsertSymbol_Barline(B, P, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(bool bRight)
{
    // bRight chooses the marker's side: the key table passes false for the opening marker and true
    // for the closing one.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_InsertSymbol_AccompMarker(B, P, bRight, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_DeleteBasicSymbol(bool bForBackspace)
{
    // Fills the plan's item list rather than its single item, so one deletion can replace text in
    // several places and still be one undo step. bForBackspace tells the Backspace key and button
    // (true) from the Delete key (false).
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_DeleteBasicSymbol(B, P, bForBackspace, N, A.Items);
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_SetDuration(TNvx4Duration NewDuration)
{
    // Called from the duration menu's callback, possibly well after the menu was opened, which is
    // why the guard is evaluated here again and not only when the menu is built.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_SetDuration(B, P, NewDuration, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(bool bPrev, bool bDetail)
{
    // bPrev gives the direction: Ctrl+Left and button 32 pass true, Ctrl+Right and button 31 pass
    // false. The key and button tables both pass false for bDetail.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_ToggleDuration(B, P, bPrev, bDetail, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleRightDot()
{
    // The duration toggles let the planner set N and move the cursor to it, unlike the pitch
    // toggles below, which leave the cursor alone.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_ToggleRightDot(B, P, false, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleRightline()
{
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_ToggleRightline(B, P, false, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline()
{
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t& N) {
        return M.CanEditAttachBranch_ToggleUnderline(B, P, false, N, A.SingleItem());
    }, true);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleAccidental()
{
    // The last parameter has no name because this planner reports no new position; the false at
    // the end keeps the cursor where it is and only refreshes the symbol status. The pitch, arc
    // and hide-level operations below follow the same pattern.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ToggleAccidental(B, P, A.SingleItem());
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(bool bDecrease)
{
    // bDecrease true lowers the octave. The VK_OEM_3 key passes false on its own and true with
    // Shift; buttons 37 and 38 do the same.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ChangeOctave(B, P, bDecrease, A.SingleItem());
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveChordPitch(int32_t ADigit, int32_t AOctave,
                                                                           int32_t AAccidental)
{
    // A chord pitch changes the note at the cursor and does not insert a symbol, so the cursor
    // does not move. The same call adds or removes the pitch, as the planner decides.
    const TrecNvx4Pitch pitch = PitchOf(ADigit, AOctave, AAccidental);
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_AddOrRemoveChordPitch(B, P, pitch, A.SingleItem());
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveGracePitch(int32_t ADigit, int32_t AOctave,
                                                                           int32_t AAccidental)
{
    // Works like the chord version above with the planner for grace pitches. On the tool window
    // the two share note tags 0 to 20 and differ only in the modifier: Ctrl for grace, Alt for
    // chord.
    const TrecNvx4Pitch pitch = PitchOf(ADigit, AOctave, AAccidental);
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_AddOrRemoveGracePitch(B, P, pitch, A.SingleItem());
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_AddArc()
{
    // Arc edits fill the item list, not the single item, because they may have to change the text
    // at more than one place.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_AddArc(B, P, A.Items);
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ExtendArc()
{
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ExtendArc(B, P, A.Items);
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_AddOrExtendArc()
{
    // Extending is tried only if adding returned false, so one press of F4 makes at most one of
    // the two edits. Swapping the calls would change which one wins where both are possible.
    return Operation_WithinSymbolEdit_AttachBranch_AddArc() || Operation_WithinSymbolEdit_AttachBranch_ExtendArc();
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_Add3TupletArc()
{
    // Not part of the add-or-extend pair: the triplet arc has its own button, 40, and no key row.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_Add3TupletArc(B, P, A.Items);
    }, false);
}

// Changes the spacing at the cursor, by a small step or to the neighbouring grid position. A
// branch aligned automatically to the main voice is refused with a message, because its spacing is
// not set by hand.
bool Editor::Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(bool bDecrease, bool bSmallStep,
                                                                          bool bOnlyCalc)
{
    if (!WithinSymbolEdit_LightGuard())
        return false;
    // No null test is needed here, since the light guard above has already refused a missing
    // model.
    const TModel* model = GetSimpleBuffer();
    if (model->CanEditAttachBranch_GetAutoAlign(model->Highlight_GetAttachIndex())) {
        ShowMessage(QString::fromUtf16(MsgAutoAlignedSpacing));
        return false;
    }
    // The two flags choose one of four actions. Alt+Left passes decrease and small step and gets
    // nicaAWCoef_Decrease_Small; a plain Space passes neither and gets nicaAWCoef_SetToNextGrid;
    // Shift+Space gets nicaAWCoef_SetToPrevGrid.
    const TNvx4InlineChangeAction_AWCoef action =
        bSmallStep ? (bDecrease ? nicaAWCoef_Decrease_Small : nicaAWCoef_Increase_Small)
                   : (bDecrease ? nicaAWCoef_SetToPrevGrid : nicaAWCoef_SetToNextGrid);
    // The guard is given as true because the light guard has passed at the top of this method.
    return RunBranchEdit(true, [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_AdjustSymbolSpacing(B, P, action, 0, A.SingleItem());
    }, false, bOnlyCalc);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_AdjustLength(float LengthDelta_mm, float PosDelta_mm)
{
    // Applies to the branch as a whole, so the cursor position is left unnamed. Buttons 55 and 56
    // pass a length change of 1 and -1 mm with no change of position.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [&](TModel& M, int32_t B, int32_t, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_AdjustLengthAndPos(B, LengthDelta_mm, PosDelta_mm, A.Items);
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleArticulation(bool bEditPosIsRight, bool bOnlyCalc)
{
    // The pointer may be null here. It is only used on the right of the && below, after the light
    // guard has ruled that out, so the order of the two tests matters.
    const TModel* model = GetSimpleBuffer();
    const bool bGuard = WithinSymbolEdit_LightGuard() &&
                        model->InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch >= 0;
    // The guard also asks for a cursor position of at least 0, because home is -1 and has no
    // symbol to act on.
    return RunBranchEdit(bGuard, [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ToggleArticulation(B, P, bEditPosIsRight, A.SingleItem());
    }, false, bOnlyCalc);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleHideLevel(bool bEditPosIsRight, bool bOnlyCalc)
{
    // Guarded in the same way as the articulation toggle: the light guard must stay first because
    // it covers a null model, and the cursor must not stand at home.
    const TModel* model = GetSimpleBuffer();
    const bool bGuard = WithinSymbolEdit_LightGuard() &&
                        model->InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch >= 0;
    return RunBranchEdit(bGuard, [&](TModel& M, int32_t B, int32_t P, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ToggleHideLevel(B, P, bEditPosIsRight, A.SingleItem());
    }, false, bOnlyCalc);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleAllBarlineHideLevel()
{
    // Changes the barlines of the whole branch in one plan, so undo brings them all back together.
    // The cursor position plays no part.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ToggleAllBarlineHideLevel(B, A.Items);
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_UnlockAll()
{
    // Also a whole-branch edit: the planner gets the branch but no position, and the cursor stays
    // put.
    return RunBranchEdit(WithinSymbolEdit_BranchGuard(), [](TModel& M, int32_t B, int32_t, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_UnlockAll(B, A.Items);
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleSubStyleBetweenAutoAndZip()
{
    // Uses the light guard, so it does not ask for Highlight_IsAttachBranch as the operations with
    // the full guard do.
    return RunBranchEdit(WithinSymbolEdit_LightGuard(), [](TModel& M, int32_t B, int32_t, TPlan& A, int32_t&) {
        return M.CanEditAttachBranch_ToggleSubStyleToForceUse_BetweenAutoAndZip(B, A.SingleItem());
    }, false);
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ToggleAutoAlign()
{
    // Goes through the general branch operation instead of RunBranchEdit, so the cursor and symbol
    // status have to be refreshed here by hand. They are refreshed only if the toggle was done.
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable() ||
        !Operation_EditAttachBranch_ToggleAutoAlign(model->Highlight_GetAttachIndex()))
        return false;
    WithinSymbolEdit_AfterEdit(std::nullopt);
    return true;
}

// Lets the user set the accompaniment markers at both ends of the branch in a dialog. The model
// first fills in the present state, the dialog changes it, and the result is applied as one edit.
bool Editor::Operation_WithinSymbolEdit_AttachBranch_SetupAccompMarkerOfTwoSides_WithDialog()
{
    const TModel* model = GetSimpleBuffer();
    if (!WithinSymbolEdit_BranchGuard())
        return false;
    TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch info;
    // The order matters: the dialog opens only if the model could supply the present markers, and
    // a false from either call ends the operation with nothing changed.
    if (!model->GetAttachBranchInfo_AccompMarkerOfTwoSides(model->Highlight_GetAttachIndex(), info.bWithLeft,
                                                           info.bLeftIsHide, info.bWithRight, info.bRightIsHide) ||
        !GetDialogProvider().ShowFormSetupAccompMarkerForAttachBranch(info))
        return false;
    return RunBranchEdit(true, [&](TModel& M, int32_t B, int32_t, TPlan& A, int32_t& N) {
        // Sets the cursor to position 0 after the edit, whatever it was before, instead of taking
        // a position from the planner.
        N = 0;
        return M.CanEditAttachBranch_SetupAccompMarkerOfTwoSides(B, info.bWithLeft, info.bLeftIsHide, info.bWithRight,
                                                                 info.bRightIsHide, A.Items);
    }, true);
}

namespace {

// The move actions by direction (up, down, left, right), small then large.
constexpr std::array<std::array<TNvx4InlineChangeAction, 2>, 4> BranchMoves{{
    {aticaMoveUp_Small, aticaMoveUp_Large},
    {aticaMoveDown_Small, aticaMoveDown_Large},
    {aticaMoveLeft_Small, aticaMoveLeft_Large},
    {aticaMoveRight_Small, aticaMoveRight_Large},
}};

} // namespace

// Moves the whole branch, not the cursor. ADirection indexes BranchMoves without a range check and
// must be 0 to 3: direction 2 with bSmall true gives BranchMoves[2][0], which is
// aticaMoveLeft_Small.
bool Editor::WithinSymbolEdit_MoveBranch(int32_t ADirection, bool bSmall)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return false;
    const bool bDone = Operation_InlineEditAttachBranch(BranchMoves[ADirection][bSmall ? 0 : 1]);
    // Runs whether or not the move was done, so the symbol status and the screen are refreshed in
    // both cases. The return value still tells the two apart.
    WithinSymbolEdit_AfterEdit(std::nullopt);
    return bDone;
}

// The four wrappers only fix the direction number, which has to agree with the row order of
// BranchMoves: 0 up, 1 down, 2 left, 3 right.
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MoveUp(bool bSmall) { return WithinSymbolEdit_MoveBranch(0, bSmall); }
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MoveDown(bool bSmall)
{
    return WithinSymbolEdit_MoveBranch(1, bSmall);
}
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MoveLeft(bool bSmall)
{
    return WithinSymbolEdit_MoveBranch(2, bSmall);
}
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MoveRight(bool bSmall)
{
    return WithinSymbolEdit_MoveBranch(3, bSmall);
}

// Takes one of the model's cursor moves as a member function pointer and redraws only if the model
// says the cursor moved. No text changes, so no edit is run and no undo step is taken here.
// In-place mode is not tested here; refusing is left to the model's function.
bool Editor::WithinSymbolEdit_MoveCursor(bool (TNvx4SimpleBuffer::*AMove)())
{
    TModel* model = GetSimpleBuffer();
    if (!model || !(model->*AMove)())
        return false;
    Redraw_Fast(false);
    return true;
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_MovePosHome()
{
    // The four cursor operations differ only in the model function they hand over, so a rule for
    // all of them belongs in WithinSymbolEdit_MoveCursor.
    return WithinSymbolEdit_MoveCursor(&TModel::WithinSymbolEdit_MovePos_Home);
}
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MovePosEnd()
{
    return WithinSymbolEdit_MoveCursor(&TModel::WithinSymbolEdit_MovePos_End);
}
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MovePosPrev()
{
    return WithinSymbolEdit_MoveCursor(&TModel::WithinSymbolEdit_MovePos_Prev);
}
bool Editor::Operation_WithinSymbolEdit_AttachBranch_MovePosNext()
{
    return WithinSymbolEdit_MoveCursor(&TModel::WithinSymbolEdit_MovePos_Next);
}

// Opens the duration menu for the symbol at the cursor. It returns false without a menu if the
// guard fails, if the model gives no pitches for that position or if there is no view. True speaks
// of the menu, not of a changed duration.
bool Editor::CreateAndPopupMenuForSetDuration_WithinAttachBranch(bool bFromButton)
{
    const TModel* model = GetSimpleBuffer();
    TNvx4PitchArray pitches;
    if (!WithinSymbolEdit_BranchGuard() ||
        !model->CanEditAttachBranch_GetPitches(model->Highlight_GetAttachIndex(),
                                               model->InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch,
                                               pitches))
        return false;
    // The callback holds a bare this, so the editor must outlive the menu. Its choice goes through
    // the normal set-duration operation, which checks the guard again and makes its own undo step.
    return FView && FView->PopupMenuForSetDuration_WithinAttachBranch(pitches, bFromButton, [this](TNvx4Duration AValue) {
        Operation_WithinSymbolEdit_AttachBranch_SetDuration(AValue);
    });
}

// Serves two cases with opposite conditions: the whole branch is transposed from outside in-place
// editing, a single position only from inside it. Offset counts semitones or scale steps by
// bSemitone, so the plain Up key passes 1 with true and Ctrl+Up passes 1 with false.
bool Editor::Operation_EditAttachBranch_Transpose(bool bWholeBranch, int32_t Offset, bool bSemitone,
                                                  bool bEditPosIsRight, bool bOnlyCalc)
{
    const TModel* model = GetSimpleBuffer();
    if (!model)
        return false;
    const int32_t branch = model->Highlight_GetAttachIndex();
    const int32_t editPos = model->InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch;
    // The whole-branch case needs extend mode, a highlighted branch and in-place editing off. The
    // other case needs in-place editing on, a valid branch and a cursor on a symbol, so home (-1)
    // is refused.
    const bool bGuard = bWholeBranch ? EditMode_IsExtend() && model->Highlight_IsAttachBranch() &&
                                           !model->WithinSymbolEdit_GetEnable()
                                     : model->WithinSymbolEdit_GetEnable() && model->Attach_IsAttachBranch(branch) &&
                                           editPos >= 0;
    if (!bGuard)
        return false;
    // The whole branch is transposed from home.
    const int32_t at = bWholeBranch ? -1 : editPos;
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // Calls RunEdit directly, because RunBranchEdit would always hand over the cursor position and
    // could not replace it with the home position for the whole branch.
    const TNvx4EditResult result = RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanEditAttachBranch_Transpose(branch, at, Offset, bSemitone, bEditPosIsRight, APlan.Items);
    }, options);
    // Has an effect only in the in-place case; for the whole branch that mode is off and the call
    // returns at once.
    if (result == erApplied)
        WithinSymbolEdit_AfterEdit(std::nullopt);
    return EditResult_Done(result);
}

// ===========================================================================
// Branch operations outside in-place editing
// ===========================================================================

bool Editor::Operation_InlineEditAttachBranch(TNvx4InlineChangeAction Action)
{
    // The highlight is tested inside the planner, not in the guard argument, so a highlight that
    // is not a branch makes the planner answer false and nothing is applied.
    // WithinSymbolEdit_MoveBranch uses this for its moves.
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.Highlight_IsAttachBranch() &&
               AModel.CanInlineEditAttachments_Highlight(satitBranch, Action, APlan.SingleItem());
    }));
}

bool Editor::Operation_EditAttachBranch_AdjustLengthAndPos(float LengthDelta_mm, float PosDelta_mm)
{
    const TModel* model = GetSimpleBuffer();
    // With no model the index becomes -1, and the guard below then stops the edit before the
    // planner can use it.
    const int32_t branch = model ? model->Highlight_GetAttachIndex() : -1;
    // Uses the same model planner as the in-place length operation but requires extend mode
    // instead of in-place editing.
    return EditResult_Done(
        RunEdit(EditMode_IsExtend() && model && model->Attach_IsAttachBranch(branch), [&](TModel& AModel, TPlan& APlan) {
            return AModel.CanEditAttachBranch_AdjustLengthAndPos(branch, LengthDelta_mm, PosDelta_mm, APlan.Items);
        }));
}

bool Editor::Operation_EditAttachBranch_ToggleAutoAlign(int32_t AIndex)
{
    // Works on the index it is given, not on the highlight, and does not ask for in-place editing.
    // The in-place toggle calls it with the highlighted index and does the cursor refresh itself.
    const TModel* model = GetSimpleBuffer();
    return EditResult_Done(RunEdit(model && model->Attach_IsAttachBranch(AIndex), [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanEditAttachBranch_ToggleAutoAlign(AIndex, APlan.SingleItem());
    }));
}

bool Editor::Operation_EditAttachBranch_ToggleStyle(int32_t AIndex)
{
    // Like the auto-align toggle, it checks that the index names a branch before the planner sees
    // it, so a null model or a wrong index simply returns false.
    const TModel* model = GetSimpleBuffer();
    return EditResult_Done(RunEdit(model && model->Attach_IsAttachBranch(AIndex), [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanEditAttachBranch_ToggleStyle(AIndex, APlan.SingleItem());
    }));
}

bool Editor::Operation_AttachBranch_CopyToInternalClipboard(int32_t AAttachBranch, bool bShowMessage)
{
    // Copies inside the model and runs no edit, so the method itself adds nothing to the undo
    // history. The message appears only after a successful copy; a failed one just returns false.
    TModel* model = GetSimpleBuffer();
    if (!model || !model->CopyAttachBranchToInternalClipboard(AAttachBranch))
        return false;
    if (bShowMessage)
        ShowMessage(QString::fromUtf16(MsgCopiedBranchNotes));
    return true;
}

// Checks the branch and, if the model offers a correction, applies it. It returns false if the
// check or the correction fails and true if there was nothing to correct or the correction was
// applied. bShowMessage affects only the messages, not the correction.
bool Editor::Operation_AttachBranch_Check(int32_t AAttachBranch, bool bShowMessage)
{
    const TModel* model = GetSimpleBuffer();
    TrecNvx5AttachBranchCheckResult result;
    TrecNvx4ABCTextReplaceItem item;
    if (!model || !model->AttachBranch_Check(AAttachBranch, result, item)) {
        if (bShowMessage)
            ShowMessage(QString::fromUtf16(MsgBranchCheckFailed));
        return false;
    }
    // An invalid replacement item is how the check says that it found nothing to change, so this
    // counts as success and no edit is run.
    if (item.IsInvalid()) {
        if (bShowMessage)
            ShowMessage(QString::fromUtf16(MsgBranchCheckClean) + QString::fromUtf16(MsgBranchCheckNote));
        return true;
    }
    // The check has already worked out the replacement, so this planner only copies it into the
    // plan and accepts.
    const bool bDone = EditResult_Done(RunEdit(true, [&](TModel&, TPlan& APlan) {
        APlan.SingleItem() = item;
        return true;
    }));
    // The new values are reported only once the correction is really in the text. The arg calls
    // apply to the template alone, and the note is joined on after them.
    if (bDone && bShowMessage)
        ShowMessage(QString::fromUtf16(MsgBranchCheckCorrected)
                        .arg(result.AttachTo_NewValue)
                        .arg(result.InitBeatPos_NewValue_8th)
                        .arg(result.InitMeter_NewValue.FenZi)
                        .arg(result.InitMeter_NewValue.FenMu) +
                    QString::fromUtf16(MsgBranchCheckNote));
    return bDone;
}

bool Editor::Operation_CheckAttachBranch_Highlight()
{
    const TModel* model = GetSimpleBuffer();
    // The highlight test must come first: the index is read from the model only if the highlight
    // is an attachment.
    return CheckHighlightIsAttach(false) && Operation_AttachBranch_Check(model->Highlight_GetAttachIndex(), true);
}

bool Editor::Operation_HideAndConvertToAttachBranch_Highlight()
{
    // The planner fills the plan's highlight along with its items, so the edit also says what is
    // highlighted afterwards. The guard asks for a chord here, since the branch does not exist
    // yet.
    return EditResult_Done(RunEdit(CheckHighlightIsChord(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanHideAndAddAttachBranch_Highlight(APlan.Items, APlan.Highlight());
    }));
}

bool Editor::Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight()
{
    // Starts from a highlighted attachment and, like the operation above, hands the planner both
    // the item list and the highlight to fill.
    return EditResult_Done(RunEdit(CheckHighlightIsAttach(false), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanConvertAttachBranchToMelodyOfSecondVerse_Highlight(APlan.Items, APlan.Highlight());
    }));
}

// Switches in-place editing on for a branch. It returns false, with the highlight and mode
// unchanged, if the index is not a branch.
bool Editor::WithinSymbolEdit_EnableForAttachBranch(int32_t AAttachBranch)
{
    TModel* model = GetSimpleBuffer();
    if (!model || !model->Attach_IsAttachBranch(AAttachBranch))
        return false;
    // The highlight is set to the same branch that goes into the status info below. Both are
    // needed, because the guards and RunBranchEdit take the branch from the highlight, not from
    // BufferIndex_Branch.
    SetHighlight(TrecNvx4Highlight::CreateAttach(AAttachBranch));
    TrecNvx4WithinSymbolEditStatusInfo info;
    info.bEnable = true;
    info.BufferIndex_Branch = AAttachBranch;
    // The mode has to be on before the cursor is moved and the symbol status worked out, since
    // both steps below act on the state set here.
    SetWithinSymbolEditStatusInfo(info);
    // The cursor starts after the branch's last symbol, where typing appends.
    model->WithinSymbolEdit_MovePos_End();
    model->WithinSymbolEdit_UpdataSymbolStatus(true);
    Redraw_Fast(false);
    return true;
}

bool Editor::Operation_WithinSymbolEdit_AttachBranch_ShowEditorWindow()
{
    if (!WithinSymbolEdit_BranchGuard())
        return false;
    Redraw_Fast(false);
    const TModel* model = GetSimpleBuffer();
    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch info;
    // Without a view the symbol's screen rectangle keeps its default value, and the window is
    // still shown.
    if (FView)
        info.SymbolRect_Screen =
            model->GetSymbolRect_Screen(FView->GetViewContext(), model->Attach_GetSymbol(model->Highlight_GetAttachIndex()));
    // The window's messages come back as queued calls, after the event
    // that raised them is done.
    info.OnKeyDown = [this](uint16_t AKey, TShiftState AShift) { WithinSymbolEdit_AttachBranch_ToolKeyDown(AKey, AShift); };
    // The handlers hold a bare this, so the editor must live as long as the window can call them.
    // As calls can arrive after in-place editing has ended, each handler's target tests the mode
    // again before acting.
    info.OnButtonClick = [this](int32_t ATag, TShiftState AShift) {
        WithinSymbolEdit_AttachBranch_ToolButtonClick(ATag, AShift);
    };
    info.OnClose = [this] { WithinSymbolEdit_AttachBranch_ToolClose(); };
    GetDialogProvider().ShowFormWithinSymbolEdit_AttachBranch(info);
    return true;
}

// ===========================================================================
// Keys and the tool window
// ===========================================================================

namespace {

// The octave of a note key's keyboard row and its digit; false for other keys.
bool NoteKey(uint16_t AKey, int32_t& ADigit, int32_t& AOctave)
{
    // Each string is one octave, from high to low, with its letters standing for 1 to 7. Letter
    // key codes on Windows equal the capital letters, so the key can be compared with the
    // characters directly.
    static constexpr std::array<const char*, 3> Rows{"QWERTYU", "ASDFGHJ", "ZXCVBNM"};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t k = 0; k < 7; ++k)
            if (AKey == static_cast<uint16_t>(Rows[row][k])) {
                // Q is row 0, place 0 and gives digit 1, octave 1; J is row 1, place 6 and gives
                // digit 7, octave 0; X is row 2, place 1 and gives digit 2, octave -1.
                ADigit = k + 1;
                AOctave = 1 - row;
                return true;
            }
    // The digit keys 1 to 7 give the middle octave, the same notes as the row A to J. 0 and 8 are
    // not accepted here; InsertNoteKey handles them first.
    if (AKey >= '1' && AKey <= '7') {
        ADigit = AKey - '0';
        AOctave = 0;
        return true;
    }
    return false;
}

// Lies just outside the 0 to 7 range that PitchOf treats as normal pitches, which is what makes it
// the rhythm note. A value within that range would insert an ordinary note or a rest.
constexpr int32_t RhythmX = 8;

// Turns a key into a note insertion at the cursor. 0 and K give a rest, 8 the rhythm note and the
// other note keys their digit and octave; an unknown key returns false and inserts nothing.
bool InsertNoteKey(Editor& E, uint16_t AKey)
{
    int32_t digit = 0;
    int32_t octave = 0;
    // These two tests come before NoteKey because it knows neither 0, 8 nor K and would refuse
    // them.
    if (AKey == '0' || AKey == 'K')
        digit = 0;
    else if (AKey == '8')
        digit = RhythmX;
    else if (!NoteKey(AKey, digit, octave))
        return false;
    return E.Operation_WithinSymbolEdit_AttachBranch_InsertNote(digit, octave, 0, sd4th);
}

// Ignores the key it is given. It serves the X key pressed with a modifier, since plain X is a low
// 2 in the bottom letter row.
bool InsertRhythmX(Editor& E, uint16_t)
{
    return E.Operation_WithinSymbolEdit_AttachBranch_InsertNote(RhythmX, 0, 0, sd4th);
}

// Short names for the modifier column of both tables. They are combined with |, so S | C stands
// for Shift and Ctrl together.
constexpr uint8_t N = 0;
constexpr uint8_t S = ssShift;
constexpr uint8_t C = ssCtrl;
constexpr uint8_t A = ssAlt;
constexpr uint8_t Any = KeyShiftAny;
// Function key codes are consecutive on Windows, so F4 is F1 plus 3 and F7 is F1 plus 6.
constexpr uint16_t VK_F4 = VK_F1 + 3;
constexpr uint16_t VK_F7 = VK_F1 + 6;

using TKeyAction = bool (*)(Editor&, uint16_t);

// The actions are lambdas without captures, which convert to the plain function pointer
// TKeyAction. An action therefore gets everything it needs from the editor and key arguments.
TrecNvx4KeyRow Row(uint16_t AKey, uint8_t AShift, const char* AOperation, TKeyAction AAction)
{
    TrecNvx4KeyRow row;
    row.Key = AKey;
    row.Shift = AShift;
    row.Operation = AOperation;
    row.Action = AAction;
    return row;
}

TNvx4KeyTable BuildInPlaceBranchKeyTable()
{
    // X has two rows: the exact one without modifiers inserts a low 2, and the one for any
    // modifier, placed after it, inserts the rhythm note. Keep this order. Some operations have
    // several keys on purpose, such as L and VK_OEM_MINUS for the right line, and Enter and Escape
    // both leave in-place editing. Ctrl+Z has no row; the tool window's key handler deals with it.
    TNvx4KeyTable t{
        Row(VK_BACK, N, "DeleteBasicSymbol(Backspace)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_DeleteBasicSymbol(true); }),
        Row(VK_DELETE, N, "DeleteBasicSymbol",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_DeleteBasicSymbol(false); }),
        Row(VK_TAB, Any, "CreateAndPopupMenuForSetDuration_WithinAttachBranch",
            [](Editor& E, uint16_t) { return E.CreateAndPopupMenuForSetDuration_WithinAttachBranch(false); }),
        Row(VK_RETURN, N, "WithinSymbolEdit_Disable",
            [](Editor& E, uint16_t) { return E.WithinSymbolEdit_AttachBranch_Disable(); }),
        Row(VK_ESCAPE, N, "WithinSymbolEdit_Disable",
            [](Editor& E, uint16_t) { return E.WithinSymbolEdit_AttachBranch_Disable(); }),
        Row(VK_SPACE, N, "AdjustSymbolSpacing(next grid)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(false, false, false); }),
        Row(VK_SPACE, S, "AdjustSymbolSpacing(previous grid)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(true, false, false); }),
        Row(VK_END, N, "MovePosEnd", [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_MovePosEnd(); }),
        Row(VK_HOME, N, "MovePosHome",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_MovePosHome(); }),
        Row(VK_LEFT, N, "MovePosPrev",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_MovePosPrev(); }),
        Row(VK_LEFT, C, "ToggleDuration(previous)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(true, false); }),
        Row(VK_LEFT, A, "AdjustSymbolSpacing(fine decrease)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(true, true, false); }),
        Row(VK_RIGHT, N, "MovePosNext",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_MovePosNext(); }),
        Row(VK_RIGHT, C, "ToggleDuration(next)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(false, false); }),
        Row(VK_RIGHT, A, "AdjustSymbolSpacing(fine increase)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(false, true, false); }),
        Row(VK_UP, N, "Transpose(+1 semitone)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, 1, true, false, false); }),
        Row(VK_UP, S | C, "Transpose(+1 semitone)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, 1, true, false, false); }),
        Row(VK_UP, S, "Transpose(+1 semitone, right)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, 1, true, true, false); }),
        Row(VK_UP, C, "Transpose(+1 step)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, 1, false, false, false); }),
        Row(VK_DOWN, N, "Transpose(-1 semitone)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, -1, true, false, false); }),
        Row(VK_DOWN, S | C, "Transpose(-1 semitone)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, -1, true, false, false); }),
        Row(VK_DOWN, S, "Transpose(-1 semitone, right)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, -1, true, true, false); }),
        Row(VK_DOWN, C, "Transpose(-1 step)",
            [](Editor& E, uint16_t) { return E.Operation_EditAttachBranch_Transpose(false, -1, false, false, false); }),
        Row('0', S, "InsertAccompMarker(closing)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(true); }),
        Row('K', S, "InsertAccompMarker(closing)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(true); }),
        Row('9', S, "InsertAccompMarker(opening)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(false); }),
        Row('3', S, "ToggleAccidental",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleAccidental(); }),
        Row('H', C, "ToggleHideLevel",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleHideLevel(false, false); }),
        Row('X', N, "InsertNote", &InsertNoteKey),
        Row('X', Any, "InsertNote(rhythm X)", &InsertRhythmX),
        Row('L', N, "ToggleRightline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleRightline(); }),
        Row(VK_OEM_MINUS, N, "ToggleRightline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleRightline(); }),
        Row('L', S, "ToggleUnderline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline(); }),
        Row(VK_OEM_MINUS, S, "ToggleUnderline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline(); }),
        Row(VK_F4, N, "AddOrExtendArc",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_AddOrExtendArc(); }),
        Row(VK_F7, N, "ToggleArticulation",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleArticulation(false, false); }),
        Row(VK_OEM_1, Any, "InsertBarline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_InsertBarline(); }),
        Row(VK_OEM_5, Any, "InsertBarline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_InsertBarline(); }),
        Row(VK_OEM_PERIOD, N, "ToggleRightDot",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleRightDot(); }),
        Row(VK_OEM_2, N, "ToggleUnderline",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline(); }),
        Row(VK_OEM_3, N, "ChangeOctave(up)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(false); }),
        Row(VK_OEM_3, S, "ChangeOctave(down)",
            [](Editor& E, uint16_t) { return E.Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(true); }),
    };
    // The note keys without a modifier: the three letter rows, the digits
    // 0 to 8 and K.
    for (const char* keys : {"QWERTYUASDFGHJZCVBNM", "012345678K"})
        for (const char* k = keys; *k; ++k)
            t.push_back(Row(static_cast<uint16_t>(*k), N, "InsertNote", &InsertNoteKey));
    // The note letters added above leave out X, as its row already stands in the list. Each of
    // these rows shares InsertNoteKey, which works out the note from the key itself.
    return t;
}

// ---- the tool window's buttons ----
using TButtonAction = void (*)(Editor&, int32_t ATag);

// One button or a run of buttons with one action. Both tags are inclusive, and Shift must equal
// the pressed modifiers exactly. The action returns nothing, so a click cannot tell whether the
// edit was done.
struct TrecBranchButtonRow {
    int32_t FirstTag;
    int32_t LastTag;
    TShiftState Shift;
    TButtonAction Action;
};

// Note tags 0 to 20: high, middle and low 1 to 7.
int32_t TagDigit(int32_t ATag) { return ATag % 7 + 1; }
// Tag 0 gives digit 1 in octave 1, tag 10 gives digit 4 (10 % 7 + 1) in octave 0, and tag 20 gives
// digit 7 in octave -1. The formulas hold only for tags 0 to 20.
int32_t TagOctave(int32_t ATag) { return 1 - ATag / 7; }

// Wraps a call in a lambda without captures, in which E is the editor and T the clicked tag.
// Commas inside the call's own parentheses do not split the macro arguments. T is marked as maybe
// unused because only the note rows read it.
#define BRANCH_BUTTON(AFirst, ALast, AShift, ACall)                                                                   \
    TrecBranchButtonRow { AFirst, ALast, AShift, [](Editor& E, [[maybe_unused]] int32_t T) { ACall; } }

// Tags must match the numbers the tool window sends. The first matching row wins, so rows with the
// same tag need different modifiers: 33 alone goes to the next grid position, 33 with Shift makes
// a small increase. Buttons 43 and 44 move the branch by the large step, 45 and 46 by the small
// one.
const TrecBranchButtonRow BranchButtons[] = {
    BRANCH_BUTTON(0, 20, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertNote(TagDigit(T), TagOctave(T), 0, sd4th)),
    BRANCH_BUTTON(0, 20, C, E.Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveGracePitch(TagDigit(T), TagOctave(T), 0)),
    BRANCH_BUTTON(0, 20, A, E.Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveChordPitch(TagDigit(T), TagOctave(T), 0)),
    BRANCH_BUTTON(21, 21, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertNote(0, 0, 0, sd4th)),
    BRANCH_BUTTON(22, 22, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertNote(RhythmX, 0, 0, sd4th)),
    BRANCH_BUTTON(23, 23, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertBarline()),
    BRANCH_BUTTON(24, 24, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(false)),
    BRANCH_BUTTON(25, 25, N, E.Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(true)),
    BRANCH_BUTTON(26, 26, N, E.Operation_WithinSymbolEdit_AttachBranch_AddOrExtendArc()),
    BRANCH_BUTTON(27, 27, N, E.Operation_WithinSymbolEdit_AttachBranch_MovePosPrev()),
    BRANCH_BUTTON(28, 28, N, E.Operation_WithinSymbolEdit_AttachBranch_MovePosNext()),
    BRANCH_BUTTON(29, 29, N, E.Operation_WithinSymbolEdit_AttachBranch_MovePosHome()),
    BRANCH_BUTTON(30, 30, N, E.Operation_WithinSymbolEdit_AttachBranch_MovePosEnd()),
    BRANCH_BUTTON(31, 31, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(false, false)),
    BRANCH_BUTTON(32, 32, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(true, false)),
    BRANCH_BUTTON(33, 33, N, E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(false, false, false)),
    BRANCH_BUTTON(33, 33, S, E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(false, true, false)),
    BRANCH_BUTTON(34, 34, N, E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(true, false, false)),
    BRANCH_BUTTON(34, 34, S, E.Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(true, true, false)),
    BRANCH_BUTTON(35, 35, N, E.Operation_WithinSymbolEdit_AttachBranch_DeleteBasicSymbol(true)),
    BRANCH_BUTTON(36, 36, N, E.WithinSymbolEdit_AttachBranch_UndoStayingInPlace()),
    BRANCH_BUTTON(37, 37, N, E.Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(false)),
    BRANCH_BUTTON(38, 38, N, E.Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(true)),
    BRANCH_BUTTON(39, 39, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleAccidental()),
    BRANCH_BUTTON(40, 40, N, E.Operation_WithinSymbolEdit_AttachBranch_Add3TupletArc()),
    BRANCH_BUTTON(41, 41, N, E.Operation_WithinSymbolEdit_AttachBranch_UnlockAll()),
    BRANCH_BUTTON(42, 42, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleSubStyleBetweenAutoAndZip()),
    BRANCH_BUTTON(43, 43, N, E.Operation_WithinSymbolEdit_AttachBranch_MoveUp(false)),
    BRANCH_BUTTON(44, 44, N, E.Operation_WithinSymbolEdit_AttachBranch_MoveDown(false)),
    BRANCH_BUTTON(45, 45, N, E.Operation_WithinSymbolEdit_AttachBranch_MoveLeft(true)),
    BRANCH_BUTTON(46, 46, N, E.Operation_WithinSymbolEdit_AttachBranch_MoveRight(true)),
    BRANCH_BUTTON(47, 47, N, E.Operation_EditAttachBranch_Transpose(false, 1, false, false, false)),
    BRANCH_BUTTON(48, 48, N, E.Operation_EditAttachBranch_Transpose(false, -1, false, false, false)),
    BRANCH_BUTTON(49, 49, N, E.CreateAndPopupMenuForSetDuration_WithinAttachBranch(true)),
    BRANCH_BUTTON(50, 50, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleAutoAlign()),
    BRANCH_BUTTON(51, 51, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline()),
    BRANCH_BUTTON(52, 52, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleRightDot()),
    BRANCH_BUTTON(53, 53, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleRightline()),
    BRANCH_BUTTON(54, 54, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleAllBarlineHideLevel()),
    BRANCH_BUTTON(55, 55, N, E.Operation_WithinSymbolEdit_AttachBranch_AdjustLength(1, 0)),
    BRANCH_BUTTON(56, 56, N, E.Operation_WithinSymbolEdit_AttachBranch_AdjustLength(-1, 0)),
    BRANCH_BUTTON(57, 57, N, E.Operation_WithinSymbolEdit_AttachBranch_SetupAccompMarkerOfTwoSides_WithDialog()),
    BRANCH_BUTTON(59, 59, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleArticulation(false, false)),
    BRANCH_BUTTON(60, 60, N, E.Operation_WithinSymbolEdit_AttachBranch_ToggleHideLevel(false, false)),
};

#undef BRANCH_BUTTON

} // namespace

// The table is built on the first call and kept for the rest of the program, so the returned
// reference stays valid and later calls cost nothing.
const TNvx4KeyTable& KeyTable_InPlaceBranch()
{
    static const TNvx4KeyTable table = BuildInPlaceBranchKeyTable();
    return table;
}

// Leaves in-place editing and keeps the edits made so far; nothing is undone. It returns false if
// the mode was already off, so calling it twice, say by Escape and then by closing the window,
// does no harm.
bool Editor::WithinSymbolEdit_AttachBranch_Disable()
{
    TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return false;
    model->WithinSymbolEdit_Disable();
    Redraw_Fast(false);
    return true;
}

// Returns true while in-place editing is on and false otherwise, leaving the key to the caller in
// the second case.
bool Editor::KeyDown_WithinSymbolEdit_AttachBranch(uint16_t Key, TShiftState Shift)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return false;
    // Every key is taken, whether its row did something or not.
    KeyTable_Dispatch(KeyTable_InPlaceBranch(), *this, Key, Shift);
    return true;
}

// Undoes one step but keeps the user in in-place editing. If the undone step was the one that
// switched the mode on, the redo brings both it and the mode back, and the net effect is nothing.
// It returns true in either case.
bool Editor::WithinSymbolEdit_AttachBranch_UndoStayingInPlace()
{
    Operation_Undo();
    // The model is read after the undo, because the test below is about the state the undo has
    // produced.
    const TModel* model = GetSimpleBuffer();
    // An undo from the tool window never leaves in-place editing: the step
    // that switched it off is redone at once.
    if (model && !model->WithinSymbolEdit_GetEnable())
        Operation_Redo();
    return true;
}

void Editor::WithinSymbolEdit_AttachBranch_ToolKeyDown(uint16_t Key, TShiftState Shift)
{
    // Messages from the tool window are queued, so the mode may have ended before this one
    // arrives; it is then dropped.
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return;
    // The tool window forwards Tab as 126, since Tab would move its focus.
    constexpr uint16_t ForwardedTab = 126;
    // The comparison is exact, so only Ctrl alone undoes here; Ctrl+Shift+Z goes on to the key
    // table like any other key. The result of either call is not needed, as the window expects no
    // answer.
    if (Key == 'Z' && KeyShift_Modifiers(Shift) == ssCtrl)
        WithinSymbolEdit_AttachBranch_UndoStayingInPlace();
    else
        KeyDown_WithinSymbolEdit_AttachBranch(Key == ForwardedTab ? VK_TAB : Key, Shift);
}

void Editor::WithinSymbolEdit_AttachBranch_ToolButtonClick(int32_t ATag, TShiftState Shift)
{
    // Tested again for the same reason as with the keys: a queued click can arrive after the mode
    // has ended.
    const TModel* model = GetSimpleBuffer();
    if (!model || !model->WithinSymbolEdit_GetEnable())
        return;
    // Reduces the shift state to its modifier keys, since the rows are compared for equality and
    // any other flag in the state would stop them from matching.
    const TShiftState modifiers = KeyShift_Modifiers(Shift);
    for (const TrecBranchButtonRow& row : BranchButtons)
        if (ATag >= row.FirstTag && ATag <= row.LastTag && modifiers == row.Shift) {
            // The tag is passed on so that one row can serve 21 buttons: tag 9 with Ctrl finds the
            // grace row and gives digit 3 in octave 0. A tag or modifier without a row, such as 33
            // with Ctrl, ends the loop and does nothing.
            row.Action(*this, ATag);
            return;
        }
}

// Closing the window ends in-place editing as well. If Enter or Escape has already ended it, the
// call finds the mode off and changes nothing.
void Editor::WithinSymbolEdit_AttachBranch_ToolClose() { WithinSymbolEdit_AttachBranch_Disable(); }
