// Planar lines: segments, implicit equations and parametric rays, with their
// intersection and the offset of a point from a segment's direction.
#pragma once

#include <cstdint>

#include "geometry/kernel/points.h"
#include "shared/numerics.h"

namespace kernel {

using shared::TLineParam;

// Segment from (x1, y1) to (x2, y2).
struct TSegment2D {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The line a*x + b*y + c = 0.
struct TLineEquation {
  double a = 0, b = 0, c = 0;
};

enum class TLineForm : int32_t { Implicit = 0, Parametric = 1 };

// The line through P1 = (x1, y1) and P2 = (x2, y2), scaled to a unit normal
// or unit direction while shared::NormalizeDirections is on. Implicit form
// writes equation: (a, b) is the normal to the right of the direction from P1
// to P2. Parametric form writes param: origin P1, direction from P2 towards
// P1. Sets MathStatus 0, or 2 for coincident points (nothing written).
void LineThrough(TLineForm mode, TLineEquation& equation, TLineParam& param, double x1, double y1,
                 double x2, double y2);

// Intersection of the two infinite lines through the segments. found = 1 on
// success. MathStatus 5 when both lie on the same line with the same
// direction, 6 when parallel (or on the same line in opposite directions),
// 2 when a segment has coincident end points; found stays 0 then.
void IntersectSegmentLines(const TSegment2D& s1, const TSegment2D& s2, TPoint2D& point,
                           uint8_t& found);

// True when the point is within tol of an end (box test) or the two ends lie
// in opposite directions from it (within 0.001 radian).
bool PointOnSegment(const TSegment2D& segment, const TPoint2D& point, double tol);

// The point at distance from (baseX, baseY) perpendicular to the segment's
// direction, a positive distance lying to the left of the direction from the
// first point to the second.
void OffsetPoint(const TSegment2D& segment, double distance, double baseX, double baseY, double& x,
                 double& y);

}  // namespace kernel
