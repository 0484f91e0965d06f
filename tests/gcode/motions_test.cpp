// Straight motions with the modal state around them: distance modes, units,
// work offsets, G92, G53, G28/G30 and tool length.
#include "gcode_test_support.h"

namespace {

using gcode_test::ExpectMotions;

struct TMotionCase {
  const char* Name;
  const char* Program;
  std::vector<gcode_test::TExpectedMotion> Motions;
};

class MotionsTest : public testing::TestWithParam<TMotionCase> {};

TEST_P(MotionsTest, GivesHandComputedMotions) {
  ExpectMotions(GetParam().Program, GetParam().Motions);
}

const TMotionCase kMotionCases[] = {
    {"rapid_and_feed",
     "G0 X1 Y2 Z3\nG1 F100 X4\nY5 Z-1\n",
     {{'R', 1, 2, 3}, {'F', 4, 2, 3}, {'F', 4, 5, -1}}},
    {"incremental", "G91 G0 X1 Y1\nX1\nG90 X0\n", {{'R', 1, 1, 0}, {'R', 2, 1, 0}, {'R', 0, 1, 0}}},
    {"inch", "G20 G0 X1 Y-0.5\nG21 X1\n", {{'R', 25.4, -12.7, 0}, {'R', 1, -12.7, 0}}},
    {"inch_incremental", "G20 G91 G1 F10 X0.1\n", {{'F', 2.54, 0, 0}}},
    {"comments_and_line_numbers",
     "N10 G0 (go) X1 ; and stay\n(MSG, hello)\n(PRINT, x)\nN20 Y2\n",
     {{'R', 1, 0, 0}, {'R', 1, 2, 0}}},
    {"block_delete_and_percent", "%\n/G0 X1\nG0 Y1\n%\nG0 Z5\n", {{'R', 1, 0, 0}, {'R', 1, 1, 0}}},
    {"program_end", "G0 X1\nM30\nG0 X9\n", {{'R', 1, 0, 0}}},
    {"modes_without_effect",
     "G17 G21 G40 G49 G54 G64 G94 G97 S1000 M3 M8 F300\nG4 P0.5\nM7 M9 M5 M0 M1\nG1 X1\n",
     {{'F', 1, 0, 0}}},
    {"g10_l2_offset", "G10 L2 P1 X10 Y-5\nG0 X0 Y0\n", {{'R', 10, -5, 0}}},
    {"g10_l2_other_system",
     "G10 L2 P2 X7\nG0 X1\nG55 X1\nG54 X1\n",
     {{'R', 1, 0, 0}, {'R', 8, 0, 0}, {'R', 1, 0, 0}}},
    {"g10_l20_current_becomes", "G0 X3\nG10 L20 P1 X0\nG0 X1\n", {{'R', 3, 0, 0}, {'R', 4, 0, 0}}},
    {"g59_3_by_parameters", "#5381 = 2\n#5382 = 3\nG59.3 G0 X0 Y0\n", {{'R', 2, 3, 0}}},
    {"g92_and_cancels",
     "G0 X4\nG92 X0\nG0 X1\nG92.2\nG0 X1\nG92.3\nG0 X1\nG92.1\nG0 X1\n",
     {{'R', 4, 0, 0}, {'R', 5, 0, 0}, {'R', 1, 0, 0}, {'R', 5, 0, 0}, {'R', 1, 0, 0}}},
    {"g53_machine",
     "G10 L2 P1 X10\nG0 X0\nG53 G0 X2\nG0 X1\n",
     {{'R', 10, 0, 0}, {'R', 2, 0, 0}, {'R', 11, 0, 0}}},
    {"g53_incremental_stays_absolute",
     "G91\nG53 G1 F10 X2\nX1\n",
     {{'F', 2, 0, 0}, {'F', 3, 0, 0}}},
    {"g28_stored",
     "G0 X1 Y2 Z3\nG28.1\nG0 X9 Y9 Z9\nG28\n",
     {{'R', 1, 2, 3}, {'R', 9, 9, 9}, {'R', 1, 2, 3}}},
    // Machine Z is measured from the safe height, 10 above the highest Z of
    // the program: 20 here, so the stored Z 20 is 40.
    {"g28_through_point",
     "#5161 = 1\n#5163 = 20\nG0 X5 Y5\nG28 Z10\n",
     {{'R', 5, 5, 0}, {'R', 5, 5, 10}, {'R', 5, 5, 40}}},
    {"g30_stored", "#5181 = -3\n#5182 = 4\n#5183 = 6\nG30\n", {{'R', -3, 4, 16}}},
    {"g43_length_zero", "G43 H1\nG0 Z1\nG53 G0 Z0\n", {{'R', 0, 0, 1}, {'R', 0, 0, 11}}},
    // G28 without a stored position goes to machine zero: X0 Y0 at the
    // safe height; with an axis word, only that axis, through the point.
    {"g91_g28_z0_goes_up",
     "G0 X5 Y5 Z-1\nG91 G28 Z0\nG90 G0 X6\n",
     {{'R', 5, 5, -1}, {'R', 5, 5, 9}, {'R', 6, 5, 9}}},
    {"g28_through_a_point_to_machine_zero",
     "G0 X5 Y5 Z2\nG28 X7\n",
     {{'R', 5, 5, 2}, {'R', 7, 5, 2}, {'R', 0, 5, 2}}},
    {"g28_alone_to_machine_zero", "G0 X5 Y5 Z2\nG28\n", {{'R', 5, 5, 2}, {'R', 0, 0, 12}}},
    {"g53_z_from_the_safe_height",
     "G0 Z3\nG53 G0 Z0\nG53 G0 Z-4\n",
     {{'R', 0, 0, 3}, {'R', 0, 0, 13}, {'R', 0, 0, 9}}},
    {"g28_1_stores_machine_coordinates",
     "G0 X1 Y2 Z3\nG28.1\nG0 X4 Z5\nG28\n",
     {{'R', 1, 2, 3}, {'R', 4, 2, 5}, {'R', 1, 2, 3}}},
    // A skipped code takes its whole line with it: X5 and X7 never run as G0.
    {"unknown_codes_skip_their_lines",
     "G0 X1\nG12.5 X5\nM123 X7\nX2\n",
     {{'R', 1, 0, 0}, {'R', 2, 0, 0}}},
    {"repeated_setting_last_wins", "#3=15 #3=6\nG0 X#3\n", {{'R', 6, 0, 0}}},
    {"setting_after_read", "#1=5\n#1=7 G0 X#1\nG0 Y#1\n", {{'R', 5, 0, 0}, {'R', 5, 7, 0}}},
    {"position_parameters",
     "G0 X3 Y4\nG92 X0\nG0 X[#5420 + 1] Y[#<_y> + 1]\n",
     {{'R', 3, 4, 0}, {'R', 4, 5, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, MotionsTest, testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A tool length moves the controlled point above the tip, never the tip:
// program heights stay the tip's, machine heights (G53, from the safe
// height 12) lose the length, and neither setting nor cancelling a length
// makes the tip jump.
TEST(ToolLength, NeverMovesTheTip) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("G43.1 Z5\nG0 X1 Z2\nG53 G0 Z10\nG49\nG0 X2\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_EQ(program.Motions.size(), 3u);
  EXPECT_EQ(program.Motions[0].From, (shared::TPoint3D{0, 0, 0}));
  EXPECT_EQ(program.Motions[0].To, (shared::TPoint3D{1, 0, 2}));
  EXPECT_EQ(program.Motions[1].To, (shared::TPoint3D{1, 0, 17}));
  EXPECT_EQ(program.Motions[2].From, (shared::TPoint3D{1, 0, 17}));
  EXPECT_EQ(program.Motions[2].To, (shared::TPoint3D{2, 0, 17}));
}

TEST(MotionTotals, CountFeedRapidAndTime) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("G0 X30 Y40\nG1 F100 X60 Y80\nG4 P2\nG93 G1 X60 Y90 F2\n");
  ASSERT_FALSE(program.Failed);
  EXPECT_NEAR(program.Totals.RapidLength, 50, 1e-12);
  EXPECT_NEAR(program.Totals.FeedLength, 60, 1e-12);
  // 50 mm at 100 mm/min, then one inverse-time move of 1/2 minute.
  EXPECT_NEAR(program.Totals.FeedMinutes, 0.5 + 0.5, 1e-12);
  EXPECT_NEAR(program.Totals.DwellSeconds, 2, 1e-12);
}

TEST(MotionTools, ToolNumberFollowsTheChange) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("T2 M6\nG0 X1\nT5\nG0 X2\nM6\nG0 X3\nT2 M6\nG0 X4\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Motions.size(), 4u);
  EXPECT_EQ(program.Motions[0].Tool, 2);
  EXPECT_EQ(program.Motions[1].Tool, 2);  // T5 only selects after the first change
  EXPECT_EQ(program.Motions[2].Tool, 5);
  EXPECT_EQ(program.Motions[3].Tool, 2);
  ASSERT_EQ(program.Tools.size(), 2u);
  EXPECT_EQ(program.Tools[0].Number, 2);
  EXPECT_EQ(program.Tools[1].Number, 5);
}

}  // namespace
