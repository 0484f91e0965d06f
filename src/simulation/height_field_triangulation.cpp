#include "simulation/height_field_triangulation.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace simulation {
namespace {

constexpr int32_t kNone = -1;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// Twice the signed area of (a, b, c): positive when counter-clockwise.
int64_t Orient(const Point& a, const Point& b, const Point& c) {
  return int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
}

// Positive when d lies strictly inside the circle through the
// counter-clockwise triangle (a, b, c). The terms stay below 2^40 for
// coordinates below 256.
int64_t InCircle(const Point& a, const Point& b, const Point& c, const Point& d) {
  const int64_t adx = a.x - d.x, ady = a.y - d.y;
  const int64_t bdx = b.x - d.x, bdy = b.y - d.y;
  const int64_t cdx = c.x - d.x, cdy = c.y - d.y;
  const int64_t ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

// The largest error inside a triangle and where it is.
struct Candidate {
  double error = 0;
  Point at;
};

struct QueueEntry {
  double error;
  int32_t triangle;
  uint32_t version;
  bool operator<(const QueueEntry& other) const {
    if (error != other.error) return error < other.error;
    return triangle > other.triangle;  // ties: the lower triangle first
  }
};

bool IsCorner(const Point (&corners)[3], int32_t x, int32_t y) {
  for (const Point& c : corners) {
    if (c.x == x && c.y == y) return true;
  }
  return false;
}

// Floor and ceiling of n / d for d > 0.
int32_t FloorDiv(int64_t n, int64_t d) { return int32_t(n >= 0 ? n / d : -((-n + d - 1) / d)); }
int32_t CeilDiv(int64_t n, int64_t d) { return int32_t(n >= 0 ? (n + d - 1) / d : -((-n) / d)); }

// The triangulation as half-edges: half-edge e of triangle e / 3 starts at
// vertex start_[e] and runs to the start of Next(e); twin_[e] is the same
// edge in the neighbouring triangle, or kNone on the tile's border.
class Triangulation {
 public:
  Triangulation(const TTileHeights& heights, int32_t width, int32_t height, double tolerance)
      : heights_(heights), width_(width), height_(height), tolerance_(tolerance) {}

  void Build(const TTileBorder& border);
  void Append(std::vector<std::array<TTilePoint, 3>>& triangles) const;

 private:
  static int32_t Next(int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
  static int32_t Prev(int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }
  int32_t TriangleCount() const { return int32_t(start_.size() / 3); }

  int32_t AddVertex(Point p);
  int32_t NewTriangle();
  // Sets triangle t to (a, b, c) with the twins of its three edges, and
  // links those twins back.
  void SetTriangle(int32_t t, int32_t a, int32_t b, int32_t c, int32_t twinAB, int32_t twinBC,
                   int32_t twinCA);
  void SplitBorderEdge(int32_t e, int32_t p);
  void SplitTriangle(int32_t t, int32_t p);
  void SplitInnerEdge(int32_t e, int32_t p);
  // Restores the Delaunay property around the new vertex, starting from
  // edges whose triangle has it opposite.
  void Legalize();
  void InsertInside(int32_t t, Point at);
  void Rescan(int32_t t);
  Candidate Scan(int32_t t) const;
  void InsertBorderSide(std::span<const TTilePoint> side);

  const TTileHeights& heights_;
  const int32_t width_, height_;
  const double tolerance_;
  std::vector<Point> points_;
  std::vector<int32_t> start_;
  std::vector<int32_t> twin_;
  std::vector<int32_t> borderEdgeFrom_;  // per vertex: the border edge leaving it
  std::vector<uint32_t> version_;        // per triangle
  std::vector<Point> candidate_;         // per triangle: its farthest sample
  std::vector<int32_t> touched_;         // triangles changed by the current insertion
  std::vector<int32_t> pending_;         // edges to check by Legalize
  std::priority_queue<QueueEntry> queue_;
};

int32_t Triangulation::AddVertex(Point p) {
  points_.push_back(p);
  borderEdgeFrom_.push_back(kNone);
  return int32_t(points_.size() - 1);
}

int32_t Triangulation::NewTriangle() {
  start_.resize(start_.size() + 3, kNone);
  twin_.resize(twin_.size() + 3, kNone);
  version_.push_back(0);
  candidate_.emplace_back();
  return TriangleCount() - 1;
}

void Triangulation::SetTriangle(int32_t t, int32_t a, int32_t b, int32_t c, int32_t twinAB,
                                int32_t twinBC, int32_t twinCA) {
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
void Triangulation::SplitBorderEdge(int32_t e, int32_t p) {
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
void Triangulation::SplitTriangle(int32_t t, int32_t p) {
  const int32_t a = start_[size_t(3 * t)], b = start_[size_t(3 * t + 1)], c = start_[size_t(3 * t + 2)];
  const int32_t twinAB = twin_[size_t(3 * t)], twinBC = twin_[size_t(3 * t + 1)],
                twinCA = twin_[size_t(3 * t + 2)];
  const int32_t u = NewTriangle(), w = NewTriangle();
  SetTriangle(t, a, b, p, twinAB, 3 * u + 2, 3 * w + 1);
  SetTriangle(u, b, c, p, twinBC, 3 * w + 2, 3 * t + 1);
  SetTriangle(w, c, a, p, twinCA, 3 * t + 2, 3 * u + 1);
  pending_.push_back(3 * t);
  pending_.push_back(3 * u);
  pending_.push_back(3 * w);
}

// p on the inner edge e = a→b of (a, b, c), whose twin belongs to (b, a, d):
// (c, a, p), (b, c, p), (a, d, p), (d, b, p).
void Triangulation::SplitInnerEdge(int32_t e, int32_t p) {
  const int32_t o = twin_[size_t(e)];
  const int32_t t = e / 3, s = o / 3;
  const int32_t a = start_[size_t(e)], b = start_[size_t(Next(e))], c = start_[size_t(Prev(e))],
                d = start_[size_t(Prev(o))];
  const int32_t twinBC = twin_[size_t(Next(e))], twinCA = twin_[size_t(Prev(e))],
                twinAD = twin_[size_t(Next(o))], twinDB = twin_[size_t(Prev(o))];
  const int32_t u = NewTriangle(), w = NewTriangle();
  // t = (c, a, p), u = (b, c, p), s = (a, d, p), w = (d, b, p)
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
void Triangulation::Legalize() {
  while (!pending_.empty()) {
    const int32_t e = pending_.back();
    pending_.pop_back();
    const int32_t o = twin_[size_t(e)];
    if (o == kNone) continue;
    const int32_t t = e / 3, s = o / 3;
    const int32_t a = start_[size_t(e)], b = start_[size_t(Next(e))], p = start_[size_t(Prev(e))],
                  q = start_[size_t(Prev(o))];
    if (InCircle(points_[size_t(a)], points_[size_t(b)], points_[size_t(p)], points_[size_t(q)]) <= 0) {
      continue;
    }
    const int32_t twinPA = twin_[size_t(Prev(e))], twinBP = twin_[size_t(Next(e))],
                  twinAQ = twin_[size_t(Next(o))], twinQB = twin_[size_t(Prev(o))];
    SetTriangle(t, p, a, q, twinPA, twinAQ, 3 * s + 2);
    SetTriangle(s, q, b, p, twinQB, twinBP, 3 * t + 2);
    pending_.push_back(3 * t + 1);
    pending_.push_back(3 * s);
  }
}

// The samples of the triangle inside the tile (its border excluded),
// scanned row by row between its edges, with their distance from its plane.
Candidate Triangulation::Scan(int32_t t) const {
  Point v[3] = {points_[size_t(start_[size_t(3 * t)])], points_[size_t(start_[size_t(3 * t + 1)])],
                points_[size_t(start_[size_t(3 * t + 2)])]};
  double z[3];
  for (int k = 0; k < 3; ++k) z[k] = heights_.At(v[k].x, v[k].y);
  const double dx1 = v[1].x - v[0].x, dy1 = v[1].y - v[0].y, dx2 = v[2].x - v[0].x,
               dy2 = v[2].y - v[0].y;
  const double det = dx1 * dy2 - dx2 * dy1;
  const double slopeX = ((z[1] - z[0]) * dy2 - (z[2] - z[0]) * dy1) / det;
  const double slopeY = (dx1 * (z[2] - z[0]) - dx2 * (z[1] - z[0])) / det;
  // Sorted by y: the long edge v[0]→v[2] on one side of every row, the
  // short edges v[0]→v[1] and v[1]→v[2] on the other.
  std::sort(std::begin(v), std::end(v), [](const Point& l, const Point& r) { return l.y < r.y; });
  const Point origin = points_[size_t(start_[size_t(3 * t)])];
  const double z0 = z[0];
  Candidate best;
  const int32_t yFirst = std::max(v[0].y, 1), yLast = std::min(v[2].y, height_ - 1);
  for (int32_t y = yFirst; y <= yLast; ++y) {
    // x where an edge a→b (a.y < b.y) crosses the row, as a fraction.
    auto crossing = [y](const Point& a, const Point& b, int64_t& numerator, int64_t& denominator) {
      denominator = b.y - a.y;
      numerator = int64_t(a.x) * denominator + int64_t(y - a.y) * (b.x - a.x);
    };
    int64_t longN = 0, longD = 1, shortN = 0, shortD = 1;
    crossing(v[0], v[2], longN, longD);
    if (y < v[1].y) {
      crossing(v[0], v[1], shortN, shortD);
    } else if (v[2].y > v[1].y) {
      crossing(v[1], v[2], shortN, shortD);
    } else {
      shortN = v[1].x;
    }
    // Compare longN / longD with shortN / shortD (denominators positive).
    const bool longLeft = longN * shortD <= shortN * longD;
    int32_t xFirst = longLeft ? CeilDiv(longN, longD) : CeilDiv(shortN, shortD);
    int32_t xLast = longLeft ? FloorDiv(shortN, shortD) : FloorDiv(longN, longD);
    xFirst = std::max(xFirst, 1);
    xLast = std::min(xLast, width_ - 1);
    const double rowBase = z0 + slopeY * (y - origin.y);
    for (int32_t x = xFirst; x <= xLast; ++x) {
      const double error = std::fabs(heights_.At(x, y) - (rowBase + slopeX * (x - origin.x)));
      // A corner's own error is rounding only; it is never a candidate.
      if (error > best.error && !IsCorner(v, x, y)) best = {error, {x, y}};
    }
  }
  return best;
}

void Triangulation::Rescan(int32_t t) {
  const Candidate c = Scan(t);
  candidate_[size_t(t)] = c.at;
  if (c.error > tolerance_) queue_.push({c.error, t, version_[size_t(t)]});
}

// Inserts the sample at `at`, which lies inside triangle t or on one of its
// inner edges (never on the border: the scan leaves the border out).
void Triangulation::InsertInside(int32_t t, Point at) {
  const int32_t p = AddVertex(at);
  int32_t onEdge = kNone;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t e = 3 * t + k;
    if (Orient(points_[size_t(start_[size_t(e)])], points_[size_t(start_[size_t(Next(e))])], at) == 0) {
      onEdge = e;
    }
  }
  if (onEdge == kNone) {
    SplitTriangle(t, p);
  } else {
    SplitInnerEdge(onEdge, p);
  }
  Legalize();
}

// Adds the inner points of one border side, each on the border edge that
// leaves the point before it.
void Triangulation::InsertBorderSide(std::span<const TTilePoint> side) {
  int32_t previous = kNone;
  for (const TTilePoint& point : side.subspan(1, side.size() - 2)) {
    if (previous == kNone) {
      for (int32_t v = 0; v < int32_t(points_.size()); ++v) {
        if (points_[size_t(v)].x == side.front().x && points_[size_t(v)].y == side.front().y) previous = v;
      }
    }
    const int32_t p = AddVertex({point.x, point.y});
    SplitBorderEdge(borderEdgeFrom_[size_t(previous)], p);
    Legalize();
    previous = p;
  }
}

void Triangulation::Build(const TTileBorder& border) {
  const int32_t c0 = AddVertex({0, 0}), c1 = AddVertex({width_, 0}),
                c2 = AddVertex({width_, height_}), c3 = AddVertex({0, height_});
  const int32_t t = NewTriangle(), u = NewTriangle();
  SetTriangle(t, c0, c1, c2, kNone, kNone, 3 * u);
  SetTriangle(u, c0, c2, c3, 3 * t + 2, kNone, kNone);
  for (const auto& side : {border.bottom, border.right, border.top, border.left}) {
    if (side.size() > 2) InsertBorderSide(side);
  }
  for (int32_t k = 0; k < TriangleCount(); ++k) Rescan(k);
  touched_.clear();
  while (!queue_.empty()) {
    const QueueEntry top = queue_.top();
    queue_.pop();
    if (top.version != version_[size_t(top.triangle)]) continue;
    InsertInside(top.triangle, candidate_[size_t(top.triangle)]);
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (const int32_t k : touched_) Rescan(k);
    touched_.clear();
  }
}

void Triangulation::Append(std::vector<std::array<TTilePoint, 3>>& triangles) const {
  for (int32_t t = 0; t < TriangleCount(); ++t) {
    std::array<TTilePoint, 3> corners;
    for (int32_t k = 0; k < 3; ++k) {
      const Point& p = points_[size_t(start_[size_t(3 * t + k)])];
      corners[size_t(k)] = {uint8_t(p.x), uint8_t(p.y)};
    }
    triangles.push_back(corners);
  }
}

}  // namespace

void TriangulateTile(const TTileHeights& heights, int32_t width, int32_t height,
                     const TTileBorder& border, double tolerance,
                     std::vector<std::array<TTilePoint, 3>>& triangles) {
  Triangulation triangulation(heights, width, height, tolerance);
  triangulation.Build(border);
  triangulation.Append(triangles);
}

}  // namespace simulation
