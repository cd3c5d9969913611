// area: playback
// The event player over a 16-channel buffer of 200,000 events, on the
// global metronome with a fake clock and ticks fired by hand every 5 ms:
// the cost of one tick over the whole play (goal: at most 50 microseconds
// on average), and of one jump into the middle (goal: at most 5 ms).
#include "ManualMetronomeTicks.h"
#include "MidiFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t EventCount = 200'000;

// Notes of 16 channels (each 100 ms apart, the channels 3 ms apart), a
// volume now and then, and a tempo and a meter change every 30 s; Update.
void FillBuffer(TMidiBuffer& ABuffer)
{
    const int32_t notesPerChannel = EventCount / MidiChannelCount / 2;
    for (int32_t i = 0; i < notesPerChannel; ++i) {
        for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
            const float at = static_cast<float>(i) * 100 + static_cast<float>(ch) * 3;
            ABuffer.AddMidiEvent_NoteOn(0, at, ch, 40 + (i + ch) % 60, 90, i);
            ABuffer.AddMidiEvent_NoteOff(0, at + 80, ch, 40 + (i + ch) % 60);
        }
        if (i % 300 == 0) {
            ABuffer.AddMetaEvent_ChangeTempo(0, static_cast<float>(i) * 100, 90 + static_cast<float>(i % 7) * 10);
            ABuffer.AddMetaEvent_ChangeTact(0, static_cast<float>(i) * 100, TTact::Create(2 + i % 3, 4));
        }
        if (i % 50 == 0)
            ABuffer.AddMidiEvent_ChangeChannelVolume(0, static_cast<float>(i) * 100 + 1, i % 16, 60 + i % 60);
    }
    ABuffer.Update();
}

const TMidiBuffer& SharedBuffer()
{
    static TMidiBuffer buffer;
    static const bool filled = (FillBuffer(buffer), true);
    (void)filled;
    return buffer;
}

// A player of the shared buffer whose owner only counts what it gets.
struct TPlayRig {
    TManualMetronomeScope Ticks;
    TMidiBuffer Buffer = SharedBuffer();
    TMidiPlay Player;
    int64_t HandedOver = 0;

    TPlayRig()
    {
        Ticks.InstallGlobalMetronome();
        Player.MidiBuffer = &Buffer;
        Player.SetOnEventForPlay([this](TMidiPlay* ASender, TEventTypeForPlay AType, uint8_t, uint8_t, uint8_t,
                                        int32_t, float, const TForwardStateForPlay&) {
            ++HandedOver;
            if (AType == etpEndPlay)
                ASender->SetPlayOn(false);
        });
    }
};

void BM_PlayerTicks(benchmark::State& state)
{
    std::vector<double> tickUs;
    int64_t handedOver = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPlayRig rig;
        tickUs.clear();
        tickUs.reserve(static_cast<size_t>(rig.Buffer.GetTotalTime() / 5) + 10);
        rig.Player.SetPlayOn(true);
        state.ResumeTiming();
        QElapsedTimer clock;
        while (rig.Player.GetPlayOn()) {
            clock.start();
            rig.Ticks.Tick();
            tickUs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000);
        }
        handedOver = rig.HandedOver;
    }
    double total = 0;
    for (double us : tickUs)
        total += us;
    std::ranges::sort(tickUs);
    state.counters["ticks"] = static_cast<double>(tickUs.size());
    state.counters["events_handed"] = static_cast<double>(handedOver);
    state.counters["us_per_tick"] = total / static_cast<double>(tickUs.size());
    state.counters["p99_us"] = tickUs[tickUs.size() * 99 / 100];
    state.counters["max_us"] = tickUs.back();
}
BENCHMARK(BM_PlayerTicks)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_JumpToTheMiddle(benchmark::State& state)
{
    TPlayRig rig;
    rig.Player.SetPlayOn(true);
    rig.Ticks.Run(1000);
    const float middle = rig.Buffer.GetTotalTime() / 2;
    for (auto _ : state) {
        rig.Player.GoToPosFromStart_AtTime(middle);
        benchmark::DoNotOptimize(rig.Player.GetMetaPosition());
    }
    state.counters["events"] = EventCount;
}
BENCHMARK(BM_JumpToTheMiddle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    size_t events = 0;
    for (const auto& list : SharedBuffer().GetTrackEventList().ChannelEvent)
        events += list.size();
    std::printf("buffer: %zu channel events over %.0f s\n", events, SharedBuffer().GetTotalTime() / 1000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
