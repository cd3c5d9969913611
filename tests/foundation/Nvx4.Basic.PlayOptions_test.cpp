/*
 * Covers the settings that shape playback: channel codes for voice, volume, expression, controller
 * and transposition, effects, the metronome, drum characters and the byte image of the whole
 * options record. Code texts are parsed into records with one value per MIDI channel, where a
 * special value marks a channel as not set. Merging and writing depend on that mark, since they
 * pass over unset channels. Channels, programs and drum notes count from 0 in the records but from
 * 1 in the texts. The metronome and drum parts turn their settings into lists of MIDI notes.
 */
#include "Nvx4.Basic.PlayOptions.h"

#include "Nvx4.Basic.AppOptions.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <array>

namespace {

using TChannelValues = std::array<int32_t, MidiChannelCount>;

// AValue on the channels of AChannels (given as a list), ANotSet elsewhere.
TChannelValues Channels(const std::vector<int32_t>& AChannels, int32_t AValue, int32_t ANotSet = -1)
{
    // The channels index the array directly and must lie in 0 to 15. An empty list leaves each
    // channel at ANotSet, whatever AValue is.
    TChannelValues v;
    v.fill(ANotSet);
    for (int32_t ch : AChannels)
        v[ch] = AValue;
    return v;
}

// Index 9 is left out: it is the drum channel, number 10 in the texts.
std::vector<int32_t> AllButDrum() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}; }
std::vector<int32_t> Parts() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

struct TCodeRow {
    const char* Code;
    char Record; // V, Y, B or K
    TChannelValues Expected;
};

// Reads the code into a fresh record of the kind named by ARecord, so a channel the code leaves
// alone still shows its initial value. bSet receives the parser's own verdict; anything but V, Y
// or B is read as a transposition.
TChannelValues ReadCode(char ARecord, const QString& ACode, bool& bSet)
{
    switch (ARecord) {
    case 'V': {
        TrecNvx5Voice r;
        bSet = r.FromABCText_SingleItem(ACode);
        return r.Programs;
    }
    case 'Y': {
        TrecNvx5Volume r;
        bSet = r.FromABCText_SingleItem(ACode);
        return r.Values;
    }
    case 'B': {
        TrecNvx5Expression r;
        bSet = r.FromABCText_SingleItem(ACode);
        return r.Values;
    }
    default: {
        TrecNvx5ExtraTranspose r;
        bSet = r.FromABCText_SingleItem(ACode);
        return r.Values;
    }
    }
}

TEST(PlayCodeTest, ChannelCodesSetOnlyWhatTheirKeyAndValueAllow)
{
    // Transposition needs a mark of its own, because -1 is a valid value within its range of -24
    // to 24.
    constexpr int32_t K = TrecNvx5ExtraTranspose::NotSet;
    // After the record's letter comes the target: nothing for all channels, M for 0 to 7, A for 8,
    // G for 9, D for 10, or a number from 1 to 16 without a leading zero. Voices run from 1 to 128
    // and are stored one lower, so VM=41 puts 40 on channels 0 to 7. Volume and expression are
    // stored as written, from 0 to 127. Keys are case-sensitive, and a second equals sign ends the
    // value, so Y=90=1 gives 90.
    const TCodeRow rows[] = {
        // The voice never sets the drum channel.
        {"V=钢琴", 'V', Channels(AllButDrum(), 0)},
        {"VM=41", 'V', Channels(Parts(), 40)},
        {"V = 41", 'V', Channels(AllButDrum(), 40)},
        {"VA=小提琴", 'V', Channels({8}, 40)},
        {"VD=Violin", 'V', Channels({10}, 40)},
        {"V16=128", 'V', Channels({15}, 127)},
        {"V10=1", 'V', Channels({}, 0)},
        {"V=129", 'V', Channels({}, 0)},
        {"V=0", 'V', Channels({}, 0)},
        {"V=no such voice", 'V', Channels({}, 0)},
        {"VG=1", 'V', Channels({}, 0)},
        {"V17=1", 'V', Channels({}, 0)},
        {"V01=1", 'V', Channels({}, 0)},
        {"YG=90", 'Y', Channels({9}, 90)},
        {"Y=127", 'Y', Channels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 127)},
        {"y=90", 'Y', Channels({}, 0)},
        {"Y=abc", 'Y', Channels({}, 0)},
        {"Y=128", 'Y', Channels({}, 0)},
        {"Y=90=1", 'Y', Channels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 90)},
        {"BG=64", 'B', Channels({9}, 64)},
        {"B3=0", 'B', Channels({2}, 0)},
        {"K1=-24", 'K', Channels({0}, -24, K)},
        {"KM=24", 'K', Channels(Parts(), 24, K)},
        {"K=25", 'K', Channels({}, 0, K)},
        {"KG=3", 'K', Channels({}, 0, K)},
        {"K=", 'K', Channels({}, 0, K)},
        {"=5", 'K', Channels({}, 0, K)},
    };
    for (const TCodeRow& row : rows) {
        bool bSet = false;
        const TChannelValues got = ReadCode(row.Record, QString::fromUtf8(row.Code), bSet);
        EXPECT_EQ(got, row.Expected) << row.Code;
        // The parser must return true exactly when some channel was set. V10=1 is well formed but
        // aims at the drum channel, so it sets nothing and returns false.
        EXPECT_EQ(bSet, got != Channels({}, 0, row.Record == 'K' ? K : -1)) << row.Code;
    }
}

TEST(PlayCodeTest, ControllerPairNeedsBothNumbers)
{
    TrecNvx5Controller c;
    EXPECT_TRUE(c.FromABCText_SingleItem("C5=7/100"));
    // C5 is channel index 4. The other channels hold 255 in both fields, the mark for not set.
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        EXPECT_EQ(c.Values[ch].Number, ch == 4 ? 7 : 255);
        EXPECT_EQ(c.Values[ch].Value, ch == 4 ? 100 : 255);
    }
    // The record is still valid from the code before, so these also show that a refused code
    // clears it instead of leaving the old pair. The four fail on a value above 127, a missing
    // value, a number that is none and an unknown channel key.
    for (const char* code : {"C5=7/200", "C5=7", "C5=x/100", "CX=7/100"}) {
        EXPECT_FALSE(c.FromABCText_SingleItem(code)) << code;
        EXPECT_FALSE(c.IsValid()) << code;
    }
    // Unlike a voice, a controller may be set on the drum channel.
    EXPECT_TRUE(c.FromABCText_SingleItem("CG=11/64"));
    EXPECT_TRUE(c.Values[9].IsValid());
}

TEST(PlayCodeTest, MergeKeepsWhatTheOtherCodeDoesNotSet)
{
    TrecNvx5Voice voice;
    voice.FromABCText_SingleItem("V=钢琴");
    TrecNvx5Voice parts;
    parts.FromABCText_SingleItem("VM=41");
    voice.Merge(parts);
    // Channels 0 to 7 take 40 from the second code, 8 and 10 to 15 keep 0 from the first, and 9
    // stays unset because neither voice code reaches it.
    EXPECT_EQ(voice.Programs, [] {
        TChannelValues v = Channels(Parts(), 40);
        v[8] = 0;
        for (int32_t ch = 10; ch < 16; ++ch)
            v[ch] = 0;
        return v;
    }());

    TrecNvx5Volume a;
    a.FromABCText_SingleItem("Y=100");
    TrecNvx5Volume b;
    b.FromABCText_SingleItem("Y3=20");
    a.Merge(b);
    EXPECT_EQ(a.Values[2], 20);
    EXPECT_EQ(a.Values[0], 100);
    // One channel at 20 among others at 100 is enough to count as too low.
    EXPECT_TRUE(a.VolumeTooLow());
}

// What the writers give reads back into the same record.
TEST(PlayCodeTest, WrittenCodesReadBack)
{
    TrecNvx5Voice voice;
    // The arguments are a channel and a program, both from 0, so (2, 40) is written V3=41.
    voice.SetPartVoice(0, 0);
    voice.SetPartVoice(2, 40);
    voice.SetPartVoice(15, 127);
    voice.SetPartVoice(16, 5);  // ignored
    voice.SetPartVoice(1, 128); // ignored
    EXPECT_EQ(voice.ToABCText(), "V1=1,V3=41,V16=128");
    TrecNvx5Voice back;
    // The reader takes a single code, so the list is split at its commas and each part merged into
    // the result.
    for (const QString& code : voice.ToABCText().split(u',')) {
        TrecNvx5Voice one;
        ASSERT_TRUE(one.FromABCText_SingleItem(code)) << code.toStdString();
        back.Merge(one);
    }
    EXPECT_EQ(back.Programs, voice.Programs);
    EXPECT_EQ(TrecNvx5Voice().ToABCText(), "");

    TrecNvx5Volume volume;
    volume.Values[9] = 90;
    // 0 is a real volume and not the mark for unset, so it is written as well. Codes come in
    // channel order, whatever order the values were set in.
    volume.Values[0] = 0;
    EXPECT_EQ(volume.ToABCText(), "Y1=0,Y10=90");
}

// A number in the text counts from 1 and becomes a value from 0, and an unknown name gives -1.
// Voices and drums have separate name lists, so 钢琴 is only a voice and 底鼓 only a drum. They also
// differ on "0": no voice, but drum note 0.
TEST(PlayCodeTest, NamesOfProgramsAndDrums)
{
    const struct {
        const char* Name;
        int32_t Program;
        int32_t Drum;
    } rows[] = {
        {"", -1, -1},        {"1", 0, 0},           {"0", -1, 0},         {"128", 127, 127},
        {"129", -1, -1},     {"-1", -1, -1},        {"钢琴", 0, -1},      {"葫芦丝", 127, -1},
        {"Violin", 40, -1},  {"底鼓", -1, 35},      {"镲", -1, 42},       {"Ride", -1, 51},
        {"低音鼓1", -1, 36}, {"no such name", -1, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(TrecNvx5Voice::GetGMProgramFromShortName(QString::fromUtf8(r.Name)), r.Program) << r.Name;
        EXPECT_EQ(TrecNvx5Voice::GetGMDrumProgramFromShortName(QString::fromUtf8(r.Name)), r.Drum) << r.Name;
    }
    EXPECT_EQ(TrecNvx5Voice::GetShortNameFromProgram_ForGMDrum(42), QStringLiteral("镲"));
    EXPECT_EQ(TrecNvx5Voice::GetShortNameFromProgram_ForGMDrum(36), QStringLiteral("低音鼓1"));
    EXPECT_EQ(TrecNvx5Voice::GetShortNameFromProgram_ForGMDrum(128), "");
}

TEST(PlayCodeTest, VoiceGroupsAndChannelHelpers)
{
    TrecNvx5Voice v;
    // A melody voice group fills the channels apart from 8 and 9. Channel 8, which the key A sets,
    // stays unset, and so the accompaniment voice reads -1.
    v.SetToVoiceGroup2_Melody(12);
    EXPECT_EQ(v.Programs, Channels({0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}, 127));
    EXPECT_EQ(v.GetAccompVoice(), -1);
    EXPECT_EQ(v.GetVoiceGroup2_Melody_SingleChannel(), 12);
    v.SetAttachBranchVoice(25);
    EXPECT_EQ(v.GetVoiceGroup2_Accomp_SingleChannel(), 1);
    EXPECT_EQ(TrecNvx5Voice::GetVoiceFromVoiceGroup(13), -1);
    // This starts afresh: the melody and accompaniment programs set above are gone, and channel 3
    // alone has a value.
    v.InitializeForVoiceChange(3, 10);
    EXPECT_EQ(v.Programs, Channels({3}, 10));

    TrecNvx5Expression e;
    e.InitializeMelodyChannel(90);
    EXPECT_EQ(e.Values, Channels({0, 10}, 90));

    TrecNvx5ExtraTranspose t;
    t.FromABCText_SingleItem("K=5");
    EXPECT_EQ(t.GetExtraTranspose(0), 5);
    // The drum channel is never transposed although K=5 addresses all channels, and a channel
    // beyond 15 gives 0 as well.
    EXPECT_EQ(t.GetExtraTranspose(9), 0);
    EXPECT_EQ(t.GetExtraTranspose(16), 0);
}

TEST(PlayCodeTest, EffectSubItemsGoToTheirKinds)
{
    TrecNvx5Effect e;
    // Items are separated by plus signs and each goes to the part for its letter: OD is an octave
    // down, D the dual voice, and J a ramp with start, end and duration. The unknown last item is
    // passed over without spoiling the others.
    ASSERT_TRUE(e.FromABCText_SingleItem("E=OD+D+J100/20/3+what"));
    EXPECT_EQ(e.Value_Octave.GetTranspose(), -12);
    EXPECT_TRUE(e.Value_DualVoice.IsValidAndEnable());
    EXPECT_EQ(e.Value_JianQiangRuo.StartValue, 100);
    EXPECT_EQ(e.Value_JianQiangRuo.EndValue, 20);
    EXPECT_FLOAT_EQ(e.Value_JianQiangRuo.Duration, 3.0f);
    EXPECT_FALSE(e.Value_Mute.IsValid());
    EXPECT_EQ(e.Value_JianQiangRuo.ToABCText(), "E=J100/20/3.0");

    // A ramp beyond 12 seconds is not stored; a mute is.
    ASSERT_TRUE(e.FromABCText_SingleItem("E=J100/20/20+M2.5+O0"));
    // The earlier ramp of 3 seconds is gone too, so reading a code resets the parts it does not
    // set.
    EXPECT_FALSE(e.Value_JianQiangRuo.IsValid());
    EXPECT_FLOAT_EQ(e.Value_Mute.Duration, 2.5f);
    EXPECT_EQ(e.Value_Octave.GetTranspose(), 0);
    // O0 is a valid item that says no octave shift, which differs from having no octave item.
    EXPECT_TRUE(e.Value_Octave.IsValid());

    // Effects take no channel key. In the next code the ramp has no duration and the mute of 13 is
    // refused, so no item is left and the result is false.
    EXPECT_FALSE(e.FromABCText_SingleItem("EM=OU"));
    EXPECT_FALSE(e.FromABCText_SingleItem("E=J1/2+M13"));

    // Merging takes the other's valid items only.
    TrecNvx5Effect a;
    a.FromABCText_SingleItem("E=OU+M1");
    TrecNvx5Effect b;
    b.FromABCText_SingleItem("E=D0");
    a.Merge(b);
    EXPECT_EQ(a.Value_Octave.GetTranspose(), 12);
    // D0 is valid but switched off, so the merge takes it over; this is how a later code can end
    // an effect. The octave and mute of the first code stay, as the second has neither.
    EXPECT_TRUE(a.Value_DualVoice.IsValid());
    EXPECT_FALSE(a.Value_DualVoice.bEnabled);
    EXPECT_FLOAT_EQ(a.Value_Mute.Duration, 1.0f);
}

TEST(PlayCodeTest, RampAndMutePoints)
{
    TrecNvx5EffectItem_JianQiangRuo ramp;
    ASSERT_TRUE(ramp.FromABCText_SingleItem("J100/20/3"));
    std::vector<float> times;
    std::vector<uint8_t> values;
    ramp.GetExpressionArray(1.0f, times, values);
    EXPECT_EQ(times, (std::vector<float>{0, 1, 2, 3}));
    // Points lie on a straight line from 100 to 20 and are rounded: at 1 second 100 - 80/3 = 73.3
    // gives 73, at 2 seconds 46.7 gives 47. Both arrays are replaced on each call.
    EXPECT_EQ(values, (std::vector<uint8_t>{100, 73, 47, 20}));
    // An interval far longer than the ramp still gives its two ends.
    ramp.GetExpressionArray(100.0f, times, values);
    EXPECT_EQ(times, (std::vector<float>{0, 3}));
    EXPECT_EQ(values, (std::vector<uint8_t>{100, 20}));
    // An interval of 0 must not divide or loop without end; it gives the two end points.
    ramp.GetExpressionArray(0.0f, times, values);
    EXPECT_EQ(values.size(), 2u);

    ramp.SetToDefault();
    ramp.GetExpressionArray(0.1f, times, values);
    // A ramp at its default gives a single point at full expression, while an invalid one gives
    // none and empties the arrays.
    EXPECT_EQ(values, (std::vector<uint8_t>{127}));
    ramp.SetToInvalid();
    ramp.GetExpressionArray(0.1f, times, values);
    EXPECT_TRUE(times.empty());

    TrecNvx5EffectItem_Mute mute;
    ASSERT_TRUE(mute.FromABCText_SingleItem("M2"));
    mute.GetExpressionArray(times, values);
    EXPECT_EQ(values, (std::vector<uint8_t>{0, 127}));
    // Expression returns to 127 slightly before the mute ends, at 2 - 0.05 = 1.95 seconds.
    EXPECT_FLOAT_EQ(times[1], 1.95f);
}

TEST(MetronomeTest, CodesAndPresets)
{
    TrecNvx5MakeBufferOptions_MetronomeData m;
    // A number straight after the word picks a preset. Slashes instead give the notes themselves:
    // first and other for Metronome; bass, hi-hat and snare, in that order, for Jazz.
    EXPECT_TRUE(m.FromABCText("Metronome3"));
    EXPECT_FALSE(m.bUseJazzForMetronome);
    EXPECT_EQ(m.Note_First, 35);
    EXPECT_EQ(m.Note_Other, 42);
    EXPECT_TRUE(m.FromABCText("Jazz8"));
    EXPECT_TRUE(m.bUseJazzForMetronome);
    EXPECT_EQ(m.Jazz_Note_Bass, 35);
    EXPECT_EQ(m.Jazz_Note_HiHat, 82);
    EXPECT_EQ(m.Jazz_Note_Snare, 40);
    EXPECT_TRUE(m.FromABCText("Metronome/61/60"));
    EXPECT_EQ(m.Note_Other, 60);
    EXPECT_TRUE(m.FromABCText("Jazz/36/44/38"));
    EXPECT_EQ(m.Jazz_Note_HiHat, 44);

    EXPECT_FALSE(m.FromABCText("Metronome/77"));
    EXPECT_FALSE(m.bEnable);
    // Jazz with two notes only is switched on but has no notes.
    EXPECT_FALSE(m.FromABCText("Jazz/35/42"));
    EXPECT_TRUE(m.bEnable);
    EXPECT_TRUE(m.bUseJazzForMetronome);
    EXPECT_TRUE(m.IsInvalid());
    // The notes are stored up to the first that is none.
    EXPECT_FALSE(m.FromABCText("Metronome/61/abc"));
    EXPECT_EQ(m.Note_First, 61);
    // 255 marks a note that is not set.
    EXPECT_EQ(m.Note_Other, 255);
    EXPECT_FALSE(m.FromABCText("Metronome9"));
}

// The notes of each item, one vector per item.
std::vector<std::vector<uint8_t>> ItemNotes(const TrecMidiDataBufferItems& AItems)
{
    std::vector<std::vector<uint8_t>> notes;
    for (const auto& item : AItems.Value)
        notes.push_back(item.Notes);
    return notes;
}

TEST(MetronomeTest, ClicksFollowTheMeter)
{
    TrecNvx5MakeBufferOptions_MetronomeData m;
    TrecMidiDataBufferItems items = m.GetMidiBufferItems(TrecNvx4Meter::Create(4, 4), 4.0f, 90);
    ASSERT_EQ(items.Value.size(), 4u);
    // The first beat has its own note, 77, and the others share 76. Times are in quarter notes, so
    // the fourth click falls at 3.0.
    EXPECT_EQ(ItemNotes(items), (std::vector<std::vector<uint8_t>>{{77}, {76}, {76}, {76}}));
    EXPECT_FLOAT_EQ(items.Value[3].AtTime_4th, 3.0f);
    EXPECT_FLOAT_EQ(items.Value[3].Duration_4th, 0.25f);
    EXPECT_EQ(items.Value[3].vel, 90);
    // Eighth-note beats in 6/8: a click every half quarter up to 3 - 0.2.
    EXPECT_EQ(m.GetMidiBufferItems(TrecNvx4Meter::Create(6, 8), 3.0f, 90).Value.size(), 6u);
    // A beat in 2/2 lasts two quarters, so four quarters hold two clicks. A meter with denominator
    // 0 or a length of 0 must give an empty list.
    EXPECT_EQ(m.GetMidiBufferItems(TrecNvx4Meter::Create(2, 2), 4.0f, 90).Value.size(), 2u);
    EXPECT_TRUE(m.GetMidiBufferItems(TrecNvx4Meter::Create(4, 0), 4.0f, 90).IsEmpty());
    EXPECT_TRUE(m.GetMidiBufferItems(TrecNvx4Meter::Create(4, 4), 0.0f, 90).IsEmpty());

    m.SetToJazzType(0);
    // 3/4: bass on step 0, snare on 2 and 4, each with the hi-hat; nothing on odd steps.
    items = m.GetMidiBufferItems(TrecNvx4Meter::Create(3, 4), 3.0f, 90);
    // Jazz items stand half a quarter apart, and steps without a sound stay in the list as empty
    // items, so an item's index still tells its time.
    EXPECT_EQ(ItemNotes(items), (std::vector<std::vector<uint8_t>>{{35, 42}, {}, {38, 42}, {}, {38, 42}, {}}));
    items = m.GetMidiBufferItems(TrecNvx4Meter::Create(4, 4), 2.0f, 90);
    // In 4/4 the hi-hat sounds on each step and the snare joins it on step 2. In 2/2 the same
    // figure is spread over twice the steps, with silent ones between.
    EXPECT_EQ(ItemNotes(items), (std::vector<std::vector<uint8_t>>{{35, 42}, {42}, {38, 42}, {42}}));
    items = m.GetMidiBufferItems(TrecNvx4Meter::Create(2, 2), 4.0f, 90);
    EXPECT_EQ(ItemNotes(items),
              (std::vector<std::vector<uint8_t>>{{35, 42}, {}, {42}, {}, {38, 42}, {}, {42}, {}}));
    items = m.GetMidiBufferItems(TrecNvx4Meter::Create(6, 8), 1.5f, 90);
    EXPECT_EQ(ItemNotes(items), (std::vector<std::vector<uint8_t>>{{35, 42}, {42}, {42}}));

    items.InsertCrash();
    EXPECT_EQ(items.Value[0].Notes, (std::vector<uint8_t>{35, 42, 57}));
    // Inserting again must not add a second crash to the first item.
    items.InsertCrash();
    EXPECT_EQ(items.Value[0].Notes.size(), 3u);
}

TEST(DrumCharTest, CustomItemsReadAndWrite)
{
    TrecNvx5MakeBufferOptions_DrumChar_Custom_Item item;
    // The integer 38 is note 37; the unknown name ends the list.
    EXPECT_TRUE(item.FromText(QStringLiteral("哒=38+abc+36")));
    EXPECT_EQ(item.GetVoices(), (std::vector<uint8_t>{37}));
    // Numbers are written counting from 1 again, so note 37 comes out as 38; with true the drum's
    // name is written instead.
    EXPECT_EQ(item.ToText(false), QStringLiteral("哒=38"));
    EXPECT_EQ(item.ToText(true), QStringLiteral("哒=边击"));
    EXPECT_FALSE(item.FromText(QStringLiteral("哒")));
    EXPECT_FALSE(item.FromText(QStringLiteral("=38")));
    // A fourth voice is ignored.
    EXPECT_TRUE(item.FromText(QStringLiteral("x=1+2+3+4")));
    EXPECT_EQ(item.GetVoices(), (std::vector<uint8_t>{0, 1, 2}));
    // The characters are cut at 4 bytes of GB18030, never inside a character.
    item.FromText(QStringLiteral("动次打=36"));
    // These characters take two bytes each, so 动次打 needs six and is cut to two characters, while
    // ASCII letters take one byte each and four of them fit.
    EXPECT_EQ(item.FChars, QStringLiteral("动次"));
    item.FromText(QStringLiteral("abcdef=36"));
    EXPECT_EQ(item.FChars, QStringLiteral("abcd"));

    TrecNvx5MakeBufferOptions_DrumChar_Custom_Items items;
    items.SetToDefault();
    const QString text = items.ToText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("动=大鼓+镲\r\n大=小鼓+镲\r\n次=镲\r\n")));
    TrecNvx5MakeBufferOptions_DrumChar_Custom_Items back;
    back.FromText(text);
    EXPECT_EQ(back.ToText(), text);
    EXPECT_EQ(back.GetVoicesFromChars(QStringLiteral("庆")), (std::vector<uint8_t>{35, 49}));
    // Reading stops at the first line that is no item.
    back.FromText(QStringLiteral("a=1\r\nb\r\nc=3"));
    EXPECT_EQ(back.ToText(), QStringLiteral("a=1\r\n"));

    // Slot 0 still holds the item a, so the value k lands in slot k + 1 and slot 31, the last,
    // gets 30. The remaining additions find no room and are dropped.
    for (int32_t k = 0; k < 40; ++k)
        back.AddItem(QStringLiteral("z"), k, -1, -1);
    EXPECT_TRUE(back.Items[31].IsValid());
    EXPECT_EQ(back.Items[31].FVoices[0], 30);
}

TEST(DrumCharTest, TwoChineseCharactersFitAndStayApartThroughTheImage)
{
    // Items that differ only in their second character are two items.
    TrecNvx5MakeBufferOptions options;
    // The record starts with default items, which would otherwise fill the first slots.
    options.Drums.CustomDrumCharItems.Clear();
    // Voices are given as notes from 0 here, unlike in the text form, and -1 marks an unused one.
    options.Drums.CustomDrumCharItems.AddItem(QStringLiteral("大鼓"), 35, -1, -1);
    options.Drums.CustomDrumCharItems.AddItem(QStringLiteral("大镲"), 48, 56, -1);
    TrecNvx5MakeBufferOptions back;
    ASSERT_TRUE(RawImage_ToRecord(RawImage_FromRecord(options), back));
    const auto& items = back.Drums.CustomDrumCharItems;
    EXPECT_EQ(items.Items[0].FChars, QStringLiteral("大鼓"));
    EXPECT_EQ(items.Items[1].FChars, QStringLiteral("大镲"));
    EXPECT_EQ(items.GetVoicesFromChars(QStringLiteral("大鼓")), (std::vector<uint8_t>{35}));
    EXPECT_EQ(items.GetVoicesFromChars(QStringLiteral("大镲")), (std::vector<uint8_t>{48, 56}));
}

TEST(DrumCharTest, NotesOfDrumCharacters)
{
    TrecNvx5MakeBufferOptions_DrumChar drums;
    bool bDrum = false;
    // The first argument says whether the character is a symbol of the chord font, the third
    // transposes chords, and bDrum reports whether the result is a drum sound.
    EXPECT_EQ(drums.GetVoices(false, QStringLiteral("动"), 0, bDrum), (std::vector<uint8_t>{35, 42}));
    EXPECT_TRUE(bDrum);
    // A character without an item falls back to note 65 and still counts as a drum.
    EXPECT_EQ(drums.GetVoices(false, QStringLiteral("?"), 0, bDrum), (std::vector<uint8_t>{65}));
    EXPECT_EQ(drums.GetVoices(true, QString(QChar(0)), 0, bDrum), (std::vector<uint8_t>{65}));
    EXPECT_TRUE(bDrum);

    // Accordion chord 1 (C E G): the fifth drops an octave because the root is above 55.
    const QString chord1(QChar(0xF148));
    EXPECT_EQ(drums.GetVoices(true, chord1, 0, bDrum), (std::vector<uint8_t>{60, 64, 55}));
    EXPECT_FALSE(bDrum);
    // Chord 6 transposed down: root 57 - 5 = 52 stays, fifth too.
    EXPECT_EQ(drums.GetVoices(true, QString(QChar(0xF14D)), -5, bDrum), (std::vector<uint8_t>{52, 55, 59}));
    bool& bRootOnly = GetApplicationOptions().Play.bOnlyRootNoteWhenPlayShouFengQinChord;
    bRootOnly = true;
    // The root is 52 and the transposition 2, so 54 is the one note left.
    EXPECT_EQ(drums.GetVoices(true, QString(QChar(0xF14A)), 2, bDrum), (std::vector<uint8_t>{54}));
    // The option belongs to the whole application and must be switched off again, or later chords
    // would lose their upper notes.
    bRootOnly = false;
    // A text character with the same code is a custom character, not a chord.
    EXPECT_EQ(drums.GetVoices(false, chord1, 0, bDrum), (std::vector<uint8_t>{65}));
}

TEST(MakeBufferOptionsTest, ImageHoldsTheFieldsAtTheirOffsets)
{
    TrecNvx5MakeBufferOptions options;
    const QByteArray image = RawImage_FromRecord(options);
    ASSERT_EQ(image.size(), 804);
    // Puts four bytes together, lowest first. They are cast to unsigned first because a plain char
    // may be negative, and the top byte is widened so that the shift by 24 cannot overflow a
    // signed int.
    auto int32At = [&image](int at) {
        return static_cast<int32_t>(static_cast<uint8_t>(image[at]) | static_cast<uint8_t>(image[at + 1]) << 8 |
                                    static_cast<uint8_t>(image[at + 2]) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(image[at + 3])) << 24);
    };
    // 68 is where an array with one 32-bit value per channel begins; this reads the value of
    // channel 15.
    EXPECT_EQ(int32At(68 + 4 * 15), 100);
    EXPECT_EQ(int32At(136), -1);
    EXPECT_EQ(image[135], 0);
    EXPECT_EQ(image.mid(145, 4), QByteArray("\x01\x64\x64\x64", 4));
    EXPECT_EQ(image.mid(149, 8), QByteArray("\x01\x00\x4D\x4C\x23\x2A\x26\x00", 8));
    EXPECT_EQ(image[160], 65);
    // The first drum character: its GB18030 bytes, then notes 35, 42 and none.
    EXPECT_EQ(image.mid(164, 5), QByteArray("\x02\xB6\xAF\x00\x00", 5));
    // The three notes of the first item end at 180 + 4 = 184, which makes 20 bytes for an item.
    // With 32 items the image ends at 164 + 640 = 804, the size checked above.
    EXPECT_EQ(int32At(172), 35);
    EXPECT_EQ(int32At(176), 42);
    EXPECT_EQ(int32At(180), -1);

    options.SetupSomeParamsForMakeScore();
    options.SetAccompVoiceFromVoiceGroup2(2);
    options.VelocityForAccomp = 20;
    // Filling the last slot shows that the copy reaches the end of the image.
    options.Drums.CustomDrumCharItems.Items[31].Initialize(QStringLiteral("é"), 1, 2, 3);
    TrecNvx5MakeBufferOptions back;
    ASSERT_TRUE(RawImage_ToRecord(RawImage_FromRecord(options), back));
    // Comparing the two images covers each stored byte, not just the fields checked one by one
    // below.
    EXPECT_EQ(RawImage_FromRecord(back), RawImage_FromRecord(options));
    EXPECT_EQ(back.InitVoice.GetAccompVoice(), 40);
    EXPECT_FALSE(back.Metronome.bEnable);
    EXPECT_TRUE(back.VelocityTooLow());
    EXPECT_EQ(back.Drums.CustomDrumCharItems.Items[31].FChars, QStringLiteral("é"));
}

} // namespace
