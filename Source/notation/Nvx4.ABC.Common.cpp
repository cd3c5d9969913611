/*
 * Works on score text given as a QString plus a range with an inclusive end index, and supplies
 * searching, keyword matching, value parsing, escaping, splitting and line or comment scanning.
 * Parsers report success as a bool and hand back the value and the index of the last character
 * used through reference parameters, so a caller goes on from EndIndex + 1. Line ranges and
 * comment ranges are computed first and then combined into the comment-free segments of each line.
 * Edits take another path: they are collected as replacement items positioned on the unedited text
 * and applied together at the end. Nothing is remembered between calls; the file-level data are
 * constant tables.
 */
#include "Nvx4.ABC.Common.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Keywords.h"

#include <algorithm>
#include <limits>

// ---------------------------------------------------------------------------
// Replacement items

void TrecNvx4ABCTextReplaceItem::Initialize(const TQkRange& ATextRange, const QString& ANewText)
{
    TextRange = ATextRange;
    NewText = ANewText;
}

// A deletion is a replacement by no text. With an empty range it changes nothing, so IsInvalid
// reports it and ABCTextReplaceItems_Add drops it.
void TrecNvx4ABCTextReplaceItem::InitializeForDelete(const TQkRange& ATextRange)
{
    Initialize(ATextRange, QString());
}

// An insertion is a replacement of zero characters: the new text goes in front of the character at
// InsertPos. Position 3 and "X" turn "abcdef" into "abcXdef".
void TrecNvx4ABCTextReplaceItem::InitializeForInsert(int32_t InsertPos, const QString& ANewText)
{
    Initialize(TQkRange::Create(InsertPos, 0), ANewText);
}

void TrecNvx4ABCTextReplaceItem::SetToInvalid()
{
    TextRange = TQkRange::Create(-1, -1);
    NewText.clear();
}

// Besides a range that is not valid, an item that neither removes nor adds a character counts as
// invalid, so no-op edits are filtered by the same test.
bool TrecNvx4ABCTextReplaceItem::IsInvalid() const
{
    return !TextRange.IsValid() || (TextRange.IsEmpty() && NewText.isEmpty());
}

// Invalid items are dropped silently, so a caller can build an item that may turn out to do
// nothing and pass it without a check of its own.
void ABCTextReplaceItems_Add(TNvx4ABCTextReplaceItems& AItems, const TrecNvx4ABCTextReplaceItem& AItem)
{
    if (!AItem.IsInvalid())
        AItems.push_back(AItem);
}

// The two lists must be different objects: items are appended to AItems while AOthers is being
// walked.
void ABCTextReplaceItems_AddItems(TNvx4ABCTextReplaceItems& AItems, const TNvx4ABCTextReplaceItems& AOthers)
{
    for (const auto& item : AOthers)
        ABCTextReplaceItems_Add(AItems, item);
}

void ABCTextReplaceItems_AdjustTextStartPos(TNvx4ABCTextReplaceItems& AItems, int32_t Offset)
{
    for (auto& item : AItems)
        item.AdjustTextStartPos(Offset);
}

// The result holds zero, one or two items, depending on which of the arguments are valid; do not
// index it without checking its size.
TNvx4ABCTextReplaceItems ABCTextReplaceItems_InitializeWithTwo(const TrecNvx4ABCTextReplaceItem& AItem1,
                                                              const TrecNvx4ABCTextReplaceItem& AItem2)
{
    TNvx4ABCTextReplaceItems items;
    ABCTextReplaceItems_Add(items, AItem1);
    ABCTextReplaceItems_Add(items, AItem2);
    return items;
}

// Items are appended directly, not through ABCTextReplaceItems_Add, so item k belongs to range k
// even when that range is empty or invalid. ABCTextReplaceItems_ApplyToText skips such items
// later.
TNvx4ABCTextReplaceItems ABCTextReplaceItems_InitializeForDeleteRanges(const TRangeArray& ARanges)
{
    TNvx4ABCTextReplaceItems items;
    items.reserve(ARanges.size());
    for (const auto& r : ARanges) {
        TrecNvx4ABCTextReplaceItem item;
        item.InitializeForDelete(r);
        items.push_back(item);
    }
    return items;
}

bool ABCTextReplaceItems_Overlap(const TNvx4ABCTextReplaceItems& AItems)
{
    TNvx4ABCTextReplaceItems sorted;
    for (const auto& item : AItems)
        if (!item.IsInvalid())
            sorted.push_back(item);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.TextRange.StartIndex < b.TextRange.StartIndex;
    });
    for (size_t k = 1; k < sorted.size(); ++k) {
        const TQkRange& before = sorted[k - 1].TextRange;
        const TQkRange& after = sorted[k].TextRange;
        const bool bSameStart = before.StartIndex == after.StartIndex;
        // At one start two replacements of characters collide, but an insertion there is
        // compatible with anything. At different starts the later one must begin after the end of
        // the earlier: a range of length 3 at 2 covers 2 to 4, so an item at 4 collides and one at
        // 5 does not. An insertion ends one before its start, so as the earlier item it collides
        // with nothing.
        if (bSameStart ? before.Length > 0 && after.Length > 0 : after.StartIndex <= before.GetEndIndex())
            return true;
    }
    return false;
}

// Item positions refer to AText as passed in, not to the result of earlier items. The assertion on
// overlaps is checked in debug builds only, so callers must deliver items that do not collide.
QString ABCTextReplaceItems_ApplyToText(const QString& AText, const TNvx4ABCTextReplaceItems& AItems)
{
    Q_ASSERT(!ABCTextReplaceItems_Overlap(AItems));
    TNvx4ABCTextReplaceItems sorted = AItems;
    // From the end of the text towards its start, so each item's positions
    // stay those of the unedited text. At one start a replacement of
    // characters goes before the insertions there: applied after them it
    // would delete what they inserted.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.TextRange.StartIndex != b.TextRange.StartIndex)
            return a.TextRange.StartIndex > b.TextRange.StartIndex;
        const bool bReplacesA = a.TextRange.Length > 0;
        const bool bReplacesB = b.TextRange.Length > 0;
        if (bReplacesA != bReplacesB)
            return bReplacesA;
        // Several insertions at one place are ordered by their text, which makes the result
        // independent of the order of the list. Each goes in front of the one applied before it:
        // "a" and "b" at position 0 are applied in that order and read "ba".
        return a.NewText < b.NewText;
    });
    QString text = AText;
    for (const auto& item : sorted) {
        // Invalid items must be skipped before the clamping below, which limits positions at the
        // end of the text but not below zero.
        if (item.IsInvalid())
            continue;
        // A start beyond the text is moved to its end, so the item appends; the length is then cut
        // to what is left after that start.
        const qsizetype start = std::min<qsizetype>(item.TextRange.StartIndex, text.size());
        const qsizetype len = std::min<qsizetype>(item.TextRange.Length, text.size() - start);
        QString newText = item.NewText;
        // CRLF in the new text is reduced to CR before it goes in. A lone LF in it and the breaks
        // already in AText are left as they are.
        newText.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        text.replace(start, len, newText);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Character classes

QChar ABC_UpperCharAt(const QString& Text, int32_t AIndex) { return ABC_CharAt(Text, AIndex).toUpper(); }

bool ABC_IsBlankAt(const QString& Text, int32_t AIndex) { return ABC_IsBlankChar(ABC_CharAt(Text, AIndex)); }

// Everything from 0x80 to 0x2FFF counts as a letter, which takes in accented letters but also
// marks such as ’ (U+2019) and … (U+2026). Code that must tell those apart has to test for
// punctuation first. Digits are not letters here.
bool ABC_IsLetterChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\'' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_' ||
           (u >= 0x80 && u <= 0x2FFF);
}

// The limit continues where ABC_IsLetterChar stops, so no character is in both classes. Surrogates
// are above it too: a character outside the basic plane counts as two wide ones.
bool ABC_IsWideChar(QChar c) { return c.unicode() > 0x2FFF; }

// The set must end with a zero, which stops the loop; U+0000 itself is therefore not found in any
// set.
static bool CharIn(QChar c, const char16_t* set)
{
    for (const char16_t* p = set; *p; ++p)
        if (*p == c.unicode())
            return true;
    return false;
}

namespace {

// A set of punctuation marks with the 1,024-character blocks that hold any
// of them: lyrics are mostly ideographs, whose blocks hold no mark, so most
// characters are answered without a search.
class TMarkSet {
public:
    // The pointer is kept and the characters are not copied, so the array must live as long as the
    // set. String literals, as used below, do.
    constexpr explicit TMarkSet(const char16_t* AChars) : FChars(AChars)
    {
        for (const char16_t* p = AChars; *p; ++p)
            FBlocks |= uint64_t(1) << (*p >> 10);
    }
    // The bit test may let through a character that is no mark but shares a block with one; CharIn
    // then gives the exact answer. A clear bit is final, because the constructor sets the bit of
    // every character in the set.
    bool Contains(QChar c) const { return (FBlocks >> (c.unicode() >> 10) & 1) != 0 && CharIn(c, FChars); }

private:
    const char16_t* FChars;
    // Bit k stands for the characters whose code shifted right by 10 is k; a 16-bit code gives 0
    // to 63, which fits the 64 bits. For example "!" sets bit 0, "…" (U+2026) bit 8 and "。"
    // (U+3002) bit 12, while the ideograph U+4E2D falls in block 19, which stays clear.
    uint64_t FBlocks = 0;
};

// ASCII and full-width forms are listed side by side. Straight quotes, square brackets and curly
// braces are in neither set.
constexpr TMarkSet OpeningMarks(u"(‘“《「『【〖（");
constexpr TMarkSet ClosingMarks(u"!),.:;?—’”…、。》」』】〗！），：；？");

} // namespace

bool ABC_IsOpeningPunctuation(QChar c) { return OpeningMarks.Contains(c); }

bool ABC_IsClosingPunctuation(QChar c) { return ClosingMarks.Contains(c); }

bool ABC_IsBracketOrPunctuation(QChar c) { return ABC_IsOpeningPunctuation(c) || ABC_IsClosingPunctuation(c); }

// A subset of the closing marks: closing brackets, the dash and the single closing quote are left
// out, while the double closing quote is kept.
bool ABC_IsSentencePunctuation(QChar c) { return CharIn(c, u"!,.:;?”…、。！，：；？"); }

bool ABC_IsCRAt(const QString& Text, int32_t AIndex) { return ABC_CharAt(Text, AIndex) == u'\r'; }
bool ABC_IsLFAt(const QString& Text, int32_t AIndex) { return ABC_CharAt(Text, AIndex) == u'\n'; }
bool ABC_IsCRLFAt(const QString& Text, int32_t AIndex)
{
    return ABC_IsCRAt(Text, AIndex) && ABC_IsLFAt(Text, AIndex + 1);
}
// Both characters of a CRLF pair answer true, so code that counts breaks has to recognise the pair
// with ABC_IsCRLFAt and step over two characters.
bool ABC_IsLineBreakAt(const QString& Text, int32_t AIndex)
{
    return ABC_IsCRAt(Text, AIndex) || ABC_IsLFAt(Text, AIndex);
}
bool ABC_IsOpenBraceAt(const QString& Text, int32_t AIndex) { return ABC_CharAt(Text, AIndex) == u'{'; }

// A mark ends a syllable and belongs to it: Lyric_BraceGroupSyllables puts it inside the braces,
// whereas a character from ABC_IsSyllableSeparator stays outside.
bool ABC_IsSyllableMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0F0B || u == 0x0F0C || u == 0x0F0D || u == 0x0F0E || u == 0xFE3D || u == 0xFE40 || u == 0xFE41;
}

// "{" separates because a brace group begins there; "}" is not a separator.
bool ABC_IsSyllableSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u' ' || c == u'/' || c == u'{';
}

// ---------------------------------------------------------------------------
// Ranges

int32_t ABC_PosInRange(const QString& Text, const TQkRange& Range, const QString& Sub)
{
    // An empty Sub is refused here because Qt's search would report it found at the very start.
    // The match has to lie wholly inside the range, and the returned position counts from the
    // start of Text: found 2 characters into a range starting at 5, it is 7.
    if (!ABC_RangeIsValid(Text, Range) || Sub.isEmpty() || Sub.size() > Range.Length)
        return -1;
    const QStringView view = QStringView(Text).mid(Range.StartIndex, Range.Length);
    const qsizetype p = view.indexOf(Sub);
    return p < 0 ? -1 : static_cast<int32_t>(p + Range.StartIndex);
}

// The leftmost occurrence wins, whatever the order of the list. When two strings start at the same
// place the earlier one in the list is kept, so with "a" before "ab" the longer one is not
// reported there.
int32_t ABC_FindFirstOfStrings(const QString& Text, const TQkRange& Range, const QStringList& Strings, int32_t& Which)
{
    Which = -1;
    int32_t best = -1;
    for (int32_t i = 0; i < Strings.size(); ++i) {
        const int32_t p = ABC_PosInRange(Text, Range, Strings[i]);
        if (p >= 0 && (best < 0 || p < best)) {
            best = p;
            Which = i;
        }
    }
    return best;
}

// Which is the index within Chars of the character found, so a caller can branch on it without
// reading the text again; it stays -1 together with a result of -1.
int32_t ABC_FindFirstOfChars(const QString& Text, const TQkRange& Range, const QString& Chars, int32_t& Which)
{
    Which = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return -1;
    for (int32_t i = Range.StartIndex; i <= Range.GetEndIndex(); ++i) {
        const qsizetype k = Chars.indexOf(Text[i]);
        if (k >= 0) {
            Which = static_cast<int32_t>(k);
            return i;
        }
    }
    return -1;
}

// Returns the start of the match and gives its last character in EndIndex. The two can lie further
// apart than the length of Str, since a blank may be written as an escape.
int32_t ABC_FindStringEscaped(const QString& Text, const TQkRange& Range, const QString& Str, int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Str.isEmpty())
        return -1;
    // A single blank or control character is compared with the decoded text, so an escape such as
    // \s is found as a blank: the result is the place of its backslash and EndIndex its last
    // character. Other strings are searched literally. The callback returns true to go on and
    // false to stop.
    if (Str.size() == 1 && Str[0].unicode() <= 32) {
        int32_t found = -1;
        ForEachDecodedChar(Text, Range, [&](int32_t pos, QChar ch, int32_t end) {
            if (ch != Str[0])
                return true;
            found = pos;
            EndIndex = end;
            return false;
        });
        return found;
    }
    const int32_t p = ABC_PosInRange(Text, Range, Str);
    if (p >= 0)
        EndIndex = p + static_cast<int32_t>(Str.size()) - 1;
    return p;
}

int32_t ABC_FindFirstOfStringsEscaped(const QString& Text, const TQkRange& Range, const QStringList& Strings,
                                      int32_t& Which, int32_t& EndIndex)
{
    Which = -1;
    EndIndex = -1;
    int32_t best = -1;
    for (int32_t i = 0; i < Strings.size(); ++i) {
        int32_t end = -1;
        const int32_t p = ABC_FindStringEscaped(Text, Range, Strings[i], end);
        // The end is stored together with the position because it depends on how that match was
        // written; it cannot be worked out afterwards from the string's length. As in
        // ABC_FindFirstOfStrings, a tie keeps the earlier string.
        if (p >= 0 && (best < 0 || p < best)) {
            best = p;
            Which = i;
            EndIndex = end;
        }
    }
    return best;
}

QString ABC_GetTextOfRange(const QString& Text, const TQkRange& Range)
{
    if (!ABC_RangeIsValid(Text, Range))
        return {};
    return Text.mid(Range.StartIndex, Range.Length);
}

// The range is not checked against the text: a range running past the end is cut by mid(), and an
// empty one gives an empty string.
QString ABC_GetTextOfNonEmptyRange(const QString& Text, const TQkRange& Range)
{
    if (!Range.IsNonEmpty())
        return {};
    return Text.mid(Range.StartIndex, Range.Length);
}

// The token runs from the first non-blank to the character before the next blank, or to the end of
// the range when no blank follows. In "  ab cd" the first non-blank is at 2 and the blank at 4, so
// the token is 2 to 3.
TQkRange ABC_GetFirstTokenRange(const QString& Text, const TQkRange& Range)
{
    const int32_t first = ABC_FindNonBlank(Text, Range, false);
    if (first < 0)
        return TQkRange::Invalid();
    const int32_t blank = ABC_FindBlank(Text, TQkRange::Create2(first, Range.GetEndIndex()), false);
    return TQkRange::Create2(first, blank < 0 ? Range.GetEndIndex() : blank - 1);
}

bool ABC_RangeIsEnclosedBy(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close)
{
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    if (!QStringView(Text).mid(Range.StartIndex).startsWith(Open))
        return false;
    if (Range.Length < Close.size() ||
        QStringView(Text).mid(Range.GetEndIndex() - Close.size() + 1, Close.size()) != Close)
        return false;
    // Opener and closer at the two ends are not enough: "{a}{b}" has both, but the first brace is
    // closed at 2 and not at 5. The range counts as enclosed only when the partner of the first
    // opener is the closer at the end.
    const int32_t close = ABC_FindMatchingClose(Text, Range, Open, Close);
    return close >= 0 && close + Close.size() - 1 == Range.GetEndIndex();
}

bool ABC_RangeIsInBraces(const QString& Text, const TQkRange& Range)
{
    return ABC_RangeIsEnclosedBy(Text, Range, QStringLiteral("{"), QStringLiteral("}"));
}

bool ABC_TextIsInBraces(const QString& Text)
{
    return ABC_RangeIsInBraces(Text, TQkRange::Create(0, static_cast<int32_t>(Text.size())));
}

// Takes off one pair and returns the range unchanged when it is not enclosed. For "{}" the result
// is a range of length 0 that starts behind the opener, so callers must be ready for an empty
// range.
TQkRange ABC_RemoveBracesFromRange(const QString& Text, const TQkRange& Range)
{
    if (ABC_RangeIsInBraces(Text, Range))
        return TQkRange::Create(Range.StartIndex + 1, Range.Length - 2);
    return Range;
}

QString ABC_RemoveBraces(const QString& Text)
{
    if (ABC_TextIsInBraces(Text))
        return Text.mid(1, Text.size() - 2);
    return Text;
}

QString ABC_GetTextOfRangeWithoutBraces(const QString& Text, const TQkRange& Range)
{
    const TQkRange inner = ABC_RemoveBracesFromRange(Text, Range);
    // The content of "{}" is answered here, so the empty range does not have to pass the validity
    // check in ABC_GetTextOfRange.
    return inner.Length == 0 ? QString() : ABC_GetTextOfRange(Text, inner);
}

// A range that is not valid counts as blank, so a true result does not prove that the range can be
// read.
bool ABC_RangeIsBlank(const QString& Text, const TQkRange& Range)
{
    if (!ABC_RangeIsValid(Text, Range))
        return true;
    return ABC_FindNonBlank(Text, Range) < 0;
}

// Unlike ABC_RangeIsBlank this accepts ranges that do not fit the text: no length means blank, a
// negative start is taken as 0 with the length unchanged, and the view is cut at the end of the
// text.
bool ABC_IsBlankRange(const QString& Text, const TQkRange& Range)
{
    if (Range.Length <= 0)
        return true;
    return ABC_IsBlankText(QStringView(Text).mid(std::max(0, Range.StartIndex), Range.Length));
}

// Uses Qt's Unicode classes, so ideographs and accented letters pass, while the apostrophe and
// underscore that ABC_IsLetterChar accepts do not.
bool ABC_RangeIsLetterOrDigit(const QString& Text, const TQkRange& Range)
{
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    for (int32_t i = Range.StartIndex; i <= Range.GetEndIndex(); ++i)
        if (!Text[i].isLetterOrNumber())
            return false;
    return true;
}

// An empty text gives true, so callers that need at least one wide character must check for that
// themselves.
bool ABC_IsWideOnlyText(QStringView Text)
{
    for (QChar c : Text)
        if (!(c.unicode() > 0x2FFF || c == u' '))
            return false;
    return true;
}

namespace {

// Whether two ASCII characters are the same letter in any case.
bool SameAsciiLetter(char16_t a, char16_t b)
{
    // The two cases of an ASCII letter differ only in bit 0x20. The letter test is still needed,
    // because pairs such as "@" (0x40) and "`" (0x60) differ in the same bit. Equal characters
    // give false; the caller compares for equality first.
    const char16_t lower = a | 0x20;
    return (a ^ b) == 0x20 && lower >= u'a' && lower <= u'z';
}

} // namespace

bool ABC_SameTextAtRange(const QString& Text, const TQkRange& Range, const QString& Str)
{
    // The lengths first: most keywords tried at a place differ in length.
    if (Range.Length != Str.size() || !ABC_RangeIsValid(Text, Range))
        return false;
    // Keywords are ASCII: compared here character by character; any other
    // character goes to the full case-insensitive comparison.
    const QChar* text = Text.constData() + Range.StartIndex;
    const QChar* str = Str.constData();
    for (int32_t i = 0; i < Range.Length; ++i) {
        const char16_t a = text[i].unicode(), b = str[i].unicode();
        // Everything before i has already matched, so comparing the remainder decides the whole
        // result.
        if (a >= 128 || b >= 128)
            return QStringView(text + i, Range.Length - i).compare(QStringView(str + i, Range.Length - i),
                                                                   Qt::CaseInsensitive) == 0;
        if (a != b && !SameAsciiLetter(a, b))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Keywords and braces

namespace {

// Whether a keyword starting with AKeyword can start at a character AText:
// ASCII letters are folded here, anything else is left to the comparison.
bool FirstCharMayMatch(char16_t AText, char16_t AKeyword, bool bIgnoreCase)
{
    if (AText == AKeyword)
        return true;
    if (!bIgnoreCase)
        return false;
    // True here means no more than "possible": Qt's case folding turns some other characters into
    // ASCII, such as the Kelvin sign U+212A into "k", so the full comparison has to decide.
    if (AText >= 0x80 || AKeyword >= 0x80)
        return true;
    return ABC_FoldAsciiLetter(AText) == ABC_FoldAsciiLetter(AKeyword);
}

// APart (as long as AKeyword) is the keyword. Without case, ASCII letters
// are folded here; a pair with any other character leaves the whole
// comparison to Qt's case folding, which also folds some of them to ASCII.
bool SameKeywordText(QStringView APart, const QString& AKeyword, bool bIgnoreCase)
{
    if (!bIgnoreCase)
        return APart.compare(AKeyword, Qt::CaseSensitive) == 0;
    const QChar* keyword = AKeyword.constData();
    for (qsizetype i = 0; i < APart.size(); ++i) {
        const char16_t a = APart[i].unicode();
        const char16_t b = keyword[i].unicode();
        if (a >= 0x80 || b >= 0x80)
            return APart.compare(AKeyword, Qt::CaseInsensitive) == 0;
        if (ABC_FoldAsciiLetter(a) != ABC_FoldAsciiLetter(b))
            return false;
    }
    return true;
}

// ABC_MatchKeywordAt on a valid range with a keyword that is not empty.
bool KeywordMatchesAt(const QString& Text, const TQkRange& Range, const QString& Keyword, bool bIgnoreCase,
                      bool bNeedBlankAfter)
{
    // Characters after the range end take part in the comparison.
    if (Range.StartIndex + Keyword.size() > Text.size())
        return false;
    // The first character rules out most keywords of a list before the
    // whole comparison.
    if (!FirstCharMayMatch(Text[Range.StartIndex].unicode(), Keyword.front().unicode(), bIgnoreCase))
        return false;
    if (!SameKeywordText(QStringView(Text).mid(Range.StartIndex, Keyword.size()), Keyword, bIgnoreCase))
        return false;
    if (!bNeedBlankAfter)
        return true;
    // A keyword that ends exactly with the range needs no blank after it; otherwise the next
    // character of the text must be one. This keeps "of" from matching at the start of "off".
    const int32_t last = Range.StartIndex + static_cast<int32_t>(Keyword.size()) - 1;
    return last == Range.GetEndIndex() || ABC_IsBlankAt(Text, last + 1);
}

// KeywordMatchesAt without a blank after, for a word of lower-case ASCII
// whose first character already matches: compared here character by
// character while the text is ASCII.
bool AsciiWordMatchesAt(const QString& Text, const TQkRange& Range, const QString& AWord, bool bIgnoreCase)
{
    if (Range.StartIndex + AWord.size() > Text.size())
        return false;
    const QChar* text = Text.constData() + Range.StartIndex;
    const QChar* word = AWord.constData();
    for (qsizetype i = 0; i < AWord.size(); ++i) {
        const char16_t a = text[i].unicode();
        // A character outside ASCII may still fold to the expected letter, so the whole word is
        // compared again by the general routine.
        if (a >= 0x80)
            return KeywordMatchesAt(Text, Range, AWord, bIgnoreCase, false);
        // Only the text is folded, not the word, which is why AWord has to be in lower case
        // already.
        if ((bIgnoreCase ? ABC_FoldAsciiLetter(a) : a) != word[i].unicode())
            return false;
    }
    return true;
}

} // namespace

bool ABC_MatchKeywordAt(const QString& Text, const TQkRange& Range, const QString& Keyword, bool bIgnoreCase,
                        bool bNeedBlankAfter)
{
    return ABC_RangeIsValid(Text, Range) && !Keyword.isEmpty() &&
           KeywordMatchesAt(Text, Range, Keyword, bIgnoreCase, bNeedBlankAfter);
}

// The order of the list matters only between keywords of equal length, where the first match is
// kept. With "a", "ab" and "abc" tried on "abd", "ab" wins and EndIndex is the start plus 1. On
// failure KeywordIndex and EndIndex are both -1.
bool ABC_MatchLongestKeyword(const QString& Text, const TQkRange& Range, const QStringList& Keywords,
                             bool bIgnoreCase, bool bNeedBlankAfter, int32_t& KeywordIndex, int32_t& EndIndex)
{
    KeywordIndex = -1;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    qsizetype bestLen = 0;
    for (int32_t i = 0; i < Keywords.size(); ++i) {
        // A keyword longer than the best is not empty.
        if (Keywords[i].size() > bestLen &&
            KeywordMatchesAt(Text, Range, Keywords[i], bIgnoreCase, bNeedBlankAfter)) {
            bestLen = Keywords[i].size();
            KeywordIndex = i;
        }
    }
    if (KeywordIndex < 0)
        return false;
    EndIndex = Range.StartIndex + static_cast<int32_t>(bestLen) - 1;
    return true;
}

// Range must begin with the opener, because the inner range is counted from Range.StartIndex. For
// "{}" the inner range has length 0.
bool ABC_GetEnclosedRange(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close,
                          TQkRange& Inner, int32_t& EndIndex)
{
    const int32_t close = ABC_FindMatchingClose(Text, Range, Open, Close);
    if (close < 0) {
        // Even on failure EndIndex is set, to the end of the range: a caller that continues behind
        // EndIndex passes over everything after the unclosed opener.
        Inner.SetToInvalid();
        EndIndex = Range.GetEndIndex();
        return false;
    }
    Inner = TQkRange::Create2(Range.StartIndex + static_cast<int32_t>(Open.size()), close - 1);
    EndIndex = close + static_cast<int32_t>(Close.size()) - 1;
    return true;
}

// ---------------------------------------------------------------------------
// Numbers

bool ABC_ParseFloat(const QString& Text, const TQkRange& Range, float& Value, int32_t& EndIndex, bool bWholeRange)
{
    Value = 0;
    EndIndex = -1;
    int32_t intPart = 0;
    int32_t intEnd = -1;
    if (!ABC_ParseInteger(Text, Range, intPart, intEnd))
        return false;
    float value = static_cast<float>(intPart);
    int32_t end = intEnd;
    const int32_t pointPos = intEnd + 1;
    if (pointPos <= Range.GetEndIndex() && Text[pointPos] == u'.') {
        // A point without digits is accepted as part of the number: "3." gives 3 with EndIndex on
        // the point. The end moves further only if at least one fraction digit follows.
        end = pointPos;
        const int32_t fracStart = pointPos + 1;
        if (ABC_CharAt(Text, fracStart) == u'-' && fracStart + 1 <= Range.GetEndIndex() &&
            ABC_IsDigitChar(Text[fracStart + 1]))
            return false; // «1.-5»: a negative fraction
        // The fraction digits are read as a run of any length (a long run is
        // no reason to drop it); digits past the ninth are below what a
        // single-precision value holds and only move EndIndex.
        int32_t fracEnd = fracStart - 1;
        int64_t fraction = 0;
        double divisor = 1;
        while (fracEnd + 1 <= Range.GetEndIndex() && ABC_IsDigitChar(Text[fracEnd + 1])) {
            ++fracEnd;
            if (fracEnd - fracStart < 9) {
                fraction = fraction * 10 + (Text[fracEnd].unicode() - u'0');
                divisor *= 10;
            }
        }
        if (fracEnd >= fracStart) {
            const double magnitude = std::abs(static_cast<double>(intPart)) + fraction / divisor;
            // The sign is read from the text because the integer part cannot carry it for "-0.5",
            // where it is 0. The magnitude is built without sign first: "-1.25" gives 1 + 25 / 100
            // and is then negated.
            value = static_cast<float>(Text[Range.StartIndex] == u'-' ? -magnitude : magnitude);
            end = fracEnd;
        }
    }
    // With bWholeRange anything left after the number is a failure, and Value and EndIndex keep
    // the 0 and -1 set at the top.
    if (bWholeRange && end != Range.GetEndIndex())
        return false;
    Value = value;
    EndIndex = end;
    return true;
}

// Matches a word at the start of the range and does not look at what follows: "10" gives true with
// EndIndex on the "1". A caller that needs the whole range to be the value has to compare EndIndex
// with its end.
bool ABC_ParseBoolean(const QString& Text, const TQkRange& Range, bool& Value, int32_t& EndIndex, bool bIgnoreCase)
{
    Value = false;
    EndIndex = -1;
    // The order is relied on below: the first character is mapped to these indexes, and indexes 0
    // and 2 mean true.
    static const QStringList words{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("1"),
                                   QStringLiteral("0")};
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t which = -1;
    const char16_t first = Text[Range.StartIndex].unicode();
    if (bIgnoreCase && first >= 0x80) {
        // Case folding may bring another character to ASCII: the whole list is compared.
        if (!ABC_MatchLongestKeyword(Text, Range, words, bIgnoreCase, false, which, EndIndex))
            return false;
    } else {
        // The words begin with four different ASCII characters: the first
        // character names the only word that can match.
        const char16_t folded = bIgnoreCase ? ABC_FoldAsciiLetter(first) : first;
        which = folded == u't' ? 0 : folded == u'f' ? 1 : first == u'1' ? 2 : first == u'0' ? 3 : -1;
        if (which < 0 || !AsciiWordMatchesAt(Text, Range, words[which], bIgnoreCase))
            return false;
        EndIndex = Range.StartIndex + static_cast<int32_t>(words[which].size()) - 1;
    }
    Value = which == 0 || which == 2;
    return true;
}

namespace {

// A text of hexadecimal digits only, into AValue; false for any other
// character.
bool ReadHexDigits(QStringView AText, int64_t& AValue)
{
    // The number of digits is not limited here; the caller passes eight, which fit a 64-bit value
    // easily. Each digit shifts the value by one hexadecimal place, so "1F" gives 1 * 16 + 15 =
    // 31. AValue is left alone when a wrong character is met.
    int64_t value = 0;
    for (QChar c : AText) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    AValue = value;
    return !AText.isEmpty();
}

} // namespace

// The range must be exactly nine characters long: "$" with eight more, or a decimal number of nine
// characters including its sign. On failure Color is 0xFF000000 and EndIndex is -1, so the result
// must be checked to tell that from a real value.
bool ABC_ParseColor(const QString& Text, const TQkRange& Range, uint32_t& Color, int32_t& EndIndex)
{
    Color = 0xFF000000u;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length != 9)
        return false;
    const QStringView s = QStringView(Text).mid(Range.StartIndex, Range.Length);
    bool ok = false;
    int64_t v = 0;
    if (s.startsWith(u'$')) {
        // Every attachment line ends with a colour of eight hexadecimal
        // digits: read here; any other form goes to Qt's conversion.
        ok = ReadHexDigits(s.mid(1), v);
        if (!ok)
            v = s.mid(1).toLongLong(&ok, 16);
        // A hex text converts as a signed 32-bit integer: all 32 bits are taken.
        ok = ok && v >= 0 && v <= 0xFFFFFFFFLL;
    } else {
        v = s.toLongLong(&ok, 10);
        ok = ok && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    if (!ok)
        return false;
    // The cast keeps the bit pattern of a negative decimal: "-16777216" becomes 0xFF000000, the
    // same colour as "$FF000000".
    Color = static_cast<uint32_t>(v);
    EndIndex = Range.GetEndIndex();
    return true;
}

// Reads a bracketed group of letters into bits, where the position of a letter in Letters is its
// bit number; Letters may hold eight at most to fit the result. Case, order and repetition do not
// matter, and "[]" is a valid empty set. Any other character between the brackets, a blank
// included, fails the whole group and leaves Set at 0.
static bool ParseLetterSet(const QString& Text, const TQkRange& Range, const char16_t* Letters, uint8_t& Set,
                           int32_t& EndIndex)
{
    Set = 0;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'[')
        return false;
    const int32_t close = ABC_FindMatchingClose(Text, Range, QStringLiteral("["), QStringLiteral("]"));
    if (close < 0)
        return false;
    uint8_t set = 0;
    for (int32_t i = Range.StartIndex + 1; i < close; ++i) {
        const char16_t u = Text[i].toUpper().unicode();
        int k = 0;
        for (; Letters[k]; ++k)
            if (Letters[k] == u)
                break;
        if (!Letters[k])
            return false;
        // With Letters "BIUS" the text "[BU]" sets bits 0 and 2, which gives 5.
        set |= static_cast<uint8_t>(1u << k);
    }
    Set = set;
    EndIndex = close;
    return true;
}

bool ABC_ParseFontStyle(const QString& Text, const TQkRange& Range, uint8_t& Style, int32_t& EndIndex)
{
    return ParseLetterSet(Text, Range, u"BIUS", Style, EndIndex);
}

// U is 1, D is 2, L is 4 and R is 8, and TNvx4AttachmentsOcupyTypes::FromBits has to read them in
// that order. Directions is assigned on failure too, from a value of 0.
bool ABC_ParseDirectionSet(const QString& Text, const TQkRange& Range, TNvx4AttachmentsOcupyTypes& Directions,
                           int32_t& EndIndex)
{
    uint8_t bits = 0;
    const bool bOk = ParseLetterSet(Text, Range, u"UDLR", bits, EndIndex);
    Directions = TNvx4AttachmentsOcupyTypes::FromBits(bits);
    return bOk;
}

// ---------------------------------------------------------------------------
// Escapes

bool ABC_IsEscapedBlankAt(const QString& Text, const TQkRange& Range)
{
    // The escape flag is read but not used: a plain blank at the start of the range counts as well
    // as an escaped one, and so does any other decoded character below "!".
    QChar ch;
    int32_t end = -1;
    bool bEscaped = false;
    return ABC_ReadCharAt(Text, Range, ch, end, bEscaped) && ch.unicode() < u'!';
}

// Counts decoded blanks, while LastIndex refers to the raw text. For "\s x" the count is 2 and
// LastIndex is 2, so the remaining text begins at LastIndex + 1. Without a leading blank the
// results are 0 and -1.
int32_t ABC_CountLeadingBlanks(const QString& Text, const TQkRange& Range, int32_t& LastIndex)
{
    LastIndex = -1;
    int32_t count = 0;
    if (!ABC_RangeIsValid(Text, Range))
        return 0;
    ForEachDecodedChar(Text, Range, [&](int32_t, QChar ch, int32_t end) {
        if (ch.unicode() >= u'!')
            return false;
        ++count;
        LastIndex = end;
        return true;
    });
    return count;
}

QString ABC_EscapeChar(QChar Ch, bool bBlankAsEscape, bool bForce, bool bDecimal)
{
    const char16_t u = Ch.unicode();
    auto coded = [&]() {
        // Codes are padded to a fixed width so that a digit following in the text is not taken as
        // part of them: "A" is written as \00065 in decimal or \x0041 in hexadecimal.
        return bDecimal ? Format("\\%.5d", static_cast<int>(u)) : QStringLiteral("\\x") + HexLower(u, 4);
    };
    if (bForce)
        return coded();
    // A backslash is written as a code: left alone it would start an escape
    // with whatever follows it («\\s», «\\x0041», «\\12345») and read back changed.
    if (u == u'\\')
        return coded();
    // Characters outside these two spans are coded even if printable: "é" becomes \x00e9 and the
    // full-width comma \xff0c.
    if ((u >= 0x21 && u <= 0x7E) || (u >= 0x3000 && u <= 0x9FFF))
        return QString(Ch);
    // LF has its own escape; tab and CR are written as codes, because "\t"
    // and "\r" do not read back as those characters.
    if (u == u'\n')
        return QStringLiteral("\\n");
    if (u == u' ')
        return bBlankAsEscape ? QStringLiteral("\\s") : QStringLiteral(" ");
    return coded();
}

// Works through UTF-16 units one by one, so a character outside the basic plane is written as two
// codes, one for each surrogate.
QString ABC_EscapeText(const QString& Text, bool bBlankAsEscape, bool bForce, bool bDecimal)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text)
        out += ABC_EscapeChar(c, bBlankAsEscape, bForce, bDecimal);
    return out;
}

// Writes a field so that a later split at Separator gives it back as one piece. Spaces at both
// ends become \s, a separator outside braces becomes a code, and spaces inside the field stay as
// they are. With a comma as separator, " a,b {c,d}" has its first space and first comma escaped
// while "{c,d}" is copied unchanged.
QString ABC_EscapeListField(const QString& Text, QChar Separator)
{
    const int32_t n = static_cast<int32_t>(Text.size());
    int32_t first = 0, last = n - 1;
    while (first < n && Text[first] == u' ')
        ++first;
    while (last >= first && Text[last] == u' ')
        --last;
    QString out;
    out.reserve(n);
    for (int32_t i = 0; i < first; ++i)
        out += QStringLiteral("\\s");
    int32_t pos = first;
    while (pos <= last) {
        const QChar c = Text[pos];
        if (c == u'{') {
            // The split keeps a brace group whole; a "{" that opens no
            // group would run over the fields after it, so it is escaped.
            const int32_t close = ABC_FindMatchingClose(Text, TQkRange::Create2(pos, last), QStringLiteral("{"),
                                                        QStringLiteral("}"));
            if (close >= 0) {
                out += QStringView(Text).mid(pos, close - pos + 1);
                pos = close + 1;
                continue;
            }
        }
        out += c == Separator || c == u'{' ? ABC_EscapeChar(c, false, true) : QString(c);
        ++pos;
    }
    // For a field of spaces only, the loop above has already written them all: first equals the
    // length and last + 1 equals first, so nothing is written twice.
    for (int32_t i = std::max(last + 1, first); i < n; ++i)
        out += QStringLiteral("\\s");
    return out;
}

// ---------------------------------------------------------------------------
// Splitting

void ABC_SplitRangeByBlanks(const QString& Text, const TQkRange& Range, bool bKeepBraces, TRangeArray& Tokens)
{
    // With bKeepBraces a token ends at a space or tab and a closed group is stepped over with the
    // blanks inside it: "a {b c} d" gives "a", "{b c}" and "d". Without it any blank character
    // ends a token and braces have no meaning, so the same text gives four tokens.
    Tokens.clear();
    if (!ABC_RangeIsValid(Text, Range))
        return;
    const int32_t end = Range.GetEndIndex();
    int32_t pos = ABC_FindNonBlank(Text, Range);
    while (pos >= 0 && pos <= end) {
        const int32_t start = pos;
        int32_t tokenEnd = end;
        while (pos <= end) {
            const QChar c = Text[pos];
            if (bKeepBraces) {
                if (c == u' ' || c == u'\t') {
                    tokenEnd = pos - 1;
                    break;
                }
                if (c == u'{') {
                    const int32_t close = ABC_FindMatchingClose(Text, TQkRange::Create2(pos, end),
                                                                QStringLiteral("{"), QStringLiteral("}"));
                    if (close < 0 || close >= end - 1) {
                        pos = end + 1;
                        tokenEnd = end;
                        break;
                    }
                    pos = close + 1;
                    continue;
                }
            } else if (ABC_IsBlankChar(c)) {
                tokenEnd = pos - 1;
                break;
            }
            ++pos;
        }
        if (pos > end)
            tokenEnd = end;
        Tokens.push_back(TQkRange::Create2(start, tokenEnd));
        // The return comes before the next search because no characters are left after a token
        // that reaches the end, and the range built below would begin beyond it.
        if (tokenEnd >= end)
            return;
        pos = ABC_FindNonBlank(Text, TQkRange::Create2(tokenEnd + 1, end));
    }
}

// Splits "name=values" at the first AssignChar. With "=" and ",", the text "k=1,2" gives the name
// at 0, values at 2 and 4, and EndIndex 4. A missing assignment character or a blank name is a
// failure, and so is an empty value list when bNeedValues is set; NameRange and ValueRanges are
// filled only after these checks.
bool ABC_ParseNameAndValues(const QString& Text, const TQkRange& Range, QChar AssignChar, QChar Separator,
                            bool bKeepBraces, bool bNeedValues, TQkRange& NameRange, TRangeArray& ValueRanges,
                            int32_t& EndIndex)
{
    NameRange.SetToInvalid();
    ValueRanges.clear();
    EndIndex = -1;
    int32_t which = -1;
    const int32_t assign = ABC_FindFirstOfChars(Text, Range, QString(AssignChar), which);
    if (assign < 0)
        return false;
    const TQkRange name = assign > Range.StartIndex ? ABC_TrimRange(Text, TQkRange::Create2(Range.StartIndex, assign - 1))
                                                    : TQkRange::Invalid();
    if (name.IsInvalidOrEmpty())
        return false;
    TRangeArray values;
    const TQkRange rest = TQkRange::Create2(assign + 1, Range.GetEndIndex());
    if (!ABC_RangeIsBlank(Text, rest))
        ABC_SplitRange(Text, rest, Separator, bKeepBraces, true, values);
    if (bNeedValues && values.empty())
        return false;
    NameRange = name;
    ValueRanges = values;
    // A blank segment is kept in its place but does not end the item.
    EndIndex = assign;
    // The last value that is not empty decides the end: for "k=1," it is the "1" at 2. With no
    // values at all, as in "k=", EndIndex stays on the assignment character.
    for (const TQkRange& v : values)
        if (v.IsNonEmpty())
            EndIndex = v.GetEndIndex();
    return true;
}

// ---------------------------------------------------------------------------
// Lines and comments

void ABC_Scan_GetLineRanges(const QString& Text, bool bIncludeLineBreak, TRangeArray& Lines)
{
    // CR, LF and CRLF each end a line, the pair counting as one break. For "a", CRLF, "b" the
    // ranges are 0 to 0 and 3 to 3 without breaks, or 0 to 2 and 3 to 3 with them. An empty line
    // without its break is a range of length 0, so check Length before reading it.
    Lines.clear();
    const int32_t n = static_cast<int32_t>(Text.size());
    // The whole text is walked: each break found with Qt's search for one
    // character, the next CR and the next LF apart (a text mostly has one
    // kind of break: the search for the other runs once).
    const QStringView text(Text);
    qsizetype nextCR = text.indexOf(u'\r');
    qsizetype nextLF = text.indexOf(u'\n');
    int32_t start = 0;
    while (nextCR >= 0 || nextLF >= 0) {
        const auto i = static_cast<int32_t>(nextCR < 0 ? nextLF : nextLF < 0 ? nextCR : std::min(nextCR, nextLF));
        const int32_t breakLen = (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        Lines.push_back(TQkRange::Create2(start, bIncludeLineBreak ? i + breakLen - 1 : i - 1));
        start = i + breakLen;
        // A search is repeated only when its last result has been passed; -1 stays -1, so a kind
        // of break that is absent is not looked for again. After a CRLF both results lie before
        // start and both are renewed.
        if (nextCR >= 0 && nextCR < start)
            nextCR = text.indexOf(u'\r', start);
        if (nextLF >= 0 && nextLF < start)
            nextLF = text.indexOf(u'\n', start);
    }
    // A text that ends with a line break gets no extra empty line after it, and an empty text
    // gives no lines.
    if (start < n)
        Lines.push_back(TQkRange::Create2(start, n - 1));
}

// Lines must be in text order, with or without their breaks. The result is false only when there
// are no lines; Column is the distance from the start of the line that was chosen.
bool ABC_Scan_PosToLineIndex(const TRangeArray& Lines, int32_t Pos, bool bPastEndIsNewLine, int32_t& LineIndex,
                             int32_t& Column)
{
    LineIndex = -1;
    Column = 0;
    if (Lines.empty())
        return false;
    const int32_t count = static_cast<int32_t>(Lines.size());
    // The last line's own last character belongs to it (for a text ending
    // with CR that is the caret just before the final break): only a
    // position after the whole text counts as past the end.
    if (Pos <= Lines.back().GetEndIndex()) {
        // Lines are in text order with increasing end indexes.
        const auto it = std::lower_bound(Lines.begin(), Lines.end(), Pos,
                                         [](const TQkRange& r, int32_t p) { return r.GetEndIndex() < p; });
        const int32_t k = static_cast<int32_t>(it - Lines.begin());
        if (k < count && Lines[k].StartIndex <= Pos)
            LineIndex = k;
        else if (k > 0 && Pos == Lines[k - 1].GetEndIndex() + 1 && k - 1 < count - 1)
            LineIndex = k - 1; // on the line break of the line before
        else
            LineIndex = std::min(k, count - 1);
        Column = Pos - Lines[LineIndex].StartIndex;
        return true;
    }
    // The index returned in this case is one past the last element of Lines; a caller asking for
    // it must not use it as an index without a check.
    if (bPastEndIsNewLine) {
        LineIndex = count;
        Column = 0;
    } else {
        LineIndex = count - 1;
        Column = Pos - Lines.back().StartIndex;
    }
    return true;
}

// Both ends are looked up with bPastEndIsNewLine off, so a position past the text is put on the
// last line and the results can be used as indexes into Lines. Either both are set or both stay
// -1.
void ABC_Scan_GetLineIndexesOfRange(const TRangeArray& Lines, const TQkRange& Range, int32_t& FirstLine,
                                    int32_t& LastLine)
{
    FirstLine = -1;
    LastLine = -1;
    int32_t first = -1, last = -1, col = 0;
    if (!ABC_Scan_PosToLineIndex(Lines, Range.StartIndex, false, first, col) ||
        !ABC_Scan_PosToLineIndex(Lines, Range.GetEndIndex(), false, last, col))
        return;
    FirstLine = first;
    LastLine = last;
}

namespace {

// The first "/*" at or after APos, -1 for none. The whole text is searched
// and most texts hold no comment: its slash is found with Qt's search for
// one character, much faster over a long text than a search for two.
int32_t FindCommentOpen(const QString& Text, int32_t APos)
{
    const QStringView text(Text);
    for (qsizetype p = text.indexOf(u'/', APos); p >= 0; p = text.indexOf(u'/', p + 1))
        if (p + 1 < text.size() && text[p + 1] == u'*')
            return static_cast<int32_t>(p);
    return -1;
}

} // namespace

// An opener without a closer ends the scan as well: comments found before it are kept, and nothing
// after it is searched.
void ABC_Scan_GetBlockCommentRanges(const QString& Text, TRangeArray& Comments)
{
    Comments.clear();
    const int32_t n = static_cast<int32_t>(Text.size());
    const QString open = QStringLiteral("/*");
    const QString close = QStringLiteral("*/");
    int32_t pos = 0;
    while (pos < n) {
        const int32_t start = FindCommentOpen(Text, pos);
        if (start < 0)
            return;
        const int32_t end = ABC_FindMatchingClose(Text, TQkRange::Create2(start, n - 1), open, close);
        if (end < 0)
            return; // an unclosed opener opens no comment at all
        // end is the position of the "*" in the closer, so the comment reaches to end + 1 and the
        // search resumes at end + 2.
        Comments.push_back(TQkRange::Create2(start, end + 1));
        pos = end + 2;
    }
}

void ABC_Scan_GetLineCommentRanges(const QString&, TRangeArray& Comments)
{
    // "//" is ordinary text to the scanner: the score text has no line comment.
    Comments.clear();
}

void ABC_Scan_GetCommentRangeArray(const QString& Text, TRangeArray& Comments)
{
    // The score text has no line comment (ABC_Scan_GetLineCommentRanges finds
    // none), so the block comments, in text order, are all the comments.
    ABC_Scan_GetBlockCommentRanges(Text, Comments);
}

// Comments must be in text order without overlaps, as ABC_Scan_GetBlockCommentRanges delivers
// them: each one is cut out of the last segment of a line only, so an earlier segment is not
// looked at again. PerLine has one entry for each line, at the same index.
void ABC_Scan_GetNonCommentRanges(const TRangeArray& Lines, const TRangeArray& Comments, const QString& Text,
                                  TTwoDimArrayOfTQkRange& PerLine)
{
    PerLine.clear();
    PerLine.resize(Lines.size());
    // Each line starts with one segment, its whole trimmed range, so back() below has an element
    // to work on.
    for (size_t i = 0; i < Lines.size(); ++i)
        PerLine[i].push_back(ABC_TrimRange(Text, Lines[i]));
    for (const auto& comment : Comments) {
        int32_t first = -1, last = -1;
        ABC_Scan_GetLineIndexesOfRange(Lines, comment, first, last);
        if (first < 0)
            continue;
        for (int32_t li = first; li <= last; ++li) {
            auto& segments = PerLine[li];
            TQkRange left, right;
            TQkRange::Exclude(segments.back(), comment, left, right);
            if (left.IsNonEmpty()) {
                segments.back() = ABC_TrimRange(Text, left);
                if (right.IsNonEmpty())
                    segments.push_back(ABC_TrimRange(Text, right));
            } else {
                // Nothing is left before the comment, so no segment is added. A line wholly inside
                // a comment keeps one invalid segment instead of an empty list.
                segments.back() = right.IsNonEmpty() ? ABC_TrimRange(Text, right) : TQkRange::Invalid();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Text transforms

QString IntToStr_LeadingZeros(int32_t Value, int32_t Width)
{
    // Zeros are added for widths 2 to 4 and values that are not negative; other calls return the
    // plain number. A longer number is not cut: 7 with width 3 gives "007", and 1234 gives "1234".
    QString s = QString::number(Value);
    if ((Width == 2 || Width == 3 || Width == 4) && Value >= 0 && s.size() < Width)
        s.prepend(QString(Width - s.size(), u'0'));
    return s;
}

QString ABC_ReplaceRange(const QString& Text, const TQkRange& Range, const QString& NewStr)
{
    if (!ABC_RangeIsValid(Text, Range))
        return Text;
    QString s = Text;
    s.replace(Range.StartIndex, Range.Length, NewStr);
    return s;
}

QString String_ReplaceFirstChar(const QString& Text, QChar Ch)
{
    if (Text.isEmpty())
        return Text;
    QString s = Text;
    s[0] = Ch;
    return s;
}

// An empty Old must be refused, because Qt would match it around each character and insert New
// everywhere.
QString String_ReplaceAll(const QString& Text, const QString& Old, const QString& New)
{
    if (Old.isEmpty())
        return Text;
    QString s = Text;
    return s.replace(Old, New);
}

// Gives one string for each line range, empty lines included, so indexes agree with those of
// ABC_Scan_GetLineRanges. With bTrim whitespace is removed at both ends of the line.
QStringList Text_ToStringArray(const QString& Text, bool bTrim)
{
    TRangeArray lines;
    ABC_Scan_GetLineRanges(Text, false, lines);
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& r : lines) {
        const QString line = r.Length > 0 ? Text.mid(r.StartIndex, r.Length) : QString();
        out.append(bTrim ? line.trimmed() : line);
    }
    return out;
}

// Turns CRLF into CR by dropping each LF. It expects text whose lines end with CR or CRLF, because
// a lone LF goes without leaving a break.
QString ABC_AdjustLineBreak(const QString& Text)
{
    QString s = Text;
    s.remove(u'\n');
    return s;
}

// Each character is replaced by exactly one, so positions and ranges computed on the original text
// still hold; CRLF becomes two spaces.
QString ABC_LineBreaksToBlanks(const QString& Text)
{
    QString s = Text;
    for (auto& c : s)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

QString ABC_LineBreaksToEscape(const QString& Text)
{
    QString s = Text;
    // The pair has to go first: if LF were replaced before it, the CR of each CRLF would stay in
    // front of the escape. A CR without LF is not changed.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    s.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return s;
}

// Blank lines are removed at the beginning only; those in the middle or at the end stay as empty
// lines. The lines are joined with CR, whatever breaks the text had.
QString ABC_TrimLines(const QString& Text)
{
    QStringList lines = Text_ToStringArray(Text, true);
    while (!lines.isEmpty() && ABC_IsBlankText(lines.first()))
        lines.removeFirst();
    return lines.join(u'\r');
}

QString ABC_TrimBlanks(const QString& Text)
{
    const TQkRange trimmed = ABC_TrimRange(Text, TQkRange::Create(0, static_cast<int32_t>(Text.size())));
    return trimmed.Length > 0 ? Text.mid(trimmed.StartIndex, trimmed.Length) : QString();
}

// Sets the number right after each "{C:" to 0 and keeps what follows it: "{C:1.5,2}" becomes
// "{C:0,2}". A marker without a number, or with one that is already zero, is left as written.
QString ABC_ResetControlOptionsAWCoef(const QString& Text)
{
    QString s = Text;
    const QString marker = QStringLiteral("{C:");
    qsizetype pos = s.indexOf(marker);
    while (pos >= 0) {
        const int32_t numStart = static_cast<int32_t>(pos + marker.size());
        float value = 0;
        int32_t end = -1;
        if (numStart < s.size() &&
            ABC_ParseFloat(s, TQkRange::Create2(numStart, static_cast<int32_t>(s.size()) - 1), value, end) &&
            value != 0)
            s.replace(numStart, end - numStart + 1, QStringLiteral("0"));
        // The replacement lies behind pos, so pos is still correct although the text may have
        // become shorter. Four characters are the marker and the first one after it.
        pos = s.indexOf(marker, pos + 4);
    }
    return s;
}

// Accepts one or more "…" or at least three full stops, but no mixture of them. The empty text is
// refused first because all_of is true for it.
bool ABC_IsEllipsis(QStringView Text)
{
    if (Text.isEmpty())
        return false;
    if (std::all_of(Text.begin(), Text.end(), [](QChar c) { return c == u'…'; }))
        return true;
    return Text.size() >= 3 && std::all_of(Text.begin(), Text.end(), [](QChar c) { return c == u'.'; });
}

static bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// No-break spaces are removed wherever they stand; other blanks go at both ends of the text and
// where neither neighbour is an ASCII letter. One letter beside the blank is enough to keep it, so
// the space in "a 中" stays. Neighbours are taken from the original text, so both spaces in "a  b"
// stay too.
QString ABC_RemoveBlanksExceptBetweenLetters(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c.unicode() == 0xA0)
            continue;
        if (ABC_IsBlankChar(c)) {
            // The two ends are handled first, which also keeps the neighbour lookups below inside
            // the text.
            if (i == 0 || i == n - 1)
                continue;
            if (!IsAsciiLetter(Text[i - 1]) && !IsAsciiLetter(Text[i + 1]))
                continue;
        }
        out += c;
    }
    return out;
}

// Replaces the slashes at the start of the text and after each written "\n" escape by U+3000, one
// for one, so the length is unchanged. Slashes further inside a line are left as they are.
QString ABC_ProtectLeadingSlashes(const QString& Text)
{
    QString s = Text;
    auto protectRun = [&s](qsizetype from) {
        for (qsizetype i = from; i < s.size() && s[i] == u'/'; ++i)
            s[i] = QChar(0x3000);
    };
    protectRun(0);
    qsizetype pos = s.indexOf(QStringLiteral("\\n"));
    while (pos >= 0) {
        if (pos + 2 < s.size())
            protectRun(pos + 2);
        pos = s.indexOf(QStringLiteral("\\n"), pos + 2);
    }
    return s;
}

// Undoes the replacement at the start of the text only, so lines separated by "\n" must be passed
// one at a time. Every leading U+3000 is taken for a protected slash.
QString ABC_RestoreLeadingSlashes(const QString& Text)
{
    QString s = Text;
    for (qsizetype i = 0; i < s.size() && s[i].unicode() == 0x3000; ++i)
        s[i] = u'/';
    return s;
}

// Wraps each run of ordinary characters in braces, with added square brackets when centred: "ab
// cd" becomes "{ab}{cd}" or "{[ab]}{[cd]}". The string is edited while it is walked, so indexes
// have to be corrected after each insertion.
QString Lyric_BraceGroupSyllables(const QString& Text, bool bCentred)
{
    QString s = Text;
    const QString open = bCentred ? QStringLiteral("{[") : QStringLiteral("{");
    const QString close = bCentred ? QStringLiteral("]}") : QStringLiteral("}");
    const qsizetype skip = bCentred ? 5 : 3;
    qsizetype runStart = -1;
    qsizetype i = 0;
    // Puts braces around s[runStart..runEnd] and returns the position to go on from.
    auto closeRun = [&](qsizetype runEnd, qsizetype closer) {
        // The closing part is inserted first; inserting the opening part before it would shift
        // runEnd.
        s.insert(runEnd + 1, close);
        s.insert(runStart, open);
        runStart = -1;
        // skip is the length of both inserted parts plus one for the character that ended the run.
        // In "ab cd" the space at 2 moves to 4, and 2 + 3 = 5 is the "c" after it.
        return closer + skip;
    };
    while (i < s.size()) {
        const QChar c = s[i];
        const bool bMark = ABC_IsSyllableMark(c);
        const bool bSeparator = ABC_IsSyllableSeparator(c);
        if (!bMark && !bSeparator) {
            if (runStart < 0)
                runStart = i;
            ++i;
            continue;
        }
        if (runStart >= 0) {
            // A syllable mark is taken into the run it ends; a separator is left behind the
            // closing brace.
            i = closeRun(bMark ? i : i - 1, i);
            continue;
        }
        // A group met while no run is open is passed over up to its "}" or a line break. With
        // neither of them the walk stops, and the rest of the text gets no braces.
        if (c == u'{') {
            int32_t which = -1;
            const int32_t next = ABC_FindFirstOfChars(
                s, TQkRange::Create2(static_cast<int32_t>(i) + 1, static_cast<int32_t>(s.size()) - 1),
                QStringLiteral("\r\n}"), which);
            if (next < 0)
                break;
            i = next;
        }
        ++i;
    }
    if (runStart >= 0)
        closeRun(s.size() - 1, s.size() - 1);
    // Spaces can go only now, since the loop needed them as separators. This removes those inside
    // existing groups too, so a group of spaces shrinks to "{}" and is dropped by the next step.
    s.remove(u' ');
    s.replace(QStringLiteral("{}"), QString());
    return s;
}

// Returns the content of the group with its blanks removed, so "{ a b }" gives "ab". Content is
// cleared and EndIndex is -1 for any failure, including content that ABC_IsRefusedBraceGroupText
// turns down.
bool ABC_ParseBraceGroupText(const QString& Text, const TQkRange& Range, QString& Content, int32_t& EndIndex)
{
    Content.clear();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'{')
        return false;
    const int32_t close = ABC_FindMatchingClose(Text, Range, QStringLiteral("{"), QStringLiteral("}"));
    if (close < 0)
        return false;
    const QString inner = Text.mid(Range.StartIndex + 1, close - Range.StartIndex - 1);
    if (ABC_IsRefusedBraceGroupText(inner))
        return false;
    QString content = inner;
    content.removeIf([](QChar c) { return ABC_IsBlankChar(c); });
    // A group without content is returned as one U+0000 character, so Content is not empty after a
    // success and a blank group differs from no group.
    Content = content.isEmpty() ? QString(QChar(0)) : content;
    EndIndex = close;
    return true;
}

// ---------------------------------------------------------------------------
// Fixed arrays and dynamic arrays

template <size_t N>
static QString CharArrayToString(const std::array<char16_t, N>& A)
{
    // Stops at the first zero or at the end of the array, so an array filled to its last element
    // is read completely and not beyond.
    size_t len = 0;
    while (len < N && A[len] != 0)
        ++len;
    return QString::fromUtf16(A.data(), static_cast<qsizetype>(len));
}

// Copies at most N - 1 characters, so at least one zero remains at the end; a longer string is
// cut. Filling with zeros first clears what a longer earlier text would leave behind.
template <size_t N>
static void CharArrayFromString(std::array<char16_t, N>& A, const QString& S)
{
    A.fill(0);
    const size_t len = std::min<size_t>(static_cast<size_t>(S.size()), N - 1);
    for (size_t i = 0; i < len; ++i)
        A[i] = S[static_cast<qsizetype>(i)].unicode();
}

QString CharArray1_ToString(const TNvx4CharArray1& A) { return CharArrayToString(A); }
QString CharArray2_ToString(const TNvx4CharArray2& A) { return CharArrayToString(A); }
void CharArray1_FromString(TNvx4CharArray1& A, const QString& S) { CharArrayFromString(A, S); }
void CharArray2_FromString(TNvx4CharArray2& A, const QString& S) { CharArrayFromString(A, S); }

// Ranges with the same start are ordered by their end, so the shorter one comes first. Ranges that
// compare equal are identical, and the unstable sort cannot change the result.
void DynArray_SortRanges(TRangeArray& A)
{
    std::sort(A.begin(), A.end(), [](const TQkRange& a, const TQkRange& b) {
        if (a.StartIndex != b.StartIndex)
            return a.StartIndex < b.StartIndex;
        return a.GetEndIndex() < b.GetEndIndex();
    });
}
