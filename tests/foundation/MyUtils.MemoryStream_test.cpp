/*
 * Checks a byte stream of strings, each stored as a 4-byte little-endian count of UTF-16 units
 * followed by the units. The caller holds the read position, which moves past each record that is
 * read; a refused read leaves it in place and empties the text.
 */
#include "MyUtils.MemoryStream.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStreamTest, RecordsReadBackInOrder)
{
    QByteArray stream;
    MemoryStream_WriteString(stream, QStringLiteral("A"));
    MemoryStream_WriteString(stream, QString());
    MemoryStream_WriteString(stream, QStringLiteral("BC"));
    ASSERT_EQ(stream.size(), 18);  // 4 + 2, 4, 4 + 4
    // The count is 1 unit, not 2 bytes. The literal is split because \x00A would be read as a
    // single hex escape.
    EXPECT_EQ(stream.left(6), QByteArray("\x01\x00\x00\x00" "A\x00", 6));

    qsizetype pos = 0;
    QString text;
    ASSERT_TRUE(MemoryStream_ReadString(stream, pos, text));
    EXPECT_EQ(text, QStringLiteral("A"));
    ASSERT_TRUE(MemoryStream_ReadString(stream, pos, text));
    EXPECT_TRUE(text.isEmpty());
    ASSERT_TRUE(MemoryStream_ReadString(stream, pos, text));
    EXPECT_EQ(text, QStringLiteral("BC"));
    EXPECT_EQ(pos, 18);
    EXPECT_FALSE(MemoryStream_ReadString(stream, pos, text));  // nothing left
}

TEST(MemoryStreamTest, CharactersOutsideTheBasicPlaneSurvive)
{
    // The last character is a surrogate pair, so 5 characters make 6 units.
    const QString text = QString::fromUtf8("茉莉花 \U0001D11E");
    QByteArray stream;
    MemoryStream_WriteString(stream, text);
    qsizetype pos = 0;
    QString read;
    ASSERT_TRUE(MemoryStream_ReadString(stream, pos, read));
    EXPECT_EQ(read, text);
}

TEST(MemoryStreamTest, BrokenRecordsAreRefusedWithoutReadingPastTheEnd)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    // For example, 3 units need 6 bytes where 2 are left, and FF FF FF FF is -1 as a signed count.
    const TCase cases[] = {
        {"short count", QByteArray("\x02\x00", 2)},
        {"count past the end", QByteArray("\x03\x00\x00\x00" "A\x00", 6)},
        {"negative count", QByteArray("\xFF\xFF\xFF\xFF" "A\x00", 6)},
        {"huge count", QByteArray("\xFF\xFF\xFF\x7F", 4)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        qsizetype pos = 0;
        QString text = QStringLiteral("stale");
        EXPECT_FALSE(MemoryStream_ReadString(c.Bytes, pos, text));
        EXPECT_EQ(pos, 0);
        EXPECT_TRUE(text.isEmpty());
    }
}

} // namespace
