// Every sample under the tool is cut: the samples on the stock's first
// column and row, the last column and row of a stock whose sides are not
// whole numbers of cells (they lie beyond StockMax), and the samples of a
// plunge half a cell off the grid, whose raster points lie halfway between
// samples. The oracle is the tool's own shape: every sample nearer to the
// path than the radius less a cell is cut to the depth the profile gives
// there, and none farther than the radius plus a cell is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "simulation/stock.h"
#include "simulation/tool_geometry.h"
#include "support/cutter_tools.h"

namespace simulation {
namespace {

struct TPathPoint {
  double x, y;
};

double SegmentDistance(double px, double py, const TPathPoint& a, const TPathPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Plane distance from a sample to the nearest point of the path.
double PathDistance(double px, double py, const std::vector<TPathPoint>& path) {
  double nearest = std::hypot(px - path[0].x, py - path[0].y);
  for (size_t n = 1; n < path.size(); ++n)
    nearest = std::min(nearest, SegmentDistance(px, py, path[n - 1], path[n]));
  return nearest;
}

// Cuts the path at depth z (a stamp at its first point, then motions) and
// checks every sample against the tool's shape; returns how many samples
// within the radius less a cell were left above the profile.
int CountUncut(TStock& stock, const TToolGeometry& tool, const std::vector<TPathPoint>& path,
               float z, const std::string& what) {
  stock.SetTool(tool);
  stock.Stamp(float(path[0].x), float(path[0].y), z);
  for (size_t n = 1; n < path.size(); ++n) stock.MoveTo(float(path[n].x), float(path[n].y), z);
  const double R = tool.MaxRadius(), cell = stock.GetCell();
  const float top = static_cast<float>(stock.GetStockMax().z);
  int uncut = 0, touchedBeyond = 0;
  for (int32_t row = 0; row <= stock.GetCellsY(); ++row) {
    for (int32_t column = 0; column <= stock.GetCellsX(); ++column) {
      const double px = stock.GetStockMin().x + column * cell;
      const double py = stock.GetStockMin().y + row * cell;
      const double d = PathDistance(px, py, path);
      const float h = stock.HeightAt(column, row);
      if (d <= R - cell) {
        // The table is read at a raster point's distance, within a cell of
        // the sample's own.
        const double deepestShallow = z + tool.ProfileHeight(std::min(R, d + cell)) + 1e-6;
        if (!(h <= deepestShallow)) ++uncut;
      } else if (d > R + cell && h != top) {
        ++touchedBeyond;
      }
    }
  }
  EXPECT_EQ(touchedBeyond, 0) << what << ": samples beyond the radius plus a cell were cut";
  return uncut;
}

using test_support::Ball;
using test_support::Flat;

// A zig-zag along x whose turns lie 1 mm inside the border, with a 2.5 mm
// tool: the tool reaches over the border, and the samples on it are cut.
TEST(NearestSampleTest, ZigZagTurningInsideTheBorderCutsTheBorderSamples) {
  auto stock = TStock::Create({0, 0, -10}, {24, 18, 0}, 0.12, 200, 150);
  ASSERT_TRUE(stock);
  std::vector<TPathPoint> path;
  for (int line = 0; line <= 16; ++line) {
    const double y = 1 + line;
    const bool leftToRight = line % 2 == 0;
    path.push_back({leftToRight ? 1.0 : 23.0, y});
    path.push_back({leftToRight ? 23.0 : 1.0, y});
  }
  EXPECT_EQ(CountUncut(*stock, Flat(2.5f), path, -1, "zig-zag"), 0);
  // The border samples themselves, beside every line of the zig-zag.
  for (int32_t row = 9; row <= 141; ++row) {
    EXPECT_EQ(stock->HeightAt(0, row), -1.0f) << "row " << row;
    EXPECT_EQ(stock->HeightAt(200, row), -1.0f) << "row " << row;
  }
}

// A stock of 10.15 x 7.35 at 0.2 mm cells has 51 x 37 cells: its last column
// (x = 10.2) and row (y = 7.4) lie beyond StockMax. Facing it well past its
// edges leaves no sample at full height.
TEST(NearestSampleTest, FacingAStockOfUnevenSidesCutsItsLastColumnAndRow) {
  auto stock = TStock::Create({0, 0, -5}, {10.15, 7.35, 0}, 0.2, 51, 37);
  ASSERT_TRUE(stock);
  std::vector<TPathPoint> path;
  for (int line = 0; line <= 10; ++line) {
    const double y = -1.0 + line;
    path.push_back({line % 2 == 0 ? -2.0 : 12.2, y});
    path.push_back({line % 2 == 0 ? 12.2 : -2.0, y});
  }
  const TToolGeometry flat = Flat(3);  // the stock keeps the tool it cuts with
  stock->SetTool(flat);
  stock->Stamp(float(path[0].x), float(path[0].y), -0.5f);
  for (size_t n = 1; n < path.size(); ++n) stock->MoveTo(float(path[n].x), float(path[n].y), -0.5f);
  int32_t full = 0;
  for (float h : stock->GetHeights()) full += h != -0.5f;
  EXPECT_EQ(full, 0);
  EXPECT_EQ(stock->HeightAt(51, 37), -0.5f);
  EXPECT_EQ(stock->HeightAt(51, 0), -0.5f);
  EXPECT_EQ(stock->HeightAt(0, 37), -0.5f);
}

struct TPlungeCase {
  const char* name;
  double cell;
  int32_t cells;
  double origin;  // StockMin.x and .y
  double at;      // x and y of the plunge (a single), half a cell off the grid
  bool ball;
};

// The tool's position is a single: at 0.1 mm cells the grid itself sits
// half a cell off the whole millimetres instead.
const TPlungeCase kPlunges[] = {
    {"FlatHalfCell0.5", 0.5, 40, 0, 10.25, false},
    {"BallHalfCell0.5", 0.5, 40, 0, 10.25, true},
    {"FlatHalfCell0.1", 0.1, 250, 0.05, 12.5, false},
    {"BallHalfCell0.1", 0.1, 250, 0.05, 12.5, true},
};

class PlungeOffGridTest : public ::testing::TestWithParam<TPlungeCase> {};

// A 6 mm plunge 2 mm deep: a drilled hole with a clean bottom.
TEST_P(PlungeOffGridTest, CutsEverySampleUnderTheTool) {
  const TPlungeCase& c = GetParam();
  const double side = c.origin + c.cell * c.cells;
  auto stock = TStock::Create({c.origin, c.origin, -10}, {side, side, 0}, c.cell, c.cells, c.cells);
  ASSERT_TRUE(stock);
  const TToolGeometry tool = c.ball ? Ball(6) : Flat(6);
  EXPECT_EQ(CountUncut(*stock, tool, {{c.at, c.at}}, -2, c.name), 0);
}

// The same plunge swept: a motion from the hole half a cell off the grid
// along a diagonal that keeps every sweep position halfway between samples.
TEST_P(PlungeOffGridTest, CutsEverySampleUnderAMotion) {
  const TPlungeCase& c = GetParam();
  const double side = c.origin + c.cell * c.cells;
  auto stock = TStock::Create({c.origin, c.origin, -10}, {side, side, 0}, c.cell, c.cells, c.cells);
  ASSERT_TRUE(stock);
  const TToolGeometry tool = c.ball ? Ball(6) : Flat(6);
  EXPECT_EQ(CountUncut(*stock, tool, {{c.at, c.at}, {c.at + 4 * c.cell, c.at}}, -2, c.name), 0);
}

INSTANTIATE_TEST_SUITE_P(Plunges, PlungeOffGridTest, ::testing::ValuesIn(kPlunges),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace simulation
