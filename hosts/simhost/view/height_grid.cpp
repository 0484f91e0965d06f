#include "height_grid.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace simhost {

StockBox HeightGrid::Box() const {
  return {{minX, minY, floor}, {minX + cellsX * cell, minY + cellsY * cell, top}};
}

double HeightGrid::DrawnHeight(int32_t column, int32_t row) const {
  return std::max(floor, double(heights[size_t(row) * size_t(Columns()) + size_t(column)]));
}

GridRegion CopyChangedRows(const HeightGrid& from, int32_t firstRow, int32_t lastRow,
                           HeightGrid& into) {
  GridRegion changed{into.Columns(), -1, into.Rows(), -1};
  const int32_t columns = into.Columns();
  if (from.Columns() != columns || from.Rows() != into.Rows()) return {};
  for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, into.Rows() - 1); ++row) {
    const size_t start = size_t(row) * size_t(columns);
    const float* source = from.heights.data() + start;
    float* target = into.heights.data() + start;
    for (int32_t c = 0; c < columns; ++c) {
      // Bit for bit, so that no change is missed (nor a NaN taken for one).
      if (std::memcmp(&source[c], &target[c], sizeof(float)) == 0) continue;
      changed.firstColumn = std::min(changed.firstColumn, c);
      changed.lastColumn = std::max(changed.lastColumn, c);
      changed.firstRow = std::min(changed.firstRow, row);
      changed.lastRow = row;
      target[c] = source[c];
    }
  }
  return changed.Empty() ? GridRegion{} : changed;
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
