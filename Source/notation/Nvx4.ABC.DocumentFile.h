#pragma once
// The document file: UTF-16 little-endian with byte-order mark, every line
// ending CR LF, the header line first. In memory the text uses CR alone as
// line separator; these functions convert between the two.

#include <QByteArray>
#include <QString>

#include <cstdint>

// The first line of every document the system writes.
QString NvxABCFileHeaderLine();

// 5 when the line names "Tonlet v5", 6 for "Tonlet v6", else 4.
int32_t GetNvxFileVersion_FromText(const QString& sFirstLine);
// The version of a document text by its first line; 0 for an empty text.
int32_t GetNvxFileVersion(const QString& AText);
bool IsNewNvxFileVersion(const QString& AText);

enum class TNvx4DocumentReadStatus : uint8_t {
    Score,      // read, and its first line marks a score document
    NotAScore,  // read, but the first line is no document header
    Missing,    // no such file
    Unreadable  // it exists but could not be read
};

// Decodes file bytes: the encoding a byte-order mark announces, else UTF-8
// when the bytes are valid UTF-8, else GB18030 (the code page such files
// usually come from), so that no character is lost.
QString ABCDocument_DecodeBytes(const QByteArray& ABytes);
// File text to the in-memory form: CR LF and LF become CR; the break that
// ends the last line is dropped (every line of a file ends with one).
QString ABCDocument_FileTextToText(const QString& AFileText);
// In-memory text to file bytes: UTF-16 LE with BOM, every line ending CR LF.
QByteArray ABCDocument_TextToFileBytes(const QString& AText);
// Replaces a damaged first line (one that begins "er 1.0 (for Tonlet") by the
// full header line; true when it did.
bool ABCDocument_RepairHeader(QString& AText);

// Reads a document. On any failure AText is empty: no partial text.
TNvx4DocumentReadStatus ABCDocument_Load(const QString& AFileName, QString& AText);
// Writes a document. The old file is replaced only once the new one is
// completely written (and synced, with its folder), so a failed save never
// damages it; a full copy an interrupted save left beside it ("NAME.XXXXXX")
// is removed.
bool ABCDocument_Save(const QString& AFileName, const QString& AText, QString* AErrorText = nullptr);
