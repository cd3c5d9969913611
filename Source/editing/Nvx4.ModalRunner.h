#pragma once
// The one place where a modal window of the program runs: the dialogs, the
// hint window, the message boxes and questions, the file and print dialogs
// all call ModalRunner_Run instead of their own exec(). By default it is
// exec(); a test installs a runner of its own that drives the live window
// (sets its controls, types into it with key events, ends it) without a
// modal loop, so that no test can block on a window. GUI thread only.

class QDialog;

class INvx4ModalRunner {
public:
    virtual ~INvx4ModalRunner() = default;
    // Shows ADialog modally and answers its result, as QDialog::exec does.
    virtual int RunModal(QDialog& ADialog) = 0;
};

// Runs ADialog through the installed runner (exec() when none is).
int ModalRunner_Run(QDialog& ADialog);
// Installs ARunner (borrowed; nullptr puts exec() back) and answers the one
// it replaces.
INvx4ModalRunner* SetModalRunner(INvx4ModalRunner* ARunner);
