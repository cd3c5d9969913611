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
    const size_t before = mallinfo2().arena;
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(Blocks);
        for (size_t i = 0; i < Blocks; ++i)
            blocks.push_back(std::make_unique<char[]>(BlockBytes));
    }
    EXPECT_GE(mallinfo2().arena, before + Blocks * BlockBytes);
    // A large array comes from the heap too, and stays there when freed.
    const size_t beforeArray = mallinfo2().hblks;
    auto array = std::make_unique<char[]>(8 * 1024 * 1024);
    EXPECT_EQ(mallinfo2().hblks, beforeArray);
#else
    GTEST_SKIP() << "no allocator settings here";
#endif
}

// Blocks for the pools: aligned, writable to their last byte, and never
// overlapping, also across the regions they are carved from and for a block
// too large to share a region.
TEST(HeapTest, LongLivedBlocksAreAlignedAndApart)
{
    std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
    auto take = [&blocks](std::size_t ASize, unsigned char AFill) {
        auto* block = static_cast<unsigned char*>(Heap_TakeLongLivedBlock(ASize));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
        std::memset(block, AFill, ASize);
        EXPECT_EQ(block[ASize - 1], AFill);
        blocks.emplace_back(reinterpret_cast<std::uintptr_t>(block), ASize);
    };
    // 150 slabs of 256 KB fill more than one region.
    for (int round = 0; round < 150; ++round)
        for (const std::size_t size : {std::size_t(1), std::size_t(100), std::size_t(256 * 1024)})
            take(size, static_cast<unsigned char>(round));
    take(3 * 1024 * 1024, 1);
    take(40 * 1024 * 1024, 2);
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_GE(blocks[i].first, blocks[i - 1].first + blocks[i - 1].second);
}

} // namespace
