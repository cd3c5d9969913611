// The planners that change one property of existing notes (pitch, octave,
// accidental, duration, underlines, articulation, grace and chord pitches,
// drum character) or of any basic symbol (control options, hide level), and
// the restoring of a range's plain style.
//
// A worker rewrites one token of one note and leaves the rest of its text
// as it is; the token ranges come from the symbol text map, an empty range
// being where a missing token is written. A range variant asks its worker
// at every index and skips what the worker refuses (rests in a pitch
// change, barlines in a duration change): it refuses only when no item at
// all results.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>

namespace {

// An attached branch whose vertical offset lies this close to 0 (in digit
// heights) stands on its note's line: restoring the style deletes it.
constexpr float BranchOnLineOffsetCoef = 0.1f;

// The item that writes AText over the token ARange of AText_Document; false
// for an invalid range and for an edit that would change nothing.
bool TokenItem(const QString& AText_Document, const TQkRange& ARange, const QString& AText,
               TrecNvx4ABCTextReplaceItem& AItem)
{
    // Cleared before any test, so that each false return leaves an invalid item and a caller that
    // reuses its item can't apply the one from an earlier plan.
    AItem.SetToInvalid();
    if (!ARange.IsValid())
        return false;
    // Compared in place: the spacing and hide-level tools ask this for every
    // selected symbol.
    const QStringView old = ABC_RangeIsValid(AText_Document, ARange)
                                ? QStringView(AText_Document).mid(ARange.StartIndex, ARange.Length)
                                : QStringView();
    // Where ABC_RangeIsValid refuses the range, old is a null view, which Qt holds equal to an
    // empty string. Writing an empty text there gives no item, while a text with characters still
    // does.
    if (old == AText)
        return false;
    AItem.Initialize(ARange, AText);
    return true;
}

// The note record at ABasicIndex; null for any other symbol.
const TrecNvx4SymbolNote* NoteRec(const TNvx4SimpleBuffer& ABuffer, int32_t ABasicIndex)
{
    // The pointer leads into the symbol that the buffer holds, so it must not outlive a change of
    // the symbols. Planners that need a changed record or pitch list work on a copy of it.
    const auto* note = Symbol_As<TNvx4SymbolNote>(ABuffer.Basic_GetSymbol(ABasicIndex));
    return note ? &note->SymbolRec : nullptr;
}

} // namespace

// ===========================================================================
// Pitches and accidentals
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeNote_Pitch(int32_t ANote, const TrecNvx4Pitch& NewPitch,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // The new pitch goes over the whole pitches token, so a chord is left with this one pitch.
    // Rests are not sorted out here; callers that must keep them test for them first.
    TextReplaceItem.SetToInvalid();
    return Basic_IsNote(ANote) && TokenItem(FABCBuffer->GetABCText(), GetABCTextRangeForNote_Pitches(ANote),
                                            Pitch_ToABCText(NewPitch), TextReplaceItem);
}

// Writes the list as the note's complete set of pitches, not as an addition to it. An empty list
// is refused before any text is made, so a caller that has taken away the last pitch gets false
// and the note stays as it was.
bool TNvx4SimpleBuffer::CanChangeNote_Pitches(int32_t ANote, const TNvx4PitchArray& NewPitches,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return Basic_IsNote(ANote) && !NewPitches.empty() &&
           TokenItem(FABCBuffer->GetABCText(), GetABCTextRangeForNote_Pitches(ANote),
                     ChordPitches_ToABCText(NewPitches), TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_Pitch_Range(const TQkRange& ABasicIndexRange, const TrecNvx4Pitch& NewPitch,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Rests stay rests.
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, auto& AItem) {
        // The rest test has to stand in front of the worker: CanChangeNote_Pitch asks just
        // Basic_IsNote, and a rest that passes as a note would be given the pitch.
        return !Basic_IsNote_Rest(i) && CanChangeNote_Pitch(i, NewPitch, AItem);
    });
}

// Needs a selection; there is no fallback to the caret. NewSelection is written on success alone,
// so after a refusal it still holds what the caller had in it.
bool TNvx4SimpleBuffer::CanChangeNote_Pitch_Selection(const TrecNvx4Pitch& NewPitch,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (InternalStatus.IsEmpty_Selection() ||
        !CanChangeNote_Pitch_Range(Selection_GetBasicRange(), NewPitch, TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    NewSelection.ClearToTail();
    return true;
}

// Takes the note's main pitch, swaps the accidental and has CanChangeNote_Pitch write the result,
// so the other parts of the pitch go back as they were. An accidental that leads to the same text
// gives no item.
bool TNvx4SimpleBuffer::CanChangeNote_SetAccidental(int32_t ANote, TNvx4Accidental NewValue,
                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SymbolNote* rec = NoteRec(*this, ANote);
    // Chords must be kept out because the write below puts one pitch over the whole token: the
    // other pitches of the chord would be lost. Rests and drum notes are refused along with them.
    if (!rec || rec->IsChord() || rec->IsRest() || rec->IsDrum())
        return false;
    TrecNvx4Pitch pitch = rec->GetMainNotePitch();
    pitch.Accidental = NewValue;
    return CanChangeNote_Pitch(ANote, pitch, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_SetAccidental_Range(const TQkRange& ABasicIndexRange, TNvx4Accidental NewValue,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems,
                     [&](int32_t i, auto& AItem) { return CanChangeNote_SetAccidental(i, NewValue, AItem); });
}

// Refuses while a highlight exists. The list is cleared beforehand because the && skips the range
// planner in that case, and old items would otherwise survive the refusal.
bool TNvx4SimpleBuffer::CanChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental NewValue,
                                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return InternalStatus.IsEmpty_Highlight() &&
           CanChangeNote_SetAccidental_Range(GetBasicIndexRangeFromSelection(false), NewValue, TextReplaceItems);
}

// Decides one accidental for the whole range and sets it on all notes that can take one, rather
// than toggling them one by one. Notes that differed before therefore end up alike.
bool TNvx4SimpleBuffer::CanChangeNote_ToggleAccidental_CaretOrSelection(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Highlight())
        return false;
    const TQkRange range = GetBasicIndexRangeFromSelection(false);
    // The loop reads both ends of the range, so an invalid one has to be turned away before it.
    if (!Basic_CheckIndex(range))
        return false;
    // Stays ssNone when the range holds no single pitched note. The toggled value then does no
    // harm, since CanChangeNote_SetAccidental refuses the same symbols that the loop passes over
    // and the result is false.
    TNvx4Accidental accidental = ssNone;
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        const TrecNvx4SymbolNote* rec = NoteRec(*this, i);
        if (rec && !rec->IsChord() && !rec->IsRest() && !rec->IsDrum()) {
            accidental = rec->GetMainNotePitch().Accidental;
            // The first note that passes the tests decides. If it has a sharp and the next note
            // has none, both get what Accidental_Toggle makes of the sharp.
            break;
        }
    }
    Accidental_Toggle(accidental);
    // The callee works out the range again from the selection. Nothing changes in between, so it
    // covers the same symbols as the loop above.
    return CanChangeNote_SetAccidental_CaretOrSelection(accidental, TextReplaceItems);
}

// ===========================================================================
// Octaves
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeNote_Octave(int32_t ABasicIndex, bool bDecrease,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SymbolNote* note = NoteRec(*this, ABasicIndex);
    if (!note || note->IsRest() || note->IsDrum())
        return false;
    // The octave methods change the record they are called on, so they work on a copy while the
    // buffer's own note stays untouched. When they return false, for whatever limit they keep, no
    // item is planned.
    TrecNvx4SymbolNote rec = *note;
    if (bDecrease ? !rec.DecreaseOctave() : !rec.IncreaseOctave())
        return false;
    const QString& text = FABCBuffer->GetABCText();
    // Both token ranges go into the rewrite, and one range with one text comes out, so that a
    // single item carries the new octave of the grace pitches and the main pitches together. The
    // && matters: hull and hullText are read once the rewrite has reported success.
    TQkRange hull;
    QString hullText;
    return SymbolNote_RewriteGraceAndPitches(text, GetABCTextRangeForNote_Grace(ABasicIndex),
                                             GetABCTextRangeForNote_Pitches(ABasicIndex), rec, hull, hullText) &&
           TokenItem(text, hull, hullText, TextReplaceItem);
}

// Acts on the symbol at the caret and refuses while there is a selection, which
// CanChangeNote_Octave_Selection handles. A caret position without a note needs no test here, as
// NoteRec gives null for it.
bool TNvx4SimpleBuffer::CanChangeNote_Octave_Caret(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return InternalStatus.IsEmpty_Selection() && CanChangeNote_Octave(GetCaretEditPos(), bDecrease, TextReplaceItem);
}

// The notes are shifted independently. One that can't go further is skipped while the others still
// move, so the intervals between the selected notes may change.
bool TNvx4SimpleBuffer::CanChangeNote_Octave_Selection(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return !InternalStatus.IsEmpty_Selection() &&
           PlanEachIndex(Selection_GetBasicRange(), TextReplaceItems,
                     [&](int32_t i, auto& AItem) { return CanChangeNote_Octave(i, bDecrease, AItem); });
}

// ===========================================================================
// Durations and underlines
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeNote_SetDuration(int32_t ANote, TNvx4Duration NewDuration,
                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Rests are not excluded, so a rest that counts as a note gets the new duration too. If the
    // duration's text is empty, an existing token is deleted, and a note without a token gives no
    // item.
    TextReplaceItem.SetToInvalid();
    return Basic_IsNote(ANote) && TokenItem(FABCBuffer->GetABCText(), GetABCTextRangeForNote_Duration(ANote),
                                            Duration_ToABCText(NewDuration), TextReplaceItem);
}

// Stricter than the caret-or-selection variant: neither a selection nor a highlight may exist, and
// the plan is one item instead of a list.
bool TNvx4SimpleBuffer::CanChangeNote_SetDuration_Caret(TNvx4Duration NewDuration,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return InternalStatus.IsEmpty_SelectionAndHighlight() &&
           CanChangeNote_SetDuration(GetCaretEditPos(), NewDuration, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_SetDuration_Range(const TQkRange& ABasicIndexRange, TNvx4Duration NewDuration,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems,
                     [&](int32_t i, auto& AItem) { return CanChangeNote_SetDuration(i, NewDuration, AItem); });
}

// The range planner does the work for caret and selection alike; what is tested here is that no
// highlight exists.
bool TNvx4SimpleBuffer::CanChangeNote_SetDuration_CaretOrSelection(TNvx4Duration NewDuration,
                                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return InternalStatus.IsEmpty_Highlight() &&
           CanChangeNote_SetDuration_Range(GetBasicIndexRangeFromSelection(false), NewDuration, TextReplaceItems);
}

// Reads the caret note's duration, toggles the copy and plans it as a normal duration change. It
// uses Duration_ToggleUnderline, whereas the range variant uses Duration_ToggleUnderline_Plain, so
// the two need not give the same result for the same note.
bool TNvx4SimpleBuffer::CanChangeNote_ToggleUnderline_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const int32_t note = GetCaretEditPos();
    // The Basic_IsNote test also guards the dereference of the symbol below.
    if (!InternalStatus.IsEmpty_Selection() || !Basic_IsNote(note))
        return false;
    TNvx4Duration duration = Basic_GetSymbol(note)->GetDuration();
    Duration_ToggleUnderline(duration);
    return CanChangeNote_SetDuration(note, duration, TextReplaceItem);
}

// An underline count is turned into a complete duration, which replaces what each note had. It is
// not added to the underlines already there.
bool TNvx4SimpleBuffer::CanSetUnderline_Range(const TQkRange& ABasicIndexRange, int32_t ACount,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return CanChangeNote_SetDuration_Range(ABasicIndexRange, Duration_FromUnderlineCount(ACount), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanSetUnderline_CaretOrSelection(int32_t ACount, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const
{
    if (!CanSetUnderline_Range(GetBasicIndexRangeFromSelection(false), ACount, TextReplaceItems))
        return false;
    // On success the selection is dropped, unlike in CanToggleUnderline_Selection, which keeps it.
    NewSelection = Selection_GetEmpty();
    return true;
}

// Finds one target duration for the whole range and writes it to all notes in it, so a mixed range
// comes out uniform instead of having each note flipped separately.
bool TNvx4SimpleBuffer::CanToggleUnderline_Range(const TQkRange& ABasicIndexRange,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    TNvx4Duration duration = sdNone;
    // The return value is not looked at: what counts is the duration left in the variable, which
    // is sdNone if the call doesn't write to it.
    _AllIsNoteAndSameDuration(ABasicIndexRange, duration);
    Duration_ToggleUnderline_Plain(duration);
    // The loop also ends at the first index without a symbol. Symbols that are no notes are
    // refused by CanChangeNote_SetDuration and passed over, as are notes that already have the
    // target duration.
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex() && Basic_GetSymbol(i); ++i) {
        TrecNvx4ABCTextReplaceItem item;
        if (CanChangeNote_SetDuration(i, duration, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanToggleUnderline_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                     TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (InternalStatus.IsEmpty_Selection() || !CanToggleUnderline_Range(Selection_GetBasicRange(), TextReplaceItems))
        return false;
    // The selection is handed back unchanged, so that another toggle can act on the same notes.
    NewSelection = InternalStatus.Selection;
    return true;
}

// ===========================================================================
// Articulations, grace and chord pitches
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeNote_ToggleArticulation(int32_t ABasicIndex,
                                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The selection is tested here and not in the caret variant, so a selection blocks the toggle
    // for any index passed in.
    if (!InternalStatus.IsEmpty_Selection() || !Basic_IsNote(ABasicIndex))
        return false;
    std::vector<int32_t> marks;
    // The articulations are attached symbols of the note, mixed with attachments of other kinds,
    // so they have to be picked out before they can be counted.
    for (const int32_t attach : GetAttachIndexArray(ABasicIndex))
        if (Attach_IsArticulation(attach))
            marks.push_back(attach);
    const QString& text = FABCBuffer->GetABCText();
    // Without a mark the cycle starts with mfsaBoYin, written where the note's articulations
    // belong.
    if (marks.empty())
        return TokenItem(text, GetABCTextRangeForNote_Articulations(ABasicIndex), Articulation_ToABCText(mfsaBoYin),
                         TextReplaceItem);
    // With two or more marks nothing tells which one to change, so the toggle refuses. Below this
    // line marks holds exactly one index.
    if (marks.size() > 1)
        return false;
    const auto* mark = Symbol_As<TNvx4SymbolArticulation>(Attach_GetSymbol(marks.front()));
    if (!mark)
        return false;
    TNvx4Articulation next = mark->GetArticulation();
    // Articulation_Toggle changes next in place. When it returns false the new text is empty, and
    // TokenItem then plans the deletion of the mark: this is how the cycle gets back to a note
    // without one.
    const QString newText = Articulation_Toggle(next) ? Articulation_ToABCText(next) : QString();
    return TokenItem(text, GetABCTextRangeFromAttachIndex(marks.front(), TGPPointF(0, 0)), newText, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_ToggleArticulation_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanChangeNote_ToggleArticulation(GetCaretEditPos(), TextReplaceItem);
}

// Toggles one grace pitch: the list is copied, APitch is added or removed, and the whole grace
// token is written anew. Taking away the last pitch is possible, because CanSetPitchesOfLeftGrace
// accepts an empty list.
bool TNvx4SimpleBuffer::CanChangeNote_AddOrRemoveGracePitch(int32_t ABasicIndex, const TrecNvx4Pitch& APitch,
                                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SymbolNote* rec = NoteRec(*this, ABasicIndex);
    if (!rec)
        return false;
    TNvx4PitchArray grace = rec->GetGracePitches();
    return GracePitches_AddOrRemove(grace, APitch) && CanSetPitchesOfLeftGrace(ABasicIndex, grace, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_AddOrRemoveGracePitch_Caret(const TrecNvx4Pitch& APitch,
                                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return InternalStatus.IsEmpty_SelectionAndHighlight() &&
           CanChangeNote_AddOrRemoveGracePitch(GetCaretEditPos(), APitch, TextReplaceItem);
}

// Toggles one pitch of the chord in a copy of the list and rewrites the whole pitches token.
// Unlike with grace pitches, a list that became empty is refused, by CanChangeNote_Pitches.
bool TNvx4SimpleBuffer::CanChangeNote_AddOrRemoveChordPitch(int32_t ABasicIndex, const TrecNvx4Pitch& APitch,
                                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SymbolNote* rec = NoteRec(*this, ABasicIndex);
    // Drum and normal pitches never meet in one chord through this planner: a drum pitch can't be
    // added, and a drum note can't take further pitches.
    if (Basic_IsEmpty() || APitch.IsDrum() || !rec || rec->IsDrum())
        return false;
    TNvx4PitchArray pitches = rec->GetPitches();
    // Whether the chord may hold the same pitch twice is a document option, so the same call can
    // give different results in two documents.
    return ChordPitches_AddOrRemove(pitches, APitch, GetDocOptions().Param_Chord.bEnableSamePitch) &&
           CanChangeNote_Pitches(ABasicIndex, pitches, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeNote_AddOrRemoveChordPitch_Caret(const TrecNvx4Pitch& APitch,
                                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return !Basic_IsEmpty() && InternalStatus.IsEmpty_Selection() &&
           CanChangeNote_AddOrRemoveChordPitch(GetCaretEditPos(), APitch, TextReplaceItem);
}

// Replaces the complete grace token. The list may be empty, which
// CanChangeNote_AddOrRemoveGracePitch relies on when the last grace pitch goes.
bool TNvx4SimpleBuffer::CanSetPitchesOfLeftGrace(int32_t ABasicIndex, const TNvx4PitchArray& APitches,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return Basic_IsNote(ABasicIndex) && TokenItem(FABCBuffer->GetABCText(), GetABCTextRangeForNote_Grace(ABasicIndex),
                                                  GracePitches_ToABCText(APitches), TextReplaceItem);
}

// ===========================================================================
// Drum notes
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeNoteToDrum(int32_t ANote, const QString& DrumChar, bool bUseCoreFont,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The note must have a place for its pitches, since the drum pitch is written there. It covers
    // the whole token, so a chord turns into a single drum note.
    if (!Basic_IsNote(ANote) || !GetABCTextRangeForNote_Pitches(ANote).IsValid())
        return false;
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToDrumPitch(DrumChar, bUseCoreFont);
    return CanChangeNote_Pitch(ANote, pitch, TextReplaceItem);
}

// Moves a drum note to the neighbouring character code. Just the first UTF-16 unit of DrumChar
// changes: 0x0041 becomes 0x0042, or 0x0040 with bPrevChar. Further units and the font choice are
// kept.
bool TNvx4SimpleBuffer::CanAdjustDrumChar(int32_t ABasicIndex, bool bPrevChar,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SymbolNote* rec = NoteRec(*this, ABasicIndex);
    if (!rec || !rec->IsDrum())
        return false;
    const TrecNvx4DrumPitch& drum = rec->GetMainNotePitch().DrumPitch;
    if (drum.DrumChar.isEmpty())
        return false;
    const char16_t code = drum.DrumChar.at(0).unicode();
    // Stops at both ends of the 16-bit range. Without this the cast below would wrap round: 0 - 1
    // would become 0xFFFF, and 0xFFFF + 1 would become 0.
    if (bPrevChar ? code == 0 : code == 0xFFFF)
        return false;
    QString chars = drum.DrumChar;
    chars[0] = QChar(char16_t(bPrevChar ? code - 1 : code + 1));
    return CanChangeNoteToDrum(ABasicIndex, chars, drum.bUseCoreFont, TextReplaceItem);
}

// ===========================================================================
// Control options, hiding and restoring the style
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeControlOptions(int32_t ABasicIndex, const TrecNvx4SymbolControlOptions& NewValue,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    // Works for any basic symbol, not just notes. The whole options token is replaced, so NewValue
    // has to carry the options that should stay as well as the changed one.
    return symbol && TokenItem(FABCBuffer->GetABCText(), GetABCTextRangeForAllSymbol_ControlOptions(symbol),
                               NewValue.ToABCText(), TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeHideLevel(int32_t ABasicIndex, TNvx4SymbolHideLevel AHideLevel,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    // Null covers two cases, an index without a symbol and a symbol that has no control options;
    // both are refused.
    const TrecNvx4SymbolControlOptions* current = symbol ? symbol->GetControlOptionsPtr() : nullptr;
    if (!current)
        return false;
    // Starts from the current options, because the write replaces them all: a fresh record would
    // reset the symbol's other settings along with the hide level.
    TrecNvx4SymbolControlOptions options = *current;
    options.SetHideLevel(AHideLevel);
    return CanChangeControlOptions(ABasicIndex, options, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeHideLevel_Range(const TQkRange& ABasicIndexRange, TNvx4SymbolHideLevel AHideLevel,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems,
                     [&](int32_t i, auto& AItem) { return CanChangeHideLevel(i, AHideLevel, AItem); });
}

// Plans two kinds of edits in one list: symbols get the hide level shlNone, and attached branches
// lying on the line are deleted. Either kind alone is enough for success.
bool TNvx4SimpleBuffer::CanRestoreStyleAndColor_FromRange(const TQkRange& ABasicIndexRange,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    // The result is ignored on purpose: false just means that no hide level changes, and there may
    // still be branches to delete. The last line judges both kinds together.
    CanChangeHideLevel_Range(ABasicIndexRange, shlNone, TextReplaceItems);
    // The branches' .Attachments items go the way the attachment deleter
    // removes one item of its kind.
    TNvx4ABCTextReplaceItems branches;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        for (const int32_t attach : GetAttachIndexArray(i)) {
            TrecNvx4ABCTextReplaceItem item;
            // The height alone decides, with either sign: offsets of 0.05 and -0.08 mark the
            // branch for deletion, 0.5 leaves it. Who made the branch is not asked, so one placed
            // on the line by hand goes too.
            if (Attach_IsAttachBranch(attach) && std::fabs(Attach_GetOffsetCoef(attach).Y) <= BranchOnLineOffsetCoef &&
                Attachments_CanDelete_FromAttachIndex(attach, item))
                ABCTextReplaceItems_Add(branches, item);
        }
    }
    // When they are all the section holds, the section goes with them (with
    // the line break before it), so that the text is as it was before the
    // voices made the section.
    const TQkRange section = FABCBuffer->GetSectionABCTextRange(astAttachments);
    // Equal counts mean that no other attachment remains in the section. The start must lie above
    // 0 because the deletion begins one character earlier, and at 0 there is no line break to take
    // along.
    if (!branches.empty() && static_cast<int32_t>(branches.size()) == Attachments_GetCount() &&
        section.IsValid() && section.StartIndex > 0) {
        int32_t end = section.GetEndIndex();
        // An item may reach past the section's own range, so the furthest end of them all is used.
        for (const TrecNvx4ABCTextReplaceItem& item : branches)
            end = std::max(end, item.TextRange.GetEndIndex());
        // The line breaks the items ended with, when nothing follows them.
        const QString& text = FABCBuffer->GetABCText();
        // Looks over the line breaks after the end without taking them yet. With 50 characters and
        // end at 46, breaks at 47 to 49 bring last to 49.
        int32_t last = end;
        while (last + 1 < text.size() && text[last + 1] == u'\r')
            ++last;
        // The breaks go just when they run to the end of the text. In the example 49 + 1 equals
        // 50, so end becomes 49; with a letter at 48, last stops at 47 and end stays 46, which
        // keeps the break before the following text.
        if (last + 1 == text.size())
            end = last;
        // The single deletions lie inside the range of the whole one, so they have to go:
        // otherwise the same text would be deleted twice.
        branches.clear();
        TrecNvx4ABCTextReplaceItem whole;
        whole.Initialize(TQkRange::Create2(section.StartIndex - 1, end), QString());
        ABCTextReplaceItems_Add(branches, whole);
    }
    // All the items, hide levels and deletions alike, hold positions in the text as it stands now.
    // None allows for the shift that applying another one causes.
    ABCTextReplaceItems_AddItems(TextReplaceItems, branches);
    return !TextReplaceItems.empty();
}

// Plans a new attached branch made from the range and hides the original symbols with shlAll.
// CanRestoreStyleAndColor_FromRange works the other way, setting shlNone and deleting branches on
// the line.
bool TNvx4SimpleBuffer::CanSetStyleAndColor_FromRange(const TQkRange& ABasicIndexRange, bool bForceUseSubStyle,
                                                      TNvx4NoteSubStyle SubStyleToForceUse, bool bAutoColor,
                                                      TGPColor Color, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4ABCTextReplaceItem branch;
    // The voice is made from the symbols as they stand, hidden ones kept hidden.
    if (!CanConvertLineRange_ToAttachBranch(ABasicIndexRange, 0, {}, true, bForceUseSubStyle, SubStyleToForceUse, Color,
                                            bAutoColor, branch) ||
        !CanChangeHideLevel_Range(ABasicIndexRange, shlAll, TextReplaceItems))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, branch);
    return true;
}

// Restores the selected range and needs a selection to do so. NewSelection is set after the plan
// has succeeded and is left alone on a refusal.
bool TNvx4SimpleBuffer::CanRestoreStyleAndColor_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                              TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (InternalStatus.IsEmpty_Selection() ||
        !CanRestoreStyleAndColor_FromRange(Selection_GetBasicRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}
