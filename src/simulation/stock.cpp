#include "simulation/stock.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/kernel/lines.h"
#include "geometry/kernel/vectors.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"

namespace simulation {
namespace {

// Calls visit with start, start + step, ... while below axis, then with
// axis itself, so that a raster ending on the tool axis always reaches it.
template <typename Visit>
void ForEachRasterValue(double start, double axis, double step, Visit visit) {
  for (double value = start; value < axis; value += step) visit(value);
  visit(axis);
}

}  // namespace

TStock::TStock(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell,
               int32_t cellsX, int32_t cellsY)
    : Cell(cell), StockMin(stockMin), StockMax(stockMax), CellsX(cellsX), CellsY(cellsY) {
  SampleCount = (CellsX + 1) * (CellsY + 1);
  // The array keeps the size its layout has always had: two spare samples
  // past the last row, a margin that no cut writes and GetHeights never
  // shows. Dropping them would change that layout for no gain.
  Heights.assign(size_t(SampleCount) + 2, 0.0f);
  std::fill_n(Heights.begin(), SampleCount, static_cast<float>(StockMax.z));
}

std::unique_ptr<TStock> TStock::Create(const TPoint3D& stockMin, const TPoint3D& stockMax,
                                       double cell, int32_t cellsX, int32_t cellsY) {
  if (cellsX < 1 || cellsY < 1 || !std::isfinite(cell) || !(cell > 0)) return nullptr;
  if (!shared::IsFinite(stockMin) || !shared::IsFinite(stockMax)) return nullptr;
  // The samples are singles: a top beyond their range would start as an
  // infinite height.
  if (!std::isfinite(static_cast<float>(stockMax.z))) return nullptr;
  if ((int64_t(cellsX) + 1) * (int64_t(cellsY) + 1) > kMaxSamples) return nullptr;
  const double reach = std::max({std::fabs(stockMin.x), std::fabs(stockMin.y),
                                 std::fabs(stockMax.x), std::fabs(stockMax.y)});
  if (reach / cell > kMaxCoordinateCells) return nullptr;
  try {
    return std::unique_ptr<TStock>(new TStock(stockMin, stockMax, cell, cellsX, cellsY));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

double TStock::ToolCellLimit() const {
  // Twice the longer side: a face mill well wider than the stock still cuts,
  // while the work of one stamp stays bounded by the grid.
  return 2.0 * std::max(CellsX, CellsY) + 16;
}

void TStock::SetTool(const TToolGeometry& tool) {
  CurrentTool = &tool;
  ToolRadius = tool.MaxRadius();
  Cutter.reset();
  ToolCuts = false;
  if (!std::isfinite(ToolRadius) || ToolRadius < 0 || ToolRadius / Cell > ToolCellLimit()) {
    return;
  }
  Cutter = TSimTool::Create(tool, Cell / 2);
  ToolCuts = Cutter != nullptr && ToolRadius > 0;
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

void TStock::LowerToDouble(double x, double y, double height) {
  int32_t column, row;
  if (!CellAt(x, y, column, row)) return;
  float& sample = Heights[Index(column, row)];
  if (static_cast<double>(sample) > height) sample = static_cast<float>(height);
}

void TStock::LowerToSingle(double x, double y, float height) {
  int32_t column, row;
  if (!CellAt(x, y, column, row)) return;
  float& sample = Heights[Index(column, row)];
  if (sample > height) sample = height;
}

bool TStock::OutOfReach(double x, double y) const {
  const double reach = ToolRadius + Cell;
  return x < StockMin.x - reach || x > StockMax.x + reach || y < StockMin.y - reach ||
         y > StockMax.y + reach;
}

void TStock::Stamp(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  LastPos = {x, y, z};
  if (!ToolCuts || OutOfReach(x, y)) return;
  const double R = ToolRadius;
  // The tool cuts as wide as it is where it crosses the top of the stock.
  const double reachAtTop = CurrentTool->RadiusAtHeight(StockMax.z - static_cast<double>(z));
  // One quadrant of the footprint, up to and including the axis row and
  // column; each raster point stands for four mirrored samples, which
  // coincide on the axis.
  ForEachRasterValue(y - R, y, Cell, [&](double j) {
    const double dy = j - y;
    if (OutsideY(y + dy) && OutsideY(y - dy)) return;  // no sample of this row is inside
    ForEachRasterValue(x - R, x, Cell, [&](double i) {
      const double d = shared::Dist2D(i, j, x, y);
      if (d > R || d > reachAtTop) return;
      const double K = static_cast<double>(Cutter->LookupFraction(static_cast<float>(d / R))) + z;
      const double dx = i - x;
      LowerToDouble(x + dx, y + dy, K);
      LowerToDouble(x - dx, y - dy, K);
      LowerToDouble(x + dx, y - dy, K);
      LowerToDouble(x - dx, y + dy, K);
    });
  });
}

void TStock::MoveTo(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  const TPoint3D start = LastPos;
  const TPoint3D end{x, y, z};
  const double length = kernel::Distance3D(start.x, start.y, start.z, end.x, end.y, end.z);
  if (std::fabs(length) <= shared::Tol4) {
    LastPos = end;
    return;
  }
  if (ToolCuts && length / Cell * 2 <= kMaxSweepSteps) Sweep(start, end, length);
  Stamp(x, y, z);
}

void TStock::Sweep(const TPoint3D& start, const TPoint3D& end, double length) {
  const double stepT = Cell / length / 2;
  const double stepS = Cell / ToolRadius / 2;
  const kernel::TSegment2D plan{start.x, start.y, end.x, end.y};
  // At every half cell along the path, a line of samples across it on both
  // sides, each lowered to the profile at its distance plus the tip height.
  for (double t = 0; t <= 1; t += stepT) {
    const double cx = start.x + t * (end.x - start.x);
    const double cy = start.y + t * (end.y - start.y);
    const double cz = start.z + t * (end.z - start.z);
    if (OutOfReach(cx, cy)) continue;
    double ox, oy;
    kernel::OffsetPoint(plan, ToolRadius, cx, cy, ox, oy);
    const double rz = CurrentTool->RadiusAtHeight(StockMax.z - cz);
    int32_t k = 0;
    for (double s = 0; s <= 1; s += stepS, ++k) {
      const double qx = cx + s * (ox - cx);
      const double qy = cy + s * (oy - cy);
      if (shared::Dist2D(qx, qy, cx, cy) > rz) continue;
      const float h = static_cast<float>(static_cast<double>(Cutter->Lookup(k)) + cz);
      LowerToSingle(qx, qy, h);
      LowerToSingle(cx - s * (ox - cx), cy - s * (oy - cy), h);
    }
  }
}

void TStock::Draw() const {
  namespace gl = platform::gl;
  const double F = StockMin.z;
  auto X = [this](int32_t c) { return StockMin.x + c * Cell; };
  auto Y = [this](int32_t r) { return StockMin.y + r * Cell; };
  auto H = [this](int32_t c, int32_t r) { return static_cast<double>(HeightAt(c, r)); };

  for (int32_t r = 0; r < CellsY; ++r) {
    for (int32_t c = 0; c < CellsX; ++c) {
      const TPoint3D v0{X(c), Y(r), H(c, r)};
      const TPoint3D v1{X(c + 1), Y(r), H(c + 1, r)};
      const TPoint3D v2{X(c + 1), Y(r + 1), H(c + 1, r + 1)};
      const TPoint3D v3{X(c), Y(r + 1), H(c, r + 1)};
      // A cell cut through the floor leaves a hole.
      if (v0.z < F || v1.z < F || v2.z < F || v3.z < F) continue;
      TPoint3D normal = kernel::CrossProduct({v2.x - v0.x, v2.y - v0.y, v2.z - v0.z},
                                             {v3.x - v1.x, v3.y - v1.y, v3.z - v1.z});
      kernel::NormalizeVector(normal);
      gl::Normal3d(normal.x, normal.y, normal.z);
      gl::Vertex3d(v0.x, v0.y, v0.z);
      gl::Vertex3d(v1.x, v1.y, v1.z);
      gl::Vertex3d(v2.x, v2.y, v2.z);
      gl::Vertex3d(v3.x, v3.y, v3.z);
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
}

}  // namespace simulation
