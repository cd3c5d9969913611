#pragma once
// The core glyph catalogue: the named glyphs of the core music font with their
// design-unit black boxes and reference points, plus the code-point rules for
// note digits, accidentals and the mapped text range. Only data lives here;
// building paths from the font is the music font's job.
//
// Design units: 1000 per em, y growing upwards, the text cell top 500 units
// above y = 0. A black box is (X = left, Y = top, Width, Height) and spans
// Y - Height .. Y vertically.

#include "MyUtils.GDIPlus.Types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct TrecNvx4CoreFontSymbolInfoItem {
    QString ShortName;
    QString DetailName;
    char16_t Unicode = 0;
    TGPRectF BlackBox;
    TGPPointF RefPt;
};
using PNvx4CoreFontSymbolInfoItem = const TrecNvx4CoreFontSymbolInfoItem*;

// The 74 catalogue rows in their fixed order.
constexpr int32_t CoreFontSymbolInfoCount = 74;
const TrecNvx4CoreFontSymbolInfoItem& CoreFont_GetSymbolInfoItem(int32_t ARow);
// The row with that ShortName (or DetailName), or nullptr.
PNvx4CoreFontSymbolInfoItem CoreFont_GetSymbolInfoPtr(const QString& AShortName);
PNvx4CoreFontSymbolInfoItem CoreFont_GetSymbolInfoPtr_ByDetailName(const QString& ADetailName);
// Index of the row with that ShortName, -1 when there is none.
int32_t CoreFont_IndexOfShortName(const QString& AShortName);

// Note digits: faces 0..3 (dfFace0..dfFace3) start at U+0030, faces 4..7
// (dfOther1..dfOther4) at U+2600, nine glyphs each: digits 0..7 and the drum
// cross (8). Anything outside those ranges has no glyph and gives 0.
constexpr int32_t CoreFontDigitFaceCount = 8;
constexpr int32_t CoreFontDigitsPerFace = 9;
constexpr char16_t CoreFontUnicode_Digit0_Face0 = 0x0030;
constexpr char16_t CoreFontUnicode_Digit0_Other1 = 0x2600;
char16_t CoreFont_GetNoteDigitUnicode(int32_t AFace, int32_t ADigit);

// The cross that stands for a drum pitch without a character (face 0 drum glyph).
constexpr char16_t CoreFontUnicode_DrumPlaceholder = 0x0038;

// Accidentals share the "Natural" row's black box and reference point.
constexpr char16_t CoreFontUnicode_Natural = 0x0021;
constexpr char16_t CoreFontUnicode_Sharp = 0x0022;
constexpr char16_t CoreFontUnicode_Flat = 0x0023;

// The accordion chords 1..7 (a drum pitch of the core font) follow one
// another from this code point.
constexpr char16_t CoreFontUnicode_ShouFengQinChord1 = 0xF148;
constexpr int32_t CoreFontShouFengQinChordCount = 7;

// Texts drawn in the core font move "!" (U+0021) onto this code point and the
// rest of printable ASCII after it (StartUnicode_x0021).
constexpr char16_t CoreFontUnicode_TextStart_x0021 = 0xF780;

// The core font file, compiled in as the Qt resource ":/CoreTTF"; its
// family is "NvxCore", the name by which the drawing layer knows it as a
// private font.
inline constexpr char16_t CoreFontResourceName[] = u"CoreTTF";
inline constexpr char16_t CoreFontFamilyName[] = u"NvxCore";
// Makes the compiled-in resource readable; call before reading it by name.
void CoreFont_RegisterResource();
QString CoreFont_ResourcePath();
// The bytes of the core font (empty only if the resource were missing).
QByteArray CoreFont_LoadFontData();
