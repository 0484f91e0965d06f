#include "playback_cut.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "geometry/objects/stream_loader.h"
#include "simulation/stock.h"

namespace simhost {

namespace {

class NoProgress : public simulation::TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

}  // namespace

PlaybackCut::PlaybackCut(std::string toolpath, simulation::TSimulationRequest request,
                         std::vector<bool> rapids)
    : toolpath_(std::move(toolpath)), request_(request), rapids_(std::move(rapids)) {}

PlaybackCut::~PlaybackCut() { Stop(); }

void PlaybackCut::CutUpTo(int64_t last) {
  last = std::max<int64_t>(last, -1);
  {
    std::lock_guard lock(mutex_);
    // Forward (or here): the walk cuts on from where it stands. The walk
    // may already be cutting any motion up to the target it was given, so
    // only a target at least as far lets it go on; an earlier one, even
    // one beyond where it stands now, needs a new walk, or the walk would
    // pause past the moment asked for and never publish it.
    if (running_ && last >= target_) {
      target_ = last;
      changed_.notify_all();
      return;
    }
    if (!running_ && finished_ && last >= standsAt_) return;
  }
  // Back: a new walk from the raw stock.
  Stop();
  std::lock_guard lock(mutex_);
  target_ = last;
  Start();
}

void PlaybackCut::Start() {
  running_ = true;
  stopping_ = false;
  finished_ = false;
  standsAt_ = -1;
  published_ = -2;
  walker_ = std::thread([this] { Walk(); });
}

void PlaybackCut::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  if (walker_.joinable()) walker_.join();
  std::lock_guard lock(mutex_);
  running_ = false;
}

void PlaybackCut::Walk() {
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  simulation::TRunOptions options;
  options.Observer = this;
  options.Rapids = rapids_;
  options.Drawing = simulation::TDrawing::Skip;
  options.Finished = [this](const simulation::TStock& stock) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    Publish(stock, int64_t(rapids_.size()) - 1);
    finished_ = true;
  };
  NoProgress progress;
  try {
    if (objects::LoadToolpath(toolpath_, galaxy, true) == objects::kLoadSucceeded)
      simulation::RunSimulation(std::move(galaxy), request_, progress, options);
  } catch (const std::exception& failure) {
    std::lock_guard lock(mutex_);
    failure_ = failure.what();
  }
  std::lock_guard lock(mutex_);
  running_ = false;
  finished_ = true;
  changed_.notify_all();
}

bool PlaybackCut::Watches(const simulation::TCutMotion& motion) {
  std::lock_guard lock(mutex_);
  return motion.Index > target_ || stopping_;
}

void PlaybackCut::Before(const simulation::TCutMotion& motion, const simulation::TStock& stock) {
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  // Every motion before this one is cut: that is the moment to show while
  // the walk waits to be asked further.
  if (motion.Index > target_) {
    Publish(stock, motion.Index - 1);
    changed_.wait(lock, [&] { return stopping_ || target_ >= motion.Index; });
  }
}

simulation::TCutContinuation PlaybackCut::After(const simulation::TCutMotion& motion,
                                                const simulation::TStock&) {
  std::lock_guard lock(mutex_);
  standsAt_ = motion.Index;
  return stopping_ ? simulation::TCutContinuation::Stop : simulation::TCutContinuation::Continue;
}

void PlaybackCut::Publish(const simulation::TStock& stock, int64_t standsAt) {
  standsAt_ = standsAt;
  published_ = standsAt;
  const auto heights = stock.GetHeights();
  if (heights_.heights.size() != heights.size()) {
    heights_ = GridOf(stock);
    firstChanged_ = 0;
    lastChanged_ = heights_.Rows() - 1;
  } else {
    // Only the rows that differ from what was published before.
    const size_t columns = size_t(heights_.Columns());
    for (int32_t row = 0; row < heights_.Rows(); ++row) {
      const auto from = heights.begin() + std::ptrdiff_t(size_t(row) * columns);
      auto to = heights_.heights.begin() + std::ptrdiff_t(size_t(row) * columns);
      if (std::equal(from, from + std::ptrdiff_t(columns), to)) continue;
      std::copy(from, from + std::ptrdiff_t(columns), to);
      if (firstChanged_ > lastChanged_) {
        firstChanged_ = lastChanged_ = row;
      } else {
        firstChanged_ = std::min(firstChanged_, row);
        lastChanged_ = std::max(lastChanged_, row);
      }
    }
  }
  changed_.notify_all();
}

bool PlaybackCut::Wait(int milliseconds) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [&] { return published_ == target_ || finished_; });
}

bool PlaybackCut::Take(HeightGrid& grid, int32_t& firstRow, int32_t& lastRow) {
  std::lock_guard lock(mutex_);
  if (firstChanged_ > lastChanged_) return false;
  if (grid.heights.size() != heights_.heights.size()) {
    grid = heights_;
  } else {
    const size_t columns = size_t(heights_.Columns());
    std::copy(heights_.heights.begin() + std::ptrdiff_t(size_t(firstChanged_) * columns),
              heights_.heights.begin() + std::ptrdiff_t(size_t(lastChanged_ + 1) * columns),
              grid.heights.begin() + std::ptrdiff_t(size_t(firstChanged_) * columns));
  }
  firstRow = firstChanged_;
  lastRow = lastChanged_;
  firstChanged_ = 0;
  lastChanged_ = -1;
  return true;
}

int64_t PlaybackCut::Published() const {
  std::lock_guard lock(mutex_);
  return published_;
}

std::string PlaybackCut::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace simhost
