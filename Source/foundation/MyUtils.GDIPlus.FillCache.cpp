#include "MyUtils.GDIPlus.FillCache.h"

#include "MyUtils.GDIPlus.Graphics.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// A shape larger than this (in device pixels from its first point) is no
// glyph; filling it directly costs no more than rendering it.
constexpr double MaxShapeExtent = 96.0;
constexpr size_t MaxShapePoints = 600;
// Outlines that differ by less than 1/64 pixel count as the same shape.
constexpr double OutlineQuantum = 64.0;
// Positions are rounded to a quarter pixel, as glyph caches of text do.
constexpr int PhaseSteps = 4;
// Room around the outline's control points for antialiased edges.
constexpr int ImageMargin = 2;
// Device positions beyond this are never cached (see Fill).
constexpr double MaxDevicePosition = 1.0e8;
// Beyond these the cache starts afresh (a zoom change leaves old sizes behind).
constexpr size_t MaxEntries = 20000;
constexpr qsizetype MaxImageBytes = 48 * 1024 * 1024;

std::atomic<bool> GEnabled{true};

struct TEntry {
    QImage Image;
    QPoint Offset; // of the image's top-left from the shape's whole-pixel position
};

struct TCache {
    std::unordered_map<std::string, TEntry> Entries;
    qsizetype ImageBytes = 0;
    int32_t Images = 0;

    void Clear()
    {
        Entries.clear();
        ImageBytes = 0;
        Images = 0;
    }
};

TCache& ThreadCache()
{
    thread_local TCache cache;
    return cache;
}

// The painter state the cache reproduces exactly: a raster device at one
// device pixel per pixel, plain source-over painting, no view transform and a
// world transform of a positive scale and a translation.
bool PainterServed(const QPainter& APainter)
{
    const QPaintEngine* engine = APainter.paintEngine();
    const QPaintDevice* device = APainter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devicePixelRatio() != 1.0)
        return false;
    if (APainter.compositionMode() != QPainter::CompositionMode_SourceOver || APainter.opacity() != 1.0 ||
        APainter.viewTransformEnabled() || !APainter.worldMatrixEnabled())
        return false;
    const QTransform& t = APainter.worldTransform();
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
}

// Writes AValue's bytes at AOut and moves past them.
template <typename T>
void PutRaw(char*& AOut, const T& AValue)
{
    std::memcpy(AOut, &AValue, sizeof(T));
    AOut += sizeof(T);
}

// A device-pixel offset in steps of the outline quantum.
int32_t Quantize(double APixels)
{
    const double steps = APixels * OutlineQuantum;
    return static_cast<int32_t>(steps >= 0 ? steps + 0.5 : steps - 0.5);
}

struct TPlacement {
    int WholeX = 0, WholeY = 0; // the first point's device pixel
    int PhaseX = 0, PhaseY = 0; // its quarter-pixel position inside it
};

void SplitPosition(double ADevice, int& AWhole, int& APhase)
{
    const double whole = std::floor(ADevice);
    int phase = static_cast<int>(std::lround((ADevice - whole) * PhaseSteps));
    AWhole = static_cast<int>(whole);
    if (phase == PhaseSteps) {
        phase = 0;
        ++AWhole;
    }
    APhase = phase;
}

// The shape's key (outline relative to the first point in device pixels,
// point types, fill rule, antialiasing, colour, phase) and its control-point
// bounds; false for a shape the cache does not take.
bool BuildKey(const TGPGraphicsPath& APath, const QTransform& T, bool bAntialias, TGPColor AColor,
              const TPlacement& APlace, std::string& AKey, QRectF& ABounds)
{
    const auto& points = APath.GetPathPoints();
    const auto& types = APath.GetPathTypes();
    const size_t n = points.size();
    constexpr size_t HeaderBytes = 4 + sizeof(TGPColor);
    constexpr size_t PointBytes = 2 * sizeof(int32_t) + sizeof(uint8_t);
    AKey.resize(HeaderBytes + n * PointBytes);
    char* out = AKey.data();
    PutRaw(out, static_cast<uint8_t>(APath.GetFillMode()));
    PutRaw(out, static_cast<uint8_t>(bAntialias));
    PutRaw(out, static_cast<uint8_t>(APlace.PhaseX));
    PutRaw(out, static_cast<uint8_t>(APlace.PhaseY));
    PutRaw(out, AColor);
    const double sx = T.m11(), sy = T.m22();
    const double rx = points[0].X, ry = points[0].Y;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = (points[i].X - rx) * sx;
        const double y = (points[i].Y - ry) * sy;
        if (!(std::abs(x) <= MaxShapeExtent && std::abs(y) <= MaxShapeExtent))
            return false;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        PutRaw(out, Quantize(x));
        PutRaw(out, Quantize(y));
        PutRaw(out, types[i]);
    }
    ABounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return true;
}

// Fills APath into a new image placed so that the first point falls at the
// quarter-pixel phase; the transform is the painter's own up to a whole-pixel
// translation, so the image holds the pixels a direct fill at that phase gives.
TEntry Render(const TGPGraphicsPath& APath, const QTransform& T, bool bAntialias, TGPColor AColor,
              const TPlacement& APlace, const QRectF& ABounds)
{
    const double phaseX = static_cast<double>(APlace.PhaseX) / PhaseSteps;
    const double phaseY = static_cast<double>(APlace.PhaseY) / PhaseSteps;
    const int left = static_cast<int>(std::floor(ABounds.left())) - ImageMargin;
    const int top = static_cast<int>(std::floor(ABounds.top())) - ImageMargin;
    const int right = static_cast<int>(std::ceil(ABounds.right() + phaseX)) + ImageMargin;
    const int bottom = static_cast<int>(std::ceil(ABounds.bottom() + phaseY)) + ImageMargin;
    TEntry entry;
    entry.Offset = QPoint(left, top);
    entry.Image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    entry.Image.fill(Qt::transparent);
    const auto& first = APath.GetPathPoints()[0];
    QPainter painter(&entry.Image);
    painter.setRenderHint(QPainter::Antialiasing, bAntialias);
    painter.setWorldTransform(QTransform(T.m11(), 0, 0, T.m22(), phaseX - left - first.X * T.m11(),
                                         phaseY - top - first.Y * T.m22()));
    painter.fillPath(APath.ToQPainterPath(), QColor::fromRgba(AColor));
    return entry;
}

void DrawEntry(QPainter& APainter, const TEntry& AEntry, const TPlacement& APlace)
{
    const QTransform saved = APainter.worldTransform();
    APainter.setWorldTransform(QTransform());
    APainter.drawImage(QPoint(APlace.WholeX + AEntry.Offset.x(), APlace.WholeY + AEntry.Offset.y()), AEntry.Image);
    APainter.setWorldTransform(saved);
}

} // namespace

bool TGPFillCache::Fill(QPainter& APainter, const TGPGraphicsPath& APath, TGPColor AColor)
{
    const size_t n = APath.GetPathPoints().size();
    if (!GEnabled.load(std::memory_order_relaxed) || n == 0 || n > MaxShapePoints || !PainterServed(APainter))
        return false;
    const QTransform& T = APainter.worldTransform();
    const bool bAntialias = APainter.testRenderHint(QPainter::Antialiasing);
    const TGPPointF& first = APath.GetPathPoints()[0];
    const double deviceX = first.X * T.m11() + T.dx();
    const double deviceY = first.Y * T.m22() + T.dy();
    // Far outside any surface (or not a number) the pixel position does not
    // fit an int: such a fill is left to the painter, which clips it away.
    if (!(std::abs(deviceX) < MaxDevicePosition && std::abs(deviceY) < MaxDevicePosition))
        return false;
    TPlacement place;
    SplitPosition(deviceX, place.WholeX, place.PhaseX);
    SplitPosition(deviceY, place.WholeY, place.PhaseY);

    thread_local std::string key;
    QRectF bounds;
    if (!BuildKey(APath, T, bAntialias, AColor, place, key, bounds))
        return false;
    TCache& cache = ThreadCache();
    auto it = cache.Entries.find(key);
    if (it == cache.Entries.end()) {
        // First sight: remember the shape, fill it directly.
        if (cache.Entries.size() >= MaxEntries || cache.ImageBytes >= MaxImageBytes)
            cache.Clear();
        cache.Entries.emplace(key, TEntry());
        return false;
    }
    if (it->second.Image.isNull()) {
        it->second = Render(APath, T, bAntialias, AColor, place, bounds);
        cache.ImageBytes += it->second.Image.sizeInBytes();
        ++cache.Images;
    }
    DrawEntry(APainter, it->second, place);
    return true;
}

bool TGPFillCache::SetEnabled(bool AbEnabled) { return GEnabled.exchange(AbEnabled); }

void TGPFillCache::Clear() { ThreadCache().Clear(); }

int32_t TGPFillCache::ImageCount() { return ThreadCache().Images; }
