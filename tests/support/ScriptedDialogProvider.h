#pragma once
// A dialog provider for tests: installed for the scope's lifetime, it
// records every call (kind and text) and answers from a script of Boolean
// answers in order (true once the script is used up), so a test can drive
// questions and hints and check what the user would have been shown.

#include "Nvx4.DialogProvider.h"

#include <QString>
#include <QStringList>

#include <deque>

class TScriptedDialogProvider : public TQkDialogProvider {
public:
    TScriptedDialogProvider() : FPrevious(SetDialogProvider(this)) {}
    ~TScriptedDialogProvider() override { SetDialogProvider(FPrevious); }
    TScriptedDialogProvider(const TScriptedDialogProvider&) = delete;
    TScriptedDialogProvider& operator=(const TScriptedDialogProvider&) = delete;

    // Answers for the questions, hints and dialogs to come, in order.
    std::deque<bool> Answers;
    // "Message: text", "YesNo: text", "Hint <type>: text", "Failed: text",
    // "Dialog <name>".
    QStringList Calls;

    void ShowMessage(const QString& AText, const QString&) override { Calls << QStringLiteral("Message: ") + AText; }
    bool MyYesNoBox(const QString& AText, const QString&) override
    {
        Calls << QStringLiteral("YesNo: ") + AText;
        return NextAnswer();
    }
    bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) override
    {
        Calls << QStringLiteral("Hint %1: ").arg(static_cast<int>(AType)) + AText;
        return NextAnswer();
    }
    void ShowOperationFailedHint(const QString& AText) override { Calls << QStringLiteral("Failed: ") + AText; }
    // The dialogs: "Dialog <name>", OK by the script; the text dialog's OK
    // enters EditTextAnswer.
    QString EditTextAnswer;
    bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter&) override { return Dialog("EditMeter"); }
    bool ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo) override
    {
        LastEditText = AInfo;
        if (!Dialog("EditText"))
            return false;
        AInfo.Text = EditTextAnswer;
        return true;
    }
    bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches&) override { return Dialog("SelectPitches"); }
    bool ShowFormTranspose(TrecNvx4FormInfo_Transpose&) override { return Dialog("Transpose"); }
    bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc&) override { return Dialog("AddTupletArc"); }
    bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection&) override
    {
        return Dialog("SetNoteStyleAndColorFromSelection");
    }
    // What the text dialog was opened with.
    TrecNvx4FormInfo_EditText LastEditText;

private:
    bool Dialog(const char* AName)
    {
        Calls << QStringLiteral("Dialog ") + QString::fromLatin1(AName);
        return NextAnswer();
    }
    bool NextAnswer()
    {
        if (Answers.empty())
            return true;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    TQkDialogProvider* FPrevious;
};
