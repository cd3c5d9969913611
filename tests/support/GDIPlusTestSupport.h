#pragma once
// Offscreen rendering helpers for the drawing tests: a white canvas, a
// surface in millimetres on it, and probes of the inked pixels.

#include "MyUtils.GDIPlus.Graphics.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <functional>

inline QImage MakeWhiteCanvas(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Page unit millimetre at ADpi with page scale AZoom.
inline IGPGraphics MakeMillimetreGraphics(QImage& AImage, float ADpi, float AZoom = 1.0f, bool bAntialias = true)
{
    IGPGraphics g = TGPGraphics::FromImage(&AImage, ADpi, ADpi);
    g->SetPageUnit(UnitMillimeter);
    g->SetPageScale(AZoom);
    g->SetSmoothingMode(bAntialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    return g;
}

// A pixel noticeably darker than white.
inline bool IsInk(QRgb APixel)
{
    return qGray(APixel) < 200;
}

inline QRect InkBounds(const QImage& AImage, const std::function<bool(QRgb)>& AIsInk = IsInk)
{
    QRect bounds;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AIsInk(AImage.pixel(x, y)))
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

// Number of separate inked runs among the pixels APixelAt(i), i from AFrom to ATo.
template <typename TPixelAt>
int CountInkRunsAlong(int AFrom, int ATo, TPixelAt APixelAt)
{
    int runs = 0;
    bool bIn = false;
    for (int i = AFrom; i <= ATo; ++i) {
        const bool bInk = IsInk(APixelAt(i));
        if (bInk && !bIn)
            ++runs;
        bIn = bInk;
    }
    return runs;
}

// Number of separate inked runs along one row.
inline int CountInkRuns(const QImage& AImage, int ARow)
{
    return CountInkRunsAlong(0, AImage.width() - 1, [&](int x) { return AImage.pixel(x, ARow); });
}

// Number of separate inked runs down one column, between two rows (inclusive).
inline int CountInkRunsInColumn(const QImage& AImage, int AColumn, int AFromRow, int AToRow)
{
    return CountInkRunsAlong(std::max(AFromRow, 0), std::min(AToRow, AImage.height() - 1),
                             [&](int y) { return AImage.pixel(AColumn, y); });
}
