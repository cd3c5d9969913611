#include "Nvx4.ABC.SectionAttachments.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ParamReader.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.ABC.ValueWriters.h"

#include <array>

namespace {

// The default offsets of the kinds, in digit sizes, in kind order.
const std::array<TGPPointF, SectionAttachmentsItemTypeCount> DefaultOffsetCoefs{{
    {0, -2.5f},   // Text
    {0, -2.89f},  // FangZi
    {0, -1.6f},   // Arc
    {0.5f, -2.5f},// Dynamic
    {0, 0},       // Often: its row's offset
    {0, -2.5f},   // Extend
    {0, -2.7f},   // Branch
    {-1.5f, -0.5f}// Brace
}};

// ---------------------------------------------------------------------------
// The kinds of an item line

// Reads one kind's parameters into the item: its value and its tokens.
using TKindItemReader = bool (*)(const QString& Text, const TRangeArray& AParams,
                                 TrecNvx4SectiontItemWithParseInfo_Attachments& AItem, int32_t& AEndIndex);

// Reads one kind's parameters with ARead, the kind's own reader, and stores
// its value in the item's field AField with its tokens.
template <typename TInfo, typename TValue>
bool ReadKind(bool (*ARead)(const QString&, const TRangeArray&, TInfo&, int32_t&),
              TValue TrecNvx4SectionItem_Attachments::*AField, const QString& Text, const TRangeArray& AParams,
              TrecNvx4SectiontItemWithParseInfo_Attachments& AItem, int32_t& AEndIndex)
{
    TInfo info;
    int32_t end = -1;
    if (!ARead(Text, AParams, info, end))
        return false;
    AItem.Value.*AField = info.Value;
    TokenItems_AddItems(AItem.ParseInfo.TokenItems, info.Header.TokenItems);
    AEndIndex = end;
    return true;
}

// ReadKind as a plain reader of one kind, for the table below.
template <auto ARead, auto AField>
bool ReadKindItem(const QString& Text, const TRangeArray& AParams, TrecNvx4SectiontItemWithParseInfo_Attachments& AItem,
                  int32_t& AEndIndex)
{
    return ReadKind(ARead, AField, Text, AParams, AItem, AEndIndex);
}

// An integer from AMin to AMax filling the whole parameter.
bool IntegerIn(const QString& text, TNvx4ABCParamReader& p, int32_t i, int32_t AMin, int32_t AMax, int32_t& AValue)
{
    int32_t v = 0;
    int32_t end = -1;
    if (!p.Has(i) || !ABC_ParseInteger(text, p.At(i), v, end) || end != p.At(i).GetEndIndex() || v < AMin ||
        v > AMax)
        return false;
    AValue = v;
    p.Took(i, ttGeneral);
    return true;
}

// The inside of a brace group filling the whole parameter (nesting counted).
bool BraceGroup(const QString& text, TNvx4ABCParamReader& p, int32_t i, TNvx4ABCTokenType AToken, QString& AInside)
{
    if (!p.Has(i))
        return false;
    const TQkRange& range = p.At(i);
    if (text[range.StartIndex] != u'{' ||
        ABC_FindMatchingClose(text, range, QStringLiteral("{"), QStringLiteral("}")) != range.GetEndIndex())
        return false;
    AInside = text.mid(range.StartIndex + 1, range.Length - 2);
    p.Took(i, AToken);
    return true;
}

// The reader of each kind, in kind order.
constexpr std::array<TKindItemReader, SectionAttachmentsItemTypeCount> KindItemReaders{{
    ReadKindItem<ABC_Parse_AttachText, &TrecNvx4SectionItem_Attachments::Text>,
    ReadKindItem<ABC_Parse_AttachFangZi, &TrecNvx4SectionItem_Attachments::FangZi>,
    ReadKindItem<ABC_Parse_AttachArc, &TrecNvx4SectionItem_Attachments::Arc>,
    ReadKindItem<ABC_Parse_AttachDynamic, &TrecNvx4SectionItem_Attachments::ADynamic>,
    ReadKindItem<ABC_Parse_AttachOften, &TrecNvx4SectionItem_Attachments::Often>,
    ReadKindItem<ABC_Parse_AttachExtend, &TrecNvx4SectionItem_Attachments::Extend>,
    ReadKindItem<ABC_Parse_AttachBranch, &TrecNvx4SectionItem_Attachments::Branch>,
    ReadKindItem<ABC_Parse_AttachBrace, &TrecNvx4SectionItem_Attachments::Brace>,
}};

} // namespace

const QStringList& ABC_SectionAttachmentsItemKeywords()
{
    static const QStringList list{"Text", "FangZi", "Arc", "Dynamic", "Often", "Extend", "Branch", "Brace"};
    return list;
}

// ---------------------------------------------------------------------------
// Header

void TrecNvx4SectionItem_Attachments_Header::SetToDefaultFor(TNvx4SectionAttachmentsItemType AType)
{
    aType = AType;
    HorzLocation.SetToDefault();
    OffsetCoef = AType <= satitBrace ? DefaultOffsetCoefs[AType] : TGPPointF();
}

void TrecNvx4SectionItem_Attachments_Header::InitializeToText(const TrecNvx4HorzLocation& AHorzLocation)
{
    SetToDefaultForText();
    HorzLocation = AHorzLocation;
}

void TrecNvx4SectionItem_Attachments_Header::InitializeToBrace(const TrecNvx4HorzLocation& AHorzLocation)
{
    SetToDefaultForBrace();
    HorzLocation = AHorzLocation;
}

void TrecNvx4SectionItem_Attachments_Header::SetToInvalid()
{
    SetToDefaultForText();
    aType = SectionAttachmentsItemType_Invalid;
}

QString TrecNvx4SectionItem_Attachments_Header::ToABCText() const
{
    return Format("%s%s%s", ABC_SectionAttachmentsItemKeywords().value(aType), HorzLocation.ToABCText(),
                  PointF_ToABCText(OffsetCoef));
}

// ---------------------------------------------------------------------------
// Item

void TrecNvx4SectionItem_Attachments::SetToDefaultForText()
{
    Header.SetToDefaultForText();
    Text.SetToDefault();
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForFangZi(TNvx4AttachFangZiType AFangZiType,
                                                           TNvx4LineSymbolContinueStyle AContinueStyle,
                                                           bool AbAutoAlign)
{
    Header.SetToDefaultForFangZi();
    FangZi.SetToDefault(AFangZiType, AContinueStyle, AbAutoAlign);
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForExtend()
{
    Header.SetToDefaultForExtend();
    Extend.SetToDefault();
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForBranch()
{
    Header.SetToDefaultForBranch();
    Branch.SetToDefault();
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForArc(TNvx4LineSymbolContinueStyle AContinueStyle,
                                                        bool AbAutoAlign)
{
    Header.SetToDefaultForArc();
    Arc.SetToDefault(AContinueStyle, AbAutoAlign);
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForDynamic()
{
    Header.SetToDefaultForDynamic();
    ADynamic.SetToDefault();
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForOften(TNvx4AttachmentsGroupItemType_Often AItemType)
{
    Header.SetToDefaultFor(satitOften);
    Often.Initialize(AItemType);
    if (PNvx4CoreFontAttachmentsSymbolInfoItem row = TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(AItemType))
        Header.OffsetCoef = row->OffsetCoef;
}

void TrecNvx4SectionItem_Attachments::SetToDefaultForBrace()
{
    Header.SetToDefaultForBrace();
    Brace.SetToDefault();
}

void TrecNvx4SectionItem_Attachments::SetToInvalid()
{
    SetToDefaultForText();
    Header.aType = SectionAttachmentsItemType_Invalid;
}

void TrecNvx4SectionItem_Attachments::InitializeToText(const QString& AText, TNvx4FontUsage AFontUsage,
                                                       float OffsetCoefX, float OffsetCoefY, float AScaleX,
                                                       float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy)
{
    SetToDefaultForText();
    Header.OffsetCoef = TGPPointF(OffsetCoefX, OffsetCoefY);
    Text.InitializeToNormalText(AText, AFontUsage, AOcupy);
    Text.Transform.Sx = AScaleX;
    Text.Transform.Sy = AScaleY;
}

void TrecNvx4SectionItem_Attachments::InitializeToExtend(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                                         float AScaleX, float AScaleY,
                                                         TNvx4AttachmentsOcupyTypes AOcupy)
{
    SetToDefaultForExtend();
    Header.OffsetCoef = TGPPointF(OffsetCoefX, OffsetCoefY);
    Extend.Initialize(AUnicode, AScaleX, AScaleY, AOcupy);
}

QString TrecNvx4SectionItem_Attachments::ValueToABCText() const
{
    switch (Header.aType) {
    case satitText: return Text.ToABCText();
    case satitFangZi: return FangZi.ToABCText();
    case satitExtend: return Extend.ToABCText();
    case satitBranch: return Branch.ToABCText();
    case satitArc: return Arc.ToABCText();
    case satitDynamic: return ADynamic.ToABCText();
    case satitOften: return Often.ToABCText();
    case satitBrace: return Brace.ToABCText();
    default: return QString();
    }
}

QString TrecNvx4SectionItem_Attachments::ToABCText() const
{
    return Format("%s = %s", Header.ToABCText(), ValueToABCText());
}

void TrecNvx4SectiontItemWithParseInfo_Attachments::SetToInvalid()
{
    ParseInfo.SetToInvalid();
    Value.SetToDefaultForText();
}

// ---------------------------------------------------------------------------
// Kind records and the dialogs' record

void TrecNvx4ABCParseInfo_AttachText::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

void TrecNvx4ABCParseInfo_AttachFangZi::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault(afztFangZi, lscsFull, true);
}

void TrecNvx4ABCParseInfo_AttachExtend::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

void TrecNvx4ABCParseInfo_AttachBranch::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddText()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForText();
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddFangZi()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForFangZi(afztFangZi, lscsFull, true);
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddExtend()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForExtend();
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddBranch()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForBranch();
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddArc()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForArc(lscsFull, true);
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddDynamic()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForDynamic();
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddOften(TNvx4AttachmentsGroupItemType_Often AItemType)
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForOften(AItemType);
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddBrace()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForBrace();
}

bool TrecNvx4FormInfo_EditAttachments::IsNormalTextOnly() const
{
    return Value.IsText() && Value.Text.IsNormalTextOnly();
}

// ---------------------------------------------------------------------------
// Readers

bool ABC_Parse_AttachmentsHeader(const QString& Text, const TQkRange& Range,
                                 TrecNvx4SectionItem_Attachments_Header& Header, int32_t& EndIndex,
                                 TNvx4ABCTokenInfoItems& TokenItems)
{
    Header.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t last = Range.GetEndIndex();
    int32_t kind = -1, kindEnd = -1;
    if (!ABC_MatchLongestKeyword(Text, Range, ABC_SectionAttachmentsItemKeywords(), true, false, kind, kindEnd) ||
        kindEnd >= last)
        return false;
    TrecNvx4HorzLocation location;
    int32_t locationEnd = -1;
    if (!ABC_Parse_HorzLocation(Text, TQkRange::Create2(kindEnd + 1, last), location, locationEnd) ||
        locationEnd >= last)
        return false;
    TGPPointF offset;
    int32_t offsetEnd = -1;
    if (!ABC_Parse_PointF(Text, TQkRange::Create2(locationEnd + 1, last), offset, offsetEnd))
        return false;
    Header.aType = static_cast<TNvx4SectionAttachmentsItemType>(kind);
    Header.HorzLocation = location;
    Header.OffsetCoef = offset;
    TokenItems_Add(TokenItems, ttSectionAttachmentsItemHeader, Range);
    TokenItems_Add(TokenItems, ttSectionItemName, TQkRange::Create2(Range.StartIndex, kindEnd));
    TokenItems_Add(TokenItems, ttHorzLocation, TQkRange::Create2(kindEnd + 1, locationEnd));
    TokenItems_Add(TokenItems, ttOffset, TQkRange::Create2(locationEnd + 1, offsetEnd));
    EndIndex = offsetEnd;
    return true;
}

bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range,
                               TrecNvx4SectiontItemWithParseInfo_Attachments& Item, int32_t& EndIndex)
{
    Item.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t equal = -1;
    const TRangeArray params = ABC_SplitItemParams(Text, Range, equal);
    if (equal < 0)
        return false;
    Item.ParseInfo.aType = pitSectionItem_Attachments;
    Item.ParseInfo.ABCTextRange = Range;
    const TQkRange header =
        equal > Range.StartIndex ? ABC_TrimRange(Text, TQkRange::Create2(Range.StartIndex, equal - 1)) : TQkRange();
    int32_t headerEnd = -1;
    if (header.IsInvalidOrEmpty() ||
        !ABC_Parse_AttachmentsHeader(Text, header, Item.Value.Header, headerEnd, Item.ParseInfo.TokenItems))
        return false;
    const TKindItemReader read = KindItemReaders[Item.Value.Header.aType];
    int32_t end = -1;
    if (!read || params.empty() || !read(Text, params, Item, end))
        return false;
    EndIndex = end;
    return true;
}

bool ABC_Parse_AttachText(const QString& Text, const TRangeArray& Params, TrecNvx4ABCParseInfo_AttachText& Info,
                          int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Text, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachText& value) {
                              TNvx4FontUsage fontUsage = fuDefault;
                              if (p.Count() < 2 || !p.Has(0) || !ABC_ParseFontUsage(Text, p.At(0), fontUsage) ||
                                  !p.Has(1))
                                  return false;
                              value.FontUsage = fontUsage;
                              p.Took(0, ttFontUsage);
                              value.SetABCTextFromEscapedText(ABC_GetTextOfRange(Text, p.At(1)));
                              p.Took(1, ttString);
                              p.Transform(2, value.Transform);
                              p.Ocupy(3, value.Ocupy);
                              p.Color(4, value.Color);
                              // A colour written without its flag is meant to be used.
                              if (p.Count() == 5)
                                  value.bAutoColor = false;
                              p.Boolean(5, value.bAutoColor);
                              p.Boolean(6, value.bHide);
                              return true;
                          });
}

bool ABC_Parse_AttachFangZi(const QString& Text, const TRangeArray& Params, TrecNvx4ABCParseInfo_AttachFangZi& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_FangZi, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachFangZi& value) {
                              int32_t end = -1;
                              if (p.Count() < 3 || !p.Has(0) ||
                                  !ABC_ParseFangZiTypeAndStyle(Text, p.At(0), value.FangZiType,
                                                               value.ContinueStyle, end))
                                  return false;
                              p.Took(0, ttLineSymbolContinueStyle);
                              if (!p.Number(1, value.Length))
                                  return false;
                              value.SetText(ABC_GetTextOfNonEmptyRange(Text, p.At(2)));
                              if (p.Has(2))
                                  p.Took(2, ttString);
                              p.Boolean(3, value.bOcupy);
                              p.Boolean(4, value.bAutoAlign);
                              p.Color(5, value.Color);
                              p.Boolean(6, value.bAutoColor);
                              return true;
                          });
}

bool ABC_Parse_AttachExtend(const QString& Text, const TRangeArray& Params, TrecNvx4ABCParseInfo_AttachExtend& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Lyric, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachExtend& value) {
                              TrecNvx4AttachExtendData data;
                              if (p.Count() < 1 || !p.Has(0) || !ABC_ParseAttachExtendData(Text, p.At(0), data))
                                  return false;
                              value.SetABCTextFromEscapedText(ABC_GetTextOfRange(Text, p.At(0)));
                              p.Took(0, ttString);
                              p.Transform(1, value.Transform);
                              p.Ocupy(2, value.Ocupy);
                              p.Color(3, value.Color);
                              p.Boolean(4, value.bAutoColor);
                              return true;
                          });
}

bool ABC_Parse_AttachBranch(const QString& Text, const TRangeArray& Params, TrecNvx4ABCParseInfo_AttachBranch& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(
        Text, Params, pitSectionItem_Attachments_Branch, Info, EndIndex,
        [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachBranchValue& value) {
            int32_t numerator = 0, denominator = 0, beatPos = 0;
            QString voice, lyrics;
            if (p.Count() < 5 || !p.Boolean(0, value.bAutoAlign, ttAttachBranchAutoAlign) ||
                !IntegerIn(Text, p, 1, 0, 99, numerator) || !IntegerIn(Text, p, 2, 0, 9, denominator) ||
                !IntegerIn(Text, p, 3, 0, 20, beatPos) || !BraceGroup(Text, p, 4, ttAttachBranchVoice, voice) ||
                voice.isEmpty() || voice.size() > AttachBranch_MaxTextLength)
                return false;
            value.InitMeter = TrecNvx4Meter{numerator, denominator};
            value.InitBeatPos_8thCount = beatPos;
            value.SetABCText_Voice(voice);
            if (!BraceGroup(Text, p, 5, ttAttachBranchLyrics, lyrics))
                return true;
            value.SetABCText_Lyrics(lyrics);
            p.Transform(6, value.Transform);
            p.Ocupy(7, value.Ocupy);
            p.Boolean(8, value.bForceUseSubStyle);
            int32_t end = -1;
            TNvx4NoteSubStyle subStyle = nssNormal;
            if (p.Has(9) && ABC_ParseNoteSubStyle(Text, p.At(9), subStyle, end)) {
                value.SubStyleToForceUse = subStyle;
                p.Took(9, ttNoteSubStyle);
            }
            TNvx4FontUsage fontUsage = fuLyric;
            if (p.Has(10) && ABC_ParseFontUsage(Text, p.At(10), fontUsage)) {
                value.FontUsageForLyric = fontUsage;
                p.Took(10, ttFontUsage);
            }
            p.Color(11, value.Color);
            p.Boolean(12, value.bAutoColor);
            const QString playMode = p.Has(13) ? ABC_GetTextOfRange(Text, p.At(13)) : QString();
            if (ABC_ParseAttachBranchPlayMode(playMode, value.PlayMode))
                p.Took(13, ttGeneral);
            if (p.Has(14)) {
                value.recPassIndex.FromABCText(ABC_GetTextOfRange(Text, p.At(14)));
                p.Took(14, ttGeneral);
            }
            int32_t diffPass = -1;
            if (p.Boolean(15, value.bHide) && ABC_ParseAttachBranchPlayModeDiffPass(playMode, diffPass)) {
                value.PlayMode = abpmPlayAsMelodyDiff;
                value.recPassIndex.SetToSinglePass(diffPass);
            }
            return true;
        });
}

TNvx4TextElementType ABC_GetTextFirstElementType(const QString& AText)
{
    TrecNvx4ABCParseInfo_Text info;
    if (!ABC_Parse_WholeText(AText, info) || info.ElementArrayWithParseInfo.empty())
        return stetInvalid;
    return info.ElementArrayWithParseInfo.front().Element.aType;
}
