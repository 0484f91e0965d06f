// Tool motions that several samples share, appended to the builder's open
// chain.
#pragma once

#include "geometry/objects/toolpath_builder.h"

namespace examples {

// Bulge of a counter-clockwise quarter circle: tan(90° / 4).
inline constexpr float kQuarterBulge = 0.41421356f;

// A closed counter-clockwise contour at height z around the rectangle
// [x0, x1] × [y0, y1] with corners rounded by radius r (r 0: sharp corners).
// It starts and ends in the middle of the bottom side.
void RoundedRectangle(objects::TToolpathBuilder& builder, float x0, float y0, float x1, float y1,
                      float r, float z);

// A full circle at height z as two half-circle arcs, counter-clockwise,
// starting at its rightmost point.
void FullCircle(objects::TToolpathBuilder& builder, float cx, float cy, float radius, float z);

// The point at angle degrees (counter-clockwise from +x) on the circle.
shared::TPoint3F OnCircle(float cx, float cy, float radius, double degrees, float z);

}  // namespace examples
