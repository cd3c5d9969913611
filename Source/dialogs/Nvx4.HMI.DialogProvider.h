/*
 * Declares the provider that opens the real windows, and a small guard that installs such a
 * provider for the length of a scope. Callers work through the base interface, fill a record, call
 * the matching method and read the same record afterwards. The provider carries one piece of
 * state, the grouped-brace text, so two provider objects do not share it. The guard depends on
 * strict nesting: it remembers the provider that was active when it was created and puts exactly
 * that one back when it ends.
 */
#pragma once
// The program's dialog provider: every entry of the editing window's
// provider gets its window here (the dialog forms and the hint window),
// while messages and questions stay the message boxes of the base. The
// program installs it at start-up (Source/app/main.cpp).

#include "Nvx4.DialogProvider.h"

// Entries that are not overridden here keep the behaviour of the message-box base. The override
// marks are worth keeping: if a signature in the base changes, the build stops, where an unmarked
// method would silently become a new one that callers through the base never reach.
class TNvx4HMIDialogProvider : public TQkMessageBoxDialogProvider {
public:
    // The usual contract of these entries: the non-const record carries the starting values in and
    // the edited values out, and the boolean reports the outcome. Fill the record before the call,
    // and look at the result before using what it holds.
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
    bool ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& AInfo) override;
    bool ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& AInfo) override;
    bool ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& AInfo) override;
    // bDecrease is an output next to the return value, not a second name for it.
    bool ShowFormZoomDuration(bool& bDecrease) override;
    bool ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& AInfo) override;
    bool ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo) override;
    bool ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& AInfo) override;
    bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) override;
    bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) override;
    bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo) override;
    // A const parameter marks the entries that take input only; here the actions cannot be
    // replaced through the reference.
    bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions) override;
    // One of three entries without a return value, together with the search results and the timer
    // results. Callers cannot branch on how these windows were closed.
    void ShowFormAdjustFontSize() override;
    bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions) override;
    bool ShowFormXStudioTools(TrecExtractSingNameAndLyricsForXStudio& AInfo) override;
    bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo) override;
    // Only AInfo and bFontSizeAdjusted can carry something back. The last two parameters are
    // copies that describe how the dialog is to be opened.
    bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted, bool bForPageSymbol,
                                int32_t AInitItem) override;
    bool ShowFormOperatingInstruction_InputKeyword(TrecNvx4FormInfo_OperatingInstruction_InputKeyword& AInfo) override;
    void ShowFormOperatingInstruction_ViewSearchResults(
        TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& AInfo) override;
    bool ShowFormStartWork(TrecNvx4FormInfo_StartWork& AInfo) override;
    // The inserted-symbol tools, the batch window and the layout and play-order editors.
    bool ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& AInfo) override;
    bool ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& AInfo) override;
    bool ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& AInfo) override;
    // The byte is passed by reference, so the caller needs a real uint8_t variable; a constant or
    // a variable of another integer type does not bind to it.
    bool ShowFormAddGuZhengHuaZhiSymbol(uint8_t& SymbolType) override;
    bool ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& AInfo) override;
    bool ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo) override;
    bool ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo) override;
    // The extra QObject pointer is not stored in the provider, so it creates no lifetime tie
    // between the provider and that object.
    bool ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo,
                                               QObject* AMainForm) override;
    bool ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& AInfo) override;
    bool ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo, INvx4EditorView* AView) override;
    // Temporary voices, text boxes, paragraphs, lyrics and the special texts.
    bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange) override;
    bool ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& AInfo) override;
    bool ShowFormEditReturn(TrecNvx4FormInfo_EditReturn& AInfo) override;
    bool ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo) override;
    bool ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& AInfo) override;
    // The symbol is const and separate from the record: it informs the dialog, while edits belong
    // in AInfo.
    bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol* ABasicSymbol) override;

    // The one entry whose dialog is assembled in the provider itself. It needs AInfo.Printer to be
    // set and returns false without opening anything if that pointer is null.
    bool ShowPrintDialog(TrecNvx4FormInfo_Print& AInfo) override;
    bool ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& AInfo) override;
    bool ShowFormEditPageNumber(TrecFormInfo_EditPageNumber& AInfo) override;
    bool ShowFormExtractParts(TrecFormInfo_ExtractParts& AInfo) override;
    bool ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& AOptions) override;
    // The document dialogs.
    bool ShowFormDocInfo(const TNvx4DocInfo& AInfo) override;
    bool ShowFormEditApplicationOptions(int32_t AInitTabIndex) override;
    bool ShowFormEditPlayAdvancedOptions(TrecApplicationOptions_PlayAdvancedOptions& AInfo) override;
    bool ShowFormSelectColor(TrecNvx4FormInfo_SelectColor& AInfo) override;
    bool ShowFormSetColorForHighlightedMode(TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo) override;
    // The report is given by pointer to const and is only read. The provider keeps neither the
    // pointer nor the counts after the call.
    void ShowFormShowFineTimerResults(const QStringList* AReport, int32_t ATextPathCount,
                                      int32_t ACoreCharPathCount) override;
    bool ShowFormSetupPaper(TNvx4FormEditOptions_SetupPaper& AInfo) override;
    bool ShowFormEditOptions_TextFonts(TrecNvx4FormInfo_EditTextFonts& AInfo) override;
    bool ShowFormEditOptions_NoteFonts(TrecNvx4FormInfo_EditNoteFonts& AInfo) override;
    bool ShowFormEditOptions_HorzSpacing(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo) override;
    bool ShowFormEditOptions_VertSpacing(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo) override;
    bool ShowFormEditOptions_FitFactor(TrecNvx4DocOptionsParam_FitFactor& AValue) override;
    bool ShowFormEditOptions_Arc(TrecNvx4FormInfo_EditOptions_Arc& AInfo) override;
    bool ShowFormEditOptions_Chord(TrecNvx4FormInfo_EditOptions_Chord& AInfo) override;
    bool ShowFormEditOptions_Accomp(TrecNvx4DocOptionsParam_Accomp& AValue) override;
    bool ShowFormEditOptions_DrumPitchChar(TrecNvx4DocOptionsParam_DrumPitchChar& AValue) override;
    bool ShowFormEditOptions_Lyric(TrecNvx4FormInfo_EditOptions_Lyric& AInfo) override;
    bool ShowFormEditOptions_SpecialMeter(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo) override;
    // New documents and templates.
    bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) override;
    // The return type allows more than two answers, so callers should handle the separate result
    // values instead of treating this as a boolean.
    TNvx4ModalResult ShowFormQuerySave() override;
    bool ShowFormSaveAsTemplate(QString& FileName) override;
    bool ShowFormSelectTemplate(TrecNvx5FormInfo_SelectTemplate& AInfo) override;
    // The part and system layout dialogs.
    bool ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& AInfo) override;
    bool ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& AInfo) override;
    bool ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& AInfo) override;
    bool ShowFormLineMiddleMultiParts(bool& bMultiPartsToSinglePart) override;
    bool ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) override;
    bool ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& AInfo) override;
    // The selection attribute dialogs.
    bool ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& AInfo) override;
    bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo) override;
    bool ShowFormSetupAccompMarkerForAttachBranch(TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo) override;
    bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo) override;
    bool ShowFormStaffToJP(TrecFormInfo_StaffToJP& AInfo) override;
    // The attachment editors and the extended-symbol picker.
    bool ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    // This and the other attachment editors of the group take the same record type, so picking the
    // right method is up to the caller and is not checked by the compiler.
    bool ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& AInfo) override;
    bool ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves& AInfo) override;

protected:
    // Protected, so outside code cannot call it on this class; the base reaches it by virtual
    // dispatch. The type and the data are passed on together to the hint window.
    bool ShowOperationHintWindow(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData) override;

private:
    // The grouping text of the last OK of the grouped-brace dialog, kept for the run.
    QString FGroupedBracesText;
};

// Installs a provider for its lifetime and puts the previous one back.
class TNvx4HMIDialogProviderScope {
public:
    // FProvider is declared before FPrevious and is therefore fully built when its address is
    // handed over in the initializer. SetDialogProvider returns the provider that was active until
    // then, and that is what gets remembered.
    TNvx4HMIDialogProviderScope() : FPrevious(SetDialogProvider(&FProvider)) {}
    // The destructor body runs before the members are destroyed, so the previous provider is
    // active again before FProvider goes away and no pointer to a dead provider stays installed.
    // With nested scopes, the inner one restores the outer's provider and the outer one restores
    // the original; ending them in another order would reinstall a provider that no longer exists.
    ~TNvx4HMIDialogProviderScope() { SetDialogProvider(FPrevious); }
    // A copy would hold a second FProvider that was never installed, and its destructor would
    // restore the previous provider a second time, possibly while the first scope is still meant
    // to be active.
    TNvx4HMIDialogProviderScope(const TNvx4HMIDialogProviderScope&) = delete;
    TNvx4HMIDialogProviderScope& operator=(const TNvx4HMIDialogProviderScope&) = delete;

private:
    // Held by value, so the provider lives exactly as long as the scope. Keep it above FPrevious:
    // members are initialized in declaration order, and the initializer of FPrevious uses this
    // object's address.
    TNvx4HMIDialogProvider FProvider;
    // Borrowed and never deleted here. The provider it points to must outlive the scope, because
    // the destructor makes it active again.
    TQkDialogProvider* FPrevious;
};
