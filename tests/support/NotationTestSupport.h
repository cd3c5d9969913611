#pragma once
// Texts for the notation tests: the range of a whole text, documents as
// lines joined with the CR separator that the document text uses in memory,
// and pitches in their written form.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.TextScan.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// The range of a whole text.
inline TQkRange Whole(const QString& AText) { return TQkRange::Create(0, static_cast<int32_t>(AText.size())); }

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

// The parameters of an item's parameter list as the section readers split
// them: at "," with brace groups whole, each trimmed.
inline TRangeArray ItemParams(const QString& AText)
{
    TRangeArray params;
    ABC_SplitRange(AText, Whole(AText), u',', true, true, params);
    return params;
}
