// The custom play order of the caret's song: the main-window operations
// that add the selected measures to it, clear it, write a new one and edit
// it in its dialog. Each change is one pass of the edit ritual (RunEdit):
// one planner of the model, one apply, one undo step.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

bool Editor::Operation_ComplexOrder_UpdateFromNewValue(const TrecNvx5RepeatRangeArray& NewValue)
{
    return EditResult_Done(RunEdit(true, [&](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.ComplexOrder_CanUpdate(AModel.GetSongOfCaret(), NewValue, APlan.Items);
    }));
}

bool Editor::Operation_ComplexOrder_Clear()
{
    return EditResult_Done(RunEdit(true, [](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.ComplexOrder_CanClear(AModel.GetSongOfCaret(), APlan.Items);
    }));
}

bool Editor::Operation_ComplexOrder_AddMeasureRangeFromSelection()
{
    if (!CheckSelectionNotEmpty_StandardMode())
        return false;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    const int32_t song = model->GetSongOfCaret();
    const TQkRange selected = model->System_GetSystemMeasureRangeFromMeasureRange(
        model->GetMeasureRangeFromBasicIndexRange(model->Selection_GetBasicRange()));
    if (selected.IsInvalidOrEmpty() || !model->SectionInfo_Get_SystemMeasureIndexRange(song).Include(selected))
        return false;
    TrecNvx5RepeatRangeArray order;
    int32_t mark = -1;
    model->Song_GetComplexOrder(song, order, mark);
    order.AddItem(model->Song_GetSystemMeasureRange_FromDocToSong(song, selected));
    return Operation_ComplexOrder_UpdateFromNewValue(order);
}

bool Editor::Operation_ComplexOrder_DetailSetupWithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const int32_t song = model ? model->GetSongOfCaret() : -1;
    if (song < 0 || model->Song_GetFirstNote(song) < 0)
        return false;
    TrecNvx5FormInfo_EditCustomPlayOrder info;
    info.SetToDefault();
    TrecNvx5RepeatRangeArray order;
    int32_t mark = -1;
    model->Song_GetComplexOrder(song, order, mark);
    info.Data = order.RangeArray;
    info.MaxDataRange = model->Song_GetSystemMeasureRangeWithinSong_FromCaretSong();
    info.Data_Auto = model->Song_GetAutoRepeatRangeArray_FromCaretSong().RangeArray;
    // While the dialog is open the score shows the song's bar numbers and
    // its repeat signs.
    TrecNvx4References_SongBarNumberView& overlay = GetReferences().SongBarNumberView;
    SongBarNumberView_SetToDefault();
    overlay.bShow = true;
    overlay.bHighlightRepeatSymbols = true;
    Redraw(false);
    bool bChanged = false;
    if (GetDialogProvider().ShowFormEditCustomPlayOrder(info, FView)) {
        TrecNvx5RepeatRangeArray edited;
        edited.RangeArray = info.Data;
        bChanged = Operation_ComplexOrder_UpdateFromNewValue(edited);
    }
    // The emphasis goes with the overlay on OK too: left on, the repeat
    // signs would stay magenta in the score and on paper.
    overlay.bShow = false;
    overlay.bHighlightRepeatSymbols = false;
    Redraw(false);
    return bChanged;
}
