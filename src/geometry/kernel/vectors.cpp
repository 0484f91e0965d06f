#include "geometry/kernel/vectors.h"

#include <cmath>

#include "shared/numerics.h"

namespace kernel {

void ScaleVector(TPoint3D& v, double f) {
  v.x = v.x * f;
  v.y = v.y * f;
  v.z = v.z * f;
}

TPoint3D CrossProduct(const TPoint3D& a, const TPoint3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void NormalizeVector(TPoint3D& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0) {
    v = {shared::Huge, shared::Huge, shared::Huge};
    return;
  }
  ScaleVector(v, 1.0 / length);
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double dz = z1 - z2;
  if (shared::IsZero(dx) && shared::IsZero(dy) && shared::IsZero(dz)) return 0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace kernel
