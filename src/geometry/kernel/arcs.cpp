#include "geometry/kernel/arcs.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/circles.h"
#include "geometry/kernel/status_codes.h"
#include "shared/numerics.h"
#include "shared/settings.h"

namespace kernel {

bool ArcFromBulge(TArcData& arc, double x1, double y1, double x2, double y2, double bulge) {
  // The negated test also turns away a bulge that is not a number.
  if (!(std::fabs(bulge) > 0.0001)) return false;
  const double m = (bulge - 1 / bulge) / 2;
  arc.CenterX = (x1 + x2 + (y2 - y1) * m) / 2;
  arc.CenterY = (y1 + y2 - (x2 - x1) * m) / 2;
  const double dx = x1 - arc.CenterX;
  const double dy = y1 - arc.CenterY;
  // The distance with the sign of the bulge: the sign is copied, not
  // multiplied in and divided out again, so |Radius| is the distance itself.
  arc.Radius = std::copysign(std::sqrt(dx * dx + dy * dy), bulge);
  arc.Reserved = 0;
  arc.StartAngle = DirectionAngle(kAngleRadians, arc.CenterX, arc.CenterY, x1, y1);
  arc.EndAngle = DirectionAngle(kAngleRadians, arc.CenterX, arc.CenterY, x2, y2);
  // Usable when the radius exceeds a thousandth of a millimetre. A bulge so
  // large that the radius overflows is no usable arc either: callers then
  // draw the straight line instead of chords of an infinite circle.
  return std::isfinite(arc.Radius) && std::fabs(arc.Radius) > 0.001 / shared::UnitFactor;
}

double ArcSweep(const TArcData& arc) {
  double sweep = arc.Radius > 0 ? arc.EndAngle - arc.StartAngle : arc.StartAngle - arc.EndAngle;
  if (sweep < 0) sweep = static_cast<double>(sweep + shared::TwoPi);
  return sweep;
}

double ArcBulge(const TArcData& arc) {
  const double quarter = ArcSweep(arc) / 4;
  const double sign = arc.Radius >= 0 ? 1.0 : -1.0;
  const double c = std::cos(quarter);
  if (std::fabs(c) < 1e-6) return 0;
  // With |cos q| >= 1e-6 the quotient stays within 1e6: no overflow to guard.
  return sign * std::sin(quarter) / c;
}

void ArcThroughPoints(TArcData& arc, uint8_t& reversed, const TPoint2D& a, const TPoint2D& b,
                      const TPoint2D& c) {
  TCircleData circle;
  CircleThroughPoints(a, b, c, circle);
  if (shared::MathStatus == kStatusDegenerate) {
    arc = TArcData{};
    arc.Radius = shared::Huge;
    return;
  }
  arc.CenterX = circle.CenterX;
  arc.CenterY = circle.CenterY;
  arc.Radius = std::fabs(circle.Radius);
  arc.Reserved = 0;

  const double alpha1 = DirectionAngle(kAngleRadians, a.x, a.y, b.x, b.y);
  const double alpha2 = DirectionAngle(kAngleRadians, b.x, b.y, c.x, c.y);
  const long double turn1 = static_cast<long double>(alpha1) - alpha2;
  const long double turn2 = static_cast<long double>(alpha2) - alpha1;
  const bool clockwise =
      (alpha1 > alpha2 && turn1 < shared::Pi) || (alpha1 <= alpha2 && turn2 >= shared::Pi);
  const double toA = DirectionAngle(kAngleRadians, arc.CenterX, arc.CenterY, a.x, a.y);
  const double toC = DirectionAngle(kAngleRadians, arc.CenterX, arc.CenterY, c.x, c.y);
  if (clockwise) {
    arc.StartAngle = toC;
    arc.EndAngle = toA;
    reversed = 1;
  } else {
    arc.StartAngle = toA;
    arc.EndAngle = toC;
    reversed = 0;
  }
  if (arc.Radius == 0) shared::SetMathStatus(kStatusDegenerate);
}

}  // namespace kernel
