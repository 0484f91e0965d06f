// Arcs: centre and radius formats, both directions, full circles, turns,
// planes and helices.
#include <cmath>
#include <numbers>

#include "gcode_test_support.h"

namespace {

using gcode_test::ExpectMotions;
constexpr double kPi = std::numbers::pi;

struct TArcCase {
  const char* Name;
  const char* Program;
  std::vector<gcode_test::TExpectedMotion> Motions;
};

class ArcsTest : public testing::TestWithParam<TArcCase> {};

TEST_P(ArcsTest, GivesHandComputedArcs) { ExpectMotions(GetParam().Program, GetParam().Motions); }

// Bulges: a half turn is tan(pi/4) = 1; a quarter turn tan(pi/8).
const TArcCase kArcCases[] = {
    {"full_circle_cw_in_halves", "F100 G2 I5\n", {{'A', 10, 0, 0, -1}, {'A', 0, 0, 0, -1}}},
    {"full_circle_ccw_in_halves", "F100 G3 J-5\n", {{'A', 0, -10, 0, 1}, {'A', 0, 0, 0, 1}}},
    {"half_ccw", "F100 G3 X10 I5\n", {{'A', 10, 0, 0, 1}}},
    {"quarter_cw_centre", "F100 G2 X5 Y5 I5\n", {{'A', 5, 5, 0, -std::tan(kPi / 8)}}},
    {"quarter_cw_radius", "F100 G2 X5 Y5 R5\n", {{'A', 5, 5, 0, -std::tan(kPi / 8)}}},
    {"three_quarters_cw_negative_radius",
     "F100 G2 X5 Y5 R-5\n",
     {{'A', -5 * std::sqrt(0.5), 5 + 5 * std::sqrt(0.5), 0, -std::tan(3 * kPi / 16)},
      {'A', 5, 5, 0, -std::tan(3 * kPi / 16)}}},
    {"quarter_ccw_radius", "F100 G3 X5 Y5 R5\n", {{'A', 5, 5, 0, std::tan(kPi / 8)}}},
    {"three_quarters_ccw_negative_radius",
     "F100 G3 X5 Y5 R-5\n",
     {{'A', 5 + 5 * std::sqrt(0.5), -5 * std::sqrt(0.5), 0, std::tan(3 * kPi / 16)},
      {'A', 5, 5, 0, std::tan(3 * kPi / 16)}}},
    {"absolute_centre",
     "G0 X10 Y10\nF100 G90.1 G3 X20 Y10 I15 J10\n",
     {{'R', 10, 10, 0}, {'A', 20, 10, 0, 1}}},
    {"incremental_centre_in_incremental_mode",
     "G0 X10 Y10\nG91 F100 G3 X10 I5\n",
     {{'R', 10, 10, 0}, {'A', 20, 10, 0, 1}}},
    {"absolute_centre_with_offset",
     "G10 L2 P1 X100\nG0 X0\nF100 G90.1 G3 X10 I5 J0\n",
     {{'R', 100, 0, 0}, {'A', 110, 0, 0, 1}}},
    {"two_turns_and_a_half",
     "F100 G3 X10 I5 P2\n",
     {{'A', 10, 0, 0, 1}, {'A', 0, 0, 0, 1}, {'A', 10, 0, 0, 1}}},
    {"inch_arc", "G20 F10 G3 X1 I0.5\n", {{'A', 25.4, 0, 0, 1}}},
    {"arc_at_depth", "G0 Z-2\nF100 G3 X10 Z-2 I5\n", {{'R', 0, 0, -2}, {'A', 10, 0, -2, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ArcsTest, testing::ValuesIn(kArcCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An arc followed by lines: every point lies on the circle within the
// tolerance, the height runs evenly with the angle, and no chord strays
// from the true arc by more than 0.005 mm.
struct TLinedArcCase {
  const char* Name;
  const char* Program;
  int First, Second, Normal;  // axes of the arc's plane, first x second = normal
  double CentreFirst, CentreSecond, Radius;
  double NormalStart, NormalEnd;
  double Sweep;  // signed, counter-clockwise about the normal
};

class LinedArcsTest : public testing::TestWithParam<TLinedArcCase> {};

double Coordinate(const shared::TPoint3D& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

TEST_P(LinedArcsTest, FollowsTheArcWithinTolerance) {
  const TLinedArcCase& c = GetParam();
  const gcode::TGcodeProgram program = gcode_test::Run(c.Program);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_GT(program.Motions.size(), 10u);
  double travelled = 0;
  for (const gcode::TMotion& motion : program.Motions) {
    ASSERT_EQ(motion.Kind, gcode::TMotion::TKind::Line);
    ASSERT_FALSE(motion.Rapid);
    for (const auto& p : {motion.From, motion.To}) {
      const double a = Coordinate(p, c.First) - c.CentreFirst,
                   b = Coordinate(p, c.Second) - c.CentreSecond;
      EXPECT_NEAR(std::hypot(a, b), c.Radius, 1e-9);
    }
    // The middle of the chord is no farther than the tolerance inside the circle.
    const double ma =
        (Coordinate(motion.From, c.First) + Coordinate(motion.To, c.First)) / 2 - c.CentreFirst;
    const double mb =
        (Coordinate(motion.From, c.Second) + Coordinate(motion.To, c.Second)) / 2 - c.CentreSecond;
    EXPECT_LE(c.Radius - std::hypot(ma, mb), 0.005 + 1e-12);
    const double fromAngle = std::atan2(Coordinate(motion.From, c.Second) - c.CentreSecond,
                                        Coordinate(motion.From, c.First) - c.CentreFirst);
    const double toAngle = std::atan2(Coordinate(motion.To, c.Second) - c.CentreSecond,
                                      Coordinate(motion.To, c.First) - c.CentreFirst);
    double step = toAngle - fromAngle;
    if (step > kPi) step -= 2 * kPi;
    if (step < -kPi) step += 2 * kPi;
    EXPECT_GT(step * c.Sweep, 0);  // always onward in the arc's direction
    travelled += step;
    const double fraction = travelled / c.Sweep;
    EXPECT_NEAR(Coordinate(motion.To, c.Normal),
                c.NormalStart + (c.NormalEnd - c.NormalStart) * fraction, 1e-9);
  }
  EXPECT_NEAR(travelled, c.Sweep, 1e-9);
}

const TLinedArcCase kLinedArcCases[] = {
    {"helix_full_turn", "F100 G2 I5 Z-1\n", 0, 1, 2, 5, 0, 5, 0, -1, -2 * kPi},
    {"helix_two_turns_ccw", "F100 G3 I5 Z-2 P2\n", 0, 1, 2, 5, 0, 5, 0, -2, 4 * kPi},
    // G18: the plane's axes are Z then X, about +Y; G2 is clockwise seen from +Y.
    {"xz_half_cw", "G18 F100 G2 X10 I5\n", 2, 0, 1, 0, 5, 5, 0, 0, -kPi},
    {"yz_half_ccw", "G19 F100 G3 Y10 J5\n", 1, 2, 0, 5, 0, 5, 0, 0, kPi},
};

INSTANTIATE_TEST_SUITE_P(Gcode, LinedArcsTest, testing::ValuesIn(kLinedArcCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ArcsInPlanes, XzClockwiseGoesBelowTheCentre) {
  // Seen from +Y (X to the right, Z down the page), clockwise from X0 to X10
  // passes over the top of the page, at Z = -5.
  const gcode::TGcodeProgram program = gcode_test::Run("G18 F100 G2 X10 I5\n");
  ASSERT_FALSE(program.Failed);
  const auto& middle = program.Motions[program.Motions.size() / 2].From;
  EXPECT_NEAR(middle.x, 5, 0.01);
  EXPECT_NEAR(middle.z, -5, 0.01);
}

TEST(ArcsBox, CoversTheQuarterPointsItPasses) {
  const gcode::TGcodeProgram program = gcode_test::Run("F100 G3 X10 I5\n");
  ASSERT_EQ(program.Motions.size(), 1u);
  EXPECT_NEAR(program.Motions[0].BoxMin.y, -5, 1e-12);
  EXPECT_NEAR(program.Motions[0].BoxMax.y, 0, 1e-12);
  EXPECT_NEAR(program.Motions[0].BoxMax.x, 10, 1e-12);
}

}  // namespace

namespace {

// The radii of a centre-format arc may differ as LinuxCNC's interpreter
// lets them: by 2 x 0.01 x sqrt(2) mm (0.0028 in under G20) or by 0.1 % of
// the larger radius, never by more than 100 times the first. Each case was
// run through LinuxCNC's rs274: a half circle from X0 about X=R1 to X=R1+R2.
struct TToleranceCase {
  const char* Name;
  const char* Units;
  double R1, R2;
  bool Accepted;
};

class ArcToleranceTest : public testing::TestWithParam<TToleranceCase> {};

TEST_P(ArcToleranceTest, AcceptsWhatLinuxCncAccepts) {
  const TToleranceCase& c = GetParam();
  const std::string program = std::string(c.Units) + " F10 G3 X" + std::to_string(c.R1 + c.R2) +
                              " I" + std::to_string(c.R1) + "\n";
  const gcode::TGcodeProgram result = gcode_test::Run(program);
  EXPECT_EQ(!result.Failed, c.Accepted) << program << gcode_test::ErrorOf(result);
  if (!c.Accepted) return;
  // The spiral ends where the program says.
  const double unit = std::string(c.Units) == "G20" ? 25.4 : 1.0;
  EXPECT_NEAR(result.Motions.back().To.x, (c.R1 + c.R2) * unit, 1e-9);
}

const TToleranceCase kToleranceCases[] = {
    {"mm_within_absolute", "G21", 10, 10.02, true},
    {"mm_beyond_both", "G21", 10, 10.05, false},
    {"mm_within_relative", "G21", 100, 100.05, true},
    {"mm_beyond_relative", "G21", 100, 100.2, false},
    {"mm_large_radius_relative", "G21", 10000, 10002.5, true},
    {"mm_beyond_hundred_times_absolute", "G21", 10000, 10002.9, false},
    {"mm_end_inside", "G21", 10, 9.98, true},
    {"inch_within_absolute", "G20", 1, 1.0028, true},
    {"inch_beyond_both", "G20", 1, 1.0029, false},
    {"inch_within_relative", "G20", 10, 10.009, true},
    {"inch_beyond_relative", "G20", 10, 10.011, false},
    {"inch_small_within_absolute", "G20", 0.1, 0.1027, true},
    {"inch_small_beyond", "G20", 0.1, 0.1029, false},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ArcToleranceTest, testing::ValuesIn(kToleranceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ArcTolerance, MessageGivesBothRadiiInTheProgramUnits) {
  EXPECT_EQ(gcode_test::ErrorOf(gcode_test::Run("G20 F10 G3 X2.0029 I1\n")),
            "p.ngc:1: G3 radius to the end (1.0029) differs from radius to the start (1.0000)");
}

// An R shorter than half the chord by up to 0.00005 in is taken as the half
// circle; by more, it is refused (rs274 agrees on both).
TEST(ArcTolerance, RadiusMayFallShortByTheReach) {
  EXPECT_FALSE(gcode_test::Run("F10 G2 X10.0024 R5\n").Failed);
  EXPECT_EQ(gcode_test::ErrorOf(gcode_test::Run("F10 G2 X10.0028 R5\n")),
            "p.ngc:1: G2 radius R5 is smaller than half the distance to the end point");
}

// A small difference of the radii is cut as a spiral: in the XZ plane its
// lines run from the start radius to the end radius, always onward.
TEST(ArcTolerance, DifferenceIsCutAsASpiral) {
  const gcode::TGcodeProgram program = gcode_test::Run("G18 F100 G2 X20.02 I10\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_GT(program.Motions.size(), 10u);
  double previous = 10;
  for (const gcode::TMotion& motion : program.Motions) {
    const double radius = std::hypot(motion.To.x - 10, motion.To.z);
    EXPECT_GE(radius, previous - 1e-12);
    EXPECT_LE(radius, 10.02 + 1e-12);
    previous = radius;
  }
  EXPECT_NEAR(previous, 10.02, 1e-12);
}

}  // namespace
