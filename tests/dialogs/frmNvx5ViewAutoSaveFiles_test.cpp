// The auto-save viewer on its own, and the recovery of a document after
// the real program was killed.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "frmNvx5ViewAutoSaveFiles.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// Tests the auto-save viewer alone, then the recovery of a document through a new main window. The
// first fixture points the program folder at a temporary directory, fills it with copies of chosen
// ages and reads the dialog's list and labels. The second one leaves copies and a run marker
// behind, once by killing a real process and once by dropping the window, then opens a window on
// the same folder. Both queue their scripted dialog answers before the call that shows the
// dialogs, because a modal dialog blocks its caller.
class ViewAutoSaveFilesTest : public TDialogTest {
protected:
    ViewAutoSaveFilesTest() : FSavedFolder(GetProgramFolder()) { SetProgramFolder(Dir.path()); }
    // Runs before the members are destroyed, so the global folder is put back before the temporary
    // directory is deleted.
    ~ViewAutoSaveFilesTest() override { SetProgramFolder(FSavedFolder); }

    // A copy of ABytes bytes last written AMinutesAgo minutes ago.
    void WriteCopy(const QString& AName, int ABytes, int AMinutesAgo)
    {
        // Opening a file for writing does not create its folder.
        QDir().mkpath(AutoSaveFolder());
        QFile f(AutoSaveFolder() + AName);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(ABytes, 'x'));
        f.flush(); // a later flush would stamp the time anew
        // The negative offset moves the time back: 300 minutes gives -18000 seconds.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60LL * AMinutesAgo),
                                  QFileDevice::FileModificationTime));
    }
    static QString Text(QDialog& ADialog, const char* AName) { return Child<QLabel>(ADialog, AName)->text(); }
    static QStringList Items(QDialog& ADialog)
    {
        QStringList items;
        auto* list = Child<QListWidget>(ADialog, "lbFiles");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    QTemporaryDir Dir;

private:
    QString FSavedFolder;
};

TEST_F(ViewAutoSaveFilesTest, TheCopiesAreListedNewestFirstAndTheButtonAnswersTheSelectedOne)
{
    // The ages 300, 5 and 50 minutes are written out of order, so the expected order 5, 50, 300
    // cannot come from the order of writing.
    WriteCopy(QStringLiteral("old.07.~nvxabc"), 10, 300);
    WriteCopy(QStringLiteral("song.03.~nvxabc"), 1234, 5);
    WriteCopy(QStringLiteral("song.02.~nvxabc"), 20, 50);
    Runner.ThenButton(QStringLiteral("TNvx5FormViewAutoSaveFiles"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("查看自动保存的文件"));
        EXPECT_EQ(Items(d), QStringList({QStringLiteral("song.03"), QStringLiteral("song.02"), QStringLiteral("old.07")}));
        // Nothing has been selected by the test yet, so these labels show that the newest copy's
        // details appear from the start.
        EXPECT_EQ(Text(d, "lblFileSize"), QStringLiteral("1234字节"));
        EXPECT_EQ(Text(d, "lblEditTime_Span"), QStringLiteral("5分钟前"));
        Child<QListWidget>(d, "lbFiles")->setCurrentRow(2);
        EXPECT_EQ(Text(d, "lblFileSize"), QStringLiteral("10字节"));
        // 300 minutes are shown as 5 hours, while 5 minutes above stay in minutes.
        EXPECT_EQ(Text(d, "lblEditTime_Span"), QStringLiteral("5小时前"));
    }, QStringLiteral("打开选中的文件"));
    TrecNvx5FormInfo_ViewAutoSaveFiles info;
    ASSERT_TRUE(GetDialogProvider().ShowFormViewAutoSaveFiles(info));
    // The list shows the name without its extension, but the answer is the full path with it.
    EXPECT_EQ(info.FileNameToOpen, AutoSaveFolder() + QStringLiteral("old.07.~nvxabc"));

    // Enter is OK without a choice.
    Runner.Then(QStringLiteral("TNvx5FormViewAutoSaveFiles"), nullptr);
    // Clears the path answered above, which would otherwise hide whether the second call sets one.
    info = {};
    ASSERT_TRUE(GetDialogProvider().ShowFormViewAutoSaveFiles(info));
    EXPECT_EQ(info.FileNameToOpen, QString());
}

TEST_F(ViewAutoSaveFilesTest, AnEmptyFolderGivesAnEmptyListAndTheButtonDoesNothing)
{
    Runner.ThenButton(QStringLiteral("TNvx5FormViewAutoSaveFiles"), [](QDialog& d) {
        EXPECT_EQ(Items(d), QStringList());
        for (const char* label : {"lblLastEditTime", "lblEditTime_Span", "lblFileSize"})
            EXPECT_EQ(Text(d, label), QStringLiteral("---")) << label;
    }, QStringLiteral("打开选中的文件"));
    // The button left it open: Esc cancels.
    Runner.Then(QStringLiteral("TNvx5FormViewAutoSaveFiles"), nullptr, TModalEnd::Esc);
    TrecNvx5FormInfo_ViewAutoSaveFiles info;
    // This one call uses up both queued steps, as the same dialog is still open when the second
    // runs.
    EXPECT_FALSE(GetDialogProvider().ShowFormViewAutoSaveFiles(info));
    EXPECT_EQ(info.FileNameToOpen, QString());
}

// ---------------------------------------------------------------------------
// Recovery after the program was killed
// ---------------------------------------------------------------------------

class RecoveryTest : public TMainWindowTest {
protected:
    // The flags are copied here, before the body clears the global array, so the destructor can
    // restore them.
    RecoveryTest() : FShown(OperationHintShownArray())
    {
        OperationHintShownArray().fill(false);
        bKeepRunMarker = true;
    }
    ~RecoveryTest() override { OperationHintShownArray() = FShown; }

    // The next window on the program folder: the crash notice, then the
    // viewer whose first item the user opens; answers that item.
    QString StartAndOpenTheFirstCopy()
    {
        // The viewer step writes to this local by reference, so it has to run before the method
        // returns. The result stays empty if the window cannot be created.
        QString first;
        Runner.Then(QStringLiteral("MessageBox"), nullptr);
        Runner.ThenButton(QStringLiteral("TNvx5FormViewAutoSaveFiles"), [&first](QDialog& d) {
            // Needs at least one copy in the folder; the list is newest first, so this is the
            // latest.
            first = Child<QListWidget>(d, "lbFiles")->item(0)->text();
        }, QStringLiteral("打开选中的文件"));
        Runner.Then(QStringLiteral("MessageBox"), nullptr);
        WriteOptionsFile();
        if (!Create())
            return {};
        Form->show();
        Form->FormActivate();
        return first;
    }
    void ExpectNoticeAndRestoredMessage(const QString& ARestored)
    {
        // Guards the indexes below: entry 0 is the crash notice, 1 the viewer and 2 the message
        // naming the restored file.
        ASSERT_GE(Runner.Log.size(), 3);
        EXPECT_TRUE(Runner.Log[0].contains(QStringLiteral("发现程序上次运行时异常退出，"))) << Runner.Log[0].toStdString();
        EXPECT_TRUE(Runner.Log[2].contains(QDir::toNativeSeparators(ARestored))) << Runner.Log[2].toStdString();
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;

private:
    std::array<bool, OperationHintTypeCount> FShown;
};

TEST_F(RecoveryTest, AfterAKillTheNextStartOffersTheLoadCopyAndOpensIt)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../Source/app/Tonlet"));
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    // A portable copy in the program folder, which has run before: a hard
    // link where the folders share a file system (the program is large).
    const QString copy = PathOf("Tonlet");
    // link returns 0 on success and fails across file systems, where the plain copy takes over.
    ASSERT_TRUE(::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) == 0 ||
                QFile::copy(program, copy));
    QThread::msleep(20);
    WriteOptionsFile();
    SetProgramFolder(QString());
    QDir().mkpath(PathOf("userdoc"));
    WriteDoc(PathOf("song.nvxabc"), "1 2 3 | 4 5 6 |");
    // Read before the program runs, to compare the restored file byte for byte at the end.
    const QByteArray fixture = ReadBytes(PathOf("song.nvxabc"));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own lock: a copy of the program running elsewhere does not count.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.path());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(PathOf("Tonlet"), {PathOf("song.nvxabc")});
    ASSERT_TRUE(editor.waitForStarted(10000));
    // Wait (with a generous limit) until the load copy and the marker exist.
    const QString loadCopy = PathOf("autosave/song.01.~nvxabc");
    // 1200 rounds of 50 ms give up to 60 seconds. Both files are awaited because recovery needs
    // the copy and the marker.
    for (int i = 0; i < 1200 && !(QFile::exists(loadCopy) && QFile::exists(PathOf(LogFileName))); ++i) {
        ASSERT_EQ(editor.state(), QProcess::Running) << "the program ended";
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFile::exists(loadCopy));
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to tidy up. The wait ensures it has
    // gone before the next window uses its folder.
    ASSERT_TRUE(editor.waitForFinished(10000));

    // The song's path is not passed this time, so the file opened below has to come from the
    // viewer.
    CommandLine = {QStringLiteral("--none")};
    EXPECT_EQ(StartAndOpenTheFirstCopy(), QStringLiteral("song.01"));
    const QString restored = PathOf("userdoc/song.01.nvxabc");
    EXPECT_EQ(Form->GetFileNameOpened(), restored);
    EXPECT_EQ(ReadBytes(restored), fixture);
    ExpectNoticeAndRestoredMessage(restored);
}

TEST_F(RecoveryTest, AnEditedDocumentComesBackFromItsPeriodicCopy)
{
    QDir().mkpath(PathOf("userdoc"));
    WriteDoc(PathOf("song.nvxabc"), "1 2 3 |");
    CommandLine = {PathOf("song.nvxabc")};
    Start();
    AppendText(QStringLiteral(" 4 5"));
    // Taken now because the window holding the document is destroyed before the comparison.
    const QByteArray edited = ABCDocument_TextToFileBytes(Doc().GetLinesText());
    // The timer handler is called directly, so the test need not wait for real ticks.
    for (int tick = 0; tick < 199; ++tick)
        Form->tmrGeneralTimer();
    // The copy is finished in the background; reading it earlier could find it absent or
    // incomplete.
    Form->AutoSave_WaitForDone();
    ASSERT_EQ(ReadBytes(PathOf("autosave/song.02.~nvxabc")), edited);
    // Gone without the close: the marker stays, as after a kill.
    Form.reset();
    ASSERT_TRUE(QFile::exists(PathOf(LogFileName)));

    CommandLine = {QStringLiteral("--none")};
    EXPECT_EQ(StartAndOpenTheFirstCopy(), QStringLiteral("song.02"));
    const QString restored = PathOf("userdoc/song.02.nvxabc");
    // The test never saves the song, so the added notes can only have come from the copy.
    EXPECT_EQ(ReadBytes(restored), edited);
    EXPECT_EQ(Form->GetFileNameOpened(), restored);
    ExpectNoticeAndRestoredMessage(restored);
}

} // namespace
