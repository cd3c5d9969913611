// The runs of notes that may form one duration group (one beat under one
// set of underlines): found backwards from a note as soon as their
// durations make a pattern of the duration-group table, or else the notes
// typed in a row; and what the table offers for such a run.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"

namespace {

// The duration a note's own text gives (a quarter when written without one).
TNvx4Duration NoteDuration(const TNvx4Symbol& ANote) { return ANote.GetDuration(); }

} // namespace

// A selection is taken whole or refused: one symbol in it that is no note makes the range invalid,
// and the run is not trimmed to fit. Both flags bear only on the search from the caret.
TQkRange TNvx4SimpleBuffer::GetNoteRangeForDVGroup_CaretOrSelection(bool bAllNotesMustBe4th, bool bStartAtFullBeat) const
{
    if (Selection_IsEmpty())
        return GetNoteRangeForDVGroup_from(GetCaretEditPos(), bAllNotesMustBe4th, bStartAtFullBeat);
    const TQkRange range = Selection_GetBasicRange();
    return Basic_CheckIndex(range) && _AllIsNote(range) ? range : TQkRange::Invalid();
}

// Two searches in order: the shortest run ending at From whose durations make a pattern, then the
// notes typed in a row. bAllNotesMustBe4th restricts only the second; bStartAtFullBeat applies to
// both.
TQkRange TNvx4SimpleBuffer::GetNoteRangeForDVGroup_from(int32_t From, bool bAllNotesMustBe4th, bool bStartAtFullBeat) const
{
    if (!Basic_CheckIndex(From))
        return TQkRange::Invalid();
    const TNvx4DVGroupItems& table = GetDVGroupItems();
    const TNvx4UCDV unit = GetUCDV(From);
    const int32_t maxN = table.GetMaxNoteCount(unit);
    const int32_t minN = table.GetMinNoteCount(unit);
    auto atFullBeat = [&](int32_t AIndex) { return FStore.BasicBuffer[AIndex]->CalcInfo.DV.bAtFullBeat_Before; };

    // A pattern the durations written last-first make.
    if (GetReferences().bDVGroupPatternMatching) {
        // Filled walking backwards, so it holds the durations last-first, hence the inverted
        // look-up: an eighth and two sixteenths are collected as sixteenth, sixteenth, eighth.
        TNvx4DurationArray collected;
        for (int32_t i = From; i >= 0 && Basic_IsNote(i); --i) {
            collected.push_back(NoteDuration(*FStore.BasicBuffer[i]));
            // The note just added counts: with maxN 4, the fifth note ends the walk before any
            // look-up.
            if (static_cast<int32_t>(collected.size()) > maxN)
                break;
            // A quarter alone is no group to find.
            if (i == From && collected.back() == sd4th)
                continue;
            if (table.IndexOf_Invert_NoExtra(unit, collected) < 0)
                continue;
            if (!bStartAtFullBeat || atFullBeat(i))
                return TQkRange::Create2(i, From);
            // A pattern that starts off the beat ends this search; longer runs are not tried, and
            // the typed notes below get their turn.
            break;
        }
    }

    // Else the notes typed in a row, quarters only when asked.
    const int32_t typed = InternalStatus.TypedNoteCount;
    int32_t count = 0;
    // A break skips the increment, so count holds just the accepted notes.
    for (int32_t i = From; i >= 0 && count < maxN && count < typed; --i, ++count) {
        if (!Basic_IsNote(i) || (bAllNotesMustBe4th && NoteDuration(*FStore.BasicBuffer[i]) != sd4th))
            break;
    }
    // The test against 0 matters should minN be 0: an empty run would otherwise give a range
    // starting after its end.
    if (count < minN || count <= 0)
        return TQkRange::Invalid();
    // With From 9 and count 3 the range is 7 to 9.
    const TQkRange range = TQkRange::Create2(From - count + 1, From);
    if (bStartAtFullBeat && !atFullBeat(range.StartIndex))
        return TQkRange::Invalid();
    return range;
}

// True means the table offers something for this many notes, even when none of it matches the
// present durations; DVGroupItemIndex then stays -1. After false, the unit, pitches and durations
// may already be filled, but AllDVGroupItems is empty.
bool TNvx4SimpleBuffer::GetDVGroupInfo_Range(const TQkRange& ABasicIndexRange, bool, bool bStartAtFullBeat,
                                             TNvx4UCDV& UCDV, TNvx4DurationArray& DurationArray,
                                             std::vector<TNvx4PitchArray>& PitchesArray,
                                             std::vector<int32_t>& AllDVGroupItems, int32_t& DVGroupItemIndex) const
{
    UCDV = dvgiuc4th;
    DurationArray.clear();
    PitchesArray.clear();
    AllDVGroupItems.clear();
    DVGroupItemIndex = -1;
    if (!Basic_CheckIndex(ABasicIndexRange) || !_AllIsNote(ABasicIndexRange))
        return false;
    if (bStartAtFullBeat && !FStore.BasicBuffer[ABasicIndexRange.StartIndex]->CalcInfo.DV.bAtFullBeat_Before)
        return false;
    if (!GetPitchesAndDuration_Range(ABasicIndexRange, PitchesArray, DurationArray))
        return false;
    const TNvx4DVGroupItems& table = GetDVGroupItems();
    UCDV = GetUCDV(ABasicIndexRange.StartIndex);
    int32_t oftenCount = 0;
    AllDVGroupItems = table.FindItems(UCDV, static_cast<int32_t>(DurationArray.size()), oftenCount);
    if (AllDVGroupItems.empty())
        return false;
    for (size_t k = 0; k < AllDVGroupItems.size(); ++k) {
        if (table.GetItem(AllDVGroupItems[k]).SameWith(UCDV, DurationArray)) {
            // The position within AllDVGroupItems, not the table's index: with items 12, 15, 17
            // and a match on 15, it is 1.
            DVGroupItemIndex = static_cast<int32_t>(k);
            break;
        }
    }
    return true;
}

// The texts and DVGroupItems run in parallel, text k written from item k; both are empty when
// there is no usable run.
QStringList TNvx4SimpleBuffer::GetABCTextArrayForDVGroup_CaretOrSelection(bool bAllNotesMustBe4th,
                                                                          bool bStartAtFullBeat,
                                                                          std::vector<int32_t>& DVGroupItems) const
{
    DVGroupItems.clear();
    // A selection may start off the beat; passing the flag on unchanged would make
    // GetDVGroupInfo_Range refuse it.
    const bool bFullBeat = bStartAtFullBeat && Selection_IsEmpty();
    const TQkRange range = GetNoteRangeForDVGroup_CaretOrSelection(bAllNotesMustBe4th, bFullBeat);
    TNvx4UCDV unit = dvgiuc4th;
    TNvx4DurationArray durations;
    std::vector<TNvx4PitchArray> pitches;
    int32_t current = -1;
    if (!GetDVGroupInfo_Range(range, bAllNotesMustBe4th, bFullBeat, unit, durations, pitches, DVGroupItems, current))
        return {};
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(DVGroupItems.size()));
    for (const int32_t item : DVGroupItems) {
        const TrecNvx4DVGroupItem pattern = GetDVGroupItems().GetItem(item);
        // The notes keep their pitches and take the pattern's durations in place of their own.
        texts.append(GetABCTextFromPitchesArrayAndDurationArray(pitches, pattern.ToDurationArray(), pattern.bTuplet));
    }
    return texts;
}
