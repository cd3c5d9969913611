/*
 * Moves single values between C++ fields and fixed offsets of a byte image, and converts and cuts
 * the texts stored there. The object holds either a buffer to write or one to read, and the same
 * Field, WideText and ShortText calls serve both directions. Each of them ends in Bytes, which
 * checks the position and does the copying. Numbers pass through little-endian integers, so an
 * image does not depend on the byte order of the machine.
 */
#include "Nvx4.Basic.RawImage.h"

#include "MyUtils.Windows.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The 8-bit code page of raw records: GB18030, in which a Chinese character
// takes two bytes (as the records' field sizes assume) and which the
// Chinese Windows code page is a subset of.
constexpr char ShortTextCodePage[] = "GB18030";

QByteArray CodePage_FromText(QStringView AText)
{
    QStringEncoder encoder(ShortTextCodePage);
    // CodePage_ToText falls back under the same condition, so both directions agree within one
    // build. In UTF-8 a Chinese character usually takes three bytes, so fewer fit in a short text.
    if (!encoder.isValid()) // a Qt without the code page: UTF-8 keeps every character
        return AText.toUtf8();
    return encoder.encode(AText);
}

QString CodePage_ToText(const QByteArray& ABytes)
{
    QStringDecoder decoder(ShortTextCodePage);
    if (!decoder.isValid())
        return QString::fromUtf8(ABytes);
    return decoder.decode(ABytes);
}

} // namespace

QByteArray ShortString_ToBytes(const QString& AText) { return CodePage_FromText(AText); }

QString ShortString_FromBytes(const QByteArray& ABytes) { return CodePage_ToText(ABytes); }

QString ShortString_Cut(const QString& AText, int32_t AMaxBytes)
{
    // A negative limit counts as 0 and gives an empty text.
    const qsizetype maxBytes = std::max<int32_t>(AMaxBytes, 0);
    // No character takes more than four bytes per UTF-16 unit.
    if (AText.size() * 4 <= maxBytes || CodePage_FromText(AText).size() <= maxBytes)
        return AText;
    // Whole characters (a surrogate pair is one) as long as they fit.
    qsizetype bytes = 0;
    qsizetype units = 0;
    // Each character is encoded separately to learn its size, and units advances only once the
    // character is known to fit. One Latin letter and two Chinese characters with a limit of 4 add
    // up to 1, 3 and 5 bytes, so the letter and the first Chinese character remain.
    while (units < AText.size()) {
        const qsizetype n = AText[units].isHighSurrogate() && units + 1 < AText.size() ? 2 : 1;
        bytes += CodePage_FromText(QStringView(AText).mid(units, n)).size();
        if (bytes > maxBytes)
            break;
        units += n;
    }
    return AText.left(units);
}

QString WideString_Cut(const QString& AText, int32_t AUnits)
{
    // One unit is kept back for the terminating zero, so AUnits = 4 leaves room for three; 0 or
    // less leaves room for none.
    const qsizetype maxUnits = AUnits > 0 ? AUnits - 1 : 0;
    if (AText.size() <= maxUnits)
        return AText;
    qsizetype n = maxUnits;
    // A high surrogate as the last kept unit has its partner beyond the cut, so it is dropped too
    // and the result is one unit shorter.
    if (n > 0 && AText[n - 1].isHighSurrogate())
        --n;
    return AText.left(n);
}

bool RawImage_ReadFile(const QString& AFileName, int32_t ASize, QByteArray& ABytes)
{
    // Cleared first, so a missing file or a wrong size leaves no old bytes with the caller. The
    // size is compared before loading; RawImage_ToRecord compares it again on the bytes actually
    // read.
    ABytes.clear();
    const QFileInfo info(AFileName);
    return !AFileName.isEmpty() && info.isFile() && info.size() == ASize && ReadWholeFile(AFileName, ABytes);
}

bool RawImage_WriteFile(const QString& AFileName, const QByteArray& ABytes)
{
    return !AFileName.isEmpty() && WriteWholeFile(AFileName, ABytes);
}

void TNvx4RawImageIO::Bytes(int32_t AOffset, void* AData, int32_t ASize) const
{
    // A field outside the image is a layout error: it is neither written nor
    // read (a read gives zero bytes), so a wrong table never touches memory
    // beyond the image.
    const qsizetype at = static_cast<qsizetype>(FBase) + AOffset;
    // Exactly one of the two pointers is set by ForWriting or ForReading, and At passes both on
    // unchanged.
    const qsizetype size = FWrite ? FWrite->size() : FRead->size();
    const bool bInside = at >= 0 && ASize >= 0 && at + ASize <= size;
    // Stops a debug build at the wrong offset; where Q_ASSERT is compiled out, the branches below
    // handle it.
    Q_ASSERT(bInside);
    if (FWrite) {
        if (bInside)
            std::memcpy(FWrite->data() + at, AData, static_cast<size_t>(ASize));
    } else if (bInside) {
        std::memcpy(AData, FRead->constData() + at, static_cast<size_t>(ASize));
    } else {
        std::memset(AData, 0, static_cast<size_t>(std::max<int32_t>(ASize, 0)));
    }
}

void TNvx4RawImageIO::Field(int32_t AOffset, bool& AValue) const
{
    // The value goes through a local in both directions: writing leaves the local as it was, so
    // the assignment back changes nothing. On reading, any byte other than zero means true.
    uint8_t b = AValue ? 1 : 0;
    Bytes(AOffset, &b, 1);
    AValue = b != 0;
}

void TNvx4RawImageIO::Field(int32_t AOffset, uint8_t& AValue) const { Bytes(AOffset, &AValue, 1); }

void TNvx4RawImageIO::Field(int32_t AOffset, uint32_t& AValue) const
{
    // Fixes the stored order: the value 1 becomes the bytes 01 00 00 00 on every machine.
    uint32_t le = qToLittleEndian(AValue);
    Bytes(AOffset, &le, 4);
    AValue = qFromLittleEndian(le);
}

void TNvx4RawImageIO::Field(int32_t AOffset, int32_t& AValue) const
{
    // The conversion keeps all 32 bits, so -1 is stored as FF FF FF FF and comes back as -1.
    auto u = static_cast<uint32_t>(AValue);
    Field(AOffset, u);
    AValue = static_cast<int32_t>(u);
}

void TNvx4RawImageIO::Field(int32_t AOffset, float& AValue) const
{
    auto u = std::bit_cast<uint32_t>(AValue);
    Field(AOffset, u);
    const auto f = std::bit_cast<float>(u);
    // Guards the reading side, where AValue still holds the record's default. When writing, a
    // value that is not finite enters the image unchanged and is dropped by the later read.
    if (std::isfinite(f))
        AValue = f;
}

void TNvx4RawImageIO::Field(int32_t AOffset, double& AValue) const
{
    // Goes straight to Bytes, as there is no Field for 64-bit integers.
    uint64_t le = qToLittleEndian(std::bit_cast<uint64_t>(AValue));
    Bytes(AOffset, &le, 8);
    const auto d = std::bit_cast<double>(qFromLittleEndian(le));
    if (std::isfinite(d))
        AValue = d;
}

void TNvx4RawImageIO::Field(int32_t AOffset, TGPPointF& AValue) const
{
    // Each coordinate is tested for itself, so one that is not finite keeps its default while the
    // other is still read.
    Field(AOffset, AValue.X);
    Field(AOffset + 4, AValue.Y);
}

void TNvx4RawImageIO::Field(int32_t AOffset, TGPSizeF& AValue) const
{
    Field(AOffset, AValue.Width);
    Field(AOffset + 4, AValue.Height);
}

void TNvx4RawImageIO::Field(int32_t AOffset, QPoint& AValue) const
{
    IntegerPair(AOffset, AValue.rx(), AValue.ry());
}

void TNvx4RawImageIO::Field(int32_t AOffset, QSize& AValue) const
{
    IntegerPair(AOffset, AValue.rwidth(), AValue.rheight());
}

void TNvx4RawImageIO::IntegerPair(int32_t AOffset, int& A, int& B) const
{
    // Field needs an int32_t reference; the locals fix the stored width at four bytes each,
    // whatever type int is.
    int32_t a = A;
    int32_t b = B;
    Field(AOffset, a);
    Field(AOffset + 4, b);
    A = a;
    B = b;
}

void TNvx4RawImageIO::WideText(int32_t AOffset, int32_t AUnits, QString& AValue) const
{
    if (IsWriting()) {
        const QString text = WideString_Cut(AValue, AUnits);
        // Writes the text units only, with no terminator. The zero after them must already be in
        // the buffer, as it is in the zero-filled image of RawImage_FromRecord.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Low byte first: U+4E2D is stored as 2D 4E.
            uint8_t unit[2] = {static_cast<uint8_t>(text[i].unicode() & 0xFF),
                               static_cast<uint8_t>(text[i].unicode() >> 8)};
            Bytes(AOffset + static_cast<int32_t>(2 * i), unit, 2);
        }
        return;
    }
    QString text;
    // The last unit of the field is never read, so a text lacking its zero still ends inside the
    // field, after at most AUnits - 1 units.
    for (int32_t i = 0; i < AUnits - 1; ++i) {
        uint8_t unit[2];
        Bytes(AOffset + 2 * i, unit, 2);
        const auto u = static_cast<char16_t>(unit[0] | (unit[1] << 8));
        if (u == 0)
            break;
        text += QChar(u);
    }
    // Assigned even when empty: an empty stored text replaces the record's default.
    AValue = text;
}

void TNvx4RawImageIO::ShortText(int32_t AOffset, int32_t AMaxBytes, QString& AValue) const
{
    if (IsWriting()) {
        QByteArray bytes = ShortString_ToBytes(ShortString_Cut(AValue, AMaxBytes));
        // The length has one byte, so AMaxBytes must not exceed 255; a text of 256 bytes would be
        // recorded as length 0.
        auto len = static_cast<uint8_t>(bytes.size());
        Bytes(AOffset, &len, 1);
        if (len > 0)
            Bytes(AOffset + 1, bytes.data(), len);
        return;
    }
    uint8_t len = 0;
    Bytes(AOffset, &len, 1);
    // The stored length is not taken beyond the field: a length byte of 40 in a field of 20 reads
    // 20 bytes and does not run into the next field.
    QByteArray bytes(std::min<int32_t>(len, AMaxBytes), '\0');
    if (!bytes.isEmpty())
        Bytes(AOffset + 1, bytes.data(), static_cast<int32_t>(bytes.size()));
    // Bytes that are no text of the code page read as replacement
    // characters; the text is held to what the field can store again.
    AValue = ShortString_Cut(ShortString_FromBytes(bytes), AMaxBytes);
}
