// Each motion's time at its feed: worked out by hand for lines and arcs, and
// summing to the program's feed time whatever the feed mode.
#include "gcode_test_support.h"

namespace {

TEST(MotionMinutes, LinesAtTheirFeedsAndRapidsTakeNone) {
  const gcode::TGcodeProgram program = gcode_test::Run("G0 X10\nG1 F600 X40\nG1 F300 Y10\nG0 Z5\n");
  ASSERT_EQ(program.Motions.size(), 4u);
  EXPECT_EQ(program.Motions[0].Minutes, 0);
  EXPECT_DOUBLE_EQ(program.Motions[1].Minutes, 30.0 / 600);
  EXPECT_DOUBLE_EQ(program.Motions[2].Minutes, 10.0 / 300);
  EXPECT_EQ(program.Motions[3].Minutes, 0);
}

TEST(MotionMinutes, ArcPiecesShareTheArcsTimeAndEveryModeSumsToTheTotal) {
  const char* kPrograms[] = {
      // A full circle of radius 10 in two halves, at F100.
      "G0 X10 Y0\nG3 F100 X10 Y0 I-10 J0\n",
      // A helix, followed by short lines.
      "G0 X10 Y0\nG3 F200 X-10 Y0 Z-5 I-10 J0\n",
      // Inverse time and units per revolution.
      "G93 G1 F2 X5\nG94 G1 F100 Y5\nS1000 M3 G95 G1 F0.1 X0\n",
  };
  for (const char* text : kPrograms) {
    const gcode::TGcodeProgram program = gcode_test::Run(text);
    ASSERT_FALSE(program.Failed) << text;
    double sum = 0;
    for (const gcode::TMotion& motion : program.Motions) sum += motion.Minutes;
    EXPECT_NEAR(sum, program.Totals.FeedMinutes, 1e-12) << text;
  }
  const gcode::TGcodeProgram circle = gcode_test::Run(kPrograms[0]);
  ASSERT_EQ(circle.Motions.size(), 3u);
  const double half = 3.14159265358979323846 * 10 / 100;
  EXPECT_NEAR(circle.Motions[1].Minutes, half, 1e-12);
  EXPECT_NEAR(circle.Motions[2].Minutes, half, 1e-12);
}

}  // namespace
