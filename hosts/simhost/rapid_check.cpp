#include "rapid_check.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/kernel/points.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/chain_line_sink.h"
#include "shared/numerics.h"
#include "simulation/stock.h"
#include "simulation/tool_geometry.h"

namespace simhost {

namespace {

using shared::TPoint3F;

constexpr TPoint3F kFarPosition{1e30f, 1e30f, 1e30f};

// The samples a motion can touch, and their heights before it.
class Region {
 public:
  Region(const simulation::TStock& stock, const TPoint3F& a, const TPoint3F& b) : stock_(stock) {
    const double reach = stock.GetToolRadius() + 2 * stock.GetCell();
    first_ = Column(std::min(a.x, b.x) - reach, stock.GetStockMin().x, stock.GetCellsX());
    last_ = Column(std::max(a.x, b.x) + reach, stock.GetStockMin().x, stock.GetCellsX());
    firstRow_ = Column(std::min(a.y, b.y) - reach, stock.GetStockMin().y, stock.GetCellsY());
    lastRow_ = Column(std::max(a.y, b.y) + reach, stock.GetStockMin().y, stock.GetCellsY());
    for (int32_t row = firstRow_; row <= lastRow_; ++row) {
      for (int32_t column = first_; column <= last_; ++column) before_.push_back(stock.HeightAt(column, row));
    }
  }

  double DeepestCut() const {
    double deepest = 0;
    size_t i = 0;
    for (int32_t row = firstRow_; row <= lastRow_; ++row) {
      for (int32_t column = first_; column <= last_; ++column, ++i)
        deepest = std::max(deepest, double(before_[i]) - double(stock_.HeightAt(column, row)));
    }
    return deepest;
  }

 private:
  int32_t Column(double coordinate, double origin, int32_t cells) const {
    const double index = std::floor((coordinate - origin) / stock_.GetCell());
    return int32_t(std::clamp(index, 0.0, double(cells)));
  }

  const simulation::TStock& stock_;
  int32_t first_ = 0, last_ = 0, firstRow_ = 0, lastRow_ = 0;
  std::vector<float> before_;
};

// Cuts one entity as the driver does: a line from its end back to its
// start, an arc as the kernel's chords at the arc's start height.
class Walker {
 public:
  Walker(simulation::TStock& stock, double cell) : stock_(stock), cell_(cell) {}

  void Restart() { lastPos_ = kFarPosition; }

  void Cut(objects::TCommonGraphObj& entity) {
    if (entity.Kind == objects::kKindLine) {
      CutLine(entity);
    } else if (auto* arc = dynamic_cast<objects::TCommonArc*>(&entity)) {
      objects::TCommonChain chords(-999, -999, -999, 0);
      objects::TChainLineSink sink(chords);
      kernel::AddBulgeSegment(sink, arc->StartPoint.x, arc->StartPoint.y, arc->EndPoint.x, arc->EndPoint.y,
                              arc->StartPoint.z, arc->Bulge, cell_, cell_);
      Restart();
      for (int i = 0; i < chords.Entities.Count(); ++i) {
        if (objects::TCommonGraphObj* chord = objects::TCommonChain::EntityAt(chords.Entities, i)) CutLine(*chord);
      }
    }
  }

 private:
  void CutLine(objects::TCommonGraphObj& line) {
    TPoint3F s, e;
    line.GetStartPoint(s);
    line.GetEndPoint(e);
    if (!kernel::NearPoint3F(lastPos_, e, shared::Tol4)) stock_.Stamp(e.x, e.y, e.z);
    stock_.MoveTo(s.x, s.y, s.z);
    lastPos_ = s;
  }

  simulation::TStock& stock_;
  double cell_;
  TPoint3F lastPos_ = kFarPosition;
};

}  // namespace

std::vector<RapidCut> FindRapidsThroughMaterial(const gcode::TGcodeProgram& program,
                                                const simulation::TSimulationRequest& request) {
  std::vector<RapidCut> cuts;
  simulation::TGrid grid;
  if (!program.Galaxy || simulation::ComputeGrid(request, grid) != simulation::TGridRefusal::None) return cuts;
  const std::unique_ptr<simulation::TStock> stock =
      simulation::TStock::Create(request.StockMin, request.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  if (!stock) return cuts;
  Walker walker(*stock, grid.Cell);
  size_t index = 0;
  const objects::TCommonGroup* currentGroup = nullptr;
  std::unique_ptr<simulation::TToolGeometry> tool;
  objects::WalkEntities(*program.Galaxy, [&](objects::TCommonGroup& group, objects::TCommonGraphObj& entity) {
    if (&group != currentGroup) {
      currentGroup = &group;
      tool = std::make_unique<simulation::TToolGeometry>(simulation::TToolGeometry::FromRecord(group.Tool));
      stock->SetTool(*tool);
      walker.Restart();
    }
    const gcode::TEntityOrigin origin = index < program.Origins.size() ? program.Origins[index] : gcode::TEntityOrigin{};
    ++index;
    if (!origin.Rapid) {
      walker.Cut(entity);
      return;
    }
    const Region region(*stock, entity.StartPoint, entity.EndPoint);
    walker.Cut(entity);
    const double depth = region.DeepestCut();
    if (depth > kRapidDepthThreshold) cuts.push_back({origin.Line, depth});
  });
  return cuts;
}

}  // namespace simhost
