// The main window's creation, first activation and close, its controls and
// command items, and the events of its controls.

#include "frmNvx4Main.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Application.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "Nvx4.CrashGuard.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.InstanceClipboard.h"
#include "Nvx4.ShellServices.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Brings the main window up in two steps, runs it and takes it down again. FormCreate builds the
// controls, editor, services and command items and sets FbCreated last; FormActivate then runs
// once, on the first activation or show, to take the instance lock, open the startup document and
// restore the layout. Both steps read the application options, which closing writes back from the
// live windows. Events of the controls are translated here and handed to the editor, the score
// mouse or the drawing code. The destructor undoes the hooks of FormCreate and relies on FbCreated
// to know whether there are any.
constexpr int GeneralTimerIntervalMs = 1000;
constexpr int MaxFormWidth = 1266;
constexpr int DesignedFormHeight = 800;
constexpr int WaitPanelWidth = 300;
constexpr int WaitPanelHeight = 80;

const char16_t ProgramFolderInSystemFolderMessage[] =
    u"发现程序被安装到了系统目录(Program Files)当中！\r\n\r\n"
    u"安装到Program Files文件夹当中会带来很大的副作用，严重时将会导致程序无法正常运行。\r\n\r\n"
    u"强烈建议重新安装到其他文件夹当中，特别推荐安装到C盘以外的位置。\r\n\r\n"
    u"如果只能安装到C盘，那么推荐安装到C盘根目录下，比如C:\\NVX\\。\r\n\r\n程序即将关闭.";
const char16_t ProgramFolderNotWritableMessage[] =
    u"发现程序安装文件夹不具有修改权限！\r\n\r\n请重新安装到其他文件夹当中，确保安装文件夹具有修改权限.\r\n\r\n程序即将关闭.";
const char16_t OtherInstanceMessage[] =
    u"警告：检测到已经有Tonlet程序在运行！\r\n\r\n"
    u"多个Tonlet程序同时运行可能会带来一些副作用, 严重时会导致文档内容、程序选项以及自动保存功能错乱失效.\r\n\r\n"
    u"建议只保留一个Tonlet程序运行，将其他的关闭掉.\r\n\r\n"
    u"注意：不要两个Tonlet程序都打开同一个文档！";
const char16_t FirstRunMessage[] =
    u"发现这是您第一次运行本软件，\r\n已经为您自动打开了一首练习曲供您练习。\r\n\r\n"
    u"如果想新建空白文档，可以点击“新建”按钮，或者直接按快捷键Ctrl+N。\r\n\r\n"
    u"另: 假如您使用的是笔记本电脑，当需要按F1到F12键时，有可能需要加按Fn键才行。\r\n"
    u"比如说：按Fn+F3才相当于真正的F3。如果直接按F3，有可能是调整音量或者调整亮度之类。";

// A function-local static shared by the setter and CurrentInstanceLockFileName. An empty string
// means that no override is set.
QString& InstanceLockFileName()
{
    static QString name;
    return name;
}

// The per-user lock: in the user's runtime folder, else the temporary one
// with the user's name in the file name.
QString DefaultInstanceLockFileName()
{
    // Where the platform has a runtime folder, the plain file name is enough because that folder
    // belongs to one user. The temporary folder may be shared, so there the user's name keeps two
    // users from blocking each other.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/Tonlet.lock");
    return QDir::tempPath() + QStringLiteral("/Tonlet-%1.lock").arg(qEnvironmentVariable("USER"));
}

// The lock file in use: the one set for tests, else the user's.
QString CurrentInstanceLockFileName()
{
    const QString name = InstanceLockFileName();
    return name.isEmpty() ? DefaultInstanceLockFileName() : name;
}

// Both corners of the rectangle lie on the screen (0 <= x < width, 0 <= y < height).
bool RectIsOnScreen(const QPoint& APos, const QSize& ASize)
{
    // Only the primary screen counts, measured from its origin at 0,0. The far corner is position
    // plus size: on a screen 1920 wide, x 900 with width 1000 gives 1900 and passes, while x 1000
    // gives 2000 and fails. With no screen the answer is false, so callers fall back to their
    // default placement.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize area = screen->size();
    const auto inside = [&area](int x, int y) { return x >= 0 && x < area.width() && y >= 0 && y < area.height(); };
    return inside(APos.x(), APos.y()) && inside(APos.x() + ASize.width(), APos.y() + ASize.height());
}

} // namespace

// Returns the former override so that a caller can put it back. It has to be called before the
// first activation, because the lock is taken and the clipboard folder is derived from this name
// there.
QString Shell_SetInstanceLockFileName(const QString& AFileName)
{
    QString previous = InstanceLockFileName();
    InstanceLockFileName() = AFileName;
    return previous;
}

// ===========================================================================
// Creation
// ===========================================================================

TFormNvx4Main::TFormNvx4Main(QWidget* AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("FormNvx4Main"));
    setWindowTitle(QStringLiteral("Tonlet"));
}

TFormNvx4Main::~TFormNvx4Main()
{
    // The quick-start window has no owner: it goes with this window.
    delete FQuickStartForm;
    // FormCreate either finished or was refused before it installed any hook. In the second case
    // the saved handlers and services were never filled, and putting them back would overwrite the
    // real ones with empty values.
    if (!FbCreated)
        return;
    if (tmrGeneral)
        tmrGeneral->stop();
    // The copies handed over are written before the window goes.
    FAutoSaveWorker.reset();
    // The installed handler captures this window, so it must be replaced before the window is
    // gone.
    Application_SetExceptionHandler(std::move(FPreviousAppExceptionHandler));
    CrashGuard_Prepare({});
    ShellServices().ToolWindows_Free();
    // The document and the controls go before the font and the drawing
    // target they use; the editor puts back the model service it installed.
    FEditor.reset();
    // This pointer refers to an object inside the editor and dangles once the editor is reset.
    // Null is what GetSimpleBuffer and ScorePanelEventHandler test for, so late events of the
    // score panel find no model and return.
    ABCSynRichEdit = nullptr;
    RemoveModelServices();
    // Qt would delete the panel as a child, but only in the base class destructor, after the font
    // and the drawing target below are gone. Deleting it here keeps the order, and the null
    // afterwards is what the accessors check.
    delete ScorePanel;
    ScorePanel = nullptr;
    ShellServices().Melody_Free();
    if (FbMessageBoxHandlerInstalled)
        TQkMyUtilsWindows::SetMessageBoxHandler(FPreviousMessageBoxHandler);
    GMusicFont().reset();
    DestGraphics_Restore();
}

// Returns false when the program folder is refused; FbCreated then stays false, and activation,
// saving and the destructor skip their work. The order of the steps matters: options are loaded
// before anything reads them, the score panel exists before the editor's mouse and key handling,
// and the actions exist before the menus and toolbars.
bool TFormNvx4Main::FormCreate()
{
    CreateWorkArea();
    QGuiApplication::setApplicationName(QStringLiteral("Tonlet"));
    QGuiApplication::setApplicationVersion(QStringLiteral("6.20"));

    SetProgramFolder(ProgramFolder_FromExecutable());
    if (!CheckProgramFolder(true)) {
        // Queued so that the quit is handled once the event loop runs; a direct call made before
        // the loop has started would have no effect.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
    AtTime_Startup.start();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(GetDefaultMainFormWidth(), std::min(screen->availableGeometry().height(), DesignedFormHeight));

    // From here on the steps read the loaded options, such as the input method mode, the playback
    // choice and the hiding of auxiliary information. A failed load is reported to the user, and
    // startup goes on.
    if (!ApplicationOptions_LoadAtStartup())
        GetDialogProvider().ShowMessage(QString::fromUtf16(ApplicationOptionsResetMessage), QString());
    GetDocOptions().SetToDefault();
    RebuildPureNoteStyles();
    try {
        GMusicFont() = std::make_unique<TNvx4MusicFont>();
    } catch (...) {
        // A font that cannot be set up leaves the default glyphs.
    }
    setWindowTitle(QStringLiteral("Tonlet"));
    // The compile measures text on this target until the score view first
    // draws; it measures in millimetres, as the view's target does.
    DestGraphics_SetForDrawing(TGPGraphics::CreateForMeasuring());

    ScorePanel = new TQkScorePanel(TabSheetScore, [this](TQkScorePanel& ASender, TrecNvx4ScorePanelEventInfo& AInfo) {
        ScorePanelEventHandler(ASender, AInfo);
    });
    ScorePanel->setObjectName(QStringLiteral("ScorePanel"));
    TabSheetScore->layout()->addWidget(ScorePanel);
    // Done before the editor is made, since the editor installs a model service of its own on top.
    // The destructor unwinds in the opposite order: first the editor, then RemoveModelServices.
    InstallModelServices();
    FEditor = std::make_unique<Editor>(this);
    FAutoSaveWorker = std::make_unique<TNvx4AutoSaveWorker>();
    // Added to the editor's services, keeping the others.
    TNvx4EditorServices editorServices = FEditor->SetServices({});
    editorServices.UsageInfo_IncNotesEntered = [] { UsageInfo_IncNotesEntered(); };
    FEditor->SetServices(std::move(editorServices));
    // The former handler is kept for the destructor, which moves it back into place.
    FPreviousAppExceptionHandler =
        Application_SetExceptionHandler([this](const QString& AMessage) { AppException(AMessage); });
    // Holds a reference to the editor, so it can only be made after it.
    FScoreMouse = std::make_unique<TNvx4ScoreMouse>(*FEditor);
    // A borrowed pointer: the editor owns the text object, and the destructor clears the pointer
    // when the editor goes.
    ABCSynRichEdit = &FEditor->GetRichEdit();
    QPlainTextEdit* textView = ABCSynRichEdit->CreateView(TabSheetABCText);
    TabSheetABCText->layout()->addWidget(textView);
    FTextView = textView;
    // The filter lets TextViewKeyDown offer each key press to the editor before the text view
    // handles it.
    textView->installEventFilter(this);
    ScorePanel->SetKeyHandler(
        [this](TQkScorePanel&, TrecKeyMessage& AMessage, QKeyEvent* AEvent) { ScorePanelKeyHandler(AMessage, AEvent); });
    connect(textView, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateStatusBar_ABCInfo(); });
    MySetImeModeFromOptions();

    CreateActions();
    CreateMenus();
    CreateDropdownMenus();
    CreateToolBars();
    OperationPanel_EmbedForms();
    InstallMessageBoxHandler();
    ShellServices().Melody_Create(GetApplicationOptions().Play.bUseDirectMusic);
    InstallPlaybackServices();
    // Files can be dropped anywhere on the tab area; the filter installed next receives the drag
    // and drop events in eventFilter.
    PageControlWorkArea->setAcceptDrops(true);
    PageControlWorkArea->installEventFilter(this);
    if (GetApplicationOptions().General.bHideAuxInfoWhenStartup)
        Operation_SetAuxInfoVisibleToNone(false);
    UpdateAuxInfoHMI();
    UpdateHMI_HighlightedMode();
    UpdateEditModeHMI();
    UpdatePopMenu();
    UpdateStatusBar_LyricLockMode();
    ToolWindows_Create();
    // Set last because it opens the gates: tab changes, first activation, saving the layout and
    // the full teardown are all skipped while it is false. Setting it earlier would let those run
    // against controls or services that do not exist yet.
    FbCreated = true;
    return true;
}

void TFormNvx4Main::CreateWorkArea()
{
    // A second call leaves the existing controls alone.
    if (PageControlWorkArea)
        return;
    PageControlWorkArea = new QTabWidget(this);
    PageControlWorkArea->setObjectName(QStringLiteral("PageControlWorkArea"));
    PageControlWorkArea->setTabPosition(QTabWidget::South);
    TabSheetScore = new QWidget(PageControlWorkArea);
    TabSheetScore->setObjectName(QStringLiteral("TabSheetScore"));
    TabSheetABCText = new QWidget(PageControlWorkArea);
    TabSheetABCText->setObjectName(QStringLiteral("TabSheetABCText"));
    for (QWidget* sheet : {TabSheetScore, TabSheetABCText}) {
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    PageControlWorkArea->addTab(TabSheetScore, QStringLiteral("简谱"));
    PageControlWorkArea->addTab(TabSheetABCText, QStringLiteral("文本"));
    PageControlWorkArea->setCurrentWidget(TabSheetScore);
    // Switching tabs during FormCreate does nothing, since the handler works with parts that are
    // made later.
    connect(PageControlWorkArea, &QTabWidget::currentChanged, this, [this] {
        if (FbCreated)
            PageControlWorkAreaChange();
    });
    setCentralWidget(PageControlWorkArea);
    CreateStatusBar();
}

void TFormNvx4Main::CreateStatusBar()
{
    for (int32_t i = 0; i < StatusBarPanelCount; ++i) {
        StatusBarPanels[i] = new QLabel(this);
        StatusBarPanels[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        // Panels 0 to 2 keep the width of their text; those from index 3 on get stretch 1 and
        // share the remaining width.
        statusBar()->addWidget(StatusBarPanels[i], i >= 3 ? 1 : 0);
    }
    SetInternalReadout(FbInternalReadout);
}

void TFormNvx4Main::InstallModelServices()
{
    TNvx4SimpleBufferServices services = SimpleBuffer_GetServices();
    // The whole set is copied before the change, so RemoveModelServices can restore it as it was.
    // The replacement differs in one entry only, a function that captures this window and
    // therefore must not outlive it.
    FPreviousModelServices = services;
    services.GetDocumentFileName = [this] { return FileNameOpened; };
    SimpleBuffer_SetServices(services);
}

void TFormNvx4Main::RemoveModelServices() { SimpleBuffer_SetServices(FPreviousModelServices); }

bool TFormNvx4Main::ProgramFolder_IsInsideSystemFolder(const QString& AFolder) const
{
    // The canonical path resolves symbolic links and relative parts, so a link that leads into the
    // system folder is recognised too. For a folder that does not exist Qt returns an empty path.
    return TQkMyUtilsWindows::IsUnderProgramFilesFolder(QFileInfo(AFolder).canonicalFilePath());
}

bool TFormNvx4Main::ProgramFolder_IsWritable(const QString& AFolder) const
{
    return TQkMyUtilsWindows::DirAcceptsNewFile(AFolder);
}

// Both tests run before any message, so a folder that fails both brings up two messages. The
// result needs both to pass: a writable folder inside the system folder is still refused. With
// bShowMessage false the method only answers.
bool TFormNvx4Main::CheckProgramFolder(bool bShowMessage)
{
    const QString& folder = GetProgramFolder();
    const bool bInside = ProgramFolder_IsInsideSystemFolder(folder);
    const bool bWritable = ProgramFolder_IsWritable(folder);
    if (bShowMessage && bInside)
        GetDialogProvider().ShowMessage(QString::fromUtf16(ProgramFolderInSystemFolderMessage), QString());
    if (bShowMessage && !bWritable)
        GetDialogProvider().ShowMessage(QString::fromUtf16(ProgramFolderNotWritableMessage), QString());
    return !bInside && bWritable;
}

void TFormNvx4Main::MySetImeModeFromOptions()
{
    // Values outside 1 to 7 leave the input method as it is. Inside the range, mode 3 for example
    // turns input methods on for the window and is then passed to the score panel, which must
    // already exist.
    const int32_t mode = GetApplicationOptions().ImeModeWhenStartup.Value;
    if (mode < 1 || mode > 7)
        return;
    // Modes 2 (closed) and 4 (disabled) keep input methods off.
    setAttribute(Qt::WA_InputMethodEnabled, mode != 2 && mode != 4);
    ScorePanel->MySetImeMode(mode);
}

// ===========================================================================
// Command items without a menu row (the menus: frmNvx4Main.Menus.cpp)
// ===========================================================================

QAction* TFormNvx4Main::AddAction(const QString& AName, const QString& ACaption, const QKeySequence& AShortcut,
                                  std::function<void()> AHandler, bool bCheckable)
{
    // The window owns the action and also carries it, so the shortcut works even when no menu or
    // toolbar shows the item. The handler hangs on triggered, not toggled: setting the check mark
    // from code does not run the command. FActions is keyed by name, so reusing a name redirects
    // lookups to the newer action while the older one stays on the window.
    auto* action = new QAction(ACaption, this);
    action->setObjectName(AName);
    action->setShortcut(AShortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(bCheckable);
    connect(action, &QAction::triggered, this, [AHandler = std::move(AHandler)] { AHandler(); });
    addAction(action);
    FActions[AName] = action;
    return action;
}

QAction* TFormNvx4Main::GetAction(const QString& AName) const
{
    // Uses find because indexing the map would insert an empty entry for an unknown name. Callers
    // get null for such a name.
    const auto it = FActions.find(AName);
    return it == FActions.end() ? nullptr : it->second;
}

void TFormNvx4Main::CreateActions()
{
    // Commands of the toolbars and their drop-downs that have no menu row.
    AddAction(QStringLiteral("mnuShowAuxInfoDefault"), QStringLiteral("缺省"), QKeySequence(),
              [this] { Operation_SetAuxInfoVisibleToDefault(); });
    AddAction(QStringLiteral("mnuShowAuxInfoNone"), QStringLiteral("全无"), QKeySequence(),
              [this] { Operation_SetAuxInfoVisibleToNone(true); });
    // The colour groups are radio items, tag -1 (the plain display) .. 3.
    const char16_t* groupCaptions[] = {u"原装素颜", u"碧海蓝天", u"绿水青山", u"粉色佳人", u"浓妆艳抹"};
    auto* groups = new QActionGroup(this);
    // The caption index is the group plus one: group -1 takes caption 0 and the name ending in
    // None, group 3 takes caption 4. The object names are lookup keys for GetAction, so their
    // spelling has to stay in step with other uses. The group number is also stored as the item's
    // data.
    for (int group = -1; group < 4; ++group) {
        QAction* item = AddAction(group < 0 ? QStringLiteral("DropdonwMenu_HighlightedModeGroup_None")
                                            : QStringLiteral("DropdonwMenu_HighlightedModeGroup_%1").arg(group),
                                  QString::fromUtf16(groupCaptions[group + 1]), QKeySequence(),
                                  [this, group] { HighlightedMode_SetGroup(group); }, true);
        item->setData(group);
        groups->addAction(item);
    }
}

// ===========================================================================
// First activation
// ===========================================================================

void TFormNvx4Main::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    // The first show counts as the first activation where the platform
    // reports none (offscreen).
    if (FbCreated && !FbActivated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFormNvx4Main::changeEvent(QEvent* AEvent)
{
    QMainWindow::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && FbCreated && !FbActivated)
        FormActivate();
}

bool TFormNvx4Main::OtherInstanceRunning()
{
    // A lock already held by this copy must not be taken for another one.
    if (FInstanceLock)
        return false;
    auto lock = std::make_unique<QLockFile>(CurrentInstanceLockFileName());
    // A lock left by a copy that crashed is taken over at once.
    lock->setStaleLockTime(0);
    // Does not wait. Only LockFailedError means that another copy holds the lock; other errors,
    // such as missing permission to create the file, count as no other copy, and startup goes on
    // without a lock. A lock that is obtained moves into the member and is held as long as the
    // window lives.
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError;
    FInstanceLock = std::move(lock);
    return false;
}

void TFormNvx4Main::StartInstanceClipboard()
{
    // The clipboard object is made once and before the editor's send function, which uses it
    // through this window. Setting another lock file name also moves the meeting folder, so a test
    // is kept apart from the user's running copies.
    if (FInstanceClipboard)
        return;
    // The copies of one user meet in the folder of their lock.
    FInstanceClipboard = std::make_unique<TNvx4InstanceClipboard>(
        QFileInfo(CurrentInstanceLockFileName()).absolutePath(),
        [this](const QByteArray& AFrame) { FEditor->MyCopyDataMsg(AFrame); });
    // SetServices returns the set it replaces, so an empty one is swapped in to get hold of the
    // current set. The full set with the added entry must go back, or the editor would lose its
    // other services.
    TNvx4EditorServices services = FEditor->SetServices({});
    services.SendClipboardToOtherCopies = [this](const QByteArray& AFrame) { FInstanceClipboard->SendToPeers(AFrame); };
    FEditor->SetServices(std::move(services));
}

bool TFormNvx4Main::IsFirstRun() const
{
    // True when there is no options file or when it is not newer than the program. Options written
    // at 10:00 and a program file dated 12:00 count as a first run, so installing a newer program
    // counts again; saving the options at close then ends that state. Equal times count as a first
    // run.
    const QFileInfo options(TrecNvx4ApplicationOptions::GetFileName());
    if (!options.exists())
        return true;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return options.lastModified() <= program.lastModified();
}

void TFormNvx4Main::FormActivate()
{
    // Reached from both showEvent and changeEvent, so it must tolerate repeated calls.
    if (!FbCreated || FbActivated)
        return;
    // Set before the work starts, because the dialogs below run their own event loop and change
    // the activation, which would otherwise enter this method again.
    FbActivated = true;
    FbOtherNVXRunningWhenFormActive = OtherInstanceRunning();
    StartInstanceClipboard();
    tmrGeneral = new QTimer(this);
    tmrGeneral->setObjectName(QStringLiteral("tmrGeneral"));
    tmrGeneral->setInterval(GeneralTimerIntervalMs);
    connect(tmrGeneral, &QTimer::timeout, this, [this] { tmrGeneralTimer(); });
    tmrGeneral->start();

    QString commandLineName;
    // Fills in the file name given on the command line; an empty name afterwards is one of the
    // conditions for the start window below.
    OpenStartupDocument(commandLineName);
    SetMenuItemCheckedFromReferences();
    // A reference into the live options, not a copy.
    const TrecNvx4ApplicationOptions_WindowsPosAndSize& layout = GetApplicationOptions().General.LastWindowsState;
    if (layout.bKeepLastWindowPosAndSizeWhenStartup)
        RestoreWindowPosAndSize();
    else
        PlaceFloatToolBesideMainWindow();
    if (layout.bKeepLastWindowPosAndSizeWhenStartup)
        OperationPanel_Restore(layout.LastStatus_MainForm.bShowPanel, layout.LastStatus_MainForm.bPanelPosIsRight,
                               layout.LastStatus_MainForm.bToggleToHealthCheck);
    else
        OperationPanel_Restore(true, false, false);
    // Hidden only if the layout is kept and the tool was stored as hidden. With the layout not
    // kept, it is shown whatever was stored.
    ShellServices().FloatTool_SetVisible(!layout.bKeepLastWindowPosAndSizeWhenStartup ||
                                         layout.LastStatus_FloatToolForm.bShow);
    Operation_SetViewScaleLevel(GetApplicationOptions().General.ViewScaleLevelWhenStartup);
    MySetFocus();
    // The lock was tested at the top, but the warning waits until the document and the layout are
    // in place.
    if (FbOtherNVXRunningWhenFormActive)
        GetDialogProvider().ShowMessage(QString::fromUtf16(OtherInstanceMessage), QString());
    const bool bCrashed = CheckAbnormalLastExit();
    // After an abnormal exit, or with a document on the command line, the start window stays away.
    ShowStartWorkWindowAtStartup(!bCrashed && commandLineName.isEmpty());
    ShowFirstRunMessage();
    CreateWaitPanel();
    UpdateStatusBar_ABCInfo();
}

void TFormNvx4Main::ShowStartWorkWindowAtStartup(bool bAllowed)
{
    // The permission from the caller, a run that is not the first and the user's option must all
    // agree.
    if (bAllowed && !IsFirstRun() && GetApplicationOptions().General.LastWindowsState.bShowStartWorkWindowWhenStartup)
        ShowStartWorkWindow();
}

void TFormNvx4Main::ShowFirstRunMessage()
{
    if (FbPracticeSongOpened)
        GetDialogProvider().ShowMessage(QString::fromUtf16(FirstRunMessage), QString());
}

void TFormNvx4Main::CreateWaitPanel()
{
    auto* panel = new QLabel(QStringLiteral("正在处理……"), this);
    panel->setObjectName(QStringLiteral("pnlWait"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    // Centred for the window's size at this moment, which is why it is made after the layout is
    // restored: a window of 1266 by 800 puts it at 483, 360.
    panel->setGeometry((width() - WaitPanelWidth) / 2, (height() - WaitPanelHeight) / 2, WaitPanelWidth,
                       WaitPanelHeight);
    panel->hide();
    FpnlWait = panel;
}

// ===========================================================================
// Window layout
// ===========================================================================

void TFormNvx4Main::RestoreWindowPosAndSize()
{
    // The main window first: a float tool without a stored place goes beside it.
    RestoreWindowPosAndSize_MainForm();
    RestoreWindowPosAndSize_FloatToolForm();
}

void TFormNvx4Main::RestoreWindowPosAndSize_FloatToolForm()
{
    INvx4ShellServices& services = ShellServices();
    if (!services.FloatTool_Exists())
        return;
    const TrecNvx4ApplicationOptions_LastStatus_FloatToolForm& stored =
        GetApplicationOptions().General.LastWindowsState.LastStatus_FloatToolForm;
    services.FloatTool_SetVisible(stored.bShow);
    // Only the position is stored, so the test uses the tool's present size. A stored place that
    // no longer fits the screen falls back to the place beside the main window.
    const QPoint size = services.FloatTool_GetSize();
    if (RectIsOnScreen(stored.Pos, QSize(size.x(), size.y())))
        services.FloatTool_SetPos(stored.Pos);
    else
        PlaceFloatToolBesideMainWindow();
}

void TFormNvx4Main::PlaceFloatToolBesideMainWindow()
{
    INvx4ShellServices& services = ShellServices();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!services.FloatTool_Exists() || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize size(services.FloatTool_GetSize().x(), services.FloatTool_GetSize().y());
    // Three places are tried in turn: right, left, then inside. QRect::right() is the last pixel,
    // hence the + 1. With an area of 0 to 1919 and a tool 200 wide, a frame from 100 to 1365 puts
    // it at 1366; a frame from 600 to 1865 would need 2066, so it goes left to 400.
    QPoint at(frame.right() + 1, frame.top());
    if (at.x() + size.width() > area.right() + 1)
        at.setX(frame.left() - size.width());
    // Neither side has room, as with a maximised window. The tool then lies over the frame's right
    // end, at 1720 for a frame ending at pixel 1919, just below the menu bar if there is one.
    if (at.x() < area.left()) {
        const QWidget* bar = menuWidget();
        at = QPoint(frame.right() + 1 - size.width(), bar ? bar->mapToGlobal(QPoint(0, bar->height())).y() : frame.top());
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A tool larger than the area is therefore aligned with its left or top edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    services.FloatTool_SetPos(at);
}

void TFormNvx4Main::RestoreWindowPosAndSize_MainForm()
{
    const TrecNvx4ApplicationOptions_LastStatus_MainForm& stored =
        GetApplicationOptions().General.LastWindowsState.LastStatus_MainForm;
    // The stored rectangle is not applied to a maximised window; when restored down, it has the
    // size that FormCreate gave it.
    if (stored.bMaximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // An empty or off-screen rectangle leaves the window where it is, with its default size.
    if (stored.Size.width() > 0 && stored.Size.height() > 0 && RectIsOnScreen(stored.Pos, stored.Size)) {
        move(stored.Pos);
        resize(stored.Size);
    }
}

void TFormNvx4Main::SaveWindowPosAndSize()
{
    // Nothing was set up after a refused program folder: no options to write.
    if (!FbCreated)
        return;
    TrecNvx4ApplicationOptions_WindowsPosAndSize& layout = GetApplicationOptions().General.LastWindowsState;
    TrecNvx4ApplicationOptions_LastStatus_MainForm& mainForm = layout.LastStatus_MainForm;
    mainForm.bMaximized = isMaximized();
    // pos() includes the window frame and size() does not, which matches what move() and resize()
    // expect on restoring, so the window does not drift from run to run.
    mainForm.Pos = pos();
    mainForm.Size = size();
    bool bShow = false, bRight = false, bHealthCheck = false;
    // The panel's stored values are overwritten only if its state can be read; otherwise the
    // former ones stay. The float tool below is treated the same way when it does not exist.
    if (OperationPanel_GetState(bShow, bRight, bHealthCheck)) {
        mainForm.bShowPanel = bShow;
        mainForm.bPanelPosIsRight = bRight;
        mainForm.bToggleToHealthCheck = bHealthCheck;
    }
    if (ShellServices().FloatTool_Exists()) {
        layout.LastStatus_FloatToolForm.bShow = ShellServices().FloatTool_IsVisible();
        layout.LastStatus_FloatToolForm.Pos = ShellServices().FloatTool_GetPos();
    }
    GetApplicationOptions().SaveToFile();
}

// ===========================================================================
// Close
// ===========================================================================

bool TFormNvx4Main::FormCloseQuery()
{
    // A window left over from a refused program folder closes without questions.
    if (!FbCreated)
        return true;
    // Asked before anything is written: a refusal leaves the options and the log untouched and the
    // window open.
    if (!CheckIfOpenFileIsModified())
        return false;
    SaveWindowPosAndSize();
    Log_Delete();
    return true;
}

void TFormNvx4Main::closeEvent(QCloseEvent* AEvent)
{
    if (FormCloseQuery()) {
        // The timer is stopped before the wait, so that no further tick starts work while pending
        // saves finish. It is null if the window was never activated.
        if (tmrGeneral)
            tmrGeneral->stop();
        AutoSave_WaitForDone();
        AEvent->accept();
    } else {
        AEvent->ignore();
    }
}

// ===========================================================================
// Events of the controls
// ===========================================================================

bool TFormNvx4Main::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The name finds the registered button and the pointer comparison confirms it, so a foreign
    // button with the same name falls through to the default handling.
    if (auto* button = qobject_cast<QToolButton*>(AWatched); button && GetToolButton(button->objectName()) == button)
        return ToolButtonEvent(button, AEvent);
    if (AWatched == FTextView && AEvent->type() == QEvent::KeyPress)
        return TextViewKeyDown(static_cast<QKeyEvent*>(AEvent));
    if (AWatched == PageControlWorkArea) {
        if (AEvent->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(AEvent);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (AEvent->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(AEvent);
            // Copied out of the event, which no longer exists when the delayed DropFiles runs.
            // Addresses that are not local files are left out, so the list can be empty.
            QStringList names;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    names << url.toLocalFile();
            drop->acceptProposedAction();
            // Opening asks questions: after the drop has ended.
            QTimer::singleShot(0, this, [this, names] { DropFiles(names); });
            return true;
        }
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TFormNvx4Main::ScorePanelKeyHandler(TrecKeyMessage& AMessage, QKeyEvent* AEvent)
{
    if (!FEditor)
        return;
    // A local copy, because the editor takes the key by reference and may change it.
    uint16_t key = AMessage.Key.Key;
    const TShiftState shift = ShiftStateFromQtModifiers(AEvent->modifiers());
    if (AMessage.Msg == WM_KEYUP) {
        FEditor->FormKeyUp(key, shift);
        return;
    }
    if (AMessage.Msg != WM_KEYDOWN)
        return;
    // A key without a code can still carry text, so only this call is skipped. The loop below
    // passes on printable characters one by one; control characters, such as those of Enter or
    // Backspace, reach the editor only as key codes.
    if (key != 0)
        FEditor->FormKeyDown(key, shift);
    for (QChar ch : AEvent->text())
        if (ch.isPrint())
            FEditor->FormKeyPress(ch);
}

bool TFormNvx4Main::TextViewKeyDown(QKeyEvent* AEvent)
{
    if (!FEditor)
        return false;
    TrecKeyMessage message = KeyMessageFromKeyEvent(AEvent);
    uint16_t key = message.Key.Key;
    // Without this test a key that has no code would look consumed at the end, and the text view
    // would never see it.
    if (key == 0)
        return false;
    FEditor->FormKeyDown(key, ShiftStateFromQtModifiers(AEvent->modifiers()));
    // The editor marks a key as used by setting it to zero. True then stops the event in the
    // filter; false lets the text view handle the key as usual.
    return key == 0;
}

void TFormNvx4Main::ScorePanelEventHandler(TQkScorePanel& ASender, TrecNvx4ScorePanelEventInfo& AInfo)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!ABCSynRichEdit || !model)
        return;
    // Refreshed before the press is handled, so that a context menu opened by it shows the current
    // state.
    if (AInfo.aType == spetPaintBoxMouseDown)
        UpdatePopMenu();
    switch (AInfo.aType) {
    case spetPaintBoxMouseDown:
        FScoreMouse->OnScorePanelEvent_PaintBoxMouseDown(AInfo.MouseDown_Button, AInfo.MouseDown_Shift,
                                                         {AInfo.MouseDown_X, AInfo.MouseDown_Y});
        break;
    case spetPaintBoxMouseMove:
        FScoreMouse->OnScorePanelEvent_PaintBoxMouseMove(AInfo.MouseMove_Shift, {AInfo.MouseMove_X, AInfo.MouseMove_Y},
                                                         AInfo.bDragging);
        break;
    case spetPaintBoxMouseUp:
        FScoreMouse->OnScorePanelEvent_PaintBoxMouseUp(AInfo.MouseUp_Button, AInfo.MouseUp_Shift,
                                                       {AInfo.MouseUp_X, AInfo.MouseUp_Y});
        break;
    case spetPaintBoxMouseDblClick:
        FScoreMouse->OnScorePanelEvent_PaintBoxMouseDblClick(AInfo.MouseDblClick_Shift,
                                                             {AInfo.MouseDblClick_X, AInfo.MouseDblClick_Y});
        break;
    case spetRequestWatch: Operation_ZoomAtCenter(AInfo.ChangeViewScaleLevel_bOut); break;
    case spetRequestDrawForeGround:
        // In page mode the frame of the current page is drawn before the foreground. A negative
        // index means there is no current page, and no frame is drawn.
        if (EditMode_IsPage(GetEditMode()) && model->InternalStatus.CurrPageIndexForPageMode >= 0)
            ASender.DrawPageFrameForPageMode(model->InternalStatus.CurrPageIndexForPageMode);
        ScorePanel_AnswerDrawEvent(ASender, *model, AInfo);
        break;
    default: ScorePanel_AnswerDrawEvent(ASender, *model, AInfo); break;
    }
}

TrecNvx4ViewContext TFormNvx4Main::GetViewContext()
{
    // The panel is null before FormCreate makes it and again during teardown; a default context is
    // returned then.
    return ScorePanel ? ScorePanel->GetViewContext() : TrecNvx4ViewContext();
}

bool TFormNvx4Main::PtInSelection(const TPoint& APt) const { return ScorePanel && ScorePanel->PtInSelection(APt); }

void TFormNvx4Main::SetDragFeedback(const TrecNvx4DragFeedback& AFeedback)
{
    if (ScorePanel)
        ScorePanel->SetDragFeedback(AFeedback);
}

void TFormNvx4Main::SetMouseCursor(TNvx4MouseCursor ACursor)
{
    // Indexed directly by the enumeration value, so the order here must match that of
    // TNvx4MouseCursor, and a new value needs a new entry.
    static constexpr Qt::CursorShape Shapes[] = {Qt::ArrowCursor, Qt::IBeamCursor, Qt::SizeAllCursor,
                                                 Qt::PointingHandCursor};
    if (ScorePanel)
        ScorePanel->viewport()->setCursor(Shapes[ACursor]);
}

void TFormNvx4Main::PopupContextMenu(const TPoint& APt)
{
    // The point is taken relative to the viewport, which is passed along as the reference widget.
    if (ScorePanel)
        ShowPopupMenu(FScorePanelPopupMenu, ScorePanel->viewport(), QPoint(APt.X, APt.Y));
}

TNvx4SimpleBuffer* TFormNvx4Main::GetSimpleBuffer() const
{
    return ABCSynRichEdit ? ABCSynRichEdit->GetSimpleBuffer() : nullptr;
}

// Takes the screen width as a parameter, so it works without a screen: 1920 gives 1266, 1024 stays
// 1024.
int32_t TFormNvx4Main::DefaultMainFormWidth(int32_t AScreenWidth) { return std::min(AScreenWidth, MaxFormWidth); }

int32_t TFormNvx4Main::GetDefaultMainFormWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return DefaultMainFormWidth(screen ? screen->size().width() : MaxFormWidth);
}

bool TFormNvx4Main::OnAppHelp(uint16_t /*Command*/, intptr_t /*Data*/, bool& CallHelp)
{
    // The program has no system help file; the request counts as handled.
    CallHelp = false;
    return true;
}
