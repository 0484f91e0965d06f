// The planar bounding box of an arc.
#pragma once

#include "geometry/kernel/arcs.h"
#include "geometry/kernel/points.h"

namespace kernel {

struct TBox2D {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// The box of the arc running from its start point to its end point, taking
// in every extreme of the circle that the arc passes. Sets MathStatus to 0.
void ArcBox(const TArcData& arc, const TPoint2D& startPoint, const TPoint2D& endPoint, TBox2D& box);

}  // namespace kernel
