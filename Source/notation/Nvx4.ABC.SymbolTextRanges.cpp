// Text ranges of the parts of a voice symbol.

#include "Nvx4.ABC.SymbolTextRanges.h"

#include <algorithm>

namespace {

// A zero-length range marks a place between characters: text written there goes in front of the
// character now at APos.
TQkRange EmptyAt(int32_t APos) { return TQkRange::Create(APos, 0); }

// The empty range just after a token, or after AOtherwise when it is absent.
TQkRange EmptyAfter(const TQkRange& AToken, const TQkRange& AOtherwise)
{
    // GetEndIndex is the index of the last character, so one more is the first free place: a token
    // at 4 with length 3 ends at 6 and gives 7.
    return EmptyAt((AToken.IsValid() ? AToken : AOtherwise).GetEndIndex() + 1);
}

// The first token of each kind a note's insert positions are found from,
// gathered in one walk over its tokens.
struct TNoteTokenRanges {
    // Kept apart from the three below because the wanted type may be one of them.
    TQkRange Wanted = TQkRange::Invalid();
    TQkRange Pitches = TQkRange::Invalid();
    TQkRange Duration = TQkRange::Invalid();
    TQkRange Grace = TQkRange::Invalid();
};

TNoteTokenRanges FindNoteTokenRanges(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCTokenType AWanted)
{
    TNoteTokenRanges ranges;
    // Flags, not the validity of the ranges, decide what was found first, so a later token cannot
    // replace a first one whose own range is invalid.
    bool bWanted = false, bPitches = false, bDuration = false, bGrace = false;
    const auto take = [](bool& bFound, TQkRange& ARange, const TrecNvx4ABCTokenInfoItem& AToken) {
        if (!bFound) {
            bFound = true;
            ARange = AToken.ABCTextRange;
        }
    };
    for (const TrecNvx4ABCTokenInfoItem& token : AHeader.TokenItems) {
        // Tested outside the else chain below: when the duration is asked for, its token has to
        // fill both Wanted and Duration.
        if (token.aType == AWanted)
            take(bWanted, ranges.Wanted, token);
        if (token.aType == ttNote_Pitches)
            take(bPitches, ranges.Pitches, token);
        else if (token.aType == ttNote_Duration)
            take(bDuration, ranges.Duration, token);
        else if (token.aType == ttNote_Grace)
            take(bGrace, ranges.Grace, token);
    }
    return ranges;
}

} // namespace

// ttUnknown means that the kind has no single token of its own, and ABCSymbol_GetTokenRange turns
// it into an invalid range.
TNvx4ABCTokenType ABCSymbol_GetOwnTokenType(TNvx4ABCParseInfoType AType)
{
    switch (AType) {
    case pitBarline:
        return ttBarline_Pure_Barline;
    case pitAccompMarker:
        return ttAccompMarker;
    case pitMeter:
        return ttKeyAndMeters;
    case pitText:
        return ttText;
    case pitReturn:
        return ttReturn;
    default:
        return ttUnknown;
    }
}

TQkRange ABCSymbol_GetTokenRange(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCTokenType AType)
{
    TQkRange range;
    // ttUnknown is refused before the lookup, so a token that carries this type is not taken for
    // an answer.
    if (AType == ttUnknown || !TokenItems_GetRange(AHeader.TokenItems, AType, range))
        return TQkRange::Invalid();
    return range;
}

TQkRange ABCSymbol_GetSymbolRange(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader)
{
    if (AHeader.aType != pitNote)
        return ABCSymbol_GetTokenRange(AHeader, ABCSymbol_GetOwnTokenType(AHeader.aType));
    TQkRange hull = TQkRange::Invalid();
    for (TNvx4ABCTokenType type :
         {ttNote_Pitches, ttNote_Duration, ttNote_Grace, ttNote_Articulations, ttControlOptions}) {
        // Arc marks are not in the list, so they do not widen the hull. Pitches at 10 to 11, a
        // duration at 12 and control options at 13 to 20 give 10 to 20.
        const TQkRange token = ABCSymbol_GetTokenRange(AHeader, type);
        if (!token.IsValid())
            continue;
        if (hull.IsValid())
            hull.MyMerge(token);
        else
            hull = token;
    }
    return hull;
}

TQkRange ABCSymbol_GetTokenRangeOrInsertPos(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader,
                                            TNvx4ABCTokenType AType)
{
    if (AHeader.aType != pitNote) {
        if (const TQkRange token = ABCSymbol_GetTokenRange(AHeader, AType); token.IsValid())
            return token;
        if (AType != ttControlOptions)
            return TQkRange::Invalid();
        // A kind without an own token has its control options placed behind its whole text.
        return EmptyAfter(ABCSymbol_GetTokenRange(AHeader, ABCSymbol_GetOwnTokenType(AHeader.aType)),
                          AHeader.ABCTextRange);
    }
    // A note: the token and what its insert position depends on in one walk
    // (the spacing tools ask this for every symbol of a selection).
    const TNoteTokenRanges tokens = FindNoteTokenRanges(AHeader, AType);
    // The walk also matches tokens of type ttUnknown, hence the same guard as in
    // ABCSymbol_GetTokenRange.
    if (AType != ttUnknown && tokens.Wanted.IsValid())
        return tokens.Wanted;
    const TQkRange& pitches = tokens.Pitches;
    switch (AType) {
    case ttControlOptions:
        return EmptyAfter(tokens.Duration, pitches);
    case ttNote_ArcEndings:
        // Arc marks go outside everything else of the note, even behind its control options.
        return EmptyAt(AHeader.ABCTextRange.GetEndIndex() + 1);
    case ttNote_ArcStartings:
        return EmptyAt(AHeader.ABCTextRange.StartIndex);
    case ttNote_Articulations: {
        const TQkRange& grace = tokens.Grace;
        // The places keep the written order articulations, grace, pitches, duration: an
        // articulation goes in front of the grace when there is one, otherwise directly in front
        // of the pitches.
        return pitches.IsValid() || grace.IsValid() ? EmptyAt((grace.IsValid() ? grace : pitches).StartIndex)
                                                    : TQkRange::Invalid();
    }
    case ttNote_Duration:
        return pitches.IsValid() ? EmptyAfter(pitches, pitches) : TQkRange::Invalid();
    case ttNote_Grace:
        return pitches.IsValid() ? EmptyAt(pitches.StartIndex) : TQkRange::Invalid();
    default:
        return TQkRange::Invalid();
    }
}

TQkRange ABCArcStartings_GetMarkRange(const TNvx4ABCArcStartingsInfoArray& AArcStartings, int32_t ADepth)
{
    // Looked up by the stored depth, not by position in the array.
    for (const TrecNvx4ABCArcStartingsInfoItem& start : AArcStartings)
        if (start.Depth == ADepth)
            return start.TextRange;
    return TQkRange::Invalid();
}

TQkRange ABCArcEndings_GetMarkRange(const TQkRange& AArcEndings, int32_t ADepth)
{
    if (!AArcEndings.IsValid() || ADepth < 0 || ADepth >= AArcEndings.Length)
        return TQkRange::Invalid();
    // Every closing mark is one character, depth 0 first: ends at 30 with length 3 put depth 2 at
    // 32.
    return TQkRange::Create(AArcEndings.StartIndex + ADepth, 1);
}

TRangeArray ABCArcs_GetRangesWithOtherEnds(
    const TQkRange& AWholeRange, const std::vector<TrecNvx4ArcInfoItem>& AArcs, int32_t ABasicIndex,
    const std::function<TQkRange(const TrecNvx4ArcInfoItem& AArc, bool bEnd)>& AMark)
{
    TRangeArray result{AWholeRange};
    for (const TrecNvx4ArcInfoItem& arc : AArcs) {
        TQkRange mark = TQkRange::Invalid();
        // The symbol's own mark is not asked for, only the one at the far end of the arc, which
        // would otherwise stay behind without a partner.
        if (arc.BasicIndexRange.StartIndex == ABasicIndex)
            mark = AMark(arc, true);
        else if (arc.BasicIndexRange.GetEndIndex() == ABasicIndex)
            mark = AMark(arc, false);
        if (mark.IsValid())
            result.push_back(mark);
    }
    // Deleting from the back keeps the remaining ranges true: with starts 40, 25 and 8, removing
    // the text at 40 does not move 25 or 8.
    std::sort(result.begin(), result.end(),
              [](const TQkRange& a, const TQkRange& b) { return a.StartIndex > b.StartIndex; });
    return result;
}
