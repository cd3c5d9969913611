#pragma once
// A modal runner for tests: installed for the scope's lifetime, it runs every
// modal window of the program from a script instead of a modal loop. Each
// step names the window it expects (its object name: the form class such as
// "TNvx4FormEditNote", or "MessageBox", "YesNoBox", "OperationHintBox",
// "TNvx4FormQuerySave", "OpenFileDialog"), an action on the live window (set
// controls, type with real key events) and how the step ends it: Enter,
// Esc, Ctrl+Enter, a button by its caption, the close box, or nothing (the
// action ends it). The window's checks and previews run as for a user; a
// window that stays open takes the next step, which must name it again.
// Windows opened meanwhile (a message of a failed check) take the steps in
// between. A window nobody expects fails the test and is cancelled. Every
// window is logged with its caption (and a message box with its text); at
// the end of the scope every step must have been used.

#include "Nvx4.ModalRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

enum class TModalEnd { Enter, Esc, CtrlEnter, Button, CloseBox, None };

struct TModalStep {
    QString Name;
    std::function<void(QDialog&)> Action;
    TModalEnd End = TModalEnd::Enter;
    // The caption of the button that ends the step (TModalEnd::Button).
    QString ButtonCaption;
};

// The first child of AWindow of type T named AName; fails the test when none is.
template <typename T>
T* Child(QWidget& AWindow, const char* AName)
{
    T* child = AWindow.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(child, nullptr) << "no " << AName << " in " << AWindow.objectName().toStdString();
    return child;
}

// The shown button of AWindow captioned ACaption; nullptr when none is.
inline QAbstractButton* ButtonByCaption(QWidget& AWindow, const QString& ACaption)
{
    for (QAbstractButton* button : AWindow.findChildren<QAbstractButton*>())
        if (button->text() == ACaption && !button->isHidden())
            return button;
    return nullptr;
}

class TScriptedModalRunner final : public INvx4ModalRunner {
public:
    TScriptedModalRunner() : FPrevious(SetModalRunner(this)) {}
    ~TScriptedModalRunner() override
    {
        SetModalRunner(FPrevious);
        EXPECT_TRUE(Steps.empty()) << Steps.size() << " steps unused, the next for "
                                   << Steps.front().Name.toStdString();
    }
    TScriptedModalRunner(const TScriptedModalRunner&) = delete;
    TScriptedModalRunner& operator=(const TScriptedModalRunner&) = delete;

    // Appends a step; answers the runner, so that steps chain.
    TScriptedModalRunner& Then(const QString& AName, std::function<void(QDialog&)> AAction,
                               TModalEnd AEnd = TModalEnd::Enter)
    {
        Steps.push_back({AName, std::move(AAction), AEnd, QString()});
        return *this;
    }
    TScriptedModalRunner& ThenButton(const QString& AName, std::function<void(QDialog&)> AAction,
                                     const QString& ACaption)
    {
        Steps.push_back({AName, std::move(AAction), TModalEnd::Button, ACaption});
        return *this;
    }

    std::deque<TModalStep> Steps;
    // "Name: caption", for a message box "Name: caption | text".
    QStringList Log;

    int RunModal(QDialog& ADialog) override
    {
        const QString name = ADialog.objectName();
        LogWindow(ADialog);
        if (Steps.empty() || Steps.front().Name != name) {
            ADD_FAILURE() << "unexpected window " << name.toStdString() << " \""
                          << ADialog.windowTitle().toStdString() << "\"";
            return QDialog::Rejected;
        }
        bool bFinished = false;
        const QMetaObject::Connection finished =
            QObject::connect(&ADialog, &QDialog::finished, [&bFinished] { bFinished = true; });
        ADialog.setResult(0);
        ADialog.show();
        for (;;) {
            const TModalStep step = Steps.front();
            Steps.pop_front();
            if (step.Action)
                step.Action(ADialog);
            if (!bFinished)
                End(ADialog, step);
            if (bFinished)
                break;
            if (Steps.empty() || Steps.front().Name != name) {
                ADD_FAILURE() << name.toStdString() << " stayed open with no step for it";
                ADialog.done(QDialog::Rejected);
                break;
            }
        }
        QObject::disconnect(finished);
        ADialog.hide();
        return ADialog.result();
    }

private:
    void LogWindow(const QDialog& ADialog)
    {
        QString line = ADialog.objectName() + QStringLiteral(": ") + ADialog.windowTitle();
        if (const auto* box = qobject_cast<const QMessageBox*>(&ADialog))
            line += QStringLiteral(" | ") + box->text();
        Log << line;
    }
    static void End(QDialog& ADialog, const TModalStep& AStep)
    {
        QWidget* target = ADialog.focusWidget() ? ADialog.focusWidget() : &ADialog;
        switch (AStep.End) {
        case TModalEnd::Enter: QTest::keyClick(target, Qt::Key_Return); break;
        case TModalEnd::CtrlEnter: QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier); break;
        case TModalEnd::Esc: QTest::keyClick(target, Qt::Key_Escape); break;
        case TModalEnd::Button:
            if (QAbstractButton* button = ButtonByCaption(ADialog, AStep.ButtonCaption))
                button->click();
            else
                ADD_FAILURE() << "no button " << AStep.ButtonCaption.toStdString();
            break;
        case TModalEnd::CloseBox: ADialog.close(); break;
        case TModalEnd::None: break;
        }
    }

    INvx4ModalRunner* FPrevious;
};
