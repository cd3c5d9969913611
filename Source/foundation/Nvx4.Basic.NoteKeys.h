#pragma once
// Typing notes with the computer keyboard. Each of the three letter rows and
// the digit row stands for the seven scale degrees of one octave, and the
// numeric keypad is laid out as a second, one-handed note keyboard. Which
// octave a row gives depends on the application option of the four-octave
// layout; the keyboard octave shift moves every typed note one octave down
// or up for the rest of the run. What happens with the pitch is up to the
// key handler of the editing window; the pitch dialog uses the same map.
//
// Keys are Windows virtual-key codes as MyUtils.KeyCodes maps them.

#include "MyUtils.KeyCodes.h"
#include "Nvx4.Basic.Common.h"

#include <cstdint>

// The pitch of a note key. Pitch is invalid for a key the map does not name
// with exactly the modifier set Shift; a valid pitch then takes the octave
// shift (octaves stop at -3 and 3; rests and drum pitches shift too).
void GetPitchFromNoteKey(uint16_t Key, TShiftState Shift, TrecNvx4Pitch& Pitch);

// The keyboard octave shift: 0 none, -1 one octave down, +1 one octave up.
int32_t NoteKeyOctaveShift_Get();
// Values outside -1..1 give 0. Answers the previous shift.
int32_t NoteKeyOctaveShift_Set(int32_t AShift);
// none -> one octave down -> one octave up -> none.
void NoteKeyOctaveShift_Cycle();

// The filter of the score view's window procedure, run on every message
// before it is handled. A key-down auto-repeat of any key but the four
// arrows is swallowed (Key 0, Result 1), so holding a note key gives one
// note. Otherwise the keypad keys that arrive as navigation keys (NumLock
// off) become keypad digits, the keypad 5 (VK_CLEAR) VK_NUMPAD5 and the
// keypad Enter VK_F13. Other messages pass unchanged.
void RemapKeypadKeys(TrecKeyMessage& Message);
