// The play order a user writes out when the signs cannot say it: measure
// ranges counted from the song's first system measure, stored as a play
// mark of the order kind on the song's first note, so that it travels with
// the document and is undone like any edit. Here: finding it, converting
// between the document's and the song's system measures, the ranges to play,
// and the planners that write and remove the mark.

#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

// The mark stands this many digit heights above its note.
constexpr float MarkOffsetCoefY = -1.5f;

} // namespace

bool TNvx4SimpleBuffer::Song_GetComplexOrder(int32_t ASongIndex, TrecNvx5RepeatRangeArray& Value,
                                             int32_t& AttachIndexWithComplexOrder) const
{
    Value.SetToInvalid();
    AttachIndexWithComplexOrder = -1;
    const int32_t note = Song_GetFirstNote(ASongIndex);
    if (note < 0)
        return false;
    for (const TrecComplexPlayInfoItem& mark : Basic_GetComplexPlayArray(note, false, cptOrder)) {
        if (mark.Value.IsValidAndIsOrder()) {
            Value = mark.Value.Order;
            AttachIndexWithComplexOrder = mark.AttachIndex;
            return true;
        }
    }
    return false;
}

// ===========================================================================
// Document and song system measures
// ===========================================================================

int32_t TNvx4SimpleBuffer::Song_GetSystemMeasureIndex_FromDocToSong(int32_t ASongIndex,
                                                                   int32_t ASystemMeasureIndexWithinDoc) const
{
    const TQkRange song = SectionInfo_Get_SystemMeasureIndexRange(ASongIndex);
    if (!song.IsValid() || !song.Include(ASystemMeasureIndexWithinDoc))
        return -1;
    return ASystemMeasureIndexWithinDoc - song.StartIndex;
}

int32_t TNvx4SimpleBuffer::Song_GetSystemMeasureIndex_FromSongToDoc(int32_t ASongIndex,
                                                                   int32_t ASystemMeasureIndexWithinSong) const
{
    const TQkRange song = SectionInfo_Get_SystemMeasureIndexRange(ASongIndex);
    if (!song.IsValid() || ASystemMeasureIndexWithinSong < 0 || ASystemMeasureIndexWithinSong >= song.Length)
        return -1;
    return ASystemMeasureIndexWithinSong + song.StartIndex;
}

namespace {

// A range converted by its two ends; invalid when either does not convert.
TQkRange ConvertRange(const TNvx4SimpleBuffer& AModel, int32_t ASongIndex, const TQkRange& ARange,
                      int32_t (TNvx4SimpleBuffer::*AConvert)(int32_t, int32_t) const)
{
    if (ARange.IsInvalidOrEmpty())
        return TQkRange::Invalid();
    const int32_t first = (AModel.*AConvert)(ASongIndex, ARange.StartIndex);
    const int32_t last = (AModel.*AConvert)(ASongIndex, ARange.GetEndIndex());
    return first < 0 || last < 0 ? TQkRange::Invalid() : TQkRange::Create2(first, last);
}

} // namespace

TQkRange TNvx4SimpleBuffer::Song_GetSystemMeasureRange_FromDocToSong(int32_t ASongIndex,
                                                                    const TQkRange& ARangeWithinDoc) const
{
    return ConvertRange(*this, ASongIndex, ARangeWithinDoc, &TNvx4SimpleBuffer::Song_GetSystemMeasureIndex_FromDocToSong);
}

TQkRange TNvx4SimpleBuffer::Song_GetSystemMeasureRange_FromSongToDoc(int32_t ASongIndex,
                                                                    const TQkRange& ARangeWithinSong) const
{
    return ConvertRange(*this, ASongIndex, ARangeWithinSong, &TNvx4SimpleBuffer::Song_GetSystemMeasureIndex_FromSongToDoc);
}

TrecNvx5RepeatRangeArray TNvx4SimpleBuffer::Song_GetRepeatMeasureRangeArray_FromCustomPlayOrder(
    int32_t ASongIndex, const TrecNvx5RepeatRangeArray& ACustomPlayOrder) const
{
    TrecNvx5RepeatRangeArray ranges;
    for (const TQkRange& range : ACustomPlayOrder.RangeArray)
        ranges.AddItem(Song_GetSystemMeasureRange_FromSongToDoc(ASongIndex, range));
    return ranges;
}

TQkRange TNvx4SimpleBuffer::Song_GetSystemMeasureRangeWithinSong_FromCaretSong() const
{
    return Song_GetSystemMeasureRange_FromDocToSong(GetSongOfCaret(), SectionInfo_Get_SystemMeasureIndexRange(GetSongOfCaret()));
}

TrecNvx5RepeatRangeArray TNvx4SimpleBuffer::Song_GetAutoRepeatRangeArray_FromCaretSong() const
{
    const int32_t song = GetSongOfCaret();
    TrecNvx5RepeatRangeArray ranges;
    if (song < 0)
        return ranges;
    for (const TQkRange& range : Song_GetRepeatRangeArray(song).RangeArray)
        ranges.AddItem(Song_GetSystemMeasureRange_FromDocToSong(song, range));
    return ranges;
}

// ===========================================================================
// Planners
// ===========================================================================

TrecNvx4SectionItem_Attachments TNvx4SimpleBuffer::ComplexOrder_GetMarkItem(const TrecNvx5RepeatRangeArray& AOrder)
{
    TrecNvx4SectionItem_Attachments item;
    item.InitializeToText(QString(), fuAttachText1, 0, -2.5f, 1, 1, {});
    // The mark is an element of the text: written as it is, not as a real
    // text whose braces would be escaped into plain characters.
    item.Text.SetABCTextFromEscapedText(AOrder.ToABCText());
    item.Header.OffsetCoef.Y = MarkOffsetCoefY;
    return item;
}

bool TNvx4SimpleBuffer::ComplexOrder_CanUpdate(int32_t ASongIndex, const TrecNvx5RepeatRangeArray& NewValue,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t note = Song_GetFirstNote(ASongIndex);
    if (note < 0)
        return false;
    TrecNvx5RepeatRangeArray current;
    int32_t mark = -1;
    Song_GetComplexOrder(ASongIndex, current, mark);
    if (NewValue.IsInvalid())
        return CanDeleteAttachSymbol(mark, TextReplaceItems);
    TrecNvx4ABCTextReplaceItem item;
    // A changed mark is written whole: it keeps its place on the first note
    // (the item's default location would move it to the document's).
    TrecNvx4SectionItem_Attachments markItem = ComplexOrder_GetMarkItem(NewValue);
    markItem.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(note);
    const bool bPlanned = mark < 0 ? CanEditAttachText(setAdd, note, -1, markItem, item)
                                   : CanEditAttachText(setChange, -1, mark, markItem, item);
    if (bPlanned)
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    return bPlanned;
}

bool TNvx4SimpleBuffer::ComplexOrder_CanClear(int32_t ASongIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx5RepeatRangeArray current;
    int32_t mark = -1;
    if (!Song_GetComplexOrder(ASongIndex, current, mark))
        return false;
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4SectionItem_Attachments removed;
    removed.SetToDefaultForText();
    if (!CanEditAttachText(setRemove, -1, mark, removed, item))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    return true;
}
