/*
 * Checks MD5 digests of raw bytes and of texts, the context that takes its input in pieces, and
 * two string helpers. Texts are hashed as UTF-16 units, so a text and its Latin-1 bytes give
 * different digests. A context goes through MD5_Init, some MD5_Update calls and MD5_Final, in that
 * order.
 */
#include "MyUtils.MD5.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The length comes from strlen, so bytes after an embedded zero would not be hashed.
QString HexOfBytes(const char* ABytes) { return MD5_DigestToHex(MD5_Buffer(ABytes, std::strlen(ABytes))); }

TEST(MD5Test, BuffersGiveTheReferenceDigestsInUpperCaseHex)
{
    struct TCase {
        const char* Bytes;
        const char* Hex;
    };
    const TCase cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        // 80 bytes: more than one block
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(HexOfBytes(c.Bytes), QString::fromLatin1(c.Hex));
    }
}

TEST(MD5Test, TextsAreHashedAsTheirUtf16LittleEndianUnits)
{
    EXPECT_EQ(MD5_StringToHex(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    // One unit, hashed as the bytes 41 00.
    EXPECT_EQ(MD5_StringToHex(QStringLiteral("A")), QStringLiteral("8214D1003F68A7D9B0356C0CBD7EEE1A"));
    EXPECT_EQ(MD5_StringToHex(QStringLiteral("abc")), QStringLiteral("CE1473CF80C6B3FDA8E3DFC006ADC315"));
    EXPECT_EQ(MD5_StringToHex(QString::fromUtf8("茉莉花")), QStringLiteral("53420153CAC7D9B27E7B8DB909710554"));
    // 28 units fill 56 bytes, so the padding needs a second block.
    EXPECT_EQ(MD5_StringToHex(QString(28, u'x')), QStringLiteral("E3CAF3BF18B4B423F6DA451E7EA19C47"));
    // The last unit counts: the auto-save must see a change of one character.
    EXPECT_NE(MD5_StringToHex(QStringLiteral("1 2 3 4")), MD5_StringToHex(QStringLiteral("1 2 3 5")));
}

TEST(MD5Test, UpdatesInPiecesGiveTheDigestOfTheWhole)
{
    // The pieces hold 10, 100 and 40 bytes. The second starts inside a 64-byte block and crosses
    // its end, and the third starts at byte 110, inside the next block.
    const QByteArray data(150, 'q');
    TMD5Context context;
    MD5_Init(context);
    MD5_Update(context, data.constData(), 10);
    MD5_Update(context, nullptr, 5);  // nothing
    MD5_Update(context, data.constData() + 10, 100);
    MD5_Update(context, data.constData() + 110, 40);
    EXPECT_EQ(MD5_Final(context), MD5_Buffer(data.constData(), data.size()));
    // Final leaves the context ready for a new digest.
    EXPECT_EQ(MD5_DigestToHex(MD5_Final(context)), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST(MD5Test, StringHelpers)
{
    struct TCase {
        const char* Text;
        const char* Trimmed;
    };
    // Only breaks at the front are removed, with CR and LF in either order; later ones stay.
    const TCase cases[] = {
        {"\r\n\r\nword", "word"},
        {"word\r\n", "word\r\n"},
        {"\n\rTitle\r\n\r\nmore", "Title\r\n\r\nmore"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Str_TrimLeadingLineBreaks(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Trimmed));
    }
    EXPECT_FALSE(Str_IsNonEmpty(QString()));
    // A blank counts as content, so nothing is trimmed before the test.
    EXPECT_TRUE(Str_IsNonEmpty(QStringLiteral(" ")));
}

} // namespace
