// The editor's operations on arcs, voltas and articulations taken as whole
// marks: deleting arcs, adding voltas with the next verse number, raising a
// volta, and the edit-by-type operations the symbol dialogs call. Each runs
// the edit ritual with its planner and redraws without scrolling.

#include "Nvx4.Editor.h"

#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.FangZi.h"

#include <QStringList>

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// Why a volta from the caret may have been refused, line by line.
const char* const MsgFangZiFromCaretFailed[] = {
    "从光标处添加标准房子失败！原因可能是：",
    "(1) 光标所在小节为第一个小节.",
    "(2) 后续小节当中没有找到可以用作标准房子结束的小节线.",
    "(3) 多声部谱当中，不允许标准房子跨行.",
    "(4) 不允许和已有的标准房子重复或者交叉.",
    "",
    "还可以从选区添加标准房子，或者使用特殊房子.",
};
// Why a volta from the selection may have been refused.
const char* const MsgFangZiFromSelectionFailed[] = {
    "从选区添加标准房子失败！原因可能是：",
    "(1) 选区开头所在小节为第一个小节.",
    "(2) 选区末尾小节没有可以用作标准房子结束的小节线.",
    "(3) 选区小节当中出现了可以用作标准房子结束的小节线，但不是位于选区末尾.",
    "(4) 多声部谱当中，不允许标准房子跨行.",
    "(5) 不允许和已有的标准房子重复或者交叉.",
    "",
    "注意：选区可以跨行，从而实现跨行的房子.",
    "",
    "还可以无选区直接从光标处添加房子.",
    "",
    "如有特殊需要，可使用特殊房子.",
};
// Shown by Operation_EditArc when a real edit is refused; a calc-only query never raises it.
const char* const MsgCannotEditArc = "无法编辑折行的弧线(折行的弧线不允许有连音)!";

// The lines of a message joined the way the message boxes show them.
template <size_t N>
QString MessageLines(const char* const (&ALines)[N])
{
    // The parameter is a reference to the array, so N is deduced and a reason can be added to a
    // table without touching a count. An empty string in the table becomes a blank line in the
    // box.
    QStringList lines;
    for (const char* line : ALines)
        lines << QString::fromUtf8(line);
    return lines.join(QStringLiteral("\r\n"));
}

// Carries the caller's flag into RunEdit and leaves the other options at their defaults. The
// edit-by-type operations below use it, so one planner serves both the query whether an edit is
// possible and the edit itself.
TrecNvx4EditOptions OnlyCalc(bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    return options;
}

} // namespace

// ===========================================================================
// Arcs
// ===========================================================================

bool Editor::Operation_DeleteArc_All()
{
    // The first argument is the precondition of the edit, the lambda its planner: it fills
    // APlan.Items and answers whether there is anything to do. The operations below follow the
    // same shape, so a new one needs only its condition and its planner.
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanDeleteArc_All(APlan.Items);
    }));
}

bool Editor::Operation_DeleteArc_Caret()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanDeleteArc_FromCaret(APlan.Items);
    }));
}

// An index of 0 or more in standard mode edits that arc; otherwise the highlighted arc is meant.
// With AArcForDblClick 5, standard mode edits arc 5, while in extend mode the 5 is ignored and the
// highlight decides.
bool Editor::Operation_EditArc(TNvx4SymbolEditType AEditType, int32_t AArcForDblClick,
                               const TrecNvx4ArcABCInfo& NewValue, bool bOnlyCalc)
{
    const bool bDirect = EditMode_IsStandard() && AArcForDblClick >= 0;
    const TNvx4EditResult result = RunEdit(
        true,
        [=](TModel& AModel, TPlan& APlan) {
            // Only the highlight route hands over the plan's highlight. The direct route works
            // from an index and does not touch it.
            if (bDirect)
                return AModel.CanEditSymbol_Arc(AEditType, AArcForDblClick, NewValue, APlan.Items);
            return AModel.CanEditSymbol_Arc_Highlight(AEditType, NewValue, APlan.Items, APlan.Highlight());
        },
        OnlyCalc(bOnlyCalc));
    // A calc-only call merely asks whether the edit is possible, so its refusal must stay silent.
    if (result == erRefused && !bOnlyCalc)
        GetDialogProvider().ShowOperationFailedHint(QString::fromUtf8(MsgCannotEditArc));
    return EditResult_Done(result);
}

// ===========================================================================
// Voltas
// ===========================================================================

bool Editor::Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber(bool bShowMessage)
{
    // The mode is tested before the selection picks the route. Both targets test the mode and the
    // selection again, because they can also be called on their own.
    if (!EditMode_IsStandard())
        return false;
    return Selection_IsEmpty() ? Operation_AddFangZi_FromCaret_AutoVerseNumber(bShowMessage)
                               : Operation_AddFangZi_FromSelection_AutoVerseNumber(bShowMessage);
}

bool Editor::Operation_AddFangZi_FromCaret_AutoVerseNumber(bool bShowMessage)
{
    // The precondition admits an empty selection only, so this route and the selection route can
    // never both apply.
    const TNvx4EditResult result =
        RunEdit(EditMode_IsStandard() && Selection_IsEmpty(), [](TModel& AModel, TPlan& APlan) {
            return AModel.CanAddFangZi_FromCaret_AutoVerseNumber(APlan.Items);
        });
    // The list of reasons belongs to a refusal. Any other result goes back to the caller without a
    // message, whatever bShowMessage says.
    if (result == erRefused && bShowMessage)
        ShowMessage(MessageLines(MsgFangZiFromCaretFailed));
    return EditResult_Done(result);
}

bool Editor::Operation_AddFangZi_FromSelection_AutoVerseNumber(bool bShowMessage)
{
    // The mirror of the caret route: a selection is required, and the planner is also given the
    // plan's selection, which the caret route leaves alone.
    const TNvx4EditResult result =
        RunEdit(EditMode_IsStandard() && !Selection_IsEmpty(), [](TModel& AModel, TPlan& APlan) {
            return AModel.CanAddFangZi_FromSelection_AutoVerseNumber(APlan.Items, APlan.Selection());
        });
    if (result == erRefused && bShowMessage)
        ShowMessage(MessageLines(MsgFangZiFromSelectionFailed));
    return EditResult_Done(result);
}

bool Editor::Operation_AdjustFangZiExtraYOffset_Highlight(float Delta)
{
    // The offset lives inside the volta's text, so the change is a round trip: read the text,
    // parse it, add Delta, write it back and replace the old text. With a stored offset of 1.5, a
    // Delta of -0.5 gives 1.0, and repeated calls add up because each starts from the stored text.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // Without a highlighted volta in extend mode there is no index to read, so the call ends
    // before any text is fetched.
    if (!EditMode_IsExtend() || !model || !model->Highlight_IsFangZi())
        return false;
    const int32_t volta = model->Highlight_GetAttachIndex();
    TrecNvx4FangZiTextInfo info = TrecNvx4SymbolFangZi::GetInfoFromABCText(model->GetFangZiText(volta));
    info.ExtraYOffset += Delta;
    const QString text = TrecNvx4SymbolFangZi::GetABCTextFromInfo(info);
    // The text is captured by reference, so the planner has to run before this method returns.
    return EditResult_Done(RunEdit(true, [&text, volta](TModel& AModel, TPlan& APlan) {
        // The planner needs somewhere to write a highlight. That result is dropped, because the
        // volta is to stay highlighted.
        TrecNvx4Highlight cleared;
        if (!AModel.CanChangeOrRemoveFangZi_Highlight(setChange, text, APlan.Items, cleared))
            return false;
        // Set only once the planner has agreed. Pointing the plan at the same index keeps the
        // volta highlighted, so the next call can move it further.
        APlan.Highlight().InitializeToAttach(volta);
        return true;
    }));
}

bool Editor::Operation_EditFangZi(TNvx4SymbolEditType AEditType, int32_t AFangZiForDblClick, const QString& NewText_ABC,
                                  bool bOnlyCalc)
{
    const bool bDirect = EditMode_IsStandard() && AFangZiForDblClick >= 0;
    // Adding is ruled out by the precondition: this operation changes or removes an existing
    // volta, and new ones come from the add operations above.
    return EditResult_Done(RunEdit(
        AEditType != setAdd && EditMode_IsStandardOrExtend(),
        [=](TModel& AModel, TPlan& APlan) {
            // The index may be meaningless when the highlight is not a volta; the next test
            // refuses that case before the index is used.
            const int32_t picked = bDirect ? AFangZiForDblClick : AModel.Highlight_GetAttachIndex();
            if (!bDirect && !AModel.Highlight_IsFangZi())
                return false;
            // The volta's symbols are built anew: a highlight on one would
            // name another symbol after the edit.
            if (!bDirect)
                APlan.Highlight();
            // The text is written once, at the left piece's barline.
            return AModel.CanEditFangZi_MeasureRange(AEditType, TQkRange::Create(0, 0),
                                                     AModel.GetAttachIndexOfFangZiLeftHeader(picked), NewText_ABC,
                                                     APlan.Items, false);
        },
        OnlyCalc(bOnlyCalc)));
}

// ===========================================================================
// Articulations
// ===========================================================================

bool Editor::Operation_EditArticulation(TNvx4SymbolEditType AEditType, int32_t AArticulationForDblClick,
                                        TNvx4Articulation NewValue, bool bOnlyCalc)
{
    // The three answers about the mode are taken once, before the edit starts, and captured by
    // value for the planner.
    const bool bDirect = EditMode_IsStandard() && AArticulationForDblClick >= 0;
    const bool bStandard = EditMode_IsStandard();
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(
        true,
        [=](TModel& AModel, TPlan& APlan) {
            // Called for its effect on the plan, as in Operation_EditFangZi: a removed
            // articulation cannot remain highlighted.
            if (AEditType == setRemove)
                APlan.Highlight();
            // The order of these tests decides the route. A direct index wins for whatever edit
            // type is asked; after that, change and remove go to the highlighted articulation, and
            // only an add is left for the tests below.
            if (bDirect)
                return AModel.CanEditArticulation(AEditType, -1, AArticulationForDblClick, NewValue, APlan.SingleItem(),
                                                  false);
            if (AEditType != setAdd)
                return AModel.CanChangeOrRemoveArticulation_Highlight(AEditType, NewValue, APlan.SingleItem());
            // An add depends on the mode: setAdd with index -1 goes to the caret in standard mode
            // and to the highlighted symbol in extend mode.
            if (bStandard)
                return AModel.CanAddArticulation_Caret(NewValue, APlan.SingleItem());
            // In the remaining modes bExtend is false, so the planner refuses without asking the
            // model.
            return bExtend && AModel.CanAddArticulation_Highlight(NewValue, APlan.SingleItem());
        },
        OnlyCalc(bOnlyCalc)));
}
