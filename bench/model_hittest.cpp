// area: model
// The hit test the score view runs on every mouse move: it reads only the
// attached symbols of the page under the pointer, so its time must not grow
// with the length of the score.
#include "BenchMain.h"
#include "BenchScores.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

// A voice of ANoteCount notes with a verse of lyrics under every note.
QString GenerateScore(int ANoteCount)
{
    static const char* const Forms[] = {"1_", "2_", "{DunYin}3", "5", "[135]-"};
    QStringList lines{NvxABCFileHeaderLine(), ".Voice"};
    lines += VoiceLines(Forms, ANoteCount);
    QString verse = QStringLiteral("W1@@1:");
    for (int k = 0; k < ANoteCount; ++k)
        verse += QStringLiteral("la ");
    lines.append(QStringLiteral(".Words"));
    lines.append(verse);
    return lines.join(u'\r');
}

void BM_HitTestOnLastPage(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const TMeasuringFontScope font;
    TNvx4ABCBuffer buffer(GenerateScore(notes));
    TNvx4SimpleBuffer model(buffer);
    // The pages one under the other, as the view lays them out.
    TrecNvx4ViewContext view;
    const TGPRectF paper = GetDocOptions().Param_Paper.GetPaperRect();
    for (int32_t p = 0; p < model.GetPagesCount(); ++p)
        view.PageRectArray_View.emplace_back(0.0f, static_cast<float>(p) * (paper.Height + 10), paper.Width,
                                             paper.Height);
    // The centre of the last note of the last page, under its lyric.
    const TGPRectF bounds = model.Basic_GetSymbol(model.Basic_GetLast())->GetBoundsWithPos();
    const TGPPointF at = model.PagePosToViewPos(
        view,
        TrecNvx4PagePos::Create(model.GetPagesCount() - 1, {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}));
    int64_t found = 0;
    for (auto _ : state)
        found += model.ViewPosToBufferPos(view, at).BasicIndex;
    benchmark::DoNotOptimize(found);
    state.counters["pages"] = model.GetPagesCount();
}

} // namespace

BENCHMARK(BM_HitTestOnLastPage)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
