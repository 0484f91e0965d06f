// The simplified STL export (simhost stl --tolerance) on a cameo relief at
// 0.05 mm: 164 x 182 mm on 3280 x 3640 cells (11,946,121 samples), cut by
// the 35,000 feed moves of a 4 mm ball-nose raster (rows 0.3 mm apart, 57
// points a row) over an oval plaque with a raised rim, a head, a nose and a
// textured patch of hair, and the flat background beyond the rim. Its
// exact mesh is 23.9M triangles (1.2 GB).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "cameo_relief.h"
#include "shared/numerics.h"
#include "simulation/cut_session.h"
#include "simulation/simplified_stock_mesh.h"
#include "simulation/stl_writer.h"
#include "simulation/stock.h"

namespace {

using simulation::TStock;

constexpr double kCell = 0.05;

const TStock& CameoStock() {
  static const std::unique_ptr<TStock> stock = [] {
    shared::SetEpsilon(1e-6);
    auto s = TStock::Create({-82, -92, -10}, {82, 90, 0}, kCell, 3280, 3640);
    static const simulation::TToolGeometry ball(1, 30, 0, 2, 4, 2, "", "");
    simulation::TCutSession cuts(*s, simulation::CutThreadsFromEnvironment(), [](float) {});
    cuts.SetTool(ball);
    bench::ForEachCameoPoint([&](int, int point, double x, double y, double z) {
      if (point == 0) {
        cuts.Stamp(float(x), float(y), float(z));
      } else {
        cuts.MoveTo(float(x), float(y), float(z));
      }
    });
    cuts.Finish();
    return s;
  }();
  return *stock;
}

// Builds the simplified mesh and writes it as binary STL to a file through
// the same 1 MiB buffer as simhost.
void BM_SimplifiedStl(benchmark::State& state) {
  const TStock& stock = CameoStock();
  const double tolerance = double(state.range(0)) / 1000;
  const int32_t threads = int32_t(state.range(1));
  const std::string path = "simplified_stl_bench.stl";
  constexpr size_t kBuffer = size_t(1) << 20;
  const auto buffer = std::make_unique<char[]>(kBuffer);
  uint64_t bytes = 0;
  double kept = 0;
  for (auto _ : state) {
    const simulation::TSimplifiedStockMesh mesh(stock, tolerance, threads);
    kept = mesh.Tolerance();
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), kBuffer);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!simulation::WriteStockStl(mesh, simulation::TStlFormat::Binary, out)) {
      state.SkipWithError("cannot write the mesh");
      return;
    }
    bytes = uint64_t(out.tellp());
  }
  std::remove(path.c_str());
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["triangles"] = double((bytes - 84) / 50);
  state.counters["samples"] = stock.GetSampleCount();
  state.counters["kept_um"] = kept * 1000;
}
BENCHMARK(BM_SimplifiedStl)
    ->ArgNames({"tolerance_um", "threads"})
    ->Args({10, 1})
    ->Args({10, 15})
    ->Args({50, 15})
    ->Args({1, 15})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// Builds the simplified mesh alone.
void BM_SimplifiedMeshBuild(benchmark::State& state) {
  const TStock& stock = CameoStock();
  for (auto _ : state) {
    const simulation::TSimplifiedStockMesh mesh(stock, 0.01, int32_t(state.range(0)));
    benchmark::DoNotOptimize(mesh.Tolerance());
  }
}
BENCHMARK(BM_SimplifiedMeshBuild)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The exact mesh's count and writing passes into a stream that keeps
// nothing: the work of writing the 1.2 GB file without the disk.
void BM_ExactStlWithoutDisk(benchmark::State& state) {
  const TStock& stock = CameoStock();
  class Discard : public std::streambuf {
   protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
  } discard;
  for (auto _ : state) {
    std::ostream out(&discard);
    simulation::WriteStockStl(stock, simulation::TStlFormat::Binary, out);
  }
  state.counters["triangles"] = double(simulation::CountStockMeshTriangles(stock));
}
BENCHMARK(BM_ExactStlWithoutDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
