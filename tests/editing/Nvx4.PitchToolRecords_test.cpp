// The shared texts and tables of the key and pitch tools: the modulation
// mark's text, the degree texts and the beam grouping patterns.
#include "Nvx4.PitchToolRecords.h"

#include "ModelTestSupport.h"
#include "Nvx4.Symbol.AttachText.h"

#include <gtest/gtest.h>

TEST(PitchToolRecordsTest, TheModulationMarkText)
{
    struct TCase {
        const char* Name;
        TNvx4Key17 Key;
        bool bZhuan;
        bool bRemark;
        int32_t Prev;
        int32_t Next;
        const char* Expected;
    };
    // The degrees count seven to an octave from 0: 11 is 7 + 4, so the fifth degree of the middle
    // octave, written as a plain 5. 0 becomes 1d and 20 becomes 7g. NewKey is an index into the
    // key names, where 3 is D and 16 is B.
    const TCase cases[] = {
        {"D with both flags, 中音5 = 中音1", 3, true, true, 11, 7, "转 {1=D} (前{5}=后{1})"},
        {"flags off, C", 0, false, false, 7, 7, "{1=C}"},
        {"the defaults", 0, true, false, 7, 7, "转 {1=C}"},
        {"low and high degrees", 16, false, true, 0, 20, "{1=B} (前{1d}=后{7g})"},
        // A degree outside 0..20 drops the remark.
        {"a degree out of range", 5, true, true, 21, 7, "转 {1=bE}"},
        {"a negative degree", 8, true, true, 7, -1, "转 {1=#F}"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_AddKeyChange info;
        info.NewKey = c.Key;
        info.bIncludeZhuan = c.bZhuan;
        info.bIncludeNoteRemark = c.bRemark;
        info.PrevNote = c.Prev;
        info.NextNote = c.Next;
        QString text;
        info.ToABCText(text);
        // The expected literals are UTF-8 bytes, so they are decoded before the comparison. The
        // whole text is compared, so a changed space or brace fails as well.
        EXPECT_EQ(text, QString::fromUtf8(c.Expected));
    }
}

TEST(PitchToolRecordsTest, TheMarkSymbolIsANormalTextThatOccupiesNothing)
{
    // Declared first, so it is destroyed last and is still in place when the symbol goes.
    TCompileGlobalsScope globals;
    TrecNvx4FormInfo_AddKeyChange info;
    info.NewKey = 10;
    const std::unique_ptr<TNvx4SymbolAttachText> symbol = info.GetSymbol();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->SymbolRec.FontUsage, fuAttachText1);
    // Pins the number behind the name: an enumerator inserted ahead of it would shift the value
    // and fail here.
    EXPECT_EQ(static_cast<int>(fuAttachText1), 18);
    EXPECT_TRUE(symbol->SymbolRec.Ocupy.IsEmpty());
}

TEST(PitchToolRecordsTest, KeyAndDegreeTables)
{
    EXPECT_EQ(KeyChange_KeyNames().size(), 17);
    // Seven naturals plus a sharp and a flat spelling for each of five black keys make 17 names.
    // An index is therefore not a semitone count: D is at 3 though it lies two semitones above C.
    EXPECT_EQ(KeyChange_KeyNames().join(u' '), QStringLiteral("C #C bD D #D bE E F #F bG G #G bA A #A bB B"));
    // An assertion, because the lines below index up to 20 and must not run on a shorter list.
    ASSERT_EQ(KeyChange_DegreeNames().size(), 21);
    EXPECT_EQ(KeyChange_DegreeNames()[0], QStringLiteral("低音1"));
    EXPECT_EQ(KeyChange_DegreeNames()[7], QStringLiteral("中音1"));
    EXPECT_EQ(KeyChange_DegreeNames()[20], QStringLiteral("高音7"));
    // The index divided by 7 gives the octave mark (d, none, g) and the remainder plus 1 the
    // degree: 13 is 1 x 7 + 6, a plain 7.
    EXPECT_EQ(KeyChange_DegreeText(6), QStringLiteral("7d"));
    EXPECT_EQ(KeyChange_DegreeText(13), QStringLiteral("7"));
    EXPECT_EQ(KeyChange_DegreeText(14), QStringLiteral("1g"));
    EXPECT_EQ(KeyChange_DegreeText(21), QString());
}

TEST(PitchToolRecordsTest, BeamGroupPatternsAreFoundByTheirGroups)
{
    struct TCase {
        const char* Name;
        std::vector<int32_t> Groups;
        // The pattern's position in the table, or -1 when no pattern fits.
        int32_t Index;
    };
    const TCase cases[] = {
        {"7/8 (2+2+3)", {2, 2, 3}, 14},
        {"three 2s match no three-group pattern", {2, 2, 2}, -1},
        {"eight 3s", std::vector<int32_t>(8, 3), 2},
        {"four 1s are enough", {1, 1, 1, 1}, 0},
        {"three 1s are not", {1, 1, 1}, -1},
        {"5/8 (3+2)", {3, 2}, 5},
        {"7/8 (4+3)", {4, 3}, 12},
        {"a single group", {5}, -1},
        {"uniform 6s", std::vector<int32_t>(4, 6), -1},
        {"mixed long arrays", {2, 2, 2, 3}, -1},
        {"empty", {}, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(UnderlineGroup_FindIndex(c.Groups), c.Index);
    }
    // Every pattern is found from its own groups.
    for (int32_t i = 0; i < UnderlineGroup_PatternCount(); ++i)
        EXPECT_EQ(UnderlineGroup_FindIndex(UnderlineGroup_FromIndex(i)), i) << i;
    // Valid indexes are 0 to 14. The two neighbours, 15 and -1, give an empty group list instead
    // of failing.
    EXPECT_EQ(UnderlineGroup_PatternCount(), 15);
    // The caption ends in a space, which is part of the expected text.
    EXPECT_EQ(UnderlineGroup_Caption(14), QStringLiteral("7/8 (2+2+3) "));
    EXPECT_TRUE(UnderlineGroup_FromIndex(15).empty());
    EXPECT_TRUE(UnderlineGroup_FromIndex(-1).empty());
    TrecNvx4FormInfo_SetUnderlineGroup info;
    EXPECT_EQ(info.AUnderlineGroup, std::vector<int32_t>(8, 1));
}

TEST(PitchToolRecordsTest, BlanksAreRemovedFromDrumCharacters)
{
    EXPECT_EQ(DrumChars_RemoveBlanks(QStringLiteral(" 冬 ")), QStringLiteral("冬"));
    // A tab and the full-width space go the same way as an ordinary blank, while the braces stay.
    EXPECT_EQ(DrumChars_RemoveBlanks(QStringLiteral("C {Am}\t{G7}　0")), QStringLiteral("C{Am}{G7}0"));
    EXPECT_EQ(DrumChars_RemoveBlanks(QStringLiteral("   ")), QString());
}
