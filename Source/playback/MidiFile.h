#pragma once
// One piece of music as timed MIDI events, and standard MIDI files.
//
// TMidiBuffer holds the events in lists: one per MIDI channel, one of meta
// events (tempo, meter, key) and one of system-exclusive messages. Every
// event carries its position twice: in ticks (FUnitsPerQuarterNote per
// quarter note, 480 for music built from the score) and in milliseconds
// from the start, found through the tempo map (the tempo changes of the meta
// list). The melody driver fills it in quarter notes through the Add...
// functions, the file reader fills it in ticks; Update then tidies it (sort,
// merge repeated events, close open notes, rebuild the tempo map, compute the
// summary values) before it is played, imported or written.
//
// TMidiRead reads a standard MIDI file of format 0 or 1 into a buffer; every
// read is bounded by the file's end and its chunk's declared end, and a
// damaged file leaves an error code and an empty buffer, never a crash. A
// tempo change times only what comes after it (120 a minute before the
// first), whichever track holds it; a channel is named after the tracks that
// play on it (a track without notes: the channel its prefix names).
// TMidiWrite writes a buffer as a format 1 file: track 0 with the song's
// texts, tempos, meters, keys and system-exclusive messages, then one track
// per channel that has events or a name. Texts in files are GB18030 (the Chinese code
// page such files are written in).
//
// TMidiPlay walks a buffer in time on the ticks of the global metronome: each
// tick hands every event that has come due to its owner (system-exclusive,
// then meta, then channels 0 to 15), and the end once the time has passed
// the buffer's end; a jump hands over the channel state, tempo, meter and
// key in force at the new position first. It never talks to a device.

#include "MidiGloable.h"
#include "MyUtils.EnumSet.h"
#include "MidiOut.h"
#include "QkMetronome.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// ---------------------------------------------------------------- events

enum TEventTypeItem : uint8_t {
    metMIDI,
    metNOTEON,
    metNOTEOFF,
    metKEYAFTERTOUCH,
    metCONTROLLER,
    metPROGRAM,
    metCHANNELAFTERTOUCH,
    metPITCHWHEEL,
    metMIDIOTHERS,
    metMETA,
    metSEQNUMBER,
    metGENERNALTEXT,
    metCOPYRIGHT,
    metTRACKNAME,
    metINSTRUMENT,
    metLYRIC,
    metMAKER,
    metCUEPOINT,
    metPORT,
    metSMPT,
    metTACT,
    metTEMPO,
    metKEY,
    metMETAOTHERS,
    metSYSEX,
    metNONE
};

// A set of TEventTypeItem.
using TEventType = TEnumSet<TEventTypeItem, uint32_t>;

// One MIDI or meta event. Data holds the status and data bytes of a channel
// message; for a tempo the three bytes of microseconds per quarter note
// (most significant first); for a meter numerator and denominator (8 for
// eighths); for a key the sharps (positive) or flats (negative) as a signed
// byte and the minor flag. Reserved of a note-on is the score's basic-symbol
// index of the note (-1 none, -2 an added copy or a click).
struct TMidiEventType {
    int32_t Units = 0; // ticks from the start
    float time = 0;    // milliseconds from the start
    TEventType EventType{metNONE};
    std::array<uint8_t, 4> Data{};
    int32_t Reserved = -1;

    // Units 0, time 0, {metNONE}, Data 0, Reserved -1.
    void Init() { *this = TMidiEventType(); }
    uint8_t Status() const { return Data[0]; }
    uint8_t Channel() const { return Data[0] & 0x0F; }
    bool IsNoteOn() const { return EventType.Contains(metNOTEON); }
    bool IsNoteOff() const { return EventType.Contains(metNOTEOFF); }
    bool IsNote() const { return IsNoteOn() || IsNoteOff(); }
    // A rest of the score: note 1 (on with velocity 1, or its off).
    bool IsRest() const;
    // The percussion note 65 on channel 9, which marks a drum hit that is
    // reported like a rest.
    bool IsNoteX() const;
};
using PMyMidiEvent = TMidiEventType*;

// A system-exclusive message, F0 first, at most 64 bytes.
struct TSysexEventType {
    static constexpr int32_t MaxLength = 64;

    int32_t Units = 0;
    float time = 0;
    QByteArray Data;
};

struct TTrackEventListType {
    std::vector<TSysexEventType> SysexEvent;
    std::vector<TMidiEventType> MetaEvent;
    std::array<std::vector<TMidiEventType>, MidiChannelCount> ChannelEvent;
};

// One tempo change of the tempo map.
struct TTempoChangeItem {
    int32_t Units = -1;
    float ms = -1;
    float Tempo = 120; // quarter notes per minute
};

// The state written at time 0 by InitBuffer.
struct TMidiBufferInitStatus {
    int32_t Transpose = 0;
    TTact Tact;
    float Tempo = 120;
    std::array<uint8_t, MidiChannelCount> Voices{};
    std::array<uint8_t, MidiChannelCount> Volumes{};
    std::array<uint8_t, MidiChannelCount> Expressions{};

    TMidiBufferInitStatus() { SetToDefault(); }
    // Transpose 0, 4/4, tempo 120, programs 0, volumes 100, expressions 127.
    void SetToDefault();
    // The given values, every channel's program aVoice, volumes 100,
    // expressions 127.
    void Initialize(int32_t aTranspose, const TTact& aTact, float aTempo, uint8_t aVoice);
    // As the defaults, then each channel's program and volume from the
    // arrays where the value is 0..127.
    void Initialize(int32_t aTranspose, const TTact& aTact, float aTempo,
                    const std::array<int32_t, MidiChannelCount>& aVoices,
                    const std::array<int32_t, MidiChannelCount>& aVolumes);
};

struct TTempoAndTactAndKeyInfo {
    float Tempo = 120;
    TTact Tact;
    int32_t Key = 0;

    // 120, 4/4, 0.
    void SetToDefault() { *this = TTempoAndTactAndKeyInfo(); }
};

// A position in every list of a buffer.
struct TEventIndexAtTime {
    std::array<int32_t, MidiChannelCount> ChannelEventIndex{};
    int32_t MetaEventIndex = 0;
    int32_t SysexEventIndex = 0;
};

// ---------------------------------------------------------------- helpers

// The transposition (semitones) of a key of -7..7 sharps (positive) or flats;
// 0 outside that range.
int32_t MidiKey_ToTranspose(int32_t AKey);
// The key (sharps or flats) of a transposition: (t + 24) mod 12 indexes the
// table, any t.
int32_t MidiKey_FromTranspose(int32_t ATranspose);
// Quarter notes per minute of three tempo bytes; 0 for the bytes 0.
float GetTempoFromTempoData(uint8_t Data1, uint8_t Data2, uint8_t Data3);
// The three bytes of round(60,000,000 / aTempo), kept within 1..0xFFFFFF;
// the largest value for a tempo of 0 or less.
std::array<uint8_t, 3> GetTempoDataFromTempo(float aTempo);
float GetTempoFromTempoEvent(const TMidiEventType& AEvent);
TTact GetTactFromTactEvent(const TMidiEventType& AEvent);
// The signed first data byte.
int32_t GetKeyFromKeyEvent(const TMidiEventType& AEvent);
// A file name without its folder and without everything from its first "."
// on (the whole name when it has none); "/" and "\" both end a folder.
QString ExtractFileNameWithoutExt(const QString& AFileName);

// ---------------------------------------------------------------- buffer

class TMidiBuffer {
public:
    static constexpr int32_t MaxTempoChanges = 1000;
    static constexpr int32_t DefaultUnitsPerQuarterNote = 480;

    // Empty lists, FullEmpty and NotSaved set, every channel empty.
    TMidiBuffer();

    // ---- summary values (set by Update) ----
    int32_t GetInitTranspose() const { return FInitTranspose; }
    // The time by which every channel with notes has begun; -1 without notes.
    float GetFirstNoteTime() const { return FFirstNoteTime; }
    float GetInitTempo() const { return FInitTempo; }
    const TTact& GetInitTact() const { return FInitTact; }
    // The last answer of GuessTranspose_AllChannel.
    int32_t GetTransposeForGuess() const { return FTransposeForGuess; }
    int32_t GetMidiFormat() const { return FMidiFormat; }
    int32_t GetTrackCount() const { return FTrackCount; }
    int32_t GetUnitsPerQuarterNote() const { return FUnitsPerQuarterNote; }
    int32_t GetChannelNoteOnEventCount(int32_t ch) const { return FChannelNoteOnEventCount[ch]; }
    // Time of the channel's last event.
    float GetChannelTime(int32_t ch) const { return FChannelTime[ch]; }
    // The General MIDI names of the channel's programs, " + " between them;
    // "Percuss" on channel 9.
    const QString& GetChannelInstrumentName(int32_t ch) const { return FChannelInstrumentName[ch]; }
    float GetTotalTime() const { return FTotalTime; }
    // No note-on on the channel (other events do not count).
    bool GetChannelEmpty(int32_t ch) const { return FChannelEmpty[ch]; }
    float GetTotalMeasure() const { return FTotalMeasure; }
    // The 16 channel numbers by ascending note-on count.
    const std::array<int32_t, MidiChannelCount>& GetChannelNoForSortNoteOnEventCount() const
    {
        return FChannelNoForSortNoteOnEventCount;
    }
    const TTrackEventListType& GetTrackEventList() const { return TrackEventList; }
    // The used entries of the tempo map, by ticks.
    std::span<const TTempoChangeItem> GetTempoChangeTable() const;

    // ---- conversions ----
    // round(FUnitsPerQuarterNote x quarters).
    int32_t GetAtUnitsFromAtTime4th(double aAtTime_4th) const;
    // Milliseconds of the ticks of AtTime_4th through the tempo map.
    float ConvertAtTime_4th_To_ms(double AtTime_4th);
    // Milliseconds of AUnits: from the last tempo change at or before them,
    // at 120 before the first one.
    float ConvertUnits_To_ms(int64_t AUnits);
    // Measures up to aTime at the tempos and meters in force (120, 4/4 at
    // first); a meter of 0 quarters adds none.
    float GetMeasureAtTime(float aTime) const;

    // ---- adding in quarter notes (out-of-range values add nothing) ----
    // A note-on at the start and its note-off: 5 ms before the end (at the
    // end's ticks) when that lies at least 20 ms after the on, else at the
    // end, and in any case at least 1 tick and 1 ms after the on. A velocity
    // of 0 adds nothing.
    void AddNote(double AtTime_4th, double Duration_4th, int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity,
                 int32_t PlayingNoteOfBasicBufferIndex);
    void AddNotes(double AtTime_4th, double Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                  int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex);
    // Refuses a tempo of 0 or less. Events already held after it are timed
    // again at the new tempo.
    void AddTempo(double AtTime_4th, float NewTempo);
    // Refuses a numerator or denominator outside 1..255.
    void AddTact(double AtTime_4th, const TTact& NewTact);
    // A key event of the transposition's key.
    void AddTranspose(double AtTime_4th, int32_t NewTranspose);
    // Program 0..127 on channels 0..15 but 9.
    void AddProgram(double AtTime_4th, int32_t ChannelNum, int32_t NewProgram);
    void AddVolume(double AtTime_4th, int32_t ChannelNum, int32_t NewVolume);         // controller 7
    void AddExpression(double AtTime_4th, int32_t ChannelNum, int32_t NewExpression); // controller 11
    void AddController(double AtTime_4th, int32_t ChannelNum, int32_t ControllerID, int32_t ControllerValue);

    // ---- adding in ticks and milliseconds ----
    // A channel message (status 0x80..0xEF, data bytes 0..127; one-byte
    // messages keep Data2 0); its EventType follows the status. A note-on of
    // velocity 0 is held as a note-off of velocity 64.
    void AddMidiEvent(int32_t AtUnits, float AtTime, uint8_t Status, uint8_t Data1, uint8_t Data2,
                      int32_t Reserved = -1);
    void AddMidiEvent_NoteOn(int32_t AtUnits, float AtTime, int32_t ch, int32_t Note, int32_t Velocity,
                             int32_t Reserved);
    // Velocity 64.
    void AddMidiEvent_NoteOff(int32_t AtUnits, float AtTime, int32_t ch, int32_t Note);
    // Nothing on channel 9.
    void AddMidiEvent_ChangeProgram(int32_t AtUnits, float AtTime, int32_t ch, int32_t Program);
    void AddMidiEvent_ChangeController(int32_t AtUnits, float AtTime, int32_t ch, int32_t ControllerID,
                                       int32_t Value);
    void AddMidiEvent_ChangeChannelVolume(int32_t AtUnits, float AtTime, int32_t ch, int32_t Value);
    void AddMidiEvent_ChangeChannelExpression(int32_t AtUnits, float AtTime, int32_t ch, int32_t Value);
    // Controller 121.
    void AddMidiEvent_ChangeController_ResetController(int32_t AtUnits, float AtTime, int32_t ch);
    // Refuses a tempo of 0 or less. Events already held after its ticks
    // move by what the new tempo changes of their times.
    void AddMetaEvent_ChangeTempo(int32_t AtUnits, float AtTime, float NewTempo);
    // Refuses a numerator or denominator outside 1..255.
    void AddMetaEvent_ChangeTact(int32_t AtUnits, float AtTime, const TTact& NewTact);
    void AddMetaEvent_ChangeTranspose(int32_t AtUnits, float AtTime, int32_t NewTranspose);
    // A copy into channel ch's list, or the meta list for ch = -1 (a tempo
    // as AddMetaEvent_ChangeTempo adds it).
    void AddEvent(int32_t ch, const TMidiEventType& Event);
    // A copy, when its message starts with F0 and holds at most 64 bytes.
    void AddSysexEvent(const TSysexEventType& Event);

    // Clear, then at time 0 the key, meter and tempo of AInitStatus and per
    // channel a controller reset, its program, volume and expression; Update.
    void InitBuffer(const TMidiBufferInitStatus& AInitStatus);
    // A count-in of MeasureCount measures of the initial meter and tempo
    // before the music, clicks on channel 9: the first note at full velocity
    // on each measure's first beat, the other at 0.8 of it.
    void AddPrepareBeat(int32_t MeasureCount, int32_t Metronome_FirstNote, int32_t Metronome_OtherNote,
                        int32_t Metronome_Velocity);
    // Every event whose time is not more than 1 ms before from_ms moves later
    // by Blank_ms and Blank_Units.
    void InsertBlank(float from_ms, float Blank_ms, int32_t Blank_Units);

    // ---- queries ----
    // Note-on events of the channel (by status, any velocity); 0 outside 0..15.
    int32_t GetChannelNoteCount(int32_t index);
    // Time of the first note-on of the channel (9 when bDrumChannel) whose
    // Reserved is ABasicIndex; -1 when none.
    float GetTimeFromBasicIndex(int32_t ABasicIndex, int32_t Channel, bool bDrumChannel) const;
    // Each channel's volume, patch, expression, modulation, pan, chorus,
    // reverb, sustain and pitch wheel after its events at or before aTime.
    void GetUsefulChannelStatusAtTime_AllChannel(float aTime, TUsefulChannelStatus_AllChannel& AllChannelStatus) const;
    // The last tempo, meter and key at or before aTime (120, 4/4, 0).
    void GetTempoAndTactAndKeyInfoAtTime(float aTime, TTempoAndTactAndKeyInfo& TempoAndTactAndKeyInfo) const;
    // Per list the index of the last event at or before aTime (0 when none).
    void GetEventIndexAtTime(float aTime, TEventIndexAtTime& EventIndexInfo) const;
    // 0 when the meta list holds at most one event; else the time of the
    // first key event more than 100 ms after the first note time, or 0.
    float GetFirstKeyChangeTime() const;

    // ---- key guessing ----
    // The transposition -3..8 under which most of the channel's first 200
    // notes are white keys of C; 0 for channel 9.
    int32_t GuessTranspose_Channel(int32_t ch) const;
    // The guess of the channel with the most note-ons (the next one when
    // that is channel 9).
    int32_t GuessTranspose_AllChannel();
    // Only when the initial transposition is 0: sets the guessed one, Update.
    void Process_GuessTranspose();
    // Every key event at or before the first note time gets the key of
    // NewTranspose (major); without one, such a key event is put first at
    // time 0. Nothing for an empty buffer.
    void Process_ModifyTranspose(int32_t NewTranspose);

    // ---- tidying ----
    // Sort, merge, close open notes, move early events to 0, rebuild the
    // tempo map and compute the summary values.
    void Update();
    // By time; at equal times meta before MIDI, other MIDI before notes,
    // note-offs before note-ons, then by ticks; equal events keep their order.
    // System-exclusive messages go by time, then ticks.
    void SortEvent_AllChannel();
    // A tempo, meter or key repeating the last one of its kind (tempos
    // within 0.1) is deleted.
    void MergeSameEvent_Meta();
    // Deletes note-offs of notes not open, early controllers overridden
    // before the first note, programs overridden before the next note and
    // repeated values; closes the notes left open at the channel's end.
    void MergeSameEvent_OneChannel(int32_t ch);
    void MergeSameEvent_AllChannel();
    void AdustEventTimeToZeroBeforeFirstNote_AllChannel();
    // Events before the channel's first note-on move to time 0 (ms only); in
    // a channel without notes, events earlier than 100 ms.
    void AdustEvenTimeToZeroBeforeFirstNote_OneChannel(int32_t ch);
    // Frees every event; format 1, no tracks, 480 ticks per quarter, no
    // tempo map, texts empty, NotSaved; Update.
    void Clear();

    // ---- texts and flags ----
    bool FullEmpty = true;
    std::array<float, MidiChannelCount> ChannelFirstNoteTime{};
    std::array<QString, MidiChannelCount> ChannelName;
    QString InfoText;
    QString LumetoRemarkText;
    QString CopyrightInfo;
    QString SongTitle;
    QString GeneralText;
    QString TrackNameText;
    QString InstrumentText;
    QString MarkerText;
    QString CuePointText;
    QString Lyric;
    bool NotSaved = true;

private:
    friend class TMidiRead;

    void ClearTexts();
    // A tempo event into the meta list and the tempo map; events held
    // after it are timed again.
    void AddTempoEvent(const TMidiEventType& AEvent);
    // Every event after AUnits moves by the difference the tempo map makes
    // to its ticks' time, against AOldMap, the map it was timed with.
    void RetimeAfter(int32_t AUnits, const std::vector<TTempoChangeItem>& AOldMap);
    // After a tempo change at AUnits was added to or dropped from the meta
    // list: the map rebuilt from the list, and every later event timed again
    // against AOldMap.
    void RetimeAfterTempoChange(int32_t AUnits, const std::vector<TTempoChangeItem>& AOldMap);
    // AUnits is held: the latest ticks of any event grow to it.
    void HoldUnits(int32_t AUnits);
    // Rebuilds the tempo map from the meta list when it changed.
    void EnsureTempoMap();
    void RebuildTempoMap();
    void ComputeChannelFirstNoteTimes();
    void ComputeSummary();
    void ComputeInitValues();
    void ComputeChannelInstrumentNames();
    // Adds the note-off of a note that starts at (AOnUnits, AOnMs) and ends
    // at AEnd_4th.
    void AddNoteOffForNoteEnd(int32_t AOnUnits, float AOnMs, double AEnd_4th, int32_t ch, int32_t Note);
    static bool IsValidAtTime4th(double AtTime_4th);

    int32_t FInitTranspose = 0;
    float FFirstNoteTime = -1;
    float FInitTempo = 120;
    TTact FInitTact;
    std::vector<TTempoChangeItem> TempoChangeTable; // used entries only
    bool FTempoMapDirty = false;
    // The latest ticks of any event held (at least).
    int32_t FLastUnits = 0;
    int32_t FTransposeForGuess = 0;
    int32_t FMidiFormat = 1;
    int32_t FTrackCount = 0;
    int32_t FUnitsPerQuarterNote = DefaultUnitsPerQuarterNote;
    std::array<int32_t, MidiChannelCount> FChannelNoteOnEventCount{};
    std::array<float, MidiChannelCount> FChannelTime{};
    std::array<QString, MidiChannelCount> FChannelInstrumentName;
    std::array<int32_t, MidiChannelCount> FChannelNoteCount{};
    float FTotalTime = 0;
    std::array<bool, MidiChannelCount> FChannelEmpty{};
    float FTotalMeasure = 0;
    std::array<int32_t, MidiChannelCount> FChannelNoForSortNoteOnEventCount{};
    TTrackEventListType TrackEventList;
};

// ---------------------------------------------------------------- reader

// What a read found out about the file beyond its events.
struct TMidiFileSystemInfo {
    int32_t UnitsPerQuarterNote = 480;
    int32_t TrackCount = 0;
    int32_t FileFormat = 1;
    bool CreatedByLumeto = false;
    bool WithGMReset = false;
    bool WithXGReset = false;
    bool WithGSReset = false;
    bool WithSysexEvent = false;
    bool TooLongSysexEvent = false;
    bool TooManyTracks = false;
    bool TooManyTempoChange = false;

    // Format 1, no tracks, 480 ticks per quarter, every flag false.
    void Reset() { *this = TMidiFileSystemInfo(); }
};

// Error codes of a read.
inline constexpr int32_t MidiReadError_None = 0;
inline constexpr int32_t MidiReadError_BadFile = 1;  // bad or truncated file
inline constexpr int32_t MidiReadError_NoFile = 2;   // not found or unreadable
inline constexpr int32_t MidiReadError_NoStatus = 4; // a data byte where a status byte was needed

class TMidiRead {
public:
    static constexpr int32_t MaxTracks = 48;

    // The copyright text's mark of a file this program wrote, and the text
    // event's mark of its remark.
    static constexpr const char* CreatedByMark = "Created by Tonlet";
    static constexpr const char* RemarkMark = "NVXRemark:";

    // The buffer to fill; set by the caller, not owned.
    TMidiBuffer* MidiBuffer = nullptr;
    // The first track-name text of each track.
    std::array<QString, MaxTracks> TrackName;
    // The channel of each track's last note-on; -1 when the track has none.
    std::array<int32_t, MaxTracks> ChannelNoVsTrackNo{};
    TMidiFileSystemInfo MidiFileSystemInfo;

    TMidiRead();
    int32_t GetErrorCode() const { return _ErrorCode; }

    // Reads the file into MidiBuffer; the error code (0 on success, 2 for a
    // file that cannot be read). 0 and nothing done without a buffer.
    int32_t ReadMidiFile(const QString& FileName);
    // Reads the bytes of a whole file into MidiBuffer: the events, texts,
    // channel names and information text, then the buffer's Update. On an
    // error the buffer is left empty. 0 and nothing done without a buffer.
    int32_t ReadMidiData(const QByteArray& ABytes);

private:
    struct TCursor;
    void ResetForRead();
    int32_t ReadHeader(TCursor& AFile);
    int32_t ReadTracks(TCursor& AFile, int32_t ATrackCount);
    int32_t ReadTrack(TCursor& ATrack, int32_t ATrackIndex);
    int32_t ReadMetaEvent(TCursor& ATrack, int32_t ATrackIndex, int32_t AUnits, bool& AEndOfTrack);
    int32_t ReadSysexEvent(TCursor& ATrack, int32_t AUnits);
    void ReadText(uint8_t AType, const QByteArray& ABytes, int32_t ATrackIndex);
    // Gives every event its time through the tempo changes read.
    void ComputeEventTimes();
    void AssembleChannelNames();
    void AssembleInfoText();

    int32_t _ErrorCode = MidiReadError_None;
    // The channel each track's channel prefix names; -1 without one.
    std::array<int32_t, MaxTracks> FTrackChannelPrefix{};
    // The file's bytes (the memory stream), kept only during a read.
    QByteArray FStream;
};

// ---------------------------------------------------------------- writer

class TMidiWrite {
public:
    // The buffer to write; not owned.
    TMidiBuffer* MidiBuffer = nullptr;
    // The file last written.
    QString FileName;

    TMidiWrite() = default;
    explicit TMidiWrite(TMidiBuffer* ABuffer) : MidiBuffer(ABuffer) {}

    // The file image of the buffer: format 1 at the buffer's ticks per
    // quarter; track 0 with the title, the copyright (with the program's
    // mark), the remark, the tempos, meters, keys and system-exclusive
    // messages; then one track per channel with events or a name: the
    // channel prefix, its ChannelName, its events. Empty without a buffer.
    QByteArray WriteMidiData() const;
    // Writes the image to AFileName through a temporary file that replaces
    // the old one only when complete; clears the buffer's NotSaved. false
    // when there is no buffer or the file cannot be written.
    bool WriteMidiFile(const QString& AFileName);
};

// ---------------------------------------------------------------- player

enum TEventTypeForPlay : uint8_t {
    etpTranspose,
    etpTempo,
    etpTact,
    etpMidiMsg,
    etpEndPlay,
    etpOnNewSecond,
    etpOnNotify,
    etpOnNewBeat,
    etpSetUsefulChannelStatusForForward,
    etpSetTempoAndTactAndKeyForForward,
    etpMuteForForward
};

// What a jump hands over with etpSetUsefulChannelStatusForForward (the
// state of the 16 channels) and etpSetTempoAndTactAndKeyForForward; both
// nullptr with every other event. Valid only during the call.
struct TForwardStateForPlay {
    PUsefulChannelStatus_AllChannel ChannelStatus = nullptr;
    const TTempoAndTactAndKeyInfo* TempoAndTactAndKey = nullptr;
};

class TMidiPlay;

// One event handed to the owner. etpMidiMsg: Data1..3 the status and data
// bytes, Reserved the basic-symbol index (-2 for a note-on whose index
// must not move the display). etpTranspose: Data1 the transposition as a
// signed byte. etpTempo: the three tempo bytes. etpTact: numerator and
// denominator. Reserved is -1 for everything but channel messages.
using TOnEventForPlay =
    std::function<void(TMidiPlay* Sender, TEventTypeForPlay EventType, uint8_t Data1, uint8_t Data2, uint8_t Data3,
                       int32_t Reserved, float EventTime_ms, const TForwardStateForPlay& Forward)>;
// One system-exclusive message handed to the owner, F0 first.
using TOnLongMsgForPlay = std::function<void(TMidiPlay* Sender, std::span<const uint8_t> LongMsg)>;

class TMidiPlay {
public:
    static constexpr const char* PlayTimerName = "PlayTimer";

    TMidiPlay() = default;
    // A player that still plays stops first (PlayOn false), so the clock
    // never calls a freed player.
    ~TMidiPlay();
    TMidiPlay(const TMidiPlay&) = delete;
    TMidiPlay& operator=(const TMidiPlay&) = delete;

    // Buffer time (ms) and measure of the last tick.
    float GetCurrTimeEscapedWhenPlayOn_Single() const { return FCurrTimeEscapedWhenPlayOn_Single; }
    float GetCurrMeasureEscapedWhenPlayOn() const { return FCurrMeasureEscapedWhenPlayOn_Single; }
    const TOnLongMsgForPlay& GetOnLongMsgForPlay() const { return FOnLongMsgForPlay; }
    void SetOnLongMsgForPlay(TOnLongMsgForPlay AValue) { FOnLongMsgForPlay = std::move(AValue); }
    const TOnEventForPlay& GetOnEventForPlay() const { return FOnEventForPlay; }
    void SetOnEventForPlay(TOnEventForPlay AValue) { FOnEventForPlay = std::move(AValue); }
    // Stored only.
    int32_t GetKeyShift() const { return FKeyShift; }
    void SetKeyShift(int32_t AValue) { FKeyShift = AValue; }
    // The next event of the meta and system-exclusive lists.
    int32_t GetMetaPosition() const { return FMetaPosition; }
    int32_t GetSysexPosition() const { return FSysexPosition; }
    // The next event of channel index's list; 0 outside 0..15.
    int32_t GetChannelPosition(int32_t index) const;

    bool GetPlayOn() const { return FPlayOn; }
    // true, with a buffer that is not empty and when stopped: plays from the
    // start on the ticks of the global metronome, which (re)starts. false:
    // stops, back at the start, and stops the global metronome.
    void SetPlayOn(bool AValue);
    // While playing: mutes, hands over the channel state and the tempo,
    // meter and key at aTime (buffer ms), then goes on from there; the last
    // event at or before aTime of each list is handed over again.
    void GoToPosFromStart_AtTime(float aTime);

    // Stored only.
    bool FLoopOn = false;
    // The position the play started or jumped from (ms).
    float StartFrom_ms = 0;
    bool OnlyPlayMode = false;
    // The buffer played; not owned.
    TMidiBuffer* MidiBuffer = nullptr;

private:
    // The "PlayTimer" notification: hands over what is due at ATime.
    void OnPlayTimer(float ATime, float AMeasure, bool& DeleteThisNotify);
    // Each hands over the events of its lists at or before ATime; false
    // when the owner stopped or moved the play meanwhile.
    bool HandOverSysexEvents(float ATime, uint32_t AEpoch);
    bool HandOverMetaEvents(float ATime, uint32_t AEpoch);
    bool HandOverChannelEvents(float ATime, uint32_t AEpoch);
    void HandOver(TEventTypeForPlay AType, uint8_t AData1, uint8_t AData2, uint8_t AData3, int32_t AReserved,
                  float ATime, const TForwardStateForPlay& AForward = {});
    void ResetPositions();

    float FCurrTimeEscapedWhenPlayOn_Single = 0;
    float FCurrMeasureEscapedWhenPlayOn_Single = 0;
    TOnLongMsgForPlay FOnLongMsgForPlay;
    TOnEventForPlay FOnEventForPlay;
    int32_t FKeyShift = 0;
    std::array<int32_t, MidiChannelCount> FChannelPosition{};
    int32_t FMetaPosition = 0;
    int32_t FSysexPosition = 0;
    bool FPlayOn = false;
    // Counts starts, stops and jumps, so a tick sees one made by the owner.
    uint32_t FEpoch = 0;
};
