// The curves of the spline codes, apart from what becomes of them: G5 (a
// cubic) and G5.1 (a quadratic) are Bézier curves of their start, control
// points and end; G5.2 ... G5.3 is a NURBS of its control points, weights
// and order over LinuxCNC's clamped uniform knots. Each is followed by
// straight lines that stay within a tolerance of it.
#pragma once

#include <cstddef>
#include <vector>

namespace gcode {

struct TPlanePoint {
  double X = 0, Y = 0;
};

struct TNurbs {
  std::vector<TPlanePoint> Points;  // control points, the first where the curve starts
  std::vector<double> Weights;      // one each, above zero
  int Order = 3;                    // degree + 1, at most the number of points
};

// A Bézier curve of degree Points.size() - 1 as the NURBS it is.
TNurbs BezierCurve(std::vector<TPlanePoint> points);

// The point of the curve at parameter U, from 0 to Points.size() - Order + 1.
TPlanePoint NurbsPointAt(const TNurbs& curve, double u);
double NurbsEnd(const TNurbs& curve);

inline constexpr size_t kMaxSplinePoints = 1'000'000;

// Points along the curve after its start, the last its end, such that no
// point of the curve lies farther than Tolerance from the lines between
// them. Fewer than kMaxSplinePoints, or empty when more would be needed.
std::vector<TPlanePoint> FollowNurbs(const TNurbs& curve, double tolerance);

}  // namespace gcode
