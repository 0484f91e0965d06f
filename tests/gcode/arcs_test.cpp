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
    {"three_quarters_cw_negative_radius", "F100 G2 X5 Y5 R-5\n",
     {{'A', -5 * std::sqrt(0.5), 5 + 5 * std::sqrt(0.5), 0, -std::tan(3 * kPi / 16)},
      {'A', 5, 5, 0, -std::tan(3 * kPi / 16)}}},
    {"quarter_ccw_radius", "F100 G3 X5 Y5 R5\n", {{'A', 5, 5, 0, std::tan(kPi / 8)}}},
    {"three_quarters_ccw_negative_radius", "F100 G3 X5 Y5 R-5\n",
     {{'A', 5 + 5 * std::sqrt(0.5), -5 * std::sqrt(0.5), 0, std::tan(3 * kPi / 16)},
      {'A', 5, 5, 0, std::tan(3 * kPi / 16)}}},
    {"absolute_centre", "G0 X10 Y10\nF100 G90.1 G3 X20 Y10 I15 J10\n", {{'R', 10, 10, 0}, {'A', 20, 10, 0, 1}}},
    {"incremental_centre_in_incremental_mode", "G0 X10 Y10\nG91 F100 G3 X10 I5\n",
     {{'R', 10, 10, 0}, {'A', 20, 10, 0, 1}}},
    {"absolute_centre_with_offset", "G10 L2 P1 X100\nG0 X0\nF100 G90.1 G3 X10 I5 J0\n",
     {{'R', 100, 0, 0}, {'A', 110, 0, 0, 1}}},
    {"two_turns_and_a_half", "F100 G3 X10 I5 P2\n", {{'A', 10, 0, 0, 1}, {'A', 0, 0, 0, 1}, {'A', 10, 0, 0, 1}}},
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

double Coordinate(const shared::TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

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
      const double a = Coordinate(p, c.First) - c.CentreFirst, b = Coordinate(p, c.Second) - c.CentreSecond;
      EXPECT_NEAR(std::hypot(a, b), c.Radius, 1e-9);
    }
    // The middle of the chord is no farther than the tolerance inside the circle.
    const double ma = (Coordinate(motion.From, c.First) + Coordinate(motion.To, c.First)) / 2 - c.CentreFirst;
    const double mb = (Coordinate(motion.From, c.Second) + Coordinate(motion.To, c.Second)) / 2 - c.CentreSecond;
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
    EXPECT_NEAR(Coordinate(motion.To, c.Normal), c.NormalStart + (c.NormalEnd - c.NormalStart) * fraction, 1e-9);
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
