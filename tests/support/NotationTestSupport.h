#pragma once
// Document texts for the notation tests: lines joined with the CR separator
// that the document text uses in memory; pitches in their written form.

#include "Nvx4.ABC.ValueWriters.h"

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

// Pitches in their written form, separated by blanks: the text form tells
// drum characters and fonts apart, which pitch equality does not.
inline QString PitchesText(const TNvx4PitchArray& APitches)
{
    QStringList parts;
    for (const auto& p : APitches)
        parts.append(Pitch_ToABCText(p));
    return parts.join(u' ');
}
