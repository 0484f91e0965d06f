// Tolerance state, comparisons and numeric constants shared by every part of
// a library. The state is module-wide and unguarded: everything runs on the
// host's calling thread.
#pragma once

#include <cstdint>

namespace shared {

// Comparison tolerance of the single-value tests and of CeilTol.
extern double Epsilon;
// Tolerance of the two-value tests; always twice Epsilon.
extern double Epsilon2;
// Outcome of the last geometric construction; 0 is success.
extern int32_t MathStatus;
// MathStatus after NormalizeDirection met a direction of zero length. The
// kernel's own constructions name their values in kernel/status_codes.h.
inline constexpr int32_t kStatusZeroDirection = 4;
// When on, the kernel scales the direction vectors it builds to unit length.
extern bool NormalizeDirections;
// When on, the kernel returns distances as absolute values.
extern bool AbsoluteDistances;

inline constexpr double Tol3 = 0.001;
inline constexpr double Tol4 = 0.0001;
inline constexpr double Tol5 = 1e-5;
inline constexpr double Tol6 = 1e-6;
inline constexpr double Tol7 = 1e-7;
inline constexpr double Huge = 1e30;

// Extended-precision constants (64-bit mantissa on x86-64).
inline constexpr long double Pi = 3.14159265358979323846264338327950288L;
inline constexpr long double PiHalf = Pi / 2.0L;
inline constexpr long double TwoPi = Pi * 2.0L;
inline constexpr long double DegToRad = Pi / 180.0L;
inline constexpr long double RadToDeg = 180.0L / Pi;

void SetEpsilon(double x);
void SetMathStatus(int32_t code);
void NormalizeOn();
void AbsoluteOn();
void AbsoluteOff();
// SetMathStatus(0), NormalizeOn, AbsoluteOff, SetEpsilon(1e-7), in that order.
void ResetNumerics();

bool IsZero(double x);
bool IsNotZero(double x);
bool IsNotNegative(double x);
bool IsNotPositive(double x);
bool IsNegative(double x);

bool WithinTol(double a, double b, double tol);
bool SameValue(double a, double b);
bool DiffValue(double a, double b);
bool GreaterEqual(double a, double b);
bool Greater(double a, double b);
bool LessEqual(double a, double b);
bool Less(double a, double b);

// a when Less(a, b), otherwise b (b on a tie).
double MinValue(double a, double b);
// a when a > b, otherwise b (b on a tie).
double MaxValue(double a, double b);
// Planar distance; the squares are summed in extended precision.
double Dist2D(double x1, double y1, double x2, double y2);
double SumSquares(double a, double b);
// Smallest integer not below x, where a value within Epsilon of an integer
// counts as that integer.
int64_t CeilTol(double x);
// 0 when IsZero(x), otherwise 1 / x.
double Reciprocal(double x);

// Nearest integer, halves to even, saturated to the range of the result type
// (a value that is not a number gives 0).
int32_t RoundToInt32(double value);
int16_t RoundToInt16(double value);

// A parametric planar line: point (x, y), direction (dx, dy).
struct TLineParam {
  double x = 0, y = 0, dx = 0, dy = 0;
};

// Scales the direction to unit length; status 4 and no change for a zero
// direction, status 0 otherwise.
void NormalizeDirection(TLineParam& line);

}  // namespace shared
