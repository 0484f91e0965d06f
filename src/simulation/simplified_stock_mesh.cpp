#include "simulation/simplified_stock_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "simulation/cut_pool.h"

namespace simulation {
namespace {

// How often a tolerance is halved for the volume before the last try is
// taken as it is (by then it is below a thousandth of what was asked).
constexpr int kMaxHalvings = 10;

// The offsets 0..n of a polyline of samples that Douglas and Peucker keep:
// both ends, and wherever a chord passes farther than the tolerance
// (vertically) from a sample between its ends.
std::vector<uint8_t> SimplifySeam(const std::vector<float>& heights, double tolerance) {
  const int32_t n = int32_t(heights.size()) - 1;
  std::vector<bool> keep(heights.size(), false);
  keep[0] = keep[size_t(n)] = true;
  std::vector<std::pair<int32_t, int32_t>> spans{{0, n}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    const double h0 = heights[size_t(first)], h1 = heights[size_t(last)];
    double worst = tolerance;
    int32_t at = -1;
    for (int32_t k = first + 1; k < last; ++k) {
      const double chord = h0 + (h1 - h0) * (k - first) / (last - first);
      const double error = std::fabs(heights[size_t(k)] - chord);
      if (error > worst) {
        worst = error;
        at = k;
      }
    }
    if (at < 0) continue;
    keep[size_t(at)] = true;
    spans.push_back({first, at});
    spans.push_back({at, last});
  }
  std::vector<uint8_t> offsets;
  for (int32_t k = 0; k <= n; ++k) {
    if (keep[size_t(k)]) offsets.push_back(uint8_t(k));
  }
  return offsets;
}

// Twice the area of a tile triangle in grid steps.
int32_t DoubleArea(const std::array<TTilePoint, 3>& t) {
  return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
}

}  // namespace

TSimplifiedStockMesh::TSimplifiedStockMesh(const TStock& stock, double tolerance, int32_t threads)
    : stock_(stock) {
  const int32_t cellsX = stock.GetCellsX(), cellsY = stock.GetCellsY();
  tilesX_ = (cellsX + kMaxTileCells - 1) / kMaxTileCells;
  tilesY_ = (cellsY + kMaxTileCells - 1) / kMaxTileCells;
  // The grid's volume over the floor: each cell's area times the mean of
  // its four samples.
  const TStockMeshVertices v(stock);
  double gridVolume = 0;
  for (int32_t r = 0; r < cellsY; ++r) {
    for (int32_t c = 0; c < cellsX; ++c) {
      gridVolume += double(v.H(c, r)) + v.H(c + 1, r) + v.H(c + 1, r + 1) + v.H(c, r + 1) - 4.0 * v.Floor();
    }
  }
  gridVolume *= stock.GetCell() * stock.GetCell() / 4;
  tolerance_ = std::max(tolerance, kMinTolerance);
  for (int halvings = 0;; ++halvings) {
    const double volume = BuildAt(tolerance_, threads);
    if (std::fabs(volume - gridVolume) <= kVolumeShare * gridVolume || halvings == kMaxHalvings) break;
    tolerance_ /= 2;
  }
}

double TSimplifiedStockMesh::BuildAt(double tolerance, int32_t threads) {
  const int32_t cellsX = stock_.GetCellsX(), cellsY = stock_.GetCellsY();
  const TStockMeshVertices v(stock_);
  auto first = [](int32_t tile) { return tile * kMaxTileCells; };
  auto last = [](int32_t tile, int32_t cells) { return std::min((tile + 1) * kMaxTileCells, cells); };
  rows_.assign(size_t(tilesX_) * size_t(tilesY_ + 1), {});
  columns_.assign(size_t(tilesX_ + 1) * size_t(tilesY_), {});
  std::vector<float> seam;
  for (int32_t j = 0; j <= tilesY_; ++j) {
    const int32_t row = std::min(first(j), cellsY);
    for (int32_t i = 0; i < tilesX_; ++i) {
      seam.clear();
      for (int32_t c = first(i); c <= last(i, cellsX); ++c) seam.push_back(v.H(c, row));
      rows_[size_t(j) * size_t(tilesX_) + size_t(i)] = SimplifySeam(seam, tolerance);
    }
  }
  for (int32_t j = 0; j < tilesY_; ++j) {
    for (int32_t i = 0; i <= tilesX_; ++i) {
      const int32_t column = std::min(first(i), cellsX);
      seam.clear();
      for (int32_t r = first(j); r <= last(j, cellsY); ++r) seam.push_back(v.H(column, r));
      columns_[size_t(j) * size_t(tilesX_ + 1) + size_t(i)] = SimplifySeam(seam, tolerance);
    }
  }

  const size_t tileCount = size_t(tilesX_) * size_t(tilesY_);
  tiles_.assign(tileCount, {});
  std::vector<double> volumes(tileCount, 0);
  std::atomic<size_t> next{0};
  auto work = [&](size_t) {
    std::vector<TTilePoint> bottom, right, top, left;
    for (size_t k = next++; k < tileCount; k = next++) {
      const int32_t i = int32_t(k % size_t(tilesX_)), j = int32_t(k / size_t(tilesX_));
      Tile& tile = tiles_[k];
      tile.column0 = first(i);
      tile.row0 = first(j);
      const int32_t width = last(i, cellsX) - tile.column0, height = last(j, cellsY) - tile.row0;
      const auto& below = rows_[size_t(j) * size_t(tilesX_) + size_t(i)];
      const auto& above = rows_[size_t(j + 1) * size_t(tilesX_) + size_t(i)];
      const auto& leftSeam = columns_[size_t(j) * size_t(tilesX_ + 1) + size_t(i)];
      const auto& rightSeam = columns_[size_t(j) * size_t(tilesX_ + 1) + size_t(i + 1)];
      bottom.clear();
      right.clear();
      top.clear();
      left.clear();
      for (const uint8_t x : below) bottom.push_back({x, 0});
      for (const uint8_t y : rightSeam) right.push_back({uint8_t(width), y});
      for (auto x = above.rbegin(); x != above.rend(); ++x) top.push_back({*x, uint8_t(height)});
      for (auto y = leftSeam.rbegin(); y != leftSeam.rend(); ++y) left.push_back({0, *y});
      const TTileHeights heights{stock_.GetHeights().data(), size_t(cellsX) + 1, tile.column0,
                                 tile.row0, v.Floor()};
      TriangulateTile(heights, width, height, {bottom, right, top, left}, tolerance, tile.triangles);
      double volume = 0;
      for (const auto& t : tile.triangles) {
        const double mean = (double(heights.At(t[0].x, t[0].y)) + heights.At(t[1].x, t[1].y) +
                             heights.At(t[2].x, t[2].y)) / 3 - v.Floor();
        volume += DoubleArea(t) * mean;
      }
      volumes[k] = volume / 2 * stock_.GetCell() * stock_.GetCell();
    }
  };
  if (threads > 1 && tileCount > 1) {
    TCutPool pool(size_t(std::min<int64_t>(threads, int64_t(tileCount))));
    pool.Run(work, [] {});
  } else {
    work(0);
  }
  double volume = 0;
  for (const double tileVolume : volumes) volume += tileVolume;
  return volume;
}

// The kept points of the stock's border, counter-clockwise seen from above
// from (0, 0): the seams along the front, up the right side, back along the
// far side and down the left, each corner once.
std::vector<TGridPoint> TSimplifiedStockMesh::Border() const {
  const int32_t cellsX = stock_.GetCellsX(), cellsY = stock_.GetCellsY();
  std::vector<TGridPoint> border;
  for (int32_t i = 0; i < tilesX_; ++i) {
    const auto& seam = rows_[size_t(i)];
    for (size_t k = 0; k + 1 < seam.size(); ++k) border.push_back({i * kMaxTileCells + seam[k], 0});
  }
  for (int32_t j = 0; j < tilesY_; ++j) {
    const auto& seam = columns_[size_t(j) * size_t(tilesX_ + 1) + size_t(tilesX_)];
    for (size_t k = 0; k + 1 < seam.size(); ++k) border.push_back({cellsX, j * kMaxTileCells + seam[k]});
  }
  for (int32_t i = tilesX_ - 1; i >= 0; --i) {
    const auto& seam = rows_[size_t(tilesY_) * size_t(tilesX_) + size_t(i)];
    for (size_t k = seam.size() - 1; k > 0; --k) border.push_back({i * kMaxTileCells + seam[k], cellsY});
  }
  for (int32_t j = tilesY_ - 1; j >= 0; --j) {
    const auto& seam = columns_[size_t(j) * size_t(tilesX_ + 1)];
    for (size_t k = seam.size() - 1; k > 0; --k) border.push_back({0, j * kMaxTileCells + seam[k]});
  }
  return border;
}

void TSimplifiedStockMesh::Emit(TMeshSink& sink) const {
  const TStockMeshVertices v(stock_);
  for (const Tile& tile : tiles_) {
    for (const auto& t : tile.triangles) {
      EmitUnlessDegenerate(sink, v.Top(tile.column0 + t[0].x, tile.row0 + t[0].y),
                           v.Top(tile.column0 + t[1].x, tile.row0 + t[1].y),
                           v.Top(tile.column0 + t[2].x, tile.row0 + t[2].y));
    }
  }
  EmitWallsAndFloor(stock_, Border(), sink);
}

}  // namespace simulation
