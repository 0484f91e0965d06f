// The machined stock as a closed mesh with far fewer triangles than the
// exact one: every sample lies within a tolerance of the mesh, which stays
// closed, manifold and consistently oriented, walls and floor included, and
// whose volume stays within kVolumeShare of the grid's.
//
// The greedy insertion (height_field_triangulation.h) runs first on tiles
// of kTileCells cells a side, all at once on the threads. Each tile is
// triangulated with a margin of its neighbours around it, within the
// margin's sides, which are simplified as polylines of samples (a sample is
// kept where the chord would pass farther than the tolerance from a sample
// between its ends: Douglas and Peucker), and keeps the vertices it chose
// inside itself. Those make one triangulation of the whole top, within the
// stock's simplified border, and the greedy insertion goes on there until
// every sample is within the tolerance again: that fills in where the tiles
// met, which leave no seam in the mesh. Tiles are independent, so the mesh
// does not depend on the number of threads. The walls follow the
// simplified border down to the floor, which is fanned as in the exact mesh.
//
// A tolerance large against the stock's depth can move the volume by more
// than kVolumeShare; the tolerance is then halved until it does not (at
// most ten times; below a thousandth of the asked one the last is kept).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/height_field_triangulation.h"
#include "simulation/stock.h"
#include "simulation/stock_mesh.h"

namespace simulation {

class TCutPool;

class TSimplifiedStockMesh {
 public:
  // Largest share of the grid's volume by which the mesh's may differ.
  static constexpr double kVolumeShare = 0.005;
  // Smallest tolerance accepted; below it single-precision heights are
  // rounding, not shape.
  static constexpr double kMinTolerance = 1e-4;
  // Side of the tiles of the first pass, in cells.
  static constexpr int32_t kTileCells = 256;

  // Builds the mesh of the stock (which must outlive it) on up to `threads`
  // threads. tolerance is at least kMinTolerance.
  TSimplifiedStockMesh(const TStock& stock, double tolerance, int32_t threads);
  ~TSimplifiedStockMesh();

  // The tolerance that the mesh keeps: the one asked for, or less where the
  // volume needed it.
  double Tolerance() const { return tolerance_; }
  // The top, then walls and floor, every triangle counter-clockwise seen
  // from outside.
  void Emit(TMeshSink& sink) const;

 private:
  // Triangulates at the tolerance; returns the volume of the top over the
  // floor.
  double BuildAt(double tolerance, TCutPool* pool);

  const TStock& stock_;
  std::unique_ptr<THeightFieldTriangulation> top_;
  std::vector<TGridPoint> border_;
  double tolerance_ = 0;
};

}  // namespace simulation
