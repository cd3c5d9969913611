/*
 * Checks the folder layout, file name rules, demo song list, auto-save backups and the saved sing
 * names, largely against real files on disk. The folder functions take their root from one
 * process-wide program folder, so tests that need it keep a TTempProgramFolder alive for their
 * whole body, directly or through the AutoSaveTest fixture. Backup numbering, pruning and
 * restoring work from what lies in the auto-save folder, so these tests first write files with
 * chosen names and ages and then compare names or contents.
 */
#include "Nvx4.Basic.Folders.h"

#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The program folder in a temporary folder, with an auto-save folder.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FProgram.IsValid());
        ASSERT_TRUE(AutoSaveFolder_Create());
    }

    // A backup file written AAgeSeconds ago.
    static QString MakeFile(const QString& APath, int AAgeSeconds = 0, const QByteArray& AContent = "x")
    {
        QFile f(APath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AContent);
        // The buffered bytes must reach the file before its time is set; a write at close would
        // move the modification time back to now.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-AAgeSeconds), QFileDevice::FileModificationTime);
        f.close();
        return APath;
    }
    static QString Backup(const QString& AName, int AAgeSeconds = 0)
    {
        return MakeFile(AutoSaveFolder() + AName, AAgeSeconds);
    }

    TTempProgramFolder FProgram;
};

QStringList FileNames(const QStringList& APaths)
{
    QStringList names;
    for (const QString& p : APaths)
        names.append(QFileInfo(p).fileName());
    return names;
}

QByteArray ReadAll(const QString& AFileName)
{
    QFile f(AFileName);
    // A file that cannot be opened reads as empty, so comparing with non-empty text also proves
    // that the file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ---------------------------------------------------------------------------
// Folders and file names

TEST(WorkingFoldersTest, AreBuiltBelowTheProgramFolderAndCreatedWhenMissing)
{
    TTempProgramFolder program;
    const QString root = GetProgramFolder();
    EXPECT_EQ(UserDocFolder(), root + "userdoc/");
    EXPECT_EQ(UserDocFolder_Nvxabc(), root + "userdoc/nvxabc/");
    EXPECT_EQ(UserDocFolder_Mp3Mp4(), root + "userdoc/mp3mp4/");
    EXPECT_EQ(DemoFolder(), root + "demo/");
    EXPECT_EQ(AutoSaveFolder(), root + "autosave/");

    // The calls above only build paths; asking for a folder name does not create the folder.
    EXPECT_FALSE(AutoSaveFolder_Exists());
    ASSERT_TRUE(WorkingFolders_Create());
    for (const QString& f : {UserDocFolder_Nvxabc(), UserDocFolder_Image(), UserDocFolder_Pdf(), UserDocFolder_Word(),
                             UserDocFolder_Midi(), UserDocFolder_Mp3Mp4(), DemoFolder(), AutoSaveFolder()})
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    EXPECT_TRUE(AutoSaveFolder_Exists());
    // Running again with everything present is fine.
    EXPECT_TRUE(WorkingFolders_Create());
}

TEST(WorkingFoldersTest, WithoutAProgramFolderNothingIsWrittenAnywhere)
{
    // With an empty root, a path such as "userdoc/" would be relative to the current folder.
    // Working from an empty temporary folder makes a stray write show up in the listing below.
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    const QString saved = GetProgramFolder();
    SetProgramFolder(QString());

    EXPECT_EQ(UserDocFolder(), "");
    EXPECT_EQ(UserDocFolder_Pdf(), "");
    EXPECT_FALSE(WorkingFolders_Create());
    EXPECT_FALSE(AutoSaveFolder_Create());
    EXPECT_EQ(AutoSave_GetNextBackupFileName("/docs/D.nvxabc"), "");
    EXPECT_EQ(DemoSongs_GetFileName(0), "");
    EXPECT_FALSE(TrecExtractSingNameAndLyricsForXStudio().SaveToFile());
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // Both settings belong to the whole process and would leak into later tests. Only EXPECT
    // checks follow the change, so a failing check still reaches these lines, and the current
    // folder is left before QTemporaryDir removes it.
    SetProgramFolder(saved);
    QDir::setCurrent(oldCwd);
}

TEST(FileNamesTest, TypesAndBaseNames)
{
    EXPECT_TRUE(IsNvxabcFile("X.NVXABC"));
    EXPECT_TRUE(IsNvxabcFile("/a.b/x.nvxabc"));
    EXPECT_FALSE(IsNvxabcFile("X.nvxabc.bak"));
    // Only the end of the file name counts; a matching extension on a folder does not.
    EXPECT_FALSE(IsNvxabcFile("/a.nvxabc/x"));
    EXPECT_TRUE(IsMidFile("song.MID"));
    EXPECT_FALSE(IsMidFile("song.midi"));
    EXPECT_EQ(FileNameWithoutExt("/a.b/D.07.~nvxabc"), "D.07");
    EXPECT_EQ(FileNameWithoutExt("/a.b/README"), "README");

    TTempProgramFolder program;
    QDateTime t;
    // Starting at -1 shows that a failed call writes 0 and does not leave the old value.
    int64_t size = -1;
    EXPECT_FALSE(FileInfo_Get(program.FilePath("missing"), t, size));
    EXPECT_EQ(size, 0);
    ASSERT_TRUE(program.WriteFile("f.txt", "12345"));
    EXPECT_TRUE(FileInfo_Get(program.FilePath("f.txt"), t, size));
    EXPECT_EQ(size, 5);
    EXPECT_LE(qAbs(t.secsTo(QDateTime::currentDateTime())), 60);
}

// ---------------------------------------------------------------------------
// Demo songs

TEST(DemoSongsTest, SongIndicesSkipSeparators)
{
    const QStringList& list = DemoSongs_GetList();
    // Twelve songs and four separators. List indices count both, song indices count songs only, so
    // song 2 sits at list index 3, after the separator at 2.
    ASSERT_EQ(list.size(), 16);
    EXPECT_EQ(list.count(DemoSongSeparator), 4);
    ASSERT_EQ(list.at(2), DemoSongSeparator);
    EXPECT_EQ(DemoSongs_ListIndexToSongIndex(2), -1);
    EXPECT_EQ(DemoSongs_SongIndexToListIndex(2), 3);
    EXPECT_EQ(DemoSongs_ListIndexToSongIndex(3), 2);
    EXPECT_EQ(DemoSongs_ListIndexToSongIndex(-1), -1);
    EXPECT_EQ(DemoSongs_ListIndexToSongIndex(16), -1);
    EXPECT_EQ(DemoSongs_SongIndexToListIndex(12), -1);
    for (int song = 0; song < 12; ++song)
        EXPECT_EQ(DemoSongs_ListIndexToSongIndex(DemoSongs_SongIndexToListIndex(song)), song);
}

TEST(DemoSongsTest, FileNamesAndLookups)
{
    TTempProgramFolder program;
    const QString first = DemoSongs_GetList().at(0);
    EXPECT_EQ(DemoSongs_GetFileName(0), GetProgramFolder() + "demo/" + first + ".nvxabc");
    EXPECT_EQ(DemoSongs_GetFileName(12), "");
    EXPECT_TRUE(DemoSongs_IsDemoFile(DemoSongs_GetFileName(11).toUpper()));
    EXPECT_FALSE(DemoSongs_IsDemoFile(""));
    EXPECT_FALSE(DemoSongs_IsDemoFile(GetProgramFolder() + "demo/other.nvxabc"));

    EXPECT_EQ(DemoSongs_IndexOfSubText(first.right(1)), 0);
    EXPECT_EQ(DemoSongs_IndexOfSubText(""), -1);
    EXPECT_EQ(DemoSongs_IndexOfSubText("no such song"), -1);
    EXPECT_EQ(DemoSongs_GetFileNameByName(DemoSongs_GetList().at(3)), DemoSongs_GetFileName(2));
    // The first entry containing "-" is a separator, which has no file.
    EXPECT_EQ(DemoSongs_GetFileNameByName("-"), "");
}

// ---------------------------------------------------------------------------
// Auto-save

TEST(AutoSaveNamesTest, ParseBackupFileName)
{
    struct TCase {
        const char* Name;
        bool bOk;
        const char* Base;
        int Number;
    };
    // A backup name is a base name, a dot, exactly two digits from 01 to 99 and the extension in
    // either case. The base may itself contain dots, as in Song.Part, but may not be empty.
    const TCase cases[] = {
        {"/x/D.07.~nvxabc", true, "D", 7},
        {"/x/Song.Part.12.~NVXABC", true, "Song.Part", 12},
        {"D.99.~nvxabc", true, "D", 99},
        {"D.7.~nvxabc", false, "", 0},
        {"D.100.~nvxabc", false, "", 0},
        {"D.00.~nvxabc", false, "", 0},
        {"D.ab.~nvxabc", false, "", 0},
        {"D.07.nvxabc", false, "", 0},
        {".07.~nvxabc", false, "", 0},
        {"D.~nvxabc", false, "", 0},
    };
    for (const TCase& c : cases) {
        // Junk start values prove that a rejected name clears both outputs.
        QString base = "junk";
        int32_t number = -1;
        EXPECT_EQ(AutoSave_ParseBackupFileName(c.Name, base, number), c.bOk) << c.Name;
        if (c.bOk) {
            EXPECT_EQ(base, c.Base) << c.Name;
            EXPECT_EQ(number, c.Number) << c.Name;
        } else {
            EXPECT_EQ(base, "") << c.Name;
            EXPECT_EQ(number, 0) << c.Name;
        }
    }
}

TEST_F(AutoSaveTest, NextBackupNumberFollowsTheHighestOfThatBaseName)
{
    const QString folder = AutoSaveFolder();
    EXPECT_EQ(AutoSave_GetNextBackupFileName("/docs/D.nvxabc"), folder + "D.01.~nvxabc");
    EXPECT_EQ(AutoSave_GetNextBackupFileName("/docs/D.txt"), "");

    // Of these only D.07 and d.12 count for D, since case is ignored: E is another base name, D.7
    // has one digit and D.40 lacks the tilde. The highest is 12, so 13 comes next.
    Backup("D.07.~nvxabc");
    Backup("d.12.~nvxabc");
    Backup("E.50.~nvxabc");
    Backup("D.7.~nvxabc");
    Backup("D.40.nvxabc");
    // The backups count whichever folder the document lies in.
    EXPECT_EQ(AutoSave_GetNextBackupFileName("/elsewhere/D.nvxabc"), folder + "D.13.~nvxabc");

    // A two-digit number cannot go past 99, so numbering starts again at 01.
    Backup("D.99.~nvxabc");
    EXPECT_EQ(AutoSave_GetNextBackupFileName("/docs/D.nvxabc"), folder + "D.01.~nvxabc");
}

TEST_F(AutoSaveTest, ListsNewestFirstAndPrunesToTheNewest)
{
    // Ages fall from 990 seconds for D.01 to 750 for D.25, so the highest number is the newest,
    // and 10-second gaps keep the order clear.
    for (int i = 1; i <= 25; ++i)
        Backup(QString("D.%1.~nvxabc").arg(i, 2, 10, QChar('0')), 1000 - i * 10);
    // At 5000 seconds this file and the nested one are older than all the backups, so pruning
    // would remove them first if it looked at other extensions or at subfolders.
    const QString other = MakeFile(AutoSaveFolder() + "keep.txt", 5000);
    ASSERT_TRUE(QDir(AutoSaveFolder()).mkdir("sub"));
    const QString nested = MakeFile(AutoSaveFolder() + "sub/D.01.~nvxabc", 5000);

    const QStringList newest = FileNames(AutoSave_GetFilesNewestFirst());
    ASSERT_EQ(newest.size(), 25);
    EXPECT_EQ(newest.first(), "D.25.~nvxabc");
    EXPECT_EQ(newest.last(), "D.01.~nvxabc");

    // The argument is an index into the newest-first list. 30 lies past the 25 files and -1 is no
    // index, so neither deletes anything; 3 keeps entries 0 to 2 and deletes the other 22.
    AutoSave_DeleteFrom(30);
    EXPECT_EQ(AutoSave_ListFiles().size(), 25);
    AutoSave_DeleteFrom(-1);
    EXPECT_EQ(AutoSave_ListFiles().size(), 25);

    AutoSave_DeleteFrom(3);
    QStringList left = FileNames(AutoSave_ListFiles());
    left.sort();
    EXPECT_EQ(left, QStringList({"D.23.~nvxabc", "D.24.~nvxabc", "D.25.~nvxabc"}));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(nested));
}

TEST_F(AutoSaveTest, RestoreCopiesIntoTheUserDocumentsWithoutReplacingAFile)
{
    const QString backup = MakeFile(AutoSaveFolder() + "D.07.~nvxabc", 0, "new text");
    QString restored;

    // Without a user documents folder the copy goes to the program folder.
    ASSERT_TRUE(AutoSave_RestoreToUserDoc(backup, restored));
    EXPECT_EQ(restored, GetProgramFolder() + "D.07.nvxabc");
    EXPECT_EQ(ReadAll(restored), "new text");

    ASSERT_TRUE(WorkingFolders_Create());
    ASSERT_TRUE(AutoSave_RestoreToUserDoc(backup, restored));
    EXPECT_EQ(restored, UserDocFolder() + "D.07.nvxabc");
    EXPECT_EQ(ReadAll(restored), "new text");
    // The user's files of those names stay as they are.
    MakeFile(UserDocFolder() + "D.07.nvxabc", 0, "old text that is longer");
    MakeFile(UserDocFolder() + "D.07 (2).nvxabc", 0, "older text");
    ASSERT_TRUE(AutoSave_RestoreToUserDoc(backup, restored));
    EXPECT_EQ(restored, UserDocFolder() + "D.07 (3).nvxabc");
    EXPECT_EQ(ReadAll(restored), "new text");
    EXPECT_EQ(ReadAll(UserDocFolder() + "D.07.nvxabc"), "old text that is longer");
    EXPECT_EQ(ReadAll(UserDocFolder() + "D.07 (2).nvxabc"), "older text");

    // This file exists but has a one-digit number, so it is refused by its name; the E.01 below
    // has a valid name but no file.
    const QString notBackup = MakeFile(AutoSaveFolder() + "D.7.~nvxabc");
    EXPECT_FALSE(AutoSave_RestoreToUserDoc(notBackup, restored));
    EXPECT_EQ(restored, "");
    EXPECT_FALSE(AutoSave_RestoreToUserDoc(AutoSaveFolder() + "E.01.~nvxabc", restored));
}

// ---------------------------------------------------------------------------
// Sing names

TEST(SingNameTest, LoadsSevenCharactersOrKeepsTheOldNames)
{
    TTempProgramFolder program;
    TrecExtractSingNameAndLyricsForXStudio rec;
    EXPECT_TRUE(rec.bWithZhuangShiYin);
    EXPECT_EQ(rec.SingNameChars, QString("多来米发索拉西"));

    rec.LoadFromFile(); // no file
    EXPECT_EQ(rec.SingNameChars, QString("多来米发索拉西"));

    ASSERT_TRUE(program.WriteFile("SingName.txt", QString("doremif\r\n").toUtf8()));
    rec.LoadFromFile();
    EXPECT_EQ(rec.SingNameChars, "doremif");

    // Six characters and a line break are not seven names.
    ASSERT_TRUE(program.WriteFile("SingName.txt", QString("ABCDEF\r\n").toUtf8()));
    rec.LoadFromFile();
    EXPECT_EQ(rec.SingNameChars, "doremif");

    // Fewer than seven characters leave the names as they are; from a longer string the first
    // seven are taken.
    rec.SetSingNameChars("xyz");
    EXPECT_EQ(rec.SingNameChars, "doremif");
    rec.SetSingNameChars("1234567890");
    EXPECT_EQ(rec.SingNameChars, "1234567");
    rec.SetToDefault();
    EXPECT_EQ(rec.SingNameChars, QString("多来米发索拉西"));
}

TEST(SingNameTest, SavesUtf16WithByteOrderMarkAndReadsItBack)
{
    TTempProgramFolder program;
    TrecExtractSingNameAndLyricsForXStudio rec;
    rec.SetSingNameChars(QString("都瑞咪发嗦啦西"));
    ASSERT_TRUE(rec.SaveToFile());
    const QByteArray bytes = ReadAll(program.FilePath("SingName.txt"));
    // Two bytes of byte order mark plus seven characters of one 16-bit unit each make 16 bytes; FF
    // FE marks little-endian order.
    ASSERT_EQ(bytes.size(), 2 + 7 * 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));

    TrecExtractSingNameAndLyricsForXStudio back;
    // back starts with the default names, which differ from the saved ones, so a load that did
    // nothing would fail the check.
    back.LoadFromFile();
    EXPECT_EQ(back.SingNameChars, QString("都瑞咪发嗦啦西"));
}
