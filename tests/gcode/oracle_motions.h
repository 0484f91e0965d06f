// Our motions against rs274's canonical motions: the walk that the oracle
// tests of the G-code reader share.
#pragma once

#include <string>
#include <vector>

#include "gcode/gcode_reader.h"
#include "gcode/motion.h"
#include "support/rs274_run.h"

namespace gcode_test {

// Each of rs274's motions must end where one of ours ends, within the
// tolerance and in order; an arc of theirs may be several of ours, each on
// its circle (in the arc's plane) and turning the same way; a move of
// either side shorter than half the tolerance may be missing on the other.
inline constexpr double kOracleTolerance = 0.001;  // mm
// rs274 prints four decimals of an inch in a program in G20: up to
// 0.00127 mm off on each axis.
inline constexpr double kOracleInchTolerance = 0.0025;  // mm
void ExpectSameMotions(const gcode::TMotionList& ours,
                       const std::vector<host_test::Rs274Motion>& theirs,
                       double tolerance = kOracleTolerance);

// The verdict of a program run by both: when rs274 refused it, ours must
// fail on the same line; when it ran, ours must run with the same motions.
void ExpectSameOutcome(const gcode::TGcodeProgram& ours, const host_test::Rs274Result& theirs,
                       double tolerance = kOracleTolerance);

// Our motions, one a line, for failure messages.
std::string Describe(const gcode::TMotionList& motions);

}  // namespace gcode_test
