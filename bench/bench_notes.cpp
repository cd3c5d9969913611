// area: symbols
// Reading the notes of a voice into parse-info records, as every compile
// does, and creating their symbols from them; then drawing them once, which
// builds their drawing elements.
#include "BenchMain.h"
#include "BenchScores.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Note.h"

#include <malloc.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A document whose .Voice section holds ANoteCount notes of the usual
// forms, eight to a line, with a barline after every fourth.
QString GenerateNotes(int ANoteCount)
{
    static const char* const Forms[] = {"1_",   "2_", "3",      "5",        "#4gg_.", "6__",        "[135]-",
                                        "{12}3_", "(5", "6)",   "x中",      "0",      "b7,.", "{DunYin}1{C:0.50}"};
    QStringList lines{NvxABCFileHeaderLine(), ".Voice", "V:"};
    lines += VoiceLines(Forms, ANoteCount);
    return lines.join(u'\r');
}

int32_t CountNotes(const TNvx4ABCBuffer& ABuffer)
{
    int32_t count = 0;
    for (const auto& record : ABuffer.Section_Voice.Buffer)
        count += record->Header.aType == pitNote;
    return count;
}

// The heap the scanned buffer of a text holds, per note: glibc's count of
// allocated bytes (small blocks and mapped ones) before and after the first
// scan of that size in the process (a scan keeps nothing after it, but
// allocators may keep memory for the next one). Run the program with a
// filter for one size to see a fresh process's figure.
double HeapBytesPerNote(const QString& AText, int ANotes)
{
    static std::map<int, double> measured;
    if (const auto it = measured.find(ANotes); it != measured.end())
        return it->second;
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    const double before = heap();
    const auto buffer = std::make_unique<TNvx4ABCBuffer>(AText);
    return measured[ANotes] = (heap() - before) / ANotes;
}

void BM_ScanNotes(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const QString text = GenerateNotes(notes);
    state.counters["heap_bytes_per_note"] = HeapBytesPerNote(text, notes);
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

// A compile's first steps for the notes: the document scanned into records,
// then every note's symbol created from its record and updated on a
// measuring target, as the model does (its bounds; its drawing elements
// wait until it is drawn).
// The default options and note styles, the music font and a measuring
// target, as a compile has them; the font goes with the scope.
struct TNoteSymbolsScope {
    TNoteSymbolsScope()
    {
        GetDocOptions().SetToDefault();
        RebuildPureNoteStyles();
        GMusicFont() = std::make_unique<TNvx4MusicFont>();
        MusicFont_SetDefaultFontInfos();
        Target = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
    }
    ~TNoteSymbolsScope()
    {
        Target.reset();
        GMusicFont().reset();
    }
    std::unique_ptr<TNvx4DestGraphicsScope> Target;
};

// ASymbols := the updated symbols of the buffer's notes.
void CreateNoteSymbols(const TNvx4ABCBuffer& ABuffer, std::vector<PNvx4SymbolNote>& ASymbols)
{
    ASymbols.clear();
    for (const auto& record : ABuffer.Section_Voice.Buffer) {
        if (record->Header.aType != pitNote)
            continue;
        ASymbols.push_back(ABC_CreateSymbol_Note(static_cast<const TrecNvx4ABCParseInfo_Note&>(*record)));
        ASymbols.back()->Update(true);
    }
}

void BM_ScanNotesAndCreateSymbols(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const QString text = GenerateNotes(notes);
    const TNoteSymbolsScope scope;
    std::vector<PNvx4SymbolNote> symbols;
    symbols.reserve(static_cast<size_t>(notes));
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text);
        CreateNoteSymbols(buffer, symbols);
        benchmark::DoNotOptimize(symbols.data());
    }
    if (static_cast<int>(symbols.size()) != notes)
        state.SkipWithError("not every note became a symbol");
    symbols.clear();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
}

// The first drawing of created notes: each builds its seven drawing
// elements on the way (the part of a symbol the compile leaves for later).
void BM_BuildNoteElements(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const TNoteSymbolsScope scope;
    const TNvx4ABCBuffer buffer(GenerateNotes(notes));
    std::vector<PNvx4SymbolNote> symbols;
    for (auto _ : state) {
        state.PauseTiming();
        CreateNoteSymbols(buffer, symbols);
        state.ResumeTiming();
        for (const PNvx4SymbolNote& symbol : symbols)
            benchmark::DoNotOptimize(symbol->GetBlackBox());
    }
    symbols.clear();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
}

} // namespace

// items_per_second is notes per second; the two sizes show whether the
// reading and the symbol creation stay linear.
BENCHMARK(BM_ScanNotes)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNotesOnly)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNotesAndCreateSymbols)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildNoteElements)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
