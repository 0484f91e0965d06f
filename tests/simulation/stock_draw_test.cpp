#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <vector>

#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "simulation/stock.h"
#include "simulation/tool_geometry.h"

namespace simulation {
namespace {

using platform::gl::GlCall;
using platform::gl::GlCallKind;
using platform::gl::GlRecorder;

GlCall N(double x, double y, double z) { return {GlCallKind::Normal3d, {x, y, z}}; }
GlCall V(double x, double y, double z) { return {GlCallKind::Vertex3d, {x, y, z}}; }
GlCall Unit(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  return N(x / length, y / length, z / length);
}

// Vertices must match exactly; normals to rounding.
void ExpectCalls(const std::vector<GlCall>& actual, const std::vector<GlCall>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].kind, expected[i].kind) << "call " << i;
    for (int a = 0; a < 3; ++a) {
      if (expected[i].kind == GlCallKind::Vertex3d) {
        EXPECT_EQ(actual[i].args[a], expected[i].args[a]) << "call " << i << " arg " << a;
      } else {
        EXPECT_NEAR(actual[i].args[a], expected[i].args[a], 1e-15) << "call " << i;
      }
    }
  }
}

// Lowers the samples (column, 0), (column + 1, 0), (column, 1) and
// (column + 1, 1) of a stock with cells of 1 to -1, and no other: a pin of
// diameter 0.2 plunges on each of them.
void CutSquarePocket(TStock& stock, int column) {
  const TToolGeometry pin(1, 10, 0, 0, 0.2f, 2, "", "");
  stock.SetTool(pin);
  for (int row = 0; row <= 1; ++row) {
    for (int c = column; c <= column + 1; ++c) stock.Stamp(float(c), float(row), -1);
  }
}

class StockDraw : public testing::Test {
 protected:
  void SetUp() override { shared::SetEpsilon(1e-6); }
};

TEST_F(StockDraw, UncutTwoByTwoCallByCall) {
  const auto stock = TStock::Create({0, 0, -5}, {2, 2, 0}, 1, 2, 2);
  ASSERT_NE(stock, nullptr);
  GlRecorder recorder;
  stock->Draw();
  ExpectCalls(
      recorder.Calls(),
      {
          N(0, 0, 1),  V(0, 0, 0),  V(1, 0, 0),  V(1, 1, 0),  V(0, 1, 0),  N(0, 0, 1),  V(1, 0, 0),
          V(2, 0, 0),  V(2, 1, 0),  V(1, 1, 0),  N(0, 0, 1),  V(0, 1, 0),  V(1, 1, 0),  V(1, 2, 0),
          V(0, 2, 0),  N(0, 0, 1),  V(1, 1, 0),  V(2, 1, 0),  V(2, 2, 0),  V(1, 2, 0),  N(-1, 0, 0),
          V(0, 0, -5), V(0, 0, 0),  V(0, 1, 0),  V(0, 1, -5), N(-1, 0, 0), V(0, 1, -5), V(0, 1, 0),
          V(0, 2, 0),  V(0, 2, -5), N(1, 0, 0),  V(2, 0, -5), V(2, 0, 0),  V(2, 1, 0),  V(2, 1, -5),
          N(1, 0, 0),  V(2, 1, -5), V(2, 1, 0),  V(2, 2, 0),  V(2, 2, -5), N(0, -1, 0), V(0, 0, -5),
          V(1, 0, -5), V(1, 0, 0),  V(0, 0, 0),  N(0, -1, 0), V(1, 0, -5), V(2, 0, -5), V(2, 0, 0),
          V(1, 0, 0),  N(0, 1, 0),  V(0, 2, -5), V(1, 2, -5), V(1, 2, 0),  V(0, 2, 0),  N(0, 1, 0),
          V(1, 2, -5), V(2, 2, -5), V(2, 2, 0),  V(1, 2, 0),
      });
}

// The samples (1, 0), (2, 0), (1, 1) and (2, 1) at -1: a pocket against the
// far x wall.
TEST_F(StockDraw, PocketAgainstTheFarWallCallByCall) {
  const auto stock = TStock::Create({0, 0, -5}, {2, 2, 0}, 1, 2, 2);
  CutSquarePocket(*stock, 1);
  const std::vector<float> expectedHeights = {0, -1, -1, 0, -1, -1, 0, 0, 0};
  ASSERT_EQ(std::vector<float>(stock->GetHeights().begin(), stock->GetHeights().end()),
            expectedHeights);
  GlRecorder recorder;
  stock->Draw();
  ExpectCalls(recorder.Calls(),
              {
                  Unit(2, 0, 2),
                  V(0, 0, 0),
                  V(1, 0, -1),
                  V(1, 1, -1),
                  V(0, 1, 0),
                  N(0, 0, 1),
                  V(1, 0, -1),
                  V(2, 0, -1),
                  V(2, 1, -1),
                  V(1, 1, -1),
                  Unit(1, -1, 2),
                  V(0, 1, 0),
                  V(1, 1, -1),
                  V(1, 2, 0),
                  V(0, 2, 0),
                  Unit(0, -2, 2),
                  V(1, 1, -1),
                  V(2, 1, -1),
                  V(2, 2, 0),
                  V(1, 2, 0),
                  // The near x wall keeps the full height, the far one shows the pocket.
                  N(-1, 0, 0),
                  V(0, 0, -5),
                  V(0, 0, 0),
                  V(0, 1, 0),
                  V(0, 1, -5),
                  N(-1, 0, 0),
                  V(0, 1, -5),
                  V(0, 1, 0),
                  V(0, 2, 0),
                  V(0, 2, -5),
                  N(1, 0, 0),
                  V(2, 0, -5),
                  V(2, 0, -1),
                  V(2, 1, -1),
                  V(2, 1, -5),
                  N(1, 0, 0),
                  V(2, 1, -5),
                  V(2, 1, -1),
                  V(2, 2, -1),
                  V(2, 2, -5),
                  // Each wall quad takes the height of its lower-index edge sample.
                  N(0, -1, 0),
                  V(0, 0, -5),
                  V(1, 0, -5),
                  V(1, 0, 0),
                  V(0, 0, 0),
                  N(0, -1, 0),
                  V(1, 0, -5),
                  V(2, 0, -5),
                  V(2, 0, -1),
                  V(1, 0, -1),
                  N(0, 1, 0),
                  V(0, 2, -5),
                  V(1, 2, -5),
                  V(1, 2, 0),
                  V(0, 2, 0),
                  N(0, 1, 0),
                  V(1, 2, -5),
                  V(2, 2, -5),
                  V(2, 2, 0),
                  V(1, 2, 0),
              });
}

struct CountCase {
  int32_t cellsX, cellsY;
  double cell;
};

class UncutCounts : public testing::TestWithParam<CountCase> {};

TEST_P(UncutCounts, FlatQuadsAndFullWalls) {
  const CountCase& g = GetParam();
  const auto stock =
      TStock::Create({-1, 2, -3}, {-1 + g.cellsX * g.cell, 2 + g.cellsY * g.cell, 1.5}, g.cell,
                     g.cellsX, g.cellsY);
  ASSERT_NE(stock, nullptr);
  GlRecorder recorder;
  stock->Draw();
  const auto& calls = recorder.Calls();
  const size_t top = size_t(g.cellsX) * g.cellsY;
  const size_t walls = 2 * size_t(g.cellsX + g.cellsY);
  ASSERT_EQ(calls.size(), 5 * (top + walls));
  for (size_t q = 0; q < top + walls; ++q) {
    const GlCall& normal = calls[5 * q];
    ASSERT_EQ(normal.kind, GlCallKind::Normal3d) << q;
    for (size_t v = 1; v <= 4; ++v) {
      const GlCall& vertex = calls[5 * q + v];
      ASSERT_EQ(vertex.kind, GlCallKind::Vertex3d);
      if (q < top) {
        EXPECT_EQ(vertex.args[2], 1.5) << q;
      }
    }
    if (q < top) {
      EXPECT_EQ(normal, N(0, 0, 1)) << q;
    }
  }
  // Every wall quad runs from the floor to the top: two corners at each.
  for (size_t q = top; q < top + walls; ++q) {
    int atFloor = 0, atTop = 0;
    for (size_t v = 1; v <= 4; ++v) {
      atFloor += calls[5 * q + v].args[2] == -3;
      atTop += calls[5 * q + v].args[2] == 1.5;
    }
    EXPECT_EQ(atFloor, 2) << q;
    EXPECT_EQ(atTop, 2) << q;
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, UncutCounts,
                         testing::Values(CountCase{1, 1, 1}, CountCase{5, 3, 0.5},
                                         CountCase{3, 7, 0.25}, CountCase{16, 2, 2}));

struct FloorCase {
  double floor;
  size_t topQuads;
};

class HolesBelowTheFloor : public testing::TestWithParam<FloorCase> {};

// A 3 x 3 stock; the pocket of the pocket test one column further takes
// samples (2, 0), (3, 0), (2, 1) and (3, 1) to -1, touching four of the nine
// cells.
TEST_P(HolesBelowTheFloor, CellsBelowAreSkippedWallsStay) {
  shared::SetEpsilon(1e-6);
  const auto stock = TStock::Create({0, 0, GetParam().floor}, {3, 3, 0}, 1, 3, 3);
  CutSquarePocket(*stock, 2);
  const std::vector<float> expectedHeights = {0, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(std::vector<float>(stock->GetHeights().begin(), stock->GetHeights().end()),
            expectedHeights);
  GlRecorder recorder;
  stock->Draw();
  EXPECT_EQ(recorder.Calls().size(), 5 * (GetParam().topQuads + 12));
  // The last wall quads: y = 0 wall at columns 0..2, then the y = 3 wall.
  const auto& calls = recorder.Calls();
  const size_t firstNearYWall = 5 * (GetParam().topQuads + 6);
  EXPECT_EQ(calls[firstNearYWall + 5 * 2 + 3], V(3, 0, -1));  // column 2 shows the pocket
}

INSTANTIATE_TEST_SUITE_P(Floors, HolesBelowTheFloor,
                         testing::Values(FloorCase{-0.5, 5}, FloorCase{-1, 9}, FloorCase{-2, 9}));

}  // namespace
}  // namespace simulation

namespace simulation {
namespace {

// A grid large enough for its normals to be worked out on all cores, with
// holes through the floor: the calls are the same, value for value and in
// order, whatever the thread count, and the progress reaches 1.
TEST(StockDrawThreadsTest, TheCallsDoNotDependOnTheThreadCount) {
  auto stock = TStock::Create({0, 0, -2}, {80, 70, 0}, 0.125, 640, 560);
  ASSERT_TRUE(stock);
  const TToolGeometry ball(1, 20, 0, 3, 6, 2, "", "");
  stock->SetTool(ball);
  stock->Stamp(10, 10, -1);
  stock->MoveTo(70, 55, -3.5f);  // through the floor
  stock->MoveTo(20, 60, -0.25f);
  std::vector<std::vector<GlCall>> streams;
  for (const char* threads : {"1", "7"}) {
    ::setenv("SIMULATOR_THREADS", threads, 1);
    GlRecorder recorder;
    std::vector<float> drawn;
    stock->Draw([&](float fraction) { drawn.push_back(fraction); });
    streams.push_back(recorder.Calls());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 1.0f);
  }
  ::unsetenv("SIMULATOR_THREADS");
  EXPECT_EQ(streams[0].size(), streams[1].size());
  EXPECT_TRUE(streams[0] == streams[1]);
  // Every cell not cut through its floor gives a normal and four vertices,
  // and each of the four walls one quad per segment.
  EXPECT_LT(streams[0].size(), size_t(640 * 560 * 5 + 2 * (640 + 560) * 5));
}

}  // namespace
}  // namespace simulation
