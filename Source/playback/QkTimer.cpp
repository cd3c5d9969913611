/*
 * Turns the timeouts of a child QTimer into guarded handler calls. Changes of the enabled state,
 * interval, thread flag and priority all end in UpdateTimer, which stops the QTimer and starts it
 * again if the conditions hold; a timeout then goes through DispatchTick. SetOnTimer starts
 * nothing, so a handler given after SetEnabled(true) needs another restart before ticks come. One
 * exception reporter is shared by all timers.
 */
#include "QkTimer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcHiTimer, "tonlet.hitimer")

void WarnAboutException(std::exception_ptr AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& e) {
        qCWarning(lcHiTimer, "timer handler failed: %s", e.what());
    } catch (...) {
        qCWarning(lcHiTimer, "timer handler failed");
    }
}

TQkHiTimer::TExceptionReporter& ExceptionReporter()
{
    static TQkHiTimer::TExceptionReporter reporter = WarnAboutException;
    return reporter;
}

} // namespace

TQkHiTimer::TQkHiTimer(QObject* AOwner, int32_t AInterval)
    : QObject(AOwner), FInterval(AInterval), FTimer(new QTimer(this))
{
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, &TQkHiTimer::DispatchTick);
}

TQkHiTimer::~TQkHiTimer()
{
    FOnTimer = nullptr;
    FEnabled = false;
    FTimer->stop();
}

TQkHiTimer::TExceptionReporter TQkHiTimer::SetExceptionReporter(TExceptionReporter AReporter)
{
    // An empty reporter would itself throw when DispatchTick calls it inside its catch block, so
    // the default takes its place.
    if (!AReporter)
        AReporter = WarnAboutException;
    return std::exchange(ExceptionReporter(), std::move(AReporter));
}

void TQkHiTimer::SetEnabled(bool AValue)
{
    FEnabled = AValue;
    UpdateTimer();
}

void TQkHiTimer::SetInterval(int32_t AValue)
{
    // SetInterval(0) therefore gives 1000, while a 0 passed to the constructor stays 0.
    if (AValue < MinInterval || AValue > MaxInterval)
        AValue = DefaultInterval;
    if (AValue == FInterval)
        return;
    FInterval = AValue;
    UpdateTimer();
}

void TQkHiTimer::SetUseThread(bool AValue)
{
    if (AValue == FUseThread)
        return;
    FUseThread = AValue;
    UpdateTimer();
}

void TQkHiTimer::SetThreadPriority(TThreadPriority AValue)
{
    if (AValue == FThreadPriority)
        return;
    FThreadPriority = AValue;
    UpdateTimer();
}

void TQkHiTimer::UpdateTimer()
{
    FTimer->stop();
    FTimerID = 0;
    FInternalFlag = false;
    if (!FEnabled || FInterval <= 0 || !FOnTimer)
        return;
    FTimer->start(FInterval);
    // FLastTimerID survives the reset above, so a restart after number 1 gives 2.
    FTimerID = ++FLastTimerID;
}

void TQkHiTimer::DispatchTick()
{
    if (FInternalFlag || !FOnTimer)
        return;
    FInternalFlag = true;
    // The handler may replace itself or free this timer while it runs.
    const TNotifyEvent handler = FOnTimer;
    // Becomes null if the handler deletes this timer, which keeps the flag from being written into
    // freed memory.
    const QPointer<TQkHiTimer> alive(this);
    try {
        handler(this);
    } catch (...) {
        ExceptionReporter()(std::current_exception());
    }
    if (alive)
        FInternalFlag = false;
}
