#include "shared/numerics.h"

#include <cmath>
#include <limits>

namespace shared {

double Epsilon = 1e-7;
double Epsilon2 = 2e-7;
int32_t MathStatus = 0;
bool NormalizeDirections = true;
bool AbsoluteDistances = false;

void SetEpsilon(double x) {
  Epsilon = x;
  Epsilon2 = x + x;
}

void SetMathStatus(int32_t code) { MathStatus = code; }
void NormalizeOn() { NormalizeDirections = true; }
void AbsoluteOn() { AbsoluteDistances = true; }
void AbsoluteOff() { AbsoluteDistances = false; }

void ResetNumerics() {
  SetMathStatus(0);
  NormalizeOn();
  AbsoluteOff();
  SetEpsilon(1e-7);
}

bool IsZero(double x) { return std::fabs(x) <= Epsilon; }
bool IsNotZero(double x) { return std::fabs(x) > Epsilon; }
bool IsNotNegative(double x) { return x >= -Epsilon; }
bool IsNotPositive(double x) { return x <= Epsilon; }
bool IsNegative(double x) { return x < -Epsilon; }

bool WithinTol(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
bool SameValue(double a, double b) { return std::fabs(a - b) <= Epsilon2; }
bool DiffValue(double a, double b) { return std::fabs(a - b) > Epsilon2; }
bool GreaterEqual(double a, double b) { return a >= b; }
bool Greater(double a, double b) { return a > b; }
bool LessEqual(double a, double b) { return a <= b; }
bool Less(double a, double b) { return a < b; }

double MinValue(double a, double b) { return Less(a, b) ? a : b; }
double MaxValue(double a, double b) { return a > b ? a : b; }

double Dist2D(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x1) - x2;
  const long double dy = static_cast<long double>(y1) - y2;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

double SumSquares(double a, double b) { return a * a + b * b; }

int64_t CeilTol(double x) {
  // Values beyond the range of the result (and NaN) saturate instead of
  // overflowing the conversion.
  constexpr double kLimit = 9.0e18;
  if (!(x > -kLimit)) return std::isnan(x) ? 0 : -static_cast<int64_t>(kLimit);
  if (!(x < kLimit)) return static_cast<int64_t>(kLimit);
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  if (std::fabs(fraction) < Epsilon) return static_cast<int64_t>(std::nearbyint(x));
  if (x >= 0) return static_cast<int64_t>(whole) + 1;
  return static_cast<int64_t>(whole);
}

double Reciprocal(double x) { return IsZero(x) ? 0.0 : 1.0 / x; }

namespace {

template <typename T>
T RoundSaturated(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(rounded);
}

}  // namespace

int32_t RoundToInt32(double value) { return RoundSaturated<int32_t>(value); }

int16_t RoundToInt16(double value) { return RoundSaturated<int16_t>(value); }

void NormalizeDirection(TLineParam& line) {
  SetMathStatus(0);
  const double s = SumSquares(line.dx, line.dy);
  if (IsZero(s)) {
    SetMathStatus(kStatusZeroDirection);
    return;
  }
  const double k = 1.0 / std::sqrt(s);
  line.dx = line.dx * k;
  line.dy = line.dy * k;
}

}  // namespace shared
