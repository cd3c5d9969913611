#include "Nvx4.Basic.InlineArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using TSmallArray = TNvx4InlineArray<uint8_t, 4>;

TSmallArray Counting(int ACount)
{
    TSmallArray values;
    for (int i = 0; i < ACount; ++i)
        values.push_back(static_cast<uint8_t>(i + 1));
    return values;
}

std::vector<uint8_t> ToVector(const TSmallArray& AValues) { return {AValues.begin(), AValues.end()}; }

TEST(InlineArrayTest, KeepsEveryValueInsideAndPastItsInlineRoom)
{
    // Counts below, at and past the inline capacity (4), and past a second growth.
    for (const int count : {0, 1, 4, 5, 9, 40}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> expected(static_cast<size_t>(count));
        std::iota(expected.begin(), expected.end(), uint8_t(1));

        TSmallArray values = Counting(count);
        EXPECT_EQ(values.size(), expected.size());
        EXPECT_EQ(values.empty(), count == 0);
        EXPECT_GE(values.capacity(), values.size());
        EXPECT_EQ(ToVector(values), expected);

        // Copies and moves keep the values; a moved-from array is empty and usable.
        TSmallArray copy = values;
        EXPECT_EQ(copy, values);
        TSmallArray assigned = Counting(7);
        assigned = values;
        EXPECT_EQ(assigned, values);
        TSmallArray moved = std::move(copy);
        EXPECT_EQ(ToVector(moved), expected);
        EXPECT_TRUE(copy.empty());
        copy.push_back(9);
        EXPECT_EQ(copy, TSmallArray{9});
        TSmallArray moveAssigned = Counting(6);
        moveAssigned = std::move(moved);
        EXPECT_EQ(ToVector(moveAssigned), expected);

        // Clearing keeps the room; the array fills again from the start.
        values.clear();
        EXPECT_TRUE(values.empty());
        values.push_back(42);
        EXPECT_EQ(ToVector(values), std::vector<uint8_t>{42});
    }
}

// Values whose members have initialisers, as the written marks of a note:
// an array with room for one holds the first inline and moves to a heap
// block at the second.
TEST(InlineArrayTest, HoldsValuesWithInitialisersAndTellsWhenTheyOutgrowIt)
{
    struct TMark {
        int32_t Kind = 7;
        float Offset = 0.5f;
        bool operator==(const TMark&) const = default;
    };
    TNvx4InlineArray<TMark, 1> marks;
    EXPECT_TRUE(marks.empty());
    EXPECT_FALSE(marks.HoldsHeapBlock());
    marks.push_back(TMark{1, 1.5f});
    EXPECT_FALSE(marks.HoldsHeapBlock());
    marks.push_back(TMark{});
    EXPECT_TRUE(marks.HoldsHeapBlock());
    const TNvx4InlineArray<TMark, 1> copy = marks;
    EXPECT_EQ(copy, (TNvx4InlineArray<TMark, 1>{TMark{1, 1.5f}, TMark{7, 0.5f}}));
}

TEST(InlineArrayTest, FreesEveryHeapBlockWhateverOrderArraysGoIn)
{
    // Arrays inside and past their room, moved about as a list grows, then
    // destroyed from either end: the sanitizer build reports a block left.
    for (const bool bFromFront : {true, false}) {
        SCOPED_TRACE(bFromFront);
        std::vector<TSmallArray> arrays;
        for (const int count : {0, 9, 3, 40, 5, 1})
            arrays.push_back(Counting(count));
        EXPECT_EQ(ToVector(arrays[3]).size(), 40u);
        while (!arrays.empty())
            arrays.erase(bFromFront ? arrays.begin() : arrays.end() - 1);
    }
}

TEST(InlineArrayTest, EqualityComparesCountAndValues)
{
    EXPECT_EQ(TSmallArray{}, TSmallArray{});
    EXPECT_EQ((TSmallArray{1, 2, 3, 4, 5}), Counting(5));
    EXPECT_FALSE((TSmallArray{1, 2}) == (TSmallArray{1, 2, 3}));
    EXPECT_FALSE((TSmallArray{1, 2, 3, 4, 6}) == Counting(5));
    const std::vector<uint8_t> wide{7, 8, 9, 10, 11, 12};
    EXPECT_EQ(ToVector(TSmallArray(std::span<const uint8_t>(wide))), wide);
}

// A count past what the array can hold is refused before anything is
// written, instead of wrapping to a smaller block than the values need.
TEST(InlineArrayTest, RefusesACountPastItsLargestCapacity)
{
    TSmallArray values = Counting(6);
    EXPECT_THROW(values.reserve(size_t(UINT32_MAX) + 1), std::length_error);
    EXPECT_EQ(values, Counting(6));
}

} // namespace
