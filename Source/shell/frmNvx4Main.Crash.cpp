// The main window's crash report, the check for a run that ended
// abnormally at start-up, and the recovery of auto-save copies.

#include "frmNvx4Main.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "MyUtils.Windows.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.CrashGuard.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "Nvx4.DialogProvider.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QSysInfo>

#include <unistd.h>

namespace {

const char16_t CrashReportMessage[] =
    u"发生如下异常：\r\n%s\r\n\r\n出错的消息已被保存为%s.\r\n出错的文档已被保存为%s.\r\n程序窗体图像已被保存为%s.\r\n\r\n"
    u"建议您将上述3个文件发送给软件作者并说明情况，以便排查问题.";
const char16_t CrashClosingMessage[] =
    u"\r\n\r\n程序即将关闭.\r\n\r\n"
    u"关闭之后，您可以重启软件，点击菜单“文件-->查看自动保存的文件”，从中打开第一个文件(此文件应当是两三分钟之前的备份). "
    u"另存一下即可.";
const char16_t AbnormalLastExitMessage[] =
    u"发现程序上次运行时异常退出，\r\n所以将会弹出“查看自动保存文件”对话框。\r\n\r\n打开此对话框当中的第一个文件并另存即可.";
const char16_t RestoredMessageHead[] = u"已经将选定的自动保存的文件复制改名为如下文件：\r\n\r\n";
const char16_t RestoredMessageTail[] = u"\r\n\r\n并且打开了此文件. 请注意此文件的路径.";

const char* EditModeName(TNvx4EditMode AMode)
{
    switch (AMode) {
    case emStandard: return "StandardMode";
    case emExtend: return "ExtendMode";
    case emPage: return "PageMode";
    case emLayout: return "LayoutMode";
    }
    return "UnknownMode";
}

QString ProgramFile(const char* AName) { return GetProgramFolder() + QLatin1String(AName); }

// A text as the program writes its text files: UTF-16 LE, with a byte-order
// mark unless it continues a file.
QByteArray Utf16Le(const QString& AText, bool bWithBom)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE,
                           bWithBom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder(AText);
}

// The name a copy of the open document is numbered from.
QString CopyBaseFileName(const QString& AFileNameOpened)
{
    return AFileNameOpened.isEmpty() ? QStringLiteral("新建文档.nvxabc") : AFileNameOpened;
}

} // namespace

QString TFormNvx4Main::GetDebugReport() const
{
    QStringList lines;
    // Read once: the report is made again after every compile.
    static const QString system = QSysInfo::prettyProductName() + u' ' + QSysInfo::kernelVersion();
    lines << system;
    lines << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                 Format("  %d", GetTickCount32());
    lines << Format("DebugInfo = %s", IntArray6_ToText(DebugInfo()));
    lines << Format("FileName = %s", FileNameOpened);
    lines << Format("RunningTime = %.1fs", AtTime_Startup.isValid() ? AtTime_Startup.elapsed() / 1000.0 : 0.0);
    lines << QString::fromLatin1(EditModeName(GetEditMode()));
    if (FEditor && GetSimpleBuffer()) {
        const TrecNvx4Selection selection = FEditor->GetSelection();
        lines << Format("Selection = %d,%d,%d,%d", selection.CaretPos_Start.BasicIndex,
                        selection.CaretPos_Start.bRight ? 1 : 0, selection.CaretPos_End.BasicIndex,
                        selection.CaretPos_End.bRight ? 1 : 0);
        const TrecNvx4Highlight highlight = FEditor->GetHighlight();
        lines << Format("Highlight = %d,%d,%d", highlight.BasicIndex, highlight.AttachIndex,
                        highlight.PageSymbolIndex);
    } else {
        lines << QStringLiteral("Selection = nil") << QStringLiteral("Highlight = nil");
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TFormNvx4Main::AutoSaveForCrash()
{
    // The copies already handed over come first, so that numbers stay unique.
    AutoSave_WaitForDone();
    if (ABCSynRichEdit)
        AutoSave_WriteCopy(CopyBaseFileName(FileNameOpened), ABCSynRichEdit->GetLinesText(), false);
}

void TFormNvx4Main::AppException(const QString& AMessage)
{
    const bool bAccessViolation = AMessage.startsWith(QStringLiteral("Access violation"));
    if (!bAccessViolation && FExceptionCount != 0) {
        GetDialogProvider().ShowMessage(AMessage, QString());
        return;
    }
    ++FExceptionCount;
    AutoSaveForCrash();
    const QString txtFile = ProgramFile("NVXError.txt");
    const QString docFile = ProgramFile("NVXError.nvxabc");
    const QString bmpFile = ProgramFile("NVXError.bmp");
    try {
        // The report files are written whole (a temporary file, then a
        // rename); the document's modified flag is left as it is.
        WriteWholeFile(txtFile, Utf16Le(AMessage + QStringLiteral("\r\n\r\n") + GetDebugReport(), true));
        if (ABCSynRichEdit)
            ABCDocument_Save(docFile, ABCSynRichEdit->GetLinesText());
        TQkMyUtilsVCL::CopyFormImageToBmpFile(this, bmpFile);
    } catch (...) {
        // The message names the files even when one could not be written.
    }
    QString text = Format(QString::fromUtf16(CrashReportMessage), AMessage, QDir::toNativeSeparators(txtFile),
                          QDir::toNativeSeparators(docFile), QDir::toNativeSeparators(bmpFile));
    if (bAccessViolation)
        text += QString::fromUtf16(CrashClosingMessage);
    GetDialogProvider().ShowMessage(text, QString());
    if (bAccessViolation)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TFormNvx4Main::CheckAbnormalLastExit()
{
    const bool bCrashed = Log_Exists() && !FbOtherNVXRunningWhenFormActive;
    Log_Clear();
    if (bCrashed) {
        GetDialogProvider().ShowMessage(QString::fromUtf16(AbnormalLastExitMessage), QString());
        ViewAutoSaveFiles();
    }
    return bCrashed;
}

void TFormNvx4Main::ViewAutoSaveFiles()
{
    TrecNvx5FormInfo_ViewAutoSaveFiles info;
    if (!GetDialogProvider().ShowFormViewAutoSaveFiles(info) || info.FileNameToOpen.isEmpty())
        return;
    if (!CheckIfOpenFileIsModified())
        return;
    QString restored;
    if (!AutoSave_RestoreToUserDoc(info.FileNameToOpen, restored))
        return;
    if (!LoadFile(restored, QString(), true, false))
        return;
    GetDialogProvider().ShowMessage(QString::fromUtf16(RestoredMessageHead) + QDir::toNativeSeparators(restored) +
                                        QString::fromUtf16(RestoredMessageTail),
                                    QString());
}

void TFormNvx4Main::PrepareCrashFiles()
{
    if (!ABCSynRichEdit || GetProgramFolder().isEmpty())
        return;
    TrecNvx4CrashFiles files;
    files.DocumentFile = ProgramFile("NVXError.nvxabc");
    const QString& text = ABCSynRichEdit->GetLinesText();
    if (FCrashDocBytes.isEmpty() || text != FCrashDocText) {
        FCrashDocText = text;
        FCrashDocBytes = ABCDocument_TextToFileBytes(text);
    }
    files.DocumentBytes = FCrashDocBytes;
    // The handler cannot make the folder. A copy still being written would
    // take the same number, and its late rename could replace the crash's
    // copy of the newer text: the name is chosen once the worker is idle
    // (copies are small and rare, so this seldom waits).
    AutoSave_WaitForDone();
    if (AutoSaveFolder_Exists() || AutoSaveFolder_Create())
        files.CopyFile = AutoSave_GetNextBackupFileName(CopyBaseFileName(FileNameOpened));
    files.ReportFile = ProgramFile("NVXError.txt");
    files.ReportBytes = Utf16Le(QStringLiteral("\r\n\r\n") + GetDebugReport(), false);
    CrashGuard_Prepare(files);
}

void TFormNvx4Main::ShowAndClearAutoLoadInfo()
{
    const QString parent = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(::getppid()));
    GetDialogProvider().ShowMessage(Format("(1)%s\r\n(2)%s", parent, qEnvironmentVariable("LD_PRELOAD")), QString());
}
