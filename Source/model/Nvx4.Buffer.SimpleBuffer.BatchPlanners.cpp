// The batch window's operations: every attachments item of the chosen kinds
// on the selected symbols (or inside a dragged area) moved, placed, scaled,
// recoloured, aligned or deleted, as one replacement list planned in one
// walk over the items. Each item's line is rewritten whole, so the kinds'
// own text forms stay the only writers of their lines.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// The small step of each move and size button, as the keys nudge one mark.
TNvx4InlineChangeAction SmallStepAction(TNvx5AttachmentsOperationType AType)
{
    switch (AType) {
    case aotMoveUp: return aticaMoveUp_Small;
    case aotMoveDown: return aticaMoveDown_Small;
    case aotMoveLeft: return aticaMoveLeft_Small;
    case aotMoveRight: return aticaMoveRight_Small;
    case aotEnlarge: return aticaSizeXY_Enlarge_Small;
    case aotNarrow: return aticaSizeXY_Narrow_Small;
    default: return aticaNone;
    }
}

// The transform of the kinds that have one; null for the others.
TrecNvx4SymbolTransform2* TransformOf(TItem& AItem)
{
    switch (AItem.Header.aType) {
    case satitText: return &AItem.Text.Transform;
    case satitExtend: return &AItem.Extend.Transform;
    case satitBranch: return &AItem.Branch.Transform;
    case satitOften: return &AItem.Often.Transform;
    default: return nullptr;
    }
}

// The colour of the kinds the batch window works on: 0 is automatic.
bool SetColor(TItem& AItem, TGPColor AColor, TGPColor AInk)
{
    const bool bAuto = AColor == 0;
    const TGPColor color = bAuto ? AInk : AColor;
    switch (AItem.Header.aType) {
    case satitText: AItem.Text.bAutoColor = bAuto; AItem.Text.Color = color; return true;
    case satitExtend: AItem.Extend.bAutoColor = bAuto; AItem.Extend.Color = color; return true;
    case satitBranch: AItem.Branch.bAutoColor = bAuto; AItem.Branch.Color = color; return true;
    case satitOften: AItem.Often.bAutoColor = bAuto; AItem.Often.Color = color; return true;
    case satitDynamic: AItem.ADynamic.bAutoColor = bAuto; AItem.ADynamic.Color = color; return true;
    default: return false;
    }
}

// The change of one item by the operation types that need no neighbours;
// false leaves the item out.
bool ChangeItem(TItem& AItem, const TrecNvx5AttachmentsOperation& AOperation)
{
    switch (AOperation.AType) {
    case aotSetPosX: AItem.Header.OffsetCoef.X = AOperation.Data.GetValue_Single(); return true;
    case aotSetPosY: AItem.Header.OffsetCoef.Y = AOperation.Data.GetValue_Single(); return true;
    case aotSetScaleXY:
        if (TrecNvx4SymbolTransform2* transform = TransformOf(AItem)) {
            transform->Sx = AOperation.Data.GetValue_Single();
            transform->Sy = AOperation.Data.GetValue_Single();
            return true;
        }
        return false;
    case aotSetColor:
        return SetColor(AItem, AOperation.Data.GetValue_Color(),
                        GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
    default: return false;
    }
}

// Where an item's box goes for the alignment: its top, centre or bottom.
float AlignedEdge(const TGPRectF& ABounds, int32_t AMode)
{
    switch (AMode) {
    case 0: return ABounds.Y;
    case 1: return ABounds.Y + ABounds.Height / 2;
    default: return ABounds.Y + ABounds.Height;
    }
}

} // namespace

std::vector<int32_t> TNvx4SimpleBuffer::AttachmentsOperation_GetAttachIndexArray(
    const TrecNvx5AttachmentsOperation& AOperation) const
{
    std::vector<int32_t> result;
    const TQkRange selected = InternalStatus.Selection.GetBasicIndexRange();
    if (!AOperation.bSelectingAreaMode && !Basic_CheckIndex(selected))
        return result;
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    for (int32_t i = section.StartIndex; i <= section.GetEndIndex(); ++i) {
        if (Attachments_GetAttachmentsIndexFromAttachIndex(i) < 0 ||
            !AttachmentsOperation_AttachmentsIsTypeOf(Attach_GetSymbol(i), AOperation.Objects))
            continue;
        const bool bInside = AOperation.bSelectingAreaMode
                                 ? AttachmentsOperation_SymbolWithinSelectingArea(i, AOperation.SelectingArea)
                                 : selected.Include(Attach_GetBasicIndex(i));
        if (bInside)
            result.push_back(i);
    }
    return result;
}

bool TNvx4SimpleBuffer::AttachmentsOperation_CanApply(const TrecNvx5AttachmentsOperation& AOperation,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (AOperation.AType == aotCopyToClipboard)
        return false;
    const std::vector<int32_t> attaches = AttachmentsOperation_GetAttachIndexArray(AOperation);
    // The alignment's target per line: the highest top, the mean centre or
    // the lowest bottom of the line's items.
    const int32_t alignMode = AOperation.Data.GetValue_Integer();
    std::map<int32_t, std::pair<float, int32_t>> targets;
    if (AOperation.AType == aotVertAlign)
        for (int32_t attach : attaches) {
            const float edge = AlignedEdge(Attach_GetSymbolBounds_RectAtPage(attach).Rect, alignMode);
            auto [it, bNew] = targets.try_emplace(GetLineIndexFromAttachIndex(attach), edge, 0);
            float& target = it->second.first;
            if (!bNew)
                target = alignMode == 0 ? std::min(target, edge) : alignMode == 2 ? std::max(target, edge) : target + edge;
            ++it->second.second;
        }
    for (int32_t attach : attaches) {
        TrecNvx4ABCTextReplaceItem item;
        const TrecNvx4AttachmentsItem* found = Attachments_GetItemPtr_FromAttachIndex(attach);
        if (!found)
            continue;
        const TNvx4InlineChangeAction step = SmallStepAction(AOperation.AType);
        if (AOperation.AType == aotDelete) {
            Attachments_CanDelete_FromAttachIndex(attach, item);
        } else if (step != aticaNone) {
            CanInlineEditAttachments(attach, found->Header.aType, step, item);
        } else {
            TItem changed;
            found->CopyTo(changed);
            bool bChanged = false;
            if (AOperation.AType == aotVertAlign) {
                const auto& [sum, count] = targets[GetLineIndexFromAttachIndex(attach)];
                const float target = alignMode == 1 ? sum / std::max(count, 1) : sum;
                const float delta = target - AlignedEdge(Attach_GetSymbolBounds_RectAtPage(attach).Rect, alignMode);
                changed.Header.OffsetCoef.Y += PointToDigitSizeCoef(TGPPointF(0, delta)).Y;
                bChanged = std::abs(delta) > 0.001f;
            } else {
                bChanged = ChangeItem(changed, AOperation);
            }
            const TQkRange range = GetABCTextRangeFromAttachIndex(attach, TGPPointF(0, 0));
            if (bChanged && !range.IsInvalidOrEmpty())
                item.Initialize(range, changed.ToABCText());
        }
        if (!item.IsInvalid())
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// Only the attachments section's items are removed, and each hangs on the
// one basic symbol it names: the walk reads those items alone, not the
// attach lists of every symbol of the range, and takes them symbol by
// symbol, each symbol's in attach order.
void TNvx4SimpleBuffer::PlanRemoveAttachments_Range(const TQkRange& ABasicIndexRange,
                                                    const std::function<bool(int32_t)>& AIsRemoved,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    std::vector<std::pair<int32_t, int32_t>> hung; // basic index, attach index
    for (int32_t a = section.StartIndex; a <= section.GetEndIndex(); ++a) {
        const int32_t basic = FStore.AttachBuffer[a].SourceIndex;
        if (basic >= ABasicIndexRange.StartIndex && basic <= ABasicIndexRange.GetEndIndex())
            hung.emplace_back(basic, a);
    }
    std::sort(hung.begin(), hung.end());
    for (const auto& [basic, attach] : hung) {
        TrecNvx4ABCTextReplaceItem removal;
        if (Attachments_GetAttachmentsIndexFromAttachIndex(attach) >= 0 && AIsRemoved(attach) &&
            Attachments_CanDelete_FromAttachIndex(attach, removal))
            ABCTextReplaceItems_Add(TextReplaceItems, removal);
    }
}

void TNvx4SimpleBuffer::PlanAppendAttachments(const QStringList& ALines, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TrecNvx4ABCTextReplaceItem addition;
    if (!ALines.isEmpty() && GetABCBuffer().SectionAttachments_AddItemText(ALines.join(u'\r'), addition))
        ABCTextReplaceItems_Add(TextReplaceItems, addition);
}
