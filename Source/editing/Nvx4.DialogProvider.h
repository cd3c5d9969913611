#pragma once
// DialogProvider: the one way the editing window talks to the user. Messages,
// yes/no questions, the numbered operation hints, the refusal message of an
// operation and each modal dialog (its info record by reference, OK or
// Cancel) go through the installed provider. The message-box provider serves
// until the program installs its own (the dialogs area's, with a window per
// dialog); tests install a scripted one that records the calls and gives set
// answers. Every window they show runs through the modal runner
// (Nvx4.ModalRunner). GUI thread only.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.MidiRecorder.h"
#include "MyUtils.KeyCodes.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.ABC.SectionPage.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.MidiImport.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.PitchToolRecords.h"
#include "Nvx4.DialogProvider.DocRecords.h"
#include "Nvx4.DialogProvider.LayoutRecords.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.FangZi.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct TNvx4DocInfo;
class TNvx4SimpleBuffer;
struct TrecExtractSingNameAndLyricsForXStudio;

class QFileDialog;
class QObject;
class INvx4EditorView;
class QPrinter;
class QWidget;

// The answer of a modal window (a window closed by its close box answers
// mrCancel unless it says otherwise).
enum TNvx4ModalResult : uint8_t { mrNone, mrOk, mrCancel, mrYes, mrNo, mrAbort, mrRetry };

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
    // The filter shown first (1 = the first pair); on OK of a dialog run
    // with ShowSaveFileDialog_WithFilterIndex, the filter chosen.
    int32_t FilterIndex = 1;
    // Called when the user picks another filter (nothing when empty).
    std::function<void(QFileDialog&)> OnTypeChange;
};

// The print dialog: it offers pages 1 .. PageCount and the choice of the
// caret's page ("selection"); on OK PrintRange says which pages, FromPage
// and ToPage (1-based) those of the "pages" choice, and Printer (borrowed,
// set by the caller) is set up for the job.
enum TNvx4PrintRange : uint8_t { prAllPages, prSelection, prPageRange };
struct TrecNvx4FormInfo_Print {
    int32_t PageCount = 1;
    TNvx4PrintRange PrintRange = prAllPages;
    int32_t FromPage = 1;
    int32_t ToPage = 1;
    QPrinter* Printer = nullptr;
};

// The page-number format dialog ("选择页码格式"): the template of the page
// header or footer text.
// The named-colour picker: the palette's background and the colour chosen.
struct TrecNvx4FormInfo_SelectColor {
    TGPColor Color_BackGnd = 0xFFFFFFFFu;
    TGPColor Color_Selected = 0xFF000000u;

    // Opaque white and opaque black.
    void SetToDefault() { *this = TrecNvx4FormInfo_SelectColor(); }
};

// The multicolour scheme dialog edits the current colour group of a copy of
// the page colours.
struct TrecNvx4FormInfo_SetColorForHighlightedMode {
    TrecNvx4ApplicationOptions_Page_Color Value;
};

struct TrecFormInfo_EditPageNumber {
    QString Value;
    // The product's web address the eleventh example names (none: the
    // example is the sentence alone).
    QString ProductWebAddress;
    // Draws the page-number text of the document's first page with a
    // template on a surface in millimetres (the opener's document); the
    // preview stays blank without it.
    std::function<void(const IGPGraphics& g, const QString& ATemplate)> DrawPreview;

    void SetToDefault() { Value.clear(); }
};

// The extract-part dialog ("提取分谱").
struct TrecFormInfo_ExtractParts {
    int32_t PartsCount = 0;
    int32_t PartIndexToExtract = -1;
    bool bDeleteEmptyLine = false;
    // Part 0 (the first part) is kept as well as the extracted one.
    bool bWithFirstPart = false;

    void SetToDefault() { *this = TrecFormInfo_ExtractParts(); }
    // PartsCount in 2..32.
    bool CheckPartsCount() const { return PartsCount >= 2 && PartsCount <= 32; }
    // Every part but the extracted one, ascending; part 0 kept with
    // bWithFirstPart; empty below two parts.
    std::vector<int32_t> GetPartsToDelete() const
    {
        std::vector<int32_t> indexes;
        for (int32_t k = 0; PartsCount >= 2 && k < PartsCount; ++k)
            if (k != PartIndexToExtract && !(bWithFirstPart && k == 0))
                indexes.push_back(k);
        return indexes;
    }
};

// The auto-save viewer's record: the full path of the copy the user chose
// to open; empty when none was chosen.
struct TrecNvx5FormInfo_ViewAutoSaveFiles {
    QString FileNameToOpen;
};

// What the new-document dialog answers.
struct TrecNvx4FormInfo_NewFile {
    // The title set-up was edited in the dialog.
    bool bTitleChanged = false;
    // 0 blank document, 1 from a template, 2 from another document
    // (contents removed, settings kept).
    int32_t Choice = 0;
    // The paper and title block of a blank document.
    TNvx4FormEditOptions_SetupPaper Blank_PaperSetup;
    TrecNvx4SectionTitleBuffer Blank_TitleSetup;
    QString Template_FileName;
    QString Another_FileName;

    void SetToDefault() { *this = TrecNvx4FormInfo_NewFile(); }
    // false when the chosen template or other document does not exist.
    bool Check() const;
};

// ---- The info records of the modal dialogs (filled before, read on OK) ----
// A symbol editor's record begins with its edit type: setAdd inserts a new
// symbol, setChange edits the one under the caret or highlight, setRemove
// (answered by the remove button) deletes it. Each SetToDefault gives the
// dialog's own defaults.

// The note editor's value: the note's score text.
struct TrecNvx4FormInfo_EditNote_Value {
    QString ABCText = QStringLiteral("1");
};

struct TrecNvx4FormInfo_EditNote {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4FormInfo_EditNote_Value Value;

    // setAdd and the note "1".
    void SetToDefault() { *this = TrecNvx4FormInfo_EditNote(); }
};

struct TrecNvx4FormInfo_EditBarline {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SymbolBarline Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditBarline(); }
};

struct TrecNvx4FormInfo_EditReturn {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SymbolReturn Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditReturn(); }
};

// The memo editor and the editor of a title block placed as a page symbol:
// the whole page-section line.
struct TrecNvx4FormInfo_EditPageSymbol {
    TNvx4SymbolEditType EditType = setChange;
    TrecNvx4SectionItem_Page Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditPageSymbol(); }
};

// The editor of a free drawing of lines and curves (an attached text).
struct TrecNvx4FormInfo_EditLinesAndCurves {
    TrecLinesAndCurvesData Data;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditLinesAndCurves(); }
    // The drawing of a text that is one lines-and-curves element; no nodes
    // and no flags for any other text.
    void InitializeFromABCText(const QString& sABCText);
    // The drawing's element, "{lac:" nodes and flags "}".
    QString ToABCText() const;
};

// The extended-symbol picker: one glyph of the core font chosen, as its
// escaped code ("\xE020").
struct TrecNvx4FormInfo_GetABCTextOfAttachExtend {
    bool bForExternalUsage = false;
    // The palette page it opens on.
    int32_t InitPageIndex = 8;
    QString ABCText;

    // The main window's simple add of an extended symbol: page 0.
    void SetToDefaultForExternalUsage() { *this = {true, 0, QString()}; }
    // Every other caller: page 8.
    void SetToDefaultForInternalUsage() { *this = {false, 8, QString()}; }
    // The first character of the decoded text; 0 when it is empty.
    char16_t GetUnicode() const;
    // One glyph of that character, no reserved space, both scales 1.
    void ToRecNvx4SymbolAttachExtend(TrecNvx4SymbolAttachExtend& AValue) const;
};

// The hide-level dialog of the selected symbols.
struct TrecNvx4FormInfo_HideLevel {
    TNvx4SymbolHideLevel Value = shlNone;

    void SetToDefault() { *this = TrecNvx4FormInfo_HideLevel(); }
};

struct TrecNvx4FormInfo_EditMeter {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SymbolMeter Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditMeter(); }
};

struct TrecNvx4FormInfo_EditAccompMarker {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SymbolAccompMarker Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditAccompMarker(); }
};

// The use chosen in the hidden-rest-measures dialog: the index of its
// radio group "选择用途" (0 to 6), -1 before a choice.
struct TrecFormInfo_InsertRestMeasures {
    int32_t Value = -1;

    void SetToDefault() { *this = TrecFormInfo_InsertRestMeasures(); }
};

struct TrecNvx4FormInfo_EditArticulation {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SymbolArticulation Value;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditArticulation(); }
};

// The standard-text editor: the text in its stored (escaped) form, and
// where its preview draws it: the x on the page where the text starts, and
// the score text of the symbols to its left on its line with the reference
// point of the first of them.
struct TrecNvx4FormInfo_EditText {
    TNvx4SymbolEditType EditType = setAdd;
    QString Text_ABC;
    float ForPreview_X_Left = 0;
    QString ForPreview_ABCText_Left;
    TGPPointF ForPreview_FirstSymbolRefPt;

    // setAdd, no text, the text starting at the document's left margin.
    void SetToDefault();
};

// The standard-arc editor: what the arc's start says about it.
struct TrecNvx4FormInfo_EditArc {
    TNvx4SymbolEditType EditType = setChange;
    TrecNvx4ArcABCInfo ArcABCInfo;

    // setChange (an arc is added from a selection, never by this record)
    // and a cleared arc.
    void SetToDefault() { *this = TrecNvx4FormInfo_EditArc(); }
    // An extra vertical offset is stored.
    bool IsForceVertLocation() const { return ArcABCInfo.ExtraVertOffsetCoef != 0; }
};

// The standard-volta editor: its text, offset and line-break behaviour.
struct TrecNvx4FormInfo_EditFangZi {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4FangZiTextInfo AFangZiTextInfo;

    // setAdd and the volta "1.".
    void SetToDefault() { *this = TrecNvx4FormInfo_EditFangZi(); }
    // The volta's text as the score writes it.
    QString GetABCText() const { return TrecNvx4SymbolFangZi::GetABCTextFromInfo(AFangZiTextInfo); }
    void InitializeFromABCText(const QString& AText) { AFangZiTextInfo = TrecNvx4SymbolFangZi::GetInfoFromABCText(AText); }
};

// What the pitch dialog collects: plain pitches, the grace notes before or
// after a note, or the pitches of a chord.
enum TSelectPitchesMode : uint8_t { spmNormal, spmLeftGrace, spmRightGrace, spmChord };

struct TrecNvx4FormInfo_SelectPitches {
    TSelectPitchesMode Mode = spmNormal;
    TrecNvx4Pitch MainPitch;
    TNvx4PitchArray OldPitches;
    TNvx4PitchArray NewPitches;

    void SetToDefault() { *this = TrecNvx4FormInfo_SelectPitches(); }
};

// The brackets at the two ends of an attached branch, each present or not
// and hidden or not.
struct TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch {
    bool bWithLeft = false;
    bool bLeftIsHide = false;
    bool bWithRight = false;
    bool bRightIsHide = false;
};

// The tool window of in-place branch editing: the branch's rectangle on the
// screen (the window places itself by it) and the three messages it sends
// back, each a queued call on the editing window: a key with its shift
// state (all keys but Enter and Esc, which close the window), a button by
// its tag with the shift state at the click, and its closing.
struct TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch {
    TRect SymbolRect_Screen;
    std::function<void(uint16_t AKey, TShiftState AShift)> OnKeyDown;
    std::function<void(int32_t ATag, TShiftState AShift)> OnButtonClick;
    std::function<void()> OnClose;
};

// The transposition dialog: the offset in semitones, and the pitch class
// of the present key (0 = C), which only its previews and buttons use.
struct TrecNvx4FormInfo_Transpose {
    int32_t Offset = 0;
    int32_t OldKey = 0;

    void SetToDefault() { *this = TrecNvx4FormInfo_Transpose(); }
};

// The note-entry-by-playing window: the meter to record in, whether a tap
// is half a beat, the grid, and on OK the played melody as score text
// (empty when nothing was recognised).
struct TrecNvx4Info_SpeedEntryByPlay {
    TrecNvx4Meter Meter;
    bool bHalfBeatPerTap = false;
    TResolutionMode Resoluation = TResolutionMode::rmAuto;
    QString ABCText;

    // 4/4, a beat per tap, the automatic grid, no text.
    void SetToDefault() { *this = TrecNvx4Info_SpeedEntryByPlay(); }
};

// The tuplet dialog for the selected notes: the meter and score text of the
// selection for its preview, and the two counts it asks for.
struct TrecNvx4FormInfo_AddTupletArc {
    TrecNvx4Meter Meter;
    int32_t UnderlineCount = 1;
    int32_t TupletNumber = 3;
    QString ABCText;

    // 4/4, one underline, three notes, no text.
    void SetToDefault() { *this = TrecNvx4FormInfo_AddTupletArc(); }
};

// The grouped-brace dialog ("设置分组连谱号") for a highlighted system
// brace: the parts under it and the grouping text, read left to right: a
// digit n (1..9) groups the next n parts under a square bracket, n then "H"
// under a curly brace, n then "E" under none; anything else is skipped.
struct TrecNvx5FormInfo_SetupGroupedBraces {
    int32_t TotalPartCount = 0;
    QString sBracesInfo;

    void SetToDefault() { *this = TrecNvx5FormInfo_SetupGroupedBraces(); }
    // The groups that get a brace, in text order.
    void GetGroupedBraceItemArray(TNvx5GroupedBraceItemArray& AItems) const;
    // At least one part and one group, and no group past the last part.
    bool IsValid() const;
};

// The note size and colour dialog for the selected notes; bRestore asks for
// the notes' own style and colour back.
struct TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection {
    bool bRestore = false;
    bool bForceUseSubStyle = false;
    TNvx4NoteSubStyle SubStyleToForceUse = nssNormal;
    TGPColor Color = aclBlack;
    bool bAutoColor = true;

    void SetToDefault() { *this = TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection(); }
};

// The custom play-order editor: the order being edited (ranges of system
// measures counted from the song's first, in playing order), the song's own
// range (0 to its measure count - 1; every piece must lie inside it) and the
// order its repeat signs give, shown for reference.
struct TrecNvx5FormInfo_EditCustomPlayOrder {
    std::vector<TQkRange> Data;
    TQkRange MaxDataRange = TQkRange::Create(0, 0);
    std::vector<TQkRange> Data_Auto;

    // No pieces, the range (0, 0), no automatic order.
    void SetToDefault() { *this = TrecNvx5FormInfo_EditCustomPlayOrder(); }
};

// The lyric lock mode dialog ("设置歌词锁定模式"): how typing and deleting
// notes move the lyrics.
struct TrecNvx4FormInfo_SelectLyricLockMode {
    TNvx4LyricLockMode Value = llmAuto;

    void SetToDefault() { *this = TrecNvx4FormInfo_SelectLyricLockMode(); }
};

// The lyric verse dialog: a verse added, changed or (by its remove button) removed.
struct TrecNvx4FormInfo_EditLyricVerse {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4LyricVerseInfo Value;
    // Borrowed: the score whose notes the dialog's preview lays the verse
    // under (none: no preview).
    const TNvx4SimpleBuffer* ScoreModel = nullptr;

    // setAdd and the verse info's defaults.
    void SetToDefault();
};

// The single-lyric dialog ("修改单个歌词"): one syllable changed or removed.
struct TrecNvx4FormInfo_EditLyric {
    TNvx4SymbolEditType EditType = setChange;
    TrecNvx4SymbolPureLyricData Value;

    // setChange and an empty syllable.
    void SetToDefault() { *this = TrecNvx4FormInfo_EditLyric(); }
};

// The title-block editor: the song's whole title block. setAdd opens it on
// a document without one, setChange on the present one; setRemove (the
// remove button) clears it.
struct TrecNvx4FormInfo_EditTitleBlock {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SectionTitleBuffer Value;

    // setAdd and an empty title block at the default line places.
    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock(); }
};

// The bar-number dialog ("批量添加小节序号"): which measures of the
// selected lines get a number and how it is drawn. Its remove button
// answers the defaults with EveryCount BarNumber_RemoveOnly: the old
// numbers are removed and none added.
struct TrecNvx4FormInfo_AddBarNumber {
    static constexpr int32_t BarNumber_RemoveOnly = 9999;
    TrecNvx4BarNumberMode Mode;
    TrecNvx4BarNumberStyle Style;

    void SetToDefault() { *this = TrecNvx4FormInfo_AddBarNumber(); }
    // The answer of the remove button.
    bool IsRemoveOnly() const { return !Mode.bEveryLine && Mode.EveryCount == BarNumber_RemoveOnly; }
};

// The in-measure symbol dialog ("转换成小节内部符号"): AType 0 a
// multi-measure rest, 1 a free rest, 2 a measure repeat; AText the count
// as decimal text.
struct TrecNvx4FormInfo_AddInsideMeasureSymbol {
    int32_t AType = 0;
    QString AText;

    void SetToDefault() { *this = TrecNvx4FormInfo_AddInsideMeasureSymbol(); }
    // "{ims:%d,%.1f,%s}" of the type, the length 20.0 and the text.
    QString ToABCText() const;
};

// The general line dialog ("添加通用线条符号"): a horizontal line, arrow,
// wave or volta drawn as a special text, its length in millimetres, the
// volta's text and its place, whether the volta opens downwards, and the
// rotation in degrees.
struct TrecNvx4FormInfo_AddGeneralLineSymbol {
    TNvx4GeneralLineType AType = gltSolidLine;
    float ALength = 20.0f;
    QString AText;
    TNvx4FangZiTextPos ATextPos = fztpMiddle;
    bool AbFangZiIsDown = false;
    float ARotateAngle = 0;

    void SetToDefault() { *this = TrecNvx4FormInfo_AddGeneralLineSymbol(); }
    // "{glh:type,length,text,position,True|False}".
    QString ToABCText() const;
    // That text as a special text (font usage of attached texts, no sides)
    // turned by ARotateAngle.
    TrecNvx4SymbolAttachText ToRecNvx4SymbolAttachText() const;
};

// The conducting-figure dialog ("添加划拍符号"): how the figures are
// added; bDelete (its remove button) asks only to remove the figures there are.
struct TrecFormInfo_AddBeatDrawing {
    TrecBeatDrawingOperationInfo Value;
    bool bDelete = false;

    void SetToDefault() { *this = TrecFormInfo_AddBeatDrawing(); }
};

// The solfège names dialog ("添加唱名"): where and how the names are written;
// bDelete (its remove button) asks only to remove the names there are.
struct TrecFormInfo_AddDoReMi {
    TrecDoReMiOperationInfo Value;
    bool bDelete = false;

    void SetToDefault() { *this = TrecFormInfo_AddDoReMi(); }
};

// The single-part re-layout dialog ("单声部重排"): the selected lines'
// measure count (shown only), the measures per line (2 to 32), whether the
// barlines are aligned and whether the last line is filled with hidden rest measures.
struct TrecNvx4FormInfo_SinglePartReformat {
    int32_t TotalMeasureCount = 0;
    int32_t MeasureCountPerLine = 4;
    bool bAlignBarlines = false;
    bool bFillWithHidedRestMeasures = false;

    void SetToDefault() { *this = TrecNvx4FormInfo_SinglePartReformat(); }
};

// The question when an attached mark was dragged far from the symbol it
// hangs on: Value 0 hangs it on the nearest symbol, 1 keeps its anchor.
struct TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar {
    int32_t Value = 2;

    void SetToDefault() { *this = TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar(); }
};

// The batch window for the marks in a dragged area or of the selected
// notes: how many marks of each kind it holds, and the operation to run.
struct TrecFormInfo_ProcessAttachmentsOfSelection {
    std::array<int32_t, 5> ItemsCount{};
    TrecNvx5AttachmentsOperation Operation;

    // The counts and the operation for the area.
    void InitializeForSelectingAreaMode(const std::vector<int32_t>& AItemsCount, const TrecNvx4RectAtPage& ASelectingArea);
    // The counts and the operation for the attachments of the selected symbols.
    void InitializeForSelectionMode(const std::vector<int32_t>& AItemsCount);

private:
    void SetItemsCount(const std::vector<int32_t>& AItemsCount);
};

// The ready-made special-text picker: the page it opens at (0 to 12) and,
// on OK, the chosen text's code.
struct TrecNvx4FormInfo_GetABCTextOfAttachText {
    bool bForExternalUsage = false;
    int32_t InitPageIndex = 0;
    QString ABCText;

    // For a command that adds the chosen text: its tip shown, page 0.
    void SetToDefaultForExternalUsage()
    {
        *this = TrecNvx4FormInfo_GetABCTextOfAttachText();
        bForExternalUsage = true;
    }
    // For a dialog that takes the code into its own box.
    void SetToDefaultForInternalUsage() { *this = TrecNvx4FormInfo_GetABCTextOfAttachText(); }
};

// The play-mark builder: on OK the built mark's text.
struct TrecFormInfo_GetComplexPlaySymbolABCText {
    QString ABCText;

    void SetToDefault() { ABCText.clear(); }
};

// What the diagnostic windows ask of the main window: open the demo MIDI
// file, record the test tune and measure it, play the test music until
// stopped (the start returns once it is stopped).
struct TrecNvx4DiagnosticActions {
    std::function<void()> TestMidiFile;
    std::function<void(float& Peak, float& Rms)> TestRecordLevel_GetLevel;
    std::function<void()> TestRecord_PlayMusic_Start;
    std::function<void()> TestRecord_PlayMusic_Stop;
};

// The operating guide's keyword dialog: the keyword (in and out) and where
// the dialog opens on the screen.
struct TrecNvx4FormInfo_OperatingInstruction_InputKeyword {
    QString Value;
    QPoint WindowsPos_LT;
};

// The guide's search results: the keyword, the numbered captions of the hits,
// where the list opens, and what shows hit i in the guide (the list calls it
// on a double-click and on its previous and next buttons).
struct TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults {
    QString Keyword;
    QStringList Results;
    QPoint WindowsPos_LT;
    std::function<void(int32_t AIndex)> GotoSearchResults;
};

// What the start window chose.
enum TNvx4FormInfo_StartWork_ReturnValueType : uint8_t {
    fiswrvtNone,
    fiswrvtRecentFiles,
    fiswrvtDemoSongs,
    fiswrvtNew,
    fiswrvtNewFrom,
    fiswrvtOpen,
    fiswrvtQuickStart,
    fiswrvtIntroBasic
};
struct TNvx4FormInfo_StartWork_ReturnValue {
    TNvx4FormInfo_StartWork_ReturnValueType aType = fiswrvtNone;
    int32_t aData = 0; // the recent-file index or the song number
};
// The start window's argument: the recent documents (most recent first) and
// the choice.
struct TrecNvx4FormInfo_StartWork {
    QStringList FilesList;
    TNvx4FormInfo_StartWork_ReturnValue ReturnValue;
};

class TQkDialogProvider {
public:
    virtual ~TQkDialogProvider() = default;

    // The document model the attachment editors' previews read (the anchor
    // and its marks, drawn in the previews' colours for one draw) while one
    // of them runs; borrowed, null without one.
    TNvx4SimpleBuffer* GetModelForPreviews() const { return FModelForPreviews; }
    // Sets it; answers the one it replaces.
    TNvx4SimpleBuffer* SetModelForPreviews(TNvx4SimpleBuffer* AModel)
    {
        return std::exchange(FModelForPreviews, AModel);
    }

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
    virtual QString ShowOpenFileDialog(const TrecNvx4FileDialogInfo& /*AInfo*/) { return {}; }
    // The chosen full path (its default extension added); empty when cancelled.
    virtual QString ShowSaveFileDialog(const TrecNvx4FileDialogInfo& /*AInfo*/) { return {}; }
    // The new-document dialog on AInfo; true on OK with AInfo read back.
    virtual bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& /*AInfo*/) { return false; }
    // The save-as dialog of AInfo that also tells the chosen filter
    // (AInfo.FilterIndex) and calls AInfo.OnTypeChange on a change of filter.
    virtual QString ShowSaveFileDialog_WithFilterIndex(TrecNvx4FileDialogInfo& AInfo) { return ShowSaveFileDialog(AInfo); }
    // The print dialog on AInfo.Printer; true on OK with AInfo's choice.
    virtual bool ShowPrintDialog(TrecNvx4FormInfo_Print& /*AInfo*/) { return false; }
    // "选择导出图像的格式和分辨率"; the page size comes back unchanged.
    virtual bool ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& /*AInfo*/) { return false; }
    // "选择页码格式"; on OK Value holds what the format edit holds.
    virtual bool ShowFormEditPageNumber(TrecFormInfo_EditPageNumber& /*AInfo*/) { return false; }
    // "提取分谱": the part to extract and the two flags.
    virtual bool ShowFormExtractParts(TrecFormInfo_ExtractParts& /*AInfo*/) { return false; }
    // "设置导出midi参数" on a copy of the make-buffer options. Until its window
    // exists it answers OK with the options unchanged: its choice at
    // creation, "侧重播放", keeps the options of playing.
    virtual bool ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& /*AOptions*/) { return true; }
    // The auto-save viewer ("查看自动保存的文件"); true for OK.
    virtual bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& /*AInfo*/) { return false; }
    // The modal dialogs: each shows its record, answers true on OK (or on
    // its remove button, with EditType setRemove) with the record holding
    // the user's choice, false on Cancel, Esc or the close box with the
    // record as it was. Each answers Cancel until a provider shows it.
    virtual bool ShowFormEditNote(TrecNvx4FormInfo_EditNote& /*AInfo*/) { return false; }
    virtual bool ShowFormEditBarline(TrecNvx4FormInfo_EditBarline& /*AInfo*/) { return false; }
    virtual bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& /*AInfo*/) { return false; }
    virtual bool ShowFormEditReturn(TrecNvx4FormInfo_EditReturn& /*AInfo*/) { return false; }
    // The editors of one attachments-section mark, by kind: on OK Value
    // holds the edited line (EditType setRemove for the remove button).
    virtual bool ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& /*AInfo*/) { return false; }
    virtual bool ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves& /*AInfo*/) { return false; }
    virtual bool ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& /*AInfo*/) { return false; }
    // The title-block editor in its page-symbol form, on the page item.
    virtual bool ShowFormEditTitleBlockAsPageSymbol(TrecNvx4FormInfo_EditPageSymbol& /*AInfo*/) { return false; }
    virtual bool ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& /*AInfo*/) { return false; }
    virtual bool ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker& /*AInfo*/) { return false; }
    // "插入隐藏的休止小节(填充-隐藏法)": the use of the hidden rest measures.
    virtual bool ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& /*AInfo*/) { return false; }
    virtual bool ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation& /*AInfo*/) { return false; }
    virtual bool ShowFormEditText(TrecNvx4FormInfo_EditText& /*AInfo*/) { return false; }
    virtual bool ShowFormEditArc(TrecNvx4FormInfo_EditArc& /*AInfo*/) { return false; }
    virtual bool ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi& /*AInfo*/) { return false; }
    virtual bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& /*AInfo*/) { return false; }
    virtual bool ShowFormTranspose(TrecNvx4FormInfo_Transpose& /*AInfo*/) { return false; }
    virtual bool ShowFormSetupAccompMarkerForAttachBranch(TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& /*AInfo*/)
    {
        return false;
    }
    // The in-place branch editor's tool window, modal; it closes with OK.
    virtual bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& /*AInfo*/)
    {
        return false;
    }
    virtual bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& /*AInfo*/) { return false; }
    // The key-and-tempo finder; true when it was closed with OK (its
    // insert buttons have changed the document by then, either way).
    virtual bool ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& /*AInfo*/) { return false; }
    virtual bool ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& /*AInfo*/) { return false; }
    virtual bool ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& /*AInfo*/) { return false; }
    // bDecrease: halve the durations instead of doubling them.
    virtual bool ShowFormZoomDuration(bool& /*bDecrease*/) { return false; }
    // On OK the mode is rmCustom with the five chosen spellings.
    virtual bool ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& /*AInfo*/) { return false; }
    virtual bool ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& /*AInfo*/) { return false; }
    virtual bool ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& /*AInfo*/) { return false; }
    // On OK ABCText holds the chosen glyph and the record is reset to the
    // internal-usage defaults around it.
    virtual bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& /*AInfo*/)
    {
        return false;
    }
    virtual bool ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& /*AInfo*/) { return false; }
    // The in-line multi-part dialog: on OK the chosen direction (true: from several parts to one).
    virtual bool ShowFormLineMiddleMultiParts(bool& /*bMultiPartsToSinglePart*/) { return false; }
    // "多声部": on OK Value holds the parts, names, brace and lines chosen.
    virtual bool ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& /*AInfo*/) { return false; }
    // "分谱合成总谱（段落转换多声部）": on OK only the measures per line and the lyric flag change.
    virtual bool ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& /*AInfo*/) { return false; }
    // "修改选区行距": on OK NewValue holds the new gap coefficient.
    virtual bool ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& /*AInfo*/)
    {
        return false;
    }
    // "设定选区段落缩进": on OK IndentValue holds the new indent (mm, not negative).
    virtual bool ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& /*AInfo*/) { return false; }
    // "线译简辅助工具": on OK the key and the kind of do chosen.
    virtual bool ShowFormStaffToJP(TrecFormInfo_StaffToJP& /*AInfo*/) { return false; }
    virtual bool ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& /*AInfo*/) { return false; }
    virtual bool ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& /*AInfo*/) { return false; }
    // true on OK (bDelete false) and on its remove button (bDelete true, the
    // rest of the record as it was).
    virtual bool ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& /*AInfo*/) { return false; }
    virtual bool ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& /*AInfo*/) { return false; }
    virtual bool ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& /*AInfo*/) { return false; }
    // true on OK and on the remove button (the defaults with EveryCount 9999).
    virtual bool ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& /*AInfo*/) { return false; }
    // The application options opened on tab AInitTabIndex; true on OK (the options saved).
    virtual bool ShowFormEditApplicationOptions(int32_t /*AInitTabIndex*/) { return false; }
    // The advanced play and recording dialog on a copy of the options'
    // advanced play settings; true on OK with the copy edited.
    virtual bool ShowFormEditPlayAdvancedOptions(TrecApplicationOptions_PlayAdvancedOptions& /*AInfo*/) { return false; }
    // The named-colour picker: on OK Color_Selected is the colour double-clicked.
    virtual bool ShowFormSelectColor(TrecNvx4FormInfo_SelectColor& /*AInfo*/) { return false; }
    // The multicolour scheme dialog on a copy of the page colours; true on
    // OK with the copy edited ("应用" has changed the options at once).
    virtual bool ShowFormSetColorForHighlightedMode(TrecNvx4FormInfo_SetColorForHighlightedMode& /*AInfo*/)
    {
        return false;
    }
    // The note-entry window records until it is closed with Esc or EXIT
    // (true, the record holding the last recording's text and the chosen
    // meter, tap and grid); its close box answers false.
    virtual bool ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& /*AInfo*/) { return false; }
    // The title-block editor opened at the item AInitItem (-1 none). Size
    // steps change the title fonts of the music font at once: on OK
    // bFontSizeAdjusted says whether any was stepped (the caller then
    // stores them in the document), Cancel puts them back. With
    // bForPageSymbol the sizes cannot be stepped.
    virtual bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& /*AInfo*/, bool& bFontSizeAdjusted,
                                        bool /*bForPageSymbol*/, int32_t /*AInitItem*/)
    {
        bFontSizeAdjusted = false;
        return false;
    }
    // Answers true also for "还原", which sets bRestore.
    virtual bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& /*AInfo*/)
    {
        return false;
    }
    // The zither-symbol dialog: on OK SymbolType holds the chosen type 0..5.
    virtual bool ShowFormAddGuZhengHuaZhiSymbol(uint8_t& /*SymbolType*/) { return false; }
    // The special-text picker opened at AInfo.InitPageIndex; on OK ABCText.
    virtual bool ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& /*AInfo*/) { return false; }
    // The play-mark builder; on OK AInfo.ABCText holds the mark.
    virtual bool ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& /*AInfo*/) { return false; }
    // On OK, Data holds the edited pieces. AView (may be null) is the score
    // behind it, which the dialog repaints, zooms and pans.
    virtual bool ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& /*AInfo*/,
                                             INvx4EditorView* /*AView*/)
    {
        return false;
    }
    virtual bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& /*AInfo*/) { return false; }
    // ATextRange: the part of the verse's text selected when it opens.
    virtual bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& /*AInfo*/, const TQkRange& /*ATextRange*/)
    {
        return false;
    }
    // ABasicSymbol: the lyric's note, for the preview.
    virtual bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& /*AInfo*/, const TNvx4Symbol* /*ABasicSymbol*/)
    {
        return false;
    }
    // The MIDI import dialog on the file's channel summary; on OK the
    // record holds where the text goes and the conversion's options (every
    // channel, with header and labels, when Shift alone was down at OK).
    virtual bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& /*AInfo*/) { return false; }
    // The silent-playback and recording checks; false when there is no such window.
    virtual bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& /*AActions*/) { return false; }
    // The window of the note, lyric and title font sizes, until it is closed.
    virtual void ShowFormAdjustFontSize() {}
    virtual bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& /*AActions*/) { return false; }
    // "歌声合成辅助" on the sung names; on OK the record holds the flag and the names.
    virtual bool ShowFormXStudioTools(TrecExtractSingNameAndLyricsForXStudio& /*AInfo*/) { return false; }
    // What to do with a mark dragged too far: on OK, Value 0 re-anchors it,
    // 1 keeps its anchor.
    virtual bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& /*AInfo*/)
    {
        return false;
    }
    // The document's statistics, shown read-only; true only when closed with Enter.
    virtual bool ShowFormDocInfo(const TNvx4DocInfo& /*AInfo*/) { return false; }
    // The timing-results window with the music font's two cache counts and
    // the timing report; nothing without a report.
    virtual void ShowFormShowFineTimerResults(const QStringList* /*AReport*/, int32_t /*ATextPathCount*/,
                                              int32_t /*ACoreCharPathCount*/)
    {
    }
    // The document dialogs: each true on OK with the record read back.
    virtual bool ShowFormEditOptions_TextFonts(TrecNvx4FormInfo_EditTextFonts& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_NoteFonts(TrecNvx4FormInfo_EditNoteFonts& /*AInfo*/) { return false; }
    virtual bool ShowFormSetupPaper(TNvx4FormEditOptions_SetupPaper& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_HorzSpacing(TrecNvx4FormInfo_EditOptions_HorzSpacing& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_VertSpacing(TrecNvx4FormInfo_EditOptions_VertSpacing& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_FitFactor(TrecNvx4DocOptionsParam_FitFactor& /*Value*/) { return false; }
    // The notation option dialogs: each true on OK with its group read back.
    virtual bool ShowFormEditOptions_Arc(TrecNvx4FormInfo_EditOptions_Arc& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_Chord(TrecNvx4FormInfo_EditOptions_Chord& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_Accomp(TrecNvx4DocOptionsParam_Accomp& /*Value*/) { return false; }
    virtual bool ShowFormEditOptions_DrumPitchChar(TrecNvx4DocOptionsParam_DrumPitchChar& /*Value*/) { return false; }
    virtual bool ShowFormEditOptions_Lyric(TrecNvx4FormInfo_EditOptions_Lyric& /*AInfo*/) { return false; }
    virtual bool ShowFormEditOptions_SpecialMeter(TrecNvx4FormInfo_EditOptions_SpecialMeter& /*AInfo*/) { return false; }
    // "存为模板": on OK the template's full path.
    virtual bool ShowFormSaveAsTemplate(QString& /*FileName*/) { return false; }
    // "从模板新建": on OK the chosen template's full path (templates it
    // deleted are gone even on Cancel).
    virtual bool ShowFormSelectTemplate(TrecNvx5FormInfo_SelectTemplate& /*AInfo*/) { return false; }
    // The operating guide's keyword dialog; true with a non-empty keyword.
    virtual bool ShowFormOperatingInstruction_InputKeyword(TrecNvx4FormInfo_OperatingInstruction_InputKeyword& /*AInfo*/)
    {
        return false;
    }
    // The guide's result list, until it is closed.
    virtual void ShowFormOperatingInstruction_ViewSearchResults(
        TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& /*AInfo*/)
    {
    }
    // The start window; true when it closed with a choice (fiswrvtNone included).
    virtual bool ShowFormStartWork(TrecNvx4FormInfo_StartWork& /*AInfo*/) { return false; }
    // The batch window for the marks of an area or of the selected notes;
    // it sends each operation to AMainForm itself (WM_USER+700, applied
    // before the send returns) and stays open until it is closed.
    virtual bool ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& /*AInfo*/,
                                                       QObject* /*AMainForm*/)
    {
        return false;
    }

private:
    TNvx4SimpleBuffer* FModelForPreviews = nullptr;
};

// Hands the attachment editors the model for the scope's lifetime.
class TQkDialogModelScope {
public:
    TQkDialogModelScope(TQkDialogProvider& AProvider, TNvx4SimpleBuffer* AModel)
        : FProvider(AProvider), FPrevious(AProvider.SetModelForPreviews(AModel))
    {
    }
    ~TQkDialogModelScope() { FProvider.SetModelForPreviews(FPrevious); }
    TQkDialogModelScope(const TQkDialogModelScope&) = delete;
    TQkDialogModelScope& operator=(const TQkDialogModelScope&) = delete;

private:
    TQkDialogProvider& FProvider;
    TNvx4SimpleBuffer* FPrevious;
};

// Shows messages, questions and hints in message boxes, each through the
// modal runner; the program's provider derives from it and gives the
// dialogs and the hint their own windows.
class TQkMessageBoxDialogProvider : public TQkDialogProvider {
public:
    void ShowMessage(const QString& AText, const QString& ACaption) override;
    bool MyYesNoBox(const QString& AText, const QString& ACaption) override;
    // The one decision of the hints: a hint not to be shown (by its stored
    // mode and this run's shown flags) answers its default at once;
    // otherwise its text is rebuilt with AText, it is marked shown in this
    // run (before its window opens, so a cancelled showing counts too) and
    // its window answers.
    bool ShowOperationHint(TNvx4OperationHintType AType, const QString& AText) override;
    void ShowOperationFailedHint(const QString& AText) override;
    TNvx4ModalResult ShowFormQuerySave() override;
    QString ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo) override;
    QString ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo) override;
    QString ShowSaveFileDialog_WithFilterIndex(TrecNvx4FileDialogInfo& AInfo) override;
    // Until the new-document window exists: a blank document at its defaults.
    bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) override;
    // Until its window exists: a message box with a button for each answer.
    bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo) override;
    // Until their windows exist: the three lock modes as the buttons of a
    // message box; the verse's text in a multi-line input; the syllable as
    // the lyrics section writes it in a one-line input (emptied: removed).
    bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo) override;
    bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange) override;
    bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol* ABasicSymbol) override;

protected:
    // The window of a hint that is shown: true for "是" or "确定".
    virtual bool ShowOperationHintWindow(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData);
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
