// Where the interpreter sends the tool's motions: a traverse (G0), a feed
// (G1 and the feed moves of cycles), an arc and a dwell, each with the block
// and the machine state it came from. The interpreter keeps its own position
// and hands each motion only its end; a sink that changes the path (cutter
// compensation) sits between the interpreter and the recorder and passes
// its own motions on.
//
// TMotionRecorder is the last sink: it keeps the motions as the simulation
// cuts them, and owns the totals, the limits and the order of the tools.
#pragma once

#include <cstdint>
#include <vector>

#include "gcode/arc_geometry.h"
#include "gcode/modal_state.h"
#include "gcode/motion.h"

namespace gcode {

inline constexpr size_t kMaxMotions = 10'000'000;
inline constexpr double kMaxCoordinate = 1e9;   // mm; a motion beyond it is an error
inline constexpr double kArcTolerance = 0.005;  // mm, from a line that follows an arc to the arc

struct TFeedRate {
  TFeedMode Mode = TFeedMode::UnitsPerMinute;
  double Rate = 0;     // mm/min, mm per revolution, or 1/min in inverse time
  double Spindle = 0;  // rev/min
};

// The block a motion comes from and the state it runs in.
struct TMoveSource {
  int32_t Line = 0;  // 1-based program line
  int32_t Tool = 0;  // in the spindle
  TFeedRate Feed;
};

// False when a coordinate is not finite or beyond kMaxCoordinate.
bool InRange(const TPoint3D& p);

class TMotionSink {
 public:
  virtual ~TMotionSink() = default;
  // Each raises EGcodeError on the source's line when the motion cannot be made.
  virtual void Traverse(const TPoint3D& to, const TMoveSource& source) = 0;
  virtual void Feed(const TPoint3D& to, const TMoveSource& source) = 0;
  // From arc.Start (where the last motion ended) to arc.End.
  virtual void Arc(const TArcPath& arc, const TMoveSource& source) = 0;
  virtual void Dwell(double seconds, const TMoveSource& source) = 0;
};

// An arc in the XY plane at one height becomes arc motions of at most half
// a turn each (a bulge stays finite); a helix or an arc in the XZ or YZ
// plane becomes straight feed lines within kArcTolerance of the true path,
// since the simulation cuts an arc at its start height.
class TMotionRecorder final : public TMotionSink {
 public:
  explicit TMotionRecorder(const TPoint3D& start) : position_(start), motions_(start) {}

  void Traverse(const TPoint3D& to, const TMoveSource& source) override;
  void Feed(const TPoint3D& to, const TMoveSource& source) override;
  void Arc(const TArcPath& arc, const TMoveSource& source) override;
  void Dwell(double seconds, const TMoveSource& source) override;

  const TMotionList& Motions() const { return motions_; }
  TMotionList TakeMotions() { return std::move(motions_); }
  // Lengths, feed time and dwells; Blocks is the interpreter's to count.
  const TRunTotals& Totals() const { return totals_; }
  // Tool numbers in the order of their first motion.
  const std::vector<int32_t>& ToolsInOrder() const { return toolsInOrder_; }

 private:
  enum class TMoveKind { Rapid, Cut };

  void AddLine(const TPoint3D& to, TMoveKind kind, const TMoveSource& source);
  void AddArcPiece(const TPoint3D& to, const TArcShape& shape, const TMoveSource& source);
  // The record of a motion to to, after the checks every motion passes.
  TMotionRecord Record(const TPoint3D& to, const TMoveSource& source);
  // Adds the feed's time to the totals and returns it.
  double CountFeed(double length, const TFeedRate& feed);
  // The arc as the motions that follow it: bulged pieces in the XY plane,
  // else short lines.
  void AddArcPieces(const TArcPath& arc, const TMoveSource& source);

  TPoint3D position_;
  TMotionList motions_;
  TRunTotals totals_;
  std::vector<int32_t> toolsInOrder_;
};

}  // namespace gcode
