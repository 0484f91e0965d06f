// Whole simulation runs as simhost makes them, against the straightforward
// cutter of the test tree:
//
// - BM_CameoHeights/T/C: the cameo relief (cameo_relief.h) from G-code to
//   heights at 0.1 mm (3.0M samples): the program read, its galaxy cut
//   without drawing, on T threads (0: all cores), with the rapid check
//   watching the cut (C = 1) or not (C = 0). "plain_ms" is the
//   straightforward cutter cutting the converted galaxy on one core,
//   "vs_plain" that time over this run, "read_ms" and "cut_ms" its two
//   halves (reading the program; cutting the galaxy), "peak_MB" the
//   process's peak resident memory (run one benchmark at a time for it to
//   mean one run). T = 2, 4 and 8 show how the cut scales.
// - BM_CameoRapidsIntoStock/T/C: the same with a rapid down into the stock
//   at the start of every row (the rapid check's share when it measures a
//   rapid in every row).
// - BM_LargeGridTinyToolpath/D: a 3.5M-sample grid and one plunge, cut and
//   then drawn (D = 1, into no context) or not (D = 0, as heights and stl
//   run); "plain_ms" is the straightforward cutter making the same grid and
//   cutting the plunge.
//
//   run_bench --benchmark_filter='BM_CameoHeights/0/1'
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "cameo_relief.h"
#include "gcode/gcode_reader.h"
#include "geometry/objects/toolpath_builder.h"
#include "platform/core/gl_seam.h"
#include "reference_cutter.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "simulation/driver.h"
#include "simulation/rapid_check.h"

namespace {

using simulation::TRunOptions;
using simulation::TSimulationRequest;
using simulation::reference::TReferenceCutter;

class QuietProgress : public simulation::TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

void SetThreads(int64_t threads) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  setenv("SIMULATOR_THREADS", std::to_string(threads == 0 ? cores : unsigned(threads)).c_str(), 1);
}

// The cameo's stock at 0.1 mm: y governs, 3640 cells of 0.1 across 182 mm.
const TSimulationRequest kCameo{3640, 3640, {-82, -92, -10}, {82, 90, 0}};

double PlainSeconds(const objects::TCommonGalaxy& galaxy, const TSimulationRequest& request) {
  simulation::TGrid grid;
  simulation::ComputeGrid(request, grid);
  const auto start = std::chrono::steady_clock::now();
  TReferenceCutter plain(request.StockMin, request.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  plain.CutGalaxy(galaxy);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The program from text to heights; plainSeconds 0: no comparison.
void CameoHeights(benchmark::State& state, const std::string& text, double plainSeconds) {
  SetThreads(state.range(0));
  const bool check = state.range(1) != 0;
  size_t flagged = 0;
  double readSeconds = 0, cutSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gcode::TGcodeProgram program = gcode::ReadGcodeProgram(text);
    const auto read = std::chrono::steady_clock::now();
    readSeconds += std::chrono::duration<double>(read - start).count();
    simulation::TRapidCheck rapids(kCameo.StockMax.z);
    TRunOptions options;
    options.Drawing = simulation::TDrawing::Skip;
    if (check) {
      options.Observer = &rapids;
      for (const gcode::TEntityOrigin& origin : program.Origins)
        options.Rapids.push_back(origin.Rapid);
    }
    float lowest = 0;
    options.Finished = [&](const simulation::TStock& stock) { lowest = stock.GetHeights()[0]; };
    QuietProgress progress;
    simulation::RunSimulation(std::move(program.Galaxy), kCameo, progress, options);
    cutSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - read).count();
    benchmark::DoNotOptimize(lowest);
    flagged = rapids.Cuts().size();
  }
  const double iterations = double(state.iterations());
  state.counters["read_ms"] = readSeconds / iterations * 1e3;
  state.counters["cut_ms"] = cutSeconds / iterations * 1e3;
  if (plainSeconds > 0) {
    state.counters["plain_ms"] = plainSeconds * 1e3;
    state.counters["vs_plain"] =
        benchmark::Counter(plainSeconds, benchmark::Counter::kIsIterationInvariantRate);
  }
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["flagged"] = double(flagged);
}

void BM_CameoHeights(benchmark::State& state) {
  shared::InitGeometryDefaults();
  shared::SetEpsilon(1e-6);
  const std::string text = bench::CameoProgram();
  static const double plainSeconds = [&] {
    const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(text);
    return PlainSeconds(*program.Galaxy, kCameo);
  }();
  CameoHeights(state, text, plainSeconds);
}
BENCHMARK(BM_CameoHeights)
    ->ArgsProduct({{1, 2, 4, 8, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// The same program with every row started by a rapid straight down into
// the stock instead of a rapid to 1 mm above it and a plunge at feed: the
// rapid check then measures, and flags, a rapid in every row.
void BM_CameoRapidsIntoStock(benchmark::State& state) {
  shared::InitGeometryDefaults();
  shared::SetEpsilon(1e-6);
  std::string text = bench::CameoProgram();
  const std::string plunge = "G0 Z1\nG1 F2000 Z";
  for (size_t at = text.find(plunge); at != std::string::npos; at = text.find(plunge, at)) {
    text.replace(at, plunge.size(), "G0 Z");
    // The row's feeds after it stay feeds.
    at = text.find('\n', at);
    text.insert(at, "\nG1 F2000");
  }
  CameoHeights(state, text, 0);
}
BENCHMARK(BM_CameoRapidsIntoStock)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// 1870 x 1870 samples over 187 mm, a 6 mm ball plunged once.
const TSimulationRequest kLarge{3738, 3738, {0, 0, -10}, {186.9, 186.9, 0}};

std::unique_ptr<objects::TCommonGalaxy> Plunge() {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("G", 1, objects::MakeTool(1, 20, 0, 3, 6, 2, "", ""))
      .BeginChain()
      .Line({90, 90, -2}, {90, 90, 5})
      .EndChain();
  return builder.Build();
}

void BM_LargeGridTinyToolpath(benchmark::State& state) {
  shared::InitGeometryDefaults();
  shared::SetEpsilon(1e-6);
  SetThreads(0);
  const bool draw = state.range(0) != 0;
  static const double plainSeconds = PlainSeconds(*Plunge(), kLarge);
  int64_t samples = 0;
  for (auto _ : state) {
    TRunOptions options;
    options.Drawing = draw ? simulation::TDrawing::Draw : simulation::TDrawing::Skip;
    options.Finished = [&](const simulation::TStock& stock) { samples = stock.GetSampleCount(); };
    platform::gl::GlDiscarder noContext;
    QuietProgress progress;
    simulation::RunSimulation(Plunge(), kLarge, progress, options);
  }
  state.counters["samples"] = double(samples);
  state.counters["plain_ms"] = plainSeconds * 1e3;
  state.counters["vs_plain"] =
      benchmark::Counter(plainSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LargeGridTinyToolpath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
