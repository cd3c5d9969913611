/*
 * Turns Qt images into 32-bit ARGB bitmaps and rewrites the alpha channel of such bitmaps in
 * place, pixel by pixel.
 */
#include "MyUtils.GDIPlus.Image.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.Math.h"

#include <algorithm>

IGPBitmap TQkGDIPlusImage::ConvertToBmp32(const QImage* AImage)
{
    if (!AImage || AImage->isNull())
        return nullptr;
    return TGPBitmap::FromImage(AImage->convertToFormat(QImage::Format_ARGB32));
}

bool TQkGDIPlusImage::SetGpBitmapTransparency(const IGPBitmap& AGPBitmap, float ATransparency,
                                              bool bUseTransparentColor, TColor TransparentColor)
{
    if (!AGPBitmap || AGPBitmap->GetPixelFormat() != PixelFormat32bppARGB)
        return false;
    // Clamping keeps out-of-range input inside one byte before the shift: 2.0 gives 510, then 255,
    // then 0xFF000000.
    const auto alpha = static_cast<TGPColor>(std::clamp<int64_t>(Round(ATransparency * 255.0), 0, 255)) << 24;
    const TGPColor key = TQkGDIPlusCommon::VCLColorToGPColor(TransparentColor);
    QImage& image = AGPBitmap->GetImage();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<TGPColor*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const TGPColor rgb = line[x] & 0x00FFFFFFu;
            // The key is compared with the old pixel including its alpha, so this must happen
            // before the new alpha is put in.
            line[x] = bUseTransparentColor && line[x] == key ? rgb : (rgb | alpha);
        }
    }
    return true;
}
