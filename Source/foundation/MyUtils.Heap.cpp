#include "MyUtils.Heap.h"

#include "MyUtils.Prefetch.h"
#include "MyUtils.Sanitizer.h"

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
static_assert(RegionBytes % THeapSlabReserve::SlabBytes == 0, "a region is whole slabs");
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

void UnmapRegion(std::byte* AStart, std::size_t ABytes)
{
#if defined(__linux__)
    munmap(AStart, ABytes);
#else
    (void)AStart;
    (void)ABytes;
#endif
}

} // namespace

THeapSlabReserve::~THeapSlabReserve()
{
    for (const TRegion& region : FRegions) {
        // The shadow of memory handed back to the system must not stay poisoned.
        TONLET_UNPOISON(region.Start, region.Bytes);
        if (region.bMapped)
            UnmapRegion(region.Start, region.Bytes);
        else
            ::operator delete(region.Start, std::align_val_t(BlockAlignment));
    }
}

std::byte* THeapSlabReserve::Take()
{
    const std::lock_guard<std::mutex> lock(FMutex);
    if (!FSpare.empty()) {
        std::byte* slab = FSpare.back();
        FSpare.pop_back();
        TONLET_UNPOISON(slab, SlabBytes);
        return slab;
    }
    if (FCarveLeft < SlabBytes) {
        // The rest of the old region (less than a slab) is left unused.
        if (std::byte* mapped = MapHugePageAligned(RegionBytes)) {
            FRegions.push_back({mapped, RegionBytes, true});
            FCarveNext = mapped;
            FCarveLeft = RegionBytes;
        } else {
            auto* own = static_cast<std::byte*>(::operator new(SlabBytes, std::align_val_t(BlockAlignment)));
            FRegions.push_back({own, SlabBytes, false});
            return own;
        }
    }
    std::byte* slab = FCarveNext;
    FCarveNext += SlabBytes;
    FCarveLeft -= SlabBytes;
    return slab;
}

void THeapSlabReserve::Give(std::vector<std::byte*>& ASlabs)
{
    const std::lock_guard<std::mutex> lock(FMutex);
    for (std::byte* slab : ASlabs)
        TONLET_POISON(slab, SlabBytes);
    FSpare.insert(FSpare.end(), ASlabs.begin(), ASlabs.end());
    ASlabs.clear();
}

std::size_t THeapSlabReserve::GetMappedBytes() const
{
    const std::lock_guard<std::mutex> lock(FMutex);
    std::size_t bytes = 0;
    for (const TRegion& region : FRegions)
        bytes += region.Bytes;
    return bytes;
}

std::size_t THeapSlabReserve::GetSpareCount() const
{
    const std::lock_guard<std::mutex> lock(FMutex);
    return FSpare.size();
}

void Heap_KeepFreedMemoryForReuse()
{
    static const bool bApplied = ApplyHeapSettings();
    (void)bApplied;
}
