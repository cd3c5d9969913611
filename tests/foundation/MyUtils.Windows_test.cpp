/*
 * Checks static helpers that offer Windows-style services on a Unix desktop, from file names,
 * folders and time texts to paper sizes, file associations, timing and message boxes. The tests
 * that write files do so in temporary folders. Several helpers keep state for the whole process:
 * the message box handler, the paper handler, the application path and the time stamp. A test that
 * depends on one of these has to set it first, and handlers that refer to a test's own objects
 * have to be removed at its end.
 */
#include "MyUtils.Windows.h"

#include "FakeClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Creates or overwrites a file; the QFile destructor closes it, so the data is written out before
// the caller looks at it. A failed ASSERT_TRUE returns from this helper alone: the test is marked
// as failed but goes on.
void WriteFile(const QString& APath, const QByteArray& AData)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
}

// Records what would have been shown and answers as told.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures this and writes to the fixture's fields, so each test reads there
        // what the last box would have shown.
        TQkMyUtilsWindows::SetMessageBoxHandler([this](TMessageBoxKind AKind, const QString& ATitle,
                                                       const QString& AText) {
            Kind = AKind;
            Title = ATitle;
            Text = AText;
            ++Count;
            return bAnswer;
        });
    }
    // The handler is static and outlives the fixture. Left in place, it would write to a destroyed
    // object at the next message box, and the test without a handler would not see the default
    // answer.
    void TearDown() override { TQkMyUtilsWindows::SetMessageBoxHandler(nullptr); }

    // The answer for the next box: true for Yes or OK, false for No or Cancel.
    bool bAnswer = false;
    // Counts the boxes, so a test can also show that a call stayed silent.
    int Count = 0;
    TMessageBoxKind Kind = TMessageBoxKind::mbkOK;
    QString Title, Text;
};

TEST(WindowsHelpersTest, FileNameRules)
{
    struct TCase {
        const char16_t* Name;
        bool bValid;
    };
    // The refused names are the empty one and those with a character that Windows forbids in file
    // names. U+FF1A, the full-width colon, is a different character from ':' and is accepted.
    const TCase cases[] = {
        {u"song.nvxabc", true}, {u"a\uFF1Ab", true}, {u"a:b", false},  {u"", false},   {u"a*b", false},
        {u"a/b", false},        {u"a\\b", false},    {u"a<b", false},  {u"a>b", false}, {u"a?b", false},
        {u"a|b", false},        {u"a\"b", false},    {u"乐谱 1", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TQkMyUtilsWindows::IsValidFileName(QString::fromUtf16(c.Name)), c.bValid)
            << QString::fromUtf16(c.Name).toStdString();

    // Adds a closing slash only where it is missing. An empty path stays empty, since a slash
    // alone would name the root folder.
    EXPECT_EQ(TQkMyUtilsWindows::CheckPath(QStringLiteral("/a/b")), "/a/b/");
    EXPECT_EQ(TQkMyUtilsWindows::CheckPath(QStringLiteral("/a/b/")), "/a/b/");
    EXPECT_EQ(TQkMyUtilsWindows::CheckPath(QString()), "");
}

TEST(WindowsHelpersTest, WritabilityTestLeavesItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(TQkMyUtilsWindows::DirWritable(dir.path()));
    // This check leaves its probe file behind with a fixed name and text, unlike DirAcceptsNewFile
    // in the next test.
    QFile probe(dir.filePath(QStringLiteral("tmp_1_2_3.txt")));
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    EXPECT_EQ(probe.readAll().trimmed(), "asdf");
    EXPECT_FALSE(TQkMyUtilsWindows::DirWritable(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(TQkMyUtilsWindows::DirWritable(QString()));
}

TEST(WindowsHelpersTest, NewFileProbeLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(TQkMyUtilsWindows::DirAcceptsNewFile(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(TQkMyUtilsWindows::DirAcceptsNewFile(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(TQkMyUtilsWindows::DirAcceptsNewFile(QString()));
}

TEST(WindowsHelpersTest, ProgramFolder)
{
    // The path is given without a closing slash, but GetApplicationPath returns it with one, so
    // callers can append a file name directly.
    TQkMyUtilsWindows::SetApplicationPath(QStringLiteral("/usr/lib/tonlet"));
    EXPECT_EQ(TQkMyUtilsWindows::GetApplicationPath(), "/usr/lib/tonlet/");
    EXPECT_TRUE(TQkMyUtilsWindows::IfInstalledIntoProgramfiles());
    // The path contains "usr" but does not lie under /usr, so a search for that text anywhere in
    // the path would give the wrong answer.
    TQkMyUtilsWindows::SetApplicationPath(QStringLiteral("/home/user/usrtonlet"));
    EXPECT_FALSE(TQkMyUtilsWindows::IfInstalledIntoProgramfiles());
    TQkMyUtilsWindows::SetApplicationPath(QString());
    EXPECT_TRUE(TQkMyUtilsWindows::GetApplicationPath().endsWith(u'/'));
    EXPECT_EQ(TQkMyUtilsWindows::GetProgramFilesFolder(), "/usr");
    EXPECT_TRUE(TQkMyUtilsWindows::IsUnderProgramFilesFolder(QStringLiteral("/usr")));
    // The path is resolved before it is compared: /opt/../usr/share/ becomes /usr/share. In the
    // next line /usrlocal begins with the same letters, so a match has to end at a folder
    // boundary.
    EXPECT_TRUE(TQkMyUtilsWindows::IsUnderProgramFilesFolder(QStringLiteral("/opt/../usr/share/")));
    EXPECT_FALSE(TQkMyUtilsWindows::IsUnderProgramFilesFolder(QStringLiteral("/usrlocal")));
    EXPECT_FALSE(TQkMyUtilsWindows::IsUnderProgramFilesFolder(QString()));
    EXPECT_EQ(TQkMyUtilsWindows::GetSpecialFolder(CSIDL_PROGRAM_FILES), "/usr");
    // An unknown folder number gives an empty string.
    EXPECT_EQ(TQkMyUtilsWindows::GetSpecialFolder(0x7777), "");
    EXPECT_FALSE(TQkMyUtilsWindows::GetParentProcessExePath().isEmpty());
    EXPECT_TRUE(TQkMyUtilsWindows::OSVersionIsWin7AndAbove());
}

TEST(WindowsHelpersTest, FileSizesAndTimes)
{
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("older.txt"));
    const QString newer = dir.filePath(QStringLiteral("newer.txt"));
    WriteFile(older, "12345");
    WriteFile(newer, "1");
    {
        // Setting the time back by 60 seconds makes the order certain, as two files written in a
        // row could carry the same time. The block closes the file before its size and time are
        // read.
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(TQkMyUtilsWindows::GetFileSize(older), 5);
    // A missing file reports 0, so the size does not tell it from an empty one.
    EXPECT_EQ(TQkMyUtilsWindows::GetFileSize(dir.filePath(QStringLiteral("none"))), 0);
    EXPECT_TRUE(TQkMyUtilsWindows::CompareFileEditTime(newer, older));
    EXPECT_FALSE(TQkMyUtilsWindows::CompareFileEditTime(older, newer));
    // The comparison is false when a file is missing, although the time reported for that file
    // would be the older one.
    EXPECT_FALSE(TQkMyUtilsWindows::CompareFileEditTime(newer, dir.filePath(QStringLiteral("none"))));
    // A missing file gets the date on which Windows file times begin.
    EXPECT_EQ(TQkMyUtilsWindows::GetFileEditTime(dir.filePath(QStringLiteral("none"))).date(), QDate(1601, 1, 1));
    EXPECT_NEAR(TQkMyUtilsWindows::GetFileEditTime(newer).secsTo(QDateTime::currentDateTime()), 0, 5);
}

TEST(WindowsHelpersTest, FindFilesByExtension)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("sub/deeper"));
    // The extensions differ in case, which the search ignores while its results keep the names as
    // they are on disk.
    for (const char* name : {"b.nvxabc", "A.NVXABC", "c.txt", "sub/d.nvxabc", "sub/deeper/e.Nvxabc", "t.@nvxabc"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), "x");
    const QString root = dir.path() + u'/';

    EXPECT_EQ(TQkMyUtilsWindows::FindFileType(dir.path(), QStringLiteral(".nvxabc"), false),
              QStringList({root + "A.NVXABC", root + "b.nvxabc"}));
    // Blanks around the folder name are removed before the search. With true as the last argument
    // the subfolders are searched too, at any depth shown here.
    EXPECT_EQ(TQkMyUtilsWindows::FindFileType(QStringLiteral("  ") + dir.path() + QStringLiteral(" "),
                                              QStringLiteral(".nvxabc"), true),
              QStringList({root + "A.NVXABC", root + "b.nvxabc", root + "sub/d.nvxabc",
                           root + "sub/deeper/e.Nvxabc"}));
    // The @ is part of the extension: t.@nvxabc is found here but not by the searches for .nvxabc
    // above.
    EXPECT_EQ(TQkMyUtilsWindows::FindFileType(dir.path(), QStringLiteral(".@nvxabc"), true),
              QStringList({root + "t.@nvxabc"}));
    // Four files lie directly in the folder; the subfolder itself is not counted.
    EXPECT_EQ(TQkMyUtilsWindows::FindFileType(dir.path(), QStringLiteral(".*"), false).size(), 4);
    EXPECT_TRUE(TQkMyUtilsWindows::FindFileType(dir.filePath(QStringLiteral("none")), QStringLiteral(".*"), true)
                    .isEmpty());
}

TEST(WindowsHelpersTest, TimeSpanTexts)
{
    // A fixed present keeps the expected texts independent of the day and hour of the run.
    const QDateTime now(QDate(2024, 3, 10), QTime(20, 0));
    struct TCase {
        QDateTime Time;
        const char16_t* Day;
        const char16_t* MinuteAndDay;
    };
    // Whole hours are cut, not rounded: 200 minutes are shown as 3 hours. At 600 minutes the
    // second text changes to the day and clock time, whose hour has no leading zero. The last row
    // lies 30 minutes ahead and reads like 30 minutes ago, so the direction of the difference does
    // not count.
    const TCase cases[] = {
        {now.addSecs(-60 * 99), u"刚刚", u"99分钟前"},
        {now.addSecs(-60 * 200), u"今天", u"3小时前"},
        {now.addSecs(-60 * 600), u"今天", u"今天  10:00:00"},
        {QDateTime(QDate(2024, 3, 9), QTime(8, 5, 3)), u"昨天", u"昨天  8:05:03"},
        {QDateTime(QDate(2024, 3, 8), QTime(12, 0)), u"前天", u"前天  12:00:00"},
        {QDateTime(QDate(2024, 3, 1), QTime(20, 0)), u"9天前", u"9天前"},
        {now.addSecs(60 * 30), u"刚刚", u"30分钟前"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TQkMyUtilsWindows::Time_DisplaySpan_Day(c.Time, now), QString::fromUtf16(c.Day))
            << c.Time.toString().toStdString();
        EXPECT_EQ(TQkMyUtilsWindows::Time_DisplaySpan_MinuteAndDay(c.Time, now), QString::fromUtf16(c.MinuteAndDay))
            << c.Time.toString().toStdString();
    }
}

TEST(WindowsHelpersTest, PaperChoiceTable)
{
    using K = TPrinterPaperKind;
    using O = TPrinterPaperOrientation;
    struct TCase {
        float W, H;
        K Kind;
        O Orientation;
        // Set for A4 portrait and for no other row of the table.
        bool bSimplex;
    };
    const TCase cases[] = {
        {210, 297, K::ppkA4, O::ppoPortrait, true},  {297, 210, K::ppkA4, O::ppoLandscape, false},
        {297, 420, K::ppkA3, O::ppoPortrait, false}, {420, 297, K::ppkA3, O::ppoLandscape, false},
        {176, 250, K::ppkB5, O::ppoPortrait, false}, {250, 176, K::ppkB5, O::ppoLandscape, false},
    };
    for (const TCase& c : cases) {
        const TrecPrinterPaperChoice choice = TQkMyUtilsWindows::GetPrinterPaperChoice(c.W, c.H);
        EXPECT_EQ(choice.Kind, c.Kind) << c.W << "x" << c.H;
        EXPECT_EQ(choice.Orientation, c.Orientation);
        EXPECT_EQ(choice.bSimplex, c.bSimplex);
    }
    // Standard sizes are matched exactly: 210.0001f differs from 210 as a float, so the paper
    // counts as user defined although it is A4 for practical purposes.
    const TrecPrinterPaperChoice custom = TQkMyUtilsWindows::GetPrinterPaperChoice(210.0001f, 297);
    EXPECT_EQ(custom.Kind, K::ppkUserDefined);
    EXPECT_EQ(custom.Orientation, O::ppoUnchanged);
    // The unit is a tenth of a millimetre, rounded to a whole number: 2100.001 becomes 2100.
    EXPECT_EQ(custom.UserWidth_01mm, 2100);
    EXPECT_EQ(custom.UserLength_01mm, 2970);
    EXPECT_EQ(TQkMyUtilsWindows::GetPrinterPaperChoice(100.25f, 50.35f).UserWidth_01mm, 1002);  // half to even
    EXPECT_NEAR(custom.ToQPageSize().size(QPageSize::Millimeter).width(), 210, 1e-6);

    // Without a printer nothing can be set.
    EXPECT_FALSE(TQkMyUtilsWindows::SetPrinterPaperSize(210, 297));
    TrecPrinterPaperChoice seen;
    // The handler takes the printer's place and its result becomes that of SetPrinterPaperSize. It
    // refers to the local variable seen, so it must be removed before the test returns.
    TQkMyUtilsWindows::SetPrinterPaperHandler([&seen](const TrecPrinterPaperChoice& AChoice) {
        seen = AChoice;
        return true;
    });
    EXPECT_TRUE(TQkMyUtilsWindows::SetPrinterPaperSize(297, 420));
    EXPECT_EQ(seen.Kind, K::ppkA3);
    TQkMyUtilsWindows::SetPrinterPaperHandler(nullptr);
}

// The association is the desktop's: a MIME type and a desktop entry in the
// user's data folder (here a temporary one).
TEST(WindowsHelpersTest, FileAssociationWritesAMimeTypeAndADesktopEntry)
{
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    // qgetenv returns an empty array both for an unset variable and for an empty one, so the flag
    // below is needed to restore the right state.
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    const bool bHadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // Sends the output to the temporary folder, so that the user's own file associations are not
    // changed.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const QString mimeFile = dataHome.filePath("mime/packages/nvxabcfile.xml");
    const QString entryFile = dataHome.filePath("applications/nvxabcfile.desktop");

    // Refused without writing anything.
    const struct {
        const char* Ext;
        const char* Type;
        const char* Exe;
        int32_t Method;
    } refused[] = {{"nvxabc", "nvxabcfile", "/x", 2}, {".", "nvxabcfile", "/x", 2}, {".nvxabc", "", "/x", 2},
                   {".nvxabc", "nvxabcfile", "", 2},  {".nvxabc", "nvxabcfile", "/x", 3}, {".nvxabc", "nvxabcfile", "/x", -1}};
    // The rows fail in turn for an extension without a dot, a dot alone, an empty type name, an
    // empty program, and a method of 3 or -1.
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << r.Ext << " " << r.Type << " " << r.Exe << " " << r.Method);
        EXPECT_FALSE(TQkMyUtilsWindows::SetFileAssociate(QString::fromUtf8(r.Ext), QString::fromUtf8(r.Type),
                                                         QStringLiteral("d"), QString(), QString::fromUtf8(r.Exe),
                                                         r.Method));
    }
    EXPECT_FALSE(QFileInfo::exists(mimeFile));
    EXPECT_FALSE(QFileInfo::exists(entryFile));

    // The blank, the quotes and the percent sign each need their own treatment in the Exec line of
    // a desktop entry.
    const QString exe = QStringLiteral("/opt/my \"tonlet\"/100%/Tonlet");
    ASSERT_TRUE(TQkMyUtilsWindows::SetFileAssociate(QStringLiteral(".nvxabc"), QStringLiteral("nvxabcfile"),
                                                    QStringLiteral("简谱 & 曲谱"), QString(), exe, 2));
    QFile mime(mimeFile);
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString mimeText = QString::fromUtf8(mime.readAll());
    // No MIME type was passed, so one is formed from the type name: nvxabcfile becomes
    // application/x-nvxabcfile.
    EXPECT_TRUE(mimeText.contains("<mime-type type=\"application/x-nvxabcfile\">"));
    EXPECT_TRUE(mimeText.contains("<glob pattern=\"*.nvxabc\"/>"));
    // The description goes into XML, where a bare & would make the file malformed.
    EXPECT_TRUE(mimeText.contains("<comment>简谱 &amp; 曲谱</comment>"));
    // Closed because the same QFile is opened again below, and opening a QFile that is already
    // open fails.
    mime.close();
    QFile entry(entryFile);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(u'\n');
    EXPECT_EQ(lines.value(0), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("MimeType=application/x-nvxabcfile;"));
    // The program is one quoted argument: quotes escaped (and that backslash
    // escaped as a string value), the percent doubled.
    EXPECT_TRUE(lines.contains("Exec=\"/opt/my \\\\\"tonlet\\\\\"/100%%/Tonlet\" %f"))
        << lines.join(u'|').toStdString();

    // A MIME type of its own is used as it is; deleting removes both files.
    ASSERT_TRUE(TQkMyUtilsWindows::SetFileAssociate(QStringLiteral(".nvxabc"), QStringLiteral("nvxabcfile"),
                                                    QStringLiteral("d"), QStringLiteral("application/x-nvx-abc"),
                                                    QStringLiteral("/x"), 0));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(mime.readAll()).contains("type=\"application/x-nvx-abc\""));
    mime.close();
    EXPECT_TRUE(TQkMyUtilsWindows::DeleteFileAssociate(QStringLiteral(".nvxabc"), QStringLiteral("nvxabcfile")));
    EXPECT_FALSE(QFileInfo::exists(mimeFile));
    EXPECT_FALSE(QFileInfo::exists(entryFile));
    // Deleting also requires the dot before the extension.
    EXPECT_FALSE(TQkMyUtilsWindows::DeleteFileAssociate(QStringLiteral("nvxabc"), QStringLiteral("nvxabcfile")));
    // A variable that was not set before is removed again rather than left behind with an empty
    // value.
    if (bHadXdg)
        qputenv("XDG_DATA_HOME", savedXdg);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(TQkMyUtilsWindows::DeleteRegKey_FileExts(QStringLiteral("nvxabc")));
    EXPECT_FALSE(TQkMyUtilsWindows::ClearAutoLoadInfoFromRegistry());
}

TEST(WindowsHelpersTest, ShiftStatesAndTiming)
{
    // Four bits go in and three states come out, so the number is not translated with one state
    // for each bit.
    EXPECT_EQ(TQkMyUtilsWindows::GetShiftStateFromInteger(1 | 4 | 16 | 32), ssShift | ssCtrl | ssRight);
    EXPECT_EQ(TQkMyUtilsWindows::GetShiftStateFromInteger(0), 0);
    EXPECT_EQ(TQkMyUtilsWindows::GetShiftState(), 0);  // nothing is pressed offscreen

    // With true the call starts the measurement and answers false; with false it compares the time
    // since the stamp with the limit.
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(1000, true));
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(1000, false));
    // Sleeping well beyond the 5 ms limit keeps the next answer certain, since a sleep can last
    // longer than asked but not shorter.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_TRUE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(5, false));
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(1000, false));

    QElapsedTimer timer;
    timer.start();
    TQkMyUtilsWindows::MyDelayWithApplicationProcessMessage(0);
    TQkMyUtilsWindows::MyDelayWithApplicationProcessMessage(20);
    // One millisecond less than the delay leaves room for the rounding of the two timers.
    EXPECT_GE(timer.elapsed(), 19);

    // The access violation arrives as a C++ exception, so it can be caught here and does not end
    // the process.
    EXPECT_THROW(TQkMyUtilsWindows::RaiseAV(), EAccessViolation);
}

TEST(WindowsHelpersTest, TheTimeStampRunsOnTheProgramsClock)
{
    // Replaces the program's clock while it is in scope. Time then moves by Advance, and the limit
    // can be tested to the millisecond without sleeping.
    TFakeClockScope clock;
    // The stamp is left over from earlier calls on another clock, so it has to be set anew before
    // anything is measured.
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(150, true));
    clock.Clock().Advance(150);
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(150, false)) << "exactly the time is not over it";
    clock.Clock().Advance(1);
    EXPECT_TRUE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(150, false));
    // The answer true renewed the stamp.
    clock.Clock().Advance(100);
    // Measured from the renewed stamp 100 ms have passed, which is under 150. From the first stamp
    // it would be 251 and the answer would be true.
    EXPECT_FALSE(TQkMyUtilsWindows::IsOverTimeSinceLastCall(150, false));
}

TEST_F(MessageBoxTest, MultilineTextsEndEveryLineWithCrLf)
{
    bAnswer = true;
    // The handler's answer is passed on as the result of the call.
    EXPECT_TRUE(TQkMyUtilsWindows::MyMultilineMessageBox_YesNo(QStringLiteral("询问"), {"a", "b"}));
    EXPECT_EQ(Kind, TMessageBoxKind::mbkYesNo);
    EXPECT_EQ(Title, "询问");
    EXPECT_EQ(Text, "a\r\nb\r\n");
    TQkMyUtilsWindows::MyMultilineMessageBox_OK(QStringLiteral("t"), {"x"});
    EXPECT_EQ(Kind, TMessageBoxKind::mbkOK);
    EXPECT_EQ(Text, "x\r\n");
    EXPECT_TRUE(TQkMyUtilsWindows::MyOkCancelBox(QStringLiteral("m"), QStringLiteral("t")));
    EXPECT_EQ(Kind, TMessageBoxKind::mbkOKCancel);
}

TEST_F(MessageBoxTest, VisitUrlAsksFirstAndCancelOpensNothing)
{
    // False stands for Cancel, so the call ends after the question and no browser is started by
    // the test.
    bAnswer = false;
    EXPECT_FALSE(TQkMyUtilsWindows::MyVisitURL(QStringLiteral("https://example.org/"), true));
    EXPECT_EQ(Title, "警告");
    EXPECT_EQ(Text, QStringLiteral("即将通过默认浏览器访问下列网址：\r\nhttps://example.org/\r\n\r\n"
                                   "这是官方网页或者其他正规网页，请放心访问。如果被360等安全软件误报为可疑操作，"
                                   "请选择允许或者信任。"));
}

TEST_F(MessageBoxTest, MissingProgramsAndFoldersAreReported)
{
    // The argument true asks for a message when the program cannot be started.
    EXPECT_FALSE(TQkMyUtilsWindows::MyShellExec_EudcEdit(true));
    EXPECT_EQ(Text, QStringLiteral("执行失败，原因可能是没有安装相应的程序:\r\n\r\neudcedit.exe"));
    EXPECT_FALSE(TQkMyUtilsWindows::MyShellExec_EudcEdit(false));
    // The count is still 1: with false the failure is told by the return value alone.
    EXPECT_EQ(Count, 1);

    EXPECT_FALSE(TQkMyUtilsWindows::OpenExeplorerAndSelectFolder(QStringLiteral("/no/such/folder"), true));
    EXPECT_EQ(Text, QStringLiteral("文件夹不存在：\r\n/no/such/folder"));
    EXPECT_FALSE(TQkMyUtilsWindows::MyShellExecute(QStringLiteral("/no/such/program"), QString()));
    EXPECT_FALSE(TQkMyUtilsWindows::MyShellExecute(QString(), QString()));
}

TEST(WindowsHelpersTest, QuestionsWithoutAHandlerConfirmNothing)
{
    // A question that nobody can answer counts as No, so code that asks before it acts does
    // nothing in a run without a user interface.
    EXPECT_FALSE(TQkMyUtilsWindows::MyYesNoBox(QStringLiteral("?"), QStringLiteral("t")));
    EXPECT_TRUE(TQkMyUtilsWindows::GetAllWindowHandle(QStringLiteral("TFormNvx4Main")).empty());
}

} // namespace
