/*
 * Computes MD5 digests of bytes and of text and writes them as hex, with two small string tests
 * beside them. The incremental calls share a context that the caller owns: bytes are added to it,
 * then the final call copies the digest out and resets it. MD5_Buffer runs that sequence on a
 * local context, and the text functions build on MD5_Buffer.
 */
#include "MyUtils.MD5.h"

#include "MyUtils.Format.h"

#include <QByteArrayView>
#include <QSysInfo>

#include <algorithm>

void MD5_Init(TMD5Context& AContext) { AContext.Hash.reset(); }

void MD5_Update(TMD5Context& AContext, const void* AData, int64_t AByteCount)
{
    if (!AData || AByteCount <= 0)
        return;
    AContext.Hash.addData(QByteArrayView(static_cast<const char*>(AData), static_cast<qsizetype>(AByteCount)));
}

TMD5Digest MD5_Final(TMD5Context& AContext)
{
    // The view points into the hash object's own storage, so the bytes have to be copied into
    // digest before the reset further down.
    const QByteArrayView result = AContext.Hash.resultView();
    TMD5Digest digest{};
    std::copy_n(reinterpret_cast<const uint8_t*>(result.data()), std::min<qsizetype>(result.size(), 16), digest.begin());
    AContext.Hash.reset();
    return digest;
}

TMD5Digest MD5_Buffer(const void* AData, int64_t AByteCount)
{
    TMD5Context context;
    MD5_Update(context, AData, AByteCount);
    return MD5_Final(context);
}

TMD5Digest MD5_String(const QString& AText)
{
    // QString holds native-endian code units; the digest is defined on the
    // little-endian bytes, so big-endian hosts convert first.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // Hashes the string's storage in place: "AB" has two units and passes four bytes, 41 00 42
        // 00.
        return MD5_Buffer(AText.utf16(), static_cast<int64_t>(AText.size()) * 2);
    } else {
        QByteArray bytes;
        bytes.reserve(AText.size() * 2);
        for (QChar c : AText) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return MD5_Buffer(bytes.constData(), bytes.size());
    }
}

QString MD5_DigestToHex(const TMD5Digest& ADigest)
{
    QString text;
    text.reserve(32);
    for (uint8_t b : ADigest)
        text += HexUpper(b, 2);
    return text;
}

QString MD5_StringToHex(const QString& AText) { return MD5_DigestToHex(MD5_String(AText)); }

bool Str_IsNonEmpty(const QString& AText) { return !AText.isEmpty(); }

QString Str_TrimLeadingLineBreaks(const QString& AText)
{
    // Stops at the first other character, so later breaks survive: "\r\n\nAb\n" becomes "Ab\n".
    const auto first = std::find_if(AText.cbegin(), AText.cend(), [](QChar c) { return c != u'\r' && c != u'\n'; });
    return first == AText.cend() ? QString() : AText.mid(first - AText.cbegin());
}
