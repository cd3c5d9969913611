#pragma once
// Asking the memory early for objects a walk will reach soon. A compile
// walks the symbols of the whole score several times; a large score's
// symbols no longer fit the processor's caches, and each step of a walk
// would wait for its object to come from memory. A walk over a list of
// pointers knows the objects it reaches next: asking for them a few steps
// ahead lets their loads overlap with the work on the current one. Only a
// hint: it changes no result, and a null pointer or an index past the end
// asks for nothing.

#include <cstddef>
#include <cstdint>
#include <memory>

// The size of a cache line, the unit that memory is asked for in.
inline constexpr std::size_t CacheLineBytes = 64;

// How many steps ahead a walk over pointers asks; far enough for a load
// from memory to arrive while a few objects are worked on, near enough that
// what arrives is still in the cache when the walk gets there.
inline constexpr std::size_t PrefetchDistance = 6;

// Asks for the cache line at ALine. GCC counts __builtin_prefetch as no
// effect: a loop of them in a helper inlined into another helper is
// deleted as dead code (a loop is assumed to end), and nothing is asked
// for. A volatile asm is an effect it keeps.
inline void Memory_PrefetchLine(std::uintptr_t ALine)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(ALine)));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(ALine));
#endif
}

// Asks for the cache line holding AObject's first byte, to be written: the
// line arrives ready for the store, which then neither waits for it nor asks
// for it a second time to own it (nothing for nullptr).
[[gnu::always_inline]] inline void Memory_PrefetchForWrite(const void* AObject)
{
    if (!AObject)
        return;
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(AObject)));
#else
    __builtin_prefetch(AObject, 1);
#endif
}

// Asks for the cache lines of [AObject + AOffset, AObject + AOffset + ABytes).
// Always inlined: a call would cost about as much as the loads it hides.
[[gnu::always_inline]] inline void Memory_Prefetch(const void* AObject, std::size_t AOffset = 0,
                                                   std::size_t ABytes = CacheLineBytes)
{
    if (!AObject)
        return;
    const auto* first = static_cast<const std::byte*>(AObject) + AOffset;
    const auto firstLine = reinterpret_cast<std::uintptr_t>(first) & ~(CacheLineBytes - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(first) + (ABytes ? ABytes : 1);
    for (std::uintptr_t line = firstLine; line < end; line += CacheLineBytes)
        Memory_PrefetchLine(line);
}

// Asks for what freeing the heap block at ABlock reads and writes (nothing
// for nullptr): the allocator's note of its size just before it and its
// first bytes, through which a freed block is linked. A block owned by an
// object that has left the cache has left it too: its free would wait for
// memory once more after the object's own lines arrived.
[[gnu::always_inline]] inline void Memory_PrefetchHeapBlock(const void* ABlock)
{
    constexpr std::size_t NoteBytes = 16;
    if (ABlock)
        Memory_Prefetch(static_cast<const std::byte*>(ABlock) - NoteBytes, 0, 2 * NoteBytes);
}

// The object a list entry (a plain or unique pointer) points at; nullptr for none.
template <class T>
inline T* Memory_AddressOf(T* APointer)
{
    return APointer;
}
template <class T>
inline T* Memory_AddressOf(const std::unique_ptr<T>& APointer)
{
    return APointer.get();
}

// In a walk over AItems (plain or unique pointers) at AIndex, the object
// PrefetchDistance steps ahead; nullptr past the end or for an empty entry.
template <class TPointers>
[[gnu::always_inline]] inline auto Memory_ItemAhead(const TPointers& AItems, std::size_t AIndex)
    -> decltype(Memory_AddressOf(AItems[AIndex]))
{
    const std::size_t ahead = AIndex + PrefetchDistance;
    return ahead < AItems.size() ? Memory_AddressOf(AItems[ahead]) : nullptr;
}

// In a walk over AItems at AIndex, asks for the object PrefetchDistance
// steps ahead (the bytes named as in Memory_Prefetch).
template <class TPointers>
[[gnu::always_inline]] inline void Memory_PrefetchAhead(const TPointers& AItems, std::size_t AIndex,
                                                        std::size_t AOffset = 0, std::size_t ABytes = CacheLineBytes)
{
    Memory_Prefetch(Memory_ItemAhead(AItems, AIndex), AOffset, ABytes);
}
