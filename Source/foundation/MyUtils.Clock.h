#pragma once
// The program's clock: milliseconds of a monotonic clock and a blocking wait.
// Code that measures or waits in real time (the MIDI output's pause after a
// system reset, the playback clock) reads the installed clock, so that a test
// can put a clock of its own in its place and see every wait as a jump in
// time instead of sleeping. Main thread only.

#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual int64_t NowMs() = 0;
    // Returns after AMs milliseconds; at once for 0 or less.
    virtual void SleepMs(int32_t AMs) = 0;
};

// The system's monotonic clock (the one the tick counter reads).
IClock& SystemClock();
// The clock in use: the system clock unless another was installed.
IClock& Clock();
// Installs AClock (nullptr puts the system clock back) and returns the clock
// that was installed before, nullptr when it was the system clock.
IClock* SetClock(IClock* AClock);
