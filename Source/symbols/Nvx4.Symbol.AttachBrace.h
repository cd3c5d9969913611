#pragma once
// The brace beside the parts of a system or several lines: the square
// bracket as a designed outline with curved ends and a thick line, the
// curly brace as the core font's brace glyph stretched to the length, with
// a thick line for the second and third curly styles and, for every style
// but the plain curly brace, an optional line above the top end. A hidden
// style keeps its bounds but draws nothing visible.
//
// The record and its text form are in the notation
// (Nvx4.ABC.SymbolAttachBraceRecord). Millimetres, y down; everything is
// built pointing right, then turned to the record's direction.

#include "Nvx4.ABC.SymbolAttachBraceRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

class TNvx4SymbolAttachBrace : public TNvx4SymbolOf<TrecNvx4SymbolAttachBrace, sbstAttachBrace> {
public:
    // Copies the record (a default square bracket for nullptr).
    explicit TNvx4SymbolAttachBrace(const TrecNvx4SymbolAttachBrace* APSymbolRec);
    ~TNvx4SymbolAttachBrace() override;

    // The square bracket pointing right, ABracketLength long and
    // ABracketWidth wide: the closed outline of its back and curved ends,
    // the thick line between the ends, and with AExtractLineLength > 0 a
    // line of the same width above the top. AGapBetweenBarlineAndTop is how
    // far the top end reaches below y = 0 (1.7391 mm).
    static IGPGraphicsPath GetBracketPath(float ABracketLength, float ABracketWidth, float AThicklineOffsetX,
                                          float AThicklineWidth, float AExtractLineLength,
                                          float& GapBetweenBarlineAndTop);
    // The gap above a square bracket's thick line; 0 for the curly braces.
    static float GetGapBetweenBarlineAndTop(bool bStyleIsZhiKuoHao);
    // The record's fill items, turned to its direction.
    static TNvx4SymbolPathes GetPathes(const TrecNvx4SymbolAttachBrace& ARec, float& GapBetweenBarlineAndTop);

    TNvx4AttachBraceStyle GetStyle() const { return SymbolRec.Style; }
    TNvx4AttachBraceDirection GetDirection() const { return SymbolRec.Direction; }
    float GetLength() const { return SymbolRec.BracketLength; }
    void SetLength(float AValue) { SymbolRec.BracketLength = AValue; }
    TNvx4AttachmentsOcupyTypes GetOcupy() const { return SymbolRec.Ocupy; }
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.Ocupy = AValue; }
    float GetExtraLineLength() const { return SymbolRec.GetExtraLineLength(); }
    float GetTotalLength() const { return SymbolRec.GetTotalLength(); }
    bool GetWithExtraLine() const { return SymbolRec.HasExtraline(); }

protected:
    // The hide flag is set with the bounds: elements are built only when
    // first drawn, but the layout asks whether the symbol is hidden first.
    void CalcBounds(TGPRectF& ABounds) override
    {
        ABounds = SymbolRec.GetBounds();
        SetHideLevel(SymbolRec.IsHide() ? shlAll : shlNone);
    }
    // The elements, then everything hidden for a hidden style.
    void CreateElements() override;
};
using PNvx4SymbolAttachBrace = std::unique_ptr<TNvx4SymbolAttachBrace>;
