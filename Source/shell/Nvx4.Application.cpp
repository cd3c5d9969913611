/*
 * Wraps Qt's event delivery in a catch-all: notify passes through Application_DispatchGuarded, and
 * a caught exception becomes a message for the handler and a false result. The handler sits in a
 * function-local static, empty until one is installed.
 */
#include "Nvx4.Application.h"

#include <cstdio>
#include <exception>

namespace {

TNvx4AppExceptionHandler& Handler()
{
    static TNvx4AppExceptionHandler handler;
    return handler;
}

void HandleException(const QString& AMessage)
{
    if (Handler())
        Handler()(AMessage);
    else
        std::fprintf(stderr, "%s\n", AMessage.toLocal8Bit().constData());
}

} // namespace

TNvx4AppExceptionHandler Application_SetExceptionHandler(TNvx4AppExceptionHandler AHandler)
{
    // After the swap the by-value parameter holds the previous handler.
    std::swap(Handler(), AHandler);
    return AHandler;
}

bool Application_DispatchGuarded(const std::function<bool()>& ADispatch)
{
    try {
        return ADispatch();
    } catch (const std::exception& e) {
        HandleException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        HandleException(QStringLiteral("Unknown exception"));
    }
    return false;
}

bool TNvx4Application::notify(QObject* AReceiver, QEvent* AEvent)
{
    return Application_DispatchGuarded([&] { return QApplication::notify(AReceiver, AEvent); });
}
