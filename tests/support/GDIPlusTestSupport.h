#pragma once
// Offscreen rendering helpers for the drawing tests: a white canvas, a
// surface in millimetres on it, probes of the inked pixels, and path
// bounds compared within a tolerance.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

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

// A path's bounds; the zero rectangle without a path.
inline TGPRectF PathBounds(const IGPGraphicsPath& APath)
{
    return APath ? APath->GetBounds() : TGPRectF();
}

// Each field of A within AEps of B's; AWhat names the comparison in a failure.
inline void ExpectRectNear(const TGPRectF& A, const TGPRectF& B, float AEps = 1e-3f, const QString& AWhat = {})
{
    SCOPED_TRACE(AWhat.toStdString());
    EXPECT_NEAR(A.X, B.X, AEps);
    EXPECT_NEAR(A.Y, B.Y, AEps);
    EXPECT_NEAR(A.Width, B.Width, AEps);
    EXPECT_NEAR(A.Height, B.Height, AEps);
}
