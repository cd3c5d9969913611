#pragma once
// For the tests of play orders: lists of measure ranges written as pairs of
// their first and last measure.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.ComplexPlay.h"

#include <cstdint>
#include <utility>
#include <vector>

using TRanges = std::vector<std::pair<int32_t, int32_t>>;

inline TRanges RangesOf(const std::vector<TQkRange>& ARanges)
{
    TRanges ranges;
    for (const TQkRange& r : ARanges)
        ranges.emplace_back(r.StartIndex, r.GetEndIndex());
    return ranges;
}

inline TRanges RangesOf(const TrecNvx5RepeatRangeArray& AOrder) { return RangesOf(AOrder.RangeArray); }

// An order of those ranges (empty ones left out).
inline TrecNvx5RepeatRangeArray Order(const TRanges& ARanges)
{
    TrecNvx5RepeatRangeArray order;
    for (const auto& [first, last] : ARanges)
        order.AddItem(TQkRange::Create2(first, last));
    return order;
}
