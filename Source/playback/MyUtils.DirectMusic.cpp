/*
 * Turns port, channel and reverb calls into calls on one software synthesizer that exists from the
 * first successful OpenOutputPort on. Channel operations build a MIDI status byte and go through
 * SendShortMsg, which drops them while there is no synthesizer. Reverb and latency settings are
 * kept in the object and pushed by ApplyReverb and ApplyAudioBuffer, which OpenOutputPort also
 * calls for a new synthesizer. LoadDLSFromFile needs an open port and refills an instrument table
 * shared by the whole process.
 */
#include "MyUtils.DirectMusic.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

struct TWaveReverbRow {
    float ReverbMix; // dB
    float ReverbTime; // ms
};

// Indexed by TWaveReverbType.
constexpr TWaveReverbRow WaveReverbRows[] = {
    {-100.0f, 0.0f}, {-12.0f, 500.0f}, {-10.0f, 1000.0f}, {-7.0f, 1800.0f}, {-5.0f, 2500.0f},
};

// A reverb time of this length fills the whole room of the synthesizer.
constexpr double FullRoomReverbTimeMs = 2800.0;
constexpr double FramesPerMs = TSoftSynth::SampleRate / 1000.0;

constexpr uint32_t DrumKitPatchFlag = 0x80000000u;
constexpr int PercussionBank = 128;

// Packs a preset into the table's patch number: bank 8, program 5 becomes 0x00080005. Banks from
// 128 up count as drum kits and lose their bank number, so program 0 there becomes 0x80000000.
uint32_t PatchOfPreset(const TSoftSynthPreset& APreset)
{
    const auto program = static_cast<uint32_t>(APreset.Program & 0x7F);
    if (APreset.Bank >= PercussionBank)
        return DrumKitPatchFlag | program;
    return (static_cast<uint32_t>(APreset.Bank) << 16) | program;
}

} // namespace

// Items beyond the limit are dropped without notice.
void TAllDLSInstrumentInfo::AddItem(const TDLSInstrumentInfo& AItem)
{
    if (GetInstrumentCount() < MaxInstruments)
        Items.push_back(AItem);
}

// Built on the first call and shared by every caller, so the reference stays the same while its
// contents change with each load.
TAllDLSInstrumentInfo& AllDLSInstrumentInfo()
{
    static TAllDLSInstrumentInfo table;
    return table;
}

TQkDirectMusic::TQkDirectMusic()
{
    AllPortCaps.OutputPortCount = 1;
    AllPortCaps.OutputPortCaps[0].Name = QStringLiteral("Tonlet 软件合成器");
}

// The table is global, so destroying this object empties it for all its readers.
TQkDirectMusic::~TQkDirectMusic()
{
    FSynth.reset();
    AllDLSInstrumentInfo().Clear();
}

int32_t TQkDirectMusic::DefaultOutputPortIndex() const { return AllPortCaps.OutputPortCount > 0 ? 0 : -1; }

bool TQkDirectMusic::OpenOutputPort(int32_t OutputPortIndex)
{
    if (OutputPortIndex < 0 || OutputPortIndex >= AllPortCaps.OutputPortCount)
        return false;
    // Opening again replaces the synthesizer, so pointers obtained earlier from GetSoftSynth
    // become invalid.
    FSynth = std::make_unique<TSoftSynth>(SoftSynthSetup());
    FCurrOutputPortIndex = OutputPortIndex;
    // Reverb and buffer sizes are set before SetActive starts the audio.
    ApplyReverb();
    ApplyAudioBuffer();
    SetActive(true);
    return true;
}

// Sets both flags, whereas SetCurrOutputPortActive leaves FActive as it was.
void TQkDirectMusic::SetActive(bool AValue)
{
    FActive = AValue;
    SetCurrOutputPortActive(AValue);
}

void TQkDirectMusic::SetCurrOutputPortActive(bool AValue)
{
    FCurrOutputPortAcitve = AValue;
    if (!FSynth)
        return;
    if (AValue)
        FSynth->StartAudio();
    else
        FSynth->StopAudio();
}

// The result 1 means that the message was handed to the synthesizer, not that a sound followed.
int32_t TQkDirectMusic::SendShortMsg(uint8_t Status, uint8_t data1, uint8_t data2)
{
    if (!FSynth)
        return 0;
    FSynth->ShortMsg(Status, data1, data2);
    return 1;
}

void TQkDirectMusic::MidiOut_NoteOn(uint8_t ch, uint8_t NoteIndex, uint8_t Velocity)
{
    SendShortMsg(0x90 + (ch & 0x0F), NoteIndex, Velocity);
    // The mask folds any channel into 0..15, so 17 acts as 1 and the index stays within the array.
    // The note is remembered even without a port.
    ChannelLastNote[ch & 0x0F] = NoteIndex;
}

void TQkDirectMusic::MidiOut_NoteOff(uint8_t ch, uint8_t NoteIndex) { SendShortMsg(0x80 + (ch & 0x0F), NoteIndex, 64); }

void TQkDirectMusic::MidiOut_Controller(uint8_t ch, uint8_t Controller, uint8_t Value)
{
    SendShortMsg(0xB0 + (ch & 0x0F), Controller, Value);
}

void TQkDirectMusic::MidiOut_MainVolume(uint8_t ch, uint8_t Value) { MidiOut_Controller(ch, 7, Value); }
void TQkDirectMusic::MidiOut_Controller_Expression(uint8_t ch, uint8_t Value) { MidiOut_Controller(ch, 11, Value); }
void TQkDirectMusic::MidiOut_Controller_Reset(uint8_t ch) { MidiOut_Controller(ch, 121, 0); }
void TQkDirectMusic::MidiOut_AllNotesOff(uint8_t ch) { MidiOut_Controller(ch, 123, 0); }

void TQkDirectMusic::MidiOut_PatchChange(uint8_t ch, const TPatch& Patch)
{
    // In MIDI a bank select takes effect only with the next program change, so both bank bytes
    // must go first.
    MidiOut_Controller(ch, 0, Patch.Bank_MSB);
    MidiOut_Controller(ch, 32, Patch.Bank_LSB);
    MidiOut_ProgramChange_0(ch, Patch.ProgramNum);
    ChannelPatches[ch & 0x0F] = ChannelPatch_Pack(Patch);
}

void TQkDirectMusic::MidiOut_PatchChange_2(uint8_t ch, int32_t Patch)
{
    MidiOut_PatchChange(ch, ChannelPatch_Unpack(Patch));
}

void TQkDirectMusic::MidiOut_ProgramChange(uint8_t ch, uint8_t ProgramNo)
{
    TPatch patch;
    patch.ProgramNum = ProgramNo;
    MidiOut_PatchChange(ch, patch);
}

// Leaves ChannelPatches alone, so GetChannelPatch goes on reporting the patch set before.
void TQkDirectMusic::MidiOut_ProgramChange_0(uint8_t ch, uint8_t ProgramNo)
{
    SendShortMsg(0xC0 + (ch & 0x0F), ProgramNo, 0);
}

void TQkDirectMusic::SetUsefulChannelStatus_AllChannel(PUsefulChannelStatus_AllChannel APStatus)
{
    if (!APStatus)
        return;
    for (uint8_t ch = 0; ch < MidiChannelCount; ++ch) {
        const TUsefulChannelStatus& status = (*APStatus)[ch];
        MidiOut_MainVolume(ch, status.MainVolume);
        MidiOut_PatchChange(ch, status.Patch);
        MidiOut_Controller_Expression(ch, status.Expression);
    }
}

bool TQkDirectMusic::SetDMusVolume(int32_t Volume)
{
    if (!FSynth)
        return false;
    // Every 2000 units are a factor of ten: -2000 gives a tenth of DefaultGain, 0 gives
    // DefaultGain itself.
    FSynth->SetBaseGain(static_cast<float>(TSoftSynth::DefaultGain * std::pow(10.0, Volume / 2000.0)));
    return true;
}

void TQkDirectMusic::ApplyAudioBuffer()
{
    if (!FSynth)
        return;
    // A stored period of 0 counts as 1 ms here, which keeps the division below valid.
    const uint32_t period = std::max<uint32_t>(FWritePeriod, 1);
    const auto periodSize = static_cast<int32_t>(std::lround(FramesPerMs * period));
    // Rounds up so that the periods cover the latency: 60 ms in 20 ms periods gives (60 + 19) / 20
    // = 3. A latency of 10 ms would give 1 and is raised to 2.
    const auto periods = static_cast<int32_t>(std::max<uint32_t>(2, (FWriteLatency + period - 1) / period));
    FSynth->SetAudioBuffer(periodSize, periods);
}

void TQkDirectMusic::SetPortWriteLatency(uint32_t AValue)
{
    FWriteLatency = AValue;
    ApplyAudioBuffer();
}

void TQkDirectMusic::SetPortWritePeriod(uint32_t AValue)
{
    FWritePeriod = AValue;
    ApplyAudioBuffer();
}

bool TQkDirectMusic::GetPortWaveReverbParams(TWaveReverbParams& AParams) const
{
    if (!FSynth)
        return false;
    AParams = FReverbParams;
    return true;
}

bool TQkDirectMusic::SetPortWaveReverbParams(const TWaveReverbParams& AParams)
{
    if (!FSynth)
        return false;
    FReverbParams = AParams;
    ApplyReverb();
    return true;
}

void TQkDirectMusic::ApplyReverb()
{
    if (!FSynth)
        return;
    // Either a mix at or below the threshold or a time of zero turns reverb off; the wrtNone row
    // meets both conditions.
    const bool bOn = FReverbParams.fReverbMix > NoReverbMix && FReverbParams.fReverbTime > 0;
    // The mix goes from decibels to a linear level and the time to a fraction of the full room:
    // -10 dB and 1000 ms give about 0.316 and 0.357.
    FSynth->SetReverb(bOn, std::pow(10.0, FReverbParams.fReverbMix / 20.0),
                      FReverbParams.fReverbTime / FullRoomReverbTimeMs);
}

void TQkDirectMusic::SetWaveReverb_Long(TWaveReverbType AValue)
{
    FWaveReverb_Long = AValue;
    TWaveReverbParams params;
    // Starts from the current parameters so that input gain and high-frequency ratio survive; only
    // mix and time come from the row.
    if (AValue >= std::size(WaveReverbRows) || !GetPortWaveReverbParams(params))
        return;
    params.fReverbMix = WaveReverbRows[AValue].ReverbMix;
    params.fReverbTime = WaveReverbRows[AValue].ReverbTime;
    SetPortWaveReverbParams(params);
}

bool TQkDirectMusic::LoadDLSFromFile(const QString& FileName)
{
    // An empty name skips the file check, since it asks for the default soundfont.
    if (!FileName.isEmpty() && !QFileInfo(FileName).isFile())
        return false;
    // The table is cleared only after a successful load, so a failure keeps the previous list.
    if (!FSynth || !FSynth->LoadSoundFont(FileName))
        return false;
    TAllDLSInstrumentInfo& table = AllDLSInstrumentInfo();
    table.Clear();
    uint32_t index = 0;
    // The limit applies before sorting: of 400 presets the first 300 in the synthesizer's order
    // are kept, not the 300 lowest patches.
    for (const TSoftSynthPreset& preset : FSynth->GetPresets())
        table.AddItem({index++, PatchOfPreset(preset), preset.Name.left(TDLSInstrumentInfo::MaxNameLength)});
    // Patches compare as unsigned, so drum kits with bit 31 set come last. Kits from different
    // banks can share a patch number; the stable sort keeps those in preset order.
    std::stable_sort(table.Items.begin(), table.Items.end(),
                     [](const TDLSInstrumentInfo& a, const TDLSInstrumentInfo& b) { return a.Patch < b.Patch; });
    return true;
}
