#pragma once
// A clock that stands still until a test moves it: a wait moves it by the
// time waited, at once. While a TFakeClockScope lives its clock is the
// program's clock; the clock installed before comes back afterwards.

#include "MyUtils.Clock.h"

class TFakeClock final : public IClock {
public:
    int64_t NowMs() override { return FNow; }
    void SleepMs(int32_t AMs) override
    {
        if (AMs > 0)
            FNow += AMs;
    }
    void Advance(int64_t AMs) { FNow += AMs; }

private:
    int64_t FNow = 1000;
};

class TFakeClockScope {
public:
    TFakeClockScope() : FPrevious(SetClock(&FClock)) {}
    ~TFakeClockScope() { SetClock(FPrevious); }
    TFakeClockScope(const TFakeClockScope&) = delete;
    TFakeClockScope& operator=(const TFakeClockScope&) = delete;

    TFakeClock& Clock() { return FClock; }

private:
    TFakeClock FClock;
    IClock* FPrevious;
};
