#include "simulation/stock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shared/numerics.h"
#include "support/cutter_tools.h"

namespace simulation {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A 10 x 10 stock from z = -10 to 0 with half-millimetre cells.
std::unique_ptr<TStock> MakeStock() {
  return TStock::Create({0, 0, -10}, {10, 10, 0}, 0.5, 20, 20);
}

using test_support::Ball;
using test_support::Flat;

class StockTest : public testing::Test {
 protected:
  void SetUp() override {
    shared::SetEpsilon(1e-6);
    stock = MakeStock();
    ASSERT_NE(stock, nullptr);
  }
  std::vector<float> Heights() const {
    return {stock->GetHeights().begin(), stock->GetHeights().end()};
  }
  double X(int c) const { return c * 0.5; }
  double Y(int r) const { return r * 0.5; }

  std::unique_ptr<TStock> stock;
};

TEST_F(StockTest, CreateFillsEverySampleWithTheTop) {
  const auto tall = TStock::Create({1, 2, -3}, {4, 5, 0.1}, 0.25, 12, 12);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->GetSampleCount(), 13 * 13);
  for (float h : tall->GetHeights()) EXPECT_EQ(h, 0.1f);
  EXPECT_EQ(tall->GetLastPos(), (TPoint3D{0, 0, 1000}));
  EXPECT_EQ(tall->GetToolRadius(), 0);
  EXPECT_EQ(tall->GetCurrentTool(), nullptr);
  EXPECT_EQ(tall->GetCutter(), nullptr);
}

struct GridCase {
  const char* name;
  TPoint3D min, max;
  double cell;
  int32_t cellsX, cellsY;
};

class RefusedGrid : public testing::TestWithParam<GridCase> {};

TEST_P(RefusedGrid, CreateReturnsNull) {
  const GridCase& g = GetParam();
  EXPECT_EQ(TStock::Create(g.min, g.max, g.cell, g.cellsX, g.cellsY), nullptr);
}

constexpr double kDNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Grids, RefusedGrid,
    testing::Values(GridCase{"NoColumns", {0, 0, 0}, {1, 1, 1}, 0.1, 0, 10},
                    GridCase{"NegativeRows", {0, 0, 0}, {1, 1, 1}, 0.1, 10, -3},
                    GridCase{"ZeroCell", {0, 0, 0}, {1, 1, 1}, 0, 10, 10},
                    GridCase{"NegativeCell", {0, 0, 0}, {1, 1, 1}, -0.1, 10, 10},
                    GridCase{"NaNCell", {0, 0, 0}, {1, 1, 1}, kDNaN, 10, 10},
                    GridCase{"InfiniteCorner", {0, 0, 0}, {kDInf, 1, 1}, 0.1, 10, 10},
                    GridCase{"NaNFloor", {0, 0, kDNaN}, {1, 1, 1}, 0.1, 10, 10},
                    GridCase{"TopAboveSingles", {0, 0, 0}, {1, 1, 1e39}, 0.1, 10, 10},
                    GridCase{"TopBelowSingles", {0, 0, -2e39}, {1, 1, -1e39}, 0.1, 10, 10},
                    GridCase{"TooManySamples", {0, 0, 0}, {1e4, 1e4, 1}, 0.1, 100000, 100000},
                    GridCase{"Int32Overflow", {0, 0, 0}, {1, 1, 1}, 1e-9, 2147483647, 2147483647},
                    GridCase{
                        "CornersTooFarForTheCell", {1e20, 0, 0}, {1e20 + 1, 1, 1}, 0.1, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct CellCase {
  double x, y;
  bool accepted;
  int32_t column, row;
};

// Stock from (0, 0) to (10.6, 10) with cells of 1: the far x border rounds
// past the last column.
TEST(StockCellAt, NearestSampleOrRefusal) {
  const auto stock = TStock::Create({0, 0, 0}, {10.6, 10, 1}, 1, 10, 10);
  ASSERT_NE(stock, nullptr);
  const CellCase cases[] = {
      {0, 0, true, 0, 0},          {10, 10, true, 10, 10},
      {3.4, 7.6, true, 3, 8},      {0.5, 2.5, true, 0, 2},
      {1.5, 3.5, true, 2, 4},      {10.4, 5, true, 10, 5},
      {10.6, 5, false, 0, 0},      {10.5, 5, true, 10, 5},
      {10.55, 5, false, 0, 0},     {-1e-9, 5, false, 0, 0},
      {5, 10.000001, false, 0, 0}, {5, -0.1, false, 0, 0},
      {kDNaN, 5, false, 0, 0},     {5, kDNaN, false, 0, 0},
      {kDInf, 5, false, 0, 0},     {-kDInf, -kDInf, false, 0, 0},
  };
  for (const CellCase& c : cases) {
    int32_t column = -1, row = -1;
    EXPECT_EQ(stock->CellAt(c.x, c.y, column, row), c.accepted) << c.x << "," << c.y;
    if (c.accepted) {
      EXPECT_EQ(column, c.column) << c.x;
      EXPECT_EQ(row, c.row) << c.y;
    }
  }
}

struct PlungeCase {
  float diameter;  // a radius of a whole number of cells
  float x, y;      // on a sample
};

// A lone plunge of a flat mill whose raster falls on the samples lowers every
// sample within its radius of the axis, the axis row and column included.
TEST_F(StockTest, FlatStampLowersTheWholeFootprint) {
  const PlungeCase cases[] = {{4, 5, 5}, {2, 5, 5}, {1, 5, 5}, {3, 5, 5}, {4, 3.5f, 6}};
  for (const PlungeCase& p : cases) {
    auto fresh = MakeStock();
    const TToolGeometry tool = Flat(p.diameter);
    fresh->SetTool(tool);
    fresh->Stamp(p.x, p.y, -1);
    EXPECT_EQ(fresh->GetLastPos(), (TPoint3D{p.x, p.y, -1}));
    int cutCount = 0;
    for (int r = 0; r <= 20; ++r) {
      for (int c = 0; c <= 20; ++c) {
        const bool cut = std::hypot(X(c) - p.x, Y(r) - p.y) <= p.diameter / 2;
        EXPECT_EQ(fresh->HeightAt(c, r), cut ? -1.0f : 0.0f)
            << "D " << p.diameter << " at " << p.x << "," << p.y << ": " << c << "," << r;
        cutCount += cut;
      }
    }
    EXPECT_GT(cutCount, 0);
  }
}

TEST_F(StockTest, BallStampFollowsTheProfileTable) {
  const TToolGeometry tool = Ball(6);  // n = 12 steps of 0.25
  stock->SetTool(tool);
  stock->Stamp(5, 5, -2);
  struct {
    int c, r;
    double tableRadius;  // radius of the entry Round(12 * d / 3) * 0.25
  } cases[] = {{9, 9, 0.75}, {8, 8, 1.5},  {12, 12, 1.5}, {8, 12, 1.5}, {7, 12, 1.75},
               {10, 10, 0},  {10, 7, 1.5}, {13, 10, 1.5}, {10, 14, 2}};
  for (const auto& s : cases) {
    const float entry = static_cast<float>(3 - std::sqrt(9 - s.tableRadius * s.tableRadius));
    EXPECT_FLOAT_EQ(stock->HeightAt(s.c, s.r), static_cast<float>(entry - 2.0))
        << s.c << "," << s.r;
  }
  // Where the tool surface stands above the top, nothing changes.
  EXPECT_EQ(stock->HeightAt(4, 4), 0);   // d = 4.24, outside the tool
  EXPECT_EQ(stock->HeightAt(5, 15), 0);  // d = 3.54
}

TEST_F(StockTest, StampAboveTheTopChangesNothing) {
  const TToolGeometry tool = Ball(6);
  stock->SetTool(tool);
  const std::vector<float> before = Heights();
  stock->Stamp(5, 5, 0.5);
  stock->Stamp(3, 7, 0);
  EXPECT_EQ(Heights(), before);
}

TEST_F(StockTest, RepeatedStampChangesNothing) {
  const TToolGeometry tool = Ball(6);
  stock->SetTool(tool);
  stock->Stamp(4.3f, 5.1f, -1.7f);
  const std::vector<float> once = Heights();
  EXPECT_NE(once, std::vector<float>(once.size(), 0.0f));
  stock->Stamp(4.3f, 5.1f, -1.7f);
  EXPECT_EQ(Heights(), once);
}

struct BorderCase {
  float x, y;
};

// Footprints reaching past the border change only samples inside, exactly
// as the part of a centred stamp that the border keeps.
TEST_F(StockTest, StampAcrossTheBorderKeepsToTheStock) {
  const TToolGeometry tool = Flat(4);
  const BorderCase cases[] = {{0, 0}, {10, 10}, {-1, 5}, {5, 11.5f}, {10, 0}};
  for (const BorderCase& b : cases) {
    auto fresh = MakeStock();
    fresh->SetTool(tool);
    fresh->Stamp(b.x, b.y, -1);
    int cutCount = 0;
    for (int r = 0; r <= 20; ++r) {
      for (int c = 0; c <= 20; ++c) {
        const double dx = X(c) - b.x, dy = Y(r) - b.y;
        const bool cut = std::hypot(dx, dy) <= 2;
        EXPECT_EQ(fresh->HeightAt(c, r), cut ? -1.0f : 0.0f) << b.x << "," << b.y;
        cutCount += cut;
      }
    }
    EXPECT_GT(cutCount, 0) << b.x << "," << b.y;
    EXPECT_EQ(fresh->GetSampleCount(), 21 * 21);
  }
}

struct FarCase {
  float x, y, z;
};

TEST_F(StockTest, StampsOutsideTheStockAreIgnored) {
  const TToolGeometry tool = Flat(4);
  stock->SetTool(tool);
  const std::vector<float> before = Heights();
  // The first two stand so far beside the stock that the raster points the
  // tool reaches lie more than half a cell outside it: no sample is nearest
  // to any of them.
  const FarCase cases[] = {
      {-2.3f, 5, -1}, {5, 12.3f, -1}, {-100, -100, -1}, {1e30f, 5, -1}, {5, -3e38f, -1}};
  for (const FarCase& f : cases) {
    stock->Stamp(f.x, f.y, f.z);
    EXPECT_EQ(stock->GetLastPos(), (TPoint3D{f.x, f.y, f.z}));
  }
  EXPECT_EQ(Heights(), before);
}

struct NonFiniteCase {
  float x, y, z;
};

TEST_F(StockTest, NonFiniteCoordinatesAreSkipped) {
  const TToolGeometry tool = Ball(6);
  stock->SetTool(tool);
  stock->Stamp(5, 5, 1);
  const std::vector<float> before = Heights();
  const NonFiniteCase cases[] = {{kNaN, 5, -1}, {5, kNaN, -1},  {5, 5, kNaN},
                                 {kInf, 5, -1}, {5, -kInf, -1}, {5, 5, -kInf}};
  for (const NonFiniteCase& n : cases) {
    stock->MoveTo(n.x, n.y, n.z);
    stock->Stamp(n.x, n.y, n.z);
    EXPECT_EQ(stock->GetLastPos(), (TPoint3D{5, 5, 1}));
  }
  EXPECT_EQ(Heights(), before);
}

struct ShortMotion {
  float x, y, z;
  bool cuts;
};

// The start is set by a stamp before any tool is installed, so the stock is
// uncut when the motion begins and any cut shows.
TEST_F(StockTest, MotionsOfTol4OrLessOnlyMoveLastPos) {
  const TToolGeometry tool = Flat(4);
  const ShortMotion cases[] = {{5.0000996f, 5, -1, false}, {5, 5.00009f, -1, false},
                               {5, 5, -1.0000999f, false}, {5, 5, -1, false},
                               {5.0001f, 5, -1, true},     {5, 5.0001f, -1, true},
                               {5, 5, -1.0001f, true}};
  for (const ShortMotion& m : cases) {
    auto fresh = MakeStock();
    fresh->Stamp(5, 5, -1);
    fresh->SetTool(tool);
    fresh->MoveTo(m.x, m.y, m.z);
    EXPECT_EQ(fresh->GetLastPos(), (TPoint3D{m.x, m.y, m.z}));
    const std::vector<float> moved(fresh->GetHeights().begin(), fresh->GetHeights().end());
    const bool cut = moved != std::vector<float>(moved.size(), 0.0f);
    EXPECT_EQ(cut, m.cuts) << m.x << "," << m.y << "," << m.z;
  }
}

// Straight down at (5, 5): theta = 0, so the sweep lays its line along y
// through the axis; then the full footprint is stamped at the bottom.
TEST_F(StockTest, PlungeStraightDown) {
  const TToolGeometry tool = Flat(4);
  stock->SetTool(tool);
  stock->Stamp(5, 5, 5);
  stock->MoveTo(5, 5, -1);
  EXPECT_EQ(stock->GetLastPos(), (TPoint3D{5, 5, -1}));
  for (int r = 0; r <= 20; ++r) {
    for (int c = 0; c <= 20; ++c) {
      const double dx = X(c) - 5, dy = Y(r) - 5;
      const float h = stock->HeightAt(c, r);
      if (dx == 0 && std::fabs(dy) <= 2) {
        EXPECT_NEAR(h, -1, 1e-5) << "axis column " << r;  // tip height at the last sweep step
      } else if (std::hypot(dx, dy) <= 2) {
        EXPECT_EQ(h, -1.0f) << c << "," << r;
      } else {
        EXPECT_EQ(h, 0.0f) << c << "," << r;
      }
    }
  }
}

// A level motion along x cuts a band as wide as the tool, the path's own row
// included (the first across-step lies on the path).
TEST_F(StockTest, LevelMotionCutsABand) {
  const TToolGeometry tool = Flat(4);
  stock->SetTool(tool);
  stock->Stamp(2, 5, -1);
  stock->MoveTo(8, 5, -1);
  for (int r = 0; r <= 20; ++r) {
    for (int c = 4; c <= 16; ++c) {
      const double dy = Y(r) - 5;
      EXPECT_EQ(stock->HeightAt(c, r), std::fabs(dy) <= 2 ? -1.0f : 0.0f) << c << "," << r;
    }
  }
}

// A ball (n = 12 entries 0.25 apart) swept along y = 5.1: the steps across
// lie at 5.1 + 0.25 k and 5.1 - 0.25 k, so each row of samples takes the
// lowest entry whose step rounds to it. The first step lies on the path.
TEST_F(StockTest, BallSweepTakesTheProfileAcrossThePath) {
  const TToolGeometry tool = Ball(6);
  stock->SetTool(tool);
  stock->Stamp(1.3f, 5.1f, -1.5f);
  stock->MoveTo(8.7f, 5.1f, -1.5f);
  for (int c = 4; c <= 16; ++c) EXPECT_EQ(stock->HeightAt(c, 10), -1.5f) << c;
  auto expected = [](int k) {
    const double r = 0.25 * k;
    return static_cast<float>(static_cast<float>(3 - std::sqrt(9 - r * r)) - 1.5);
  };
  // Column 10 (x = 5) lies beyond the reach of both stamps.
  EXPECT_FLOAT_EQ(stock->HeightAt(10, 11), expected(1));  // steps 1 and 2
  EXPECT_FLOAT_EQ(stock->HeightAt(10, 12), expected(3));  // steps 3 and 4
  EXPECT_FLOAT_EQ(stock->HeightAt(10, 9), expected(2));   // mirrored steps 2 and 3
  EXPECT_FLOAT_EQ(stock->HeightAt(10, 8), expected(4));   // mirrored steps 4 and 5
}

// A stock whose part zero is its floor: its top stands at z = 20. The tool
// cuts as wide as it is where it crosses that top, so the groove's width
// follows from the depth below the top, not from the tip's own z.
std::unique_ptr<TStock> MakeTallStock() {
  return TStock::Create({0, 0, 0}, {10, 10, 20}, 0.5, 20, 20);
}

struct ReachCase {
  const char* name;
  float height, angle, corner, diameter;
  float tipZ;
  // Half the groove's width at the top: the ball's chord, or the V's depth
  // times the tangent of its flank angle.
  double halfWidth;
};

// Radii of whole cells, so that the stamp's raster falls on the samples, and
// depths chosen so that no sample lies on the groove's edge and the profile
// entry next to the rim stands below the top: a reach taken at the tip's own
// z lets that entry cut samples outside the groove.
const ReachCase kReachCases[] = {
    {"Ball", 20, 0, 3, 6, 18.1f,
     std::sqrt(6 * (20 - double(18.1f)) - std::pow(20 - double(18.1f), 2))},
    {"V", 2, 45, 0, 0, 18.2f, (20 - double(18.2f)) * std::tan(M_PI / 4)},
};

TEST(StockReach, StampCutsAGrooveAsWideAsTheToolAtTheTop) {
  shared::SetEpsilon(1e-6);
  for (const ReachCase& t : kReachCases) {
    auto stock = MakeTallStock();
    ASSERT_NE(stock, nullptr);
    const TToolGeometry tool(1, t.height, t.angle, t.corner, t.diameter, 2, "", "");
    stock->SetTool(tool);
    stock->Stamp(5, 5, t.tipZ);
    int cutCount = 0;
    for (int r = 0; r <= 20; ++r) {
      for (int c = 0; c <= 20; ++c) {
        const double d = std::hypot(c * 0.5 - 5, r * 0.5 - 5);
        const float h = stock->HeightAt(c, r);
        if (d < t.halfWidth) {
          EXPECT_LT(h, 20.0f) << t.name << " " << c << "," << r;
          EXPECT_GE(h, t.tipZ) << t.name << " " << c << "," << r;
          ++cutCount;
        } else {
          EXPECT_EQ(h, 20.0f) << t.name << " " << c << "," << r << " at " << d;
        }
      }
    }
    EXPECT_GT(cutCount, 20) << t.name;
  }
}

// The same stamp below a top at z = 0 cuts the same samples by the same
// depths: only the depth below the top matters.
TEST(StockReach, GrooveDependsOnlyOnTheDepthBelowTheTop) {
  shared::SetEpsilon(1e-6);
  for (const ReachCase& t : kReachCases) {
    auto tall = MakeTallStock();
    auto flush = TStock::Create({0, 0, -20}, {10, 10, 0}, 0.5, 20, 20);
    const TToolGeometry tool(1, t.height, t.angle, t.corner, t.diameter, 2, "", "");
    tall->SetTool(tool);
    flush->SetTool(tool);
    tall->Stamp(5, 5, t.tipZ);
    flush->Stamp(5, 5, t.tipZ - 20);
    for (int i = 0; i < tall->GetSampleCount(); ++i) {
      EXPECT_NEAR(tall->GetHeights()[i] - 20, flush->GetHeights()[i], 1e-5) << t.name << " " << i;
    }
  }
}

// A level ball sweep at 1.9 below the top of the tall stock, along y = 5.1,
// at x = 5 where neither end stamp reaches: rows well inside the groove are
// cut, rows farther than its half width plus half a cell are not.
TEST(StockReach, SweepCutsABandAsWideAsTheToolAtTheTop) {
  shared::SetEpsilon(1e-6);
  const ReachCase& ball = kReachCases[0];
  auto stock = MakeTallStock();
  const TToolGeometry tool(1, ball.height, ball.angle, ball.corner, ball.diameter, 2, "", "");
  stock->SetTool(tool);
  stock->Stamp(1, 5.1f, ball.tipZ);
  stock->MoveTo(9, 5.1f, ball.tipZ);
  for (int r = 0; r <= 20; ++r) {
    const double d = std::fabs(r * 0.5 - double(5.1f));
    const float h = stock->HeightAt(10, r);
    if (d <= ball.halfWidth - 0.25) {
      EXPECT_LT(h, 20.0f) << "row " << r;
    } else if (d > ball.halfWidth + 0.25) {
      EXPECT_EQ(h, 20.0f) << "row " << r;
    }
  }
}

// The motion starts before the stock and ends far beyond it; the part over
// the stock is cut like any other.
TEST_F(StockTest, LongMotionCutsItsBandInside) {
  const TToolGeometry tool = Flat(4);
  stock->SetTool(tool);
  stock->Stamp(-50, 5, -1);
  stock->MoveTo(1e5f, 5, -1);
  for (int c = 0; c <= 20; ++c) EXPECT_EQ(stock->HeightAt(c, 10), -1.0f) << c;
  EXPECT_EQ(stock->HeightAt(10, 16), 0.0f);
}

// Motions too long to sweep in bounded time keep only their closing stamp:
// the band a sweep along y = 5 would cut stays uncut beyond the stamp.
TEST_F(StockTest, MotionsTooLongToSweepOnlyStamp) {
  const TToolGeometry tool = Flat(4);
  const float starts[] = {-2e7f, 3e38f, -3e38f};
  for (float start : starts) {
    auto fresh = MakeStock();
    fresh->SetTool(tool);
    fresh->Stamp(start, 5, -1);
    fresh->MoveTo(5, 5, -1);
    EXPECT_EQ(fresh->HeightAt(4, 10), 0.0f) << start;   // x = 2, beyond the stamp
    EXPECT_EQ(fresh->HeightAt(16, 10), 0.0f) << start;  // x = 8
    EXPECT_EQ(fresh->HeightAt(10, 10), -1.0f) << start;
    EXPECT_EQ(fresh->HeightAt(9, 9), -1.0f) << start;
    fresh->MoveTo(start, 5, -1);  // and back out: nothing more is cut
    EXPECT_EQ(fresh->HeightAt(4, 10), 0.0f) << start;
  }
}

TEST_F(StockTest, MoveToBeforeAnyStampStartsHigh) {
  const TToolGeometry tool = Flat(4);
  stock->SetTool(tool);
  stock->MoveTo(5, 5, -1);
  EXPECT_EQ(stock->GetLastPos(), (TPoint3D{5, 5, -1}));
  EXPECT_EQ(stock->HeightAt(11, 11), -1.0f);
  EXPECT_EQ(stock->HeightAt(0, 0), 0.0f);  // the path from (0, 0, 1000) stays above the top
}

struct IdleTool {
  const char* name;
  float h, a, c, d;
};

class StockIdleTool : public testing::TestWithParam<IdleTool> {};

// Tools of radius 0, without a usable shape or far larger than the stock
// leave it uncut; the motions still move LastPos.
TEST_P(StockIdleTool, CutsNothing) {
  shared::SetEpsilon(1e-6);
  const IdleTool& t = GetParam();
  const TToolGeometry tool(1, t.h, t.a, t.c, t.d, 1, "", "");
  auto stock = MakeStock();
  stock->SetTool(tool);
  EXPECT_FALSE(stock->CanCut());
  stock->Stamp(5, 5, -1);
  stock->MoveTo(7, 6, -2);
  stock->MoveTo(7, 6, -5);
  EXPECT_EQ(stock->GetLastPos(), (TPoint3D{7, 6, -5}));
  for (float h : stock->GetHeights()) ASSERT_EQ(h, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Tools, StockIdleTool,
                         testing::Values(IdleTool{"ZeroRadius", 10, 0, 0, 0},
                                         IdleTool{"NegativeDiameter", 10, 0, 0, -4},
                                         IdleTool{"NaNCorner", 10, 0, kNaN, 4},
                                         IdleTool{"RightAngleFlank", 10, 90, 0, 4},
                                         IdleTool{"HugeDiameter", 10, 0, 0, 1e30f},
                                         IdleTool{"FarWiderThanTheStock", 10, 0, 0, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cutting before any tool is set is the caller's mistake; it only moves
// LastPos.
TEST_F(StockTest, WithoutAToolNothingIsCut) {
  EXPECT_FALSE(stock->CanCut());
  stock->Stamp(5, 5, -1);
  stock->MoveTo(6, 6, -2);
  EXPECT_EQ(stock->GetLastPos(), (TPoint3D{6, 6, -2}));
  for (float h : stock->GetHeights()) ASSERT_EQ(h, 0.0f);
}

TEST_F(StockTest, SetToolReplacesTheCutter) {
  const TToolGeometry small = Flat(2);
  const TToolGeometry large = Ball(6);
  stock->SetTool(small);
  EXPECT_EQ(stock->GetToolRadius(), 1);
  EXPECT_EQ(stock->GetCutter()->StepCount(), 4);
  stock->SetTool(large);
  EXPECT_EQ(stock->GetCurrentTool(), &large);
  EXPECT_EQ(stock->GetToolRadius(), 3);
  EXPECT_EQ(stock->GetCutter()->StepCount(), 12);
  EXPECT_TRUE(stock->CanCut());
}

// Samples never rise, whatever the order of the cuts.
TEST_F(StockTest, SamplesNeverRise) {
  const TToolGeometry tool = Ball(3);
  stock->SetTool(tool);
  stock->Stamp(2, 2, -3);
  std::vector<float> previous = Heights();
  const FarCase path[] = {{8, 3, -1}, {8, 8, -4}, {2, 8, 2}, {2, 2, -0.5f}, {5, 5, -2}};
  for (const FarCase& p : path) {
    stock->MoveTo(p.x, p.y, p.z);
    const std::vector<float> now = Heights();
    for (size_t i = 0; i < now.size(); ++i) ASSERT_LE(now[i], previous[i]) << i;
    previous = now;
  }
}

}  // namespace
}  // namespace simulation
