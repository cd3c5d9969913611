#pragma once
// The drop-down menus of the toolbar buttons as data: one table per menu,
// rows in menu order, levels as in the menu tables (0: in the menu itself,
// n: in the submenu of the last row of level n - 1). A row runs a command,
// explains how to do something in a plain message, shows a titled message,
// asks whether to open the place where a setting lives, heads a group, or
// is a radio item. A command or question row whose operation is not built
// yet is created disabled; how-to and titled messages always work.
//
// The keys printed on these menus are labels: the score view's key
// handling implements them, so they never become shortcuts of the menus.

#include "MyUtils.KeyCodes.h"
#include "frmNvx4Main.MenuTables.h"

#include <cstdint>
#include <vector>

enum TNvx4DropdownRowKind : uint8_t {
    drkCommand,  // runs Command
    drkHowTo,    // shows Text in a plain message
    drkTitled,   // shows the lines of Text in a message captioned Title
    drkQuestion, // asks Text in a Yes/No box captioned "询问"; Yes runs Command
    drkHeading,  // a greyed caption over the rows below it
    drkSubmenu,  // the rows of the next level hang in it
    drkRadio     // one of the menu's radio items: a click moves the check mark, then runs Command if any
};

struct TrecNvx4DropdownRow {
    uint8_t Level = 0;
    TNvx4DropdownRowKind Kind = drkCommand;
    const char16_t* Caption = u"";
    // The key label ("Ctrl+Right", "Shift+3"); empty for none.
    const char* Key = "";
    // The operation the row stands for, by its name (commands and questions).
    const char* Operation = "";
    // Null: the operation is not built yet (unless MenuItem stands for it).
    TNvx4MenuCommand Command = nullptr;
    // How-to and question texts, and the lines of a titled message; each
    // line ends with "\r\n" where the message's lines are listed.
    const char16_t* Text = u"";
    // The caption of a titled message.
    const char16_t* Title = u"";
    int32_t Tag = 0;
    // A menu item ("mnuEditNoteFonts") that runs the same operation with the
    // same arguments: the row runs it and is greyed exactly while it is.
    const char* MenuItem = "";
    // mrfCheckable: carries a check mark.
    uint8_t Flags = 0;
};

using TNvx4DropdownTable = std::vector<TrecNvx4DropdownRow>;

struct TrecNvx4DropdownDef {
    // The menu's object name ("DropdownMenu_Notes").
    const char* Name;
    const TNvx4DropdownTable* Rows;
};

// The drop-down menus built from tables, in toolbar order. The colour-group
// menu of the main toolbar is made with the menu bar (it is also copied
// under 查看 > 多彩模式) and is not among them.
const std::vector<TrecNvx4DropdownDef>& DropdownMenu_Tables();

// The caption of the question box.
inline constexpr char16_t DropdownQuestionCaption[] = u"询问";

// The arguments of one of the seven "-->" rows of the multiple-parts menu.
struct TrecNvx4BraceMenuCall {
    // The "_2" variant of the operation (the rows that align beats).
    bool bVariant2 = false;
    bool bProcessIndent = false;
    bool bProcessBrace = false;
    bool bProcessPartName = false;
    bool bProcessAlignLines = false;
    bool bNotRemoveBraceBeforeAdding = false;
    bool bHideBrace = false;
    // Always true from these rows.
    bool bShowMessageBeforeOperation = true;
    bool bShowMessageAfterOperation = true;
    bool bAddUndoItem = true;
    bool operator==(const TrecNvx4BraceMenuCall&) const = default;
};

// The number of "-->" rows of the multiple-parts menu (tags 0 .. 6).
constexpr int32_t BraceMenuCallCount = 7;

// The call of the "-->" row of tag ATag with the modifier keys AShiftState
// held at the click: exactly Shift held on "-->(&2) +连谱号" adds a hidden
// brace and keeps an existing one. A tag outside 0 .. 6 gives all false.
TrecNvx4BraceMenuCall BraceMenu_CallOfItem(int32_t ATag, TShiftState AShiftState);

// The numerator and denominator of a meter item or button caption ("3/8",
// "6/8\tCtrl+6", "散板" = 0/4); false for another caption.
bool MeterMenu_ParseCaption(const QString& ACaption, int32_t& ANumerator, int32_t& ADenominator);
