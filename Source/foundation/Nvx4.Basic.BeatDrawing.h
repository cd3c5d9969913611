#pragma once
// Beat drawings: small figures above the music that show how the hand beats
// time. Meters whose numerator is not a multiple of 3 get a zigzag that goes
// down in the first half of every beat and up in the second; meters whose
// numerator is a multiple of 3 get a triangle that the hand travels once
// every three beats (down-left, right, up-left back to the top). Every note
// length the figure covers ends in an arrow head.
//
// TrecBeatDrawingData holds one figure and computes its geometry; the text
// element that shows it only joins the points into a path and places it.
// TrecBeatDrawingOperationInfo holds the settings with which the editor adds
// beat drawings over a range of music.
//
// Beat positions and durations count sixteenth notes (the names ending in
// _16th); lengths are millimetres. The figure starts at X = 0 and its points
// lie between Y = -Height/2 (top) and +Height/2 (bottom), Y growing downwards.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.EditRecords.h"

#include <cstdint>
#include <vector>

// How a range of music is divided into figures when beat drawings are added.
enum TBeatDrawingDivideType : uint8_t { bddtByNote, bddtByHalfBeat, bddtByOneBeat, bddtByMoreBeat };

struct TrecBeatDrawingData {
    int32_t StartBeatPos_16th = 0;
    float Height_mm = 4.5f;
    // The width of half a beat as a multiple of the height.
    float WidthCoef_HalfBeat = 0.65f;
    // Drawn dashed (for rests); the geometry does not read it.
    bool bDashed = false;
    TrecNvx4Meter Meter{2, 4};
    // The note lengths covered, in order.
    std::vector<int32_t> DurationArray_16th;

    // Start 0, height 4.5, coefficient 0.65, solid, 2/4, no durations.
    void SetToDefault() { *this = TrecBeatDrawingData(); }
    // The meter's numerator is a multiple of 3: the figure is a triangle.
    bool IsThreeBeat() const { return Meter.FenZiIs3Times(); }
    // 8 for a denominator of 2, 2 for 8, else 4.
    int32_t GetBeatDV_16th() const;
    int32_t GetHalfBeatDV_16th() const { return GetBeatDV_16th() / 2; }
    // Height x coefficient, at least 0.2.
    float GetHalfBeatWidth_mm() const;
    int32_t GetDurationCount() const { return static_cast<int32_t>(DurationArray_16th.size()); }
    // 0 for an index outside the array.
    int32_t GetDurationFromDurationIndex(int32_t DurationIndex) const;
    // The start plus the durations before the index; the start for an index outside the array.
    int32_t GetStartBeatPosFromDurationIndex(int32_t DurationIndex) const;
    // The start plus the durations up to the index; the start for an index outside the array.
    int32_t GetEndBeatPosFromDurationIndex(int32_t DurationIndex) const;
    int32_t GetStartBeatPos_ForFirstDuration() const { return StartBeatPos_16th; }
    int32_t GetMinBeatPos() const { return StartBeatPos_16th; }
    int32_t GetEndBeatPos_ForLastDuration() const { return StartBeatPos_16th + GetTotalBeatDV_16th(); }
    int32_t GetMaxBeatPos() const { return GetEndBeatPos_ForLastDuration(); }
    int32_t GetTotalBeatDV_16th() const;
    // Not three-beat, and exactly the durations 3, 3, 3.
    bool IsTuplet() const;
    // 2 < height < 20, 0 <= coefficient < 20, 0 <= start < 100 and one or
    // more durations, each 0..99.
    bool IsValid() const;

    // ---- points ----
    // The zigzag point of a beat position; bFirstHalf tells whether it lies
    // in the first half of its beat (the falling half).
    TGPPointF _GetPtPosFromBeatPos_ForNonThreeBeat(int32_t BeatPos, bool& bFirstHalf) const;
    // The triangle point of a beat position (positions wrap every three beats).
    TGPPointF _GetPtPosFromBeatPos_ForThreeBeat(int32_t BeatPos) const;
    // The points of a stretch of the zigzag: its start, every half-beat
    // boundary inside it and its end.
    TGPPointFArray _GetPtPosArray_ForNonThreeBeat(int32_t aStartBeatPos, int32_t aDuration) const;
    // The points of a stretch of the triangle: its start, every beat
    // boundary (corner) inside it and its end.
    TGPPointFArray _GetPtPosArray_ForThreeBeat(int32_t aStartBeatPos, int32_t aDuration) const;
    TGPPointFArray GetPtPosArrayFromDurationIndex_ForNonThreeBeat(int32_t DurationIndex) const;
    TGPPointFArray GetPtPosArrayFromDurationIndex_ForThreeBeat(int32_t DurationIndex) const;
    // The whole figure as one open polyline (a tuplet: a closed triangle).
    TGPPointFArray GetAllPtPosArray_ForNonThreeBeat() const;
    TGPPointFArray GetAllPtPosArray_ForThreeBeat() const;

    // ---- arrow heads (four points each) ----
    // The arrow along the last sixteenth before BeatPos; none for BeatPos <= 0.
    TGPPointFArray GetArrowPtArrayFromBeatPos(int32_t BeatPos) const;
    // The arrow at the end of that duration.
    TGPPointFArray GetArrowPtArrayFromDurationIndex(int32_t DurationIndex) const;
    // A wedge with its blunt tip on PtEnd, pointing from PtStart to PtEnd;
    // sized by a tenth of the normal digit width.
    static TGPPointFArray GetArrowPtArrayFromTwoPoints(const TGPPointF& PtStart, const TGPPointF& PtEnd);

    // ---- extent ----
    // The smallest and largest X of the triangle points of the whole beat
    // positions the figure covers; 999 and 0 when the figure is not
    // three-beat or has no durations.
    void GetHorzInfo_ForThreeBeat(float& MinX, float& MaxX) const;
    float GetTotalWidth_mm() const;
    float GetTotalWidth_mm__ForNonThreeBeat() const;
    float GetTotalWidth_mm__ForThreeBeat() const;
    // (0, 0, width, height): the top at 0, while the points lie around Y = 0.
    TGPRectF GetBounds() const;
    TGPRectF GetBounds_ForNonThreeBeat() const;
    TGPRectF GetBounds_ForThreeBeat() const;

    // ---- changes ----
    // Scales the width coefficient so that the total width becomes
    // NewLength_mm; a figure without width keeps its coefficient.
    void AdjustLength(float NewLength_mm);
    // The total width as a settable value (dragging an attached figure's length).
    void SetTotalWidth_mm(float NewLength_mm) { AdjustLength(NewLength_mm); }
    // Fits a three-beat figure into one cycle: the start wraps into the
    // cycle, the duration that reaches the cycle's end is cut there and the
    // durations after it are deleted.
    void CheckDurationArray_ForThreeBeat();

    // Adds AOffset to every point.
    static void PtsArray_Offset(TGPPointFArray& APtsArray, const TGPPointF& AOffset);

private:
    // The figure's point of a beat position, triangle or zigzag by the meter.
    TGPPointF PtPosFromBeatPos(int32_t BeatPos) const;
};

struct TrecBeatDrawingOperationInfo {
    float GapY_mm = 3.0f;
    float Height_mm = 4.5f;
    TGPColor Color = 0xFF800000;
    bool bUseDashedStyleForRest = true;
    bool bOcupy = true;
    TBeatDrawingDivideType DivideType = bddtByOneBeat;
    bool bCenterAlign = true;

    void SetToDefault() { *this = TrecBeatDrawingOperationInfo(); }
};
