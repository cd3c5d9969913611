// The recent-files list: its captions, its file (UTF-16 with a byte order
// mark, at most 20 lines, or UTF-8 without a mark), the move to the top
// ignoring case, greyed items of missing files, the tick and the click.

#include "Nvx4.RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder that holds both the documents and the list file, so no
// list carries over from one test to the next.
class TRecentFilesTest : public ::testing::Test {
protected:
    QString PathOf(const QString& AName) const { return Dir.path() + u'/' + AName; }
    // An empty file at AName (folders made); its full path.
    QString Touch(const QString& AName) const
    {
        const QString path = PathOf(AName);
        // QFile does not create missing folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Opening for writing is enough to create the file; the temporary QFile closes it at the
        // end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        return path;
    }
    QByteArray ListFileBytes() const
    {
        // Opened without text mode, so line endings and the mark come back byte for byte. A
        // missing file gives an empty array.
        QFile f(PathOf(QString::fromLatin1(TNvx4RecentFilesMenu::ListFileName)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteListFile(const QByteArray& ABytes) const
    {
        QFile f(PathOf(QString::fromLatin1(TNvx4RecentFilesMenu::ListFileName)));
        // A failed assertion here leaves only this helper; the calling test records the failure
        // and goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    }
    // The items' captions up to " -->", the enabled ones marked "+".
    static QStringList Items(const QMenu& AMenu)
    {
        QStringList items;
        // The section before the first arrow drops the day and folder parts: "1#: a.nvxabc  -->
        // ..." becomes "+1#: a.nvxabc". A caption without an arrow is kept whole.
        for (const QAction* item : AMenu.actions())
            items << (item->isEnabled() ? u'+' : u'-') + item->text().section(QStringLiteral("  -->"), 0, 0);
        return items;
    }

    QTemporaryDir Dir;
};

TEST_F(TRecentFilesTest, CaptionsShowTheNameTheDayAndTheFolderAsAsked)
{
    // The 96 letters make the folder too long for the caption wherever the temporary folder lies.
    const QString longFolder = QStringLiteral("d/") + QString(96, u'x');
    const QString file = Touch(longFolder + QStringLiteral("/a.nvxabc"));
    // The current time is taken from the file's own time plus a minute, so the expected wording
    // does not depend on the clock.
    const QDateTime now = QFileInfo(file).lastModified().addSecs(60);
    const QString folder = QFileInfo(file).absolutePath() + u'/';
    ASSERT_GT(folder.size(), 80);
    // 77 characters and three dots make 80. The assertion above ensures that there is something to
    // cut.
    const QString cut = folder.left(77) + QStringLiteral("...");
    struct TRow {
        const char* Name;
        QString File;
        bool bPath, bTime;
        QString Caption;
        QDateTime Now;
    };
    // The day comes before the folder when both are asked for. A missing file shows 文件不存在 in place
    // of the day, but with only the folder asked for it gets no such note. Moving the current time
    // back three days puts the file's time in the future.
    const TRow rows[] = {
        {"name only", file, false, false, QStringLiteral("a.nvxabc"), now},
        {"a long folder cut", file, true, false, QStringLiteral("a.nvxabc  -->  ") + cut, now},
        {"the day", file, false, true, QStringLiteral("a.nvxabc  -->  刚刚"), now},
        {"both", file, true, true, QStringLiteral("a.nvxabc  -->  刚刚  -->  ") + cut, now},
        {"a missing file", PathOf("gone.nvxabc"), false, true, QStringLiteral("gone.nvxabc  -->  文件不存在"), now},
        {"written after now", file, false, true, QStringLiteral("a.nvxabc  -->  来自未来！"), now.addDays(-3)},
        {"a short folder", PathOf("gone.nvxabc"), true, false,
         QStringLiteral("gone.nvxabc  -->  ") + Dir.path() + u'/', now},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TNvx4RecentFilesMenu::GetMenuItemCaptionFromFileName(row.File, row.bPath, row.bTime, row.Now),
                  row.Caption);
    }
}

TEST_F(TRecentFilesTest, TheListKeepsTwentyNewestFirstInItsFile)
{
    TNvx4RecentFilesMenu menu(Dir.path(), nullptr);
    // An empty list still shows one enabled item, 空, whose data of -1 keeps it apart from the
    // indexes of real entries.
    EXPECT_EQ(Items(menu), QStringList{QStringLiteral("+空")});
    EXPECT_EQ(menu.actions().constFirst()->data().toInt(), -1);
    QStringList files;
    // One file more than the list holds, so adding doc20 pushes out doc0, the oldest.
    for (int i = 0; i < 21; ++i)
        files << Touch(QStringLiteral("doc%1.nvxabc").arg(i));
    for (const QString& file : files)
        menu.Add(file);
    // A file that does not exist is not added.
    menu.Add(PathOf("missing.nvxabc"));
    ASSERT_EQ(menu.GetFilesList().size(), 20);
    EXPECT_EQ(menu.GetFilesList().constFirst(), files.last());
    // The dropped file is no longer found, which is reported as -1.
    EXPECT_EQ(menu.GetIndexByFileName(files.first()), -1);
    EXPECT_EQ(menu.actions().size(), 20);
    // The numbers follow the position and not the order of adding: the newest, doc20, is 1# and
    // doc1 is 20#. Only the file just added carries the tick.
    EXPECT_TRUE(menu.actions().constFirst()->text().startsWith(QStringLiteral("1#: doc20.nvxabc  -->  ")));
    EXPECT_TRUE(menu.actions().constLast()->text().startsWith(QStringLiteral("20#: doc1.nvxabc  -->  ")));
    EXPECT_TRUE(menu.actions().constFirst()->isChecked());
    EXPECT_FALSE(menu.actions().constLast()->isChecked());

    // UTF-16 LE with its mark, one line per entry ending in CR LF.
    QString expected;
    for (const QString& file : menu.GetFilesList())
        expected += file + QStringLiteral("\r\n");
    const QByteArray bytes = ListFileBytes();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two bytes of the mark are skipped, and the remaining byte count is halved to give UTF-16
    // units.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2),
              expected);
    // Read back by a new list.
    TNvx4RecentFilesMenu again(Dir.path(), nullptr);
    EXPECT_EQ(again.GetFilesList(), menu.GetFilesList());
}

TEST_F(TRecentFilesTest, AFileListedInOtherLettersMovesToTheTopAsJustOpened)
{
    const QString lower = Touch(QStringLiteral("a.nvxabc"));
    // On a file system that distinguishes case these are two files, yet the list treats them as
    // one entry.
    const QString upper = Touch(QStringLiteral("A.nvxabc"));
    const QString other = Touch(QStringLiteral("b.nvxabc"));
    TNvx4RecentFilesMenu menu(Dir.path(), nullptr);
    menu.Add(lower);
    menu.Add(other);
    // The list goes from a to b, a and then to A, b: the old entry is removed and the new spelling
    // is kept.
    menu.Add(upper);
    EXPECT_EQ(menu.GetFilesList(), (QStringList{upper, other}));
    // The lookup ignores case too, so the old spelling finds the entry at the top.
    EXPECT_EQ(menu.GetIndexByFileName(lower), 0);
}

TEST_F(TRecentFilesTest, AFileWithoutMarkIsReadAsUtf8AndMissingFilesAreGreyed)
{
    const QString kept = Touch(QStringLiteral("歌/小河.nvxabc"));
    // One line ends in CR LF and the next in LF alone; both must be split correctly. The Chinese
    // folder and file names would be garbled if the bytes were not read as UTF-8.
    QByteArray lines = (kept + QStringLiteral("\r\n") + PathOf("deleted.nvxabc") + QStringLiteral("\n")).toUtf8();
    // These make 27 lines in all, of which the first 20 are kept.
    for (int i = 0; i < 25; ++i)
        lines += PathOf(QStringLiteral("more%1.nvxabc").arg(i)).toUtf8() + "\r\n";
    WriteListFile(lines);
    // Starts at -2, which is neither an index nor the placeholder's -1, so a click that does not
    // arrive is noticed.
    int32_t clicked = -2;
    TNvx4RecentFilesMenu menu(Dir.path(), [&clicked](int32_t AIndex) { clicked = AIndex; });
    ASSERT_EQ(menu.GetFilesList().size(), 20);
    EXPECT_EQ(menu.GetFilesList().constFirst(), kept);
    const QStringList items = Items(menu);
    EXPECT_EQ(items.value(0), QStringLiteral("+1#: 小河.nvxabc"));
    // Unlike Add, reading keeps an entry whose file is gone and only disables its item.
    EXPECT_EQ(items.value(1), QStringLiteral("-2#: deleted.nvxabc"));
    // Reading alone leaves the file as it was.
    EXPECT_EQ(ListFileBytes(), lines);

    menu.actions().constFirst()->trigger();
    EXPECT_EQ(clicked, 0);
    // An index of -1 takes the tick from every item.
    menu.CheckedMenuItemByMenuItemIndex(-1);
    for (const QAction* item : menu.actions())
        EXPECT_FALSE(item->isChecked());
    // Valid indexes run from 0 to 19, so 20 is the first one outside and gives an empty name.
    EXPECT_EQ(menu.GetFileNameByMenuItemIndex(20), QString());
}

} // namespace
