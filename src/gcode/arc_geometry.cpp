#include "gcode/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gcode {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

double& Coordinate(TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double Coordinate(const TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

TPoint3D TArcPath::PointAt(double fraction) const {
  TPoint3D p;
  const double angle = StartAngle + Sweep * fraction;
  const double radius = StartRadius + (EndRadius - StartRadius) * fraction;
  const double normalStart = Coordinate(Start, Axes.Normal),
               normalEnd = Coordinate(End, Axes.Normal);
  Coordinate(p, Axes.First) = CentreFirst + radius * std::cos(angle);
  Coordinate(p, Axes.Second) = CentreSecond + radius * std::sin(angle);
  Coordinate(p, Axes.Normal) = normalStart + (normalEnd - normalStart) * fraction;
  return p;
}

double TArcPath::Length() const {
  return std::hypot(std::fabs(Sweep) * (StartRadius + EndRadius) / 2,
                    Coordinate(End, Axes.Normal) - Coordinate(Start, Axes.Normal));
}

bool TArcPath::IsFlatInXY() const { return Axes.Normal == 2 && Start.z == End.z; }

TArcFault CentreFromRadius(double sa, double sb, double ea, double eb, double r, bool clockwise,
                           const TArcTolerance& tolerance, double& ca, double& cb) {
  if (std::fabs(r) > kMaxArcRadius) return TArcFault::RadiusOutOfRange;
  const double da = ea - sa, db = eb - sb;
  const double chord = std::hypot(da, db);
  if (chord < 1e-9) return TArcFault::EndsAtStart;
  if (r == 0) return TArcFault::RadiusZero;
  double h2 = r * r - chord * chord / 4;
  if (h2 < 0) {
    if (chord / 2 - std::fabs(r) > tolerance.Reach) return TArcFault::RadiusTooSmall;
    h2 = 0;
  }
  const double h = std::sqrt(h2);
  // The centre lies left of the chord for a short counter-clockwise arc.
  double side = clockwise ? -1 : 1;
  if (r < 0) side = -side;
  ca = (sa + ea) / 2 - side * h * db / chord;
  cb = (sb + eb) / 2 + side * h * da / chord;
  return TArcFault::None;
}

double SweepBetween(double startAngle, double endAngle, bool clockwise, int64_t turns) {
  double sweep = endAngle - startAngle;
  if (clockwise) {
    while (sweep >= 0) sweep -= 2 * kPi;
  } else {
    while (sweep <= 0) sweep += 2 * kPi;
  }
  return sweep + double(turns - 1) * 2 * kPi * (clockwise ? -1 : 1);
}

TArcFault MakeArcPath(const TPlaneAxes& axes, bool clockwise, const TPoint3D& start,
                      const TPoint3D& end, double ca, double cb, int64_t turns,
                      const TArcTolerance& tolerance, TArcPath& arc) {
  const double sa = Coordinate(start, axes.First), sb = Coordinate(start, axes.Second);
  const double ea = Coordinate(end, axes.First), eb = Coordinate(end, axes.Second);
  const double r1 = std::hypot(sa - ca, sb - cb);
  const double r2 = std::hypot(ea - ca, eb - cb);
  if (r1 < 1e-9) return TArcFault::CentreAtStart;
  if (!(r1 <= kMaxArcRadius && r2 <= kMaxArcRadius)) return TArcFault::RadiusOutOfRange;
  const double off = std::fabs(r1 - r2);
  if (off > tolerance.Limit ||
      (off > tolerance.Absolute && off > tolerance.Relative * std::max(r1, r2)))
    return TArcFault::RadiiDiffer;

  const double startAngle = std::atan2(sb - cb, sa - ca);
  const double sweep = SweepBetween(startAngle, std::atan2(eb - cb, ea - ca), clockwise, turns);

  arc.Axes = axes;
  arc.Clockwise = clockwise;
  arc.Start = start;
  arc.End = end;
  arc.CentreFirst = ca;
  arc.CentreSecond = cb;
  arc.StartRadius = r1;
  arc.EndRadius = r2;
  arc.StartAngle = startAngle;
  arc.Sweep = sweep;
  return TArcFault::None;
}

}  // namespace gcode
