#include "simulation/stock.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <new>

#include "geometry/kernel/vectors.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "simulation/cut_pool.h"
#include "simulation/cut_session.h"

namespace simulation {
namespace {

// Rows of the top surface whose normals are worked out ahead of their calls.
constexpr int32_t kDrawBlockRows = 32;
// Cells from which the normals are worked out on all cores.
constexpr int64_t kParallelDrawCells = int64_t(1) << 18;

}  // namespace

TStock::TStock(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell, int32_t cellsX,
               int32_t cellsY)
    : Cell(cell), StockMin(stockMin), StockMax(stockMax), CellsX(cellsX), CellsY(cellsY) {
  SampleCount = (CellsX + 1) * (CellsY + 1);
  // The array keeps the size its layout has always had: two spare samples
  // past the last row, which GetHeights never shows. The first takes the
  // cutter's lowerings of positions outside the grid (TCutGrid::Sink), so
  // that its blocks need no branch per sample; no cut writes the second.
  Heights.assign(size_t(SampleCount) + 2, 0.0f);
  std::fill_n(Heights.begin(), SampleCount, static_cast<float>(StockMax.z));
}

std::unique_ptr<TStock> TStock::Create(const TPoint3D& stockMin, const TPoint3D& stockMax,
                                       double cell, int32_t cellsX, int32_t cellsY) {
  if (cellsX < 1 || cellsY < 1 || !std::isfinite(cell) || !(cell > 0)) return nullptr;
  if (!shared::IsFinite(stockMin) || !shared::IsFinite(stockMax)) return nullptr;
  if ((int64_t(cellsX) + 1) * (int64_t(cellsY) + 1) > kMaxSamples) return nullptr;
  if (!HoldsBox(stockMin, stockMax, cell)) return nullptr;
  try {
    return std::unique_ptr<TStock>(new TStock(stockMin, stockMax, cell, cellsX, cellsY));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool TStock::HoldsBox(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell) {
  // The samples are singles: a top beyond their range would start as an
  // infinite height.
  if (!std::isfinite(static_cast<float>(stockMax.z))) return false;
  const double reach = std::max(
      {std::fabs(stockMin.x), std::fabs(stockMin.y), std::fabs(stockMax.x), std::fabs(stockMax.y)});
  return reach / cell <= kMaxCoordinateCells;
}

double TStock::ToolCellLimit() const {
  // Twice the longer side: a face mill well wider than the stock still cuts,
  // while the work of one stamp stays bounded by the grid.
  return 2.0 * std::max(CellsX, CellsY) + 16;
}

void TStock::SetTool(const TToolGeometry& tool) {
  CurrentTool = &tool;
  ToolRadius = tool.MaxRadius();
  CutKernel.reset();
  Cutter.reset();
  ToolCuts = false;
  if (!std::isfinite(ToolRadius) || ToolRadius < 0 || ToolRadius / Cell > ToolCellLimit()) {
    return;
  }
  Cutter = TSimTool::Create(tool, Cell / 2);
  ToolCuts = Cutter != nullptr && ToolRadius > 0;
  if (!ToolCuts) return;
  TCutGrid grid;
  grid.MinX = StockMin.x;
  grid.MinY = StockMin.y;
  grid.MaxX = StockMax.x;
  grid.MaxY = StockMax.y;
  grid.Top = StockMax.z;
  grid.Cell = Cell;
  grid.CellsX = CellsX;
  grid.CellsY = CellsY;
  grid.Sink = SampleCount;
  CutKernel = TCutKernel::Create(grid, tool, *Cutter);
  ToolCuts = CutKernel != nullptr;
}

bool TStock::CellAt(double x, double y, int32_t& column, int32_t& row) const {
  // Written as acceptance so that NaN is refused too.
  if (!(x >= StockMin.x && x <= StockMax.x && y >= StockMin.y && y <= StockMax.y)) return false;
  const double c = std::nearbyint((x - StockMin.x) / Cell);
  const double r = std::nearbyint((y - StockMin.y) / Cell);
  if (c > CellsX || r > CellsY) return false;
  column = static_cast<int32_t>(c);
  row = static_cast<int32_t>(r);
  return true;
}

bool TStock::OutOfReach(double x, double y) const {
  const double reach = ToolRadius + Cell;
  return x < StockMin.x - reach || x > StockMax.x + reach || y < StockMin.y - reach ||
         y > StockMax.y + reach;
}

bool TStock::StampCuts(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  LastPos = {x, y, z};
  return ToolCuts && !OutOfReach(x, y);
}

TStock::TMoveCut TStock::PlanMove(float x, float y, float z, TPoint3D& start, double& length) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return TMoveCut::Nothing;
  start = LastPos;
  const TPoint3D end{x, y, z};
  length = kernel::Distance3D(start.x, start.y, start.z, end.x, end.y, end.z);
  if (std::fabs(length) <= shared::Tol4) {
    LastPos = end;
    return TMoveCut::Nothing;
  }
  if (ToolCuts && length / Cell * 2 <= kMaxSweepSteps) return TMoveCut::SweepAndStamp;
  return TMoveCut::StampOnly;
}

void TStock::Place(float x, float y, float z) {
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) LastPos = {x, y, z};
}

void TStock::Stamp(float x, float y, float z) {
  if (!StampCuts(x, y, z)) return;
  TPlainLowering lower = PlainLowering();
  CutKernel->Stamp(x, y, z, Scratch, lower);
}

void TStock::MoveTo(float x, float y, float z) {
  TPoint3D start;
  double length = 0;
  const TMoveCut cut = PlanMove(x, y, z, start, length);
  if (cut == TMoveCut::Nothing) return;
  if (cut == TMoveCut::SweepAndStamp) {
    TPlainLowering lower = PlainLowering();
    CutKernel->Sweep(start, {x, y, z}, length, Scratch, lower);
  }
  Stamp(x, y, z);
}

void TStock::PlanStamp(float x, float y, float z, TCutBatch& batch) {
  if (!StampCuts(x, y, z)) return;
  TCutOperation operation;
  operation.Kind = TCutOperation::TKind::Stamp;
  operation.To = {x, y, z};
  batch.push_back(operation);
}

void TStock::PlanMoveTo(float x, float y, float z, TCutBatch& batch) {
  TPoint3D start;
  double length = 0;
  const TMoveCut cut = PlanMove(x, y, z, start, length);
  if (cut == TMoveCut::Nothing) return;
  if (cut == TMoveCut::SweepAndStamp) {
    TCutOperation operation;
    operation.Kind = TCutOperation::TKind::Sweep;
    operation.From = start;
    operation.To = {x, y, z};
    operation.Length = length;
    batch.push_back(operation);
  }
  PlanStamp(x, y, z, batch);
}

void TStock::Draw() const { Draw({}); }

// The top surface's normals are worked out a block of rows ahead of their
// calls, on all cores for a large grid, and the calls are then issued on
// this thread in the order the plain loop issues them, so the stream of
// calls is the same, value for value.
void TStock::Draw(const std::function<void(float)>& drawn) const {
  namespace gl = platform::gl;
  // About a hundred reports over the top surface, whose rows are the work.
  const int32_t reportRows = std::max(1, CellsY / 100);
  const double F = StockMin.z;
  auto X = [this](int32_t c) { return StockMin.x + c * Cell; };
  auto Y = [this](int32_t r) { return StockMin.y + r * Cell; };
  auto H = [this](int32_t c, int32_t r) { return static_cast<double>(HeightAt(c, r)); };

  const size_t width = size_t(CellsX);
  std::vector<TPoint3D> normals(size_t(kDrawBlockRows) * width);
  std::vector<uint8_t> holes(normals.size());
  // A cell cut through the floor leaves a hole.
  auto workOutRow = [&](int32_t r, size_t slot) {
    TPoint3D* normal = normals.data() + slot * width;
    uint8_t* hole = holes.data() + slot * width;
    for (int32_t c = 0; c < CellsX; ++c) {
      const TPoint3D v0{X(c), Y(r), H(c, r)};
      const TPoint3D v1{X(c + 1), Y(r), H(c + 1, r)};
      const TPoint3D v2{X(c + 1), Y(r + 1), H(c + 1, r + 1)};
      const TPoint3D v3{X(c), Y(r + 1), H(c, r + 1)};
      hole[c] = v0.z < F || v1.z < F || v2.z < F || v3.z < F;
      if (hole[c]) continue;
      normal[c] = kernel::CrossProduct({v2.x - v0.x, v2.y - v0.y, v2.z - v0.z},
                                       {v3.x - v1.x, v3.y - v1.y, v3.z - v1.z});
      kernel::NormalizeVector(normal[c]);
    }
  };
  const int32_t threads =
      int64_t(CellsX) * CellsY >= kParallelDrawCells ? CutThreadsFromEnvironment() : 1;
  std::unique_ptr<TCutPool> pool =
      threads > 1 ? std::make_unique<TCutPool>(size_t(threads)) : nullptr;
  // The workers compute in this thread's floating-point environment.
  std::fenv_t environment;
  std::fegetenv(&environment);

  for (int32_t first = 0; first < CellsY; first += kDrawBlockRows) {
    const int32_t last = std::min(CellsY, first + kDrawBlockRows);
    if (pool && pool->size() > 0) {
      std::atomic<int32_t> next{first};
      pool->Run(
          [&](size_t) {
            std::fesetenv(&environment);
            for (int32_t r = next.fetch_add(1); r < last; r = next.fetch_add(1))
              workOutRow(r, size_t(r - first));
          },
          [] {});
    } else {
      for (int32_t r = first; r < last; ++r) workOutRow(r, size_t(r - first));
    }
    for (int32_t r = first; r < last; ++r) {
      const TPoint3D* normal = normals.data() + size_t(r - first) * width;
      const uint8_t* hole = holes.data() + size_t(r - first) * width;
      for (int32_t c = 0; c < CellsX; ++c) {
        if (hole[c]) continue;
        gl::Normal3d(normal[c].x, normal[c].y, normal[c].z);
        gl::Vertex3d(X(c), Y(r), H(c, r));
        gl::Vertex3d(X(c + 1), Y(r), H(c + 1, r));
        gl::Vertex3d(X(c + 1), Y(r + 1), H(c + 1, r + 1));
        gl::Vertex3d(X(c), Y(r + 1), H(c, r + 1));
      }
      if (drawn && (r + 1) % reportRows == 0) drawn(float(r + 1) / float(CellsY));
    }
  }
  // Each wall quad is a flat step at the height of its lower-index edge
  // sample. The walls at StockMax use the same vertex order as those at
  // StockMin; the normals point outward on all four.
  const struct {
    double x;
    int32_t column;
    double nx;
  } xWalls[] = {{StockMin.x, 0, -1}, {StockMax.x, CellsX, 1}};
  for (const auto& wall : xWalls) {
    for (int32_t r = 0; r < CellsY; ++r) {
      const double top = H(wall.column, r);
      gl::Normal3d(wall.nx, 0, 0);
      gl::Vertex3d(wall.x, Y(r), F);
      gl::Vertex3d(wall.x, Y(r), top);
      gl::Vertex3d(wall.x, Y(r + 1), top);
      gl::Vertex3d(wall.x, Y(r + 1), F);
    }
  }
  const struct {
    double y;
    int32_t row;
    double ny;
  } yWalls[] = {{StockMin.y, 0, -1}, {StockMax.y, CellsY, 1}};
  for (const auto& wall : yWalls) {
    for (int32_t c = 0; c < CellsX; ++c) {
      const double top = H(c, wall.row);
      gl::Normal3d(0, wall.ny, 0);
      gl::Vertex3d(X(c), wall.y, F);
      gl::Vertex3d(X(c + 1), wall.y, F);
      gl::Vertex3d(X(c + 1), wall.y, top);
      gl::Vertex3d(X(c), wall.y, top);
    }
  }
  if (drawn) drawn(1.0f);
}

}  // namespace simulation
