/*
 * Holds a song as channel, meta and sysex event lists, fills them from score calls or from a
 * standard MIDI file, tidies them, answers questions about them and writes them back as a file.
 * Each event carries its place twice, in ticks and in milliseconds, and a tempo map links the two,
 * so a tempo change put behind later events has those timed again. The reader first collects ticks
 * from all tracks and only then computes times. Update sorts, drops repeats, closes open notes and
 * computes the totals; queries that walk a list in time order rely on it having run after the last
 * addition. The writer orders events by ticks, with one track for tempo, meter, key and sysex and
 * one for each channel with events or a name.
 */
#include "MidiFile.h"

#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// In quarter notes a minute, so a quarter lasts 500 ms. It also times the ticks before the first
// tempo change.
constexpr float DefaultTempo = 120;
constexpr int32_t ControllerVolume = 7;
constexpr int32_t ControllerExpression = 11;
constexpr int32_t ControllerResetAll = 121;
constexpr int32_t MaxGuessNotes = 200;
// The largest number a variable-length quantity of four bytes holds.
constexpr int64_t MaxVarLen = 0x0FFFFFFF;
constexpr uint8_t MetaSequencerSpecific = 0x7F;
// The meta event that names the channel of a track's events.
constexpr uint8_t MetaChannelPrefix = 0x20;

// Transposition of each key -7..7 (sharps positive), and the key of each
// transposition 0..11.
constexpr std::array<int32_t, 15> KeyToTranspose = {-1, 6, 1, 8, 3, -2, 5, 0, 7, 2, 9, 4, -1, 6, 1};
// Indexed by semitones above C: 7 (G) gives 1 sharp, 5 (F) gives -1, one flat. Where two keys
// share a pitch one is chosen, so key -6 becomes transposition 6 and comes back as key 6.
constexpr std::array<int32_t, 12> TransposeToKey = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};

bool IsValidChannel(int32_t ch) { return ch >= 0 && ch < MidiChannelCount; }
// Data bytes have seven bits. In a file a byte with bit 7 set would be taken for a status, not for
// data.
bool IsDataByte(int32_t AValue) { return AValue >= 0 && AValue <= 127; }
// A NaN time must not get in: it compares false with everything, and the sort by time needs a
// consistent order.
bool IsValidPosition(int64_t AUnits, float ATime) { return AUnits >= 0 && std::isfinite(ATime) && ATime >= 0; }

// At 120 a minute and 480 ticks a quarter, one tick is 60000 / 120 / 480, about 1.04 ms. Both
// arguments must be above 0.
double MsPerTick(double ATempo, int32_t AUnitsPerQuarter) { return 60000.0 / ATempo / AUnitsPerQuarter; }

// Milliseconds of AUnits through a tempo map sorted by ticks: from the last
// change at or before them; before the first change at ATempoBeforeFirst.
double TicksToMs(std::span<const TTempoChangeItem> AMap, int64_t AUnits, int32_t AUnitsPerQuarter,
                 double ATempoBeforeFirst)
{
    // The search finds the first change strictly after AUnits, so of several changes at one tick
    // the last one counts. With 120 from tick 0 and 60 from tick 960 (1000 ms), 480 ticks a
    // quarter, tick 1440 gives 1000 + 480 * 2.083 = 2000 ms.
    const auto after = std::upper_bound(AMap.begin(), AMap.end(), AUnits,
                                        [](int64_t u, const TTempoChangeItem& e) { return u < e.Units; });
    if (after == AMap.begin())
        return AUnits * MsPerTick(ATempoBeforeFirst, AUnitsPerQuarter);
    const TTempoChangeItem& e = *(after - 1);
    return e.ms + (AUnits - e.Units) * MsPerTick(e.Tempo, AUnitsPerQuarter);
}

// Gives the changes of a tempo map sorted by ticks, from AFrom on, the
// milliseconds at which they happen: 120 a minute until the first change,
// then each change's tempo until the next.
void ChainTempoMap(std::vector<TTempoChangeItem>& AMap, size_t AFrom, int32_t AUnitsPerQuarter,
                   double ATempoBeforeFirst)
{
    // Each entry builds on the one before, so those below AFrom must already have their
    // milliseconds. With 480 ticks a quarter, changes at ticks 0 and 960, the first of 120 a
    // minute, get 0 and 1000 ms.
    for (size_t i = AFrom; i < AMap.size(); ++i) {
        const int64_t units = i == 0 ? 0 : AMap[i - 1].Units;
        const double ms = i == 0 ? 0 : AMap[i - 1].ms;
        const double tempo = i == 0 ? ATempoBeforeFirst : AMap[i - 1].Tempo;
        AMap[i].ms = static_cast<float>(ms + (AMap[i].Units - units) * MsPerTick(tempo, AUnitsPerQuarter));
    }
}

// Events hold ticks in 32 bits. A sum beyond that range stops at the limit instead of wrapping to
// a negative tick that would sort first.
int32_t ClampToInt32(int64_t AValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool IsTempoEvent(const TMidiEventType& e) { return e.EventType.Contains(metTEMPO); }
bool IsTactEvent(const TMidiEventType& e) { return e.EventType.Contains(metTACT); }
bool IsKeyEvent(const TMidiEventType& e) { return e.EventType.Contains(metKEY); }
bool IsController(const TMidiEventType& e) { return e.EventType.Contains(metCONTROLLER); }
bool IsProgram(const TMidiEventType& e) { return e.EventType.Contains(metPROGRAM); }

// The sort's ranks at equal times: meta, other MIDI, note-off, note-on.
int32_t SortRank(const TMidiEventType& e)
{
    if (e.EventType.Contains(metMETA))
        return 0;
    // The note-off ranks ahead of the note-on so that a key struck again at the tick where it last
    // ended closes the old note first. Programs and controllers rank below both, so a note
    // starting there sounds with them.
    if (e.IsNoteOff())
        return 2;
    if (e.IsNoteOn())
        return 3;
    return 1;
}

// Events of equal time go by ticks, then by rank: milliseconds of far-apart
// ticks can round to one value (single precision, far into a song), and
// then the ticks, not the kind, tell which comes first. A note-off ticks
// after a note-on would otherwise sort before it, find no open note and be
// dropped when the file is read again, leaving the note to end elsewhere.
bool EventBefore(const TMidiEventType& A, const TMidiEventType& B)
{
    if (A.time != B.time)
        return A.time < B.time;
    if (A.Units != B.Units)
        return A.Units < B.Units;
    return SortRank(A) < SortRank(B);
}

// A list already in order (as most are, read from a file or sorted before)
// costs one pass.
void SortEvents(std::vector<TMidiEventType>& AList)
{
    // The sort is stable: events equal in time, ticks and rank, such as two controllers set at one
    // tick, keep the order in which they were added.
    if (!std::is_sorted(AList.begin(), AList.end(), EventBefore))
        std::stable_sort(AList.begin(), AList.end(), EventBefore);
}

// Each result holds metMIDI and one kind, so the player can ask for any channel message while the
// tidying asks for a single kind. The channel bits play no part.
TEventType EventTypeOfStatus(uint8_t AStatus)
{
    switch (AStatus & 0xF0) {
    case 0x80: return {metMIDI, metNOTEOFF};
    case 0x90: return {metMIDI, metNOTEON};
    case 0xA0: return {metMIDI, metKEYAFTERTOUCH};
    case 0xB0: return {metMIDI, metCONTROLLER};
    case 0xC0: return {metMIDI, metPROGRAM};
    case 0xD0: return {metMIDI, metCHANNELAFTERTOUCH};
    case 0xE0: return {metMIDI, metPITCHWHEEL};
    default: return {metMIDI, metMIDIOTHERS};
    }
}

// Program changes and channel pressure carry one data byte, the others two.
int32_t DataByteCount(uint8_t AStatus)
{
    // Meant for channel statuses 0x80 to 0xEF. Reader and writer both take an event's length from
    // here, so they agree on where the next one begins.
    const uint8_t kind = AStatus & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// In a meta event Data starts with the value itself, while in a channel event Data[0] is the
// status byte and the values follow it.
TMidiEventType MakeMetaEvent(int32_t AUnits, float ATime, TEventTypeItem AKind, uint8_t A, uint8_t B, uint8_t C)
{
    TMidiEventType e;
    e.Units = AUnits;
    e.time = ATime;
    e.EventType = {metMETA, AKind};
    e.Data = {A, B, C, 0};
    return e;
}

// Texts of files: GB18030, zero bytes dropped.
QString MidiText_FromBytes(QByteArray ABytes)
{
    ABytes.removeIf([](char c) { return c == '\0'; });
    QStringDecoder decoder("GB18030");
    return decoder.decode(ABytes);
}

QByteArray MidiText_ToBytes(const QString& AText)
{
    // GB18030 covers the whole of Unicode, so names in other scripts can be written and read back
    // with the same codec.
    QStringEncoder encoder("GB18030");
    return encoder.encode(AText);
}

// "name" after a tab, CR LF before every name but the first.
void AppendListedText(QString& AList, const QString& AText)
{
    if (!AList.isEmpty())
        AList += QStringLiteral("\r\n");
    AList += QChar(u'\t') + AText;
}

} // namespace

// ---------------------------------------------------------------- events

bool TMidiEventType::IsRest() const { return IsNote() && Data[1] == 1; }

// The mark is note number 65 on the percussion channel alone; on another channel 65 is an ordinary
// pitch.
bool TMidiEventType::IsNoteX() const { return IsNote() && Channel() == MidiPercussionChannel && Data[1] == 65; }

// Both Initialize overloads start here, so what they do not set, such as the expressions, has a
// playable value.
void TMidiBufferInitStatus::SetToDefault()
{
    Transpose = 0;
    Tact.SetToDefault();
    Tempo = DefaultTempo;
    Voices.fill(0);
    Volumes.fill(100);
    Expressions.fill(127);
}

void TMidiBufferInitStatus::Initialize(int32_t aTranspose, const TTact& aTact, float aTempo, uint8_t aVoice)
{
    SetToDefault();
    Transpose = aTranspose;
    Tact = aTact;
    Tempo = aTempo;
    Voices.fill(aVoice);
}

// A voice or volume outside 0..127 leaves the default in place, 0 for a voice and 100 for a
// volume, so -1 works as "not given".
void TMidiBufferInitStatus::Initialize(int32_t aTranspose, const TTact& aTact, float aTempo,
                                       const std::array<int32_t, MidiChannelCount>& aVoices,
                                       const std::array<int32_t, MidiChannelCount>& aVolumes)
{
    SetToDefault();
    Transpose = aTranspose;
    Tact = aTact;
    Tempo = aTempo;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (IsDataByte(aVoices[ch]))
            Voices[ch] = static_cast<uint8_t>(aVoices[ch]);
        if (IsDataByte(aVolumes[ch]))
            Volumes[ch] = static_cast<uint8_t>(aVolumes[ch]);
    }
}

// ---------------------------------------------------------------- helpers

int32_t MidiKey_ToTranspose(int32_t AKey) { return AKey < -7 || AKey > 7 ? 0 : KeyToTranspose[AKey + 7]; }

// The remainder keeps the sign in C++, so -1 % 12 is -1. Adding 12 and taking it again gives 11,
// which is key 5. Any transposition thus lands within the table.
int32_t MidiKey_FromTranspose(int32_t ATranspose) { return TransposeToKey[((ATranspose % 12) + 12) % 12]; }

// The bytes form a 24-bit count of microseconds per quarter, high byte first. Three zero bytes
// give 0 instead of a division by zero, and callers that build the tempo map leave such an event
// out.
float GetTempoFromTempoData(uint8_t Data1, uint8_t Data2, uint8_t Data3)
{
    const int32_t microseconds = (Data1 << 16) | (Data2 << 8) | Data3;
    return microseconds == 0 ? 0.0f : static_cast<float>(60'000'000.0 / microseconds);
}

// 120 a minute becomes 500000 microseconds, bytes 07 A1 20 hex. Three bytes hold at most 16777215,
// so tempos below about 3.58 a minute are held at that. The lower limit of 1 avoids three zero
// bytes, which the reader refuses.
std::array<uint8_t, 3> GetTempoDataFromTempo(float aTempo)
{
    const int64_t microseconds =
        aTempo > 0 ? std::clamp<int64_t>(Round(60'000'000.0 / aTempo), 1, 0xFFFFFF) : int64_t(0xFFFFFF);
    return {static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
            static_cast<uint8_t>(microseconds)};
}

float GetTempoFromTempoEvent(const TMidiEventType& AEvent)
{
    return GetTempoFromTempoData(AEvent.Data[0], AEvent.Data[1], AEvent.Data[2]);
}

// The second byte is the denominator itself, 8 for 6/8, not the power of two found in a file.
// ReadMetaEvent and DenominatorPower convert between them.
TTact GetTactFromTactEvent(const TMidiEventType& AEvent) { return TTact::Create(AEvent.Data[0], AEvent.Data[1]); }

// The cast brings back the sign of flat keys: byte FD hex is -3, three flats.
int32_t GetKeyFromKeyEvent(const TMidiEventType& AEvent) { return static_cast<int8_t>(AEvent.Data[0]); }

QString ExtractFileNameWithoutExt(const QString& AFileName)
{
    // Both kinds of slash are looked for. When there is none the result is -1, and the name starts
    // at 0.
    const qsizetype slash = std::max(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\'));
    const QString name = AFileName.mid(slash + 1);
    // The cut is at the first dot, not the last: "a.b.mid" gives "a".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// ---------------------------------------------------------------- buffer

TMidiBuffer::TMidiBuffer() { Clear(); }

// The span looks into the member table, so the next change to the map spoils it. A map marked
// dirty is not rebuilt here.
std::span<const TTempoChangeItem> TMidiBuffer::GetTempoChangeTable() const { return TempoChangeTable; }

// Places between ticks are rounded: a third of a quarter at 480 ticks a quarter gives tick 160. A
// result too large for 32 bits stops at the limit.
int32_t TMidiBuffer::GetAtUnitsFromAtTime4th(double aAtTime_4th) const
{
    return ClampToInt32(Round(FUnitsPerQuarterNote * aAtTime_4th));
}

// The way through the rounded tick is on purpose: the time belongs to the tick that a file will
// hold, so the same event read back gets the same milliseconds.
float TMidiBuffer::ConvertAtTime_4th_To_ms(double AtTime_4th)
{
    return ConvertUnits_To_ms(GetAtUnitsFromAtTime4th(AtTime_4th));
}

// Not const, because a map marked dirty is rebuilt before use.
float TMidiBuffer::ConvertUnits_To_ms(int64_t AUnits)
{
    EnsureTempoMap();
    return static_cast<float>(TicksToMs(TempoChangeTable, AUnits, FUnitsPerQuarterNote, DefaultTempo));
}

// Adds up stretches of constant tempo and meter, so the meta list must be sorted by time. At 120 a
// minute, 4000 ms of 4/4 are 2 measures; if 3/4 follows, 5500 ms is at measure 3.
float TMidiBuffer::GetMeasureAtTime(float aTime) const
{
    double measures = 0;
    float spanStart = 0;
    float tempo = DefaultTempo;
    TTact tact;
    for (const TMidiEventType& e : TrackEventList.MetaEvent) {
        if (e.time > aTime)
            break;
        if (!IsTempoEvent(e) && !IsTactEvent(e))
            continue;
        // The stretch that ends here ran under the old tempo and tact, so it has to be counted
        // before either is replaced.
        measures += (e.time - spanStart) * tact.GetMeasuresPerMs<double>(tempo);
        spanStart = e.time;
        if (IsTempoEvent(e))
            tempo = GetTempoFromTempoEvent(e);
        else
            tact = GetTactFromTactEvent(e);
    }
    measures += (aTime - spanStart) * tact.GetMeasuresPerMs<double>(tempo);
    return static_cast<float>(measures);
}

// Waiting until a time is asked for lets several edits share one rebuild.
void TMidiBuffer::EnsureTempoMap()
{
    if (FTempoMapDirty)
        RebuildTempoMap();
}

// The milliseconds are copied from the tempo events, not computed, so the events must be timed
// correctly before this is called, or the map chained again afterwards as RetimeAfterTempoChange
// does. Tempos of 0 stay out, as MsPerTick would divide by them.
void TMidiBuffer::RebuildTempoMap()
{
    TempoChangeTable.clear();
    for (const TMidiEventType& e : TrackEventList.MetaEvent) {
        const float tempo = GetTempoFromTempoEvent(e);
        if (IsTempoEvent(e) && tempo > 0)
            TempoChangeTable.push_back({e.Units, e.time, tempo});
    }
    // TicksToMs searches this table by halves and needs it sorted by ticks. Of two changes at one
    // tick the later added stays last and so takes effect.
    std::stable_sort(TempoChangeTable.begin(), TempoChangeTable.end(),
                     [](const TTempoChangeItem& a, const TTempoChangeItem& b) { return a.Units < b.Units; });
    // The cut comes after the sort, so the earliest changes stay and the last of them governs the
    // rest of the song.
    if (TempoChangeTable.size() > MaxTempoChanges)
        TempoChangeTable.resize(MaxTempoChanges);
    FTempoMapDirty = false;
}

// ---- adding in quarter notes

bool TMidiBuffer::IsValidAtTime4th(double AtTime_4th) { return std::isfinite(AtTime_4th) && AtTime_4th >= 0; }

// A bad time, channel or velocity drops the note, while a pitch out of range is pulled to 0 or
// 127. The last argument ends up in the note-on's Reserved, which the player reports and
// GetTimeFromBasicIndex searches for.
void TMidiBuffer::AddNote(double AtTime_4th, double Duration_4th, int32_t ChannelNum, int32_t NoteIndex,
                          int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex)
{
    // A note-on of velocity 0 is a note-off: such a note would neither sound
    // nor survive a file.
    if (!IsValidAtTime4th(AtTime_4th) || !std::isfinite(Duration_4th) || !IsValidChannel(ChannelNum) ||
        !IsDataByte(Velocity) || Velocity == 0)
        return;
    const int32_t note = std::clamp(NoteIndex, 0, 127);
    const int32_t onUnits = GetAtUnitsFromAtTime4th(AtTime_4th);
    const float onMs = ConvertAtTime_4th_To_ms(AtTime_4th);
    AddMidiEvent_NoteOn(onUnits, onMs, ChannelNum, note, Velocity, PlayingNoteOfBasicBufferIndex);
    // A negative length counts as 0, and the call below still puts the off at least one tick after
    // the on.
    AddNoteOffForNoteEnd(onUnits, onMs, AtTime_4th + std::max(Duration_4th, 0.0), ChannelNum, note);
}

void TMidiBuffer::AddNoteOffForNoteEnd(int32_t AOnUnits, float AOnMs, double AEnd_4th, int32_t ch, int32_t Note)
{
    // The off comes 5 ms early, so that a repeated note is heard again; a
    // note too short for that ends at its end. Either way the off lies after
    // the on: at the on's own time it would sort first and leave the note
    // sounding.
    constexpr float EarlyOffMs = 5;
    constexpr float MinEarlyOffLengthMs = 20;
    // The tick is that of the true end even when the milliseconds are 5 early, so a file holds the
    // full length while the playing leaves a gap.
    const int32_t endUnits = GetAtUnitsFromAtTime4th(AEnd_4th);
    const float endMs = ConvertAtTime_4th_To_ms(AEnd_4th);
    // A note from 0 to 500 ms ends at 495. One of 24 ms would keep only 19, less than 20, so it
    // ends at 24. One of no length gets its off one tick and at least 1 ms after its on.
    if (endMs - EarlyOffMs - AOnMs >= MinEarlyOffLengthMs)
        AddMidiEvent_NoteOff(endUnits, endMs - EarlyOffMs, ch, Note);
    else
        AddMidiEvent_NoteOff(std::max(endUnits, AOnUnits + 1), std::max(endMs, AOnMs + 1), ch, Note);
}

// The notes of a chord share one index, so looking that index up finds whichever of them comes
// first in the channel.
void TMidiBuffer::AddNotes(double AtTime_4th, double Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                           int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex)
{
    for (uint8_t note : Notes)
        AddNote(AtTime_4th, Duration_4th, ChannelNum, note, Velocity, PlayingNoteOfBasicBufferIndex);
}

// The change's own time is taken from the map as it was before. That is right, since a tempo
// governs only the ticks after it.
void TMidiBuffer::AddTempo(double AtTime_4th, float NewTempo)
{
    if (IsValidAtTime4th(AtTime_4th))
        AddMetaEvent_ChangeTempo(GetAtUnitsFromAtTime4th(AtTime_4th), ConvertAtTime_4th_To_ms(AtTime_4th), NewTempo);
}

void TMidiBuffer::AddTact(double AtTime_4th, const TTact& NewTact)
{
    if (IsValidAtTime4th(AtTime_4th))
        AddMetaEvent_ChangeTact(GetAtUnitsFromAtTime4th(AtTime_4th), ConvertAtTime_4th_To_ms(AtTime_4th), NewTact);
}

void TMidiBuffer::AddTranspose(double AtTime_4th, int32_t NewTranspose)
{
    if (IsValidAtTime4th(AtTime_4th))
        AddMetaEvent_ChangeTranspose(GetAtUnitsFromAtTime4th(AtTime_4th), ConvertAtTime_4th_To_ms(AtTime_4th),
                                     NewTranspose);
}

void TMidiBuffer::AddProgram(double AtTime_4th, int32_t ChannelNum, int32_t NewProgram)
{
    if (IsValidAtTime4th(AtTime_4th))
        AddMidiEvent_ChangeProgram(GetAtUnitsFromAtTime4th(AtTime_4th), ConvertAtTime_4th_To_ms(AtTime_4th),
                                   ChannelNum, NewProgram);
}

void TMidiBuffer::AddVolume(double AtTime_4th, int32_t ChannelNum, int32_t NewVolume)
{
    AddController(AtTime_4th, ChannelNum, ControllerVolume, NewVolume);
}

void TMidiBuffer::AddExpression(double AtTime_4th, int32_t ChannelNum, int32_t NewExpression)
{
    AddController(AtTime_4th, ChannelNum, ControllerExpression, NewExpression);
}

void TMidiBuffer::AddController(double AtTime_4th, int32_t ChannelNum, int32_t ControllerID, int32_t ControllerValue)
{
    if (IsValidAtTime4th(AtTime_4th))
        AddMidiEvent_ChangeController(GetAtUnitsFromAtTime4th(AtTime_4th), ConvertAtTime_4th_To_ms(AtTime_4th),
                                      ChannelNum, ControllerID, ControllerValue);
}

// ---- adding in ticks and milliseconds

void TMidiBuffer::AddMidiEvent(int32_t AtUnits, float AtTime, uint8_t Status, uint8_t Data1, uint8_t Data2,
                               int32_t Reserved)
{
    // Only channel messages pass. Others are dropped without a word, so a caller learns of a
    // refusal only by looking at the list.
    if (Status < 0x80 || Status >= 0xF0 || Data1 > 127 || Data2 > 127 || !IsValidPosition(AtUnits, AtTime))
        return;
    // A note-on of velocity 0 is held as what every device and file reader
    // takes it for: a note-off of velocity 64.
    if ((Status & 0xF0) == 0x90 && Data2 == 0) {
        // Only the kind is replaced; the low four bits keep the channel.
        Status = static_cast<uint8_t>(0x80 | (Status & 0x0F));
        Data2 = 64;
    }
    TMidiEventType e;
    e.Units = AtUnits;
    e.time = AtTime;
    e.EventType = EventTypeOfStatus(Status);
    // For messages with one data byte the second is cleared, whatever the caller passed.
    e.Data = {Status, Data1, DataByteCount(Status) == 2 ? Data2 : uint8_t(0), 0};
    e.Reserved = Reserved;
    // The event goes to the end of its channel's list whatever its time. The order is restored by
    // the sort in Update.
    TrackEventList.ChannelEvent[Status & 0x0F].push_back(e);
    HoldUnits(AtUnits);
}

void TMidiBuffer::AddMidiEvent_NoteOn(int32_t AtUnits, float AtTime, int32_t ch, int32_t Note, int32_t Velocity,
                                      int32_t Reserved)
{
    if (IsValidChannel(ch) && IsDataByte(Note) && IsDataByte(Velocity))
        AddMidiEvent(AtUnits, AtTime, static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(Note),
                     static_cast<uint8_t>(Velocity), Reserved);
}

// 64 is the release velocity that MIDI uses when none was measured, the same value AddMidiEvent
// gives a note-on turned into an off.
void TMidiBuffer::AddMidiEvent_NoteOff(int32_t AtUnits, float AtTime, int32_t ch, int32_t Note)
{
    if (IsValidChannel(ch) && IsDataByte(Note))
        AddMidiEvent(AtUnits, AtTime, static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(Note), 64);
}

void TMidiBuffer::AddMidiEvent_ChangeProgram(int32_t AtUnits, float AtTime, int32_t ch, int32_t Program)
{
    // The percussion channel takes no program change, so InitBuffer can run through all channels
    // without leaving it out.
    if (IsValidChannel(ch) && ch != MidiPercussionChannel && IsDataByte(Program))
        AddMidiEvent(AtUnits, AtTime, static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(Program), 0);
}

void TMidiBuffer::AddMidiEvent_ChangeController(int32_t AtUnits, float AtTime, int32_t ch, int32_t ControllerID,
                                                int32_t Value)
{
    if (IsValidChannel(ch) && IsDataByte(ControllerID) && IsDataByte(Value))
        AddMidiEvent(AtUnits, AtTime, static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(ControllerID),
                     static_cast<uint8_t>(Value));
}

void TMidiBuffer::AddMidiEvent_ChangeChannelVolume(int32_t AtUnits, float AtTime, int32_t ch, int32_t Value)
{
    AddMidiEvent_ChangeController(AtUnits, AtTime, ch, ControllerVolume, Value);
}

void TMidiBuffer::AddMidiEvent_ChangeChannelExpression(int32_t AtUnits, float AtTime, int32_t ch, int32_t Value)
{
    AddMidiEvent_ChangeController(AtUnits, AtTime, ch, ControllerExpression, Value);
}

void TMidiBuffer::AddMidiEvent_ChangeController_ResetController(int32_t AtUnits, float AtTime, int32_t ch)
{
    AddMidiEvent_ChangeController(AtUnits, AtTime, ch, ControllerResetAll, 0);
}

void TMidiBuffer::AddMetaEvent_ChangeTempo(int32_t AtUnits, float AtTime, float NewTempo)
{
    // Written as a negated comparison so that NaN, which is not greater than anything, is refused
    // too.
    if (!(NewTempo > 0) || !std::isfinite(NewTempo) || !IsValidPosition(AtUnits, AtTime))
        return;
    // From here on the tempo is what these bytes say, whole microseconds, and the map reads it
    // back from them. Buffer and file therefore time with the same value.
    const std::array<uint8_t, 3> data = GetTempoDataFromTempo(NewTempo);
    AddTempoEvent(MakeMetaEvent(AtUnits, AtTime, metTEMPO, data[0], data[1], data[2]));
}

void TMidiBuffer::AddTempoEvent(const TMidiEventType& AEvent)
{
    // Events already held after the change were timed at the tempo before
    // it: they move to the times the new tempo gives them (a pass over the
    // buffer, only for a change added behind later events).
    if (AEvent.Units < FLastUnits) {
        // The copy taken next must describe how the held events are timed now, so a map marked
        // dirty is brought up to date first.
        EnsureTempoMap();
        // The rebuild replaces the table, and the retiming needs each tick's time under both maps,
        // so the old one is copied.
        const std::vector<TTempoChangeItem> oldMap = TempoChangeTable;
        // FLastUnits needs no update on this path, because the new event lies below it.
        TrackEventList.MetaEvent.push_back(AEvent);
        RetimeAfterTempoChange(AEvent.Units, oldMap);
        return;
    }
    TrackEventList.MetaEvent.push_back(AEvent);
    HoldUnits(AEvent.Units);
    // Tempos added in time order, as the score adds them, extend the map;
    // only one added earlier than the last has it rebuilt.
    if (FTempoMapDirty || (!TempoChangeTable.empty() && AEvent.Units < TempoChangeTable.back().Units))
        FTempoMapDirty = true;
    else if (TempoChangeTable.size() < MaxTempoChanges)
        TempoChangeTable.push_back({AEvent.Units, AEvent.time, GetTempoFromTempoEvent(AEvent)});
}

void TMidiBuffer::RetimeAfterTempoChange(int32_t AUnits, const std::vector<TTempoChangeItem>& AOldMap)
{
    // The changes up to AUnits keep their milliseconds; those after it are
    // chained again from them.
    RebuildTempoMap();
    // With changes at ticks 0, 960 and 1920 and AUnits 960, the search points at 1920. That entry
    // still has the milliseconds its event had under the old map, and it is computed afresh from
    // the one at 960.
    const auto after = std::ranges::upper_bound(TempoChangeTable, AUnits, {}, &TTempoChangeItem::Units);
    ChainTempoMap(TempoChangeTable, static_cast<size_t>(after - TempoChangeTable.begin()), FUnitsPerQuarterNote,
                  DefaultTempo);
    RetimeAfter(AUnits, AOldMap);
}

// Adding 60 a minute at tick 480 to a song at 120, with 480 ticks a quarter, moves an event at
// tick 960 from 1000 to 1500 ms. Its early note-off at 995 goes to 1495.
void TMidiBuffer::RetimeAfter(int32_t AUnits, const std::vector<TTempoChangeItem>& AOldMap)
{
    const auto retime = [&](auto& e) {
        // An event at the change's own tick keeps its time; the new tempo applies only from there
        // on.
        if (e.Units <= AUnits)
            return;
        const double oldMs = TicksToMs(AOldMap, e.Units, FUnitsPerQuarterNote, DefaultTempo);
        const double newMs = TicksToMs(TempoChangeTable, e.Units, FUnitsPerQuarterNote, DefaultTempo);
        // An event at its tick's time gets the time an event added now gets
        // there, to the last bit: a rounding apart, events of one tick would
        // sort in another order than a file read again gives them. An early
        // note-off keeps its distance.
        e.time = e.time == static_cast<float>(oldMs) ? static_cast<float>(newMs)
                                                      : static_cast<float>(e.time + (newMs - oldMs));
    };
    for (auto& list : TrackEventList.ChannelEvent)
        std::ranges::for_each(list, retime);
    std::ranges::for_each(TrackEventList.MetaEvent, retime);
    std::ranges::for_each(TrackEventList.SysexEvent, retime);
}

// Adding events can only raise FLastUnits. AddTempoEvent compares with it to see whether a change
// lands behind events already held, so code that pushes an event must call this too.
// ComputeSummary counts it anew.
void TMidiBuffer::HoldUnits(int32_t AUnits) { FLastUnits = std::max(FLastUnits, AUnits); }

void TMidiBuffer::AddMetaEvent_ChangeTact(int32_t AtUnits, float AtTime, const TTact& NewTact)
{
    // Each part is kept in one byte, and a 0 in either would leave a measure without a usable
    // length.
    const auto inRange = [](int32_t v) { return v >= 1 && v <= 255; };
    if (!inRange(NewTact.FenZi) || !inRange(NewTact.FenMu) || !IsValidPosition(AtUnits, AtTime))
        return;
    TrackEventList.MetaEvent.push_back(MakeMetaEvent(AtUnits, AtTime, metTACT, static_cast<uint8_t>(NewTact.FenZi),
                                                     static_cast<uint8_t>(NewTact.FenMu), 0));
    HoldUnits(AtUnits);
}

// What is stored is the key signature, not the number of semitones: 7 becomes key 1 (one sharp).
// Whole octaves are lost on the way, so 12 is stored like 0.
void TMidiBuffer::AddMetaEvent_ChangeTranspose(int32_t AtUnits, float AtTime, int32_t NewTranspose)
{
    if (!IsValidPosition(AtUnits, AtTime))
        return;
    TrackEventList.MetaEvent.push_back(
        MakeMetaEvent(AtUnits, AtTime, metKEY, static_cast<uint8_t>(MidiKey_FromTranspose(NewTranspose)), 0, 0));
    HoldUnits(AtUnits);
}

// Channel -1 stands for the meta list; another channel out of range drops the event. Only the time
// is checked, so ticks and data must already be valid.
void TMidiBuffer::AddEvent(int32_t ch, const TMidiEventType& Event)
{
    if (!std::isfinite(Event.time))
        return;
    // A playable tempo takes the path that also times later events again. The other meta events go
    // straight into the list.
    if (ch == -1 && IsTempoEvent(Event) && GetTempoFromTempoEvent(Event) > 0) {
        AddTempoEvent(Event);
    } else if (ch == -1) {
        TrackEventList.MetaEvent.push_back(Event);
        FTempoMapDirty = true;
        HoldUnits(Event.Units);
    } else if (IsValidChannel(ch)) {
        TrackEventList.ChannelEvent[ch].push_back(Event);
        HoldUnits(Event.Units);
    }
}

// The message must include its leading F0 hex and keep within MaxLength, because the writer later
// cuts off that first byte without looking at it.
void TMidiBuffer::AddSysexEvent(const TSysexEventType& Event)
{
    if (!Event.Data.isEmpty() && Event.Data.size() <= TSysexEventType::MaxLength &&
        static_cast<uint8_t>(Event.Data[0]) == 0xF0 && std::isfinite(Event.time)) {
        TrackEventList.SysexEvent.push_back(Event);
        HoldUnits(Event.Units);
    }
}

void TMidiBuffer::InitBuffer(const TMidiBufferInitStatus& AInitStatus)
{
    Clear();
    AddMetaEvent_ChangeTranspose(0, 0, AInitStatus.Transpose);
    AddMetaEvent_ChangeTact(0, 0, AInitStatus.Tact);
    AddMetaEvent_ChangeTempo(0, 0, AInitStatus.Tempo);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        // The reset must come before volume and expression. All of these share tick 0 and one
        // rank, and the stable sort keeps them in this order, so the reset cannot undo the values
        // set after it.
        AddMidiEvent_ChangeController_ResetController(0, 0, ch);
        AddMidiEvent_ChangeProgram(0, 0, ch, AInitStatus.Voices[ch]);
        AddMidiEvent_ChangeChannelVolume(0, 0, ch, AInitStatus.Volumes[ch]);
        AddMidiEvent_ChangeChannelExpression(0, 0, ch, AInitStatus.Expressions[ch]);
    }
    Update();
}

// Puts a count-in before the song: everything moves back by the length of the beats, which are
// then added on the percussion channel. Two measures of 4/4 at 120 a minute are 8 beats, 4000 ms,
// or 3840 ticks at 480 a quarter.
void TMidiBuffer::AddPrepareBeat(int32_t MeasureCount, int32_t Metronome_FirstNote, int32_t Metronome_OtherNote,
                                 int32_t Metronome_Velocity)
{
    if (MeasureCount <= 0)
        return;
    // The starting tempo and tact read next are results of Update, so additions made since the
    // last one must be counted in first.
    Update();
    const float tempo = FInitTempo;
    const TTact tact = FInitTact;
    // Widened before multiplying, so that a large measure count does not overflow 32 bits.
    const int64_t beats = int64_t(MeasureCount) * tact.FenZi;
    if (beats <= 0 || tact.FenMu <= 0 || !(tempo > 0))
        return;
    // A beat is the meter's denominator: a whole quarter in 4/4, half of one in 6/8.
    const double quartersPerBeat = 4.0 / tact.FenMu;
    const double beatMs = 60000.0 / tempo * quartersPerBeat;
    InsertBlank(0, static_cast<float>(beats * beatMs),
                ClampToInt32(Round(beats * quartersPerBeat * FUnitsPerQuarterNote)));
    // The song's own tempo and meter have moved behind the blank together with its events, so the
    // count-in needs its own at the start.
    AddMetaEvent_ChangeTempo(0, 0, tempo);
    AddMetaEvent_ChangeTact(0, 0, tact);
    RebuildTempoMap();
    Update();
    // A velocity of 100 gives 80 for the beats that do not open a measure.
    const int32_t otherVelocity = static_cast<int32_t>(Round(0.8 * Metronome_Velocity));
    for (int64_t b = 0; b < beats; ++b) {
        const bool measureStart = b % tact.FenZi == 0;
        // The index -2 is the one the player also gives to note-ons that do not move the display,
        // so a click is not taken for a note of the score.
        AddNote(b * quartersPerBeat, 0.25, MidiPercussionChannel,
                measureStart ? Metronome_FirstNote : Metronome_OtherNote,
                measureStart ? Metronome_Velocity : otherVelocity, -2);
    }
    Update();
}

void TMidiBuffer::InsertBlank(float from_ms, float Blank_ms, int32_t Blank_Units)
{
    if (!std::isfinite(from_ms) || !std::isfinite(Blank_ms))
        return;
    const auto shift = [&](auto& e) {
        // An event up to 1 ms before from_ms moves too, so one whose time was rounded slightly
        // down stays with its neighbours.
        if (e.time >= from_ms - 1) {
            e.time += Blank_ms;
            // Added in 64 bits and then clamped, since the sum can pass the 32-bit range.
            e.Units = ClampToInt32(int64_t(e.Units) + Blank_Units);
        }
    };
    for (auto& list : TrackEventList.ChannelEvent)
        std::ranges::for_each(list, shift);
    std::ranges::for_each(TrackEventList.MetaEvent, shift);
    std::ranges::for_each(TrackEventList.SysexEvent, shift);
    // Tempo events have moved as well, and the map holds their old ticks and milliseconds.
    FTempoMapDirty = true;
    // This may come out above the last tick really held, for instance when nothing lay behind the
    // gap. Update sets it right.
    if (Blank_Units > 0)
        HoldUnits(ClampToInt32(int64_t(FLastUnits) + Blank_Units));
}

// ---- queries

int32_t TMidiBuffer::GetChannelNoteCount(int32_t index)
{
    if (!IsValidChannel(index))
        return 0;
    const auto& list = TrackEventList.ChannelEvent[index];
    // Counted from the list on each call, so the answer holds even before Update. ComputeSummary
    // fills its own counts from here.
    FChannelNoteCount[index] =
        static_cast<int32_t>(std::ranges::count_if(list, [](const TMidiEventType& e) { return e.IsNoteOn(); }));
    return FChannelNoteCount[index];
}

// The answer is the first note-on with this index in list order, or -1 when there is none or the
// channel is out of range. bDrumChannel overrides Channel.
float TMidiBuffer::GetTimeFromBasicIndex(int32_t ABasicIndex, int32_t Channel, bool bDrumChannel) const
{
    const int32_t ch = bDrumChannel ? MidiPercussionChannel : Channel;
    if (!IsValidChannel(ch))
        return -1;
    for (const TMidiEventType& e : TrackEventList.ChannelEvent[ch])
        if (e.IsNoteOn() && e.Reserved == ABasicIndex)
            return e.time;
    return -1;
}

// Replays each channel up to and including aTime and keeps the last value of each setting. The
// lists must be sorted, as the walk stops at the first later event.
void TMidiBuffer::GetUsefulChannelStatusAtTime_AllChannel(float aTime,
                                                          TUsefulChannelStatus_AllChannel& AllChannelStatus) const
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        TUsefulChannelStatus& s = AllChannelStatus[ch];
        s = TUsefulChannelStatus();
        // Reverb begins at 40 instead of the structure's own default, until a controller 91 says
        // otherwise.
        s.Reverb = 40;
        for (const TMidiEventType& e : TrackEventList.ChannelEvent[ch]) {
            if (e.time > aTime)
                break;
            const uint8_t value = e.Data[2];
            if (IsProgram(e)) {
                s.Patch.ProgramNum = e.Data[1];
            } else if (e.EventType.Contains(metPITCHWHEEL)) {
                // Two seven-bit halves, the low one first, shifted so that the centre is 0: bytes
                // 0 and 64 give 64 * 128 - 8192 = 0. The range is -8192 to 8191.
                s.PitchWheel = e.Data[2] * 128 + e.Data[1] - 8192;
            } else if (IsController(e)) {
                switch (e.Data[1]) {
                case 7: s.MainVolume = value; break;
                case 0: s.Patch.Bank_MSB = value; break;
                case 32: s.Patch.Bank_LSB = value; break;
                case 11: s.Expression = value; break;
                case 1: s.Modulation = value; break;
                // The middle, 64, becomes 0, so the range is -64 (left) to 63 (right).
                case 10: s.Pan = static_cast<int8_t>(value - 64); break;
                case 93: s.Chorus = value; break;
                case 91: s.Reverb = value; break;
                // The pedal is an on/off switch sent as a number; it counts as down from 64 up.
                case 64: s.Sustain = value > 63; break;
                default: break;
                }
            }
        }
    }
}

void TMidiBuffer::GetTempoAndTactAndKeyInfoAtTime(float aTime, TTempoAndTactAndKeyInfo& TempoAndTactAndKeyInfo) const
{
    // What the song has not set by aTime keeps the default. A change exactly at aTime already
    // counts.
    TempoAndTactAndKeyInfo.SetToDefault();
    for (const TMidiEventType& e : TrackEventList.MetaEvent) {
        if (e.time > aTime)
            break;
        if (IsTempoEvent(e))
            TempoAndTactAndKeyInfo.Tempo = GetTempoFromTempoEvent(e);
        else if (IsTactEvent(e))
            TempoAndTactAndKeyInfo.Tact = GetTactFromTactEvent(e);
        else if (IsKeyEvent(e))
            TempoAndTactAndKeyInfo.Key = GetKeyFromKeyEvent(e);
    }
}

namespace {

// Index of the last event at or before ATime in a list sorted by time; 0
// when none.
template <typename TEvent>
int32_t LastIndexAtOrBefore(const std::vector<TEvent>& AList, float ATime)
{
    // For times 0, 500, 500 and 900, asking for 500 gives index 2, the later of the equals, and
    // asking for 400 gives 0. An empty list gives 0 too, so a caller still has to compare with the
    // list's size.
    const auto after =
        std::upper_bound(AList.begin(), AList.end(), ATime, [](float t, const TEvent& e) { return t < e.time; });
    return after == AList.begin() ? 0 : static_cast<int32_t>(after - AList.begin() - 1);
}

} // namespace

void TMidiBuffer::GetEventIndexAtTime(float aTime, TEventIndexAtTime& EventIndexInfo) const
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        EventIndexInfo.ChannelEventIndex[ch] = LastIndexAtOrBefore(TrackEventList.ChannelEvent[ch], aTime);
    EventIndexInfo.MetaEventIndex = LastIndexAtOrBefore(TrackEventList.MetaEvent, aTime);
    EventIndexInfo.SysexEventIndex = LastIndexAtOrBefore(TrackEventList.SysexEvent, aTime);
}

float TMidiBuffer::GetFirstKeyChangeTime() const
{
    if (TrackEventList.MetaEvent.size() <= 1)
        return 0;
    // A key event up to 100 ms after FFirstNoteTime is taken as part of the song's opening key. A
    // result of 0 means that no change follows.
    for (const TMidiEventType& e : TrackEventList.MetaEvent)
        if (IsKeyEvent(e) && e.time > FFirstNoteTime + 100)
            return e.time;
    return 0;
}

// ---- key guessing

int32_t TMidiBuffer::GuessTranspose_Channel(int32_t ch) const
{
    // On the percussion channel the note numbers name instruments, not pitches, so they say
    // nothing about a key.
    if (!IsValidChannel(ch) || ch == MidiPercussionChannel)
        return 0;
    // A rest marker has no pitch, so it takes no part in the guess.
    const float keyChangeTime = GetFirstKeyChangeTime();
    std::vector<int32_t> notes;
    for (const TMidiEventType& e : TrackEventList.ChannelEvent[ch]) {
        if (!e.IsNoteOn() || e.IsRest())
            continue;
        notes.push_back(e.Data[1]);
        if (notes.size() >= MaxGuessNotes || (keyChangeTime > 0 && e.time >= keyChangeTime))
            break;
    }
    // For each upward shift s of 0 to 11 semitones, black counts the notes that would land on
    // black keys, and fOrB those that would land on F or B.
    std::array<int32_t, 12> black{};
    std::array<int32_t, 12> fOrB{};
    for (int32_t s = 0; s < 12; ++s) {
        for (int32_t note : notes) {
            const int32_t pc = (note + s) % 12;
            if (pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10)
                ++black[s];
            else if (pc == 5 || pc == 11)
                ++fOrB[s];
        }
    }
    const int32_t fewestBlack = *std::ranges::min_element(black);
    int32_t best = -1;
    int32_t candidates = 0;
    // Among the first four shifts with the fewest black keys, the one with the fewest F and B
    // wins, and a tie goes to the smaller shift. C D E G A has no black key at shifts 0, 5 and 7,
    // but 5 brings an F and 7 a B, so 0 wins. Without notes the counts are all 0 and 0 wins too.
    for (int32_t s = 0; s < 12 && candidates < 4; ++s) {
        if (black[s] != fewestBlack)
            continue;
        ++candidates;
        if (best < 0 || fOrB[s] < fOrB[best])
            best = s;
    }
    // The winning shift leads up to C, so the key lies the rest of the octave above C: shift 5
    // gives 7 (G), shift 2 gives 10.
    const int32_t d = (12 - best) % 12;
    // From 9 on the octave below is used, so 10 becomes -2 and the answer lies in -3..8.
    return d >= 9 ? d - 12 : d;
}

int32_t TMidiBuffer::GuessTranspose_AllChannel()
{
    // The channels are sorted by rising note count, so the last has the most notes. If that is the
    // percussion channel, the one before it is asked. The order comes from Update.
    int32_t ch = FChannelNoForSortNoteOnEventCount[MidiChannelCount - 1];
    if (ch == MidiPercussionChannel)
        ch = FChannelNoForSortNoteOnEventCount[MidiChannelCount - 2];
    FTransposeForGuess = GuessTranspose_Channel(ch);
    return FTransposeForGuess;
}

void TMidiBuffer::Process_GuessTranspose()
{
    // A song that already opens in a key other than C keeps it; only a transposition of 0 is taken
    // as open to a guess.
    if (FInitTranspose != 0)
        return;
    Process_ModifyTranspose(GuessTranspose_AllChannel());
    Update();
}

// Changes only the key events up to FFirstNoteTime; notes and later key changes stay as they are.
// The starting transposition follows at the next Update.
void TMidiBuffer::Process_ModifyTranspose(int32_t NewTranspose)
{
    if (FullEmpty)
        return;
    const auto key = static_cast<uint8_t>(MidiKey_FromTranspose(NewTranspose));
    bool found = false;
    for (TMidiEventType& e : TrackEventList.MetaEvent) {
        if (IsKeyEvent(e) && e.time <= FFirstNoteTime) {
            e.Data[0] = key;
            // A 0 in the second byte of a key signature means major, so a minor mark is cleared
            // along with the old key.
            e.Data[1] = 0;
            found = true;
        }
    }
    if (!found) {
        auto& meta = TrackEventList.MetaEvent;
        // Inserted at the front because its time and tick are 0, so a sorted list remains in
        // order.
        meta.insert(meta.begin(), MakeMetaEvent(0, 0, metKEY, key, 0, 0));
    }
}

// ---- tidying

void TMidiBuffer::Update()
{
    // The steps depend on one another: finding first notes and merging both read sorted lists, and
    // merging needs the first-note times to know which controllers come early.
    SortEvent_AllChannel();
    ComputeChannelFirstNoteTimes();
    MergeSameEvent_Meta();
    MergeSameEvent_AllChannel();
    // Merging may have moved events in time and has put note-offs at the end of the lists, where
    // they do not yet stand before note-ons of the same time.
    SortEvent_AllChannel();
    AdustEventTimeToZeroBeforeFirstNote_AllChannel();
    // Built after the merging, so the map holds the kept changes only.
    RebuildTempoMap();
    ComputeSummary();
    ComputeInitValues();
    ComputeChannelInstrumentNames();
}

void TMidiBuffer::SortEvent_AllChannel()
{
    for (auto& list : TrackEventList.ChannelEvent)
        SortEvents(list);
    SortEvents(TrackEventList.MetaEvent);
    std::ranges::stable_sort(TrackEventList.SysexEvent, {},
                             [](const TSysexEventType& e) { return std::pair(e.time, e.Units); });
}

void TMidiBuffer::ComputeChannelFirstNoteTimes()
{
    FFirstNoteTime = -1;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const auto& list = TrackEventList.ChannelEvent[ch];
        const auto first = std::ranges::find_if(list, [](const TMidiEventType& e) { return e.IsNoteOn(); });
        // The -1 of a channel without notes lies below any time from 0 up, so the rule for
        // controllers before the first note then applies to none of them.
        ChannelFirstNoteTime[ch] = first == list.end() ? -1.0f : first->time;
        FFirstNoteTime = std::max(FFirstNoteTime, ChannelFirstNoteTime[ch]);
    }
}

void TMidiBuffer::MergeSameEvent_Meta()
{
    // Comparing with the last kept event of each kind deletes every run of
    // repeats in one pass.
    // The kept events are moved to the front in place.
    std::optional<float> lastTempo;
    std::optional<std::pair<uint8_t, uint8_t>> lastTact, lastKey;
    // The map of every change, dropped ones included, for timing again.
    // Built afresh: a file reader fills the event lists directly, so a map
    // kept from before would time the events after a dropped change from
    // the wrong changes (or from none at all).
    RebuildTempoMap();
    std::optional<int32_t> firstDroppedTempo;
    auto& list = TrackEventList.MetaEvent;
    size_t keptCount = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const TMidiEventType& e = list[i];
        if (IsTempoEvent(e)) {
            const float tempo = GetTempoFromTempoEvent(e);
            // Compared with the last kept tempo, not the one just before, so a slow drift is not
            // lost: of 120, 120.08 and 120.16 the second is dropped and the third kept.
            if (lastTempo && std::fabs(tempo - *lastTempo) <= 0.1f) {
                if (!firstDroppedTempo)
                    firstDroppedTempo = e.Units;
                continue;
            }
            lastTempo = tempo;
        } else if (IsTactEvent(e) || IsKeyEvent(e)) {
            auto& last = IsTactEvent(e) ? lastTact : lastKey;
            const std::pair value(e.Data[0], e.Data[1]);
            // An empty optional equals no value, so the first tact and the first key are kept.
            if (last == value)
                continue;
            last = value;
        }
        list[keptCount++] = e;
    }
    list.resize(keptCount);
    // The events after a dropped change were timed at its tempo: they move
    // to the times the kept changes give them, which a file read back gives
    // them too.
    if (firstDroppedTempo) {
        const std::vector<TTempoChangeItem> oldMap = TempoChangeTable;
        // The first dropped change is enough, since everything after its tick, later drops
        // included, is timed again from there.
        RetimeAfterTempoChange(*firstDroppedTempo, oldMap);
    }
}

void TMidiBuffer::MergeSameEvent_AllChannel()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        MergeSameEvent_OneChannel(ch);
}

// Drops note-offs without an open note as well as controllers and programs that change nothing,
// then closes the notes left open. It needs a sorted list and the channel's first-note time.
void TMidiBuffer::MergeSameEvent_OneChannel(int32_t ch)
{
    if (!IsValidChannel(ch))
        return;
    auto& list = TrackEventList.ChannelEvent[ch];
    const float firstNoteTime = ChannelFirstNoteTime[ch];
    const auto count = list.size();

    // Before the first note only the last value of each controller counts.
    std::array<size_t, 128> lastEarlyController;
    lastEarlyController.fill(count);
    // A later index overwrites an earlier one, so volume 100 followed by 80 before the first note
    // leaves the 80. The fill value, count, is no index and means none was seen.
    for (size_t i = 0; i < count; ++i)
        if (IsController(list[i]) && list[i].time <= firstNoteTime)
            lastEarlyController[list[i].Data[1] & 0x7F] = i;
    // A program change followed by another before the next note-on is never heard.
    std::vector<bool> programOverridden(count, false);
    bool programAhead = false;
    // Walking backwards lets the flag tell whether another program follows before the next
    // note-on. A program after the last note is thus kept if no other comes behind it.
    for (size_t i = count; i-- > 0;) {
        if (list[i].IsNoteOn()) {
            programAhead = false;
        } else if (IsProgram(list[i])) {
            programOverridden[i] = programAhead;
            programAhead = true;
        }
    }

    // Open notes are counted per pitch, with no limit: a note-off of every
    // open note survives, however many sound at once.
    std::array<int32_t, 128> openCount{};
    std::array<float, 128> lastOnTime{};
    std::array<int32_t, 128> lastControllerValue;
    // No data byte is -1, so the first value of each controller counts as a change.
    lastControllerValue.fill(-1);
    int32_t lastProgram = -1;
    // The kept events are moved to the front in place.
    size_t keptCount = 0;
    for (size_t i = 0; i < count; ++i) {
        // A copy, as the list is rewritten while it is read. keptCount is at most i, so no unread
        // event is overwritten.
        const TMidiEventType e = list[i];
        const int32_t data1 = e.Data[1] & 0x7F;
        if (e.IsNoteOff()) {
            // An off for a pitch that is not sounding would have nothing to end.
            if (openCount[data1] == 0)
                continue;
            --openCount[data1];
        } else if (e.IsNoteOn()) {
            ++openCount[data1];
            lastOnTime[data1] = e.time;
        } else if (IsController(e)) {
            if (e.time <= firstNoteTime && lastEarlyController[data1] != i)
                continue;
            if (lastControllerValue[data1] == e.Data[2])
                continue;
            lastControllerValue[data1] = e.Data[2];
        } else if (IsProgram(e)) {
            if (programOverridden[i] || lastProgram == data1)
                continue;
            lastProgram = data1;
        }
        list[keptCount++] = e;
    }
    list.resize(keptCount);

    // Notes still open end with the channel's last event; one that starts
    // just then ends 1 tick and 1 ms later, as an off at its on's time would
    // sort before it.
    if (!list.empty()) {
        // A copy, since adding the offs can move the list's memory and also changes which event is
        // last.
        const TMidiEventType last = list.back();
        for (int32_t note = 0; note < 128; ++note) {
            // Pitches that were not struck have a last time of 0 here, but their open count is 0
            // as well, so no off is added for them.
            const bool startsAtEnd = lastOnTime[note] >= last.time;
            for (int32_t k = 0; k < openCount[note]; ++k) {
                TMidiEventType off;
                off.Units = startsAtEnd ? ClampToInt32(int64_t(last.Units) + 1) : last.Units;
                off.time = startsAtEnd ? last.time + 1 : last.time;
                off.EventType = EventTypeOfStatus(0x80);
                off.Data = {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(note), 64, 0};
                list.push_back(off);
            }
        }
    }
}

void TMidiBuffer::AdustEventTimeToZeroBeforeFirstNote_AllChannel()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        AdustEvenTimeToZeroBeforeFirstNote_OneChannel(ch);
}

// Setup events before the channel's first note-on are played right at the start. Only the
// milliseconds change; the ticks stay, so their order and their places in a file are kept. In a
// channel without notes this is done only for events before 100 ms.
void TMidiBuffer::AdustEvenTimeToZeroBeforeFirstNote_OneChannel(int32_t ch)
{
    if (!IsValidChannel(ch))
        return;
    auto& list = TrackEventList.ChannelEvent[ch];
    const auto firstNote = std::ranges::find_if(list, [](const TMidiEventType& e) { return e.IsNoteOn(); });
    const bool hasNotes = firstNote != list.end();
    for (auto it = list.begin(); it != firstNote; ++it)
        if (hasNotes || it->time < 100)
            it->time = 0;
}

void TMidiBuffer::ComputeSummary()
{
    FTotalTime = 0;
    FullEmpty = true;
    // Counted afresh from the events, because merging can remove the one that held the highest
    // tick.
    FLastUnits = 0;
    const auto holdAll = [this](const auto& AList) {
        for (const auto& e : AList)
            HoldUnits(e.Units);
    };
    holdAll(TrackEventList.MetaEvent);
    holdAll(TrackEventList.SysexEvent);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const auto& list = TrackEventList.ChannelEvent[ch];
        holdAll(list);
        FChannelNoteOnEventCount[ch] = GetChannelNoteCount(ch);
        FChannelEmpty[ch] = FChannelNoteOnEventCount[ch] == 0;
        // Full emptiness means that no channel has a note-on, even if there are other events.
        // SetPlayOn refuses to start then.
        FullEmpty = FullEmpty && FChannelEmpty[ch];
        // The lists are sorted by now, so the last event has the latest time. Meta and sysex
        // events do not lengthen the song.
        FChannelTime[ch] = list.empty() ? 0.0f : list.back().time;
        FTotalTime = std::max(FTotalTime, FChannelTime[ch]);
    }
    FTotalMeasure = GetMeasureAtTime(FTotalTime);
    // Starts from the channels in natural order, so the stable sort by rising note count puts the
    // lower channel first among equals.
    std::iota(FChannelNoForSortNoteOnEventCount.begin(), FChannelNoForSortNoteOnEventCount.end(), 0);
    std::ranges::stable_sort(FChannelNoForSortNoteOnEventCount, {},
                             [this](int32_t ch) { return FChannelNoteOnEventCount[ch]; });
}

void TMidiBuffer::ComputeInitValues()
{
    FInitTranspose = 0;
    FInitTempo = DefaultTempo;
    FInitTact.SetToDefault();
    for (const TMidiEventType& e : TrackEventList.MetaEvent) {
        // Later events of a kind overwrite earlier ones, so the values in force at that time
        // remain. With no note at all FFirstNoteTime is -1 and the whole list is read.
        if (FFirstNoteTime >= 0 && e.time > FFirstNoteTime)
            break;
        if (IsKeyEvent(e)) {
            const int32_t transpose = MidiKey_ToTranspose(GetKeyFromKeyEvent(e));
            // MidiKey_ToTranspose gives -2..9, so only 9 (three sharps) changes, to -3. The result
            // then lies in the same range as the key guess.
            FInitTranspose = transpose > 8 ? transpose - 12 : transpose;
        } else if (IsTempoEvent(e)) {
            FInitTempo = GetTempoFromTempoEvent(e);
        } else if (IsTactEvent(e)) {
            FInitTact = GetTactFromTactEvent(e);
        }
    }
}

void TMidiBuffer::ComputeChannelInstrumentNames()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (ch == MidiPercussionChannel) {
            FChannelInstrumentName[ch] = QStringLiteral("Percuss");
            continue;
        }
        QStringList names;
        for (const TMidiEventType& e : TrackEventList.ChannelEvent[ch])
            if (IsProgram(e))
                names.append(GetGMProgramName(e.Data[1] & 0x7F, false));
        // A channel that switches instruments lists each program in order, repeats after a
        // different one included. Without a program change the name is empty.
        FChannelInstrumentName[ch] = names.join(QStringLiteral(" + "));
    }
}

void TMidiBuffer::ClearTexts()
{
    for (QString* text : {&InfoText, &LumetoRemarkText, &CopyrightInfo, &SongTitle, &GeneralText, &TrackNameText,
                          &InstrumentText, &MarkerText, &CuePointText, &Lyric})
        text->clear();
    for (QString& name : ChannelName)
        name.clear();
}

void TMidiBuffer::Clear()
{
    // The lists keep their memory for the next filling.
    for (auto& list : TrackEventList.ChannelEvent)
        list.clear();
    TrackEventList.MetaEvent.clear();
    TrackEventList.SysexEvent.clear();
    FMidiFormat = 1;
    FTrackCount = 0;
    FUnitsPerQuarterNote = DefaultUnitsPerQuarterNote;
    TempoChangeTable.clear();
    FTempoMapDirty = false;
    FTransposeForGuess = 0;
    NotSaved = true;
    ClearTexts();
    // On empty lists this sets FullEmpty, zero totals and the default tempo and tact, so a new or
    // cleared buffer answers queries at once.
    Update();
}

// ---------------------------------------------------------------- reader

// Reads within [Pos, End): the file, or one chunk of it. Every read answers
// false rather than pass End.
struct TMidiRead::TCursor {
    // Borrowed from FStream, which must stay unchanged while a cursor is in use.
    const uint8_t* Data = nullptr;
    int64_t Pos = 0;
    int64_t End = 0;

    bool AtEnd() const { return Pos >= End; }
    bool ReadByte(uint8_t& AByte)
    {
        if (Pos >= End)
            return false;
        AByte = Data[Pos++];
        return true;
    }
    // A big-endian number of ACount bytes.
    bool ReadNumber(int32_t ACount, int64_t& AValue)
    {
        // The high byte comes first: 01 E0 hex is 480. If the bytes run out the position has still
        // moved, so a caller gives up instead of trying something else.
        AValue = 0;
        for (int32_t i = 0; i < ACount; ++i) {
            uint8_t b = 0;
            if (!ReadByte(b))
                return false;
            AValue = (AValue << 8) | b;
        }
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool ReadVarLen(int64_t& AValue)
    {
        // Each byte adds seven bits and its top bit says that another follows: 83 60 hex is 3 *
        // 128 + 96 = 480. A fourth byte that still announces more is refused.
        AValue = 0;
        for (int32_t i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!ReadByte(b))
                return false;
            AValue = (AValue << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool ReadBytes(int64_t ACount, QByteArray& ABytes)
    {
        // Compared with what is left, not by adding to Pos, so a huge declared length cannot
        // overflow the check.
        if (ACount < 0 || ACount > End - Pos)
            return false;
        ABytes = QByteArray(reinterpret_cast<const char*>(Data + Pos), static_cast<qsizetype>(ACount));
        Pos += ACount;
        return true;
    }
    bool Skip(int64_t ACount)
    {
        if (ACount < 0 || ACount > End - Pos)
            return false;
        Pos += ACount;
        return true;
    }
    bool ReadChunkId(const char* AId)
    {
        QByteArray id;
        return ReadBytes(4, id) && id == AId;
    }
};

// -1 means that no channel is known for the track, which AssembleChannelNames matches with none.
TMidiRead::TMidiRead()
{
    ChannelNoVsTrackNo.fill(-1);
    FTrackChannelPrefix.fill(-1);
}

// Clears the buffer along with the reader's own state. It runs before a read, and after a failed
// one so that no half-read song is left behind.
void TMidiRead::ResetForRead()
{
    _ErrorCode = MidiReadError_None;
    MidiFileSystemInfo.Reset();
    MidiBuffer->Clear();
    for (QString& name : TrackName)
        name.clear();
    ChannelNoVsTrackNo.fill(-1);
    FTrackChannelPrefix.fill(-1);
}

int32_t TMidiRead::ReadMidiFile(const QString& FileName)
{
    if (!MidiBuffer)
        return MidiReadError_None;
    // ReadMidiData resets again. This call matters when the file cannot be loaded: the song held
    // before is gone in that case too.
    ResetForRead();
    QByteArray bytes;
    if (!QFileInfo(FileName).isFile() || !ReadWholeFile(FileName, bytes)) {
        _ErrorCode = MidiReadError_NoFile;
        return _ErrorCode;
    }
    return ReadMidiData(bytes);
}

int32_t TMidiRead::ReadMidiData(const QByteArray& ABytes)
{
    if (!MidiBuffer)
        return MidiReadError_None;
    ResetForRead();
    FStream = ABytes;
    // The cursor points straight into FStream, so FStream may be cleared only after the last track
    // is read.
    TCursor file{reinterpret_cast<const uint8_t*>(FStream.constData()), 0, FStream.size()};
    int32_t error = ReadHeader(file);
    // Tracks beyond MaxTracks are left out without an error, and TooManyTracks tells of it. The
    // per-track arrays are indexed by these numbers.
    if (error == MidiReadError_None)
        error = ReadTracks(file, std::min(MidiFileSystemInfo.TrackCount, MaxTracks));
    FStream.clear();
    if (error != MidiReadError_None) {
        // The reset also clears the error code, so the code is stored after it.
        ResetForRead();
        _ErrorCode = error;
        return error;
    }
    // The order matters: times need the tempo changes of all tracks, and Update sorts by those
    // times.
    ComputeEventTimes();
    AssembleChannelNames();
    AssembleInfoText();
    MidiBuffer->Update();
    return MidiReadError_None;
}

int32_t TMidiRead::ReadHeader(TCursor& AFile)
{
    int64_t length = 0, format = 0, tracks = 0, division = 0;
    if (!AFile.ReadChunkId("MThd") || !AFile.ReadNumber(4, length) || length < 6)
        return MidiReadError_BadFile;
    // A header may declare more than the six bytes read here. The position jumps to this end
    // afterwards, so the extra bytes are passed over.
    const int64_t chunkEnd = AFile.Pos + length;
    if (chunkEnd > AFile.End || !AFile.ReadNumber(2, format) || !AFile.ReadNumber(2, tracks) ||
        !AFile.ReadNumber(2, division))
        return MidiReadError_BadFile;
    // Time-code divisions (bit 15 set) are refused with the rest.
    if (format > 1 || division < 1 || division > 4000)
        return MidiReadError_BadFile;
    MidiFileSystemInfo.FileFormat = static_cast<int32_t>(format);
    MidiFileSystemInfo.TrackCount = static_cast<int32_t>(tracks);
    MidiFileSystemInfo.UnitsPerQuarterNote = static_cast<int32_t>(division);
    MidiFileSystemInfo.TooManyTracks = tracks > MaxTracks;
    MidiBuffer->FMidiFormat = MidiFileSystemInfo.FileFormat;
    MidiBuffer->FTrackCount = MidiFileSystemInfo.TrackCount;
    // Must be set before the times are computed, since ticks have no length without it.
    MidiBuffer->FUnitsPerQuarterNote = MidiFileSystemInfo.UnitsPerQuarterNote;
    AFile.Pos = chunkEnd;
    return MidiReadError_None;
}

int32_t TMidiRead::ReadTracks(TCursor& AFile, int32_t ATrackCount)
{
    for (int32_t t = 0; t < ATrackCount; ++t) {
        int64_t length = 0;
        if (!AFile.ReadChunkId("MTrk") || !AFile.ReadNumber(4, length))
            return MidiReadError_BadFile;
        // A chunk longer than the rest of the file is a cut file.
        const int64_t chunkEnd = AFile.Pos + length;
        if (chunkEnd > AFile.End)
            return MidiReadError_BadFile;
        // The track gets a cursor that ends with its chunk, so a damaged event cannot read on into
        // the next track.
        TCursor track{AFile.Data, AFile.Pos, chunkEnd};
        if (const int32_t error = ReadTrack(track, t); error != MidiReadError_None)
            return error;
        // The next chunk starts at this one's declared end, wherever its
        // end-of-track event was.
        AFile.Pos = chunkEnd;
    }
    return MidiReadError_None;
}

// Turns one chunk into events with ticks only; their times stay unset until ComputeEventTimes.
// Tracks share the lists, so events of two tracks on one channel end up in one list.
int32_t TMidiRead::ReadTrack(TCursor& ATrack, int32_t ATrackIndex)
{
    TTrackEventListType& lists = MidiBuffer->TrackEventList;
    int64_t ticks = 0;
    uint8_t runningStatus = 0;
    bool endOfTrack = false;
    while (!endOfTrack && !ATrack.AtEnd()) {
        int64_t delta = 0;
        uint8_t first = 0;
        if (!ATrack.ReadVarLen(delta) || !ATrack.ReadByte(first))
            return MidiReadError_BadFile;
        ticks += delta;
        // The sum is kept in 64 bits, so it is checked before it is narrowed and cannot wrap.
        if (ticks > std::numeric_limits<int32_t>::max())
            return MidiReadError_BadFile;
        const auto units = static_cast<int32_t>(ticks);

        uint8_t status = first;
        std::array<uint8_t, 2> data{};
        int32_t dataRead = 0;
        // A byte below 80 hex here is no status but the first data byte of an event that repeats
        // the last status. After 90 3C 40, a delta time and 3E 40 strike a second note on the same
        // channel.
        if (first < 0x80) {
            if (runningStatus < 0x80 || runningStatus > 0xEF)
                return MidiReadError_NoStatus;
            status = runningStatus;
            data[dataRead++] = first;
        }
        if (status <= 0xEF) {
            runningStatus = status;
            const int32_t needed = DataByteCount(status);
            // Under a repeated status one data byte is already there, so only the missing ones are
            // read.
            for (; dataRead < needed; ++dataRead)
                if (!ATrack.ReadByte(data[dataRead]))
                    return MidiReadError_BadFile;
            // A data byte with its top bit set means that the event is cut or damaged. For
            // one-byte messages data[1] is still 0 and passes.
            if (data[0] > 127 || data[1] > 127)
                return MidiReadError_BadFile;
            const uint8_t ch = status & 0x0F;
            TMidiEventType e;
            e.Units = units;
            // Only the local status changes. runningStatus stays 90 hex, because files often end
            // notes this way and then strike the next one without a new status.
            if ((status & 0xF0) == 0x90 && data[1] == 0) {
                status = static_cast<uint8_t>(0x80 | ch);
                data[1] = 64;
            } else if ((status & 0xF0) == 0x90) {
                // Each sounding note-on overwrites this, so a track counts as belonging to the
                // channel of its last one.
                ChannelNoVsTrackNo[ATrackIndex] = ch;
            }
            e.EventType = EventTypeOfStatus(status);
            e.Data = {status, data[0], data[1], 0};
            lists.ChannelEvent[ch].push_back(e);
        } else if (status == 0xF0) {
            // Sysex and meta events cancel the repeated status. A data byte straight after them is
            // an error, not another note.
            runningStatus = 0;
            if (const int32_t error = ReadSysexEvent(ATrack, units); error != MidiReadError_None)
                return error;
        } else if (status == 0xFF) {
            runningStatus = 0;
            if (const int32_t error = ReadMetaEvent(ATrack, ATrackIndex, units, endOfTrack);
                error != MidiReadError_None)
                return error;
        } else if (status == 0xF1 || status == 0xF3) {
            if (!ATrack.Skip(1))
                return MidiReadError_BadFile;
        } else if (status == 0xF2) {
            if (!ATrack.Skip(2))
                return MidiReadError_BadFile;
        }
        // 0xF4..0xFE carry nothing here: the next byte starts a delta time.
    }
    return MidiReadError_None;
}

int32_t TMidiRead::ReadSysexEvent(TCursor& ATrack, int32_t AUnits)
{
    int64_t length = 0;
    QByteArray bytes;
    if (!ATrack.ReadVarLen(length) || !ATrack.ReadBytes(length, bytes))
        return MidiReadError_BadFile;
    TSysexEventType sysex;
    sysex.Units = AUnits;
    // The file's length does not count the F0 hex, which has already been read as the status. It
    // is put back here, as the buffer holds whole messages.
    sysex.Data = QByteArray(1, char(0xF0)) + bytes;
    MidiFileSystemInfo.WithSysexEvent = true;
    const auto message = std::span(reinterpret_cast<const uint8_t*>(sysex.Data.constData()),
                                   static_cast<size_t>(sysex.Data.size()));
    // Looked at before the length check, so a reset is noted even when its message is too long to
    // keep.
    switch (GetMidiSystemModeFromSysEx(message)) {
    case msmGM: MidiFileSystemInfo.WithGMReset = true; break;
    case msmXG: MidiFileSystemInfo.WithXGReset = true; break;
    case msmGS: MidiFileSystemInfo.WithGSReset = true; break;
    case msmWindows: break;
    }
    // An oversized message is left out and flagged, but the rest of the file is still read.
    if (sysex.Data.size() > TSysexEventType::MaxLength)
        MidiFileSystemInfo.TooLongSysexEvent = true;
    else
        MidiBuffer->TrackEventList.SysexEvent.push_back(sysex);
    return MidiReadError_None;
}

int32_t TMidiRead::ReadMetaEvent(TCursor& ATrack, int32_t ATrackIndex, int32_t AUnits, bool& AEndOfTrack)
{
    uint8_t type = 0;
    int64_t length = 0;
    if (!ATrack.ReadByte(type) || !ATrack.ReadVarLen(length))
        return MidiReadError_BadFile;
    // The fixed lengths of the events that are read.
    const auto expect = [&](int64_t ALength) { return length == ALength; };
    QByteArray bytes;
    // Holds bytes by reference, so it sees what ReadBytes stores later. The conditions below must
    // therefore read first and look at a byte second.
    const auto byteAt = [&](int32_t i) { return static_cast<uint8_t>(bytes[i]); };
    auto& meta = MidiBuffer->TrackEventList.MetaEvent;
    switch (type) {
    case 0x2F:
        if (!expect(0))
            return MidiReadError_BadFile;
        AEndOfTrack = true;
        return MidiReadError_None;
    case 0x51:
        if (!expect(3) || !ATrack.ReadBytes(3, bytes))
            return MidiReadError_BadFile;
        // A tempo of 0 microseconds per quarter cannot be played.
        if (byteAt(0) == 0 && byteAt(1) == 0 && byteAt(2) == 0)
            return MidiReadError_BadFile;
        meta.push_back(MakeMetaEvent(AUnits, 0, metTEMPO, byteAt(0), byteAt(1), byteAt(2)));
        return MidiReadError_None;
    case 0x58:
        // A file gives the denominator as a power of two, so 6 stands for 64. Larger powers are
        // refused.
        if (!expect(4) || !ATrack.ReadBytes(4, bytes) || byteAt(1) > 6)
            return MidiReadError_BadFile;
        // Bytes 06 03 become 6/8, as 1 << 3 is 8. The last two bytes are read but not kept.
        meta.push_back(MakeMetaEvent(AUnits, 0, metTACT, byteAt(0), static_cast<uint8_t>(1 << byteAt(1)), 0));
        return MidiReadError_None;
    case 0x59:
        if (!expect(2) || !ATrack.ReadBytes(2, bytes))
            return MidiReadError_BadFile;
        meta.push_back(MakeMetaEvent(AUnits, 0, metKEY, byteAt(0), byteAt(1), 0));
        return MidiReadError_None;
    case MetaChannelPrefix:
        if (!ATrack.ReadBytes(length, bytes))
            return MidiReadError_BadFile;
        // The prefix serves only AssembleChannelNames; it does not change the channel of any
        // event.
        if (expect(1) && byteAt(0) < MidiChannelCount)
            FTrackChannelPrefix[ATrackIndex] = byteAt(0);
        return MidiReadError_None;
    default:
        if (type >= 0x01 && type <= 0x07) {
            if (!ATrack.ReadBytes(length, bytes))
                return MidiReadError_BadFile;
            ReadText(type, bytes, ATrackIndex);
            return MidiReadError_None;
        }
        // Unknown kinds are passed over by their declared length. One that runs past the chunk
        // makes the file bad.
        return ATrack.Skip(length) ? MidiReadError_None : MidiReadError_BadFile;
    }
}

void TMidiRead::ReadText(uint8_t AType, const QByteArray& ABytes, int32_t ATrackIndex)
{
    TMidiBuffer& b = *MidiBuffer;
    QString text = MidiText_FromBytes(ABytes);
    switch (AType) {
    case 0x01: {
        const QString mark = QString::fromLatin1(RemarkMark);
        // A text with the mark is the remark that ConductorTrack wrote. It is kept without the
        // mark and out of the general text, so saving again does not double it.
        if (const qsizetype at = text.indexOf(mark); at >= 0) {
            b.LumetoRemarkText = text.remove(at, mark.size());
        } else {
            if (!b.GeneralText.isEmpty())
                b.GeneralText += QStringLiteral("\r\n");
            b.GeneralText += text;
        }
        break;
    }
    case 0x02:
        if (ATrackIndex == 0) {
            const QString mark = QString::fromLatin1(CreatedByMark);
            MidiFileSystemInfo.CreatedByLumeto = text.contains(mark);
            b.CopyrightInfo = MidiFileSystemInfo.CreatedByLumeto ? text.chopped(mark.size()) : text;
        }
        break;
    case 0x03:
        AppendListedText(b.TrackNameText, text);
        // The first name of a track wins, and for track 0 it is also the title. Further names
        // appear only in the listed text.
        if (TrackName[ATrackIndex].isEmpty()) {
            TrackName[ATrackIndex] = text;
            if (ATrackIndex == 0)
                b.SongTitle = text;
        }
        break;
    case 0x04: AppendListedText(b.InstrumentText, text); break;
    // Added without a separator, as files commonly split lyrics into syllables.
    case 0x05: b.Lyric += text; break;
    case 0x06: AppendListedText(b.MarkerText, text); break;
    case 0x07: AppendListedText(b.CuePointText, text); break;
    default: break;
    }
}

void TMidiRead::ComputeEventTimes()
{
    // The whole file's tempo map first, so that every track's times follow
    // every tempo change, whichever track holds it.
    TMidiBuffer& b = *MidiBuffer;
    std::vector<TTempoChangeItem> map;
    // The 0 ms is a placeholder that ChainTempoMap fills in. The tempo is above 0, because a tempo
    // of 0 microseconds was refused while reading.
    for (const TMidiEventType& e : b.TrackEventList.MetaEvent)
        if (IsTempoEvent(e))
            map.push_back({e.Units, 0, GetTempoFromTempoEvent(e)});
    std::ranges::stable_sort(map, {}, &TTempoChangeItem::Units);
    if (map.size() > TMidiBuffer::MaxTempoChanges) {
        MidiFileSystemInfo.TooManyTempoChange = true;
        // Cut after the sort, so the changes dropped are the latest ones in the song, not those
        // read last.
        map.resize(TMidiBuffer::MaxTempoChanges);
    }
    // A change governs only what comes after it: the ticks before the first
    // one go at 120 a minute, as a file without any tempo does.
    const int32_t division = b.FUnitsPerQuarterNote;
    ChainTempoMap(map, 0, division, DefaultTempo);
    // Works on channel, meta and sysex events alike. The tempo events get their times here too,
    // which RebuildTempoMap later copies into the map.
    const auto timeOf = [&](auto& e) {
        e.time = static_cast<float>(TicksToMs(map, e.Units, division, DefaultTempo));
    };
    for (auto& list : b.TrackEventList.ChannelEvent)
        std::ranges::for_each(list, timeOf);
    std::ranges::for_each(b.TrackEventList.MetaEvent, timeOf);
    std::ranges::for_each(b.TrackEventList.SysexEvent, timeOf);
}

void TMidiRead::AssembleChannelNames()
{
    const int32_t tracksRead = std::min(MidiFileSystemInfo.TrackCount, MaxTracks);
    // A track without notes names the channel its prefix names.
    const auto channelOf = [this](int32_t t) {
        // A channel on which the track really plays notes goes before the prefix. If neither is
        // known the result is -1, which no channel equals.
        return ChannelNoVsTrackNo[t] >= 0 ? ChannelNoVsTrackNo[t] : FTrackChannelPrefix[t];
    };
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        QStringList names;
        for (int32_t t = 0; t < tracksRead; ++t)
            if (channelOf(t) == ch && !TrackName[t].isEmpty())
                names.append(TrackName[t]);
        // Two tracks named "Left" and "Right" on one channel give "Left+Right".
        MidiBuffer->ChannelName[ch] = names.join(u'+');
    }
}

void TMidiRead::AssembleInfoText()
{
    const TMidiBuffer& b = *MidiBuffer;
    const std::pair<const QString*, const char16_t*> sections[] = {
        {&b.Lyric, u"歌词(Lyric)："},
        {&b.TrackNameText, u"音轨名(TrackName)："},
        {&b.InstrumentText, u"乐器名(Instrument)："},
        {&b.MarkerText, u"标记(Marker)："},
        {&b.CuePointText, u"CuePoint："},
    };
    QString info = b.GeneralText;
    for (const auto& [text, heading] : sections)
        if (!text->isEmpty())
            info += QStringLiteral("\r\n\r\n") + QString::fromUtf16(heading) + QStringLiteral("\r\n") + *text;
    qsizetype start = 0;
    // Each section begins with line breaks, so a song without general text would open with blank
    // lines. They are cut here.
    while (start < info.size() && (info[start] == u'\r' || info[start] == u'\n'))
        ++start;
    MidiBuffer->InfoText = info.mid(start);
}

// ---------------------------------------------------------------- writer

namespace {

// The events of one track chunk, each after its delta time from the one
// before; positions never go back.
class TTrackChunkWriter {
public:
    void Meta(int64_t AUnits, uint8_t AType, const QByteArray& ABytes)
    {
        Delta(AUnits);
        FData.append(char(0xFF));
        FData.append(char(AType));
        // The length field holds at most four bytes of seven bits, so a longer text is cut to fit,
        // and the length written must match the cut.
        VarLen(std::min<int64_t>(ABytes.size(), MaxVarLen));
        FData.append(ABytes.left(MaxVarLen));
    }
    void Text(int64_t AUnits, uint8_t AType, const QString& AText) { Meta(AUnits, AType, MidiText_ToBytes(AText)); }
    void Channel(int64_t AUnits, const TMidiEventType& AEvent)
    {
        // Each event is written with its own status byte; the short form with a repeated status is
        // not used.
        Delta(AUnits);
        FData.append(char(AEvent.Data[0]));
        for (int32_t i = 1; i <= DataByteCount(AEvent.Data[0]); ++i)
            FData.append(char(AEvent.Data[i] & 0x7F));
    }
    void Sysex(int64_t AUnits, const QByteArray& AMessage)
    {
        Delta(AUnits);
        FData.append(char(0xF0));
        // The F0 hex is already written and not counted, so the message must have at least that
        // one byte.
        VarLen(AMessage.size() - 1);
        FData.append(AMessage.mid(1));
    }
    // The end-of-track event, then the whole chunk.
    QByteArray Chunk()
    {
        // Placed at the last position, so the end adds no time to the track.
        Meta(FUnits, 0x2F, {});
        QByteArray chunk("MTrk");
        // The length counts the events alone, not the four letters or the length itself.
        // WriteMidiData therefore takes off 8 when it checks the size.
        AppendNumber(chunk, FData.size(), 4);
        return chunk + FData;
    }

    static void AppendNumber(QByteArray& ABytes, int64_t AValue, int32_t ACount)
    {
        // High byte first: 480 in two bytes is 01 E0 hex.
        for (int32_t i = ACount - 1; i >= 0; --i)
            ABytes.append(char((AValue >> (8 * i)) & 0xFF));
    }

private:
    // A gap too long for one delta time is bridged by empty
    // sequencer-specific events, which every reader skips.
    void Delta(int64_t AUnits)
    {
        // An event behind the current position is written at that position, since a file cannot
        // step back.
        int64_t delta = std::max<int64_t>(0, AUnits - FUnits);
        FUnits += delta;
        // A gap of 300000000 ticks becomes one filler event after 268435455 ticks, then a delta of
        // 31564545.
        while (delta > MaxVarLen) {
            VarLen(MaxVarLen);
            FData.append(char(0xFF));
            FData.append(char(MetaSequencerSpecific));
            FData.append(char(0));
            delta -= MaxVarLen;
        }
        VarLen(delta);
    }
    void VarLen(int64_t AValue)
    {
        char bytes[4];
        int32_t n = 0;
        // Seven bits at a time, lowest first: 480 gives 60 and 03 hex, which are then written
        // backwards as 83 60. The loop runs at least once, so 0 still takes one byte.
        do {
            bytes[n++] = char(AValue & 0x7F);
            AValue >>= 7;
        } while (AValue > 0 && n < 4);
        // n drops before the body runs, so it is the index of the byte being written. Every byte
        // but the last, index 0, gets the bit that says more follow.
        while (n-- > 0)
            FData.append(char(bytes[n] | (n > 0 ? 0x80 : 0)));
    }

    QByteArray FData;
    int64_t FUnits = 0;
};

// The positions of AList in file order: by ticks, equal ticks in list order.
std::vector<size_t> OrderByUnits(const std::vector<TSysexEventType>& AList)
{
    // Sorting indices instead of events leaves the buffer as it is and copies no event.
    std::vector<size_t> order(AList.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, {}, [&](size_t i) { return AList[i].Units; });
    return order;
}

// The same for MIDI and meta events, equal ticks ordered as the buffer
// orders equal times (other messages, note-offs, note-ons), so that a file
// does not depend on the 5 ms by which the buffer plays note-offs early.
std::vector<size_t> OrderByUnits(const std::vector<TMidiEventType>& AList)
{
    std::vector<size_t> order(AList.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, {}, [&](size_t i) { return std::pair(AList[i].Units, SortRank(AList[i])); });
    return order;
}

// Denominator power of a meter: the largest power of two not above the
// denominator, 1 .. 64.
uint8_t DenominatorPower(int32_t AFenMu)
{
    uint8_t power = 0;
    // For 8 the loop ends at 3, since 2 << 2 is 8 and 2 << 3 is 16. A denominator of 12 gives 3 as
    // well and is written as 8.
    while (power < 6 && (2 << power) <= AFenMu)
        ++power;
    return power;
}

// A tempo of 0 and meta events of other kinds write nothing. The last two bytes of a meter are
// fixed values, as the buffer does not hold them and the reader does not keep them.
void WriteMetaEvent(TTrackChunkWriter& ATrack, const TMidiEventType& e)
{
    const auto bytes = [](std::initializer_list<uint8_t> AList) {
        QByteArray b;
        for (uint8_t v : AList)
            b.append(char(v));
        return b;
    };
    if (IsTempoEvent(e) && GetTempoFromTempoEvent(e) > 0)
        ATrack.Meta(e.Units, 0x51, bytes({e.Data[0], e.Data[1], e.Data[2]}));
    else if (IsTactEvent(e))
        ATrack.Meta(e.Units, 0x58, bytes({e.Data[0], DenominatorPower(e.Data[1]), 24, 8}));
    else if (IsKeyEvent(e))
        ATrack.Meta(e.Units, 0x59, bytes({e.Data[0], e.Data[1]}));
}

QByteArray ConductorTrack(const TMidiBuffer& ABuffer)
{
    TTrackChunkWriter track;
    // In the first track a name is the song's title, which is where ReadText looks for it.
    if (!ABuffer.SongTitle.isEmpty())
        track.Text(0, 0x03, ABuffer.SongTitle);
    track.Text(0, 0x02, ABuffer.CopyrightInfo + QString::fromLatin1(TMidiRead::CreatedByMark));
    if (!ABuffer.LumetoRemarkText.isEmpty())
        track.Text(0, 0x01, QString::fromLatin1(TMidiRead::RemarkMark) + ABuffer.LumetoRemarkText);
    const auto& meta = ABuffer.GetTrackEventList().MetaEvent;
    const auto& sysex = ABuffer.GetTrackEventList().SysexEvent;
    const std::vector<size_t> metaOrder = OrderByUnits(meta);
    const std::vector<size_t> sysexOrder = OrderByUnits(sysex);
    size_t m = 0, s = 0;
    // Merges two lists that are each ordered by ticks, so the positions handed to the track do not
    // go back. At equal ticks meta events come before sysex.
    while (m < metaOrder.size() || s < sysexOrder.size()) {
        const bool metaNext =
            s == sysexOrder.size() || (m < metaOrder.size() && meta[metaOrder[m]].Units <= sysex[sysexOrder[s]].Units);
        if (metaNext) {
            WriteMetaEvent(track, meta[metaOrder[m++]]);
        } else {
            const TSysexEventType& e = sysex[sysexOrder[s++]];
            track.Sysex(e.Units, e.Data);
        }
    }
    return track.Chunk();
}

QByteArray ChannelTrack(const TMidiBuffer& ABuffer, int32_t ch)
{
    TTrackChunkWriter track;
    // The prefix carries the channel of a track without notes to its name.
    track.Meta(0, MetaChannelPrefix, QByteArray(1, char(ch)));
    if (!ABuffer.ChannelName[ch].isEmpty())
        track.Text(0, 0x03, ABuffer.ChannelName[ch]);
    const auto& list = ABuffer.GetTrackEventList().ChannelEvent[ch];
    // Statuses outside the channel messages, which AddEvent can let into a list, are left out.
    // DataByteCount would give them a wrong length.
    for (size_t i : OrderByUnits(list))
        if (list[i].Status() >= 0x80 && list[i].Status() <= 0xEF)
            track.Channel(list[i].Units, list[i]);
    return track.Chunk();
}

} // namespace

QByteArray TMidiWrite::WriteMidiData() const
{
    if (!MidiBuffer)
        return {};
    std::vector<QByteArray> tracks{ConductorTrack(*MidiBuffer)};
    // A channel with a name but no events still gets a track, or its name would be lost.
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (!MidiBuffer->GetTrackEventList().ChannelEvent[ch].empty() || !MidiBuffer->ChannelName[ch].isEmpty())
            tracks.push_back(ChannelTrack(*MidiBuffer, ch));
    QByteArray file("MThd");
    // The header is always six bytes: format 1, the track count and the ticks per quarter, two
    // bytes each. The tracks are built first because their number is needed here.
    TTrackChunkWriter::AppendNumber(file, 6, 4);
    TTrackChunkWriter::AppendNumber(file, 1, 2);
    TTrackChunkWriter::AppendNumber(file, static_cast<int64_t>(tracks.size()), 2);
    // Kept within the range that ReadHeader accepts, so the file can be opened again.
    TTrackChunkWriter::AppendNumber(file, std::clamp(MidiBuffer->GetUnitsPerQuarterNote(), 1, 4000), 2);
    for (const QByteArray& track : tracks) {
        // A chunk's length has four bytes.
        if (track.size() - 8 > std::numeric_limits<uint32_t>::max())
            return {};
        file += track;
    }
    return file;
}

// An empty result also stands for a missing buffer, so past the check below MidiBuffer can be
// used. File name and saved mark change only once the bytes are written.
bool TMidiWrite::WriteMidiFile(const QString& AFileName)
{
    const QByteArray bytes = WriteMidiData();
    if (bytes.isEmpty() || !WriteWholeFile(AFileName, bytes))
        return false;
    FileName = AFileName;
    MidiBuffer->NotSaved = false;
    return true;
}
