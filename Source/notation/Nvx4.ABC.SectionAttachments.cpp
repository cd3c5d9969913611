/*
 * Reads and writes the lines of the .Attachments section and supplies the default items that
 * editing starts from. A line is split at its "=": the left side gives a kind, a location and an
 * offset, and the kind then picks the parameter reader that fills in one value. That value lands
 * in a variant whose index has to equal the kind in the header, so the keywords, default offsets,
 * readers and variant alternatives share one order. The compact item's getters, copy and writer
 * compare index and kind before using the value, because a line that fails after its header can
 * leave them different. The wide record, with a field per kind, is read through the compact item
 * and filled by CopyTo.
 */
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

// The tokens of an item line's header: the header, its kind, location and offset.
constexpr qsizetype AttachmentsHeaderTokenCount = 4;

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
using TKindItemReader = bool (*)(const QString& Text, TRangeSpan AParams,
                                 TrecNvx4AttachmentsItemWithParseInfo& AItem, int32_t& AEndIndex);

// Reads one kind's parameters with ARead, the kind's own reader, and moves
// its value into the item as the alternative of its kind (a branch's value
// onto the heap). The reader adds the parameters' tokens to the item's own
// list, after the header's, in the room made for them.
template <TNvx4SectionAttachmentsItemType AKind, typename TInfo>
bool ReadKind(bool (*ARead)(const QString&, TRangeSpan, TInfo&, int32_t&), const QString& Text,
              TRangeSpan AParams, TrecNvx4AttachmentsItemWithParseInfo& AItem, int32_t& AEndIndex)
{
    // The kind's reader knows only its own parse record, so the item's token list is lent to that
    // record for the call. TInfo is deduced from the reader passed in.
    TInfo info;
    info.Header.TokenItems = std::move(AItem.ParseInfo.TokenItems);
    int32_t end = -1;
    const bool bRead = ARead(Text, AParams, info, end);
    // Handed back before the result is tested: on a refusal the list would otherwise be destroyed
    // with info, and the item would lose the tokens of a header that did read.
    AItem.ParseInfo.TokenItems = std::move(info.Header.TokenItems);
    if (!bRead)
        return false;
    // AKind serves as the variant index, so the order of TValue's alternatives must follow the
    // enum. Until this point the item keeps the alternative it had, which is why a refused line
    // does not hold a half-read value.
    if constexpr (AKind == satitBranch)
        AItem.Value.Value.emplace<AKind>(std::make_unique<TrecNvx4SymbolAttachBranchValue>(std::move(info.Value)));
    else
        AItem.Value.Value.emplace<AKind>(std::move(info.Value));
    // Written on success only; after a refusal the caller's end index is unchanged.
    AEndIndex = end;
    return true;
}

// ReadKind as a plain reader of one kind, for the table below.
template <TNvx4SectionAttachmentsItemType AKind, auto ARead>
bool ReadKindItem(const QString& Text, TRangeSpan AParams, TrecNvx4AttachmentsItemWithParseInfo& AItem,
                  int32_t& AEndIndex)
{
    // ARead is a template argument rather than a parameter. That gives the instantiations one
    // common signature although their parse records differ, so their addresses fit in one table.
    return ReadKind<AKind>(ARead, Text, AParams, AItem, AEndIndex);
}

// The value of kind AKind in AItem, or the kind's default.
template <TNvx4SectionAttachmentsItemType AKind, typename TValue>
const TValue& KindValue(const TrecNvx4AttachmentsItem& AItem, TValue TrecNvx4SectionItem_Attachments::*AField)
{
    // Both tests are needed. An item whose header read as Arc but whose parameters were refused
    // has kind 2 and still the text alternative at index 0; std::get for Arc would throw there,
    // and the default is returned instead. For a branch the pointer must not be null, which holds
    // for what ReadKind stores.
    if (AItem.Header.aType == AKind && AItem.Value.index() == AKind) {
        if constexpr (AKind == satitBranch)
            return *std::get<AKind>(AItem.Value);
        else
            return std::get<AKind>(AItem.Value);
    }
    // Static, so the returned reference stays valid after the call. It is built on the first miss
    // and shared by later ones of the same instantiation, hence const.
    static const TrecNvx4SectionItem_Attachments defaults;
    return defaults.*AField;
}

// An integer from AMin to AMax filling the whole parameter.
bool IntegerIn(const QString& text, TNvx4ABCParamReader& p, int32_t i, int32_t AMin, int32_t AMax, int32_t& AValue)
{
    // The end test refuses a number followed by other characters, since parsing then stops before
    // the parameter's last character. With the range 0 to 99, 99 passes and 100 is refused.
    int32_t v = 0;
    int32_t end = -1;
    if (!p.Has(i) || !ABC_ParseInteger(text, p.At(i), v, end) || end != p.At(i).GetEndIndex() || v < AMin ||
        v > AMax)
        return false;
    // Reached only after the checks have passed, so a refused parameter neither changes the
    // caller's variable nor adds a token.
    AValue = v;
    p.Took(i, ttGeneral);
    return true;
}

// The inside of a brace group filling the whole parameter (nesting counted).
bool BraceGroup(const QString& text, TNvx4ABCParamReader& p, int32_t i, TNvx4ABCTokenType AToken, QString& AInside)
{
    // A blank parameter arrives as (-1, 0), so this must come before the character at its start
    // index is looked at.
    if (!p.Has(i))
        return false;
    const TQkRange& range = p.At(i);
    // The brace that closes the first one has to be the parameter's last character. "{a{b}c}"
    // passes; "{a}{b}" is refused, because its first group closes at offset 2 while the parameter
    // ends at offset 5.
    if (text[range.StartIndex] != u'{' ||
        ABC_FindMatchingClose(text, range, QStringLiteral("{"), QStringLiteral("}")) != range.GetEndIndex())
        return false;
    // Drops the two outer braces: "{abc}" has length 5 and gives the 3 characters from offset 1.
    // "{}" gives an empty text and still counts as a group, so a caller that needs content has to
    // test for it.
    AInside = text.mid(range.StartIndex + 1, range.Length - 2);
    p.Took(i, AToken);
    return true;
}

// The reader of each kind, in kind order.
constexpr std::array<TKindItemReader, SectionAttachmentsItemTypeCount> KindItemReaders{{
    ReadKindItem<satitText, ABC_Parse_AttachText>,
    ReadKindItem<satitFangZi, ABC_Parse_AttachFangZi>,
    ReadKindItem<satitArc, ABC_Parse_AttachArc>,
    ReadKindItem<satitDynamic, ABC_Parse_AttachDynamic>,
    ReadKindItem<satitOften, ABC_Parse_AttachOften>,
    ReadKindItem<satitExtend, ABC_Parse_AttachExtend>,
    ReadKindItem<satitBranch, ABC_Parse_AttachBranch>,
    ReadKindItem<satitBrace, ABC_Parse_AttachBrace>,
}};

} // namespace

const QStringList& ABC_SectionAttachmentsItemKeywords()
{
    // The header reader casts a keyword's position in this list straight to the kind, and the
    // writer looks the keyword up by kind. A keyword out of enum order would therefore change what
    // existing lines mean.
    static const QStringList list{"Text", "FangZi", "Arc", "Dynamic", "Often", "Extend", "Branch", "Brace"};
    return list;
}

// ---------------------------------------------------------------------------
// Header

void TrecNvx4SectionItem_Attachments_Header::SetToDefaultFor(TNvx4SectionAttachmentsItemType AType)
{
    aType = AType;
    HorzLocation.SetToDefault();
    // The kind may be 255 or another value past Brace, which would index beyond the table; such a
    // kind gets a default point instead.
    OffsetCoef = AType <= satitBrace ? DefaultOffsetCoefs[AType] : TGPPointF();
}

void TrecNvx4SectionItem_Attachments_Header::InitializeToText(const TrecNvx4HorzLocation& AHorzLocation)
{
    // The default comes first because it also resets the location; in the other order the caller's
    // location would be lost.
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
    // Set last, since the text default has just written satitText into the kind. The location and
    // offset remain those of a default text.
    aType = SectionAttachmentsItemType_Invalid;
}

QString TrecNvx4SectionItem_Attachments_Header::ToABCText() const
{
    // The three parts are joined without blanks because the header reader expects each to start
    // right after the previous one, as in "Text@1,2(0.00,-2.50)". For the kind 255,
    // QStringList::value gives an empty string, so only the location and the offset are written.
    return Format("%s%s%s", ABC_SectionAttachmentsItemKeywords().value(aType), HorzLocation.ToABCText(),
                  PointF_ToABCText(OffsetCoef));
}

// ---------------------------------------------------------------------------
// Item

void TrecNvx4SectionItem_Attachments::SetToDefaultForText()
{
    // Only the header and the field of the chosen kind are reset here and in the defaults below.
    // The fields of the other kinds keep what they held, so they must not be read without checking
    // the kind.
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
    // The row's offset replaces the (0, 0) that the header default has just set, so it has to come
    // second. When there is no row for the type, (0, 0) stays.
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
    // Comes after the text default, which would otherwise turn the kind back to satitText.
    Header.aType = SectionAttachmentsItemType_Invalid;
}

void TrecNvx4SectionItem_Attachments::InitializeToText(const QString& AText, TNvx4FontUsage AFontUsage,
                                                       float OffsetCoefX, float OffsetCoefY, float AScaleX,
                                                       float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy)
{
    // Resets the location as well as the style, so a caller that wants another location has to set
    // it after this call.
    SetToDefaultForText();
    Header.OffsetCoef = TGPPointF(OffsetCoefX, OffsetCoefY);
    Text.InitializeToNormalText(AText, AFontUsage, AOcupy);
    // InitializeToNormalText takes no scales, so they are written into the transform afterwards.
    // For an extend item the scales are arguments of its Initialize.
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
    // Trusts the header alone: the field it names is written whether or not it was filled. A kind
    // past Brace yields an empty text, and ToABCText then ends the line after "= ".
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
    // The value's kind becomes satitText, not 255, so IsInvalid() on the value is false
    // afterwards; that nothing was read shows in ParseInfo.
    Value.SetToDefaultForText();
}

// ---------------------------------------------------------------------------
// The item as the section keeps it

const TrecNvx4SymbolAttachText& TrecNvx4AttachmentsItem::GetText() const
{
    // The reference points either into this item or at the shared default. In the first case it
    // lasts only until the item's value is replaced, moved or destroyed; this holds for the
    // getters below too.
    return KindValue<satitText>(*this, &TrecNvx4SectionItem_Attachments::Text);
}

const TrecNvx4SymbolAttachFangZi& TrecNvx4AttachmentsItem::GetFangZi() const
{
    return KindValue<satitFangZi>(*this, &TrecNvx4SectionItem_Attachments::FangZi);
}

const TrecNvx4SymbolAttachArc& TrecNvx4AttachmentsItem::GetArc() const
{
    return KindValue<satitArc>(*this, &TrecNvx4SectionItem_Attachments::Arc);
}

const TrecNvx4SymbolAttachDynamic& TrecNvx4AttachmentsItem::GetDynamic() const
{
    return KindValue<satitDynamic>(*this, &TrecNvx4SectionItem_Attachments::ADynamic);
}

const TrecNvx4SymbolAttachOften& TrecNvx4AttachmentsItem::GetOften() const
{
    return KindValue<satitOften>(*this, &TrecNvx4SectionItem_Attachments::Often);
}

const TrecNvx4SymbolAttachExtend& TrecNvx4AttachmentsItem::GetExtend() const
{
    return KindValue<satitExtend>(*this, &TrecNvx4SectionItem_Attachments::Extend);
}

const TrecNvx4SymbolAttachBranchValue& TrecNvx4AttachmentsItem::GetBranch() const
{
    // The reference is to the value on the heap, not to the pointer in the variant.
    return KindValue<satitBranch>(*this, &TrecNvx4SectionItem_Attachments::Branch);
}

const TrecNvx4SymbolAttachBrace& TrecNvx4AttachmentsItem::GetBrace() const
{
    return KindValue<satitBrace>(*this, &TrecNvx4SectionItem_Attachments::Brace);
}

void TrecNvx4AttachmentsItem::CopyTo(TrecNvx4SectionItem_Attachments& ARecord) const
{
    ARecord.Header = Header;
    // Without this test the getters would hand out their defaults for a mismatched item, and those
    // would overwrite the record's field. With it, such an item passes on its header only.
    if (Value.index() != Header.aType)
        return;
    switch (Header.aType) {
    case satitText: ARecord.Text = GetText(); break;
    case satitFangZi: ARecord.FangZi = GetFangZi(); break;
    case satitArc: ARecord.Arc = GetArc(); break;
    case satitDynamic: ARecord.ADynamic = GetDynamic(); break;
    case satitOften: ARecord.Often = GetOften(); break;
    case satitExtend: ARecord.Extend = GetExtend(); break;
    case satitBranch: ARecord.Branch = GetBranch(); break;
    case satitBrace: ARecord.Brace = GetBrace(); break;
    default: break;
    }
}

QString TrecNvx4AttachmentsItem::ToABCText() const
{
    // One lambda serves both forms of alternative: the requires test picks the branch's pointer,
    // which may be null and then gives an empty text, while the other kinds are called directly.
    const auto text = [](const auto& AValue) {
        if constexpr (requires { AValue->ToABCText(); })
            return AValue ? AValue->ToABCText() : QString();
        else
            return AValue.ToABCText();
    };
    // The header and the value can disagree after a refused line. An Arc header over the text
    // alternative is written as the Arc header and " = " with nothing after it, rather than with a
    // text's parameters.
    const QString value = Value.index() == Header.aType ? std::visit(text, Value) : QString();
    return Format("%s = %s", Header.ToABCText(), value);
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
    // The same three arguments as in SetToDefaultForAddFangZi, so an invalid parse record and a
    // newly added item start from the same value.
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

// Assigning a fresh record first brings back the member defaults: setAdd, -1 for AttachTo and
// AttachIndexToChange, and false for bWithinSymbolEdit. Nothing from an earlier edit carries over,
// in this method or in the ones for the other kinds; the default item is then set on top.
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
    // The offset comes from the mark's row as well, so the type must be known here and cannot
    // simply be changed in the record later.
    Value.SetToDefaultForOften(AItemType);
}

void TrecNvx4FormInfo_EditAttachments::SetToDefaultForAddBrace()
{
    *this = TrecNvx4FormInfo_EditAttachments();
    Value.SetToDefaultForBrace();
}

bool TrecNvx4FormInfo_EditAttachments::IsNormalTextOnly() const
{
    // The kind is tested first because the Text field exists for items of other kinds too, where
    // its content means nothing.
    return Value.IsText() && Value.Text.IsNormalTextOnly();
}

// ---------------------------------------------------------------------------
// Readers

bool ABC_Parse_AttachmentsHeader(const QString& Text, const TQkRange& Range,
                                 TrecNvx4SectionItem_Attachments_Header& Header, int32_t& EndIndex,
                                 TNvx4ABCTokenInfoItems& TokenItems)
{
    // Done before the first test, so on a failure the header has the kind 255 and the end index is
    // -1. The token list is added to only after the three parts have read.
    Header.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t last = Range.GetEndIndex();
    // Every attachment line begins with its kind.
    static const TNvx4KeywordsByFirstChar kinds(ABC_SectionAttachmentsItemKeywords());
    int32_t kind = -1, kindEnd = -1;
    // At least one character must follow the keyword, since the location starts right behind it.
    // In "Text@1,2(0.00,-2.50)" the keyword ends at 3, the location runs from 4 to 7 and the
    // offset from 8 to 19.
    if (!kinds.MatchLongest(Text, Range, false, kind, kindEnd) || kindEnd >= last)
        return false;
    // The location and the offset are read into locals and copied to Header together at the end,
    // so a bad offset does not leave a header with only its kind and location filled in.
    TrecNvx4HorzLocation location;
    int32_t locationEnd = -1;
    if (!ABC_Parse_HorzLocation(Text, TQkRange::Create2(kindEnd + 1, last), location, locationEnd) ||
        locationEnd >= last)
        return false;
    TGPPointF offset;
    int32_t offsetEnd = -1;
    if (!ABC_Parse_PointF(Text, TQkRange::Create2(locationEnd + 1, last), offset, offsetEnd))
        return false;
    // The cast holds because the matched index comes from the keyword list, which has one entry
    // per kind in enum order.
    Header.aType = static_cast<TNvx4SectionAttachmentsItemType>(kind);
    Header.HorzLocation = location;
    Header.OffsetCoef = offset;
    // The whole header goes first, followed by the parts inside it from left to right. These four
    // tokens are what AttachmentsHeaderTokenCount stands for, so adding one here means raising
    // that constant.
    TokenItems_Add(TokenItems, ttSectionAttachmentsItemHeader, Range);
    TokenItems_Add(TokenItems, ttSectionItemName, TQkRange::Create2(Range.StartIndex, kindEnd));
    TokenItems_Add(TokenItems, ttHorzLocation, TQkRange::Create2(kindEnd + 1, locationEnd));
    TokenItems_Add(TokenItems, ttOffset, TQkRange::Create2(locationEnd + 1, offsetEnd));
    EndIndex = offsetEnd;
    return true;
}

bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range, TrecNvx4AttachmentsItemWithParseInfo& Item,
                               int32_t& EndIndex)
{
    // The item may be reused, so header, value and parse data are reset together. Emplacing the
    // text alternative also frees a branch value from an earlier reading and makes the index agree
    // with the text header.
    Item.Value.Header.SetToDefaultForText();
    Item.Value.Value.emplace<satitText>();
    Item.ParseInfo.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t equal = -1;
    const TShortRangeArray params = ABC_SplitItemParams(Text, Range, equal);
    if (equal < 0)
        return false;
    // Set once an "=" has been found. A line without one keeps an invalid ParseInfo, while a line
    // that fails further on still carries its type and range.
    Item.ParseInfo.aType = pitSectionItem_Attachments;
    Item.ParseInfo.ABCTextRange = Range;
    // Reserved before the header adds its tokens, since the same list is then moved through the
    // kind's reader and back.
    Item.ParseInfo.TokenItems.reserve(AttachmentsHeaderTokenCount + ABC_ItemParamsTokenCount(params));
    // With "=" as the first character there is nothing before it, and the end would lie before the
    // start, so an empty range is used. Otherwise trimming removes the blank before "=": in
    // "Text@1,2(0.00,-2.50) = ..." the "=" is at 21 and the header becomes 0 to 19.
    const TQkRange header =
        equal > Range.StartIndex ? ABC_TrimRange(Text, TQkRange::Create2(Range.StartIndex, equal - 1)) : TQkRange();
    int32_t headerEnd = -1;
    if (header.IsInvalidOrEmpty() ||
        !ABC_Parse_AttachmentsHeader(Text, header, Item.Value.Header, headerEnd, Item.ParseInfo.TokenItems))
        return false;
    // A header that read has a kind from 0 to 7, so the index lies inside the table. This must
    // stay behind the header check, because a failed header has the kind 255.
    const TKindItemReader read = KindItemReaders[Item.Value.Header.aType];
    int32_t end = -1;
    // On a refusal the header keeps the kind that was read while the value stays the default text;
    // users of the item recognise this by comparing the variant's index with the kind.
    if (!read || params.empty() || !read(Text, params, Item, end))
        return false;
    EndIndex = end;
    return true;
}

bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range,
                               TrecNvx4SectiontItemWithParseInfo_Attachments& Item, int32_t& EndIndex)
{
    Item.SetToInvalid();
    // The line is read into the compact item and then transferred, so both overloads accept and
    // refuse the same lines.
    TrecNvx4AttachmentsItemWithParseInfo read;
    const bool bRead = ABC_Parse_AttachmentsItem(Text, Range, read, EndIndex);
    // What was read of a line that failed is its header.
    Item.Value.Header = read.Value.Header;
    // Only the field of the kind is filled; the others stay as they were before the call, apart
    // from Text, which SetToInvalid has reset.
    if (bRead)
        read.Value.CopyTo(Item.Value);
    // Taken over on failure too, so the caller still gets the range and the tokens gathered up to
    // that point.
    Item.ParseInfo = std::move(read.ParseInfo);
    return bRead;
}

bool ABC_Parse_AttachText(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachText& Info,
                          int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Text, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachText& value) {
                              TNvx4FontUsage fontUsage = fuDefault;
                              // The required parameters are checked before anything is stored in
                              // value, so a refusal here leaves the value untouched.
                              if (p.Count() < 2 || !p.Has(0) || !ABC_ParseFontUsage(Text, p.At(0), fontUsage) ||
                                  !p.Has(1))
                                  return false;
                              p.ReserveTokens();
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
                              // With exactly five parameters there is no index 5, so the false set
                              // above stays. With six or more, a flag that reads decides: in
                              // "AttachText1, rit., {}, [], $FF000000, True, False" the colour at
                              // index 4 is followed by True, and automatic colour stays on.
                              p.Boolean(5, value.bAutoColor);
                              p.Boolean(6, value.bHide);
                              return true;
                          });
}

bool ABC_Parse_AttachFangZi(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachFangZi& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_FangZi, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachFangZi& value) {
                              int32_t end = -1;
                              // The third place has to exist, but its text may be blank. A single
                              // keyword such as "Full" sets both the type and the continue style.
                              if (p.Count() < 3 || !p.Has(0) ||
                                  !ABC_ParseFangZiTypeAndStyle(Text, p.At(0), value.FangZiType,
                                                               value.ContinueStyle, end))
                                  return false;
                              p.Took(0, ttLineSymbolContinueStyle);
                              // The length is required, so one that does not read refuses the
                              // line, unlike the optional parameters further down.
                              if (!p.Number(1, value.Length))
                                  return false;
                              value.SetText(ABC_GetTextOfNonEmptyRange(Text, p.At(2)));
                              // A blank text has no characters for a token to cover.
                              if (p.Has(2))
                                  p.Took(2, ttString);
                              p.Boolean(3, value.bOcupy);
                              p.Boolean(4, value.bAutoAlign);
                              // Unlike in the text reader, a colour that ends the line leaves
                              // bAutoColor as it was.
                              p.Color(5, value.Color);
                              p.Boolean(6, value.bAutoColor);
                              return true;
                          });
}

bool ABC_Parse_AttachExtend(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachExtend& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Lyric, Info, EndIndex,
                          [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachExtend& value) {
                              // Parsed only to find out whether the list reads; data is then
                              // dropped and the characters themselves are stored, so writing the
                              // line gives back the original spelling.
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

bool ABC_Parse_AttachBranch(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachBranch& Info,
                            int32_t& EndIndex)
{
    return ABC_ReadKindParams(
        Text, Params, pitSectionItem_Attachments_Branch, Info, EndIndex,
        [&](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachBranchValue& value) {
            // Collected in locals so that the meter, the start and the voice are stored only when
            // the five required parameters have passed. The checks run from left to right and stop
            // at the first failure, which also keeps the tokens in line order.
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
            // Read into a local, so a style that does not parse cannot disturb the default in
            // value; the font usage below works the same way.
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
            // The text is kept because it is examined twice: here for the current keywords and,
            // after bHide, for the older ones, which this first look leaves without effect.
            const QString playMode = p.Has(13) ? ABC_GetTextOfRange(Text, p.At(13)) : QString();
            if (ABC_ParseAttachBranchPlayMode(playMode, value.PlayMode))
                p.Took(13, ttGeneral);
            if (p.Has(14)) {
                value.recPassIndex.FromABCText(ABC_GetTextOfRange(Text, p.At(14)));
                p.Took(14, ttGeneral);
            }
            int32_t diffPass = -1;
            // What counts is that bHide can be read, not whether it is true. This has to come last
            // because SetToSinglePass replaces the passes read from index 14: "PlayModeAsDiff2" at
            // index 13 with a bHide at index 15 ends as abpmPlayAsMelodyDiff on a single pass,
            // whatever index 14 said.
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
    // The emptiness test guards front(), which is undefined on an empty list; a text can read
    // successfully and still have no element.
    if (!ABC_Parse_WholeText(AText, info) || info.ElementArrayWithParseInfo.empty())
        return stetInvalid;
    return info.ElementArrayWithParseInfo.front().Element.aType;
}
