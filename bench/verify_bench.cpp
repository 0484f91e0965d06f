// simhost verify's work against a plain heights run on the cameo relief at
// 0.1 mm (1641 x 1821 samples) with its part: the same cut with the line
// record and the watch of every motion (collisions, air, removal), then the
// part, triangulated from the relief every 0.2 mm (1.5M triangles),
// rasterised on the grid and compared. SIMULATOR_THREADS sets the threads.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "cameo_relief.h"
#include "geometry/objects/toolpath_builder.h"
#include "shared/numerics.h"
#include "simulation/driver.h"
#include "verify/cut_watch.h"
#include "verify/deviation.h"
#include "verify/part_check.h"

namespace {

constexpr double kCell = 0.1;
constexpr double kPartStep = 0.2;
constexpr double kFeed = 1000;  // mm/min

simulation::TSimulationRequest CameoRequest() {
  simulation::TSimulationRequest request;
  request.StockMin = {-82, -92, -10};
  request.StockMax = {82, 90, 0};
  request.CountX = int32_t(2 * 164 / kCell);
  request.CountY = request.CountX - 1;
  return request;
}

std::unique_ptr<objects::TCommonGalaxy> CameoGalaxy() {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("T1", 1, objects::MakeTool(1, 30, 0, 2, 4, 2, "ball 4"));
  shared::TPoint3F last{};
  bench::ForEachCameoPoint([&](int, int point, double x, double y, double z) {
    const shared::TPoint3F p{float(x), float(y), float(z)};
    if (point == 0) {
      builder.EndChain().BeginChain();
    } else {
      builder.Line(last, p);
    }
    last = p;
  });
  return builder.Build();
}

// The relief's surface as triangles every kPartStep over the stock.
const verify::TPartMesh& CameoPart() {
  static const verify::TPartMesh mesh = [] {
    verify::TPartMesh part;
    const int columns = int(164 / kPartStep), rows = int(182 / kPartStep);
    for (int row = 0; row <= rows; ++row) {
      for (int column = 0; column <= columns; ++column) {
        const double x = -82 + column * kPartStep, y = -92 + row * kPartStep;
        part.Nodes.push_back({x, y, bench::CameoHeight(x, y)});
      }
    }
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const int32_t a = row * (columns + 1) + column, b = a + 1, c = a + columns + 1, d = c + 1;
        for (const int32_t n : {a, b, d, a, d, c}) part.Triangles.push_back(n);
      }
    }
    return part;
  }();
  return mesh;
}

class TSilent : public simulation::TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

// range(0): 1 keeps the line record, as `heights --lines` does.
void BM_CameoHeights(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  TSilent progress;
  for (auto _ : state) {
    state.PauseTiming();
    auto galaxy = CameoGalaxy();
    state.ResumeTiming();
    simulation::TLineRecord record;
    simulation::TRunOptions options;
    options.Drawing = simulation::TDrawing::Skip;
    if (state.range(0) == 1) options.LineRecord = &record;
    float top = 0;
    options.Finished = [&](const simulation::TStock& stock) { top = stock.GetHeights()[0]; };
    simulation::RunSimulation(std::move(galaxy), CameoRequest(), progress, options);
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_CameoHeights)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cameo cut as verify cuts it, with the line record and every motion
// measured; compare (when set) gets the cut stock and the record. The
// galaxy and the motions' facts are made outside the timing.
verify::TVerifyFindings CutWatched(
    benchmark::State& state,
    const std::function<void(const simulation::TStock&, const simulation::TLineRecord&,
                             verify::TVerifyFindings&)>& compare) {
  state.PauseTiming();
  auto galaxy = CameoGalaxy();
  std::vector<verify::TMotionFacts> facts;
  bench::ForEachCameoPoint([&](int, int point, double, double, double) {
    if (point > 0)
      facts.push_back({int32_t(facts.size() + 1), 1, 160.0 / bench::kCameoPointsPerRow / kFeed, 0});
  });
  state.ResumeTiming();
  verify::TCutWatch watch(std::move(facts), {});
  simulation::TLineRecord record;
  simulation::TRunOptions options;
  options.Drawing = simulation::TDrawing::Skip;
  options.Observer = &watch;
  options.LineRecord = &record;
  verify::TVerifyFindings findings;
  if (compare)
    options.Finished = [&](const simulation::TStock& stock) { compare(stock, record, findings); };
  TSilent progress;
  simulation::RunSimulation(std::move(galaxy), CameoRequest(), progress, options);
  watch.Report(findings);
  return findings;
}

// The cut of BM_CameoVerify alone, without the part.
void BM_CameoWatchedCut(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  for (auto _ : state) benchmark::DoNotOptimize(CutWatched(state, {}).Air.Moves);
}
BENCHMARK(BM_CameoWatchedCut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameoVerify(benchmark::State& state) {
  shared::SetEpsilon(1e-6);
  const verify::TPartMesh& part = CameoPart();
  size_t gouges = 0;
  for (auto _ : state) {
    const verify::TVerifyFindings findings = CutWatched(
        state, [&](const simulation::TStock& stock, const simulation::TLineRecord& record,
                   verify::TVerifyFindings& found) {
          std::vector<int32_t> lines(record.Motions().size());
          for (size_t i = 0; i < lines.size(); ++i)
            lines[i] = record.Motions()[i] == simulation::TLineRecord::kUncut
                           ? 0
                           : int32_t(record.Motions()[i]) + 1;
          verify::CompareWithPart(stock, part, {}, verify::DefaultTolerance(kCell), lines, found);
        });
    gouges = findings.Gouges.size();
  }
  state.counters["gouged_lines"] = double(gouges);
}
BENCHMARK(BM_CameoVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
