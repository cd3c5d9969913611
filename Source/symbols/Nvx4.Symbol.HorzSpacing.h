#pragma once
// The automatic advance widths of a voice's symbols, which the score's
// voice and the voice of an attached branch space alike: the coefficient a
// symbol takes from its duration and the room it and its successor need,
// and the rules that let an accompaniment marker sit close to its
// neighbours. Coefficients are in digit widths of the symbol's note style.

#include "Nvx4.Symbol.Common.h"

// The automatic coefficient of the symbol AInfo was filled from: at least
// the room up to the next symbol and its duration's coefficient, with the
// document's least gaps between notes, barlines and other kinds (0.6 of a
// gap before a note with an accidental or grace notes); 0 for a return and
// an empty record.
float HorzSpacing_AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& AInfo);

// After an unlocked accompaniment marker got its automatic coefficient:
// an end marker after an unlocked note of at most a quarter takes the
// note's room beyond its right width and a half-digit gap (at least 0.3
// itself); with the compact marker gap of the document, the marker and an
// unlocked APrevious each give up 0.25, the marker keeping its next
// symbol's left width and 0.3. APrevious and ANext may be null; any other
// symbol than a marker is left alone.
void HorzSpacing_AdjustAccompMarkerAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& AMarker, const TNvx4Symbol* ANext);

// ASymbol's automatic coefficient (HorzSpacing_AutoGetAWCoef from it and
// ANext), then the marker rules with APrevious and ANext.
void HorzSpacing_AutoSetAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& ASymbol, TNvx4Symbol* ANext);
// The same with AInfo filled from ASymbol and ANext before.
void HorzSpacing_AutoSetAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& ASymbol, TNvx4Symbol* ANext,
                               const TrecNvx4HorzSpacingInfoForGetAW& AInfo);
