// area: model
// The play order of a long song: the repeat signs scanned from the laid-out
// model and solved into measure ranges, as every play does. The score is the
// layout benchmark's (about 400 notes a page, one verse of lyrics) with a
// repeat sign every eight measures instead of its voltas: "|:" after every
// sixteenth measure from the eighth on, ":|" eight measures later. So every
// other repeat's count is left open and the lyric verses under it are
// counted. The model is built once per size; the timed part is the scan and
// the solve alone. Three sizes show whether it stays linear in the signs.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <memory>

namespace {

const char* const RepeatBarlines[] = {"|", "|", "|", "|", "|", "|", "|", "|:",
                                      "|", "|", "|", "|", "|", "|", "|", ":|"};

void BM_ScanAndSolve(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const TMeasuringFontScope font;
    int notes = 0;
    const QString text = LayoutScore::GenerateScore(pages * LayoutScore::NotesPerPage, notes, RepeatBarlines);
    TNvx4ABCBuffer buffer(text);
    TNvx4SimpleBuffer model(buffer);
    const int32_t signs = model.Song_ScanRepeatSymbol(0).GetItemsCount();
    int32_t ranges = 0;
    for (auto _ : state) {
        const TrecNvx5RepeatRangeArray order = model.Song_GetRepeatRangeArray(0);
        ranges = order.GetItemsCount();
        benchmark::DoNotOptimize(order.RangeArray.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * signs);
    state.counters["pages"] = model.GetPagesCount();
    state.counters["measures"] = model.GetSystemMeasureCount();
    state.counters["signs"] = signs;
    state.counters["ranges"] = ranges;
}

} // namespace

// items_per_second is signs scanned and solved per second.
BENCHMARK(BM_ScanAndSolve)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
