#pragma once
// The special arc: an arc hung on a voice as an attachment item, drawn by
// turning its record into an arc record and using the arcs' geometry. It
// keeps its own note style whatever the voice's style.
//
// The record and its text form are in the notation
// (Nvx4.ABC.SymbolAttachArcRecord). Millimetres, y down; the arc starts at
// the origin and bulges upwards.

#include "Nvx4.ABC.SymbolAttachArcRecord.h"
#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

// The arc record of the special arc (note style, tuplet number, end mark,
// shape, continue style, both lengths) with its height and thickness.
TrecNvx4SymbolArc SymbolAttachArc_ToSymbolRecArc(const TrecNvx4SymbolAttachArc& ARec);
// The arc's paths from (0, 0): without a tuplet number the plain arc; a
// whole arc with one broken around its number; a piece with one nothing;
// then a whole arc's end marks as fills.
TNvx4SymbolPathes SymbolAttachArc_GetPathes(const TrecNvx4SymbolAttachArc& ARec);

class TNvx4SymbolAttachArc : public TNvx4SymbolOf<TrecNvx4SymbolAttachArc, sbstAttachArc> {
public:
    // Copies the record (a default whole arc for nullptr).
    explicit TNvx4SymbolAttachArc(const TrecNvx4SymbolAttachArc* APSymbolRec);
    ~TNvx4SymbolAttachArc() override;

    int32_t GetTupletNumber() const { return SymbolRec.TupletNumber; }
    TNvx4LineSymbolContinueStyle GetContinue() const { return SymbolRec.ContinueStyle; }
    bool GetIsFull() const { return SymbolRec.IsFull(); }
    bool GetIsLeft() const { return SymbolRec.IsLeft(); }
    bool GetIsRight() const { return SymbolRec.IsRight(); }
    TNvx4SymbolArcShape GetShape() const { return SymbolRec.Shape; }
    float GetLength() const { return SymbolRec.GetLength(); }
    void SetLength(float AValue) { SymbolRec.SetLength(AValue); }
    bool GetAutoAlign() const { return SymbolRec.bAutoAlign; }
    // Up and down when the arc occupies room, else none.
    TNvx4AttachmentsOcupyTypes GetOcupy() const;
    // Any side makes the arc occupy room; none makes it stop.
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.bOcupy = !AValue.IsEmpty(); }

protected:
    // The ink of the elements.
    void CalcBounds(TGPRectF& ABounds) override { ABounds = GetBlackBox(); }
    void CreateElements() override { AddElementsFromSymbolPathes(SymbolAttachArc_GetPathes(SymbolRec)); }
    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex&) override {}
    void MainStyleChanged(TNvx4NoteMainStyle) override {}
    void SubStyleChanged(TNvx4NoteSubStyle) override {}
};
using PNvx4SymbolAttachArc = std::unique_ptr<TNvx4SymbolAttachArc>;
