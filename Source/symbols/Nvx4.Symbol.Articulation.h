#pragma once
// The articulation symbol: one mark over a note (staccato, accent, tenuto,
// fermata, mordent, hollow staccato, lower mordent, trill), drawn with the
// core font's glyph of the mark, sized relative to the digit of its note
// style. The model hangs one over the note for each mark its text carries.

#include "Nvx4.Basic.Types.h"
#include "Nvx4.Symbol.Common.h"

#include <functional>

class TNvx4SymbolNote;

struct TrecNvx4SymbolArticulation {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Scale = 1.0f;
    TNvx4Articulation Articulation = mfsaDunYin;

    // Default style, scale 1, staccato.
    void SetToDefault() { *this = TrecNvx4SymbolArticulation(); }
    void Initialize(TNvx4Articulation AArticulation, float AScale);
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
};

class TNvx4SymbolArticulation : public TNvx4SymbolOf<TrecNvx4SymbolArticulation, sbstArticulation> {
public:
    TNvx4SymbolArticulation(TNvx4Articulation AArticulation, float AScale);
    ~TNvx4SymbolArticulation() override;

    TNvx4Articulation GetArticulation() const { return SymbolRec.Articulation; }

protected:
    // The ink of the mark.
    void CalcBounds(TGPRectF& ABounds) override;
    // One fill element: the glyph, scaled so that it stands to the style's
    // digit as it stands to the digit 0 in the font's design, times Scale.
    // A mark outside the enumeration has an empty element.
    void CreateElements() override;
};

// One attach entry per articulation of ANote (the symbol at ANoteIndex), in
// the order of its text, stacked upwards from the top of its digits: each
// mark stands AGap above the previous one's top. AAdd takes each entry.
void Articulations_CreateStackedOnNote(const TNvx4SymbolNote& ANote, int32_t ANoteIndex, float AGap,
                                       const std::function<void(TrecNvx4AttachBufferItem&&)>& AAdd);
