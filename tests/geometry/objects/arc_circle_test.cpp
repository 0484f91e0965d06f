// Arcs and circles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "shared/settings.h"
#include "test_support.h"

namespace objects::test {
namespace {

constexpr double kPi = static_cast<double>(shared::Pi);
const float kQuarterBulge = static_cast<float>(std::tan(kPi / 8));

TEST(ArcTest, QuarterArcsInBothDirections) {
  struct Case {
    const char* name;
    float bulge;
    double centerX, centerY, radius, startDirection;
    TPoint3D half;
  };
  const double c45 = 10 * std::cos(kPi / 4);
  const Case cases[] = {
      {"counter-clockwise", kQuarterBulge, 0, 0, 10, kPi / 2, {c45, c45, 2}},
      {"clockwise", -kQuarterBulge, 10, 10, -10, kPi, {10 - c45, 10 - c45, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(P(10, 0, 2), 1, c.bulge, P(0, 10, 2));
    kernel::TArcData data;
    ASSERT_TRUE(arc.ArcData(data));
    EXPECT_NEAR(data.CenterX, c.centerX, 1e-5);
    EXPECT_NEAR(data.CenterY, c.centerY, 1e-5);
    EXPECT_NEAR(data.Radius, c.radius, 1e-5);
    EXPECT_NEAR(arc.GetLength(), 5 * kPi, 1e-4);
    EXPECT_NEAR(arc.StartDirection(), c.startDirection, 1e-6);
    TPoint3D half;
    arc.PointAtFraction(half, 0.5);
    EXPECT_NEAR(half.x, c.half.x, 1e-5);
    EXPECT_NEAR(half.y, c.half.y, 1e-5);
    EXPECT_EQ(half.z, 2);
    TPoint3D along;
    arc.PointAtDistance(along, 2.5 * kPi);
    EXPECT_NEAR(along.x, c.half.x, 1e-4);
    EXPECT_NEAR(along.y, c.half.y, 1e-4);
  }
}

TEST(ArcTest, NearlyStraightArcsAreTheirChord) {
  struct Case {
    const char* name;
    TPoint3F end;
    float bulge;
  };
  const Case cases[] = {
      {"tiny bulge", P(10, 0), 5e-5f},
      {"radius of a thousandth", P(0.0015f, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(P(0, 0), 1, c.bulge, c.end);
    kernel::TArcData data;
    EXPECT_FALSE(arc.ArcData(data));
    EXPECT_DOUBLE_EQ(arc.GetLength(), c.end.x);
    EXPECT_DOUBLE_EQ(arc.StartDirection(), 2 * kPi);
    TPoint3F min, max;
    arc.GetExtents(min, max);
    EXPECT_EQ(min, P(0, 0));
    EXPECT_EQ(max, c.end);
    platform::gl::GlRecorder recorder;
    arc.DrawGL(nullptr, 0);
    EXPECT_TRUE(recorder.Calls().empty());
    std::unique_ptr<TCommonGraphObj> rest;
    arc.SplitAt(P(0.001f, 0), rest);
    EXPECT_EQ(rest, nullptr);
    std::unique_ptr<TCommonGraphObj> copy;
    arc.Offset(copy, 1);
    EXPECT_EQ(copy->Kind, kKindLine);
  }
}

TEST(ArcTest, InchUnitsAcceptSmallerRadii) {
  TCommonArc arc(P(0, 0), 1, 1, P(0.0015f, 0));
  shared::UnitFactor = 25.4;
  kernel::TArcData data;
  EXPECT_TRUE(arc.ArcData(data));
  shared::UnitFactor = 1.0;
}

TEST(ArcTest, ReverseKeepsTheCircle) {
  TCommonArc arc(P(10, 0), 1, kQuarterBulge, P(0, 10));
  arc.Reverse();
  EXPECT_EQ(arc.StartPoint, P(0, 10));
  EXPECT_EQ(arc.Bulge, -kQuarterBulge);
  kernel::TArcData data;
  ASSERT_TRUE(arc.ArcData(data));
  EXPECT_NEAR(data.CenterX, 0, 1e-5);
  EXPECT_NEAR(data.CenterY, 0, 1e-5);
  EXPECT_NEAR(arc.GetLength(), 5 * kPi, 1e-4);
}

TEST(ArcTest, MovingEndsKeepsTheCentre) {
  TCommonArc arc(P(10, 0), 1, kQuarterBulge, P(0, 10));
  arc.MoveEndPoint(P(-10, 0));
  EXPECT_NEAR(arc.Bulge, 1, 1e-6);
  EXPECT_EQ(arc.EndPoint, P(-10, 0));
  arc.SetStartPoint(P(0, -10));
  // From -90 degrees counter-clockwise to 180: three quarters, tan(3pi/8).
  EXPECT_NEAR(arc.Bulge, std::tan(3 * kPi / 8), 1e-5);

  TCommonArc quarter(P(10, 0), 1, kQuarterBulge, P(0, 10));
  const TPoint3F split =
      P(static_cast<float>(10 * std::cos(kPi / 8)), static_cast<float>(10 * std::sin(kPi / 8)));
  std::unique_ptr<TCommonGraphObj> rest;
  quarter.SplitAt(split, rest);
  auto* restArc = dynamic_cast<TCommonArc*>(rest.get());
  ASSERT_NE(restArc, nullptr);
  EXPECT_EQ(restArc->Id, 0);
  EXPECT_EQ(restArc->StartPoint, split);
  EXPECT_EQ(restArc->EndPoint, P(0, 10));
  EXPECT_NEAR(restArc->Bulge, std::tan(3 * kPi / 32), 1e-5);
  EXPECT_NEAR(quarter.Bulge, std::tan(kPi / 32), 1e-5);
  EXPECT_EQ(quarter.EndPoint, split);
}

TEST(ArcTest, ExtentsCoverThePassedExtremes) {
  struct Case {
    const char* name;
    TPoint3F start, end;
    float bulge;
    TPoint3F min, max;
  };
  const Case cases[] = {
      {"quarter", P(10, 0, 1), P(0, 10, 3), kQuarterBulge, P(0, 0, 1), P(10, 10, 3)},
      {"upper half", P(10, 0), P(-10, 0), 1, P(-10, 0), P(10, 10)},
      {"lower half, clockwise", P(10, 0), P(-10, 0), -1, P(-10, -10), P(10, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(c.start, 1, c.bulge, c.end);
    TPoint3F min, max;
    arc.GetExtents(min, max);
    EXPECT_NEAR(min.x, c.min.x, 1e-5);
    EXPECT_NEAR(min.y, c.min.y, 1e-5);
    EXPECT_EQ(min.z, c.min.z);
    EXPECT_NEAR(max.x, c.max.x, 1e-5);
    EXPECT_NEAR(max.y, c.max.y, 1e-5);
    EXPECT_EQ(max.z, c.max.z);
  }
}

TEST(ArcTest, SubtendedAngleCountsTheBulgeSide) {
  TCommonArc upper(P(10, 0), 1, 1, P(-10, 0));
  const double rim = 2 * std::atan(0.1);
  // Above the chord, inside the circle: the chord's -(pi - rim) wraps by a
  // full turn.
  EXPECT_NEAR(upper.SubtendedAngle(P(0, 1)), kPi + rim, 1e-6);
  // Below the chord the chord's positive angle stands.
  EXPECT_NEAR(upper.SubtendedAngle(P(0, -1)), kPi - rim, 1e-6);
  EXPECT_NEAR(upper.SubtendedAngle(P(0, -20)), 2 * std::atan(0.5), 1e-6);
  // The clockwise lower half, seen from below the chord, wraps the other way.
  TCommonArc lower(P(10, 0), 1, -1, P(-10, 0));
  EXPECT_NEAR(lower.SubtendedAngle(P(0, -1)), -(kPi + rim), 1e-6);
}

TEST(ArcTest, IntersectArcCases) {
  TCommonArc a(P(10, 0), 1, 1, P(-10, 0));
  struct Case {
    const char* name;
    TCommonArc b;
    int32_t count;
  };
  Case cases[] = {
      {"same circle", TCommonArc(P(0, 10), 2, 1, P(0, -10)), 2},
      {"crossing circles", TCommonArc(P(10, -10), 2, 1, P(10, 10)), 2},
      {"apart", TCommonArc(P(40, 0), 2, 1, P(50, 0)), 0},
      {"chord of b", TCommonArc(P(0, -20), 2, 5e-5f, P(0, 20)), 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPoint2D p1, p2;
    int32_t count = -1;
    a.IntersectArc(c.b, p1, count, p2);
    EXPECT_EQ(count, c.count);
    if (std::string(c.name) == "same circle") {
      EXPECT_EQ(p1, (TPoint2D{0, 10}));
      EXPECT_EQ(p2, (TPoint2D{0, -10}));
    }
    if (std::string(c.name) == "crossing circles") {
      // Circles of radius 10 about (0, 0) and (10, 0).
      EXPECT_NEAR(p1.x, 5, 1e-6);
      EXPECT_NEAR(std::fabs(p1.y), 10 * std::sqrt(0.75), 1e-6);
    }
  }
}

TEST(ArcTest, OffsetKeepsCentreAndBulge) {
  struct Case {
    const char* name;
    float bulge;
    TPoint3F start, end;
    double radius;
  };
  const Case cases[] = {
      {"counter-clockwise moves out", kQuarterBulge, P(10, 0), P(0, 10), 11},
      {"clockwise moves in", -kQuarterBulge, P(0, 10), P(10, 0), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(c.start, 4, c.bulge, c.end);
    std::unique_ptr<TCommonGraphObj> copy;
    arc.Offset(copy, 1);
    auto* offset = dynamic_cast<TCommonArc*>(copy.get());
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->Bulge, c.bulge);
    EXPECT_EQ(offset->Id, 4);
    EXPECT_NEAR(std::hypot(offset->StartPoint.x, offset->StartPoint.y), c.radius, 1e-5);
    EXPECT_NEAR(std::hypot(offset->EndPoint.x, offset->EndPoint.y), c.radius, 1e-5);
  }
}

TEST(ArcTest, MidPointOffsetAndLengthToPoint) {
  TCommonArc arc(P(10, 0, 1), 1, kQuarterBulge, P(0, 10, 1));
  TPoint3D mid, side;
  arc.MidPointOffset(mid, side, 2);
  const double c45 = std::cos(kPi / 4);
  EXPECT_NEAR(mid.x, 10 * c45, 1e-5);
  EXPECT_NEAR(side.x, 12 * c45, 1e-5);
  EXPECT_EQ(side.z, 1);
  EXPECT_NEAR(arc.LengthToPoint({0, 10, 1}), 5 * kPi, 1e-4);
  EXPECT_EQ(arc.LengthToPoint({10, 0, 7}), 0);

  TCommonArc straight(P(0, 0), 1, 5e-5f, P(10, 0));
  TPoint3D untouched{7, 7, 7};
  straight.MidPointOffset(untouched, untouched, 1);
  EXPECT_EQ(untouched, (TPoint3D{7, 7, 7}));
}

TEST(ArcTest, Draw2DStepsFromTheViewExtent) {
  struct Case {
    const char* name;
    double extent;
    float bulge;
    size_t lines;
  };
  const Case cases[] = {
      {"step 10: round(90 / 10) + 1", 100, kQuarterBulge, 10},
      {"coarse step: at least 8", 1000, kQuarterBulge, 8},
      {"step raised to 0.5", 1, kQuarterBulge, 181},
      {"huge bulge drawn as chord", 100, 20000, 1},
      {"not-a-number extent", std::nan(""), kQuarterBulge, 181},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(P(10, 0), 1, c.bulge, P(0, 10));
    RecordingView2D view(0, c.extent);
    arc.Draw2D(view);
    ASSERT_EQ(view.calls.size(), c.lines + 1);
    EXPECT_EQ(view.calls.front(), "M 10 0");
    EXPECT_EQ(view.calls.back(), "L 0 10");
  }
}

TEST(ArcTest, DrawGLEmitsConicPieces) {
  struct Case {
    const char* name;
    TPoint3F start, end;
    float bulge;
    size_t pieces;
  };
  const Case cases[] = {
      {"quarter", P(10, 0, 5), P(0, 10, 5), kQuarterBulge, 1},
      {"half", P(10, 0), P(-10, 0), 1, 2},
      {"three quarters, clockwise", P(10, 0), P(0, 10), -static_cast<float>(std::tan(3 * kPi / 8)),
       3},
  };
  using platform::gl::GlCallKind;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonArc arc(c.start, 1, c.bulge, c.end);
    platform::gl::GlRecorder recorder;
    arc.DrawGL(nullptr, 0);
    const auto& calls = recorder.Calls();
    ASSERT_EQ(calls.size(), c.pieces * 67);
    for (size_t k = 0; k < c.pieces; ++k) {
      EXPECT_EQ(calls[k * 67].kind, GlCallKind::Begin);
      EXPECT_EQ(calls[k * 67].args[0], GL_LINE_STRIP);
      EXPECT_EQ(calls[k * 67 + 66].kind, GlCallKind::End);
      for (size_t v = 1; v <= 65; ++v) {
        const auto& call = calls[k * 67 + v];
        ASSERT_EQ(call.kind, GlCallKind::Vertex3f);
        // Every vertex lies on the circle, at height 0.
        EXPECT_EQ(call.args[2], 0);
      }
    }
    EXPECT_NEAR(calls[1].args[0], c.start.x, 1e-4);
    EXPECT_NEAR(calls[1].args[1], c.start.y, 1e-4);
    EXPECT_NEAR(calls[calls.size() - 2].args[0], c.end.x, 1e-4);
    EXPECT_NEAR(calls[calls.size() - 2].args[1], c.end.y, 1e-4);
  }
}

TEST(ArcTest, OffsetCornerMeetsATangentLine) {
  TCommonArc arc(P(10, 0), 3, kQuarterBulge, P(0, 10));
  TCommonLine next(P(0, 10), 4, P(-10, 10));
  TPoint3F joint = P(0, 0), corner;
  std::unique_ptr<TCommonGraphObj> offsetSelf, bridge;
  arc.OffsetCorner(true, next, 1, joint, corner, offsetSelf, bridge);
  EXPECT_EQ(bridge, nullptr);
  auto* offsetArc = dynamic_cast<TCommonArc*>(offsetSelf.get());
  ASSERT_NE(offsetArc, nullptr);
  EXPECT_NEAR(corner.x, 0, 1e-5);
  EXPECT_NEAR(corner.y, 11, 1e-5);
  EXPECT_EQ(offsetArc->EndPoint, corner);
  EXPECT_NEAR(offsetArc->StartPoint.x, 11, 1e-5);
}

TEST(CircleTest, MeasuresByCentreAndRadius) {
  TCommonCircle circle(P(1, 2, 3), 1, -5);
  EXPECT_EQ(circle.StartPoint, P(0, 0, 0));
  TPoint3F start, end, min, max;
  circle.GetStartPoint(start);
  circle.GetEndPoint(end);
  EXPECT_EQ(start, P(6, 2, 3));
  EXPECT_EQ(end, P(6, 2, 3));
  EXPECT_NEAR(circle.GetLength(), 10 * kPi, 1e-12);
  circle.GetExtents(min, max);
  EXPECT_EQ(min, P(-4, -3, 3));
  EXPECT_EQ(max, P(6, 7, 3));
  EXPECT_EQ(circle.SubtendedAngle(P(1, 2)), 2 * kPi);
  EXPECT_EQ(circle.SubtendedAngle(P(10, 2)), 0);
}

TEST(CircleTest, MovingAnEndSetsTheRadiusKeepingItsSign) {
  struct Case {
    float radius;
    float expected;
  };
  for (const Case c : {Case{-5, -3}, Case{5, 3}, Case{0, 3}}) {
    SCOPED_TRACE(c.radius);
    TCommonCircle circle(P(1, 1), 1, c.radius);
    circle.MoveEndPoint(P(4, 1, 9));
    EXPECT_EQ(circle.Radius, c.expected);
    circle.MoveStartPoint(P(1, 3));
    EXPECT_EQ(std::fabs(circle.Radius), 2);
  }
}

TEST(CircleTest, TransformsMoveOnlyTheCentre) {
  TCommonCircle circle(P(1, 0, 2), 1, 3);
  circle.StartPoint = P(4, 0, 2);
  circle.Scale(2);
  EXPECT_EQ(circle.Center, P(2, 0, 4));
  EXPECT_EQ(circle.Radius, 6);
  circle.Translate(1, 1, 1);
  EXPECT_EQ(circle.Center, P(3, 1, 5));
  circle.Rotate(3, 1, 1.0);
  EXPECT_EQ(circle.Center, P(3, 1, 5));
  EXPECT_EQ(circle.StartPoint, P(4, 0, 2));
  circle.Reverse();
  EXPECT_EQ(circle.Radius, -6);
  EXPECT_EQ(circle.EndPoint, P(4, 0, 2));
  std::unique_ptr<TCommonGraphObj> copy;
  circle.Clone(copy, true);
  EXPECT_EQ(dynamic_cast<TCommonCircle&>(*copy).Radius, 6);
}

}  // namespace
}  // namespace objects::test
