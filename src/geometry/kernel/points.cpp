#include "geometry/kernel/points.h"

#include <cmath>
#include <utility>

namespace kernel {

bool NearXY(double x1, double y1, double x2, double y2, double tol) {
  return std::fabs(x1 - x2) < tol && std::fabs(y1 - y2) < tol;
}

bool NearXYZ(double x1, double y1, double z1, double x2, double y2, double z2, double tol) {
  return std::fabs(x1 - x2) < tol && std::fabs(y1 - y2) < tol && std::fabs(z1 - z2) < tol;
}

bool NearPoint3F(const TPoint3F& p, const TPoint3F& q, double tol) {
  return NearXYZ(p.x, p.y, p.z, q.x, q.y, q.z, tol);
}

bool SamePoint3F(const TPoint3F& p, const TPoint3F& q, float tol) {
  // The differences of two singles are formed in double precision, where
  // they are exact for coordinates of similar magnitude.
  const double t = tol;
  return std::fabs(static_cast<double>(p.x) - q.x) <= t &&
         std::fabs(static_cast<double>(p.y) - q.y) <= t &&
         std::fabs(static_cast<double>(p.z) - q.z) <= t;
}

TPoint3D ToPoint3D(const TPoint3F& p) { return {p.x, p.y, p.z}; }

TPoint3F ToPoint3F(const TPoint3D& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

TPoint2F PlanarPoint(const TPoint3F& p) { return {p.x, p.y}; }

void SwapPoint3F(TPoint3F& p, TPoint3F& q) { std::swap(p, q); }

}  // namespace kernel
