// The planners of the four internal clipboards: copy and cut fill a slot
// of the session from this model, paste turns a slot into replacements.
// Copies write nothing but their slot, so the editor pushes no undo step
// for them.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <algorithm>

namespace {

// The .Attachments items hung on one basic symbol, each once (a mark
// broken over two lines has two symbols), in item order.
std::vector<int32_t> AttachmentsItemsAt(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    // One mark can contribute several attach indices to the same symbol, and these map to the same
    // item index. Attach indices that map to no item come back negative and are dropped.
    std::vector<int32_t> items;
    for (int32_t attach : AModel.GetAttachIndexArray(ABasicIndex))
        if (const int32_t k = AModel.Attachments_GetAttachmentsIndexFromAttachIndex(attach); k >= 0)
            items.push_back(k);
    // std::unique removes only neighbouring duplicates, so the sort has to come first: 4, 2, 4
    // becomes 2, 4, 4 and then 2, 4. The sort also gives the item order that copies store.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

// The item as the slots keep it; false when the index names none.
bool SectionItemFromAttachmentsIndex(const TNvx4SimpleBuffer& AModel, int32_t AAttachmentsIndex,
                                     TrecNvx4SectionItem_Attachments& AItem)
{
    const TrecNvx4AttachmentsItem* item = AModel.Attachments_GetItemPtr_FromAttachmentsIndex(AAttachmentsIndex);
    if (!item)
        return false;
    // The reset keeps values from an earlier use of AItem from surviving CopyTo. When the lookup
    // fails, AItem is left as the caller passed it.
    AItem = TrecNvx4SectionItem_Attachments();
    item->CopyTo(AItem);
    return true;
}

// A copied verse's text with its prefix anchored at basic index
// AStartBasicIndex; empty when the prefix does not read.
QString VerseTextAnchoredAt(const QString& AVerseText, int32_t AStartBasicIndex)
{
    TrecNvx4LyricVersePrefix_WithParseInfo prefix;
    // The parser reports in end the index of the last prefix character, inclusive. If the prefix
    // covers characters 0 to 7, the verse's remaining text starts at 8, hence mid(end + 1) below.
    int32_t end = -1;
    if (!ABC_Parse_LyricVersePrefix(AVerseText, TQkRange::Create(0, static_cast<int32_t>(AVerseText.size())), prefix,
                                    end))
        return {};
    // Only the horizontal location is replaced; the other parsed prefix values are written back as
    // they were read, and the text behind the prefix is carried over unchanged.
    prefix.Value.HorzLocation.InitializeToAbsLocate_BasicIndex(AStartBasicIndex);
    return prefix.Value.ToABCText(true) + AVerseText.mid(end + 1);
}

// The lines appended to .Attachments as one replacement: a document
// without the section gets one section holding them all.
void AddAttachmentsLines(const TNvx4ABCBuffer& ABuffer, const QStringList& ALines,
                         TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TrecNvx4ABCTextReplaceItem item;
    // An empty list, or a refusal by the buffer, leaves TextReplaceItems as it was. The
    // single-symbol paste relies on this when it takes an empty list to mean that nothing was
    // pasted.
    if (!ALines.isEmpty() && ABuffer.SectionAttachments_AddItemText(ALines.join(u'\r'), item))
        ABCTextReplaceItems_Add(TextReplaceItems, item);
}

} // namespace

// ===========================================================================
// Slot 0: runs of basic symbols
// ===========================================================================

TrecNvx4ClipBoardData_StandardMode
TNvx4SimpleBuffer::_ExtractClipBoardDataFromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    // The result is built as a free-standing value in which positions are relative to the start of
    // the run, so that it can be pasted at another index. An invalid or empty range returns the
    // default data, which callers detect with IsEmpty().
    TrecNvx4ClipBoardData_StandardMode data;
    const TQkRange& R = ABasicIndexRange;
    if (!Basic_CheckIndex(R) || R.Length <= 0)
        return data;
    const TQkRange textRange = GetABCTextRangeFromBasicIndexRange(R);
    if (textRange.IsInvalidOrEmpty())
        return data;
    // This is a detached copy of the text, so the cuts below change neither the document nor
    // textRange.
    QString voice = FABCBuffer->GetABCTextFromRange(textRange);
    // The marks of arcs reaching outside the run would open or close an arc
    // wherever the run is pasted: cut them, last first so that no cut moves
    // another.
    TRangeArray cuts = _GetABCTextRangeArrayOfArcMarks_CrossingBasicIndexRange(R, true);
    std::sort(cuts.begin(), cuts.end(),
              [](const TQkRange& A, const TQkRange& B) { return A.StartIndex > B.StartIndex; });
    // Cut ranges are document positions and must be shifted into the copied string. With textRange
    // starting at 200 and cuts at 210 and 230, the one at 230 goes first, at offset 30, and offset
    // 10 is still right for the other. Marks that start outside the copied text are skipped, as
    // their offset would not lie in the string.
    for (const TQkRange& cut : cuts)
        if (textRange.Include(cut.StartIndex))
            voice.remove(cut.StartIndex - textRange.StartIndex, cut.Length);

    std::vector<TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem> attachments;
    // GetEndIndex() is inclusive: a run of 3 symbols starting at 10 visits 10, 11 and 12, and
    // stores their marks under 0, 1 and 2.
    for (int32_t basic = R.StartIndex; basic <= R.GetEndIndex(); ++basic)
        for (int32_t k : AttachmentsItemsAt(*this, basic)) {
            TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem info;
            info.BasicIndex = basic - R.StartIndex;
            if (SectionItemFromAttachmentsIndex(*this, k, info.AttachmentsItem))
                attachments.push_back(std::move(info));
        }
    data.Initialize(voice, R.Length, GetNoteCount(R), std::move(attachments));

    // Lyrics are taken as whole verses, and a verse that fails its check is left out without
    // failing the copy.
    for (int32_t verse : Lyric_GetVerseArray_IncludedByBasicIndexRange(R)) {
        if (!Lyric_CheckVerseInfo(Lyric_GetVerseBufferPtrFromVerseBufferIndex(verse)))
            continue;
        TrecNvx4ClipboardData_StandardMode_LyricsInfoItem lyric;
        lyric.VerseIndex = verse;
        // The offset counts basic symbols from the start of the run. A verse starting at 12 in a
        // run starting at 10 gets offset 2, and pasting at 30 anchors it at 32.
        lyric.StartOffset = Lyric_GetBasicIndexRangeFromVerseBufferIndex(verse).StartIndex - R.StartIndex;
        lyric.ABCText = FABCBuffer->GetABCTextFromRange(Lyric_GetABCTextRange_VerseIndex(verse));
        data.LyricsInfoArray.push_back(std::move(lyric));
    }
    return data;
}

// On success NewSelection is the empty selection; on refusal it is the current one. The model's
// own selection is not changed here, as the caller receives the new one through the parameter.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanCopy(TrecNvx4Selection& NewSelection)
{
    NewSelection = Selection_Get();
    if (Basic_IsEmpty() || Selection_IsEmpty())
        return false;
    // The data is built in a local and moved into the slot only once it is known to be non-empty,
    // so a refused copy keeps the previous clipboard content.
    TrecNvx4ClipBoardData_StandardMode data = _ExtractClipBoardDataFromBasicIndexRange(Selection_GetBasicRange());
    if (data.IsEmpty())
        return false;
    InternalStatus.ClipBoardData_StandardMode = std::move(data);
    NewSelection = Selection_GetEmpty();
    return true;
}

// The deletion is planned only after the copy has succeeded. The slot is therefore already filled
// if planning the deletion then fails.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanCut(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection)
{
    TextReplaceItems.clear();
    return ClipBoard_StandardMode_CanCopy(NewSelection) && CanDeleteBasicSymbol_Selection(TextReplaceItems, NewSelection);
}

// Paste inserts at the caret and does not replace a selection: a non-empty selection is refused.
// On success the caret position in NewSelection is adjusted by the number of pasted symbols.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanPaste(bool bPasteLyrics, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    NewSelection = Selection_Get();
    if (InternalStatus.ClipBoardData_StandardMode.IsEmpty() || !Selection_IsEmpty())
        return false;
    int32_t count = 0;
    if (!ClipBoard_StandardMode_CanPaste_FromBasicIndex(GetCaretRightPos(), bPasteLyrics, TextReplaceItems, count))
        return false;
    NewSelection.AdjustCaretPos(count);
    return true;
}

// Supplies the content of slot 0 to the general planner below, which works on whatever clipboard
// data it is handed and does not read the slot itself.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanPaste_FromBasicIndex(int32_t PastePos_BasicIndex, bool bPasteLyrics,
                                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                       int32_t& BasicSymbolCount) const
{
    return _CanPasteClipBoardData_FromBasicIndex(InternalStatus.ClipBoardData_StandardMode, PastePos_BasicIndex,
                                                 bPasteLyrics, TextReplaceItems, BasicSymbolCount);
}

// Plans a paste as one list of replacements: the voice text, the copied marks, the adjustments to
// existing attachments and lyrics, and optionally the copied verses. On refusal the list is empty
// and BasicSymbolCount is 0.
bool TNvx4SimpleBuffer::_CanPasteClipBoardData_FromBasicIndex(const TrecNvx4ClipBoardData_StandardMode& ClipBoardData,
                                                              int32_t PastePos_BasicIndex, bool bPasteLyrics,
                                                              TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                              int32_t& BasicSymbolCount) const
{
    TextReplaceItems.clear();
    BasicSymbolCount = 0;
    const int32_t P = PastePos_BasicIndex;
    // P is an insertion position, not the index of an existing symbol, so P equal to
    // Basic_GetCount() is valid and means behind the last symbol.
    if (ClipBoardData.IsEmpty() || P < 0 || P > Basic_GetCount())
        return false;
    BasicSymbolCount = ClipBoardData.BasicSymbolCount;
    TrecNvx4ABCTextReplaceItem voice;
    // The spaces on both sides keep the pasted text from running together with the text around the
    // insertion point.
    voice.InitializeForInsert(GetABCTextInsertPosFromBasicIndex(P), u' ' + ClipBoardData.ABCText_VoiceSection + u' ');
    ABCTextReplaceItems_Add(TextReplaceItems, voice);
    QStringList marks;
    for (const auto& info : ClipBoardData.AttachmentsInfoArray)
        marks << info.GetNewAttachmnetsItem(P).ToABCText();
    AddAttachmentsLines(*FABCBuffer, marks, TextReplaceItems);
    // The adjustments for existing attachments are collected in a list of their own and then
    // merged, which keeps the replacements gathered so far out of that call. Its return value is
    // not tested, so a document with nothing to adjust can still take the paste. Attachments are
    // adjusted by the count of basic symbols, the lyrics below by the count of notes.
    TNvx4ABCTextReplaceItems anchors;
    Attachments_CanInsertBasicSymbol(P, BasicSymbolCount, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
    // (It adds to the list it is given.)
    Lyrics_CanKeepAligned(P, ClipBoardData.NoteCount, TextReplaceItems);
    if (bPasteLyrics)
        for (const auto& lyric : ClipBoardData.LyricsInfoArray) {
            // A verse whose prefix does not parse comes back empty and is skipped; the rest of the
            // paste goes ahead.
            const QString verse = VerseTextAnchoredAt(lyric.ABCText, lyric.StartOffset + P);
            TrecNvx4ABCTextReplaceItem item;
            if (!verse.isEmpty() && FABCBuffer->SectionLyrics_AppendLyricsVerse(verse, item))
                ABCTextReplaceItems_Add(TextReplaceItems, item);
        }
    return true;
}

bool TNvx4SimpleBuffer::CopyAttachBranchToInternalClipboard(int32_t AAttachBranch)
{
    // The index may name an attachment of another kind, as the highlight variant passes whatever
    // attach index is highlighted. Such an index is refused before the branch data is looked up,
    // and the slot keeps its content.
    if (!Attach_IsAttachBranch(AAttachBranch))
        return false;
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    if (!data || data->Basic_GetCount() <= 0)
        return false;
    // A branch's voice text goes into the same slot as a copied run, so the ordinary paste can
    // insert it into the main voice. No attachments are passed along with it.
    InternalStatus.ClipBoardData_StandardMode.Initialize(data->ABCText_Voice, data->Basic_GetCount(),
                                                          data->Basic_GetNoteCount(), {});
    return true;
}

bool TNvx4SimpleBuffer::CopyAttachBranchToInternalClipboard_Highlight(TrecNvx4Highlight& NewHighlight)
{
    NewHighlight = Highlight_Get();
    if (!CopyAttachBranchToInternalClipboard(Highlight_GetAttachIndex()))
        return false;
    NewHighlight.Clear();
    return true;
}

// ===========================================================================
// Slots 1 and 2: one attachment, one page symbol
// ===========================================================================

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_CanCopy(TrecNvx4Highlight& NewHighlight)
{
    NewHighlight = Highlight_Get();
    if (!Highlight_IsAttachments())
        return false;
    const TQkRange range = Attachments_GetABCTextRange(Highlight_GetAttachIndex());
    if (range.IsInvalidOrEmpty())
        return false;
    // The slot keeps the attachment's source text. It is parsed again at paste time, where its
    // location is replaced.
    InternalStatus.ClipBoardData_ExtendMode.Initialize(GetABCText(range));
    NewHighlight.Clear();
    return true;
}

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_CanCut(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                    TrecNvx4Highlight& NewHighlight)
{
    TextReplaceItem.SetToInvalid();
    const int32_t attach = Highlight_GetAttachIndex();
    return ClipBoard_ExtendMode_CanCopy(NewHighlight) && Attachments_CanDelete_FromAttachIndex(attach, TextReplaceItem);
}

// Pastes the stored attachment onto the highlighted basic symbol. On refusal NewHighlight stays
// the current highlight.
bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_CanPaste(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                      TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    NewHighlight = Highlight_Get();
    const int32_t I = GetBasicIndexOfHighlight();
    TrecNvx4SectionItem_Attachments item;
    if (InternalStatus.ClipBoardData_ExtendMode.IsEmpty() || Highlight_IsEmpty() || !Basic_CheckIndex(I) ||
        !ClipBoardData_ParseAttachmentsLine(InternalStatus.ClipBoardData_ExtendMode.ABCText, item))
        return false;
    // The stored text still carries the location it was copied from, so the location must be
    // overwritten before the item is added, or the new mark would land on the old symbol.
    item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(I);
    if (!FABCBuffer->SectionAttachments_AddItem(item, TextReplaceItem))
        return false;
    NewHighlight = GetNewHighlightForAddAttachments();
    return true;
}

bool TNvx4SimpleBuffer::ClipBoard_PageMode_CanCopy(TrecNvx4Highlight& NewHighlight)
{
    NewHighlight = Highlight_Get();
    const int32_t page = Highlight_GetPageSymbolIndex();
    // Both tests are needed before the text range is looked up: the highlight must be on a page
    // symbol and its index must be valid in the page buffer.
    if (!Highlight_IsPage() || !PageBuffer_CheckIndex(page))
        return false;
    const TQkRange range = GetABCTextRangeFromPageSymbolIndex(page);
    if (range.IsInvalidOrEmpty())
        return false;
    InternalStatus.ClipBoardData_PageMode.Initialize(GetABCText(range));
    NewHighlight.Clear();
    return true;
}

// As with the other cuts, the deletion is planned only when the copy has filled the slot.
bool TNvx4SimpleBuffer::ClipBoard_PageMode_CanCut(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                  TrecNvx4Highlight& NewHighlight)
{
    TextReplaceItem.SetToInvalid();
    const int32_t page = Highlight_GetPageSymbolIndex();
    return ClipBoard_PageMode_CanCopy(NewHighlight) && CanDeletePageSymbol(page, TextReplaceItem);
}

// ===========================================================================
// Slot 3: the attachments of one basic symbol
// ===========================================================================

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(int32_t ABasicIndex)
{
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    auto& slot = InternalStatus.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol;
    // Items are added one by one, so the old content has to go first. A valid symbol without
    // attachments therefore leaves the slot empty and returns false, while an invalid index leaves
    // it untouched.
    slot.Clear();
    for (int32_t k : AttachmentsItemsAt(*this, ABasicIndex)) {
        TrecNvx4SectionItem_Attachments item;
        if (SectionItemFromAttachmentsIndex(*this, k, item))
            slot.AddItem(item);
    }
    return !slot.IsEmpty();
}

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(
    int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    if (Basic_IsEmpty() || !ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(ABasicIndex))
        return false;
    // Each attachment gets its own deletion. One that cannot be deleted is passed over, and the
    // cut is refused only when no deletion at all could be planned.
    for (int32_t k : AttachmentsItemsAt(*this, ABasicIndex)) {
        TrecNvx4ABCTextReplaceItem item;
        if (Attachments_CanDelete_FromAttachmentsIndex(k, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(
    int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto& slot = InternalStatus.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol;
    if (slot.IsEmpty() || !Basic_GetSymbol(ABasicIndex))
        return false;
    const TrecNvx4HorzLocation location = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
    // The two conditions differ for rests: a rest can take a branch but not an arc. A barline can
    // also take a branch, and other symbols take neither.
    const bool bNote = Basic_IsNote(ABasicIndex) && !Basic_IsNote_Rest(ABasicIndex);
    const bool bNoteOrBarline = Basic_IsNote(ABasicIndex) || Basic_IsBarline(ABasicIndex);
    QStringList marks;
    // The loop works on a copy of each item, so the new location does not reach the slot and the
    // same content can be pasted again elsewhere. Items that do not suit the target are skipped;
    // if none is left, the list stays empty and the paste returns false.
    for (TrecNvx4SectionItem_Attachments item : slot.Items) {
        if ((item.IsBranch() && !bNoteOrBarline) || (item.IsArc() && !bNote))
            continue;
        item.Header.HorzLocation = location;
        marks << item.ToABCText();
    }
    AddAttachmentsLines(*FABCBuffer, marks, TextReplaceItems);
    return !TextReplaceItems.empty();
}

// Unlike the copies of a single attachment or page symbol, this one returns the current highlight
// on success too, so the symbol stays highlighted. It needs an empty selection and a highlighted
// basic symbol.
bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(
    TrecNvx4Highlight& NewHighlight)
{
    NewHighlight = Highlight_Get();
    return Selection_IsEmpty() && Highlight_IsBasic() &&
           ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(Highlight_GetBasicIndex());
}

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(
    TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Highlight& NewHighlight)
{
    // Cleared here as well, because the tests below can fail before the planner that clears the
    // list is reached.
    TextReplaceItems.clear();
    NewHighlight = Highlight_Get();
    return Selection_IsEmpty() && Highlight_IsBasic() &&
           ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(Highlight_GetBasicIndex(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
    TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    NewHighlight = Highlight_Get();
    return Selection_IsEmpty() && Highlight_IsBasic() &&
           ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(Highlight_GetBasicIndex(), TextReplaceItems);
}
