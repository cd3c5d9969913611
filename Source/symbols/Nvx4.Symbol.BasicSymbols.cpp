#include "Nvx4.Symbol.BasicSymbols.h"

#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Return.h"
#include "Nvx4.Symbol.Text.h"

namespace {

using TBasicSymbolCreator = PNvx4Symbol (*)(const TrecNvx4ABCParseInfo_BasicSymbol& AInfo);

// The symbol of a record whose kind the record's type names.
template <class TInfo, auto ACreate> PNvx4Symbol CreateBasicSymbolOf(const TrecNvx4ABCParseInfo_BasicSymbol& AInfo)
{
    return ACreate(static_cast<const TInfo&>(AInfo));
}

struct TBasicSymbolKind {
    TNvx4ABCParseInfoType ParseInfoType;
    // Null while the kind's symbol class does not exist: its records make no symbol.
    TBasicSymbolCreator Create;
};

// The six kinds a voice holds, and their symbols.
constexpr TBasicSymbolKind BasicSymbolKinds[] = {
    {pitNote, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_Note, ABC_CreateSymbol_Note>},
    {pitBarline, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_Barline, ABC_CreateSymbol_Barline>},
    {pitAccompMarker, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_AccompMarker, ABC_CreateSymbol_AccompMarker>},
    {pitReturn, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_Return, ABC_CreateSymbol_Return>},
    {pitMeter, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_Meter, ABC_CreateSymbol_Meter>},
    {pitText, CreateBasicSymbolOf<TrecNvx4ABCParseInfo_Text, ABC_CreateSymbol_Text>},
};

const TBasicSymbolKind* FindBasicSymbolKind(TNvx4ABCParseInfoType AType)
{
    for (const TBasicSymbolKind& kind : BasicSymbolKinds)
        if (kind.ParseInfoType == AType)
            return &kind;
    return nullptr;
}

} // namespace

bool ABC_IsBasicSymbolParseInfoType(TNvx4ABCParseInfoType AType) { return FindBasicSymbolKind(AType) != nullptr; }

PNvx4Symbol ABC_CreateSymbol_BasicSymbol(const TrecNvx4ABCParseInfo_BasicSymbol& AInfo)
{
    const TBasicSymbolKind* kind = FindBasicSymbolKind(AInfo.Header.aType);
    return kind && kind->Create ? kind->Create(AInfo) : nullptr;
}
