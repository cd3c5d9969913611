#pragma once
// The working folders below the program folder and the names of the files in
// them: the user's documents ("userdoc" with one sub-folder per kind of
// export), the demo songs ("demo"), the automatic backups ("autosave"); the
// tests of document file types; the demo-song menu list; the naming, listing,
// pruning and restoring of backup copies; and the sing names of
// "SingName.txt".
//
// Every folder name ends in "/". While the program folder is not set every
// folder name is empty and nothing here reads or writes a file, so that no
// working file ever lands in the current directory.
//
// The auto-save worker thread calls the AutoSave_ operations that list, write
// and prune; they touch only the auto-save folder.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr char NvxabcFileExt[] = ".nvxabc";
inline constexpr char BackupFileExt[] = ".~nvxabc";
inline constexpr char MidFileExt[] = ".mid";
inline constexpr char SingNameFileName[] = "SingName.txt";

// ---------------------------------------------------------------------------
// Folders
// ---------------------------------------------------------------------------

QString UserDocFolder();
// The six stored export folders of the application options start here.
QString UserDocFolder_Nvxabc();
QString UserDocFolder_Image();
QString UserDocFolder_Pdf();
QString UserDocFolder_Word();
QString UserDocFolder_Midi();
QString UserDocFolder_Mp3Mp4();
QString DemoFolder();
QString AutoSaveFolder();
// The user documents folder when it exists, else the program folder: where a
// file or a stored folder goes that has no place of its own.
QString UserDocOrProgramFolder();

// Creates every working folder that is missing (the user documents with their
// six sub-folders, the demo songs, the backups); true when all exist after.
bool WorkingFolders_Create();

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------

bool IsNvxabcFile(const QString& AFileName);
bool IsMidFile(const QString& AFileName);
// "a/b/D.07.~nvxabc" gives "D.07".
QString FileNameWithoutExt(const QString& APath);
// false (time and size 0) when the file does not exist.
bool FileInfo_Get(const QString& AFileName, QDateTime& ATime, int64_t& ASize);

// ---------------------------------------------------------------------------
// Demo songs
// ---------------------------------------------------------------------------

inline constexpr char DemoSongSeparator[] = "---";

// The menu list: song base names in groups divided by "---" entries.
const QStringList& DemoSongs_GetList();
// A song index counts only the entries that are not separators; -1 for none.
int32_t DemoSongs_ListIndexToSongIndex(int32_t AListIndex);
int32_t DemoSongs_SongIndexToListIndex(int32_t ASongIndex);
QString DemoSongs_GetFileNameFromName(const QString& AName);
QString DemoSongs_GetFileName(int32_t ASongIndex);
bool DemoSongs_IsDemoFile(const QString& AFileName);
// The first list entry containing AText (case-sensitive); -1 for an empty text.
int32_t DemoSongs_IndexOfSubText(const QString& AText);
QString DemoSongs_GetFileNameByName(const QString& AText);

// ---------------------------------------------------------------------------
// Auto-save: the backups of D.nvxabc are D.01.~nvxabc .. D.99.~nvxabc
// ---------------------------------------------------------------------------

bool AutoSaveFolder_Exists();
bool AutoSaveFolder_Create();
// ABase "D" and ANumber 7 for ".../D.07.~nvxabc"; false (empty, 0) for a
// name that is not a backup name.
bool AutoSave_ParseBackupFileName(const QString& AFileName, QString& ABase, int32_t& ANumber);
// Full paths of the backups in the auto-save folder (not its sub-folders).
QStringList AutoSave_ListFiles();
// The same by last write time, newest first.
QStringList AutoSave_GetFilesNewestFirst();
// Empty unless ADocFileName is a document; the number after the highest
// backup of the same base name, 99 wrapping to 01.
QString AutoSave_GetNextBackupFileName(const QString& ADocFileName);
// Keeps the N newest backups and deletes the others; errors are swallowed.
// A negative N deletes nothing.
void AutoSave_DeleteFrom(int32_t N);
// Copies a backup into the user documents folder (the program folder when
// that is missing) as D.07.nvxabc, or, when a file of that name exists, as
// the first free one of "D.07 (2).nvxabc", "D.07 (3).nvxabc", ...: a user's
// file is never replaced.
bool AutoSave_RestoreToUserDoc(const QString& ABackupFileName, QString& ANewFileName);

// ---------------------------------------------------------------------------
// Sing names for the singing-synthesis export
// ---------------------------------------------------------------------------

struct TrecExtractSingNameAndLyricsForXStudio {
    static constexpr int SingNameCount = 7;
    bool bWithZhuangShiYin = true;
    // The sung syllables of the scale degrees 1 to 7.
    QString SingNameChars = QStringLiteral("多来米发索拉西");

    void SetToDefault();
    // Takes the first 7 characters; a shorter text changes nothing.
    void SetSingNameChars(const QString& S);
    // From "SingName.txt" in the program folder when it exists; its line
    // breaks are not part of the names.
    void LoadFromFile();
    // "SingName.txt" as UTF-16 with a byte order mark; false when it could
    // not be written (an existing file is then left as it was).
    bool SaveToFile() const;
};
