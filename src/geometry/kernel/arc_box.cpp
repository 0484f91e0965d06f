#include "geometry/kernel/arc_box.h"

#include <cmath>
#include <utility>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/scalars.h"
#include "shared/numerics.h"

namespace kernel {

namespace {

// Which extremes of the circle a counter-clockwise arc passes on its way
// from a point in one quadrant to a point in another.
struct TPassedExtremes {
  bool left, bottom, right, top;
};

constexpr TPassedExtremes kNone{false, false, false, false};
constexpr TPassedExtremes kAll{true, true, true, true};

// Rows: quadrant of the start point; columns: quadrant of the end point.
// The diagonal is decided by the same-quadrant rule instead.
constexpr TPassedExtremes kPassed[4][4] = {
    {kNone, {false, false, false, true}, {true, false, false, true}, {true, true, false, true}},
    {{true, true, true, false}, kNone, {true, false, false, false}, {true, true, false, false}},
    {{false, true, true, false}, {false, true, true, true}, kNone, {false, true, false, false}},
    {{false, false, true, false}, {false, false, true, true}, {true, false, true, true}, kNone},
};

// Within one quadrant an arc either stays between its end points or runs
// (almost) the whole way round.
TPassedExtremes SameQuadrant(double startAngle, double endAngle, double sweep) {
  const double gap = std::fabs(startAngle - endAngle);
  if (gap <= 0.0001 || std::fabs(gap - shared::TwoPi) <= 0.0001L || std::fabs(sweep) > shared::Pi) {
    return kAll;
  }
  return kNone;
}

}  // namespace

void ArcBox(const TArcData& arc, const TPoint2D& startPoint, const TPoint2D& endPoint,
            TBox2D& box) {
  shared::SetMathStatus(0);
  const double sweep = ArcSweep(arc);
  double startAngle = arc.StartAngle;
  double endAngle = arc.EndAngle;
  TPoint2D p = startPoint;
  TPoint2D q = endPoint;
  double r = arc.Radius;
  if (r < 0) {  // the same arc, run counter-clockwise
    std::swap(startAngle, endAngle);
    std::swap(p, q);
    r = -r;
  }
  const double cx = arc.CenterX;
  const double cy = arc.CenterY;
  const int32_t qp = Quadrant(p.x - cx, p.y - cy);
  const int32_t qq = Quadrant(q.x - cx, q.y - cy);
  const TPassedExtremes passed =
      qp == qq ? SameQuadrant(startAngle, endAngle, sweep) : kPassed[qp - 1][qq - 1];
  box.xmin = passed.left ? cx - r : MinOf(p.x, q.x);
  box.ymin = passed.bottom ? cy - r : MinOf(p.y, q.y);
  box.xmax = passed.right ? cx + r : MaxOf(p.x, q.x);
  box.ymax = passed.top ? cy + r : MaxOf(p.y, q.y);
}

}  // namespace kernel
