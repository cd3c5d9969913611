/*
 * Turns raw MIDI messages into sound through one FluidSynth synthesizer, which either feeds an
 * audio driver or is pulled by Render into a caller's buffer. The constructor builds the settings
 * and then the synthesizer; LoadSoundFont supplies the instruments and StartAudio opens the
 * output. Short messages and system-exclusive messages go to the synthesizer, except that program
 * changes pass through the folk-voice table and master volume becomes part of the gain. If the
 * settings or synthesizer could not be created, the object stays usable but silent, since the
 * methods test for them before calling the library.
 */
#include "MyUtils.SoftSynth.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcSoftSynth, "tonlet.softsynth", QtWarningMsg)

// FluidSynth's messages go to the program's log instead of stderr. Its
// warnings (an instrument substituted, a driver not available) are answered
// by results or are harmless, so only its errors are shown by default.
void LogFromFluidSynth(int ALevel, const char* AMessage, void*)
{
    // FluidSynth numbers its levels from the most severe upwards, so this test takes in panics as
    // well as errors.
    if (ALevel <= FLUID_ERR)
        qCWarning(lcSoftSynth, "%s", AMessage);
    else
        qCDebug(lcSoftSynth, "%s", AMessage);
}

void RouteFluidSynthLog()
{
    // The log functions belong to the whole process and not to one synthesizer, so they are
    // installed once, however many objects are made and from whichever thread.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, LogFromFluidSynth, nullptr);
    });
}

// Relies on the caller having checked the F0 and F7 at the ends. The device byte is not compared,
// so a message for any device number matches.
bool IsMasterVolumeMessage(std::span<const uint8_t> AMessage)
{
    // F0 7F <device> 04 01 <lsb> <msb> F7
    return AMessage.size() == 8 && AMessage[1] == 0x7F && AMessage[3] == 0x04 && AMessage[4] == 0x01;
}

// The folk voices and the General MIDI instruments they sound as.
struct TFolkVoice {
    int32_t Written;
    int32_t Sounding;
};
constexpr TFolkVoice FolkVoices[] = {{124, 110}, {125, 73}, {126, 107}, {127, 71}};
constexpr int PercussionChannel = 9;

} // namespace

int32_t SoftSynth_GetSoundingProgram(int32_t AChannel, int32_t AProgram)
{
    // On the percussion channel a program number selects a drum kit, so it must not be remapped:
    // program 124 becomes 110 on channel 0 but stays 124 on channel 9.
    if (AChannel == PercussionChannel)
        return AProgram;
    for (const TFolkVoice& voice : FolkVoices)
        if (voice.Written == AProgram)
            return voice.Sounding;
    return AProgram;
}

// Returns the one shared set-up by reference. A synthesizer copies the set-up it is given, so
// later changes here reach only objects constructed afterwards.
TSoftSynthSetup& SoftSynthSetup()
{
    static TSoftSynthSetup setup;
    return setup;
}

QString SoftSynth_SoundFontFolder() { return QStringLiteral("/usr/share/sounds/sf2"); }

QString SoftSynth_SystemSoundFontFile()
{
    const QString preferred = SoftSynth_SoundFontFolder() + QStringLiteral("/default-GM.sf2");
    const QString fallback = SoftSynth_SoundFontFolder() + QStringLiteral("/TimGM6mb.sf2");
    // The fallback is chosen only when it exists and the preferred file does not. With neither
    // present the preferred path is still returned, and LoadSoundFont then fails on its own file
    // check.
    if (!QFileInfo(preferred).isFile() && QFileInfo(fallback).isFile())
        return fallback;
    return preferred;
}

struct TSoftSynth::TImpl {
    TSoftSynthSetup Setup;
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    fluid_audio_driver_t* Driver = nullptr;
    QString DriverName;
    // -1 means no font is loaded; the presence tests therefore use >= 0.
    int SoundFontID = -1;
    QString SoundFontFile;
    float BaseGain = DefaultGain;
    uint8_t MasterVolume = 127;

    // Combines the two volume controls into the synthesizer's single gain, so each can change
    // without losing the other. With a base gain of 0.5 and master volume 64 the result is 0.5 *
    // 64 / 127, about 0.25.
    void ApplyGain() const
    {
        if (Synth)
            fluid_synth_set_gain(Synth, BaseGain * MasterVolume / 127.0f);
    }
    int32_t GetIntSetting(const char* AName) const
    {
        int value = 0;
        if (Settings)
            fluid_settings_getint(Settings, AName, &value);
        return value;
    }
    // The first driver of the set-up that opens; false when none does.
    bool OpenFirstDriver()
    {
        for (const QString& name : Setup.AudioDrivers) {
            // The driver name must be in the settings before the driver is created, because
            // creation reads it from there. A name this FluidSynth build rejects is skipped and
            // the next one is tried.
            if (fluid_settings_setstr(Settings, "audio.driver", name.toUtf8().constData()) != FLUID_OK)
                continue;
            Driver = new_fluid_audio_driver(Settings, Synth);
            if (Driver) {
                DriverName = name;
                return true;
            }
        }
        return false;
    }
};

TSoftSynth::TSoftSynth(const TSoftSynthSetup& ASetup) : F(std::make_unique<TImpl>())
{
    // Comes before the first FluidSynth object is made, so that messages from creating the
    // settings and synthesizer are logged too.
    RouteFluidSynthLog();
    F->Setup = ASetup;
    F->Setup.AudioDrivers.removeAll(QStringLiteral("jack")); // never grab JACK ports
    F->Settings = new_fluid_settings();
    if (!F->Settings)
        return;
    // The synthesizer takes its sample rate from the settings when it is created, so this has to
    // precede new_fluid_synth.
    fluid_settings_setnum(F->Settings, "synth.sample-rate", SampleRate);
    F->Synth = new_fluid_synth(F->Settings);
    F->ApplyGain();
}

TSoftSynth::~TSoftSynth()
{
    // The order matters: the driver's audio thread pulls from the synthesizer, and both use the
    // settings, so they are torn down in reverse order of creation.
    StopAudio();
    if (F->Synth)
        delete_fluid_synth(F->Synth);
    if (F->Settings)
        delete_fluid_settings(F->Settings);
}

QString TSoftSynth::GetDefaultSoundFontFile() const
{
    return F->Setup.SoundFontFile.isEmpty() ? SoftSynth_SystemSoundFontFile() : F->Setup.SoundFontFile;
}

bool TSoftSynth::LoadSoundFont(const QString& AFileName)
{
    const QString file = AFileName.isEmpty() ? GetDefaultSoundFontFile() : AFileName;
    if (!F->Synth || !QFileInfo(file).isFile())
        return false;
    const int id = fluid_synth_sfload(F->Synth, QFile::encodeName(file).constData(), 1);
    if (id == FLUID_FAILED)
        return false;
    // The old font is unloaded only after the new one has loaded, so a failed load leaves the
    // previous instruments playing.
    if (F->SoundFontID >= 0)
        fluid_synth_sfunload(F->Synth, F->SoundFontID, 1);
    F->SoundFontID = id;
    F->SoundFontFile = file;
    return true;
}

bool TSoftSynth::HasSoundFont() const { return F->SoundFontID >= 0; }

QString TSoftSynth::GetSoundFontFile() const { return F->SoundFontFile; }

std::vector<TSoftSynthPreset> TSoftSynth::GetPresets() const
{
    std::vector<TSoftSynthPreset> presets;
    fluid_sfont_t* sfont = F->Synth && F->SoundFontID >= 0 ? fluid_synth_get_sfont_by_id(F->Synth, F->SoundFontID)
                                                            : nullptr;
    if (!sfont)
        return presets;
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont))
        presets.push_back({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset),
                           QString::fromUtf8(fluid_preset_get_name(preset))});
    return presets;
}

bool TSoftSynth::StartAudio()
{
    if (F->Driver)
        return true;
    // An empty driver list means no audio device is wanted: this succeeds without a driver, and
    // the sound is fetched with Render.
    if (F->Setup.AudioDrivers.isEmpty())
        return F->Synth != nullptr;
    return F->Synth && F->OpenFirstDriver();
}

void TSoftSynth::StopAudio()
{
    if (!F->Driver)
        return;
    delete_fluid_audio_driver(F->Driver);
    F->Driver = nullptr;
    F->DriverName.clear();
}

QString TSoftSynth::GetAudioDriver() const { return F->DriverName; }

QString TSoftSynth::GetAudioDriverList() const { return F->Setup.AudioDrivers.join(u'、'); }

void TSoftSynth::SetAudioBuffer(int32_t APeriodSize, int32_t APeriods)
{
    if (!F->Settings)
        return;
    fluid_settings_setint(F->Settings, "audio.period-size", std::clamp(APeriodSize, 64, 8192));
    fluid_settings_setint(F->Settings, "audio.periods", std::clamp(APeriods, 2, 64));
    // A running driver keeps the buffer sizes it was created with, so it is closed and reopened to
    // take up the new ones. Reopening walks the driver list from its start again.
    if (F->Driver) {
        StopAudio();
        StartAudio();
    }
}

int32_t TSoftSynth::GetAudioPeriodSize() const { return F->GetIntSetting("audio.period-size"); }

int32_t TSoftSynth::GetAudioPeriods() const { return F->GetIntSetting("audio.periods"); }

void TSoftSynth::ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2)
{
    // Data bytes posing as a status and system messages from F0 up are dropped. For 0x93, the low
    // four bits give channel 3 and the high four select note-on.
    if (!F->Synth || AStatus < 0x80 || AStatus >= 0xF0)
        return;
    fluid_synth_t* synth = F->Synth;
    const int channel = AStatus & 0x0F;
    const int d1 = AData1 & 0x7F;
    const int d2 = AData2 & 0x7F;
    switch (AStatus & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, d1);
        break;
    case 0x90:
        // MIDI treats a note-on with velocity 0 as a note-off.
        if (d2 == 0)
            fluid_synth_noteoff(synth, channel, d1);
        else
            fluid_synth_noteon(synth, channel, d1, d2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, d1, d2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, d1, d2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, SoftSynth_GetSoundingProgram(channel, d1));
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, d1);
        break;
    case 0xE0:
        // Joins two 7-bit halves into 0..16383, the first data byte being the low one: 0 and 64
        // give 8192, the centre position.
        fluid_synth_pitch_bend(synth, channel, d2 * 128 + d1);
        break;
    }
}

void TSoftSynth::SysEx(std::span<const uint8_t> AMessage)
{
    if (!F->Synth || AMessage.size() < 3 || AMessage.front() != 0xF0 || AMessage.back() != 0xF7)
        return;
    // Handled here so that the volume scales the base gain; only the high byte is used, so F0 7F
    // 7F 04 01 00 64 F7 sets 100.
    if (IsMasterVolumeMessage(AMessage)) {
        SetMasterVolume(AMessage[6] & 0x7F);
        return;
    }
    // FluidSynth expects the message without its F0 and F7, hence the start one byte in and the
    // length less two.
    fluid_synth_sysex(F->Synth, reinterpret_cast<const char*>(AMessage.data() + 1),
                      static_cast<int>(AMessage.size() - 2), nullptr, nullptr, nullptr, 0);
}

void TSoftSynth::AllNotesOff()
{
    if (!F->Synth)
        return;
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_cc(F->Synth, channel, 64, 0); // sustain off, or held notes would ring on
    fluid_synth_all_notes_off(F->Synth, -1);
}

void TSoftSynth::SetBaseGain(float AGain)
{
    F->BaseGain = std::clamp(AGain, 0.0f, 10.0f);
    F->ApplyGain();
}

float TSoftSynth::GetBaseGain() const { return F->BaseGain; }

void TSoftSynth::SetMasterVolume(uint8_t AVolume)
{
    F->MasterVolume = std::min<uint8_t>(AVolume, 127);
    F->ApplyGain();
}

uint8_t TSoftSynth::GetMasterVolume() const { return F->MasterVolume; }

void TSoftSynth::SetReverb(bool bOn, double ALevel, double ARoomSize)
{
    if (!F->Synth)
        return;
    fluid_synth_reverb_on(F->Synth, -1, bOn ? 1 : 0);
    // Switching off leaves the level and room size as they were.
    if (!bOn)
        return;
    fluid_synth_set_reverb_group_level(F->Synth, -1, std::clamp(ALevel, 0.0, 1.0));
    fluid_synth_set_reverb_group_roomsize(F->Synth, -1, std::clamp(ARoomSize, 0.0, 1.0));
}

void TSoftSynth::Render(std::span<float> AStereo)
{
    // The samples are interleaved left and right, so 512 floats hold 256 frames. The final call
    // writes left from offset 0 and right from offset 1, both in steps of two.
    const int frames = static_cast<int>(AStereo.size() / 2);
    if (frames == 0)
        return;
    if (!F->Synth) {
        std::fill(AStereo.begin(), AStereo.end(), 0.0f);
        return;
    }
    fluid_synth_write_float(F->Synth, frames, AStereo.data(), 0, 2, AStereo.data(), 1, 2);
}
