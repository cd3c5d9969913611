// Compiles a score and writes what its laid-out model holds as text, one
// line per symbol, line, page, measure, arc and volta, so that two builds of
// the compile can be compared with diff: a change meant to make the compile
// faster must leave the dump as it was. Not part of the editor.
//
//   model_dump DOCUMENT OUTFILE
//
// After the model come the attached branches: every symbol of each
// branch's compiled voice, and a digest of the paths it draws.
//
// DOCUMENT is a document file, "layout:N" for the layout benchmark's
// generated score of N pages, "aligned:N" for that score with an
// auto-aligned branch every fourth measure, "barnumbers:N" for it with a bar
// number on every line, "tiled:N:FILE" for the document
// FILE tiled as the layout benchmark tiles the demo songs (N is 10 or 100),
// or else the text of a voice such as "1 2 {DunYin}3 4".

#include "../bench/DemoSongScores.h"
#include "../bench/LayoutScore.h"
#include "../tests/support/ModelDump.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "ScoreInput.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

constexpr char Usage[] = "usage: model_dump DOCUMENT|layout:PAGES|aligned:PAGES|barnumbers:PAGES|tiled:PAGES:DOCUMENT|VOICE-TEXT OUTFILE\n";

// What the generated score carries besides its voice and lyrics.
enum class TScoreExtra { None, AlignedBranches, BarNumbers };

// The layout benchmark's generated score of APages pages with AExtra; false
// for a count that is no positive number.
bool ReadGeneratedScore(const QString& APages, TScoreExtra AExtra, QString& AText)
{
    bool ok = false;
    const int pages = APages.toInt(&ok);
    if (!ok || pages <= 0)
        return false;
    int notes = 0;
    AText = LayoutScore::GenerateScore(pages * LayoutScore::NotesPerPage, notes);
    if (AExtra == TScoreExtra::AlignedBranches)
        AText = LayoutScore::WithAutoAlignedBranches(AText);
    else if (AExtra == TScoreExtra::BarNumbers)
        AText = LayoutScore::WithBarNumberOnEveryLine(AText);
    return true;
}

bool ReadInput(const QString& AInput, QString& AText)
{
    if (AInput.startsWith(QStringLiteral("layout:")))
        return ReadGeneratedScore(AInput.mid(7), TScoreExtra::None, AText);
    if (AInput.startsWith(QStringLiteral("aligned:")))
        return ReadGeneratedScore(AInput.mid(8), TScoreExtra::AlignedBranches, AText);
    if (AInput.startsWith(QStringLiteral("barnumbers:")))
        return ReadGeneratedScore(AInput.mid(11), TScoreExtra::BarNumbers, AText);
    if (AInput.startsWith(QStringLiteral("tiled:"))) {
        // Tiled to 10 pages, then ten times as many copies for 100.
        const QStringList parts = AInput.split(u':');
        const int pages = parts.value(1).toInt();
        const QString song = DemoSongScores::ReadSong(parts.mid(2).join(u':'));
        if (song.isEmpty() || (pages != 10 && pages != 100))
            return false;
        const DemoSongScores::TTiledSong tiled = DemoSongScores::TileSongToPages(song, 10);
        AText = pages == 10 ? tiled.Text : DemoSongScores::Multiply(song, tiled, 10).Text;
        return true;
    }
    return ReadScoreInput(AInput, AText);
}

// Each branch's compiled voice as the compile left it, then a digest of the
// paths a copy of its record draws.
void DumpBranches(QTextStream& AOut, const TNvx4SimpleBuffer& AModel)
{
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k) {
        const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(AModel.Attach_GetSymbol(k));
        if (!branch)
            continue;
        AOut << "branch " << k << " text " << branch->GetABCText() << '\n';
        if (const TrecNvx4AttachBranchData* data = branch->SymbolRec.PeekDataPtr()) {
            for (int32_t i = 0; i < data->Basic_GetCount(); ++i) {
                AOut << " bbasic " << i;
                ModelDump::DumpSymbol(AOut, *data->Basic_GetSymbol(i));
            }
            for (int32_t i = 0; i < data->Attach_GetCount(); ++i) {
                AOut << " battach " << i << " on " << data->Attach_GetBasicIndex(i);
                ModelDump::DumpSymbol(AOut, *data->Attach_GetSymbol(i));
            }
            AOut << " bline " << ModelDump::Bounds(data->LineInfo.Bounds) << " measures " << data->GetMeasureCount()
                 << '\n';
        }
        TrecNvx4SymbolAttachBranch copy(branch->SymbolRec);
        TGPRectF bounds;
        const TNvx4SymbolPathes pathes = copy.GetPathes(bounds, false);
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const TrecNvx4SymbolPathItem& item : pathes) {
            QString points = QString::number(static_cast<int>(item.AType)) + u' ' + ModelDump::Num(item.PenWidth);
            if (item.APath)
                for (const TGPPointF& pt : item.APath->GetPathPoints())
                    points += u' ' + ModelDump::Num(pt.X) + u',' + ModelDump::Num(pt.Y);
            digest.addData(points.toUtf8());
        }
        AOut << " bpaths " << pathes.size() << ' ' << ModelDump::Rect(bounds) << ' ' << digest.result().toHex()
             << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    UseOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    // A tiled song is measured by compiling it: the font and the measuring target come first.
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    int result = 0;
    {
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        QString text;
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!ReadInput(QString::fromLocal8Bit(argv[1]), text)) {
            result = 1;
        } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "%s: cannot write\n", argv[2]);
            result = 1;
        } else {
            TNvx4ABCBuffer buffer(text);
            TNvx4SimpleBuffer model(buffer);
            QTextStream out(&file);
            ModelDump::DumpModel(out, model);
            DumpBranches(out, model);
        }
    }
    GMusicFont().reset();
    return result;
}
