// area: foundation
// Note-digit glyph paths through the music font's glyph cache: layout asks
// for the digit of every note, thousands per compile, nearly all of them at
// sizes already built. Reports paths per second and the cache hit rate, and
// how a lookup behaves once the cache holds thousands of glyph sizes.
#include "BenchMain.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.MusicFont.h"

#include <memory>
#include <vector>

namespace {

constexpr int PathsPerRun = 10000;

IGPGraphics MeasuringGraphics()
{
    IGPGraphics g = TGPGraphics::CreateForMeasuring();
    g->SetPageUnit(UnitMillimeter);
    return g;
}

// The digit sizes of a score: normal notes, small notes and grace notes.
const std::vector<TGPSizeF>& DigitSizes()
{
    static const std::vector<TGPSizeF> sizes{{2.4f, 4.0f}, {1.8f, 3.0f}, {1.44f, 2.4f}};
    return sizes;
}

// Fills the cache with AExtra other glyph sizes before the run.
void Crowd(TNvx4MusicFont& AFont, const IGPGraphics& g, int AExtra)
{
    TGPRectF bounds;
    const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QStringLiteral("Natural"));
    for (int i = 0; i < AExtra; ++i)
        AFont.CreatePath_CoreFont_Char(g, row, TGPSizeF(1.0f + 0.02f * (i % 100), 2.0f + 0.02f * (i / 100)), bounds,
                                       true);
}

// 10,000 note digits (digits 1..7 and rests, three sizes) built from a fresh
// cache holding ACrowd other glyphs.
void RunNoteDigits(benchmark::State& state, int ACrowd)
{
    const IGPGraphics g = MeasuringGraphics();
    int64_t requests = 0;
    int64_t misses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto font = std::make_unique<TNvx4MusicFont>();
        Crowd(*font, g, ACrowd);
        const int32_t before = font->CachedCoreCharPathArray_GetItemCount();
        state.ResumeTiming();
        for (int i = 0; i < PathsPerRun; ++i) {
            const TNvx4Digit digit = static_cast<TNvx4Digit>((i * 5) % 8);
            const TGPSizeF& size = DigitSizes()[static_cast<size_t>(i % 11 == 0 ? 2 : i % 7 == 0 ? 1 : 0)];
            benchmark::DoNotOptimize(font->CreatePath_NoteDigit(g, digit, 0, size));
        }
        state.PauseTiming();
        requests += PathsPerRun;
        misses += font->CachedCoreCharPathArray_GetItemCount() - before;
        font.reset();
        state.ResumeTiming();
    }
    state.counters["paths_per_second"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
    state.counters["hit_rate_percent"] = 100.0 * static_cast<double>(requests - misses) / static_cast<double>(requests);
}

void BM_NoteDigitPaths_10000(benchmark::State& state) { RunNoteDigits(state, 0); }
BENCHMARK(BM_NoteDigitPaths_10000)->Unit(benchmark::kMillisecond);

void BM_NoteDigitPaths_10000_CacheOf5000(benchmark::State& state) { RunNoteDigits(state, 5000); }
BENCHMARK(BM_NoteDigitPaths_10000_CacheOf5000)->Unit(benchmark::kMillisecond);

// One lookup of a size the cache lacks among state.range(0) glyph sizes (a
// miss is the scan's longest walk): the indexed lookup against a scan from
// the first item with the same matching rule.
void BM_GlyphLookup_Indexed(benchmark::State& state)
{
    const IGPGraphics g = MeasuringGraphics();
    TNvx4MusicFont font;
    Crowd(font, g, static_cast<int>(state.range(0)));
    const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key key{0x0021, {7.5f, 7.5f}};
    for (auto _ : state)
        benchmark::DoNotOptimize(font.CachedCoreCharPathArray_IndexOf(key));
}
BENCHMARK(BM_GlyphLookup_Indexed)->Arg(100)->Arg(5000);

void BM_GlyphLookup_Scan(benchmark::State& state)
{
    std::vector<TNvx4MusicFont::TrecCachedCoreCharPathItem_Key> keys;
    for (int i = 0; i < state.range(0); ++i)
        keys.push_back({0x0021, TGPSizeF(1.0f + 0.02f * (i % 100), 2.0f + 0.02f * (i / 100))});
    const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key key{0x0021, {7.5f, 7.5f}};
    for (auto _ : state) {
        int32_t found = -1;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].Unicode == key.Unicode &&
                SameValueEps(0.01f, keys[i].BlackBoxSize.Width, key.BlackBoxSize.Width) &&
                SameValueEps(0.01f, keys[i].BlackBoxSize.Height, key.BlackBoxSize.Height)) {
                found = static_cast<int32_t>(i);
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GlyphLookup_Scan)->Arg(100)->Arg(5000);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
