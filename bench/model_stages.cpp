// area: model
// Where a whole compile's time goes, step by step, for the 10- and the
// 100-page score of model_layout, from the compile's timing marks. The two
// sizes run interleaved (ten small compiles, then one large, in rounds), so
// that a change in the machine's speed weighs on both alike and the ratio of
// the two columns shows which steps stay linear. Prints the median of every
// step over the rounds. With "aligned" both scores carry the layout
// benchmark's auto-aligned branch every fourth measure; with a document
// (a demo song) the two sizes are that song tiled to 10 and 100 pages, as
// BM_DemoSong tiles it (VERSES is then ignored).
//   model_stages [ROUNDS] [VERSES] [aligned|DOCUMENT]   (default 12 rounds, 1 verse)
#include "BenchMain.h"
#include "DemoSongScores.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "MyUtils.FineTimer.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

using LayoutScore::GenerateScore;
using LayoutScore::NotesPerPage;
using LayoutScore::WithAutoAlignedBranches;

constexpr int CompileTimer = 0;
const QString ScanStep = QStringLiteral("scan");
const QString FreeStep = QStringLiteral("free");
const QString TotalStep = QStringLiteral("TotalTime");

struct TScoreSize {
    QString Text;
    std::vector<QString> Order;
    std::map<QString, std::vector<double>> Times;

    void Add(const QString& AStep, double AMs)
    {
        if (!Times.count(AStep))
            Order.push_back(AStep);
        Times[AStep].push_back(AMs);
    }
};

double ElapsedMs(const QElapsedTimer& ATimer) { return static_cast<double>(ATimer.nsecsElapsed()) / 1e6; }

// A mark's report line reads "  Name=1.23ms, "; a step that repeats keeps
// its place by the mark's position.
void AddMarks(TScoreSize& ASize)
{
    int position = 0;
    for (const QString& line : TQkFineTimer::GetResults(CompileTimer)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString step = name == TotalStep ? name : QStringLiteral("%1 %2").arg(position, 2).arg(name);
        ++position;
        QString value = line.mid(eq + 1);
        value.remove(QStringLiteral("ms")).remove(u',');
        ASize.Add(step, value.trimmed().toDouble());
    }
}

void Compile(TScoreSize& ASize, bool bRecord)
{
    QElapsedTimer timer;
    timer.start();
    auto buffer = std::make_unique<TNvx4ABCBuffer>(ASize.Text, &Bench_SlabReserve());
    const double scan = ElapsedMs(timer);
    TQkFineTimer::Start(CompileTimer);
    auto model = std::make_unique<TNvx4SimpleBuffer>(*buffer);
    TQkFineTimer::Stop(CompileTimer);
    timer.restart();
    model.reset();
    const double freeModel = ElapsedMs(timer);
    timer.restart();
    buffer.reset();
    const double freeScan = ElapsedMs(timer);
    if (!bRecord)
        return;
    ASize.Add(ScanStep, scan);
    AddMarks(ASize);
    ASize.Add(FreeStep, freeModel + freeScan);
    // Not summed: the parts of the free step.
    ASize.Add(QStringLiteral(" free: the model"), freeModel);
    ASize.Add(QStringLiteral(" free: the scan records"), freeScan);
}

void Report(TScoreSize& ASmall, TScoreSize& ALarge)
{
    std::printf("%-58s %8s %8s %6s\n", "step (median ms)", "10 pp", "100 pp", "ratio");
    double small = 0, large = 0;
    for (const QString& step : ASmall.Order) {
        if (!ALarge.Times.count(step))
            continue;
        const double s = Bench_Median(ASmall.Times[step]), l = Bench_Median(ALarge.Times[step]);
        if (step == ScanStep || step == TotalStep || step == FreeStep) {
            small += s;
            large += l;
        }
        if (s < 0.02 && l < 0.2)
            continue;
        std::printf("%-58s %8.2f %8.2f %6.1f\n", qPrintable(step.left(58)), s, l, l / s);
    }
    std::printf("%-58s %8.2f %8.2f %6.1f\n", "scan + build + free", small, large, large / small);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Heap_KeepFreedMemoryForReuse();
    const TMeasuringFontScope font;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const int verses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    int notes = 0;
    TScoreSize small, large;
    small.Text = GenerateScore(10 * NotesPerPage, notes, verses);
    large.Text = GenerateScore(100 * NotesPerPage, notes, verses);
    if (argc > 3 && qstrcmp(argv[3], "aligned") == 0) {
        small.Text = WithAutoAlignedBranches(small.Text);
        large.Text = WithAutoAlignedBranches(large.Text);
    } else if (argc > 3) {
        const QString song = DemoSongScores::ReadSong(QString::fromLocal8Bit(argv[3]));
        if (song.isEmpty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[3]);
            return 1;
        }
        const DemoSongScores::TTenAndHundredPages sizes = DemoSongScores::TileSongToTenAndHundredPages(song);
        small.Text = sizes.Ten.Text;
        large.Text = sizes.Hundred.Text;
    }
    // As in the editor, where one compile follows another: the heap is warm.
    Compile(small, false);
    Compile(large, false);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 10; ++i)
            Compile(small, true);
        Compile(large, true);
    }
    Report(small, large);
    return 0;
}
