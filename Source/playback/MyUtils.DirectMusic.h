#pragma once
// The second way out for playback's MIDI: one output port on the built-in
// software synthesizer, with its own instrument collection (a soundfont, by
// default the system's General MIDI one), reverb, volume and audio latency.
// Its channel operations mirror those of TMidiOut so that the melody driver
// can use either; unlike TMidiOut it keeps no channel-status table. Every
// operation does nothing (or answers false or 0) while the port is not open;
// no message is shown. GUI thread only (a worker may send notes: the
// synthesizer is thread-safe).

#include "MidiOut.h"
#include "MyUtils.SoftSynth.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum TWaveReverbType : uint8_t { wrtNone, wrtLittle, wrtNormal, wrtBig, wrtLarge };

// What a port is called.
struct TDirectMusicPortCaps {
    QString Name;
};

struct TAllDirectMusicPortCaps {
    static constexpr int32_t MaxPorts = 24;
    int32_t OutputPortCount = 0;
    int32_t InputPortCount = 0;
    std::array<TDirectMusicPortCaps, MaxPorts> OutputPortCaps;
    std::array<TDirectMusicPortCaps, MaxPorts> InputPortCaps;
};

// One instrument of the loaded collection. Patch: bank MSB in bits 16..23,
// bank LSB in bits 8..15, program in bits 0..7; a drum kit also has bit 31.
struct TDLSInstrumentInfo {
    static constexpr int32_t MaxNameLength = 32;
    uint32_t index = 0; // the order the collection lists it in
    uint32_t Patch = 0;
    QString name;
};

struct TAllDLSInstrumentInfo {
    static constexpr int32_t MaxInstruments = 300;
    std::vector<TDLSInstrumentInfo> Items;

    int32_t GetInstrumentCount() const { return static_cast<int32_t>(Items.size()); }
    // Appends while fewer than MaxInstruments are held.
    void AddItem(const TDLSInstrumentInfo& AItem);
    void Clear() { Items.clear(); }
};
// The instruments of the collection loaded last.
TAllDLSInstrumentInfo& AllDLSInstrumentInfo();

// The Waves-style reverb parameters of the port.
struct TWaveReverbParams {
    float fInGain = 0.0f;           // dB
    float fReverbMix = -10.0f;      // dB; -96 or less is no reverb
    float fReverbTime = 1000.0f;    // ms
    float fHighFreqRTRatio = 0.001f;
};

class TQkDirectMusic {
public:
    static constexpr float NoReverbMix = -96.0f;

    // Lists the one output port (the synthesizer); opens nothing yet.
    TQkDirectMusic();
    // Closes the port and empties the instrument table.
    ~TQkDirectMusic();
    TQkDirectMusic(const TQkDirectMusic&) = delete;
    TQkDirectMusic& operator=(const TQkDirectMusic&) = delete;

    const TAllDirectMusicPortCaps& GetAllPortCaps() const { return AllPortCaps; }
    // The index of the default output port, -1 when none exists.
    int32_t DefaultOutputPortIndex() const;
    // Opens the port of the output list: the synthesizer with its stored
    // reverb, volume and latency, its audio output started (a machine
    // without sound keeps it silent). false for an index outside the list.
    bool OpenOutputPort(int32_t OutputPortIndex);
    // Does nothing; true.
    bool CloseOutputPort() { return true; }
    int32_t GetCurrOutputPortIndex() const { return FCurrOutputPortIndex; }
    bool GetActive() const { return FActive; }
    // Starts or stops the sound of the open port.
    void SetActive(bool AValue);
    bool GetCurrOutputPortActive() const { return FCurrOutputPortAcitve; }
    void SetCurrOutputPortActive(bool AValue);

    // Sends a channel message to the port; 1 on success, 0 without a port.
    int32_t SendShortMsg(uint8_t Status, uint8_t data1, uint8_t data2);
    // Remembers the note as the channel's last one.
    void MidiOut_NoteOn(uint8_t ch, uint8_t NoteIndex, uint8_t Velocity);
    void MidiOut_NoteOff(uint8_t ch, uint8_t NoteIndex);
    void MidiOut_Controller(uint8_t ch, uint8_t Controller, uint8_t Value);
    void MidiOut_MainVolume(uint8_t ch, uint8_t Value);            // controller 7
    void MidiOut_Controller_Expression(uint8_t ch, uint8_t Value); // controller 11
    void MidiOut_Controller_Reset(uint8_t ch);                     // controller 121
    void MidiOut_AllNotesOff(uint8_t ch);                          // controller 123
    // Bank MSB, bank LSB, program change; the patch is remembered.
    void MidiOut_PatchChange(uint8_t ch, const TPatch& Patch);
    // The same from a patch packed as ChannelPatch_Pack.
    void MidiOut_PatchChange_2(uint8_t ch, int32_t Patch);
    // A patch change to bank 0/0.
    void MidiOut_ProgramChange(uint8_t ch, uint8_t ProgramNo);
    // The bare program change.
    void MidiOut_ProgramChange_0(uint8_t ch, uint8_t ProgramNo);
    // Per channel: volume, patch, expression of the record.
    void SetUsefulChannelStatus_AllChannel(PUsefulChannelStatus_AllChannel APStatus);
    // The packed patch last set on a channel (0..15).
    int32_t GetChannelPatch(uint8_t ch) const { return ChannelPatches[ch & 0x0F]; }
    uint8_t GetChannelLastNote(uint8_t ch) const { return ChannelLastNote[ch & 0x0F]; }

    // Port volume in hundredths of a decibel: gain 0.2 x 10^(v / 2000).
    bool SetDMusVolume(int32_t Volume);
    // Milliseconds; setting them restarts the audio output with periods of
    // 44.1 x period frames and max(2, ceil(latency / period)) periods.
    uint32_t GetPortWriteLatency() const { return FWriteLatency; }
    void SetPortWriteLatency(uint32_t AValue);
    uint32_t GetPortWritePeriod() const { return FWritePeriod; }
    void SetPortWritePeriod(uint32_t AValue);
    // false without an open port.
    bool GetPortWaveReverbParams(TWaveReverbParams& AParams) const;
    bool SetPortWaveReverbParams(const TWaveReverbParams& AParams);
    TWaveReverbType GetWaveReverb_Long() const { return FWaveReverb_Long; }
    // Stores the type and sets the port's reverb mix and time from its row.
    void SetWaveReverb_Long(TWaveReverbType AValue);

    // Loads the collection of AFileName (empty: the default General MIDI
    // soundfont) into the port and lists its instruments, sorted by patch,
    // in the global table. false for a missing file or without a port.
    bool LoadDLSFromFile(const QString& FileName);

    // The synthesizer behind the open port (nullptr when none), for
    // rendering without an audio output.
    TSoftSynth* GetSoftSynth() const { return FSynth.get(); }

private:
    void ApplyAudioBuffer();
    void ApplyReverb();

    int32_t FCurrOutputPortIndex = -1;
    bool FActive = false;
    bool FCurrOutputPortAcitve = false;
    TWaveReverbType FWaveReverb_Long = wrtNormal;
    TWaveReverbParams FReverbParams;
    uint32_t FWriteLatency = 60;
    uint32_t FWritePeriod = 20;
    std::unique_ptr<TSoftSynth> FSynth; // the open output port
    std::array<int32_t, MidiChannelCount> ChannelPatches{};
    std::array<uint8_t, MidiChannelCount> ChannelLastNote{};
    TAllDirectMusicPortCaps AllPortCaps;
};
