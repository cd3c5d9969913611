#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// How the program asks the C library's allocator to treat the heap. Every
// edit compiles the whole document into a new model and frees the old one:
// tens of megabytes of small blocks for a long score. Left to its defaults,
// the allocator hands the freed top of the heap back to the system and
// places large arrays in fresh mappings, so that every compile touches its
// memory for the first time again, page by page (a page fault costs
// microseconds, more under virtualisation: the larger part of a compile).
// Keeping freed memory in the heap lets the next compile reuse it.

// Keeps freed memory (up to 256 MB at the heap's top) in the heap and takes
// arrays of up to 32 MB from the heap instead of their own mappings, for
// the rest of the process. Safe to call any number of times and from any
// thread; does nothing where the C library offers no such settings.
void Heap_KeepFreedMemoryForReuse();

// Memory that one compile hands on to the next: slabs of SlabBytes (64-byte
// aligned, left uninitialised) that the pools of a document buffer and its
// model take while they live and give back when they go. Whoever compiles
// one document after another (the editor) owns one and hands it to the
// buffers it builds, so that each compile carves its records and symbols
// from the memory the previous one left, already mapped, instead of
// faulting fresh pages in one by one (a page fault costs microseconds, more
// under virtualisation). The slabs come from 2 MB-aligned regions the
// system is asked to back with huge pages: a walk over a large score's
// symbols then misses the address cache (the TLB) once every 2 MB instead
// of once every 4 KB. Where the system has no such pages they are plain
// memory. Everything goes back to the system with the reserve, which must
// outlive every pool it lends to. Any thread may take or give.
// In a build with AddressSanitizer a slab given back is poisoned until it
// is taken again, so that a record or symbol used after its pool went is
// reported.
class THeapSlabReserve {
public:
    static constexpr std::size_t SlabBytes = 256 * 1024;

    THeapSlabReserve() = default;
    ~THeapSlabReserve();
    THeapSlabReserve(const THeapSlabReserve&) = delete;
    THeapSlabReserve& operator=(const THeapSlabReserve&) = delete;

    std::byte* Take();
    // Gives back slabs this reserve handed out; empties the list.
    void Give(std::vector<std::byte*>& ASlabs);
    // The bytes the reserve took from the system: a compile that recycles
    // the previous one's slabs leaves it as it was.
    std::size_t GetMappedBytes() const;
    // The slabs given back and not taken again.
    std::size_t GetSpareCount() const;

private:
    struct TRegion {
        std::byte* Start;
        std::size_t Bytes;
        bool bMapped; // else from the heap
    };
    mutable std::mutex FMutex;
    std::vector<std::byte*> FSpare;
    std::vector<TRegion> FRegions;
    std::byte* FCarveNext = nullptr;
    std::size_t FCarveLeft = 0;
};
