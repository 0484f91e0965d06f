// The one hook into the driver's walk. Whatever watches a cut (the rapid
// check, collision and air-cut measures, a playback that cuts up to a
// motion) is an observer of that walk: it is shown every motion, with its
// index and its rapid or feed flag, and it may watch a motion in one of two
// ways.
//
// - It may *measure* it (Measures, then Measured): the cut works out what
//   the observer needs of the motion while it cuts, in the walk's batches on
//   all threads, and hands it over in walk order once the batch is cut: how
//   deep and how much the motion cut into the stock as the previous motions
//   left it, and how far that stock stood into cylinders along its path
//   (TMotionFigures). The figures are the same on every thread count.
// - It may *stop at* it (Watches, then Before and After): the walk finishes
//   every cut before the motion, shows the whole stock before and after it,
//   and may end there. A motion watched so is cut on its own, after the
//   cuts before it are done, so an observer should stop only where it must
//   (a playback that pauses, a test that copies the heights) and read only
//   the samples the motion can reach (MotionReach).
//
// Nothing here knows where the motions came from; which motions are rapids
// is the caller's record.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "shared/geometry_types.h"

namespace simulation {

class TStock;
class TToolGeometry;

// One motion of the walk: an entity of the galaxy that the driver cuts (a
// line or an arc; the arc's chords are one motion).
struct TCutMotion {
  // The entity's place in the walk, from 0: every entity of every group,
  // in the order objects::WalkEntities visits them, also those the driver
  // does not cut (five-axis lines, circles, points that are not finite).
  int64_t Index = 0;
  // The caller's record says this motion is a rapid (a traverse); false
  // for motions past the end of the record.
  bool Rapid = false;
  // The entity's end points. The driver cuts a line from End back to
  // Start (a program's motion From -> To is the line Start = From, End =
  // To), an arc along its chords from Start to End.
  shared::TPoint3F Start;
  shared::TPoint3F End;
  // The box of the tool tip's travel: of Start and End for a line, of
  // every chord for an arc.
  shared::TPoint3F Low;
  shared::TPoint3F High;
  bool Arc = false;
  // The arc's bulge (objects::TCommonArc::Bulge); 0 for a line.
  float Bulge = 0;
  // False for an entity the driver does not cut.
  bool Cut = false;
};

// Whether the walk goes on after a watched motion.
enum class TCutContinuation { Continue, Stop };

// What a measuring observer may read of the cut when it is asked about a
// motion: the grid and the tool of the motion's group (null before the
// first), not the heights, which stand somewhere behind the walk.
struct TCutSetting {
  const TToolGeometry* Tool = nullptr;
  double Cell = 0;
  shared::TPoint3D StockMin;
  shared::TPoint3D StockMax;
};

// Cylinders swept along the tool tip's path whose clearance from the stock
// as the previous motions left it is measured: each of Radius around the
// path in plan, from Lift above the tip upward. Stock standing into one
// by no more than Threshold does not count.
struct TClearance {
  double Radius = 0;
  double Lift = 0;
};
struct TClearanceProbe {
  // The tip's path, a polyline of at least two points (an arc's true path,
  // finer than its chords, is the observer's to give).
  std::vector<shared::TPoint3D> Path;
  std::vector<TClearance> Cylinders;
  double Threshold = 0;
};

// Where the stock stood deepest into one cylinder along one piece of the
// path: Depth above the cylinder's lower face at the sample (X, Y), the
// first such sample in row order among the deepest; 0 when no sample stood
// in by more than the threshold.
struct TClearanceDepth {
  double Depth = 0;
  double X = 0, Y = 0;
};

// What one motion did, measured against the stock as the motions before it
// left it.
struct TMotionFigures {
  // The most any sample was lowered, in mm (0 when none was), and that
  // sample: the first in row order among the deepest.
  double Deepest = 0;
  double DeepestX = 0, DeepestY = 0;
  // The sum of every sample's lowering, in mm (times the cell squared: the
  // volume). Summed exactly to 2^-64 mm, so that no order of the sum shows.
  double Removed = 0;
  // Per probe asked for, in order: per cylinder, per piece of the path
  // (cylinder after cylinder).
  std::vector<std::vector<TClearanceDepth>> Clearances;
};

class TCutObserver {
 public:
  virtual ~TCutObserver() = default;

  // Measuring. Called for every motion that the driver cuts, in walk
  // order, before it is cut; true asks for its figures, and probes may be
  // appended for the clearances to measure.
  virtual bool Measures(const TCutMotion& motion, const TCutSetting& setting,
                        std::vector<TClearanceProbe>& probes) {
    static_cast<void>(motion), static_cast<void>(setting), static_cast<void>(probes);
    return false;
  }
  // The figures of a motion it measures, in walk order, on the walk's
  // thread, once the motion is cut (the walk may be further on by then).
  // The probes' results are those of the probes it appended.
  virtual void Measured(const TCutMotion& motion, const TMotionFigures& figures) {
    static_cast<void>(motion), static_cast<void>(figures);
  }

  // Stopping. Called for every motion, in walk order, before it is cut.
  // True asks for Before and After around it.
  virtual bool Watches(const TCutMotion& motion) {
    static_cast<void>(motion);
    return false;
  }
  // The stock as every earlier motion left it; the motion is not yet cut.
  virtual void Before(const TCutMotion& motion, const TStock& stock) {
    static_cast<void>(motion), static_cast<void>(stock);
  }
  // The stock with the motion cut. Stop ends the walk here: no later
  // motion is cut, and the stock is handed on as it stands.
  virtual TCutContinuation After(const TCutMotion& motion, const TStock& stock) {
    static_cast<void>(motion), static_cast<void>(stock);
    return TCutContinuation::Continue;
  }
};

// Several observers on one walk: a motion is measured or watched when any
// of them asks, each sees the figures (with the results of its own probes)
// and the Before and After of the motions it asked for, and the walk stops
// after a motion when any of them asks.
class TCutObservers final : public TCutObserver {
 public:
  // Null is ignored; the observers must outlive the walk.
  void Add(TCutObserver* observer);
  bool Empty() const { return observers_.empty(); }

  bool Measures(const TCutMotion& motion, const TCutSetting& setting,
                std::vector<TClearanceProbe>& probes) override;
  void Measured(const TCutMotion& motion, const TMotionFigures& figures) override;
  bool Watches(const TCutMotion& motion) override;
  void Before(const TCutMotion& motion, const TStock& stock) override;
  TCutContinuation After(const TCutMotion& motion, const TStock& stock) override;

 private:
  std::vector<TCutObserver*> observers_;
  std::vector<bool> watching_;
  // Per motion measured and not yet handed over, in walk order: per
  // observer, -1 when it does not measure it, else how many probes it gave.
  std::deque<std::vector<int32_t>> measuring_;
};

// A rectangle of samples, columns FirstColumn..LastColumn and rows
// FirstRow..LastRow inclusive; empty when a last lies below its first.
struct TSampleWindow {
  int32_t FirstColumn = 0, LastColumn = -1;
  int32_t FirstRow = 0, LastRow = -1;
  bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
  int64_t Count() const {
    return Empty() ? 0 : int64_t(LastColumn - FirstColumn + 1) * int64_t(LastRow - FirstRow + 1);
  }
};
// The samples that a motion of the stock's current tool can lower: those
// within the tool's radius and a cell of its travel's box.
TSampleWindow MotionReach(const TStock& stock, const TCutMotion& motion);

// The heights of a window, row by row, x fastest.
std::vector<float> WindowHeights(const TStock& stock, const TSampleWindow& window);

}  // namespace simulation
