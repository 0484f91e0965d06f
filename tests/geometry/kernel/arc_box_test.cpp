#include "geometry/kernel/arc_box.h"

#include <cmath>

#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;
using testing::kPi;
using testing::kPiHalf;
using testing::kTwoPi;

struct Arc {
  TArcData data;
  TPoint2D start, end;
};

Arc MakeArc(double cx, double cy, double radius, double startAngle, double endAngle) {
  const double r = std::fabs(radius);
  return {{cx, cy, radius, 0, startAngle, endAngle},
          {cx + r * std::cos(startAngle), cy + r * std::sin(startAngle)},
          {cx + r * std::cos(endAngle), cy + r * std::sin(endAngle)}};
}

class ArcBoxTest : public KernelTest {};

TEST_F(ArcBoxTest, TakesInEveryExtremeTheArcPasses) {
  const double d = 5 * std::sqrt(0.5);
  const double deg = kPi / 180;
  struct Case {
    const char* what;
    Arc arc;
    TBox2D box;
  };
  const Case cases[] = {
      {"quarter around the origin", MakeArc(0, 0, 1, kTwoPi, kPiHalf), {0, 0, 1, 1}},
      {"the same ends clockwise, the long way", MakeArc(0, 0, -1, kTwoPi, kPiHalf), {-1, -1, 1, 1}},
      {"first to second quadrant passes the top",
       MakeArc(10, 20, 5, kPi / 4, 3 * kPi / 4),
       {10 - d, 20 + d, 10 + d, 25}},
      {"second to first passes left, bottom and right",
       MakeArc(10, 20, 5, 3 * kPi / 4, kPi / 4),
       {5, 15, 15, 20 + d}},
      {"third to fourth passes the bottom",
       MakeArc(10, 20, 5, 5 * kPi / 4, 7 * kPi / 4),
       {10 - d, 15, 10 + d, 20 - d}},
      {"fourth to third, clockwise, passes the bottom",
       MakeArc(10, 20, -5, 7 * kPi / 4, 5 * kPi / 4),
       {10 - d, 15, 10 + d, 20 - d}},
      {"half circle clockwise through the right",
       MakeArc(10, 20, -5, kPiHalf, 3 * kPiHalf),
       {10, 15, 15, 25}},
      {"short arc within the third quadrant",
       MakeArc(10, 20, 5, 200 * deg, 210 * deg),
       {10 + 5 * std::cos(200 * deg), 20 + 5 * std::sin(210 * deg), 10 + 5 * std::cos(210 * deg),
        20 + 5 * std::sin(200 * deg)}},
      {"almost a full turn within the third quadrant",
       MakeArc(10, 20, 5, 210 * deg, 200 * deg),
       {5, 15, 15, 25}},
      {"equal angles: the whole circle", MakeArc(10, 20, 5, 1, 1), {5, 15, 15, 25}},
      {"angles a full turn apart: the whole circle",
       MakeArc(10, 20, 5, 1e-5, kTwoPi),
       {5, 15, 15, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBox2D box{-99, -99, -99, -99};
    shared::SetMathStatus(6);
    ArcBox(c.arc.data, c.arc.start, c.arc.end, box);
    EXPECT_EQ(shared::MathStatus, 0);
    EXPECT_NEAR(box.xmin, c.box.xmin, 1e-12);
    EXPECT_NEAR(box.ymin, c.box.ymin, 1e-12);
    EXPECT_NEAR(box.xmax, c.box.xmax, 1e-12);
    EXPECT_NEAR(box.ymax, c.box.ymax, 1e-12);
  }
}

TEST_F(ArcBoxTest, EveryQuadrantPairHoldsTheArcsPoints) {
  // For arcs from every 30-degree position to every other, both ways round,
  // the box holds sampled points of the arc and touches its extremes.
  for (int from = 0; from < 12; ++from) {
    for (int to = 0; to < 12; ++to) {
      for (const double radius : {2.0, -2.0}) {
        const double a0 = (from * 30 + 15) * kPi / 180;
        const double a1 = (to * 30 + 15) * kPi / 180;
        const Arc arc = MakeArc(1, -1, radius, a0, a1);
        SCOPED_TRACE(::testing::Message() << from << " -> " << to << " r " << radius);
        TBox2D box;
        ArcBox(arc.data, arc.start, arc.end, box);
        const double sweep = ArcSweep(arc.data);
        double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
        const double full = sweep == 0 ? kTwoPi : sweep;  // equal angles: whole circle
        for (int i = 0; i <= 720; ++i) {
          const double a = a0 + (radius > 0 ? 1 : -1) * full * i / 720;
          const double x = 1 + 2 * std::cos(a);
          const double y = -1 + 2 * std::sin(a);
          xmin = std::min(xmin, x);
          ymin = std::min(ymin, y);
          xmax = std::max(xmax, x);
          ymax = std::max(ymax, y);
        }
        EXPECT_NEAR(box.xmin, xmin, 1e-4);
        EXPECT_NEAR(box.ymin, ymin, 1e-4);
        EXPECT_NEAR(box.xmax, xmax, 1e-4);
        EXPECT_NEAR(box.ymax, ymax, 1e-4);
      }
    }
  }
}

}  // namespace
}  // namespace kernel
