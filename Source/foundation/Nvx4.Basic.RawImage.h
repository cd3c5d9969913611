#pragma once
// Raw record images: the options files hold records as fixed-offset,
// little-endian fields, never as a copy of a C++ struct. One record operation
// (ImageTransfer) names every field with its offset once; the same list then
// writes an image or reads one back, depending on the direction of the
// TNvx4RawImageIO it is given.
//
// Reading is forgiving: a record is set to its defaults before it is read, and
// a field whose stored value cannot be meant (an enumeration byte past its
// last value, a number that is not finite) keeps that default. Padding bytes
// are written as zero and never read.
//
// Texts come in two kinds: wide texts (UTF-16 arrays ending at the first zero
// unit) and short texts (a length byte and a fixed number of bytes of the
// GB18030 code page, cut at a character boundary: a Chinese character takes
// two bytes, and records written in the Chinese Windows code page read as
// they were meant).

#include "MyUtils.GDIPlus.Types.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

// The bytes of a short text in the code page of raw records (GB18030), and back.
QByteArray ShortString_ToBytes(const QString& AText);
QString ShortString_FromBytes(const QByteArray& ABytes);
// The longest head of AText, in whole characters, whose code-page form fits
// in AMaxBytes.
QString ShortString_Cut(const QString& AText, int32_t AMaxBytes);
// The longest head of AText that fits in AUnits - 1 UTF-16 units (a
// surrogate pair is never split).
QString WideString_Cut(const QString& AText, int32_t AUnits);

class TNvx4RawImageIO {
public:
    // Writes into ABytes (which must already have the full image size).
    static TNvx4RawImageIO ForWriting(QByteArray& ABytes) { return TNvx4RawImageIO(&ABytes, nullptr, 0); }
    // Reads from ABytes (a complete image).
    static TNvx4RawImageIO ForReading(const QByteArray& ABytes) { return TNvx4RawImageIO(nullptr, &ABytes, 0); }

    bool IsWriting() const { return FWrite != nullptr; }
    // The same image seen from AOffset on: for a nested record.
    TNvx4RawImageIO At(int32_t AOffset) const { return TNvx4RawImageIO(FWrite, FRead, FBase + AOffset); }

    void Field(int32_t AOffset, bool& AValue) const;
    void Field(int32_t AOffset, uint8_t& AValue) const;
    void Field(int32_t AOffset, int32_t& AValue) const;
    void Field(int32_t AOffset, uint32_t& AValue) const;
    // A value that is not finite reads as the field's current value.
    void Field(int32_t AOffset, float& AValue) const;
    void Field(int32_t AOffset, double& AValue) const;
    void Field(int32_t AOffset, TGPPointF& AValue) const;
    void Field(int32_t AOffset, TGPSizeF& AValue) const;
    // Two Integers (x, y) and (width, height).
    void Field(int32_t AOffset, QPoint& AValue) const;
    void Field(int32_t AOffset, QSize& AValue) const;
    // An enumeration in one byte; a stored value of ACount or more reads as
    // the field's current value.
    template <typename E>
    void Enum(int32_t AOffset, E& AValue, int32_t ACount) const
    {
        uint8_t b = static_cast<uint8_t>(AValue);
        Field(AOffset, b);
        if (!IsWriting() && b < ACount)
            AValue = static_cast<E>(b);
    }
    // AUnits UTF-16 units: at most AUnits - 1 of text, the rest zero.
    void WideText(int32_t AOffset, int32_t AUnits, QString& AValue) const;
    // One length byte and AMaxBytes bytes of the code page (GB18030).
    void ShortText(int32_t AOffset, int32_t AMaxBytes, QString& AValue) const;

private:
    TNvx4RawImageIO(QByteArray* AWrite, const QByteArray* ARead, int32_t ABase)
        : FWrite(AWrite), FRead(ARead), FBase(ABase)
    {
    }
    void Bytes(int32_t AOffset, void* AData, int32_t ASize) const;
    void IntegerPair(int32_t AOffset, int& A, int& B) const;

    QByteArray* FWrite;
    const QByteArray* FRead;
    int32_t FBase;
};

// The image of a record that has ImageSize and ImageTransfer(const TNvx4RawImageIO&),
// padding zero.
template <typename TRec>
QByteArray RawImage_FromRecord(const TRec& ARecord)
{
    QByteArray bytes(TRec::ImageSize, '\0');
    TRec copy = ARecord;
    copy.ImageTransfer(TNvx4RawImageIO::ForWriting(bytes));
    return bytes;
}

// Sets ARecord to its defaults, then reads it from ABytes; a text of another
// size leaves the defaults and answers false.
template <typename TRec>
bool RawImage_ToRecord(const QByteArray& ABytes, TRec& ARecord)
{
    ARecord.SetToDefault();
    if (ABytes.size() != TRec::ImageSize)
        return false;
    ARecord.ImageTransfer(TNvx4RawImageIO::ForReading(ABytes));
    return true;
}

// The bytes of the file AFileName when it holds exactly ASize bytes; a file of
// any other size is not read at all.
bool RawImage_ReadFile(const QString& AFileName, int32_t ASize, QByteArray& ABytes);
// Writes ABytes as the whole file, replacing an old one only once the new one
// is complete; false for an empty name. Safe on any thread.
bool RawImage_WriteFile(const QString& AFileName, const QByteArray& ABytes);

// Sets ARecord to its defaults, then reads it from the file AFileName when
// that holds exactly one image; false when it did not.
template <typename TRec>
bool RawImage_LoadFromFile(const QString& AFileName, TRec& ARecord)
{
    QByteArray bytes;
    if (RawImage_ReadFile(AFileName, TRec::ImageSize, bytes))
        return RawImage_ToRecord(bytes, ARecord);
    ARecord.SetToDefault();
    return false;
}

template <typename TRec>
bool RawImage_SaveToFile(const QString& AFileName, const TRec& ARecord)
{
    return RawImage_WriteFile(AFileName, RawImage_FromRecord(ARecord));
}
