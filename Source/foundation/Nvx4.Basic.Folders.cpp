/*
 * Builds the names of the program's working folders and does the file work inside them. Folder
 * names come from ProgramFolder_GetFileName, and an empty one means "no folder": callers pass it
 * on as an empty name, an empty list or false, not as a relative path. Demo songs go from a list
 * index to a song index to a file name, all over one fixed list. Backups go through listing and
 * name parsing, on which numbering, pruning and restoring are built. The sing names are loaded
 * from and saved to a text file of their own.
 */
#include "Nvx4.Basic.Folders.h"

#include "MyUtils.Format.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace {

// AParent + AName + "/", or empty while AParent is empty: the sub-folders of
// the user documents.
QString SubFolder(const QString& AParent, const char* AName)
{
    return AParent.isEmpty() ? QString() : AParent + QLatin1String(AName) + u'/';
}

// mkpath also makes missing parents and succeeds for a folder that already exists, so calling this
// again does no harm.
bool CreateFolder(const QString& AFolder) { return !AFolder.isEmpty() && QDir().mkpath(AFolder); }

// The extension constants carry their dot, so the comparison includes it; "A.NVXABC" counts as a
// document too.
bool HasExt(const QString& AFileName, const char* AExt)
{
    return ExtractFileExt(AFileName).compare(QLatin1String(AExt), Qt::CaseInsensitive) == 0;
}

// Our own demo songs, tunes in the public domain, in menu groups; each names
// a document of the demo folder (resources/demo in the source tree). The
// first is the practice song of a first run.
const QStringList& DemoSongList()
{
    // Built on the first call and then shared, so references to it stay valid. The order is part
    // of the meaning, since both kinds of index are positions in this list.
    static const QStringList list = {
        QStringLiteral("小星星"),         QStringLiteral("两只老虎"),
        QStringLiteral("---"),
        QStringLiteral("茉莉花"),         QStringLiteral("送别"),           QStringLiteral("新年好"),
        QStringLiteral("---"),
        QStringLiteral("玛丽有只小羊羔"), QStringLiteral("伦敦桥"),         QStringLiteral("划船歌"),
        QStringLiteral("---"),
        QStringLiteral("友谊地久天长"),   QStringLiteral("扬基歌"),         QStringLiteral("铃儿响叮当"),
        QStringLiteral("---"),
        QStringLiteral("欢乐颂"),
    };
    return list;
}

bool IsSeparator(const QString& AEntry) { return AEntry == QLatin1String(DemoSongSeparator); }

// The two characters of a backup number: decimal, or "$" and a hex digit as
// the platform's integer reader also accepts.
bool ParseBackupNumber(const QString& AText, int32_t& ANumber)
{
    // The caller passes exactly two characters: "07" gives 7 and "$F" gives 15. "00" is refused
    // because numbers start at 1, and ANumber is written only on success.
    bool ok = false;
    const int value = AText.startsWith(u'$') ? AText.mid(1).toInt(&ok, 16) : AText.toInt(&ok, 10);
    if (!ok || value <= 0 || value >= 100)
        return false;
    ANumber = value;
    return true;
}

} // namespace

// ===========================================================================
// Folders
// ===========================================================================

QString UserDocFolder() { return ProgramFolder_GetFileName(QStringLiteral("userdoc/")); }
QString UserDocFolder_Nvxabc() { return SubFolder(UserDocFolder(), "nvxabc"); }
QString UserDocFolder_Image() { return SubFolder(UserDocFolder(), "image"); }
QString UserDocFolder_Pdf() { return SubFolder(UserDocFolder(), "pdf"); }
QString UserDocFolder_Word() { return SubFolder(UserDocFolder(), "word"); }
QString UserDocFolder_Midi() { return SubFolder(UserDocFolder(), "midi"); }
QString UserDocFolder_Mp3Mp4() { return SubFolder(UserDocFolder(), "mp3mp4"); }
QString DemoFolder() { return ProgramFolder_GetFileName(QStringLiteral("demo/")); }
QString AutoSaveFolder() { return ProgramFolder_GetFileName(QStringLiteral("autosave/")); }

QString UserDocOrProgramFolder()
{
    const QString userDoc = UserDocFolder();
    return DirectoryExists(userDoc) ? userDoc : GetProgramFolder();
}

bool WorkingFolders_Create()
{
    // "userdoc/" itself is not listed; it comes into being as the parent of its sub-folders.
    const QString folders[] = {UserDocFolder_Nvxabc(), UserDocFolder_Image(), UserDocFolder_Pdf(),
                               UserDocFolder_Word(),   UserDocFolder_Midi(),  UserDocFolder_Mp3Mp4(),
                               DemoFolder(),           AutoSaveFolder()};
    // In the loop CreateFolder stands left of the &&, so one failure does not keep the remaining
    // folders from being tried.
    bool bAll = true;
    for (const QString& folder : folders)
        bAll = CreateFolder(folder) && bAll;
    return bAll;
}

// ===========================================================================
// File names
// ===========================================================================

bool IsNvxabcFile(const QString& AFileName) { return HasExt(AFileName, NvxabcFileExt); }
bool IsMidFile(const QString& AFileName) { return HasExt(AFileName, MidFileExt); }

// The folder part goes first, so a dot in a folder name cannot be taken for the start of an
// extension. Only the last extension is cut off, which leaves a backup's number for
// AutoSave_ParseBackupFileName to split off.
QString FileNameWithoutExt(const QString& APath)
{
    const QString name = QFileInfo(APath).fileName();
    return name.left(name.size() - ExtractFileExt(name).size());
}

bool FileInfo_Get(const QString& AFileName, QDateTime& ATime, int64_t& ASize)
{
    // isFile is false for a folder as well, so a folder is reported like a missing file.
    if (!QFileInfo(AFileName).isFile()) {
        ATime = QDateTime::fromMSecsSinceEpoch(0);
        ASize = 0;
        return false;
    }
    ATime = TQkMyUtilsWindows::GetFileEditTime(AFileName);
    ASize = TQkMyUtilsWindows::GetFileSize(AFileName);
    return true;
}

// ===========================================================================
// Demo songs
// ===========================================================================

const QStringList& DemoSongs_GetList() { return DemoSongList(); }

// The song index is the number of songs that stand before the entry. List index 5 has five entries
// before it, one of them a separator, so it gives 4; list index 2 is itself a separator and gives
// -1.
int32_t DemoSongs_ListIndexToSongIndex(int32_t AListIndex)
{
    const QStringList& list = DemoSongList();
    if (AListIndex < 0 || AListIndex >= list.size() || IsSeparator(list.at(AListIndex)))
        return -1;
    return static_cast<int32_t>(std::count_if(list.begin(), list.begin() + AListIndex,
                                              [](const QString& e) { return !IsSeparator(e); }));
}

int32_t DemoSongs_SongIndexToListIndex(int32_t ASongIndex)
{
    const QStringList& list = DemoSongList();
    // Starting at -1 gives the first song index 0, and the && keeps separators from advancing the
    // count. Song index 4 leads back to list index 5; a negative index matches nothing and ends at
    // -1.
    int32_t song = -1;
    for (int32_t i = 0; i < list.size(); ++i)
        if (!IsSeparator(list.at(i)) && ++song == ASongIndex)
            return i;
    return -1;
}

// AName is not looked up in the list, so any base name gives a path, whether or not such a song
// exists.
QString DemoSongs_GetFileNameFromName(const QString& AName)
{
    const QString folder = DemoFolder();
    return folder.isEmpty() ? QString() : folder + AName + QLatin1String(NvxabcFileExt);
}

QString DemoSongs_GetFileName(int32_t ASongIndex)
{
    const int32_t listIndex = DemoSongs_SongIndexToListIndex(ASongIndex);
    return listIndex < 0 ? QString() : DemoSongs_GetFileNameFromName(DemoSongList().at(listIndex));
}

bool DemoSongs_IsDemoFile(const QString& AFileName)
{
    // While the program folder is not set every name built below is empty, and an empty AFileName
    // would match the first song.
    if (AFileName.isEmpty())
        return false;
    const QStringList& list = DemoSongList();
    return std::any_of(list.begin(), list.end(), [&AFileName](const QString& e) {
        return !IsSeparator(e) && DemoSongs_GetFileNameFromName(e).compare(AFileName, Qt::CaseInsensitive) == 0;
    });
}

int32_t DemoSongs_IndexOfSubText(const QString& AText)
{
    // Every string contains the empty text, so without this test the result would be entry 0.
    if (AText.isEmpty())
        return -1;
    const QStringList& list = DemoSongList();
    for (int32_t i = 0; i < list.size(); ++i)
        if (list.at(i).contains(AText, Qt::CaseSensitive))
            return i;
    return -1;
}

// A failure travels through the chain as -1 and comes out as an empty name. The text search also
// sees separators, so "-" finds list index 2, which the next step turns into -1. "老虎" finds list
// index 1, which is song 1.
QString DemoSongs_GetFileNameByName(const QString& AText)
{
    return DemoSongs_GetFileName(DemoSongs_ListIndexToSongIndex(DemoSongs_IndexOfSubText(AText)));
}

// ===========================================================================
// Auto-save
// ===========================================================================

bool AutoSaveFolder_Exists() { return DirectoryExists(AutoSaveFolder()); }
bool AutoSaveFolder_Create() { return CreateFolder(AutoSaveFolder()); }

// Both results are reset first and filled only after every test has passed, so a caller never sees
// half a result.
bool AutoSave_ParseBackupFileName(const QString& AFileName, QString& ABase, int32_t& ANumber)
{
    ABase.clear();
    ANumber = 0;
    if (!HasExt(AFileName, BackupFileExt))
        return false;
    // For "x/D.07.~nvxabc" name is "D.07", numberExt ".07" and base "D". The size of 3 is the dot
    // and two characters, so "D.7.~nvxabc" is refused, as is a name with nothing before the
    // number.
    const QString name = FileNameWithoutExt(AFileName);
    const QString numberExt = ExtractFileExt(name);
    int32_t number = 0;
    const QString base = name.left(name.size() - numberExt.size());
    if (numberExt.size() != 3 || !ParseBackupNumber(numberExt.mid(1), number) || base.isEmpty())
        return false;
    ABase = base;
    ANumber = number;
    return true;
}

QStringList AutoSave_ListFiles()
{
    const QString folder = AutoSaveFolder();
    if (folder.isEmpty())
        return {};
    return TQkMyUtilsWindows::FindFileType(folder, QLatin1String(BackupFileExt), false);
}

QStringList AutoSave_GetFilesNewestFirst()
{
    // Each time is read once; a file that cannot be read counts as oldest.
    struct TItem {
        QString FileName;
        QDateTime Time;
    };
    std::vector<TItem> items;
    for (const QString& file : AutoSave_ListFiles())
        items.push_back({file, TQkMyUtilsWindows::GetFileEditTime(file)});
    // The sort compares the stored times, so its order stays consistent even if a file is written
    // meanwhile. Equal times keep the order of the listing.
    std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) { return a.Time > b.Time; });
    QStringList result;
    for (const TItem& item : items)
        result.append(item.FileName);
    return result;
}

// Only the base name counts, so documents of the same name in different folders share one series
// of numbers. Gaps are not filled: with D.01 and D.07 present the next is D.08, and with no backup
// it is D.01.
QString AutoSave_GetNextBackupFileName(const QString& ADocFileName)
{
    const QString folder = AutoSaveFolder();
    if (folder.isEmpty() || !IsNvxabcFile(ADocFileName))
        return {};
    const QString name = FileNameWithoutExt(ADocFileName);
    int32_t highest = 0;
    for (const QString& file : AutoSave_ListFiles()) {
        QString base;
        int32_t number = 0;
        if (AutoSave_ParseBackupFileName(file, base, number) && base.compare(name, Qt::CaseInsensitive) == 0)
            highest = std::max(highest, number);
    }
    const int32_t next = highest + 1 >= 100 ? 1 : highest + 1;
    // The number is padded to two digits because AutoSave_ParseBackupFileName accepts no other
    // length.
    return Format("%s%s.%.02d%s", folder, name, next, BackupFileExt);
}

void AutoSave_DeleteFrom(int32_t N)
{
    if (N < 0)
        return;
    // The list holds the backups of all documents together, so N is a total and not a count per
    // document. With five files and N = 3 the files at 3 and 4 go; N = 0 removes them all.
    const QStringList files = AutoSave_GetFilesNewestFirst();
    for (qsizetype i = N; i < files.size(); ++i)
        QFile::remove(files.at(i));
}

bool AutoSave_RestoreToUserDoc(const QString& ABackupFileName, QString& ANewFileName)
{
    ANewFileName.clear();
    QString base;
    int32_t number = 0;
    // base and number are not used further; the parse only makes sure that the file bears a backup
    // name.
    if (!QFileInfo(ABackupFileName).isFile() || !AutoSave_ParseBackupFileName(ABackupFileName, base, number))
        return false;
    const QString target = UserDocOrProgramFolder();
    if (target.isEmpty())
        return false;
    // The backup is read completely before a target name is chosen, so a failed read leaves no new
    // file behind.
    QByteArray bytes;
    if (!ReadWholeFile(ABackupFileName, bytes))
        return false;
    // A user's file of that name is never replaced: "D.07 (2)", "D.07 (3)", ...
    const QString stem = target + FileNameWithoutExt(ABackupFileName);
    // The name is set before the write, so only the return value tells whether the file was
    // written.
    ANewFileName = stem + QLatin1String(NvxabcFileExt);
    for (int32_t n = 2; QFileInfo::exists(ANewFileName); ++n)
        ANewFileName = stem + QStringLiteral(" (%1)").arg(n) + QLatin1String(NvxabcFileExt);
    return WriteWholeFile(ANewFileName, bytes);
}

// ===========================================================================
// Sing names
// ===========================================================================

void TrecExtractSingNameAndLyricsForXStudio::SetToDefault() { *this = TrecExtractSingNameAndLyricsForXStudio(); }

// The size counts UTF-16 units, one for each scale degree; characters after the seventh are
// dropped.
void TrecExtractSingNameAndLyricsForXStudio::SetSingNameChars(const QString& S)
{
    if (S.size() >= SingNameCount)
        SingNameChars = S.left(SingNameCount);
}

// A missing or unreadable file, or one with fewer than seven characters, leaves the current names
// in place. Joining the lines lets the names stand on one line or on several.
void TrecExtractSingNameAndLyricsForXStudio::LoadFromFile()
{
    const QString fileName = ProgramFolder_GetFileName(QLatin1String(SingNameFileName));
    QStringList lines;
    if (!fileName.isEmpty() && ReadTextList(fileName, lines))
        SetSingNameChars(lines.join(QString()));
}

// Only SingNameChars is stored; bWithZhuangShiYin is neither saved nor loaded.
bool TrecExtractSingNameAndLyricsForXStudio::SaveToFile() const
{
    const QString fileName = ProgramFolder_GetFileName(QLatin1String(SingNameFileName));
    if (fileName.isEmpty())
        return false;
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The encoder puts the byte order mark before its first output, so a new one is made for each
    // save.
    const QByteArray bytes = encoder.encode(SingNameChars);
    return WriteWholeFile(fileName, bytes);
}
