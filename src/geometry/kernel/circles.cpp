#include "geometry/kernel/circles.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/status_codes.h"
#include "shared/numerics.h"

namespace kernel {

namespace {

TPoint2D OnCircle(double cx, double cy, double r, double angle) {
  return {cx + r * std::cos(angle), cy + r * std::sin(angle)};
}

// asin of sigma, formed as atan(sigma / sqrt(1 - sigma^2)); 0 beyond 1.
double ArcSine(double sigma) {
  if (sigma > 1) return 0;
  return std::atan(sigma / std::sqrt(1 - sigma * sigma));
}

}  // namespace

void CircleThroughPoints(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3,
                         TCircleData& circle) {
  shared::SetMathStatus(kStatusOk);
  const double ux = p2.x - p1.x;
  const double uy = p2.y - p1.y;
  const double vx = p3.x - p1.x;
  const double vy = p3.y - p1.y;
  const double d = vy * ux - vx * uy;
  if (std::fabs(d) < 1e-7) {
    shared::SetMathStatus(kStatusDegenerate);
    return;
  }
  const double k = shared::Reciprocal(2 * d);
  const double u = ux * ux + uy * uy;
  const double v = vx * vx + vy * vy;
  const double ox = (u * vy - v * uy) * k;
  const double oy = (v * ux - u * vx) * k;
  circle.Radius = std::sqrt(ox * ox + oy * oy);
  circle.CenterX = ox + p1.x;
  circle.CenterY = oy + p1.y;
  CircleEquation(circle);
}

void CircleEquation(TCircleData& circle) {
  circle.D = -2 * circle.CenterX;
  circle.E = -2 * circle.CenterY;
  circle.F = circle.CenterX * circle.CenterX + circle.CenterY * circle.CenterY -
             circle.Radius * circle.Radius;
}

void IntersectLineCircle(const TCircleData& circle, const TSegment2D& segment, TPoint2D& first,
                         TPoint2D& second, int32_t& count) {
  count = 0;
  const bool normalizeBefore = shared::NormalizeDirections;
  shared::NormalizeOn();
  TLineEquation unused;
  TLineParam line;
  LineThrough(TLineForm::Parametric, unused, line, segment.x1, segment.y1, segment.x2, segment.y2);
  shared::NormalizeDirections = normalizeBefore;
  if (shared::MathStatus != kStatusOk) return;

  const double r = circle.Radius;
  const double h = line.dx * (circle.CenterY - line.y) - line.dy * (circle.CenterX - line.x);
  const double g = std::fabs(r) - std::fabs(h);
  if (shared::IsNegative(g)) return;
  const double m = (circle.CenterX - line.x) * line.dx + (circle.CenterY - line.y) * line.dy;
  if (shared::IsZero(g)) {
    first = {line.x + line.dx * m, line.y + line.dy * m};
    count = 1;
    return;
  }
  const double q = std::sqrt(r * r - h * h);
  first = {line.x + line.dx * (m - q), line.y + line.dy * (m - q)};
  second = {line.x + line.dx * (m + q), line.y + line.dy * (m + q)};
  count = 2;
}

void IntersectCircles(const TCircleData& c1, const TCircleData& c2, double tol, int32_t& count,
                      TPoint2D& first, TPoint2D& second) {
  shared::SetMathStatus(kStatusOk);
  count = 0;
  const double r1 = std::fabs(c1.Radius);
  const double r2 = std::fabs(c2.Radius);
  const double d = shared::Dist2D(c1.CenterX, c1.CenterY, c2.CenterX, c2.CenterY);
  if (shared::WithinTol(d, 0, tol)) {
    shared::SetMathStatus(kStatusConcentric);
    return;
  }
  const double e = std::fabs(r2 - r1);
  const double s = r1 + r2;
  double theta = DirectionAngle(kAngleRadians, c1.CenterX, c1.CenterY, c2.CenterX, c2.CenterY);

  if (std::fabs(e - d) <= 10 * tol) {  // inner tangency
    count = 1;
    if (r1 < r2) theta = static_cast<double>(theta + shared::Pi);
    first = OnCircle(c1.CenterX, c1.CenterY, r1, theta);
    return;
  }
  if (std::fabs(s - d) <= 10 * tol) {  // outer tangency
    count = 1;
    first = OnCircle(c1.CenterX, c1.CenterY, r1, theta);
    return;
  }
  if (d + tol < e || d - tol > s) return;  // one inside the other, or apart

  count = 2;
  // Heron's product of the triangle of the two centres and a crossing.
  const double p = (d + r1 + r2) / 2;
  double heron = p * (p - r1) * (p - r2) * (p - d);
  if (heron < 0) {
    heron = 0;
    count = 1;
  }
  // The angle is taken at the centre of the larger circle, where it is never
  // obtuse.
  if (r1 >= r2) {
    const double phi = ArcSine(2 * std::sqrt(heron) / (d * r1));
    first = OnCircle(c1.CenterX, c1.CenterY, r1, theta + phi);
    second = OnCircle(c1.CenterX, c1.CenterY, r1, theta - phi);
  } else {
    const double back = static_cast<double>(theta + shared::Pi);
    const double phi = ArcSine(2 * std::sqrt(heron) / (d * r2));
    first = OnCircle(c2.CenterX, c2.CenterY, r2, back + phi);
    second = OnCircle(c2.CenterX, c2.CenterY, r2, back - phi);
  }
}

}  // namespace kernel
