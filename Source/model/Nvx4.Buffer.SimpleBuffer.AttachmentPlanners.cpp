// Planners of the marks hung on the score: the add, change and remove
// worker of each kind of attachments-section item (the kind checked on the
// attached symbol and on the new item, a new item located at its anchor),
// and the deletion of any attached symbol through the text that makes it.
// Like every planner they answer replacements of the document text and
// change nothing; a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachText.h"

namespace {

// The range is taken as given, so each caller in this file refuses an invalid or empty range
// before it comes here. An empty ANewText makes the item a deletion.
TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    item.Initialize(ARange, ANewText);
    return item;
}

// What distinguishes the workers of the kinds: the kind test on an attached
// symbol and on a new item, and which anchors an added item may have.
struct TrecAttachmentsKind {
    // These are pointers to members, so one worker can serve all kinds: the first is called on the
    // model with an attach index, the second on the new item itself.
    bool (TNvx4SimpleBuffer::*IsAttachOfKind)(int32_t) const;
    bool (TrecNvx4SectionItem_Attachments::*IsItemOfKind)() const;
    // True ties an added item to a note; false lets it hang on any basic symbol. It is read for
    // setAdd only, so a change or a removal does not look at what the mark hangs on.
    bool bNotesOnly;
};

// The worker all kinds share; AAddCheck refuses an added item for reasons
// of its kind (it may be empty).
bool CanEditAttachments(const TNvx4SimpleBuffer& AModel, const TrecAttachmentsKind& AKind, TNvx4SymbolEditType AEditType,
                        int32_t ABasicIndex, int32_t AAttachIndex, TrecNvx4SectionItem_Attachments NewValue,
                        TrecNvx4ABCTextReplaceItem& TextReplaceItem, bool (*AAddCheck)(const TrecNvx4SectionItem_Attachments&))
{
    // The result is made invalid before any test, so a caller that ignores a false answer does not
    // apply a replacement left from an earlier call.
    TextReplaceItem.SetToInvalid();
    // This test comes before the edit type is looked at, so even a removal needs a NewValue of the
    // right kind, although its content is not used then.
    if (!(NewValue.*AKind.IsItemOfKind)())
        return false;
    switch (AEditType) {
    case setAdd: {
        // The index is checked first because the note test that follows is asked about that same
        // index.
        if (!AModel.Basic_CheckIndex(ABasicIndex) || (AKind.bNotesOnly && !AModel.Basic_IsNote(ABasicIndex)))
            return false;
        // The kind's own check runs for an added item only. An existing text can therefore still
        // be changed into one that draws nothing.
        if (AAddCheck && !AAddCheck(NewValue))
            return false;
        // NewValue is a copy, so its location can be overwritten without touching the caller's
        // item. Whatever location the caller put in is lost: an added mark is placed by
        // ABasicIndex alone. A note or barline is named by measure, any other symbol by its basic
        // index, and the result can be invalid for a barline in the middle of a measure.
        NewValue.Header.HorzLocation = AModel.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
        if (!NewValue.Header.HorzLocation.IsValid())
            return false;
        return AModel.GetABCBuffer().SectionAttachments_AddItem(NewValue, TextReplaceItem);
    }
    case setChange:
    case setRemove: {
        // For a change and a removal only AAttachIndex counts and ABasicIndex is ignored. The
        // bounds are checked before the kind test is called through its pointer, and a mark of
        // another kind is refused instead of being overwritten.
        if (!AModel.Attach_CheckIndex(AAttachIndex) || !(AModel.*AKind.IsAttachOfKind)(AAttachIndex))
            return false;
        const TQkRange range = AModel.GetABCTextRangeFromAttachIndex(AAttachIndex, TGPPointF(0, 0));
        if (range.IsInvalidOrEmpty())
            return false;
        // A change writes the whole item anew, header included, and the location is not worked out
        // again as it is for an added one. The caller must therefore fill the header of NewValue
        // with the location and offset the mark is to keep.
        TextReplaceItem = ReplaceItem(range, AEditType == setChange ? NewValue.ToABCText() : QString());
        return true;
    }
    }
    // Reached only by an edit type other than the three above, which is refused with the invalid
    // item set at the start.
    return false;
}

// An attached text that would draw nothing is not added.
bool TextDrawsSomething(const TrecNvx4SectionItem_Attachments& AItem)
{
    // The test reads the text the item would write, so an added text is judged by its content and
    // not by whether the string is empty.
    return !SymbolAttachText_PathIsEmpty(AItem.Text.GetABCText());
}

// The three constants are the only place where the kinds differ in data. A new kind needs its two
// tests, its anchor rule and a public method that passes them on.
constexpr TrecAttachmentsKind TextKind{&TNvx4SimpleBuffer::Attach_IsAttachText, &TrecNvx4SectionItem_Attachments::IsText,
                                       false};

constexpr TrecAttachmentsKind ExtendKind{&TNvx4SimpleBuffer::Attach_IsAttachExtend,
                                         &TrecNvx4SectionItem_Attachments::IsExtend, false};
// Arcs are the one kind here that may be added to notes only. Adding one to a barline answers
// false before a location is worked out.
constexpr TrecAttachmentsKind ArcKind{&TNvx4SimpleBuffer::Attach_IsAttachArc, &TrecNvx4SectionItem_Attachments::IsArc,
                                      true};

} // namespace

// The only one of the three kinds with a check of its own on adding. AAttachText is not used for
// setAdd, and ABasicIndex is not used for the other two edit types.
bool TNvx4SimpleBuffer::CanEditAttachText(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachText,
                                          const TrecNvx4SectionItem_Attachments& NewValue,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanEditAttachments(*this, TextKind, AEditType, ABasicIndex, AAttachText, NewValue, TextReplaceItem,
                              &TextDrawsSomething);
}

// NewValue is taken by value because its type may be set below. For an added or removed item the
// caller need not have set the type, since it is forced to the extend kind and so passes the
// worker's first test.
bool TNvx4SimpleBuffer::CanEditAttachExtend(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachExtend,
                                            TrecNvx4SectionItem_Attachments NewValue,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Only a change is checked for the new value's kind.
    if (AEditType != setChange)
        NewValue.Header.aType = satitExtend;
    return CanEditAttachments(*this, ExtendKind, AEditType, ABasicIndex, AAttachExtend, NewValue, TextReplaceItem, nullptr);
}

bool TNvx4SimpleBuffer::CanEditAttachArc(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachArc,
                                         const TrecNvx4SectionItem_Attachments& NewValue,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanEditAttachments(*this, ArcKind, AEditType, ABasicIndex, AAttachArc, NewValue, TextReplaceItem, nullptr);
}

// The answer is a list because one symbol can be made by text in two places. An arc yields two
// deletions, its start and its end, and every other symbol yields one.
bool TNvx4SimpleBuffer::CanDeleteAttachSymbol(int32_t AAttachIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Attach_CheckIndex(AAttachIndex))
        return false;
    if (Attach_IsArc(AAttachIndex)) {
        TQkRange start;
        TQkRange end;
        // Both ends must be found before either is planned. Deleting only one would leave the
        // other end in the text without its partner.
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

// NewHighlight is written only when the deletion is possible, so after a false answer the caller's
// highlight is as it was.
bool TNvx4SimpleBuffer::CanDeleteAttachSymbol_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    const int32_t attach = Highlight_GetAttachIndex();
    if (!Highlight_IsAttach() || !CanDeleteAttachSymbol(attach, TextReplaceItems))
        return false;
    // The next syllable of the verse takes the deleted one's index.
    if (Attach_IsLyric(attach) && Attach_IsLyric(attach + 1))
        NewHighlight = InternalStatus.Highlight;
    else
        NewHighlight = TrecNvx4Highlight::CreateBasic(Attach_GetBasicIndex(attach));
    return true;
}

// Objects acts as a filter: a mark whose kind is not in the set is refused, even though it could
// be deleted. The deletion itself is planned by section item, so a symbol not made by the
// .Attachments section is refused too.
bool TNvx4SimpleBuffer::CanDelete_Attachments(int32_t AAttachments, TNvx5AttachmentsOperationObjectSet Objects,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Attach_CheckIndex(AAttachments) || !AttachmentsOperation_AttachmentsIsTypeOf(Attach_GetSymbol(AAttachments), Objects))
        return false;
    return Attachments_CanDelete_FromAttachIndex(AAttachments, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanDelete_AttachmentsArray(const std::vector<int32_t>& AttachmentsArray,
                                                   TNvx5AttachmentsOperationObjectSet Objects,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // Marks that cannot be deleted are passed over without stopping the rest. A true answer
    // therefore means that at least one mark goes, not that all of them do.
    for (int32_t attach : AttachmentsArray) {
        TrecNvx4ABCTextReplaceItem item;
        if (CanDelete_Attachments(attach, Objects, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanDeletePageSymbol(int32_t APageSymbolIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TQkRange range = GetABCTextRangeFromPageSymbolIndex(APageSymbolIndex);
    if (!PageBuffer_CheckIndex(APageSymbolIndex) || range.IsInvalidOrEmpty())
        return false;
    TextReplaceItem = ReplaceItem(range, QString());
    return true;
}

bool TNvx4SimpleBuffer::CanDeletePageSymbol_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                      TrecNvx4Highlight& NewHighlight) const
{
    if (!Highlight_IsPage() || !CanDeletePageSymbol(Highlight_GetPageSymbolIndex(), TextReplaceItem))
        return false;
    // A page symbol hangs on no basic symbol that the highlight could fall back to, so the
    // highlight is cleared.
    NewHighlight.Clear();
    return true;
}

// The copy keeps the content of the source item and takes a new anchor and a new offset. The
// source must come from the .Attachments section, because the copy is made from its item and not
// from the drawn symbol.
bool TNvx4SimpleBuffer::CanDuplicateAttachmentsSymbol(int32_t AAttachments_Source, int32_t NewBasicIndex,
                                                      const TGPPointF& NewOffsetCoef,
                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4AttachmentsItem* source = Attachments_GetItemPtr_FromAttachIndex(AAttachments_Source);
    if (!source || !Basic_CheckIndex(NewBasicIndex))
        return false;
    TrecNvx4SectionItem_Attachments copy;
    source->CopyTo(copy);
    copy.Header.OffsetCoef = NewOffsetCoef;
    copy.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(NewBasicIndex);
    // A target that cannot be named, such as a barline that is neither first nor last in its
    // measure, is refused here and not written with an invalid location.
    if (!copy.Header.HorzLocation.IsValid())
        return false;
    return GetABCBuffer().SectionAttachments_AddItem(copy, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanDuplicateAttachmentsSymbol_Highlight(int32_t NewBasicIndex, const TGPPointF& NewOffsetCoef,
                                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                                TrecNvx4Highlight& NewHighlight) const
{
    if (!Highlight_IsAttach() ||
        !CanDuplicateAttachmentsSymbol(Highlight_GetAttachIndex(), NewBasicIndex, NewOffsetCoef, TextReplaceItem))
        return false;
    // The highlight is asked for only once the copy is planned, so a refusal leaves the caller's
    // highlight alone.
    NewHighlight = GetNewHighlightForAddAttachments();
    return true;
}

bool TNvx4SimpleBuffer::CanDuplicatePageSymbol(int32_t APageSymbol_Source, const TrecNvx4PagePos& NewPagePos,
                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SectionItem_Page* source = GetSectionItemPtr_Page(APageSymbol_Source);
    if (!source)
        return false;
    TrecNvx4SectionItem_Page copy = *source;
    // Only the location differs from the source. The item is added as new text and the source item
    // stays where it is.
    copy.Header.Location = NewPagePos;
    return GetABCBuffer().SectionPage_AddItem(copy, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanDuplicatePageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos,
                                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                         TrecNvx4Highlight& NewHighlight) const
{
    if (!Highlight_IsPage() || !CanDuplicatePageSymbol(Highlight_GetPageSymbolIndex(), NewPagePos, TextReplaceItem))
        return false;
    NewHighlight = GetNewHighlightForAddPageSymbol();
    return true;
}

// Moving rewrites the whole item over its own text range, unlike the duplicate above, which adds a
// second one. Both the item and its range are needed: the first gives the content, the second the
// place to write it.
bool TNvx4SimpleBuffer::CanChangePageSymbolPos(int32_t APageSymbolIndex, const TrecNvx4PagePos& NewPagePos,
                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SectionItem_Page* item = GetSectionItemPtr_Page(APageSymbolIndex);
    const TQkRange range = GetABCTextRangeFromPageSymbolIndex(APageSymbolIndex);
    if (!item || range.IsInvalidOrEmpty())
        return false;
    TrecNvx4SectionItem_Page changed = *item;
    changed.Header.Location = NewPagePos;
    TextReplaceItem = ReplaceItem(range, changed.ToABCText());
    return true;
}

bool TNvx4SimpleBuffer::CanChangeAttachmentsHeader(int32_t AAttachments,
                                                   const TrecNvx4SectionItem_Attachments_Header& NewValue,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Attach_CheckIndex(AAttachments) || !Attach_IsAttachments(AAttachments))
        return false;
    // Only the header token is replaced, so the content of the mark stays exactly as it was
    // written. The offset and re-anchoring planners below all end here.
    const TQkRange token =
        GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachments), ttSectionAttachmentsItemHeader);
    if (token.IsInvalidOrEmpty())
        return false;
    TextReplaceItem = ReplaceItem(token, NewValue.ToABCText());
    return true;
}

bool TNvx4SimpleBuffer::CanChangeAttachmentsOffsetCoefX(int32_t AAttachments, TNvx5AttachmentsOperationObjectSet Objects,
                                                        float NewValue, bool bNewValueIsDelta,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TrecNvx4SectionItem_Attachments_Header header;
    if (!Attach_CheckIndex(AAttachments) ||
        !AttachmentsOperation_AttachmentsIsTypeOf(Attach_GetSymbol(AAttachments), Objects) ||
        !GetAttachmentsHeader(AAttachments, header))
        return false;
    header.OffsetCoef.X = bNewValueIsDelta ? header.OffsetCoef.X + NewValue : NewValue;
    return CanChangeAttachmentsHeader(AAttachments, header, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachmentsSymbolOffsetCoef(int32_t AAttachments, const TGPPointF& NewOffsetCoef,
                                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TrecNvx4SectionItem_Attachments_Header header;
    if (!Attach_CheckIndex(AAttachments) || !GetAttachmentsHeader(AAttachments, header))
        return false;
    const TrecNvx4PagePos anchor = Basic_GetPagePos(Attach_GetBasicIndex(AAttachments));
    if (!anchor.IsValid())
        return false;
    // NewOffsetCoef is in units of the digit size, so it is turned into page units and added to
    // the anchor's position before it can be compared with the paper.
    const TGPPointF point = anchor.PosAtPage + DigitSizeCoefToPoint(NewOffsetCoef);
    const TGPRectF paper = GetDocOptions().Param_Paper.GetPaperRect();
    // The edges of the paper are allowed. Only the mark's reference point is tested, so the
    // drawing may still reach over the edge.
    if (point.X < paper.X || point.Y < paper.Y || point.X > paper.X + paper.Width || point.Y > paper.Y + paper.Height)
        return false;
    header.OffsetCoef = NewOffsetCoef;
    return CanChangeAttachmentsHeader(AAttachments, header, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachmentsSymbolAttachTo(int32_t AAttachments, int32_t NewAttachTo,
                                                           bool bChangePosCoef, const TGPPointF& NewPosCoef,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TrecNvx4SectionItem_Attachments_Header header;
    // An attach index out of bounds gives -1, which the basic index check on the next line
    // refuses, so one condition covers both a bad mark and a mark without an anchor.
    const int32_t oldAnchor = Attach_CheckIndex(AAttachments) ? Attach_GetBasicIndex(AAttachments) : -1;
    if (!Basic_CheckIndex(oldAnchor) || !Basic_CheckIndex(NewAttachTo) || !GetAttachmentsHeader(AAttachments, header))
        return false;
    // The new anchor is written as a plain basic index, even when it is a note or a barline that
    // could be named by its measure.
    header.HorzLocation.InitializeToAbsLocate_BasicIndex(NewAttachTo);
    if (bChangePosCoef) {
        header.OffsetCoef = NewPosCoef;
    } else {
        const TrecNvx4PagePos from = Basic_GetPagePos(oldAnchor);
        const TrecNvx4PagePos to = Basic_GetPagePos(NewAttachTo);
        // This keeps the mark at the same place on the page while its anchor changes. With the old
        // anchor at X 100 and the new one at X 130, the difference is -30, so the offset shrinks
        // by 30 page units, expressed in digit sizes, and anchor plus offset gives the same point
        // as before.
        header.OffsetCoef = header.OffsetCoef + PointToDigitSizeCoef(from.PosAtPage - to.PosAtPage);
    }
    return CanChangeAttachmentsHeader(AAttachments, header, TextReplaceItem);
}

// The finder is given the offset the mark is to have and answers both the best anchor and the page
// position that belongs to it. AttachTo_New is set as soon as the finder has run, so it can hold
// an index even when the planner then answers false.
bool TNvx4SimpleBuffer::CanChangeAttachTo_ToBestBasicSymbol(const TrecNvx4ViewContext& AView, int32_t AAttachments,
                                                            bool bChangePos, const TGPPointF& NewPosCoef,
                                                            int32_t& AttachTo_New,
                                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    AttachTo_New = -1;
    TrecNvx4SectionItem_Attachments_Header header;
    if (!Attach_CheckIndex(AAttachments) || !Attach_IsAttachments(AAttachments) ||
        !Basic_CheckIndex(Attach_GetBasicIndex(AAttachments)) || !GetAttachmentsHeader(AAttachments, header))
        return false;
    TrecNvx4PagePos newPagePos;
    AttachTo_New =
        AAttachments_GetBestAttachTo_FromPosCoef(AView, AAttachments, bChangePos ? NewPosCoef : header.OffsetCoef, newPagePos);
    if (AttachTo_New < 0 || !newPagePos.IsValid())
        return false;
    // The mark stays where it is drawn, so the offset passed on is an unused blank and the planner
    // above works out the new one from the two anchors.
    if (!bChangePos)
        return CanChangeAttachmentsSymbolAttachTo(AAttachments, AttachTo_New, false, TGPPointF(), TextReplaceItem);
    const TrecNvx4PagePos anchor = Basic_GetPagePos(AttachTo_New);
    // NewPosCoef was measured from the old anchor. It is not passed on as it stands but replaced
    // by the distance from the new anchor to the position the finder answered.
    const TGPPointF offset = PointToDigitSizeCoef(newPagePos.PosAtPage - anchor.PosAtPage);
    return CanChangeAttachmentsSymbolAttachTo(AAttachments, AttachTo_New, true, offset, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeColor_AttachText(int32_t AAttachText, TGPColor NewColor,
                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4AttachmentsItem* item =
        Attach_IsAttachText(AAttachText) ? Attachments_GetItemPtr_FromAttachIndex(AAttachText) : nullptr;
    const TQkRange range = GetABCTextRangeFromAttachIndex(AAttachText, TGPPointF(0, 0));
    if (!item || !item->IsText() || range.IsInvalidOrEmpty())
        return false;
    TrecNvx4SectionItem_Attachments changed;
    item->CopyTo(changed);
    // A colour of 0 stands for automatic. The item is then flagged so, and still gets the current
    // foreground colour of the options as its stored value. The item's content and header are
    // copied first, as the whole item is written again.
    changed.Text.bAutoColor = NewColor == 0;
    changed.Text.Color = NewColor != 0 ? NewColor : GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
    TextReplaceItem = ReplaceItem(range, changed.ToABCText());
    return true;
}
