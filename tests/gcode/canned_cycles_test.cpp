// The canned cycles with G98 and G99, pecks, dwells, repeats and planes.
#include "gcode_test_support.h"

namespace {

using gcode_test::ExpectMotions;

struct TCycleCase {
  const char* Name;
  const char* Program;
  std::vector<gcode_test::TExpectedMotion> Motions;
  double DwellSeconds = 0;
};

class CannedCyclesTest : public testing::TestWithParam<TCycleCase> {};

TEST_P(CannedCyclesTest, GivesHandComputedMotions) {
  ExpectMotions(GetParam().Program, GetParam().Motions);
  EXPECT_NEAR(gcode_test::Run(GetParam().Program).Totals.DwellSeconds, GetParam().DwellSeconds,
              1e-12);
}

// Every program starts at Z10 above the hole: G98 goes back to 10, G99 to R.
const TCycleCase kCycleCases[] = {
    {"g81_g98",
     "G0 Z10\nF100 G98 G81 X5 Y5 Z-2 R1\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'R', 5, 5, 10}}},
    {"g81_g99",
     "G0 Z10\nF100 G99 G81 X5 Y5 Z-2 R1\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'R', 5, 5, 1}}},
    {"g81_sticky_next_hole",
     "G0 Z10\nF100 G99 G81 X5 Y5 Z-2 R1\nX8\nG80\nG0 Z10\n",
     {{'R', 0, 0, 10},
      {'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, -2},
      {'R', 5, 5, 1},
      {'R', 8, 5, 1},
      {'F', 8, 5, -2},
      {'R', 8, 5, 1},
      {'R', 8, 5, 10}}},
    {"g82_dwell_g98",
     "G0 Z10\nF100 G98 G82 X5 Y5 Z-2 R1 P1.5\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'R', 5, 5, 10}},
     1.5},
    {"g82_dwell_g99",
     "G0 Z10\nF100 G99 G82 X5 Y5 Z-2 R1 P2\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'R', 5, 5, 1}},
     2},
    {"g83_pecks_g99",
     "G0 X5 Y5 Z10\nF100 G99 G83 Z-2.5 R1 Q1\n",
     {{'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, 0},
      {'R', 5, 5, 1},
      {'R', 5, 5, 0.254},
      {'F', 5, 5, -1},
      {'R', 5, 5, 1},
      {'R', 5, 5, -0.746},
      {'F', 5, 5, -2},
      {'R', 5, 5, 1},
      {'R', 5, 5, -1.746},
      {'F', 5, 5, -2.5},
      {'R', 5, 5, 1}}},
    {"g83_pecks_g98",
     "G0 X5 Y5 Z10\nF100 G98 G83 Z-1.5 R1 Q1\n",
     {{'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, 0},
      {'R', 5, 5, 1},
      {'R', 5, 5, 0.254},
      {'F', 5, 5, -1},
      {'R', 5, 5, 1},
      {'R', 5, 5, -0.746},
      {'F', 5, 5, -1.5},
      {'R', 5, 5, 10}}},
    {"g73_chip_break_g98",
     "G0 X5 Y5 Z10\nF100 G98 G73 Z-2.5 R1 Q1\n",
     {{'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, 0},
      {'R', 5, 5, 0.254},
      {'F', 5, 5, -1},
      {'R', 5, 5, -0.746},
      {'F', 5, 5, -2},
      {'R', 5, 5, -1.746},
      {'F', 5, 5, -2.5},
      {'R', 5, 5, 10}}},
    {"g73_chip_break_g99",
     "G0 X5 Y5 Z10\nF100 G99 G73 Z-1 R1 Q1.5\n",
     {{'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, -0.5},
      {'R', 5, 5, -0.246},
      {'F', 5, 5, -1},
      {'R', 5, 5, 1}}},
    {"g85_feed_out_g98",
     "G0 Z10\nF100 G98 G85 X5 Y5 Z-2 R1\n",
     {{'R', 0, 0, 10},
      {'R', 5, 5, 10},
      {'R', 5, 5, 1},
      {'F', 5, 5, -2},
      {'F', 5, 5, 1},
      {'R', 5, 5, 10}}},
    {"g85_feed_out_g99",
     "G0 Z10\nF100 G99 G85 X5 Y5 Z-2 R1\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'F', 5, 5, 1}}},
    {"g89_dwell_feed_out_g98",
     "G0 Z10\nF100 G98 G89 X5 Y5 Z-2 R1 P0.5\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'F', 5, 5, 10}},
     0.5},
    {"g89_dwell_feed_out_g99",
     "G0 Z10\nF100 G99 G89 X5 Y5 Z-2 R1 P0.5\n",
     {{'R', 0, 0, 10}, {'R', 5, 5, 10}, {'R', 5, 5, 1}, {'F', 5, 5, -2}, {'F', 5, 5, 1}},
     0.5},
    {"below_r_rises_first",
     "G0 Z-1\nF100 G98 G81 X5 Z-2 R1\n",
     {{'R', 0, 0, -1}, {'R', 0, 0, 1}, {'R', 5, 0, 1}, {'F', 5, 0, -2}, {'R', 5, 0, 1}}},
    // Incremental: R from the start height, Z from R, X and Y from the last hole.
    {"g91_repeats",
     "G0 Z10\nG91 F100 G99 G81 X10 Z-3 R-9 L3\n",
     {{'R', 0, 0, 10},
      {'R', 10, 0, 10},
      {'R', 10, 0, 1},
      {'F', 10, 0, -2},
      {'R', 10, 0, 1},
      {'R', 20, 0, 1},
      {'F', 20, 0, -2},
      {'R', 20, 0, 1},
      {'R', 30, 0, 1},
      {'F', 30, 0, -2},
      {'R', 30, 0, 1}}},
    {"g90_repeats_same_place",
     "G0 Z10\nF100 G98 G81 X5 Z-2 R1 L2\n",
     {{'R', 0, 0, 10},
      {'R', 5, 0, 10},
      {'R', 5, 0, 1},
      {'F', 5, 0, -2},
      {'R', 5, 0, 10},
      {'R', 5, 0, 1},
      {'F', 5, 0, -2},
      {'R', 5, 0, 10}}},
    {"xz_plane_drills_along_y",
     "G0 Y10\nG18 F100 G98 G81 X5 Z5 Y-2 R1\n",
     {{'R', 0, 10, 0}, {'R', 5, 10, 5}, {'R', 5, 1, 5}, {'F', 5, -2, 5}, {'R', 5, 10, 5}}},
    // The taps feed out (to the old height under G98), as LinuxCNC's rs274 moves them.
    {"g84_tap_g98",
     "G0 Z5\nS500 M3 F100 G98 G84 X1 Z-1 R1\n",
     {{'R', 0, 0, 5}, {'R', 1, 0, 5}, {'R', 1, 0, 1}, {'F', 1, 0, -1}, {'F', 1, 0, 5}}},
    {"g74_tap_g99",
     "G0 Z5\nS500 M4 F100 G99 G74 X1 Z-1 R1\n",
     {{'R', 0, 0, 5}, {'R', 1, 0, 5}, {'R', 1, 0, 1}, {'F', 1, 0, -1}, {'F', 1, 0, 1}}},
    {"g86_bore_dwell_rapid_out",
     "G0 Z5\nF100 G99 G86 X1 Z-1 R1 P1\n",
     {{'R', 0, 0, 5}, {'R', 1, 0, 5}, {'R', 1, 0, 1}, {'F', 1, 0, -1}, {'R', 1, 0, 1}},
     1},
    {"inch_cycle",
     "G20 G0 Z1\nF10 G99 G81 X1 Z-0.1 R0.1\n",
     {{'R', 0, 0, 25.4},
      {'R', 25.4, 0, 25.4},
      {'R', 25.4, 0, 2.54},
      {'F', 25.4, 0, -2.54},
      {'R', 25.4, 0, 2.54}}},
};

// A peck smaller than the resolution of a large depth still ends: pecks are
// counted, and the motions that do not move are dropped.
TEST(CannedCycleLimits, TinyPecksAtLargeHeightsEnd) {
  const gcode::TGcodeProgram program = gcode_test::Run(
      "G0 Z[10 ** 8 + 1]\nF100 G99 G73 X1 Z[10 ** 8 - 10 ** -7] R[10 ** 8] Q[10 ** -9 * 1.5]\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  // About 67 pecks, most of which cannot move the tool; the cycle still ends at R.
  ASSERT_FALSE(program.Motions.empty());
  EXPECT_EQ(program.Motions.back().To.z, 1e8);
}

INSTANTIATE_TEST_SUITE_P(Gcode, CannedCyclesTest, testing::ValuesIn(kCycleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
