// Cutter radius compensation worked by hand, a property of convex
// profiles, what this reader refuses beyond LinuxCNC, and where a program
// turned compensation on.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gcode_test_support.h"

namespace {

using gcode_test::ExpectMotions;
using gcode_test::TExpectedMotion;

constexpr double kQuarterBulge = -0.41421356237309503;  // tan(-pi/8): a clockwise quarter turn

struct THandCase {
  const char* Name;
  const char* Program;
  std::vector<TExpectedMotion> Motions;
};

class CompensationByHandTest : public testing::TestWithParam<THandCase> {};

TEST_P(CompensationByHandTest, GivesHandWorkedMotions) {
  ExpectMotions(GetParam().Program, GetParam().Motions);
}

// A 6 mm tool (radius 3) from the origin along +X, compensated on the left.
const THandCase kHandCases[] = {
    // The entry ends 3 mm left of X10; turning right is convex on the left:
    // a clockwise quarter arc about the corner, then the offset line; the
    // exit goes straight from where the tool stands.
    {"convex_corner_arc",
     "F100 G41.1 D6 G1 X10\nY-10\nG40 X20\n",
     {{'F', 10, 3, 0}, {'A', 13, 0, 0, kQuarterBulge}, {'F', 13, -10, 0}, {'F', 20, -10, 0}}},
    // Turning left is concave: the entry's end moves back to where the two
    // offset lines meet.
    {"concave_corner_meets",
     "F100 G41.1 D6 G1 X10\nY10\nG40 X0\n",
     {{'F', 7, 3, 0}, {'F', 7, 10, 0}, {'F', 0, 10, 0}}},
    // The same on the right: the corner to the left is convex there.
    {"right_side_convex",
     "F100 G42.1 D6 G1 X10\nY10\nG40 X0\n",
     {{'F', 10, -3, 0}, {'A', 13, 0, 0, -kQuarterBulge}, {'F', 13, 10, 0}, {'F', 0, 10, 0}}},
    // A Z move at the corner moves with the corner.
    {"z_move_at_concave_corner",
     "F100 G41.1 D6 G1 X10\nZ-1\nY10\n",
     {{'F', 7, 3, 0}, {'F', 7, 3, -1}, {'F', 7, 10, -1}}},
    // A rapid turns a convex corner straight, not on an arc.
    {"rapid_convex_corner",
     "G41.1 D6 G0 X10\nY-10\n",
     {{'R', 10, 3, 0}, {'R', 13, 0, 0}, {'R', 13, -10, 0}}},
    // G41.1's D is in the program's units: 0.25 inch is a radius of 3.175 mm.
    {"diameter_in_inches", "G20 F10 G41.1 D0.25 G1 X1\n", {{'F', 25.4, 3.175, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, CompensationByHandTest, testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The distance from a point to the nearest side of a closed polygon.
double DistanceToPolygon(const std::vector<shared::TPoint3D>& corners, const shared::TPoint3D& p) {
  double best = INFINITY;
  for (size_t i = 0; i < corners.size(); ++i) {
    const shared::TPoint3D& a = corners[i];
    const shared::TPoint3D& b = corners[(i + 1) % corners.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// Around the outside of a convex polygon, every point the compensated tool
// reaches after the first corner and before the exit stands one radius off
// the polygon: on the offset sides and on the corner arcs alike. (The entry
// from the centre, and the arc that turns from it, come closer.)
TEST(CompensationProperty, ConvexProfileStaysOneRadiusOff) {
  constexpr double kRadius = 2.5;
  for (int sides = 3; sides <= 12; ++sides) {
    SCOPED_TRACE(std::to_string(sides) + " sides");
    std::vector<shared::TPoint3D> corners;
    // Clockwise, so that the left of the path is outside.
    for (int k = 0; k < sides; ++k) {
      const double angle = 0.3 - 2 * std::numbers::pi * k / sides;
      corners.push_back({20 * std::cos(angle), 20 * std::sin(angle), 0});
    }
    std::string program = "F100 G0 X0 Y0\nG41.1 D5 G1 X" + std::to_string(corners[0].x) + " Y" +
                          std::to_string(corners[0].y) + "\n";
    for (int k = 1; k <= sides + 1; ++k) {
      const shared::TPoint3D& c = corners[size_t(k % sides)];
      program += "X" + std::to_string(c.x) + " Y" + std::to_string(c.y) + "\n";
    }
    program += "G40 X0 Y0\n";
    const gcode::TGcodeProgram result = gcode_test::Run(program);
    ASSERT_FALSE(result.Failed) << gcode_test::ErrorOf(result);
    // The program's corners as it wrote them (six decimals).
    for (shared::TPoint3D& c : corners) {
      c.x = std::stod(std::to_string(c.x));
      c.y = std::stod(std::to_string(c.y));
    }
    ASSERT_GT(result.Motions.size(), 3u);
    for (size_t i = 2; i + 1 < result.Motions.size(); ++i) {
      const gcode::TMotion& motion = result.Motions[i];
      EXPECT_NEAR(DistanceToPolygon(corners, motion.To), kRadius, 1e-9) << "motion " << i;
      if (motion.Kind == gcode::TMotion::TKind::Arc) {
        // The middle of a corner arc too.
        const double chordX = motion.To.x - motion.From.x, chordY = motion.To.y - motion.From.y;
        const double sagitta = motion.Bulge * std::hypot(chordX, chordY) / 2;
        const shared::TPoint3D middle{
            (motion.From.x + motion.To.x) / 2 + sagitta * chordY / std::hypot(chordX, chordY),
            (motion.From.y + motion.To.y) / 2 - sagitta * chordX / std::hypot(chordX, chordY), 0};
        EXPECT_NEAR(DistanceToPolygon(corners, middle), kRadius, 1e-9) << "arc middle " << i;
      }
    }
  }
}

struct TRefusalCase {
  const char* Name;
  const char* Program;
  const char* Error;
};

class CompensationRefusalTest : public testing::TestWithParam<TRefusalCase> {};

TEST_P(CompensationRefusalTest, NamesItsLine) {
  const gcode::TGcodeProgram result = gcode_test::Run(GetParam().Program);
  ASSERT_TRUE(result.Failed);
  EXPECT_NE(gcode_test::ErrorOf(result).find(GetParam().Error), std::string::npos)
      << gcode_test::ErrorOf(result);
}

// What this reader refuses where LinuxCNC would go on: compensation in the
// XZ plane (a lathe's) and threading with it on; and the messages of the
// errors LinuxCNC shares.
const TRefusalCase kRefusalCases[] = {
    {"xz_plane", "G18\nF100 G41.1 D2 G1 X10 Z0\n",
     "p.ngc:2: G41.1 compensates in the XY plane (G17) only"},
    {"thread_while_on", "F100 G41.1 D2 G1 X10\nS100 M3\nG33 X20 K1\n",
     "p.ngc:3: G33 cannot run while cutter compensation is on"},
    {"lathe_orientation", "F100 G42.1 D2 L2 G1 X10\n",
     "p.ngc:1: G42.1 with L (the orientation of a lathe tool) is refused on a mill"},
    {"tool_change", "F100 G41.1 D2 G1 X10\nT2 M6\n",
     "p.ngc:2: M6 cannot change tools while cutter compensation is on"},
    {"gouge", "F100 G41.1 D6 G1 X10\nY10\nX8\nY0\n",
     "p.ngc:4: the tool cannot reach this concave corner without gouging the line before it"},
    {"arc_too_small", "F100 G41.1 D6 G1 X10\nG3 X14 Y0 I2 J0\n",
     "p.ngc:2: the arc's radius is not larger than the tool radius"},
    {"entry_too_short", "F100 G41.1 D6 G1 X3\n",
     "p.ngc:1: the entry move after G41/G42 is not longer than the tool radius"},
    {"arc_after_g40", "F100 G41.1 D6 G1 X10\nG40\nG2 X20 Y0 I5 J0\n",
     "p.ngc:3: the move after G40 must be a straight line"},
    {"on_twice", "F100 G41.1 D6 G1 X10\nG42.1 D6 X20\n",
     "p.ngc:2: cutter compensation is already on"},
    {"unknown_tool", "F100 G41 D7 G1 X10\n", "p.ngc:1: G41 D7: tool 7 has no diameter given"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, CompensationRefusalTest, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each G41/G42 is kept with its line, the tool in the spindle and the
// radius it used; a negative G41.1 diameter is the other side.
TEST(CompensationUses, KeepLineToolSideAndRadius) {
  gcode::TToolChoices tools;
  gcode::TToolShape shape;
  shape.D = 8;
  tools.ByNumber[4] = shape;
  const gcode::TGcodeProgram result =
      gcode_test::Run("F100 T4 M6\nG41 G1 X10\nG40 X0\nG41.1 D-2 X10\nG40 X0\n", tools);
  ASSERT_FALSE(result.Failed) << gcode_test::ErrorOf(result);
  ASSERT_EQ(result.Compensations.size(), 2u);
  EXPECT_EQ(result.Compensations[0].Line, 2);
  EXPECT_EQ(result.Compensations[0].Tool, 4);
  EXPECT_EQ(result.Compensations[0].Side, gcode::TCompensationSide::Left);
  EXPECT_EQ(result.Compensations[0].Radius, 4);
  EXPECT_EQ(result.Compensations[1].Line, 4);
  EXPECT_EQ(result.Compensations[1].Side, gcode::TCompensationSide::Right);
  EXPECT_EQ(result.Compensations[1].Radius, 1);
}

}  // namespace
