// A 3D finish of a smooth hill on a floor by a 6 mm ball-nose mill: rows
// along x, 1 mm apart, each made of 0.5 mm lines whose ends follow the
// surface. The tip heights come from dropping the ball onto the surface, so
// the mill never digs into the hill's flank.
#include <algorithm>
#include <cmath>

#include "geometry/objects/toolpath_builder.h"
#include "sample_catalogue.h"

namespace examples {

namespace {

using shared::TPoint3F;

constexpr double kPi = 3.14159265358979323846;
constexpr double kBallRadius = 3;
constexpr double kX0 = -4, kX1 = 84;  // past both stock edges, so that they are finished too
constexpr double kY0 = 0, kY1 = 60;
constexpr double kStep = 0.5, kStepOver = 1.0;

// The part: a floor 10 deep with a round hill whose top stands 1 below the
// stock top, and a gentle ripple across the floor.
double Surface(double x, double y) {
  const double dx = x - 40, dy = y - 30;
  const double hill = 9 * std::exp(-(dx * dx + dy * dy) / (2 * 12.0 * 12.0));
  const double ripple = 0.8 * std::sin(x * 2 * kPi / 20) * std::sin(y * 2 * kPi / 30);
  return -10 + hill + ripple;
}

// Lowest tip height at which the ball touches the surface nowhere from
// below: the highest of surface minus ball profile over the ball's disc.
double DropBall(double x, double y) {
  constexpr int kRings = 12, kSpokes = 32;
  double tip = Surface(x, y);
  for (int ring = 1; ring <= kRings; ++ring) {
    const double r = kBallRadius * ring / kRings;
    const double lift = kBallRadius - std::sqrt(kBallRadius * kBallRadius - r * r);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
      const double a = 2 * kPi * spoke / kSpokes;
      tip = std::max(tip, Surface(x + r * std::cos(a), y + r * std::sin(a)) - lift);
    }
  }
  return tip;
}

TPoint3F Contact(double x, double y) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(DropBall(x, y))};
}

}  // namespace

std::unique_ptr<objects::TCommonGalaxy> BuildRasterSample() {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("Raster finish", 4,
                     objects::MakeTool(2, 25, 0, kBallRadius, 2 * kBallRadius, 2, "Ball 6"));
  const int rows = static_cast<int>(std::lround((kY1 - kY0) / kStepOver));
  const int steps = static_cast<int>(std::lround((kX1 - kX0) / kStep));
  for (int row = 0; row <= rows; ++row) {
    const double y = kY0 + row * kStepOver;
    const bool forward = row % 2 == 0;
    builder.BeginChain();
    TPoint3F at = Contact(forward ? kX0 : kX1, y);
    for (int i = 1; i <= steps; ++i) {
      const double x = forward ? kX0 + i * kStep : kX1 - i * kStep;
      const TPoint3F next = Contact(x, y);
      builder.Line(at, next);
      at = next;
    }
    builder.EndChain();
  }
  return builder.Build();
}

}  // namespace examples
