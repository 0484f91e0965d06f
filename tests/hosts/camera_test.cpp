// The camera and the depth scale of simhost's pictures, against positions
// and numbers worked out by hand.
#include "camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "depth_ramp.h"

namespace simhost {
namespace {

constexpr StockBox kBox{{0, 0, -20}, {100, 70, 0}};
constexpr int kWidth = 800, kHeight = 600;

struct Seen {
  double x, y;
};

Seen See(const Camera& camera, const Point3& p) {
  Seen seen{};
  EXPECT_TRUE(camera.Project(p, kWidth, kHeight, seen.x, seen.y));
  return seen;
}

TEST(Camera, StandardViewsLookAlongTheirAxes) {
  // Which drawing axis runs to the right and which runs up on the screen.
  const struct {
    View view;
    Point3 right, up;
  } cases[] = {
      {View::Top, {1, 0, 0}, {0, 1, 0}},
      {View::Front, {1, 0, 0}, {0, 0, 1}},
      {View::Right, {0, 1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    Camera camera;
    camera.SetView(c.view);
    EXPECT_EQ(camera.CurrentProjection(), Projection::Orthographic);
    camera.Fit(kBox, kWidth, kHeight);
    const Point3 centre{50, 35, -10};
    const Seen middle = See(camera, centre);
    EXPECT_NEAR(middle.x, kWidth / 2.0, 1e-6);
    EXPECT_NEAR(middle.y, kHeight / 2.0, 1e-6);
    const Seen right =
        See(camera, {centre[0] + c.right[0], centre[1] + c.right[1], centre[2] + c.right[2]});
    const Seen up = See(camera, {centre[0] + c.up[0], centre[1] + c.up[1], centre[2] + c.up[2]});
    EXPECT_GT(right.x - middle.x, 1) << int(c.view);
    EXPECT_NEAR(right.y, middle.y, 1e-6) << int(c.view);
    EXPECT_LT(up.y - middle.y, -1) << int(c.view);  // window y runs down
    EXPECT_NEAR(up.x, middle.x, 1e-6) << int(c.view);
  }
}

TEST(Camera, FitKeepsEveryCornerInTheViewport) {
  for (const View view : {View::Top, View::Front, View::Right, View::Iso}) {
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic}) {
      Camera camera;
      camera.SetView(view);
      camera.SetProjection(projection);
      camera.Fit(kBox, kWidth, kHeight);
      double widest = 0;
      for (int i = 0; i < 8; ++i) {
        const Seen s = See(camera, {i & 1 ? 100.0 : 0.0, i & 2 ? 70.0 : 0.0, i & 4 ? 0.0 : -20.0});
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, kWidth);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, kHeight);
        widest = std::max(widest, std::fabs(s.x - kWidth / 2.0));
      }
      // ...and the box is not lost in a corner of it.
      EXPECT_GT(widest, kWidth / 4.0) << int(view);
    }
  }
}

TEST(Camera, ZoomKeepsThePointUnderThePointer) {
  for (const Projection projection : {Projection::Perspective, Projection::Orthographic}) {
    Camera camera;
    camera.SetView(View::Top);
    camera.SetProjection(projection);
    camera.Fit(kBox, kWidth, kHeight);
    // A point at the target's depth under the pixel (600, 150).
    const double unitsPerPixel = 2 * camera.HalfHeight() / kHeight;
    const Point3 under{camera.Target()[0] + (600 - kWidth / 2.0) * unitsPerPixel,
                       camera.Target()[1] + (kHeight / 2.0 - 150) * unitsPerPixel,
                       camera.Target()[2]};
    camera.ZoomAbout(0.5, 600, 150, kWidth, kHeight);
    const Seen after = See(camera, under);
    EXPECT_NEAR(after.x, 600, 1e-6);
    EXPECT_NEAR(after.y, 150, 1e-6);
    EXPECT_NEAR(camera.HalfHeight() * 2 / kHeight, unitsPerPixel / 2, 1e-12);
  }
}

TEST(Camera, PanMovesThePictureWithThePointer) {
  Camera camera;
  camera.SetView(View::Iso);
  camera.Fit(kBox, kWidth, kHeight);
  const Point3 target = camera.Target();
  const Seen before = See(camera, target);
  camera.Pan(40, -25, kWidth, kHeight);
  const Seen after = See(camera, target);
  EXPECT_NEAR(after.x - before.x, 40, 1e-6);
  EXPECT_NEAR(after.y - before.y, -25, 1e-6);
}

TEST(Camera, OrbitTurnsAndStopsAtTheTopAndBottom) {
  Camera camera;
  camera.SetView(View::Iso);
  camera.Orbit(-25, 10);  // 0.4 degrees per pixel
  EXPECT_NEAR(camera.Azimuth(), 40, 1e-9);
  EXPECT_NEAR(camera.Elevation(), 39, 1e-9);
  camera.Orbit(0, 1000);
  EXPECT_EQ(camera.Elevation(), 90);
  camera.Orbit(0, -5000);
  EXPECT_EQ(camera.Elevation(), -90);
}

TEST(DepthRamp, NiceSteps) {
  const struct {
    double range;
    int marks;
    double step;
  } cases[] = {{6, 5, 2},    {10, 5, 2},  {12, 5, 2.5},       {1, 5, 0.2}, {0.3, 5, 0.1},
               {73, 1, 100}, {18, 1, 20}, {0.012, 5, 0.0025}, {0, 5, 1}};
  for (const auto& c : cases) EXPECT_NEAR(NiceStep(c.range, c.marks), c.step, 1e-12) << c.range;
}

TEST(DepthRamp, DeeperReadsDarker) {
  auto luminance = [](const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
  double previous = 1e9;
  for (int i = 0; i <= 50; ++i) {
    const double l = luminance(DepthColour(i / 50.0));
    EXPECT_LT(l, previous) << i;
    previous = l;
  }
  EXPECT_EQ(DepthColour(-1), DepthColour(0));
  EXPECT_EQ(DepthColour(2), DepthColour(1));
  EXPECT_NE(DepthColour(0), kUncutColour);
}

}  // namespace
}  // namespace simhost
