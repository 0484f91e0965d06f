#include "verify/part_check.h"

#include "simulation/cut_session.h"
#include "verify/deviation.h"

namespace verify {

TSampleGrid GridOfStock(const simulation::TStock& stock) {
  return {stock.GetStockMin().x, stock.GetStockMin().y, stock.GetCell(),
          stock.GetCellsX(),     stock.GetCellsY(),     stock.GetStockMin().z};
}

double PartDeflection(double cell) { return cell / 4; }

void CompareWithPart(const simulation::TStock& stock, const TPartMesh& part,
                     const shared::TPoint3D& offset, double tolerance,
                     std::span<const int32_t> lines, TVerifyFindings& findings) {
  const TSampleGrid grid = GridOfStock(stock);
  const TPartSurface surface = RasterisePart(part, offset, grid, ProbeReach(grid.Cell, tolerance),
                                             simulation::CutThreadsFromEnvironment());
  findings.Cell = grid.Cell;
  findings.Tolerance = tolerance;
  findings.HasPart = true;
  MeasureDeviations(stock.GetHeights(), surface, lines, grid, tolerance, findings);
}

}  // namespace verify
