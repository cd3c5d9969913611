#pragma once
// Marking memory that a pool keeps but nobody holds. In a build with
// AddressSanitizer such memory is poisoned, so that a record or symbol used
// after it was freed is reported; elsewhere the marks cost nothing.

#if defined(__SANITIZE_ADDRESS__)
#define TONLET_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONLET_ASAN 1
#endif
#endif

#ifdef TONLET_ASAN
#include <sanitizer/asan_interface.h>
#define TONLET_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TONLET_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TONLET_POISON(p, n) ((void)(p), (void)(n))
#define TONLET_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
