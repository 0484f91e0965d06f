#include "verify/cut_watch.h"

#include <algorithm>
#include <cmath>

namespace verify {

namespace {

using shared::TPoint3D;

// Chords of an arc stay within this share of a cell of the true path.
constexpr double kArcSagittaCells = 0.25;
// Steps along a motion when it is checked against a fixture, at most.
constexpr double kMaxFixtureSteps = 100000;

TPoint3D ToDouble(const shared::TPoint3F& p) { return {p.x, p.y, p.z}; }

double Distance(const TPoint3D& a, const TPoint3D& b) {
  return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

// The range of sample indices whose positions lie within [lo, hi].
bool SampleRange(double lo, double hi, double origin, double cell, int32_t cells, int32_t& first,
                 int32_t& last) {
  const double f = std::ceil((lo - origin) / cell), l = std::floor((hi - origin) / cell);
  if (!(f <= l) || l < 0 || f > cells) return false;
  first = int32_t(std::max(f, 0.0));
  last = int32_t(std::min(l, double(cells)));
  return true;
}

// The part [t0, t1] of the segment a -> b (t from 0 to 1) whose point lies
// within radius of (x, y) in the plane; false when none does.
bool WithinRadius(const TPoint3D& a, const TPoint3D& b, double x, double y, double radius,
                  double& t0, double& t1) {
  const double dx = b.x - a.x, dy = b.y - a.y, ox = a.x - x, oy = a.y - y;
  const double qa = dx * dx + dy * dy, qb = 2 * (dx * ox + dy * oy),
               qc = ox * ox + oy * oy - radius * radius;
  if (qa < 1e-18) {
    if (qc > 0) return false;
    t0 = 0;
    t1 = 1;
    return true;
  }
  const double discriminant = qb * qb - 4 * qa * qc;
  if (discriminant < 0) return false;
  const double root = std::sqrt(discriminant);
  t0 = std::max(0.0, (-qb - root) / (2 * qa));
  t1 = std::min(1.0, (-qb + root) / (2 * qa));
  return t0 <= t1;
}

}  // namespace

double TCutWatch::CollisionDepth(double cell) { return std::max(0.01, cell / 4); }

TCutWatch::TCutWatch(std::vector<TMotionFacts> facts, TMachineSetup setup)
    : facts_(std::move(facts)), setup_(std::move(setup)) {}

TMotionFacts TCutWatch::FactsOf(const simulation::TCutMotion& motion) const {
  if (motion.Index >= 0 && size_t(motion.Index) < facts_.size())
    return facts_[size_t(motion.Index)];
  TMotionFacts facts;
  facts.Line = int32_t(std::min<int64_t>(motion.Index + 1, INT32_MAX));
  return facts;
}

bool TCutWatch::Watches(const simulation::TCutMotion& motion) { return motion.Cut; }

std::vector<TPoint3D> TCutWatch::Path(const simulation::TCutMotion& motion, double cell) const {
  const TPoint3D start = ToDouble(motion.Start), end = ToDouble(motion.End);
  const double bulge = FactsOf(motion).Bulge;
  if (!motion.Arc || bulge == 0 || !std::isfinite(bulge)) return {start, end};
  // The arc from start to end at the start's height: its centre lies off
  // the chord's middle by (1 - b^2) / (4 b) of the chord, to the left.
  const double cx = end.x - start.x, cy = end.y - start.y;
  const double offset = (1 - bulge * bulge) / (4 * bulge);
  const double centreX = (start.x + end.x) / 2 - cy * offset,
               centreY = (start.y + end.y) / 2 + cx * offset;
  const double radius = std::hypot(start.x - centreX, start.y - centreY);
  const double sweep = 4 * std::atan(bulge);
  const double sagitta = std::min(kArcSagittaCells * cell, radius);
  const double step = radius > 0 ? 2 * std::acos(1 - sagitta / radius) : std::fabs(sweep);
  const int pieces =
      int(std::clamp(std::ceil(std::fabs(sweep) / std::max(step, 1e-9)), 1.0, 4096.0));
  const double startAngle = std::atan2(start.y - centreY, start.x - centreX);
  std::vector<TPoint3D> path{start};
  for (int k = 1; k < pieces; ++k) {
    const double angle = startAngle + sweep * k / pieces;
    path.push_back(
        {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle), start.z});
  }
  path.push_back({end.x, end.y, start.z});
  return path;
}

void TCutWatch::AddCollision(int32_t line, TCollisionKind kind, double depth, double x, double y) {
  TCollisionFinding& found =
      collisions_.try_emplace({line, kind}, TCollisionFinding{line, kind, 0, x, y}).first->second;
  if (depth > found.Depth) {
    found.Depth = depth;
    found.X = x;
    found.Y = y;
  }
}

void TCutWatch::CheckStock(const std::vector<TPoint3D>& path, const simulation::TStock& stock,
                           double radius, double lift, TCollisionKind kind, int32_t line) {
  const double cell = stock.GetCell(), threshold = CollisionDepth(cell);
  const TPoint3D& origin = stock.GetStockMin();
  for (size_t n = 0; n + 1 < path.size(); ++n) {
    const TPoint3D& a = path[n];
    const TPoint3D& b = path[n + 1];
    const double lowest = std::min(a.z, b.z) + lift;
    // Nothing stands above the stock's top.
    if (lowest + threshold >= stock.GetStockMax().z) continue;
    int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!SampleRange(std::min(a.x, b.x) - radius, std::max(a.x, b.x) + radius, origin.x, cell,
                     stock.GetCellsX(), firstColumn, lastColumn) ||
        !SampleRange(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius, origin.y, cell,
                     stock.GetCellsY(), firstRow, lastRow))
      continue;
    double deepest = threshold, deepestX = 0, deepestY = 0;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      const double y = origin.y + row * cell;
      for (int32_t column = firstColumn; column <= lastColumn; ++column) {
        const double height = stock.HeightAt(column, row);
        if (height - lowest <= deepest) continue;
        const double x = origin.x + column * cell;
        double t0 = 0, t1 = 0;
        if (!WithinRadius(a, b, x, y, radius, t0, t1)) continue;
        const double depth =
            height - (std::min(a.z + t0 * (b.z - a.z), a.z + t1 * (b.z - a.z)) + lift);
        if (depth > deepest) {
          deepest = depth;
          deepestX = x;
          deepestY = y;
        }
      }
    }
    if (deepest > threshold) AddCollision(line, kind, deepest, deepestX, deepestY);
  }
}

void TCutWatch::CheckFixtures(const std::vector<TPoint3D>& path, double cell, double radius,
                              double lift, int32_t line) {
  for (const TFixtureBox& box : setup_.Fixtures) {
    double deepest = 0, deepestX = 0, deepestY = 0;
    for (size_t n = 0; n + 1 < path.size(); ++n) {
      const TPoint3D& a = path[n];
      const TPoint3D& b = path[n + 1];
      if (std::min(a.z, b.z) + lift >= box.Max.z || std::max(a.x, b.x) + radius < box.Min.x ||
          std::min(a.x, b.x) - radius > box.Max.x || std::max(a.y, b.y) + radius < box.Min.y ||
          std::min(a.y, b.y) - radius > box.Max.y)
        continue;
      const double steps =
          std::clamp(std::ceil(Distance(a, b) / (cell / 2)), 1.0, kMaxFixtureSteps);
      for (double k = 0; k <= steps; ++k) {
        const double t = k / steps;
        const TPoint3D p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        const double dx = std::max({box.Min.x - p.x, 0.0, p.x - box.Max.x});
        const double dy = std::max({box.Min.y - p.y, 0.0, p.y - box.Max.y});
        if (dx * dx + dy * dy > radius * radius || p.z + lift >= box.Max.z) continue;
        const double depth = box.Max.z - std::max(p.z + lift, box.Min.z);
        if (depth > deepest) {
          deepest = depth;
          deepestX = p.x;
          deepestY = p.y;
        }
      }
    }
    if (deepest > 0) AddCollision(line, TCollisionKind::Fixture, deepest, deepestX, deepestY);
  }
}

void TCutWatch::Before(const simulation::TCutMotion& motion, const simulation::TStock& stock) {
  if (stock.GetCurrentTool() != tool_) {
    tool_ = stock.GetCurrentTool();
    ++toolOrdinal_;
  }
  window_ = simulation::MotionReach(stock, motion);
  before_ = simulation::WindowHeights(stock, window_);
  if (tool_ == nullptr) return;
  const int32_t line = FactsOf(motion).Line;
  const std::vector<TPoint3D> path = Path(motion, stock.GetCell());
  const double radius = tool_->MaxRadius();
  if (radius > 0) {
    CheckStock(path, stock, radius, tool_->Height, TCollisionKind::Shank, line);
    CheckFixtures(path, stock.GetCell(), radius, 0, line);
  }
  for (const THolderRing& ring : setup_.Holder) {
    CheckStock(path, stock, ring.Diameter / 2, ring.Lift, TCollisionKind::Holder, line);
    CheckFixtures(path, stock.GetCell(), ring.Diameter / 2, ring.Lift, line);
  }
}

simulation::TCutContinuation TCutWatch::After(const simulation::TCutMotion& motion,
                                              const simulation::TStock& stock) {
  const TMotionFacts facts = FactsOf(motion);
  double removed = 0, deepest = 0, deepestX = 0, deepestY = 0;
  size_t i = 0;
  const double cell = stock.GetCell();
  for (int32_t row = window_.FirstRow; row <= window_.LastRow; ++row) {
    for (int32_t column = window_.FirstColumn; column <= window_.LastColumn; ++column, ++i) {
      const double lowered = double(before_[i]) - double(stock.HeightAt(column, row));
      if (lowered <= 0) continue;
      removed += lowered;
      if (lowered > deepest) {
        deepest = lowered;
        deepestX = stock.GetStockMin().x + column * cell;
        deepestY = stock.GetStockMin().y + row * cell;
      }
    }
  }
  const double volume = removed * cell * cell;
  if (motion.Rapid && deepest > CollisionDepth(cell))
    AddCollision(facts.Line, TCollisionKind::Rapid, deepest, deepestX, deepestY);
  if (!motion.Rapid) {
    feedMinutes_ += facts.Minutes;
    if (deepest <= kAirDepth) {
      const std::vector<TPoint3D> path = Path(motion, cell);
      ++air_.Moves;
      for (size_t n = 0; n + 1 < path.size(); ++n) air_.Length += Distance(path[n], path[n + 1]);
      air_.Minutes += facts.Minutes;
    }
  }
  const int32_t number = facts.Tool > 0 ? facts.Tool : toolOrdinal_;
  auto tool = std::find_if(tools_.begin(), tools_.end(),
                           [&](const TToolRemoval& t) { return t.Tool == number; });
  if (tool == tools_.end()) tool = tools_.insert(tools_.end(), TToolRemoval{number, 0, 0, 0});
  tool->Removed += volume;
  if (!motion.Rapid && facts.Minutes > 0 && volume / facts.Minutes > tool->MaxRate) {
    tool->MaxRate = volume / facts.Minutes;
    tool->MaxRateLine = facts.Line;
  }
  return simulation::TCutContinuation::Continue;
}

void TCutWatch::Report(TVerifyFindings& findings) const {
  findings.Collisions.clear();
  for (const auto& [key, collision] : collisions_) findings.Collisions.push_back(collision);
  std::stable_sort(
      findings.Collisions.begin(), findings.Collisions.end(),
      [](const TCollisionFinding& a, const TCollisionFinding& b) { return a.Depth > b.Depth; });
  findings.Air = air_;
  findings.Air.Share = feedMinutes_ > 0 ? air_.Minutes / feedMinutes_ : 0;
  findings.Tools = tools_;
}

}  // namespace verify
