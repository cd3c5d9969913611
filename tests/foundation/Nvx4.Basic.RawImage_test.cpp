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
    TSmallEnum Kind = seB;
    float Scale = 1.5f;
    QString Short = QStringLiteral("ab");
    QString Wide = QStringLiteral("xy");

    void SetToDefault() { *this = TSample(); }
    void ImageTransfer(const TNvx4RawImageIO& io)
    {
        io.Enum(0, Kind, seC + 1);
        io.Field(4, Scale);
        io.ShortText(8, 6, Short);
        io.WideText(16, 4, Wide);
    }
};

TEST(RawImageTest, TextsAreCutAtCharacterBoundaries)
{
    EXPECT_EQ(ShortString_Cut(QStringLiteral("动次"), 4), QStringLiteral("动"));
    EXPECT_EQ(ShortString_Cut(QStringLiteral("abcd"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(ShortString_Cut(QStringLiteral("a😀"), 4), QStringLiteral("a"));
    EXPECT_EQ(ShortString_Cut(QStringLiteral("a😀"), 5), QStringLiteral("a😀"));
    EXPECT_EQ(WideString_Cut(QStringLiteral("abcd"), 4), QStringLiteral("abc"));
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
    EXPECT_EQ(image.mid(8, 7), QByteArray("\x06") + QStringLiteral("长文").toUtf8());
    TSample back;
    ASSERT_TRUE(RawImage_ToRecord(image, back));
    EXPECT_EQ(back.Kind, seC);
    EXPECT_EQ(back.Short, QStringLiteral("长文"));
    EXPECT_EQ(back.Wide, QStringLiteral("wxy"));

    // An enumeration past its end, a NaN, a length beyond the field, broken
    // UTF-8 and a wide text without its zero.
    image[0] = 7;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    memcpy(image.data() + 4, &nan, 4);
    image[8] = char(200);
    image.replace(9, 6, QByteArray("\xFF\xFE\xFD\xFC\xFB\xFA", 6));
    image.replace(16, 8, QByteArray("p\0q\0r\0s\0", 8));
    ASSERT_TRUE(RawImage_ToRecord(image, back));
    EXPECT_EQ(back.Kind, seB);
    EXPECT_FLOAT_EQ(back.Scale, 1.5f);
    EXPECT_LE(back.Short.toUtf8().size(), 6);
    EXPECT_EQ(back.Wide, QStringLiteral("pqr"));

    image.chop(1);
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
        int32_t v = 99;
        EXPECT_EQ(ABC_TextToInteger(QString::fromUtf8(r.Text), v), r.bOk) << r.Text;
        EXPECT_EQ(v, r.Value) << r.Text;
    }
}

} // namespace
