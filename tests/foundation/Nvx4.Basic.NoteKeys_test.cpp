/*
 * Turns key presses into numbered-notation pitches and compares each result, as short text, with
 * what the keyboard layout should give. A key goes through up to three stages: a Qt event becomes
 * a key message, RemapKeypadKeys rewrites or swallows it, and GetPitchFromNoteKey looks up the
 * pitch. Two pieces of global state steer that lookup, the four-octave layout flag and the octave
 * shift, so both must be set before a key is read. The remapping has to run before the lookup,
 * because the lookup knows keypad keys by their remapped codes.
 */
#include "Nvx4.Basic.NoteKeys.h"

#include "Nvx4.Basic.AppOptions.h"

#include "DrawingGlobalsScope.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Puts the keyboard octave shift back after a test.
class TOctaveShiftScope {
public:
    // One call both sets the new shift and saves the old one, which relies on
    // NoteKeyOctaveShift_Set returning the value it replaced.
    explicit TOctaveShiftScope(int32_t AShift) : FSaved(NoteKeyOctaveShift_Set(AShift)) {}
    ~TOctaveShiftScope() { NoteKeyOctaveShift_Set(FSaved); }

private:
    int32_t FSaved;
};

// "none" for no pitch, "drum" and its octave marks for the cross, else the written pitch.
QString Describe(const TrecNvx4Pitch& APitch)
{
    // Validity is asked first, so the later branches deal with real pitches only.
    if (!APitch.IsValid())
        return QStringLiteral("none");
    if (APitch.IsDrum()) {
        // A drum counts as the cross only if it has the cross character and is not drawn with the
        // core font. Any other drum reads "other drum", so a wrong character or font shows up in
        // the failure text.
        const bool bTextFontCross = APitch.DrumPitch.DrumChar == TrecNvx4DrumPitch::CrossChar() && !APitch.DrumPitch.bUseCoreFont;
        return (bTextFontCross ? QStringLiteral("drum") : QStringLiteral("other drum")) + Octave_ToABCText(APitch.Octave);
    }
    return APitch.ToABCText();
}

// The lookup's outcome is judged by the pitch alone: a key that is no note must leave it invalid,
// which Describe then turns into "none".
QString PitchOfKey(uint16_t AKey, TShiftState AShift)
{
    TrecNvx4Pitch pitch;
    GetPitchFromNoteKey(AKey, AShift, pitch);
    return Describe(pitch);
}

// One key press with the global state it is read under. Pitch is written as Describe gives it: the
// digit, then one g for each octave up or one d for each octave down.
struct TKeyCase {
    const char* Name;
    bool bFourOctave;
    int32_t OctaveShift;
    uint16_t Key;
    TShiftState Shift;
    const char* Pitch;
};

TEST(NoteKeysTest, KeysGiveThePitchesOfTheirLayout)
{
    const TDrawingGlobalsScope globals;
    // Letters and digits stand for their own virtual key codes, hence the capitals. The octave
    // shift is added to what the layout gives: four-octave M is 7dd unshifted, and four-octave Z
    // with shift -1 becomes 1ddd. Rests and the drum cross move as well, but a key without a pitch
    // stays "none".
    const TKeyCase cases[] = {
        {"standard digit row", false, 0, '3', 0, "3"},
        {"standard upper row", false, 0, 'Q', 0, "1g"},
        {"standard middle row", false, 0, 'J', 0, "7"},
        {"standard lower row", false, 0, 'Z', 0, "1d"},
        {"four-octave digit row", true, 0, '7', 0, "7g"},
        {"four-octave upper row", true, 0, 'U', 0, "7"},
        {"four-octave middle row", true, 0, 'A', 0, "1d"},
        {"four-octave lower row", true, 0, 'M', 0, "7dd"},
        {"rest", false, 0, '0', 0, "0"},
        {"drum cross", true, 0, '8', 0, "drum"},
        {"Shift+X is the drum cross", false, 0, 'X', ssShift, "drum"},
        {"Shift+Q is no note", false, 0, 'Q', ssShift, "none"},
        {"Ctrl+Q is no note", false, 0, 'Q', ssCtrl, "none"},
        {"Shift+8 is no note", false, 0, '8', ssShift, "none"},
        {"an unmapped key", false, 0, 'K', 0, "none"},
        {"keypad 0", false, 0, VK_NUMPAD0, 0, "5d"},
        {"keypad point", true, 0, VK_DECIMAL, 0, "6d"},
        {"keypad Enter after remapping", false, 0, VK_F13, 0, "7d"},
        {"keypad 5", false, 0, VK_NUMPAD5, 0, "5"},
        {"keypad 8", false, 0, VK_NUMPAD8, 0, "1g"},
        {"keypad plus", false, 0, VK_ADD, 0, "3g"},
        {"keypad star", false, 0, VK_MULTIPLY, 0, "0"},
        {"Alt+NumLock", false, 0, VK_NUMLOCK, ssAlt, "4g"},
        {"Alt+keypad slash", false, 0, VK_DIVIDE, ssAlt, "5g"},
        {"Alt+keypad star", true, 0, VK_MULTIPLY, ssAlt, "6g"},
        {"Alt+keypad minus", false, 0, VK_SUBTRACT, ssAlt, "7g"},
        {"keypad slash without Alt", false, 0, VK_DIVIDE, 0, "none"},
        {"shift down: J", false, -1, 'J', 0, "7d"},
        {"shift down: four-octave Z", true, -1, 'Z', 0, "1ddd"},
        {"shift up: keypad 9", false, 1, VK_NUMPAD9, 0, "2gg"},
        {"shift up: four-octave 7", true, 1, '7', 0, "7gg"},
        {"shift up moves a rest too", false, 1, '0', 0, "0g"},
        {"shift down moves the drum cross too", false, -1, '8', 0, "drumd"},
        {"shift leaves no pitch alone", false, 1, 'K', 0, "none"},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GetApplicationOptions().General.KeyDefine.bNoteKeysHaveFourOctave = c.bFourOctave;
        // The guard lives for one pass of the loop, so the shift is put back before the next row
        // sets its own.
        const TOctaveShiftScope shift(c.OctaveShift);
        EXPECT_EQ(PitchOfKey(c.Key, c.Shift), QString::fromLatin1(c.Pitch));
    }
}

TEST(NoteKeysTest, OctaveShiftCyclesDownUpNone)
{
    const TOctaveShiftScope shift(0);
    NoteKeyOctaveShift_Cycle();
    EXPECT_EQ(NoteKeyOctaveShift_Get(), -1);
    NoteKeyOctaveShift_Cycle();
    EXPECT_EQ(NoteKeyOctaveShift_Get(), 1);
    NoteKeyOctaveShift_Cycle();
    EXPECT_EQ(NoteKeyOctaveShift_Get(), 0);
    // 5 lies outside the range -1 to 1 that the cycle runs through and must not be stored; the
    // shift reads 0, as it did before the call.
    NoteKeyOctaveShift_Set(5);
    EXPECT_EQ(NoteKeyOctaveShift_Get(), 0);
}

// With NumLock off, Windows reports keypad digits as navigation keys, and only the extended flag
// tells the two apart: the navigation block has it, the keypad does not. Enter is the other way
// round, the extended one being on the keypad.
TEST(NoteKeysTest, KeypadKeysAreRemappedAndNoteRepeatsSwallowed)
{
    struct TCase {
        const char* Name;
        uint32_t Msg;
        uint16_t Key;
        bool bExtended;
        bool bAutoRepeat;
        uint16_t NewKey;
        int32_t Result;
    };
    // A swallowed repeat has key 0 and result 1. That needs three things at once: a key-down
    // message, the repeat flag and a note key, so a held arrow still repeats and a key-up passes.
    // A message that is neither key-down nor key-up keeps its key, even for VK_HOME without the
    // extended flag.
    const TCase cases[] = {
        {"held note key", WM_KEYDOWN, 'Q', false, true, 0, 1},
        {"held arrow key", WM_KEYDOWN, VK_LEFT, true, true, VK_LEFT, 0},
        {"key up is never a repeat", WM_KEYUP, 'Q', false, true, 'Q', 0},
        {"keypad 5 with NumLock off", WM_KEYDOWN, VK_CLEAR, false, false, VK_NUMPAD5, 0},
        {"keypad Enter", WM_KEYDOWN, VK_RETURN, true, false, VK_F13, 0},
        {"main Enter", WM_KEYDOWN, VK_RETURN, false, false, VK_RETURN, 0},
        {"keypad 7 with NumLock off", WM_KEYDOWN, VK_HOME, false, false, VK_NUMPAD7, 0},
        {"Home of the navigation block", WM_KEYDOWN, VK_HOME, true, false, VK_HOME, 0},
        {"keypad 9", WM_KEYUP, VK_PRIOR, false, false, VK_NUMPAD9, 0},
        {"keypad 3", WM_KEYDOWN, VK_NEXT, false, false, VK_NUMPAD3, 0},
        {"keypad 1", WM_KEYDOWN, VK_END, false, false, VK_NUMPAD1, 0},
        {"keypad 4", WM_KEYDOWN, VK_LEFT, false, false, VK_NUMPAD4, 0},
        {"keypad 8", WM_KEYDOWN, VK_UP, false, false, VK_NUMPAD8, 0},
        {"keypad 6", WM_KEYDOWN, VK_RIGHT, false, false, VK_NUMPAD6, 0},
        {"keypad 2", WM_KEYDOWN, VK_DOWN, false, false, VK_NUMPAD2, 0},
        {"keypad 0", WM_KEYDOWN, VK_INSERT, false, false, VK_NUMPAD0, 0},
        {"keypad point", WM_KEYDOWN, VK_DELETE, false, false, VK_DECIMAL, 0},
        {"Delete of the navigation block", WM_KEYDOWN, VK_DELETE, true, false, VK_DELETE, 0},
        {"another message", 0, VK_HOME, false, true, VK_HOME, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecKeyMessage message;
        message.Msg = c.Msg;
        message.Key = {c.Key, c.bExtended, c.bAutoRepeat};
        RemapKeypadKeys(message);
        EXPECT_EQ(message.Key.Key, c.NewKey);
        EXPECT_EQ(message.Result, c.Result);
    }
}

// The road of a key from the Qt event to the pitch.
QString PitchOfKeyEvent(const QKeyEvent& AEvent)
{
    TrecKeyMessage message = KeyMessageFromKeyEvent(&AEvent);
    RemapKeypadKeys(message);
    // This must come before the lookup, since a swallowed message no longer holds the key that was
    // pressed.
    if (message.Result != 0)
        return QStringLiteral("swallowed");
    return PitchOfKey(message.Key.Key, ShiftStateFromQtModifiers(AEvent.modifiers()));
}

TEST(NoteKeysTest, QtKeyEventsReachThePitch)
{
    const TDrawingGlobalsScope globals;
    const TOctaveShiftScope shift(0);
    // Qt reports keypad 4 without NumLock as the left arrow plus the keypad modifier. The modifier
    // has to end up as a missing extended flag, so that VK_LEFT becomes VK_NUMPAD4 and gives "4".
    const QKeyEvent keypad4(QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(PitchOfKeyEvent(keypad4), QStringLiteral("4"));
    // For Enter the same modifier must set the extended flag instead: VK_RETURN becomes VK_F13,
    // which is 7d.
    const QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(PitchOfKeyEvent(keypadEnter), QStringLiteral("7d"));
    // The last argument marks the event as an auto-repeat.
    const QKeyEvent heldQ(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QString(), true);
    EXPECT_EQ(PitchOfKeyEvent(heldQ), QStringLiteral("swallowed"));
    const QKeyEvent altSlash(QEvent::KeyPress, Qt::Key_Slash, Qt::KeypadModifier | Qt::AltModifier);
    EXPECT_EQ(PitchOfKeyEvent(altSlash), QStringLiteral("5g"));
}

} // namespace
