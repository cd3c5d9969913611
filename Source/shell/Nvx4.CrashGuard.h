#pragma once
// The last defence of the user's work against a fatal error (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, std::terminate). Nothing may be built
// once the process is broken, so the GUI thread keeps everything ready
// after each compile: the document's file bytes, the crash report's text
// and the paths to write. The handler then only writes those buffers, each
// to a temporary name renamed over the target once complete ("NVXError.nvxabc",
// "NVXError.txt" and the next auto-save copy), using async-signal-safe calls
// alone, and ends the process with _exit(CrashGuardExitCode). The run
// marker stays, so the next start offers the auto-save copies. No picture
// and no message: the window system cannot be trusted any more.

#include <QByteArray>
#include <QString>

inline constexpr int CrashGuardExitCode = 70;

// What the handler writes.
struct TrecNvx4CrashFiles {
    // "NVXError.nvxabc" and the document as a document file holds it.
    QString DocumentFile;
    QByteArray DocumentBytes;
    // The next auto-save copy of the document (empty: none), written with
    // the same bytes.
    QString CopyFile;
    // "NVXError.txt" and the state report that follows the error's line
    // (the text after the CR LF CR LF; UTF-16 LE without a byte-order mark).
    QString ReportFile;
    QByteArray ReportBytes;
};

// The files for the next fatal error (GUI thread); an empty record clears them.
void CrashGuard_Prepare(const TrecNvx4CrashFiles& AFiles);
// Installs the handlers of the fatal signals and of std::terminate (once).
void CrashGuard_Install();
// Puts the default actions back and frees the prepared files.
void CrashGuard_Uninstall();
// The error's line of a fatal signal ("Access violation (SIGSEGV)", ...).
QString CrashGuard_SignalMessage(int ASignal);
