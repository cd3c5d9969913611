/*
 * Checks the value behind an attached branch: its sixteen-field text, play mode keywords, style
 * switching, text limits and the table of alignment entries. Most tests change a value through its
 * setters or public fields and then look at the written text or the style queries. The play mode
 * functions are tested apart from the record, by writing a mode and reading its keyword back. The
 * alignment table is a separate fixed-size type whose count can be set from outside, so its usable
 * count is checked as well.
 */
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AttachBranchValueTest : public ::testing::Test {
protected:
    TDrawingGlobalsScope FGlobals;
};

TEST_F(AttachBranchValueTest, DefaultValueWritesItsSixteenFields)
{
    const TrecNvx4SymbolAttachBranchValue value;
    // The -1 before the last field is the pass index in its "any" state. The empty braces are the
    // voice, the lyrics and the default transform.
    EXPECT_EQ(value.ToABCText(), "False, 4, 4, 0, {}, {}, {}, [UD], False, SubStyleNormal, Lyric, $FF000000, True, "
                                 "PlayModeAuto, -1, False");
    EXPECT_TRUE(value.GetAutoStyle());
    EXPECT_TRUE(value.recPassIndex.IsAny());
    EXPECT_EQ(value.NoteStyleIndex, TrecNvx4NoteStyleIndex());
}

TEST_F(AttachBranchValueTest, EveryFieldReachesItsText)
{
    TrecNvx4SymbolAttachBranchValue value;
    value.bAutoAlign = true;
    value.InitMeter.Initialize(6, 8);
    value.InitBeatPos_8thCount = 3;
    value.SetABCText_Voice("1 2 | 3");
    value.SetABCText_Lyrics("W1:我 们");
    value.SetScale(0.8f);
    value.Ocupy = {atotUp, atotRight};
    // One call fills two fields of the text: the force flag becomes True and the sub style becomes
    // SubStyleSmallSize.
    value.SetToSmallStyle();
    value.FontUsageForLyric = fuAttachText1;
    value.Color = 0xFF112233;
    value.bAutoColor = false;
    value.PlayMode = abpmPlayAsDrum;
    // The index starts as "any", so it has to be emptied before single passes are added. Passes
    // count from 0 but are written from 1 without a separator, so 0 and 2 give 13.
    value.recPassIndex.SetToInvalid();
    value.recPassIndex.Add(0);
    value.recPassIndex.Add(2);
    value.bHide = true;
    EXPECT_EQ(value.ToABCText(), QString::fromUtf8("True, 6, 8, 3, {1 2 | 3}, {W1:我 们}, {0.80, 0.80}, [UR], True, "
                                                   "SubStyleSmallSize, AttachText1, $FF112233, False, "
                                                   "PlayModeAsDrum, 13, True"));
    EXPECT_EQ(value.GetColor(), 0xFF112233u);
    // With automatic colour on, the stored 0xFF112233 is passed over and the page's foreground
    // colour is returned.
    value.bAutoColor = true;
    EXPECT_EQ(value.GetColor(), GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
}

TEST_F(AttachBranchValueTest, PlayModeKeywords)
{
    EXPECT_EQ(AttachBranchPlayMode_ToABCText(abpmPlayAsMelodyDiff), "PlayModeAsDiff");
    EXPECT_EQ(AttachBranchPlayMode_ToABCText(abpmPlayAsCh9), "PlayModeAsCh9");
    EXPECT_EQ(AttachBranchPlayMode_ToABCText(abpmPlayAsDrum), "PlayModeAsDrum");
    EXPECT_EQ(AttachBranchPlayMode_ToABCText(abpmPlayAsCh11), "PlayModeAsCh11");
    // A number outside the known modes is written as the automatic mode, so the text stays
    // readable.
    EXPECT_EQ(AttachBranchPlayMode_ToABCText(static_cast<TNvxAttachBranchPlayMode>(21)), "PlayModeAuto");
    // Going through the whole range shows that no two modes share a keyword: a mode written with
    // another's keyword would read back as a different number.
    for (int mode = 0; mode < AttachBranchPlayModeCount; ++mode) {
        SCOPED_TRACE(mode);
        TNvxAttachBranchPlayMode read = abpmAuto;
        ASSERT_TRUE(ABC_ParseAttachBranchPlayMode(
            AttachBranchPlayMode_ToABCText(static_cast<TNvxAttachBranchPlayMode>(mode)), read));
        EXPECT_EQ(read, mode);
    }
    // Exact case only; an unknown name leaves the mode.
    TNvxAttachBranchPlayMode mode = abpmPlayAsCh3;
    EXPECT_FALSE(ABC_ParseAttachBranchPlayMode("playmodeasdrum", mode));
    EXPECT_FALSE(ABC_ParseAttachBranchPlayMode("PlayModeAsDiff2", mode));
    EXPECT_EQ(mode, abpmPlayAsCh3);
    int32_t pass = -1;
    // A digit after PlayModeAsDiff names a pass, which the play mode parser above refuses. This
    // function returns it counted from 0, so Diff2 gives 1. Without a digit there is no pass to
    // return and it fails.
    EXPECT_TRUE(ABC_ParseAttachBranchPlayModeDiffPass("PlayModeAsDiff2", pass));
    EXPECT_EQ(pass, 1);
    EXPECT_TRUE(ABC_ParseAttachBranchPlayModeDiffPass("PlayModeAsDiff3", pass));
    EXPECT_EQ(pass, 2);
    EXPECT_FALSE(ABC_ParseAttachBranchPlayModeDiffPass("PlayModeAsDiff", pass));
}

TEST_F(AttachBranchValueTest, ToggleStyleCycles)
{
    TrecNvx4SymbolAttachBranchValue value;
    // The cycle runs from automatic to zip to small and back to automatic. The last step also puts
    // the sub style back to normal, so no small size is left behind.
    value.ToggleStyle();
    EXPECT_TRUE(value.GetZipStyle());
    value.ToggleStyle();
    EXPECT_TRUE(value.bForceUseSubStyle);
    EXPECT_EQ(value.SubStyleToForceUse, nssSmallSize);
    value.ToggleStyle();
    EXPECT_TRUE(value.GetAutoStyle());
    EXPECT_EQ(value.SubStyleToForceUse, nssNormal);
    // The grace style is not a step of the cycle, so one toggle leads straight back to automatic.
    value.bForceUseSubStyle = true;
    value.SubStyleToForceUse = nssGrace;
    value.ToggleStyle();
    EXPECT_TRUE(value.GetAutoStyle());
}

TEST_F(AttachBranchValueTest, TextsAreCutAtTheLimitAndInitializeTellsSo)
{
    TrecNvx4SymbolAttachBranchValue value;
    const QString longText(AttachBranch_MaxTextLength + 7, u'1');
    // False only reports that a text was cut. The cut voice, the lyrics, the style and the scale
    // are stored all the same.
    EXPECT_FALSE(value.Initialize(longText, "W1:a", nssZip, 0.5f));
    EXPECT_EQ(value.GetABCText_Voice().size(), AttachBranch_MaxTextLength);
    EXPECT_EQ(value.GetABCText_Lyrics(), "W1:a");
    EXPECT_TRUE(value.GetZipStyle());
    EXPECT_FLOAT_EQ(value.Transform.Sx, 0.5f);
    EXPECT_FLOAT_EQ(value.Transform.Sy, 0.5f);

    // A text of exactly the limit is not cut, so the result is true. Asking for the normal style
    // here forces it, which differs from the automatic style.
    EXPECT_TRUE(value.Initialize(longText.left(AttachBranch_MaxTextLength), "", nssNormal, 1));
    EXPECT_TRUE(value.bForceUseSubStyle);
    value.SetABCText_Lyrics(longText);
    EXPECT_EQ(value.GetABCText_Lyrics().size(), AttachBranch_MaxTextLength);
}

TEST_F(AttachBranchValueTest, AutoAlignTableTakesAtMostItsEntries)
{
    TrecNvx4AttachBranchAutoAlignInfo info;
    std::vector<TrecNvx4SymbolControlOptions_AWCoef> entries(TrecNvx4AttachBranchAutoAlignInfo::MaxSymbolCount + 50);
    // Entry i holds 1 + i, so a kept entry shows its own index. The last one kept has index 299
    // and therefore holds 300, and the 50 surplus entries are dropped.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].AWCoef = 1.0f + static_cast<float>(i);
    info.Initialize(entries);
    EXPECT_EQ(info.SymbolCount, TrecNvx4AttachBranchAutoAlignInfo::MaxSymbolCount);
    EXPECT_FLOAT_EQ(info.Symbols.back().AWCoef, 300.0f);

    // The table is reused on purpose: slot 2 held 3 from the first call and must be back at 0
    // after a shorter list.
    info.Initialize({entries[0], entries[1]});
    EXPECT_EQ(info.SymbolCount, 2);
    EXPECT_EQ(info.Symbols[2].AWCoef, 0); // the rest automatic again

    for (int32_t count : {-5, 1000}) {
        SCOPED_TRACE(count);
        // The count is a public field and can hold a value outside the table. GetUsableCount has
        // to bring it into range before it serves as a loop limit.
        info.SymbolCount = count;
        EXPECT_GE(info.GetUsableCount(), 0);
        EXPECT_LE(info.GetUsableCount(), TrecNvx4AttachBranchAutoAlignInfo::MaxSymbolCount);
    }
}

} // namespace
