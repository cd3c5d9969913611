#pragma once
// The double buffer behind the score view: a screen-sized 32-bit memory
// bitmap with a graphics on it. All drawing goes to the bitmap; a repaint
// only copies the client rectangle to the screen. The widget that shows it
// lives in the editing window and forwards its size and paint events here
// (this layer uses no widgets).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <memory>

class TQkGDIPlusPaintBox {
public:
    // The bitmap is sized once: AScreenSize, or the primary screen's size
    // when empty (1920 x 1080 without a screen).
    explicit TQkGDIPlusPaintBox(QSize AScreenSize = QSize());
    ~TQkGDIPlusPaintBox();
    TQkGDIPlusPaintBox(const TQkGDIPlusPaintBox&) = delete;
    TQkGDIPlusPaintBox& operator=(const TQkGDIPlusPaintBox&) = delete;

    void SetClientSize(QSize AClientSize) { FClientSize = AClientSize; }
    QSize GetClientSize() const { return FClientSize; }

    // Copies the client rectangle of the bitmap to the same rectangle of
    // ACanvas (the painter of the control's paint event).
    void UpdateToScreen(QPainter* ACanvas) const;
    // The client rectangle in world units of MemBitmapGraphics.
    TGPRectF GetWorldRect() const;

    std::unique_ptr<QImage> MemBitmap;
    IGPGraphics MemBitmapGraphics;
    // The bitmap's painter, for drawing in pixels.
    QPainter* MemBitmapCanvas = nullptr;

private:
    QSize FClientSize;
};
