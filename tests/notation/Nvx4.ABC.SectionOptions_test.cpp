/*
 * Checks that option lines such as "Paper = 200, 300" are parsed into an item, applied to the
 * document options and written back as text. Most tests go through the fixture's Parse helpers,
 * which hand a whole line to ABC_ParseOptionItem and check the reported end index on the way. The
 * options are shared state reached through GetDocOptions(), so what one Parse applies is still
 * there for the next one in the same test until SetToDefault() is called. The last test builds a
 * TNvx4ABCBuffer from a complete document, where reading the lines and applying them are two
 * separate steps.
 */
#include "Nvx4.ABC.SectionOptions.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.Buffer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts from the default document options and puts them back.
class ABCOptionsTest : public ::testing::Test {
protected:
    // With bOnlyParse left false, a successful call also changes the document options. The end
    // index must be the last character of the item, or -1 when the line is refused. That check
    // sits here so that the tests using this helper get it without asking.
    static bool Parse(const QString& ALine, TrecNvx4ABCParseInfo_OptionItem& AItem, bool bOnlyParse = false)
    {
        int32_t end = -1;
        const bool bOk = ABC_ParseOptionItem(ALine, Whole(ALine), AItem, bOnlyParse, end);
        EXPECT_EQ(end, bOk ? AItem.Header.ABCTextRange.GetEndIndex() : -1);
        return bOk;
    }
    // For tests that look only at the options afterwards; the item is dropped, but the line is
    // still applied.
    static bool Parse(const QString& ALine)
    {
        TrecNvx4ABCParseInfo_OptionItem item;
        return Parse(ALine, item);
    }
    static TrecNvx4DocOptions& Options() { return GetDocOptions(); }

    // gtest builds a new fixture object for every test, so this scope opens before the test body
    // and closes after it.
    TDrawingGlobalsScope FGlobals;
};

// Takes each row through four steps: parse without applying, parse and apply, write, and read the
// written text again.
TEST_F(ABCOptionsTest, EveryGroupReadsAppliesAndWritesBack)
{
    // Written can differ from Line, since writing normalises keyword case, Booleans and the number
    // of decimals: "accomp = subStyleGrace" becomes "Accomp = SubStyleGrace" and "SpecialMeter =
    // 0" becomes "SpecialMeter = False".
    struct Case {
        const char* Line;
        const char* Written;
        // Has to be false for the default options and true once the line is applied, so a new row
        // must test a value that differs from its default.
        std::function<bool(const TrecNvx4DocOptions&)> Applied;
    } cases[] = {
        {"Digit = 2, 3.5, 0.75", "Digit = 2, 3.50, 0.75",
         [](const TrecNvx4DocOptions& o) { return o.Param_MainDigit.Face == dfFace2 && o.Param_MainDigit.Height == 3.5f; }},
        {"Paper = 250, 176, 10, 11, 12, 13.5", "Paper = 250.00, 176.00, 10.00, 11.00, 12.00, 13.50",
         [](const TrecNvx4DocOptions& o) { return o.Param_Paper.MarginBottom == 13.5f; }},
        {"HorzSpacing_AW = 8th, 1.5, 0.5, True, 1, 2, 3, 4, 5, 6, 7, 8",
         "HorzSpacing_AW = 8th, 1.500, 0.500, True, 1.000,2.000,3.000,4.000,5.000,6.000,7.000,8.000",
         [](const TrecNvx4DocOptions& o) { return o.Param_HorzSpacing_AW.AWCoefTable[7] == 8; }},
        {"HorzSpacing_Gap = 0.1, 1.1, 0.8, 1.2, 0.6, False, True, True",
         "HorzSpacing_Gap = 0.100, 1.100, 0.800, 1.200, 0.600, False, True, True",
         [](const TrecNvx4DocOptions& o) { return o.Param_HorzSpacing_Gap.bCompactAccompMarkerGapX; }},
        {"VertSpacing = -1, 0.5, 0.25, 3", "VertSpacing = -1.00, 0.50, 0.25, 3.00",
         [](const TrecNvx4DocOptions& o) { return o.Param_VertSpacing.GapCoef_TitleBlock_Score == -1; }},
        {"FitFactor = 2, False, 1.5, False", "FitFactor = 2.00, False, 1.50, False",
         [](const TrecNvx4DocOptions& o) { return !o.Param_FitFactor.bFitHeightForLastPage; }},
        {"Arc = 3, 9, 30, 0.5, 0.1", "Arc = 3, 9, 30.0, 0.50, 0.10",
         [](const TrecNvx4DocOptions& o) { return o.Param_Arc.DefaultShape == assFlatStroke; }},
        {"accomp = subStyleGrace, True", "Accomp = SubStyleGrace, True",
         [](const TrecNvx4DocOptions& o) { return o.Param_Accomp.NoteSubStyle == nssGrace; }},
        {"Chord = SubStyleItalicZip, False, 0.25, True, 0.5, 2, True",
         "Chord = SubStyleItalicZip, False, 0.25, True, 0.50, 2.00, True",
         [](const TrecNvx4DocOptions& o) { return o.Param_Chord.NoteSpacing.SpacingCoef_NonGapMode == 2; }},
        {"DrumChar = 0.1, 0.2, 0.3, 0.4, 1.5, 0.9", "DrumChar = 0.10, 0.20, 0.30, 0.40, 1.50, 0.90",
         [](const TrecNvx4DocOptions& o) { return o.Param_DrumPitchChar.ExternalFont_ScaleX == 0.9f; }},
        {"Lyric = False, 0.5, 1.5, 1", "Lyric = False, 0.5, 1.5, 1",
         [](const TrecNvx4DocOptions& o) { return o.Param_Lyric.CompressType == lctCompressX; }},
        {"SpecialMeter = 0", "SpecialMeter = False",
         [](const TrecNvx4DocOptions& o) { return !o.Param_SpecialMeter.bUCDVIs4thDotForMeter38; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        // The lambda keeps the parse-only item out of the second pass and hands back just its
        // type. It uses EXPECT_TRUE because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        const TNvx4SectionOptionItemType type = [&] {
            TrecNvx4ABCParseInfo_OptionItem item;
            EXPECT_TRUE(Parse(line, item, true));
            return item.ItemType;
        }();
        // Only parsing leaves the options alone.
        EXPECT_FALSE(c.Applied(Options()));

        TrecNvx4ABCParseInfo_OptionItem item;
        ASSERT_TRUE(Parse(line, item));
        EXPECT_TRUE(c.Applied(Options()));
        EXPECT_EQ(item.ItemType, type);
        EXPECT_EQ(item.Header.aType, pitOption);
        // The name and every value (the line holds the group's maximum).
        EXPECT_EQ(item.Header.TokenItems.size(), 1 + SectionOptionItemType_GetInfo(type).MaxValueCount);
        EXPECT_EQ(item.Header.ABCTextRange, TQkRange::Create(0, line.size()));
        EXPECT_EQ(item.ToABCText(), c.Written);

        // Written text must read back to the same text, otherwise repeated saving would change a
        // document. Parsing alone is enough for that, so the options are not touched again.
        TrecNvx4ABCParseInfo_OptionItem back;
        ASSERT_TRUE(Parse(item.ToABCText(), back, true));
        EXPECT_EQ(back.ToABCText(), c.Written);
        // Gives the next row the default options, which its check before applying relies on.
        Options().SetToDefault();
    }
}

// The return value tells whether the text counts as an option line, not whether its values were
// applied. Refused groups therefore still return true below, and the options have to be checked
// separately.
TEST_F(ABCOptionsTest, GroupsAreAppliedOnlyWhenEveryValueHolds)
{
    // A name in lower case with one value: the rest keeps its defaults.
    EXPECT_TRUE(Parse("paper = 200"));
    EXPECT_EQ(Options().Param_Paper.Width, 200);
    EXPECT_EQ(Options().Param_Paper.Height, 297);
    EXPECT_EQ(Options().Param_Paper.MarginLeft, 20);

    // An option line whose group is refused: a width of 8 is not above 10.
    Options().SetToDefault();
    EXPECT_TRUE(Parse("Paper = 8, 297"));
    EXPECT_EQ(Options().Param_Paper.Width, 210);
    // The values before a refused one stay in the item.
    TrecNvx4ABCParseInfo_OptionItem item;
    // The width of 200 is good but the height of 5 is refused, so the group as a whole does not
    // reach the options and the width there stays 210.
    EXPECT_TRUE(Parse("Paper = 200, 5", item));
    EXPECT_EQ(item.Param_Paper.Width, 200);
    // The name and the width; the refused height gets no token.
    EXPECT_EQ(item.Header.TokenItems.size(), 2);
    EXPECT_EQ(Options().Param_Paper.Width, 210);

    // Fitting needs four values to be an option line; a fifth is ignored.
    EXPECT_FALSE(Parse("FitFactor = 2, True"));
    EXPECT_TRUE(Parse("FitFactor = 5, False, 4, False, 9", item));
    EXPECT_EQ(Options().Param_FitFactor.MaxFactorForFitWidth, 5);
    EXPECT_EQ(Options().Param_FitFactor.MaxFactorForFitHeight, 4);
    // The name and four values; the extra 9 gets no token.
    EXPECT_EQ(item.Header.TokenItems.size(), 5);

    // A number is read from the start of its value.
    EXPECT_TRUE(Parse("Digit = 1, 3.5mm"));
    EXPECT_EQ(Options().Param_MainDigit.Height, 3.5f);
    EXPECT_EQ(GetPureNoteStylePtr_FromStyles(0, nssNormal)->GetDigitHeight(), 3.5f) << "note styles rebuilt";
    // A face beyond the font's eight digit sets is refused.
    for (const char* line : {"Digit = 8", "Digit = 10, 5", "Digit = -1"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(Parse(line));
        EXPECT_EQ(Options().Param_MainDigit.Face, dfFace1);
        EXPECT_EQ(Options().Param_MainDigit.Height, 3.5f);
    }

    // Four values are below the drum characters' minimum of five.
    EXPECT_TRUE(Parse("DrumChar = 1, 2, 3, 4"));
    EXPECT_EQ(Options().Param_DrumPitchChar.CoreFont_Scale, 1.0f);

    // A compress type outside the enumeration is stored as the first one.
    Options().Param_Lyric.CompressType = lctCompressY;
    // The type was set to lctCompressY beforehand, so finding lctNormal afterwards proves that the
    // line wrote it.
    EXPECT_TRUE(Parse("Lyric = True, 1, 2, 7"));
    EXPECT_EQ(Options().Param_Lyric.CompressType, lctNormal);
    // The third value of the same line is stored, so a type out of range does not refuse the group
    // the way a bad paper size does.
    EXPECT_EQ(Options().Param_Lyric.GapBetweenEnglishLyrics, 2);
}

TEST_F(ABCOptionsTest, SpacingTableAndReferenceDuration)
{
    // A fresh record to compare with, independent of what the lines below do to the shared
    // options.
    const TrecNvx4DocOptionsParam_HorzSpacing_AWCoef defaults;
    // The table switched on with its first two entries; the others keep the
    // default table, not one computed from the line's parameters.
    EXPECT_TRUE(Parse("HorzSpacing_AW = 8th, 1.3, 0.6, True, 1, 2"));
    // A reference into the live options, so the checks after the later Parse calls see their
    // results without fetching it again.
    const auto& aw = Options().Param_HorzSpacing_AW;
    EXPECT_EQ(aw.RefDuration, sd8th);
    EXPECT_TRUE(aw.bUseAWCoefTable);
    EXPECT_EQ(aw.AWCoefTable[0], 1);
    EXPECT_EQ(aw.AWCoefTable[1], 2);
    for (size_t i = 2; i < aw.AWCoefTable.size(); ++i)
        EXPECT_EQ(aw.AWCoefTable[i], defaults.AWCoefTable[i]) << i;

    // An unknown duration stands for a sixteenth and is no error.
    EXPECT_TRUE(Parse("HorzSpacing_AW = 32th, 1.5"));
    EXPECT_EQ(aw.RefDuration, sd16th);
    EXPECT_EQ(aw.RefAWCoef, 1.5f);
    // The line before switched the table on. This one ends after its second value and the table is
    // off again, so a value left out does not keep the current setting.
    EXPECT_FALSE(aw.bUseAWCoefTable);
    // An entry below 1 refuses the whole group.
    EXPECT_TRUE(Parse("HorzSpacing_AW = 4th, 2, 0.5, True, 1, 0.5"));
    // The line names 4th, yet the duration from the previous line remains, because the table's
    // second entry of 0.5 held back the values before it as well.
    EXPECT_EQ(aw.RefDuration, sd16th);
}

TEST_F(ABCOptionsTest, LinesThatAreNoOptionLines)
{
    // The lines fail for different reasons: a name that merely begins like a known one, no equals
    // sign, nothing or only blanks after it, no name, and an unknown name.
    for (const char* line : {"Papers = 200", "Paper 200", "Paper =", "Paper =  ", "= 200", "Margin = 5", ""}) {
        SCOPED_TRACE(line);
        TrecNvx4ABCParseInfo_OptionItem item;
        EXPECT_FALSE(Parse(QString::fromUtf8(line), item));
        EXPECT_FALSE(item.Header.IsValid());
    }
    // The item covers the name and the values accepted; a blank value stops it.
    const QString line = "  HorzSpacing_Gap  = 0.5 , , 1";
    TrecNvx4ABCParseInfo_OptionItem item;
    ASSERT_TRUE(Parse(line, item));
    EXPECT_EQ(item.ItemType, soitHorzSpacing_Gap);
    EXPECT_EQ(item.NameRange, TQkRange::Create(2, 15));
    // Splitting at the commas counts the blank value too, so there are three ranges although only
    // 0.5 is accepted.
    EXPECT_EQ(item.ValueRanges.size(), 3u);
    // The name starts at index 2 and "0.5" occupies 21 to 23, so the item runs from 2 to 23.
    // Create2 takes the last index, whereas Create takes a length.
    EXPECT_EQ(item.Header.ABCTextRange, TQkRange::Create2(2, line.indexOf("0.5") + 2));
    EXPECT_EQ(item.Header.TokenItems[0], (TrecNvx4ABCTokenInfoItem{ttOpionName, TQkRange::Create(2, 15)}));
    EXPECT_EQ(Options().Param_HorzSpacing_Gap.Note_Note, 0);
}

// Writing drops trailing values that equal their defaults, and a group with nothing but defaults
// gives an empty string instead of a line.
TEST_F(ABCOptionsTest, PaperAndArcLeaveOutTheirDefaults)
{
    TrecNvx4ABCParseInfo_OptionItem item;
    item.Initialize_Paper();
    EXPECT_EQ(item.ToABCText(), "");
    item.Param_Paper.Initialize(250, 176, 20, 20, 20, 20);
    // All four margins are at the default of 20, so the size stands alone.
    EXPECT_EQ(item.ToABCText(), "Paper = 250.00, 176.00");
    // A fractional size survives a save.
    item.Param_Paper.Initialize(210.5f, 297, 20, 12.25f, 20, 20);
    // One changed margin brings back all four, since a value is known only by its place in the
    // line.
    EXPECT_EQ(item.ToABCText(), "Paper = 210.50, 297.00, 20.00, 12.25, 20.00, 20.00");

    item.Initialize_Arc();
    EXPECT_EQ(item.ToABCText(), "");
    item.Param_Arc.DefaultShape = assEllipseStroke;
    EXPECT_EQ(item.ToABCText(), "Arc = 1");
    item.Param_Arc.MaxLengthForConvertToFlat = 25;
    // The 4 is still the default but has to be written to keep 25.0 in third place; the two values
    // after it are dropped.
    EXPECT_EQ(item.ToABCText(), "Arc = 1, 4, 25.0");
    // Values spelled out in the line but equal to the defaults are left out on writing as well.
    ASSERT_TRUE(Parse("Arc = 0, 4, 20", item));
    EXPECT_EQ(item.ToABCText(), "");
}

// Covers a section with a trailing block comment, a line that is no option and two Paper lines, of
// which the later must win.
TEST_F(ABCOptionsTest, DocumentAppliesItsOptionLinesInOrder)
{
    const QString text = Doc({
        ".Options",
        "Paper = 200 /* narrow */",
        "not an option",
        "Lyric = True, 1, 2, 2",
        "Paper = 220, 300",
        ".Voice",
        "1",
    });
    TNvx4ABCBuffer buffer(text);
    EXPECT_EQ(buffer.LineTypeArray[1], altSectionOptions_Item);
    // The line stays part of the section but adds no item, which is why three items come from four
    // lines.
    EXPECT_EQ(buffer.LineTypeArray[2], altSectionOptions_Continue);
    ASSERT_EQ(buffer.Section_Options.GetCount(), 3);
    EXPECT_EQ(buffer.Section_Options.Buffer[1].ItemType, soitLyric);
    // The section runs from its ".Options" heading to the last digit of 300, without the line
    // break and ".Voice" after it.
    EXPECT_EQ(buffer.GetABCTextFromRange(buffer.Section_Options.ABCTextRange_All),
              text.mid(0, text.indexOf("300") + 3));
    // Scanning reads the lines without applying them.
    EXPECT_EQ(Options().Param_Paper.Width, 210);
    // Applies the items from first to last: width 200 is set first and then replaced by 220.
    buffer.UpdateOptions();
    EXPECT_EQ(Options().Param_Paper.Width, 220);
    EXPECT_EQ(Options().Param_Paper.Height, 300);
    EXPECT_EQ(Options().Param_Lyric.CompressType, lctCompressY);
}

} // namespace
