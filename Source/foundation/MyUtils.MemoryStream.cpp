/*
 * Writes and reads length-prefixed UTF-16 strings in a byte array, unit by unit, so that the byte
 * order is the same on every host.
 */
#include "MyUtils.MemoryStream.h"

#include <QtEndian>

#include <cstdint>

void MemoryStream_WriteString(QByteArray& AStream, const QString& AStr)
{
    const auto count = static_cast<int32_t>(AStr.size());
    char head[4];
    qToLittleEndian<int32_t>(count, head);
    AStream.append(head, 4);
    AStream.reserve(AStream.size() + count * 2);
    for (QChar c : AStr) {
        AStream.append(static_cast<char>(c.unicode() & 0xFF));
        AStream.append(static_cast<char>(c.unicode() >> 8));
    }
}

bool MemoryStream_ReadString(const QByteArray& AStream, qsizetype& APos, QString& AStr)
{
    AStr.clear();
    if (APos < 0 || AStream.size() - APos < 4)
        return false;
    const int32_t count = qFromLittleEndian<int32_t>(AStream.constData() + APos);
    // Dividing the bytes left, rather than doubling count, keeps a huge count from overflowing.
    // With five bytes after the head, a count of 2 passes and 3 is refused.
    if (count < 0 || (AStream.size() - APos - 4) / 2 < count)
        return false;
    const auto* units = reinterpret_cast<const uchar*>(AStream.constData() + APos + 4);
    AStr.resize(count);
    for (int32_t i = 0; i < count; ++i)
        AStr[i] = QChar(static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8)));
    APos += 4 + static_cast<qsizetype>(count) * 2;
    return true;
}
