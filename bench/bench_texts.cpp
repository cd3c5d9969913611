// area: symbols
// Texts in a voice, as every compile meets them: the quoted texts read into
// their elements with the notes around them, and the text symbols created
// and laid out from them (their paths built on a measuring target).
#include "BenchMain.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Text.h"

#include <memory>
#include <vector>

namespace {

// A voice of ATextCount quoted texts of the usual forms, each before a note,
// eight texts to a line.
QString GenerateTexts(int ATextCount)
{
    static const char* const Forms[] = {"\"{J=90}Allegro\"", "\"1=C{GAP:2}{2/4}\"", "\"rit.\"", "\"{bny:12,1}\"",
                                        "\"{cnn:C7}\"",      "\"{[135],SubStyleZip}\"", "\"mf\\s{5g_}\"",
                                        "\"{glh:11,20,1.}\""};
    QStringList lines{NvxABCFileHeaderLine(), ".Voice", "V:"};
    QString line;
    for (int i = 0; i < ATextCount; ++i) {
        line += QString::fromUtf8(Forms[i % std::size(Forms)]) + QStringLiteral(" 1 ");
        if (i % 8 == 7) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line);
    return lines.join(u'\r');
}

std::vector<const TrecNvx4ABCParseInfo_Text*> TextRecords(const TNvx4ABCBuffer& ABuffer)
{
    std::vector<const TrecNvx4ABCParseInfo_Text*> texts;
    for (const auto& record : ABuffer.Section_Voice.Buffer)
        if (record->Header.aType == pitText)
            texts.push_back(static_cast<const TrecNvx4ABCParseInfo_Text*>(record.get()));
    return texts;
}

void BM_ScanTexts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString text = GenerateTexts(count);
    if (static_cast<int>(TextRecords(TNvx4ABCBuffer(text)).size()) != count) {
        state.SkipWithError("the generated texts do not all read");
        return;
    }
    for (auto _ : state) {
        TNvx4ABCBuffer buffer(text);
        benchmark::DoNotOptimize(buffer.Section_Voice.Buffer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// Every text record becomes a symbol that lays its text out and builds its element.
void BM_CreateTextSymbols(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const TNvx4ABCBuffer buffer(GenerateTexts(count));
    const std::vector<const TrecNvx4ABCParseInfo_Text*> records = TextRecords(buffer);
    GetDocOptions().SetToDefault();
    RebuildPureNoteStyles();
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    std::vector<PNvx4SymbolText> symbols;
    symbols.reserve(records.size());
    for (auto _ : state) {
        symbols.clear();
        for (const TrecNvx4ABCParseInfo_Text* record : records) {
            symbols.push_back(ABC_CreateSymbol_Text(*record));
            symbols.back()->Update(true);
        }
        benchmark::DoNotOptimize(symbols.data());
    }
    symbols.clear();
    GMusicFont().reset();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

} // namespace

// items_per_second is texts per second; the two sizes show whether reading
// and laying out stay linear.
BENCHMARK(BM_ScanTexts)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTextSymbols)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
