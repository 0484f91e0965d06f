#include "gcode/spline_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gcode {

namespace {

// LinuxCNC's knots for n + 1 points of order k: k zeros, then 1, 2, ...,
// then k times n - k + 2.
double Knot(const TNurbs& curve, size_t i) {
  const size_t n = curve.Points.size() - 1, k = size_t(curve.Order);
  if (i < k) return 0;
  if (i <= n) return double(i - k + 1);
  return double(n - k + 2);
}

struct THomogeneous {
  double X, Y, W;
};

double DistanceToChord(const TPlanePoint& p, const TPlanePoint& a, const TPlanePoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// Fractions of a piece where the curve is compared with its chord; a piece
// is split while the curve strays beyond the tolerance at any of them.
constexpr std::array<double, 5> kChecks = {1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6};
// Each knot span starts in this many pieces, so that an S in one span is
// seen.
constexpr int kPiecesPerSpan = 4;
constexpr int kMaxDepth = 40;

class TFollower {
 public:
  TFollower(const TNurbs& curve, double tolerance) : curve_(curve), tolerance_(tolerance) {}

  bool Follow(double u0, const TPlanePoint& p0, double u1, const TPlanePoint& p1, int depth) {
    bool straight = true;
    for (const double f : kChecks) {
      if (DistanceToChord(NurbsPointAt(curve_, u0 + (u1 - u0) * f), p0, p1) > tolerance_)
        straight = false;
    }
    if (straight || depth >= kMaxDepth) {
      if (points_.size() + 1 >= kMaxSplinePoints) return false;
      points_.push_back(p1);
      return true;
    }
    const double um = (u0 + u1) / 2;
    const TPlanePoint pm = NurbsPointAt(curve_, um);
    return Follow(u0, p0, um, pm, depth + 1) && Follow(um, pm, u1, p1, depth + 1);
  }

  std::vector<TPlanePoint> Take() { return std::move(points_); }

 private:
  const TNurbs& curve_;
  double tolerance_;
  std::vector<TPlanePoint> points_;
};

}  // namespace

TNurbs BezierCurve(std::vector<TPlanePoint> points) {
  TNurbs curve;
  curve.Order = int(points.size());
  curve.Weights.assign(points.size(), 1.0);
  curve.Points = std::move(points);
  return curve;
}

double NurbsEnd(const TNurbs& curve) { return double(curve.Points.size()) - curve.Order + 1; }

TPlanePoint NurbsPointAt(const TNurbs& curve, double u) {
  const size_t n = curve.Points.size() - 1;
  const size_t p = size_t(curve.Order - 1);
  // The span [knot s, knot s+1) holding u; the last span holds the end.
  size_t s = p;
  while (s < n && Knot(curve, s + 1) <= u) ++s;
  std::vector<THomogeneous> d(p + 1);
  for (size_t j = 0; j <= p; ++j) {
    const size_t i = j + s - p;
    const double w = curve.Weights[i];
    d[j] = {curve.Points[i].X * w, curve.Points[i].Y * w, w};
  }
  // de Boor's recurrence on the weighted points.
  for (size_t r = 1; r <= p; ++r) {
    for (size_t j = p; j >= r; --j) {
      const double left = Knot(curve, j + s - p), right = Knot(curve, j + 1 + s - r);
      const double alpha = right > left ? (u - left) / (right - left) : 0;
      d[j] = {(1 - alpha) * d[j - 1].X + alpha * d[j].X, (1 - alpha) * d[j - 1].Y + alpha * d[j].Y,
              (1 - alpha) * d[j - 1].W + alpha * d[j].W};
    }
  }
  return {d[p].X / d[p].W, d[p].Y / d[p].W};
}

std::vector<TPlanePoint> FollowNurbs(const TNurbs& curve, double tolerance) {
  TFollower follower(curve, tolerance);
  const double end = NurbsEnd(curve);
  const int spans = int(std::lround(end));
  double u0 = 0;
  TPlanePoint p0 = curve.Points.front();
  for (int span = 0; span < spans; ++span) {
    for (int piece = 1; piece <= kPiecesPerSpan; ++piece) {
      const double u1 = double(span) + double(piece) / kPiecesPerSpan;
      const TPlanePoint p1 = span == spans - 1 && piece == kPiecesPerSpan ? curve.Points.back()
                                                                          : NurbsPointAt(curve, u1);
      if (!follower.Follow(u0, p0, u1, p1, 0)) return {};
      u0 = u1;
      p0 = p1;
    }
  }
  return follower.Take();
}

}  // namespace gcode
