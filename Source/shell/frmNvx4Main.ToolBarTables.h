#pragma once
// The main window's eight toolbars as data: one table per toolbar, buttons
// in toolbar order. A button either shares the command of a menu row (its
// item's name; the button is greyed exactly while that item is, and a
// check button keeps the item's check mark), or runs a command of its own
// with the modifier keys of the click, or drops down a menu. A button with
// neither a built command nor its menu is created disabled, so that no
// button silently does nothing.
//
// Images are drawn at run time from the row's image text: a digit with
// octave dots above or below, a barline, or a short word.

#include <Qt>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class TFormNvx4Main;

// Runs a button's command; AButton is the button's item (its tag in
// data()), AModifiers the modifier keys of the click or press.
using TNvx4ToolCommand = void (*)(TFormNvx4Main& AForm, QAction& AButton, Qt::KeyboardModifiers AModifiers);

// Button flags.
constexpr uint16_t tbfCheck = 1;          // stays down or up
constexpr uint16_t tbfDropOnClick = 2;    // a click drops the menu down
constexpr uint16_t tbfArrowMenu = 4;      // a click runs the command, the arrow opens the menu
constexpr uint16_t tbfOnPress = 8;        // acts on mouse press; its release stops the preview notes
constexpr uint16_t tbfHidden = 16;        // not shown
constexpr uint16_t tbfNoModifier = 32;    // a click with any modifier key does nothing
constexpr uint16_t tbfBuiltOnFirstUse = 64; // its menu is assembled when first dropped down

struct TrecNvx4ToolButtonRow {
    // The button's object name ("tbtnNewFile").
    const char* Name = "";
    // The caption under the image (main toolbar only) and the image text.
    const char16_t* Caption = u"";
    const char16_t* Tooltip = u"";
    // The text drawn as the button's image; empty: the caption.
    const char16_t* Image = u"";
    // Octave dots drawn with the image: negative below, positive above.
    int8_t ImageDots = 0;
    // The menu row whose command the button shares ("mnuNewFile"); empty: none.
    const char* MenuItem = "";
    // The button's own command; null: none.
    TNvx4ToolCommand Command = nullptr;
    // The object name of the menu the button drops down; empty: none.
    const char* DropDown = "";
    uint16_t Flags = 0;
    int32_t Tag = 0;
};

using TNvx4ToolBarTable = std::vector<TrecNvx4ToolButtonRow>;

struct TrecNvx4ToolBarDef {
    const char* Name;
    const char16_t* Caption;
    // Button size in pixels (0: the style's own).
    int ButtonWidth;
    int ButtonHeight;
    // Captions shown under the images (the main toolbar).
    bool bShowCaptions;
    const TNvx4ToolBarTable* Rows;
};

// The toolbars in window order: the main toolbar, then the two standard,
// the two extend, the page and the two layout toolbars.
const std::vector<TrecNvx4ToolBarDef>& ToolBar_Tables();

enum TNvx4ToolBarIndex : int32_t {
    tbiMain,
    tbiStandard_BasicSymbols,
    tbiStandard_Buttons,
    tbiExtend_BasicSymbols,
    tbiExtend_Buttons,
    tbiPage,
    tbiLayout_Buttons1,
    tbiLayout_Buttons2,
    ToolBarCount
};

// The toolbars edit mode AEditMode (emStandard .. emLayout) shows; -1
// where it shows only one.
std::array<int32_t, 2> ToolBar_OfEditMode(int32_t AEditMode);

// The message shown after the toolbars were hidden.
inline constexpr char16_t ToolBarsHiddenMessage[] =
    u"工具栏已被隐藏.\r\n\r\n按ESC键可恢复工具栏(如果按一次不行可按多次).\r\n\r\n按Ctrl+F9可打开播放窗口.";
// The how-to texts of the two standard-mode buttons.
inline constexpr char16_t SetDurationHowToMessage[] =
    u"“设置时值”功能的使用方法：\r\n-------------------------\r\n\r\n(1) 把光标定位到音符的右侧, "
    u"点击“设置时值”按钮.\r\n\r\n(2) 对应的快捷键为Tab.\r\n\r\n(3) 也可针对选区操作(此时要求选区的开头必须是音符).\r\n";
inline constexpr char16_t DVGroupHowToMessage[] =
    u"“音值组合”功能的使用方法：\r\n-------------------------\r\n\r\n "
    u"连续输入几个音符，然后立即点击“音值组合”按钮(或者按空格键)，见证奇迹的时刻！\r\n\r\n "
    u"也可拖动鼠标抹黑选中几个音符，然后点击“音值组合”按钮(或者按空格键)。\r\n";
