// The marks of the .Attachments section and the basic symbols they hang on:
// locations written from symbols, the section's items reached from their
// symbols, and the planners that keep the marks anchored when basic symbols
// come and go or move (every item that made a symbol names its anchor again
// in the form "@@n", n counted from 1), that move and delete them and that
// clean up the items that name nothing. Like every planner these change
// nothing; they answer replacements of the document text.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"

namespace {

// The count entries of the batch operations, in their order.
constexpr TNvx5AttachmentsOperationObject CountedObjects[] = {aooAttachText, aooAttachExtend, aooAttachBranch,
                                                               aooAttachOften, aooAttachDynamic};

// The symbol kind an operation object stands for.
TNvx4SymbolType ObjectSymbolType(TNvx5AttachmentsOperationObject AObject)
{
    // An object outside the five answers sbstNone, so a new operation object needs a case here as
    // well as an entry in CountedObjects.
    switch (AObject) {
    case aooAttachText: return sbstAttachText;
    case aooAttachExtend: return sbstAttachExtend;
    case aooAttachBranch: return sbstAttachBranch;
    case aooAttachOften: return sbstAttachOften;
    case aooAttachDynamic: return sbstAttachDynamic;
    }
    return sbstNone;
}

// Adds one to the entry of the symbol's kind.
void CountSymbol(const TNvx4Symbol* ASymbol, std::vector<int32_t>& ACounts)
{
    // ACounts must already hold one entry for each counted object, as nothing here enlarges it. A
    // branch mark, third in the list, adds to entry 2. A null symbol or one of another kind, such
    // as an arc, adds nothing.
    for (size_t k = 0; k < std::size(CountedObjects); ++k)
        if (ASymbol && ASymbol->GetSymbolType() == ObjectSymbolType(CountedObjects[k]))
            ++ACounts[k];
}

// An item that writes ANewText over ARange; invalid for an invalid range.
TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    // Without this test an invalid range would end up in an item that looks usable. An empty range
    // that is valid is let through.
    if (ARange.IsValid())
        item.Initialize(ARange, ANewText);
    return item;
}

} // namespace

// ===========================================================================
// Locations written from symbols
// ===========================================================================

TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromBasicIndex_BarlineAndNote(int32_t ABasicIndex) const
{
    // The location starts out invalid and is filled only for a note or for a barline at either end
    // of its measure. A symbol outside every measure, or a barline in the middle of one, comes
    // back invalid, and callers have to test for that.
    TrecNvx4HorzLocation location;
    location.SetToInvalid();
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    if (measure < 0)
        return location;
    if (Basic_IsNote(ABasicIndex))
        location.InitializeToAbsLocate_BarlineAndNote(measure, Basic_GetNoteIndexAtMeasure(ABasicIndex));
    else if (Basic_IsBarline(ABasicIndex) && ABasicIndex == Measure_GetLastBasicIndex(measure))
        location.InitializeToAbsLocate_Barline(measure, false);
    else if (Basic_IsBarline(ABasicIndex) && ABasicIndex == Measure_GetFirstBasicIndex(measure))
        location.InitializeToAbsLocate_Barline(measure, true);
    return location;
}

TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromBasicIndex_BarlineAndNote(
    const TrecNvx4HorzLocation& AHorzLocation) const
{
    return GetAbsHorzLocationFromBasicIndex_BarlineAndNote(GetBasicIndexFromHorzLocation(AHorzLocation, 0));
}

// The index is used as it is given, without a check that such a symbol exists. ReanchorAttachments
// depends on this, because it names positions that hold good only after the edit.
TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromBasicIndex_BasicIndex(int32_t ABasicIndex) const
{
    TrecNvx4HorzLocation location;
    location.InitializeToAbsLocate_BasicIndex(ABasicIndex);
    return location;
}

TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(
    int32_t ABasicIndex) const
{
    // A note or barline stays in the measure form even if that turns out invalid; there is no
    // falling back to the plain index. The plain form is for symbols that are neither.
    if (Basic_IsNoteOrBarline(ABasicIndex))
        return GetAbsHorzLocationFromBasicIndex_BarlineAndNote(ABasicIndex);
    return GetAbsHorzLocationFromBasicIndex_BasicIndex(ABasicIndex);
}

TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(int32_t BasicIndex,
                                                                                             int32_t NoteOffset) const
{
    TrecNvx4HorzLocation location;
    location.SetToInvalid();
    // The offset is counted in notes, not in basic symbols. From note index 2 an offset of -2
    // gives 0 and is written, while -3 gives -1 and leaves the location invalid. No upper limit is
    // tested here.
    const int32_t note = Lyrics_GetNoteIndex(BasicIndex) + NoteOffset;
    if (BasicIndex >= 0 && note >= 0)
        location.InitializeToNoteIndex(note);
    return location;
}

TrecNvx4HorzLocation TNvx4SimpleBuffer::GetAbsHorzLocationFromHorzLocationAndNoteOffset_NoteIndex(
    const TrecNvx4HorzLocation& OldHorzLocation, int32_t NoteOffset) const
{
    return GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(GetBasicIndexFromHorzLocation(OldHorzLocation, 0),
                                                                   NoteOffset);
}

// Turns a count of notes into an index from 0: a count of 3 gives 2, and a count of 0 gives -1,
// which marks that there is no note.
int32_t TNvx4SimpleBuffer::Lyrics_GetNoteIndex(int32_t ANote) const { return CountNotes(0, ANote) - 1; }

// Finds the symbol of one line that a horizontal position belongs to. Positions left of the first
// symbol answer the first and positions beyond the last border answer the last, so -1 means only
// that there are no symbols or that the line is not a valid one.
int32_t TNvx4SimpleBuffer::GetBasicIndexFromPosXAndLineIndex(float PosX, int32_t ALineIndex,
                                                             bool bUseTwoSymbolCenterAsBorder) const
{
    const TQkRange line = Line_GetBasicIndexRange(ALineIndex);
    if (Basic_IsEmpty() || !Basic_CheckIndex(line))
        return -1;
    auto x = [this](int32_t AIndex) { return Basic_GetPagePos(AIndex).PosAtPage.X; };
    if (PosX < x(line.StartIndex))
        return line.StartIndex;
    for (int32_t i = line.StartIndex; i < line.GetEndIndex(); ++i) {
        // With symbols at X 10, 20 and 40 and PosX 16, the borders halfway between are 15 and 30,
        // so the second symbol is answered. With the borders at the next symbol, 16 is still left
        // of 20 and the first is answered.
        const float border = bUseTwoSymbolCenterAsBorder ? (x(i) + x(i + 1)) / 2 : x(i + 1);
        if (PosX < border)
            return i;
    }
    return line.GetEndIndex();
}

// ===========================================================================
// Section access
// ===========================================================================

int32_t TNvx4SimpleBuffer::Attachments_GetCount() const { return FABCBuffer->Section_Attachments.GetCount(); }

// The pointer leads into the document buffer's own list and is null for an index out of bounds.
// The other methods here rely on that null in place of bounds checks of their own.
const TrecNvx4AttachmentsItemWithParseInfo* TNvx4SimpleBuffer::Attachments_GetPtr_FromAttachmentsIndex(
    int32_t AAttachmentsIndex) const
{
    if (AAttachmentsIndex < 0 || AAttachmentsIndex >= Attachments_GetCount())
        return nullptr;
    return &FABCBuffer->Section_Attachments.Buffer[AAttachmentsIndex];
}

// There is no table from items to symbols, so the section's symbols are searched one by one. An
// item that made no symbol answers -1, just like an index out of bounds. Calling this for every
// item makes the work grow with the square of their number.
int32_t TNvx4SimpleBuffer::Attachments_GetAttachIndexFromAttachmentsIndex(int32_t AAttachmentsIndex) const
{
    if (!Attachments_GetPtr_FromAttachmentsIndex(AAttachmentsIndex))
        return -1;
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    for (int32_t i = section.StartIndex; i <= section.GetEndIndex(); ++i)
        if (Attachments_GetAttachmentsIndexFromAttachIndex(i) == AAttachmentsIndex)
            return i;
    return -1;
}

int32_t TNvx4SimpleBuffer::Attachments_GetAttachmentsIndexFromAttachIndex(int32_t AAttachIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachIndex);
    // Attached symbols also come from places other than this section, and those answer -1. Callers
    // use a result of 0 or more as the test for a section item.
    if (!symbol || !symbol->CalcInfo.SymbolABCTextInfo.IsAttachments())
        return -1;
    const int32_t index = symbol->CalcInfo.SymbolABCTextInfo.SectionAttachments_BufferIndex();
    // The index kept in the symbol is checked against the present list, so one that no longer fits
    // answers -1 and is not used to reach an item.
    return Attachments_GetPtr_FromAttachmentsIndex(index) ? index : -1;
}

// The location is read again from the text of its token, so it shows the form in which the item is
// written and not only the anchor it led to.
TrecNvx4HorzLocation TNvx4SimpleBuffer::Attachments_GetHorzLocation(int32_t AAttachIndex) const
{
    TrecNvx4HorzLocation location;
    location.SetToInvalid();
    const TQkRange token = GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachIndex),
                                                                            ttHorzLocation);
    int32_t end = -1;
    // The parser works on location directly, so a failed parse is followed by a reset and nothing
    // half read is handed out.
    if (token.IsNonEmpty() && !ABC_Parse_HorzLocation(FABCBuffer->GetABCText(), token, location, end))
        location.SetToInvalid();
    return location;
}

// Tells the plain index form from the other ways of naming an anchor. A mark without a readable
// location answers false.
bool TNvx4SimpleBuffer::Attachments_HorzLocationIsAbsBasic(int32_t AAttachIndex) const
{
    const TrecNvx4HorzLocation location = Attachments_GetHorzLocation(AAttachIndex);
    return location.IsValid() && location.IsAbsLocate_BasicIndex();
}

// The range covers the whole item, while the planners below that change a location or an offset
// replace a single token.
TQkRange TNvx4SimpleBuffer::Attachments_GetABCTextRange(int32_t AAttachIndex) const
{
    const auto* item = Attachments_GetPtr_FromAttachmentsIndex(Attachments_GetAttachmentsIndexFromAttachIndex(AAttachIndex));
    return item ? item->ParseInfo.ABCTextRange : TQkRange::Invalid();
}

// ===========================================================================
// Planners of single items
// ===========================================================================

bool TNvx4SimpleBuffer::Attachments_CanChangeHorzLocation(int32_t AAttachIndex, const TrecNvx4HorzLocation& NewValue,
                                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // An invalid location is refused before it can reach the text. Callers depend on this and pass
    // on computed locations untested.
    if (!NewValue.IsValid())
        return false;
    const TQkRange token = GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachIndex),
                                                                            ttHorzLocation);
    if (token.IsInvalidOrEmpty())
        return false;
    TextReplaceItem = ReplaceItem(token, NewValue.ToABCText());
    return true;
}

bool TNvx4SimpleBuffer::Attachments_CanSetOffsetCoef(int32_t AAttachIndex, const TGPPointF& NewOffsetCoef,
                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TQkRange token = GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachIndex), ttOffset);
    if (token.IsInvalidOrEmpty())
        return false;
    // Offsets are written with two decimals, so (1.5, -0.256) becomes "(1.50,-0.26)". Anything
    // finer is lost when the text is read again.
    TextReplaceItem = ReplaceItem(token, Format("(%.2f,%.2f)", NewOffsetCoef.X, NewOffsetCoef.Y));
    return true;
}

bool TNvx4SimpleBuffer::Attachments_CanChangeOffsetCoef(int32_t AAttachIndex, const TGPPointF& Delta_OffsetCoef,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The coefficients as the item writes them (the symbol's offset is
    // derived from them and may have been rounded on the way).
    const TQkRange token = GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachIndex), ttOffset);
    TGPPointF current;
    int32_t end = -1;
    // An item without an offset token is refused, as there is no place to write the sum. From
    // "(1.50,-2.00)" a delta of (0.25, 1) gives "(1.75,-1.00)". A delta of 0.004 on 1.50 rounds
    // back to the same text, so many tiny moves do not add up.
    if (token.IsInvalidOrEmpty() || !ABC_Parse_PointF(FABCBuffer->GetABCText(), token, current, end))
        return false;
    return Attachments_CanSetOffsetCoef(
        AAttachIndex, TGPPointF(current.X + Delta_OffsetCoef.X, current.Y + Delta_OffsetCoef.Y), TextReplaceItem);
}

// A symbol that is not from this section turns into index -1, which the next method refuses, so no
// test is needed here.
bool TNvx4SimpleBuffer::Attachments_CanDelete_FromAttachIndex(int32_t AAttachIndex,
                                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return Attachments_CanDelete_FromAttachmentsIndex(Attachments_GetAttachmentsIndexFromAttachIndex(AAttachIndex),
                                                      TextReplaceItem);
}

// Takes the item's own index so that an item without a symbol can be deleted too, which the
// clean-up below needs.
bool TNvx4SimpleBuffer::Attachments_CanDelete_FromAttachmentsIndex(int32_t AAttachmentsIndex,
                                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const auto* item = Attachments_GetPtr_FromAttachmentsIndex(AAttachmentsIndex);
    if (!item || item->ParseInfo.ABCTextRange.IsInvalidOrEmpty())
        return false;
    TextReplaceItem = ReplaceItem(item->ParseInfo.ABCTextRange, QString());
    return true;
}

// ===========================================================================
// Keeping the items anchored
// ===========================================================================

// The items of the marks hung at or after from when DeleteCount symbols
// from there are deleted (their marks with them) and Shift symbols come in
// place: every mark behind is written Shift - DeleteCount symbols on.
static bool ReanchorAttachments(const TNvx4SimpleBuffer& ABuffer, int32_t from, int32_t DeleteCount, int32_t Shift,
                                TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    for (int32_t i = 0; i < ABuffer.Attach_GetCount(); ++i) {
        // All anchors and text ranges are those of the document before the edit. Nothing is
        // applied while the loop runs, so an earlier plan does not shift a later anchor.
        const int32_t anchor = ABuffer.Attach_GetBasicIndex(i);
        // Marks in front of the change keep their anchors and are left as written. Symbols not
        // made by the section have no item to rewrite.
        if (anchor < from || ABuffer.Attachments_GetAttachmentsIndexFromAttachIndex(i) < 0)
            continue;
        TrecNvx4ABCTextReplaceItem item;
        const bool bPlanned =
            anchor < from + DeleteCount
                ? ABuffer.Attachments_CanDelete_FromAttachIndex(i, item)
                : ABuffer.Attachments_CanChangeHorzLocation(
                      i, ABuffer.GetAbsHorzLocationFromBasicIndex_BasicIndex(anchor + Shift - DeleteCount), item);
        if (bPlanned)
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// A mark on the symbol at from moves with that symbol: inserting 2 symbols at 5 writes a mark on 5
// for 7. A false answer only says that no item needs rewriting, so it must not stop the insertion
// itself.
bool TNvx4SimpleBuffer::Attachments_CanInsertBasicSymbol(int32_t from, int32_t SymbolCount,
                                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return ReanchorAttachments(*this, from, 0, SymbolCount, TextReplaceItems);
}

// The marks on the deleted symbols go with them. As with the insertion, false means that there is
// nothing to replace and not that the symbols cannot be deleted.
bool TNvx4SimpleBuffer::Attachments_CanDeleteBasicSymbol(int32_t from, int32_t Count,
                                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return ReanchorAttachments(*this, from, Count, 0, TextReplaceItems);
}

bool TNvx4SimpleBuffer::Attachments_NormalizeHorzLocation(bool bBasicIndexMode,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    for (int32_t i = section.StartIndex; i <= section.GetEndIndex(); ++i) {
        if (Attachments_GetAttachmentsIndexFromAttachIndex(i) < 0)
            continue;
        const int32_t anchor = Attach_GetBasicIndex(i);
        // The plain form counts through the whole document, while the other form prefers measure
        // and note where the anchor has one. An anchor that the second form cannot name gives an
        // invalid location, the planner refuses it, and the item keeps its old wording.
        const TrecNvx4HorzLocation location = bBasicIndexMode
                                                  ? GetAbsHorzLocationFromBasicIndex_BasicIndex(anchor)
                                                  : GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(anchor);
        TrecNvx4ABCTextReplaceItem item;
        // An item already written that way needs no replacement.
        if (Attachments_CanChangeHorzLocation(i, location, item) && GetABCText(item.TextRange) != item.NewText)
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::Attachments_CleanUpInvalidSectionItem(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // Each item that some symbol points back to is ticked, and what stays unticked made nothing.
    // One pass over the symbols is enough, where a search for each item would run through them
    // again and again.
    std::vector<bool> bMadeSymbol(Attachments_GetCount(), false);
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    for (int32_t i = section.StartIndex; i <= section.GetEndIndex(); ++i)
        if (const int32_t k = Attachments_GetAttachmentsIndexFromAttachIndex(i); k >= 0)
            bMadeSymbol[k] = true;
    for (int32_t k = 0; k < Attachments_GetCount(); ++k) {
        TrecNvx4ABCTextReplaceItem item;
        // The answer is only as good as the symbols: they must have been made from the present
        // text, or items that are in use would look unused.
        if (!bMadeSymbol[k] && Attachments_CanDelete_FromAttachmentsIndex(k, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(
    bool bBasicIndexMode, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TNvx4ABCTextReplaceItems part;
    // The first two steps cannot touch the same item, because the clean-up takes only items
    // without a symbol and the normalizing only items with one. Their answers are ignored, as an
    // empty part simply adds nothing.
    Attachments_CleanUpInvalidSectionItem(part);
    ABCTextReplaceItems_AddItems(TextReplaceItems, part);
    Attachments_NormalizeHorzLocation(bBasicIndexMode, part);
    ABCTextReplaceItems_AddItems(TextReplaceItems, part);
    FABCBuffer->FormatSectionAttachments_RemoveBlankLines(part);
    ABCTextReplaceItems_AddItems(TextReplaceItems, part);
    return !TextReplaceItems.empty();
}

// Moves the marks of one basic symbol by the same amount, each from its own written offset, so
// their places relative to each other are kept apart from rounding. Marks from outside the section
// stay where they are.
bool TNvx4SimpleBuffer::AttachmentsOfSingleBasicSymbol_CanMove(int32_t ABasicIndex, const TGPPointF& Delta_OffsetCoef,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t attach : GetAttachIndexArray(ABasicIndex)) {
        TrecNvx4ABCTextReplaceItem item;
        if (Attachments_GetAttachmentsIndexFromAttachIndex(attach) >= 0 &&
            Attachments_CanChangeOffsetCoef(attach, Delta_OffsetCoef, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::AttachmentsOfSingleBasicSymbol_CanRemove(int32_t ABasicIndex,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t attach : GetAttachIndexArray(ABasicIndex)) {
        TNvx4ABCTextReplaceItems items;
        // The deletion goes through the general planner, which may answer more than one
        // replacement for a symbol, so all of them are collected and not just the first.
        if (Attachments_GetAttachmentsIndexFromAttachIndex(attach) >= 0 && CanDeleteAttachSymbol(attach, items))
            for (const TrecNvx4ABCTextReplaceItem& item : items)
                ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// ===========================================================================
// Counts for the batch operations
// ===========================================================================

std::vector<int32_t> TNvx4SimpleBuffer::AttachmentsOperation_GetItemsCount_FromSelectingArea(
    const TrecNvx4RectAtPage& ASelectingArea) const
{
    // Entry k belongs to the k-th object of CountedObjects: text, extend, branch, often, dynamic.
    // The vector has all five entries even when nothing is counted, so callers may index it
    // without a test.
    std::vector<int32_t> counts(std::size(CountedObjects), 0);
    for (int32_t i = 0; i < Attach_GetCount(); ++i)
        if (AttachmentsOperation_SymbolWithinSelectingArea(i, ASelectingArea))
            CountSymbol(Attach_GetSymbol(i), counts);
    return counts;
}

std::vector<int32_t> TNvx4SimpleBuffer::AttachmentsOperation_GetItemsCount_FromBasicRange(
    const TQkRange& ABasicIndexRange) const
{
    std::vector<int32_t> counts(std::size(CountedObjects), 0);
    // An invalid range answers five zeros, not an empty vector. Marks are counted by the anchor
    // they hang on, so a mark drawn far away from the range still counts when its anchor lies
    // inside it.
    if (!Basic_CheckIndex(ABasicIndexRange))
        return counts;
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    for (int32_t i = section.StartIndex; i <= section.GetEndIndex(); ++i)
        if (Attachments_GetAttachmentsIndexFromAttachIndex(i) >= 0 && ABasicIndexRange.Include(Attach_GetBasicIndex(i)))
            CountSymbol(Attach_GetSymbol(i), counts);
    return counts;
}

std::vector<int32_t> TNvx4SimpleBuffer::AttachmentsOperation_GetItemsCount_FromSelection() const
{
    return AttachmentsOperation_GetItemsCount_FromBasicRange(InternalStatus.Selection.GetBasicIndexRange());
}

bool TNvx4SimpleBuffer::AttachmentsOperation_SymbolWithinSelectingArea(int32_t AAttachIndex,
                                                                       const TrecNvx4RectAtPage& ASelectingArea) const
{
    if (!ASelectingArea.IsValid())
        return false;
    const TrecNvx4RectAtPage bounds = Attach_GetSymbolBounds_RectAtPage(AAttachIndex);
    // The mark must lie wholly inside the area on the same page; one that is only touched by it
    // does not count. The pages are compared because the rectangles are relative to their own page
    // and could match across pages.
    return bounds.IsValid() && bounds.PageIndex == ASelectingArea.PageIndex &&
           ASelectingArea.Rect.Contains(bounds.Rect);
}

bool TNvx4SimpleBuffer::AttachmentsOperation_AttachmentsIsTypeOf(const TNvx4Symbol* AAttachments,
                                                                 TNvx5AttachmentsOperationObjectSet Objects)
{
    if (!AAttachments)
        return false;
    // Only the five counted kinds can match, so an arc answers false whatever the set contains. An
    // empty set matches nothing.
    for (TNvx5AttachmentsOperationObject object : CountedObjects)
        if (Objects.Contains(object) && AAttachments->GetSymbolType() == ObjectSymbolType(object))
            return true;
    return false;
}
