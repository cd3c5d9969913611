/*
 * Rounds doubles, compares floats within a tolerance and finds positions on a grid. The two-value
 * comparisons take B - A through Diff and judge the sign and size of that difference. The grid
 * functions work from X / Step and its fractional part, so Step must not be zero.
 */
#include "MyUtils.Math.h"

#include <cfenv>
#include <cmath>

int64_t Round(double X)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; do not rely on that.
    const double r = std::floor(X);
    // Floor keeps diff from 0 up to below 1 for negative values too: -2.5 gives r = -3 and diff =
    // 0.5, and as -3 is odd the result is -2.
    const double diff = X - r;
    if (diff > 0.5)
        return static_cast<int64_t>(r) + 1;
    if (diff < 0.5)
        return static_cast<int64_t>(r);
    const auto ir = static_cast<int64_t>(r);
    return (ir % 2 == 0) ? ir : ir + 1;
}

int64_t RoundHalfUp(double X)
{
    // Truncate, then add one for a fraction of at least a half; the fraction
    // of a negative value is negative, so negative values are only truncated.
    const double t = std::trunc(X);
    return static_cast<int64_t>(t) + ((X - t) >= 0.5 ? 1 : 0);
}

float Frac(float X)
{
    float ip = 0;
    return std::modf(X, &ip);
}

// The bound is strict: a value exactly Eps away from zero is not zero, and with Eps 0 not even 0
// passes.
bool IsZeroEps(float Eps, float X) { return std::fabs(X) < Eps; }
bool IsNonZeroEps(float Eps, float X) { return !IsZeroEps(Eps, X); }
bool IsPositiveEps(float Eps, float X) { return X > Eps; }
bool IsPositiveOrZeroEps(float Eps, float X) { return IsPositiveEps(Eps, X) || IsZeroEps(Eps, X); }
bool IsNegativeEps(float Eps, float X) { return X < -Eps; }
bool IsNegativeOrZeroEps(float Eps, float X) { return IsNegativeEps(Eps, X) || IsZeroEps(Eps, X); }

static float Diff(float A, float B)
{
    volatile float d = B - A; // keep the single-precision rounding of the difference
    return d;
}

bool SameValueEps(float Eps, float A, float B) { return IsZeroEps(Eps, Diff(A, B)); }
bool NotSameValueEps(float Eps, float A, float B) { return IsNonZeroEps(Eps, Diff(A, B)); }
bool LessThanEps(float Eps, float A, float B) { return IsPositiveEps(Eps, Diff(A, B)); }
bool LessOrEqualEps(float Eps, float A, float B) { return IsPositiveOrZeroEps(Eps, Diff(A, B)); }
bool GreaterThanEps(float Eps, float A, float B) { return IsNegativeEps(Eps, Diff(A, B)); }
bool GreaterOrEqualEps(float Eps, float A, float B) { return IsNegativeOrZeroEps(Eps, Diff(A, B)); }

bool IsIntegerEps(float Eps, float X)
{
    return SameValueEps(Eps, static_cast<float>(Round(X)), X);
}

static float Quotient(float X, float Step)
{
    volatile float q = X / Step;
    return q;
}

bool IsMultipleOfEps(float Eps, float Step, float X)
{
    // Eps applies to the quotient, not to X: with Eps 0.01 and Step 4, X = 8.02 gives 2.005 and
    // passes.
    return IsIntegerEps(Eps, Quotient(X, Step));
}

float GridRemainderEps(float Eps, float Step, float X)
{
    const float q = Quotient(X, Step);
    if (IsIntegerEps(Eps, q))
        return 0;
    return Frac(q) * Step;
}

float NextGridEps(float Eps, float Step, float X)
{
    // Step 4 and X 10 leave a gap of 2 and give 12. A gap under a tenth of the step becomes a
    // whole step, so X 11.8 gives 15.8.
    float gap = Step - GridRemainderEps(Eps, Step, X);
    if (std::fabs(gap) < 0.1f * Step)
        gap = Step;
    return X + gap;
}

float PrevGridEps(float Eps, float Step, float X)
{
    float r = GridRemainderEps(Eps, Step, X);
    if (std::fabs(r) < 0.1f * Step)
        r = Step;
    return X - r;
}

float NearestGridEps(float Eps, float Step, float X)
{
    const float r = GridRemainderEps(Eps, Step, X);
    if (r == 0)
        return X;
    // With Step 4, X 11 has remainder 3 and goes up to 12; X 10 has exactly half a step and goes
    // down to 8.
    float result = X - r;
    if (r > Step / 2)
        result += Step;
    return result;
}
