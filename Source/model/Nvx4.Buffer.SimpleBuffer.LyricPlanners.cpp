// The lyric planners: verses added, changed and removed, syllables
// changed, joined, deleted and moved along the notes, verses broken into
// lines and joined again, steps between syllables worked out anew, verse
// anchors normalised, and the planners that keep the verses on their notes
// when the melody changes under them, as the lyric lock mode says.
//
// A verse's anchor and its syllables' steps are what move a verse: an
// anchor is rewritten as a note number counted over the whole score (which
// a barline or a line break in between leaves alone), a step as the notes
// it skips. Every planner answers replacements of the lyrics section and
// changes nothing itself.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.Lyric.h"

#include <algorithm>

namespace {

// An invalid range fills in nothing, and the item goes back as constructed; Append then drops it
// if it counts as invalid, so callers need not test the range again.
TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    if (ARange.IsValid())
        item.Initialize(ARange, ANewText);
    return item;
}

// A negative position means there is no place to insert at; Lyrics_CanChangeLyricRightLocation
// passes -1 in that sense when the syllable has no valid range.
TrecNvx4ABCTextReplaceItem InsertItem(int32_t APos, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    if (APos >= 0)
        item.InitializeForInsert(APos, ANewText);
    return item;
}

// Appends AItem (dropped when invalid); answers whether it was valid.
bool Append(TNvx4ABCTextReplaceItems& AItems, const TrecNvx4ABCTextReplaceItem& AItem)
{
    // Planners set their item invalid before they do anything else, so a refused plan is dropped
    // here and many callers need not look at the planner's own answer.
    if (AItem.IsInvalid())
        return false;
    ABCTextReplaceItems_Add(AItems, AItem);
    return true;
}

// The melisma underlines a syllable joined to the next one gets from the
// duration of its note: three below an eighth, two for an eighth, one from
// a quarter on.
int32_t MergedUnderlineCount(TNvx4Duration ADuration)
{
    // The comparisons lean on the durations being ordered from short to long. An eighth is not
    // below sd8th, falls through to the next line and gets 2; a quarter is not below sd4th and
    // gets 1.
    if (ADuration < sd8th)
        return 3;
    return ADuration < sd4th ? 2 : 1;
}

// The note numbers of a score (the notes before each basic index), counted
// once when first asked: the keep-aligned planners move many verses by them.
class TNoteNumbers {
public:
    // Only a reference to the score is kept, and the counts are never refreshed, so an object
    // serves one planner call during which the score stays as it is.
    explicit TNoteNumbers(const TNvx4SimpleBuffer& AModel) : FModel(AModel) {}
    // The number of the note at ABasicIndex among all notes (from 0).
    int32_t Of(int32_t ABasicIndex)
    {
        // The table has one entry more than the score has symbols, so it is not empty after the
        // first count even for an empty score, and the counting is not repeated.
        if (FBefore.empty()) {
            FBefore.resize(static_cast<size_t>(FModel.Basic_GetCount()) + 1, 0);
            // Each entry holds the notes strictly before its index. For note, rest, note the table
            // is 0, 1, 1, 2, so the symbol at index 2 is note number 1, and the rest shares the
            // number of the note that follows it.
            for (int32_t i = 0; i < FModel.Basic_GetCount(); ++i)
                FBefore[i + 1] = FBefore[i] + (FModel.Basic_IsNote(i) ? 1 : 0);
        }
        // An index outside the score answers -1; this includes the index just past the last
        // symbol, although the table has an entry for it.
        return ABasicIndex >= 0 && ABasicIndex < FModel.Basic_GetCount() ? FBefore[ABasicIndex] : -1;
    }

private:
    const TNvx4SimpleBuffer& FModel;
    // Empty until Of is first called; afterwards FBefore[i] is the number of notes before basic
    // index i.
    std::vector<int32_t> FBefore;
};

} // namespace

// ===========================================================================
// Verses
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditLyricVerse(TNvx4SymbolEditType AEditType, int32_t from, int32_t ALyricVerseBufferIndex,
                                          const TrecNvx4LyricVerseInfo& NewValue,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Sends each kind of edit to its own planner. Adding uses the basic index and the new value
    // but no verse index; changing and removing use the verse index and ignore the basic index. An
    // edit type outside these three answers false with an invalid item.
    TextReplaceItem.SetToInvalid();
    switch (AEditType) {
    case setAdd: return CanAddLyricsVerse(from, NewValue, false, TextReplaceItem);
    case setChange: return CanEditLyricVerse_Change(ALyricVerseBufferIndex, NewValue, TextReplaceItem);
    case setRemove: return CanDeleteLyricsVerse(ALyricVerseBufferIndex, TextReplaceItem);
    }
    return false;
}

// Neither the basic index nor the barline flag has any effect here: the verse is built from
// ALyricVerseInfo alone, so its place must already be in there, and its text is appended to the
// lyrics section.
bool TNvx4SimpleBuffer::CanAddLyricsVerse(int32_t /*From*/, const TrecNvx4LyricVerseInfo& ALyricVerseInfo,
                                          bool /*bUseBarlineCountToSkip*/,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4ABCParseInfo_Lyrics_Verse verse = Lyric_MakeVerseParseInfo(ALyricVerseInfo);
    // A verse that comes out empty is refused, so that no bare prefix is written to the section.
    if (verse.IsEmpty())
        return false;
    return FABCBuffer->SectionLyrics_AppendLyricsVerse(verse.ToABCText(), TextReplaceItem);
}

// The verse is built anew from NewValue and its text replaces the old verse as a whole, prefix and
// syllables together. Nothing is carried over from the old verse, so NewValue has to hold
// everything that should stay.
bool TNvx4SimpleBuffer::CanEditLyricVerse_Change(int32_t ALyricVerseBufferIndex, const TrecNvx4LyricVerseInfo& NewValue,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TQkRange range = Lyric_GetABCTextRange_VerseIndex(ALyricVerseBufferIndex);
    if (!Lyric_CheckVerseBufferIndex(ALyricVerseBufferIndex) || !range.IsValid())
        return false;
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    // The invalid state has to come first: the prefix and the syllables are filled in on top of
    // it. Their ranges are counted from 0 in the new text and are no positions in the document;
    // only the range taken from the old verse is one.
    verse.SetToInvalid();
    verse.VersePrefix.SetToDefaultForLyrics(TQkRange::Create(0, 0));
    verse.VersePrefix.Value.Initialize(NewValue.VertInfo, NewValue.HorzLocation, NewValue.ExtraData);
    // The verse's range ends at its last syllable: a line break after it
    // would come on top of the one the text has there.
    QString text = NewValue.ABCText_Lyrics;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    verse.AppendToLyricsArray(text, TQkRange::Create(0, static_cast<int32_t>(text.size())));
    // Reformatting needs the syllables already in the array, and it has to be done before
    // ToABCText, which writes out what the verse then holds.
    Lyrics_ReformatLyricsVerse(verse, NewValue.bAutoRightLocate, false);
    TextReplaceItem = ReplaceItem(range, verse.ToABCText());
    return true;
}

// The verse's whole line goes when the verse has the line to itself, so
// that the section keeps no empty line.
bool TNvx4SimpleBuffer::CanDeleteLyricsVerse(int32_t ALyricVerseBufferIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TQkRange range = Lyric_GetABCTextRange_VerseIndex(ALyricVerseBufferIndex);
    // An empty range is refused as well as an invalid one, since there would be nothing to delete.
    if (range.IsInvalidOrEmpty())
        return false;
    const QString& text = FABCBuffer->GetABCText();
    const int32_t after = range.GetEndIndex() + 1;
    // A line starts at the very beginning of the text or right after a carriage return, which is
    // the line break of this text. The test for index 0 comes first and keeps the look at the
    // character before from reading index -1.
    const bool bLineStart = range.StartIndex == 0 || text[range.StartIndex - 1] == u'\r';
    // The break after the verse is taken along only when the verse also starts its line; otherwise
    // the text in front of it would be joined to the next line. A verse at 10 with length 5 ends
    // at 14; if index 15 holds the break, the length becomes 6.
    if (bLineStart && after < text.size() && text[after] == u'\r')
        ++range.Length;
    TextReplaceItem.InitializeForDelete(range);
    return true;
}

// The caret form works only without a selection. It supplies the basic index for a new verse
// itself, while the verse to change or remove is still named by the caller.
bool TNvx4SimpleBuffer::CanEditLyricVerse_Caret(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                                const TrecNvx4LyricVerseInfo& NewValue,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Selection_IsEmpty())
        return false;
    return CanEditLyricVerse(AEditType, Lyric_GetBasicIndexForAddNewVerse(), ALyricVerseBufferIndex, NewValue,
                             TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanEditLyricVerse_Highlight(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                                    const TrecNvx4LyricVerseInfo& NewValue,
                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // A new verse is placed from a highlighted note, whereas changing or removing one needs a
    // highlighted syllable. The verse index still comes from the caller and is not compared with
    // the highlight.
    if (AEditType == setAdd ? !Highlight_IsNote() : !Highlight_IsLyric())
        return false;
    return CanEditLyricVerse(AEditType, Lyric_GetBasicIndexForAddNewVerse(), ALyricVerseBufferIndex, NewValue,
                             TextReplaceItem);
}

// Only the text of the prefix is replaced. The syllables follow the anchor through their steps, so
// a new anchor moves the whole verse without a change to any of them; the planners that move
// verses all end here.
bool TNvx4SimpleBuffer::LyricVerse_CanChangeVersePrefix(int32_t ALyricVerseBufferIndex,
                                                        const TrecNvx4LyricVersePrefix& NewValue,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TQkRange range = LyricVerse_GetABCTextRange_VersePrefix(ALyricVerseBufferIndex);
    if (!range.IsValid())
        return false;
    TextReplaceItem = ReplaceItem(range, NewValue.ToABCText(true));
    return true;
}

// A verse's anchor is the note it was placed from: a relative anchor
// counts from the verse before it, which the text of its own prefix does not say.
bool TNvx4SimpleBuffer::LyricVersePrefix_NormalizeHorzLocation(bool bBarlineAndNote,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TrecNvx4ABCParseInfo_Lyrics_Verse& verse = *Lyric_GetVerseBufferPtrFromVerseBufferIndex(v);
        // A verse that was not placed on a note has no basic index from which an absolute anchor
        // could be worked out, so it keeps its prefix.
        if (!verse.IsValid() || verse.FromBasicIndex < 0)
            continue;
        TrecNvx4LyricVersePrefix prefix = verse.VersePrefix.Value;
        // Anchors already in the wanted form are left as they are. When that holds for all verses,
        // the list stays empty and the answer is false.
        if (bBarlineAndNote ? prefix.HorzLocation.IsAbsLocate_BarlineAndNote() : prefix.HorzLocation.IsAbsLocate_BasicIndex())
            continue;
        // The new anchor is worked out from the note the verse was really placed on, not from the
        // old anchor's text; that is why a relative anchor can be turned into an absolute one
        // without following the verses before it.
        prefix.HorzLocation = bBarlineAndNote ? GetAbsHorzLocationFromBasicIndex_BarlineAndNote(verse.FromBasicIndex)
                                              : GetAbsHorzLocationFromBasicIndex_BasicIndex(verse.FromBasicIndex);
        TrecNvx4ABCTextReplaceItem item;
        if (prefix.HorzLocation.IsValid() && LyricVerse_CanChangeVersePrefix(v, prefix, item))
            Append(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// ===========================================================================
// Syllables
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangePureLyric(int32_t ALyric, const TrecNvx4SymbolPureLyricData& NewValue,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // The range covers the syllable's text alone, so the step marks behind it survive the change
    // and the syllables after it stay on their notes.
    TextReplaceItem.SetToInvalid();
    const TQkRange range = Lyric_GetABCTextRange_Text(ALyric);
    if (!Attach_IsLyric(ALyric) || !range.IsValid())
        return false;
    TextReplaceItem = ReplaceItem(range, NewValue.ToABCText(true));
    return true;
}

bool TNvx4SimpleBuffer::CanChangePureLyric_Highlight(const TrecNvx4SymbolPureLyricData& NewValue,
                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                     TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    // The highlight handed back is the present one, also when the change is refused; a changed
    // syllable keeps its attach index, so the highlight need not move.
    NewHighlight = Highlight_Get();
    if (!Selection_IsEmpty() || !Highlight_IsLyric())
        return false;
    return CanChangePureLyric(Highlight_GetAttachIndex(), NewValue, TextReplaceItem);
}

// Joins ALyric to the syllable before it. Both must be attached lyrics of the same verse, and the
// earlier one must stand on a note, since the duration of that note decides how many underlines
// the merge gets.
bool TNvx4SimpleBuffer::Lyrics_CanMergeLyric(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const int32_t previous = ALyric - 1;
    if (Basic_IsEmpty() || !Attach_IsLyric(ALyric) || !Attach_IsLyric(previous))
        return false;
    const int32_t verse = Lyric_GetVerseBufferIndexFromAttachIndex(ALyric);
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(verse);
    // Neighbouring attach indexes may belong to different verses. A position above 0 shows that
    // the syllable before is in the same verse, so a verse's first syllable cannot be joined to
    // the last one of another verse.
    if (Lyric_GetVerseBufferPosFromAttachIndex(ALyric) <= 0 || attach.IsInvalidOrEmpty() || attach.Length < 2)
        return false;
    // The symbol is fetched here but its duration is read only after the test below has shown that
    // it is a note; keep the two in this order.
    const TNvx4Symbol* note = Attach_GetBasicSymbol(previous);
    const TQkRange first = Lyric_GetABCTextRange_Text(previous);
    const TQkRange second = Lyric_GetABCTextRange_Text(ALyric);
    if (!Basic_IsNote(Attach_GetBasicIndex(previous)) || !first.IsValid() || !second.IsValid())
        return false;
    TrecNvx4SymbolPureLyricData earlier = Lyric_GetPureLyricData(previous);
    TrecNvx4SymbolPureLyricData later = Lyric_GetPureLyricData(ALyric);
    const TrecNvx4SymbolPureLyricData merged = earlier.Merge(&later, MergedUnderlineCount(note->GetDuration()));
    // One replacement runs from the start of the earlier text to the end of the later one, so the
    // earlier syllable's step marks between them go too. With texts at 20 to 21 and 25 to 27, the
    // characters 20 to 27 are replaced. The step behind the later syllable lies outside and stays.
    TextReplaceItem = ReplaceItem(TQkRange::Create2(first.StartIndex, second.GetEndIndex()), merged.ToABCText(true));
    return true;
}

bool TNvx4SimpleBuffer::Lyrics_CanMergeLyric_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                       TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    NewHighlight = Highlight_Get();
    if (!Highlight_IsLyric() || !Lyrics_CanMergeLyric(Highlight_GetAttachIndex(), TextReplaceItem))
        return false;
    // The joined syllable takes the place of the earlier one, so the highlight goes back by one;
    // when the merge is refused it stays where it was.
    NewHighlight.Offset(-1);
    return true;
}

// Takes the syllable out with its whole range and not just its text. The step of the syllable
// before is not adjusted here; callers that must keep the later syllables on their notes plan that
// separately.
bool TNvx4SimpleBuffer::CanDeleteLyric_FromLyric(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TQkRange range = Lyric_GetABCTextRange_All(ALyric);
    if (range.IsInvalidOrEmpty())
        return false;
    TextReplaceItem.InitializeForDelete(range);
    return true;
}

bool TNvx4SimpleBuffer::CanDeleteLyric_FromNote(int32_t VerseIndex, int32_t ANote,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const int32_t lyric = Lyric_Find(VerseIndex, ANote);
    // A negative answer from the search means the verse has no syllable on this note; the item
    // then stays invalid and the answer is false.
    return lyric >= 0 && CanDeleteLyric_FromLyric(lyric, TextReplaceItem);
}

// Plans what one verse needs when the symbol at DeletePos is deleted: its syllable goes, and the
// anchor or the step before it is shortened so that the later syllables stay on their notes. True
// means only that DeletePos lies within the verse; the list can still be empty, so callers that
// want to know about changes must look at it.
bool TNvx4SimpleBuffer::Lyrics_CanDeleteLyric(int32_t VerseIndex, int32_t DeletePos,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(VerseIndex);
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(VerseIndex);
    if (!Basic_CheckIndex(DeletePos) || basic.IsInvalidOrEmpty() || attach.IsInvalidOrEmpty() || !basic.Include(DeletePos))
        return false;
    TrecNvx4ABCTextReplaceItem item;
    // With a single syllable the verse goes as a whole, since its prefix would have nothing left
    // to place.
    if (attach.Length == 1) {
        if (CanDeleteLyricsVerse(VerseIndex, item))
            Append(TextReplaceItems, item);
        return true;
    }
    if (CanDeleteLyric_FromNote(VerseIndex, DeletePos, item))
        Append(TextReplaceItems, item);
    const bool bNote = Basic_IsNote(DeletePos);
    // No earlier syllable has a step to shorten here, so the verse is anchored on its next
    // syllable instead. If that one is on note number 5 and a note is deleted before it, the
    // anchor becomes 5 - 1 = 4; if the deleted symbol is no note, the number stays 5.
    if (DeletePos == basic.StartIndex) {
        const int32_t next = Lyric_FindNext(VerseIndex, DeletePos);
        if (next >= 0 && Lyrics_CanMoveVerse_FromNoteIndex(
                             VerseIndex, Lyrics_GetNoteIndex(Attach_GetBasicIndex(next)) - (bNote ? 1 : 0), item))
            Append(TextReplaceItems, item);
        return true;
    }
    const int32_t before = Lyric_FindPrev(VerseIndex, DeletePos);
    const int32_t after = Lyric_FindNext(VerseIndex, DeletePos);
    // Deleting a symbol that is not a note changes no note count, and without a syllable on both
    // sides there is no step to bridge the gap; in either case the syllable's own deletion is
    // enough.
    if (!bNote || before < 0 || after < 0)
        return true;
    // The step is measured on the score as it still is, with the deleted note among those skipped,
    // so one is taken off: a k of 2 becomes a step of 1. With k at 0 there is no note to take off,
    // and the step is left alone.
    const int32_t k = Lyrics_GetSkipNoteCount(Attach_GetBasicIndex(before), Attach_GetBasicIndex(after));
    TrecNvx4HorzLocation step;
    step.InitializeToSkipNoteCount(k - 1);
    if (k > 0 && Lyrics_CanChangeLyricRightLocation(before, step, item))
        Append(TextReplaceItems, item);
    return true;
}

// Writes the step that leads from this syllable to the next one. Marks already there are replaced,
// new ones are put right behind the syllable, and an empty text takes the old marks away. True may
// come with an invalid item when there is nothing to place, so callers pass it through Append.
bool TNvx4SimpleBuffer::Lyrics_CanChangeLyricRightLocation(const TrecNvx4ABCParseInfo_Lyric* APLyricParseInfo,
                                                           const TrecNvx4HorzLocation& NewHorzLocation,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (Basic_IsEmpty() || !APLyricParseInfo)
        return false;
    QString text = NewHorzLocation.ToABCText();
    const TQkRange marks = APLyricParseInfo->RightLocation.Header.IsValid()
                               ? APLyricParseInfo->RightLocation.Header.ABCTextRange
                               : TQkRange::Invalid();
    if (marks.IsInvalidOrEmpty() && !text.isEmpty()) {
        const TQkRange syllable = APLyricParseInfo->Text.Header.ABCTextRange;
        const QString& doc = FABCBuffer->GetABCText();
        int32_t last = syllable.GetEndIndex();
        // The syllable's range may end in blanks, and the marks belong before them. For "la " at
        // 10 to 12, last goes back from 12 to 11 and the marks go in at 12. If the range holds
        // nothing but blanks, the place is its start.
        while (last >= syllable.StartIndex && doc[last].isSpace())
            --last;
        TextReplaceItem = InsertItem(syllable.IsValid() ? last + 1 : -1, text);
        return true;
    }
    // An English word keeps a blank from the next one.
    const TrecNvx4SymbolPureLyricData& data = APLyricParseInfo->Text.Data;
    if (marks.IsNonEmpty() && text.isEmpty() && data.IsEnglishLyric() && !data.EndsWithRightBiaoDianOrMinus())
        text = QStringLiteral(" ");
    // With no marks and no new text the range is Invalid, so ReplaceItem fills in nothing; there
    // is no step to change.
    TextReplaceItem = ReplaceItem(marks, text);
    return true;
}

bool TNvx4SimpleBuffer::Lyrics_CanChangeLyricRightLocation(int32_t ALyric, const TrecNvx4HorzLocation& NewHorzLocation,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Attach_IsLyric(ALyric))
        return false;
    // The index is checked first, as the parse info is looked up by it; the pointer form then does
    // the work and also refuses a null pointer.
    return Lyrics_CanChangeLyricRightLocation(Lyric_GetParseInfoPtrFromAttachIndex(ALyric), NewHorzLocation,
                                              TextReplaceItem);
}

// ===========================================================================
// Moving
// ===========================================================================

bool TNvx4SimpleBuffer::Lyrics_CanMoveLyrics(int32_t ALyric, int32_t ANoteOffset,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // For moves within the score as it stands: the note the syllable is to land on must exist, or
    // the move is refused.
    return _Lyrics_CanMoveLyrics(ALyric, ANoteOffset, true, TextReplaceItem);
}

// Notes typed in move a lyric onto notes the score does not hold yet: then
// the note it moves to need not exist (bTargetMustExist false).
bool TNvx4SimpleBuffer::_Lyrics_CanMoveLyrics(int32_t ALyric, int32_t ANoteOffset, bool bTargetMustExist,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // A syllable has no position of its own in the text. The one at the verse's start moves by the
    // anchor; a later one moves by the step of the syllable before it. Either way the rest of the
    // verse moves along by the same number of notes.
    TextReplaceItem.SetToInvalid();
    int32_t verse = -1, pos = -1;
    if (!Lyric_GetVerseIndexAndBufferPosFromAttachIndex(ALyric, verse, pos))
        return false;
    const int32_t v = Lyric_GetBasicIndexOfVerseStart(verse);
    const int32_t n = Attach_GetBasicIndex(ALyric);
    // A verse without a start has not been placed and cannot be moved. The search for the target
    // note is skipped when the notes are still to be typed in, as it would fail for them.
    if (v < 0 || (bTargetMustExist && Basic_FindNote(n, ANoteOffset) < 0))
        return false;
    if (n == v) {
        TrecNvx4LyricVersePrefix prefix = LyricVerse_GetVersePrefix(verse);
        prefix.HorzLocation = GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(n, ANoteOffset);
        return prefix.HorzLocation.IsValid() && LyricVerse_CanChangeVersePrefix(verse, prefix, TextReplaceItem);
    }
    // A verse's first syllable that is not at the verse's start has no syllable before it in the
    // verse, so there is no step that could be changed.
    if (pos == 0)
        return false;
    const TrecNvx4ABCParseInfo_Lyric* previous = Lyric_GetParseInfoPtrFromAttachIndex(ALyric - 1);
    TrecNvx4HorzLocation step;
    // A step below zero would put the syllable on or before the note of the one in front of it, so
    // it is refused. With one note skipped, an offset of -1 gives 0 and is allowed, while -2 gives
    // -1 and is not.
    if (!previous || !previous->RightLocation.ToHorzLocation().AdjustForRelBarlineNote(ANoteOffset, step) ||
        step.GetRelLocate_BarlineAndNote_NotesCount() < 0)
        return false;
    return Lyrics_CanChangeLyricRightLocation(previous, step, TextReplaceItem);
}

bool TNvx4SimpleBuffer::Lyrics_CanMoveLyrics_All_FromLyric(int32_t ALyric, int32_t ANoteOffset, bool bMoveAllOfAfter,
                                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4ABCTextReplaceItem item;
    // If the syllable itself cannot move, nothing does: the later verses are not planned alone, so
    // they cannot drift away from it.
    if (!Lyrics_CanMoveLyrics(ALyric, ANoteOffset, item))
        return false;
    Append(TextReplaceItems, item);
    if (!bMoveAllOfAfter)
        return true;
    const int32_t number = Lyric_GetVerseNumberRangeFromAttachIndex(ALyric).StartIndex;
    const int32_t own = Lyric_GetVerseBufferIndexFromAttachIndex(ALyric);
    // Only verses found from the next basic index on and under the syllable's verse number are
    // taken. The syllable's own verse is left out, because its remaining syllables already move
    // with the first item and would otherwise be moved twice.
    for (int32_t v : Lyric_GetVerseArray_AfterNote(Attach_GetBasicIndex(ALyric) + 1, number)) {
        const int32_t first = Lyric_GetAttachIndexRangeFromVerseBufferIndex(v).StartIndex;
        // A later verse that cannot move is passed over and the others are still planned, so true
        // does not promise that each of them moved.
        if (v != own && Lyrics_CanMoveLyrics(first, ANoteOffset, item))
            Append(TextReplaceItems, item);
    }
    return true;
}

// Anchors the verse on a note number and keeps the rest of its prefix. Only a negative number is
// refused; whether the score has such a note is not checked, because planners for coming edits
// pass the number the note will have after the edit.
bool TNvx4SimpleBuffer::Lyrics_CanMoveVerse_FromNoteIndex(int32_t VerseIndex, int32_t NewNoteIndex,
                                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(VerseIndex);
    if (!verse || !verse->IsValid() || NewNoteIndex < 0)
        return false;
    TrecNvx4LyricVersePrefix prefix = verse->VersePrefix.Value;
    prefix.HorzLocation.InitializeToNoteIndex(NewNoteIndex);
    return LyricVerse_CanChangeVersePrefix(VerseIndex, prefix, TextReplaceItem);
}

// The verse is moved from the note it was placed on.
bool TNvx4SimpleBuffer::Lyrics_CanMoveVerse_FromNoteOffset(int32_t VerseIndex, int32_t NoteOffset,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const int32_t start = Lyric_GetBasicIndexOfVerseStart(VerseIndex);
    return start >= 0 && Lyrics_CanMoveVerse_FromNoteIndex(VerseIndex, Lyrics_GetNoteIndex(start) + NoteOffset,
                                                           TextReplaceItem);
}

// ===========================================================================
// Breaking and reformatting
// ===========================================================================

bool TNvx4SimpleBuffer::CanBreakLyricVerse(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    int32_t verse = -1, pos = -1;
    // The syllable must stand on a line of the score and belong to a verse; its position within
    // the verse is then what the other form breaks at.
    if (GetLineIndexFromAttachIndex(ALyric) < 0 || !Lyric_GetVerseIndexAndBufferPosFromAttachIndex(ALyric, verse, pos))
        return false;
    return CanBreakLyricVerse(verse, pos, TextReplaceItem);
}

// Splits a verse by inserting a line break and a new prefix in front of the syllable at the given
// position. Nothing is removed: the syllables behind the break simply become those of the new
// verse.
bool TNvx4SimpleBuffer::CanBreakLyricVerse(int32_t ALyricVerseBufferIndex, int32_t BreakPosWithinVerseBuffer,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(ALyricVerseBufferIndex);
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(ALyricVerseBufferIndex);
    const int32_t p = BreakPosWithinVerseBuffer;
    // Position 0 is refused because the first half would be left without syllables. The position
    // has to lie within the parsed syllables and within the attached ones too, since it is turned
    // into an attach index below.
    if (!Lyric_CheckVerseInfo(verse) || p <= 0 || p >= static_cast<int32_t>(verse->LyricsArray.size()) ||
        attach.IsInvalidOrEmpty() || p >= attach.Length)
        return false;
    const int32_t lyric = attach.StartIndex + p;
    TrecNvx4LyricVersePrefix prefix = verse->VersePrefix.Value;
    // The new line is anchored by an absolute place taken from the note its first syllable stands
    // on, so it does not count from the line it was cut off.
    prefix.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNote(Attach_GetBasicIndex(lyric));
    // The new line carries on the same verse, so the number is not shown a second time.
    prefix.VertInfo.bShowVerseNumber = false;
    const TQkRange range = Lyric_GetABCTextRange_All(lyric);
    if (!prefix.HorzLocation.IsValid() || !range.IsValid())
        return false;
    // The insertion is at the start of the syllable's whole range: first the line break, then the
    // prefix, then a blank that parts the prefix from the syllable.
    TextReplaceItem = InsertItem(range.StartIndex, u'\r' + prefix.ToABCText(true) + u' ');
    return true;
}

bool TNvx4SimpleBuffer::CanBreakLyricVerse_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                     TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    NewHighlight = Highlight_Get();
    if (!Selection_IsEmpty() || !Highlight_IsLyric() || !CanBreakLyricVerse(Highlight_GetAttachIndex(), TextReplaceItem))
        return false;
    // The highlight is dropped only when the break succeeds; on refusal the caller gets the
    // present one back.
    NewHighlight.Clear();
    return true;
}

// Breaks each verse once, in front of its first syllable within the given basic indexes. A
// negative ABasicIndex_Max stands for the end of the song that holds the first index.
bool TNvx4SimpleBuffer::CanBreakLyricVerse_FromBasicIndex(int32_t ABasicIndex_From, int32_t ABasicIndex_Max,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndex_From) || (ABasicIndex_Max >= 0 && ABasicIndex_Max < ABasicIndex_From))
        return false;
    const int32_t last =
        ABasicIndex_Max >= 0 ? ABasicIndex_Max : GetBasicIndexRangeOfSongFromBasicIndex(ABasicIndex_From).GetEndIndex();
    if (last < ABasicIndex_From)
        return false;
    const TQkRange range = TQkRange::Create2(ABasicIndex_From, last);
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange within = _Lyric_GetAttachIndexRangeFromBasicIndexRange(v, range);
        TrecNvx4ABCTextReplaceItem item;
        // The attach index is turned into a position within the verse by taking off the verse's
        // own start: with syllables from 40 on and the first one in range at 43, the break is at
        // 3. A verse whose first syllable is the one found gives 0, which CanBreakLyricVerse
        // refuses, so it is not broken there.
        if (within.IsNonEmpty() &&
            CanBreakLyricVerse(v, within.StartIndex - Lyric_GetAttachIndexRangeFromVerseBufferIndex(v).StartIndex, item))
            Append(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// Sets the lyrics of a range apart by breaking in front of it and again behind it. The two
// stretches do not overlap, so the same syllable cannot get two breaks.
bool TNvx4SimpleBuffer::CanBreakLyricVerse_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    // The second call needs a list of its own, because the planner empties the list it is given
    // and would throw away the breaks found by the first.
    TNvx4ABCTextReplaceItems more;
    CanBreakLyricVerse_FromBasicIndex(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(), TextReplaceItems);
    // A range that ends at the last symbol has nothing behind it, and the index after it would not
    // be valid.
    if (ABasicIndexRange.GetEndIndex() < Basic_GetLast())
        CanBreakLyricVerse_FromBasicIndex(ABasicIndexRange.GetEndIndex() + 1, -1, more);
    ABCTextReplaceItems_AddItems(TextReplaceItems, more);
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanBreakLyricVerse_FromCaretOrSelection(TrecNvx4Selection& NewSelection,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The selection handed back is empty in both cases, also when no verse could be broken.
    // Without a selection the breaks are planned from the caret to the end of the song.
    NewSelection = Selection_GetEmpty();
    if (Selection_IsEmpty())
        return CanBreakLyricVerse_FromBasicIndex(GetCaretEditPos(), -1, TextReplaceItems);
    return CanBreakLyricVerse_FromBasicIndexRange(Selection_GetBasicRange(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanBreakLyricVerse_FromStartOfMeasure(int32_t AMeasureIndex,
                                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // An empty or invalid measure range is refused before its start index is used; otherwise the
    // search stays within the measure and does not run on to the end of the song.
    const TQkRange measure = Measure_GetBasicIndexRange(AMeasureIndex);
    return measure.IsNonEmpty() &&
           CanBreakLyricVerse_FromBasicIndex(measure.StartIndex, measure.GetEndIndex(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanBreakLyricVerseEveryMeasure_Range(const TQkRange& AMeasureRange,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(AMeasureRange))
        return false;
    for (int32_t m = AMeasureRange.StartIndex; m <= AMeasureRange.GetEndIndex(); ++m) {
        // Each measure gets a fresh list, as the planner clears what it is given. A measure
        // without a syllable to break at adds nothing and does not stop the others.
        TNvx4ABCTextReplaceItems items;
        CanBreakLyricVerse_FromStartOfMeasure(m, items);
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanBreakLyricVerseEveryMeasure_SelectionOrCaret(TrecNvx4Selection& NewSelection,
                                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    NewSelection = Selection_GetEmpty();
    // The measures come from the selection or the caret; if that range is not valid, the range
    // form refuses it.
    return CanBreakLyricVerseEveryMeasure_Range(Selection_GetMeasureRange(false), TextReplaceItems);
}

// Lays the syllables out again from fromLyric to the verse's end by giving each a new step. The
// first one keeps its note. True is answered even when the list stays empty, for example when no
// further place is found.
bool TNvx4SimpleBuffer::CanReformatLyricsVerseFromPos(int32_t fromLyric, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    int32_t verse = -1, pos = -1;
    if (!Lyric_GetVerseIndexAndBufferPosFromAttachIndex(fromLyric, verse, pos))
        return false;
    const TrecNvx4ABCParseInfo_Lyrics_Verse* info = Lyric_GetVerseBufferPtrFromVerseBufferIndex(verse);
    int32_t f = Attach_GetBasicIndex(fromLyric);
    if (!Lyric_CheckVerseInfo(info) || f < 0)
        return false;
    for (int32_t k = pos; k < static_cast<int32_t>(info->LyricsArray.size()); ++k) {
        int32_t skipped = 0;
        // The search goes on from the place just found, not from where the next syllable stands
        // now, so each step builds on the new layout. The step written to syllable k is the number
        // of notes skipped on the way to the place of syllable k + 1.
        f = FindNextLyricPos(f, true, true, true, skipped);
        // When the score has no further place, the remaining syllables keep the steps they have.
        if (f < 0)
            break;
        TrecNvx4HorzLocation step;
        // The step is given as zero barlines plus the notes skipped, so it counts from the
        // syllable's own note.
        step.InitializeToRelLocate_BarlineAndNote(0, skipped);
        TrecNvx4ABCTextReplaceItem item;
        if (!Lyrics_CanChangeLyricRightLocation(&info->LyricsArray[k], step, item))
            break;
        Append(TextReplaceItems, item);
    }
    return true;
}

bool TNvx4SimpleBuffer::CanReformatLyricsVerseFromPos_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The highlight is tested first, since its attach index is taken to be that of a lyric.
    return Highlight_IsLyric() && CanReformatLyricsVerseFromPos(Highlight_GetAttachIndex(), TextReplaceItems);
}

// ===========================================================================
// Merging verses
// ===========================================================================

bool TNvx4SimpleBuffer::CanMergeAllVerses(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                          const TQkRange& VerseStartBasicIndexRange) const
{
    TextReplaceItems.clear();
    const TQkRange numbers = Lyric_GetVerseNumberRange(VerseStartBasicIndexRange);
    // Verses are merged separately for each number, as only lines of the same number continue one
    // another. The validity test stands in the loop condition, so an invalid range of numbers runs
    // no round at all.
    for (int32_t k = numbers.StartIndex; numbers.IsValid() && k <= numbers.GetEndIndex(); ++k) {
        TNvx4ABCTextReplaceItems items;
        CanMergeAllVersesWithSameVerseNumber(k, items, VerseStartBasicIndexRange);
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanMergeAllVerses_Range(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                const TQkRange& VerseStartBasicIndexRange) const
{
    TextReplaceItems.clear();
    // Unlike CanMergeAllVerses, this form refuses a range that does not lie within the score
    // before any verse number is looked up.
    return Basic_CheckIndex(VerseStartBasicIndexRange) && CanMergeAllVerses(TextReplaceItems, VerseStartBasicIndexRange);
}

// Joins the lines of one verse number into the first of them: its text is rewritten with all the
// syllables, and the other lines are deleted. The joined verse keeps the first line's prefix, so
// the steps between the old lines have to be worked out here.
bool TNvx4SimpleBuffer::CanMergeAllVersesWithSameVerseNumber(int32_t VerseNumber,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                             const TQkRange& BasicIndexRange) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(BasicIndexRange))
        return false;
    const bool bOneLine = Line_IsAtSameLine_FromBasicIndexRange(BasicIndexRange);
    std::vector<int32_t> run;
    for (int32_t v : Lyric_GetVerseArray(BasicIndexRange, VerseNumber)) {
        const TrecNvx4LyricVersePrefix_VertInfo& vert = Lyric_GetVerseBufferPtrFromVerseBufferIndex(v)->VersePrefix.Value.VertInfo;
        // The run ends at the first verse that covers several numbers, sits at a height other than
        // its number's, or is in a system of several parts while the range spans more than one
        // line. It stops there instead of skipping that verse, so no later line is joined across
        // it.
        if (vert.VerseCount > 1 || vert.RealVertLocationNotSameWithVerseNumber() ||
            (System_IsMultiParts_FromBasicIndex(Lyric_GetBasicIndexOfVerseStart(v)) && !bOneLine))
            break;
        run.push_back(v);
    }
    // Joining needs two lines at least; a single one is left as it is.
    if (run.size() < 2)
        return false;
    // A copy is worked on, since the planner changes nothing in the buffer.
    TrecNvx4ABCParseInfo_Lyrics_Verse joined = *Lyric_GetVerseBufferPtrFromVerseBufferIndex(run.front());
    int32_t lastNote = Lyric_GetBasicIndexRangeFromVerseBufferIndex(run.front()).GetEndIndex();
    TNvx4ABCTextReplaceItems deletions;
    for (size_t k = 1; k < run.size(); ++k) {
        const TrecNvx4ABCParseInfo_Lyrics_Verse& absorbed = *Lyric_GetVerseBufferPtrFromVerseBufferIndex(run[k]);
        // The absorbed line loses its anchor, so the last syllable so far must lead to that line's
        // first note by its step. This has to happen before the insertion: afterwards back() would
        // be the last syllable of the absorbed line.
        joined.LyricsArray.back().RightLocation.NotesCount =
            Lyrics_GetSkipNoteCount(lastNote, Lyric_GetBasicIndexOfVerseStart(run[k]));
        joined.LyricsArray.insert(joined.LyricsArray.end(), absorbed.LyricsArray.begin(), absorbed.LyricsArray.end());
        // The next round measures from the end of the line just absorbed, which is now the end of
        // the joined verse.
        lastNote = Lyric_GetBasicIndexRangeFromVerseBufferIndex(run[k]).GetEndIndex();
        TrecNvx4ABCTextReplaceItem item;
        if (CanDeleteLyricsVerse(run[k], item))
            Append(deletions, item);
    }
    // The replacement covers only the first line's own text, and each absorbed line is deleted by
    // an item of its own, so whatever stands between the lines in the section is not overwritten.
    Append(TextReplaceItems, ReplaceItem(joined.ABCTextRange, joined.ToABCText()));
    ABCTextReplaceItems_AddItems(TextReplaceItems, deletions);
    return true;
}

// ===========================================================================
// Keeping lyrics on their notes
// ===========================================================================

bool TNvx4SimpleBuffer::ProcessLyric_WhenConvertRangeToGraceOrChord(const TQkRange& BasicRange, bool bForChord,
                                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The whole range must be notes, because its length is used below as the number of notes that
    // disappear from the count.
    if (!Basic_CheckIndex(BasicRange) || !_AllIsNote(BasicRange))
        return false;
    const int32_t notes = BasicRange.Length;
    // A chord counts as one note, while notes turned into graces no longer count. Three notes made
    // into a chord move what follows by 1 - 3 = -2, and made into graces by -3.
    const int32_t offset = bForChord ? 1 - notes : -notes;
    TNoteNumbers numbers(*this);
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const int32_t start = Lyric_GetBasicIndexOfVerseStart(v);
        TrecNvx4ABCTextReplaceItem item;
        // Only verses that start behind the range are anchored anew. Their present note number
        // plus the negative offset is the number their first note has after the conversion.
        if (start > BasicRange.GetEndIndex() && Lyrics_CanMoveVerse_FromNoteIndex(v, numbers.Of(start) + offset, item))
            Append(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

// Plans the anchors and steps for notes coming in at ABasicIndex, before the score itself changes.
// The list is added to and not cleared, so the caller can gather several plans in it; the answer
// tells only whether this call added something.
bool TNvx4SimpleBuffer::Lyrics_CanKeepAligned(int32_t ABasicIndex, int32_t NoteOffset,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    const int32_t i = ABasicIndex;
    const TNvx4LyricLockMode mode = GetReferences().LyricLockMode;
    if (mode == llmNo || SectionInfo_IndexOf_FromBasicIndex(i) < 0)
        return false;
    // Both flags must be known for all verses before the first one is planned, because under
    // automatic locking a verse's treatment depends on the others; hence the separate pass.
    bool bAnyCovers = false, bAnyStarts = false;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        bAnyCovers = bAnyCovers || Lyric_VerseIsIncludeBasicIndex(v, i);
        bAnyStarts = bAnyStarts || Lyric_VerseIsStartFromBasicIndex(v, i);
    }
    TNoteNumbers numbers(*this);
    bool bAny = false;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
        // A verse that ends before the index has no syllable at or behind the change and stays as
        // it is.
        if (basic.IsInvalidOrEmpty() || basic.GetEndIndex() < i)
            continue;
        // Under automatic locking a verse that includes the index is left alone only when some
        // verse covers it and none starts there. With one verse over 10 to 20 and the change at
        // 15, that verse is left while one starting at 30 moves; if another verse starts at 15,
        // all of them move. Under llmYes each one moves.
        const bool bTaken = mode == llmYes || !bAnyCovers || bAnyStarts || !basic.Include(i);
        if (!bTaken)
            continue;
        TrecNvx4ABCTextReplaceItem item;
        // A verse starting at or behind the index moves by its anchor. One that started earlier
        // keeps its anchor, and only its syllables after the index move, by the step in front of
        // them; the target note need not exist, as the new notes are not in the score yet.
        if (basic.StartIndex >= i)
            Lyrics_CanMoveVerse_FromNoteIndex(v, numbers.Of(Lyric_GetBasicIndexOfVerseStart(v)) + NoteOffset, item);
        else
            _Lyrics_CanMoveLyrics(Lyric_GetFirstLyricAfterNote(v, i), NoteOffset, false, item);
        // Append has to stand before bAny: the other way round, the first success would keep all
        // later items out of the list.
        bAny = Append(TextReplaceItems, item) || bAny;
    }
    return bAny;
}

// Plans for the deletion of a single symbol and adds to the caller's list. NoteOffset serves the
// verses that start behind it; a verse that includes the symbol is planned by
// Lyrics_CanDeleteLyric, which takes the deleted note off itself.
bool TNvx4SimpleBuffer::Lyrics_CanKeepAligned_DeleteAt(int32_t ABasicIndex, int32_t NoteOffset,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    const int32_t i = ABasicIndex;
    const TNvx4LyricLockMode mode = GetReferences().LyricLockMode;
    if (mode == llmNo || SectionInfo_IndexOf_FromBasicIndex(i) < 0)
        return false;
    TNoteNumbers numbers(*this);
    bool bAny = false;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
        // Verses that end before the symbol are not touched, and automatic locking also leaves a
        // verse that includes it, so its syllables shift over the remaining notes.
        if (basic.IsInvalidOrEmpty() || basic.GetEndIndex() < i || (mode == llmAuto && basic.Include(i)))
            continue;
        if (basic.StartIndex > i) {
            TrecNvx4ABCTextReplaceItem item;
            Lyrics_CanMoveVerse_FromNoteIndex(v, numbers.Of(Lyric_GetBasicIndexOfVerseStart(v)) + NoteOffset, item);
            bAny = Append(TextReplaceItems, item) || bAny;
            continue;
        }
        // Lyrics_CanDeleteLyric clears its list, so it gets its own and the items gathered for
        // earlier verses are kept. Its answer can be true with nothing planned, which is why the
        // list is tested instead.
        TNvx4ABCTextReplaceItems items;
        Lyrics_CanDeleteLyric(v, i, items);
        bAny = bAny || !items.empty();
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return bAny;
}

// A verse the range cuts in part (under llmYes) loses its syllables on the
// deleted notes and keeps the others on their notes: the step of its last
// syllable before the range loses the notes deleted, and a verse that
// started inside the range starts at its first syllable after it.
bool TNvx4SimpleBuffer::Lyrics_KeepAligned_CutVerse(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Only notes are counted, since steps and note numbers pass over rests, barlines and other
    // symbols in the range.
    const int32_t deletedNotes = CountNotes(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex());
    const TQkRange inside = _Lyric_GetAttachIndexRangeFromBasicIndexRange(AVerseBufferIndex, ABasicIndexRange);
    bool bAny = false;
    TrecNvx4ABCTextReplaceItem item;
    // The same item is used over and over; that works because each planner makes it invalid before
    // it starts, so nothing is left over from the round before.
    for (int32_t k = 0; inside.IsValid() && k < inside.Length; ++k)
        if (CanDeleteLyric_FromLyric(inside.StartIndex + k, item))
            bAny = Append(TextReplaceItems, item) || bAny;
    const int32_t before = Lyric_FindPrev(AVerseBufferIndex, ABasicIndexRange.StartIndex);
    const int32_t after = Lyric_FindNext(AVerseBufferIndex, ABasicIndexRange.GetEndIndex());
    // Without a syllable behind the range there is nothing to hold in place, and when no note is
    // deleted the present steps and anchor stay right.
    if (after < 0 || deletedNotes == 0)
        return bAny;
    const int32_t afterNote = Attach_GetBasicIndex(after);
    // The verse began inside the range, so its anchor moves to the first syllable that is left. If
    // that is on note number 12 and three notes are deleted before it, the anchor becomes 12 - 3 =
    // 9.
    if (before < 0) {
        if (Lyrics_CanMoveVerse_FromNoteIndex(AVerseBufferIndex, Lyrics_GetNoteIndex(afterNote) - deletedNotes, item))
            bAny = Append(TextReplaceItems, item) || bAny;
        return bAny;
    }
    TrecNvx4HorzLocation step;
    // The step has to span the syllables deleted in between, so it is measured from the last one
    // before the range to the first one after it. With notes 8 to 10 deleted and syllables left on
    // 5 and 12, six notes lie between them, and 6 - 3 = 3 remain to be skipped.
    step.InitializeToSkipNoteCount(Lyrics_GetSkipNoteCount(Attach_GetBasicIndex(before), afterNote) - deletedNotes);
    // A step below zero cannot be written, so the old one is then kept.
    if (step.GetRelLocate_BarlineAndNote_NotesCount() >= 0 && Lyrics_CanChangeLyricRightLocation(before, step, item))
        bAny = Append(TextReplaceItems, item) || bAny;
    return bAny;
}

// Plans for the deletion of a range and adds to the caller's list. NoteOffset is applied to verses
// behind the range only; a verse cut in part counts the deleted notes for itself.
bool TNvx4SimpleBuffer::Lyrics_CanKeepAligned_DeleteRange(const TQkRange& ABasicIndexRange, int32_t NoteOffset,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    const TQkRange r = ABasicIndexRange;
    const TNvx4LyricLockMode mode = GetReferences().LyricLockMode;
    if (mode == llmNo || !Basic_CheckIndex(r))
        return false;
    TNoteNumbers numbers(*this);
    bool bAny = false;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
        if (basic.IsInvalidOrEmpty() || basic.GetEndIndex() < r.StartIndex)
            continue;
        const bool bWhole = r.Include(basic);
        const bool bMeets = basic.IntersectsWith(r);
        // Automatic locking leaves a verse that the range cuts in part; its syllables then fall on
        // the notes that remain. A verse lying wholly inside is still deleted.
        if (mode == llmAuto && !bWhole && bMeets)
            continue;
        TrecNvx4ABCTextReplaceItem item;
        // Three cases are left here: a verse behind the range moves by its anchor, one wholly
        // inside goes with its notes, and any other overlaps the range in part and is cut. The
        // last case is not reached under llmAuto, because of the test above.
        if (basic.StartIndex > r.GetEndIndex()) {
            Lyrics_CanMoveVerse_FromNoteIndex(v, numbers.Of(Lyric_GetBasicIndexOfVerseStart(v)) + NoteOffset, item);
            bAny = Append(TextReplaceItems, item) || bAny;
        } else if (bWhole) {
            CanDeleteLyricsVerse(v, item);
            bAny = Append(TextReplaceItems, item) || bAny;
        } else {
            // The call stands before bAny so that it is made for each cut verse, even when
            // something has been planned already. It adds straight to the shared list, which it
            // does not clear.
            bAny = Lyrics_KeepAligned_CutVerse(v, r, TextReplaceItems) || bAny;
        }
    }
    return bAny;
}
