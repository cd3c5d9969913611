#include "MyUtils.Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

} // namespace
