#pragma once
// Where the parts of one voice symbol lie in the document text, read from
// its parse header: the token of each part, the characters of the symbol by
// kind, the place a missing part is written at, and the single marks of its
// arcs. The score model and the attached branches both map their symbols to
// text through these, so an edit of either writes the same characters.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.TextScan.h"

#include <functional>
#include <vector>

// The token of the symbol itself without its control options: the pure
// barline, the marker, the meters, the text or the return; ttUnknown for a
// note and any other kind.
TNvx4ABCTokenType ABCSymbol_GetOwnTokenType(TNvx4ABCParseInfoType AType);
// The range of the header's first token of that type; invalid when none.
TQkRange ABCSymbol_GetTokenRange(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCTokenType AType);
// The symbol's own characters: for a note the hull of its pitches,
// duration, grace, articulations and control options; for another kind its
// own token; invalid when there is none.
TQkRange ABCSymbol_GetSymbolRange(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader);
// The range of the token, or the empty range where that part is written
// when it is missing: a note's duration after its pitches, grace at its
// pitches, articulations at its grace (else its pitches), arc starts at the
// start of its whole text, arc ends after it, control options after its
// duration (else pitches); another kind's control options after its own
// token (else its whole text). Invalid for any other missing part.
TQkRange ABCSymbol_GetTokenRangeOrInsertPos(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                                            TNvx4ABCTokenType AType);
// The arc start of depth ADepth among a note's arc starts; invalid when none.
TQkRange ABCArcStartings_GetMarkRange(const TNvx4ABCArcStartingsInfoArray& AArcStartings, int32_t ADepth);
// The one character closing the arc of depth ADepth among the arc ends
// written after a note (they close from the innermost out); invalid when
// the depth lies outside them.
TQkRange ABCArcEndings_GetMarkRange(const TQkRange& AArcEndings, int32_t ADepth);
// What deleting one symbol must delete with it: AWholeRange (the symbol's
// text), then for every arc that starts on ABasicIndex its end mark and for
// every arc that ends there its start mark, as AMark answers them
// (bEnd: the end mark; invalid marks left out), sorted by start, last first.
TRangeArray ABCArcs_GetRangesWithOtherEnds(
    const TQkRange& AWholeRange, const std::vector<TrecNvx4ArcInfoItem>& AArcs, int32_t ABasicIndex,
    const std::function<TQkRange(const TrecNvx4ArcInfoItem& AArc, bool bEnd)>& AMark);
