// area: foundation
// Text measuring and outlines of the drawing layer: the layout measures
// every lyric and text thousands of times, and glyph paths are built for
// every new glyph size.
#include "BenchMain.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.PrivateFontCollection.h"
#include "MyUtils.GDIPlus.Text.h"

#include <QFile>

namespace {

// Sets the page unit to millimetres to match the unit the font is created in, so the font size and
// the position given for measuring are on one scale.
IGPGraphics MeasuringGraphics()
{
    IGPGraphics g = TGPGraphics::CreateForMeasuring();
    g->SetPageUnit(UnitMillimeter);
    return g;
}

// Graphics and font are made once before the loop, so the time is that of the measuring call
// alone, on a string mixing Chinese and Latin characters.
void BM_MeasureStringAtPos_Installed(benchmark::State& state)
{
    const IGPGraphics g = MeasuringGraphics();
    const IGPFont font = TGPFont::Create(TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans")), 4.5f, 0,
                                         UnitMillimeter);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TQkGDIPlusText::MeasureStringAtPos(g, QStringLiteral("啊 lyric 歌词"), font, {10, 10}, rpMiddleBaseline));
}
BENCHMARK(BM_MeasureStringAtPos_Installed);

void BM_TextPath_MemoryFont(benchmark::State& state)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly)) {
        // SkipWithError only marks the run as failed and does not leave the function; the return
        // keeps the rest from working on a file that did not open.
        state.SkipWithError("DejaVuSans.ttf missing");
        return;
    }
    TQkGDIPlusPrivateFontCollection collection;
    collection.AddMemoryFont(file.readAll(), QStringLiteral("DejaVuSans.ttf"));
    const IGPFont font = TGPFont::Create(collection.GetFontInfoItem(0).Family, 6, 0, UnitMillimeter);
    // Each pass builds the outline of all seven digits again, so the time is per string, not per
    // glyph.
    for (auto _ : state)
        benchmark::DoNotOptimize(TQkGDIPlusPath::CreateTextPath_AtLT(font, QStringLiteral("1234567"), {0, 0}));
}
BENCHMARK(BM_TextPath_MemoryFont);

void BM_FillGlyphPath_300dpi(benchmark::State& state)
{
    // At 300 dpi, 2480 pixels are 2480 / 300 * 25.4 = 210 mm and 400 pixels about 34 mm, so the 6
    // mm digit at (10, 10) mm, about 71 pixels in size, fits inside.
    QImage image(2480, 400, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it needs a background before anything is blended
    // onto it.
    image.fill(Qt::white);
    IGPGraphics g = TGPGraphics::FromImage(&image, 300, 300);
    g->SetPageUnit(UnitMillimeter);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    const IGPFont font = TGPFont::Create(TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans")), 6, 0,
                                         UnitMillimeter);
    const IGPGraphicsPath path = TQkGDIPlusPath::CreateTextPath_AtLT(font, QStringLiteral("5"), {10, 10});
    for (auto _ : state)
        TQkGDIPlusPath::PathFill(g, path, aclBlack, true);
}
BENCHMARK(BM_FillGlyphPath_300dpi);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
