#include "geometry/kernel/lines.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/status_codes.h"

namespace kernel {

using shared::IsZero;

void LineThrough(TLineForm mode, TLineEquation& equation, TLineParam& param, double x1, double y1,
                 double x2, double y2) {
  shared::SetMathStatus(kStatusOk);
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  if (IsZero(dx) && IsZero(dy)) {
    shared::SetMathStatus(kStatusCoincidentPoints);
    return;
  }
  const double t = shared::NormalizeDirections ? 1.0 / std::sqrt(dx * dx + dy * dy) : 1.0;
  switch (mode) {
    case TLineForm::Implicit:
      equation.a = -dy * t;
      equation.b = dx * t;
      equation.c = (x2 * y1 - x1 * y2) * t;
      break;
    case TLineForm::Parametric:
      param.x = x1;
      param.y = y1;
      param.dx = dx * t;
      param.dy = dy * t;
      break;
  }
}

void IntersectSegmentLines(const TSegment2D& s1, const TSegment2D& s2, TPoint2D& point,
                           uint8_t& found) {
  found = 0;
  TLineEquation l1;
  TLineEquation l2;
  TLineParam unused;
  // A segment without length has no line: the status of LineThrough (2)
  // stands and nothing is found.
  LineThrough(TLineForm::Implicit, l1, unused, s1.x1, s1.y1, s1.x2, s1.y2);
  if (shared::MathStatus != kStatusOk) return;
  LineThrough(TLineForm::Implicit, l2, unused, s2.x1, s2.y1, s2.x2, s2.y2);
  if (shared::MathStatus != kStatusOk) return;
  if (IsZero(l1.a - l2.a) && IsZero(l1.b - l2.b) && IsZero(l1.c - l2.c)) {
    shared::SetMathStatus(kStatusDegenerate);
    return;
  }
  const double det = l1.a * l2.b - l2.a * l1.b;
  if (IsZero(det)) {
    shared::SetMathStatus(kStatusParallel);
    return;
  }
  const double k = 1.0 / det;
  point.x = (l1.b * l2.c - l2.b * l1.c) * k;
  point.y = (l2.a * l1.c - l1.a * l2.c) * k;
  found = 1;
}

bool PointOnSegment(const TSegment2D& segment, const TPoint2D& point, double tol) {
  if (std::fabs(point.x - segment.x1) <= tol && std::fabs(point.y - segment.y1) <= tol) {
    return true;
  }
  if (std::fabs(point.x - segment.x2) <= tol && std::fabs(point.y - segment.y2) <= tol) {
    return true;
  }
  const double toFirst = DirectionAngle(kAngleRadians, point.x, point.y, segment.x1, segment.y1);
  const double toSecond = DirectionAngle(kAngleRadians, point.x, point.y, segment.x2, segment.y2);
  return std::fabs(std::fabs(toFirst - toSecond) - shared::Pi) <= 0.001L;
}

void OffsetPoint(const TSegment2D& segment, double distance, double baseX, double baseY, double& x,
                 double& y) {
  const double phi = static_cast<double>(
      DirectionAngle(kAngleRadians, segment.x1, segment.y1, segment.x2, segment.y2) +
      shared::PiHalf);
  x = baseX + distance * std::cos(phi);
  y = baseY + distance * std::sin(phi);
}

}  // namespace kernel
