// What the player reads of each song, worked out while the document
// compiles: the meter, key and tempo changes of every song (one event at
// each note where the value in force changes), and every note's MIDI notes
// and key number, with the accidentals that a measure carries on applied.
// Also the pitches and durations of a run of notes.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

// A song position reached before this is taken as that position.
constexpr float DVPosEps = 0.02f;
// The song position of "no later key change".
constexpr float NoNextKeyChangePos = 99999.0f;
// A key change moves by at most this many semitones when the range is limited.
constexpr int32_t MaxKeyJump = 6;
// The tempo of a song that has none written.
constexpr float DefaultTempo = 120.0f;

// One key of a song and the first symbol it holds for.
struct TKeyChange {
    int32_t Pos = 0;
    int32_t Key12 = 0;
};

// The key numbers of the song's events where the key changes.
std::vector<TKeyChange> GetKeyChanges(const TNvx4MeterAndKeyAndTempoChangeEventArray& AEvents, bool bLimitTransposeRange)
{
    std::vector<TKeyChange> changes;
    TrecNvx4KeyFollower keys{bLimitTransposeRange};
    for (const TrecMeterAndKeyAndTempoChangeEventItem& event : AEvents)
        if (keys.Take(event.Value.Key))
            changes.push_back({event.Pos, keys.Key12});
    return changes;
}

// The note's pitches as MIDI notes in the key AKey12, and the key kept with
// them; true when a pitch is sharp or flat.
bool SetMidiNotes(TNvx4Symbol& ANote, int32_t AKey12)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(&ANote);
    if (!note)
        return false;
    const std::span<const TrecNvx4Pitch> pitches = note->SymbolRec.GetPitchesView();
    ANote.BasicInfo().MidiNotes = Pitches_ToMidiNotes(pitches, AKey12);
    ANote.BasicInfo().Key = AKey12;
    return std::any_of(pitches.begin(), pitches.end(),
                       [](const TrecNvx4Pitch& APitch) { return APitch.IsSharpOrFlat(); });
}

// An accidental written in a measure, which the same pitch later in the
// measure keeps: a sharp, flat or natural APitch changes AActive; a plain
// one gives the accidental it keeps (nullptr for none).
const TrecNvx4Pitch* TakeAccidental(std::vector<TrecNvx4Pitch>& AActive, const TrecNvx4Pitch& APitch)
{
    const TrecNvx4Pitch plain = APitch.RemoveAccidental();
    auto sameDegree = [&](const TrecNvx4Pitch& AEntry) { return AEntry.RemoveAccidental() == plain; };
    const auto found = std::find_if(AActive.rbegin(), AActive.rend(), sameDegree);
    if (APitch.IsSharpOrFlat()) {
        if (found != AActive.rend())
            *found = APitch;
        else
            AActive.push_back(APitch);
    } else if (APitch.Accidental == ssNatural) {
        if (found != AActive.rend())
            AActive.erase(std::next(found).base());
    } else if (found != AActive.rend()) {
        return &*found;
    }
    return nullptr;
}

// AMidiNote raised or lowered by the accidental AKept.
void CarryAccidental(const TrecNvx4Pitch& AKept, uint8_t& AMidiNote)
{
    const int32_t moved = AMidiNote + (AKept.Accidental == ssSharp ? 1 : -1);
    AMidiNote = static_cast<uint8_t>(std::clamp(moved, 0, 127));
}

} // namespace

// ===========================================================================
// Queries
// ===========================================================================

bool TNvx4SimpleBuffer::GetPitchesAndDuration_Range(const TQkRange& ABasicIndexRange,
                                                    std::vector<TNvx4PitchArray>& APitchesArray,
                                                    TNvx4DurationArray& ADurationArray) const
{
    APitchesArray.clear();
    ADurationArray.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(i));
        if (!note)
            continue;
        APitchesArray.push_back(note->GetPitches());
        ADurationArray.push_back(note->GetDuration());
    }
    return !APitchesArray.empty();
}

int32_t TNvx4SimpleBuffer::Song_GetFirstNote(int32_t ASongIndex) const
{
    const TQkRange range = SectionInfo_Get_BasicIndexRange(ASongIndex);
    if (!Basic_CheckIndex(range))
        return -1;
    const int32_t note = Basic_FindNextNote(range.StartIndex);
    return note >= 0 && note <= range.GetEndIndex() ? note : -1;
}

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Song_GetMeterAndKeyAndTempo_ForFirstNote(int32_t ASongIndex) const
{
    const TrecNvx4SectionInfoItem* song = SectionInfo_GetItemPtr(ASongIndex);
    if (!song)
        return {};
    TrecNvx5MeterAndKeyAndTempo value = song->InitMeterAndKeyAndTempo_FromTitleBlock;
    const int32_t firstNote = Song_GetFirstNote(ASongIndex);
    for (int32_t i = song->BasicIndexRange.StartIndex; i >= 0 && i <= firstNote; ++i) {
        TrecNvx5MeterAndKeyAndTempo change;
        if (Basic_WithMeterAndKeyAndTempoChange(i, change))
            value.Merge(change);
    }
    return value;
}

const TNvx4MeterAndKeyAndTempoChangeEventArray* TNvx4SimpleBuffer::Song_GetChangeEvents(int32_t ASongIndex) const
{
    const auto& songs = FStore.EventArray_MeterAndKeyAndTempoChange;
    return ASongIndex >= 0 && ASongIndex < static_cast<int32_t>(songs.size()) ? &songs[ASongIndex] : nullptr;
}

int32_t TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Find_FromExactBasicIndex(
    int32_t ASongIndex, int32_t APos_BasicIndex) const
{
    const TNvx4MeterAndKeyAndTempoChangeEventArray* events = Song_GetChangeEvents(ASongIndex);
    if (!events)
        return -1;
    const auto found = std::lower_bound(events->begin(), events->end(), APos_BasicIndex,
                                        [](const auto& AEvent, int32_t APos) { return AEvent.Pos < APos; });
    return found != events->end() && found->Pos == APos_BasicIndex ? static_cast<int32_t>(found - events->begin())
                                                                   : -1;
}

float TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_GetTempo_FromBasicIndex(int32_t ASongIndex,
                                                                                      int32_t APos_BasicIndex) const
{
    const TNvx4MeterAndKeyAndTempoChangeEventArray* events = Song_GetChangeEvents(ASongIndex);
    if (!events)
        return DefaultTempo;
    const auto after = std::upper_bound(events->begin(), events->end(), APos_BasicIndex,
                                        [](int32_t APos, const auto& AEvent) { return APos < AEvent.Pos; });
    if (after == events->begin())
        return DefaultTempo;
    const TrecNvx5MeterAndKeyAndTempo& value = std::prev(after)->Value;
    return value.TempoIsValid() ? value.Tempo : DefaultTempo;
}

int32_t TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_FindNext_KeySignature(int32_t ASongIndex,
                                                                                      int32_t Pos_from) const
{
    const TNvx4MeterAndKeyAndTempoChangeEventArray* events = Song_GetChangeEvents(ASongIndex);
    if (!events || Pos_from < 0 || Pos_from >= static_cast<int32_t>(events->size()))
        return -1;
    const TrecNvx4KeySignature& key = (*events)[Pos_from].Value.Key;
    for (int32_t i = Pos_from + 1; i < static_cast<int32_t>(events->size()); ++i)
        if (!((*events)[i].Value.Key == key))
            return i;
    return -1;
}

// ===========================================================================
// Change events
// ===========================================================================

// Needs: the songs with their starting values, the final meters and the
// measures' sums. Writes: EventArray_MeterAndKeyAndTempoChange, one list per song.
void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_AllSong()
{
    FStore.EventArray_MeterAndKeyAndTempoChange.assign(FLayout.SectionInfoArray.size(), {});
    for (int32_t song = 0; song < SectionInfo_GetCount(); ++song)
        EventArray_MeterAndKeyAndTempoChange_Update_ForAnySong(song);
}

std::vector<int32_t> TNvx4SimpleBuffer::Song_GetSymbolsForChangeEvents(int32_t ASongIndex, bool bMultiPart) const
{
    std::vector<int32_t> symbols;
    const int32_t firstNote = Song_GetFirstNote(ASongIndex);
    if (firstNote < 0)
        return symbols;
    const TQkRange songRange = SectionInfo_Get_BasicIndexRange(ASongIndex);
    if (!bMultiPart) {
        for (int32_t i = firstNote + 1; i <= songRange.GetEndIndex(); ++i)
            symbols.push_back(i);
        return symbols;
    }
    const TQkRange lines = SectionInfo_Get_LineIndexRange(ASongIndex);
    for (int32_t line = lines.StartIndex; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
        const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(line));
        if (!Line_IsEmpty(line) && system && system->GetPartsCount() > 0 && system->GetLineIndex(0) != line)
            continue;
        const TQkRange range = Line_GetBasicIndexRange(line);
        for (int32_t i = std::max(range.StartIndex, firstNote + 1); range.IsValid() && i <= range.GetEndIndex(); ++i)
            symbols.push_back(i);
    }
    return symbols;
}

void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_ForAnySong(int32_t ASongIndex)
{
    if (SectionInfo_SongIsMultiPart(ASongIndex))
        EventArray_MeterAndKeyAndTempoChange_Update_ForMultiPartSong(ASongIndex);
    else
        EventArray_MeterAndKeyAndTempoChange_Update_ForSinglePartSong(ASongIndex);
}

void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_ForCaretSong()
{
    const int32_t song = GetSongOfCaret();
    if (song >= 0 && song < static_cast<int32_t>(FStore.EventArray_MeterAndKeyAndTempoChange.size()))
        EventArray_MeterAndKeyAndTempoChange_Update_ForAnySong(song);
}

void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_ForSinglePartSong(int32_t ASongIndex)
{
    EventArray_MeterAndKeyAndTempoChange_Update_FromSymbols(ASongIndex, Song_GetSymbolsForChangeEvents(ASongIndex, false));
}

void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_ForMultiPartSong(int32_t ASongIndex)
{
    EventArray_MeterAndKeyAndTempoChange_Update_FromSymbols(ASongIndex, Song_GetSymbolsForChangeEvents(ASongIndex, true));
}

void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_FromSymbols(int32_t ASongIndex,
                                                                                const std::vector<int32_t>& ASymbols)
{
    TNvx4MeterAndKeyAndTempoChangeEventArray& events = FStore.EventArray_MeterAndKeyAndTempoChange[ASongIndex];
    events.clear();
    const int32_t firstNote = Song_GetFirstNote(ASongIndex);
    if (firstNote < 0)
        return;
    TrecNvx5MeterAndKeyAndTempo running = Song_GetMeterAndKeyAndTempo_ForFirstNote(ASongIndex);
    events.push_back({firstNote, running});
    const bool bInsertMeter = GetApplicationOptions().MakeBufferOptions.bInsertMeter;
    int32_t nextChange = Basic_FindNextChange(firstNote + 1, Basic_GetLast());
    for (int32_t i : ASymbols) {
        if (nextChange >= 0 && nextChange < i)
            nextChange = Basic_FindNextChange(i, Basic_GetLast());
        if (i == nextChange)
            running.Merge(Basic_GetMeterAndKeyAndTempoChange(i));
        if (!Basic_IsNote(i))
            continue;
        if (bInsertMeter && IsFirstNoteWithinMeasure(i)) {
            // A measure whose length fits no written meter plays in the meter it really has.
            const int32_t measure = GetMeasureIndexFromBasicIndex(i);
            if (measure >= 0) {
                const TrecNvx4MeasureInfoItem& info = FLayout.MeasureInfoArray[measure];
                const TrecNvx4Meter real = info.GetNewMeterFromRealDV();
                if (real.IsValid() && !(real == info.Meter_Final))
                    running.Meter = real;
            }
        }
        if (!running.SameWith(events.back().Value))
            events.push_back({i, running});
    }
}

// ===========================================================================
// MIDI notes
// ===========================================================================

bool TrecNvx4KeyFollower::Take(const TrecNvx4KeySignature& AKey)
{
    if (!AKey.IsValid() || (bAny && Key == AKey))
        return false;
    int32_t k = AKey.ToKey12();
    if (bLimitTransposeRange && bAny) {
        if (k - Key12 > MaxKeyJump)
            k -= 12;
        else if (Key12 - k > MaxKeyJump)
            k += 12;
    }
    bAny = true;
    Key = AKey;
    Key12 = k;
    return true;
}

TrecNvx4Pitch TrecNvx4SimpleBufferStore::TrecBasicMidiFacts::GetPitch() const
{
    TrecNvx4Pitch pitch;
    pitch.Digit = Digit;
    pitch.Accidental = Accidental;
    pitch.Octave = Octave;
    return pitch;
}

void TNvx4SimpleBuffer::Basic_SetMidiNotes(int32_t ANote, int32_t AKey12)
{
    TrecBasicMidiFacts& facts = FStore.BasicMidiFacts[ANote];
    if (facts.Key == AKey12)
        return;
    facts.bSharpOrFlat = SetMidiNotes(*FStore.BasicBuffer[ANote], AKey12);
    facts.Key = AKey12;
}

// The key of a song is known only after the layout (a page title block may
// change it), yet it is most often the title block's or the one the voice
// writes: the MIDI notes made in it while the note is in the cache are
// seldom made again.
void TNvx4SimpleBuffer::Basic_MakeMidiNotesEarly(int32_t AIndex, TrecNvx4KeyFollower& AKeys)
{
    const TNvx4SymbolType type = FStore.BasicSymbolTypes[AIndex];
    if (type == sbstNote) {
        if (AKeys.bAny)
            Basic_SetMidiNotes(AIndex, AKeys.Key12);
    } else if (type == sbstMeter || type == sbstText) {
        AKeys.Take(Basic_GetOwnMeterAndKeyAndTempo(*FStore.BasicBuffer[AIndex]).Key);
    }
}

// Needs: the change events. Writes: each note's BasicInfo().MidiNotes and
// BasicInfo().Key, and clears those a note was given early that no key reaches.
// The notes already made in their keys are not read.
void TNvx4SimpleBuffer::UpdateMidiNotes_AllSong()
{
    std::vector<uint8_t> reached(static_cast<size_t>(Basic_GetCount()), 0);
    for (int32_t song = 0; song < SectionInfo_GetCount(); ++song)
        UpdateMidiNotes_ForAnySong(song, reached);
    std::vector<int32_t> notesWithAccidental;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        TrecBasicMidiFacts& facts = FStore.BasicMidiFacts[i];
        if (reached[i]) {
            if (facts.bSharpOrFlat)
                notesWithAccidental.push_back(i);
        } else if (facts.Key != NoMidiKey) {
            TrecNvx4BasicSymbolInfo& info = FStore.BasicBuffer[i]->BasicInfo();
            info.MidiNotes.clear();
            info.Key = 0;
            facts.Key = NoMidiKey;
            facts.bSharpOrFlat = false;
        }
    }
    UpdateMidiNotes_ModifiedByAccidental(notesWithAccidental);
}

void TNvx4SimpleBuffer::UpdateMidiNotes_ForAnySong(int32_t ASongIndex, std::vector<uint8_t>& AReached)
{
    if (SectionInfo_SongIsMultiPart(ASongIndex))
        UpdateMidiNotes_ForMultiPartSong(ASongIndex, AReached);
    else
        UpdateMidiNotes_ForSinglePartSong(ASongIndex, AReached);
}

void TNvx4SimpleBuffer::UpdateMidiNotes_ForSinglePartSong(int32_t ASongIndex, std::vector<uint8_t>& AReached)
{
    const TNvx4MeterAndKeyAndTempoChangeEventArray* events = Song_GetChangeEvents(ASongIndex);
    const TQkRange song = SectionInfo_Get_BasicIndexRange(ASongIndex);
    if (!events || !Basic_CheckIndex(song))
        return;
    const std::vector<TKeyChange> changes = GetKeyChanges(*events, GetApplicationOptions().Play.bLimitTransposeRange);
    // Each key holds from its event to the symbol before the next key change.
    for (size_t c = 0; c < changes.size(); ++c) {
        const int32_t last = c + 1 < changes.size() ? changes[c + 1].Pos - 1 : song.GetEndIndex();
        for (int32_t i = changes[c].Pos; i <= last; ++i)
            if (Basic_IsNote(i)) {
                Basic_SetMidiNotes(i, changes[c].Key12);
                AReached[i] = 1;
            }
    }
}

void TNvx4SimpleBuffer::UpdateMidiNotes_ForMultiPartSong(int32_t ASongIndex, std::vector<uint8_t>& AReached)
{
    const TNvx4MeterAndKeyAndTempoChangeEventArray* events = Song_GetChangeEvents(ASongIndex);
    const TQkRange song = SectionInfo_Get_BasicIndexRange(ASongIndex);
    if (!events || !Basic_CheckIndex(song))
        return;
    const std::vector<TKeyChange> changes = GetKeyChanges(*events, GetApplicationOptions().Play.bLimitTransposeRange);
    if (changes.empty())
        return;
    // The parts of a system sound together: a note takes the key in force
    // at its place in the song.
    std::vector<float> starts;
    for (const TKeyChange& change : changes)
        starts.push_back(Basic_GetDVPosWithinSong(change.Pos));
    for (int32_t i = song.StartIndex; i <= song.GetEndIndex(); ++i) {
        if (!Basic_IsNote(i))
            continue;
        const float p = Basic_GetDVPosWithinSong(i);
        // The last change that starts before p (within the tolerance).
        const auto after = std::upper_bound(starts.begin(), starts.end(), p,
                                            [](float APos, float AStart) { return APos <= AStart - DVPosEps; });
        if (after == starts.begin())
            continue;
        const size_t c = static_cast<size_t>(after - starts.begin()) - 1;
        const float next = c + 1 < starts.size() ? starts[c + 1] : NoNextKeyChangePos;
        if (p < next - DVPosEps) {
            Basic_SetMidiNotes(i, changes[c].Key12);
            AReached[i] = 1;
        }
    }
}

// Needs: the notes' MIDI notes in their keys. Writes: those notes again. A
// measure without a sharp or flat note carries nothing.
void TNvx4SimpleBuffer::UpdateMidiNotes_ModifiedByAccidental(const std::vector<int32_t>& ANotesWithAccidental)
{
    std::vector<int32_t> measures;
    for (int32_t note : ANotesWithAccidental)
        measures.push_back(GetMeasureIndexFromBasicIndex(note));
    std::sort(measures.begin(), measures.end());
    measures.erase(std::unique(measures.begin(), measures.end()), measures.end());
    for (int32_t m : measures) {
        if (m < 0)
            continue;
        const TrecNvx4MeasureInfoItem& measure = FLayout.MeasureInfoArray[m];
        if (!Basic_CheckIndex(measure.BasicIndexRange))
            continue;
        std::vector<TrecNvx4Pitch> active;
        for (int32_t i = measure.BasicIndexRange.StartIndex; i <= measure.BasicIndexRange.GetEndIndex(); ++i)
            if (Basic_IsNote(i))
                UpdateMidiNotes_ModifiedByAccidental_Note(i, active);
    }
}

// A note of one pitch is read from its facts, and only a note that keeps an
// accidental is written; a chord is read from its record.
void TNvx4SimpleBuffer::UpdateMidiNotes_ModifiedByAccidental_Note(int32_t ANote, std::vector<TrecNvx4Pitch>& AActive)
{
    const TrecBasicMidiFacts& facts = FStore.BasicMidiFacts[ANote];
    if (facts.bOnePitch1To7) {
        // A note without MIDI notes takes and keeps nothing.
        if (facts.Key == NoMidiKey)
            return;
        if (const TrecNvx4Pitch* kept = TakeAccidental(AActive, facts.GetPitch()))
            CarryAccidental(*kept, FStore.BasicBuffer[ANote]->BasicInfo().MidiNotes[0]);
        return;
    }
    auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetWritableSymbol(ANote));
    if (!note || !note->Is1To7())
        return;
    const std::span<const TrecNvx4Pitch> pitches = note->SymbolRec.GetPitchesView();
    TNvx4MidiNoteArray& midiNotes = note->BasicInfo().MidiNotes;
    for (size_t k = 0; k < pitches.size() && k < midiNotes.size(); ++k)
        if (pitches[k].Is1to7())
            if (const TrecNvx4Pitch* kept = TakeAccidental(AActive, pitches[k]))
                CarryAccidental(*kept, midiNotes[k]);
}
