// area: notation
// Scanning a whole document into a TNvx4ABCBuffer, as every compile does.
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <benchmark/benchmark.h>

namespace {

// A document of about ATargetChars characters: an options section, many
// voice lines (notes, meters, every barline kind, voltas, accompaniment
// markers, returns) and lyric lines, block comments (some nested, some
// spanning lines) and attachment lines; without lyrics the .Words section
// holds its name line only.
QString GenerateDocument(int ATargetChars, bool bWithLyrics)
{
    QStringList lines{NvxABCFileHeaderLine(),
                      ".Options",
                      "Paper = 200, 280, 15, 15, 20, 20",
                      "Digit = 0, 3.20, 0.80",
                      "HorzSpacing_AW = 8th, 1.500, 0.500, True, 1.2,1.8,2.4,3,3.6,4.2,5,6",
                      "HorzSpacing_Gap = 0.100, 1.100, 0.800, 1.200, 0.600, False, True, True",
                      "FitFactor = 2.00, True, 1.50, True",
                      "Arc = 1, 4, 25.0",
                      "Lyric = True, 0.5, 1.5, 1",
                      ".Fonts",
                      "Lyric = SimSun, 4.20",
                      ".Title",
                      "Title = 茉莉花",
                      ".Voice",
                      "V:"};
    QStringList words{".Words", "W1:"};
    int size = 0;
    for (int bar = 0; size < ATargetChars * 2 / 3; ++bar) {
        QString voice = QStringLiteral("3/4 1_ 2_ 3 5 |: #4gg_. 6__ [135]- {C:0.5} :|[1. ( 5 - ) 3. 2_ || "
                                       "2/4 6 5 :: 3 2 :|:[2. 1 [|] 7 |] ");
        voice += bar % 4 == 3 ? QStringLiteral("$(False,5.00) ") : QStringLiteral("$ ");
        if (bar % 8 == 0)
            voice += QStringLiteral("/* bar %1 /* nested */ */").arg(bar);
        if (bar % 32 == 0)
            voice += QStringLiteral("/* spans\rtwo lines */");
        lines.append(voice);
        words.append(QStringLiteral("好 一 朵 美 丽 的 茉 莉 花 {春_} 风"));
        size += voice.size() + words.back().size() + 2;
    }
    lines += bWithLyrics ? words : QStringList{".Words"};
    lines.append(".Attachments");
    for (int i = 0; size < ATargetChars; ++i) {
        const QString a = QStringLiteral("Text@%1,1 = \"rit.\", (0.00,-2.00)").arg(i + 1);
        lines.append(a);
        size += a.size() + 1;
    }
    lines.append(".Page");
    return lines.join(u'\r');
}

void BM_ABCBufferCreate(benchmark::State& state)
{
    const QString text = GenerateDocument(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text);
        benchmark::DoNotOptimize(buffer.LineTypeArray.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
    state.counters["chars"] = static_cast<double>(text.size());
}

} // namespace

// 51K and 512K UTF-16 units = 0.1 MB and 1 MB of text: the time per MB
// must stay the same (every pass is linear in the document's size). The
// second argument: 1 with the lyrics (about 40,000 syllables per MB), 0
// without, so that the lyrics scan's own share shows.
BENCHMARK(BM_ABCBufferCreate)
    ->ArgsProduct({{51 * 1024, 512 * 1024}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
