// area: model
// The build of the laid-out model from a scanned document, as every edit
// runs it: the two sizes show whether the passes stay linear in the score.
#include "BenchMain.h"
#include "BenchScores.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

// A voice of ANoteCount notes of the usual forms, one in five with
// articulations, eight to a line with a barline after every fourth, and a
// few verses that count their notes from the notes before them.
QString GenerateScore(int ANoteCount)
{
    static const char* const Forms[] = {"1_", "2_", "{DunYin,ZhongYin}3", "5", "#4gg_.", "[135]-", "{YanYin}6"};
    QStringList lines{NvxABCFileHeaderLine(), ".Voice"};
    lines += VoiceLines(Forms, ANoteCount);
    lines.append(QStringLiteral(".Words"));
    for (int v = 0; v < 8; ++v)
        lines.append(QStringLiteral("W%1@@%2:la la la").arg(v + 1).arg(1 + v * ANoteCount / 8));
    return lines.join(u'\r');
}

void BM_BuildModel(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const TMeasuringFontScope font;
    TNvx4ABCBuffer buffer(GenerateScore(notes));
    int32_t built = 0;
    for (auto _ : state) {
        TNvx4SimpleBuffer model(buffer);
        built = model.Basic_GetCount();
        benchmark::DoNotOptimize(model.Store().BasicBuffer.data());
    }
    // The notes and a barline after every fourth.
    if (built != notes + notes / 4)
        state.SkipWithError("not every note and barline became a basic symbol");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
}

} // namespace

// items_per_second is notes per second (each fourth followed by a barline).
BENCHMARK(BM_BuildModel)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
