// The part's top surface on the stock's grid: for each sample, the highest
// point of the part over it, or the stock floor where the part is absent.
//
// A sample that lies exactly on a vertical wall of the part (common: walls
// at round coordinates, samples at round coordinates) has the wall's top and
// its foot over it at once, and a tool whose side just touches the wall may
// or may not lower it, as its distance rounds. Both are right, so such a
// sample has a range: the lowest and the highest of the highest points at
// the sample and at four points a ten-thousandth of a cell beside it along x
// and y. Away from such steps the five agree to within the slope times that
// distance, and the range is one height.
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
  // The lowest surface height of every sample.
  std::vector<float> Low;
  // The samples on a step of the part, in index order, with their highest
  // surface height, which lies above Low by more than kStepHeight.
  std::vector<std::pair<uint32_t, float>> Steps;

  static constexpr double kStepHeight = 1e-4;  // mm
};

// The part's surface at every sample, with the mesh shifted by offset.
// Memory beyond the result stays within a band of the grid's rows.
TPartSurface RasterisePart(const TPartMesh& mesh, const shared::TPoint3D& offset, const TSampleGrid& grid);

// How far the cut lies above (positive) or below (negative) the surface's
// range low..high at a sample; 0 within it.
double DeviationFrom(double cut, double low, double high);

// Calls visit(index, deviation) for every sample, in index order.
template <class Visit>
void ForEachDeviation(std::span<const float> cut, const TPartSurface& part, Visit visit) {
  const size_t count = std::min(cut.size(), part.Low.size());
  size_t step = 0;
  for (size_t i = 0; i < count; ++i) {
    double high = part.Low[i];
    while (step < part.Steps.size() && part.Steps[step].first < i) ++step;
    if (step < part.Steps.size() && part.Steps[step].first == i) high = part.Steps[step].second;
    visit(i, DeviationFrom(cut[i], part.Low[i], high));
  }
}

}  // namespace verify
