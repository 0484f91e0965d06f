// The raw stock as a z-map: a regular grid of single-precision height
// samples over the stock rectangle. Tool motions only ever lower samples;
// Draw emits the machined block as quadrilaterals with normals.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "shared/geometry_types.h"
#include "simulation/cut_kernel.h"
#include "simulation/cut_operation.h"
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
  // False when the box is beyond what a stock of this cell holds: a top
  // beyond the range of a single, or corners too far from the origin. The
  // corners must be finite and the cell above 0.
  static bool HoldsBox(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell);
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
  // Moves LastPos to (x, y, z) without cutting; a point that is not finite
  // leaves it, as it leaves Stamp and MoveTo.
  void Place(float x, float y, float z);
  // What Stamp and MoveTo would cut, appended to a batch instead of cut;
  // LastPos moves as they move it. Run the batch (Run, or a TCutSession)
  // before the next SetTool.
  void PlanStamp(float x, float y, float z, TCutBatch& batch);
  void PlanMoveTo(float x, float y, float z, TCutBatch& batch);
  // Cuts one planned stamp or sweep with the given lowering; progress
  // operations are the caller's.
  template <class Lowering>
  void Run(const TCutOperation& operation, TCutScratch& scratch, Lowering& lower) const {
    if (operation.Kind == TCutOperation::TKind::Stamp) {
      CutKernel->Stamp(static_cast<float>(operation.To.x), static_cast<float>(operation.To.y),
                       static_cast<float>(operation.To.z), scratch, lower);
    } else if (operation.Kind == TCutOperation::TKind::Sweep) {
      CutKernel->Sweep(operation.From, operation.To, operation.Length, scratch, lower);
    }
  }
  // The cutting arithmetic of the current tool; null while it cannot cut.
  const TCutKernel* GetKernel() const { return CutKernel.get(); }
  // The samples for lowerings that run on other threads (TAtomicLowering),
  // and the plain lowering of this thread, both including the spare sample
  // that takes the lowerings of positions outside the grid.
  float* MutableHeights() { return Heights.data(); }
  TPlainLowering PlainLowering() { return {Heights.data()}; }
  int32_t SinkIndex() const { return SampleCount; }
  // Emits the top surface and the four walls; the caller has opened
  // GL_QUADS and closes it afterwards.
  void Draw() const;
  // The same, telling drawn (0..1) now and then how much of it is done.
  void Draw(const std::function<void(float)>& drawn) const;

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
  // No sample lies within reach of a tool standing at (x, y).
  bool OutOfReach(double x, double y) const;
  // The checks of Stamp and MoveTo: whether there is anything to cut, with
  // LastPos moved as the cut moves it.
  bool StampCuts(float x, float y, float z);
  enum class TMoveCut { Nothing, StampOnly, SweepAndStamp };
  TMoveCut PlanMove(float x, float y, float z, TPoint3D& start, double& length);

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
  bool ToolCuts = false;
  std::unique_ptr<TCutKernel> CutKernel;
  TCutScratch Scratch;
};

}  // namespace simulation
