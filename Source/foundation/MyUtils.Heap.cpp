#include "MyUtils.Heap.h"

#include <cstdlib> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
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

} // namespace

void Heap_KeepFreedMemoryForReuse()
{
    static const bool bApplied = ApplyHeapSettings();
    (void)bApplied;
}
