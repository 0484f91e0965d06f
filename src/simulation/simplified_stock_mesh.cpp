#include "simulation/simplified_stock_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

#include "simulation/cut_pool.h"

namespace simulation {
namespace {

// How often a tolerance is halved for the volume before the last try is
// taken as it is (by then it is below a thousandth of what was asked).
constexpr int kMaxHalvings = 10;

// Each tile of the first pass is triangulated with this many cells of its
// neighbours around it, and keeps the vertices inside itself: near its
// sides they are placed as the surface beyond asks, not as a side would.
constexpr int32_t kTileMargin = 32;

// The points that Douglas and Peucker keep of the straight run of samples
// from `from` to `to` (along a row or a column, both ends kept): both ends,
// and wherever a chord passes farther than the tolerance (vertically) from a
// sample between its ends. Long runs are taken in pieces of kTileCells, so
// that the work stays linear in the length.
std::vector<TGridXY> SimplifiedSide(const THeightGrid& grid, TGridXY from, TGridXY to,
                                    double tolerance) {
  const int32_t length = std::abs(to.x - from.x) + std::abs(to.y - from.y);
  const int32_t stepX = (to.x > from.x) - (to.x < from.x),
                stepY = (to.y > from.y) - (to.y < from.y);
  auto at = [&](int32_t k) { return TGridXY{from.x + k * stepX, from.y + k * stepY}; };
  auto height = [&](int32_t k) { return double(grid.At(from.x + k * stepX, from.y + k * stepY)); };
  std::vector<TGridXY> kept{from};
  std::vector<std::pair<int32_t, int32_t>> spans;
  std::vector<int32_t> inner;
  for (int32_t pieceStart = 0; pieceStart < length;
       pieceStart += TSimplifiedStockMesh::kTileCells) {
    const int32_t pieceEnd = std::min(length, pieceStart + TSimplifiedStockMesh::kTileCells);
    inner.clear();
    spans.assign(1, {pieceStart, pieceEnd});
    while (!spans.empty()) {
      const auto [first, last] = spans.back();
      spans.pop_back();
      const double h0 = height(first), h1 = height(last);
      double worst = tolerance;
      int32_t farthest = -1;
      for (int32_t k = first + 1; k < last; ++k) {
        const double chord = h0 + (h1 - h0) * (k - first) / (last - first);
        const double error = std::fabs(height(k) - chord);
        if (error > worst) {
          worst = error;
          farthest = k;
        }
      }
      if (farthest < 0) continue;
      inner.push_back(farthest);
      spans.push_back({first, farthest});
      spans.push_back({farthest, last});
    }
    std::sort(inner.begin(), inner.end());
    for (const int32_t k : inner) kept.push_back(at(k));
    kept.push_back(at(pieceEnd));
  }
  return kept;
}

// The four sides of the rectangle from low to high, counter-clockwise.
std::vector<std::vector<TGridXY>> SimplifiedSides(const THeightGrid& grid, TGridXY low,
                                                  TGridXY high, double tolerance) {
  const TGridXY corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
  std::vector<std::vector<TGridXY>> sides;
  for (int k = 0; k < 4; ++k)
    sides.push_back(SimplifiedSide(grid, corners[k], corners[(k + 1) % 4], tolerance));
  return sides;
}

// Orders the points of a tile along a Hilbert curve over it, so that each
// lies near the one before: the walk that finds a point's triangle in the
// whole top's triangulation starts where the last insertion ended.
void SortAlongHilbertCurve(TGridXY low, std::vector<TGridXY>& points) {
  constexpr uint32_t kSide = 2 * TSimplifiedStockMesh::kTileCells;
  auto index = [&](const TGridXY& p) {
    uint32_t x = uint32_t(p.x - low.x), y = uint32_t(p.y - low.y), d = 0;
    for (uint32_t s = kSide / 2; s > 0; s /= 2) {
      const uint32_t rx = (x & s) > 0, ry = (y & s) > 0;
      d += s * s * ((3 * rx) ^ ry);
      if (ry == 0) {
        if (rx == 1) {
          x = kSide - 1 - x;
          y = kSide - 1 - y;
        }
        std::swap(x, y);
      }
    }
    return d;
  };
  std::vector<std::pair<uint32_t, TGridXY>> keyed;
  keyed.reserve(points.size());
  for (const TGridXY& p : points) keyed.push_back({index(p), p});
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < points.size(); ++k) points[k] = keyed[k].second;
}

// Runs the parts of a count on the pool's threads, or on this one.
TParallelFor ParallelFor(TCutPool* pool) {
  return [pool](size_t count, const std::function<void(size_t, size_t)>& job) {
    const size_t workers = pool == nullptr ? 1 : pool->size();
    const size_t chunk = std::max<size_t>(1, count / (8 * workers));
    std::atomic<size_t> next{0};
    auto work = [&](size_t) {
      for (size_t begin = next.fetch_add(chunk); begin < count; begin = next.fetch_add(chunk)) {
        job(begin, std::min(count, begin + chunk));
      }
    };
    if (pool == nullptr) {
      work(0);
    } else {
      pool->Run(work, [] {});
    }
  };
}

// The vertices that tile (i, j) chooses inside itself, triangulated with a
// margin of its neighbours around it, in the order of a Hilbert curve.
std::vector<TGridXY> TileVertices(const THeightGrid& grid, int32_t i, int32_t j, double tolerance) {
  constexpr int32_t kTile = TSimplifiedStockMesh::kTileCells;
  const int32_t cellsX = int32_t(grid.rowStride) - 1, cellsY = grid.rows - 1;
  const TGridXY low{i * kTile, j * kTile};
  const TGridXY high{std::min(low.x + kTile, cellsX), std::min(low.y + kTile, cellsY)};
  const TGridXY windowLow{std::max(low.x - kTileMargin, 0), std::max(low.y - kTileMargin, 0)};
  const TGridXY windowHigh{std::min(high.x + kTileMargin, cellsX),
                           std::min(high.y + kTileMargin, cellsY)};
  THeightFieldTriangulation window(grid, windowLow, windowHigh,
                                   SimplifiedSides(grid, windowLow, windowHigh, tolerance),
                                   tolerance);
  window.Refine(ParallelFor(nullptr));
  std::vector<TGridXY> points;
  for (const TGridXY& p : window.InnerVertices()) {
    if (p.x >= low.x && p.x < high.x && p.y >= low.y && p.y < high.y) points.push_back(p);
  }
  // The tile's far corner as well, which keeps the triangles of flat
  // regions within about a tile, and so the cost of scanning them.
  if (high.x < cellsX && high.y < cellsY) points.push_back(high);
  SortAlongHilbertCurve(low, points);
  return points;
}

}  // namespace

TSimplifiedStockMesh::TSimplifiedStockMesh(const TStock& stock, double tolerance, int32_t threads)
    : stock_(stock) {
  std::optional<TCutPool> pool;
  if (threads > 1) pool.emplace(size_t(threads));
  const TParallelFor parallelFor = ParallelFor(pool ? &*pool : nullptr);
  // The grid's volume over the floor: each cell's area times the mean of
  // its four samples, summed row by row (in the same order on any number
  // of threads).
  const TStockMeshVertices v(stock);
  std::vector<double> rowVolumes(size_t(stock.GetCellsY()), 0);
  parallelFor(rowVolumes.size(), [&](size_t begin, size_t end) {
    for (size_t row = begin; row < end; ++row) {
      const int32_t r = int32_t(row);
      double sum = 0;
      for (int32_t c = 0; c < stock.GetCellsX(); ++c) {
        sum +=
            double(v.H(c, r)) + v.H(c + 1, r) + v.H(c + 1, r + 1) + v.H(c, r + 1) - 4.0 * v.Floor();
      }
      rowVolumes[row] = sum;
    }
  });
  double gridVolume = 0;
  for (const double rowVolume : rowVolumes) gridVolume += rowVolume;
  gridVolume *= stock.GetCell() * stock.GetCell() / 4;
  tolerance_ = std::max(tolerance, kMinTolerance);
  for (int halvings = 0;; ++halvings) {
    const double volume = BuildAt(tolerance_, pool ? &*pool : nullptr);
    if (std::fabs(volume - gridVolume) <= kVolumeShare * gridVolume || halvings == kMaxHalvings)
      break;
    tolerance_ /= 2;
  }
}

TSimplifiedStockMesh::~TSimplifiedStockMesh() = default;

double TSimplifiedStockMesh::BuildAt(double tolerance, TCutPool* pool) {
  const int32_t cellsX = stock_.GetCellsX(), cellsY = stock_.GetCellsY();
  const THeightGrid grid{stock_.GetHeights().data(), size_t(cellsX) + 1, cellsY + 1,
                         float(stock_.GetStockMin().z)};
  const auto sides = SimplifiedSides(grid, {0, 0}, {cellsX, cellsY}, tolerance);
  top_ = std::make_unique<THeightFieldTriangulation>(grid, TGridXY{0, 0}, TGridXY{cellsX, cellsY},
                                                     sides, tolerance);
  // The first pass on the workers, tile after tile; this thread puts each
  // tile's vertices into the whole top's triangulation as soon as the tiles
  // before it are in, so that the insertion order, and with it the mesh, is
  // the same on any number of threads.
  const int32_t tilesX = (cellsX + kTileCells - 1) / kTileCells,
                tilesY = (cellsY + kTileCells - 1) / kTileCells;
  const size_t tileCount = size_t(tilesX) * size_t(tilesY);
  std::vector<std::vector<TGridXY>> chosen(tileCount);
  std::vector<std::atomic<bool>> done(tileCount);
  size_t inserted = 0;
  auto insertDone = [&] {
    for (; inserted < tileCount && done[inserted].load(std::memory_order_acquire); ++inserted) {
      top_->Insert(chosen[inserted]);
      chosen[inserted] = {};
    }
  };
  std::atomic<size_t> next{0};
  auto work = [&](size_t) {
    for (size_t k = next++; k < tileCount; k = next++) {
      chosen[k] =
          TileVertices(grid, int32_t(k % size_t(tilesX)), int32_t(k / size_t(tilesX)), tolerance);
      done[k].store(true, std::memory_order_release);
      if (pool == nullptr) insertDone();
    }
  };
  if (pool == nullptr) {
    work(0);
  } else {
    // What the insertion throws (memory) is kept until the workers are
    // done, which still use this frame.
    std::exception_ptr failure;
    pool->Run(work, [&] {
      if (failure) return;
      try {
        insertDone();
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
  }
  insertDone();
  // The second: refined where the tiles met.
  top_->Refine(ParallelFor(pool));

  border_.clear();
  for (const auto& side : sides) {
    for (size_t k = 0; k + 1 < side.size(); ++k) border_.push_back({side[k].x, side[k].y});
  }
  double volume = 0;
  for (int32_t t = 0; t < top_->TriangleCount(); ++t) {
    const TGridXY a = top_->Corner(t, 0), b = top_->Corner(t, 1), c = top_->Corner(t, 2);
    const double doubleArea =
        double(int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x));
    const double mean =
        (double(grid.At(a.x, a.y)) + grid.At(b.x, b.y) + grid.At(c.x, c.y)) / 3 - grid.floor;
    volume += doubleArea * mean;
  }
  return volume / 2 * stock_.GetCell() * stock_.GetCell();
}

void TSimplifiedStockMesh::Emit(TMeshSink& sink) const {
  const TStockMeshVertices v(stock_);
  for (int32_t t = 0; t < top_->TriangleCount(); ++t) {
    const TGridXY a = top_->Corner(t, 0), b = top_->Corner(t, 1), c = top_->Corner(t, 2);
    EmitUnlessDegenerate(sink, v.Top(a.x, a.y), v.Top(b.x, b.y), v.Top(c.x, c.y));
  }
  EmitWallsAndFloor(stock_, border_, sink);
}

}  // namespace simulation
