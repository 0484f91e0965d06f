// The kernel's angle convention: a planar direction lies in (0, 2*pi],
// measured counter-clockwise from the positive x axis, which itself is 2*pi;
// only coincident points have direction 0.
#pragma once

#include <cstdint>

namespace kernel {

// Units of DirectionAngle: 1 returns degrees, any other value radians.
inline constexpr int32_t kAngleDegrees = 1;
inline constexpr int32_t kAngleRadians = 2;

// Direction of the vector from (x1, y1) to (x2, y2).
double DirectionAngle(int32_t unit, double x1, double y1, double x2, double y2);
// a brought into [0, 2*pi]; 2*pi itself stays 2*pi. Whole turns of very large
// angles are removed by division, so the call is bounded for any input; NaN
// and infinities give NaN. Use a = NormalizeAngle(a) to normalise in place.
double NormalizeAngle(double a);
// The turn from a1 to a2 (a2 - a1) brought into [-pi, pi].
double AngleDiff(double a1, double a2);
// 1..4 by the tolerant signs of x and y (a coordinate within Epsilon of 0
// counts as non-negative). Sets MathStatus to 0.
int32_t Quadrant(double x, double y);

}  // namespace kernel
