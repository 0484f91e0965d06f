#include "simulation/rapid_check.h"

#include <algorithm>
#include <cmath>

#include "shared/numerics.h"
#include "simulation/stock.h"

namespace simulation {
namespace {

constexpr double kLeastRapidDepth = 0.01;  // mm

// Start and End in plan within the comparison tolerance, End above Start:
// the program's motion From -> To goes straight up.
bool StraightUp(const TCutMotion& motion) {
  return !motion.Arc && std::fabs(double(motion.End.x) - motion.Start.x) <= shared::Tol4 &&
         std::fabs(double(motion.End.y) - motion.Start.y) <= shared::Tol4 &&
         motion.End.z > motion.Start.z;
}

}  // namespace

double RapidDepthThreshold(double cell) { return std::max(kLeastRapidDepth, cell / 4); }

bool TRapidCheck::Watches(const TCutMotion& motion) {
  // The tool's surface lies at or above its tip: a tip that stays at or
  // above the top lowers nothing.
  return motion.Rapid && motion.Cut && double(motion.Low.z) < top_ && !StraightUp(motion);
}

void TRapidCheck::Before(const TCutMotion& motion, const TStock& stock) {
  window_ = MotionReach(stock, motion);
  before_ = WindowHeights(stock, window_);
}

TCutContinuation TRapidCheck::After(const TCutMotion& motion, const TStock& stock) {
  const std::vector<float> after = WindowHeights(stock, window_);
  double deepest = 0;
  for (size_t n = 0; n < after.size(); ++n)
    deepest = std::max(deepest, double(before_[n]) - double(after[n]));
  if (deepest > RapidDepthThreshold(stock.GetCell())) cuts_.push_back({motion.Index, deepest});
  return TCutContinuation::Continue;
}

}  // namespace simulation
