/*
 * Hands out the installed clock, or a monotonic system clock while none is installed.
 */
#include "MyUtils.Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class TSystemClock final : public IClock {
public:
    int64_t NowMs() override
    {
        // A timer started just now has the present moment as its start, so its reference time is
        // the current reading.
        QElapsedTimer timer;
        timer.start();
        return timer.msecsSinceReference();
    }
    void SleepMs(int32_t AMs) override
    {
        if (AMs > 0)
            QThread::msleep(static_cast<unsigned long>(AMs));
    }
};

IClock*& InstalledClock()
{
    static IClock* clock = nullptr;
    return clock;
}

} // namespace

IClock& SystemClock()
{
    static TSystemClock clock;
    return clock;
}

IClock& Clock()
{
    IClock* clock = InstalledClock();
    return clock ? *clock : SystemClock();
}

// Only the pointer is stored, so AClock must live as long as it is installed.
IClock* SetClock(IClock* AClock)
{
    IClock* previous = InstalledClock();
    InstalledClock() = AClock;
    return previous;
}
