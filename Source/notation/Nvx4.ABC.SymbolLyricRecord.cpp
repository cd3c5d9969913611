/*
 * Holds the text of one lyric syllable as a single string, with an index range that marks its
 * centred part and one underline count per character. What stands before the range is the prefix,
 * what follows it the postfix. Edits have to move text, range and counts together, because the
 * writer indexes the counts by text position. For output, ToABCText normalises a copy with Check,
 * tries the plain spelling, parses it back to prove that nothing changed, and otherwise writes the
 * braced form. The lyric symbol's record at the end resets its parts and derives font and scale
 * from its extra data.
 */
#include "Nvx4.ABC.SymbolLyricRecord.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SectionLyrics.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>

namespace {

// The punctuation AddBiaoDian writes, by type (0 removes).
constexpr char16_t BiaoDianMarks[] = {0, u'，', u'。', u'！', u'；', u',', u'.', u'!', u';'};
// Valid types run from 0 to 8, so type 3 writes the full-width '！' and type 7 the plain '!'. The
// position in the table is the type, so reordering it changes what callers get.
constexpr int32_t BiaoDianTypeCount = static_cast<int32_t>(std::size(BiaoDianMarks));

bool IsBiaoDianMark(QChar c)
{
    // The search starts at slot 1, because slot 0 stands for removal and must not make a null
    // character count as a mark.
    return std::find(std::begin(BiaoDianMarks) + 1, std::end(BiaoDianMarks), c.unicode()) != std::end(BiaoDianMarks);
}

// Normalisation trims the plain blank only.
bool IsTrimmedBlank(QChar c) { return c == u' '; }

bool IsClosingOrMinus(QChar c) { return ABC_IsClosingPunctuation(c) || c == u'-'; }

// Characters that mean something inside braces (underline, centring
// brackets, the braces, the escape, line breaks, a comment opening) are
// written as escapes there, so that the text reads back as it was.
QString BracedChar(const QString& AText, qsizetype AIndex)
{
    const QChar c = AText[AIndex];
    const bool bSpecial = c == u'_' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'\\' ||
                          c.unicode() < 0x20 || (c == u'/' && AIndex + 1 < AText.size() && AText[AIndex + 1] == u'*');
    return bSpecial ? ABC_EscapeChar(c, false, true) : QString(c);
}

} // namespace

// ---------------------------------------------------------------------------
// Parts

bool TrecNvx4SymbolPureLyricData::IsValid() const
{
    // The end index is inclusive, hence the strict comparison: in "(天)" with start 1 and length 1
    // it is 1, below the size of 3. The part getters check this first and give an empty string or
    // 0 when it fails.
    return !Text.isEmpty() && TextCenteredRange.IsNonEmpty() && TextCenteredRange.GetEndIndex() < Text.size();
}

QString TrecNvx4SymbolPureLyricData::GetPrefixText() const
{
    return IsValid() ? Text.left(TextCenteredRange.StartIndex) : QString();
}

QString TrecNvx4SymbolPureLyricData::GetCenteredText() const
{
    return IsValid() ? Text.mid(TextCenteredRange.StartIndex, TextCenteredRange.Length) : QString();
}

QString TrecNvx4SymbolPureLyricData::GetPostfixText() const
{
    return IsValid() ? Text.mid(TextCenteredRange.GetEndIndex() + 1) : QString();
}

QString TrecNvx4SymbolPureLyricData::GetLyricText() const
{
    // The lyric text is the centred part plus the postfix; only the prefix is left out.
    return IsValid() ? Text.mid(TextCenteredRange.StartIndex) : QString();
}

int32_t TrecNvx4SymbolPureLyricData::GetPrefixTextCharCount() const
{
    return IsValid() ? TextCenteredRange.StartIndex : 0;
}

int32_t TrecNvx4SymbolPureLyricData::GetCenteredTextCharCount() const
{
    return IsValid() ? TextCenteredRange.Length : 0;
}

int32_t TrecNvx4SymbolPureLyricData::GetPostfixTextCharCount() const
{
    // One is subtracted because the end index is the last centred character itself: "天," centred
    // on 天 gives 2 - 0 - 1 = 1.
    return IsValid() ? static_cast<int32_t>(Text.size()) - TextCenteredRange.GetEndIndex() - 1 : 0;
}

int32_t TrecNvx4SymbolPureLyricData::GetLyricTextCharCount() const
{
    return IsValid() ? static_cast<int32_t>(Text.size()) - TextCenteredRange.StartIndex : 0;
}

QChar TrecNvx4SymbolPureLyricData::GetLastChar() const { return Text.isEmpty() ? QChar(0) : Text.back(); }

int32_t TrecNvx4SymbolPureLyricData::GetUnderlineMaxCount() const
{
    // A count array that does not match the text counts as all zeros.
    if (!IsValid() || TextUnderlineCountArray.size() != Text.size())
        return 0;
    // Prefix counts are ignored. IsValid has already ensured at least one character from here on,
    // so the maximum can be dereferenced.
    const auto from = TextUnderlineCountArray.begin() + TextCenteredRange.StartIndex;
    return std::max(0, *std::max_element(from, TextUnderlineCountArray.end()));
}

void TrecNvx4SymbolPureLyricData::SetUnderlineCount(int32_t AUnderlineCount)
{
    // Gives valid data one count per character before filling. The loop then starts at the centred
    // part, so the prefix keeps its own counts while the postfix is overwritten too.
    CheckUnderlineArray();
    for (qsizetype i = std::max(0, TextCenteredRange.StartIndex); i < TextUnderlineCountArray.size(); ++i)
        TextUnderlineCountArray[i] = AUnderlineCount;
}

bool TrecNvx4SymbolPureLyricData::PrefixIsLeftBiaoDian() const
{
    // Exactly one opening character qualifies; a longer prefix does not, even if it is all opening
    // punctuation.
    const QString prefix = GetPrefixText();
    return prefix.size() == 1 && ABC_IsOpeningPunctuation(prefix[0]);
}

bool TrecNvx4SymbolPureLyricData::PostfixIsRightBiaoDian() const
{
    const QString postfix = GetPostfixText();
    return !postfix.isEmpty() && std::all_of(postfix.begin(), postfix.end(), ABC_IsClosingPunctuation);
}

bool TrecNvx4SymbolPureLyricData::EndsWithRightBiaoDianOrMinus() const
{
    return IsValid() && IsClosingOrMinus(Text.back());
}

bool TrecNvx4SymbolPureLyricData::IsEnglishLyric() const
{
    // A prefix rules the syllable out, since the centred part has to start at the first character,
    // which has to be a letter.
    if (!IsValid() || TextCenteredRange.StartIndex != 0 || !ABC_IsLetterChar(Text[0]))
        return false;
    // One closing mark at the end is tolerated, so "hello," passes. Blanks and '-' are allowed
    // inside, which lets merged words such as "to day" still count.
    const qsizetype n = ABC_IsClosingPunctuation(Text.back()) ? Text.size() - 1 : Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (!ABC_IsLetterChar(c) && !ABC_IsBlankChar(c) && c != u'-')
            return false;
    }
    return true;
}

QString TrecNvx4SymbolPureLyricData::ExtractLyric(bool bAddSpaceWhenEndsWithLetter) const
{
    QString result = GetLyricText();
    if (bAddSpaceWhenEndsWithLetter && !Text.isEmpty() && ABC_IsLetterChar(Text.back()))
        result += u' ';
    return result;
}

// Adds up a length for each character from the centred part on: 1 without underlines, halved by
// each underline up to three. Two characters with counts 1 and 2 give 0.5 + 0.25 = 0.75.
// Punctuation and blanks add nothing, nor does a count outside 0 to 3.
float TrecNvx4SymbolPureLyricData::GetTotalDuration() const
{
    const int32_t start = TextCenteredRange.StartIndex;
    // This does not go through IsValid, so it guards the indexing below itself: a count array
    // shorter than the text gives 0.
    if (TextUnderlineCountArray.size() < Text.size() || start < 0 || start > Text.size())
        return 0;
    float total = 0;
    for (qsizetype i = start; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (ABC_IsBracketOrPunctuation(c) || c == u' ' || c == QChar(0x3000))
            continue;
        switch (TextUnderlineCountArray[i]) {
        case 0: total += 1.0f; break;
        case 1: total += 0.5f; break;
        case 2: total += 0.25f; break;
        case 3: total += 0.125f; break;
        default: break;
        }
    }
    return total;
}

// ---------------------------------------------------------------------------
// Normalisation

void TrecNvx4SymbolPureLyricData::CheckUnderlineArray()
{
    if (IsValid() && TextUnderlineCountArray.size() != Text.size())
        TextUnderlineCountArray = TNvx4LyricUnderlineCounts(Text.size(), 0);
}

// Trims blanks at both ends of the prefix and of the centred part, but only at the end of the
// postfix. "( x )" centred on x becomes "(x )" with start 1 and length 1. A centred part made only
// of blanks shrinks to length 0, which leaves the data invalid, so callers must test again.
void TrecNvx4SymbolPureLyricData::Check()
{
    if (!IsValid())
        return;
    // The erasing below uses the same positions in text and counts, so both must have equal length
    // first.
    CheckUnderlineArray();
    const auto blankAt = [this](int32_t i) { return IsTrimmedBlank(Text[i]); };
    const int32_t start = TextCenteredRange.StartIndex;
    const int32_t afterCentred = TextCenteredRange.GetEndIndex() + 1;
    int32_t postfixEnd = static_cast<int32_t>(Text.size());
    while (postfixEnd > afterCentred && blankAt(postfixEnd - 1))
        --postfixEnd;
    int32_t centredEnd = afterCentred;
    while (centredEnd > start && blankAt(centredEnd - 1))
        --centredEnd;
    int32_t centredStart = start;
    while (centredStart < centredEnd && blankAt(centredStart))
        ++centredStart;
    int32_t prefixEnd = start;
    while (prefixEnd > 0 && blankAt(prefixEnd - 1))
        --prefixEnd;
    int32_t prefixStart = 0;
    while (prefixStart < prefixEnd && blankAt(prefixStart))
        ++prefixStart;
    // The blank stretches from the back, so that the earlier ones stay where they are.
    const auto erase = [this](int32_t AFrom, int32_t ATo) {
        if (ATo <= AFrom)
            return;
        Text.remove(AFrom, ATo - AFrom);
        TextUnderlineCountArray.erase(TextUnderlineCountArray.begin() + AFrom, TextUnderlineCountArray.begin() + ATo);
    };
    erase(postfixEnd, static_cast<int32_t>(Text.size()));
    erase(centredEnd, afterCentred);
    erase(prefixEnd, centredStart); // the prefix's trailing and the centred part's leading blanks
    erase(0, prefixStart);
    // All positions were measured before erasing, so the differences are the new prefix length and
    // the new centred length.
    TextCenteredRange = TQkRange::Create(prefixEnd - prefixStart, centredEnd - centredStart);
}

void TrecNvx4SymbolPureLyricData::CheckCenteredRange()
{
    // When the centred range spans the whole text, a final blank is moved into the postfix rather
    // than deleted: "la " goes from length 3 to 2 with its text unchanged.
    if (Text.size() > 1 && Text.back() == u' ' && TextCenteredRange.Length == Text.size())
        --TextCenteredRange.Length;
}

void TrecNvx4SymbolPureLyricData::CheckForEnglishLyric()
{
    // Leaves the final mark or '-' outside the centred part: "hello," gets length 5. The lyric
    // starts at index 0 here, so its character count is the full text size.
    if (IsEnglishLyric() && IsClosingOrMinus(Text.back()))
        TextCenteredRange.Length = GetLyricTextCharCount() - 1;
}

// ---------------------------------------------------------------------------
// Edits

void TrecNvx4SymbolPureLyricData::SetPrefixText(const QString& NewValue_PrefixText)
{
    if (!IsValid())
        return;
    const int32_t oldStart = TextCenteredRange.StartIndex;
    // GetLyricText reads the old start index, so the text must be rebuilt before that index moves.
    Text = NewValue_PrefixText + GetLyricText();
    TextCenteredRange.StartIndex = static_cast<int32_t>(NewValue_PrefixText.size());
    if (TextUnderlineCountArray.empty())
        return;
    auto& counts = TextUnderlineCountArray;
    // Drops the old prefix's counts and puts zeros in for the new one. Replacing "(" by "1."
    // before 天 turns counts {0, 1} into {0, 0, 1}, and 天 keeps its underline.
    counts.erase(counts.begin(), counts.begin() + std::min<qsizetype>(oldStart, counts.size()));
    counts.insert(counts.begin(), NewValue_PrefixText.size(), 0);
}

// Returns whether the change is possible. With bOnlyCalc the punctuation stays as it is, though a
// trailing blank is still dropped.
bool TrecNvx4SymbolPureLyricData::AddBiaoDian(int32_t BiaoDianType, bool bOnlyCalc)
{
    if (BiaoDianType < 0 || BiaoDianType >= BiaoDianTypeCount || !IsValid())
        return false;
    // The counts follow every character added or taken away, so that a
    // syllable keeps its underlines when its punctuation changes.
    const auto removeLast = [this]() {
        Text.chop(1);
        if (TextUnderlineCountArray.size() > Text.size())
            TextUnderlineCountArray.pop_back();
        // If the removed character was centred, the range is pulled back to end on the new last
        // character.
        if (TextCenteredRange.GetEndIndex() >= Text.size())
            TextCenteredRange.SetEndIndex(static_cast<int32_t>(Text.size()) - 1);
    };
    const auto append = [this](QChar c) {
        if (TextUnderlineCountArray.size() == Text.size())
            TextUnderlineCountArray.push_back(0);
        Text += c;
    };
    // A trailing blank goes first, even when only testing.
    if (Text.back() == u' ') {
        removeLast();
        // Text that was a lone blank is empty now, and reading its last character below would
        // fail.
        if (!IsValid())
            return false;
    }
    const QChar mark(BiaoDianMarks[BiaoDianType]);
    if (ABC_IsClosingPunctuation(Text.back())) {
        if (BiaoDianType == 0) {
            if (!bOnlyCalc) {
                const bool bEnglish = IsEnglishLyric();
                removeLast();
                // An English word gets a blank in place of its mark, so "hello," becomes "hello ".
                if (bEnglish)
                    append(u' ');
            }
            return true;
        }
        // A closing character outside the table is neither replaced nor followed by a second mark.
        if (!IsBiaoDianMark(Text.back()))
            return false;
        if (!bOnlyCalc)
            Text.back() = mark;
        return true;
    }
    if (BiaoDianType == 0)
        return false;
    if (!bOnlyCalc)
        append(mark);
    return true;
}

// Joins the next syllable onto this one. Both sides are normalised in place, so the caller's next
// data may change too; a null pointer counts as an empty syllable. A negative NewUnderlineCount
// keeps the existing counts, any other value is set on every character.
TrecNvx4SymbolPureLyricData TrecNvx4SymbolPureLyricData::Merge(TrecNvx4SymbolPureLyricData* APNextData,
                                                               int32_t NewUnderlineCount)
{
    TrecNvx4SymbolPureLyricData next;
    if (APNextData) {
        APNextData->Check();
        next = *APNextData;
    }
    // Trimming comes before the joining blank is added, so "to " and "day" give "to day" with one
    // blank.
    Check();
    const bool bEnglish = IsEnglishLyric() && next.IsEnglishLyric();
    TrecNvx4SymbolPureLyricData result;
    result.Text = Text + (bEnglish ? QStringLiteral(" ") : QString()) + next.Text;
    // The centred part stays that of the first syllable; the text of the second one falls into the
    // postfix.
    result.TextCenteredRange = TextCenteredRange;
    if (NewUnderlineCount >= 0) {
        result.TextUnderlineCountArray = TNvx4LyricUnderlineCounts(result.Text.size(), NewUnderlineCount);
        return result;
    }
    result.TextUnderlineCountArray = TextUnderlineCountArray;
    // The joining blank needs a count of its own: "to day" takes 2 + 1 + 3 = 6.
    if (bEnglish)
        result.TextUnderlineCountArray.push_back(0);
    result.TextUnderlineCountArray.append(next.TextUnderlineCountArray.constData(),
                                          next.TextUnderlineCountArray.size());
    return result;
}

// ---------------------------------------------------------------------------
// Text form

bool TrecNvx4SymbolPureLyricData::CanNoDaKuoHao_ForToABCText() const
{
    // Underlines are written only by the braced form, so an underlined syllable cannot go without
    // braces. Passing this test is not enough on its own; ToABCText also requires
    // PlainFormReadsBack.
    if (!IsValid() || IsWithUnderline())
        return false;
    const int32_t length = TextCenteredRange.Length;
    const int32_t textLength = static_cast<int32_t>(Text.size());
    if (IsEnglishLyric() && (length == textLength || (length == textLength - 1 && IsClosingOrMinus(Text.back()))))
        return true;
    // Other text needs a single centred character, with at most one opening mark before it and
    // nothing but closing marks after it, as in "(天)".
    return length == 1 && (!IsWithPrefixText() || PrefixIsLeftBiaoDian()) &&
           (!IsWithPostfixText() || PostfixIsRightBiaoDian());
}

bool TrecNvx4SymbolPureLyricData::CanNoZhongKuoHao_ForToABCText() const
{
    // The brackets are left out only when the centred part is exactly the first character.
    return IsValid() && TextCenteredRange.StartIndex == 0 && TextCenteredRange.Length == 1;
}

namespace {

// Whether the syllable written without braces reads back as itself and
// nothing else wherever it stands: not taken for skip marks after the
// syllable before it, nor for a verse prefix at a line start, and with every
// character, the centred range and the counts as they are. (A merged "to day"
// or "a-b" would otherwise come back as two syllables.)
bool PlainFormReadsBack(const TrecNvx4SymbolPureLyricData& AData)
{
    const QString& text = AData.Text;
    // Reading the first character requires non-empty text, which ToABCText has checked before
    // calling.
    if (text[0] == u'/' || text[0] == u'|')
        return false;
    const TQkRange whole = TQkRange::Create(0, static_cast<int32_t>(text.size()));
    TrecNvx4ABCParseInfo_PureLyric info;
    int32_t end = -1;
    // The parse must succeed, use the text up to its last character and yield equal data; a parse
    // that stops early means the rest would become something else.
    if (!ABC_Parse_PureLyric_Plain(text, whole, info, end) || end != whole.GetEndIndex() || !(info.Data == AData))
        return false;
    TrecNvx4LyricVersePrefix_WithParseInfo prefix;
    return !ABC_Parse_LyricVersePrefix(text, whole, prefix, end);
}

// Writes each character followed by one '_' per underline. "天地," centred on its first two
// characters with counts {1, 1, 0} becomes "{[天_地_],}". The counts are indexed without a check, so
// Check must have run on the data.
QString BracedForm(const TrecNvx4SymbolPureLyricData& AData, bool bBrackets)
{
    const QString& text = AData.Text;
    const int32_t first = AData.TextCenteredRange.StartIndex;
    const int32_t last = AData.TextCenteredRange.GetEndIndex();
    QString result = QStringLiteral("{");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bBrackets && i == first)
            result += u'[';
        result += BracedChar(text, i);
        result += QString(std::max(0, AData.TextUnderlineCountArray[i]), u'_');
        // The closing bracket comes after the underscores, so the last centred character's
        // underlines stay inside the brackets.
        if (bBrackets && i == last)
            result += u']';
    }
    return result + u'}';
}

} // namespace

QString TrecNvx4SymbolPureLyricData::ToABCText(bool bAddSpaceWhenEndsWithLetter) const
{
    if (!IsValid())
        return {};
    // Normalising changes the data, so it is done on a copy and this object keeps its blanks.
    TrecNvx4SymbolPureLyricData data = *this;
    data.Check();
    if (!data.IsValid())
        return {};
    if (data.CanNoDaKuoHao_ForToABCText() && PlainFormReadsBack(data)) {
        QString result = data.Text;
        // Only the plain form takes the separating blank; in the braced form the closing brace
        // already marks the end.
        if (bAddSpaceWhenEndsWithLetter && ABC_IsLetterChar(result.back()))
            result += u' ';
        return result;
    }
    return BracedForm(data, !data.CanNoZhongKuoHao_ForToABCText());
}

// ---------------------------------------------------------------------------
// The lyric symbol's record

void TrecNvx4SymbolLyric::SetToDefault()
{
    NoteStyleIndex.SetToDefault();
    Data.SetToDefault();
    ExtraData.SetToDefault();
    VerseNumberText.clear();
}

IGPFont TrecNvx4SymbolLyric::GetFont() const { return MusicFont_GetFont(ExtraData.FontUsage); }

IGPFontFamily TrecNvx4SymbolLyric::GetFontFamily() const { return MusicFont_GetFontFamily(ExtraData.FontUsage); }

// Compression shrinks one axis to 80 percent and leaves the other alone; every other type keeps
// the full size.
TGPPointF TrecNvx4SymbolLyric::GetScaleForCompress() const
{
    switch (ExtraData.CompressType) {
    case lctCompressX: return {0.8f, 1.0f};
    case lctCompressY: return {1.0f, 0.8f};
    default: return {1.0f, 1.0f};
    }
}
