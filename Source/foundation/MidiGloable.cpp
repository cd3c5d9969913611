/*
 * Looks up display names for MIDI programs and percussion notes, packs a patch into one integer
 * and back, measures a meter in quarter notes and recognises the messages that select a system
 * mode. The names come from two constant tables. The table-entry functions return a whole entry,
 * and the name functions check the range, fetch that entry and cut it at its first blank. Programs
 * are found by index, percussion notes by a search for the note number. Nothing here keeps state
 * between calls, so they may come in any order.
 */
#include "MidiGloable.h"

#include "MyUtils.Format.h"

#include <algorithm>

namespace {

// Chinese display name, two blanks, General MIDI name; 120.. have no English part.
const char16_t* const ProgramNames[128] = {
    u"钢琴  Acoustic Grand Piano", // 0
    u"亮音钢琴  Bright Acoustic Piano", // 1
    u"电钢琴  Electric Grand Piano", // 2
    u"酒吧钢琴  Honky-tonk Piano", // 3
    u"电钢琴1  Electric Piano 1", // 4
    u"电钢琴2  Electric Piano 2", // 5
    u"拨弦古钢琴  Harpsichord", // 6
    u"击弦古钢琴  Clavi", // 7
    u"钢片琴  Celesta", // 8
    u"铝板琴  Glockenspiel", // 9
    u"八音盒  Music Box", // 10
    u"铝板颤音琴  Vibraphone", // 11
    u"立奏木琴  Marimba", // 12
    u"木琴  Xylophone", // 13
    u"管钟琴  Tubular Bells", // 14
    u"扬琴  Dulcimer", // 15
    u"拉杆风琴  Drawbar Organ", // 16
    u"敲击风琴  Percussive Organ", // 17
    u"摇滚风琴  Rock Organ", // 18
    u"教堂风琴  Church Organ", // 19
    u"簧风琴  Reed Organ", // 20
    u"手风琴  Accordion", // 21
    u"口琴  Harmonica", // 22
    u"探戈手风琴  Tango Accordion", // 23
    u"吉他(尼龙弦)  Acoustic Guitar (nylon)", // 24
    u"吉他(钢弦)  Acoustic Guitar (steel)", // 25
    u"电吉他(爵士)  Electric Guitar (jazz)", // 26
    u"电吉他(纯净)  Electric Guitar (clean)", // 27
    u"电吉他(弱音)  Electric Guitar (muted)", // 28
    u"过激吉他  Overdriven Guitar", // 29
    u"失真吉他  Distortion Guitar", // 30
    u"吉他合音  Guitar harmonics", // 31
    u"贝司  Acoustic Bass", // 32
    u"电贝司(手弹)  Electric Bass (finger)", // 33
    u"电贝司(拨片)  Electric Bass (pick)", // 34
    u"无品贝司  Fretless Bass", // 35
    u"击弦贝司1  Slap Bass 1", // 36
    u"击弦贝司2  Slap Bass 2", // 37
    u"合成贝司1  Synth Bass 1", // 38
    u"合成贝司2  Synth Bass 2", // 39
    u"小提琴  Violin", // 40
    u"中提琴  Viola", // 41
    u"大提琴  Cello", // 42
    u"低音提琴  Contrabass", // 43
    u"颤弓弦乐  Tremolo Strings", // 44
    u"弹拨弦乐  Pizzicato Strings", // 45
    u"竖琴  Orchestral Harp", // 46
    u"定音鼓  Timpani", // 47
    u"弦乐合奏1  String Ensemble 1", // 48
    u"弦乐合奏2  String Ensemble 2", // 49
    u"合成弦乐1  SynthStrings 1", // 50
    u"合成弦乐2  SynthStrings 2", // 51
    u"合唱(啊)  Choir Aahs", // 52
    u"语音(喔)  Voice Oohs", // 53
    u"合成人声  Synth Voice", // 54
    u"交响乐强奏  Orchestra Hit", // 55
    u"小号  Trumpet", // 56
    u"长号  Trombone", // 57
    u"大号  Tuba", // 58
    u"弱音小号  Muted Trumpet", // 59
    u"圆号  French Horn", // 60
    u"铜管乐  Brass Section", // 61
    u"合成铜管乐1  SynthBrass 1", // 62
    u"合成铜管乐2  SynthBrass 2", // 63
    u"高音萨克斯  Soprano Sax", // 64
    u"中音萨克斯  Alto Sax", // 65
    u"次中音萨克斯  Tenor Sax", // 66
    u"低音萨克斯  Baritone Sax", // 67
    u"双簧管  Oboe", // 68
    u"英国号  English Horn", // 69
    u"大管(巴松)  Bassoon", // 70
    u"单簧管  Clarinet", // 71
    u"短笛  Piccolo", // 72
    u"长笛  Flute", // 73
    u"直笛  Recorder", // 74
    u"排箫  Pan Flute", // 75
    u"吹瓶声  Blown Bottle", // 76
    u"萨古哈奇笛  Shakuhachi", // 77
    u"口哨  Whistle", // 78
    u"奥卡利那笛  Ocarina", // 79
    u"前导乐1(方波)  Lead 1 (square)", // 80
    u"前导乐2(锯齿波)  Lead 2 (sawtooth)", // 81
    u"前导乐3(汽笛)  Lead 3 (calliope)", // 82
    u"前导乐4(chiff)  Lead 4 (chiff)", // 83
    u"前导乐5(charang)  Lead 5 (charang)", // 84
    u"前导乐6(人声)  Lead 6 (voice)", // 85
    u"前导乐7(五度合音)  Lead 7 (fifths)", // 86
    u"前导乐8(低音+引导)  Lead 8 (bass + lead)", // 87
    u"音色垫1(新时代)  Pad 1 (new age)", // 88
    u"音色垫2(温暖音)  Pad 2 (warm)", // 89
    u"音色垫3(合音)  Pad 3 (polysynth)", // 90
    u"音色垫4(合唱)  Pad 4 (choir)", // 91
    u"音色垫5(弹弓)  Pad 5 (bowed)", // 92
    u"音色垫6(金属)  Pad 6 (metallic)", // 93
    u"音色垫7(光辉)  Pad 7 (halo)", // 94
    u"音色垫8(刮风)  Pad 8 (sweep)", // 95
    u"效果1(雨声)  FX 1 (rain)", // 96
    u"效果2(音轨)  FX 2 (soundtrack)", // 97
    u"效果3(水晶)  FX 3 (crystal)", // 98
    u"效果4(大气)  FX 4 (atmosphere)", // 99
    u"效果5(明亮)  FX 5 (brightness)", // 100
    u"效果6(鬼怪)  FX 6 (goblins)", // 101
    u"效果7(回音)  FX 7 (echoes)", // 102
    u"效果8(科幻)  FX 8 (sci-fi)", // 103
    u"西他琴  Sitar", // 104
    u"班卓琴  Banjo", // 105
    u"日本三弦  Shamisen", // 106
    u"科多琴  Koto", // 107
    u"卡林巴琴  Kalimba", // 108
    u"苏格兰风笛  Bag pipe", // 109
    u"古提琴  Fiddle", // 110
    u"山奈琴  Shanai", // 111
    u"叮当铃  Tinkle Bell", // 112
    u"摇摆舞铃  Agogo", // 113
    u"钢鼓  Steel Drums", // 114
    u"响木(梆盒)  Woodblock", // 115
    u"太科鼓  Taiko Drum", // 116
    u"旋律鼓  Melodic Tom", // 117
    u"合成鼓  Synth Drum", // 118
    u"钹  Reverse Cymbal", // 119
    u"<保留>", // 120
    u"<保留>", // 121
    u"<保留>", // 122
    u"<保留>", // 123
    u"二胡", // 124
    u"笛子", // 125
    u"古筝", // 126
    u"葫芦丝", // 127
};

// The percussion names by MIDI note; every other note of 0..127 has an empty name.
struct TDrumName {
    uint8_t Note;
    // Points to a string literal, so it stays valid for the whole run; the lookup reads it up to
    // its terminating zero.
    const char16_t* Name;
};
// Each row carries its own note number, so the lookup depends neither on the order of the rows nor
// on the notes being contiguous. The display part of an entry must not contain a blank, because
// the shown name ends at the first one.
const TDrumName DrumNames[] = {
    {13, u"(XG)Surdo Mute"},
    {14, u"(XG)Surdo Open"},
    {15, u"(XG)Hi Q"},
    {16, u"(XG)Whip Slap"},
    {17, u"(XG)Scratch Push"},
    {18, u"(XG)Scratch Pull"},
    {19, u"(XG)Finger Snap"},
    {20, u"(XG)Click Noise"},
    {21, u"(XG)Metronome Click"},
    {22, u"(XG)Metronome Bell"},
    {23, u"(XG)Seq Click L"},
    {24, u"(XG)Seq Click H"},
    {25, u"(XG)Brush Tap"},
    {26, u"(XG)Brush Swirl L"},
    {27, u"(XG)Brush Slap"},
    {28, u"(XG)Brush Swirl H"},
    {29, u"(XG)Snare Roll"},
    {30, u"(XG)Castanet"},
    {31, u"(XG)Snare L"},
    {32, u"(XG)Sticks"},
    {33, u"(XG)Bass Drum L"},
    {34, u"(XG)Open Rim Shot"},
    {35, u"大鼓 Acoustic Bass Drum"},
    {36, u"低音鼓1 Bass Drum 1"},
    {37, u"边击 Side Stick"},
    {38, u"小鼓 Acoustic Snare"},
    {39, u"拍手 Hand Clap"},
    {40, u"电子小鼓 Electric Snare"},
    {41, u"低音落地鼓 Low Floor Tom"},
    {42, u"闭击立镲 Closed Hi-Hat"},
    {43, u"高音落地鼓 High Floor Tom"},
    {44, u"踩镲 Pedal Hi-Hat"},
    {45, u"低音通鼓 Low Tom"},
    {46, u"开击立镲 Open Hi-Hat"},
    {47, u"中低音通鼓 Low-Mid Tom"},
    {48, u"中高音通鼓 Hi-Mid Tom"},
    {49, u"薄吊镲1 Crash Cymbal 1"},
    {50, u"高音通鼓 High Tom"},
    {51, u"吊镲(厚吊镲)1 Ride Cymbal 1"},
    {52, u"锣 Chinese Cymbal"},
    {53, u"Ride Bell"},
    {54, u"铃鼓 Tambourine"},
    {55, u"Splash Cymbal"},
    {56, u"牛铃 Cowbell"},
    {57, u"薄吊镲2 Crash Cymbal 2"},
    {58, u"振音梆盒 Vibraslap"},
    {59, u"吊镲(厚吊镲)2 Ride Cymbal 2"},
    {60, u"高音邦戈鼓 Hi Bongo"},
    {61, u"低音邦戈鼓 Low Bongo"},
    {62, u"闭击高音康加鼓 Mute Hi Conga"},
    {63, u"开击高音康加鼓 Open Hi Conga"},
    {64, u"低音康加鼓 Low Conga"},
    {65, u"高音边鼓 High Timbale"},
    {66, u"低音边鼓 Low Timbale"},
    {67, u"高音拉丁打铃 High Agogo"},
    {68, u"低音拉丁打铃 Low Agogo"},
    {69, u"喀吧萨 Cabasa"},
    {70, u"沙锤 Maracas"},
    {71, u"短哨 Short Whistle"},
    {72, u"长哨 Long Whistle"},
    {73, u"Short Gruro"},
    {74, u"Long Guiro"},
    {75, u"响棒(拍子木) Claves"},
    {76, u"高音立式梆盒 Hi Wood Block"},
    {77, u"低音立式梆盒 Low Wood Block"},
    {78, u"闭击美洲拉鼓 Mute Cuica"},
    {79, u"开击美洲拉鼓 Open Cuica"},
    {80, u"闭击三角铁 Mute Triangle"},
    {81, u"开击三角铁 Open Triangle"},
    {82, u"(XG)Shaker"},
    {83, u"(XG)Jingle Bell"},
    {84, u"(XG)Bell Tree"},
};
// The entry up to its first blank, with "#n " in front when asked.
QString ShownName(const QString& AEntry, int32_t AIndex, bool bWithNumber)
{
    // For "大鼓 Acoustic Bass Drum" the blank is at index 2, which leaves "大鼓". Without a blank
    // indexOf answers -1, and left(-1) returns the whole string, so "二胡" stays complete and an
    // empty entry stays empty.
    const QString name = AEntry.left(AEntry.indexOf(u' '));
    // The number shown counts from 1 while the index counts from 0: program 124 becomes "#125 二胡".
    return bWithNumber ? Format("#%d %s", AIndex + 1, name) : name;
}

// Equal in every byte but the third, the device number.
bool SameButDevice(std::span<const uint8_t> AMessage, std::span<const uint8_t> AReference)
{
    // The sizes must agree before the loop, which indexes both spans by the length of the first.
    if (AMessage.size() != AReference.size())
        return false;
    // Index 2 is skipped, so F0 43 15 4C 00 00 7E 00 F7 still matches the XG message, whose third
    // byte is 10.
    for (size_t i = 0; i < AMessage.size(); ++i)
        if (i != 2 && AMessage[i] != AReference[i])
            return false;
    return true;
}

// Spans of different length compare as unequal, so a longer message that merely begins with the
// reference does not match.
bool SameBytes(std::span<const uint8_t> A, std::span<const uint8_t> B) { return std::ranges::equal(A, B); }

} // namespace

// In quarter notes: a denominator of 8 gives 4 / 8 = 0.5. The zero test comes before the division,
// and its result of 0 carries through the measure length to GetMeasuresPerMs, which then answers 0
// as well.
float TTact::Get4thPerBeat() const { return FenMu == 0 ? 0.0f : 4.0f / static_cast<float>(FenMu); }

// 6/8 gives 6 x 0.5 = 3 quarter notes, 4/4 gives 4 x 1 = 4.
float TTact::Get4thPerMeasure() const { return static_cast<float>(FenZi) * Get4thPerBeat(); }

// Takes the low three bytes of the value and drops the top one. 66051 is 0x010203 and fills the
// patch with MSB 1, LSB 2, program 3; a negative value is not refused, and -1 gives 255 in all
// three fields.
void IntegerToPatch(int32_t AValue, TPatch& APatch)
{
    APatch.Bank_MSB = static_cast<uint8_t>((AValue >> 16) & 0xFF);
    APatch.Bank_LSB = static_cast<uint8_t>((AValue >> 8) & 0xFF);
    APatch.ProgramNum = static_cast<uint8_t>(AValue & 0xFF);
}

// The inverse of IntegerToPatch for 0 to 16777215. The bytes widen to int before the
// multiplication, so the largest patch, 255 in each field, gives 16777215 and the result is never
// negative.
int32_t PatchToInteger(const TPatch& APatch)
{
    return APatch.Bank_MSB * 65536 + APatch.Bank_LSB * 256 + APatch.ProgramNum;
}

TMidiSystemMode GetMidiSystemModeFromSysEx(std::span<const uint8_t> AMessage)
{
    // The GM message is compared in full, so one whose third byte is not 7F fails here and, having
    // only 6 bytes, fails the two tests below too.
    if (SameBytes(AMessage, SysEx_GMSystemOn))
        return msmGM;
    // The messages differ in length, so the tolerant tests below also take
    // the exact XG and GS messages.
    if (SameButDevice(AMessage, SysEx_XGSystemOn))
        return msmXG;
    if (SameButDevice(AMessage, SysEx_GSReset))
        return msmGS;
    // The fallback for every message that is none of the three resets, an empty one included.
    return msmWindows;
}

QString GetGMProgramTableEntry(int32_t AProgram)
{
    // The range test must come first because AProgram indexes the array directly. The reserved
    // programs 120 to 123 are ordinary entries and return their placeholder text.
    return AProgram < 0 || AProgram >= 128 ? QString() : QString::fromUtf16(ProgramNames[AProgram]);
}

// Needs no range test of its own: a note outside the table, negative or above 127, is simply not
// found and gives an empty string.
QString GetGMDrumTableEntry(int32_t ANote)
{
    // The note is widened to int32_t for the comparison, so 269 does not match note 13 although
    // their low bytes are equal.
    const auto it = std::ranges::find(DrumNames, ANote, [](const TDrumName& d) { return int32_t(d.Note); });
    return it == std::end(DrumNames) ? QString() : QString::fromUtf16(it->Name);
}

QString GetGMProgramName(int32_t AProgram, bool bWithNumber)
{
    // Without this test an index outside the table would still get a number in front of its empty
    // entry.
    if (AProgram < 0 || AProgram >= 128)
        return {};
    return ShownName(GetGMProgramTableEntry(AProgram), AProgram, bWithNumber);
}

// A note from 0 to 127 without a table row still passes the range test, so with bWithNumber note
// 10 shows "#11 " and without it an empty string.
QString GetGMDrumName(int32_t ANote, bool bWithNumber)
{
    if (ANote < 0 || ANote >= 128)
        return {};
    return ShownName(GetGMDrumTableEntry(ANote), ANote, bWithNumber);
}

// The cast keeps the low byte and reads it as signed: 124 stays 124 and is accepted, 200 becomes
// -56 and is refused, and 376 wraps to 120 and is accepted.
bool IsGMSoundEffectProgram(int32_t AProgram) { return static_cast<int8_t>(AProgram) >= 120; }
