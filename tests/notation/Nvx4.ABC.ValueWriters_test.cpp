/*
 * Checks the notation text written for note sub styles, meters, pitches, chords and graces against
 * the exact strings expected.
 */
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"

#include <gtest/gtest.h>

namespace {

TrecNvx4Pitch Pitch(int Digit, int Octave, int Accidental)
{
    TrecNvx4Pitch p;
    p.Initialize_ToNormalPitch(Digit, Octave, Accidental);
    return p;
}

TEST(ABCValueWritersTest, NoteSubStylesAndMeters)
{
    EXPECT_EQ(NoteSubStyle_ToABCText(nssNormal), "SubStyleNormal");
    EXPECT_EQ(NoteSubStyle_ToABCText(nssItalicGrace), "SubStyleItalicGrace");
    EXPECT_EQ(ABC_NoteSubStyleKeywords().size(), NoteSubStyleCount);
    QStringList keywords = ABC_NoteSubStyleKeywords();
    // removeDuplicates returns how many entries it removed, so 0 means that no two sub styles
    // share a keyword and a text can be told back to one style.
    EXPECT_EQ(keywords.removeDuplicates(), 0);
    EXPECT_EQ(Meter_ToABCText(TrecNvx4Meter::Create(12, 8), false), "12/8");
    EXPECT_EQ(Meter_ToABCText(TrecNvx4Meter::Create(3, 4), true), " 3/4 ");
}

TEST(ABCValueWritersTest, PitchesChordsAndGraces)
{
    const TrecNvx4Pitch flat3 = Pitch(3, 0, -1);
    const TrecNvx4Pitch high5 = Pitch(5, 1, 0);
    EXPECT_EQ(Pitch_ToABCText(flat3), "b3");
    TrecNvx4MusicPureNote note;
    note.Initialize(high5, sd8thDot);
    EXPECT_EQ(MusicPureNote_ToABCText(note), "5g_.");

    EXPECT_EQ(ChordPitches_ToABCText({high5}), "5g");
    EXPECT_EQ(ChordPitches_ToABCText({flat3, high5}), "[b35g]");
    EXPECT_EQ(GracePitches_ToABCText({}), "");
    // A single grace pitch keeps its braces, whereas a chord of one pitch above goes without
    // brackets.
    EXPECT_EQ(GracePitches_ToABCText({high5}), "{5g}");
    EXPECT_EQ(GracePitches_ToABCText({flat3, high5}), "{b35g}");
}

} // namespace
