#pragma once
// For the tests of the playback clock and of what plays on it: while a
// TManualMetronomeScope lives, the program's clock is a fake one and every
// metronome created ticks only when the test says so. Tick() moves the clock
// by the tick interval (5 ms) and fires the tick source of every metronome
// whose timer is enabled, as the high-resolution timer would. On leaving,
// the global metronome is freed and the tick-source factory and the clock
// installed before come back.

#include "FakeClock.h"
#include "QkMetronome.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TManualMetronomeScope {
public:
    static constexpr int32_t TickMs = TMetronome::DefaultTimerInterval;

    TManualMetronomeScope()
    {
        FPrevious = SetMetronomeTickSourceFactory(
            [this]() -> std::unique_ptr<IMetronomeTickSource> { return std::make_unique<TSource>(*this); });
    }
    ~TManualMetronomeScope()
    {
        SetGlobalMetronome(nullptr);
        SetMetronomeTickSourceFactory(std::move(FPrevious));
    }
    TManualMetronomeScope(const TManualMetronomeScope&) = delete;
    TManualMetronomeScope& operator=(const TManualMetronomeScope&) = delete;

    TFakeClock& Clock() { return FClock.Clock(); }

    // A new global metronome (the one before is freed); returns it.
    TMetronome& InstallGlobalMetronome()
    {
        SetGlobalMetronome(std::make_unique<TMetronome>());
        return *GlobalMetronome();
    }

    // Tick sources whose timer runs.
    int32_t EnabledSourceCount() const
    {
        return static_cast<int32_t>(std::ranges::count_if(FSources, [](TSource* s) { return s->GetEnabled(); }));
    }

    // Moves the clock one tick on and fires every enabled source.
    void Tick()
    {
        Clock().Advance(TickMs);
        const std::vector<TSource*> sources = FSources;
        for (TSource* source : sources)
            // A tick before may have freed a source.
            if (std::ranges::find(FSources, source) != FSources.end())
                source->Fire();
    }
    // Ticks for AMs milliseconds.
    void Run(int64_t AMs)
    {
        for (int64_t i = 0; i < AMs / TickMs; ++i)
            Tick();
    }
    // Ticks until APredicate holds, at most AMaxMs; whether it held.
    bool RunUntil(const std::function<bool()>& APredicate, int64_t AMaxMs = 60'000)
    {
        for (int64_t i = 0; i < AMaxMs / TickMs && !APredicate(); ++i)
            Tick();
        return APredicate();
    }

private:
    class TSource final : public IMetronomeTickSource {
    public:
        explicit TSource(TManualMetronomeScope& AOwner) : FOwner(AOwner) { FOwner.FSources.push_back(this); }
        ~TSource() override { std::erase(FOwner.FSources, this); }
        void SetOnTick(std::function<void()> AOnTick) override { FOnTick = std::move(AOnTick); }
        bool GetEnabled() const override { return FEnabled; }
        void SetEnabled(bool AValue) override { FEnabled = AValue; }
        int32_t GetInterval() const override { return FInterval; }
        void SetInterval(int32_t AValue) override { FInterval = AValue; }
        void Fire()
        {
            if (!FEnabled || !FOnTick)
                return;
            // The tick may free this source.
            const std::function<void()> onTick = FOnTick;
            onTick();
        }

    private:
        TManualMetronomeScope& FOwner;
        std::function<void()> FOnTick;
        bool FEnabled = false;
        int32_t FInterval = TickMs;
    };

    TFakeClockScope FClock;
    std::vector<TSource*> FSources;
    TMetronomeTickSourceFactory FPrevious;
};
