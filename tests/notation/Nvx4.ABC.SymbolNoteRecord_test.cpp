#include "Nvx4.ABC.SymbolNoteRecord.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

namespace {

constexpr float Eps = 1e-4f;

TrecNvx4Pitch P(int ADigit, int AOctave = 0, int AAccidental = 0)
{
    TrecNvx4Pitch p;
    p.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return p;
}

// Every test starts from the default options and leaves the globals as it
// found them.
class NoteRecordTest : public ::testing::Test {
protected:
    // The record of a note written as text.
    static TrecNvx4SymbolNote Rec(const char* AText)
    {
        TrecNvx4SymbolNote rec;
        EXPECT_TRUE(ABC_TextToSymbolNote(QString::fromUtf8(AText), rec)) << AText;
        return rec;
    }

    static float ChordH() { return GetPureNoteStylePtr_Chord(0)->GetDigitHeight(); }

    TDrawingGlobalsScope FGlobals;
};

TEST_F(NoteRecordTest, ChordIsSortedAndItsLowestPitchBecomesTheMainPitch)
{
    TrecNvx4SymbolNote rec;
    rec.SetPitches_Main({P(5), P(1), P(3)}, true);
    EXPECT_TRUE(rec.IsChord());
    EXPECT_EQ(PitchesText(rec.ChordNote.Pitches), "1 3 5");
    EXPECT_EQ(Pitch_ToABCText(rec.GetMainNotePitch()), "1");
    EXPECT_EQ(PitchesText(rec.GetPitches()), "1 3 5");
    // Without gap mode every step is SpacingCoef_NonGapMode digit heights of
    // the chord style: note 2 stands two steps above note 0.
    const float s = GetDocOptions().Param_Chord.NoteSpacing.SpacingCoef_NonGapMode;
    EXPECT_EQ(rec.ChordNote.Options.NoteSpacingCoefArray, (std::vector<float>{s, s}));
    EXPECT_NEAR(rec.GetChordNotePosY(2, true), -2 * s * ChordH(), Eps);
    EXPECT_EQ(rec.GetChordNotePosY(0, true), 0);
    EXPECT_EQ(rec.GetChordNotePosY(3, true), 0) << "beyond the spacing array";

    // Not resorted: the first pitch written is the main pitch.
    rec.SetPitches_Main({P(5), P(1)}, false);
    EXPECT_EQ(PitchesText(rec.ChordNote.Pitches), "5 1");
    EXPECT_EQ(Pitch_ToABCText(rec.GetMainNotePitch()), "5");
    // An empty array changes nothing; one pitch is no chord.
    rec.SetPitches_Main({}, true);
    EXPECT_TRUE(rec.IsChord());
    rec.SetPitches_Main({P(6, 1)}, true);
    EXPECT_FALSE(rec.IsChord());
    EXPECT_EQ(Pitch_ToABCText(rec.GetMainNotePitch()), "6g");
    // The main pitch of a single note carries its chord copy along.
    rec.SetMainNotePitch(P(2));
    EXPECT_EQ(PitchesText(rec.ChordNote.Pitches), "2");
    EXPECT_EQ(PitchesText(rec.GetPitches()), "2");
}

TEST_F(NoteRecordTest, GapModeSpacingKeepsTheMarksOfNeighboursApart)
{
    TrecNvx4DocOptionsParam_Chord_NoteSpacing& spacing = GetDocOptions().Param_Chord.NoteSpacing;
    spacing.bGapMode = true;
    spacing.SpacingCoef_GapMode = 0.4f;
    const TrecNvx4PureNoteStyle& chord = *GetPureNoteStylePtr_Chord(0);
    const float highDots = chord.OctaveDotHigh_Digit_GapCoef + chord.OctaveDotSizeCoef / 2;
    const float lowDots = chord.OctaveDotLow_Digit_GapCoef + chord.OctaveDotSizeCoef / 2;
    const struct {
        const char* Text;
        float Step;
    } cases[] = {
        {"[13]", 1.4f},
        // Right dots, right lines and underlines do not count.
        {"[13]__.", 1.4f},
        {"[13]--", 1.4f},
        // The lower note's high dots and the upper note's low dots do.
        {"[1g3gg]", 1.4f + highDots},
        {"[1dd3d]", 1.4f + lowDots},
        // The lower note's accidental does not.
        {"[#13]", 1.4f},
    };
    for (const auto& c : cases) {
        const TrecNvx4SymbolNote rec = Rec(c.Text);
        ASSERT_EQ(rec.ChordNote.Options.NoteSpacingCoefArray.size(), 1u) << c.Text;
        EXPECT_NEAR(rec.ChordNote.Options.NoteSpacingCoefArray[0], c.Step, Eps) << c.Text;
    }
}

TEST_F(NoteRecordTest, SharedRightDurationOfAChord)
{
    // The right dot's height above the baseline, in chord digit heights.
    const float dotRise = -GetPureNoteStylePtr_Chord(0)->RightDotPosCoef.Y;
    const float s = GetDocOptions().Param_Chord.NoteSpacing.SpacingCoef_NonGapMode;
    // The middle of a three-note chord above the baseline.
    const float middle = (1 + 2 * s) / 2;
    const struct {
        TNvx4ChordRightDurationStyle Style;
        const char* Text;
        bool bCommon;
        float RaiseCoef;
    } cases[] = {
        {crdsLineNoCommon_DotCommonMiddle, "[135]_.", true, middle - dotRise},
        {crdsLineNoCommon_DotNoCommon, "[135]_.", false, 0},
        {crdsLineCommonMiddle_DotNoCommon, "[135]_.", false, 0},
        {crdsLineNoCommon_DotCommonBottom, "[135]_.", true, 0},
        {crdsLineCommonMiddle_DotNoCommon, "[135]-", true, middle - 0.5f},
        {crdsLineCommonBottom_DotCommonMiddle, "[135]-", true, 0},
        {crdsLineCommonBottom_DotCommonMiddle, "[135].", true, middle - dotRise},
        {crdsLineCommonMiddle_DotCommonBottom, "[135]-", true, middle - 0.5f},
        {crdsLineCommonMiddle_DotCommonMiddle, "[135]", true, 0},
        {crdsLineCommonMiddle_DotNoCommon, "[135]", false, 0},
    };
    for (const auto& c : cases) {
        GetDocOptions().Param_Chord.SetChordRightDurationStyle(c.Style);
        const TrecNvx4SymbolNote rec = Rec(c.Text);
        SCOPED_TRACE(testing::Message() << c.Text << " style " << int(c.Style));
        EXPECT_EQ(rec.ChordRightDurationIsCommon(), c.bCommon);
        EXPECT_NEAR(rec.ChordNote.Options.ExtraOffsetYForCommonRightDuration, c.RaiseCoef * ChordH(), Eps);
    }
}

TEST_F(NoteRecordTest, DurationAndRightSpacing)
{
    // A note written without duration keeps sdNone and reads as a quarter.
    TrecNvx4SymbolNote rec = Rec("1");
    EXPECT_EQ(rec.MainNote.GetDuration(), sdNone);
    EXPECT_EQ(rec.GetDuration(), sd4th);

    // The first right dot's x for an advance width of 2.4 digit widths.
    GetDocOptions().RightDot_DefaultPosCoef.X = 0.7f;
    const struct {
        TRightDotPosType Pos;
        float DotX;
        float ZoomedBy2;
    } dots[] = {{rdptAuto, 0.8f, 1.6f}, {rdptCenter, 1.2f, 2.4f}, {rdptFixed, 0.7f, 0.7f}};
    for (const auto& c : dots) {
        GetApplicationOptions().General.RightDotPos = c.Pos;
        rec = Rec("5.");
        rec.AutoSetRightDotSpacing(2.4f);
        EXPECT_NEAR(rec.RightLineSpacing_GetCoefArray()[0], c.DotX, Eps) << int(c.Pos);
        rec.ZoomRightDotSpacing(2);
        EXPECT_NEAR(rec.RightLineSpacing_GetCoefArray()[0], c.ZoomedBy2, Eps) << int(c.Pos);
    }

    // Two right lines share an advance width of 3 evenly; a note without
    // right lines keeps its spacing.
    rec = Rec("5--");
    rec.AutoSetRightLineSpacing(3);
    EXPECT_NEAR(rec.MainNote.GetRightLinePosCoefX(1), 2.0f, Eps);
    TrecNvx4SymbolNote quarter = Rec("5");
    const TRightLineSpacingCoefArray before = quarter.RightLineSpacing_GetCoefArray();
    quarter.AutoSetRightLineSpacing(3);
    EXPECT_EQ(quarter.RightLineSpacing_GetCoefArray(), before);
    // Setting the spacing locks it in the control options as well.
    const TRightLineSpacingCoefArray locked{0.5f, 0.75f};
    rec.RightLineSpacing_SetCoefArray(locked);
    EXPECT_EQ(rec.RightLineSpacing_GetCoefArray(), locked);
    EXPECT_TRUE(rec.ControlOptions.RightLineSpacingCoefIsLocked());
}

TEST_F(NoteRecordTest, GraceGroupStandsBesideTheNoteAboveItsDigit)
{
    TrecNvx4SymbolNote rec = Rec("{123}#5");
    const float W = rec.MainNote.GetDigitWidth();
    const float H = rec.MainNote.GetDigitHeight();
    const float Wg = rec.GetGracePureNote(0).GetDigitWidth();
    const TGPPointF gap = GetDocOptions().GetGracePosCoef();
    float span = 0;
    const TGPRectF group = rec.GetBounds_Grace(span, true);
    EXPECT_NEAR(span, 2 * Wg, Eps);
    EXPECT_NEAR(group.X, -Wg / 2, Eps);
    EXPECT_NEAR(group.Width, 3 * Wg, Eps);
    // Before the note: its right edge a gap left of the accidental.
    const TGPRectF placed = rec.GetBounds_Grace(span, false);
    EXPECT_NEAR(placed.GetRight(), rec.GetNoteLeft() - W * gap.X, Eps);
    EXPECT_LT(rec.GetNoteLeft(), -W / 2) << "the accidental is the note's left edge";
    EXPECT_NEAR(rec.GetGracePos().Y, -(H + H * gap.Y), Eps);
    EXPECT_NEAR(rec.GetBounds().X, placed.X, Eps);
    EXPECT_TRUE(rec.WithLeftExtra());

    // After the note: its left edge a gap right of the note.
    rec.GraceNote.Options.bRight = true;
    EXPECT_NEAR(rec.GetBounds_Grace(span, false).GetLeft(), rec.GetNoteRight() + W * gap.X, Eps);
    // Eighth grace notes have one underline, sixteenths two.
    EXPECT_EQ(rec.GetGracePureNote(0).GetUnderlineCount(), 2);
    rec.GraceNote.Options.b8th = true;
    EXPECT_EQ(rec.GetGracePureNote(0).GetUnderlineCount(), 1);
    EXPECT_EQ(rec.GetGracePureNote(0).GetStyleIndex().SubStyle, nssGrace);

    // No grace notes: zero bounds.
    EXPECT_TRUE(Rec("5").GetBounds_Grace(span, false).IsEmptyArea());
    EXPECT_EQ(span, 0);
}

TEST_F(NoteRecordTest, ChordEdgesAndBounds)
{
    const TrecNvx4PureNoteStyle& chord = *GetPureNoteStylePtr_Chord(0);
    const TrecNvx4SymbolNote plain = Rec("[135]");
    EXPECT_NEAR(plain.GetNoteLeft(), -chord.GetDigitWidth() / 2, Eps);
    EXPECT_NEAR(plain.GetNoteRight(), chord.GetDigitWidth() / 2, Eps);
    const TrecNvx4SymbolNote sharp = Rec("[1#35]");
    EXPECT_NEAR(sharp.GetNoteLeft(), sharp.MainNote.GetAccidentalPos().X - chord.GetAccidentalWidth(), Eps);
    EXPECT_TRUE(sharp.WithAccidental());

    // The bounds reach from the lowest note's underline to the top note.
    const TrecNvx4SymbolNote eighth = Rec("[135]_");
    const TGPRectF bounds = eighth.GetBounds_Chord(false, false, true);
    EXPECT_NEAR(bounds.GetTop(), eighth.GetChordNotePosY(2, true) - chord.GetDigitHeight(), Eps);
    EXPECT_NEAR(bounds.GetBottom(), eighth.GetChordPureNote(0, cnbChordSubStyle).GetBottom(), Eps);
    EXPECT_EQ(eighth.GetBounds_MainAndChord(false, false, true), bounds);
    const TrecNvx4SymbolNote half = Rec("[135]-");
    EXPECT_GT(half.GetBounds_Chord(false, false, true).GetRight(), chord.GetDigitWidth());
    EXPECT_NEAR(half.GetBounds_MainAndChord_Basic().GetRight(), chord.GetDigitWidth() / 2, Eps);
    EXPECT_TRUE(Rec("5").GetBounds_Chord(false, false, true).IsEmptyArea());
}

TEST_F(NoteRecordTest, DrumCharactersGetUnderlinesAsWideAsTheirText)
{
    TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    MusicFont_SetDefaultFontInfos();
    const TrecNvx4SymbolNote drum = Rec("X{abcd}_");
    TGPRectF text;
    MusicFont_GetCachedTextPath_AtPos(fuDrumPitch, QStringLiteral("abcd"), {0, 0}, rpMiddleBottom, text, true);
    ASSERT_GT(text.Width, drum.MainNote.GetDigitWidth());
    const TGPRectF underline = drum.GetBounds_Underline(0);
    EXPECT_NEAR(underline.X, text.X, Eps);
    EXPECT_NEAR(underline.Width, text.Width, Eps);
    EXPECT_EQ(underline.Y, drum.MainNote.GetBounds_Underline(0).Y);
    EXPECT_TRUE(drum.GetBounds_Underline(1).IsEmptyArea());
    // The cross keeps the digit's underline.
    const TrecNvx4SymbolNote cross = Rec("X_");
    EXPECT_EQ(cross.GetBounds_Underline(0), cross.MainNote.GetBounds_Underline(0));
}

TEST_F(NoteRecordTest, MidiNotesAreClampedAndDrumsAskTheDrumTable)
{
    bool bDrum = true;
    EXPECT_EQ(Rec("[1ggg5]").GetMidiNotes(20, bDrum), (TNvx4MidiNoteArray{87, 116}));
    EXPECT_FALSE(bDrum);
    EXPECT_EQ(Rec("[1ggg5]").GetMidiNotes(40, bDrum), (TNvx4MidiNoteArray{107, 127}));
    EXPECT_EQ(Rec("1ddd").GetMidiNotes(-40, bDrum), (TNvx4MidiNoteArray{0}));
    EXPECT_EQ(Rec("0").GetMidiNotes(5, bDrum), (TNvx4MidiNoteArray{0}));
    GetApplicationOptions().MakeBufferOptions.Drums.NoteForX = 42;
    EXPECT_EQ(Rec("X").GetMidiNotes(0, bDrum), (TNvx4MidiNoteArray{42}));
    EXPECT_TRUE(bDrum);
    bool bInternal = false;
    QString chars;
    EXPECT_TRUE(Rec("X{ab}").IsDrum_Detail(bInternal, chars));
    EXPECT_FALSE(bInternal);
    EXPECT_EQ(chars, "ab");
    EXPECT_FALSE(Rec("5").IsDrum_Detail(bInternal, chars));
}

TEST_F(NoteRecordTest, OctavesMoveChordMainPitchAndGraceTogether)
{
    TrecNvx4SymbolNote rec = Rec("{1}[53]");
    ASSERT_TRUE(rec.IncreaseOctave());
    EXPECT_EQ(PitchesText(rec.ChordNote.Pitches), "3g 5g");
    EXPECT_EQ(Pitch_ToABCText(rec.GetMainNotePitch()), "3g");
    EXPECT_EQ(PitchesText(rec.GraceNote.Pitches), "1g");

    rec = Rec("{2}5");
    ASSERT_TRUE(rec.DecreaseOctave());
    EXPECT_EQ(PitchesText(rec.GetPitches()), "5d");
    EXPECT_EQ(PitchesText(rec.ChordNote.Pitches), "5d");
    EXPECT_EQ(PitchesText(rec.GraceNote.Pitches), "2d");

    // Nothing moves when one pitch cannot, and never for a drum note.
    rec = Rec("{1ggg}5");
    EXPECT_FALSE(rec.IncreaseOctave());
    EXPECT_EQ(PitchesText(rec.GetPitches()), "5");
    EXPECT_FALSE(Rec("X").CanDecreaseOctave());
    EXPECT_FALSE(Rec("X").CanTranspose(1));
    EXPECT_TRUE(Rec("[15]").PitchesIsSame(Rec("[51]_")));
    EXPECT_FALSE(Rec("[15]").PitchesIsSame(Rec("1")));
}

TEST_F(NoteRecordTest, ParsedNoteConvertsIntoTheRecord)
{
    const struct {
        const char* Text;
        const char* Pitches;
        const char* Main;
        TNvx4Duration Duration;
        const char* Grace;
    } cases[] = {
        {"[531]_{C:1.500,DigitExclude}", "1 3 5", "1", sd8th, ""},
        {"{12}3", "3", "3", sdNone, "1 2"},
        {"{12;3}4", "4", "4", sdNone, "1 2"},
        {"(#4gg_.)", "#4gg", "#4gg", sd8thDot, ""},
        {"{DunYin}[b75d]--", "5d b7", "5d", sd2thDot, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4ABCParseInfo_Note info;
        const QString text = QString::fromUtf8(c.Text);
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_Note(text, Whole(text), info, end));
        // A record holding other grace notes and options is reset first.
        TrecNvx4SymbolNote rec = Rec("{77}1{C:2.0}");
        rec.GraceNote.Options.bRight = true;
        info.ToSymbolRecNote(rec);
        EXPECT_EQ(PitchesText(rec.GetPitches()), c.Pitches);
        EXPECT_EQ(Pitch_ToABCText(rec.GetMainNotePitch()), c.Main);
        EXPECT_EQ(rec.MainNote.GetDuration(), c.Duration);
        EXPECT_EQ(PitchesText(rec.GraceNote.Pitches), c.Grace);
        EXPECT_FALSE(rec.GraceNote.Options.bRight);
        EXPECT_FALSE(rec.GraceNote.Options.b8th);
        EXPECT_EQ(rec.ControlOptions, info.ControlOptions.Value);
    }
    const TrecNvx4SymbolNote options = Rec("[531]_{C:1.500,DigitExclude}");
    EXPECT_FLOAT_EQ(options.ControlOptions.AWCoef.AWCoef, 1.5f);
    EXPECT_EQ(options.ControlOptions.HideLevel, shlDigitOnly);
    TrecNvx4SymbolNote none;
    EXPECT_FALSE(ABC_TextToSymbolNote(QStringLiteral("_1"), none));
    EXPECT_FALSE(ABC_TextToSymbolNote(QString(), none));
}

TEST_F(NoteRecordTest, WrittenPitchAndGracePartsReadBack)
{
    for (const char* text : {"[531]", "#4gg", "{12}3", "{7d#2b3}1g", "X{ab}", "x中", "{5}[1d#4]", "0"}) {
        SCOPED_TRACE(text);
        const TrecNvx4SymbolNote rec = Rec(text);
        const QString written = SymbolNote_GraceToABCText(rec) + SymbolNote_PitchToABCText(rec);
        TrecNvx4SymbolNote back;
        ASSERT_TRUE(ABC_TextToSymbolNote(written, back)) << written.toStdString();
        EXPECT_EQ(PitchesText(back.GetPitches()), PitchesText(rec.GetPitches()));
        EXPECT_EQ(PitchesText(back.GraceNote.Pitches), PitchesText(rec.GraceNote.Pitches));
    }
    EXPECT_EQ(SymbolNote_PitchToABCText(Rec("[531]")), "[135]");
    EXPECT_EQ(SymbolNote_GraceToABCText(Rec("5")), "");
}

} // namespace
