#include "geometry/kernel/conics.h"

#include <cmath>
#include <limits>

#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;
using testing::kPi;
using testing::kPiHalf;
using testing::kTwoPi;

void ExpectNear(const TPoint3F& actual, const TPoint3F& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_EQ(actual.z, expected.z);
}

class ArcToConicsTest : public KernelTest {};

TEST_F(ArcToConicsTest, HalfCirclesGiveTwoQuarterPieces) {
  struct Case {
    const char* what;
    TArcData arc;
    TConicPiece first, second;
  };
  const float w = static_cast<float>(std::cos(kPi / 4));
  const Case cases[] = {
      {"counter-clockwise, below the chord",
       {1, 0, 1, 0, kPi, kTwoPi},
       {{0, 0, 0}, {0, -1, 0}, {1, -1, 0}, w},
       {{1, -1, 0}, {2, -1, 0}, {2, 0, 0}, w}},
      {"clockwise, above the chord",
       {1, 0, -1, 0, kPi, kTwoPi},
       {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, w},
       {{1, 1, 0}, {2, 1, 0}, {2, 0, 0}, w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<TConicPiece, kMaxConicPieces> pieces{};
    int32_t count = 0;
    ArcToConics(c.arc, pieces, count);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
      const TConicPiece& expected = i == 0 ? c.first : c.second;
      ExpectNear(pieces[i].StartPoint, expected.StartPoint);
      ExpectNear(pieces[i].ControlPoint, expected.ControlPoint);
      ExpectNear(pieces[i].EndPoint, expected.EndPoint);
      EXPECT_EQ(pieces[i].Weight, expected.Weight);
    }
  }
}

TEST_F(ArcToConicsTest, OnePiecePerStartedQuarterTurnWithAMillionthOfSlack) {
  struct Case {
    const char* what;
    TArcData arc;
    int32_t count;
  };
  const Case cases[] = {
      {"quarter and a half millionth", {0, 0, 3, 0, 1, 1 + kPiHalf + 5e-7}, 1},
      {"quarter and two millionths", {0, 0, 3, 0, 1, 1 + kPiHalf + 2e-6}, 2},
      {"three quarters, clockwise", {5, -5, -3, 0, 4, 4 - 3 * kPiHalf}, 3},
      {"just below a full turn", {0, 0, 3, 0, 1, 1 - 1e-5}, 4},
      {"zero sweep", {0, 0, 3, 0, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<TConicPiece, kMaxConicPieces> pieces{};
    int32_t count = 0;
    ArcToConics(c.arc, pieces, count);
    ASSERT_EQ(count, c.count);
    const double r = std::fabs(c.arc.Radius);
    const TPoint3F start{float(c.arc.CenterX + r * std::cos(c.arc.StartAngle)),
                         float(c.arc.CenterY + r * std::sin(c.arc.StartAngle)), 0};
    const TPoint3F end{float(c.arc.CenterX + r * std::cos(c.arc.EndAngle)),
                       float(c.arc.CenterY + r * std::sin(c.arc.EndAngle)), 0};
    EXPECT_EQ(pieces[0].StartPoint, start);
    EXPECT_EQ(pieces[count - 1].EndPoint, end);
    for (int32_t k = 0; k < count; ++k) {
      if (k > 0) {
        EXPECT_EQ(pieces[k].StartPoint, pieces[k - 1].EndPoint);
      }
      // The middle of every piece lies on the circle.
      TPoint3D middle;
      ConicPoint(middle, pieces[k].StartPoint, pieces[k].ControlPoint, pieces[k].EndPoint,
                 pieces[k].Weight, 0.5f);
      EXPECT_NEAR(std::hypot(middle.x - c.arc.CenterX, middle.y - c.arc.CenterY), r, 1e-5);
      EXPECT_EQ(middle.z, 0);
    }
  }
}

TEST_F(ArcToConicsTest, NeverMoreThanFourPieces) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    TArcData arc;
    int32_t count;
  };
  const Case cases[] = {
      {{0, 0, 1, 0, 0, 1e10}, 4},  // angles many turns apart
      {{0, 0, -1, 0, 1e10, 0}, 4},
      {{0, 0, 1, 0, nan, 1}, 1},
  };
  for (const Case& c : cases) {
    std::array<TConicPiece, kMaxConicPieces> pieces{};
    int32_t count = 0;
    ArcToConics(c.arc, pieces, count);
    EXPECT_EQ(count, c.count);
  }
}

class ConicPointTest : public KernelTest {};

TEST_F(ConicPointTest, RationalQuadraticInDoublePrecision) {
  const float w = static_cast<float>(std::cos(kPi / 4));
  const double diagonal = 10 / std::sqrt(2.0);
  struct Case {
    const char* what;
    TPoint3F start, control, end;
    float weight, t;
    TPoint3D point;
    double tolerance;
  };
  const Case cases[] = {
      {"start", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0.5f, 0, {1, 2, 3}, 0},
      {"end", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0.5f, 1, {7, 8, 9}, 0},
      {"straight, weight 1", {0, 0, 0}, {5, 0, 1}, {10, 0, 2}, 1, 0.25f, {2.5, 0, 0.5}, 1e-15},
      {"quarter circle",
       {10, 0, 0},
       {10, 10, 0},
       {0, 10, 0},
       w,
       0.5f,
       {diagonal, diagonal, 0},
       1e-5},
      {"weight 0 is the plain chord's parabola",
       {0, 0, 0},
       {5, 5, 5},
       {10, 0, 0},
       0,
       0.5f,
       {5, 0, 0},
       1e-15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPoint3D point;
    ConicPoint(point, c.start, c.control, c.end, c.weight, c.t);
    EXPECT_NEAR(point.x, c.point.x, c.tolerance);
    EXPECT_NEAR(point.y, c.point.y, c.tolerance);
    EXPECT_NEAR(point.z, c.point.z, c.tolerance);
  }
}

}  // namespace
}  // namespace kernel
