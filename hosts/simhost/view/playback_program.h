// The run of a G-code program as the viewer plays it: its motions in the
// order the driver's walk cuts them (the galaxy has one group per tool, in
// the order of first use, each with that tool's motions in program order),
// each with its program line and its place in the run time: feeds at their
// feeds, rapids at the rapid rate. A moment of the run is "every motion up
// to this one is cut".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gcode/gcode_reader.h"

namespace simhost {

struct PlaybackMotion {
  int32_t line = 0;
  int32_t tool = 0;
  bool rapid = false;
  bool arc = false;
  gcode::TPoint3D from;
  gcode::TPoint3D to;
  double bulge = 0;
  double start = 0;  // seconds into the run when it begins
  double end = 0;    // and when it ends
};

// A tool as drawn: its cutting diameter and the height of its flutes.
struct PlaybackTool {
  int32_t number = 0;
  double diameter = 0;
  double fluteHeight = 0;  // the cutting height H
  double corner = 0;       // C
  double angle = 0;        // A, degrees from the axis
};

// The points of a motion's path: its two ends for a line, points along the
// arc (in the XY plane, z going evenly from end to end) for an arc.
std::vector<gcode::TPoint3D> PathOf(const PlaybackMotion& motion);

class PlaybackProgram {
 public:
  PlaybackProgram() = default;
  // The motions of the program (read without error) in walk order, timed
  // with rapids at rapidRate mm/min.
  PlaybackProgram(const gcode::TGcodeProgram& program, double rapidRate);

  const std::vector<PlaybackMotion>& Motions() const { return motions_; }
  // The tool of that number (a tool of no size when the program has none).
  PlaybackTool ToolOf(int32_t number) const;
  // The tool in the spindle at that many seconds into the run.
  PlaybackTool ToolAtTime(double seconds) const;
  int64_t Count() const { return int64_t(motions_.size()); }
  bool Empty() const { return motions_.empty(); }
  double Seconds() const { return motions_.empty() ? 0 : motions_.back().end; }
  // The walk's rapid record, for the driver's observer.
  std::vector<bool> Rapids() const;

  // The last motion wholly done at that many seconds into the run; -1
  // before the first ends.
  int64_t LastDoneAt(double seconds) const;
  // The moment at which the last motion of that program line ends; -1
  // when the line made no motion.
  int64_t LastOfLine(int32_t line) const;
  // The moment "fraction of the run time" (0..1).
  int64_t AtFraction(double fraction) const;
  // Where the tool tip stands at that many seconds into the run.
  gcode::TPoint3D ToolAt(double seconds) const;

 private:
  std::vector<PlaybackMotion> motions_;
  std::vector<PlaybackTool> tools_;
};

}  // namespace simhost
