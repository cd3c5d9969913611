// area: notation
// Reading the notes of a voice into parse-info records, as every compile
// does before the symbols are created from them.
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.SymbolNote.h"

#include <benchmark/benchmark.h>

namespace {

// A document whose .Voice section holds ANoteCount notes of the usual
// forms, eight to a line, with a barline after every fourth.
QString GenerateNotes(int ANoteCount)
{
    static const char* const Forms[] = {"1_",   "2_", "3",      "5",        "#4gg_.", "6__",        "[135]-",
                                        "{12}3_", "(5", "6)",   "x中",      "0",      "b7,.", "{DunYin}1{C:0.50}"};
    QStringList lines{NvxABCFileHeaderLine(), ".Voice", "V:"};
    QString line;
    for (int i = 0; i < ANoteCount; ++i) {
        line += QString::fromUtf8(Forms[i % std::size(Forms)]) + u' ';
        if (i % 4 == 3)
            line += QStringLiteral("| ");
        if (i % 8 == 7) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line);
    return lines.join(u'\r');
}

int32_t CountNotes(const TNvx4ABCBuffer& ABuffer)
{
    int32_t count = 0;
    for (const auto& record : ABuffer.Section_Voice.Buffer)
        count += record->Header.aType == pitNote;
    return count;
}

void BM_ScanNotes(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const QString text = GenerateNotes(notes);
    if (CountNotes(TNvx4ABCBuffer(text)) != notes) {
        state.SkipWithError("the generated notes do not all read");
        return;
    }
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text);
        benchmark::DoNotOptimize(buffer.Section_Voice.Buffer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
    state.counters["chars"] = static_cast<double>(text.size());
}

// The reading alone: every note of the same text read into one record on
// the stack, so that nothing is kept. The difference to BM_ScanNotes is the
// cost of keeping the records (allocating and freeing them).
void BM_ReadNotesOnly(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const QString text = GenerateNotes(notes);
    TRangeArray noteRanges;
    for (const auto& record : TNvx4ABCBuffer(text).Section_Voice.Buffer)
        if (record->Header.aType == pitNote)
            noteRanges.push_back(record->Header.ABCTextRange);
    TrecNvx4ABCParseInfo_Note info;
    for (auto _ : state) {
        for (const TQkRange& range : noteRanges) {
            int32_t end = -1;
            benchmark::DoNotOptimize(ABC_Parse_Note(text, range, info, end));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(noteRanges.size()));
}

} // namespace

// items_per_second is notes per second; the two sizes show whether the
// reading stays linear.
BENCHMARK(BM_ScanNotes)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNotesOnly)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
