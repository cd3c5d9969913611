// area: notation
// Scanning a whole document into a TNvx4ABCBuffer, as every compile does.
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <benchmark/benchmark.h>

namespace {

// A document of about ATargetChars characters: many voice and lyric lines,
// block comments (some nested, some spanning lines) and attachment lines.
QString GenerateDocument(int ATargetChars)
{
    QStringList lines{NvxABCFileHeaderLine(), ".Options", "Paper = A4", ".Fonts",
                      "Lyric = SimSun, 4.20", ".Title", "Title = 茉莉花", ".Voice", "V:"};
    QStringList words{".Words", "W1:"};
    int size = 0;
    for (int bar = 0; size < ATargetChars * 2 / 3; ++bar) {
        QString voice = QStringLiteral("1_ 2_ 3 5 | #4gg_. 6__ [135]- {C:0.5} | 5 - 3. 2_ | ");
        if (bar % 8 == 0)
            voice += QStringLiteral("/* bar %1 /* nested */ */").arg(bar);
        if (bar % 32 == 0)
            voice += QStringLiteral("/* spans\rtwo lines */");
        lines.append(voice);
        words.append(QStringLiteral("好 一 朵 美 丽 的 茉 莉 花 {春_} 风"));
        size += voice.size() + words.back().size() + 2;
    }
    lines += words;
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
    const QString text = GenerateDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text);
        benchmark::DoNotOptimize(buffer.LineTypeArray.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
    state.counters["chars"] = static_cast<double>(text.size());
}

} // namespace

// 512K UTF-16 units = 1 MB of text.
BENCHMARK(BM_ABCBufferCreate)->Arg(512 * 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
