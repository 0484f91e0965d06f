#include "simulation/rapid_check.h"

#include <algorithm>
#include <cmath>

#include "shared/numerics.h"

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

bool TRapidCheck::Measures(const TCutMotion& motion, const TCutSetting& setting,
                           std::vector<TClearanceProbe>&) {
  threshold_ = RapidDepthThreshold(setting.Cell);
  // The tool's surface lies at or above its tip: a tip that stays at or
  // above the top lowers nothing.
  return motion.Rapid && motion.Cut && double(motion.Low.z) < top_ && !StraightUp(motion);
}

void TRapidCheck::Measured(const TCutMotion& motion, const TMotionFigures& figures) {
  if (figures.Deepest > threshold_)
    cuts_.push_back({motion.Index, figures.Deepest, figures.DeepestX, figures.DeepestY});
}

}  // namespace simulation
