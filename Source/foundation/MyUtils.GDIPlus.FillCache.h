#pragma once
// Small filled shapes that a score repeats hundreds of times (the digits,
// dots and accidentals of its notes) drawn from images: a shape is rendered
// once per colour and quarter-pixel position into a small image, which is
// copied wherever the same shape is filled again, instead of flattening and
// rasterising its curves on every draw. Shapes are recognised by their
// outline relative to their first point, in device pixels, so the same glyph
// at another place (or in another model after a recompile) finds its image.
//
// Only antialiased or aliased fills on raster surfaces (images, widgets)
// whose transform is a positive scale and a translation are served; printers,
// vector exports, rotated or sheared surfaces, other composition modes and
// opacities fill the path as before. A shape is put in the cache the second
// time it is seen, so one-off shapes cost no image. Each thread has a cache
// of its own.

#include "MyUtils.GDIPlus.Types.h"

class QPainter;
class TGPGraphicsPath;

class TGPFillCache {
public:
    TGPFillCache() = delete;

    // Fills APath with the solid AColor on APainter from the cache; false
    // when the cache does not serve this fill (the caller fills the path).
    static bool Fill(QPainter& APainter, const TGPGraphicsPath& APath, TGPColor AColor);
    // Turns the cache on or off for all threads (on at start); returns the
    // previous setting.
    static bool SetEnabled(bool AbEnabled);
    // Drops this thread's shapes and images.
    static void Clear();
    // The number of shapes this thread's cache holds an image of.
    static int32_t ImageCount();
};
