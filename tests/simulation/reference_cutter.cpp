#include "reference_cutter.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/kernel/lines.h"
#include "geometry/kernel/vectors.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/line.h"
#include "shared/numerics.h"
#include "simulation/stock.h"

namespace simulation::reference {

using shared::TPoint3D;
using shared::TPoint3F;

namespace {

// The chords of an arc as plain pairs, in the kernel's order.
class ChordList final : public kernel::TLineSink {
 public:
  void AppendLine(const TPoint3F& from, const TPoint3F& to) override {
    chords.push_back({from, to});
  }
  std::vector<std::pair<TPoint3F, TPoint3F>> chords;
};

bool Finite(const TPoint3F& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TReferenceCutter::TReferenceCutter(const TPoint3D& stockMin, const TPoint3D& stockMax, double cell,
                                   int32_t cellsX, int32_t cellsY)
    : min_(stockMin),
      max_(stockMax),
      cell_(cell),
      cellsX_(cellsX),
      cellsY_(cellsY),
      heights_(size_t(cellsX + 1) * size_t(cellsY + 1), static_cast<float>(stockMax.z)) {}

void TReferenceCutter::SetTool(const TToolGeometry& tool) {
  tool_ = &tool;
  radius_ = tool.MaxRadius();
  table_.reset();
  canCut_ = false;
  const double cellLimit = 2.0 * std::max(cellsX_, cellsY_) + 16;
  if (!std::isfinite(radius_) || radius_ < 0 || radius_ / cell_ > cellLimit) return;
  table_ = TSimTool::Create(tool, cell_ / 2);
  canCut_ = table_ != nullptr && radius_ > 0;
}

// The nearest samples of a position along one axis, by the division: the
// rounded position in cells when that sample exists, or both neighbours of
// a position within 1e-9 cells of a half (those that exist). Returns how
// many it wrote into found.
int TReferenceCutter::Nearest(double offset, int32_t cells, int64_t found[2]) const {
  const double q = offset / cell_;
  int count = 0;
  auto take = [&](double c) {
    if (c >= 0 && c <= cells) found[count++] = static_cast<int64_t>(c);
  };
  if (std::fabs(q - std::floor(q) - 0.5) < 1e-9) {
    take(std::floor(q));
    take(std::floor(q) + 1);
  } else {
    take(std::nearbyint(q));
  }
  return count;
}

// Lowers every nearest sample of (x, y), rows outer, each axis ascending,
// with lower(sample).
template <class Lower>
void TReferenceCutter::ForNearest(double x, double y, Lower lower) {
  int64_t columns[2], rows[2];
  const int columnCount = Nearest(x - min_.x, cellsX_, columns);
  const int rowCount = Nearest(y - min_.y, cellsY_, rows);
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < columnCount; ++c) {
      lower(heights_[size_t(rows[r]) * size_t(cellsX_ + 1) + size_t(columns[c])]);
    }
  }
}

void TReferenceCutter::LowerToDouble(double x, double y, double h) {
  ForNearest(x, y, [h](float& sample) {
    if (static_cast<double>(sample) > h) sample = static_cast<float>(h);
  });
}

void TReferenceCutter::LowerToSingle(double x, double y, float h) {
  ForNearest(x, y, [h](float& sample) {
    if (sample > h) sample = h;
  });
}

bool TReferenceCutter::OutOfReach(double x, double y) const {
  const double reach = radius_ + cell_;
  return x < min_.x - reach || x > max_.x + reach || y < min_.y - reach || y > max_.y + reach;
}

void TReferenceCutter::Stamp(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  last_ = {x, y, z};
  if (!canCut_ || OutOfReach(x, y)) return;
  const double R = radius_;
  const double reach = tool_->RadiusAtHeight(max_.z - static_cast<double>(z));
  // The raster values below the axis, then the axis itself.
  auto raster = [this](double from, double axis) {
    std::vector<double> values;
    for (double v = from - radius_; v < from; v += cell_) values.push_back(v);
    values.push_back(axis);
    return values;
  };
  const std::vector<double> columns = raster(x, x);
  for (double j : raster(y, y)) {
    for (double i : columns) {
      visits_ += 4;
      const double d = shared::Dist2D(i, j, x, y);
      if (d > R) continue;
      if (d > reach) continue;
      const double K = static_cast<double>(table_->LookupFraction(static_cast<float>(d / R))) + z;
      const double dx = i - x, dy = j - y;
      LowerToDouble(x + dx, y + dy, K);
      LowerToDouble(x - dx, y - dy, K);
      LowerToDouble(x + dx, y - dy, K);
      LowerToDouble(x - dx, y + dy, K);
    }
  }
}

void TReferenceCutter::MoveTo(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  const TPoint3D start = last_;
  const TPoint3D end{x, y, z};
  const double length = kernel::Distance3D(start.x, start.y, start.z, end.x, end.y, end.z);
  if (std::fabs(length) <= shared::Tol4) {
    last_ = end;
    return;
  }
  if (canCut_ && length / cell_ * 2 <= TStock::kMaxSweepSteps &&
      !(skipFar_ && MotionFarOutside(start, end)))
    Sweep(start, end, length);
  Stamp(x, y, z);
}

bool TReferenceCutter::MotionFarOutside(const TPoint3D& a, const TPoint3D& b) const {
  const double grow = radius_ + 2 * cell_;
  return std::max(a.x, b.x) < min_.x - grow || std::min(a.x, b.x) > max_.x + grow ||
         std::max(a.y, b.y) < min_.y - grow || std::min(a.y, b.y) > max_.y + grow;
}

void TReferenceCutter::Sweep(const TPoint3D& a, const TPoint3D& b, double length) {
  const double stepT = cell_ / length / 2;
  const double stepS = cell_ / radius_ / 2;
  const kernel::TSegment2D plan{a.x, a.y, b.x, b.y};
  for (double t = 0; t <= 1; t += stepT) {
    const double cx = a.x + t * (b.x - a.x);
    const double cy = a.y + t * (b.y - a.y);
    const double cz = a.z + t * (b.z - a.z);
    if (OutOfReach(cx, cy)) continue;
    double ox, oy;
    kernel::OffsetPoint(plan, radius_, cx, cy, ox, oy);
    const double rz = tool_->RadiusAtHeight(max_.z - cz);
    int32_t k = 0;
    for (double s = 0; s <= 1; s += stepS, ++k) {
      visits_ += 2;
      const double qx = cx + s * (ox - cx);
      const double qy = cy + s * (oy - cy);
      if (shared::Dist2D(qx, qy, cx, cy) > rz) continue;
      const float h = static_cast<float>(static_cast<double>(table_->Lookup(k)) + cz);
      LowerToSingle(qx, qy, h);
      LowerToSingle(cx - s * (ox - cx), cy - s * (oy - cy), h);
    }
  }
}

void TReferenceCutter::CutGalaxy(const objects::TCommonGalaxy& galaxy) {
  const double cell = cell_;
  for (int g = 0; g < galaxy.Groups.Count(); ++g) {
    const objects::TCommonGroup* group = galaxy.Group(g);
    if (group == nullptr) continue;
    const TToolGeometry tool = TToolGeometry::FromRecord(group->Tool);
    SetTool(tool);
    WalkChain(*group->RootChain, cell);
  }
  tool_ = nullptr;
}

void TReferenceCutter::WalkChain(const objects::TCommonChain& chain, double cell) {
  walkLast_ = {1e30f, 1e30f, 1e30f};
  for (int i = 0; i < chain.SubChains.Count(); ++i) {
    if (const objects::TCommonChain* sub = chain.SubChain(i)) WalkChain(*sub, cell);
  }
  for (int i = 0; i < chain.Entities.Count(); ++i) {
    objects::TCommonGraphObj* entity = objects::TCommonChain::EntityAt(chain.Entities, i);
    if (entity == nullptr) continue;
    if (typeid(*entity) == typeid(objects::TCommonLine)) {
      TPoint3F s, e;
      entity->GetStartPoint(s);
      entity->GetEndPoint(e);
      CutLine(s, e);
    } else if (typeid(*entity) == typeid(objects::TCommonArc)) {
      const auto& arc = static_cast<const objects::TCommonArc&>(*entity);
      if (!Finite(arc.StartPoint) || !Finite(arc.EndPoint) || !std::isfinite(arc.Bulge)) continue;
      ChordList list;
      kernel::AddBulgeSegment(list, arc.StartPoint.x, arc.StartPoint.y, arc.EndPoint.x,
                              arc.EndPoint.y, arc.StartPoint.z, arc.Bulge, cell, cell);
      walkLast_ = {1e30f, 1e30f, 1e30f};
      for (const auto& [from, to] : list.chords) CutLine(from, to);
    }
  }
}

void TReferenceCutter::CutLine(const TPoint3F& s, const TPoint3F& e) {
  if (!Finite(s) || !Finite(e)) return;
  const bool standing = std::fabs(double(walkLast_.x) - e.x) < shared::Tol4 &&
                        std::fabs(double(walkLast_.y) - e.y) < shared::Tol4 &&
                        std::fabs(double(walkLast_.z) - e.z) < shared::Tol4;
  if (!standing) Stamp(e.x, e.y, e.z);
  MoveTo(s.x, s.y, s.z);
  walkLast_ = s;
}

}  // namespace simulation::reference
