// The planners of slurs, ties and tuplet arcs of the voice. An arc is
// written into the voice text itself: its start mark in the arc-startings
// token of its first note and ")" in the arc-endings token of its last.
// Marks pair like brackets, so a new arc is only planned where it nests
// with every arc already there; each planner answers the insertions and
// deletions of those marks and changes nothing.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.Common.h"

#include <algorithm>

namespace {

TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    item.Initialize(ARange, ANewText);
    return item;
}

// A range of length 0 replaces no text, which makes the item a pure insertion at APos.
TrecNvx4ABCTextReplaceItem InsertItem(int32_t APos, const QString& ANewText)
{
    return ReplaceItem(TQkRange::Create(APos, 0), ANewText);
}

// The mark carries the number right after the bracket, so 3 gives "{(3". The end mark is the same
// ")" as for a plain arc.
QString TupletStartMark(int32_t ATupletNumber) { return QStringLiteral("{(%1}").arg(ATupletNumber); }

// The shorter notes a run of ACount typed quarters becomes as a tuplet.
TNvx4Duration TupletDurationOfCount(int32_t ACount)
{
    // The bounds follow the powers of two: 3 notes become eighths, 5 become sixteenths and 9
    // become thirty-seconds. The caller rejects counts below 2.
    if (ACount <= 3)
        return sd8th;
    if (ACount <= 7)
        return sd16th;
    if (ACount <= 15)
        return sd32th;
    if (ACount <= 31)
        return sd64th;
    return sd16th;
}

} // namespace

// ===========================================================================
// Adding and toggling
// ===========================================================================

bool TNvx4SimpleBuffer::CanAddArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd,
                                  int32_t& ABCTextInsertPos_ArcStart, int32_t& ABCTextInsertPos_ArcEnd) const
{
    // Both positions are set to -1 first, so a refused arc leaves no usable position behind. They
    // are filled in together at the end, after the last test that can fail.
    ABCTextInsertPos_ArcStart = -1;
    ABCTextInsertPos_ArcEnd = -1;
    // The index tests come first so that the later calls get existing symbols. The start must lie
    // strictly before the end, so an arc on a single note is refused.
    if (!Basic_CheckIndex(ABasicIndex_ArcStart) || !Basic_CheckIndex(ABasicIndex_ArcEnd) ||
        ABasicIndex_ArcStart >= ABasicIndex_ArcEnd || !Basic_IsNote(ABasicIndex_ArcStart) ||
        !Basic_IsNote(ABasicIndex_ArcEnd) || !ArcInfoArray_CanAddArc(ABasicIndex_ArcStart, ABasicIndex_ArcEnd))
        return false;
    const TQkRange startings = GetABCTextRangeForNote_ArcStartings(ABasicIndex_ArcStart);
    const TQkRange endings = GetABCTextRangeForNote_ArcEndings(ABasicIndex_ArcEnd);
    if (!startings.IsValid() || !endings.IsValid())
        return false;
    // The new, longer arc opens outside the longest shorter one starting
    // there; shorter than all of them, it opens nearest the note.
    int32_t startPos = startings.Length > 0 ? startings.StartIndex + startings.Length : startings.StartIndex;
    // Walking backwards finds the longest shorter arc first, provided the list runs from the
    // shortest arc to the longest. With arcs 4-6 and 4-9 present and 4-8 asked for, 4-9 is skipped
    // and the new mark goes before that of 4-6. The marks then open in the order 9, 8, 6.
    const std::vector<int32_t> starting = ArcInfoArray_GetArcArray_StartsFrom(ABasicIndex_ArcStart);
    for (auto arc = starting.rbegin(); arc != starting.rend(); ++arc) {
        const int32_t end = FLayout.ArcInfoArray[*arc].BasicIndexRange.GetEndIndex();
        // An arc that ends at or beyond the new end has to stay outside, so its mark is left to
        // the left of the new one.
        if (end >= ABasicIndex_ArcEnd)
            continue;
        TQkRange startMark, endMark;
        if (!GetABCTextRangeForArc_FromArcBasicIndexRange(ABasicIndex_ArcStart, end, startMark, endMark))
            return false;
        startPos = startMark.StartIndex;
        break;
    }
    ABCTextInsertPos_ArcStart = startPos;
    // End marks on one note look alike, so their order among themselves does not matter. Which arc
    // each one closes follows from the order of the start marks.
    ABCTextInsertPos_ArcEnd = endings.StartIndex;
    return true;
}

// A yes or no answer for callers that need no text positions; the two positions are computed and
// dropped. The emptiness test guards the end index.
bool TNvx4SimpleBuffer::CanAddArc(const TQkRange& ABasicIndexRange) const
{
    int32_t start = -1;
    int32_t end = -1;
    return ABasicIndexRange.IsNonEmpty() && CanAddArc(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(), start, end);
}

bool TNvx4SimpleBuffer::CanAddArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    int32_t start = -1;
    int32_t end = -1;
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_CheckIndex(ABasicIndexRange) ||
        !CanAddArc(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(), start, end))
        return false;
    // The tuplet number is counted from the notes in the range, so a range with three notes opens
    // with "{(3".
    const QString startMark = bWithTuplet ? TupletStartMark(GetNoteCount(ABasicIndexRange)) : QStringLiteral("(");
    // Both positions refer to the text as it stands before either insertion. The start item goes
    // in first, and ExtendArc picks items by that order.
    ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(start, startMark));
    ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(end, QStringLiteral(")")));
    return true;
}

bool TNvx4SimpleBuffer::CanToggleArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_CheckIndex(ABasicIndexRange) ||
        !Basic_IsNote(ABasicIndexRange.StartIndex) || !Basic_IsNote(ABasicIndexRange.GetEndIndex()))
        return false;
    // Only an arc with exactly this range is removed. With an arc on 4-8, toggling 4-8 deletes it,
    // while toggling 4-7 tries to add a second arc. bWithTuplet plays no part in a deletion.
    if (ArcInfoArray_BasicIndexOf(ABasicIndexRange) >= 0)
        return CanDeleteArc_FromBasicIndexRange(ABasicIndexRange, TextReplaceItems);
    return CanAddArc_Range(ABasicIndexRange, bWithTuplet, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanToggleArc_Selection(bool bWithTuplet, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (Selection_IsEmpty() || !CanToggleArc_Range(Selection_GetBasicRange(), bWithTuplet, TextReplaceItems))
        return false;
    // NewSelection is written only on success, so on failure the caller's value stays as it was.
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

// Refuses a note that already starts an arc, so repeated calls on one note do not stack arcs.
// Otherwise it plans the shortest arc that fits.
bool TNvx4SimpleBuffer::CanAddArc_From_Forward(int32_t from, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_IsNote(from) || GetArcCountStartsFrom(from) > 0)
        return false;
    // Ends are tried from the nearest on, and the first that CanAddArc_Range accepts wins. From
    // note 5, with 6 a non-note and 7 a note that fits, the plan is 5-7. A failed try leaves the
    // list empty, so nothing remains from it.
    for (int32_t end = from + 1; end <= Basic_GetLast(); ++end)
        if (CanAddArc_Range(TQkRange::Create2(from, end), false, TextReplaceItems))
            return true;
    return false;
}

// The mirror of the forward search: from stays the last note and the start moves left, down to
// symbol 0, until an arc fits.
bool TNvx4SimpleBuffer::CanAddArc_From_Backward(int32_t from, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_IsNote(from) || GetArcCountEndsFrom(from) > 0)
        return false;
    for (int32_t start = from - 1; start >= 0; --start)
        if (CanAddArc_Range(TQkRange::Create2(start, from), false, TextReplaceItems))
            return true;
    return false;
}

bool TNvx4SimpleBuffer::CanAddArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Cleared here as well, because the call on the right is skipped when no note is highlighted
    // and old items would otherwise remain.
    TextReplaceItems.clear();
    return Highlight_IsNote() && CanAddArc_From_Forward(Highlight_GetBasicIndex(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Highlight_IsNote() && CanAddArc_From_Backward(Highlight_GetBasicIndex(), TextReplaceItems);
}

// ===========================================================================
// Extending
// ===========================================================================

bool TNvx4SimpleBuffer::CanExtendArc_FromBasicIndex(int32_t from, bool bCanCrossLine, bool bBackward,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_IsNote(from))
        return false;
    // The given note is the end that stays put. Extending backward therefore looks for arcs that
    // end on it, and extending forward for arcs that start on it.
    const std::vector<int32_t> arcs =
        bBackward ? ArcInfoArray_GetArcArray_EndsFrom(from) : ArcInfoArray_GetArcArray_StartsFrom(from);
    // With several arcs on the note it would be unclear which one to extend, so exactly one is
    // required.
    return arcs.size() == 1 && ExtendArc(arcs.front(), bCanCrossLine, bBackward, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanExtendArc_FromAttachIndex(int32_t AArc, bool bCanCrossLine, bool bBackward,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Attach_IsArc(AArc))
        return false;
    // An arc can be reached through any of three attach indexes. Whichever one matches, the
    // distance from the start of the array gives the index that ExtendArc expects.
    const std::vector<TrecNvx4ArcInfoItem>& arcs = FLayout.ArcInfoArray;
    const auto arc = std::find_if(arcs.begin(), arcs.end(), [AArc](const TrecNvx4ArcInfoItem& AItem) {
        return AItem.AttachIndex_Full == AArc || AItem.AttachIndex_Left == AArc || AItem.AttachIndex_Right == AArc;
    });
    return arc != arcs.end() &&
           ExtendArc(static_cast<int32_t>(arc - arcs.begin()), bCanCrossLine, bBackward, TextReplaceItems);
}

// The old end (start) mark goes and the first range one reachable note
// further that takes an arc gets the new one; within the line of the arc's
// first note unless bCanCrossLine.
bool TNvx4SimpleBuffer::ExtendArc(int32_t AArcInfoIndex, bool bCanCrossLine, bool bBackward,
                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // AArcInfoIndex is used without a bounds check, so callers must pass a valid index into
    // ArcInfoArray.
    TextReplaceItems.clear();
    const TQkRange range = FLayout.ArcInfoArray[AArcInfoIndex].BasicIndexRange;
    if (range.IsInvalidOrEmpty())
        return false;
    const int32_t s = range.StartIndex;
    const int32_t e = range.GetEndIndex();
    // Since this range belongs to an existing arc, toggling it plans its deletion. The two items
    // expected are the start mark and the end mark, and the code below indexes both.
    TNvx4ABCTextReplaceItems deletion;
    if (!CanToggleArc_Range(range, false, deletion) || deletion.size() != 2)
        return false;
    const TQkRange line = Line_GetBasicIndexRange(GetLineIndexFromBasicIndex(s));
    if (line.IsInvalidOrEmpty())
        return false;
    TNvx4ABCTextReplaceItems added;
    bool bFound = false;
    if (bBackward) {
        // Without bCanCrossLine the search stops at the edge of the line that holds the first
        // note. An arc whose end already lies beyond that line cannot grow forward then, as the
        // loop does not run at all.
        const int32_t limit = bCanCrossLine ? 0 : line.StartIndex;
        for (int32_t b = s - 1; b >= limit && !bFound; --b)
            bFound = CanAddArc_Range(TQkRange::Create2(b, e), false, added);
    } else {
        const int32_t limit = bCanCrossLine ? Basic_GetLast() : line.GetEndIndex();
        // Candidates are tested while the old arc is still in the layout, so the longer arc has to
        // fit around it as well. The first one accepted is the smallest possible extension.
        for (int32_t c = e + 1; c <= limit && !bFound; ++c)
            bFound = CanAddArc_Range(TQkRange::Create2(s, c), false, added);
    }
    if (!bFound)
        return false;
    // The deletion items come start mark first; the added ones likewise.
    const size_t moved = bBackward ? 0 : 1;
    // Only the moving side is taken from the two plans. Extending 3-5 to 3-6 uses index 1 of each:
    // the ")" at note 5 goes and one at note 6 comes, while the start mark is left alone.
    ABCTextReplaceItems_Add(TextReplaceItems, deletion[moved]);
    ABCTextReplaceItems_Add(TextReplaceItems, added[moved]);
    return true;
}

bool TNvx4SimpleBuffer::CanExtendArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // Both highlight commands allow crossing lines, so the search may run to the end of the voice.
    return Highlight_IsNote() && CanExtendArc_FromBasicIndex(Highlight_GetBasicIndex(), true, false, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanExtendArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Highlight_IsNote() && CanExtendArc_FromBasicIndex(Highlight_GetBasicIndex(), true, true, TextReplaceItems);
}

// ===========================================================================
// Tuplets
// ===========================================================================

bool TNvx4SimpleBuffer::CanAddTupletArc(const TQkRange& ABasicIndexRange) const
{
    // CanAddArc tests just the two ends for being notes; a tuplet also needs every symbol between
    // them to be one.
    return CanAddArc(ABasicIndexRange) && _AllIsNote(ABasicIndexRange);
}

// Turns the run of quarters that ends at the caret into a tuplet: durations are shortened and the
// marks added in one set of items. It applies when nothing is highlighted or selected.
bool TNvx4SimpleBuffer::CanAddTupletArc_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Highlight_IsEmpty() || !Selection_IsEmpty())
        return false;
    const int32_t pos = GetCaretEditPos();
    int32_t count = 0;
    // Counts quarter notes backwards from the caret position and stops at the first symbol that is
    // something else.
    for (int32_t i = pos; i >= 0; --i) {
        const TNvx4Symbol* symbol = Basic_GetSymbol(i);
        if (!symbol)
            continue;
        if (!Basic_IsNote(i) || symbol->GetDuration() != sd4th)
            break;
        ++count;
    }
    // The run is cut to TypedNoteCount, so earlier quarters stay untouched. With five quarters in
    // the run and a count of 3, three are taken; at position 10 the range is then 8 to 10.
    count = std::min(count, InternalStatus.TypedNoteCount);
    if (count < 2)
        return false;
    const TQkRange range = TQkRange::Create2(pos - count + 1, pos);
    const TNvx4Symbol* first = Basic_GetSymbol(range.StartIndex);
    // The tuplet may start only on a full beat. This is asked of the first note in the shortened
    // range, not of the start of the whole run.
    if (!first || !first->CalcInfo.DV.bAtFullBeat_Before)
        return false;
    const QString duration = Duration_ToABCText(TupletDurationOfCount(count));
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        const TQkRange token = GetABCTextRangeForNote_Duration(i);
        // Items may already have been added for earlier notes, so a failure clears the list rather
        // than hand back half a plan.
        if (!Basic_IsNote(i) || !token.IsValid()) {
            TextReplaceItems.clear();
            return false;
        }
        // The last note's duration and the closing ")" go into one replacement, which avoids a
        // second item at the same place. For three quarters, all three tokens get the eighth's
        // text and the third also gets the bracket.
        ABCTextReplaceItems_Add(TextReplaceItems,
                                ReplaceItem(token, i == range.GetEndIndex() ? duration + u')' : duration));
    }
    const TQkRange firstText = GetABCTextRangeFromBasicIndex(range.StartIndex, true);
    if (!firstText.IsValid()) {
        TextReplaceItems.clear();
        return false;
    }
    // The start mark goes in front of the first note's text and carries the count after capping.
    ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(firstText.StartIndex, TupletStartMark(count)));
    return true;
}

// The tuplet number comes from the caller and is not checked against the notes in the range,
// unlike in CanAddArc_Range, which counts them.
bool TNvx4SimpleBuffer::CanAddOrReplaceArcWithTupletArc_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                                           int32_t TupletNumber,
                                                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_CheckIndex(ABasicIndexRange))
        return false;
    const int32_t s = ABasicIndexRange.StartIndex;
    const int32_t e = ABasicIndexRange.GetEndIndex();
    TQkRange startMark, endMark;
    if (ArcInfoArray_BasicIndexOf(ABasicIndexRange) >= 0) {
        if (!GetABCTextRangeForArc_FromArcBasicIndexRange(s, e, startMark, endMark))
            return false;
        // An arc with this exact range keeps its place and just changes its start mark. The end
        // mark is replaced by the same ")", so both branches give a start item followed by an end
        // item.
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(startMark, TupletStartMark(TupletNumber)));
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(endMark, QStringLiteral(")")));
        return true;
    }
    int32_t start = -1;
    int32_t end = -1;
    if (!CanAddArc(s, e, start, end))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(start, TupletStartMark(TupletNumber)));
    ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(end, QStringLiteral(")")));
    return true;
}

// ===========================================================================
// Arc info and the add, change and remove model
// ===========================================================================

bool TNvx4SimpleBuffer::CanSetArcABCInfo(int32_t AAttachIndex, const TrecNvx4ArcABCInfo& NewValue,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Marked invalid before the tests, so a failed call does not leave an old item that could be
    // applied.
    TextReplaceItem.SetToInvalid();
    TQkRange startMark, endMark;
    if (!Attach_IsArc(AAttachIndex) || !GetABCTextRangeForArc_FromArcAttachIndex(AAttachIndex, startMark, endMark))
        return false;
    // What NewValue describes is written in the start mark, so the end mark stays as it is.
    TextReplaceItem = ReplaceItem(startMark, NewValue.ToABCText_ArcStarting());
    return true;
}

bool TNvx4SimpleBuffer::CanSetArcABCInfo_Highlight(const TrecNvx4ArcABCInfo& NewValue,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                   TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    if (!Highlight_IsArc() || !CanSetArcABCInfo(Highlight_GetAttachIndex(), NewValue, TextReplaceItem))
        return false;
    // The arc survives the change, so the current highlight is kept.
    NewHighlight = Highlight_Get();
    return true;
}

bool TNvx4SimpleBuffer::CanEditSymbol_Arc(TNvx4SymbolEditType AEditType, int32_t AArc, const TrecNvx4ArcABCInfo& NewValue,
                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // AArc names an existing arc, which suits changing and removing. Adding needs a range of notes
    // instead, so setAdd answers false with an empty list.
    switch (AEditType) {
    case setChange: {
        TrecNvx4ABCTextReplaceItem item;
        if (!CanSetArcABCInfo(AArc, NewValue, item))
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems, item);
        return true;
    }
    case setRemove:
        return Attach_IsArc(AArc) && CanDeleteAttachSymbol(AArc, TextReplaceItems);
    case setAdd:
        break;
    }
    return false;
}

bool TNvx4SimpleBuffer::CanEditSymbol_Arc_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4ArcABCInfo& NewValue,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (!Highlight_IsArc() || !CanEditSymbol_Arc(AEditType, Highlight_GetAttachIndex(), NewValue, TextReplaceItems))
        return false;
    // The highlight is cleared after a change as well as a removal, whereas
    // CanSetArcABCInfo_Highlight keeps it.
    NewHighlight.Clear();
    return true;
}

// ===========================================================================
// Deleting
// ===========================================================================

bool TNvx4SimpleBuffer::CanDeleteArc_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The range must match an arc whose two marks can be found in the text; otherwise nothing is
    // planned.
    TextReplaceItems.clear();
    TQkRange startMark, endMark;
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_CheckIndex(ABasicIndexRange) ||
        !GetABCTextRangeForArc_FromArcBasicIndexRange(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(),
                                                      startMark, endMark))
        return false;
    // Replacing a mark with an empty string deletes it. The start mark comes first, the order
    // ExtendArc counts on.
    ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(startMark, QString()));
    ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(endMark, QString()));
    return true;
}

bool TNvx4SimpleBuffer::CanDeleteArc_FromArcInfoIndex(int32_t AArcInfoIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The index is checked here because it may come straight from a caller. An empty array refuses
    // every index.
    if (AArcInfoIndex < 0 || AArcInfoIndex >= static_cast<int32_t>(FLayout.ArcInfoArray.size()))
        return false;
    return CanDeleteArc_FromBasicIndexRange(FLayout.ArcInfoArray[AArcInfoIndex].BasicIndexRange, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanDeleteArc_FromInternalBasicIndex(int32_t ABasicIndex_ArcPassBy,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    int32_t innermost = -1;
    // Among nested arcs the one that starts last is the innermost. With 2-9 and 4-7 passing by
    // note 5, 4-7 is chosen. When starts are equal, the arc listed first stays.
    for (const int32_t arc : ArcInfoArray_GetArcsPassBy(ABasicIndex_ArcPassBy))
        if (innermost < 0 || FLayout.ArcInfoArray[arc].BasicIndexRange.StartIndex >
                                 FLayout.ArcInfoArray[innermost].BasicIndexRange.StartIndex)
            innermost = arc;
    // The index stays -1 when no arc passes by, and the call is then skipped.
    return innermost >= 0 && CanDeleteArc_FromArcInfoIndex(innermost, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanDeleteArc_FromCaret(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return CanDeleteArc_FromInternalBasicIndex(GetCaretEditPos(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanDeleteArc_All(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (size_t k = 0; k < FLayout.ArcInfoArray.size(); ++k) {
        // Tuplet arcs are left in place, so this removes the plain arcs alone.
        if (FLayout.ArcInfoArray[k].WithTuplet())
            continue;
        // Each arc gets its own list because the planner clears the one it is given; passing
        // TextReplaceItems would lose the items gathered so far.
        TNvx4ABCTextReplaceItems items;
        // An arc whose marks cannot be found is passed over, and the others are still deleted.
        if (CanDeleteArc_FromArcInfoIndex(static_cast<int32_t>(k), items))
            for (const TrecNvx4ABCTextReplaceItem& item : items)
                ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    // False means there was nothing to delete, as in a voice without arcs or with tuplet arcs
    // alone.
    return !TextReplaceItems.empty();
}
