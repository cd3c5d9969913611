#pragma once
// TNvx4Melody, the melody driver: the one object through which the program
// makes sound. It owns the play buffer that the score model fills in
// quarter notes (the Add... calls of INvx4MelodyDriver), the player of the
// current play, the output (the MIDI output, or the DirectMusic-style port
// on the built-in synthesizer) and a 50 ms preview timer; before every play
// it makes a new global metronome. While playing it takes every event of
// the player: sends it to the output, keeps the metronome's tempo and meter
// in step, and posts WM_USER+123 to the target the main window set (none is
// posted without one), so that the playing note can be shown.
//
// It also sounds single preview notes (a typed note, a chosen voice): a
// held preview sounds until more than two preview-timer ticks have passed,
// however quickly its key is released. And it runs the metronome-voice
// test on a worker thread, which only times the steps: each step's notes go
// to the GUI thread as a queued call, so only the GUI thread touches the
// output and the channel-status table.
//
// A MIDI output that cannot be opened is told once, when the driver is
// made; the driver then goes on without an output: every send does nothing
// and a play still reports its notes. One driver exists at a time
// (SetGlobalMelody), reached by the model as its INvx4MelodyDriver. GUI
// thread only, but for the worker of the metronome-voice test.

#include "MidiFile.h"
#include "MidiOut.h"
#include "MyUtils.DirectMusic.h"
#include "MyUtils.Messages.h"
#include "Nvx4.Buffer.MelodyDriver.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class QObject;
class QTimer;

// The notification the driver posts to its target while playing.
inline constexpr uint32_t WM_MELODY_NOTIFY = WM_USER + 123;

// The kinds of WM_MELODY_NOTIFY (its wParam) and what lParam carries.
enum TNvx4MelodyNotifyKind : int32_t {
    mnkPlayingNote = 0, // a note-on: its playing-note index
    mnkEndPlay = 5,     // the end of the buffer: 0
    mnkTranspose = 8,   // a key event: the transposition
    mnkTact = 9,        // a meter event: its numerator
    mnkTempo = 10       // a tempo event: the rounded tempo
};

// The lines that follow the output's own message when it does not open.
inline constexpr char16_t MelodyOpenFailedLines[] =
    u"将会造成播放无声，但不会影响制谱。\r\n"
    u"此问题与本软件无关，属于系统设置、MIDI设置等方面的问题。\r\n"
    u"工具菜单当中有个“检查播放无声问题”，可供参考。\r\n"
    u"还可以网络搜索“MIDI无声”.";
// The device list when there is no output port.
inline constexpr char16_t MelodyNoMidiOutDevice[] = u"没有找到MIDI输出设备.";

// The text of a result code of the device layer ("MMSYSERR_NOERROR", ...);
// empty for a code without one.
QString MidiOut_GetResultText(int32_t AResult);

class TNvx4Melody final : public INvx4MelodyDriver {
public:
    // The last held preview.
    struct TrecNvx4NotesItemOfNeedEnsureDuration {
        bool bPlaying = false;
        bool bNeedSilent = false;
        int32_t TimerCount = 0;
        std::vector<uint8_t> Notes;
        int32_t Channel = -1;
    };
    // The play codes in force while the buffer is built.
    struct TrecRealTimeParamWhenMakeBuffer {
        TrecNvx5Volume Volumes;
        TrecNvx5Expression Expressions;
        TrecNvx5ExtraTranspose Transposes;
        TrecNvx5Effect Effect;
        TrecNvx5Controller Controller;
        TrecComplexRhythm ComplexRhythm_Init;
        TrecComplexRhythm ComplexRhythm_CurrDefault;

        // Every part "not set".
        void InitializeForPlay() { *this = TrecRealTimeParamWhenMakeBuffer(); }
        // The song's first rhythm mark; an initial default rhythm is also the current default.
        void UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm);
    };

    static constexpr int32_t PreviewTimerIntervalMs = 50;
    // A held preview sounds until more than this many preview ticks passed.
    static constexpr int32_t PreviewHoldTicks = 2;
    // The metronome-voice test: sleeps of this length between its checks
    // of the stop flag, this many per step, at this velocity.
    static constexpr int32_t TestMetronomeSleepMs = 50;
    static constexpr int32_t TestMetronomeSleepsPerStep = 5;
    static constexpr int32_t TestMetronomeVelocity = 100;

    // The preview timer started, the buffer and its writer made, the output
    // opened (DirectMusic or the MIDI output).
    explicit TNvx4Melody(bool AbUseDirectMusic);
    // Stops the metronome-voice test, closes the output, frees the player,
    // the metronome and the timer.
    ~TNvx4Melody() override;
    TNvx4Melody(const TNvx4Melody&) = delete;
    TNvx4Melody& operator=(const TNvx4Melody&) = delete;

    // ---- Device ----
    // The MIDI output made anew (it opens the synthesizer and sends GM On);
    // when it opened, its system mode is set to Windows (every channel
    // reset) and the answer is true; else its message and the four lines
    // are shown (the first time only), the output freed and the answer
    // false. DirectMusic, when none exists yet: its default port opened
    // with the options' reverb, volume and latency and the default
    // instrument collection loaded; false, without a message, when the port
    // does not open.
    bool OpenMidiDevice();
    // The port's latency by the options' latency type; plus 100 ms for a video.
    void SetDirectMusicLatency(bool bForMakeMp4);
    // Frees the output, the player and the global metronome; true.
    bool CloseMidiDevice();
    // One line "name (result text)" per output port; "没有找到MIDI输出设备."
    // when there is none.
    static QStringList GetAllMidioutDeviceList();
    bool GetUseDirectMusic() const { return FbUseDirectMusic; }
    TMidiOut* GetMidiOut() const { return MidiOut.get(); }
    TQkDirectMusic* GetDirectMusic() const { return DirectMusic.get(); }
    TMidiBuffer& GetMidiBuffer() { return *MidiBuffer; }
    TMidiPlay* GetMidiPlay() const { return MidiPlay.get(); }
    TMidiWrite& GetMidiWrite() { return *MidiWrite; }
    // Where the notifications go (the main window); nullptr for nowhere.
    void SetNotifyTarget(QObject* ATarget) { FNotifyTarget = ATarget; }

    // ---- Direct output (nothing without an output) ----
    void NoteOn(int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity);
    void NoteOff(int32_t ChannelNum, int32_t NoteIndex);
    void NotesOn(int32_t ChannelNum, std::span<const uint8_t> Notes, int32_t Velocity);
    void NotesOff(int32_t ChannelNum, std::span<const uint8_t> Notes);
    void ChangeProgram(int32_t ChannelNum, int32_t Voice);
    // Every note the output knows to sound on the channel off.
    void MuteChannel(int32_t ch);
    void MuteAllChannels() override;
    // Volume 100 and full expression on every channel (DirectMusic: 100).
    void MidiOut_InitAllChannelVolume();
    // Sounds off and controllers reset on every channel, then the volumes.
    void MidiOut_InitializeForPlay();

    // ---- The play buffer (INvx4MelodyDriver) ----
    void InitializeBeforeMakeBuffer() override;
    void ClearBuffer();
    void InitBuffer(int32_t ATranspose, const TTact& ATact, float ATempo,
                    const std::array<int32_t, MidiChannelCount>& AVoices,
                    const std::array<int32_t, MidiChannelCount>& AVolumes) override;
    void UpdateBuffer() override;
    void UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm) override;
    const TrecComplexRhythm& GetComplexRhythm_Init() const override;
    const TrecComplexRhythm& GetComplexRhythm_CurrDefault() const override;
    void SetComplexRhythm_CurrDefault(const TrecComplexRhythm& ARhythm) override;
    const TrecRealTimeParamWhenMakeBuffer& GetRealTimeParamWhenMakeBuffer() const { return RealTimeParamWhenMakeBuffer; }
    int32_t GetNoteVelocity() const override { return FNoteVelocity; }
    void SetNoteVelocity(int32_t AVelocity) override { FNoteVelocity = AVelocity; }

    void AddNotes(float AtTime_4th, float Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                  int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddNote(float AtTime_4th, float Duration_4th, int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity,
                 int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddNotes_PartIndex(int32_t APartIndex, std::span<const uint8_t> Notes, float AtTime_4th, float Duration_4th,
                            int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddNote_PartIndex(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                           int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddNote_PartIndex_ForGrace(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                                    int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddRest_PartIndex(int32_t APartIndex, float AtTime_4th, float Duration_4th,
                           int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddDrum2(float AtTime_4th, float Duration_4th, std::span<const uint8_t> ANotes,
                  int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddMidiBufferItems(float AtTime_4th, int32_t ch, const TrecMidiDataBufferItems& ABufferItems,
                            int32_t PlayingNoteOfBasicBufferIndex) override;
    void AddTact(float AtTime_4th, const TTact& NewTact) override;
    void AddTempo(float AtTime_4th, float NewTempo) override;
    void AddTranspose(float AtTime_4th, int32_t NewTranspose) override;
    void AddMeterAndKeyAndTempo(float AtTime_4th, const TrecNvx5MeterAndKeyAndTempo& NewValue) override;
    void AddVoice(float AtTime_4th, const TrecNvx5Voice& NewVoice) override;
    void AddVolume(float AtTime_4th, const TrecNvx5Volume& NewVolume) override;
    void AddExpression(float AtTime_4th, const TrecNvx5Expression& NewExpression) override;
    void AddController(float AtTime_4th, const TrecNvx5Controller& NewController) override;
    void AddExtraTranspose(float AtTime_4th, const TrecNvx5ExtraTranspose& NewExtraTransposes) override;
    void AddEffect(float AtTime_4th, const TrecNvx5Effect& NewEffect) override;
    // Two measures of count-in with the options' metronome notes, when the
    // options ask for it, or when a video with cover is being recorded.
    void AddPrepareBeat(const TrecNvx5MakeBufferOptions& AOptions) override;

    // ---- Play ----
    bool GetBufferIsEmpty() const override { return MidiBuffer->FullEmpty; }
    bool GetPlayOn() const override { return MidiPlay && MidiPlay->GetPlayOn(); }
    // A new global metronome clicking through NoteOn/NoteOff, a new player
    // on the buffer reporting to the event handler, the output made ready,
    // the play codes "not set"; true.
    bool ProcessBeforePlayOn() override;
    // Every channel muted and the volumes reset; true.
    bool ProcessAfterPlayOff() override;
    void SetPlayOn(bool AValue) override;
    void SetSpeedRatio(float AValue) override;
    void SetStartFrom_ms(float AValue) override;
    // The metronome's tempo and meter from the record.
    void SetTempoAndTactAndKeyForForward(const TTempoAndTactAndKeyInfo& AInfo);
    // What the player hands over: sent, followed and reported (see the
    // table in MyUtils.Melody.Play.cpp). Nothing without the buffer's
    // player or the global metronome.
    void OnEventForPlay(TMidiPlay* Sender, TEventTypeForPlay EventType, uint8_t Data1, uint8_t Data2, uint8_t Data3,
                        int32_t Reserved, float EventTime_ms, const TForwardStateForPlay& Forward);

    // ---- Preview notes ----
    // false for no notes or a channel outside 0..15. Else the channel's
    // program is set to Voice (0 outside 0..127), the channel muted, every
    // note switched on; with bEnsureDuration the notes are held. AKey is
    // not used.
    bool tmpMidiNotesOn(std::span<const uint8_t> ANotes, int32_t Channel, int32_t Voice, int32_t Velocity,
                        int32_t AKey, bool bEnsureDuration);
    // One held note 0..127.
    bool tmpMidiNoteOn(int32_t ANote, int32_t Channel, int32_t Voice, int32_t Velocity, int32_t AKey);
    // The drum preview: note 65 on the percussion channel, held.
    bool tmpMidiDrumOn(int32_t Velocity);
    bool tmpMidiNoteOff(int32_t ANote, int32_t Channel);
    // Without bEnsureDuration every channel is muted at once; with it a held
    // preview is muted only once it has sounded for more than two preview
    // ticks (else by the first tick after that).
    void tmpMidiAllNotesOff(bool bEnsureDuration);
    // The preview timer's work, once per tick.
    void PreviewTimerTick();
    // The preview timer, which runs from creation (tests stop it and tick
    // by hand).
    QTimer& GetPreviewTimer() { return *FTimer; }
    const TrecNvx4NotesItemOfNeedEnsureDuration& GetHeldPreview() const { return FPlayingNoteItemOfNeedEnsureDuration; }

    // ---- Metronome-voice test ----
    // The notes of step AStep (every step is an eighth): simple clicks on
    // steps 0, 2, 4 and 6 of every 8; the jazz kit's bass on 0 and 4, snare
    // on 2 and 6 and hi-hat on every step.
    static std::vector<uint8_t> TestMetronome_GetNotesOfStep(const TrecNvx5MakeBufferOptions_MetronomeData& AData,
                                                             int32_t AStep);
    // Publishes AData and starts the test (a running one stops first).
    void TestMetronome_Start(const TrecNvx5MakeBufferOptions_MetronomeData& AData);
    // Hands AData to the test as a whole: a running test sounds it from its
    // next step on.
    void TestMetronome_Publish(const TrecNvx5MakeBufferOptions_MetronomeData& AData);
    // Sets the stop flag; the worker ends within one sleep.
    void TestMetronome_RequestStop() { FTestMetronomeStop = true; }
    // Sets the stop flag and waits for the worker to end.
    void TestMetronome_Stop();
    bool TestMetronome_IsRunning() const { return FTestMetronomeThread.joinable(); }
    // How the workers started from now on sleep (tests count the sleeps
    // instead); an empty one puts the real sleep back.
    void TestMetronome_SetSleep(std::function<void(int32_t AMs)> ASleep);

private:
    // The worker: steps until the stop flag, each step's notes handed to
    // the GUI thread, the stop flag checked before each of its sleeps.
    void ThreadProc_TestMetronome(const std::function<void(int32_t AMs)>& ASleep);
    TrecNvx5MakeBufferOptions_MetronomeData TestMetronome_Published() const;
    // Sounds one step of the test (GUI thread).
    void TestMetronome_SoundStep(const std::vector<uint8_t>& ANotes);
    // Posts the notification when a target is set.
    void Notify(TNvx4MelodyNotifyKind AKind, intptr_t ALParam) const;
    // One player message to the output (nothing without one).
    void SendPlayerMessage(uint8_t AStatus, uint8_t AData1, uint8_t AData2);
    bool HasOutput() const { return MidiOut || DirectMusic; }
    // ANote shifted by ATranspose; a rest marker stays, a result outside
    // 0..127 becomes note 0.
    static std::vector<uint8_t> ShiftNotes(std::span<const uint8_t> ANotes, int32_t Velocity, int32_t ATranspose);
    // An expression ramp of AValues at AtTime_4th + ATimes on the channels.
    void AddExpressionRamp(float AtTime_4th, const std::vector<float>& ATimes, const std::vector<uint8_t>& AValues,
                           const TrecNvx5Expression& AChannels);

    std::unique_ptr<QTimer> FTimer;
    int32_t FTimerCount = 0;
    TrecNvx4NotesItemOfNeedEnsureDuration FPlayingNoteItemOfNeedEnsureDuration;
    bool FbUseDirectMusic = false;
    TMidiBufferInitStatus FMidiBufferInitStatus;
    std::unique_ptr<TQkDirectMusic> DirectMusic;
    std::unique_ptr<TMidiOut> MidiOut;
    std::unique_ptr<TMidiBuffer> MidiBuffer;
    std::unique_ptr<TMidiPlay> MidiPlay;
    std::unique_ptr<TMidiWrite> MidiWrite;
    TrecRealTimeParamWhenMakeBuffer RealTimeParamWhenMakeBuffer;
    int32_t FNoteVelocity = -1;

    QPointer<QObject> FNotifyTarget;
    bool FbOpenFailureShown = false;

    // The metronome-voice test: the worker, its stop flag, its sleep, and
    // the GUI thread's object its steps are queued to.
    std::thread FTestMetronomeThread;
    std::atomic<bool> FTestMetronomeStop{false};
    std::function<void(int32_t AMs)> FTestMetronomeSleep;
    // The record the worker reads at each step, guarded by its lock.
    mutable std::mutex FTestMetronomeLock;
    TrecNvx5MakeBufferOptions_MetronomeData FTestMetronomeData;
    std::unique_ptr<QObject> FGuiReceiver;
};

// The melody driver; nullptr until one is installed.
TNvx4Melody* GlobalMelody();
// Installs ANew (nullptr for none) as the driver, also as the model's
// INvx4MelodyDriver, and frees the one before.
void SetGlobalMelody(std::unique_ptr<TNvx4Melody> ANew);
