#pragma once
// The string record of the memory streams that carry texts between the
// internal clipboards and other running copies of the program: a
// little-endian Int32 count N of UTF-16 code units, then the 2 x N bytes of
// those units, no terminator. The empty text is the count 0 alone.
//
// Streams can come from another process, so reading is bounded: a record
// whose count is negative or runs past the end of the stream is refused.

#include <QByteArray>
#include <QString>

// Appends the record of AStr to AStream.
void MemoryStream_WriteString(QByteArray& AStream, const QString& AStr);
// Reads the record at APos and moves APos past it (4 + 2 x N bytes). false,
// AStr empty and APos unchanged when no whole record lies there.
bool MemoryStream_ReadString(const QByteArray& AStream, qsizetype& APos, QString& AStr);
