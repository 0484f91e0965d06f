// The rapid check on the driver's walk: a rapid is flagged where it removes
// more than max(0.01 mm, a quarter of the cell) below the surface the
// earlier motions left, with its depth worked out by hand; a retract
// straight up out of a just-cut groove, a rapid over the top, a rapid along
// a groove already cut, and feeds are not. It changes no height.
#include "simulation/rapid_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/objects/toolpath_builder.h"
#include "platform/core/gl_seam.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "simulation/driver.h"
#include "simulation/stock.h"

namespace simulation {
namespace {

using objects::MakeTool;
using objects::TToolpathBuilder;
using shared::TPoint3F;

class Quiet : public TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

struct TMove {
  TPoint3F from, to;
  bool rapid;
};

struct TChecked {
  std::vector<TRapidCut> cuts;
  std::vector<float> heights;
};

// The moves as one chain of one group, on a 20 x 20 stock from -5 to 0.
TChecked Check(const std::vector<TMove>& moves, const shared::TToolRecord& tool, double cell,
               bool watch = true) {
  shared::InitGeometryDefaults();
  shared::ResetNumerics();
  shared::SetEpsilon(1e-6);
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, tool).BeginChain();
  TRunOptions options;
  for (const TMove& move : moves) {
    builder.Line(move.from, move.to);
    options.Rapids.push_back(move.rapid);
  }
  builder.EndChain();
  const int32_t count = int32_t(2 * 20 / cell);
  const TSimulationRequest request{count, count, {0, 0, -5}, {20, 20, 0}};
  TRapidCheck check(request.StockMax.z);
  TChecked checked;
  if (watch) options.Observer = &check;
  options.Drawing = TDrawing::Skip;
  options.Finished = [&](const TStock& stock) {
    checked.heights.assign(stock.GetHeights().begin(), stock.GetHeights().end());
  };
  Quiet progress;
  EXPECT_EQ(RunSimulation(builder.Build(), request, progress, options),
            TSimulationOutcome::Simulated);
  checked.cuts = check.Cuts();
  return checked;
}

const shared::TToolRecord kFlat6 = MakeTool(1, 20, 0, 0, 6, 2, "", "");
const shared::TToolRecord kVee90 = MakeTool(1, 5, 45, 0, 0, 2, "", "");

TEST(RapidCheckTest, TheThresholdIsAHundredthOrAQuarterCell) {
  EXPECT_EQ(RapidDepthThreshold(0.02), 0.01);
  EXPECT_EQ(RapidDepthThreshold(0.04), 0.01);
  EXPECT_EQ(RapidDepthThreshold(0.5), 0.125);
}

TEST(RapidCheckTest, ARapidIntoUncutStockIsFlaggedWithItsDepth) {
  // Down 1.5 into the stock at (5, 5), then along to (15, 5) at that depth,
  // then a feed: only the two rapids count, each 1.5 deep.
  const TChecked checked = Check({{{5, 5, 2}, {5, 5, -1.5f}, true},
                                  {{5, 5, -1.5f}, {15, 5, -1.5f}, true},
                                  {{15, 5, -1.5f}, {15, 15, -2}, false}},
                                 kFlat6, 0.25);
  ASSERT_EQ(checked.cuts.size(), 2u);
  EXPECT_EQ(checked.cuts[0].Motion, 0);
  EXPECT_EQ(checked.cuts[1].Motion, 1);
  EXPECT_DOUBLE_EQ(checked.cuts[0].Depth, 1.5);
  EXPECT_DOUBLE_EQ(checked.cuts[1].Depth, 1.5);
}

TEST(RapidCheckTest, WatchingChangesNoHeight) {
  const std::vector<TMove> moves = {{{5, 5, 2}, {5, 5, -1.5f}, true},
                                    {{5, 5, -1.5f}, {15, 9, -1}, true},
                                    {{15, 9, -1}, {15, 15, -2}, false}};
  EXPECT_EQ(Check(moves, kFlat6, 0.25).heights, Check(moves, kFlat6, 0.25, false).heights);
}

// Depths around the threshold of a 0.5 mm cell (0.125).
TEST(RapidCheckTest, OnlyRemovalBeyondTheThresholdCounts) {
  const TChecked shallow = Check({{{2, 10, 1}, {18, 10, -0.1f}, true}}, kFlat6, 0.5);
  EXPECT_TRUE(shallow.cuts.empty());
  const TChecked deep = Check({{{2, 10, 1}, {18, 10, -0.25f}, true}}, kFlat6, 0.5);
  ASSERT_EQ(deep.cuts.size(), 1u);
  EXPECT_NEAR(deep.cuts[0].Depth, 0.25, 1e-6);
}

// V grooves cut by feeds and left by rapids straight up, a rapid from one
// to the next high over the stock, and a rapid down into the groove just
// cut: the grid alone makes a little of the retracts, which is no
// material.
TEST(RapidCheckTest, RetractsAndRapidsThroughCutMaterialAreNotFlagged) {
  for (double cell : {0.02, 0.05, 0.1}) {
    const TChecked checked = Check({{{3, 7.3f, -1}, {17, 12.1f, -1}, false},
                                    {{17, 12.1f, -1}, {17, 12.1f, 5}, true},
                                    {{17, 12.1f, 5}, {4, 15.2f, 5}, true},
                                    {{4, 15.2f, 5}, {4, 15.2f, -0.8f}, false},
                                    {{4, 15.2f, -0.8f}, {16.5f, 17.7f, -0.8f}, false},
                                    {{16.5f, 17.7f, -0.8f}, {16.5f, 17.7f, 3}, true},
                                    {{16.5f, 17.7f, 3}, {16.5f, 17.7f, -0.5f}, true}},
                                   kVee90, cell);
    EXPECT_TRUE(checked.cuts.empty())
        << "cell " << cell << ": motion " << checked.cuts[0].Motion << " " << checked.cuts[0].Depth;
  }
}

}  // namespace
}  // namespace simulation
