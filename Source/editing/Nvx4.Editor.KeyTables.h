#pragma once
// The key tables of the editing window: which key with which modifiers
// reaches which operation, in which edit mode and with which highlight.
// Each table is data, rows of (key, modifiers, condition, action), asked in
// order by Editor::FormKeyDown; the first row whose key, modifiers and
// condition fit runs. A row whose operation is not built yet carries no
// action: it takes its key and does nothing, as a refusing operation would.
//
// Keys are Windows virtual-key codes as MyUtils.KeyCodes maps them; the
// modifiers are exactly that set of Shift, Alt and Ctrl.

#include "MyUtils.KeyCodes.h"

#include <cstdint>
#include <vector>

class Editor;

// Whether a row's key counts as handled, so that no later table is asked.
enum TNvx4KeyHandled : uint8_t {
    // Always, whatever the operation answered.
    khAlways,
    // Only when the operation did its work.
    khWhenDone,
    // Never: the key goes on to the next handler.
    khNever
};

// The modifiers of a row: an exact set, or any set.
constexpr uint8_t KeyShiftAny = 0xFF;
// The key of a row that takes every key not taken before it in its table.
constexpr uint16_t KeyAny = 0;

struct TrecNvx4KeyRow {
    uint16_t Key = KeyAny;
    // Exactly these of ssShift, ssAlt and ssCtrl, or KeyShiftAny.
    uint8_t Shift = 0;
    // The operation the row stands for, as its name (tests and status texts).
    const char* Operation = "";
    // Whether the row applies now; null: always.
    bool (*Condition)(const Editor& AEditor) = nullptr;
    // Runs the operation with the key; answers whether it did its work.
    // Null: the operation is not built yet, and refuses.
    bool (*Action)(Editor& AEditor, uint16_t AKey) = nullptr;
    TNvx4KeyHandled Handled = khAlways;

    // The row's key and modifiers fit (the condition aside).
    bool Matches(uint16_t AKey, TShiftState AShift) const;
};

using TNvx4KeyTable = std::vector<TrecNvx4KeyRow>;

// The modifier part of a shift state (mouse buttons and double click dropped).
TShiftState KeyShift_Modifiers(TShiftState AShift);

// Runs the first row of ATable that fits; true when the key was handled.
bool KeyTable_Dispatch(const TNvx4KeyTable& ATable, Editor& AEditor, uint16_t AKey, TShiftState AShift);

// The tables, in the order the dispatcher asks them.
// Table 1: global keys of both tabs (any edit mode).
const TNvx4KeyTable& KeyTable_Global();
// Tables 2, 3, 5, 6 and 6b: standard mode (the note keys of table 4 are a
// step of their own between tables 3 and 5).
const TNvx4KeyTable& KeyTable_Standard_Caret();
const TNvx4KeyTable& KeyTable_Standard_Clipboard();
const TNvx4KeyTable& KeyTable_Standard_TypedSymbol();
const TNvx4KeyTable& KeyTable_Standard_Insert();
const TNvx4KeyTable& KeyTable_Standard_Rest();
// Tables 7, 8 and 9: extend mode, every highlight / nothing or a basic
// symbol highlighted / by the highlighted symbol.
const TNvx4KeyTable& KeyTable_Extend_Any();
const TNvx4KeyTable& KeyTable_Extend_Basic();
const TNvx4KeyTable& KeyTable_Extend_ByHighlight();
// Table 10: page mode.
const TNvx4KeyTable& KeyTable_Page();
// Tables 11, 12 and 13: layout mode without a highlight (caret and indent
// keys), with a highlight, and without a highlight (the rest).
const TNvx4KeyTable& KeyTable_Layout_Caret();
const TNvx4KeyTable& KeyTable_Layout_Highlight();
const TNvx4KeyTable& KeyTable_Layout_Rest();
// In-place editing of an attached branch: every key goes here first.
const TNvx4KeyTable& KeyTable_InPlaceBranch();
// Every table with its number ("1", "2", ..., "6b", ..., "13"), for the tests.
struct TrecNvx4NamedKeyTable {
    const char* Name;
    const TNvx4KeyTable* Table;
};
std::vector<TrecNvx4NamedKeyTable> KeyTables_All();
