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
    : toolpath_(std::move(toolpath)), request_(request), rapids_(std::move(rapids)) {
  const int64_t motions = int64_t(rapids_.size());
  for (int64_t k = 1; k <= kLandmarks; ++k) {
    const int64_t moment = k * motions / (kLandmarks + 1) - 1;
    // A checkpoint is taken before the motion after it, so none at the end.
    if (moment >= 0 && moment < motions - 1 &&
        (landmarks_.empty() || landmarks_.back() != moment))
      landmarks_.push_back(moment);
  }
}

PlaybackCut::~PlaybackCut() { Stop(); }

void PlaybackCut::CutUpTo(int64_t last) {
  last = std::max<int64_t>(last, -1);
  {
    std::lock_guard lock(mutex_);
    const Checkpoint* nearest = NearestCheckpoint(last);
    const int64_t resumable = nearest != nullptr ? nearest->standsAt : -1;
    // Forward (or here): the walk cuts on from where it stands, unless a
    // checkpoint lies beyond where it is going. The walk may already be
    // cutting any motion up to the target it was given, so only a target
    // at least as far lets it go on; an earlier one, even one beyond where
    // it stands now, needs a new walk, or the walk would pause past the
    // moment asked for and never publish it.
    if (running_ && last >= target_ && resumable <= target_) {
      target_ = last;
      changed_.notify_all();
      return;
    }
    if (!running_ && finished_ && last >= standsAt_) return;
  }
  // Back, or ahead to a checkpoint: a new walk from the nearest one.
  Stop();
  std::lock_guard lock(mutex_);
  target_ = last;
  Start();
}

void PlaybackCut::Start() {
  running_ = true;
  stopping_ = false;
  finished_ = false;
  const Checkpoint* from = NearestCheckpoint(target_);
  resumedFrom_ = from != nullptr ? from->standsAt : -1;
  standsAt_ = resumedFrom_;
  published_ = -2;
  halfWay_ = target_ - resumedFrom_ >= 2 ? resumedFrom_ + (target_ - resumedFrom_) / 2 : -1;
  // The walk reads the checkpoint before it cuts; none is replaced before.
  walker_ = std::thread([this, from] { Walk(from); });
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

void PlaybackCut::Walk(const Checkpoint* from) {
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  simulation::TRunOptions options;
  options.Observer = this;
  options.Rapids = rapids_;
  options.Drawing = simulation::TDrawing::Skip;
  if (from != nullptr) {
    options.FirstCut = from->standsAt + 1;
    options.Prepare = [from](simulation::TStock& stock) {
      if (stock.GetHeights().size() == from->heights.size())
        std::copy(from->heights.begin(), from->heights.end(), stock.MutableHeights());
    };
  }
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
  return motion.Index > target_ || stopping_ || Plans(motion.Index - 1);
}

void PlaybackCut::Before(const simulation::TCutMotion& motion, const simulation::TStock& stock) {
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  if (Plans(motion.Index - 1)) Keep(stock, motion.Index - 1);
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

const PlaybackCut::Checkpoint* PlaybackCut::NearestCheckpoint(int64_t moment) const {
  const Checkpoint* nearest = nullptr;
  for (const Checkpoint& checkpoint : checkpoints_) {
    if (checkpoint.standsAt > moment) break;
    nearest = &checkpoint;
  }
  return nearest;
}

bool PlaybackCut::Plans(int64_t moment) const {
  if (moment < 0) return false;
  if (moment == halfWay_) return true;
  if (!std::binary_search(landmarks_.begin(), landmarks_.end(), moment)) return false;
  return std::none_of(checkpoints_.begin(), checkpoints_.end(),
                      [&](const Checkpoint& kept) { return kept.standsAt == moment; });
}

void PlaybackCut::Keep(const simulation::TStock& stock, int64_t moment) {
  const bool landmark = std::binary_search(landmarks_.begin(), landmarks_.end(), moment);
  if (moment == halfWay_) halfWay_ = -1;
  // The half-way checkpoint of an earlier walk makes room for this one.
  if (!landmark)
    std::erase_if(checkpoints_, [](const Checkpoint& kept) { return !kept.landmark; });
  // Equal moments hold equal heights: a landmark also taken half way is kept once.
  if (std::any_of(checkpoints_.begin(), checkpoints_.end(),
                  [&](const Checkpoint& kept) { return kept.standsAt == moment; }))
    return;
  Checkpoint kept;
  kept.standsAt = moment;
  kept.landmark = landmark;
  kept.heights.assign(stock.GetHeights().begin(), stock.GetHeights().end());
  const auto at = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                               [&](const Checkpoint& other) { return other.standsAt > moment; });
  checkpoints_.insert(at, std::move(kept));
}

std::vector<int64_t> PlaybackCut::Checkpoints() const {
  std::lock_guard lock(mutex_);
  std::vector<int64_t> moments;
  for (const Checkpoint& checkpoint : checkpoints_) moments.push_back(checkpoint.standsAt);
  return moments;
}

int64_t PlaybackCut::ResumedFrom() const {
  std::lock_guard lock(mutex_);
  return resumedFrom_;
}

}  // namespace simhost
