#pragma once
// Text digests and two string helpers. The editor's digest of the document
// text (MD5 of its UTF-16 little-endian code units, as 32 upper-case hex
// digits) tells the auto-save whether the text changed since the last
// backup; it is kept in memory only. The string helpers serve the MIDI file
// reader when it joins the text events of a file into one information text.
//
// Nothing here keeps state between calls, so any thread may use it.

#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstdint>

using TMD5Digest = std::array<uint8_t, 16>;

// The running state of one digest, owned by the caller.
struct TMD5Context {
    QCryptographicHash Hash{QCryptographicHash::Md5};
};

// Starts a new digest.
void MD5_Init(TMD5Context& AContext);
// Adds AByteCount bytes of AData; nothing for a null pointer or a count <= 0.
void MD5_Update(TMD5Context& AContext, const void* AData, int64_t AByteCount);
// The digest of everything added since MD5_Init; the context starts over.
TMD5Digest MD5_Final(TMD5Context& AContext);
// The digest of one byte buffer.
TMD5Digest MD5_Buffer(const void* AData, int64_t AByteCount);
// The digest of every UTF-16 code unit of AText, little-endian (two bytes a
// unit); the empty text gives the digest of zero bytes.
TMD5Digest MD5_String(const QString& AText);
// 32 upper-case hex digits, bytes in digest order.
QString MD5_DigestToHex(const TMD5Digest& ADigest);
QString MD5_StringToHex(const QString& AText);

// At least one character.
bool Str_IsNonEmpty(const QString& AText);
// AText from its first character that is neither CR nor LF; empty when there is none.
QString Str_TrimLeadingLineBreaks(const QString& AText);
