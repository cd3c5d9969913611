#include "MyUtils.Heap.h"

#include "MyUtils.Prefetch.h"

#include <cstdint>
#include <cstdlib> // names the C library (__GLIBC__)
#include <mutex>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr int KeptTopBytes = 256 * 1024 * 1024;
// The largest threshold the allocator accepts on 64-bit systems.
constexpr int LargestHeapBlockBytes = 32 * 1024 * 1024;

bool ApplyHeapSettings()
{
#if defined(__GLIBC__)
    // Setting either turns off the allocator's own adjusting of both.
    mallopt(M_MMAP_THRESHOLD, LargestHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
#endif
    return true;
}

constexpr std::size_t HugePageBytes = 2 * 1024 * 1024;
constexpr std::size_t RegionBytes = 16 * HugePageBytes;
// Whole cache lines, so that a pool carving blocks of whole lines from a
// block starts each on a line.
constexpr std::size_t BlockAlignment = CacheLineBytes;

std::size_t RoundUp(std::size_t AValue, std::size_t AStep) { return (AValue + AStep - 1) / AStep * AStep; }

// ASize bytes (a multiple of the huge page size) at a huge page boundary,
// advised for huge pages; nullptr where the system cannot map them.
std::byte* MapHugePageAligned(std::size_t ASize)
{
#if defined(__linux__)
    // Mapping one huge page more leaves room to start at a boundary; the
    // unaligned head and the tail are given back at once.
    const std::size_t mapped = ASize + HugePageBytes;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, HugePageBytes);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + ASize)
        munmap(reinterpret_cast<void*>(aligned + ASize), end - (aligned + ASize));
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(aligned), ASize, MADV_HUGEPAGE); // a hint: failing is harmless
#endif
    return reinterpret_cast<std::byte*>(aligned);
#else
    (void)ASize;
    return nullptr;
#endif
}

struct TLongLivedRegion {
    std::mutex Mutex;
    std::byte* Next = nullptr;
    std::size_t Left = 0;
};

TLongLivedRegion& LongLivedRegion()
{
    static TLongLivedRegion* region = new TLongLivedRegion; // never destroyed, like its blocks
    return *region;
}

} // namespace

void* Heap_TakeLongLivedBlock(std::size_t ASize)
{
    const std::size_t size = RoundUp(ASize == 0 ? 1 : ASize, BlockAlignment);
    if (size > RegionBytes / 2) {
        // A block this large gets its own region.
        if (std::byte* own = MapHugePageAligned(RoundUp(size, HugePageBytes)))
            return own;
        return ::operator new(size, std::align_val_t(BlockAlignment));
    }
    TLongLivedRegion& region = LongLivedRegion();
    const std::lock_guard<std::mutex> lock(region.Mutex);
    if (region.Left < size) {
        // The rest of the old region (less than a block) is left unused.
        region.Next = MapHugePageAligned(RegionBytes);
        if (!region.Next) {
            region.Left = 0;
            return ::operator new(size, std::align_val_t(BlockAlignment));
        }
        region.Left = RegionBytes;
    }
    std::byte* block = region.Next;
    region.Next += size;
    region.Left -= size;
    return block;
}

void Heap_KeepFreedMemoryForReuse()
{
    static const bool bApplied = ApplyHeapSettings();
    (void)bApplied;
}
