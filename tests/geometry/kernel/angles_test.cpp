#include "geometry/kernel/angles.h"

#include <cmath>
#include <limits>

#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;
using testing::kPi;
using testing::kPiHalf;
using testing::kTwoPi;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class DirectionAngleTest : public KernelTest {};

TEST_F(DirectionAngleTest, EveryVectorHasADirectionInZeroToTwoPi) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, radians;
  };
  const Case cases[] = {
      {"positive x axis is 2pi, not 0", 0, 0, 1, 0, kTwoPi},
      {"positive y axis", 0, 0, 0, 1, kPiHalf},
      {"negative x axis", 0, 0, -1, 0, kPi},
      {"negative y axis", 0, 0, 0, -1, static_cast<double>(3 * shared::PiHalf)},
      {"first quadrant", 1, 1, 2, 2, kPi / 4},
      {"second quadrant", 1, 1, 0, 2, 3 * kPi / 4},
      {"third quadrant", 1, 1, 0, 0, 5 * kPi / 4},
      {"fourth quadrant", 1, 1, 2, 0, 7 * kPi / 4},
      {"coincident points", 3, 4, 3, 4, 0},
      {"not a number", kNaN, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(DirectionAngle(kAngleRadians, c.x1, c.y1, c.x2, c.y2), c.radians, 1e-15);
  }
}

TEST_F(DirectionAngleTest, AxisDirectionsAreExactAndNearAxisOnesOnTheRightSide) {
  EXPECT_EQ(DirectionAngle(kAngleRadians, 0, 0, 1, 0), kTwoPi);
  EXPECT_EQ(DirectionAngle(kAngleRadians, 3, 4, 3, 4), 0.0);
  const double below = DirectionAngle(kAngleRadians, 0, 0, 1, -1e-12);
  EXPECT_LT(below, kTwoPi);
  EXPECT_NEAR(below, kTwoPi - 1e-12, 1e-15);
  const double above = DirectionAngle(kAngleRadians, 0, 0, 1, 1e-12);
  EXPECT_GT(above, 0.0);
  EXPECT_NEAR(above, 1e-12, 1e-24);
}

TEST_F(DirectionAngleTest, UnitOneGivesDegreesAnyOtherRadians) {
  EXPECT_EQ(DirectionAngle(kAngleDegrees, 0, 0, 0, 1), 90.0);
  EXPECT_EQ(DirectionAngle(kAngleDegrees, 0, 0, 1, 0), 360.0);
  EXPECT_NEAR(DirectionAngle(kAngleDegrees, 0, 0, -1, -1), 225.0, 1e-12);
  EXPECT_EQ(DirectionAngle(kAngleRadians, 0, 0, 0, 1), kPiHalf);
  EXPECT_EQ(DirectionAngle(0, 0, 0, 0, 1), kPiHalf);
  EXPECT_EQ(DirectionAngle(7, 0, 0, 0, 1), kPiHalf);
}

class NormalizeAngleTest : public KernelTest {};

TEST_F(NormalizeAngleTest, BringsAnglesIntoZeroToTwoPi) {
  struct Case {
    double angle, normalized, tolerance;
  };
  const Case cases[] = {
      {-0.5, kTwoPi - 0.5, 0},         {kTwoPi, kTwoPi, 0},  // 2pi itself stays
      {2 * kTwoPi, kTwoPi, 0},                               // 4pi turns into 2pi
      {3 * kPi, kPi, 1e-15},           {0, 0, 0},
      {7, 7 - kTwoPi, 1e-15},          {0.3 + 20 * kTwoPi, 0.3, 1e-13},
      {0.3 - 20 * kTwoPi, 0.3, 1e-13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const double result = NormalizeAngle(c.angle);
    EXPECT_NEAR(result, c.normalized, c.tolerance);
    EXPECT_GE(result, 0.0);
    EXPECT_LE(result, kTwoPi);
  }
}

TEST_F(NormalizeAngleTest, LargeAnglesAreReducedByDivision) {
  // Far beyond any angle a loop of whole turns could reduce in reasonable
  // time; the result must still describe the same direction.
  for (const double angle : {1e6, -1e6, 123456789.25, 1e9, -3e9}) {
    SCOPED_TRACE(angle);
    const double result = NormalizeAngle(angle);
    EXPECT_GE(result, 0.0);
    EXPECT_LE(result, kTwoPi);
    EXPECT_NEAR(std::sin(result), std::sin(angle), 1e-9);
    EXPECT_NEAR(std::cos(result), std::cos(angle), 1e-9);
  }
  // Beyond that the turns removed carry the rounding of the constant 2pi, so
  // only the range is certain.
  for (const double angle : {1e15, -3e17, 1e300, -1e300}) {
    SCOPED_TRACE(angle);
    const double result = NormalizeAngle(angle);
    EXPECT_GE(result, 0.0);
    EXPECT_LE(result, kTwoPi);
  }
}

TEST_F(NormalizeAngleTest, NotANumberAndInfinitiesGiveNotANumber) {
  EXPECT_TRUE(std::isnan(NormalizeAngle(kNaN)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(kInf)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(-kInf)));
}

class AngleDiffTest : public KernelTest {};

TEST_F(AngleDiffTest, SignedTurnInMinusPiToPi) {
  const double deg = kPi / 180;
  struct Case {
    double a1, a2, diff;
  };
  const Case cases[] = {
      {350 * deg, 10 * deg, 20 * deg},
      {10 * deg, 350 * deg, -20 * deg},
      {0, kTwoPi, 0},
      {kPiHalf, 0, -kPiHalf},
      {-kPiHalf, kPiHalf / 2, 3 * kPi / 4},
      {5 * kTwoPi + 0.1, -0.1, -0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    EXPECT_NEAR(AngleDiff(c.a1, c.a2), c.diff, 1e-13);
  }
}

TEST_F(AngleDiffTest, AStraightTurnTakesTheSignOfTheLargerAngle) {
  EXPECT_EQ(AngleDiff(0, kPi), kPi);
  EXPECT_EQ(AngleDiff(kPi, 0), -kPi);
}

class QuadrantTest : public KernelTest {};

TEST_F(QuadrantTest, ToleratesCoordinatesWithinEpsilonOfZero) {
  struct Case {
    double x, y;
    int32_t quadrant;
  };
  const Case cases[] = {
      {0, 0, 1},     {1, 0, 1},       {0, 1, 1},    {1, 1, 1},  {-1, 0, 2},
      {-1, 1, 2},    {-1, -1, 3},     {0, -1, 4},   {1, -1, 4}, {-1e-7, -1, 4},
      {-1e-6, 2, 1}, {-1.1e-6, 2, 2}, {kNaN, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    shared::SetMathStatus(6);
    EXPECT_EQ(Quadrant(c.x, c.y), c.quadrant);
    EXPECT_EQ(shared::MathStatus, 0);
  }
}

}  // namespace
}  // namespace kernel
