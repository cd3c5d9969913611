#include "MyUtils.Heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool bOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool bOwnAllocator = true;
#else
constexpr bool bOwnAllocator = false;
#endif
#else
constexpr bool bOwnAllocator = false;
#endif

// A model's worth of small blocks freed at the heap's top stays in the heap
// for the next compile instead of going back to the system.
TEST(HeapTest, FreedBlocksStayInTheHeapForReuse)
{
#if defined(__GLIBC__)
    if (bOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator ignores these settings";
    Heap_KeepFreedMemoryForReuse();
    Heap_KeepFreedMemoryForReuse(); // harmless again
    constexpr size_t Blocks = 16 * 1024;
    constexpr size_t BlockBytes = 1000;
    // Earlier tests may have left free room in the heap: what counts is that
    // the heap grew for the blocks and gave nothing back when they went.
    const size_t before = mallinfo2().arena;
    size_t held = 0;
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(Blocks);
        for (size_t i = 0; i < Blocks; ++i)
            blocks.push_back(std::make_unique<char[]>(BlockBytes));
        held = mallinfo2().arena;
    }
    EXPECT_GT(held, before);
    EXPECT_GE(mallinfo2().arena, held);
    // A large array comes from the heap too, and stays there when freed.
    const size_t beforeArray = mallinfo2().hblks;
    auto array = std::make_unique<char[]>(8 * 1024 * 1024);
    EXPECT_EQ(mallinfo2().hblks, beforeArray);
#else
    GTEST_SKIP() << "no allocator settings here";
#endif
}

// Slabs for the pools: aligned, writable to their last byte, and never
// overlapping, also across the regions they are carved from.
TEST(HeapTest, ReserveSlabsAreAlignedAndApart)
{
    constexpr std::size_t Bytes = THeapSlabReserve::SlabBytes;
    THeapSlabReserve reserve;
    std::vector<std::uintptr_t> slabs;
    // 150 slabs of 256 KB fill more than one region.
    for (int round = 0; round < 150; ++round) {
        std::byte* slab = reserve.Take();
        ASSERT_NE(slab, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slab) % 64, 0u);
        std::memset(slab, round, Bytes);
        EXPECT_EQ(slab[Bytes - 1], static_cast<std::byte>(round));
        slabs.push_back(reinterpret_cast<std::uintptr_t>(slab));
    }
    std::sort(slabs.begin(), slabs.end());
    for (std::size_t i = 1; i < slabs.size(); ++i)
        EXPECT_GE(slabs[i], slabs[i - 1] + Bytes);
    EXPECT_GE(reserve.GetMappedBytes(), 150 * Bytes);
}

// What one compile gives back, the next takes: the reserve asks the system
// for nothing more.
TEST(HeapTest, ReserveHandsGivenSlabsToTheNextTaker)
{
    THeapSlabReserve reserve;
    std::vector<std::byte*> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(reserve.Take());
    const std::vector<std::byte*> given = first;
    const std::size_t mapped = reserve.GetMappedBytes();
    reserve.Give(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(reserve.GetSpareCount(), 20u);
    std::vector<std::byte*> second;
    for (int i = 0; i < 20; ++i) {
        second.push_back(reserve.Take());
        std::memset(second.back(), 1, THeapSlabReserve::SlabBytes); // usable again
    }
    EXPECT_EQ(reserve.GetSpareCount(), 0u);
    EXPECT_EQ(reserve.GetMappedBytes(), mapped);
    std::vector<std::byte*> sortedGiven = given;
    std::sort(sortedGiven.begin(), sortedGiven.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, sortedGiven);
}

} // namespace
