/*
 * Pins the default values of the document options and the calculations built on them: note
 * spacing, tuplet durations, paper geometry, arc and chord styles, size conversions, the current
 * drawing target and the template folder. Many tests change one global options record, so the
 * fixture resets it before and after each of them and also swaps out the installed option readers.
 * Expected numbers are mostly worked out from the defaults, such as a main digit 3.0 high and 2.4
 * wide, so changing a default can fail several tests at once.
 */
#include "Nvx4.Basic.DocOptions.h"

#include "MyUtils.GDIPlus.Graphics.h"
#include "OptionReadersScope.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Every test starts and ends with the default options and no drawing target,
// and runs without the readers of the application options, which it puts
// back afterwards.
class DocOptionsTest : public ::testing::Test {
protected:
    // Installing a reader returns the one it replaces; these are kept for TearDown, so tests may
    // install their own readers without undoing them.
    void SetUp() override
    {
        Reset();
        FGapReader = DocOptions_SetTitleBlockGapReader(nullptr);
        FGridReader = DocOptions_SetAWGridCoefReader(nullptr);
    }
    void TearDown() override
    {
        Reset();
        DocOptions_SetTitleBlockGapReader(FGapReader);
        DocOptions_SetAWGridCoefReader(FGridReader);
    }
    // SetToDefault leaves the drawing targets alone, so both have to be cleared separately or a
    // target would leak into the next test.
    static void Reset()
    {
        GetDocOptions().SetToDefault();
        GetDocOptions().DestGraphics_Now = nullptr;
        GetDocOptions().DestGraphics_Old = nullptr;
    }

    TNvx4SingleOptionReader FGapReader = nullptr;
    TNvx4SingleOptionReader FGridReader = nullptr;
};

// A drawing target that the options stop referring to before its image goes.
struct TGraphicsOnImage {
    // Image must stay declared before G: members are built in this order and destroyed in reverse,
    // so the image exists for as long as this object's graphics refers to it.
    QImage Image{40, 40, QImage::Format_ARGB32};
    IGPGraphics G = TGPGraphics::FromImage(&Image, 96, 96);

    ~TGraphicsOnImage()
    {
        TrecNvx4DocOptions& o = GetDocOptions();
        // Both fields can hold the interface, and a copy left there would outlive Image. Only
        // fields that refer to this object's graphics are cleared; another target stays in place.
        for (IGPGraphics* target : {&o.DestGraphics_Now, &o.DestGraphics_Old})
            if (*target == G)
                *target = nullptr;
    }
};

float FiveGapReader() { return 5.0f; }
float HalfGridReader() { return 0.5f; }

} // namespace

// ---------------------------------------------------------------------------
// Defaults

TEST_F(DocOptionsTest, DefaultsOfTheRecord)
{
    const TrecNvx4DocOptions& o = GetDocOptions();
    struct TRow {
        const char* Name;
        float Value;
        float Expected;
    };
    // The values are copied when the table is built, and the name is printed on a mismatch because
    // the loop shares a single check.
    const TRow rows[] = {
        {"Paper.Width", o.Param_Paper.Width, 210},
        {"Paper.Height", o.Param_Paper.Height, 297},
        {"Paper.MarginBottom", o.Param_Paper.MarginBottom, 20},
        {"MainDigit.Height", o.Param_MainDigit.Height, 3.0f},
        {"MainDigit.WHRatio", o.Param_MainDigit.WHRatio, 0.8f},
        {"SubStyleSmallSizeScaleXY", o.SubStyleSmallSizeScaleXY, 0.85f},
        {"SubStyleChordScaleX", o.SubStyleChordScaleX, 1.0f},
        {"SubStyleChordScaleY", o.SubStyleChordScaleY, 0.7f},
        {"SubStyleGraceScaleXY", o.SubStyleGraceScaleXY, 0.65f},
        {"Accidental_HeightCoef", o.Accidental_HeightCoef, 1.2f},
        {"Accidental_WHRatio", o.Accidental_WHRatio, 0.35f},
        {"Accidental_PosCoef.X", o.Accidental_PosCoef.X, -0.6f},
        {"Accidental_PosCoef.Y", o.Accidental_PosCoef.Y, -0.8f},
        {"RightDot_DefaultPosCoef.X", o.RightDot_DefaultPosCoef.X, 0.9f},
        {"RightDot_DefaultPosCoef.Y", o.RightDot_DefaultPosCoef.Y, -0.4f},
        {"Grace_PosCoef.X", o.Grace_PosCoef.X, 0.1f},
        {"BarlineHeightCoef_Top", o.BarlineHeightCoef_Top, 1.6f},
        {"BarlineHeightCoef_Bottom", o.BarlineHeightCoef_Bottom, 0.5f},
        {"ArticulationScales[7]", o.ArticulationScales[mfsaChanYin], 1.0f},
        {"ArticulationPosCoefY", o.ArticulationPosCoefY, -0.3f},
        {"AW.RefAWCoef", o.Param_HorzSpacing_AW.RefAWCoef, 1.3f},
        {"AW.PowerFactor", o.Param_HorzSpacing_AW.PowerFactor, 0.6f},
        {"Gap.Note_Note", o.Param_HorzSpacing_Gap.Note_Note, 0},
        {"Gap.Note_Note_FullBeat", o.Param_HorzSpacing_Gap.Note_Note_FullBeat, 1.0f},
        {"Gap.Note_Note_NonFullBeat_To4th", o.Param_HorzSpacing_Gap.Note_Note_NonFullBeat_To4th, 0.7f},
        {"Gap.Note_Barline", o.Param_HorzSpacing_Gap.Note_Barline, 1.0f},
        {"Gap.Note_Other", o.Param_HorzSpacing_Gap.Note_Other, 0.5f},
        {"Fit.MaxFactorForFitWidth", o.Param_FitFactor.MaxFactorForFitWidth, 3.0f},
        {"Fit.MaxFactorForFitHeight", o.Param_FitFactor.MaxFactorForFitHeight, 2.0f},
        {"Lyric.GapBetweenEnglishLyrics", o.Param_Lyric.GapBetweenEnglishLyrics, 1.0f},
        {"Vert.GapCoef_TitleBlock_Score", o.Param_VertSpacing.GapCoef_TitleBlock_Score, 1.0f},
        {"Vert.GapCoef_Score_Lyric", o.Param_VertSpacing.GapCoef_Score_Lyric, 0.3f},
        {"Vert.GapCoef_Lyric_Lyric", o.Param_VertSpacing.GapCoef_Lyric_Lyric, 0.2f},
        {"Vert.GapCoef_Lyric_Score", o.Param_VertSpacing.GapCoef_Lyric_Score, 2.0f},
        {"Arc.MaxLengthForConvertToFlat", o.Param_Arc.MaxLengthForConvertToFlat, 20.0f},
        {"Arc.GapCoefY_Arc_Underlay", o.Param_Arc.GapCoefY_Arc_Underlay, 0.4f},
        {"Arc.GapCoefY_Arcs", o.Param_Arc.GapCoefY_Arcs, 0.2f},
        {"Chord.CommonRightDurationPosYCoef", o.Param_Chord.CommonRightDurationPosYCoef, 0.5f},
        {"Drum.ExternalFont_OffsetCoef.Y", o.Param_DrumPitchChar.ExternalFont_OffsetCoef.Y, -0.1f},
        {"FangZiGapCoefY_Barline", o.FangZiGapCoefY_Barline, 0.3f},
        {"FangZiGapCoefY_Arc", o.FangZiGapCoefY_Arc, 0.5f},
        {"TitleBlock_HeightForLayout", o.TitleBlock_HeightForLayout, 0},
    };
    for (const TRow& r : rows)
        EXPECT_FLOAT_EQ(r.Value, r.Expected) << r.Name;

    EXPECT_TRUE(o.bAutoBeam);
    EXPECT_TRUE(o.HorzSpacing_IgnoreLockedAWCoef);
    EXPECT_FALSE(o.bSubStyleSmallSizeIsItalic);
    EXPECT_TRUE(o.Param_HorzSpacing_Gap.bNoteBarlineGapIsFixed);
    EXPECT_FALSE(o.Param_HorzSpacing_AW.bUseAWCoefTable);
    EXPECT_EQ(o.Param_HorzSpacing_AW.RefDuration, sd16th);
    EXPECT_EQ(o.Param_Chord.NoteSubStyle, nssZip);
    EXPECT_TRUE(o.Param_Chord.bUseCommonRightDuration);
    EXPECT_EQ(o.Param_Arc.DefaultShape, assEllipseFill);
    EXPECT_EQ(o.Param_Arc.CaseForConvertToFlat, cfactfWrapOrOverMeasureAndOverLength);
    EXPECT_TRUE(o.Param_SpecialMeter.bUCDVIs4thDotForMeter38);
    EXPECT_EQ(o.Param_MainDigit.Face, dfFace0);
    // The text form writes the flag as a word and the numbers with two decimals, so this one check
    // covers three values.
    EXPECT_EQ(o.Param_Chord.NoteSpacing.ToABCText(), "False, 0.40, 1.70");

    // The defaults are points of the curve 1.3 * (d / 0.25) ^ 0.6 for durations d of 0.25, 0.5,
    // 0.75, 1, 1.5, 2, 3 and 4 quarters. For d = 1 that is 1.3 * 4 ^ 0.6 = 2.9866.
    const float table[] = {1.3f, 1.9704f, 2.5131f, 2.9866f, 3.8092f, 4.5269f, 5.7737f, 6.8614f};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(o.Param_HorzSpacing_AW.AWCoefTable[i], table[i], 0.0001f) << i;
}

TEST_F(DocOptionsTest, SetToDefaultKeepsTheReservedFieldsAndTheDrawingTarget)
{
    TrecNvx4DocOptions& o = GetDocOptions();
    TGraphicsOnImage target;
    o.tttt = 7;
    DestGraphics_Set(target.G);
    // Both fields are moved off their defaults first, so the checks below prove that the reset
    // really ran while the reserved field and the target survived it.
    o.Param_Paper.Width = 100;
    o.ArticulationScales[mfsaYanYin] = 2;
    o.SetToDefault();
    EXPECT_EQ(o.tttt, 7);
    EXPECT_EQ(DestGraphics_Get(), target.G);
    EXPECT_EQ(o.Param_Paper.Width, 210);
    EXPECT_EQ(o.GetArticulationScale(mfsaYanYin), 1.0f);
    // A value outside the enumeration gets the neutral scale 1.0 instead of an array element.
    EXPECT_EQ(o.GetArticulationScale(TNvx4Articulation(99)), 1.0f);
}

// ---------------------------------------------------------------------------
// Advance widths and spacing presets

TEST_F(DocOptionsTest, AdvanceWidthFromParameters)
{
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef aw;
    // Above the reference duration the width follows a power curve: 1.3 * (4 / 0.25) ^ 0.6 =
    // 6.8614.
    EXPECT_NEAR(aw.GetAWCoef(4.0f), 6.8614f, 0.0001f);
    // Below the reference: the line through (0, 1) and (0.25, 1.3).
    EXPECT_NEAR(aw.GetAWCoef(0.125f), 1.15f, 0.0001f);
    EXPECT_NEAR(aw.GetAWCoef(0), 1.0f, 0.0001f);
    // Never below the duration value itself.
    aw.PowerFactor = 0;
    // With exponent 0 the curve is flat at 1.3, so a duration of 8 is lifted to 8.
    EXPECT_FLOAT_EQ(aw.GetAWCoef(8.0f), 8.0f);
    EXPECT_FALSE(aw.IsFullLinear());
    aw.PowerFactor = 1.005f;
    // The linear test has a tolerance: 1.005 still counts as an exponent of 1.
    EXPECT_TRUE(aw.IsFullLinear());
}

TEST_F(DocOptionsTest, AdvanceWidthFromTheTable)
{
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef aw;
    aw.bUseAWCoefTable = true;
    // The entries belong to durations 0.25, 0.5, 0.75, 1, 1.5, 2, 3 and 4, with straight lines
    // between them. Below the first entry the line starts at (0, 1), so 0.125 gives 1.25; 1.25
    // lies midway between entries 3 and 4, so it gives 3.5.
    aw.AWCoefTable = {1.5f, 2, 2.5f, 3, 4, 5, 6, 7};
    EXPECT_FLOAT_EQ(aw.GetAWCoef(0.125f), 1.25f);
    EXPECT_FLOAT_EQ(aw.GetAWCoef(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(aw.GetAWCoef(1.25f), 3.5f);
    EXPECT_FLOAT_EQ(aw.GetAWCoef(4.0f), 7.0f);
    // Past a whole note the last segment goes on: slope t7 - t6 per quarter.
    EXPECT_FLOAT_EQ(aw.GetAWCoef(6.0f), 9.0f);
    EXPECT_TRUE(aw.CheckAWCoefTable());

    // Only the part above 1 is scaled: 1.5 becomes 1 + 0.5 * 2 = 2 and 7 becomes 1 + 6 * 2 = 13.
    // With true the factor divides, which brings 13 back to 7.
    aw.AdjustScale(false, 2.0f);
    EXPECT_FLOAT_EQ(aw.AWCoefTable[0], 2.0f);
    EXPECT_FLOAT_EQ(aw.AWCoefTable[7], 13.0f);
    aw.AdjustScale(true, 2.0f);
    EXPECT_FLOAT_EQ(aw.AWCoefTable[7], 7.0f);
    // A factor of 0 leaves the table unchanged.
    aw.AdjustScale(false, 0);
    EXPECT_FLOAT_EQ(aw.AWCoefTable[7], 7.0f);

    // A table is refused when an entry is below 1, and below also when an entry is smaller than
    // the one before it, as 2.4 after 2.5.
    aw.AWCoefTable[0] = 0.9f;
    EXPECT_FALSE(aw.CheckAWCoefTable());
    aw.AWCoefTable = {1.5f, 2, 2.5f, 2.4f, 4, 5, 6, 7};
    EXPECT_FALSE(aw.CheckAWCoefTable());
}

TEST_F(DocOptionsTest, SpacingPresets)
{
    // The same two records go through all the presets in turn, so a preset must set what an
    // earlier one changed. The same-gap preset, for instance, has to turn the fixed barline gap on
    // again after the linear one turned it off.
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef aw;
    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef gap;

    HorzSpacingFavorites_GetParams(hsfVeryNarrow, aw, gap);
    EXPECT_FALSE(aw.bUseAWCoefTable);
    EXPECT_EQ(aw.RefDuration, sd4th);
    EXPECT_FLOAT_EQ(aw.PowerFactor, 0.9f);
    EXPECT_FLOAT_EQ(gap.Note_Note_FullBeat, 0.3f);
    EXPECT_FLOAT_EQ(gap.Note_Other, 0.1f);

    HorzSpacingFavorites_GetParams(hsfWidely, aw, gap);
    // This preset widens the defaults by 1.5: the width goes from 1.3 to 1 + 0.3 * 1.5 = 1.45, and
    // the gaps 1.0 and 0.5 become 1.5 and 0.75. The exponent moves closer to 1, from 0.6 to about
    // 0.659.
    EXPECT_FLOAT_EQ(aw.RefAWCoef, 1.45f);
    EXPECT_NEAR(aw.PowerFactor, std::pow(0.6, std::pow(1.5, -0.5)), 1e-6);
    EXPECT_FLOAT_EQ(gap.Note_Note_FullBeat, 1.5f);
    EXPECT_FLOAT_EQ(gap.Note_Other, 0.75f);

    HorzSpacingFavorites_GetParams(hsfLinear, aw, gap);
    EXPECT_FLOAT_EQ(aw.RefAWCoef, 1.1f);
    EXPECT_TRUE(aw.IsFullLinear());
    EXPECT_FALSE(gap.bNoteBarlineGapIsFixed);
    EXPECT_FLOAT_EQ(gap.Note_Barline, 1.0f);

    HorzSpacingFavorites_GetParams(hsfSameGap, aw, gap);
    EXPECT_TRUE(aw.bUseAWCoefTable);
    EXPECT_FLOAT_EQ(aw.GetAWCoef(2.0f), 3.0f);
    EXPECT_FLOAT_EQ(gap.Note_Note, 0);
    EXPECT_FLOAT_EQ(gap.Note_Barline, 0.75f);
    EXPECT_TRUE(gap.bNoteBarlineGapIsFixed);

    HorzSpacingFavorites_GetParams(hsfNormal, aw, gap);
    // The preceding preset switched the table on, so equality with a fresh record also shows that
    // the normal preset returns to the curve.
    EXPECT_FLOAT_EQ(aw.GetAWCoef(4.0f), TrecNvx4DocOptionsParam_HorzSpacing_AWCoef().GetAWCoef(4.0f));
    // The flag selects narrowing, which divides by the factor: 1 + 0.3 / 2 = 1.15 for the width
    // and 1.0 / 2 = 0.5 for the gap.
    HorzSpacingParams_Zoom(true, aw, gap, 2.0f);
    EXPECT_FLOAT_EQ(aw.RefAWCoef, 1.15f);
    EXPECT_FLOAT_EQ(gap.Note_Note_FullBeat, 0.5f);
}

// ---------------------------------------------------------------------------
// Tuplets

TEST_F(DocOptionsTest, TupletNoteDuration)
{
    const TrecNvx4Meter m24 = TrecNvx4Meter::Create(2, 4);
    const TrecNvx4Meter m68 = TrecNvx4Meter::Create(6, 8);
    struct TCase {
        int N;
        int U;
        TrecNvx4Meter Meter;
        float DV;
    };
    // The base rule is the largest power of two not above N, divided by N, times a quarter note
    // halved U times. So {7, 0} gives 4 / 7 and {6, 2} gives 4 / 6 * 0.25 = 1 / 6. In 6/8 the
    // group of five is stretched by 1.5, while the three keeps its 2/4 value. N outside 1 to 99 or
    // U outside 0 to 5 gives 0.
    const TCase cases[] = {
        {3, 1, m24, 1.0f / 3},       {3, 1, m68, 1.0f / 3},      {5, 1, m68, 2.0f / 5 * 1.5f},
        {6, 2, m68, 1.0f / 6},       {5, 1, m24, 2.0f / 5},      {1, 0, m24, 1.0f},
        {7, 0, m24, 4.0f / 7},       {8, 0, m24, 1.0f},          {99, 0, m24, 64.0f / 99},
        {100, 0, m24, 0},            {0, 0, m24, 0},             {-1, 0, m24, 0},
        {3, -1, m24, 0},             {2, 5, m24, 0.0625f / 2},   {2, 6, m24, 0},
    };
    for (const TCase& c : cases)
        EXPECT_FLOAT_EQ(Tuplet_GetNoteDV(c.N, c.U, c.Meter), c.DV) << c.N << " " << c.U;
}

// ---------------------------------------------------------------------------
// Paper and layout

TEST_F(DocOptionsTest, PaperSizesAndGeometry)
{
    struct TCase {
        float W, H;
        TNvx4PaperSize Size;
        bool bLandscape;
    };
    // The 297.005 row shows that sizes match within a small tolerance; sizes that match no known
    // format still report an orientation.
    const TCase cases[] = {
        {210, 297, psA4, false}, {297.005f, 210, psA4, true}, {176, 250, psB5, false}, {250, 176, psB5, true},
        {297, 420, psA3, false}, {420, 297, psA3, true},      {300, 200, psOther, true}, {200, 300, psOther, false},
    };
    TrecNvx4DocOptionsParam_Paper paper;
    for (const TCase& c : cases) {
        paper.Initialize(c.W, c.H, 20, 20, 20, 20);
        TNvx4PaperSize size = psOther;
        // Starting from the opposite of the expected value makes the test fail if the call leaves
        // the output untouched.
        bool bLandscape = !c.bLandscape;
        paper.GetPaperSizeAndOrientation(size, bLandscape);
        EXPECT_EQ(size, c.Size) << c.W << "x" << c.H;
        EXPECT_EQ(bLandscape, c.bLandscape) << c.W << "x" << c.H;
    }

    paper.SetToDefault();
    EXPECT_TRUE(paper.IsDefault_All());
    EXPECT_TRUE(paper.Check());
    // The margins of 20 leave 210 - 40 = 170 by 297 - 40 = 257, and the centre is 20 + 85 = 105 by
    // 20 + 128.5 = 148.5. It coincides with the paper centre only because the margins are equal.
    EXPECT_EQ(paper.GetLayoutRect(), TGPRectF(20, 20, 170, 257));
    EXPECT_EQ(paper.GetLayoutCenter(), TGPPointF(105, 148.5f));
    EXPECT_EQ(paper.GetPaperCenterPt(), TGPPointF(105, 148.5f));
    EXPECT_EQ(paper.AutoCalc_MeasureCountPerLine(), 4);

    // One zero margin is enough to make the paper invalid. The partial default checks look at
    // different fields, so the width still counts as default while the fields after the height do
    // not.
    paper.MarginTop = 0;
    EXPECT_FALSE(paper.Check());
    EXPECT_FALSE(paper.IsDefault_AfterHeight());
    EXPECT_TRUE(paper.IsDefault_Width());
    // All margins are positive here and the check still fails, so it does more than look for zero
    // margins.
    paper.Initialize(100, 100, 50, 50, 10, 10);
    EXPECT_FALSE(paper.Check());
    paper.InitializeForImportMidi_LargeHorz();
    EXPECT_EQ(paper.GetSize(), TGPSizeF(1500, 297));
}

TEST_F(DocOptionsTest, TitleBlockRectangles)
{
    TrecNvx4DocOptions& o = GetDocOptions();
    // With no reader installed the gap is zero and both rectangles are the same.
    EXPECT_EQ(o.GetLayoutRectForTitleBlock(), o.GetLayoutRect());
    DocOptions_SetTitleBlockGapReader(FiveGapReader);
    const TGPRectF r = o.GetLayoutRectForTitleBlock();
    // The gap of 5 is taken off on the left and on the right, giving 20 + 5 = 25 and 170 - 10 =
    // 160; the vertical extent does not change.
    EXPECT_FLOAT_EQ(r.X, 25);
    EXPECT_FLOAT_EQ(r.Width, 160);
    EXPECT_FLOAT_EQ(r.Y, 20);
    EXPECT_FLOAT_EQ(r.Height, 257);
    // The preview starts at the origin and keeps the full layout width of 170, although the gap
    // reader is still installed.
    EXPECT_EQ(o.GetLayoutRectForTitleBlock_Preview(), TGPRectF(0, 0, 170, 0));
}

// ---------------------------------------------------------------------------
// Arcs, chords, positions, lyrics, display aids

TEST_F(DocOptionsTest, ArcShape)
{
    TrecNvx4DocOptionsParam_Arc arc;
    EXPECT_TRUE(arc.IsDefault_All());
    // Default case: over a measure and longer than 20 mm.
    EXPECT_EQ(arc.GetArcShape(false, true, false, false, 25), assFlatFill);
    EXPECT_EQ(arc.GetArcShape(false, true, false, false, 15), assEllipseFill);
    // With the first flag set the arc turns flat at any length, even 0, so the 20 mm limit applies
    // only to the over-a-measure case.
    EXPECT_EQ(arc.GetArcShape(true, false, false, false, 0), assFlatFill);

    arc.CaseForConvertToFlat = cfactfNever;
    arc.DefaultShape = assEllipseStroke;
    // The first flag flattens the arc even under cfactfNever, and the conversion keeps the drawing
    // kind: a stroked ellipse becomes a stroked flat arc, not a filled one.
    EXPECT_EQ(arc.GetArcShape(true, false, false, false, 0), assFlatStroke);
    EXPECT_EQ(arc.GetArcShape(false, true, true, false, 99), assEllipseStroke);

    arc.CaseForConvertToFlat = cfactfWrapOrOutter;
    EXPECT_EQ(arc.GetArcShape(false, false, true, false, 0), assFlatStroke);
    // The fourth flag cancels the effect of the third, so the default shape stays.
    EXPECT_EQ(arc.GetArcShape(false, false, true, true, 0), assEllipseStroke);

    arc.DefaultShape = assFlatFill;
    EXPECT_EQ(arc.GetArcShape(false, false, false, false, 0), assFlatFill);
    EXPECT_FALSE(arc.IsDefault_All());
    // Each partial check covers only the fields after the one it names. The changed conversion
    // case lies after DefaultShape but before the length limit, so the first check fails and the
    // second passes.
    EXPECT_FALSE(arc.IsDefault_After_DefaultShape());
    EXPECT_TRUE(arc.IsDefault_After_MaxLengthForConvertToFlat());
    arc.SetToDefault();
    // Default checks compare with a tolerance, so 0.205 still passes for 0.2.
    arc.GapCoefY_Arcs = 0.205f;
    EXPECT_TRUE(arc.IsDefault_All());
}

TEST_F(DocOptionsTest, ChordRightDurationStyleRoundTrips)
{
    TrecNvx4DocOptionsParam_Chord chord;
    EXPECT_EQ(chord.GetChordRightDurationStyle(), crdsLineCommonMiddle_DotCommonMiddle);
    // The loop relies on the styles being numbered from 0 up to this last one; a style added after
    // it would not be tested.
    for (int s = 0; s <= crdsLineCommonBottom_DotCommonBottom; ++s) {
        chord.SetChordRightDurationStyle(TNvx4ChordRightDurationStyle(s));
        EXPECT_EQ(chord.GetChordRightDurationStyle(), s) << s;
    }
    chord.SetChordRightDurationStyle(crdsLineCommonBottom_DotCommonBottom);
    // A style is stored in two older fields, the flag and the position coefficient. With the flag
    // off, the coefficient acts as a style code rather than a position.
    EXPECT_FALSE(chord.bUseCommonRightDuration);
    EXPECT_FLOAT_EQ(chord.CommonRightDurationPosYCoef, 1.0f);
    // A fraction is tolerated in the code, and a value beyond the known codes, such as 12, falls
    // back to the middle style for both line and dot.
    chord.CommonRightDurationPosYCoef = 3.7f;
    EXPECT_EQ(chord.GetChordRightDurationStyle(), crdsLineCommonBottom_DotNoCommon);
    chord.CommonRightDurationPosYCoef = 12;
    EXPECT_EQ(chord.GetChordRightDurationStyle(), crdsLineCommonMiddle_DotCommonMiddle);
}

TEST_F(DocOptionsTest, AccidentalAndGracePositionsFollowTheCompactFlag)
{
    TrecNvx4DocOptions& o = GetDocOptions();
    // The odd stored value proves that the getter ignores this field: the position depends on the
    // compact flag alone.
    o.Accidental_PosCoef = {-9, -9};
    EXPECT_EQ(o.GetAccidentalPosCoef(), TGPPointF(-0.6f, -0.8f));
    EXPECT_EQ(o.GetGracePosCoef(), TGPPointF(0.1f, 0));
    o.Param_HorzSpacing_Gap.bCompactGraceAndAccidentalGapX = true;
    // Compact mode moves the accidental 0.1 closer in X, from -0.6 to -0.5, and drops the grace
    // offset of 0.1; Y is the same in both modes.
    EXPECT_EQ(o.GetAccidentalPosCoef(), TGPPointF(-0.5f, -0.8f));
    EXPECT_EQ(o.GetGracePosCoef(), TGPPointF(0, 0));
}

TEST_F(DocOptionsTest, LyricLineSpacingWithoutTheMusicFont)
{
    TrecNvx4DocOptions& o = GetDocOptions();
    // The extra spacing matches the default lyric gap of 0.2 times the digit height of 3.0.
    EXPECT_FLOAT_EQ(o.GetLyricTextLineExtraSpacing(), 0.6f);
    EXPECT_FLOAT_EQ(o.GetLyricTextLineTotalSpacing(), o.GetLyricTextLineSpacing() + 0.6f);
    EXPECT_FLOAT_EQ(o.GetLyricTextLineSpacingCoef(), o.GetLyricTextLineTotalSpacing() / 3.0f);
    o.Param_MainDigit.Height = 0;
    // With a zero digit height the coefficient is 0 instead of the result of a division by zero.
    EXPECT_EQ(o.GetLyricTextLineSpacingCoef(), 0.0f);
}

TEST(AuxInfoTest, VisibilitySets)
{
    TrecNvx4References_AuxInfo aux;
    EXPECT_TRUE(aux.BarNumber_bDraw);
    EXPECT_FALSE(aux.bShowGrid);
    EXPECT_TRUE(aux.PageSymbol_bShow);
    // Colours are ARGB with alpha in the top byte, so 0xC0 is a mostly opaque grey and 0x20 below
    // a faint tint.
    EXPECT_EQ(aux.BarNumber_Color_Normal, 0xC0808080u);
    EXPECT_EQ(aux.AttachmentsSymbol_BackColor, 0x20A52A2Au);
    EXPECT_EQ(aux.BarNumber_OffsetCoef, TGPPointF(-0.5f, -2.5f));
    aux.SetVisibleToNone();
    EXPECT_FALSE(aux.BarNumber_bDraw);
    EXPECT_FALSE(aux.AWCeofLockedMarker_bDraw);
    EXPECT_FALSE(aux.PageSymbol_bShow);
    aux.SetVisibleToAll();
    // The grid is off by default, so showing all goes further than returning to the defaults.
    EXPECT_TRUE(aux.bShowGrid);
    EXPECT_TRUE(aux.LyricVerseStart_bShow);
}

// ---------------------------------------------------------------------------
// Drawing target

TEST_F(DocOptionsTest, RestoreGoesBackOneLevelOnly)
{
    TGraphicsOnImage a, b;
    DestGraphics_Set(a.G);
    // Set keeps just one former target: after this call that is a, and b is current. The first
    // Restore brings a back; the second has nothing older to return to and leaves a in place.
    DestGraphics_Set(b.G);
    DestGraphics_Restore();
    EXPECT_EQ(DestGraphics_Get(), a.G);
    DestGraphics_Restore();
    EXPECT_EQ(DestGraphics_Get(), a.G);
}

TEST_F(DocOptionsTest, ScopeGuardPutsBothTargetsBackOnEveryPath)
{
    TGraphicsOnImage a, b, c;
    DestGraphics_Set(a.G);
    {
        // Two nested scopes go deeper than the single former-target slot, so a guard has to save
        // both fields itself and put both back when it ends.
        TNvx4DestGraphicsScope outer(b.G);
        {
            TNvx4DestGraphicsScope inner(c.G);
            EXPECT_EQ(DestGraphics_Get(), c.G);
        }
        EXPECT_EQ(DestGraphics_Get(), b.G);
    }
    EXPECT_EQ(DestGraphics_Get(), a.G);
    // The former target was null after the first Set, so this shows that the guards restored that
    // field too and not only the current target.
    EXPECT_EQ(GetDocOptions().DestGraphics_Old, nullptr);

    // Stack unwinding destroys the guard, so the target returns even when drawing fails halfway.
    EXPECT_THROW(
        {
            TNvx4DestGraphicsScope scope(b.G);
            throw std::runtime_error("failed while drawing");
        },
        std::runtime_error);
    EXPECT_EQ(DestGraphics_Get(), a.G);
}

TEST_F(DocOptionsTest, SetForDrawingPreparesTheGraphics)
{
    TGraphicsOnImage t;
    // Page unit, scale, smoothing and offset are set away from the expected values, so the checks
    // below can pass only if the scope prepared the graphics.
    t.G->SetPageUnit(UnitPixel);
    t.G->SetPageScale(3);
    t.G->SetSmoothingMode(SmoothingModeNone);
    t.G->TranslateTransform(5, 5);
    {
        TNvx4DestGraphicsScope scope(t.G, true);
        EXPECT_EQ(DestGraphics_Get(), t.G);
    }
    // These checks run after the scope has ended: the guard gives back the target references, but
    // the prepared settings stay on the graphics.
    EXPECT_EQ(t.G->GetPageUnit(), UnitMillimeter);
    EXPECT_FLOAT_EQ(t.G->GetPageScale(), 1.0f);
    EXPECT_EQ(t.G->GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(t.G->GetTextRenderingHint(), TextRenderingHintAntiAlias);
    EXPECT_TRUE(t.G->GetTransform()->GetOffsetX() == 0 && t.G->GetTransform()->GetOffsetY() == 0);
    EXPECT_EQ(DestGraphics_Get(), nullptr);
    Graphics_PrepareForDrawing(nullptr, 1); // nothing to prepare
}

TEST_F(DocOptionsTest, PointInRectWithTwoPixelTolerance)
{
    const TGPRectF r(10, 10, 5, 5);
    // The edges belong to the rectangle. With no drawing target there is no resolution to convert
    // pixels with, and 0.3 mm outside is already a miss.
    EXPECT_TRUE(PtInRect_Tolerance2Px(r, {15, 15}));
    EXPECT_FALSE(PtInRect_Tolerance2Px(r, {15.3f, 12}));
    TGraphicsOnImage t;
    DestGraphics_SetForDrawing(t.G);
    // At 96 DPI two pixels are 0.529 mm.
    EXPECT_TRUE(PtInRect_Tolerance2Px(r, {15.5f, 12}));
    EXPECT_FALSE(PtInRect_Tolerance2Px(r, {15.6f, 12}));
    // An empty rectangle can still be hit through the tolerance, here 0.5 mm away in both
    // directions.
    EXPECT_TRUE(PtInRect_Tolerance2Px(TGPRectF(10, 10, 0, 0), {10.5f, 9.5f}));
}

// ---------------------------------------------------------------------------
// Conversions and colours

TEST_F(DocOptionsTest, DigitSizeConversions)
{
    // The width is the height times the ratio, 3.0 * 0.8 = 2.4. Width coefficients are multiples
    // of 2.4 and height coefficients multiples of 3.0.
    EXPECT_EQ(GetNormalDigitSize(), TGPSizeF(2.4f, 3.0f));
    EXPECT_FLOAT_EQ(DigitWidthCoefToValue(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(Single_DigitHeightCoefToValue(0.8f), 2.4f);
    EXPECT_FLOAT_EQ(ValueToDigitWidthCoef(1.2f), 0.5f);
    float s = 1.5f;
    // This variant converts its argument in place: 1.5 / 3.0 = 0.5.
    Single_ValueToDigitHeightCoef(s);
    EXPECT_FLOAT_EQ(s, 0.5f);
    const TGPPointF p = PointF_DigitSizeCoefToPoint({1, -2});
    EXPECT_FLOAT_EQ(p.X, 2.4f);
    EXPECT_FLOAT_EQ(p.Y, -6.0f);
    const TGPPointF back = PointToDigitSizeCoef(p);
    EXPECT_FLOAT_EQ(back.X, 1);
    EXPECT_FLOAT_EQ(back.Y, -2);
    EXPECT_FLOAT_EQ(GetTenthDigitWidth(), 0.24f);
    // Without a reader the step is a quarter of the digit width, 0.25 * 2.4 = 0.6; a reader giving
    // 0.5 doubles it to 1.2.
    EXPECT_FLOAT_EQ(GetAWGridStep(), 0.6f);
    DocOptions_SetAWGridCoefReader(HalfGridReader);
    EXPECT_FLOAT_EQ(GetAWGridStep(), 1.2f);

    // A zero height makes the digit width zero as well, so both conversions must return 0 rather
    // than divide.
    GetDocOptions().Param_MainDigit.Height = 0;
    EXPECT_EQ(ValueToDigitWidthCoef(1), 0.0f);
    EXPECT_EQ(ValueToDigitHeightCoef(1), 0.0f);
}

TEST(GPColorTest, SetAlphaAndBlend)
{
    EXPECT_EQ(GPColor_SetAlpha(0xFF123456u, 0x40), 0x40123456u);
    // Blending ignores the alpha of both inputs and returns an opaque colour. A weight of 0 gives
    // the first colour and 255 the second.
    EXPECT_EQ(GPColor_Blend(0x00FF0000u, 0x800000FFu, 0), 0xFFFF0000u);
    EXPECT_EQ(GPColor_Blend(0x00FF0000u, 0x800000FFu, 255), 0xFF0000FFu);
    // Red is 255 * (255 - 128) / 255 = 127 and blue is 128. A weight above 255, as in the next
    // check, is treated as 255.
    EXPECT_EQ(GPColor_Blend(0xFFFF0000u, 0xFF0000FFu, 128), MakeGPColor(255, 127, 0, 128));
    EXPECT_EQ(GPColor_Blend(0xFFFF0000u, 0xFF0000FFu, 999), 0xFF0000FFu);
}

// ---------------------------------------------------------------------------
// The 3/8 meter rule and templates

TEST_F(DocOptionsTest, MeterRuleReadsTheOptions)
{
    TOptionReadersScope readers;
    const TrecNvx4Meter m38 = TrecNvx4Meter::Create(3, 8);
    // With the option on, the three eighths form one group of a dotted quarter, 1.5. Switched off,
    // the group is a single eighth, 0.5.
    EXPECT_FLOAT_EQ(m38.GetDurationForDVGroup(), 1.5f);
    GetDocOptions().Param_SpecialMeter.bUCDVIs4thDotForMeter38 = false;
    EXPECT_FLOAT_EQ(m38.GetDurationForDVGroup(), 0.5f);
}

TEST(TemplatesTest, ListsNamesAndDeletesByIndex)
{
    TTempProgramFolder program;
    EXPECT_EQ(Template_GetFolder(), GetProgramFolder() + "template/");
    EXPECT_EQ(Template_GetFileName("A"), GetProgramFolder() + "template/A.@nvxabc");
    // An empty name gives an empty path, not a file that consists of the extension alone.
    EXPECT_EQ(Template_GetFileName(""), "");
    // Listing comes before the template folder is created below and must yield an empty list.
    EXPECT_TRUE(Template_GetFileList().isEmpty());

    ASSERT_TRUE(QDir(GetProgramFolder()).mkpath("template/sub"));
    // Only A and B qualify: the extension matches in any letter case, c lacks the @ in its
    // extension, and D lies in a subfolder, which is not searched.
    for (const char* name : {"template/A.@nvxabc", "template/B.@NVXABC", "template/c.nvxabc", "template/sub/D.@nvxabc"})
        ASSERT_TRUE(program.WriteFile(name, "x"));
    EXPECT_EQ(Template_GetNameList(), QStringList({"A", "B"}));
    // Two names are listed, so 2 is the first index past the end; like -1 it is refused and
    // deletes nothing.
    EXPECT_FALSE(Template_DeleteByIndex(2));
    EXPECT_FALSE(Template_DeleteByIndex(-1));
    // The index refers to the name list as it is at the time of the call. After A is gone, B moves
    // from index 1 to 0, so an index kept from before would point elsewhere.
    EXPECT_TRUE(Template_DeleteByIndex(0));
    EXPECT_EQ(Template_GetNameList(), QStringList({"B"}));
}
