// Point comparisons within a tolerance and conversions between the
// single-precision points that objects store and the double-precision points
// that computations use.
#pragma once

#include "shared/geometry_types.h"

namespace kernel {

using shared::TPoint2D;
using shared::TPoint3D;
using shared::TPoint3F;

// A planar point of two singles: the x and y of a stored point.
struct TPoint2F {
  float x = 0, y = 0;
  bool operator==(const TPoint2F&) const = default;
};

// Box tests, one coordinate at a time. The first three are strict
// (|difference| < tol); SamePoint3F is inclusive (|difference| <= tol) and
// takes a single-precision tolerance.
bool NearXY(double x1, double y1, double x2, double y2, double tol);
bool NearXYZ(double x1, double y1, double z1, double x2, double y2, double z2, double tol);
bool NearPoint3F(const TPoint3F& p, const TPoint3F& q, double tol);
bool SamePoint3F(const TPoint3F& p, const TPoint3F& q, float tol);

TPoint3D ToPoint3D(const TPoint3F& p);
// Rounds each coordinate to single precision.
TPoint3F ToPoint3F(const TPoint3D& p);
TPoint2F PlanarPoint(const TPoint3F& p);
void SwapPoint3F(TPoint3F& p, TPoint3F& q);

}  // namespace kernel
