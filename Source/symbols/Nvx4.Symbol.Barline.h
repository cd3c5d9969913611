#pragma once
// The barline symbol, in its eight styles (plain, repeat start, repeat end,
// final, double, dashed, repeat on both sides, and an invisible barline that
// only takes room), with the volta that opens at it; and the accompaniment
// marker, the round bracket that opens or closes an accompaniment passage.
// Both are basic symbols of a voice, made from what the voice's text reads.
//
// Geometry in millimetres from the symbol's reference point, y growing
// downwards, with W and H the digit width and height of the symbol's note
// style: the digit stands on y = 0, its top at y = -H.

#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.Symbol.Common.h"

#include <cstdint>
#include <memory>

// The parts of a barline an edit may change, and a set of them (bit i for
// part i).
enum TNvx4SymbolElementEditType_Barline : uint8_t { seetbBarlineStyle, seetbControlOptions, seetbFangZi };
using TNvx4SymbolElementEditTypes_Barline = uint8_t;

class TNvx4SymbolBarline : public TNvx4SymbolOf<TrecNvx4SymbolBarline, sbstBarline> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolBarline(const TrecNvx4SymbolBarline* APRec);
    ~TNvx4SymbolBarline() override;

    TNvx4BarlineStyle GetStyle() const { return SymbolRec.BarlineStyle; }
    // Stores the style and marks the symbol for update.
    void SetStyle(TNvx4BarlineStyle AValue);
    // Horizontal offsets, in digit widths, where a volta bracket starts or
    // ends at this barline: in general (X0) and in the bracket's two variants.
    float GetFangZiOffsetCoefX0() const;
    float GetFangZiOffsetCoefX1() const;
    float GetFangZiOffsetCoefX2() const;
    // Whether a volta may end here: a repeat end, final, double or
    // both-sided barline, and a repeat start when the application allows
    // more kinds.
    bool CanEndWithFangZi() const;
    bool IsRightRepeat() const { return GetStyle() == blsRepeatEnd; }

    // The barline's path (null with bOnlyCalc or for the invisible style) and
    // its bounds, the union of every line and dot drawn (for the dashed and
    // invisible styles the plain line's rectangle). With bScript the lines
    // and dots are the music font's hand-drawn strokes in the same places.
    static IGPGraphicsPath CreatePath_Barline(const TrecNvx4SymbolBarline* APSymbolRec, TGPRectF& Bounds,
                                              bool bOnlyCalc, bool bScript);

protected:
    // The bounds of the plain-drawn barline.
    void CalcBounds(TGPRectF& ABounds) override;
    // One filled element, hand-drawn when the document's digits are.
    void CreateElements() override;
};
using PNvx4SymbolBarline = std::unique_ptr<TNvx4SymbolBarline>;

class TNvx4SymbolAccompMarker : public TNvx4SymbolOf<TrecNvx4SymbolAccompMarker, sbstAccompMarker> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolAccompMarker(const TrecNvx4SymbolAccompMarker* APRec);
    ~TNvx4SymbolAccompMarker() override;

    bool IsStart() const { return SymbolRec.aType == sctStart; }
    bool IsEnd() const { return SymbolRec.aType == sctEnd; }

    // The bracket glyph, 0.5 W x 1.4 H times the scale, centred on the
    // digit's middle; an end marker is the start's path mirrored about x = 0
    // with the start's bounds. With bOnlyCalc only the bounds.
    static void CreatePath_AccompMarker(const TrecNvx4SymbolAccompMarker* APSymbolRec, TGPRectF& Bounds,
                                        IGPGraphicsPath& Path, bool bOnlyCalc);

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
};
using PNvx4SymbolAccompMarker = std::unique_ptr<TNvx4SymbolAccompMarker>;

// The marker's path as fill items, and its bounds.
TNvx4SymbolPathes SymbolAccompMarker_GetPathes(const TrecNvx4SymbolAccompMarker& ARec);
TGPRectF SymbolAccompMarker_GetBounds(const TrecNvx4SymbolAccompMarker& ARec);

// The barline of a voice: none unless Info holds one. The symbol carries the
// volta that opens at it.
PNvx4SymbolBarline ABC_CreateSymbol_Barline(const TrecNvx4ABCParseInfo_Barline& Info);
// The accompaniment marker of a voice at scale 1: none unless Info holds one.
PNvx4SymbolAccompMarker ABC_CreateSymbol_AccompMarker(const TrecNvx4ABCParseInfo_AccompMarker& Info);
