#pragma once
// TFormNvx4Main: the main window, the shell around the one open document.
// Its creation builds what the editor needs in a fixed order (program
// folder check, usage record and options, music font, the text control on
// the text tab and the score view on the score tab) and refuses to run from
// an unsuitable folder; its first activation starts the one-second general
// timer, notices another running copy, opens the start-up document and
// restores the window layout; its close asks about unsaved work, stores the
// layout in the options and deletes the run marker.
//
// The document commands (new, open, save, save as, the demo songs, dropped
// files) keep the rule that a user's file is never replaced by a broken
// one: a failed read leaves the open document as it was, and a failed write
// leaves the old file and the modified flag. The view state (edit mode with
// its selection and highlight rules, zoom, auxiliary information, colour
// mode, caption and status bar) is kept here too.
//
// The menus are data (frmNvx4Main.MenuTables): the menu bar's five menus
// and a context menu per edit mode and for the text view, an item for every
// command, greyed while its operation is not built. So are the eight
// toolbars (frmNvx4Main.ToolBarTables): the main toolbar and the one or two
// of the edit mode, whose buttons share the commands of the menu rows. The
// duration and grouping menus are built anew on every request. The recent documents,
// the demo songs, the colour groups, the help documents and the window
// services of the help menu are here as well.
//
// Every question to the user goes through the dialog provider, every part
// of the program that is not built into this window through the shell
// services, so tests run the window offscreen with scripted answers.
// Creation (FormCreate) and first activation (FormActivate) are separate
// calls, so that a test can prepare the window between them. GUI thread only.

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.Types.h"
#include "Nvx4.Component.ABCSynRichEdit.h"
#include "Nvx4.Component.PopupMenu_SetDuration.h"
#include "Nvx4.Component.ScorePanel.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.PSC.h"
#include "frmNvx4Main.DropdownTables.h"
#include "Nvx4.Editor.h"
#include "Nvx4.AutoSaveWorker.h"
#include "Nvx4.Editor.Mouse.h"
#include "Nvx4.RecentFiles.h"
#include "frmNvx4HealthCheckup.h"
#include "frmNvx4OperatingInstruction.h"
#include "frmNvx4QuickStart.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QDockWidget;
class QToolBar;
class QToolButton;
class QLabel;
class QMenu;
class QLockFile;
class TNvx4InstanceClipboard;
class QTabWidget;
class QTimer;
class QWidget;
struct TrecNvx4MenuDef;
struct TrecNvx4ToolBarDef;
struct TrecNvx4ToolButtonRow;


inline constexpr int32_t StatusBarPanelCount = 8;
inline constexpr int32_t AuxInfoFlagCount = 13;

// One auxiliary-information flag: its field, its command item, its caption.
struct TrecNvx4AuxInfoFlag {
    bool TrecNvx4References_AuxInfo::*Flag;
    const char* MenuItem;
    const char16_t* Caption;
};
// The thirteen flags in menu order.
const std::array<TrecNvx4AuxInfoFlag, AuxInfoFlagCount>& AuxInfoFlags();

// The tutorial documents of the help folder, chosen by the item's tag.
inline constexpr int32_t TutorialCount = 10;
// The caption of tutorial ATag (0 .. 9); empty outside.
const char16_t* TutorialCaption(int32_t ATag);
// The file name of tutorial ATag without ".pdf"; empty outside 0 .. 9.
QString TutorialFileName(int32_t ATag);
// The help folder's change list.
inline constexpr char WhatsNewFileName[] = "What's New.txt";
inline constexpr char16_t HelpFileMissingMessage[] = u"没有找到文件:\r\n%s";
inline constexpr char16_t PdfOpenFailedMessage[] =
    u"打开文件失败，原因可能是没有与pdf文件关联的应用程序.\r\n\r\n解决办法：在网上搜索“pdf阅读器”之类的软件，下载安装即可.";

// Copies of the items of ASource appended to ADest: the caption (a live key
// printed as a label), the check mark, enabled and visible state kept in
// step with the source, and choosing a copy chooses its source; submenus
// are copied down to ALevels levels below ASource.
void CopyMenuItems(const QMenu& ASource, QMenu& ADest, int32_t ALevels);
// The menus assembled from others copy this many levels.
inline constexpr int32_t MenuCopyLevels = 3;

// A song title as a file name: trimmed, each character a file name cannot
// hold ("\\/:*?\"<>|" and control characters) replaced by "_".
QString FileNameFromSongTitle(const QString& ATitle);

// The MIDI file of the program's "demo/export" folder that the MIDI output
// check opens.
inline constexpr char16_t DemoExportMidiFileName[] = u"小星星.mid";

// The message when a document could not be read.
inline constexpr char16_t OpenFileFailedMessage[] = u"打开文件失败!";
// The message and the file's path after it.
QString OpenFileFailedText(const QString& AFileName);
// Files above this size are opened only when the user says so: a score
// document, even one of hundreds of pages, stays far below it.
inline constexpr qint64 BigDocumentFileBytes = 16 * 1024 * 1024;
// Files above this size are read and laid out under the wait panel.
inline constexpr qint64 WaitPanelFileBytes = 512 * 1024;
// The refusal to save over one of the program's own songs.
inline constexpr char16_t DemoSongSaveRefusedMessage[] = u"软件自带的示范曲和练习曲不可保存(可另存).";
// The first lines of the message of a failed write; the reason follows.
inline constexpr char16_t SaveFileFailedMessage[] =
    u"文件保存失败！\r\n\r\n原因可能是文件只读，或者没有写入权限.\r\n\r\n建议另存.";

class TFormNvx4Main : public QMainWindow, public INvx4EditorView {
    Q_OBJECT

public:
    explicit TFormNvx4Main(QWidget* AParent = nullptr);
    ~TFormNvx4Main() override;

    // ---- Start-up and shutdown ----
    // Builds the window's objects; false (and the application asked to
    // quit) when the program folder is refused, with nothing else built.
    bool FormCreate();
    // The work of the first activation; later calls do nothing.
    void FormActivate();
    // true when the window may close: the unsaved-work question was
    // answered, the layout stored in the options and the run marker deleted.
    bool FormCloseQuery();
    // Whether FormCreate built everything.
    bool IsCreated() const { return FbCreated; }
    bool IsActivated() const { return FbActivated; }
    // The program folder test; with bShowMessage its messages (system
    // folder first, then not writable).
    bool CheckProgramFolder(bool bShowMessage);
    // No options file yet, or one not written after the program was.
    bool IsFirstRun() const;
    // Another copy of the program holds the per-user lock.
    bool OtherInstanceRunning();
    // The link that sends copied clipboard slots to the other running
    // copies and stores theirs in the editor's session.
    void StartInstanceClipboard();
    // The command line's arguments after the program name (the process's
    // own unless set).
    void SetCommandLine(const QStringList& AArguments) { FCommandLine = AArguments; }
    bool OtherNVXRunningWhenFormActive() const { return FbOtherNVXRunningWhenFormActive; }
    QTimer* GetGeneralTimer() const { return tmrGeneral; }
    // One tick of the general timer (tests call it in place of the timer):
    // the caption, a periodic auto-save copy every 199 ticks and a usage
    // minute every 60, neither while a song plays, and the save reminder.
    void tmrGeneralTimer();
    void SaveWindowPosAndSize();
    void RestoreWindowPosAndSize();
    // Shown or hidden as stored; at the stored corner when the window fits
    // on the screen there, else beside the main window.
    void RestoreWindowPosAndSize_FloatToolForm();
    // The float tool right of the main window's frame, or left of it, at the
    // frame's top; where neither side has room, inside its right edge just
    // below the menu bar. Always within the screen's free area.
    void PlaceFloatToolBesideMainWindow();
    void RestoreWindowPosAndSize_MainForm();

    // ---- Document file commands ----
    // Loads a named file, or with an empty name makes a new document (from
    // FileName_Template when that file exists). A named file is read once;
    // one above BigDocumentFileBytes is read only when the user agrees. false
    // when a named file is missing, refused, or is no score document (said
    // with "打开文件失败!" and its path): the open document, its name,
    // modified flag and undo steps then stay as they were.
    bool LoadFile(const QString& FileName, const QString& FileName_Template, bool bSaveAs, bool bNeedAutoSave);
    bool Operation_NewFile();
    bool Operation_NewFileFromTemplate();
    // An empty NewFile asks with the open dialog.
    bool Operation_OpenFile(const QString& NewFile = QString());
    bool Operation_SaveFile();
    // true when a name was chosen; bSaveSuccessful tells whether it was written.
    bool Operation_SaveAs(const QString& InitFileName, bool& bSaveSuccessful);
    // true when the caller may replace or close the document.
    bool CheckIfOpenFileIsModified();
    QString ShowOpenNvxFileDialog();
    QString ShowSaveAsNvxFileDialog(const QString& InitFileName);
    QString ShowOpenMidiFileDialog();
    // A demo-song menu entry (a name of the table).
    void LoadDemoFile(const QString& ADemoFileName);
    // A song of the start window (0 .. 27).
    void OnDemoSongsItemClick(int32_t AItemIndex);
    // The start-up document; ACommandLineName gets the document named on
    // the command line (empty when none). A missing file or a folder named
    // there is reported ("打开文件失败!" and its path) and passed over.
    void OpenStartupDocument(QString& ACommandLineName);
    bool OpenPracticeSong(); // the first demo song, when it is there; remembered for the first-run message
    // The first file of the clipboard's file list, when it is a document.
    bool Operation_OpenFileFromClipboard();
    // Files dropped on the work area: the first one counts (a document
    // opens, a MIDI file is imported), whatever the case of its extension.
    void DropFiles(const QStringList& AFileNames);
    // The open file is one of the program's demo songs.
    bool IsDemoSong() const;
    // FileNameOpened with ExtName as extension; for an unnamed document
    // the song title, else "新建文档", followed by ExtName.
    QString AutoGetFileName(const QString& ExtName) const;
    // The width the window takes when it is made: the screen's, at most 1266 pixels.
    static int32_t DefaultMainFormWidth(int32_t AScreenWidth);
    static int32_t GetDefaultMainFormWidth();
    // The application's help hook: the system help is never started.
    static bool OnAppHelp(uint16_t Command, intptr_t Data, bool& CallHelp);
    const QString& GetFileNameOpened() const { return FileNameOpened; }
    // A new unnamed document of the title block and the voice text, after
    // the unsaved-work question, set up as a new document of LoadFile is;
    // false when the question was cancelled.
    bool Operation_CreateNewDoc_FromTitleAndABCText(const TrecNvx4SectionTitleBuffer& TitleBlock,
                                                    const QString& ABCText_SectionVoice);
    // The same with the title block of a song title, key, tempo and meter.
    bool Operation_CreateNewDoc_FromTitleAndABCText_2(const QString& ASongTitle, const TrecNvx4KeySignature& AKey,
                                                      const QString& ABCText_SectionVoice, float ATempo,
                                                      const TrecNvx4Meter& AMeter);
    // The paper group written into the options section as one replacement,
    // then a redraw and, with bAddUndoItem, an undo step. false (nothing
    // written) for a paper that does not check and without a document.
    bool _Operation_SetupPaper(const TrecNvx4DocOptionsParam_Paper& Param_Paper, bool bShowMessage, bool bAddUndoItem);

    // ---- Printing, export and part extraction (frmNvx4Main.Export.cpp) ----
    // The checks before any output, stopping at the first that fails: an
    // empty document ("文档是空的."), a poor health check (hint 0 with its
    // report), unsaved changes (hint 2), the "两端对齐" button up (hint 1).
    bool CheckBeforeOutput();
    // Hint 3, the checks, the print dialog; the chosen pages printed under
    // the document's name with the window's updates locked. true when printed.
    bool Operation_Print();
    // The 0-based pages of the print dialog's choice: all, the caret's page
    // (selection) or from .. to.
    static TQkRange Print_GetPageRange(const TrecNvx4FormInfo_Print& AInfo, int32_t ACaretPage);
    // Hint 4, the checks, the format dialog, the file dialog, then a picture per page.
    void Operation_ExportAllPagesToImageFile2();
    // The picture file dialog starting at InitFileName with the filter of
    // AFormat; on OK the chosen path and whether "透明png文件" was chosen.
    bool ShowExportToImageFileDialog(const QString& InitFileName, int32_t AFormat, QString& FileName,
                                     bool& bTransparentPNG);
    // A new filter of the picture dialog sets its default extension; other
    // dialogs are left alone.
    static void OnExportToImageFileDialogTypeChange(QFileDialog& Sender);
    // The default extension of filter AFilterIndex (1-based) of the picture dialog.
    static QString ExportImage_DefaultExtOfFilterIndex(int32_t AFilterIndex);
    // Hint 6, the checks, the file dialog, the PDF of every page.
    bool Operation_ExportToPdf();
    // Hint 8, the checks and warnings; no word processor can be automated
    // here, so it ends with the failure message that points to the clipboard.
    bool Operation_ExportToWordDoc();
    // Hint 12, the saved check, the file dialog, the parameters window; the
    // caret song's buffer made with those options without playing and
    // written as a MIDI file. The stored play options are left as they were.
    bool Operation_ExportToMidi();
    // The page of the caret, or ASelectingArea when it is valid and holds
    // symbols, to the clipboard as a PNG picture and as PDF.
    bool Operation_CopyCurrPageOrSelectionToWindowsClipboard(const TrecNvx4RectAtPage& ASelectingArea);
    // The program's "demo/export" folder opened after the question.
    bool RequestExportFolder();
    // One part of a multi-part score kept, the others deleted (one undo
    // step), then save-as under a name of the part. true when lines were deleted.
    bool Operation_ExtractParts_Method2();
    // ---- Templates (frmNvx4Main.Templates.cpp) ----
    // Operation_NewFileFromTemplate: a template chosen, then the unsaved-work
    // question, then a new unnamed document of the template's text.
    // The whole text written as the template the dialog names (replacing
    // one only when the user agreed, and only once the new file is
    // complete); a missing template folder is made and the user asked to
    // try again.
    bool Operation_SaveAsTemplate();
    // After the OK/Cancel question, the contents cleared (title texts,
    // melody, lyrics, marks, page symbols), the settings kept: one undo step.
    bool Operation_Cleanup_ForMakeTemplate();
    // After the question and the selection, the document takes the
    // template's options and fonts sections and the line places of its
    // title block, keeping every text: one undo step.
    bool Operation_ApplyTemplate();

    // ---- Auto-save, reminders (frmNvx4Main.AutoSave.cpp) ----
    // Hands a copy of the document text to the auto-save worker unless the
    // text equals the last copy's; the periodic count starts again either way.
    void AutoSave();
    // Writes a copy at once on the calling thread, whatever the last copy was.
    void AutoSaveForCrash();
    // The reminder (hint 31) once the text has been unsaved for more than
    // 300 s while this window is active; once per modification period.
    void WarningWhenLongTimeNoSave();
    // The hint (hint 32) after a save of a score of more than 10 pages.
    void WarningWhenSaveBigDoc();
    // Returns once the copies and usage files handed to the worker are written.
    void AutoSave_WaitForDone();
    int32_t GetTimerCount_ForAutoSave() const { return TimerCount_ForAutoSave; }

    // ---- Crash report and recovery (frmNvx4Main.Crash.cpp) ----
    // An exception that reached the event loop: the first of the run (and
    // every access violation) writes the crash report ("NVXError.txt", the
    // document as "NVXError.nvxabc", the window's picture "NVXError.bmp")
    // and an auto-save copy and says so; a later one shows the plain error
    // message. After an access violation the program ends without the save
    // question, leaving the run marker for the next start.
    void AppException(const QString& AMessage);
    int32_t GetExceptionCount() const { return FExceptionCount; }
    // The eight lines of the state report, joined by CR LF.
    QString GetDebugReport() const;
    // true when the run marker of a run that ended abnormally was found (not
    // one of a copy still running); the marker is written again either way.
    // After a crash the notice and the auto-save viewer are shown.
    bool CheckAbnormalLastExit();
    // The auto-save viewer; the chosen copy, after the unsaved-work
    // question, is copied into the user documents as a document of its own
    // and opened.
    void ViewAutoSaveFiles();
    // Shows what may have loaded code into the program: the parent
    // process's executable and the LD_PRELOAD value. Nothing is changed.
    void ShowAndClearAutoLoadInfo();
    // Readies what a fatal error writes (the document, the next auto-save
    // copy's name, the state report); after each compile.
    void PrepareCrashFiles();

    // ---- MIDI import ----
    // Asks for a MIDI file and imports it.
    bool Operation_ImportFromMidiFile_WithDialog();
    // The import dialog on the file's channels, then its text into a new
    // document (of the chosen paper) or into this one. A missing file
    // answers false in silence; a file that does not read, a conversion
    // that gives no text and a failed insertion say "导入midi文件操作失败！"
    // and leave the open document as it was.
    bool Operation_ImportFromMidiFile_FromFile(const QString& MidiFileName);
    // A fragment of score text before the first basic symbol, after the
    // last one, or at the caret, as one undo step; false outside standard
    // mode.
    bool Operation_InsertABCTextToStartOfDoc(const QString& ABCText);
    bool Operation_InsertABCTextToEndOfDoc(const QString& ABCText);
    bool Operation_InsertABCTextToCaretPos(const QString& ABCText);

    // ---- Recent files ----
    // A new recent-files list read from the program folder, its items hung
    // under "最近打开的文件" and in the open button's drop-down.
    void CreateRecentFilesMenu();
    // AFileName at the top of the list (ticked), the menus rebuilt.
    void RecentFiles_AddAndRebuildMenus(const QString& AFileName);
    void RecentFiles_UncheckAll();
    // A recent item chosen: its document opened (after the unsaved-work
    // question); a missing file says "文件不存在：" and its path.
    void OnRecentFilesItemClick(int32_t AMenuItemIndex);
    TNvx4RecentFilesMenu* GetRecentFilesMenu() const { return FRecentFiles.get(); }
    // The open button's drop-down: 打开…, 打开剪贴板当中的文件, the recent items.
    QMenu* GetMenu_OpenFile() const { return FMenu_OpenFile; }
    // The demo songs as a pop-up (separators where the list has "---").
    QMenu* GetMenu_DemoSongs() const { return FMenu_DemoSongs; }

    // ---- Edit mode ----
    TNvx4EditMode GetEditMode() const { return FEditor ? FEditor->GetEditMode() : emStandard; }
    // Moves selection and highlight as the new mode needs them, then repaints.
    void SetEditMode(TNvx4EditMode Value);
    bool Operation_SetEditMode(TNvx4EditMode AEditMode);
    void Operation_ToggleEditMode();
    void Operation_ToggleEditMode_StandardAndExtend();

    // ---- Zoom ----
    bool Operation_SetViewScaleLevel(TNvx4ViewScaleLevel Value);
    bool Operation_Zoom(bool bOut);
    bool Operation_ZoomAtCenter(bool bOut);
    void Operation_ZoomAtScorePanelCenter(float ZoomFactor);
    void Operation_Watch(const TrecNvx4PagePos& CenterPt, TNvx4ViewScaleLevel NewScaleLevel);
    bool Operation_Pan(const TGPPointF& LocationOffset);
    void UpdateViewScaleHMI();

    // ---- Auxiliary information and colour mode ----
    bool Operation_SetAuxInfoVisibleToDefault();
    bool Operation_SetAuxInfoVisibleToAll();
    bool Operation_SetAuxInfoVisibleToNone(bool bRedraw);
    bool Operation_ToggleAuxInfoVisible_NoneOrDefault();
    // One flag of the table (0 bar numbers .. 12 hidden symbols) flipped.
    bool Operation_ToggleAuxInfo(int32_t AFlagIndex);
    void HighlightedMode_Toggle();
    // The operation panel shown on its health-check page, the full rules
    // check run and the health-check report refreshed when it is open.
    bool Operation_HealthCheckup();
    // WM_USER+600: item AItemIndex of the rules-check result of the error id
    // in the low 7 bits of AErrorID becomes the model's health-check mark and
    // the view shows it at 200 % around its centre; an item without a place
    // clears the mark and repaints.
    void OnMyMsg_HealthCheckupItemClicked(intptr_t AErrorID, intptr_t AItemIndex);
    // WM_USER+700 of the batch window: the operation record at AOperation
    // (valid during the call) applied to the score, one undo step, or the
    // dragged area copied to the clipboard.
    void MyWM_AttachmentsTool_ButtonClick(intptr_t AOperation, intptr_t ALParam);
    // WM_USER+1000, the end of a recorded play (nothing sends it here: this
    // program does not record): the play button let go, the mode's toolbars
    // disabled while pending events run and 100 ms pass, then the problems of
    // the last recording shown when there are any.
    void OnMyMsg_RecordedPlayEnded();
    // The statistics the recorder leaves for that message.
    TrecScrCamInfo& GetLastScrCamInfo() { return FLastScrCamInfo; }
    // The sung names read from "SingName.txt", the singing-synthesis
    // assistant shown, and on OK the names written back.
    bool ForXStudio_ExtractSingNameAndLyrics_WithDialog();
    void HighlightedMode_SetGroup(int32_t GroupIndex);
    void UpdateHMI_HighlightedMode();

    // ---- Operation panel and start window (frmNvx4Main.Panel.cpp) ----
    // The panel (docked left, hidden bar none) with the guide and the
    // health-check report in their categories, the guide's open; once,
    // while the window is created.
    void OperationPanel_EmbedForms();
    void EmbedOperatingInstructionForm();
    void EmbedHealthCheckupForm();
    // The virtual keyboard in its category; where the services build none,
    // the category and its page button are left out.
    void EmbedVirtualKBForm();
    // Shown or hidden with the menu tick and the toolbar button.
    void OperationPanel_SetVisible(bool bVisible);
    // Docked left (the side button offers "右侧") / right ("左侧") / the other side.
    void OperationPanel_MoveToLeft();
    void OperationPanel_MoveToRight();
    void OperationPanel_MoveToOtherSide();
    // One category open, the others collapsed; the health check's refreshes its report.
    void OperationPanel_ExpandOperatingInstruction();
    void OperationPanel_ExpandHealthCheckup();
    void OperationPanel_ExpandVirtualKB();
    bool OperationPanel_VirtualKBIsExpanded() const;
    bool OperationPanel_IsVisible() const;
    bool OperationPanel_IsAtRight() const;
    bool OperationPanel_HealthCheckupIsExpanded() const;
    bool OperationPanel_OperatingInstructionIsExpanded() const;
    // The stored layout: side, visibility, the health check's or the guide's category.
    void OperationPanel_Restore(bool bShow, bool bRight, bool bHealthCheck);
    // The layout to store: shown (with its guide), docked right, the health
    // check open; false when there is no panel.
    bool OperationPanel_GetState(bool& bShow, bool& bRight, bool& bHealthCheck) const;
    // Shift+F1: the panel shown on the guide.
    void Operation_ShowOperatingInstruction();
    // Alt+J: the panel shown on the virtual keyboard.
    void Operation_ShowVirtualKB();
    // The full rules check and the report refreshed, when the report exists.
    void HealthCheckup_UpdateReportIfShown();
    QDockWidget* GetOperationPanel() const { return Panel; }
    TNvx4FormOperatingInstruction* GetOperatingInstructionForm() const { return FOperatingInstructionForm; }
    TFormNvx4HealthCheckup* GetHealthCheckupForm() const { return FHealthCheckupForm; }
    // true opens the quick-start window when it is not showing (without an
    // owner, modeless); false closes it.
    void ShowQuickStartWindow(bool bNewStatus);
    bool QuickStart_IsShowing() const;
    TFormNvx4QuickStart* GetQuickStartForm() const { return FQuickStartForm; }
    // The start window with the recent documents; its choice carried out
    // (a recent document, a demo song, a new document, the open dialog).
    void ShowStartWorkWindow();

    // ---- Menus (frmNvx4Main.Menus.cpp) ----
    // Attaches the context menu that fits the view: the text menu on the
    // text tab, else the menu of the edit mode to the score view.
    void UpdatePopMenu();
    // The context menu a right click shows now in the score view / the text view.
    QMenu* GetScorePanelPopupMenu() const { return FScorePanelPopupMenu; }
    QMenu* GetTextViewPopupMenu() const { return FTextViewPopupMenu; }
    // The check marks of the auxiliary information and of the floating
    // tool window, from the view references (first activation).
    void SetMenuItemCheckedFromReferences();
    // "窗口总在最前": the window above all others (true) or a normal one.
    void SetStayOnTop(bool Value);
    bool GetStayOnTop() const;
    // Registers ".nvxabc" for this user (a MIME type and a desktop entry)
    // and says how that went.
    void SetNvxabcFileAssociate();
    // The hidden preset items: the preset of the item (compared with the
    // preset items), nothing for another sender.
    void mnuHorzSpacingFavoriteClick(QAction& ASender);
    void mnuVertSpacingFavoriteClick(QAction& ASender);

    // ---- Toolbar drop-down menus (frmNvx4Main.Dropdowns.cpp) ----
    // A meter item or meter button: inserts the meter of its caption
    // ("散板" and "0/4": 0/4); another caption does nothing.
    void DropdownMenu_MetersClick(QAction& AItem);
    // The call a "-->" row of the multiple-parts menu makes, with the
    // modifier keys held now.
    TrecNvx4BraceMenuCall DropdownMenu_Brace_CallOfItem(const QAction& AItem) const;
    // The gap the fourth rightline-gap button adjusts: 3 .. 7 for the item
    // of 增时线第4间隔 .. 第8间隔 carrying the check mark, 3 when none does.
    int32_t GetRightlineSpacingIndex_FromDropdownMenu() const;
    // "Redraw": a full redraw between timing marks; with Shift alone held,
    // then the timing-results window, with Ctrl alone the start-up
    // troubleshooting report (ShowAndClearAutoLoadInfo).
    void mnuRedrawClick(Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
    bool Operation_Undo();
    bool Operation_Redo();
    // The text view's syntax colouring (and read-only state) switched.
    bool Operation_ToggleABCSynHighlight();
    // The application-options dialog on tab AInitTabIndex; on OK the page
    // background, part names, remembered folders, colour-mode switches and
    // text-outline switch are taken from the options again and the score
    // redrawn. false on Cancel.
    bool Operation_EditApplicationOptions(int32_t AInitTabIndex);
    // The remembered folders of the options copied into the references.
    void LoadFileLocationInfoFromOptions();
    // The work area turned to the score tab.
    void ShowScoreTab();
    // The text view's selection to the clipboard / the clipboard's text into it.
    void TextView_Copy();
    void TextView_Paste();

    // ---- Help commands and small services (frmNvx4Main.Menus.cpp) ----
    // Opens AHelpFileName + ".pdf" of the help folder; a missing file or one
    // that cannot be opened is said.
    void LoadHelpFile(const QString& AHelpFileName);
    // The tutorial of ATag (0 .. 9); another tag does nothing.
    void mnuTutorialClick(int32_t ATag);
    // Opens the help folder's change list; a missing one is said.
    void mnuWhatsNewClick();
    void mnuVideoClick();
    void mnuTutorialVideo1Click();
    void mnuTutorialVideo2Click();
    void mnuOnlineOCRClick();
    // The product introduction page and the online recognition page; their
    // items stay greyed while an address is empty (the program has none).
    void SetWebAddresses(const QString& AIntroductionPage, const QString& AOnlineOCRPage);
    // The caret put right of basic symbol ABasicIndex.
    void LocateCaret(int32_t ABasicIndex);
    // Every paragraph (of the selection only) is justified on both sides.
    bool AllParagraphIsJustifyHorz(bool bSelectionOnly) const;
    // Auxiliary information counts as shown while the paragraph marks are.
    bool AuxInfoIsShowed() const;

    // ---- Toolbars (frmNvx4Main.ToolBars.cpp) ----
    // Toolbar AIndex (TNvx4ToolBarIndex); nullptr outside.
    QToolBar* GetToolBar(int32_t AIndex) const;
    // The button of a toolbar row by its name ("tbtnUndo"); nullptr for another.
    QToolButton* GetToolButton(const QString& AName) const;
    // The mode's toolbars shown, the other mode toolbars hidden; entering
    // layout mode releases the line-lock button.
    void Operation_SetToolBarVisible(TNvx4EditMode AEditMode);
    // The main toolbar and the mode's toolbars enabled or disabled.
    void Operation_SetToolBarEnable(TNvx4EditMode AEditMode, bool Value);
    // The menu bar, the main toolbar, the mode's toolbars and the status bar
    // shown or removed; after removing, says how to bring them back.
    void ShowAllToolBar(bool bVisible);
    void ShowAllToolbarsWhenMainToolbarHidden() override;
    // The window made as wide as a score area 9 wide for 16 high needs.
    void ResizeTo16_9();
    // The toolbars removed, the window as high as the work area, 9:16, centred.
    void HideToolBarAndResizeTo16_9();
    // The line-lock button is down.
    bool IsKeepWidthMode() const;
    // The "两端对齐" button is down.
    bool IsJustifyHorzAll() const;
    // A note, rest or X button: with Ctrl the grace pitch, else with Alt
    // (note buttons only) the chord pitch, else the pitch inserted as a
    // quarter or given to the selection.
    void InsertOrChangePitch_FromToolButton(const TrecNvx4Pitch& APitch, Qt::KeyboardModifiers AModifiers,
                                            bool bAltForChord);
    // The line-lock button clicked into ADown: down shows its hint.
    void tbtnKeepWidthClick(bool ADown);

    // ---- Menus built at run time (frmNvx4Main.PopupMenus.cpp) ----
    // The grouping menu of the notes at the caret or in the selection,
    // rebuilt; nullptr when no grouping applies or outside standard mode.
    TQkDrawnPopupMenu* CreateMenuForSetDVGroup();
    TQkDrawnPopupMenu* GetPopupMenuForSetDVGroup() const { return FPopupMenuForSetDVGroup; }
    // The grouping menu shown at AScreenPos; without one, an automatic
    // barline where the typing calls for it.
    void CreateAndPopupMenuForSetDVGroup(const QPoint& AScreenPos);
    void CreateAndPopupMenuForSetDVGroup_FromButton(QWidget* AButton);
    bool CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection() override;
    // Grouping item ATag chosen: applied when it can be; the typed-note count reset.
    void PopupMenuForDVGroupClick(int32_t ATag);
    // The preview text of grouping item ATag, with the meter that makes the
    // beat unit at the caret group it; empty outside the items.
    QString GetDVGroupItemABCText(int32_t ATag);
    // The duration menu of the note at the caret or the selection start
    // (standard mode), rebuilt; nullptr when there is none.
    TNvxPopmenu_SetDuration* CreateMenuForSetDuration();
    TNvxPopmenu_SetDuration* GetPopupMenuForSetDuration() const { return FPopupMenuForSetDuration; }
    void PopupMenuForSetDuration_FromScreenPos(const QPoint& AScreenPos);
    void CreateAndPopupMenuForSetDuration_FromScreenPos(const QPoint& AScreenPos);
    void CreateAndPopupMenuForSetDuration_FromButton(QWidget* AButton);
    void CreateAndPopupMenuForSetDuration_FromCaretOrSelection() override;
    // The duration menu of an attached branch's note edited in place: at the
    // mouse (the tool window's button was just clicked) or at the branch cursor.
    bool PopupMenuForSetDuration_WithinAttachBranch(const TNvx4PitchArray& APitches, bool bFromButton,
                                                    std::function<void(TNvx4Duration)> AOnChosen) override;
    // The screen point under a button's bottom-left corner; (0, 0) for none.
    QPoint GetPopPosForPopupMenu_FromButton(QWidget* AButton) const;
    // 4 pixels right of the caret, or of the selection's top-right corner.
    QPoint GetPopPosForPopupMenu_FromCaretOrSelection() const;
    // "设置时值" and "音值组合".
    void tbtnToolBarModeStandard_Buttons_SetDurationClick();
    void tbtnToolBarModeStandard_Buttons_ToggleDVGroupClick();
    // The grouping buttons' first two steps: one note selected, or one note
    // just typed at the caret, pops the duration menu instead.
    bool DVGroupButton_ShowsDurationMenu() const;

    // ---- Caption, status bar, redraw ----
    void UpdateFormCaption();
    void UpdateStatusBar_EditMode();
    void UpdateStatusBar_LyricLockMode();
    void UpdateStatusBar_ViewScale();
    void UpdateStatusBar_CartePosInfo();
    void UpdateStatusBar_TotalInfo();
    // Panel 5: the kind, index, position and bounds of the symbol under ADevicePt.
    void UpdateStatusBar_CursorInfo_SymbolInfo(const TPoint& ADevicePt);
    void UpdateStatusBar_CursorInfo(const TPoint& ADevicePt);
    void UpdateStatusBar_ABCInfo();
    // Panels 5 and 6 (the symbol and the position under the mouse) are the
    // developers' readout: shown in a debug build, hidden in a release.
    void SetInternalReadout(bool bShow);
    bool GetInternalReadout() const { return FbInternalReadout; }
    void SetLyricLockMode(TNvx4LyricLockMode AMode);
    QString GetStatusBarText(int32_t APanelIndex) const;
    void Redraw(bool bScrollToCaretVisible);
    void Redraw_Fast(bool bScrollToCaretVisible);
    void DoRedraw(bool bCompiled, bool bScrollToCaretVisible);
    void SetCompiled(bool Value);
    // The work area shows the score / the text.
    bool PageControlIsScore() const;
    bool PageControlIsABCText() const;
    void PageControlWorkAreaChange();
    void MySetFocus();

    // ---- The controls ----
    // The document and its edit cycle; nullptr before FormCreate built it.
    Editor* GetEditor() const { return FEditor.get(); }
    TQkABCSynRichEdit* GetABCSynRichEdit() const { return ABCSynRichEdit; }
    TQkScorePanel* GetScorePanel() const { return ScorePanel; }
    TNvx4SimpleBuffer* GetSimpleBuffer() const;
    QTabWidget* GetPageControlWorkArea() const { return PageControlWorkArea; }
    // A command item by its name ("mnuSaveFile", "mnuViewScale100", ...);
    // nullptr for another name.
    QAction* GetAction(const QString& AName) const;

    // ---- What the editor asks of the score view ----
    bool IsTextTabShown() const override { return PageControlIsABCText(); }
    int32_t GetPagesCount() const override;
    void SetPagesCount(int32_t APagesCount) override;
    bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize& ACaret,
                                         TGPPointF& NewViewLocation) const override;
    void SetViewLocation(const TGPPointF& ALocation) override;
    void Repaint() override;
    void SetCaret(const TrecNvx4CaretPos_PtAndSize& ACaret, bool bShow) override;
    bool GetCaretShowing() const override;
    void PaperSizeChanged() override;
    void RedrawFinished() override;
    void CaretChanged() override;
    void EditModeChanged(TNvx4EditMode AEditMode) override;
    // The other of the score tab and the text tab.
    void SwitchScoreAndTextTab() override;
    void ToggleHighlightedMode() override { HighlightedMode_Toggle(); }
    // In standard or layout mode the multiple-parts menu under the standard
    // toolbar's button (the layout toolbar's while that one is hidden).
    bool PopupBraceMenu() override;
    bool Zoom(bool bOut) override { return Operation_Zoom(bOut); }
    // What the mouse asks of the score view.
    TrecNvx4ViewContext GetViewContext() override;
    bool PtInSelection(const TPoint& APt) const override;
    void SetDragFeedback(const TrecNvx4DragFeedback& AFeedback) override;
    void SetMouseCursor(TNvx4MouseCursor ACursor) override;
    void Pan(const TGPPointF& AOffset) override { Operation_Pan(AOffset); }
    void ZoomAtCenter(float AFactor) override { Operation_ZoomAtScorePanelCenter(AFactor); }
    void PopupContextMenu(const TPoint& APt) override;
    void MouseMoved(const TPoint& APt) override { UpdateStatusBar_CursorInfo(APt); }
    // The mouse handling of the score view.
    TNvx4ScoreMouse* GetScoreMouse() const { return FScoreMouse.get(); }
    void LyricLockModeChanged() override { UpdateStatusBar_LyricLockMode(); }
    // The check mark of 连续粘贴模式 in the extend-mode drop-down menu follows the mode.
    void ContinuePastesModeChanged(bool bOn) override;
    int32_t PopupLyricPrefixMenu(const QStringList& AItems, int32_t ALyric) override;
    int32_t PopupMenuAtCursor(const QString& AHeading, const QStringList& AItems) override;

    // ---- The input tool windows (frmNvx4Main.ToolWindows.cpp) ----
    // F12: the float tool shown or hidden, its menu item and button ticked
    // as it is; false when there is no float tool.
    bool ToggleFloatTool() override;
    // The ocarina (0) or accordion (1) tool window shown or hidden.
    void ToggleToolWindow(int32_t AWindow);
    // A message of the tool windows (WM_USER+200 .. +213, +299, +400, +401,
    // +498, +499, +900) handled as their tables say; false for another.
    bool OnMyMsg_ToolWindows(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam);

    // ---- Playing (frmNvx4Main.Play.cpp) ----
    // The play command: the auxiliary information hidden while playing when
    // the options ask, the play window run (a second call stops a song
    // still playing); always false.
    bool Operation_Play() override;
    // A playing song stops and the window comes back as after a play.
    bool StopPlaying() override;
    // A song of the current model plays now (auto-save asks this).
    bool IsPlaying() const override;
    // WM_USER+123 of the melody driver: a note-on (kind 0 in the low byte
    // of AWParam) updates the playing note ALParam; other kinds change
    // nothing here. Nothing it throws leaves the handler.
    void OnMyMsg_UpdateDisplay_WhenPlaying(intptr_t AWParam, intptr_t ALParam);
    // The model's playing note set: -1 redraws without the indicator, -2
    // changes nothing on the screen; a note scrolls its measure into view
    // and redraws, unless the play options want no real-time update and the
    // note lies off the eighth grid within 150 ms of the last redraw.
    void UpdatePlayingNote(int32_t PlayingNoteOfBasicBufferIndex);
    // The view scrolled to the first note of the caret song, as when play
    // starts from the beginning; no indicator is left.
    void PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong();
    // The song's initial tempo in the title block set to ANewInitTempo as
    // one undoable edit; false without a document.
    bool Operation_EditTitleBlock_ChangeTempo(float ANewInitTempo);
    // Where the play window of APlayWindowSize opens: centred over this
    // window, 20 pixels below its top.
    QPoint GetInitPosOfPlayWindow(const QSize& APlayWindowSize) const;
    // The MIDI notes of a note of the current model; empty otherwise.
    TNvx4MidiNoteArray GetMidiNotesFromBasicIndex(int32_t AIndex) const;
    // Opens AFileName (asking about unsaved work as the open command does)
    // and plays its caret song from the start at ASpeedRatio; false when the
    // file is not opened or nothing plays.
    bool Operation_LoadFileAndPlay(const QString& AFileName, float ASpeedRatio);
    // The test operations as the diagnostic windows call them.
    TrecNvx4DiagnosticActions GetDiagnosticActions();
    // The caret song holds a complex play mark.
    bool IncludeComplexPlaySymbolForCurrentSong() const;
    // The caret song has notes and no initial tempo.
    bool NeedWarningIfNoInitTempo() const;
    int32_t GetNonEmptyParagraphCountFromSelection() const;
    // The demonstration MIDI file of the program's "demo/export" folder
    // opened with the desktop's program; a missing file is said with its path.
    void TestMidiFile();
    // The recording check: "TestRec.wav" of the program folder recorded
    // from the default capture device while the test tune plays, and its
    // peak and RMS level (0 and 0 without the melody driver or without a
    // capture device).
    void TestRecordLevel_GetLevel(float& Peak, float& Rms);
    // The test tune over and over until TestRecord_PlayMusic_Stop.
    void TestRecord_PlayMusic_Start();
    void TestRecord_PlayMusic_Stop() { bTestRecord_PlayingMusic = false; }
    bool GetTestRecord_PlayingMusic() const { return bTestRecord_PlayingMusic; }

protected:
    // Each says whether the folder lies in the system's program folder /
    // accepts a new file (tests stand in for the platform).
    virtual bool ProgramFolder_IsInsideSystemFolder(const QString& AFolder) const;
    virtual bool ProgramFolder_IsWritable(const QString& AFolder) const;
    // Opens a document with its default program; false when that failed
    // (tests stand in for the desktop).
    virtual bool ShellOpenDocument(const QString& AFileName);

    void closeEvent(QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // The posted messages, through the one table of frmNvx4Main.Messages.
    void customEvent(QEvent* AEvent) override;

private:
    // The export folder and proposed file of a kind, from the file-location rules.
    bool CheckBeforeWordExport();
    // A save dialog of an export kind starting in AFolder; the chosen
    // folder is remembered in AFolderToRemember.
    QString ShowExportSaveDialog(const QString& ATitle, const QString& AFolder, const QString& AFileName,
                                 const QString& AFilter, const QString& ADefaultExt, QString& AFolderToRemember);
    // The steps of part extraction after the dialog.
    bool ExtractParts_DeleteOtherParts(const TrecFormInfo_ExtractParts& AInfo, const TQkRange& ALines);
    void ExtractParts_SaveAs(int32_t APartIndex, const QString& AScoreFileName);
    // After a play: the caret shown, the auxiliary information as before.
    void AfterPlay();
    // The test tune once: each note 400 ms with window events processed, a
    // pause after the last; stops early when AContinue turns false.
    void PlayTestTune(const std::function<bool()>& AContinue);
    bool bTestRecord_PlayingMusic = false;
    // The auxiliary information was shown when the play began.
    bool FbAuxInfoShownBeforePlay = false;
    bool FbPlayStarted = false;
    void CreateWorkArea();
    // The model's question about the document's file name answered by this
    // window (until it is gone); the score view answers through the view
    // context of each call instead.
    void InstallModelServices();
    void RemoveModelServices();
    // The melody driver's notifications come to this window, and the
    // editor's note preview sounds through the driver (frmNvx4Main.Play.cpp).
    void InstallPlaybackServices();
    void CreateStatusBar();
    void CreateActions();
    // The menu bar, the context menus and the menus assembled from them
    // (frmNvx4Main.Menus.cpp).
    void CreateMenus();
    void BuildMenu(QMenu& AMenu, const TrecNvx4MenuDef& ADef, int AKeyKind);
    void CreateDemoSongsMenu();
    void RebuildRecentFilesMenus();
    void UpdateWebItems();
    void UpdateSynHighlightItem();
    void InstallMessageBoxHandler();
    void ShowPopupMenu(QMenu* AMenu, QWidget* AAt, const QPoint& APos);
    // The toolbar buttons' drop-down menus of the tables (before the toolbars).
    void CreateDropdownMenus();
    // A drop-down item chosen: its command run, its how-to or titled message
    // shown, or its question asked (Yes runs the command).
    void DropdownMenuItemClick(QAction& AItem, const TrecNvx4DropdownRow& ARow, QAction* AShared);
    // The toolbars of the tables (frmNvx4Main.ToolBars.cpp).
    void CreateToolBars();
    void CreateToolButton(QToolBar& ABar, const TrecNvx4ToolBarDef& ADef, const TrecNvx4ToolButtonRow& ARow);
    // A drop-down menu of a button by its name; the menus assembled on
    // first use are made here, empty until then.
    QMenu* ToolBarDropDownMenu(const QString& AName);
    // A toolbar button pressed or released: the modifier keys of its click,
    // and the press and release of the note buttons.
    bool ToolButtonEvent(QToolButton* AButton, QEvent* AEvent);
    void UpdateButtonStatus_tbtnJustifyHorzAll();
    QAction* AddAction(const QString& AName, const QString& ACaption, const QKeySequence& AShortcut,
                       std::function<void()> AHandler, bool bCheckable = false);
    void MySetImeModeFromOptions();
    void ShowFirstRunMessage();
    void ShowStartWorkWindowAtStartup(bool bAllowed);
    void CreateWaitPanel();
    void ScorePanelEventHandler(TQkScorePanel& ASender, TrecNvx4ScorePanelEventInfo& AInfo);
    // The score view's keys go to the editor's key handling: presses with
    // their characters, releases to stop the preview notes.
    void ScorePanelKeyHandler(TrecKeyMessage& AMessage, QKeyEvent* AEvent);
    // A key pressed in the text view: the editor takes the global keys
    // (true: the text view must not see it), the rest stays for the text.
    bool TextViewKeyDown(QKeyEvent* AEvent);
    void SetStatusBarText(int32_t APanelIndex, const QString& AText);
    void ShowMissingFontsMessage();
    // What every load ends with: the version flag, the tempo warning, focus,
    // the name and caption, the fonts the document lacks, the float tool's
    // text symbols, the health check and the lyric lock mode; the auto-save
    // when asked.
    void FinishDocumentLoad(const QString& FileName, bool bNeedAutoSave);
    // The text inserted before the basic symbol AIndexOf gives on the
    // current model (past the last one for its count), as one edit.
    bool InsertABCTextAtBasicIndex(const std::function<int32_t(const TNvx4SimpleBuffer&)>& AIndexOf,
                                   const QString& ABCText);
    // Asks whether to open a file of ABytes bytes, saying why.
    bool ConfirmOpenBigFile(const QString& AFileName, qint64 ABytes);
    // Shows (and paints at once) or hides the wait panel and the busy cursor.
    void ShowWaitPanel(bool bShow);
    bool WriteDocument(const QString& AFileName);
    void AfterDocumentWritten();
    void UpdateEditModeHMI();
    void UpdateAuxInfoHMI();
    void UpdateViewScale_Menu();
    // The favourites loaded from their files and the tool windows made (creation).
    void ToolWindows_Create();
    // The float tool's standard page (table A): a note, rest or other button.
    void FloatToolStandardButton(int32_t ATag);
    // Its grouping button (tag 25): one selected note, or one note just
    // typed at the caret, gets the duration menu under the button; else the
    // grouping menu.
    void FloatToolToggleDVGroup();
    // An arrow key fed to the editor's key handler.
    void FeedKey(uint16_t AKey, TShiftState AShift);
    // The ocarina tool's "添加指法": hole count + 256 x fingering; values
    // outside the tool's items add nothing.
    void AddTaoDiCharts(intptr_t ALParam);

    bool FbCreated = false;
    bool FbActivated = false;
    bool FbOtherNVXRunningWhenFormActive = false;
    QElapsedTimer AtTime_Startup;
    int32_t TimerCount = 0;
    int32_t TimerCount_ForAutoSave = 0;
    // The digest of the text of the last auto-save copy of this run.
    QString LastAutoSaveMD5;
    int32_t FExceptionCount = 0;
    // The text whose file bytes the crash guard holds: encoded again only
    // when the text changed.
    QString FCrashDocText;
    QByteArray FCrashDocBytes;
    // The application's exception handler before this window's.
    std::function<void(const QString&)> FPreviousAppExceptionHandler;
    std::unique_ptr<TNvx4AutoSaveWorker> FAutoSaveWorker;
    QPointer<QTimer> tmrGeneral;
    QPointer<QWidget> FpnlWait;
    QString FileNameOpened;
    QStringList FCommandLine;
    bool FbPracticeSongOpened = false;
    std::unique_ptr<QLockFile> FInstanceLock;
    std::unique_ptr<TNvx4InstanceClipboard> FInstanceClipboard;
    // The model services this window replaced.
    TNvx4SimpleBufferServices FPreviousModelServices;

    QTabWidget* PageControlWorkArea = nullptr;
    QWidget* TabSheetScore = nullptr;
    QWidget* TabSheetABCText = nullptr;
    std::unique_ptr<Editor> FEditor;
    std::unique_ptr<TNvx4ScoreMouse> FScoreMouse;
    // The editor's document text control.
    TQkABCSynRichEdit* ABCSynRichEdit = nullptr;
    TQkScorePanel* ScorePanel = nullptr;
    QPlainTextEdit* FTextView = nullptr;
    std::array<QLabel*, StatusBarPanelCount> StatusBarPanels{};
#ifdef NDEBUG
    bool FbInternalReadout = false;
#else
    bool FbInternalReadout = true;
#endif
    std::map<QString, QAction*> FActions;
    // The score view's context menus by edit mode, then the text view's.
    std::array<QMenu*, 5> FPopupMenus{};
    QMenu* FScorePanelPopupMenu = nullptr;
    QMenu* FTextViewPopupMenu = nullptr;
    QMenu* FMenu_RecentFiles = nullptr;
    QMenu* FMenu_OpenFile = nullptr;
    QMenu* FMenu_DemoSongs = nullptr;
    std::unique_ptr<TNvx4RecentFilesMenu> FRecentFiles;
    std::array<QToolBar*, 8> FToolBars{};
    TrecScrCamInfo FLastScrCamInfo;
    std::map<QString, QToolButton*> FToolButtons;
    // The table row of each button.
    std::map<const QToolButton*, const TrecNvx4ToolButtonRow*> FToolButtonRows;
    // The modifier keys of the last mouse press or release on a button.
    std::optional<Qt::KeyboardModifiers> FToolButtonModifiers;
    QPointer<TQkDrawnPopupMenu> FPopupMenuForSetDVGroup;
    // The score texts of the grouping menu's items, kept while it lives.
    QStringList FDVGroupTexts;
    QPointer<TNvxPopmenu_SetDuration> FPopupMenuForSetDuration;
    // The operation panel's categories.
    enum : int32_t {
        PanelCategoryOperatingInstruction,
        PanelCategoryHealthCheckup,
        PanelCategoryVirtualKB,
        PanelCategoryCount
    };
    struct TrecPanelCategory {
        QToolButton* Header = nullptr;
        QWidget* Body = nullptr;
    };
    void OperationPanel_CreateControls();
    void OperationPanel_ExpandCategory(int32_t AIndex);
    bool OperationPanel_CategoryIsExpanded(int32_t AIndex) const;
    void OperationPanel_MoveTo(bool bRight);
    QPointer<QDockWidget> Panel;
    QToolButton* sbtnPanelMoveToAnotherSide = nullptr;
    std::array<TrecPanelCategory, PanelCategoryCount> FPanelCategories{};
    QPointer<TNvx4FormOperatingInstruction> FOperatingInstructionForm;
    QPointer<TFormNvx4HealthCheckup> FHealthCheckupForm;
    QPointer<TFormNvx4QuickStart> FQuickStartForm;
    QString FIntroductionPageAddress;
    QString FOnlineOCRPageAddress;
    // The message boxes of the platform layer as they were before this window.
    TQkMyUtilsWindows::TMessageBoxHandler FPreviousMessageBoxHandler;
    bool FbMessageBoxHandlerInstalled = false;
};

// The per-user lock file through which running copies see each other;
// answers the one it replaces (tests use a lock of their own).
QString Shell_SetInstanceLockFileName(const QString& AFileName);
