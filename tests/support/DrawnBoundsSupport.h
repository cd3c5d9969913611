#pragma once
// Where a drawing really puts ink, in millimetres: the drawing is rendered
// offscreen over an area of the page and the inked pixels are measured, so
// that tests can hold a figure's ink against the bounds it claims; and the
// containment test that goes with it (ExpectRectNear is in
// GDIPlusTestSupport.h, for the foundation's tests as well).

#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Symbol.Common.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The ink that ADraw leaves inside AArea (mm), rendered at ADpi; the zero
// rectangle when there is none.
inline TGPRectF InkBoxMillimetres(const std::function<void(const IGPGraphics&)>& ADraw, const TGPRectF& AArea,
                                  float ADpi = 600)
{
    const double pxPerMm = ADpi / 25.4;
    QImage image = MakeWhiteCanvas(static_cast<int>(std::ceil(AArea.Width * pxPerMm)),
                                   static_cast<int>(std::ceil(AArea.Height * pxPerMm)));
    {
        const IGPGraphics g = MakeMillimetreGraphics(image, ADpi);
        g->TranslateTransform(-AArea.X, -AArea.Y);
        ADraw(g);
    }
    const QRect ink = InkBounds(image);
    if (ink.isEmpty())
        return {};
    return TGPRectF(static_cast<float>(ink.x() / pxPerMm + AArea.X), static_cast<float>(ink.y() / pxPerMm + AArea.Y),
                    static_cast<float>(ink.width() / pxPerMm), static_cast<float>(ink.height() / pxPerMm));
}

// The ink of a filled path.
inline TGPRectF InkBoxOfPath(const IGPGraphicsPath& APath, const TGPRectF& AArea, float ADpi = 600)
{
    return InkBoxMillimetres(
        [&](const IGPGraphics& g) {
            if (APath)
                g->FillPath(TGPBrush::CreateSolid(aclBlack), APath);
        },
        AArea, ADpi);
}

// The ink of a symbol's elements in black, at its reference point.
inline TGPRectF InkBoxOfSymbol(const TNvx4Symbol& ASymbol, const TGPRectF& AArea, float ADpi = 600)
{
    return InkBoxMillimetres(
        [&](const IGPGraphics& g) {
            for (int32_t i = 0; i < ASymbol.ElementsCount(); ++i)
                ASymbol.ReadElement(i).Draw(g, aclBlack);
        },
        AArea, ADpi);
}

// AInner lies in AOuter, give or take ATolerance on every side.
inline bool RectLiesWithin(const TGPRectF& AInner, const TGPRectF& AOuter, float ATolerance)
{
    return AInner.X >= AOuter.X - ATolerance && AInner.Y >= AOuter.Y - ATolerance &&
           AInner.GetRight() <= AOuter.GetRight() + ATolerance &&
           AInner.GetBottom() <= AOuter.GetBottom() + ATolerance;
}
