#pragma once
// Operating-system services the shell and the windows need: modifier keys,
// friendly time spans, message boxes, starting programs and opening folders
// and web pages, the printer's paper, the document file association, files
// and folders, the clipboard, other running copies, and small timing
// utilities. Texts are the program's own (Chinese).
//
// This layer has no widgets: message boxes, the printer and the windows of
// other running copies are reached through handlers that the application
// shell installs at start-up. Without a handler a question answers "no"
// (nothing is confirmed) and a message is not shown.

#include "MyUtils.KeyCodes.h"

#include <QByteArray>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// The exception RaiseAV throws; the application's handler treats it as fatal.
class EAccessViolation : public std::runtime_error {
public:
    EAccessViolation() : std::runtime_error("Access violation") {}
};

// A broken internal rule (an index no caller may produce): what() is the
// program's own assertion text, GetUnitName() the unit that checked it.
class EAssertionFailed : public std::logic_error {
public:
    EAssertionFailed(const char* AMessage, const char* AUnitName) : std::logic_error(AMessage), FUnitName(AUnitName) {}
    const char* GetUnitName() const { return FUnitName; }

private:
    const char* FUnitName;
};

// The extension of a file name with its dot ("D.07.~nvxabc" gives ".~nvxabc"),
// empty when the name part has no dot; dots in the folder part do not count.
QString ExtractFileExt(const QString& AFileName);
// true when ADir names an existing folder; an empty name never does (it would
// otherwise stand for the current directory).
bool DirectoryExists(const QString& ADir);

// The whole content of a file; false (ABytes empty) when it cannot be read.
bool ReadWholeFile(const QString& AFileName, QByteArray& ABytes);
// Writes ABytes as the whole file. They go to a temporary file beside it that
// replaces the old file only once completely written, so a failed or broken
// write leaves the old file as it was. Uses nothing but its arguments, so a
// worker thread may call it.
bool WriteWholeFile(const QString& AFileName, const QByteArray& ABytes);
// The encoding a byte-order mark at the start of ABytes announces. FF FE is
// always UTF-16 LE, the form of every text file the program writes: a text
// of its own that begins with U+0000 (FF FE 00 00) is no UTF-32 file.
std::optional<QStringConverter::Encoding> TextEncodingFromBom(const QByteArray& ABytes);
// Reads a text file as a list of lines: the encoding from a byte order mark,
// else UTF-8, falling back to GB18030; CR LF, LF and CR all end a line and a
// final line break opens no further line. false when it cannot be read.
bool ReadTextList(const QString& AFileName, QStringList& ALines);
// The lines of a text by the same rule.
QStringList TextLines_Split(const QString& AText);

// Shell folders that GetSpecialFolder knows.
constexpr int32_t CSIDL_DESKTOP = 0x0000;
constexpr int32_t CSIDL_PERSONAL = 0x0005;
constexpr int32_t CSIDL_MYMUSIC = 0x000D;
constexpr int32_t CSIDL_MYVIDEO = 0x000E;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int32_t CSIDL_FONTS = 0x0014;
constexpr int32_t CSIDL_APPDATA = 0x001A;
constexpr int32_t CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int32_t CSIDL_SYSTEM = 0x0025;
constexpr int32_t CSIDL_PROGRAM_FILES = 0x0026;
constexpr int32_t CSIDL_MYPICTURES = 0x0027;
constexpr int32_t CSIDL_PROFILE = 0x0028;

enum class TMessageBoxKind : uint8_t { mbkOK, mbkOKCancel, mbkYesNo };

enum class TPrinterPaperKind : uint8_t { ppkA4, ppkA3, ppkB5, ppkUserDefined };
enum class TPrinterPaperOrientation : uint8_t { ppoPortrait, ppoLandscape, ppoUnchanged };

// The paper a requested size selects.
struct TrecPrinterPaperChoice {
    TPrinterPaperKind Kind = TPrinterPaperKind::ppkUserDefined;
    TPrinterPaperOrientation Orientation = TPrinterPaperOrientation::ppoUnchanged;
    bool bSimplex = false;
    // User-defined size in tenths of a millimetre.
    int32_t UserWidth_01mm = 0;
    int32_t UserLength_01mm = 0;

    QPageSize ToQPageSize() const;
};

class TQkMyUtilsWindows {
public:
    TQkMyUtilsWindows() = delete;

    using TMessageBoxHandler =
        std::function<bool(TMessageBoxKind AKind, const QString& ATitle, const QString& AText)>;
    using TPrinterPaperHandler = std::function<bool(const TrecPrinterPaperChoice& AChoice)>;
    using TWindowListHandler = std::function<std::vector<quintptr>(const QString& AClassName)>;
    using TShiftStateHandler = std::function<TShiftState()>;

    // Each setter installs its handler and answers the one it replaces, so
    // that a caller can put that back.
    // Message texts keep the program's CR LF line breaks; the handler shows them.
    static TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler AHandler);
    // Applies a paper choice to the current printer; false when there is none.
    static TPrinterPaperHandler SetPrinterPaperHandler(TPrinterPaperHandler AHandler);
    // Lists the main windows of other running copies.
    static TWindowListHandler SetWindowListHandler(TWindowListHandler AHandler);
    // Reads the modifier keys held down now (the keyboard's by default;
    // tests hold keys down through their own).
    static TShiftStateHandler SetShiftStateHandler(TShiftStateHandler AHandler);

    // ---- keyboard ----
    static TShiftState GetShiftState();
    // Bits 1, 2, 4, 8, 16: Shift, Alt, Ctrl, left and right button; a set bit means down.
    static TShiftState GetShiftStateFromInteger(int32_t AShiftState);

    // ---- time texts (spans are absolute differences from ANow) ----
    static QString Time_DisplaySpan_Day(const QDateTime& ATime);
    static QString Time_DisplaySpan_Day(const QDateTime& ATime, const QDateTime& ANow);
    static QString Time_DisplaySpan_MinuteAndDay(const QDateTime& ATime);
    static QString Time_DisplaySpan_MinuteAndDay(const QDateTime& ATime, const QDateTime& ANow);

    // ---- message boxes ----
    static bool MyOkCancelBox(const QString& sMsg, const QString& sTitle);
    static bool MyYesNoBox(const QString& sMsg, const QString& sTitle);
    static void MyMultilineMessageBox_OK(const QString& sTitle, const QStringList& strList);
    static bool MyMultilineMessageBox_YesNo(const QString& sTitle, const QStringList& strList);

    // ---- shell ----
    // Opens a file, folder or address with its default program, or starts a
    // program (searched on the PATH) with Params.
    static bool MyShellExecute(const QString& FileName, const QString& Params);
    static bool MyShellExec_CharMap(bool bShowMessage);
    static bool MyShellExec_EudcEdit(bool bShowMessage);
    static bool MyShellExec_Osk(bool bShowMessage);
    // The desktop's sound settings (the recording and playback devices).
    static bool MyShellExec_SoundSettings(bool bShowMessage);
    static bool MyVisitURL(const QString& AUrl, bool bWith360Warning);
    static bool OpenExeplorerAndSelectFolder(const QString& APath, bool bShowErrorMessage);

    // ---- printer ----
    static TrecPrinterPaperChoice GetPrinterPaperChoice(float PaperWidth, float PaperHeight);
    static bool SetPrinterPaperSize(float PaperWidth, float PaperHeight);

    // ---- document file association ----
    // The desktop's association, per user whatever the Method (0..2): a MIME
    // type for "*" + FileExt (MIMEType, or "application/x-" + the file type)
    // in mime/packages/<FileType>.xml and a desktop entry that opens such
    // files with ExeName in applications/<FileType>.desktop, both under the
    // user's data folder ($XDG_DATA_HOME, default ~/.local/share); the MIME
    // and desktop databases are refreshed when their commands exist. true
    // when both files were written; false without writing for an extension
    // that does not begin with ".", an empty FileType or ExeName, or another
    // Method.
    static bool SetFileAssociate(const QString& FileExt, const QString& FileType, const QString& FileDescription,
                                 const QString& MIMEType, const QString& ExeName, int32_t Method);
    // Removes the two files SetFileAssociate writes: true for an extension
    // that begins with "." (also when there was nothing to remove).
    static bool DeleteFileAssociate(const QString& FileExt, const QString& FileType);
    static bool DeleteRegKey_FileExts(const QString& FileExt);
    // Libraries preloaded into every program (LD_PRELOAD and /etc/ld.so.preload).
    static QString GetAutoLoadInfoFromRegistry();
    // Does not change system settings: always false.
    static bool ClearAutoLoadInfoFromRegistry();

    // ---- files and folders ----
    // The program folder with a trailing "/": the executable's folder unless
    // set (tests set a temporary folder).
    static QString GetApplicationPath();
    static void SetApplicationPath(const QString& APath);
    static QString CheckPath(const QString& APath);
    static QString GetSpecialFolder(int32_t ID_CSIDL);
    static QString GetProgramFilesFolder();
    // true when the program folder lies under the system's program folder.
    static bool IfInstalledIntoProgramfiles();
    // true when AFolder is the system's program folder or lies below it
    // (compared as text after removing "." and ".." parts).
    static bool IsUnderProgramFilesFolder(const QString& AFolder);
    // Writes "tmp_1_2_3.txt" (one line "asdf") into the folder; the file stays.
    static bool DirWritable(const QString& m_dir);
    // The same test with a probe file of a fresh name that is removed again,
    // for a check that must leave the folder as it found it.
    static bool DirAcceptsNewFile(const QString& ADir);
    static bool IsValidFileName(const QString& fileName);
    static int64_t GetFileSize(const QString& AFileName);
    // Local last-write time; 1 January 1601 for a file that cannot be read.
    static QDateTime GetFileEditTime(const QString& FileName);
    static bool CompareFileEditTime(const QString& FileA, const QString& FileB);
    // Full paths of the files whose extension (with its dot) equals FileExt
    // ignoring case, or of all files for ".*"; in name order.
    static QStringList FindFileType(const QString& Folder, const QString& FileExt, bool bWithSubFolder);

    // ---- clipboard, processes and windows ----
    static void CopyStringToClipboard(const QString& Src);
    static QString GetFileNameFromClipboard();
    static std::vector<quintptr> GetAllWindowHandle(const QString& AClassName);
    static QString GetParentProcessExePath();

    // ---- other ----
    static bool OSVersionIsWin7AndAbove();
    static void MyDelayWithApplicationProcessMessage(int32_t delay_ms);
    // One stamp on the program's clock: true on the first call and whenever
    // more than time_ms have passed since the stamp, which is then renewed;
    // with bForReset only stamps the time (and answers false).
    static bool IsOverTimeSinceLastCall(int32_t time_ms, bool bForReset);
    [[noreturn]] static void RaiseAV();
};
