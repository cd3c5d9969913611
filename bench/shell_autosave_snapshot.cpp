// area: shell
// What the GUI thread does for an auto-save copy of a 100-page score (400
// notes a page, with lyrics): the text's digest compared with the last
// copy's, and the crash files readied after a compile that changed the text
// (the document's file bytes; a redraw of an unchanged text reuses them).
// The worker's write is not timed: it runs off the GUI thread.
#include "BenchMain.h"
#include "BenchScores.h"
#include "MyUtils.MD5.h"
#include "Nvx4.ABC.DocumentFile.h"

namespace {

constexpr int Pages = 100;
constexpr int NotesPerPage = 400;

QString Score100Pages()
{
    const char* const forms[] = {"1", "2_", "3_", "5", "6,", "1'", "3.", "2"};
    QStringList lines{NvxABCFileHeaderLine(), QStringLiteral(".Title"), QStringLiteral("Title = 测试"),
                      QStringLiteral(".Voice")};
    lines += VoiceLines(forms, Pages * NotesPerPage);
    lines << QStringLiteral(".Lyric");
    for (int i = 0; i < Pages * NotesPerPage / 40; ++i)
        lines << QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少春眠不觉晓处处闻啼鸟夜来风雨声花落知多少");
    return lines.join(u'\r');
}

void BM_AutoSaveDigest(benchmark::State& AState)
{
    const QString text = Score100Pages();
    for (auto _ : AState)
        benchmark::DoNotOptimize(MD5_StringToHex(text));
    AState.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_AutoSaveDigest)->Unit(benchmark::kMillisecond);

void BM_CrashFileBytes(benchmark::State& AState)
{
    const QString text = Score100Pages();
    for (auto _ : AState)
        benchmark::DoNotOptimize(ABCDocument_TextToFileBytes(text));
}
BENCHMARK(BM_CrashFileBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
