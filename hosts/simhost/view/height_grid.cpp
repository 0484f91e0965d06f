#include "height_grid.h"

#include <algorithm>
#include <limits>

namespace simhost {

StockBox HeightGrid::Box() const {
  return {{minX, minY, floor}, {minX + cellsX * cell, minY + cellsY * cell, top}};
}

double HeightGrid::DrawnHeight(int32_t column, int32_t row) const {
  return std::max(floor, double(heights[size_t(row) * size_t(Columns()) + size_t(column)]));
}

HeightGrid GridOf(const simulation::TStock& stock) {
  HeightGrid grid;
  grid.minX = stock.GetStockMin().x;
  grid.minY = stock.GetStockMin().y;
  grid.floor = stock.GetStockMin().z;
  grid.top = stock.GetStockMax().z;
  grid.cell = stock.GetCell();
  grid.cellsX = stock.GetCellsX();
  grid.cellsY = stock.GetCellsY();
  const auto heights = stock.GetHeights();
  grid.heights.assign(heights.begin(), heights.end());
  return grid;
}

DepthScale DepthScaleOf(const HeightGrid& grid) {
  double lowest = std::numeric_limits<double>::infinity();
  for (const float z : grid.heights) lowest = std::min(lowest, double(z));
  const double deepest = grid.heights.empty() ? 0 : grid.top - std::max(grid.floor, lowest);
  return ScaleForDeepest(grid.top, grid.top - grid.floor, deepest);
}

}  // namespace simhost
