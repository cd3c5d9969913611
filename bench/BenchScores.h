#pragma once
// Voices for the benchmarks: many notes of given forms, set as a document
// would hold them.

#include <QString>
#include <QStringList>

#include <span>

// The lines of a voice of ANoteCount notes taken in turn from AForms, eight
// to a line, with a barline after every fourth.
inline QStringList VoiceLines(std::span<const char* const> AForms, int ANoteCount)
{
    QStringList lines;
    QString line;
    for (int i = 0; i < ANoteCount; ++i) {
        line += QString::fromUtf8(AForms[static_cast<size_t>(i) % AForms.size()]) + u' ';
        if (i % 4 == 3)
            line += QStringLiteral("| ");
        if (i % 8 == 7) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line);
    return lines;
}
