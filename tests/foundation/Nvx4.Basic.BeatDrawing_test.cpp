/*
 * Checks the geometry of beat figures, drawn as a zigzag for ordinary meters and as a triangle for
 * three-beat meters and tuplets. Positions and durations are counted in sixteenths and turned into
 * points by way of the half-beat width, which is the height times a coefficient. Lengths, extents
 * and arrow positions are all checked against that width. The arrow tests need a
 * TDrawingGlobalsScope, because the arrow's size depends on the global digit width.
 */
#include "Nvx4.Basic.BeatDrawing.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Eps = 1e-4f;

// Leaves the height and the width coefficient at their defaults of 4.5 and 0.65, on which the
// expected coordinates below are based. Durations and start are in sixteenths, so a quarter is 4.
TrecBeatDrawingData Figure(int32_t AFenZi, int32_t AFenMu, std::vector<int32_t> ADurations, int32_t AStart = 0)
{
    TrecBeatDrawingData data;
    data.Meter = TrecNvx4Meter::Create(AFenZi, AFenMu);
    data.DurationArray_16th = std::move(ADurations);
    data.StartBeatPos_16th = AStart;
    return data;
}

void ExpectPointNear(const TGPPointF& AActual, float AX, float AY)
{
    EXPECT_NEAR(AActual.X, AX, Eps);
    EXPECT_NEAR(AActual.Y, AY, Eps);
}

// The middle of the arrow's blunt tip.
TGPPointF ArrowTip(const TGPPointFArray& AArrow)
{
    // Points 1 and 2 are the two corners of the tip, 0 and 3 those of the wide end. The array must
    // not be empty, so use this only for positions that do give an arrow.
    return {(AArrow[1].X + AArrow[2].X) / 2, (AArrow[1].Y + AArrow[2].Y) / 2};
}

// ---------------------------------------------------------------------------
// Validity and beat lengths

TEST(BeatDrawingTest, Validity)
{
    struct TCase {
        const char* Name;
        float Height;
        float Coef;
        int32_t Start;
        std::vector<int32_t> Durations;
        bool bValid;
    };
    const TCase cases[] = {
        {"no durations", 4.5f, 0.65f, 0, {}, false},
        {"two quarters", 4.5f, 0.65f, 0, {4, 4}, true},
        {"height must exceed 2", 2.0f, 0.65f, 0, {4}, false},
        {"a coefficient of 0 is allowed", 4.5f, 0.0f, 0, {4}, true},
        {"start below 100", 4.5f, 0.65f, 100, {4}, false},
        {"durations up to 99", 4.5f, 0.65f, 0, {4, 100}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecBeatDrawingData data = Figure(2, 4, c.Durations, c.Start);
        data.Height_mm = c.Height;
        data.WidthCoef_HalfBeat = c.Coef;
        EXPECT_EQ(data.IsValid(), c.bValid);
    }
    // The coefficient of 0 would make the half beat 4.5 * 0 = 0 wide. The lower limit of 0.2 keeps
    // such a figure from collapsing, which is why 0 can count as valid above.
    TrecBeatDrawingData thin = Figure(2, 4, {4});
    thin.WidthCoef_HalfBeat = 0;
    EXPECT_FLOAT_EQ(thin.GetHalfBeatWidth_mm(), 0.2f);
}

// A beat is 16 divided by the denominator: 2 sixteenths for 8, 8 for 2 and 4 for 4. 6/8 counts as
// three-beat as well, so the test for it does not just look for a numerator of 3.
TEST(BeatDrawingTest, BeatLengthFollowsTheDenominator)
{
    const TrecBeatDrawingData sixEight = Figure(6, 8, {6});
    EXPECT_TRUE(sixEight.IsThreeBeat());
    EXPECT_EQ(sixEight.GetBeatDV_16th(), 2);
    EXPECT_EQ(sixEight.GetHalfBeatDV_16th(), 1);
    EXPECT_EQ(Figure(3, 2, {}).GetBeatDV_16th(), 8);
    EXPECT_EQ(Figure(2, 4, {}).GetBeatDV_16th(), 4);
}

// ---------------------------------------------------------------------------
// Points

TEST(BeatDrawingTest, ZigzagGoesDownAndUpEveryBeat)
{
    const TrecBeatDrawingData data = Figure(2, 4, {4, 4});
    // 2.925 mm per half beat. The eight sixteenths make four half beats, so there are five points
    // and a total width of 11.7. The heights are half of 4.5 on either side of zero, with negative
    // values at the top.
    const float hw = 4.5f * 0.65f;
    const TGPPointFArray points = data.GetAllPtPosArray_ForNonThreeBeat();
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPointNear(points[i], hw * static_cast<float>(i), i % 2 == 0 ? -2.25f : 2.25f);
    }
    EXPECT_NEAR(data.GetTotalWidth_mm(), 4 * hw, Eps);
}

TEST(BeatDrawingTest, TriangleCornersAreAlwaysPoints)
{
    // One round takes 12 sixteenths, 4 for each side. The corners after the start lie at 4 and 8,
    // where neither note ends, and the first note ends at 6, in the middle of the bottom side. The
    // corners must be added as points of their own, or the outline would cut across them.
    const TrecBeatDrawingData data = Figure(3, 4, {6, 6});
    const float hw = 4.5f * 0.65f;
    const TGPPointFArray points = data.GetAllPtPosArray_ForThreeBeat();
    // top vertex, bottom-left corner, the first note's end half way along
    // the bottom, bottom-right corner, back at the top vertex
    ASSERT_EQ(points.size(), 5u);
    ExpectPointNear(points[0], hw, -2.25f);
    ExpectPointNear(points[1], 0, 2.25f);
    ExpectPointNear(points[2], hw, 2.25f);
    ExpectPointNear(points[3], 2 * hw, 2.25f);
    ExpectPointNear(points[4], hw, -2.25f);

    float minX = 0, maxX = 0;
    data.GetHorzInfo_ForThreeBeat(minX, maxX);
    EXPECT_NEAR(minX, 0, Eps);
    EXPECT_NEAR(maxX, 2 * hw, Eps);
    EXPECT_NEAR(data.GetBounds().Width, 2 * hw, Eps);
}

TEST(BeatDrawingTest, TupletIsAClosedTriangle)
{
    // Three equal notes of 3 sixteenths in a 2/4 figure form a tuplet; the same durations in 3/4
    // do not.
    const TrecBeatDrawingData data = Figure(2, 4, {3, 3, 3});
    ASSERT_TRUE(data.IsTuplet());
    const float hw = 4.5f * 0.65f;
    const TGPPointFArray points = data.GetAllPtPosArray_ForNonThreeBeat();
    ASSERT_EQ(points.size(), 4u);
    ExpectPointNear(points[0], hw, -2.25f);
    ExpectPointNear(points[3], hw, -2.25f);
    const TGPRectF bounds = data.GetBounds();
    EXPECT_NEAR(bounds.Width, 2 * hw, Eps);
    EXPECT_NEAR(bounds.Height, 4.5f, Eps);
    // The total width follows the durations and not the drawn shape: 9 sixteenths are 4.5 half
    // beats of 2, while the triangle itself is just two half beats wide.
    EXPECT_NEAR(data.GetTotalWidth_mm(), 9.0f / 2 * hw, Eps);
    EXPECT_FALSE(Figure(3, 4, {3, 3, 3}).IsTuplet());
}

// ---------------------------------------------------------------------------
// Arrows

TEST(BeatDrawingTest, ArrowTipSitsOnTheEndPoint)
{
    TDrawingGlobalsScope globals;
    const TGPPointFArray arrow = TrecBeatDrawingData::GetArrowPtArrayFromTwoPoints({0, 0}, {3, 4});
    ASSERT_EQ(arrow.size(), 4u);
    ExpectPointNear(ArrowTip(arrow), 3, 4);
    // the wedge opens backwards along the line: its wide end lies towards the start
    const TGPPointF back{(arrow[0].X + arrow[3].X) / 2, (arrow[0].Y + arrow[3].Y) / 2};
    EXPECT_NEAR(PointF_DistanceTo(back, {3, 4}), 7 * GetTenthDigitWidth(), Eps);
    EXPECT_LT(back.X, 3);
    EXPECT_LT(back.Y, 4);
    // Position 0 gives an empty array, so callers must check the size before they index into it.
    EXPECT_TRUE(Figure(2, 4, {4}).GetArrowPtArrayFromBeatPos(0).empty());
}

TEST(BeatDrawingTest, ArrowsInsideAHalfBeatMoveForward)
{
    TDrawingGlobalsScope globals;
    struct TCase {
        int32_t FenZi, FenMu, BeatPos;
        bool bMoved;
    };
    // In 2/4 a half beat is 2 sixteenths, so 5 and 7 fall inside one while 4 and 6 fall on its
    // edge. In 3/8 a half beat is a single sixteenth, so 5 is on an edge too and the arrow stays.
    const TCase cases[] = {{2, 4, 5, true}, {2, 4, 7, true}, {2, 4, 4, false}, {2, 4, 6, false}, {3, 8, 5, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FenZi << "/" << c.FenMu << " at " << c.BeatPos);
        const TrecBeatDrawingData data = Figure(c.FenZi, c.FenMu, {8});
        const TGPPointF tip = ArrowTip(data.GetArrowPtArrayFromBeatPos(c.BeatPos));
        // Gives the point on the outline for the same beat position, from the function that
        // matches the kind of meter. An arrow that was not moved has its tip there, within the
        // tolerance of 0.01.
        const TGPPointFArray points = data.IsThreeBeat() ? data._GetPtPosArray_ForThreeBeat(c.BeatPos, 0)
                                                         : data._GetPtPosArray_ForNonThreeBeat(c.BeatPos, 0);
        EXPECT_EQ(PointF_DistanceTo(tip, points[0]) > 0.01f, c.bMoved);
    }
}

// ---------------------------------------------------------------------------
// Extent and changes

TEST(BeatDrawingTest, HorzInfoOnlyForThreeBeat)
{
    float minX = 0, maxX = 0;
    Figure(2, 4, {4}).GetHorzInfo_ForThreeBeat(minX, maxX);
    // For other meters the call still overwrites both values, with a minimum of 999 above the
    // maximum of 0. Callers must not take the pair as an extent.
    EXPECT_EQ(minX, 999);
    EXPECT_EQ(maxX, 0);
    // a three-beat figure without durations has no width, not a negative one
    EXPECT_EQ(Figure(3, 4, {}).GetTotalWidth_mm(), 0);
}

TEST(BeatDrawingTest, AdjustLengthScalesTheCoefficient)
{
    TrecBeatDrawingData data = Figure(2, 4, {4, 4});
    const float width = data.GetTotalWidth_mm();
    data.AdjustLength(2 * width);
    // The coefficient grows in proportion to the width: 0.65 * 23.4 / 11.7 = 1.3.
    EXPECT_NEAR(data.WidthCoef_HalfBeat, 1.3f, Eps);
    EXPECT_NEAR(data.GetTotalWidth_mm(), 2 * width, Eps);

    // no width to scale from: the coefficient stays (no division by zero)
    TrecBeatDrawingData empty = Figure(2, 4, {0, 0});
    empty.SetTotalWidth_mm(10);
    EXPECT_FLOAT_EQ(empty.WidthCoef_HalfBeat, 0.65f);
}

TEST(BeatDrawingTest, ThreeBeatFiguresFitIntoOneCycle)
{
    struct TCase {
        const char* Name;
        TrecBeatDrawingData Data;
        int32_t Start;
        std::vector<int32_t> Durations;
    };
    // A cycle is three beats, 12 sixteenths in 3/4 and 6 in 6/8. The start is taken modulo the
    // cycle, 14 becoming 2, and the durations then fill what is left: 2 + 8 = 10 leaves 2 for the
    // second note. In 6/8 from 1, two notes reach 5, the third is cut to 1 and the fourth is
    // dropped.
    const TCase cases[] = {
        {"3/4 from 14: the cycle of 12 wraps", Figure(3, 4, {8, 8}, 14), 2, {8, 2}},
        {"6/8: a cycle of 6", Figure(6, 8, {2, 2, 2, 2}, 1), 1, {2, 2, 1}},
        {"within the cycle: unchanged", Figure(3, 4, {4, 4}), 0, {4, 4}},
        {"not three-beat: unchanged", Figure(2, 4, {8, 8}, 14), 14, {8, 8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The check changes the figure in place, so it works on a copy of the constant row.
        TrecBeatDrawingData data = c.Data;
        data.CheckDurationArray_ForThreeBeat();
        EXPECT_EQ(data.StartBeatPos_16th, c.Start);
        EXPECT_EQ(data.DurationArray_16th, c.Durations);
    }
}

} // namespace
