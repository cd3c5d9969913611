// The program's clock: the system clock moves on and waits, and a clock a
// test installs takes its place until the previous one is put back.
#include "FakeClock.h"
#include "MyUtils.Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, SystemClockWaitsAndNeverGoesBack)
{
    IClock& clock = SystemClock();
    const int64_t before = clock.NowMs();
    clock.SleepMs(20);
    EXPECT_GE(clock.NowMs() - before, 19);
    clock.SleepMs(-5); // no wait, no failure
}

TEST(ClockTest, AnInstalledClockIsUsedUntilThePreviousComesBack)
{
    EXPECT_EQ(&Clock(), &SystemClock());
    {
        TFakeClockScope fake;
        EXPECT_EQ(&Clock(), &fake.Clock());
        const int64_t start = Clock().NowMs();
        Clock().SleepMs(50);
        EXPECT_EQ(Clock().NowMs(), start + 50) << "a fake wait is a jump in time";
        {
            TFakeClockScope inner;
            EXPECT_EQ(&Clock(), &inner.Clock());
        }
        EXPECT_EQ(&Clock(), &fake.Clock());
    }
    EXPECT_EQ(&Clock(), &SystemClock());
}

} // namespace
