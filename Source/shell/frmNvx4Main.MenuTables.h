#pragma once
// The main window's menus as data: one table per menu of the menu bar and
// per context menu, rows in menu order. A row is an item, a submenu, a
// separator or a heading; its level says where it hangs (0: in the menu
// itself, n: in the submenu of the last row of level n - 1). An item names
// the operation it runs and carries the command that runs it; a row whose
// operation is not built yet has no command and is created disabled, so
// that no item silently does nothing. Building an operation means giving
// its rows a command.
//
// Keys: a main-menu row's key is a live shortcut (hidden rows keep theirs);
// a context-menu row's key is a label printed in the item's shortcut
// column, since the score view's key handling implements those keys per
// edit mode. The text-view menu's keys are live while the text view has
// the focus.

#include <QString>

#include <cstdint>
#include <vector>

class QAction;
class TFormNvx4Main;

// Runs a row's operation; AItem is the item chosen (its tag in data()).
using TNvx4MenuCommand = void (*)(TFormNvx4Main& AForm, QAction& AItem);

enum TNvx4MenuRowKind : uint8_t { mrkItem, mrkSubmenu, mrkSeparator, mrkHeading };

// Row flags.
constexpr uint8_t mrfHidden = 1;    // not shown; its shortcut still works
constexpr uint8_t mrfCheckable = 2; // carries a check mark

struct TrecNvx4MenuRow {
    uint8_t Level = 0;
    TNvx4MenuRowKind Kind = mrkItem;
    // The item's object name after the menu's prefix ("NewFile" in "mnu").
    const char* Name = "";
    const char16_t* Caption = u"";
    // "Ctrl+Shift+S", "Del", "PgUp"; empty for none.
    const char* Key = "";
    // The operation the row stands for, by its name.
    const char* Operation = "";
    // Null: the operation is not built yet.
    TNvx4MenuCommand Command = nullptr;
    int32_t Tag = 0;
    uint8_t Flags = 0;
};

using TNvx4MenuTable = std::vector<TrecNvx4MenuRow>;

// One menu: its object name, its caption (menu bar menus), the prefix of
// its items' names and its rows.
struct TrecNvx4MenuDef {
    const char* Name;
    const char16_t* Caption;
    const char* ItemPrefix;
    const TNvx4MenuTable* Rows;
};

// The five menus of the menu bar, in bar order.
const std::vector<TrecNvx4MenuDef>& MainMenu_Tables();
// The score view's context menu of each edit mode (emStandard .. emLayout),
// then the text view's.
const std::vector<TrecNvx4MenuDef>& PopupMenu_Tables();

// The items filled at run time hang under these submenus.
inline constexpr char RecentFilesSubmenuName[] = "mnuRecentFiles";
inline constexpr char DemoSongsSubmenuName[] = "mnuDemoSongs";
inline constexpr char HighlightedModeSubmenuName[] = "mnuHighlightedModeGroup";
