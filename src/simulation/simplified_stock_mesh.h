// The machined stock as a closed mesh with far fewer triangles than the
// exact one: every sample lies within a tolerance of the mesh, which stays
// closed, manifold and consistently oriented, walls and floor included, and
// whose volume stays within kVolumeShare of the grid's.
//
// The grid is cut into tiles of kMaxTileCells cells a side. The grid lines
// between tiles (and the stock's border) are simplified first, each side of
// a tile on its own, as a polyline of samples: a sample is kept where the
// chord would pass farther than the tolerance from a sample between its
// ends (Douglas and Peucker). Each tile is then triangulated by greedy
// insertion (height_field_triangulation.h) within those points, so that
// neighbouring tiles share their side's vertices and edges exactly, and
// tiles are independent: they run on all threads, and the mesh does not
// depend on how many. The walls follow the simplified border down to the
// floor, which is fanned as in the exact mesh.
//
// A tolerance large against the stock's depth can move the volume by more
// than kVolumeShare; the tolerance is then halved until it does not.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "simulation/height_field_triangulation.h"
#include "simulation/stock.h"
#include "simulation/stock_mesh.h"

namespace simulation {

class TSimplifiedStockMesh {
 public:
  // Largest share of the grid's volume by which the mesh's may differ.
  static constexpr double kVolumeShare = 0.005;
  // Smallest tolerance accepted; below it single-precision heights are
  // rounding, not shape.
  static constexpr double kMinTolerance = 1e-4;

  // Builds the mesh of the stock (which must outlive it) on up to `threads`
  // threads. tolerance is at least kMinTolerance.
  TSimplifiedStockMesh(const TStock& stock, double tolerance, int32_t threads);

  // The tolerance that the mesh keeps: the one asked for, or less where the
  // volume needed it.
  double Tolerance() const { return tolerance_; }
  // The top tile by tile, then walls and floor, every triangle
  // counter-clockwise seen from outside.
  void Emit(TMeshSink& sink) const;

 private:
  struct Tile {
    int32_t column0 = 0, row0 = 0;
    std::vector<std::array<TTilePoint, 3>> triangles;
  };
  // Simplifies the seams and triangulates every tile; returns the volume
  // of the top over the floor.
  double BuildAt(double tolerance, int32_t threads);
  std::vector<TGridPoint> Border() const;

  const TStock& stock_;
  int32_t tilesX_ = 0, tilesY_ = 0;
  // The kept offsets (from the tile's first corner) of each tile side:
  // rows_[j * tilesX_ + i] along grid row j * kMaxTileCells (or the last
  // row) over tile column i; columns_[j * (tilesX_ + 1) + i] along grid
  // column i * kMaxTileCells (or the last) over tile row j.
  std::vector<std::vector<uint8_t>> rows_, columns_;
  std::vector<Tile> tiles_;
  double tolerance_ = 0;
};

}  // namespace simulation
