#include "simulation/cut_observer.h"

#include <algorithm>
#include <cmath>

#include "simulation/stock.h"

namespace simulation {

void TCutObservers::Add(TCutObserver* observer) {
  if (observer == nullptr) return;
  observers_.push_back(observer);
  watching_.push_back(false);
}

bool TCutObservers::Measures(const TCutMotion& motion, const TCutSetting& setting,
                             std::vector<TClearanceProbe>& probes) {
  std::vector<int32_t> given(observers_.size(), -1);
  bool any = false;
  for (size_t n = 0; n < observers_.size(); ++n) {
    const size_t before = probes.size();
    if (observers_[n]->Measures(motion, setting, probes)) {
      given[n] = int32_t(probes.size() - before);
      any = true;
    } else {
      probes.resize(before);
    }
  }
  if (any) measuring_.push_back(std::move(given));
  return any;
}

void TCutObservers::Measured(const TCutMotion& motion, const TMotionFigures& figures) {
  const std::vector<int32_t> given = std::move(measuring_.front());
  measuring_.pop_front();
  TMotionFigures own = figures;
  size_t next = 0;
  for (size_t n = 0; n < observers_.size(); ++n) {
    if (given[n] < 0) continue;
    own.Clearances.assign(figures.Clearances.begin() + std::ptrdiff_t(next),
                          figures.Clearances.begin() + std::ptrdiff_t(next + size_t(given[n])));
    next += size_t(given[n]);
    observers_[n]->Measured(motion, own);
  }
}

bool TCutObservers::Watches(const TCutMotion& motion) {
  bool any = false;
  for (size_t n = 0; n < observers_.size(); ++n) {
    watching_[n] = observers_[n]->Watches(motion);
    any = any || watching_[n];
  }
  return any;
}

void TCutObservers::Before(const TCutMotion& motion, const TStock& stock) {
  for (size_t n = 0; n < observers_.size(); ++n) {
    if (watching_[n]) observers_[n]->Before(motion, stock);
  }
}

TCutContinuation TCutObservers::After(const TCutMotion& motion, const TStock& stock) {
  TCutContinuation continuation = TCutContinuation::Continue;
  for (size_t n = 0; n < observers_.size(); ++n) {
    if (watching_[n] && observers_[n]->After(motion, stock) == TCutContinuation::Stop)
      continuation = TCutContinuation::Stop;
  }
  return continuation;
}

TSampleWindow MotionReach(const TStock& stock, const TCutMotion& motion) {
  TSampleWindow window;
  if (!motion.Cut || !stock.CanCut()) return window;
  // A raster point lies within the radius of the travel, and its nearest
  // sample within half a cell of it.
  const double reach = stock.GetToolRadius() + stock.GetCell();
  const double cell = stock.GetCell();
  auto first = [&](double low, double origin, int32_t cells) {
    return std::clamp(std::floor((low - reach - origin) / cell), 0.0, double(cells) + 1);
  };
  auto last = [&](double high, double origin, int32_t cells) {
    return std::clamp(std::ceil((high + reach - origin) / cell), -1.0, double(cells));
  };
  const TPoint3D& origin = stock.GetStockMin();
  window.FirstColumn = int32_t(first(motion.Low.x, origin.x, stock.GetCellsX()));
  window.LastColumn = int32_t(last(motion.High.x, origin.x, stock.GetCellsX()));
  window.FirstRow = int32_t(first(motion.Low.y, origin.y, stock.GetCellsY()));
  window.LastRow = int32_t(last(motion.High.y, origin.y, stock.GetCellsY()));
  return window;
}

std::vector<float> WindowHeights(const TStock& stock, const TSampleWindow& window) {
  std::vector<float> heights;
  if (window.Empty()) return heights;
  heights.reserve(size_t(window.Count()));
  const auto all = stock.GetHeights();
  const size_t width = size_t(stock.GetCellsX()) + 1;
  for (int32_t row = window.FirstRow; row <= window.LastRow; ++row) {
    const float* line = all.data() + size_t(row) * width;
    heights.insert(heights.end(), line + window.FirstColumn, line + window.LastColumn + 1);
  }
  return heights;
}

}  // namespace simulation
