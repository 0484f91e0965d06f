// The stock's heights as the viewer holds them: a copy of the z-map's
// samples with the grid they lie on, independent of the stock object that
// cut them, so that the view can keep and redraw them.
#pragma once

#include <cstdint>
#include <vector>

#include "camera.h"
#include "scene.h"
#include "simulation/stock.h"

namespace simhost {

struct HeightGrid {
  double minX = 0;
  double minY = 0;
  double floor = -1;  // the stock's bottom
  double top = 0;     // the raw stock's top
  double cell = 1;
  int32_t cellsX = 0;
  int32_t cellsY = 0;
  // (cellsX + 1) × (cellsY + 1) samples, row by row from minY, x fastest.
  std::vector<float> heights;

  int32_t Columns() const { return cellsX + 1; }
  int32_t Rows() const { return cellsY + 1; }
  // The box the samples span, from the floor to the top.
  StockBox Box() const;
  // The height drawn at a sample: a cut through the floor rests on it.
  double DrawnHeight(int32_t column, int32_t row) const;
};

// The samples of a grid that a cut changed: columns and rows, inclusive.
struct GridRegion {
  int32_t firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
  bool Empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};

// Copies rows firstRow..lastRow of `from` into `into`, a grid of the same
// size, and returns the region within which they differed (empty when
// nothing changed, or the sizes differ).
GridRegion CopyChangedRows(const HeightGrid& from, int32_t firstRow, int32_t lastRow,
                           HeightGrid& into);

// A copy of the stock's grid and heights.
HeightGrid GridOf(const simulation::TStock& stock);

// The depth scale of the cuts in the grid, measured from its heights as
// they are drawn.
DepthScale DepthScaleOf(const HeightGrid& grid);

}  // namespace simhost
