// Where verses stand below their line, and moving between syllables. A
// verse, or the part of it on one line, is locked at a vertical location
// (in lyric lines) by giving that part a verse line of its own with a
// locked prefix; the verses of one number, or of every number from one on,
// are locked or moved together on a line. Navigation goes from a
// highlighted syllable to the next one in its verse or to the nearest one
// on the page.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <cmath>

namespace {

// The last verse number considered.
constexpr int32_t LastVerseNumber = 19;
// Two positions on a page within this are the same (mm).
constexpr float SameEps = 0.01f;
// Up and down look at most this far to the side (mm).
constexpr float UpDownReach = 10.0f;

// The automatic places of the second and third verse (lyric lines).
constexpr float AutoPos_SecondVerse = 2.3f;
// One lyric line below the second verse. Placing the verses from the second on gives the third the
// same place, 2.3 + 1 = 3.3.
constexpr float AutoPos_ThirdVerse = 3.3f;
// Replaces the 3.3 above when the syllable found above the third verse is lower than
// LowSecondVerse.
constexpr float AutoPos_ThirdVerseUnderLowSecond = 4.6f;
// The second verse above stands low from this line on.
constexpr float LowSecondVerse = 1.5f;

} // namespace

// ===========================================================================
// Locking verses
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeLyricVerseVertLocationOfPartial(int32_t ALyricVerseBufferIndex,
                                                                 const TQkRange& BreakRangeWithinVerseBuffer,
                                                                 float NewVertLocationLocked,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Cleared before the checks, so a refusal leaves no replacements behind.
    TextReplaceItems.clear();
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(ALyricVerseBufferIndex);
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(ALyricVerseBufferIndex);
    // Both ends are positions within the verse, counted from 0 at its first syllable, and not
    // attachment indexes. The end is inclusive and must lie within the attachments as well as the
    // parsed syllables.
    const int32_t s = BreakRangeWithinVerseBuffer.StartIndex;
    const int32_t e = BreakRangeWithinVerseBuffer.GetEndIndex();
    if (!Lyric_CheckVerseInfo(verse) || attach.IsInvalidOrEmpty() || BreakRangeWithinVerseBuffer.IsInvalidOrEmpty() ||
        e >= attach.Length || e >= static_cast<int32_t>(verse->LyricsArray.size()))
        return false;
    // A verse line from syllable p on with APrefix (anchored at its note).
    const auto lineFrom = [this, &attach](int32_t p, TrecNvx4LyricVersePrefix APrefix) {
        // Works because the attachment indexes of a verse are consecutive: with a first index of
        // 40, position 3 is attachment 43.
        const int32_t lyric = attach.StartIndex + p;
        APrefix.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNote(Attach_GetBasicIndex(lyric));
        // The piece continues a verse already begun, so its number must not appear again in the
        // middle.
        APrefix.VertInfo.bShowVerseNumber = false;
        const TQkRange range = Lyric_GetABCTextRange_All(lyric);
        TrecNvx4ABCTextReplaceItem item;
        // The new prefix goes right before the syllable's text, on a line of its own, with a blank
        // to part the two. Without a valid anchor or text range the item stays as constructed,
        // which is what the IsInvalid tests below look for.
        if (APrefix.HorzLocation.IsValid() && range.IsValid())
            item.InitializeForInsert(range.StartIndex, u'\r' + APrefix.ToABCText(true) + u' ');
        return item;
    };
    // A copy is changed; the verse keeps its own prefix, which is needed again for the part after
    // the range.
    TrecNvx4LyricVersePrefix locked = verse->VersePrefix.Value;
    locked.VertInfo.bLockVertLocation = true;
    locked.VertInfo.VertLocation_Locked = NewVertLocationLocked;
    TrecNvx4ABCTextReplaceItem first;
    // A part starting inside the verse needs a line of its own. One starting at the first syllable
    // already has a prefix, which is changed in place.
    if (s > 0)
        first = lineFrom(s, locked);
    else
        LyricVerse_CanChangeVersePrefix(ALyricVerseBufferIndex, locked, first);
    if (first.IsInvalid())
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, first);
    // The syllables after the range get the verse's former prefix back; otherwise they would
    // follow the locked one. In a verse of ten syllables, locking positions 3 to 6 starts new
    // lines at 3 and 7, which leaves the parts 0 to 2, 3 to 6 and 7 to 9. A range reaching the
    // last syllable needs no second line.
    if (e < attach.Length - 1) {
        const TrecNvx4ABCTextReplaceItem second = lineFrom(e + 1, verse->VersePrefix.Value);
        if (!second.IsInvalid())
            ABCTextReplaceItems_Add(TextReplaceItems, second);
    }
    return true;
}

// Delta_VertPos has two meanings: a shift from where the verse now stands, or with bForSet the
// location itself. For a verse standing at 1.2, a value of 0.5 locks it at 1.7, or at 0.5 with
// bForSet. Only the syllables on the given line are affected.
bool TNvx4SimpleBuffer::CanAdjustLyricVerseVertPos_WithinOneLine(int32_t ALineIndex, int32_t ALyricVerseBufferIndex,
                                                                 float Delta_VertPos,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                 bool bForSet) const
{
    TextReplaceItems.clear();
    TQkRange positions, attach, basic;
    if (!Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(ALyricVerseBufferIndex, ALineIndex, positions, attach, basic))
        return false;
    const float y = bForSet ? Delta_VertPos : Lyric_GetActualVerseVertLocation(ALyricVerseBufferIndex, ALineIndex) + Delta_VertPos;
    return CanChangeLyricVerseVertLocationOfPartial(ALyricVerseBufferIndex, positions, y, TextReplaceItems);
}

// Finds the line and the verse from one syllable and passes on to the version above, so the rest
// of that verse on the line moves along with it.
bool TNvx4SimpleBuffer::CanAdjustLyricVerseVertPos_WithinOneLine(int32_t ALyric, float Delta_VertPos,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                 bool bForSet) const
{
    TextReplaceItems.clear();
    const int32_t line = GetLineIndexFromAttachIndex(ALyric);
    if (!Attach_IsLyric(ALyric) || line < 0)
        return false;
    return CanAdjustLyricVerseVertPos_WithinOneLine(line, Lyric_GetVerseBufferIndexFromAttachIndex(ALyric), Delta_VertPos,
                                                    TextReplaceItems, bForSet);
}

// Collects the changes of every verse with this number that has syllables on the line. Verses that
// cannot be changed are passed over, and the result is true as soon as one change was found.
bool TNvx4SimpleBuffer::CanAdjustAllLyricVersesVertPos_WithSameVerseNumber_WithinOneLine(
    int32_t ALineIndex, int32_t AVerseNumber, float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems,
    bool bForSet) const
{
    TextReplaceItems.clear();
    const TQkRange wanted = TQkRange::Create(AVerseNumber, 1);
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        // A fresh list for each verse, because the callee clears the list it is given and would
        // wipe out what was collected before.
        TNvx4ABCTextReplaceItems items;
        if (Lyric_GetVerseNumberRangeFromVerseBufferIndex(v) == wanted &&
            CanAdjustLyricVerseVertPos_WithinOneLine(ALineIndex, v, Delta_VertPos, items, bForSet))
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

// Moves the verses by the same amount, so the distances between them stay as they are. A negative
// starting number counts as 0.
bool TNvx4SimpleBuffer::CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine(
    int32_t ALineIndex, int32_t VerseNumber_from, float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t k = std::max(VerseNumber_from, 0); k <= LastVerseNumber; ++k) {
        TNvx4ABCTextReplaceItems items;
        // The result is ignored on purpose: a number with no verse on this line simply adds
        // nothing.
        CanAdjustAllLyricVersesVertPos_WithSameVerseNumber_WithinOneLine(ALineIndex, k, Delta_VertPos, items, false);
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

// Gives fixed places instead of a shift, one lyric line apart. Starting with number 1 at 2.3,
// number 2 goes to 3.3 and number 3 to 4.3. The place depends on the number alone, so a number
// absent from the line still leaves its row empty.
bool TNvx4SimpleBuffer::CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto(
    int32_t ALineIndex, int32_t VerseNumber_from, float VertPosForVerseNumberFrom,
    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t k = std::max(VerseNumber_from, 0); k <= LastVerseNumber; ++k) {
        TNvx4ABCTextReplaceItems items;
        CanAdjustAllLyricVersesVertPos_WithSameVerseNumber_WithinOneLine(
            ALineIndex, k, VertPosForVerseNumberFrom + static_cast<float>(k - VerseNumber_from), items, true);
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

// Numbers count from 0, so this accepts a syllable of the second or third verse only, and only if
// its verse has a single number. The verses after it on the line are placed along with it.
bool TNvx4SimpleBuffer::CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(
    int32_t ALyric, float VertPosForVerseNumberFrom, bool bUseDefaultPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t line = GetLineIndexFromAttachIndex(ALyric);
    const TQkRange numbers = Lyric_GetVerseNumberRangeFromAttachIndex(ALyric);
    if (!Attach_IsLyric(ALyric) || line < 0 || numbers.Length != 1 ||
        (numbers.StartIndex != 1 && numbers.StartIndex != 2))
        return false;
    float start = VertPosForVerseNumberFrom;
    if (bUseDefaultPos) {
        start = AutoPos_SecondVerse;
        if (numbers.StartIndex == 2) {
            int32_t above = -1;
            // The location is asked for only once a syllable above was found, so above is valid
            // there. The search goes by position on the page and takes the nearest syllable
            // upwards, whichever verse that belongs to.
            const bool bLowAbove =
                _SelectLyricToEdit(ALyric, mdUp, above) && Lyric_GetActualVertLocationFromLyric(above) > LowSecondVerse;
            // With the verse above standing at 2.3, which is past 1.5, the third verse starts at
            // 4.6; with it at 1.0, at 3.3.
            start = bLowAbove ? AutoPos_ThirdVerseUnderLowSecond : AutoPos_ThirdVerse;
        }
    }
    return CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto(line, numbers.StartIndex, start,
                                                                                 TextReplaceItems);
}

// The 0 passed as the location has no effect, because the default places are asked for.
bool TNvx4SimpleBuffer::CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight(
    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Highlight_IsLyric() && CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(
                                      Highlight_GetAttachIndex(), 0, true, TextReplaceItems);
}

// Unlike the automatic placing, this takes a verse of any single number, the first included, and
// shifts it together with those after it.
bool TNvx4SimpleBuffer::CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_FromLyric(
    int32_t ALyric, float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t line = GetLineIndexFromAttachIndex(ALyric);
    const TQkRange numbers = Lyric_GetVerseNumberRangeFromAttachIndex(ALyric);
    if (!Attach_IsLyric(ALyric) || line < 0 || numbers.Length != 1)
        return false;
    return CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine(line, numbers.StartIndex, Delta_VertPos,
                                                                         TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(
    float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Highlight_IsLyric() && CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_FromLyric(
                                      Highlight_GetAttachIndex(), Delta_VertPos, TextReplaceItems);
}

// ===========================================================================
// Navigation
// ===========================================================================

bool TNvx4SimpleBuffer::CanSelectLyricToEdit_Highlight(TNvx4MoveDirection ADirection, TrecNvx4Highlight& NewHighlight) const
{
    // Starts as the present highlight, so a caller gets that back unchanged when there is nowhere
    // to go.
    NewHighlight = Highlight_Get();
    int32_t lyric = -1;
    if (!Highlight_IsLyric() || !_SelectLyricToEdit2(Highlight_GetAttachIndex(), ADirection, lyric))
        return false;
    NewHighlight.InitializeToAttach(lyric);
    return true;
}

// Left, right and the document directions stay inside the verse and go by attachment index, while
// up and down go by position on the page and can leave it. False means there is no target, and
// NewHighlightPos is then -1.
bool TNvx4SimpleBuffer::_SelectLyricToEdit2(int32_t From, TNvx4MoveDirection ADirection, int32_t& NewHighlightPos) const
{
    NewHighlightPos = -1;
    const int32_t verse = Lyric_GetVerseBufferIndexFromAttachIndex(From);
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(verse);
    if (!Lyric_CheckVerseInfo(Lyric_GetVerseBufferPtrFromVerseBufferIndex(verse)) || attach.IsInvalidOrEmpty() ||
        Lyric_GetBasicIndexRangeFromVerseBufferIndex(verse).IsInvalidOrEmpty())
        return false;
    switch (ADirection) {
    // No wrapping round: on the first syllable left finds nothing, and on the last one right finds
    // nothing.
    case mdLeft: NewHighlightPos = From > attach.StartIndex ? From - 1 : -1; break;
    case mdRight: NewHighlightPos = From < attach.GetEndIndex() ? From + 1 : -1; break;
    case mdUp:
    case mdDown: return _SelectLyricToEdit(From, ADirection, NewHighlightPos);
    case mdLineStart:
    case mdLineEnd: {
        TQkRange positions, onLine, basic;
        // A verse can run over several lines, so the ends are those of its part on the line of
        // From.
        if (Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(verse, GetLineIndexFromAttachIndex(From), positions,
                                                                onLine, basic))
            NewHighlightPos = ADirection == mdLineStart ? onLine.StartIndex : onLine.GetEndIndex();
        break;
    }
    case mdDocStart: NewHighlightPos = attach.StartIndex; break;
    case mdDocEnd: NewHighlightPos = attach.GetEndIndex(); break;
    default: break;
    }
    return NewHighlightPos >= 0;
}

// Compares the drawn positions of the lyrics on the page of From, so it needs a finished layout
// and does not reach other pages. Left and right stay in the same row; up and down look for the
// nearest row. Other directions are refused.
bool TNvx4SimpleBuffer::_SelectLyricToEdit(int32_t From, TNvx4MoveDirection ADirection, int32_t& NewHighlightPos) const
{
    NewHighlightPos = -1;
    const int32_t page = Attach_GetPageIndex(From);
    if (!Attach_IsLyric(From) || page < 0 || page >= static_cast<int32_t>(Layout().AttachIndexArrayOfPage.size()))
        return false;
    const TGPPointF p0 = Attach_GetSymbol(From)->GetPos();
    const bool bRow = ADirection == mdLeft || ADirection == mdRight;
    if (!bRow && ADirection != mdUp && ADirection != mdDown)
        return false;
    // The best candidate so far: its position, the row it stands in.
    float bestX = 0, bestY = 0;
    for (int32_t k : Layout().AttachIndexArrayOfPage[page]) {
        if (k == From || !Attach_IsLyric(k))
            continue;
        const TGPPointF p = Attach_GetSymbol(k)->GetPos();
        bool bBetter = false;
        if (bRow) {
            const bool bSameRow = std::fabs(p.Y - p0.Y) < SameEps;
            // Y grows downwards and X to the right. The tolerance keeps a syllable at practically
            // the same place from counting as being to one side.
            const bool bSide = ADirection == mdLeft ? p.X < p0.X - SameEps : p.X > p0.X + SameEps;
            // The nearest one on the left has the greatest X, and the nearest on the right the
            // smallest.
            bBetter = bSameRow && bSide &&
                      (NewHighlightPos < 0 || (ADirection == mdLeft ? p.X > bestX : p.X < bestX));
        } else {
            const bool bSide = ADirection == mdUp ? p.Y < p0.Y - SameEps : p.Y > p0.Y + SameEps;
            // The limit itself is outside: a syllable 9.9 to the side is considered, one at 10 is
            // not.
            if (!bSide || std::fabs(p.X - p0.X) >= UpDownReach)
                continue;
            // The nearest row first, then the one horizontally nearest in it.
            const bool bNearerRow = ADirection == mdUp ? p.Y > bestY + SameEps : p.Y < bestY - SameEps;
            const bool bSameRow = std::fabs(p.Y - bestY) < SameEps;
            // The first candidate is taken unseen, since bestX and bestY mean nothing before that.
            // Going up from Y 50, a syllable at 30 gives way to one at 40, and that one only to
            // another at 40 whose X is closer to the start. At equal distance the earlier one
            // stays.
            bBetter = NewHighlightPos < 0 || bNearerRow ||
                      (bSameRow && std::fabs(p.X - p0.X) < std::fabs(bestX - p0.X));
        }
        if (bBetter) {
            // Index and position change together, as the next comparisons rely on them describing
            // the same syllable.
            NewHighlightPos = k;
            bestX = p.X;
            bestY = p.Y;
        }
    }
    return NewHighlightPos >= 0;
}
