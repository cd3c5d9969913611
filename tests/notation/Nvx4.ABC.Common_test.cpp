/*
 * Pins down the text helpers that reading and writing ABC notation rests on, by running each on
 * short strings and comparing the results with fixed values. Most helpers take a text and a range
 * of start and length, and answer through out-parameters, usually with an inclusive end index that
 * becomes -1 on failure. The tests climb from numbers, keywords and escapes to splitting, line and
 * comment scanning, and edits kept as lists of replacement items. Several check a pair of helpers
 * against each other, such as escaping and unescaping, so a change to one side shows up as a
 * broken round trip. The tests share no state, but many reuse an output variable from call to call
 * and so rely on each call overwriting it.
 */
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

#include <span>

namespace {

// The second number is a length, not an end: R(3, 2) covers characters 3 and 4.
TQkRange R(int s, int l) { return TQkRange::Create(s, l); }

std::vector<QString> Texts(const QString& text, std::span<const TQkRange> ranges)
{
    std::vector<QString> out;
    for (const auto& r : ranges)
        out.push_back(r.IsNonEmpty() ? text.mid(r.StartIndex, r.Length) : QStringLiteral("<none>"));
    return out;
}

// ---- numbers ----

struct FloatCase {
    QString Text;
    // When set, the number must fill the range: "3.5x" is refused with it and reads as 3.5 without
    // it.
    bool bWholeRange;
    bool bOk;
    float Value;
    // Index of the last character read, inclusive, or -1 when nothing was read.
    int32_t EndIndex;
};

TEST(ABCCommonNumbersTest, ParseFloatTable)
{
    // A number needs a digit before the point, so ".5" and "-.5" fail, while "12." reads and its
    // end index 2 includes the point. Text after the number is left alone unless the whole range
    // is asked for. Eleven digits before the point are refused instead of giving a rounded value.
    const FloatCase cases[] = {
        {"12", false, true, 12, 1},       {"12.", false, true, 12, 2},    {"-0.25", false, true, -0.25f, 4},
        {"1.-5", false, false, 0, -1},    {".5", false, false, 0, -1},    {"-.5", false, false, 0, -1},
        {"3.5x", true, false, 0, -1},     {"3.5x", false, true, 3.5f, 2}, {"-2.5", true, true, -2.5f, 3},
        {"1.-", false, true, 1, 1},       {"007", false, true, 7, 2},     {"", false, false, 0, -1},
        {"99999999999", false, false, 0, -1},
        // a long fraction still reads; digits past the ninth only move EndIndex
        {"0.1234567890123", true, true, 0.123456789f, 14}, {"-2.50000000000001", true, true, -2.5f, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        // No row expects 99, so a failed call that left either output untouched would be caught:
        // failure must write 0 and -1.
        float v = 99;
        int32_t end = 99;
        EXPECT_EQ(ABC_ParseFloat(c.Text, Whole(c.Text), v, end, c.bWholeRange), c.bOk);
        EXPECT_FLOAT_EQ(v, c.Value);
        EXPECT_EQ(end, c.EndIndex);
    }
}

TEST(ABCCommonNumbersTest, IntegersBooleansColoursAndSets)
{
    int32_t v = 7, end = 7;
    // A sign without a digit is no number. Both outputs start at 7, so the next two checks prove
    // that the failure resets them.
    EXPECT_FALSE(ABC_ParseInteger("-", R(0, 1), v, end));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(ABC_ParseInteger("x", R(0, 1), v, end));
    // The lowest value has a magnitude of 2147483648, one more than a positive int32_t can hold. A
    // reader that built the magnitude in an int32_t and negated it afterwards would lose this
    // value.
    EXPECT_TRUE(ABC_ParseInteger("-2147483648", R(0, 11), v, end));
    EXPECT_EQ(v, INT32_MIN);
    // The same digits without the sign are one above the largest int32_t and must fail, not wrap
    // round to a negative number.
    EXPECT_FALSE(ABC_ParseInteger("2147483648", R(0, 10), v, end));

    bool b = false;
    EXPECT_TRUE(ABC_ParseBoolean("TRUE", R(0, 4), b, end, true));
    EXPECT_TRUE(b);
    EXPECT_FALSE(ABC_ParseBoolean("TRUE", R(0, 4), b, end, false));
    // A digit form is one character long: "10" reads as true from the "1" and ends at index 0,
    // leaving the "0" unread.
    EXPECT_TRUE(ABC_ParseBoolean("10", R(0, 2), b, end, true));
    EXPECT_TRUE(b);
    EXPECT_EQ(end, 0);

    uint32_t color = 0;
    // The form is "$" and eight hexadecimal digits, nine characters in all, hence the end index 8.
    EXPECT_TRUE(ABC_ParseColor("$FF0000FF", R(0, 9), color, end));
    EXPECT_EQ(color, 0xFF0000FFu);
    EXPECT_EQ(end, 8);
    EXPECT_FALSE(ABC_ParseColor("$FF0000F", R(0, 8), color, end));
    // A refused colour comes back as 0xFF000000, not 0, so a caller can't use zero to detect
    // failure and must look at the return value.
    EXPECT_EQ(color, 0xFF000000u);
    EXPECT_FALSE(ABC_ParseColor("$FF0000FG", R(0, 9), color, end));

    // Starts with all bits set, so that a reader which merely adds bits to the old value would
    // fail the next check.
    uint8_t style = 0xFF;
    EXPECT_TRUE(ABC_ParseFontStyle("[bIs]", R(0, 5), style, end));
    EXPECT_EQ(style, 1 | 2 | 8);
    // An empty set is a valid value meaning no style, unlike the unknown letter below, which
    // refuses the whole set even though the B before it is good.
    EXPECT_TRUE(ABC_ParseFontStyle("[]", R(0, 2), style, end));
    EXPECT_EQ(style, 0);
    EXPECT_FALSE(ABC_ParseFontStyle("[BX]", R(0, 4), style, end));
    TNvx4AttachmentsOcupyTypes sides;
    EXPECT_TRUE(ABC_ParseDirectionSet("[uR]", R(0, 4), sides, end));
    EXPECT_EQ(sides, (TNvx4AttachmentsOcupyTypes{atotUp, atotRight}));
    EXPECT_EQ(end, 3);
    // The variable still holds two sides from the call above, so this also shows that reading "[]"
    // clears it.
    EXPECT_TRUE(ABC_ParseDirectionSet("[]", R(0, 2), sides, end));
    EXPECT_TRUE(sides.IsEmpty());
    EXPECT_FALSE(ABC_ParseDirectionSet("[UX]", R(0, 4), sides, end));
}

// ---- keywords and braces ----

TEST(ABCCommonKeywordTest, LongestKeywordWinsAndBlankRule)
{
    int32_t which = -1, end = -1;
    // The result is an index into this list. "J2.=" fills characters 0 to 3 of "J2.=60", so the
    // end index is 3 and a caller finds the value from index 4 on.
    const QStringList forms{"J=", "J2=", "J2.="};
    EXPECT_TRUE(ABC_MatchLongestKeyword("J2.=60", R(0, 6), forms, false, false, which, end));
    EXPECT_EQ(which, 2);
    EXPECT_EQ(end, 3);
    // the keyword may run past the range end
    EXPECT_TRUE(ABC_MatchKeywordAt("wlv:3", R(0, 2), "wlv:", false, false));
    // The last argument asks for a blank or the end after the keyword. The "X" therefore refuses
    // "LyricX", while "Lyric X" and a bare "Lyric" pass.
    EXPECT_FALSE(ABC_MatchKeywordAt("LyricX", R(0, 6), "Lyric", true, true));
    EXPECT_TRUE(ABC_MatchKeywordAt("Lyric X", R(0, 7), "lyric", true, true));
    EXPECT_TRUE(ABC_MatchKeywordAt("Lyric", R(0, 5), "Lyric", false, true));
}

// The first character decides most misses before the whole comparison:
// its case, and a character outside ASCII that folds to the keyword's.
TEST(ABCCommonKeywordTest, FirstCharacterFoldsLikeTheRest)
{
    EXPECT_TRUE(ABC_MatchKeywordAt("auxinfo", R(0, 7), "AuxInfo", true, false));
    EXPECT_TRUE(ABC_MatchKeywordAt("AUXINFO", R(0, 7), "auxinfo", true, false));
    EXPECT_FALSE(ABC_MatchKeywordAt("auxinfo", R(0, 7), "AuxInfo", false, false));
    // "@" is 0x40 and "`" is 0x60, which differ by the same bit 0x20 as an ASCII capital and its
    // small letter. Folding by that bit without checking for a letter would wrongly match them.
    EXPECT_FALSE(ABC_MatchKeywordAt("@uxInfo", R(0, 7), "`uxInfo", true, false));
    // KELVIN SIGN folds to "k"
    EXPECT_TRUE(ABC_MatchKeywordAt(QString::fromUtf8("\u212Aey"), R(0, 3), "key", true, false));
    // ... and further in: the letters after an ASCII start fold as Qt folds them
    EXPECT_TRUE(ABC_MatchKeywordAt(QString::fromUtf8("ma\u212Ae"), R(0, 4), "MAKE", true, false));
    // With case respected no folding takes place, so the Kelvin sign and "k" are different
    // characters.
    EXPECT_FALSE(ABC_MatchKeywordAt(QString::fromUtf8("ma\u212Ae"), R(0, 4), "make", false, false));
    int32_t which = -1, end = -1;
    EXPECT_TRUE(ABC_MatchLongestKeyword("attachtext2 x", R(0, 13), ABC_FontUsageKeywords(), true, true, which, end));
    // Reads the name back through the returned index, so the test doesn't depend on where the
    // keyword stands in the list.
    EXPECT_EQ(ABC_FontUsageKeywords()[which], "AttachText2");
    // A Boolean word is named by its first character, in either case when case is ignored.
    bool b = true;
    // The range runs on past the comma, but the end index 4 is the "e" of the word. The words must
    // be complete as well: "tru" is refused further down although it starts correctly.
    EXPECT_TRUE(ABC_ParseBoolean("fAlSe, x", R(0, 8), b, end, true));
    EXPECT_FALSE(b);
    EXPECT_EQ(end, 4);
    EXPECT_FALSE(ABC_ParseBoolean("False", R(0, 5), b, end, false));
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(ABC_ParseBoolean("yes", R(0, 3), b, end, true));
    EXPECT_FALSE(ABC_ParseBoolean("tru", R(0, 3), b, end, true));
}

TEST(ABCCommonKeywordTest, MatchingCloseCountsNesting)
{
    // The depth goes to 2 at index 2 and back to 1 at index 4, so the brace at 6 is the one that
    // closes the first. Without it, as in the next check, there is no partner and the result is
    // -1.
    EXPECT_EQ(ABC_FindMatchingClose("{a{b}c}", R(0, 7), "{", "}"), 6);
    EXPECT_EQ(ABC_FindMatchingClose("{a{b}", R(0, 5), "{", "}"), -1);
    const QString c = "/* a /* b */ c */";
    EXPECT_EQ(ABC_FindMatchingClose(c, Whole(c), "/*", "*/"), 15);
    // With the same mark for open and close nothing can nest. The second quote must count as the
    // close and not as a deeper opening.
    EXPECT_EQ(ABC_FindMatchingClose("\"ab\"", R(0, 4), "\"", "\""), 3);

    TQkRange inner;
    int32_t end = -1;
    EXPECT_TRUE(ABC_GetEnclosedRange("{}", R(0, 2), "{", "}", inner, end));
    // An empty group is a success, and its inner range keeps a real start right after the brace,
    // unlike the (-1, 0) that trimming to nothing gives.
    EXPECT_EQ(inner, R(1, 0));
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(ABC_RangeIsInBraces("{a}{b}", R(3, 3)));
    // The text starts with "{" and ends with "}", but the first brace already closes at index 2.
    // Testing the outer characters alone would strip "{a}{b}" down to "a}{b".
    EXPECT_FALSE(ABC_RangeIsInBraces("{a}{b}", R(0, 6)));
    EXPECT_EQ(ABC_RemoveBraces("{ab}"), "ab");
    EXPECT_EQ(ABC_RemoveBraces("{a}{b}"), "{a}{b}");
}

// ---- escapes ----

TEST(ABCCommonEscapeTest, ReadTable)
{
    // A numeric escape has a fixed width: four hexadecimal digits after "\x" in either case, or
    // five decimal digits after the backslash. 20013 is 0x4E2D, so both forms name one character.
    // Two hexadecimal digits are too few. Decimal values past 16 bits are cut: 99999 becomes 99999
    // - 65536 = 34463. "\t" and "\r" are no escapes.
    struct Case {
        QString Text;
        bool bOk;
        char16_t Ch;
        int32_t EndIndex;
    } cases[] = {
        {"\\x4e2d", true, 0x4E2D, 5}, {"\\X4E2D", true, 0x4E2D, 5}, {"\\20013", true, 0x4E2D, 5},
        {"\\t", false, 0, -1},        {"\\r", false, 0, -1},        {"\\n", true, u'\n', 1},
        {"\\s", true, u' ', 1},       {"\\,", true, u',', 1},       {"\\x4e", false, 0, -1},
        {"\\99999", true, static_cast<char16_t>(99999 & 0xFFFF), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        QChar ch;
        // Starts at 0 because failure has to write -1.
        int32_t end = 0;
        EXPECT_EQ(ABC_ParseEscapeAt(c.Text, Whole(c.Text), ch, end), c.bOk);
        EXPECT_EQ(ch.unicode(), c.Ch);
        EXPECT_EQ(end, c.EndIndex);
    }
}

TEST(ABCCommonEscapeTest, WriteAndReadBackEveryKindOfCharacter)
{
    // The writer uses the two fixed-width forms the reader knows. 0xE9 is 233, padded to four
    // hexadecimal or five decimal digits, so that a digit following in the text can't be taken for
    // part of the escape.
    EXPECT_EQ(ABC_EscapeChar(QChar(0xE9), false), "\\x00e9");
    EXPECT_EQ(ABC_EscapeChar(QChar(0xE9), false, false, true), "\\00233");
    // The second argument decides whether a blank is written as "\s" or left as it is.
    EXPECT_EQ(ABC_EscapeText("a b", true), "a\\sb");
    EXPECT_EQ(ABC_EscapeText("a b", false), "a b");
    EXPECT_EQ(ABC_EscapeChar(u'中', false), "中");
    // The third argument asks for a numeric escape even where the character could stand as itself,
    // as "A" could.
    EXPECT_EQ(ABC_EscapeChar(u'A', false, true), "\\x0041");
    // A tab or CR must read back as itself.
    EXPECT_EQ(ABC_EscapeChar(u'\t', false), "\\x0009");
    // Since "\r" and "\t" aren't read as escapes, these characters have to go out in numeric form.
    EXPECT_EQ(ABC_EscapeChar(u'\r', false), "\\x000d");

    // Mixes a tab, a CR LF pair, a Latin letter with an accent, a wide character, a lone
    // backslash, a no-break space and a symbol, so that one round trip covers the different
    // branches of the writer.
    const QString original = QString::fromUtf16(u"Tab\there\r\nline é 中\\ \x00A0\x2603 end");
    for (bool bBlank : {false, true})
        for (bool bDecimal : {false, true}) {
            const QString escaped = ABC_EscapeText(original, bBlank, false, bDecimal);
            EXPECT_EQ(ABC_UnescapeText(escaped), original) << escaped.toStdString();
        }
    EXPECT_EQ(ABC_UnescapeText(ABC_EscapeText(original, true, true, false)), original);
}

// A round trip needs the writer to escape the backslash itself. Written as it is, "C:\new" would
// be read as "C:", a line break and "ew", because "\n" is an escape.
TEST(ABCCommonEscapeTest, TextsWithBackslashSequencesReadBackUnchanged)
{
    // Each of these reads as something else when its backslash is written as it is.
    const char16_t* const texts[] = {u"C:\\new",  u"a\\sb",     u"\\x0041",   u"\\20013", u"\\,",
                                     u"end\\",    u"\\\\",      u"\\n\\t\\r", u"\\X4E2D", u"\\\\x0041"};
    for (const char16_t* t : texts) {
        const QString original = QString::fromUtf16(t);
        SCOPED_TRACE(original.toStdString());
        for (bool bBlank : {false, true})
            for (bool bDecimal : {false, true})
                EXPECT_EQ(ABC_UnescapeText(ABC_EscapeText(original, bBlank, false, bDecimal)), original);
    }
    // Existing texts keep reading as before: a backslash that starts no escape stays itself.
    EXPECT_EQ(ABC_UnescapeText(QStringLiteral("C:\\Program\\x")), QStringLiteral("C:\\Program\\x"));
    // The reading direction alone: a written "\s" does become a blank, which is why the writer
    // above must not let an original backslash stand before an "s".
    EXPECT_EQ(ABC_UnescapeText(QStringLiteral("a\\sb")), QStringLiteral("a b"));
}

TEST(ABCCommonEscapeTest, EscapedSearchAndLeadingBlanks)
{
    const QString t = "ab\\scd e";
    int32_t end = -1;
    // The search compares decoded characters but returns positions in the raw text. The blank
    // matches "\s" at 2 to 3, ahead of the plain blank at 6, and "cd" is then found at raw index
    // 4.
    EXPECT_EQ(ABC_FindStringEscaped(t, Whole(t), " ", end), 2);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(ABC_FindStringEscaped(t, Whole(t), "cd", end), 4);
    EXPECT_EQ(end, 5);
    const QString lead = "\\s \\x0009x";
    int32_t last = -1;
    // Three blanks are counted in nine raw characters: "\s" at 0 to 1, a plain blank at 2 and the
    // escaped tab at 3 to 8. Use the last index to skip them, since the count doesn't say how far
    // to move.
    EXPECT_EQ(ABC_CountLeadingBlanks(lead, Whole(lead), last), 3);
    EXPECT_EQ(last, 8);
}

// ---- splitting ----

TEST(ABCCommonSplitTest, SplitRangeTable)
{
    TRangeArray parts;
    const QString a = "a,,b,";
    ABC_SplitRange(a, Whole(a), u',', false, false, parts);
    // The comma at the end opens no fourth part, but the empty field between two commas is kept,
    // so later fields hold their position.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], R(2, 0));
    EXPECT_EQ(Texts(a, parts), (std::vector<QString>{"a", "<none>", "b"}));
    ABC_SplitRange(a, Whole(a), u',', false, true, parts);
    // With trimming on, a field without text becomes (-1, 0). Without it, the same field was (2,
    // 0) and still told where it stood.
    EXPECT_EQ(parts[1], R(-1, 0));

    const QString f = "f, {x,y} ,g";
    ABC_SplitRange(f, Whole(f), u',', true, true, parts);
    // The fourth argument shields commas inside braces. With it off, below, the same text falls
    // into four pieces: "f", "{x", "y}" and "g".
    EXPECT_EQ(Texts(f, parts), (std::vector<QString>{"f", "{x,y}", "g"}));
    ABC_SplitRange(f, Whole(f), u',', false, true, parts);
    EXPECT_EQ(parts.size(), 4u);

    const QString open = "a,{b,c";
    ABC_SplitRange(open, Whole(open), u',', true, false, parts);
    // A brace that isn't closed shields everything up to the end, so the comma after "b" doesn't
    // split.
    EXPECT_EQ(Texts(open, parts), (std::vector<QString>{"a", "{b,c"}));

    const QString esc = "a\\,b";
    ABC_SplitRange(esc, Whole(esc), u',', false, false, parts);
    EXPECT_EQ(parts.size(), 2u); // "\," does not protect a comma here
}

// Both overloads must give equal segments for empty fields, a trailing comma, an unclosed brace
// and a list of eleven items. If they drifted apart, results would depend on which container a
// caller happened to pick.
TEST(ABCCommonTest, AShortRangeArraySplitsAsAList)
{
    // Past its inline room, the short array holds the segments on the heap.
    for (const QString text : {QStringLiteral("a, {b,c} ,,d,"), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"),
                               QStringLiteral("{x,y")}) {
        SCOPED_TRACE(text.toStdString());
        TRangeArray list;
        TShortRangeArray shortArray;
        // The containers are reused for the second round, so the comparison also fails if one
        // overload adds to old content and the other replaces it.
        for (const bool bKeepBraces : {false, true}) {
            ABC_SplitRange(text, Whole(text), u',', bKeepBraces, true, list);
            ABC_SplitRange(text, Whole(text), u',', bKeepBraces, true, shortArray);
            EXPECT_TRUE(shortArray == TRangeSpan(list));
        }
    }
}

TEST(ABCCommonEscapeTest, ListFieldsStayOneFieldOfTheList)
{
    struct TCase {
        const char* Text;
        const char* Field;
    };
    const TCase cases[] = {
        {"a,b", "a\\x002cb"},
        {"{x,y}z", "{x,y}z"},          // a brace group is never split
        {"{J=90", "\\x007bJ=90"},     // a "{" that opens no group
        {" a ", "\\sa\\s"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The comma is written as "\x002c" because splitting doesn't honour "\,". Blanks at the
        // ends become "\s", since the trimming split would drop plain ones. A "{" without a
        // partner is escaped because it would swallow the following fields, while a closed group
        // may stand as it is.
        const QString field = ABC_EscapeListField(QString::fromUtf8(c.Text), u',');
        EXPECT_EQ(field, QString::fromUtf8(c.Field));
        // One field of a list, and the same text once the escapes are read.
        const QString list = field + QStringLiteral(",next");
        TRangeArray fields;
        ABC_SplitRange(list, Whole(list), u',', true, true, fields);
        // An unshielded comma would give three fields here and an open brace would give one, so
        // the count alone catches both. It also has to hold before the first field is taken.
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(ABC_UnescapeText(ABC_GetTextOfRange(list, fields[0])), QString::fromUtf8(c.Text));
    }
}

TEST(ABCCommonSplitTest, SplitByBlanksKeepsBraceGroups)
{
    TRangeArray tokens;
    const QString t = "  1 2\t{C:1, 2} 3 ";
    ABC_SplitRangeByBlanks(t, Whole(t), true, tokens);
    // Runs of blanks count as one separator and a tab is a blank, so no empty tokens arise. Within
    // the group the blank after the comma belongs to the token.
    EXPECT_EQ(Texts(t, tokens), (std::vector<QString>{"1", "2", "{C:1, 2}", "3"}));
    ABC_SplitRangeByBlanks(t, Whole(t), false, tokens);
    EXPECT_EQ(Texts(t, tokens), (std::vector<QString>{"1", "2", "{C:1,", "2}", "3"}));

    // A group closing at the last or second-to-last character takes the rest.
    const QString near = "x{a b} y";
    // The range covers indexes 0 to 6 and the brace closes at 5, the second-to-last. The blank at
    // 6 therefore stays in the token.
    ABC_SplitRangeByBlanks(near, R(0, 7), true, tokens);
    EXPECT_EQ(Texts(near, tokens), (std::vector<QString>{"x{a b} "}));
    const QString unmatched = "x{a b y";
    ABC_SplitRangeByBlanks(unmatched, Whole(unmatched), true, tokens);
    EXPECT_EQ(Texts(unmatched, tokens), (std::vector<QString>{"x{a b y"}));
    ABC_SplitRangeByBlanks("   ", R(0, 3), true, tokens);
    // Blank text gives an empty list, not one entry of (-1, 0) as the trimming comma split would.
    EXPECT_TRUE(tokens.empty());
}

TEST(ABCCommonSplitTest, NameAndValues)
{
    TQkRange name;
    TRangeArray values;
    int32_t end = -1;
    const QString t = " Lyric = SimSun , 5.5 ";
    ASSERT_TRUE(ABC_ParseNameAndValues(t, Whole(t), u'=', u',', true, true, name, values, end));
    EXPECT_EQ(t.mid(name.StartIndex, name.Length), "Lyric");
    EXPECT_EQ(Texts(t, values), (std::vector<QString>{"SimSun", "5.5"}));
    // The end index is that of the last value's final character: "5.5" fills 18 to 20, and the
    // blank at 21 isn't counted.
    EXPECT_EQ(end, 20);
    // A missing name is refused. The last argument makes a missing value an error too: "a = "
    // fails with it, and without it succeeds with no values and ends at the "=" on index 2.
    EXPECT_FALSE(ABC_ParseNameAndValues(" = x", R(0, 4), u'=', u',', true, true, name, values, end));
    EXPECT_FALSE(ABC_ParseNameAndValues("a = ", R(0, 4), u'=', u',', true, true, name, values, end));
    ASSERT_TRUE(ABC_ParseNameAndValues("a = ", R(0, 4), u'=', u',', true, false, name, values, end));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(end, 2);
    ASSERT_TRUE(ABC_ParseNameAndValues("a = x, ", R(0, 7), u'=', u',', true, true, name, values, end));
    EXPECT_EQ(end, 4); // the last value that holds text
}

// ---- lines and comments ----

TEST(ABCCommonScanTest, LineRangesAndPositions)
{
    TRangeArray lines;
    ABC_Scan_GetLineRanges("a\r\nb\r", false, lines);
    // CR LF counts as one break, so the second line starts at 3. The flag decides whether a line's
    // range includes its break, which turns (0, 1) into (0, 3). A break at the end of the text
    // opens no further line.
    EXPECT_EQ(lines, (TRangeArray{R(0, 1), R(3, 1)}));
    ABC_Scan_GetLineRanges("a\r\nb\r", true, lines);
    EXPECT_EQ(lines, (TRangeArray{R(0, 3), R(3, 2)}));
    ABC_Scan_GetLineRanges("", true, lines);
    EXPECT_TRUE(lines.empty());
    ABC_Scan_GetLineRanges("\r\rx", false, lines);
    // Lines without text keep their start here, because positions are looked up by these ranges
    // later.
    EXPECT_EQ(lines, (TRangeArray{R(0, 0), R(1, 0), R(2, 1)}));

    // "ab\r\rcd" without breaks: lines (0,2), (3,0), (4,2)
    ABC_Scan_GetLineRanges("ab\r\rcd", false, lines);
    struct Case {
        int32_t Pos;
        bool bPast;
        int32_t Line, Col;
    } cases[] = {{0, false, 0, 0}, {2, false, 0, 2}, {3, false, 1, 0}, {4, false, 2, 0},
                 {5, false, 2, 1}, {6, false, 2, 2}, {6, true, 3, 0}};
    for (const auto& c : cases) {
        int32_t line = -1, col = -1;
        ASSERT_TRUE(ABC_Scan_PosToLineIndex(lines, c.Pos, c.bPast, line, col));
        EXPECT_EQ(line, c.Line) << c.Pos;
        EXPECT_EQ(col, c.Col) << c.Pos;
    }
    int32_t line = 0, col = 0;
    EXPECT_FALSE(ABC_Scan_PosToLineIndex({}, 0, false, line, col));
}

TEST(ABCCommonScanTest, BlockCommentsNestAndUnclosedOpensNothing)
{
    TRangeArray comments;
    ABC_Scan_GetCommentRangeArray("x /* open", comments);
    EXPECT_TRUE(comments.empty());
    const QString t = "a /* b /* c */ d */ e /**/ // f";
    ABC_Scan_GetCommentRangeArray(t, comments);
    // The nested comment comes back as one range from the outermost mark to its own close. "//"
    // starts no comment for this scanner.
    EXPECT_EQ(Texts(t, comments), (std::vector<QString>{"/* b /* c */ d */", "/**/"}));

    const QString one = "a /* b */ c";
    TRangeArray lines;
    ABC_Scan_GetLineRanges(one, true, lines);
    ABC_Scan_GetCommentRangeArray(one, comments);
    TTwoDimArrayOfTQkRange segments;
    // Both range lists must come from this same text, since the ranges are matched by position.
    // The result has one entry for each line.
    ABC_Scan_GetNonCommentRanges(lines, comments, one, segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(Texts(one, segments[0]), (std::vector<QString>{"a", "c"}));

    // Four lines: one where a comment opens, one where it closes, one that starts with a whole
    // comment, and one without any.
    const QString multi = "x /* a\rb */\r/* c */ y\rz";
    ABC_Scan_GetLineRanges(multi, true, lines);
    ABC_Scan_GetCommentRangeArray(multi, comments);
    ABC_Scan_GetNonCommentRanges(lines, comments, multi, segments);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(Texts(multi, segments[0]), (std::vector<QString>{"x"}));
    // A line with nothing outside comments still gets an entry, the single range (-1, 0). That
    // keeps the index of a segment list equal to the index of its line.
    EXPECT_EQ(segments[1], (TRangeArray{R(-1, 0)}));
    EXPECT_EQ(Texts(multi, segments[2]), (std::vector<QString>{"y"}));
    EXPECT_EQ(Texts(multi, segments[3]), (std::vector<QString>{"z"}));

    const QString inside = "/* a\rb\rc */";
    ABC_Scan_GetLineRanges(inside, true, lines);
    ABC_Scan_GetCommentRangeArray(inside, comments);
    ABC_Scan_GetNonCommentRanges(lines, comments, inside, segments);
    // The middle line touches neither comment mark, so it has to be recognised as lying within the
    // comment.
    EXPECT_EQ(segments[1], (TRangeArray{R(-1, 0)}));
}

// ---- replacement items ----

TEST(ABCCommonReplaceTest, ItemValidityAndListHelpers)
{
    TrecNvx4ABCTextReplaceItem item;
    item.Initialize(R(5, 0), "");
    // Replacing nothing with nothing has no effect and counts as invalid, although the position is
    // real. One character of new text makes it a valid insertion.
    EXPECT_TRUE(item.IsInvalid());
    item.Initialize(R(5, 0), "x");
    EXPECT_FALSE(item.IsInvalid());
    item.SetToInvalid();
    // The invalid item has the length -1 as well, unlike the (-1, 0) of a trimmed-away range.
    EXPECT_EQ(item.TextRange, R(-1, -1));
    EXPECT_TRUE(item.IsInvalid());

    TNvx4ABCTextReplaceItems items;
    ABCTextReplaceItems_Add(items, item);
    // Adding drops invalid items, so a caller can add the outcome of a step that had nothing to
    // change without testing it first.
    EXPECT_TRUE(items.empty());
    TrecNvx4ABCTextReplaceItem del, ins;
    del.InitializeForDelete(R(1, 2));
    ins.InitializeForInsert(4, "Z");
    items = ABCTextReplaceItems_InitializeWithTwo(del, ins);
    ASSERT_EQ(items.size(), 2u);
    ABCTextReplaceItems_AdjustTextStartPos(items, 10);
    // Shifts the start from 1 to 11 and leaves the length. This is how edits found in a part of a
    // text can be carried over to the whole.
    EXPECT_EQ(items[0].TextRange, R(11, 2));
    items = ABCTextReplaceItems_InitializeForDeleteRanges({R(3, 1), R(0, 1)});
    // The ranges keep the order they were given in; the list isn't sorted when it is built.
    EXPECT_EQ(items[1].TextRange, R(0, 1));
}

TEST(ABCCommonReplaceTest, ApplyingAListUsesUneditedPositions)
{
    const QString text = "0123456789";
    TNvx4ABCTextReplaceItems items;
    TrecNvx4ABCTextReplaceItem a, b, c, d;
    a.InitializeForDelete(R(1, 2));
    b.InitializeForInsert(5, "X\r\nY");
    c.Initialize(R(8, 1), "八");
    d.InitializeForInsert(5, "A"); // equal start: NewText ascending, applied one after the other
    for (const auto* i : {&a, &b, &c, &d})
        ABCTextReplaceItems_Add(items, *i);
    // All positions refer to the original digits. "12" goes, "8" is replaced, and both insertions
    // land before "5". "A" is applied first and the greater text then goes in at the same place,
    // so it ends up in front: "X", CR, "Y", "A". The line feed of the inserted CR LF is dropped.
    EXPECT_EQ(ABCTextReplaceItems_ApplyToText(text, items), QString::fromUtf16(u"034X\rYA567八9"));
}

TEST(ABCCommonReplaceTest, ItemsAtOneStartKeepEachOther)
{
    auto item = [](int32_t AStart, int32_t ALength, const char* ANewText) {
        return TrecNvx4ABCTextReplaceItem{R(AStart, ALength), QString::fromLatin1(ANewText)};
    };
    struct TCase {
        const char* Name;
        TNvx4ABCTextReplaceItems Items;
        const char* Expected;
    };
    // Expected texts follow from the start 5 they share. For "x" with a replacement of three
    // characters by "y", "567" becomes "y" first and "x" is then put before it, giving
    // "01234xy89". The order in the list must not matter, so the first two rows hold the same
    // items swapped.
    const TCase cases[] = {
        {"two inserts: the greater text first", {item(5, 0, "a"), item(5, 0, "b")}, "01234ba56789"},
        {"the same, listed the other way", {item(5, 0, "b"), item(5, 0, "a")}, "01234ba56789"},
        // Applied after the insert, the replacement would delete the "x".
        {"insert and replacement: both kept", {item(5, 0, "x"), item(5, 3, "y")}, "01234xy89"},
        {"the same with the insert's text greater", {item(5, 0, "z"), item(5, 3, "y")}, "01234zy89"},
        {"a deletion and an insert", {item(5, 0, "x"), item(5, 2, "")}, "01234x789"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ABCTextReplaceItems_ApplyToText(QStringLiteral("0123456789"), c.Items), QString::fromLatin1(c.Expected));
    }
}

// ---- transforms ----

TEST(ABCCommonTransformTest, SmallTransformsTable)
{
    EXPECT_EQ(IntToStr_LeadingZeros(7, 3), "007");
    EXPECT_EQ(IntToStr_LeadingZeros(-7, 3), "-7");
    // Padding isn't applied to the negative number, nor for the width 5: both come out as plain
    // digits.
    EXPECT_EQ(IntToStr_LeadingZeros(7, 5), "7");
    // CR is the line break of the internal text: CR LF shrinks to CR, and a line feed on its own
    // vanishes, joining "b" and "c".
    EXPECT_EQ(ABC_AdjustLineBreak("a\r\nb\nc"), "a\rbc");
    // The counterpart treats them differently: CR LF and a lone line feed both become the two
    // characters "\n", while a lone CR stays.
    EXPECT_EQ(ABC_LineBreaksToEscape("a\r\nb\nc\rd"), "a\\nb\\nc\rd");
    // Lines that are blank after trimming are removed along with their breaks, so no empty line is
    // left at either end.
    EXPECT_EQ(ABC_TrimLines("\r  \r a \r b"), "a\rb");
    // The number after "C:" is set to 0 in each group, and what follows it, such as ",None", is
    // kept.
    EXPECT_EQ(ABC_ResetControlOptionsAWCoef("1{C:1.5}2{C:0}3{C:2,None}"), "1{C:0}2{C:0}3{C:0,None}");
    EXPECT_TRUE(ABC_IsEllipsis(u"……"));
    EXPECT_TRUE(ABC_IsEllipsis(u"...."));
    EXPECT_FALSE(ABC_IsEllipsis(u".."));
    EXPECT_FALSE(ABC_IsEllipsis(u""));
    // A blank stays when a Latin letter stands on at least one side, so "爱 you" keeps its blank
    // and "我 爱" loses it. The no-break space at the end is removed like the others.
    EXPECT_EQ(ABC_RemoveBlanksExceptBetweenLetters(QString::fromUtf16(u" 我 爱 you and 你\x00A0 ")),
              QString::fromUtf16(u"我爱 you and 你"));
    // The slashes at the start of each line become ideographic spaces, and the two characters "\n"
    // count as starting a new line. The slash after "b" isn't leading and stays.
    EXPECT_EQ(ABC_ProtectLeadingSlashes("//a\\n/b/\\n"), QString::fromUtf16(u"\x3000\x3000" u"a\\n\x3000" u"b/\\n"));
    // Restoring touches the leading ideographic spaces and leaves the one after "a", which may
    // belong to the text itself.
    EXPECT_EQ(ABC_RestoreLeadingSlashes(QString::fromUtf16(u"\x3000\x3000" u"a\x3000")),
              QString::fromUtf16(u"//a\x3000"));
    EXPECT_EQ(String_ReplaceFirstChar("abc", u'X'), "Xbc");
    EXPECT_EQ(String_ReplaceFirstChar("", u'X'), "");
    EXPECT_EQ(ABC_ReplaceRange("abcd", R(1, 2), "XYZ"), "aXYZd");
    // The range needs index 4, which a text of four characters doesn't have. The text comes back
    // unchanged instead of being replaced in part.
    EXPECT_EQ(ABC_ReplaceRange("abcd", R(3, 2), "XYZ"), "abcd");
}

TEST(ABCCommonTransformTest, BraceGroupSyllables)
{
    EXPECT_EQ(Lyric_BraceGroupSyllables("ab cd", false), "{ab}{cd}");
    EXPECT_EQ(Lyric_BraceGroupSyllables("ab cd", true), "{[ab]}{[cd]}");
    // U+0F0B is the Tibetan mark between syllables. It separates them as a blank does, but it is
    // kept, inside the group it ends.
    EXPECT_EQ(Lyric_BraceGroupSyllables(QString::fromUtf16(u"ab\x0F0B" u"cd"), false),
              QString::fromUtf16(u"{ab\x0F0B}{cd}"));
    // A group that is already braced passes through without a second pair.
    EXPECT_EQ(Lyric_BraceGroupSyllables("{xy} ab", false), "{xy}{ab}");
}

TEST(ABCCommonTransformTest, BraceGroupTextOfPercussionNotes)
{
    QString content;
    int32_t end = -1;
    EXPECT_TRUE(ABC_ParseBraceGroupText("{a b}x", R(0, 6), content, end));
    // Blanks inside the group are left out of the content, while the end index 4 is still that of
    // the closing brace in the raw text.
    EXPECT_EQ(content, "ab");
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(ABC_ParseBraceGroupText("{ }", R(0, 3), content, end));
    // A group holding just a blank yields one null character, which lets a caller tell it from
    // empty content.
    EXPECT_EQ(content, QString(QChar(0)));
    // These look like brace groups but are refused: named tags, a tuplet mark, a note with an
    // accidental, and digits.
    for (const char* refused : {"{DunYin}", "{C:0.5}", "{(3:7}", "{#4b5}", "{12}"}) {
        const QString t = refused;
        EXPECT_FALSE(ABC_ParseBraceGroupText(t, Whole(t), content, end)) << refused;
    }
}

TEST(ABCCommonTransformTest, CharArraysCutAndTerminate)
{
    TNvx4CharArray1 a{};
    CharArray1_FromString(a, QString(400, u'x'));
    // Text that is too long is cut at 300 characters.
    EXPECT_EQ(CharArray1_ToString(a).size(), 300);
    // The array still holds 300 characters from before, so the short text reads back correctly
    // only if its end is marked.
    CharArray1_FromString(a, "中文");
    EXPECT_EQ(CharArray1_ToString(a), "中文");
}

TEST(ABCCommonCharClassTest, Classes)
{
    EXPECT_TRUE(ABC_IsBlankChar(QChar(0xA0)));
    EXPECT_TRUE(ABC_IsBlankChar(QChar(0x85)));
    EXPECT_FALSE(ABC_IsBlankChar(u'!'));
    EXPECT_TRUE(ABC_IsLetterChar(u'\''));
    // The pair fixes the upper bound of the letters: 0x2FFF is in, and 0x3000, the ideographic
    // space, is out.
    EXPECT_TRUE(ABC_IsLetterChar(QChar(0x2FFF)));
    EXPECT_FALSE(ABC_IsLetterChar(QChar(0x3000)));
    EXPECT_TRUE(ABC_IsWideChar(u'中'));
    EXPECT_TRUE(ABC_IsOpeningPunctuation(u'《'));
    EXPECT_TRUE(ABC_IsClosingPunctuation(u'。'));
    EXPECT_FALSE(ABC_IsSentencePunctuation(u')'));
    EXPECT_TRUE(ABC_IsCRLFAt("a\r\n", 1));
    // An index past the end gives a null character, so scanners can look ahead without a length
    // check.
    EXPECT_EQ(ABC_CharAt("ab", 5), QChar(0));
    // A range that lies outside the text counts as blank.
    EXPECT_TRUE(ABC_RangeIsBlank("ab", R(5, 1)));
    EXPECT_TRUE(ABC_IsWideOnlyText(u"中 文"));
    EXPECT_TRUE(ABC_SameTextAtRange("x.VOICE", R(1, 6), ".Voice"));
    EXPECT_EQ(ABC_TrimRange("  ab  ", R(0, 6)), R(2, 2));
    // Nothing is left to point at, so the start becomes -1 and not the position where the text
    // would have been.
    EXPECT_EQ(ABC_TrimRange("    ", R(0, 4)), R(-1, 0));
    EXPECT_EQ(ABC_GetFirstTokenRange(" ab cd", R(0, 6)), R(1, 2));
}

} // namespace

namespace {

TEST(ABCTextReplaceItemsTest, OverlapIsTwoItemsOnTheSameCharacters)
{
    // Builds items through Initialize and UTF-8 text, where the lambda of the same name further up
    // fills the fields directly.
    auto item = [](int32_t AStart, int32_t ALength, const char* AText) {
        TrecNvx4ABCTextReplaceItem i;
        i.Initialize(TQkRange::Create(AStart, ALength), QString::fromUtf8(AText));
        return i;
    };
    struct TCase {
        const char* Name;
        TNvx4ABCTextReplaceItems Items;
        bool bOverlap;
    };
    // A range ends before its start plus length, so (0, 2) and (2, 1) merely touch. An insertion
    // has no characters of its own and clashes only strictly inside a replacement: at 4 within 3
    // to 4, but not at 3. The crossing pair covers 5 to 7 and 3 to 5, shares character 5, and is
    // listed with the later one first to show that order doesn't matter.
    const TCase cases[] = {
        {"side by side", {item(0, 2, "a"), item(2, 1, "b")}, false},
        {"two insertions at one place", {item(3, 0, "a"), item(3, 0, "b")}, false},
        {"an insertion where a replacement starts", {item(3, 2, "a"), item(3, 0, "b")}, false},
        {"an insertion inside a replacement", {item(3, 2, "a"), item(4, 0, "b")}, true},
        {"crossing replacements", {item(5, 3, ""), item(3, 3, "b")}, true},
        {"two replacements from one start", {item(3, 1, "a"), item(3, 2, "b")}, true},
        {"an invalid item counts for nothing", {item(3, 2, "a"), TrecNvx4ABCTextReplaceItem()}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ABCTextReplaceItems_Overlap(c.Items), c.bOverlap);
    }
}

} // namespace
