#pragma once
// TLumetoKey: the computer keyboard played as two small pianos. The letter,
// digit and punctuation rows are a left-hand keyboard of 45 keys, the
// numeric keypad and the arrow keys a right-hand one of 21 keys. While an
// instance is enabled it takes every key press and release of the
// application before any window sees it, turns a table key into a MIDI note,
// keeps the pressed state of every table key and reports note-on, note-off
// and every other key to its owner. Held keys repeat nothing.
//
// One application event filter serves all instances and stays installed
// while any instance is enabled; the instance enabled last receives the
// keys, and disabling it hands them back to the one enabled before. The
// pressed states are held once for all instances and survive disabling;
// owners clear them when they enable. GUI thread only.

#include "MyUtils.KeyCodes.h"

#include <cstdint>
#include <functional>

// The keyboard's own codes of the keys that the tables tell apart beyond
// their virtual keys.
constexpr uint16_t LumetoKey_KeypadEnter = 124;
constexpr uint16_t LumetoKey_Enter = 125;
constexpr uint16_t LumetoKey_Tab = 126;
constexpr uint16_t LumetoKey_Space = 127;
constexpr uint16_t LumetoKey_Up = 128;
constexpr uint16_t LumetoKey_Down = 129;
constexpr uint16_t LumetoKey_Left = 130;
constexpr uint16_t LumetoKey_Right = 131;

// A table key went down or up: its note, its translated key code, which
// keyboard, its table position, and (key up with ForSpeaker) the note of the
// lowest key still down on that keyboard or -1.
using TLumetoSoundKeyEvent =
    std::function<void(int32_t NoteIndex, uint16_t Key, bool bAtLeftKB, int32_t KeyIndex, int32_t NewNoteIndex)>;
// A key press outside both tables, with its translated code.
using TLumetoOtherKeyEvent = std::function<void(uint16_t Key)>;

class TLumetoKey {
public:
    static constexpr int32_t LeftKBKeyCount = 45;
    static constexpr int32_t RightKBKeyCount = 21;

    // Not enabled.
    TLumetoKey() = default;
    // Disabled first.
    ~TLumetoKey();
    TLumetoKey(const TLumetoKey&) = delete;
    TLumetoKey& operator=(const TLumetoKey&) = delete;

    bool GetEnabled() const { return FEnabled; }
    // Enabling makes this instance the receiver of the application's keys;
    // disabling hands them back to the instance enabled before it, or to
    // the windows when none is.
    void SetEnabled(bool Value);
    void SetOnSoundKeyDown(TLumetoSoundKeyEvent AValue) { FOnSoundKeyDown = std::move(AValue); }
    void SetOnSoundKeyUp(TLumetoSoundKeyEvent AValue) { FOnSoundKeyUp = std::move(AValue); }
    void SetOnOtherKey(TLumetoOtherKeyEvent AValue) { FOnOtherKey = std::move(AValue); }
    bool GetForSpeaker() const { return FForSpeaker; }
    void SetForSpeaker(bool AValue) { FForSpeaker = AValue; }
    // The Num Lock state of the last key seen where the platform reports
    // it (X11); false elsewhere.
    static bool GetNumLockOn();
    // The state cannot be set portably; keypad keys give the same notes
    // with Num Lock on or off, so nothing depends on it.
    static void SetNumLockOn(bool /*Value*/) {}

    // Table position of a translated key code, -1 when absent.
    static int32_t FindKey_LeftKB(uint16_t Key);
    static int32_t FindKey_RightKB(uint16_t Key);
    // MIDI note of a table position, -1 outside the table.
    static int32_t GetNoteIndexFromKeyIndex_LeftKB(int32_t KeyIndex);
    static int32_t GetNoteIndexFromKeyIndex_RightKB(int32_t KeyIndex);
    // Lowest table position pressed, -1 when none.
    static int32_t KeyStatus_FindKeyDown_LeftKB();
    static int32_t KeyStatus_FindKeyDown_RightKB();
    static void KeyStatus_Clear_LeftKB();
    static void KeyStatus_Clear_RightKB();
    static void KeyStatus_Clear_All();

    // The code the tables know for a key: Tab, Space and both Enters get
    // the keyboard's own codes, keypad navigation keys (Num Lock off) their
    // keypad digits, the separate arrows the keyboard's own codes.
    static uint16_t TranslateKey(const TrecVirtualKey& AKey);
    // One key message for this instance: a table key changes its pressed
    // state and is reported, another key press goes to OnOtherKey.
    void AppMessageFilter(const TrecKeyMessage& AMsg);

private:
    bool FEnabled = false;
    bool FForSpeaker = false;
    TLumetoSoundKeyEvent FOnSoundKeyDown;
    TLumetoSoundKeyEvent FOnSoundKeyUp;
    TLumetoOtherKeyEvent FOnOtherKey;
};
