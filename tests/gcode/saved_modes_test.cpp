// M70 to M73 against LinuxCNC: each program saves, changes and restores
// the modal state, and its motions after the restore show what came back
// (units, distance mode, plane, feed mode, coordinate system, tool length,
// cutter compensation). rs274 must agree motion by motion, and refuse what
// we refuse on the same line. Hand-worked cases follow for a machine
// without rs274.
#include "gcode_test_support.h"
#include "oracle_motions.h"
#include "support/rs274_run.h"

namespace {

struct TSavedModesCase {
  const char* Name;
  const char* Program;
};

class SavedModesOracleTest : public testing::TestWithParam<TSavedModesCase> {};

TEST_P(SavedModesOracleTest, AgreesWithLinuxCnc) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = std::string(GetParam().Program) + "M2\n";
  SCOPED_TRACE(program);
  const host_test::Rs274Result theirs = host_test::RunRs274(program);
  ASSERT_FALSE(theirs.timedOut);
  const bool refused = std::string(GetParam().Name).starts_with("error_");
  ASSERT_EQ(theirs.status != 0, refused) << theirs.err;
  gcode_test::ExpectSameOutcome(gcode_test::Run(program), theirs);
}

const TSavedModesCase kSavedModesCases[] = {
    {"m72_restores_units_distance_feed",
     "G21 G90 G17 G94 F100\nG0 X25.4 Y25.4 Z25.4\nM70\nG20 G91 G18 G93 F5\nG1 X1 F2\nM72\nG1 X2 Y3\n"},
    {"m72_keeps_the_motion_mode", "G21 F100\nG0 X1\nM70\nG1 X2\nM72\nX3\n"},
    {"m72_restores_plane_and_arc_centres",
     "G21 G90.1 F100\nM70\nG91.1 G18\nG0 X10 Z0\nM72\nG2 X0 Y0 I5 J5\n"},
    {"m72_restores_the_coordinate_system",
     "G21 F100\nG10 L2 P2 X100\nM70\nG55 G0 X1\nM72\nG0 X2\n"},
    {"m72_restores_g99_for_cycles",
     "G21 F100 G98\nG0 Z10\nM70\nG99\nM72\nG81 X1 Z-1 R2\nG80\n"},
    {"m72_twice", "G21 F100\nM70\nG91\nM72\nG0 X1\nG91\nM72\nG0 X2\n"},
    {"last_m70_counts", "G21 F100\nM70\nG20\nM70\nG21\nM72\nG1 X1\n"},
    {"m72_turns_compensation_off",
     "G21 F100\nG0 X0 Y0\nM70\nG41.1 D2 G1 X10\nY10\nM72\nX0\n"},
    // M73 in a subroutine: the caller's state comes back at endsub and at
    // a return (m73-demo.ngc).
    {"m73_restores_at_endsub",
     "o1 sub\nM73\nG20 G91 F5\nG1 X1\no1 endsub\nG21 G90 F100\no1 call\nG1 X2\n"},
    {"m73_restores_at_return",
     "o1 sub\nM73\nG20 G91\no2 if [#1 GT 0]\no2 return\no2 endif\nG0 X1\no1 endsub\n"
     "G21 G90 F100\no1 call [1]\nG1 X25.4\no1 call [0]\nG1 X3\n"},
    {"m71_stops_the_restore", "o1 sub\nM73\nG20\nM71\no1 endsub\nG21 F10\no1 call\nG1 X1\n"},
    {"m73_nested_in_an_m70_caller",
     "o1 sub\nM73\nG20\no1 endsub\no2 sub\nM70\nG91\no1 call\nG1 X1\nM72\no2 endsub\n"
     "G21 F10\no2 call\nG1 X1\n"},
    {"m73_at_the_top_level", "G21 F10\nM73\nG20\nG1 X1\n"},
    {"m70_m72_around_a_call",
     "o1 sub\nG20 G91\no1 endsub\nG21 G90 F100\nM70\no1 call\nM72\nG1 X5\n"},
    {"error_m72_without_m70", "G21\nG0 X1\nM72\n"},
    {"error_m72_after_m71", "G21\nM70\nM71\nM72\n"},
    {"error_m72_of_the_caller", "o1 sub\nM72\no1 endsub\nG21\nM70\no1 call\n"},
    {"error_m70_left_with_the_call", "o1 sub\nM70\no1 endsub\nG21\no1 call\nM72\n"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, SavedModesOracleTest, testing::ValuesIn(kSavedModesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Worked by hand: the subroutine's G20 G91 must not outlive it, so the
// caller's X2 is 2 mm absolute, not 2 inches on from where it stood.
TEST(SavedModes, M73RestoresTheCallersUnitsAndDistanceMode) {
  gcode_test::ExpectMotions(
      "o1 sub\nM73\nG20 G91\nG0 X1\no1 endsub\nG21 G90\no1 call\nG0 X2\n",
      {{'R', 25.4, 0, 0}, {'R', 2, 0, 0}});
}

TEST(SavedModes, M72WithoutASavedStateFailsOnItsLine) {
  const gcode::TGcodeProgram program = gcode_test::Run("G21\nG0 X1\nM72\n");
  EXPECT_EQ(gcode_test::ErrorOf(program),
            "p.ngc:3: M72 has no modal state to restore: no M70 or M73 at this call level");
}

}  // namespace
