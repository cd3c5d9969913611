/*
 * Checks how a score text is cut into lines, how each line gets a type from the section it stands
 * in, and how the sections are then parsed into fonts, verses and voice records. Several tests
 * share one numbered fixture and compare line indexes with it; the others build small documents
 * for one rule each. Character positions refer to the stored text, in which lines end with a
 * single CR, and so do the edits the buffer proposes. Those edits come back as replacement items,
 * which the tests apply to the source text before comparing the whole result.
 */
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.MeterAndKey.h"

#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A document with all seven sections, comments that nest and span lines, an
// unknown section, a repeated section and lines before any section.
const QString& Fixture()
{
    // Built once and shared by the tests. The numbers at the right are the line indexes that the
    // tests below expect, so a line added in the middle shifts them all; new cases are easier to
    // put in a document of their own.
    static const QString text = Doc({
        "// ************** NVX-ABC File Ver 1.0 (for Tonlet v6.20f) **************", // 0 before any section
        "W1:",                                    // 1 verse prefix before any section
        "V:",                                     // 2 voice prefix before any section
        "",                                       // 3
        ".Options",                               // 4
        "anything",                               // 5
        "/* a /* nested */",                      // 6 comment spanning lines
        "still comment */",                       // 7
        ".Fonts",                                 // 8
        "Lyric = SimSun",                         // 9 no size: no font item
        "lyric = SimSun, 5.5, [B]",               // 10
        "  Title = 微软雅黑 , 6.00  /* c */",     // 11
        ".Title",                                 // 12
        "Title = x",                              // 13
        "  .voice  /* x */",                      // 14 the .Voice name line
        "1 2 3",                                  // 15
        "V:",                                     // 16 voice prefix line
        "5 6",                                    // 17
        ".Words",                                 // 18
        "ni hao",                                 // 19 plain lyrics line
        "W2:",                                    // 20 verse prefix line
        "a b",                                    // 21
        ".Attachments",                           // 22
        ".Extra",                                 // 23 unknown section
        "text",                                   // 24
        ".Voice2",                                // 25 unknown as well
        ".Voice",                                 // 26 second voice section: ignored
        "7",                                      // 27
        ".Page",                                  // 28
        ".Page",                                  // 29 repeated name line restarts the range
        "p",                                      // 30
    });
    return text;
}

TEST(ABCBufferTest, LineTypesOfTheFixture)
{
    TNvx4ABCBuffer buffer(Fixture());
    ASSERT_EQ(buffer.GetABCLinesCount(), 31);
    const std::vector<std::pair<int, TNvx4ABCLineType>> expected{
        {0, altSectionNone_PrefixNone},
        {1, altSectionNone_LyricsPrefix_Start},
        {2, altSectionNone_PrefixVoice_Start},
        {3, altEmptyOrComment},
        {4, altSectionOptions_Start},
        {5, altSectionOptions_Continue},
        {6, altEmptyOrComment},
        {7, altEmptyOrComment},
        {8, altSectionFonts_Start},
        {9, altSectionFonts_Continue},
        {10, altSectionFonts_Item},
        {11, altSectionFonts_Item},
        {12, altSectionTitle_Start},
        {13, altSectionTitle_Item},
        {14, altSectionVoice_Start},
        {15, altSectionVoice_Continue},
        {16, altSectionVoice_Prefix_Start},
        {17, altSectionVoice_Prefix_Continue},
        {18, altSectionLyrics_Start},
        {19, altSectionLyrics_Continue},
        {20, altSectionLyrics_Prefix_Start},
        {21, altSectionLyrics_Prefix_Continue},
        {22, altSectionAttachments_Start},
        {23, altSectionUnknown_Start},
        {24, altSectionUnknown_Continue},
        {25, altSectionUnknown_Start},
        {26, altSectionVoice_Start},
        {27, altSectionVoice_Prefix_Continue},
        {28, altSectionPage_Start},
        {29, altSectionPage_Start},
        {30, altSectionPage_Continue},
    };
    for (const auto& [line, type] : expected)
        EXPECT_EQ(buffer.LineTypeArray[line], type) << "line " << line;
    EXPECT_FALSE(buffer.NoKeyWord());
}

TEST(ABCBufferTest, SectionLineRanges)
{
    TNvx4ABCBuffer buffer(Fixture());
    EXPECT_EQ(buffer.GetLineIndexRange_SectionOptions(), TQkRange::Create2(4, 7));
    EXPECT_EQ(buffer.GetLineIndexRange_SectionFonts(), TQkRange::Create2(8, 11));
    EXPECT_EQ(buffer.GetLineIndexRange_SectionTitle(), TQkRange::Create2(12, 13));
    EXPECT_EQ(buffer.GetLineIndexRange_SectionVoice(), TQkRange::Create2(14, 17)); // the second .Voice is ignored
    EXPECT_EQ(buffer.GetLineIndexRange_SectionLyrics(), TQkRange::Create2(18, 21));
    EXPECT_EQ(buffer.GetLineIndexRange_SectionAttachments(), TQkRange::Create2(22, 22));
    // Starts at 29 and not at 28: the second .Page directly after the first begins the section
    // again.
    EXPECT_EQ(buffer.GetLineIndexRange_SectionPage(), TQkRange::Create2(29, 30));
    EXPECT_EQ(buffer.GetLastNonEmptyLine_Section(astOptions), 7);
    EXPECT_EQ(buffer.GetLastNonEmptyLine_Section(astAttachments), 22);
}

TEST(ABCBufferTest, FontsSectionItems)
{
    TNvx4ABCBuffer buffer(Fixture());
    const auto& fonts = buffer.Section_Fonts;
    ASSERT_EQ(fonts.GetCount(), 2);
    EXPECT_EQ(fonts.Buffer[0].FontUsage, fuLyric);
    EXPECT_EQ(fonts.Buffer[0].FontInfo.FamilyName, "SimSun");
    EXPECT_FLOAT_EQ(fonts.Buffer[0].FontInfo.Size, 5.5f);
    EXPECT_EQ(fonts.Buffer[0].FontInfo.Style, FontStyleBold);
    EXPECT_EQ(fonts.Buffer[1].FontUsage, fuTitle);
    EXPECT_EQ(fonts.Buffer[1].FontInfo.FamilyName, QString::fromUtf8("微软雅黑"));
    // No style in brackets means regular.
    EXPECT_EQ(fonts.Buffer[1].FontInfo.Style, FontStyleRegular);
    EXPECT_EQ(buffer.GetABCTextFromRange(fonts.ABCTextRange_SectionName), ".Fonts");
    // from the name to the end of the last item, not over its comment
    const QString all = buffer.GetABCTextFromRange(fonts.ABCTextRange_All);
    EXPECT_TRUE(all.startsWith(".Fonts"));
    EXPECT_TRUE(all.endsWith("6.00")) << all.toStdString();
    // Writing an item back tidies it: the blank before the comma goes, the size gets two decimals
    // and a regular style is left out.
    EXPECT_EQ(fonts.Buffer[1].ToABCText(), QString::fromUtf8("Title = 微软雅黑, 6.00"));
}

TEST(ABCBufferTest, FontItemRefusals)
{
    // In order: no size, no family, a size of zero, a size that is no number, an unknown usage and
    // no usage at all.
    for (const char* line : {"Lyric = SimSun", "Lyric = , 3", "Lyric = SimSun, 0", "Lyric = SimSun, x",
                             "LyricX = SimSun, 3", "= SimSun, 3"}) {
        const QString t = line;
        TrecNvx4ABCParseInfo_FontInfo item;
        int32_t end = -1;
        EXPECT_FALSE(ABC_Parse_FontItem(t, Whole(t), item, end)) << line;
    }
    // The usage is matched without regard to case, and a style that cannot be read does not spoil
    // the rest of the item.
    const QString t = "LYRICPREFIX = Arial, 3, [Q]";
    TrecNvx4ABCParseInfo_FontInfo item;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_FontItem(t, Whole(t), item, end));
    EXPECT_EQ(item.FontUsage, fuLyricPrefix);
    EXPECT_EQ(item.FontInfo.Style, FontStyleRegular); // a style that does not read is ignored
    // The end is the index of the last character, included in the item, so the ignored [Q] is
    // still consumed as part of it.
    EXPECT_EQ(end, static_cast<int32_t>(t.size()) - 1);
}

TEST(ABCBufferTest, SectionNamesAndRecords)
{
    TNvx4ABCBuffer buffer(Fixture());
    // The range covers the name as it was typed, in lower case and without the two blanks in front
    // of it.
    EXPECT_EQ(buffer.GetABCTextFromRange(buffer.Section_Voice.ABCTextRange_SectionName), ".voice");
    EXPECT_EQ(buffer.GetABCTextFromRange(buffer.Section_Voice.PrefixRange), "V:");
    EXPECT_EQ(buffer.GetABCTextFromRange(buffer.Section_Page.ABCTextRange_SectionName), ".Page");
    EXPECT_EQ(buffer.Section_Page.ABCTextRange_SectionName.StartIndex,
              buffer.LineRangeArray[29].StartIndex); // the repeated name line
    // This range counts lines, while the section name ranges above count characters.
    EXPECT_EQ(buffer.Section_Options.ABCTextRange_Line, TQkRange::Create2(4, 7));

    // The first lyrics line met is the prefix line before any section, so the
    // plain line of .Words opens no default verse: it continues verse 1.
    const auto& verses = buffer.Section_Lyrics.VerseBuffer;
    ASSERT_EQ(verses.size(), 2u);
    // Verse numbers count from 0, so W1: is 0 and W2: is 1.
    EXPECT_EQ(verses[0].VersePrefix.Value.VertInfo.VerseNumber, 0);
    EXPECT_EQ(verses[1].VersePrefix.Value.VertInfo.VerseNumber, 1);
    // A verse's text begins at its prefix, so it includes the prefix line and the CR after it.
    EXPECT_EQ(buffer.GetABCTextFromRange(verses[1].ABCTextRange), "W2:\ra b");
    EXPECT_EQ(verses[0].LyricsArray.size(), 2u); // «ni», «hao»

    // The opposite order: with no prefix line before it, the plain line opens a default verse, and
    // W2: then adds a second one.
    TNvx4ABCBuffer plainFirst(Doc({".Words", "ni hao", "W2:", "x"}));
    ASSERT_EQ(plainFirst.Section_Lyrics.VerseBuffer.size(), 2u);
    EXPECT_EQ(plainFirst.Section_Lyrics.VerseBuffer[0].VersePrefix.Header.aType, pitLocationPrefix);
    // Create takes a start and a length. The default verse has no prefix in the text, so its range
    // is empty and stands where the lyrics begin: six characters of .Words and the CR put that at
    // 7.
    EXPECT_EQ(plainFirst.Section_Lyrics.VerseBuffer[0].VersePrefix.Header.ABCTextRange, TQkRange::Create(7, 0));
}

TEST(ABCBufferTest, EdgeCasesOfTheSectionTest)
{
    {
        TNvx4ABCBuffer buffer(Doc({"// ************** NVX-ABC File Ver 1.0 (for Tonlet v6.20f) **************"}));
        ASSERT_EQ(buffer.GetABCLinesCount(), 1);
        EXPECT_EQ(buffer.LineTypeArray[0], altSectionNone_PrefixNone);
        EXPECT_TRUE(buffer.NoKeyWord());
        // A section that does not occur keeps an invalid range, which is what tells it apart from
        // an empty one.
        EXPECT_EQ(buffer.Section_Voice.ABCTextRange_SectionName, TQkRange::Invalid());
    }
    {
        // A name must stand alone on its line: the x after .Voice makes it ordinary text before
        // any section. Comments do not count, so .Page is found behind one, and the .Voice within
        // it is not seen. A longer name such as .Voice2 is a section of its own, not .Voice.
        TNvx4ABCBuffer buffer(Doc({".Voice x", "/* .Voice */ .Page", ".Voice2 /* c */"}));
        EXPECT_EQ(buffer.LineTypeArray[0], altSectionNone_PrefixNone);
        EXPECT_EQ(buffer.LineTypeArray[1], altSectionPage_Start);
        EXPECT_EQ(buffer.LineTypeArray[2], altSectionUnknown_Start);
    }
    {
        TNvx4ABCBuffer buffer(Doc({".Voice", "/* a", "b */", "1"}));
        EXPECT_EQ(buffer.LineTypeArray[1], altEmptyOrComment);
        EXPECT_EQ(buffer.LineTypeArray[2], altEmptyOrComment);
        EXPECT_TRUE(buffer.LineWithCommnet(2));
        EXPECT_FALSE(buffer.LineWithNonCommnet(2));
        EXPECT_TRUE(buffer.LineIsNonEmpy(2));
        // The comment is closed by now, so the state does not leak into the next line.
        EXPECT_FALSE(buffer.LineWithCommnet(3));
    }
    {
        // Braces are needed: with round brackets this would declare a function instead of a
        // buffer.
        TNvx4ABCBuffer buffer{QString()};
        EXPECT_EQ(buffer.GetABCLinesCount(), 0);
        EXPECT_TRUE(buffer.NoKeyWord());
    }
}

TEST(ABCBufferTest, LineFeedsAreRemovedAndPositionsMapToLines)
{
    // The LF is dropped on reading, so the later positions count one character less than in the
    // string passed in.
    TNvx4ABCBuffer buffer(QString("ab\r\ncd\r"));
    EXPECT_EQ(buffer.GetABCText(), "ab\rcd\r");
    // Two lines, although the caret after the last CR is reported on row 2 below: rows of the
    // caret can be one more than the lines.
    EXPECT_EQ(buffer.GetABCLinesCount(), 2);
    int32_t row = -1, col = -1;
    // Every caret position of "ab\rcd\r": the caret before the final CR is
    // still on the last line; only the one after it opens a new line.
    const struct {
        int32_t Pos, Row, Col;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1}, {5, 1, 2}, {6, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pos);
        ASSERT_TRUE(buffer.GetRowColFromPos(c.Pos, row, col));
        EXPECT_EQ(row, c.Row);
        EXPECT_EQ(col, c.Col);
        EXPECT_EQ(buffer.GetLineIndexFromPos(c.Pos), c.Row);
    }
    // With no CR at the end, the caret after the last character stays on row 1, at column 2.
    TNvx4ABCBuffer noBreak(QString("ab\rcd"));
    ASSERT_TRUE(noBreak.GetRowColFromPos(5, row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
}

TEST(ABCBufferTest, TidyingReplacements)
{
    const QString text = Doc({".Voice", "1", "  ", "/* c */ 2", "", "3", ".Attachments", "", "x", "  ", "y"});
    TNvx4ABCBuffer buffer(text);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(buffer.FormatSectionVoice_RemoveBlankLines(items));
    // Both the line of two blanks and the empty one go, while a line that holds a comment stays.
    // The blank lines under .Attachments are left alone, as the call is limited to its section.
    EXPECT_EQ(ABCTextReplaceItems_ApplyToText(text, items),
              Doc({".Voice", "1", "/* c */ 2", "3", ".Attachments", "", "x", "  ", "y"}));
    ASSERT_TRUE(buffer.FormatSectionAttachments_RemoveBlankLines(items));
    // Two and not four: the call fills the list anew and does not add to the voice items already
    // in it.
    EXPECT_EQ(items.size(), 2u);
    // The section runs from its name to the note 3, so the comment lies inside it.
    ASSERT_TRUE(buffer.FormatSectionVoice_RemoveComment(items));
    // The blank lines are here again because the items are applied to the original text, which no
    // earlier call has changed. Only the comment itself goes; the blank after it stays before the
    // 2.
    EXPECT_EQ(ABCTextReplaceItems_ApplyToText(text, items),
              Doc({".Voice", "1", "  ", " 2", "", "3", ".Attachments", "", "x", "  ", "y"}));
    // A comment after the last symbol stays.
    TNvx4ABCBuffer trailing(Doc({".Voice", "1 /* c */"}));
    // False means that there is nothing to replace.
    EXPECT_FALSE(trailing.FormatSectionVoice_RemoveComment(items));
}

// The records of a buffer as text: kind, characters, tokens.
QString RecordsText(const TNvx4ABCBuffer& ABuffer)
{
    QStringList lines;
    for (const auto& record : ABuffer.Section_Voice.Buffer) {
        QString line = QString::number(record->Header.aType) + u' ' + ABuffer.GetABCTextFromRange(record->Header.ABCTextRange);
        for (const auto& token : record->Header.TokenItems)
            line += QStringLiteral(" %1@%2,%3").arg(token.aType).arg(token.ABCTextRange.StartIndex).arg(token.ABCTextRange.Length);
        lines.append(line);
    }
    // No line break follows the last record, so a count of breaks is one less than the number of
    // records.
    return lines.join(u'\n');
}

// Each buffer reads into its own pool: a second buffer read while the first
// is alive gives the same records as reading them one after the other, and
// the first keeps its records while the second comes and goes.
TEST(ABCBufferTest, TwoBuffersReadAtOnceGiveTheirOwnRecords)
{
    const QString first = Doc({".Voice", "1_ 2_ 3/4 #4gg_. [135]- {C:0.5}", "{12}3_. (5 6) x中 0 b7,."});
    const QString second = Doc({".Voice", "V:", "6/8 5 - 3. 2_ {DunYin}1{C:0.50} X{ab}", "7d__ | 1"});
    QString firstAlone, secondAlone;
    {
        // Read within its own block, so the buffer is gone before the next one is built; the two
        // strings are the reference for the reads that overlap.
        const TNvx4ABCBuffer a(first);
        firstAlone = RecordsText(a);
    }
    {
        const TNvx4ABCBuffer b(second);
        secondAlone = RecordsText(b);
    }
    // 10 breaks stand for 11 records and 8 for 9. Without this check the comparisons below would
    // also pass if nothing had been read.
    ASSERT_EQ(firstAlone.count(u'\n'), 10);
    ASSERT_EQ(secondAlone.count(u'\n'), 8);
    // Stays alive to the end of the test, while the buffer for the second text is created,
    // destroyed and created again.
    const TNvx4ABCBuffer a(first);
    {
        const TNvx4ABCBuffer b(second);
        EXPECT_EQ(RecordsText(b), secondAlone);
        EXPECT_EQ(RecordsText(a), firstAlone);
    }
    const TNvx4ABCBuffer again(second);
    // Checked once more after one buffer was destroyed and another built, either of which could
    // disturb records held in common storage.
    EXPECT_EQ(RecordsText(a), firstAlone);
    EXPECT_EQ(RecordsText(again), secondAlone);
}

TEST(ABCBufferTest, VoiceSectionYieldsMeterRecords)
{
    // Mixes meters with text that must give no record: the unknown letters, the 6/8 behind two
    // slashes, the 5/8 in a comment and the 2/4 under .Words. Letters directly after a meter do
    // not spoil it: 2/4q still reads as 2/4.
    const QString text = Doc({
        ".Voice",
        "3/4 qyz 4/4{C:1.200} 2/4q //6/8 /* 5/8 */ 12/8{C:0,None}",
        "V:",
        "  3/8  ",
        ".Words",
        "2/4",
    });
    TNvx4ABCBuffer buffer(text);
    const auto& voice = buffer.Section_Voice;
    // One row per record in text order. The number in {C:...} becomes AWCoef and is 0 when absent.
    // The word None in the second place reads as the hide level shlAll, while no word at all gives
    // shlNone.
    struct Expected {
        const char* Text;
        TrecNvx4Meter Meter;
        float AWCoef;
        TNvx4SymbolHideLevel Hide;
    } expected[] = {
        {"3/4", {3, 4}, 0, shlNone},
        {"4/4{C:1.200}", {4, 4}, 1.2f, shlNone},
        {"2/4", {2, 4}, 0, shlNone},
        {"12/8{C:0,None}", {12, 8}, 0, shlAll},
        {"3/8", {3, 8}, 0, shlNone},
    };
    ASSERT_EQ(voice.GetCount(), static_cast<int32_t>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // The buffer holds records of different kinds through a common base, so the cast gives
        // null for anything but a meter.
        const auto* meter = dynamic_cast<const TrecNvx4ABCParseInfo_Meter*>(voice.Buffer[i].get());
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->Header.aType, pitMeter);
        EXPECT_EQ(buffer.GetABCTextFromRange(meter->Header.ABCTextRange), expected[i].Text);
        EXPECT_EQ(meter->Value.Meter, expected[i].Meter);
        EXPECT_FLOAT_EQ(meter->Value.ControlOptions.AWCoef.AWCoef, expected[i].AWCoef);
        EXPECT_EQ(meter->Value.ControlOptions.HideLevel, expected[i].Hide);
    }
    // The section runs from its name to the last symbol read.
    EXPECT_EQ(voice.ABCTextRange_All.StartIndex, 0);
    // The last symbol is 3/8, three characters long, so its last index is its start plus 2. The
    // blanks after it lie outside the range.
    EXPECT_EQ(voice.ABCTextRange_All.GetEndIndex(), text.indexOf("3/8") + 2);
}

} // namespace

namespace {

TEST(ABCBufferTest, AppendingASymbolAddsAVoiceLine)
{
    // The LFs are removed here as well, because the buffer drops them and the position in its
    // replacement item would otherwise not fit this text.
    const QString emptyDoc = TNvx4ABCBuffer::CreateEmptyDoc().replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QString emptyDocAppended = emptyDoc;
    // The line « $ » stays and the new symbol gets a line after it.
    emptyDocAppended.replace(QStringLiteral("\r $ \r"), QStringLiteral("\r $ \r5 $ \r"));
    struct TCase {
        const char* Name;
        QString Text;
        QString Expected;
    };
    // The symbol goes in with a $ of its own and a line break where one is needed. A text with
    // sections but no .Voice gets one at its end. With no section names the bare symbol is put at
    // the very end, so 1 2 becomes 1 25.
    const TCase cases[] = {
        {"the new document's line « $» holds a return already", emptyDoc, emptyDocAppended},
        {"a voice section without symbols", Doc({".Voice", "", ".Words"}), Doc({".Voice", "5 $", "", ".Words"})},
        {"after the last voice line", Doc({".Voice", "1 2 3 $", "", ".Words"}),
         Doc({".Voice", "1 2 3 $", "5 $ ", "", ".Words"})},
        {"a last line without its line break", Doc({".Voice", "1 2 3 $"}), Doc({".Voice", "1 2 3 $", "5 $ ", ""})},
        {"a new voice section", Doc({".Words", "a"}), Doc({".Words", "a", ".Voice", "5 $", "", ""})},
        {"no section names at all", QStringLiteral("1 2"), QStringLiteral("1 25")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNvx4ABCBuffer buffer(c.Text);
        // The method returns a single replacement item, and the braces make a list of one from it.
        EXPECT_EQ(ABCTextReplaceItems_ApplyToText(c.Text, {buffer.SectionVoice_AppendSymbol(QStringLiteral("5"))}),
                  c.Expected);
    }
}

TEST(ABCBufferTest, VoiceInsertPositions)
{
    const QString text = Doc({".Voice", "1 2", ".Words"});
    TNvx4ABCBuffer buffer(text);
    // The two position queries exclude each other: this one answers only for a section without
    // symbols, the next only for one that has some, and -1 means not applicable.
    EXPECT_EQ(buffer.SectionVoice_GetInsertPosWhenBufferIsEmtpy(), -1);
    // The position just behind the last symbol, before its line break: the 2 is at 9, so 10.
    EXPECT_EQ(buffer.SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy(), text.indexOf(u'2') + 1);
    EXPECT_EQ(buffer.GetNextLineStart(0), 7);
    EXPECT_EQ(buffer.GetNextLineStart(2), text.size());
    EXPECT_EQ(buffer.GetNextLineStart(3), -1);
    TNvx4ABCBuffer empty(Doc({".Voice", "", ".Words"}));
    // Without symbols the insert position is the start of the line after the name: six characters
    // and a CR, so 7.
    EXPECT_EQ(empty.SectionVoice_GetInsertPosWhenBufferIsEmtpy(), 7);
    EXPECT_EQ(empty.SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy(), -1);
}

} // namespace
