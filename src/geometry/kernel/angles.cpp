#include "geometry/kernel/angles.h"

#include <cmath>

#include "shared/numerics.h"

namespace kernel {

using shared::Pi;
using shared::PiHalf;
using shared::TwoPi;

namespace {

// The directions of the axes, as doubles.
constexpr double kPositiveX = static_cast<double>(TwoPi);
constexpr double kPositiveY = static_cast<double>(PiHalf);
constexpr double kNegativeX = static_cast<double>(Pi);
constexpr double kNegativeY = static_cast<double>(3.0L * PiHalf);

// Angles within this many turns are normalised by whole-turn steps, the way
// the results were always formed; larger ones are first reduced by division.
constexpr long double kStepwiseLimit = 64.0L * TwoPi;

double DirectionRadians(double dx, double dy) {
  if (dx > 0 && dy > 0) return std::atan(dy / dx);
  if (dx < 0 && dy > 0) return static_cast<double>(Pi - std::atan(dy / -dx));
  if (dx < 0 && dy < 0) return static_cast<double>(Pi + std::atan(dy / dx));
  if (dx > 0 && dy < 0) return static_cast<double>(TwoPi + std::atan(dy / dx));
  if (dx == 0 && dy < 0) return kNegativeY;
  if (dx == 0 && dy > 0) return kPositiveY;
  if (dx > 0 && dy == 0) return kPositiveX;
  if (dx < 0 && dy == 0) return kNegativeX;
  // Coincident points, or a coordinate that is not a number: no direction.
  return 0;
}

}  // namespace

double DirectionAngle(int32_t unit, double x1, double y1, double x2, double y2) {
  const double radians = DirectionRadians(x2 - x1, y2 - y1);
  if (unit == kAngleDegrees) return static_cast<double>(radians * shared::RadToDeg);
  return radians;
}

double NormalizeAngle(double a) {
  if (std::fabs(a) > kStepwiseLimit) {
    a = static_cast<double>(std::fmod(static_cast<long double>(a), TwoPi));
  }
  while (a > TwoPi) a = static_cast<double>(a - TwoPi);
  while (a < 0) a = static_cast<double>(a + TwoPi);
  return a;
}

double AngleDiff(double a1, double a2) {
  a1 = NormalizeAngle(a1);
  a2 = NormalizeAngle(a2);
  if (static_cast<long double>(a1) - a2 > Pi) {
    a1 = static_cast<double>(a1 - TwoPi);
  } else if (static_cast<long double>(a2) - a1 > Pi) {
    a2 = static_cast<double>(a2 - TwoPi);
  }
  return a2 - a1;
}

int32_t Quadrant(double x, double y) {
  shared::SetMathStatus(0);
  if (shared::IsNotNegative(x) && shared::IsNotNegative(y)) return 1;
  if (shared::IsNegative(x) && shared::IsNotNegative(y)) return 2;
  if (shared::IsNegative(x) && shared::IsNegative(y)) return 3;
  return 4;
}

}  // namespace kernel
