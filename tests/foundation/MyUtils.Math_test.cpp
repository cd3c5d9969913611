#include "MyUtils.Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MathTest, RoundHalfToEvenAndHalfUp)
{
    EXPECT_EQ(Round(9.5), 10);
    EXPECT_EQ(Round(10.5), 10);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(Round(2.4999), 2);
    EXPECT_EQ(RoundHalfUp(10.5), 11);
    EXPECT_EQ(RoundHalfUp(-10.5), -10);
    EXPECT_EQ(RoundHalfUp(-2.7), -2);
    EXPECT_EQ(RoundHalfUp(2.4), 2);
}

// Every comparison at the tolerance and one float step on either side of it,
// for differences of both signs: a comparison that is off by its strictness
// or its sign fails a row. A difference B - A = X is made exact by taking
// A = 0, B = X and A = -X, B = 0.
TEST(MathTest, ToleranceIsStrictOnBothSides)
{
    const float e = 0.01f;
    const float above = std::nextafter(e, 1.0f);
    const float below = std::nextafter(e, 0.0f);
    const float xs[] = {-above, -e, -below, 0.0f, below, e, above};
    using TOne = bool (*)(float, float);
    using TTwo = bool (*)(float, float, float);
    const struct {
        const char* Name;
        TOne One;
        TTwo Two;
        bool Expected[7];
    } rows[] = {
        {"Zero / SameValue", IsZeroEps, SameValueEps, {false, false, true, true, true, false, false}},
        {"NonZero / NotSameValue", IsNonZeroEps, NotSameValueEps, {true, true, false, false, false, true, true}},
        {"Positive / LessThan", IsPositiveEps, LessThanEps, {false, false, false, false, false, false, true}},
        {"PositiveOrZero / LessOrEqual", IsPositiveOrZeroEps, LessOrEqualEps,
         {false, false, true, true, true, false, true}},
        {"Negative / GreaterThan", IsNegativeEps, GreaterThanEps, {true, false, false, false, false, false, false}},
        {"NegativeOrZero / GreaterOrEqual", IsNegativeOrZeroEps, GreaterOrEqualEps,
         {true, false, true, true, true, false, false}},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(testing::Message() << row.Name << " at " << xs[i]);
            EXPECT_EQ(row.One(e, xs[i]), row.Expected[i]);
            EXPECT_EQ(row.Two(e, 0.0f, xs[i]), row.Expected[i]);
            EXPECT_EQ(row.Two(e, -xs[i], 0.0f), row.Expected[i]);
        }
    // The difference is taken in single precision before it is compared.
    EXPECT_TRUE(SameValueEps(e, 1.0f, 1.005f));
    EXPECT_FALSE(SameValueEps(e, 1.0f, 1.02f));
    EXPECT_TRUE(IsIntegerEps(e, 2.004f));
    EXPECT_FALSE(IsIntegerEps(e, 2.02f));
    EXPECT_TRUE(IsMultipleOfEps(e, 0.25f, 1.75f));
    EXPECT_FALSE(IsMultipleOfEps(e, 0.25f, 1.8f));
}

TEST(MathTest, GridHelpers)
{
    EXPECT_FLOAT_EQ(NextGridEps(0.01f, 1, 0.95f), 1.95f);
    EXPECT_FLOAT_EQ(NextGridEps(0.01f, 1, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(NextGridEps(0.01f, 1, 2.004f), 3.004f);
    EXPECT_FLOAT_EQ(NextGridEps(0.01f, 1, 2.0f), 3.0f);
    EXPECT_NEAR(PrevGridEps(0.01f, 1, 1.05f), 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(PrevGridEps(0.01f, 1, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(PrevGridEps(0.01f, 1, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(NearestGridEps(0.01f, 1, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(NearestGridEps(0.01f, 1, 1.6f), 2.0f);
    EXPECT_FLOAT_EQ(NearestGridEps(0.01f, 1, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(NearestGridEps(0.01f, 0.5f, 1.3f), 1.5f);
    EXPECT_FLOAT_EQ(GridRemainderEps(0.01f, 1, -1.25f), -0.25f);
    EXPECT_FLOAT_EQ(GridRemainderEps(0.01f, 1, 4.001f), 0.0f);
}

} // namespace
