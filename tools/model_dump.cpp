// Compiles a score and writes what its laid-out model holds as text, one
// line per symbol, line, page, measure, arc and volta, so that two builds of
// the compile can be compared with diff: a change meant to make the compile
// faster must leave the dump as it was. Not part of the editor.
//
//   model_dump DOCUMENT OUTFILE
//
// DOCUMENT is a document file, "layout:N" for the layout benchmark's
// generated score of N pages, "tiled:N:FILE" for the document FILE tiled
// as the layout benchmark tiles the demo songs (N is 10 or 100), or else
// the text of a voice such as "1 2 {DunYin}3 4".

#include "../bench/DemoSongScores.h"
#include "../bench/LayoutScore.h"
#include "../tests/support/ModelDump.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "ScoreInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

constexpr char Usage[] = "usage: model_dump DOCUMENT|layout:PAGES|tiled:PAGES:DOCUMENT|VOICE-TEXT OUTFILE\n";

bool ReadInput(const QString& AInput, QString& AText)
{
    if (AInput.startsWith(QStringLiteral("layout:"))) {
        bool ok = false;
        const int pages = AInput.mid(7).toInt(&ok);
        if (!ok || pages <= 0)
            return false;
        int notes = 0;
        AText = LayoutScore::GenerateScore(pages * LayoutScore::NotesPerPage, notes);
        return true;
    }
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
        }
    }
    GMusicFont().reset();
    return result;
}
