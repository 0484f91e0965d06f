// Rapids through material, found on the cut's own walk: an observer that
// measures the caller's rapids as they are cut (cut_observer.h), so that
// they stay in the walk's batches on all threads, and keeps those that cut
// deeper into the stock as the previous motions left it than the grid's
// own error.
//
// A rapid counts only where it removes material: more than
// RapidDepthThreshold(cell) below the stock's surface as the previous
// motions left it. The threshold lies above what the grid itself makes of
// a motion (a sweep lowers a sample to the profile height at the raster
// point beside it, up to half a cell away), so that the retract out of a
// just-cut groove does not count. A move straight up along the tool axis
// never counts, and is not even watched: the tool leaves along the cut it
// is standing in. Neither is a rapid wholly above the stock's top, which
// cannot reach the stock, so that most rapids cost nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "simulation/cut_observer.h"

namespace simulation {

struct TRapidCut {
  int64_t Motion = 0;  // index in the walk (TCutMotion::Index)
  double Depth = 0;    // mm of material the rapid removed at its deepest
  double X = 0, Y = 0;  // the sample where it did
};

// max(0.01 mm, a quarter of the cell).
double RapidDepthThreshold(double cell);

class TRapidCheck final : public TCutObserver {
 public:
  // top: the stock's top (StockMax.z).
  explicit TRapidCheck(double top) : top_(top) {}

  bool Measures(const TCutMotion& motion, const TCutSetting& setting,
                std::vector<TClearanceProbe>& probes) override;
  void Measured(const TCutMotion& motion, const TMotionFigures& figures) override;

  // The rapids that cut, in walk order.
  const std::vector<TRapidCut>& Cuts() const { return cuts_; }

 private:
  double top_;
  double threshold_ = 0;
  std::vector<TRapidCut> cuts_;
};

}  // namespace simulation
