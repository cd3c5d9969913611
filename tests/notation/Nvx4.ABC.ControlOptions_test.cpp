/*
 * Checks the braces group that starts with "C:" in both directions, from option values to text and
 * back. Options builds the values: WrittenForms sends them through ToABCText, ReadTable compares
 * them with what ABC_Parse_ControlOptionsInBraces puts into info.Value, and the last test chains
 * the two. The hide level and underline connect keywords and the scaling in ChangeAWCoef have
 * tests of their own. Readers report the index of the last character they took, not the one after
 * it. The tests share no state and may run in any order.
 */
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

TrecNvx4SymbolControlOptions Options(float AW, std::initializer_list<float> Spacing, TNvx4SymbolHideLevel Hide,
                                     TNvx4UnderlineConnectType Connect)
{
    TrecNvx4SymbolControlOptions o;
    o.AWCoef.AWCoef = AW;
    // Copies without a bounds check, so Spacing must not hold more entries than the array, which
    // is written as seven numbers. Entries left out keep their default: {0.4f} is expected as
    // 0.400 followed by six zeros.
    std::copy(Spacing.begin(), Spacing.end(), o.AWCoef.RightLineSpacingCoefArray.begin());
    o.HideLevel = Hide;
    o.UnderlineConnectType = Connect;
    return o;
}

TEST(ABCControlOptionsTest, WrittenForms)
{
    // Options that are all default give no text at all, not "{C:0}".
    EXPECT_EQ(Options(0, {}, shlNone, ulctAuto).ToABCText(), "");
    EXPECT_EQ(Options(1.5f, {}, shlNone, ulctAuto).ToABCText(), "{C:1.500}");
    // The coefficient has to be there before a hide level can follow, so an unlocked one is
    // written as a plain 0, without decimals.
    EXPECT_EQ(Options(0, {}, shlDigitOnly, ulctAuto).ToABCText(), "{C:0,DigitExclude}");
    EXPECT_EQ(Options(2, {0.5f, 0.5f}, shlNone, ulctAuto).ToABCText(), "{C:2.000(0.500,0.500,0,0,0,0,0)}");
    // A connect keyword is read only in the place after a hide level, so the default level is
    // spelled out as All to fill that place.
    EXPECT_EQ(Options(0, {}, shlNone, ulctAlwaysUnconnect).ToABCText(), "{C:0,All,Unconnect}");
    // Spacing locked without a locked coefficient is not default.
    EXPECT_EQ(Options(0, {0.4f}, shlNone, ulctAuto).ToABCText(), "{C:0.000(0.400,0,0,0,0,0,0)}");
}

TEST(ABCControlOptionsTest, ChangeAWCoefScalesALockedSpacing)
{
    TrecNvx4SymbolControlOptions_AWCoef aw;
    aw.InitializeToLock(1.5f);
    aw.RightLineSpacingCoefArray.fill(0.5f);
    // The spacing follows the ratio of new to old coefficient: 3.0 / 1.5 = 2, so each 0.5 becomes
    // 1.0.
    aw.ChangeAWCoef(3.0f);
    EXPECT_FLOAT_EQ(aw.AWCoef, 3.0f);
    for (float coef : aw.RightLineSpacingCoefArray)
        EXPECT_FLOAT_EQ(coef, 1.0f);

    TrecNvx4SymbolControlOptions_AWCoef unlocked;
    unlocked.RightLineSpacingCoefArray.fill(0.5f);
    unlocked.ChangeAWCoef(2.0f); // not locked before: the spacing is dropped
    EXPECT_FLOAT_EQ(unlocked.AWCoef, 2.0f);
    EXPECT_FALSE(unlocked.RightLineSpacingCoefIsLocked());
    // Zero means not locked. With the spacing already dropped by the call before, nothing differs
    // from the default any more.
    unlocked.ChangeAWCoef(0);
    EXPECT_TRUE(unlocked.IsDefault());
}

TEST(ABCControlOptionsTest, KeywordsTakeTheLongestMatchInAnyCase)
{
    // The keyword is the opposite of the level it gives: "None" reads as shlAll, "all" as shlNone,
    // "Note" as shlOther. End is inclusive, so the 14 characters of "UnderlineOnly2" end at 13.
    struct Case {
        QString Text;
        TNvx4SymbolHideLevel Level;
        int32_t End;
    } cases[] = {
        {"UnderlineOnly2", shlDurationExclude2, 13}, {"underlineonly", shlDurationExclude, 12},
        {"None", shlAll, 3},                         {"all", shlNone, 2},
        {"Note", shlOther, 3},                       {"Other", shlNote, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TNvx4SymbolHideLevel level = shlAll;
        int32_t end = -1;
        ASSERT_TRUE(ABC_ParseSymbolHideLevel(c.Text, Whole(c.Text), level, end));
        EXPECT_EQ(level, c.Level);
        EXPECT_EQ(end, c.End);
    }
    TNvx4SymbolHideLevel level = shlAll;
    int32_t end = 0;
    // Level and end go in as shlAll and 0, so the two checks below prove that a failed read resets
    // both.
    EXPECT_FALSE(ABC_ParseSymbolHideLevel("Nothing", Whole("Nothing"), level, end));
    EXPECT_EQ(level, shlNone);
    EXPECT_EQ(end, -1);

    TNvx4UnderlineConnectType connect = ulctAuto;
    EXPECT_TRUE(ABC_ParseUnderlineConnectType("UNCONNECT", Whole("UNCONNECT"), connect, end));
    EXPECT_EQ(connect, ulctAlwaysUnconnect);
    // Needs enum values that run from 0 without gaps; a new value whose keyword does not read back
    // fails here.
    for (int k = 0; k < UnderlineConnectTypeCount; ++k) {
        const QString text = UnderlineConnectType_ToABCText(static_cast<TNvx4UnderlineConnectType>(k));
        ASSERT_TRUE(ABC_ParseUnderlineConnectType(text, Whole(text), connect, end));
        EXPECT_EQ(connect, k);
    }
    for (int k = 0; k < SymbolHideLevelCount; ++k) {
        const QString text = SymbolHideLevel_ToABCText(static_cast<TNvx4SymbolHideLevel>(k));
        ASSERT_TRUE(ABC_ParseSymbolHideLevel(text, Whole(text), level, end));
        EXPECT_EQ(level, k);
    }
}

TEST(ABCControlOptionsTest, ReadTable)
{
    struct Case {
        QString Text;
        bool bOk;
        TrecNvx4SymbolControlOptions Value;
    } cases[] = {
        {"{C:0.5}", true, Options(0.5f, {}, shlNone, ulctAuto)},
        {"{c:0.5,None}", true, Options(0.5f, {}, shlAll, ulctAuto)},
        {"{C:0.5(1,2)}", true, Options(0.5f, {1, 2}, shlNone, ulctAuto)},
        {"{C:1.000,all}", true, Options(1, {}, shlNone, ulctAuto)},
        {"{C:1, 2}", true, Options(1, {}, shlNone, ulctAuto)},            // "2" is no hide keyword
        {"{C:1,x,Connect}", true, Options(1, {}, shlNone, ulctAuto)},     // connect only after a hide level
        {"{C:1( 1 ,-2, 3)}", true, Options(1, {1}, shlNone, ulctAuto)},   // a negative entry stops the list
        {"{C:1(1,2,3,4,5,6,7,8)}", true, Options(1, {1, 2, 3, 4, 5, 6, 7}, shlNone, ulctAuto)},
        {"{C:-0.005}", true, Options(-0.005f, {}, shlNone, ulctAuto)},    // within the tolerance
        // written with three decimals as zero: read as zero (not locked)
        {"{C:0.0000002}", true, Options(0, {}, shlNone, ulctAuto)},
        {"{C:-0.0004(0.0003,2)}", true, Options(0, {0, 2}, shlNone, ulctAuto)},
        {"{C:0,Note,Unconnect}", true, Options(0, {}, shlOther, ulctAlwaysUnconnect)},
        {"{C:-0.5}", false, {}},
        {"{C:}", false, {}},
        {"{C:x}", false, {}},
        {"{D:1}", false, {}},
        {"{}", false, {}},
        {"{C:1", false, {}},
        {"C:1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4ABCParseInfo_SymbolControlOptions info;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_ControlOptionsInBraces(c.Text, Whole(c.Text), info, end), c.bOk);
        // Compared before bOk is looked at: rows that fail hold a default value, so a failed read
        // must leave default options behind.
        EXPECT_EQ(info.Value, c.Value);
        if (!c.bOk) {
            EXPECT_EQ(end, -1);
            EXPECT_FALSE(info.Header.IsValid());
            continue;
        }
        EXPECT_EQ(end, c.Text.size() - 1);
        EXPECT_EQ(info.Header.aType, pitSymbolControlOptions);
        TQkRange token;
        EXPECT_TRUE(TokenItems_GetRange(info.Header.TokenItems, ttControlOptions, token));
        // The token spans the whole group, both braces included.
        EXPECT_EQ(token, Whole(c.Text));
    }
}

TEST(ABCControlOptionsTest, WhatIsWrittenReadsBack)
{
    // The writer keeps three decimals, so these numbers have no more than that; a longer fraction
    // would not come back equal.
    const TrecNvx4SymbolControlOptions values[] = {
        Options(1.25f, {}, shlNone, ulctAuto),
        Options(0, {}, shlDurationExclude2, ulctAuto),
        Options(2, {0.5f, 0.25f, 0, 0, 0, 0, 1.125f}, shlDigitOnly2, ulctAlwaysConnect),
        Options(0, {0.4f}, shlNone, ulctAlwaysUnconnect),
        Options(0.75f, {}, shlOther, ulctAuto),
    };
    for (const auto& v : values) {
        const QString text = v.ToABCText();
        SCOPED_TRACE(text.toStdString());
        // Inside a longer text: the group is read from its "{" and ends at its "}".
        const QString line = "5" + text + "6";
        TrecNvx4ABCParseInfo_SymbolControlOptions info;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_ControlOptionsInBraces(line, TQkRange::Create2(1, line.size() - 1), info, end));
        EXPECT_EQ(info.Value, v);
        // The end counts from the start of the line, not of the range: "5{C:1.250}6" has 11
        // characters and its "}" is at 9.
        EXPECT_EQ(end, line.size() - 2);
    }
}

} // namespace
