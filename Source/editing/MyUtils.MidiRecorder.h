#pragma once
// The recorder that turns a live performance into score text. While the
// user plays the computer keyboard as a piano and taps the beat on the
// space bar, the note-entry window feeds timed events into one
// TrecMidiRecordEventBuffer. Process then rebuilds the played notes from
// the events (NoteArray_Raw), maps clock time onto measure positions through
// the taps, keeps one melodic line (NoteArray_Monoed) and snaps it to a
// rhythmic grid (NoteArray_Quantified); NoteArray_ToString writes that line
// as numbered notation: digits with octave marks, underscores and dashes,
// ties, beat and bar separators, a line break after every fourth bar.
//
// Only channel 0 is the melody; notes of other channels are recorded but
// never reach the text. Taps in the same millisecond count once, so no tap
// interval is zero. Pure code, GUI thread.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Where measure positions come from: the user's taps, or the caller (a
// running metronome) for every event.
enum class TRecordMode : uint8_t { rmManualTap, rmMetronome };

// The quantisation grid; rmAuto chooses 32nds, 16ths or 8ths by the tempo.
enum class TResolutionMode : uint8_t { rmAuto, rm8th, rm16th, rm32th };

enum TMidiRecordEventType : uint8_t {
    mretInvalid,
    mretNoteOn,
    mretNoteOff,
    mretManualTap,
    mretEnd,
    mretTempoChange,
    mretKeyChange,
    mretMeterChange,
    mretPatchChange,
    mretMidiShortMsg
};

// One recorded event. For note events Status is the channel, Data1 the note
// and Data2 the velocity; the other values belong to the kinds that are
// declared but never produced.
struct TrecMidiRecordEvent {
    float AtTime_ms = 0;
    float AtTime_Measure = 0;
    TMidiRecordEventType AType = mretInvalid;
    uint8_t Status = 0;
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;
    float NewTempo = 0;
    int32_t NewKey = 0;
    int32_t NewMeter_FenZi = 0;
    int32_t NewMeter_FenMu = 0;
    uint8_t NewPatch = 0;
};

// One beat tap (or the end of recording) with the tempo from it to the next.
struct TManualTapItem {
    float AtTime_ms = 0;
    float AtTime_Measure = 0;
    float MsPerMeasure_WithinTap = 0;
};

// One note; NoteIndex 0 is a rest.
struct TrecMidiNoteBufferItem {
    float AtTime_ms = 0;
    float AtTime_Measure = 0;
    int32_t ch = 0;
    int32_t NoteIndex = 0;
    std::vector<int32_t> OtherNotes;
    int32_t Vel = 100;
    float Duration_ms = 0;
    float Duration_Measure = 0;

    // Times, channel and note 0, no other notes, velocity 100, no duration.
    void SetToDefault() { *this = TrecMidiNoteBufferItem(); }
};

using TrecMidiNoteBufferItemArray = std::vector<TrecMidiNoteBufferItem>;

struct TrecMidiRecordEventBuffer {
    // A rest before the first melody note when it comes later than this
    // after the time origin.
    static constexpr float LeadingRestAfterMs = 200;
    // Events earlier than this before the first tap are dropped.
    static constexpr float KeepBeforeFirstTapMs = 100;
    // Notes struck closer together than this are one chord; the first stays.
    static constexpr float MonoMinGapMs = 80;
    // The automatic grid compares a 32nd note's length with this.
    static constexpr float AutoResolutionBaseMs = 150;
    // Recordings with fewer taps (tap mode) or notes give no text.
    static constexpr int32_t MinTapCount = 3;
    static constexpr int32_t MinNoteOnCount = 3;

    float InitTempo = 120;
    int32_t InitMeter_FenZi = 2;
    int32_t InitMeter_FenMu = 4;
    std::array<uint8_t, 16> InitPatches{};
    std::vector<TrecMidiRecordEvent> Events;
    TRecordMode RecordMode = TRecordMode::rmManualTap;
    bool bHalfBeatPerTap = false;
    std::vector<TManualTapItem> ManualTapItemArray;
    TResolutionMode ResolutionMode = TResolutionMode::rmAuto;
    TrecMidiNoteBufferItemArray NoteArray_Raw;
    TrecMidiNoteBufferItemArray NoteArray_Monoed;
    TrecMidiNoteBufferItemArray NoteArray_Quantified;

    // Tempo 120, meter 2/4, every patch 0, then Clear.
    void SetToDefault();
    // Empties the events, the taps and the three note arrays.
    void Clear();
    // No events.
    bool IsEmpty() const { return Events.empty(); }

    // 32nd notes per beat and per measure of the meter (integer division).
    int32_t Get32thCountPerBeat() const;
    int32_t Get32thCountPerMeasure() const;

    // Appends a copy; in tap mode its measure position becomes 0.
    void AddEvent(const TrecMidiRecordEvent& APEvent);
    void AddEvent_NoteOn(float AtTime_ms, float AtTime_Measure, int32_t ch, int32_t note, int32_t vel);
    void AddEvent_NoteOff(float AtTime_ms, float AtTime_Measure, int32_t ch, int32_t note);
    void AddEvent_ManualTap(float AtTime_ms);
    void AddEvent_End(float AtTime_ms, float AtTime_Measure);

    // The events as notes in NoteArray_Raw (empty with too few taps or notes).
    void ConvertToMidiNoteBuffer();
    // The channel-0 line of ASource: of notes closer than 80 ms only the
    // first stays, and each kept note lasts to the next kept one.
    void NoteArray_Mono(const TrecMidiNoteBufferItemArray& NoteArray_Source,
                        TrecMidiNoteBufferItemArray& NoteArray_Dest) const;
    // The automatic grid step at a measure position, in 32nds: 1, 2 or 4.
    int32_t NoteArray_AutoCalcQuantifyResolution_32th(float AtTime_Measure) const;
    // The grid step in measures at a measure position by ResolutionMode.
    float NoteArray_GetResolution_Measure(float AtTime_Measure) const;
    // Starts and ends snapped to the grid; notes that collapse are dropped.
    void NoteArray_Quantify(const TrecMidiNoteBufferItemArray& NoteArray_Source,
                            TrecMidiNoteBufferItemArray& NoteArray_Dest) const;
    // The score text of NoteArray_Quantified.
    QString NoteArray_ToString() const;
    static void NoteArray_AddItem(TrecMidiNoteBufferItemArray& AMidiNoteBufferItemArray,
                                  const TrecMidiNoteBufferItem& APItem);
    void NoteArray_AddItem_Raw(const TrecMidiNoteBufferItem& APItem) { NoteArray_AddItem(NoteArray_Raw, APItem); }
    bool NoteArray_IsEmpty_Raw() const { return NoteArray_Raw.empty(); }
    // Convert, then (when there are notes) mono and quantify.
    void Process();

private:
    // A note-on or note-off: channel in Status, note in Data1, velocity in Data2.
    void AddNoteEvent(TMidiRecordEventType AType, float AtTime_ms, float AtTime_Measure, int32_t ch, int32_t note,
                      int32_t vel);
    // Clock time and measure positions: constant in metronome mode, the
    // map of straight lines between the taps in tap mode.
    float MsToMeasure(float ms) const;
    float MeasureToMs(float measure) const;
    float GetMsPerMeasure(float measure) const;
    float MetronomeMsPerMeasure() const;
    // A tap in the same millisecond as the one before counts once.
    void DropTapsInSameMillisecond();
    // Tap-mode step: the tap map from the tap events and the End event,
    // then every event's measure position and the tempo from it.
    void BuildManualTapItems();
    // The notes of the valid note-on events.
    void AddRawNotesFromEvents();
};

// ---- Text of notes ----
// The degree of a MIDI note in C (sharps) with its octave marks; "0" for
// note 0, empty from 128 on.
QString MidiRecorder_GetPitchText(int32_t ANote);
// A note of AN 32nds (1 to 32, else empty) as digits, underscores, dots
// and dashes; a rest of 16, 24 or 32 as separate rests.
QString MidiRecorder_GetNoteText_32th(int32_t ANote, int32_t AN);
// A note of ALength 32nds from AStart within its measure, cut at beats and
// bars into writable segments with their separators, the segments tied.
QString MidiRecorder_GetSplitNoteText(int32_t ANote, int32_t ALength, int32_t AStart, int32_t A32thPerBeat,
                                      int32_t A32thPerMeasure);
// "(" and ")" tying the segments (one digit each) of one note's text.
QString MidiRecorder_AddTies(const QString& AText);
// CR LF inserted right after every ABarCount-th "|".
QString MidiRecorder_InsertLineBreakEveryBars(const QString& AText, int32_t ABarCount);
// AValue rounded to a multiple of ARes (halves to even).
float RoundToResolution(float ARes, float AValue);
// The grid step of a count of 32nds in measures.
float GetResolutionFrom32thDuration(int32_t A32thCount, int32_t A32thPerMeasure);
