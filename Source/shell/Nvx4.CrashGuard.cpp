/*
 * Keeps a finished set of paths and bytes behind one atomic pointer and writes it out when a fatal
 * signal or std::terminate arrives. CrashGuard_Prepare builds a set on the heap and publishes it.
 * The signal and terminate entries both end in WriteFilesAndExit, which loads the pointer, writes
 * up to three files and leaves with _exit. CrashGuard_Install must have run for the handlers to be
 * reached and the error lines to exist; Prepare may come before or after it.
 */
#include "Nvx4.CrashGuard.h"

#include <QFile>
#include <QStringEncoder>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The index here is also the slot in SignalNames, GErrorLines and GPreviousActions: SIGFPE is slot
// 2 in each. A new signal needs its name before "terminate" and a higher TerminateSlot.
constexpr std::array<int, 5> FatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The report's error line of each fatal signal; the last one is std::terminate's.
constexpr std::array<const char*, 6> SignalNames{"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT", "terminate"};
constexpr size_t TerminateSlot = 5;

// One prepared set: 8-bit paths (with their temporary names) and bytes.
struct TPrepared {
    std::string DocumentFile, DocumentTemp, CopyFile, CopyTemp, ReportFile, ReportTemp;
    QByteArray DocumentBytes, ReportBytes;
};

std::atomic<TPrepared*> GCurrent{nullptr};
// The sets still reachable: a handler on another thread may be reading the
// previous one while the GUI thread prepares the next.
std::unique_ptr<TPrepared> GKept[2];
// BOM + error line per slot, encoded at installation.
std::array<QByteArray, 6> GErrorLines;
struct sigaction GPreviousActions[FatalSignals.size()];
std::terminate_handler GPreviousTerminate = nullptr;
bool GInstalled = false;
std::unique_ptr<char[]> GAltStack;

QByteArray Utf16Le(const QString& AText)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder(AText);
}

bool WriteAll(int AFd, const char* AData, size_t ALength)
{
    while (ALength > 0) {
        // write may take only part of the data, so the loop moves on by n: with 60 of 100 bytes
        // taken, the next call offers the last 40.
        const ssize_t n = ::write(AFd, AData, ALength);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        AData += n;
        ALength -= static_cast<size_t>(n);
    }
    return true;
}

// Async-signal-safe: the pieces to ATemp, then renamed to AFile when complete.
void WriteWhole(const std::string& AFile, const std::string& ATemp, const QByteArray& AFirst,
                const QByteArray* ASecond)
{
    if (AFile.empty())
        return;
    const int fd = ::open(ATemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    bool bOk = WriteAll(fd, AFirst.constData(), static_cast<size_t>(AFirst.size()));
    if (bOk && ASecond)
        bOk = WriteAll(fd, ASecond->constData(), static_cast<size_t>(ASecond->size()));
    // fsync and close stand left of && so that they run even after a failed write: the descriptor
    // is closed either way, and one failure keeps the temporary file from replacing the target.
    bOk = ::fsync(fd) == 0 && bOk;
    bOk = ::close(fd) == 0 && bOk;
    if (bOk)
        ::rename(ATemp.c_str(), AFile.c_str());
    else
        ::unlink(ATemp.c_str());
}

[[noreturn]] void WriteFilesAndExit(size_t ASlot)
{
    // Without a prepared set nothing is written, but the process still ends with the same exit
    // code.
    if (const TPrepared* p = GCurrent.load()) {
        WriteWhole(p->DocumentFile, p->DocumentTemp, p->DocumentBytes, nullptr);
        WriteWhole(p->CopyFile, p->CopyTemp, p->DocumentBytes, nullptr);
        WriteWhole(p->ReportFile, p->ReportTemp, GErrorLines[ASlot], &p->ReportBytes);
    }
    ::_exit(CrashGuardExitCode);
}

void OnFatalSignal(int ASignal)
{
    size_t slot = 0;
    while (slot < FatalSignals.size() && FatalSignals[slot] != ASignal)
        ++slot;
    WriteFilesAndExit(slot < FatalSignals.size() ? slot : 0);
}

[[noreturn]] void OnTerminate() { WriteFilesAndExit(TerminateSlot); }

std::string NativeName(const QString& AFile) { return AFile.isEmpty() ? std::string() : QFile::encodeName(AFile).toStdString(); }

} // namespace

QString CrashGuard_SignalMessage(int ASignal)
{
    for (size_t i = 0; i < FatalSignals.size(); ++i)
        if (FatalSignals[i] == ASignal)
            return QStringLiteral("Access violation (%1)").arg(QLatin1String(SignalNames[i]));
    return QStringLiteral("Access violation (signal %1)").arg(ASignal);
}

void CrashGuard_Prepare(const TrecNvx4CrashFiles& AFiles)
{
    auto prepared = std::make_unique<TPrepared>();
    const auto name = [](const QString& AFile, std::string& ATarget, std::string& ATemp) {
        ATarget = NativeName(AFile);
        // The temporary file lies in the target's own folder, so the rename stays within one file
        // system. An empty path stays empty, which makes WriteWhole skip that file.
        ATemp = ATarget.empty() ? std::string() : ATarget + ".crash-tmp";
    };
    name(AFiles.DocumentFile, prepared->DocumentFile, prepared->DocumentTemp);
    name(AFiles.CopyFile, prepared->CopyFile, prepared->CopyTemp);
    name(AFiles.ReportFile, prepared->ReportFile, prepared->ReportTemp);
    prepared->DocumentBytes = AFiles.DocumentBytes;
    prepared->ReportBytes = AFiles.ReportBytes;
    // The new set is published before an old one is freed. After calls A, B and C, GKept holds B
    // and C, and A is destroyed.
    GCurrent.store(prepared.get());
    GKept[0] = std::move(GKept[1]);
    GKept[1] = std::move(prepared);
}

void CrashGuard_Install()
{
    if (GInstalled)
        return;
    GInstalled = true;
    for (size_t i = 0; i < SignalNames.size(); ++i) {
        const QString line = i == TerminateSlot ? QStringLiteral("Unhandled exception (terminate)")
                                                : CrashGuard_SignalMessage(FatalSignals[i]);
        // Encoding allocates memory, which a signal handler must not do. The two bytes are the
        // byte-order mark of the whole report, since ReportBytes follows in the same file.
        GErrorLines[i] = QByteArray("\xFF\xFE", 2) + Utf16Le(line);
    }
    // A stack of its own, so that a stack overflow is reported too.
    constexpr size_t altStackSize = 64 * 1024;
    GAltStack = std::make_unique<char[]>(altStackSize);
    stack_t stack{};
    stack.ss_sp = GAltStack.get();
    stack.ss_size = altStackSize;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // A second fault inside the handler ends the process the default way.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < FatalSignals.size(); ++i)
        ::sigaction(FatalSignals[i], &action, &GPreviousActions[i]);
    GPreviousTerminate = std::set_terminate(OnTerminate);
}

void CrashGuard_Uninstall()
{
    if (!GInstalled)
        return;
    GInstalled = false;
    // The old actions return first, so that a new signal no longer leads to the sets freed below.
    for (size_t i = 0; i < FatalSignals.size(); ++i)
        ::sigaction(FatalSignals[i], &GPreviousActions[i], nullptr);
    std::set_terminate(GPreviousTerminate);
    GCurrent.store(nullptr);
    GKept[0].reset();
    GKept[1].reset();
    // The alternate stack is switched off before its memory is freed.
    stack_t stack{};
    stack.ss_flags = SS_DISABLE;
    ::sigaltstack(&stack, nullptr);
    GAltStack.reset();
}
