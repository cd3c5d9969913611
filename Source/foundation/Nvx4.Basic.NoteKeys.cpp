/*
 * Turns a key code and its modifiers into a pitch by searching two constant tables, one of single
 * keys and one of seven-key rows. Keypad messages have to pass through RemapKeypadKeys first,
 * because the tables know the keypad only by its digit codes and by VK_F13 for its Enter. The
 * lookup result is then moved by the octave shift, a single program-wide value that the Get, Set
 * and Cycle functions share with the pitch lookup.
 */
#include "Nvx4.Basic.NoteKeys.h"

#include "Nvx4.Basic.AppOptions.h"

#include <iterator>

namespace {

// A pitch of the map: a digit 1..7 with its octave, the rest, or the drum cross.
enum class TKeyPitchKind : uint8_t { Note, Rest, DrumCross };

struct TKeyPitch {
    TKeyPitchKind Kind = TKeyPitchKind::Note;
    int8_t Digit = 1;
    int8_t Octave = 0;
};

constexpr TKeyPitch Rest{TKeyPitchKind::Rest, 0, 0};
constexpr TKeyPitch DrumCross{TKeyPitchKind::DrumCross, 0, 0};
constexpr TKeyPitch Note(int8_t ADigit, int8_t AOctave) { return {TKeyPitchKind::Note, ADigit, AOctave}; }

// A run of seven keys for the degrees 1..7 in one octave of each layout.
struct TScaleRow {
    const char* Keys;
    int8_t OctaveFourOctave;
    int8_t OctaveStandard;
};

// A key's position in the string is its degree, and the capitals and digits equal their
// virtual-key codes. 'E' is at index 2 of its row, so it gives degree 3, in octave 0 with the
// four-octave layout and octave 1 with the standard one.
constexpr TScaleRow ScaleRows[] = {
    {"1234567", 1, 0},
    {"QWERTYU", 0, 1},
    {"ASDFGHJ", -1, 0},
    {"ZXCVBNM", -2, -1},
};

// Keys that give the same pitch in both layouts.
struct TSingleKey {
    uint16_t Key;
    TShiftState Shift;
    TKeyPitch Pitch;
};

// The modifier set must match exactly: Shift+X is the drum cross, while plain X is not listed here
// and falls through to the bottom letter row as degree 2.
constexpr TSingleKey SingleKeys[] = {
    {'0', 0, Rest},
    {'8', 0, DrumCross},
    {'X', ssShift, DrumCross},
    {VK_NUMPAD0, 0, Note(5, -1)},
    {VK_DECIMAL, 0, Note(6, -1)},
    {VK_F13, 0, Note(7, -1)},  // the keypad Enter after RemapKeypadKeys
    {VK_NUMPAD1, 0, Note(1, 0)},
    {VK_NUMPAD2, 0, Note(2, 0)},
    {VK_NUMPAD3, 0, Note(3, 0)},
    {VK_NUMPAD4, 0, Note(4, 0)},
    {VK_NUMPAD5, 0, Note(5, 0)},
    {VK_NUMPAD6, 0, Note(6, 0)},
    {VK_NUMPAD7, 0, Note(7, 0)},
    {VK_NUMPAD8, 0, Note(1, 1)},
    {VK_NUMPAD9, 0, Note(2, 1)},
    {VK_ADD, 0, Note(3, 1)},
    {VK_MULTIPLY, 0, Rest},
    {VK_NUMLOCK, ssAlt, Note(4, 1)},
    {VK_DIVIDE, ssAlt, Note(5, 1)},
    {VK_MULTIPLY, ssAlt, Note(6, 1)},
    {VK_SUBTRACT, ssAlt, Note(7, 1)},
};

bool FindKeyPitch(uint16_t Key, TShiftState Shift, bool bFourOctave, TKeyPitch& APitch)
{
    for (const TSingleKey& single : SingleKeys) {
        if (single.Key == Key && single.Shift == Shift) {
            APitch = single.Pitch;
            return true;
        }
    }
    // The scale rows count only without modifiers, so a combination such as Ctrl+Q stays free for
    // other uses.
    if (Shift != 0)
        return false;
    for (const TScaleRow& row : ScaleRows) {
        for (int8_t i = 0; row.Keys[i]; ++i) {
            if (static_cast<uint16_t>(row.Keys[i]) == Key) {
                APitch = Note(static_cast<int8_t>(i + 1), bFourOctave ? row.OctaveFourOctave : row.OctaveStandard);
                return true;
            }
        }
    }
    return false;
}

TrecNvx4Pitch ToPitch(const TKeyPitch& AKeyPitch)
{
    TrecNvx4Pitch pitch;
    switch (AKeyPitch.Kind) {
    case TKeyPitchKind::Note:
        pitch.Initialize_ToNormalPitch(static_cast<TNvx4Digit>(AKeyPitch.Digit), AKeyPitch.Octave, ssNone);
        break;
    case TKeyPitchKind::Rest:
        pitch.Initialize_ToRest();
        break;
    case TKeyPitchKind::DrumCross:
        pitch.Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), false);
        break;
    }
    return pitch;
}

// Returns a reference so that callers can both read and write the one stored value.
int32_t& OctaveShift()
{
    static int32_t shift = 0;
    return shift;
}

struct TRemap {
    uint16_t From;
    uint16_t To;
};

// The keypad keys that arrive as navigation keys while NumLock is off.
constexpr TRemap KeypadNavigationKeys[] = {
    {VK_PRIOR, VK_NUMPAD9}, {VK_NEXT, VK_NUMPAD3},  {VK_END, VK_NUMPAD1},   {VK_HOME, VK_NUMPAD7},
    {VK_LEFT, VK_NUMPAD4},  {VK_UP, VK_NUMPAD8},    {VK_RIGHT, VK_NUMPAD6}, {VK_DOWN, VK_NUMPAD2},
    {VK_INSERT, VK_NUMPAD0}, {VK_DELETE, VK_DECIMAL},
};

// Relies on the left, up, right and down codes being consecutive.
bool IsArrowKey(uint16_t Key) { return Key >= VK_LEFT && Key <= VK_DOWN; }

// The order of the tests matters. The keypad Enter is an extended key, so it must be recognised
// before the general extended test returns other keys unchanged. That test keeps the separate
// navigation block apart from the keypad: an extended Home stays Home, a plain one becomes
// VK_NUMPAD7.
uint16_t RemapKey(const TrecVirtualKey& AKey)
{
    if (AKey.Key == VK_CLEAR)
        return VK_NUMPAD5;
    if (AKey.Key == VK_RETURN)
        return AKey.bExtended ? VK_F13 : VK_RETURN;
    if (AKey.bExtended)
        return AKey.Key;
    for (const TRemap& remap : KeypadNavigationKeys)
        if (remap.From == AKey.Key)
            return remap.To;
    return AKey.Key;
}

} // namespace

void GetPitchFromNoteKey(uint16_t Key, TShiftState Shift, TrecNvx4Pitch& Pitch)
{
    Pitch = TrecNvx4Pitch();
    // Set before the lookup, so that the early return leaves an invalid pitch and no octave shift
    // is applied to it.
    Pitch.SetToInvalid();
    TKeyPitch keyPitch;
    if (!FindKeyPitch(Key, Shift, GetApplicationOptions().General.KeyDefine.bNoteKeysHaveFourOctave, keyPitch))
        return;
    Pitch = ToPitch(keyPitch);
    if (OctaveShift() < 0)
        Octave_Decrease(Pitch.Octave);
    else if (OctaveShift() > 0)
        Octave_Increase(Pitch.Octave);
}

int32_t NoteKeyOctaveShift_Get() { return OctaveShift(); }

int32_t NoteKeyOctaveShift_Set(int32_t AShift)
{
    const int32_t previous = OctaveShift();
    OctaveShift() = AShift >= -1 && AShift <= 1 ? AShift : 0;
    return previous;
}

void NoteKeyOctaveShift_Cycle()
{
    switch (OctaveShift()) {
    case 0: OctaveShift() = -1; break;
    case -1: OctaveShift() = 1; break;
    default: OctaveShift() = 0; break;
    }
}

void RemapKeypadKeys(TrecKeyMessage& Message)
{
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_KEYUP)
        return;
    if (Message.Msg == WM_KEYDOWN && Message.Key.bAutoRepeat && !IsArrowKey(Message.Key.Key)) {
        Message.Key.Key = 0;
        Message.Result = 1;
        return;
    }
    // Key-up messages are remapped as well, so a key's press and release carry the same code.
    Message.Key.Key = RemapKey(Message.Key);
}
