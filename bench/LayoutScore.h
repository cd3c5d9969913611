#pragma once
// The generated score of the layout benchmark, shared with the model dump
// tool so that a change to the compile can be checked on the same score.
// About 400 notes a page, each with one of sixty syllables, a barline every
// measure, a mark on every fourth note, a justified paragraph every
// thirty-two measures, slurs (some nested, some over a barline), a tie in
// every fifth measure, and two voltas in every nine measures, the first over
// two measures. A variant sings it in four verses; others hang an
// auto-aligned branch on every fourth measure or a bar number on every line.

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QString>
#include <QStringList>

#include <span>

namespace LayoutScore {

constexpr int NotesPerPage = 400;

// Five measures of 4/4 with six and a half notes each on average, without
// their closing barline: a slur, one tied over the barline into the next
// measure, nested slurs, a slur. Five against the lines' four measures: the
// tie over the barline ends a line every fourth time round.
const char* const Measures[] = {
    "(1_ 2_) {DunYin}3_ #4_ 5 (6",
    "6_) 5_4_ 3_ {ZhongYin}[135] 2",
    "((1_2_) {YanYin}2 3_4_) 5",
    "4_3_ 2_1_ 7,_6,_ {DunYin}5,_1_",
    "(5_3_ 2_3_) 5 {DunYin}6",
};
constexpr int NotesInMeasures[] = {6, 6, 6, 8, 6};
// The barline after measure m by m modulo 9: the first ending over the
// fifth and sixth measures, the second over the seventh. Nine against the
// lines' four measures: the first ending crosses a line end every fourth time.
const char* const Barlines[] = {"|", "|", "|", "|[1.", "|", ":|[2.", "|]", "|", "|"};

// A voice of at least ANoteCount notes, thirty-two measures to a justified
// paragraph, and AVerses verses (numbered from 1) with a syllable for every
// note, each verse starting at another syllable of the text; the barline after
// measure m is ABarlines[m modulo their count].
inline QString GenerateScore(int ANoteCount, int& ANotes, std::span<const char* const> ABarlines, int AVerses = 1)
{
    QStringList lines{NvxABCFileHeaderLine(), ".Voice"};
    QString line;
    ANotes = 0;
    for (int m = 0; ANotes < ANoteCount; ++m) {
        line += QString::fromUtf8(Measures[m % 5]) + u' ' + QString::fromUtf8(ABarlines[m % ABarlines.size()]) + u' ';
        ANotes += NotesInMeasures[m % 5];
        if (m % 32 == 31) {
            lines.append(line + QStringLiteral("$(True)"));
            line.clear();
        }
    }
    lines.append(line);
    lines.append(QStringLiteral(".Words"));
    // Syllables repeat as in a song's text: sixty of them in turn.
    const QString syllables = QStringLiteral("春眠不觉晓处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望"
                                             "低思故乡白日依山尽黄河入海流欲穷千里目更一层楼红豆生南国发几枝");
    for (int v = 0; v < AVerses; ++v) {
        QString verse = QStringLiteral("W%1@@1:").arg(v + 1);
        for (int i = 0; i < ANotes; ++i)
            verse += syllables[(i + 7 * v) % syllables.size()] + u' ';
        lines.append(verse);
    }
    return lines.join(u'\r');
}

// The score with its voltas.
inline QString GenerateScore(int ANoteCount, int& ANotes, int AVerses = 1)
{
    return GenerateScore(ANoteCount, ANotes, Barlines, AVerses);
}

// The score AText with an auto-aligned branch on the first note of every
// fourth measure (its measures counted by compiling it once).
inline QString WithAutoAlignedBranches(const QString& AText)
{
    int32_t measures = 0;
    {
        TNvx4ABCBuffer buffer(AText);
        TNvx4SimpleBuffer model(buffer);
        measures = model.Measure_GetCount();
    }
    QStringList lines;
    for (int32_t m = 1; m <= measures; m += 4)
        lines << QStringLiteral("Branch@%1,1(0,-3) = True, 4, 4, 0, {3_ 4_ 5 6 - }").arg(m);
    const QString section = QStringLiteral("\r.Attachments\r");
    QString text = AText;
    const qsizetype at = text.indexOf(section);
    if (at < 0)
        return text + section + lines.join(u'\r');
    return text.insert(at + section.size(), lines.join(u'\r') + u'\r');
}

// The score with a bar number hung on the first measure of every line, as
// the bar-number adder plans it on the compiled score.
inline QString WithBarNumberOnEveryLine(const QString& AText)
{
    TNvx4ABCBuffer buffer(AText);
    TNvx4SimpleBuffer model(buffer);
    // Each plan appends one line at the same place (the first also opens the
    // section): the lines are joined into the first plan.
    TrecNvx4ABCTextReplaceItem all;
    for (int32_t line = 0; line < model.GetLinesCount(); ++line) {
        TrecNvx4ABCTextReplaceItem item;
        if (!model.CanAddBarNumber_FromMeasure(model.GetMeasureIndexFromBasicIndex(model.Line_GetFirstBasicIndex(line)),
                                               item))
            continue;
        if (!all.TextRange.IsValid()) {
            all = item;
            continue;
        }
        const int32_t header = item.NewText.lastIndexOf(QStringLiteral(".Attachments"));
        all.NewText += header < 0 ? item.NewText : item.NewText.mid(header + 12);
    }
    return ABCTextReplaceItems_ApplyToText(AText, {all});
}

} // namespace LayoutScore
