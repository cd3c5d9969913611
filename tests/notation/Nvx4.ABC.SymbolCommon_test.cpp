#include "Nvx4.ABC.SymbolCommon.h"

#include <gtest/gtest.h>

namespace {

TQkRange Whole(const QString& s) { return TQkRange::Create(0, static_cast<int32_t>(s.size())); }

TEST(ABCHorzLocationTest, ReadTable)
{
    struct Case {
        QString Text;
        bool bOk;
        TNvx4ABCHorzLocationType Type;
        int32_t F1, F2;
        float Pos;
    } cases[] = {
        {"@3L", true, hltAbsLocate_Barline, 2, 1, 0},      {"@3r", true, hltAbsLocate_Barline, 2, 0, 0},
        {"@3", false, hltNone, 0, 0, 0},                   {"@0L", false, hltNone, 0, 0, 0},
        {"@3x", false, hltNone, 0, 0, 0},                  {"@2.50", true, hltAbsLocate_MeasurePos, 0, 0, 1.5f},
        {"@0.5", false, hltNone, 0, 0, 0},                 {"@2,1", true, hltAbsLocate_BarlineAndNote, 1, 0, 0},
        {"@2,0", false, hltNone, 0, 0, 0},                 {"@@5", true, hltAbsLocate_BasicIndex, 4, 0, 0},
        {"@@0", false, hltNone, 0, 0, 0},                  {"||/", true, hltRelLocate_BarlineAndNote, 2, 1, 0},
        {"/|/", true, hltRelLocate_BarlineAndNote, 1, 2, 0}, {"x", false, hltNone, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4HorzLocation loc;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_HorzLocation(c.Text, Whole(c.Text), loc, end), c.bOk);
        EXPECT_EQ(loc.aType, c.Type);
        if (!c.bOk) {
            EXPECT_EQ(end, -1);
            continue;
        }
        EXPECT_EQ(end, c.Text.size() - 1);
        EXPECT_EQ(loc.Field1, c.F1);
        EXPECT_EQ(loc.Field2, c.F2);
        EXPECT_FLOAT_EQ(loc.MeasurePos, c.Pos);
    }
}

TEST(ABCHorzLocationTest, WriteAndReadBack)
{
    std::vector<TrecNvx4HorzLocation> locations(6);
    locations[0].InitializeToAbsLocate_Barline(4, true);
    locations[1].InitializeToAbsLocate_Barline(0, false);
    locations[2].InitializeToAbsLocate_MeasurePos(2.25f);
    locations[3].InitializeToAbsLocate_BarlineAndNote(0, 7);
    locations[4].InitializeToAbsLocate_BasicIndex(11);
    locations[5].InitializeToRelLocate_BarlineAndNote(1, 3);
    for (const auto& loc : locations) {
        const QString text = loc.ToABCText();
        TrecNvx4HorzLocation back;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_HorzLocation(text, Whole(text), back, end)) << text.toStdString();
        EXPECT_EQ(back, loc) << text.toStdString();
    }
    TrecNvx4HorzLocation rel;
    rel.InitializeToSkipNoteCount(3);
    EXPECT_EQ(rel.ToABCText(), "///");
    TrecNvx4HorzLocation adjusted;
    EXPECT_TRUE(rel.AdjustForRelBarlineNote(2, adjusted));
    EXPECT_EQ(adjusted.GetRelLocate_BarlineAndNote_NotesCount(), 5);
    EXPECT_FALSE(locations[0].AdjustForRelBarlineNote(2, adjusted));
}

TEST(ABCVersePrefixTest, ReadTable)
{
    struct Case {
        QString Text;
        bool bOk;
        int32_t Number, Count;
        bool bShow;
    } cases[] = {
        {"W:", true, 0, 1, false},           {"W1:", true, 0, 1, false},         {"w2-3:", true, 1, 3, false},
        {"W1-0:", false, 0, 1, false},       {"W0:", false, 0, 1, false},        {"W1@1,1:", true, 0, 1, false},
        {"W1(True)@1,1:", true, 0, 1, true}, {"W1(x)@1,1:", false, 0, 1, false}, {"W1(True):", false, 0, 1, false},
        {"W", false, 0, 1, false},           {"V:", false, 0, 1, false},         {"W1@1,1", false, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4LyricVersePrefix_WithParseInfo prefix;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_LyricVersePrefix(c.Text, Whole(c.Text), prefix, end), c.bOk);
        EXPECT_EQ(prefix.IsValid(), c.bOk);
        if (!c.bOk)
            continue;
        EXPECT_EQ(end, c.Text.size() - 1);
        EXPECT_EQ(prefix.Header.aType, pitLocationPrefix);
        EXPECT_EQ(prefix.Header.ABCTextRange, Whole(c.Text));
        EXPECT_EQ(prefix.Value.VertInfo.VerseNumber, c.Number);
        EXPECT_EQ(prefix.Value.VertInfo.VerseCount, c.Count);
        EXPECT_EQ(prefix.Value.VertInfo.bShowVerseNumber, c.bShow);
    }
}

TEST(ABCVersePrefixTest, FullPrefixReadsBackWhatIsWritten)
{
    TrecNvx4LyricVersePrefix value;
    value.SetToDefault();
    value.VertInfo.Initialize(2, 3, true, true, 1.5f);
    value.HorzLocation.InitializeToAbsLocate_Barline(3, true);
    value.ExtraInfo.bOcupy = false;
    value.ExtraInfo.FontUsage = fuLyricExtra2;
    value.ExtraInfo.Scale = 0.75f;
    value.ExtraInfo.Color = 0xFF112233u;
    value.ExtraInfo.bAutoColor = false;
    const QString text = value.ToABCText(true);
    EXPECT_EQ(text, "W3-3(True,True,2.5)@4L(False,LyricExtra2,0.75,$FF112233,False):");
    TrecNvx4LyricVersePrefix_WithParseInfo back;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_LyricVersePrefix(text, Whole(text), back, end));
    EXPECT_EQ(back.Value, value);

    TrecNvx4LyricVersePrefix simple;
    simple.SetToDefault();
    EXPECT_EQ(simple.ToABCText(true), "W1@1,1:");
    EXPECT_EQ(simple.ToABCText(false), "W1@1,1(True,Lyric,1.00,$FF000000,True):");
}

TEST(ABCVersePrefixTest, VertInfoRules)
{
    TrecNvx4LyricVersePrefix_VertInfo v;
    v.SetToDefault();
    EXPECT_FALSE(v.IsCompound());
    v.Initialize(0, 2, false, false, 0);
    EXPECT_TRUE(v.IsCompound());
    EXPECT_EQ(v.GetVerseNumberRange(), TQkRange::Create(0, 2));
    v.Initialize(1, 1, false, true, 3);
    EXPECT_FLOAT_EQ(v.GetRealVertLocation(), 3);
    EXPECT_TRUE(v.RealVertLocationNotSameWithVerseNumber());
    EXPECT_EQ(v.ToABCText(), "W2(False,True,4.0)");
}

TEST(ABCSymbolHeaderTest, TokensAndHeader)
{
    TrecNvx4ABCParseInfo_SymbolHeader header;
    EXPECT_FALSE(header.IsValid());
    TokenItems_Add(header.TokenItems, ttNumber, TQkRange::Create(3, 2));
    TokenItems_Add(header.TokenItems, ttBool, TQkRange::Create(6, 4));
    TokenItems_Add(header.TokenItems, ttNumber, TQkRange::Create(11, 1));
    TQkRange r;
    EXPECT_TRUE(TokenItems_GetRange(header.TokenItems, ttNumber, r));
    EXPECT_EQ(r, TQkRange::Create(3, 2));
    EXPECT_FALSE(TokenItems_GetRange(header.TokenItems, ttRotate, r));
    EXPECT_EQ(r, TQkRange::Invalid());
    header.InitializeToLyrics(TQkRange::Create(0, 3));
    EXPECT_TRUE(header.IsValid());
    EXPECT_TRUE(header.TokenItems.empty());
    header.SetToInvalid();
    EXPECT_EQ(header.ABCTextRange, TQkRange::Invalid());
}

} // namespace
