// Rational quadratic Bezier splines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/objects/spline.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "test_support.h"

namespace objects::test {
namespace {

constexpr double kPi = static_cast<double>(shared::Pi);
const float kQuarterWeight = static_cast<float>(std::cos(kPi / 4));

TCommonSpline Straight() { return TCommonSpline(P(0, 0, 0), 1, 1, P(10, 0, 0), P(5, 0, 0)); }
TCommonSpline Quarter() { return TCommonSpline(P(10, 0), 1, kQuarterWeight, P(0, 10), P(10, 10)); }

TEST(SplineTest, StraightSplineMeasuresLikeItsChord) {
  TCommonSpline s = Straight();
  EXPECT_NEAR(s.GetLength(), 10, 1e-9);
  TPoint3D p;
  s.PointAtFraction(p, 0.5);
  EXPECT_EQ(p, (TPoint3D{5, 0, 0}));
  s.PointAtDistance(p, 0.5);
  EXPECT_NEAR(p.x, 0.5, 1e-5);
  s.PointAtDistance(p, 7.25);
  EXPECT_NEAR(p.x, 7.25, 1e-5);
}

TEST(SplineTest, QuarterCircleWeight) {
  TCommonSpline s = Quarter();
  const TPoint3D mid = s.CurvePoint(0.5f);
  EXPECT_NEAR(std::hypot(mid.x, mid.y), 10, 1e-5);
  EXPECT_NEAR(s.GetLength(), 5 * kPi, 5 * kPi * 1e-4);
  EXPECT_NEAR(s.SubtendedAngle(P(0, 0)), kPi / 2, 1e-6);
  const TPoint3F far = P(100, 100);
  const double chord = std::atan2(10 - 100, 0 - 100) - std::atan2(0 - 100, 10 - 100);
  EXPECT_NEAR(s.SubtendedAngle(far), chord, 1e-6);
  EXPECT_DOUBLE_EQ(s.StartDirection(), kPi / 2);
  EXPECT_DOUBLE_EQ(s.EndDirection(), kPi);
  TPoint3F min, max;
  s.GetExtents(min, max);
  EXPECT_NEAR(min.x, 0, 1e-6);
  EXPECT_NEAR(min.y, 0, 1e-6);
  EXPECT_NEAR(max.x, 10, 1e-6);
  EXPECT_NEAR(max.y, 10, 1e-6);
}

TEST(SplineTest, PointAtDistanceEdgeCases) {
  struct Case {
    const char* name;
    double d;
    TPoint3D expected;
    double tol;
  };
  const Case cases[] = {
      {"zero gives the start", 0, {0, 0, 0}, 0},
      {"negative gives the start", -3, {0, 0, 0}, 0},
      {"not a number gives the start", std::nan(""), {0, 0, 0}, 0},
      // Past the end the search stops at the first parameter beyond 1
      // (1.1 after ten steps of 0.1).
      {"beyond the end", 25, {11, 0, 0}, 1e-4},
      {"infinite", INFINITY, {11, 0, 0}, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonSpline s = Straight();
    TPoint3D p{-1, -1, -1};
    s.PointAtDistance(p, c.d);
    EXPECT_NEAR(p.x, c.expected.x, c.tol);
    EXPECT_NEAR(p.y, c.expected.y, c.tol);
  }
}

TEST(SplineTest, PointAtDistanceEndsOnHugeCoordinates) {
  // The step halves below the resolution of the single-precision parameter
  // long before the length is met within 1e-5.
  TCommonSpline s(P(0, 0), 1, 1, P(2e20f, 0), P(1e20f, 0));
  TPoint3D p;
  s.PointAtDistance(p, 12345.678);
  EXPECT_GE(p.x, 0);
  EXPECT_LT(p.x, 2e20);
}

TEST(SplineTest, DrawGLEmits65Vertices) {
  TCommonSpline s(P(1, 2, 3), 1, 0.3f, P(7, -1, 2), P(4, 9, 1));
  platform::gl::GlRecorder recorder;
  s.DrawGL(nullptr, 0);
  using platform::gl::GlCallKind;
  const auto& calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 67u);
  EXPECT_EQ(calls.front().kind, GlCallKind::Begin);
  EXPECT_EQ(calls.front().args[0], GL_LINE_STRIP);
  EXPECT_EQ(calls.back().kind, GlCallKind::End);
  for (size_t i = 1; i <= 65; ++i) EXPECT_EQ(calls[i].kind, GlCallKind::Vertex3f);
  EXPECT_EQ(calls[1].args, (std::array<double, 3>{1, 2, 3}));
  const TPoint3D q = s.CurvePoint(0.25f);
  EXPECT_EQ(calls[17].args[0], static_cast<float>(q.x));
  EXPECT_EQ(calls[65].args, (std::array<double, 3>{7, -1, 2}));
}

TEST(SplineTest, TransformsMoveTheControlPointAndKeepTheWeight) {
  TCommonSpline s(P(1, 0), 1, 0.5f, P(3, 0), P(2, 1));
  s.Scale(2);
  EXPECT_EQ(s.ControlPoint, P(4, 2));
  s.Translate(1, 1, 1);
  EXPECT_EQ(s.ControlPoint, P(5, 3, 1));
  s.Rotate(5, 3, 2.0);
  EXPECT_EQ(s.ControlPoint, P(5, 3, 1));
  EXPECT_EQ(s.Weight, 0.5f);
  const TPoint3F end = s.EndPoint;
  s.Reverse();
  EXPECT_EQ(s.StartPoint, end);
  std::unique_ptr<TCommonGraphObj> copy;
  s.Clone(copy, true);
  auto& c = dynamic_cast<TCommonSpline&>(*copy);
  EXPECT_EQ(c.StartPoint, s.EndPoint);
  EXPECT_EQ(c.ControlPoint, s.ControlPoint);
  EXPECT_EQ(c.Weight, 0.5f);
}

}  // namespace
}  // namespace objects::test
