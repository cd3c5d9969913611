#pragma once
// What the .Attachments section stores for a special arc: an arc written as
// an item instead of as arc marks on notes, with its own length, shape,
// tuplet number, end mark, colour and space-occupying flag; whole, or the
// left or right piece of one broken over a line end:
//
//     Full,0,10.00,0.00,0,False,0,True,$FF000000,True
//
// The drawing is one layer up (Nvx4.Symbol.AttachArc).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

struct TrecNvx4SymbolAttachArc {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TNvx4LineSymbolContinueStyle ContinueStyle = lscsFull;
    // A whole arc's length; for a piece twice the piece's length (mm).
    float Length_Full = 10.0f;
    // A piece's length; 0 for a whole arc (mm).
    float Length_LeftOrRight = 0;
    TNvx4SymbolArcShape Shape = assEllipseFill;
    // 0 for none.
    int32_t TupletNumber = 0;
    bool bAutoAlign = true;
    bool bOcupy = false;
    TNvx4ArcArrowStyle ArrowStyle = aasNone;
    // Used when bAutoColor is off.
    TGPColor Color = 0xFF000000;
    bool bAutoColor = true;

    // Default style; a whole arc of ALength, or a piece of ALength whose
    // whole is twice as long, flat and without tuplet number; the page
    // foreground colour of the application options, automatic colour.
    void Initialize(TNvx4LineSymbolContinueStyle AContinueStyle, float ALength, TNvx4SymbolArcShape AShape,
                    int32_t ATupletNumber, bool AbOcupy, TNvx4ArcArrowStyle AArrowStyle, bool AbAutoAlign);
    // 10 mm in the document's default arc shape, nothing else.
    void SetToDefault(TNvx4LineSymbolContinueStyle AContinueStyle, bool AbAutoAlign);
    // The whole length of a whole arc, the piece's own length of a piece.
    float GetLength() const { return IsFull() ? Length_Full : Length_LeftOrRight; }
    void SetLength(float NewLength);
    void AdjustLength(float ADelta) { SetLength(GetLength() + ADelta); }
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    bool IsFull() const { return ContinueStyle == lscsFull; }
    bool IsLeft() const { return ContinueStyle == lscsLeft; }
    bool IsRight() const { return ContinueStyle == lscsRight; }
    // "%s,%d,%.2f,%.2f,%d,%s,%d,%s,%s,%s": the continue style, the shape's
    // ordinal, both lengths, the tuplet number, bOcupy, the end mark's
    // ordinal, bAutoAlign, the colour and bAutoColor.
    QString ToABCText() const;
};

struct TrecNvx4ABCParseInfo_AttachArc {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachArc Value;

    // The header invalid, a whole arc aligned automatically.
    void SetToInvalid();
};

// The parameters of a special arc: continue style, shape (an integer, kept
// only when 0..3) and whole length (all required); then the piece length,
// tuplet number and end mark, each refused when present and unreadable;
// bOcupy, bAutoAlign (when absent: false only for a right piece of 8 mm or
// less), colour and bAutoColor, skipped when unreadable. EndIndex at the last
// parameter read.
bool ABC_Parse_AttachArc(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachArc& Info,
                         int32_t& EndIndex);
