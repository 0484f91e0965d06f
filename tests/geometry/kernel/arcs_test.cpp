#include "geometry/kernel/arcs.h"

#include <cmath>
#include <limits>

#include "geometry/kernel/status_codes.h"
#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;
using testing::kPi;
using testing::kPiHalf;
using testing::kTwoPi;

// A record that no construction produces, to see whether one was written.
constexpr TArcData kUntouched{-7, -8, -9, 0, -10, -11};

bool SameArc(const TArcData& a, const TArcData& b) {
  return a.CenterX == b.CenterX && a.CenterY == b.CenterY && a.Radius == b.Radius &&
         a.Reserved == b.Reserved && a.StartAngle == b.StartAngle && a.EndAngle == b.EndAngle;
}

class ArcFromBulgeTest : public KernelTest {};

TEST_F(ArcFromBulgeTest, HalfCirclesBothWays) {
  struct Case {
    double bulge;
    TArcData arc;
  };
  const Case cases[] = {
      {1, {1, 0, 1, 0, kPi, kTwoPi}},
      {-1, {1, 0, -1, 0, kPi, kTwoPi}},
  };
  for (const Case& c : cases) {
    TArcData arc = kUntouched;
    arc.Reserved = 5;
    ASSERT_TRUE(ArcFromBulge(arc, 0, 0, 2, 0, c.bulge));
    EXPECT_NEAR(arc.CenterX, c.arc.CenterX, 1e-15);
    EXPECT_NEAR(arc.CenterY, c.arc.CenterY, 1e-15);
    EXPECT_EQ(arc.Radius, c.arc.Radius);
    EXPECT_EQ(arc.Reserved, 0);
    EXPECT_EQ(arc.StartAngle, c.arc.StartAngle);
    EXPECT_EQ(arc.EndAngle, c.arc.EndAngle);  // the positive x axis: 2pi
  }
}

TEST_F(ArcFromBulgeTest, RadiusIsTheDistanceToTheFirstPointWithTheSignOfTheBulge) {
  // Bulges for which multiplying the distance by the bulge and dividing by
  // its magnitude again would change the last bit.
  struct Case {
    double x1, y1, x2, y2, bulge;
  };
  const Case cases[] = {
      {0, 0, 2, 0, 0.00411},  {0, 0, 2, 0, -0.00548}, {0, 0, 2, 0, 0.00822},
      {0, 0, 2, 0, -0.01781}, {0, 0, 2, 0, 0.02055},  {3, -1, 7, 4, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulge);
    TArcData arc;
    ASSERT_TRUE(ArcFromBulge(arc, c.x1, c.y1, c.x2, c.y2, c.bulge));
    const double dx = c.x1 - arc.CenterX;
    const double dy = c.y1 - arc.CenterY;
    EXPECT_EQ(arc.Radius, std::copysign(std::sqrt(dx * dx + dy * dy), c.bulge));
  }
}

TEST_F(ArcFromBulgeTest, QuarterArcHasItsCentreToTheLeftOfTheChord) {
  const double bulge = std::tan(kPi / 8);
  TArcData arc;
  ASSERT_TRUE(ArcFromBulge(arc, 10, 0, 0, 10, bulge));
  EXPECT_NEAR(arc.CenterX, 0, 1e-12);
  EXPECT_NEAR(arc.CenterY, 0, 1e-12);
  EXPECT_NEAR(arc.Radius, 10, 1e-12);
  EXPECT_NEAR(arc.EndAngle, kPiHalf, 1e-12);
  ASSERT_TRUE(ArcFromBulge(arc, 10, 0, 0, 10, -bulge));
  EXPECT_NEAR(arc.CenterX, 10, 1e-12);
  EXPECT_NEAR(arc.CenterY, 10, 1e-12);
  EXPECT_NEAR(arc.Radius, -10, 1e-12);
}

TEST_F(ArcFromBulgeTest, UnusableBulgesAndTinyRadii) {
  struct Case {
    const char* what;
    double unitFactor, x2, bulge;
    bool usable, written;
  };
  const Case cases[] = {
      {"bulge 0.0001", 1, 2, 0.0001, false, false},
      {"bulge -0.0001", 1, 2, -0.0001, false, false},
      {"bulge 0", 1, 2, 0, false, false},
      {"bulge not a number", 1, 2, std::numeric_limits<double>::quiet_NaN(), false, false},
      {"bulge 0.00011", 1, 2, 0.00011, true, true},
      {"radius exactly 0.001 mm", 1, 0.002, 1, false, true},
      {"radius 0.00105 mm", 1, 0.0021, 1, true, true},
      {"radius 0.00005 inch units", 25.4, 0.0001, 1, true, true},
      {"radius 0.00005 mm", 1, 0.0001, 1, false, true},
      {"radius 0.00003 inch units", 25.4, 0.00006, 1, false, true},
      {"bulge 1e10: a huge radius", 1, 2, 1e10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shared::UnitFactor = c.unitFactor;
    TArcData arc = kUntouched;
    EXPECT_EQ(ArcFromBulge(arc, 0, 0, c.x2, 0, c.bulge), c.usable);
    EXPECT_EQ(!SameArc(arc, kUntouched), c.written);
  }
}

class ArcSweepAndBulgeTest : public KernelTest {};

TEST_F(ArcFromBulgeTest, RadiusOverflowingToInfinityIsNoUsableArc) {
  TArcData arc;
  EXPECT_FALSE(ArcFromBulge(arc, 0, 0, 2, 1, 1e300));
  EXPECT_TRUE(std::isinf(arc.Radius));
  EXPECT_TRUE(ArcFromBulge(arc, 0, 0, 2, 1, 1e150));
}

TEST_F(ArcSweepAndBulgeTest, SweepInTheArcsDirection) {
  struct Case {
    double radius, start, end, sweep;
  };
  const Case cases[] = {
      {1, 1, 2, 1},           {1, 2, 1, kTwoPi - 1}, {-1, 2, 1, 1},
      {-1, 1, 2, kTwoPi - 1}, {0, 2, 1, 1},  // a zero radius runs like a clockwise arc
      {1, 1.5, 1.5, 0},       {-1, 1.5, 1.5, 0},     {1, kTwoPi, kPiHalf, kPiHalf},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcSweep({0, 0, c.radius, 0, c.start, c.end}), c.sweep, 1e-15);
  }
  EXPECT_EQ(ArcSweep({0, 0, 1, 0, 1.5, 1.5}), 0.0);
}

TEST_F(ArcSweepAndBulgeTest, BulgeIsTheTangentOfAQuarterOfTheSweep) {
  struct Case {
    double radius, start, end, bulge, tolerance;
  };
  const Case cases[] = {
      {1, kPi, kTwoPi, 1, 1e-15},
      {-1, kTwoPi, kPi, -1, 1e-15},
      {5, 0.25, 0.25 + kPiHalf, std::tan(kPi / 8), 1e-15},
      {1, 1.5, 1.5, 0, 0},
      {1, 1, 1 - 1e-7, 0, 0},  // a sweep of a full turn less 1e-7
      {-1, 1, 1 + 1e-7, 0, 0},
      {1, 1, 1 - 1e-3, std::tan((kTwoPi - 1e-3) / 4), 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.radius << " " << c.start << " " << c.end);
    EXPECT_NEAR(ArcBulge({0, 0, c.radius, 0, c.start, c.end}), c.bulge, c.tolerance);
  }
}

class ArcThroughPointsTest : public KernelTest {};

TEST_F(ArcThroughPointsTest, StoredCounterClockwiseWithTheReversedFlag) {
  struct Case {
    const char* what;
    TPoint2D a, b, c;
    double cx, cy, r, start, end;
    uint8_t reversed;
  };
  const double rootHalf = std::sqrt(0.5);
  const double root3 = std::sqrt(3.0);
  const Case cases[] = {
      {"upper half counter-clockwise", {1, 0}, {0, 1}, {-1, 0}, 0, 0, 1, kTwoPi, kPi, 0},
      {"upper half clockwise", {-1, 0}, {0, 1}, {1, 0}, 0, 0, 1, kTwoPi, kPi, 1},
      {"lower half counter-clockwise", {-1, 0}, {0, -1}, {1, 0}, 0, 0, 1, kPi, kTwoPi, 0},
      {"three quarters clockwise",
       {0, 1},
       {1, 0},
       {-rootHalf, -rootHalf},
       0,
       0,
       1,
       5 * kPi / 4,
       kPiHalf,
       1},
      {"small turn around (5, 5)",
       {5 + root3, 6},
       {6, 5 + root3},
       {4, 5 + root3},
       5,
       5,
       2,
       kPi / 6,
       2 * kPi / 3,
       0},
      {"the same turn backwards",
       {4, 5 + root3},
       {6, 5 + root3},
       {5 + root3, 6},
       5,
       5,
       2,
       kPi / 6,
       2 * kPi / 3,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TArcData arc = kUntouched;
    uint8_t reversed = 9;
    ArcThroughPoints(arc, reversed, c.a, c.b, c.c);
    EXPECT_EQ(shared::MathStatus, kStatusOk);
    EXPECT_NEAR(arc.CenterX, c.cx, 1e-14);
    EXPECT_NEAR(arc.CenterY, c.cy, 1e-14);
    EXPECT_NEAR(arc.Radius, c.r, 1e-14);
    EXPECT_EQ(arc.Reserved, 0);
    EXPECT_NEAR(arc.StartAngle, c.start, 1e-14);
    EXPECT_NEAR(arc.EndAngle, c.end, 1e-14);
    EXPECT_EQ(reversed, c.reversed);
  }
}

TEST_F(ArcThroughPointsTest, CollinearPointsGiveStatusFiveAndAnEmptyRecord) {
  TArcData arc = kUntouched;
  uint8_t reversed = 9;
  ArcThroughPoints(arc, reversed, {0, 0}, {1, 1}, {2, 2});
  EXPECT_EQ(shared::MathStatus, kStatusDegenerate);
  EXPECT_TRUE(SameArc(arc, TArcData{0, 0, 1e30, 0, 0, 0}));
  EXPECT_EQ(reversed, 9);
}

TEST_F(ArcThroughPointsTest, TriangleTooSmallForItsCircleGivesRadiusZeroAndStatusFive) {
  // The determinant (3e-7) passes the collinearity test, but twice it is
  // zero within Epsilon, so the circle collapses onto the first point.
  TArcData arc = kUntouched;
  uint8_t reversed = 9;
  ArcThroughPoints(arc, reversed, {0, 0}, {0.001, 0}, {0, 0.0003});
  EXPECT_EQ(shared::MathStatus, kStatusDegenerate);
  EXPECT_EQ(arc.Radius, 0);
  EXPECT_EQ(arc.CenterX, 0);
  EXPECT_NE(reversed, 9);
}

}  // namespace
}  // namespace kernel
