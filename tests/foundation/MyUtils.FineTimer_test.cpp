/*
 * Checks the static stopwatch that collects named marks per numbered slot and turns them into text
 * lines. A run goes from Start through the marks to Stop, and GetResults then gives the total
 * first and the marks after it in order. Each test uses a slot number of its own, so their marks
 * do not mix.
 */
#include "MyUtils.FineTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(FineTimerTest, StopWithoutStartLeavesNothing)
{
    TQkFineTimer::Stop(3);
    EXPECT_TRUE(TQkFineTimer::GetResults(3).isEmpty());
    // A mark on a slot that was not started is ignored rather than opening a run.
    TQkFineTimer::Pause(3, "ignored");
    EXPECT_EQ(TQkFineTimer::GetMarkCount(3), 0);
}

TEST(FineTimerTest, StartStopGivesOnlyTotalLine)
{
    TQkFineTimer::Start(0);
    TQkFineTimer::Stop(0);
    const QStringList r = TQkFineTimer::GetResults(0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].startsWith("TotalTime=")) << r[0].toStdString();
    EXPECT_TRUE(r[0].endsWith("ms, "));
}

TEST(FineTimerTest, NestedMarksAreIndentedAndEnterLinesGetTheirTime)
{
    TQkFineTimer::Start(1);
    TQkFineTimer::Pause_Enter(1, "Outer");
    TQkFineTimer::Pause(1, "");
    TQkFineTimer::Pause_Enter(1, "Inner");
    TQkFineTimer::Pause(1, "Step");
    TQkFineTimer::Pause_Exit(1, "Inner");
    TQkFineTimer::Pause_Exit(1, "Outer");
    TQkFineTimer::Stop(1);
    const QStringList r = TQkFineTimer::GetResults(1);
    // The total line plus six marks.
    ASSERT_EQ(r.size(), 7);
    EXPECT_TRUE(r[1].startsWith("  Outer=")) << r[1].toStdString();
    // A mark without a name is shown by its number, here the second.
    EXPECT_TRUE(r[2].startsWith("  2#=")) << r[2].toStdString();
    EXPECT_TRUE(r[3].startsWith("    Inner=")) << r[3].toStdString();
    EXPECT_TRUE(r[4].startsWith("    Step=")) << r[4].toStdString();
    // Exit lines carry no time, so they can be compared exactly.
    EXPECT_EQ(r[5], "    Inner");
    EXPECT_EQ(r[6], "  Outer");
}

TEST(FineTimerTest, MarksBeyond255AreDropped)
{
    TQkFineTimer::Start(2);
    for (int i = 0; i < 300; ++i)
        TQkFineTimer::Pause(2, QString::number(i));
    TQkFineTimer::Stop(2);
    const QStringList r = TQkFineTimer::GetResults(2);
    // Marks 0 to 254 are kept, 255 in number, and the total line makes 256.
    ASSERT_EQ(r.size(), 256);
    EXPECT_TRUE(r[255].startsWith("254=")) << r[255].toStdString();
}

} // namespace
