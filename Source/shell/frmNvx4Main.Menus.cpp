// The main window's menus built from their tables, the context menu of the
// moment, the menus assembled from others (demo songs, colour groups, the
// open button's drop-down), the recent files, the check marks kept here,
// and the commands of the help and tools menus.

#include "frmNvx4Main.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.Format.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"
#include "frmNvx4Main.MenuTables.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// How a menu's keys work.
enum TMenuKeyKind : int {
    // Live while the window is active (the menu bar).
    mkkWindowShortcut,
    // Printed only (the score view's context menus).
    mkkLabel,
    // Live while the text view has the focus (the text view's menu).
    mkkTextViewShortcut
};

// The entries are indexed by a menu item's tag, from 0 to TutorialCount - 1. Each text serves
// twice, as a caption and as the main part of a document's file name, so rewording an entry also
// changes which file in the help folder is looked for.
const char16_t* const TutorialCaptions[TutorialCount] = {
    u"图文教程-快速入门",       u"图文教程-怎样打歌谱",         u"图文教程-怎样打合唱谱",
    u"图文教程-怎样打器乐谱",   u"图文教程-怎样打戏曲谱",       u"图文教程-怎样排版",
    u"图文教程-怎样谱字混排",   u"图文教程-怎样使用临时声部",   u"图文教程-附录1：重要界面元素概览",
    u"图文教程-附录2：常见乐谱元素概览"};

// The help folder's file AName; empty while the program folder is not set.
QString HelpFile(const QString& AName)
{
    return ProgramFolder_GetFileName(QStringLiteral("help/") + AName);
}

// The position in this array is cast to TNvx4HorzSpacingFavorites on a click, so the order must
// match that enumeration: mnuHorzSpacingFavorite_Normal stands at 2 and passes the value 2. The
// vertical array below follows the same rule with its own enumeration.
const char* const HorzSpacingFavoriteItems[] = {
    "mnuHorzSpacingFavorite_VeryNarrow", "mnuHorzSpacingFavorite_Narrow",    "mnuHorzSpacingFavorite_Normal",
    "mnuHorzSpacingFavorite_Widely",     "mnuHorzSpacingFavorite_VeryWidely", "mnuHorzSpacingFavorite_Linear",
    "mnuHorzSpacingFavorite_SameGap"};
const char* const VertSpacingFavoriteItems[] = {"mnuVertSpacingFavorite_Narrow", "mnuVertSpacingFavorite_Normal",
                                                "mnuVertSpacingFavorite_Widely"};

} // namespace

void CopyMenuItems(const QMenu& ASource, QMenu& ADest, int32_t ALevels)
{
    for (QAction* source : ASource.actions()) {
        if (source->isSeparator()) {
            ADest.addSeparator();
            continue;
        }
        if (QMenu* submenu = source->menu()) {
            // With ALevels 2 a submenu is copied with 1 level left, so submenus inside it are left
            // out. With 1 this submenu itself is skipped, without an empty entry in its place.
            if (ALevels > 1)
                CopyMenuItems(*submenu, *ADest.addMenu(submenu->title()), ALevels - 1);
            continue;
        }
        // The key goes into the copy's text, behind a tab, and is not set as a shortcut: two live
        // actions with the same key would make it ambiguous in Qt, and neither would run. The text
        // is composed once, so a later change of caption or key does not reach the copy.
        QString caption = source->text();
        if (!source->shortcut().isEmpty())
            caption += u'\t' + source->shortcut().toString(QKeySequence::NativeText);
        QAction* copy = ADest.addAction(caption);
        copy->setData(source->data());
        copy->setCheckable(source->isCheckable());
        const auto follow = [copy, source] {
            copy->setChecked(source->isChecked());
            copy->setEnabled(source->isEnabled());
            copy->setVisible(source->isVisible());
        };
        follow();
        // The copy is the connection's context object, so the connection ends when the copy is
        // deleted and the lambda never touches a dead item.
        QObject::connect(source, &QAction::changed, copy, follow);
        // A checkable copy flips itself on a click, then the source is triggered and flips too.
        // The source's changed signal runs follow, which sets the copy to whatever the source
        // ended up with, even if the command put the mark back.
        QObject::connect(copy, &QAction::triggered, source, [source] { source->trigger(); });
    }
}

const char16_t* TutorialCaption(int32_t ATag)
{
    // A tag out of range gives an empty literal, not a null pointer, so the result can go straight
    // into QString::fromUtf16.
    return ATag >= 0 && ATag < TutorialCount ? TutorialCaptions[ATag] : u"";
}

QString TutorialFileName(int32_t ATag)
{
    // The empty name is the sign for "no such document"; mnuTutorialClick tests for it before it
    // looks for a file.
    if (ATag < 0 || ATag >= TutorialCount)
        return {};
    // Each document is named after its item, with the prefix "NVX".
    return QStringLiteral("NVX") + QString::fromUtf16(TutorialCaptions[ATag]);
}

// ===========================================================================
// Building
// ===========================================================================

void TFormNvx4Main::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // The tables come first because the later steps look up their items and submenus by name. The
    // menu's action gets the same object name as the menu, since the two are separate objects.
    for (const TrecNvx4MenuDef& def : MainMenu_Tables()) {
        QMenu* menu = bar->addMenu(QString::fromUtf16(def.Caption));
        menu->setObjectName(QString::fromLatin1(def.Name));
        menu->menuAction()->setObjectName(QString::fromLatin1(def.Name));
        BuildMenu(*menu, def, mkkWindowShortcut);
    }
    const std::vector<TrecNvx4MenuDef>& popups = PopupMenu_Tables();
    // The slots of FPopupMenus follow the table order: the edit modes by their value, then the
    // text view's menu in the last slot. UpdatePopMenu relies on this order, and the last slot is
    // also what selects live keys over printed ones.
    for (size_t i = 0; i < popups.size() && i < FPopupMenus.size(); ++i) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(popups[i].Name));
        BuildMenu(*menu, popups[i], i == FPopupMenus.size() - 1 ? mkkTextViewShortcut : mkkLabel);
        FPopupMenus[i] = menu;
    }

    if (QAction* item = GetAction(QStringLiteral("mnuPopLayout_MakeIntoSingleLine"))) {
        item->setToolTip(QStringLiteral("选区内各段压缩为单行. 快捷键Alt+F2"));
        FPopupMenus[emLayout]->setToolTipsVisible(true);
    }

    // The colour groups, for the toolbar's drop-down and under 查看 > 多彩模式.
    auto* groups = new QMenu(this);
    groups->setObjectName(QStringLiteral("DropdonwMenu_HighlightedModeGroup"));
    // The drop-down shares the existing actions, while the submenu of the menu bar gets copies
    // that follow them.
    groups->addAction(GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_None")));
    for (int group = 0; group < 4; ++group)
        groups->addAction(GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_%1").arg(group)));
    if (QMenu* colours = findChild<QMenu*>(QString::fromLatin1(HighlightedModeSubmenuName)))
        CopyMenuItems(*groups, *colours, MenuCopyLevels);

    CreateDemoSongsMenu();
    // Both menu pointers must be set before CreateRecentFilesMenu runs, since it fills them at
    // once and passes over one that is null.
    FMenu_RecentFiles = findChild<QMenu*>(QString::fromLatin1(RecentFilesSubmenuName));
    FMenu_OpenFile = new QMenu(this);
    FMenu_OpenFile->setObjectName(QStringLiteral("FMenu_OpenFile"));
    CreateRecentFilesMenu();
    UpdateWebItems();

    // The score view's menu opens on the release of a right click that did
    // not pan (the mouse handling asks for it), never on the window
    // system's request, which comes before a pan could start.
    ScorePanel->setContextMenuPolicy(Qt::PreventContextMenu);
    FTextView->setContextMenuPolicy(Qt::CustomContextMenu);
    // FTextViewPopupMenu is read when the menu is asked for, so the latest choice of UpdatePopMenu
    // applies. For a scroll area such as the text view, Qt reports the position in viewport
    // coordinates, hence the viewport as the base.
    connect(FTextView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { ShowPopupMenu(FTextViewPopupMenu, FTextView->viewport(), APos); });
}

// Turns the flat rows into a menu tree with a stack of open menus. For a submenu at level 0, an
// item at level 1 and an item at level 0, the stack grows to two menus, the first item lands in
// the submenu, and the cut back to one puts the second in AMenu.
void TFormNvx4Main::BuildMenu(QMenu& AMenu, const TrecNvx4MenuDef& ADef, int AKeyKind)
{
    const QString prefix = QString::fromLatin1(ADef.ItemPrefix);
    // The menu each level's rows hang in.
    std::vector<QMenu*> parents{&AMenu};
    for (const TrecNvx4MenuRow& row : *ADef.Rows) {
        // A row may go at most one level deeper than the row before it, and only if that row is a
        // submenu. An item at level 1 right after an item at level 0 breaks this rule.
        Q_ASSERT(row.Level < parents.size());
        parents.resize(row.Level + 1);
        QMenu& parent = *parents.back();
        const QString name = prefix + QString::fromLatin1(row.Name);
        const QString caption = QString::fromUtf16(row.Caption);
        switch (row.Kind) {
        // Inside the switch, continue moves on to the next row, so only mrkItem rows reach the
        // code below it. Separators and headings get no object name and no entry in FActions.
        case mrkSeparator: parent.addSeparator(); continue;
        case mrkHeading: parent.addAction(caption)->setEnabled(false); continue;
        case mrkSubmenu: {
            QMenu* submenu = parent.addMenu(caption);
            submenu->setObjectName(name);
            submenu->menuAction()->setObjectName(name);
            submenu->menuAction()->setCheckable(row.Flags & mrfCheckable);
            // Submenus are registered by their menu action, so a submenu can be ticked or disabled
            // by name just like an item.
            FActions[name] = submenu->menuAction();
            parents.push_back(submenu);
            continue;
        }
        case mrkItem: break;
        }
        // FActions is shared by all menus, so the prefix plus the row's name must be unique across
        // every table, not just within one menu.
        Q_ASSERT(!FActions.contains(name));
        const QString key = QString::fromLatin1(row.Key);
        // For a label menu the key is only text behind a tab, which Qt prints in the shortcut
        // column. The form is the parent, so clearing a menu that shows the item does not delete
        // it.
        auto* item = new QAction(AKeyKind == mkkLabel && !key.isEmpty() ? caption + u'\t' + key : caption, this);
        item->setObjectName(name);
        item->setData(row.Tag);
        item->setCheckable(row.Flags & mrfCheckable);
        if (AKeyKind != mkkLabel && !key.isEmpty()) {
            item->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
            // A widget shortcut works only while a widget that carries the action has the focus,
            // which is why these items are also added to FTextView below.
            item->setShortcutContext(AKeyKind == mkkWindowShortcut ? Qt::WindowShortcut : Qt::WidgetShortcut);
        }
        // The command pointer is copied into the lambda, and the item is handed along so that one
        // command can serve several rows and tell them apart by the tag.
        if (row.Command)
            connect(item, &QAction::triggered, this, [this, item, command = row.Command] { command(*this, *item); });
        else
            item->setEnabled(false);
        // Hidden items exist only for their keys: the window carries them
        // (an action that is not visible takes no shortcut).
        if (!(row.Flags & mrfHidden))
            parent.addAction(item);
        if (AKeyKind == mkkWindowShortcut)
            addAction(item);
        else if (AKeyKind == mkkTextViewShortcut)
            FTextView->addAction(item);
        FActions[name] = item;
    }
}

void TFormNvx4Main::CreateDemoSongsMenu()
{
    // The songs are read once; a second call would otherwise add them to the help submenu again.
    if (FMenu_DemoSongs)
        return;
    FMenu_DemoSongs = new QMenu(this);
    FMenu_DemoSongs->setObjectName(QStringLiteral("FMenu_DemoSongs"));
    const QStringList& songs = DemoSongs_GetList();
    for (int32_t i = 0; i < songs.size(); ++i) {
        // A separator uses up an index too, so an item's data stays its place in the song list:
        // for a song, a separator and a song, the second song carries 2.
        if (songs.at(i) == QLatin1String(DemoSongSeparator)) {
            FMenu_DemoSongs->addSeparator();
            continue;
        }
        QAction* item = FMenu_DemoSongs->addAction(songs.at(i));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, name = songs.at(i)] { LoadDemoFile(name); });
    }
    if (QMenu* help = findChild<QMenu*>(QString::fromLatin1(DemoSongsSubmenuName)))
        CopyMenuItems(*FMenu_DemoSongs, *help, MenuCopyLevels);
}

void TFormNvx4Main::UpdateWebItems()
{
    // The three video items depend on the same address. This overrides the enabled state BuildMenu
    // gave them, so it has to run after the menus exist and again whenever an address changes.
    for (const char* name : {"mnuVideo", "mnuTutorialVideo1", "mnuTutorialVideo2"})
        if (QAction* item = GetAction(QString::fromLatin1(name)))
            item->setEnabled(!FIntroductionPageAddress.isEmpty());
    if (QAction* item = GetAction(QStringLiteral("mnuOnlineOCR")))
        item->setEnabled(!FOnlineOCRPageAddress.isEmpty());
}

void TFormNvx4Main::SetWebAddresses(const QString& AIntroductionPage, const QString& AOnlineOCRPage)
{
    FIntroductionPageAddress = AIntroductionPage;
    FOnlineOCRPageAddress = AOnlineOCRPage;
    UpdateWebItems();
}

void TFormNvx4Main::InstallMessageBoxHandler()
{
    // The platform layer's boxes (a program that failed to start, the
    // question before a web page opens) reach the user like every other.
    FPreviousMessageBoxHandler = TQkMyUtilsWindows::SetMessageBoxHandler(
        [](TMessageBoxKind AKind, const QString& ATitle, const QString& AText) {
            // A plain message has no answer to report, so it returns true. Any other kind is put
            // as a yes/no question and returns the user's choice.
            if (AKind == TMessageBoxKind::mbkOK) {
                GetDialogProvider().ShowMessage(AText, ATitle);
                return true;
            }
            return GetDialogProvider().MyYesNoBox(AText, ATitle);
        });
    FbMessageBoxHandlerInstalled = true;
}

// ===========================================================================
// Context menus
// ===========================================================================

void TFormNvx4Main::UpdatePopMenu()
{
    // Only the pointer for the page in view is renewed; the other keeps its last menu. An edit
    // mode above emLayout gets the layout menu, so it can't run on into the text view's slot.
    if (PageControlIsABCText())
        FTextViewPopupMenu = FPopupMenus[FPopupMenus.size() - 1];
    else
        FScorePanelPopupMenu = FPopupMenus[std::min<size_t>(GetEditMode(), emLayout)];
}

void TFormNvx4Main::ShowPopupMenu(QMenu* AMenu, QWidget* AAt, const QPoint& APos)
{
    // popup returns at once without waiting for a choice; the chosen item runs its command through
    // its own triggered connection.
    if (AMenu && AAt)
        AMenu->popup(AAt->mapToGlobal(APos));
}

// ===========================================================================
// Recent files
// ===========================================================================

void TFormNvx4Main::CreateRecentFilesMenu()
{
    FRecentFiles = std::make_unique<TNvx4RecentFilesMenu>(
        GetProgramFolder(), [this](int32_t AMenuItemIndex) { OnRecentFilesItemClick(AMenuItemIndex); });
    RebuildRecentFilesMenus();
}

void TFormNvx4Main::RebuildRecentFilesMenus()
{
    if (!FRecentFiles)
        return;
    // Both menus below show the same action objects, so a tick set in the list appears in both
    // without further work.
    const QList<QAction*> recent = FRecentFiles->actions();
    if (FMenu_RecentFiles) {
        FMenu_RecentFiles->clear();
        FMenu_RecentFiles->addActions(recent);
    }
    if (FMenu_OpenFile) {
        // clear deletes only actions the menu itself owns, here the separator. The two open items
        // belong to the form and survive to be added again.
        FMenu_OpenFile->clear();
        FMenu_OpenFile->addAction(GetAction(QStringLiteral("mnuOpenFile")));
        FMenu_OpenFile->addAction(GetAction(QStringLiteral("mnuOpenFileFromClipboard")));
        FMenu_OpenFile->addSeparator();
        FMenu_OpenFile->addActions(recent);
    }
}

void TFormNvx4Main::RecentFiles_AddAndRebuildMenus(const QString& AFileName)
{
    if (!FRecentFiles)
        return;
    FRecentFiles->Add(AFileName);
    // Without the rebuild the two menus would go on showing the actions taken before the file was
    // added.
    RebuildRecentFilesMenus();
}

void TFormNvx4Main::RecentFiles_UncheckAll()
{
    if (FRecentFiles)
        FRecentFiles->CheckedMenuItemByMenuItemIndex(-1);
}

void TFormNvx4Main::OnRecentFilesItemClick(int32_t AMenuItemIndex)
{
    if (!FRecentFiles)
        return;
    const QString file = FRecentFiles->GetFileNameByMenuItemIndex(AMenuItemIndex);
    // isFile is also false for a folder, so a path that now names a folder gets the same message
    // as a missing file. The entry stays in the list.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        GetDialogProvider().ShowMessage(QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(file)), QString());
        return;
    }
    // A false answer means the open document must stay, so nothing is loaded.
    if (!CheckIfOpenFileIsModified()) {
        // The chosen item ticked itself: the tick goes back to the open document.
        FRecentFiles->CheckedMenuItemByMenuItemIndex(FRecentFiles->GetIndexByFileName(FileNameOpened));
        return;
    }
    // After a failed load the tick the chosen item gave itself would be wrong, so all ticks are
    // removed.
    if (!LoadFile(file, QString(), true, true))
        RecentFiles_UncheckAll();
}

// ===========================================================================
// Check marks and small commands
// ===========================================================================

void TFormNvx4Main::SetMenuItemCheckedFromReferences()
{
    UpdateAuxInfoHMI();
    // The tick is read from the tool's real visibility, not from a stored setting.
    if (QAction* item = GetAction(QStringLiteral("mnuFloatTool")))
        item->setChecked(ShellServices().FloatTool_IsVisible());
}

// The window flag is the only record of this state, so there is no second copy to keep in step.
bool TFormNvx4Main::GetStayOnTop() const { return windowFlags() & Qt::WindowStaysOnTopHint; }

void TFormNvx4Main::SetStayOnTop(bool Value)
{
    // The mark is set before the early return, so it matches Value even when the window is already
    // in the wanted state.
    if (QAction* item = GetAction(QStringLiteral("mnuStayOnTop")))
        item->setChecked(Value);
    // Leaving here spares an unchanged window the hiding and showing that a change of flags
    // brings.
    if (Value == GetStayOnTop())
        return;
    // A window whose flags change is hidden by the platform: shown again.
    const bool bVisible = isVisible();
    // The visibility has to be read before this call, which hides the window. A window that was
    // not shown yet stays hidden.
    setWindowFlag(Qt::WindowStaysOnTopHint, Value);
    if (bVisible)
        show();
}

void TFormNvx4Main::SetNvxabcFileAssociate()
{
    const QString mimeType = QStringLiteral("application/x-nvxabc");
    // The default command of xdg-mime expects the desktop entry's file name, here the type name
    // given to SetFileAssociate plus ".desktop".
    const QString desktopEntry = QStringLiteral("nvxabcfile.desktop");
    const bool bRegistered =
        TQkMyUtilsWindows::SetFileAssociate(QLatin1String(NvxabcFileExt), QStringLiteral("nvxabcfile"),
                                            QStringLiteral("Tonlet简谱文档"), mimeType,
                                            QCoreApplication::applicationFilePath(), 0);
    // The desktop's choice of the default program for the type, where the
    // desktop offers the tool to make it.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (bRegistered && !xdgMime.isEmpty()) {
        QProcess process;
        process.start(xdgMime, {QStringLiteral("default"), desktopEntry, mimeType});
        // The call blocks for up to 5 seconds for the start and 20 more for the run, then ends the
        // tool. How the tool fared does not affect the message, which depends on the registration
        // alone.
        if (process.waitForStarted(5000) && !process.waitForFinished(20000))
            process.kill();
    }
    const int32_t code = bRegistered ? 2 : 0;
    if (code != 0)
        GetDialogProvider().ShowMessage(
            Format(u"关联nvxabc文件操作完成(%d).\r\n\r\n有可能需要重启电脑才能完全生效.", code), QString());
    else
        GetDialogProvider().ShowMessage(
            QStringLiteral("关联nvxabc文件操作失败. \r\n\r\n建议重新运行安装包来实现文件关联，或者在操作系统当中手动设置文件关联."),
            QString());
}

void TFormNvx4Main::mnuHorzSpacingFavoriteClick(QAction& ASender)
{
    // The sender is found by identity, and its index is the value passed on. Without an editor no
    // entry matches, so the click has no effect.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(HorzSpacingFavoriteItems)); ++i)
        if (GetAction(QString::fromLatin1(HorzSpacingFavoriteItems[i])) == &ASender && FEditor) {
            FEditor->Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog(static_cast<TNvx4HorzSpacingFavorites>(i));
            return;
        }
}

void TFormNvx4Main::mnuVertSpacingFavoriteClick(QAction& ASender)
{
    // Works like the horizontal one: the third item, mnuVertSpacingFavorite_Widely, passes 2.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(VertSpacingFavoriteItems)); ++i)
        if (GetAction(QString::fromLatin1(VertSpacingFavoriteItems[i])) == &ASender && FEditor) {
            FEditor->Operation_EidtOptions_SetVertSpacingFavorites_NoDialog(static_cast<TNvx4VertSpacingFavorites>(i));
            return;
        }
}

void TFormNvx4Main::mnuRedrawClick(Qt::KeyboardModifiers AModifiers)
{
    // Timer 0 encloses just the redraw, so the results shown for Shift cover this one run.
    TQkFineTimer::Start(0);
    Redraw(false);
    TQkFineTimer::Stop(0);
    // Masking drops other modifiers such as the keypad's, and the comparisons below then ask for
    // exactly one key: Shift with Ctrl held gives neither extra.
    const Qt::KeyboardModifiers held = AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::ShiftModifier && GMusicFont())
        GetDialogProvider().ShowFormShowFineTimerResults(&TQkFineTimer::GetResults(0),
                                                         GMusicFont()->CachedTextPathArray_GetItemCount(),
                                                         GMusicFont()->CachedCoreCharPathArray_GetItemCount());
    if (held == Qt::ControlModifier)
        ShowAndClearAutoLoadInfo();
}

// The result tells whether there was an editor to ask, not whether a step was undone. Redo keeps
// to the same meaning.
bool TFormNvx4Main::Operation_Undo()
{
    if (!FEditor)
        return false;
    FEditor->Operation_Undo();
    UpdateFormCaption();
    return true;
}

bool TFormNvx4Main::Operation_Redo()
{
    if (!FEditor)
        return false;
    FEditor->Operation_Redo();
    UpdateFormCaption();
    return true;
}

bool TFormNvx4Main::Operation_ToggleABCSynHighlight()
{
    if (!FEditor)
        return false;
    FEditor->SetCompiled(!FEditor->GetCompiled());
    // The item's mark is read back from the editor after the switch, so it shows the state the
    // editor really took.
    UpdateSynHighlightItem();
    return true;
}

void TFormNvx4Main::UpdateSynHighlightItem()
{
    if (QAction* item = GetAction(QStringLiteral("mnuPopABCText_SynHighlight")); item && FEditor)
        item->setChecked(FEditor->GetCompiled());
}

void TFormNvx4Main::ShowScoreTab()
{
    if (!PageControlWorkArea)
        return;
    // Choosing the page that is already current makes the tab widget emit no currentChanged, so
    // the work of a page change is called directly in that case.
    if (PageControlIsScore())
        PageControlWorkAreaChange();
    else
        PageControlWorkArea->setCurrentWidget(TabSheetScore);
}

void TFormNvx4Main::TextView_Copy()
{
    if (FTextView)
        FTextView->copy();
}

void TFormNvx4Main::TextView_Paste()
{
    if (FTextView)
        FTextView->paste();
}

// ===========================================================================
// Help commands and small services
// ===========================================================================

bool TFormNvx4Main::ShellOpenDocument(const QString& AFileName)
{
    return TQkMyUtilsWindows::MyShellExecute(AFileName, QString());
}

void TFormNvx4Main::LoadHelpFile(const QString& AHelpFileName)
{
    // The ending is added here, so callers pass the bare name: tag 0 leads to
    // "help/NVX图文教程-快速入门.pdf" in the program folder.
    const QString path = HelpFile(AHelpFileName + QStringLiteral(".pdf"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        GetDialogProvider().ShowMessage(Format(HelpFileMissingMessage, QDir::toNativeSeparators(path)), QString());
        return;
    }
    if (!ShellOpenDocument(path))
        GetDialogProvider().ShowMessage(QString::fromUtf16(PdfOpenFailedMessage), QString());
}

void TFormNvx4Main::mnuTutorialClick(int32_t ATag)
{
    const QString name = TutorialFileName(ATag);
    // A tag out of range ends here without a message.
    if (!name.isEmpty())
        LoadHelpFile(name);
}

void TFormNvx4Main::mnuWhatsNewClick()
{
    // Unlike LoadHelpFile, nothing is added to the name, so WhatsNewFileName must include its own
    // ending.
    const QString path = HelpFile(QString::fromLatin1(WhatsNewFileName));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        GetDialogProvider().ShowMessage(Format(HelpFileMissingMessage, QDir::toNativeSeparators(path)), QString());
        return;
    }
    ShellOpenDocument(path);
}

void TFormNvx4Main::mnuVideoClick()
{
    if (!FIntroductionPageAddress.isEmpty())
        TQkMyUtilsWindows::MyVisitURL(FIntroductionPageAddress, true);
}

void TFormNvx4Main::mnuTutorialVideo1Click()
{
    // The part after "#" is appended as it stands, so the stored address must not carry a fragment
    // of its own. The test keeps a bare "#video3" from being opened.
    if (!FIntroductionPageAddress.isEmpty())
        TQkMyUtilsWindows::MyVisitURL(FIntroductionPageAddress + QStringLiteral("#video3"), true);
}

void TFormNvx4Main::mnuTutorialVideo2Click()
{
    if (!FIntroductionPageAddress.isEmpty())
        TQkMyUtilsWindows::MyVisitURL(FIntroductionPageAddress + QStringLiteral("#video4"), true);
}

void TFormNvx4Main::mnuOnlineOCRClick()
{
    // The hint comes before the address is tested, so it appears even when there is no page to
    // open.
    GetDialogProvider().ShowOperationHint(ofhtOnlineOCR, QString());
    if (!FOnlineOCRPageAddress.isEmpty())
        TQkMyUtilsWindows::MyVisitURL(FOnlineOCRPageAddress, true);
}

void TFormNvx4Main::LocateCaret(int32_t ABasicIndex)
{
    if (FEditor)
        FEditor->SetupCaretPos(TrecNvx4CaretPos_Index::Create(ABasicIndex, true), false, false);
}

bool TFormNvx4Main::AllParagraphIsJustifyHorz(bool bSelectionOnly) const
{
    // Without a score model the answer is false, not an error.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model && model->AllParagraphJustifyHorzIsTrue(bSelectionOnly);
}

bool TFormNvx4Main::AuxInfoIsShowed() const { return GetReferences().AuxInfo.bShowReturn; }
