// Out-of-page recovery planners: marks whose centre lies off their page are
// invisible and cannot be clicked; these find them and either bring them
// back to the top-left corner of their page or delete them, with a count
// the calling command reports.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

// Only the centre counts, so a symbol hanging half over an edge still passes as on the page. The
// comparisons are strict: with a page 200 wide, X = 195 and Width = 10 put the centre at 200,
// which is on the page, while X = 196 puts it at 201, which is off.
bool TNvx4SimpleBuffer::_SymbolIsOutOfPage(const TGPRectF& rectSymbol) const
{
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const float cx = rectSymbol.X + rectSymbol.Width / 2;
    const float cy = rectSymbol.Y + rectSymbol.Height / 2;
    return cx < 0 || cy < 0 || cx > paper.Width || cy > paper.Height;
}

bool TNvx4SimpleBuffer::_CanMoveAttachmentsSymbolToPageLeftTop(int32_t AAttachments,
                                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // The checks run before anything is planned, so an attachment that is missing, has no
    // attachments index or is already on its page is refused and left where it stands.
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachments);
    if (!symbol || Attachments_GetAttachmentsIndexFromAttachIndex(AAttachments) < 0)
        return false;
    const TGPRectF bounds = symbol->GetBoundsWithPos();
    if (!_SymbolIsOutOfPage(bounds))
        return false;
    const float cx = bounds.X + bounds.Width / 2;
    const float cy = bounds.Y + bounds.Height / 2;
    // An attachment is moved by a shift, not to a position. Negating the centre brings it to the
    // page origin: a centre at (-30, 50) gives +30 across and -50 down, turned into digit
    // coefficients. The 0.1 is added after that conversion, so it is a tenth of a coefficient
    // unit, and it puts the centre just inside the corner instead of on the edge.
    const TGPPointF delta(ValueToDigitWidthCoef(-cx) + 0.1f, ValueToDigitHeightCoef(-cy) + 0.1f);
    return Attachments_CanChangeOffsetCoef(AAttachments, delta, TextReplaceItem);
}

bool TNvx4SimpleBuffer::_CanMovePageSymbolToPageLeftTop_ForOutOfPage(int32_t APageBufferIndex,
                                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(APageBufferIndex);
    const int32_t page = PageBuffer_GetPageIndex(APageBufferIndex);
    if (!symbol || page < 0)
        return false;
    const TGPRectF bounds = symbol->GetBoundsWithPos();
    if (!_SymbolIsOutOfPage(bounds))
        return false;
    // A page symbol takes an absolute position on its own page. Half the size is subtracted so
    // that the centre, not the corner, lands near the origin: a symbol 20 wide and 10 high is sent
    // to (-9, -4).
    return CanChangePageSymbolPos(
        APageBufferIndex, TrecNvx4PagePos::Create(page, TGPPointF(1 - bounds.Width / 2, 1 - bounds.Height / 2)),
        TextReplaceItem);
}

namespace {

// Every index below ACount that APlan agrees on: its items appended, counted.
template <typename TPlan>
bool PlanEach(int32_t ACount, TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count, TPlan APlan)
{
    // Whatever the caller had in the list is dropped here, so two plans can't be gathered by
    // passing the same list twice.
    TextReplaceItems.clear();
    Count = 0;
    for (int32_t k = 0; k < ACount; ++k) {
        // A new list for each index keeps items left by a refused plan out of the result.
        TNvx4ABCTextReplaceItems items;
        if (!APlan(k, items))
            continue;
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
        // This counts accepted indices, not items, because one plan may append several items.
        ++Count;
    }
    return Count > 0;
}

} // namespace

bool TNvx4SimpleBuffer::CanMoveAllAttachmentsSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                          int32_t& Count) const
{
    return PlanEach(Attach_GetCount(), TextReplaceItems, Count, [this](int32_t A, TNvx4ABCTextReplaceItems& AItems) {
        TrecNvx4ABCTextReplaceItem item;
        if (!_CanMoveAttachmentsSymbolToPageLeftTop(A, item))
            return false;
        ABCTextReplaceItems_Add(AItems, item);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanMoveAllPageSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                   int32_t& Count) const
{
    return PlanEach(PageBuffer_GetCount(), TextReplaceItems, Count, [this](int32_t P, TNvx4ABCTextReplaceItems& AItems) {
        TrecNvx4ABCTextReplaceItem item;
        if (!_CanMovePageSymbolToPageLeftTop_ForOutOfPage(P, item))
            return false;
        ABCTextReplaceItems_Add(AItems, item);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanMoveAllSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                               int32_t& Count) const
{
    // The page symbols need a list and a count of their own, since PlanEach would clear the
    // attachment results. Both return values are ignored because finding none of one kind is no
    // failure: 0 attachments and 3 page symbols still give Count = 3 and true.
    TNvx4ABCTextReplaceItems pageItems;
    int32_t pageCount = 0;
    CanMoveAllAttachmentsSymbolOutOfPageToPageLeftTop(TextReplaceItems, Count);
    CanMoveAllPageSymbolOutOfPageToPageLeftTop(pageItems, pageCount);
    ABCTextReplaceItems_AddItems(TextReplaceItems, pageItems);
    Count += pageCount;
    return Count > 0;
}

bool TNvx4SimpleBuffer::CanCleanupOutOfPage_Attachments(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        int32_t& Count) const
{
    return PlanEach(Attach_GetCount(), TextReplaceItems, Count, [this](int32_t A, TNvx4ABCTextReplaceItems& AItems) {
        // CanDeleteAttachSymbol fills a list itself, so unlike the page planner below no single
        // item has to be wrapped.
        return GetPageIndexFromAttachIndex(A) >= 0 && _SymbolIsOutOfPage(Attach_GetSymbol(A)->GetBoundsWithPos()) &&
               CanDeleteAttachSymbol(A, AItems);
    });
}

bool TNvx4SimpleBuffer::CanCleanupOutOfPage_Page(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const
{
    return PlanEach(PageBuffer_GetCount(), TextReplaceItems, Count, [this](int32_t P, TNvx4ABCTextReplaceItems& AItems) {
        TrecNvx4ABCTextReplaceItem item;
        // The deletion is planned last, only for a symbol that has a page and whose centre lies
        // off it.
        if (GetPageIndexFromPageSymbolIndex(P) < 0 || !_SymbolIsOutOfPage(PageBuffer_GetSymbol(P)->GetBoundsWithPos()) ||
            !CanDeletePageSymbol(P, item))
            return false;
        ABCTextReplaceItems_Add(AItems, item);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanCleanupOutOfPage_All(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const
{
    // Kept apart for the same reason as in CanMoveAllSymbolOutOfPageToPageLeftTop: the second plan
    // would wipe the first.
    TNvx4ABCTextReplaceItems pageItems;
    int32_t pageCount = 0;
    CanCleanupOutOfPage_Attachments(TextReplaceItems, Count);
    CanCleanupOutOfPage_Page(pageItems, pageCount);
    ABCTextReplaceItems_AddItems(TextReplaceItems, pageItems);
    Count += pageCount;
    return Count > 0;
}
