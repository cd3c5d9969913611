#pragma once
// The meter symbol of a voice: the numerator above a short horizontal line
// and the denominator below it, or the free-meter glyph for 0/x, drawn with
// the core font's meter digits at the size of the symbol's note-style digit.
// The line's left end is at the reference point and the line lies on the
// middle of the digit height. Also the factory that makes a meter symbol
// from a meter read in a voice.

#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

class TNvx4SymbolMeter : public TNvx4SymbolOf<TrecNvx4SymbolMeter, sbstMeter> {
public:
    // Copies the record (a default one, 4/4, for nullptr).
    explicit TNvx4SymbolMeter(const TrecNvx4SymbolMeter* APRec);
    ~TNvx4SymbolMeter() override;

    const TrecNvx4Meter& GetMeter() const { return SymbolRec.Meter; }

    // The meter's path and bounds at the record's style and scale, and the
    // centre line of the digit height (CenterY). Nothing (no path, zero
    // bounds, CenterY untouched) when a number lies outside 0..99. Two
    // numerator digits widen the line; the denominator never does. With
    // bOnlyCalc only the bounds and CenterY.
    static void CreatePath_Meter(const TrecNvx4SymbolMeter* APSymbolRec, TGPRectF& Bounds, float& CenterY,
                                 IGPGraphicsPath& Path, bool bOnlyCalc);

protected:
    // The meter's bounds, unscaled by the application's key-and-meter scale.
    void CalcBounds(TGPRectF& ABounds) override;
    // One fill element.
    void CreateElements() override;
};
using PNvx4SymbolMeter = std::unique_ptr<TNvx4SymbolMeter>;

// The layout bounds of a meter record: its geometry without the
// application's key-and-meter scale, so that the layout does not grow with it.
TGPRectF SymbolMeter_GetBounds(const TrecNvx4SymbolMeter& ARec);
// The meter's path scaled by the application's key-and-meter scale about
// the start of its centre line, as one fill item.
TNvx4SymbolPathes SymbolMeter_GetPathes(const TrecNvx4SymbolMeter& ARec);

// The meter of a voice: none unless Info holds a meter; the symbol gets the
// parsed record at scale 1.
PNvx4SymbolMeter ABC_CreateSymbol_Meter(const TrecNvx4ABCParseInfo_Meter& Info);
