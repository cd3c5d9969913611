#pragma once
// The built-in software synthesizer: one FluidSynth synthesizer at 44.1 kHz
// playing a General MIDI soundfont (by default the system's), heard through
// the first audio output that opens (PipeWire, PulseAudio, then ALSA; never
// JACK) or through none, in which case Render hands the samples to the caller.
// The MIDI output's default device and the DirectMusic-style port both play
// through it. Problems (no soundfont, no audio output) are answered by
// results, never by exceptions; without them the synthesizer stays silent.
//
// FluidSynth's own API is thread-safe, so a note sent from a worker reaches
// the audio thread safely; the object itself is created and destroyed on one
// thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// How a synthesizer is set up when it is created.
struct TSoftSynthSetup {
    // The soundfont loaded by default; empty means the system's General MIDI
    // soundfont (SoftSynth_SystemSoundFontFile).
    QString SoundFontFile;
    // The audio outputs tried in order; empty means none (render only).
    QStringList AudioDrivers{QStringLiteral("pipewire"), QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
};

// The set-up that the MIDI output's synthesizer and the DirectMusic-style
// port are created with; tests change it through a scope that restores it.
TSoftSynthSetup& SoftSynthSetup();
// The folder of the system's soundfonts.
QString SoftSynth_SoundFontFolder();
// "default-GM.sf2" in the soundfont folder, else "TimGM6mb.sf2" beside it;
// the first name when neither exists.
QString SoftSynth_SystemSoundFontFile();

// The program the synthesizer plays for a program change written on a
// channel. The system's folk voices 124 二胡, 125 笛子, 126 古筝 and 127 葫芦丝,
// where a General MIDI soundfont holds sound effects, sound as the nearest
// General MIDI instruments on a melodic channel: 110 fiddle, 73 flute, 107
// koto, 71 clarinet. Any other program, and the percussion channel's, as
// written. (The play buffer and the MIDI ports keep the written numbers.)
int32_t SoftSynth_GetSoundingProgram(int32_t AChannel, int32_t AProgram);

// One instrument of the loaded soundfont.
struct TSoftSynthPreset {
    int32_t Bank = 0;    // 128 is the percussion bank
    int32_t Program = 0; // 0..127
    QString Name;
};

class TSoftSynth {
public:
    static constexpr int32_t SampleRate = 44100;
    // The synthesizer's gain at 0 dB; master volume and port volume scale it.
    static constexpr float DefaultGain = 0.2f;

    // A synthesizer with no soundfont and no audio output yet.
    explicit TSoftSynth(const TSoftSynthSetup& ASetup);
    ~TSoftSynth();
    TSoftSynth(const TSoftSynth&) = delete;
    TSoftSynth& operator=(const TSoftSynth&) = delete;

    // Loads AFileName (empty: the set-up's soundfont) in place of the one
    // loaded before; false, keeping the old one, when it cannot be read.
    bool LoadSoundFont(const QString& AFileName);
    bool HasSoundFont() const;
    // The file of the loaded soundfont; empty when none is loaded.
    QString GetSoundFontFile() const;
    // The file LoadSoundFont("") loads.
    QString GetDefaultSoundFontFile() const;
    // Every instrument of the loaded soundfont, in the soundfont's order.
    std::vector<TSoftSynthPreset> GetPresets() const;

    // Starts the first audio output of the set-up that opens; true when one
    // runs or the set-up names none (render only), false when all failed.
    bool StartAudio();
    void StopAudio();
    // The name of the running audio output; empty when none runs.
    QString GetAudioDriver() const;
    // The audio outputs of the set-up, "pipewire、pulseaudio、alsa".
    QString GetAudioDriverList() const;
    // Frames per audio period (64..8192) and number of periods (2..64);
    // restarts a running audio output with them.
    void SetAudioBuffer(int32_t APeriodSize, int32_t APeriods);
    int32_t GetAudioPeriodSize() const;
    int32_t GetAudioPeriods() const;

    // A channel message; the status byte tells its length.
    void ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2);
    // A whole system-exclusive message, F0 .. F7. The universal master
    // volume sets the master volume; every other message goes to the
    // synthesizer without its F0 and F7.
    void SysEx(std::span<const uint8_t> AMessage);
    // Releases every sounding note of every channel (sustain off too).
    void AllNotesOff();

    // The gain at master volume 127 (DefaultGain unless changed).
    void SetBaseGain(float AGain);
    float GetBaseGain() const;
    // 0..127; the output gain is the base gain times AVolume / 127.
    void SetMasterVolume(uint8_t AVolume);
    uint8_t GetMasterVolume() const;
    // Reverb on or off; ALevel 0..1, ARoomSize 0..1.
    void SetReverb(bool bOn, double ALevel, double ARoomSize);

    // Fills AStereo with interleaved left/right samples (AStereo.size() / 2
    // frames). Only meant for a synthesizer without audio output.
    void Render(std::span<float> AStereo);

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};
