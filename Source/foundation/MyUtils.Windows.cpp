/*
 * Provides desktop services on Linux through Qt: message boxes, program starts, time texts, paper
 * choice, file associations, and file and clipboard helpers. Dialogs, printer setup and window
 * lists are passed to handlers that other code installs; until then those calls answer false or an
 * empty list. The file functions at namespace level carry the text list reader and the association
 * files. State that outlives a call is held in static variables: the handlers, the application
 * path override and the time stamp of IsOverTimeSinceLastCall.
 */
#include "MyUtils.Windows.h"

#include "MyUtils.Clock.h"
#include "MyUtils.Format.h"
#include "MyUtils.Math.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// The static inside the function is created on first use, so a handler can be installed even while
// other static objects are still being set up. The reference lets the setter replace the handler
// in place; the three accessors below work alike.
TQkMyUtilsWindows::TMessageBoxHandler& MessageBoxHandler()
{
    static TQkMyUtilsWindows::TMessageBoxHandler handler;
    return handler;
}

TQkMyUtilsWindows::TPrinterPaperHandler& PrinterPaperHandler()
{
    static TQkMyUtilsWindows::TPrinterPaperHandler handler;
    return handler;
}

TQkMyUtilsWindows::TShiftStateHandler& ShiftStateHandler()
{
    static TQkMyUtilsWindows::TShiftStateHandler handler;
    return handler;
}

TQkMyUtilsWindows::TWindowListHandler& WindowListHandler()
{
    static TQkMyUtilsWindows::TWindowListHandler handler;
    return handler;
}

// An empty string means that no override is set.
QString& ApplicationPathOverride()
{
    static QString path;
    return path;
}

bool ShowMessage(TMessageBoxKind AKind, const QString& ATitle, const QString& AText)
{
    const auto& handler = MessageBoxHandler();
    // Without a handler nothing is shown and the answer is false, so a yes/no or OK/cancel
    // question counts as declined.
    return handler ? handler(AKind, ATitle, AText) : false;
}

QString LinesWithBreaks(const QStringList& ALines)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QGuiApplication* GuiApp()
{
    // Null without an application object, and also when it is a plain QCoreApplication. Clipboard
    // and desktop calls test this first, because they need a GUI application.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// "今天", "昨天" or "前天" for the last three calendar days, else empty.
QString RecentDayName(const QDateTime& ATime, const QDateTime& ANow)
{
    // Counts calendar dates, not spans of 24 hours: from 23:50 to 00:10 is already one day. A date
    // in the future gives a negative number and so an empty name.
    const qint64 days = ATime.date().daysTo(ANow.date());
    switch (days) {
    case 0:
        return QStringLiteral("今天");
    case 1:
        return QStringLiteral("昨天");
    case 2:
        return QStringLiteral("前天");
    default:
        return {};
    }
}

double SpanInDays(const QDateTime& ATime, const QDateTime& ANow)
{
    // The absolute value makes a time in the future count like one equally far in the past. Six
    // hours give 0.25.
    return std::abs(static_cast<double>(ATime.msecsTo(ANow))) / 86400000.0;
}

// The Linux programs that stand in for a system tool, in order of preference.
struct TToolProgram {
    // Appears in the failure message when there are no candidates; it is never started.
    const char* Name;
    std::vector<const char*> Candidates;
};

bool RunTool(const TToolProgram& ATool, bool bShowMessage)
{
    for (const char* candidate : ATool.Candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        // A program that is installed but does not start lets the loop go on to the next
        // candidate.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    if (bShowMessage) {
        const QString name =
            QString::fromLatin1(ATool.Candidates.empty() ? ATool.Name : ATool.Candidates.front());
        ShowMessage(TMessageBoxKind::mbkOK, QString(),
                    QStringLiteral("执行失败，原因可能是没有安装相应的程序:\r\n\r\n") + name);
    }
    return false;
}

bool IsUrl(const QString& AText)
{
    static const QStringList schemes = {"http", "https", "ftp", "mailto", "file"};
    // A plain name such as "notes.txt" has no scheme and is not taken for a URL, however valid
    // QUrl finds it.
    const QUrl url(AText);
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

// Writes the line "asdf" into an open probe file and closes it; true when all
// of it reached the file.
bool WriteProbeLine(QFileDevice& AFile)
{
    // After write() the bytes may still be in the file's buffer. close() flushes them, so the
    // error state is read after it.
    const bool bWritten = AFile.write("asdf\n", 5) == 5;
    AFile.close();
    return bWritten && AFile.error() == QFileDevice::NoError;
}

void CollectFiles(const QString& AFolder, const QString& AFileExt, bool bWithSubFolder, QStringList& AFiles)
{
    const QDir dir(AFolder);
    // The listing is taken in full before the loop starts and is sorted by name. Files of a
    // subfolder are added at the point where the subfolder comes up in that order.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Keeps the windows responsive during a long walk. Other event handlers can run here, so
        // the caller's state may have changed by the time the list is complete.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (entry.isDir()) {
            // A linked folder could lead back to its parent: not followed.
            if (bWithSubFolder && !entry.isSymLink())
                CollectFiles(entry.absoluteFilePath(), AFileExt, bWithSubFolder, AFiles);
        } else if (AFileExt == QLatin1String(".*") ||
                   ExtractFileExt(entry.fileName()).compare(AFileExt, Qt::CaseInsensitive) == 0) {
            // An extension is compared with its dot and without regard to case: ".txt" also takes
            // "A.TXT", while ".*" takes files with no extension too.
            AFiles.append(entry.absoluteFilePath());
        }
    }
}

// The text of a file as the platform's loader reads it: the encoding from a
// byte order mark, else UTF-8 (the system encoding here), falling back to
// GB18030 for a file written on a Chinese system.
bool DecodeTextFile(const QByteArray& ABytes, QString& AText)
{
    // A byte order mark settles the encoding: if the bytes then fail to decode, the file is
    // refused and no other encoding is tried.
    if (const auto bom = TextEncodingFromBom(ABytes)) {
        QStringDecoder decoder(*bom);
        AText = decoder.decode(ABytes);
        return !decoder.hasError();
    }
    // UTF-8 has to come before GB18030. Its strict byte patterns normally expose text in another
    // encoding, while a GB18030 decoder can read many UTF-8 bytes as different characters without
    // an error.
    QStringDecoder utf8(QStringConverter::Utf8);
    AText = utf8.decode(ABytes);
    if (!utf8.hasError())
        return true;
    // GB18030 is not among the encodings built into QStringConverter, so the decoder can be
    // unavailable on some Qt builds; the file is then refused.
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return false;
    AText = gb.decode(ABytes);
    return !gb.hasError();
}

} // namespace

std::optional<QStringConverter::Encoding> TextEncodingFromBom(const QByteArray& ABytes)
{
    // The UTF-32 little-endian mark FF FE 00 00 starts with the same two bytes. Testing them first
    // reads such data as UTF-16, where encodingForData would choose UTF-32.
    if (ABytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    return QStringConverter::encodingForData(ABytes);
}

QString ExtractFileExt(const QString& AFileName)
{
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder name: "a.d/readme" has no extension, while
    // "x.tar.gz" has ".gz".
    const qsizetype slash = AFileName.lastIndexOf(u'/');
    return dot < 0 || dot < slash ? QString() : AFileName.mid(dot);
}

bool DirectoryExists(const QString& ADir) { return !ADir.isEmpty() && QFileInfo(ADir).isDir(); }

bool ReadWholeFile(const QString& AFileName, QByteArray& ABytes)
{
    ABytes.clear();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ABytes = file.readAll();
    // readAll returns what it got before an error, so a partly read file shows up here and its
    // bytes are dropped instead of being handed out as the whole.
    if (file.error() == QFile::NoError)
        return true;
    ABytes.clear();
    return false;
}

bool WriteWholeFile(const QString& AFileName, const QByteArray& ABytes)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so until then a
    // failure leaves the old file as it was.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes may still sit in the file's buffer after write(): a full
    // disk shows only when they are flushed, and commit() would rename the
    // cut-off file over the old one without noticing.
    if (file.write(ABytes) != ABytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ReadTextList(const QString& AFileName, QStringList& ALines)
{
    QByteArray bytes;
    QString text;
    // ALines is assigned after both steps have succeeded, so on failure the caller's list keeps
    // its old content.
    if (!ReadWholeFile(AFileName, bytes) || !DecodeTextFile(bytes, text))
        return false;
    ALines = TextLines_Split(text);
    return true;
}

QStringList TextLines_Split(const QString& AText)
{
    QString text = AText;
    // The pairs must be replaced first, or a CR LF would count as two breaks. "a\r\nb\rc\n"
    // becomes "a", "b", "c".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final break ends the last line and does not start another. One empty entry is dropped, so
    // "a\n\n" still gives "a" and an empty line, and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QPageSize TrecPrinterPaperChoice::ToQPageSize() const
{
    switch (Kind) {
    case TPrinterPaperKind::ppkA4:
        return QPageSize(QPageSize::A4);
    case TPrinterPaperKind::ppkA3:
        return QPageSize(QPageSize::A3);
    case TPrinterPaperKind::ppkB5:
        return QPageSize(QPageSize::B5);
    default:
        // The stored sizes are tenths of a millimetre: 2159 becomes 215.9 mm.
        return QPageSize(QSizeF(UserWidth_01mm / 10.0, UserLength_01mm / 10.0), QPageSize::Millimeter);
    }
}

TQkMyUtilsWindows::TMessageBoxHandler TQkMyUtilsWindows::SetMessageBoxHandler(TMessageBoxHandler AHandler)
{
    // Hands back the previous handler, so a caller that replaces it for a while can put it back
    // afterwards. The three setters below do the same.
    return std::exchange(MessageBoxHandler(), std::move(AHandler));
}

TQkMyUtilsWindows::TPrinterPaperHandler TQkMyUtilsWindows::SetPrinterPaperHandler(TPrinterPaperHandler AHandler)
{
    return std::exchange(PrinterPaperHandler(), std::move(AHandler));
}

TQkMyUtilsWindows::TWindowListHandler TQkMyUtilsWindows::SetWindowListHandler(TWindowListHandler AHandler)
{
    return std::exchange(WindowListHandler(), std::move(AHandler));
}

TQkMyUtilsWindows::TShiftStateHandler TQkMyUtilsWindows::SetShiftStateHandler(TShiftStateHandler AHandler)
{
    return std::exchange(ShiftStateHandler(), std::move(AHandler));
}

// ---------------------------------------------------------------------------
// Keyboard

TShiftState TQkMyUtilsWindows::GetShiftState()
{
    // The handler comes before the GUI test, so an installed one also answers in a process without
    // a GUI application.
    if (const TShiftStateHandler& handler = ShiftStateHandler())
        return handler();
    if (!GuiApp())
        return 0;
    // Asks the window system for the keys held at this moment, which can differ from the modifiers
    // of the last event Qt handled. No mouse buttons are passed on.
    return ShiftStateFromQtModifiers(QGuiApplication::queryKeyboardModifiers());
}

TShiftState TQkMyUtilsWindows::GetShiftStateFromInteger(int32_t AShiftState)
{
    // Keeps the lowest five bits and drops ssMiddle, ssDouble and anything higher: 41 (32 + 8 + 1)
    // becomes 9. The mask also makes the narrowing cast lossless.
    return static_cast<TShiftState>(AShiftState & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight));
}

// ---------------------------------------------------------------------------
// Time texts

QString TQkMyUtilsWindows::Time_DisplaySpan_Day(const QDateTime& ATime)
{
    return Time_DisplaySpan_Day(ATime, QDateTime::currentDateTime());
}

QString TQkMyUtilsWindows::Time_DisplaySpan_Day(const QDateTime& ATime, const QDateTime& ANow)
{
    const double days = SpanInDays(ATime, ANow);
    // A tenth of a day is 2.4 hours. This test comes before the day names, so a time shortly
    // before midnight is still "刚刚" just after it.
    if (days < 0.1)
        return QStringLiteral("刚刚");
    const QString dayName = RecentDayName(ATime, ANow);
    // From three calendar days back the span itself is shown, rounded: 5.2 days give "5天前".
    return dayName.isEmpty() ? Format("%.0f天前", days) : dayName;
}

QString TQkMyUtilsWindows::Time_DisplaySpan_MinuteAndDay(const QDateTime& ATime)
{
    return Time_DisplaySpan_MinuteAndDay(ATime, QDateTime::currentDateTime());
}

QString TQkMyUtilsWindows::Time_DisplaySpan_MinuteAndDay(const QDateTime& ATime, const QDateTime& ANow)
{
    const double days = SpanInDays(ATime, ANow);
    const double minutes = days * 24 * 60;
    // The units change at 100 and at 500 minutes: 99 minutes give "99分钟前", 200 give "3小时前" (3.33
    // rounded), and from 500 on the day name or the number of days is used.
    if (minutes < 100)
        return Format("%.0f分钟前", minutes);
    if (minutes < 500)
        return Format("%.0f小时前", minutes / 60);
    const QString dayName = RecentDayName(ATime, ANow);
    if (dayName.isEmpty())
        return Format("%.0f天前", days);
    // The clock time follows the day name after two spaces, as in "昨天  9:05:00".
    return dayName + QStringLiteral("  ") + ATime.time().toString(QStringLiteral("H:mm:ss"));
}

// ---------------------------------------------------------------------------
// Message boxes

bool TQkMyUtilsWindows::MyOkCancelBox(const QString& sMsg, const QString& sTitle)
{
    return ShowMessage(TMessageBoxKind::mbkOKCancel, sTitle, sMsg);
}

bool TQkMyUtilsWindows::MyYesNoBox(const QString& sMsg, const QString& sTitle)
{
    return ShowMessage(TMessageBoxKind::mbkYesNo, sTitle, sMsg);
}

void TQkMyUtilsWindows::MyMultilineMessageBox_OK(const QString& sTitle, const QStringList& strList)
{
    ShowMessage(TMessageBoxKind::mbkOK, sTitle, LinesWithBreaks(strList));
}

bool TQkMyUtilsWindows::MyMultilineMessageBox_YesNo(const QString& sTitle, const QStringList& strList)
{
    return ShowMessage(TMessageBoxKind::mbkYesNo, sTitle, LinesWithBreaks(strList));
}

// ---------------------------------------------------------------------------
// Shell

bool TQkMyUtilsWindows::MyShellExecute(const QString& FileName, const QString& Params)
{
    if (FileName.isEmpty())
        return false;
    // With parameters, FileName is started as a program and the URL and file tests below are
    // skipped. splitCommand separates at spaces outside double quotes: -a "b c" becomes two
    // arguments.
    if (!Params.isEmpty())
        return QProcess::startDetached(FileName, QProcess::splitCommand(Params));
    if (IsUrl(FileName))
        return GuiApp() && QDesktopServices::openUrl(QUrl(FileName));
    const QFileInfo info(FileName);
    if (info.exists()) {
        // An executable file is started; any other file, or a folder, opens in the application the
        // desktop has for it. isFile() is needed because folders usually carry the execute
        // permission as well.
        if (info.isFile() && info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {});
        return GuiApp() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    // What is neither a URL nor an existing path is looked up as a program name in the PATH
    // folders.
    const QString program = QStandardPaths::findExecutable(FileName);
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

bool TQkMyUtilsWindows::MyShellExec_CharMap(bool bShowMessage)
{
    return RunTool({"charmap.exe", {"gucharmap", "kcharselect"}}, bShowMessage);
}

bool TQkMyUtilsWindows::MyShellExec_EudcEdit(bool bShowMessage)
{
    // With no candidates RunTool starts nothing and returns false, after a message naming
    // eudcedit.exe if one was asked for.
    return RunTool({"eudcedit.exe", {}}, bShowMessage);
}

bool TQkMyUtilsWindows::MyShellExec_Osk(bool bShowMessage)
{
    return RunTool({"osk.exe", {"onboard", "florence"}}, bShowMessage);
}

bool TQkMyUtilsWindows::MyShellExec_SoundSettings(bool bShowMessage)
{
    return RunTool({"mmsys.cpl", {"pavucontrol"}}, bShowMessage);
}

bool TQkMyUtilsWindows::MyVisitURL(const QString& AUrl, bool bWith360Warning)
{
    if (bWith360Warning) {
        const QString text =
            QStringLiteral("即将通过默认浏览器访问下列网址：\r\n") + AUrl + QStringLiteral("\r\n\r\n") +
            QStringLiteral("这是官方网页或者其他正规网页，请放心访问。如果被360等安全软件误报为可疑操作，请选择允许或者信任。");
        // Cancelling the warning stops the visit. So does a missing message box handler, because
        // ShowMessage then answers false.
        if (!MyOkCancelBox(text, QStringLiteral("警告")))
            return false;
    }
    return MyShellExecute(AUrl, QString());
}

bool TQkMyUtilsWindows::OpenExeplorerAndSelectFolder(const QString& APath, bool bShowErrorMessage)
{
    // The path is made absolute before it becomes a file URL, since a relative one would lose its
    // link to the current folder.
    if (DirectoryExists(APath))
        return GuiApp() && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(APath).absoluteFilePath()));
    if (bShowErrorMessage)
        ShowMessage(TMessageBoxKind::mbkOK, QString(), QStringLiteral("文件夹不存在：\r\n") + APath);
    return false;
}

// ---------------------------------------------------------------------------
// Printer

TrecPrinterPaperChoice TQkMyUtilsWindows::GetPrinterPaperChoice(float PaperWidth, float PaperHeight)
{
    struct TPaperRow {
        float Width, Height;
        TPrinterPaperKind Kind;
        TPrinterPaperOrientation Orientation;
        bool bSimplex;
    };
    using K = TPrinterPaperKind;
    using O = TPrinterPaperOrientation;
    static const TPaperRow papers[] = {
        {210, 297, K::ppkA4, O::ppoPortrait, true},  {297, 210, K::ppkA4, O::ppoLandscape, false},
        {297, 420, K::ppkA3, O::ppoPortrait, false}, {420, 297, K::ppkA3, O::ppoLandscape, false},
        {176, 250, K::ppkB5, O::ppoPortrait, false}, {250, 176, K::ppkB5, O::ppoLandscape, false},
    };
    // The sizes must match exactly: 210 x 297 finds the A4 row, while 210.1 x 297 falls through to
    // the user-defined size. The last two values in a matching result are 0 because the kind
    // already fixes the size.
    for (const TPaperRow& row : papers)
        if (row.Width == PaperWidth && row.Height == PaperHeight)
            return {row.Kind, row.Orientation, row.bSimplex, 0, 0};
    TrecPrinterPaperChoice choice;
    // Rounding absorbs the float error: 215.9 is held as about 215.899994, which times ten is just
    // below 2159, and plain truncation would give 2158.
    choice.UserWidth_01mm = static_cast<int32_t>(Round(PaperWidth * 10.0));
    choice.UserLength_01mm = static_cast<int32_t>(Round(PaperHeight * 10.0));
    return choice;
}

bool TQkMyUtilsWindows::SetPrinterPaperSize(float PaperWidth, float PaperHeight)
{
    const auto& handler = PrinterPaperHandler();
    return handler && handler(GetPrinterPaperChoice(PaperWidth, PaperHeight));
}

// ---------------------------------------------------------------------------
// File association

namespace {

// The user's data folder of the desktop: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share; with a trailing "/".
QString DesktopDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return TQkMyUtilsWindows::CheckPath(xdg);
    return TQkMyUtilsWindows::CheckPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

// A file type as it may stand in a desktop file name: letters, digits, "-",
// "_" and "." kept, anything else "_".
QString DesktopFileId(const QString& AFileType)
{
    QString id = AFileType;
    // isLetterOrNumber accepts letters of every script, so the limit 0x80 is what narrows it to
    // ASCII: "乐谱 1" becomes "___1".
    for (QChar& c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_' && c != u'.')
            c = u'_';
    return id;
}

QString DesktopEntryFileName(const QString& AFileType)
{
    // SetFileAssociate writes this file and DeleteFileAssociate removes it, both by this name. If
    // the naming changes, entries written earlier are no longer found for removal; the same holds
    // for the MIME package below.
    return DesktopDataFolder() + QStringLiteral("applications/") + DesktopFileId(AFileType) + QStringLiteral(".desktop");
}

QString MimePackageFileName(const QString& AFileType)
{
    return DesktopDataFolder() + QStringLiteral("mime/packages/") + DesktopFileId(AFileType) + QStringLiteral(".xml");
}

// A string value of a desktop entry: backslash, line breaks and tab escaped.
QString DesktopStringValue(const QString& AText)
{
    // Plain and Escaped run in parallel: the character at position k in one is written as a
    // backslash and the character at k in the other. Keep their order in step when adding to them.
    static const QString Plain = QStringLiteral("\\\n\r\t");
    static const QString Escaped = QStringLiteral("\\nrt");
    QString value;
    for (QChar c : AText) {
        const qsizetype k = Plain.indexOf(c);
        if (k >= 0) {
            value += u'\\';
            c = Escaped.at(k);
        }
        value += c;
    }
    return value;
}

// The program quoted as one argument of an Exec line: inside the quotes
// '"', '`', '$' and '\' take a backslash, and '%' is doubled.
QString ExecQuoted(const QString& AProgram)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : AProgram) {
        // The quoting characters get their backslash in front, the percent sign its double behind:
        // a"b% becomes "a\"b%%" with the outer quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
}

// Refreshes a desktop database with its command when that is installed;
// a missing or failing command changes nothing of what was written.
void RefreshDesktopDatabase(const char* ACommand, const QString& AFolder)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(ACommand));
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, {AFolder});
    // Blocks the caller for up to 5 seconds until the command starts and up to 20 more until it
    // ends. A command still running then is killed; one that never started needs no kill.
    if (process.waitForStarted(5000) && !process.waitForFinished(20000))
        process.kill();
}

void RefreshDesktopDatabases()
{
    // update-mime-database takes the folder above packages, where the XML file lies;
    // update-desktop-database takes the folder of the entries itself.
    RefreshDesktopDatabase("update-mime-database", DesktopDataFolder() + QStringLiteral("mime"));
    RefreshDesktopDatabase("update-desktop-database", DesktopDataFolder() + QStringLiteral("applications"));
}

bool WriteTextFile(const QString& AFileName, const QString& AText)
{
    // Creates missing parent folders first, because QSaveFile does not make them; mkpath also
    // succeeds when they exist.
    return QDir().mkpath(QFileInfo(AFileName).path()) && WriteWholeFile(AFileName, AText.toUtf8());
}

} // namespace

bool TQkMyUtilsWindows::SetFileAssociate(const QString& FileExt, const QString& FileType,
                                         const QString& FileDescription, const QString& MIMEType,
                                         const QString& ExeName, int32_t Method)
{
    // Refuses an extension without its dot or with nothing after it. Method has to lie in 0..2 but
    // does not change what is written.
    if (!FileExt.startsWith(u'.') || FileExt.size() < 2 || FileType.isEmpty() || ExeName.isEmpty() || Method < 0 ||
        Method > 2)
        return false;
    // The desktop keeps associations per user: every method writes into the
    // user's data folder. Without a MIME type of its own the file type names one.
    const QString mimeType = MIMEType.contains(u'/') ? MIMEType : QStringLiteral("application/x-") + DesktopFileId(FileType).toLower();
    const QString description = FileDescription.isEmpty() ? FileType : FileDescription;
    // The three values are escaped for XML, so a description containing & or < keeps the document
    // well formed. Passing them in one arg() call keeps a "%1" inside a value from being replaced
    // in turn.
    const QString mime = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                        "  <mime-type type=\"%1\">\n"
                                        "    <comment>%2</comment>\n"
                                        "    <glob pattern=\"*%3\"/>\n"
                                        "  </mime-type>\n"
                                        "</mime-info>\n")
                             .arg(mimeType.toHtmlEscaped(), description.toHtmlEscaped(), FileExt.toHtmlEscaped());
    // %f is no numbered marker, so arg() leaves it for the desktop, which puts the opened file
    // there. The program is escaped twice, first as a quoted argument and then as a string value,
    // because a reader undoes the two in reverse: a $ in the path ends up as \\$ in the file.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3 %f\n"
                                         "MimeType=%4;\n"
                                         "Terminal=false\n")
                              .arg(DesktopStringValue(QFileInfo(ExeName).completeBaseName()),
                                   DesktopStringValue(description), DesktopStringValue(ExecQuoted(ExeName)),
                                   DesktopStringValue(mimeType));
    // Both files must be in place before the databases are rebuilt from them; if either write
    // fails, no refresh is run.
    if (!WriteTextFile(MimePackageFileName(FileType), mime) || !WriteTextFile(DesktopEntryFileName(FileType), entry))
        return false;
    RefreshDesktopDatabases();
    return true;
}

bool TQkMyUtilsWindows::DeleteFileAssociate(const QString& FileExt, const QString& FileType)
{
    // Acts as the check on the argument: an extension without a leading dot ends the call before
    // any file is removed.
    if (!DeleteRegKey_FileExts(FileExt))
        return false;
    if (!FileType.isEmpty()) {
        // Both removals are run and stored before the test, since joining the calls with || would
        // skip the second once the first had succeeded. Files that are not there are no error, and
        // without a removal the refresh is saved.
        const bool bMime = QFile::remove(MimePackageFileName(FileType));
        const bool bEntry = QFile::remove(DesktopEntryFileName(FileType));
        if (bMime || bEntry)
            RefreshDesktopDatabases();
    }
    return true;
}

bool TQkMyUtilsWindows::DeleteRegKey_FileExts(const QString& FileExt)
{
    return FileExt.startsWith(u'.');
}

QString TQkMyUtilsWindows::GetAutoLoadInfoFromRegistry()
{
    // Reads the libraries that the dynamic linker is told to load into programs. The environment
    // variable has precedence, and the system-wide file is read when it is unset or blank; the
    // result is empty when neither names anything.
    QString info = qEnvironmentVariable("LD_PRELOAD").trimmed();
    QByteArray preload;
    if (info.isEmpty() && ReadWholeFile(QStringLiteral("/etc/ld.so.preload"), preload))
        info = QString::fromLocal8Bit(preload).trimmed();
    return info;
}

bool TQkMyUtilsWindows::ClearAutoLoadInfoFromRegistry()
{
    return false;
}

// ---------------------------------------------------------------------------
// Files and folders

QString TQkMyUtilsWindows::GetApplicationPath()
{
    const QString& path = ApplicationPathOverride();
    if (!path.isEmpty())
        return path;
    // applicationDirPath needs an application object, so without one the current folder stands in.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return CheckPath(folder);
}

void TQkMyUtilsWindows::SetApplicationPath(const QString& APath)
{
    // CheckPath leaves an empty path empty, so passing one removes the override and
    // GetApplicationPath works out the folder again.
    ApplicationPathOverride() = CheckPath(APath);
}

QString TQkMyUtilsWindows::CheckPath(const QString& APath)
{
    // An empty path must stay empty: with a slash added it would name the root folder.
    if (APath.isEmpty() || APath.endsWith(u'/'))
        return APath;
    return APath + u'/';
}

QString TQkMyUtilsWindows::GetSpecialFolder(int32_t ID_CSIDL)
{
    struct TFolderRow {
        int32_t Id;
        QStandardPaths::StandardLocation Location;
    };
    static const TFolderRow folders[] = {
        {CSIDL_DESKTOP, QStandardPaths::DesktopLocation},
        {CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation},
        {CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},
        {CSIDL_MYMUSIC, QStandardPaths::MusicLocation},
        {CSIDL_MYVIDEO, QStandardPaths::MoviesLocation},
        {CSIDL_MYPICTURES, QStandardPaths::PicturesLocation},
        {CSIDL_FONTS, QStandardPaths::FontsLocation},
        {CSIDL_APPDATA, QStandardPaths::GenericConfigLocation},
        {CSIDL_LOCAL_APPDATA, QStandardPaths::GenericDataLocation},
        {CSIDL_PROFILE, QStandardPaths::HomeLocation},
    };
    // These two ids have no counterpart in QStandardPaths and get fixed folders. An id that is not
    // in the table either gives an empty string.
    if (ID_CSIDL == CSIDL_PROGRAM_FILES)
        return GetProgramFilesFolder();
    if (ID_CSIDL == CSIDL_SYSTEM)
        return QStringLiteral("/usr/bin");
    for (const TFolderRow& row : folders)
        if (row.Id == ID_CSIDL)
            return QStandardPaths::writableLocation(row.Location);
    return {};
}

QString TQkMyUtilsWindows::GetProgramFilesFolder()
{
    return QStringLiteral("/usr");
}

bool TQkMyUtilsWindows::IfInstalledIntoProgramfiles() { return IsUnderProgramFilesFolder(GetApplicationPath()); }

bool TQkMyUtilsWindows::IsUnderProgramFilesFolder(const QString& AFolder)
{
    // cleanPath resolves "..", so "/usr/../home/x" is not counted as inside. The slash at the end
    // of both sides keeps "/usrlocal" from matching "/usr" and lets "/usr" itself match.
    return CheckPath(QDir::cleanPath(AFolder)).startsWith(CheckPath(GetProgramFilesFolder()));
}

bool TQkMyUtilsWindows::DirWritable(const QString& m_dir)
{
    if (!DirectoryExists(m_dir))
        return false;
    QFile file(CheckPath(m_dir) + QStringLiteral("tmp_1_2_3.txt"));
    // Decides by really writing, which also notices a full disk or a read-only mount that
    // permission bits would not show.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && WriteProbeLine(file);
}

bool TQkMyUtilsWindows::DirAcceptsNewFile(const QString& ADir)
{
    if (!DirectoryExists(ADir))
        return false;
    // QTemporaryFile replaces the X run with a name not yet in use and removes the file when probe
    // goes out of scope, so no existing file is touched. DirWritable uses one fixed name, and its
    // file stays in the folder.
    QTemporaryFile probe(CheckPath(ADir) + QStringLiteral("probe_XXXXXX.tmp"));
    return probe.open() && WriteProbeLine(probe);
}

bool TQkMyUtilsWindows::IsValidFileName(const QString& fileName)
{
    // Linux itself forbids just the slash among these; the others are refused by Windows. As both
    // kinds of slash are included, a name with a folder part does not pass.
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    if (fileName.isEmpty())
        return false;
    return std::none_of(fileName.begin(), fileName.end(), [](QChar c) { return forbidden.contains(c); });
}

int64_t TQkMyUtilsWindows::GetFileSize(const QString& AFileName)
{
    const QFileInfo info(AFileName);
    // A missing file or a folder also gives 0, so the result does not tell them from an empty
    // file.
    return info.isFile() ? info.size() : 0;
}

QDateTime TQkMyUtilsWindows::GetFileEditTime(const QString& FileName)
{
    const QFileInfo info(FileName);
    // A missing file gets a date far in the past, so in a comparison it appears older than files
    // in ordinary use.
    if (!info.isFile())
        return QDateTime(QDate(1601, 1, 1), QTime(0, 0));
    return info.lastModified().toLocalTime();
}

bool TQkMyUtilsWindows::CompareFileEditTime(const QString& FileA, const QString& FileB)
{
    const QFileInfo a(FileA), b(FileB);
    // Equal times give false, and so does either file missing, so false does not mean that FileB
    // is newer.
    return a.isFile() && b.isFile() && a.lastModified() > b.lastModified();
}

QStringList TQkMyUtilsWindows::FindFileType(const QString& Folder, const QString& FileExt, bool bWithSubFolder)
{
    QStringList files;
    // Spaces around the folder name are dropped. An empty name stays empty, fails the folder test
    // and gives an empty list.
    const QString folder = CheckPath(Folder.trimmed());
    if (DirectoryExists(folder))
        CollectFiles(folder, FileExt, bWithSubFolder, files);
    return files;
}

// ---------------------------------------------------------------------------
// Clipboard, processes and windows

void TQkMyUtilsWindows::CopyStringToClipboard(const QString& Src)
{
    if (GuiApp())
        QGuiApplication::clipboard()->setText(Src);
}

QString TQkMyUtilsWindows::GetFileNameFromClipboard()
{
    if (!GuiApp())
        return {};
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return {};
    // Takes the first local file on the clipboard and passes over web addresses; further files are
    // ignored.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

std::vector<quintptr> TQkMyUtilsWindows::GetAllWindowHandle(const QString& AClassName)
{
    const auto& handler = WindowListHandler();
    return handler ? handler(AClassName) : std::vector<quintptr>();
}

QString TQkMyUtilsWindows::GetParentProcessExePath()
{
    // On Linux this entry is a link to the program file the process is running, so its target is
    // the parent's path.
    const QString link = QStringLiteral("/proc/%1/exe").arg(static_cast<qint64>(getppid()));
    return QFileInfo(link).symLinkTarget();
}

// ---------------------------------------------------------------------------
// Other

bool TQkMyUtilsWindows::OSVersionIsWin7AndAbove()
{
    return true;
}

void TQkMyUtilsWindows::MyDelayWithApplicationProcessMessage(int32_t delay_ms)
{
    if (delay_ms <= 0)
        return;
    // Without an application object there is no event processing to keep alive, so the thread
    // simply sleeps.
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(delay_ms));
        return;
    }
    // Events go on being handled during the wait, so other handlers run before this returns and
    // may even call it again. Callers should not assume that windows or data are unchanged
    // afterwards.
    QEventLoop loop;
    QTimer::singleShot(delay_ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TQkMyUtilsWindows::IsOverTimeSinceLastCall(int32_t time_ms, bool bForReset)
{
    // The program's clock, so that a test's clock drives the playing-note
    // throttle; one stamp for the whole program (main thread only).
    static std::optional<int64_t> lastCall;
    const int64_t now = Clock().NowMs();
    // A reset restarts the interval and returns false, so the next call passes once more than
    // time_ms has gone by.
    if (bForReset) {
        lastCall = now;
        return false;
    }
    // With time_ms 100 and a stamp of 1000, a call at 1100 is refused and one at 1101 passes. A
    // refused call leaves the stamp alone, so frequent calls cannot hold off the next pass. The
    // very first call passes.
    if (!lastCall || now - *lastCall > time_ms) {
        lastCall = now;
        return true;
    }
    return false;
}

void TQkMyUtilsWindows::RaiseAV()
{
    // Throws a C++ exception instead of touching bad memory, so it can be caught like any other.
    throw EAccessViolation();
}
