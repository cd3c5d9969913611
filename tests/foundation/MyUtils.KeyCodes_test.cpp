/*
 * Checks the translation of Qt key input into Windows virtual key codes at three levels: a key
 * value with its modifiers, a whole QKeyEvent, and a key message that adds WM_KEYDOWN or WM_KEYUP.
 * The keypad modifier matters throughout, because Qt reports the same key value for the main block
 * and the keypad. A code or message of 0 means that there was nothing to translate.
 */
#include "MyUtils.KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(KeyCodesTest, QtKeysToVirtualKeys)
{
    struct TCase {
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
        // Letters and digits use their upper-case ASCII code; 0 means that no virtual key matches.
        uint16_t Key;
        bool bExtended;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // A shifted character maps back to the key that bears it on a US layout: Key_Asterisk with
    // Shift gives '8', while the same Qt key from the keypad gives VK_MULTIPLY. The extended flag
    // marks the keypad's Enter and the navigation keys outside the keypad.
    const TCase cases[] = {
        {Qt::Key_Q, none, 'Q', false},
        {Qt::Key_X, Qt::ShiftModifier, 'X', false},
        {Qt::Key_7, none, '7', false},
        {Qt::Key_7, pad, VK_NUMPAD7, false},
        {Qt::Key_0, pad, VK_NUMPAD0, false},
        {Qt::Key_Asterisk, pad, VK_MULTIPLY, false},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8', false},
        {Qt::Key_Plus, pad, VK_ADD, false},
        {Qt::Key_Minus, pad, VK_SUBTRACT, false},
        {Qt::Key_Minus, none, VK_OEM_MINUS, false},
        {Qt::Key_Slash, pad, VK_DIVIDE, false},
        {Qt::Key_Period, pad, VK_DECIMAL, false},
        {Qt::Key_Period, none, VK_OEM_PERIOD, false},
        {Qt::Key_Enter, pad, VK_RETURN, true},
        {Qt::Key_Return, none, VK_RETURN, false},
        // The keypad with NumLock off: navigation keys that are not extended.
        {Qt::Key_Up, pad, VK_UP, false},
        {Qt::Key_Up, none, VK_UP, true},
        {Qt::Key_PageUp, pad, VK_PRIOR, false},
        {Qt::Key_Delete, pad, VK_DELETE, false},
        {Qt::Key_Insert, none, VK_INSERT, true},
        {Qt::Key_Clear, pad, VK_CLEAR, false},
        {Qt::Key_NumLock, Qt::AltModifier, VK_NUMLOCK, false},
        {Qt::Key_F13, none, VK_F13, false},
        {Qt::Key_F1, none, VK_F1, false},
        {Qt::Key_Escape, none, VK_ESCAPE, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB, false},
        {Qt::Key_BracketLeft, none, VK_OEM_4, false},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1', false},
        {Qt::Key_unknown, none, 0, false},
    };
    for (const TCase& c : cases) {
        const TrecVirtualKey key = VirtualKeyFromQtKey(c.QtKey, c.Modifiers);
        EXPECT_EQ(key.Key, c.Key) << std::hex << c.QtKey;
        EXPECT_EQ(key.bExtended, c.bExtended) << std::hex << c.QtKey;
    }
}

TEST(KeyCodesTest, KeyEventsAndModifiers)
{
    // The last argument makes this an auto-repeat, which has to arrive in bAutoRepeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QString(), true);
    const TrecVirtualKey key = VirtualKeyFromKeyEvent(&repeat);
    EXPECT_EQ(key.Key, 'J');
    EXPECT_TRUE(key.bAutoRepeat);
    EXPECT_EQ(VirtualKeyFromKeyEvent(nullptr).Key, 0);

    // Keypad has no shift state of its own, so Alt with Keypad yields ssAlt alone. Mouse buttons
    // come through the optional second argument.
    EXPECT_EQ(ShiftStateFromQtModifiers(Qt::ShiftModifier | Qt::ControlModifier), ssShift | ssCtrl);
    EXPECT_EQ(ShiftStateFromQtModifiers(Qt::AltModifier | Qt::KeypadModifier), ssAlt);
    EXPECT_EQ(ShiftStateFromQtModifiers(Qt::NoModifier, Qt::LeftButton | Qt::RightButton), ssLeft | ssRight);
}

TEST(KeyCodesTest, KeyMessages)
{
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::KeypadModifier);
    const TrecKeyMessage down = KeyMessageFromKeyEvent(&press);
    EXPECT_EQ(down.Msg, WM_KEYDOWN);
    EXPECT_EQ(down.Key.Key, VK_HOME);
    EXPECT_FALSE(down.Key.bExtended);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier);
    const TrecKeyMessage up = KeyMessageFromKeyEvent(&release);
    EXPECT_EQ(up.Msg, WM_KEYUP);
    EXPECT_TRUE(up.Key.bExtended);
    // ShortcutOverride is neither a press nor a release, so its message stays 0.
    const QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Q, Qt::NoModifier);
    EXPECT_EQ(KeyMessageFromKeyEvent(&shortcut).Msg, 0u);
    EXPECT_EQ(KeyMessageFromKeyEvent(nullptr).Msg, 0u);
}

} // namespace
