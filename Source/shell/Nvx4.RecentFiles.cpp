/*
 * Holds a list of file paths, mirrors it to a text file and shows it as numbered menu items. The
 * constructor loads the list and then builds the items. Add edits the list, rebuilds the items,
 * saves and ticks the first one. An item's data and its click handler both carry the entry's list
 * index, so a change to the list must be followed by RebuildItems or clicks and ticks would refer
 * to the wrong entry.
 */
#include "Nvx4.RecentFiles.h"

#include "MyUtils.Format.h"
#include "MyUtils.Windows.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace {

// A menu caption shows "&" as it is, not as an accelerator mark.
QString MenuText(const QString& AText)
{
    QString text = AText;
    // Doubles the mark, so a file named "A&B" goes into the menu as "A&&B" and is displayed as
    // "A&B".
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TNvx4RecentFilesMenu::TNvx4RecentFilesMenu(const QString& AWorkPath, TNvxRecentMenuItemClickProc AMenuItemClickProc,
                                           QWidget* AParent)
    : QMenu(AParent), FWorkPath(AWorkPath), FOnRecentMenuItemClick(std::move(AMenuItemClickProc))
{
    setObjectName(QStringLiteral("RecentFilesMenu"));
    LoadFromFile();
    RebuildItems();
}

QString TNvx4RecentFilesMenu::GetListFilePath() const
{
    // With no folder there is no list file: loading then leaves the list empty and saving answers
    // false.
    if (FWorkPath.isEmpty())
        return {};
    return QDir(FWorkPath).filePath(QString::fromLatin1(ListFileName));
}

void TNvx4RecentFilesMenu::LoadFromFile()
{
    // Cleared before the early return, so a missing or unreadable file gives an empty list. Blank
    // lines are dropped, but kept lines are stored untrimmed, and the length limit is left to
    // RebuildItems.
    FFilesList.clear();
    const QString file = GetListFilePath();
    QStringList lines;
    if (file.isEmpty() || !QFileInfo(file).isFile() || !ReadTextList(file, lines))
        return;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            FFilesList.append(line);
}

bool TNvx4RecentFilesMenu::SaveToFile() const
{
    const QString file = GetListFilePath();
    if (file.isEmpty())
        return false;
    QString text;
    for (const QString& name : FFilesList)
        text += name + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(text);
    // An empty list still carries its byte order mark.
    return WriteWholeFile(file, bytes.isEmpty() ? QByteArray("\xFF\xFE", 2) : bytes);
}

void TNvx4RecentFilesMenu::RebuildItems()
{
    // The old items leave every menu at once; they are freed once the click
    // that may have led here has ended.
    for (QAction* item : actions()) {
        // Walks a copy of the owners, since removeAction changes the action's own list during the
        // loop.
        const QList<QObject*> owners = item->associatedObjects();
        for (QObject* owner : owners)
            if (auto* widget = qobject_cast<QWidget*>(owner))
                widget->removeAction(item);
        item->deleteLater();
    }
    // Cuts from the end, where the oldest entries are: after an Add to a full list, entry 20 is
    // the one dropped.
    while (FFilesList.size() > MaxCount)
        FFilesList.removeAt(MaxCount);
    if (FFilesList.isEmpty()) {
        QAction* item = addAction(QStringLiteral("空"));
        // The placeholder stays uncheckable and gets no click handler, so the tick loop passes
        // over it and choosing it calls nothing.
        item->setData(-1);
        return;
    }
    for (int32_t i = 0; i < FFilesList.size(); ++i) {
        const QString& name = FFilesList.at(i);
        // The shown number is the index plus one: entry 0 reads "1#: ...". Escaping the finished
        // caption covers ampersands in both the name and the folder.
        QAction* item =
            addAction(MenuText(Format(u"%d#: %s", i + 1, GetMenuItemCaptionFromFileName(name, true, true))));
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i));
        item->setData(i);
        item->setCheckable(true);
        // Existence and the relative day in the caption are both taken at rebuild time and stay as
        // they are until the next rebuild.
        item->setEnabled(QFileInfo(name).isFile());
        connect(item, &QAction::triggered, this, [this, i] {
            if (FOnRecentMenuItemClick)
                FOnRecentMenuItemClick(i);
        });
    }
}

void TNvx4RecentFilesMenu::Add(const QString& AFileName)
{
    if (!QFileInfo(AFileName).isFile())
        return;
    // The old entry goes before the new one is inserted, so its index still fits the list. With A,
    // B, C and a new "b", index 1 is removed and the list becomes b, A, C, with the new spelling
    // kept.
    const int32_t old = GetIndexByFileName(AFileName);
    if (old >= 0)
        FFilesList.removeAt(old);
    FFilesList.insert(0, AFileName);
    // Rebuilding comes before saving because it trims the list, which keeps the file within the
    // limit. Ticking comes last because the rebuilt items start unticked.
    RebuildItems();
    SaveToFile();
    CheckedMenuItemByMenuItemIndex(0);
}

QString TNvx4RecentFilesMenu::GetFileNameByMenuItemIndex(int32_t AMenuItemIndex) const
{
    return AMenuItemIndex >= 0 && AMenuItemIndex < FFilesList.size() ? FFilesList.at(AMenuItemIndex) : QString();
}

int32_t TNvx4RecentFilesMenu::GetIndexByFileName(const QString& AFileName) const
{
    for (int32_t i = 0; i < FFilesList.size(); ++i)
        if (FFilesList.at(i).compare(AFileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TNvx4RecentFilesMenu::CheckedMenuItemByMenuItemIndex(int32_t AMenuItemIndex)
{
    for (QAction* item : actions())
        if (item->isCheckable())
            item->setChecked(item->data().toInt() == AMenuItemIndex);
}

QString TNvx4RecentFilesMenu::GetMenuItemCaptionFromFileName(const QString& AFileName, bool bShowPath,
                                                             bool bShowFileModifyTime)
{
    return GetMenuItemCaptionFromFileName(AFileName, bShowPath, bShowFileModifyTime, QDateTime::currentDateTime());
}

QString TNvx4RecentFilesMenu::GetMenuItemCaptionFromFileName(const QString& AFileName, bool bShowPath,
                                                             bool bShowFileModifyTime, const QDateTime& ANow)
{
    const QFileInfo info(AFileName);
    const QString name = info.fileName();
    QString path = QDir::toNativeSeparators(info.path() + u'/');
    if (path.size() > MaxFolderLength)
        path = path.left(MaxFolderLength - 3) + QStringLiteral("...");
    QString time;
    // The order of the tests matters: a missing file has no valid time to compare, and a time
    // later than ANow is caught before the span is computed. A time equal to ANow still goes to
    // the span.
    if (!info.exists())
        time = QStringLiteral("文件不存在");
    else if (info.lastModified() > ANow)
        time = QStringLiteral("来自未来！");
    else
        time = TQkMyUtilsWindows::Time_DisplaySpan_Day(info.lastModified(), ANow);
    if (bShowPath && bShowFileModifyTime)
        return Format(u"%s  -->  %s  -->  %s", name, time, path);
    if (bShowPath)
        return Format(u"%s  -->  %s", name, path);
    if (bShowFileModifyTime)
        return Format(u"%s  -->  %s", name, time);
    return name;
}
