#pragma once
// The basic symbols of a voice made from the records its reader gives: one
// table from each record kind (note, barline, accompaniment marker, return,
// meter, quoted text) to the factory of its symbol kind, shared by the score
// model, the voices of attached branches and the drawing tools.

#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Symbol.Common.h"

// Whether records of this kind are basic symbols of a voice.
bool ABC_IsBasicSymbolParseInfoType(TNvx4ABCParseInfoType AType);
// The symbol of a voice record, made by its kind's factory and not yet
// updated; nullptr for a record of another kind.
PNvx4Symbol ABC_CreateSymbol_BasicSymbol(const TrecNvx4ABCParseInfo_BasicSymbol& AInfo);
