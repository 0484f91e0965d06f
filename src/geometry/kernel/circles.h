// Circles in the plane: the circle through three points, its equation, and
// intersections with lines and other circles.
#pragma once

#include <cstdint>

#include "geometry/kernel/lines.h"
#include "geometry/kernel/points.h"

namespace kernel {

// Circle of centre (CenterX, CenterY) and radius |Radius|; D, E, F are the
// coefficients of x^2 + y^2 + D*x + E*y + F = 0 (CircleEquation fills them).
// The intersection operations read only the first three fields.
struct TCircleData {
  double CenterX = 0, CenterY = 0, Radius = 0;
  double D = 0, E = 0, F = 0;
};

// The circumcircle (positive radius, equation filled). MathStatus 0, or 5 for
// collinear points (nothing written).
void CircleThroughPoints(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3,
                         TCircleData& circle);

// D = -2*CenterX, E = -2*CenterY, F = CenterX^2 + CenterY^2 - Radius^2.
void CircleEquation(TCircleData& circle);

// Where the infinite line through the segment meets the circle: count 0, 1
// (tangent, only first written) or 2. first is the point reached first when
// the line is walked from the segment's second point towards its first.
// MathStatus 0, or 2 when the segment's end points coincide (count 0).
void IntersectLineCircle(const TCircleData& circle, const TSegment2D& segment, TPoint2D& first,
                         TPoint2D& second, int32_t& count);

// Where the two circles meet: count 0, 1 (tangent, only first written) or 2.
// MathStatus 0, or 16 when the centres are within tol of each other.
void IntersectCircles(const TCircleData& c1, const TCircleData& c2, double tol, int32_t& count,
                      TPoint2D& first, TPoint2D& second);

}  // namespace kernel
