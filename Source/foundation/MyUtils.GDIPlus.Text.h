#pragma once
// Single-line texts measured and drawn with one shared typographic string
// format (no extra space around the text), and placed by the box they
// measure, anchored at a reference point by one of the 15 TTextRectPos
// anchors.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"

#include <QPainter>
#include <QString>

class TQkGDIPlusText {
public:
    TQkGDIPlusText() = delete;

    // The shared typographic format, made on first use; its alignment stays near.
    static const IGPStringFormat& StringFormatGenericTypographic();

    // Draws Text with its layout box's top-left at Pt_LT; with bDrawBounds
    // also a red frame, baseline and descent line.
    static void DrawStringAtLT(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                               const TGPPointF& Pt_LT, TGPColor Color, bool bDrawBounds = false);
    static TGPRectF MeasureStringAtLT(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                      const TGPPointF& Pt_LT);
    // The layout box placed so that its anchor RefPtPos lies on RefPt; the
    // zero rectangle without a graphics or font, or when the graphics' page
    // unit is not the font's unit.
    static TGPRectF MeasureStringAtPos(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                       const TGPPointF& RefPt, TTextRectPos RefPtPos,
                                       const IGPFontFamily& AFontFamily = nullptr);
    // Bounds of the characters in TextRange of Text laid out at Pt_LT (an em
    // dash is measured as wide as U+6211).
    static TGPRectF MeasureStringRange(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                       const TGPPointF& Pt_LT, const TQkRange& TextRange);
    static float GetStringWidth(const IGPGraphics& g, const QString& Text, const IGPFont& Font);
    // Draws Text on a framework canvas (a painter) in the canvas's font,
    // antialiased, at a pixel position.
    static void DrawStringAtLT_FromVcl(QPainter* ACanvas, TGPColor AColor, const QString& Text, const TPoint& Pt_LT);
};
