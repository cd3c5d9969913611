// The main window's document commands: loading, new, open, save, save as,
// the question about unsaved work, new documents made from score text and
// the paper written into a document, the file dialogs, the demo songs, the
// start-up document and dropped files.

#include "frmNvx4Main.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.SettingsItems.h"
#include "Nvx4.ShellServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int32_t UndoRedoCapacity = 30;
// Counted in UTF-16 units, as QString::left counts; the trailing slash that FolderOf adds is part
// of the 250.
constexpr int32_t MaxFolderLength = 250;

// The name shown to the user and the pattern are parted by a bar. The string is built at the first
// call and shared by the open and save-as dialogs.
const QString& NvxabcFilter()
{
    static const QString filter = QStringLiteral("Tonlet文档 (*.nvxabc)|*.nvxabc");
    return filter;
}

// The folder of a file, with its trailing "/", cut to what the stored
// folders hold.
QString FolderOf(const QString& AFileName)
{
    // absolutePath drops the file's name and resolves a relative one against the current folder:
    // "C:/Scores/a.nvxabc" gives "C:/Scores/".
    return (QFileInfo(AFileName).absolutePath() + u'/').left(MaxFolderLength);
}

// ShowMissingFontsMessage puts one line per entry between head and tail. Those lines end in CRLF,
// so the CRLF that opens the tail leaves an empty line after the list.
const char16_t MissingFontsHead[] = u"此文档中的下列字体在本机当中不存在：\r\n\r\n";
const char16_t MissingFontsTail[] =
    u"\r\n上述字体已被替换为默认字体：Arial\r\n\r\n解决办法：\r\n(1)不作任何处理. 副作用是某些文字可能不是想要的字体.\r\n"
    u"(2)在“编辑菜单-->设置文本字体”当中，设成本机当中的已有字体.\r\n(3)网络下载安装需要的字体.";

// %.1f takes the size in MB and %s the path; ConfirmOpenBigFile must pass them in this order, the
// first as a floating-point number.
const char16_t BigFileQuestion[] =
    u"此文件大小为 %.1f MB，远大于乐谱文档的一般大小(一千页的乐谱约为 2 MB)，可能不是乐谱文档。\r\n\r\n"
    u"打开它可能需要很长时间并占用大量内存。\r\n\r\n%s\r\n\r\n是否继续打开？";

} // namespace

// Trims the title, then replaces characters one for one: "A/B: C" becomes "A_B_ C". A blank title
// gives an empty string, for which AutoGetFileName puts in its default name.
QString FileNameFromSongTitle(const QString& ATitle)
{
    // A title becomes a file's name (the proposal of save as, the auto-save
    // copies): a character no file name may hold would make another path.
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    // Trimming comes first, so a line break or tab at either end disappears; the loop below would
    // turn it into an underscore.
    QString name = ATitle.trimmed();
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            c = u'_';
    return name;
}

// Used by the load, open and start-up paths alike. The path stands on a line of its own with the
// platform's separators, backslashes on Windows.
QString OpenFileFailedText(const QString& AFileName)
{
    return QString::fromUtf16(OpenFileFailedMessage) + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(AFileName);
}

// ===========================================================================
// Loading
// ===========================================================================

bool TFormNvx4Main::ConfirmOpenBigFile(const QString& AFileName, qint64 ABytes)
{
    // Dividing by a double keeps the fraction for %.1f: 5767168 bytes give 5.5. The answer yes
    // returns true and lets LoadFile go on.
    return GetDialogProvider().MyYesNoBox(
        Format(BigFileQuestion, ABytes / (1024.0 * 1024.0), QDir::toNativeSeparators(AFileName)), QString());
}

// Qt keeps override cursors on a stack, so a call with true must be matched by one call with
// false, or the wait cursor stays. LoadFile does so on its failing and on its succeeding path.
void TFormNvx4Main::ShowWaitPanel(bool bShow)
{
    // Created at first use and then kept for later loads.
    if (!FpnlWait)
        CreateWaitPanel();
    if (!bShow) {
        FpnlWait->hide();
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FpnlWait->raise();
    FpnlWait->show();
    // The work that follows holds the GUI thread: the panel is painted now.
    FpnlWait->repaint();
}

// Replaces the open document without asking about unsaved work: apart from the start-up path,
// callers go through CheckIfOpenFileIsModified first. With a file name the text is read and
// checked before the editor is touched, so a return of false leaves the open document as it was.
// FileName_Template and bSaveAs count only when FileName is empty.
bool TFormNvx4Main::LoadFile(const QString& FileName, const QString& FileName_Template, bool bSaveAs,
                             bool bNeedAutoSave)
{
    if (!ABCSynRichEdit)
        return false;
    if (!FileName.isEmpty()) {
        const QFileInfo info(FileName);
        if (!info.isFile())
            return false;
        // The question comes before anything is read; a refusal returns false with no further
        // message.
        if (info.size() > BigDocumentFileBytes && !ConfirmOpenBigFile(FileName, info.size()))
            return false;
        // Kept in a variable so that showing and hiding the panel follow the same decision.
        const bool bWait = info.size() > WaitPanelFileBytes;
        if (bWait)
            ShowWaitPanel(true);
        // Read once; what is not a score document changes nothing: its text
        // under the file's name would overwrite the file on the next save.
        QString text;
        if (ABCDocument_Load(FileName, text) != TNvx4DocumentReadStatus::Score) {
            // Taken down before the message, which would otherwise appear under the wait cursor.
            if (bWait)
                ShowWaitPanel(false);
            GetDialogProvider().ShowMessage(OpenFileFailedText(FileName), QString());
            return false;
        }
        // The solo part is kept in the application's options and not in the document, so it is
        // reset before the new score is built. A file refused above leaves it alone.
        GetApplicationOptions().MakeBufferOptions.InitializeSoloPart();
        FEditor->CreateNewDoc_FromABCText(text);
        if (bWait)
            ShowWaitPanel(false);
        // Reached after a successful load, so a file that failed enters neither the recent files
        // nor the remembered folder.
        RecentFiles_AddAndRebuildMenus(FileName);
        GetReferences().FileLocationInfo.Path_Nvxabc = FolderOf(FileName);
    } else {
        GetApplicationOptions().MakeBufferOptions.InitializeSoloPart();
        FEditor->LoadFile(QString(), FileName_Template, bSaveAs);
        RecentFiles_UncheckAll();
    }
    // A document made from a template passes an empty name here, so its first save asks for a name
    // instead of writing over the template.
    FinishDocumentLoad(FileName, bNeedAutoSave);
    return true;
}

// The common end of LoadFile and of the documents made from score text. It must run after the
// editor holds the new document, since the title font flag and the missing fonts are read from it.
void TFormNvx4Main::FinishDocumentLoad(const QString& FileName, bool bNeedAutoSave)
{
    INvx4ShellServices& services = ShellServices();
    GetReferences().bTitleBlockLargeFont = ABCSynRichEdit->IsNewNvxFileVersion();
    services.MissingTempoWarning_Rearm();
    MySetFocus();
    // From here on IsDemoSong, Operation_SaveFile and AutoGetFileName go by the new name; empty
    // means that the document has no file yet.
    FileNameOpened = FileName;
    UpdateFormCaption();
    ShowMissingFontsMessage();
    services.FloatTool_UpdateTextSymbols();
    // The full check (27 ms on a 100-page score) runs with every load only
    // while the report is on screen; off screen it waits until it is shown.
    if (FHealthCheckupForm && !FHealthCheckupForm->isVisible())
        FHealthCheckupForm->SetOutOfDate(true);
    else
        HealthCheckup_UpdateReportIfShown();
    SetLyricLockMode(llmAuto);
    // A document without a name is not auto-saved here, whatever the caller asked for.
    if (bNeedAutoSave && !FileName.isEmpty())
        AutoSave();
}

void TFormNvx4Main::ShowMissingFontsMessage()
{
    const TNvx4ABCBuffer* buffer = ABCSynRichEdit->GetABCBuffer();
    if (!buffer || buffer->FontsCheckInfoArray.empty())
        return;
    QString text = QString::fromUtf16(MissingFontsHead);
    const QStringList& usages = ABC_FontUsageDisplayNames();
    // Both places are filled in one pass, so a family name that itself holds "%2" stays as it is.
    // QStringList::value gives an empty string for a usage outside the list.
    for (const TrecNvx4FontCheckInfoItem& item : buffer->FontsCheckInfoArray)
        text += QStringLiteral("%1, 用于: %2\r\n").arg(item.FamilyName, usages.value(item.FontUsage));
    GetDialogProvider().ShowMessage(text + QString::fromUtf16(MissingFontsTail), QString());
}

// Tries three things in turn: the file named on the command line, the practice song at a first
// run, and a blank document. ACommandLineName comes back filled only when that file was really
// loaded.
void TFormNvx4Main::OpenStartupDocument(QString& ACommandLineName)
{
    ACommandLineName.clear();
    // A command line set on the form takes the place of the process's own arguments; mid(1) drops
    // the program's path from the latter.
    const QStringList arguments = FCommandLine.isEmpty() && QCoreApplication::instance()
                                      ? QCoreApplication::arguments().mid(1)
                                      : FCommandLine;
    // Of several score files the last one wins. A missing file or a folder is reported unless the
    // argument starts with "-", as a switch does; an existing file of another kind is passed over
    // in silence.
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (IsNvxabcFile(argument) && info.isFile())
            ACommandLineName = info.absoluteFilePath();
        else if (!argument.startsWith(u'-') && (!info.exists() || info.isDir()))
            GetDialogProvider().ShowMessage(OpenFileFailedText(info.absoluteFilePath()), QString());
    }
    // A document the user named wins over the practice song: a first run after an update
    // that opened something else would look as if the user's file had been lost.
    if (!ACommandLineName.isEmpty() && LoadFile(ACommandLineName, QString(), true, true))
        return;
    ACommandLineName.clear();
    if (IsFirstRun() && OpenPracticeSong())
        return;
    LoadFile(QString(), QString(), true, true);
}

bool TFormNvx4Main::OpenPracticeSong()
{
    const QString demo = DemoSongs_GetFileName(0);
    // A missing song gives false without a message, and OpenStartupDocument falls back to the
    // blank document. The empty name must be caught before LoadFile, which takes it as a request
    // for a blank document and would report success.
    FbPracticeSongOpened = !demo.isEmpty() && QFileInfo(demo).isFile() && LoadFile(demo, QString(), true, true);
    return FbPracticeSongOpened;
}

// ===========================================================================
// Documents made from score text
// ===========================================================================

bool TFormNvx4Main::Operation_CreateNewDoc_FromTitleAndABCText(const TrecNvx4SectionTitleBuffer& TitleBlock,
                                                               const QString& ABCText_SectionVoice)
{
    // A cancelled question or a failed save ends here, before the open document is replaced.
    if (!ABCSynRichEdit || !CheckIfOpenFileIsModified())
        return false;
    QString titleText = TitleBlock.ToABCText(false);
    titleText.chop(1); // its last line's CR: the new document ends each line itself
    GetApplicationOptions().MakeBufferOptions.InitializeSoloPart();
    FEditor->CreateNewDoc_FromABCText(
        TNvx4ABCBuffer::CreateNewDoc_FromTitleSectionAndVoiceSction(titleText, ABCText_SectionVoice));
    RecentFiles_UncheckAll();
    FinishDocumentLoad(QString(), false);
    return true;
}

bool TFormNvx4Main::Operation_CreateNewDoc_FromTitleAndABCText_2(const QString& ASongTitle,
                                                                 const TrecNvx4KeySignature& AKey,
                                                                 const QString& ABCText_SectionVoice, float ATempo,
                                                                 const TrecNvx4Meter& AMeter)
{
    TrecNvx4SectionTitleBuffer title;
    // The meter goes before the tempo here, the other way round from this method's own parameters.
    title.InitializeFromTitleAndKeyAndMeterAndTempo(ASongTitle, AKey, AMeter, ATempo);
    return Operation_CreateNewDoc_FromTitleAndABCText(title, ABCText_SectionVoice);
}

// Writes the paper into the open document by one of two paths built on the same planner: RunEdit,
// for an edit that can be undone, or a direct ReplaceText, which needs its own redraw. A parameter
// that fails Check changes nothing.
bool TFormNvx4Main::_Operation_SetupPaper(const TrecNvx4DocOptionsParam_Paper& Param_Paper, bool /*bShowMessage*/,
                                          bool bAddUndoItem)
{
    if (!FEditor || !Param_Paper.Check())
        return false;
    TrecNvx4ABCParseInfo_OptionItem item;
    item.Initialize_Paper();
    item.Param_Paper = Param_Paper;
    // The planner fills the plan and reports whether it succeeded; the model it reads is const. It
    // holds item by reference, so it must not outlive this call.
    const auto planner = [&item](const TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.GetABCBuffer().SectionOptions_EditItem(item, APlan.SingleItem());
    };
    bool bDone = false;
    if (bAddUndoItem) {
        bDone = FEditor->RunEdit(true, planner) == erApplied;
    } else if (TNvx4SimpleBuffer* model = GetSimpleBuffer()) {
        TrecNvx4EditPlan plan;
        bDone = planner(*model, plan);
        if (bDone) {
            ABCSynRichEdit->ReplaceText(plan.Items);
            Redraw(false);
        }
    }
    UpdateFormCaption();
    return bDone;
}

// ===========================================================================
// New, open, save
// ===========================================================================

bool TFormNvx4Main::CheckIfOpenFileIsModified()
{
    // True means that the caller may replace the document: there is nothing to lose, the work was
    // saved, or the user gave it up.
    if (!ABCSynRichEdit || !ABCSynRichEdit->GetModified())
        return true;
    switch (GetDialogProvider().ShowFormQuerySave()) {
    // The save's own result is passed on: a refused demo song, a cancelled save-as or a failed
    // write stops the caller, and the work stays open.
    case mrYes: return Operation_SaveFile();
    case mrNo: return true;
    default: return false;
    }
}

bool TFormNvx4Main::Operation_NewFile()
{
    if (!ABCSynRichEdit || !CheckIfOpenFileIsModified())
        return false;
    TrecNvx4FormInfo_NewFile info;
    if (!GetDialogProvider().ShowFormNewFile(info))
        return false;
    // Choices 1 and 2 pass the picked file as the template and not as FileName, so the new
    // document has no file of its own; they differ in bSaveAs. A picked file that is gone returns
    // false. Any other choice goes on to the blank document below.
    switch (info.Choice) {
    case 1:
        return QFileInfo(info.Template_FileName).isFile() && LoadFile(QString(), info.Template_FileName, true, true);
    case 2:
        return QFileInfo(info.Another_FileName).isFile() && LoadFile(QString(), info.Another_FileName, false, true);
    default: break;
    }
    LoadFile(QString(), QString(), true, true);
    // The paper and title block of the dialog written into the new document
    // as one edit, but modified only when the title was changed.
    TrecNvx4ABCParseInfo_OptionItem paper = OptionItem_FromDocOptions(soitPaper, GetDocOptions());
    // The item was taken from the new document's options, after the load; its paper values now
    // give way to those of the dialog.
    paper.Param_Paper = info.Blank_PaperSetup.Value;
    const bool bApplied = FEditor->EditSettingsItems(OptionItems_Changed({paper}), {}, &info.Blank_TitleSetup);
    if (bApplied)
        ABCSynRichEdit->MyUpdateModifiedStatus(info.bTitleChanged);
    UpdateFormCaption();
    return true;
}

// An empty NewFile brings up the dialog; a given name, as from DropFiles, skips it. Unsaved work
// is settled before the user is asked to pick a file.
bool TFormNvx4Main::Operation_OpenFile(const QString& NewFile)
{
    if (!ABCSynRichEdit || !CheckIfOpenFileIsModified())
        return false;
    const QString name = NewFile.isEmpty() ? ShowOpenNvxFileDialog() : NewFile;
    if (name.isEmpty())
        return false;
    // LoadFile returns false in silence for a missing file, so the message comes from here.
    if (!QFileInfo(name).isFile()) {
        GetDialogProvider().ShowMessage(OpenFileFailedText(name), QString());
        return false;
    }
    return LoadFile(name, QString(), true, true);
}

bool TFormNvx4Main::IsDemoSong() const { return DemoSongs_IsDemoFile(FileNameOpened); }

// Writes the text; a failure says why and leaves the document modified.
bool TFormNvx4Main::WriteDocument(const QString& AFileName)
{
    if (ABCSynRichEdit->SaveFile(AFileName, true))
        return true;
    QString text = QString::fromUtf16(SaveFileFailedMessage);
    // The reason is added when the editor gives one; without it the general message stands alone.
    if (!ABCSynRichEdit->GetLastSaveError().isEmpty())
        text += QStringLiteral("\r\n\r\n") + ABCSynRichEdit->GetLastSaveError();
    GetDialogProvider().ShowMessage(text, QString());
    return false;
}

void TFormNvx4Main::AfterDocumentWritten()
{
    AutoSave();
    WarningWhenSaveBigDoc();
}

bool TFormNvx4Main::Operation_SaveFile()
{
    if (!ABCSynRichEdit)
        return false;
    if (IsDemoSong()) {
        GetDialogProvider().ShowMessage(QString::fromUtf16(DemoSongSaveRefusedMessage), QString());
        return false;
    }
    if (FileNameOpened.isEmpty()) {
        bool bSaved = false;
        // Both results are needed: Operation_SaveAs returns true once a name was chosen, even if
        // the write failed, and bSaved tells whether the text was written.
        return Operation_SaveAs(QString(), bSaved) && bSaved;
    }
    const bool bWritten = WriteDocument(FileNameOpened);
    UpdateFormCaption();
    if (bWritten)
        AfterDocumentWritten();
    return bWritten;
}

bool TFormNvx4Main::Operation_SaveAs(const QString& InitFileName, bool& bSaveSuccessful)
{
    // Set first, so the caller reads false after an early return.
    bSaveSuccessful = false;
    if (!ABCSynRichEdit)
        return false;
    // The proposal's own folder is dropped and the last used one put before it: with
    // "D:/a/Song.nvxabc" open and "E:/b/" remembered, the dialog starts with "E:/b/Song".
    const QString proposed = QFileInfo(InitFileName.isEmpty() ? AutoGetFileName(QString()) : InitFileName).fileName();
    const QString chosen = ShowSaveAsNvxFileDialog(GetReferences().FileLocationInfo.Path_Nvxabc + proposed);
    if (chosen.isEmpty())
        return false;
    bSaveSuccessful = WriteDocument(chosen);
    // The chosen name holds even after a failed write; the document stays
    // modified, so the next save tries there again.
    FileNameOpened = chosen;
    RecentFiles_AddAndRebuildMenus(chosen);
    UpdateFormCaption();
    GetReferences().FileLocationInfo.Path_Nvxabc = FolderOf(chosen);
    AfterDocumentWritten();
    return true;
}

// With a file open the result keeps its folder and changes the last suffix: "D:/a/My.Song.nvxabc"
// and ".mid" give "D:/a/My.Song.mid". Without one it is a bare name with no folder, made from the
// score's title.
QString TFormNvx4Main::AutoGetFileName(const QString& ExtName) const
{
    if (!FileNameOpened.isEmpty()) {
        const QFileInfo info(FileNameOpened);
        return info.path() + u'/' + info.completeBaseName() + ExtName;
    }
    QString title;
    // No editor or no buffer leaves the title empty, and the default name steps in.
    if (const TNvx4ABCBuffer* buffer = ABCSynRichEdit ? ABCSynRichEdit->GetABCBuffer() : nullptr)
        title = FileNameFromSongTitle(buffer->Section_Title.Buffer.GetTitleText(true, true));
    return (title.isEmpty() ? QStringLiteral("新建文档") : title) + ExtName;
}

// ===========================================================================
// File dialogs
// ===========================================================================

namespace {

// The open dialog of one kind of file (ADefaultExt completes a typed name);
// the chosen file's folder becomes the kind's last folder (AFolder).
QString ShowOpenDialog(const QString& ATitle, const QString& AFilter, const QString& ADefaultExt, QString& AFolder)
{
    TrecNvx4FileDialogInfo info;
    info.Title = ATitle;
    info.InitialDir = AFolder;
    info.Filter = AFilter;
    info.DefaultExt = ADefaultExt;
    info.Name = QStringLiteral("OpenFileDialog");
    const QString chosen = GetDialogProvider().ShowOpenFileDialog(info);
    // AFolder refers to the caller's remembered folder; a cancelled dialog leaves it unchanged.
    if (!chosen.isEmpty())
        AFolder = FolderOf(chosen);
    return chosen;
}

} // namespace

QString TFormNvx4Main::ShowOpenNvxFileDialog()
{
    return ShowOpenDialog(QStringLiteral("打开文档"), NvxabcFilter(), QStringLiteral("nvxabc"),
                          GetReferences().FileLocationInfo.Path_Nvxabc);
}

QString TFormNvx4Main::ShowOpenMidiFileDialog()
{
    // The default extension is that of the files it lists: a name typed
    // without one means a MIDI file, never a document.
    return ShowOpenDialog(QStringLiteral("选择Midi文件"), QStringLiteral("Midi文件 (*.mid)|*.mid"), QStringLiteral("mid"),
                          GetReferences().FileLocationInfo.Path_Midi);
}

QString TFormNvx4Main::ShowSaveAsNvxFileDialog(const QString& InitFileName)
{
    TrecNvx4FileDialogInfo info;
    info.Title = QStringLiteral("文档另存为");
    const QFileInfo init(InitFileName);
    // The slash test matters: for a bare name QFileInfo::dir() is the current folder, which
    // exists, and the dialog would open there instead of in the user's document folder.
    info.InitialDir = InitFileName.contains(u'/') && init.dir().exists() ? init.absolutePath() + u'/' : UserDocFolder();
    info.FileName = init.fileName();
    info.Filter = NvxabcFilter();
    info.DefaultExt = QStringLiteral("nvxabc");
    info.Name = QStringLiteral("SaveAsFileDialog");
    QString chosen = GetDialogProvider().ShowSaveFileDialog(info);
    if (chosen.isEmpty())
        return chosen;
    // "Song" gets the extension; "Song.v2" stays as it is, because it has a suffix already.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1String(NvxabcFileExt);
    GetReferences().FileLocationInfo.Path_Nvxabc = FolderOf(chosen);
    return chosen;
}

// ===========================================================================
// Demo songs and dropped files
// ===========================================================================

void TFormNvx4Main::LoadDemoFile(const QString& ADemoFileName)
{
    const QString file = DemoSongs_GetFileNameFromName(ADemoFileName);
    // The file is looked for before the question about unsaved work, so a missing demo costs the
    // user no decision.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        GetDialogProvider().ShowMessage(QStringLiteral("没有找到文件:\r\n%1").arg(file), QString());
        return;
    }
    if (CheckIfOpenFileIsModified())
        LoadFile(file, QString(), true, true);
}

void TFormNvx4Main::OnDemoSongsItemClick(int32_t AItemIndex)
{
    const QString file = DemoSongs_GetFileName(AItemIndex);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        GetDialogProvider().ShowMessage(QStringLiteral("文件不存在：%1").arg(file), QString());
        return;
    }
    if (!CheckIfOpenFileIsModified())
        return;
    if (LoadFile(file, QString(), true, true))
        RecentFiles_AddAndRebuildMenus(file);
    else
        RecentFiles_UncheckAll();
}

void TFormNvx4Main::DropFiles(const QStringList& AFileNames)
{
    // The first name alone counts, and its extension decides between opening and MIDI import;
    // other kinds of files are passed over.
    if (AFileNames.isEmpty())
        return;
    // The whole path: a path cut short names another file or none.
    const QString& name = AFileNames.constFirst();
    if (IsNvxabcFile(name))
        Operation_OpenFile(name);
    else if (IsMidFile(name))
        Operation_ImportFromMidiFile_FromFile(name);
}

bool TFormNvx4Main::Operation_OpenFileFromClipboard()
{
    QString name;
    // The clipboard may have no data or hold something other than files; name then stays empty and
    // the message below follows.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && urls.constFirst().isLocalFile() && IsNvxabcFile(urls.constFirst().toLocalFile()))
            name = urls.constFirst().toLocalFile();
    }
    if (name.isEmpty()) {
        GetDialogProvider().ShowMessage(QStringLiteral("Windows剪贴板当中没有nvxabc文件！"), QString());
        return false;
    }
    // The question about unsaved work comes after a usable file was found and before the load that
    // replaces the document.
    return CheckIfOpenFileIsModified() && LoadFile(name, QString(), true, true);
}
