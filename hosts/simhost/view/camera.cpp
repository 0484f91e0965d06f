#include "camera.h"

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180;
// Degrees of orbit per pixel of mouse travel.
constexpr double kOrbitPerPixel = 0.4;
// Room left around the box when it is framed.
constexpr double kFitMargin = 1.08;

double HalfTan() { return std::tan(kFieldOfView / 2 * kRadians); }

}  // namespace

void Camera::SetView(View view) {
  switch (view) {
    case View::Top:
      azimuth_ = 0, elevation_ = 90;
      break;
    case View::Front:
      azimuth_ = 0, elevation_ = 0;
      break;
    case View::Right:
      azimuth_ = 90, elevation_ = 0;
      break;
    case View::Iso:
      azimuth_ = 30, elevation_ = 35;
      break;
  }
  projection_ = view == View::Iso ? Projection::Perspective : Projection::Orthographic;
}

// The model view is T(0, 0, -distance) · Rx(elevation − 90) · Rz(−azimuth) · T(−target).
Point3 Camera::Turn(const Point3& p) const {
  const double a = -azimuth_ * kRadians, e = (elevation_ - 90) * kRadians;
  const double x = p[0] * std::cos(a) - p[1] * std::sin(a);
  const double y = p[0] * std::sin(a) + p[1] * std::cos(a);
  return {x, y * std::cos(e) - p[2] * std::sin(e), y * std::sin(e) + p[2] * std::cos(e)};
}

void Camera::Axes(Point3& right, Point3& up) const {
  // The rows of the turn: its inverse is its transpose.
  const double a = -azimuth_ * kRadians, e = (elevation_ - 90) * kRadians;
  right = {std::cos(a), -std::sin(a), 0};
  up = {std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), -std::sin(e)};
}

double Camera::Distance() const { return halfHeight_ / HalfTan(); }

void Camera::Fit(const StockBox& box, int width, int height) {
  const double aspect = double(width) / std::max(height, 1);
  target_ = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
             (box.min[2] + box.max[2]) / 2};
  double halfW = 0, halfH = 0, reach = 0;
  for (int i = 0; i < 8; ++i) {
    const Point3 corner{(i & 1 ? box.max[0] : box.min[0]) - target_[0],
                        (i & 2 ? box.max[1] : box.min[1]) - target_[1],
                        (i & 4 ? box.max[2] : box.min[2]) - target_[2]};
    const Point3 c = Turn(corner);
    halfW = std::max(halfW, std::fabs(c[0]));
    halfH = std::max(halfH, std::fabs(c[1]));
    reach = std::max(reach, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
  }
  depthReach_ = std::max(reach, 1e-6);
  if (projection_ == Projection::Orthographic) {
    halfHeight_ = std::max(halfH, halfW / aspect) * kFitMargin;
  } else {
    // Back off until every corner is inside the frustum: a corner nearer to
    // the eye than the target shows larger.
    const double t = HalfTan();
    double distance = 0;
    for (int i = 0; i < 8; ++i) {
      const Point3 corner{(i & 1 ? box.max[0] : box.min[0]) - target_[0],
                          (i & 2 ? box.max[1] : box.min[1]) - target_[1],
                          (i & 4 ? box.max[2] : box.min[2]) - target_[2]};
      const Point3 c = Turn(corner);
      distance =
          std::max({distance, c[2] + std::fabs(c[0]) / (t * aspect), c[2] + std::fabs(c[1]) / t});
    }
    halfHeight_ = std::max(distance, depthReach_ * 0.1) * t * kFitMargin;
  }
  if (!(halfHeight_ > 0)) halfHeight_ = 1;
  // In perspective the box's middle is not the middle of its picture:
  // centre and scale what is seen, a few times, as the eye moves with it.
  constexpr int kRefinements = 4;
  for (int round = 0; round < kRefinements; ++round) {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (int i = 0; i < 8; ++i) {
      double x = 0, y = 0;
      if (!Project({i & 1 ? box.max[0] : box.min[0], i & 2 ? box.max[1] : box.min[1],
                    i & 4 ? box.max[2] : box.min[2]},
                   width, height, x, y))
        return;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const double factor = std::max((right - left) / width, (bottom - top) / height) * kFitMargin;
    if (!(factor > 0)) return;
    Pan(width / 2.0 - (left + right) / 2, height / 2.0 - (top + bottom) / 2, width, height);
    ZoomAbout(factor, width / 2.0, height / 2.0, width, height);
  }
}

void Camera::Orbit(double dx, double dy) {
  azimuth_ = std::fmod(azimuth_ - dx * kOrbitPerPixel, 360.0);
  elevation_ = std::clamp(elevation_ + dy * kOrbitPerPixel, -90.0, 90.0);
}

void Camera::Pan(double dx, double dy, int width, int height) {
  Point3 right, up;
  Axes(right, up);
  const double unitsPerPixel = 2 * halfHeight_ / std::max(height, 1);
  (void)width;
  for (int i = 0; i < 3; ++i) target_[i] -= (dx * right[i] - dy * up[i]) * unitsPerPixel;
}

void Camera::ZoomAbout(double factor, double x, double y, int width, int height) {
  Point3 right, up;
  Axes(right, up);
  const double unitsPerPixel = 2 * halfHeight_ / std::max(height, 1);
  const double offsetRight = (x - width / 2.0) * unitsPerPixel;
  const double offsetUp = (height / 2.0 - y) * unitsPerPixel;
  // The point under the pointer stays: the target moves towards it by the
  // share of the view that the zoom takes away.
  for (int i = 0; i < 3; ++i) {
    target_[i] += (offsetRight * right[i] + offsetUp * up[i]) * (1 - factor);
  }
  halfHeight_ = std::clamp(halfHeight_ * factor, depthReach_ * 1e-5, depthReach_ * 1e3);
}

Matrix4 Camera::ProjectionMatrix(int width, int height) const {
  const double aspect = double(width) / std::max(height, 1);
  const double halfH = halfHeight_, halfW = halfH * aspect;
  Matrix4 m{};
  if (projection_ == Projection::Orthographic) {
    // Depth range: the box, and the target's surroundings, on both sides.
    const double reach = 4 * std::max(depthReach_, halfH);
    m[0] = 1 / halfW;
    m[5] = 1 / halfH;
    m[10] = -1 / reach;  // near -reach, far +reach about the target
    m[15] = 1;
    return m;
  }
  const double d = Distance();
  const double nearPlane = std::max(d - 2 * depthReach_, d * 1e-3);
  const double farPlane = d + 2 * depthReach_;
  const double t = HalfTan();
  m[0] = 1 / (t * aspect);
  m[5] = 1 / t;
  m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m[11] = -1;
  m[14] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  return m;
}

Matrix4 Camera::ModelViewMatrix() const {
  // Columns are the turned unit axes; the translation puts the target at
  // the distance (at the origin of the eye in orthographic).
  const Point3 ex = Turn({1, 0, 0}), ey = Turn({0, 1, 0}), ez = Turn({0, 0, 1});
  const Point3 t = Turn({-target_[0], -target_[1], -target_[2]});
  const double back = projection_ == Projection::Perspective ? Distance() : 0;
  return {ex[0], ex[1], ex[2], 0, ey[0], ey[1], ey[2],       0,
          ez[0], ez[1], ez[2], 0, t[0],  t[1],  t[2] - back, 1};
}

bool Camera::Project(const Point3& point, int width, int height, double& x, double& y) const {
  const Matrix4 mv = ModelViewMatrix(), p = ProjectionMatrix(width, height);
  double eye[4], clip[4];
  for (int r = 0; r < 4; ++r) {
    eye[r] = mv[r] * point[0] + mv[4 + r] * point[1] + mv[8 + r] * point[2] + mv[12 + r];
  }
  for (int r = 0; r < 4; ++r) {
    clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
  }
  if (!(clip[3] > 0)) return false;
  x = (clip[0] / clip[3] + 1) / 2 * width;
  y = (1 - clip[1] / clip[3]) / 2 * height;
  return true;
}

}  // namespace simhost
