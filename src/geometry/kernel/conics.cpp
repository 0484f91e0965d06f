#include "geometry/kernel/conics.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "shared/numerics.h"

namespace kernel {

namespace {

TPoint3F PlanePoint(double cx, double cy, double r, double angle) {
  return {static_cast<float>(cx + r * std::cos(angle)),
          static_cast<float>(cy + r * std::sin(angle)), 0.0f};
}

}  // namespace

void ArcToConics(const TArcData& arc, std::array<TConicPiece, kMaxConicPieces>& pieces,
                 int32_t& count) {
  const double sweep = ArcSweep(arc);
  const double r = std::fabs(arc.Radius);
  const double cx = arc.CenterX;
  const double cy = arc.CenterY;
  // One piece per started quarter turn, with a millionth of slack. The cap
  // keeps an arc whose angles lie outside a single turn within the array.
  int32_t n = 1;
  while (n < kMaxConicPieces && std::fabs(sweep / n) - 1e-6 > shared::PiHalf) ++n;
  const double delta = sweep / n;
  const double weight = std::cos(delta / 2);
  const double controlDistance = r / weight;
  const double turn = arc.Radius < 0 ? -delta : delta;

  TPoint3F start = PlanePoint(cx, cy, r, arc.StartAngle);
  for (int32_t k = 1; k <= n; ++k) {
    const TPoint3F end = PlanePoint(cx, cy, r, k == n ? arc.EndAngle : arc.StartAngle + k * turn);
    const double midX = (static_cast<double>(start.x) + end.x) / 2;
    const double midY = (static_cast<double>(start.y) + end.y) / 2;
    const double theta = DirectionAngle(kAngleRadians, cx, cy, midX, midY);
    TConicPiece& piece = pieces[static_cast<size_t>(k - 1)];
    piece.StartPoint = start;
    piece.ControlPoint = PlanePoint(cx, cy, controlDistance, theta);
    piece.EndPoint = end;
    piece.Weight = static_cast<float>(weight);
    start = end;
  }
  count = n;
}

void ConicPoint(TPoint3D& point, const TPoint3F& start, const TPoint3F& control,
                const TPoint3F& end, float weight, float t) {
  const double u = t;
  const double a = (1 - u) * (1 - u);
  const double b = 2 * static_cast<double>(weight) * u * (1 - u);
  const double c = u * u;
  const double sum = a + b + c;
  point.x = (a * start.x + b * control.x + c * end.x) / sum;
  point.y = (a * start.y + b * control.y + c * end.y) / sum;
  point.z = (a * start.z + b * control.z + c * end.z) / sum;
}

}  // namespace kernel
