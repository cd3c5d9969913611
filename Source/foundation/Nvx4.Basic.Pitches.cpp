#include "Nvx4.Basic.Pitches.h"

#include "MyUtils.Format.h"

#include <algorithm>

TNvx4MidiNoteArray MidiNotes_Transpose(const TNvx4MidiNoteArray& ANotes, int32_t AOffset)
{
    TNvx4MidiNoteArray result;
    result.reserve(ANotes.size());
    for (const uint8_t note : ANotes)
        result.push_back(static_cast<uint8_t>(std::clamp<int64_t>(int64_t(note) + AOffset, 0, 127)));
    return result;
}

namespace {

// The pitch of any note number: 0 the rest, 127 the drum cross, any other
// note its pitch class, in the nearest octave that can be written.
TrecNvx4Pitch PitchOfNote(int64_t ANote)
{
    TrecNvx4Pitch pitch;
    if (ANote >= 0 && ANote <= 127 && pitch.FromMidiNote(static_cast<int32_t>(ANote)))
        return pitch;
    const int64_t octave = std::clamp<int64_t>((ANote >= 0 ? ANote / 12 : (ANote - 11) / 12) - 5, OctaveMin, OctaveMax);
    const int32_t pitchClass = static_cast<int32_t>(((ANote % 12) + 12) % 12);
    // Spell the pitch class in the middle octave, then move it.
    pitch.Initialize_ToNormalPitch_FromMidiNote(60 + pitchClass);
    pitch.Octave = static_cast<TNvx4Octave>(octave);
    return pitch;
}

} // namespace

TNvx4PitchArray Pitches_FromMidiNotes(const TNvx4MidiNoteArray& ANotes, int32_t AOffset)
{
    TNvx4PitchArray result;
    result.reserve(ANotes.size());
    for (const uint8_t note : ANotes)
        result.push_back(PitchOfNote(int64_t(note) - AOffset));
    return result;
}

TNvx4MidiNoteArray Pitches_ToMidiNotes(std::span<const TrecNvx4Pitch> APitches, int32_t ATranspose)
{
    TNvx4MidiNoteArray result;
    result.reserve(APitches.size());
    for (const TrecNvx4Pitch& p : APitches)
        result.push_back(p.IsValid() ? p.ToMidiNote(ATranspose) : 0);
    return result;
}

int32_t Pitches_IndexOf(const TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch)
{
    return DynArray_IndexOf(APitches, APitch);
}

int32_t DynArray_AddPitch(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch)
{
    return DynArray_Add(APitches, APitch);
}

bool GracePitches_AddOrRemove(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch)
{
    if (!APitches.empty() && APitches.back() == APitch) {
        APitches.pop_back();
        return true;
    }
    if (static_cast<int32_t>(APitches.size()) >= NotePitchesMaxCount)
        return false;
    DynArray_AddPitch(APitches, APitch);
    return true;
}

bool ChordPitches_AddOrRemove(TNvx4PitchArray& APitches, const TrecNvx4Pitch& APitch, bool bEnableSamePitch)
{
    const int32_t found = Pitches_IndexOf(APitches, APitch);
    if (found < 0 || bEnableSamePitch) {
        if (static_cast<int32_t>(APitches.size()) >= NotePitchesMaxCount)
            return false;
        DynArray_AddPitch(APitches, APitch);
        return true;
    }
    if (APitches.size() < 2)
        return false;
    Pitches_Delete(APitches, found, 1);
    return true;
}

int32_t Pitches_FindDuplicate(const TNvx4PitchArray& APitches)
{
    for (size_t i = 0; i < APitches.size(); ++i)
        if (std::find(APitches.begin() + i + 1, APitches.end(), APitches[i]) != APitches.end())
            return static_cast<int32_t>(i);
    return -1;
}

bool Pitches_RemoveDuplicates(TNvx4PitchArray& APitches)
{
    bool bRemoved = false;
    for (int32_t i = Pitches_FindDuplicate(APitches); i >= 0; i = Pitches_FindDuplicate(APitches)) {
        APitches.erase(APitches.begin() + i);
        bRemoved = true;
    }
    return bRemoved;
}

void Pitches_Delete(TNvx4PitchArray& APitches, int32_t Index, int32_t Count)
{
    const auto size = static_cast<int64_t>(APitches.size());
    if (Index < 0 || Index >= size)
        return;
    const int64_t end = (Count < 0 || int64_t(Index) + Count > size) ? size : int64_t(Index) + Count;
    APitches.erase(APitches.begin() + Index, APitches.begin() + end);
}

void Pitches_Sort(std::span<TrecNvx4Pitch> APitches, bool bReverse)
{
    std::sort(APitches.begin(), APitches.end(), [bReverse](const TrecNvx4Pitch& a, const TrecNvx4Pitch& b) {
        return bReverse ? a.ToMidiNote(0) > b.ToMidiNote(0) : a.ToMidiNote(0) < b.ToMidiNote(0);
    });
}

bool Pitches_IsEqual_View(std::span<const TrecNvx4Pitch> A, std::span<const TrecNvx4Pitch> B)
{
    return !A.empty() && std::equal(A.begin(), A.end(), B.begin(), B.end());
}

bool Pitches_IsSingle(const TNvx4PitchArray& APitches) { return APitches.size() == 1; }

bool Pitches_CanIncreaseOctave(std::span<const TrecNvx4Pitch> APitches)
{
    return !APitches.empty() &&
           std::all_of(APitches.begin(), APitches.end(), [](const TrecNvx4Pitch& p) { return Octave_CanIncrease(p.Octave); });
}

bool Pitches_CanDecreaseOctave(std::span<const TrecNvx4Pitch> APitches)
{
    return !APitches.empty() &&
           std::all_of(APitches.begin(), APitches.end(), [](const TrecNvx4Pitch& p) { return Octave_CanDecrease(p.Octave); });
}

bool Pitches_IncreaseOctave(std::span<TrecNvx4Pitch> APitches)
{
    if (!Pitches_CanIncreaseOctave(APitches))
        return false;
    for (TrecNvx4Pitch& p : APitches)
        Octave_Increase(p.Octave);
    return true;
}

bool Pitches_DecreaseOctave(std::span<TrecNvx4Pitch> APitches)
{
    if (!Pitches_CanDecreaseOctave(APitches))
        return false;
    for (TrecNvx4Pitch& p : APitches)
        Octave_Decrease(p.Octave);
    return true;
}

bool Pitches_CanTranspose_Semitone(std::span<const TrecNvx4Pitch> APitches, int32_t AOffset)
{
    return !APitches.empty() && std::all_of(APitches.begin(), APitches.end(),
                                            [AOffset](const TrecNvx4Pitch& p) { return p.CanTranspose_Semitone(AOffset); });
}

bool Pitches_IncludeSharp3(const TNvx4PitchArray& APitches)
{
    return std::any_of(APitches.begin(), APitches.end(), [](const TrecNvx4Pitch& p) { return p.IncludeSharp3(); });
}

QString Pitches_ToABCText(const TNvx4PitchArray& APitches)
{
    QString text;
    for (const TrecNvx4Pitch& p : APitches)
        text += p.ToABCText();
    return text;
}

QString Pitches_ToABCText_Grace(const TNvx4PitchArray& APitches) { return u'{' + Pitches_ToABCText(APitches) + u'}'; }

QString Pitches_ToABCText_Chord(const TNvx4PitchArray& APitches)
{
    if (Pitches_IsSingle(APitches))
        return APitches.front().ToABCText();
    return u'[' + Pitches_ToABCText(APitches) + u']';
}

QString Pitches_ToABCText_WithAWCoef(const TNvx4PitchArray& APitches, float AValue)
{
    QString text;
    for (const TrecNvx4Pitch& p : APitches)
        text += p.ToABCText() + Format("{C:%.3f}", AValue);
    return text;
}
