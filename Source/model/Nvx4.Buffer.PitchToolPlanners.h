#pragma once
// The planners behind the selection tools of pitch and duration: beam
// groups of special meters, doubled or halved durations, respelled
// accidentals and notes turned into gong-and-drum characters. Each walks
// its range of the model once, writes one item per note it changes (the
// other symbols left alone) and refuses when no note changes; like the
// model's own planners they write nothing but the items.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QString>

#include <cstdint>
#include <vector>

// Beam groups of special meters: a note at whose end a group ends (group
// sizes in eighths, counted from the range's first note and repeating) gets
// ulctAlwaysUnconnect, every other note ulctAlwaysConnect; an empty array
// sets every note back to ulctAuto. Refused for a size below 1.
bool SimpleBuffer_CanSetUnderlineGroup_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                             const std::vector<int32_t>& AGroups,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems);
// Every note takes the duration of twice (bDecrease: half) its length; a
// note whose new length has no duration is left as it is.
bool SimpleBuffer_CanZoomDuration_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                        bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems);
// The main and chord pitches of every note respelled by ARewriteAttr;
// grace pitches are left as they are.
bool SimpleBuffer_CanRewriteAccident_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                           const TrecNvx4RewriteAccidentAttr& ARewriteAttr,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems);
// The notes of the range in order take the drum characters of DrumString
// (ABC_ParseDrumPitches): "/" leaves a note, "0" makes it a rest; durations
// are kept and surplus on either side is ignored, as the branch preview
// (ABCText_ConvertNoteToDrum_ForPreview) does it.
bool SimpleBuffer_CanConvertNoteToDrum_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                             const QString& DrumString, TNvx4ABCTextReplaceItems& TextReplaceItems);
// The score text of a quarter note per drum character of DrumString ("0" a
// rest, "X" the cross); empty when nothing parses.
QString DrumString_ToQuarterNotesText(const QString& DrumString);
