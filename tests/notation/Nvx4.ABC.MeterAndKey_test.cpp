/*
 * Checks the reading and writing of time signatures, key signatures and the comma-separated list
 * that joins them, with literal strings and with written values that are parsed again. The parsers
 * exercised here take a text and the index range to look at, return whether a value was read, and
 * set an out index to the last character used, or to -1 on failure. Text after a good value is no
 * error and is left to the caller. Tables fix the accepted and refused spellings, and round trips
 * tie the writers to the readers.
 */
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ABCMeterTest, ReadTable)
{
    // End is the inclusive index of the last character used, so "6/8" ends at 2 and "12/8{C:1.20}"
    // at 11. Leftover text is tolerated, but a number out of range is not cut short: "4/100" fails
    // as a whole instead of reading as 4/10 with a 0 left over. Blanks and signs inside the
    // fraction fail too.
    struct Case {
        QString Text;
        bool bOk;
        int32_t FenZi, FenMu;
        int32_t End;
        float AWCoef;
    } cases[] = {
        {"6/8", true, 6, 8, 2, 0},
        {"12/8{C:1.20}", true, 12, 8, 11, 1.2f},
        {"0/4", true, 0, 4, 2, 0},            // the free meter
        {"4/4x", true, 4, 4, 2, 0},           // the rest is left unread
        {"4/4{C:-1}", true, 4, 4, 2, 0},      // a group that does not read is left too
        {"4/4 {C:1}", true, 4, 4, 2, 0},
        {"99/99", true, 99, 99, 4, 0},
        {"4/100", false, 0, 0, -1, 0},
        {"4/", false, 0, 0, -1, 0},
        {"/4", false, 0, 0, -1, 0},
        {"4 /4", false, 0, 0, -1, 0},
        {"4/ 4", false, 0, 0, -1, 0},
        {"-1/4", false, 0, 0, -1, 0},
        {"4/-4", false, 0, 0, -1, 0},
        {"4\\4", false, 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4ABCParseInfo_Meter info;
        int32_t end = -1;
        ASSERT_EQ(ABC_ParseMeter(c.Text, Whole(c.Text), info, end), c.bOk);
        EXPECT_EQ(end, c.End);
        // A failed read must leave nothing half done, such as the 4 of "4/": the header stays
        // invalid and the value equals a fresh record.
        if (!c.bOk) {
            EXPECT_FALSE(info.Header.IsValid());
            EXPECT_EQ(info.Value, TrecNvx4SymbolMeter());
            continue;
        }
        EXPECT_EQ(info.Header.aType, pitMeter);
        // Create2 takes the first and the last index, whereas Create takes a start and a count.
        EXPECT_EQ(info.Header.ABCTextRange, TQkRange::Create2(0, c.End));
        EXPECT_EQ(info.Value.Meter, TrecNvx4Meter::Create(c.FenZi, c.FenMu));
        EXPECT_FLOAT_EQ(info.Value.ControlOptions.AWCoef.AWCoef, c.AWCoef);
    }
}

TEST(ABCMeterTest, TokensCoverTheMeterAndItsOptions)
{
    // The meter starts at index 2 of a longer text, which shows that the end and the token ranges
    // count from the start of the text and not from the start of the range passed in.
    const QString text = "x 3/4{C:0,None} y";
    TrecNvx4ABCParseInfo_Meter info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_ParseMeter(text, TQkRange::Create2(2, text.size() - 1), info, end));
    EXPECT_EQ(end, 14);
    EXPECT_EQ(info.Value.ControlOptions.HideLevel, shlAll);
    ASSERT_EQ(info.Header.TokenItems.size(), 2u);
    // The fraction and its option group get separate tokens: three characters from index 2 for
    // "3/4", then 5 to 14 for the group with both braces.
    EXPECT_EQ(info.Header.TokenItems[0], (TrecNvx4ABCTokenInfoItem{ttKeyAndMeters, TQkRange::Create(2, 3)}));
    EXPECT_EQ(info.Header.TokenItems[1], (TrecNvx4ABCTokenInfoItem{ttControlOptions, TQkRange::Create2(5, 14)}));

    TrecNvx4Meter meter;
    EXPECT_TRUE(ABC_ParseMeterValue("3/8 rest", Whole("3/8 rest"), meter, end));
    EXPECT_EQ(meter, TrecNvx4Meter::Create(3, 8));
    // meter and end still hold 3/8 and 2 from the call before, so this shows that a failed read
    // resets both, to 0/0 and -1.
    EXPECT_FALSE(ABC_ParseMeterValue("3:8", Whole("3:8"), meter, end));
    EXPECT_EQ(meter, TrecNvx4Meter::Create(0, 0));
    EXPECT_EQ(end, -1);
}

TEST(ABCMeterTest, WrittenMetersReadBack)
{
    EXPECT_EQ(Meter_ToABCText(TrecNvx4Meter::Create(3, 4), true), " 3/4 ");
    EXPECT_EQ(Meter_ToABCText(TrecNvx4Meter::Create(3, 4), false), "3/4");
    // Walks the whole meter table, so an entry added there must be one that the reader accepts.
    for (int32_t i = 0; i < TrecNvx4Meter::TableCount; ++i) {
        const TrecNvx4Meter m = TrecNvx4Meter::FromIndex(i);
        const QString text = Meter_ToABCText(m, true);
        TrecNvx4Meter back;
        int32_t end = -1;
        // The written text has a blank on both sides, hence the start at 1. The last digit then
        // sits at size - 2, which is 3 for " 3/4 ".
        ASSERT_TRUE(ABC_ParseMeterValue(text, TQkRange::Create(1, text.size() - 1), back, end)) << i;
        EXPECT_EQ(back, m);
        EXPECT_EQ(end, text.size() - 2);
    }

    TrecNvx4SymbolMeter rec;
    rec.Initialize(TrecNvx4Meter::Create(12, 8), 1.0f);
    rec.ControlOptions.AWCoef.InitializeToLock(1.2f);
    rec.ControlOptions.HideLevel = shlOther;
    const QString text = rec.ToABCText(false);
    EXPECT_EQ(text, "12/8{C:1.200,Note}");
    EXPECT_EQ(rec.ToABCText(true), " 12/8{C:1.200,Note} ");
    TrecNvx4ABCParseInfo_Meter info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_ParseMeter(text, Whole(text), info, end));
    // Compares the whole record, so the lock state, the coefficient written as 1.200 and the hide
    // level must all survive the trip through text.
    EXPECT_EQ(info.Value, rec);
    EXPECT_EQ(end, text.size() - 1);
}

TEST(ABCKeySignatureTest, ReadTable)
{
    // MainKey counts the letters from C as 0, so E is 2, F is 3 and B is 6, and a failed read
    // gives -1. Accidental is 1 for # and -1 for b, written before the letter. Digit is the number
    // before "=", from 1 to 7, or 0 when there is no such prefix: "5=bE" gives 2, -1 and 5.
    struct Case {
        QString Text;
        bool bOk;
        int32_t MainKey, Accidental;
        bool bWithOneIs;
        int32_t Digit, End;
    } cases[] = {
        {"C", true, 0, 0, false, 0, 0},     {"#F", true, 3, 1, false, 0, 1},    {"bB", true, 6, -1, false, 0, 1},
        {"1=C", true, 0, 0, true, 1, 2},    {"5=bE", true, 2, -1, true, 5, 3},  {"1=#F", true, 3, 1, true, 1, 3},
        {"1=bEx", true, 2, -1, true, 1, 3}, {"Eb", true, 2, 0, false, 0, 0},    // the key reader stops at the letter
        {"1C", false, -1, 0, false, 0, -1}, {"1b=E", false, -1, 0, false, 0, -1}, {"8=C", false, -1, 0, false, 0, -1},
        {" C", false, -1, 0, false, 0, -1}, {"c", false, -1, 0, false, 0, -1},   {"1=", false, -1, 0, false, 0, -1},
        {"##C", false, -1, 0, false, 0, -1}, {"=C", false, -1, 0, false, 0, -1}, {"H", false, -1, 0, false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4ABCParseInfo_KeySignature info;
        int32_t end = -1;
        ASSERT_EQ(ABC_ParseKeySignature(c.Text, Whole(c.Text), info, end), c.bOk);
        EXPECT_EQ(end, c.End);
        EXPECT_EQ(info.KeySignature.MainKey, c.MainKey);
        EXPECT_EQ(info.KeySignature.Accidental, c.Accidental);
        EXPECT_EQ(info.KeySignature.bWithOneIs, c.bWithOneIs);
        EXPECT_EQ(info.KeySignature.DigitWithinOneIs, c.Digit);
        EXPECT_EQ(info.Header.aType, c.bOk ? pitKey : pitInvalid);
        if (c.bOk) {
            // One token spans the key from the prefix digit to the letter, so "1=#F" has a single
            // token from 0 to 3.
            TQkRange token;
            EXPECT_TRUE(TokenItems_GetRange(info.Header.TokenItems, ttKeyAndMeters, token));
            EXPECT_EQ(token, TQkRange::Create2(0, c.End));
        }
    }
}

TEST(ABCKeySignatureTest, EveryWrittenKeyReadsBack)
{
    for (int32_t mainKey = 0; mainKey <= 6; ++mainKey)
        for (int32_t accidental = -1; accidental <= 1; ++accidental)
            for (int32_t digit = 0; digit <= 7; ++digit) {
                TrecNvx4KeySignature key;
                key.MainKey = mainKey;
                key.Accidental = accidental;
                // Digit 0 stands for a key without the "1=" form, so the flag must follow the
                // digit or the comparison below would fail. The loops cover 7 * 3 * 8 = 168 keys.
                key.bWithOneIs = digit > 0;
                key.DigitWithinOneIs = digit;
                const QString text = key.ToABCString(false);
                SCOPED_TRACE(text.toStdString());
                TrecNvx4ABCParseInfo_KeySignature info;
                int32_t end = -1;
                ASSERT_TRUE(ABC_ParseKeySignature(text, Whole(text), info, end));
                EXPECT_EQ(info.KeySignature, key);
                EXPECT_EQ(end, text.size() - 1);
            }
}

TEST(ABCKeyAndMetersTest, ReadTable)
{
    // Key and meters are each optional, but one of them must be there. The list ends before the
    // first item that does not read, and the comma before that item is not counted: "1=C,x" ends
    // at 2. A key here must be followed by a comma or the end, so "Eb" fails although the key
    // reader alone takes its E. That keeps words such as "Allegro" from passing as keys.
    struct Case {
        QString Text;
        bool bOk;
        int32_t MainKey;
        std::vector<TrecNvx4Meter> Meters;
        int32_t End;
    } cases[] = {
        {"1=C,2/4", true, 0, {{2, 4}}, 6},
        {"{1=bE,3/4,2/4}", true, 2, {{3, 4}, {2, 4}}, 12},
        {"2/4,3/4", true, -1, {{2, 4}, {3, 4}}, 6},
        {"C", true, 0, {}, 0},
        {"1=C,2/4,x,3/4", true, 0, {{2, 4}}, 6},
        {"2/4", true, -1, {{2, 4}}, 2},
        {"1=C, 3/4{C:1.5} ", true, 0, {{3, 4}}, 14},
        {"1=C,x", true, 0, {}, 2},
        {"Cm,2/4", false, -1, {}, -1},
        {"Allegro", false, -1, {}, -1},
        {"Eb", false, -1, {}, -1},
        {",2/4", false, -1, {}, -1},
        {"x,2/4", false, -1, {}, -1},
        {"{}", false, -1, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4ABCParseInfo_KeyAndMeters info;
        int32_t end = -1;
        ASSERT_EQ(ABC_ParseKeyAndMeters(c.Text, Whole(c.Text), info, end), c.bOk);
        EXPECT_EQ(end, c.End);
        EXPECT_EQ(info.KeyAndMeters.Key.MainKey, c.MainKey);
        EXPECT_EQ(info.KeyAndMeters.Meters, c.Meters);
        if (!c.bOk) {
            EXPECT_EQ(info.ABCTextRange, TQkRange::Invalid());
            EXPECT_TRUE(info.TokenItems.empty());
            continue;
        }
        // An opening brace is skipped and the closing one is not counted: "{1=bE,3/4,2/4}" covers
        // 1 to 12 of its 14 characters.
        const int32_t start = c.Text.startsWith(u'{') ? 1 : 0;
        EXPECT_EQ(info.ABCTextRange, TQkRange::Create2(start, c.End));
        // Expects one token for the key, if present, and one for each meter. An option group has
        // another token type and so does not disturb the count.
        int32_t keyAndMeterTokens = 0;
        for (const auto& t : info.TokenItems)
            keyAndMeterTokens += t.aType == ttKeyAndMeters;
        EXPECT_EQ(keyAndMeterTokens, static_cast<int32_t>(c.Meters.size()) + (c.MainKey >= 0 ? 1 : 0));
    }
}

TEST(ABCKeyAndMetersTest, WrittenKeyAndMetersReadBack)
{
    TrecNvx4KeySignature keyC;
    keyC.SetToDefault();
    TrecNvx4KeySignature keyBE;
    keyBE.SetToDefault();
    keyBE.MainKey = 2;
    keyBE.Accidental = -1;
    // An invalid key is how a list without a key is represented; the meters are then written
    // alone.
    TrecNvx4KeySignature noKey;
    noKey.SetToInvalid();
    const TrecNvx4KeyAndMeters values[] = {
        {keyC, {{2, 4}, {3, 4}}},
        {keyBE, {}},
        {keyBE, {{6, 8}}},
        {noKey, {{0, 4}, {12, 8}}},
    };
    EXPECT_EQ(values[0].ToABCString(false), "1=C,2/4,3/4");
    for (const auto& v : values)
        for (bool bBraces : {false, true}) {
            const QString text = v.ToABCString(bBraces);
            SCOPED_TRACE(text.toStdString());
            TrecNvx4ABCParseInfo_KeyAndMeters info;
            int32_t end = -1;
            ASSERT_TRUE(ABC_ParseKeyAndMeters(text, Whole(text), info, end));
            EXPECT_EQ(info.KeyAndMeters.Key, v.Key);
            EXPECT_EQ(info.KeyAndMeters.Meters, v.Meters);
            EXPECT_EQ(end, text.size() - 1 - (bBraces ? 1 : 0));
        }
}

TEST(ABCMeterTest, MeterArrays)
{
    TNvx4MeterArray a{{2, 4}};
    DynArray_AddMeters(a, {{3, 4}, {6, 8}});
    // Adding a single meter returns its index, which is 3 after the three already there.
    EXPECT_EQ(DynArray_Add(a, TrecNvx4Meter::Create(1, 4)), 3);
    EXPECT_EQ(a, (TNvx4MeterArray{{2, 4}, {3, 4}, {6, 8}, {1, 4}}));
}

} // namespace
