// The playback clock on a fake clock with ticks every 5 ms: musical time
// under tempo, meter, speed and pause; the notify list (slot order, changes
// during a tick, deletion); clicks; continuing from a position; the global
// metronome replaced inside its own tick; the real 5 ms timer.
#include "ManualMetronomeTicks.h"
#include "QkMetronome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr TMetronomeNotifyFilter AllNewEvents{mneNewTimer, mneNewMeasure, mneNewBeat, mneNew16thBeat, mneNewSecond};

// One call of a notify procedure, with the clock's real time beside the musical time and measure
// it was given. The two times drift apart once the speed changes or the clock is paused.
struct TCall {
    QString Name;
    int32_t Real = 0;
    float Time = 0;
    float Measure = 0;
    TMetronomeNotifyFilter Events;
};

class MetronomeTest : public ::testing::Test {
protected:
    // A procedure that records its calls under AName, then runs AThen.
    TMetronomeNotifyProc Recorder(const QString& AName, std::function<void(bool& ADelete)> AThen = {})
    {
        // The name and the follow-up are captured by value because the clock keeps the procedure
        // long after Recorder has returned.
        return [this, AName, AThen](TMetronome* ASender, TMetronomeNotifyFilter AEvents, float ATime,
                                    float AMeasure, const TTact&, int32_t, int32_t, bool& ADelete) {
            ADelete = false;
            // The call is recorded before AThen runs, since AThen may stop or restart the clock
            // and so change its real time.
            Calls.push_back({AName, ASender->GetRealTimeEscaped(), ATime, AMeasure, AEvents});
            if (AThen)
                AThen(ADelete);
        };
    }
    void Record(const QString& AName, TMetronomeNotifyFilter AFilter, std::function<void(bool&)> AThen = {})
    {
        // Adding fails when the name is already taken, which would leave a test without its
        // recorder.
        ASSERT_TRUE(Clock.AddNotify_Period_Normal(AName, AFilter, Recorder(AName, std::move(AThen))));
    }
    // Ticks until the real time since the start reaches AMs.
    void RunToReal(int32_t AMs)
    {
        // Ticks are 5 ms apart, so for a multiple of 5 the run ends right on the tick at AMs, with
        // that tick's calls already recorded.
        ASSERT_TRUE(Ticks.RunUntil([&] { return Clock.GetRealTimeEscaped() >= AMs; }));
    }
    // Musical times of the calls whose events hold AEvent.
    std::vector<float> TimesOf(TMetronomeNotifyEvent AEvent) const
    {
        std::vector<float> times;
        for (const TCall& call : Calls)
            if (call.Events.Contains(AEvent))
                times.push_back(call.Time);
        return times;
    }
    // Names come back in call order, so comparing the list checks which entries ran in a tick and
    // also their sequence.
    std::vector<QString> NamesAtReal(int32_t AReal) const
    {
        std::vector<QString> names;
        for (const TCall& call : Calls)
            if (call.Real == AReal)
                names.push_back(call.Name);
        return names;
    }

    // Declared before Clock, so the manual tick source is set up first and outlives the clock that
    // runs on it.
    TManualMetronomeScope Ticks;
    TMetronome Clock;
    std::vector<TCall> Calls;
};

TEST_F(MetronomeTest, SixEightAtOneTwentyHasMeasuresOf1500AndBeatsOf250Ms)
{
    Clock.SetTact(TTact::Create(6, 8));
    Record("beats", {mneNewMeasure, mneNewBeat});
    Clock.SetStart(true);
    RunToReal(3000);

    // A 6/8 measure holds three quarters of 500 ms, which is 1500 ms, and its beat is an eighth of
    // 250 ms. The start itself counts as a new measure and beat, hence the entry at 0.
    EXPECT_EQ(TimesOf(mneNewMeasure), (std::vector<float>{0, 1500, 3000}));
    std::vector<float> beats;
    for (int t = 0; t <= 3000; t += 250)
        beats.push_back(static_cast<float>(t));
    EXPECT_EQ(TimesOf(mneNewBeat), beats);
}

TEST_F(MetronomeTest, TempoSpeedAndPauseKeepThePositionContinuous)
{
    struct TStep {
        int32_t AtReal;
        std::function<void(TMetronome&)> Action;
    };
    struct TExpect {
        int32_t AtReal;
        float Time;
        float Measure;
    };
    struct TRow {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<TExpect> Expected;
        float NewMeasureAt; // musical time of the change to measure 3
    };
    // Rows begin at tempo 120 in 4/4, so a measure lasts 2000 ms. At tempo 60 it lasts 4000 ms:
    // from 2.5 at 5000 ms the missing half measure takes 2000 ms and ends at 7000. At speed 2, the
    // real second from 1000 to 2000 ms adds 2000 ms of musical time, giving 3000. The pause holds
    // musical time at 1000 while real time runs on to 3000, so the tick at 3005 reads 1005.
    const TRow rows[] = {
        {"tempo 60 at measure 2.5",
         {{5000, [](TMetronome& m) { m.SetTempo(60); }}},
         {{5000, 5000, 2.5f}, {5005, 5005, 2.50125f}, {7000, 7000, 3.0f}},
         7000},
        {"speed ratio 2 at 1000 ms",
         {{1000, [](TMetronome& m) { m.SetSpeedRatio(2); }}},
         {{1000, 1000, 0.5f}, {2000, 3000, 1.5f}},
         6000},
        {"pause of 2 s at 1000 ms",
         {{1000, [](TMetronome& m) { m.SetPause(true); }}, {3000, [](TMetronome& m) { m.SetPause(false); }}},
         {{1000, 1000, 0.5f}, {3005, 1005, 0.5025f}, {4000, 2000, 1.0f}},
         6000},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // A new clock for each row keeps tempo, speed and pause from carrying over into the next
        // one.
        TMetronome clock;
        std::vector<TCall> calls;
        clock.AddNotify_Period_Normal("rec", {mneNewTimer, mneNewMeasure},
                                      [&](TMetronome* m, TMetronomeNotifyFilter e, float t, float ms, const TTact&,
                                          int32_t, int32_t, bool& del) {
                                          del = false;
                                          calls.push_back({"rec", m->GetRealTimeEscaped(), t, ms, e});
                                      });
        clock.SetStart(true);
        for (const TStep& step : row.Steps) {
            // The change is made between ticks, after the tick at AtReal has been recorded. The
            // expectation for that same moment therefore shows the position just before the
            // change.
            Ticks.RunUntil([&] { return clock.GetRealTimeEscaped() >= step.AtReal; });
            step.Action(clock);
        }
        // Running a little past measure 3 makes sure that its new-measure event is among the
        // recorded calls.
        Ticks.RunUntil([&] { return clock.GetMeasureEscaped() >= 3.2f; });
        for (const TExpect& expected : row.Expected) {
            SCOPED_TRACE(expected.AtReal);
            // The real time must match a tick exactly, so the expected times are multiples of 5.
            const auto call = std::ranges::find(calls, expected.AtReal, &TCall::Real);
            ASSERT_NE(call, calls.end());
            EXPECT_FLOAT_EQ(call->Time, expected.Time);
            EXPECT_NEAR(call->Measure, expected.Measure, 1e-5);
        }
        // Measures count from 0, so this is the start of the fourth one. The upper bound keeps a
        // late event from passing as the right one.
        const auto third = std::ranges::find_if(calls, [](const TCall& c) {
            return c.Events.Contains(mneNewMeasure) && c.Measure >= 3 && c.Measure < 3.1f;
        });
        ASSERT_NE(third, calls.end());
        EXPECT_FLOAT_EQ(third->Time, row.NewMeasureAt);
    }
}

TEST_F(MetronomeTest, ATickCallsTheSlotsItFoundInOrderAndAllSeeTheSameEvents)
{
    // A adds C again on its call at 500 ms, but the name is taken by then and the attempt is
    // refused, so C still runs once per tick.
    Record("A", {mneNewBeat}, [&](bool&) {
        // First called on the next tick, after the slots of this one.
        Clock.AddNotify_Period_Normal("C", {mneNewTimer}, Recorder("C"));
    });
    Record("B", {mneNewBeat});
    Clock.SetStart(true);
    RunToReal(500);

    EXPECT_EQ(NamesAtReal(0), (std::vector<QString>{"A", "B"}));
    // No beat falls on 5 ms, so only C, which asks for every tick, is called.
    EXPECT_EQ(NamesAtReal(5), (std::vector<QString>{"C"}));
    EXPECT_EQ(NamesAtReal(500), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_EQ(Calls[0].Events, Calls[1].Events) << "the last beat changes only after every call";
}

TEST_F(MetronomeTest, RemovingTheLastEntryStopsTheClockOnceAndANameIsTakenOnce)
{
    struct TRow {
        const char* Name;
        bool DeleteFromInside;
    };
    // Both ways of removing the entry must end in the same state: the clock stopped, OnStop called
    // once and the timer off.
    for (const TRow row : {TRow{"deleted by the caller", false}, TRow{"asks to be deleted in its call", true}}) {
        SCOPED_TRACE(row.Name);
        TMetronome clock;
        int32_t stops = 0;
        int32_t firstCalls = 0;
        clock.SetOnStop([&](TMetronome*) { ++stops; });
        const auto proc = [&](TMetronome* m, TMetronomeNotifyFilter, float, float, const TTact&, int32_t, int32_t,
                              bool& del) {
            ++firstCalls;
            // In the second row the entry asks for its own removal from 100 ms on. As it is the
            // only one, the clock stops within that tick.
            del = row.DeleteFromInside && m->GetRealTimeEscaped() >= 100;
        };
        ASSERT_TRUE(clock.AddNotify_Period_Normal("only", {mneNewTimer}, proc));
        EXPECT_FALSE(clock.AddNotify_Period_Normal("only", {mneNewTimer}, Recorder("second")));
        clock.SetStart(true);
        // The check for a stopped clock covers the row where the entry removes itself, while in
        // the other row the clock is still running here.
        Ticks.RunUntil([&] { return clock.GetRealTimeEscaped() >= 100 || !clock.GetStart(); });
        if (!row.DeleteFromInside) {
            EXPECT_TRUE(clock.DeleteNotify("only"));
        }
        // The count is taken once the entry is gone, so a call during the further 100 ms would
        // show up as a difference.
        const int32_t callsAtStop = firstCalls;
        Ticks.Run(100);

        EXPECT_FALSE(clock.GetStart());
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(Ticks.EnabledSourceCount(), 0) << "the timer stays off until the next start";
        EXPECT_EQ(firstCalls, callsAtStop);
        EXPECT_FALSE(clock.DeleteNotify("only"));
        clock.SetStart(false);
        EXPECT_EQ(stops, 1) << "a stopped clock does not stop again";
    }
    EXPECT_TRUE(Calls.empty()) << "the refused second entry is never called";
}

TEST_F(MetronomeTest, AnEntryMayDeleteItselfAndOthersOrStopTheClockDuringATick)
{
    bool deleted = false;
    Record("0", {mneNewTimer});
    // Entry 1 removes its own slot and the next one while the tick is walking the list. Slot 2
    // must then be passed over in this same tick, although it was present when the tick began.
    Record("1", {mneNewTimer}, [&](bool&) {
        if (deleted)
            return;
        deleted = true;
        EXPECT_TRUE(Clock.DeleteNotify(1));
        EXPECT_TRUE(Clock.DeleteNotify(2));
        EXPECT_FALSE(Clock.DeleteNotify(1)) << "a second delete of a slot";
    });
    Record("2", {mneNewTimer});
    Record("3", {mneNewTimer});
    Record("stop", {mneNewTimer}, [&](bool&) {
        if (Clock.GetRealTimeEscaped() >= 20)
            Clock.SetStart(false);
    });
    Record("after stop", {mneNewTimer});
    Clock.SetStart(true);
    // The first tick comes at 0, so 10 ms give the ticks at 0 and 5. The tick at 10 follows only
    // after slot 3 has been deleted below.
    Ticks.Run(10);
    EXPECT_EQ(NamesAtReal(0), (std::vector<QString>{"0", "1", "3", "stop", "after stop"}));
    EXPECT_EQ(Clock.IndexOfNotify("3"), 3) << "the other slots keep their indexes";

    EXPECT_TRUE(Clock.DeleteNotify(3));
    Ticks.Run(30);
    EXPECT_EQ(NamesAtReal(10), (std::vector<QString>{"0", "stop", "after stop"}));
    EXPECT_EQ(NamesAtReal(20), (std::vector<QString>{"0", "stop"})) << "nothing after the stop in its tick";
    EXPECT_FALSE(Clock.GetStart());
    EXPECT_EQ(Calls.back().Real, 20);
}

TEST_F(MetronomeTest, RestartedInsideATickTheClockBeginsAfresh)
{
    bool restarted = false;
    Record("restart", AllNewEvents, [&](bool&) {
        // The exchange returns the old flag, so only the first call restarts the clock. Without it
        // every tick would restart and the second entry would never be reached.
        if (!std::exchange(restarted, true))
            Clock.SetStart(true);
    });
    Record("after restart", AllNewEvents);
    Clock.SetStart(true);
    Ticks.Run(10);
    // Two ticks give three calls: the first tick ends after the restarting entry, and the second
    // runs both entries.
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[1].Name, "restart") << "the rest of the interrupted tick is skipped";
    EXPECT_EQ(Calls[1].Events, Calls[0].Events) << "the new start fires its first measure and beat again";
    EXPECT_EQ(Calls[2].Name, "after restart");
}

TEST_F(MetronomeTest, ClicksSoundOnEveryBeatAndStopAfterTheirDuration)
{
    struct TNote {
        bool On;
        int32_t Note;
        int32_t Real;
        bool operator==(const TNote&) const = default;
    };
    std::vector<TNote> notes;
    // Clicks go to channel 9, the MIDI drum channel, at full velocity. Note 77 marks the first
    // beat of a measure and 76 the others.
    Clock.Proc_MetronomeNoteOn = [&](int32_t ch, int32_t note, int32_t vel) {
        EXPECT_EQ(ch, 9);
        EXPECT_EQ(vel, 127);
        notes.push_back({true, note, Clock.GetRealTimeEscaped()});
    };
    Clock.Proc_MetronomeNoteOff = [&](int32_t ch, int32_t note) {
        EXPECT_EQ(ch, 9);
        notes.push_back({false, note, Clock.GetRealTimeEscaped()});
    };
    Clock.SetMetronomeOn(true);
    Ticks.Run(100);
    EXPECT_TRUE(notes.empty()) << "silent while NoSound is set";

    // Turning the clicks off removes their entries, and the empty list stops the clock. Turning
    // them on again then starts it from 0, which the expected times rely on.
    Clock.SetMetronomeOn(false);
    EXPECT_FALSE(Clock.GetStart()) << "its entries were the only ones";
    Clock.SetNoSound(false);
    Clock.SetMetronomeOn(true);
    EXPECT_TRUE(Clock.GetStart());
    RunToReal(2100);

    // Beats are 500 ms apart and each click is switched off 100 ms later. The run goes to 2100 to
    // include the end of the click that opens the second measure.
    const std::vector<TNote> expected = {
        {false, 77, 0}, {false, 76, 0},     // both switched off when turned on
        {true, 77, 0},  {false, 77, 100},   {true, 76, 500},  {false, 76, 600},  {true, 76, 1000},
        {false, 76, 1100}, {true, 76, 1500}, {false, 76, 1600}, {true, 77, 2000}, {false, 77, 2100},
    };
    EXPECT_EQ(notes, expected);
}

TEST_F(MetronomeTest, StartFromContinuesAtThePositionWithoutFiringForIt)
{
    Record("all", AllNewEvents);
    int32_t starts = 0;
    Clock.SetOnStart([&](TMetronome*) { ++starts; });
    // The position lies right on a measure start, yet the first tick must report only the timer
    // event, because the beat and measure there count as already played.
    Clock.StartFrom(60, TTact::Create(3, 4), 2000, 1.0f);
    EXPECT_TRUE(Clock.GetStart()) << "a stopped clock starts";
    EXPECT_EQ(starts, 1);
    Ticks.Tick();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_FLOAT_EQ(Calls[0].Time, 2000);
    EXPECT_EQ(Calls[0].Events, TMetronomeNotifyFilter{mneNewTimer});

    RunToReal(700);
    Calls.clear();
    // The move is made with the timer disabled, so no tick can fall in the middle of it.
    Clock.DisableHighTimer();
    Clock.StartFrom(120, TTact::Create(4, 4), 5000, 2.5f); // on a beat and a second
    Clock.EnableHighTimer();
    RunToReal(1300);
    EXPECT_EQ(starts, 1) << "a started clock only moves";
    // A running clock keeps its tick rhythm, so the first call after the move is already 5 ms past
    // the new position. The stopped clock above made its first call at the position itself.
    EXPECT_FLOAT_EQ(Calls[0].Time, 5005);
    EXPECT_EQ(Calls[0].Events, TMetronomeNotifyFilter{mneNewTimer});
    // Real time is not reset by the move, so going from 700 to 1300 covers 5000 to 5600 in musical
    // time. Only the beat at 5500 lies in between.
    EXPECT_EQ(TimesOf(mneNewBeat), (std::vector<float>{5500}));
}

TEST_F(MetronomeTest, AMeterOfNoQuartersGivesNoMeasures)
{
    // A lower number of 0 would mean dividing by zero, and an upper number of 0 a measure without
    // length. Both give a rate of 0 measures per ms.
    for (const TTact tact : {TTact::Create(4, 0), TTact::Create(0, 4)}) {
        SCOPED_TRACE(tact.FenZi * 10 + tact.FenMu);
        EXPECT_EQ(TMetronome::GetMeasuresPerMsFromTempoAndTact(120, tact), 0);
        TMetronome clock;
        clock.SetTact(tact);
        clock.AddNotify_Period_Normal("t", {mneNewTimer}, Recorder("t"));
        clock.SetStart(true);
        Ticks.Run(50);
        // Ten ticks start at 0 and end at 45. Musical time goes on even though the measure stays
        // at 0.
        EXPECT_FLOAT_EQ(clock.GetTimeEscaped(), 45);
        EXPECT_EQ(clock.GetMeasureEscaped(), 0);
    }
}

TEST(GlobalMetronomeTest, ReplacedInsideItsOwnTickItIsFreedWhenTheTickEnds)
{
    TManualMetronomeScope ticks;
    // The reference is good only until the run below replaces the clock, so nothing may use it
    // after that.
    TMetronome& old = ticks.InstallGlobalMetronome();
    int32_t laterCalls = 0;
    int32_t oldStops = 0;
    old.SetOnStop([&](TMetronome*) { ++oldStops; });
    old.AddNotify_Period_Normal("replace", {mneNewTimer},
                                [](TMetronome*, TMetronomeNotifyFilter, float, float, const TTact&, int32_t, int32_t,
                                   bool& del) {
                                    del = false;
                                    // This drops the clock whose tick is running. It has to stay
                                    // alive until the procedure returns, or the tick would go on
                                    // in freed memory.
                                    SetGlobalMetronome(std::make_unique<TMetronome>());
                                });
    old.AddNotify_Period_Normal("later", {mneNewTimer},
                                [&](TMetronome*, TMetronomeNotifyFilter, float, float, const TTact&, int32_t,
                                    int32_t, bool& del) {
                                    del = false;
                                    ++laterCalls;
                                });
    old.SetStart(true);
    ticks.Run(50);

    EXPECT_EQ(laterCalls, 0) << "the replaced clock's tick ends at once";
    // Being replaced does not count as a stop, so OnStop is not called.
    EXPECT_EQ(oldStops, 0);
    ASSERT_NE(GlobalMetronome(), nullptr);
    EXPECT_FALSE(GlobalMetronome()->GetStart());
    EXPECT_EQ(ticks.EnabledSourceCount(), 0) << "the old clock and its timer are gone";
}

TEST(MetronomeTimerTest, TheHighResolutionTimerDrivesTheClock)
{
    // No manual tick scope is set up here, so the ticks come from the real timer and need the
    // event loop below.
    TMetronome clock;
    std::vector<float> times;
    clock.AddNotify_Period_Normal("t", {mneNewTimer},
                                  [&](TMetronome*, TMetronomeNotifyFilter, float t, float, const TTact&, int32_t,
                                      int32_t, bool& del) {
                                      del = false;
                                      times.push_back(t);
                                  });
    clock.SetStart(true);
    QElapsedTimer elapsed;
    elapsed.start();
    // The time limit turns a timer that never fires into a failed check instead of an endless
    // loop.
    while (times.size() < 5 && elapsed.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_GE(times.size(), 5u);
    // Equal neighbours also count as sorted, so the next check is needed to show that time moved
    // on at all.
    EXPECT_TRUE(std::ranges::is_sorted(times));
    EXPECT_GT(times.back(), times.front());
}

} // namespace
