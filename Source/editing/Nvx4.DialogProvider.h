#pragma once
// DialogProvider: the one way the editing window talks to the user. Messages,
// yes/no questions, the numbered operation hints and the refusal message of
// an operation go through the installed provider, and so will each modal
// dialog (its info record by reference, OK or Cancel) as its first caller
// arrives. The program installs the message-box provider at start-up; tests
// install a scripted one that records the calls and gives set answers.
// GUI thread only.

#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.Basic.AppOptions.h"

#include <QString>

#include <cstdint>

class QFileDialog;
class QWidget;

// The answer of a modal window.
enum TNvx4ModalResult : uint8_t { mrNone, mrOk, mrCancel, mrYes, mrNo };

// A common open or save-as dialog for one kind of file.
struct TrecNvx4FileDialogInfo {
    QString Title;
    QString InitialDir;
    // The file name the dialog starts with (no folder).
    QString FileName;
    // "Tonlet文档 (*.nvxabc)|*.nvxabc": pairs of description and pattern.
    QString Filter;
    // Given to a typed name that has no extension ("nvxabc", no dot).
    QString DefaultExt;
    // The dialog's object name ("OpenFileDialog", "SaveAsFileDialog").
    QString Name;
};

// What the new-document dialog answers.
struct TrecNvx4FormInfo_NewFile {
    // The title set-up was edited in the dialog.
    bool bTitleChanged = false;
    // 0 blank document, 1 from a template, 2 from another document
    // (contents removed, settings kept).
    int32_t Choice = 0;
    TrecNvx4SectionTitleBuffer Blank_TitleSetup;
    QString Template_FileName;
    QString Another_FileName;

    void SetToDefault() { *this = TrecNvx4FormInfo_NewFile(); }
    // False when the chosen template or other document does not exist.
    bool Check() const;
};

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

    // ---- Modal windows (each answers Cancel until a provider shows it) ----
    // The question about a modified document: mrYes "保存", mrNo "不保存",
    // mrCancel "取消" (also closing the window).
    virtual TNvx4ModalResult ShowFormQuerySave() { return mrCancel; }
    // The chosen full path; empty when cancelled.
    virtual QString ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo) { return {}; }
    // The chosen full path (its default extension added); empty when cancelled.
    virtual QString ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo) { return {}; }
    // The new-document dialog on AInfo; true on OK with AInfo read back.
    virtual bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) { return false; }
};

// Shows everything in message boxes (until the dialogs of the program exist).
class TQkMessageBoxDialogProvider : public TQkDialogProvider {
public:
    void ShowMessage(const QString& AText, const QString& ACaption) override;
    bool MyYesNoBox(const QString& AText, const QString& ACaption) override;
    bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) override;
    void ShowOperationFailedHint(const QString& AText) override;
    TNvx4ModalResult ShowFormQuerySave() override;
    QString ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo) override;
    QString ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo) override;
    // Until the new-document window exists: a blank document at its defaults.
    bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) override;
};

// The file dialog of AInfo, not yet shown: the platform's own when
// bNative, else Qt's (as tests use it). bSave makes it a save-as dialog
// that asks before replacing a file.
QFileDialog* FileDialog_Create(const TrecNvx4FileDialogInfo& AInfo, bool bSave, bool bNative, QWidget* AParent);

// The installed provider; the message-box one until another is installed.
TQkDialogProvider& GetDialogProvider();
// Installs AProvider (borrowed; null puts the message-box one back) and
// answers the one it replaces.
TQkDialogProvider* SetDialogProvider(TQkDialogProvider* AProvider);
