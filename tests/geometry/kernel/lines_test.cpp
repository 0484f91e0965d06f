#include "geometry/kernel/lines.h"

#include <cmath>

#include "geometry/kernel/status_codes.h"
#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;

class LineThroughTest : public KernelTest {};

TEST_F(LineThroughTest, ImplicitAndParametricFormsOfTheEdgeCase) {
  TLineEquation equation;
  TLineParam param;
  LineThrough(TLineForm::Implicit, equation, param, 0, 0, 1, 0);
  EXPECT_EQ(shared::MathStatus, kStatusOk);
  EXPECT_EQ(equation.a, 0.0);
  EXPECT_EQ(equation.b, -1.0);
  EXPECT_EQ(equation.c, 0.0);
  // The parametric form points from the second point towards the first.
  LineThrough(TLineForm::Parametric, equation, param, 0, 0, 1, 0);
  EXPECT_EQ(shared::MathStatus, kStatusOk);
  EXPECT_EQ(param.x, 0.0);
  EXPECT_EQ(param.y, 0.0);
  EXPECT_EQ(param.dx, -1.0);
  EXPECT_EQ(param.dy, 0.0);
}

TEST_F(LineThroughTest, ImplicitLineHoldsBothPointsWithTheUnitNormalToTheRight) {
  struct Case {
    double x1, y1, x2, y2;
  };
  const Case cases[] = {{1, 2, 3, 5}, {-4, 0.5, 7, -2}, {0, 0, 0, 3}, {2, 2, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    TLineEquation l;
    TLineParam unused;
    LineThrough(TLineForm::Implicit, l, unused, c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(l.a * c.x1 + l.b * c.y1 + l.c, 0, 1e-14);
    EXPECT_NEAR(l.a * c.x2 + l.b * c.y2 + l.c, 0, 1e-14);
    EXPECT_NEAR(l.a * l.a + l.b * l.b, 1, 1e-15);
    // Right of the direction P1 -> P2: the cross product of direction and
    // normal is negative.
    const double cross = (c.x2 - c.x1) * l.b - (c.y2 - c.y1) * l.a;
    EXPECT_LT(cross, 0);
  }
}

TEST_F(LineThroughTest, WithoutNormalisationTheDifferencesAreKept) {
  shared::NormalizeDirections = false;
  TLineEquation equation;
  TLineParam param;
  LineThrough(TLineForm::Implicit, equation, param, 3, 4, 0, 0);
  LineThrough(TLineForm::Parametric, equation, param, 3, 4, 0, 0);
  shared::NormalizeOn();
  EXPECT_EQ(equation.a, -4.0);
  EXPECT_EQ(equation.b, 3.0);
  EXPECT_EQ(equation.c, 0.0);
  EXPECT_EQ(param.dx, 3.0);
  EXPECT_EQ(param.dy, 4.0);
}

TEST_F(LineThroughTest, CoincidentPointsWriteNothingAndReportStatusTwo) {
  TLineEquation equation{7, 8, 9};
  TLineParam param{1, 2, 3, 4};
  for (const TLineForm form : {TLineForm::Implicit, TLineForm::Parametric}) {
    LineThrough(form, equation, param, 0, 0, 5e-7, 0);
    EXPECT_EQ(shared::MathStatus, kStatusCoincidentPoints);
  }
  EXPECT_EQ(equation.a, 7);
  EXPECT_EQ(equation.c, 9);
  EXPECT_EQ(param.x, 1);
  EXPECT_EQ(param.dy, 4);
  // Within Epsilon in x but apart in y: a proper line.
  LineThrough(TLineForm::Implicit, equation, param, 0, 0, 5e-7, 1);
  EXPECT_EQ(shared::MathStatus, kStatusOk);
}

class IntersectSegmentLinesTest : public KernelTest {};

TEST_F(IntersectSegmentLinesTest, FindsTheCrossingOfTheInfiniteLines) {
  struct Case {
    const char* what;
    TSegment2D s1, s2;
    int32_t status;
    uint8_t found;
    TPoint2D point;
  };
  const Case cases[] = {
      {"diagonals", {0, 0, 2, 2}, {0, 2, 2, 0}, kStatusOk, 1, {1, 1}},
      {"beyond both segments", {0, 0, 1, 0}, {5, 1, 5, 2}, kStatusOk, 1, {5, 0}},
      {"same line, same direction", {0, 0, 1, 0}, {2, 0, 3, 0}, kStatusDegenerate, 0, {}},
      {"same line, opposite direction", {0, 0, 1, 0}, {3, 0, 2, 0}, kStatusParallel, 0, {}},
      {"parallel", {0, 0, 1, 0}, {0, 1, 1, 1}, kStatusParallel, 0, {}},
      {"first segment without length", {1, 1, 1, 1}, {0, 0, 2, 2}, kStatusCoincidentPoints, 0, {}},
      {"second segment without length", {0, 0, 2, 2}, {1, 1, 1, 1}, kStatusCoincidentPoints, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPoint2D point{-99, -99};
    uint8_t found = 7;
    IntersectSegmentLines(c.s1, c.s2, point, found);
    EXPECT_EQ(shared::MathStatus, c.status);
    EXPECT_EQ(found, c.found);
    const TPoint2D expected = c.found ? c.point : TPoint2D{-99, -99};
    EXPECT_NEAR(point.x, expected.x, 1e-14);
    EXPECT_NEAR(point.y, expected.y, 1e-14);
  }
}

class PointOnSegmentTest : public KernelTest {};

TEST_F(PointOnSegmentTest, EndsWithinToleranceOrEndsInOppositeDirections) {
  struct Case {
    TSegment2D segment;
    TPoint2D point;
    double tol;
    bool on;
  };
  const TSegment2D unit{0, 0, 1, 0};
  const Case cases[] = {
      {unit, {0.5, 0}, 1e-5, true},         {unit, {2, 0}, 1e-5, false},
      {unit, {-1, 0}, 1e-5, false},         {unit, {1 + 1e-6, 0}, 1e-5, true},
      {unit, {-1e-5, 1e-5}, 1e-5, true},    {unit, {1 + 2e-5, 0}, 1e-5, false},
      {unit, {0.5, 0.0002}, 1e-5, true},  // 0.0008 rad off a straight angle
      {unit, {0.5, 0.001}, 1e-5, false},  // 0.004 rad off
      {{3, 3, -1, -1}, {0, 0}, 1e-5, true}, {{3, 3, -1, -1}, {0, 0.1}, 1e-5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(PointOnSegment(c.segment, c.point, c.tol), c.on);
  }
}

class OffsetPointTest : public KernelTest {};

TEST_F(OffsetPointTest, PositiveDistancesLieToTheLeftOfTheDirection) {
  struct Case {
    TSegment2D segment;
    double distance, baseX, baseY, x, y;
  };
  const Case cases[] = {
      {{0, 0, 1, 0}, 2, 5, 5, 5, 7},  {{0, 0, 1, 0}, -2, 5, 5, 5, 3},
      {{0, 0, 0, 1}, 1, 0, 0, -1, 0}, {{1, 1, 0, 0}, std::sqrt(2.0), 0, 0, 1, -1},
      {{4, 4, 4, 4}, 3, 1, 1, 1, 4},  // no direction: angle 0, offset along +y
  };
  for (const Case& c : cases) {
    double x = 0;
    double y = 0;
    OffsetPoint(c.segment, c.distance, c.baseX, c.baseY, x, y);
    EXPECT_NEAR(x, c.x, 1e-14);
    EXPECT_NEAR(y, c.y, 1e-14);
  }
}

}  // namespace
}  // namespace kernel
