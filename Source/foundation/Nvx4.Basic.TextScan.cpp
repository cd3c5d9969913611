/*
 * Scans score text by index, without keeping any state between calls. Most readers check their
 * range first and report the last index they consumed, so a caller goes on at the one after it.
 * Escapes are read in layers: fixed digit runs, then one escape, then one character of either
 * kind, then a whole range. The one-character brace matcher serves both the general matcher and
 * the splitter, while the brace group functions turn a text into one that reads back as a group.
 */
#include "Nvx4.Basic.TextScan.h"

#include "Nvx4.Basic.Types.h"

#include <algorithm>
#include <limits>
#include <vector>

// The one walk behind both finders: bWantBlank picks the kind of character, bFromEnd the side to
// start from. The answer is an index into the whole Text, not an offset in the range.
static int32_t FindBlankState(const QString& Text, const TQkRange& Range, bool bFromEnd, bool bWantBlank)
{
    if (!ABC_RangeIsValid(Text, Range))
        return -1;
    if (bFromEnd) {
        for (int32_t i = Range.GetEndIndex(); i >= Range.StartIndex; --i)
            if (ABC_IsBlankChar(Text[i]) == bWantBlank)
                return i;
    } else {
        for (int32_t i = Range.StartIndex; i <= Range.GetEndIndex(); ++i)
            if (ABC_IsBlankChar(Text[i]) == bWantBlank)
                return i;
    }
    return -1;
}

int32_t ABC_FindBlank(const QString& Text, const TQkRange& Range, bool bFromEnd)
{
    return FindBlankState(Text, Range, bFromEnd, true);
}

int32_t ABC_FindNonBlank(const QString& Text, const TQkRange& Range, bool bFromEnd)
{
    return FindBlankState(Text, Range, bFromEnd, false);
}

TQkRange ABC_TrimRange(const QString& Text, const TQkRange& Range)
{
    if (!ABC_RangeIsValid(Text, Range))
        return TQkRange::Invalid();
    // Every list parameter is trimmed: one walk in from each end.
    const QChar* data = Text.constData();
    int32_t first = Range.StartIndex;
    int32_t last = Range.GetEndIndex();
    while (first <= last && ABC_IsBlankChar(data[first]))
        ++first;
    if (first > last)
        return TQkRange::Invalid();
    // No lower bound is needed: the character at first is known not to be blank, so the walk stops
    // there at the latest. For "  ab " the result runs from 2 to 3.
    while (ABC_IsBlankChar(data[last]))
        --last;
    return TQkRange::Create2(first, last);
}

// Narrower than ABC_IsBlankChar: U+0085 and U+00A0 are not blank here. An empty text is blank.
bool ABC_IsBlankText(QStringView Text)
{
    for (QChar c : Text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// ABC_FindMatchingClose for a one-character Open and Close that differ and
// are ASCII characters without case (braces, brackets, parentheses): the
// scanner matches those on every group, so they are counted without
// comparing strings.
static int32_t FindMatchingCloseChar(const QString& Text, const TQkRange& Range, QChar Open, QChar Close)
{
    // Nothing is checked here, so the caller must pass a usable range.
    const QChar* data = Text.constData();
    if (data[Range.StartIndex] != Open)
        return -1;
    int32_t depth = 1;
    const int32_t end = Range.GetEndIndex();
    // In "{a{b}c}" the depth goes 1, 2, 1, 0 and the answer is 6; the inner brace at 4 only brings
    // it back to 1.
    for (int32_t pos = Range.StartIndex + 1; pos <= end; ++pos) {
        if (data[pos] == Open)
            ++depth;
        else if (data[pos] == Close && --depth == 0)
            return pos;
    }
    return -1;
}

// Letters must take the general path, because the opener at the range start is compared there
// without regard to case.
static bool IsAsciiNonLetter(QChar c) { return c.unicode() < 128 && !c.isLetter(); }

int32_t ABC_FindMatchingClose(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close)
{
    if (!ABC_RangeIsValid(Text, Range) || Open.isEmpty() || Close.isEmpty())
        return -1;
    // Open and Close have to differ, since the fast walk tests for Open first and would never see
    // a Close equal to it.
    if (Open.size() == 1 && Close.size() == 1 && Open[0] != Close[0] && IsAsciiNonLetter(Open[0]))
        return FindMatchingCloseChar(Text, Range, Open[0], Close[0]);
    if (Range.Length < Open.size() ||
        QStringView(Text).mid(Range.StartIndex, Open.size()).compare(Open, Qt::CaseInsensitive) != 0)
        return -1;
    // One pass over the range: at each position an opener (which wins over a
    // closer starting at the same index) or a closer that lies wholly inside
    // the range changes the depth.
    const bool bSame = Open == Close;
    const int32_t end = Range.GetEndIndex();
    const QChar* data = Text.constData();
    // The end test comes first: it keeps the comparison from reading beyond the range and refuses
    // a marker that is cut off by its end.
    auto matchesAt = [&](int32_t pos, const QString& s) {
        return pos + static_cast<int32_t>(s.size()) - 1 <= end &&
               std::equal(s.constBegin(), s.constEnd(), data + pos);
    };
    int32_t depth = 1;
    int32_t pos = Range.StartIndex + static_cast<int32_t>(Open.size());
    while (pos <= end) {
        // With equal markers the next one has to close, so nesting is not counted; otherwise each
        // marker would only raise the depth.
        if (!bSame && matchesAt(pos, Open)) {
            ++depth;
            // Stepping over the whole marker keeps its characters from being counted again as part
            // of another one.
            pos += static_cast<int32_t>(Open.size());
        } else if (matchesAt(pos, Close)) {
            if (--depth == 0)
                return pos;
            pos += static_cast<int32_t>(Close.size());
        } else {
            ++pos;
        }
    }
    return -1;
}

bool ABC_IsRefusedBraceGroupText(QStringView AContent)
{
    for (const char16_t* keyword : ArticulationKeywordTexts)
        if (AContent.contains(QStringView(keyword)))
            return true;
    if (AContent.startsWith(u"C:"))
        return true;
    // Only the first two characters count: "(3" is refused whatever follows it.
    if (AContent.size() >= 2 && AContent[0] == u'(' && ABC_IsDigitChar(AContent[1]))
        return true;
    const auto isPitchChar = [](QChar c) { return c == u'#' || c == u'b' || ABC_IsDigitChar(c); };
    // The empty test is needed because all_of is true for an empty text. "12#b" is refused here,
    // "12a" is not.
    return !AContent.isEmpty() && std::all_of(AContent.begin(), AContent.end(), isPitchChar);
}

// Works by position: a stack holds the openers still waiting, and a closer takes the latest one
// off. A closer that finds the stack empty and the openers left over at the end are dropped, so
// "a}b{c{d}" becomes "abc{d}".
QString ABC_RemoveUnpairedBraces(QStringView AContent)
{
    std::vector<bool> bKeep(static_cast<size_t>(AContent.size()), true);
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < AContent.size(); ++i) {
        if (AContent[i] == u'{') {
            open.push_back(i);
        } else if (AContent[i] == u'}') {
            if (open.empty())
                bKeep[static_cast<size_t>(i)] = false;
            else
                open.pop_back();
        }
    }
    for (qsizetype i : open)
        bKeep[static_cast<size_t>(i)] = false;
    QString content;
    for (qsizetype i = 0; i < AContent.size(); ++i)
        if (bKeep[static_cast<size_t>(i)])
            content += AContent[i];
    return content;
}

QString ABC_BraceGroupTextToRead(QStringView AContent)
{
    // An unpaired brace would end the group early or leave it open.
    const QString content = ABC_RemoveUnpairedBraces(AContent);
    // Tested after the braces are removed, because the removal can itself leave a refused text:
    // "}12" turns into "12".
    if (!ABC_IsRefusedBraceGroupText(content))
        return content;
    // No keyword, "C:", "(1" or run of pitch characters survives a blank
    // between every two characters (a surrogate pair stays together).
    QString spaced;
    for (qsizetype i = 0; i < content.size(); ++i) {
        // The index test avoids a leading blank: "12" becomes "1 2".
        if (i > 0 && !content[i].isLowSurrogate())
            spaced += u' ';
        spaced += content[i];
    }
    return spaced;
}

// Characters after the digits are left to the caller: "-12a" gives -12 with EndIndex 2. On failure
// Value is 0 and EndIndex -1.
bool ABC_ParseInteger(const QString& Text, const TQkRange& Range, int32_t& Value, int32_t& EndIndex)
{
    Value = 0;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t i = Range.StartIndex;
    const bool bNegative = Text[i] == u'-';
    if (bNegative)
        ++i;
    int64_t acc = 0;
    int32_t last = -1;
    for (; i <= Range.GetEndIndex() && ABC_IsDigitChar(Text[i]); ++i) {
        acc = acc * 10 + (Text[i].unicode() - u'0');
        // Accumulate in 64 bits and refuse a value that does not fit.
        if (acc > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + (bNegative ? 1 : 0))
            return false;
        last = i;
    }
    // No digit was read, as for a lone "-".
    if (last < 0)
        return false;
    Value = static_cast<int32_t>(bNegative ? -acc : acc);
    EndIndex = last;
    return true;
}

bool ABC_TextToInteger(const QString& Text, int32_t& Value)
{
    int32_t end = -1;
    // The end index must be the last character: "12a" parses as 12 but ends at 1 instead of 2, so
    // it fails and Value goes back to 0. An empty text fails as an unusable range.
    const bool ok = ABC_ParseInteger(Text, TQkRange::Create(0, static_cast<int32_t>(Text.size())), Value, end) &&
                    end == Text.size() - 1;
    if (!ok)
        Value = 0;
    return ok;
}

// The -1 for any other character is what ParseFixedDigits takes as its sign to stop.
int32_t ABC_HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int32_t ABC_DecDigitValue(QChar c) { return ABC_IsDigitChar(c) ? c.unicode() - u'0' : -1; }

// Exactly ACount digits of ABase at the range start, summed into 16 bits.
static bool ParseFixedDigits(const QString& Text, const TQkRange& Range, int32_t ACount, uint32_t ABase,
                             int32_t (*ADigitValue)(QChar), char16_t& Value, int32_t& EndIndex)
{
    Value = 0;
    EndIndex = -1;
    // The range may be longer than ACount; what follows the digits is not looked at.
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < ACount)
        return false;
    uint32_t v = 0;
    for (int32_t k = 0; k < ACount; ++k) {
        const int32_t d = ADigitValue(Text[Range.StartIndex + k]);
        if (d < 0)
            return false;
        v = v * ABase + static_cast<uint32_t>(d);
    }
    // Four hex digits reach 65535 at most, so only five decimal digits can wrap: 65537 gives 1.
    Value = static_cast<char16_t>(v & 0xFFFF); // a sum above 65535 wraps
    EndIndex = Range.StartIndex + ACount - 1;
    return true;
}

bool ABC_Parse4HexDigits(const QString& Text, const TQkRange& Range, char16_t& Value, int32_t& EndIndex)
{
    return ParseFixedDigits(Text, Range, 4, 16, ABC_HexDigitValue, Value, EndIndex);
}

bool ABC_Parse5DecDigits(const QString& Text, const TQkRange& Range, char16_t& Value, int32_t& EndIndex)
{
    return ParseFixedDigits(Text, Range, 5, 10, ABC_DecDigitValue, Value, EndIndex);
}

// Reads a backslash followed by a comma, "n" (line feed), "s" (blank), "x" with four hex digits,
// or five decimal digits. Thus \x4E2D gives U+4E2D and \00065 gives "A", both ending five
// characters after the backslash.
bool ABC_ParseEscapeAt(const QString& Text, const TQkRange& Range, QChar& Ch, int32_t& EndIndex)
{
    Ch = QChar(0);
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < 2 || Text[Range.StartIndex] != u'\\')
        return false;
    const int32_t next = Range.StartIndex + 1;
    const QChar c = Text[next];
    if (c == u',' || c == u'n' || c == u's') {
        Ch = c == u',' ? QChar(u',') : c == u'n' ? QChar(u'\n') : QChar(u' ');
        EndIndex = next;
        return true;
    }
    char16_t code = 0;
    int32_t end = -1;
    if (c == u'x' || c == u'X') {
        // When the "x" is the last character of the range, no digits are left to make a range
        // from.
        if (next + 1 > Range.GetEndIndex() ||
            !ABC_Parse4HexDigits(Text, TQkRange::Create2(next + 1, Range.GetEndIndex()), code, end))
            return false;
    } else if (!ABC_Parse5DecDigits(Text, TQkRange::Create2(next, Range.GetEndIndex()), code, end)) {
        return false;
    }
    // Set only once the digits have been read, so a failed escape leaves the null character and
    // -1.
    Ch = QChar(code);
    EndIndex = end;
    return true;
}

bool ABC_ReadCharAt(const QString& Text, const TQkRange& Range, QChar& Ch, int32_t& EndIndex, bool& bEscaped)
{
    bEscaped = false;
    Ch = QChar(0);
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    // A backslash that starts no escape falls through and is read as itself. A usable range
    // therefore always consumes at least one character, which ForEachDecodedChar needs to move on.
    if (ABC_ParseEscapeAt(Text, Range, Ch, EndIndex)) {
        bEscaped = true;
        return true;
    }
    Ch = Text[Range.StartIndex];
    EndIndex = Range.StartIndex;
    return true;
}

QString ABC_UnescapeRange(const QString& Text, const TQkRange& Range)
{
    QString out;
    // ForEachDecodedChar does not check the range itself: a failed read leaves its last index at
    // -1 and would send the walk back to position 0.
    if (!ABC_RangeIsValid(Text, Range))
        return out;
    // Enough for the result, as an escape shrinks to one character and nothing grows.
    out.reserve(Range.Length);
    ForEachDecodedChar(Text, Range, [&out](int32_t, QChar ch, int32_t) {
        out += ch;
        return true;
    });
    return out;
}

QString ABC_UnescapeRangeOrEmpty(const QString& Text, const TQkRange& Range)
{
    return ABC_RangeIsValid(Text, Range) ? ABC_UnescapeRange(Text, Range) : QString();
}

QString ABC_UnescapeText(const QString& Text)
{
    return ABC_UnescapeRange(Text, TQkRange::Create(0, static_cast<int32_t>(Text.size())));
}

namespace {

template <typename TRanges>
void SplitRangeInto(const QString& Text, const TQkRange& Range, QChar Separator, bool bKeepBraces, bool bTrim,
                    TRanges& Ranges)
{
    // Cleared before the check, so an unusable range leaves no old segments behind.
    Ranges.clear();
    if (!ABC_RangeIsValid(Text, Range))
        return;
    const int32_t end = Range.GetEndIndex();
    // A parameter list holds a few segments: room for them at once.
    Ranges.reserve(8);
    // A blank segment is added too, so a segment's index is still its parameter's place in the
    // list: "a,,b" gives three.
    auto addSegment = [&](int32_t s, int32_t e) {
        TQkRange segment = TQkRange::Create2(s, e);
        Ranges.push_back(bTrim ? ABC_TrimRange(Text, segment) : segment);
    };
    const QChar* data = Text.constData();
    int32_t start = Range.StartIndex;
    int32_t pos = start;
    while (pos <= end) {
        const QChar c = data[pos];
        if (bKeepBraces && c == u'{') {
            // The brace group's own walk: the range is valid and starts at its brace.
            const int32_t close = FindMatchingCloseChar(Text, TQkRange::Create2(pos, end), u'{', u'}');
            if (close < 0) {
                pos = end + 1; // an unmatched group runs to the range end
                break;
            }
            // Going on after the closing brace hides the separators inside the group: "a,{b,c},d"
            // gives "a", "{b,c}" and "d".
            pos = close + 1;
            continue;
        }
        if (c == Separator) {
            addSegment(start, pos - 1);
            start = pos + 1;
            if (start > end)
                return; // a separator at the very end adds no empty segment
        }
        ++pos;
    }
    // At least one character is left here, since a separator at the very end has already returned.
    addSegment(start, end);
}

} // namespace

void ABC_SplitRange(const QString& Text, const TQkRange& Range, QChar Separator, bool bKeepBraces, bool bTrim,
                    TRangeArray& Ranges)
{
    SplitRangeInto(Text, Range, Separator, bKeepBraces, bTrim, Ranges);
}

void ABC_SplitRange(const QString& Text, const TQkRange& Range, QChar Separator, bool bKeepBraces, bool bTrim,
                    TShortRangeArray& Ranges)
{
    SplitRangeInto(Text, Range, Separator, bKeepBraces, bTrim, Ranges);
}

// Goes by ABC_IsBlankText, so a line holding just U+00A0 is kept.
void Strings_DeleteBlankLines(QStringList& Lines)
{
    Lines.removeIf([](const QString& l) { return ABC_IsBlankText(l); });
}
