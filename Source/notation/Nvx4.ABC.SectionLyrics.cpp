#include "Nvx4.ABC.SectionLyrics.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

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

bool TrecNvx4ABCParseInfo_Lyrics_Verse::AppendToLyricsArray(const QString& ABCText_Lyrics, const TQkRange& ParseRange)
{
    bool bAny = false;
    int32_t pos = ParseRange.StartIndex;
    while (pos >= 0 && pos <= ParseRange.GetEndIndex()) {
        TrecNvx4ABCParseInfo_Lyric lyric;
        int32_t end = -1;
        if (!ABC_Parse_Lyric(ABCText_Lyrics, TQkRange::Create2(pos, ParseRange.GetEndIndex()), lyric, end) ||
            end < pos)
            break;
        AddItem(lyric);
        bAny = true;
        pos = end + 1;
    }
    return bAny;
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

// ---------------------------------------------------------------------------
// Readers

namespace {

void CompleteSyllable(TrecNvx4SymbolPureLyricData& AData, const TQkRange& ARange,
                      TrecNvx4ABCParseInfo_PureLyric& Info, int32_t& EndIndex)
{
    AData.Check();
    Info.Data = std::move(AData);
    Info.Header.aType = pitPureLyric;
    Info.Header.ABCTextRange = ARange;
    TokenItems_Add(Info.Header.TokenItems, ttPureLyric, ARange);
    EndIndex = ARange.GetEndIndex();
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
    TrecNvx4SymbolPureLyricData data;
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
            ++data.TextUnderlineCountArray.back();
        } else if (c == u'}') {
            if (state != 1 && state != 4 && state != 5)
                return false;
            CompleteSyllable(data, TQkRange::Create2(Range.StartIndex, i), Info, EndIndex);
            return true;
        } else {
            QChar ch = c;
            int32_t escapeEnd = -1;
            if (ParseHexEscapeAt(Text, i, close, ch, escapeEnd))
                i = escapeEnd;
            const int32_t index = static_cast<int32_t>(data.Text.size());
            data.Text += ch;
            data.TextUnderlineCountArray.push_back(0);
            if (state == 2) {
                data.TextCenteredRange = TQkRange::Create(index, 1);
                state = 3;
            } else if (state == 3) {
                ++data.TextCenteredRange.Length;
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
    TrecNvx4SymbolPureLyricData data;
    bool bLetterRun = false;
    const int32_t last = Range.GetEndIndex();
    int32_t i = Range.StartIndex;
    int32_t end = -1;
    while (i <= last && end < 0) {
        const QChar c = Text[i];
        if (state == Main || state == AfterClosing) {
            if (ABC_IsClosingPunctuation(c)) {
                data.Text += c;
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
            data.Text += c;
            data.TextCenteredRange = TQkRange::Create(1, 1);
            state = AfterOpening;
            ++i;
            continue;
        }
        if (ABC_IsClosingPunctuation(c)) {
            if (state == AfterOpening)
                return false;
            data.Text = c; // a syllable of its own
            end = i;
            continue;
        }
        QChar decoded;
        int32_t escapeEnd = -1;
        if (ABC_ParseEscapeAt(Text, TQkRange::Create2(i, last), decoded, escapeEnd)) {
            data.Text += decoded;
            i = escapeEnd + 1;
        } else if (ABC_IsLetterChar(c)) {
            // The run takes the "-" that ends it; a blank that ends it is
            // left to end the syllable.
            while (i <= last && ABC_IsLetterChar(Text[i]) && !ABC_IsBlankChar(Text[i]))
                data.Text += Text[i++];
            if (i <= last && Text[i] == u'-')
                data.Text += Text[i++];
            bLetterRun = true;
        } else {
            data.Text += c;
            ++i;
        }
        state = Main;
    }
    if (end < 0) {
        if (state != Main && state != AfterClosing)
            return false;
        end = last;
    }
    if (bLetterRun)
        data.TextCenteredRange = TQkRange::Create(0, static_cast<int32_t>(data.Text.size()));
    data.CheckForEnglishLyric();
    CompleteSyllable(data, TQkRange::Create2(Range.StartIndex, end), Info, EndIndex);
    return true;
}

bool ABC_Parse_PureLyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                         int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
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
    Lyric.SetToInvalid();
    EndIndex = -1;
    TrecNvx4ABCParseInfo_Lyric lyric;
    int32_t end = -1;
    if (!ABC_Parse_PureLyric(Text, Range, lyric.Text, end))
        return false;
    const int32_t last = Range.GetEndIndex();
    int32_t marksEnd = -1;
    if (end < last &&
        ABC_Parse_BarlinesAndNotesToSkip(Text, TQkRange::Create2(end + 1, last), lyric.RightLocation, marksEnd)) {
        end = marksEnd;
        SkipBlanksAfter(Text, last, end, lyric.Text.bLineBreak);
    }
    lyric.Header.aType = pitLyric;
    lyric.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    TokenItems_AddItems(lyric.Header.TokenItems, lyric.Text.Header.TokenItems);
    TokenItems_AddItems(lyric.Header.TokenItems, lyric.RightLocation.Header.TokenItems);
    Lyric = std::move(lyric);
    EndIndex = end;
    return true;
}
