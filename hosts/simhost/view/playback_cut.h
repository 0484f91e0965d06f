// The stock of a moment of the run, cut by the driver's own walk on a thread
// of its own. The walk is an observer's (cut_observer.h): it pauses before
// the first motion past the moment asked for and publishes the heights as
// they stand, so that going forward it cuts on from where it stands. A
// moment before the one it stands at starts the walk again from the nearest
// earlier checkpoint (a copy of the heights the walk kept on its way; the
// raw stock when there is none) and runs it, batched on all threads, up to
// that moment, so that the heights at any moment are those of a run that
// stops there.
//
// Checkpoints take at most kCheckpoints grids: kLandmarks spread evenly
// over the run, kept once passed, and one that each new walk takes half way
// between where it resumes and where it is going, so that stepping back
// again and again re-cuts less and less.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "height_grid.h"
#include "simulation/cut_observer.h"
#include "simulation/driver.h"

namespace simhost {

class PlaybackCut : private simulation::TCutObserver {
 public:
  static constexpr int kLandmarks = 3;
  static constexpr int kCheckpoints = kLandmarks + 1;

  // toolpath: the stream file (it must stay while the cut lives); rapids:
  // the walk's rapid record.
  PlaybackCut(std::string toolpath, simulation::TSimulationRequest request,
              std::vector<bool> rapids);
  // Ends the walk.
  ~PlaybackCut() override;
  PlaybackCut(const PlaybackCut&) = delete;
  PlaybackCut& operator=(const PlaybackCut&) = delete;

  // Asks for the stock with every motion up to `last` cut (-1: the raw
  // stock). Returns at once; the walk gets there on its thread.
  void CutUpTo(int64_t last);
  // Waits until the stock asked for is published (or the walk has ended),
  // at most that long; false on a timeout.
  bool Wait(int milliseconds);
  // The heights published since the last call, copied into grid (which
  // has the stock's size, or is made so); the rows that changed. False
  // when nothing changed.
  bool Take(HeightGrid& grid, int32_t& firstRow, int32_t& lastRow);
  // The moment the published heights stand at: every motion up to it is
  // cut; -2 while nothing is published.
  int64_t Published() const;
  // A message when the walk failed (a stream read error); empty otherwise.
  std::string Failure() const;
  // The moments of the checkpoints kept, in order.
  std::vector<int64_t> Checkpoints() const;
  // The moment the current walk resumed from: -1 for the raw stock.
  int64_t ResumedFrom() const;

 private:
  bool Watches(const simulation::TCutMotion& motion) override;
  void Before(const simulation::TCutMotion& motion, const simulation::TStock& stock) override;
  simulation::TCutContinuation After(const simulation::TCutMotion& motion,
                                     const simulation::TStock& stock) override;
  struct Checkpoint {
    int64_t standsAt = -1;  // every motion up to it is cut
    std::vector<float> heights;
    bool landmark = false;
  };

  // Called with the lock held.
  void Start();
  void Stop();
  void Walk(const Checkpoint* from);
  // Called with the lock held, while the walk is paused or finished.
  void Publish(const simulation::TStock& stock, int64_t standsAt);
  // The checkpoint nearest before or at `moment`; null for none.
  const Checkpoint* NearestCheckpoint(int64_t moment) const;
  // Called with the lock held: whether the walk keeps the heights after
  // `moment` as a checkpoint, and keeps them.
  bool Plans(int64_t moment) const;
  void Keep(const simulation::TStock& stock, int64_t moment);

  const std::string toolpath_;
  const simulation::TSimulationRequest request_;
  const std::vector<bool> rapids_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::thread walker_;
  bool running_ = false;
  bool stopping_ = false;
  bool finished_ = false;
  int64_t target_ = -1;
  // Where the walk stands: every motion up to it is cut.
  int64_t standsAt_ = -1;
  int64_t published_ = -2;
  HeightGrid heights_;
  int32_t firstChanged_ = 0, lastChanged_ = -1;
  std::string failure_;
  // Ordered by moment; a walk reads the one it resumes from before it
  // cuts, and only Keep, on the walk's thread, changes them.
  std::vector<Checkpoint> checkpoints_;
  std::vector<int64_t> landmarks_;
  int64_t halfWay_ = -1;  // the moment this walk keeps on its way; -1 none
  int64_t resumedFrom_ = -1;
};

}  // namespace simhost
