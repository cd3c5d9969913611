// The document-wide clean-up commands: marks outside every page removed or
// brought back (with their count reported), the attachments, lyrics and
// page sections emptied, marks too far from their notes re-anchored, and
// the voice text reformatted into one text line per score line. Each is
// one undo step.

#include "Nvx4.Editor.h"

#include "MyUtils.Format.h"
#include "MyUtils.Windows.h"
#include "Nvx4.DialogProvider.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// A step of the reformatting: applied and redrawn, its undo step left to the whole.
TrecNvx4EditOptions WithoutUndoStep()
{
    TrecNvx4EditOptions options;
    options.bNoUndoStep = true;
    return options;
}

} // namespace

bool Editor::Operation_Cleanup_OutOfPage()
{
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    int32_t count = 0;
    const bool bDone = EditResult_Done(RunEdit(true, [&count](TModel& AModel, TPlan& APlan) {
        return AModel.CanCleanupOutOfPage_All(APlan.Items, count);
    }));
    ShowMessage(Format(u"发现并清理了%d个超出页面的符号.", bDone ? count : 0));
    return bDone;
}

bool Editor::Operation_MoveInto_OutOfPage()
{
    if (!EditMode_IsStandard() || !GetSimpleBuffer())
        return false;
    int32_t count = 0;
    const bool bDone = EditResult_Done(RunEdit(true, [&count](TModel& AModel, TPlan& APlan) {
        return AModel.CanMoveAllSymbolOutOfPageToPageLeftTop(APlan.Items, count);
    }));
    ShowMessage(Format(u"发现并移入了%d个超出页面的符号.\r\n\r\n这些符号均被移到了相应页面的左上角.", bDone ? count : 0));
    return bDone;
}

bool Editor::Operation_Cleanup_Section_Attachments()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanClearSection_Attachments(APlan.SingleItem());
    }));
}

bool Editor::Operation_Cleanup_Section_Lyrics()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanClearSection_Lyric(APlan.SingleItem());
    }));
}

bool Editor::Operation_Cleanup_Section_Page()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanClearSection_Page(APlan.SingleItem());
    }));
}

bool Editor::Operation_CheckAllAttachments_TooFar_2()
{
    if (!GetSimpleBuffer())
        return false;
    const TrecNvx4ViewContext view = FView ? FView->GetViewContext() : TrecNvx4ViewContext();
    int32_t found = 0, fixed = 0;
    const bool bFound = EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CheckAllAttachments_TooFar_2(view, found, fixed, APlan.Items);
    }));
    if (bFound)
        ShowMessage(Format(u"发现了%d个偏离太远的Attachments符号，修正了其中的%d个。", found, fixed));
    else
        ShowMessage(QStringLiteral("没有发现偏离太远的Attachments符号."));
    return bFound;
}

bool Editor::Operation_ReformatABCText(bool /*bOnlyCalc*/)
{
    // Read before anything redraws: the user's Shift chooses the anchor forms.
    const bool bShift = TQkMyUtilsWindows::GetShiftState() == ssShift;
    if (!GetCompiled()) {
        ShowMessage(QStringLiteral("格式化ABC代码的操作必须在语法高亮状态下才能进行！"));
        return false;
    }
    const TrecNvx4EditOptions step = WithoutUndoStep();
    RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) { return AModel.GetABCBuffer().FormatSectionVoice_RemoveComment(APlan.Items); },
        step);
    RunEdit(
        true,
        [](TModel& AModel, TPlan& APlan) {
            return AModel.GetABCBuffer().FormatSectionVoice_RemoveBlankLines(APlan.Items);
        },
        step);
    RunEdit(
        true, [](TModel& AModel, TPlan& APlan) { return AModel.FormatABCText_SectionVoice_Wrap(APlan.Items); }, step);
    RunEdit(
        true,
        [bShift](TModel& AModel, TPlan& APlan) {
            return AModel.Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(bShift, APlan.Items);
        },
        step);
    Operation_LyricVersePrefix_NormalizeHorzLocation(!bShift, false);
    FRichEdit.RemoveContinueBlankLines();
    Redraw(false);
    UndoRedo_AddItem();
    return true;
}
