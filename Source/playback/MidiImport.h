#pragma once
// MIDI import: the notes of a standard MIDI file as numbered-notation score
// text.
//
// TSimpleMidiEventBuffer takes the events of a TMidiBuffer as simple events
// in quarter notes (notes and rests per channel; programs, tempos, keys and
// meters in a meta list) and cleans them up step by step, each step followed
// by UpdateAll (pack, sort, tables, measures): eighth-note triplets are
// marked, starts and ends quantised to a grid, gaps filled with rests, the
// notes sounding together aligned into chords, and rests shorter than a
// minimum merged into the notes before them. GetSimpleNoteBuffer then lays
// every chosen channel out in measures of note groups (tied notes, triplet
// brackets, pitches spelled in the key), which TrecSimpleNoteBuffer writes as
// score text: one paragraph per channel, one text line per measure.
//
// Times are quarter notes from the start, in single precision; the
// tolerances of each step are named where they are used. Every step walks
// its lists once (a chord is found from its first item; the measures and
// chords of a channel are walked side by side), so an import takes time in
// proportion to its notes and measures. A song is laid out in at most
// MaxImportMeasureCount measures: the notes of a file whose times run
// further (a damaged or synthetic file can name a tick two billion quarters
// on) are left out rather than filling memory.
//
// GetMidiFileInfoForImport and GetABCTextFromMidiFile run the import on a
// file; nothing here throws to the caller or needs widgets.

#include "MidiFile.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.MidiImport.h"
#include "Nvx4.Basic.Pitches.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The most measures an import lays out.
inline constexpr int32_t MaxImportMeasureCount = 5000;

// ---------------------------------------------------------------- events

enum TSimpleMidiEventType : uint8_t {
    smetNote,
    smetProgramChange,
    smetTempoChange,
    smetKeyChange,
    smetTactChange
};
enum TSimpleNoteTupletType : uint8_t { snttNone, snttStart, snttMiddle, snttEnd };

// One event in quarter notes. Only the fields of its type mean anything; a
// note whose pitch is -1 is a rest.
struct TrecSimpleMidiEvent {
    float AtTime_4th = 0;
    TSimpleMidiEventType aType = smetNote;
    int32_t NoteChannel = 0;
    int32_t NotePitch = -1;
    float NoteDuration_4th = 0;
    TSimpleNoteTupletType NoteTupletType = snttNone;
    int32_t ProgramChannel = 0;
    int32_t aProgram = 0;
    float aTempo_BPM = 120;
    // Sharps (positive) or flats of the key signature.
    int32_t aKey = 0;
    TTact aTact;

    void InitialzeToNote(float ATime, int32_t AChannel, int32_t APitch, float ADuration);
    // A note of pitch -1.
    void InitialzeToRest(float ATime, int32_t AChannel, float ADuration);
    void InitialzeToProgramChange(float ATime, int32_t AChannel, int32_t AProgram);
    void InitialzeToTempoChange(float ATime, float ATempo);
    void InitialzeToKeyChange(float ATime, int32_t AKey);
    void InitialzeToTactChange(float ATime, const TTact& ATact);

    float GetEventStartTime() const { return AtTime_4th; }
    // 0 for everything but notes.
    float GetEventDuration() const { return IsNote() ? NoteDuration_4th : 0.0f; }
    float GetEventEndTime() const { return AtTime_4th + GetEventDuration(); }
    // Starts before 0.1.
    bool AtTimeIsZero() const { return AtTime_4th < 0.1f; }
    // Starts before 0 (or at no number), or a note of no positive length.
    bool IsInvalid() const;
    bool IsNote() const { return aType == smetNote; }
    bool IsNote_Rest() const { return IsNote() && NotePitch < 0; }
    bool IsNormalNote_Simple() const { return IsNote() && NotePitch >= 0; }
    bool IsProgramChange() const { return aType == smetProgramChange; }
    bool IsTempoChange() const { return aType == smetTempoChange; }
    bool IsKeyChange() const { return aType == smetKeyChange; }
    bool IsTactChange() const { return aType == smetTactChange; }

    // |t - end| <= Err.
    bool IsEndsAtTime(float t, float Err) const;
    // Starts more than Err after t.
    bool IsAfterTime(float t, float Err) const { return AtTime_4th > t + Err; }

    // A new start; the end stays.
    void SetTime_Start(float ATime);
    // A new end; the start stays.
    void SetTime_End(float ATime);
    void SetTime_StartAndEnd(float AStart, float AEnd);
    // Start and end to the nearest multiple of res (halves up); when both
    // land on one point the end moves a step later if it lay farther from
    // that point than the start, else the start a step earlier (never
    // before 0: then the end moves).
    void Quantize(float res);
};

// ---------------------------------------------------------------- tables

// Every meta event of each kind by time; each kind starts at time 0 (key
// C, tempo 120, 4/4, program 0 where the file says nothing earlier).
struct TrecMetaChanngeEventTable {
    std::vector<TrecSimpleMidiEvent> Key;
    std::vector<TrecSimpleMidiEvent> Tempo;
    std::vector<TrecSimpleMidiEvent> Tact;
    std::array<std::vector<TrecSimpleMidiEvent>, MidiChannelCount> aProgram;
};

// The indexes of the items of one chord, where it lies within a measure and
// whether it goes on from the measure before or into the next.
struct TrecSimpleMeasureInfo_ChordItem {
    std::vector<int32_t> ChordItems;
    float AtTime_Start_WithinMeasure = 0;
    float Duration_WithinMeasure = 0;
    bool bTieFromPrevMeasure = false;
    bool bTieToNextMeasure = false;
};
using TrecSimpleMeasureInfo_ChordItemArray = std::vector<TrecSimpleMeasureInfo_ChordItem>;

struct TrecSimpleMeasureInfo {
    float AtTime_4th = 0;
    TrecNvx4Meter Meter;

    float GetDuration() const { return Meter.GetFullDV(); }
    float GetEndTime() const { return AtTime_4th + GetDuration(); }
};

struct TrecSimpleMeasureInfoTable {
    std::vector<TrecSimpleMeasureInfo> Items;
};

// ---------------------------------------------------------------- result

// One written note: its pitches (a chord's several), its duration and the
// ties on either side. Without pitches it is invalid and not written.
struct TrecSimpleNote {
    TNvx4PitchArray Pitches;
    TNvx4Duration Duration = sd4th;
    // Unused by the import: no grace notes, no articulations.
    TrecNvx4Pitch Grace;
    bool bWithLeftTieArc = false;
    bool bWithRightTieArc = false;

    bool IsValid() const { return !Pitches.empty(); }
    // Every pitch a rest.
    bool IsRest() const;
    // The pitches (several in "[" "]"), the duration suffix; a note that is
    // not a rest gets ")" after it when tied from the left and "(" before
    // it when tied to the right.
    QString ToABCText() const;
};

struct TrecSimpleNoteGroup {
    std::vector<TrecSimpleNote> NoteArray;
    bool bArcIsTuplet = false;
    int32_t TupletNumber = 0;
    float TupletTotalDuration = 0;

    // The valid notes in a row; a tuplet as "{(n}...)".
    QString ToABCText() const;
};

struct TrecSimpleNoteGroup_FullMeasure {
    std::vector<TrecSimpleNoteGroup> NoteGroupArray;
    TrecNvx4Meter Meter;

    // Each group after a blank, then " |] " for the channel's last measure
    // and " | " otherwise; a meter that differs from the previous measure's
    // stands in front between blanks.
    QString ToABCText(bool bLastMeasure, bool bMeterChanged) const;
    // No group with a written note.
    bool IsEmpty() const;
};

struct TrecSimpleBufferMetaEventTable {
    struct TMeterItem {
        int32_t MeasureIndex = 0;
        TrecNvx4Meter Meter;
    };
    struct TKeyItem {
        float AtTime_4th = 0;
        int32_t Transpose = 0;
    };
    struct TTempoItem {
        float AtTime_4th = 0;
        float Tempo = 120;
    };
    std::vector<TMeterItem> Meter;
    std::vector<TKeyItem> Key;
    std::vector<TTempoItem> Tempo;
    std::array<std::vector<TrecSimpleMidiEvent>, MidiChannelCount> aProgram;
};

struct TrecSimpleNoteBuffer {
    // One full measure per measure of the song, for each channel written;
    // empty for the others.
    std::array<std::vector<TrecSimpleNoteGroup_FullMeasure>, MidiChannelCount> Buffer;
    TrecSimpleBufferMetaEventTable BufferMetaEventTable;

    // The score text of the channels of Options' set (all with a header
    // line and a label line per channel when the set is empty): one line
    // per measure, " $ " after each channel. Empty when no channel holds
    // measures.
    QString ToABCText(const TrecOptionsForGetABCTextFromMidiFile& Options, const QString& MidiFileName) const;
    // The header's text symbol: "{key,meter}\s\s{J=tempo}" in quotes, from
    // the first key, meter and tempo.
    QString ToABCText_ForInitValue() const;
};

// ---------------------------------------------------------------- buffer

class TSimpleMidiEventBuffer {
public:
    // An item slot; an empty one is a deleted item until the list is packed.
    using TEventList = std::vector<std::optional<TrecSimpleMidiEvent>>;

    TSimpleMidiEventBuffer() { Clear(); }

    // No events, no measures.
    void Clear();
    // Clear, then the meta events (tempo, key, meter), each channel's
    // programs and every note-on with a velocity: a note lasting until the
    // next note-off of its pitch in the channel (one quarter without one).
    // Times are the events' ticks in quarters.
    void InitializeFromMidiBuffer(const TMidiBuffer& AMidiBuffer);
    // Copies; an invalid item, a meta item of a note, and a channel outside
    // 0..15 are ignored.
    void AddItem_Channel(int32_t ch, const TrecSimpleMidiEvent& AItem);
    void AddItem_Meta(const TrecSimpleMidiEvent& AItem);
    // Packs (dropping invalid items) and sorts every list by start, rebuilds
    // the meta tables, the latest note end and the measures: laid end to end
    // from 0, each with the meter in force at its start, until they reach
    // the latest note end less 0.05 (at most MaxImportMeasureCount).
    void UpdateAll();

    // ---- the steps (each leaves a channel without notes alone) ----
    // Chords that start three eighth-note triplets of one quarter, when a
    // fourth onset follows the third a third of a quarter later, are marked
    // start, middle and end.
    void Process_FindTuplet_AllChannel();
    void Process_FindTuplet_Channel(int32_t ch);
    // Every item on a grid of QuantizeRes quarters (no grid for 0 or less).
    void Process_Quantize_AllChannel(float QuantizeRes);
    void Process_Quantize_Channel(int32_t ch, float QuantizeRes);
    // Rests fill the gaps before the first note, between items and after
    // the last one up to the end of the last measure.
    void Process_FindAndInsertRest_AllChannel();
    void Process_FindAndInsertRest_Channel(int32_t ch);
    // Chord by chord: with bNoChord only the first note stays, otherwise
    // repeated pitches go; every item then starts with the chord and ends
    // where the next item starts.
    void Process_FindAndAlignChord_AllChannel(bool bNoChord);
    void Process_FindAndAlignChord_Channel(int32_t ch, bool bNoChord);
    // From the end: a rest of MinDurationForRest or more starts at its start
    // rounded up to a multiple of it; a shorter rest is removed; the notes
    // ending at it are lengthened to its new start or its end.
    void Process_MergeRestToPrevNote_AllChannel(float MinDurationForRest);
    void Process_MergeRestToPrevNote_Channel(int32_t ch, float MinDurationForRest);

    // The steps in the order an import takes them, each followed by
    // UpdateAll: triplets, the grid of Options' QuantizeRes, rests, chords
    // (bNoChord), the merge of rests shorter than RestRes.
    void Process_AllSteps(const TrecOptionsForGetABCTextFromMidiFile& Options);

    // Each channel of Options' set (all when empty) that has notes laid out
    // in measures of note groups, spelled in the keys and reduced to the
    // accidentals a measure needs; the first meter, key and tempo.
    TrecSimpleNoteBuffer GetSimpleNoteBuffer(const TrecOptionsForGetABCTextFromMidiFile& Options) const;

    // ---- lookups (a bad channel or index answers empty, -1, 0 or false) ----
    int32_t GetItemCount_Channel(int32_t ch) const;
    // nullptr for an empty slot or a bad index.
    const TrecSimpleMidiEvent* GetItemPtr_Channel(int32_t ch, int32_t AIndex) const;
    int32_t GetItemIndexOf_FirstNormalNote_Channel(int32_t ch) const;
    bool NoNormalNoteItem_Channel(int32_t ch) const { return GetItemIndexOf_FirstNormalNote_Channel(ch) < 0; }
    // The chord of the item at AFirst: it and the items after it (empty
    // slots skipped) that start at most 0.1 after it, up to and including
    // one that ends by then. Empty for an empty slot.
    std::vector<int32_t> FindChordItems_FromFirstItemIndex_Channel(int32_t ch, int32_t AFirst) const;
    float ChordItems_GetStartTime_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    float ChordItems_GetEndTime_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    const TrecSimpleMidiEvent* ChordItems_GetFirstItemPtr_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    // The transposition of the key in force at the chord's start; 0 on
    // channel 9.
    int32_t ChordItems_GetTranspose_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    // Every item a rest.
    bool ChordItems_IsRest_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    // The semitones (-3..8) of the key in force at t.
    int32_t GetTransposeByTime(float t) const;
    // The latest end among the channel's last ten items (they are sorted by
    // start); 0 for an empty channel.
    float GetEndTime_Channel(int32_t ch) const;
    float GetEndTime_AllChannel() const;

private:
    // The chords of a channel in order, with where each starts and ends.
    struct TChord {
        std::vector<int32_t> Items;
        float Start = 0;
        float End = 0;
    };
    std::vector<TChord> GetChords_Channel(int32_t ch) const;
    // The chords within measure AMeasure, from ACursor on (which moves to
    // the first chord reaching past the measure's end).
    TrecSimpleMeasureInfo_ChordItemArray GetMeasureInfo_ChordItemArray_Measure_Channel(
        int32_t AMeasure, const std::vector<TChord>& AChords, size_t& ACursor) const;
    TrecSimpleNoteGroup_FullMeasure GetFullMeasureSimpleNoteGroup_Measure_Channel(
        int32_t AMeasure, int32_t ch, const TrecSimpleMeasureInfo_ChordItemArray& AChords) const;
    TrecSimpleNoteGroup GetSimpleNoteGroupFor3Tuplet_Channel(int32_t ch,
                                                            const TrecSimpleMeasureInfo_ChordItem* AChords) const;
    TrecSimpleNoteGroup GetSimpleNoteGroupFromMeasureInfoChordItem_Channel(int32_t ch, const TrecNvx4Meter& AMeter,
                                                                           const TrecSimpleMeasureInfo_ChordItem& AChord) const;
    // The pitches of a chord's items spelled in the key at its start.
    TNvx4PitchArray ChordItems_GetPitches_Channel(int32_t ch, const std::vector<int32_t>& AItems) const;
    void MarkChord_Channel(int32_t ch, int32_t AFirst, TSimpleNoteTupletType AType);
    void UpdateMetaTables();
    void UpdateMeasures();
    // The channel's list, or an empty one for a bad channel.
    const TEventList& List(int32_t ch) const;

    TEventList MetaEventList;
    std::array<TEventList, MidiChannelCount> ChannelEventList;
    float EndTime_4th_ByNote = 0;
    float EndTime_4th_ByMeasure = 0;
    TrecMetaChanngeEventTable MetaChanngeEventTable;
    TrecSimpleMeasureInfoTable MeasureInfoTable;
};

// ---------------------------------------------------------------- import

// The semitones (-3..8) of a key of sharps or flats, as the MIDI buffer
// counts its initial transposition.
int32_t MidiImport_TransposeOfKey(int32_t AKey);
// The key signature (1= form) of a transposition.
TrecNvx4KeySignature MidiImport_KeySignatureOfTranspose(int32_t ATranspose);

// A file name or title as score text: quotes, braces, backslashes and
// control characters as code escapes (so that the text reads back as
// written), blanks as "\s" when asked.
QString MidiImport_EscapeText(const QString& AText, bool bBlankAsEscape);

// The file's channel summary for the import dialog: per channel the note-ons
// and the name, the initial tempo and meter, the file's own key and the key
// to use (the file's key, or the guessed one when the file's is C). false
// for a missing file or one that does not read as a MIDI file.
bool GetMidiFileInfoForImport(const QString& FileName, std::array<int32_t, MidiChannelCount>& ChannelNoteCounts,
                              std::array<QString, MidiChannelCount>& ChannelNames, float& InitTempo, TTact& InitTact,
                              TrecNvx4KeySignature& Key, TrecNvx4KeySignature& FileKey);
// The score text of a file, converted with Options; empty for a missing or
// unreadable file, and when no channel of the set has notes.
void GetABCTextFromMidiFile(const QString& FileName, const TrecOptionsForGetABCTextFromMidiFile& Options,
                            QString& Text);
// The same for a buffer already read (its key guessed into it when
// Options ask for that); AFileName names the file in the header.
QString GetABCTextFromMidiBuffer(TMidiBuffer& AMidiBuffer, const TrecOptionsForGetABCTextFromMidiFile& Options,
                                 const QString& AFileName);
