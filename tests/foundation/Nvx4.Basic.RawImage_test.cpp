/*
 * Checks how a record becomes a fixed-size byte image and comes back, and how texts are shortened
 * to fit their fields. One ImageTransfer list of offsets serves both directions, so writing and
 * reading share a single layout. The reading test writes a record, damages its fields in the image
 * and reads it again: a bad field falls back or is shortened on its own, while an image one byte
 * short is refused as a whole. A separate test covers integers that must fill their whole text.
 */
#include "Nvx4.Basic.RawImage.h"

#include "Nvx4.Basic.TextScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

enum TSmallEnum : uint8_t { seA, seB, seC };

// A record of every field kind, for the reader's safety rules.
struct TSample {
    static constexpr int32_t ImageSize = 40;
    // The default is not the zero value, so a field reset to its default can be told from one read
    // as a zero byte.
    TSmallEnum Kind = seB;
    float Scale = 1.5f;
    QString Short = QStringLiteral("ab");
    QString Wide = QStringLiteral("xy");

    void SetToDefault() { *this = TSample(); }
    void ImageTransfer(const TNvx4RawImageIO& io)
    {
        io.Enum(0, Kind, seC + 1);
        io.Field(4, Scale);
        // Byte 8 holds the length and bytes 9 to 14 the text, so the field has room for three
        // Chinese characters.
        io.ShortText(8, 6, Short);
        // The four units include the closing zero, which leaves three for text.
        io.WideText(16, 4, Wide);
    }
};

TEST(RawImageTest, TextsAreCutAtCharacterBoundaries)
{
    // Short texts are GB18030: a Chinese character takes two bytes, a
    // character beyond the BMP four.
    const struct {
        const char16_t* Text;
        int32_t MaxBytes;
        const char16_t* Cut;
    } cases[] = {{u"动次", 4, u"动次"}, {u"动次打", 5, u"动次"}, {u"abcd", 4, u"abcd"},
                 {u"a😀", 4, u"a"},      {u"a😀", 5, u"a😀"},    {u"a动", 2, u"a"},
                 {u"é", 1, u""},          {u"", 0, u""}};
    // A character that does not fit whole is dropped: of three Chinese characters in 5 bytes, two
    // take 4 and the third would need 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        EXPECT_EQ(ShortString_Cut(QString::fromUtf16(c.Text), c.MaxBytes), QString::fromUtf16(c.Cut));
    }
    EXPECT_EQ(ShortString_ToBytes(QStringLiteral("大鼓")), QByteArray("\xB4\xF3\xB9\xC4"));
    EXPECT_EQ(ShortString_FromBytes(QByteArray("\xB4\xF3\xEF\xEF")), QStringLiteral("大镲"));
    EXPECT_EQ(WideString_Cut(QStringLiteral("abcd"), 4), QStringLiteral("abc"));
    // Three units would end between the two surrogates of the emoji, so the whole pair goes and
    // two units remain.
    EXPECT_EQ(WideString_Cut(QStringLiteral("ab😀"), 4), QStringLiteral("ab"));
}

TEST(RawImageTest, ReadingKeepsDefaultsForValuesNoSaveWrites)
{
    TSample sample;
    sample.Kind = seC;
    sample.Scale = 2.0f;
    sample.Short = QStringLiteral("长文字");
    sample.Wide = QStringLiteral("wxyz");
    QByteArray image = RawImage_FromRecord(sample);
    ASSERT_EQ(image.size(), 40);
    EXPECT_EQ(image.mid(8, 7), QByteArray("\x06") + ShortString_ToBytes(QStringLiteral("长文字")));
    TSample back;
    ASSERT_TRUE(RawImage_ToRecord(image, back));
    EXPECT_EQ(back.Kind, seC);
    EXPECT_EQ(back.Short, QStringLiteral("长文字"));
    EXPECT_EQ(back.Wide, QStringLiteral("wxy"));

    // An enumeration past its end, a NaN, a length beyond the field, bytes
    // that are no GB18030 and a wide text without its zero.
    image[0] = 7;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    memcpy(image.data() + 4, &nan, 4);
    image[8] = char(200);
    image.replace(9, 6, QByteArray("\xFF\xFE\xFD\xFC\xFB\xFA", 6));
    image.replace(16, 8, QByteArray("p\0q\0r\0s\0", 8));
    ASSERT_TRUE(RawImage_ToRecord(image, back));
    // The record still held seC from the first read, so seB can only come from the default.
    EXPECT_EQ(back.Kind, seB);
    EXPECT_FLOAT_EQ(back.Scale, 1.5f);
    EXPECT_LE(ShortString_ToBytes(back.Short).size(), 6);
    EXPECT_EQ(back.Wide, QStringLiteral("pqr"));

    image.chop(1);
    // Set to a value other than the default, to show that a refused image also resets the record.
    back.Kind = seA;
    EXPECT_FALSE(RawImage_ToRecord(image, back));
    EXPECT_EQ(back.Kind, seB);
}

TEST(TextScanTest, WholeTextIntegers)
{
    const struct {
        const char* Text;
        bool bOk;
        int32_t Value;
    } rows[] = {{"12", true, 12},           {"-24", true, -24}, {"0", true, 0},     {"", false, 0},
                {"1a", false, 0},           {" 1", false, 0},   {"+1", false, 0},   {"-", false, 0},
                {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}};
    for (const auto& r : rows) {
        // A start value that no row expects, which proves that a failed parse writes 0 instead of
        // leaving the variable alone.
        int32_t v = 99;
        EXPECT_EQ(ABC_TextToInteger(QString::fromUtf8(r.Text), v), r.bOk) << r.Text;
        EXPECT_EQ(v, r.Value) << r.Text;
    }
}

} // namespace
