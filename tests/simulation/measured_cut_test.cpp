// Motions measured on the walk (cut_observer.h, measured_cut.h): a raster
// large enough that its batch is cut in tiles over the threads, with rapids
// down into the stock, a short-fluted ball and a wide holder ring. The
// figures are those of the stock before and after each motion, worked out
// here over the whole grid from a run that stops at the motion, and they,
// the heights and the line record are the same on every thread count.
#include "simulation/measured_cut.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "geometry/objects/toolpath_builder.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "simulation/driver.h"
#include "simulation/line_record.h"
#include "simulation/stock.h"

namespace simulation {
namespace {

using shared::TPoint3D;
using shared::TPoint3F;

// 60 x 60 mm at 0.1 mm: 601 x 601 samples, five tiles a side.
const TSimulationRequest kStock{1200, 1200, {0, 0, -10}, {60, 60, 0}};
constexpr double kCell = 0.1;
const std::vector<TClearance> kCylinders = {{3, 2}, {8, 0.5}};  // shank above H = 2, a ring
constexpr double kThreshold = 0.025;

class Quiet : public TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

// Rows 1.3 mm apart: a rapid across at z 5, a rapid down into the stock, ten
// feeds along a wave between 1 and 3.2 mm deep, and a rapid straight up.
struct TRaster {
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  std::vector<bool> rapids;
};
TRaster Raster() {
  TRaster raster;
  objects::TToolpathBuilder builder;
  builder.BeginGroup("G", 1, objects::MakeTool(1, 2, 0, 3, 6, 2, "", "")).BeginChain();
  TPoint3F at{2, 2, 5};
  auto move = [&](TPoint3F to, bool rapid) {
    builder.Line(at, to);
    raster.rapids.push_back(rapid);
    at = to;
  };
  for (int row = 0; row < 44; ++row) {
    const float y = 2 + 1.3f * float(row);
    move({2, y, 5}, true);
    move({2, y, -0.6f}, true);
    for (int k = 1; k <= 10; ++k) {
      const float x = 2 + 5.6f * float(k);
      move({x, y, -1 - 2.2f * float(std::fabs(std::sin(0.37 * (row + k))))}, false);
    }
    move({at.x, y, 5}, true);
  }
  builder.EndChain();
  raster.galaxy = builder.Build();
  return raster;
}

// Measures every motion that is cut (or, in the first twelve rows, every
// seventh and the rapids), with the cylinders along its line.
class Measurer : public TCutObserver {
 public:
  explicit Measurer(bool every = true) : every_(every) {}
  bool Measures(const TCutMotion& motion, const TCutSetting& setting,
                std::vector<TClearanceProbe>& probes) override {
    EXPECT_EQ(setting.Cell, kCell);
    EXPECT_NE(setting.Tool, nullptr);
    if (!every_ && (motion.Index >= 12 * 13 || (!motion.Rapid && motion.Index % 7 != 0)))
      return false;
    probes.push_back({{Point(motion.Start), Point(motion.End)}, kCylinders, kThreshold});
    asked.push_back(motion.Index);
    return true;
  }
  void Measured(const TCutMotion& motion, const TMotionFigures& figures) override {
    handed.push_back(motion.Index);
    figuresOf[motion.Index] = figures;
  }
  static TPoint3D Point(const TPoint3F& p) { return {p.x, p.y, p.z}; }

  std::vector<int64_t> asked, handed;
  std::map<int64_t, TMotionFigures> figuresOf;

 private:
  bool every_;
};

// Copies the whole stock around the chosen motions.
class Framer : public TCutObserver {
 public:
  explicit Framer(std::vector<int64_t> chosen) : chosen_(std::move(chosen)) {}
  bool Watches(const TCutMotion& motion) override {
    return std::find(chosen_.begin(), chosen_.end(), motion.Index) != chosen_.end();
  }
  void Before(const TCutMotion& motion, const TStock& stock) override {
    before[motion.Index].assign(stock.GetHeights().begin(), stock.GetHeights().end());
    shown[motion.Index] = motion;
  }
  TCutContinuation After(const TCutMotion& motion, const TStock& stock) override {
    after[motion.Index].assign(stock.GetHeights().begin(), stock.GetHeights().end());
    return TCutContinuation::Continue;
  }
  std::map<int64_t, std::vector<float>> before, after;
  std::map<int64_t, TCutMotion> shown;

 private:
  std::vector<int64_t> chosen_;
};

struct TRun {
  std::vector<float> heights;
  std::vector<uint32_t> record;
};

TRun Cut(TCutObserver* observer, const char* threads) {
  shared::InitGeometryDefaults();
  shared::ResetNumerics();
  shared::SetEpsilon(1e-6);
  ::setenv("SIMULATOR_THREADS", threads, 1);
  TRaster raster = Raster();
  TRun run;
  TLineRecord record;
  TRunOptions options;
  options.Observer = observer;
  options.Rapids = raster.rapids;
  options.Drawing = TDrawing::Skip;
  options.LineRecord = &record;
  options.Finished = [&](const TStock& stock) {
    run.heights.assign(stock.GetHeights().begin(), stock.GetHeights().end());
    run.record.assign(record.Motions().begin(), record.Motions().end());
  };
  Quiet progress;
  EXPECT_EQ(RunSimulation(std::move(raster.galaxy), kStock, progress, options),
            TSimulationOutcome::Simulated);
  ::unsetenv("SIMULATOR_THREADS");
  return run;
}

bool SameBits(const TMotionFigures& a, const TMotionFigures& b) {
  auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  if (!same(a.Deepest, b.Deepest) || !same(a.DeepestX, b.DeepestX) ||
      !same(a.DeepestY, b.DeepestY) || !same(a.Removed, b.Removed) ||
      a.Clearances.size() != b.Clearances.size())
    return false;
  for (size_t p = 0; p < a.Clearances.size(); ++p) {
    if (a.Clearances[p].size() != b.Clearances[p].size()) return false;
    for (size_t s = 0; s < a.Clearances[p].size(); ++s) {
      const TClearanceDepth &x = a.Clearances[p][s], &y = b.Clearances[p][s];
      if (!same(x.Depth, y.Depth) || !same(x.X, y.X) || !same(x.Y, y.Y)) return false;
    }
  }
  return true;
}

// Every motion measured, or some: then the cuts that reach none of their
// samples (the upper rows) are cut apart from the others.
class MeasuredCutTest : public ::testing::TestWithParam<bool> {};

TEST_P(MeasuredCutTest, FiguresHeightsAndRecordAreTheSameOnEveryThreadCount) {
  const bool every = GetParam();
  Measurer one(every);
  const TRun single = Cut(&one, "1");
  const TRun plain = Cut(nullptr, "1");
  ASSERT_EQ(single.heights, plain.heights);
  ASSERT_EQ(single.record, plain.record);
  ASSERT_EQ(one.asked, one.handed);
  // Some: the 36 rapids and 18 feeds at a multiple of seven of the first
  // twelve rows.
  ASSERT_EQ(one.handed.size(), every ? 44u * 13u : 54u);
  size_t cutting = 0, shank = 0, ring = 0;
  for (const auto& [index, figures] : one.figuresOf) {
    cutting += figures.Deepest > 0 ? 1 : 0;
    shank += figures.Clearances.at(0).at(0).Depth > 0 ? 1 : 0;
    ring += figures.Clearances.at(0).at(1).Depth > 0 ? 1 : 0;
  }
  // The raster cuts, and its shank and ring rub.
  EXPECT_GT(cutting, one.handed.size() / 2);
  EXPECT_GT(shank, one.handed.size() / 6);
  EXPECT_GT(ring, one.handed.size() / 2);
  for (const char* threads : {"2", "3", "7", "16"}) {
    Measurer many(every);
    const TRun parallel = Cut(&many, threads);
    EXPECT_EQ(std::memcmp(parallel.heights.data(), single.heights.data(),
                          single.heights.size() * sizeof(float)),
              0)
        << threads;
    EXPECT_EQ(parallel.record, single.record) << threads;
    ASSERT_EQ(many.handed, one.handed) << threads;
    for (const auto& [index, figures] : one.figuresOf)
      EXPECT_TRUE(SameBits(many.figuresOf.at(index), figures)) << threads << " motion " << index;
  }
}

// The deepest part of the cylinder along a -> b at (x, y), by stepping t
// finely: a lower bound of the exact depth, within the piece's slope over a
// step.
double SteppedDepth(const TPoint3D& a, const TPoint3D& b, double x, double y, double height,
                    const TClearance& cylinder) {
  constexpr int kSteps = 400;
  double lowest = INFINITY;
  for (int k = 0; k <= kSteps; ++k) {
    const double t = double(k) / kSteps;
    const double px = a.x + t * (b.x - a.x), py = a.y + t * (b.y - a.y);
    if (std::hypot(px - x, py - y) <= cylinder.Radius) lowest = std::min(lowest, a.z + t * (b.z - a.z));
  }
  return height - (lowest + cylinder.Lift);
}

TEST_P(MeasuredCutTest, FiguresAreThoseOfTheStockBeforeAndAfterTheMotion) {
  Measurer measured(GetParam());
  Cut(&measured, "7");
  // Rapids down, feeds of several rows, a rapid up: all measured either way.
  const std::vector<int64_t> chosen = {1, 7, 12, 14, 53, 119, 126, 143, 144, 155};
  Framer framer(chosen);
  Cut(&framer, "1");
  const int32_t width = 601;
  for (const int64_t m : chosen) {
    const std::vector<float>& before = framer.before.at(m);
    const std::vector<float>& after = framer.after.at(m);
    double deepest = 0, deepestX = 0, deepestY = 0;
    long double removed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const double lowered = double(before[i]) - double(after[i]);
      if (lowered <= 0) continue;
      removed += lowered;
      if (lowered > deepest) {
        deepest = lowered;
        deepestX = kStock.StockMin.x + double(i % width) * kCell;
        deepestY = kStock.StockMin.y + double(i / width) * kCell;
      }
    }
    const TMotionFigures& f = measured.figuresOf.at(m);
    EXPECT_EQ(f.Deepest, deepest) << m;
    EXPECT_EQ(f.DeepestX, deepestX) << m;
    EXPECT_EQ(f.DeepestY, deepestY) << m;
    EXPECT_NEAR(f.Removed, double(removed), 1e-9 * double(removed) + 1e-15) << m;

    const TCutMotion& motion = framer.shown.at(m);
    const TPoint3D a = Measurer::Point(motion.Start), b = Measurer::Point(motion.End);
    for (size_t c = 0; c < kCylinders.size(); ++c) {
      double expected = 0;
      for (size_t i = 0; i < before.size(); ++i) {
        const double x = kStock.StockMin.x + double(i % width) * kCell;
        const double y = kStock.StockMin.y + double(i / width) * kCell;
        // Only samples within the radius of the piece in plan.
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0;
        if (std::hypot(a.x + t * dx - x, a.y + t * dy - y) > kCylinders[c].Radius) continue;
        const double depth = SteppedDepth(a, b, x, y, before[i], kCylinders[c]);
        if (depth > kThreshold) expected = std::max(expected, depth);
      }
      const double slope = std::fabs(b.z - a.z) / 400 + 1e-9;
      EXPECT_NEAR(f.Clearances.at(0).at(c).Depth, expected, slope) << m << " cylinder " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOrSome, MeasuredCutTest, ::testing::Bool());

}  // namespace
}  // namespace simulation
