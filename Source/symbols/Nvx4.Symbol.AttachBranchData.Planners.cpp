// The edit planners of a compiled branch, answering replacements of its
// voice text, and the play items playback takes from it.

#include "Nvx4.Symbol.AttachBranchData.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <array>

namespace {

// The texts the insert planners add.
const QString BarlineText = QStringLiteral(" | ");
// The blanks at both ends keep the inserted sign apart from the neighbouring text. _CanEditSymbol
// also looks at the leading blank when it decides whether to add one behind.
const QString AccompMarkerStartText = QStringLiteral(" ( ");
const QString AccompMarkerEndText = QStringLiteral(" ) ");
const QString AccompMarkerStartText_Hide = QStringLiteral(" ({C:0,None} ");
const QString AccompMarkerEndText_Hide = QStringLiteral(" ){C:0,None} ");

// The least advance-width coefficient an action leaves.
constexpr float MinAWCoef = 0.01f;
// The least spacing before a right line, in digit widths.
constexpr float MinRightlineSpacingCoef = 1.0f;
// The least zoom that widening a branch by a negative length applies.
constexpr float MinBranchZoom = 0.3f;
// These limits hold both for the number written into the text and for the count of symbols a
// tuplet may span.
constexpr int32_t MinTupletNumber = 2;
constexpr int32_t MaxTupletNumber = 31;

// An item replacing ARange by AText; false when the range is not valid or
// the item would change nothing.
bool MakeItem(const TQkRange& ARange, const QString& AText, TrecNvx4ABCTextReplaceItem& AItem)
{
    // Invalid from the start, so each false answer leaves no stale item behind for a caller that
    // reads it anyway.
    AItem.SetToInvalid();
    if (!ARange.IsValid())
        return false;
    AItem.Initialize(ARange, AText);
    if (AItem.IsInvalid()) {
        AItem.SetToInvalid();
        return false;
    }
    return true;
}

// The position just after a range (its start for an empty one).
int32_t PosAfter(const TQkRange& ARange) { return ARange.StartIndex + ARange.Length; }

// The note's duration stepped by AStep, written over its duration token.
bool ChangeNoteDuration(const TrecNvx4AttachBranchData& AData, int32_t ANote, void (*AStep)(TNvx4Duration&),
                        TrecNvx4ABCTextReplaceItem& AItem)
{
    AItem.SetToInvalid();
    if (!AData.Basic_IsNote(ANote))
        return false;
    // The step works on a copy and the symbol stays as it is; the change reaches the branch only
    // when the text is replaced and compiled again. The three duration toggles differ just in the
    // step they pass.
    TNvx4Duration duration = AData.Basic_GetSymbol(ANote)->GetDuration();
    AStep(duration);
    return AData.CanChangeNote_SetDuration(ANote, duration, AItem);
}

// The control options of a symbol that has them, to be changed and
// written back; false for no symbol or a kind without them.
bool CopyControlOptions(const TNvx4Symbol* ASymbol, TrecNvx4SymbolControlOptions& AOptions)
{
    if (!ASymbol || !ASymbol->GetControlOptionsPtr())
        return false;
    // The options are copied whole because they are written back whole: a caller changes one value
    // and the others survive.
    AOptions = *ASymbol->GetControlOptionsPtr();
    return true;
}

// Collects the items of a planner run over several symbols: only those
// that change something.
class TItemCollector {
public:
    // The caller's list is cleared at once, so a planner that gives up early leaves it empty. The
    // list must outlive the collector, which holds a reference.
    explicit TItemCollector(TNvx4ABCTextReplaceItems& AItems) : FItems(AItems) { FItems.clear(); }
    // The item comes by reference, so in a call such as items.Add(CanX(i, item), item) it is read
    // after the planner has filled it, whichever argument is evaluated first.
    void Add(bool bResult, const TrecNvx4ABCTextReplaceItem& AItem)
    {
        // A true result alone is not enough: _CanEditSymbol answers true with an invalid item when
        // something is appended to an empty branch.
        if (bResult && !AItem.IsInvalid())
            ABCTextReplaceItems_Add(FItems, AItem);
    }
    bool Any() const { return !FItems.empty(); }

private:
    TNvx4ABCTextReplaceItems& FItems;
};

} // namespace

// ===========================================================================
// Symbols
// ===========================================================================

bool TrecNvx4AttachBranchData::_CanEditSymbol(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                              const QString& SymbolText, TrecNvx4ABCTextReplaceItem& AItem) const
{
    // The base of the planners that insert, change or remove whole symbols. Adding looks at what
    // stands on both sides of the position, because that decides where in the text the new symbol
    // goes and whether it needs a blank.
    AItem.SetToInvalid();
    if (ABasicIndex < 0)
        return false;
    switch (AEditType) {
    case setAdd: {
        // An index past the last symbol, however large, means appending at the end of the voice.
        if (ABasicIndex > Basic_GetLast()) {
            // Nothing to stand after in an empty branch: true, but no item.
            if (!IsEmpty_Basic())
                AItem = SectionVoice_AppendSymbol(SymbolText);
            return true;
        }
        // In front of a note the text goes in unchanged at the insert position.
        if (Basic_IsNote(ABasicIndex))
            return MakeItem(TQkRange::Create(GetABCTextInsertPosFromBufferInsertPos(ABasicIndex), 0), SymbolText,
                            AItem);
        // Behind a note the text goes right after the whole range of that note, not at the insert
        // position of the symbol that follows.
        if (Basic_IsNote(ABasicIndex - 1))
            return MakeItem(TQkRange::Create(PosAfter(GetABCTextRangeFromBasicIndex(ABasicIndex - 1, true)), 0),
                            SymbolText, AItem);
        // Neither neighbour is a note. A text without a leading blank gets one behind it, to keep
        // it apart from the next symbol; so does any text at the very start. At index 2 " | "
        // stays as it is, while at index 0 one more blank follows it.
        const bool bBlankBehind = ABasicIndex == 0 || !SymbolText.startsWith(u' ');
        return MakeItem(TQkRange::Create(GetABCTextInsertPosFromBufferInsertPos(ABasicIndex), 0),
                        bBlankBehind ? SymbolText + u' ' : SymbolText, AItem);
    }
    case setChange:
        // The full range of the symbol is replaced, so whatever SymbolText does not repeat is
        // lost. A text equal to the present one gives false through MakeItem.
        return Basic_CheckIndex(ABasicIndex) &&
               MakeItem(GetABCTextRangeFromBasicIndex(ABasicIndex, true), SymbolText, AItem);
    case setRemove:
        return Basic_CheckIndex(ABasicIndex) &&
               MakeItem(GetABCTextRangeFromBasicIndex(ABasicIndex, true), QString(), AItem);
    }
    return false;
}

bool TrecNvx4AttachBranchData::CanInsertSymbol_PureNote(int32_t InsertPos, const TrecNvx4MusicPureNote& APPureNote,
                                                        TrecNvx4ABCTextReplaceItem& AItem) const
{
    return _CanEditSymbol(setAdd, InsertPos, MusicPureNote_ToABCText(APPureNote), AItem);
}

// Translates the edit position to an insert position for the text, and works out separately where
// the caret goes afterwards. NewEditPos stays -1 if the note cannot be inserted.
bool TrecNvx4AttachBranchData::CanInsertSymbol_PureNote(int32_t AEditPos, const TrecNvx4MusicPureNote& APPureNote,
                                                        int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const
{
    NewEditPos = -1;
    if (!CanInsertSymbol_PureNote(EditPosToInsertPos(AEditPos), APPureNote, AItem))
        return false;
    NewEditPos = GetEditPosAfterInsertNote(AEditPos, APPureNote);
    return true;
}

int32_t TrecNvx4AttachBranchData::GetEditPosAfterInsertNote(int32_t AEditPos,
                                                            const TrecNvx4MusicPureNote& APPureNote) const
{
    // The note's first position follows the cursor's symbol; the caret
    // stands on its last right line.
    const int32_t first = EditPosIsHome(AEditPos) ? 0 : GetEditPos_End_OfSameSymbol(AEditPos) + 1;
    // With the cursor's symbol ending at position 4, a note with two right lines takes 5, 6 and 7
    // and the caret goes to 7; a note without right lines leaves it at 5.
    return first + Duration_GetRightlineCount(APPureNote.Duration);
}

bool TrecNvx4AttachBranchData::CanInsertSymbol_Barline(int32_t InsertPos, TrecNvx4ABCTextReplaceItem& AItem) const
{
    return _CanEditSymbol(setAdd, InsertPos, BarlineText, AItem);
}

bool TrecNvx4AttachBranchData::CanInsertSymbol_AccompMarker(int32_t InsertPos, bool bRight,
                                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    return _CanEditSymbol(setAdd, InsertPos, bRight ? AccompMarkerEndText : AccompMarkerStartText, AItem);
}

// When the symbol before the position is a barline, its style is changed instead of setting a
// second barline beside it. bToggled tells the caller which of the two happened.
bool TrecNvx4AttachBranchData::CanInsertOrToggleBarline(int32_t InsertPos, bool& bToggled,
                                                        TrecNvx4ABCTextReplaceItem& AItem) const
{
    bToggled = false;
    AItem.SetToInvalid();
    if (InsertPos < 0)
        return false;
    // A position past the end is taken as the end: with 5 symbols, 9 looks at symbol 4. Position 0
    // gives -1, where no barline stands, and so leads to an insertion.
    const int32_t before = std::min(InsertPos, Basic_GetCount()) - 1;
    if (Basic_IsBarline(before)) {
        // A toggle that fails ends the attempt; no barline is inserted in its place.
        bToggled = CanToggleBarlineStyle(before, AItem);
        return bToggled;
    }
    return CanInsertSymbol_Barline(InsertPos, AItem);
}

bool TrecNvx4AttachBranchData::CanToggleBarlineStyle(int32_t ABarline, TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const auto* barline = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(ABarline));
    if (!barline)
        return false;
    // The replacement is written from a new record that holds just the next style, and it covers
    // the whole text of the old barline.
    TrecNvx4SymbolBarline next;
    next.Initialize(BarlineStyle_Toggle(barline->GetStyle()));
    return _CanEditSymbol(setChange, ABarline, next.ToABCText(false), AItem);
}

// Brings the two outer markers to the wanted state: a wanted one replaces the marker there or is
// added, an unwanted one is removed. False means that nothing had to change or could be changed.
bool TrecNvx4AttachBranchData::CanSetupAccompMarkerOfTwoSides(bool bWithLeft, bool bLeftIsHide, bool bWithRight,
                                                              bool bRightIsHide,
                                                              TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    auto marker = [this](int32_t AIndex) { return Symbol_As<TNvx4SymbolAccompMarker>(Basic_GetSymbol(AIndex)); };
    const auto* first = marker(0);
    const auto* last = marker(Basic_GetLast());
    // Only a start marker as the first symbol and an end marker as the last count as present;
    // markers elsewhere in the branch are not touched.
    const bool bLeftThere = first && first->IsStart();
    const bool bRightThere = last && last->IsEnd();
    TrecNvx4ABCTextReplaceItem item;
    if (bWithLeft)
        items.Add(_CanEditSymbol(bLeftThere ? setChange : setAdd, 0,
                                 bLeftIsHide ? AccompMarkerStartText_Hide : AccompMarkerStartText, item),
                  item);
    else if (bLeftThere)
        items.Add(_CanEditSymbol(setRemove, 0, QString(), item), item);
    // A new end marker is added at the symbol count, which _CanEditSymbol treats as appending. In
    // an empty branch that gives no item, and the collector drops it.
    if (bWithRight)
        items.Add(_CanEditSymbol(bRightThere ? setChange : setAdd, bRightThere ? Basic_GetLast() : Basic_GetCount(),
                                 bRightIsHide ? AccompMarkerEndText_Hide : AccompMarkerEndText, item),
                  item);
    else if (bRightThere)
        items.Add(_CanEditSymbol(setRemove, Basic_GetLast(), QString(), item), item);
    // Clears a list that is empty already when nothing was collected, since the collector adds
    // changing items only.
    if (!items.Any())
        AItems.clear();
    return items.Any();
}

// The last remaining symbol cannot be deleted. The ranges include the far ends of arcs that start
// or end at the symbol, since otherwise a bracket without its partner would stay in the text.
bool TrecNvx4AttachBranchData::CanDeleteBasicSymbol(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    if (!Basic_CheckIndex(ABasicIndex) || Basic_GetCount() < 2)
        return false;
    AItems = ABCTextReplaceItems_InitializeForDeleteRanges(
        GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(ABasicIndex));
    return !AItems.empty();
}

// Backspace deletes the symbol the cursor stands on, the other key the one after it. NewEditPos is
// -1 on failure but also for the home position, so the return value has to be checked first.
bool TrecNvx4AttachBranchData::CanDeleteBasicSymbol_FromEditPos(int32_t EditPos, bool bForBackspace,
                                                                int32_t& NewEditPos,
                                                                TNvx4ABCTextReplaceItems& AItems) const
{
    NewEditPos = -1;
    AItems.clear();
    if (bForBackspace) {
        // At home there is no symbol before the cursor to delete.
        if (EditPosIsHome(EditPos))
            return false;
        const int32_t target = GetBasicIndexFromEditPos(EditPos);
        if (!CanDeleteBasicSymbol(target, AItems))
            return false;
        // On the last position of the symbol before the deleted one.
        NewEditPos = GetEditPos_First_OfSameSymbol(EditPos) - 1;
        return true;
    }
    if (EditPosIsEnd(EditPos))
        return false;
    // From any position on a symbol, even one of its inner right lines, the target is the next
    // symbol. From home it is the first.
    const int32_t target = EditPosIsHome(EditPos) ? 0 : GetBasicIndexFromEditPos(EditPos) + 1;
    if (!CanDeleteBasicSymbol(target, AItems))
        return false;
    // The cursor's own symbol stays, so the caret goes to that symbol's last position, where the
    // deleted one followed.
    NewEditPos = EditPosIsHome(EditPos) ? -1 : GetEditPos_End_OfSameSymbol(EditPos);
    return true;
}

// ===========================================================================
// Notes
// ===========================================================================

bool TrecNvx4AttachBranchData::CanChangeNote_SetDuration(int32_t ANote, TNvx4Duration NewDuration,
                                                         TrecNvx4ABCTextReplaceItem& AItem) const
{
    // Only the duration token is replaced; pitches, marks and options keep their text.
    AItem.SetToInvalid();
    return Basic_IsNote(ANote) &&
           MakeItem(GetABCTextRangeFromBasicIndex_Token(ANote, ttNote_Duration), Duration_ToABCText(NewDuration), AItem);
}

bool TrecNvx4AttachBranchData::CanChangeNote_ToggleRightDot(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ChangeNoteDuration(*this, ANote, Duration_ToggleRightDot, AItem);
}

bool TrecNvx4AttachBranchData::CanChangeNote_ToggleRightline(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ChangeNoteDuration(*this, ANote, Duration_ToggleRightline, AItem);
}

bool TrecNvx4AttachBranchData::CanChangeNote_ToggleUnderline(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ChangeNoteDuration(*this, ANote, Duration_ToggleUnderline, AItem);
}

// Gives all notes in the range the same underline count and passes over other symbols. False if no
// note would change, for example when all have that duration already.
bool TrecNvx4AttachBranchData::CanSetUnderline_Range(const TQkRange& ABasicIndexRange, int32_t Count,
                                                     TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    if (ABasicIndexRange.IsInvalidOrEmpty())
        return false;
    // The duration is made from the count alone, so a dot or right line a note had does not carry
    // over.
    const TNvx4Duration duration = Duration_FromUnderlineCount(Count);
    bool bWithNote = false;
    // The range may reach past the end of the branch; the loop stops at the first index that does
    // not exist.
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex() && Basic_CheckIndex(i); ++i) {
        if (!Basic_IsNote(i))
            continue;
        bWithNote = true;
        TrecNvx4ABCTextReplaceItem item;
        items.Add(CanChangeNote_SetDuration(i, duration, item), item);
    }
    return bWithNote && items.Any();
}

// The one pitch replaces the whole pitch token, so a chord becomes a single note.
bool TrecNvx4AttachBranchData::CanChangeNote_Pitch(int32_t ANote, const TrecNvx4Pitch& NewPitch,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    return Basic_IsNote(ANote) &&
           MakeItem(GetABCTextRangeFromBasicIndex_Token(ANote, ttNote_Pitches), Pitch_ToABCText(NewPitch), AItem);
}

// An empty list is refused, as it would write a note without a pitch. Removing the last pitch of a
// chord therefore fails here.
bool TrecNvx4AttachBranchData::CanChangeNote_Pitches(int32_t ANote, const TNvx4PitchArray& NewPitches,
                                                     TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    return Basic_IsNote(ANote) && !NewPitches.empty() &&
           MakeItem(GetABCTextRangeFromBasicIndex_Token(ANote, ttNote_Pitches), ChordPitches_ToABCText(NewPitches),
                    AItem);
}

// The new pitch starts from the main pitch, so what is not reset below, such as the accidental, is
// kept. Octave and drum sign go back to their defaults, and a chord shrinks to this one digit.
bool TrecNvx4AttachBranchData::CanChangeNote_Digit(int32_t ABasicIndex, TNvx4Digit NewDigit,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    // DigitDrum is the largest digit accepted.
    if (IsEmpty_Basic() || NewDigit > DigitDrum || !note)
        return false;
    TrecNvx4Pitch pitch = note->GetMainNotePitch();
    pitch.Digit = NewDigit;
    pitch.Octave = 0;
    pitch.DrumPitch.SetToDefault();
    return CanChangeNote_Pitch(ABasicIndex, pitch, AItem);
}

// The drum pitch is built from nothing, so accidental and octave of the old pitch are not carried
// over.
bool TrecNvx4AttachBranchData::CanChangeNoteToDrum(int32_t ANote, const QString& DrumChar, bool bUseCoreFont,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    if (!Basic_IsNote(ANote) || !GetABCTextRangeFromBasicIndex_Token(ANote, ttNote_Pitches).IsValid())
        return false;
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToDrumPitch(DrumChar, bUseCoreFont);
    return CanChangeNote_Pitch(ANote, pitch, AItem);
}

// Deals the items of the drum text out to the notes of the range in order. When the items run out,
// the remaining notes stay as they are; items left over are ignored.
bool TrecNvx4AttachBranchData::CanConvertNoteToDrum_Range(const TQkRange& ABasicIndexRange, const QString& DrumString,
                                                          TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    QStringList drumItems;
    std::vector<TrecNvx4DrumPitch> drumPitches;
    QString normalized;
    if (!Basic_CheckIndex(ABasicIndexRange) || DrumString.isEmpty() ||
        !ABC_ParseDrumPitches(DrumString, drumItems, drumPitches, normalized))
        return false;
    int32_t next = 0;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex() && next < drumItems.size();
         ++i) {
        // A symbol that is no note uses up no item, so a barline does not disturb the pairing.
        if (!Basic_IsNote(i))
            continue;
        const QString& drum = drumItems[next++];
        TrecNvx4ABCTextReplaceItem item;
        // These two leave the note alone but use up their item. The items x, / and 0 on three
        // notes set the first to drum x, skip the second and set the third to digit 0.
        if (drum == u"/" || drum == u" ")
            continue;
        if (drum == u"0")
            items.Add(CanChangeNote_Digit(i, Digit0, item), item);
        else if (drum.isEmpty() || drum == QString(QChar(0)))
            items.Add(CanChangeNote_Digit(i, DigitDrum, item), item);
        else
            items.Add(CanChangeNoteToDrum(i, drum, false, item), item);
    }
    return items.Any();
}

// Chords are refused because the change would write just the main pitch back and lose the others;
// drum notes are refused as well.
bool TrecNvx4AttachBranchData::CanChangeNote_ToggleAccidental_FromEditPos(int32_t EditPos,
                                                                         TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const int32_t index = GetBasicIndexFromEditPos(EditPos);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(index));
    if (!note || note->IsChord() || note->IsDrum())
        return false;
    TrecNvx4Pitch pitch = note->GetMainNotePitch();
    Accidental_Toggle(pitch.Accidental);
    return CanChangeNote_Pitch(index, pitch, AItem);
}

// Works for chords too, as the whole record is shifted. Rests and drum notes are refused.
bool TrecNvx4AttachBranchData::CanChangeNote_Octave_FromEditPos(int32_t EditPos, bool bDecrease,
                                                                TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const int32_t index = GetBasicIndexFromEditPos(EditPos);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(index));
    if (!note || note->IsRest() || note->IsDrum())
        return false;
    // A copy of the record is shifted, and a shift the record refuses ends the planner with no
    // item.
    TrecNvx4SymbolNote rec = note->SymbolRec;
    if (bDecrease ? !rec.DecreaseOctave() : !rec.IncreaseOctave())
        return false;
    TQkRange hull;
    QString text;
    // Grace notes and pitches change together but stand in two tokens, so one item covers the hull
    // of both ranges with the text rewritten inside it.
    return SymbolNote_RewriteGraceAndPitches(ABCText_Voice, GetABCTextRangeFromBasicIndex_Token(index, ttNote_Grace),
                                             GetABCTextRangeFromBasicIndex_Token(index, ttNote_Pitches), rec, hull,
                                             text) &&
           MakeItem(hull, text, AItem);
}

bool TrecNvx4AttachBranchData::CanChangeNote_AddOrRemoveChordPitch_FromEditPos(int32_t EditPos,
                                                                              const TrecNvx4Pitch& APitch,
                                                                              TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const int32_t index = GetBasicIndexFromEditPos(EditPos);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(index));
    if (IsEmpty_Basic() || APitch.IsDrum() || !note || note->IsDrum())
        return false;
    // A branch's chord never holds one pitch twice.
    TNvx4PitchArray pitches = note->GetPitches();
    // Adds the pitch or takes it out if the chord has it, in a copy of the note's pitches. If
    // nothing would be left, CanChangeNote_Pitches below refuses the empty list.
    if (!ChordPitches_AddOrRemove(pitches, APitch, false))
        return false;
    return CanChangeNote_Pitches(index, pitches, AItem);
}

// Works like the chord planner but on the grace token, and an emptied list is not refused here:
// the note can do without grace notes.
bool TrecNvx4AttachBranchData::CanChangeNote_AddOrRemoveGracePitch_FromEditPos(int32_t EditPos,
                                                                              const TrecNvx4Pitch& APitch,
                                                                              TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const int32_t index = GetBasicIndexFromEditPos(EditPos);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(index));
    if (!note)
        return false;
    TNvx4PitchArray grace = note->GetGracePitches();
    if (!GracePitches_AddOrRemove(grace, APitch))
        return false;
    return MakeItem(GetABCTextRangeFromBasicIndex_Token(index, ttNote_Grace), GracePitches_ToABCText(grace), AItem);
}

// Steps through the marks one at a time: a note without one gets mfsaBoYin, a note with one gets
// the next, and when Articulation_Toggle finds no next the mark is removed.
bool TrecNvx4AttachBranchData::CanChangeNote_ToggleArticulation(int32_t ABasicIndex,
                                                                TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const TNvx4Symbol* note = Basic_GetSymbol(ABasicIndex);
    if (!note || !note->IsNote())
        return false;
    const TNvx4ArticulationInfoArray& marks = note->BasicInfo().ABCAttachmentsInfo.Articulations;
    // With several marks there is no single one to step from, so the note is refused.
    if (marks.size() > 1)
        return false;
    TNvx4Articulation next = marks.empty() ? mfsaBoYin : marks[0].Articulation;
    const bool bWithNext = marks.empty() || Articulation_Toggle(next);
    return MakeItem(GetABCTextRangeFromBasicIndex_Token(ABasicIndex, ttNote_Articulations),
                    bWithNext ? Articulation_ToABCText(next) : QString(), AItem);
}

bool TrecNvx4AttachBranchData::CanTranspose(int32_t ANote, int32_t Offset, bool bSemitone,
                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    if (!note || note->IsDrum())
        return false;
    if (note->IsChord()) {
        TNvx4PitchArray pitches = note->GetPitches();
        // All pitches of the chord move or none does: one that cannot be shifted drops the whole
        // change. The array is a copy, so the note does not keep the half that was done.
        for (TrecNvx4Pitch& pitch : pitches)
            if (!pitch.Transpose(Offset, bSemitone))
                return false;
        return CanChangeNote_Pitches(ANote, pitches, AItem);
    }
    TrecNvx4Pitch pitch = note->GetMainNotePitch();
    return pitch.Transpose(Offset, bSemitone) && CanChangeNote_Pitch(ANote, pitch, AItem);
}

// Symbols that cannot be transposed, such as barlines, drum notes or pitches out of reach, are
// passed over while the rest still move. False only if nothing at all changes.
bool TrecNvx4AttachBranchData::CanTranspose_Range(const TQkRange& ABasicIndexRange, int32_t Offset, bool bSemitone,
                                                  TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        TrecNvx4ABCTextReplaceItem item;
        items.Add(CanTranspose(i, Offset, bSemitone, item), item);
    }
    return items.Any();
}

// ===========================================================================
// Arcs
// ===========================================================================

bool TrecNvx4AttachBranchData::CanAddArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd,
                                         int32_t& ABCTextInsertPos_ArcStart, int32_t& ABCTextInsertPos_ArcEnd) const
{
    // Both positions stay -1 unless the arc can be added; they refer to the text as it is now,
    // before either bracket is inserted.
    ABCTextInsertPos_ArcStart = ABCTextInsertPos_ArcEnd = -1;
    const int32_t s = ABasicIndex_ArcStart;
    const int32_t e = ABasicIndex_ArcEnd;
    // The checks on s rest on those on e: with e in the buffer and 0 <= s < e, s is in it too.
    if (!Basic_CheckIndex(e) || s < 0 || s >= e || !Basic_IsNote(s) || !Basic_IsNote(e) ||
        !ArcInfoArray_CanAddArc(s, e))
        return false;
    // The new arc encloses the arcs from the same note that end before its
    // end: its mark is written before the longest of them.
    int32_t enclosed = -1;
    // With arcs from s ending at 4 and 7, a new one to 6 finds the arc to 4. Its bracket goes
    // before that one and behind the bracket of the arc to 7, so the three nest.
    for (int32_t k : ArcInfoArray_GetArcArray_StartsFrom(s))
        if (ArcInfoArray[k].BasicIndexRange.GetEndIndex() < e)
            enclosed = k; // ascending ends: the last is the longest
    int32_t startPos = -1;
    // Marks and arcs are matched by depth, since a mark in the text does not say where its arc
    // ends.
    if (enclosed >= 0)
        for (const TrecNvx4ABCArcStartingsInfoItem& mark :
             Buf_Basic[s]->BasicInfo().ABCAttachmentsInfo.ArcInfo.ArcStartings)
            if (mark.Depth == ArcInfoArray[enclosed].Depth_Start)
                startPos = mark.TextRange.StartIndex;
    // With no arc to enclose, the new one is the innermost at this note and its bracket goes
    // behind the start marks already there.
    if (startPos < 0)
        startPos = PosAfter(GetABCTextRangeFromBasicIndex_Token(s, ttNote_ArcStartings));
    // The closing bracket goes before the end marks already there, so it closes the new arc first
    // and leaves the outer ones to the brackets behind it.
    const int32_t endPos = GetABCTextRangeFromBasicIndex_Token(e, ttNote_ArcEndings).StartIndex;
    if (startPos < 0 || endPos < 0)
        return false;
    ABCTextInsertPos_ArcStart = startPos;
    ABCTextInsertPos_ArcEnd = endPos;
    return true;
}

// Adds an arc over the range, as a tuplet if asked, by inserting two brackets. Both ends must be
// notes and differ, which CanAddArc checks.
bool TrecNvx4AttachBranchData::CanAddArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet,
                                               TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    int32_t startPos = -1;
    int32_t endPos = -1;
    if (ABasicIndexRange.IsInvalidOrEmpty() ||
        !CanAddArc(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(), startPos, endPos))
        return false;
    // Only notes count towards the tuplet number, so three notes with a barline among them give
    // "{(3}".
    int32_t noteCount = 0;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        noteCount += Basic_IsNote(i) ? 1 : 0;
    TrecNvx4ABCTextReplaceItem start;
    start.InitializeForInsert(startPos, bWithTuplet ? Format("{(%d}", noteCount) : QStringLiteral("("));
    TrecNvx4ABCTextReplaceItem end;
    end.InitializeForInsert(endPos, QStringLiteral(")"));
    AItems = ABCTextReplaceItems_InitializeWithTwo(start, end);
    return true;
}

// Tries the ends from the next symbol on and takes the first that CanAddArc_Range accepts, which
// skips barlines and ends that would cross other arcs. A note that starts an arc already is
// refused; CanExtendArc_From handles that case.
bool TrecNvx4AttachBranchData::CanAddArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    if (!Basic_IsNote(AFrom) || !ArcInfoArray_GetArcArray_StartsFrom(AFrom).empty())
        return false;
    for (int32_t end = AFrom + 1; end <= Basic_GetLast(); ++end)
        if (CanAddArc_Range(TQkRange::Create2(AFrom, end), false, AItems))
            return true;
    return false;
}

bool TrecNvx4AttachBranchData::CanAddArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const
{
    return CanAddArc_From(GetBasicIndexFromEditPos(EditPos), AItems);
}

// The arc spans AFrom and the two symbols after it. If the branch ends sooner or the third is no
// note, CanAddArc refuses.
bool TrecNvx4AttachBranchData::CanAdd3TupletArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    return Basic_IsNote(AFrom) && CanAddArc_Range(TQkRange::Create(AFrom, 3), true, AItems);
}

bool TrecNvx4AttachBranchData::CanAdd3TupletArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const
{
    return CanAdd3TupletArc_From(GetBasicIndexFromEditPos(EditPos), AItems);
}

// Here every symbol in the range has to be a note, and the number may differ from the count of
// notes.
bool TrecNvx4AttachBranchData::CanAddTupletArc_Range(const TQkRange& ABasicIndexRange, int32_t TupletNumber,
                                                     TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange) || ABasicIndexRange.Length < MinTupletNumber ||
        ABasicIndexRange.Length > MaxTupletNumber)
        return false;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        if (!Basic_IsNote(i))
            return false;
    // A negative number stands for the length of the range: 5 notes with -1 give "{(5}". Others
    // are clamped, so 1 becomes 2 and 40 becomes 31.
    const int32_t number =
        TupletNumber < 0 ? ABasicIndexRange.Length : std::clamp(TupletNumber, MinTupletNumber, MaxTupletNumber);
    // Outside every arc of its two ends: first of the start marks, last of the end marks.
    TrecNvx4ABCTextReplaceItem start;
    start.InitializeForInsert(GetABCTextRangeFromBasicIndex_Token(ABasicIndexRange.StartIndex, ttNote_ArcStartings)
                                  .StartIndex,
                              Format("{(%d}", number));
    TrecNvx4ABCTextReplaceItem end;
    end.InitializeForInsert(PosAfter(GetABCTextRangeFromBasicIndex_Token(ABasicIndexRange.GetEndIndex(),
                                                                         ttNote_ArcEndings)),
                            QStringLiteral(")"));
    AItems = ABCTextReplaceItems_InitializeWithTwo(start, end);
    return true;
}

// Finds the two pieces of text that form the arc with exactly these ends. Nothing is changed; the
// caller decides what to do with the ranges, and both stay invalid on failure.
bool TrecNvx4AttachBranchData::CanDeleteArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd,
                                            TQkRange& ABCTextRange_ArcStart, TQkRange& ABCTextRange_ArcEnd) const
{
    ABCTextRange_ArcStart = ABCTextRange_ArcEnd = TQkRange::Invalid();
    if (ABasicIndex_ArcStart >= ABasicIndex_ArcEnd)
        return false;
    const int32_t k = ArcInfoArray_BasicIndexOf(ABasicIndex_ArcStart, ABasicIndex_ArcEnd);
    if (k < 0)
        return false;
    // The start mark is looked up by depth, and its range covers the whole mark, with the tuplet
    // number if it is written there.
    const TrecNvx4ArcInfoItem& arc = ArcInfoArray[k];
    TQkRange start = TQkRange::Invalid();
    for (const TrecNvx4ABCArcStartingsInfoItem& mark :
         Buf_Basic[ABasicIndex_ArcStart]->BasicInfo().ABCAttachmentsInfo.ArcInfo.ArcStartings)
        if (mark.Depth == arc.Depth_Start)
            start = mark.TextRange;
    // The ends written after a note close its arcs from the innermost out.
    const TQkRange endings = GetABCTextRangeFromBasicIndex_Token(ABasicIndex_ArcEnd, ttNote_ArcEndings);
    // Each end mark is one character long, so the depth at the end is also the offset within the
    // token. With the token at 40, length 2 and depth 1, the bracket at 41 is taken; a depth
    // outside the token is refused.
    if (!start.IsValid() || !endings.IsValid() || arc.Depth_End < 0 || arc.Depth_End >= endings.Length)
        return false;
    ABCTextRange_ArcStart = start;
    ABCTextRange_ArcEnd = TQkRange::Create(endings.StartIndex + arc.Depth_End, 1);
    return true;
}

// An arc with exactly these two ends is removed; otherwise one is added. Other arcs inside or
// around the range do not count as present.
bool TrecNvx4AttachBranchData::CanToggleArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet,
                                                  TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_IsNote(ABasicIndexRange.GetEndIndex()))
        return false;
    TQkRange start;
    TQkRange end;
    if (CanDeleteArc(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex(), start, end)) {
        AItems = ABCTextReplaceItems_InitializeForDeleteRanges({start, end});
        return true;
    }
    return CanAddArc_Range(ABasicIndexRange, bWithTuplet, AItems);
}

// Moves the end of the note's arc to the next place that can take it. The start mark stays, with a
// tuplet number if it has one, and just the closing bracket is deleted and written again. With
// several arcs from the note it would be unclear which is meant, so that is refused.
bool TrecNvx4AttachBranchData::CanExtendArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    const std::vector<int32_t> arcs = ArcInfoArray_GetArcArray_StartsFrom(AFrom);
    if (!Basic_IsNote(AFrom) || arcs.size() != 1)
        return false;
    const int32_t oldEnd = ArcInfoArray[arcs[0]].BasicIndexRange.GetEndIndex();
    TQkRange startMark;
    TQkRange endMark;
    // Called only to find the closing bracket; the range of the start mark is not used.
    if (!CanDeleteArc(AFrom, oldEnd, startMark, endMark))
        return false;
    // The old arc is still there while the ends are tried, so CanAddArc judges each as a further
    // arc from the same note. If none is accepted, the arc stays as it is.
    for (int32_t end = oldEnd + 1; end <= Basic_GetLast(); ++end) {
        int32_t startPos = -1;
        int32_t endPos = -1;
        if (!CanAddArc(AFrom, end, startPos, endPos))
            continue;
        TrecNvx4ABCTextReplaceItem remove;
        remove.InitializeForDelete(endMark);
        TrecNvx4ABCTextReplaceItem insert;
        insert.InitializeForInsert(endPos, QStringLiteral(")"));
        AItems = ABCTextReplaceItems_InitializeWithTwo(remove, insert);
        return true;
    }
    return false;
}

bool TrecNvx4AttachBranchData::CanExtendArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const
{
    return CanExtendArc_From(GetBasicIndexFromEditPos(EditPos), AItems);
}

// ===========================================================================
// Control options and spacing
// ===========================================================================

bool TrecNvx4AttachBranchData::CanChangeControlOptions(int32_t ABasicIndex,
                                                       const TrecNvx4SymbolControlOptions& NewValue,
                                                       TrecNvx4ABCTextReplaceItem& AItem) const
{
    // The whole option token is rewritten from NewValue. A caller that wants to change one option
    // has to start from the symbol's present ones, as CopyControlOptions gives them.
    AItem.SetToInvalid();
    return Basic_CheckIndex(ABasicIndex) &&
           MakeItem(GetABCTextRangeFromBasicIndex_Token(ABasicIndex, ttControlOptions), NewValue.ToABCText(), AItem);
}

bool TrecNvx4AttachBranchData::CanChangeHideLevel(int32_t ABasicIndex, TNvx4SymbolHideLevel AHideLevel,
                                                  TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    TrecNvx4SymbolControlOptions options;
    if (!CopyControlOptions(Basic_GetSymbol(ABasicIndex), options))
        return false;
    options.SetHideLevel(AHideLevel);
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

// Any level other than shlNone, even a partial one, goes back to shlNone; a symbol that is shown
// in full goes to shlAll.
bool TrecNvx4AttachBranchData::CanToggleHideLevel(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    return symbol &&
           CanChangeHideLevel(ABasicIndex, symbol->GetHideLevel() == shlNone ? shlAll : shlNone, AItem);
}

bool TrecNvx4AttachBranchData::CanToggleAllBarlineHideLevel(TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    const auto first = std::find_if(Buf_Basic.begin(), Buf_Basic.end(), [](const PNvx4Symbol& s) {
        return s->IsBarline();
    });
    if (first == Buf_Basic.end())
        return false;
    // The first barline decides for all, so a mixed branch becomes uniform in one step: if the
    // first is hidden, all are shown. Barlines that have the level already add no item.
    const TNvx4SymbolHideLevel level =
        SymbolHideLevel_HidesOtherBasicSymbol((*first)->GetHideLevel()) ? shlNone : shlAll;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        if (!Basic_IsBarline(i))
            continue;
        TrecNvx4ABCTextReplaceItem item;
        items.Add(CanChangeHideLevel(i, level, item), item);
    }
    return items.Any();
}

// Measures the coefficient from the laid out positions and not from the options, so it includes
// room added for lyrics. Origins at 10 and 16 with a digit width of 2 give 3. The layout must have
// run.
float TrecNvx4AttachBranchData::Basic_GetAWCoef_2(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return 0;
    const float digitWidth = symbol->GetDigitSize().Width;
    if (digitWidth <= 0)
        return 0;
    if (ABasicIndex < Basic_GetLast())
        return (Buf_Basic[ABasicIndex + 1]->GetPos().X - symbol->GetPos().X) / digitWidth;
    // Nothing follows the last symbol to measure against. A right line gives it a width of its
    // own; without one it counts as 0.
    return symbol->WithRightline() ? symbol->GetBounds().Width / digitWidth : 0;
}

// The last symbol is left out, as CanZoomAWCoef_All does not change it either; the two have to
// agree for CanAdjustAWCoef_All to reach the wanted length. A single symbol counts by itself.
float TrecNvx4AttachBranchData::_GetAWCoefSum_All() const
{
    if (Basic_GetCount() == 1)
        return Basic_GetAWCoef_2(0);
    float sum = 0;
    for (int32_t i = 0; i < Basic_GetLast(); ++i)
        sum += Basic_GetAWCoef_2(i);
    return sum;
}

bool TrecNvx4AttachBranchData::CanChangeAWCoef(int32_t ABasicIndex, TNvx4InlineChangeAction_AWCoef AAction,
                                               float NewValue, TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    TrecNvx4SymbolControlOptions options;
    if (!CopyControlOptions(symbol, options))
        return false;
    // Relative actions start from the measured width, so a symbol with an automatic width changes
    // from what is on screen.
    const float current = Basic_GetAWCoef_2(ABasicIndex);
    float value = 0;
    switch (AAction) {
    case nicaAWCoef_Unlock:
        value = 0;
        break;
    case nicaAWCoef_SetToValue:
        value = NewValue;
        break;
    case nicaAWCoef_SetToNextGrid:
    case nicaAWCoef_SetToPrevGrid: {
        // Snaps the next symbol to the grid.
        const float nextX = symbol->GetPos().X + current * symbol->GetDigitSize().Width;
        value = current + InlineChangeAction_AWCoef_GetDelta(AAction, nextX);
        break;
    }
    case nicaAWCoef_Increase_Small:
    case nicaAWCoef_Increase_Large:
    case nicaAWCoef_Decrease_Small:
    case nicaAWCoef_Decrease_Large:
        value = current + InlineChangeAction_AWCoef_GetDelta(AAction, symbol->GetPos().X);
        break;
    case nicaAWCoef_Zoom:
        // NewValue is a factor here: 1.5 on a coefficient of 3 gives 4.5. For nicaAWCoef_Delta it
        // is a difference in digit widths.
        value = NewValue * current;
        break;
    case nicaAWCoef_Delta:
        value = current + NewValue;
        break;
    default:
        value = 0;
        break;
    }
    // Unlock alone may write 0. Without the lower limit a decrease past zero, say 0.5 less 0.8,
    // would give a negative width; it ends at 0.01 instead.
    if (AAction != nicaAWCoef_Unlock)
        value = std::max(value, MinAWCoef);
    options.AWCoef.ChangeAWCoef(value);
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

// Writes the value as given, without the lower limit the action version applies.
bool TrecNvx4AttachBranchData::CanChangeAWCoef(int32_t ABasicIndex, float NewValue,
                                               TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    TrecNvx4SymbolControlOptions options;
    if (!CopyControlOptions(Basic_GetSymbol(ABasicIndex), options))
        return false;
    options.AWCoef.AWCoef = NewValue;
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

// Both values stand in the same option token, so they have to go into one item; two items would
// each replace the whole token.
bool TrecNvx4AttachBranchData::CanChangeAWCoefAndRightlineSpacingCoef(
    int32_t ABasicIndex, float NewValue_AWCoef, const TRightLineSpacingCoefArray& NewValue_RightlineSpacingCoef,
    TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    TrecNvx4SymbolControlOptions options;
    if (!CopyControlOptions(Basic_GetSymbol(ABasicIndex), options))
        return false;
    options.AWCoef.AWCoef = NewValue_AWCoef;
    options.AWCoef.RightLineSpacingCoefArray = NewValue_RightlineSpacingCoef;
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

// ARightlineIndex picks the gap to change: below the count it is the gap before that line, at or
// above it the gap behind the last one.
bool TrecNvx4AttachBranchData::CanAdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction,
                                                             int32_t ABasicIndex, int32_t ARightlineIndex,
                                                             float /*NewSpacing*/, TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    if (!note || note->GetRightlineCount() == 0 || ARightlineIndex < 0)
        return false;
    const int32_t count = note->GetRightlineCount();
    const float current = Basic_GetAWCoef_2(ABasicIndex);
    TRightLineSpacingCoefArray spacing = note->GetRightLineSpacingCoefArray();
    float aw = 0;
    if (ARightlineIndex < count) {
        // The gap before this line changes, and the advance width with it,
        // so that what follows the note stays where it is.
        const float before = spacing[ARightlineIndex];
        const float x = note->GetPos().X + note->GetRighlineOffsetX(ARightlineIndex);
        // The line does not come closer than one digit width to what stands before it.
        spacing[ARightlineIndex] =
            std::max(before + InlineChangeAction_AWCoef_GetDelta(AAction, x), MinRightlineSpacingCoef);
        // The width follows the change left after the limit, not the one asked for: a gap of 2
        // reduced by 1.5 stops at 1, so a width of 6 becomes 5 and not 4.5.
        aw = current + spacing[ARightlineIndex] - before;
    } else {
        // The gap after the last line: the lines stay where they are.
        const float nextX = note->GetPos().X + current * note->GetDigitSize().Width;
        // At least one digit width stays for the last line itself: with its offset at 5, the width
        // cannot fall below 6.
        aw = std::max(current + InlineChangeAction_AWCoef_GetDelta(AAction, nextX),
                      note->GetRighlineOffsetCoefX(count - 1) + 1);
    }
    TrecNvx4SymbolControlOptions options = *note->GetControlOptionsPtr();
    options.AWCoef.AWCoef = aw;
    options.AWCoef.RightLineSpacingCoefArray = spacing;
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

bool TrecNvx4AttachBranchData::CanUnlockAWCoef(int32_t ABasicIndex, bool bUnlockRightlineSpacing,
                                               TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    TrecNvx4SymbolControlOptions options;
    if (!CopyControlOptions(Basic_GetSymbol(ABasicIndex), options))
        return false;
    // The advance width goes back to automatic; the spacing of the right lines stays locked unless
    // the caller asks for both.
    options.AWCoef.InitializeToAuto();
    if (bUnlockRightlineSpacing)
        options.AWCoef.UnlockRightLineSpacing();
    return CanChangeControlOptions(ABasicIndex, options, AItem);
}

// True for any valid range, even if no symbol had to be unlocked; then the list is empty.
bool TrecNvx4AttachBranchData::CanUnlockAWCoef_Range(const TQkRange& ABasicIndexRange,
                                                     TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    if (ABasicIndexRange.IsInvalidOrEmpty() || !Basic_CheckIndex(ABasicIndexRange))
        return false;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        TrecNvx4ABCTextReplaceItem item;
        items.Add(CanUnlockAWCoef(i, true, item), item);
    }
    return true;
}

// For an empty branch the range is empty too and the answer is false.
bool TrecNvx4AttachBranchData::CanUnlockAWCoef_All(TNvx4ABCTextReplaceItems& AItems) const
{
    return CanUnlockAWCoef_Range(TQkRange::Create(0, Basic_GetCount()), AItems);
}

bool TrecNvx4AttachBranchData::CanZoomAWCoef_All(float ZoomFactor, TNvx4ABCTextReplaceItems& AItems) const
{
    TItemCollector items(AItems);
    TrecNvx4ABCTextReplaceItem item;
    // A single symbol has no next one to move, so zooming makes sense just for a note whose right
    // lines give it a width.
    if (Basic_GetCount() == 1) {
        if (Basic_IsNote(0) && Buf_Basic[0]->WithRightline())
            items.Add(CanChangeAWCoef(0, nicaAWCoef_Zoom, ZoomFactor, item), item);
        return items.Any();
    }
    // The last symbol is left out, since its width moves nothing. The factor applies to the
    // measured widths, so the proportions between symbols are kept apart from the lower limit on
    // each.
    for (int32_t i = 0; i < Basic_GetLast(); ++i)
        items.Add(CanChangeAWCoef(i, nicaAWCoef_Zoom, ZoomFactor, item), item);
    return items.Any();
}

// Turns a change of length in millimetres into one factor for all widths. With a sum of 40 and a
// change worth 10 digit widths the factor is 1.25.
bool TrecNvx4AttachBranchData::CanAdjustAWCoef_All(float Delta_mm, TNvx4ABCTextReplaceItems& AItems) const
{
    AItems.clear();
    const float sum = _GetAWCoefSum_All();
    // A zero sum, as in an empty branch, has nothing to scale and would be divided by below.
    if (sum == 0)
        return false;
    // Shortening stops at 0.3: a sum of 40 less 35 would give 0.125 and is raised to 0.3, so the
    // branch ends longer than asked.
    const float zoom = std::max((sum + ValueToDigitWidthCoef(Delta_mm)) / sum, MinBranchZoom);
    return CanZoomAWCoef_All(zoom, AItems);
}

// ===========================================================================
// Play items
// ===========================================================================

TNvx5AttachBranchPlayInfoItems TrecNvx4AttachBranchData::GetPlayInfo() const
{
    // Where the first tie from each note leads, found in one pass so that
    // long branches full of ties stay linear.
    std::vector<int32_t> tiedTo(Buf_Basic.size(), -1);
    for (const TrecNvx4ArcInfoItem& arc : ArcInfoArray) {
        int32_t& to = tiedTo[arc.BasicIndexRange.StartIndex];
        // The first tie in the array wins; a later one from the same note is ignored.
        if (arc.bTie && to < 0)
            to = arc.BasicIndexRange.GetEndIndex();
    }
    TNvx5AttachBranchPlayInfoItems result;
    // Time runs on by the durations of the notes alone; barlines and markers take none and get no
    // item.
    float time = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Buf_Basic[i].get());
        if (!note)
            continue;
        TrecNvx5AttachBranchPlayInfoItem& item = result.emplace_back();
        item.AtTime = time;
        item.Duration = note->GetDV();
        // Notes tied together sound as one. Note 0 lasting 1, tied to 2 lasting 1, tied to 3
        // lasting 0.5, gives one item of 2.5. Since i moves to 3, the loop goes on with symbol 4
        // and the tied notes are not struck again. Asking for next > i keeps the chain moving
        // forward, so it ends.
        for (int32_t next = tiedTo[i]; next > i; next = tiedTo[i]) {
            i = next; // the walk goes on after the tie chain
            item.Duration += Buf_Basic[i]->GetDV();
        }
        item.bRest = note->IsRest();
        // A branch set to play as drum makes every note a drum note, whatever its pitch.
        item.bDrum = note->IsDrum() || PlayMode == abpmPlayAsDrum;
        bool bChannelIsDrum = false;
        item.MidiNotes = note->GetMidiNotes(0, bChannelIsDrum);
        item.PlayMode = PlayMode;
        // The duration already includes the tied notes, so the next item starts after the whole
        // chain.
        time += item.Duration;
    }
    return result;
}
