// The production cutter against the straightforward one, in the same run:
// a 6 mm ball-nose raster over a 100 x 100 mm stock on grids of 250k, 1M and
// 4M samples, with 1k, 10k and 100k motions, cut on one thread and on all
// cores. Each job is walked as the driver walks a chain (a stamp at each
// line's end unless the tool stands there, a motion back to its start).
//
// Counters: "plain_ms" is the straightforward cutter's time for the same
// job (measured once per job, the first time it is needed), "vs_plain" that
// time over this one, "samples/s" the sample positions the straightforward
// cutter examines for the job (four per stamp raster point, two per sweep
// step) per second of this cut, "identical" 1 when the heights are the
// same bit for bit. BM_CutTarget is the job the one-thread target is set
// on (see TTargetJob).
//
//   cut_bench --benchmark_filter='BM_Cut/1000/10000/'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "reference_cutter.h"
#include "shared/numerics.h"
#include "simulation/cut_session.h"
#include "simulation/stock.h"

namespace {

using shared::TPoint3D;
using shared::TPoint3F;
using simulation::TCutSession;
using simulation::TStock;
using simulation::TToolGeometry;
using simulation::reference::TReferenceCutter;

constexpr double kSide = 100;
const TPoint3D kMin{0, 0, -20}, kMax{kSide, kSide, 0};

const TToolGeometry& Ball() {
  static const TToolGeometry ball(1, 25, 0, 3, 6, 2, "", "");
  return ball;
}

// Passes along x over the whole stock, one polyline, with about `motions`
// segments on a wavy surface (the step-overs count among them).
std::vector<TPoint3F> Raster(int motions) {
  const int passes = std::max(1, int(std::lround(std::sqrt(double(motions)))));
  const int segments = std::max(1, motions / passes - 1);
  std::vector<TPoint3F> path;
  for (int pass = 0; pass < passes; ++pass) {
    const float y = float(kSide * (pass + 0.5) / passes);
    for (int s = 0; s <= segments; ++s) {
      const double u = kSide * s / segments;
      const float x = float(pass % 2 == 0 ? u : kSide - u);
      path.push_back({x, y, float(-2 - std::sin(x / 8.0) - 0.5 * std::cos(y / 6.0))});
    }
  }
  return path;
}

// The driver's walk of one chain of lines.
template <class Cutter>
void Walk(Cutter& cutter, const std::vector<TPoint3F>& path) {
  TPoint3F last{1e30f, 1e30f, 1e30f};
  for (size_t n = 0; n + 1 < path.size(); ++n) {
    const TPoint3F& s = path[n];
    const TPoint3F& e = path[n + 1];
    const bool standing = std::fabs(double(last.x) - e.x) < shared::Tol4 &&
                          std::fabs(double(last.y) - e.y) < shared::Tol4 &&
                          std::fabs(double(last.z) - e.z) < shared::Tol4;
    if (!standing) cutter.Stamp(e.x, e.y, e.z);
    cutter.MoveTo(s.x, s.y, s.z);
    last = s;
  }
}

struct TPlainResult {
  double seconds = 0;
  int64_t visits = 0;
  std::vector<float> heights;
};

// The straightforward cut of a job, once per job and run.
const TPlainResult& Plain(int cells, int motions) {
  static std::map<std::pair<int, int>, TPlainResult> results;
  auto found = results.find({cells, motions});
  if (found != results.end()) return found->second;
  TReferenceCutter plain(kMin, kMax, kSide / cells, cells, cells);
  plain.SetTool(Ball());
  const auto path = Raster(motions);
  const auto start = std::chrono::steady_clock::now();
  Walk(plain, path);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  TPlainResult& result = results[{cells, motions}];
  result.seconds = took.count();
  result.visits = plain.Visits();
  result.heights = plain.Heights();
  return result;
}

// Times cut(session) on a new stock from kMin to max per iteration,
// checks its heights against the straightforward cut's, and sets the
// counters.
template <class Cut>
void TimeAgainstPlain(benchmark::State& state, int32_t threads, const TPlainResult& plain,
                      const TPoint3D& max, double cell, int32_t cells, const Cut& cut) {
  bool identical = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto stock = TStock::Create(kMin, max, cell, cells, cells);
    state.ResumeTiming();
    TCutSession session(*stock, threads, {});
    cut(session);
    session.Finish();
    state.PauseTiming();
    identical = identical && std::memcmp(stock->GetHeights().data(), plain.heights.data(),
                                         plain.heights.size() * sizeof(float)) == 0;
    state.ResumeTiming();
  }
  state.counters["threads"] = threads;
  state.counters["plain_ms"] = plain.seconds * 1e3;
  state.counters["vs_plain"] =
      benchmark::Counter(plain.seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["identical"] = identical ? 1 : 0;
}

void BM_Cut(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  const int cells = int(state.range(0));
  const int motions = int(state.range(1));
  const int32_t threads = state.range(2) == 0
                              ? int32_t(std::max(1u, std::thread::hardware_concurrency()))
                              : int32_t(state.range(2));
  const TPlainResult& plain = Plain(cells, motions);
  const auto path = Raster(motions);
  TimeAgainstPlain(state, threads, plain, kMax, kSide / cells, cells, [&](TCutSession& session) {
    session.SetTool(Ball());
    Walk(session, path);
  });
  state.counters["samples/s"] =
      benchmark::Counter(double(plain.visits), benchmark::Counter::kIsIterationInvariantRate);
}

// The job of the target: a 1M-sample grid of 0.14 mm cells (140 x 140 mm),
// a 6 mm ball-nose raster of about 9,600 motions over a wavy surface, then
// a 10 mm flat end mill round a contour of 400 motions 2 mm inside the
// stock's edge, 4 mm deep; 10,000 motions in all.
struct TTargetJob {
  static constexpr double kCell = 0.14;
  static constexpr int32_t kCells = 1000;
  std::vector<TPoint3F> raster, contour;
  TTargetJob() {
    const double side = kCell * kCells;
    const int passes = 98, segments = 97;
    for (int pass = 0; pass < passes; ++pass) {
      const float y = float(side * (pass + 0.5) / passes);
      for (int s = 0; s <= segments; ++s) {
        const double u = side * s / segments;
        const float x = float(pass % 2 == 0 ? u : side - u);
        raster.push_back({x, y, float(-2 - std::sin(x / 8.0) - 0.5 * std::cos(y / 6.0))});
      }
    }
    for (int n = 0; n <= 400; ++n) {
      const double t = (n % 400) / 100.0;  // 0..4 round the square
      const int leg = int(t);
      const double f = t - leg, low = 2, high = side - 2;
      const double x = leg == 0   ? low + f * (high - low)
                       : leg == 1 ? high
                       : leg == 2 ? high - f * (high - low)
                                  : low;
      const double y = leg == 0   ? low
                       : leg == 1 ? low + f * (high - low)
                       : leg == 2 ? high
                                  : high - f * (high - low);
      contour.push_back({float(x), float(y), -4});
    }
  }
};

const TToolGeometry& Flat10() {
  static const TToolGeometry flat(1, 25, 0, 0, 10, 2, "", "");
  return flat;
}

template <class Cutter>
void CutTarget(Cutter& cutter, const TTargetJob& job) {
  cutter.SetTool(Ball());
  Walk(cutter, job.raster);
  cutter.SetTool(Flat10());
  Walk(cutter, job.contour);
}

void BM_CutTarget(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  const int32_t threads = state.range(0) == 0
                              ? int32_t(std::max(1u, std::thread::hardware_concurrency()))
                              : int32_t(state.range(0));
  static const TTargetJob job;
  const double side = TTargetJob::kCell * TTargetJob::kCells;
  const TPoint3D max{side, side, 0};
  static const TPlainResult plain = [&] {
    TPlainResult result;
    TReferenceCutter cutter(kMin, max, TTargetJob::kCell, TTargetJob::kCells, TTargetJob::kCells);
    const auto start = std::chrono::steady_clock::now();
    CutTarget(cutter, job);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.heights = cutter.Heights();
    return result;
  }();
  TimeAgainstPlain(state, threads, plain, max, TTargetJob::kCell, TTargetJob::kCells,
                   [&](TCutSession& session) { CutTarget(session, job); });
}
BENCHMARK(BM_CutTarget)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// Grid cells per side (250k, 1M and 4M samples), motions, threads (0: all
// cores).
BENCHMARK(BM_Cut)
    ->ArgsProduct({{500, 1000, 2000}, {1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
