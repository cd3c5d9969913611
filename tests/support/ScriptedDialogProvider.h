#pragma once
// A dialog provider for tests: installed for the scope's lifetime, it
// records every call (kind and text) and answers from a script of Boolean
// answers in order (true once the script is used up), so a test can drive
// questions and hints and check what the user would have been shown. The
// modal windows have scripts of their own: the save question (Cancel once
// used up), the file dialogs (cancelled once used up) and the new-document
// window (a blank document once used up); the MIDI import dialog makes a
// scripted choice.

#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.DialogProvider.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>
#include <functional>
#include <optional>

class TScriptedDialogProvider : public TQkDialogProvider {
public:
    TScriptedDialogProvider() : FPrevious(SetDialogProvider(this)) {}
    ~TScriptedDialogProvider() override { SetDialogProvider(FPrevious); }
    TScriptedDialogProvider(const TScriptedDialogProvider&) = delete;
    TScriptedDialogProvider& operator=(const TScriptedDialogProvider&) = delete;

    // Answers for the questions, hints and dialogs to come, in order.
    std::deque<bool> Answers;
    // Answers of the save question.
    std::deque<TNvx4ModalResult> QuerySaveAnswers;
    // Paths the open and save-as dialogs choose; an empty one cancels.
    std::deque<QString> FileNames;
    // Records the new-document window answers with (OK each time).
    std::deque<TrecNvx4FormInfo_NewFile> NewFileAnswers;
    // "Message: text", "YesNo: text", "Hint <type>: text", "Failed: text",
    // "QuerySave", "Open: title|folder|name", "SaveAs: title|folder|name", "NewFile",
    // "Dialog <name>".
    QStringList Calls;
    // The captions of the messages and Yes/No boxes, in order.
    QStringList Captions;

    void ShowMessage(const QString& AText, const QString& ACaption) override
    {
        Calls << QStringLiteral("Message: ") + AText;
        Captions << ACaption;
    }
    bool MyYesNoBox(const QString& AText, const QString& ACaption) override
    {
        Calls << QStringLiteral("YesNo: ") + AText;
        Captions << ACaption;
        return NextAnswer();
    }
    bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) override
    {
        Calls << QStringLiteral("Hint %1: ").arg(static_cast<int>(AType)) + AText;
        return NextAnswer();
    }
    void ShowOperationFailedHint(const QString& AText) override { Calls << QStringLiteral("Failed: ") + AText; }
    TNvx4ModalResult ShowFormQuerySave() override
    {
        Calls << QStringLiteral("QuerySave");
        return Next(QuerySaveAnswers, mrCancel);
    }
    // What the last open dialog was shown with.
    TrecNvx4FileDialogInfo LastOpenFileDialog;
    QString ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo) override
    {
        LastOpenFileDialog = AInfo;
        Calls << QStringLiteral("Open: ") + Describe(AInfo);
        return Next(FileNames, QString());
    }
    QString ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo) override
    {
        Calls << QStringLiteral("SaveAs: ") + Describe(AInfo);
        return Next(FileNames, QString());
    }
    bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) override
    {
        Calls << QStringLiteral("NewFile");
        AInfo = Next(NewFileAnswers, TrecNvx4FormInfo_NewFile());
        return true;
    }

    // The auto-save viewer: "Dialog ViewAutoSaveFiles", OK by the script;
    // OK chooses ViewAutoSaveFilesChoice.
    QString ViewAutoSaveFilesChoice;
    bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo) override
    {
        if (!Dialog("ViewAutoSaveFiles"))
            return false;
        AInfo.FileNameToOpen = ViewAutoSaveFilesChoice;
        return true;
    }

    // The dialogs: "Dialog <name>", OK by the script; the text dialog's OK
    // enters EditTextAnswer.
    QString EditTextAnswer;
    // The note editor: what it was opened with; its OK enters EditNoteAnswer when set.
    TrecNvx4FormInfo_EditNote LastEditNote;
    QString EditNoteAnswer;
    bool ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo) override
    {
        LastEditNote = AInfo;
        if (!Dialog("EditNote"))
            return false;
        if (!EditNoteAnswer.isEmpty())
            AInfo.Value.ABCText = EditNoteAnswer;
        return true;
    }
    bool ShowFormEditReturn(TrecNvx4FormInfo_EditReturn&) override { return Dialog("EditReturn"); }
    // The duration-zoom dialog: its OK halves when ZoomDecreaseAnswer is set.
    bool ZoomDecreaseAnswer = false;
    bool ShowFormZoomDuration(bool& bDecrease) override
    {
        return Dialog("ZoomDuration") && (bDecrease = ZoomDecreaseAnswer, true);
    }
    // The note-entry window: what it was opened with; its OK enters
    // SpeedEntryAnswer as the played text.
    TrecNvx4Info_SpeedEntryByPlay LastSpeedEntry;
    QString SpeedEntryAnswer;
    bool ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& AInfo) override
    {
        LastSpeedEntry = AInfo;
        if (!Dialog("SpeedEntryByPlay"))
            return false;
        AInfo.ABCText = SpeedEntryAnswer;
        return true;
    }
    // The editors of one mark ("Dialog EditAttach<Kind>") and of a page
    // symbol ("Dialog EditMemo", "Dialog EditTitleBlockAsPageSymbol"): what
    // they were opened with, and on OK the user's part, when set, edits the record.
    TrecNvx4FormInfo_EditAttachments LastEditAttachments;
    std::function<void(TrecNvx4FormInfo_EditAttachments&)> EditAttachmentsUser;
    bool ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& AInfo) override { return Attachments("Text", AInfo); }
    bool ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& AInfo) override { return Attachments("Arc", AInfo); }
    bool ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& AInfo) override
    {
        return Attachments("FangZi", AInfo);
    }
    bool ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& AInfo) override
    {
        return Attachments("Dynamic", AInfo);
    }
    bool ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& AInfo) override { return Attachments("Often", AInfo); }
    bool ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& AInfo) override
    {
        return Attachments("Extend", AInfo);
    }
    bool ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& AInfo) override { return Attachments("Brace", AInfo); }
    bool ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& AInfo) override
    {
        return Attachments("Branch", AInfo);
    }
    bool ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves&) override { return Dialog("EditLinesAndCurves"); }
    std::function<void(TrecNvx4FormInfo_EditPageSymbol&)> EditPageSymbolUser;
    bool ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& AInfo) override { return PageSymbol("EditMemo", AInfo); }
    bool ShowFormEditTitleBlockAsPageSymbol(TrecNvx4FormInfo_EditPageSymbol& AInfo) override
    {
        return PageSymbol("EditTitleBlockAsPageSymbol", AInfo);
    }
    // The hide-level dialog: what it was opened with; OK chooses HideLevelAnswer.
    TrecNvx4FormInfo_HideLevel LastHideLevel;
    TNvx4SymbolHideLevel HideLevelAnswer = shlAll;
    bool ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& AInfo) override
    {
        LastHideLevel = AInfo;
        if (!Dialog("EditHideLevelForSelection"))
            return false;
        AInfo.Value = HideLevelAnswer;
        return true;
    }
    bool ShowFormEditBarline(TrecNvx4FormInfo_EditBarline&) override { return Dialog("EditBarline"); }
    bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter&) override { return Dialog("EditMeter"); }
    bool ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker&) override { return Dialog("EditAccompMarker"); }
    // The use chosen in the rest-measures dialog on OK.
    int32_t RestMeasuresChoice = 0;
    bool ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& AInfo) override
    {
        if (!Dialog("InsertRestMeasures"))
            return false;
        AInfo.Value = RestMeasuresChoice;
        return true;
    }
    bool ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation&) override { return Dialog("EditArticulation"); }
    bool ShowFormEditArc(TrecNvx4FormInfo_EditArc&) override { return Dialog("EditArc"); }
    bool ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi&) override { return Dialog("EditFangZi"); }
    bool ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo) override
    {
        LastEditText = AInfo;
        if (!Dialog("EditText"))
            return false;
        AInfo.Text_ABC = EditTextAnswer;
        return true;
    }
    bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches&) override { return Dialog("SelectPitches"); }
    bool ShowFormTranspose(TrecNvx4FormInfo_Transpose&) override { return Dialog("Transpose"); }
    // The tuplet dialog: the user's part, when set, edits the record before the script's answer.
    std::function<void(TrecNvx4FormInfo_AddTupletArc&)> AddTupletArcUser;
    bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo) override
    {
        if (AddTupletArcUser)
            AddTupletArcUser(AInfo);
        return Dialog("AddTupletArc");
    }
    // The grouped-brace dialog: what it was opened with; the user's part,
    // when set, edits the record before the script's answer.
    TrecNvx5FormInfo_SetupGroupedBraces LastSetupGroupedBraces;
    std::function<void(TrecNvx5FormInfo_SetupGroupedBraces&)> SetupGroupedBracesUser;
    bool ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& AInfo) override
    {
        LastSetupGroupedBraces = AInfo;
        if (SetupGroupedBracesUser)
            SetupGroupedBracesUser(AInfo);
        return Dialog("SetupGroupedBraces");
    }
    // The style-and-colour dialog; the user's part, when set, fills the record.
    std::function<void(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection&)> SetNoteStyleAndColorUser;
    bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) override
    {
        if (SetNoteStyleAndColorUser)
            SetNoteStyleAndColorUser(AInfo);
        return Dialog("SetNoteStyleAndColorFromSelection");
    }
    // The part and system layout dialogs and the staff-to-numbered helper:
    // what each was opened with; the user's part, when set, edits the
    // record before the script's answer.
    TrecFormInfo_ReformatSystemLines LastReformatSystemLines;
    std::function<void(TrecFormInfo_ReformatSystemLines&)> ReformatSystemLinesUser;
    bool ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& AInfo) override
    {
        return Scripted("ReformatSystemLines", AInfo, LastReformatSystemLines, ReformatSystemLinesUser);
    }
    TrecFormInfo_ParagraphesToSystems LastParagraphesToSystems;
    std::function<void(TrecFormInfo_ParagraphesToSystems&)> ParagraphesToSystemsUser;
    bool ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& AInfo) override
    {
        return Scripted("ParagraphesToSystems", AInfo, LastParagraphesToSystems, ParagraphesToSystemsUser);
    }
    TrecFormInfo_ModifyParagraphGapOfSelection LastModifyParagraphGap;
    std::function<void(TrecFormInfo_ModifyParagraphGapOfSelection&)> ModifyParagraphGapUser;
    bool ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) override
    {
        return Scripted("ModifyParagraphGapOfSelection", AInfo, LastModifyParagraphGap, ModifyParagraphGapUser);
    }
    TrecFormInfo_SetParagraphIndent LastSetParagraphIndent;
    std::function<void(TrecFormInfo_SetParagraphIndent&)> SetParagraphIndentUser;
    bool ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& AInfo) override
    {
        return Scripted("SetParagraphIndent", AInfo, LastSetParagraphIndent, SetParagraphIndentUser);
    }
    TrecFormInfo_StaffToJP LastStaffToJP;
    std::function<void(TrecFormInfo_StaffToJP&)> StaffToJPUser;
    bool ShowFormStaffToJP(TrecFormInfo_StaffToJP& AInfo) override
    {
        return Scripted("StaffToJP", AInfo, LastStaffToJP, StaffToJPUser);
    }
    // The too-far question: on OK (by the script) it answers TooFarAnswer.
    int32_t TooFarAnswer = 1;
    bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo) override
    {
        if (!Dialog("QueryWhenDraggingAttachmentsTooFar"))
            return false;
        AInfo.Value = TooFarAnswer;
        return true;
    }
    // The statistics window: what it showed (it has no answer).
    TNvx4DocInfo LastDocInfo;
    // The in-line multi-part dialog: what it was opened with, and the direction it answers OK with.
    std::optional<bool> LastLineMiddleMultiPartsInit;
    bool LineMiddleMultiPartsChoice = false;
    bool ShowFormLineMiddleMultiParts(bool& bMultiPartsToSinglePart) override
    {
        LastLineMiddleMultiPartsInit = bMultiPartsToSinglePart;
        bMultiPartsToSinglePart = LineMiddleMultiPartsChoice;
        return Dialog("LineMiddleMultiParts");
    }
    // The single-part re-layout dialog: what it was opened with, and what OK hands back.
    TrecNvx4FormInfo_SinglePartReformat LastSinglePartReformat;
    std::function<void(TrecNvx4FormInfo_SinglePartReformat&)> SinglePartReformatUser;
    bool ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& AInfo) override
    {
        LastSinglePartReformat = AInfo;
        if (SinglePartReformatUser)
            SinglePartReformatUser(AInfo);
        return Dialog("SinglePartReformat");
    }
    bool ShowFormEditApplicationOptions(int32_t AInitTabIndex) override
    {
        return Dialog(QStringLiteral("EditApplicationOptions %1").arg(AInitTabIndex).toUtf8().constData());
    }
    bool ShowFormDocInfo(const TNvx4DocInfo& AInfo) override
    {
        LastDocInfo = AInfo;
        Calls << QStringLiteral("Dialog DocInfo");
        return false;
    }
    // The guide's keyword dialog: the next keyword (Cancel when none is left),
    // and the result list: the hits it showed and the rows the user
    // double-clicks in it.
    std::deque<QString> Keywords;
    TrecNvx4FormInfo_OperatingInstruction_InputKeyword LastKeywordDialog;
    bool ShowFormOperatingInstruction_InputKeyword(TrecNvx4FormInfo_OperatingInstruction_InputKeyword& AInfo) override
    {
        Calls << QStringLiteral("Dialog InputKeyword");
        LastKeywordDialog = AInfo;
        return Enter(Keywords, AInfo.Value);
    }
    QStringList LastSearchResults;
    std::vector<int32_t> SearchResultClicks;
    void ShowFormOperatingInstruction_ViewSearchResults(
        TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& AInfo) override
    {
        Calls << QStringLiteral("Dialog ViewSearchResults");
        LastSearchResults = AInfo.Results;
        for (const int32_t row : SearchResultClicks)
            AInfo.GotoSearchResults(row);
    }
    // The start window, which every second run shows: how often it was
    // shown (kept out of Calls), what it was opened with and the next choice
    // (Cancel when none is left).
    std::deque<TNvx4FormInfo_StartWork_ReturnValue> StartWorkChoices;
    QStringList LastStartWorkFiles;
    int32_t StartWorkCount = 0;
    bool ShowFormStartWork(TrecNvx4FormInfo_StartWork& AInfo) override
    {
        ++StartWorkCount;
        LastStartWorkFiles = AInfo.FilesList;
        return Enter(StartWorkChoices, AInfo.ReturnValue);
    }
    // The batch window for the marks of an area: what it was opened with.
    // The user's part, when set, runs while it is open with the target the
    // window would send its operations to.
    TrecFormInfo_ProcessAttachmentsOfSelection LastProcessAttachments;
    std::function<void(TrecFormInfo_ProcessAttachmentsOfSelection&, QObject*)> ProcessAttachmentsUser;
    bool ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo,
                                               QObject* AMainForm) override
    {
        LastProcessAttachments = AInfo;
        if (ProcessAttachmentsUser)
            ProcessAttachmentsUser(AInfo, AMainForm);
        return Dialog("ProcessAttachmentsOfSelection");
    }
    // The general line dialog: what OK hands back.
    std::function<void(TrecNvx4FormInfo_AddGeneralLineSymbol&)> GeneralLineUser;
    bool ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo) override
    {
        if (GeneralLineUser)
            GeneralLineUser(AInfo);
        return Dialog("AddGeneralLineSymbol");
    }
    // The solfège names dialog: what OK hands back.
    std::function<void(TrecFormInfo_AddDoReMi&)> DoReMiUser;
    bool ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& AInfo) override
    {
        if (DoReMiUser)
            DoReMiUser(AInfo);
        return Dialog("AddDoReMi");
    }
    // The conducting-figure dialog: what it was opened with, and what OK hands back.
    TrecFormInfo_AddBeatDrawing LastAddBeatDrawing;
    std::function<void(TrecFormInfo_AddBeatDrawing&)> BeatDrawingUser;
    bool ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& AInfo) override
    {
        LastAddBeatDrawing = AInfo;
        if (BeatDrawingUser)
            BeatDrawingUser(AInfo);
        return Dialog("AddBeatDrawing");
    }
    // The in-measure symbol dialog: what OK hands back.
    std::function<void(TrecNvx4FormInfo_AddInsideMeasureSymbol&)> InsideMeasureSymbolUser;
    bool ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo) override
    {
        if (InsideMeasureSymbolUser)
            InsideMeasureSymbolUser(AInfo);
        return Dialog("AddInsideMeasureSymbol");
    }
    // The bar-number dialog: what it was opened with, and what OK hands back.
    TrecNvx4FormInfo_AddBarNumber LastAddBarNumber;
    std::function<void(TrecNvx4FormInfo_AddBarNumber&)> AddBarNumberUser;
    bool ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& AInfo) override
    {
        LastAddBarNumber = AInfo;
        if (AddBarNumberUser)
            AddBarNumberUser(AInfo);
        return Dialog("AddBarNumber");
    }
    // The zither dialog chooses GuZhengAnswer; the special-text picker
    // AttachTextAnswer (the page it was opened at kept); the play-mark
    // builder PlayMarkAnswer.
    uint8_t GuZhengAnswer = 1;
    QString AttachTextAnswer;
    int32_t LastAttachTextPage = -1;
    QString PlayMarkAnswer;
    bool ShowFormAddGuZhengHuaZhiSymbol(uint8_t& SymbolType) override
    {
        if (!Dialog("AddGuZhengHuaZhiSymbol"))
            return false;
        SymbolType = GuZhengAnswer;
        return true;
    }
    bool ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo) override
    {
        LastAttachTextPage = AInfo.InitPageIndex;
        if (!Dialog("EditAttachText_GetABCText"))
            return false;
        AInfo.ABCText = AttachTextAnswer;
        return true;
    }
    bool ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& AInfo) override
    {
        if (!Dialog("GetComplexPlaySymbolABCText"))
            return false;
        AInfo.ABCText = PlayMarkAnswer;
        return true;
    }
    // What the text dialog was opened with.
    TrecNvx4FormInfo_EditText LastEditText;
    // The custom play-order dialog: the record it was opened with; the
    // user's part, when set, runs while it is open and may edit the record.
    TrecNvx5FormInfo_EditCustomPlayOrder LastCustomPlayOrder;
    std::function<void(TrecNvx5FormInfo_EditCustomPlayOrder&)> CustomPlayOrderUser;
    bool ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo, INvx4EditorView* /*AView*/) override
    {
        LastCustomPlayOrder = AInfo;
        if (CustomPlayOrderUser)
            CustomPlayOrderUser(AInfo);
        return Dialog("EditCustomPlayOrder");
    }
    // The MIDI import dialog: "Dialog ImportMidiFile", OK by the script; OK
    // makes the choice ImportMidiFileChoice makes on the record it was
    // opened with (kept in LastImportMidiFile).
    // The diagnostic windows: "Dialog CheckMidiOutDevice" / "Dialog
    // CheckMp3Mp4", the actions they were given kept.
    TrecNvx4DiagnosticActions LastDiagnosticActions;
    bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions) override
    {
        LastDiagnosticActions = AActions;
        return Dialog("CheckMidiOutDevice");
    }
    bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions) override
    {
        LastDiagnosticActions = AActions;
        return Dialog("CheckMp3Mp4");
    }
    std::function<void(TrecFormInfo_ImportMidiFile&)> ImportMidiFileChoice;
    TrecFormInfo_ImportMidiFile LastImportMidiFile;
    bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo) override
    {
        LastImportMidiFile = AInfo;
        if (!Dialog("ImportMidiFile"))
            return false;
        if (ImportMidiFileChoice)
            ImportMidiFileChoice(AInfo);
        return true;
    }
    // The title-block editor: what it was opened with (and at which item),
    // and on OK the record it hands back (the one it got when none is set)
    // and whether the sizes were stepped.
    bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted, bool,
                                int32_t AInitItem) override
    {
        LastEditTitleBlock = AInfo;
        LastEditTitleBlockInitItem = AInitItem;
        bFontSizeAdjusted = false;
        if (!Dialog("EditTitleBlock"))
            return false;
        if (EditTitleBlockAnswer)
            AInfo = *EditTitleBlockAnswer;
        bFontSizeAdjusted = EditTitleBlockFontSizeAdjusted;
        return true;
    }
    TrecNvx4FormInfo_EditTitleBlock LastEditTitleBlock;
    int32_t LastEditTitleBlockInitItem = -2;
    std::optional<TrecNvx4FormInfo_EditTitleBlock> EditTitleBlockAnswer;
    bool EditTitleBlockFontSizeAdjusted = false;

    // The lock mode, verse text and syllable each lyric dialog's OK
    // enters, in order; a dialog whose script is used up is cancelled.
    std::deque<TNvx4LyricLockMode> LyricLockModeAnswers;
    std::deque<QString> LyricVerseTexts;
    std::deque<TrecNvx4FormInfo_EditLyric> EditLyricAnswers;
    // What the verse dialog was last opened with, and its selected text range.
    TrecNvx4FormInfo_EditLyricVerse LastEditLyricVerse;
    TQkRange LastEditLyricVerseRange;
    bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo) override
    {
        Calls << QStringLiteral("Dialog SelectLyricLockMode");
        return Enter(LyricLockModeAnswers, AInfo.Value);
    }
    bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange) override
    {
        Calls << QStringLiteral("Dialog EditLyricVerse");
        LastEditLyricVerse = AInfo;
        LastEditLyricVerseRange = ATextRange;
        return Enter(LyricVerseTexts, AInfo.Value.ABCText_Lyrics);
    }
    bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol*) override
    {
        Calls << QStringLiteral("Dialog EditLyric");
        return Enter(EditLyricAnswers, AInfo);
    }

    // The output dialogs: "Dialog <name>", OK by the script, the user's
    // part (when set) filling the record before the answer. The picture
    // file dialog records "SaveAs: ..." and chooses the next of
    // FilterIndexAnswers (the one it was given once used up).
    std::function<void(TrecNvx4FormInfo_Print&)> PrintUser;
    TrecNvx4FormInfo_Print LastPrint;
    bool ShowPrintDialog(TrecNvx4FormInfo_Print& AInfo) override
    {
        LastPrint = AInfo;
        if (PrintUser)
            PrintUser(AInfo);
        return Dialog("Print");
    }
    std::deque<int32_t> FilterIndexAnswers;
    TrecNvx4FileDialogInfo LastFilterDialog;
    QString ShowSaveFileDialog_WithFilterIndex(TrecNvx4FileDialogInfo& AInfo) override
    {
        LastFilterDialog = AInfo;
        AInfo.FilterIndex = Next(FilterIndexAnswers, AInfo.FilterIndex);
        return ShowSaveFileDialog(AInfo);
    }
    std::function<void(TrecNvx4FormInfo_SelectFormatAndRes&)> SelectFormatAndResUser;
    bool ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& AInfo) override
    {
        if (SelectFormatAndResUser)
            SelectFormatAndResUser(AInfo);
        return Dialog("SelectFormatAndRes");
    }
    // The MIDI export's parameters window: "Dialog SetupMakeBufferOptionsBeforeExportMidi".
    std::function<void(TrecNvx5MakeBufferOptions&)> MidiOptionsUser;
    bool ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& AOptions) override
    {
        if (MidiOptionsUser)
            MidiOptionsUser(AOptions);
        return Dialog("SetupMakeBufferOptionsBeforeExportMidi");
    }
    std::function<void(TrecFormInfo_ExtractParts&)> ExtractPartsUser;
    TrecFormInfo_ExtractParts LastExtractParts;
    bool ShowFormExtractParts(TrecFormInfo_ExtractParts& AInfo) override
    {
        LastExtractParts = AInfo;
        if (ExtractPartsUser)
            ExtractPartsUser(AInfo);
        return Dialog("ExtractParts");
    }

private:
    bool Attachments(const char* AKind, TrecNvx4FormInfo_EditAttachments& AInfo)
    {
        LastEditAttachments = AInfo;
        if (!Dialog((QByteArray("EditAttach") + AKind).constData()))
            return false;
        if (EditAttachmentsUser)
            EditAttachmentsUser(AInfo);
        return true;
    }
    bool PageSymbol(const char* AName, TrecNvx4FormInfo_EditPageSymbol& AInfo)
    {
        if (!Dialog(AName))
            return false;
        if (EditPageSymbolUser)
            EditPageSymbolUser(AInfo);
        return true;
    }
    template <typename TInfo>
    bool Scripted(const char* AName, TInfo& AInfo, TInfo& ALast, const std::function<void(TInfo&)>& AUser)
    {
        ALast = AInfo;
        if (AUser)
            AUser(AInfo);
        return Dialog(AName);
    }
    bool Dialog(const char* AName)
    {
        Calls << QStringLiteral("Dialog ") + QString::fromLatin1(AName);
        return NextAnswer();
    }
    static QString Describe(const TrecNvx4FileDialogInfo& AInfo)
    {
        return AInfo.Title + u'|' + AInfo.InitialDir + u'|' + AInfo.FileName;
    }
    template <typename T>
    static T Next(std::deque<T>& AScript, T ADefault)
    {
        if (AScript.empty())
            return ADefault;
        T answer = std::move(AScript.front());
        AScript.pop_front();
        return answer;
    }
    bool NextAnswer() { return Next(Answers, true); }
    // The script's next value into AValue (true), or false when it is used up.
    template <typename T>
    static bool Enter(std::deque<T>& AScript, T& AValue)
    {
        if (AScript.empty())
            return false;
        AValue = std::move(AScript.front());
        AScript.pop_front();
        return true;
    }

    TQkDialogProvider* FPrevious;
};
