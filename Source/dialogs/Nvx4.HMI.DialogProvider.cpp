/*
 * Turns virtual calls on the dialog provider into calls of free form functions, so code that holds
 * only the provider can open a window. Data travels in the caller's own record: it is passed by
 * reference, the form function works on that same object, and the result comes back unchanged as
 * the return value. Two methods add an argument of their own: the grouped-brace dialog gets the
 * text kept in FGroupedBracesText, and the lyric verse dialog gets the score model out of its
 * record. The print dialog is the exception to the forwarding, since it is built, run and read
 * back here. Apart from FGroupedBracesText the methods share no state, so they need no particular
 * call order.
 */
#include "Nvx4.HMI.DialogProvider.h"

#include "frmAddBeatDrawing.h"
#include "frmAddDoReMi.h"
#include "frmAdjustFontSize.h"
#include "frmCheckDevices.h"
#include "frmEditPageNumber.h"
#include "frmExtractParts.h"
#include "frmSetupMakeBufferOptionsBeforeExportMidi.h"
#include "frmXStudioTools.h"
#include "frmSelectFormatAndRes.h"
#include "frmImportMidiFile.h"
#include "frmEditCustomPlayOrder.h"
#include "frmInsertedSymbolChoices.h"
#include "frmNvx4AddBarNumber.h"
#include "frmNvx4AddGeneralLineSymbol.h"
#include "frmNvx4AddInsideMeasureSymbol.h"
#include "frmNvx4AddKeyChange.h"
#include "frmNvx5SinglePartReformat.h"
#include "frmProcessAttachmentsOfSelection.h"
#include "frmNvx4AddTupletArc.h"
#include "frmNvx4CalcKeyAndTempo.h"
#include "frmNvx4ChangeNoteToDrum.h"
#include "frmNvx4EditAccompMarker.h"
#include "frmNvx4EditArc.h"
#include "frmNvx4EditArticulation.h"
#include "frmNvx4EditBarline.h"
#include "frmNvx4EditLyricVerse.h"
#include "frmNvx4EditMemo.h"
#include "frmGetComplexPlaySymbolABCText.h"
#include "frmNvx4EditAttachText_GetABCText.h"
#include "frmNvx4EditReturnAndLyric.h"
#include "frmNvx4EditFangZi.h"
#include "frmNvx4EditMeter.h"
#include "frmNvx4EditNote.h"
#include "frmNvx4EditText.h"
#include "frmNvx4EditTitleBlock.h"
#include "frmNvx4DocInfo.h"
#include "frmNvx4NewFile.h"
#include "frmNvx4QuerySave.h"
#include "frmNvx5SaveAsTemplate.h"
#include "frmNvx5SelectTemplate.h"
#include "frmNvx4EditNoteFonts.h"
#include "frmNvx4EditTextFonts.h"
#include "frmNvx4EditOptions_FitFactor.h"
#include "frmNvx4EditOptions_Notation.h"
#include "frmShowFineTimerResults.h"
#include "frmEditPlayAdvancedOptions.h"
#include "frmNvx4EditApplicationOptions.h"
#include "frmNvx4SelectColor.h"
#include "frmNvx4EditOptions_HorzSpacing.h"
#include "frmNvx4EditOptions_VertSpacing.h"
#include "frmNvx4SetupPaper.h"
#include "frmNvx4OperatingInstruction.h"
#include "frmNvx4OperationHint.h"
#include "frmNvx4StartWork.h"
#include "frmNvx4SelectPitches.h"
#include "frmNvx4SetUnderlineGroup.h"
#include "frmNvx4SetupRewriteAccidentalAttr.h"
#include "frmNvx4ZoomDuration.h"
#include "frmNvx5InputDrumChar.h"
#include "frmNvx4GetABCTextOfAttachExtend.h"
#include "frmNvx5ViewAutoSaveFiles.h"
#include "frmNvx4Transpose.h"
#include "frmSpeedEntryByPlay.h"
#include "frmNvx4WithinSymbolEdit_AttachBranch.h"
#include "frmNvx5SetNoteStyleAndColorFromSelection.h"
#include "frmLineMiddleMultiParts.h"
#include "frmModifyParagraphGapOfSelection.h"
#include "frmSetParagraphIndent.h"
#include "frmNvx4EditHideLevel.h"
#include "frmNvx5QueryWhenDraggingAttachmentsTooFar.h"
#include "frmNvx5SelectLyricLockMode.h"
#include "frmNvx5SetupAccompMarkerForAttachBranch.h"
#include "frmNvx5SetupGroupedBraces.h"
#include "frmNvx5StaffToJP.h"
#include "frmParagraphesToSystems.h"
#include "frmReformatSystemLines.h"
#include "frmNvx4EditAttachArc.h"
#include "frmNvx4EditAttachBrace.h"
#include "frmNvx4EditAttachBranch.h"
#include "frmNvx4EditAttachDynamic.h"
#include "frmNvx4EditAttachExtend.h"
#include "frmNvx4EditAttachFangZi.h"
#include "frmNvx4EditAttachOften.h"
#include "frmNvx4EditAttachText.h"
#include "frmNvx5EditLinesAndCurves.h"
#include "Nvx4.ModalRunner.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

// The leading :: matters in this method and in the same-named forwards below. Inside the class the
// plain name finds the member first, so without :: the method would call itself until the stack
// ran out instead of reaching the form function.
bool TNvx4HMIDialogProvider::ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo) { return ::ShowFormEditNote(AInfo); }

// The record is neither copied nor checked on the way. Whatever the form function writes into
// AInfo is in the caller's record as soon as the call returns, whichever result it gives, because
// nothing is rolled back at this level.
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

// The record type is specific to this dialog and differs from the one ShowFormEditAttachBranch
// takes, so the two entries cannot be swapped by accident: passing the wrong record does not
// compile.
bool TNvx4HMIDialogProvider::ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
{
    return ::ShowFormWithinSymbolEdit_AttachBranch(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo)
{
    return ::ShowFormAddTupletArc(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& AInfo)
{
    return ::ShowFormCalcKeyAndTempo(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& AInfo)
{
    return ::ShowFormAddKeyChange(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& AInfo)
{
    return ::ShowFormSetUnderlineGroup(AInfo);
}

// Two separate booleans come out of this call: the return value, and bDecrease, which the form
// function can write through the reference. A caller that mixes them up still compiles, so keep
// the direction and the result in different variables.
bool TNvx4HMIDialogProvider::ShowFormZoomDuration(bool& bDecrease) { return ::ShowFormZoomDuration(bDecrease); }

// Takes the attribute record itself instead of a form record wrapped around it, so changes made by
// the form function land directly in the attributes the caller passed.
bool TNvx4HMIDialogProvider::ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& AInfo)
{
    return ::ShowFormSetupRewriteAccidentalAttr(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo)
{
    return ::ShowFormChangeNoteToDrum(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& AInfo)
{
    return ::ShowFormInputDrumChar(AInfo);
}

// A different entry from ShowFormEditAttachExtend further down: the record here is the one for
// getting ABC text, not the shared attachment record, and the form function comes from its own
// header.
bool TNvx4HMIDialogProvider::ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo)
{
    return ::ShowFormEditAttachExtend_GetABCText(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetNoteStyleAndColorFromSelection(
    TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo)
{
    return ::ShowFormSetNoteStyleAndColorFromSelection(AInfo);
}

// With no argument and no return value, the caller learns nothing from this call about what
// happened in the window. Code that depends on the outcome has to look at the affected state
// itself afterwards.
void TNvx4HMIDialogProvider::ShowFormAdjustFontSize() { ::ShowFormAdjustFontSize(); }

// The actions come in as a const reference, so the form function can use them but cannot hand
// changed ones back through it. The boolean is the only direct answer. ShowFormCheckMp3Mp4 below
// has the same contract with the same record type.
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

// Results come back by two routes besides the return value: the edited record and
// bFontSizeAdjusted, both references. bForPageSymbol and AInitItem are passed by value, so they
// only steer the opening of the dialog and the caller's copies stay as they were.
bool TNvx4HMIDialogProvider::ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted,
                                                    bool bForPageSymbol, int32_t AInitItem)
{
    return ::ShowFormEditTitleBlock(AInfo, bFontSizeAdjusted, bForPageSymbol, AInitItem);
}

// The target has another name than this method, so the call needs no :: to avoid recursion. The
// method overrides a protected hook: it is reached through virtual dispatch from the class
// hierarchy, not called by outside code on this class.
bool TNvx4HMIDialogProvider::ShowOperationHintWindow(TNvx4OperationHintType AType,
                                                     const TrecNvx4OperationHintData& AData)
{
    return ShowFormOperationHint(AType, AData);
}

// Runs the Qt print dialog on the caller's printer and translates the chosen range into the
// record. AInfo is input and output at once: Printer, PageCount, FromPage and ToPage seed the
// dialog, then PrintRange and possibly the two page fields are rewritten. True means the user
// accepted; false covers both a cancelled dialog and a missing printer.
bool TNvx4HMIDialogProvider::ShowPrintDialog(TrecNvx4FormInfo_Print& AInfo)
{
    // Without a printer there is nothing to configure, so the method leaves before a dialog
    // exists. The caller gets the same false as after a cancel and cannot tell the two apart from
    // the result.
    if (!AInfo.Printer)
        return false;
    // The dialog borrows the printer and does not own it, so the printer must stay alive until the
    // method returns. Options picked by the user go into that same printer object. The active
    // window becomes the parent, which keeps the dialog in front of it; if the application has no
    // active window, the pointer is null and the dialog simply has no parent.
    QPrintDialog dialog(AInfo.Printer, QApplication::activeWindow());
    // The object name makes the dialog findable by Qt name lookups and addressable in style
    // sheets, so renaming it can break code that searches for it.
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Lets the user enter a from and to page. The PageRange case of the switch below depends on
    // this choice being offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Qt offers printing the selection only when this option is on. Without it the Selection case
    // below would have no way to be chosen.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    // The limits go in before the preset range. If setFromTo finds no limits yet, Qt derives them
    // from the range itself, so a preset of 3 to 5 in a 12-page score would at first cap the
    // dialog at page 5. Pages count from 1, and Qt expects the minimum not to exceed the maximum,
    // so PageCount has to be at least 1.
    dialog.setMinMax(1, AInfo.PageCount);
    // Presets the page fields from the record, so the caller must fill FromPage and ToPage
    // beforehand, with FromPage not above ToPage.
    dialog.setFromTo(AInfo.FromPage, AInfo.ToPage);
    // The dialog goes through the shared modal runner instead of its own exec. Any result other
    // than Accepted returns before the switch, so PrintRange, FromPage and ToPage in the record
    // keep the values the caller put there.
    if (ModalRunner_Run(dialog) != QDialog::Accepted)
        return false;
    // Maps Qt's range kind to the program's own, so callers need not know the Qt enum. For
    // example, with 12 pages preset as 1 to 12, a user who enters 3 to 5 leaves PrintRange at
    // prPageRange, FromPage at 3 and ToPage at 5.
    switch (dialog.printRange()) {
    // The page fields are not touched here, so they still hold the caller's preset. With
    // prSelection they say nothing about what the user chose.
    case QAbstractPrintDialog::Selection: AInfo.PrintRange = prSelection; break;
    case QAbstractPrintDialog::PageRange:
        AInfo.PrintRange = prPageRange;
        // Only this case copies the pages back, because only here do the dialog's from and to
        // values describe the user's choice. Both are page numbers counted from 1, and both ends
        // belong to the range.
        AInfo.FromPage = dialog.fromPage();
        AInfo.ToPage = dialog.toPage();
        break;
    // Besides AllPages this catches range kinds without a case of their own, such as CurrentPage,
    // and reports them as all pages. PrintRange is therefore set on every accepted path. Enabling
    // another range option above would need its own case here.
    default: AInfo.PrintRange = prAllPages; break;
    }
    return true;
}

bool TNvx4HMIDialogProvider::ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& AInfo)
{
    return ::ShowFormSelectFormatAndResForExportImage(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditPageNumber(TrecFormInfo_EditPageNumber& AInfo)
{
    return ::ShowFormEditPageNumber(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormExtractParts(TrecFormInfo_ExtractParts& AInfo)
{
    return ::ShowFormExtractParts(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormXStudioTools(TrecExtractSingNameAndLyricsForXStudio& AInfo)
{
    return ::ShowFormXStudioTools(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& AOptions)
{
    return ::ShowFormSetupMakeBufferOptionsBeforeExportMidi(AOptions);
}

// The document information is const, so this dialog can show it but cannot change it through the
// argument.
bool TNvx4HMIDialogProvider::ShowFormDocInfo(const TNvx4DocInfo& AInfo) { return ::ShowFormDocInfo(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormSetupPaper(TNvx4FormEditOptions_SetupPaper& AInfo)
{
    return ::ShowFormSetupPaper(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_HorzSpacing(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo)
{
    return ::ShowFormEditOptions_HorzSpacing(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_VertSpacing(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo)
{
    return ::ShowFormEditOptions_VertSpacing(AInfo);
}

// Works directly on the document option parameters, as do the Accomp and DrumPitchChar entries
// below, while the neighbouring option dialogs take a form record. Whatever is written to AValue
// changes the caller's parameter object at once.
bool TNvx4HMIDialogProvider::ShowFormEditOptions_FitFactor(TrecNvx4DocOptionsParam_FitFactor& AValue)
{
    return ::ShowFormEditOptions_FitFactor(AValue);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_Arc(TrecNvx4FormInfo_EditOptions_Arc& AInfo)
{
    return ::ShowFormEditOptions_Arc(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_Chord(TrecNvx4FormInfo_EditOptions_Chord& AInfo)
{
    return ::ShowFormEditOptions_Chord(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_Accomp(TrecNvx4DocOptionsParam_Accomp& AValue)
{
    return ::ShowFormEditOptions_Accomp(AValue);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_DrumPitchChar(TrecNvx4DocOptionsParam_DrumPitchChar& AValue)
{
    return ::ShowFormEditOptions_DrumPitchChar(AValue);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_Lyric(TrecNvx4FormInfo_EditOptions_Lyric& AInfo)
{
    return ::ShowFormEditOptions_Lyric(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_SpecialMeter(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo)
{
    return ::ShowFormEditOptions_SpecialMeter(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_TextFonts(TrecNvx4FormInfo_EditTextFonts& AInfo)
{
    return ::ShowFormEditOptions_TextFonts(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditOptions_NoteFonts(TrecNvx4FormInfo_EditNoteFonts& AInfo)
{
    return ::ShowFormEditOptions_NoteFonts(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) { return ::ShowFormNewFile(AInfo); }

// Returns a modal result where most entries return a boolean, so the answer is not limited to yes
// or no. Compare it with the named result values; testing it as true or false would lose the
// difference between them.
TNvx4ModalResult TNvx4HMIDialogProvider::ShowFormQuerySave() { return ::ShowFormQuerySave(); }

// The file name is the whole exchange: the form function can read the string it is given and write
// a new one into it through the reference.
bool TNvx4HMIDialogProvider::ShowFormSaveAsTemplate(QString& FileName) { return ::ShowFormSaveAsTemplate(FileName); }

bool TNvx4HMIDialogProvider::ShowFormSelectTemplate(TrecNvx5FormInfo_SelectTemplate& AInfo)
{
    return ::ShowFormSelectTemplate(AInfo);
}
bool TNvx4HMIDialogProvider::ShowFormOperatingInstruction_InputKeyword(
    TrecNvx4FormInfo_OperatingInstruction_InputKeyword& AInfo)
{
    return ::ShowFormOperatingInstruction_InputKeyword(AInfo);
}

// Unlike the keyword entry above, this one returns nothing. The record is still a non-const
// reference, so anything the window has to report can only come back through AInfo.
void TNvx4HMIDialogProvider::ShowFormOperatingInstruction_ViewSearchResults(
    TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& AInfo)
{
    ::ShowFormOperatingInstruction_ViewSearchResults(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormStartWork(TrecNvx4FormInfo_StartWork& AInfo) { return ::ShowFormStartWork(AInfo); }

// ---- Part and system layout ----

bool TNvx4HMIDialogProvider::ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& AInfo)
{
    // The second argument belongs to the provider, not to the caller. It outlives the call, so
    // text stored by one run of the dialog is there when the same provider opens it again. A newly
    // created provider starts with an empty string.
    return ::ShowFormSetupGroupedBraces(AInfo, FGroupedBracesText);
}

bool TNvx4HMIDialogProvider::ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& AInfo)
{
    return ::ShowFormReformatSystemLines(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& AInfo)
{
    return ::ShowFormParagraphesToSystems(AInfo);
}

// The choice comes back in the reference and the outcome in the return value, the same pattern as
// ShowFormZoomDuration.
bool TNvx4HMIDialogProvider::ShowFormLineMiddleMultiParts(bool& bMultiPartsToSinglePart)
{
    return ::ShowFormLineMiddleMultiParts(bMultiPartsToSinglePart);
}

bool TNvx4HMIDialogProvider::ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo)
{
    return ::ShowFormModifyParagraphGapOfSelection(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& AInfo)
{
    return ::ShowFormSetParagraphIndent(AInfo);
}

// ---- Selection attributes ----

bool TNvx4HMIDialogProvider::ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& AInfo)
{
    return ::ShowFormEditHideLevelForSelection(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo)
{
    return ::ShowFormSelectLyricLockMode(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetupAccompMarkerForAttachBranch(
    TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo)
{
    return ::ShowFormSetupAccompMarkerForAttachBranch(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormQueryWhenDraggingAttachmentsTooFar(
    TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo)
{
    return ::ShowFormQueryWhenDraggingAttachmentsTooFar(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormStaffToJP(TrecFormInfo_StaffToJP& AInfo) { return ::ShowFormStaffToJP(AInfo); }
bool TNvx4HMIDialogProvider::ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& AInfo)
{
    return ::ShowFormAddBarNumber(AInfo);
}

// AMainForm is handed on as a plain QObject pointer, without a check or a cast here. The provider
// does not keep it or take ownership, so its lifetime stays the caller's business.
bool TNvx4HMIDialogProvider::ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo,
                                                                   QObject* AMainForm)
{
    return ::ShowFormProcessAttachmentsOfSelection(AInfo, AMainForm);
}

bool TNvx4HMIDialogProvider::ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& AInfo)
{
    return ::ShowFormSinglePartReformat(AInfo);
}

// The view pointer is passed through unchecked and is not stored in the provider, so it needs to
// be valid only for as long as the form function uses it.
bool TNvx4HMIDialogProvider::ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo,
                                                         INvx4EditorView* AView)
{
    return ::ShowFormEditCustomPlayOrder(AInfo, AView);
}

bool TNvx4HMIDialogProvider::ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo)
{
    return ::ShowFormAddInsideMeasureSymbol(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo)
{
    return ::ShowFormAddGeneralLineSymbol(AInfo);
}

// The symbol type is a bare byte and not an enum, so the compiler does not catch a value outside
// the known types. The form function can change it in place.
bool TNvx4HMIDialogProvider::ShowFormAddGuZhengHuaZhiSymbol(uint8_t& SymbolType)
{
    return ::ShowFormAddGuZhengHuaZhiSymbol(SymbolType);
}

bool TNvx4HMIDialogProvider::ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& AInfo)
{
    return ::ShowFormInsertRestMeasures(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& AInfo) { return ::ShowFormAddDoReMi(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& AInfo)
{
    return ::ShowFormAddBeatDrawing(AInfo);
}

// The report is a pointer to a const list, so the window can read the lines but not edit them. It
// is forwarded without a null check, and the two counts are passed by value purely as input.
void TNvx4HMIDialogProvider::ShowFormShowFineTimerResults(const QStringList* AReport, int32_t ATextPathCount,
                                                          int32_t ACoreCharPathCount)
{
    ::ShowFormShowFineTimerResults(AReport, ATextPathCount, ACoreCharPathCount);
}

// There is no record here, only the index that selects the starting tab. Option values changed in
// the dialog therefore cannot return through the arguments; the caller gets just the boolean.
bool TNvx4HMIDialogProvider::ShowFormEditApplicationOptions(int32_t AInitTabIndex)
{
    return ::ShowFormEditApplicationOptions(AInitTabIndex);
}

bool TNvx4HMIDialogProvider::ShowFormSelectColor(TrecNvx4FormInfo_SelectColor& AInfo)
{
    return ::ShowFormSelectColor(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormSetColorForHighlightedMode(TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo)
{
    return ::ShowFormSetColorForHighlightedMode(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditPlayAdvancedOptions(TrecApplicationOptions_PlayAdvancedOptions& AInfo)
{
    return ::ShowFormEditPlayAdvancedOptions(AInfo);
}

// ---- The attachment editors ----

bool TNvx4HMIDialogProvider::ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    // The eight editors from here to ShowFormEditAttachBranch share one record type. The compiler
    // thus cannot notice a call to the wrong editor: the method name alone decides which window
    // opens, so each forward must name its exact counterpart.
    return ::ShowFormEditAttachText(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachExtend(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachFangZi(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachArc(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachDynamic(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachOften(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachBrace(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return ::ShowFormEditAttachBranch(AInfo);
}

// Leaves the shared attachment record behind and uses its own type, so it cannot stand in for one
// of the editors above.
bool TNvx4HMIDialogProvider::ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves& AInfo)
{
    return ::ShowFormEditLinesAndCurves(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange)
{
    // The third argument is read from the record itself, so the caller must set AInfo.ScoreModel
    // before the call; it is not a parameter of the provider entry. The text range is const and
    // serves as input only.
    return ::ShowFormEditLyricVerse(AInfo, ATextRange, AInfo.ScoreModel);
}

bool TNvx4HMIDialogProvider::ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& AInfo) { return ::ShowFormEditMemo(AInfo); }

bool TNvx4HMIDialogProvider::ShowFormEditReturn(TrecNvx4FormInfo_EditReturn& AInfo) { return ::ShowFormEditReturn(AInfo); }

// The basic symbol is a pointer to const, so the dialog can consult it but puts its changes in
// AInfo. The pointer is forwarded without a check.
bool TNvx4HMIDialogProvider::ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol* ABasicSymbol)
{
    return ::ShowFormEditLyric(AInfo, ABasicSymbol);
}

// Pairs with ShowFormEditAttachText in name only: it takes its own record type for the ABC text,
// so the two calls are not interchangeable.
bool TNvx4HMIDialogProvider::ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo)
{
    return ::ShowFormEditAttachText_GetABCText(AInfo);
}

bool TNvx4HMIDialogProvider::ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& AInfo)
{
    return ::ShowFormGetComplexPlaySymbolABCText(AInfo);
}
