// Cutting and drawing a 1000 x 500 stock: a 6 mm ball-nose raster of 2,000
// motions and a 10 mm flat end mill pocket of 500 motions. Cut and Draw are
// timed separately; "samples/s" counts the sample positions the cutter
// examines (four per stamp raster point, two per sweep step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "simulation/stock.h"

namespace {

using shared::TPoint3F;
using simulation::TStock;
using simulation::TToolGeometry;

constexpr double kCell = 0.1;  // 100 x 50 mm on 1000 x 500 cells

std::unique_ptr<TStock> NewStock() {
  return TStock::Create({0, 0, -20}, {100, 50, 0}, kCell, 1000, 500);
}

// 100 passes along x, 0.5 mm apart, each of 19 segments on a wavy surface
// plus the step over to the next pass: 2,000 motions.
std::vector<TPoint3F> BallRaster() {
  std::vector<TPoint3F> path;
  for (int pass = 0; pass < 100; ++pass) {
    const float y = 0.25f + 0.5f * pass;
    for (int s = 0; s <= 19; ++s) {
      const float x = (pass % 2 == 0) ? 100.0f * s / 19 : 100.0f - 100.0f * s / 19;
      path.push_back({x, y, float(-2 - std::sin(x / 8.0) - 0.5 * std::cos(y / 6.0))});
    }
  }
  return path;
}

// 50 passes along x, 0.8 mm apart, of 10 segments each, at a depth of 3 mm
// over the middle of the stock: 500 motions.
std::vector<TPoint3F> FlatPocket() {
  std::vector<TPoint3F> path;
  for (int pass = 0; pass < 50; ++pass) {
    const float y = 5 + 0.8f * pass;
    for (int s = 0; s < 10; ++s) {
      const float x = (pass % 2 == 0) ? 10 + 8.0f * s : 82 - 8.0f * s;
      path.push_back({x, y, -3});
    }
  }
  return path;
}

// The number of positions one loop of the cutter takes, stepping by addition
// as the cutter does (from a shifted start, so it may differ by one).
int64_t LoopCount(double from, double step, double until, bool inclusive) {
  int64_t n = 0;
  for (double v = from; inclusive ? v <= until : v < until; v += step) ++n;
  return n;
}

int64_t StampVisits(double radius) {
  const int64_t side = LoopCount(-radius, kCell, 0, false);
  return 4 * side * side;
}

int64_t SweepVisits(const TPoint3F& a, const TPoint3F& b, double radius) {
  const double length =
      std::sqrt(double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y) +
                double(b.z - a.z) * (b.z - a.z));
  if (length <= shared::Tol4) return 0;
  return 2 * LoopCount(0, kCell / length / 2, 1, true) * LoopCount(0, kCell / radius / 2, 1, true);
}

// Where the tool stands before the first motion: above the first point,
// clear of the stock.
TPoint3F Approach(const std::vector<TPoint3F>& path) { return {path[0].x, path[0].y, 5}; }

// A stamp at the approach point, then one motion per point: the first one
// plunges into the stock.
void Cut(TStock& stock, const std::vector<TPoint3F>& path) {
  const TPoint3F start = Approach(path);
  stock.Stamp(start.x, start.y, start.z);
  for (const TPoint3F& p : path) stock.MoveTo(p.x, p.y, p.z);
}

int64_t Visits(const std::vector<TPoint3F>& path, double radius) {
  int64_t visits = StampVisits(radius);
  TPoint3F from = Approach(path);
  for (const TPoint3F& p : path) {
    visits += SweepVisits(from, p, radius) + StampVisits(radius);
    from = p;
  }
  return visits;
}

void BenchCut(benchmark::State& state, const TToolGeometry& tool,
              const std::vector<TPoint3F>& path) {
  shared::SetEpsilon(1e-6);
  const int64_t visits = Visits(path, tool.MaxRadius());
  for (auto _ : state) {
    state.PauseTiming();
    auto stock = NewStock();
    stock->SetTool(tool);
    state.ResumeTiming();
    Cut(*stock, path);
    benchmark::DoNotOptimize(stock->GetHeights().data());
  }
  state.counters["motions"] = double(path.size());
  state.counters["samples/s"] =
      benchmark::Counter(double(visits), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CutBallRaster(benchmark::State& state) {
  const TToolGeometry ball(1, 25, 0, 3, 6, 2, "", "");
  BenchCut(state, ball, BallRaster());
}

void BM_CutFlatPocket(benchmark::State& state) {
  const TToolGeometry flat(1, 25, 0, 0, 10, 4, "", "");
  BenchCut(state, flat, FlatPocket());
}

// Draw of the machined stock into a recorder, which stands in for libGL.
void BM_DrawMachinedStock(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  auto stock = NewStock();
  const TToolGeometry ball(1, 25, 0, 3, 6, 2, "", "");
  stock->SetTool(ball);
  Cut(*stock, BallRaster());
  platform::gl::GlRecorder recorder;
  for (auto _ : state) {
    state.PauseTiming();
    recorder.Clear();
    state.ResumeTiming();
    stock->Draw();
  }
  state.counters["calls"] = double(recorder.Calls().size());
  state.counters["quads/s"] = benchmark::Counter(double(recorder.Calls().size()) / 5,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_CutBallRaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutFlatPocket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMachinedStock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
