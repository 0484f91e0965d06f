// The driver's walk as an observer sees it: every entity once, in the order
// of objects::WalkEntities, with its index and the caller's rapid flag; the
// heights before a watched motion are those every earlier motion left and
// those after it include it; watching changes no height on any thread
// count; a stop after motion k leaves what cutting motions 0..k alone
// leaves; and a run that skips the drawing issues no drawing call.
#include "simulation/cut_observer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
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

const TSimulationRequest kBox{120, 120, {0, 0, -10}, {30, 30, 0}};

class SilentProgress : public TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void SetDrawn(float drawn) override { drawnFractions.push_back(drawn); }
  void Finish() override {}
  std::vector<float> drawnFractions;
};

// Two groups; lines, an arc, a circle (not cut) and a five-axis line (not
// cut), a sub-chain walked before its parent's own entities.
std::unique_ptr<objects::TCommonGalaxy> Toolpath() {
  TToolpathBuilder builder;
  builder.BeginGroup("A", 1, MakeTool(1, 12, 0, 3, 6, 2, "", "")).BeginChain();
  builder.Line({5, 5, -1}, {20, 6, -1}).Line({20, 6, -1}, {20, 6, 5});
  builder.BeginChain().Line({3, 25, -0.5f}, {12, 25, -0.5f}).EndChain();
  builder.Arc({14, 20, -2}, {26, 20, -2}, 0.4f).Circle({10, 10, -1}, 3);
  builder.EndChain();
  builder.BeginGroup("B", 2, MakeTool(1, 12, 0, 0, 4, 2, "", "")).BeginChain();
  builder.FiveAxisLine({1, 1, -1}, {9, 9, -1}, {0, 0, 1}, {0, 0, 1});
  builder.Line({2, 15, -3}, {28, 15, -1.5f}).Line({28, 15, -1.5f}, {28, 2, -1.5f});
  builder.EndChain();
  return builder.Build();
}

std::vector<float> Heights(const TStock& stock) {
  return {stock.GetHeights().begin(), stock.GetHeights().end()};
}

// Watches every motion (or one) and keeps what it saw.
class Recorder : public TCutObserver {
 public:
  int64_t stopAfter = -1;
  int64_t watchOnly = -1;
  std::vector<TCutMotion> shown;
  std::vector<std::vector<float>> before, after;

  bool Watches(const TCutMotion& motion) override {
    shown.push_back(motion);
    return watchOnly < 0 || motion.Index == watchOnly;
  }
  void Before(const TCutMotion&, const TStock& stock) override { before.push_back(Heights(stock)); }
  TCutContinuation After(const TCutMotion& motion, const TStock& stock) override {
    after.push_back(Heights(stock));
    return motion.Index == stopAfter ? TCutContinuation::Stop : TCutContinuation::Continue;
  }
};

class CutObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared::InitGeometryDefaults();
    shared::ResetNumerics();
    shared::SetEpsilon(1e-6);
  }

  std::vector<float> Run(TRunOptions options,
                         std::unique_ptr<objects::TCommonGalaxy> galaxy = nullptr) {
    std::vector<float> heights;
    options.Finished = [&](const TStock& stock) { heights = Heights(stock); };
    platform::gl::GlDiscarder noContext;
    EXPECT_EQ(RunSimulation(galaxy ? std::move(galaxy) : Toolpath(), kBox, progress_, options),
              TSimulationOutcome::Simulated);
    return heights;
  }

  SilentProgress progress_;
};

TEST_F(CutObserverTest, SeesEveryEntityInWalkOrderWithTheCallersRapidFlags) {
  std::vector<TPoint3F> walked;
  objects::WalkEntities(*Toolpath(), [&](objects::TCommonGroup&, objects::TCommonGraphObj& entity) {
    walked.push_back(entity.StartPoint);
  });
  Recorder recorder;
  TRunOptions options;
  options.Observer = &recorder;
  options.Rapids = {false, true, false, false};  // shorter than the walk: the rest are feeds
  Run(options);
  ASSERT_EQ(recorder.shown.size(), walked.size());
  ASSERT_EQ(walked.size(), 8u);
  for (size_t n = 0; n < walked.size(); ++n) {
    EXPECT_EQ(recorder.shown[n].Index, int64_t(n));
    EXPECT_EQ(recorder.shown[n].Start, walked[n]) << n;
    EXPECT_EQ(recorder.shown[n].Rapid, n == 1) << n;
  }
  // The sub-chain's line comes first; the circle and the five-axis line are
  // shown but not cut; the arc's box holds its bulge.
  EXPECT_EQ(recorder.shown[0].Start, (TPoint3F{3, 25, -0.5f}));
  EXPECT_TRUE(recorder.shown[3].Arc);
  EXPECT_EQ(recorder.shown[3].Bulge, 0.4f);
  const TCutMotion& arc = recorder.shown[3];
  EXPECT_TRUE(arc.Low.y < 19 || arc.High.y > 21);
  EXPECT_FALSE(recorder.shown[4].Cut);
  EXPECT_FALSE(recorder.shown[5].Cut);
  EXPECT_TRUE(recorder.shown[6].Cut);
}

TEST_F(CutObserverTest, BeforeAndAfterFrameEachMotionAndWatchingChangesNoHeight) {
  const std::vector<float> unwatched = Run({});
  for (const char* threads : {"1", "4", "15"}) {
    ::setenv("SIMULATOR_THREADS", threads, 1);
    Recorder recorder;
    TRunOptions options;
    options.Observer = &recorder;
    const std::vector<float> watched = Run(options);
    EXPECT_EQ(watched, unwatched) << threads << " threads";
    ASSERT_EQ(recorder.after.size(), 8u);
    for (size_t n = 1; n < recorder.after.size(); ++n) {
      EXPECT_EQ(recorder.before[n], recorder.after[n - 1]) << n;
    }
    EXPECT_EQ(recorder.after.back(), unwatched);
    // A motion that is cut lowers something here; one that is not cut
    // lowers nothing.
    EXPECT_NE(recorder.before[1], recorder.after[1]);
    EXPECT_EQ(recorder.before[4], recorder.after[4]);
  }
  ::unsetenv("SIMULATOR_THREADS");
}

// Motions 0..k alone: the galaxy's walk cut short by hand.
TEST_F(CutObserverTest, AStopAfterAMotionLeavesWhatTheMotionsUpToItLeave) {
  for (int64_t k : {0, 2, 3, 6}) {
    Recorder full;
    TRunOptions options;
    options.Observer = &full;
    Run(options);
    Recorder stopping;
    stopping.watchOnly = k;
    stopping.stopAfter = k;
    options.Observer = &stopping;
    const std::vector<float> stopped = Run(options);
    EXPECT_EQ(stopped, full.after[size_t(k)]) << k;
    // Nothing after motion k is shown.
    EXPECT_EQ(stopping.shown.size(), size_t(k) + 1) << k;
  }
}

// Two observers on one walk: each sees what it watches, and one's stop
// ends the walk for both.
TEST_F(CutObserverTest, ObserversSharingAWalkEachSeeTheirOwnMotions) {
  Recorder full;
  TRunOptions options;
  options.Observer = &full;
  Run(options);
  Recorder second, stopper;
  second.watchOnly = 2;
  stopper.watchOnly = 6;
  stopper.stopAfter = 6;
  TCutObservers both;
  both.Add(&second);
  both.Add(nullptr);
  both.Add(&stopper);
  options.Observer = &both;
  EXPECT_EQ(Run(options), full.after[6]);
  ASSERT_EQ(second.after.size(), 1u);
  EXPECT_EQ(second.before[0], full.before[2]);
  EXPECT_EQ(second.after[0], full.after[2]);
  EXPECT_EQ(second.shown.size(), 7u);
  EXPECT_EQ(stopper.after.size(), 1u);
}

// Playback stepping back: the heights after motion c, put into a new run
// that walks motions 0..c without cutting them, lead to the full run's
// heights.
TEST_F(CutObserverTest, AResumedRunEndsWhereTheFullRunEnds) {
  const std::vector<float> full = Run({});
  for (int64_t c : {0, 1, 3, 5}) {
    Recorder stopping;
    stopping.watchOnly = c;
    stopping.stopAfter = c;
    TRunOptions first;
    first.Observer = &stopping;
    const std::vector<float> checkpoint = Run(first);
    Recorder rest;
    TRunOptions resumed;
    resumed.Observer = &rest;
    resumed.FirstCut = c + 1;
    resumed.Prepare = [&](TStock& stock) {
      std::copy(checkpoint.begin(), checkpoint.end(), stock.MutableHeights());
    };
    EXPECT_EQ(Run(resumed), full) << c;
    ASSERT_FALSE(rest.shown.empty());
    EXPECT_EQ(rest.shown.front().Index, c + 1);
  }
}

TEST_F(CutObserverTest, MotionReachHoldsEverySampleTheMotionLowers) {
  Recorder recorder;
  TRunOptions options;
  options.Observer = &recorder;
  Run(options);
  TGrid grid;
  ASSERT_EQ(ComputeGrid(kBox, grid), TGridRefusal::None);
  const auto stock =
      TStock::Create(kBox.StockMin, kBox.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  for (size_t n = 0; n < recorder.shown.size(); ++n) {
    const TCutMotion& motion = recorder.shown[n];
    const TToolGeometry tool(1, 12, 0, n < 5 ? 3.0f : 0.0f, n < 5 ? 6.0f : 4.0f, 2, "", "");
    stock->SetTool(tool);
    const TSampleWindow window = MotionReach(*stock, motion);
    for (size_t i = 0; i < recorder.after[n].size(); ++i) {
      if (recorder.after[n][i] == recorder.before[n][i]) continue;
      const int32_t column = int32_t(i % size_t(grid.CellsX + 1));
      const int32_t row = int32_t(i / size_t(grid.CellsX + 1));
      EXPECT_TRUE(column >= window.FirstColumn && column <= window.LastColumn &&
                  row >= window.FirstRow && row <= window.LastRow)
          << "motion " << n << " lowered " << column << "," << row;
    }
    if (!motion.Cut) {
      EXPECT_TRUE(window.Empty());
    }
  }
}

TEST_F(CutObserverTest, ASkippedDrawingIssuesNoCallAndTheDrawingReportsItsProgress) {
  TRunOptions options;
  options.Drawing = TDrawing::Skip;
  std::vector<float> heights;
  options.Finished = [&](const TStock& stock) { heights = Heights(stock); };
  {
    platform::gl::GlRecorder recorder;
    EXPECT_EQ(RunSimulation(Toolpath(), kBox, progress_, options), TSimulationOutcome::Simulated);
    EXPECT_TRUE(recorder.Calls().empty());
  }
  EXPECT_TRUE(progress_.drawnFractions.empty());
  EXPECT_EQ(heights, Run({}));
  ASSERT_FALSE(progress_.drawnFractions.empty());
  EXPECT_EQ(progress_.drawnFractions.back(), 1.0f);
  for (size_t n = 1; n < progress_.drawnFractions.size(); ++n)
    EXPECT_LE(progress_.drawnFractions[n - 1], progress_.drawnFractions[n]);
}

}  // namespace
}  // namespace simulation
