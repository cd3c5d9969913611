#pragma once
// The program's dialog provider: every entry of the editing window's
// provider gets its window here (the dialog forms and the hint window),
// while messages and questions stay the message boxes of the base. The
// program installs it at start-up (Source/app/main.cpp).

#include "Nvx4.DialogProvider.h"

class TNvx4HMIDialogProvider : public TQkMessageBoxDialogProvider {
public:
    bool ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo) override;
    bool ShowFormEditBarline(TrecNvx4FormInfo_EditBarline& AInfo) override;
    bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& AInfo) override;
    bool ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker& AInfo) override;
    bool ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation& AInfo) override;
    bool ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo) override;
    bool ShowFormEditArc(TrecNvx4FormInfo_EditArc& AInfo) override;
    bool ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi& AInfo) override;
    bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& AInfo) override;
    bool ShowFormTranspose(TrecNvx4FormInfo_Transpose& AInfo) override;
    bool ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& AInfo) override;
    bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo) override;
    bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo) override;
    bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) override;
    bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo) override;
    bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions) override;
    void ShowFormAdjustFontSize() override;
    bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions) override;
    bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo) override;
    bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted, bool bForPageSymbol,
                                int32_t AInitItem) override;

protected:
    bool ShowOperationHintWindow(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData) override;
};

// Installs a provider for its lifetime and puts the previous one back.
class TNvx4HMIDialogProviderScope {
public:
    TNvx4HMIDialogProviderScope() : FPrevious(SetDialogProvider(&FProvider)) {}
    ~TNvx4HMIDialogProviderScope() { SetDialogProvider(FPrevious); }
    TNvx4HMIDialogProviderScope(const TNvx4HMIDialogProviderScope&) = delete;
    TNvx4HMIDialogProviderScope& operator=(const TNvx4HMIDialogProviderScope&) = delete;

private:
    TNvx4HMIDialogProvider FProvider;
    TQkDialogProvider* FPrevious;
};
