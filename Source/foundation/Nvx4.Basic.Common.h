#pragma once
// The value types of the music domain and the small helpers around them:
// pitches, drum characters, durations and meters; keys, key-and-meters and
// font descriptions with the default font table; caret, selection, highlight
// and page positions with the symbol transform; geometry helpers on points and
// rectangles in millimetres; and the program folder.
//
// Every value is a plain record copied by value. Music time is counted in
// quarter notes (a quarter is 1.0) and compared with a tolerance of 0.01.
// All notation text is written through MyUtils.Format, so numbers always
// use "." whatever the locale.

#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MidiGloable.h"
#include "MyUtils.Range.h"
#include "Nvx4.Basic.Types.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGPGraphics;
using IGPGraphics = std::shared_ptr<TGPGraphics>;

// ---------------------------------------------------------------------------
// Program folder
// ---------------------------------------------------------------------------

// The folder every working file and folder is built from ("userdoc",
// "defaultfont.txt", ...), always ending in "/" once set. Empty until the
// main window sets it; tests point it to a temporary folder.
const QString& GetProgramFolder();
// Stores AFolder with a trailing "/" added when missing; an empty text clears it.
void SetProgramFolder(const QString& AFolder);
// AName (a file, or a folder written with its trailing "/") in the program
// folder; empty while the folder is not set, so that no working file ever
// lands in the current directory.
QString ProgramFolder_GetFileName(const QString& AName);

enum TNvx4ProgramFolderCheck : uint8_t { pfcOk, pfcMissing, pfcUnderSystemFolder, pfcNotWritable };

// The folder of the running executable, with a trailing "/", as
// TQkMyUtilsWindows::GetApplicationPath gives it (tests may point it elsewhere).
QString ProgramFolder_FromExecutable();
// Whether AFolder can serve as the program folder of a portable install: it
// must exist, must not lie under /usr (a system install is read-only and
// shared) and must accept a new file. The probe file is removed again.
TNvx4ProgramFolderCheck ProgramFolder_Check(const QString& AFolder);

// ---------------------------------------------------------------------------
// Pitches, drum pitches, durations and meters
// ---------------------------------------------------------------------------

enum TNvx4Digit : uint8_t { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, DigitDrum, DigitHide, DigitUnkown };
enum TNvx4Accidental : uint8_t { ssNone, ssSharp, ssFlat, ssNatural };
// The grouping unit of a meter.
enum TNvx4UCDV : uint8_t { dvgiuc8th, dvgiuc4th, dvgiuc4thDot };
enum TNvx4RewriteAccidentMode : uint8_t { ramAllSharp, rmAllFlat, rmCustom };
enum TNvx4RewriteAccidentDataItemType : uint8_t { aditNoChange, aditSharp, aditFlat };
enum TAccidentalModeForMidiImport : uint8_t { ammiAuto, ammiAllSharp, ammiAllFlat, ammiOnlySharp };

// -3..3; 0 is the middle octave, positive values are dots above the digit.
using TNvx4Octave = int8_t;
constexpr TNvx4Octave OctaveMin = -3;
constexpr TNvx4Octave OctaveMax = 3;
// 0..127.
using TNvx4MidiNote = uint8_t;

enum TNvx4Duration : uint8_t {
    sdNone,
    sd64th,
    sd32th,
    sd32thDot,
    sd16th,
    sd16thDot,
    sd16thDotDot,
    sd8th,
    sd8thDot,
    sd8thDotDot,
    sd8thDotDotDot,
    sd4th,
    sd4thDot,
    sd4thDotDot,
    sd4thDotDotDot,
    sd2th,
    sd2thDot,
    sd1th,
    sd1thPlus1,
    sd1thPlus2,
    sd1thPlus3,
    sd1thPlus4
};
constexpr int DurationCount = sd1thPlus4 + 1;
using TNvx4DurationArray = std::vector<TNvx4Duration>;

// One black key each: 0 = 1#/2b, 1 = 2#/3b, 2 = 4#/5b, 3 = 5#/6b, 4 = 6#/7b.
using TNvx4RewriteAccidentData = std::array<TNvx4RewriteAccidentDataItemType, 5>;

struct TrecNvx4RewriteAccidentAttr {
    TNvx4RewriteAccidentMode Mode = rmCustom;
    TNvx4RewriteAccidentData Data{};

    void SetToDefault();
    void InitializeToAllSharp() { Mode = ramAllSharp; }
    void InitializeToAllFlat() { Mode = rmAllFlat; }
    void InitializeToAuto();
    void UpdateData();
    static TNvx4RewriteAccidentData GetDataFromModeForRewriteAddident(TNvx4RewriteAccidentMode AMode);
};

// A percussion note written with a character of the gong-and-drum notation.
// The one-character string #0 stands for the cross notehead.
struct TrecNvx4DrumPitch {
    static constexpr int MaxChars = 8;
    // The one-character string #0, shared without reference counting: a new
    // pitch allocates nothing and copies it for free.
    static const QString& CrossChar();
    QString DrumChar = CrossChar();
    bool bUseCoreFont = false;

    void Initiallize(const QString& ADrumChar, bool AbUseCoreFont);
    void InitiallizeToX() { Initiallize(CrossChar(), true); }
    void InitiallizeToSmallX() { Initiallize(QString(QChar(0xFF58)), false); }
    void SetToDefault() { Initiallize(CrossChar(), false); }
    void SetChars(const QString& Value);
    QChar GetChar() const;
    QString GetChars() const;
    bool IsMultiChars() const { return DrumChar.size() > 1; }
    bool IsExternalMultiChars() const { return !bUseCoreFont && IsMultiChars(); }
    bool IsRest() const { return !bUseCoreFont && DrumChar == QLatin1String("0"); }
    bool IsValid() const { return !DrumChar.isEmpty() && GetChar().unicode() != 0; }
    bool IsX() const;
    void NextChar();
    void PrevChar();
    bool IsShouFengQinChord(int32_t& ChordLevel) const;
    QString ToABCText(bool bWithX) const;
    QString ToEditText() const;
    bool operator==(const TrecNvx4DrumPitch&) const = default;
};

struct TrecNvx4Pitch {
    TNvx4Digit Digit = Digit1;
    TNvx4Accidental Accidental = ssNone;
    TNvx4Octave Octave = 0;
    TrecNvx4DrumPitch DrumPitch;

    void Initialize_ToNormalPitch(TNvx4Digit ADigit, int AOctave, TNvx4Accidental AAccidental);
    // AAccidental -1 flat, 1 sharp, 2 natural, anything else none.
    void Initialize_ToNormalPitch(int ADigit, int AOctave, int AAccidental);
    void Initialize_ToDrumPitch(const QString& APitchChar, bool AbUseCoreFont);
    void Initialize_ToRest();
    void SetToDefault();
    void SetToInvalid();
    // Black keys are spelled as sharps; the octave is limited to -3..3.
    void Initialize_ToNormalPitch_FromMidiNote(int32_t AMidiNote);
    // 0 gives the rest, 127 the text-font cross; other notes outside 24..107
    // cannot be written and give false.
    bool FromMidiNote(int32_t Value);
    // Limited to 0..127.
    TNvx4MidiNote ToMidiNote(int32_t Transpose) const;

    // Pitches are equal when they sound the same (1# equals 2b).
    bool operator==(const TrecNvx4Pitch& o) const { return ToMidiNote(0) == o.ToMidiNote(0); }
    bool operator!=(const TrecNvx4Pitch& o) const { return !(*this == o); }
    bool operator>(const TrecNvx4Pitch& o) const { return ToMidiNote(0) > o.ToMidiNote(0); }
    int32_t CompareTo(const TrecNvx4Pitch& AnotherPitch) const;

    bool IsRest() const { return Digit == Digit0; }
    bool Is1to7() const { return Digit >= Digit1 && Digit <= Digit7; }
    bool IsDrum() const { return Digit == DigitDrum; }
    bool IsValid() const { return Digit != DigitUnkown; }
    bool IsCharDrum() const { return IsDrum() && DrumPitch.IsValid(); }
    bool IsSharpOrFlat() const { return Accidental == ssSharp || Accidental == ssFlat; }
    bool WithAccidental() const { return !IsDrum() && Accidental != ssNone; }
    bool IsFlat1() const { return Digit == Digit1 && Accidental == ssFlat; }
    bool IsFlat4() const { return Digit == Digit4 && Accidental == ssFlat; }
    bool IsSharp3() const { return Digit == Digit3 && Accidental == ssSharp; }
    bool IsSharp7() const { return Digit == Digit7 && Accidental == ssSharp; }
    bool IncludeSharp3() const { return IsSharp3() || IsFlat4() || IsSharp7() || IsFlat1(); }
    bool IsHighTune() const { return !IsDrum() && Octave > 0; }
    bool IsShouFengQinChord(int32_t& ChordLevel) const;
    bool IsSamePitchTo_AccidentalWithinMeasure(const TrecNvx4Pitch& Another) const;
    TrecNvx4Pitch RemoveAccidental() const;

    bool Transpose(int32_t Offset, bool bSemitone);
    bool Transpose_Semitone(int32_t Offset);
    bool CanTranspose_Semitone(int32_t Offset) const;
    bool Transpose_Natural(int32_t Offset, bool bKeepAccidental);
    bool Adjust_Natural_1th_Up() { return Transpose(1, false); }
    bool Adjust_Natural_1th_Down() { return Transpose(-1, false); }
    bool DrumPitch_NextChar();
    bool DrumPitch_PrevChar();
    bool RewriteAccident(const TrecNvx4RewriteAccidentAttr& RewriteAttr);
    bool RewriteAccident2(TAccidentalModeForMidiImport AccidentalMode);
    TrecNvx4Pitch StaffToJP(int32_t SharpCount, bool bConvertToShouDiao) const;
    QString ToABCText() const;
};

// Durations: values in quarter notes, notation suffixes and mark counts.
float Duration_GetDV(TNvx4Duration D);
QString Duration_ToABCText(TNvx4Duration D);
void Duration_GetMarkCounts(TNvx4Duration D, int32_t& UnderlineCount, int32_t& RightDotCount, int32_t& RightlineCount);
int32_t Duration_GetUnderlineCount(TNvx4Duration D);
int32_t Duration_GetRightDotCount(TNvx4Duration D);
int32_t Duration_GetRightlineCount(TNvx4Duration D);
bool Duration_WithUnderline(TNvx4Duration D);
bool Duration_WithRightDot(TNvx4Duration D);
bool Duration_WithRightLine(TNvx4Duration D);
bool Duration_WithRightDuration(TNvx4Duration D);
TNvx4Duration Duration_FromUnderlineCount(int32_t n);
void Duration_SetToNone(TNvx4Duration& D);
// The first duration (from sdNone upward) of that value within 0.01; the
// result is D <> sdNone, so 1.0 answers false (sdNone comes first).
bool Duration_FromDV(TNvx4Duration& D, float DV);
// The longest duration not longer than DV + Eps; sd64th when none is.
void Duration_FromDV_Floor(TNvx4Duration& D, float Eps, float DV);
void Duration_Toggle(TNvx4Duration& D, bool bPrev, bool bDetail);
void Duration_ToggleRightDot(TNvx4Duration& D);
void Duration_ToggleRightline(TNvx4Duration& D);
void Duration_ToggleUnderline(TNvx4Duration& D);
void Duration_ToggleUnderline_Plain(TNvx4Duration& D);
void Duration_RemoveRightDot(TNvx4Duration& D);
void Duration_RemoveUnderline(TNvx4Duration& D);
void DurationArray_Add(TNvx4DurationArray& A, TNvx4Duration D);
bool DurationArray_AllSame(const TNvx4DurationArray& A, TNvx4Duration& D);
TNvx4DurationArray DurationArray_Reverse(const TNvx4DurationArray& A);
TNvx4DurationArray DurationArray_GetAll();
int32_t DurationArray_GetAllCount();

bool Octave_Increase(TNvx4Octave& Octave);
bool Octave_Decrease(TNvx4Octave& Octave);
bool Octave_CanIncrease(TNvx4Octave Octave);
bool Octave_CanDecrease(TNvx4Octave Octave);
bool Octave_IsHigh(TNvx4Octave Octave);
int32_t Octave_GetHighDotCount(TNvx4Octave Octave);
int32_t Octave_GetLowDotCount(TNvx4Octave Octave);
int32_t Octave_GetDotCount(TNvx4Octave Octave);
void Octave_GetDotCounts(TNvx4Octave Octave, int32_t& HighCount, int32_t& LowCount, int32_t& TotalCount);
QString Octave_ToABCText(TNvx4Octave Octave);
// The octave's marks ("g" up, "d" down, one a step) appended to AText.
void Octave_AppendABCText(QString& AText, TNvx4Octave Octave);
bool Digit_Is1to7(TNvx4Digit Digit);
bool Digit_IsDrum(TNvx4Digit Digit);
bool Digit_IsValid(TNvx4Digit Digit);
void Digit_SetToUnknown(TNvx4Digit& Digit);
QString Digit_ToABCText(TNvx4Digit Digit);
// The digit's character; "0" for a digit past 7.
QChar Digit_ToABCChar(TNvx4Digit Digit);
void Accidental_Toggle(TNvx4Accidental& Accidental);
// The articulation key's cycle on a note's one articulation: BoYin, ZhongYin,
// DunYin, BaoChiYin, YanYin, ChanYin; false (unchanged) when the cycle ends
// there and the articulation goes (ChanYin, DunYin2, BoYin2).
bool Articulation_Toggle(TNvx4Articulation& AArticulation);
QString Accidental_ToABCText(TNvx4Accidental Accidental);

// A pitch with a duration.
struct TrecNvx4MusicPureNote {
    TrecNvx4Pitch Pitch;
    TNvx4Duration Duration = sdNone;

    void Initialize(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration);
    void Initialize_ToDrumNote(const QString& ADrumChar, bool AUseCoreFont, TNvx4Duration ADuration);
    void SetToDefault();
    void SetPitch(int ADigit, int AOctave, int AAccidental) { Pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental); }
    void SetPitch(const TrecNvx4Pitch& APitch) { Pitch = APitch; }
    void SetDuration(TNvx4Duration ADuration) { Duration = ADuration; }
    TNvx4Duration GetDuration() const { return Duration; }
    int32_t GetRightDotCount() const { return Duration_GetRightDotCount(Duration); }
    int32_t GetRightLineCount() const { return Duration_GetRightlineCount(Duration); }
    int32_t GetUnderlineCount() const { return Duration_GetUnderlineCount(Duration); }
    bool IsDrum() const { return Pitch.IsDrum(); }
    bool IsHighTune() const { return Pitch.IsHighTune(); }
    bool IsShouFengQinChord(int32_t& ChordLevel) const { return Pitch.IsShouFengQinChord(ChordLevel); }
    bool WithAccidental() const { return Pitch.WithAccidental(); }
    bool WithRightDot() const { return Duration_WithRightDot(Duration); }
    bool WithRightLine() const { return Duration_WithRightLine(Duration); }
    bool WithRightDuration() const { return Duration_WithRightDuration(Duration); }
    bool WithUnderline() const { return Duration_WithUnderline(Duration); }
    QString ToABCText(bool bWithDaKuoHao) const;
};

// The document option "in 3/8 the beat group is a dotted quarter" lives with
// the document options; start-up installs a reader for it
// (Foundation_InstallOptionReaders). Without a reader the option's default
// (on) applies. Answers the reader it replaces.
using TNvx4BoolOptionReader = std::function<bool()>;
TNvx4BoolOptionReader Meter_SetUCDVIs4thDotForMeter38Reader(TNvx4BoolOptionReader AReader);

// A time signature; FenZi 0 is the free meter (散板).
struct TrecNvx4Meter {
    static constexpr int TableCount = 20;
    int32_t FenZi = 4;
    int32_t FenMu = 4;

    static TrecNvx4Meter Create(int32_t AFenZi, int32_t AFenMu) { return {AFenZi, AFenMu}; }
    void Initialize(int32_t AFenZi, int32_t AFenMu)
    {
        FenZi = AFenZi;
        FenMu = AFenMu;
    }
    void SetToDefault() { Initialize(4, 4); }
    void SetToInvalid() { Initialize(0, 0); }
    void Check();
    bool IsValid() const { return FenZi >= 0 && FenZi <= 99 && FenMu >= 1 && FenMu <= 9; }
    bool IsValidAndNonFreeBeat() const { return IsValid() && FenZi >= 1; }
    bool IsFreeBeat() const { return FenZi == 0; }
    bool Equal(const TrecNvx4Meter& Another) const { return FenZi == Another.FenZi && FenMu == Another.FenMu; }
    bool SameWith(const TrecNvx4Meter& Another) const { return Equal(Another); }
    bool operator==(const TrecNvx4Meter&) const = default;
    bool FenMuIs8() const { return FenMu == 8; }
    bool FenZiIs3Times() const { return FenMu > 0 && FenZi > 0 && FenZi % 3 == 0; }
    bool FenMuIs8AndFenZiIs3Times() const { return FenMu == 8 && FenZi > 0 && FenZi % 3 == 0; }
    float GetFullDV() const;
    float GetDVPerBeat() const;
    // The beat group in quarters; 3/8 follows the document option.
    float GetDurationForDVGroup() const;
    bool DurationForDVGroupIs4th() const;
    bool DurationForDVGroupIs8th() const;
    bool DurationForDVGroupIs4thDot() const;
    TNvx4UCDV GetUCDV() const;
    // The MIDI time signature: (FenZi, FenMu), and 1/4 for the free meter.
    TTact ToTact() const;
    QString ToABCString(bool bWithDaKuoHao) const;

    static QStringList AllMetersList();
    static TrecNvx4Meter FromIndex(int32_t AIndex);
    static int32_t IndexOf(int32_t AFenZi, int32_t AFenMu);
    int32_t IndexOf() const { return IndexOf(FenZi, FenMu); }
    static int32_t IndexOf(const QString& AText);
};
using TNvx4MeterArray = std::vector<TrecNvx4Meter>;

// ---------------------------------------------------------------------------
// Keys, key-and-meters and font descriptions
// ---------------------------------------------------------------------------

// The key of numbered notation: 1=C, 1=bE, 6=bE, or the bare letter.
struct TrecNvx4KeySignature {
    int32_t MainKey = 0;          // 0 C .. 6 B; -1 no key
    int32_t Accidental = 0;       // < 0 flat, > 0 sharp
    bool bWithOneIs = true;       // written with "="
    int32_t DigitWithinOneIs = 1; // the digit left of "="; outside 1..7 written as 1

    void SetToDefault();
    void SetToInvalid();
    bool IsValid() const { return MainKey >= 0 && MainKey <= 6; }
    bool SameWith(const TrecNvx4KeySignature& Another) const
    {
        return MainKey == Another.MainKey && Accidental == Another.Accidental;
    }
    bool IsKeyChange() const { return IsValid() && bWithOneIs; }
    void FromKey12(int32_t AKey);
    int32_t ToKey12() const;
    QString ToABCString(bool bWithDaKuoHao) const;
    bool operator==(const TrecNvx4KeySignature&) const = default;
};

struct TrecNvx4KeyAndMeters {
    TrecNvx4KeySignature Key;
    TNvx4MeterArray Meters;

    void SetToDefault();
    void SetToInvalid();
    void InitializeFromKeyAndMeter(const TrecNvx4KeySignature& aKey, const TrecNvx4Meter& aMeter);
    bool MetersIsValid() const;
    bool IsValid2() const;
    QString ToABCString(bool bWithDaKuoHao) const;
};

// The Song-style and Kai-style Chinese families of the default fonts.
const QString& GetFangSongFamilyName();
const QString& GetKaiTiFamilyName();

// A text font: family, size in millimetres, GDI+ style set.
struct TrecNvx4FontInfo {
    QString FamilyName;
    float Size = 0;
    TGPFontStyle Style = FontStyleRegular;

    void Initialize(const QString& AFamilyName, float ASize, TGPFontStyle AStyle);
    // Family name, size and style of a font; a null font gives the invalid record.
    void Initialize(const IGPFont& AFont);
    void SetToInvalid() { Initialize(QString(), 0, FontStyleRegular); }
    // A font of the family, size and style in millimetres (never null).
    IGPFont CreateFont() const;
    float GetSizeOfPoint() const;
    float GetSizeForDisplay(bool bFontSizeUnitIsPoint_WhenDisplay) const;
    void SetSize(float DisplayValue, bool bFontSizeUnitIsPoint_WhenDisplay);
    static QString GetNewFamilyNameForXPWin7(const QString& OldFamilyName);
    void CheckFamilyName();
    QString ToABCText(bool bFontSizeUnitIsPoint_WhenDisplay) const;
    bool operator==(const TrecNvx4FontInfo&) const = default;
};

// The name of the optional file of default families in the program folder.
inline constexpr char DefaultFontFileName[] = "defaultfont.txt";

// One font per usage.
struct TrecNvx4FontInfos {
    std::array<TrecNvx4FontInfo, FontUsageCount> Value{};

    // Every usage but fuCore gets its built-in default; then the lines of
    // "defaultfont.txt" in the program folder, when it can be read, name the
    // families of the usages in order from fuDefault.
    void SetToDefault_Init();
};

// A loaded font with the metrics that text placement needs, in the font's
// unit (millimetres for every font of the score).
struct TrecNvx4CachedFontInfoItem {
    QString FamilyName_Init;  // the family that was asked for
    IGPFont Font;
    IGPFontFamily Family;
    QString FamilyName;       // the family actually given
    float WinAscent = 0;
    float WinDescent = 0;
    float LineSpacing = 0;
    float FontSizePerDesignUnit = 0;

    void Initialize(const IGPFont& AFont, const QString& AFamilyName_Init);
    // false when the family asked for was not available.
    bool Check() const;
    float GetHeight() const { return WinAscent + WinDescent; }
    bool IsAssigned() const { return Font != nullptr; }
    void Free();
};

// ---------------------------------------------------------------------------
// Caret, selection, highlight and page positions
// ---------------------------------------------------------------------------

// The caret stands at basic symbol BasicIndex, on its right side when bRight.
struct TrecNvx4CaretPos_Index {
    int32_t BasicIndex = 0;
    bool bRight = false;

    static TrecNvx4CaretPos_Index Create(int32_t ABasicIndex, bool AbRight) { return {ABasicIndex, AbRight}; }
    void Initialize(int32_t ABasicIndex, bool AbRight)
    {
        BasicIndex = ABasicIndex;
        bRight = AbRight;
    }
    void SetToDefault() { Initialize(0, false); }
    bool EqualWith(const TrecNvx4CaretPos_Index& ACaretPos) const
    {
        return BasicIndex == ACaretPos.BasicIndex && bRight == ACaretPos.bRight;
    }
    int32_t GetEditPos() const { return BasicIndex; }
    // The gap index after which the caret stands.
    int32_t GetRightPos() const { return bRight ? BasicIndex + 1 : BasicIndex; }
    // The symbol on the caret's left.
    int32_t GetLeftPos() const { return bRight ? BasicIndex : BasicIndex - 1; }
};

// The end is always the caret; the start is the anchor.
struct TrecNvx4Selection {
    TrecNvx4CaretPos_Index CaretPos_Start;
    TrecNvx4CaretPos_Index CaretPos_End;

    void Initialize(const TrecNvx4CaretPos_Index& ACaretPos_Start, const TrecNvx4CaretPos_Index& ACaretPos_End);
    void InitializeToEmpty(int32_t ABasicIndex, bool AbRight);
    void InitializeToEmpty(const TrecNvx4CaretPos_Index& ACaretPos);
    void InitializeFromBasicIndexRange(const TQkRange& ABasicIndexRange);
    void SetToDefault() { InitializeToEmpty(0, false); }
    void SetToDocStart() { InitializeToEmpty(0, false); }
    TrecNvx4CaretPos_Index GetCaretPos() const { return CaretPos_End; }
    int32_t GetCaretEditPos() const { return CaretPos_End.GetEditPos(); }
    int32_t GetCaretRightPos() const { return CaretPos_End.GetRightPos(); }
    int32_t GetCaretLeftPos() const { return CaretPos_End.GetLeftPos(); }
    bool IsInvert() const { return CaretPos_End.GetRightPos() < CaretPos_Start.GetRightPos(); }
    TrecNvx4CaretPos_Index GetCaretPosForHead() const { return IsInvert() ? CaretPos_End : CaretPos_Start; }
    TrecNvx4CaretPos_Index GetCaretPosForTail() const { return IsInvert() ? CaretPos_Start : CaretPos_End; }
    void Clear() { InitializeToEmpty(GetCaretPos()); }
    void ClearToHead() { InitializeToEmpty(GetCaretPosForHead()); }
    void ClearToTail() { InitializeToEmpty(GetCaretPosForTail()); }
    TQkRange GetBasicIndexRange() const;
    bool IsEmpty() const { return GetBasicIndexRange().IsInvalidOrEmpty(); }
    bool AdjustCaretPos(int32_t AOffset);
};

// The one highlighted symbol; at most one index is >= 0, -1 means not set.
struct TrecNvx4Highlight {
    int32_t BasicIndex = -1;
    int32_t AttachIndex = -1;
    int32_t PageSymbolIndex = -1;

    // A highlight of that one symbol.
    static TrecNvx4Highlight CreateBasic(int32_t ABasicIndex) { return {ABasicIndex, -1, -1}; }
    static TrecNvx4Highlight CreateAttach(int32_t AAttachIndex) { return {-1, AAttachIndex, -1}; }
    static TrecNvx4Highlight CreatePage(int32_t APageSymbolIndex) { return {-1, -1, APageSymbolIndex}; }
    void Initialize(int32_t ABasicIndex, int32_t AAttachIndex, int32_t APageSymbolIndex)
    {
        BasicIndex = ABasicIndex;
        AttachIndex = AAttachIndex;
        PageSymbolIndex = APageSymbolIndex;
    }
    void InitializeToBasic(int32_t ABasicIndex) { Initialize(ABasicIndex, -1, -1); }
    void InitializeToAttach(int32_t AAttachIndex) { Initialize(-1, AAttachIndex, -1); }
    void InitializeToPage(int32_t APageSymbolIndex) { Initialize(-1, -1, APageSymbolIndex); }
    void Clear() { Initialize(-1, -1, -1); }
    void SetToDefault() { Clear(); }
    bool IsEmpty_Basic() const { return BasicIndex < 0; }
    bool IsEmtpy_Attach() const { return AttachIndex < 0; }
    bool IsEmtpy_Page() const { return PageSymbolIndex < 0; }
    bool IsBasic() const { return !IsEmpty_Basic(); }
    bool IsAttach() const { return !IsEmtpy_Attach(); }
    bool IsPage() const { return !IsEmtpy_Page(); }
    bool IsEmpty() const { return IsEmpty_Basic() && IsEmtpy_Attach() && IsEmtpy_Page(); }
    bool Offset(int32_t AOffset);
};

enum TNvx4SymbolBufferType : uint8_t { sbtBasic, sbtAttach, sbtPage };

struct TrecNvx4SymbolBufferIndex {
    TNvx4SymbolBufferType BufferType = sbtBasic;
    int32_t BufferInex = -1;

    void Initialize(TNvx4SymbolBufferType ABufferType, int32_t ABufferIndex)
    {
        BufferType = ABufferType;
        BufferInex = ABufferIndex;
    }
    void InitializeToBasic(int32_t ABufferIndex) { Initialize(sbtBasic, ABufferIndex); }
    void InitializeToAttach(int32_t ABufferIndex) { Initialize(sbtAttach, ABufferIndex); }
    void InitializeToPage(int32_t ABufferIndex) { Initialize(sbtPage, ABufferIndex); }
    void SetToInvalid() { Initialize(sbtBasic, -1); }
    bool IsInvalid() const { return BufferInex < 0; }
    bool IsBasic() const { return !IsInvalid() && BufferType == sbtBasic; }
    bool IsAttach() const { return !IsInvalid() && BufferType == sbtAttach; }
    bool IsPage() const { return !IsInvalid() && BufferType == sbtPage; }
};

// A point on a page: 0-based page index, millimetres from its top-left corner.
struct TrecNvx4PagePos {
    int32_t PageIndex = 0;
    TGPPointF PosAtPage;

    static TrecNvx4PagePos Create(int32_t APageIndex, const TGPPointF& APosAtPage) { return {APageIndex, APosAtPage}; }
    void Initialize(int32_t APageIndex, const TGPPointF& APosAtPage)
    {
        PageIndex = APageIndex;
        PosAtPage = APosAtPage;
    }
    void SetToDefault() { Initialize(0, {0, 0}); }
    void SetToInvalid() { Initialize(-1, {0, 0}); }
    bool IsValid() const { return PageIndex >= 0; }
    // "@page,x,y" with the page counted from 1.
    QString ToABCText() const;
};

struct TrecNvx4RectAtPage {
    int32_t PageIndex = -1;
    TGPRectF Rect;

    void Initialize(int32_t APageIndex, const TGPRectF& ARectAtPage)
    {
        PageIndex = APageIndex;
        Rect = ARectAtPage;
    }
    void SetToDefault() { SetToInvalid(); }
    void SetToInvalid() { Initialize(-1, TGPRectF()); }
    bool IsValid() const { return PageIndex >= 0 && !Rect.IsEmptyArea(); }
};

// The drawn caret: its top point on a page and its height (mm).
struct TrecNvx4CaretPos_PtAndSize {
    TrecNvx4PagePos PtLT;
    float Height = 0;
};

// The score view's world transform: the view point at the top-left corner
// of the paint box, and the zoom.
struct TrecNvx4GraphicsTransformInfo {
    TGPPointF Location;
    float Scale = 1;
};

// APageRects: the page rectangles in view coordinates, one per page in order.
void PageRects_PagePosToViewPos(const std::vector<TGPRectF>& PageRects, const TrecNvx4PagePos& APagePos, TGPPointF& APt);
void PageRects_ViewPosToPagePos(const std::vector<TGPRectF>& PageRects, const TGPPointF& APt, TrecNvx4PagePos& APagePos);

enum TNvx4RotateType : uint8_t { rtNone, rt90, rt180, rt270, rtAny };

struct TrecNvx4Rotate {
    TNvx4RotateType aType = rtNone;
    float Angle = 0; // degrees, used by rtAny only

    void Initialize(TNvx4RotateType AType, float AAngle)
    {
        aType = AType;
        Angle = AAngle;
    }
    void SetToDefault() { Initialize(rtNone, 0); }
    bool IsDefault() const { return aType == rtNone; }
    float ToAngle() const;
    // Angles within 0.01 turn of a right angle snap to it.
    void FromAngle(float AAngle);
    void AdjustAngle(float Delta) { FromAngle(ToAngle() + Delta); }
    QString ToABCText() const;
};

// The matrix form of a symbol transform.
struct TrecNvx4SymbolTransform {
    float Sx = 1;
    float Sy = 1;
    float RotateAngle = 0;
    bool bItalic = false;

    // Applied to a point: shear (italic), then scale, then rotate.
    QTransform GetMatrix() const;
    // The identity within 0.01.
    bool IsSame() const;
};

// The transform stored with an attached symbol.
struct TrecNvx4SymbolTransform2 {
    float Sx = 1;
    float Sy = 1;
    bool bMirror = false;
    bool bItalic = false;
    TrecNvx4Rotate Rotate;

    void Initialize(float ASx, float ASy, bool AbMirror, bool AbItalic, TNvx4RotateType ARotateType, float AAngle);
    void Initialize_Scale(float AScale);
    void FromRotateAngle(float ARotateAngle);
    void SetToDefault();
    TrecNvx4SymbolTransform ToOther() const;
    bool IsDefault() const { return ToOther().IsSame(); }
    QTransform GetMatrix() const { return ToOther().GetMatrix(); }
    QString ToABCText(bool bWithDaKuoHao) const;
};

bool EditMode_IsStandard(TNvx4EditMode AMode);
bool EditMode_IsExtend(TNvx4EditMode AMode);
bool EditMode_IsPage(TNvx4EditMode AMode);
bool EditMode_IsLayout(TNvx4EditMode AMode);
bool EditMode_IsStandardOrExtend(TNvx4EditMode AMode);
bool EditMode_IsStandardOrLayout(TNvx4EditMode AMode);

// Colour components as fractions 0..1.
float Byte_ToUnitSingle(uint8_t b);
uint8_t UnitSingle_ToByte(float x);

// Appends AValue and returns its index.
template <typename T>
int32_t DynArray_Add(std::vector<T>& AArray, const T& AValue)
{
    AArray.push_back(AValue);
    return static_cast<int32_t>(AArray.size()) - 1;
}
// Deletes ACount elements from AIndex on; a negative count deletes to the
// end, and the deletion never runs past the last element. Nothing happens
// for an index outside the array or a count of 0.
template <typename T>
void DynArray_Delete(std::vector<T>& AArray, int32_t AIndex, int32_t ACount)
{
    const auto size = static_cast<int64_t>(AArray.size());
    if (AIndex < 0 || AIndex >= size)
        return;
    const int64_t last = ACount < 0 ? size - 1 : std::min<int64_t>(int64_t(AIndex) + ACount - 1, size - 1);
    if (last < AIndex)
        return;
    AArray.erase(AArray.begin() + AIndex, AArray.begin() + last + 1);
}
int32_t Articulations_IndexOf(const std::vector<TNvx4Articulation>& AArray, TNvx4Articulation AValue);

// The six integers of the crash report: the note entry writes the first two,
// the note-digit glyph builder the third (tick count) and fourth (0 before,
// 1 after computing a code point). Main thread only.
using TIntArray6 = std::array<int32_t, 6>;
TIntArray6& DebugInfo();
// "%d,%d,%d,%d,%d,%d".
QString IntArray6_ToText(const TIntArray6& AValue);
// Milliseconds of a monotonic clock, wrapping like a 32-bit tick counter.
int32_t GetTickCount32();

// ---------------------------------------------------------------------------
// Small value writers shared by every text form
// ---------------------------------------------------------------------------

QString Boolean_ToABCText(bool Value);
// "[" + B, I, U, S for bold, italic, underline, strike-out + "]".
QString FontStyle_ToABCText(TGPFontStyle AStyle);

// ---------------------------------------------------------------------------
// Geometry helpers in millimetres (Right = X + Width, Bottom = Y + Height)
// ---------------------------------------------------------------------------

void Single_Inc(float& S, float AValue);
void Single_Scale(float& S, float AFactor);

void RectF_SetLeft(TGPRectF& R, float AValue);
void RectF_SetTop(TGPRectF& R, float AValue);
void RectF_SetRight(TGPRectF& R, float AValue);
void RectF_SetToZero(TGPRectF& R);
TGPPointF RectF_GetCenter(const TGPRectF& R);
TGPPointF RectF_GetRightBottom(const TGPRectF& R);
// false for a rectangle without area, even on its corner.
bool RectF_ContainsPoint(const TGPRectF& R, const TGPPointF& P, float Eps);
bool RectF_ContainsRect(const TGPRectF& R, const TGPRectF& R2, float Eps);
bool RectF_SameWith(const TGPRectF& R, const TGPRectF& R2, float Eps);
float RectF_HorzDistanceToPoint(const TGPRectF& R, const TGPPointF& P);
float RectF_VertDistanceToPoint(const TGPRectF& R, const TGPPointF& P);
float RectF_DistanceToPoint(const TGPRectF& R, const TGPPointF& P);
float RectF_GetMaxOutsideDistance(const TGPRectF& R, const TGPRectF& R2);
TGPRectF RectF_FromTwoPoints(const TGPPointF& P1, const TGPPointF& P2);
bool RectF_IsTallerThanWide(const TGPRectF& R);
TGPRectF RectF_OffsetByPoint(const TGPRectF& R, const TGPPointF& P);
TGPRectF RectF_RelativeTo(const TGPRectF& R, const TGPRectF& R2);
void RectF_AddRect(TGPRectF& R, const TGPRectF& R2, bool bSkipHorz, bool bSkipVert);
void RectF_Union(const TGPRectF& R, const TGPRectF& R2, TGPRectF& R3);

void PointF_Scale(TGPPointF& P, float AFactor);
TGPPointF PointF_ScaleXY(const TGPPointF& P, float ScaleX, float ScaleY);
TGPPointF PointF_ScaleBySize(const TGPPointF& P, const TGPSizeF& S);
TGPPointF PointF_Add(const TGPPointF& P1, const TGPPointF& P2);
TGPPointF PointF_AddOffset(const TGPPointF& P, const TGPPointF& AOffset);
void PointF_IncBy(TGPPointF& P, const TGPPointF& AOffset);
void PointF_IncX(TGPPointF& P, float DX);
void PointF_IncY(TGPPointF& P, float DY);
void PointF_IncXY(TGPPointF& P, float DX, float DY);
TGPPointF PointF_OffsetXCopy(const TGPPointF& P, float DX);
float PointF_Length(const TGPPointF& P);
// Every drawing into a page, a preview image or a dialog preview starts with
// this: antialiased shapes and text, page unit millimetre at APageScale, no
// world transform. Does nothing without a graphics.
void Graphics_PrepareForDrawing(const IGPGraphics& g, float APageScale);

// Degrees 0..360 with Y growing downwards: 90 points down the page.
float PointF_Angle(const TGPPointF& P);
float PointF_AngleTo(const TGPPointF& P1, const TGPPointF& P2);
float PointF_DistanceTo(const TGPPointF& P1, const TGPPointF& P2);
// Angle in radians.
void PointF_RotateAround(TGPPointF& P, const TGPPointF& Centre, float Angle);
QPoint PointF_ToPoint(const TGPPointF& P);
