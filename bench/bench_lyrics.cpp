// area: notation
// Writing a long verse back as text, as the model does for every lyric edit:
// each syllable is checked to read back as itself, and each joint between
// two items is checked not to run together.
#include "Nvx4.ABC.SectionLyrics.h"

#include <benchmark/benchmark.h>

namespace {

TrecNvx4ABCParseInfo_Lyrics_Verse GenerateVerse(int ASyllables)
{
    // 14 items a line.
    const QString line = QStringLiteral("好 一 朵 美 丽 的 茉 莉 花，{春_} 风// love me {[to] day} ");
    const QString text = line.repeated(ASyllables / 14);
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    verse.AppendToLyricsArray(text, TQkRange::Create(0, static_cast<int32_t>(text.size()) - 1));
    return verse;
}

void BM_VerseToABCText(benchmark::State& state)
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse verse = GenerateVerse(static_cast<int>(state.range(0)));
    std::vector<TQkRange> ranges;
    for (auto _ : state) {
        const QString text = verse.ToABCText_Lyrics(ranges);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["syllables"] = static_cast<double>(verse.LyricsArray.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * verse.LyricsArray.size());
}

} // namespace

BENCHMARK(BM_VerseToABCText)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
