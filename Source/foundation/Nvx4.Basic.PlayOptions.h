#pragma once
// How a score is played: per MIDI channel the program (voice), volume,
// expression, controller and extra transposition, a set of effects, the
// metronome and the drum characters that turn percussion characters into
// drum notes, and the playback-buffer options that the application options
// store.
//
// Each channel record has a short text form, the play code: a key, "=" and a
// value ("V=钢琴", "YG=90", "C5=7/100", "E=OD+J100/20/3"). The key names the
// record by its letter and the channels by its suffix: none for all 16, "M"
// for the parts 0..7, "A" for the accompaniment channel 8, "D" for the
// dual-voice channel 10, "G" for the drum channel 9 (volume, expression and
// controller only) and "1".."16" for one channel. Keys are compared exactly;
// an unknown key, or a value out of range, sets nothing. Reading a code first
// sets the record to "not set", so each code gives a record holding only what
// it sets; codes are combined with Merge.
//
// Channel 9 is the drum channel, 8 the accompaniment and attached-branch
// channel, 10 the dual-voice channel and 0..7 the parts.

#include "MidiGloable.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.RawImage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t DrumChannel = MidiPercussionChannel;
constexpr int32_t AccompChannel = 8;
constexpr int32_t DualVoiceChannel = 10;

// Splits a play code at its "=" (a brace group is never split), both parts
// trimmed; false when there is no key and value.
bool PlayCode_Split(const QString& ACode, QString& AKey, QString& AValue);
// The channels that AKey selects for the record letter ALetter; "G" (the drum
// channel) only when bWithDrumKey. false for any other key.
bool PlayCode_GetChannels(const QString& AKey, QChar ALetter, bool bWithDrumKey,
                          std::array<bool, MidiChannelCount>& AChannels);

// ---------------------------------------------------------------------------
// Voice groups and names
// ---------------------------------------------------------------------------

// The voice groups of the play window ("钢琴" 0 .. "葫芦丝" 127).
constexpr int32_t VoiceGroup2Count = 13;
QString VoiceGroup2_GetName(int32_t AGroupIndex);

// The short names of the drums the drum characters are written with.
struct TrecNvx5DrumShortName {
    uint8_t Note;
    const char16_t* ShortName;
    const char16_t* Alias; // empty for none
};
constexpr int32_t DrumShortNameCount = 15;
const TrecNvx5DrumShortName& DrumShortName_Get(int32_t AIndex);

// ---------------------------------------------------------------------------
// Channel records (16 entries each, indexed by MIDI channel)
// ---------------------------------------------------------------------------

// The program of each channel: -1 not set, 0..127.
struct TrecNvx5Voice {
    std::array<int32_t, MidiChannelCount> Programs{};

    TrecNvx5Voice() { SetToInvalid(); }
    // Keys "V", "VM", "VA", "VD", "V1".."V16"; the value a program by
    // GetGMProgramFromShortName. Channel 9 is never set. true when the code
    // set something.
    bool FromABCText_SingleItem(const QString& ABCText);
    // "V%d=%d" for every set channel (both counted from 1), joined by ",".
    QString ToABCText() const;
    void SetToDefault();
    void SetToInvalid();
    // At least one channel set.
    bool IsValid() const;
    void Merge(const TrecNvx5Voice& Another);
    // -1 outside 0..15.
    int32_t GetPartVoice(int32_t APartIndex) const;
    // Ignored unless the index is 0..15 and the program 0..127.
    void SetPartVoice(int32_t APartIndex, int32_t AVoice);
    int32_t GetMelodyVoice() const { return Programs[0]; }
    int32_t GetAccompVoice() const { return Programs[AccompChannel]; }
    // Channel 8, for a program 0..127.
    void SetAttachBranchVoice(int32_t AProgram);
    // Every channel but 8 and 9, for a program 0..127.
    void SetMelodyFromVoice_AllChannel(int32_t AVoice);
    // The same with the program of a voice group (0..12).
    void SetToVoiceGroup2_Melody(int32_t Group2Index);
    // Every channel not set, then channel ch gets AProgram.
    void InitializeForVoiceChange(int32_t ch, int32_t AProgram);
    void InitializeForVoiceChange_FirstPart(int32_t AProgram) { InitializeForVoiceChange(0, AProgram); }
    // The program of a voice group; -1 outside 0..12.
    static int32_t GetVoiceFromVoiceGroup(int32_t AGroupIndex);
    // The voice group of channel 0's (channel 8's) program; -1 for none.
    int32_t GetVoiceGroup2_Melody_SingleChannel() const;
    int32_t GetVoiceGroup2_Accomp_SingleChannel() const;
    // "12" gives 11 (1..128 only); a voice-group name its program; else the
    // first General MIDI program whose name contains the text; else -1.
    static int32_t GetGMProgramFromShortName(const QString& AShortName);
    // "38" gives 37 ("0" gives 0; above 128 or negative -1); a drum short
    // name or alias its note; else the first percussion name containing the
    // text; else -1.
    static int32_t GetGMDrumProgramFromShortName(const QString& AShortName);
    // The first drum short name of the note, else its percussion name; empty
    // outside 0..127.
    static QString GetShortNameFromProgram_ForGMDrum(int32_t AProgram);
};

// The volume of each channel: -1 not set, 0..127.
struct TrecNvx5Volume {
    std::array<int32_t, MidiChannelCount> Values{};

    TrecNvx5Volume() { SetToInvalid(); }
    // Keys "Y", "YM", "YA", "YD", "YG", "Y1".."Y16"; an integer 0..127.
    bool FromABCText_SingleItem(const QString& ABCText);
    // "Y%d=%d" for every set channel (channel counted from 1), joined by ",".
    QString ToABCText() const;
    // All 100.
    void SetToDefault();
    void SetToInvalid();
    bool IsValid() const;
    void Merge(const TrecNvx5Volume& Another);
    // A set channel below 31.
    bool VolumeTooLow() const;
};

// The expression (controller 11) of each channel: -1 not set, 0..127.
struct TrecNvx5Expression {
    std::array<int32_t, MidiChannelCount> Values{};

    TrecNvx5Expression() { SetToInvalid(); }
    // Keys "B", "BM", "BA", "BD", "BG", "B1".."B16"; an integer 0..127.
    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid();
    bool IsValid() const;
    void Merge(const TrecNvx5Expression& Another);
    // All 16 channels, for a value 0..127.
    void InitializeAllChannel(int32_t AValue);
    // Channels 0 and 10 only, the others not set.
    void InitializeMelodyChannel(int32_t AValue);
};

// Extra semitones of each channel: 999 not set, -24..24.
struct TrecNvx5ExtraTranspose {
    static constexpr int32_t NotSet = 999;
    std::array<int32_t, MidiChannelCount> Values{};

    TrecNvx5ExtraTranspose() { SetToInvalid(); }
    // Keys "K", "KM", "KA", "KD", "K1".."K16"; an integer -24..24.
    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid();
    bool IsValid() const;
    void Merge(const TrecNvx5ExtraTranspose& Another);
    // 0 for the drum channel, a channel outside 0..15 or a value out of range.
    int32_t GetExtraTranspose(int32_t ch) const;
};

// One controller change: number and value, 255 each when not set.
struct TrecNvx5ControllerValue {
    uint8_t Number = 255;
    uint8_t Value = 255;

    bool IsValid() const { return Number <= 127 && Value <= 127; }
};

struct TrecNvx5Controller {
    std::array<TrecNvx5ControllerValue, MidiChannelCount> Values{};

    TrecNvx5Controller() { SetToInvalid(); }
    // Keys "C", "CM", "CA", "CD", "CG", "C1".."C16"; the value "number/value",
    // both 0..127.
    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid();
    bool IsValid() const;
    void Merge(const TrecNvx5Controller& Another);
};

// ---------------------------------------------------------------------------
// Effects ("E=" with sub-items joined by "+")
// ---------------------------------------------------------------------------

// "OU" an octave up, "OD" down, "O0" off.
struct TrecNvx5EffectItem_Octave {
    bool bValid = false;
    bool bEnabled = false;
    bool bDown = false;

    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid() { *this = TrecNvx5EffectItem_Octave(); }
    bool IsValid() const { return bValid; }
    void Merge(const TrecNvx5EffectItem_Octave& Another);
    // 0 unless valid and enabled; then -12 down, +12 up.
    int32_t GetTranspose() const;
};

// "D" the dual voice on channel 10, "D0" off.
struct TrecNvx5EffectItem_DualVoice {
    bool bValid = false;
    bool bEnabled = false;

    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid() { *this = TrecNvx5EffectItem_DualVoice(); }
    bool IsValid() const { return bValid; }
    bool IsValidAndEnable() const { return bValid && bEnabled; }
    void Merge(const TrecNvx5EffectItem_DualVoice& Another);
};

// An expression ramp "J<start>/<end>/<seconds>": from StartValue to EndValue
// over Duration seconds (0.1..12).
struct TrecNvx5EffectItem_JianQiangRuo {
    uint8_t StartValue = 255;
    uint8_t EndValue = 255;
    float Duration = -1;

    bool FromABCText_SingleItem(const QString& ABCText);
    // 127 to 127 over 4 s.
    void SetToDefault();
    void SetToInvalid() { *this = TrecNvx5EffectItem_JianQiangRuo(); }
    bool IsValid() const;
    void Merge(const TrecNvx5EffectItem_JianQiangRuo& Another);
    // "E=J%d/%d/%.1f".
    QString ToABCText() const;
    // The ramp sampled about every AInterval seconds: n = round(Duration /
    // AInterval) steps (at least one) and n + 1 points; one point when start
    // equals end; nothing when not valid.
    void GetExpressionArray(float AInterval, std::vector<float>& TimeArray, std::vector<uint8_t>& ValueArray) const;
};

// "M<seconds>": silent, then back to full expression (0..12 s).
struct TrecNvx5EffectItem_Mute {
    float Duration = -1;

    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid() { *this = TrecNvx5EffectItem_Mute(); }
    bool IsValid() const;
    void Merge(const TrecNvx5EffectItem_Mute& Another);
    // (0 s, 0) and (Duration - 0.05 s, 127); nothing when not valid.
    void GetExpressionArray(std::vector<float>& TimeArray, std::vector<uint8_t>& ValueArray) const;
};

struct TrecNvx5Effect {
    TrecNvx5EffectItem_Octave Value_Octave;
    TrecNvx5EffectItem_DualVoice Value_DualVoice;
    TrecNvx5EffectItem_JianQiangRuo Value_JianQiangRuo;
    TrecNvx5EffectItem_Mute Value_Mute;

    // Key "E" only; each sub-item goes to the first kind that accepts it,
    // unknown sub-items are skipped.
    bool FromABCText_SingleItem(const QString& ABCText);
    void SetToInvalid() { *this = TrecNvx5Effect(); }
    bool IsValid() const;
    // Item by item where Another's item is valid.
    void Merge(const TrecNvx5Effect& Another);
};

// ---------------------------------------------------------------------------
// MIDI note items
// ---------------------------------------------------------------------------

struct TrecMidiDataBufferItem {
    std::vector<uint8_t> Notes;
    uint8_t vel = 0;
    float AtTime_4th = 0;
    float Duration_4th = 0;

    // Ignored unless 0..127.
    void AddNote(int32_t ANote);
    // At least one note, start >= 0 and a positive duration.
    bool IsValid() const;
    void SetToInvalid() { *this = TrecMidiDataBufferItem(); }
    // One note 1 with velocity 1.
    void SetToRest();
};

struct TrecMidiDataBufferItems {
    std::vector<TrecMidiDataBufferItem> Value;

    void AddItem(const TrecMidiDataBufferItem& AItem) { Value.push_back(AItem); }
    void Clear() { Value.clear(); }
    bool IsEmpty() const { return Value.empty(); }
    // Adds the crash cymbal (note 57) to the first item when it lacks it.
    void InsertCrash();
};

// ---------------------------------------------------------------------------
// Metronome
// ---------------------------------------------------------------------------

struct TrecNvx5MakeBufferOptions_MetronomeData {
    bool bEnable = true;
    bool bUseJazzForMetronome = false;
    uint8_t Note_First = 77;
    uint8_t Note_Other = 76;
    uint8_t Jazz_Note_Bass = 35;
    uint8_t Jazz_Note_HiHat = 42;
    uint8_t Jazz_Note_Snare = 38;
    bool bWithPrepareBeat = false;

    // "Metronome1".."Metronome8", "Jazz1".."Jazz8", "Metronome/<first>/<other>"
    // or "Jazz/<bass>/<hi-hat>/<snare>"; true when the result is usable.
    bool FromABCText(const QString& ABCText);
    void SetToDefault() { *this = TrecNvx5MakeBufferOptions_MetronomeData(); }
    void SetToInvalid();
    // Not enabled, or a note of its kind outside 0..127.
    bool IsInvalid() const;
    // The presets 0..7; another type changes nothing.
    void SetToSimpleMetronomeType(int32_t AType);
    void SetToJazzType(int32_t AType);
    // The clicks of one pass of MaxDuration quarters, each a quarter of a
    // quarter long.
    TrecMidiDataBufferItems GetMidiBufferItems(const TrecNvx4Meter& AMeter, float MaxDuration, uint8_t Vel) const;
    // The drums of eighth step BeatPos_8th: Voice1 bass or snare, Voice2 the
    // hi-hat, -1 for none.
    void GetPercussVoiceFromBeatPos_ForJazz(int32_t BeatPos_8th, const TrecNvx4Meter& AMeter, int32_t& Voice1,
                                            int32_t& Voice2) const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// ---------------------------------------------------------------------------
// Drum characters
// ---------------------------------------------------------------------------

// One custom drum character: up to 4 bytes of text (GB18030, so two Chinese
// characters or up to four Latin letters) and up to three notes.
struct TrecNvx5MakeBufferOptions_DrumChar_Custom_Item {
    static constexpr int32_t MaxCharsBytes = 4;
    QString FChars;
    std::array<int32_t, 3> FVoices{-1, -1, -1};

    void Initialize(const QString& AChars, int32_t Voice1, int32_t Voice2, int32_t Voice3);
    void SetToInvalid() { *this = TrecNvx5MakeBufferOptions_DrumChar_Custom_Item(); }
    // Characters and a first note 0..127.
    bool IsValid() const;
    // Fills the first free slot; a fourth voice is ignored.
    void AddVoice(int32_t AVoice);
    // "动=36+43": the characters, "=" and up to three voices, each a note
    // number counted from 1 or a drum name; an unknown name ends the list.
    bool FromText(const QString& AText);
    // "%s=%s", the voices by short name (bUseText) or number counted from 1;
    // empty when not valid.
    QString ToText(bool bUseText) const;
    // The notes 0..127 in order.
    std::vector<uint8_t> GetVoices() const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx5MakeBufferOptions_DrumChar_Custom_Items {
    static constexpr int32_t ItemCount = 32;
    std::array<TrecNvx5MakeBufferOptions_DrumChar_Custom_Item, ItemCount> Items{};

    void Clear();
    // Into the first unused item; nothing when all are used.
    void AddItem(const TrecNvx5MakeBufferOptions_DrumChar_Custom_Item& AItem);
    void AddItem(const QString& AChars, int32_t Voice1, int32_t Voice2, int32_t Voice3);
    // One item per line, up to the first line that is not an item.
    void FromText(const QString& AText);
    // Each item by short names and CR LF, up to the first unused item.
    QString ToText() const;
    // The notes of the first item whose characters equal AChars; empty for none.
    std::vector<uint8_t> GetVoicesFromChars(const QString& AChars) const;
    // The 14 built-in characters (动, 大, 次, ...).
    void SetToDefault();
};

struct TrecNvx5MakeBufferOptions_DrumChar {
    uint8_t NoteForX = 65;
    TrecNvx5MakeBufferOptions_DrumChar_Custom_Items CustomDrumCharItems;

    TrecNvx5MakeBufferOptions_DrumChar() { SetToDefault(); }
    void SetToDefault();
    // The notes of a drum character: for the core font's accordion chords
    // (U+F148..U+F14E) the chord's triad, or its root alone when the
    // application option asks for it, on a melodic channel; for another
    // core-font character NoteForX; for a text character the custom item's
    // notes, else NoteForX.
    std::vector<uint8_t> GetVoices(bool bInternal, const QString& AChars, int32_t ATranspose,
                                   bool& bChannelIsDrum) const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// ---------------------------------------------------------------------------
// Playback-buffer options (stored in the application options file)
// ---------------------------------------------------------------------------

struct TrecNvx5MakeBufferOptions {
    static constexpr int32_t ImageSize = 804;

    int32_t FAccompVoice = 0;
    TrecNvx5Voice InitVoice;
    TrecNvx5Volume InitVolume;
    bool bWithZhuangShiYin = true;
    bool bInsertMeter = true;
    bool bWithRepeat = true;
    int32_t PartIndexOfSolo = -1;
    bool bWithSlur = true;
    bool bShortenDuration = true;
    bool bWithAttachBranch = true;
    bool bWithLongRest = false;
    bool bWithRepeatNoCount = false;
    bool bWithComplexPlay = true;
    uint8_t VelocityForMelody = 100;
    uint8_t VelocityForAccomp = 100;
    uint8_t VelocityForMetronome = 100;
    TrecNvx5MakeBufferOptions_MetronomeData Metronome;
    TrecNvx5MakeBufferOptions_DrumChar Drums;

    TrecNvx5MakeBufferOptions() { SetToDefault(); }
    void SetToDefault() { SetToDefault_ForPlay(); }
    void SetToDefault_ForPlay();
    // Off for a score export: shortened durations, slurs, ornaments, repeats,
    // attached branches, complex play marks and the metronome with its count-in.
    void SetupSomeParamsForMakeScore();
    // No solo part.
    void InitializeSoloPart() { PartIndexOfSolo = -1; }
    void SetMelodyVoiceFromVoice(int32_t AVoice);
    // For 0..127: FAccompVoice and channel 8 of InitVoice.
    void SetAccompVoiceFromVoice(int32_t AVoice);
    void SetAccompVoiceFromVoiceGroup2(int32_t AVoiceGroup2);
    // A melody, accompaniment or metronome velocity below 31.
    bool VelocityTooLow() const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};
