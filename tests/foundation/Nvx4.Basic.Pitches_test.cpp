/*
 * Checks the functions that work on whole arrays of pitches: conversion to and from MIDI notes,
 * duplicates, deletion, sorting, octave moves and text. Most expectations compare the ABC text of
 * the array, where # or b marks an accidental and each g or d an octave up or down. Pitches are
 * compared by sound rather than spelling, so a sharp 1 equals a flat 2.
 */
#include "Nvx4.Basic.Pitches.h"

#include "NonEnglishLocale.h"

#include <gtest/gtest.h>

namespace {

TrecNvx4Pitch P(TNvx4Digit ADigit, int AOctave = 0, TNvx4Accidental AAccidental = ssNone)
{
    TrecNvx4Pitch p;
    p.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return p;
}

TEST(PitchesTest, MidiNotesBothWays)
{
    // Results are held within 0 to 127: 120 + 12 = 132 becomes 127, and 5 - 12 = -7 becomes 0.
    EXPECT_EQ(MidiNotes_Transpose({120, 5, 60}, 12), (TNvx4MidiNoteArray{127, 17, 72}));
    EXPECT_EQ(MidiNotes_Transpose({120, 5, 60}, -12), (TNvx4MidiNoteArray{108, 0, 48}));

    // Pitches read from notes with an offset sound the notes again when
    // played with the same transposition.
    TNvx4MidiNoteArray notes;
    for (int n = 30; n <= 100; n += 7)
        notes.push_back(uint8_t(n));
    for (const int offset : {0, 5, -6}) {
        // Reading subtracts the offset and playing adds it, so the same offset must be used both
        // ways.
        const TNvx4PitchArray pitches = Pitches_FromMidiNotes(notes, offset);
        EXPECT_EQ(Pitches_ToMidiNotes(pitches, offset), notes) << offset;
    }

    // Notes beyond the octave marks keep their pitch class at the nearest
    // octave; 0 is a rest and 127 a drum note; an unknown pitch plays 0.
    const TNvx4PitchArray edges = Pitches_FromMidiNotes({13, 120, 0, 127, 5}, 0);
    // 13 is one semitone above a 1, so it becomes #1 at the lowest octave, ddd; 120 is a 1 and
    // stops at the highest, ggg.
    EXPECT_EQ(Pitches_ToABCText(edges), "#1ddd1ggg0X4ddd");
    EXPECT_EQ(Pitches_ToABCText(Pitches_FromMidiNotes({5}, 12)), "4ddd");
    EXPECT_EQ(Pitches_ToABCText(Pitches_FromMidiNotes({120}, -12)), "1ggg");
    TrecNvx4Pitch unknown;
    unknown.SetToInvalid();
    // An unplayable pitch gives 0 without the transposition: 1 becomes 60 + 2 = 62, but the
    // unknown one does not become 2.
    EXPECT_EQ(Pitches_ToMidiNotes({P(Digit1), unknown}, 2), (TNvx4MidiNoteArray{62, 0}));
}

TEST(PitchesTest, DuplicatesIndexAndDelete)
{
    const TrecNvx4Pitch c1 = P(Digit1), e = P(Digit3), d2b = P(Digit2, 0, ssFlat), c1s = P(Digit1, 0, ssSharp);
    TNvx4PitchArray a = {c1, e, c1};
    // The index is that of the earlier of two equal pitches. Removal drops that one and keeps the
    // last, so 1 3 1 leaves 3 1.
    EXPECT_EQ(Pitches_FindDuplicate(a), 0);
    EXPECT_TRUE(Pitches_RemoveDuplicates(a));
    EXPECT_EQ(Pitches_ToABCText(a), "31");
    EXPECT_FALSE(Pitches_RemoveDuplicates(a));

    a = {c1, d2b, c1s};
    // The flat 2 at index 1 sounds like the sharp 1 and is found first.
    EXPECT_EQ(Pitches_IndexOf(a, c1s), 1);
    EXPECT_TRUE(Pitches_RemoveDuplicates(a));
    EXPECT_EQ(Pitches_ToABCText(a), "1#1");
    EXPECT_EQ(Pitches_IndexOf(a, e), -1);

    const TNvx4PitchArray five = {P(Digit1), P(Digit2), P(Digit3), P(Digit4), P(Digit5)};
    // A count of -1 deletes to the end, and a count that runs past the end is cut there. An index
    // outside the array or a count of 0 deletes nothing.
    const struct {
        int Index, Count;
        QString Left;
    } deletes[] = {{2, -1, "12"}, {1, 2, "145"}, {3, 10, "123"}, {-1, 1, "12345"}, {5, 1, "12345"}, {0, 0, "12345"}};
    for (const auto& c : deletes) {
        TNvx4PitchArray b = five;
        Pitches_Delete(b, c.Index, c.Count);
        EXPECT_EQ(Pitches_ToABCText(b), c.Left) << c.Index << "," << c.Count;
    }
}

TEST(PitchesTest, SortCompareAndOctaves)
{
    TNvx4PitchArray a = {P(Digit5), P(Digit1, 1), P(Digit3, -1), P(Digit2, 0, ssSharp)};
    Pitches_Sort(a, false);
    EXPECT_EQ(Pitches_ToABCText(a), "3d#251g");
    Pitches_Sort(a, true);
    EXPECT_EQ(Pitches_ToABCText(a), "1g5#23d");

    // Two empty arrays do not count as equal.
    EXPECT_FALSE(Pitches_IsEqual({}, {}));
    EXPECT_TRUE(Pitches_IsEqual({P(Digit1, 0, ssSharp)}, {P(Digit2, 0, ssFlat)}));
    EXPECT_FALSE(Pitches_IsEqual({P(Digit1)}, {P(Digit1), P(Digit1)}));

    // An octave move is all or nothing: once the 1 stands at ggg, the whole chord refuses to rise
    // and the 5 stays where it is too.
    TNvx4PitchArray chord = {P(Digit1, 2), P(Digit5, -3)};
    EXPECT_TRUE(Pitches_IncreaseOctave(chord));
    EXPECT_EQ(Pitches_ToABCText(chord), "1ggg5dd");
    EXPECT_FALSE(Pitches_IncreaseOctave(chord));
    EXPECT_EQ(Pitches_ToABCText(chord), "1ggg5dd");
    EXPECT_TRUE(Pitches_DecreaseOctave(chord));
    EXPECT_FALSE(Pitches_DecreaseOctave(chord));
    TNvx4PitchArray none;
    EXPECT_FALSE(Pitches_CanIncreaseOctave(none));
    EXPECT_FALSE(Pitches_CanTranspose_Semitone(none, 1));
    // 7gg plus a semitone is 1ggg, still in range; 7ggg has nothing above it.
    EXPECT_TRUE(Pitches_CanTranspose_Semitone({P(Digit1), P(Digit7, 2)}, 1));
    EXPECT_FALSE(Pitches_CanTranspose_Semitone({P(Digit1), P(Digit7, 3)}, 1));
    EXPECT_TRUE(Pitches_IncludeSharp3({P(Digit1), P(Digit4, 0, ssFlat)}));
    EXPECT_FALSE(Pitches_IncludeSharp3({P(Digit4, 0, ssSharp)}));
}

TEST(PitchesTest, Texts)
{
    // While this locale is in force, the coefficient must still be written with a decimal point,
    // as 1.250.
    TNonEnglishLocale german;
    const TNvx4PitchArray triad = {P(Digit1), P(Digit3), P(Digit5)};
    EXPECT_EQ(Pitches_ToABCText_Chord({P(Digit5)}), "5");
    EXPECT_EQ(Pitches_ToABCText_Chord(triad), "[135]");
    EXPECT_EQ(Pitches_ToABCText_Chord({}), "[]");
    EXPECT_EQ(Pitches_ToABCText_Grace({P(Digit6, -1), P(Digit7, 0, ssFlat)}), "{6db7}");
    EXPECT_EQ(Pitches_ToABCText_WithAWCoef({P(Digit1), P(Digit2, 1)}, 1.25f), "1{C:1.250}2g{C:1.250}");
}

} // namespace
