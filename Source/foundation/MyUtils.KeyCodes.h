#pragma once
// The key tables of the program are written in Windows virtual-key codes and
// modifier sets. This is the one place where Qt key events become those
// codes: every table and key handler goes through it.

#include <Qt>

#include <cstdint>
#include <vector>

class QKeyEvent;

// Modifier and mouse-button set of a key or mouse event (bits in the order
// of the framework's shift state).
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_LWIN = 0x5B;
constexpr uint16_t VK_APPS = 0x5D;
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_NUMPAD1 = 0x61;
constexpr uint16_t VK_NUMPAD2 = 0x62;
constexpr uint16_t VK_NUMPAD3 = 0x63;
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD5 = 0x65;
constexpr uint16_t VK_NUMPAD6 = 0x66;
constexpr uint16_t VK_NUMPAD7 = 0x67;
constexpr uint16_t VK_NUMPAD8 = 0x68;
constexpr uint16_t VK_NUMPAD9 = 0x69;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SEPARATOR = 0x6C;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F6 = 0x75;
constexpr uint16_t VK_F7 = 0x76;
constexpr uint16_t VK_F8 = 0x77;
constexpr uint16_t VK_F13 = 0x7C;
constexpr uint16_t VK_F24 = 0x87;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;
constexpr uint16_t VK_OEM_1 = 0xBA;       // ;:
constexpr uint16_t VK_OEM_PLUS = 0xBB;    // =+
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr uint16_t VK_OEM_MINUS = 0xBD;   // -_
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr uint16_t VK_OEM_3 = 0xC0;       // `~
constexpr uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr uint16_t VK_OEM_5 = 0xDC;       // \|
constexpr uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr uint16_t VK_OEM_7 = 0xDE;       // '"

// A key as the key tables see it. bExtended is set for keys of the separate
// navigation block and the keypad Enter, clear for the same keys on the
// keypad (as the keyboard hardware reports them).
struct TrecVirtualKey {
    uint16_t Key = 0;  // 0: a key the tables do not know
    bool bExtended = false;
    bool bAutoRepeat = false;
};

// Qt key and modifiers (US keyboard layout for the punctuation keys).
TrecVirtualKey VirtualKeyFromQtKey(int AQtKey, Qt::KeyboardModifiers AModifiers);
TrecVirtualKey VirtualKeyFromKeyEvent(const QKeyEvent* AEvent);

// A key message as the window procedures of the score view see it.
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
struct TrecKeyMessage {
    uint32_t Msg = 0;  // WM_KEYDOWN, WM_KEYUP, or 0 for any other event
    TrecVirtualKey Key;
    int32_t Result = 0;  // 1 once a filter has swallowed the message
};
// The message of a key press (WM_KEYDOWN) or release (WM_KEYUP); Msg 0 for
// a null event or another event type.
TrecKeyMessage KeyMessageFromKeyEvent(const QKeyEvent* AEvent);
TShiftState ShiftStateFromQtModifiers(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons = Qt::NoButton);

// Tells the repeats of a held key, which not every platform marks as such:
// besides a marked repeat, a press of a key that is down already (no
// release since), or one with the very time stamp of that key's release
// (the release and press pair a window system sends for a held key).
class TKeyRepeatDetector {
public:
    // true for a repeated press (and a marked repeated release); records
    // which keys are down.
    bool IsRepeat(const QKeyEvent& AEvent);
    // Every key counts as released (the window lost the keyboard).
    void Clear() { FKeys.clear(); }

private:
    struct TKeyState {
        quint32 Id = 0;
        bool bDown = false;
        quint64 ReleaseTime = 0;
    };
    std::vector<TKeyState> FKeys;
};
