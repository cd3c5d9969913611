// The main window offscreen, with the user scripted: creation refused in an
// unsuitable program folder, the start-up document, opening, saving and
// closing with and without unsaved work, and the view state (edit modes,
// zoom, auxiliary information, caption and status bar).

#include "MainWindowTestSupport.h"
#include "GoldenText.h"
#include "ModelDump.h"

#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <tuple>

namespace {


// ---------------------------------------------------------------------------
// Creation and first activation

TEST_F(TMainWindowTest, AnUnsuitableProgramFolderShowsItsMessagesInOrderAndBuildsNothing)
{
    // Messages is the number of conditions that fail in the row: a folder inside the system folder
    // gives one, a folder without write access gives one, so the row with both expects 2.
    struct TRow {
        const char* Name;
        bool bInside, bWritable;
        int Messages;
    };
    for (const TRow& row : {TRow{"inside the system folder", true, true, 1}, TRow{"not writable", false, false, 1},
                            TRow{"both", true, false, 2}}) {
        SCOPED_TRACE(row.Name);
        // The record of calls belongs to the fixture and outlives the form. Without clearing it,
        // the messages of the previous row would be counted again.
        User.Calls.clear();
        // The form is built by hand because both folder conditions have to be set between its
        // construction and FormCreate, which acts on them.
        Form = std::make_unique<TTestFormNvx4Main>();
        Form->bInsideSystemFolder = row.bInside;
        Form->bWritable = row.bWritable;
        EXPECT_FALSE(Form->FormCreate());
        ASSERT_EQ(User.Calls.size(), static_cast<qsizetype>(row.Messages));
        // With a single message, first() and last() are the same entry, so the two checks also
        // prove that the other message is absent. With two messages they fix the order: system
        // folder first, missing write access last.
        EXPECT_EQ(User.Calls.first().contains(QStringLiteral("Program Files")), row.bInside);
        EXPECT_EQ(User.Calls.last().contains(QStringLiteral("不具有修改权限")), !row.bWritable);
        // Activation after a refused creation must do nothing: neither the timer nor the text
        // editor may appear. The close query still has to agree, or the refused window could not
        // go away.
        Form->FormActivate();
        EXPECT_EQ(Form->GetGeneralTimer(), nullptr);
        EXPECT_EQ(Form->GetABCSynRichEdit(), nullptr);
        EXPECT_TRUE(Form->FormCloseQuery());
        Form.reset();
        // A refused start must not leave files behind, so the test folder has to be as empty as
        // before the row.
        EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(TMainWindowTest, TheFirstRunOpensTheFirstDemoSongWhenItIsThereAndANewDocumentOtherwise)
{
    SetProgramFolder(Dir.path());
    const QString demo = DemoSongs_GetFileName(0);
    // The practice song has to be on disk before the form is created and activated, as the
    // start-up document is chosen on the way.
    WriteDoc(demo, "1 2 3 |");
    ASSERT_TRUE(Create());
    Form->FormActivate();
    EXPECT_EQ(Form->GetFileNameOpened(), demo);
    EXPECT_TRUE(Form->IsFirstRun());
    ASSERT_EQ(User.Calls.size(), 1);
    EXPECT_TRUE(User.Calls.first().contains(QStringLiteral("第一次运行本软件")));
    EXPECT_TRUE(Form->GetGeneralTimer() && Form->GetGeneralTimer()->isActive());
    Form.reset();

    // Only the practice song is meant to differ from the first half. Removing the options file as
    // well makes the next start count as a first run again; with the file left in place it would
    // be a later run.
    QFile::remove(demo);
    QFile::remove(TrecNvx4ApplicationOptions::GetFileName());
    User.Calls.clear();
    ASSERT_TRUE(Create());
    Form->FormActivate();
    EXPECT_TRUE(Form->GetFileNameOpened().isEmpty());
    EXPECT_FALSE(Doc().GetModified());
    // No practice song opened: no first-run message either.
    EXPECT_TRUE(User.Calls.isEmpty());
}

TEST_F(TMainWindowTest, TheLastExistingDocumentOfTheCommandLineOpensEvenWhenAPracticeSongIsThere)
{
    SetProgramFolder(Dir.path());
    // The practice song is written so that it competes with the command line in the first-run
    // turn, where it would otherwise be the one to open.
    WriteDoc(DemoSongs_GetFileName(0), "1 2 3 |");
    WriteDoc(PathOf("a.nvxabc"), "1 |");
    WriteDoc(PathOf("b.NVXABC"), "2 |");
    // Two documents exist, one document is missing, and notes.txt was not written either. The last
    // existing one is b.NVXABC, so the upper-case extension has to be accepted too.
    CommandLine = {PathOf("a.nvxabc"), PathOf("b.NVXABC"), PathOf("missing.nvxabc"), PathOf("notes.txt")};
    for (bool bFirstRun : {false, true}) {
        SCOPED_TRACE(bFirstRun ? "first run" : "later run");
        // The options file decides whether a run is the first. It is removed in each turn and
        // written again only for the later run, so nothing carries over from the turn before.
        QFile::remove(TrecNvx4ApplicationOptions::GetFileName());
        User.Calls.clear();
        if (!bFirstRun)
            WriteOptionsFile();
        ASSERT_TRUE(Create());
        Form->FormActivate();
        EXPECT_EQ(Form->IsFirstRun(), bFirstRun);
        EXPECT_EQ(Form->GetFileNameOpened(), PathOf("b.NVXABC"));
        // The two missing files are named; the first-run message speaks of a practice song, so it stays away.
        ASSERT_EQ(User.Calls.size(), 2);
        // The messages keep the order of the command line: missing.nvxabc is its third argument,
        // notes.txt its fourth.
        EXPECT_TRUE(User.Calls[0].contains(QStringLiteral("missing.nvxabc"))) << User.Calls[0].toStdString();
        EXPECT_TRUE(User.Calls[1].contains(QStringLiteral("notes.txt"))) << User.Calls[1].toStdString();
        Form.reset();
    }
}

TEST_F(TMainWindowTest, TheStartUpDocumentIsLaidOutAsWhenItIsOpenedLater)
{
    // A complete song from the source tree is used instead of a one-line text, so that the
    // comparison covers a title block and a filled page.
    const QString song = QStringLiteral(TONLET_SOURCE_DIR "/resources/demo/送别.nvxabc");
    SetProgramFolder(Dir.path());
    for (bool bFirstRun : {false, true}) {
        SCOPED_TRACE(bFirstRun ? "the practice song of a first run" : "the document of the command line");
        const QString path = bFirstRun ? DemoSongs_GetFileName(0) : PathOf(QStringLiteral("song.nvxabc"));
        // QFile::copy neither creates folders nor overwrites a file, so the target folder is made
        // and an older copy is removed first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(song, path));
        QFile::remove(TrecNvx4ApplicationOptions::GetFileName());
        // An argument that names no document leaves the choice to the practice song in the
        // first-run turn.
        CommandLine = {bFirstRun ? QStringLiteral("--none") : path};
        Start(bFirstRun);
        ASSERT_EQ(Form->GetFileNameOpened(), path);
        // The dump is taken before the window is waited for, so it holds the layout that the
        // start-up itself produced.
        const QString atStartUp = ModelDump::DumpModelText(Model());
        // The view has drawn its pages before the user opens the file again.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QCoreApplication::processEvents();
        ASSERT_TRUE(Form->Operation_OpenFile(path));
        const QString later = ModelDump::DumpModelText(Model());
        EXPECT_EQ(atStartUp, later) << Golden_FirstDifference(later, atStartUp).toStdString();
        // Two equal dumps could still be equally wrong. These checks make sure that the common
        // layout has its title block and fits on one page.
        EXPECT_TRUE(Model().Layout().bWithTitleBlock);
        EXPECT_EQ(Model().GetPagesCount(), 1);
        Form.reset();
    }
}

TEST_F(TMainWindowTest, ASecondCopyIsWarnedAfterItsDocumentOpened)
{
    Start();
    EXPECT_FALSE(Form->OtherNVXRunningWhenFormActive());
    // Both windows live in this one process, and the fixture's form stays open while the second is
    // created. The first finds no other copy, the second finds the first.
    TTestFormNvx4Main second;
    ASSERT_TRUE(second.FormCreate());
    second.FormActivate();
    EXPECT_TRUE(second.OtherNVXRunningWhenFormActive());
    ASSERT_FALSE(User.Calls.isEmpty());
    EXPECT_TRUE(User.Calls.last().contains(QStringLiteral("检测到已经有Tonlet程序在运行")));
}

TEST_F(TMainWindowTest, TheStoredLayoutComesBackOnlyWhenItLiesOnTheScreen)
{
    // The rows are computed from the real screen size, because it depends on the platform plugin
    // and its settings.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // This is a reference into the global options, so what the rows store here is what
    // WriteOptionsFile puts into the file.
    TrecNvx4ApplicationOptions_LastStatus_MainForm& stored =
        GetApplicationOptions().General.LastWindowsState.LastStatus_MainForm;
    struct TRow {
        const char* Name;
        QPoint Pos;
        QSize Size;
        bool bRestored;
    };
    // On a screen 800 wide the second row starts at 500 and ends at 500 + 300 = 800. Reaching the
    // edge exactly already counts as not lying on the screen. The first row ends at 10 + 300 = 310
    // and is accepted.
    for (const TRow& row : {TRow{"inside", {10, 20}, {300, 200}, true},
                            TRow{"touching the right edge", {screen.width() - 300, 0}, {300, 200}, false}}) {
        SCOPED_TRACE(row.Name);
        stored.Pos = row.Pos;
        stored.Size = row.Size;
        WriteOptionsFile();
        ASSERT_TRUE(Create());
        // The size is taken between creation and activation, so the refused row is compared with
        // the size the window had before any layout was applied.
        const QSize designed = Form->size();
        Form->FormActivate();
        EXPECT_EQ(Form->size(), row.bRestored ? row.Size : designed);
        Form.reset();
    }
    // The rows leave the refused rectangle in the stored state and the test does not put it back,
    // so the maximized state is expected although position and size are not accepted.
    stored.bMaximized = true;
    WriteOptionsFile();
    ASSERT_TRUE(Create());
    Form->FormActivate();
    EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
}

// ---------------------------------------------------------------------------
// Opening and saving

TEST_F(TMainWindowTest, OpeningAMissingFileSaysSoAndKeepsTheOpenDocument)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // The text is kept as well as the name, because a failed opening could leave the name alone
    // and still have emptied the document.
    const QString text = Doc().GetLinesText();
    EXPECT_FALSE(Form->Operation_OpenFile(PathOf("missing.nvxabc")));
    // The whole list is compared, which also proves that no other question or dialog came up.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + OpenFileFailedText(PathOf("missing.nvxabc"))});
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("a.nvxabc"));
    EXPECT_EQ(Doc().GetLinesText(), text);
}

TEST_F(TMainWindowTest, OpeningAskedThroughTheDialogStartsInTheLastFolderAndRemembersTheNewOne)
{
    Start();
    WriteDoc(PathOf("songs/b.nvxabc"), "3 |");
    // The list holds the scripted answers of the file dialogs. The first opening uses up this one
    // entry; the second finds none left, which stands for a cancelled dialog.
    User.FileNames = {PathOf("songs/b.nvxabc")};
    EXPECT_TRUE(Form->Operation_OpenFile());
    ASSERT_EQ(User.Calls.size(), 1);
    // A recorded dialog call has the form kind, title, then further fields divided by bars. Only
    // the kind and the title are fixed here.
    EXPECT_TRUE(User.Calls.first().startsWith(QStringLiteral("Open: 打开文档|")));
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("songs/b.nvxabc"));
    // The folder is taken from the chosen file and kept with its trailing slash.
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Nvxabc, PathOf("songs/"));
    EXPECT_FALSE(Doc().GetModified());
    EXPECT_GT(Model().Basic_GetCount(), 0);

    // Cancelled: nothing changes.
    EXPECT_FALSE(Form->Operation_OpenFile());
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("songs/b.nvxabc"));
}

TEST_F(TMainWindowTest, ADemoSongIsNotSavedOverButSavingAsWritesElsewhereAndRenamesTheWindow)
{
    SetProgramFolder(Dir.path());
    const QString demo = DemoSongs_GetFileName(1);
    WriteDoc(demo, "5 6 |");
    CommandLine = {demo};
    Start();
    // The rest of the test proves something only if the program takes this file for a practice
    // song, so it stops here otherwise.
    ASSERT_TRUE(Form->IsDemoSong());
    const QByteArray before = ReadBytes(demo);
    // The added space makes the text differ from the file, so a save that went through would show
    // in the bytes compared below.
    AppendText(QStringLiteral(" "));

    EXPECT_FALSE(Form->Operation_SaveFile());
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(DemoSongSaveRefusedMessage)});
    EXPECT_EQ(ReadBytes(demo), before);

    const QString copy = PathOf("mine/copy.nvxabc");
    QDir().mkpath(PathOf("mine"));
    // The answer carries no extension, while the file expected is mine/copy.nvxabc: saving has to
    // add it.
    User.FileNames = {PathOf("mine/copy")};
    bool bSaved = false;
    // An empty name makes the operation ask for one through the dialog. Whether the file was
    // written comes back through bSaved, apart from the return value.
    EXPECT_TRUE(Form->Operation_SaveAs(QString(), bSaved));
    EXPECT_TRUE(bSaved);
    EXPECT_EQ(Form->GetFileNameOpened(), copy);
    // The expected bytes come from the program's own conversion of the current text, so the test
    // does not repeat the file format.
    EXPECT_EQ(ReadBytes(copy), ABCDocument_TextToFileBytes(Doc().GetLinesText()));
    EXPECT_FALSE(Doc().GetModified());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->copy.nvxabc ==> ") + PathOf("mine/"));
    EXPECT_EQ(ReadBytes(demo), before);
}

TEST_F(TMainWindowTest, SavingAnUnnamedDocumentAsksForANameInTheLastFolder)
{
    Start();
    GetReferences().FileLocationInfo.Path_Nvxabc = PathOf("docs/");
    QDir().mkpath(PathOf("docs"));
    // An empty name as the answer counts as cancelled, so the save returns false. The one recorded
    // call shows the remembered folder and the name proposed for a new document.
    User.FileNames = {QString()};
    EXPECT_FALSE(Form->Operation_SaveFile());
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("SaveAs: 文档另存为|%1|新建文档").arg(PathOf("docs/"))});
}

TEST_F(TMainWindowTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlagAndSaysWhy)
{
    // The document gets a folder of its own, so that write access can be taken from it without
    // locking the whole test folder.
    const QString folder = PathOf("locked");
    const QString file = folder + QStringLiteral("/a.nvxabc");
    WriteDoc(file, "1 2 |");
    CommandLine = {file};
    Start();
    const QByteArray before = ReadBytes(file);
    AppendText(QStringLiteral(" 3"));
    // The other users need to enter and read the test folder. Otherwise the save could fail on the
    // way to the file and not at the locked folder.
    QFile::setPermissions(Dir.path(), QFile::permissions(Dir.path()) | QFile::ExeOther | QFile::ReadOther);
    // The folder loses its write permission but stays readable. Creating or replacing a file in it
    // needs that permission.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    bool bSaved = true;
    {
        // Permission bits do not hold root back, so the save runs inside this scope. The braces
        // end it before the permissions are put back.
        TUnprivilegedFileAccessScope ordinaryUser;
        bSaved = Form->Operation_SaveFile();
    }
    // Write access is restored before any check that can leave the test early; otherwise the
    // folder could not be emptied when the test folder is removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(bSaved);
    ASSERT_EQ(User.Calls.size(), 1);
    // Only the start of the message is compared, because the reason that follows depends on the
    // system.
    EXPECT_TRUE(User.Calls.first().startsWith(QStringLiteral("Message: ") + QString::fromUtf16(SaveFileFailedMessage)));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(Doc().GetModified());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->a.nvxabc(已修改) ==> ") + folder + u'/');
}

TEST_F(TMainWindowTest, ClosingWithUnsavedWorkFollowsTheAnswer)
{
    const QString file = PathOf("a.nvxabc");
    struct TRow {
        const char* Name;
        TNvx4ModalResult Answer;
        bool bCloses, bWritten;
    };
    for (const TRow& row : {TRow{"取消", mrCancel, false, false}, TRow{"不保存", mrNo, true, false},
                            TRow{"保存", mrYes, true, true}}) {
        SCOPED_TRACE(row.Name);
        // Each row starts from the same text on disk, so a difference found afterwards can only
        // come from its own answer.
        WriteDoc(file, "1 2 |");
        const QByteArray before = ReadBytes(file);
        CommandLine = {file};
        Start();
        // The log is cleared after the start and before the edit, so a log found later was written
        // by the work done in this row.
        ASSERT_TRUE(Log_Clear());
        AppendText(QStringLiteral(" 3"));
        User.QuerySaveAnswers = {row.Answer};
        Form->move(40, 30);
        EXPECT_EQ(Form->FormCloseQuery(), row.bCloses);
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("QuerySave")});
        EXPECT_EQ(ReadBytes(file) != before, row.bWritten);
        // A cancelled close keeps the log, since the work goes on. Both answers that close the
        // window remove it, even the one that gives up the changes.
        EXPECT_EQ(Log_Exists(), !row.bCloses);
        if (row.bCloses) {
            // The layout went into the options file.
            GetApplicationOptions().SetToDefault();
            GetApplicationOptions().LoadFromFile();
            EXPECT_EQ(GetApplicationOptions().General.LastWindowsState.LastStatus_MainForm.Size, Form->size());
        }
        Form.reset();
    }
}

TEST_F(TMainWindowTest, ClosingAnUnchangedDocumentAsksNothing)
{
    Start();
    EXPECT_TRUE(Form->FormCloseQuery());
    EXPECT_TRUE(User.Calls.isEmpty());
    EXPECT_TRUE(QFile::exists(TrecNvx4ApplicationOptions::GetFileName()));
}

TEST_F(TMainWindowTest, OnlyTheFirstDroppedDocumentOpensWhateverTheCaseOfItsExtension)
{
    WriteDoc(PathOf("A.NVXABC"), "1 |");
    WriteDoc(PathOf("b.nvxabc"), "2 |");
    Start();
    // The name with the upper-case extension stands first. A filter that minded the case would
    // skip it and open b.nvxabc.
    Form->DropFiles({PathOf("A.NVXABC"), PathOf("b.nvxabc")});
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("A.NVXABC"));
    // A drop without any document leaves the open one in place.
    Form->DropFiles({PathOf("notes.txt")});
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("A.NVXABC"));
}

TEST_F(TMainWindowTest, TheClipboardOpensOnlyADocument)
{
    WriteDoc(PathOf("c.nvxabc"), "1 |");
    Start();
    // The clipboard takes ownership of the data in setMimeData. The object is therefore not
    // deleted here, and the second attempt needs a new one.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(PathOf("notes.txt"))});
    QGuiApplication::clipboard()->setMimeData(files);
    EXPECT_FALSE(Form->Operation_OpenFileFromClipboard());
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: Windows剪贴板当中没有nvxabc文件！")});
    files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(PathOf("c.nvxabc"))});
    QGuiApplication::clipboard()->setMimeData(files);
    EXPECT_TRUE(Form->Operation_OpenFileFromClipboard());
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("c.nvxabc"));
    // The clipboard outlives the form, so it is emptied to keep the file list from later tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(TMainWindowTest, ANewBlankDocumentTakesTheTitleOfTheDialog)
{
    Start();
    TrecNvx4FormInfo_NewFile info;
    // The scripted answer has a title as its only item. That title has to reach the text and,
    // since the document has no file name yet, also the name proposed for an export: 小河 plus .pdf.
    info.Blank_TitleSetup.InitializeToSingleItem(tbitTitle, QStringLiteral("小河"));
    info.bTitleChanged = true;
    User.NewFileAnswers = {info};
    EXPECT_TRUE(Form->Operation_NewFile());
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("小河")));
    EXPECT_TRUE(Doc().GetModified());
    EXPECT_EQ(Form->AutoGetFileName(QStringLiteral(".pdf")), QStringLiteral("小河.pdf"));
    // Without a file the caption has no arrow and no folder, only the name for a new document and
    // the modified mark.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->新建文件(已修改)"));
}

TEST_F(TMainWindowTest, TypedNotesWithAnUndoAreSavedAndComeBackTheSameInTheNextRun)
{
    GetApplicationOptions().General.bAutoInsertBarline = true;
    Start();
    ASSERT_TRUE(Form->GetFileNameOpened().isEmpty());
    Editor& editor = *Form->GetEditor();
    // The four quarter notes fill the first measure, so the automatic bar line has to stand
    // between 4 and 5 in the text.
    for (int digit = 1; digit <= 4; ++digit)
        ASSERT_TRUE(editor.Operation_InsertSymbol_SingleNote(digit, 0, 0, sd4th));
    editor.SetTypedNoteCount(0);
    ASSERT_TRUE(editor.Operation_InsertSymbol_SingleNote(5, 0, 0, sd4th));
    ASSERT_TRUE(editor.Operation_InsertSymbol_SingleNote(6, 0, 0, sd4th));
    // One undo takes back the 6 alone. The 5 and the bar line before it stay, which gives 1234 |
    // 5.
    Form->GetAction(QStringLiteral("mnuUndo"))->trigger();
    const QString typed = Doc().GetLinesText();
    EXPECT_TRUE(typed.contains(QStringLiteral("1234 | 5 $"))) << typed.toStdString();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->新建文件(已修改)"));
    // The page count is kept for comparison with the reopened document.
    const int32_t pages = Model().GetPagesCount();
    // The measure begun by the 5 counts although it is not full, hence two.
    EXPECT_NE(Form->GetStatusBarText(4).indexOf(QStringLiteral("共2小节")), -1);

    QDir().mkpath(PathOf("out"));
    User.FileNames = {PathOf("out/song.nvxabc")};
    Form->GetAction(QStringLiteral("mnuSaveAs"))->trigger();
    EXPECT_TRUE(QFile::exists(PathOf("out/song.nvxabc")));
    EXPECT_FALSE(Doc().GetModified());
    // Everything is saved by now, so no answer to a save question is scripted and the window has
    // to close without one.
    EXPECT_TRUE(Form->close());
    Form.reset();

    CommandLine = {PathOf("out/song.nvxabc")};
    Start();
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("out/song.nvxabc"));
    EXPECT_EQ(Doc().GetLinesText(), typed);
    EXPECT_EQ(Model().GetPagesCount(), pages);
    EXPECT_EQ(Model().GetMeasuresCount(), 2);
    EXPECT_FALSE(Doc().GetModified());
    // A fresh undo ring: nothing to undo after opening.
    Form->GetAction(QStringLiteral("mnuUndo"))->trigger();
    EXPECT_EQ(Doc().GetLinesText(), typed);
}

namespace {
// A key pressed and released on a widget, as the keyboard would send it.
void PressKey(QWidget* AWidget, int AQtKey, const QString& AText = QString())
{
    // sendEvent delivers at once and does not take ownership, so the events may live on the stack
    // and their effect is there when the call returns.
    QKeyEvent press(QEvent::KeyPress, AQtKey, Qt::NoModifier, AText);
    QCoreApplication::sendEvent(AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, AQtKey, Qt::NoModifier, AText);
    QCoreApplication::sendEvent(AWidget, &release);
}
}  // namespace

TEST_F(TMainWindowTest, KeysOfTheScoreViewTypeNotesAndTheTextViewKeepsItsCharacters)
{
    GetApplicationOptions().General.bAutoInsertBarline = true;
    Start();
    // The Qt codes of the digit keys equal their character codes, Key_1 being 0x31, so the key
    // itself supplies the text of the event.
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        PressKey(Form->GetScorePanel(), key, QString(QChar(key)));
    // CapsLock on its own must not type anything or disturb the notes around it: the text still
    // reads 1234 | 5.
    PressKey(Form->GetScorePanel(), Qt::Key_CapsLock);
    PressKey(Form->GetScorePanel(), Qt::Key_5, QStringLiteral("5"));
    const QString typed = Doc().GetLinesText();
    EXPECT_TRUE(typed.contains(QStringLiteral("1234 | 5 $"))) << typed.toStdString();
    EXPECT_EQ(Model().GetMeasuresCount(), 2);

    auto* text = Form->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    Form->findChild<QTabWidget*>(QStringLiteral("PageControlWorkArea"))->setCurrentIndex(1);
    // The text tab shows the coloured, read-only text until highlighting is switched off.
    EXPECT_TRUE(text->isReadOnly());
    Form->GetEditor()->SetCompiled(false);
    // The cursor goes to the end because the check below looks for the letter there.
    text->moveCursor(QTextCursor::End);
    PressKey(text, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(text->toPlainText().endsWith(QLatin1Char('a')));
}

namespace {
// A key event as a window system sends it: with the platform's repeat mark
// and time stamp.
void SendKey(QWidget* AWidget, QEvent::Type AType, int AQtKey, bool bAutoRepeat, quint64 ATime)
{
    // Codes below 0x80 agree with their characters, so Key_3 carries the text 3. The arrow keys
    // have far larger codes and carry no text, as on a real keyboard.
    const QString text = AQtKey < 0x80 ? QString(QChar(AQtKey)) : QString();
    QKeyEvent event(AType, AQtKey, Qt::NoModifier, text, bAutoRepeat);
    // An event built by hand has no time of its own. The time has to be set, because the third row
    // below can be told from separate strokes only by its equal times.
    event.setTimestamp(ATime);
    QCoreApplication::sendEvent(AWidget, &event);
}
}  // namespace

TEST_F(TMainWindowTest, AHeldKeyTypesOneNoteWhileAHeldArrowKeepsMoving)
{
    Start();
    QWidget* view = Form->GetScorePanel();
    using TKey = std::tuple<QEvent::Type, bool, quint64>;
    constexpr QEvent::Type Press = QEvent::KeyPress;
    constexpr QEvent::Type Release = QEvent::KeyRelease;
    struct TRow {
        const char* Name;
        std::vector<TKey> Keys;
    };
    // Each row is one way in which a held key can arrive. In the third, a release and the next
    // press share a time, such as 100 and 100, and count as one hold. The times rise from row to
    // row, so the press at 50 does not fall together with the release at 40 and begins a new
    // stroke.
    const TRow rows[] = {
        {"repeats the platform marks", {{Press, false, 10}, {Press, true, 20}, {Press, true, 30}, {Release, false, 40}}},
        {"presses without a release", {{Press, false, 50}, {Press, false, 60}, {Press, false, 70}, {Release, false, 80}}},
        {"release and press pairs of one time",
         {{Press, false, 90}, {Release, false, 100}, {Press, false, 100}, {Release, false, 110}, {Press, false, 110},
          {Release, false, 120}}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // The count is taken anew for each row, which must add exactly one symbol however many
        // presses it sends.
        const int32_t count = Model().Basic_GetCount();
        for (const auto& [type, bRepeat, time] : row.Keys)
            SendKey(view, type, Qt::Key_3, bRepeat, time);
        EXPECT_EQ(Model().Basic_GetCount(), count + 1);
    }
    // One note from each of the three rows.
    EXPECT_EQ(Doc().GetLinesText().count(u'3'), 3);
    // The arrows keep their repeats: three steps to the left.
    const int32_t caret = Form->GetEditor()->GetCaretPos().GetRightPos();
    for (const auto& [type, bRepeat, time] : std::vector<TKey>{{Press, false, 200}, {Press, false, 210},
                                                                {Press, true, 220}, {Release, false, 230}})
        SendKey(view, type, Qt::Key_Left, bRepeat, time);
    // The three presses, one of them marked as a repeat, all move the caret. The three notes typed
    // above give it room to do so.
    EXPECT_EQ(Form->GetEditor()->GetCaretPos().GetRightPos(), caret - 3);
}

TEST_F(TMainWindowTest, TheModifiedMarkFollowsUndoBackToTheTextAsOpenedOrSaved)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // Qt matches shortcuts only in an active window, and this test works through Ctrl+Z and
    // Ctrl+S.
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    const QString saved = QStringLiteral("Tonlet->a.nvxabc ==> ") + Dir.path() + u'/';
    const QString modified = QStringLiteral("Tonlet->a.nvxabc(已修改) ==> ") + Dir.path() + u'/';

    QTest::keyClick(view, Qt::Key_5);
    EXPECT_TRUE(Doc().GetModified());
    // Undoing the 5 restores the text as opened, so the mark disappears without a save. The redo
    // that follows brings it back.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Doc().GetModified());
    EXPECT_EQ(Form->windowTitle(), saved);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->windowTitle(), modified);

    // Saving moves the unmodified point to the text with the 5. After the 6 is typed, the first
    // undo returns to that point and clears the mark. The second goes back to the text as opened,
    // which no longer matches the file, so the mark is set.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Form->windowTitle(), saved);
    QTest::keyClick(view, Qt::Key_6);
    EXPECT_TRUE(Doc().GetModified());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->windowTitle(), saved) << "back at the text as saved";
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->windowTitle(), modified) << "before the save";
}

TEST_F(TMainWindowTest, TheZoomTabAndColourKeysDoWhatTheySay)
{
    Start();
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    // The scale is set first, so the steps can be followed: one up from 100% gives 150%, two down
    // give 100% and then 75%.
    Form->Operation_SetViewScaleLevel(vslPercent100);
    QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form->GetScorePanel()->GetViewScale(), 1.5f);
    EXPECT_EQ(Form->GetStatusBarText(2), QStringLiteral("150%"));
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form->GetScorePanel()->GetViewScale(), 0.75f);

    // The mode is read instead of assumed. The second stroke puts it back, which also shows that
    // the key works in both directions.
    const bool bColour = GetReferences().bHighlightedDisplayMode;
    QTest::keyClick(view, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GetReferences().bHighlightedDisplayMode, !bColour);
    EXPECT_EQ(Form->GetAction(QStringLiteral("mnuHighlightedModeGroup"))->isChecked(), !bColour);
    QTest::keyClick(view, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GetReferences().bHighlightedDisplayMode, bColour);

    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(Form->PageControlIsABCText());
    // The second stroke goes to the text view, since each view has to leave Ctrl+Tab to the
    // switching of tabs.
    QTest::keyClick(Form->GetABCSynRichEdit()->GetView(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(Form->PageControlIsScore());
}

// ---------------------------------------------------------------------------
// View state

TEST_F(TMainWindowTest, EditModeChangesMoveSelectionAndHighlightAsEachModeNeedsThem)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 3 4 | 5 6 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // The steps below use the symbols 0 to 2, so the document must have been read completely.
    ASSERT_GE(Model().Basic_GetCount(), 6);

    // Extend with a highlighted note, back to standard: the caret stands at the note.
    Form->Operation_SetEditMode(emExtend);
    // Indices start at 0, so 1 is the second symbol. The same index is expected for the caret once
    // the highlight is gone.
    Model().Highlight_SetToBasic(1);
    Form->Operation_SetEditMode(emStandard);
    EXPECT_TRUE(Model().Highlight_IsEmpty());
    EXPECT_TRUE(Model().Selection_IsEmpty());
    EXPECT_EQ(Model().Selection_GetCaretPos().BasicIndex, 1);

    // Standard with a selection, to extend: both cleared.
    Model().Selection_Set(Model().GetSelectionForBasicIndexRange({0, 2}));
    Form->Operation_SetEditMode(emExtend);
    EXPECT_TRUE(Model().Selection_IsEmpty());
    EXPECT_TRUE(Model().Highlight_IsEmpty());

    // Extend without a highlight, empty selection: the caret's symbol lights up.
    Form->Operation_SetEditMode(emStandard);
    TrecNvx4Selection caret;
    // An empty selection at symbol 2 is just a caret there.
    caret.InitializeToEmpty(2, false);
    Model().Selection_Set(caret);
    Form->Operation_SetEditMode(emExtend);
    EXPECT_EQ(Model().Highlight_Get().BasicIndex, 2);

    // From extend with a highlighted note to layout: the note becomes the selection.
    Form->Operation_SetEditMode(emLayout);
    EXPECT_TRUE(Model().Highlight_IsEmpty());
    EXPECT_EQ(Model().Selection_GetBasicRange().StartIndex, 2);
    EXPECT_EQ(Model().Selection_GetBasicRange().Length, 1);
    EXPECT_EQ(Form->GetStatusBarText(0), QStringLiteral("排版"));
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuEditMode_Layout"))->isChecked());
    EXPECT_FALSE(Form->GetAction(QStringLiteral("mnuEditMode_Standard"))->isChecked());

    // Page mode clears both and works on the page in view.
    Form->Operation_SetEditMode(emPage);
    EXPECT_TRUE(Model().Selection_IsEmpty());
    EXPECT_EQ(Model().InternalStatus.CurrPageIndexForPageMode, 0);

    Form->Operation_ToggleEditMode();
    EXPECT_EQ(Form->GetEditMode(), emLayout);
    // The first toggle went from page to layout. This one is called in layout, which is neither of
    // its own two modes, and has to end in standard.
    Form->Operation_ToggleEditMode_StandardAndExtend();
    EXPECT_EQ(Form->GetEditMode(), emStandard);
}

TEST_F(TMainWindowTest, ZoomStepsBetweenTheLevelsAndStopsAtTheEnds)
{
    Start();
    TQkScorePanel& view = *Form->GetScorePanel();
    Form->Operation_SetViewScaleLevel(vslPercent25);
    // True means smaller and false means larger. At 25% and at 500% there is no further level, so
    // the scale stays as it is.
    Form->Operation_Zoom(true);
    EXPECT_FLOAT_EQ(view.GetViewScale(), 0.25f);
    EXPECT_EQ(Form->GetStatusBarText(2), QStringLiteral("25%"));
    Form->Operation_SetViewScaleLevel(vslPercent500);
    Form->Operation_Zoom(false);
    EXPECT_FLOAT_EQ(view.GetViewScale(), 5.0f);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuViewScale500"))->isChecked());

    // A scale between the levels ticks no item; the steps go to its neighbours.
    view.SetViewScale(0.8f);
    Form->UpdateViewScaleHMI();
    for (const char* item : {"mnuViewScale75", "mnuViewScale100", "mnuViewScale500"})
        EXPECT_FALSE(Form->GetAction(QString::fromLatin1(item))->isChecked()) << item;
    EXPECT_EQ(Form->GetStatusBarText(2), QStringLiteral("80%"));
    Form->Operation_Zoom(true);
    EXPECT_FLOAT_EQ(view.GetViewScale(), 0.75f);
    // The step down has moved the view to 75%. It is put back to 80%, so that the step up also
    // starts between two levels.
    view.SetViewScale(0.8f);
    Form->Operation_Zoom(false);
    EXPECT_FLOAT_EQ(view.GetViewScale(), 1.0f);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuViewScale100"))->isChecked());
}

TEST_F(TMainWindowTest, AuxiliaryInformationFollowsItsToggles)
{
    Start();
    // This is a reference to the live settings, so each check reads the state after the latest
    // call.
    const TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    QAction* button = Form->GetAction(QStringLiteral("tbtnShowAuxInfo"));
    Form->Operation_SetAuxInfoVisibleToNone(true);
    EXPECT_FALSE(button->isChecked());
    // "全部" leaves the button as it was; the next toggle hides everything.
    Form->Operation_SetAuxInfoVisibleToAll();
    EXPECT_TRUE(aux.bShowGrid);
    EXPECT_FALSE(button->isChecked());
    // The button is unchecked here and the toggle still hides everything. The choice therefore
    // follows the paragraph marks, which are on now and are off in the second case below.
    Form->Operation_ToggleAuxInfoVisible_NoneOrDefault();
    EXPECT_FALSE(aux.bShowReturn);
    EXPECT_FALSE(aux.BarNumber_bDraw);
    // With the paragraph marks off the toggle goes to the defaults.
    Form->Operation_SetAuxInfoVisibleToDefault();
    // Item 4 is the paragraph marks: toggling it after the defaults turns bShowReturn off.
    Form->Operation_ToggleAuxInfo(4);
    EXPECT_FALSE(aux.bShowReturn);
    EXPECT_FALSE(Form->GetAction(QStringLiteral("mnuShowAuxInfoReturnSymbol"))->isChecked());
    Form->Operation_ToggleAuxInfoVisible_NoneOrDefault();
    EXPECT_TRUE(aux.bShowReturn);
    // The grid tells the defaults from showing everything, which switched it on above.
    EXPECT_FALSE(aux.bShowGrid);
    EXPECT_TRUE(button->isChecked());
}

TEST_F(TMainWindowTest, TheColourModeTicksItsGroup)
{
    Start();
    Form->HighlightedMode_SetGroup(2);
    EXPECT_TRUE(GetReferences().bHighlightedDisplayMode);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_2"))->isChecked());
    EXPECT_FALSE(Form->GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_None"))->isChecked());
    // Choosing 7 turns the colours off and ticks the item for none, and the toggle afterwards
    // switches them on again.
    Form->HighlightedMode_SetGroup(7);
    EXPECT_FALSE(GetReferences().bHighlightedDisplayMode);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_None"))->isChecked());
    Form->HighlightedMode_Toggle();
    EXPECT_TRUE(GetReferences().bHighlightedDisplayMode);
}

TEST_F(TMainWindowTest, TheCaptionAndTheStatusBarDescribeTheDocument)
{
    Start();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->新建文件"));
    EXPECT_EQ(Form->GetStatusBarText(0), QStringLiteral("标准"));
    EXPECT_EQ(Form->GetStatusBarText(1), QStringLiteral("歌词自动锁定"));

    WriteDoc(PathOf("歌.nvxabc"), "1 2 3 4 | 5 6 7 1 |");
    ASSERT_TRUE(Form->Operation_OpenFile(PathOf("歌.nvxabc")));
    AppendText(QStringLiteral(" "));
    // The test refreshes the caption itself, so the check does not depend on when the change of
    // the text would do so.
    Form->UpdateFormCaption();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tonlet->歌.nvxabc(已修改) ==> ") + Dir.path() + u'/');
    // Panel 3 describes the place of the caret and panel 4 the whole document. The two measures
    // come from the two bars of four notes. Only the beginnings are compared, as further text may
    // follow.
    EXPECT_TRUE(Form->GetStatusBarText(3).startsWith(QStringLiteral("第1小节, 第1页,第1行,第1列")));
    EXPECT_TRUE(Form->GetStatusBarText(4).startsWith(QStringLiteral("共2小节,1页,1行,")));
    Form->SetLyricLockMode(llmNo);
    EXPECT_EQ(Form->GetStatusBarText(1), QStringLiteral("歌词始终不锁定"));
}

TEST_F(TMainWindowTest, TheStatusBarNamesTheSymbolUnderTheMouse)
{
    Start();
    // The developers' readout is on by default only in debug builds.
    Form->SetInternalReadout(true);
    WriteDoc(PathOf("歌.nvxabc"), "1 2 3 4 | 5 6 7 1 |");
    ASSERT_TRUE(Form->Operation_OpenFile(PathOf("歌.nvxabc")));
    Form->Repaint();
    TrecNvx4SymbolBufferIndex third;
    // Index 2 is the third note, and the same number has to appear in the readout as Index=2.
    third.InitializeToBasic(2);
    const TRect rect = Model().GetDeviceRectOfSymbol(Form->GetScorePanel()->GetViewContext(), third);
    // Without a width the rectangle would give no point on the symbol, and the checks below would
    // mean nothing.
    ASSERT_GT(rect.Width(), 0);
    // The middle of the rectangle is used to stay clear of the neighbouring symbols.
    Form->UpdateStatusBar_CursorInfo({rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2});
    const QString text = Form->GetStatusBarText(5);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Symbol: sbstNote, Index=2, Pos="))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("mm, Bounds="))) << text.toStdString();

    // The point lies outside the page. Every value must turn into a dash instead of keeping those
    // of the last symbol.
    Form->UpdateStatusBar_CursorInfo({-500, -500});
    EXPECT_EQ(Form->GetStatusBarText(5), QStringLiteral("Symbol: -, Index=-, Pos=-,-mm, Bounds=-,-,-,-"));

    // A release build keeps that readout (panels 5 and 6) to the developers.
    Form->SetInternalReadout(false);
    // This is the point that gave a full readout above, so empty panels can only come from the
    // switch.
    Form->UpdateStatusBar_CursorInfo({rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2});
    for (int panel : {5, 6}) {
        EXPECT_TRUE(Form->GetStatusBarText(panel).isEmpty()) << panel;
        EXPECT_FALSE(Form->findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(panel))->isVisible()) << panel;
    }
    // The panels meant for every user keep their text while the readout is off.
    EXPECT_EQ(Form->GetStatusBarText(0), QStringLiteral("标准"));
    EXPECT_TRUE(Form->GetStatusBarText(4).startsWith(QStringLiteral("共2小节,1页,1行,")));
}

} // namespace

TEST(MainWindowStaticsTest, TheWindowIsAtMost1266WideAndHelpNeverStarts)
{
    // Each pair is the given width and the expected one: 1000 passes unchanged, 1266 is the limit
    // itself, and 1920 is cut to it.
    const int32_t cases[][2] = {{1000, 1000}, {1266, 1266}, {1920, 1266}};
    for (const auto& c : cases)
        EXPECT_EQ(TFormNvx4Main::DefaultMainFormWidth(c[0]), c[1]) << c[0];
    // The flag starts as true and is passed by reference, so the false checked below must have
    // been set by the handler.
    bool bCallHelp = true;
    TFormNvx4Main::OnAppHelp(0, 0, bCallHelp);
    EXPECT_FALSE(bCallHelp);
}
