// The high-resolution timer on a real event loop: its intervals, dropped
// ticks during a nested loop, and a handler that throws.
#include "QkTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Runs the event loop until APredicate holds or ATimeoutMs pass; whether it held.
bool RunEventsUntil(const std::function<bool()>& APredicate, int ATimeoutMs = 3000)
{
    // The predicate is tested before the clock, so a condition that already holds succeeds without
    // handling any events.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!APredicate()) {
        if (elapsed.elapsed() > ATimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(QkHiTimerTest, IntervalsOutsideTheRangeBecomeOneSecond)
{
    struct TRow {
        int32_t Value;
        int32_t Expected;
    };
    // The accepted range is 1 to 1,000,000 ms with both ends included. Values outside it become
    // 1000 and are not moved to the nearest end.
    const TRow rows[] = {{5, 5}, {1, 1}, {1'000'000, 1'000'000}, {0, 1000}, {-5, 1000}, {1'000'001, 1000}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Value);
        // The starting interval of 7 matches no expected value, so a setter that left the interval
        // alone would be noticed.
        TQkHiTimer timer(nullptr, 7);
        timer.SetInterval(row.Value);
        EXPECT_EQ(timer.GetInterval(), row.Expected);
    }
}

TEST(QkHiTimerTest, StartsOnlyEnabledWithAnIntervalAndAHandler)
{
    // The constructor keeps an interval of 0 as it is, whereas SetInterval would turn it into
    // 1000. This makes it the way to get a timer without an interval.
    TQkHiTimer zero(nullptr, 0);
    zero.SetOnTimer([](TQkHiTimer*) {});
    zero.SetEnabled(true);
    EXPECT_EQ(zero.GetTimerID(), 0u) << "interval 0 from the constructor";

    TQkHiTimer noHandler(nullptr, 5);
    noHandler.SetEnabled(true);
    EXPECT_EQ(noHandler.GetTimerID(), 0u);

    int ticks = 0;
    TQkHiTimer timer(nullptr, 5);
    timer.SetOnTimer([&](TQkHiTimer*) { ++ticks; });
    timer.SetEnabled(true);
    // An ID of 0 means that no timer is running, so a started one must have another value.
    const uint32_t first = timer.GetTimerID();
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(RunEventsUntil([&] { return ticks >= 5; }));

    timer.SetEnabled(false);
    EXPECT_EQ(timer.GetTimerID(), 0u);
    timer.SetEnabled(true);
    EXPECT_NE(timer.GetTimerID(), first) << "a restart is a new timer";
}

TEST(QkHiTimerTest, TicksDuringANestedLoopAreDropped)
{
    int calls = 0;
    int depth = 0;
    int maxDepth = 0;
    TQkHiTimer timer(nullptr, 2);
    timer.SetOnTimer([&](TQkHiTimer*) {
        ++calls;
        // The depth rises on entry and falls on exit, so a maximum above 1 would mean that the
        // handler was entered again while still running.
        maxDepth = std::max(maxDepth, ++depth);
        if (calls == 1) {
            // A modal wait inside the handler: ticks arrive meanwhile.
            QEventLoop nested;
            // At an interval of 2 ms about 30 ticks fall due during these 60 ms, enough to show
            // that they are dropped.
            QTimer::singleShot(60, &nested, &QEventLoop::quit);
            nested.exec();
            EXPECT_EQ(calls, 1) << "no tick ran inside the nested loop";
        }
        --depth;
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(RunEventsUntil([&] { return calls >= 4; }));
    EXPECT_EQ(maxDepth, 1);
}

TEST(QkHiTimerTest, AThrowingHandlerIsReportedAndTicksGoOn)
{
    QString reported;
    // The reporter is shared by all timers, so the previous one is kept and put back at the end.
    // The lambda refers to a local variable and must not stay installed after the test.
    const auto previous = TQkHiTimer::SetExceptionReporter([&](std::exception_ptr AError) {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& e) {
            reported = QString::fromUtf8(e.what());
        }
    });
    int calls = 0;
    TQkHiTimer timer(nullptr, 2);
    timer.SetOnTimer([&](TQkHiTimer*) {
        // Only the first call throws, so reaching three calls shows that the timer kept running.
        if (++calls == 1)
            throw std::runtime_error("tick failed");
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(RunEventsUntil([&] { return calls >= 3; }));
    EXPECT_EQ(reported, QStringLiteral("tick failed"));
    TQkHiTimer::SetExceptionReporter(previous);
}

TEST(QkHiTimerTest, AHandlerMayFreeItsTimer)
{
    int calls = 0;
    // The handler deletes the timer itself, so no owner may hold it here or it would be freed
    // twice.
    auto* timer = new TQkHiTimer(nullptr, 2);
    timer->SetOnTimer([&](TQkHiTimer* ASender) {
        ++calls;
        // The delete comes last because the handler must not use its timer afterwards.
        delete ASender;
    });
    timer->SetEnabled(true);
    EXPECT_TRUE(RunEventsUntil([&] { return calls == 1; }));
    // This predicate never holds, so the loop simply runs for 30 ms, time for many more ticks if
    // the freed timer were still active.
    RunEventsUntil([] { return false; }, 30);
    EXPECT_EQ(calls, 1);
}

} // namespace
