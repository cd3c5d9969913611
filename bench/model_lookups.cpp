// area: model
// The lookups the layout makes once per symbol (the measure and the line of
// a basic index, the line of an attached symbol): over a whole score they
// must stay near linear, so each one may not scan the measures or lines.
#include "BenchMain.h"
#include "BenchScores.h"
#include "ModelTestAccess.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <algorithm>
#include <memory>

namespace {

// Lines of four measures, as a line breaker would cut the voice.
void SetLinesOfFourMeasures(TNvx4SimpleBuffer& AModel)
{
    for (int32_t m = 0; m < AModel.Measure_GetCount(); m += 4) {
        const int32_t last = std::min(m + 3, AModel.Measure_GetCount() - 1);
        TrecNvx4LineInfoItem line;
        line.MeasureIndexRange = TQkRange::Create2(m, last);
        line.BasicIndexRange = AModel.GetBasicIndexRangeFromMeasureRange(line.MeasureIndexRange);
        TNvx4SimpleBufferTestAccess::Layout(AModel).LineInfoArray.push_back(line);
    }
}

void BM_LookupsPerSymbol(benchmark::State& state)
{
    static const char* const Forms[] = {"1_", "2_", "{DunYin}3", "5", "[135]-"};
    const int notes = static_cast<int>(state.range(0));
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    QStringList lines{NvxABCFileHeaderLine(), ".Voice"};
    lines += VoiceLines(Forms, notes);
    TNvx4ABCBuffer buffer(lines.join(u'\r'));
    TNvx4SimpleBuffer model(buffer);
    SetLinesOfFourMeasures(model);
    int64_t sum = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i)
            sum += model.GetMeasureIndexFromBasicIndex(i) + model.GetLineIndexFromBasicIndex(i);
        for (int32_t a = 0; a < model.Attach_GetCount(); ++a)
            sum += model.GetLineIndexFromAttachIndex(a);
    }
    benchmark::DoNotOptimize(sum);
    GMusicFont().reset();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (model.Basic_GetCount() + model.Attach_GetCount()));
}

} // namespace

// items_per_second is symbols looked up per second.
BENCHMARK(BM_LookupsPerSymbol)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
