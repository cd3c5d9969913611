// The sign array of a song and its pieces: the list operations, the sort
// and the check that clean the scanned signs before they are solved.

#include "Nvx4.Buffer.RepeatSymbols.h"

#include <algorithm>
#include <unordered_set>

// ===========================================================================
// Signs
// ===========================================================================

TrecNvx5RepeatSymbol TrecNvx5RepeatSymbol::Create(int32_t ASystemMeasure, TNvx5RepeatSymbolType AType,
                                                  const TrecNvx4SymbolBufferIndex& ASymbolIndex,
                                                  std::vector<int32_t> AVerseArray)
{
    TrecNvx5RepeatSymbol sign;
    sign.SystemMeasure = ASystemMeasure;
    sign.AType = AType;
    sign.SymbolIndex = ASymbolIndex;
    sign.VerseArray = std::move(AVerseArray);
    return sign;
}

void TrecNvx5RepeatSymbolArray::AddItem(const TrecNvx5RepeatSymbol& AItem)
{
    if (!AItem.IsInvalid())
        Value.push_back(AItem);
}

void TrecNvx5RepeatSymbolArray::DeleteItem(int32_t AItemIndex)
{
    if (AItemIndex >= 0 && AItemIndex < GetItemsCount())
        Value.erase(Value.begin() + AItemIndex);
}

TrecNvx5RepeatSymbol TrecNvx5RepeatSymbolArray::GetItem(int32_t ItemIndex) const
{
    const TrecNvx5RepeatSymbol* item = GetItemPtr(ItemIndex);
    return item ? *item : TrecNvx5RepeatSymbol();
}

const TrecNvx5RepeatSymbol* TrecNvx5RepeatSymbolArray::GetItemPtr(int32_t ItemIndex) const
{
    return ItemIndex >= 0 && ItemIndex < GetItemsCount() ? &Value[ItemIndex] : nullptr;
}

TrecNvx5RepeatSymbol* TrecNvx5RepeatSymbolArray::GetItemPtr(int32_t ItemIndex)
{
    return ItemIndex >= 0 && ItemIndex < GetItemsCount() ? &Value[ItemIndex] : nullptr;
}

int32_t TrecNvx5RepeatSymbolArray::GetItem_SystemMeasure(int32_t ItemIndex) const
{
    const TrecNvx5RepeatSymbol* item = GetItemPtr(ItemIndex);
    return item && !item->IsInvalid() ? item->SystemMeasure : -1;
}

TNvx5RepeatSymbolType TrecNvx5RepeatSymbolArray::GetItem_Type(int32_t ItemIndex) const
{
    const TrecNvx5RepeatSymbol* item = GetItemPtr(ItemIndex);
    return item && !item->IsInvalid() ? item->AType : rstNone;
}

std::vector<int32_t> TrecNvx5RepeatSymbolArray::GetItem_VerseArray(int32_t ItemIndex) const
{
    const TrecNvx5RepeatSymbol* item = GetItemPtr(ItemIndex);
    return item && !item->IsInvalid() ? item->VerseArray : std::vector<int32_t>();
}

int32_t TrecNvx5RepeatSymbolArray::IndexOf(TNvx5RepeatSymbolType AType, int32_t ItemIndex_from, bool bBackward) const
{
    if (bBackward) {
        for (int32_t i = std::min(ItemIndex_from, GetItemsCount() - 1); i >= 0; --i)
            if (Value[i].AType == AType)
                return i;
        return -1;
    }
    for (int32_t i = std::max(ItemIndex_from, 0); i < GetItemsCount(); ++i)
        if (Value[i].AType == AType)
            return i;
    return -1;
}

bool TrecNvx5RepeatSymbolArray::IsInvalid() const
{
    return SystemMeasureRange.IsInvalidOrEmpty() ||
           std::none_of(Value.begin(), Value.end(), [](const TrecNvx5RepeatSymbol& s) { return !s.IsInvalid(); });
}

// ===========================================================================
// Sort and check
// ===========================================================================

namespace {

// Within one system measure the opening sign of each pair comes first; all
// other signs compare equal, which is no ordering a sort may be given. The
// signs of one measure (a handful) are put in order by moving each opening
// sign just before the first closing sign of its pair ahead of it: every
// pair is then in order, and all other signs keep their scan order.
TNvx5RepeatSymbolType ClosingSignOf(TNvx5RepeatSymbolType AType)
{
    switch (AType) {
    case rstFangZiStart: return rstFangZiEnd;
    case rstRepeatStart: return rstRepeatEnd;
    case rstCodaStart: return rstCodaEnd;
    default: return rstNone;
    }
}

void OrderPairsOfOneMeasure(std::vector<TrecNvx5RepeatSymbol>::iterator AFirst,
                            std::vector<TrecNvx5RepeatSymbol>::iterator ALast)
{
    for (auto it = AFirst; it != ALast; ++it) {
        const TNvx5RepeatSymbolType closing = ClosingSignOf(it->AType);
        if (closing == rstNone)
            continue;
        const auto ahead = std::find_if(AFirst, it, [&](const TrecNvx5RepeatSymbol& s) { return s.AType == closing; });
        if (ahead != it)
            std::rotate(ahead, it, std::next(it));
    }
}

// The system measures of the signs of one kind (that are not at index AExcept).
std::unordered_set<int32_t> MeasuresOf(const std::vector<TrecNvx5RepeatSymbol>& ASigns, TNvx5RepeatSymbolType AType,
                                       int32_t AExcept = -1)
{
    std::unordered_set<int32_t> measures;
    for (size_t i = 0; i < ASigns.size(); ++i)
        if (ASigns[i].AType == AType && static_cast<int32_t>(i) != AExcept)
            measures.insert(ASigns[i].SystemMeasure);
    return measures;
}

} // namespace

void TrecNvx5RepeatSymbolArray::Sort()
{
    std::stable_sort(Value.begin(), Value.end(), [](const TrecNvx5RepeatSymbol& A, const TrecNvx5RepeatSymbol& B) {
        return A.SystemMeasure < B.SystemMeasure;
    });
    for (auto first = Value.begin(); first != Value.end();) {
        const auto last = std::find_if(first, Value.end(), [&](const TrecNvx5RepeatSymbol& s) {
            return s.SystemMeasure != first->SystemMeasure;
        });
        OrderPairsOfOneMeasure(first, last);
        first = last;
    }
}

void TrecNvx5RepeatSymbolArray::Check()
{
    // 1. The rest of the song after the last volta becomes a final volta;
    //    the array is not sorted again.
    const int32_t lastStart = IndexOf(rstFangZiStart, GetItemsCount() - 1, true);
    if (lastStart >= 0) {
        const int32_t end = IndexOf(rstFangZiEnd, lastStart + 1, false);
        const int32_t endMeasure = GetItem_SystemMeasure(end);
        if (end >= 0 && endMeasure < SystemMeasureRange.GetEndIndex()) {
            TrecNvx4SymbolBufferIndex added;
            added.InitializeToAttach(-1);
            Value.push_back(TrecNvx5RepeatSymbol::Create(endMeasure + 1, rstFangZiStart, added));
        }
    }
    // 2. A final volta after one numbered [1] is the second one.
    const int32_t last = IndexOf(rstFangZiStart, GetItemsCount() - 1, true);
    const int32_t beforeLast = IndexOf(rstFangZiStart, last - 1, true);
    if (last >= 0 && beforeLast >= 0 && Value[last].VerseArray.empty() &&
        Value[beforeLast].VerseArray == std::vector<int32_t>{1})
        Value[last].VerseArray = {2};
    // 3. The repeat end of a volta is implied by the volta.
    const std::unordered_set<int32_t> voltaEnds = MeasuresOf(Value, rstFangZiEnd);
    std::erase_if(Value, [&](const TrecNvx5RepeatSymbol& s) {
        return s.AType == rstRepeatEnd && voltaEnds.count(s.SystemMeasure) > 0;
    });
    // 4. So is a repeat end right before any volta but the first.
    const std::unordered_set<int32_t> laterStarts = MeasuresOf(Value, rstFangZiStart, IndexOf_FangZiStart(0));
    std::erase_if(Value, [&](const TrecNvx5RepeatSymbol& s) {
        return s.AType == rstRepeatEnd && laterStarts.count(s.SystemMeasure + 1) > 0;
    });
}

// ===========================================================================
// Pieces
// ===========================================================================

void TrecNvx5RepeatPieceArray::AddItem(const TrecNvx5RepeatPiece& AItem)
{
    if (!AItem.IsInvalid())
        Value.push_back(AItem);
}

void TrecNvx5RepeatPieceArray::AddAnother(const TrecNvx5RepeatPieceArray& Another)
{
    for (const TrecNvx5RepeatPiece& piece : Another.Value)
        AddItem(piece);
}

TrecNvx5RepeatPiece TrecNvx5RepeatPieceArray::GetItem(int32_t ItemIndex) const
{
    return ItemIndex >= 0 && ItemIndex < GetItemsCount() ? Value[ItemIndex] : TrecNvx5RepeatPiece();
}

bool TrecNvx5RepeatPieceArray::IsInvalid() const
{
    return std::all_of(Value.begin(), Value.end(), [](const TrecNvx5RepeatPiece& p) { return p.IsInvalid(); });
}

void TrecNvx5RepeatPieceArray::ReplaceItemWithAnotherPieceArray(int32_t ItemIndexToReplace,
                                                               const TrecNvx5RepeatPieceArray& Another)
{
    const TrecNvx5RepeatPiece removed = GetItem(ItemIndexToReplace);
    if (removed.IsInvalid())
        return;
    std::vector<TrecNvx5RepeatPiece> inserted;
    for (int32_t k = 0; k < removed.PassCount; ++k)
        inserted.insert(inserted.end(), Another.Value.begin(), Another.Value.end());
    Value.erase(Value.begin() + ItemIndexToReplace);
    Value.insert(Value.begin() + ItemIndexToReplace, inserted.begin(), inserted.end());
}
