// The part's top surface on the stock's grid: for each sample, the highest
// point of the part over it, or the stock floor where the part is absent.
//
// A point of the grid says nothing about a wall that passes within a hair of
// it: a sample on or beside a vertical wall has the wall's top and its foot
// within reach, and whether the tool's side lowers it depends on how its
// distance rounds; the part's triangles stand off its true walls by their
// deflection. So each sample gets a range: the lowest and the highest of the
// highest points at the sample and at eight points around it at the probe
// reach (half a cell, or the tolerance when that is smaller). A cut within
// that range is exact; deviations are measured from its nearer end. Away
// from walls and on gentle slopes the range is the height give or take the
// slope times the reach.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "shared/geometry_types.h"
#include "verify/part_mesh.h"

namespace verify {

// The stock's grid: samples at (MinX + column * Cell, MinY + row * Cell) for
// column 0..CellsX and row 0..CellsY, row by row, x fastest.
struct TSampleGrid {
  double MinX = 0, MinY = 0;
  double Cell = 0;
  int32_t CellsX = 0, CellsY = 0;
  double Floor = 0;  // the stock's floor, StockMin.z

  size_t SampleCount() const { return size_t(CellsX + 1) * size_t(CellsY + 1); }
  double X(int32_t column) const { return MinX + column * Cell; }
  double Y(int32_t row) const { return MinY + row * Cell; }
};

struct TPartSurface {
  // The lowest and the highest surface height around every sample.
  std::vector<float> Low;
  std::vector<float> High;
};

// The probe reach for a grid cell and a tolerance: half a cell, or the
// tolerance when that is smaller.
double ProbeReach(double cell, double tolerance);

// The part's surface at every sample, with the mesh shifted by offset, on
// the given number of threads (the same surface for any). Memory beyond the
// result stays within a band of the grid's rows per thread.
TPartSurface RasterisePart(const TPartMesh& mesh, const shared::TPoint3D& offset,
                           const TSampleGrid& grid, double reach, int32_t threads = 1);

// How far the cut lies above (positive) or below (negative) the surface's
// range low..high at a sample; 0 within it.
double DeviationFrom(double cut, double low, double high);

// Calls visit(index, deviation) for every sample, in index order.
template <class Visit>
void ForEachDeviation(std::span<const float> cut, const TPartSurface& part, Visit visit) {
  const size_t count = std::min({cut.size(), part.Low.size(), part.High.size()});
  for (size_t i = 0; i < count; ++i) visit(i, DeviationFrom(cut[i], part.Low[i], part.High[i]));
}

}  // namespace verify
