// The one hook into the driver's walk. Whatever watches a cut (the rapid
// check, the per-sample line record, collision and air-cut measures, a
// playback that cuts up to a motion) is an observer of that walk: it is
// shown every motion, with its index and its rapid or feed flag, and for
// the motions it watches it sees the heights before and after the motion
// is cut. Nothing here knows where the motions came from; which motions are
// rapids is the caller's record.
//
// Cost: a motion nobody watches is cut in the walk's batches, on all
// threads. A watched motion is cut on its own: the walk first finishes
// every cut before it, so an observer should watch only the motions it
// must (a cheap Watches) and read only the samples the motion can reach
// (MotionReach).
#pragma once

#include <cstdint>
#include <vector>

#include "shared/geometry_types.h"

namespace simulation {

class TStock;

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

class TCutObserver {
 public:
  virtual ~TCutObserver() = default;
  // Called for every motion, in walk order, before it is cut. True asks
  // for Before and After around it.
  virtual bool Watches(const TCutMotion& motion) = 0;
  // The stock as every earlier motion left it; the motion is not yet cut.
  virtual void Before(const TCutMotion& motion, const TStock& stock) = 0;
  // The stock with the motion cut. Stop ends the walk here: no later
  // motion is cut, and the stock is handed on as it stands.
  virtual TCutContinuation After(const TCutMotion& motion, const TStock& stock) = 0;
};

// Several observers on one walk: a motion is watched when any of them
// watches it, each sees Before and After of the motions it watches, and the
// walk stops after a motion when any of them asks.
class TCutObservers final : public TCutObserver {
 public:
  // Null is ignored; the observers must outlive the walk.
  void Add(TCutObserver* observer);
  bool Empty() const { return observers_.empty(); }

  bool Watches(const TCutMotion& motion) override;
  void Before(const TCutMotion& motion, const TStock& stock) override;
  TCutContinuation After(const TCutMotion& motion, const TStock& stock) override;

 private:
  std::vector<TCutObserver*> observers_;
  std::vector<bool> watching_;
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
