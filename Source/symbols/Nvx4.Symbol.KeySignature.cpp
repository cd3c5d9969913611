/*
 * Builds the key signature and the metronome mark out of core font glyphs. Both builders find a
 * glyph row by name, turn a digit height into one scale factor and set the glyphs left to right
 * from the origin through AddGlyph, which collects path and bounds. The finished row is shifted
 * vertically as a whole, and the metronome mark is also moved to its position and scaled there.
 */
#include "Nvx4.Symbol.KeySignature.h"

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <array>

namespace {

PNvx4CoreFontSymbolInfoItem Row(const char16_t* AShortName)
{
    // The result is dereferenced without a test, so every name used here must be a row of the core
    // font.
    return CoreFont_GetSymbolInfoPtr(QString::fromUtf16(AShortName));
}

// Millimetres per design unit that make a glyph as tall as the design digit
// 0 stand ADigitHeight high.
float MillimetresPerUnit(float ADigitHeight)
{
    // Looked up once and kept for later calls. With a design digit 2 units high, a 4 mm digit
    // gives 2 mm per unit, so a glyph of 3 units stands 6 mm high.
    static const float digitHeight = Row(u"Digit0")->BlackBox.Height;
    return ADigitHeight / digitHeight;
}

// The glyph ACodeOffset after ARow's at its design proportions (AUnit mm
// per design unit), reference point at APt, added to APath; its box is
// united into ABounds.
void AddGlyph(PNvx4CoreFontSymbolInfoItem ARow, int32_t ACodeOffset, float AUnit, const TGPPointF& APt,
              IGPGraphicsPath& APath, TGPRectF& ABounds, bool bOnlyCalc, TGPRectF* AGlyphBox = nullptr)
{
    // Without a music font the box stays as constructed and nothing is added to the path.
    TGPRectF box;
    TNvx4MusicFont* font = GMusicFont().get();
    if (font) {
        const TGPSizeF size(ARow->BlackBox.Width * AUnit, ARow->BlackBox.Height * AUnit);
        TQkGDIPlusPath::PathAdd(
            APath, font->CreatePath_CoreFont_CharAt(DestGraphics_Get(), ARow, ACodeOffset, size, APt, box, bOnlyCalc),
            false, true);
    }
    RectF_AddRect(ABounds, box, false, false);
    if (AGlyphBox)
        *AGlyphBox = box;
}

void ClearPath(IGPGraphicsPath& APath, bool bOnlyCalc) { APath = bOnlyCalc ? nullptr : TGPGraphicsPath::Create(); }

} // namespace

void TrecNvx4SymbolKeySignature::Initialize(const TrecNvx4KeySignature& AKey, float AScale)
{
    *this = TrecNvx4SymbolKeySignature();
    Scale = AScale;
    MainKey = AKey.MainKey;
    Accidental = AKey.Accidental;
    bWithOneIs = AKey.bWithOneIs;
    DigitWithinOneIs = AKey.DigitWithinOneIs;
}

void KeySignature_CreatePath(const TrecNvx4SymbolKeySignature& AKey, TGPRectF& Bounds, float& CenterY,
                             IGPGraphicsPath& Path, bool bOnlyCalc)
{
    // Clearing comes before the range test, so a refused key still hands back a fresh path and
    // empty bounds.
    ClearPath(Path, bOnlyCalc);
    Bounds = TGPRectF();
    if (AKey.MainKey < 0 || AKey.MainKey > 6)
        return;
    const TGPSizeF digit = AKey.GetDigitSize();
    const float unit = MillimetresPerUnit(digit.Height) * AKey.Scale;
    float x = 0;
    if (AKey.bWithOneIs) {
        const int32_t oneIs = AKey.DigitWithinOneIs >= 1 && AKey.DigitWithinOneIs <= 7 ? AKey.DigitWithinOneIs : 1;
        TGPRectF box;
        AddGlyph(Row(u"调号-1="), oneIs - 1, unit, TGPPointF(0, 0), Path, Bounds, bOnlyCalc, &box);
        x = box.Width;
    }
    if (AKey.Accidental != 0) {
        // The accidental's reference point is its right edge.
        static const PNvx4CoreFontSymbolInfoItem natural = Row(u"Natural");
        const float width = natural->BlackBox.Width * unit;
        // Only the sign of Accidental counts: positive takes the first glyph after the natural,
        // negative the second. Both are given the natural's width as their room.
        AddGlyph(natural, AKey.Accidental > 0 ? 1 : 2, unit, TGPPointF(x + width, 0), Path, Bounds, bOnlyCalc);
        x += width;
    }
    x += 0.1f * digit.Width;
    TGPRectF letter;
    AddGlyph(Row(u"调号-C"), AKey.MainKey, unit, TGPPointF(x, 0), Path, Bounds, bOnlyCalc, &letter);
    // A letter box reaching from 0 down to its height has its centre moved to -H/2: with H = 4 and
    // a letter 6 high, the shift of -5 takes the centre from 3 to -2.
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(0, -(digit.Height / 2 + letter.Height / 2)), Bounds);
    CenterY = -digit.Height / 2;
}

void TempoMark_CreatePath(TNvx4TempoIsType ATempoType, const TGPPointF& Pos, TGPRectF& Bounds, IGPGraphicsPath& Path,
                          bool bOnlyCalc, float& CenterY, float Tempo)
{
    ClearPath(Path, bOnlyCalc);
    Bounds = TGPRectF();
    const int64_t n = Round(Tempo);
    if (n < 10 || n > 999)
        return;
    // Indexed by the tempo type's value, so the order must follow the enumeration.
    static const std::array<const char16_t*, 5> NoteRows = {u"速度-J=(4th)", u"速度-J=(8th)", u"速度-J=(4thDot)",
                                                            u"速度-J=(2th)", u"速度-J=(2thDot)"};
    const TGPSizeF digit = GetNormalDigitSize();
    const float unit = MillimetresPerUnit(digit.Height);
    const size_t type = ATempoType < NoteRows.size() ? ATempoType : tit4th;
    TGPRectF note;
    AddGlyph(Row(NoteRows[type]), 0, unit, TGPPointF(0, 0), Path, Bounds, bOnlyCalc, &note);
    static const PNvx4CoreFontSymbolInfoItem digitRow = Row(u"通用数字2-0");
    const float digitWidth = digitRow->BlackBox.Width * unit;
    const int32_t count = n < 100 ? 2 : 3;
    int64_t rest = n;
    // Digits are split off from the right, so the slots fill backwards: 120 puts 0 in slot 2, 2 in
    // slot 1 and 1 in slot 0.
    for (int32_t i = count - 1; i >= 0; --i, rest /= 10)
        AddGlyph(digitRow, static_cast<int32_t>(rest % 10), unit, TGPPointF(note.Width + i * digitWidth, 0), Path,
                 Bounds, bOnlyCalc);
    // Replaces the union gathered by AddGlyph with the note's box widened by equal digit slots: a
    // note 8 wide and three digits of 1.5 give 12.5, whichever digits are drawn.
    Bounds = note;
    Bounds.Width += count * digitWidth;
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(Pos.X, Pos.Y - digit.Height / 2), Bounds);
    // Still holds after the scaling below, which keeps Pos in place.
    CenterY = Pos.Y;
    const float scale = GetApplicationOptions().General.ScaleForTempo;
    TQkGDIPlusPath::PathScaleAt_WithBounds(Path, scale, scale, Pos, Bounds);
}
