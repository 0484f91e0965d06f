#include "simulation/height_field_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace simulation {
namespace {

constexpr int32_t kNone = -1;

// Twice the signed area of (a, b, c): positive when counter-clockwise.
// Coordinates below 2^30 keep it within 64 bits.
int64_t Orient(const TGridXY& a, const TGridXY& b, const TGridXY& c) {
  return int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
}

// The in-circle determinant of (a, b, c, d) from the coordinates of a, b
// and c relative to d, in integers of type Wide.
template <class Wide>
Wide InCircleDeterminant(int64_t adx, int64_t ady, int64_t bdx, int64_t bdy, int64_t cdx,
                         int64_t cdy) {
  const Wide ad = Wide(adx) * adx + Wide(ady) * ady, bd = Wide(bdx) * bdx + Wide(bdy) * bdy,
             cd = Wide(cdx) * cdx + Wide(cdy) * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) +
         ad * (Wide(bdx) * cdy - Wide(bdy) * cdx);
}

// True when d lies strictly inside the circle through the counter-clockwise
// triangle (a, b, c); exact. Differences below 2^14 keep every term below
// 2^60, so 64 bits do; farther points take 128.
bool InCircle(const TGridXY& a, const TGridXY& b, const TGridXY& c, const TGridXY& d) {
  const int64_t adx = a.x - d.x, ady = a.y - d.y;
  const int64_t bdx = b.x - d.x, bdy = b.y - d.y;
  const int64_t cdx = c.x - d.x, cdy = c.y - d.y;
  constexpr int64_t kNarrow = int64_t(1) << 14;
  const int64_t span = std::max(
      {std::abs(adx), std::abs(ady), std::abs(bdx), std::abs(bdy), std::abs(cdx), std::abs(cdy)});
  if (span < kNarrow) return InCircleDeterminant<int64_t>(adx, ady, bdx, bdy, cdx, cdy) > 0;
  return InCircleDeterminant<__int128>(adx, ady, bdx, bdy, cdx, cdy) > 0;
}

// Floor and ceiling of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Where the edge a→b (a.y < b.y) crosses row y: the first and last whole
// columns at or beyond it on either side.
struct Crossing {
  int64_t ceiling, floor;
};
Crossing CrossRow(const TGridXY& a, const TGridXY& b, int32_t y) {
  const int64_t denominator = b.y - a.y;
  const int64_t numerator = int64_t(a.x) * denominator + int64_t(y - a.y) * (b.x - a.x);
  return {CeilDiv(numerator, denominator), FloorDiv(numerator, denominator)};
}

}  // namespace

THeightFieldTriangulation::THeightFieldTriangulation(const THeightGrid& heights, TGridXY low,
                                                     TGridXY high,
                                                     std::span<const std::vector<TGridXY>> sides,
                                                     double tolerance)
    : heights_(heights), low_(low), high_(high), tolerance_(tolerance) {
  const int32_t c0 = AddVertex(low), c1 = AddVertex({high.x, low.y}), c2 = AddVertex(high),
                c3 = AddVertex({low.x, high.y});
  const int32_t t = NewTriangle(), u = NewTriangle();
  SetTriangle(t, c0, c1, c2, kNone, kNone, 3 * u);
  SetTriangle(u, c0, c2, c3, 3 * t + 2, kNone, kNone);
  for (const auto& side : sides) {
    if (side.size() > 2) InsertBorderSide(side);
  }
  firstInner_ = int32_t(points_.size());
}

int32_t THeightFieldTriangulation::AddVertex(TGridXY p) {
  points_.push_back(p);
  borderEdgeFrom_.push_back(kNone);
  return int32_t(points_.size() - 1);
}

int32_t THeightFieldTriangulation::NewTriangle() {
  start_.resize(start_.size() + 3, kNone);
  twin_.resize(twin_.size() + 3, kNone);
  version_.push_back(0);
  candidate_.emplace_back();
  return TriangleCount() - 1;
}

// Sets triangle t to (a, b, c) with the twins of its three edges, and links
// those twins back.
void THeightFieldTriangulation::SetTriangle(int32_t t, int32_t a, int32_t b, int32_t c,
                                            int32_t twinAB, int32_t twinBC, int32_t twinCA) {
  const int32_t vertices[3] = {a, b, c}, twins[3] = {twinAB, twinBC, twinCA};
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t e = 3 * t + k;
    start_[size_t(e)] = vertices[k];
    twin_[size_t(e)] = twins[k];
    if (twins[k] == kNone) {
      borderEdgeFrom_[size_t(vertices[k])] = e;
    } else {
      twin_[size_t(twins[k])] = e;
    }
  }
  ++version_[size_t(t)];
  touched_.push_back(t);
}

// p on the border edge e = a→b of (a, b, c): (c, a, p) and (b, c, p).
void THeightFieldTriangulation::SplitBorderEdge(int32_t e, int32_t p) {
  const int32_t t = e / 3, a = start_[size_t(e)], b = start_[size_t(Next(e))],
                c = start_[size_t(Prev(e))];
  const int32_t twinBC = twin_[size_t(Next(e))], twinCA = twin_[size_t(Prev(e))];
  const int32_t u = NewTriangle();
  SetTriangle(t, c, a, p, twinCA, kNone, 3 * u + 1);
  SetTriangle(u, b, c, p, twinBC, 3 * t + 2, kNone);
  pending_.push_back(3 * t);
  pending_.push_back(3 * u);
}

// p strictly inside (a, b, c): (a, b, p), (b, c, p), (c, a, p).
void THeightFieldTriangulation::SplitTriangle(int32_t t, int32_t p) {
  const int32_t a = start_[size_t(3 * t)], b = start_[size_t(3 * t + 1)],
                c = start_[size_t(3 * t + 2)];
  const int32_t twinAB = twin_[size_t(3 * t)], twinBC = twin_[size_t(3 * t + 1)],
                twinCA = twin_[size_t(3 * t + 2)];
  const int32_t u = NewTriangle(), w = NewTriangle();
  SetTriangle(t, a, b, p, twinAB, 3 * u + 2, 3 * w + 1);
  SetTriangle(u, b, c, p, twinBC, 3 * w + 2, 3 * t + 1);
  SetTriangle(w, c, a, p, twinCA, 3 * t + 2, 3 * u + 1);
  for (const int32_t k : {t, u, w}) pending_.push_back(3 * k);
}

// p on the inner edge e = a→b of (a, b, c), whose twin belongs to (b, a, d):
// (c, a, p), (b, c, p), (a, d, p), (d, b, p).
void THeightFieldTriangulation::SplitInnerEdge(int32_t e, int32_t p) {
  const int32_t o = twin_[size_t(e)];
  const int32_t t = e / 3, s = o / 3;
  const int32_t a = start_[size_t(e)], b = start_[size_t(Next(e))], c = start_[size_t(Prev(e))],
                d = start_[size_t(Prev(o))];
  const int32_t twinBC = twin_[size_t(Next(e))], twinCA = twin_[size_t(Prev(e))],
                twinAD = twin_[size_t(Next(o))], twinDB = twin_[size_t(Prev(o))];
  const int32_t u = NewTriangle(), w = NewTriangle();
  SetTriangle(t, c, a, p, twinCA, 3 * s + 2, 3 * u + 1);
  SetTriangle(u, b, c, p, twinBC, 3 * t + 2, 3 * w + 1);
  SetTriangle(s, a, d, p, twinAD, 3 * w + 2, 3 * t + 1);
  SetTriangle(w, d, b, p, twinDB, 3 * u + 2, 3 * s + 1);
  for (const int32_t k : {t, u, s, w}) pending_.push_back(3 * k);
}

// Each pending edge a→b belongs to (a, b, p), p the new vertex. When the
// vertex q across it lies inside the circle of (a, b, p), the edge is
// flipped to p–q, giving (p, a, q) and (q, b, p), whose far edges a→q and
// q→b are checked in turn.
void THeightFieldTriangulation::Legalize() {
  while (!pending_.empty()) {
    const int32_t e = pending_.back();
    pending_.pop_back();
    const int32_t o = twin_[size_t(e)];
    if (o == kNone) continue;
    const int32_t t = e / 3, s = o / 3;
    const int32_t a = start_[size_t(e)], b = start_[size_t(Next(e))], p = start_[size_t(Prev(e))],
                  q = start_[size_t(Prev(o))];
    if (!InCircle(points_[size_t(a)], points_[size_t(b)], points_[size_t(p)], points_[size_t(q)]))
      continue;
    const int32_t twinPA = twin_[size_t(Prev(e))], twinBP = twin_[size_t(Next(e))],
                  twinAQ = twin_[size_t(Next(o))], twinQB = twin_[size_t(Prev(o))];
    SetTriangle(t, p, a, q, twinPA, twinAQ, 3 * s + 2);
    SetTriangle(s, q, b, p, twinQB, twinBP, 3 * t + 2);
    pending_.push_back(3 * t + 1);
    pending_.push_back(3 * s);
  }
}

// Adds the inner points of one border side, each on the border edge that
// leaves the point before it.
void THeightFieldTriangulation::InsertBorderSide(std::span<const TGridXY> side) {
  int32_t previous = kNone;
  for (int32_t v = 0; v < int32_t(points_.size()); ++v) {
    if (points_[size_t(v)] == side.front()) previous = v;
  }
  for (const TGridXY& point : side.subspan(1, side.size() - 2)) {
    const int32_t p = AddVertex(point);
    SplitBorderEdge(borderEdgeFrom_[size_t(previous)], p);
    Legalize();
    previous = p;
  }
  touched_.clear();
}

// The triangle that holds p, walking from triangle `from` across every
// edge that has p on its outer side.
int32_t THeightFieldTriangulation::Locate(TGridXY p, int32_t from) const {
  int32_t t = from;
  for (int64_t steps = 0; steps <= int64_t(TriangleCount()); ++steps) {
    int32_t across = kNone;
    for (int32_t k = 0; k < 3 && across == kNone; ++k) {
      const int32_t e = 3 * t + k;
      if (Orient(StartOf(e), StartOf(Next(e)), p) < 0) across = twin_[size_t(e)];
    }
    if (across == kNone) return t;
    t = across / 3;
  }
  // A walk that does not end (it cannot in a Delaunay triangulation) falls
  // back to trying every triangle.
  for (t = 0; t < TriangleCount(); ++t) {
    if (Orient(Corner(t, 0), Corner(t, 1), p) >= 0 && Orient(Corner(t, 1), Corner(t, 2), p) >= 0 &&
        Orient(Corner(t, 2), Corner(t, 0), p) >= 0) {
      return t;
    }
  }
  return kNone;
}

// Inserts the point `at`, which lies inside triangle t or on one of its
// inner edges (never on the border, which holds no inner point).
void THeightFieldTriangulation::InsertAt(int32_t t, TGridXY at) {
  for (int32_t k = 0; k < 3; ++k) {
    if (Corner(t, k) == at) return;
  }
  const int32_t p = AddVertex(at);
  int32_t onEdge = kNone;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t e = 3 * t + k;
    if (Orient(StartOf(e), StartOf(Next(e)), at) == 0) onEdge = e;
  }
  if (onEdge == kNone) {
    SplitTriangle(t, p);
  } else {
    SplitInnerEdge(onEdge, p);
  }
  Legalize();
}

void THeightFieldTriangulation::Insert(std::span<const TGridXY> points) {
  for (const TGridXY& p : points) {
    const int32_t t = Locate(p, lastTouched_);
    if (t == kNone) continue;
    InsertAt(t, p);
    lastTouched_ = touched_.empty() ? 0 : touched_.back();
    touched_.clear();
  }
}

// The samples of the triangle strictly inside the rectangle, scanned row by
// row between its edges, with their distance from its plane.
THeightFieldTriangulation::Candidate THeightFieldTriangulation::Scan(int32_t t) const {
  const TGridXY origin = Corner(t, 0);
  TGridXY v[3] = {origin, Corner(t, 1), Corner(t, 2)};
  double z[3];
  for (int k = 0; k < 3; ++k) z[k] = heights_.At(v[k].x, v[k].y);
  const double dx1 = double(v[1].x - v[0].x), dy1 = double(v[1].y - v[0].y),
               dx2 = double(v[2].x - v[0].x), dy2 = double(v[2].y - v[0].y);
  const double det = dx1 * dy2 - dx2 * dy1;
  const double slopeX = ((z[1] - z[0]) * dy2 - (z[2] - z[0]) * dy1) / det;
  const double slopeY = (dx1 * (z[2] - z[0]) - dx2 * (z[1] - z[0])) / det;
  const double z0 = z[0];
  // Sorted by row: the long edge v[0]→v[2] on one side of every row, the
  // short edges v[0]→v[1] and v[1]→v[2] on the other.
  std::sort(std::begin(v), std::end(v),
            [](const TGridXY& l, const TGridXY& r) { return l.y < r.y; });
  auto isCorner = [&](int32_t x, int32_t y) {
    return (v[0].x == x && v[0].y == y) || (v[1].x == x && v[1].y == y) ||
           (v[2].x == x && v[2].y == y);
  };
  Candidate best;
  const int32_t yFirst = std::max(v[0].y, low_.y + 1), yLast = std::min(v[2].y, high_.y - 1);
  for (int32_t y = yFirst; y <= yLast; ++y) {
    const Crossing longSide = CrossRow(v[0], v[2], y);
    Crossing shortSide{v[1].x, v[1].x};
    if (y < v[1].y) {
      shortSide = CrossRow(v[0], v[1], y);
    } else if (v[2].y > v[1].y) {
      shortSide = CrossRow(v[1], v[2], y);
    }
    const int32_t xFirst =
        int32_t(std::max<int64_t>(std::min(longSide.ceiling, shortSide.ceiling), low_.x + 1));
    const int32_t xLast =
        int32_t(std::min<int64_t>(std::max(longSide.floor, shortSide.floor), high_.x - 1));
    const double rowBase = z0 + slopeY * double(y - origin.y);
    for (int32_t x = xFirst; x <= xLast; ++x) {
      const double error = std::fabs(heights_.At(x, y) - (rowBase + slopeX * double(x - origin.x)));
      // A corner's own error is rounding only; it is never a candidate.
      if (error > best.error && !isCorner(x, y)) best = {error, {x, y}};
    }
  }
  return best;
}

void THeightFieldTriangulation::Queue(int32_t t, const Candidate& c) {
  candidate_[size_t(t)] = c.at;
  if (c.error > tolerance_) queue_.push({c.error, t, version_[size_t(t)]});
}

void THeightFieldTriangulation::Refine(const TParallelFor& parallelFor) {
  touched_.clear();
  std::vector<Candidate> first(static_cast<size_t>(TriangleCount()));
  parallelFor(first.size(), [&](size_t begin, size_t end) {
    for (size_t t = begin; t < end; ++t) first[t] = Scan(int32_t(t));
  });
  for (size_t t = 0; t < first.size(); ++t) Queue(int32_t(t), first[t]);
  while (!queue_.empty()) {
    const QueueEntry top = queue_.top();
    queue_.pop();
    if (top.version != version_[size_t(top.triangle)]) continue;
    InsertAt(top.triangle, candidate_[size_t(top.triangle)]);
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (const int32_t k : touched_) Queue(k, Scan(k));
    touched_.clear();
  }
}

std::vector<TGridXY> THeightFieldTriangulation::InnerVertices() const {
  return {points_.begin() + firstInner_, points_.end()};
}

}  // namespace simulation
