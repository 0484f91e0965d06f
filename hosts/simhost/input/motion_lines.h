// The line of every motion of the walk, as a user names it: the program line
// of a G-code program's motion, or the entity number (from 1, in the order
// the entities are cut) of a toolpath stream's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gcode/gcode_reader.h"
#include "simulation/line_record.h"
#include "verify/cut_watch.h"

namespace simhost {

class MotionLines {
 public:
  // A program's motions; an empty program (a stream's input) numbers the
  // entities instead.
  explicit MotionLines(const gcode::TGcodeProgram& program);

  int32_t Line(uint32_t motion) const;
  // The rapid flags by motion, for the walk's observers.
  std::vector<bool> Rapids() const;
  // The line of every sample of the record, 0 where no motion reached it.
  std::vector<int32_t> SampleLines(const simulation::TLineRecord& record) const;
  // Each motion's line, tool, time and bulge for the watch of the cut;
  // empty for a stream, whose motions it then numbers itself.
  std::vector<verify::TMotionFacts> Facts() const;

 private:
  const gcode::TGcodeProgram& program_;
  std::span<const gcode::TEntityOrigin> origins_;
};

}  // namespace simhost
