// The crash report of an exception, the fatal-error guard (in a child
// process), the notice of a run that ended abnormally and the restore of
// an auto-save copy.

#include "MainWindowTestSupport.h"
#include "Nvx4.Application.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "Nvx4.CrashGuard.h"

#include <QAction>
#include <QLockFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <stdexcept>

namespace {

// The tests drive the main window into a failure or a recovery and then check two traces of it:
// the files in the fixture's folder and the messages and dialogs recorded in User.Calls. The
// expected bytes are taken from the editor's text before the failure, or from a file before it is
// restored, so a changed or half-written file shows up. Answers and choices for the user's part
// must be set before the action that asks for them, and User.Calls keeps growing until a test
// clears it. Copies are written by a worker, so they are listed only after waiting for it.
class TCrashTest : public TMainWindowTest {
protected:
    QString ReadUtf16File(const char* AName)
    {
        const QByteArray bytes = ReadBytes(PathOf(AName));
        // Without the mark the caller gets a single odd line instead of text, so its check for ten
        // lines fails rather than passing on wrongly decoded bytes.
        if (!bytes.startsWith("\xFF\xFE"))
            return QStringLiteral("(no byte-order mark)");
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    QStringList Copies()
    {
        Form->AutoSave_WaitForDone();
        return QDir(PathOf("autosave")).entryList({QStringLiteral("*.~nvxabc")}, QDir::Files, QDir::Name);
    }
};

TEST_F(TCrashTest, TheFirstExceptionOfARunWritesTheReportAndTheProgramGoesOn)
{
    StartOnDocument("1 2 |");
    AppendText(QStringLiteral(" 3"));
    const QByteArray edited = ABCDocument_TextToFileBytes(Doc().GetLinesText());
    // Thrown in an event handler, caught where events are dispatched.
    const auto throwInHandler = [](const char* AMessage) {
        // The lambda only throws, so its return type would be deduced as void; the written bool
        // gives the guarded dispatch a result type. A caught exception comes back as false.
        return Application_DispatchGuarded([AMessage]() -> bool { throw std::runtime_error(AMessage); });
    };
    EXPECT_FALSE(throwInHandler("'abc' is not a valid integer value"));

    const QString txt = QDir::toNativeSeparators(PathOf("NVXError.txt"));
    const QString doc = QDir::toNativeSeparators(PathOf("NVXError.nvxabc"));
    const QString bmp = QDir::toNativeSeparators(PathOf("NVXError.bmp"));
    // The three-argument arg() fills all places in one pass, so a path that happens to hold "%2"
    // is not filled in again.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 发生如下异常：\r\n'abc' is not a valid integer value\r\n\r\n"
                                                     "出错的消息已被保存为%1.\r\n出错的文档已被保存为%2.\r\n"
                                                     "程序窗体图像已被保存为%3.\r\n\r\n"
                                                     "建议您将上述3个文件发送给软件作者并说明情况，以便排查问题.")
                                          .arg(txt, doc, bmp)});
    EXPECT_EQ(ReadBytes(PathOf("NVXError.nvxabc")), edited);
    EXPECT_TRUE(QFile::exists(PathOf("NVXError.bmp")));
    // The report writes the text to a file of its own. The user's document is still unsaved and
    // must go on saying so.
    EXPECT_TRUE(Doc().GetModified());
    // Copy 01 comes from loading the document and 02 from the exception, so only 02 holds the
    // appended " 3".
    EXPECT_EQ(Copies(), QStringList({QStringLiteral("a.01.~nvxabc"), QStringLiteral("a.02.~nvxabc")}));
    EXPECT_EQ(ReadBytes(PathOf("autosave/a.02.~nvxabc")), edited);

    // The report: the message, an empty line and the eight state lines.
    const QStringList report = ReadUtf16File("NVXError.txt").split(QStringLiteral("\r\n"));
    // Ten lines also means no line break after the last one, which would give an eleventh, empty
    // entry. The indexes below rely on this size.
    ASSERT_EQ(report.size(), 10);
    EXPECT_EQ(report[0], QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(report[1], QString());
    // Date, time and the signed number after them change from run to run, so only their shape is
    // compared.
    EXPECT_TRUE(report[3].contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  -?\\d+$"))))
        << report[3].toStdString();
    EXPECT_EQ(report[4], QStringLiteral("DebugInfo = %1").arg(IntArray6_ToText(DebugInfo())));
    EXPECT_EQ(report[5], QStringLiteral("FileName = ") + PathOf("a.nvxabc"));
    EXPECT_TRUE(report[6].contains(QRegularExpression(QStringLiteral("^RunningTime = \\d+\\.\\ds$"))));
    EXPECT_EQ(report[7], QStringLiteral("StandardMode"));
    EXPECT_TRUE(report[8].contains(QRegularExpression(QStringLiteral("^Selection = \\d+,[01],\\d+,[01]$"))));
    EXPECT_TRUE(report[9].contains(QRegularExpression(QStringLiteral("^Highlight = -?\\d+,-?\\d+,-?\\d+$"))));

    // A second exception: the plain message, no report.
    User.Calls.clear();
    // The first report is removed, so a file found afterwards could only come from the second
    // exception.
    QFile::remove(PathOf("NVXError.txt"));
    throwInHandler("second");
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: second")});
    EXPECT_FALSE(QFile::exists(PathOf("NVXError.txt")));
    // Two exceptions were thrown, yet 1 is expected: the number is no tally of all throws.
    EXPECT_EQ(Form->GetExceptionCount(), 1);
}

TEST_F(TCrashTest, AFatalSignalWritesTheDocumentTheReportAndACopyThenEndsTheProcess)
{
    StartOnDocument("1 2 |");
    AppendText(QStringLiteral(" 5 6"));
    // The redraw every edit ends with readies the files.
    Form->Redraw(false);
    // A fork carries over only the calling thread. A copy still being written by the worker would
    // stay unfinished in the child, so the worker must be idle first.
    Form->AutoSave_WaitForDone();
    const QByteArray edited = ABCDocument_TextToFileBytes(Doc().GetLinesText());
    ASSERT_TRUE(Log_Exists());
    // The child is a fork of this process: it finds the window's prepared
    // files, and only the handler runs in it.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The "fast" style runs the statement right after the fork. The "threadsafe" style would start
    // the test program anew and run this test from its beginning. The flag is global, so the old
    // value is put back below.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Ending with this exit code shows that the handler ran to its end; a process killed by the
    // signal itself has no exit code and fails the check.
    EXPECT_EXIT(
        {
            CrashGuard_Install();
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(CrashGuardExitCode), "");
    GTEST_FLAG_SET(death_test_style, style);
    EXPECT_EQ(ReadBytes(PathOf("NVXError.nvxabc")), edited);
    EXPECT_EQ(ReadBytes(PathOf("autosave/a.02.~nvxabc")), edited);
    const QStringList report = ReadUtf16File("NVXError.txt").split(QStringLiteral("\r\n"));
    ASSERT_EQ(report.size(), 10);
    EXPECT_EQ(report[0], QStringLiteral("Access violation (SIGSEGV)"));
    EXPECT_EQ(report[5], QStringLiteral("FileName = ") + PathOf("a.nvxabc"));
    // The marker outlives the fatal end, which is what lets the next start notice it.
    EXPECT_TRUE(Log_Exists());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*crash-tmp*")}, QDir::Files), QStringList());
}

TEST_F(TCrashTest, AMarkerLeftByAnEndedRunBringsTheNoticeAndTheViewer)
{
    const QString notice = QStringLiteral("Message: 发现程序上次运行时异常退出，\r\n所以将会弹出“查看自动保存文件”对话框。"
                                          "\r\n\r\n打开此对话框当中的第一个文件并另存即可.");
    struct TRow {
        const char* Name;
        bool bMarker;
        bool bOtherCopyRunning;
        QStringList Calls;
    };
    const TRow rows[] = {
        {"no marker", false, false, {}},
        {"marker of a crashed run", true, false, {notice, QStringLiteral("Dialog ViewAutoSaveFiles")}},
        {"marker of a copy still running", true, true, {}},
    };
    bKeepRunMarker = true;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // The window of the row before goes first, so nothing it does while closing can disturb
        // the marker and the lock prepared for this row.
        Form.reset();
        SetProgramFolder(Dir.path());
        Log_Delete();
        if (row.bMarker) {
            // Log_Delete has just removed the file, so this call is what brings the marker back.
            ASSERT_TRUE(Log_Clear());
        }
        // The lock stands for another running copy: while it is held, a marker belongs to that
        // copy and is no sign of a crash. It is released when the row's scope ends.
        QLockFile other(Dir.path() + QStringLiteral("/instance.lock"));
        if (row.bOtherCopyRunning) {
            ASSERT_TRUE(other.tryLock(0));
        }
        User.Answers = {false};
        WriteOptionsFile();
        ASSERT_TRUE(Create());
        Form->show();
        Form->FormActivate();
        // Only the notice and the viewer count here; other calls made during the start are left
        // out.
        QStringList calls = User.Calls.filter(QRegularExpression(QStringLiteral("异常退出|ViewAutoSaveFiles")));
        EXPECT_EQ(calls, row.Calls);
        EXPECT_TRUE(Log_Exists()) << "the marker is written again";
        User.Calls.clear();
    }
}

TEST_F(TCrashTest, ARestoredCopyOpensUnderAFreeNameBesideTheUsersFile)
{
    StartOnDocument("1 2 |");
    QDir().mkpath(PathOf("userdoc"));
    WriteDoc(PathOf("userdoc/a.05.nvxabc"), "7 7 |");
    const QByteArray users = ReadBytes(PathOf("userdoc/a.05.nvxabc"));
    WriteDoc(PathOf("autosave/a.05.~nvxabc"), "3 4 5 |");
    const QByteArray copy = ReadBytes(PathOf("autosave/a.05.~nvxabc"));

    User.ViewAutoSaveFilesChoice = PathOf("autosave/a.05.~nvxabc");
    Form->GetAction(QStringLiteral("mnuViewAutoSaveFiles"))->trigger();
    // The copy a.05.~nvxabc would become userdoc/a.05.nvxabc, but the user's file has that name,
    // so " (2)" goes before the extension.
    const QString restored = PathOf("userdoc/a.05 (2).nvxabc");
    EXPECT_EQ(Form->GetFileNameOpened(), restored);
    EXPECT_EQ(ReadBytes(restored), copy);
    EXPECT_EQ(ReadBytes(PathOf("userdoc/a.05.nvxabc")), users);
    EXPECT_EQ(User.Calls, QStringList({QStringLiteral("Dialog ViewAutoSaveFiles"),
                                       QStringLiteral("Message: 已经将选定的自动保存的文件复制改名为如下文件：\r\n\r\n") +
                                           QDir::toNativeSeparators(restored) +
                                           QStringLiteral("\r\n\r\n并且打开了此文件. 请注意此文件的路径.")}));

    // Cancelled, or OK without a choice: nothing happens.
    for (bool bOk : {false, true}) {
        User.Calls.clear();
        User.Answers = {bOk};
        User.ViewAutoSaveFilesChoice.clear();
        Form->GetAction(QStringLiteral("mnuViewAutoSaveFiles"))->trigger();
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog ViewAutoSaveFiles")});
        EXPECT_EQ(Form->GetFileNameOpened(), restored);
    }
}

TEST_F(TCrashTest, CtrlWithRedrawShowsWhatMayHaveLoadedCodeIntoTheProgram)
{
    Start();
    // A null array means the variable was not set, an empty one that it was set to nothing; the
    // end of the test needs the difference to restore the right state.
    const QByteArray saved = qgetenv("LD_PRELOAD");
    // The loader reads LD_PRELOAD when a program starts, so setting it here loads nothing into
    // this process.
    qputenv("LD_PRELOAD", "/opt/hook.so");
    const QString parent = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(::getppid()));
    ASSERT_FALSE(parent.isEmpty());
    struct TRow {
        Qt::KeyboardModifiers Modifiers;
        QStringList Calls;
    };
    const TRow rows[] = {
        {Qt::NoModifier, {}},
        {Qt::ControlModifier, {QStringLiteral("Message: (1)") + parent + QStringLiteral("\r\n(2)/opt/hook.so")}},
        {Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    // Only Ctrl by itself brings the message; Ctrl with Shift is as silent as no key at all.
    for (const TRow& row : rows) {
        Form->mnuRedrawClick(row.Modifiers);
        EXPECT_EQ(User.Calls, row.Calls);
        User.Calls.clear();
    }
    if (saved.isNull())
        qunsetenv("LD_PRELOAD");
    else
        qputenv("LD_PRELOAD", saved);
}

} // namespace
