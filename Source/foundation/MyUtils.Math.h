#pragma once
// Tolerant comparisons of single-precision values and grid helpers. The
// tolerance always comes first. Differences and quotients are rounded to float
// before they are compared, as all geometry is held in 32-bit floats.

#include <cstdint>

// Round to the nearest integer, halves to even (9.5 -> 10, 10.5 -> 10).
int64_t Round(double X);
// Truncated toward zero, plus one when the fraction is at least a half
// (10.5 -> 11, -10.5 -> -10, -2.7 -> -2).
int64_t RoundHalfUp(double X);
// Fractional part with the sign of X (Frac(-1.25) = -0.25).
float Frac(float X);

bool IsZeroEps(float Eps, float X);
bool IsNonZeroEps(float Eps, float X);
bool IsPositiveEps(float Eps, float X);
bool IsPositiveOrZeroEps(float Eps, float X);
bool IsNegativeEps(float Eps, float X);
bool IsNegativeOrZeroEps(float Eps, float X);
bool SameValueEps(float Eps, float A, float B);
bool NotSameValueEps(float Eps, float A, float B);
bool LessThanEps(float Eps, float A, float B);
bool LessOrEqualEps(float Eps, float A, float B);
bool GreaterThanEps(float Eps, float A, float B);
bool GreaterOrEqualEps(float Eps, float A, float B);
bool IsIntegerEps(float Eps, float X);
bool IsMultipleOfEps(float Eps, float Step, float X);

float GridRemainderEps(float Eps, float Step, float X);
float NextGridEps(float Eps, float Step, float X);
float PrevGridEps(float Eps, float Step, float X);
float NearestGridEps(float Eps, float Step, float X);
