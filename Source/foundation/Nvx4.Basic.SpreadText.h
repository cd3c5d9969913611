#pragma once
// Letter-spaced text: a line whose characters are moved apart evenly so that
// it fills a required width, and a block of such lines one under the other
// at the line spacing of a font usage, every line spread to the width of
// the block. Title names and scatter texts are drawn this way.
//
// Texts are drawn in the font of a usage of the music font and measured on
// the current drawing target; without a target nothing is measured or drawn
// (zero bounds, no path).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

// AText with its top-left at Pt_LT. A text of two or more characters that is
// narrower than AWidth is spread: character i moves right by
// i x (AWidth - natural width) / (characters - 1), and the bounds are AWidth
// wide. A single character or a text already as wide is drawn as it is.
// With bOnlyCalc only the bounds.
IGPGraphicsPath SpreadText_CreatePath_Line(TNvx4FontUsage AFontUsage, const QString& AText, const TGPPointF& Pt_LT,
                                           float AWidth, TGPRectF& Bounds, bool bOnlyCalc);

// The lines one under the other from Pt_LT at the usage's line spacing,
// every line spread to the block width: the widest natural line, and at
// least AMinWidth. Bounds: the block, that wide, from the top of the first
// line to the bottom of the last.
IGPGraphicsPath TitleBlock_CreatePath_MultiLineText(const QStringList& ALines, TNvx4FontUsage AFontUsage,
                                                    float AMinWidth, const TGPPointF& Pt_LT, TGPRectF& Bounds,
                                                    bool bOnlyCalc);
