#pragma once
// A timer that fires every few milliseconds on the GUI thread: the clock of
// playback ticks every 5 ms through it, so every MIDI message and every
// notification of a play runs on the GUI thread without locks. It stands on
// a precise QTimer of the thread that owns it. A tick that arrives while the
// handler still runs (possible only through a nested event loop inside the
// handler) is dropped, not queued; an exception out of the handler goes to
// the installed reporter and the ticks go on.
//
// The worker-thread way of ticking is not built: UseThread, ThreadPriority
// and Synchronize are stored, and ticks always come on the owner's thread.

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>

class QTimer;

enum TThreadPriority : uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TQkHiTimer : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TQkHiTimer* Sender)>;
    // Receives what a tick's handler threw.
    using TExceptionReporter = std::function<void(std::exception_ptr AError)>;

    static constexpr int32_t MinInterval = 1;
    static constexpr int32_t MaxInterval = 1'000'000;
    static constexpr int32_t DefaultInterval = 1000;

    // Disabled, with AInterval as given (0: never ticks).
    TQkHiTimer(QObject* AOwner, int32_t AInterval);
    explicit TQkHiTimer(QObject* AOwner = nullptr) : TQkHiTimer(AOwner, DefaultInterval) {}
    ~TQkHiTimer() override;

    // Installs the reporter of handler exceptions for every timer and returns
    // the one installed before (the default writes a warning to the log).
    static TExceptionReporter SetExceptionReporter(TExceptionReporter AReporter);

    bool GetEnabled() const { return FEnabled; }
    // Restarts the timer, even with the same value.
    void SetEnabled(bool AValue);
    int32_t GetInterval() const { return FInterval; }
    // A value outside MinInterval..MaxInterval becomes DefaultInterval;
    // a changed value restarts the timer.
    void SetInterval(int32_t AValue);
    const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
    // Stored; takes effect at the next restart.
    void SetOnTimer(TNotifyEvent AValue) { FOnTimer = std::move(AValue); }
    int32_t GetMinInterval() const { return MinInterval; }
    int32_t GetMaxInterval() const { return MaxInterval; }
    // A new number each time the timer starts; 0 while none runs.
    uint32_t GetTimerID() const { return FTimerID; }

    uint16_t GetTimerRes() const { return FTimerRes; }
    void SetTimerRes(uint16_t AValue) { FTimerRes = AValue; }
    bool GetSynchronize() const { return FSynchronize; }
    void SetSynchronize(bool AValue) { FSynchronize = AValue; }
    bool GetUseThread() const { return FUseThread; }
    // A changed value restarts the timer.
    void SetUseThread(bool AValue);
    TThreadPriority GetThreadPriority() const { return FThreadPriority; }
    // A changed value restarts the timer.
    void SetThreadPriority(TThreadPriority AValue);
    // No worker thread exists, so there is nothing to suspend or resume.
    void SuspendTimerThread() {}
    void ResumeTimerThread() {}

private:
    // Stops the running timer and starts one when enabled, with a positive
    // interval and a handler.
    void UpdateTimer();
    // One tick: runs the handler unless one is still running.
    void DispatchTick();

    bool FEnabled = false;
    bool FInternalFlag = false; // set while the handler runs
    int32_t FInterval = DefaultInterval;
    uint32_t FTimerID = 0;
    uint32_t FLastTimerID = 0;
    TNotifyEvent FOnTimer;
    QTimer* FTimer = nullptr;
    TThreadPriority FThreadPriority = tpNormal;
    bool FSynchronize = true;
    bool FUseThread = true;
    uint16_t FTimerRes = 1;
};
