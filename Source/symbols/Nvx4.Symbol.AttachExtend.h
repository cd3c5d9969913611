#pragma once
// The extension item: glyphs of the core music font hung on a note, one
// glyph (a line, a square bracket, an accordion chord-type sign) or several
// each with its own offset and transform. The items are parsed from the
// record's text whenever the symbol is drawn or tested; a text that does
// not read draws nothing. The vertical extent of the layout bounds follows
// the glyphs' ink rather than the font's line box.
//
// The record, its text form and the stepping of the first glyph are in the
// notation (Nvx4.ABC.SymbolAttachExtendRecord). Millimetres, y down.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <QChar>

#include <memory>

// The item's glyphs in the core font with their top-left at (0, 0),
// transformed by the item's transform and moved by its position; ARect the
// box of their layout rectangle after the transform, moved alike. Nothing
// for an invalid item. The path is null with bOnlyCalc.
IGPGraphicsPath AttachExtendItem_ToPath(const TrecNvx4AttachExtendDataItem& AItem, TGPRectF& ARect, bool bOnlyCalc);
// The items' paths in order and the union of their rectangles, both moved
// left by half the width of that union.
IGPGraphicsPath AttachExtendData_ToPath(const TrecNvx4AttachExtendData& AData, TGPRectF& ABounds, bool bOnlyCalc);
// The record's items drawn and transformed: one fill item; ABounds the box
// of the items' bounds after the record's transform, ABlackBox the ink of
// the transformed path (left empty with bOnlyCalc). Nothing when the text
// does not read.
TNvx4SymbolPathes SymbolAttachExtend_GetPathes(const TrecNvx4SymbolAttachExtend& ARec, TGPRectF& ABounds,
                                               TGPRectF& ABlackBox, bool bOnlyCalc);

class TNvx4SymbolAttachExtend : public TNvx4SymbolOf<TrecNvx4SymbolAttachExtend, sbstAttachExtend> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolAttachExtend(const TrecNvx4SymbolAttachExtend* APRec);
    ~TNvx4SymbolAttachExtend() override;

    const QString& GetABCText() const { return SymbolRec.Text_ABC; }
    TNvx4AttachmentsOcupyTypes GetOcupy() const { return SymbolRec.Ocupy; }
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.Ocupy = AValue; }

    bool IsSingleChar(char16_t& AUnicode) const { return SymbolRec.IsSingleChar(AUnicode); }
    bool IsBrace_ZhiKuoHao() const { return SymbolRec.IsBrace_ZhiKuoHao(); }
    // The single line glyph U+F00C: bVert when the bounds are taller than
    // wide, ALength their height when upright, else their width (0 when
    // the test fails).
    bool IsLineSymbol(bool& bVert, float& ALength) const;
    // A single accordion chord-type glyph U+F250..U+F253: aType "大", "小",
    // "7" or "七"; "无" otherwise.
    bool IsShouFengQinChordType(QChar& aType) const;

protected:
    // Left edge and width from the items' bounds, top and height from their ink.
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
};
using PNvx4SymbolAttachExtend = std::unique_ptr<TNvx4SymbolAttachExtend>;
