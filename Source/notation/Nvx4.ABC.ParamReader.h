#pragma once
// The reading of a comma-separated parameter list of a section item (an
// attachment or a page symbol): each typed read takes one whole parameter,
// stores the value only when it reads, adds the parameter's token and moves
// the end of what was read to the parameter's end. A parameter that does not
// read leaves its field alone, so an optional one simply keeps its default.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

// About how many tokens reading the parameters adds at most: one a
// parameter, and a transform's fields besides.
qsizetype ABC_ItemParamsTokenCount(TRangeSpan AParams);

class TNvx4ABCParamReader {
public:
    TNvx4ABCParamReader(const QString& AText, TRangeSpan AParams, TNvx4ABCTokenInfoItems& ATokens)
        : FText(AText), FParams(AParams), FTokens(ATokens)
    {
    }

    int32_t Count() const { return static_cast<int32_t>(FParams.size()); }
    // A non-blank parameter at that position.
    bool Has(int32_t i) const { return i >= 0 && i < Count() && FParams[i].IsNonEmpty(); }
    const TQkRange& At(int32_t i) const { return FParams[i]; }
    // The last character of the last parameter read; -1 before any.
    int32_t LastEnd() const { return FLastEnd; }

    // Room for the tokens of every parameter at once, after those the list
    // holds, for a kind whose parameters mostly all read.
    void ReserveTokens() { FTokens.reserve(FTokens.size() + ABC_ItemParamsTokenCount(FParams)); }
    // Marks parameter i read, with its token.
    void Took(int32_t i, TNvx4ABCTokenType AToken);

    // A number filling the whole parameter.
    bool Number(int32_t i, float& AValue);
    // An integer filling the whole parameter (64-bit accumulation, no overflow).
    bool Integer(int32_t i, int32_t& AValue);
    // "true", "false", "1" or "0" in any case, filling the whole parameter.
    bool Boolean(int32_t i, bool& AValue, TNvx4ABCTokenType AToken = ttBool);
    // "$" and eight hexadecimal digits.
    bool Color(int32_t i, TGPColor& AValue);
    // "[" and any of the letters U, D, L, R, then "]".
    bool Ocupy(int32_t i, TNvx4AttachmentsOcupyTypes& AValue);
    // A brace group of scales, mirror, italic and rotation (one token per field).
    bool Transform(int32_t i, TrecNvx4SymbolTransform2& AValue);
    // The longest keyword of the list at the parameter's start, any case;
    // with bWholeWord it must fill the whole parameter.
    bool Keyword(int32_t i, const QStringList& AKeywords, bool bWholeWord, int32_t& AIndex,
                 TNvx4ABCTokenType AToken);

    // The kind record's header: of that type, over the parameters read.
    void SetKindHeader(TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCParseInfoType AType) const;

private:
    template <typename T>
    bool Store(int32_t i, TNvx4ABCTokenType AToken, T& ADest, const T& AValue)
    {
        ADest = AValue;
        Took(i, AToken);
        return true;
    }

    const QString& FText;
    TRangeSpan FParams;
    TNvx4ABCTokenInfoItems& FTokens;
    int32_t FLastEnd = -1;
};

// The parameters after the first "=" of a section item line, split at ","
// with brace groups kept whole and each trimmed; empty when the line has no
// "=" or nothing after it. AEqualPos is the "=" (-1 without one).
TShortRangeArray ABC_SplitItemParams(const QString& Text, const TQkRange& ALine, int32_t& AEqualPos);

// The frame of a kind's parameter reader: AInfo (a parse header and a
// Value) and AEndIndex neutral first, but for the tokens AInfo's list
// already holds; AReadValue(reader, value) reads the value from the kind's
// default and answers whether the required parameters read; on success
// AInfo gets the value with a header of AType over the parameters read,
// the parameters' tokens added after the tokens it held, and AEndIndex the
// last of them. A caller whose item line holds more than these parameters
// thus has the kind's tokens read into its own list, and no second list is
// made and copied over.
template <typename TInfo, typename TReadValue>
bool ABC_ReadKindParams(const QString& Text, TRangeSpan AParams, TNvx4ABCParseInfoType AType, TInfo& AInfo,
                        int32_t& AEndIndex, TReadValue AReadValue)
{
    TInfo info;
    info.SetToInvalid();
    info.Header.TokenItems = std::move(AInfo.Header.TokenItems);
    const qsizetype held = info.Header.TokenItems.size();
    AInfo.SetToInvalid();
    AEndIndex = -1;
    TNvx4ABCParamReader p(Text, AParams, info.Header.TokenItems);
    if (!AReadValue(p, info.Value)) {
        info.Header.TokenItems.truncate(held);
        AInfo.Header.TokenItems = std::move(info.Header.TokenItems);
        return false;
    }
    p.SetKindHeader(info.Header, AType);
    AInfo = std::move(info);
    AEndIndex = p.LastEnd();
    return true;
}
