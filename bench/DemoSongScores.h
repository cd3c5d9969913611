#pragma once
// The demo songs of resources/demo tiled into long scores, for the layout
// benchmark and the model dump tool: real songs carry what the generated
// score lacks (a title block, attachment lines, several verses, braces,
// memos). A song is tiled by repeating its voice; every copy gets the
// song's verses and attachment lines again, their locations moved on by
// the measures of the copies before it, so that each copy is laid out as
// the song itself. The options, fonts, title and page sections stay once.
// Building the models needs the music font and a measuring target.

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace DemoSongScores {

// The section a line opens (its index in ABC_SectionNames); -1 for any other line.
inline int SectionOfLine(const QString& ALine)
{
    const QString name = TNvx4ABCBuffer::GetSectionName(ALine);
    const QStringList& names = ABC_SectionNames();
    for (int section = 0; !name.isEmpty() && section < names.size(); ++section)
        if (names[section].compare(name, Qt::CaseInsensitive) == 0)
            return section;
    return -1;
}

// ALine with the measure of the location in its header (the text before
// the first AHeaderEnd) moved on by AMeasures: "W1@3,1:" -> "W1@15,1:".
inline QString MoveLocation(const QString& ALine, QChar AHeaderEnd, int AMeasures)
{
    static const QRegularExpression location(QStringLiteral("@(\\d+),"));
    const qsizetype headerEnd = ALine.indexOf(AHeaderEnd);
    const QRegularExpressionMatch match = location.match(ALine);
    if (AMeasures == 0 || !match.hasMatch() || (headerEnd >= 0 && match.capturedStart() > headerEnd))
        return ALine;
    QString moved = ALine;
    moved.replace(match.capturedStart(1), match.capturedLength(1),
                  QString::number(match.captured(1).toInt() + AMeasures));
    return moved;
}

// The song's text with its voice repeated ACopies times, each copy's
// verses and attachment lines moved on by AMeasuresPerCopy measures a copy.
inline QString TileSong(const QString& ASong, int ACopies, int AMeasuresPerCopy)
{
    const QStringList lines = ASong.split(u'\r');
    QStringList tiled;
    int section = -1;
    std::vector<QString> voice, verses, attachments;
    const auto flushSection = [&]() {
        for (int k = 0; k < ACopies; ++k) {
            for (const QString& line : voice)
                tiled.append(line);
            for (const QString& line : verses)
                tiled.append(MoveLocation(line, u':', k * AMeasuresPerCopy));
            for (const QString& line : attachments)
                tiled.append(MoveLocation(line, u'=', k * AMeasuresPerCopy));
        }
        voice.clear();
        verses.clear();
        attachments.clear();
    };
    for (const QString& line : lines) {
        const int opened = SectionOfLine(line);
        if (opened >= 0) {
            flushSection();
            section = opened;
            tiled.append(line);
            continue;
        }
        // The voice prefix standing alone on its line opens the voice once.
        if (section == astVoice && line.trimmed() == QStringLiteral("V:") && voice.empty())
            tiled.append(line);
        else if (section == astVoice)
            voice.push_back(line);
        else if (section == astWords)
            verses.push_back(line);
        else if (section == astAttachments)
            attachments.push_back(line);
        else
            tiled.append(line);
    }
    flushSection();
    return tiled.join(u'\r');
}

// The pages and the measures of a score's model.
inline std::pair<int, int> PagesAndMeasures(const QString& AText)
{
    TNvx4ABCBuffer buffer(AText);
    TNvx4SimpleBuffer model(buffer);
    return {model.GetPagesCount(), static_cast<int>(model.Layout().MeasureInfoArray.size())};
}

// A tiled song: its text, the copies and the measures each copy adds.
struct TTiledSong {
    QString Text;
    int Copies = 0;
    int MeasuresPerCopy = 0;
};

// The most copies of ASong that fit in APages pages (at least one), so that
// ten times as many copies fill about ten times as many pages.
inline TTiledSong TileSongToPages(const QString& ASong, int APages)
{
    TTiledSong tiled;
    const int measures1 = PagesAndMeasures(TileSong(ASong, 1, 0)).second;
    // The second copy's measures tell where the copies after it start.
    tiled.MeasuresPerCopy = PagesAndMeasures(TileSong(ASong, 2, 0)).second - measures1;
    const auto pages = [&](int ACopies) {
        return PagesAndMeasures(TileSong(ASong, ACopies, tiled.MeasuresPerCopy)).first;
    };
    int copies = 1;
    while (pages(copies) <= APages)
        copies = copies < 8 ? copies + 1 : copies * 9 / 8;
    // Back to the most copies that still fit.
    while (copies > 1 && pages(copies) > APages)
        --copies;
    tiled.Copies = copies;
    tiled.Text = TileSong(ASong, tiled.Copies, tiled.MeasuresPerCopy);
    return tiled;
}

// ATiled repeated AFactor times as many copies.
inline TTiledSong Multiply(const QString& ASong, const TTiledSong& ATiled, int AFactor)
{
    TTiledSong more = ATiled;
    more.Copies = ATiled.Copies * AFactor;
    more.Text = TileSong(ASong, more.Copies, more.MeasuresPerCopy);
    return more;
}

// The two sizes the layout benchmark compares: ASong tiled to 10 pages, and
// ten times as many copies (about 100 pages).
struct TTenAndHundredPages {
    TTiledSong Ten;
    TTiledSong Hundred;
};

inline TTenAndHundredPages TileSongToTenAndHundredPages(const QString& ASong)
{
    const TTiledSong ten = TileSongToPages(ASong, 10);
    return {ten, Multiply(ASong, ten, 10)};
}

// The demo songs' files in ADemoFolder, by name.
inline QStringList SongFiles(const QString& ADemoFolder)
{
    QStringList files;
    const QDir folder(ADemoFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.nvxabc")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

// The text of a song document; empty when it does not read as a score.
inline QString ReadSong(const QString& AFile)
{
    QString text;
    return ABCDocument_Load(AFile, text) == TNvx4DocumentReadStatus::Score ? text : QString();
}

} // namespace DemoSongScores
