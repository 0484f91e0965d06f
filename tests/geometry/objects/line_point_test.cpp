// Lines, points and five-axis lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/objects/arc.h"
#include "geometry/objects/line.h"
#include "geometry/objects/point.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "test_support.h"

namespace objects::test {
namespace {

constexpr double kPi = static_cast<double>(shared::Pi);

TEST(LineTest, IntersectLineCases) {
  struct Case {
    const char* name;
    TPoint3F bStart, bEnd;
    int32_t count;
    TPoint2D p1;
  };
  const Case cases[] = {
      {"crossing beyond the other segment", P(5, -5), P(5, -1), 1, {5, 0}},
      {"crossing on the other's start", P(5, 0), P(5, 5), 0, {}},
      {"crossing on the other's end", P(5, 5), P(5, 0), 1, {5, 0}},
      {"own end on the other", P(10, 0), P(10, 5), 1, {10, 0}},
      {"parallel", P(0, 1), P(10, 1), 0, {}},
      {"same line", P(20, 0), P(30, 0), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonLine a(P(0, 0), 1, P(10, 0));
    TCommonLine b(c.bStart, 2, c.bEnd);
    TPoint2D p1{-1, -1}, p2{-1, -1};
    int32_t count = -1;
    a.IntersectLine(b, p1, count, p2);
    EXPECT_EQ(count, c.count);
    if (c.count == 1) {
      EXPECT_NEAR(p1.x, c.p1.x, 1e-9);
      EXPECT_NEAR(p1.y, c.p1.y, 1e-9);
    }
  }
}

TEST(LineTest, BothEndsOnTheOtherGiveTwoPoints) {
  TCommonLine a(P(2, 0), 1, P(8, 0));
  TCommonLine b(P(0, 0), 2, P(10, 0));
  TPoint2D p1, p2;
  int32_t count = 0;
  a.IntersectLine(b, p1, count, p2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(p1, (TPoint2D{2, 0}));
  EXPECT_EQ(p2, (TPoint2D{8, 0}));
}

TEST(LineTest, IntersectArcUsesTheFullCircleOrTheChord) {
  TCommonLine line(P(-20, 0), 1, P(20, 0));
  // Upper half circle of radius 10 about the origin, counter-clockwise.
  TCommonArc arc(P(10, 0), 2, 1, P(-10, 0));
  TPoint2D p1, p2;
  int32_t count = 0;
  line.IntersectArc(arc, p1, count, p2);
  ASSERT_EQ(count, 2);
  // Walked from the line's end towards its start.
  EXPECT_NEAR(p1.x, 10, 1e-9);
  EXPECT_NEAR(p2.x, -10, 1e-9);

  TCommonLine vertical(P(0, -5), 1, P(0, 5));
  TCommonArc flat(P(-3, 1), 2, 5e-5f, P(3, 1));
  vertical.IntersectArc(flat, p1, count, p2);
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(p1.y, 1, 1e-9);

  // Intersect dispatches to the other object's IntersectLine.
  count = 0;
  line.Intersect(arc, p1, count, p2);
  EXPECT_EQ(count, 2);
}

TEST(LineTest, SubtendedAngleIsSignedBySide) {
  struct Case {
    TPoint3F eye;
    double angle;
  };
  for (const Case& c : {Case{P(0, 0), kPi / 2}, Case{P(2, 0), -kPi / 2}, Case{P(1, 5), 0}}) {
    TCommonLine line(P(1, -1), 1, P(1, 1));
    if (c.angle == 0) {
      EXPECT_NEAR(line.SubtendedAngle(c.eye), 0, 0.25);
    } else {
      EXPECT_NEAR(line.SubtendedAngle(c.eye), c.angle, 1e-12);
    }
  }
}

TEST(LineTest, OffsetMidPointAndSplit) {
  TCommonLine line(P(0, 0, 3), 5, P(10, 0, 3));
  std::unique_ptr<TCommonGraphObj> copy;
  line.Offset(copy, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Kind, kKindLine);
  EXPECT_EQ(copy->Id, 5);
  EXPECT_NEAR(copy->StartPoint.x, 0, 1e-6);
  EXPECT_EQ(copy->StartPoint.y, -2);
  EXPECT_EQ(copy->StartPoint.z, 3);
  EXPECT_NEAR(copy->EndPoint.x, 10, 1e-6);
  EXPECT_EQ(copy->EndPoint.y, -2);

  TPoint3D mid, side;
  line.MidPointOffset(mid, side, 1);
  EXPECT_EQ(mid, (TPoint3D{5, 0, 3}));
  EXPECT_NEAR(side.x, 5, 1e-12);
  EXPECT_NEAR(side.y, -1, 1e-12);

  std::unique_ptr<TCommonGraphObj> rest;
  line.SplitAt(P(4, 0, 3), rest);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Id, 0);
  EXPECT_EQ(rest->StartPoint, P(4, 0, 3));
  EXPECT_EQ(rest->EndPoint, P(10, 0, 3));
  EXPECT_EQ(line.EndPoint, P(4, 0, 3));
}

TEST(LineTest, MeasuresAndExtents) {
  TCommonLine line(P(3, 0, 0), 1, P(0, 4, -2));
  EXPECT_DOUBLE_EQ(line.GetLength(), std::sqrt(29.0));
  EXPECT_DOUBLE_EQ(line.LengthToPoint({0, 4, 0}), 5);
  TPoint3F min, max;
  line.GetExtents(min, max);
  EXPECT_EQ(min, P(0, 0, -2));
  EXPECT_EQ(max, P(3, 4, 0));
  EXPECT_DOUBLE_EQ(line.StartDirection(), kPi - std::atan(4.0 / 3.0));
  EXPECT_DOUBLE_EQ(TCommonLine(P(0, 0), 1, P(1, 0)).EndDirection(), 2 * kPi);
}

TEST(LineTest, Draw2DAndDrawGL) {
  TCommonLine line(P(1, 2, 3), 1, P(4, 5, 6));
  RecordingView2D view(0, 1);
  line.Draw2D(view);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"M 1 2", "L 4 5"}));

  platform::gl::GlRecorder recorder;
  line.DrawGL(nullptr, 3);
  using platform::gl::GlCall;
  using platform::gl::GlCallKind;
  const std::vector<GlCall> expected = {
      {GlCallKind::Begin, {GL_LINES, 0, 0}},
      {GlCallKind::Vertex3f, {1, 2, 3}},
      {GlCallKind::Vertex3f, {4, 5, 6}},
      {GlCallKind::End, {}},
  };
  EXPECT_EQ(recorder.Calls(), expected);
}

TEST(LineTest, OffsetCornerJoinsAtTheCrossing) {
  struct Case {
    const char* name;
    double d;
    TPoint3F nextEnd;
    TPoint3F corner;
  };
  const Case cases[] = {
      {"outer corner to the right", 1, P(10, 10), P(11, -1)},
      {"inner corner, negative offset", -1, P(10, 10), P(9, 1)},
      {"straight on", 1, P(20, 0), P(10, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonLine self(P(0, 0), 8, P(10, 0));
    TCommonLine next(P(10, 0), 9, c.nextEnd);
    TPoint3F joint = P(-7, -7), corner;
    std::unique_ptr<TCommonGraphObj> offsetSelf, bridge;
    self.OffsetCorner(true, next, c.d, joint, corner, offsetSelf, bridge);
    EXPECT_EQ(bridge, nullptr);
    ASSERT_NE(offsetSelf, nullptr);
    EXPECT_NEAR(corner.x, c.corner.x, 1e-5);
    EXPECT_NEAR(corner.y, c.corner.y, 1e-5);
    EXPECT_EQ(offsetSelf->EndPoint, corner);
    EXPECT_EQ(joint, corner);
    // The first entity keeps its own offset start.
    EXPECT_NEAR(offsetSelf->StartPoint.y, -c.d, 1e-6);
  }
}

TEST(LineTest, OffsetCornerStartsAtTheJointAndBridgesFarCorners) {
  // A near reversal: the offsets meet 200 units away, beyond the reach.
  TCommonLine self(P(0, 0), 8, P(10, 0));
  TCommonLine next(P(10, 0), 9, P(0, 0.1f));
  TPoint3F joint = P(-1, -1), corner;
  std::unique_ptr<TCommonGraphObj> offsetSelf, bridge;
  self.OffsetCorner(false, next, 1, joint, corner, offsetSelf, bridge);
  ASSERT_NE(offsetSelf, nullptr);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(offsetSelf->StartPoint, P(-1, -1));
  EXPECT_EQ(bridge->Id, 8);
  EXPECT_EQ(bridge->StartPoint, offsetSelf->EndPoint);
  EXPECT_EQ(bridge->EndPoint, corner);
  EXPECT_NEAR(corner.y, 1, 1e-3);
  EXPECT_EQ(joint, corner);
}

TEST(LineTest, OffsetCornerTakesTheCrossingNearerTheGap) {
  // The path turns right into the lower half of a circle about (15, 0); the
  // offset line y = -1 meets the offset circle of radius 6 twice.
  TCommonLine self(P(0, 0), 8, P(10, 0));
  TCommonArc next(P(10, 0), 9, 1, P(20, 0));
  TPoint3F joint = P(0, 0), corner;
  std::unique_ptr<TCommonGraphObj> offsetSelf, bridge;
  self.OffsetCorner(true, next, 1, joint, corner, offsetSelf, bridge);
  EXPECT_EQ(bridge, nullptr);
  EXPECT_NEAR(corner.x, 15 - std::sqrt(35.0), 1e-5);
  EXPECT_NEAR(corner.y, -1, 1e-5);
  EXPECT_EQ(offsetSelf->EndPoint, corner);
}

TEST(LineTest, OffsetCornerBeforeAnEntityWithoutOffsetEndsAtTheCopy) {
  TCommonLine self(P(0, 0), 8, P(10, 0));
  TCommonPoint next(P(10, 0), 9);
  TPoint3F joint = P(-1, -1), corner;
  std::unique_ptr<TCommonGraphObj> offsetSelf, bridge;
  self.OffsetCorner(false, next, 1, joint, corner, offsetSelf, bridge);
  EXPECT_EQ(bridge, nullptr);
  ASSERT_NE(offsetSelf, nullptr);
  EXPECT_EQ(offsetSelf->StartPoint, P(-1, -1));
  EXPECT_NEAR(corner.x, 10, 1e-5);
  EXPECT_EQ(corner.y, -1);
  EXPECT_EQ(joint, corner);
}

TEST(PointTest, BothEndsAreTheStoredPoint) {
  TCommonPoint point(P(1, 2, 3), 4);
  point.EndPoint = P(9, 9, 9);
  TPoint3F end;
  point.GetEndPoint(end);
  EXPECT_EQ(end, P(1, 2, 3));
  point.Reverse();
  EXPECT_EQ(point.StartPoint, P(1, 2, 3));
  point.MoveEndPoint(P(5, 6, 7));
  EXPECT_EQ(point.StartPoint, P(5, 6, 7));
  EXPECT_EQ(point.EndPoint, P(5, 6, 7));
  TPoint3F min, max;
  point.GetExtents(min, max);
  EXPECT_EQ(min, P(5, 6, 7));
  EXPECT_EQ(max, P(5, 6, 7));
  EXPECT_EQ(point.GetLength(), 0);
  EXPECT_EQ(point.SubtendedAngle(P(0, 0)), 0);

  platform::gl::GlRecorder recorder;
  point.DrawGL(nullptr, 0);
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST(FiveAxisLineTest, ReverseAndCloneExchangeTheAxes) {
  TCommon5XLine line(P(0, 0), P(0, 1, 0), P(1, 0, 0), 3, P(5, 0));
  EXPECT_EQ(line.AxisStart, P(1, 0, 0));
  EXPECT_EQ(line.AxisEnd, P(0, 1, 0));
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    std::unique_ptr<TCommonGraphObj> copy;
    line.Clone(copy, reversed);
    auto* five = dynamic_cast<TCommon5XLine*>(copy.get());
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->StartPoint, reversed ? P(5, 0) : P(0, 0));
    EXPECT_EQ(five->AxisStart, reversed ? P(0, 1, 0) : P(1, 0, 0));
    EXPECT_EQ(five->AxisEnd, reversed ? P(1, 0, 0) : P(0, 1, 0));
  }
  line.Scale(2);
  line.Translate(1, 1, 1);
  EXPECT_EQ(line.AxisStart, P(1, 0, 0));
  EXPECT_EQ(line.EndPoint, P(11, 1, 1));

  std::unique_ptr<TCommonGraphObj> piece;
  line.Offset(piece, 1);
  EXPECT_EQ(dynamic_cast<TCommon5XLine*>(piece.get()), nullptr);
  EXPECT_EQ(piece->Kind, kKindLine);
  line.SplitAt(P(4, 1, 1), piece);
  EXPECT_EQ(dynamic_cast<TCommon5XLine*>(piece.get()), nullptr);
}

}  // namespace
}  // namespace objects::test
