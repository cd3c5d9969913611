#pragma once
// The arc symbol: slurs and ties between notes, tuplet arcs with their
// number, and arcs ending in an arrow, a dot or a short line. An arc that
// crosses a line end is two symbols, a left piece at the end of one line and
// a right piece at the start of the next; pieces are always flat.
//
// Also the arc geometry that the attached arcs and the arc element of texts
// draw with: elliptic and flat lines and bands, the tuplet arc and its
// number, and the end marks. Every builder works in the arc's own
// coordinates: the start point is the origin (or StartPt), the end point lies
// the arc's length to the right, and the arc bulges upwards (y grows down).

#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

// The elliptic arcs' shape factor: how far below the end points the centre
// of their ellipse lies, in arc heights.
constexpr float ArcEllipseShapeFactor = 0.4f;

struct TrecNvx4SymbolArcStyle {
    TNvx4SymbolArcShape Shape = assEllipseFill;
    TNvx4LineSymbolContinueStyle Continue = lscsFull;
};

// The arc's record, copied whole into and out of the symbol. Lengths,
// height and thickness are millimetres; bHorz, EndPtOffset and
// ArcRotateAngle_deg are kept for the record's readers, not for drawing.
struct TrecNvx4SymbolArc {
    bool bHorz = false;
    TGPPointF EndPtOffset;
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TrecNvx4ArcABCInfo ABCInfo;
    TrecNvx4SymbolArcStyle Style;
    float ArcLength_Full = 0;
    float ArcLength_LeftOrRight = 0;
    float ArcRotateAngle_deg = 0;
    float FArcHeight = 0;
    float FArcThickness = 0;

    // Default style, cleared ABC info, the document's default shape, whole,
    // every length 0.
    void SetToDefault();
    // A piece turns flat and loses its tuplet number and end mark; a whole
    // arc is at least 2 mm long, a piece at least 2 mm and its whole length
    // twice the piece's.
    void Check();
    // Check, then the height and thickness of the shape for ArcLength_Full.
    void GetArcHeightAndThicknessFromArcLength();
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    bool IsFill() const { return Style.Shape == assEllipseFill || Style.Shape == assFlatFill; }
    bool IsStroke() const { return !IsFill(); }
    bool IsEllipse() const { return Style.Shape == assEllipseFill || Style.Shape == assEllipseStroke; }
    bool IsFull() const { return Style.Continue == lscsFull; }
    bool IsLeft() const { return Style.Continue == lscsLeft; }
    bool IsRight() const { return Style.Continue == lscsRight; }
    bool ArrowStyleIsHide() const { return ABCInfo.ArrowStyleIsHide(); }
    // A whole arc with a tuplet number.
    bool WithTuplet() const { return IsFull() && ABCInfo.TupletNumber > 0; }
    // The piece's own length: ArcLength_Full for a whole arc.
    float GetDrawnLength() const { return IsFull() ? ArcLength_Full : ArcLength_LeftOrRight; }
};

class TNvx4SymbolArc : public TNvx4SymbolOf<TrecNvx4SymbolArc, sbstArc> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolArc(const TrecNvx4SymbolArc* APRec);
    ~TNvx4SymbolArc() override;

    // A whole arc of that length with what its start says.
    static std::unique_ptr<TNvx4SymbolArc> Create_Full(float AArcLength_Full, const TrecNvx4ArcABCInfo& AABCInfo,
                                                       TNvx4SymbolArcShape AShapeStyle);
    // The piece before a line end, of length AArcLength_Left. Its height
    // and thickness follow the whole arc's length, so that both pieces of
    // one arc match.
    static std::unique_ptr<TNvx4SymbolArc> Create_Left(float AArcLength_Full, float AArcLength_Left,
                                                       float AVertOffsetCoef, TNvx4SymbolArcShape AShapeStyle);
    // The piece after a line start; its reference point is its right end.
    static std::unique_ptr<TNvx4SymbolArc> Create_Right(float AArcLength_Full, float AArcLength_LeftOrRight,
                                                        float AVertOffsetCoef, TNvx4SymbolArcShape AShapeStyle);

    // ---- properties ----
    const TrecNvx4ArcABCInfo& GetABCInfo() const { return SymbolRec.ABCInfo; }
    int32_t GetTupletNumber() const { return SymbolRec.ABCInfo.TupletNumber; }
    bool GetIsForceVertLocation() const { return SymbolRec.ABCInfo.ExtraVertOffsetCoef != 0; }
    float GetExtraVertOffsetCoef() const { return SymbolRec.ABCInfo.ExtraVertOffsetCoef; }
    TNvx4LineSymbolContinueStyle GetContinue() const { return SymbolRec.Style.Continue; }
    bool GetIsFull() const { return SymbolRec.IsFull(); }
    bool GetIsLeft() const { return SymbolRec.IsLeft(); }
    bool GetIsRight() const { return SymbolRec.IsRight(); }
    bool GetArrowStyleIsHide() const { return SymbolRec.ArrowStyleIsHide(); }

    // ---- geometry (millimetres, the arc's own coordinates) ----
    // Height of the apex and thickness of the band (pen width of a stroke
    // shape) for an arc of that shape and whole length in the note style.
    static void GetArcHeightAndThickness(TNvx4SymbolArcShape ArcShape, float ArcLength_Full,
                                         const TrecNvx4NoteStyleIndex& NoteStyleIndex, float& ArcHeight,
                                         float& Thickness);
    // The arc without a tuplet number from (0, 0): one fill item, or one
    // solid stroke item of the arc's thickness.
    static TNvx4SymbolPathes CreatePathes_Arc_NoTuplet(const TrecNvx4SymbolArc& ARec);
    // A whole elliptic arc broken around its tuplet number: the two halves
    // and the number; nothing at all when the arc is too short for it.
    static TNvx4SymbolPathes CreatePathes_Arc_Ellispe_Full_WithTuplet(const TrecNvx4SymbolArc& ARec,
                                                                      const TGPPointF& StartPt,
                                                                      const TGPSizeF& ADigitSizeForTupletNumber,
                                                                      float ShapeFactor);
    // The number 1..99 in general digits of that size, top-left at Pt_LT,
    // sheared 11.3 degrees when italic; null (and a zero ABounds) outside.
    static IGPGraphicsPath CreatePath_TupletNumber(const TGPPointF& Pt_LT, int32_t TupletNumber,
                                                   const TGPSizeF& ADigitSizeForTupletNumber,
                                                   bool bTupletNumberIsItalic, TGPRectF& ABounds);

    // The end marks of a whole arc from (0, 0) by its arrow style, as fills
    // (arrowhead, dot, both, or a short line); none for a piece.
    static TNvx4SymbolPathes CreatePathes_EndMarks(const TrecNvx4SymbolArc& ARec);
    // End marks at the end point of a whole arc starting at StartPt, sized
    // by the arc's length in normal digit widths.
    static IGPGraphicsPath _CreateArrowPath_Fill(const TGPPointF& StartPt, float ArcLength_Full, bool bFourSide);
    // The arrowhead with its tip at APt_Tip, ASize long, pointing along
    // ADirection_deg; notched when bFourSide, else a triangle.
    static IGPGraphicsPath _CreateArrow(const TGPPointF& APt_Tip, float ASize, float ADirection_deg,
                                        bool bFourSide);
    static IGPGraphicsPath _CreateDot(const TGPPointF& StartPt, float ArcLength_Full, float ArcHeight);
    static IGPGraphicsPath _CreateHorzLine(const TGPPointF& StartPt, float ArcLength_Full);

    // ---- single lines from StartPt (length, height above StartPt) ----
    static IGPGraphicsPath CreatePath_Arc_Ellispe_Hair_Full(const TGPPointF& StartPt, float ArcLength,
                                                            float ArcHeight, float ShapeFactor);
    // The line of an elliptic arc of that length from its start over 0.8 of
    // its way to the top.
    static IGPGraphicsPath CreatePath_Arc_Ellispe_Hair_LeftHalf_UseForTuplet(const TGPPointF& StartPt,
                                                                             float ArcLength, float ArcHeight,
                                                                             float ShapeFactor);
    static IGPGraphicsPath CreatePath_Arc_Flat_Hair_Full(const TGPPointF& StartPt, float ArcLength, float ArcHeight);
    // The left corner of a flat line, then straight at its height up to
    // StartPt.X + APieceLength.
    static IGPGraphicsPath CreatePath_Arc_Flat_Hair_Left(const TGPPointF& StartPt, float APieceLength,
                                                         float ArcHeight);

    // ---- the drawn forms: the line alone for a stroke shape, else a band ----
    // T thick at the top, T/2 at the vertical end edges.
    static IGPGraphicsPath CreatePath_Arc_Ellispe_Full_NoTuplet(const TGPPointF& StartPt, float ArcLength,
                                                                float ArcHeight, float Thickness, float ShapeFactor,
                                                                bool bFill);
    // T thick throughout, vertically.
    static IGPGraphicsPath CreatePath_Arc_Flat_Full_NoTuplet(const TGPPointF& StartPt, float ArcLength,
                                                             float ArcHeight, float Thickness, bool bFill);
    static IGPGraphicsPath CreatePath_Arc_Flat_Left_NoTuplet(const TGPPointF& StartPt, float APieceLength,
                                                             float ArcHeight, float Thickness, bool bFill);
    // The left piece mirrored about EndPt.X: it spans EndPt.X - APieceLength
    // .. EndPt.X.
    static IGPGraphicsPath CreatePath_Arc_Flat_Right_NoTuplet(const TGPPointF& EndPt, float APieceLength,
                                                              float ArcHeight, float Thickness, bool bFill);

protected:
    // A whole arc without a tuplet number or a piece: from the record's
    // height and thickness; a tuplet arc: the ink of its elements.
    void CalcBounds(TGPRectF& ABounds) override;
    // Check, the arc's paths, then a whole arc's end marks as fills.
    void CreateElements() override;
    // An arc with the hidden arrow style is hidden, whatever its hide level.
    bool RecordHasOwnHided(bool& bHided) const override;
};
using PNvx4SymbolArc = std::unique_ptr<TNvx4SymbolArc>;
