#pragma once
// The return symbol "$" that ends a score line. Its private options make it
// a paragraph end (extra gap, indent of the next line), a page break, a
// point of vertical justification or the start of a new section; the layout
// reads them. It draws a small return glyph (a larger section glyph for a
// new section), which the score view shows only as an aid.

#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

class TNvx4SymbolReturn : public TNvx4SymbolOf<TrecNvx4SymbolReturn, sbstReturn> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolReturn(const TrecNvx4SymbolReturn* APRec);
    ~TNvx4SymbolReturn() override;

    TrecNvx4SymbolReturnPrivateOptions* GetPrivateOptionsPtr() { return &SymbolRec.PrivateOptions; }
    bool IsNewSection() const { return SymbolRec.PrivateOptions.bNewSection; }

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
};
using PNvx4SymbolReturn = std::unique_ptr<TNvx4SymbolReturn>;

// The return glyph placed by its reference point, 1.3 digit widths by 1.3
// digit heights of the record's style (1.5 times that, and the section
// glyph, for a new section), as fill items; Bounds its box. With bOnlyCalc
// only the bounds.
TNvx4SymbolPathes SymbolReturn_GetPathes(const TrecNvx4SymbolReturn& ARec, TGPRectF& Bounds, bool bOnlyCalc);
TGPRectF SymbolReturn_GetBounds(const TrecNvx4SymbolReturn& ARec);

// The return of a voice: none unless Info holds one.
PNvx4SymbolReturn ABC_CreateSymbol_Return(const TrecNvx4ABCParseInfo_Return& Info);
