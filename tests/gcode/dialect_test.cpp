// The dialect as LinuxCNC reads it, where it goes beyond the basic words:
// the safety lines of posts (G80 beside a motion code), program numbers,
// probing, spindle-synchronised motion, M61, G52 and skipped lines.
#include <cmath>

#include "gcode_test_support.h"

namespace {

using gcode_test::ExpectMotions;

struct TDialectCase {
  const char* Name;
  const char* Program;
  std::vector<gcode_test::TExpectedMotion> Motions;
};

class DialectTest : public testing::TestWithParam<TDialectCase> {};

TEST_P(DialectTest, GivesHandComputedMotions) {
  ExpectMotions(GetParam().Program, GetParam().Motions);
}

const TDialectCase kDialectCases[] = {
    // G80 beside G0 or G1 cancels nothing: the other code stays in force.
    {"safety_line_g0", "G00 G17 G21 G40 G49 G80 G90\nX1 Y2\n", {{'R', 1, 2, 0}}},
    {"safety_line_g1_first", "F100 G1 G80 X3\nY4\n", {{'F', 3, 0, 0}, {'F', 3, 4, 0}}},
    // A program starts in G99, as LinuxCNC's interpreter does: back to R.
    {"g80_beside_a_cycle",
     "G0 Z5\nF100 G80 G81 X1 Z-1 R1\n",
     {{'R', 0, 0, 5}, {'R', 1, 0, 5}, {'R', 1, 0, 1}, {'F', 1, 0, -1}, {'R', 1, 0, 1}}},
    // Polar coordinates about the program's X/Y origin; in G91 added to the
    // current point's distance and angle (each case run through rs274).
    {"polar_absolute_and_incremental",
     "G0 X5 Y5\nG0 @10 ^90\nG91 G0 @1 ^0\nG0 @1 ^90\n",
     {{'R', 5, 5, 0}, {'R', 0, 10, 0}, {'R', 0, 11, 0}, {'R', -12, 0, 0}}},
    {"polar_keeps_the_missing_word",
     "G0 X5 Y5\nG0 @10\nG0 ^0\n",
     {{'R', 5, 5, 0}, {'R', std::sqrt(50.0), std::sqrt(50.0), 0}, {'R', 10, 0, 0}}},
    {"polar_in_any_plane", "G18 G0 @10 ^90\n", {{'R', 0, 10, 0}}},
    {"polar_about_the_work_origin", "G10 L2 P1 X100\nG0 @10 ^0 Z-1\n", {{'R', 110, 0, -1}}},
    {"polar_negative_distance", "G0 @-10 ^30\n", {{'R', -5 * std::sqrt(3.0), -5, 0}}},
    {"polar_inch", "G20 G0 @1 ^0\n", {{'R', 25.4, 0, 0}}},
    {"polar_arc_end", "F100 G2 @10 ^0 I5\n", {{'A', 10, 0, 0, -1}}},
    {"polar_cycle_holes",
     "G0 Z5\nF100 G81 @10 ^45 Z-1 R1\n@10 ^135\n",
     {{'R', 0, 0, 5},
      {'R', std::sqrt(50.0), std::sqrt(50.0), 5},
      {'R', std::sqrt(50.0), std::sqrt(50.0), 1},
      {'F', std::sqrt(50.0), std::sqrt(50.0), -1},
      {'R', std::sqrt(50.0), std::sqrt(50.0), 1},
      {'R', -std::sqrt(50.0), std::sqrt(50.0), 1},
      {'F', -std::sqrt(50.0), std::sqrt(50.0), -1},
      {'R', -std::sqrt(50.0), std::sqrt(50.0), 1}}},
    {"program_numbers_skipped",
     "%\nO1001 (NAME)\nG0 X1\nO0002\nX2\n%\n",
     {{'R', 1, 0, 0}, {'R', 2, 0, 0}}},
    // A probe does not move the tool; the next move starts where it stood.
    {"probe_stays", "G0 X1 Z5\nG38.2 Z-10 F50\nZ-20\nG0 X2\n", {{'R', 1, 0, 5}, {'R', 2, 0, 5}}},
    {"g33_feeds_to_the_end",
     "G0 X1 Z2\nS100 M3\nG33 Z-5 K1.5\n",
     {{'R', 1, 0, 2}, {'F', 1, 0, -5}}},
    {"g33_1_taps_and_returns",
     "G0 X1 Y1 Z2\nS100 M3\nG33.1 Z-5 K1\n",
     {{'R', 1, 1, 2}, {'F', 1, 1, -5}, {'F', 1, 1, 2}}},
    {"g52_local_offset", "G52 X10\nG0 X1\nG52 X0\nG0 X1\n", {{'R', 11, 0, 0}, {'R', 1, 0, 0}}},
    {"g43_2_moves_nothing", "G43.2 Z5\nG0 X1\n", {{'R', 1, 0, 0}}},
    {"io_and_override_codes",
     "M62 P1\nM66 P0 L0 Q1\nM67 E0 Q5\nM50 P1\nM19 R90\nG0 X1\n",
     {{'R', 1, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, DialectTest, testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.Name); });

std::vector<std::string> WarningsOf(const gcode::TGcodeProgram& program) {
  std::vector<std::string> texts;
  for (const auto& d : program.Diagnostics) {
    if (d.Severity == gcode::TSeverity::Warning)
      texts.push_back(gcode::FormatDiagnostic("p.ngc", d));
  }
  return texts;
}

TEST(DialectWarnings, NameTheLineOfWhatIsNotRun) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("O1001\nG0 X1\nG38.3 X5 F10\nG33.1 X1 Z-1 K1\n");
  ASSERT_TRUE(program.Failed);
  EXPECT_EQ(WarningsOf(program),
            (std::vector<std::string>{
                "p.ngc:1: warning: program number O1001 skipped",
                "p.ngc:3: warning: probing G38.3 is not simulated: the tool does not move",
            }));
  EXPECT_EQ(gcode_test::ErrorOf(program), "p.ngc:4: G33.1 needs the spindle turning (M3 or M4)");
}

struct TDialectError {
  const char* Name;
  const char* Program;
  const char* Error;
};

class DialectErrorsTest : public testing::TestWithParam<TDialectError> {};

TEST_P(DialectErrorsTest, FailOnTheirLine) {
  EXPECT_EQ(gcode_test::ErrorOf(gcode_test::Run(GetParam().Program)), GetParam().Error);
}

const TDialectError kDialectErrors[] = {
    {"two_motions", "G0 G1 X1\n",
     "p.ngc:1: G0 and G1 are of the same modal group and cannot share a line"},
    {"g80_alone_with_axes", "G80 X1\n", "p.ngc:1: axis words with G80 on the line"},
    {"program_number_with_code", "O1001 G0 X1\n",
     "p.ngc:1: o1001 has no known keyword (sub, call, if, while, ...)"},
    {"g33_without_k", "S100 M3\nG33 Z-1 K1\nZ-2\n",
     "p.ngc:3: G33 needs a distance per revolution K above zero"},
    {"probe_without_feed", "G38.2 Z-1\n",
     "p.ngc:1: G38.2 needs a feed rate: no F word has set one"},
    {"m61_without_q", "M61\n", "p.ngc:1: M61 needs a tool number Q, a whole number from 0"},
    {"polar_with_x", "G0 @10 ^30 X1\n",
     "p.ngc:1: polar coordinates (@ ^) and an X word cannot share a line"},
    {"polar_origin_without_angle", "G0 @10\n",
     "p.ngc:1: polar coordinates at the origin need an angle ^"},
    {"polar_twice", "G0 @1 @2 ^0\n", "p.ngc:1: word @ appears twice on the line"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, DialectErrorsTest, testing::ValuesIn(kDialectErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DialectTools, M61NamesTheToolInTheSpindle) {
  const gcode::TGcodeProgram program = gcode_test::Run("T1 M6\nG0 X1\nM61 Q4\nG0 X2\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_EQ(program.Motions.size(), 2u);
  EXPECT_EQ(program.Motions[0].Tool, 1);
  EXPECT_EQ(program.Motions[1].Tool, 4);
}

// A G33 pass takes its length over K times the spindle speed: 7 mm at
// 1.5 mm per revolution and 100 rev/min.
TEST(DialectTotals, SpindleSynchronisedTimeFollowsK) {
  const gcode::TGcodeProgram program = gcode_test::Run("G0 X1 Z2\nS100 M3\nG33 Z-5 K1.5\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  EXPECT_NEAR(program.Totals.FeedMinutes, 7.0 / 150.0, 1e-12);
}

}  // namespace

namespace {

// A feed above 50,000 mm/min is most often a rapid rate or units mistaken:
// a warning on its line. Inverse time feeds are not rates of length.
TEST(DialectWarnings, FeedAboveFiftyThousandMillimetresPerMinute) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("G1 F60000 X1\nF50000 X2\nG20\nF2000 X1\nG93 F60000 X2\nG94 G21 F0 X3\n");
  std::vector<std::string> warnings;
  for (const auto& d : program.Diagnostics) {
    if (d.Severity == gcode::TSeverity::Warning)
      warnings.push_back(gcode::FormatDiagnostic("p.ngc", d));
  }
  EXPECT_EQ(warnings,
            (std::vector<std::string>{"p.ngc:1: warning: feed rate F60000 is above 50000 mm/min",
                                      "p.ngc:4: warning: feed rate F2000 is above 50000 mm/min"}));
  // A feed move at F0 stays an error, as in LinuxCNC.
  EXPECT_EQ(gcode_test::ErrorOf(program), "p.ngc:6: G1 needs a feed rate: no F word has set one");
}

}  // namespace

namespace {

// A probe does not move the tool, and its results read as LinuxCNC's
// interpreter gives them without a machine (checked with rs274): it ended
// at its target, in program coordinates and units, and touched nothing.
TEST(DialectProbe, ResultsAreTheTargetAndNothingTouched) {
  EXPECT_EQ(gcode_test::ValueOf("#5070 = 7\nG21 F100 G0 X1 Y2 Z5\nG38.3 Z-1\n"
                                "#1 = [#5063 * 10 + #5070]"),
            -10);
  EXPECT_EQ(gcode_test::ValueOf("G21 F100 G0 X1 Y2 Z5\nG91 G38.2 X2\nG90\n#1 = #5061"), 3);
  EXPECT_EQ(gcode_test::ValueOf("G10 L2 P1 X10\nG20 F10 G0 X1 Y2 Z5\nG38.5 X-2\n#1 = #5061\n"
                                "G10 L2 P1 X0\nG21"),
            -2);
  // A loop that probes until nothing is touched ends (smartprobe.ngc).
  const gcode::TGcodeProgram program =
      gcode_test::Run("G21 F100\n#5070 = 1\no4 while [#5070 NE 0]\nG38.5 Z5\nG38.3 X3\n"
                      "o4 endwhile\nG0 X#5061\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_EQ(program.Motions.size(), 1u);
  EXPECT_EQ(program.Motions[0].To.x, 3);
}

}  // namespace
