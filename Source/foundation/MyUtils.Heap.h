#pragma once

#include <cstddef>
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

// A block of ASize bytes (64-byte aligned, left uninitialised) that lives as
// long as the process, for pools that keep their memory from one compile to
// the next. The blocks are carved from 2 MB-aligned regions that the system
// is asked to back with huge pages: a walk over a large score's symbols
// then misses the address cache (the TLB) once every 2 MB instead of once
// every 4 KB, which at a hundred pages would otherwise cost a page-table
// walk for nearly every symbol. Where the system has no such pages the
// blocks are plain memory. Any thread may call it.
void* Heap_TakeLongLivedBlock(std::size_t ASize);
