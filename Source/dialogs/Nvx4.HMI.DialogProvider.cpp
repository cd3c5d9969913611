#include "Nvx4.HMI.DialogProvider.h"

#include "frmAdjustFontSize.h"
#include "frmCheckDevices.h"
#include "frmImportMidiFile.h"
#include "frmNvx4AddTupletArc.h"
#include "frmNvx4EditAccompMarker.h"
#include "frmNvx4EditArc.h"
#include "frmNvx4EditArticulation.h"
#include "frmNvx4EditBarline.h"
#include "frmNvx4EditFangZi.h"
#include "frmNvx4EditMeter.h"
#include "frmNvx4EditNote.h"
#include "frmNvx4EditText.h"
#include "frmNvx4EditTitleBlock.h"
#include "frmNvx4OperationHint.h"
#include "frmNvx4SelectPitches.h"
#include "frmNvx5ViewAutoSaveFiles.h"
#include "frmNvx4Transpose.h"
#include "frmSpeedEntryByPlay.h"
#include "frmNvx4WithinSymbolEdit_AttachBranch.h"
#include "frmNvx5SetNoteStyleAndColorFromSelection.h"

bool TNvx4HMIDialogProvider::ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo) { return ::ShowFormEditNote(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormEditBarline(TrecNvx4FormInfo_EditBarline& AInfo)
{
    return ::ShowFormEditBarline(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& AInfo) { return ::ShowFormEditMeter(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker& AInfo)
{
    return ::ShowFormEditAccompMarker(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation& AInfo)
{
    return ::ShowFormEditArticulation(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo) { return ::ShowFormEditText(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormEditArc(TrecNvx4FormInfo_EditArc& AInfo) { return ::ShowFormEditArc(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi& AInfo)
{
    return ::ShowFormEditFangZi(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& AInfo)
{
    return ::ShowFormSelectPitches(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo)
{
    return ::ShowFormViewAutoSaveFiles(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormTranspose(TrecNvx4FormInfo_Transpose& AInfo) { return ::ShowFormTranspose(AInfo); }
bool TNvx4HMIDialogProvider::ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& AInfo)
{
    return ::ShowFormSpeedEntryByPlay(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
{
    return ::ShowFormWithinSymbolEdit_AttachBranch(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo)
{
    return ::ShowFormAddTupletArc(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetNoteStyleAndColorFromSelection(
    TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo)
{
    return ::ShowFormSetNoteStyleAndColorFromSelection(AInfo);
}

void TNvx4HMIDialogProvider::ShowFormAdjustFontSize() { ::ShowFormAdjustFontSize(); }

bool TNvx4HMIDialogProvider::ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions)
{
    return ::ShowFormCheckMidiOutDevice(AActions);
}

bool TNvx4HMIDialogProvider::ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions)
{
    return ::ShowFormCheckMp3Mp4(AActions);
}

bool TNvx4HMIDialogProvider::ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo)
{
    return ::ShowFormImportMidiFile(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted,
                                                    bool bForPageSymbol, int32_t AInitItem)
{
    return ::ShowFormEditTitleBlock(AInfo, bFontSizeAdjusted, bForPageSymbol, AInitItem);
}

bool TNvx4HMIDialogProvider::ShowOperationHintWindow(TNvx4OperationHintType AType,
                                                     const TrecNvx4OperationHintData& AData)
{
    return ShowFormOperationHint(AType, AData);
}
