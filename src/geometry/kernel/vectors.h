// Vector operations on double-precision points read as directions.
#pragma once

#include "geometry/kernel/points.h"

namespace kernel {

// v := v * f, component by component.
void ScaleVector(TPoint3D& v, double f);
TPoint3D CrossProduct(const TPoint3D& a, const TPoint3D& b);
// Scales v to unit length; a vector of length exactly 0 becomes
// (1e30, 1e30, 1e30), the marker of an undefined direction.
void NormalizeVector(TPoint3D& v);
// Euclidean distance; exactly 0 when every coordinate difference is zero
// within Epsilon.
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);

}  // namespace kernel
