#pragma once
// The MIDI-level values the score and playback share: the time signature of
// the MIDI layer, a bank-and-program patch, the system mode a MIDI file
// switches its player into, and the names shown for the 128 General MIDI
// programs (the last four replaced by Chinese instruments) and for the
// percussion notes.

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// The channels of one MIDI port.
inline constexpr int32_t MidiChannelCount = 16;
// The General MIDI percussion channel.
inline constexpr int32_t MidiPercussionChannel = 9;

struct TTact {
    int32_t FenZi = 4;
    int32_t FenMu = 4;

    static TTact Create(int32_t AFenZi, int32_t AFenMu) { return {AFenZi, AFenMu}; }
    void Initialize(int32_t AFenZi, int32_t AFenMu)
    {
        FenZi = AFenZi;
        FenMu = AFenMu;
    }
    void SetToDefault() { Initialize(4, 4); }
    // 0 for a denominator of 0.
    float Get4thPerBeat() const;
    float Get4thPerMeasure() const;
    // Measures per millisecond at ATempo quarter notes per minute, in the
    // precision of ATempo; 0 for a meter of 0 quarters.
    template <typename TReal>
    TReal GetMeasuresPerMs(TReal ATempo) const
    {
        const TReal quarters = Get4thPerMeasure();
        return quarters > 0 ? ATempo / TReal(60000) / quarters : TReal(0);
    }
};

struct TPatch {
    uint8_t Bank_MSB = 0;
    uint8_t Bank_LSB = 0;
    uint8_t ProgramNum = 0;
};

// MSB x 65536 + LSB x 256 + program.
void IntegerToPatch(int32_t AValue, TPatch& APatch);
int32_t PatchToInteger(const TPatch& APatch);

enum TMidiSystemMode : uint8_t { msmWindows, msmGM, msmXG, msmGS };

// The system-exclusive messages that reset a player into a mode.
inline constexpr std::array<uint8_t, 6> SysEx_GMSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
inline constexpr std::array<uint8_t, 9> SysEx_XGSystemOn = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
inline constexpr std::array<uint8_t, 11> SysEx_GSReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                                          0x00, 0x7F, 0x00, 0x41, 0xF7};

// The mode a system-exclusive message selects; XG and GS messages are
// recognised with any device number (the third byte).
TMidiSystemMode GetMidiSystemModeFromSysEx(std::span<const uint8_t> AMessage);

// The display name, "#125 二胡" with the number; empty outside 0..127.
QString GetGMProgramName(int32_t AProgram, bool bWithNumber);
// The same for a percussion note (0..127); a note without a name shows
// only its number.
QString GetGMDrumName(int32_t ANote, bool bWithNumber);
// The whole table entries the names are searched in (the display name, and
// for most the General MIDI name after it); empty outside 0..127 and for a
// percussion note without a name.
QString GetGMProgramTableEntry(int32_t AProgram);
QString GetGMDrumTableEntry(int32_t ANote);
// Programs 120..127 (taken as a signed byte), which the voice dialog disables.
bool IsGMSoundEffectProgram(int32_t AProgram);
