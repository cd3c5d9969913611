/*
 * Checks the layout of a single note and the drawing paths built from it, with the default
 * options. Coordinates are in millimetres with y growing downwards; the digit is centred on x = 0
 * and stands on y = 0. The first tests compare dot, line and accidental boxes and the spacing
 * helpers with hand-worked numbers, and one test ties those boxes to the paths actually drawn. The
 * rest cover the paths themselves: masking, small accidentals, italic shear, script dots and
 * placement at a point. Notes read their sizes from the shared style table, so the fixture
 * rebuilds it before each test.
 */
#include "Nvx4.Basic.PureNote.h"

#include "DrawingGlobalsScope.h"
#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float Eps = 1e-4f;
// Glyph outlines fill their boxes up to the outline's flattening.
constexpr float GlyphEps = 0.03f;

void ExpectRect(const TGPRectF& A, float X, float Y, float W, float H, float AEps = Eps)
{
    EXPECT_NEAR(A.X, X, AEps);
    EXPECT_NEAR(A.Y, Y, AEps);
    EXPECT_NEAR(A.Width, W, AEps);
    EXPECT_NEAR(A.Height, H, AEps);
}

// Default document options: digit height H = 3, width W = 2.4.
class PureNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetDocOptions().SetToDefault();
        GetApplicationOptions().SetToDefault();
        RebuildPureNoteStyles();
        // A measuring graphics is enough because the tests inspect path geometry and draw nothing.
        // The millimetre unit matches the layout's unit.
        G = TGPGraphics::CreateForMeasuring();
        G->SetPageUnit(UnitMillimeter);
    }

    static TrecNvx4PureNote Note(int ADigit, int AOctave, int AAccidental, TNvx4Duration ADuration,
                                 TNvx4NoteSubStyle ASubStyle = nssNormal)
    {
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
        TrecNvx4PureNote note;
        note.Initialize(pitch, ADuration);
        // The sub style goes on after the duration, because SetDuration puts the style index back
        // to its default.
        note.SetSubStyle(ASubStyle);
        return note;
    }
    // A set bit in AMask leaves that element out, so the default of 0 builds everything the note
    // has.
    TNvx4PureNoteElementPaths Paths(const TrecNvx4PureNote& ANote, TNvx4NoteElementMask AMask = 0,
                                    bool bScript = false)
    {
        TNvx4PureNoteElementPaths paths;
        PureNote_CreateElementPaths(G, &ANote, AMask, bScript, paths);
        return paths;
    }

    // Declared before G so that it is constructed first and destroyed last, since members are
    // destroyed in reverse order.
    TDrawingGlobalsScope Globals;
    IGPGraphics G;
    const float W = 2.4f;
    const float H = 3.0f;
};

} // namespace

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

TEST_F(PureNoteTest, AQuarterNoteIsJustItsDigitBox)
{
    const TrecNvx4PureNote note = Note(5, 0, 0, sd4th);
    TrecPureNoteElementCountInfo counts;
    TrecPureNoteBoundsInfo info;
    note.GetElementCountAndBoundsInfo(counts, info);
    EXPECT_EQ(counts.OctaveDotCount + counts.AccidentalCount + counts.UnderlineCount + counts.RightDotCount +
                  counts.RightLineCount,
              0);
    ExpectRect(info.Bounds, -W / 2, -H, W, H);
    ExpectRect(info.Bounds_NoAccidental, -W / 2, -H, W, H);
    ExpectRect(info.Bounds_Basic, -W / 2, -H, W, H);
    // The same box in units of the digit's own width and height, hence -0.5, -1, 1, 1 whatever the
    // digit size.
    ExpectRect(info.Bounds_Coef, -0.5f, -1, 1, 1);
    EXPECT_FLOAT_EQ(note.GetUnderlineBottom(), 0);
}

// Each array entry is the distance from the previous line, or from the digit's centre for the
// first, in digit widths. Positions are therefore running sums: 1.5 and 3.0 widths, or 3.6 and
// 7.2.
TEST_F(PureNoteTest, RightLinesStandWhereTheSpacingPutsThem)
{
    TrecNvx4PureNote note = Note(5, 0, 0, sd2thDot); // two right lines
    note.Options.RightLineSpacingCoefArray.fill(1.5f);
    EXPECT_EQ(note.GetRightLineCount(), 2);
    EXPECT_NEAR(note.GetRightLinePosX(0), 1.5f * W, Eps);
    EXPECT_NEAR(note.GetRightLinePosX(1), 3.0f * W, Eps);
    // An index outside the spacing array yields 0 instead of reading past it.
    EXPECT_FLOAT_EQ(note.GetRightLinePosCoefX(7), 0);
    EXPECT_FLOAT_EQ(note.GetRightLinePosCoefX(-1), 0);
    // A right line is 0.8 W wide and centred on its position, so the note ends half a line further
    // on, at 7.2 + 0.96 = 8.16.
    EXPECT_NEAR(note.GetRight(), 3.0f * W + 0.4f * W, Eps);
    ExpectRect(note.GetBounds_RightLine(1), 3.0f * W - 0.4f * W, -H / 2 - 0.075f * H, 0.8f * W, 0.15f * H);
    // Index 2 is past the last of the two lines and gives an empty box.
    ExpectRect(note.GetBounds_RightLine(2), 0, 0, 0, 0);
    // Without the right duration the box ends at the digit's right edge.
    EXPECT_NEAR(note.GetBounds(false, true).GetRight(), W / 2, Eps);
}

TEST_F(PureNoteTest, RightDotsAreSpacedInDigitWidthsFromTheFirstEntry)
{
    const TrecNvx4PureNote note = Note(5, 0, 0, sd4thDotDot);
    // A dotted note's spacing starts at the document's default dot position.
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[0], 0.9f);
    const float side = 0.25f * H;
    ExpectRect(note.GetBounds_RightDot(0), 0.9f * W - side / 2, -0.4f * H - side / 2, side, side);
    // The second dot adds 0.53 digit widths to the first, so its centre is at 1.43 x 2.4 = 3.432
    // and the note ends half a dot later, at 3.807.
    ExpectRect(note.GetBounds_RightDot(1), (0.9f + 0.53f) * W - side / 2, -0.4f * H - side / 2, side, side);
    EXPECT_NEAR(note.GetRight(), (0.9f + 0.53f) * W + side / 2, Eps);
}

TEST_F(PureNoteTest, OctaveDotsAccidentalAndUnderlinesWidenTheBox)
{
    // Two low dots under one underline, with the default coefficients.
    const TrecNvx4PureNote low = Note(5, -2, 0, sd8th);
    // Measured down from the baseline in digit heights: 0.25 to the underline's centre, 0.3 on to
    // the first dot and 0.33 to the second, then half a dot. That is 2.64 + 0.375 = 3.015.
    EXPECT_NEAR(low.GetBottom(), H * (0.25f + 0.3f + 0.33f) + 0.125f * H, Eps);
    // The underline is 0.07 H thick and centred 0.25 H down, so its lower edge is at 0.75 + 0.105
    // = 0.855.
    EXPECT_NEAR(low.GetUnderlineBottom(), 0.25f * H + 0.035f * H, Eps);

    const TrecNvx4PureNote high = Note(5, 2, 0, sd4th);
    EXPECT_NEAR(high.GetBounds(false, false).Y, -(H + 0.3f * H + 0.33f * H + 0.125f * H), Eps);

    // The accidental's right-middle point is the style's accidental position.
    const TrecNvx4PureNote sharp = Note(4, 0, 1, sd4th);
    const TGPPointF pos = sharp.GetAccidentalPos();
    const float accW = 1.2f * H * 0.35f, accH = 1.2f * H;
    TrecPureNoteElementCountInfo counts;
    TrecPureNoteBoundsInfo info;
    sharp.GetElementCountAndBoundsInfo(counts, info);
    EXPECT_EQ(counts.AccidentalCount, 1);
    EXPECT_NEAR(info.X_Left, pos.X - accW, Eps);
    EXPECT_NEAR(info.Y_Top, pos.Y - accH / 2, Eps);
    ExpectRect(info.Bounds_NoAccidental, -W / 2, -H, W, H);
    // The first flag of GetBounds leaves out the accidental, the second the right dots and lines.
    ExpectRect(sharp.GetBounds(true, false), -W / 2, -H, W, H);
}

// The layout box is computed without building paths, so this guards against the two drifting
// apart. The cases mix low and high dots, underlines, right dots and right lines, so that each
// edge is set by a mark at least once.
TEST_F(PureNoteTest, BoundsRecordAgreesWithTheDrawnElements)
{
    struct Case {
        int Digit, Octave;
        TNvx4Duration Duration;
    } cases[] = {{5, 0, sd4th}, {3, -2, sd16thDot}, {6, 3, sd2thDot}, {1, -1, sd4thDotDot}, {2, 1, sd32th}};
    // Masking out the digit and accidental leaves only dots and lines, which fill their boxes
    // exactly, so the tight Eps can be used on them.
    const TNvx4NoteElementMask glyphs = NoteElementBit(pneDigit) | NoteElementBit(pneAccidental);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Digit << " octave " << c.Octave << " duration " << int(c.Duration));
        const TrecNvx4PureNote note = Note(c.Digit, c.Octave, 0, c.Duration);
        const TGPRectF bounds = note.GetBounds(false, false);
        // Every element lies inside; the glyphs sit within their digit cell.
        EXPECT_TRUE(RectF_ContainsRect(bounds, PureNote_GetElementPathsBounds(Paths(note)), Eps));
        // Dots and lines reach the edges they set.
        const TGPRectF marks = PureNote_GetElementPathsBounds(Paths(note, glyphs));
        // An edge is compared only when a mark sets it. For the plain quarter note the digit cell
        // sets all of them and no mark is there to reach one.
        if (note.WithRightDuration()) {
            EXPECT_NEAR(marks.GetRight(), bounds.GetRight(), Eps);
        }
        if (note.WithUnderline() || c.Octave < 0) {
            EXPECT_NEAR(marks.GetBottom(), bounds.GetBottom(), Eps);
        }
        if (c.Octave > 0) {
            EXPECT_NEAR(marks.GetTop(), bounds.GetTop(), Eps);
        }
    }
}

// Callers that want their own style or spacing must apply it after SetDuration, which discards
// both. The pitch survives, as the octave check shows.
TEST_F(PureNoteTest, SettingTheDurationResetsTheOptionsButPitchSettersDoNot)
{
    TrecNvx4PureNote note = Note(5, 0, 0, sd4th);
    note.SetStyleIndex(TrecNvx4NoteStyleIndex::Create(3, nssGrace));
    note.Options.RightLineSpacingCoefArray.fill(2.0f);
    note.SetPitch(6, 1, 0);
    note.SetOctave(-1);
    EXPECT_EQ(note.GetStyleIndex(), TrecNvx4NoteStyleIndex::Create(3, nssGrace));
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[6], 2.0f);

    note.SetDuration(sd2th);
    EXPECT_EQ(note.GetStyleIndex(), TrecNvx4NoteStyleIndex::Create(0, nssNormal));
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[6], 1.0f); // the right-line default
    EXPECT_EQ(note.MusicNote.Pitch.Octave, -1);
    note.SetDuration(sd8thDot);
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[0], 0.9f); // the right-dot default
}

TEST_F(PureNoteTest, SpacingSpreadEvenlyAndFollowingTheAdvanceWidth)
{
    TRightLineSpacingCoefArray values;
    values.fill(9);
    // The width is shared among one more gap than there are lines, 4 / (3 + 1) = 1. Filling with 9
    // beforehand exposes any entry left unwritten.
    RightLineSpacingCoefArray_SetEvenly(3, values, 4.0f);
    for (float v : values)
        EXPECT_FLOAT_EQ(v, 1.0f);
    RightLineSpacingCoefArray_SetEvenly(0, values, 4.0f);
    for (float v : values)
        EXPECT_FLOAT_EQ(v, 0);
    values.fill(9);
    // A negative width is treated as 0 instead of placing lines to the left of the digit.
    RightLineSpacingCoefArray_SetEvenly(2, values, -1.0f);
    EXPECT_FLOAT_EQ(values[0], 0);

    TrecNvx4PureNote half = Note(5, 0, 0, sd2th);
    // A half note has one right line, so an advance width of 3 digit widths puts it in the middle
    // at 3 / 2 = 1.5.
    PureNote_AutoSetRightLineSpacing(half, 3.0f);
    EXPECT_FLOAT_EQ(half.GetRightLinePosCoefX(0), 1.5f);
    PureNote_ZoomRightLineSpacing(half, 2.0f);
    EXPECT_FLOAT_EQ(half.GetRightLinePosCoefX(0), 3.0f);

    // Read directly from the options, so the fixed case below gives 0.7 without a style rebuild.
    GetDocOptions().RightDot_DefaultPosCoef.X = 0.7f;
    struct Case {
        TRightDotPosType Pos;
        float AWCoef, X;
    } cases[] = {{rdptAuto, 2.4f, 0.8f}, {rdptAuto, 1.0f, 0.5f}, {rdptCenter, 2.4f, 1.2f}, {rdptFixed, 2.4f, 0.7f}};
    for (const Case& c : cases) {
        GetApplicationOptions().General.RightDotPos = c.Pos;
        TrecNvx4PureNote dotted = Note(5, 0, 0, sd4thDot);
        PureNote_AutoSetRightDotSpacing(dotted, c.AWCoef);
        EXPECT_NEAR(dotted.Options.RightLineSpacingCoefArray[0], c.X, Eps) << int(c.Pos) << " " << c.AWCoef;
        PureNote_ZoomRightDotSpacing(dotted, 2.0f);
        // Zooming scales the position except in fixed mode, where it must stay at the document's
        // value.
        EXPECT_NEAR(dotted.Options.RightLineSpacingCoefArray[0], c.Pos == rdptFixed ? c.X : 2 * c.X, Eps);
    }
}

// ---------------------------------------------------------------------------
// Element paths
// ---------------------------------------------------------------------------

TEST_F(PureNoteTest, EachElementHasItsPathAndTheMaskLeavesItOut)
{
    // The low octave, the accidental and the dotted eighth are chosen together so that octave
    // dots, accidental, underline and right dot all occur. Right lines and grace notes must stay
    // empty.
    const TrecNvx4PureNote note = Note(4, -1, 1, sd8thDot); // all of digit to right dots
    const TNvx4PureNoteElementPaths all = Paths(note);
    for (int i = pneDigit; i <= pneRightDots; ++i)
        EXPECT_TRUE(all[i] && all[i]->GetPointCount() > 0) << i;
    EXPECT_FALSE(all[pneRightLines]);
    EXPECT_FALSE(all[pneGraceNotes]);
    ExpectRect(PathBounds(all[pneUnderlines]), note.GetBounds_Underline(0).X, note.GetBounds_Underline(0).Y,
               note.GetBounds_Underline(0).Width, note.GetBounds_Underline(0).Height);
    ExpectRect(PathBounds(all[pneRightDots]), note.GetBounds_RightDot(0).X, note.GetBounds_RightDot(0).Y,
               note.GetBounds_RightDot(0).Width, note.GetBounds_RightDot(0).Height);

    const TNvx4PureNoteElementPaths masked =
        Paths(note, NoteElementBit(pneAccidental) | NoteElementBit(pneUnderlines));
    EXPECT_FALSE(masked[pneAccidental]);
    EXPECT_FALSE(masked[pneUnderlines]);
    EXPECT_TRUE(masked[pneDigit] && masked[pneOctaveDots] && masked[pneRightDots]);

    // Nothing without a note or a graphics.
    TNvx4PureNoteElementPaths none = all;
    PureNote_CreateElementPaths(nullptr, &note, 0, false, none);
    for (const IGPGraphicsPath& p : none)
        EXPECT_FALSE(p);
    none = all;
    PureNote_CreateElementPaths(G, nullptr, 0, false, none);
    for (const IGPGraphicsPath& p : none)
        EXPECT_FALSE(p);
}

TEST_F(PureNoteTest, SmallAccidentalsAreFourFifthsInSizeAndDistance)
{
    const TrecNvx4PureNote note = Note(4, 0, 2, sd4th); // natural: its glyph fills the accidental box
    const TGPPointF pos = note.GetAccidentalPos();
    const float accW = note.GetStylePtr()->GetAccidentalWidth(), accH = note.GetStylePtr()->GetAccidentalHeight();
    // The accidental's position is its right-middle point, so the box runs one width to the left
    // of it and half a height up and down.
    ExpectRect(PathBounds(Paths(note)[pneAccidental]), pos.X - accW, pos.Y - accH / 2, accW, accH, GlyphEps);

    GetApplicationOptions().General.bUseSmallAcciental = true;
    const float f = 0.8f;
    // Both the distance from the digit's centre and the size shrink by 0.8, while the vertical
    // middle stays at pos.Y. The option takes effect when the paths are built, without a style
    // rebuild.
    ExpectRect(PathBounds(Paths(note)[pneAccidental]), pos.X * f - accW * f, pos.Y - accH * f / 2, accW * f, accH * f,
               GlyphEps);
    // The layout bounds keep the full size.
    EXPECT_NEAR(note.GetLeft(), pos.X - accW, Eps);
}

TEST_F(PureNoteTest, AnItalicStyleShearsEveryElement)
{
    const TrecNvx4PureNote upright = Note(4, 2, 1, sd8thDot);
    const TrecNvx4PureNote italic = Note(4, 2, 1, sd8thDot, nssItalicNormal);
    const TNvx4PureNoteElementPaths a = Paths(upright), b = Paths(italic);
    // Slant of 11.3 degrees, about 0.2 sideways per unit of height. The baseline stays put, so a
    // point at the digit's top, y = -3, moves about 0.6 to the right, and points below the
    // baseline move left.
    const float shear = static_cast<float>(std::tan(11.3 * std::numbers::pi / 180.0));
    for (int i = pneDigit; i <= pneRightDots; ++i) {
        // These must be ASSERTs: going on with a null path or unequal point counts would crash or
        // read out of range in the loop below.
        ASSERT_TRUE(a[i] && b[i]) << i;
        ASSERT_EQ(a[i]->GetPointCount(), b[i]->GetPointCount()) << i;
        for (int k = 0; k < a[i]->GetPointCount(); ++k) {
            const TGPPointF p = a[i]->GetPathPoints()[k], q = b[i]->GetPathPoints()[k];
            EXPECT_NEAR(q.X, p.X - shear * p.Y, Eps) << i;
            EXPECT_NEAR(q.Y, p.Y, Eps) << i;
        }
    }
}

TEST_F(PureNoteTest, ScriptOctaveDotsShrinkAboutTheirCornerWhileRightDotsKeepTheirSize)
{
    const TrecNvx4PureNote note = Note(5, 1, 0, sd4thDot);
    const TNvx4PureNoteElementPaths plain = Paths(note), script = Paths(note, 0, true);
    const TGPRectF dot = PathBounds(plain[pneOctaveDots]);
    // The top left corner stays fixed while the side shrinks from 0.75 to 0.525, so the dot's
    // centre moves up and left.
    ExpectRect(PathBounds(script[pneOctaveDots]), dot.X, dot.Y, dot.Width * 0.7f, dot.Height * 0.7f, GlyphEps);
    const TGPRectF right = PathBounds(plain[pneRightDots]);
    ExpectRect(PathBounds(script[pneRightDots]), right.X, right.Y, right.Width, right.Height, GlyphEps);
}

TEST_F(PureNoteTest, PathsAtAPointStartThereWithTheDigitMiddleOnIt)
{
    const TrecNvx4PureNote note = Note(2, -1, 2, sd16th);
    TGPRectF bounds;
    TNvx4PureNoteElementPaths paths;
    PureNote_CreateElementPathsAtPos(G, &note, {10, 20}, false, bounds, paths);
    const TGPRectF own = note.GetBounds(false, false);
    // The given point is the left end of the whole note, accidental included, and the height of
    // the digit's middle. That middle lies at -H / 2 = -1.5 in the note's own coordinates, so y
    // shifts by 20 + 1.5 = 21.5.
    ExpectRect(bounds, 10, own.Y + 20 + H / 2, own.Width, own.Height);
    EXPECT_TRUE(RectF_ContainsRect(bounds, PureNote_GetElementPathsBounds(paths), Eps));
    // The accidental is the leftmost element and a natural fills its box, so its outline has to
    // begin at the requested x.
    EXPECT_NEAR(PathBounds(paths[pneAccidental]).X, 10, GlyphEps);
    const TGPRectF digit = PathBounds(paths[pneDigit]);
    EXPECT_NEAR(digit.Y + digit.Height / 2, 20, GlyphEps);

    // With the flag set no paths are produced, and the ones left from the call above must be
    // cleared.
    PureNote_CreateElementPathsAtPos(G, &note, {10, 20}, true, bounds, paths);
    for (const IGPGraphicsPath& p : paths)
        EXPECT_FALSE(p);

    PureNote_CreateElementPathsAtPos(G, &note, {0, 0}, false, bounds, paths);
    const TGPRectF before = PureNote_GetElementPathsBounds(paths);
    // Moves the existing paths in place: the box shifts by the offset and keeps its size.
    PureNote_TranslateElementPaths(paths, {5, -2});
    ExpectRect(PureNote_GetElementPathsBounds(paths), before.X + 5, before.Y - 2, before.Width, before.Height);
    TNvx4PureNoteElementPaths empty;
    // With no paths at all the result is a zero box, so callers need no special case for an empty
    // set.
    ExpectRect(PureNote_GetElementPathsBounds(empty), 0, 0, 0, 0);
}
