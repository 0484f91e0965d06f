// Greedy triangulation of a height grid with an error bound, after Garland
// and Heckbert's greedy insertion: start from a rectangle's border, then
// insert, again and again, the sample that lies farthest (vertically) from
// the current triangles, keeping the triangulation Delaunay in the plane,
// until no sample lies farther than the tolerance. A vertical distance
// bounds the distance to the surface, so every sample ends within the
// tolerance of the mesh.
//
// The border is given and kept as it is: no vertex is ever added on it.
// The samples on it are the caller's to bound (they lie on the border's
// segments); the greedy pass looks only at the samples inside.
//
// Positions are whole grid steps, so that the orientation and circle tests
// are exact in integers: the triangulation never depends on rounding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <vector>

namespace simulation {

// A grid point: column x, row y.
struct TGridXY {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TGridXY&) const = default;
};

// The samples of a grid, clamped from below.
struct THeightGrid {
  const float* heights = nullptr;
  size_t rowStride = 0;  // samples per grid row
  int32_t rows = 0;      // grid rows
  float floor = 0;
  float At(int32_t x, int32_t y) const {
    const float h = heights[size_t(y) * rowStride + size_t(x)];
    return h < floor ? floor : h;
  }
};

// Runs job(first, end) over parts of [0, count), perhaps on other threads,
// and returns when all are done.
using TParallelFor =
    std::function<void(size_t count, const std::function<void(size_t, size_t)>& job)>;

class THeightFieldTriangulation {
 public:
  // The rectangle from `low` to `high` (at least one cell each way), with
  // its border: the points of its bottom, right, top and left sides in
  // counter-clockwise order seen from above, each side from its first
  // corner to the next one, corners included.
  THeightFieldTriangulation(const THeightGrid& heights, TGridXY low, TGridXY high,
                            std::span<const std::vector<TGridXY>> sides, double tolerance);

  // Adds points that lie strictly inside the rectangle, none twice.
  void Insert(std::span<const TGridXY> points);
  // Inserts the farthest sample until every sample lies within the
  // tolerance; the first scan of every triangle goes through parallelFor.
  void Refine(const TParallelFor& parallelFor);

  // The vertices strictly inside the rectangle, in the order of insertion.
  std::vector<TGridXY> InnerVertices() const;
  int32_t TriangleCount() const { return int32_t(start_.size() / 3); }
  // The corners of triangle t, counter-clockwise seen from above.
  TGridXY Corner(int32_t t, int32_t k) const { return points_[size_t(start_[size_t(3 * t + k)])]; }

 private:
  struct Candidate {
    double error = 0;
    TGridXY at;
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

  static int32_t Next(int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
  static int32_t Prev(int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }
  const TGridXY& StartOf(int32_t e) const { return points_[size_t(start_[size_t(e)])]; }

  int32_t AddVertex(TGridXY p);
  int32_t NewTriangle();
  void SetTriangle(int32_t t, int32_t a, int32_t b, int32_t c, int32_t twinAB, int32_t twinBC,
                   int32_t twinCA);
  void SplitBorderEdge(int32_t e, int32_t p);
  void SplitTriangle(int32_t t, int32_t p);
  void SplitInnerEdge(int32_t e, int32_t p);
  void Legalize();
  void InsertBorderSide(std::span<const TGridXY> side);
  int32_t Locate(TGridXY p, int32_t from) const;
  void InsertAt(int32_t t, TGridXY at);
  Candidate Scan(int32_t t) const;
  void Queue(int32_t t, const Candidate& c);

  const THeightGrid heights_;
  const TGridXY low_, high_;
  const double tolerance_;
  std::vector<TGridXY> points_;
  std::vector<int32_t> start_;           // per half-edge: the vertex it starts at
  std::vector<int32_t> twin_;            // per half-edge: the same edge in the next triangle
  std::vector<int32_t> borderEdgeFrom_;  // per vertex: the border edge leaving it
  std::vector<uint32_t> version_;        // per triangle: changes whenever it is set
  std::vector<TGridXY> candidate_;       // per triangle: its farthest sample
  std::vector<int32_t> touched_;         // triangles set by the current insertion
  std::vector<int32_t> pending_;         // edges that Legalize still checks
  std::priority_queue<QueueEntry> queue_;
  int32_t firstInner_ = 0;  // vertices before it lie on the border
  int32_t lastTouched_ = 0;
};

}  // namespace simulation
