/*
 * Keeps an off-screen bitmap sized once at construction, gives drawing code a graphics and a raw
 * painter on it, and copies the client part to another painter on repaint. Graphics and painter
 * both work on the bitmap's memory, so the bitmap is made first and freed last.
 */
#include "MyUtils.GDIPlusPaintBox.h"

#include "MyUtils.GDIPlus.Transform.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

float ScreenDpi(bool bHorizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return static_cast<float>(bHorizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

} // namespace

TQkGDIPlusPaintBox::TQkGDIPlusPaintBox(QSize AScreenSize)
{
    const QSize size = AScreenSize.isEmpty() ? ScreenSize() : AScreenSize;
    MemBitmap = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
    MemBitmap->fill(Qt::white);
    MemBitmapGraphics = TGPGraphics::FromImage(MemBitmap.get(), ScreenDpi(true), ScreenDpi(false));
    MemBitmapCanvas = MemBitmapGraphics ? MemBitmapGraphics->GetPainter() : nullptr;
    FClientSize = size;
}

TQkGDIPlusPaintBox::~TQkGDIPlusPaintBox()
{
    // Someone still holds the graphics: its painter must let go of the
    // bitmap before the bitmap is freed.
    if (MemBitmapCanvas && MemBitmapCanvas->isActive() && MemBitmapGraphics.use_count() > 1)
        MemBitmapCanvas->end();
    MemBitmapCanvas = nullptr;
    MemBitmapGraphics.reset();
    MemBitmap.reset();
}

void TQkGDIPlusPaintBox::UpdateToScreen(QPainter* ACanvas) const
{
    if (!ACanvas || !MemBitmap)
        return;
    const QRect client(QPoint(0, 0), FClientSize);
    // Source and target are the same rectangle, so the call itself asks for no scaling.
    ACanvas->drawImage(client, *MemBitmap, client);
}

TGPRectF TQkGDIPlusPaintBox::GetWorldRect() const
{
    const TGPRectF client(0, 0, static_cast<float>(FClientSize.width()), static_cast<float>(FClientSize.height()));
    // The answer depends on the graphics' current transform, so the same client size gives another
    // world rectangle after a zoom or an offset change.
    return TQkGDIPlusTransform::DeviceToWorld_Rect(MemBitmapGraphics, client);
}
