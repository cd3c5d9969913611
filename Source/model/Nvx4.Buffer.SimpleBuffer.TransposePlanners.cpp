// The planners that rewrite several notes by one musical rule:
// transposition by scale steps or by semitones (the latter through the
// notes' MIDI notes and keys), with the check that writes natural signs
// where an accidental carried on in a measure would change the result;
// runs of notes turned into grace notes of the note after or before them;
// and the durations of a run regrouped by the patterns of the
// duration-group table. Also two preview texts built on temporary branches.
//
// Every planner here follows the planners' contract: outs cleared first,
// the voice replacements first, then the attachments section's, then the
// lyrics', and a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.Note.h"

namespace {

// Grace notes a note may carry.
constexpr int32_t MaxGraceNoteCount = 8;
// Where a right-grace text sits: this far right of the grace group's
// middle (digit widths) and this high (digit heights).
constexpr float RightGraceExtraCoefX = 0.2f;
// Negative values go up, as with the offset of the fingering charts.
constexpr float RightGraceCoefY = -1.0f;

// Null is how the planners below learn that an index holds something other than a note, so each of
// them tests it before using the result.
const TNvx4SymbolNote* NoteAt(const TNvx4SimpleBuffer& ABuffer, int32_t AIndex)
{
    return Symbol_As<TNvx4SymbolNote>(ABuffer.Basic_GetSymbol(AIndex));
}

// ATextRange of a note replaced by AText; false when the range is invalid.
bool ReplaceToken(const TQkRange& ATextRange, const QString& AText, TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    // Validity is the one condition on the range. A range of length 0 passes and makes the
    // replacement an insertion, which is how a note without grace notes can receive some.
    TextReplaceItem.SetToInvalid();
    if (!ATextRange.IsValid())
        return false;
    TextReplaceItem.Initialize(ATextRange, AText);
    return true;
}

// The note's pitch token written as one pitch, as a chord, with a new
// accidental; and its duration token. (The note planners' token workers.)
bool ChangeNotePitch(const TNvx4SimpleBuffer& ABuffer, int32_t ANote, const TrecNvx4Pitch& NewPitch,
                     TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    // The single pitch replaces the note's whole pitches token. Used on a chord it would drop the
    // other pitches, so callers deal with chords before they get here.
    TextReplaceItem.SetToInvalid();
    return NoteAt(ABuffer, ANote) &&
           ReplaceToken(ABuffer.GetABCTextRangeForNote_Pitches(ANote), Pitch_ToABCText(NewPitch), TextReplaceItem);
}

bool ChangeNotePitches(const TNvx4SimpleBuffer& ABuffer, int32_t ANote, const TNvx4PitchArray& NewPitches,
                       TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    TextReplaceItem.SetToInvalid();
    // An empty array is refused, since writing it would leave the note without any pitch text.
    return NoteAt(ABuffer, ANote) && !NewPitches.empty() &&
           ReplaceToken(ABuffer.GetABCTextRangeForNote_Pitches(ANote), ChordPitches_ToABCText(NewPitches),
                        TextReplaceItem);
}

bool ChangeNoteAccidental(const TNvx4SimpleBuffer& ABuffer, int32_t ANote, TNvx4Accidental NewValue,
                          TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    TextReplaceItem.SetToInvalid();
    const TNvx4SymbolNote* note = NoteAt(ABuffer, ANote);
    // A chord has several accidentals and a rest or drum character has none to correct, so each of
    // them is refused.
    if (!note || note->IsChord() || note->IsRest() || note->IsDrum())
        return false;
    TrecNvx4Pitch pitch = note->GetMainNotePitch();
    // The accidental is changed on a copy of the main pitch, so digit and octave are written back
    // as they were.
    pitch.Accidental = NewValue;
    return ChangeNotePitch(ABuffer, ANote, pitch, TextReplaceItem);
}

bool ChangeNoteDuration(const TNvx4SimpleBuffer& ABuffer, int32_t ANote, TNvx4Duration NewDuration,
                        TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    TextReplaceItem.SetToInvalid();
    // Replaces just the duration token, so the pitch and grace notes of the note keep their text.
    return NoteAt(ABuffer, ANote) &&
           ReplaceToken(ABuffer.GetABCTextRangeForNote_Duration(ANote), Duration_ToABCText(NewDuration),
                        TextReplaceItem);
}

// The range's symbols are at most eight single notes of one duration; APitches their pitches.
bool IsGraceRun(const TNvx4SimpleBuffer& ABuffer, const TQkRange& ARange, TNvx4PitchArray& APitches)
{
    // The common duration is asked for because the scan returns it, but no caller needs its value.
    // The index check comes first in the test, so the scan does not run over a range outside the
    // document.
    TNvx4Duration duration = sdNone;
    return ABuffer.Basic_CheckIndex(ARange) && ARange.Length <= MaxGraceNoteCount &&
           ABuffer._AllIsNormalSingleNoteAndSameDuraiton(ARange, false, duration, APitches);
}

// The run's voice text deleted, with the attachments hung on it.
void DeleteRun(const TNvx4SimpleBuffer& ABuffer, const TQkRange& ARange, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    // One replacement covers the text of the whole run. The range must hold at least one symbol;
    // CanConvertRangeToGrace handles a caret separately before it gets here.
    TrecNvx4ABCTextReplaceItem item;
    item.InitializeForDelete(ABuffer.GetABCTextRangeFromBasicIndexRange(ARange));
    ABCTextReplaceItems_Add(TextReplaceItems, item);
}

// Kept apart from DeleteRun so that callers can put the grace notes' replacement between the two
// and keep voice replacements ahead of those of the attachments section.
void DeleteRunAttachments(const TNvx4SimpleBuffer& ABuffer, const TQkRange& ARange,
                          TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TNvx4ABCTextReplaceItems anchors;
    // The result is not tested: a run with nothing hung on it simply leaves the list empty.
    ABuffer.Attachments_CanDeleteBasicSymbol(ARange.StartIndex, ARange.Length, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
}

// The basic index of the branch's symbol that is its ANoteOffset-th note (from 0); -1 when none.
int32_t BranchNoteIndex(const TrecNvx4AttachBranchData& AData, int32_t ANoteOffset)
{
    // The counter moves on notes alone, because the short circuit skips notes++ for other symbols.
    // With a note, a barline and a note, offset 0 gives index 0 and offset 1 gives index 2.
    for (int32_t i = 0, notes = 0; i < AData.Basic_GetCount(); ++i)
        if (AData.Basic_IsNote(i) && notes++ == ANoteOffset)
            return i;
    return -1;
}

// The parsed voice of a temporary branch of the voice text; null when it has none.
TrecNvx4AttachBranchData* BranchData(TNvx4SymbolAttachBranch& ABranch)
{
    // A branch without symbols counts as no data, so callers can build a range from 0 to the count
    // without meeting an empty one. They keep the branch in a local variable for as long as they
    // use this pointer.
    TrecNvx4AttachBranchData* data = ABranch.GetDataPtr(false);
    return data && data->Basic_GetCount() > 0 ? data : nullptr;
}

} // namespace

// ===========================================================================
// Transposition
// ===========================================================================

bool TNvx4SimpleBuffer::CanTranspose(int32_t ANote, int32_t Offset, bool bSemitone, bool bAllowDrumChar,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4SymbolNote* note = NoteAt(*this, ANote);
    if (!note || note->IsRest())
        return false;
    // For a drum character just the sign of Offset matters: above 0 takes the next character and
    // anything else the previous one, by a single step however large Offset is.
    if (note->IsDrum()) {
        if (!bAllowDrumChar)
            return false;
        TrecNvx4Pitch pitch = note->GetMainNotePitch();
        const bool bStepped = Offset > 0 ? pitch.DrumPitch_NextChar() : pitch.DrumPitch_PrevChar();
        return bStepped && ChangeNotePitch(*this, ANote, pitch, TextReplaceItem);
    }
    if (note->IsChord()) {
        // Works on a copy and is all or nothing: if one pitch cannot be moved, the whole chord is
        // refused, so its intervals cannot be changed by a partial move.
        TNvx4PitchArray pitches = note->GetPitches();
        for (TrecNvx4Pitch& pitch : pitches)
            if (!pitch.Transpose(Offset, bSemitone))
                return false;
        return ChangeNotePitches(*this, ANote, pitches, TextReplaceItem);
    }
    TrecNvx4Pitch pitch = note->GetMainNotePitch();
    // Transpose changes the local pitch in place, so it has to run before the pitch is written
    // out; the short circuit stops the writing when it fails.
    return pitch.Transpose(Offset, bSemitone) && ChangeNotePitch(*this, ANote, pitch, TextReplaceItem);
}

// Moves a note by its sounding MIDI notes and spells the result again in the note's own key, where
// CanTranspose works on the written pitch. Rests and drum characters are refused.
bool TNvx4SimpleBuffer::CanChangeNote_Transpose(int32_t ANote, int32_t AOffset, bool bProcessGrace,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4SymbolNote* note = NoteAt(*this, ANote);
    if (!note || note->IsRest() || note->IsDrum() || !note->SymbolRec.CanTranspose(AOffset))
        return false;
    const int32_t key = note->BasicInfo().Key;
    // Takes the MIDI notes stored with the symbol, shifts them by AOffset and turns them back into
    // written pitches. Chords need no case of their own, because the whole array goes through
    // together.
    const TNvx4PitchArray pitches =
        Pitches_FromMidiNotes(MidiNotes_Transpose(note->BasicInfo().MidiNotes, AOffset), key);
    if (pitches.empty())
        return false;
    TNvx4PitchArray grace = note->GetGracePitches();
    if (bProcessGrace && !grace.empty())
        grace = Pitches_FromMidiNotes(Pitches_ToMidiNotes(grace, key + AOffset), key);
    const TQkRange graceRange = GetABCTextRangeForNote_Grace(ANote);
    const TQkRange pitchRange = GetABCTextRangeForNote_Pitches(ANote);
    if (!graceRange.IsValid() || !pitchRange.IsValid())
        return false;
    // One replacement runs from the start of the grace token to the end of the pitches token, so
    // both must be written even if one is unchanged. With bProcessGrace false the old grace notes
    // are written back; leaving them out would delete them.
    return ReplaceToken(TQkRange::Create2(graceRange.StartIndex, pitchRange.GetEndIndex()),
                        GracePitches_ToABCText(grace) + ChordPitches_ToABCText(pitches), TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanTranspose_Range(const TQkRange& ABasicIndexRange, int32_t Offset, bool bSemitone,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // A drum character steps only when it is the one symbol asked for.
    const bool bAllowDrumChar = ABasicIndexRange.Length == 1;
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        return CanTranspose(i, Offset, bSemitone, bAllowDrumChar, AItem);
    });
}

bool TNvx4SimpleBuffer::CanTranspose_CaretOrSelection(int32_t Offset, bool bSemitone, bool bAllDocWhenNoSelection,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // A highlighted mark blocks the command, since the selection is then not what the user is
    // working on.
    if (!Highlight_IsEmpty() ||
        !CanTranspose_Range(GetBasicIndexRangeFromSelection(bAllDocWhenNoSelection), Offset, bSemitone, TextReplaceItems))
        return false;
    // Transposing rewrites notes in place and adds or removes no symbols, so the current selection
    // still covers the same notes afterwards. It is written on success alone.
    NewSelection = InternalStatus.Selection;
    return true;
}

bool TNvx4SimpleBuffer::CanTranspose_Semitone_Range(const TQkRange& ABasicIndexRange, int32_t Offset,
                                                    bool bProcessGrace, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        return CanChangeNote_Transpose(i, Offset, bProcessGrace, AItem);
    });
}

bool TNvx4SimpleBuffer::CanTranspose_Semitone_Selection(int32_t Offset, bool bAllDocWhenNoSelection,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The literal true has the grace notes moved along with the main notes, so a transposed
    // selection keeps its ornaments in step.
    if (!Highlight_IsEmpty() ||
        !CanTranspose_Semitone_Range(GetBasicIndexRangeFromSelection(bAllDocWhenNoSelection), Offset, true,
                                     TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    return true;
}

// ===========================================================================
// Pitches copied from staff notation re-spelled for their key
// ===========================================================================

namespace {

// Whether two pitches are written alike: digit, accidental and octave.
bool WrittenAlike(const TrecNvx4Pitch& A, const TrecNvx4Pitch& B)
{
    // Any other member of a pitch is left out of the comparison, so a difference there does not
    // count as a change.
    return A.Digit == B.Digit && A.Accidental == B.Accidental && A.Octave == B.Octave;
}

// Each digit 1..7 re-spelled into AResult, other pitches kept as they are;
// true when one is written differently now. Comparing the pitches spares
// writing the old text of every note of the selection.
bool StaffToJP_Pitches(const TNvx4PitchArray& APitches, int32_t SharpCount, bool bConvertToShouDiao,
                       TNvx4PitchArray& AResult)
{
    AResult = APitches;
    bool bChanged = false;
    for (TrecNvx4Pitch& pitch : AResult) {
        if (!pitch.Is1to7())
            continue;
        const TrecNvx4Pitch respelled = pitch.StaffToJP(SharpCount, bConvertToShouDiao);
        // The comparison must come before the assignment below, which overwrites the old spelling.
        // The flag stays set once a pitch differs, and the loop goes on because AResult has to be
        // complete.
        bChanged = bChanged || !WrittenAlike(respelled, pitch);
        pitch = respelled;
    }
    return bChanged;
}

} // namespace

bool TNvx4SimpleBuffer::CanStaffToJP(int32_t ANote, int32_t SharpCount, bool bConvertToShouDiao,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4SymbolNote* note = NoteAt(*this, ANote);
    if (!note || note->IsRest() || note->IsDrum())
        return false;
    TNvx4PitchArray pitches, grace;
    const bool bPitchesChanged = StaffToJP_Pitches(note->GetPitches(), SharpCount, bConvertToShouDiao, pitches);
    // Both calls stand in statements of their own on purpose. Joined by ||, the second would be
    // skipped once the first returned true, grace would stay empty, and the replacement below
    // would wipe out the note's grace notes.
    const bool bGraceChanged = StaffToJP_Pitches(note->GetGracePitches(), SharpCount, bConvertToShouDiao, grace);
    // A note that would be written exactly as before is refused, so the plan holds no replacements
    // without effect.
    if (pitches.empty() || !(bPitchesChanged || bGraceChanged))
        return false;
    const TQkRange graceRange = GetABCTextRangeForNote_Grace(ANote);
    const TQkRange pitchRange = GetABCTextRangeForNote_Pitches(ANote);
    if (!graceRange.IsValid() || !pitchRange.IsValid())
        return false;
    // Both tokens are written in one replacement even if just one of them was spelled anew; the
    // unchanged array was copied over in full, so its notes are kept.
    return ReplaceToken(TQkRange::Create2(graceRange.StartIndex, pitchRange.GetEndIndex()),
                        GracePitches_ToABCText(grace) + ChordPitches_ToABCText(pitches), TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanStaffToJP_Range(const TQkRange& ABasicIndexRange, int32_t SharpCount,
                                           bool bConvertToShouDiao, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        return CanStaffToJP(i, SharpCount, bConvertToShouDiao, AItem);
    });
}

// ===========================================================================
// Natural signs after a transposition
// ===========================================================================

std::vector<TNvx4MidiNoteArray> TNvx4SimpleBuffer::ForTranspose_GetMidiNotesArray_Range(const TQkRange& ABasicIndexRange) const
{
    std::vector<TNvx4MidiNoteArray> notes;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return notes;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        const TNvx4SymbolNote* note = NoteAt(*this, i);
        // One entry is stored for each symbol, an empty one when it is not a digit note. Position
        // k then stands for basic index StartIndex + k, which ForTranspose_ModifyAccidental relies
        // on.
        notes.push_back(note && note->Is1To7() ? note->BasicInfo().MidiNotes : TNvx4MidiNoteArray());
    }
    return notes;
}

std::vector<TNvx4MidiNoteArray> TNvx4SimpleBuffer::ForTranspose_GetMidiNotesArray_Selection(bool bAllDocWhenNoSelection) const
{
    return ForTranspose_GetMidiNotesArray_Range(GetBasicIndexRangeFromSelection(bAllDocWhenNoSelection));
}

// Finds the notes that did not move by the intended interval. With CorrectTranspose 2, a note
// going from 60 to 62 is right, while one going from 60 to 63 is reported by its position in the
// arrays.
std::vector<int32_t> TNvx4SimpleBuffer::ForTranspose_CompareMidiNotesArray(
    const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayOld, const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayNew,
    int32_t CorrectTranspose)
{
    std::vector<int32_t> positions;
    // Arrays of different lengths do not describe the same range, and positions could not be
    // paired, so nothing is reported.
    if (MidiNotesArrayOld.size() != MidiNotesArrayNew.size())
        return positions;
    for (size_t k = 0; k < MidiNotesArrayOld.size(); ++k) {
        const TNvx4MidiNoteArray& before = MidiNotesArrayOld[k];
        const TNvx4MidiNoteArray& after = MidiNotesArrayNew[k];
        // Just symbols with one MIDI note on both sides are compared. That passes over the empty
        // entries of other symbols, and also chords, which ChangeNoteAccidental refuses in any
        // case.
        if (before.size() == 1 && after.size() == 1 && after[0] - before[0] != CorrectTranspose)
            positions.push_back(static_cast<int32_t>(k));
    }
    return positions;
}

// Second step of a transposition: the old array has to be taken before the transposed text is in
// the document and the new one after it, both over the same range, which starts at
// StartBasicIndex.
bool TNvx4SimpleBuffer::ForTranspose_ModifyAccidental(const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayOld,
                                                      const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayNew,
                                                      int32_t CorrectTranspose, int32_t StartBasicIndex,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    for (int32_t k : ForTranspose_CompareMidiNotesArray(MidiNotesArrayOld, MidiNotesArrayNew, CorrectTranspose)) {
        TrecNvx4ABCTextReplaceItem item;
        // Positions are relative to the range and are turned back into basic indexes here. Each
        // reported note gets a natural sign whatever the size of its error, and one that refuses
        // it is skipped.
        if (ChangeNoteAccidental(*this, StartBasicIndex + k, ssNatural, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    // False also means that there was nothing to correct.
    return !TextReplaceItems.empty();
}

// ===========================================================================
// Grace notes
// ===========================================================================

bool TNvx4SimpleBuffer::CanConvertRangeToGrace(const TQkRange& ABasicIndexRange,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Two commands in one: a range of length 0 removes the grace notes of the note at its start,
    // and a longer one turns the run into grace notes of the note that follows it.
    TextReplaceItems.clear();
    if (Basic_IsEmpty() || ABasicIndexRange.StartIndex < 0 || ABasicIndexRange.Length < 0)
        return false;
    if (ABasicIndexRange.Length == 0) {
        // A caret: its note loses its grace notes.
        const int32_t noteIndex = ABasicIndexRange.StartIndex;
        const TNvx4SymbolNote* note = NoteAt(*this, noteIndex);
        if (!note || !note->WithGrace())
            return false;
        TrecNvx4ABCTextReplaceItem item;
        item.InitializeForDelete(GetABCTextRangeForNote_Grace(noteIndex));
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    } else {
        TNvx4PitchArray pitches;
        // For a run that starts at 4 with length 2 the last symbol is 5 and the receiving note is
        // 6. Without a note right after the run there is nothing to carry the grace notes, and the
        // command is refused.
        const int32_t next = ABasicIndexRange.GetEndIndex() + 1;
        if (!IsGraceRun(*this, ABasicIndexRange, pitches) || !Basic_IsNote(next))
            return false;
        DeleteRun(*this, ABasicIndexRange, TextReplaceItems);
        TrecNvx4ABCTextReplaceItem grace;
        // The replacement covers the receiving note's whole grace token, so grace notes it already
        // had give way to the new ones and are not joined with them.
        if (!ReplaceToken(GetABCTextRangeForNote_Grace(next), GracePitches_ToABCText(pitches), grace))
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems, grace);
        DeleteRunAttachments(*this, ABasicIndexRange, TextReplaceItems);
    }
    TNvx4ABCTextReplaceItems lyrics;
    // Done for both cases, and last, so the lyrics' replacements follow those of the voice and of
    // the attachments.
    ProcessLyric_WhenConvertRangeToGraceOrChord(ABasicIndexRange, false, lyrics);
    ABCTextReplaceItems_AddItems(TextReplaceItems, lyrics);
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanConvertRangeToGrace_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const
{
    const TQkRange range = Selection_GetBasicRange();
    if (!CanConvertRangeToGrace(range, TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    // The run's symbols are gone afterwards, so the old selection would cover other notes. An
    // empty selection is set at the run's old start, where the receiving note now stands: in a run
    // of 4 and 5, note 6 moves to 4. A caret command removes no symbol and keeps its selection.
    if (range.Length > 0)
        NewSelection.InitializeToEmpty(range.StartIndex, true);
    return true;
}

bool TNvx4SimpleBuffer::CanAddRightGrace(int32_t ABasicIndex, const TNvx4PitchArray& APitches,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4SymbolNote* note = NoteAt(*this, ABasicIndex);
    if (APitches.empty() || !note)
        return false;
    TGPRectF graceBounds;
    IGPGraphicsPath gracePath;
    // The path is built for its measurements alone: it is laid out at the origin, and just
    // graceBounds is used afterwards.
    SymbolNote_CreatePath_GraceAt(nullptr, TGPPointF(0, 0), note->SymbolRec.GetMainStyle(), true, false, APitches,
                                  graceBounds, gracePath);
    const float digitWidth = GetNormalDigitSize().Width;
    // The width is a divisor below, so a zero or negative one has to be turned away first.
    if (digitWidth <= 0)
        return false;
    const float noteRight = note->GetBounds().GetRight();
    TrecNvx4SectionItem_Attachments item;
    item.Header.InitializeToText(GetAbsHorzLocationFromBasicIndex_BarlineAndNote(ABasicIndex));
    item.Header.OffsetCoef =
        TGPPointF((noteRight + graceBounds.Width / 2) / digitWidth + RightGraceExtraCoefX, RightGraceCoefY);
    item.Text.InitializeToRightGrace(APitches, {});
    return FABCBuffer->SectionAttachments_AddItem(item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanConvertRangeToRightGrace(const TQkRange& ABasicIndexRange,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TNvx4PitchArray pitches;
    // The grace notes go to the note just before the run, so a run that follows any other kind of
    // symbol is refused.
    const int32_t previous = ABasicIndexRange.StartIndex - 1;
    if (!IsGraceRun(*this, ABasicIndexRange, pitches) || !Basic_IsNote(previous))
        return false;
    TrecNvx4ABCTextReplaceItem grace;
    // Planned into a local item before anything is added to the list, so a refusal here leaves the
    // list empty.
    if (!CanAddRightGrace(previous, pitches, grace))
        return false;
    // A right grace is an attachment and not part of the voice text, so its replacement stands
    // after the deletion of the run and together with the other attachment changes.
    DeleteRun(*this, ABasicIndexRange, TextReplaceItems);
    ABCTextReplaceItems_Add(TextReplaceItems, grace);
    DeleteRunAttachments(*this, ABasicIndexRange, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanConvertSelectionToRightGrace(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TQkRange range = Selection_GetBasicRange();
    if (Selection_IsEmpty() || !Highlight_IsEmpty() || !CanConvertRangeToRightGrace(range, TextReplaceItems))
        return false;
    // The note that takes the grace notes stands before the deleted run, so its index is unchanged
    // and the caret can be placed on it directly.
    NewSelection.InitializeToEmpty(range.StartIndex - 1, true);
    return true;
}

// ===========================================================================
// Duration groups
// ===========================================================================

bool TNvx4SimpleBuffer::CanToggleOrSetDVGroup_Range(const TQkRange& ABasicIndexRange, bool bSetDVGroup,
                                                    bool bAllNotesMustBe4th, bool bStartAtFullBeat,
                                                    const TrecNvx4DVGroupItem& NewDVGroupItemForSet,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Gives the notes of the range new durations, one to one, from a pattern: the given one when
    // bSetDVGroup is true, otherwise the one that the table's toggle finds for the present
    // durations.
    TextReplaceItems.clear();
    TNvx4UCDV unit = dvgiuc4th;
    TNvx4DurationArray durations;
    std::vector<TNvx4PitchArray> pitches;
    std::vector<int32_t> offered;
    int32_t offeredIndex = -1;
    // Checks the range and reads what it holds now. Just the unit and the durations are used here;
    // the pitches and the offered patterns come with the same call.
    if (!GetDVGroupInfo_Range(ABasicIndexRange, bAllNotesMustBe4th, bStartAtFullBeat, unit, durations, pitches,
                              offered, offeredIndex))
        return false;
    TrecNvx4DVGroupItem pattern = NewDVGroupItemForSet;
    if (!bSetDVGroup) {
        int32_t oldIndex = -1;
        int32_t newIndex = -1;
        // Toggle looks up the next pattern by the current unit and durations. A negative index
        // means that the table has none to offer, and the old index is not needed.
        if (!GetDVGroupItems().Toggle(unit, durations, true, true, oldIndex, newIndex) || newIndex < 0)
            return false;
        pattern = GetDVGroupItems().GetItem(newIndex);
    }
    // A tuplet pattern needs its tuplet mark written with it, which the
    // arc planners do; without it its durations would read wrong.
    if (pattern.GetNoteCount() != static_cast<int32_t>(durations.size()) || pattern.bTuplet)
        return false;
    const TNvx4DurationArray newDurations = pattern.ToDurationArray();
    for (int32_t k = 0; k < ABasicIndexRange.Length; ++k) {
        TrecNvx4ABCTextReplaceItem item;
        if (!ChangeNoteDuration(*this, ABasicIndexRange.StartIndex + k, newDurations[k], item)) {
            // All or nothing: with a few notes changed and the others not, the group would no
            // longer add up to the length the pattern stands for, so the replacements gathered so
            // far are dropped.
            TextReplaceItems.clear();
            return false;
        }
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return true;
}

bool TNvx4SimpleBuffer::CanToggleDVGroup_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection& NewSelection, bool& bBarlineInsertted) const
{
    TextReplaceItems.clear();
    bBarlineInsertted = false;
    if (Basic_IsEmpty() || !Selection_IsEmpty())
        return false;
    // The group is looked for from the symbol to the left of the caret, the one typed last, which
    // has to be a note.
    const int32_t left = GetCaretLeftPos();
    const TNvx4SymbolNote* note = NoteAt(*this, left);
    if (!note)
        return false;
    const int32_t typed = InternalStatus.TypedNoteCount;
    TNvx4ABCTextReplaceItems barline;
    TrecNvx4Selection afterBarline;
    // The short circuit keeps the barline from being planned when the option is off. Its results
    // go to locals, because the plan may succeed while the condition on the typed notes fails, and
    // the regrouping below must then start with clean outs.
    if (GetApplicationOptions().General.bAutoInsertBarline && CanAutoInsertBarline_Caret(barline, afterBarline) &&
        (typed == 1 || (typed == 0 && note->SymbolRec.WithRightline()))) {
        // The measure is full: the key closes it instead of regrouping.
        TextReplaceItems = barline;
        NewSelection = afterBarline;
        // Tells the caller which of the two results it got, since both return true with
        // replacements and a selection.
        bBarlineInsertted = true;
        return true;
    }
    const TrecNvx4References& references = GetReferences();
    // The same two preferences choose the range here and check it in the planner below, so a range
    // found under one rule is not judged by another.
    const TQkRange range = GetNoteRangeForDVGroup_from(left, references.bAllNotesMustBe4th, references.bStartAtFullBeat);
    if (!CanToggleOrSetDVGroup_Range(range, false, references.bAllNotesMustBe4th, references.bStartAtFullBeat, {},
                                     TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    return true;
}

// Passes false for bStartAtFullBeat, so a selection may begin anywhere in a beat. The empty
// pattern is not looked at when toggling.
bool TNvx4SimpleBuffer::CanToggleDVGroup_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (Selection_IsEmpty() ||
        !CanToggleOrSetDVGroup_Range(Selection_GetBasicRange(), false, GetReferences().bAllNotesMustBe4th, false, {},
                                     TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    return true;
}

bool TNvx4SimpleBuffer::CanSetDVGroup_CaretOrSelection(const TrecNvx4DVGroupItem& NewDVGroupItemForSet,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TrecNvx4References& references = GetReferences();
    // The full-beat rule holds for a caret alone; an explicit selection says itself where the
    // group starts.
    const bool bStartAtFullBeat = references.bStartAtFullBeat && Selection_IsEmpty();
    const TQkRange range = GetNoteRangeForDVGroup_CaretOrSelection(references.bAllNotesMustBe4th, bStartAtFullBeat);
    // With true the given pattern is used and the table's toggle is not asked.
    if (!CanToggleOrSetDVGroup_Range(range, true, references.bAllNotesMustBe4th, bStartAtFullBeat,
                                     NewDVGroupItemForSet, TextReplaceItems))
        return false;
    // Unlike the toggles, which keep the current selection, setting a pattern ends with the
    // selection that is used for clearing.
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

// ===========================================================================
// Preview texts
// ===========================================================================

QString TNvx4SimpleBuffer::ABCText_AddTupletArc_ForPreview(const QString& ABCText, int32_t UnderlineCount,
                                                           int32_t TupletNumber)
{
    // The text is parsed into a temporary branch, so the same range planners that work on a branch
    // can be used without touching a document.
    TNvx4SymbolAttachBranch branch(ABCText, QString());
    const TrecNvx4AttachBranchData* data = BranchData(branch);
    TNvx4ABCTextReplaceItems items;
    // The range covers all symbols of the branch. If the text cannot be parsed or takes no arc,
    // the preview shows it as it came in.
    if (!data || !data->CanAddTupletArc_Range(TQkRange::Create(0, data->Basic_GetCount()), TupletNumber, items))
        return ABCText;
    const QString withTuplet = ABCTextReplaceItems_ApplyToText(ABCText, items);
    // Replacements hold positions in the text they were planned on. Once the arc is written those
    // positions have moved, so the new text is parsed again before the underlines are planned.
    TNvx4SymbolAttachBranch tuplet(withTuplet, QString());
    const TrecNvx4AttachBranchData* tupletData = BranchData(tuplet);
    // A refusal at this stage falls back to the text with the arc and not to the original, so the
    // first step is kept.
    if (!tupletData ||
        !tupletData->CanSetUnderline_Range(TQkRange::Create(0, tupletData->Basic_GetCount()), UnderlineCount, items))
        return withTuplet;
    return ABCTextReplaceItems_ApplyToText(withTuplet, items);
}

QString TNvx4SimpleBuffer::ABCText_ConvertNoteToDrum_ForPreview(const QString& ABCText_Voice,
                                                                int32_t NoteOffset_FullBeat, const QString& sDrum)
{
    TNvx4SymbolAttachBranch branch(ABCText_Voice, QString());
    const TrecNvx4AttachBranchData* data = BranchData(branch);
    // Without data the index is -1, and the test of first below then stops before data is used. A
    // negative offset matches no note and ends the same way.
    const int32_t first = data ? BranchNoteIndex(*data, NoteOffset_FullBeat) : -1;
    TNvx4ABCTextReplaceItems items;
    // Converts from the found note to the end of the branch. With a note, a barline and two notes,
    // offset 1 gives first = 2 and the range 2 to 3, so the first note keeps its pitch.
    if (first < 0 || !data->CanConvertNoteToDrum_Range(TQkRange::Create2(first, data->Basic_GetLast()), sDrum, items))
        return ABCText_Voice;
    return ABCTextReplaceItems_ApplyToText(ABCText_Voice, items);
}
