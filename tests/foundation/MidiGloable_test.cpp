/*
 * Checks the MIDI helpers that turn one representation into another: a time signature into lengths
 * in quarter notes, a patch into a packed integer and back, a SysEx message into a system mode,
 * and a program or drum number into its name. The inputs sit mostly at the edges of the valid
 * ranges, where the answer changes to a default or an empty text.
 */
#include "MidiGloable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MidiGloableTest, TactAndPatch)
{
    const TTact t68 = TTact::Create(6, 8);
    // An eighth is 4 / 8 = 0.5 of a quarter note, and six of them make 3.0.
    EXPECT_FLOAT_EQ(t68.Get4thPerBeat(), 0.5f);
    EXPECT_FLOAT_EQ(t68.Get4thPerMeasure(), 3.0f);
    TTact t = t68;
    t.SetToDefault();
    EXPECT_EQ(t.FenZi, 4);
    EXPECT_EQ(t.FenMu, 4);
    // A zero denominator gives a length of 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(TTact::Create(3, 0).Get4thPerMeasure(), 0.0f);

    // The program number fills the low byte, Bank_LSB the next and Bank_MSB the bits above: 65536
    // + 8960 + 69 = 74565.
    const int32_t packed = 1 * 65536 + 35 * 256 + 69;
    TPatch p;
    IntegerToPatch(packed, p);
    EXPECT_EQ(p.Bank_MSB, 1);
    EXPECT_EQ(p.Bank_LSB, 35);
    EXPECT_EQ(p.ProgramNum, 69);
    EXPECT_EQ(PatchToInteger(p), packed);
}

TEST(MidiGloableTest, SystemModeFromSysEx)
{
    using V = std::vector<uint8_t>;
    struct TCase {
        V Message;
        TMidiSystemMode Mode;
    };
    // Whatever is not recognised falls back to msmWindows, including a message cut off before its
    // closing 0xF7 and one without bytes.
    const TCase cases[] = {
        {V(SysEx_GMSystemOn.begin(), SysEx_GMSystemOn.end()), msmGM},
        {V(SysEx_XGSystemOn.begin(), SysEx_XGSystemOn.end()), msmXG},
        {V(SysEx_GSReset.begin(), SysEx_GSReset.end()), msmGS},
        {{0xF0, 0x43, 0x13, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, msmXG},
        {{0xF0, 0x41, 0x7F, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, msmGS},
        // GM is recognised only as it stands.
        {{0xF0, 0x7E, 0x10, 0x09, 0x01, 0xF7}, msmWindows},
        {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x01, 0xF7}, msmWindows},
        {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00}, msmWindows},
        {{}, msmWindows},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetMidiSystemModeFromSysEx(c.Message), c.Mode) << c.Message.size();
}

TEST(MidiGloableTest, ProgramAndDrumNames)
{
    EXPECT_EQ(GetGMProgramName(0, false), QString("钢琴"));
    // Numbers count from 0, but the prefix shows them from 1.
    EXPECT_EQ(GetGMProgramName(0, true), QString("#1 钢琴"));
    EXPECT_EQ(GetGMProgramName(26, false), QString("电吉他(爵士)"));
    EXPECT_EQ(GetGMProgramName(87, false), QString("前导乐8(低音+引导)"));
    EXPECT_EQ(GetGMProgramName(119, false), QString("钹"));
    EXPECT_EQ(GetGMProgramName(120, false), QString("<保留>"));
    EXPECT_EQ(GetGMProgramName(124, true), QString("#125 二胡"));
    EXPECT_EQ(GetGMProgramName(127, false), QString("葫芦丝"));
    // Outside 0 to 127 the prefix is dropped too, so the text is empty even when a number is asked
    // for.
    EXPECT_EQ(GetGMProgramName(128, true), "");
    EXPECT_EQ(GetGMProgramName(-1, false), "");

    EXPECT_EQ(GetGMDrumName(35, false), QString("大鼓"));
    EXPECT_EQ(GetGMDrumName(51, true), QString("#52 吊镲(厚吊镲)1"));
    EXPECT_EQ(GetGMDrumName(53, false), "Ride");
    EXPECT_EQ(GetGMDrumName(73, false), "Short");
    EXPECT_EQ(GetGMDrumName(81, false), QString("开击三角铁"));
    EXPECT_EQ(GetGMDrumName(13, false), "(XG)Surdo");
    EXPECT_EQ(GetGMDrumName(84, false), "(XG)Bell");
    EXPECT_EQ(GetGMDrumName(12, false), "");
    // 85 is a valid number without a name, so the prefix stands alone with its trailing space; 128
    // below is out of range and gives nothing.
    EXPECT_EQ(GetGMDrumName(85, true), "#86 ");
    EXPECT_EQ(GetGMDrumName(128, false), "");

    EXPECT_FALSE(IsGMSoundEffectProgram(119));
    EXPECT_TRUE(IsGMSoundEffectProgram(120));
    EXPECT_TRUE(IsGMSoundEffectProgram(127));
    // Taken as a signed byte, 200 is negative.
    EXPECT_FALSE(IsGMSoundEffectProgram(200));
}
