#include "Nvx4.ABC.SectionLyrics.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Records

void TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip::SetToInvalid()
{
    Header.SetToInvalid();
    BarlinesCount = 0;
    NotesCount = 0;
}

TrecNvx4HorzLocation TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip::ToHorzLocation() const
{
    TrecNvx4HorzLocation location;
    location.InitializeToRelLocate_BarlineAndNote(BarlinesCount, NotesCount);
    return location;
}

void TrecNvx4ABCParseInfo_PureLyric::SetToInvalid()
{
    Header.SetToInvalid();
    Data.SetToDefault();
    bLineBreak = false;
}

void TrecNvx4ABCParseInfo_Lyric::SetToInvalid()
{
    Header.SetToInvalid();
    Text.SetToInvalid();
    RightLocation.SetToInvalid();
}

QString TrecNvx4ABCParseInfo_Lyric::ToABCText(bool bWithLineBreak, bool bLineBreakUseCRLF) const
{
    const QString marks = RightLocation.ToHorzLocation().ToABCText();
    QString syllable = Text.ToABCText(marks.isEmpty());
    // No blank stands between a syllable and its marks («我 //» is written
    // «我//»); only the joint is tidied, never the syllable's own text.
    if (!marks.isEmpty())
        while (syllable.endsWith(u' '))
            syllable.chop(1);
    QString result = Format("%s%s", syllable, marks);
    if (bWithLineBreak && Text.bLineBreak)
        result += bLineBreakUseCRLF ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return result;
}

// ---------------------------------------------------------------------------
// Verses and the section

namespace {

// Room for as many items more as the range has runs of characters between
// blanks (about one item each), so that a long verse read into a fresh
// array is not moved as it grows; at least doubling the room keeps a verse
// read line by line linear.
void ReserveForItemsIn(std::vector<TrecNvx4ABCParseInfo_Lyric>& AArray, const QString& AText, const TQkRange& ARange)
{
    const int32_t last = std::min(ARange.GetEndIndex(), static_cast<int32_t>(AText.size()) - 1);
    size_t runs = 0;
    bool bInRun = false;
    for (int32_t i = std::max(0, ARange.StartIndex); i <= last; ++i) {
        const bool bBlank = ABC_IsBlankChar(AText[i]);
        if (!bBlank && !bInRun)
            ++runs;
        bInRun = !bBlank;
    }
    const size_t needed = AArray.size() + runs;
    if (needed > AArray.capacity())
        AArray.reserve(std::max(needed, 2 * AArray.capacity()));
}

} // namespace

bool TrecNvx4ABCParseInfo_Lyrics_Verse::AppendToLyricsArray(const QString& ABCText_Lyrics, const TQkRange& ParseRange)
{
    ReserveForItemsIn(LyricsArray, ABCText_Lyrics, ParseRange);
    const size_t before = LyricsArray.size();
    const int32_t last = ParseRange.GetEndIndex();
    int32_t pos = ParseRange.StartIndex;
    while (pos >= 0 && pos <= last) {
        // Each item is read where it is kept, not read aside and moved in.
        TrecNvx4ABCParseInfo_Lyric& lyric = LyricsArray.emplace_back();
        int32_t end = -1;
        if (!ABC_Parse_Lyric(ABCText_Lyrics, TQkRange::Create2(pos, last), lyric, end) || end < pos) {
            LyricsArray.pop_back();
            break;
        }
        pos = end + 1;
    }
    return LyricsArray.size() > before;
}

QString TrecNvx4ABCParseInfo_Lyrics_Verse::GetVerseNumberText() const
{
    const TrecNvx4LyricVersePrefix_VertInfo& v = VersePrefix.Value.VertInfo;
    if (!v.bShowVerseNumber)
        return {};
    const int32_t n = v.VerseNumber + 1;
    if (v.VerseCount == 1)
        return Format("%d.", n);
    if (v.VerseCount == 2)
        return Format("%d.%d.", n, n + 1);
    return Format("%d-%d.", n, v.VerseNumber + v.VerseCount);
}

void TrecNvx4ABCParseInfo_Lyrics_Verse::Initialize(const TrecNvx4LyricVersePrefix_WithParseInfo& APrefix,
                                                   const std::vector<TrecNvx4ABCParseInfo_Lyric>& ALyricsArray,
                                                   const TQkRange& AABCTextRange)
{
    SetToInvalid();
    VersePrefix = APrefix;
    LyricsArray = ALyricsArray;
    ABCTextRange = AABCTextRange;
}

void TrecNvx4ABCParseInfo_Lyrics_Verse::SetToInvalid()
{
    VersePrefix.SetToInvalid();
    LyricsArray.clear();
    ABCTextRange.SetToInvalid();
    AttachIndexRange.SetToInvalid();
    FromBasicIndex = -1;
}

namespace {

// Whether two written items need a blank between them: two letters would
// run together (the rule of the text form), and so would anything that the
// reader of the earlier item takes on into the later one («我» followed by
// «，» would read as the one syllable «我，»).
bool NeedsBlankBetween(const QString& APrevious, const QString& ANext)
{
    if (ABC_IsLetterChar(APrevious.back()) && ABC_IsLetterChar(ANext[0]))
        return true;
    const QString joined = APrevious + ANext;
    TrecNvx4ABCParseInfo_Lyric lyric;
    int32_t end = -1;
    return ABC_Parse_Lyric(joined, TQkRange::Create(0, static_cast<int32_t>(joined.size())), lyric, end) &&
           end >= APrevious.size();
}

} // namespace

QString TrecNvx4ABCParseInfo_Lyrics_Verse::ToABCText_Lyrics(std::vector<TQkRange>& LyricTextRangeArray_WithinResult) const
{
    LyricTextRangeArray_WithinResult.clear();
    QString result;
    QString previous;
    for (const TrecNvx4ABCParseInfo_Lyric& lyric : LyricsArray) {
        const QString text = lyric.ToABCText(true, true);
        if (text.isEmpty())
            continue;
        if (!previous.isEmpty() && NeedsBlankBetween(previous, text))
            result += u' ';
        LyricTextRangeArray_WithinResult.push_back(
            TQkRange::Create(static_cast<int32_t>(result.size()), static_cast<int32_t>(text.size())));
        result += text;
        previous = text;
    }
    return result;
}

QString TrecNvx4ABCParseInfo_Lyrics_Verse::ToABCText() const
{
    std::vector<TQkRange> ranges;
    return VersePrefix.Value.ToABCText(true) + u'\r' + ToABCText_Lyrics(ranges);
}

TrecNvx4ABCParseInfo_Lyric* TrecNvx4ABCParseInfo_Section_Lyrics::GetLastLyricPtr()
{
    for (auto it = VerseBuffer.rbegin(); it != VerseBuffer.rend(); ++it)
        if (!it->LyricsArray.empty())
            return &it->LyricsArray.back();
    return nullptr;
}

namespace {

using TNvx4LyricsArray = std::vector<TrecNvx4ABCParseInfo_Lyric>;

// The emptied lyrics arrays of freed sections, their room kept. Small
// arrays are not kept: they come from memory the allocator already holds.
// Large ones would otherwise be fresh pages on every compile, each faulted
// in as it is first written.
class TLyricsArraySpares {
public:
    static constexpr size_t MinCapacity = 512; // items, about 130 KB
    static constexpr size_t MaxCount = 16;

    void Give(TNvx4LyricsArray& AArray)
    {
        if (AArray.capacity() < MinCapacity)
            return;
        AArray.clear();
        const std::lock_guard<std::mutex> lock(FLock);
        if (FSpares.size() < MaxCount)
            FSpares.push_back(std::move(AArray));
    }

    // The array given last, or an empty one.
    TNvx4LyricsArray Take()
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (FSpares.empty())
            return {};
        TNvx4LyricsArray result = std::move(FSpares.back());
        FSpares.pop_back();
        return result;
    }

private:
    std::mutex FLock;
    std::vector<TNvx4LyricsArray> FSpares;
};

TLyricsArraySpares& LyricsArraySpares()
{
    // Never destroyed: sections may be freed by static destructors running
    // after it would be gone.
    static TLyricsArraySpares* spares = new TLyricsArraySpares;
    return *spares;
}

} // namespace

TrecNvx4ABCParseInfo_Section_Lyrics::~TrecNvx4ABCParseInfo_Section_Lyrics() { RecycleLyricsArrays(); }

void TrecNvx4ABCParseInfo_Section_Lyrics::RecycleLyricsArrays()
{
    // From the last verse back, so that the next scan's first verse gets
    // the room of this one's first (spares are taken last given first).
    for (auto it = VerseBuffer.rbegin(); it != VerseBuffer.rend(); ++it)
        LyricsArraySpares().Give(it->LyricsArray);
}

TrecNvx4ABCParseInfo_Lyrics_Verse& TrecNvx4ABCParseInfo_Section_Lyrics::AddVerse(
    const TrecNvx4LyricVersePrefix_WithParseInfo& APrefix, const TQkRange& AABCTextRange)
{
    TrecNvx4ABCParseInfo_Lyrics_Verse& verse = VerseBuffer.emplace_back();
    verse.VersePrefix = APrefix;
    verse.ABCTextRange = AABCTextRange;
    verse.LyricsArray = LyricsArraySpares().Take();
    return verse;
}

// ---------------------------------------------------------------------------
// Readers

namespace {

// The characters (and underline counts) of a syllable while it is read,
// inline for all but the longest: the syllable's text is then allocated
// once, at its final size.
using TSyllableChars = QVarLengthArray<QChar, 32>;
using TSyllableCounts = QVarLengthArray<int32_t, 32>;

QString SyllableText(const TSyllableChars& AChars) { return QString(AChars.constData(), AChars.size()); }

// The header of a syllable whose data is complete; it covers ARange.
void CompleteSyllableHeader(const TQkRange& ARange, TrecNvx4ABCParseInfo_PureLyric& Info, int32_t& EndIndex)
{
    Info.Header.aType = pitPureLyric;
    Info.Header.ABCTextRange = ARange;
    TokenItems_Add(Info.Header.TokenItems, ttPureLyric, ARange);
    EndIndex = ARange.GetEndIndex();
}

// Normalises the syllable's data, filled by the caller; the header covers ARange.
void CompleteSyllable(const TQkRange& ARange, TrecNvx4ABCParseInfo_PureLyric& Info, int32_t& EndIndex)
{
    Info.Data.Check();
    CompleteSyllableHeader(ARange, Info, EndIndex);
}

// Moves AEnd over the blanks that follow it up to ALast; a CR or LF among
// them sets bLineBreak.
void SkipBlanksAfter(const QString& Text, int32_t ALast, int32_t& AEnd, bool& bLineBreak)
{
    while (AEnd < ALast && ABC_IsBlankAt(Text, AEnd + 1)) {
        ++AEnd;
        if (ABC_IsLineBreakAt(Text, AEnd))
            bLineBreak = true;
    }
}

// The one escape read inside braces: "\x" and four hex digits.
bool ParseHexEscapeAt(const QString& Text, int32_t AIndex, int32_t ALast, QChar& Ch, int32_t& EndIndex)
{
    const QChar x = ABC_CharAt(Text, AIndex + 1);
    return Text[AIndex] == u'\\' && (x == u'x' || x == u'X') &&
           ABC_ParseEscapeAt(Text, TQkRange::Create2(AIndex, ALast), Ch, EndIndex);
}

} // namespace

// ---------------------------------------------------------------------------
// The syllable memo

// Keyed by the characters read and the two numbers of the centred range
// appended as characters of their own.
struct TNvx4LyricSyllableMemoScope::TMemo {
    struct THash {
        using is_transparent = void;
        size_t operator()(std::u16string_view AKey) const { return std::hash<std::u16string_view>()(AKey); }
    };
    std::unordered_map<std::u16string, TrecNvx4SymbolPureLyricData, THash, std::equal_to<>> Syllables;
};

namespace {

thread_local TNvx4LyricSyllableMemoScope::TMemo* GSyllableMemo = nullptr;

// Syllables longer than this are read anew each time (their centred range
// would not fit a character of the key, and they do not recur).
constexpr qsizetype MemoMaxChars = 32;

using TSyllableKey = QVarLengthArray<char16_t, MemoMaxChars + 2>;

// The key of a syllable; false when the syllable is not kept in the memo.
bool SyllableKey(const TSyllableChars& AChars, const TQkRange& ACentred, TSyllableKey& AKey)
{
    if (!GSyllableMemo || AChars.size() > MemoMaxChars)
        return false;
    for (const QChar c : AChars)
        AKey.append(c.unicode());
    AKey.append(static_cast<char16_t>(ACentred.StartIndex));
    AKey.append(static_cast<char16_t>(ACentred.Length));
    return true;
}

std::u16string_view KeyView(const TSyllableKey& AKey) { return {AKey.constData(), static_cast<size_t>(AKey.size())}; }

// The data of a syllable read without braces: its characters, their
// centred part, normalised; the memo's copy when there is one.
void SetPlainSyllableData(const TSyllableChars& AChars, const TQkRange& ACentred, TrecNvx4SymbolPureLyricData& AData)
{
    TSyllableKey key;
    const bool bKept = SyllableKey(AChars, ACentred, key);
    if (bKept) {
        const auto found = GSyllableMemo->Syllables.find(KeyView(key));
        if (found != GSyllableMemo->Syllables.end()) {
            AData = found->second;
            return;
        }
    }
    AData.Text = SyllableText(AChars);
    AData.TextCenteredRange = ACentred;
    AData.CheckForEnglishLyric();
    AData.Check();
    if (bKept)
        GSyllableMemo->Syllables.emplace(KeyView(key), AData);
}

} // namespace

TNvx4LyricSyllableMemoScope::TNvx4LyricSyllableMemoScope()
    : FMemo(std::make_unique<TMemo>()), FPrevious(GSyllableMemo)
{
    GSyllableMemo = FMemo.get();
}

TNvx4LyricSyllableMemoScope::~TNvx4LyricSyllableMemoScope() { GSyllableMemo = FPrevious; }

bool ABC_Parse_PureLyric_Braced(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                                int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'{')
        return false;
    const int32_t close = ABC_FindMatchingClose(Text, Range, QStringLiteral("{"), QStringLiteral("}"));
    if (close < 0)
        return false;
    // 0 start, 1 prefix, 2 after "[", 3 centred, 4 after "]", 5 postfix.
    int state = 0;
    TSyllableChars chars;
    TSyllableCounts counts;
    TQkRange centred = TQkRange::Create(0, 1);
    for (int32_t i = Range.StartIndex + 1; i <= close; ++i) {
        const QChar c = Text[i];
        if (c == u'[') {
            if (state > 1)
                return false;
            state = 2;
        } else if (c == u']') {
            if (state != 3)
                return false;
            state = 4;
        } else if (c == u'_') {
            if (state == 0 || state == 2)
                return false;
            ++counts.back();
        } else if (c == u'}') {
            if (state != 1 && state != 4 && state != 5)
                return false;
            Info.Data.Text = SyllableText(chars);
            Info.Data.TextCenteredRange = centred;
            Info.Data.TextUnderlineCountArray = TNvx4LyricUnderlineCounts(counts.begin(), counts.end());
            CompleteSyllable(TQkRange::Create2(Range.StartIndex, i), Info, EndIndex);
            return true;
        } else {
            QChar ch = c;
            int32_t escapeEnd = -1;
            if (ParseHexEscapeAt(Text, i, close, ch, escapeEnd))
                i = escapeEnd;
            const int32_t index = static_cast<int32_t>(chars.size());
            chars.append(ch);
            counts.append(0);
            if (state == 2) {
                centred = TQkRange::Create(index, 1);
                state = 3;
            } else if (state == 3) {
                ++centred.Length;
            } else {
                state = state >= 4 ? 5 : 1;
            }
        }
    }
    return false;
}

bool ABC_Parse_PureLyric_Plain(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                               int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    enum { Start, AfterOpening, Main, AfterClosing } state = Start;
    TSyllableChars chars;
    TQkRange centred = TQkRange::Create(0, 1);
    bool bLetterRun = false;
    const int32_t last = Range.GetEndIndex();
    int32_t i = Range.StartIndex;
    int32_t end = -1;
    while (i <= last && end < 0) {
        const QChar c = Text[i];
        if (state == Main || state == AfterClosing) {
            // (A blank, the usual end, is no closing mark.)
            if (!ABC_IsBlankChar(c) && ABC_IsClosingPunctuation(c)) {
                chars.append(c);
                state = AfterClosing;
                ++i;
            } else {
                end = i - 1; // anything else starts the next syllable
            }
            continue;
        }
        if (ABC_IsBlankChar(c))
            return false;
        if (ABC_IsOpeningPunctuation(c)) {
            if (state == AfterOpening)
                return false;
            chars.append(c);
            centred = TQkRange::Create(1, 1);
            state = AfterOpening;
            ++i;
            continue;
        }
        if (ABC_IsClosingPunctuation(c)) {
            if (state == AfterOpening)
                return false;
            chars.append(c); // a syllable of its own
            end = i;
            continue;
        }
        QChar decoded;
        int32_t escapeEnd = -1;
        if (c == u'\\' && ABC_ParseEscapeAt(Text, TQkRange::Create2(i, last), decoded, escapeEnd)) {
            chars.append(decoded);
            i = escapeEnd + 1;
        } else if (ABC_IsLetterChar(c)) {
            // The run takes the "-" that ends it; a blank that ends it is
            // left to end the syllable.
            while (i <= last && ABC_IsLetterChar(Text[i]) && !ABC_IsBlankChar(Text[i]))
                chars.append(Text[i++]);
            if (i <= last && Text[i] == u'-')
                chars.append(Text[i++]);
            bLetterRun = true;
        } else {
            chars.append(c);
            ++i;
        }
        state = Main;
    }
    if (end < 0) {
        if (state != Main && state != AfterClosing)
            return false;
        end = last;
    }
    SetPlainSyllableData(chars, bLetterRun ? TQkRange::Create(0, static_cast<int32_t>(chars.size())) : centred,
                         Info.Data);
    CompleteSyllableHeader(TQkRange::Create2(Range.StartIndex, end), Info, EndIndex);
    return true;
}

bool ABC_Parse_PureLyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                         int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range)) {
        Info.SetToInvalid();
        return false;
    }
    // Either form starts by setting Info to invalid.
    int32_t end = -1;
    const bool bRead = Text[Range.StartIndex] == u'{' ? ABC_Parse_PureLyric_Braced(Text, Range, Info, end)
                                                       : ABC_Parse_PureLyric_Plain(Text, Range, Info, end);
    if (!bRead)
        return false;
    SkipBlanksAfter(Text, Range.GetEndIndex(), end, Info.bLineBreak);
    EndIndex = end;
    return true;
}

bool ABC_Parse_BarlinesAndNotesToSkip(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip& Info, int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    // Skip marks are a relative location, which starts with one of them;
    // after most syllables the next one follows at once.
    const QChar first = ABC_CharAt(Text, Range.StartIndex);
    if (first != u'|' && first != u'/')
        return false;
    TrecNvx4HorzLocation location;
    int32_t end = -1;
    if (!ABC_Parse_HorzLocation(Text, Range, location, end) || !location.IsRelLocate_BarlineAndNote())
        return false;
    Info.BarlinesCount = location.GetRelLocate_BarlineAndNote_BarlinesCount();
    Info.NotesCount = location.GetRelLocate_BarlineAndNote_NotesCount();
    Info.Header.aType = pitBarlinesAndNotesToSkip;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    TokenItems_Add(Info.Header.TokenItems, ttBarlinesAndNotesToSkip, Info.Header.ABCTextRange);
    EndIndex = end;
    return true;
}

bool ABC_Parse_Lyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Lyric& Lyric,
                     int32_t& EndIndex)
{
    // Read straight into Lyric: the scan reads every item where it is kept.
    EndIndex = -1;
    Lyric.Header.SetToInvalid();
    Lyric.RightLocation.SetToInvalid();
    int32_t end = -1;
    if (!ABC_Parse_PureLyric(Text, Range, Lyric.Text, end))
        return false;
    const int32_t last = Range.GetEndIndex();
    int32_t marksEnd = -1;
    if (end < last &&
        ABC_Parse_BarlinesAndNotesToSkip(Text, TQkRange::Create2(end + 1, last), Lyric.RightLocation, marksEnd)) {
        end = marksEnd;
        SkipBlanksAfter(Text, last, end, Lyric.Text.bLineBreak);
    }
    Lyric.Header.aType = pitLyric;
    Lyric.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    TokenItems_AddItems(Lyric.Header.TokenItems, Lyric.Text.Header.TokenItems);
    TokenItems_AddItems(Lyric.Header.TokenItems, Lyric.RightLocation.Header.TokenItems);
    EndIndex = end;
    return true;
}
