// The raw stock as a z-map: a regular grid of single-precision height
// samples over the stock rectangle. Tool motions only ever lower samples;
// Draw emits the machined block as quadrilaterals with normals.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/geometry_types.h"
#include "simulation/sim_tool.h"
#include "simulation/tool_geometry.h"

namespace simulation {

using shared::TPoint3D;

class TStock {
 public:
  // Grids beyond this many samples are refused by Create.
  static constexpr int64_t kMaxSamples = int64_t(1) << 26;
  // Create refuses corners farther than this many cells from the origin, so
  // that adding one cell to a position always moves it.
  static constexpr double kMaxCoordinateCells = 4294967296.0;
  // A motion needing more half-cell positions than this is not swept; its
  // closing stamp still cuts.
  static constexpr double kMaxSweepSteps = double(int64_t(1) << 26);

  // New stock with every sample at stockMax.z (rounded to single). Returns
  // null for a grid it cannot hold: fewer than one cell along an axis, a
  // non-positive or non-finite cell, non-finite corners, a top beyond the
  // range of a single, corners too far from the origin for the cell, more
  // than kMaxSamples samples, or memory that cannot be had.
  static std::unique_ptr<TStock> Create(const TPoint3D& stockMin, const TPoint3D& stockMax,
                                        double cell, int32_t cellsX, int32_t cellsY);
  // Frees the samples and the cutter, not the tool.
  ~TStock() = default;
  TStock(const TStock&) = delete;
  TStock& operator=(const TStock&) = delete;

  // Installs the tool (which must outlive its use here) and builds its
  // cutter table with a radial step of half a cell. A tool of radius 0, one
  // that cuts nothing, or one whose radius exceeds ToolCellLimit() cells
  // leaves the stock unable to cut until the next SetTool: Stamp and MoveTo
  // then only move LastPos.
  void SetTool(const TToolGeometry& tool);
  // Column and row of the sample nearest to (x, y); false outside the
  // rectangle (its border included) or past the last column or row.
  bool CellAt(double x, double y, int32_t& column, int32_t& row) const;
  // Cuts the whole footprint with the tool tip at (x, y, z).
  void Stamp(float x, float y, float z);
  // Cuts the straight motion from LastPos to (x, y, z), ending with a stamp.
  void MoveTo(float x, float y, float z);
  // Emits the top surface and the four walls; the caller has opened
  // GL_QUADS and closes it afterwards.
  void Draw() const;

  // Read access to the fields, each named after the field it returns.
  double GetToolRadius() const { return ToolRadius; }
  double GetCell() const { return Cell; }
  const TPoint3D& GetStockMin() const { return StockMin; }
  const TPoint3D& GetStockMax() const { return StockMax; }
  const TPoint3D& GetLastPos() const { return LastPos; }
  int32_t GetCellsX() const { return CellsX; }
  int32_t GetCellsY() const { return CellsY; }
  int32_t GetSampleCount() const { return SampleCount; }
  // The SampleCount samples, row by row, x fastest.
  std::span<const float> GetHeights() const { return {Heights.data(), size_t(SampleCount)}; }
  float HeightAt(int32_t column, int32_t row) const { return Heights[Index(column, row)]; }
  const TToolGeometry* GetCurrentTool() const { return CurrentTool; }
  const TSimTool* GetCutter() const { return Cutter.get(); }
  // True after SetTool installed a tool it can cut with.
  bool CanCut() const { return ToolCuts; }
  // Largest tool radius, in cells, that SetTool accepts for cutting.
  double ToolCellLimit() const;

 private:
  TStock(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell, int32_t cellsX,
         int32_t cellsY);

  size_t Index(int32_t column, int32_t row) const {
    return size_t(row) * size_t(CellsX + 1) + size_t(column);
  }
  // Lowering a sample: the stamp compares the sample widened to double with
  // the double height and stores it rounded, the sweep compares two singles.
  // Both store the same values; each is kept in the form its cut describes.
  void LowerToDouble(double x, double y, double height);
  void LowerToSingle(double x, double y, float height);
  bool OutsideY(double y) const { return y < StockMin.y || y > StockMax.y; }
  // No sample lies within reach of a tool standing at (x, y).
  bool OutOfReach(double x, double y) const;
  void Sweep(const TPoint3D& start, const TPoint3D& end, double length);

  double ToolRadius = 0;
  double Cell = 0;
  TPoint3D StockMin;
  TPoint3D StockMax;
  TPoint3D LastPos{0, 0, 1000};
  int32_t CellsX = 0;
  int32_t CellsY = 0;
  std::vector<float> Heights;
  const TToolGeometry* CurrentTool = nullptr;
  std::unique_ptr<TSimTool> Cutter;
  int32_t SampleCount = 0;
  // Set by SetTool when the installed tool can cut.
  bool ToolCuts = false;
};

}  // namespace simulation
