// Where a program starts when it gives G92 before its first move: the
// program keeps its own coordinates, as LinuxCNC's run from machine 0 gives
// them. Our own start rule (10 mm above the highest Z, above the first X/Y)
// is used here, not a start at machine 0, and rs274's motions must still be
// ours, in machine coordinates.
#include <string>

#include "gcode_test_support.h"
#include "oracle_motions.h"
#include "support/rs274_run.h"

namespace {

struct TStartCase {
  const char* Name;
  const char* Program;
};

class G92BeforeFirstMoveTest : public testing::TestWithParam<TStartCase> {};

TEST_P(G92BeforeFirstMoveTest, KeepsTheProgramsCoordinates) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = std::string("G21 G17 G90 F100\n") + GetParam().Program + "M2\n";
  SCOPED_TRACE(program);
  const host_test::Rs274Result theirs = host_test::RunRs274(program, {});
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  gcode_test::ExpectSameOutcome(gcode::ReadGcodeProgram(program), theirs);
}

const TStartCase kStartCases[] = {
    // x-trim.ngc's opening: the cut runs from X0, not from the first X.
    {"g92_x0_y0", "G92 X0 Y0\nG0 Z5\nG1 X40 Z-1\nY20\nG0 Z5\nX0 Y0\n"},
    {"g92_moves_the_origin", "G92 X10 Y5\nG0 Z5\nG0 X20 Y5\nG1 Z-1\nX30\nG0 Z5\n"},
    // Only X is named: Y starts above its first Y as before.
    {"g92_x_only", "G92 X-4\nG0 X6 Y7 Z3\nG1 Z-1\nX0\nG0 Z3\n"},
    // Z named too: the tool stands at Z 0 of the machine where G92 says Z2.
    {"g92_z_too", "G92 X0 Y0 Z2\nG0 X5 Y5\nG1 Z-1\nX15\nG0 Z2\n"},
    // A move before G92 on X: X starts above its first X; Y was not moved.
    {"g92_after_a_move_on_x", "G0 X8 Z4\nG92 X0 Y0\nG1 X10 Y3 Z-1\nG0 Z4\n"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, G92BeforeFirstMoveTest, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
