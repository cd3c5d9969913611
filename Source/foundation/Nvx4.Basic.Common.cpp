/*
 * Implements the small value types of numbered notation and their conversions: pitches, durations,
 * meters, keys, fonts, caret and page positions, transforms and plain geometry. Pitches and
 * durations are changed through lookup tables indexed by enum value, and a note's text is put
 * together from the texts of its pitch and its duration. Most functions work just on their
 * arguments; the program folder, the 3/8 grouping option and the debug numbers are held in
 * function-local statics that callers share. The program folder has to be set before the default
 * fonts are built if a font list in that folder is to be used.
 */
#include "Nvx4.Basic.Common.h"

#include "MyUtils.Clock.h"
#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.TextScan.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <utility>

namespace {

// A value written inside a longer item stands in braces ("{...}").
QString WithDaKuoHao(const QString& AText, bool bWithDaKuoHao)
{
    return bWithDaKuoHao ? u'{' + AText + u'}' : AText;
}

} // namespace

// ===========================================================================
// Program folder
// ===========================================================================

namespace {

// A static inside a function is built on first use, so code that runs during start-up in another
// unit still finds a constructed string. Getter and setter share this one object.
QString& ProgramFolderStore()
{
    static QString folder;
    return folder;
}

} // namespace

const QString& GetProgramFolder() { return ProgramFolderStore(); }

void SetProgramFolder(const QString& AFolder) { ProgramFolderStore() = TQkMyUtilsWindows::CheckPath(AFolder); }

QString ProgramFolder_GetFileName(const QString& AName)
{
    const QString& folder = GetProgramFolder();
    // Folder and name are joined without a separator, so the stored folder has to end in one. With
    // no folder set the result is empty, which SetToDefault_Init takes as having no font list.
    return folder.isEmpty() ? QString() : folder + AName;
}

QString ProgramFolder_FromExecutable() { return TQkMyUtilsWindows::GetApplicationPath(); }

TNvx4ProgramFolderCheck ProgramFolder_Check(const QString& AFolder)
{
    // Existence is tested first because canonicalFilePath returns an empty string for a path that
    // does not exist. The first failing test decides, so a read-only folder below a system folder
    // is reported as pfcUnderSystemFolder.
    if (!DirectoryExists(AFolder))
        return pfcMissing;
    // Compared with links resolved, so that a link cannot hide a system folder.
    if (TQkMyUtilsWindows::IsUnderProgramFilesFolder(QFileInfo(AFolder).canonicalFilePath()))
        return pfcUnderSystemFolder;
    if (!TQkMyUtilsWindows::DirAcceptsNewFile(AFolder))
        return pfcNotWritable;
    return pfcOk;
}

// ===========================================================================
// Pitches
// ===========================================================================

namespace {

// Semitones of each digit above the digit 1 of its octave.
constexpr int DigitSemitones[] = {0, 0, 2, 4, 5, 7, 9, 11, 0, 0, 0};

// One spelling per semitone, indexed by note number modulo 12: index 0 is digit 1 and index 10 is
// digit 6 with a sharp.
struct TPitchClassSpelling {
    TNvx4Digit Digit;
    TNvx4Accidental Accidental;
};
// Black keys are spelled as sharps.
constexpr TPitchClassSpelling PitchClassSpellings[12] = {
    {Digit1, ssNone}, {Digit1, ssSharp}, {Digit2, ssNone},  {Digit2, ssSharp}, {Digit3, ssNone}, {Digit4, ssNone},
    {Digit4, ssSharp}, {Digit5, ssNone}, {Digit5, ssSharp}, {Digit6, ssNone},  {Digit6, ssSharp}, {Digit7, ssNone}};

constexpr int MidiNoteMax = 127;
// The highest MIDI number doubles as the mark of a drum pitch, so FromMidiNote has to test for it
// before it treats a value as an ordinary note.
constexpr int DrumMidiNote = 127;

int ClampOctave(int AOctave) { return std::clamp(AOctave, int(OctaveMin), int(OctaveMax)); }

} // namespace

void TrecNvx4RewriteAccidentAttr::SetToDefault()
{
    // With these values RewriteAccident leaves every pitch as it is.
    Mode = rmCustom;
    Data.fill(aditNoChange);
}

void TrecNvx4RewriteAccidentAttr::InitializeToAuto()
{
    Mode = rmCustom;
    // The five entries follow the order of BlackKeySpellings. They prefer sharp 1, flat 3, sharp
    // 4, sharp 5 and flat 7.
    Data = {aditSharp, aditFlat, aditSharp, aditSharp, aditFlat};
}

void TrecNvx4RewriteAccidentAttr::UpdateData()
{
    // In custom mode Data belongs to the caller and must survive; in the other modes it follows
    // from Mode and is rebuilt.
    if (Mode != rmCustom)
        Data = GetDataFromModeForRewriteAddident(Mode);
}

TNvx4RewriteAccidentData TrecNvx4RewriteAccidentAttr::GetDataFromModeForRewriteAddident(TNvx4RewriteAccidentMode AMode)
{
    // Value-initialised, so that a mode outside the three cases still returns defined data.
    TNvx4RewriteAccidentData data{};
    switch (AMode) {
    case ramAllSharp: data.fill(aditSharp); break;
    case rmAllFlat: data.fill(aditFlat); break;
    case rmCustom: data.fill(aditNoChange); break;
    }
    return data;
}

// ---------------------------------------------------------------------------
// Drum pitch

const QString& TrecNvx4DrumPitch::CrossChar()
{
    // Raw data: copies share it without counting references, so the cross
    // in every pitch costs nothing to copy or to free.
    static constexpr char16_t Cross[] = {0};
    // fromRawData stores the pointer and makes no copy, so the array has to be static to outlive
    // the strings that share it.
    static const QString text = QString::fromRawData(reinterpret_cast<const QChar*>(Cross), 1);
    return text;
}

void TrecNvx4DrumPitch::Initiallize(const QString& ADrumChar, bool AbUseCoreFont)
{
    bUseCoreFont = AbUseCoreFont;
    SetChars(ADrumChar);
}

void TrecNvx4DrumPitch::SetChars(const QString& Value)
{
    // An empty value is stored as the cross and a long one is cut to MaxChars. The getters test
    // for an empty DrumChar themselves and do not rely on this.
    DrumChar = Value.isEmpty() ? CrossChar() : Value.left(MaxChars);
}

QChar TrecNvx4DrumPitch::GetChar() const { return DrumChar.isEmpty() ? QChar(0) : DrumChar.at(0); }

QString TrecNvx4DrumPitch::GetChars() const
{
    // In the core font a drum pitch is one glyph, so characters after the first are ignored.
    if (bUseCoreFont)
        return QString(GetChar());
    if (DrumChar.isEmpty())
        return CrossChar();
    return DrumChar.left(MaxChars);
}

bool TrecNvx4DrumPitch::IsX() const
{
    // The cross, or no character at all, counts as X in either font. The letters tested below
    // count just for a single character outside the core font, where a code stands for a letter
    // and not for a glyph.
    if (DrumChar.isEmpty() || DrumChar == CrossChar())
        return true;
    if (bUseCoreFont || DrumChar.size() != 1)
        return false;
    const char16_t c = DrumChar.at(0).unicode();
    return c == u'X' || c == 0x00D8;
}

void TrecNvx4DrumPitch::NextChar()
{
    const char16_t c = GetChar().unicode();
    // Stops at the highest code, which would otherwise wrap round to 0. A string of several
    // characters becomes one: the successor of its first.
    if (c == 0 || c == 0xFFFF)
        return;
    DrumChar = QString(QChar(char16_t(c + 1)));
}

void TrecNvx4DrumPitch::PrevChar()
{
    const char16_t c = GetChar().unicode();
    // Code 0 has no predecessor and also stands for an empty string, so both are left as they are.
    if (c == 0)
        return;
    DrumChar = QString(QChar(char16_t(c - 1)));
}

bool TrecNvx4DrumPitch::IsShouFengQinChord(int32_t& ChordLevel) const
{
    ChordLevel = 0;
    if (!bUseCoreFont || DrumChar.size() != 1)
        return false;
    // Levels count from 1 at the first chord glyph. A character before it gives a level below 1
    // and one past the last glyph a level above the count; both are refused, with ChordLevel left
    // at 0.
    const int32_t level = DrumChar.at(0).unicode() - CoreFontUnicode_ShouFengQinChord1 + 1;
    if (level < 1 || level > CoreFontShouFengQinChordCount)
        return false;
    ChordLevel = level;
    return true;
}

namespace {

QString EscapeUpperHex(QChar c) { return QStringLiteral("\\x") + HexUpper(c.unicode(), 4); }

// Ordinary characters are written as they are; control characters, Latin-1
// and every core-font glyph (from U+F000) take the escape form.
QString DrumCharToText(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x0100 && u <= 0xEFFF)
        return QString(c);
    return EscapeUpperHex(c);
}

// What the note reader keeps of characters in braces: no unpaired brace, no blank.
QString KeptInBraces(const QString& AChars)
{
    QString kept = ABC_RemoveUnpairedBraces(AChars);
    kept.removeIf([](QChar c) { return ABC_IsBlankChar(c); });
    return kept;
}

} // namespace

QString TrecNvx4DrumPitch::ToABCText(bool bWithX) const
{
    // This return comes before the prefix is added, so the plain character 0 is written without an
    // X even when bWithX is set.
    if (!bUseCoreFont && DrumChar == QLatin1String("0"))
        return QStringLiteral("0");
    QString text;
    if (!bUseCoreFont && DrumChar.size() > 1) {
        // Several characters go in braces, in a form the note reader takes
        // back unchanged (a content it would refuse, such as «54», is spaced
        // out), and only what it keeps of them: where that is one character
        // or none, the pitch reads back as that one, and is written so.
        const QString kept = KeptInBraces(DrumChar.left(MaxChars));
        if (kept.size() <= 1) {
            // The nested call ends after one level, because the new pitch holds at most one
            // character. If nothing was kept, Initiallize turns the empty text into the cross.
            TrecNvx4DrumPitch single;
            single.Initiallize(kept, false);
            return single.ToABCText(bWithX);
        }
        text = u'{' + ABC_BraceGroupTextToRead(kept) + u'}';
    } else if (!IsX()) {
        // A pitch that counts as X adds no character of its own: with bWithX its text is the
        // prefix alone, and without it the text is empty.
        text = DrumCharToText(GetChar());
    }
    // The case of the prefix records the font: small x for a core-font glyph, capital X for
    // ordinary characters.
    if (bWithX)
        text.prepend(bUseCoreFont ? u'x' : u'X');
    return text;
}

QString TrecNvx4DrumPitch::ToEditText() const
{
    if (bUseCoreFont)
        return EscapeUpperHex(GetChar());
    const QString chars = GetChars();
    // The cross is shown as an empty field, and SetChars turns an empty text back into the cross,
    // so an unchanged field keeps the pitch.
    if (chars == CrossChar())
        return QString();
    return chars;
}

// ---------------------------------------------------------------------------
// Pitch

void TrecNvx4Pitch::Initialize_ToNormalPitch(TNvx4Digit ADigit, int AOctave, TNvx4Accidental AAccidental)
{
    Digit = ADigit;
    // An octave beyond the limits is moved to the nearest one and not refused. DrumPitch keeps its
    // earlier content, which the methods below consult for drums alone.
    Octave = static_cast<TNvx4Octave>(ClampOctave(AOctave));
    Accidental = AAccidental;
}

void TrecNvx4Pitch::Initialize_ToNormalPitch(int ADigit, int AOctave, int AAccidental)
{
    // Accepts -1, 1 and 2 for flat, sharp and natural; other numbers mean no accidental. A digit
    // outside the enum becomes DigitUnkown, so no integer passed in can produce an undefined enum
    // value.
    TNvx4Accidental acc = ssNone;
    if (AAccidental == -1)
        acc = ssFlat;
    else if (AAccidental == 1)
        acc = ssSharp;
    else if (AAccidental == 2)
        acc = ssNatural;
    const TNvx4Digit digit = (ADigit >= Digit0 && ADigit <= DigitUnkown) ? TNvx4Digit(ADigit) : DigitUnkown;
    Initialize_ToNormalPitch(digit, AOctave, acc);
}

void TrecNvx4Pitch::Initialize_ToDrumPitch(const QString& APitchChar, bool AbUseCoreFont)
{
    Initialize_ToNormalPitch(DigitDrum, 0, ssNone);
    DrumPitch.Initiallize(APitchChar, AbUseCoreFont);
}

void TrecNvx4Pitch::Initialize_ToRest() { Initialize_ToNormalPitch(Digit0, 0, ssNone); }

void TrecNvx4Pitch::SetToDefault() { Initialize_ToNormalPitch(Digit1, 0, ssNone); }

void TrecNvx4Pitch::SetToInvalid() { Initialize_ToNormalPitch(DigitUnkown, 0, ssNone); }

void TrecNvx4Pitch::Initialize_ToNormalPitch_FromMidiNote(int32_t AMidiNote)
{
    // Keeps the low seven bits, so every integer gives some pitch and the method cannot fail.
    // Unlike in FromMidiNote, 127 is not read as a drum here, and an octave out of range is
    // clamped.
    const int note = AMidiNote & 0x7F;
    if (note == 0) {
        Initialize_ToRest();
        return;
    }
    const TPitchClassSpelling& s = PitchClassSpellings[note % 12];
    // Note 60 begins octave 0: 61 / 12 - 5 is 0 and 61 % 12 is 1, which makes digit 1 with a
    // sharp.
    Initialize_ToNormalPitch(s.Digit, note / 12 - 5, s.Accidental);
}

bool TrecNvx4Pitch::FromMidiNote(int32_t Value)
{
    // The two special numbers are handled before the range test, as 0 is a rest and 127 a drum.
    // When false is returned the pitch has not been changed.
    if (Value == 0) {
        Initialize_ToRest();
        return true;
    }
    if (Value == DrumMidiNote) {
        Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), false);
        return true;
    }
    if (Value < 0 || Value > MidiNoteMax)
        return false;
    const int octave = Value / 12 - 5;
    // An octave out of range is refused here, since clamping it would give a different sound and
    // still report success.
    if (octave < OctaveMin || octave > OctaveMax)
        return false;
    const TPitchClassSpelling& s = PitchClassSpellings[Value % 12];
    Initialize_ToNormalPitch(s.Digit, octave, s.Accidental);
    return true;
}

TNvx4MidiNote TrecNvx4Pitch::ToMidiNote(int32_t Transpose) const
{
    if (IsRest())
        return 0;
    if (IsDrum())
        return DrumMidiNote;
    // Digit 6 with a flat, one octave up, gives 60 + 12 + 9 - 1 = 80. A natural leaves the number
    // as it is, and rests and drums have returned above without being transposed.
    int note = 60 + 12 * Octave + DigitSemitones[Digit] + Transpose;
    if (Accidental == ssSharp)
        ++note;
    else if (Accidental == ssFlat)
        --note;
    return static_cast<TNvx4MidiNote>(std::clamp(note, 0, MidiNoteMax));
}

int32_t TrecNvx4Pitch::CompareTo(const TrecNvx4Pitch& AnotherPitch) const
{
    // The sound decides first. A rest counts as 0 and a drum as 127, so rests sort low and drums
    // high, and two drums compare as equal whatever their characters are.
    const int a = ToMidiNote(0);
    const int b = AnotherPitch.ToMidiNote(0);
    if (a != b)
        return a < b ? -1 : 1;
    // Same sound: the spelling that belongs to the lower digit sorts first.
    if (IsSharp3() || IsSharp7())
        return -1;
    if (IsFlat1() || IsFlat4())
        return 1;
    if (Digit != AnotherPitch.Digit)
        return Digit < AnotherPitch.Digit ? -1 : 1;
    return 0;
}

bool TrecNvx4Pitch::IsShouFengQinChord(int32_t& ChordLevel) const
{
    ChordLevel = 0;
    return IsDrum() && DrumPitch.IsShouFengQinChord(ChordLevel);
}

bool TrecNvx4Pitch::IsSamePitchTo_AccidentalWithinMeasure(const TrecNvx4Pitch& Another) const
{
    if (Digit != Another.Digit || Octave != Another.Octave)
        return false;
    // The test works in one direction: sharp 4 matches another pitch written as plain 4, while
    // plain 4 does not match another written as sharp 4. A natural matches just a natural.
    return Accidental == Another.Accidental || (IsSharpOrFlat() && Another.Accidental == ssNone);
}

TrecNvx4Pitch TrecNvx4Pitch::RemoveAccidental() const
{
    TrecNvx4Pitch p = *this;
    p.Accidental = ssNone;
    return p;
}

bool TrecNvx4Pitch::Transpose(int32_t Offset, bool bSemitone)
{
    // A step along the scale drops the accidental, because bKeepAccidental is false here; a
    // semitone step chooses a new one.
    return bSemitone ? Transpose_Semitone(Offset) : Transpose_Natural(Offset, false);
}

bool TrecNvx4Pitch::Transpose_Semitone(int32_t Offset)
{
    if (!IsValid() || IsDrum() || !Is1to7() || Offset < -12 || Offset > 12)
        return false;
    // The way through the MIDI number respells black keys as sharps, so flat 7 (70) moved by 0
    // comes back as sharp 6. If the result lies out of range, the pitch keeps its old value.
    return FromMidiNote(ToMidiNote(0) + Offset);
}

bool TrecNvx4Pitch::CanTranspose_Semitone(int32_t Offset) const
{
    // The attempt is made on a copy, so asking does not change the pitch.
    TrecNvx4Pitch copy = *this;
    return copy.Transpose_Semitone(Offset);
}

bool TrecNvx4Pitch::Transpose_Natural(int32_t Offset, bool bKeepAccidental)
{
    if (!IsValid() || IsDrum() || !Is1to7() || Offset < -7 || Offset > 7)
        return false;
    int digit = Digit;
    int octave = Octave;
    // A whole octave keeps the digit and moves the octave by one.
    if (Offset == 7 || Offset == -7) {
        octave += Offset / 7;
    } else {
        // Counts scale steps from digit 1 as 0. Digit 6 up 3 gives n = 8, which is digit 2 one
        // octave higher; digit 2 down 3 gives n = -2, which is digit 6 one octave lower.
        const int n = Digit - 1 + Offset;
        if (n >= 0) {
            digit = n % 7 + 1;
            octave += n / 7;
        } else {
            // The lowest possible n is -6, so going down one octave is enough and the digit comes
            // out between 2 and 7.
            digit = n + 8;
            octave -= 1;
        }
    }
    // Tested before any field is written, so a refused move leaves the pitch complete.
    if (octave < OctaveMin || octave > OctaveMax)
        return false;
    Digit = TNvx4Digit(digit);
    Octave = static_cast<TNvx4Octave>(octave);
    if (!bKeepAccidental)
        Accidental = ssNone;
    return true;
}

bool TrecNvx4Pitch::DrumPitch_NextChar()
{
    if (!IsDrum())
        return false;
    DrumPitch.NextChar();
    return true;
}

bool TrecNvx4Pitch::DrumPitch_PrevChar()
{
    if (!IsDrum())
        return false;
    DrumPitch.PrevChar();
    return true;
}

namespace {

// The two spellings of each black key, in the order of the re-spelling data.
struct TBlackKeySpelling {
    TNvx4Digit SharpDigit; // spelled as this digit with a sharp
    TNvx4Digit FlatDigit;  // or as this digit with a flat
};
constexpr TBlackKeySpelling BlackKeySpellings[5] = {
    {Digit1, Digit2}, {Digit2, Digit3}, {Digit4, Digit5}, {Digit5, Digit6}, {Digit6, Digit7}};

} // namespace

bool TrecNvx4Pitch::RewriteAccident(const TrecNvx4RewriteAccidentAttr& RewriteAttr)
{
    if (IsDrum())
        return false;
    // UpdateData writes into the record, so a copy is used and the caller's settings stay as they
    // are.
    TrecNvx4RewriteAccidentAttr attr = RewriteAttr;
    attr.UpdateData();
    for (size_t i = 0; i < std::size(BlackKeySpellings); ++i) {
        const TBlackKeySpelling& s = BlackKeySpellings[i];
        // With aditFlat in entry 0, sharp 1 becomes flat 2, which sounds the same. Sharp 3, sharp
        // 7, flat 1 and flat 4 are white keys and have no row, so they keep their spelling.
        if (Digit == s.SharpDigit && Accidental == ssSharp && attr.Data[i] == aditFlat) {
            Digit = s.FlatDigit;
            Accidental = ssFlat;
            return true;
        }
        if (Digit == s.FlatDigit && Accidental == ssFlat && attr.Data[i] == aditSharp) {
            Digit = s.SharpDigit;
            Accidental = ssSharp;
            return true;
        }
    }
    return false;
}

bool TrecNvx4Pitch::RewriteAccident2(TAccidentalModeForMidiImport AccidentalMode)
{
    TrecNvx4RewriteAccidentAttr attr;
    // The two sharp modes lead to the same spelling here.
    switch (AccidentalMode) {
    case ammiAuto: attr.InitializeToAuto(); break;
    case ammiAllFlat: attr.InitializeToAllFlat(); break;
    case ammiAllSharp:
    case ammiOnlySharp: attr.InitializeToAllSharp(); break;
    }
    return RewriteAccident(attr);
}

namespace {

// Per key signature count 1..7: the scale offset that moves a staff letter to
// movable do, and the letters (1 = C .. 7 = B) the signature alters.
struct TStaffKey {
    // One sharp makes the letter G, digit 5, the keynote; the offset -4 moves it to digit 1.
    int Offset;
    const char* Letters;
};
// Indexed by the number of sharps minus 1. The offsets in both tables lie between -5 and 1, within
// the seven steps that Transpose_Natural accepts.
constexpr TStaffKey SharpKeys[7] = {{-4, "4"},    {-1, "14"},    {-5, "145"},    {-2, "1245"},
                                    {1, "12456"}, {-3, "123456"}, {0, "1234567"}};
constexpr TStaffKey FlatKeys[7] = {{-3, "7"},    {1, "37"},     {-2, "367"},    {-5, "2367"},
                                   {-1, "23567"}, {-4, "123567"}, {0, "1234567"}};

bool KeyAltersLetter(const TStaffKey& AKey, TNvx4Digit ALetter)
{
    // Letters holds digit characters, so each is turned into a number before it is compared.
    for (const char* p = AKey.Letters; *p; ++p)
        if (*p - '0' == ALetter)
            return true;
    return false;
}

} // namespace

TrecNvx4Pitch TrecNvx4Pitch::StaffToJP(int32_t SharpCount, bool bConvertToShouDiao) const
{
    TrecNvx4Pitch result;
    // Rests, drums and unknown digits have no staff letter and come back as an invalid pitch.
    result.SetToInvalid();
    if (!Is1to7())
        return result;
    result = *this;
    // Without a signature, or with a count that has no table row, the pitch is returned unchanged.
    // This test also guards the table indexes below.
    if (SharpCount == 0 || SharpCount < -7 || SharpCount > 7)
        return result;
    const bool bSharpKey = SharpCount > 0;
    const TStaffKey& key = bSharpKey ? SharpKeys[SharpCount - 1] : FlatKeys[-SharpCount - 1];
    const bool bAltered = KeyAltersLetter(key, Digit);
    if (bConvertToShouDiao) {
        TrecNvx4Pitch moved = result;
        // The accidental is kept during the move, since it still applies to the new digit. If the
        // move would leave the octave range, the pitch stays where it is.
        if (moved.Transpose_Natural(key.Offset, true))
            result = moved;
        // A natural on an altered letter departs from the scale. With one sharp, natural 4 moves
        // to digit 7 an octave lower and has to be written as flat 7.
        if (bAltered && Accidental == ssNatural)
            result.Accidental = bSharpKey ? ssFlat : ssSharp;
    } else if (bAltered && Accidental == ssNone) {
        // With fixed letters the signature's accidental is written out: plain 4 under one sharp
        // becomes sharp 4. An accidental already on the note takes precedence.
        result.Accidental = bSharpKey ? ssSharp : ssFlat;
    }
    return result;
}

QString TrecNvx4Pitch::ToABCText() const
{
    if (IsDrum())
        return DrumPitch.ToABCText(true);
    // One string for the three parts: the pitch tools write every note of a
    // selection.
    QString text = Accidental_ToABCText(Accidental);
    // Room for the digit and the largest number of octave marks, so that the appends below need no
    // further allocation.
    text.reserve(text.size() + 1 + OctaveMax);
    // The order is accidental, digit, octave marks: sharp 4 one octave up is written #4g.
    text += Digit_ToABCChar(Digit);
    Octave_AppendABCText(text, Octave);
    return text;
}

// ===========================================================================
// Durations
// ===========================================================================

namespace {

// What a duration is worth and how it is written. DV counts quarter notes; a dotted eighth has
// 0.75, the suffix "_.", one underline and one dot.
struct TDurationInfo {
    float DV;
    const char* Suffix;
    int Underlines;
    int Dots;
    int Dashes;
};

// The rows must stand in the order of the enum, whose values index them. From sd64th on DV rises
// from row to row, and Duration_FromDV_Floor depends on that. sdNone is worth a quarter note and
// writes no suffix.
constexpr TDurationInfo DurationInfos[DurationCount] = {
    {1.0f, "", 0, 0, 0},          // sdNone
    {0.0625f, "____", 4, 0, 0},   // sd64th
    {0.125f, "___", 3, 0, 0},     // sd32th
    {0.1875f, "___.", 3, 1, 0},   // sd32thDot
    {0.25f, "__", 2, 0, 0},       // sd16th
    {0.375f, "__.", 2, 1, 0},     // sd16thDot
    {0.4375f, "__..", 2, 2, 0},   // sd16thDotDot
    {0.5f, "_", 1, 0, 0},         // sd8th
    {0.75f, "_.", 1, 1, 0},       // sd8thDot
    {0.875f, "_..", 1, 2, 0},     // sd8thDotDot
    {0.9375f, "_...", 1, 3, 0},   // sd8thDotDotDot
    {1.0f, "", 0, 0, 0},          // sd4th
    {1.5f, ".", 0, 1, 0},         // sd4thDot
    {1.75f, "..", 0, 2, 0},       // sd4thDotDot
    {1.875f, "...", 0, 3, 0},     // sd4thDotDotDot
    {2.0f, "-", 0, 0, 1},         // sd2th
    {3.0f, "--", 0, 0, 2},        // sd2thDot
    {4.0f, "---", 0, 0, 3},       // sd1th
    {5.0f, "----", 0, 0, 4},      // sd1thPlus1
    {6.0f, "-----", 0, 0, 5},     // sd1thPlus2
    {7.0f, "------", 0, 0, 6},    // sd1thPlus3
    {8.0f, "-------", 0, 0, 7},   // sd1thPlus4
};

// A value past the table gives null, which the readers below turn into 0 or an empty text.
const TDurationInfo* DurationInfo(TNvx4Duration D) { return D < DurationCount ? &DurationInfos[D] : nullptr; }

// Well below the smallest distance between two different lengths in the table, 0.0625, so no two
// of them are taken for each other.
constexpr float DurationEps = 0.01f;

// What each duration becomes under each stepping operation. The coarse
// steps walk sd32th, sd16th, sd16thDot, sd8th, sd8thDot, sd4th, sd4thDot,
// sd2th, sd2thDot, sd1th.
struct TDurationSteps {
    // Each field is the result of one command. Repeating a command runs through a cycle: RightDot
    // takes sd4th to sd4thDot, to sd4thDotDot and back to sd4th. UnderlinePlain includes sd64th in
    // its cycle, while Underline goes from sd32th straight back to sd4th.
    TNvx4Duration Prev, Next, RightDot, Underline, RemoveRightDot, RemoveUnderline, Rightline, UnderlinePlain;
};
using TDurationStep = TNvx4Duration TDurationSteps::*;
constexpr TDurationSteps DurationSteps[DurationCount] = {
    // Prev, Next, RightDot, Underline, RemoveRightDot, RemoveUnderline, Rightline, UnderlinePlain
    {sd4th, sd4th, sd4thDot, sd8th, sd4th, sdNone, sd2th, sd4th}, // sdNone
    {sd32th, sd32th, sd64th, sd4th, sd4th, sd4th, sd4th, sd4th}, // sd64th
    {sd32th, sd16th, sd32thDot, sd4th, sd4th, sd4th, sd4th, sd64th}, // sd32th
    {sd32th, sd16th, sd32th, sd4thDot, sd32th, sd4thDot, sd4th, sd4th}, // sd32thDot
    {sd32th, sd16thDot, sd16thDot, sd32th, sd4th, sd4th, sd4th, sd32th}, // sd16th
    {sd16th, sd8th, sd16th, sd32thDot, sd16th, sd4thDot, sd4th, sd4th}, // sd16thDot
    {sd16thDot, sd8th, sd16th, sd32thDot, sd16th, sd4thDotDot, sd4th, sd4th}, // sd16thDotDot
    {sd16thDot, sd8thDot, sd8thDot, sd16th, sd4th, sd4th, sd4th, sd16th}, // sd8th
    {sd8th, sd4th, sd8thDotDot, sd16thDot, sd8th, sd4thDot, sd4th, sd4th}, // sd8thDot
    {sd8thDot, sd4th, sd8th, sd16thDotDot, sd8th, sd4thDotDot, sd4th, sd4th}, // sd8thDotDot
    {sd8thDot, sd4th, sd8th, sd16thDotDot, sd8th, sd4thDotDotDot, sd4th, sd4th}, // sd8thDotDotDot
    {sd8thDot, sd4thDot, sd4thDot, sd8th, sd4th, sd4th, sd2th, sd8th}, // sd4th
    {sd4th, sd2th, sd4thDotDot, sd8thDot, sd4th, sd4thDot, sd4th, sd4th}, // sd4thDot
    {sd4thDot, sd2th, sd4th, sd8thDotDot, sd4th, sd4thDotDot, sd4th, sd4th}, // sd4thDotDot
    {sd4thDot, sd2th, sd4th, sd8thDotDotDot, sd4th, sd4thDotDotDot, sd4th, sd4th}, // sd4thDotDotDot
    {sd4thDot, sd2thDot, sd4thDot, sd8th, sd4th, sd2th, sd2thDot, sd4th}, // sd2th
    {sd2th, sd1th, sd4thDot, sd8th, sd4th, sd2thDot, sd1th, sd4th}, // sd2thDot
    {sd2thDot, sd1th, sd4thDot, sd8th, sd4th, sd1th, sd1thPlus1, sd4th}, // sd1th
    {sd1th, sd1th, sd4thDot, sd8th, sd4th, sd1thPlus1, sd1thPlus2, sd4th}, // sd1thPlus1
    {sd1th, sd1th, sd4thDot, sd8th, sd4th, sd1thPlus2, sd1thPlus3, sd4th}, // sd1thPlus2
    {sd1th, sd1th, sd4thDot, sd8th, sd4th, sd1thPlus3, sd1thPlus4, sd4th}, // sd1thPlus3
    {sd1th, sd1th, sd4thDot, sd8th, sd4th, sd1thPlus4, sd4th, sd4th}, // sd1thPlus4
};

void StepBy(TNvx4Duration& D, TDurationStep AStep)
{
    // The member pointer selects the column and the duration the row. A value outside the enum is
    // handled as sdNone, which keeps the index inside the table.
    D = DurationSteps[D < DurationCount ? D : sdNone].*AStep;
}

} // namespace

float Duration_GetDV(TNvx4Duration D)
{
    const TDurationInfo* info = DurationInfo(D);
    return info ? info->DV : 0.0f;
}

QString Duration_ToABCText(TNvx4Duration D)
{
    const TDurationInfo* info = DurationInfo(D);
    return info ? QString::fromLatin1(info->Suffix) : QString();
}

void Duration_GetMarkCounts(TNvx4Duration D, int32_t& UnderlineCount, int32_t& RightDotCount, int32_t& RightlineCount)
{
    const TDurationInfo* info = DurationInfo(D);
    UnderlineCount = info ? info->Underlines : 0;
    RightDotCount = info ? info->Dots : 0;
    RightlineCount = info ? info->Dashes : 0;
}

int32_t Duration_GetUnderlineCount(TNvx4Duration D)
{
    const TDurationInfo* info = DurationInfo(D);
    return info ? info->Underlines : 0;
}

int32_t Duration_GetRightDotCount(TNvx4Duration D)
{
    const TDurationInfo* info = DurationInfo(D);
    return info ? info->Dots : 0;
}

int32_t Duration_GetRightlineCount(TNvx4Duration D)
{
    const TDurationInfo* info = DurationInfo(D);
    return info ? info->Dashes : 0;
}

bool Duration_WithUnderline(TNvx4Duration D) { return Duration_GetUnderlineCount(D) > 0; }
bool Duration_WithRightDot(TNvx4Duration D) { return Duration_GetRightDotCount(D) > 0; }
bool Duration_WithRightLine(TNvx4Duration D) { return Duration_GetRightlineCount(D) > 0; }
bool Duration_WithRightDuration(TNvx4Duration D) { return Duration_WithRightDot(D) || Duration_WithRightLine(D); }

TNvx4Duration Duration_FromUnderlineCount(int32_t n)
{
    // A count of 0, a negative one or one above 4 gives a quarter note.
    switch (n) {
    case 1: return sd8th;
    case 2: return sd16th;
    case 3: return sd32th;
    case 4: return sd64th;
    default: return sd4th;
    }
}

void Duration_SetToNone(TNvx4Duration& D) { D = sdNone; }

bool Duration_FromDV(TNvx4Duration& D, float DV)
{
    D = sdNone;
    for (int i = sdNone; i < DurationCount; ++i) {
        if (SameValueEps(DurationEps, DurationInfos[i].DV, DV)) {
            D = TNvx4Duration(i);
            break;
        }
    }
    return D != sdNone;
}

void Duration_FromDV_Floor(TNvx4Duration& D, float Eps, float DV)
{
    for (int i = sd1thPlus4; i >= sd64th; --i) {
        if (GreaterOrEqualEps(Eps, DV, DurationInfos[i].DV)) {
            D = TNvx4Duration(i);
            return;
        }
    }
    D = sd64th;
}

void Duration_Toggle(TNvx4Duration& D, bool bPrev, bool bDetail)
{
    // The coarse mode follows the step table. The detailed mode moves one enum value at a time,
    // stops at both ends and starts from sd4th when no duration is set.
    if (!bDetail) {
        StepBy(D, bPrev ? &TDurationSteps::Prev : &TDurationSteps::Next);
        return;
    }
    if (D == sdNone || D >= DurationCount)
        D = sd4th;
    else if (bPrev && D > sd64th)
        D = TNvx4Duration(D - 1);
    else if (!bPrev && D < sd1thPlus4)
        D = TNvx4Duration(D + 1);
}

void Duration_ToggleRightDot(TNvx4Duration& D) { StepBy(D, &TDurationSteps::RightDot); }
void Duration_ToggleRightline(TNvx4Duration& D) { StepBy(D, &TDurationSteps::Rightline); }
void Duration_ToggleUnderline(TNvx4Duration& D) { StepBy(D, &TDurationSteps::Underline); }
void Duration_ToggleUnderline_Plain(TNvx4Duration& D) { StepBy(D, &TDurationSteps::UnderlinePlain); }
void Duration_RemoveRightDot(TNvx4Duration& D) { StepBy(D, &TDurationSteps::RemoveRightDot); }

void Duration_RemoveUnderline(TNvx4Duration& D)
{
    // A value outside the enum stays as it is here, whereas StepBy by itself would replace it by
    // the result for sdNone.
    if (D < DurationCount)
        StepBy(D, &TDurationSteps::RemoveUnderline);
}

void DurationArray_Add(TNvx4DurationArray& A, TNvx4Duration D) { A.push_back(D); }

bool DurationArray_AllSame(const TNvx4DurationArray& A, TNvx4Duration& D)
{
    // D receives the first duration even when the others differ, so the return value has to be
    // checked before D is taken as common to all. An empty array gives sdNone and false.
    D = A.empty() ? sdNone : A.front();
    if (A.empty())
        return false;
    return std::all_of(A.begin(), A.end(), [&](TNvx4Duration x) { return x == D; });
}

TNvx4DurationArray DurationArray_Reverse(const TNvx4DurationArray& A) { return {A.rbegin(), A.rend()}; }

TNvx4DurationArray DurationArray_GetAll()
{
    TNvx4DurationArray all;
    // sdNone is left out, because it stands for having no duration. DurationArray_GetAllCount
    // counts the same range.
    for (int i = sd64th; i <= sd1thPlus4; ++i)
        all.push_back(TNvx4Duration(i));
    return all;
}

int32_t DurationArray_GetAllCount() { return sd1thPlus4 - sd64th + 1; }

// ===========================================================================
// Octaves, digits, accidentals
// ===========================================================================

bool Octave_Increase(TNvx4Octave& Octave)
{
    // At the limit the octave is left alone and false tells the caller that nothing changed;
    // Octave_Decrease does the same at the lower end.
    if (Octave >= OctaveMax)
        return false;
    ++Octave;
    return true;
}

bool Octave_Decrease(TNvx4Octave& Octave)
{
    if (Octave <= OctaveMin)
        return false;
    --Octave;
    return true;
}

bool Octave_CanIncrease(TNvx4Octave Octave) { return Octave < OctaveMax; }
bool Octave_CanDecrease(TNvx4Octave Octave) { return Octave >= OctaveMin + 1; }
bool Octave_IsHigh(TNvx4Octave Octave) { return Octave > 0; }
int32_t Octave_GetHighDotCount(TNvx4Octave Octave) { return std::max<int32_t>(Octave, 0); }
int32_t Octave_GetLowDotCount(TNvx4Octave Octave) { return Octave < 0 ? -Octave : 0; }
int32_t Octave_GetDotCount(TNvx4Octave Octave) { return std::abs(Octave); }

void Octave_GetDotCounts(TNvx4Octave Octave, int32_t& HighCount, int32_t& LowCount, int32_t& TotalCount)
{
    HighCount = Octave_GetHighDotCount(Octave);
    LowCount = Octave_GetLowDotCount(Octave);
    TotalCount = Octave_GetDotCount(Octave);
}

QString Octave_ToABCText(TNvx4Octave Octave)
{
    QString text;
    Octave_AppendABCText(text, Octave);
    return text;
}

void Octave_AppendABCText(QString& AText, TNvx4Octave Octave)
{
    // An octave outside the limits writes nothing. Otherwise there is one letter per octave: 2
    // gives gg and -1 gives d.
    if (Octave < OctaveMin || Octave > OctaveMax)
        return;
    for (int32_t k = 0; k < std::abs(int32_t(Octave)); ++k)
        AText += Octave > 0 ? u'g' : u'd';
}

bool Digit_Is1to7(TNvx4Digit Digit) { return Digit >= Digit1 && Digit <= Digit7; }
bool Digit_IsDrum(TNvx4Digit Digit) { return Digit == DigitDrum; }
bool Digit_IsValid(TNvx4Digit Digit) { return Digit != DigitUnkown; }
void Digit_SetToUnknown(TNvx4Digit& Digit) { Digit = DigitUnkown; }

QString Digit_ToABCText(TNvx4Digit Digit) { return QString(Digit_ToABCChar(Digit)); }

// Digits above 7, which include the drum and the unknown digit, are written as 0. A caller that
// must tell them apart has to test the digit first, as TrecNvx4Pitch::ToABCText does for drums.
QChar Digit_ToABCChar(TNvx4Digit Digit) { return Digit <= Digit7 ? QChar(u'0' + Digit) : QChar(u'0'); }

void Accidental_Toggle(TNvx4Accidental& Accidental)
{
    // Runs in a circle: none, sharp, flat, natural and back to none. A value outside the enum also
    // returns to none.
    switch (Accidental) {
    case ssNone: Accidental = ssSharp; break;
    case ssSharp: Accidental = ssFlat; break;
    case ssFlat: Accidental = ssNatural; break;
    default: Accidental = ssNone; break;
    }
}

bool Articulation_Toggle(TNvx4Articulation& AArticulation)
{
    // A chain and not a circle: it ends at mfsaChanYin, which stays as it is and returns false,
    // like any value not listed.
    switch (AArticulation) {
    case mfsaBoYin: AArticulation = mfsaZhongYin; return true;
    case mfsaZhongYin: AArticulation = mfsaDunYin; return true;
    case mfsaDunYin: AArticulation = mfsaBaoChiYin; return true;
    case mfsaBaoChiYin: AArticulation = mfsaYanYin; return true;
    case mfsaYanYin: AArticulation = mfsaChanYin; return true;
    default: return false;
    }
}

QString Accidental_ToABCText(TNvx4Accidental Accidental)
{
    switch (Accidental) {
    case ssSharp: return QStringLiteral("#");
    case ssFlat: return QStringLiteral("b");
    // A natural is written with both signs, so a reader must look for the pair before it accepts a
    // single sharp.
    case ssNatural: return QStringLiteral("#b");
    default: return QString();
    }
}

// ===========================================================================
// Pure note
// ===========================================================================

void TrecNvx4MusicPureNote::Initialize(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration)
{
    Pitch = APitch;
    Duration = ADuration;
}

void TrecNvx4MusicPureNote::Initialize_ToDrumNote(const QString& ADrumChar, bool AUseCoreFont, TNvx4Duration ADuration)
{
    Pitch.Initialize_ToDrumPitch(ADrumChar, AUseCoreFont);
    Duration = ADuration;
}

void TrecNvx4MusicPureNote::SetToDefault()
{
    Pitch.SetToDefault();
    // Without a duration the note still counts as a quarter, and its text is the bare pitch.
    Duration = sdNone;
}

QString TrecNvx4MusicPureNote::ToABCText(bool bWithDaKuoHao) const
{
    // The duration suffix follows the octave marks: digit 5 one octave up as an eighth is 5g_.
    const QString text = Format("%s%s", Pitch.ToABCText(), Duration_ToABCText(Duration));
    return WithDaKuoHao(text, bWithDaKuoHao);
}

// ===========================================================================
// Meters
// ===========================================================================

namespace {

TNvx4BoolOptionReader& UCDVIs4thDotForMeter38Reader()
{
    static TNvx4BoolOptionReader reader;
    return reader;
}

bool UCDVIs4thDotForMeter38()
{
    // While no reader is set the option counts as true, so 3/8 is grouped in dotted quarters.
    const TNvx4BoolOptionReader& reader = UCDVIs4thDotForMeter38Reader();
    return reader ? reader() : true;
}

// The position in this table is the index that FromIndex takes and both IndexOf functions return,
// and AllMetersList keeps the same order. A row inserted in the middle would shift the indexes
// after it.
constexpr TrecNvx4Meter MeterTable[TrecNvx4Meter::TableCount] = {
    {0, 4}, {1, 2}, {2, 2}, {3, 2}, {1, 4}, {2, 4}, {3, 4}, {4, 4},  {5, 4},  {6, 4},
    {7, 4}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {9, 8}, {12, 8}};

const char16_t FreeMeterText[] = u"散板";

} // namespace

TNvx4BoolOptionReader Meter_SetUCDVIs4thDotForMeter38Reader(TNvx4BoolOptionReader AReader)
{
    // The previous reader is handed back so that a caller can put it in place again later.
    return std::exchange(UCDVIs4thDotForMeter38Reader(), std::move(AReader));
}

void TrecNvx4Meter::Check()
{
    if (!IsValid())
        SetToDefault();
}

float TrecNvx4Meter::GetFullDV() const
{
    // Returning early also avoids a division by zero. Otherwise the length is in quarter notes:
    // 6/8 gives 3.
    if (FenZi <= 0 || FenMu <= 0)
        return 0;
    return static_cast<float>(FenZi) / static_cast<float>(FenMu) * 4.0f;
}

float TrecNvx4Meter::GetDVPerBeat() const
{
    // The beat follows from the denominator alone, so 6/8 has a beat of 0.5 here although its
    // notes are grouped by 1.5.
    if (FenMu == 2)
        return 2.0f;
    if (FenMu == 8)
        return 0.5f;
    return 1.0f;
}

float TrecNvx4Meter::GetDurationForDVGroup() const
{
    // Grouping depends on the numerator in eighth-note meters alone. There 6, 9 and 12 form groups
    // of three eighths, 3 follows the option, and other numerators group by single eighths. A
    // denominator of 2 is grouped in quarters, not in halves.
    if (FenMu != 8)
        return 1.0f;
    if (FenZi == 6 || FenZi == 9 || FenZi == 12)
        return 1.5f;
    if (FenZi == 3)
        return UCDVIs4thDotForMeter38() ? 1.5f : 0.5f;
    return 0.5f;
}

bool TrecNvx4Meter::DurationForDVGroupIs4th() const { return SameValueEps(DurationEps, GetDurationForDVGroup(), 1.0f); }
bool TrecNvx4Meter::DurationForDVGroupIs8th() const { return SameValueEps(DurationEps, GetDurationForDVGroup(), 0.5f); }
bool TrecNvx4Meter::DurationForDVGroupIs4thDot() const { return SameValueEps(DurationEps, GetDurationForDVGroup(), 1.5f); }

TNvx4UCDV TrecNvx4Meter::GetUCDV() const
{
    // Translates the group length into the enum. The comparison allows for DurationEps, as the
    // lengths are floats.
    if (DurationForDVGroupIs4th())
        return dvgiuc4th;
    if (DurationForDVGroupIs4thDot())
        return dvgiuc4thDot;
    if (DurationForDVGroupIs8th())
        return dvgiuc8th;
    return dvgiuc4th;
}

TTact TrecNvx4Meter::ToTact() const
{
    // The free meter has no measure; the MIDI layer counts it in single quarters.
    return IsFreeBeat() ? TTact::Create(1, 4) : TTact::Create(FenZi, FenMu);
}

QString TrecNvx4Meter::ToABCString(bool bWithDaKuoHao) const
{
    return Format(bWithDaKuoHao ? "{%d/%d}" : "%d/%d", FenZi, FenMu);
}

QStringList TrecNvx4Meter::AllMetersList()
{
    QStringList list;
    for (const TrecNvx4Meter& m : MeterTable)
        list << (m.IsFreeBeat() ? QString::fromUtf16(FreeMeterText) : m.ToABCString(false));
    return list;
}

TrecNvx4Meter TrecNvx4Meter::FromIndex(int32_t AIndex)
{
    // An index outside the table gives 0/0 and not the default meter.
    if (AIndex < 0 || AIndex >= TableCount)
        return Create(0, 0);
    return MeterTable[AIndex];
}

int32_t TrecNvx4Meter::IndexOf(int32_t AFenZi, int32_t AFenMu)
{
    // Numerator and denominator must both match, so 2/4 and 4/8 are different entries although
    // they last equally long. A meter that is not in the table gives -1.
    for (int i = 0; i < TableCount; ++i)
        if (MeterTable[i].FenZi == AFenZi && MeterTable[i].FenMu == AFenMu)
            return i;
    return -1;
}

// The text must match an entry of the list exactly: 6/8 gives 16, and a text that is not listed
// gives -1.
int32_t TrecNvx4Meter::IndexOf(const QString& AText) { return AllMetersList().indexOf(AText); }

// ===========================================================================
// Keys
// ===========================================================================

namespace {

const char* const KeyLetters[7] = {"C", "D", "E", "F", "G", "A", "B"};

// MainKey is an index into KeyLetters, from 0 for C to 6 for B; Accidental is -1, 0 or 1.
struct TKey12 {
    int MainKey;
    int Accidental;
};
// Each semitone has one spelling: 1 and 6 use sharps, while 3, 8 and 10 use flats. Index 3 is E
// flat and index 6 is F sharp.
constexpr TKey12 Key12Table[12] = {{0, 0}, {0, 1}, {1, 0},  {2, -1}, {2, 0},  {3, 0},
                                   {3, 1}, {4, 0}, {5, -1}, {5, 0},  {6, -1}, {6, 0}};
// Semitones from C of each letter with flat, none, sharp; kept in -2..9.
constexpr int Key12OfLetter[7][3] = {{-1, 0, 1}, {1, 2, 3}, {3, 4, 5}, {4, 5, 6}, {6, 7, 8}, {8, 9, -2}, {-2, -1, 0}};

} // namespace

void TrecNvx4KeySignature::SetToDefault()
{
    MainKey = 0;
    Accidental = 0;
    bWithOneIs = true;
    DigitWithinOneIs = 1;
}

void TrecNvx4KeySignature::SetToInvalid()
{
    MainKey = -1;
    Accidental = 0;
    bWithOneIs = false;
    DigitWithinOneIs = 0;
}

void TrecNvx4KeySignature::FromKey12(int32_t AKey)
{
    SetToDefault();
    // Adding 60 brings moderately negative keys above zero without changing the remainder: -2
    // becomes 58 and gives 10, B flat. The sum is 64-bit, so a large key cannot overflow. A
    // remainder that is still negative leaves the default key C.
    const int64_t r = (int64_t(AKey) + 60) % 12;
    if (r < 0)
        return;
    MainKey = Key12Table[r].MainKey;
    Accidental = Key12Table[r].Accidental;
}

int32_t TrecNvx4KeySignature::ToKey12() const
{
    if (!IsValid())
        return 0;
    // Any negative accidental selects the flat column and any positive one the sharp column. A
    // sharp and B flat both give -2, so FromKey12 returns B flat for either.
    const int column = Accidental < 0 ? 0 : (Accidental > 0 ? 2 : 1);
    return Key12OfLetter[MainKey][column];
}

QString TrecNvx4KeySignature::ToABCString(bool bWithDaKuoHao) const
{
    if (!IsValid())
        return QString();
    QString text = QString::fromLatin1(KeyLetters[MainKey]);
    // The text is built from right to left: the letter, then the accidental before it, then the
    // digit with its equals sign. B flat becomes bB and then 1=bB.
    if (Accidental < 0)
        text.prepend(u'b');
    else if (Accidental > 0)
        text.prepend(u'#');
    if (bWithOneIs) {
        // A digit outside 1 to 7 is written as 1, so the text stays well formed.
        const int digit = (DigitWithinOneIs >= 1 && DigitWithinOneIs <= 7) ? DigitWithinOneIs : 1;
        text.prepend(Format("%d=", digit));
    }
    return WithDaKuoHao(text, bWithDaKuoHao);
}

void TrecNvx4KeyAndMeters::SetToDefault()
{
    Key.SetToDefault();
    Meters.clear();
}

void TrecNvx4KeyAndMeters::SetToInvalid()
{
    Key.SetToInvalid();
    Meters.clear();
}

void TrecNvx4KeyAndMeters::InitializeFromKeyAndMeter(const TrecNvx4KeySignature& aKey, const TrecNvx4Meter& aMeter)
{
    Key = aKey;
    Meters = {aMeter};
}

bool TrecNvx4KeyAndMeters::MetersIsValid() const
{
    // One valid meter is enough, even beside invalid ones; an empty list gives false.
    return std::any_of(Meters.begin(), Meters.end(), [](const TrecNvx4Meter& m) { return m.IsValid(); });
}

// A key without the digit part does not suffice by itself; it needs a valid meter beside it.
bool TrecNvx4KeyAndMeters::IsValid2() const { return MetersIsValid() || (Key.IsValid() && Key.bWithOneIs); }

QString TrecNvx4KeyAndMeters::ToABCString(bool bWithDaKuoHao) const
{
    QStringList meters;
    for (const TrecNvx4Meter& m : Meters)
        meters << m.ToABCString(false);
    QStringList parts;
    // Without a valid key the meters stand alone, so the text reads back.
    if (Key.IsValid())
        parts << Key.ToABCString(false);
    // Commas separate the key from the meters as well as the meters from each other, as in
    // 1=C,2/4,3/4.
    if (!meters.isEmpty())
        parts << meters.join(u',');
    const QString text = parts.join(u',');
    return WithDaKuoHao(text, bWithDaKuoHao);
}

// ===========================================================================
// Fonts
// ===========================================================================

namespace {

// The plain Chinese family names are the ones current systems and
// fontconfig's substitution rules know; the "_GB2312" names found in older
// documents are mapped to them. Every other name goes to the font layer as it
// is, and fontconfig substitutes a family that is not installed.
const char16_t FangSongName[] = u"仿宋";
const char16_t KaiTiName[] = u"楷体";
const char16_t FangSongGB2312Name[] = u"仿宋_GB2312";
const char16_t KaiTiGB2312Name[] = u"楷体_GB2312";

constexpr float MillimetresPerPoint = 25.4f / 72.0f;

} // namespace

const QString& GetFangSongFamilyName()
{
    // Converted once and then shared by reference, which stays valid for the rest of the run.
    static const QString name = QString::fromUtf16(FangSongName);
    return name;
}

const QString& GetKaiTiFamilyName()
{
    static const QString name = QString::fromUtf16(KaiTiName);
    return name;
}

void TrecNvx4FontInfo::Initialize(const QString& AFamilyName, float ASize, TGPFontStyle AStyle)
{
    FamilyName = AFamilyName;
    Size = ASize;
    Style = AStyle;
}

void TrecNvx4FontInfo::Initialize(const IGPFont& AFont)
{
    // A null font makes the record invalid, so the caller need not test the pointer first.
    if (!AFont) {
        SetToInvalid();
        return;
    }
    Initialize(AFont->GetFamilyName(), AFont->GetSize(), AFont->GetStyle());
}

IGPFont TrecNvx4FontInfo::CreateFont() const
{
    // Size is kept in millimetres, so the unit has to be passed with it; points occur just in the
    // display values below.
    return TQkGDIPlusFont::CreateFont(FamilyName, Size, Style, UnitMillimeter);
}

// An inch has 72 points and 25.4 mm, so a size of 3.5 mm is shown as about 9.92 points. SetSize
// applies the inverse: 10.5 points are stored as about 3.70 mm.
float TrecNvx4FontInfo::GetSizeOfPoint() const { return Size * 72.0f / 25.4f; }

float TrecNvx4FontInfo::GetSizeForDisplay(bool bFontSizeUnitIsPoint_WhenDisplay) const
{
    return bFontSizeUnitIsPoint_WhenDisplay ? GetSizeOfPoint() : Size;
}

void TrecNvx4FontInfo::SetSize(float DisplayValue, bool bFontSizeUnitIsPoint_WhenDisplay)
{
    Size = bFontSizeUnitIsPoint_WhenDisplay ? DisplayValue * MillimetresPerPoint : DisplayValue;
}

QString TrecNvx4FontInfo::GetNewFamilyNameForXPWin7(const QString& OldFamilyName)
{
    // The names are compared as a whole and with their case, so a name that merely contains the
    // old suffix is returned as it is.
    if (OldFamilyName == QString::fromUtf16(FangSongGB2312Name))
        return GetFangSongFamilyName();
    if (OldFamilyName == QString::fromUtf16(KaiTiGB2312Name))
        return GetKaiTiFamilyName();
    return OldFamilyName;
}

void TrecNvx4FontInfo::CheckFamilyName() { FamilyName = GetNewFamilyNameForXPWin7(FamilyName); }

QString TrecNvx4FontInfo::ToABCText(bool bFontSizeUnitIsPoint_WhenDisplay) const
{
    const QString size = Format("%.2f", GetSizeForDisplay(bFontSizeUnitIsPoint_WhenDisplay));
    // The style is left out when it is regular. An italic Arial of 3 mm is written as "Arial,
    // 3.00, [I]" when sizes are shown in millimetres.
    if (Style == FontStyleRegular)
        return Format("%s, %s", FamilyName, size);
    return Format("%s, %s, %s", FamilyName, size, FontStyle_ToABCText(Style));
}

namespace {

// One row of the built-in fonts. Size is in millimetres, and bKaiTi matters just when Family is
// null.
struct TDefaultFont {
    TNvx4FontUsage Usage;
    const char16_t* Family; // nullptr: the FangSong or KaiTi family, see below
    bool bKaiTi;
    float Size;
    TGPFontStyle Style;
};

const char16_t Arial[] = u"Arial";
const char16_t YaHei[] = u"微软雅黑";

// Every usage but fuCore, fuLyricExtra2 and fuWaterMark, which copy others.
const TDefaultFont DefaultFonts[] = {
    {fuDefault, Arial, false, 3.5f, FontStyleRegular},
    {fuIntro, Arial, false, 3.0f, FontStyleItalic},
    {fuTitle, YaHei, false, 6.0f, FontStyleRegular},
    {fuSubTitle, nullptr, false, 4.0f, FontStyleRegular},
    {fuSubTitle2, nullptr, false, 3.8f, FontStyleRegular},
    {fuWordsByAndMusicBy, nullptr, true, 4.0f, FontStyleRegular},
    {fuKeyAndMeters, YaHei, false, 3.5f, FontStyleRegular},
    {fuExpression, YaHei, false, 3.5f, FontStyleRegular},
    {fuLyric, YaHei, false, 3.2f, FontStyleRegular},
    {fuLyricPrefix, nullptr, false, 3.2f, FontStyleRegular},
    {fuLyricVerseIndex, nullptr, false, 3.2f, FontStyleItalic},
    {fuLyricExtra1, Arial, false, 3.2f, FontStyleItalic},
    {fuDrumPitch, YaHei, false, 3.5f, FontStyleRegular},
    {fuAuxInfo, YaHei, false, 3.0f, FontStyleRegular},
    {fuText, YaHei, false, 3.5f, FontStyleRegular},
    {fuFangZiText, YaHei, false, 2.8f, FontStyleItalic},
    {fuAttachText1, YaHei, false, 3.5f, FontStyleRegular},
    {fuAttachText2, YaHei, false, 3.5f, FontStyleRegular},
    {fuAttachText3, YaHei, false, 3.5f, FontStyleRegular},
    {fuAttachText4, YaHei, false, 3.5f, FontStyleRegular},
    {fuPartName, YaHei, false, 3.2f, FontStyleRegular},
    {fuMemo1, YaHei, false, 3.0f, FontStyleRegular},
    {fuMemo2, YaHei, false, 3.5f, FontStyleRegular},
    {fuMemo3, YaHei, false, 4.0f, FontStyleRegular},
    {fuMemo4, YaHei, false, 4.5f, FontStyleRegular},
};

QString DefaultFamily(const TDefaultFont& AFont)
{
    if (AFont.Family)
        return QString::fromUtf16(AFont.Family);
    return AFont.bKaiTi ? GetKaiTiFamilyName() : GetFangSongFamilyName();
}

float DefaultSize(TNvx4FontUsage AUsage)
{
    for (const TDefaultFont& f : DefaultFonts)
        if (f.Usage == AUsage)
            return f.Size;
    // Usages without a row of their own have no size here, so the caller must not ask for them;
    // SetToDefault_Init copies those fonts instead.
    return 0;
}

// A line number is the usage minus 1, as in the loop that reads the font list.
constexpr int LineOfLyricExtra2 = fuLyricExtra2 - 1;
constexpr int LineOfWaterMark = fuWaterMark - 1;

} // namespace

void TrecNvx4FontInfos::SetToDefault_Init()
{
    for (const TDefaultFont& f : DefaultFonts)
        Value[f.Usage].Initialize(DefaultFamily(f), f.Size, f.Style);
    // These two copy other entries, so they have to wait until the loop has filled the table.
    Value[fuLyricExtra2] = Value[fuLyricExtra1];
    Value[fuWaterMark] = Value[fuDefault];

    const QString fileName = ProgramFolder_GetFileName(QLatin1String(DefaultFontFileName));
    QStringList lines;
    // The font list is optional: without a folder or a readable file the built-in fonts above
    // remain.
    if (fileName.isEmpty() || !ReadTextList(fileName, lines))
        return;
    // Line n names the family of the usage n + 1, so fuCore is never touched.
    for (int n = 0; n < lines.size() && n <= LineOfWaterMark; ++n) {
        const auto usage = TNvx4FontUsage(n + 1);
        // The text of this line is ignored. The font is copied again, so that a family which an
        // earlier line gave to fuLyricExtra1 is taken over.
        if (n == LineOfLyricExtra2) {
            Value[fuLyricExtra2] = Value[fuLyricExtra1];
            continue;
        }
        // Copied again for the same reason, in case a line has changed fuDefault since the first
        // copy.
        if (n == LineOfWaterMark) {
            Value[fuWaterMark] = Value[fuDefault];
            continue;
        }
        // A blank line keeps the built-in font: an empty family is no font.
        const QString family = lines.at(n).trimmed();
        if (family.isEmpty())
            continue;
        // The file supplies the family alone. The size comes from the built-in table, and the
        // style is regular for every usage but fuFangZiText, even where the built-in font is
        // italic.
        const TGPFontStyle style = usage == fuFangZiText ? FontStyleItalic : FontStyleRegular;
        Value[usage].Initialize(family, DefaultSize(usage), style);
    }
}

void TrecNvx4CachedFontInfoItem::Initialize(const IGPFont& AFont, const QString& AFamilyName_Init)
{
    // Clears the old metrics first, so that a null font leaves no values of the previous one
    // behind; just the requested family name is then kept.
    Free();
    FamilyName_Init = AFamilyName_Init;
    Font = AFont;
    if (!AFont)
        return;
    Family = TQkGDIPlusFont::GetFamilyFromFont(AFont);
    FamilyName = TQkGDIPlusFont::GetFamilyNameFromFont(AFont);
    TQkGDIPlusFont::GetFontMetrics(AFont, WinAscent, WinDescent, LineSpacing, FontSizePerDesignUnit);
}

bool TrecNvx4CachedFontInfoItem::Check() const
{
    // Compares the family that the font really has with the one asked for, so false tells that
    // another family was substituted. A difference in case is accepted; one empty name beside a
    // filled one is not.
    if (FamilyName == FamilyName_Init)
        return true;
    if (FamilyName.isEmpty() || FamilyName_Init.isEmpty())
        return false;
    return FamilyName.compare(FamilyName_Init, Qt::CaseInsensitive) == 0;
}

void TrecNvx4CachedFontInfoItem::Free()
{
    *this = TrecNvx4CachedFontInfoItem();
}

// ===========================================================================
// Positions
// ===========================================================================

void TrecNvx4Selection::Initialize(const TrecNvx4CaretPos_Index& ACaretPos_Start, const TrecNvx4CaretPos_Index& ACaretPos_End)
{
    CaretPos_Start = ACaretPos_Start;
    CaretPos_End = ACaretPos_End;
}

void TrecNvx4Selection::InitializeToEmpty(int32_t ABasicIndex, bool AbRight)
{
    InitializeToEmpty(TrecNvx4CaretPos_Index::Create(ABasicIndex, AbRight));
}

// An empty selection has the same caret position at both ends.
void TrecNvx4Selection::InitializeToEmpty(const TrecNvx4CaretPos_Index& ACaretPos) { Initialize(ACaretPos, ACaretPos); }

void TrecNvx4Selection::InitializeFromBasicIndexRange(const TQkRange& ABasicIndexRange)
{
    // Runs from the left side of the first item to the right side of the last, so that both are
    // included.
    Initialize(TrecNvx4CaretPos_Index::Create(ABasicIndexRange.StartIndex, false),
               TrecNvx4CaretPos_Index::Create(ABasicIndexRange.GetEndIndex(), true));
}

TQkRange TrecNvx4Selection::GetBasicIndexRange() const
{
    const int32_t a = CaretPos_Start.GetRightPos();
    const int32_t b = CaretPos_End.GetRightPos();
    // The two ends may stand in either order, which is why the smaller one and the absolute
    // distance are used. Equal positions give an empty range at the start's own index.
    if (a == b)
        return TQkRange::Create(CaretPos_Start.BasicIndex, 0);
    return TQkRange::Create(std::min(a, b), std::abs(a - b));
}

bool TrecNvx4Selection::AdjustCaretPos(int32_t AOffset)
{
    const int32_t n = GetCaretLeftPos() + AOffset;
    // The selection shrinks to a caret and is written before the result is known, so after false
    // it holds a negative index that the caller has to deal with.
    InitializeToEmpty(n, true);
    return n >= 0;
}

bool TrecNvx4Highlight::Offset(int32_t AOffset)
{
    // A highlight refers to one kind of item, and just the index of that kind is moved. With none
    // of the three set nothing happens and false is returned.
    if (IsBasic())
        BasicIndex += AOffset;
    else if (IsAttach())
        AttachIndex += AOffset;
    else if (IsPage())
        PageSymbolIndex += AOffset;
    else
        return false;
    return true;
}

// Pages count from 1 in the text and from 0 in memory: page index 0 at (10, 20.5) becomes
// @1,10.00,20.50.
QString TrecNvx4PagePos::ToABCText() const { return Format("@%d,%.2f,%.2f", PageIndex + 1, PosAtPage.X, PosAtPage.Y); }

void PageRects_PagePosToViewPos(const std::vector<TGPRectF>& PageRects, const TrecNvx4PagePos& APagePos, TGPPointF& APt)
{
    // A page that does not exist gives (-1, -1), so the caller gets a defined point and no access
    // outside the list takes place.
    if (APagePos.PageIndex < 0 || APagePos.PageIndex >= static_cast<int32_t>(PageRects.size())) {
        APt = {-1, -1};
        return;
    }
    APt = PageRects[APagePos.PageIndex].GetLocation() + APagePos.PosAtPage;
}

void PageRects_ViewPosToPagePos(const std::vector<TGPRectF>& PageRects, const TGPPointF& APt, TrecNvx4PagePos& APagePos)
{
    APagePos.SetToInvalid();
    // Searched from the last page to the first, so where page rectangles overlap the later page
    // wins. A point outside all pages leaves the position invalid.
    for (int32_t i = static_cast<int32_t>(PageRects.size()) - 1; i >= 0; --i) {
        if (PageRects[i].Contains(APt)) {
            APagePos.Initialize(i, APt - PageRects[i].GetLocation());
            return;
        }
    }
}

float TrecNvx4Rotate::ToAngle() const
{
    switch (aType) {
    case rt90: return 90;
    case rt180: return 180;
    case rt270: return 270;
    case rtAny: return Angle;
    default: return 0;
    }
}

void TrecNvx4Rotate::FromAngle(float AAngle)
{
    constexpr float Eps = 0.01f;
    // Adding two full turns brings angles down to -720 above zero before the remainder is taken:
    // -90 becomes 630 and then 270, which is stored as rt270.
    const float r = GridRemainderEps(Eps, 360, AAngle + 720);
    constexpr struct {
        float Angle;
        TNvx4RotateType Type;
    } rightAngles[] = {{0, rtNone}, {90, rt90}, {180, rt180}, {270, rt270}};
    for (const auto& ra : rightAngles) {
        if (SameValueEps(Eps, r, ra.Angle)) {
            Initialize(ra.Type, 0);
            return;
        }
    }
    // Other angles are stored as given and not as the remainder, so 400 stays 400.
    Initialize(rtAny, AAngle);
}

// The text holds whole degrees, so the fraction of a free angle is lost in it: 12.4 is written as
// Rotate12.
QString TrecNvx4Rotate::ToABCText() const { return Format("Rotate%d", Round(ToAngle())); }

QTransform TrecNvx4SymbolTransform::GetMatrix() const
{
    // QTransform's operations act on a point before what is already there.
    QTransform m;
    // A point is therefore slanted first, then scaled and finally turned. Another order of these
    // calls would slant the symbol along the page and not along its own axis.
    m.rotate(RotateAngle);
    m.scale(Sx, Sy);
    // With Y growing downwards the factor -0.2 moves a point 10 above the origin 2 to the right,
    // as in italic type.
    if (bItalic)
        m.shear(-0.2, 0);
    return m;
}

bool TrecNvx4SymbolTransform::IsSame() const
{
    // Compared with a tolerance, so that rounding left over from scaling or turning still counts
    // as no transform.
    constexpr float Eps = 0.01f;
    return SameValueEps(Eps, Sx, 1) && SameValueEps(Eps, Sy, 1) && SameValueEps(Eps, RotateAngle, 0) && !bItalic;
}

void TrecNvx4SymbolTransform2::Initialize(float ASx, float ASy, bool AbMirror, bool AbItalic, TNvx4RotateType ARotateType, float AAngle)
{
    Sx = ASx;
    Sy = ASy;
    bMirror = AbMirror;
    bItalic = AbItalic;
    Rotate.Initialize(ARotateType, AAngle);
}

void TrecNvx4SymbolTransform2::Initialize_Scale(float AScale) { Initialize(AScale, AScale, false, false, rtNone, 0); }

// Stored as rtAny even for 0 or a right angle, whereas TrecNvx4Rotate::FromAngle picks the
// matching fixed type.
void TrecNvx4SymbolTransform2::FromRotateAngle(float ARotateAngle) { Initialize(1, 1, false, false, rtAny, ARotateAngle); }

void TrecNvx4SymbolTransform2::SetToDefault() { Initialize(1, 1, false, false, rtNone, 0); }

TrecNvx4SymbolTransform TrecNvx4SymbolTransform2::ToOther() const
{
    // Mirroring is expressed as a negative horizontal scale, so the simpler record needs no flag
    // for it.
    return {bMirror ? -Sx : Sx, Sy, Rotate.ToAngle(), bItalic};
}

QString TrecNvx4SymbolTransform2::ToABCText(bool bWithDaKuoHao) const
{
    QString text;
    // A default transform has an empty text, or an empty pair of braces. If it differs in scale
    // alone, the two factors are enough; otherwise all five values are written, so that each keeps
    // its place.
    if (!IsDefault()) {
        if (bMirror || bItalic || !Rotate.IsDefault())
            text = Format("%.2f, %.2f, %s, %s, %s", Sx, Sy, Boolean_ToABCText(bMirror), Boolean_ToABCText(bItalic),
                          Rotate.ToABCText());
        else
            text = Format("%.2f, %.2f", Sx, Sy);
    }
    return WithDaKuoHao(text, bWithDaKuoHao);
}

bool EditMode_IsStandard(TNvx4EditMode AMode) { return AMode == emStandard; }
bool EditMode_IsExtend(TNvx4EditMode AMode) { return AMode == emExtend; }
bool EditMode_IsPage(TNvx4EditMode AMode) { return AMode == emPage; }
bool EditMode_IsLayout(TNvx4EditMode AMode) { return AMode == emLayout; }
bool EditMode_IsStandardOrExtend(TNvx4EditMode AMode) { return AMode == emStandard || AMode == emExtend; }
bool EditMode_IsStandardOrLayout(TNvx4EditMode AMode) { return AMode == emStandard || AMode == emLayout; }

float Byte_ToUnitSingle(uint8_t b) { return std::clamp(b / 255.0f, 0.0f, 1.0f); }

uint8_t UnitSingle_ToByte(float x)
{
    // Written as a negation so that NaN is caught as well. Everything outside 0 to 1 becomes 255,
    // negative values included.
    if (!(x >= 0.0f && x <= 1.0f))
        return 255;
    return static_cast<uint8_t>(Round(x * 255.0f));
}

int32_t Articulations_IndexOf(const std::vector<TNvx4Articulation>& AArray, TNvx4Articulation AValue)
{
    return DynArray_IndexOf(AArray, AValue);
}

TIntArray6& DebugInfo()
{
    // One array for the whole program, all zeros at first. Callers write through the reference, so
    // every user sees the same six numbers.
    static TIntArray6 info{};
    return info;
}

QString IntArray6_ToText(const TIntArray6& AValue)
{
    return Format("%d,%d,%d,%d,%d,%d", AValue[0], AValue[1], AValue[2], AValue[3], AValue[4], AValue[5]);
}

// Just the low 32 bits are kept. The value turns negative after 2^31 ms, about 24.8 days, and
// repeats after 2^32 ms, so elapsed time has to be taken from the unsigned difference of two
// readings and not from which is larger.
int32_t GetTickCount32()
{
    // The monotonic clock counts from the system's start, as a tick counter does.
    return static_cast<int32_t>(static_cast<uint32_t>(SystemClock().NowMs()));
}

// ===========================================================================
// Value writers
// ===========================================================================

QString Boolean_ToABCText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

QString FontStyle_ToABCText(TGPFontStyle AStyle)
{
    // One letter per style bit in a fixed order: bold italic gives [BI] and a regular font an
    // empty pair of brackets.
    QString text = QStringLiteral("[");
    if (AStyle & FontStyleBold)
        text += u'B';
    if (AStyle & FontStyleItalic)
        text += u'I';
    if (AStyle & FontStyleUnderline)
        text += u'U';
    if (AStyle & FontStyleStrikeout)
        text += u'S';
    return text + u']';
}

// ===========================================================================
// Geometry
// ===========================================================================

namespace {
// The smallest extent that counts as an area.
constexpr float MinAreaExtent = 1.192092896e-7f;
bool HasArea(const TGPRectF& R) { return R.Width > MinAreaExtent && R.Height > MinAreaExtent; }
} // namespace

void Single_Inc(float& S, float AValue) { S += AValue; }
void Single_Scale(float& S, float AFactor) { S *= AFactor; }

void RectF_SetLeft(TGPRectF& R, float AValue)
{
    // The right edge stays in place. The width is computed before X changes, because GetRight
    // depends on X; a new left edge beyond the right one gives a negative width.
    R.Width = R.GetRight() - AValue;
    R.X = AValue;
}

void RectF_SetTop(TGPRectF& R, float AValue)
{
    // The bottom edge stays in place, and the height has to be computed before Y is overwritten,
    // since GetBottom depends on Y.
    R.Height = R.GetBottom() - AValue;
    R.Y = AValue;
}

void RectF_SetRight(TGPRectF& R, float AValue) { R.Width = AValue - R.X; }
void RectF_SetToZero(TGPRectF& R) { R = TGPRectF(); }
TGPPointF RectF_GetCenter(const TGPRectF& R) { return {R.X + R.Width / 2, R.Y + R.Height / 2}; }
TGPPointF RectF_GetRightBottom(const TGPRectF& R) { return {R.GetRight(), R.GetBottom()}; }

bool RectF_ContainsPoint(const TGPRectF& R, const TGPPointF& P, float Eps)
{
    // Points on an edge, or up to Eps outside it, count as inside. A rectangle without area
    // contains nothing, whatever Eps is.
    return HasArea(R) && LessOrEqualEps(Eps, R.X, P.X) && LessOrEqualEps(Eps, P.X, R.GetRight()) &&
           LessOrEqualEps(Eps, R.Y, P.Y) && LessOrEqualEps(Eps, P.Y, R.GetBottom());
}

bool RectF_ContainsRect(const TGPRectF& R, const TGPRectF& R2, float Eps)
{
    // The sides are parallel to the axes, so two opposite corners are enough to tell for the whole
    // rectangle.
    return RectF_ContainsPoint(R, R2.GetLocation(), Eps) && RectF_ContainsPoint(R, RectF_GetRightBottom(R2), Eps);
}

bool RectF_SameWith(const TGPRectF& R, const TGPRectF& R2, float Eps)
{
    return SameValueEps(Eps, R.X, R2.X) && SameValueEps(Eps, R.Y, R2.Y) && SameValueEps(Eps, R.Width, R2.Width) &&
           SameValueEps(Eps, R.Height, R2.Height);
}

namespace {
// The distance from a value to an interval, 0 inside it. For the band 2 to 5, the value 1 gives 1
// and the value 7 gives 2.
float GapToBand(float ALow, float AHigh, float AValue)
{
    if (AValue < ALow)
        return ALow - AValue;
    if (AValue > AHigh)
        return AValue - AHigh;
    return 0;
}
} // namespace

float RectF_HorzDistanceToPoint(const TGPRectF& R, const TGPPointF& P) { return GapToBand(R.X, R.GetRight(), P.X); }
float RectF_VertDistanceToPoint(const TGPRectF& R, const TGPPointF& P) { return GapToBand(R.Y, R.GetBottom(), P.Y); }

float RectF_DistanceToPoint(const TGPRectF& R, const TGPPointF& P)
{
    // Beside an edge one of the gaps is 0 and the other is the distance. Off a corner both count:
    // gaps of 3 and 4 give 5. Inside the rectangle the result is 0.
    return std::hypot(RectF_HorzDistanceToPoint(R, P), RectF_VertDistanceToPoint(R, P));
}

float RectF_GetMaxOutsideDistance(const TGPRectF& R, const TGPRectF& R2)
{
    if (R.IsEmptyArea() || R2.IsEmptyArea())
        return 0;
    // The furthest that R reaches past R2 on any side. When R lies wholly inside, the result is
    // negative and its size is the smallest margin. Empty rectangles have returned 0 above.
    return std::max({R2.X - R.X, R.GetRight() - R2.GetRight(), R2.Y - R.Y, R.GetBottom() - R2.GetBottom()});
}

TGPRectF RectF_FromTwoPoints(const TGPPointF& P1, const TGPPointF& P2)
{
    // The points may be any two opposite corners in any order; width and height never come out
    // negative.
    return {std::min(P1.X, P2.X), std::min(P1.Y, P2.Y), std::fabs(P2.X - P1.X), std::fabs(P2.Y - P1.Y)};
}

bool RectF_IsTallerThanWide(const TGPRectF& R) { return R.Height - R.Width > 0.01f; }

TGPRectF RectF_OffsetByPoint(const TGPRectF& R, const TGPPointF& P) { return {R.X + P.X, R.Y + P.Y, R.Width, R.Height}; }

TGPRectF RectF_RelativeTo(const TGPRectF& R, const TGPRectF& R2) { return {R.X - R2.X, R.Y - R2.Y, R.Width, R.Height}; }

void RectF_AddRect(TGPRectF& R, const TGPRectF& R2, bool bSkipHorz, bool bSkipVert)
{
    constexpr float CollapsedExtent = 0.01f;
    if (R2.IsEmptyArea() || (bSkipHorz && bSkipVert))
        return;
    // An empty R stands for nothing collected yet, so R2 is taken over whole; a union would
    // wrongly draw in the corner at R's own position.
    if (R.IsEmptyArea()) {
        R = R2;
        const TGPPointF centre = RectF_GetCenter(R2);
        // A direction to be skipped shrinks to 0.01 around the centre and not to zero, which would
        // make R an empty area and lose what it has collected.
        if (bSkipHorz) {
            R.X = centre.X;
            R.Width = CollapsedExtent;
        }
        if (bSkipVert) {
            R.Y = centre.Y;
            R.Height = CollapsedExtent;
        }
        return;
    }
    if (!bSkipHorz) {
        // The right edge is read before X is moved, because GetRight is computed from X; the
        // vertical part does the same with the bottom.
        const float right = std::max(R.GetRight(), R2.GetRight());
        R.X = std::min(R.X, R2.X);
        R.Width = right - R.X;
    }
    if (!bSkipVert) {
        const float bottom = std::max(R.GetBottom(), R2.GetBottom());
        R.Y = std::min(R.Y, R2.Y);
        R.Height = bottom - R.Y;
    }
}

void RectF_Union(const TGPRectF& R, const TGPRectF& R2, TGPRectF& R3) { R3 = TGPRectF::Union(R, R2); }

void PointF_Scale(TGPPointF& P, float AFactor)
{
    P.X *= AFactor;
    P.Y *= AFactor;
}

TGPPointF PointF_ScaleXY(const TGPPointF& P, float ScaleX, float ScaleY) { return {P.X * ScaleX, P.Y * ScaleY}; }
TGPPointF PointF_ScaleBySize(const TGPPointF& P, const TGPSizeF& S) { return {P.X * S.Width, P.Y * S.Height}; }
TGPPointF PointF_Add(const TGPPointF& P1, const TGPPointF& P2) { return P1 + P2; }
TGPPointF PointF_AddOffset(const TGPPointF& P, const TGPPointF& AOffset) { return P + AOffset; }
void PointF_IncBy(TGPPointF& P, const TGPPointF& AOffset) { P = P + AOffset; }
void PointF_IncX(TGPPointF& P, float DX) { P.X += DX; }
void PointF_IncY(TGPPointF& P, float DY) { P.Y += DY; }

void PointF_IncXY(TGPPointF& P, float DX, float DY)
{
    P.X += DX;
    P.Y += DY;
}

TGPPointF PointF_OffsetXCopy(const TGPPointF& P, float DX) { return {P.X + DX, P.Y}; }
float PointF_Length(const TGPPointF& P) { return std::hypot(P.X, P.Y); }

float PointF_Angle(const TGPPointF& P)
{
    constexpr double Degrees = 180.0 / std::numbers::pi;
    // The axes are handled apart, which avoids a division by zero and makes the right angles
    // exact. A vector of length 0 has the angle 0.
    if (P.X == 0) {
        if (P.Y > 0)
            return 90;
        if (P.Y < 0)
            return 270;
        return 0;
    }
    if (P.Y == 0)
        return P.X > 0 ? 0 : 180;
    // The absolute slope gives an angle between 0 and 90, and the signs then choose the quadrant:
    // (-1, 1) gives 135, (-1, -1) gives 225 and (1, -1) gives 315. As Y grows downwards, angles
    // grow clockwise on the page.
    const float a = static_cast<float>(std::atan(std::fabs(double(P.Y) / P.X)) * Degrees);
    if (P.X > 0)
        return P.Y > 0 ? a : 360 - a;
    return P.Y > 0 ? 180 - a : 180 + a;
}

// The direction in degrees in which P2 is seen from P1; swapping the points turns it by 180.
float PointF_AngleTo(const TGPPointF& P1, const TGPPointF& P2) { return PointF_Angle(P2 - P1); }
float PointF_DistanceTo(const TGPPointF& P1, const TGPPointF& P2) { return PointF_Length(P1 - P2); }

void PointF_RotateAround(TGPPointF& P, const TGPPointF& Centre, float Angle)
{
    // Angle is in radians here, while PointF_Angle returns degrees. A positive angle turns from
    // the X axis towards the Y axis, the same sense as in PointF_Angle.
    const double c = std::cos(Angle);
    const double s = std::sin(Angle);
    // Both differences are taken before P is written, because the new Y needs the old X.
    const double dx = P.X - Centre.X;
    const double dy = P.Y - Centre.Y;
    P.X = static_cast<float>(Centre.X + c * dx - s * dy);
    P.Y = static_cast<float>(Centre.Y + s * dx + c * dy);
}

QPoint PointF_ToPoint(const TGPPointF& P) { return {static_cast<int>(Round(P.X)), static_cast<int>(Round(P.Y))}; }

void Graphics_PrepareForDrawing(const IGPGraphics& g, float APageScale)
{
    if (!g)
        return;
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    g->SetTextRenderingHint(TextRenderingHintAntiAlias);
    // Makes one unit of the following drawing calls a millimetre, scaled by APageScale. The world
    // transform is reset too, so that nothing left from earlier drawing shifts or turns the page.
    TQkGDIPlusTransform::SetPageTransform(g, UnitMillimeter, APageScale);
    g->ResetTransform();
}
