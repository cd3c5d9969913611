#pragma once
// DialogProvider: the one way the editing window talks to the user. Messages,
// yes/no questions, the numbered operation hints and the refusal message of
// an operation go through the installed provider, and so will each modal
// dialog (its info record by reference, OK or Cancel) as its first caller
// arrives. The program installs the message-box provider at start-up; tests
// install a scripted one that records the calls and gives set answers.
// GUI thread only.

#include "Nvx4.Basic.AppOptions.h"

#include <QString>

class TQkDialogProvider {
public:
    virtual ~TQkDialogProvider() = default;

    // A plain message with an OK button.
    virtual void ShowMessage(const QString& AText, const QString& ACaption) = 0;
    // A question; true for Yes.
    virtual bool MyYesNoBox(const QString& AText, const QString& ACaption) = 0;
    // The numbered hint with the caller's text spliced in; true on OK or Yes,
    // the hint's default answer when its show mode says it is not shown.
    virtual bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) = 0;
    // The refusal message of an operation, unchanged.
    virtual void ShowOperationFailedHint(const QString& AText) = 0;
};

// Shows everything in message boxes (until the dialogs of the program exist).
class TQkMessageBoxDialogProvider : public TQkDialogProvider {
public:
    void ShowMessage(const QString& AText, const QString& ACaption) override;
    bool MyYesNoBox(const QString& AText, const QString& ACaption) override;
    bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) override;
    void ShowOperationFailedHint(const QString& AText) override;
};

// The installed provider; the message-box one until another is installed.
TQkDialogProvider& GetDialogProvider();
// Installs AProvider (borrowed; null puts the message-box one back) and
// answers the one it replaces.
TQkDialogProvider* SetDialogProvider(TQkDialogProvider* AProvider);
