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
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Pitches.h"

#include <QString>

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
