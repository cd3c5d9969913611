#pragma once
// The attached hairpin: a crescendo opening to the right or a diminuendo
// closing to the right, drawn as stroked lines from x = 0 over its length,
// centred on y = 0 and sized by the record's own note style. The part of a
// hairpin continuing from the previous line does not close to a point.
//
// The record and its text form are in the notation
// (Nvx4.ABC.SymbolAttachDynamicRecord). Millimetres, y down.

#include "Nvx4.ABC.SymbolAttachDynamicRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

// The stroked lines of the record's hairpin.
TNvx4SymbolPathes SymbolAttachDynamic_GetPathes(const TrecNvx4SymbolAttachDynamic& ARec);

class TNvx4SymbolAttachDynamic : public TNvx4SymbolOf<TrecNvx4SymbolAttachDynamic, sbstAttachDynamic> {
public:
    // Copies the record (a default crescendo for nullptr).
    explicit TNvx4SymbolAttachDynamic(const TrecNvx4SymbolAttachDynamic* APRec);
    ~TNvx4SymbolAttachDynamic() override;

    // A whole crescendo is one polyline (L,-h/2) (0,0) (L,h/2), a whole
    // diminuendo (0,-h/2) (L,0) (0,h/2); a partial one is two lines open
    // by h/2 at the narrow end. Every line a solid stroke AThickness wide.
    static TNvx4SymbolPathes CreatePathces_Dynamic(bool bJianRuo, bool bPartial, float ALength, float AHeight,
                                                   float AThickness);

    bool GetIsRight() const { return SymbolRec.bPartial; }
    // Up and down when the hairpin occupies room, else none.
    TNvx4AttachmentsOcupyTypes GetOcupy() const;
    // Any side makes it occupy room; none makes it stop.
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.bOcupy = !AValue.IsEmpty(); }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = SymbolRec.GetBounds(); }
    void CreateElements() override { AddElementsFromSymbolPathes(SymbolAttachDynamic_GetPathes(SymbolRec)); }
    // A hairpin keeps its own note style whatever the voice's style.
    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex&) override {}
    void MainStyleChanged(TNvx4NoteMainStyle) override {}
    void SubStyleChanged(TNvx4NoteSubStyle) override {}
};
using PNvx4SymbolAttachDynamic = std::unique_ptr<TNvx4SymbolAttachDynamic>;
