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

void TCutWatch::AddCollision(
    int32_t line, TCollisionKind kind, double depth, double x, double y,
    std::map<std::pair<int32_t, TCollisionKind>, TCollisionFinding>& into) const {
  TCollisionFinding& found =
      into.try_emplace({line, kind}, TCollisionFinding{line, kind, 0, x, y}).first->second;
  if (depth > found.Depth) {
    found.Depth = depth;
    found.X = x;
    found.Y = y;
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
    if (deepest > 0)
      AddCollision(line, TCollisionKind::Fixture, deepest, deepestX, deepestY, collisions_);
  }
}

bool TCutWatch::Measures(const simulation::TCutMotion& motion,
                         const simulation::TCutSetting& setting,
                         std::vector<simulation::TClearanceProbe>& probes) {
  cell_ = setting.Cell;
  if (setting.Tool != tool_) {
    tool_ = setting.Tool;
    ++toolOrdinal_;
  }
  TPending pending{toolOrdinal_, false};
  if (tool_ != nullptr) {
    const int32_t line = FactsOf(motion).Line;
    simulation::TClearanceProbe probe;
    probe.Path = Path(motion, cell_);
    probe.Threshold = CollisionDepth(cell_);
    const double radius = tool_->MaxRadius();
    if (radius > 0) {
      pending.Shank = true;
      probe.Cylinders.push_back({radius, tool_->Height});
      CheckFixtures(probe.Path, cell_, radius, 0, line);
    }
    for (const THolderRing& ring : setup_.Holder) {
      probe.Cylinders.push_back({ring.Diameter / 2, ring.Lift});
      CheckFixtures(probe.Path, cell_, ring.Diameter / 2, ring.Lift, line);
    }
    if (!probe.Cylinders.empty()) probes.push_back(std::move(probe));
  }
  pending_.push_back(pending);
  return true;
}

void TCutWatch::Measured(const simulation::TCutMotion& motion,
                         const simulation::TMotionFigures& figures) {
  const TPending pending = pending_.front();
  pending_.pop_front();
  const TMotionFacts facts = FactsOf(motion);
  for (const std::vector<simulation::TClearanceDepth>& depths : figures.Clearances) {
    const size_t cylinders = setup_.Holder.size() + (pending.Shank ? 1 : 0);
    const size_t pieces = cylinders == 0 ? 0 : depths.size() / cylinders;
    for (size_t c = 0; c < cylinders; ++c) {
      const TCollisionKind kind =
          pending.Shank && c == 0 ? TCollisionKind::Shank : TCollisionKind::Holder;
      for (size_t n = 0; n < pieces; ++n) {
        const simulation::TClearanceDepth& depth = depths[c * pieces + n];
        if (depth.Depth > 0)
          AddCollision(facts.Line, kind, depth.Depth, depth.X, depth.Y, collisions_);
      }
    }
  }
  const double volume = figures.Removed * cell_ * cell_;
  if (!motion.Rapid) {
    feedMinutes_ += facts.Minutes;
    if (figures.Deepest <= kAirDepth) {
      const std::vector<TPoint3D> path = Path(motion, cell_);
      ++air_.Moves;
      for (size_t n = 0; n + 1 < path.size(); ++n) air_.Length += Distance(path[n], path[n + 1]);
      air_.Minutes += facts.Minutes;
    }
  }
  const int32_t number = facts.Tool > 0 ? facts.Tool : pending.ToolOrdinal;
  auto tool = std::find_if(tools_.begin(), tools_.end(),
                           [&](const TToolRemoval& t) { return t.Tool == number; });
  if (tool == tools_.end()) tool = tools_.insert(tools_.end(), TToolRemoval{number, 0, 0, 0});
  tool->Removed += volume;
  if (!motion.Rapid && facts.Minutes > 0 && volume / facts.Minutes > tool->MaxRate) {
    tool->MaxRate = volume / facts.Minutes;
    tool->MaxRateLine = facts.Line;
  }
}

void TCutWatch::Report(TVerifyFindings& findings,
                       const std::vector<simulation::TRapidCut>& rapidCuts) const {
  std::map<std::pair<int32_t, TCollisionKind>, TCollisionFinding> collisions = collisions_;
  for (const simulation::TRapidCut& cut : rapidCuts) {
    simulation::TCutMotion motion;
    motion.Index = cut.Motion;
    AddCollision(FactsOf(motion).Line, TCollisionKind::Rapid, cut.Depth, cut.X, cut.Y, collisions);
  }
  findings.Collisions.clear();
  for (const auto& [key, collision] : collisions) findings.Collisions.push_back(collision);
  std::stable_sort(
      findings.Collisions.begin(), findings.Collisions.end(),
      [](const TCollisionFinding& a, const TCollisionFinding& b) { return a.Depth > b.Depth; });
  findings.Air = air_;
  findings.Air.Share = feedMinutes_ > 0 ? air_.Minutes / feedMinutes_ : 0;
  findings.Tools = tools_;
}

}  // namespace verify
