// The editor's operations on the marks hung on the score and on page
// symbols: what a drag in the score view drops (a move, a move that
// re-anchors, a copy, a stretch, a page symbol moved or copied), what an
// arrow key does to a highlighted mark or page symbol, and the marks of one
// basic symbol moved or removed together. Each runs the edit ritual with
// its planner and redraws without scrolling.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.KeyTables.h"

#include <QObject>

#include <array>

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// UTF-8 bytes, so the text goes through QString::fromUtf8 before it is shown. It tells the user
// that a symbol can't be dragged to another page unless its anchor changes too.
const char* const MsgCannotDragAcrossPages = "不允许跨页拖动符号！除非相应的改变关联位置。";

// The arrow's direction: 0 left, 1 up, 2 right, 3 down; -1 for other keys.
int32_t ArrowIndex(uint16_t AKey)
{
    // These numbers index the rows below, so both must keep the order left, up, right, down.
    // Indexing a std::array with [] has no bounds check, so callers must turn away -1 first.
    switch (AKey) {
    case VK_LEFT: return 0;
    case VK_UP: return 1;
    case VK_RIGHT: return 2;
    case VK_DOWN: return 3;
    default: return -1;
    }
}

// The actions of the arrows (left, up, right, down) by the held modifiers,
// for a highlighted mark in extend mode.
using TArrowRow = std::array<TNvx4InlineChangeAction, 4>;
// The two move rows also serve page symbols, which take no other row.
constexpr TArrowRow MoveSmall{aticaMoveLeft_Small, aticaMoveUp_Small, aticaMoveRight_Small, aticaMoveDown_Small};
constexpr TArrowRow MoveLarge{aticaMoveLeft_Large, aticaMoveUp_Large, aticaMoveRight_Large, aticaMoveDown_Large};
// Left and Up narrow, Right and Down enlarge. Each entry must lie in the range tested by
// IsLengthAction, or the key goes to the general inline edit instead of the line resize.
constexpr TArrowRow LengthSmall{aticaLength_Horz_Narrow_Small, aticaLength_Vert_Narrow_Small,
                                aticaLength_Horz_Enlarge_Small, aticaLength_Vert_Enlarge_Small};
constexpr TArrowRow LengthLarge{aticaLength_Horz_Narrow_Large, aticaLength_Vert_Narrow_Large,
                                aticaLength_Horz_Enlarge_Large, aticaLength_Vert_Enlarge_Large};
constexpr TArrowRow SizeSmall{aticaSizeX_Narrow_Small, aticaSizeY_Narrow_Small, aticaSizeX_Enlarge_Small,
                              aticaSizeY_Enlarge_Small};
constexpr TArrowRow SizeLarge{aticaSizeX_Narrow_Large, aticaSizeY_Narrow_Large, aticaSizeX_Enlarge_Large,
                              aticaSizeY_Enlarge_Large};
// Up enlarges and Down narrows here, the reverse of the Ctrl rows, where Up narrows and Down
// enlarges.
constexpr TArrowRow AltExtend{aticaRotate_CounterClockwise_Small, aticaSizeXY_Enlarge_Small, aticaRotate_Clockwise_Small,
                              aticaSizeXY_Narrow_Small};
constexpr TArrowRow ShiftAltExtend{aticaRotate_CounterClockwise_Large, aticaSizeXY_Enlarge_Large,
                                   aticaRotate_Clockwise_Large, aticaSizeXY_Narrow_Large};
// The layout mode differs under Alt and Shift+Alt.
constexpr TArrowRow AltLayout{aticaMirror, aticaSizeXY_Enlarge_Small, aticaRotate_Clockwise_Large,
                              aticaSizeXY_Narrow_Small};
// Left and Right have no action here, yet the key still counts as handled.
constexpr TArrowRow ShiftAltLayout{aticaNone, aticaSizeXY_Enlarge_Large, aticaNone, aticaSizeXY_Narrow_Large};
constexpr TArrowRow NoAction{aticaNone, aticaNone, aticaNone, aticaNone};

// The row of the arrow table for the modifiers; the Ctrl rows are the
// length rows for a line symbol in extend mode, the size rows otherwise.
const TArrowRow& ArrowRow(TShiftState AModifiers, bool bLineSymbol, bool bLayout)
{
    // The whole modifier set is compared, not single bits, so Ctrl+Alt matches no case and gets
    // NoAction. The value must already be reduced by KeyShift_Modifiers, since one extra bit would
    // also lead to the default.
    switch (AModifiers) {
    case 0: return MoveSmall;
    case ssShift: return MoveLarge;
    // Ctrl+Right on a line symbol gives aticaLength_Horz_Enlarge_Small in extend mode, but
    // aticaSizeX_Enlarge_Small in layout mode.
    case ssCtrl: return bLineSymbol && !bLayout ? LengthSmall : SizeSmall;
    case ssShift | ssCtrl: return bLineSymbol && !bLayout ? LengthLarge : SizeLarge;
    case ssAlt: return bLayout ? AltLayout : AltExtend;
    case ssShift | ssAlt: return bLayout ? ShiftAltLayout : ShiftAltExtend;
    default: return NoAction;
    }
}

bool IsLengthAction(TNvx4InlineChangeAction AAction)
{
    // Relies on the declaration order of the enum: the length actions must stay together between
    // these two values, with no other action among them.
    return AAction >= aticaLength_Horz_Narrow_Large && AAction <= aticaLength_Vert_Enlarge_Small;
}

// The kind of the highlighted attachments-section mark; invalid for any other highlight.
TNvx4SectionAttachmentsItemType HighlightedKind(const TModel& AModel)
{
    const TrecNvx4AttachmentsItem* item =
        AModel.Highlight_IsAttach() ? AModel.Attachments_GetItemPtr_FromAttachIndex(AModel.Highlight_GetAttachIndex())
                                    : nullptr;
    return item ? item->Header.aType : SectionAttachmentsItemType_Invalid;
}

} // namespace

bool Editor::Operation_Drag_MovingAttachmentsSymbol_Highlight_NoChangingAttachTo(const TGPPointF& ANewOffsetCoef)
{
    // The outcome is kept in full here, because EditResult_Done reduces it to a bool and the
    // refusal has to be told apart first. The planner captures by reference, so it is valid only
    // while this method runs.
    const TNvx4EditResult result = RunEdit(EditMode_IsExtend(), [&](TModel& AModel, TPlan& APlan) {
        return AModel.Highlight_IsAttach() &&
               AModel.CanChangeAttachmentsSymbolOffsetCoef(AModel.Highlight_GetAttachIndex(), ANewOffsetCoef,
                                                           APlan.SingleItem());
    });
    // Only erRefused brings up the message; any other outcome without an edit returns quietly.
    if (result == erRefused)
        ShowMessage(QString::fromUtf8(MsgCannotDragAcrossPages));
    return EditResult_Done(result);
}

bool Editor::Operation_Drag_MovingAttachmentsSymbol_Highlight_WithChangingAttachTo(const TGPPointF& ANewOffsetCoef)
{
    // Without a view the planner gets a default-constructed context.
    const TrecNvx4ViewContext view = FView ? FView->GetViewContext() : TrecNvx4ViewContext();
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [&](TModel& AModel, TPlan& APlan) {
        // Receives the planner's choice of anchor; its value isn't read here, since the change
        // itself travels in the plan.
        int32_t attachTo = -1;
        return AModel.Highlight_IsAttach() &&
               AModel.CanChangeAttachTo_ToBestBasicSymbol(view, AModel.Highlight_GetAttachIndex(), true, ANewOffsetCoef,
                                                          attachTo, APlan.SingleItem());
    }));
}

bool Editor::Operation_Drag_DuplicatingAttachmentsSymbol_Highlight(int32_t ANewBasicIndex, const TGPPointF& ANewOffsetCoef)
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [&](TModel& AModel, TPlan& APlan) {
        // The planner gets the plan's highlight as well as its item, unlike the plain moves, which
        // pass the item alone.
        return AModel.CanDuplicateAttachmentsSymbol_Highlight(ANewBasicIndex, ANewOffsetCoef, APlan.SingleItem(),
                                                              APlan.Highlight());
    }));
}

bool Editor::Operation_Drag_ResizingLineSymbol(int32_t AAttachIndex, const TrecNvx4SymbolResizeInfo& AResizeInfo)
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [&](TModel& AModel, TPlan& APlan) {
        // The mark comes from the caller's index, not from the highlight, and the planner gets the
        // whole item list, so a resize isn't held to a single item.
        return AModel.CanResizeAttachmentsSymbol(AAttachIndex, AResizeInfo, APlan.Items);
    }));
}

// Shift merges the syllable into the previous one, Alt alone moves it and reflows the verse, and
// any other combination without Shift just moves it. The target must be a note other than the one
// the syllable is on.
bool Editor::Operation_Drag_MovingLyric_Highlight(int32_t ANewPos, TShiftState AShift)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model || !model->Highlight_IsLyric() || !model->Basic_IsNote(ANewPos))
        return false;
    const int32_t lyric = model->Highlight_GetAttachIndex();
    const int32_t note = model->Attach_GetBasicIndex(lyric);
    if (note == ANewPos)
        return false;
    const TShiftState modifiers = KeyShift_Modifiers(AShift);
    // A bit test, while Alt below is compared exactly. Shift+Alt therefore merges, and Ctrl+Alt
    // moves without a reflow.
    if (modifiers & ssShift) {
        // Merged into the previous syllable of its verse, only when dropped on that one's note.
        int32_t verse = -1;
        // With the syllable on note 12 and the previous one on note 9, only a drop on 9 passes; 10
        // or 15 returns false. The first syllable of a verse has nothing to merge into and is
        // refused. The verse output isn't used.
        const int32_t prev = model->Lyric_FindPrev(model->Lyric_GetVerseBufferIndexFromAttachIndex(lyric), note);
        if (ANewPos > note || model->Lyric_IsVerseStart_FromAttachIndex(lyric, verse) || prev < 0 ||
            model->Attach_GetBasicIndex(prev) != ANewPos)
            return false;
        return EditResult_Done(RunEdit(true, [](TModel& AModel, TPlan& APlan) {
            // No target is passed: the checks above have already made sure that the drop note is
            // the previous syllable's.
            return AModel.Lyrics_CanMergeLyric_Highlight(APlan.SingleItem(), APlan.Highlight());
        }));
    }
    // The planner takes a relative shift, so the drop position is first turned into an offset from
    // the current note.
    const int32_t offset = model->Basic_GetNoteOffset(note, ANewPos);
    TrecNvx4EditOptions options;
    if (modifiers == ssAlt)
        // The verse flowed again from the moved syllable, in the same undo step.
        options.Refine = [](TModel& AModel, TPlan& APlan) { AModel.CanReformatLyricsVerseFromPos_Highlight(APlan.Items); };
    return EditResult_Done(RunEdit(
        true,
        [lyric, offset](TModel& AModel, TPlan& APlan) {
            return AModel.Lyrics_CanMoveLyrics_All_FromLyric(lyric, offset, false, APlan.Items);
        },
        options));
}

bool Editor::Operation_Drag_MovingPageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos)
{
    return EditResult_Done(RunEdit(EditMode_IsPage(), [&](TModel& AModel, TPlan& APlan) {
        // Also the last step of Operation_ChangePageSymbolHorzPos_Highlight, which relies on the
        // page mode and highlight tests made here.
        return AModel.Highlight_IsPage() &&
               AModel.CanChangePageSymbolLocation(AModel.Highlight_GetPageSymbolIndex(), NewPagePos, APlan.SingleItem());
    }));
}

bool Editor::Operation_Drag_DuplicatingPageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos)
{
    return EditResult_Done(RunEdit(EditMode_IsPage(), [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanDuplicatePageSymbol_Highlight(NewPagePos, APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operation_ChangeAttachTo_Highlight(int32_t ABasicIndex)
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [&](TModel& AModel, TPlan& APlan) {
        // There is no drop point, only a new basic symbol, so false and a zero offset are passed
        // where a drag would pass true and its offset.
        return AModel.Highlight_IsAttachments() &&
               AModel.CanChangeAttachmentsSymbolAttachTo(AModel.Highlight_GetAttachIndex(), ABasicIndex, false,
                                                         TGPPointF(0, 0), APlan.SingleItem());
    }));
}

bool Editor::Operation_InlineEditAttachments_Highlight(TNvx4InlineChangeAction Action)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    const TNvx4SectionAttachmentsItemType kind = HighlightedKind(*model);
    // Leans on the enum order: kinds declared after satitBrace are turned away, so the place of a
    // new kind in the enum decides whether it can be edited inline.
    if (kind > satitBrace)
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanInlineEditAttachments_Highlight(kind, Action, APlan.SingleItem());
    }));
}

bool Editor::Operation_InlineEditPageSymbol(TNvx4InlineChangeAction Action)
{
    const TrecNvx4ViewContext view = FView ? FView->GetViewContext() : TrecNvx4ViewContext();
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The mode condition is simply true; the arrow key handler checks for a page highlight
        // before it calls this.
        return AModel.CanInlineEditPageSymbol_Highlight(view, Action, APlan.SingleItem());
    }));
}

bool Editor::Operation_ResizeLineSymbol_Highlight(TNvx4InlineChangeAction Action)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // With no model the index is -1, which makes the condition passed to RunEdit false.
    const int32_t attach = model ? model->Highlight_GetAttachIndex() : -1;
    return EditResult_Done(RunEdit(EditMode_IsExtend() && attach >= 0, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanResizeLineSymbol(attach, Action, APlan.Items);
    }));
}

bool Editor::Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(bool bVert, bool bDecrease, bool bCoase)
{
    int32_t basic = -1;
    if (!CheckHighlightIsBasicSymbol(basic))
        return false;
    // The step is a positive delta that bDecrease turns round. If it were 0.5, a vertical decrease
    // would give the offset (0, -0.5) and a horizontal increase (0.5, 0).
    float step = InlineChangeAction_AWCoef_GetDelta(bCoase ? nicaAWCoef_Increase_Large : nicaAWCoef_Increase_Small, 0);
    if (bDecrease)
        step = -step;
    const TGPPointF offset = bVert ? TGPPointF(0, step) : TGPPointF(step, 0);
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.AttachmentsOfSingleBasicSymbol_CanMove(basic, offset, APlan.Items);
    }));
}

bool Editor::Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight()
{
    int32_t basic = -1;
    // Fills basic with the highlighted symbol's index; the planner must not run with the initial
    // -1.
    if (!CheckHighlightIsBasicSymbol(basic))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.AttachmentsOfSingleBasicSymbol_CanRemove(basic, APlan.Items);
    }));
}

bool Editor::Operation_ChangePageSymbolHorzPos_Highlight(TNvx4TextAlignType AlignType)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The index is checked before use because the symbol pointer is dereferenced below for its
    // width.
    if (!model || !model->Highlight_IsPage() || !model->PageBuffer_CheckIndex(model->Highlight_GetPageSymbolIndex()))
        return false;
    const int32_t index = model->Highlight_GetPageSymbolIndex();
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const float width = model->PageBuffer_GetSymbol(index)->GetBounds().Width;
    // Starts from the present location, so the page and the vertical position stay as they are and
    // only X changes.
    TrecNvx4PagePos pos = model->PageBuffer_GetPageLocation(index);
    switch (AlignType) {
    case matNear: pos.PosAtPage.X = paper.GetLayoutLeft(); break;
    // Centred on the whole paper, while the other two use the layout edges. With paper 200 wide,
    // layout from 20 to 170 and a symbol 40 wide, near gives 20, centre 80 and far 130.
    case matCenter: pos.PosAtPage.X = (paper.GetPaperRect().Width - width) / 2; break;
    case matFar: pos.PosAtPage.X = paper.GetLayoutRight() - width; break;
    default: return false;
    }
    return Operation_Drag_MovingPageSymbol_Highlight(pos);
}

bool Editor::Operation_ProcessAttachmentsOfSelectingAreaMode(const TrecNvx4RectAtPage& ASelectingArea)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // An area under 2 in either direction, negative sizes included, opens no dialog.
    if (!EditMode_IsExtend() || !model || ASelectingArea.Rect.Width < 2 || ASelectingArea.Rect.Height < 2)
        return false;
    TrecFormInfo_ProcessAttachmentsOfSelection info;
    info.InitializeForSelectingAreaMode(model->AttachmentsOperation_GetItemsCount_FromSelectingArea(ASelectingArea),
                                        ASelectingArea);
    // Nothing is edited in this method, and true means only that the dialog was requested. The
    // cast yields null when FView is null or isn't a QObject.
    GetDialogProvider().ShowFormProcessAttachmentsOfSelection(info, dynamic_cast<QObject*>(FView));
    return true;
}

bool Editor::Operation_ProcessAttachmentsOfSelectionMode()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardMode())
        return false;
    TrecFormInfo_ProcessAttachmentsOfSelection info;
    // Same dialog as for a selected area, but the counts come from the standard selection and no
    // rectangle is passed.
    info.InitializeForSelectionMode(model->AttachmentsOperation_GetItemsCount_FromSelection());
    GetDialogProvider().ShowFormProcessAttachmentsOfSelection(info, dynamic_cast<QObject*>(FView));
    return true;
}

bool Editor::Operation_ProcessAttachments(const TrecNvx5AttachmentsOperation& AOperation)
{
    return EditResult_Done(RunEdit(true, [&AOperation](TModel& AModel, TPlan& APlan) {
        return AModel.AttachmentsOperation_CanApply(AOperation, APlan.Items);
    }));
}

// The return value says whether the key was consumed, not whether the score changed: results of
// the edits are ignored. False means no model, no arrow key or no highlighted mark.
bool Editor::Key_ArrowOnAttachments(uint16_t AKey, TShiftState AShift, bool bLayout)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const int32_t arrow = ArrowIndex(AKey);
    if (!model || arrow < 0 || !model->Highlight_IsAttachments())
        return false;
    bool bVert = false;
    // bVert is only a required output; the row depends on whether the symbol is a line, not on its
    // direction.
    const bool bLine = TNvx4SimpleBuffer::Attachments_IsLineSymbol(model->Highlight_GetSymbol(), bVert);
    const TNvx4InlineChangeAction action = ArrowRow(KeyShift_Modifiers(AShift), bLine, bLayout)[arrow];
    if (action == aticaNone)
        return true;
    // Length actions go to the line resize, which can plan several items; the rest go to the
    // single-item inline edit.
    if (!bLayout && IsLengthAction(action))
        Operation_ResizeLineSymbol_Highlight(action);
    else
        Operation_InlineEditAttachments_Highlight(action);
    return true;
}

bool Editor::Key_ArrowOnPageSymbol(uint16_t AKey, TShiftState AShift)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const int32_t arrow = ArrowIndex(AKey);
    if (!model || arrow < 0 || !model->Highlight_IsPage())
        return false;
    const TShiftState modifiers = KeyShift_Modifiers(AShift);
    // Arrows with Ctrl or Alt do nothing to a page symbol but are still consumed, so they don't
    // fall through to another handler.
    if (modifiers == 0 || modifiers == ssShift)
        Operation_InlineEditPageSymbol((modifiers == 0 ? MoveSmall : MoveLarge)[arrow]);
    return true;
}
