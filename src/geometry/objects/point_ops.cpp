/*
 * Moves single points in place, grows boxes and gives planar directions for the entity classes.
 */
#include "geometry/objects/point_ops.h"

#include <cmath>

#include "geometry/kernel/angles.h"

namespace objects {

namespace {

float RotatedX(double cx, double cy, double cosA, double sinA, const TPoint3F& p) {
  return static_cast<float>(cx + (p.x - cx) * cosA - (p.y - cy) * sinA);
}

float RotatedY(double cx, double cy, double cosA, double sinA, const TPoint3F& p) {
  return static_cast<float>(cy + (p.x - cx) * sinA + (p.y - cy) * cosA);
}

}  // namespace

void RotatePoint(TPoint3F& p, double centerX, double centerY, double angle) {
  const double cosA = std::cos(angle);
  const double sinA = std::sin(angle);
  // Both results are computed before p is changed, since each needs the old x and y. Turning (1,0)
  // a quarter turn about the origin gives (0,1); storing x first would give (0,0).
  const float x = RotatedX(centerX, centerY, cosA, sinA, p);
  const float y = RotatedY(centerX, centerY, cosA, sinA, p);
  p.x = x;
  p.y = y;
}

// Scales about the origin, so a point elsewhere also changes position.
void ScalePoint(TPoint3F& p, double factor) {
  p.x = static_cast<float>(p.x * factor);
  p.y = static_cast<float>(p.y * factor);
  p.z = static_cast<float>(p.z * factor);
}

void TranslatePoint(TPoint3F& p, double dx, double dy, double dz) {
  p.x = static_cast<float>(p.x + dx);
  p.y = static_cast<float>(p.y + dy);
  p.z = static_cast<float>(p.z + dz);
}

// Passing one point as both min and max extends the box by that point. fmin and fmax pick the
// number when the other value is NaN.
void ExtendBoxBy(TPoint3F& boxMin, TPoint3F& boxMax, const TPoint3F& min, const TPoint3F& max) {
  boxMin.x = std::fmin(boxMin.x, min.x);
  boxMin.y = std::fmin(boxMin.y, min.y);
  boxMin.z = std::fmin(boxMin.z, min.z);
  boxMax.x = std::fmax(boxMax.x, max.x);
  boxMax.y = std::fmax(boxMax.y, max.y);
  boxMax.z = std::fmax(boxMax.z, max.z);
}

double PlanarDirection(const TPoint3F& from, const TPoint3F& to) {
  return kernel::DirectionAngle(kernel::kAngleRadians, from.x, from.y, to.x, to.y);
}

}  // namespace objects
