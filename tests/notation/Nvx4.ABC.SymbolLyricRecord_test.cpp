#include "Nvx4.ABC.SymbolLyricRecord.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TrecNvx4SymbolPureLyricData Data(const char* AText, TQkRange ACentred, TNvx4LyricUnderlineCounts ACounts = {})
{
    TrecNvx4SymbolPureLyricData data;
    data.Text = QString::fromUtf8(AText);
    data.TextCenteredRange = ACentred;
    data.TextUnderlineCountArray = ACounts;
    return data;
}

TEST(LyricDataTest, PartsAndValidity)
{
    const TrecNvx4SymbolPureLyricData data = Data("(女)我，", {3, 1});
    EXPECT_TRUE(data.IsValid());
    EXPECT_EQ(data.GetPrefixText(), QString::fromUtf8("(女)"));
    EXPECT_EQ(data.GetCenteredText(), QString::fromUtf8("我"));
    EXPECT_EQ(data.GetPostfixText(), QString::fromUtf8("，"));
    EXPECT_EQ(data.GetLyricText(), QString::fromUtf8("我，"));
    EXPECT_EQ(data.GetPostfixTextCharCount(), 1);
    EXPECT_FALSE(data.PrefixIsLeftBiaoDian()); // three characters
    EXPECT_TRUE(data.PostfixIsRightBiaoDian());
    EXPECT_TRUE(data.EndsWithRightBiaoDianOrMinus());
    for (const TrecNvx4SymbolPureLyricData& bad :
         {Data("", {0, 1}), Data("ab", {0, 0}), Data("ab", {1, 2}), Data("ab", {-1, 0})}) {
        EXPECT_FALSE(bad.IsValid());
        EXPECT_EQ(bad.GetLyricText(), QString());
        EXPECT_EQ(bad.GetLyricTextCharCount(), 0);
        EXPECT_EQ(bad.ToABCText(true), QString());
    }
}

TEST(LyricDataTest, CheckTrimsBlanksWithTheirCounts)
{
    TrecNvx4SymbolPureLyricData data = Data(" 我 ,", {1, 1}, {5, 1, 0, 2});
    data.Check();
    EXPECT_EQ(data.Text, QString::fromUtf8("我 ,")); // the postfix keeps its inner blank
    EXPECT_EQ(data.TextCenteredRange, TQkRange::Create(0, 1));
    EXPECT_EQ(data.TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{1, 0, 2}));

    // A text that grew by one character loses every count.
    TrecNvx4SymbolPureLyricData grown = Data("ab", {0, 1}, {2});
    grown.CheckUnderlineArray();
    EXPECT_EQ(grown.TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{0, 0}));
    EXPECT_FALSE(Data("ab", {0, 1}, {2}).IsWithUnderline());

    TrecNvx4SymbolPureLyricData trailing = Data("ab ", {0, 3});
    trailing.CheckCenteredRange();
    EXPECT_EQ(trailing.TextCenteredRange, TQkRange::Create(0, 2));
}

TEST(LyricDataTest, TotalDurationOfTheUnderlines)
{
    EXPECT_FLOAT_EQ(Data("ab", {0, 1}, {1, 0}).GetTotalDuration(), 1.5f);
    // Punctuation and blanks count nothing; counts past three count nothing.
    EXPECT_FLOAT_EQ(Data("a，b c", {0, 1}, {2, 0, 3, 0, 4}).GetTotalDuration(), 0.375f);
    // The prefix does not count.
    EXPECT_FLOAT_EQ(Data("(a", {1, 1}, {0, 1}).GetTotalDuration(), 0.5f);
    EXPECT_FLOAT_EQ(Data("ab", {0, 1}, {1}).GetTotalDuration(), 0.0f); // counts missing
}

TEST(LyricDataTest, AddBiaoDian)
{
    const struct {
        const char* Text;
        int32_t Type;
        bool bResult;
        const char* After;
    } rows[] = {
        {"花", 1, true, "花，"},
        {"花。", 1, true, "花，"},
        {"花？", 1, false, "花？"}, // closing, but not one of the eight marks
        {"花", 0, false, "花"},
        {"花 ", 8, true, "花;"},   // the trailing blank goes first
        {"love,", 0, true, "love "},
        {"花，", 0, true, "花"},
        {"花", 9, false, "花"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        TrecNvx4SymbolPureLyricData data = Data(row.Text, {0, 1});
        if (QString::fromUtf8(row.Text).startsWith(u'l'))
            data.TextCenteredRange = TQkRange::Create(0, 4);
        TrecNvx4SymbolPureLyricData probe = data;
        EXPECT_EQ(probe.AddBiaoDian(row.Type, true), row.bResult);
        EXPECT_EQ(data.AddBiaoDian(row.Type, false), row.bResult);
        EXPECT_EQ(data.Text, QString::fromUtf8(row.After));
    }
    // The underlines of the syllable stay when its punctuation changes.
    TrecNvx4SymbolPureLyricData melisma = Data("春", {0, 1}, {1});
    ASSERT_TRUE(melisma.AddBiaoDian(1, false));
    EXPECT_EQ(melisma.ToABCText(false), QString::fromUtf8("{春_，}"));
    ASSERT_TRUE(melisma.AddBiaoDian(0, false));
    EXPECT_EQ(melisma.ToABCText(false), QString::fromUtf8("{春_}"));
}

TEST(LyricDataTest, MergeJoinsEnglishWithABlank)
{
    TrecNvx4SymbolPureLyricData to = Data("to", {0, 2}, {0, 1});
    TrecNvx4SymbolPureLyricData day = Data("day", {0, 3}, {1, 1, 0});
    const TrecNvx4SymbolPureLyricData merged = to.Merge(&day, -1);
    EXPECT_EQ(merged.Text, "to day");
    EXPECT_EQ(merged.TextCenteredRange, TQkRange::Create(0, 2));
    EXPECT_EQ(merged.TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(to.Merge(&day, 2).TextUnderlineCountArray, TNvx4LyricUnderlineCounts(6, 2));

    TrecNvx4SymbolPureLyricData chun = Data("春", {0, 1});
    TrecNvx4SymbolPureLyricData feng = Data("风", {0, 1});
    EXPECT_EQ(chun.Merge(&feng, -1).Text, QString::fromUtf8("春风"));
    EXPECT_EQ(chun.Merge(&feng, -1).TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{0, 0}));
}

TEST(LyricDataTest, PrefixTextReplacesThePrefixAndItsCounts)
{
    TrecNvx4SymbolPureLyricData data = Data("(我", {1, 1}, {3, 1});
    data.SetPrefixText(QString::fromUtf8("女："));
    EXPECT_EQ(data.Text, QString::fromUtf8("女：我"));
    EXPECT_EQ(data.TextCenteredRange, TQkRange::Create(2, 1));
    EXPECT_EQ(data.TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{0, 0, 1}));
}

TEST(LyricDataTest, TextForms)
{
    const struct {
        TrecNvx4SymbolPureLyricData Data;
        const char* Text;
    } rows[] = {
        {Data("春", {0, 1}, {1}), "{春_}"},
        {Data("(ab", {1, 2}), "{([ab]}"},
        {Data("(我)", {1, 1}), "(我)"},
        {Data("love,", {0, 4}), "love,"},
        {Data("love", {0, 4}), "love "}, // a blank after a letter when asked
        {Data("我们", {0, 1}), "{我们}"},
        {Data("to day", {0, 2}), "{[to] day}"},
        {Data("to day", {0, 6}), "{[to day]}"}, // the plain form would read as two syllables
        {Data("a_b", {0, 1}, {0, 1, 0}), "{a\\x005f_b}"},
        {Data("，，", {0, 1}), "{，，}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(row.Data.ToABCText(true), QString::fromUtf8(row.Text));
    }
}

TEST(LyricDataTest, ExtraDataAndRecordFollowTheOptions)
{
    TDrawingGlobalsScope globals;
    GetDocOptions().Param_Lyric.CompressType = lctCompressY;
    GetApplicationOptions().Page.Color.Color_Lyrics_NonHighlightedMode = 0xFF102030u;
    TrecNvx4SymbolLyric rec;
    rec.SetToDefault();
    EXPECT_EQ(rec.ExtraData.CompressType, lctCompressY);
    EXPECT_TRUE(rec.IsCompress());
    EXPECT_EQ(rec.GetScaleForCompress(), (TGPPointF{1.0f, 0.8f}));
    EXPECT_EQ(rec.GetColor(), 0xFF102030u);
    rec.ExtraData.bAutoColor = false;
    rec.ExtraData.Color = 0xFFFF0000u;
    EXPECT_EQ(rec.GetColor(), 0xFFFF0000u);
    // Only the compress type differs from the defaults: written in full all the same.
    TrecNvx4LyricExtraData extra;
    extra.SetToDefault();
    EXPECT_EQ(extra.ToABCText(true), "(True,Lyric,1.00,$FF000000,True)");
}

} // namespace
