#include "Nvx4.Basic.PlayOptions.h"

#include "MidiGloable.h"
#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.TextScan.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct TVoiceGroup2 {
    const char16_t* Name;
    int32_t Program;
};
constexpr TVoiceGroup2 VoiceGroups2[VoiceGroup2Count] = {
    {u"钢琴", 0},   {u"吉他", 25},  {u"小提琴", 40}, {u"弦乐", 48}, {u"萨克斯", 65},
    {u"小号", 56},  {u"长笛", 73},  {u"人声", 52},   {u"电子", 81}, {u"二胡", 124},
    {u"笛子", 125}, {u"古筝", 126}, {u"葫芦丝", 127},
};

constexpr TrecNvx5DrumShortName DrumShortNames[DrumShortNameCount] = {
    {35, u"大鼓", u"底鼓"}, {38, u"小鼓", u"军鼓"}, {37, u"边击", u"鼓边"}, {40, u"电小", u"电子小鼓"},
    {42, u"镲", u"闭镲"},   {44, u"踩镲", u"踏镲"}, {46, u"开镲", u""},     {49, u"吊镲", u""},
    {51, u"丁镲", u"叮镲"}, {50, u"通1", u"高通"},  {47, u"通2", u"中通"},  {43, u"通3", u"低通"},
    {39, u"拍手", u""},     {54, u"铃鼓", u""},     {56, u"牛玲", u""},
};

// The built-in drum characters: character and up to three notes.
struct TDefaultDrumChar {
    const char16_t* Chars;
    int32_t Voice1;
    int32_t Voice2;
};
constexpr TDefaultDrumChar DefaultDrumChars[] = {
    {u"动", 35, 42}, {u"大", 38, 42}, {u"次", 42, -1}, {u"东", 35, 51}, {u"庆", 35, 49},
    {u"达", 38, 51}, {u"巴", 37, 42}, {u"咚", 35, -1}, {u"哒", 38, -1}, {u"丁", 51, -1},
    {u"七", 49, -1}, {u"同", 50, -1}, {u"通", 47, -1}, {u"筒", 43, -1},
};

// Metronome presets 0..7: simple first / other, jazz hi-hat / snare (bass 35).
struct TMetronomePreset {
    uint8_t First;
    uint8_t Other;
    uint8_t HiHat;
    uint8_t Snare;
};
constexpr TMetronomePreset MetronomePresets[8] = {
    {77, 76, 42, 38}, {61, 60, 42, 37}, {35, 42, 42, 39}, {35, 39, 42, 40},
    {77, 75, 51, 38}, {77, 82, 53, 38}, {53, 37, 69, 39}, {39, 54, 82, 40},
};
constexpr uint8_t JazzBass = 35;

// The accordion chords of the core font, chords 1..7.
constexpr int32_t AccordionChordOffsets[CoreFontShouFengQinChordCount][3] = {
    {0, 4, 7}, {2, 5, 9}, {-1, 4, 7}, {0, 5, 9}, {-1, 2, 7}, {-3, 0, 4}, {-1, 2, 5},
};
constexpr int32_t AccordionChordRoots[CoreFontShouFengQinChordCount] = {60, 62, 52, 53, 55, 57, 59};

constexpr int32_t MinVelocity = 31;

bool IsMidiValue(int32_t AValue) { return AValue >= 0 && AValue <= 127; }

bool IntegerInRange(const QString& AText, int32_t AMin, int32_t AMax, int32_t& AValue)
{
    int32_t v = 0;
    if (!ABC_TextToInteger(AText, v) || v < AMin || v > AMax)
        return false;
    AValue = v;
    return true;
}

bool FloatInRange(const QString& AText, float AMin, float AMax, float& AValue)
{
    double v = 0;
    if (!StrToFloatC(AText, v) || !(v >= AMin && v <= AMax))
        return false;
    AValue = static_cast<float>(v);
    return true;
}

// The segments of AText between separators, trimmed, brace groups kept whole.
QStringList SplitText(const QString& AText, QChar ASeparator)
{
    TRangeArray ranges;
    ABC_SplitRange(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), ASeparator, true, true, ranges);
    QStringList segments;
    for (const TQkRange& r : ranges)
        segments.append(r.IsNonEmpty() ? AText.mid(r.StartIndex, r.Length) : QString());
    return segments;
}

using TChannels = std::array<bool, MidiChannelCount>;

// The channels and the value of a code whose key belongs to ALetter.
bool ReadChannelCode(const QString& ABCText, QChar ALetter, bool bWithDrumKey, TChannels& AChannels,
                     QString& AValue)
{
    QString key;
    return PlayCode_Split(ABCText, key, AValue) && PlayCode_GetChannels(key, ALetter, bWithDrumKey, AChannels);
}

template <typename T>
void SetChannels(std::array<T, MidiChannelCount>& AValues, const TChannels& AChannels, const T& AValue)
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (AChannels[ch])
            AValues[ch] = AValue;
}

// Every entry of AOther that passes AIsSet replaces this record's entry.
template <typename T, typename TPred>
void MergeChannels(std::array<T, MidiChannelCount>& AValues, const std::array<T, MidiChannelCount>& AOther,
                   TPred AIsSet)
{
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (AIsSet(AOther[ch]))
            AValues[ch] = AOther[ch];
}

template <typename T, typename TPred>
bool AnyChannel(const std::array<T, MidiChannelCount>& AValues, TPred AIsSet)
{
    return std::any_of(AValues.begin(), AValues.end(), AIsSet);
}

// A code of "ALetter...=<integer AMin..AMax>" into the selected channels.
bool ReadIntegerCode(const QString& ABCText, QChar ALetter, bool bWithDrumKey, int32_t AMin, int32_t AMax,
                     std::array<int32_t, MidiChannelCount>& AValues)
{
    TChannels channels{};
    QString value;
    int32_t v = 0;
    if (!ReadChannelCode(ABCText, ALetter, bWithDrumKey, channels, value) || !IntegerInRange(value, AMin, AMax, v))
        return false;
    SetChannels(AValues, channels, v);
    return true;
}

// "Y%d=%d," for each set channel, the last "," left out.
QString ChannelsToText(const char* AFormat, const std::array<int32_t, MidiChannelCount>& AValues, int32_t AAdd)
{
    QStringList codes;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (IsMidiValue(AValues[ch]))
            codes.append(Format(AFormat, ch + 1, AValues[ch] + AAdd));
    return codes.join(u',');
}

int32_t NonNegativeMod(int32_t A, int32_t N) { return ((A % N) + N) % N; }

} // namespace

// ===========================================================================
// Codes, names and groups
// ===========================================================================

bool PlayCode_Split(const QString& ACode, QString& AKey, QString& AValue)
{
    AKey.clear();
    AValue.clear();
    const QStringList parts = SplitText(ACode, u'=');
    if (parts.size() < 2)
        return false;
    AKey = parts[0];
    AValue = parts[1];
    return true;
}

bool PlayCode_GetChannels(const QString& AKey, QChar ALetter, bool bWithDrumKey, TChannels& AChannels)
{
    AChannels.fill(false);
    if (AKey.isEmpty() || AKey[0] != ALetter)
        return false;
    const QString suffix = AKey.mid(1);
    if (suffix.isEmpty()) {
        AChannels.fill(true);
        return true;
    }
    if (suffix == u"M") {
        std::fill(AChannels.begin(), AChannels.begin() + 8, true);
        return true;
    }
    const struct {
        char16_t Suffix;
        int32_t Channel;
        bool bDrumKey;
    } single[] = {{u'A', AccompChannel, false}, {u'D', DualVoiceChannel, false}, {u'G', DrumChannel, true}};
    for (const auto& s : single) {
        if (suffix == QChar(s.Suffix) && (!s.bDrumKey || bWithDrumKey)) {
            AChannels[s.Channel] = true;
            return true;
        }
    }
    for (int32_t n = 1; n <= MidiChannelCount; ++n) {
        if (suffix == QString::number(n)) {
            AChannels[n - 1] = true;
            return true;
        }
    }
    return false;
}

QString VoiceGroup2_GetName(int32_t AGroupIndex)
{
    return AGroupIndex >= 0 && AGroupIndex < VoiceGroup2Count ? QString::fromUtf16(VoiceGroups2[AGroupIndex].Name)
                                                              : QString();
}

const TrecNvx5DrumShortName& DrumShortName_Get(int32_t AIndex)
{
    return DrumShortNames[std::clamp(AIndex, 0, DrumShortNameCount - 1)];
}

// ===========================================================================
// Voice
// ===========================================================================

bool TrecNvx5Voice::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    TChannels channels{};
    QString value;
    if (!ReadChannelCode(ABCText, u'V', false, channels, value))
        return false;
    const int32_t program = GetGMProgramFromShortName(value);
    if (program < 0)
        return false;
    channels[DrumChannel] = false;
    SetChannels(Programs, channels, program);
    return IsValid();
}

QString TrecNvx5Voice::ToABCText() const { return ChannelsToText("V%d=%d", Programs, 1); }

void TrecNvx5Voice::SetToDefault() { Programs.fill(0); }

void TrecNvx5Voice::SetToInvalid() { Programs.fill(-1); }

bool TrecNvx5Voice::IsValid() const { return AnyChannel(Programs, IsMidiValue); }

void TrecNvx5Voice::Merge(const TrecNvx5Voice& Another) { MergeChannels(Programs, Another.Programs, IsMidiValue); }

int32_t TrecNvx5Voice::GetPartVoice(int32_t APartIndex) const
{
    return APartIndex >= 0 && APartIndex < MidiChannelCount ? Programs[APartIndex] : -1;
}

void TrecNvx5Voice::SetPartVoice(int32_t APartIndex, int32_t AVoice)
{
    if (APartIndex >= 0 && APartIndex < MidiChannelCount && IsMidiValue(AVoice))
        Programs[APartIndex] = AVoice;
}

void TrecNvx5Voice::SetAttachBranchVoice(int32_t AProgram)
{
    if (IsMidiValue(AProgram))
        Programs[AccompChannel] = AProgram;
}

void TrecNvx5Voice::SetMelodyFromVoice_AllChannel(int32_t AVoice)
{
    if (!IsMidiValue(AVoice))
        return;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (ch != AccompChannel && ch != DrumChannel)
            Programs[ch] = AVoice;
}

void TrecNvx5Voice::SetToVoiceGroup2_Melody(int32_t Group2Index)
{
    SetMelodyFromVoice_AllChannel(GetVoiceFromVoiceGroup(Group2Index));
}

void TrecNvx5Voice::InitializeForVoiceChange(int32_t ch, int32_t AProgram)
{
    SetToInvalid();
    if (ch >= 0 && ch < MidiChannelCount)
        Programs[ch] = AProgram;
}

int32_t TrecNvx5Voice::GetVoiceFromVoiceGroup(int32_t AGroupIndex)
{
    return AGroupIndex >= 0 && AGroupIndex < VoiceGroup2Count ? VoiceGroups2[AGroupIndex].Program : -1;
}

static int32_t VoiceGroupOfProgram(int32_t AProgram)
{
    for (int32_t g = 0; g < VoiceGroup2Count; ++g)
        if (VoiceGroups2[g].Program == AProgram)
            return g;
    return -1;
}

int32_t TrecNvx5Voice::GetVoiceGroup2_Melody_SingleChannel() const { return VoiceGroupOfProgram(Programs[0]); }

int32_t TrecNvx5Voice::GetVoiceGroup2_Accomp_SingleChannel() const
{
    return VoiceGroupOfProgram(Programs[AccompChannel]);
}

// The first table entry that contains AText; -1 for none.
template <typename TEntry>
static int32_t FirstEntryContaining(const QString& AText, TEntry AEntry)
{
    for (int32_t i = 0; i < 128; ++i)
        if (AEntry(i).contains(AText))
            return i;
    return -1;
}

int32_t TrecNvx5Voice::GetGMProgramFromShortName(const QString& AShortName)
{
    if (AShortName.isEmpty())
        return -1;
    int32_t n = 0;
    if (ABC_TextToInteger(AShortName, n))
        return n >= 1 && n <= 128 ? n - 1 : -1;
    for (const TVoiceGroup2& g : VoiceGroups2)
        if (AShortName == QStringView(g.Name))
            return g.Program;
    return FirstEntryContaining(AShortName, GetGMProgramTableEntry);
}

int32_t TrecNvx5Voice::GetGMDrumProgramFromShortName(const QString& AShortName)
{
    if (AShortName.isEmpty())
        return -1;
    int32_t n = 0;
    if (ABC_TextToInteger(AShortName, n))
        return n < 0 || n > 128 ? -1 : std::max(n - 1, 0);
    for (const TrecNvx5DrumShortName& d : DrumShortNames)
        if (AShortName == QStringView(d.ShortName) || (d.Alias[0] != 0 && AShortName == QStringView(d.Alias)))
            return d.Note;
    return FirstEntryContaining(AShortName, GetGMDrumTableEntry);
}

QString TrecNvx5Voice::GetShortNameFromProgram_ForGMDrum(int32_t AProgram)
{
    if (!IsMidiValue(AProgram))
        return {};
    for (const TrecNvx5DrumShortName& d : DrumShortNames)
        if (d.Note == AProgram)
            return QString::fromUtf16(d.ShortName);
    return GetGMDrumName(AProgram, false);
}

// ===========================================================================
// Volume, expression, extra transposition, controller
// ===========================================================================

bool TrecNvx5Volume::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    return ReadIntegerCode(ABCText, u'Y', true, 0, 127, Values);
}

QString TrecNvx5Volume::ToABCText() const { return ChannelsToText("Y%d=%d", Values, 0); }

void TrecNvx5Volume::SetToDefault() { Values.fill(100); }

void TrecNvx5Volume::SetToInvalid() { Values.fill(-1); }

bool TrecNvx5Volume::IsValid() const { return AnyChannel(Values, IsMidiValue); }

void TrecNvx5Volume::Merge(const TrecNvx5Volume& Another) { MergeChannels(Values, Another.Values, IsMidiValue); }

bool TrecNvx5Volume::VolumeTooLow() const
{
    return AnyChannel(Values, [](int32_t v) { return IsMidiValue(v) && v < MinVelocity; });
}

bool TrecNvx5Expression::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    return ReadIntegerCode(ABCText, u'B', true, 0, 127, Values);
}

void TrecNvx5Expression::SetToInvalid() { Values.fill(-1); }

bool TrecNvx5Expression::IsValid() const { return AnyChannel(Values, IsMidiValue); }

void TrecNvx5Expression::Merge(const TrecNvx5Expression& Another)
{
    MergeChannels(Values, Another.Values, IsMidiValue);
}

void TrecNvx5Expression::InitializeAllChannel(int32_t AValue)
{
    if (IsMidiValue(AValue))
        Values.fill(AValue);
}

void TrecNvx5Expression::InitializeMelodyChannel(int32_t AValue)
{
    SetToInvalid();
    if (!IsMidiValue(AValue))
        return;
    Values[0] = AValue;
    Values[DualVoiceChannel] = AValue;
}

static bool IsTransposeValue(int32_t AValue) { return AValue >= -24 && AValue <= 24; }

bool TrecNvx5ExtraTranspose::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    return ReadIntegerCode(ABCText, u'K', false, -24, 24, Values);
}

void TrecNvx5ExtraTranspose::SetToInvalid() { Values.fill(NotSet); }

bool TrecNvx5ExtraTranspose::IsValid() const { return AnyChannel(Values, IsTransposeValue); }

void TrecNvx5ExtraTranspose::Merge(const TrecNvx5ExtraTranspose& Another)
{
    MergeChannels(Values, Another.Values, IsTransposeValue);
}

int32_t TrecNvx5ExtraTranspose::GetExtraTranspose(int32_t ch) const
{
    if (ch < 0 || ch >= MidiChannelCount || ch == DrumChannel || !IsTransposeValue(Values[ch]))
        return 0;
    return Values[ch];
}

bool TrecNvx5Controller::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    TChannels channels{};
    QString value;
    if (!ReadChannelCode(ABCText, u'C', true, channels, value))
        return false;
    const QStringList parts = SplitText(value, u'/');
    TrecNvx5ControllerValue pair;
    int32_t v = 0;
    if (parts.size() >= 1 && IntegerInRange(parts[0], 0, 127, v))
        pair.Number = static_cast<uint8_t>(v);
    if (parts.size() >= 2 && IntegerInRange(parts[1], 0, 127, v))
        pair.Value = static_cast<uint8_t>(v);
    if (!pair.IsValid())
        return false;
    SetChannels(Values, channels, pair);
    return true;
}

void TrecNvx5Controller::SetToInvalid() { Values.fill(TrecNvx5ControllerValue()); }

bool TrecNvx5Controller::IsValid() const
{
    return AnyChannel(Values, [](const TrecNvx5ControllerValue& c) { return c.IsValid(); });
}

void TrecNvx5Controller::Merge(const TrecNvx5Controller& Another)
{
    MergeChannels(Values, Another.Values, [](const TrecNvx5ControllerValue& c) { return c.IsValid(); });
}

// ===========================================================================
// Effects
// ===========================================================================

bool TrecNvx5EffectItem_Octave::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    if (ABCText != u"OU" && ABCText != u"OD" && ABCText != u"O0")
        return false;
    bValid = true;
    bEnabled = ABCText != u"O0";
    bDown = ABCText == u"OD";
    return true;
}

void TrecNvx5EffectItem_Octave::Merge(const TrecNvx5EffectItem_Octave& Another)
{
    if (Another.IsValid())
        *this = Another;
}

int32_t TrecNvx5EffectItem_Octave::GetTranspose() const
{
    if (!bValid || !bEnabled)
        return 0;
    return bDown ? -12 : 12;
}

bool TrecNvx5EffectItem_DualVoice::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    if (ABCText != u"D" && ABCText != u"D0")
        return false;
    bValid = true;
    bEnabled = ABCText == u"D";
    return true;
}

void TrecNvx5EffectItem_DualVoice::Merge(const TrecNvx5EffectItem_DualVoice& Another)
{
    if (Another.IsValid())
        *this = Another;
}

bool TrecNvx5EffectItem_JianQiangRuo::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    if (!ABCText.startsWith(u'J'))
        return false;
    const QStringList parts = SplitText(ABCText.mid(1), u'/');
    int32_t start = 0;
    int32_t end = 0;
    float seconds = 0;
    if (parts.size() < 3 || !IntegerInRange(parts[0], 0, 127, start) || !IntegerInRange(parts[1], 0, 127, end) ||
        !FloatInRange(parts[2], 0, 32, seconds))
        return false;
    TrecNvx5EffectItem_JianQiangRuo ramp;
    ramp.StartValue = static_cast<uint8_t>(start);
    ramp.EndValue = static_cast<uint8_t>(end);
    ramp.Duration = seconds;
    if (!ramp.IsValid())
        return false;
    *this = ramp;
    return true;
}

void TrecNvx5EffectItem_JianQiangRuo::SetToDefault()
{
    StartValue = 127;
    EndValue = 127;
    Duration = 4.0f;
}

bool TrecNvx5EffectItem_JianQiangRuo::IsValid() const
{
    return StartValue <= 127 && EndValue <= 127 && Duration >= 0.1f && Duration <= 12.0f;
}

void TrecNvx5EffectItem_JianQiangRuo::Merge(const TrecNvx5EffectItem_JianQiangRuo& Another)
{
    if (Another.IsValid())
        *this = Another;
}

QString TrecNvx5EffectItem_JianQiangRuo::ToABCText() const
{
    return Format("E=J%d/%d/%.1f", StartValue, EndValue, Duration);
}

void TrecNvx5EffectItem_JianQiangRuo::GetExpressionArray(float AInterval, std::vector<float>& TimeArray,
                                                         std::vector<uint8_t>& ValueArray) const
{
    TimeArray.clear();
    ValueArray.clear();
    if (!IsValid())
        return;
    if (StartValue == EndValue) {
        TimeArray.push_back(0);
        ValueArray.push_back(StartValue);
        return;
    }
    // An interval of zero or one much longer than the ramp still gives the
    // two end points, never a division by zero.
    const int64_t steps = AInterval > 0 ? Round(Duration / AInterval) : 1;
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(steps, 1, 100000));
    const int32_t delta = EndValue - StartValue;
    for (int32_t i = 0; i <= n; ++i) {
        TimeArray.push_back(static_cast<float>(i) * Duration / static_cast<float>(n));
        const int64_t v = StartValue + Round(static_cast<double>(i) * delta / n);
        ValueArray.push_back(static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127)));
    }
}

bool TrecNvx5EffectItem_Mute::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    float seconds = 0;
    if (!ABCText.startsWith(u'M') || !FloatInRange(ABCText.mid(1), 0, 12, seconds))
        return false;
    Duration = seconds;
    return true;
}

bool TrecNvx5EffectItem_Mute::IsValid() const { return Duration >= 0 && Duration <= 12.0f; }

void TrecNvx5EffectItem_Mute::Merge(const TrecNvx5EffectItem_Mute& Another)
{
    if (Another.IsValid())
        *this = Another;
}

void TrecNvx5EffectItem_Mute::GetExpressionArray(std::vector<float>& TimeArray,
                                                 std::vector<uint8_t>& ValueArray) const
{
    TimeArray.clear();
    ValueArray.clear();
    if (!IsValid())
        return;
    TimeArray = {0.0f, std::max(Duration - 0.05f, 0.0f)};
    ValueArray = {0, 127};
}

bool TrecNvx5Effect::FromABCText_SingleItem(const QString& ABCText)
{
    SetToInvalid();
    QString key;
    QString value;
    if (!PlayCode_Split(ABCText, key, value) || key != u"E")
        return false;
    for (const QString& sub : SplitText(value, u'+')) {
        TrecNvx5Effect item;
        if (item.Value_Octave.FromABCText_SingleItem(sub) || item.Value_DualVoice.FromABCText_SingleItem(sub) ||
            item.Value_JianQiangRuo.FromABCText_SingleItem(sub) || item.Value_Mute.FromABCText_SingleItem(sub))
            Merge(item);
    }
    return IsValid();
}

bool TrecNvx5Effect::IsValid() const
{
    return Value_Octave.IsValid() || Value_DualVoice.IsValid() || Value_JianQiangRuo.IsValid() ||
           Value_Mute.IsValid();
}

void TrecNvx5Effect::Merge(const TrecNvx5Effect& Another)
{
    Value_Octave.Merge(Another.Value_Octave);
    Value_DualVoice.Merge(Another.Value_DualVoice);
    Value_JianQiangRuo.Merge(Another.Value_JianQiangRuo);
    Value_Mute.Merge(Another.Value_Mute);
}

// ===========================================================================
// MIDI note items
// ===========================================================================

void TrecMidiDataBufferItem::AddNote(int32_t ANote)
{
    if (IsMidiValue(ANote))
        Notes.push_back(static_cast<uint8_t>(ANote));
}

bool TrecMidiDataBufferItem::IsValid() const
{
    return !Notes.empty() && vel <= 127 && AtTime_4th >= 0 && Duration_4th > 0;
}

void TrecMidiDataBufferItem::SetToRest()
{
    SetToInvalid();
    Notes = {1};
    vel = 1;
}

void TrecMidiDataBufferItems::InsertCrash()
{
    constexpr uint8_t Crash = 57;
    if (Value.empty())
        return;
    std::vector<uint8_t>& notes = Value.front().Notes;
    if (std::find(notes.begin(), notes.end(), Crash) == notes.end())
        notes.push_back(Crash);
}

// ===========================================================================
// Metronome
// ===========================================================================

bool TrecNvx5MakeBufferOptions_MetronomeData::FromABCText(const QString& ABCText)
{
    SetToInvalid();
    for (int32_t t = 0; t < 8; ++t) {
        if (ABCText == Format("Metronome%d", t + 1)) {
            SetToSimpleMetronomeType(t);
            return !IsInvalid();
        }
        if (ABCText == Format("Jazz%d", t + 1)) {
            SetToJazzType(t);
            return !IsInvalid();
        }
    }
    const QStringList parts = SplitText(ABCText, u'/');
    if (parts.size() < 3)
        return false;
    // Stores the notes from part 1 on, up to the first that is no MIDI note.
    auto storeNotes = [&parts](std::initializer_list<uint8_t*> ANotes) {
        int32_t k = 1;
        for (uint8_t* note : ANotes) {
            int32_t v = 0;
            if (!IntegerInRange(parts[k++], 0, 127, v))
                return;
            *note = static_cast<uint8_t>(v);
        }
    };
    if (parts[0] == u"Metronome") {
        bEnable = true;
        bUseJazzForMetronome = false;
        storeNotes({&Note_First, &Note_Other});
    } else if (parts[0] == u"Jazz") {
        bEnable = true;
        bUseJazzForMetronome = true;
        if (parts.size() >= 4)
            storeNotes({&Jazz_Note_Bass, &Jazz_Note_HiHat, &Jazz_Note_Snare});
    }
    return !IsInvalid();
}

void TrecNvx5MakeBufferOptions_MetronomeData::SetToInvalid()
{
    bEnable = false;
    bUseJazzForMetronome = false;
    Note_First = Note_Other = Jazz_Note_Bass = Jazz_Note_HiHat = Jazz_Note_Snare = 255;
    bWithPrepareBeat = false;
}

bool TrecNvx5MakeBufferOptions_MetronomeData::IsInvalid() const
{
    if (!bEnable)
        return true;
    if (bUseJazzForMetronome)
        return !(IsMidiValue(Jazz_Note_Bass) && IsMidiValue(Jazz_Note_HiHat) && IsMidiValue(Jazz_Note_Snare));
    return !(IsMidiValue(Note_First) && IsMidiValue(Note_Other));
}

void TrecNvx5MakeBufferOptions_MetronomeData::SetToSimpleMetronomeType(int32_t AType)
{
    if (AType < 0 || AType >= 8)
        return;
    bEnable = true;
    bUseJazzForMetronome = false;
    Note_First = MetronomePresets[AType].First;
    Note_Other = MetronomePresets[AType].Other;
}

void TrecNvx5MakeBufferOptions_MetronomeData::SetToJazzType(int32_t AType)
{
    if (AType < 0 || AType >= 8)
        return;
    bEnable = true;
    bUseJazzForMetronome = true;
    Jazz_Note_Bass = JazzBass;
    Jazz_Note_HiHat = MetronomePresets[AType].HiHat;
    Jazz_Note_Snare = MetronomePresets[AType].Snare;
}

TrecMidiDataBufferItems TrecNvx5MakeBufferOptions_MetronomeData::GetMidiBufferItems(const TrecNvx4Meter& AMeter,
                                                                                    float MaxDuration,
                                                                                    uint8_t Vel) const
{
    TrecMidiDataBufferItems items;
    if (IsInvalid() || !AMeter.IsValid() || MaxDuration <= 0)
        return items;
    const float step = bUseJazzForMetronome ? 0.5f : AMeter.GetDVPerBeat();
    for (int32_t i = 0; static_cast<float>(i) * step < MaxDuration - 0.2f; ++i) {
        TrecMidiDataBufferItem item;
        item.AtTime_4th = static_cast<float>(i) * step;
        item.Duration_4th = 0.25f;
        item.vel = Vel;
        if (bUseJazzForMetronome) {
            int32_t drum = -1;
            int32_t hiHat = -1;
            GetPercussVoiceFromBeatPos_ForJazz(i, AMeter, drum, hiHat);
            item.AddNote(drum);
            item.AddNote(hiHat);
        } else {
            item.AddNote(i == 0 ? Note_First : Note_Other);
        }
        items.AddItem(item);
    }
    return items;
}

void TrecNvx5MakeBufferOptions_MetronomeData::GetPercussVoiceFromBeatPos_ForJazz(int32_t BeatPos_8th,
                                                                                const TrecNvx4Meter& AMeter,
                                                                                int32_t& Voice1,
                                                                                int32_t& Voice2) const
{
    Voice1 = -1;
    Voice2 = -1;
    enum TStep { stSkip, stHiHat, stBass, stSnare };
    TStep s = stSkip;
    bool bHiHatOnlyWithDrum = false;
    if (!AMeter.FenZiIs3Times()) {
        if (AMeter.FenMu == 2) {
            const int32_t m = NonNegativeMod(BeatPos_8th, 8);
            s = m % 2 != 0 ? stSkip : m == 0 ? stBass : m == 4 ? stSnare : stHiHat;
        } else {
            const int32_t m = NonNegativeMod(BeatPos_8th, 4);
            s = m == 0 ? stBass : m == 2 ? stSnare : stHiHat;
        }
    } else if (AMeter.FenMu == 8) {
        s = NonNegativeMod(BeatPos_8th, 3) == 0 ? stBass : stHiHat;
    } else {
        bHiHatOnlyWithDrum = true;
        const int32_t m = NonNegativeMod(BeatPos_8th, AMeter.FenMu == 2 ? 12 : 6);
        const bool bSnare = AMeter.FenMu == 2 ? (m == 4 || m == 8) : (m == 2 || m == 4);
        s = m == 0 ? stBass : bSnare ? stSnare : stSkip;
    }
    if (s == stSkip || (bHiHatOnlyWithDrum && s == stHiHat))
        return;
    if (s == stBass)
        Voice1 = Jazz_Note_Bass;
    else if (s == stSnare)
        Voice1 = Jazz_Note_Snare;
    Voice2 = Jazz_Note_HiHat;
}

void TrecNvx5MakeBufferOptions_MetronomeData::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bEnable);
    io.Field(1, bUseJazzForMetronome);
    io.Field(2, Note_First);
    io.Field(3, Note_Other);
    io.Field(4, Jazz_Note_Bass);
    io.Field(5, Jazz_Note_HiHat);
    io.Field(6, Jazz_Note_Snare);
    io.Field(7, bWithPrepareBeat);
}

// ===========================================================================
// Drum characters
// ===========================================================================

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::Initialize(const QString& AChars, int32_t Voice1, int32_t Voice2,
                                                                int32_t Voice3)
{
    FChars = ShortString_Cut(AChars, MaxCharsBytes);
    FVoices = {Voice1, Voice2, Voice3};
}

bool TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::IsValid() const
{
    return !FChars.isEmpty() && IsMidiValue(FVoices[0]);
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::AddVoice(int32_t AVoice)
{
    for (int32_t& v : FVoices) {
        if (v < 0) {
            v = AVoice;
            return;
        }
    }
}

bool TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::FromText(const QString& AText)
{
    SetToInvalid();
    const QStringList parts = SplitText(AText, u'=');
    if (parts.size() < 2)
        return false;
    FChars = ShortString_Cut(parts[0], MaxCharsBytes);
    for (const QString& name : SplitText(parts[1], u'+')) {
        int32_t n = 0;
        if (ABC_TextToInteger(name, n)) {
            AddVoice(n - 1);
            continue;
        }
        const int32_t note = TrecNvx5Voice::GetGMDrumProgramFromShortName(name);
        if (note < 0)
            break;
        AddVoice(note);
    }
    return IsValid();
}

QString TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::ToText(bool bUseText) const
{
    if (!IsValid())
        return {};
    QStringList voices;
    for (int32_t v : FVoices) {
        if (!IsMidiValue(v))
            break;
        const QString name = bUseText ? TrecNvx5Voice::GetShortNameFromProgram_ForGMDrum(v) : QString();
        // A note without a name is written by number, so that it reads back.
        voices.append(name.isEmpty() ? Format("%d", v + 1) : name);
    }
    return Format("%s=%s", FChars, voices.join(u'+'));
}

std::vector<uint8_t> TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::GetVoices() const
{
    std::vector<uint8_t> notes;
    for (int32_t v : FVoices)
        if (IsMidiValue(v))
            notes.push_back(static_cast<uint8_t>(v));
    return notes;
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Item::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.ShortText(0, MaxCharsBytes, FChars);
    for (int32_t k = 0; k < 3; ++k)
        io.Field(8 + 4 * k, FVoices[k]);
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::Clear()
{
    for (auto& item : Items)
        item.SetToInvalid();
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::AddItem(const TrecNvx5MakeBufferOptions_DrumChar_Custom_Item& AItem)
{
    for (auto& item : Items) {
        if (!item.IsValid()) {
            item = AItem;
            return;
        }
    }
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::AddItem(const QString& AChars, int32_t Voice1, int32_t Voice2,
                                                              int32_t Voice3)
{
    TrecNvx5MakeBufferOptions_DrumChar_Custom_Item item;
    item.Initialize(AChars, Voice1, Voice2, Voice3);
    AddItem(item);
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::FromText(const QString& AText)
{
    Clear();
    for (const QString& line : TextLines_Split(AText)) {
        TrecNvx5MakeBufferOptions_DrumChar_Custom_Item item;
        if (!item.FromText(line))
            return;
        AddItem(item);
    }
}

QString TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::ToText() const
{
    QString text;
    for (const auto& item : Items) {
        const QString line = item.ToText(true);
        if (line.isEmpty())
            break;
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

std::vector<uint8_t> TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::GetVoicesFromChars(const QString& AChars) const
{
    for (const auto& item : Items)
        if (item.IsValid() && item.FChars == AChars)
            return item.GetVoices();
    return {};
}

void TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::SetToDefault()
{
    Clear();
    for (const TDefaultDrumChar& d : DefaultDrumChars)
        AddItem(QString::fromUtf16(d.Chars), d.Voice1, d.Voice2, -1);
}

void TrecNvx5MakeBufferOptions_DrumChar::SetToDefault()
{
    NoteForX = 65;
    CustomDrumCharItems.SetToDefault();
}

static std::vector<uint8_t> AccordionChordNotes(int32_t AChord, int32_t ATranspose)
{
    auto note = [](int32_t n) { return static_cast<uint8_t>(std::clamp(n, 0, 127)); };
    if (GetApplicationOptions().Play.bOnlyRootNoteWhenPlayShouFengQinChord)
        return {note(AccordionChordRoots[AChord] + ATranspose)};
    const int32_t* offsets = AccordionChordOffsets[AChord];
    const int32_t first = 60 + ATranspose + offsets[0];
    const int32_t third = 60 + ATranspose + offsets[2] - (first > 55 ? 12 : 0);
    return {note(first), note(60 + ATranspose + offsets[1]), note(third)};
}

std::vector<uint8_t> TrecNvx5MakeBufferOptions_DrumChar::GetVoices(bool bInternal, const QString& AChars,
                                                                   int32_t ATranspose, bool& bChannelIsDrum) const
{
    bChannelIsDrum = true;
    if (bInternal) {
        const int32_t chord = AChars.size() == 1 ? AChars[0].unicode() - CoreFontUnicode_ShouFengQinChord1 : -1;
        if (chord >= 0 && chord < CoreFontShouFengQinChordCount) {
            bChannelIsDrum = false;
            return AccordionChordNotes(chord, ATranspose);
        }
        return {NoteForX};
    }
    std::vector<uint8_t> notes = CustomDrumCharItems.GetVoicesFromChars(AChars);
    if (notes.empty())
        notes = {NoteForX};
    return notes;
}

void TrecNvx5MakeBufferOptions_DrumChar::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, NoteForX);
    for (int32_t k = 0; k < TrecNvx5MakeBufferOptions_DrumChar_Custom_Items::ItemCount; ++k) {
        CustomDrumCharItems.Items[k].ImageTransfer(io.At(4 + 20 * k));
    }
}

// ===========================================================================
// Playback-buffer options
// ===========================================================================

void TrecNvx5MakeBufferOptions::SetToDefault_ForPlay()
{
    FAccompVoice = 0;
    InitVoice.SetToDefault();
    InitVolume.SetToDefault();
    bWithZhuangShiYin = true;
    bInsertMeter = true;
    bWithRepeat = true;
    PartIndexOfSolo = -1;
    bWithSlur = true;
    bShortenDuration = true;
    bWithAttachBranch = true;
    bWithLongRest = false;
    bWithRepeatNoCount = false;
    bWithComplexPlay = true;
    VelocityForMelody = 100;
    VelocityForAccomp = 100;
    VelocityForMetronome = 100;
    Metronome.SetToDefault();
    Drums.SetToDefault();
}

void TrecNvx5MakeBufferOptions::SetupSomeParamsForMakeScore()
{
    bShortenDuration = false;
    bWithSlur = false;
    bWithZhuangShiYin = false;
    bWithRepeat = false;
    bWithAttachBranch = false;
    bWithComplexPlay = false;
    Metronome.bEnable = false;
    Metronome.bWithPrepareBeat = false;
}

void TrecNvx5MakeBufferOptions::SetMelodyVoiceFromVoice(int32_t AVoice) { InitVoice.SetMelodyFromVoice_AllChannel(AVoice); }

void TrecNvx5MakeBufferOptions::SetAccompVoiceFromVoice(int32_t AVoice)
{
    if (!IsMidiValue(AVoice))
        return;
    FAccompVoice = AVoice;
    InitVoice.Programs[AccompChannel] = AVoice;
}

void TrecNvx5MakeBufferOptions::SetAccompVoiceFromVoiceGroup2(int32_t AVoiceGroup2)
{
    SetAccompVoiceFromVoice(TrecNvx5Voice::GetVoiceFromVoiceGroup(AVoiceGroup2));
}

bool TrecNvx5MakeBufferOptions::VelocityTooLow() const
{
    return VelocityForMelody < MinVelocity || VelocityForAccomp < MinVelocity || VelocityForMetronome < MinVelocity;
}

void TrecNvx5MakeBufferOptions::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, FAccompVoice);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        io.Field(4 + 4 * ch, InitVoice.Programs[ch]);
        io.Field(68 + 4 * ch, InitVolume.Values[ch]);
    }
    io.Field(132, bWithZhuangShiYin);
    io.Field(133, bInsertMeter);
    io.Field(134, bWithRepeat);
    io.Field(136, PartIndexOfSolo);
    io.Field(140, bWithSlur);
    io.Field(141, bShortenDuration);
    io.Field(142, bWithAttachBranch);
    io.Field(143, bWithLongRest);
    io.Field(144, bWithRepeatNoCount);
    io.Field(145, bWithComplexPlay);
    io.Field(146, VelocityForMelody);
    io.Field(147, VelocityForAccomp);
    io.Field(148, VelocityForMetronome);
    Metronome.ImageTransfer(io.At(149));
    Drums.ImageTransfer(io.At(160));
}
