#pragma once
// The lines and simple shapes that texts and attached brackets draw: solid,
// dashed and dotted lines (with arrows), the repeat-without-count sign, the
// curly brace, the horizontal waves and the wave line with its ornaments,
// the brackets with a text in their line, the general lines that choose one
// of these, rectangles, ellipses and arcs.
//
// Each builder takes the digit size it is scaled by (ADigitSize: the normal
// note style's digit, W wide and H high), the start point P (the top-left of
// the figure unless said otherwise; horizontal figures run right from it),
// its length or size and options, and bOnlyCalc. It returns the figure's
// path (null when bOnlyCalc or when the figure is empty), to be filled in the
// alternate mode, and sets ABounds to the figure's rectangle. Strokes are
// t = 0.07 H thick. Millimetres, y down.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// A bar of length L (bVert: a vertical bar 0.1 W wide); with an arrow
// always horizontal, ending in a full head, or with bSingleSide a single
// barb rising towards the start.
IGPGraphicsPath LineShape_CreatePath_SolidLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                               bool bVert, bool bSingleSide, bool bArrow, TGPRectF& ABounds,
                                               bool bOnlyCalc);
// Dashes of 0.6 W spread evenly over the length, the first at the start and
// the last at the end; with an arrow a head at the end.
IGPGraphicsPath LineShape_CreatePath_DashedLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                bool bArrow, TGPRectF& ABounds, bool bOnlyCalc);
// Dots of 0.14 H about half a digit width apart, at least two, the first
// and the last at the ends.
IGPGraphicsPath LineShape_CreatePath_DottedLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                TGPRectF& ABounds, bool bOnlyCalc);
// Two rings between two corner strokes, the length between the strokes.
IGPGraphicsPath LineShape_CreatePath_RepeatNoCount(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                   TGPRectF& ABounds, bool bOnlyCalc);
// A horizontal curly brace H high, its tip up in the middle.
IGPGraphicsPath LineShape_CreatePath_DaKuoHao(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              TGPRectF& ABounds, bool bOnlyCalc);
// The wave glyph of the type (0 and 5 up the plain wave; 1..4 the other
// four) repeated and stretched to the length exactly.
IGPGraphicsPath LineShape_CreatePath_HorzWave(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              int32_t AWaveType, TGPRectF& ABounds, bool bOnlyCalc);
// A horizontal wave with a ring or the tr glyph before it and an arrow
// head after it; bVert turns the figure to run down from P.
IGPGraphicsPath LineShape_CreatePath_WaveLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              int32_t AWaveType, bool bRing, bool bTr, bool bArrow, bool bVert,
                                              TGPRectF& ABounds, bool bOnlyCalc);
// A dashed or solid line with hooks hanging from its ends and a text (at
// 0.8 of the normal text font) breaking it; a text starting with "H:" keeps
// its room without being shown. bDown turns the line and hooks upside down.
IGPGraphicsPath LineShape_CreatePath_DashedBracket(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                   const QString& AText, TNvx4FangZiTextPos ATextPos, bool bLeftHook,
                                                   bool bRightHook, bool bDown, TGPRectF& ABounds, bool bOnlyCalc);
IGPGraphicsPath LineShape_CreatePath_SolidBracket(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                  const QString& AText, TNvx4FangZiTextPos ATextPos, bool bLeftHook,
                                                  bool bRightHook, bool bDown, TGPRectF& ABounds, bool bOnlyCalc);
// The figure of a general line type. The solid line and the wave lines
// take bVert; the bracket types take the hooks, text, text position and
// bDown; the other figures are always horizontal.
IGPGraphicsPath LineShape_CreatePath_GeneralLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                 TNvx4GeneralLineType AType, bool bVert, bool bDown,
                                                 TNvx4FangZiTextPos ATextPos, const QString& AText, bool bLeftHook,
                                                 bool bRightHook, TGPRectF& ABounds, bool bOnlyCalc);
// A filled rectangle (or the ellipse in it) of that size; nothing and an
// empty rectangle when a side is not above 0. Overlay elements are such a
// rectangle too; whether a shape is stroked or dashed is its owner's choice.
IGPGraphicsPath LineShape_CreatePath_Rectangle(const TGPPointF& APt, float AWidth, float AHeight, TGPRectF& ABounds,
                                               bool bOnlyCalc);
IGPGraphicsPath LineShape_CreatePath_Ellipse(const TGPPointF& APt, float AWidth, float AHeight, TGPRectF& ABounds,
                                             bool bOnlyCalc);
// A whole arc of that length starting at P in arc style 0..9 (0..4 the
// elliptic band, 5..9 the flat one, each without an end mark, then with an
// arrow, a dot, both, a line; any other style is 0); nothing for a length
// not above 0. ABounds is the arc's band.
IGPGraphicsPath LineShape_CreatePath_Arc(const TGPPointF& APt, float ALength, int32_t AStyle, TGPRectF& ABounds,
                                         bool bOnlyCalc);
