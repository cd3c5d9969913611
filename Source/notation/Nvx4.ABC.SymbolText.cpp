#include "Nvx4.ABC.SymbolText.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.TextScan.h"

#include <algorithm>
#include <array>
#include <tuple>

// ---------------------------------------------------------------------------
// Records

void TrecNvx4SymbolText::Initialize(const QString& AText_ABC)
{
    SetToDefault();
    Text_ABC = AText_ABC;
}

QString TrecNvx4SymbolText::ToABCText(bool bPadWithSpace) const
{
    return ABC_PadWithSpace(Format("\"%s\"%s", Text_ABC, ControlOptions.ToABCText()), bPadWithSpace);
}

void TrecNvx4ABCParseInfo_TextElement::SetToInvalid()
{
    Header.SetToInvalid();
    Element.SetToInvalid();
}

void TrecNvx4ABCParseInfo_Text::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
    ElementArrayWithParseInfo.clear();
}

void TrecNvx4ABCParseInfo_Text::AddElement(const TrecNvx4ABCParseInfo_TextElement& APParseInfo_TextElement)
{
    ElementArrayWithParseInfo.push_back(APParseInfo_TextElement);
}

void TrecNvx4ABCParseInfo_Text::AddElement(TrecNvx4ABCParseInfo_TextElement&& APParseInfo_TextElement)
{
    ElementArrayWithParseInfo.push_back(std::move(APParseInfo_TextElement));
}

TNvx4TextElementArray TrecNvx4ABCParseInfo_Text::GetElementArray() const
{
    TNvx4TextElementArray elements;
    elements.reserve(ElementArrayWithParseInfo.size());
    for (const auto& item : ElementArrayWithParseInfo)
        elements.push_back(item.Element);
    return elements;
}

bool TrecNvx4ABCParseInfo_Text::IsNormalTextOnly() const
{
    return std::all_of(ElementArrayWithParseInfo.begin(), ElementArrayWithParseInfo.end(), [](const auto& item) {
        return item.Element.aType == stetInvalid || item.Element.aType == stetNormalText;
    });
}

bool TrecNvx4ABCParseInfo_Text::CheckForKeyAndMeters() const
{
    const QString& text = Value.Text_ABC;
    if (text.isEmpty() || ElementArrayWithParseInfo.empty())
        return true;
    const bool bWithOneIs = text.contains(QStringLiteral("1="));
    const bool bWithSlash = text.contains(u'/');
    if (!text.contains(u'{') || !text.contains(u'}') || (!bWithOneIs && !bWithSlash))
        return false;
    bool bValidKeyAndMeters = false;
    bool bAnyKeyAndMeters = false;
    for (const auto& item : ElementArrayWithParseInfo) {
        TrecNvx4KeyAndMeters value;
        bValidKeyAndMeters = bValidKeyAndMeters || item.Element.IsKeyAndMeters(value);
        bAnyKeyAndMeters = bAnyKeyAndMeters || item.Element.aType == stetKeyAndMeters;
    }
    return (!bWithOneIs || bValidKeyAndMeters) && (!bWithSlash || bAnyKeyAndMeters);
}

bool TrecNvx4ABCParseInfo_Text::CheckForTempo() const
{
    const QString& text = Value.Text_ABC;
    if (text.isEmpty() || ElementArrayWithParseInfo.empty())
        return true;
    if (std::any_of(ElementArrayWithParseInfo.begin(), ElementArrayWithParseInfo.end(),
                    [](const auto& item) { return item.Element.aType == stetTempo; }))
        return true;
    return !(text.contains(u'J', Qt::CaseInsensitive) && text.contains(u'='));
}

// ---------------------------------------------------------------------------
// The element reader

namespace {

// The decoded text of a range; empty when an escape in it cannot be decoded.
QString DecodeOrEmpty(const QString& Text, const TQkRange& Range)
{
    QString out;
    bool bUndecodable = false;
    ForEachDecodedChar(Text, Range, [&](int32_t APos, QChar ACh, int32_t AEnd) {
        if (Text[APos] == u'\\' && AEnd == APos) { // a backslash that starts no escape
            bUndecodable = true;
            return false;
        }
        out += ACh;
        return true;
    });
    return bUndecodable ? QString() : out;
}

// The last character before the first blank (a decoded code below "!") or,
// with bStopAtBrace, before the first "{" after the range start; the range
// end when there is none.
int32_t PlainTextEnd(const QString& Text, const TQkRange& Range, bool bStopAtBrace)
{
    int32_t last = Range.GetEndIndex();
    ForEachDecodedChar(Text, Range, [&](int32_t APos, QChar ACh, int32_t) {
        const bool bBrace = bStopAtBrace && APos > Range.StartIndex && Text[APos] == u'{';
        if (ACh.unicode() < u'!' || bBrace) {
            last = APos - 1;
            return false;
        }
        return true;
    });
    return last;
}

void SetHeader(TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCParseInfoType AType, TNvx4ABCTokenType AToken,
               const TQkRange& ARange)
{
    AHeader.aType = AType;
    AHeader.ABCTextRange = ARange;
    TokenItems_Add(AHeader.TokenItems, AToken, ARange);
}

// What the start of a brace group's inside tells the readers before any of
// them reads: the tag of the tag table it begins with (-1 for none) and its
// first character.
struct TBraceGroupStart {
    int32_t Tag = -1;
    char16_t First = 0;
};

TBraceGroupStart BraceGroupStart(const QString& Text, const TQkRange& AInner)
{
    TBraceGroupStart start;
    TNvx4TextElementTag tag = tetGap;
    if (ABC_MatchTextElementTag(Text, AInner, tag))
        start.Tag = tag;
    start.First = Text[AInner.StartIndex].unicode();
    return start;
}

// One reader of a brace group's inside, with the parse and token types its
// element gets; none for a reader of the tag table's kinds, which reads the
// group by its tag. MayRead, where given, is false only for a group the
// reader certainly fails on without writing the element (most groups carry
// a tag that only one reader takes); such a reader is not called.
struct TBraceGroupReader {
    bool (*Read)(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement);
    TNvx4ABCParseInfoType ParseType;
    TNvx4ABCTokenType TokenType;
    bool (*MayRead)(const TBraceGroupStart& AStart) = nullptr;
};

// The gate of the readers of the tags ATags: the tag readers match the
// same table, so a group beginning with no tag of theirs fails them.
template <TNvx4TextElementTag... ATags>
bool BeginsWithTag(const TBraceGroupStart& AStart)
{
    return ((AStart.Tag == ATags) || ...);
}

// Grace notes begin with "qyy:" or "hyy:" in any case: a group beginning
// with any other ASCII character fails that reader, which leaves the grace
// fields as an invalid element has them.
bool MayBeGrace(const TBraceGroupStart& AStart)
{
    const char16_t c = AStart.First;
    return c >= 0x80 || c == u'q' || c == u'Q' || c == u'h' || c == u'H';
}

bool ReadGrace(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    int32_t end = -1;
    if (!ABC_ParseTextElement_Grace(Text, AInner, AElement.bGraceIsRight, AElement.bGraceIs8th,
                                    AElement.GracePitches, end))
        return false;
    AElement.aType = stetGrace;
    return true;
}

bool ReadTempo(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    int32_t end = -1;
    if (!ABC_ParseTempo(Text, AInner, AElement.Tempo, AElement.TempoIsType, end))
        return false;
    AElement.aType = stetTempo;
    return true;
}

bool ReadComplexPlay(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    int32_t end = -1;
    if (!ABC_ParseTextElement_ComplexPlay(Text, AInner, AElement.ComplexPlay.Edit(), end))
        return false;
    AElement.aType = stetComplexPlay;
    return true;
}

bool ReadChord(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    int32_t end = -1;
    if (!ABC_ParseTextElement_Chord(Text, AInner, AElement.ChordPitches, AElement.ChordSubStyle, end))
        return false;
    AElement.aType = stetChord;
    return true;
}

bool ReadKeyAndMeters(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    TrecNvx4ABCParseInfo_KeyAndMeters info;
    int32_t end = -1;
    if (!ABC_ParseKeyAndMeters(Text, AInner, info, end))
        return false;
    AElement.aType = stetKeyAndMeters;
    AElement.KeyAndMeters = info.KeyAndMeters;
    return true;
}

// A note alone fills the group: a group that merely starts like a note
// («{xyz}», read as the cross "x") stays text.
bool ReadPureNote(const QString& Text, const TQkRange& AInner, TRecNvx4TextElement& AElement)
{
    int32_t end = -1;
    if (!ABC_Parse_PureNote(Text, AInner, AElement.PureNote, end) || end != AInner.GetEndIndex()) {
        AElement.PureNote.SetToDefault();
        return false;
    }
    AElement.aType = stetPureNote;
    return true;
}

// The readers in the order a brace group is offered to them; the first
// that reads gives the element.
const std::array<TBraceGroupReader, 17>& BraceGroupReaders()
{
    static const std::array<TBraceGroupReader, 17> readers{{
        {nullptr, pitText_Gap, ttNumber, BeginsWithTag<tetGap>},
        {ReadGrace, pitText_Grace, ttString, MayBeGrace},
        {nullptr, pitText_BarNumber, ttString, BeginsWithTag<tetBarNumber>},
        {nullptr, pitText_BarNumber, ttString, BeginsWithTag<tetWaveLineV, tetWaveLineH>},
        {nullptr, pitText_BarNumber, ttString, BeginsWithTag<tetSolidLineV, tetSolidLineH>},
        {nullptr, pitText_BarNumber, ttString,
         BeginsWithTag<tetGeneralLineH, tetGeneralLineV>},
        {ReadTempo, pitText_Tempo, ttNumber},
        {ReadComplexPlay, pitText_Tempo, ttNumber},
        {ReadChord, pitText_Chord, ttString},
        {nullptr, pitText_Rectangle, ttString, BeginsWithTag<tetRectangle>},
        {nullptr, pitText_Rectangle, ttString, BeginsWithTag<tetOverlay>},
        {nullptr, pitText_Ellipse, ttString, BeginsWithTag<tetEllipse>},
        {nullptr, pitText_Arc, ttString, BeginsWithTag<tetArc>},
        {nullptr, pitText_Arc, ttString, BeginsWithTag<tetInsideMeasure>},
        // chord name, note with circle, scatter text, lines and curves, beat drawing
        {nullptr, pitText_Arc, ttString,
         BeginsWithTag<tetChordName, tetNoteWithCircle, tetScatterText, tetLinesAndCurves, tetBeatDrawing>},
        {ReadKeyAndMeters, pitText_KeyAndMeters, ttString},
        {ReadPureNote, pitText_PureNote, ttString},
    }};
    return readers;
}

// The brace group from Range.StartIndex to AClose (its "}"), into an
// invalid element: the readers are offered a group on an invalid element,
// and one that fails leaves it so again.
void ReadBraceGroup(const QString& Text, int32_t AStart, int32_t AClose, TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                    TRecNvx4TextElement& AElement)
{
    const TQkRange group = TQkRange::Create2(AStart, AClose);
    if (AClose == AStart + 1) {
        AElement.SetNormalText(QStringLiteral("{}"));
        SetHeader(AHeader, pitText_Text, ttString, group);
        return;
    }
    const TQkRange inner = TQkRange::Create2(AStart + 1, AClose - 1);
    const TBraceGroupStart start = BraceGroupStart(Text, inner);
    for (const TBraceGroupReader& reader : BraceGroupReaders()) {
        if (reader.MayRead && !reader.MayRead(start))
            continue;
        const bool bRead = reader.Read ? reader.Read(Text, inner, AElement)
                                       : ABC_ReadTextElementOfTag(static_cast<TNvx4TextElementTag>(start.Tag), Text,
                                                                  inner, AElement);
        if (bRead) {
            SetHeader(AHeader, reader.ParseType, reader.TokenType, group);
            return;
        }
        AElement.SetToInvalid();
    }
    AElement.SetNormalText(DecodeOrEmpty(Text, group));
    SetHeader(AHeader, pitText_Text, ttString, group);
}

void ReadNormalText(const QString& Text, const TQkRange& ARange, TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                    TRecNvx4TextElement& AElement)
{
    AElement.SetNormalText(DecodeOrEmpty(Text, ARange));
    SetHeader(AHeader, pitText_Text, ttString, ARange);
}

// ABC_Parse_TextElement into an invalid header and element (as made or set
// so).
bool ReadTextElement(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                     TRecNvx4TextElement& AElement, int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t start = Range.StartIndex;
    int32_t last = -1;
    // A brace opens most elements of an attached text: it is no blank and
    // starts no escape, so no blanks are counted for it.
    const int32_t blanks = Text[start] == u'{' ? 0 : ABC_CountLeadingBlanks(Text, Range, last);
    if (blanks > 0) {
        AElement.aType = stetWhiteSpace;
        AElement.WhiteSpaceCount = blanks;
        SetHeader(AHeader, pitText_WhiteSpace, ttString, TQkRange::Create2(start, last));
    } else if (Text[start] == u'{') {
        last = ABC_FindMatchingClose(Text, Range, QStringLiteral("{"), QStringLiteral("}"));
        if (last >= 0)
            ReadBraceGroup(Text, start, last, AHeader, AElement);
        else {
            last = PlainTextEnd(Text, Range, false);
            ReadNormalText(Text, TQkRange::Create2(start, last), AHeader, AElement);
        }
    } else {
        last = PlainTextEnd(Text, Range, true);
        ReadNormalText(Text, TQkRange::Create2(start, last), AHeader, AElement);
    }
    EndIndex = last;
    return true;
}

} // namespace

bool ABC_Parse_TextElement(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_TextElement& Info,
                           int32_t& EndIndex)
{
    Info.SetToInvalid();
    return ReadTextElement(Text, Range, Info.Header, Info.Element, EndIndex);
}

// ---------------------------------------------------------------------------
// The text reader

namespace {

// The one element of a text holding the escape "\n": the inside of a
// single brace group as multi-line text aligned right, else the whole text.
void ReadMultiLineText(const QString& Text, const TQkRange& ATextRange, TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                       TRecNvx4TextElement& AElement)
{
    if (ABC_RangeIsInBraces(Text, ATextRange) && ATextRange.Length > 2) {
        AElement.aType = stetMultiLineRightAlignText;
        AElement.MultiLineRightAlignText =
            DecodeOrEmpty(Text, ABC_RemoveBracesFromRange(Text, ATextRange)).left(TextElement_MaxTextLength);
    } else {
        AElement.SetNormalText(DecodeOrEmpty(Text, ATextRange));
    }
    SetHeader(AHeader, pitText_Text, ttString, ATextRange);
}

// The escape "\n" anywhere in the text (most texts are a few characters:
// walked here rather than searched).
bool HoldsLineBreakEscape(QStringView AText)
{
    for (qsizetype i = 0; i + 1 < AText.size(); ++i)
        if (AText[i] == u'\\' && AText[i + 1] == u'n')
            return true;
    return false;
}

// The elements of a text in order, each read into a header and an element
// that AAdd hands out (both invalid) and AKeep takes once it has read.
template <typename TAdd, typename TKeep>
void ReadElements(const QString& Text, const TQkRange& ATextRange, TAdd AAdd, TKeep AKeep)
{
    if (HoldsLineBreakEscape(QStringView(Text).mid(ATextRange.StartIndex, ATextRange.Length))) {
        auto [header, element] = AAdd();
        ReadMultiLineText(Text, ATextRange, header, element);
        AKeep(true);
        return;
    }
    int32_t pos = ATextRange.StartIndex;
    while (pos <= ATextRange.GetEndIndex()) {
        auto [header, element] = AAdd();
        int32_t end = -1;
        const bool bRead = ReadTextElement(Text, TQkRange::Create2(pos, ATextRange.GetEndIndex()), header, element, end) &&
                           end >= pos;
        AKeep(bRead);
        if (!bRead)
            break;
        pos = end + 1;
    }
}

void ReadElements(const QString& Text, const TQkRange& ATextRange, TrecNvx4ABCParseInfo_Text& Info)
{
    // A record as made is invalid: it is not set so again.
    TrecNvx4ABCParseInfo_TextElement item;
    ReadElements(
        Text, ATextRange,
        [&item]() {
            item = TrecNvx4ABCParseInfo_TextElement();
            return std::tie(item.Header, item.Element);
        },
        [&item, &Info](bool bRead) {
            if (bRead)
                Info.AddElement(std::move(item));
        });
}

} // namespace

TNvx4TextElementArray ABC_Parse_WholeTextElements(const QString& AText)
{
    TNvx4TextElementArray elements;
    const TQkRange all = TQkRange::Create(0, static_cast<int32_t>(AText.size()));
    if (!ABC_RangeIsValid(AText, all) || all.Length <= 0)
        return elements;
    // Each element is read in its place in the array: no parse record to
    // build and take apart.
    TrecNvx4ABCParseInfo_SymbolHeader header;
    ReadElements(
        AText, all,
        [&]() {
            header.SetToInvalid();
            elements.emplace_back();
            return std::tie(header, elements.back());
        },
        [&](bool bRead) {
            if (!bRead)
                elements.pop_back();
        });
    return elements;
}

bool ABC_Parse_Text(const QString& Text, const TQkRange& Range, bool bQuoted, int32_t& EndIndex,
                    TrecNvx4ABCParseInfo_Text& Info)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    TQkRange all = Range;
    TQkRange textRange = Range;
    if (bQuoted) {
        if (Text[Range.StartIndex] != u'"' || Range.Length < 2)
            return false;
        const int32_t close = Text.indexOf(u'"', Range.StartIndex + 1);
        if (close < 0 || close > Range.GetEndIndex())
            return false;
        all = TQkRange::Create2(Range.StartIndex, close);
        textRange = TQkRange::Create2(Range.StartIndex + 1, close - 1);
    }
    if (textRange.Length <= 0)
        return false;
    TrecNvx4ABCParseInfo_Text result;
    result.SetToInvalid();
    result.Value.Text_ABC = ABC_GetTextOfRange(Text, textRange);
    ReadElements(Text, textRange, result);
    if (result.ElementArrayWithParseInfo.empty())
        return false;
    result.Header.aType = pitText;
    result.Header.ABCTextRange = all;
    TokenItems_Add(result.Header.TokenItems, ttText, all);
    int32_t end = all.GetEndIndex();
    ABC_Parse_TrailingControlOptions(Text, Range, result.Header, result.Value.ControlOptions, end);
    Info = std::move(result);
    EndIndex = end;
    return true;
}

bool ABC_Parse_WholeText(const QString& AText, TrecNvx4ABCParseInfo_Text& Info)
{
    int32_t end = -1;
    return ABC_Parse_Text(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), false, end, Info);
}

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Text(const QString& Text, const TQkRange& Range,
                                                        int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'"')
        return nullptr; // most voice tokens: no record to build and free
    auto info = std::make_unique<TrecNvx4ABCParseInfo_Text>();
    if (!ABC_Parse_Text(Text, Range, true, EndIndex, *info))
        return nullptr;
    return info;
}

// ---------------------------------------------------------------------------
// Meter, key and tempo of a text

namespace {

// What one element adds to the change read so far: a key, meter or tempo
// not yet found.
void MergeMeterAndKeyAndTempo(const TRecNvx4TextElement& AElement, TrecNvx5MeterAndKeyAndTempo& Value)
{
    if (AElement.aType == stetKeyAndMeters) {
        const TrecNvx4KeyAndMeters& kam = AElement.KeyAndMeters;
        if (!Value.KeyIsValid() && kam.Key.IsValid() && kam.Key.bWithOneIs)
            Value.Key = kam.Key;
        if (!Value.MeterIsValid() && !kam.Meters.empty())
            Value.Meter = kam.Meters.front();
    } else if (AElement.aType == stetTempo && !Value.TempoIsValid() && AElement.GetTempo_BPM() > 0) {
        Value.Tempo = AElement.GetTempo_BPM();
    }
}

} // namespace

void ABC_GetMeterAndKeyAndTempoFromText(const QString& AText, TrecNvx5MeterAndKeyAndTempo& Value)
{
    Value.SetToInvalid();
    TrecNvx4ABCParseInfo_Text info;
    if (!ABC_Parse_WholeText(AText, info))
        return;
    for (const auto& item : info.ElementArrayWithParseInfo)
        MergeMeterAndKeyAndTempo(item.Element, Value);
}

void ABC_GetMeterAndKeyAndTempoFromElements(const TNvx4TextElementArray& AElements,
                                            TrecNvx5MeterAndKeyAndTempo& Value)
{
    Value.SetToInvalid();
    for (const TRecNvx4TextElement& element : AElements)
        MergeMeterAndKeyAndTempo(element, Value);
}

// ---------------------------------------------------------------------------
// Writers of tagged elements

QString ABC_GetText_BarNumber(int32_t intBarNumber, int32_t AFrameType, int32_t MinDigitCount)
{
    const QString format = QStringLiteral("%.") + QString::number(std::max(MinDigitCount, 1)) + u'd';
    return ABC_GetText_BarNumber(Format(format, intBarNumber), AFrameType);
}

QString ABC_GetText_BarNumber(const QString& strBarNumber, int32_t AFrameType)
{
    return Format("{%s%s,%d}", ABC_TextElementTags()[tetBarNumber], strBarNumber, AFrameType);
}

QString ABC_GetText_BeatDrawing(const TrecBeatDrawingData& Data)
{
    QString durations;
    for (int32_t duration : Data.DurationArray_16th)
        durations += Format("%d,", duration);
    return Format("{%s%s,%s,%s,%s,%s,%s}", ABC_TextElementTags()[tetBeatDrawing], Meter_ToABCText(Data.Meter, false),
                  Format("%d", Data.StartBeatPos_16th), Format("%.2f", Data.Height_mm),
                  Format("%.2f", Data.WidthCoef_HalfBeat), Boolean_ToABCText(Data.bDashed), durations);
}
