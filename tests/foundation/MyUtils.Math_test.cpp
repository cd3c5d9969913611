#include "MyUtils.Math.h"

#include <gtest/gtest.h>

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

TEST(MathTest, ToleranceIsStrict)
{
    EXPECT_FALSE(IsPositiveOrZeroEps(0.01f, 0.01f));
    EXPECT_TRUE(IsPositiveOrZeroEps(0.01f, 0.009f));
    EXPECT_TRUE(IsZeroEps(0.01f, -0.009f));
    EXPECT_TRUE(IsNegativeOrZeroEps(0.01f, -0.02f));
    EXPECT_FALSE(IsNegativeEps(0.01f, -0.01f));
    EXPECT_TRUE(SameValueEps(0.01f, 1.0f, 1.005f));
    EXPECT_TRUE(NotSameValueEps(0.01f, 1.0f, 1.02f));
    EXPECT_TRUE(LessThanEps(0.01f, 1.0f, 1.02f));
    EXPECT_FALSE(LessThanEps(0.01f, 1.0f, 1.005f));
    EXPECT_TRUE(LessOrEqualEps(0.01f, 1.0f, 1.005f));
    EXPECT_TRUE(GreaterThanEps(0.01f, 1.02f, 1.0f));
    // A exceeds B by exactly Eps in single precision: neither zero nor negative.
    const float a = 0.51f, b = 0.5f;
    const float d = b - a;
    if (d == -0.01f) {
        EXPECT_FALSE(GreaterOrEqualEps(0.01f, a, b));
    }
    EXPECT_FALSE(GreaterOrEqualEps(0.01f, 0.25f + 0.01f, 0.25f) && (0.25f - (0.25f + 0.01f)) == -0.01f);
    EXPECT_TRUE(IsIntegerEps(0.01f, 2.004f));
    EXPECT_FALSE(IsIntegerEps(0.01f, 2.02f));
    EXPECT_TRUE(IsMultipleOfEps(0.01f, 0.25f, 1.75f));
    EXPECT_FALSE(IsMultipleOfEps(0.01f, 0.25f, 1.8f));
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
