// Our motions against rs274's canonical motions: the walk that the oracle
// tests of the G-code reader share.
#pragma once

#include <string>
#include <vector>

#include "gcode/motion.h"
#include "support/rs274_run.h"

namespace gcode_test {

// Each of rs274's motions must end where one of ours ends, within
// 0.001 mm and in order; an arc of theirs may be several of ours, each on
// its circle and turning the same way; a move of theirs shorter than the
// tolerance may be missing from ours.
void ExpectSameMotions(const gcode::TMotionList& ours,
                       const std::vector<host_test::Rs274Motion>& theirs);

// Our motions, one a line, for failure messages.
std::string Describe(const gcode::TMotionList& motions);

}  // namespace gcode_test
