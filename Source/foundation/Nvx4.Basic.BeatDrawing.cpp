/*
 * Turns a list of note lengths and a meter into the polyline, arrow heads and bounding box of a
 * beat figure. Sixteenth-note positions are derived from the start and the durations, and each
 * position is mapped to a point either on a zigzag or on a repeating triangle, as the meter
 * decides. Stretches of such points are then joined into the whole figure, and arrows take their
 * direction from two neighbouring positions. Nothing is cached, so a change to a field shows in
 * the next call. A three-beat figure should go through CheckDurationArray_ForThreeBeat before its
 * stretches are drawn, since these are laid out within one cycle.
 */
#include "Nvx4.Basic.BeatDrawing.h"

#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Beat positions of a broken figure may add up beyond 32 bits; they are
// summed in 64 and held to the 32-bit range.
int32_t SaturateToInt32(int64_t AValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// AValue mod AModulus in 0 .. AModulus - 1, also for a negative value.
int64_t PositiveMod(int64_t AValue, int64_t AModulus)
{
    // The C++ remainder takes the sign of the dividend: -1 % 12 is -1, which the next line lifts
    // to 11.
    const int64_t r = AValue % AModulus;
    return r < 0 ? r + AModulus : r;
}

} // namespace

// ---------------------------------------------------------------------------
// Values derived from the fields

int32_t TrecBeatDrawingData::GetBeatDV_16th() const
{
    // A beat length counts quarter notes, so four times it counts sixteenths: 0.5 becomes 2 for a
    // denominator of 8. The result is 2, 4 or 8, hence half of it is a whole number above zero and
    // can be divided by.
    return static_cast<int32_t>(Round(Meter.GetDVPerBeat() * 4.0f));
}

// The minimum keeps the figure visible when the coefficient is 0, a value that IsValid accepts.
// The defaults give 4.5 * 0.65 = 2.925.
float TrecBeatDrawingData::GetHalfBeatWidth_mm() const { return std::max(Height_mm * WidthCoef_HalfBeat, 0.2f); }

int32_t TrecBeatDrawingData::GetDurationFromDurationIndex(int32_t DurationIndex) const
{
    if (DurationIndex < 0 || DurationIndex >= GetDurationCount())
        return 0;
    return DurationArray_16th[static_cast<size_t>(DurationIndex)];
}

int32_t TrecBeatDrawingData::GetStartBeatPosFromDurationIndex(int32_t DurationIndex) const
{
    if (DurationIndex < 0 || DurationIndex >= GetDurationCount())
        return StartBeatPos_16th;
    int64_t pos = StartBeatPos_16th;
    for (int32_t i = 0; i < DurationIndex; ++i)
        pos += DurationArray_16th[static_cast<size_t>(i)];
    return SaturateToInt32(pos);
}

int32_t TrecBeatDrawingData::GetEndBeatPosFromDurationIndex(int32_t DurationIndex) const
{
    if (DurationIndex < 0 || DurationIndex >= GetDurationCount())
        return StartBeatPos_16th;
    // The start is already held to the 32-bit range, so it is widened again before the last
    // duration is added.
    return SaturateToInt32(int64_t(GetStartBeatPosFromDurationIndex(DurationIndex)) +
                           DurationArray_16th[static_cast<size_t>(DurationIndex)]);
}

int32_t TrecBeatDrawingData::GetTotalBeatDV_16th() const
{
    int64_t total = 0;
    for (const int32_t d : DurationArray_16th)
        total += d;
    return SaturateToInt32(total);
}

bool TrecBeatDrawingData::IsTuplet() const
{
    return !IsThreeBeat() && DurationArray_16th == std::vector<int32_t>{3, 3, 3};
}

bool TrecBeatDrawingData::IsValid() const
{
    // all_of is true for an empty array, so the test for at least one duration has to be made
    // separately.
    const bool bDurationsValid =
        !DurationArray_16th.empty() &&
        std::all_of(DurationArray_16th.begin(), DurationArray_16th.end(), [](int32_t d) { return d >= 0 && d <= 99; });
    // The comparisons are written so that a NaN height or coefficient fails them.
    return Height_mm > 2 && Height_mm < 20 && WidthCoef_HalfBeat >= 0 && WidthCoef_HalfBeat < 20 &&
           StartBeatPos_16th >= 0 && StartBeatPos_16th < 100 && bDurationsValid;
}

// ---------------------------------------------------------------------------
// Points

TGPPointF TrecBeatDrawingData::_GetPtPosFromBeatPos_ForNonThreeBeat(int32_t BeatPos, bool& bFirstHalf) const
{
    const float beat = static_cast<float>(GetBeatDV_16th());
    const float height = Height_mm;
    // X grows in proportion to the distance from the start position, which puts the figure's first
    // point at 0. The subtraction is done in 64 bits because the two positions can lie far apart.
    const float x =
        GetHalfBeatWidth_mm() * static_cast<float>(int64_t(BeatPos) - StartBeatPos_16th) / GetHalfBeatDV_16th();
    // f is the part of the beat that has passed. With a beat of 4, position 5 gives 0.25 and a Y
    // halfway down; position 6 gives 0.5, the lowest point.
    const float f = GridRemainderEps(0.01f, beat, static_cast<float>(BeatPos)) / beat;
    // The exact middle of a beat counts as first half. Both formulas for y give the full height
    // there, so the choice affects the flag and not the point.
    bFirstHalf = GreaterOrEqualEps(0.01f, 0.5f, f);
    const float y = bFirstHalf ? 2 * f * height : 2 * (1 - f) * height;
    return {x, y - height / 2};
}

TGPPointF TrecBeatDrawingData::_GetPtPosFromBeatPos_ForThreeBeat(int32_t BeatPos) const
{
    const int32_t b = GetBeatDV_16th();
    // The base of the triangle is travelled in one beat and is two half-beat widths long. Each
    // slanted side covers half of that in the same time, hence the g / 2 in the first and third
    // beat.
    const float g = GetHalfBeatWidth_mm() / GetHalfBeatDV_16th(); // width per sixteenth
    const float h = Height_mm / b;                                // height per sixteenth
    // X depends on the place in the cycle and not on StartBeatPos_16th, unlike in the zigzag: the
    // triangle stays where it is and the start merely selects where on it the drawing begins.
    const auto p = static_cast<int32_t>(PositiveMod(BeatPos, 3 * b));
    float x = 0, y = 0;
    // A corner belongs to the branch before it, but the neighbouring formula gives the same point:
    // at p = b both yield X 0 and the full height.
    if (p <= b) {
        // first beat: from the top vertex down-left to the bottom-left corner
        x = (b - p) * g / 2;
        y = p * h;
    } else if (p <= 2 * b) {
        // second beat: along the bottom to the bottom-right corner
        x = (p - b) * g;
        y = Height_mm;
    } else {
        // third beat: up-left back towards the top vertex
        x = GetHalfBeatWidth_mm() + (3 * b - p) * g / 2;
        y = (3 * b - p) * h;
    }
    return {x, y - Height_mm / 2};
}

TGPPointF TrecBeatDrawingData::PtPosFromBeatPos(int32_t BeatPos) const
{
    bool bFirstHalf = false;
    return IsThreeBeat() ? _GetPtPosFromBeatPos_ForThreeBeat(BeatPos)
                         : _GetPtPosFromBeatPos_ForNonThreeBeat(BeatPos, bFirstHalf);
}

TGPPointFArray TrecBeatDrawingData::_GetPtPosArray_ForNonThreeBeat(int32_t aStartBeatPos, int32_t aDuration) const
{
    const int64_t step = GetHalfBeatDV_16th();
    const int64_t end = int64_t(aStartBeatPos) + aDuration;
    bool bFirstHalf = false;
    int64_t a = aStartBeatPos;
    TGPPointFArray points{_GetPtPosFromBeatPos_ForNonThreeBeat(aStartBeatPos, bFirstHalf)};
    while (a < end) {
        // Moves to the next half-beat boundary or to the end, whichever comes first. With a step
        // of 2, position 3 goes to 4 and position 4 to 6, so the loop makes progress from a
        // boundary too. A duration of 0 leaves just the start point.
        a = std::min(a + step - PositiveMod(a, step), end);
        points.push_back(_GetPtPosFromBeatPos_ForNonThreeBeat(static_cast<int32_t>(a), bFirstHalf));
    }
    return points;
}

TGPPointFArray TrecBeatDrawingData::_GetPtPosArray_ForThreeBeat(int32_t aStartBeatPos, int32_t aDuration) const
{
    const int64_t b = GetBeatDV_16th();
    int64_t a = PositiveMod(aStartBeatPos, 3 * b);
    // Start and end are wrapped separately, so the loop below expects a stretch that lies within
    // one cycle.
    int64_t e = PositiveMod(int64_t(aStartBeatPos) + aDuration, 3 * b);
    // In 3/4 a stretch from 8 with length 4 ends at 12, which wraps to 0; without this line the
    // loop would not run and the last side would be lost.
    if (e == 0 && aDuration > 0)
        e = 3 * b; // the stretch ends at the end of the cycle
    TGPPointFArray points{_GetPtPosFromBeatPos_ForThreeBeat(static_cast<int32_t>(a))};
    while (a < e) {
        a = std::min(a + b - PositiveMod(a, b), e);
        points.push_back(_GetPtPosFromBeatPos_ForThreeBeat(static_cast<int32_t>(a)));
    }
    return points;
}

TGPPointFArray TrecBeatDrawingData::GetPtPosArrayFromDurationIndex_ForNonThreeBeat(int32_t DurationIndex) const
{
    return _GetPtPosArray_ForNonThreeBeat(GetStartBeatPosFromDurationIndex(DurationIndex),
                                          GetDurationFromDurationIndex(DurationIndex));
}

TGPPointFArray TrecBeatDrawingData::GetPtPosArrayFromDurationIndex_ForThreeBeat(int32_t DurationIndex) const
{
    return _GetPtPosArray_ForThreeBeat(GetStartBeatPosFromDurationIndex(DurationIndex),
                                       GetDurationFromDurationIndex(DurationIndex));
}

namespace {

// The stretches of every duration joined: each stretch but the last loses
// its last point, where the next one starts.
template <typename TStretch>
TGPPointFArray JoinStretches(int32_t ACount, TStretch AStretchOf)
{
    TGPPointFArray all;
    for (int32_t i = 0; i < ACount; ++i) {
        TGPPointFArray stretch = AStretchOf(i);
        // Durations 4 and 4 in 2/4 give the positions 0, 2, 4 and 4, 6, 8, joined as 0, 2, 4, 6,
        // 8. A zero duration before the last has one point, which is dropped here, so it adds
        // nothing.
        if (i < ACount - 1 && !stretch.empty())
            stretch.pop_back();
        all.insert(all.end(), stretch.begin(), stretch.end());
    }
    return all;
}

} // namespace

TGPPointFArray TrecBeatDrawingData::GetAllPtPosArray_ForNonThreeBeat() const
{
    // Three durations of 3 do not fall on the half-beat boundaries of the zigzag, so they get a
    // fixed triangle: top, bottom left, bottom right and back to the top. The start position has
    // no influence on it.
    if (IsTuplet()) {
        const float hw = GetHalfBeatWidth_mm();
        const float half = Height_mm / 2;
        return {{hw, -half}, {0, half}, {2 * hw, half}, {hw, -half}};
    }
    return JoinStretches(GetDurationCount(),
                         [this](int32_t i) { return GetPtPosArrayFromDurationIndex_ForNonThreeBeat(i); });
}

TGPPointFArray TrecBeatDrawingData::GetAllPtPosArray_ForThreeBeat() const
{
    return JoinStretches(GetDurationCount(),
                         [this](int32_t i) { return GetPtPosArrayFromDurationIndex_ForThreeBeat(i); });
}

// ---------------------------------------------------------------------------
// Arrow heads

TGPPointFArray TrecBeatDrawingData::GetArrowPtArrayFromTwoPoints(const TGPPointF& PtStart, const TGPPointF& PtEnd)
{
    // The wedge is first laid out along the X axis with the middle of its tip at the origin: 7
    // units long, 6 wide at the back and 1 at the tip.
    const float u = GetTenthDigitWidth();
    TGPPointFArray points{{-7 * u, -3 * u}, {0, -0.5f * u}, {0, 0.5f * u}, {-7 * u, 3 * u}};
    // PointF_AngleTo answers in degrees, while PointF_RotateAround takes radians.
    const auto angle = static_cast<float>(PointF_AngleTo(PtStart, PtEnd) * std::numbers::pi / 180);
    for (TGPPointF& p : points) {
        // The turn has to come before the shift, because it is made about the origin where the tip
        // still lies.
        PointF_RotateAround(p, {0, 0}, angle);
        p = p + PtEnd;
    }
    return points;
}

TGPPointFArray TrecBeatDrawingData::GetArrowPtArrayFromBeatPos(int32_t BeatPos) const
{
    if (BeatPos <= 0)
        return {};
    TGPPointFArray arrow = GetArrowPtArrayFromTwoPoints(PtPosFromBeatPos(BeatPos - 1), PtPosFromBeatPos(BeatPos));
    // In quarter-note meters an arrow a quarter or three quarters into a
    // beat lies in the middle of a half-beat segment: it moves a little
    // forward along that segment.
    const int32_t inBeat = BeatPos % 4;
    if (!IsThreeBeat() && Meter.FenMu == 4 && (inBeat == 1 || inBeat == 3)) {
        const float hw = GetHalfBeatWidth_mm();
        const float c = WidthCoef_HalfBeat;
        const float length = std::sqrt(Height_mm * Height_mm + hw * hw);
        // The shift (w * c, w) has the length 0.06 * length, since dividing by the root of c * c +
        // 1 cancels the length of (c, 1). With height 4.5 and coefficient 0.65, w is 0.27 and the
        // arrow moves 0.1755 across and 0.27 down or up.
        const float w = 0.06f * length / std::sqrt(c * c + 1);
        PointFArray_Offset(arrow, {w * c, inBeat == 1 ? w : -w});
    }
    return arrow;
}

TGPPointFArray TrecBeatDrawingData::GetArrowPtArrayFromDurationIndex(int32_t DurationIndex) const
{
    return GetArrowPtArrayFromBeatPos(GetEndBeatPosFromDurationIndex(DurationIndex));
}

// ---------------------------------------------------------------------------
// Extent

void TrecBeatDrawingData::GetHorzInfo_ForThreeBeat(float& MinX, float& MaxX) const
{
    // A valid figure has a half-beat width below 400 and thus an X below 800, so 999 gives way to
    // the first point examined.
    MinX = 999;
    MaxX = 0;
    if (!IsThreeBeat() || DurationArray_16th.empty())
        return;
    // The triangle repeats every cycle, so one cycle of positions shows every X.
    const int64_t first = GetMinBeatPos();
    // The corners lie on whole sixteenths, so stepping through whole positions meets the extreme X
    // values exactly.
    const int64_t last = std::min<int64_t>(GetMaxBeatPos(), first + 3 * int64_t(GetBeatDV_16th()));
    for (int64_t p = first; p <= last; ++p) {
        const float x = _GetPtPosFromBeatPos_ForThreeBeat(static_cast<int32_t>(p)).X;
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
    }
}

float TrecBeatDrawingData::GetTotalWidth_mm() const
{
    return IsThreeBeat() ? GetTotalWidth_mm__ForThreeBeat() : GetTotalWidth_mm__ForNonThreeBeat();
}

float TrecBeatDrawingData::GetTotalWidth_mm__ForNonThreeBeat() const
{
    return static_cast<float>(GetTotalBeatDV_16th()) / GetHalfBeatDV_16th() * GetHalfBeatWidth_mm();
}

float TrecBeatDrawingData::GetTotalWidth_mm__ForThreeBeat() const
{
    float minX = 0, maxX = 0;
    GetHorzInfo_ForThreeBeat(minX, maxX);
    // A figure without durations has no extent (999 and 0), not a negative one.
    return std::max(maxX - minX, 0.0f);
}

TGPRectF TrecBeatDrawingData::GetBounds() const
{
    return IsThreeBeat() ? GetBounds_ForThreeBeat() : GetBounds_ForNonThreeBeat();
}

TGPRectF TrecBeatDrawingData::GetBounds_ForNonThreeBeat() const
{
    // The tuplet triangle is two half-beat widths wide, however long its durations are together.
    const float width = IsTuplet() ? 2 * GetHalfBeatWidth_mm() : GetTotalWidth_mm__ForNonThreeBeat();
    return {0, 0, width, Height_mm};
}

TGPRectF TrecBeatDrawingData::GetBounds_ForThreeBeat() const
{
    return {0, 0, GetTotalWidth_mm__ForThreeBeat(), Height_mm};
}

// ---------------------------------------------------------------------------
// Changes

void TrecBeatDrawingData::AdjustLength(float NewLength_mm)
{
    const float width = GetTotalWidth_mm();
    if (!(width > 0))
        return; // nothing to scale from
    // The width is proportional to the coefficient while the minimum half-beat width does not
    // apply: a width of 5.85 at 0.65, stretched to 11.7, gives 1.3.
    WidthCoef_HalfBeat = WidthCoef_HalfBeat * NewLength_mm / width;
}

void TrecBeatDrawingData::CheckDurationArray_ForThreeBeat()
{
    if (!IsThreeBeat() || DurationArray_16th.empty())
        return;
    const int64_t cycle = 3 * int64_t(GetBeatDV_16th());
    StartBeatPos_16th = static_cast<int32_t>(PositiveMod(StartBeatPos_16th, cycle));
    int64_t start = StartBeatPos_16th;
    for (int32_t i = 0; i < GetDurationCount(); ++i) {
        int32_t& d = DurationArray_16th[static_cast<size_t>(i)];
        // In 3/4 the cycle is 12. From start 8, durations 2, 4, 4 reach 10 and then 14, so the
        // second is cut to 2 and the third is deleted. A duration that ends exactly at 12 keeps
        // its length.
        if (start + d >= cycle) {
            d = static_cast<int32_t>(cycle - start);
            // d refers into the array, so it is written before the deletion and not touched
            // afterwards.
            DynArray_Delete(DurationArray_16th, i + 1, -1);
            return;
        }
        start += d;
    }
}

void TrecBeatDrawingData::PtsArray_Offset(TGPPointFArray& APtsArray, const TGPPointF& AOffset)
{
    PointFArray_Offset(APtsArray, AOffset);
}
