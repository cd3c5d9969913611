/*
 * Turns requests for notes, controllers, patches, tuning and effects into MIDI bytes and hands
 * them to the open IMidiBackend. Ordinary short messages pass through PutShortMsg, which runs the
 * before-hook, sends, records in the global MidiOutStatus table and then runs the after-hook;
 * system-exclusive messages go through PutLongMsg and are not recorded. Recording does not depend
 * on the device, so the table keeps following the messages while nothing is open. SetDevID
 * replaces the device and then applies the current system mode, which sends controllers, master
 * volume and fine tuning again. The effect setters act only when the system mode matches their
 * table.
 */
#include "MidiOut.h"

#include "MidiOut.Devices.h"
#include "MyUtils.Clock.h"
#include "MyUtils.Format.h"
#include "MyUtils.Math.h"

#include <algorithm>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Effect type tables, numbered as the XG and GS documents number them
// ---------------------------------------------------------------------------

const TMidiEffectType XGChorusTypes[] = {
    {"Chorus1", 0x41, 0x00},  {"Chorus2", 0x41, 0x01},  {"Chorus3", 0x41, 0x02},  {"Chorus4", 0x41, 0x08},
    {"Celeste1", 0x42, 0x00}, {"Celeste2", 0x42, 0x01}, {"Celeste3", 0x42, 0x02}, {"Celeste4", 0x42, 0x08},
    {"Flanger1", 0x43, 0x00}, {"Flanger2", 0x43, 0x01}, {"Flanger3", 0x43, 0x08},
};

const TMidiEffectType XGReverbTypes[] = {
    {"Hall1", 0x01, 0x00},  {"Hall2", 0x01, 0x01},      {"Room1", 0x02, 0x00},  {"Room2", 0x02, 0x01},
    {"Room3", 0x02, 0x02},  {"Stage1", 0x03, 0x00},     {"Stage2", 0x03, 0x01}, {"Plate", 0x04, 0x00},
    {"White Room", 0x10, 0x00}, {"Tunnel", 0x11, 0x00}, {"Basement", 0x13, 0x00},
};

// The setters take a row's position, not its type bytes, so inserting or moving rows changes what
// a stored value selects. Positions also differ between tables: Chorus1 is row 0 of the XG chorus
// table but row 20 here.
const TMidiEffectType XGVariationTypes[] = {
    {"Hall1", 0x01, 0x00},          {"Hall2", 0x01, 0x01},        {"Room1", 0x02, 0x00},
    {"Room2", 0x02, 0x01},          {"Room3", 0x02, 0x02},        {"Stage1", 0x03, 0x00},
    {"Stage2", 0x03, 0x01},         {"Plate", 0x04, 0x00},        {"Delay L,C,R", 0x05, 0x00},
    {"Delay L,R", 0x06, 0x00},      {"Echo", 0x07, 0x00},         {"Cross Delay", 0x08, 0x00},
    {"ER1", 0x09, 0x00},            {"ER2", 0x09, 0x01},          {"Gate Reverb", 0x0A, 0x00},
    {"Reverse Gate", 0x0B, 0x00},   {"Karaoke1", 0x14, 0x00},     {"Karaoke2", 0x14, 0x01},
    {"Karaoke3", 0x14, 0x02},       {"Thru", 0x40, 0x00},         {"Chorus1", 0x41, 0x00},
    {"Chorus2", 0x41, 0x01},        {"Chorus3", 0x41, 0x02},      {"Chorus4", 0x41, 0x08},
    {"Celeste1", 0x42, 0x00},       {"Celeste2", 0x42, 0x01},     {"Celeste3", 0x42, 0x02},
    {"Celeste4", 0x42, 0x08},       {"Flanger1", 0x43, 0x00},     {"Flanger2", 0x43, 0x01},
    {"Flanger3", 0x43, 0x08},       {"Symphonic", 0x44, 0x00},    {"Rotary Speaker", 0x45, 0x00},
    {"Tremolo", 0x46, 0x00},        {"Auto Pan", 0x47, 0x00},     {"Phaser1", 0x48, 0x00},
    {"Phaser2", 0x48, 0x08},        {"Distortion", 0x49, 0x00},   {"Overdrive", 0x4A, 0x00},
    {"Amp Simulator", 0x4B, 0x00},  {"3-Band Equalizer", 0x4C, 0x00}, {"2-Band Equalizer", 0x4D, 0x00},
};

// GS macros: chorus at 40 01 38, reverb at 40 01 30, delay at 40 01 50.
const TMidiEffectType GSChorusTypes[] = {
    {"Chorus1", 0x38, 0}, {"Chorus2", 0x38, 1}, {"Chorus3", 0x38, 2},     {"Chorus4", 0x38, 3},
    {"Feedback Chorus", 0x38, 4}, {"Flanger", 0x38, 5}, {"Short Delay", 0x38, 6}, {"Short Delay(FB)", 0x38, 7},
};

const TMidiEffectType GSReverbTypes[] = {
    {"Room1", 0x30, 0}, {"Room2", 0x30, 1}, {"Room3", 0x30, 2}, {"Hall1", 0x30, 3},
    {"Hall2", 0x30, 4}, {"Plate", 0x30, 5}, {"Delay", 0x30, 6}, {"Panning Delay", 0x30, 7},
};

// In the three GS tables the row position equals the value byte, and the address byte is the same
// throughout a table.
const TMidiEffectType GSDelayTypes[] = {
    {"Delay1", 0x50, 0},      {"Delay2", 0x50, 1},      {"Delay3", 0x50, 2},      {"Delay4", 0x50, 3},
    {"Pan Delay 1", 0x50, 4}, {"Pan Delay 2", 0x50, 5}, {"Pan Delay 3", 0x50, 6}, {"Pan Delay 4", 0x50, 7},
    {"Delay To Reverb", 0x50, 8}, {"Pan Repeat", 0x50, 9},
};

// XG effect addresses after 02 01.
constexpr uint8_t XGReverbTypeAddress = 0x00;
constexpr uint8_t XGChorusTypeAddress = 0x20;
constexpr uint8_t XGVariationTypeAddress = 0x40;
// Takes a single data byte, unlike the type addresses above, which take two.
constexpr uint8_t XGVariationConnectionAddress = 0x5A;

// The universal real-time master volume, device "all", LSB 0.
constexpr uint8_t MasterVolumeMessage[] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x00, 0xF7};
// Index 5 is the low byte, which stays 0, and index 6 the high byte that carries the volume; index
// 7 is the closing F7.
constexpr int MasterVolumeMSBIndex = 6;

// How long a device takes to settle after a system reset.
constexpr int32_t SystemResetWaitMs = 50;

constexpr uint8_t CCBankMSB = 0;
constexpr uint8_t CCDataEntryMSB = 6;
constexpr uint8_t CCVolume = 7;
constexpr uint8_t CCPan = 10;
constexpr uint8_t CCExpression = 11;
constexpr uint8_t CCBankLSB = 32;
constexpr uint8_t CCDataEntryLSB = 38;
constexpr uint8_t CCRPNLSB = 100;
constexpr uint8_t CCRPNMSB = 101;
constexpr uint8_t CCAllSoundsOff = 120;
constexpr uint8_t CCResetControllers = 121;
constexpr uint8_t CCAllNotesOff = 123;
constexpr int32_t RPNFineTuning = 1;
// Equals 16383, which PutRPN splits into 127 and 127, the pair that deselects any registered
// parameter.
constexpr int32_t RPNNull = 127 * 128 + 127;

bool IsChannel(int32_t ch) { return ch >= 0 && ch < MidiChannelCount; }
bool IsNote(int32_t ANote) { return ANote >= 0 && ANote <= 127; }
uint8_t StatusOf(uint8_t AKind, int32_t ch) { return static_cast<uint8_t>(AKind + ch); }

// Appends byte by byte so that zeros inside a message are kept; building from a C string would
// stop at the first 0x00.
QByteArray Bytes(std::initializer_list<uint8_t> ABytes)
{
    QByteArray result;
    for (uint8_t b : ABytes)
        result.append(static_cast<char>(b));
    return result;
}

// A note-on of velocity 0 is sent as the note-off it means.
void RewriteSilentNoteOn(uint8_t& Status, uint8_t& Data2)
{
    // Subtracting 0x10 turns the kind into note-off and leaves the channel alone: 0x93, 60, 0
    // becomes 0x83, 60, 64.
    if ((Status & 0xF0) == 0x90 && Data2 == 0) {
        Status -= 0x10;
        Data2 = 64;
    }
}

// The Roland check byte: address and data plus it sum to a multiple of 128.
uint8_t RolandCheckByte(std::span<const uint8_t> AAddressAndData)
{
    int sum = 0;
    for (uint8_t b : AAddressAndData)
        sum += b;
    // The outer modulo matters when the sum is already a multiple of 128: 128 - 0 would give 128,
    // which is no valid data byte, and it becomes 0 instead.
    return static_cast<uint8_t>((128 - sum % 128) % 128);
}

TMidiOutPlatform& InstalledPlatform()
{
    // Built on the first call, so it is ready whenever it is first needed, and returned by
    // reference so that SetMidiOutPlatform can replace it in place.
    static TMidiOutPlatform platform = DefaultMidiOutPlatform();
    return platform;
}

QString OpenMessageOfCode(int32_t ACode)
{
    switch (ACode) {
    case MMSYSERR_NOERROR:
        return {};
    case MIDIERR_NODEVICE:
        return QStringLiteral("没有MIDI输出设备！");
    case MMSYSERR_ALLOCATED:
        return QStringLiteral("MIDI设备被占用.");
    case MMSYSERR_NODRIVER:
        return QStringLiteral("没有MIDI驱动！");
    default:
        return Format("MIDI错误(Code=%d).", ACode);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Packed patches, tables and the platform
// ---------------------------------------------------------------------------

int32_t ChannelPatch_Pack(const TPatch& APatch)
{
    // Bank MSB 1, bank LSB 2 and program 3 pack to 1 + 512 + 196608 = 197121. Bits 24 and up stay
    // 0.
    return APatch.Bank_MSB | (APatch.Bank_LSB << 8) | (APatch.ProgramNum << 16);
}

TPatch ChannelPatch_Unpack(int32_t AValue)
{
    // Each mask keeps one byte, so bits above 23 are ignored: 197121 gives back 1, 2 and 3.
    TPatch patch;
    patch.Bank_MSB = static_cast<uint8_t>(AValue & 0xFF);
    patch.Bank_LSB = static_cast<uint8_t>((AValue >> 8) & 0xFF);
    patch.ProgramNum = static_cast<uint8_t>((AValue >> 16) & 0xFF);
    return patch;
}

// These spans view the constant tables directly; they own nothing and stay valid for the whole run
// of the program.
std::span<const TMidiEffectType> MidiOut_XGChorusTypes() { return XGChorusTypes; }
std::span<const TMidiEffectType> MidiOut_XGReverbTypes() { return XGReverbTypes; }
std::span<const TMidiEffectType> MidiOut_XGVariationTypes() { return XGVariationTypes; }
std::span<const TMidiEffectType> MidiOut_GSChorusTypes() { return GSChorusTypes; }
std::span<const TMidiEffectType> MidiOut_GSReverbTypes() { return GSReverbTypes; }
std::span<const TMidiEffectType> MidiOut_GSDelayTypes() { return GSDelayTypes; }

uint8_t MidiOut_DefaultChannelVolume(int32_t AChannel)
{
    switch (AChannel) {
    case 0:
    case 1:
        return 110;
    case 2:
        return 90;
    case 3:
    case 4:
    case 5:
    case 6:
    case MidiPercussionChannel:
        return 80;
    default:
        return 100;
    }
}

// An existing TMidiOut keeps its open device and the port list it read at construction. The new
// platform is used from its next SetDevID on, because OpenDevice asks for the installed one each
// time.
TMidiOutPlatform SetMidiOutPlatform(TMidiOutPlatform APlatform)
{
    TMidiOutPlatform previous = InstalledPlatform();
    // A platform lacking either function is replaced as a whole, so callers can invoke both
    // without checking them.
    if (!APlatform.ListOutputPorts || !APlatform.CreateBackend)
        APlatform = DefaultMidiOutPlatform();
    InstalledPlatform() = std::move(APlatform);
    return previous;
}

QStringList MidiOut_ListOutputPorts() { return InstalledPlatform().ListOutputPorts(); }

// ---------------------------------------------------------------------------
// TMidiOutStatus
// ---------------------------------------------------------------------------

void TMidiOutStatus::Reset()
{
    // 0 is the centre of the wheel, which is why it is not marked with -1 as the other tables are.
    PitchWheelStatus.fill(0);
    for (auto& controllers : ControllerStatus)
        controllers.fill(-1);
    ProgramStatus.fill(-1);
    for (auto& noteSlots : PlayingNotes)
        noteSlots.fill(-1);
}

// | note-off    | the first slot holding the note is freed              |
// | note-on     | the note takes the first free slot; none free: lost   |
// | controller  | pan stored as value - 64; 120 and 123 free all noteSlots; |
// |             | 121 forgets every controller; others stored           |
// | program     | stored                                                |
// | pitch wheel | Data2 x 128 + Data1 - 8192                            |
void TMidiOutStatus::OnMidiMsg(uint8_t Status, uint8_t Data1, uint8_t Data2)
{
    const int ch = Status & 0x0F;
    auto& noteSlots = PlayingNotes[ch];
    switch (Status & 0xF0) {
    case 0x80: {
        // A note struck twice holds two slots, and each note-off frees only one of them, so the
        // count falls step by step.
        auto it = std::find(noteSlots.begin(), noteSlots.end(), Data1);
        if (it != noteSlots.end())
            *it = -1;
        break;
    }
    case 0x90: {
        auto it = std::find(noteSlots.begin(), noteSlots.end(), -1);
        if (it != noteSlots.end())
            *it = Data1;
        break;
    }
    // Pan is kept relative to the centre, so data 100 is stored as 36 and data 0 as -64. The bound
    // of 128 protects the index, since Data1 may be any byte.
    case 0xB0:
        if (Data1 == CCAllSoundsOff || Data1 == CCAllNotesOff)
            noteSlots.fill(-1);
        else if (Data1 == CCResetControllers)
            ControllerStatus[ch].fill(-1);
        else if (Data1 < 128)
            ControllerStatus[ch][Data1] = Data1 == CCPan ? Data2 - 64 : Data2;
        break;
    case 0xC0:
        ProgramStatus[ch] = Data1;
        break;
    case 0xE0:
        // Data2 is the high 7 bits: 64 and 0 give 0, 0 and 0 give -8192, and 127 and 127 give
        // 8191.
        PitchWheelStatus[ch] = Data2 * 128 + Data1 - 8192;
        break;
    }
}

int32_t TMidiOutStatus::PlayingNoteCount(int32_t AChannel) const
{
    if (!IsChannel(AChannel))
        return 0;
    const auto& noteSlots = PlayingNotes[AChannel];
    // Counts slots, not distinct notes, so the same note sounding twice counts as two.
    return static_cast<int32_t>(std::count_if(noteSlots.begin(), noteSlots.end(), [](int32_t n) { return n >= 0; }));
}

TMidiOutStatus& MidiOutStatus()
{
    // One table for all TMidiOut objects: creating, closing or switching any of them clears what
    // the others recorded.
    static TMidiOutStatus status;
    return status;
}

// ---------------------------------------------------------------------------
// TMidiOut: device
// ---------------------------------------------------------------------------

TMidiOut::TMidiOut()
{
    MidiOutStatus().Reset();
    // The ports must be listed before SetDevID, because OpenDevice checks the id against FDevsNum
    // and takes the name from FPortNames. The cut names in Caps are not used for opening, as a
    // shortened name might match no port.
    FPortNames = InstalledPlatform().ListOutputPorts();
    FDevsNum = static_cast<int32_t>(FPortNames.size());
    for (const QString& name : FPortNames)
        Caps.push_back({name.left(TMidiOutCaps::MaxNameLength)});
    SetDevID(-1);
}

TMidiOut::~TMidiOut() { Close(); }

int32_t TMidiOut::OpenDevice(QString& ADetail)
{
    // An id past the list leaves the name empty rather than reading outside FPortNames; the
    // platform still decides what to create for that id.
    const QString portName = FDevID >= 0 && FDevID < FDevsNum ? FPortNames[FDevID] : QString();
    std::unique_ptr<IMidiBackend> device = InstalledPlatform().CreateBackend(FDevID, portName);
    if (!device)
        return MMSYSERR_BADDEVICEID;
    const int32_t code = device->Open(ADetail);
    // Ownership moves to FhMidiOut only after a successful open. A failed backend is destroyed on
    // return, so a non-null FhMidiOut means an open device, which the send methods rely on.
    if (code == MMSYSERR_NOERROR)
        FhMidiOut = std::move(device);
    return code;
}

void TMidiOut::SetDevID(int32_t ADevID)
{
    // The old device is silenced and closed before the new one is opened, so notes are not left
    // sounding on it. FDevID then takes the new id even if the opening fails.
    Close();
    FDevID = ADevID;
    MessageForOpenMidiShowed = false;
    QString detail;
    const int32_t openResult = OpenDevice(detail);
    // The code is kept in a local because the sends below overwrite LastResult once a device is
    // open. With no device they leave LastResult alone, so it still holds the reason for the
    // failure.
    LastResult = openResult;
    ResetControllers_AllChannel();
    MessageForOpenMidi = OpenMessageOfCode(openResult);
    // The detail is added only to an error message; after a successful open the message stays
    // empty.
    if (!MessageForOpenMidi.isEmpty() && !detail.isEmpty())
        MessageForOpenMidi += QStringLiteral("\r\n") + detail;
    // Forgets what the controller reset above recorded. SetSystemMode then sends the controllers
    // again, so the table ends up holding the default volumes and the last tuning bytes.
    MidiOutStatus().Reset();
    SetSystemMode(FSystemMode);
}

void TMidiOut::Close()
{
    if (!FhMidiOut)
        return;
    // Reset has to come first, while the device can still receive note-offs. Its code stays in
    // LastResult, since the backend's Close returns none.
    LastResult = FhMidiOut->Reset();
    FhMidiOut->Close();
    FhMidiOut.reset();
    MidiOutStatus().Reset();
}

TBeforePutShortMsgProc TMidiOut::SetBeforePutShortMsg(TBeforePutShortMsgProc AProc)
{
    // The previous hook is moved out to the caller, who can put it back later. An empty function
    // removes the hook.
    return std::exchange(FBeforePutShortMsg, std::move(AProc));
}

TAfterPutShortMsgProc TMidiOut::SetAfterPutShortMsg(TAfterPutShortMsgProc AProc)
{
    return std::exchange(FAfterPutShortMsg, std::move(AProc));
}

// ---------------------------------------------------------------------------
// TMidiOut: short messages
// ---------------------------------------------------------------------------

int32_t TMidiOut::SendShort(uint8_t Status, uint8_t Data1, uint8_t Data2)
{
    // LastResult is left untouched here, so the last code from a real device or opening attempt
    // survives.
    if (!FhMidiOut)
        return MMSYSERR_INVALHANDLE;
    LastResult = FhMidiOut->ShortMsg(Status, Data1, Data2);
    return LastResult;
}

int32_t TMidiOut::PutShortMsg(uint8_t Status, uint8_t Data1, uint8_t Data2, TSenderTypeOfPutShortMsg Sender)
{
    // Returns before the rewrite, the hooks and the status table, so clicks do not take up note
    // slots and MuteChannel does not touch them.
    if (Sender == stpsmMetronome)
        return SendShort(Status, Data1, Data2);
    // Rewriting comes before the hook, so the hook receives a silent note-on already as a
    // note-off, and the table frees a slot instead of filling one.
    RewriteSilentNoteOn(Status, Data2);
    if (FBeforePutShortMsg) {
        bool ignore = false;
        // The bytes are passed by reference, so the hook's changes are what gets sent, recorded
        // and reported. A veto returns success although nothing went out.
        FBeforePutShortMsg(Status, Data1, Data2, ignore, Sender);
        if (ignore)
            return MMSYSERR_NOERROR;
    }
    const int32_t result = SendShort(Status, Data1, Data2);
    // Recorded whatever the send returned, so the table also follows messages when no device is
    // open or the device reports an error.
    MidiOutStatus().OnMidiMsg(Status, Data1, Data2);
    if (FAfterPutShortMsg)
        FAfterPutShortMsg(Status, Data1, Data2, Sender);
    return result;
}

int32_t TMidiOut::PutShortMsgForControl(uint8_t Status, uint8_t Data1, uint8_t Data2)
{
    // With no hooks run, a hook can itself call this method without being called again.
    RewriteSilentNoteOn(Status, Data2);
    const int32_t result = SendShort(Status, Data1, Data2);
    MidiOutStatus().OnMidiMsg(Status, Data1, Data2);
    return result;
}

void TMidiOut::NoteOn(int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity)
{
    if (!IsChannel(ChannelNum) || !IsNote(NoteIndex))
        return;
    // Clamping before the cast matters: 300 cast directly to a byte would become 44, not 127.
    // Velocities of 0 or less become 0, which PutShortMsg turns into a note-off.
    PutShortMsg(StatusOf(0x90, ChannelNum), static_cast<uint8_t>(NoteIndex),
                static_cast<uint8_t>(std::clamp(Velocity, 0, 127)), stpsmUser);
}

void TMidiOut::NoteOff(int32_t ChannelNum, int32_t NoteIndex)
{
    if (!IsChannel(ChannelNum) || !IsNote(NoteIndex))
        return;
    PutShortMsg(StatusOf(0x80, ChannelNum), static_cast<uint8_t>(NoteIndex), 64);
}

void TMidiOut::ChangeProgramNum(int32_t ChannelNum, uint8_t ProgramNum)
{
    // The second data byte is a filler, since a program change carries only one.
    if (IsChannel(ChannelNum))
        PutShortMsg(StatusOf(0xC0, ChannelNum), ProgramNum, 0);
}

void TMidiOut::Controller(int32_t ch, uint8_t AController, uint8_t Value)
{
    if (IsChannel(ch))
        PutShortMsg(StatusOf(0xB0, ch), AController, Value);
}

void TMidiOut::SetChannelVolume(int32_t ch, uint8_t Value) { Controller(ch, CCVolume, Value); }
void TMidiOut::SetChannelExpression(int32_t ch, uint8_t Value) { Controller(ch, CCExpression, Value); }
void TMidiOut::ChannelAllSoundsOff(int32_t ch) { Controller(ch, CCAllSoundsOff, 0); }
void TMidiOut::ChannelResetController(int32_t ch) { Controller(ch, CCResetControllers, 0); }
void TMidiOut::ResetChannelVolume(int32_t ch) { SetChannelVolume(ch, MidiOut_DefaultChannelVolume(ch)); }

void TMidiOut::ResetControllers(int32_t ch)
{
    // The volume has to follow controller 121: recording 121 wipes the channel's controller row,
    // so a volume sent earlier would be missing from the table.
    ChannelResetController(ch);
    ResetChannelVolume(ch);
}

void TMidiOut::ResetControllers_AllChannel()
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        ResetControllers(ch);
}

void TMidiOut::Reset()
{
    // Unlike the single-channel helpers, this does nothing to the table either when no device is
    // open.
    if (!FhMidiOut)
        return;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        ResetControllers(ch);
        ChannelAllSoundsOff(ch);
    }
}

void TMidiOut::SendPatch(int32_t ch, const TPatch& APatch)
{
    // Both bank bytes go before the program change, because a receiver applies a bank selection at
    // the next program change. In the other order the program would come from the old bank.
    Controller(ch, CCBankMSB, APatch.Bank_MSB);
    Controller(ch, CCBankLSB, APatch.Bank_LSB);
    ChangeProgramNum(ch, APatch.ProgramNum);
}

void TMidiOut::SetChannelPatch(int32_t ch, int32_t AValue) { SendPatch(ch, ChannelPatch_Unpack(AValue)); }

void TMidiOut::SetUsefulChannelStatus_AllChannel(PUsefulChannelStatus_AllChannel APStatus)
{
    // A null record leaves every channel as it is.
    if (!APStatus)
        return;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const TUsefulChannelStatus& status = (*APStatus)[ch];
        SetChannelVolume(ch, status.MainVolume);
        SendPatch(ch, status.Patch);
        SetChannelExpression(ch, status.Expression);
    }
}

void TMidiOut::MuteChannel(int32_t ch)
{
    if (!IsChannel(ch))
        return;
    // A copy: each note-off frees its slot in the table being walked.
    const auto notes = MidiOutStatus().PlayingNotes[ch];
    for (int32_t note : notes)
        if (note >= 0)
            NoteOff(ch, note);
    // The note-offs pass through the before-hook, which may veto or alter them and so leave a slot
    // occupied; filling with -1 frees the channel's slots in either case.
    MidiOutStatus().PlayingNotes[ch].fill(-1);
}

void TMidiOut::ChangeChannelVolumeForControl(int32_t ch, uint8_t Volume)
{
    // Goes around the hooks but is still recorded, so the table shows this volume as the channel's
    // current one.
    if (IsChannel(ch))
        PutShortMsgForControl(StatusOf(0xB0, ch), CCVolume, Volume);
}

void TMidiOut::ChangeChannelExpressionForControl(int32_t ch, uint8_t Expression)
{
    if (IsChannel(ch))
        PutShortMsgForControl(StatusOf(0xB0, ch), CCExpression, Expression);
}

void TMidiOut::PutRPN(int32_t ch, int32_t ParamNum, int32_t ParamValue)
{
    // Both halves of the parameter number go first, as data entry acts on the parameter selected
    // at that moment. Numbers are split into 7-bit halves: parameter 1 becomes 0 and 1, and value
    // 8192 becomes 64 and 0.
    Controller(ch, CCRPNMSB, static_cast<uint8_t>(ParamNum / 128));
    Controller(ch, CCRPNLSB, static_cast<uint8_t>(ParamNum % 128));
    Controller(ch, CCDataEntryMSB, static_cast<uint8_t>(ParamValue / 128));
    Controller(ch, CCDataEntryLSB, static_cast<uint8_t>(ParamValue % 128));
    // Deselecting the parameter keeps a later stray data entry on this channel from changing the
    // value just set.
    Controller(ch, CCRPNMSB, RPNNull / 128);
    Controller(ch, CCRPNLSB, RPNNull % 128);
}

// ---------------------------------------------------------------------------
// TMidiOut: system-exclusive messages
// ---------------------------------------------------------------------------

int32_t TMidiOut::PutLongMsg(std::span<const uint8_t> TheSysex)
{
    if (!FhMidiOut)
        return MMSYSERR_INVALHANDLE;
    LastResult = FhMidiOut->LongMsg(TheSysex);
    return LastResult;
}

void TMidiOut::PutSysexWithString(const QByteArray& SysexStr)
{
    // The span only views the string's bytes, so they must stay alive until the device call
    // returns; the temporaries passed by the two methods below do.
    PutLongMsg(std::span(reinterpret_cast<const uint8_t*>(SysexStr.constData()), static_cast<size_t>(SysexStr.size())));
}

void TMidiOut::PutXGSysexWithString(const QByteArray& SysexStr)
{
    // The caller gives address and data only. For the first chorus type, 02 01 20 41 00 goes out
    // as F0 43 10 4C 02 01 20 41 00 F7.
    PutSysexWithString(Bytes({0xF0, 0x43, 0x10, 0x4C}) + SysexStr + Bytes({0xF7}));
}

void TMidiOut::PutGSSysexWithString(const QByteArray& SysexStr)
{
    // The first byte is the command (12 = data set); the check covers the rest.
    const auto* bytes = reinterpret_cast<const uint8_t*>(SysexStr.constData());
    const auto size = static_cast<size_t>(SysexStr.size());
    // The test for an empty string is needed because size is unsigned, and 0 - 1 would wrap to a
    // huge length.
    const std::span<const uint8_t> addressAndData =
        size == 0 ? std::span<const uint8_t>() : std::span<const uint8_t>(bytes + 1, size - 1);
    // For 12 40 01 38 02 the sum without the command is 64 + 1 + 56 + 2 = 123, so the check byte
    // is 5 and the message ends in 05 F7.
    PutSysexWithString(Bytes({0xF0, 0x41, 0x10, 0x42}) + SysexStr + Bytes({RolandCheckByte(addressAndData), 0xF7}));
}

// ---------------------------------------------------------------------------
// TMidiOut: system mode, master volume and tuning
// ---------------------------------------------------------------------------

void TMidiOut::SetSystemMode(TMidiSystemMode AMode)
{
    // The mode is stored before anything is sent because the XG setters below compare against
    // FSystemMode and would ignore the calls otherwise.
    FSystemMode = AMode;
    switch (AMode) {
    case msmWindows:
        Reset();
        break;
    case msmGM:
        PutLongMsg(SysEx_GMSystemOn);
        break;
    case msmXG:
        PutLongMsg(SysEx_XGSystemOn);
        // These follow XG System On, since that reset would undo settings sent before it.
        SetXGVariTypeSystemMode(true);
        SetXGVariType(0);
        break;
    case msmGS:
        PutLongMsg(SysEx_GSReset);
        break;
    }
    // Blocks the caller until the time has passed, also when no device is open. The messages after
    // it would risk reaching a device still busy with its reset.
    Clock().SleepMs(SystemResetWaitMs);
    ResetControllers_AllChannel();
    // The mode reset puts the device back to its own defaults, so the values kept in the fields
    // are sent again to restore the user's volume and tuning.
    SetMidiTotalVolume(FMidiTotalVolume);
    SetTotalFineTune(FTotalFineTune);
}

void TMidiOut::SetMidiTotalVolume(uint8_t AValue)
{
    // Stored even when nothing can be sent; the next SetSystemMode, and so the next SetDevID,
    // sends it from the field.
    FMidiTotalVolume = AValue;
    uint8_t message[std::size(MasterVolumeMessage)];
    std::copy(std::begin(MasterVolumeMessage), std::end(MasterVolumeMessage), message);
    message[MasterVolumeMSBIndex] = AValue;
    PutLongMsg(message);
}

void TMidiOut::SetTotalFineTune(int32_t AValue)
{
    const int32_t cents = std::clamp(AValue, -100, 100);
    // 8192 stands for no detuning. 50 cents gives 12288, sent as 96 and 0; -100 gives 0; 100 would
    // give 16384, one more than 14 bits hold, so it is clamped to 16383.
    const auto value = static_cast<int32_t>(std::clamp<int64_t>(8192 + Round(cents * 8192.0 / 100.0), 0, 16383));
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (ch != MidiPercussionChannel)
            PutRPN(ch, RPNFineTuning, value);
    // The clamped figure is what GetTotalFineTune returns, and it fits an int8_t: a request for
    // 250 is kept as 100.
    FTotalFineTune = static_cast<int8_t>(cents);
}

// ---------------------------------------------------------------------------
// TMidiOut: effect types
// ---------------------------------------------------------------------------

void TMidiOut::PutXGEffect(uint8_t AAddress, const TMidiEffectType& AType)
{
    PutXGSysexWithString(Bytes({0x02, 0x01, AAddress, AType.Byte1, AType.Byte2}));
}

void TMidiOut::PutGSEffect(const TMidiEffectType& AType)
{
    // 0x12 is the command byte that PutGSSysexWithString leaves out of the check; 40 01 and the
    // row's first byte form the address, and its second byte is the data.
    PutGSSysexWithString(Bytes({0x12, 0x40, 0x01, AType.Byte1, AType.Byte2}));
}

bool TMidiOut::AcceptEffectType(TMidiSystemMode AMode, std::span<const TMidiEffectType> ATable, uint8_t AValue,
                                uint8_t& AField)
{
    // Comparing with the table size is what lets callers index the table after a true result. With
    // the 8 GS chorus rows, 7 is accepted and 8 refused, and a refusal leaves AField unchanged.
    if (FSystemMode != AMode || AValue >= ATable.size())
        return false;
    AField = AValue;
    return true;
}

void TMidiOut::SetXGChorusType(uint8_t AValue)
{
    // The field is updated inside the test, so the stored type and the message sent come from the
    // same row. The setters for the other effect types work the same way.
    if (AcceptEffectType(msmXG, XGChorusTypes, AValue, FXGChorusType))
        PutXGEffect(XGChorusTypeAddress, XGChorusTypes[AValue]);
}

void TMidiOut::SetXGReverbType(uint8_t AValue)
{
    if (AcceptEffectType(msmXG, XGReverbTypes, AValue, FXGReverbType))
        PutXGEffect(XGReverbTypeAddress, XGReverbTypes[AValue]);
}

void TMidiOut::SetXGVariType(uint8_t AValue)
{
    if (AcceptEffectType(msmXG, XGVariationTypes, AValue, FXGVariType))
        PutXGEffect(XGVariationTypeAddress, XGVariationTypes[AValue]);
}

void TMidiOut::SetXGVariTypeSystemMode(bool AValue)
{
    // Outside XG mode neither the field nor the device changes. Entering XG mode through
    // SetSystemMode sets the flag to true again.
    if (FSystemMode != msmXG)
        return;
    FXGVariTypeSystemMode = AValue;
    PutXGSysexWithString(Bytes({0x02, 0x01, XGVariationConnectionAddress, static_cast<uint8_t>(AValue ? 1 : 0)}));
}

void TMidiOut::SetGSChorusType(uint8_t AValue)
{
    if (AcceptEffectType(msmGS, GSChorusTypes, AValue, FGSChorusType))
        PutGSEffect(GSChorusTypes[AValue]);
}

void TMidiOut::SetGSReverbType(uint8_t AValue)
{
    if (AcceptEffectType(msmGS, GSReverbTypes, AValue, FGSReverbType))
        PutGSEffect(GSReverbTypes[AValue]);
}

void TMidiOut::SetGSDelayType(uint8_t AValue)
{
    if (AcceptEffectType(msmGS, GSDelayTypes, AValue, FGSDelayType))
        PutGSEffect(GSDelayTypes[AValue]);
}

void TMidiOut::SetChorusType(uint8_t AValue)
{
    // Kept whatever the mode, and even if the forwarded setter refuses it: in GS mode 9 is stored
    // here while FGSChorusType keeps its old value. In the other modes nothing is sent.
    FChorusType = AValue;
    if (FSystemMode == msmXG)
        SetXGChorusType(AValue);
    else if (FSystemMode == msmGS)
        SetGSChorusType(AValue);
}

void TMidiOut::SetReverbType(uint8_t AValue)
{
    FReverbType = AValue;
    if (FSystemMode == msmXG)
        SetXGReverbType(AValue);
    else if (FSystemMode == msmGS)
        SetGSReverbType(AValue);
}

void TMidiOut::SetVariType(uint8_t AValue)
{
    // The same number picks different effects by mode: 9 is "Delay L,R" in the XG variation table
    // and "Pan Repeat" in the GS delay table. GS has 10 rows, so 10 and above are stored here but
    // not sent in that mode.
    FVariType = AValue;
    if (FSystemMode == msmXG)
        SetXGVariType(AValue);
    else if (FSystemMode == msmGS)
        SetGSDelayType(AValue);
}
