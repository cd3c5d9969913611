#pragma once
// TNvx4RecentFilesMenu: the documents opened or saved most recently, most
// recent first, as a pop-up menu. It owns the list, the list file
// "NvxRecentFiles.ini" of its folder and one item per entry; the main
// window hangs those same items under "最近打开的文件" and in the open
// button's drop-down. The file holds one full path per line, UTF-16 LE with
// a byte order mark and CR LF line ends, at most 20 lines; a file without a
// byte order mark (written by hand) is read as UTF-8. GUI thread only.

#include <QDateTime>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Called with the index (the tag) of the chosen item.
using TNvxRecentMenuItemClickProc = std::function<void(int32_t MenuItemIndex)>;

class TNvx4RecentFilesMenu : public QMenu {
    Q_OBJECT

public:
    static constexpr int32_t MaxCount = 20;
    static constexpr int32_t MaxFolderLength = 80;
    static constexpr char ListFileName[] = "NvxRecentFiles.ini";

    // Stores the folder (of the list file) and the click handler, loads the
    // list when its file exists and builds the items (at most MaxCount;
    // the file itself is rewritten only by the next Add).
    TNvx4RecentFilesMenu(const QString& AWorkPath, TNvxRecentMenuItemClickProc AMenuItemClickProc,
                         QWidget* AParent = nullptr);

    // An existing file goes to the top (an entry equal to it ignoring case
    // is removed first); the items are rebuilt, the file written and item 0
    // ticked. A missing file changes nothing.
    void Add(const QString& AFileName);
    // The path of that entry; empty outside 0 .. count - 1.
    QString GetFileNameByMenuItemIndex(int32_t AMenuItemIndex) const;
    // The entry equal to AFileName ignoring case; -1 when none.
    int32_t GetIndexByFileName(const QString& AFileName) const;
    // Ticks that item and unticks the others; -1 unticks all.
    void CheckedMenuItemByMenuItemIndex(int32_t AMenuItemIndex);
    const QStringList& GetFilesList() const { return FFilesList; }
    // The list file's full path.
    QString GetListFilePath() const;

    // The caption of a file: its name, with its relative day (or "文件不存在")
    // and its folder (past 80 characters its first 77 and "...") after
    // "  -->  " as asked.
    static QString GetMenuItemCaptionFromFileName(const QString& AFileName, bool bShowPath, bool bShowFileModifyTime);
    // The same with the time against ANow.
    static QString GetMenuItemCaptionFromFileName(const QString& AFileName, bool bShowPath, bool bShowFileModifyTime,
                                                  const QDateTime& ANow);

private:
    void LoadFromFile();
    bool SaveToFile() const;
    // Trims the list to MaxCount and makes one item per entry, or "空".
    void RebuildItems();

    QString FWorkPath;
    QStringList FFilesList;
    TNvxRecentMenuItemClickProc FOnRecentMenuItemClick;
};
