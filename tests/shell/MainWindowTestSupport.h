#pragma once
// For the tests of the main window: a window whose program-folder probes a
// test sets, created over a temporary program folder with defaults for
// every global, a scripted user and a lock of its own, and put away with
// every global restored. Documents are written with the document writer.

#include "DrawingGlobalsScope.h"
#include "ModelTestSupport.h"
#include "MyUtils.Windows.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "ScriptedDialogProvider.h"
#include "frmNvx4Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sys/fsuid.h>
#include <unistd.h>

class TTestFormNvx4Main : public TFormNvx4Main {
public:
    bool bInsideSystemFolder = false;
    bool bWritable = true;
    // The documents handed to the desktop, and whether the desktop opens them.
    QStringList OpenedDocuments;
    bool bDesktopOpens = true;

protected:
    bool ProgramFolder_IsInsideSystemFolder(const QString&) const override { return bInsideSystemFolder; }
    bool ProgramFolder_IsWritable(const QString&) const override { return bWritable; }
    bool ShellOpenDocument(const QString& AFileName) override
    {
        OpenedDocuments << AFileName;
        return bDesktopOpens;
    }
};

// Files written by the user of the root account ignore permissions; inside
// this scope the calling thread checks file access as an ordinary user
// would (nothing to do for an ordinary user).
class TUnprivilegedFileAccessScope {
public:
    TUnprivilegedFileAccessScope() : FbRoot(geteuid() == 0)
    {
        if (FbRoot)
            setfsuid(65534);
    }
    ~TUnprivilegedFileAccessScope()
    {
        if (FbRoot)
            setfsuid(0);
    }
    TUnprivilegedFileAccessScope(const TUnprivilegedFileAccessScope&) = delete;
    TUnprivilegedFileAccessScope& operator=(const TUnprivilegedFileAccessScope&) = delete;

private:
    bool FbRoot;
};

// The window active, as the user's window is, so that its shortcuts work.
inline void Activate(QWidget* AWindow)
{
    AWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(AWindow, 1000));
}

class TMainWindowTest : public ::testing::Test {
protected:
    TMainWindowTest()
        : FSavedProgramFolder(GetProgramFolder()),
          FSavedLock(Shell_SetInstanceLockFileName(Dir.path() + QStringLiteral("/instance.lock")))
    {
        TQkMyUtilsWindows::SetApplicationPath(Dir.path());
    }
    ~TMainWindowTest() override
    {
        Form.reset();
        TQkMyUtilsWindows::SetApplicationPath(QString());
        Shell_SetInstanceLockFileName(FSavedLock);
        SetProgramFolder(FSavedProgramFolder);
    }

    // The program folder's path of a file or folder.
    QString PathOf(const QString& AName) const { return Dir.path() + u'/' + AName; }
    // An options file written after the program: this run is not the first.
    void WriteOptionsFile()
    {
        SetProgramFolder(Dir.path());
        GetApplicationOptions().General.LastWindowsState.bShowStartWorkWindowWhenStartup = bStartWindowAtStartup;
        ASSERT_TRUE(GetApplicationOptions().SaveToFile());
    }
    // A document of the voice text AVoice at APath (folders made).
    static void WriteDoc(const QString& APath, const char* AVoice)
    {
        QDir().mkpath(QFileInfo(APath).absolutePath());
        ASSERT_TRUE(ABCDocument_Save(APath, VoiceDoc(AVoice)));
    }
    static QByteArray ReadBytes(const QString& APath)
    {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Creates the window (not yet activated); false when creation refused.
    bool Create()
    {
        // A window a test put away without closing it ended no run
        // abnormally: its run marker goes, unless the test keeps it.
        if (!bKeepRunMarker)
            QFile::remove(PathOf(QString::fromLatin1(LogFileName)));
        Form = std::make_unique<TTestFormNvx4Main>();
        Form->SetCommandLine(CommandLine);
        Form->resize(1000, 700);
        return Form->FormCreate();
    }
    // Creates, shows and activates the window as a second run would.
    void Start(bool bFirstRun = false)
    {
        if (!bFirstRun)
            WriteOptionsFile();
        ASSERT_TRUE(Create());
        Form->show();
        Form->FormActivate();
        User.Calls.clear();
    }
    // Starts (a second run) on "a.nvxabc" of the voice text AVoice.
    void StartOnDocument(const char* AVoice)
    {
        WriteDoc(PathOf(QStringLiteral("a.nvxabc")), AVoice);
        CommandLine = {PathOf(QStringLiteral("a.nvxabc"))};
        Start();
    }
    TQkABCSynRichEdit& Doc() { return *Form->GetABCSynRichEdit(); }
    TNvx4SimpleBuffer& Model() { return *Form->GetSimpleBuffer(); }
    // An edit: AText added at the end of the document text (modified).
    void AppendText(const QString& AText)
    {
        Doc().ReplaceText(
            TrecNvx4ABCTextReplaceItem{{static_cast<int32_t>(Doc().GetLinesText().size()), 0}, AText});
    }

    QTemporaryDir Dir;
    TDrawingGlobalsScope Globals;
    TScriptedDialogProvider User;
    QStringList CommandLine{QStringLiteral("--none")};
    // The crash tests keep a marker a window left, as a killed run leaves it.
    bool bKeepRunMarker = false;
    // A second run shows the start window only in the tests that ask for it.
    bool bStartWindowAtStartup = false;
    std::unique_ptr<TTestFormNvx4Main> Form;

private:
    QString FSavedProgramFolder;
    QString FSavedLock;
};
