#pragma once
// The program's application object. An exception thrown by an event
// handler that reaches the event dispatch is caught there and handed, as
// its message, to the installed handler (the main window's crash report),
// and the program goes on; without a handler the message goes to the error
// output. GUI thread only.

#include <QApplication>
#include <QString>

#include <functional>

using TNvx4AppExceptionHandler = std::function<void(const QString& AMessage)>;

// Installs AHandler (empty: none) and answers the one it replaces.
TNvx4AppExceptionHandler Application_SetExceptionHandler(TNvx4AppExceptionHandler AHandler);
// Runs ADispatch; an exception it throws goes to the handler and the
// answer is false.
bool Application_DispatchGuarded(const std::function<bool()>& ADispatch);

class TNvx4Application : public QApplication {
public:
    TNvx4Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
