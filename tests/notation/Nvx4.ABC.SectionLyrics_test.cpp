/*
 * Checks how lyrics text becomes syllables and how syllables become text again. Reading splits a
 * text into items that carry the syllable, its centred part, underline counts, skip marks and a
 * line break; writing must produce text that reads back as the same items. The tests climb from
 * single syllables through verses with their prefixes to whole lyrics sections in a buffer. The
 * last ones make sure that neither reused storage nor a shared syllable memo changes what is read.
 */
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.SectionLyrics.h"

#include "NotationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The syllables one after another as ABC_Parse_Lyric reads them.
std::vector<TrecNvx4ABCParseInfo_Lyric> ReadItems(const QString& AText)
{
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    // The result is ignored, so a text that does not read shows up as missing items. Callers check
    // the size or compare the whole list before indexing.
    verse.AppendToLyricsArray(AText, Whole(AText));
    return verse.LyricsArray;
}

QStringList SyllableTexts(const std::vector<TrecNvx4ABCParseInfo_Lyric>& ALyrics)
{
    QStringList texts;
    for (const auto& lyric : ALyrics)
        texts.append(lyric.Text.Data.Text);
    return texts;
}

// Builds the expected data of one syllable. ACentred is start and count within the text. Underline
// counts run parallel to the characters, so a given list must be as long as the text; leaving it
// out means zero for each character.
TrecNvx4SymbolPureLyricData Data(const char* AText, TQkRange ACentred, TNvx4LyricUnderlineCounts ACounts = {})
{
    TrecNvx4SymbolPureLyricData data;
    data.Text = QString::fromUtf8(AText);
    data.TextCenteredRange = ACentred;
    data.TextUnderlineCountArray = ACounts.empty() ? TNvx4LyricUnderlineCounts(data.Text.size(), 0) : ACounts;
    return data;
}

TEST(LyricsSyntaxTest, SyllablesSplitAsTheReaderSeesThem)
{
    // Syllables holds the full text of each item, Centred the part that is placed under the note.
    // Hyphens, brackets and punctuation belong to the text but not to the centre, so "Hal-" is
    // centred on "Hal". In "我，/你" the slash is a skip mark and appears in neither. An escape gives
    // one character that stands as its own syllable, so "b" after it starts a new one.
    const struct {
        const char* Text;
        QStringList Syllables;
        QStringList Centred;
    } rows[] = {
        {"我们", {"我", "们"}, {"我", "们"}},
        {"{我们}", {"我们"}, {"我"}}, // one syllable on one note
        {"“我", {"“我"}, {"我"}},
        {"Hal-le-lu-jah", {"Hal-", "le-", "lu-", "jah"}, {"Hal", "le", "lu", "jah"}},
        {"love me", {"love", "me"}, {"love", "me"}},
        {"我，/你", {"我，", "你"}, {"我", "你"}},
        {"，我", {"，", "我"}, {"，", "我"}}, // a lone closing mark is a syllable
        {"\\x0041b", {"A", "b"}, {"A", "b"}},
        {"(我) x", {"(我)", "x"}, {"我", "x"}},
    };
    for (const auto& row : rows) {
        // Names the row in the message of a failure inside the loop.
        SCOPED_TRACE(row.Text);
        const auto lyrics = ReadItems(QString::fromUtf8(row.Text));
        EXPECT_EQ(SyllableTexts(lyrics), row.Syllables);
        QStringList centred;
        for (const auto& lyric : lyrics)
            centred.append(lyric.Text.Data.GetCenteredText());
        EXPECT_EQ(centred, row.Centred);
    }
}

TEST(LyricsSyntaxTest, SyllablesThatDoNotRead)
{
    // Among these are a blank in front, opening marks with nothing to open, empty braces, an
    // underline before any character, unbalanced or repeated centre brackets, an empty centre and
    // a brace left open.
    for (const char* text : {" 我", "((我", "(，", "(", "{[我}", "{}", "{_我}", "{我]}", "{[我][们]}", "{[]}",
                             "{我"}) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        TrecNvx4ABCParseInfo_Lyric lyric;
        // Starts at 0, so that the -1 checked below must have been written by the parser and is
        // not left over from here.
        int32_t end = 0;
        EXPECT_FALSE(ABC_Parse_Lyric(t, Whole(t), lyric, end));
        EXPECT_EQ(end, -1);
        EXPECT_FALSE(lyric.Header.IsValid());
    }
}

TEST(LyricsSyntaxTest, BracedSyllableKeepsPrefixCentreAndUnderlines)
{
    // An underscore adds one underline to the character before it, so the counts are 1 and 2.
    // Square brackets mark the centre; without them it is the first character. In the second
    // syllable "(女)" fills positions 0 to 2, which puts the centre at 3.
    const QString text = QString::fromUtf8("{我_们__} {(女)[我]}");
    const auto lyrics = ReadItems(text);
    ASSERT_EQ(lyrics.size(), 2u);
    const TrecNvx4SymbolPureLyricData& first = lyrics[0].Text.Data;
    EXPECT_EQ(first.Text, QString::fromUtf8("我们"));
    EXPECT_EQ(first.TextUnderlineCountArray, (TNvx4LyricUnderlineCounts{1, 2}));
    EXPECT_EQ(first.TextCenteredRange, TQkRange::Create(0, 1));
    const TrecNvx4SymbolPureLyricData& second = lyrics[1].Text.Data;
    EXPECT_EQ(second.Text, QString::fromUtf8("(女)我"));
    EXPECT_EQ(second.TextCenteredRange, TQkRange::Create(3, 1));
    // The header covers the syllable, the item also the blank after it.
    EXPECT_EQ(lyrics[0].Text.Header.ABCTextRange, TQkRange::Create(0, 7));
    // The braced text with its underscores is 7 characters long, positions 0 to 6, and the blank
    // makes it 8.
    EXPECT_EQ(lyrics[0].Header.ABCTextRange, TQkRange::Create(0, 8));
    EXPECT_EQ(lyrics[0].Header.aType, pitLyric);
    TQkRange token;
    EXPECT_TRUE(TokenItems_GetRange(lyrics[0].Header.TokenItems, ttPureLyric, token));
    EXPECT_EQ(token, TQkRange::Create(0, 7));
}

TEST(LyricsSyntaxTest, SkipMarksAndLineBreaksStayWithTheSyllable)
{
    // A blank between syllable and skip marks changes nothing, and writing drops it.
    for (const char* text : {"我 //", "我//"}) {
        SCOPED_TRACE(text);
        const auto lyrics = ReadItems(QString::fromUtf8(text));
        ASSERT_EQ(lyrics.size(), 1u);
        EXPECT_EQ(lyrics[0].RightLocation.NotesCount, 2);
        EXPECT_EQ(lyrics[0].RightLocation.BarlinesCount, 0);
        EXPECT_EQ(lyrics[0].ToABCText(true, true), QString::fromUtf8("我//"));
    }
    // Bars and slashes may be mixed when read: "|/|" counts two barlines and one note. A CR LF
    // pair is one break.
    const auto lyrics = ReadItems(QString::fromUtf8("我|/|\r\n你 好\r的/\r"));
    ASSERT_EQ(lyrics.size(), 4u);
    EXPECT_EQ(lyrics[0].RightLocation.BarlinesCount, 2);
    EXPECT_EQ(lyrics[0].RightLocation.NotesCount, 1);
    EXPECT_EQ(lyrics[0].RightLocation.ToHorzLocation().aType, hltRelLocate_BarlineAndNote);
    EXPECT_TRUE(lyrics[0].Text.bLineBreak);  // after the marks
    EXPECT_FALSE(lyrics[1].Text.bLineBreak); // a blank only
    EXPECT_TRUE(lyrics[2].Text.bLineBreak);  // right after the syllable
    EXPECT_TRUE(lyrics[3].Text.bLineBreak);
    // Written marks come in a fixed order, barlines before notes, whatever order was read. The
    // first argument asks for the line break, the second picks CR LF over a lone CR.
    EXPECT_EQ(lyrics[0].ToABCText(true, true), QString::fromUtf8("我||/\r\n"));
    EXPECT_EQ(lyrics[0].ToABCText(true, false), QString::fromUtf8("我||/\r"));
    EXPECT_EQ(lyrics[0].ToABCText(false, false), QString::fromUtf8("我||/"));
}

TEST(LyricsSyntaxTest, AppendingReadsAfterTheItemsAlreadyThere)
{
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    const QString first = QString::fromUtf8("我们");
    ASSERT_TRUE(verse.AppendToLyricsArray(first, Whole(first)));
    const QString nothing = QString::fromUtf8(" 的");
    // The leading blank keeps this text from reading. The call reports false and leaves the two
    // syllables already there as they were.
    EXPECT_FALSE(verse.AppendToLyricsArray(nothing, Whole(nothing)));
    EXPECT_EQ(SyllableTexts(verse.LyricsArray), QStringList({"我", "们"}));
    const QString more = QString::fromUtf8("的/ 祖");
    EXPECT_TRUE(verse.AppendToLyricsArray(more, Whole(more)));
    EXPECT_EQ(SyllableTexts(verse.LyricsArray), QStringList({"我", "们", "的", "祖"}));
    EXPECT_EQ(verse.LyricsArray[2].RightLocation.NotesCount, 1);
    // Ranges count from the start of the text passed to that call, not from the joined texts: in
    // "的/ 祖" the last syllable is at 3.
    EXPECT_EQ(verse.LyricsArray[3].Header.ABCTextRange, TQkRange::Create(3, 1));
}

TEST(LyricsSyntaxTest, VerseNumberTextsAndCompoundVerses)
{
    // The second number of a prefix is a count of verses, not the last verse: "W2-3:" starts at 2
    // and spans three, so it shows "2-4.". Two verses are listed one by one, as in "1.2.", and a
    // longer span gets a dash.
    const struct {
        const char* Prefix;
        bool bShow;
        const char* Number;
        bool bCompound;
    } rows[] = {
        {"W2-3:", true, "2-4.", false},
        {"W2-3:", false, "", false},
        {"W1:", true, "1.", false},
        {"W1-2:", true, "1.2.", true},
        {"W2-2:", true, "2.3.", false}, // a compound verse starts at the first
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Prefix);
        const QString t = QString::fromUtf8(row.Prefix);
        TrecNvx4ABCParseInfo_Lyrics_Verse verse;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_LyricVersePrefix(t, Whole(t), verse.VersePrefix, end));
        // Whether the number is shown is set after parsing, so that the row decides and not the
        // prefix. Hidden, the number text is empty.
        verse.GetVertInfoPtr()->bShowVerseNumber = row.bShow;
        EXPECT_EQ(verse.GetVerseNumberText(), QString::fromUtf8(row.Number));
        EXPECT_EQ(verse.IsCompound(), row.bCompound);
    }
}

// Every written item reads back as the same syllable, skip marks and line
// break, also where the plain form would run into its neighbour or lose a
// literal "_" or a blank.
TEST(LyricsSyntaxTest, WrittenVersesReadBackTheSame)
{
    // The order matters, because several entries are risky through their neighbour: the lone "，"
    // would be taken into the syllable before it if written plainly.
    const std::vector<TrecNvx4SymbolPureLyricData> syllables = {
        Data("我", {0, 1}),
        Data("，", {0, 1}),                         // would join «我»
        Data("love,", {0, 4}),
        Data("me", {0, 2}),
        Data("to day", {0, 6}),                     // a merged syllable centred whole
        Data("a-b", {0, 3}),
        Data("a_b", {0, 3}, {1, 0, 0}),             // a literal "_" with underlines
        Data("/", {0, 1}),                          // not skip marks
        Data("{x}", {0, 3}),
        Data("\\x0041", {0, 1}),
        Data("/*", {0, 2}),                         // no comment
        Data("W:", {0, 1}),                         // no verse prefix at a line start
        Data("-", {0, 1}),
        Data("(女)我", {3, 1}, {0, 0, 2, 1}),       // prefix counts kept
        Data("春", {0, 1}, {1}),
    };
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    for (size_t i = 0; i < syllables.size(); ++i) {
        TrecNvx4ABCParseInfo_Lyric lyric;
        lyric.Text.Data = syllables[i];
        // Skip marks go to items 3, 7 and 11 and line breaks to 4, 9 and 14, so that both are
        // written after plain and after awkward syllables.
        lyric.RightLocation.NotesCount = i % 4 == 3 ? 1 : 0;
        lyric.Text.bLineBreak = i % 5 == 4;
        verse.AddItem(lyric);
    }
    std::vector<TQkRange> ranges;
    const QString text = verse.ToABCText_Lyrics(ranges);
    // Fatal, since the loop below indexes both lists by the position of the syllable.
    ASSERT_EQ(ranges.size(), syllables.size());

    const auto read = ReadItems(text);
    ASSERT_EQ(read.size(), syllables.size()) << text.toStdString();
    for (size_t i = 0; i < syllables.size(); ++i) {
        SCOPED_TRACE(syllables[i].Text.toStdString());
        EXPECT_EQ(read[i].Text.Data, syllables[i]);
        EXPECT_EQ(read[i].RightLocation.NotesCount, verse.LyricsArray[i].RightLocation.NotesCount);
        EXPECT_EQ(read[i].Text.bLineBreak, verse.LyricsArray[i].Text.bLineBreak);
        // Each range covers the item's skip marks and line break as well, so cutting it out of the
        // verse gives just what the item writes by itself with CR LF.
        EXPECT_EQ(ABC_GetTextOfRange(text, ranges[i]), verse.LyricsArray[i].ToABCText(true, true));
    }
}

TEST(LyricsSyntaxTest, VerseTextKeepsTheUsualFormsShort)
{
    const QString source = QString::fromUtf8("我们/ {的_} 祖，国 love me");
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    ASSERT_TRUE(verse.AppendToLyricsArray(source, Whole(source)));
    const QString t = QString::fromUtf8("W1:");
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_LyricVersePrefix(t, Whole(t), verse.VersePrefix, end));
    // Blanks vanish where the syllables separate by themselves, while Latin words keep one behind
    // them, even at the end of the verse. The short prefix "W1:" comes back with its location
    // written out.
    EXPECT_EQ(verse.ToABCText(), QString::fromUtf8("W1@1,1:\r我们/{的_}祖，国love me "));
}

TEST(LyricsSectionTest, TwoVersesOfChineseLyrics)
{
    const QString text = Doc({
        ".Voice",
        "1 2 3 4 5",
        ".Words",
        "W1:我们的 /* note */ 祖",
        "国",
        "W2(True)@1,2:你/们  {好_}",
    });
    TNvx4ABCBuffer buffer(text);
    auto& section = buffer.Section_Lyrics;
    ASSERT_EQ(section.GetBufferItemCount(), 2);
    const auto& first = section.VerseBuffer[0];
    const auto& second = section.VerseBuffer[1];
    EXPECT_EQ(SyllableTexts(first.LyricsArray), QStringList({"我", "们", "的", "祖", "国"}));
    EXPECT_EQ(SyllableTexts(second.LyricsArray), QStringList({"你", "们", "好"}));
    // Verse numbers and note positions count from 0 inside and from 1 in the text, so "W2" is
    // stored as 1 and the 2 of "@1,2" as note position 1. The number text adds the 1 again.
    EXPECT_EQ(first.VersePrefix.Value.VertInfo.VerseNumber, 0);
    EXPECT_EQ(second.VersePrefix.Value.VertInfo.VerseNumber, 1);
    EXPECT_EQ(second.VersePrefix.Value.HorzLocation.GetAbsLocate_BarlineAndNote_NotePos(), 1);
    EXPECT_EQ(second.GetVerseNumberText(), "2.");
    // The line break of the text stays with the syllable before it.
    for (size_t i = 0; i < first.LyricsArray.size(); ++i)
        EXPECT_EQ(first.LyricsArray[i].Text.bLineBreak, i == 3 || i == 4) << i;
    EXPECT_EQ(second.LyricsArray[0].RightLocation.NotesCount, 1);
    EXPECT_EQ(second.LyricsArray[2].Text.Data.TextUnderlineCountArray, TNvx4LyricUnderlineCounts{1});
    // The range keeps the comment that the syllables skip, and ends at the last syllable: the CR
    // before "W2" is outside it, although that syllable has its line break flag set.
    EXPECT_EQ(buffer.GetABCTextFromRange(first.ABCTextRange), QString::fromUtf8("W1:我们的 /* note */ 祖\r国"));
    // Create2 takes the first and the last index, both included, unlike Create with its start and
    // count.
    EXPECT_EQ(section.ABCTextRange_All, TQkRange::Create2(text.indexOf(".Words"), text.size() - 1));
    EXPECT_EQ(section.GetLastLyricPtr(), &second.LyricsArray.back());
}

// Every compile reads the lyrics into arrays that earlier, freed sections
// leave behind: what is read must not depend on what was there.
TEST(LyricsSectionTest, ReadingAgainGivesTheSameLyricsWhateverWasReadBefore)
{
    QStringList lines{".Words", "W1:"};
    // Eleven syllables a line make 660 in the first verse; three a line, 200 times, make 600 in
    // the second.
    for (int i = 0; i < 60; ++i)
        lines.append(QString::fromUtf8("好 一 朵 美 丽 的 茉 莉 花 {春_} 风"));
    lines.append("W2:");
    for (int i = 0; i < 200; ++i)
        lines.append(QString::fromUtf8("你 们 好//"));
    const QString large = lines.join(u'\r');
    const auto versesOf = [](const TNvx4ABCBuffer& ABuffer) {
        QStringList texts;
        // The end index is added to the verse text, so a verse that reads the same but ends
        // elsewhere still counts as different.
        for (const auto& verse : ABuffer.Section_Lyrics.VerseBuffer)
            texts.append(verse.ToABCText() + QString::number(verse.ABCTextRange.GetEndIndex()));
        return texts;
    };
    // Held by pointer so that the buffer can be freed before the next one is read, which is what
    // leaves its arrays behind for reuse.
    auto first = std::make_unique<TNvx4ABCBuffer>(large);
    const QStringList expected = versesOf(*first);
    ASSERT_EQ(first->Section_Lyrics.VerseBuffer[0].LyricsArray.size(), 660u);
    ASSERT_EQ(first->Section_Lyrics.VerseBuffer[1].LyricsArray.size(), 600u);
    first.reset();
    // Each round reads a small text and then the large one, with the earlier buffer gone by then.
    // The second round thus also reads the small text after a large one, where leftover syllables
    // or flags would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            const TNvx4ABCBuffer small(Doc({".Words", "我们", "W2:的"}));
            const auto& verses = small.Section_Lyrics.VerseBuffer;
            ASSERT_EQ(verses.size(), 2u);
            EXPECT_EQ(SyllableTexts(verses[0].LyricsArray), QStringList({"我", "们"}));
            EXPECT_EQ(SyllableTexts(verses[1].LyricsArray), QStringList({"的"}));
            // The syllable before the "W2:" line has a break, the one that ends the text has none.
            EXPECT_TRUE(verses[0].LyricsArray[1].Text.bLineBreak);
            EXPECT_FALSE(verses[1].LyricsArray[0].Text.bLineBreak);
        }
        const TNvx4ABCBuffer again(large);
        EXPECT_EQ(versesOf(again), expected);
    }
}

} // namespace

// Under a syllable memo, recurring syllables share one text and read as
// without it; syllables that differ only in their marks or centring, or are
// too long for the memo, are told apart.
TEST(LyricsSyntaxTest, RecurringSyllablesShareOneTextUnderAMemo)
{
    // Reads as ten items: "我", the same with an opening and with a closing mark, "Hal-" and "le"
    // twice, "我" again, and a word of 36 letters twice.
    const QString text = QString::fromUtf8("我 “我 我， Hal-le Hal-le 我 "
                                           "abcdefghijklmnopqrstuvwxyzabcdefghij abcdefghijklmnopqrstuvwxyzabcdefghij");
    const auto plain = ReadItems(text);
    std::vector<TrecNvx4ABCParseInfo_Lyric> memo;
    {
        // The memo works for as long as this object lives. The items read under it are kept
        // outside the block, so their texts must stay valid after it ends.
        const TNvx4LyricSyllableMemoScope scope;
        memo = ReadItems(text);
        // A scope inside starts empty and gives the outer one back after.
        {
            const TNvx4LyricSyllableMemoScope inner;
            // Compares addresses, not contents. The outer items still hold their text, so its
            // memory cannot have been reused and a different address does mean a separate text.
            EXPECT_NE(ReadItems(text)[0].Text.Data.Text.constData(), memo[0].Text.Data.Text.constData());
        }
        EXPECT_EQ(ReadItems(text)[0].Text.Data.Text.constData(), memo[0].Text.Data.Text.constData());
    }
    ASSERT_EQ(memo.size(), plain.size());
    ASSERT_EQ(memo.size(), 10u);
    for (size_t i = 0; i < memo.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(memo[i].Text.Data, plain[i].Text.Data);
        EXPECT_EQ(memo[i].Header.ABCTextRange, plain[i].Header.ABCTextRange);
    }
    // Equal addresses mean that two syllables share one string buffer; comparing the strings would
    // also pass for separate copies.
    const auto shared = [&](size_t a, size_t b) {
        return memo[a].Text.Data.Text.constData() == memo[b].Text.Data.Text.constData();
    };
    EXPECT_TRUE(shared(0, 7));  // 我 .. 我
    EXPECT_TRUE(shared(3, 5));  // Hal- .. Hal-
    EXPECT_FALSE(shared(0, 1)); // an opening mark
    EXPECT_FALSE(shared(0, 2)); // a closing mark
    EXPECT_FALSE(shared(8, 9)); // too long to keep
    // The opening mark is at 0, so the centre starts at 1. Sharing the text of the plain "我" would
    // have lost both the mark and this shift.
    EXPECT_EQ(memo[1].Text.Data.TextCenteredRange, TQkRange::Create(1, 1));
}
