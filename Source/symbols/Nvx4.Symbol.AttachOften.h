#pragma once
// The often-used mark hung on a voice: one glyph of the core font sized
// relative to the digit of the record's own note style, then put through
// the record's transform (scales, mirror, italic, rotation). Also the part
// of the program start-up that belongs to the symbols: filling the table
// of the marks.
//
// The table, the record and its text form are in the notation
// (Nvx4.ABC.SymbolAttachOftenRecord). Millimetres, y down.

#include "Nvx4.ABC.SymbolAttachOftenRecord.h"
#include "Nvx4.Basic.UnitStartup.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

class TNvx4SymbolAttachOften : public TNvx4SymbolOf<TrecNvx4SymbolAttachOften, sbstAttachOften> {
public:
    // Copies the record (a default breath mark for nullptr).
    explicit TNvx4SymbolAttachOften(const TrecNvx4SymbolAttachOften* APSymbolRec);
    ~TNvx4SymbolAttachOften() override;

    // The mark's glyph in its digit-relative size for ADigitSize, then the
    // record's transform; ABounds the glyph's bounds after the transform.
    // With bOnlyCalc only the bounds; a mark outside the table has none.
    static TNvx4SymbolPathes CreatePathces_Often(const TGPSizeF& ADigitSize, const TrecNvx4SymbolAttachOften& ARec,
                                                 TGPRectF& ABounds, bool bOnlyCalc);

    TNvx4AttachmentsGroupItemType_Often GetType() const { return SymbolRec.ItemType; }
    TNvx4AttachmentsOcupyTypes GetOcupy() const { return SymbolRec.Ocupy; }
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.Ocupy = AValue; }
    // The record's line test; ALength the bounds' height for the vertical
    // line, their width for the horizontal one, else 0.
    bool IsLineSymbol(bool& bVert, float& ALength) const;

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
    // A mark keeps its own note style whatever the voice's style.
    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex&) override {}
    void MainStyleChanged(TNvx4NoteMainStyle) override {}
    void SubStyleChanged(TNvx4NoteSubStyle) override {}
};
using PNvx4SymbolAttachOften = std::unique_ptr<TNvx4SymbolAttachOften>;

// The symbols' part of the start-up, for the program to install.
INvx4SymbolsStartup& SymbolsStartup_Get();
