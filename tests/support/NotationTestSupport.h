#pragma once
// Document texts for the notation tests: lines joined with the CR separator
// that the document text uses in memory.

#include <QString>
#include <QStringList>

#include <initializer_list>

inline QString Doc(std::initializer_list<const char*> ALines)
{
    QStringList lines;
    for (const char* line : ALines)
        lines.append(QString::fromUtf8(line));
    return lines.join(u'\r');
}
