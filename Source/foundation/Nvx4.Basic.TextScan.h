#pragma once
// The character-level toolbox of the score text that units below the
// notation also read with: blanks and digits, usable ranges, trimming, the
// nesting-aware brace matcher, integers, character escapes, splitting at a
// separator and blank lines. The play codes and the part-name list of the
// application options are written in the same notation, so these live here
// and the notation's own toolbox (Nvx4.ABC.Common) builds on them.
//
// Readers work on the whole text through a TQkRange and answer EndIndex, the
// last character they consumed (-1 on failure); nothing here throws.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.InlineArray.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

using TRangeArray = std::vector<TQkRange>;
// The few ranges of one split item line or element (its parameters, its
// fields), kept inline: splitting one makes no heap block.
using TShortRangeArray = TNvx4InlineArray<TQkRange, 8>;
// Ranges to read, whichever of the two arrays holds them.
using TRangeSpan = std::span<const TQkRange>;

// ---- Characters ----
// These and the range check below are asked for nearly every character
// and every range the readers see: defined here, so they compile into the
// reader's own loop.
// A code up to U+0020, U+0085 or U+00A0.
inline bool ABC_IsBlankChar(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 32 || u == 0x85 || u == 0xA0;
}
inline bool ABC_IsDigitChar(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
// No character above U+0020.
bool ABC_IsBlankText(QStringView Text);

// ---- Ranges ----
// Non-empty text, StartIndex >= 0, Length > 0, end index inside the text.
inline bool ABC_RangeIsValid(const QString& Text, const TQkRange& Range)
{
    return !Text.isEmpty() && Range.StartIndex >= 0 && Range.Length > 0 && Range.GetEndIndex() < Text.size();
}
int32_t ABC_FindBlank(const QString& Text, const TQkRange& Range, bool bFromEnd = false);
int32_t ABC_FindNonBlank(const QString& Text, const TQkRange& Range, bool bFromEnd = false);
// From the first to the last non-blank character; (-1, 0) for a blank or unusable range.
TQkRange ABC_TrimRange(const QString& Text, const TQkRange& Range);
// Index of the Close that closes the Open at the range start, counting nesting; -1 when none.
int32_t ABC_FindMatchingClose(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close);

// ---- Brace groups ----
// The inside of a brace group that a note does not take as a text (drum
// characters): one that holds an articulation keyword anywhere, starts with
// "C:" or with "(" and a digit, or starts with "#", a digit or "b" and holds
// nothing but those.
bool ABC_IsRefusedBraceGroupText(QStringView AContent);
// AContent without the "{" and "}" that have no partner within it.
QString ABC_RemoveUnpairedBraces(QStringView AContent);
// The inside of a brace group that a note reads back as AContent
// (a text without blanks): AContent itself when the group reads; a content
// the note would refuse gets a blank between its characters (blanks are
// dropped when read); braces that do not pair within it are left out.
QString ABC_BraceGroupTextToRead(QStringView AContent);

// ---- Numbers ----
// An optional "-" and a run of ASCII digits at the range start; a value that
// does not fit in 32 bits fails.
bool ABC_ParseInteger(const QString& Text, const TQkRange& Range, int32_t& Value, int32_t& EndIndex);
// The whole text is one integer as ABC_ParseInteger reads it.
bool ABC_TextToInteger(const QString& Text, int32_t& Value);
int32_t ABC_HexDigitValue(QChar c);
int32_t ABC_DecDigitValue(QChar c);
bool ABC_Parse4HexDigits(const QString& Text, const TQkRange& Range, char16_t& Value, int32_t& EndIndex);
bool ABC_Parse5DecDigits(const QString& Text, const TQkRange& Range, char16_t& Value, int32_t& EndIndex);

// ---- Character escapes ----
bool ABC_ParseEscapeAt(const QString& Text, const TQkRange& Range, QChar& Ch, int32_t& EndIndex);
// One character at the range start: an escape when one reads there, else the character itself.
bool ABC_ReadCharAt(const QString& Text, const TQkRange& Range, QChar& Ch, int32_t& EndIndex, bool& bEscaped);
QString ABC_UnescapeRange(const QString& Text, const TQkRange& Range);
QString ABC_UnescapeRangeOrEmpty(const QString& Text, const TQkRange& Range);
QString ABC_UnescapeText(const QString& Text);

// Calls AVisit(position, decoded character, last index) for each character of
// a usable range, escapes decoded, until AVisit returns false.
template <typename TVisit>
void ForEachDecodedChar(const QString& Text, const TQkRange& Range, TVisit AVisit)
{
    int32_t pos = Range.StartIndex;
    while (pos <= Range.GetEndIndex()) {
        QChar ch;
        int32_t end = -1;
        bool bEscaped = false;
        ABC_ReadCharAt(Text, TQkRange::Create2(pos, Range.GetEndIndex()), ch, end, bEscaped);
        if (!AVisit(pos, ch, end))
            return;
        pos = end + 1;
    }
}

// ---- Splitting and lines ----
// The segments of a range between separators. With bKeepBraces a brace group
// is never split (an unmatched "{" runs to the range end); with bTrim every
// segment is trimmed and a blank segment stays in its place as (-1, 0).
void ABC_SplitRange(const QString& Text, const TQkRange& Range, QChar Separator, bool bKeepBraces, bool bTrim,
                    TRangeArray& Ranges);
void ABC_SplitRange(const QString& Text, const TQkRange& Range, QChar Separator, bool bKeepBraces, bool bTrim,
                    TShortRangeArray& Ranges);
void Strings_DeleteBlankLines(QStringList& Lines);
