#pragma once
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
