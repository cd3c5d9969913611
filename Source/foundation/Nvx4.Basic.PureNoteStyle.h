#pragma once
// Note styles: the sizes of a numbered note's parts (digit, accidental,
// octave dots, underlines, right dots and right lines), as multiples of the
// digit height H unless said otherwise. One global table of 8 main styles x
// 8 sub styles, rebuilt from the document options whenever they change;
// every symbol looks its style up by TrecNvx4NoteStyleIndex.
//
// Lengths are millimetres; y grows downwards; a note's digit stands on y = 0
// with its top at y = -H, centred on x = 0.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Types.h"

#include <cstdint>

struct TrecNvx4PureNoteStyle {
    TNvx4DigitFace DigitFace = dfFace0;
    float DigitHeight = 0;
    // Digit width / H.
    float DigitWHRatio = 0;
    bool bItalic = false;
    float AccidentalHeightCoef = 0;
    // Accidental width / accidental height.
    float AccidentalWHRatio = 0;
    // X in digit widths, Y in digit heights.
    TGPPointF AccidentalPosCoef;
    float OctaveDotSizeCoef = 0;
    // Between the centres of stacked octave dots.
    float OctaveDotsGapCoef = 0;
    float OctaveDotHigh_Digit_GapCoef = 0;
    float OctaveDotLow_Digit_GapCoef = 0;
    // Thickness of an underline.
    float UnderLineHeightCoef = 0;
    // In digit widths.
    float UnderLineWidthCoef = 0;
    // Between the centres of stacked underlines.
    float UnderLinesGapCoef = 0;
    // From the digit's baseline to the centre of the first underline.
    float UnderLine_Digit_GapCoef = 0;
    float UnderLine_OctaveDotLow_GapCoef = 0;
    float RightDotSizeCoef = 0;
    // Centre of the first right dot; X in digit widths, Y in digit heights.
    TGPPointF RightDotPosCoef;
    // Between right-dot centres.
    float RightDotsGapCoef = 0;
    // Thickness of a right line.
    float RightLineHeightCoef = 0;
    // Length of a right line, in digit widths.
    float RightLineWidthCoef = 0;
    float RightLinesGapCoef = 0;

    TNvx4DigitFace GetDigitFace() const { return DigitFace; }
    bool GetbItalic() const { return bItalic; }
    float GetDigitHeight() const { return DigitHeight; }
    float GetDigitWidth() const { return DigitHeight * DigitWHRatio; }
    TGPSizeF GetDigitSize() const { return {GetDigitWidth(), DigitHeight}; }
    float GetAccidentalHeight() const { return DigitHeight * AccidentalHeightCoef; }
    float GetAccidentalWidth() const { return GetAccidentalHeight() * AccidentalWHRatio; }
    TGPPointF GetAccidentalPos() const;
    float GetOctaveDotSize() const { return DigitHeight * OctaveDotSizeCoef; }
    float GetOctaveDotsGap() const { return DigitHeight * OctaveDotsGapCoef; }
    float GetOctaveDotHigh_Digit_Gap() const { return DigitHeight * OctaveDotHigh_Digit_GapCoef; }
    float GetOctaveDotLow_Digit_Gap() const { return DigitHeight * OctaveDotLow_Digit_GapCoef; }
    float GetUnderLineHeight() const { return DigitHeight * UnderLineHeightCoef; }
    float GetUnderLineWidth() const { return GetDigitWidth() * UnderLineWidthCoef; }
    float GetUnderLinesGap() const { return DigitHeight * UnderLinesGapCoef; }
    float GetUnderLine_Digit_Gap() const { return DigitHeight * UnderLine_Digit_GapCoef; }
    float GetUnderLine_OctaveDotLow_Gap() const { return DigitHeight * UnderLine_OctaveDotLow_GapCoef; }
    float GetRightDotSize() const { return DigitHeight * RightDotSizeCoef; }
    TGPPointF GetRightDotPos() const;
    float GetRightDotsGap() const { return DigitHeight * RightDotsGapCoef; }
    float GetRightDotsGapCoef() const { return RightDotsGapCoef; }
    float GetRightLineHeight() const { return DigitHeight * RightLineHeightCoef; }
    float GetRightLineWidth() const { return GetDigitWidth() * RightLineWidthCoef; }
    // The right lines lie at the digit's middle height.
    float GetRightLineY() const { return -DigitHeight / 2; }

    // Octave dot AIndex above the digit; dot 0 is nearest to it.
    TGPRectF GetBounds_OctaveDotHigh(int32_t AIndex) const;
    // Octave dot AIndex below the digit, below the lowest of UnderlineCount underlines.
    TGPRectF GetBounds_OctaveDotLow(int32_t AIndex, int32_t UnderlineCount) const;
    TGPRectF GetBounds_RightDot(int32_t AIndex) const;
    // Underline AIndex; with right dots it runs on under the last of them.
    TGPRectF GetBounds_Underline(int32_t AIndex, int32_t RightDotCount) const;
};

// The table record (read only; not to be kept across a rebuild). An index
// above 7 throws EAssertionFailed.
const TrecNvx4PureNoteStyle* GetPureNoteStylePtr_FromStyles(TNvx4NoteMainStyle AMainStyle,
                                                            TNvx4NoteSubStyle ASubStyle);
// The main style with the chord sub style of the document options.
const TrecNvx4PureNoteStyle* GetPureNoteStylePtr_Chord(TNvx4NoteMainStyle AMainStyle);
// Rebuilds the whole table from the global document options.
void RebuildPureNoteStyles();
