#pragma once
// Pictures as 32-bit ARGB bitmaps, and their transparency (the page
// background picture of the document options).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QImage>

class TQkGDIPlusImage {
public:
    TQkGDIPlusImage() = delete;

    // A new 32-bit ARGB bitmap holding the picture; null for a missing picture.
    static IGPBitmap ConvertToBmp32(const QImage* AImage);
    // Sets every pixel's alpha to round(ATransparency x 255), or to 0 where
    // the pixel equals TransparentColor (opaque) when bUseTransparentColor;
    // false (nothing changed) for a null or non-32-bit-ARGB bitmap.
    static bool SetGpBitmapTransparency(const IGPBitmap& AGPBitmap, float ATransparency, bool bUseTransparentColor,
                                        TColor TransparentColor);
};
