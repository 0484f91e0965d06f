// Cutter radius compensation against LinuxCNC: every program of the table
// runs through our reader and through rs274 with the same tools, and every
// canonical motion's end must be one of ours within 0.001 mm, in order,
// with the arcs' pieces on rs274's circle; a program rs274 refuses must fail
// here on the same line. Hand-worked cases follow for what needs no oracle.
#include <cmath>
#include <string>
#include <vector>

#include "gcode_test_support.h"
#include "oracle_motions.h"
#include "support/program_run.h"
#include "support/rs274_run.h"

namespace {

// The tools both interpreters are given: T1 6 mm, T2 10 mm, T3 1 mm.
const std::vector<host_test::Rs274Tool> kTools = {{1, 6.0}, {2, 10.0}, {3, 1.0}};

gcode::TToolChoices OurTools() {
  gcode::TToolChoices choices;
  for (const host_test::Rs274Tool& tool : kTools) {
    gcode::TToolShape shape;
    shape.D = tool.diameterMm;
    choices.ByNumber[tool.number] = shape;
  }
  return choices;
}

struct TOracleCase {
  const char* Name;
  const char* Program;  // after "G21 G17 G90 F100 T1 M6"
};


class CompensationOracleTest : public testing::TestWithParam<TOracleCase> {};

TEST_P(CompensationOracleTest, AgreesWithLinuxCnc) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = std::string("G21 G17 G90 F100 T1 M6\n") + GetParam().Program + "M2\n";
  SCOPED_TRACE(program);
  const host_test::Rs274Result theirs = host_test::RunRs274(program, kTools);
  ASSERT_FALSE(theirs.timedOut);
  // The table's error cases are named so; rs274 must refuse them too.
  const bool refused = std::string(GetParam().Name).starts_with("error_");
  ASSERT_EQ(theirs.status != 0, refused) << theirs.err;
  gcode_test::ExpectSameOutcome(gcode_test::Run(program, OurTools()), theirs);
}

// A part 40 x 30 with its corner at the origin, cut from a start outside it.
const TOracleCase kOracleCases[] = {
    // Both sides around the outside: left going clockwise, right going counter-clockwise.
    {"outside_left_clockwise",
     "G0 X-15 Y-15 Z5\nG1 Z-1\nG41 X0 Y0\nY30\nX40\nY0\nX0\nG40 X-15 Y-15\nG0 Z5\n"},
    {"outside_right_counterclockwise",
     "G0 X-15 Y-15 Z5\nG1 Z-1\nG42 X0 Y0\nX40\nY30\nX0\nY0\nG40 X-15 Y-15\nG0 Z5\n"},
    // The inside of a pocket: every corner concave.
    {"pocket_left_counterclockwise",
     "G0 X20 Y15\nG1 Z-1\nG41 X40 Y10\nY30\nX0\nY0\nX40\nY10\nG40 X20 Y15\n"},
    {"pocket_right_clockwise",
     "G0 X20 Y15\nG1 Z-1\nG42 X0 Y20\nY30\nX40\nY0\nX0\nY20\nG40 X20 Y15\n"},
    // The entry into a line along +X from each quadrant, on both sides.
    {"entry_quadrant_1_left", "G0 X10 Y10\nG41 G1 X0 Y0\nX20\nY20\nG40 X30 Y30\n"},
    {"entry_quadrant_2_left", "G0 X-10 Y10\nG41 G1 X0 Y0\nX20\nY20\nG40 X30 Y30\n"},
    {"entry_quadrant_3_left", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nY20\nG40 X30 Y30\n"},
    {"entry_quadrant_4_left", "G0 X10 Y-10\nG41 G1 X0 Y0\nX20\nY20\nG40 X30 Y30\n"},
    {"entry_quadrant_1_right", "G0 X10 Y10\nG42 G1 X0 Y0\nX20\nY-20\nG40 X30 Y-30\n"},
    {"entry_quadrant_2_right", "G0 X-10 Y10\nG42 G1 X0 Y0\nX20\nY-20\nG40 X30 Y-30\n"},
    {"entry_quadrant_3_right", "G0 X-10 Y-10\nG42 G1 X0 Y0\nX20\nY-20\nG40 X30 Y-30\n"},
    {"entry_quadrant_4_right", "G0 X10 Y-10\nG42 G1 X0 Y0\nX20\nY-20\nG40 X30 Y-30\n"},
    // A tool change after G40 takes the compensated point as the programmed
    // one: the Z move keeps its XY, the next X step starts from there
    // (LinuxCNC's useful-subroutines.ngc); without one the move goes back.
    {"tool_change_after_g40",
     "G0 X0 Y-10 Z5\nG41 G1 X0 Y0\nX20\nG40\nM6\nG0 Z10\nG91 G0 X1\nG90 G0 X30 Y30\n"},
    {"m61_after_g40", "G0 X0 Y-10 Z5\nG41 G1 X0 Y0\nX20\nG40\nM61 Q1\nG0 Z10\nG0 X30 Y30\n"},
    {"no_tool_change_after_g40", "G0 X0 Y-10 Z5\nG41 G1 X0 Y0\nX20\nG40\nG0 Z10\nG0 X30 Y30\n"},
    {"entry_arc_outside", "G0 X0 Y-10\nG41 G2 X10 Y0 I0 J10\nG1 Y20\nG40 X0 Y30\n"},
    {"entry_arc_inside", "G0 X0 Y-20\nG41 G3 X20 Y0 I0 J20\nG1 Y20\nG40 X30 Y30\n"},
    {"entry_rapid_then_convex_rapid", "G41 G0 X10 Y0\nY-10\nG1 X20\nG40 G0 X30 Y0\n"},
    // Corners of lines and arcs.
    {"line_arc_convex",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nY10\nG2 X10 Y20 I10 J0\nG1 X20\nG40 X30 Y30\n"},
    {"line_arc_concave",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG3 X20 Y20 I0 J10\nG1 X0\nG40 X-10 Y30\n"},
    {"line_arc_corner_convex",
     "G0 X-10 Y-10\nG42 G1 X0 Y0\nX20\nG3 X30 Y10 I0 J10\nG1 Y20\nG40 X40 Y30\n"},
    {"arc_line_convex", "G0 X-10 Y0\nG41 G1 X0 Y0\nG2 X20 Y0 I10 J0\nG1 Y-20\nG40 X30 Y-30\n"},
    {"arc_line_concave", "G0 X-10 Y0\nG41 G1 X0 Y0\nG3 X20 Y0 I10 J0\nG1 Y20\nG40 X30 Y30\n"},
    {"arc_arc_convex",
     "G0 X-10 Y0\nG41 G1 X0 Y0\nG2 X20 Y0 I10 J0\nG2 X40 Y0 I10 J0\nG40 G1 X50 Y-10\n"},
    {"arc_arc_concave",
     "G0 X-10 Y0\nG41 G1 X0 Y0\nG3 X20 Y0 I10 J0\nG3 X40 Y0 I10 J0\nG40 G1 X50 Y10\n"},
    {"arc_arc_concave_inside",
     "G0 X-10 Y0\nG42 G1 X0 Y0\nG3 X20 Y0 I10 J0\nG3 X40 Y0 I10 J0\nG40 G1 X50 Y10\n"},
    {"arc_line_concave_outside",
     "G0 X-10 Y0\nG42 G1 X0 Y0\nG3 X8 Y0 I4 J0\nG1 X16 Y-1\nG40 X20 Y-10\n"},
    // Corners that turn by a few degrees only: just beyond the tolerance
    // that makes a corner, and just within it.
    {"slight_convex_corners",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nX40 Y-1.2\nX60 Y-3.3\nX80 Y-6.0\nG40 X90 Y-10\n"},
    {"slight_concave_corners",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nX40 Y1.2\nX60 Y3.3\nX80 Y6.0\nG40 X90 Y10\n"},
    {"slight_line_arc_corner",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG2 X40 Y-1 R200\nG40 G1 X50 Y-10\n"},
    {"right_corners_mixed",
     "G0 X-10 Y0\nG42 G1 X0 Y0\nG2 X20 Y0 R10\nG1 X30 Y-10\nG3 X40 Y0 R10\nG1 Y20\nG40 X30 Y30\n"},
    // Tangent arcs: into and out of lines, an S of two arcs, the top of an "m".
    {"tangent_line_arc_line",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG3 X30 Y10 I0 J10\nG1 Y30\nG40 X40 Y40\n"},
    {"tangent_s_curve",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX10\nG3 X20 Y10 I0 J10\nG2 X30 Y20 I10 J0\nG1 X40\nG40 X50 "
     "Y30\n"},
    {"tangent_m_top",
     "G0 X-10 Y0\nG42 G1 X0 Y0\nG2 X20 Y0 I10 J0\nG2 X40 Y0 I10 J0\nG40 G1 X50 Y-10\n"},
    {"tangent_h_shape", "G0 X30 Y-10\nG42 G1 X30 Y0\nG3 X10 Y0 I-10 J0\nG1 Y30\nG40 X0 Y40\n"},
    // A full-circle pocket wall, with a 10 mm tool.
    {"full_circle_pocket_wall",
     "T2 M6\nG0 X0 Y0\nG1 Z-1\nG41 X20 Y0\nG3 X20 Y0 I-20 J0\nG40 G1 X0 Y0\n"},
    {"full_circle_boss_outside",
     "G0 X40 Y0\nG1 Z-1\nG42 X20 Y0\nG3 X20 Y0 I-20 J0\nG40 G1 X40 Y0\n"},
    // What passes through: Z-only moves, dwells and words at a corner, sub calls and loops.
    {"z_moves_at_concave_corner",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nZ2\nG4 P0.5\nZ-1\nY20\nG40 X30 Y30\n"},
    {"z_moves_at_convex_corner",
     "G0 X-10 Y10\nG41 G1 X0 Y0\nX20\nZ2\nS1000 M3 F50\nZ-1\nY-20\nG40 X30 Y-30\n"},
    {"helix_under_compensation",
     "G0 X-10 Y0\nG41 G1 X0 Y0\nG2 X20 Y0 I10 J0 Z-2\nG1 Y-20\nG40 X30 Y-30\n"},
    {"subroutine_corners",
     "o100 sub\nG1 X[#1] Y0\nY[#2]\no100 endsub\nG0 X-10 Y-10\nG41 G1 X0 Y0\no100 call [20] "
     "[10]\nX0\nG40 X-10 Y20\n"},
    {"loop_corners",
     "#1 = 0\nG0 X-10 Y-10\nG41 G1 X0 Y0\no1 while [#1 LT 3]\nX[10 + #1 * 10] Y[#1 * 5]\n#1 = [#1 "
     "+ 1]\no1 endwhile\nY30\nG40 X0 Y40\n"},
    {"incremental_profile",
     "G0 X-10 Y-10\nG91\nG42 G1 X10 Y10\nX20\nY15\nX-20\nG40 X-10 Y5\nG90\n"},
    {"other_tool_by_d", "G0 X-10 Y-10\nG41 D3 G1 X0 Y0\nY20\nX20\nG40 X30 Y30\n"},
    {"diameter_by_g41_1", "G0 X-10 Y-10\nG41.1 D4 G1 X0 Y0\nY20\nX20\nG40 X30 Y30\n"},
    {"negative_diameter_takes_the_other_side",
     "G0 X-10 Y-10\nG42.1 D-4 G1 X0 Y0\nY20\nX20\nG40 X30 Y30\n"},
    {"on_again_after_off",
     "G0 X-10 Y-10\nG41 G1 X0 Y0\nY20\nG40 X-10 Y30\nG42 X20 Y30\nY0\nG40 X30 Y-10\n"},
    {"program_stop_sends_queue", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nM0\nY20\nG40 X30 Y30\n"},
    {"ends_with_compensation_on", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nY20\n"},
    // Errors, each on its line.
    {"error_line_gouges", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nY2\nX10\nY-10\n"},
    {"error_narrow_notch", "G0 X-10 Y-10\nG41.1 D6 G1 X0 Y0\nX20\nY10\nX18\nY0\nX40\n"},
    {"error_rapid_gouges", "G0 X-10 Y-10\nG41 G0 X0 Y0\nX20\nY2\nX10\nY-10\n"},
    {"error_arc_smaller_than_tool", "G0 X-10 Y0\nG41 G1 X0 Y0\nG3 X4 Y0 I2 J0\nG40 G1 X10 Y10\n"},
    {"error_arc_gouges", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG3 X22 Y2 I0 J2\nG1 X0\n"},
    {"error_arc_to_line_gouges", "G0 X-10 Y0\nG41 G1 X0 Y0\nG3 X8 Y0 I4 J0\nG1 X0 Y2\n"},
    {"error_line_to_arc_gouges", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG3 X10 Y0 I-5 J0\n"},
    {"error_entry_too_short", "G0 X0 Y0\nG41 G1 X2 Y0\nX20\n"},
    {"error_entry_z_only", "G0 X0 Y0\nG41 G1 Z-1\nX20\n"},
    {"error_entry_arc_too_short", "G0 X0 Y0\nG41 G2 X2 Y0 I1 J0\n"},
    {"error_arc_after_g40", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG40\nG2 X30 Y10 I0 J10\n"},
    {"error_tool_change", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nT2 M6\nY20\n"},
    {"error_on_twice", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG42 X20\n"},
    {"error_yz_plane", "G19\nG41 G1 Y10 Z0\n"},
    {"error_plane_change", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG18\nX20\n"},
    {"error_g53", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG53 G0 Z10\n"},
    {"error_g28", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG28\n"},
    {"error_canned_cycle", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG81 X30 Z-1 R1\n"},
    {"error_probe", "G0 X-10 Y-10\nG41 G1 X0 Y0\nX20\nG38.2 Z-5\n"},
    {"error_g52", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG52 X5\n"},
    {"error_coordinate_system", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG55\nX20\n"},
    {"error_g92", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG92 X0\n"},
    {"error_g10_active_system", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG10 L2 P1 X5\n"},
    {"error_tool_length", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG43 H1\n"},
    {"error_path_control", "G0 X-10 Y-10\nG41 G1 X0 Y0\nG64 P0.1\n"},
    {"error_overrides", "G0 X-10 Y-10\nG41 G1 X0 Y0\nM48\n"},
    {"error_lathe_orientation", "G41.1 D2 L3 G1 X10\n"},
    {"error_g41_1_without_d", "G41.1 G1 X10\n"},
    {"error_d_not_whole", "G41 D1.5 G1 X10\n"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, CompensationOracleTest, testing::ValuesIn(kOracleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An entry arc set apart by the tool's own diameter #5410, as LinuxCNC's
// ngcgui subroutines (arc1, helix, ohex) place theirs: a quarter turn of
// radius D onto a circle wall, then around it and out. rs274 gives #5410
// in its tool table's units, inches, so the program is in inches.
TEST(CompensationOracle, EntrySetApartByTheToolDiameter) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program =
      "G20 G17 G90 F4 T2 M6\nG0 X[1 - #5410] Y[-#5410] Z0.1\nG1 Z-0.05\n"
      "G41 G3 X1 Y0 I#5410 J0\nG3 I-1 J0\nG40 G1 X0 Y0\nG0 Z0.1\nM2\n";
  const host_test::Rs274Result theirs = host_test::RunRs274(program, kTools);
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  gcode::TToolChoices tools = OurTools();
  for (auto& [number, shape] : tools.ByNumber) shape.Units = gcode::TLengthUnits::Millimetre;
  gcode_test::ExpectSameOutcome(gcode_test::Run(program, tools), theirs,
                                gcode_test::kOracleInchTolerance);
}

// The hand-written profile of the examples, its tool from its own comment.
TEST(CompensationOracle, ExampleProfileAgrees) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = host_test::ReadText(std::string(TORVIX_FIXTURES) +
                                                  "/../../examples/gcode/profile-compensated.ngc");
  ASSERT_FALSE(program.empty());
  const host_test::Rs274Result theirs = host_test::RunRs274(program, {{1, 6.0}});
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  const gcode::TGcodeProgram ours = gcode_test::Run(program);
  ASSERT_FALSE(ours.Failed) << gcode_test::ErrorOf(ours);
  ASSERT_EQ(ours.Compensations.size(), 2u);
  EXPECT_EQ(ours.Compensations[0].Radius, 3);
  SCOPED_TRACE("ours:\n" + gcode_test::Describe(ours.Motions) + "rs274:\n" + theirs.canon);
  gcode_test::ExpectSameMotions(ours.Motions, theirs.motions);
}

}  // namespace
