#include "geometry/kernel/circles.h"

#include <cmath>

#include "geometry/kernel/status_codes.h"
#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;

const double kRootThreeHalf = std::sqrt(3.0) / 2;

void ExpectPoint(const TPoint2D& actual, const TPoint2D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

class CircleThroughPointsTest : public KernelTest {};

TEST_F(CircleThroughPointsTest, Circumcircle) {
  struct Case {
    TPoint2D p1, p2, p3;
    double cx, cy, r;
  };
  const Case cases[] = {
      {{0, 0}, {2, 0}, {0, 2}, 1, 1, std::sqrt(2.0)},
      {{0, 2}, {2, 0}, {0, 0}, 1, 1, std::sqrt(2.0)},
      {{1, 0}, {0, 1}, {-1, 0}, 0, 0, 1},
      {{13, 20}, {9, 24}, {5, 20}, 9, 20, 4.0},
  };
  for (const Case& c : cases) {
    TCircleData circle;
    CircleThroughPoints(c.p1, c.p2, c.p3, circle);
    EXPECT_EQ(shared::MathStatus, kStatusOk);
    EXPECT_NEAR(circle.CenterX, c.cx, 1e-14);
    EXPECT_NEAR(circle.CenterY, c.cy, 1e-14);
    EXPECT_NEAR(circle.Radius, c.r, 1e-14);
    // The equation is filled and holds the three points.
    for (const TPoint2D& p : {c.p1, c.p2, c.p3}) {
      EXPECT_NEAR(p.x * p.x + p.y * p.y + circle.D * p.x + circle.E * p.y + circle.F, 0, 1e-12);
    }
  }
}

TEST_F(CircleThroughPointsTest, CollinearPointsReportStatusFiveAndWriteNothing) {
  const TPoint2D triples[][3] = {
      {{0, 0}, {1, 1}, {2, 2}},
      {{0, 0}, {0, 0}, {3, 1}},
      {{0, 0}, {1e-4, 0}, {0, 9e-4}},  // determinant 9e-8, below 1e-7
  };
  for (const auto& t : triples) {
    TCircleData circle{5, 6, 7, 8, 9, 10};
    CircleThroughPoints(t[0], t[1], t[2], circle);
    EXPECT_EQ(shared::MathStatus, kStatusDegenerate);
    EXPECT_EQ(circle.CenterX, 5);
    EXPECT_EQ(circle.Radius, 7);
    EXPECT_EQ(circle.F, 10);
  }
}

TEST_F(CircleThroughPointsTest, CircleEquationFromCentreAndRadius) {
  TCircleData circle{3, -4, 5, 0, 0, 0};
  CircleEquation(circle);
  EXPECT_EQ(circle.D, -6);
  EXPECT_EQ(circle.E, 8);
  EXPECT_EQ(circle.F, 0);
  circle = {1, 2, -3, 0, 0, 0};
  CircleEquation(circle);
  EXPECT_EQ(circle.F, 1 + 4 - 9);
}

class IntersectLineCircleTest : public KernelTest {};

TEST_F(IntersectLineCircleTest, PointsOnTheWholeLineInWalkingOrder) {
  struct Case {
    const char* what;
    TCircleData circle;
    TSegment2D segment;
    int32_t count;
    TPoint2D first, second;
  };
  const TCircleData unit{0, 0, 1};
  const Case cases[] = {
      {"y axis downwards", unit, {0, 1, 0, -1}, 2, {0, -1}, {0, 1}},
      {"y axis upwards", unit, {0, -1, 0, 1}, 2, {0, 1}, {0, -1}},
      {"tangent", unit, {1, 5, 1, -5}, 1, {1, 0}, {}},
      {"miss", unit, {2, 5, 2, -5}, 0, {}, {}},
      {"short segment far away", {10, 0, 2}, {0, 0, 1, 0}, 2, {12, 0}, {8, 0}},
      {"negative radius", {0, 0, -1}, {-3, 0, 3, 0}, 2, {1, 0}, {-1, 0}},
      {"diagonal", {1, 1, std::sqrt(2.0)}, {0, 0, 2, 2}, 2, {2, 2}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPoint2D first{-99, -99};
    TPoint2D second{-99, -99};
    int32_t count = 9;
    IntersectLineCircle(c.circle, c.segment, first, second, count);
    EXPECT_EQ(shared::MathStatus, kStatusOk);
    ASSERT_EQ(count, c.count);
    ExpectPoint(first, count >= 1 ? c.first : TPoint2D{-99, -99});
    ExpectPoint(second, count == 2 ? c.second : TPoint2D{-99, -99});
  }
}

TEST_F(IntersectLineCircleTest, NormalisesItsOwnLineAndRestoresTheSwitch) {
  shared::NormalizeDirections = false;
  TPoint2D first;
  TPoint2D second;
  int32_t count = 0;
  IntersectLineCircle({0, 0, 5}, {0, 10, 0, -10}, first, second, count);
  EXPECT_FALSE(shared::NormalizeDirections);
  shared::NormalizeOn();
  ASSERT_EQ(count, 2);
  ExpectPoint(first, {0, -5});
  ExpectPoint(second, {0, 5});
}

TEST_F(IntersectLineCircleTest, SegmentWithoutLengthFindsNothing) {
  TPoint2D first{-99, -99};
  TPoint2D second{-99, -99};
  int32_t count = 9;
  IntersectLineCircle({0, 0, 1}, {1, 0, 1, 0}, first, second, count);
  EXPECT_EQ(shared::MathStatus, kStatusCoincidentPoints);
  EXPECT_EQ(count, 0);
  ExpectPoint(first, {-99, -99});
}

class IntersectCirclesTest : public KernelTest {};

TEST_F(IntersectCirclesTest, CrossingsTangenciesAndMisses) {
  struct Case {
    const char* what;
    TCircleData c1, c2;
    int32_t count;
    TPoint2D first, second;
  };
  const Case cases[] = {
      {"two crossings", {0, 0, 1}, {1, 0, 1}, 2, {0.5, kRootThreeHalf}, {0.5, -kRootThreeHalf}},
      {"negative radii count as positive",
       {0, 0, -1},
       {1, 0, -1},
       2,
       {0.5, kRootThreeHalf},
       {0.5, -kRootThreeHalf}},
      {"smaller first: angle at the second centre",
       {0, 0, 1},
       {1.5, 0, 2},
       2,
       {-0.25, -std::sqrt(0.9375)},
       {-0.25, std::sqrt(0.9375)}},
      {"outer tangency", {0, 0, 1}, {2, 0, 1}, 1, {1, 0}, {}},
      {"inner tangency, larger first", {0, 0, 2}, {1, 0, 1}, 1, {2, 0}, {}},
      {"inner tangency, smaller first", {0, 0, 1}, {1, 0, 2}, 1, {-1, 0}, {}},
      {"apart", {0, 0, 1}, {3, 0, 1}, 0, {}, {}},
      {"one inside the other", {0, 0, 3}, {0.5, 0, 1}, 0, {}, {}},
      {"zero radius on the other circle", {0, 0, 1}, {0, 1, 0}, 1, {0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPoint2D first{-99, -99};
    TPoint2D second{-99, -99};
    int32_t count = 9;
    IntersectCircles(c.c1, c.c2, shared::Epsilon, count, first, second);
    EXPECT_EQ(shared::MathStatus, kStatusOk);
    ASSERT_EQ(count, c.count);
    ExpectPoint(first, count >= 1 ? c.first : TPoint2D{-99, -99});
    ExpectPoint(second, count == 2 ? c.second : TPoint2D{-99, -99});
  }
}

TEST_F(IntersectCirclesTest, CentresWithinTheToleranceReportStatusSixteen) {
  struct Case {
    double offset;
    int32_t status;
  };
  // Epsilon is 1e-6; a distance of exactly the tolerance still counts.
  const Case cases[] = {
      {0.0, kStatusConcentric},
      {5e-7, kStatusConcentric},
      {1e-6, kStatusConcentric},
      {1.1e-6, kStatusOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    TPoint2D first{-99, -99};
    TPoint2D second{-99, -99};
    int32_t count = 9;
    IntersectCircles({0, 0, 1}, {c.offset, 0, 2}, shared::Epsilon, count, first, second);
    EXPECT_EQ(shared::MathStatus, c.status);
    EXPECT_EQ(count, 0);
    ExpectPoint(first, {-99, -99});
  }
}

}  // namespace
}  // namespace kernel
