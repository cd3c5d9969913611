#pragma once
// The MIDI output: one device that receives short channel messages and
// system-exclusive messages. Device -1 is the built-in software synthesizer;
// devices 0..DeviceCount-1 are the ALSA MIDI output ports found when the
// output was created. Every short message sent (metronome clicks aside) is
// tracked in the one global channel-status table (sounding notes, controller
// values, programs, pitch wheels), so playback can silence what it started
// and restore a channel's state when it jumps. A device that does not open
// leaves a user-readable message; every send is then silent while the status
// table is still kept, so a machine without sound edits and "plays" silently.
//
// The device is an IMidiBackend made by the installed platform
// (SetMidiOutPlatform); tests install a recording one. GUI thread only.

#include "MidiGloable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// Result codes of the device layer, numbered as the multimedia API numbers them.
inline constexpr int32_t MMSYSERR_NOERROR = 0;
inline constexpr int32_t MMSYSERR_ERROR = 1;
inline constexpr int32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr int32_t MMSYSERR_ALLOCATED = 4;
inline constexpr int32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr int32_t MMSYSERR_NODRIVER = 6;
inline constexpr int32_t MMSYSERR_INVALPARAM = 11;
// No output device at all (no ports, or the synthesizer has no soundfont).
inline constexpr int32_t MIDIERR_NODEVICE = 68;

// Who sends a short message; passed to the hooks.
enum TSenderTypeOfPutShortMsg : uint8_t {
    stpsmUser,
    stpsmPlayer,
    stpsmAutoAccomp,
    stpsmControl,
    stpsmMidiIn,
    stpsmMetronome
};

// Called before a short message is sent: may change the bytes, or set
// Ignore so that nothing is sent, recorded or reported afterwards.
using TBeforePutShortMsgProc =
    std::function<void(uint8_t& Status, uint8_t& data1, uint8_t& data2, bool& Ignore, TSenderTypeOfPutShortMsg Sender)>;
// Called after a short message was sent and recorded.
using TAfterPutShortMsgProc =
    std::function<void(uint8_t Status, uint8_t data1, uint8_t data2, TSenderTypeOfPutShortMsg Sender)>;

// The state of one channel worth restoring when playback jumps.
struct TUsefulChannelStatus {
    uint8_t MainVolume = 100;
    TPatch Patch;
    uint8_t Expression = 127;
    uint8_t Modulation = 0;
    int8_t Pan = 0; // -64..63
    uint8_t Chorus = 0;
    uint8_t Reverb = 0;
    bool Sustain = false;
    int32_t PitchWheel = 0; // -8192..8191
};
using TUsefulChannelStatus_AllChannel = std::array<TUsefulChannelStatus, MidiChannelCount>;
using PUsefulChannelStatus_AllChannel = const TUsefulChannelStatus_AllChannel*;

// A channel patch as the output packs it: bank MSB in bits 0..7, bank LSB in
// bits 8..15, program in bits 16..23 (not the IntegerToPatch form).
int32_t ChannelPatch_Pack(const TPatch& APatch);
TPatch ChannelPatch_Unpack(int32_t AValue);

// What the output has sent, per channel. -1 marks a controller or program
// never sent and a free note slot.
struct TMidiOutStatus {
    static constexpr int32_t NoteSlotCount = 16;

    std::array<int32_t, MidiChannelCount> PitchWheelStatus{};
    std::array<std::array<int32_t, 128>, MidiChannelCount> ControllerStatus{};
    std::array<int32_t, MidiChannelCount> ProgramStatus{};
    std::array<std::array<int32_t, NoteSlotCount>, MidiChannelCount> PlayingNotes{};

    TMidiOutStatus() { Reset(); }
    // Every table to "never sent", every slot free, pitch wheels 0.
    void Reset();
    // Records a short message that was sent (see the table in MidiOut.cpp).
    void OnMidiMsg(uint8_t Status, uint8_t Data1, uint8_t Data2);
    // Number of occupied note slots of AChannel (0..15).
    int32_t PlayingNoteCount(int32_t AChannel) const;
};

// The one status table of the program.
TMidiOutStatus& MidiOutStatus();

// One open MIDI device. Result codes are those above.
class IMidiBackend {
public:
    virtual ~IMidiBackend() = default;
    // Opens the device; MMSYSERR_NOERROR or the failure's code, with
    // ADetail set to a line naming what is missing.
    virtual int32_t Open(QString& ADetail) = 0;
    // A channel message; the status byte tells its length.
    virtual int32_t ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2) = 0;
    // A whole system-exclusive message, F0 .. F7, sent at once.
    virtual int32_t LongMsg(std::span<const uint8_t> AMessage) = 0;
    // Silences every sounding note of the device.
    virtual int32_t Reset() = 0;
    virtual void Close() = 0;
};

// How the output reaches the system: the output ports it can open and a
// device for an id (-1 the synthesizer, else a port named as listed; nullptr
// when the id stands for nothing).
struct TMidiOutPlatform {
    std::function<QStringList()> ListOutputPorts;
    std::function<std::unique_ptr<IMidiBackend>(int32_t ADevID, const QString& APortName)> CreateBackend;
};
// Installs APlatform (an empty one puts the system's back) and returns the
// platform installed before.
TMidiOutPlatform SetMidiOutPlatform(TMidiOutPlatform APlatform);
// The output ports of the installed platform, as a new output would list them.
QStringList MidiOut_ListOutputPorts();

// What an output port is called; the name is cut to 32 characters.
struct TMidiOutCaps {
    static constexpr int32_t MaxNameLength = 32;
    QString szPname;
};

// One XG or GS effect type: its name and its two bytes (XG: type MSB and
// LSB; GS: the parameter's address byte after 40 01, and the value).
struct TMidiEffectType {
    const char* Name;
    uint8_t Byte1;
    uint8_t Byte2;
};
std::span<const TMidiEffectType> MidiOut_XGChorusTypes();    // 11 types
std::span<const TMidiEffectType> MidiOut_XGReverbTypes();    // 11 types
std::span<const TMidiEffectType> MidiOut_XGVariationTypes(); // 42 types
std::span<const TMidiEffectType> MidiOut_GSChorusTypes();    // 8 types
std::span<const TMidiEffectType> MidiOut_GSReverbTypes();    // 8 types
std::span<const TMidiEffectType> MidiOut_GSDelayTypes();     // 10 types

// The volume a channel is reset to: 110 on channels 0 and 1, 90 on 2, 80 on
// 3..6 and 9, 100 elsewhere.
uint8_t MidiOut_DefaultChannelVolume(int32_t AChannel);

class TMidiOut {
public:
    // Master volume 127, GM mode, the status reset, the output ports listed,
    // then device -1 opened with the mode applied (SetDevID).
    TMidiOut();
    ~TMidiOut();
    TMidiOut(const TMidiOut&) = delete;
    TMidiOut& operator=(const TMidiOut&) = delete;

    // ---- device ----
    int32_t GetDevID() const { return FDevID; }
    // Closes the device, opens ADevID, resets the controllers of every
    // channel, sets the open message, resets the status and applies the
    // system mode again. A failed open leaves the device closed.
    void SetDevID(int32_t ADevID);
    // Number of output ports found at creation.
    int32_t GetDeviceCount() const { return FDevsNum; }
    const std::vector<TMidiOutCaps>& GetCaps() const { return Caps; }
    bool IsOpen() const { return FhMidiOut != nullptr; }
    // Resets and closes an open device and resets the status.
    void Close();
    int32_t GetLastResult() const { return LastResult; }
    // Empty when the device opened, else what to tell the user.
    const QString& GetMessageForOpenMidi() const { return MessageForOpenMidi; }
    bool GetMessageForOpenMidiShowed() const { return MessageForOpenMidiShowed; }
    void SetMessageForOpenMidiShowed(bool AValue) { MessageForOpenMidiShowed = AValue; }
    bool GetPercussMode() const { return FPercussMode; }
    void SetPercussMode(bool AValue) { FPercussMode = AValue; }

    // Installs a hook and returns the one installed before.
    TBeforePutShortMsgProc SetBeforePutShortMsg(TBeforePutShortMsgProc AProc);
    TAfterPutShortMsgProc SetAfterPutShortMsg(TAfterPutShortMsgProc AProc);

    // ---- short messages ----
    // Metronome clicks go out as they are and nothing else happens. Others:
    // a note-on of velocity 0 becomes a note-off of velocity 64, the
    // before-hook may change or veto it, then it is sent (when open),
    // recorded in the status and reported to the after-hook. The result is
    // the device's code, MMSYSERR_INVALHANDLE when no device is open.
    int32_t PutShortMsg(uint8_t Status, uint8_t Data1, uint8_t Data2, TSenderTypeOfPutShortMsg Sender = stpsmUser);
    // The same rewrite, send and record, without hooks.
    int32_t PutShortMsgForControl(uint8_t Status, uint8_t Data1, uint8_t Data2);
    // Channels 0..15 and notes 0..127 only; a velocity above 127 goes as 127.
    void NoteOn(int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity);
    // Velocity 64; channels 0..15 and notes 0..127 only.
    void NoteOff(int32_t ChannelNum, int32_t NoteIndex);
    // The channel helpers below ignore a channel outside 0..15.
    void ChangeProgramNum(int32_t ChannelNum, uint8_t ProgramNum);
    void Controller(int32_t ch, uint8_t AController, uint8_t Value);
    void SetChannelVolume(int32_t ch, uint8_t Value);     // controller 7
    void SetChannelExpression(int32_t ch, uint8_t Value); // controller 11
    void ChannelAllSoundsOff(int32_t ch);                 // controller 120
    void ChannelResetController(int32_t ch);              // controller 121
    // Controller 7 with MidiOut_DefaultChannelVolume.
    void ResetChannelVolume(int32_t ch);
    // Controller 121, then the default volume.
    void ResetControllers(int32_t ch);
    void ResetControllers_AllChannel();
    // When open: every channel's controllers reset, then all its sounds off.
    void Reset();
    // AValue packed as ChannelPatch_Pack: bank MSB, bank LSB, program change.
    void SetChannelPatch(int32_t ch, int32_t AValue);
    // Per channel: volume, patch, expression of the record (nothing else of it).
    void SetUsefulChannelStatus_AllChannel(PUsefulChannelStatus_AllChannel APStatus);
    // A note-off for every note the status holds on the channel, then its
    // slots freed.
    void MuteChannel(int32_t ch);
    void ChangeChannelVolumeForControl(int32_t ch, uint8_t Volume);
    void ChangeChannelExpressionForControl(int32_t ch, uint8_t Expression);
    // Registered parameter AParamNum (14 bits) set to AParamValue (14 bits),
    // then the null parameter selected.
    void PutRPN(int32_t ch, int32_t ParamNum, int32_t ParamValue);

    // ---- system-exclusive messages ----
    // Sends the whole message at once when open; the device's code.
    int32_t PutLongMsg(std::span<const uint8_t> TheSysex);
    // The bytes of the string as they are.
    void PutSysexWithString(const QByteArray& SysexStr);
    // F0 43 10 4C, the bytes, F7 (XG parameter change).
    void PutXGSysexWithString(const QByteArray& SysexStr);
    // F0 41 10 42, the bytes (command 12, address, data), the Roland check
    // byte of address and data, F7 (GS data set).
    void PutGSSysexWithString(const QByteArray& SysexStr);

    // ---- system mode and master settings ----
    TMidiSystemMode GetSystemMode() const { return FSystemMode; }
    // Sends the mode's reset (Windows: Reset; GM On; XG On with the
    // variation as system effect of the first type; GS Reset), waits 50 ms
    // on the clock, resets every channel's controllers and sends the master
    // volume and fine tuning again.
    void SetSystemMode(TMidiSystemMode AMode);
    uint8_t GetMidiTotalVolume() const { return FMidiTotalVolume; }
    // Universal master volume F0 7F 7F 04 01 00 vv F7.
    void SetMidiTotalVolume(uint8_t AValue);
    int8_t GetTotalFineTune() const { return FTotalFineTune; }
    // Clamped to -100..100 cents; registered parameter 1 on every channel but 9.
    void SetTotalFineTune(int32_t AValue);

    // ---- effect types (sent only in the matching mode and range) ----
    uint8_t GetXGChorusType() const { return FXGChorusType; }
    void SetXGChorusType(uint8_t AValue);
    uint8_t GetXGReverbType() const { return FXGReverbType; }
    void SetXGReverbType(uint8_t AValue);
    uint8_t GetXGVariType() const { return FXGVariType; }
    void SetXGVariType(uint8_t AValue);
    bool GetXGVariTypeSystemMode() const { return FXGVariTypeSystemMode; }
    void SetXGVariTypeSystemMode(bool AValue);
    uint8_t GetGSChorusType() const { return FGSChorusType; }
    void SetGSChorusType(uint8_t AValue);
    uint8_t GetGSReverbType() const { return FGSReverbType; }
    void SetGSReverbType(uint8_t AValue);
    uint8_t GetGSDelayType() const { return FGSDelayType; }
    void SetGSDelayType(uint8_t AValue);
    // Stored, and forwarded to the XG setter in XG mode or to the GS chorus,
    // reverb or delay setter in GS mode.
    uint8_t GetChorusType() const { return FChorusType; }
    void SetChorusType(uint8_t AValue);
    uint8_t GetReverbType() const { return FReverbType; }
    void SetReverbType(uint8_t AValue);
    uint8_t GetVariType() const { return FVariType; }
    void SetVariType(uint8_t AValue);

private:
    // Opens FDevID; the code, with ADetail set on failure.
    int32_t OpenDevice(QString& ADetail);
    // Sends to the open device and keeps its code; nothing when closed.
    int32_t SendShort(uint8_t Status, uint8_t Data1, uint8_t Data2);
    void SendPatch(int32_t ch, const TPatch& APatch);
    // Stores AValue in AField when the output is in AMode and ATable has that
    // row; whether it did.
    bool AcceptEffectType(TMidiSystemMode AMode, std::span<const TMidiEffectType> ATable, uint8_t AValue,
                          uint8_t& AField);
    // XG parameter change at 02 01 AAddress with the row's two bytes.
    void PutXGEffect(uint8_t AAddress, const TMidiEffectType& AType);
    // GS data set at 40 01 <row's address> with the row's value.
    void PutGSEffect(const TMidiEffectType& AType);

    TBeforePutShortMsgProc FBeforePutShortMsg;
    TAfterPutShortMsgProc FAfterPutShortMsg;
    bool FPercussMode = false;
    std::unique_ptr<IMidiBackend> FhMidiOut; // the open device, nullptr when closed
    int32_t FDevID = -1;
    int32_t FDevsNum = 0;
    int32_t LastResult = MMSYSERR_NOERROR;
    TMidiSystemMode FSystemMode = msmGM;
    uint8_t FMidiTotalVolume = 127;
    int8_t FTotalFineTune = 0;
    uint8_t FXGReverbType = 0;
    uint8_t FXGChorusType = 0;
    uint8_t FXGVariType = 0;
    bool FXGVariTypeSystemMode = false;
    uint8_t FGSDelayType = 0;
    uint8_t FGSChorusType = 0;
    uint8_t FGSReverbType = 0;
    uint8_t FVariType = 0;
    uint8_t FChorusType = 0;
    uint8_t FReverbType = 0;
    bool MessageForOpenMidiShowed = false;
    QString MessageForOpenMidi;
    std::vector<TMidiOutCaps> Caps;
    QStringList FPortNames; // the full names of the listed ports
};
