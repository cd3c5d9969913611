// The planners that take basic symbols out of the voice and put whole runs
// in: deleting a symbol (with the other marks of its arcs), a range, a
// selection or a set of symbols; deleting lines and returns; returns every
// few measures and barlines in bulk; measures of rests; emptying sections;
// regrouping measures between 2/4 and 4/4; and the lines an extraction of
// parts deletes.
//
// Every planner here follows the planners' contract: outs cleared first,
// the voice replacements first, then the attachments section's
// re-anchoring, then the lyrics', and a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.Keywords.h"

#include <algorithm>
#include <functional>

namespace {

// Duration sums agree within this many quarters.
constexpr float DVEps = 0.01f;
// The lengths (quarters) the 2/4 and 4/4 regrouping works with.
constexpr float HalfMeasureOf44 = 2.0f;
// Reached when the running sum of merged measures comes within DVEps of it: two 2/4 measures give
// 2 + 2 = 4, and the barline after the second one stays.
constexpr float FullMeasureOf44 = 4.0f;

// The blanks on both sides keep the mark apart from the symbols it is inserted between; the other
// inserted texts below carry them for the same reason.
const QString BarlineText = QStringLiteral(" | ");
// A barline with automatic spacing, hidden at every level.
const QString HiddenBarlineText = QStringLiteral(" |{C:0,None} ");
const QString ReturnText = QStringLiteral(" $ ");
// CanInsertReturns picks between this text and the plain return, one choice for the whole batch.
const QString JustifiedReturnText = QStringLiteral(" $(True) ");

// The rest that fills one beat of a meter with that denominator, hidden
// with bHide; empty for a denominator other than 4 and 8.
QString RestOfBeat(int32_t AFenMu, bool bHide)
{
    if (AFenMu == 4)
        return bHide ? QStringLiteral(" 0{C:0,None} ") : QStringLiteral(" 0 ");
    if (AFenMu == 8)
        return bHide ? QStringLiteral(" 0_{C:0,None} ") : QStringLiteral(" 0_ ");
    // The empty string doubles as the refusal: CanInsertRestMeasures_FromBasicIndex tests for it
    // and plans nothing, so a meter such as 2/2 gets no rest measures.
    return QString();
}

// The sorted positions without repeats.
std::vector<int32_t> SortedUnique(std::vector<int32_t> APositions)
{
    // Sorting has to come first, because std::unique drops only neighbouring repeats: {5, 2, 5}
    // becomes {2, 5, 5} and then {2, 5}. The vector is taken by value, so the caller's order is
    // left alone. CountBelow depends on this order for its binary search.
    std::sort(APositions.begin(), APositions.end());
    APositions.erase(std::unique(APositions.begin(), APositions.end()), APositions.end());
    return APositions;
}

// Every attachments-section item hung on basic index b rewritten to
// ANewIndex(b) where that differs from b.
void ReanchorAttachments(const TNvx4SimpleBuffer& ABuffer, const std::function<int32_t(int32_t)>& ANewIndex,
                         TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    for (int32_t i = 0; i < ABuffer.Attach_GetCount(); ++i) {
        if (ABuffer.Attachments_GetAttachmentsIndexFromAttachIndex(i) < 0)
            continue;
        const int32_t anchor = ABuffer.Attach_GetBasicIndex(i);
        // ANewIndex maps an index of the voice as it stands now to the index it will have once the
        // plan is applied. Nothing has been changed yet at this point; the buffer is const and
        // only replacements are collected.
        const int32_t moved = ANewIndex(anchor);
        TrecNvx4ABCTextReplaceItem item;
        if (moved != anchor &&
            ABuffer.Attachments_CanChangeHorzLocation(i, ABuffer.GetAbsHorzLocationFromBasicIndex_BasicIndex(moved), item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
}

// How many of the sorted positions lie below (or with bOrEqual at or below) b.
int32_t CountBelow(const std::vector<int32_t>& ASorted, int32_t b, bool bOrEqual)
{
    // The two searches differ only when b itself is in the list. With {2, 5} and b = 5 the upper
    // bound gives 2 and the lower bound gives 1. Insertions count the equal position, since the
    // symbol standing there is pushed on; deletions count only what lies before b.
    const auto end = bOrEqual ? std::upper_bound(ASorted.begin(), ASorted.end(), b)
                              : std::lower_bound(ASorted.begin(), ASorted.end(), b);
    return static_cast<int32_t>(end - ASorted.begin());
}

// One text inserted at each insert position that has a text position, the
// attachments at or after each moved on by one; true when any was.
bool InsertAtPositions(const TNvx4SimpleBuffer& ABuffer, const std::vector<int32_t>& InsertPosArray,
                       const QString& AText, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    // Holds only the positions that really produced an insertion. Counting a skipped position as
    // well would push the attachments behind it one symbol too far.
    std::vector<int32_t> inserted;
    for (int32_t pos : SortedUnique(InsertPosArray)) {
        const int32_t textPos = ABuffer._GetABCTextInsertPosFromBufferInsertPos(pos);
        if (textPos < 0)
            continue;
        TrecNvx4ABCTextReplaceItem item;
        item.InitializeForInsert(textPos, AText);
        ABCTextReplaceItems_Add(TextReplaceItems, item);
        inserted.push_back(pos);
    }
    // With no usable position the plan would be empty, which is reported as a refusal;
    // CanInsertReturns and CanInsertBarlines pass that result straight on.
    if (inserted.empty())
        return false;
    // Positions are indices from before the insertion, so each anchor moves by the number of
    // insertions at or before it. With insertions at 3 and 7, anchor 2 stays, 3 becomes 4 and 7
    // becomes 9.
    ReanchorAttachments(
        ABuffer, [&](int32_t b) { return b + CountBelow(inserted, b, true); }, TextReplaceItems);
    return true;
}

// The system the line stands in, when it has several parts; else null.
const TrecNvx4SystemLineInfoItem* MultiPartSystemOfLine(const TNvx4SimpleBuffer& ABuffer, int32_t ALineIndex)
{
    const TrecNvx4SystemLineInfoItem* system =
        ABuffer.System_GetLineInfoPtr(ABuffer.System_GetSystemLineIndexFromLineIndex(ALineIndex));
    // A system of one part counts as no system here, so its line can never match a part number in
    // the list of LineIsPartToDelete.
    return system && system->IsMultiParts() ? system : nullptr;
}

// The line's part in a system of several parts, listed for deletion.
bool LineIsPartToDelete(const TNvx4SimpleBuffer& ABuffer, int32_t ALineIndex, const std::vector<int32_t>& AParts)
{
    const TrecNvx4SystemLineInfoItem* system = MultiPartSystemOfLine(ABuffer, ALineIndex);
    // The part number is the place in the system at which this line is found. The null test sits
    // in the loop condition, so a line without a system of several parts falls through to false.
    for (int32_t part = 0; system && part < system->GetPartsCount(); ++part)
        if (system->GetLineIndex(part) == ALineIndex)
            return std::find(AParts.begin(), AParts.end(), part) != AParts.end();
    return false;
}

} // namespace

// ===========================================================================
// Deleting basic symbols
// ===========================================================================

bool TNvx4SimpleBuffer::CanDeleteBasicSymbol(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    // The document ends with its return for good.
    if (Basic_IsLast(ABasicIndex) && Basic_IsReturn(ABasicIndex))
        return false;
    // Deleting one mark of an arc alone would leave its partner behind in the text, so one symbol
    // may yield several text ranges, each of which becomes a delete item.
    ABCTextReplaceItems_AddItems(
        TextReplaceItems,
        ABCTextReplaceItems_InitializeForDeleteRanges(GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(ABasicIndex)));
    // No text to take out means there is nothing to delete, and the attachments must not be
    // re-anchored for a symbol that stays.
    if (TextReplaceItems.empty())
        return false;
    // Collected in a list of its own and appended afterwards, so the voice items keep their place
    // at the front. The call's result is not used: a symbol that moves no attachment can still be
    // deleted.
    TNvx4ABCTextReplaceItems anchors;
    Attachments_CanDeleteBasicSymbol(ABasicIndex, 1, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
    return true;
}

// Plans the Backspace or Delete key for a bare caret. The symbol's deletion is planned first, then
// the caret's new place is worked out, and the lyrics are added at the end. NewSelection is
// written only once the deletion is known to be possible.
bool TNvx4SimpleBuffer::CanDeleteBasicSymbol_Caret(bool bForBackspace, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!Selection_IsEmpty())
        return false;
    const TrecNvx4Selection& selection = InternalStatus.Selection;
    // Backspace takes the symbol to the left of the caret, Delete the one to its right.
    const int32_t I = bForBackspace ? selection.GetCaretLeftPos() : selection.GetCaretRightPos();
    if (!CanDeleteBasicSymbol(I, TextReplaceItems))
        return false;
    if (!bForBackspace) {
        // Deleting to the right leaves the caret where it is, since everything before it keeps its
        // index.
        NewSelection = selection;
    } else if (Basic_IsLineStart(I) && !Basic_IsReturn(I)) {
        // The caret stays at the start of the line, where the symbol was.
        NewSelection.InitializeToEmpty(I, false);
    } else if (I > 0) {
        // The symbol before the caret goes, so the caret steps back by one to stay in front of the
        // same following symbol.
        NewSelection = selection;
        NewSelection.AdjustCaretPos(-1);
    } else {
        // Reached when backspace removes a return at index 0, where there is no earlier position
        // to step back to.
        NewSelection.SetToDefault();
    }
    // The second argument is the change in the number of notes: -1 when a note goes, 0 for a
    // barline, return or other symbol. This must come after CanDeleteBasicSymbol, which clears the
    // list on entry.
    Lyrics_CanKeepAligned_DeleteAt(I, Basic_IsNote(I) ? -1 : 0, TextReplaceItems);
    return true;
}

// Plans a run of neighbouring symbols together with the other ends of arcs that reach out of it.
// The result is true on every path, even with an empty plan, so the range has to be checked by the
// caller, as CanDeleteBasicSymbol_Selection and DeleteLines_Range do.
bool TNvx4SimpleBuffer::CanDeleteBasicSymbol_Range(const TQkRange& ABasicIndexRange,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    ABCTextReplaceItems_AddItems(TextReplaceItems, ABCTextReplaceItems_InitializeForDeleteRanges(
                                                       _GetABCTextRangeArrayFromBasicIndexRange_WithArcAnotherEnds(
                                                           ABasicIndexRange)));
    TNvx4ABCTextReplaceItems anchors;
    // The re-anchoring works from a start and a length, so it is tried only for a range that lies
    // within the voice.
    if (Basic_CheckIndex(ABasicIndexRange))
        Attachments_CanDeleteBasicSymbol(ABasicIndexRange.StartIndex, ABasicIndexRange.Length, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
    return true;
}

// Needs a real selection and no highlight. The lyrics are planned last, since the range planner
// clears the list when it starts.
bool TNvx4SimpleBuffer::CanDeleteBasicSymbol_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TQkRange range = Selection_GetBasicRange();
    if (!Highlight_IsEmpty() || Selection_IsEmpty() || !Basic_CheckIndex(range))
        return false;
    CanDeleteBasicSymbol_Range(range, TextReplaceItems);
    NewSelection = InternalStatus.Selection;
    // The selected symbols will be gone, so the selection shrinks to its head, whose index the
    // deletion does not change.
    NewSelection.ClearToHead();
    // The note change is passed as a negative count: a range of five symbols with three notes in
    // it gives -3.
    Lyrics_CanKeepAligned_DeleteRange(range, -GetNoteCount(range), TextReplaceItems);
    return true;
}

// Deletes scattered symbols, all or none: one bad index or one symbol carrying attachments refuses
// the whole set. An empty set is accepted and gives true with an empty plan, so a caller that
// needs something to delete must also look at the list, as CanDeleteBarlines does.
bool TNvx4SimpleBuffer::CanDeleteBasicSymbolArray(const std::vector<int32_t>& ABasicSymbolArray,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                  bool& bHasAttachmentsAttachToBasicSymbol) const
{
    TextReplaceItems.clear();
    bHasAttachmentsAttachToBasicSymbol = false;
    // The indices are all checked before any of them is used, so the attachment test below meets
    // only valid ones.
    for (int32_t index : ABasicSymbolArray)
        if (!Basic_CheckIndex(index))
            return false;
    for (int32_t index : ABasicSymbolArray) {
        if (Basic_HasAttahcemnts(index)) {
            // The caller tells the user; nothing is planned.
            bHasAttachmentsAttachToBasicSymbol = true;
            return false;
        }
    }
    // A repeated index would delete the same text twice and be counted twice in the re-anchoring.
    const std::vector<int32_t> deleted = SortedUnique(ABasicSymbolArray);
    for (int32_t index : deleted) {
        TrecNvx4ABCTextReplaceItem item;
        item.InitializeForDelete(GetABCTextRangeFromBasicIndex(index, false));
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    // Each anchor drops by the number of deleted symbols before it: with 3 and 7 deleted, anchor 5
    // becomes 4 and anchor 8 becomes 6.
    if (!deleted.empty())
        ReanchorAttachments(
            *this, [&](int32_t b) { return b - CountBelow(deleted, b, false); }, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanDeleteBarlines(const std::vector<int32_t>& ABasicSymbolArray,
                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The flag is not passed on, so to the caller a barline with attachments looks the same as an
    // empty list: both are a plain false. The regrouping from 2/4 to 4/4 ends here.
    bool bHasAttachments = false;
    return CanDeleteBasicSymbolArray(ABasicSymbolArray, TextReplaceItems, bHasAttachments) && !TextReplaceItems.empty();
}

// ===========================================================================
// Lines and returns
// ===========================================================================

bool TNvx4SimpleBuffer::DeleteLines_Range(const TQkRange& ALineRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The lines are turned into one run of basic symbols, returns included, and the rest of the
    // work is done on that run.
    TQkRange range = GetBasicIndexRangeFromLineRange(ALineRange);
    if (!Basic_CheckIndex(range))
        return false;
    // The document keeps its last symbol (its closing return).
    if (range.GetEndIndex() >= Basic_GetLast())
        range.Length = Basic_GetLast() - range.StartIndex;
    // Zero is left when the lines held nothing but the closing return. With last index 9, a run
    // 6..9 is cut to length 3 (6..8), while a run 9..9 is cut to 0 and refused.
    if (range.Length <= 0)
        return false;
    // The result can be ignored because the range was checked above. The call clears the list, so
    // the lyrics have to follow it.
    CanDeleteBasicSymbol_Range(range, TextReplaceItems);
    Lyrics_CanKeepAligned_DeleteRange(range, -GetNoteCount(range), TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::DeleteLines_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                              TrecNvx4Selection& NewSelection) const
{
    if (!DeleteLines_Range(Selection_GetLineRange(), TextReplaceItems))
        return false;
    // The selected lines no longer exist after the edit, so no part of the old selection is kept.
    NewSelection = Selection_GetEmpty();
    return true;
}

bool TNvx4SimpleBuffer::CanDeleteReturns_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                             bool& bHasAttachmentsAttachToReturn,
                                                             int32_t& ReturnsCountToDelete) const
{
    TextReplaceItems.clear();
    bHasAttachmentsAttachToReturn = false;
    // The outs are set before the first refusal, so the caller never reads values left from an
    // earlier call.
    ReturnsCountToDelete = 0;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    std::vector<int32_t> returns;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        if (Basic_IsReturn(i))
            returns.push_back(i);
    // Set before the planning, so the count is also known when the plan is refused because a
    // return carries attachments.
    ReturnsCountToDelete = static_cast<int32_t>(returns.size());
    // A range without returns gives an empty array and therefore true, with a count of 0 and
    // nothing to replace.
    return CanDeleteBasicSymbolArray(returns, TextReplaceItems, bHasAttachmentsAttachToReturn);
}

bool TNvx4SimpleBuffer::CanDeleteReturns_FromLineRange(const TQkRange& ALineRange, bool bDeleteLastReturn,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       bool& bHasAttachmentsAttachToReturn,
                                                       int32_t& ReturnsCountToDelete,
                                                       TQkRange& NewBasicIndexRangeOfLineRange) const
{
    TextReplaceItems.clear();
    bHasAttachmentsAttachToReturn = false;
    ReturnsCountToDelete = 0;
    NewBasicIndexRangeOfLineRange = TQkRange::Invalid();
    if (!Line_CheckIndex(ALineRange))
        return false;
    const int32_t lastLine = ALineRange.GetEndIndex();
    const int32_t first = Line_GetFirstBasicIndex(ALineRange.StartIndex);
    // Without its closing return an empty last line adds nothing.
    const TQkRange lastNoReturn = Line_GetBasicIndexRange_NoReturn(lastLine);
    // With bDeleteLastReturn the run reaches the last symbol of the last line; otherwise it stops
    // short of the closing return, which then survives. For an empty last line that means ending
    // just before the line's first symbol.
    const int32_t last = bDeleteLastReturn         ? Line_GetLastBasicIndex(lastLine)
                         : lastNoReturn.IsValid()  ? lastNoReturn.GetEndIndex()
                                                   : Line_GetFirstBasicIndex(lastLine) - 1;
    const TQkRange range = TQkRange::Create2(first, last);
    const bool bPlanned = CanDeleteReturns_FromBasicIndexRange(range, TextReplaceItems, bHasAttachmentsAttachToReturn,
                                                               ReturnsCountToDelete);
    // Deleting returns inside the run leaves its start in place and only shortens it. A run 5..20
    // has length 16; with 2 returns taken out it becomes length 14, that is 5..18. It is worked
    // out from the count, so it is filled in even when the plan is refused and is meaningful only
    // with a true result.
    if (range.IsValid())
        NewBasicIndexRangeOfLineRange = TQkRange::Create(range.StartIndex, range.Length - ReturnsCountToDelete);
    return bPlanned;
}

bool TNvx4SimpleBuffer::CanDeleteReturn_FromLineIndex(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t last = Line_GetLastBasicIndex(ALineIndex);
    if (!Line_CheckIndex(ALineIndex) || !Line_IsWithReturn(ALineIndex) || !Basic_IsReturn(last))
        return false;
    // This is also where the closing return of the document is refused, so the last line needs no
    // test of its own.
    if (!CanDeleteBasicSymbol(last, TextReplaceItems))
        return false;
    // A return is not a note, so the note count changes by 0.
    Lyrics_CanKeepAligned_DeleteAt(last, 0, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanDeleteReturn_FromCaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Needed here because with a selection the call below is skipped, and its own clearing with
    // it.
    TextReplaceItems.clear();
    return Selection_IsEmpty() && CanDeleteReturn_FromLineIndex(GetLineIndexOfCaret(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertReturns(const std::vector<int32_t>& InsertPosArray, bool bJustifyHorz,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return InsertAtPositions(*this, InsertPosArray, bJustifyHorz ? JustifiedReturnText : ReturnText, TextReplaceItems);
}

// Breaks a stretch into lines of M measures by putting a return after every M-th measure and after
// the last one. With 10 measures and M = 4 the returns come after measures 4, 8 and 10.
bool TNvx4SimpleBuffer::CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                                              int32_t MeasureCountPerParagraph,
                                                                              TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                              int32_t& ReturnsCountToInsert) const
{
    TextReplaceItems.clear();
    ReturnsCountToInsert = 0;
    const int32_t M = MeasureCountPerParagraph;
    if (M <= 0 || !Basic_CheckIndex(ABasicIndexRange))
        return false;
    const TQkRange measures = GetMeasureRangeFromBasicIndexRange(ABasicIndexRange);
    // Fewer measures than one full line leave nothing to break, so the stretch is refused as a
    // whole.
    if (!Measure_CheckIndex(measures) || measures.Length < M)
        return false;
    std::vector<int32_t> positions;
    for (int32_t k = 1; k <= measures.Length; ++k) {
        if (k % M != 0 && k != measures.Length)
            continue;
        // k counts from 1 within the stretch, so the measure's own index is the start plus k - 1;
        // the position is that of the symbol following the measure's last one.
        const int32_t after = Measure_GetLastBasicIndex(measures.StartIndex + k - 1) + 1;
        // A return already standing there does the job, and a second one would make an empty line.
        // The test for a positive position drops a measure whose last index came back as -1.
        if (after > 0 && !Basic_IsReturn(after))
            positions.push_back(after);
    }
    // Already existing returns are not in this number. When it is 0, CanInsertReturns refuses.
    ReturnsCountToInsert = static_cast<int32_t>(positions.size());
    return CanInsertReturns(positions, !AllParagraphJustifyHorzIsFalse(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertBarlines(const std::vector<int32_t>& InsertPosArray,
                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return InsertAtPositions(*this, InsertPosArray, BarlineText, TextReplaceItems);
}

// ===========================================================================
// Rest measures
// ===========================================================================

bool TNvx4SimpleBuffer::CanInsertRestMeasures_FromBasicIndex(int32_t BasicIndexToInsert, int32_t MeasureCountToInsert,
                                                             const TrecNvx4Meter& MeterToInsert, bool bHideNote,
                                                             bool bHideBarline,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Writes the new measures as one insertion before symbol I, adding a barline at either end
    // only where the neighbours do not supply one. The number of symbols written is then worked
    // out separately, to move the attachments.
    TextReplaceItems.clear();
    const int32_t I = BasicIndexToInsert;
    const int32_t line = GetLineIndexFromBasicIndex(I);
    const QString rest = RestOfBeat(MeterToInsert.FenMu, bHideNote);
    // A measure of no beats would be barlines alone.
    if (!Basic_CheckIndex(I) || MeasureCountToInsert <= 0 || line < 0 || rest.isEmpty() || MeterToInsert.FenZi < 1)
        return false;
    const bool bLineEmpty = Line_IsEmpty(line);
    const bool bLeading = !bLineEmpty && I != Line_GetFirstBasicIndex(line) && !Basic_IsBarline(I - 1);
    const bool bTrailing = bLineEmpty || !Basic_IsBarline(I);
    const QString barline = bHideBarline ? HiddenBarlineText : BarlineText;
    // One rest per beat: 3/4 gives three quarter rests, 6/8 gives six eighth rests.
    const QString measure = rest.repeated(MeterToInsert.FenZi);
    QStringList measures;
    for (int32_t k = 0; k < MeasureCountToInsert; ++k)
        measures << measure;
    const QString text = (bLeading ? barline : QString()) + measures.join(barline) + (bTrailing ? barline : QString());
    TrecNvx4ABCTextReplaceItem item;
    item.InitializeForInsert(GetABCTextInsertPosFromBasicIndex(I), text);
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    const int32_t written = MeasureCountToInsert * MeterToInsert.FenZi + (MeasureCountToInsert - 1) +
                            (bLeading ? 1 : 0) + (bTrailing ? 1 : 0);
    TNvx4ABCTextReplaceItems anchors;
    Attachments_CanInsertBasicSymbol(I, written, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanInsertRestMeasures_FromLineIndex(int32_t LineIndexToInsert, int32_t MeasureCountToInsert,
                                                            bool bInsertToLineStart, bool bHideNote, bool bHideBarline,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndexToInsert) || Line_IsEmpty(LineIndexToInsert))
        return false;
    // Insertion goes before the chosen symbol, so at the line's end the measures land in front of
    // its last symbol; where that is the return, they stay on this line.
    const int32_t I = bInsertToLineStart ? Line_GetFirstBasicIndex(LineIndexToInsert)
                                         : Line_GetLastBasicIndex(LineIndexToInsert);
    // The meter is read at the insertion point, so the new measures have as many beats as the
    // music around them.
    return CanInsertRestMeasures_FromBasicIndex(I, MeasureCountToInsert, GetFinalMeterFromBasicIndex(I, true),
                                                bHideNote, bHideBarline, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertHidedRestMeasures_FromCaret(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    const int32_t I = GetCaretRightPos();
    // Exactly one measure, its rests hidden but its barlines visible. The variants that fill up a
    // line hide both.
    return CanInsertRestMeasures_FromBasicIndex(I, 1, GetFinalMeterFromBasicIndex(I, true), true, false,
                                                TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertHidedRestMeasures_ToLineEnd_Caret(int32_t MeasureCountToInsert,
                                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return CanInsertRestMeasures_FromLineIndex(GetLineIndexOfCaret(), MeasureCountToInsert, false, true, true,
                                               TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertHidedRestMeasures_LetSameMeasureCountWithLastLine(
    int32_t LineIndexToInsert, bool bInsertToLineStart, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The search starts on the line above and passes over empty lines, which have no measures to
    // compare with.
    const int32_t previous = Line_FindPrevNonEmptyLine(LineIndexToInsert - 1, true);
    if (previous < 0 || !Line_CheckIndex(LineIndexToInsert))
        return false;
    // If the line above has 4 measures and this one has 1, then 3 are added; with as many or more
    // there is nothing to do and the result is false.
    const int32_t missing = Line_GetMeasureCount(previous) - Line_GetMeasureCount(LineIndexToInsert);
    return missing > 0 &&
           CanInsertRestMeasures_FromLineIndex(LineIndexToInsert, missing, bInsertToLineStart, true, true, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertRestMeasuresToFitMeasureCount_FromLineIndex(int32_t ALineIndex,
                                                                             int32_t MeasureCountPerLine,
                                                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                             int32_t& RestMeasuresCountToInsert) const
{
    TextReplaceItems.clear();
    // Written before the test, so on a refusal it can be 0 or negative: 4 wanted with 6 present
    // gives -2. Use it only with a true result.
    RestMeasuresCountToInsert = MeasureCountPerLine - Line_GetMeasureCount(ALineIndex);
    return RestMeasuresCountToInsert > 0 &&
           CanInsertRestMeasures_FromLineIndex(ALineIndex, RestMeasuresCountToInsert, false, true, true,
                                               TextReplaceItems);
}

// ===========================================================================
// Sections
// ===========================================================================

bool TNvx4SimpleBuffer::CanClearSection(TNvx4ABCSectionType Section, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Marks the item unusable until a replacement is really planned, the counterpart of clearing a
    // list in the other planners.
    TextReplaceItem.SetToInvalid();
    const TQkRange range = FABCBuffer->GetSectionABCTextRange(Section);
    if (range.IsInvalidOrEmpty())
        return false;
    // The heading is written back, so the section stays in the document with its content gone.
    // Sections other than the title and the voice keep nothing else.
    QString text = ABC_SectionNames()[Section] + u'\r';
    if (Section == astTitle) {
        // The first title line that mentions LinePos is carried over unchanged; the other title
        // lines are dropped.
        const QStringList lines = GetABCText(range).split(u'\r');
        const auto linePos = std::find_if(lines.begin(), lines.end(),
                                          [](const QString& ALine) { return ALine.contains(QStringLiteral("LinePos")); });
        if (linePos != lines.end())
            text += *linePos;
        text += QStringLiteral("\r\r");
    } else if (Section == astVoice) {
        // The voice may not be left without a symbol: the document has to end with a return, so
        // one is put back.
        text += QStringLiteral(" $\r\r");
    }
    TextReplaceItem.Initialize(range, text);
    return true;
}

bool TNvx4SimpleBuffer::CanClearSection_Attachments(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanClearSection(astAttachments, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanClearSection_Lyric(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanClearSection(astWords, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanClearSection_Page(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanClearSection(astPage, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanClearSections_ForMakeTemplate(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // Walks the section types by their numeric value, from astOptions to astPage.
    for (int32_t section = astOptions; section <= astPage; ++section) {
        // A template keeps its options and fonts.
        if (section == astOptions || section == astFonts)
            continue;
        TrecNvx4ABCTextReplaceItem item;
        // A section that is absent or empty is passed over and does not stop the others; the
        // planner refuses only when none of them could be cleared.
        if (CanClearSection(static_cast<TNvx4ABCSectionType>(section), item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// ===========================================================================
// Meters
// ===========================================================================

bool TNvx4SimpleBuffer::ChangeMeter_24To44_FromMeasureRange(const TQkRange& AMeasureRange,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(AMeasureRange))
        return false;
    std::vector<int32_t> barlines;
    // Quarters gathered since the last barline that was kept. It runs across measures, which is
    // how neighbours are joined until they fill 4/4.
    float sum = 0;
    for (int32_t m = AMeasureRange.StartIndex; m <= AMeasureRange.GetEndIndex(); ++m) {
        sum += Measure_GetDVSum(m);
        // Four quarters or more close the group: its barline is kept and the count starts again.
        // Measures of 2, 2, 2, 2 sum to 2, 4, 2, 4, so the first and third barlines are listed for
        // deletion. The tolerance absorbs rounding in the added lengths.
        if (sum >= FullMeasureOf44 - DVEps) {
            sum = 0;
            continue;
        }
        if (const int32_t barline = Measure_GetRightBarline(m); barline >= 0)
            barlines.push_back(barline);
    }
    // A range whose measures are all full lists no barline, and CanDeleteBarlines turns that into
    // a refusal.
    return CanDeleteBarlines(barlines, TextReplaceItems);
}

bool TNvx4SimpleBuffer::ChangeMeter_24To44_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const
{
    if (!ChangeMeter_24To44_FromMeasureRange(Selection_GetMeasureRange(false), TextReplaceItems))
        return false;
    NewSelection = Selection_GetEmpty();
    return true;
}

bool TNvx4SimpleBuffer::ChangeMeter_44To24_FromMeasureRange(const TQkRange& AMeasureRange,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(AMeasureRange))
        return false;
    std::vector<int32_t> positions;
    // Quarters carried in from earlier measures that have not yet filled a half.
    float sum = 0;
    for (int32_t m = AMeasureRange.StartIndex; m <= AMeasureRange.GetEndIndex(); ++m) {
        const float measureSum = Measure_GetDVSum(m);
        sum += measureSum;
        // The measure still fits into the current half, so no barline is needed inside it.
        if (sum <= HalfMeasureOf44 + DVEps) {
            // A half closed by its barline starts the next half afresh, so a
            // 4/4 measure after a 2/4 one is split too.
            if (sum >= HalfMeasureOf44 - DVEps)
                sum = 0;
            continue;
        }
        // Takes this measure out again, leaving only what was carried in, because the search below
        // adds the length before each symbol itself.
        sum -= measureSum;
        const TQkRange symbols = Measure_GetBasicIndexRange(m);
        for (int32_t i = symbols.StartIndex; symbols.IsValid() && i <= symbols.GetEndIndex(); ++i) {
            // Looks for the first symbol starting at or after the half. Four quarter notes at
            // 10..13 with nothing carried in have 0, 1, 2 and 3 quarters before them, so the
            // barline goes in front of 12.
            if (sum + Basic_GetDVSumWithinMeasure_Before(i) < HalfMeasureOf44 - DVEps)
                continue;
            // Where a barline already stands before that symbol, the half is divided there and
            // nothing is added.
            if (!Basic_IsBarline(i - 1))
                positions.push_back(i);
            // The rest of the measure is taken as the second half, closed by the measure's own
            // barline, so nothing is carried on. A measure gets at most one new barline.
            sum = 0;
            break;
        }
    }
    return CanInsertBarlines(positions, TextReplaceItems);
}

bool TNvx4SimpleBuffer::ChangeMeter_44To24_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const
{
    if (!ChangeMeter_44To24_FromMeasureRange(Selection_GetMeasureRange(true), TextReplaceItems))
        return false;
    // The inserted barlines shift the indices behind them, so the old selection is not carried
    // over.
    NewSelection = Selection_GetEmpty();
    return true;
}

// ===========================================================================
// Extracting parts
// ===========================================================================

std::vector<TQkRange> TNvx4SimpleBuffer::ExtractParts_GetLineRangeArrayToDelete(
    const TQkRange& ALineRange, const std::vector<int32_t>& APartsArrayToDelete, bool bDeleteEmptyLine) const
{
    std::vector<TQkRange> runs;
    if (!Line_CheckIndex(ALineRange))
        return runs;
    // -1 means that no run is open.
    int32_t runStart = -1;
    for (int32_t line = ALineRange.StartIndex; line <= ALineRange.GetEndIndex(); ++line) {
        const bool bDelete =
            (bDeleteEmptyLine && Line_IsEmpty(line)) || LineIsPartToDelete(*this, line, APartsArrayToDelete);
        if (bDelete && runStart < 0)
            runStart = line;
        if (!bDelete && runStart >= 0) {
            // The current line stays, so the run ended on the line before it.
            runs.push_back(TQkRange::Create2(runStart, line - 1));
            runStart = -1;
        }
    }
    // A run that reaches the end of the range meets no kept line to close it, so it is closed
    // here.
    if (runStart >= 0)
        runs.push_back(TQkRange::Create2(runStart, ALineRange.GetEndIndex()));
    return runs;
}
