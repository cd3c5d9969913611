/*
 * Turns one line of page-placed symbol text into an item record and writes such records back as
 * text. ABC_Parse_PageItem splits the line at its "=", reads keyword and position from the left
 * side, and uses the keyword's index to pick a reader from PageKindReaders for the parameters on
 * the right. That reader fills its own parse record, and ReadKind then moves the value and the
 * tokens into the item. The keyword list, the enum and the reader table share one order, so a new
 * kind has to enter all three at the same place.
 */
#include "Nvx4.ABC.SectionPage.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ParamReader.h"

#include <algorithm>

namespace {

// A position needs "@" and three parts at least: "@1,0,0".
constexpr int32_t MinPageLocationLength = 6;
// Five fixed parameters and at least one for the text.
constexpr int32_t MemoMinParamCount = 6;
// Width, seven texts, seven line positions and the colour: 1 + 7 + 7 + 1. The automatic colour
// flag would be the seventeenth, so it may be absent.
constexpr int32_t TitleBlockMinParamCount = 16;

// The range from the start of parameter AIndex (read as the character after
// the comma that ends parameter AIndex - 1) to the end of the last
// parameter, trimmed; (-1, 0) when it is blank.
TQkRange RestOfLine(const QString& Text, TRangeSpan AParams, int32_t AIndex)
{
    // The largest end of all parameters, so the text still reaches its full length when the last
    // entry does not have the highest end.
    int32_t last = -1;
    for (const TQkRange& param : AParams)
        last = std::max(last, param.GetEndIndex());
    // The search starts behind the previous parameter, so AIndex must be at least 1 and parameter
    // AIndex - 1 must have a real range. ABC_Parse_Memo passes 5, 6 or 7, after it has read the
    // parameter before.
    const int32_t comma = Text.indexOf(u',', AParams[AIndex - 1].GetEndIndex() + 1);
    if (comma < 0 || comma >= last)
        return TQkRange::Invalid();
    return ABC_TrimRange(Text, TQkRange::Create2(comma + 1, last));
}

// The title block's parameters into its record (see ABC_Parse_TitleBlock).
bool ReadTitleBlockParams(const QString& Text, TNvx4ABCParamReader& p, TrecNvx4SymbolTitleBlock& value)
{
    if (p.Count() < TitleBlockMinParamCount || !p.Number(0, value.LayoutWidth))
        return false;
    // Texts stand at parameters 1 to 7. A blank one gets no token but does not refuse the title
    // block, unlike a position or colour that does not read.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i) {
        const int32_t param = 1 + i;
        value.TitleBuffer.ABCTextArray[i] =
            ABC_GetTextOfRangeWithoutBraces(Text, p.At(param)).left(SectionTitle_MaxTextLength);
        if (p.Has(param))
            p.Took(param, ttString);
    }
    // Positions stand at parameters 8 to 14. The array has an eighth slot, which this loop leaves
    // as it was.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i)
        if (!p.Number(1 + SectionTitleTextItemCount + i, value.TitleBuffer.LinePosArray[i]))
            return false;
    if (!p.Color(1 + 2 * SectionTitleTextItemCount, value.Color))
        return false;
    // Set before the read because the result of that read is ignored: parameter 16 is optional.
    value.bAutoColor = false;
    p.Boolean(2 + 2 * SectionTitleTextItemCount, value.bAutoColor, ttString);
    return true;
}

using TPageKindReader = bool (*)(const QString& Text, TRangeSpan AParams,
                                 TrecNvx4SectiontItemWithParseInfo_Page& AItem, int32_t& AEndIndex);

// Reads one kind's parameters into the item: its record and its tokens.
template <typename TInfo, typename TValue>
bool ReadKind(bool (*ARead)(const QString&, TRangeSpan, TInfo&, int32_t&),
              TValue TrecNvx4SectionItem_Page::*AField, const QString& Text, TRangeSpan AParams,
              TrecNvx4SectiontItemWithParseInfo_Page& AItem, int32_t& AEndIndex)
{
    // The reader works on a local record, so a refusal leaves AItem as it was. On success the
    // symbol's tokens are appended behind the header tokens that ABC_Parse_PageItem has already
    // put there.
    TInfo info;
    if (!ARead(Text, AParams, info, AEndIndex))
        return false;
    AItem.Value.*AField = info.Value;
    TokenItems_AddItems(AItem.ParseInfo.TokenItems, info.Header.TokenItems);
    return true;
}

bool ReadMemoItem(const QString& Text, TRangeSpan AParams, TrecNvx4SectiontItemWithParseInfo_Page& AItem,
                  int32_t& AEndIndex)
{
    return ReadKind(ABC_Parse_Memo, &TrecNvx4SectionItem_Page::Memo, Text, AParams, AItem, AEndIndex);
}

bool ReadTitleBlockItem(const QString& Text, TRangeSpan AParams, TrecNvx4SectiontItemWithParseInfo_Page& AItem,
                        int32_t& AEndIndex)
{
    return ReadKind(ABC_Parse_TitleBlock, &TrecNvx4SectionItem_Page::TitleBlock, Text, AParams, AItem, AEndIndex);
}

// In TNvx4SectionPageItemType order.
constexpr TPageKindReader PageKindReaders[] = {ReadMemoItem, ReadTitleBlockItem};

} // namespace

const QStringList& ABC_SectionPageItemKeywords()
{
    // The index of a keyword is cast to TNvx4SectionPageItemType when reading and taken from it
    // when writing.
    static const QStringList list{"Memo", "TitleBlock"};
    return list;
}

// ---------------------------------------------------------------------------
// Records

void TrecNvx4SectionItem_Page_Header::InitializeToMemo(const TrecNvx4PagePos& ALocation)
{
    aType = spitMemo;
    Location = ALocation;
}

void TrecNvx4SectionItem_Page_Header::InitializeToTitleBlock(const TrecNvx4PagePos& ALocation)
{
    aType = spitTitleBlock;
    Location = ALocation;
}

QString TrecNvx4SectionItem_Page_Header::ToABCText() const
{
    // No separator is needed, since the position text brings its own "@": "Memo@1,20.00,30.00".
    // QStringList::value gives an empty string for an index outside the list instead of asserting.
    return Format("%s%s", ABC_SectionPageItemKeywords().value(aType), Location.ToABCText());
}

void TrecNvx4SectionItem_Page::SetToDefaultForMemo()
{
    // TitleBlock keeps its old content, which has no meaning while the header names a memo.
    Header.SetToDefaultForMemo();
    Memo.SetToDefault();
}

QString TrecNvx4SectionItem_Page::ToABCText() const
{
    return Format("%s = %s", Header.ToABCText(), IsMemo() ? Memo.ToABCText() : TitleBlock.ToABCText());
}

void TrecNvx4SectiontItemWithParseInfo_Page::SetToInvalid()
{
    ParseInfo.SetToInvalid();
    Value.SetToDefaultForMemo();
}

void TrecNvx4ABCParseInfo_Memo::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

void TrecNvx4ABCParseInfo_TitleBlock::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

// ---------------------------------------------------------------------------
// Readers

bool ABC_Parse_PageLocation(const QString& Text, const TQkRange& Range, TrecNvx4PagePos& Location,
                            int32_t& EndIndex)
{
    EndIndex = -1;
    // The order matters: the character at StartIndex may be looked at only once the range is known
    // to lie in the text.
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < MinPageLocationLength || Text[Range.StartIndex] != u'@')
        return false;
    TRangeArray parts;
    ABC_SplitRange(Text, TQkRange::Create2(Range.StartIndex + 1, Range.GetEndIndex()), u',', false, true, parts);
    int32_t page = 0, end = -1;
    float x = 0, y = 0;
    // Comparing end with the end of the first part refuses a page number with something behind it,
    // such as "1x". Location is written after all tests, so it keeps its value on failure.
    if (parts.size() != 3 || parts[0].IsInvalidOrEmpty() || !ABC_ParseInteger(Text, parts[0], page, end) ||
        end != parts[0].GetEndIndex() || page < 1 || !ABC_ParseFloat(Text, parts[1], x, end, true) ||
        !ABC_ParseFloat(Text, parts[2], y, end, true))
        return false;
    // "@2,15.00,10.00" is stored as page 1 at (15, 10).
    Location.Initialize(page - 1, TGPPointF(x, y));
    EndIndex = Range.GetEndIndex();
    return true;
}

bool ABC_Parse_PageItemHeader(const QString& Text, const TQkRange& Range, TrecNvx4SectionItem_Page_Header& Header,
                              int32_t& EndIndex, TNvx4ABCTokenInfoItems& TokenItems)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t kind = -1, kindEnd = -1;
    // kindEnd is the keyword's last character. For "Memo@1,20.00,30.00" starting at 0 it is 3, and
    // the position runs from 4 to 17. A keyword that ends the range has no position and is
    // refused.
    if (!ABC_MatchLongestKeyword(Text, Range, ABC_SectionPageItemKeywords(), true, false, kind, kindEnd) ||
        kindEnd >= Range.GetEndIndex())
        return false;
    const TQkRange locationRange = TQkRange::Create2(kindEnd + 1, Range.GetEndIndex());
    TrecNvx4PagePos location;
    int32_t locationEnd = -1;
    if (!ABC_Parse_PageLocation(Text, locationRange, location, locationEnd))
        return false;
    // Header and tokens are written from here on, when nothing can fail any more, so a refused
    // header leaves both untouched. The token of the whole header comes before the two tokens that
    // lie inside it.
    Header.aType = static_cast<TNvx4SectionPageItemType>(kind);
    Header.Location = location;
    TokenItems_Add(TokenItems, ttSectionPageItemHeader, Range);
    TokenItems_Add(TokenItems, ttSectionItemName, TQkRange::Create2(Range.StartIndex, kindEnd));
    TokenItems_Add(TokenItems, ttPageLocation, locationRange);
    EndIndex = locationEnd;
    return true;
}

bool ABC_Parse_PageItem(const QString& Text, const TQkRange& Range, TrecNvx4SectiontItemWithParseInfo_Page& Item,
                        int32_t& EndIndex)
{
    Item.SetToInvalid();
    EndIndex = -1;
    int32_t equal = -1;
    const TShortRangeArray params = ABC_SplitItemParams(Text, Range, equal);
    if (equal < 0 || params.empty())
        return false;
    // These fields and the header tokens stay in ParseInfo if the kind's reader refuses the
    // parameters later. Callers must go by the result or by EndIndex, which is still -1 then.
    Item.ParseInfo.aType = pitSectionItem_Page;
    Item.ParseInfo.ABCTextRange = Range;
    // With "=" as the first character there is nothing in front of it, and the invalid range makes
    // the header test below fail.
    const TQkRange header =
        equal > Range.StartIndex ? ABC_TrimRange(Text, TQkRange::Create2(Range.StartIndex, equal - 1))
                                 : TQkRange::Invalid();
    TrecNvx4SectionItem_Page_Header headerValue;
    int32_t headerEnd = -1;
    if (header.IsInvalidOrEmpty() ||
        !ABC_Parse_PageItemHeader(Text, header, headerValue, headerEnd, Item.ParseInfo.TokenItems))
        return false;
    int32_t end = -1;
    // The index fits the table because aType comes from a match in the two-entry keyword list.
    if (!PageKindReaders[headerValue.aType](Text, params, Item, end))
        return false;
    // Stored last, so that a title block line with bad parameters still leaves the item as a
    // default memo.
    Item.Value.Header = headerValue;
    EndIndex = end;
    return true;
}

bool ABC_Parse_Memo(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_Memo& Info,
                    int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    // Everything is gathered in this local record, tokens included, and copied to Info at the end.
    // On any failure Info stays invalid, as set above.
    TrecNvx4ABCParseInfo_Memo info;
    info.SetToInvalid();
    TrecNvx4SymbolMemoPrivateOptions& value = info.Value.PrivateOptions;
    TNvx4ABCParamReader p(Text, Params, info.Header.TokenItems);
    int32_t fontUsage = -1, align = -1;
    if (p.Count() < MemoMinParamCount || !p.Number(0, value.LayoutWidth) ||
        !p.Keyword(1, ABC_FontUsageKeywords(), true, fontUsage, ttFontUsage) ||
        !p.Keyword(2, ABC_TextAlignKeywords(), true, align, ttGeneral) || !p.Boolean(3, value.bWithFrame) ||
        !p.Color(4, value.Color))
        return false;
    value.FontUsage = static_cast<TNvx4FontUsage>(fontUsage);
    value.Align = static_cast<TNvx4TextAlignType>(align);
    int32_t textParam = 5;
    // The flag is tried only if another parameter follows it, because the text is required. With
    // exactly six parameters a closing "True" is therefore the memo's text. If parameter 5 is no
    // boolean, the text begins there, so "Hello, world" is kept whole.
    if (p.Count() > 6 && p.Boolean(5, value.bAutoColor)) {
        textParam = 6;
        float coef = 1.0f;
        int32_t coefEnd = -1;
        // The coefficient is looked for only behind a flag that was read, and again only if
        // something is left for the text. It must fill its parameter; otherwise parameter 6
        // already belongs to the text.
        if (p.Count() > 7 && p.Has(6) && ABC_ParseLineSpacingCoef(Text, p.At(6), coef, coefEnd) &&
            coefEnd == p.At(6).GetEndIndex()) {
            value.LineSpacingCoef = coef;
            p.Took(6, ttNumber);
            textParam = 7;
        }
    }
    const TQkRange text = RestOfLine(Text, Params, textParam);
    if (text.IsInvalidOrEmpty())
        return false;
    value.SetABCText(ABC_GetTextOfRange(Text, text));
    TokenItems_Add(info.Header.TokenItems, ttString, text);
    info.Header.aType = pitPageSymbol_Value;
    // From the first parameter to the end of the text, so the header and the "=" lie outside.
    info.Header.ABCTextRange = TQkRange::Create2(Params.front().StartIndex, text.GetEndIndex());
    Info = info;
    EndIndex = text.GetEndIndex();
    return true;
}

bool ABC_Parse_TitleBlock(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_TitleBlock& Info,
                          int32_t& EndIndex)
{
    // Uses the same value type as the memo, so the kind is told by the item's header and not by
    // this record. The lambda captures Text because the title texts are cut out of it.
    return ABC_ReadKindParams(Text, Params, pitPageSymbol_Value, Info, EndIndex,
                              [&Text](TNvx4ABCParamReader& p, TrecNvx4SymbolTitleBlock& value) {
                                  return ReadTitleBlockParams(Text, p, value);
                              });
}
