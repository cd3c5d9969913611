// TNvx4Melody: creation and the output device, direct output, preview
// notes and the metronome-voice test. The play buffer and play are in
// MyUtils.Melody.Play.cpp.

#include "MyUtils.Melody.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.DialogProvider.h"
#include "QkMetronome.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The capability query's result texts, by result code.
struct TResultText {
    int32_t Code;
    const char* Text;
};
// The codes have a gap at 11, so a row is found by its Code and not by its position.
constexpr TResultText ResultTexts[] = {
    {0, "MMSYSERR_NOERROR"},
    {1, "MMSYSERR_ERROR: unspecified error"},
    {2, "MMSYSERR_BADDEVICEID: The specified device identifier is out of range"},
    {3, "MMSYSERR_NOTENABLED: driver failed enable"},
    {4, "MMSYSERR_ALLOCATED: device already allocated"},
    {5, "MMSYSERR_INVALHANDLE: device handle is invalid"},
    {6, "MMSYSERR_NODRIVER: no device driver present"},
    {7, "MMSYSERR_NOMEM: memory allocation error"},
    {8, "MMSYSERR_NOTSUPPORTED: function is not supported"},
    {9, "MMSYSERR_BADERRNUM: error value out of range"},
    {10, "MMSYSERR_INVALFLAG: invalid flag passed"},
    {12, "MMSYSERR_HANDLEBUSY: handle being used simultaneously on another thread (eg callback)"},
    {13, "MMSYSERR_INVALIDALIAS: specified alias not found"},
    {14, "MMSYSERR_BADDB: bad registry database"},
    {15, "MMSYSERR_KEYNOTFOUND: registry key not found"},
    {16, "MMSYSERR_READERROR: registry read error"},
    {17, "MMSYSERR_WRITEERROR: registry write error"},
    {18, "MMSYSERR_DELETEERROR: registry delete error"},
    {19, "MMSYSERR_VALNOTFOUND: registry value not found"},
    {20, "MMSYSERR_NODRIVERCB: driver does not call DriverCallback"},
    {21, "MMSYSERR_MOREDATA: more data to be returned"},
};

// The port's reverb by the option's reverb type.
TWaveReverbType WaveReverbOfType(int32_t AType)
{
    // Type 2 and unknown values both end in the default, the normal reverb.
    switch (AType) {
    case 0: return wrtNone;
    case 1: return wrtLittle;
    case 3: return wrtBig;
    case 4: return wrtLarge;
    default: return wrtNormal;
    }
}

// The port's volume (hundredths of a decibel) by the option's volume type.
int32_t DMusVolumeOfType(int32_t AType)
{
    // Type 2 gives 600, which is 6 decibels. A type outside 0 to 3 gives no change and does not
    // read past the table.
    constexpr int32_t Volumes[] = {0, 300, 600, 1000};
    return AType >= 0 && AType < 4 ? Volumes[AType] : 0;
}

// The port's latency and write period (ms) by the option's latency type.
struct TLatency {
    uint32_t Latency;
    uint32_t Period;
};
TLatency LatencyOfType(int32_t AType)
{
    // Type 0 and unknown types get the longest latency. In each pair the write period is shorter
    // than the latency, so the port is written more than once within it.
    switch (AType) {
    case 1: return {30, 15};
    case 2: return {20, 10};
    default: return {60, 20};
    }
}
// What a video recording adds to the latency.
constexpr uint32_t Mp4ExtraLatencyMs = 100;

constexpr int32_t DrumPreviewNote = 65;

bool IsChannel(int32_t ch) { return ch >= 0 && ch < MidiChannelCount; }
bool IsMidiValue(int32_t AValue) { return AValue >= 0 && AValue <= 127; }

// The static is local to the function, so it is created at first use and does not depend on the
// start-up order of other files. The reference lets SetGlobalMelody swap the owner in place.
std::unique_ptr<TNvx4Melody>& InstalledMelody()
{
    static std::unique_ptr<TNvx4Melody> melody;
    return melody;
}

} // namespace

QString MidiOut_GetResultText(int32_t AResult)
{
    for (const TResultText& row : ResultTexts)
        if (row.Code == AResult)
            return QString::fromLatin1(row.Text);
    // A code without a row, such as 11, gives a null string.
    return {};
}

// The pointer is borrowed and ends with the next SetGlobalMelody, so look it up for each use.
TNvx4Melody* GlobalMelody() { return InstalledMelody().get(); }

void SetGlobalMelody(std::unique_ptr<TNvx4Melody> ANew)
{
    // The driver pointer moves to the new object, or to nullptr, before the old one is destroyed,
    // so code that runs during that destructor does not reach a half-destroyed driver.
    SetGlobalMelodyDriver(ANew.get());
    std::unique_ptr<TNvx4Melody> old = std::exchange(InstalledMelody(), std::move(ANew));
    old.reset();
}

void TNvx4Melody::TrecRealTimeParamWhenMakeBuffer::UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm)
{
    ComplexRhythm_Init = ARhythm;
    // A valid default rhythm also takes effect now as the current default. Other kinds are just
    // stored as the initial rhythm and leave the current default alone.
    if (ARhythm.bValid && ARhythm.aType == crtInit_DefaultRhythm)
        ComplexRhythm_CurrDefault = ARhythm;
}

// ===========================================================================
// Life cycle and device
// ===========================================================================

TNvx4Melody::TNvx4Melody(bool AbUseDirectMusic)
    : FTimer(std::make_unique<QTimer>()), FbUseDirectMusic(AbUseDirectMusic), MidiBuffer(std::make_unique<TMidiBuffer>()),
      FGuiReceiver(std::make_unique<QObject>())
{
    FTimer->setInterval(PreviewTimerIntervalMs);
    FTimer->setTimerType(Qt::PreciseTimer);
    // The timer runs for the whole life of the object, since its tick count is the clock for the
    // preview hold. It needs the event loop of the thread that creates the object.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { PreviewTimerTick(); });
    FTimer->start();
    FMidiBufferInitStatus.SetToDefault();
    // Borrows the buffer, so the destructor has to release it before the buffer.
    MidiWrite = std::make_unique<TMidiWrite>(MidiBuffer.get());
    // The result is ignored on purpose of use: without a device the object still exists, and its
    // output methods do nothing.
    OpenMidiDevice();
}

TNvx4Melody::~TNvx4Melody()
{
    // Must come first. The thread uses this object, and destroying a std::thread that is still
    // joinable ends the program.
    TestMetronome_Stop();
    CloseMidiDevice();
    // MidiWrite and MidiPlay point into the buffer, so both go before it.
    MidiWrite.reset();
    MidiPlay.reset();
    MidiBuffer.reset();
    SetGlobalMetronome(nullptr);
    FTimer.reset();
}

bool TNvx4Melody::OpenMidiDevice()
{
    if (FbUseDirectMusic) {
        // An existing DirectMusic object is not reopened, and the result is false; call
        // CloseMidiDevice first to open it afresh.
        if (DirectMusic)
            return false;
        DirectMusic = std::make_unique<TQkDirectMusic>();
        if (!DirectMusic->OpenOutputPort(DirectMusic->DefaultOutputPortIndex()))
            return false;
        const TrecApplicationOptions_DirectMusic& options = GetApplicationOptions().Play.AdvancedOptions.DirectMusic;
        DirectMusic->SetWaveReverb_Long(WaveReverbOfType(options.ReverbType));
        DirectMusic->SetDMusVolume(DMusVolumeOfType(options.VolumeAdjustType));
        SetDirectMusicLatency(false);
        DirectMusic->LoadDLSFromFile(QString());
        return true;
    }
    // Released before the new one is made, so that two objects do not compete for the same device.
    MidiOut.reset();
    MidiOut = std::make_unique<TMidiOut>();
    // An empty message means that the device opened.
    if (MidiOut->GetMessageForOpenMidi().isEmpty()) {
        MidiOut->SetSystemMode(msmWindows);
        return true;
    }
    if (!FbOpenFailureShown) {
        // Set before the dialog is shown, so that another failed attempt, even one made while the
        // dialog is open, does not show it twice.
        FbOpenFailureShown = true;
        GetDialogProvider().ShowMessage(
            MidiOut->GetMessageForOpenMidi() + QStringLiteral("\r\n") + QString::fromUtf16(MelodyOpenFailedLines),
            QString());
    }
    // The output methods test MidiOut to see whether there is a device, so an object that failed
    // to open must not stay.
    MidiOut.reset();
    return false;
}

void TNvx4Melody::SetDirectMusicLatency(bool bForMakeMp4)
{
    if (!DirectMusic)
        return;
    // Read from the options each time, so a call with false after a recording takes the extra off
    // again. Type 1 gives a latency of 30, or 130 for a recording; the period is 15 in both cases.
    const TLatency latency = LatencyOfType(GetApplicationOptions().Play.AdvancedOptions.DirectMusic.LatencyType);
    DirectMusic->SetPortWritePeriod(latency.Period);
    DirectMusic->SetPortWriteLatency(latency.Latency + (bForMakeMp4 ? Mp4ExtraLatencyMs : 0));
}

bool TNvx4Melody::CloseMidiDevice()
{
    if (FbUseDirectMusic)
        DirectMusic.reset();
    else
        MidiOut.reset();
    // The player and the metronome go with the device. The player runs on the metronome and so is
    // released first; ProcessBeforePlayOn makes both again for the next play.
    MidiPlay.reset();
    SetGlobalMetronome(nullptr);
    return true;
}

QStringList TNvx4Melody::GetAllMidioutDeviceList()
{
    QStringList list;
    try {
        for (const QString& port : MidiOut_ListOutputPorts())
            list << Format("%s (%s)", port.left(TMidiOutCaps::MaxNameLength), MidiOut_GetResultText(MMSYSERR_NOERROR));
    } catch (...) {
        // The list keeps what was found before the failure.
    }
    // The list has at least one entry. When no port was found, that entry is a text for the user
    // and not a device.
    if (list.isEmpty())
        list << QString::fromUtf16(MelodyNoMidiOutDevice);
    return list;
}

// ===========================================================================
// Direct output
// ===========================================================================

void TNvx4Melody::NoteOn(int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity)
{
    // MidiOut gets the values as they are. For DirectMusic the channel and the note are checked
    // here and the velocity is clamped, so 140 is sent as 127.
    if (MidiOut)
        MidiOut->NoteOn(ChannelNum, NoteIndex, Velocity);
    else if (DirectMusic && IsChannel(ChannelNum) && IsMidiValue(NoteIndex))
        DirectMusic->MidiOut_NoteOn(ChannelNum, NoteIndex, std::clamp(Velocity, 0, 127));
}

void TNvx4Melody::NoteOff(int32_t ChannelNum, int32_t NoteIndex)
{
    if (MidiOut)
        MidiOut->NoteOff(ChannelNum, NoteIndex);
    else if (DirectMusic && IsChannel(ChannelNum) && IsMidiValue(NoteIndex))
        DirectMusic->MidiOut_NoteOff(ChannelNum, NoteIndex);
}

void TNvx4Melody::NotesOn(int32_t ChannelNum, std::span<const uint8_t> Notes, int32_t Velocity)
{
    for (uint8_t note : Notes)
        NoteOn(ChannelNum, note, Velocity);
}

void TNvx4Melody::NotesOff(int32_t ChannelNum, std::span<const uint8_t> Notes)
{
    for (uint8_t note : Notes)
        NoteOff(ChannelNum, note);
}

void TNvx4Melody::ChangeProgram(int32_t ChannelNum, int32_t Voice)
{
    // Tested before the cast to a byte, where 256 would become program 0.
    if (!IsChannel(ChannelNum) || !IsMidiValue(Voice))
        return;
    if (MidiOut)
        MidiOut->ChangeProgramNum(ChannelNum, static_cast<uint8_t>(Voice));
    else if (DirectMusic)
        DirectMusic->MidiOut_ProgramChange(ChannelNum, static_cast<uint8_t>(Voice));
}

void TNvx4Melody::MuteChannel(int32_t ch)
{
    if (!IsChannel(ch))
        return;
    if (MidiOut)
        MidiOut->MuteChannel(ch);
    else if (DirectMusic)
        DirectMusic->MidiOut_AllNotesOff(ch);
}

void TNvx4Melody::MuteAllChannels()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        MuteChannel(ch);
}

void TNvx4Melody::MidiOut_InitAllChannelVolume()
{
    constexpr uint8_t Volume = 100;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (MidiOut) {
            MidiOut->ChangeChannelVolumeForControl(ch, Volume);
            // Expression scales a channel's volume in MIDI, so both are set: a ramp that ended low
            // would otherwise keep the channel quiet at full volume.
            MidiOut->ChangeChannelExpressionForControl(ch, 127);
        } else if (DirectMusic) {
            DirectMusic->MidiOut_MainVolume(ch, Volume);
            DirectMusic->MidiOut_Controller_Expression(ch, Volume);
        }
    }
}

void TNvx4Melody::MidiOut_InitializeForPlay()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (MidiOut) {
            MidiOut->ChannelAllSoundsOff(ch);
            MidiOut->ChannelResetController(ch);
        } else if (DirectMusic) {
            DirectMusic->MidiOut_AllNotesOff(ch);
            DirectMusic->MidiOut_Controller_Reset(ch);
        }
    }
    // Comes after the loop so that the controller resets cannot undo the levels set here.
    MidiOut_InitAllChannelVolume();
}

// ===========================================================================
// Preview notes
// ===========================================================================

bool TNvx4Melody::tmpMidiNotesOn(std::span<const uint8_t> ANotes, int32_t Channel, int32_t Voice, int32_t Velocity,
                                 int32_t, bool bEnsureDuration)
{
    if (ANotes.empty() || !IsChannel(Channel))
        return false;
    // An invalid voice, such as the -1 that tmpMidiDrumOn passes, selects program 0. The program
    // has to be set before the notes that are to sound in it.
    ChangeProgram(Channel, IsMidiValue(Voice) ? Voice : 0);
    // Ends the previous preview on this channel, so that notes do not pile up; other channels are
    // left alone.
    MuteChannel(Channel);
    NotesOn(Channel, ANotes, Velocity);
    if (bEnsureDuration) {
        TrecNvx4NotesItemOfNeedEnsureDuration& held = FPlayingNoteItemOfNeedEnsureDuration;
        held.bPlaying = true;
        // A new note cancels a stop still waiting for the one before it, which would otherwise cut
        // the new note off early.
        held.bNeedSilent = false;
        // The hold counts from this tick, so a further preview starts it over.
        held.TimerCount = FTimerCount;
        held.Notes.assign(ANotes.begin(), ANotes.end());
        held.Channel = Channel;
    }
    return true;
}

bool TNvx4Melody::tmpMidiNoteOn(int32_t ANote, int32_t Channel, int32_t Voice, int32_t Velocity, int32_t AKey)
{
    if (!IsMidiValue(ANote))
        return false;
    const uint8_t note = static_cast<uint8_t>(ANote);
    return tmpMidiNotesOn(std::span<const uint8_t>(&note, 1), Channel, Voice, Velocity, AKey, true);
}

bool TNvx4Melody::tmpMidiDrumOn(int32_t Velocity)
{
    // The drum preview is one fixed note on the percussion channel, held like the others.
    const uint8_t note = DrumPreviewNote;
    return tmpMidiNotesOn(std::span<const uint8_t>(&note, 1), MidiPercussionChannel, -1, Velocity, 0, true);
}

bool TNvx4Melody::tmpMidiNoteOff(int32_t ANote, int32_t Channel)
{
    NoteOff(Channel, ANote);
    return true;
}

void TNvx4Melody::tmpMidiAllNotesOff(bool bEnsureDuration)
{
    TrecNvx4NotesItemOfNeedEnsureDuration& held = FPlayingNoteItemOfNeedEnsureDuration;
    // Nothing held, or held long enough: silence now; else at the tick
    // after the hold.
    if (!bEnsureDuration || !held.bPlaying || FTimerCount - held.TimerCount > PreviewHoldTicks) {
        MuteAllChannels();
        held = TrecNvx4NotesItemOfNeedEnsureDuration();
    } else {
        // Only a request: PreviewTimerTick does the muting once the hold is over.
        held.bNeedSilent = true;
    }
}

void TNvx4Melody::PreviewTimerTick()
{
    ++FTimerCount;
    TrecNvx4NotesItemOfNeedEnsureDuration& held = FPlayingNoteItemOfNeedEnsureDuration;
    // The comparison is strict because the first tick may come right after the note. For a note
    // stamped at tick 10 and a hold of 5, tick 15 still waits and tick 16 silences, so five full
    // intervals have passed.
    if (held.bPlaying && held.bNeedSilent && FTimerCount - held.TimerCount > PreviewHoldTicks) {
        MuteAllChannels();
        held = TrecNvx4NotesItemOfNeedEnsureDuration();
    }
}

// ===========================================================================
// Metronome-voice test
// ===========================================================================

std::vector<uint8_t> TNvx4Melody::TestMetronome_GetNotesOfStep(const TrecNvx5MakeBufferOptions_MetronomeData& AData,
                                                                int32_t AStep)
{
    // Steps repeat in a cycle of eight. The plain metronome sounds Note_First on step 0,
    // Note_Other on 2, 4 and 6, and nothing on odd steps; step 9 counts as 1 and is silent.
    const int32_t step = AStep % 8;
    std::vector<uint8_t> notes;
    if (!AData.bUseJazzForMetronome) {
        if (step == 0)
            notes.push_back(AData.Note_First);
        else if (step % 2 == 0)
            notes.push_back(AData.Note_Other);
        return notes;
    }
    // In jazz mode the hi-hat sounds on all eight steps and the bass or snare joins it on even
    // ones: step 4 gives bass and hi-hat, step 5 the hi-hat alone.
    if (step == 0 || step == 4)
        notes.push_back(AData.Jazz_Note_Bass);
    else if (step == 2 || step == 6)
        notes.push_back(AData.Jazz_Note_Snare);
    notes.push_back(AData.Jazz_Note_HiHat);
    return notes;
}

void TNvx4Melody::TestMetronome_Start(const TrecNvx5MakeBufferOptions_MetronomeData& AData)
{
    // The old thread must be joined before a new one is assigned, since assigning to a joinable
    // std::thread ends the program.
    TestMetronome_Stop();
    // Published before the thread starts, so that its first step already uses these voices.
    TestMetronome_Publish(AData);
    // TestMetronome_Stop has just set the flag; left set, the new thread would end at once.
    FTestMetronomeStop = false;
    std::function<void(int32_t)> sleep =
        FTestMetronomeSleep ? FTestMetronomeSleep
                            : [](int32_t AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); };
    // The thread gets its own copy of the sleep function, so TestMetronome_SetSleep takes effect
    // at the next start and not on a running test.
    FTestMetronomeThread =
        std::thread([this, sleep = std::move(sleep)] { ThreadProc_TestMetronome(sleep); });
}

void TNvx4Melody::TestMetronome_Stop()
{
    FTestMetronomeStop = true;
    // The wait is short, because the thread checks the flag before each sleep. It cannot deadlock
    // with the GUI thread, as the thread queues its notes there without waiting for them. Without
    // a running test nothing is joined.
    if (FTestMetronomeThread.joinable())
        FTestMetronomeThread.join();
}

void TNvx4Melody::TestMetronome_SetSleep(std::function<void(int32_t AMs)> ASleep)
{
    FTestMetronomeSleep = std::move(ASleep);
}

void TNvx4Melody::TestMetronome_Publish(const TrecNvx5MakeBufferOptions_MetronomeData& AData)
{
    // The lock lets new voices be published while the test runs; the thread reads them through
    // TestMetronome_Published at its next step.
    const std::lock_guard<std::mutex> lock(FTestMetronomeLock);
    FTestMetronomeData = AData;
}

TrecNvx5MakeBufferOptions_MetronomeData TNvx4Melody::TestMetronome_Published() const
{
    // Returns a copy made under the lock, so the thread works out a step from one consistent set
    // of voices.
    const std::lock_guard<std::mutex> lock(FTestMetronomeLock);
    return FTestMetronomeData;
}

void TNvx4Melody::ThreadProc_TestMetronome(const std::function<void(int32_t AMs)>& ASleep)
{
    for (int32_t step = 0; !FTestMetronomeStop; ++step) {
        std::vector<uint8_t> notes = TestMetronome_GetNotesOfStep(TestMetronome_Published(), step);
        // A silent step queues nothing but still sleeps below, so the beat stays even. The queued
        // call runs in the thread that FGuiReceiver belongs to, which keeps this thread away from
        // the output devices, and Qt drops calls still waiting when the receiver is destroyed.
        if (!notes.empty())
            QMetaObject::invokeMethod(
                FGuiReceiver.get(), [this, notes = std::move(notes)] { TestMetronome_SoundStep(notes); },
                Qt::QueuedConnection);
        // The step's wait is cut into short sleeps, so that a stop takes effect within about one
        // of them and not after a whole step.
        for (int32_t i = 0; i < TestMetronomeSleepsPerStep; ++i) {
            if (FTestMetronomeStop)
                return;
            ASleep(TestMetronomeSleepMs);
        }
    }
}

void TNvx4Melody::TestMetronome_SoundStep(const std::vector<uint8_t>& ANotes)
{
    NotesOn(MidiPercussionChannel, ANotes, TestMetronomeVelocity);
}
