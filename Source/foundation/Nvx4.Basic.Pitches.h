#pragma once
// Arrays of pitches (a chord, a grace group, the pitches of a selection) and
// of MIDI note numbers. Pitch equality is the sounding equality of
// TrecNvx4Pitch: 1# equals 2b, and all drum pitches are equal.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.InlineArray.h"

#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <span>
#include <vector>

using TNvx4PitchArray = std::vector<TrecNvx4Pitch>;
// A note's MIDI notes: one per pitch of a chord, one per character of a
// drum note; that many fit inline.
using TNvx4MidiNoteArray = TNvx4InlineArray<uint8_t, 16>;

// The pitches of one note: nearly every note has one pitch, which is kept
// inline so that a note read or made allocates nothing for it; a chord's
// pitches take an array of their own. Reads and converts like a pitch array.
class TNvx4NotePitchArray : public QVarLengthArray<TrecNvx4Pitch, 1> {
public:
    TNvx4NotePitchArray() = default;
    TNvx4NotePitchArray(const TNvx4PitchArray& APitches) { append(APitches.data(), static_cast<qsizetype>(APitches.size())); }
    TNvx4NotePitchArray& operator=(const TNvx4PitchArray& APitches)
    {
        clear();
        append(APitches.data(), static_cast<qsizetype>(APitches.size()));
        return *this;
    }
    operator TNvx4PitchArray() const { return TNvx4PitchArray(begin(), end()); }
};

// The most pitches a chord or a grace group holds.
constexpr int32_t NotePitchesMaxCount = 8;

// Each note moved by AOffset, kept within 0..127.
TNvx4MidiNoteArray MidiNotes_Transpose(const TNvx4MidiNoteArray& ANotes, int32_t AOffset);
// Element i is the pitch of note i - AOffset (0 a rest, 127 the drum cross);
// a note beyond the written octaves keeps its pitch class in the nearest one.
TNvx4PitchArray Pitches_FromMidiNotes(const TNvx4MidiNoteArray& ANotes, int32_t AOffset);
// An unknown pitch gives 0.
TNvx4MidiNoteArray Pitches_ToMidiNotes(std::span<const TrecNvx4Pitch> APitches, int32_t ATranspose);
inline TNvx4MidiNoteArray Pitches_ToMidiNotes(const TNvx4PitchArray& APitches, int32_t ATranspose)
{
    return Pitches_ToMidiNotes(std::span<const TrecNvx4Pitch>(APitches), ATranspose);
}
int32_t Pitches_IndexOf(const TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch);
// Appends APitch and answers its index.
int32_t DynArray_AddPitch(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch);
// A grace group's add-or-remove key: the last pitch goes when it sounds as
// APitch, else APitch is appended; false (nothing changed) when a full group
// would grow.
bool GracePitches_AddOrRemove(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch);
// A chord's add-or-remove key: APitch is appended when the chord lacks it or
// bEnableSamePitch, else removed; false (nothing changed) when a full chord
// would grow or its only pitch would go.
bool ChordPitches_AddOrRemove(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch, bool bEnableSamePitch);
// The smallest position whose element recurs later, -1 when none does.
int32_t Pitches_FindDuplicate(const TNvx4PitchArray& APitches);
// Of equal pitches the last one stays in its place.
bool Pitches_RemoveDuplicates(TNvx4PitchArray& APitches);
// A negative Count, or one past the end, deletes to the end.
void Pitches_Delete(TNvx4PitchArray& APitches, int32_t Index, int32_t Count);
void Pitches_Sort(std::span<TrecNvx4Pitch> APitches, bool bReverse);
// Both non-empty and pitch by pitch equal.
bool Pitches_IsEqual_View(std::span<const TrecNvx4Pitch> A, std::span<const TrecNvx4Pitch> B);
inline bool Pitches_IsEqual(const TNvx4PitchArray& A, const TNvx4PitchArray& B) { return Pitches_IsEqual_View(A, B); }
bool Pitches_IsSingle(const TNvx4PitchArray& APitches);
bool Pitches_CanIncreaseOctave(std::span<const TrecNvx4Pitch> APitches);
bool Pitches_CanDecreaseOctave(std::span<const TrecNvx4Pitch> APitches);
bool Pitches_IncreaseOctave(std::span<TrecNvx4Pitch> APitches);
bool Pitches_DecreaseOctave(std::span<TrecNvx4Pitch> APitches);
bool Pitches_CanTranspose_Semitone(std::span<const TrecNvx4Pitch> APitches, int32_t AOffset);
inline bool Pitches_CanTranspose_Semitone(const TNvx4PitchArray& APitches, int32_t AOffset)
{
    return Pitches_CanTranspose_Semitone(std::span<const TrecNvx4Pitch>(APitches), AOffset);
}
bool Pitches_IncludeSharp3(const TNvx4PitchArray& APitches);
QString Pitches_ToABCText(const TNvx4PitchArray& APitches);
QString Pitches_ToABCText_Grace(const TNvx4PitchArray& APitches);
QString Pitches_ToABCText_Chord(const TNvx4PitchArray& APitches);
// Every pitch as a note of its own with a locked advance-width coefficient.
QString Pitches_ToABCText_WithAWCoef(const TNvx4PitchArray& APitches, float AValue);
