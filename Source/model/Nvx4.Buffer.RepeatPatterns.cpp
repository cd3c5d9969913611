// The play-order solver: the volta and the D.S./D.C. information of a sign
// array, the expansions the patterns share, and the eleven patterns tried
// in a fixed order. A is the sorted and checked sign array, R its range;
// every measure named here is a system measure.

#include "Nvx4.Buffer.RepeatSymbols.h"

#include <algorithm>
#include <array>

namespace {

using TPieces = TrecNvx5RepeatPieceArray;
using TPiece = TrecNvx5RepeatPiece;

// [AFirst, ALast] played APassCount times; dropped when empty.
void Add(TPieces& APieces, int32_t AFirst, int32_t ALast, int32_t APassCount = 1)
{
    APieces.AddItem(TPiece::Create2(AFirst, ALast, APassCount));
}

void Add(TPieces& APieces, const TQkRange& ARange, int32_t APassCount = 1)
{
    APieces.AddItem(TPiece::Create(ARange, APassCount));
}

// A matcher that passed its conditions answers whether its pieces hold one.
bool Matched(const TPieces& APieces) { return !APieces.IsInvalid(); }

} // namespace

// ===========================================================================
// Volta information
// ===========================================================================

bool TrecNvx5FangZiInfoItem::IsVerseNumber(int32_t AVerseNumber) const
{
    return VerseNumberArray.size() == 1 && VerseNumberArray.front() == AVerseNumber;
}

// Differs from IsVerseNumber, which wants the number to be the only one: for a volta numbered 1
// and 3, IncludeVerseNumber(1) holds and IsVerseNumber(1) does not.
bool TrecNvx5FangZiInfoItem::IncludeVerseNumber(int32_t AVerseNumber) const
{
    return std::find(VerseNumberArray.begin(), VerseNumberArray.end(), AVerseNumber) != VerseNumberArray.end();
}

// A volta without numbers answers 0, so it never raises the maximum over the whole array.
int32_t TrecNvx5FangZiInfoItem::GetMaxVerseNumber() const
{
    return VerseNumberArray.empty() ? 0 : *std::max_element(VerseNumberArray.begin(), VerseNumberArray.end());
}

bool TrecNvx5FangZiInfoArray::IsInvalid() const
{
    // One volta alone is not enough: at least two valid items are needed before a caller may
    // expand the array.
    const auto valid = std::count_if(Value.begin(), Value.end(), [](const TrecNvx5FangZiInfoItem& i) {
        return !i.IsInvalid();
    });
    // SystemMeasure_Skip is the measure before the first volta, so a volta starting in measure 0
    // gives -1 and is refused here, as it has no main body before it.
    return SystemMeasureRange.IsInvalidOrEmpty() || SystemMeasure_Skip < 0 || SystemMeasure_RepeatStart < 0 ||
           valid < 2;
}

bool TrecNvx5FangZiInfoArray::IsJieShuJv(int32_t AItemIndex) const
{
    // Only the last item can qualify, and only when it carries no numbers. The test for AItemIndex
    // >= 0 comes first because an empty array has GetItemsCount() - 1 equal to -1.
    return AItemIndex >= 0 && AItemIndex == GetItemsCount() - 1 && !Value[AItemIndex].IsInvalid() &&
           Value[AItemIndex].VerseNumberArray.empty();
}

bool TrecNvx5FangZiInfoArray::IsVeryGood() const
{
    // The unnumbered last volta belongs to no pass, so it is left out; at least two numbered
    // voltas must remain.
    const int32_t n = GetItemsCount() - (HasJieShuJv() ? 1 : 0);
    if (n < 2)
        return false;
    std::vector<int32_t> passes;
    for (int32_t i = 0; i < n; ++i) {
        if (Value[i].VerseNumberArray.empty())
            return false;
        passes.insert(passes.end(), Value[i].VerseNumberArray.begin(), Value[i].VerseNumberArray.end());
    }
    // There are as many candidates as collected numbers, so finding all of 1 to count also rules
    // out gaps and duplicates. Voltas {1,3} and {2} give count 3 with 1, 2 and 3 seen and pass;
    // {1} and {3} give count 2, the 3 is skipped by the bounds test, 2 stays unseen and the array
    // fails.
    const int32_t count = static_cast<int32_t>(passes.size());
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    for (const int32_t v : passes)
        if (v >= 1 && v <= count)
            seen[v] = true;
    // Slot 0 is unused because the numbers start at 1. The first volta must hold number 1, since
    // the first pass runs straight from the main body into it.
    return std::all_of(seen.begin() + 1, seen.end(), [](bool b) { return b; }) && Value[0].IncludeVerseNumber(1);
}

bool TrecNvx5FangZiInfoArray::IsFangZiQianTao() const
{
    // The size test guards the four accesses. The numbers must be exactly 1, 2, 1, 2, so a volta
    // holding several numbers does not count as nested.
    return GetItemsCount() > 3 && Value[0].IsVerseNumber(1) && Value[1].IsVerseNumber(2) && Value[2].IsVerseNumber(1) &&
           Value[3].IsVerseNumber(2);
}

int32_t TrecNvx5FangZiInfoArray::IndexOf_ByVerseNumber(int32_t AVerseNumber, bool bIncludeOrIs_Include) const
{
    for (int32_t i = 0; i < GetItemsCount(); ++i)
        if (bIncludeOrIs_Include ? Value[i].IncludeVerseNumber(AVerseNumber) : Value[i].IsVerseNumber(AVerseNumber))
            return i;
    return -1;
}

// Answers 0 both for an index out of range and for a volta without numbers; GetRepeatPieces_OfItem
// raises that to one pass.
int32_t TrecNvx5FangZiInfoArray::GetVerseCount(int32_t AItemIndex) const
{
    return AItemIndex >= 0 && AItemIndex < GetItemsCount() ? static_cast<int32_t>(Value[AItemIndex].VerseNumberArray.size())
                                                           : 0;
}

int32_t TrecNvx5FangZiInfoArray::GetMaxVerseNumber() const
{
    int32_t maxNumber = 0;
    for (const TrecNvx5FangZiInfoItem& item : Value)
        maxNumber = std::max(maxNumber, item.GetMaxVerseNumber());
    return maxNumber;
}

TQkRange TrecNvx5FangZiInfoArray::GetFangZiRange(int32_t AItemIndex) const
{
    if (AItemIndex < 0 || AItemIndex >= GetItemsCount())
        return TQkRange::Invalid();
    // Volta ends written in the score do not limit a volta: it runs to the next.
    const int32_t end = AItemIndex + 1 < GetItemsCount() ? Value[AItemIndex + 1].SystemMeasure_Start - 1
                                                         : SystemMeasureRange.GetEndIndex();
    return TQkRange::Create2(Value[AItemIndex].SystemMeasure_Start, end);
}

TQkRange TrecNvx5FangZiInfoArray::GetMainBodyRange() const
{
    return TQkRange::Create2(SystemMeasure_RepeatStart, SystemMeasure_Skip);
}

TQkRange TrecNvx5FangZiInfoArray::GetMainBodyAndFirstFangZiRange() const
{
    // Main body and first volta are adjacent measures, so they form one piece; the later voltas
    // need two pieces because earlier voltas lie between.
    return TQkRange::Create2(SystemMeasure_RepeatStart, GetFangZiRange(0).GetEndIndex());
}

// Plays one volta as often as it has numbers, in score order and without looking at which numbers
// they are. The first volta becomes one piece with a pass count; for a later volta numbered 2 and
// 3 the pieces alternate: main body, volta, main body, volta.
TrecNvx5RepeatPieceArray TrecNvx5FangZiInfoArray::GetRepeatPieces_OfItem(int32_t AItemIndex) const
{
    TPieces pieces;
    const int32_t times = std::max(GetVerseCount(AItemIndex), 1);
    if (AItemIndex == 0) {
        Add(pieces, GetMainBodyAndFirstFangZiRange(), times);
        return pieces;
    }
    for (int32_t k = 0; k < times; ++k) {
        Add(pieces, GetMainBodyRange());
        Add(pieces, GetFangZiRange(AItemIndex));
    }
    return pieces;
}

TrecNvx5RepeatPieceArray TrecNvx5FangZiInfoArray::GetRepeatPieces(bool bStartFromRepeatStartOfFangZi) const
{
    TPieces pieces;
    if (IsInvalid())
        return pieces;
    // The lead-in is added only on request; IsPattern_FangZi passes true because BeforeVoltas has
    // already supplied these measures. The piece is empty, and so dropped, when the repeat starts
    // at the range's first measure.
    if (!bStartFromRepeatStartOfFangZi)
        Add(pieces, SystemMeasureRange.StartIndex, SystemMeasure_RepeatStart - 1);
    // Numbers that do not cover 1 to n exactly give no reliable pass order, so the voltas are
    // expanded one after the other as written.
    if (!IsVeryGood()) {
        for (int32_t i = 0; i < GetItemsCount(); ++i)
            pieces.AddAnother(GetRepeatPieces_OfItem(i));
        return pieces;
    }
    // Passes follow the numbers, not the score order. With a main body of 2 to 5, volta {1,3} at 6
    // and volta {2} at 7 ending the range, the result is 2-6, 2-5, 7-7, 2-6.
    for (int32_t pass = 1; pass <= GetMaxVerseNumber(); ++pass) {
        const int32_t c = IndexOf_ByVerseNumber(pass, true);
        if (c == 0) {
            Add(pieces, GetMainBodyAndFirstFangZiRange());
        } else if (c > 0) {
            Add(pieces, GetMainBodyRange());
            Add(pieces, GetFangZiRange(c));
        }
    }
    // The unnumbered last volta follows the final pass directly, without another main body.
    if (HasJieShuJv())
        Add(pieces, GetFangZiRange(GetItemsCount() - 1));
    return pieces;
}

// ===========================================================================
// D.S. and D.C. information
// ===========================================================================

bool TrecNvx5DSDCInfoArray::IsInvalid() const
{
    // A D.S. without a segno arrives here with SystemMeasure_RepeatStart at -1 and is refused, so
    // the matchers need no test of their own for a missing target.
    if (SystemMeasureRange.IsInvalidOrEmpty() || SystemMeasure_DSDC < 0 || SystemMeasure_RepeatStart < 0 ||
        SystemMeasure_RepeatEnd < 0 || Value.empty())
        return true;
    if (SystemMeasure_RepeatEnd < SystemMeasure_RepeatStart)
        return true;
    // The skipped stretch must lie strictly inside the replayed one, so that at least one measure
    // remains on each side and neither of the two pieces of GetRepeatPieces is empty.
    return HasCoda() && !(SystemMeasure_RepeatStart < SystemMeasureRange_Coda.StartIndex &&
                          SystemMeasureRange_Coda.GetEndIndex() < SystemMeasure_RepeatEnd);
}

// Searches from ItemIndex_from inclusive. The start is clamped to the array, so a backward search
// may begin past the end and a forward one below 0; a backward search from -1 finds nothing.
int32_t TrecNvx5DSDCInfoArray::IndexOf(TNvx5DSDCInfoItemType AType, int32_t ItemIndex_from, bool bBackward) const
{
    const int32_t count = static_cast<int32_t>(Value.size());
    if (bBackward) {
        for (int32_t i = std::min(ItemIndex_from, count - 1); i >= 0; --i)
            if (Value[i].ItemType == AType)
                return i;
        return -1;
    }
    for (int32_t i = std::max(ItemIndex_from, 0); i < count; ++i)
        if (Value[i].ItemType == AType)
            return i;
    return -1;
}

// Plays up to the jump, then from its target to the end. bStartFromSegno leaves out the first
// part, and fromPos is then ignored; a negative fromPos stands for the start of the range.
TrecNvx5RepeatPieceArray TrecNvx5DSDCInfoArray::GetRepeatPieces(bool bStartFromSegno, int32_t fromPos) const
{
    TPieces pieces;
    if (!bStartFromSegno)
        Add(pieces, fromPos >= 0 ? fromPos : SystemMeasureRange.StartIndex, SystemMeasure_DSDC);
    // The measures from coda start to coda end are left out, both included: a replay of 0 to 10
    // with a coda range of 4 to 6 gives 0-3 and 7-10.
    if (HasCoda()) {
        Add(pieces, SystemMeasure_RepeatStart, SystemMeasureRange_Coda.StartIndex - 1);
        Add(pieces, SystemMeasureRange_Coda.GetEndIndex() + 1, SystemMeasure_RepeatEnd);
    } else {
        Add(pieces, SystemMeasure_RepeatStart, SystemMeasure_RepeatEnd);
    }
    return pieces;
}

// ===========================================================================
// Building the information of a sign array
// ===========================================================================

TrecNvx5RepeatSymbolArray TrecNvx5RepeatSymbolArray::GetSubArray(const TQkRange& X) const
{
    // Copied signs keep their measure numbers, so pieces computed from a sub array fit the whole
    // score unchanged. A range that is empty or not inside this one yields an array without signs.
    TrecNvx5RepeatSymbolArray sub;
    if (X.IsInvalidOrEmpty() || !SystemMeasureRange.Include(X))
        return sub;
    sub.SystemMeasureRange = X;
    for (const TrecNvx5RepeatSymbol& sign : Value)
        if (X.Include(sign.SystemMeasure))
            sub.Value.push_back(sign);
    return sub;
}

TrecNvx5FangZiInfoArray TrecNvx5RepeatSymbolArray::GetFangZiInfoArray() const
{
    TrecNvx5FangZiInfoArray info;
    info.SystemMeasureRange = SystemMeasureRange;
    const int32_t first = IndexOf_FangZiStart(0);
    if (first < 0)
        return info;
    info.SystemMeasure_Skip = Value[first].SystemMeasure - 1;
    // The repeat the voltas end starts at the last repeat start before them,
    // unless a repeat end closed that one already: then at the one before it.
    const int32_t start = IndexOf(rstRepeatStart, first - 1, true);
    // An index test suffices because the signs are sorted. With repeat starts at 0 and 2, a repeat
    // end at 5 and the first volta at 8, the start at 2 is already closed, so the voltas go back
    // to 0.
    const int32_t closing = IndexOf(rstRepeatEnd, first - 1, true);
    int32_t repeatStart = start;
    if (start >= 0 && closing >= start)
        repeatStart = IndexOf(rstRepeatStart, start - 1, true);
    // Without a usable repeat start the repeat goes back to the first measure of the range.
    info.SystemMeasure_RepeatStart = repeatStart >= 0 ? Value[repeatStart].SystemMeasure : SystemMeasureRange.StartIndex;
    for (int32_t i = first; i >= 0; i = IndexOf_FangZiStart(i + 1))
        info.Value.push_back({Value[i].SystemMeasure, Value[i].VerseArray, i});
    return info;
}

TrecNvx5DSDCInfoArray TrecNvx5RepeatSymbolArray::GetDSDCInfoArray() const
{
    TrecNvx5DSDCInfoArray info;
    info.SystemMeasureRange = SystemMeasureRange;
    // The first sign of each group becomes an item; numbered D.S. and segno
    // signs are not used here.
    std::array<int32_t, ddiitFine + 1> itemOf;
    // itemOf maps each group to its index in info.Value, with -1 for a group not met yet. D.S. and
    // D.C. share one group, so whichever comes first is the jump and a later one is ignored.
    itemOf.fill(-1);
    for (int32_t i = 0; i < GetItemsCount(); ++i) {
        const TrecNvx5RepeatSymbol& sign = Value[i];
        TNvx5DSDCInfoItemType type = ddiitDCorDS;
        switch (sign.AType) {
        case rstDS:
        case rstDC: type = ddiitDCorDS; break;
        case rstSegno: type = ddiitSegno; break;
        case rstCodaStart: type = ddiitCodaStart; break;
        case rstCodaEnd: type = ddiitCodaEnd; break;
        case rstFine: type = ddiitFine; break;
        default: continue;
        }
        if (itemOf[type] >= 0)
            continue;
        itemOf[type] = static_cast<int32_t>(info.Value.size());
        info.Value.push_back({type, sign.AType == rstDC, sign.SystemMeasure, i});
    }
    const auto measureOf = [&](TNvx5DSDCInfoItemType AType) {
        return itemOf[AType] >= 0 ? info.Value[itemOf[AType]].SystemMeasure : -1;
    };
    // Without a jump the measures are left unset; only the range and the items found are returned.
    if (itemOf[ddiitDCorDS] < 0)
        return info;
    info.bDCorDS_isDC = info.Value[itemOf[ddiitDCorDS]].bDCorDS_isDC;
    info.SystemMeasure_DSDC = measureOf(ddiitDCorDS);
    // D.C. returns to the first measure of the range, D.S. to the segno, or to -1 without one,
    // which IsInvalid refuses. The replay stops at Fine, otherwise at the end of the range: with a
    // range of 0 to 15, a segno at 4 and no Fine it covers 4 to 15.
    info.SystemMeasure_RepeatStart = info.bDCorDS_isDC ? SystemMeasureRange.StartIndex : measureOf(ddiitSegno);
    info.SystemMeasure_RepeatEnd = itemOf[ddiitFine] >= 0 ? measureOf(ddiitFine) : SystemMeasureRange.GetEndIndex();
    // A coda start or coda end alone sets no range, so nothing is skipped.
    if (itemOf[ddiitCodaStart] >= 0 && itemOf[ddiitCodaEnd] >= 0)
        info.SystemMeasureRange_Coda = TQkRange::Create2(measureOf(ddiitCodaStart), measureOf(ddiitCodaEnd));
    return info;
}

// ===========================================================================
// Expansions
// ===========================================================================

TrecNvx5RepeatPieceArray TrecNvx5RepeatSymbolArray::GetRepeatPieces_AsSimpleRepeatOrNoRepeat(
    const TQkRange& ASystemMeasureRange) const
{
    // When no repeat end is found the range is played through once. An empty range adds nothing,
    // so callers may pass one without testing it.
    TPieces pieces;
    if (!GetSubArray(ASystemMeasureRange).IsPattern_SimpleRepeat(pieces))
        Add(pieces, ASystemMeasureRange);
    return pieces;
}

TrecNvx5RepeatPieceArray TrecNvx5RepeatSymbolArray::GetRepeatPieces_AsFangZi(const TQkRange& ASystemMeasureRange) const
{
    TPieces pieces;
    if (!GetSubArray(ASystemMeasureRange).IsPattern_FangZi(pieces))
        Add(pieces, ASystemMeasureRange);
    return pieces;
}

// Expands the simple repeats inside each piece. IsPattern_SimpleRepeat marks a repeated section
// with pass count 0, which becomes 2 here: if a repeat end at 5 is found in the piece 2-9 and no
// repeat start, the piece turns into 2-5 played twice and 6-9 once.
TrecNvx5RepeatPieceArray TrecNvx5RepeatSymbolArray::RepeatPieces_ConvertToSimpleRepeat(
    const TrecNvx5RepeatPieceArray& RepeatPieces) const
{
    TPieces result = RepeatPieces;
    // Runs from the back because a replacement can insert several pieces; the indexes still to be
    // visited stay valid.
    for (int32_t i = result.GetItemsCount() - 1; i >= 0; --i) {
        TPieces own = GetRepeatPieces_AsSimpleRepeatOrNoRepeat(result.Value[i].SystemMeasureRange);
        for (TPiece& piece : own.Value)
            if (piece.PassCount == 0)
                piece.PassCount = 2;
        result.ReplaceItemWithAnotherPieceArray(i, own);
    }
    return result;
}

// ===========================================================================
// The patterns
// ===========================================================================

namespace {

// The volta and the D.S./D.C. information of an array, invalid for an invalid array.
TrecNvx5FangZiInfoArray VoltasOf(const TrecNvx5RepeatSymbolArray& A)
{
    // An info without items already counts as invalid, so callers test IsInvalid once for both a
    // bad sign array and missing voltas.
    return A.IsInvalid() ? TrecNvx5FangZiInfoArray() : A.GetFangZiInfoArray();
}

TrecNvx5DSDCInfoArray JumpOf(const TrecNvx5RepeatSymbolArray& A)
{
    return A.IsInvalid() ? TrecNvx5DSDCInfoArray() : A.GetDSDCInfoArray();
}

// The simple repeats of the measures before the repeat the voltas end.
TPieces BeforeVoltas(const TrecNvx5RepeatSymbolArray& A, const TrecNvx5FangZiInfoArray& F)
{
    return A.GetRepeatPieces_AsSimpleRepeatOrNoRepeat(
        TQkRange::Create2(A.SystemMeasureRange.StartIndex, F.SystemMeasure_RepeatStart - 1));
}

// A D.C. or D.S. in the last measure AEnd, without Fine and coda.
bool JumpsFromTheEnd(const TrecNvx5DSDCInfoArray& D, int32_t AEnd)
{
    // The measures are compared, not the signs, so a Fine written in the last measure itself also
    // passes.
    return !D.IsInvalid() && D.SystemMeasure_DSDC == AEnd && D.SystemMeasure_RepeatEnd == AEnd && !D.HasCoda();
}

} // namespace

TrecNvx5RepeatPieceArray TrecNvx5RepeatSymbolArray::GetRepeatPatternAndRepeatPieces(TNvx5RepeatPatternType& APattern) const
{
    using TMatcher = bool (TrecNvx5RepeatSymbolArray::*)(TPieces&) const;
    struct TEntry {
        TMatcher Matcher;
        TNvx5RepeatPatternType Pattern;
    };
    // The order decides the result, because the first match wins. IsPattern_FangZi accepts any
    // valid voltas and ignores jumps, so the patterns combining voltas with a jump must stand
    // before it; likewise IsPattern_SimpleRepeatAndDSDC before IsPattern_SimpleRepeat.
    // IsPattern_NoRepeat accepts everything and must stay last.
    static constexpr TEntry Matchers[] = {
        {&TrecNvx5RepeatSymbolArray::IsPattern_MultiDS, rptMultiDS},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiQianTao, rptFangZiQianTao},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndEndDC, rptFangZiAndEndDC},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndEndDS, rptFangZiAndEndDS},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndDCAndJieShuJv, rptFangZiAndDCAndJieShuJv},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiAnd2thEndDSDC, rptFangZiAnd2thEndDSDC},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndDSDC, rptFangZiAndDSDC},
        {&TrecNvx5RepeatSymbolArray::IsPattern_FangZi, rptFangZi},
        {&TrecNvx5RepeatSymbolArray::IsPattern_SimpleRepeatAndDSDC, rptSimpleRepeatAndDSDC},
        {&TrecNvx5RepeatSymbolArray::IsPattern_SimpleRepeat, rptSimpleRepeat},
        {&TrecNvx5RepeatSymbolArray::IsPattern_NoRepeat, rptNoRepeat},
    };
    TPieces pieces;
    for (const TEntry& entry : Matchers) {
        // One piece array serves all the matchers; each clears it first, so pieces left by a
        // failed attempt do not leak into the next.
        if ((this->*entry.Matcher)(pieces)) {
            APattern = entry.Pattern;
            return pieces;
        }
    }
    APattern = rptNoRepeat;
    return pieces;
}

TrecNvx5RepeatPieceArray TrecNvx5RepeatSymbolArray::GetRepeatPieces() const
{
    TNvx5RepeatPatternType pattern = rptNoRepeat;
    return GetRepeatPatternAndRepeatPieces(pattern);
}

// Voltas whose passes return to different segnos. Example: range 0 to 11, main body 0 to 5, voltas
// with one number each at 6, 8 and 10, segno 1 at 2, segno 2 at 4, D.S. 1 at 7 and D.S. 2 at 9.
// The result is 0-7, 2-5, 8-9, 4-5, 10-11.
bool TrecNvx5RepeatSymbolArray::IsPattern_MultiDS(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const int32_t firstVolta = IndexOf_FangZiStart(0);
    if (IsInvalid() || firstVolta < 0 || IndexOf_FangZiStart(firstVolta + 1) < 0)
        return false;
    const int32_t segno1 = IndexOf(rstSegno1, 0, false);
    const int32_t segno2 = IndexOf(rstSegno2, 0, false);
    const int32_t ds1 = IndexOf(rstDS1, 0, false);
    const int32_t ds2 = IndexOf(rstDS2, 0, false);
    // Two numbered pairs are required; the third is optional and only looked up when a return is
    // computed.
    if (segno1 < 0 || segno2 < 0 || ds1 < 0 || ds2 < 0)
        return false;
    const TQkRange& R = SystemMeasureRange;
    const int32_t start = IndexOf(rstRepeatStart, firstVolta - 1, true);
    const int32_t s0 = start >= 0 ? Value[start].SystemMeasure : R.StartIndex;
    const int32_t mainEnd = Value[firstVolta].SystemMeasure - 1;
    std::vector<int32_t> voltas;
    for (int32_t i = firstVolta; i >= 0; i = IndexOf_FangZiStart(i + 1))
        voltas.push_back(i);
    // As in GetFangZiRange, a volta runs to the measure before the next one and the last to the
    // end of the range.
    const auto voltaEnd = [&](size_t k) {
        return k + 1 < voltas.size() ? Value[voltas[k + 1]].SystemMeasure - 1 : R.GetEndIndex();
    };
    // Where the music goes back to after volta j: the segno its numbered D.S. names.
    const std::array<std::pair<TNvx5RepeatSymbolType, TNvx5RepeatSymbolType>, 3> returns{
        {{rstDS1, rstSegno1}, {rstDS2, rstSegno2}, {rstDS3, rstSegno3}}};
    // A numbered D.S. counts only when it stands in the last measure of volta j and its segno
    // exists; otherwise the music goes back to s0 like an ordinary repeat.
    const auto back = [&](size_t j) {
        for (const auto& [ds, segno] : returns) {
            const int32_t d = IndexOf(ds, 0, false);
            const int32_t s = IndexOf(segno, 0, false);
            if (d >= 0 && s >= 0 && Value[d].SystemMeasure == voltaEnd(j))
                return Value[s].SystemMeasure;
        }
        return s0;
    };
    Pieces = GetRepeatPieces_AsSimpleRepeatOrNoRepeat(TQkRange::Create2(R.StartIndex, s0 - 1));
    TPieces voltaPieces;
    Add(voltaPieces, s0, voltaEnd(0), std::max<int32_t>(static_cast<int32_t>(Value[voltas[0]].VerseArray.size()), 1));
    // The volta just left decides where the next pass begins, hence back(k - 1). A volta with
    // several numbers takes that same return for each of its passes.
    for (size_t k = 1; k < voltas.size(); ++k) {
        const int32_t times = std::max<int32_t>(static_cast<int32_t>(Value[voltas[k]].VerseArray.size()), 1);
        for (int32_t t = 0; t < times; ++t) {
            Add(voltaPieces, back(k - 1), mainEnd);
            Add(voltaPieces, Value[voltas[k]].SystemMeasure, voltaEnd(k));
        }
    }
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(voltaPieces));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiQianTao(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5FangZiInfoArray F = VoltasOf(*this);
    if (F.IsInvalid() || !F.IsFangZiQianTao())
        return false;
    const TQkRange& R = SystemMeasureRange;
    Pieces = BeforeVoltas(*this, F);
    TPieces firstTwo;
    // The outer repeat gives the main body with volta 1, then the main body alone. The second
    // volta is not added here, because the inner repeat lies within it and is expanded below.
    Add(firstTwo, F.GetMainBodyAndFirstFangZiRange());
    Add(firstTwo, F.GetMainBodyRange());
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(firstTwo));
    // The inner voltas from the second one on, without its own start.
    TrecNvx5RepeatSymbolArray rest = GetSubArray(TQkRange::Create2(F.Value[1].SystemMeasure_Start, R.GetEndIndex()));
    // If its start stayed, GetFangZiInfoArray would take the second volta as the first inner one
    // and put the main body's end before this range. With voltas at 4, 5, 8 and 9, range 0 to 9
    // and no repeat starts, the inner part is 5-8, 5-7, 9-9.
    rest.DeleteItem(0);
    TPieces inner;
    if (!rest.IsPattern_FangZi(inner))
        Add(inner, rest.SystemMeasureRange);
    Pieces.AddAnother(inner);
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndEndDC(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    if (VoltasOf(*this).IsInvalid())
        return false;
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    const int32_t end = SystemMeasureRange.GetEndIndex();
    if (!JumpsFromTheEnd(D, end) || !D.bDCorDS_isDC)
        return false;
    // The expansion covers the whole range, jump measure included, because IsPattern_FangZi does
    // not look at the D.C.; playing it again from the top is the same list once more.
    const TPieces voltas = GetRepeatPieces_AsFangZi(SystemMeasureRange);
    Pieces.AddAnother(voltas);
    Pieces.AddAnother(voltas);
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndEndDS(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    if (VoltasOf(*this).IsInvalid())
        return false;
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    const int32_t end = SystemMeasureRange.GetEndIndex();
    if (!JumpsFromTheEnd(D, end) || D.bDCorDS_isDC || D.SystemMeasure_RepeatStart < 0)
        return false;
    Pieces.AddAnother(GetRepeatPieces_AsFangZi(SystemMeasureRange));
    // The replay is expanded anew from the segno, so its main body may be shorter. With range 0 to
    // 9, voltas 1 and 2 at 5 and 7, a segno at 3 and no repeat start, the first time gives 0-6,
    // 0-4, 7-9 and the second 3-6, 3-4, 7-9. If fewer than two voltas remain after the segno, that
    // stretch is played once.
    Pieces.AddAnother(GetRepeatPieces_AsFangZi(TQkRange::Create2(D.SystemMeasure_RepeatStart, end)));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndDCAndJieShuJv(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5FangZiInfoArray F = VoltasOf(*this);
    if (F.IsInvalid() || !F.HasJieShuJv())
        return false;
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    const TQkRange& R = SystemMeasureRange;
    // The D.C. must stand directly before the unnumbered last volta, and the replay must not stop
    // earlier at a Fine.
    if (D.IsInvalid() || !D.bDCorDS_isDC || D.HasCoda() || D.SystemMeasure_RepeatEnd != R.GetEndIndex() ||
        F.Value.back().SystemMeasure_Start != D.SystemMeasure_DSDC + 1)
        return false;
    // The range ends at the jump, which keeps the last volta out of both rounds. With voltas 1 and
    // 2 at 4 and 6, a D.C. at 7 and the last volta at 8 to 11, the order is 0-5, 0-3, 6-7, the
    // same again, then 8-11.
    const TPieces voltas = GetRepeatPieces_AsFangZi(TQkRange::Create2(R.StartIndex, D.SystemMeasure_DSDC));
    Pieces.AddAnother(voltas);
    Pieces.AddAnother(voltas);
    TPieces ending;
    Add(ending, D.SystemMeasure_DSDC + 1, R.GetEndIndex());
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(ending));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiAnd2thEndDSDC(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5FangZiInfoArray F = VoltasOf(*this);
    if (F.IsInvalid())
        return false;
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    // The jump must close the last volta but one, and its target may not lie after the start of
    // the first volta, since the replay has to run through the main body.
    if (D.IsInvalid() || D.HasCoda() || F.Value.front().SystemMeasure_Start < D.SystemMeasure_RepeatStart ||
        F.Value.back().SystemMeasure_Start != D.SystemMeasure_DSDC + 1)
        return false;
    Pieces = BeforeVoltas(*this, F);
    TPieces before;
    for (int32_t i = 0; i + 1 < F.GetItemsCount(); ++i)
        before.AddAnother(F.GetRepeatPieces_OfItem(i));
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(before));
    TPieces last;
    // After the jump the earlier voltas are skipped. With voltas at 4 and 6, a D.S. at 5, a segno
    // at 2 and range 0 to 9, this adds 2-3 and 6-9 after 0-5. A target at the first volta's own
    // start makes the first piece empty.
    Add(last, D.SystemMeasure_RepeatStart, F.SystemMeasure_Skip);
    Add(last, F.GetFangZiRange(F.GetItemsCount() - 1));
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(last));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZiAndDSDC(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5FangZiInfoArray F = VoltasOf(*this);
    if (F.IsInvalid())
        return false;
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    if (D.IsInvalid())
        return false;
    Pieces = BeforeVoltas(*this, F);
    TPieces passes;
    for (int32_t i = 0; i < F.GetItemsCount(); ++i) {
        const TPieces own = F.GetRepeatPieces_OfItem(i);
        passes.AddAnother(own);
        // The empty test must come before back(). Voltas that do not end on the jump measure are
        // simply played in score order.
        if (own.Value.empty() || own.Value.back().SystemMeasureRange.GetEndIndex() != D.SystemMeasure_DSDC)
            continue;
        // The jump at the end of volta i; no volta follows it.
        const bool bCodaInMainBody = !D.HasCoda() || (F.SystemMeasure_RepeatStart < D.SystemMeasureRange_Coda.StartIndex &&
                                                      D.SystemMeasureRange_Coda.GetEndIndex() <= F.SystemMeasure_Skip);
        // The replay can leave the main body for the next volta only if the target lies in or
        // before the main body, the replay does not end before the jump, and any coda range fits
        // inside the main body.
        if (F.SystemMeasure_Skip >= D.SystemMeasure_RepeatStart && D.SystemMeasure_RepeatEnd >= D.SystemMeasure_DSDC &&
            bCodaInMainBody) {
            if (D.HasCoda()) {
                // With main body 0 to 4, voltas at 5 and 7, a D.S. at 6, a segno at 1, a coda
                // range of 2 to 3 and range 0 to 9, the pieces after 0-6 are 1-1, 4-4 and 7-9.
                Add(passes, D.SystemMeasure_RepeatStart, D.SystemMeasureRange_Coda.StartIndex - 1);
                Add(passes, D.SystemMeasureRange_Coda.GetEndIndex() + 1, F.SystemMeasure_Skip);
            } else {
                Add(passes, D.SystemMeasure_RepeatStart, F.SystemMeasure_Skip);
            }
            if (i + 1 < F.GetItemsCount())
                Add(passes, F.Value[i + 1].SystemMeasure_Start, D.SystemMeasure_RepeatEnd);
        } else {
            // Otherwise the replay runs straight from the target to its end, voltas not
            // considered: a D.C. at 12 with Fine at 4 adds 0-4.
            passes.AddAnother(D.GetRepeatPieces(true, -1));
        }
        // The jump is taken once and its pieces already reach the end of the replay, so later
        // voltas must not be added again.
        break;
    }
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(passes));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_FangZi(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5FangZiInfoArray F = VoltasOf(*this);
    if (F.IsInvalid())
        return false;
    Pieces = BeforeVoltas(*this, F);
    Pieces.AddAnother(RepeatPieces_ConvertToSimpleRepeat(F.GetRepeatPieces(true)));
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_SimpleRepeatAndDSDC(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const TrecNvx5DSDCInfoArray D = JumpOf(*this);
    if (D.IsInvalid())
        return false;
    // Measures up to the jump keep the pass count 0 of their repeated sections; only the pass
    // after the jump can go through the conversion to 2.
    Pieces = GetRepeatPieces_AsSimpleRepeatOrNoRepeat(TQkRange::Create2(SystemMeasureRange.StartIndex, D.SystemMeasure_DSDC));
    // Repeats are taken on the pass after the jump only when one starts there.
    const TQkRange jumpPass = TQkRange::Create2(D.SystemMeasure_RepeatStart, D.SystemMeasure_RepeatEnd);
    const bool bRepeatInJumpPass = std::any_of(Value.begin(), Value.end(), [&](const TrecNvx5RepeatSymbol& s) {
        return s.AType == rstRepeatStart && jumpPass.Include(s.SystemMeasure);
    });
    const TPieces jump = D.GetRepeatPieces(true, -1);
    // With a repeat from 4 to 7 and a D.C. at 11 ending the range, the replay 0-11 becomes 0-3,
    // 4-7 twice, 8-11. A repeat end without a repeat start leaves the replay as one plain pass.
    Pieces.AddAnother(bRepeatInJumpPass ? RepeatPieces_ConvertToSimpleRepeat(jump) : jump);
    return Matched(Pieces);
}

bool TrecNvx5RepeatSymbolArray::IsPattern_SimpleRepeat(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    const int32_t first = IndexOf_RepeatEnd(0);
    if (IsInvalid() || first < 0)
        return false;
    const TQkRange& R = SystemMeasureRange;
    int32_t a = first;
    // Each round handles one repeat end a: b is the last repeat start before it and c the repeat
    // end before it. A start lying before c belongs to an earlier section, so it is discarded.
    for (;;) {
        int32_t b = IndexOf(rstRepeatStart, a, true);
        const int32_t c = IndexOf(rstRepeatEnd, a - 1, true);
        if (b < c)
            b = -1;
        int32_t sectionStart = R.StartIndex;
        // Only the first repeat end may do without a start and go back to the beginning of the
        // range. With ends at 3 and 7, no starts and range 0 to 9, the pieces are 0-3 repeated and
        // 4-9 once; stepping a back to c makes the tail begin at 4.
        if (b < 0 && a != first) {
            // This repeat end and everything after it are played once.
            a = c;
            break;
        }
        if (b >= 0) {
            // Measures between the previous section, or the start of the range, and this repeat
            // start are played once; the piece is empty when the sections touch.
            Add(Pieces, a == first ? R.StartIndex : Value[c].SystemMeasure + 1, Value[b].SystemMeasure - 1);
            sectionStart = Value[b].SystemMeasure;
        }
        Add(Pieces, sectionStart, Value[a].SystemMeasure, 0);
        const int32_t next = IndexOf_RepeatEnd(a + 1);
        if (next < 0)
            break;
        a = next;
    }
    // The tail after the last repeated section; a repeat end in the last measure leaves it empty
    // and it is dropped.
    Add(Pieces, Value[a].SystemMeasure + 1, R.GetEndIndex());
    return true;
}

bool TrecNvx5RepeatSymbolArray::IsPattern_NoRepeat(TrecNvx5RepeatPieceArray& Pieces) const
{
    Pieces.Clear();
    Add(Pieces, SystemMeasureRange);
    return true;
}
