// Planners of the marks hung on the score: the add, change and remove
// worker of each kind of attachments-section item (the kind checked on the
// attached symbol and on the new item, a new item located at its anchor),
// and the deletion of any attached symbol through the text that makes it.
// Like every planner they answer replacements of the document text and
// change nothing; a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.AttachText.h"

namespace {

TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    item.Initialize(ARange, ANewText);
    return item;
}

// What distinguishes the workers of the kinds: the kind test on an attached
// symbol and on a new item, and which anchors an added item may have.
struct TrecAttachmentsKind {
    bool (TNvx4SimpleBuffer::*IsAttachOfKind)(int32_t) const;
    bool (TrecNvx4SectionItem_Attachments::*IsItemOfKind)() const;
    bool bNotesOnly;
};

// The worker all kinds share; AAddCheck refuses an added item for reasons
// of its kind (it may be empty).
bool CanEditAttachments(const TNvx4SimpleBuffer& AModel, const TrecAttachmentsKind& AKind, TNvx4SymbolEditType AEditType,
                        int32_t ABasicIndex, int32_t AAttachIndex, TrecNvx4SectionItem_Attachments NewValue,
                        TrecNvx4ABCTextReplaceItem& TextReplaceItem, bool (*AAddCheck)(const TrecNvx4SectionItem_Attachments&))
{
    TextReplaceItem.SetToInvalid();
    if (!(NewValue.*AKind.IsItemOfKind)())
        return false;
    switch (AEditType) {
    case setAdd: {
        if (!AModel.Basic_CheckIndex(ABasicIndex) || (AKind.bNotesOnly && !AModel.Basic_IsNote(ABasicIndex)))
            return false;
        if (AAddCheck && !AAddCheck(NewValue))
            return false;
        NewValue.Header.HorzLocation = AModel.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
        if (!NewValue.Header.HorzLocation.IsValid())
            return false;
        return AModel.GetABCBuffer().SectionAttachments_AddItem(NewValue, TextReplaceItem);
    }
    case setChange:
    case setRemove: {
        if (!AModel.Attach_CheckIndex(AAttachIndex) || !(AModel.*AKind.IsAttachOfKind)(AAttachIndex))
            return false;
        const TQkRange range = AModel.GetABCTextRangeFromAttachIndex(AAttachIndex, TGPPointF(0, 0));
        if (range.IsInvalidOrEmpty())
            return false;
        TextReplaceItem = ReplaceItem(range, AEditType == setChange ? NewValue.ToABCText() : QString());
        return true;
    }
    }
    return false;
}

// An attached text that would draw nothing is not added.
bool TextDrawsSomething(const TrecNvx4SectionItem_Attachments& AItem)
{
    return !SymbolAttachText_PathIsEmpty(AItem.Text.GetABCText());
}

constexpr TrecAttachmentsKind TextKind{&TNvx4SimpleBuffer::Attach_IsAttachText, &TrecNvx4SectionItem_Attachments::IsText,
                                       false};

} // namespace

bool TNvx4SimpleBuffer::CanEditAttachText(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachText,
                                          const TrecNvx4SectionItem_Attachments& NewValue,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanEditAttachments(*this, TextKind, AEditType, ABasicIndex, AAttachText, NewValue, TextReplaceItem,
                              &TextDrawsSomething);
}

bool TNvx4SimpleBuffer::CanDeleteAttachSymbol(int32_t AAttachIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Attach_CheckIndex(AAttachIndex))
        return false;
    if (Attach_IsArc(AAttachIndex)) {
        TQkRange start;
        TQkRange end;
        if (!GetABCTextRangeForArc_FromArcAttachIndex(AAttachIndex, start, end) || start.IsInvalidOrEmpty() ||
            end.IsInvalidOrEmpty())
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(start, QString()));
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(end, QString()));
        return true;
    }
    const TQkRange range = GetABCTextRangeFromAttachIndex(AAttachIndex, TGPPointF(0, 0));
    if (range.IsInvalidOrEmpty())
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(range, QString()));
    return true;
}
