#pragma once
// What every fuzz target of tests/fuzz shares: the entry points libFuzzer
// calls (and the replay main calls under the default compiler), and the
// check that turns a broken rule into a crash the fuzzer reports.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize);

// Reports a broken rule of the reader or writer under test and aborts, so
// that the fuzzer keeps the input and the replay run fails.
#define FUZZ_CHECK(cond, what)                                                                                   \
    do {                                                                                                         \
        if (!(cond)) {                                                                                           \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__,               \
                         QString(what).toUtf8().constData());                                                    \
            std::abort();                                                                                        \
        }                                                                                                        \
    } while (false)

// The input read as UTF-8 text (bytes that are no UTF-8 become replacement
// characters), the form in which the corpus files are written.
inline QString FuzzInputText(const uint8_t* AData, size_t ASize)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
}
