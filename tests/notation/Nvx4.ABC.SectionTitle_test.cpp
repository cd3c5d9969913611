/*
 * Checks the title section: single lines read into a TrecNvx4SectionTitleItem, and the
 * TrecNvx4SectionTitleBuffer that gathers them, writes them back and answers questions about key,
 * meter and tempo. The buffer keeps each item as plain text, braces included, and the musical
 * values are found in braced parts such as {1=D,3/4}. Changing the key or the tempo therefore
 * means editing that text. The default line positions depend on bTitleBlockLargeFont in the record
 * shared through GetReferences(), which is why the fixture saves, resets and restores it.
 */
#include "Nvx4.ABC.SectionTitle.h"

#include "Nvx4.ABC.Buffer.h"
#include "NotationTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

namespace {

// Starts every test in a document of the newer file version and puts the
// per-run record back afterwards.
class SectionTitleTest : public ::testing::Test {
protected:
    // The copy is taken in the initialiser, before the body resets the record; the other way round
    // the old values would be lost.
    SectionTitleTest() : FSaved(GetReferences()) { GetReferences().SetToDefault(); }
    ~SectionTitleTest() override { GetReferences() = FSaved; }

    // Call this before creating a buffer, as the default line positions follow the flag.
    static void SetNewFileVersion(bool bNew) { GetReferences().bTitleBlockLargeFont = bNew; }

    // The other texts stay empty and the line positions keep their defaults. AText is read as
    // UTF-8, since the titles hold Chinese characters.
    static TrecNvx4SectionTitleBuffer BufferWith(TNvx4SectionTitleItemType AType, const char* AText)
    {
        TrecNvx4SectionTitleBuffer buffer;
        buffer.InitializeToSingleItem(AType, QString::fromUtf8(AText));
        return buffer;
    }

private:
    // Must be a copy; a reference would follow the reset and have nothing to put back.
    TrecNvx4References FSaved;
};

} // namespace

TEST_F(SectionTitleTest, ItemsRead)
{
    // The text is what follows the first equals sign, without outer blanks. "KeyAndMeters = 1=C"
    // therefore gives "1=C", and braces stay part of the text.
    struct Case {
        const char* Line;
        TNvx4SectionTitleItemType Type;
        const char* Text;
    } cases[] = {
        {"Title = 我的歌", tbitTitle, "我的歌"},
        {"title=x", tbitTitle, "x"},
        {"  SubTitle2 =  a, b  ", tbitSubTitle2, "a, b"},
        {"SubTitle = {x}", tbitSubTitle, "{x}"},
        {"Expression =", tbitExpression, ""},
        {"KeyAndMeters = 1=C", tbitKeyAndMeters, "1=C"},
        {"Intro foo = y", tbitIntro, "y"}, // the key is followed by a blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        TrecNvx4SectionTitleItem item;
        TNvx4ABCTokenInfoItems tokens;
        int32_t end = -1;
        ASSERT_TRUE(item.FromABCText(line, Whole(line), tokens, end));
        EXPECT_EQ(item.ItemType, c.Type);
        EXPECT_EQ(item.ABCText, QString::fromUtf8(c.Text));
        ASSERT_NE(TokenItems_Find(tokens, ttTitleItemName), nullptr);
        TQkRange text;
        // An empty text is still a good item. It gets no text token, and the end index is that of
        // the equals sign, 11 for "Expression =".
        if (item.ABCText.isEmpty()) {
            EXPECT_FALSE(TokenItems_GetRange(tokens, ttTitleItemText, text));
            EXPECT_EQ(line[end], u'=');
        } else {
            ASSERT_TRUE(TokenItems_GetRange(tokens, ttTitleItemText, text));
            EXPECT_EQ(line.mid(text.StartIndex, text.Length), item.ABCText);
            // Trailing blanks lie outside the item: in "  SubTitle2 =  a, b  " the text covers 15
            // to 18, so the end is 18.
            EXPECT_EQ(end, text.GetEndIndex());
        }
    }
}

TEST_F(SectionTitleTest, LinesThatAreNoItems)
{
    // LinePos is stricter than the text items: six numbers are too few, the seventh must be a
    // number, and an empty value is refused although "Expression =" is accepted.
    for (const char* bad : {"Title x", "Titles = x", "Name = x", " = x", "LinePos = 0, 0, 16, 20, 16, 16",
                            "LinePos = 0, 0, 16, 20, 16, 16, x", "LinePos ="}) {
        SCOPED_TRACE(bad);
        TrecNvx4SectionTitleItem item;
        TNvx4ABCTokenInfoItems tokens;
        int32_t end = 5;
        const QString line = QString::fromUtf8(bad);
        EXPECT_FALSE(item.FromABCText(line, Whole(line), tokens, end));
        EXPECT_EQ(end, -1);
        // Numbers read before the fault must not leave tokens behind.
        EXPECT_TRUE(tokens.isEmpty());
    }
}

TEST_F(SectionTitleTest, LinePosReadsSevenNumbersAndWritesThemBack)
{
    const QString line = "LinePos = 1, 2.5, 3, 4, 5, 6, 7, 99";
    TrecNvx4SectionTitleItem item;
    TNvx4ABCTokenInfoItems tokens;
    int32_t end = -1;
    ASSERT_TRUE(item.FromABCText(line, Whole(line), tokens, end));
    EXPECT_TRUE(item.IsLinePos());
    EXPECT_EQ(item.LinePosArray[1], 2.5f);
    EXPECT_EQ(item.LinePosArray[6], 7.0f);
    // The array has room beyond the seven positions; the 99 in the line must not end up there.
    EXPECT_EQ(item.LinePosArray[7], 0.0f);
    int numbers = 0;
    for (const auto& t : tokens)
        numbers += t.aType == ttNumber;
    // The eighth number gets no token either, so the tokens match what was stored.
    EXPECT_EQ(numbers, 7);
    EXPECT_EQ(item.ToABCText(), "LinePos = 1.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0");
}

TEST_F(SectionTitleTest, TheDefaultBufferDependsOnTheFileVersion)
{
    // The flag changes the third, fifth and sixth positions, 16 or 13, while the others are the
    // same for both versions.
    for (bool bNew : {true, false}) {
        SCOPED_TRACE(bNew);
        SetNewFileVersion(bNew);
        TrecNvx4SectionTitleBuffer buffer;
        const QString a = bNew ? "16.0" : "13.0";
        EXPECT_EQ(buffer.ToABCText(true), ".Title\rIntro = \rTitle = \rSubTitle = \rSubTitle2 = \rKeyAndMeters = \r"
                                          "WordsByAndMusicBy = \rExpression = \rLinePos = 0.0, 0.0, " +
                                              a + ", 20.0, " + a + ", " + a + ", 20.0\r");
        // Line positions do not count as content; a buffer without any text is empty.
        EXPECT_TRUE(buffer.IsEmpty());
    }
}

TEST_F(SectionTitleTest, TheSectionReadsIntoTheBufferAndWritesBack)
{
    const QString doc = Doc({".Title", "Title = {我的歌}", "KeyAndMeters = {1=D,3/4}", "Expression = {J=90}",
                             "LinePos = 1, 2, 3, 4, 5, 6, 7", ".Voice", "1"});
    TNvx4ABCBuffer abc(doc);
    const TrecNvx4SectionTitleBuffer& buffer = abc.Section_Title.Buffer;
    EXPECT_EQ(buffer.GetText(tbitTitle), QString::fromUtf8("{我的歌}"));
    EXPECT_EQ(buffer.LinePosArray[4], 5.0f);
    // The range ends on the last character of the LinePos line; the 2 steps back over the V line's
    // dot and the break before it.
    EXPECT_EQ(abc.Section_Title.ABCTextRange_All, TQkRange::Create2(0, doc.indexOf(".Voice") - 2));
    EXPECT_EQ(abc.Section_Title.GetFirstMeter(), TrecNvx4Meter::Create(3, 4));

    // The written text starts with its ".Title" heading, so it can be read as a document of its
    // own.
    TNvx4ABCBuffer again(buffer.ToABCText(true));
    EXPECT_EQ(again.Section_Title.Buffer.ABCTextArray, buffer.ABCTextArray);
    EXPECT_EQ(again.Section_Title.Buffer.LinePosArray, buffer.LinePosArray);
}

TEST_F(SectionTitleTest, SingleLineForm)
{
    TrecNvx4SectionTitleBuffer buffer = BufferWith(tbitTitle, "Song");
    // Seven braced texts come first, then the seven line positions, all in a fixed order. Passing
    // true puts one more pair of braces around the whole.
    EXPECT_EQ(buffer.ToABCText_SingleLine(false),
              "{}, {Song}, {}, {}, {}, {}, {}, 0.0, 0.0, 16.0, 20.0, 16.0, 16.0, 20.0");
    EXPECT_TRUE(buffer.ToABCText_SingleLine(true).startsWith("{{}, {Song}"));
    EXPECT_TRUE(buffer.ToABCText_SingleLine(true).endsWith("20.0}"));
}

TEST_F(SectionTitleTest, MeterKeyAndTempoQueries)
{
    TrecNvx4SectionTitleBuffer buffer;
    TrecNvx4Meter meter;
    // Key and tempo start with values that are not the defaults, so the checks prove that the call
    // sets them even for an empty buffer.
    int32_t key = -1;
    float tempo = 0;
    buffer.GetMelodyInfo(meter, key, tempo);
    EXPECT_EQ(meter, TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(tempo, 120.0f); // no expression

    // The texts are replaced directly in the array and the queries follow at once, with no update
    // call in between.
    buffer.ABCTextArray[tbitKeyAndMeters] = "{1=bE,2/4,3/4}";
    buffer.ABCTextArray[tbitExpression] = "Allegro{J.=80}";
    EXPECT_EQ(buffer.GetMeters(), (TNvx4MeterArray{TrecNvx4Meter::Create(2, 4), TrecNvx4Meter::Create(3, 4)}));
    // Keys count semitones above C, so D is 2 and E flat is 3.
    EXPECT_EQ(buffer.GetFirstKey(), 3);
    // The tempo is given in quarter notes per minute: a dotted quarter at 80 makes 80 * 1.5 = 120.
    // The word before the brace does not disturb the search.
    EXPECT_FLOAT_EQ(buffer.GetFirstTempo(), 120.0f);
    const TrecNvx5MeterAndKeyAndTempo value = buffer.GetMeterAndKeyAndTempo();
    EXPECT_EQ(value.Meter, TrecNvx4Meter::Create(2, 4));
    EXPECT_EQ(value.Key.ToKey12(), 3);
    EXPECT_FLOAT_EQ(value.Tempo, 120.0f);
}

TEST_F(SectionTitleTest, ChangeFirstKey)
{
    // An existing key is replaced in place and keeps the meters beside it. Without one, a new
    // braced key goes in front; the unbraced "C major" is not recognised as a key and stays behind
    // it.
    struct Case {
        const char* Before;
        int32_t Key;
        const char* After;
    } cases[] = {
        {"", 2, "{1=D}"},
        {"{1=C,2/4}", 2, "{1=D,2/4}"},
        {"{1=bE}{3/4}", 7, "{1=G}{3/4}"},
        {"{2/4}", 5, "{1=F}{2/4}"},
        {"C major", 9, "{1=A}C major"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        TrecNvx4SectionTitleBuffer buffer = BufferWith(tbitKeyAndMeters, c.Before);
        EXPECT_TRUE(buffer.ChangeFirstKey(c.Key));
        EXPECT_EQ(buffer.GetText(tbitKeyAndMeters), QString::fromUtf8(c.After));
        EXPECT_EQ(buffer.GetFirstKey(), c.Key);
    }
}

TEST_F(SectionTitleTest, ChangeInitTempo)
{
    // A tempo is replaced only where it opens the text. In the last row it follows a word, so it
    // marks a later point: the new tempo goes in front and the old one stays.
    struct Case {
        const char* Before;
        const char* After;
    } cases[] = {
        {"", "{J=96}"},
        {"{J=120}Allegro", "{J=96}Allegro"},
        {"Allegro{J=120}", "{J=96}Allegro{J=120}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        TrecNvx4SectionTitleBuffer buffer = BufferWith(tbitExpression, c.Before);
        EXPECT_TRUE(buffer.ChangeInitTempo(96));
        EXPECT_EQ(buffer.GetText(tbitExpression), QString::fromUtf8(c.After));
        // Holds for the last row too, because the first tempo found is the one just inserted.
        EXPECT_EQ(buffer.GetFirstTempo(), 96.0f);
    }
}

TEST_F(SectionTitleTest, ANewSongsTitleBlock)
{
    TrecNvx4SectionTitleBuffer buffer;
    TrecNvx4KeySignature key;
    key.FromKey12(7);
    buffer.InitializeFromTitleAndKeyAndMeterAndTempo("Song", key, TrecNvx4Meter::Create(6, 8), 60);
    EXPECT_EQ(buffer.GetText(tbitTitle), "Song");
    EXPECT_EQ(buffer.GetText(tbitKeyAndMeters), "{1=G,6/8}");
    // In 6/8 the tempo is written in eighths, so 60 quarters become 120; reading it back halves it
    // to 60 again.
    EXPECT_EQ(buffer.GetText(tbitExpression), "{J_=120}");
    EXPECT_FLOAT_EQ(buffer.GetFirstTempo(), 60.0f);
    // The same buffer is filled a second time, and the old expression must not remain. In 3/4 the
    // tempo is written in quarters, so 88 stays 88.
    buffer.InitializeFromTitleAndKeyAndMeterAndTempo("Song", key, TrecNvx4Meter::Create(3, 4), 88);
    EXPECT_EQ(buffer.GetText(tbitExpression), "{J=88}");
}

TEST_F(SectionTitleTest, TitleRules)
{
    struct Case {
        const char* Title;
        // True for a title that is blank, has a single character or stands in braces; two or more
        // characters without braces fail.
        bool bScatterOk;
    } cases[] = {{"", true}, {"  ", true}, {"{我的歌}", true}, {"歌", true}, {"我的歌", false}, {"ab", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(BufferWith(tbitTitle, c.Title).CheckForSongNameScatterAlign(), c.bScatterOk);
    }
    // Key, meter and tempo need braces to be found by the queries, so bare text fails the check
    // while an empty text passes.
    EXPECT_FALSE(BufferWith(tbitKeyAndMeters, "1=C").CheckForKeyAndMeters());
    EXPECT_TRUE(BufferWith(tbitKeyAndMeters, "{1=C}").CheckForKeyAndMeters());
    EXPECT_TRUE(BufferWith(tbitKeyAndMeters, "").CheckForKeyAndMeters());
    EXPECT_FALSE(BufferWith(tbitExpression, "J=90").CheckForTempo());
    EXPECT_TRUE(BufferWith(tbitExpression, "{J=90}").CheckForTempo());
}

TEST_F(SectionTitleTest, TitleTextWithoutBlanksAndBraces)
{
    // With both flags set the braces go, and so does the blank between the two Chinese characters;
    // those beside "Old" and "Song" remain.
    const TrecNvx4SectionTitleBuffer buffer = BufferWith(tbitTitle, "{我 的 Old Song}");
    EXPECT_EQ(buffer.GetTitleText(false, false), QString::fromUtf8("{我 的 Old Song}"));
    // A blank next to an ASCII letter stays.
    EXPECT_EQ(buffer.GetTitleText(true, true), QString::fromUtf8("我的 Old Song"));
}

TEST_F(SectionTitleTest, TrimAndEmpty)
{
    TrecNvx4SectionTitleBuffer buffer = BufferWith(tbitIntro, "  x \t");
    EXPECT_FALSE(buffer.IsEmpty());
    buffer.Trim();
    EXPECT_EQ(buffer.GetText(tbitIntro), "x");
    // Spaces and tabs alone count as empty even before Trim() is called.
    EXPECT_TRUE(BufferWith(tbitIntro, " \t ").IsEmpty());
}
