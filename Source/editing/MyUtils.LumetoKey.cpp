#include "MyUtils.LumetoKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

struct TLumetoKeyRow {
    uint16_t Key;
    int32_t Note;
};

// Four rows of white keys, each starting on C.
constexpr std::array<TLumetoKeyRow, TLumetoKey::LeftKBKeyCount> LeftKB{{
    // bottom row
    {'Z', 36}, {'X', 38}, {'C', 40}, {'V', 41}, {'B', 43}, {'N', 45}, {'M', 47},
    {VK_OEM_COMMA, 48}, {VK_OEM_PERIOD, 50}, {VK_OEM_2, 52},
    // home row
    {'A', 48}, {'S', 50}, {'D', 52}, {'F', 53}, {'G', 55}, {'H', 57}, {'J', 59}, {'K', 60}, {'L', 62},
    {VK_OEM_1, 64}, {VK_OEM_7, 65},
    // top row
    {'Q', 60}, {'W', 62}, {'E', 64}, {'R', 65}, {'T', 67}, {'Y', 69}, {'U', 71}, {'I', 72}, {'O', 74}, {'P', 76},
    {VK_OEM_4, 78}, {VK_OEM_6, 80},
    // digit row
    {'1', 72}, {'2', 74}, {'3', 76}, {'4', 77}, {'5', 79}, {'6', 81}, {'7', 83}, {'8', 84}, {'9', 86}, {'0', 88},
    {VK_OEM_MINUS, 89}, {VK_OEM_PLUS, 91},
}};

constexpr std::array<TLumetoKeyRow, TLumetoKey::RightKBKeyCount> RightKB{{
    {LumetoKey_Left, 48}, {LumetoKey_Down, 50}, {LumetoKey_Right, 52}, {LumetoKey_Up, 53},
    {VK_NUMPAD0, 55}, {VK_DECIMAL, 57}, {LumetoKey_KeypadEnter, 59},
    {VK_NUMPAD1, 60}, {VK_NUMPAD2, 62}, {VK_NUMPAD3, 64}, {VK_NUMPAD4, 65}, {VK_NUMPAD5, 67},
    {VK_NUMPAD6, 69}, {VK_NUMPAD7, 71}, {VK_NUMPAD8, 72}, {VK_NUMPAD9, 74},
    {VK_ADD, 76}, {VK_NUMLOCK, 77}, {VK_DIVIDE, 79}, {VK_MULTIPLY, 81}, {VK_SUBTRACT, 83},
}};

// Keypad keys with Num Lock off arrive as navigation keys without the
// extended flag: they play as their keypad digits.
constexpr TLumetoKeyRow KeypadNavigationKeys[] = {
    {VK_PRIOR, VK_NUMPAD9}, {VK_NEXT, VK_NUMPAD3}, {VK_END, VK_NUMPAD1},  {VK_HOME, VK_NUMPAD7},
    {VK_INSERT, VK_NUMPAD0}, {VK_DELETE, VK_DECIMAL}, {VK_UP, VK_NUMPAD8}, {VK_DOWN, VK_NUMPAD2},
    {VK_LEFT, VK_NUMPAD4},  {VK_RIGHT, VK_NUMPAD6},
};
constexpr TLumetoKeyRow ArrowKeys[] = {
    {VK_UP, LumetoKey_Up}, {VK_DOWN, LumetoKey_Down}, {VK_LEFT, LumetoKey_Left}, {VK_RIGHT, LumetoKey_Right}};

std::array<bool, TLumetoKey::LeftKBKeyCount> LeftKBDown{};
std::array<bool, TLumetoKey::RightKBKeyCount> RightKBDown{};
bool LastNumLockOn = false;

template <size_t N>
int32_t FindKey(const std::array<TLumetoKeyRow, N>& ATable, uint16_t AKey)
{
    const auto it = std::ranges::find(ATable, AKey, &TLumetoKeyRow::Key);
    return it == ATable.end() ? -1 : static_cast<int32_t>(it - ATable.begin());
}

template <size_t N>
int32_t NoteOf(const std::array<TLumetoKeyRow, N>& ATable, int32_t AKeyIndex)
{
    return AKeyIndex >= 0 && AKeyIndex < static_cast<int32_t>(N) ? ATable[AKeyIndex].Note : -1;
}

template <size_t N>
int32_t FirstDown(const std::array<bool, N>& ADown)
{
    const auto it = std::ranges::find(ADown, true);
    return it == ADown.end() ? -1 : static_cast<int32_t>(it - ADown.begin());
}

template <size_t N>
uint16_t Lookup(const TLumetoKeyRow (&ATable)[N], uint16_t AKey)
{
    for (const TLumetoKeyRow& row : ATable)
        if (row.Key == AKey)
            return static_cast<uint16_t>(row.Note);
    return 0;
}

// The one application filter: while installed, every key press, release
// and shortcut check of the application goes to the enabled instance on
// top and reaches no window.
class TLumetoKeyFilter final : public QObject {
public:
    std::vector<TLumetoKey*> Enabled;

    bool eventFilter(QObject* /*AWatched*/, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so no menu or window shortcut fires on a played key.
            AEvent->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: break;
        default: return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        keyEvent->accept();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            LastNumLockOn = (keyEvent->nativeModifiers() & 0x10) != 0;  // Mod2, where X11 keeps Num Lock
        if (FRepeats.IsRepeat(*keyEvent) || Enabled.empty())
            return true;
        const TrecKeyMessage message = KeyMessageFromKeyEvent(keyEvent);
        // The receiver may disable itself, and this filter with it.
        Enabled.back()->AppMessageFilter(message);
        return true;
    }
    void ClearRepeats() { FRepeats.Clear(); }

private:
    TKeyRepeatDetector FRepeats;
};

// Made once and kept: a key handler may disable the keyboard while the
// filter is still on the stack.
TLumetoKeyFilter& Filter()
{
    static const std::unique_ptr<TLumetoKeyFilter> filter = std::make_unique<TLumetoKeyFilter>();
    return *filter;
}

} // namespace

TLumetoKey::~TLumetoKey() { SetEnabled(false); }

void TLumetoKey::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    TLumetoKeyFilter& filter = Filter();
    QCoreApplication* app = QCoreApplication::instance();
    if (Value) {
        if (filter.Enabled.empty() && app)
            app->installEventFilter(&filter);
        filter.ClearRepeats();
        filter.Enabled.push_back(this);
        return;
    }
    std::erase(filter.Enabled, this);
    if (filter.Enabled.empty() && app)
        app->removeEventFilter(&filter);
}

bool TLumetoKey::GetNumLockOn() { return LastNumLockOn; }

int32_t TLumetoKey::FindKey_LeftKB(uint16_t Key) { return FindKey(LeftKB, Key); }
int32_t TLumetoKey::FindKey_RightKB(uint16_t Key) { return FindKey(RightKB, Key); }
int32_t TLumetoKey::GetNoteIndexFromKeyIndex_LeftKB(int32_t KeyIndex) { return NoteOf(LeftKB, KeyIndex); }
int32_t TLumetoKey::GetNoteIndexFromKeyIndex_RightKB(int32_t KeyIndex) { return NoteOf(RightKB, KeyIndex); }
int32_t TLumetoKey::KeyStatus_FindKeyDown_LeftKB() { return FirstDown(LeftKBDown); }
int32_t TLumetoKey::KeyStatus_FindKeyDown_RightKB() { return FirstDown(RightKBDown); }
void TLumetoKey::KeyStatus_Clear_LeftKB() { LeftKBDown.fill(false); }
void TLumetoKey::KeyStatus_Clear_RightKB() { RightKBDown.fill(false); }

void TLumetoKey::KeyStatus_Clear_All()
{
    KeyStatus_Clear_LeftKB();
    KeyStatus_Clear_RightKB();
}

uint16_t TLumetoKey::TranslateKey(const TrecVirtualKey& AKey)
{
    switch (AKey.Key) {
    case VK_TAB: return LumetoKey_Tab;
    case VK_CLEAR: return VK_NUMPAD5;
    case VK_RETURN: return AKey.bExtended ? LumetoKey_KeypadEnter : LumetoKey_Enter;
    case VK_SPACE: return LumetoKey_Space;
    default: break;
    }
    const uint16_t translated = AKey.bExtended ? Lookup(ArrowKeys, AKey.Key) : Lookup(KeypadNavigationKeys, AKey.Key);
    return translated != 0 ? translated : AKey.Key;
}

void TLumetoKey::AppMessageFilter(const TrecKeyMessage& AMsg)
{
    if (AMsg.Msg != WM_KEYDOWN && AMsg.Msg != WM_KEYUP)
        return;
    const uint16_t key = TranslateKey(AMsg.Key);
    bool bLeft = true;
    int32_t index = FindKey_LeftKB(key);
    if (index < 0) {
        bLeft = false;
        index = FindKey_RightKB(key);
    }
    if (index < 0) {
        if (AMsg.Msg == WM_KEYDOWN && FOnOtherKey)
            FOnOtherKey(key);
        return;
    }
    const int32_t note = bLeft ? GetNoteIndexFromKeyIndex_LeftKB(index) : GetNoteIndexFromKeyIndex_RightKB(index);
    bool& down = bLeft ? LeftKBDown[index] : RightKBDown[index];
    if (AMsg.Msg == WM_KEYDOWN) {
        down = true;
        if (FOnSoundKeyDown)
            FOnSoundKeyDown(note, key, bLeft, index, 0);
        return;
    }
    down = false;
    int32_t newNote = -1;
    if (FForSpeaker) {
        const int32_t still = bLeft ? KeyStatus_FindKeyDown_LeftKB() : KeyStatus_FindKeyDown_RightKB();
        newNote = bLeft ? GetNoteIndexFromKeyIndex_LeftKB(still) : GetNoteIndexFromKeyIndex_RightKB(still);
    }
    if (FOnSoundKeyUp)
        FOnSoundKeyUp(note, key, bLeft, index, newNote);
}
