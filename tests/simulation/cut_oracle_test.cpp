// The production cutter against the straightforward one kept in the test
// tree: identical heights, bit for bit, for random stamps and motions of
// every tool shape, for random toolpaths through the driver, for the
// bundled samples, for toolpaths that run far outside the stock, and for
// every thread count from 1 to 16.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/objects/toolpath_builder.h"
#include "platform/core/gl_seam.h"
#include "reference_cutter.h"
#include "sample_catalogue.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "simulation/cut_session.h"
#include "simulation/driver.h"
#include "simulation/stock.h"

namespace simulation {
namespace {

using objects::MakeTool;
using objects::TToolpathBuilder;
using reference::TReferenceCutter;
using shared::TPoint3D;
using shared::TPoint3F;

// Index of the first sample whose bits differ, or -1.
int64_t FirstDifference(const std::vector<float>& a, std::span<const float> b) {
  if (a.size() != b.size()) return 0;
  for (size_t n = 0; n < a.size(); ++n) {
    if (std::memcmp(&a[n], &b[n], sizeof(float)) != 0) return int64_t(n);
  }
  return -1;
}

struct TToolShape {
  const char* name;
  float H, A, C, D;
};

// Flat, ball, bull-nose, V, tapered ball; a tool narrower than a cell, one
// wider than the stock, one whose radius is a whole number of cells.
const TToolShape kShapes[] = {
    {"Flat", 12, 0, 0, 5.3f}, {"Ball", 12, 0, 3, 6},         {"Bull", 10, 0, 1, 8},
    {"Vee", 5, 45, 0, 0},     {"TaperedBall", 10, 10, 1, 2}, {"Tiny", 4, 0, 0, 0.3f},
    {"Huge", 30, 0, 4, 70},   {"WholeCells", 8, 0, 2, 4},
};

struct TStockShape {
  const char* name;
  TPoint3D min, max;
  double cell;
  int32_t cellsX, cellsY;
};

// Wider than tall and taller than wide; one with its top raised to 20, one
// away from the origin, one whose cell is no binary fraction, and one whose
// sides are no whole numbers of cells (its last column and row lie beyond
// StockMax).
const TStockShape kStocks[] = {
    {"Wide", {0, 0, -10}, {30, 20, 0}, 0.5, 60, 40},
    {"Tall", {-5, -5, -10}, {15, 32.5}, 0.5, 40, 75},
    {"Raised", {0, 0, 0}, {24, 24, 20}, 0.4, 60, 60},
    {"Offset", {1000.25, -2000, -5}, {1030.25, -1975, 1}, 0.25, 120, 100},
    {"Fine", {0, 0, -10}, {8, 6, 0}, 0.1, 80, 60},
    {"Uneven", {0, 0, -10}, {10.15, 7.35, 0}, 0.2, 51, 37},
};

struct TStep {
  bool stamp;
  TPoint3F p;
};

// Random stamps and motions: points up to 8 beyond the stock on every side,
// z from 4 below the top to 1 above it, with plunges (same x and y), level
// moves, repeated points, points on the half-cell lattice (where the cell
// rounding meets its ties) and long crossings.
std::vector<TStep> RandomSteps(const TStockShape& stock, uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> ux(stock.min.x - 8, stock.max.x + 8);
  std::uniform_real_distribution<double> uy(stock.min.y - 8, stock.max.y + 8);
  std::uniform_real_distribution<double> uz(stock.max.z - 4, stock.max.z + 1);
  std::uniform_int_distribution<int> kind(0, 9);
  std::vector<TStep> steps;
  TPoint3F last{float(ux(random)), float(uy(random)), float(uz(random))};
  steps.push_back({true, last});
  for (int n = 0; n < count; ++n) {
    TPoint3F p{float(ux(random)), float(uy(random)), float(uz(random))};
    switch (kind(random)) {
      case 0:
        p.x = last.x;
        p.y = last.y;
        break;  // plunge
      case 1:
        p.z = last.z;
        break;  // level
      case 2:
        p = last;
        break;  // standing still
      case 3:   // on the half-cell lattice
        p.x =
            float(stock.min.x + std::round((p.x - stock.min.x) / stock.cell * 2) * stock.cell / 2);
        p.y =
            float(stock.min.y + std::round((p.y - stock.min.y) / stock.cell * 2) * stock.cell / 2);
        break;
      default:
        break;
    }
    steps.push_back({kind(random) == 0, p});
    last = p;
  }
  return steps;
}

// Cuts the steps with anything that stamps and moves as the stock does.
template <typename Cutter>
void CutSteps(Cutter& cutter, const std::vector<TStep>& steps) {
  for (const TStep& step : steps) {
    if (step.stamp)
      cutter.Stamp(step.p.x, step.p.y, step.p.z);
    else
      cutter.MoveTo(step.p.x, step.p.y, step.p.z);
  }
}

// Cuts the steps in a session on each thread count, every batch spread over
// the threads, and expects the reference's heights bit for bit.
void ExpectSessionsMatch(const TReferenceCutter& oracle, const TStockShape& s,
                         const TToolGeometry& tool, const std::vector<TStep>& steps,
                         std::initializer_list<int32_t> threadCounts) {
  for (const int32_t threads : threadCounts) {
    auto stock = TStock::Create(s.min, s.max, s.cell, s.cellsX, s.cellsY);
    TCutSession session(*stock, threads, {}, 0);
    session.SetTool(tool);
    CutSteps(session, steps);
    session.Finish();
    EXPECT_EQ(FirstDifference(oracle.Heights(), stock->GetHeights()), -1) << threads << " threads";
  }
}

struct TStepsCase {
  const TToolShape* tool;
  const TStockShape* stock;
  uint32_t seed;
};

std::string CaseName(const testing::TestParamInfo<TStepsCase>& info) {
  return std::string(info.param.tool->name) + info.param.stock->name;
}

std::vector<TStepsCase> AllStepsCases() {
  std::vector<TStepsCase> cases;
  uint32_t seed = 11;
  for (const TToolShape& tool : kShapes) {
    for (const TStockShape& stock : kStocks) cases.push_back({&tool, &stock, seed++});
  }
  return cases;
}

// The case's tool, its random steps and the reference's cut of them.
class RandomStepsTest : public testing::TestWithParam<TStepsCase> {
 protected:
  RandomStepsTest()
      : s(*GetParam().stock),
        tool(1, GetParam().tool->H, GetParam().tool->A, GetParam().tool->C, GetParam().tool->D, 2,
             "", ""),
        oracle(s.min, s.max, s.cell, s.cellsX, s.cellsY) {}
  void SetUp() override {
    shared::SetEpsilon(1e-6);
    steps = RandomSteps(s, GetParam().seed, 60);
    oracle.SetTool(tool);
    CutSteps(oracle, steps);
  }

  const TStockShape& s;
  const TToolGeometry tool;
  std::vector<TStep> steps;
  TReferenceCutter oracle;
};

TEST_P(RandomStepsTest, EveryWayOfCuttingGivesTheReferenceHeights) {
  // Direct calls on the stock, then a session on 1, 2, 3, 7 and 16 threads
  // with every batch spread over them.
  auto direct = TStock::Create(s.min, s.max, s.cell, s.cellsX, s.cellsY);
  ASSERT_NE(direct, nullptr);
  direct->SetTool(tool);
  CutSteps(*direct, steps);
  EXPECT_EQ(FirstDifference(oracle.Heights(), direct->GetHeights()), -1) << "direct calls";
  ExpectSessionsMatch(oracle, s, tool, steps, {1, 2, 3, 7, 16});
}

// The kernel's sweep makes its first pass four lanes wide where the
// processor has AVX2 and two lanes wide elsewhere: both against the
// reference, on the stock's own plan of the steps. (On a processor without
// AVX2 both kernels are two lanes wide.)
TEST_P(RandomStepsTest, BothVectorWidthsGiveTheReferenceHeights) {
  auto planner = TStock::Create(s.min, s.max, s.cell, s.cellsX, s.cellsY);
  ASSERT_NE(planner, nullptr);
  planner->SetTool(tool);
  // A tool too wide for the grid has no kernel (the test above covers it).
  if (!planner->CanCut()) return;
  TCutBatch batch;
  for (const TStep& step : steps) {
    if (step.stamp)
      planner->PlanStamp(step.p.x, step.p.y, step.p.z, batch);
    else
      planner->PlanMoveTo(step.p.x, step.p.y, step.p.z, batch);
  }
  TCutGrid grid;
  grid.MinX = s.min.x;
  grid.MinY = s.min.y;
  grid.MaxX = s.max.x;
  grid.MaxY = s.max.y;
  grid.Top = s.max.z;
  grid.Cell = s.cell;
  grid.CellsX = s.cellsX;
  grid.CellsY = s.cellsY;
  grid.Sink = planner->GetSampleCount();
  for (const TVectorWidth width : {TVectorWidth::Widest, TVectorWidth::Two}) {
    const auto kernel = TCutKernel::Create(grid, tool, *planner->GetCutter(), width);
    ASSERT_NE(kernel, nullptr);
    std::vector<float> heights(planner->GetHeights().begin(), planner->GetHeights().end());
    heights.resize(heights.size() + 2);
    TPlainLowering lower{heights.data()};
    TCutScratch scratch;
    for (const TCutOperation& operation : batch) {
      if (operation.Kind == TCutOperation::TKind::Stamp)
        kernel->Stamp(float(operation.To.x), float(operation.To.y), float(operation.To.z), scratch,
                      lower);
      else
        kernel->Sweep(operation.From, operation.To, operation.Length, scratch, lower);
    }
    heights.resize(heights.size() - 2);
    EXPECT_EQ(FirstDifference(oracle.Heights(), heights), -1)
        << (width == TVectorWidth::Two ? "two lanes" : "widest");
  }
}

INSTANTIATE_TEST_SUITE_P(ShapesAndStocks, RandomStepsTest, testing::ValuesIn(AllStepsCases()),
                         CaseName);

// A galaxy through the driver, against the reference's own walk of it.
class DriverOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    shared::InitGeometryDefaults();
    shared::ResetNumerics();
    shared::SetEpsilon(1e-6);
  }
  void TearDown() override { unsetenv("SIMULATOR_THREADS"); }

  // Heights of the production driver and of the reference for one galaxy.
  void ExpectSameHeights(const std::function<std::unique_ptr<objects::TCommonGalaxy>()>& build,
                         const TSimulationRequest& request, const char* threads,
                         bool skipFarMotions = false) {
    TGrid grid;
    ASSERT_EQ(ComputeGrid(request, grid), TGridRefusal::None);
    TReferenceCutter oracle(request.StockMin, request.StockMax, grid.Cell, grid.CellsX,
                            grid.CellsY);
    if (skipFarMotions) oracle.SkipMotionsFarOutside();
    oracle.CutGalaxy(*build());
    setenv("SIMULATOR_THREADS", threads, 1);
    std::vector<float> heights;
    platform::gl::GlDiscarder discard;
    TNoProgress progress;
    EXPECT_EQ(RunSimulation(build(), request, progress,
                            [&](const TStock& s) {
                              heights.assign(s.GetHeights().begin(), s.GetHeights().end());
                            }),
              TSimulationOutcome::Simulated);
    EXPECT_EQ(FirstDifference(oracle.Heights(), heights), -1) << threads << " threads";
  }

  class TNoProgress : public TSimulationProgress {
    void Start() override {}
    void SetFraction(float) override {}
    void Finish() override {}
  };
};

// Chains of lines and arcs (some nested, some far outside, some plunging),
// in two groups with a ball and a bull-nose tool.
std::unique_ptr<objects::TCommonGalaxy> RandomGalaxy(uint32_t seed, int chains, int length) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> ux(-6, 46), uy(-6, 36), uz(-3, 0.5f), ub(-1.5f, 1.5f);
  TToolpathBuilder builder;
  const shared::TToolRecord tools[] = {MakeTool(2, 20, 0, 3, 6, 2, "Ball"),
                                       MakeTool(3, 20, 0, 1, 5, 2, "Bull")};
  for (const shared::TToolRecord& tool : tools) {
    builder.BeginGroup("Cut", 3, tool);
    for (int c = 0; c < chains; ++c) {
      builder.BeginChain();
      TPoint3F p{ux(random), uy(random), uz(random)};
      for (int n = 0; n < length; ++n) {
        TPoint3F q{ux(random), uy(random), uz(random)};
        if (n % 7 == 3) q = {p.x, p.y, q.z};
        if (n % 3 == 1) {
          builder.Arc(p, q, ub(random));
        } else {
          builder.Line(p, q);
        }
        p = q;
      }
      if (c % 3 == 2) builder.BeginChain().Line({1, 1, -1}, {30, 20, -2}).EndChain();
      builder.EndChain();
    }
  }
  return builder.Build();
}

TEST_F(DriverOracleTest, RandomToolpathsOnAnyThreadCount) {
  // X governs the first grid, Y (on the tie) the second.
  const TSimulationRequest requests[] = {{160, 50, {0, 0, -10}, {40, 30, 0}},
                                         {90, 90, {0, 0, -10}, {40, 30, 0}}};
  for (const TSimulationRequest& request : requests) {
    for (const char* threads : {"1", "4", "15"}) {
      ExpectSameHeights([] { return RandomGalaxy(7, 12, 20); }, request, threads);
    }
  }
}

TEST_F(DriverOracleTest, BundledSamples) {
  for (const examples::TSample& sample : examples::Samples()) {
    SCOPED_TRACE(sample.FileName);
    const TSimulationRequest request{sample.CountX, sample.CountY, sample.StockMin,
                                     sample.StockMax};
    ExpectSameHeights(sample.Build, request, "8");
  }
}

// Toolpaths that run far outside the stock: only the part over the stock
// costs anything, and the heights are those of the unclipped cut (which
// the reference makes, passing over the motions that stay far away).
TEST_F(DriverOracleTest, MotionsFarOutsideTheStock) {
  // The lines take a coarse grid, so that the reference's walk along all of
  // their length stays short.
  const TSimulationRequest fine{60, 60, {0, 0, -10}, {30, 30, 0}};
  const TSimulationRequest coarse{60, 60, {0, 0, -10}, {300, 300, 0}};
  struct TFar {
    const char* name;
    const TSimulationRequest& request;
    std::unique_ptr<objects::TCommonGalaxy> (*build)();
  } cases[] = {
      {"NearlyFullTurnOfHugeRadius", fine,
       [] {
         TToolpathBuilder b;
         b.BeginGroup("Arc", 3, MakeTool(2, 20, 0, 3, 6, 2, "Ball"));
         b.BeginChain().Arc({10, 15, -2}, {20, 15, -2}, 4.5e9f).EndChain();
         return b.Build();
       }},
      {"ArcFromFarAway", fine,
       [] {
         TToolpathBuilder b;
         b.BeginGroup("Arc", 3, MakeTool(2, 20, 0, 3, 6, 2, "Ball"));
         b.BeginChain().Arc({12, 1.4e11f, -2}, {12, 10, -2}, 0.4f).EndChain();
         return b.Build();
       }},
      {"HundredVeryLongLines", coarse,
       [] {
         TToolpathBuilder b;
         b.BeginGroup("Lines", 3, MakeTool(1, 20, 0, 0, 40, 2, "Flat"));
         for (int n = 0; n < 100; ++n) {
           const float y = 3.0f * n;
           b.BeginChain().Line({-4e6f, y - 1e5f, -1}, {4e6f, y + 1e5f, -2}).EndChain();
         }
         return b.Build();
       }},
  };
  for (const TFar& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameHeights(c.build, c.request, "1", true);
  }
}

}  // namespace
}  // namespace simulation

namespace simulation {
namespace {

// A corner radius of -0 puts a negative zero into the table; such a tool
// is cut in the plain order, and its heights, zeros' signs included, are the
// reference's on any thread count.
TEST(SignedZeroTool, IsCutInThePlainOrder) {
  shared::SetEpsilon(1e-6);
  const TToolGeometry tool(1, 10, 0, -0.0f, 4, 2, "", "");
  // Half-millimetre cells: the table's fractions add up to 1 exactly, so its
  // last entry is the corner at the full radius, -0 - sqrt(0).
  const TStockShape& s = kStocks[0];
  auto probe = TStock::Create(s.min, s.max, s.cell, s.cellsX, s.cellsY);
  probe->SetTool(tool);
  ASSERT_NE(probe->GetKernel(), nullptr);
  EXPECT_TRUE(probe->GetKernel()->WritesSignedZeros());
  std::vector<TStep> steps = RandomSteps(s, 5, 40);
  for (size_t n = 0; n < steps.size(); n += 3) steps[n].p.z = -0.0f;
  TReferenceCutter oracle(s.min, s.max, s.cell, s.cellsX, s.cellsY);
  oracle.SetTool(tool);
  CutSteps(oracle, steps);
  ExpectSessionsMatch(oracle, s, tool, steps, {1, 4, 16});
}

}  // namespace
}  // namespace simulation
