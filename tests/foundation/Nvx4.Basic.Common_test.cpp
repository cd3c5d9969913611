/*
 * Checks the notation value types of the basic header against tables of inputs and hand-worked
 * results: durations, pitches, meters, keys, fonts, selections, page positions, transforms and
 * geometry. Most tests loop over a local table and put the failing row into the message, so a new
 * rule usually means a new row. Small builders in the anonymous namespace make pitches, drums,
 * keys and carets in one expression. A few tests touch state that outlives a single value: the
 * program folder, the installed reader for the 3/8 option and the locale. The program folder and
 * meter tests save the old setting and put it back themselves.
 */
#include "Nvx4.Basic.Common.h"

#include "NonEnglishLocale.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numbers>

#include <unistd.h>

namespace {

// Shorthand for the tables below: digit, octave and accidental, with the middle octave and no
// accidental as defaults. P(Digit1) is therefore MIDI note 60.
TrecNvx4Pitch P(TNvx4Digit ADigit, int AOctave = 0, TNvx4Accidental AAccidental = ssNone)
{
    TrecNvx4Pitch p;
    p.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return p;
}

// The flag is part of the drum's identity: the same character gives other text and other helper
// answers with and without it, so each caller states it.
TrecNvx4Pitch Drum(const QString& AChars, bool bCore)
{
    TrecNvx4Pitch p;
    p.Initialize_ToDrumPitch(AChars, bCore);
    return p;
}

// Same spelling, not only the same sound.
void ExpectSpelled(const TrecNvx4Pitch& AActual, TNvx4Digit ADigit, int AOctave, TNvx4Accidental AAccidental)
{
    // The fields are compared one by one because operator== on pitches goes by sound and would
    // accept #1 where b2 is expected.
    EXPECT_EQ(AActual.Digit, ADigit);
    EXPECT_EQ(AActual.Octave, AOctave);
    EXPECT_EQ(AActual.Accidental, AAccidental);
}

// ---------------------------------------------------------------------------
// Durations

TEST(DurationTest, SuffixAgreesWithMarkCountsAndValues)
{
    // The index is the enumeration value, so the order here must follow the enumeration. Entry 0
    // is sdNone, which has the length of a quarter, 1; the real durations start at entry 1 with
    // 0.0625 and end with 8.
    const float dvs[DurationCount] = {1, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.375f, 0.4375f, 0.5f, 0.75f, 0.875f, 0.9375f,
                                      1, 1.5f,    1.75f,  1.875f,  2,     3,      4,       5,    6,     7,      8};
    for (int i = 0; i < DurationCount; ++i) {
        const auto d = TNvx4Duration(i);
        int32_t u = -1, dots = -1, dashes = -1;
        Duration_GetMarkCounts(d, u, dots, dashes);
        // The text is built in a fixed order: underlines, then dots, then dashes. Rebuilding it
        // from the counts ties the two functions together, so neither can change alone.
        EXPECT_EQ(Duration_ToABCText(d), QString(u, u'_') + QString(dots, u'.') + QString(dashes, u'-')) << i;
        EXPECT_FLOAT_EQ(Duration_GetDV(d), dvs[i]) << i;
        EXPECT_EQ(Duration_WithRightDuration(d), dots > 0 || dashes > 0) << i;
    }
    // One underline halves the quarter to 0.5 and the three dots add 0.25, 0.125 and 0.0625, which
    // gives the 0.9375 of the table. In the next line each of the seven dashes adds one quarter: 1
    // + 7 = 8.
    EXPECT_EQ(Duration_ToABCText(sd8thDotDotDot), "_...");
    EXPECT_EQ(Duration_ToABCText(sd1thPlus4), "-------");
    // A byte beyond the enumeration has no value and no marks.
    const auto beyond = TNvx4Duration(DurationCount);
    EXPECT_EQ(Duration_GetDV(beyond), 0.0f);
    EXPECT_EQ(Duration_ToABCText(beyond), "");
    EXPECT_EQ(Duration_GetUnderlineCount(beyond) + Duration_GetRightDotCount(beyond) + Duration_GetRightlineCount(beyond), 0);
}

// Reading a value back has two forms: an exact one with a small tolerance, which reports failure
// as false with sdNone, and a floor form that settles on some duration for every value tried here.
TEST(DurationTest, ValueReadsBackToItsDuration)
{
    for (TNvx4Duration d : DurationArray_GetAll()) {
        TNvx4Duration back = sd1thPlus4;
        const bool ok = Duration_FromDV(back, Duration_GetDV(d));
        // A value of 1 cannot be told apart from sdNone, so a caller that reads a quarter back
        // gets false and must handle that case itself.
        if (d == sd4th) {
            // sdNone has the same value and comes first.
            EXPECT_FALSE(ok);
            EXPECT_EQ(back, sdNone);
        } else {
            EXPECT_TRUE(ok) << d;
            EXPECT_EQ(back, d);
        }
    }
    TNvx4Duration d = sd4th;
    // 0.755 is only 0.005 away from 0.75 and still counts as a dotted eighth. 2.5 lies halfway
    // between 2 and 3, matches nothing and overwrites the earlier result with sdNone.
    EXPECT_TRUE(Duration_FromDV(d, 0.755f));
    EXPECT_EQ(d, sd8thDot);
    EXPECT_FALSE(Duration_FromDV(d, 2.5f));
    EXPECT_EQ(d, sdNone);

    const struct {
        float DV;
        TNvx4Duration Expected;
    } floors[] = {{2.5f, sd2th}, {0.01f, sd64th}, {0.46f, sd8th}, {0.44f, sd16thDotDot}, {8.0f, sd1thPlus4}, {100, sd1thPlus4}, {2.96f, sd2thDot}};
    for (const auto& c : floors) {
        Duration_FromDV_Floor(d, 0.05f, c.DV);
        EXPECT_EQ(d, c.Expected) << c.DV;
    }
    // The list has one entry fewer than DurationCount because sdNone is left out; it begins with
    // the shortest real duration.
    EXPECT_EQ(DurationArray_GetAllCount(), 21);
    EXPECT_EQ(DurationArray_GetAll().front(), sd64th);
}

// Every editing step is a function that changes one duration in place, so a single table of before
// and after values covers them all. The coarse steps skip the rarer dotted values, while the
// detailed ones move to the neighbour in the value table and stop at its ends.
TEST(DurationTest, SteppingTables)
{
    using TStep = void (*)(TNvx4Duration&);
    // These lambdas capture nothing, which lets them convert to the plain function pointer TStep
    // and share a table with the named functions. The second argument picks the direction, the
    // third the detailed steps.
    const auto prevCoarse = [](TNvx4Duration& d) { Duration_Toggle(d, true, false); };
    const auto nextCoarse = [](TNvx4Duration& d) { Duration_Toggle(d, false, false); };
    const auto prevDetail = [](TNvx4Duration& d) { Duration_Toggle(d, true, true); };
    const auto nextDetail = [](TNvx4Duration& d) { Duration_Toggle(d, false, true); };
    const struct {
        const char* Name;
        TStep Step;
        TNvx4Duration Before, After;
    } cases[] = {
        {"prev", prevCoarse, sd64th, sd32th},          {"prev", prevCoarse, sd16thDotDot, sd16thDot},
        {"prev", prevCoarse, sd8thDotDotDot, sd8thDot}, {"prev", prevCoarse, sd4th, sd8thDot},
        {"prev", prevCoarse, sd4thDot, sd4th},         {"prev", prevCoarse, sd2th, sd4thDot},
        {"prev", prevCoarse, sd1thPlus4, sd1th},       {"prev", prevCoarse, sdNone, sd4th},
        {"next", nextCoarse, sd64th, sd32th},          {"next", nextCoarse, sd32thDot, sd16th},
        {"next", nextCoarse, sd8thDot, sd4th},         {"next", nextCoarse, sd4thDotDotDot, sd2th},
        {"next", nextCoarse, sd2thDot, sd1th},         {"next", nextCoarse, sd1thPlus3, sd1th},
        {"prevDetail", prevDetail, sd64th, sd64th},    {"prevDetail", prevDetail, sd4th, sd8thDotDotDot},
        {"nextDetail", nextDetail, sd1thPlus4, sd1thPlus4}, {"nextDetail", nextDetail, sdNone, sd4th},
        {"dot", Duration_ToggleRightDot, sd2th, sd4thDot}, {"dot", Duration_ToggleRightDot, sd64th, sd64th},
        {"dot", Duration_ToggleRightDot, sd8thDot, sd8thDotDot}, {"dot", Duration_ToggleRightDot, sd8thDotDot, sd8th},
        {"dot", Duration_ToggleRightDot, sd4thDot, sd4thDotDot}, {"dot", Duration_ToggleRightDot, sd4thDotDot, sd4th},
        {"underline", Duration_ToggleUnderline, sd32thDot, sd4thDot}, {"underline", Duration_ToggleUnderline, sd16th, sd32th},
        {"underline", Duration_ToggleUnderline, sd4thDotDotDot, sd8thDotDotDot}, {"underline", Duration_ToggleUnderline, sd2th, sd8th},
        {"removeDot", Duration_RemoveRightDot, sd32thDot, sd32th}, {"removeDot", Duration_RemoveRightDot, sd8thDotDotDot, sd8th},
        {"removeDot", Duration_RemoveRightDot, sd1th, sd4th},
        {"removeUnderline", Duration_RemoveUnderline, sd16thDotDot, sd4thDotDot},
        {"removeUnderline", Duration_RemoveUnderline, sd2thDot, sd2thDot},
        {"removeUnderline", Duration_RemoveUnderline, sdNone, sdNone},
        {"rightline", Duration_ToggleRightline, sdNone, sd2th}, {"rightline", Duration_ToggleRightline, sd1thPlus3, sd1thPlus4},
        {"rightline", Duration_ToggleRightline, sd1thPlus4, sd4th}, {"rightline", Duration_ToggleRightline, sd8th, sd4th},
        {"plain", Duration_ToggleUnderline_Plain, sd32th, sd64th}, {"plain", Duration_ToggleUnderline_Plain, sd64th, sd4th},
        {"plain", Duration_ToggleUnderline_Plain, sd8thDot, sd4th},
    };
    // Some expected results come from gaps in the table of durations. There is no dotted 64th, so
    // an underline added to sd32thDot wraps round to sd4thDot and keeps its dot. One dot goes to
    // two and two go back to none, while dashes grow up to sd1thPlus4 and then return to sd4th.
    for (const auto& c : cases) {
        TNvx4Duration d = c.Before;
        c.Step(d);
        EXPECT_EQ(d, c.After) << c.Name << " from " << int(c.Before);
    }
    // The plain underline toggle is a cycle of five.
    TNvx4Duration d = sd4th;
    for (int i = 0; i < 5; ++i)
        Duration_ToggleUnderline_Plain(d);
    EXPECT_EQ(d, sd4th);
}

TEST(DurationTest, ArraysAndUnderlineCounts)
{
    TNvx4DurationArray a;
    TNvx4Duration d = sd4th;
    // An empty array has no common duration: the answer is false, and the output is reset to
    // sdNone rather than left at the sd4th it came in with.
    EXPECT_FALSE(DurationArray_AllSame(a, d));
    EXPECT_EQ(d, sdNone);
    DurationArray_Add(a, sd8th);
    DurationArray_Add(a, sd8th);
    EXPECT_TRUE(DurationArray_AllSame(a, d));
    EXPECT_EQ(d, sd8th);
    DurationArray_Add(a, sd16th);
    EXPECT_FALSE(DurationArray_AllSame(a, d));
    EXPECT_EQ(DurationArray_Reverse(a), (TNvx4DurationArray{sd16th, sd8th, sd8th}));
    // The index is the number of underlines. Five underlines name no duration and fall back to the
    // plain quarter.
    const TNvx4Duration byCount[] = {sd4th, sd8th, sd16th, sd32th, sd64th, sd4th};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Duration_FromUnderlineCount(n), byCount[n]);
}

// ---------------------------------------------------------------------------
// Pitches

TEST(PitchTest, Text)
{
    // The hidden digit is set on the field after a normal initialisation. It prints as 0, the same
    // text as a rest, so the text alone cannot tell the two apart.
    TrecNvx4Pitch hidden = P(Digit5);
    hidden.Digit = DigitHide;
    // The text runs accidental, digit, octave letters, with one g for each octave up and one d for
    // each octave down. A drum starts with x when the core flag is set and with X otherwise, then
    // its character, either as it stands or as a hexadecimal escape. Several characters go into
    // braces and are cut to eight, so the nine given here lose the last one.
    const struct {
        TrecNvx4Pitch Pitch;
        QString Text;
    } cases[] = {
        {P(Digit4, 2, ssSharp), "#4gg"},
        {P(Digit7, -1, ssNatural), "#b7d"},
        {P(Digit3, -3, ssFlat), "b3ddd"},
        {P(Digit1, 3), "1ggg"},
        {P(Digit0), "0"},
        {hidden, "0"},
        {Drum(QString(QChar(0)), true), "x"},
        {Drum(QString(QChar(0xFF58)), false), "X\\xFF58"},
        {Drum("0", false), "0"},
        {Drum("X", false), "X"},
        {Drum(QString(QChar(0xF148)), true), "x\\xF148"},
        {Drum(QStringLiteral("咚"), false), "X咚"},
        {Drum(QStringLiteral("咚锵咚锵咚锵咚锵咚"), false), "X{咚锵咚锵咚锵咚锵}"},
        {Drum("a", false), "X\\x0061"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Pitch.ToABCText(), c.Text);

    // Every writable pitch has its own text.
    QStringList texts;
    // Seven digits, seven octaves from -3 to 3 and four accidental states give 196 texts. A
    // smaller number after removing duplicates would mean that two different spellings were
    // written alike and could not be read back.
    for (int d = Digit1; d <= Digit7; ++d)
        for (int o = OctaveMin; o <= OctaveMax; ++o)
            for (int a = ssNone; a <= ssNatural; ++a)
                texts << P(TNvx4Digit(d), o, TNvx4Accidental(a)).ToABCText();
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 7 * 7 * 4);
}

TEST(PitchTest, MidiMappingBothWays)
{
    // A note is 60 plus the semitones of the digit, 12 for each octave and one for the accidental:
    // 7 in octave 3 with a sharp is 60 + 11 + 36 + 1 = 108. A rest is always 0 and a drum always
    // 127; both ignore the transposition, and the rest ignores its octave too.
    const struct {
        TrecNvx4Pitch Pitch;
        int Transpose;
        int Midi;
    } toMidi[] = {
        {P(Digit1), 0, 60},
        {P(Digit7, 3, ssSharp), 0, 108},
        {P(Digit1, -3, ssFlat), 0, 23},
        {P(Digit6, 0, ssNatural), 0, 69},
        {P(Digit0, 2), 5, 0},
        {Drum("A", false), -3, 127},
        // Beyond the MIDI range the note stays at its edge.
        {P(Digit7, 3, ssSharp), 24, 127},
        {P(Digit1, -3, ssFlat), -30, 0},
    };
    for (const auto& c : toMidi)
        EXPECT_EQ(c.Pitch.ToMidiNote(c.Transpose), c.Midi) << c.Pitch.ToABCText().toStdString();

    // These are the 84 notes that digits without accidentals and the octaves -3 to 3 span, from 60
    // - 36 to 60 + 36 + 11. Sharps fill in the black keys, so a flat never comes out of this
    // direction.
    for (int note = 24; note <= 107; ++note) {
        TrecNvx4Pitch p;
        ASSERT_TRUE(p.FromMidiNote(note)) << note;
        EXPECT_EQ(p.ToMidiNote(0), note);
        EXPECT_NE(p.Accidental, ssFlat);
    }

    // A refused note must leave the pitch as it was, which the spelling check after the four calls
    // proves. 256 + 60 guards the order of work: cut to a byte before the range check, it would
    // pass as note 60.
    TrecNvx4Pitch p = P(Digit5, 1);
    EXPECT_FALSE(p.FromMidiNote(23));
    EXPECT_FALSE(p.FromMidiNote(108));
    EXPECT_FALSE(p.FromMidiNote(-1));
    EXPECT_FALSE(p.FromMidiNote(256 + 60));
    ExpectSpelled(p, Digit5, 1, ssNone);
    ASSERT_TRUE(p.FromMidiNote(24));
    ExpectSpelled(p, Digit1, -3, ssNone);
    ASSERT_TRUE(p.FromMidiNote(61));
    ExpectSpelled(p, Digit1, 0, ssSharp);
    // The two ends of the MIDI range are reserved and mirror ToMidiNote: 0 comes back as a rest
    // and 127 as a drum, although both lie outside the range of notes that can be spelled.
    ASSERT_TRUE(p.FromMidiNote(0));
    EXPECT_TRUE(p.IsRest());
    ASSERT_TRUE(p.FromMidiNote(127));
    EXPECT_TRUE(p.IsDrum());
    EXPECT_FALSE(p.DrumPitch.bUseCoreFont);

    // Notes the octave marks cannot reach keep their pitch class in the
    // nearest octave.
    p.Initialize_ToNormalPitch_FromMidiNote(13);
    ExpectSpelled(p, Digit1, -3, ssSharp);
    p.Initialize_ToNormalPitch_FromMidiNote(119);
    ExpectSpelled(p, Digit7, 3, ssNone);
    p.Initialize_ToNormalPitch_FromMidiNote(128 + 62);
    ExpectSpelled(p, Digit2, 0, ssNone);
}

// Two notions of comparison live side by side. The operators go by sound and treat all drums as
// equal, whereas CompareTo also orders different spellings of one sound.
TEST(PitchTest, EqualityAndOrder)
{
    EXPECT_TRUE(P(Digit1, 0, ssSharp) == P(Digit2, 0, ssFlat));
    EXPECT_TRUE(Drum("A", false) == Drum("B", true));
    EXPECT_TRUE(P(Digit5) > P(Digit4, 0, ssSharp));
    // #3 and 4 both sound as note 65, yet #3 sorts first because its digit is lower. b1 in octave
    // 1 and 7 in octave 0 are both note 71, and there the higher octave decides. A natural sign
    // makes no difference to the order.
    const struct {
        TrecNvx4Pitch A, B;
        int Expected;
    } cases[] = {
        {P(Digit1), P(Digit2), -1},
        {P(Digit3, 0, ssSharp), P(Digit4), -1},
        {P(Digit4), P(Digit3, 0, ssSharp), 1},
        {P(Digit1, 1, ssFlat), P(Digit7), 1},
        {P(Digit2, 0, ssFlat), P(Digit1, 0, ssSharp), 1},
        {P(Digit1, 0, ssSharp), P(Digit2, 0, ssFlat), -1},
        {P(Digit5), P(Digit5, 0, ssNatural), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.A.CompareTo(c.B), c.Expected) << c.A.ToABCText().toStdString() << " vs " << c.B.ToABCText().toStdString();
}

TEST(PitchTest, Transposition)
{
    // Without the semitone flag the offset counts scale steps: 2 moved by -3 passes 1 and 7 and
    // lands on 6 an octave lower, and an accidental is dropped. With the flag it counts semitones.
    // A move of more than an octave, a result outside the seven octaves, a rest or a drum is
    // refused and leaves the pitch unchanged.
    const struct {
        TrecNvx4Pitch Before;
        int Offset;
        bool bSemitone;
        bool bOk;
        TrecNvx4Pitch After;
    } cases[] = {
        {P(Digit6, 3), 2, false, false, P(Digit6, 3)},
        {P(Digit6, 0, ssSharp), 2, false, true, P(Digit1, 1)},
        {P(Digit2, 0), -3, false, true, P(Digit6, -1)},
        {P(Digit3, 1), 7, false, true, P(Digit3, 2)},
        {P(Digit3, -3), -7, false, false, P(Digit3, -3)},
        {P(Digit3), 8, false, false, P(Digit3)},
        {P(Digit1), -1, true, true, P(Digit7, -1)},
        {P(Digit2, 0, ssFlat), -1, true, true, P(Digit1)},
        {P(Digit3), 1, true, true, P(Digit4)},
        {P(Digit4), 1, true, true, P(Digit4, 0, ssSharp)},
        {P(Digit7, 3), 1, true, false, P(Digit7, 3)},
        {P(Digit1), 13, true, false, P(Digit1)},
        {P(Digit0), 1, true, false, P(Digit0)},
        {Drum("A", false), 1, false, false, Drum("A", false)},
    };
    for (const auto& c : cases) {
        TrecNvx4Pitch p = c.Before;
        EXPECT_EQ(p.Transpose(c.Offset, c.bSemitone), c.bOk) << c.Before.ToABCText().toStdString() << " " << c.Offset;
        // The text is compared instead of the pitch, because equality by sound would hide a wrong
        // spelling.
        EXPECT_EQ(p.ToABCText(), c.After.ToABCText());
    }
    // The second argument keeps the accidental that the plain step above drops: #6 goes up two
    // steps to #1 in the next octave, not to 1.
    TrecNvx4Pitch kept = P(Digit6, 0, ssSharp);
    EXPECT_TRUE(kept.Transpose_Natural(2, true));
    EXPECT_EQ(kept.ToABCText(), "#1g");
    const TrecNvx4Pitch top = P(Digit7, 3);
    // The top note is 107. One semitone more would need 108, which has no spelling without an
    // accidental beyond octave 3; twelve fewer gives 95.
    EXPECT_FALSE(top.CanTranspose_Semitone(1));
    EXPECT_TRUE(top.CanTranspose_Semitone(-12));
}

TEST(PitchTest, RespellingAndStaffConversion)
{
    // The automatic mode prefers one name for each black key: b2 becomes #1 and #2 becomes b3, but
    // #1 and b7 stay. The other modes force one kind of sign. The result tells whether the
    // spelling changed, not whether the call succeeded.
    const struct {
        TAccidentalModeForMidiImport Mode;
        TrecNvx4Pitch Before;
        bool bChanged;
        QString After;
    } respell[] = {
        {ammiAuto, P(Digit2, 1, ssFlat), true, "#1g"},
        {ammiAuto, P(Digit1, 0, ssSharp), false, "#1"},
        {ammiAuto, P(Digit2, 0, ssSharp), true, "b3"},
        {ammiAuto, P(Digit7, 0, ssFlat), false, "b7"},
        {ammiAllFlat, P(Digit4, -1, ssSharp), true, "b5d"},
        {ammiAllSharp, P(Digit7, 0, ssFlat), true, "#6"},
        {ammiOnlySharp, P(Digit3, 0, ssSharp), false, "#3"},
    };
    for (const auto& c : respell) {
        TrecNvx4Pitch p = c.Before;
        EXPECT_EQ(p.RewriteAccident2(c.Mode), c.bChanged) << c.After.toStdString();
        EXPECT_EQ(p.ToABCText(), c.After);
        // Respelling may change the name but never the sound, and equality by sound is just the
        // right test for that.
        EXPECT_TRUE(p == c.Before);
    }

    // The pitch holds the staff position as if in C. Without the flag the key signature only adds
    // its accidental: one sharp turns 4 into #4. With the flag the tonic becomes 1: in one sharp 5
    // reads as 1, and a natural 4, two semitones below that tonic, reads as b7 an octave lower. A
    // signature of 8 sharps is out of range and leaves the note as it is.
    const struct {
        TrecNvx4Pitch Staff;
        int SharpCount;
        bool bShouDiao;
        QString Expected;
    } staff[] = {
        {P(Digit4), 1, false, "#4"},
        {P(Digit5), 1, true, "1"},
        {P(Digit4, 0, ssNatural), 1, true, "b7d"},
        {P(Digit7), -1, false, "b7"},
        {P(Digit7), -1, true, "4"},
        {P(Digit3, 0, ssNatural), -3, true, "#1"},
        {P(Digit2, 0, ssSharp), 2, false, "#2"},
        {P(Digit1), 0, true, "1"},
        {P(Digit1), 8, true, "1"},
    };
    for (const auto& c : staff)
        EXPECT_EQ(c.Staff.StaffToJP(c.SharpCount, c.bShouDiao).ToABCText(), c.Expected)
            << c.Staff.ToABCText().toStdString() << " in " << c.SharpCount;
    // A rest has no staff position to convert, so the result is an invalid pitch that the caller
    // has to test for.
    EXPECT_FALSE(P(Digit0).StaffToJP(1, true).IsValid());
}

TEST(PitchTest, DrumCharacters)
{
    TrecNvx4DrumPitch d;
    // With no characters given, a single null character is stored. It draws as the plain X, yet it
    // is not a valid character and has no text to edit, so IsX and IsValid answer different
    // questions.
    d.Initiallize(QString(), false);
    EXPECT_EQ(d.DrumChar, QString(QChar(0)));
    EXPECT_TRUE(d.IsX());
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(d.ToEditText(), "");
    d.SetChars("ABCDEFGHIJ");
    EXPECT_EQ(d.DrumChar, "ABCDEFGH");
    EXPECT_TRUE(d.IsExternalMultiChars());
    // Whether a character counts as X depends on the font flag as well: 0x00D8 does without the
    // core font, and the letter X does not with it.
    d.Initiallize(QString(QChar(0x00D8)), false);
    EXPECT_TRUE(d.IsX());
    d.Initiallize("X", true);
    EXPECT_FALSE(d.IsX());
    EXPECT_EQ(d.ToEditText(), "\\x0058");
    d.InitiallizeToSmallX();
    EXPECT_EQ(d.ToABCText(false), "\\xFF58");

    // The level is written on failure too: after the call without the core font it is 0, not the 7
    // left from before. Callers cannot rely on an old value surviving.
    int32_t level = -1;
    TrecNvx4Pitch chord = Drum(QString(QChar(0xF14E)), true);
    EXPECT_TRUE(chord.IsShouFengQinChord(level));
    EXPECT_EQ(level, 7);
    EXPECT_FALSE(Drum(QString(QChar(0xF14E)), false).IsShouFengQinChord(level));
    EXPECT_EQ(level, 0);

    // Stepping walks through the code points: A to B, then back over A to @. At 0xFFFF the step
    // still reports success but stays put instead of wrapping to 0, and the core X stays an X.
    // Only a pitch that is no drum gives false.
    TrecNvx4Pitch p = Drum("A", false);
    EXPECT_TRUE(p.DrumPitch_NextChar());
    EXPECT_EQ(p.DrumPitch.DrumChar, "B");
    EXPECT_TRUE(p.DrumPitch_PrevChar());
    EXPECT_TRUE(p.DrumPitch_PrevChar());
    EXPECT_EQ(p.DrumPitch.DrumChar, "@");
    p = Drum(QString(QChar(0xFFFF)), false);
    EXPECT_TRUE(p.DrumPitch_NextChar());
    EXPECT_EQ(p.DrumPitch.GetChar().unicode(), 0xFFFF);
    p = Drum(QString(QChar(0)), true);
    EXPECT_TRUE(p.DrumPitch_NextChar());
    EXPECT_TRUE(p.DrumPitch.IsX());
    TrecNvx4Pitch normal = P(Digit1);
    EXPECT_FALSE(normal.DrumPitch_NextChar());
}

TEST(PitchTest, PureNoteAndSmallHelpers)
{
    TrecNvx4MusicPureNote n;
    // A note's text is the pitch text followed directly by the duration text: b5d and then one
    // underline and a dot.
    n.Initialize(P(Digit5, -1, ssFlat), sd8thDot);
    EXPECT_EQ(n.ToABCText(false), "b5d_.");
    EXPECT_EQ(n.ToABCText(true), "{b5d_.}");
    n.Initialize_ToDrumNote(QString(QChar(0)), true, sd2th);
    EXPECT_EQ(n.ToABCText(false), "x-");

    // The relation is one-sided. An unmarked 3 matches the sharp 3 it is compared with, as an
    // accidental holds on within a measure, but a sharp 3 does not match an unmarked one. The
    // octave must agree as well.
    EXPECT_TRUE(P(Digit3, 0, ssSharp).IsSamePitchTo_AccidentalWithinMeasure(P(Digit3)));
    EXPECT_FALSE(P(Digit3).IsSamePitchTo_AccidentalWithinMeasure(P(Digit3, 0, ssSharp)));
    EXPECT_FALSE(P(Digit3, 1).IsSamePitchTo_AccidentalWithinMeasure(P(Digit3)));

    // Octave 3 is the upper limit: the refused increase leaves it in place, so the decrease that
    // follows gives 2.
    TNvx4Octave o = 3;
    EXPECT_FALSE(Octave_Increase(o));
    EXPECT_TRUE(Octave_Decrease(o));
    EXPECT_EQ(o, 2);
    int32_t high = 0, low = 0, total = 0;
    Octave_GetDotCounts(-2, high, low, total);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(Octave_CanDecrease(-3));
    TNvx4Accidental a = ssNone;
    // The toggle goes through sharp, flat and natural and returns to none on the fourth call; the
    // same variable is carried through the loop.
    for (const char* text : {"#", "b", "#b", ""}) {
        Accidental_Toggle(a);
        EXPECT_EQ(Accidental_ToABCText(a), text);
    }
    TrecNvx4Pitch integer;
    // This overload takes plain integers. An accidental of -1 means flat, and 5, which is no
    // accidental, is read as none rather than stored.
    integer.Initialize_ToNormalPitch(2, 1, -1);
    EXPECT_EQ(integer.ToABCText(), "b2g");
    integer.Initialize_ToNormalPitch(2, 1, 5);
    EXPECT_EQ(integer.ToABCText(), "2g");
}

// ---------------------------------------------------------------------------
// Meters

bool GFake38Option = true;
// The option reader is a function without arguments, so the fake answer has to come from a global
// that the test switches between calls.
bool ReadFake38Option() { return GFake38Option; }

TEST(MeterTest, TableTextReadsBack)
{
    // Position in the table is part of the contract: text, index and meter must all lead to one
    // another. Adding a meter anywhere but at the end shifts the fixed positions checked below.
    const QStringList all = TrecNvx4Meter::AllMetersList();
    ASSERT_EQ(all.size(), TrecNvx4Meter::TableCount);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(TrecNvx4Meter::IndexOf(all[i]), i);
        EXPECT_EQ(TrecNvx4Meter::FromIndex(i).IndexOf(), i);
    }
    EXPECT_EQ(TrecNvx4Meter::IndexOf(QStringLiteral("4/4")), 7);
    EXPECT_EQ(TrecNvx4Meter::IndexOf(QStringLiteral("散板")), 0);
    // Text is matched exactly, so a trailing space is enough to miss, and a meter outside the
    // table, such as 5/2, gives -1. In the other direction an index off either end gives the meter
    // 0/0, which is not the free meter found at index 0.
    EXPECT_EQ(TrecNvx4Meter::IndexOf(QStringLiteral("4/4 ")), -1);
    EXPECT_EQ(TrecNvx4Meter::IndexOf(5, 2), -1);
    EXPECT_EQ(all[19], "12/8");
    EXPECT_TRUE(TrecNvx4Meter::FromIndex(20).Equal(TrecNvx4Meter::Create(0, 0)));
    EXPECT_TRUE(TrecNvx4Meter::FromIndex(-1).Equal(TrecNvx4Meter::Create(0, 0)));
    EXPECT_EQ(TrecNvx4Meter::Create(3, 4).ToABCString(true), "{3/4}");
}

TEST(MeterTest, ValuesAndGrouping)
{
    // The full value is counted in quarters, FenZi * 4 / FenMu: 6/8 gives 3 and 99/9 gives 44. 99
    // is the highest valid FenZi. A FenMu of 0 gives 0 instead of a division by zero, and 0/4 is
    // valid but free. The beat length knows 2 and 8 apart and is 1 for the other denominators in
    // this table.
    const struct {
        int FenZi, FenMu;
        bool bValid, bNonFree;
        float FullDV, PerBeat;
    } cases[] = {
        {4, 4, true, true, 4, 1},   {6, 8, true, true, 3, 0.5f}, {3, 2, true, true, 6, 2},  {0, 4, true, false, 0, 1},
        {99, 9, true, true, 44, 1}, {100, 4, false, false, 100, 1}, {4, 0, false, false, 0, 1}, {4, 10, false, false, 1.6f, 1},
    };
    for (const auto& c : cases) {
        TrecNvx4Meter m = TrecNvx4Meter::Create(c.FenZi, c.FenMu);
        EXPECT_EQ(m.IsValid(), c.bValid) << c.FenZi << "/" << c.FenMu;
        EXPECT_EQ(m.IsValidAndNonFreeBeat(), c.bNonFree);
        EXPECT_NEAR(m.GetFullDV(), c.FullDV, 0.001f);
        EXPECT_FLOAT_EQ(m.GetDVPerBeat(), c.PerBeat);
        // Check repairs a meter in place, so even the invalid rows are valid afterwards. It must
        // come after the other expectations, which look at the values as given.
        m.Check();
        EXPECT_TRUE(m.IsValid());
    }

    // The reader is shared by all meters, so the previous one is kept and put back below. The
    // checks in between use EXPECT, which carries on after a failure, so the restoring call is
    // still reached.
    const TNvx4BoolOptionReader savedReader = Meter_SetUCDVIs4thDotForMeter38Reader(ReadFake38Option);
    const TrecNvx4Meter m38 = TrecNvx4Meter::Create(3, 8);
    const TrecNvx4Meter m128 = TrecNvx4Meter::Create(12, 8);
    GFake38Option = true;
    // The option decides only for 3/8: m38 changes with it, while 12/8 groups in dotted quarters
    // either way.
    EXPECT_EQ(m38.GetUCDV(), dvgiuc4thDot);
    EXPECT_EQ(m128.GetUCDV(), dvgiuc4thDot);
    GFake38Option = false;
    EXPECT_EQ(m38.GetUCDV(), dvgiuc8th);
    EXPECT_TRUE(m38.DurationForDVGroupIs8th());
    EXPECT_EQ(m128.GetUCDV(), dvgiuc4thDot);
    // With no reader installed, 3/8 falls back to groups of a dotted quarter, 1.5, the same as
    // with the option on.
    Meter_SetUCDVIs4thDotForMeter38Reader(nullptr);
    EXPECT_FLOAT_EQ(m38.GetDurationForDVGroup(), 1.5f);
    Meter_SetUCDVIs4thDotForMeter38Reader(savedReader);
    EXPECT_EQ(TrecNvx4Meter::Create(5, 8).GetUCDV(), dvgiuc8th);
    EXPECT_EQ(TrecNvx4Meter::Create(3, 4).GetUCDV(), dvgiuc4th);
    EXPECT_TRUE(TrecNvx4Meter::Create(9, 8).FenMuIs8AndFenZiIs3Times());
    // Zero would divide by three without a remainder, but a free meter must not be grouped in
    // threes, so it is excluded.
    EXPECT_FALSE(TrecNvx4Meter::Create(0, 8).FenZiIs3Times());
}

TEST(MeterTest, MidiTimeSignatureOfAMeter)
{
    // The free meter counts as single quarters; every other meter is itself.
    const struct {
        // For the free meter the denominator is ignored too: 0/8 becomes 1/4, not 1/8.
        int FenZi, FenMu, TactFenZi, TactFenMu;
    } cases[] = {{4, 4, 4, 4}, {6, 8, 6, 8}, {3, 2, 3, 2}, {12, 8, 12, 8}, {0, 4, 1, 4}, {0, 8, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FenZi << "/" << c.FenMu);
        const TTact tact = TrecNvx4Meter::Create(c.FenZi, c.FenMu).ToTact();
        EXPECT_EQ(tact.FenZi, c.TactFenZi);
        EXPECT_EQ(tact.FenMu, c.TactFenMu);
    }
    EXPECT_FLOAT_EQ(TrecNvx4Meter::Create(6, 8).ToTact().Get4thPerMeasure(), 3.0f);
}

// ---------------------------------------------------------------------------
// Keys and key-and-meters

TrecNvx4KeySignature Key(int AMainKey, int AAccidental, bool bWithOneIs = true, int ADigit = 1)
{
    // The main key counts the letters from C as 0 to B as 6. The digit is the scale step named
    // before the equals sign, so Key(2, -1, true, 6) reads 6=bE.
    return {AMainKey, AAccidental, bWithOneIs, ADigit};
}

TEST(KeyTest, TextAndTwelveKeys)
{
    TrecNvx4KeySignature invalid;
    invalid.SetToInvalid();
    // Odd field values are tamed when the text is made: an accidental of -5 reads as one flat and
    // 3 as one sharp, and the digits 0 and 8, outside 1 to 7, print as 1. A main key of 7 lies
    // past B and gives no text, and then no braces either.
    const struct {
        TrecNvx4KeySignature Key;
        QString Text;
    } texts[] = {
        {Key(0, 0), "1=C"},         {Key(2, -1), "1=bE"},         {Key(2, -1, true, 6), "6=bE"},
        {Key(2, -5, false), "bE"},  {Key(3, 3, true, 0), "1=#F"}, {Key(6, 0, true, 8), "1=B"},
        {invalid, ""},              {Key(7, 0), ""},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(c.Key.ToABCString(false), c.Text);
        EXPECT_EQ(c.Key.ToABCString(true), c.Text.isEmpty() ? QString() : "{" + c.Text + "}");
    }

    const struct {
        int Key12;
        // Twelve-tone numbers wrap by octaves, so 13 is read as 1, #C. The wrapping reaches down
        // to -60; -61 would wrap to B but is out of range and gives C.
        QString Text;
    } fromKey12[] = {{-2, "1=bB"}, {3, "1=bE"}, {0, "1=C"}, {13, "1=#C"}, {8, "1=bA"}, {-61, "1=C"}, {-60, "1=C"}};
    for (const auto& c : fromKey12) {
        // The key starts with a sharp, another digit and no prefix, so the expected text also
        // shows that FromKey12 resets these fields.
        TrecNvx4KeySignature k = Key(4, 1, false, 5);
        k.FromKey12(c.Key12);
        EXPECT_EQ(k.ToABCString(false), c.Text) << c.Key12;
    }
    for (int key12 = -24; key12 <= 24; ++key12) {
        TrecNvx4KeySignature k;
        k.FromKey12(key12);
        // The remainder of a negative number is negative in C++, hence the added 12 and the second
        // remainder. The result of ToKey12 lies between -2 and 9, so 10 comes back as -2, which is
        // the same key an octave lower.
        EXPECT_EQ(((k.ToKey12() - key12) % 12 + 12) % 12, 0) << key12;
        EXPECT_GE(k.ToKey12(), -2);
        EXPECT_LE(k.ToKey12(), 9);
    }
    // Accidentals can push a key over the end of the range: B sharp is 11 + 1 = 12 and wraps to 0,
    // and A sharp is 9 + 1 = 10 and wraps to -2. An invalid key also gives 0, so 0 alone does not
    // prove that the key is C.
    EXPECT_EQ(Key(6, 1).ToKey12(), 0);
    EXPECT_EQ(Key(0, -1).ToKey12(), -1);
    EXPECT_EQ(Key(5, 1).ToKey12(), -2);
    EXPECT_EQ(invalid.ToKey12(), 0);
    // Only the tonic counts here; the prefix and the digit are ways of writing it.
    EXPECT_TRUE(Key(1, 0, true).SameWith(Key(1, 0, false, 3)));
}

TEST(KeyTest, KeyAndMetersText)
{
    TrecNvx4KeyAndMeters km;
    km.InitializeFromKeyAndMeter(Key(0, 0), TrecNvx4Meter::Create(2, 4));
    km.Meters.push_back(TrecNvx4Meter::Create(3, 4));
    EXPECT_EQ(km.ToABCString(false), "1=C,2/4,3/4");
    EXPECT_EQ(km.ToABCString(true), "{1=C,2/4,3/4}");
    // A key without meters is complete and valid. A key without its prefix is not, as the next
    // step shows.
    km.Meters.clear();
    EXPECT_EQ(km.ToABCString(false), "1=C");
    EXPECT_TRUE(km.IsValid2());
    km.Key.bWithOneIs = false;
    EXPECT_FALSE(km.IsValid2());
    // Without a valid key the meters stand alone, as the reader expects them.
    km.SetToInvalid();
    km.Meters = {TrecNvx4Meter::Create(6, 8)};
    EXPECT_EQ(km.ToABCString(false), "6/8");
    EXPECT_TRUE(km.MetersIsValid());
    // One bad meter spoils the whole record, even when no key is set.
    km.Meters = {TrecNvx4Meter::Create(0, 0)};
    EXPECT_FALSE(km.IsValid2());
}

// ---------------------------------------------------------------------------
// Fonts

TEST(FontInfoTest, TextSizesAndFamilies)
{
    TrecNvx4FontInfo f;
    // Sizes are stored in millimetres, and the flag asks for points: 3.5 * 72 / 25.4 = 9.92.
    // Setting 12 points goes the other way and stores 12 * 25.4 / 72 = 4.2333.
    f.Initialize("Arial", 3.5f, FontStyleItalic);
    EXPECT_EQ(f.ToABCText(false), "Arial, 3.50, [I]");
    EXPECT_EQ(f.ToABCText(true), "Arial, 9.92, [I]");
    EXPECT_NEAR(f.GetSizeOfPoint(), 9.9213f, 0.0001f);
    f.SetSize(12, true);
    EXPECT_NEAR(f.Size, 4.2333f, 0.0001f);
    f.SetSize(5, false);
    EXPECT_FLOAT_EQ(f.GetSizeForDisplay(false), 5);
    // A regular font leaves the style part out of its text altogether, although the style function
    // on its own returns empty brackets.
    f.Style = FontStyleRegular;
    EXPECT_EQ(f.ToABCText(false), QStringLiteral("Arial, 5.00"));
    f.Style = FontStyleBold | FontStyleUnderline | FontStyleStrikeout;
    EXPECT_EQ(f.ToABCText(false), QStringLiteral("Arial, 5.00, [BUS]"));
    EXPECT_EQ(FontStyle_ToABCText(FontStyleRegular), "[]");

    // Only the two older family names with the suffix are shortened; names without it pass through
    // unchanged.
    const struct {
        QString Before, After;
    } families[] = {{QStringLiteral("仿宋_GB2312"), QStringLiteral("仿宋")},
                    {QStringLiteral("楷体_GB2312"), QStringLiteral("楷体")},
                    {QStringLiteral("仿宋"), QStringLiteral("仿宋")},
                    {QStringLiteral("宋体"), QStringLiteral("宋体")},
                    {"Arial", "Arial"}};
    for (const auto& c : families) {
        f.FamilyName = c.Before;
        f.CheckFamilyName();
        EXPECT_EQ(f.FamilyName, c.After);
    }
}

// Fixture for the default font table and the optional file that overrides it. GoogleTest builds a
// new fixture for each test, so each one starts with its own folder and writes the file it needs
// before calling Load.
class DefaultFontsTest : public ::testing::Test {
protected:
    TTempProgramFolder FFolder;

    // A record as fresh as the callers hand it in, with a marker in fuCore.
    TrecNvx4FontInfos Load()
    {
        TrecNvx4FontInfos infos;
        // fuCore is the caller's own setting, and filling in the defaults must not touch it.
        // Checking it here covers every test that loads.
        infos.Value[fuCore].Initialize("Core", 7, FontStyleBold);
        infos.SetToDefault_Init();
        EXPECT_EQ(infos.Value[fuCore].FamilyName, "Core");
        EXPECT_EQ(infos.Value[fuCore].Size, 7.0f);
        return infos;
    }

    // Writes the lines with CR LF endings in the given encoding. The ASSERT macros need a function
    // that returns void, and on failure they leave only this helper, so the calling test goes on
    // to its own checks.
    void WriteLines(const QStringList& ALines, const char* AEncoding = "UTF-8", bool bBom = false)
    {
        QStringEncoder enc(AEncoding, bBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        ASSERT_TRUE(enc.isValid());
        QByteArray bytes = enc.encode(ALines.join("\r\n") + "\r\n");
        ASSERT_TRUE(FFolder.WriteFile(DefaultFontFileName, bytes));
    }
};

TEST_F(DefaultFontsTest, BuiltInTableWithoutFile)
{
    ASSERT_TRUE(FFolder.IsValid());
    const TrecNvx4FontInfos infos = Load();
    // A sample of the built-in table. Sizes are in millimetres, and the loop after it makes sure
    // that no usage from fuDefault on was left without a size.
    const struct {
        TNvx4FontUsage Usage;
        QString Family;
        float Size;
        TGPFontStyle Style;
    } rows[] = {
        {fuDefault, "Arial", 3.5f, FontStyleRegular},
        {fuIntro, "Arial", 3.0f, FontStyleItalic},
        {fuTitle, QStringLiteral("微软雅黑"), 6.0f, FontStyleRegular},
        {fuSubTitle2, QStringLiteral("仿宋"), 3.8f, FontStyleRegular},
        {fuWordsByAndMusicBy, QStringLiteral("楷体"), 4.0f, FontStyleRegular},
        {fuLyricVerseIndex, QStringLiteral("仿宋"), 3.2f, FontStyleItalic},
        {fuLyricExtra2, "Arial", 3.2f, FontStyleItalic},
        {fuFangZiText, QStringLiteral("微软雅黑"), 2.8f, FontStyleItalic},
        {fuMemo4, QStringLiteral("微软雅黑"), 4.5f, FontStyleRegular},
        {fuWaterMark, "Arial", 3.5f, FontStyleRegular},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(infos.Value[r.Usage].FamilyName, r.Family) << int(r.Usage);
        EXPECT_FLOAT_EQ(infos.Value[r.Usage].Size, r.Size) << int(r.Usage);
        EXPECT_EQ(infos.Value[r.Usage].Style, r.Style) << int(r.Usage);
    }
    for (int u = fuDefault; u < FontUsageCount; ++u)
        EXPECT_GT(infos.Value[u].Size, 0.0f) << u;

    // Without a program folder the table applies as well.
    SetProgramFolder(QString());
    EXPECT_EQ(Load().Value[fuTitle].FamilyName, QStringLiteral("微软雅黑"));
}

TEST_F(DefaultFontsTest, ThreeLinesChangeThreeUsages)
{
    // Line n names the family for the usage n places after fuDefault, so three lines reach fuIntro
    // and fuTitle and the rest keeps the table.
    WriteLines({"Noto Sans", "DejaVu Serif", QStringLiteral("文泉驿微米黑")});
    const TrecNvx4FontInfos infos = Load();
    EXPECT_EQ(infos.Value[fuDefault].FamilyName, "Noto Sans");
    EXPECT_EQ(infos.Value[fuIntro].FamilyName, "DejaVu Serif");
    // A family from the file also clears the built-in italic of fuIntro, while its size of 3.0
    // stays.
    EXPECT_EQ(infos.Value[fuIntro].Style, FontStyleRegular);
    EXPECT_FLOAT_EQ(infos.Value[fuIntro].Size, 3.0f);
    EXPECT_EQ(infos.Value[fuTitle].FamilyName, QStringLiteral("文泉驿微米黑"));
    EXPECT_EQ(infos.Value[fuSubTitle].FamilyName, QStringLiteral("仿宋"));
    // With so short a file the watermark does not follow the new default font but keeps the
    // built-in Arial.
    EXPECT_EQ(infos.Value[fuWaterMark].FamilyName, "Arial");
}

TEST_F(DefaultFontsTest, FullFileWithBlankAndSurplusLines)
{
    QStringList lines;
    // The number in each name is the line it came from, so an expectation such as Family16 shows
    // at once which line was used.
    for (int n = 0; n < 30; ++n)
        lines << QStringLiteral("Family%1").arg(n);
    lines[4] = "   ";       // blank: fuSubTitle2 keeps its built-in font
    lines[5] = " Spaced ";  // trimmed
    // The byte order mark goes in front, so this also covers a file in UTF-16.
    WriteLines(lines, "UTF-16LE", true);
    const TrecNvx4FontInfos infos = Load();
    EXPECT_EQ(infos.Value[fuDefault].FamilyName, "Family0");
    EXPECT_EQ(infos.Value[fuSubTitle2].FamilyName, QStringLiteral("仿宋"));
    EXPECT_FLOAT_EQ(infos.Value[fuSubTitle2].Size, 3.8f);
    EXPECT_EQ(infos.Value[fuWordsByAndMusicBy].FamilyName, "Spaced");
    EXPECT_EQ(infos.Value[fuLyricExtra1].FamilyName, "Family11");
    EXPECT_EQ(infos.Value[fuLyricExtra1].Style, FontStyleRegular);
    // fuLyricExtra2 has no line of its own that shows here; it ends as a copy of fuLyricExtra1,
    // size and style included.
    EXPECT_EQ(infos.Value[fuLyricExtra2], infos.Value[fuLyricExtra1]);
    EXPECT_EQ(infos.Value[fuFangZiText].FamilyName, "Family16");
    // Unlike fuIntro and fuLyricExtra1, this usage stays italic when the file gives it a family.
    EXPECT_EQ(infos.Value[fuFangZiText].Style, FontStyleItalic);
    EXPECT_EQ(infos.Value[fuMemo4].FamilyName, "Family25");
    // The lines after Family25 do not reach the watermark, which takes over the default font,
    // Family0, when the file is complete.
    EXPECT_EQ(infos.Value[fuWaterMark], infos.Value[fuDefault]);
}

TEST_F(DefaultFontsTest, UnreadableFileKeepsTheTable)
{
    // A folder in place of the file cannot be read.
    ASSERT_TRUE(QDir(GetProgramFolder()).mkdir(DefaultFontFileName));
    EXPECT_EQ(Load().Value[fuDefault].FamilyName, "Arial");
}

TEST_F(DefaultFontsTest, FileInTheLocalChineseEncoding)
{
    if (!QStringDecoder("GB18030").isValid())
        GTEST_SKIP() << "no GB18030 codec in this Qt";
    WriteLines({QStringLiteral("宋体"), "Arial"}, "GB18030");
    // The GB18030 bytes of this name are not valid UTF-8, so the right family can appear only if
    // the loader recognises the other encoding.
    EXPECT_EQ(Load().Value[fuDefault].FamilyName, QStringLiteral("宋体"));
}

// ---------------------------------------------------------------------------
// Program folder

TEST(ProgramFolderTest, KeepsTrailingSeparatorAndChecksTheFolder)
{
    // The folder is shared by the whole process, so it is saved first and put back before the
    // checks that do not depend on it.
    const QString saved = GetProgramFolder();
    SetProgramFolder("/tmp/tonlet");
    EXPECT_EQ(GetProgramFolder(), "/tmp/tonlet/");
    SetProgramFolder("/tmp/tonlet/");
    EXPECT_EQ(GetProgramFolder(), "/tmp/tonlet/");
    // An empty folder stays empty. Adding the separator here would turn it into the root folder.
    SetProgramFolder(QString());
    EXPECT_EQ(GetProgramFolder(), "");
    SetProgramFolder(saved);
    EXPECT_TRUE(ProgramFolder_FromExecutable().endsWith('/'));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ProgramFolder_Check(dir.path()), pfcOk);
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "the probe file must not stay behind";
    EXPECT_EQ(ProgramFolder_Check(dir.path() + "/missing"), pfcMissing);
    EXPECT_EQ(ProgramFolder_Check(QString()), pfcMissing);
    // The system folder is tested only where it exists, since a missing one would give pfcMissing.
    if (QFileInfo("/usr/share").isDir()) {
        EXPECT_EQ(ProgramFolder_Check("/usr/share/"), pfcUnderSystemFolder);
    }
    // Root may write in spite of the permission bits, so the read-only case means something only
    // for other users. The write permission is given back before the temporary folder is removed.
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ProgramFolder_Check(dir.path()), pfcNotWritable);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// ---------------------------------------------------------------------------
// Caret, selection, highlight

TrecNvx4CaretPos_Index Caret(int AIndex, bool bRight) { return TrecNvx4CaretPos_Index::Create(AIndex, bRight); }

// A caret sits in a gap beside an element. To the right of 5 its neighbours are 5 and 6, to the
// left of 5 they are 4 and 5, so the right side of 5 and the left side of 6 are the same place.
TEST(SelectionTest, CaretPositions)
{
    EXPECT_EQ(Caret(5, true).GetRightPos(), 6);
    EXPECT_EQ(Caret(5, true).GetLeftPos(), 5);
    EXPECT_EQ(Caret(5, false).GetRightPos(), 5);
    EXPECT_EQ(Caret(5, false).GetLeftPos(), 4);
}

TEST(SelectionTest, RangeAndNormalisation)
{
    // A range is a first index and a count. From the left of 2 to the right of 4 it covers 2, 3
    // and 4, in whichever order the ends were set. The right of 3 and the left of 4 are one gap,
    // so that selection is empty although its two ends are written differently.
    const struct {
        TrecNvx4CaretPos_Index Start, End;
        TQkRange Range;
        bool bInvert, bEmpty;
    } cases[] = {
        {Caret(2, false), Caret(4, true), {2, 3}, false, false},
        {Caret(4, true), Caret(2, false), {2, 3}, true, false},
        {Caret(7, true), Caret(7, true), {7, 0}, false, true},
        {Caret(3, true), Caret(4, false), {3, 0}, false, true},
        {Caret(5, false), Caret(1, true), {2, 3}, true, false},
    };
    for (const auto& c : cases) {
        TrecNvx4Selection s;
        s.Initialize(c.Start, c.End);
        EXPECT_EQ(s.GetBasicIndexRange(), c.Range);
        EXPECT_EQ(s.IsInvert(), c.bInvert);
        EXPECT_EQ(s.IsEmpty(), c.bEmpty);
        EXPECT_LE(s.GetCaretPosForHead().GetRightPos(), s.GetCaretPosForTail().GetRightPos());
        // Each way of collapsing changes the selection, so each works on its own copy. Head and
        // tail go by position, while Clear keeps the end caret, which is the head when the
        // selection is inverted.
        TrecNvx4Selection head = s;
        head.ClearToHead();
        EXPECT_TRUE(head.CaretPos_End.EqualWith(s.GetCaretPosForHead()));
        EXPECT_TRUE(head.IsEmpty());
        TrecNvx4Selection tail = s;
        tail.ClearToTail();
        EXPECT_TRUE(tail.CaretPos_Start.EqualWith(s.GetCaretPosForTail()));
        TrecNvx4Selection cleared = s;
        cleared.Clear();
        EXPECT_TRUE(cleared.CaretPos_Start.EqualWith(c.End));
    }
    // A range gives a selection that covers the same range.
    TrecNvx4Selection s;
    s.InitializeFromBasicIndexRange(TQkRange::Create(2, 3));
    EXPECT_TRUE(s.CaretPos_Start.EqualWith(Caret(2, false)));
    EXPECT_TRUE(s.CaretPos_End.EqualWith(Caret(4, true)));
    EXPECT_EQ(s.GetBasicIndexRange(), TQkRange::Create(2, 3));

    s.InitializeToEmpty(3, false);
    // The caret moves even when the answer is false: gap 3 - 10 is gap -7, written as the right
    // side of -8. The start moves along, so the selection stays empty. The caller has to bring
    // such a position back into range.
    EXPECT_FALSE(s.AdjustCaretPos(-10));
    EXPECT_TRUE(s.GetCaretPos().EqualWith(Caret(-8, true)));
    EXPECT_TRUE(s.CaretPos_Start.EqualWith(Caret(-8, true)));
    s.InitializeToEmpty(3, false);
    EXPECT_TRUE(s.AdjustCaretPos(1));
    EXPECT_TRUE(s.GetCaretPos().EqualWith(Caret(3, true)));
    // The start of the document is the left side of element 0, because there is no element before
    // it whose right side could be used.
    s.SetToDocStart();
    EXPECT_TRUE(s.GetCaretPos().EqualWith(Caret(0, false)));
}

TEST(SelectionTest, HighlightAndBufferIndex)
{
    // A new highlight points at nothing, so there is no index to shift and Offset reports false.
    // Otherwise it shifts the one index in use, and choosing a page symbol empties the attached
    // one.
    TrecNvx4Highlight h;
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(h.Offset(2));
    h.InitializeToAttach(4);
    EXPECT_TRUE(h.Offset(2));
    EXPECT_EQ(h.AttachIndex, 6);
    EXPECT_TRUE(h.IsAttach());
    EXPECT_FALSE(h.IsBasic());
    h.InitializeToPage(1);
    EXPECT_TRUE(h.Offset(-1));
    EXPECT_EQ(h.PageSymbolIndex, 0);
    EXPECT_TRUE(h.IsEmtpy_Attach());

    TrecNvx4SymbolBufferIndex b;
    EXPECT_TRUE(b.IsInvalid());
    EXPECT_FALSE(b.IsBasic());
    b.InitializeToPage(0);
    EXPECT_TRUE(b.IsPage());
    EXPECT_FALSE(b.IsAttach());
}

// ---------------------------------------------------------------------------
// Page positions

TEST(PagePosTest, TextAndConversions)
{
    // The page index counts from 0 and the text from 1. -0.125 is exactly halfway between two
    // decimals and goes to the even one, -0.12.
    EXPECT_EQ(TrecNvx4PagePos::Create(0, {12.5f, 30}).ToABCText(), "@1,12.50,30.00");
    EXPECT_EQ(TrecNvx4PagePos::Create(2, {-0.125f, 1.006f}).ToABCText(), "@3,-0.12,1.01");

    // Two pages side by side that overlap by 10; the later one wins.
    const std::vector<TGPRectF> pages = {{0, 0, 210, 297}, {200, 0, 210, 297}};
    const struct {
        TGPPointF View;
        int Page;
        TGPPointF AtPage;
    } cases[] = {
        {{10, 20}, 0, {10, 20}},
        {{205, 20}, 1, {5, 20}},
        {{410, 20}, -1, {0, 0}},
        {{0, 297}, -1, {0, 0}},
        {{-1, 5}, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        TrecNvx4PagePos pos;
        PageRects_ViewPosToPagePos(pages, c.View, pos);
        EXPECT_EQ(pos.PageIndex, c.Page);
        EXPECT_EQ(pos.PosAtPage, c.AtPage);
        // Only a hit can be turned back into a view position. A miss has page -1, and every page
        // index outside the list gives the point (-1, -1) below.
        if (pos.IsValid()) {
            TGPPointF back;
            PageRects_PagePosToViewPos(pages, pos, back);
            EXPECT_EQ(back, c.View);
        }
    }
    TGPPointF pt;
    PageRects_PagePosToViewPos(pages, TrecNvx4PagePos::Create(2, {1, 1}), pt);
    EXPECT_EQ(pt, TGPPointF(-1, -1));
    PageRects_PagePosToViewPos({}, TrecNvx4PagePos::Create(0, {1, 1}), pt);
    EXPECT_EQ(pt, TGPPointF(-1, -1));

    TrecNvx4RectAtPage r;
    EXPECT_FALSE(r.IsValid());
    r.Initialize(0, {1, 1, 0, 5});
    EXPECT_FALSE(r.IsValid());
    r.Initialize(0, {1, 1, 2, 5});
    EXPECT_TRUE(r.IsValid());
}

// ---------------------------------------------------------------------------
// Rotations and transforms

TEST(TransformTest, RotationFromAngle)
{
    // Angles are first brought into one turn, so -90 is 270 and 450 is 90. Those close to a right
    // angle become a fixed type and store 0; the rest keep their angle under rtAny. 358 still
    // counts as no rotation, but 90.5 is kept. In the text halves go to the even number: 90.5
    // gives 90 and 271.5 gives 272.
    const struct {
        float Angle;
        TNvx4RotateType Type;
        float Stored;
        QString Text;
    } cases[] = {
        {358, rtNone, 0, "Rotate0"},      {-90, rt270, 0, "Rotate270"}, {45, rtAny, 45, "Rotate45"},
        {90.5f, rtAny, 90.5f, "Rotate90"}, {450, rt90, 0, "Rotate90"},  {180.005f, rt180, 0, "Rotate180"},
        {0, rtNone, 0, "Rotate0"},        {-720, rtNone, 0, "Rotate0"}, {271.5f, rtAny, 271.5f, "Rotate272"},
    };
    for (const auto& c : cases) {
        TrecNvx4Rotate r;
        r.FromAngle(c.Angle);
        EXPECT_EQ(r.aType, c.Type) << c.Angle;
        EXPECT_FLOAT_EQ(r.Angle, c.Stored) << c.Angle;
        EXPECT_EQ(r.ToABCText(), c.Text) << c.Angle;
        TrecNvx4Rotate back;
        back.FromAngle(r.ToAngle());
        EXPECT_EQ(back.aType, r.aType);
    }
    TrecNvx4Rotate r;
    r.Initialize(rt270, 0);
    // 270 + 90 makes a full turn, which must end as the default and not as an angle of 360.
    r.AdjustAngle(90);
    EXPECT_TRUE(r.IsDefault());
}

TEST(TransformTest, TextAndMatrix)
{
    TrecNvx4SymbolTransform2 t;
    EXPECT_TRUE(t.IsDefault());
    EXPECT_EQ(t.ToABCText(false), "");
    EXPECT_EQ(t.ToABCText(true), "{}");
    // The text is as short as the value allows: nothing for the default, two numbers for a plain
    // scale, and all five fields as soon as a flag or a rotation is set.
    t.Initialize_Scale(1.5f);
    EXPECT_EQ(t.ToABCText(false), "1.50, 1.50");
    t.bMirror = true;
    EXPECT_EQ(t.ToABCText(true), "{1.50, 1.50, True, False, Rotate0}");
    t.Initialize(1, 1, false, false, rt90, 0);
    EXPECT_EQ(t.ToABCText(false), "1.00, 1.00, False, False, Rotate90");
    t.FromRotateAngle(0.004f);
    EXPECT_TRUE(t.IsDefault());
    t.Initialize(1, 1, true, false, rtNone, 0);
    EXPECT_FALSE(t.IsDefault());

    // Sheared first, then scaled (mirrored), then rotated by 90 degrees.
    t.Initialize(1, 2, true, true, rt90, 0);
    const QPointF p = t.GetMatrix().map(QPointF(0, 1));
    EXPECT_NEAR(p.x(), -2.0, 1e-6);
    EXPECT_NEAR(p.y(), 0.2, 1e-6);
    EXPECT_TRUE(TrecNvx4SymbolTransform{}.GetMatrix().isIdentity());
}

// ---------------------------------------------------------------------------
// Colour components and small arrays

TEST(SmallHelpersTest, UnitFractionsAndArticulations)
{
    // A fraction outside 0 to 1 gives 255 on either side, so a negative one is not cut to 0. 0.5 *
    // 255 = 127.5 rounds up to 128.
    EXPECT_EQ(UnitSingle_ToByte(1.2f), 255);
    EXPECT_EQ(UnitSingle_ToByte(-0.1f), 255);
    EXPECT_EQ(UnitSingle_ToByte(0.5f), 128);
    EXPECT_EQ(UnitSingle_ToByte(0), 0);
    for (int b = 0; b <= 255; ++b)
        EXPECT_EQ(UnitSingle_ToByte(Byte_ToUnitSingle(uint8_t(b))), b);

    std::vector<TNvx4Articulation> a;
    EXPECT_EQ(DynArray_Add(a, mfsaBoYin), 0);
    EXPECT_EQ(DynArray_Add(a, mfsaChanYin), 1);
    EXPECT_EQ(Articulations_IndexOf(a, mfsaChanYin), 1);
    EXPECT_EQ(Articulations_IndexOf(a, mfsaDunYin), -1);
}

// ---------------------------------------------------------------------------
// Geometry

TEST(GeometryTest, Rectangles)
{
    // A rectangle without size contains nothing, not even its own corner and in spite of the
    // tolerance. Otherwise the tolerance widens the edges: 10.005 is inside and 10.02 is not.
    EXPECT_FALSE(RectF_ContainsPoint({1, 1, 0, 0}, {1, 1}, 0.01f));
    EXPECT_TRUE(RectF_ContainsPoint({0, 0, 10, 5}, {10.005f, 5}, 0.01f));
    EXPECT_FALSE(RectF_ContainsPoint({0, 0, 10, 5}, {10.02f, 5}, 0.01f));
    EXPECT_TRUE(RectF_ContainsRect({0, 0, 10, 5}, {0, 0, 10, 5}, 0.01f));
    EXPECT_FALSE(RectF_ContainsRect({0, 0, 10, 5}, {1, 1, 10, 1}, 0.01f));

    TGPRectF r{2, 3, 10, 4};
    // Moving one edge keeps the opposite one in place. The right edge stays at 12, so a left edge
    // of 4 leaves a width of 8; the bottom stays at 7, so a top of 1 gives a height of 6.
    RectF_SetLeft(r, 4);
    EXPECT_EQ(r, TGPRectF(4, 3, 8, 4));
    RectF_SetTop(r, 1);
    EXPECT_EQ(r, TGPRectF(4, 1, 8, 6));
    RectF_SetRight(r, 5);
    EXPECT_EQ(r.Width, 1.0f);

    EXPECT_EQ(RectF_FromTwoPoints({5, 1}, {2, 4}), TGPRectF(2, 1, 3, 3));
    // Measured from the nearest point of the rectangle: from the corner (1, 1) to (4, 5) is 3
    // across and 4 down, so 5. A point straight below needs only the vertical gap.
    EXPECT_FLOAT_EQ(RectF_DistanceToPoint({0, 0, 1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(RectF_DistanceToPoint({0, 0, 1, 1}, {0.5f, 3}), 2);
    // The outer rectangle reaches past the inner one by 2, 1, 3 and 4 on its left, top, right and
    // bottom, and the largest counts. A rectangle without width has no outside distance.
    EXPECT_FLOAT_EQ(RectF_GetMaxOutsideDistance({0, 0, 10, 10}, {2, 1, 5, 5}), 4);
    EXPECT_FLOAT_EQ(RectF_GetMaxOutsideDistance({0, 0, 0, 10}, {2, 1, 5, 5}), 0);
    EXPECT_EQ(RectF_RelativeTo({5, 6, 1, 1}, {2, 2, 9, 9}), TGPRectF(3, 4, 1, 1));
    EXPECT_TRUE(RectF_IsTallerThanWide({0, 0, 1, 1.02f}));
    EXPECT_FALSE(RectF_IsTallerThanWide({0, 0, 1, 1.005f}));

    // Adding gives the smallest rectangle around both, and a skipped direction keeps its old
    // extent. An added rectangle without area changes nothing. An empty target takes over the
    // added one; in a skipped direction it gets only its middle and a width or height of 0.01, so
    // it is not empty for the next call.
    const struct {
        TGPRectF R, R2;
        bool bSkipHorz, bSkipVert;
        TGPRectF Expected;
    } adds[] = {
        {{0, 0, 1, 1}, {2, 3, 1, 1}, false, false, {0, 0, 3, 4}},
        {{0, 0, 1, 1}, {2, 3, 1, 1}, true, false, {0, 0, 1, 4}},
        {{0, 0, 1, 1}, {2, 3, 0, 1}, false, false, {0, 0, 1, 1}},
        {{0, 0, 1, 1}, {2, 3, 1, 1}, true, true, {0, 0, 1, 1}},
        {{0, 0, 0, 0}, {2, 3, 2, 2}, false, false, {2, 3, 2, 2}},
        {{0, 0, 0, 0}, {2, 3, 2, 2}, true, false, {3, 3, 0.01f, 2}},
        {{0, 0, 0, 0}, {2, 3, 2, 2}, false, true, {2, 4, 2, 0.01f}},
    };
    for (const auto& c : adds) {
        TGPRectF a = c.R;
        RectF_AddRect(a, c.R2, c.bSkipHorz, c.bSkipVert);
        EXPECT_TRUE(RectF_SameWith(a, c.Expected, 1e-5f)) << a.X << "," << a.Y << "," << a.Width << "," << a.Height;
    }
}

TEST(GeometryTest, PointsAndAngles)
{
    // Angles are in degrees from the X axis towards positive Y and run from 0 up to 360, never
    // negative. The zero vector has no direction and gives 0.
    const struct {
        TGPPointF P;
        float Angle;
    } angles[] = {{{1, 0}, 0},    {{0, 1}, 90},    {{-1, 0}, 180}, {{0, -1}, 270}, {{1, 1}, 45},
                  {{-1, 1}, 135}, {{-1, -1}, 225}, {{1, -1}, 315}, {{0, 0}, 0}};
    for (const auto& c : angles)
        EXPECT_NEAR(PointF_Angle(c.P), c.Angle, 1e-4f) << c.P.X << "," << c.P.Y;
    EXPECT_NEAR(PointF_AngleTo({1, 1}, {1, 3}), 90, 1e-4f);
    EXPECT_FLOAT_EQ(PointF_DistanceTo({1, 1}, {4, 5}), 5);

    TGPPointF p{2, 1};
    // The rotation takes radians, unlike the degrees above. The offset (1, 0) from the centre
    // turns into (0, 1), which gives the point (1, 2).
    PointF_RotateAround(p, {1, 1}, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(p.X, 1, 1e-6f);
    EXPECT_NEAR(p.Y, 2, 1e-6f);
    // Halves go to the even number, so 2.5 becomes 2 and -1.5 becomes -2.
    EXPECT_EQ(PointF_ToPoint({2.5f, -1.5f}), QPoint(2, -2));
    PointF_IncXY(p, 1, 1);
    PointF_Scale(p, 2);
    EXPECT_NEAR(p.X, 4, 1e-5f);
    EXPECT_EQ(PointF_ScaleBySize({2, 3}, {0.5f, 2}), TGPPointF(1, 6));
}

// ---------------------------------------------------------------------------
// Deleting a stretch of an array

TEST(DynArrayTest, DeleteStaysInsideTheArray)
{
    struct TCase {
        const char* Name;
        int32_t Index;
        int32_t Count;
        std::vector<int32_t> Expected;
    };
    const TCase cases[] = {
        {"a negative count deletes to the end", 2, -1, {0, 1}},
        {"an index past the end changes nothing", 5, -1, {0, 1, 2, 3, 4}},
        {"a count past the end stops at the last element", 1, 10, {0}},
        {"a count of 0 changes nothing", 1, 0, {0, 1, 2, 3, 4}},
        {"a negative index changes nothing", -1, 2, {0, 1, 2, 3, 4}},
        {"a stretch in the middle", 1, 2, {0, 3, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Deleting works in place, so every case needs a fresh array.
        std::vector<int32_t> a{0, 1, 2, 3, 4};
        DynArray_Delete(a, c.Index, c.Count);
        EXPECT_EQ(a, c.Expected);
    }
}

// ---------------------------------------------------------------------------
// Notation text never follows the locale

TEST(LocaleTest, NotationNumbersKeepThePoint)
{
    // The locale is changed for the lifetime of this object. With a decimal comma 3.50 would be
    // written 3,50, and the extra comma would break the fields of the text apart.
    TNonEnglishLocale german;
    TrecNvx4FontInfo f;
    f.Initialize("Arial", 3.5f, FontStyleBold);
    EXPECT_EQ(f.ToABCText(false), "Arial, 3.50, [B]");
    EXPECT_EQ(f.ToABCText(true), "Arial, 9.92, [B]");
    EXPECT_EQ(TrecNvx4PagePos::Create(0, {12.5f, 30}).ToABCText(), "@1,12.50,30.00");
    TrecNvx4SymbolTransform2 t;
    // The fractions of the scale must keep their point, while the angle is rounded to a whole
    // number, 12.6 to 13.
    t.Initialize(0.75f, 1.25f, false, true, rtAny, 12.6f);
    EXPECT_EQ(t.ToABCText(false), "0.75, 1.25, False, True, Rotate13");
    EXPECT_EQ(TrecNvx4Meter::Create(12, 8).ToABCString(false), "12/8");
}

} // namespace
