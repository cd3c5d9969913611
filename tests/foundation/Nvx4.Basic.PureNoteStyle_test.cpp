/*
 * Checks how the table of note styles is worked out from the document options. The fixture writes
 * known values into the global options and calls RebuildPureNoteStyles, and the tests then look
 * styles up by main and sub style and compare sizes, positions and element boxes with hand-worked
 * numbers. Style sizes are computed at the rebuild, so a test that changes a size, scale or italic
 * option must rebuild before it reads a style again. Both the options and the styles outlive a
 * single test, which is why the fixture puts the defaults back.
 */
#include "Nvx4.Basic.PureNoteStyle.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Digit height 4, width ratio 0.6, chord scales (0.8, 0.7); defaults again afterwards.
class NoteStyleTest : public ::testing::Test {
protected:
    // SetToDefault runs first so that only the four values set here differ from the defaults. The
    // rebuild must come last, because the styles take their sizes from the options at that moment.
    void SetUp() override
    {
        TrecNvx4DocOptions& o = GetDocOptions();
        o.SetToDefault();
        o.Param_MainDigit.Height = 4.0f;
        o.Param_MainDigit.WHRatio = 0.6f;
        o.SubStyleChordScaleX = 0.8f;
        o.SubStyleChordScaleY = 0.7f;
        RebuildPureNoteStyles();
    }
    // The options are global, so restoring them without a rebuild would leave styles of height 4
    // for whatever test runs next.
    void TearDown() override
    {
        GetDocOptions().SetToDefault();
        RebuildPureNoteStyles();
    }
    // AMain defaults to 0 because the sizes do not depend on the main style. The pointer is
    // dereferenced unchecked, so callers must pass a valid pair; an invalid one throws
    // EAssertionFailed in the lookup.
    static const TrecNvx4PureNoteStyle& Style(TNvx4NoteSubStyle ASub, TNvx4NoteMainStyle AMain = 0)
    {
        return *GetPureNoteStylePtr_FromStyles(AMain, ASub);
    }
};

void ExpectRect(const TGPRectF& A, float X, float Y, float W, float H)
{
    EXPECT_NEAR(A.X, X, 1e-5f);
    EXPECT_NEAR(A.Y, Y, 1e-5f);
    EXPECT_NEAR(A.Width, W, 1e-5f);
    EXPECT_NEAR(A.Height, H, 1e-5f);
}

} // namespace

TEST_F(NoteStyleTest, NormalStyleSizes)
{
    const TrecNvx4PureNoteStyle& s = Style(nssNormal);
    EXPECT_FLOAT_EQ(s.GetDigitHeight(), 4.0f);
    // Width is height times ratio, 4 x 0.6 = 2.4. Most sizes below are shares of the height, such
    // as 1.2 x 4 = 4.8 for the accidental, while the underline width is a share of the digit
    // width, 0.8 x 2.4 = 1.92.
    EXPECT_FLOAT_EQ(s.GetDigitWidth(), 2.4f);
    EXPECT_FALSE(s.GetbItalic());
    EXPECT_FLOAT_EQ(s.GetAccidentalHeight(), 4.8f);
    EXPECT_FLOAT_EQ(s.GetAccidentalWidth(), 4.8f * 0.35f);
    EXPECT_FLOAT_EQ(s.GetAccidentalPos().X, -0.6f * 2.4f);
    EXPECT_FLOAT_EQ(s.GetAccidentalPos().Y, -3.2f);
    EXPECT_FLOAT_EQ(s.GetOctaveDotSize(), 1.0f);
    EXPECT_FLOAT_EQ(s.GetUnderLineHeight(), 0.28f);
    EXPECT_FLOAT_EQ(s.GetUnderLinesGap(), 0.8f);
    EXPECT_FLOAT_EQ(s.GetUnderLineWidth(), 1.92f);
    EXPECT_FLOAT_EQ(s.GetRightDotPos().X, 0.9f * 2.4f);
    EXPECT_FLOAT_EQ(s.GetRightDotsGap(), 2.12f);
    EXPECT_FLOAT_EQ(s.GetRightLineHeight(), 0.6f);
    EXPECT_FLOAT_EQ(s.GetRightLineY(), -2.0f);
    EXPECT_FLOAT_EQ(s.RightLinesGapCoef, 2.0f);

    // Every main style has the same rows.
    EXPECT_EQ(Style(nssGrace, 7).GetDigitSize(), Style(nssGrace, 0).GetDigitSize());
    EXPECT_EQ(TrecNvx4NoteStyleIndex::Create(3, nssZip).GetDigitSize(), Style(nssZip).GetDigitSize());
}

TEST_F(NoteStyleTest, ChordStyleKeepsItsUnderlinesAtTheNormalSize)
{
    const TrecNvx4PureNoteStyle& zip = Style(nssZip);
    // Height takes the Y scale, 4 x 0.7 = 2.8, and width the X scale, 2.4 x 0.8 = 1.92.
    EXPECT_FLOAT_EQ(zip.GetDigitHeight(), 2.8f);
    EXPECT_FLOAT_EQ(zip.GetDigitWidth(), 1.92f);
    EXPECT_FLOAT_EQ(zip.GetUnderLineHeight(), 0.28f);
    EXPECT_FLOAT_EQ(zip.GetUnderLinesGap(), 0.8f);
    EXPECT_FLOAT_EQ(zip.GetUnderLine_Digit_Gap(), 1.0f);
    // Dots and accidentals scale by sqrt(SX x SY).
    const float k = std::sqrt(0.8f * 0.7f);
    EXPECT_FLOAT_EQ(zip.GetOctaveDotSize(), 1.0f * k);
    EXPECT_FLOAT_EQ(zip.GetRightDotSize(), 1.0f * k);
    EXPECT_FLOAT_EQ(zip.GetAccidentalHeight(), 4.8f * k);
    // The underline keeps its share of the (narrower) digit width.
    EXPECT_FLOAT_EQ(zip.GetUnderLineWidth(), 0.8f * 1.92f);
    EXPECT_TRUE(Style(nssItalicZip).GetbItalic());
    EXPECT_FLOAT_EQ(Style(nssItalicZip).GetDigitHeight(), 2.8f);

    EXPECT_EQ(GetPureNoteStylePtr_Chord(2), GetPureNoteStylePtr_FromStyles(2, nssZip));
    // No rebuild follows, since the chord lookup reads the chosen sub style at each call and only
    // picks another existing entry.
    GetDocOptions().Param_Chord.NoteSubStyle = nssSmallSize;
    EXPECT_EQ(GetPureNoteStylePtr_Chord(2), GetPureNoteStylePtr_FromStyles(2, nssSmallSize));
}

TEST_F(NoteStyleTest, GraceScalesItsUnderlinesUnlikeSmallSize)
{
    // Grace applies its 0.65 to the underlines too, so their thickness drops from 0.28 to 0.182.
    // Small size shrinks the digit by 0.85 but leaves the underline at 0.28.
    const TrecNvx4PureNoteStyle& grace = Style(nssGrace);
    EXPECT_FLOAT_EQ(grace.GetDigitHeight(), 4.0f * 0.65f);
    EXPECT_FLOAT_EQ(grace.GetUnderLineHeight(), 0.28f * 0.65f);
    EXPECT_FLOAT_EQ(grace.GetUnderLinesGap(), 0.8f * 0.65f);
    EXPECT_FLOAT_EQ(grace.GetOctaveDotSize(), 1.0f * 0.65f);

    const TrecNvx4PureNoteStyle& small = Style(nssSmallSize);
    EXPECT_FLOAT_EQ(small.GetDigitHeight(), 4.0f * 0.85f);
    EXPECT_FLOAT_EQ(small.GetUnderLineHeight(), 0.28f);
    EXPECT_FALSE(small.GetbItalic());
    EXPECT_TRUE(Style(nssItalicSmallSize).GetbItalic());
    EXPECT_TRUE(Style(nssItalicNormal).GetbItalic());
    EXPECT_FLOAT_EQ(Style(nssItalicNormal).GetDigitHeight(), 4.0f);

    GetDocOptions().bSubStyleSmallSizeIsItalic = true;
    RebuildPureNoteStyles();
    EXPECT_TRUE(Style(nssSmallSize).GetbItalic());
}

// The X coefficient counts in digit widths and is negative to the left of the digit's centre, so
// -0.5 in place of the usual -0.6 brings the accidental closer.
TEST_F(NoteStyleTest, CompactFlagMovesEveryAccidentalIn)
{
    GetDocOptions().Param_HorzSpacing_Gap.bCompactGraceAndAccidentalGapX = true;
    RebuildPureNoteStyles();
    for (int sub = 0; sub < NoteSubStyleCount; ++sub)
        EXPECT_FLOAT_EQ(Style(TNvx4NoteSubStyle(sub), 5).AccidentalPosCoef.X, -0.5f) << sub;
}

// A zero scale acts as 1, giving height 4 rather than 0. Dividing by the raw zero would show up as
// an infinite or NaN coefficient, which the isfinite check rejects.
TEST_F(NoteStyleTest, ZeroScaleFromTheOptionsKeepsNormalSizes)
{
    GetDocOptions().SubStyleGraceScaleXY = 0;
    RebuildPureNoteStyles();
    const TrecNvx4PureNoteStyle& grace = Style(nssGrace);
    EXPECT_FLOAT_EQ(grace.GetDigitHeight(), 4.0f);
    EXPECT_TRUE(std::isfinite(grace.UnderLineHeightCoef));
    EXPECT_TRUE(Style(nssItalicGrace).GetbItalic());
}

TEST_F(NoteStyleTest, ElementBounds)
{
    const TrecNvx4PureNoteStyle& s = Style(nssNormal);
    // H 4, W 2.4: dot side 1, underline 1.92 x 0.28, right dots at 2.16 every 2.12.
    ExpectRect(s.GetBounds_OctaveDotHigh(0), -0.5f, -4 * 1.3f - 0.5f, 1, 1);
    // Each further high dot sits 0.33 of the height above the last: centres at -5.2 and then
    // -6.52.
    ExpectRect(s.GetBounds_OctaveDotHigh(1), -0.5f, -4 * 1.63f - 0.5f, 1, 1);
    ExpectRect(s.GetBounds_OctaveDotLow(0, 0), -0.5f, 4 * 0.27f - 0.5f, 1, 1);
    // Below the second underline by the underline-to-dot gap.
    ExpectRect(s.GetBounds_OctaveDotLow(0, 2), -0.5f, 4 * (0.2f + 0.25f + 0.3f) - 0.5f, 1, 1);
    ExpectRect(s.GetBounds_RightDot(1), 2.16f + 2.12f - 0.5f, -1.6f - 0.5f, 1, 1);
    // The first argument is the underline's index and the second the number of right dots it has
    // to cover. Index 1 is centred at 1.0 + 0.8 = 1.8, so its top is 1.66.
    ExpectRect(s.GetBounds_Underline(1, 0), -0.96f, 0.8f + 1.0f - 0.14f, 1.92f, 0.28f);
    const TGPRectF u = s.GetBounds_Underline(0, 2);
    EXPECT_FLOAT_EQ(u.X, -0.96f);
    // With two right dots the line keeps its left edge and stretches to the last dot's right edge,
    // 4.28 + 0.5 = 4.78.
    EXPECT_FLOAT_EQ(u.GetRight(), s.GetBounds_RightDot(1).GetRight());
}

TEST_F(NoteStyleTest, InvalidIndexIsAnAssertionFailure)
{
    // Create accepts the bad values; the check happens in GetStylePtr. One index has a bad main
    // style and the other a bad sub style, so each part is tested alone.
    for (const TrecNvx4NoteStyleIndex index :
         {TrecNvx4NoteStyleIndex::Create(8, nssNormal), TrecNvx4NoteStyleIndex::Create(0, TNvx4NoteSubStyle(8))}) {
        try {
            index.GetStylePtr();
            ADD_FAILURE() << "no assertion failure";
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(std::string(e.what()), "GetPureNoteStylePtr Assert Failure.");
            EXPECT_EQ(std::string(e.GetUnitName()), "Nvx4.Basic.PureNoteStyle");
        }
    }
    EXPECT_THROW(GetPureNoteStylePtr_FromStyles(0, TNvx4NoteSubStyle(200)), EAssertionFailed);
}

TEST_F(NoteStyleTest, RebuildFollowsTheOptions)
{
    GetDocOptions().Param_MainDigit.Height = 5.0f;
    GetDocOptions().Param_MainDigit.Face = dfFace3;
    // Still 4 although the option already says 5, because the styles change only at the rebuild.
    EXPECT_FLOAT_EQ(Style(nssNormal).GetDigitHeight(), 4.0f);
    RebuildPureNoteStyles();
    EXPECT_FLOAT_EQ(Style(nssNormal, 6).GetDigitHeight(), 5.0f);
    EXPECT_EQ(Style(nssZip, 6).GetDigitFace(), dfFace3);
}
