#pragma once
// The memory of the benchmark's own process, as Linux reports it: the
// resident set now and its peak (which can be restarted from the present,
// so that one benchmark's peak is told apart from an earlier one's), and
// the bytes the C library's heap has handed out. Zero where the system
// does not tell.

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace ProcessMemory {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when missing.
inline double StatusKiB(const char* AField)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == std::string(AField) + ':') {
            double kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

inline double RssMiB() { return StatusKiB("VmRSS") / 1024; }
inline double PeakMiB() { return StatusKiB("VmHWM") / 1024; }

// Restarts the peak from the resident set of now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The bytes the heap has handed out and not had back, large blocks included.
inline std::size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace ProcessMemory
