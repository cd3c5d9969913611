#pragma once
// Path builders of the key signature (such as 1=bE) and the metronome mark
// (a note glyph, "=" and a number), which have no symbol class of their own:
// the text symbol draws them for its key-and-meters and tempo elements.
// Every glyph comes from the core font at the proportions of its design,
// scaled so that a glyph as tall as the design digit 0 stands as tall as a
// note digit. Millimetres, y growing downwards; each builder clears the path
// and the bounds first and, with bOnlyCalc, computes only the bounds.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <cstdint>

// The input of the key path builder: a key at a note style and scale.
struct TrecNvx4SymbolKeySignature {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Scale = 1.0f;
    int32_t MainKey = 0;
    int32_t Accidental = 0;
    bool bWithOneIs = true;
    int32_t DigitWithinOneIs = 1;

    // The default style, the scale and the key's four fields.
    void Initialize(const TrecNvx4KeySignature& AKey, float AScale);
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
};

// The key's glyphs ("1=" .. "7=", the accidental, the letter) from x = 0,
// the letter centred on y = CenterY = -H/2 of the style's digit. Nothing
// for a main key outside 0..6. A digit before "=" outside 1..7 is drawn
// as 1, as the key's text writes it.
void KeySignature_CreatePath(const TrecNvx4SymbolKeySignature& AKey, TGPRectF& Bounds, float& CenterY,
                             IGPGraphicsPath& Path, bool bOnlyCalc);
// The metronome mark of Tempo (rounded half to even) at the normal digit
// size, starting at Pos and centred on Pos.Y (= CenterY), then scaled by the
// application's tempo scale about Pos. Nothing for a tempo that rounds
// below 10 or above 999; a type outside the enumeration counts as a quarter.
void TempoMark_CreatePath(TNvx4TempoIsType ATempoType, const TGPPointF& Pos, TGPRectF& Bounds, IGPGraphicsPath& Path,
                          bool bOnlyCalc, float& CenterY, float Tempo);
