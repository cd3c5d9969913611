/*
 * Splits a section item's line into parameter ranges and reads them by position into typed fields.
 * The typed reads parse into a local first and touch the caller's field, the token list and the
 * end position only on success. The end position is that of the latest read, so parameters should
 * be read in ascending order, and SetKindHeader called after the last of them.
 */
#include "Nvx4.ABC.ParamReader.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.TextScan.h"

namespace {

// A transform's fields (scales, mirror, italic, rotation), a token each.
constexpr qsizetype TransformTokenCount = 5;

} // namespace

qsizetype ABC_ItemParamsTokenCount(TRangeSpan AParams)
{
    // Counts one token a parameter and lets one of them be a transform: 8 parameters give 8 + 5 -
    // 1 = 12.
    return static_cast<qsizetype>(AParams.size()) + TransformTokenCount - 1;
}

void TNvx4ABCParamReader::Took(int32_t i, TNvx4ABCTokenType AToken)
{
    // The index is not checked here; the typed reads call Has(i) first.
    TokenItems_Add(FTokens, AToken, FParams[i]);
    FLastEnd = FParams[i].GetEndIndex();
}

bool TNvx4ABCParamReader::Number(int32_t i, float& AValue)
{
    float v = 0;
    int32_t end = -1;
    return Has(i) && ABC_ParseFloat(FText, At(i), v, end, true) && Store(i, ttNumber, AValue, v);
}

bool TNvx4ABCParamReader::Integer(int32_t i, int32_t& AValue)
{
    int32_t v = 0;
    int32_t end = -1;
    // The integer parser stops at the first character that does not belong, so without the
    // comparison of ends "12x" would read as 12.
    return Has(i) && ABC_ParseInteger(FText, At(i), v, end) && end == At(i).GetEndIndex() &&
           Store(i, ttNumber, AValue, v);
}

bool TNvx4ABCParamReader::Boolean(int32_t i, bool& AValue, TNvx4ABCTokenType AToken)
{
    bool v = false;
    int32_t end = -1;
    return Has(i) && ABC_ParseBoolean(FText, At(i), v, end, true) && end == At(i).GetEndIndex() &&
           Store(i, AToken, AValue, v);
}

bool TNvx4ABCParamReader::Color(int32_t i, TGPColor& AValue)
{
    uint32_t v = 0;
    int32_t end = -1;
    return Has(i) && ABC_ParseColor(FText, At(i), v, end) && Store(i, ttGeneral, AValue, TGPColor(v));
}

bool TNvx4ABCParamReader::Ocupy(int32_t i, TNvx4AttachmentsOcupyTypes& AValue)
{
    TNvx4AttachmentsOcupyTypes sides;
    int32_t end = -1;
    return Has(i) && ABC_ParseDirectionSet(FText, At(i), sides, end) && end == At(i).GetEndIndex() &&
           Store(i, ttOcupy, AValue, sides);
}

bool TNvx4ABCParamReader::Transform(int32_t i, TrecNvx4SymbolTransform2& AValue)
{
    TrecNvx4SymbolTransform2 v;
    int32_t end = -1;
    // Collected apart, so that a transform failing halfway adds nothing to FTokens. Store is not
    // used because it would add one token for the whole group instead of one per field.
    TNvx4ABCTokenInfoItems tokens;
    if (!Has(i) || !ABC_Parse_SymbolTransform(FText, At(i), v, tokens, end) || end != At(i).GetEndIndex())
        return false;
    AValue = v;
    TokenItems_AddItems(FTokens, tokens);
    FLastEnd = end;
    return true;
}

bool TNvx4ABCParamReader::Keyword(int32_t i, const QStringList& AKeywords, bool bWholeWord, int32_t& AIndex,
                                  TNvx4ABCTokenType AToken)
{
    int32_t index = -1, end = -1;
    if (!Has(i) || !ABC_MatchLongestKeyword(FText, At(i), AKeywords, true, false, index, end))
        return false;
    // Without bWholeWord, text after the keyword is accepted, and Store still marks the whole
    // parameter as read.
    if (bWholeWord && end != At(i).GetEndIndex())
        return false;
    return Store(i, AToken, AIndex, index);
}

void TNvx4ABCParamReader::SetKindHeader(TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                                        TNvx4ABCParseInfoType AType) const
{
    AHeader.aType = AType;
    // Runs from the first parameter, read or not, to the latest one read, so skipped optional
    // parameters in between are included.
    AHeader.ABCTextRange = FParams.empty() ? TQkRange::Invalid() : TQkRange::Create2(FParams.front().StartIndex, FLastEnd);
}

TShortRangeArray ABC_SplitItemParams(const QString& Text, const TQkRange& ALine, int32_t& AEqualPos)
{
    TShortRangeArray params;
    // The "=" by a search for the one character (every item line is split here).
    const qsizetype equal =
        ABC_RangeIsValid(Text, ALine) ? QStringView(Text).mid(ALine.StartIndex, ALine.Length).indexOf(u'=') : -1;
    // The search counts from the line's start: a line at 20 with "=" five characters in gives 25.
    AEqualPos = equal < 0 ? -1 : ALine.StartIndex + static_cast<int32_t>(equal);
    // With "=" as the last character the list stays empty but AEqualPos is set, which tells such a
    // line from one without "=".
    if (AEqualPos >= 0 && AEqualPos < ALine.GetEndIndex())
        ABC_SplitRange(Text, TQkRange::Create2(AEqualPos + 1, ALine.GetEndIndex()), u',', true, true, params);
    return params;
}
