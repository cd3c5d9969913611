#pragma once
// The planner behind the conducting-figure tool: the figures already over a
// range are removed, then the shown notes and rests of each measure with a
// meter are grouped into units (a note, a half beat, a beat or the whole
// measure) and every unit gets one figure that covers its durations, as
// wide as the unit stands on its line. One walk over the range, one
// replacement list, so the command is one undo step; like the model's own
// planners it writes nothing but the items.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <cstdint>
#include <vector>

// One unit of the division: its figure's meter, start in the measure and
// durations (bDashed when it holds only rests) and the unit's first note.
struct TrecBeatDrawingUnit {
    TrecBeatDrawingData Data;
    int32_t First = -1;
};

// The units of the range's shown notes and rests; measures without a meter
// (free meter) and notes without a duration (graces) give none.
std::vector<TrecBeatDrawingUnit> SimpleBuffer_GetBeatDrawingUnits(const TNvx4SimpleBuffer& AModel,
                                                                  const TQkRange& ABasicIndexRange,
                                                                  TBeatDrawingDivideType ADivide);
// Every figure on the range's symbols removed, then (unless bOnlyRemove) one
// figure per unit in AInfo's height, colour and sides, AInfo's gap above
// the notes, dashed over rests only when asked. false when nothing changes.
bool SimpleBuffer_CanAddBeatDrawing_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                          const TrecBeatDrawingOperationInfo& AInfo, bool bOnlyRemove,
                                          TNvx4ABCTextReplaceItems& TextReplaceItems);
