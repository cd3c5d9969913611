#pragma once
// DialogProvider: the one way the editing window talks to the user. Messages,
// yes/no questions, the numbered operation hints and the refusal message of
// an operation go through the installed provider, and so will each modal
// dialog (its info record by reference, OK or Cancel) as its first caller
// arrives. The program installs the message-box provider at start-up; tests
// install a scripted one that records the calls and gives set answers.
// GUI thread only.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.MidiImport.h"
#include "Nvx4.Basic.Pitches.h"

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

// ---- The info records of the modal dialogs (filled before, read on OK) ----

// The meter dialog: the meter symbol to insert.
struct TrecNvx4FormInfo_EditMeter {
    TrecNvx4SymbolMeter Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditMeter(); }
};

// The text dialog: the text (as written in the score text) and where the
// preview draws it after the text of the line before the caret.
struct TrecNvx4FormInfo_EditText {
    QString Text;
    TGPPointF ForPreview_FirstSymbolRefPt;
    float ForPreview_X_Left = 0;
    QString ForPreview_ABCText_Left;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditText(); }
};

enum TNvx4SelectPitchesMode : uint8_t { spmLeftGrace, spmRightGrace };

// The pitch dialog for the grace notes of a note.
struct TrecNvx4FormInfo_SelectPitches {
    TNvx4SelectPitchesMode Mode = spmLeftGrace;
    TrecNvx4Pitch MainPitch;
    TNvx4PitchArray OldPitches;
    TNvx4PitchArray NewPitches;
};

// The transposition dialog: the offset chosen from the old key.
struct TrecNvx4FormInfo_Transpose {
    int32_t Offset = 0;
    int32_t OldKey = 0;
    bool bSemitone = true;
};

// The tuplet dialog for the selected notes.
struct TrecNvx4FormInfo_AddTupletArc {
    TrecNvx4Meter Meter;
    QString ABCText;
    int32_t TupletNumber = 0;
    int32_t UnderlineCount = 1;
};

// The style-and-colour dialog for the selected notes.
struct TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection {
    bool bRestore = false;
    bool bForceUseSubStyle = false;
    TNvx4NoteSubStyle SubStyleToForceUse = nssNormal;
    TGPColor Color = 0;
    bool bAutoColor = true;

    void SetToDefault() { *this = TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection(); }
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
    // The modal dialogs: each shows its record, answers true on OK with the
    // record holding the user's choice, false on Cancel. Cancel until the
    // dialogs of the program exist.
    virtual bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& /*AInfo*/) { return false; }
    virtual bool ShowFormEditText(TrecNvx4FormInfo_EditText& /*AInfo*/) { return false; }
    virtual bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& /*AInfo*/) { return false; }
    virtual bool ShowFormTranspose(TrecNvx4FormInfo_Transpose& /*AInfo*/) { return false; }
    virtual bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& /*AInfo*/) { return false; }
    virtual bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& /*AInfo*/)
    {
        return false;
    }
    // The MIDI import dialog on the file's channel summary; on OK the
    // record holds where the text goes and the conversion's options (every
    // channel, with header and labels, when Shift alone was down at OK).
    virtual bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& /*AInfo*/) { return false; }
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
