// The DirectMusic-style port on the software synthesizer, rendered offline:
// instrument collection, reverb, volume and audio buffer settings.
#include "MyUtils.DirectMusic.h"
#include "SoftSynthSetupScope.h"
#include "SynthAudioSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace SynthAudio;

// Two helpers serve the tests: one gives a port that is ready to play, the other renders one fixed
// note on it and returns its levels window by window. Two settings are compared by rendering that
// same note under both.
class DirectMusicTest : public ::testing::Test {
protected:
    TSoftSynthSetupScope FSetup;

    // An open port with the default collection.
    static std::unique_ptr<TQkDirectMusic> OpenPort()
    {
        // EXPECT is used because ASSERT cannot return from a function with a return value, so a
        // port comes back even when opening or loading failed.
        auto port = std::make_unique<TQkDirectMusic>();
        EXPECT_TRUE(port->OpenOutputPort(port->DefaultOutputPortIndex()));
        EXPECT_TRUE(port->LoadDLSFromFile(QString()));
        return port;
    }
    // Windows of an organ note held from 0 to 500 ms.
    static std::vector<double> OrganNote(TQkDirectMusic& APort, int32_t ADurationMs)
    {
        APort.MidiOut_ProgramChange(0, 19);
        // The messages go out on exact times, so the rendering has to call back at exactly 0 and
        // exactly 500 ms; a step that misses 500 would leave the note held.
        return RenderWindows(*APort.GetSoftSynth(), ADurationMs, [&](int32_t at) {
            if (at == 0)
                APort.MidiOut_NoteOn(0, 60, 100);
            if (at == 500)
                APort.MidiOut_NoteOff(0, 60);
        });
    }
};

TEST_F(DirectMusicTest, NothingHappensWithoutAPort)
{
    TQkDirectMusic port;
    // One port means index 0 is the only valid one, which is why 1 and -1 are refused below.
    EXPECT_EQ(port.GetAllPortCaps().OutputPortCount, 1);
    EXPECT_EQ(port.SendShortMsg(0x90, 60, 100), 0);
    EXPECT_FALSE(port.SetDMusVolume(300));
    EXPECT_FALSE(port.LoadDLSFromFile(QString()));
    // The reverb type is kept even with no port open, while volume and collection loading report
    // failure.
    port.SetWaveReverb_Long(wrtBig);
    EXPECT_EQ(port.GetWaveReverb_Long(), wrtBig);
    EXPECT_FALSE(port.OpenOutputPort(1));
    EXPECT_FALSE(port.OpenOutputPort(-1));
}

TEST_F(DirectMusicTest, LoadsTheDefaultCollectionSortedByPatch)
{
    auto port = OpenPort();
    const auto& items = AllDLSInstrumentInfo().Items;
    ASSERT_FALSE(items.empty());
    EXPECT_LE(items.size(), 300u);
    // The comparison is a strict less-than, so neighbours with equal patches still count as
    // sorted.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const auto& a, const auto& b) { return a.Patch < b.Patch; }));
    EXPECT_EQ(items.front().Patch, 0u) << "bank 0, program 0 first";
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& i) { return i.Patch & 0x80000000u; }))
        << "the drum kits carry the drum flag";

    EXPECT_FALSE(port->LoadDLSFromFile(QStringLiteral("/nonexistent/none.dls")));
    EXPECT_FALSE(AllDLSInstrumentInfo().Items.empty()) << "a missing file changes nothing";
    // The instrument list is shared state outside the port, so it is asked for again after the
    // port is destroyed.
    port.reset();
    EXPECT_TRUE(AllDLSInstrumentInfo().Items.empty()) << "emptied when the port goes";
}

TEST_F(DirectMusicTest, PatchChangesAreRememberedPerChannel)
{
    auto port = OpenPort();
    port->MidiOut_PatchChange_2(3, ChannelPatch_Pack(TPatch{8, 1, 24}));
    EXPECT_EQ(port->GetChannelPatch(3), ChannelPatch_Pack(TPatch{8, 1, 24}));
    port->MidiOut_ProgramChange(3, 40);
    // A program change replaces the whole patch: {8, 1, 24} becomes {0, 0, 40}, not {8, 1, 40}.
    EXPECT_EQ(port->GetChannelPatch(3), ChannelPatch_Pack(TPatch{0, 0, 40}));
    port->MidiOut_NoteOn(3, 67, 90);
    EXPECT_EQ(port->GetChannelLastNote(3), 67);
}

TEST_F(DirectMusicTest, LargeReverbRingsOnAfterTheNote)
{
    // A new port for each type keeps the tail of one render out of the next.
    auto energyAfterOff = [this](TWaveReverbType AType) {
        auto port = OpenPort();
        port->SetWaveReverb_Long(AType);
        return RmsBetween(OrganNote(*port, 1000), 500 + 50, 500 + 500);
    };
    const double none = energyAfterOff(wrtNone);
    const double large = energyAfterOff(wrtLarge);
    // The organ's own release fades within about 150 ms; the large room
    // rings on to the end of the span.
    EXPECT_GT(large, 1.3 * none) << "none " << none << ", large " << large;
}

TEST_F(DirectMusicTest, VolumeIsInHundredthsOfADecibel)
{
    // Reverb is off and the first 100 ms are left out, so the ratio compares the held level alone.
    auto heldRms = [this](int32_t AVolume) {
        auto port = OpenPort();
        port->SetWaveReverb_Long(wrtNone);
        EXPECT_TRUE(port->SetDMusVolume(AVolume));
        return RmsBetween(OrganNote(*port, 500), 100, 500);
    };
    const double base = heldRms(0);
    // A silent base would make the ratios below meaningless, so the test ends here.
    ASSERT_GT(base, 1e-3);
    // 1000 hundredths are 10 dB, and 10^(10/20) = 3.162; -600 gives 10^(-6/20) = 0.501. Both
    // tolerances are about a tenth.
    EXPECT_NEAR(heldRms(1000) / base, 3.162, 0.316) << "+10 dB";
    EXPECT_NEAR(heldRms(-600) / base, 0.501, 0.05) << "-6 dB";
}

TEST_F(DirectMusicTest, WritePeriodAndLatencySetTheAudioBuffer)
{
    struct TRow {
        uint32_t Period, Latency;
        int32_t PeriodSize, Periods;
    };
    // The sizes follow 44.1 frames per ms: 20 ms gives 882, and 15 ms gives 661.5, expected as
    // 662. Periods are latency over period, so 160 / 15 = 10.67 becomes 11. A latency below one
    // period still gets 2 periods, and a period of 0 gives 64 frames and 60 periods.
    const TRow rows[] = {{20, 60, 882, 3}, {10, 30, 441, 3}, {15, 160, 662, 11}, {20, 10, 882, 2}, {0, 60, 64, 60}};
    auto port = OpenPort();
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Period << " / " << row.Latency);
        port->SetPortWritePeriod(row.Period);
        port->SetPortWriteLatency(row.Latency);
        EXPECT_EQ(port->GetSoftSynth()->GetAudioPeriodSize(), row.PeriodSize);
        EXPECT_EQ(port->GetSoftSynth()->GetAudioPeriods(), row.Periods);
    }
}

} // namespace
