/*
 * Translates Qt key events into virtual key codes, key messages and shift states, and tells
 * held-down keys from fresh presses. A key message is built from the event's virtual key, which in
 * turn comes from the Qt key and its modifiers through range arithmetic or small tables. Those
 * translations keep no state; the repeat detector does, remembering each key it has seen, so it
 * needs the releases as well as the presses, in the order they arrive.
 */
#include "MyUtils.KeyCodes.h"

#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace {

struct TKeyRow {
    int QtKey;
    uint16_t Key;
};

// Keys that mean the same with or without the keypad.
constexpr TKeyRow PlainKeys[] = {
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},        {Qt::Key_Return, VK_RETURN},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},    {Qt::Key_Alt, VK_MENU},          {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},   {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Print, VK_SNAPSHOT},     {Qt::Key_Meta, VK_LWIN},         {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},    {Qt::Key_ScrollLock, VK_SCROLL},
    // Punctuation of the main block, unshifted and shifted (US layout).
    {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},    {Qt::Key_AsciiTilde, VK_OEM_3},  {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},  {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of the main block.
    {Qt::Key_Exclam, '1'},            {Qt::Key_At, '2'},               {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},            {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},         {Qt::Key_Asterisk, '8'},         {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys of the keypad (with the keypad modifier).
constexpr TKeyRow KeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

// Keys that exist both in the navigation block (extended) and on the keypad.
constexpr TKeyRow NavigationKeys[] = {
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},   {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
};

// Scans the table from the front and returns the first match. 0 stands for "not in this table",
// which lets the caller use the result directly as a condition.
template <size_t N>
uint16_t Lookup(const TKeyRow (&ATable)[N], int AQtKey)
{
    for (const TKeyRow& row : ATable)
        if (row.QtKey == AQtKey)
            return row.Key;
    return 0;
}

} // namespace

// Tries the contiguous ranges first, then the tables from the most specific to the most general.
// The order matters for keys listed twice: the keypad table has to be asked before the plain one,
// or a keypad plus would come out as VK_OEM_PLUS instead of VK_ADD.
TrecVirtualKey VirtualKeyFromQtKey(int AQtKey, Qt::KeyboardModifiers AModifiers)
{
    const bool bKeypad = AModifiers.testFlag(Qt::KeypadModifier);
    TrecVirtualKey result;
    if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z) {
        result.Key = static_cast<uint16_t>('A' + (AQtKey - Qt::Key_A));
    } else if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) {
        // The digit's distance from Key_0 is added to one of two bases: Key_7 gives VK_NUMPAD0 + 7
        // with the keypad modifier and '7' without it.
        result.Key = static_cast<uint16_t>((bKeypad ? VK_NUMPAD0 : '0') + (AQtKey - Qt::Key_0));
    } else if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24) {
        result.Key = static_cast<uint16_t>(VK_F1 + (AQtKey - Qt::Key_F1));
    } else if (AQtKey == Qt::Key_Enter) {
        // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return. Both become
        // VK_RETURN, so the extended flag set here is what tells them apart.
        result = {VK_RETURN, true};
    } else if (const uint16_t nav = Lookup(NavigationKeys, AQtKey)) {
        // Key_Left without the keypad modifier gives VK_LEFT marked extended; with the modifier it
        // gives the same code unmarked.
        result = {nav, !bKeypad};
    } else if (const uint16_t pad = bKeypad ? Lookup(KeypadKeys, AQtKey) : 0) {
        result.Key = pad;
    } else {
        // Also reached by keypad keys that the keypad table lacks, such as an equals sign. A key
        // found nowhere leaves the code 0.
        result.Key = Lookup(PlainKeys, AQtKey);
    }
    return result;
}

TrecVirtualKey VirtualKeyFromKeyEvent(const QKeyEvent* AEvent)
{
    if (!AEvent)
        return {};
    TrecVirtualKey result = VirtualKeyFromQtKey(AEvent->key(), AEvent->modifiers());
    result.bAutoRepeat = AEvent->isAutoRepeat();
    return result;
}

TrecKeyMessage KeyMessageFromKeyEvent(const QKeyEvent* AEvent)
{
    TrecKeyMessage message;
    if (!AEvent)
        return message;
    // Any other event type leaves Msg at its initial value, though the key is still filled in
    // below.
    if (AEvent->type() == QEvent::KeyPress)
        message.Msg = WM_KEYDOWN;
    else if (AEvent->type() == QEvent::KeyRelease)
        message.Msg = WM_KEYUP;
    message.Key = VirtualKeyFromKeyEvent(AEvent);
    return message;
}

// Packs the modifiers and the held mouse buttons into one bit set. Other modifiers, such as Meta
// or the keypad flag, are dropped.
TShiftState ShiftStateFromQtModifiers(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons)
{
    TShiftState state = 0;
    if (AModifiers.testFlag(Qt::ShiftModifier))
        state |= ssShift;
    if (AModifiers.testFlag(Qt::AltModifier))
        state |= ssAlt;
    if (AModifiers.testFlag(Qt::ControlModifier))
        state |= ssCtrl;
    if (AButtons.testFlag(Qt::LeftButton))
        state |= ssLeft;
    if (AButtons.testFlag(Qt::RightButton))
        state |= ssRight;
    if (AButtons.testFlag(Qt::MiddleButton))
        state |= ssMiddle;
    return state;
}

bool TKeyRepeatDetector::IsRepeat(const QKeyEvent& AEvent)
{
    // Returns before the stored state is touched, so a release flagged as auto-repeat doesn't mark
    // the key as up.
    if (AEvent.isAutoRepeat())
        return true;
    // The key on the keyboard where the platform tells it, else its code.
    const quint32 id = AEvent.nativeScanCode() != 0 ? AEvent.nativeScanCode() : static_cast<quint32>(AEvent.key());
    auto it = std::find_if(FKeys.begin(), FKeys.end(), [id](const TKeyState& k) { return k.Id == id; });
    if (it == FKeys.end())
        it = FKeys.insert(FKeys.end(), TKeyState{id});
    if (AEvent.type() == QEvent::KeyRelease) {
        it->bDown = false;
        it->ReleaseTime = AEvent.timestamp();
        return false;
    }
    // Some platforms report a held key as release and press pairs with equal timestamps. A release
    // at 5000 followed by a press at 5000 is therefore a repeat, while a press at 5040 is a new
    // one. Timestamp 0 is left out of the comparison, so events without a time aren't matched with
    // each other.
    const bool bRepeat = it->bDown || (AEvent.timestamp() != 0 && AEvent.timestamp() == it->ReleaseTime);
    it->bDown = true;
    return bRepeat;
}
