// The editor's operations on the braces and barline joins of multi-part
// systems, started from a highlighted brace or lyric in extend mode. Each
// runs the edit ritual with its planner, stores the planner's highlight and
// redraws without scrolling.

#include "Nvx4.Editor.h"

#include "Nvx4.DialogProvider.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

} // namespace

// The guard is a plain true, so acceptance rests on the planner alone. When it refuses, RunEdit
// returns before the text is replaced or an undo step is added.
bool Editor::Operation_AddAttachBrace_HuaKuoHao_Highlight(bool bDirectionIsLeft)
{
    return EditResult_Done(RunEdit(true, [bDirectionIsLeft](TModel& AModel, TPlan& APlan) {
        if (!AModel.CanAddAttachBrace_HuaKuoHao(AModel.GetBasicIndexOfHighlight(), bDirectionIsLeft,
                                                APlan.SingleItem()))
            return false;
        // Asked for only once the brace is accepted; ApplyEditPlan stores it after the text has
        // been replaced.
        APlan.Highlight() = AModel.GetNewHighlightForAddAttachments();
        return true;
    }));
}

bool Editor::Operation_System_AddGroupedBraces_Highlight()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The false keeps a failed check silent, so the operation ends without a message.
    if (!CheckHighlightIsAttach(false) || !model)
        return false;
    // The highlighted brace names its system line. A null result ends the operation before the
    // dialog opens.
    const TrecNvx4SystemLineInfoItem* system =
        model->System_GetLineInfoPtr(model->System_GetSystemLineIndexFromBrace(model->Highlight_GetAttachIndex()));
    if (!system)
        return false;
    TrecNvx5FormInfo_SetupGroupedBraces info;
    info.SetToDefault();
    // Filled in before the dialog, which needs the part count of this system rather than a
    // default.
    info.TotalPartCount = system->GetPartsCount();
    if (!GetDialogProvider().ShowFormSetupGroupedBraces(info))
        return false;
    TNvx5GroupedBraceItemArray groups;
    info.GetGroupedBraceItemArray(groups);
    // RunEdit calls the planner before it returns, so the reference to the local groups stays
    // valid.
    return EditResult_Done(RunEdit(true, [&groups](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddAGroupedBraces_Highlight(groups, APlan.Items, APlan.Highlight());
    }));
}

bool Editor::Operation_System_UpdateLengthAndPos_ForBrace_Highlight()
{
    // The check runs before RunEdit is entered; its false becomes erGuardFailed and the planner is
    // not called.
    return EditResult_Done(RunEdit(CheckHighlightIsAttach(false), [](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanUpdateLengthAndPos_ForBrace_Highlight(APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operaiton_AddSolidlineToBarline_FromBrace_Highlight(bool bOnlyForLineEnd)
{
    // Only the mode is tested here; whether the highlight suits is left to the planner.
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [bOnlyForLineEnd](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanAddSolidLineToBarline_FromBrace_Highlight(bOnlyForLineEnd, APlan.Items,
                                                                          APlan.Highlight());
    }));
}
