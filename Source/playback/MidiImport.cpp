// The MIDI import's analysis: simple events, the cleaning steps, measures
// and the note groups of each measure.

#include "MidiImport.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>

namespace {

// Items starting this close after a chord's first item sound with it.
constexpr float ChordStartErr = 0.1f;
// The onsets of eighth-note triplets lie a third of a quarter apart, give
// or take this; an onset counts as later when it is more than TupletAfterErr
// after the one before.
constexpr float TupletStep = 0.333f;
constexpr float TupletStepErr = 0.05f;
constexpr float TupletAfterErr = 0.05f;
// A time this close to a beat is on it; the measures stop this short of the
// last note's end; lengths match a stretch pattern within it.
constexpr float BeatErr = 0.05f;
// Meter changes use it too: one that comes up to this long after a measure's start still applies
// to that measure.
constexpr float MeasureEndErr = 0.05f;
constexpr float PatternErr = 0.05f;
// Times that are one after the grid (notes ending where a rest starts,
// chords at a barline) differ by no more than rounding.
constexpr float SameTimeErr = 0.001f;
// A length still to fill with note values, and the slack a value may
// exceed it by.
constexpr float FillErr = 0.01f;
// A key change this soon after a chord's start is in force for it.
constexpr float KeyTimeErr = 0.01f;
// How many of a channel's last items its end is looked for in.
constexpr int32_t EndTimeLookBack = 10;

// The lengths (quarters) of the chords that make up two quarters from a
// beat and are written as one note each, whatever the beats they cross.
struct TStretchPattern {
    // Only the first Count entries of Lengths are compared; the rest of the array is filler.
    int32_t Count;
    float Lengths[5];
};
// Each row adds up to two quarters, such as 0.25 + 0.25 + 1 + 0.5. None reaches a whole beat
// before its last chord, which fits the caller's search for the first chord that ends on a beat. A
// new row has to keep both rules.
constexpr TStretchPattern StretchPatterns[] = {
    {2, {1.5f, 0.5f}},          {2, {0.5f, 1.5f}},          {2, {0.25f, 1.75f}},
    {2, {1.75f, 0.25f}},        {3, {0.5f, 1, 0.5f}},       {3, {1.5f, 0.25f, 0.25f}},
    {3, {0.25f, 0.25f, 1.5f}},  {3, {0.125f, 0.125f, 1.75f}}, {3, {1.75f, 0.125f, 0.125f}},
    {4, {0.5f, 1, 0.25f, 0.25f}}, {4, {0.25f, 0.25f, 1, 0.5f}}, {5, {0.25f, 0.25f, 1, 0.25f, 0.25f}},
};

// The note values a span is filled with, longest first.
constexpr TNvx4Duration FillDurations[] = {
    sd1thPlus3, sd1thPlus2, sd1thPlus1, sd1th,     sd2thDot, sd2th,          sd4thDotDotDot,
    sd4thDotDot, sd4thDot,  sd4th,      sd8thDotDotDot, sd8thDotDot, sd8thDot, sd8th,
    sd16thDotDot, sd16thDot, sd16th,    sd32thDot, sd32th,   sd64th};

bool Near(float A, float B, float AErr) { return std::fabs(A - B) <= AErr; }

// Lets List() return a reference for an invalid channel too. The list is static because a
// reference to a local one would dangle.
const TSimpleMidiEventBuffer::TEventList& EmptyList()
{
    static const TSimpleMidiEventBuffer::TEventList empty;
    return empty;
}

bool IsValidChannel(int32_t ch) { return ch >= 0 && ch < MidiChannelCount; }

// The next filled slot after AIndex; -1 when none.
int32_t NextFilled(const TSimpleMidiEventBuffer::TEventList& AList, int32_t AIndex)
{
    // Passing -1 starts at slot 0, which is how the loops get their first item. Steps empty slots
    // instead of erasing them, so indices stay good until UpdateAll packs the list.
    for (int32_t k = AIndex + 1; k < static_cast<int32_t>(AList.size()); ++k)
        if (AList[k])
            return k;
    return -1;
}

// The value a length is written with: the longest within 0.05 of it, and
// the values with two or three dots (and the dotted 32nd) as the plain value
// next to them.
TNvx4Duration PlainDurationOfLength(float ALength)
{
    TNvx4Duration d = sd64th;
    Duration_FromDV_Floor(d, 0.05f, ALength);
    // Each listed value goes up to the next plain one: a double-dotted eighth, 0.875, becomes a
    // quarter. The double-dotted quarter is not listed, so a 1.75 from a stretch pattern keeps its
    // dots.
    switch (d) {
    case sd32thDot: return sd16th;
    case sd16thDotDot: return sd8th;
    case sd8thDotDot:
    case sd8thDotDotDot: return sd4th;
    case sd4thDotDotDot: return sd2th;
    default: return d;
    }
}

// ALength split greedily into note values, none longer than ALimit.
void AppendFillDurations(float ALength, float ALimit, std::vector<TNvx4Duration>& ADurations)
{
    // Takes the longest value that fits, then goes on with what is left. A length of 1.25 with a
    // limit of 8 gives a quarter and a sixteenth; 2.5 with a limit of 1 gives two quarters and an
    // eighth. Values are appended, so one list can collect several calls.
    float remaining = ALength;
    while (remaining > FillErr) {
        // The slack lets a length that rounding made slightly short still take its full value. The
        // remainder may then drop just below zero, which ends the loop.
        const float cap = std::min(ALimit, remaining) + FillErr;
        const auto fit = std::ranges::find_if(FillDurations, [&](TNvx4Duration d) { return Duration_GetDV(d) <= cap; });
        // What is left is shorter than the shortest value, a 64th of 0.0625 quarters, even with
        // the slack. It is dropped, and a span that short adds nothing.
        if (fit == std::end(FillDurations))
            return;
        ADurations.push_back(*fit);
        remaining -= Duration_GetDV(*fit);
    }
}

bool MatchesStretchPattern(const TrecSimpleMeasureInfo_ChordItem* AChords, int32_t ACount)
{
    // AChords must point at ACount consecutive items. A count of one or less matches nothing,
    // since the shortest pattern has two lengths.
    return std::ranges::any_of(StretchPatterns, [&](const TStretchPattern& p) {
        if (p.Count != ACount)
            return false;
        for (int32_t k = 0; k < ACount; ++k)
            if (!Near(AChords[k].Duration_WithinMeasure, p.Lengths[k], PatternErr))
                return false;
        return true;
    });
}

TrecSimpleNote MakeNote(const TNvx4PitchArray& APitches, TNvx4Duration ADuration, bool bLeftTie, bool bRightTie)
{
    TrecSimpleNote note;
    note.Pitches = APitches;
    note.Duration = ADuration;
    // Notes made by the import carry no grace notes, so the field is explicitly marked as unused.
    note.Grace.SetToInvalid();
    note.bWithLeftTieArc = bLeftTie;
    note.bWithRightTieArc = bRightTie;
    return note;
}

// Spells every pitch of the measure by the accidental mode, then, unless
// the mode keeps every sharp, writes only the accidentals a reader needs:
// after a digit of an octave has had a sharp or flat, a later one of that
// digit and octave loses its own, and the first later one without one gets
// a natural, which ends the accidental's reach.
void ApplyAccidentalMode(TrecSimpleNoteGroup_FullMeasure& AMeasure, TAccidentalModeForMidiImport AMode)
{
    const bool bRespell = AMode == ammiAuto || AMode == ammiAllFlat;
    const bool bReduce = AMode != ammiOnlySharp;
    // Local to the call and thus to one measure: accidentals do not reach across a barline. Slot 0
    // of the digits stays unused, since only digits 1 to 7 get here.
    std::array<std::array<bool, OctaveMax - OctaveMin + 1>, Digit7 + 1> altered{};
    for (TrecSimpleNoteGroup& group : AMeasure.NoteGroupArray)
        for (TrecSimpleNote& note : group.NoteArray)
            for (TrecNvx4Pitch& pitch : note.Pitches) {
                // Rests and other signs have no digit to index the table with, so they pass
                // unchanged.
                if (!pitch.Is1to7())
                    continue;
                // Respelling can move a pitch to the neighbouring digit, so it has to be done
                // before the digit picks its slot in the table.
                if (bRespell)
                    pitch.RewriteAccident2(AMode);
                if (!bReduce)
                    continue;
                // Clamping keeps the index inside the table; octaves beyond the range share the
                // slot at its edge.
                bool& reach = altered[pitch.Digit][std::clamp<int>(pitch.Octave, OctaveMin, OctaveMax) - OctaveMin];
                // For sharp 4, sharp 4, plain 4, plain 4 in one octave, the result is sharp 4, 4,
                // natural 4, 4. The natural ends the reach, so the last one needs no sign, and
                // another sharp 4 after it would be written with its sharp again.
                if (reach) {
                    if (pitch.IsSharpOrFlat()) {
                        pitch.Accidental = ssNone;
                    } else {
                        pitch.Accidental = ssNatural;
                        reach = false;
                    }
                } else if (pitch.IsSharpOrFlat()) {
                    reach = true;
                }
            }
}

} // namespace

// ===========================================================================
// Events
// ===========================================================================

void TrecSimpleMidiEvent::InitialzeToNote(float ATime, int32_t AChannel, int32_t APitch, float ADuration)
{
    *this = TrecSimpleMidiEvent();
    // aType keeps its default, which therefore has to be the note kind; the other initialisers set
    // it themselves.
    AtTime_4th = ATime;
    NoteChannel = AChannel;
    NotePitch = APitch;
    NoteDuration_4th = ADuration;
}

void TrecSimpleMidiEvent::InitialzeToRest(float ATime, int32_t AChannel, float ADuration)
{
    // A rest is a note of pitch -1, so it has a duration and can sit in a channel's list between
    // the notes.
    InitialzeToNote(ATime, AChannel, -1, ADuration);
}

void TrecSimpleMidiEvent::InitialzeToProgramChange(float ATime, int32_t AChannel, int32_t AProgram)
{
    *this = TrecSimpleMidiEvent();
    AtTime_4th = ATime;
    aType = smetProgramChange;
    // Program changes of all channels share the meta list, so the event itself has to carry its
    // channel for UpdateMetaTables to sort them out.
    ProgramChannel = AChannel;
    aProgram = AProgram;
}

void TrecSimpleMidiEvent::InitialzeToTempoChange(float ATime, float ATempo)
{
    *this = TrecSimpleMidiEvent();
    AtTime_4th = ATime;
    aType = smetTempoChange;
    aTempo_BPM = ATempo;
}

void TrecSimpleMidiEvent::InitialzeToKeyChange(float ATime, int32_t AKey)
{
    *this = TrecSimpleMidiEvent();
    AtTime_4th = ATime;
    aType = smetKeyChange;
    // Holds the key value as it came from the event; MidiImport_TransposeOfKey converts it when it
    // is used.
    aKey = AKey;
}

void TrecSimpleMidiEvent::InitialzeToTactChange(float ATime, const TTact& ATact)
{
    *this = TrecSimpleMidiEvent();
    AtTime_4th = ATime;
    aType = smetTactChange;
    aTact = ATact;
}

bool TrecSimpleMidiEvent::IsInvalid() const
{
    // Time has to be finite and not negative, and a note must also have a positive length. Such
    // items are refused when added and removed by UpdateAll, so a step that shrinks a note to
    // nothing thereby deletes it. Written as !(x > 0), the length test also catches NaN.
    if (!std::isfinite(AtTime_4th) || AtTime_4th < 0)
        return true;
    return IsNote() && !(std::isfinite(NoteDuration_4th) && NoteDuration_4th > 0);
}

bool TrecSimpleMidiEvent::IsEndsAtTime(float t, float Err) const { return Near(t, GetEventEndTime(), Err); }

// The end stays put and the length changes: a note from 1 to 3 whose start moves to 1.5 then lasts
// 1.5.
void TrecSimpleMidiEvent::SetTime_Start(float ATime) { SetTime_StartAndEnd(ATime, GetEventEndTime()); }

void TrecSimpleMidiEvent::SetTime_End(float ATime) { SetTime_StartAndEnd(AtTime_4th, ATime); }

void TrecSimpleMidiEvent::SetTime_StartAndEnd(float AStart, float AEnd)
{
    AtTime_4th = AStart;
    // Other events have no length, so for them AEnd has no effect.
    if (IsNote())
        NoteDuration_4th = AEnd - AStart;
}

void TrecSimpleMidiEvent::Quantize(float res)
{
    // Zero, a negative value or NaN switches quantizing off.
    if (!(res > 0))
        return;
    // Both ends are rounded on their own, not the start and the length, so notes that met before
    // still meet afterwards.
    const float start = AtTime_4th;
    const float end = GetEventEndTime();
    const auto toGrid = [res](float t) { return std::floor(t / res + 0.5f) * res; };
    float newStart = toGrid(start);
    float newEnd = toGrid(end);
    // Both ends fell on one grid point, which would leave no length, so the note gets one grid
    // step. The end that was rounded further gives way. With a step of 0.25, a note from 1.02 to
    // 1.10 becomes 1 to 1.25, and one from 1.15 to 1.24 becomes 1 to 1.25 as well, by moving its
    // start back. Near time 0 the end moves instead, as a negative start would make the event
    // invalid.
    if (IsNote() && Near(newStart, newEnd, res / 2)) {
        if (std::fabs(end - newEnd) > std::fabs(start - newStart) || newStart - res < 0)
            newEnd = newStart + res;
        else
            newStart -= res;
    }
    SetTime_StartAndEnd(newStart, newEnd);
}

// ===========================================================================
// Filling
// ===========================================================================

void TSimpleMidiEventBuffer::Clear()
{
    MetaEventList.clear();
    for (TEventList& list : ChannelEventList)
        list.clear();
    // The end times and tables are derived from the lists, so they go with them; UpdateAll builds
    // them again.
    EndTime_4th_ByNote = 0;
    EndTime_4th_ByMeasure = 0;
    MetaChanngeEventTable = TrecMetaChanngeEventTable();
    MeasureInfoTable.Items.clear();
}

void TSimpleMidiEventBuffer::InitializeFromMidiBuffer(const TMidiBuffer& AMidiBuffer)
{
    Clear();
    // At least 1, so that a buffer without a resolution does not cause a division by zero. The
    // division is done in double and only the result is narrowed to float.
    const double unitsPerQuarter = std::max(1, AMidiBuffer.GetUnitsPerQuarterNote());
    const auto quarters = [unitsPerQuarter](int64_t AUnits) { return static_cast<float>(AUnits / unitsPerQuarter); };
    const TTrackEventListType& lists = AMidiBuffer.GetTrackEventList();
    // Only tempo, meter and key are taken from here. Program changes come from the channel lists
    // below and join the same meta list.
    for (const TMidiEventType& e : lists.MetaEvent) {
        TrecSimpleMidiEvent item;
        if (e.EventType.Contains(metTEMPO))
            item.InitialzeToTempoChange(quarters(e.Units), GetTempoFromTempoEvent(e));
        else if (e.EventType.Contains(metTACT))
            item.InitialzeToTactChange(quarters(e.Units), GetTactFromTactEvent(e));
        else if (e.EventType.Contains(metKEY))
            item.InitialzeToKeyChange(quarters(e.Units), GetKeyFromKeyEvent(e));
        else
            continue;
        AddItem_Meta(item);
    }
    std::vector<TrecSimpleMidiEvent> items;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const std::vector<TMidiEventType>& list = lists.ChannelEvent[ch];
        // Walking backwards, each pitch's next note-off is known when its
        // note-on comes.
        std::array<int64_t, 128> nextOff;
        // -1 means that no note-off of this pitch follows.
        nextOff.fill(-1);
        items.clear();
        for (auto e = list.rbegin(); e != list.rend(); ++e) {
            // The mask keeps the value within 0 to 127, the bounds of nextOff.
            const int32_t pitch = e->Data[1] & 0x7F;
            // In MIDI a note-on with velocity 0 is a note-off.
            if (e->IsNoteOff() || (e->IsNoteOn() && e->Data[2] == 0)) {
                nextOff[pitch] = e->Units;
            } else if (e->IsNoteOn()) {
                // A note that is never released lasts one quarter. The entry in nextOff is not
                // used up: with 480 units to a quarter, note-ons of one pitch at 0 and 480 and a
                // note-off at 960 give lengths of 2 and 1.
                const float duration = nextOff[pitch] >= 0 ? quarters(nextOff[pitch] - e->Units) : 1.0f;
                items.emplace_back().InitialzeToNote(quarters(e->Units), ch, pitch, duration);
            } else if (e->EventType.Contains(metPROGRAM)) {
                items.emplace_back().InitialzeToProgramChange(quarters(e->Units), ch, e->Data[1] & 0x7F);
            }
        }
        // The items were gathered back to front; a second reversal restores the file's order,
        // which the stable sort later keeps for items of equal time.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (item->IsNote())
                AddItem_Channel(ch, *item);
            else
                AddItem_Meta(*item);
        }
    }
}

void TSimpleMidiEventBuffer::AddItem_Channel(int32_t ch, const TrecSimpleMidiEvent& AItem)
{
    // Invalid items are dropped silently, among them notes released at the moment they start.
    if (IsValidChannel(ch) && !AItem.IsInvalid())
        ChannelEventList[ch].emplace_back(AItem);
}

void TSimpleMidiEventBuffer::AddItem_Meta(const TrecSimpleMidiEvent& AItem)
{
    if (!AItem.IsInvalid() && !AItem.IsNote())
        MetaEventList.emplace_back(AItem);
}

// ===========================================================================
// Tables and measures
// ===========================================================================

void TSimpleMidiEventBuffer::UpdateAll()
{
    // Removing comes first because the sort reads the time of each slot and must not meet an empty
    // one. The sort is stable, so events of equal time keep their order. Any index taken before
    // this call may point at another item afterwards.
    const auto pack = [](TEventList& AList) {
        std::erase_if(AList, [](const std::optional<TrecSimpleMidiEvent>& e) { return !e || e->IsInvalid(); });
        std::ranges::stable_sort(AList, {}, [](const std::optional<TrecSimpleMidiEvent>& e) { return e->AtTime_4th; });
    };
    pack(MetaEventList);
    for (TEventList& list : ChannelEventList)
        pack(list);
    // Each of these lines needs the one before: the measures are laid out from the meter table and
    // run up to the end of the notes, and the end by measure is that of the last measure.
    UpdateMetaTables();
    EndTime_4th_ByNote = GetEndTime_AllChannel();
    UpdateMeasures();
    EndTime_4th_ByMeasure = MeasureInfoTable.Items.empty() ? 0.0f : MeasureInfoTable.Items.back().GetEndTime();
}

void TSimpleMidiEventBuffer::UpdateMetaTables()
{
    TrecMetaChanngeEventTable& table = MetaChanngeEventTable;
    table = TrecMetaChanngeEventTable();
    // Reads each slot without testing it, which is only allowed right after packing.
    for (const std::optional<TrecSimpleMidiEvent>& e : MetaEventList) {
        if (e->IsKeyChange())
            table.Key.push_back(*e);
        else if (e->IsTempoChange())
            table.Tempo.push_back(*e);
        else if (e->IsTactChange())
            table.Tact.push_back(*e);
        else if (e->IsProgramChange() && IsValidChannel(e->ProgramChannel))
            table.aProgram[e->ProgramChannel].push_back(*e);
    }
    // Makes each table begin with an entry at time 0, so lookups have a value from the start. If
    // the first tempo comes at 4, the table becomes 120 at 0 and then that tempo.
    const auto startWith = [](std::vector<TrecSimpleMidiEvent>& AEvents, const TrecSimpleMidiEvent& ADefault) {
        if (AEvents.empty() || !AEvents.front().AtTimeIsZero())
            AEvents.insert(AEvents.begin(), ADefault);
    };
    TrecSimpleMidiEvent item;
    item.InitialzeToKeyChange(0, 0);
    startWith(table.Key, item);
    item.InitialzeToTempoChange(0, 120);
    startWith(table.Tempo, item);
    item.InitialzeToTactChange(0, TTact());
    startWith(table.Tact, item);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        item.InitialzeToProgramChange(0, ch, 0);
        startWith(table.aProgram[ch], item);
    }
}

void TSimpleMidiEventBuffer::UpdateMeasures()
{
    std::vector<TrecSimpleMeasureInfo>& measures = MeasureInfoTable.Items;
    measures.clear();
    const std::vector<TrecSimpleMidiEvent>& tacts = MetaChanngeEventTable.Tact;
    size_t tact = 0;
    // Kept as double, so that adding up many measures does not pile up the rounding of float.
    double start = 0;
    // With 4/4 and the last note ending at 8.03 there are two measures: a third would start at 8,
    // which is not below 7.98. Without notes there are none, and the count has an upper cap.
    while (start < EndTime_4th_ByNote - MeasureEndErr && measures.size() < size_t(MaxImportMeasureCount)) {
        // A change inside a measure waits for the next one: at 6 in 4/4, the measure from 4 keeps
        // its meter and the one from 8 gets the new. If several changes have passed, the latest
        // counts.
        while (tact + 1 < tacts.size() && tacts[tact + 1].AtTime_4th <= start + MeasureEndErr)
            ++tact;
        TrecSimpleMeasureInfo measure;
        measure.AtTime_4th = static_cast<float>(start);
        measure.Meter = TrecNvx4Meter::Create(tacts[tact].aTact.FenZi, tacts[tact].aTact.FenMu);
        // A meter of no length would never reach the end.
        if (!(measure.GetDuration() > 0))
            measure.Meter.SetToDefault();
        measures.push_back(measure);
        start += measure.GetDuration();
    }
}

// ===========================================================================
// The steps
// ===========================================================================

void TSimpleMidiEventBuffer::Process_FindTuplet_AllChannel()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        Process_FindTuplet_Channel(ch);
}

void TSimpleMidiEventBuffer::Process_FindTuplet_Channel(int32_t ch)
{
    if (NoNormalNoteItem_Channel(ch))
        return;
    // Marking changes only the tuplet type, not times or slots, so this reference and nextOnset
    // stay good throughout.
    const TEventList& list = ChannelEventList[ch];
    const auto count = static_cast<int32_t>(list.size());
    // The next onset of each item: the first item starting more than
    // TupletAfterErr after it. The list is sorted, so one pointer moving
    // forward finds them all.
    std::vector<int32_t> nextOnset(list.size(), -1);
    int32_t next = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!list[i])
            continue;
        // The pointer must lie behind item i but need not go back for it. With onsets 0, 0.02 and
        // 0.333, the first two items both get the third.
        next = std::max(next, i + 1);
        while (next < count && (!list[next] || !list[next]->IsAfterTime(list[i]->AtTime_4th, TupletAfterErr)))
            ++next;
        nextOnset[i] = next < count ? next : -1;
    }
    // Refuses an index of -1, so a missing onset just fails the test.
    const auto thirdLater = [&](int32_t AFrom, int32_t ATo) {
        return ATo >= 0 && Near(list[ATo]->AtTime_4th - list[AFrom]->AtTime_4th, TupletStep, TupletStepErr);
    };
    int32_t a = 0;
    while (a < count) {
        if (list[a] && list[a]->IsNormalNote_Simple()) {
            const int32_t b = nextOnset[a];
            const int32_t c = b >= 0 ? nextOnset[b] : -1;
            const int32_t d = c >= 0 ? nextOnset[c] : -1;
            // Three gaps are tested, not two: the onset d shows that the third note lasts a third
            // as well. Onsets of 0, 0.333, 0.667 and 1 pass and mark the chords at the first
            // three.
            if (thirdLater(a, b) && thirdLater(b, c) && thirdLater(c, d)) {
                MarkChord_Channel(ch, a, snttStart);
                MarkChord_Channel(ch, b, snttMiddle);
                MarkChord_Channel(ch, c, snttEnd);
                // Goes on at d, which may itself begin the next triplet.
                a = d;
                continue;
            }
        }
        ++a;
    }
}

void TSimpleMidiEventBuffer::MarkChord_Channel(int32_t ch, int32_t AFirst, TSimpleNoteTupletType AType)
{
    // The whole chord is marked, so the type can later be read from whichever of its items comes
    // first.
    for (int32_t k : FindChordItems_FromFirstItemIndex_Channel(ch, AFirst))
        ChannelEventList[ch][k]->NoteTupletType = AType;
}

void TSimpleMidiEventBuffer::Process_Quantize_AllChannel(float QuantizeRes)
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        Process_Quantize_Channel(ch, QuantizeRes);
}

void TSimpleMidiEventBuffer::Process_Quantize_Channel(int32_t ch, float QuantizeRes)
{
    if (NoNormalNoteItem_Channel(ch))
        return;
    // Rounding can change the order of the starts; the UpdateAll that follows in Process_AllSteps
    // sorts the list again.
    for (std::optional<TrecSimpleMidiEvent>& item : ChannelEventList[ch])
        if (item)
            item->Quantize(QuantizeRes);
}

void TSimpleMidiEventBuffer::Process_FindAndInsertRest_AllChannel()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        Process_FindAndInsertRest_Channel(ch);
}

void TSimpleMidiEventBuffer::Process_FindAndInsertRest_Channel(int32_t ch)
{
    // A channel that has no notes to sound gets no rests either.
    const int32_t first = GetItemIndexOf_FirstNormalNote_Channel(ch);
    if (first < 0)
        return;
    TEventList& list = ChannelEventList[ch];
    // Collected apart from the list, because appending during the walk would feed the new rests
    // back into it.
    std::vector<TrecSimpleMidiEvent> rests;
    const auto addRest = [&](float AFrom, float ATo) {
        // Overlapping notes give a negative gap and so no rest, and neither does a gap that is
        // mere rounding.
        if (ATo - AFrom > SameTimeErr)
            rests.emplace_back().InitialzeToRest(AFrom, ch, ATo - AFrom);
    };
    if (!list[first]->AtTimeIsZero())
        addRest(0, list[first]->AtTime_4th);
    // Compares neighbours in the list only. For notes at 0 to 1 and 2 to 3 in a measure that ends
    // at 4, the rests are 1 to 2 and 3 to 4. The last rest reaches the end of the last measure, so
    // the channel fills it.
    for (int32_t i = first; i >= 0; i = NextFilled(list, i)) {
        const int32_t next = NextFilled(list, i);
        addRest(list[i]->GetEventEndTime(), next >= 0 ? list[next]->AtTime_4th : EndTime_4th_ByMeasure);
    }
    // The rests land behind the notes, out of order, until the next UpdateAll.
    for (const TrecSimpleMidiEvent& rest : rests)
        list.emplace_back(rest);
}

void TSimpleMidiEventBuffer::Process_FindAndAlignChord_AllChannel(bool bNoChord)
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        Process_FindAndAlignChord_Channel(ch, bNoChord);
}

void TSimpleMidiEventBuffer::Process_FindAndAlignChord_Channel(int32_t ch, bool bNoChord)
{
    if (NoNormalNoteItem_Channel(ch))
        return;
    TEventList& list = ChannelEventList[ch];
    // Turns the channel into one row of chords without gaps or overlaps: all items of a chord get
    // its start, and end where the next chord begins.
    for (int32_t i = NextFilled(list, -1); i >= 0;) {
        const std::vector<int32_t> chord = FindChordItems_FromFirstItemIndex_Channel(ch, i);
        std::bitset<128> pitches;
        for (size_t k = 0; k < chord.size(); ++k) {
            std::optional<TrecSimpleMidiEvent>& item = list[chord[k]];
            if (!item->IsNormalNote_Simple())
                continue;
            const auto pitch = static_cast<size_t>(item->NotePitch & 0x7F);
            // Without chords only the first item stays; otherwise a pitch that sounds twice is
            // kept once. The first item passes both tests, so the chord is never emptied and its
            // start can be read below.
            if ((bNoChord && k > 0) || (!bNoChord && pitches.test(pitch)))
                item.reset();
            else
                pitches.set(pitch);
        }
        // The slot at chord.back() may just have been emptied, but its index still marks where the
        // chord stops.
        const int32_t next = NextFilled(list, chord.back());
        const float start = list[chord.front()]->AtTime_4th;
        // Lengths are cut or stretched to fit. If one note runs from 0 to 2, another from 0 to 1
        // and the next item starts at 1, both end at 1. The last chord runs to the end of the last
        // measure.
        const float end = next >= 0 ? list[next]->AtTime_4th : EndTime_4th_ByMeasure;
        for (int32_t k : chord)
            if (list[k])
                list[k]->SetTime_StartAndEnd(start, end);
        i = next;
    }
}

void TSimpleMidiEventBuffer::Process_MergeRestToPrevNote_AllChannel(float MinDurationForRest)
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        Process_MergeRestToPrevNote_Channel(ch, MinDurationForRest);
}

void TSimpleMidiEventBuffer::Process_MergeRestToPrevNote_Channel(int32_t ch, float MinDurationForRest)
{
    // A minimum of zero or less leaves the rests alone.
    if (!(MinDurationForRest > 0) || NoNormalNoteItem_Channel(ch))
        return;
    TEventList& list = ChannelEventList[ch];
    std::vector<int32_t> before;
    // Rests are emptied in place, not erased, so the indices hold during this backward walk.
    for (auto i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
        if (!list[i] || !list[i]->IsNote_Rest())
            continue;
        const float restStart = list[i]->AtTime_4th;
        const float restEnd = list[i]->GetEventEndTime();
        // The chord before the rest: the items just before it that end
        // where it starts.
        before.clear();
        for (int32_t k = i - 1; k >= 0; --k) {
            if (!list[k])
                continue;
            if (!list[k]->IsEndsAtTime(restStart, SameTimeErr))
                break;
            before.push_back(k);
        }
        // After the chords are aligned each chord ends where the next begins, so nothing before a
        // rest means it is the one that opens the channel. The walk has reached the front by then.
        if (before.empty())
            return;
        float newEnd = restEnd;
        // A long enough rest stays but is made to begin on a multiple of the minimum, and a
        // shorter one goes to the notes before it. With a minimum of 0.5, a rest from 1.25 to 2
        // becomes 1.5 to 2, and one from 1.25 to 1.5 vanishes; the notes before end at 1.5 in both
        // cases.
        if (restEnd - restStart >= MinDurationForRest - SameTimeErr) {
            // Taking off the small error keeps a start that rounding put just past a multiple from
            // being pushed to the next one.
            newEnd = std::ceil(restStart / MinDurationForRest - SameTimeErr) * MinDurationForRest;
            // The rest already starts on a multiple, or moving its start would use it up, so it
            // and the notes before it stay as they are.
            if (newEnd <= restStart + SameTimeErr || newEnd >= restEnd - SameTimeErr)
                continue;
            list[i]->SetTime_Start(newEnd);
        } else {
            list[i].reset();
        }
        for (int32_t k : before)
            list[k]->SetTime_End(newEnd);
    }
}

void TSimpleMidiEventBuffer::Process_AllSteps(const TrecOptionsForGetABCTextFromMidiFile& Options)
{
    // The order matters. Tuplets are found first, because quantizing destroys their even thirds:
    // on a grid of 0.25, onsets 0, 0.333 and 0.667 become 0, 0.25 and 0.75, and only the mark
    // still tells. Rests must exist before chords are aligned, or each chord would be stretched
    // over the silence after it. Merging rests comes last, as it looks for notes that end exactly
    // where a rest starts.
    Process_FindTuplet_AllChannel();
    // Repeated after each step, since the steps leave empty slots, items out of order and outdated
    // measure ends, and the next one depends on all three.
    UpdateAll();
    Process_Quantize_AllChannel(Options.QuantizeRes);
    UpdateAll();
    Process_FindAndInsertRest_AllChannel();
    UpdateAll();
    Process_FindAndAlignChord_AllChannel(Options.bNoChord);
    UpdateAll();
    Process_MergeRestToPrevNote_AllChannel(Options.RestRes);
    UpdateAll();
}

// ===========================================================================
// Lookups
// ===========================================================================

const TSimpleMidiEventBuffer::TEventList& TSimpleMidiEventBuffer::List(int32_t ch) const
{
    // An invalid channel reads as an empty one, so the lookups need no check of their own.
    return IsValidChannel(ch) ? ChannelEventList[ch] : EmptyList();
}

int32_t TSimpleMidiEventBuffer::GetItemCount_Channel(int32_t ch) const { return static_cast<int32_t>(List(ch).size()); }

const TrecSimpleMidiEvent* TSimpleMidiEventBuffer::GetItemPtr_Channel(int32_t ch, int32_t AIndex) const
{
    const TEventList& list = List(ch);
    // Null for an index out of range and for an emptied slot. The pointer leads into the list and
    // is good only until that changes.
    if (AIndex < 0 || AIndex >= static_cast<int32_t>(list.size()) || !list[AIndex])
        return nullptr;
    return &*list[AIndex];
}

int32_t TSimpleMidiEventBuffer::GetItemIndexOf_FirstNormalNote_Channel(int32_t ch) const
{
    const TEventList& list = List(ch);
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i)
        if (list[i] && list[i]->IsNormalNote_Simple())
            return i;
    return -1;
}

std::vector<int32_t> TSimpleMidiEventBuffer::FindChordItems_FromFirstItemIndex_Channel(int32_t ch, int32_t AFirst) const
{
    std::vector<int32_t> items;
    const TrecSimpleMidiEvent* first = GetItemPtr_Channel(ch, AFirst);
    if (!first)
        return items;
    const TEventList& list = List(ch);
    // Measured from the first item and not from item to item, so a run of close onsets cannot
    // stretch a chord without end.
    const float limit = first->AtTime_4th + ChordStartErr;
    for (auto k = AFirst; k < static_cast<int32_t>(list.size()); ++k) {
        if (!list[k])
            continue;
        if (list[k]->AtTime_4th > limit)
            break;
        items.push_back(k);
        // An item that is over within the limit closes the chord, so very short notes in a row are
        // not taken as one. Of notes at 0 to 0.0625 and 0.0625 to 0.125, the first makes a chord
        // alone, though the second starts within 0.1. For a filled slot the result holds at least
        // that slot.
        if (list[k]->GetEventEndTime() <= limit)
            break;
    }
    return items;
}

float TSimpleMidiEventBuffer::ChordItems_GetStartTime_Channel(int32_t ch, const std::vector<int32_t>& AItems) const
{
    const TrecSimpleMidiEvent* first = ChordItems_GetFirstItemPtr_Channel(ch, AItems);
    return first ? first->AtTime_4th : 0.0f;
}

float TSimpleMidiEventBuffer::ChordItems_GetEndTime_Channel(int32_t ch, const std::vector<int32_t>& AItems) const
{
    const TrecSimpleMidiEvent* first = ChordItems_GetFirstItemPtr_Channel(ch, AItems);
    // One item is enough, since aligning gave all items of a chord the same end.
    return first ? first->GetEventEndTime() : 0.0f;
}

const TrecSimpleMidiEvent* TSimpleMidiEventBuffer::ChordItems_GetFirstItemPtr_Channel(
    int32_t ch, const std::vector<int32_t>& AItems) const
{
    for (int32_t k : AItems)
        if (const TrecSimpleMidiEvent* item = GetItemPtr_Channel(ch, k))
            return item;
    return nullptr;
}

int32_t TSimpleMidiEventBuffer::ChordItems_GetTranspose_Channel(int32_t ch, const std::vector<int32_t>& AItems) const
{
    // On the percussion channel the note numbers select instruments, so shifting them by the key
    // would change the sounds.
    if (ch == MidiPercussionChannel)
        return 0;
    return GetTransposeByTime(ChordItems_GetStartTime_Channel(ch, AItems));
}

bool TSimpleMidiEventBuffer::ChordItems_IsRest_Channel(int32_t ch, const std::vector<int32_t>& AItems) const
{
    // A chord counts as a rest only if no item in it sounds; an empty one does too.
    return std::ranges::all_of(AItems, [&](int32_t k) {
        const TrecSimpleMidiEvent* item = GetItemPtr_Channel(ch, k);
        return !item || item->IsNote_Rest();
    });
}

TNvx4PitchArray TSimpleMidiEventBuffer::ChordItems_GetPitches_Channel(int32_t ch,
                                                                      const std::vector<int32_t>& AItems) const
{
    const int32_t transpose = ChordItems_GetTranspose_Channel(ch, AItems);
    TNvx4PitchArray pitches;
    for (int32_t k : AItems) {
        const TrecSimpleMidiEvent* item = GetItemPtr_Channel(ch, k);
        if (!item)
            continue;
        // Pitches are written relative to the key: note 62 under a transpose of 2 is written like
        // 60 under none. Below zero the result becomes a rest; a negative transpose can push it
        // past 127, and then the pitch is marked invalid.
        const int32_t difference = item->NotePitch - transpose;
        TrecNvx4Pitch& pitch = pitches.emplace_back();
        if (item->NotePitch < 0 || difference < 0)
            pitch.Initialize_ToRest();
        else if (difference >= 128)
            pitch.SetToInvalid();
        else
            pitch.Initialize_ToNormalPitch_FromMidiNote(difference);
    }
    return pitches;
}

int32_t TSimpleMidiEventBuffer::GetTransposeByTime(float t) const
{
    const std::vector<TrecSimpleMidiEvent>& keys = MetaChanngeEventTable.Key;
    // Finds the last key at or before t, with the small allowance. With keys at 0 and 8, a chord
    // at 7.995 already takes the one from 8. It needs the table in order of time, as
    // UpdateMetaTables leaves it.
    const auto after = std::ranges::upper_bound(keys, t + KeyTimeErr, {}, &TrecSimpleMidiEvent::AtTime_4th);
    return after == keys.begin() ? 0 : MidiImport_TransposeOfKey(std::prev(after)->aKey);
}

float TSimpleMidiEventBuffer::GetEndTime_Channel(int32_t ch) const
{
    const TEventList& list = List(ch);
    float end = 0;
    int32_t looked = 0;
    // The list is ordered by start, so the last item need not be the last to end; the latest end
    // among those looked at counts. Emptied slots are not counted.
    for (auto k = static_cast<int32_t>(list.size()) - 1; k >= 0 && looked < EndTimeLookBack; --k) {
        if (!list[k])
            continue;
        end = std::max(end, list[k]->GetEventEndTime());
        ++looked;
    }
    return end;
}

float TSimpleMidiEventBuffer::GetEndTime_AllChannel() const
{
    float end = 0;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        end = std::max(end, GetEndTime_Channel(ch));
    return end;
}

// ===========================================================================
// Measures of note groups
// ===========================================================================

std::vector<TSimpleMidiEventBuffer::TChord> TSimpleMidiEventBuffer::GetChords_Channel(int32_t ch) const
{
    std::vector<TChord> chords;
    const TEventList& list = List(ch);
    for (int32_t i = NextFilled(list, -1); i >= 0;) {
        TChord& chord = chords.emplace_back();
        chord.Items = FindChordItems_FromFirstItemIndex_Channel(ch, i);
        chord.Start = ChordItems_GetStartTime_Channel(ch, chord.Items);
        chord.End = ChordItems_GetEndTime_Channel(ch, chord.Items);
        // Goes on behind the chord's last item, so each filled item lands in exactly one chord.
        // Items is never empty here, because i is a filled slot.
        i = NextFilled(list, chord.Items.back());
    }
    return chords;
}

TrecSimpleMeasureInfo_ChordItemArray TSimpleMidiEventBuffer::GetMeasureInfo_ChordItemArray_Measure_Channel(
    int32_t AMeasure, const std::vector<TChord>& AChords, size_t& ACursor) const
{
    const TrecSimpleMeasureInfo& measure = MeasureInfoTable.Items[AMeasure];
    const float start = measure.AtTime_4th;
    const float end = measure.GetEndTime();
    // Skips chords that are over before the measure begins. The cursor is the caller's and only
    // moves forward, so the measures of a channel have to be asked for in rising order.
    while (ACursor < AChords.size() && AChords[ACursor].End <= start + SameTimeErr)
        ++ACursor;
    TrecSimpleMeasureInfo_ChordItemArray items;
    // Walks with its own index and leaves the cursor behind, because a chord that crosses the
    // barline is needed again in the next measure.
    for (size_t k = ACursor; k < AChords.size() && AChords[k].Start < end - SameTimeErr; ++k) {
        const TChord& chord = AChords[k];
        TrecSimpleMeasureInfo_ChordItem& item = items.emplace_back();
        item.ChordItems = chord.Items;
        // A chord from 3 to 5 in 4/4 is split in two: in the first measure it starts at 3, lasts 1
        // and is tied onwards; in the second it starts at 0, lasts 1 and is tied back.
        item.bTieFromPrevMeasure = chord.Start < start - SameTimeErr;
        item.bTieToNextMeasure = chord.End > end + SameTimeErr;
        const float from = item.bTieFromPrevMeasure ? start : chord.Start;
        const float to = item.bTieToNextMeasure ? end : chord.End;
        item.AtTime_Start_WithinMeasure = from - start;
        item.Duration_WithinMeasure = to - from;
    }
    return items;
}

TrecSimpleNoteGroup_FullMeasure TSimpleMidiEventBuffer::GetFullMeasureSimpleNoteGroup_Measure_Channel(
    int32_t AMeasure, int32_t ch, const TrecSimpleMeasureInfo_ChordItemArray& AChords) const
{
    TrecSimpleNoteGroup_FullMeasure result;
    result.Meter = MeasureInfoTable.Items[AMeasure].Meter;
    const auto count = static_cast<int32_t>(AChords.size());
    // Beats are whole quarters here, which is why the groups below are tried only when FenMu is 4.
    const auto onBeat = [](float t) { return Near(t, std::round(t), BeatErr); };
    const auto endOf = [&](int32_t k) { return AChords[k].AtTime_Start_WithinMeasure + AChords[k].Duration_WithinMeasure; };
    // Each round takes either a whole triplet, a whole stretch pattern or a single chord, so each
    // chord of the measure is written once and in order.
    for (int32_t i = 0; i < count;) {
        const float start = AChords[i].AtTime_Start_WithinMeasure;
        if (result.Meter.FenMu == 4 && onBeat(start)) {
            // The first chord from here that ends on a beat, within the two
            // quarters a group may span.
            int32_t last = -1;
            // A chord that would take the span past two quarters ends the search and leaves last
            // at -1. The span is then 0, and neither kind of group applies.
            for (int32_t k = i; k < count && endOf(k) - start <= 2 + BeatErr; ++k)
                if (onBeat(endOf(k))) {
                    last = k;
                    break;
                }
            const int32_t chords = last - i + 1;
            const float span = last >= 0 ? endOf(last) - start : 0;
            const TrecSimpleMidiEvent* lastItem =
                last >= 0 ? ChordItems_GetFirstItemPtr_Channel(ch, AChords[last].ChordItems) : nullptr;
            // Quantized lengths alone cannot tell a triplet from lengths such as 0.25, 0.5 and
            // 0.25, so the mark set by the tuplet search decides.
            if (Near(span, 1, BeatErr) && chords == 3 && lastItem && lastItem->NoteTupletType == snttEnd) {
                result.NoteGroupArray.push_back(GetSimpleNoteGroupFor3Tuplet_Channel(ch, &AChords[i]));
                i = last + 1;
                continue;
            }
            // Lengths of 0.5, 1 and 0.5 from a beat end at 0.5, 1.5 and 2, so the search stops at
            // the third chord and the pattern fits. The middle one is then a single quarter
            // instead of two tied eighths.
            if (Near(span, 2, BeatErr) && MatchesStretchPattern(&AChords[i], chords)) {
                TrecSimpleNoteGroup& group = result.NoteGroupArray.emplace_back();
                for (int32_t k = i; k <= last; ++k) {
                    const bool bRest = ChordItems_IsRest_Channel(ch, AChords[k].ChordItems);
                    group.NoteArray.push_back(MakeNote(ChordItems_GetPitches_Channel(ch, AChords[k].ChordItems),
                                                       PlainDurationOfLength(AChords[k].Duration_WithinMeasure),
                                                       !bRest && AChords[k].bTieFromPrevMeasure,
                                                       !bRest && AChords[k].bTieToNextMeasure));
                }
                i = last + 1;
                continue;
            }
        }
        // Whatever fits no group is written alone and cut at the beats.
        result.NoteGroupArray.push_back(GetSimpleNoteGroupFromMeasureInfoChordItem_Channel(ch, result.Meter, AChords[i]));
        ++i;
    }
    return result;
}

TrecSimpleNoteGroup TSimpleMidiEventBuffer::GetSimpleNoteGroupFor3Tuplet_Channel(
    int32_t ch, const TrecSimpleMeasureInfo_ChordItem* AChords) const
{
    TrecSimpleNoteGroup group;
    group.bArcIsTuplet = true;
    group.TupletNumber = 3;
    // Three eighths in the time of one quarter. AChords must point at three consecutive items;
    // their quantized lengths are ignored, as they may be uneven.
    group.TupletTotalDuration = 1;
    for (int32_t k = 0; k < 3; ++k) {
        const bool bRest = ChordItems_IsRest_Channel(ch, AChords[k].ChordItems);
        group.NoteArray.push_back(MakeNote(ChordItems_GetPitches_Channel(ch, AChords[k].ChordItems), sd8th,
                                           !bRest && AChords[k].bTieFromPrevMeasure,
                                           !bRest && AChords[k].bTieToNextMeasure));
    }
    return group;
}

TrecSimpleNoteGroup TSimpleMidiEventBuffer::GetSimpleNoteGroupFromMeasureInfoChordItem_Channel(
    int32_t ch, const TrecNvx4Meter& AMeter, const TrecSimpleMeasureInfo_ChordItem& AChord) const
{
    // Guards the divisions below against a meter that gives no beat length.
    const float beat = AMeter.GetDurationForDVGroup() > 0 ? AMeter.GetDurationForDVGroup() : 1.0f;
    const bool bRest = ChordItems_IsRest_Channel(ch, AChord.ChordItems);
    const float start = AChord.AtTime_Start_WithinMeasure;
    const float end = start + AChord.Duration_WithinMeasure;
    // The beats the span is cut at; a time within BeatErr of a beat is on it.
    const float nearStart = std::round(start / beat) * beat;
    const float nearEnd = std::round(end / beat) * beat;
    const bool bStartOnBeat = Near(start, nearStart, BeatErr);
    const bool bEndOnBeat = Near(end, nearEnd, BeatErr);
    // The first and the last beat inside the span. With a beat of 1, a note from 0.5 to 2.5 has
    // them at 1 and 2 and becomes 0.5, 1 and 0.5, tied together.
    const float firstBeat = bStartOnBeat ? nearStart : std::ceil(start / beat) * beat;
    const float lastBeat = bEndOnBeat ? nearEnd : std::floor(end / beat) * beat;
    // Rests and meters with FenMu above 4 are filled beat by beat, while other notes may use
    // longer values between the beats. With a beat of 1, a span from 0 to 3 is one dotted half as
    // a note but three quarters as a rest.
    const float bodyLimit = bRest || AMeter.FenMu > 4 ? beat : 8.0f;
    std::vector<TNvx4Duration> durations;
    // No beat lies inside the span. From 0.25 to 0.75 the first beat would be 1 and the last 0, so
    // the length is filled in one go.
    if (firstBeat > lastBeat + SameTimeErr) {
        AppendFillDurations(end - start, beat, durations);
    } else {
        if (!bStartOnBeat)
            AppendFillDurations(firstBeat - start, beat, durations);
        AppendFillDurations(lastBeat - firstBeat, bodyLimit, durations);
        if (!bEndOnBeat)
            AppendFillDurations(end - lastBeat, beat, durations);
    }
    TrecSimpleNoteGroup group;
    const TNvx4PitchArray pitches = ChordItems_GetPitches_Channel(ch, AChord.ChordItems);
    for (size_t k = 0; k < durations.size(); ++k) {
        // All pieces are one sounding chord, so neighbours are tied to each other, and the outer
        // ends are tied only when the chord crosses a barline.
        const bool bLeft = k > 0 || AChord.bTieFromPrevMeasure;
        const bool bRight = k + 1 < durations.size() || AChord.bTieToNextMeasure;
        group.NoteArray.push_back(MakeNote(pitches, durations[k], !bRest && bLeft, !bRest && bRight));
    }
    return group;
}

TrecSimpleNoteBuffer TSimpleMidiEventBuffer::GetSimpleNoteBuffer(const TrecOptionsForGetABCTextFromMidiFile& Options) const
{
    TrecSimpleNoteBuffer result;
    TrecSimpleBufferMetaEventTable& meta = result.BufferMetaEventTable;
    const std::vector<TrecSimpleMeasureInfo>& measures = MeasureInfoTable.Items;
    // Holds an entry only where the meter changes, with the index of that measure; the first
    // measure has one in any case.
    for (size_t m = 0; m < measures.size(); ++m)
        if (m == 0 || !measures[m].Meter.Equal(measures[m - 1].Meter))
            meta.Meter.push_back({static_cast<int32_t>(m), measures[m].Meter});
    for (const TrecSimpleMidiEvent& key : MetaChanngeEventTable.Key)
        meta.Key.push_back({key.AtTime_4th, MidiImport_TransposeOfKey(key.aKey)});
    for (const TrecSimpleMidiEvent& tempo : MetaChanngeEventTable.Tempo)
        meta.Tempo.push_back({tempo.AtTime_4th, tempo.aTempo_BPM});
    meta.aProgram = MetaChanngeEventTable.aProgram;

    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        // The Buffer entry of a skipped channel stays empty, and ToABCText passes over it.
        if ((!Options.chs.IsEmpty() && !Options.chs.Contains(ch)) || NoNormalNoteItem_Channel(ch))
            continue;
        const std::vector<TChord> chords = GetChords_Channel(ch);
        // Starts anew for each channel, as it indexes that channel's chords.
        size_t cursor = 0;
        std::vector<TrecSimpleNoteGroup_FullMeasure>& written = result.Buffer[ch];
        written.reserve(measures.size());
        for (int32_t m = 0; m < static_cast<int32_t>(measures.size()); ++m) {
            const TrecSimpleMeasureInfo_ChordItemArray items = GetMeasureInfo_ChordItemArray_Measure_Channel(m, chords, cursor);
            written.push_back(GetFullMeasureSimpleNoteGroup_Measure_Channel(m, ch, items));
            // Applied once the measure is complete, because the signs depend on all notes before
            // them in the measure, across its groups.
            ApplyAccidentalMode(written.back(), Options.AccidentalMode);
        }
    }
    return result;
}

// ===========================================================================
// Keys
// ===========================================================================

int32_t MidiImport_TransposeOfKey(int32_t AKey)
{
    const int32_t transpose = MidiKey_ToTranspose(AKey);
    // Folds the high values to the other side of zero, so that notes move by fewer steps: 9
    // becomes -3 and 11 becomes -1, while 8 stays.
    return transpose > 8 ? transpose - 12 : transpose;
}

TrecNvx4KeySignature MidiImport_KeySignatureOfTranspose(int32_t ATranspose)
{
    TrecNvx4KeySignature key;
    key.FromKey12(ATranspose);
    return key;
}
