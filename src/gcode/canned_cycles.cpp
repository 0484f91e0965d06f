#include "gcode/canned_cycles.h"

namespace gcode {

namespace {

enum class TMove { Rapid, Feed };

class TCycleMover {
 public:
  TCycleMover(const TCannedCycle& cycle, TPoint3D& tip, TMotionSink& sink,
              const TMoveSource& source)
      : cycle_(cycle), tip_(tip), sink_(sink), source_(source) {}

  // To the height along the normal (program coordinates).
  void MoveTo(double height, TMove move) {
    TPoint3D to = tip_;
    Coordinate(to, cycle_.Axes.Normal) = height + cycle_.WorkOffset[size_t(cycle_.Axes.Normal)];
    Go(to, move);
  }

  void Go(const TPoint3D& to, TMove move) {
    if (move == TMove::Rapid) {
      sink_.Traverse(to, source_);
    } else {
      sink_.Feed(to, source_);
    }
    tip_ = to;
  }

  void Dwell(double seconds) { sink_.Dwell(seconds, source_); }

 private:
  const TCannedCycle& cycle_;
  TPoint3D& tip_;
  TMotionSink& sink_;
  const TMoveSource& source_;
};

void Drill(const TCannedCycle& c, TCycleMover& mover) {
  const double r = c.R, q = c.Peck;
  switch (c.Code) {
    case kG73:
      // Chip breaking: a short back-off after each peck.
      for (double peck = 1; peck <= kMaxPecks && r - peck * q > c.Bottom; ++peck) {
        mover.MoveTo(r - peck * q, TMove::Feed);
        mover.MoveTo(r - peck * q + kPeckClearance, TMove::Rapid);
      }
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.MoveTo(c.Clear, TMove::Rapid);
      return;
    case kG83:
      // Deep holes: out to R after each peck, then back to just above it.
      for (double peck = 1; peck <= kMaxPecks && r - peck * q > c.Bottom; ++peck) {
        mover.MoveTo(r - peck * q, TMove::Feed);
        mover.MoveTo(r, TMove::Rapid);
        mover.MoveTo(r - peck * q + kPeckClearance, TMove::Rapid);
      }
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.MoveTo(c.Clear, TMove::Rapid);
      return;
    case kG85:
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.MoveTo(r, TMove::Feed);
      mover.MoveTo(c.Clear, TMove::Rapid);
      return;
    case kG82:
    case kG86:
      // A dwell at the bottom (for G86 the spindle stops), then out at rapid.
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.Dwell(c.DwellSeconds);
      mover.MoveTo(c.Clear, TMove::Rapid);
      return;
    case kG74:
    case kG84:
    case kG89:
      // A dwell at the bottom (for the taps the spindle reverses), then out at feed.
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.Dwell(c.DwellSeconds);
      mover.MoveTo(c.Clear, TMove::Feed);
      return;
    default:  // G81
      mover.MoveTo(c.Bottom, TMove::Feed);
      mover.MoveTo(c.Clear, TMove::Rapid);
      return;
  }
}

}  // namespace

void MoveCannedCycle(const TCannedCycle& cycle, TPoint3D& tip, TMotionSink& sink,
                     const TMoveSource& source) {
  TCycleMover mover(cycle, tip, sink, source);
  const int n = cycle.Axes.Normal;
  // As LinuxCNC: up to R first when the run of cycles began below it; the
  // first hole is reached at the height the tool stands if that is above R,
  // otherwise, as every later one, at the clear height.
  double height = Coordinate(tip, n) - cycle.WorkOffset[size_t(n)];
  if (cycle.InitialLevel < cycle.R) {
    mover.MoveTo(cycle.R, TMove::Rapid);
    height = cycle.R;
  }
  for (int64_t pass = 0; pass < cycle.Repeats; ++pass) {
    // The hole position: absolute, or one increment further each repeat.
    TPoint3D hole = tip;
    const std::optional<double> words[2] = {cycle.First, cycle.Second};
    const int axes[2] = {cycle.Axes.First, cycle.Axes.Second};
    for (int i = 0; i < 2; ++i) {
      if (!words[i]) continue;
      double& coordinate = Coordinate(hole, axes[i]);
      coordinate = cycle.Distance == TDistanceMode::Incremental
                       ? coordinate + *words[i]
                       : *words[i] + cycle.WorkOffset[size_t(axes[i])];
    }
    if (pass > 0 || height <= cycle.R)
      Coordinate(hole, n) = cycle.Clear + cycle.WorkOffset[size_t(n)];
    mover.Go(hole, TMove::Rapid);
    mover.MoveTo(cycle.R, TMove::Rapid);
    Drill(cycle, mover);
  }
}

}  // namespace gcode
