// The MIDI output against a recording device and a fake clock: what reaches
// the device, what the channel-status table keeps, the open messages.
#include "FakeClock.h"
#include "MidiOut.h"
#include "MidiOut.Devices.h"
#include "RecordingMidiOut.h"
#include "SoftSynthSetupScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TBytes = std::vector<uint8_t>;

// Each test gets a fresh TMidiOut on a fake clock and a recording device, so times and bytes can
// be compared exactly. FOut is declared last because members are destroyed in reverse order: the
// clock and the device must outlive it.
class MidiOutTest : public ::testing::Test {
protected:
    TFakeClockScope FClock;
    TRecordingMidiPlatform FDevice;
    std::unique_ptr<TMidiOut> FOut;

    // The new output is built before the old one is destroyed, since make_unique returns before
    // the pointer is replaced. Clearing the log last drops what either of them sent meanwhile.
    void CreateOut()
    {
        FOut = std::make_unique<TMidiOut>();
        FDevice.Log.clear();
    }
    void SetUp() override { CreateOut(); }
    TBytes LastBytes() const { return FDevice.Log.empty() ? TBytes() : FDevice.Log.back().Bytes; }
};

// A note-on with velocity 0 means note-off in MIDI. From the user it goes out as status 0x80 with
// velocity 0x40 and frees the slot; from the metronome the same bytes pass unchanged and the table
// is not touched.
TEST_F(MidiOutTest, SilentNoteOnFromUserIsSentAsNoteOffButClickGoesAsItIs)
{
    FOut->NoteOn(0, 0x3C, 100);
    FOut->PutShortMsg(0x90, 0x3C, 0x00, stpsmUser);
    EXPECT_EQ(LastBytes(), (TBytes{0x80, 0x3C, 0x40}));
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 0) << "the note-off frees the slot";

    // The slot was freed above, so the note has to sound again before the count of 1 can show that
    // the click left it there.
    FOut->NoteOn(0, 0x3C, 100);
    FOut->PutShortMsg(0x90, 0x3C, 0x00, stpsmMetronome);
    EXPECT_EQ(LastBytes(), (TBytes{0x90, 0x3C, 0x00}));
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 1) << "a click leaves the status alone";
}

// Velocity is clamped, but a bad note or channel drops the whole message. Without the channel
// check 0x90 + 16 would give 0xA0, a different kind of message.
TEST_F(MidiOutTest, NoteOnClampsVelocityAndDropsBadNotesAndChannels)
{
    struct TRow {
        const char* Name;
        int32_t Channel, Note, Velocity;
        TBytes Expected; // empty: nothing sent
    };
    const TRow rows[] = {
        {"velocity 200 goes as 127", 2, 60, 200, {0x92, 60, 127}},
        {"note 128", 0, 128, 100, {}},
        {"note -1", 0, -1, 100, {}},
        {"channel 16", 16, 60, 100, {}},
        {"channel -1", -1, 60, 100, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        FDevice.Log.clear();
        FOut->NoteOn(row.Channel, row.Note, row.Velocity);
        if (row.Expected.empty())
            EXPECT_TRUE(FDevice.Log.empty());
        else
            EXPECT_EQ(LastBytes(), row.Expected);
    }
}

// The table has sixteen slots per channel. Notes 40 to 56 are seventeen, so 56 is sent but finds
// no free slot. MuteChannel works from the table, hence note-offs for 40 to 55 and none for 56.
TEST_F(MidiOutTest, MuteChannelSilencesOnlyTheSixteenRecordedNotes)
{
    for (int note = 40; note < 57; ++note)
        FOut->NoteOn(3, note, 90);
    ASSERT_EQ(FDevice.Log.size(), 17u) << "the seventeenth note is sent too";
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(3), 16);

    FDevice.Log.clear();
    FOut->MuteChannel(3);
    ASSERT_EQ(FDevice.Log.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(FDevice.Log[i].Bytes, (TBytes{0x83, static_cast<uint8_t>(40 + i), 64}));
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(3), 0);
}

// The before hook gets the bytes by reference and runs ahead of the device, the table and the
// after hook. A veto leaves no trace in these three, and a changed message is what all three see.
TEST_F(MidiOutTest, BeforeHookCanVetoOrChangeAMessage)
{
    int afterCalls = 0;
    TBytes afterBytes;
    FOut->SetAfterPutShortMsg([&](uint8_t s, uint8_t d1, uint8_t d2, TSenderTypeOfPutShortMsg) {
        ++afterCalls;
        afterBytes = {s, d1, d2};
    });

    FOut->SetBeforePutShortMsg(
        [](uint8_t&, uint8_t&, uint8_t&, bool& ignore, TSenderTypeOfPutShortMsg) { ignore = true; });
    FOut->NoteOn(0, 60, 100);
    EXPECT_TRUE(FDevice.Log.empty());
    EXPECT_EQ(afterCalls, 0);
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 0);

    const auto previous = FOut->SetBeforePutShortMsg(
        [](uint8_t& status, uint8_t& d1, uint8_t&, bool&, TSenderTypeOfPutShortMsg sender) {
            if (sender == stpsmPlayer) {
                status = 0x95; // moved to channel 5, a fifth up
                d1 += 7;
            }
        });
    EXPECT_TRUE(previous) << "the setter hands back the hook it replaces";
    FOut->PutShortMsg(0x90, 60, 100, stpsmPlayer);
    EXPECT_EQ(LastBytes(), (TBytes{0x95, 67, 100}));
    EXPECT_EQ(afterBytes, (TBytes{0x95, 67, 100}));
    EXPECT_EQ(MidiOutStatus().PlayingNotes[5][0], 67);
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 0);
}

// The messages that follow a system reset: per channel controller reset and
// default volume, master volume, fine tuning on every channel but 9.
std::vector<TBytes> ExpectedAfterSystemReset(uint8_t AMasterVolume, int32_t AFineTuneValue)
{
    // The GM test compares the whole vector, so the order here is part of the check: 16 * 2
    // channel messages, one for master volume, then 15 * 6 for tuning, 123 in all.
    std::vector<TBytes> expected;
    for (uint8_t ch = 0; ch < 16; ++ch) {
        expected.push_back({static_cast<uint8_t>(0xB0 + ch), 121, 0});
        expected.push_back({static_cast<uint8_t>(0xB0 + ch), 7, MidiOut_DefaultChannelVolume(ch)});
    }
    expected.push_back({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, AMasterVolume, 0xF7});
    for (uint8_t ch = 0; ch < 16; ++ch) {
        if (ch == 9)
            continue;
        const auto cc = static_cast<uint8_t>(0xB0 + ch);
        // Controllers 101 and 100 select registered parameter 1, fine tuning; 6 and 38 carry the
        // high and low seven bits, so 8192 goes as 64 and 0. The closing pair of 127 deselects the
        // parameter, so that a later data entry does not change the tuning.
        expected.push_back({cc, 101, 0});
        expected.push_back({cc, 100, 1});
        expected.push_back({cc, 6, static_cast<uint8_t>(AFineTuneValue / 128)});
        expected.push_back({cc, 38, static_cast<uint8_t>(AFineTuneValue % 128)});
        expected.push_back({cc, 101, 127});
        expected.push_back({cc, 100, 127});
    }
    return expected;
}

TEST_F(MidiOutTest, GMModeSendsGMOnThenWaitsAndResetsEveryChannel)
{
    const int64_t start = FClock.Clock().NowMs();
    FOut->SetSystemMode(msmGM);

    ASSERT_FALSE(FDevice.Log.empty());
    EXPECT_EQ(FDevice.Log[0].Bytes, (TBytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(FDevice.Log[0].AtMs, start);
    std::vector<TBytes> rest;
    for (size_t i = 1; i < FDevice.Log.size(); ++i) {
        EXPECT_EQ(FDevice.Log[i].AtMs, start + 50) << "message " << i << " comes after the 50 ms wait";
        rest.push_back(FDevice.Log[i].Bytes);
    }
    EXPECT_EQ(rest, ExpectedAfterSystemReset(127, 8192));
    // Written out as numbers because ExpectedAfterSystemReset asks MidiOut_DefaultChannelVolume
    // for them, so the comparison above does not pin the values. Reading them from the table also
    // shows that the messages sent were recorded.
    const uint8_t expectedVolumes[16] = {110, 110, 90, 80, 80, 80, 80, 100, 100, 80, 100, 100, 100, 100, 100, 100};
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(MidiOutStatus().ControllerStatus[ch][7], expectedVolumes[ch]) << "channel " << ch;
}

// Three messages per channel come before the wait: controller reset (121), default volume (7) and
// all sound off (120). Channel ch starts at index 3 * ch, and 48 is the first index after the
// wait.
TEST_F(MidiOutTest, WindowsModeFirstSilencesEveryChannel)
{
    FOut->SetSystemMode(msmWindows);
    const auto sent = FDevice.ShortMessages();
    ASSERT_GE(sent.size(), 48u);
    for (uint8_t ch = 0; ch < 16; ++ch) {
        SCOPED_TRACE(int(ch));
        const auto cc = static_cast<uint8_t>(0xB0 + ch);
        EXPECT_EQ(sent[3 * ch], (TBytes{cc, 121, 0}));
        EXPECT_EQ(sent[3 * ch + 1], (TBytes{cc, 7, MidiOut_DefaultChannelVolume(ch)}));
        EXPECT_EQ(sent[3 * ch + 2], (TBytes{cc, 120, 0}));
    }
    EXPECT_EQ(FDevice.Log[48].AtMs, FDevice.Log[0].AtMs + 50);
}

// The XG system-on message has to come first: it sets the device back to its defaults, so a
// variation connection or type sent before it would be lost.
TEST_F(MidiOutTest, XGModeConnectsTheVariationAsSystemEffect)
{
    FOut->SetSystemMode(msmXG);
    ASSERT_GE(FDevice.Log.size(), 3u);
    EXPECT_EQ(FDevice.Log[0].Bytes, (TBytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    EXPECT_EQ(FDevice.Log[1].Bytes, (TBytes{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x5A, 0x01, 0xF7}));
    EXPECT_EQ(FDevice.Log[2].Bytes, (TBytes{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x01, 0x00, 0xF7}))
        << "variation type Hall1";
    EXPECT_TRUE(FOut->GetXGVariTypeSystemMode());
}

// Values beyond 100 either way are clamped before they are stored and sent. The range maps to 14
// bits around 8192: 1 gives 8192 + 81.92, rounded to 8274, sent as 64 and 82, while 100 would give
// 16384 and is held at 16383.
TEST_F(MidiOutTest, FineTuneIsClampedAndNeverSentToThePercussionChannel)
{
    struct TRow {
        int32_t Value;
        int8_t Stored;
        int32_t Sent;
    };
    const TRow rows[] = {{100, 100, 16383}, {150, 100, 16383}, {-100, -100, 0}, {-250, -100, 0}, {1, 1, 8274}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Value);
        FDevice.Log.clear();
        FOut->SetTotalFineTune(row.Value);
        EXPECT_EQ(FOut->GetTotalFineTune(), row.Stored);
        ASSERT_EQ(FDevice.Log.size(), 15u * 6u);
        for (size_t i = 0; i < FDevice.Log.size(); i += 6) {
            const TBytes& select = FDevice.Log[i].Bytes;
            EXPECT_NE(select[0], 0xB9);
            EXPECT_EQ(FDevice.Log[i + 2].Bytes[2], row.Sent / 128);
            EXPECT_EQ(FDevice.Log[i + 3].Bytes[2], row.Sent % 128);
        }
    }
}

TEST_F(MidiOutTest, EffectTypesAreSentOnlyInTheirMode)
{
    FOut->SetReverbType(2);
    EXPECT_TRUE(FDevice.Log.empty()) << "GM mode";
    EXPECT_EQ(FOut->GetReverbType(), 2);

    FOut->SetSystemMode(msmXG);
    FDevice.Log.clear();
    FOut->SetReverbType(2);
    EXPECT_EQ(LastBytes(), (TBytes{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x02, 0x00, 0xF7})) << "XG Room1";
    FDevice.Log.clear();
    // The XG reverb table has 11 entries, so 11 is the first index out of range. The GS index is a
    // valid one, so there the mode alone holds the message back.
    FOut->SetXGReverbType(11);
    FOut->SetGSReverbType(1);
    EXPECT_TRUE(FDevice.Log.empty()) << "out of range, and GS in XG mode";

    FOut->SetSystemMode(msmGS);
    FDevice.Log.clear();
    // The sum 0x40 + 0x01 + 0x30 + 0x03 is 116, and 116 + 12 = 128, hence the check byte 0x0C.
    FOut->SetReverbType(3);
    // 40 01 30 03: the check byte makes address and data a multiple of 128.
    EXPECT_EQ(LastBytes(), (TBytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x03, 0x0C, 0xF7})) << "GS Hall1";
    EXPECT_EQ(FOut->GetGSReverbType(), 3);
}

TEST_F(MidiOutTest, EffectTablesHoldEveryType)
{
    EXPECT_EQ(MidiOut_XGChorusTypes().size(), 11u);
    EXPECT_EQ(MidiOut_XGReverbTypes().size(), 11u);
    EXPECT_EQ(MidiOut_XGVariationTypes().size(), 42u);
    EXPECT_STREQ(MidiOut_XGVariationTypes().back().Name, "2-Band Equalizer");
    EXPECT_EQ(MidiOut_GSChorusTypes().size(), 8u);
    EXPECT_EQ(MidiOut_GSReverbTypes().size(), 8u);
    EXPECT_EQ(MidiOut_GSDelayTypes().size(), 10u);
}

// Bank select takes effect with the next program change, so both bank bytes must go first. A
// program change has one data byte; the third is recorded as 0.
TEST_F(MidiOutTest, PatchesGoOutAsBankMSBBankLSBAndProgram)
{
    FOut->SetChannelPatch(4, ChannelPatch_Pack(TPatch{1, 2, 19}));
    EXPECT_EQ(FDevice.ShortMessages(), (std::vector<TBytes>{{0xB4, 0, 1}, {0xB4, 32, 2}, {0xC4, 19, 0}}));

    // The channels left at zero are sent too, five messages each, so channel 1 takes positions 5
    // to 9. Sending the pan would change the total of 80.
    TUsefulChannelStatus_AllChannel all{};
    all[1].MainVolume = 90;
    all[1].Patch = TPatch{8, 0, 40};
    all[1].Expression = 70;
    all[1].Pan = 20; // not sent
    FDevice.Log.clear();
    FOut->SetUsefulChannelStatus_AllChannel(&all);
    const auto sent = FDevice.ShortMessages();
    ASSERT_EQ(sent.size(), 16u * 5u);
    EXPECT_EQ(std::vector<TBytes>(sent.begin() + 5, sent.begin() + 10),
              (std::vector<TBytes>{{0xB1, 7, 90}, {0xB1, 0, 8}, {0xB1, 32, 0}, {0xC1, 40, 0}, {0xB1, 11, 70}}));
}

TEST_F(MidiOutTest, AFailedOpenTellsWhyAndKeepsTheStatusSilently)
{
    struct TRow {
        int32_t Code;
        const char* Detail;
        QString Expected;
    };
    const TRow rows[] = {
        {MMSYSERR_ALLOCATED, "", QStringLiteral("MIDI设备被占用.")},
        {MMSYSERR_NODRIVER, "无法打开ALSA音序器。",
         QStringLiteral("没有MIDI驱动！\r\n无法打开ALSA音序器。")},
        {MMSYSERR_INVALPARAM, "", QStringLiteral("MIDI错误(Code=11).")},
        {MIDIERR_NODEVICE, "", QStringLiteral("没有MIDI输出设备！")},
        {MMSYSERR_NOERROR, "", QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Code);
        // Result and detail have to be set before CreateOut, because the output opens its device
        // in the constructor.
        FDevice.OpenResult = row.Code;
        FDevice.OpenDetail = QString::fromUtf8(row.Detail);
        CreateOut();
        EXPECT_EQ(FOut->GetMessageForOpenMidi(), row.Expected);
        EXPECT_EQ(FOut->IsOpen(), row.Code == MMSYSERR_NOERROR);
        FOut->NoteOn(0, 60, 100);
        EXPECT_EQ(FDevice.Log.empty(), row.Code != MMSYSERR_NOERROR);
        EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 1);
        // Frees the slot for the next row. The table is reached through a free function and not
        // through FOut, so replacing the output is not relied on to empty it.
        FOut->MuteChannel(0);
    }
}

TEST_F(MidiOutTest, PortsAreListedAtCreationWithShortNames)
{
    // The ports must be set before CreateOut, which lists them. The trailing address " 14:0" is
    // cut from the first name; "Synth:Port 1" has no such address and stays whole.
    FDevice.Ports = {QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("Synth:Port 1")};
    CreateOut();
    ASSERT_EQ(FOut->GetDeviceCount(), 2);
    EXPECT_EQ(FOut->GetCaps()[0].szPname, QStringLiteral("Midi Through:Midi Through Port-0"));
    EXPECT_EQ(FOut->GetCaps()[1].szPname, QStringLiteral("Synth:Port 1"));

    const int32_t closed = FDevice.CloseCount;
    FOut->SetDevID(1);
    EXPECT_EQ(FDevice.OpenedDevIDs.back(), 1);
    EXPECT_EQ(FDevice.CloseCount, closed + 1) << "the synthesizer was closed first";
}

TEST_F(MidiOutTest, CloseResetsTheDeviceAndTheStatus)
{
    FOut->NoteOn(0, 60, 100);
    FOut->Close();
    EXPECT_FALSE(FOut->IsOpen());
    EXPECT_EQ(FDevice.ResetCount, 1);
    EXPECT_EQ(FDevice.CloseCount, 1);
    EXPECT_EQ(MidiOutStatus().PlayingNoteCount(0), 0);
    FDevice.Log.clear();
    FOut->NoteOn(0, 60, 100);
    EXPECT_TRUE(FDevice.Log.empty());
}

// The rows share one status and channel 2, so the checks after the loop build on volume 99 and
// program 41. Pan is stored less 64, so 127 gives 63. The pitch wheel's second data byte is the
// high one: 96 * 128 - 8192 = 4096.
TEST(MidiOutStatusTest, RecordsWhatWasSent)
{
    struct TRow {
        const char* Name;
        TBytes Message;
        int32_t Controller; // the controller to look at, -1 none
        int32_t ExpectedValue;
    };
    const TRow rows[] = {
        {"volume", {0xB2, 7, 99}, 7, 99},
        {"pan is centred on 0", {0xB2, 10, 0}, 10, -64},
        {"pan right", {0xB2, 10, 127}, 10, 63},
        {"program", {0xC2, 41, 0}, -1, 41},
        {"pitch wheel", {0xE2, 0x00, 0x60}, -1, 0x60 * 128 - 8192},
    };
    TMidiOutStatus status;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        status.OnMidiMsg(row.Message[0], row.Message[1], row.Message[2]);
        if (row.Controller >= 0)
            EXPECT_EQ(status.ControllerStatus[2][row.Controller], row.ExpectedValue);
        else if (row.Message[0] == 0xC2)
            EXPECT_EQ(status.ProgramStatus[2], row.ExpectedValue);
        else
            EXPECT_EQ(status.PitchWheelStatus[2], row.ExpectedValue);
    }

    status.OnMidiMsg(0xB2, 121, 0);
    EXPECT_EQ(status.ControllerStatus[2][7], -1) << "reset controllers forgets them";
    EXPECT_EQ(status.ProgramStatus[2], 41) << "but not the program";

    status.OnMidiMsg(0x92, 60, 100);
    status.OnMidiMsg(0x92, 64, 100);
    status.OnMidiMsg(0x82, 70, 64);
    EXPECT_EQ(status.PlayingNoteCount(2), 2) << "a note-off of a note not sounding changes nothing";
    status.OnMidiMsg(0xB2, 123, 0);
    EXPECT_EQ(status.PlayingNoteCount(2), 0) << "all notes off frees every slot";
    EXPECT_EQ(status.ControllerStatus[2][123], -1) << "and is not stored";
}

// The synthesizer as device -1, through the system's platform without ports.
class SynthDeviceTest : public ::testing::Test {
protected:
    TFakeClockScope FClock;
    TSoftSynthSetupScope FSetup;
    TMidiOutPlatform FPrevious;

    void SetUp() override
    {
        // Just the port listing is replaced, so the rest of the default platform runs whatever
        // ports the machine has. SetMidiOutPlatform hands back the former platform, which TearDown
        // puts back.
        TMidiOutPlatform platform = DefaultMidiOutPlatform();
        platform.ListOutputPorts = [] { return QStringList(); };
        FPrevious = SetMidiOutPlatform(platform);
    }
    void TearDown() override
    {
        SetMidiOutPlatform(std::move(FPrevious));
        MidiOutStatus().Reset();
    }
};

// A failed open yields two lines, the general reason and then the missing file or driver. An empty
// message means success, which is why IsOpen is compared with isEmpty.
TEST_F(SynthDeviceTest, OpenTellsWhatTheSynthesizerLacks)
{
    struct TRow {
        const char* Name;
        QString SoundFont;
        QStringList Drivers;
        QString Expected;
    };
    const TRow rows[] = {
        {"no soundfont", QStringLiteral("/nonexistent/none.sf2"), {},
         QStringLiteral("没有MIDI输出设备！\r\n找不到可用的音色库文件：/nonexistent/none.sf2")},
        {"no audio output", QString(), {QStringLiteral("no-such-driver"), QStringLiteral("jack")},
         QStringLiteral("没有MIDI驱动！\r\n无法打开音频输出（no-such-driver）。")},
        {"render only", QString(), {}, QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        SoftSynthSetup().SoundFontFile = row.SoundFont;
        SoftSynthSetup().AudioDrivers = row.Drivers;
        TMidiOut out;
        EXPECT_EQ(out.GetMessageForOpenMidi(), row.Expected);
        EXPECT_EQ(out.IsOpen(), row.Expected.isEmpty());
        out.NoteOn(0, 60, 100); // silent or offline: never a crash
        out.MuteChannel(0);
    }
}

TEST(MidiOutDevicesTest, ListingAlsaPortsNeverThrows)
{
    // Without an ALSA sequencer (as in CI) the list is empty.
    EXPECT_NO_THROW(ListAlsaMidiOutPorts());
}

} // namespace
