#include "geometry/kernel/arc_approximation.h"

#include <cmath>

#include "shared/numerics.h"

namespace kernel {

namespace {

// The point of the arc's circle at the given angle, at height z, rounded to
// single precision.
TPoint3F ArcPoint(const TArcData& arc, double angle, double z) {
  const double r = std::fabs(arc.Radius);
  return {static_cast<float>(arc.CenterX + r * std::cos(angle)),
          static_cast<float>(arc.CenterY + r * std::sin(angle)), static_cast<float>(z)};
}

bool Coincide(const TPoint3F& p, const TPoint3F& q) {
  return NearXYZ(p.x, p.y, p.z, q.x, q.y, q.z, shared::Tol3);
}

// Chords needed so that none deviates from the arc by more than chordTol;
// one when chordTol is not positive, and never more than kMaxArcChords.
int64_t ChordCount(double sweep, double radius, double chordTol) {
  if (!(chordTol > 0)) return 1;
  const double k = chordTol / radius;
  double step;
  if (k >= 1) {
    step = 2 * sweep;
  } else {
    // The largest angle whose chord stays within chordTol of the arc:
    // twice acos(1 - k), formed through atan.
    const double u = 1 - k;
    step = 2 * std::atan(std::sqrt(1 - u * u) / u);
  }
  const double ratio = std::fabs(sweep / step);
  if (std::isnan(ratio)) return 1;  // zero sweep with a one-chord step
  if (ratio >= static_cast<double>(kMaxArcChords - 1)) return kMaxArcChords;
  return static_cast<int64_t>(std::trunc(ratio)) + 1;
}

}  // namespace

void TessellateArc(const TArcData& arc, TLineSink& chain, double z, double minRadius,
                   double chordTol) {
  const double radius = std::fabs(arc.Radius);
  const double a0 = arc.StartAngle;
  double a1 = arc.EndAngle;
  TPoint3F p0 = ArcPoint(arc, a0, z);
  if (radius < minRadius) {
    const TPoint3F p1 = ArcPoint(arc, a1, z);
    if (!Coincide(p0, p1)) chain.AppendLine(p0, p1);
    return;
  }

  const bool counterClockwise = arc.Radius > 0;
  double sweep;
  if (counterClockwise) {
    if (a1 < a0) a1 = static_cast<double>(a1 + shared::TwoPi);
    sweep = a1 - a0;
  } else {
    if (a1 > a0) a1 = static_cast<double>(a1 - shared::TwoPi);
    sweep = a0 - a1;
  }

  const int64_t n = ChordCount(sweep, radius, chordTol);
  // The added millionth makes the last step overshoot, so the walk reaches
  // a1 within n steps; the n-th step is clamped to a1 whatever the angles.
  double step = std::fabs(sweep / static_cast<double>(n)) + 1e-6;
  if (!counterClockwise) step = -step;
  double a = a0;
  for (int64_t i = 1; i <= n; ++i) {
    a += step;
    const bool passed = counterClockwise ? a > a1 : a < a1;
    if (passed || i == n) a = a1;
    const TPoint3F p1 = ArcPoint(arc, a, z);
    if (!Coincide(p0, p1)) {
      chain.AppendLine(p0, p1);
      p0 = p1;
    }
    if (a == a1) break;
  }
}

void AddBulgeSegment(TLineSink& chain, double x1, double y1, double x2, double y2, double z,
                     double bulge, double minRadius, double chordTol) {
  TArcData arc;
  if (ArcFromBulge(arc, x1, y1, x2, y2, bulge)) {
    TessellateArc(arc, chain, z, minRadius, chordTol);
    return;
  }
  const float zf = static_cast<float>(z);
  chain.AppendLine({static_cast<float>(x1), static_cast<float>(y1), zf},
                   {static_cast<float>(x2), static_cast<float>(y2), zf});
}

}  // namespace kernel
