// The viewer's frame and the STL export on a stock of 4,004,001 samples
// (2000 x 2000 cells of 0.05 mm; the frame also on 1000 x 1000 cells of
// 0.1 mm): a flat pocket with an island and a ball-nose raster over a third
// of it, so that both flat and sloped cells are many. The frame is what an
// orbit redraws: clear, camera, the viewer's surface drawing (ray cast, or
// as a mesh from its buffers, exact or the coarser lattice of a moving
// large stock), the outline, glFinish, on Mesa's software renderer (EGL,
// surfaceless) in a 1024 x 768 multisampled framebuffer.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "camera.h"
#include "height_grid.h"
#include "offscreen_gl.h"
#include "platform/core/system_gl.h"
#include "scene.h"
#include "shared/numerics.h"
#include "simulation/stl_writer.h"
#include "simulation/stock.h"
#include "surface_drawing.h"

namespace {

using simulation::TStock;
using simulation::TToolGeometry;

constexpr int32_t kCells = 2000;
constexpr double kCell = 0.05;  // 100 x 100 mm

const TStock& MachinedStock(int32_t cells = kCells) {
  static std::map<int32_t, std::unique_ptr<TStock>> stocks;
  std::unique_ptr<TStock>& stock = stocks[cells];
  if (!stock)
    stock = [cells] {
      shared::SetEpsilon(1e-6);
      auto s = TStock::Create({0, 0, -20}, {100, 100, 0}, 100.0 / cells, cells, cells);
      static const TToolGeometry flat(1, 30, 0, 0, 10, 2, "", "");
      static const TToolGeometry ball(1, 30, 0, 3, 6, 2, "", "");
      s->SetTool(flat);
      // Pocket 10..90 x 10..60 at z -6 around an island 40..60 x 25..45.
      for (float y = 15; y <= 55; y += 4) {
        s->Stamp(15, y, -6);
        if (y < 25 || y > 45) {
          s->MoveTo(85, y, -6);
        } else {
          s->MoveTo(35, y, -6);
          s->Stamp(65, y, -6);
          s->MoveTo(85, y, -6);
        }
      }
      s->SetTool(ball);
      // Raster 5..95 x 68..95, rows 0.5 apart, following a wave.
      for (float y = 68; y <= 95; y += 0.5f) {
        s->Stamp(5, y, -2);
        for (float x = 5; x <= 95; x += 5) {
          s->MoveTo(x, y, float(-2 - 1.5 * std::sin(x / 9.0) * std::cos(y / 7.0)));
        }
      }
      return s;
    }();
  return *stock;
}

void BM_ViewOrbitFrame(benchmark::State& state) {
  const TStock& stock = MachinedStock(int32_t(state.range(0)));
  std::string error;
  const auto gl = simhost::OffscreenGl::Create(1024, 768, &error);
  if (!gl) {
    state.SkipWithError(error.c_str());
    return;
  }
  simhost::SurfaceDrawing surface;
  if (!surface.Create(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::gl::UseSystemGl();
  const simhost::HeightGrid grid = simhost::GridOf(stock);
  const auto method = state.range(1) != 0 ? simhost::SurfaceDrawing::Method::Mesh
                                          : simhost::SurfaceDrawing::Method::Fastest;
  surface.Load(grid, method);
  const simhost::StockBox box = grid.Box();
  const simhost::DepthScale scale = simhost::DepthScaleOf(grid);
  // While a large stock moves a mesh is drawn on the coarser lattice.
  const auto detail = state.range(2) != 0 ? simhost::SurfaceDrawing::Detail::WhileMoving
                                          : simhost::SurfaceDrawing::Detail::Exact;
  simhost::Camera camera;
  camera.SetView(simhost::View::Iso);
  camera.Fit(box, 1024, 768);
  for (auto _ : state) {
    camera.Orbit(3, 0);  // a drag of 3 pixels per frame
    simhost::ClearScene();
    simhost::LoadCamera(camera, 1024, 768);
    surface.Draw(scale, detail);
    simhost::DrawStockOutline(box);
    glFinish();
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["samples"] = stock.GetSampleCount();
}
BENCHMARK(BM_ViewOrbitFrame)
    ->ArgNames({"cells", "mesh", "moving"})
    ->Args({1000, 0, 0})
    ->Args({kCells, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({kCells, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

void BM_StlBinary(benchmark::State& state) {
  const TStock& stock = MachinedStock();
  const std::string path = "/tmp/view_stl_bench_" + std::to_string(::getpid()) + ".stl";
  constexpr size_t kBuffer = size_t(1) << 20;
  const auto buffer = std::make_unique<char[]>(kBuffer);
  uint64_t bytes = 0;
  for (auto _ : state) {
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), kBuffer);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!simulation::WriteStockStl(stock, simulation::TStlFormat::Binary, out)) {
      state.SkipWithError("write failed");
      break;
    }
    bytes = uint64_t(out.tellp());
  }
  std::remove(path.c_str());
  const uint64_t triangles = simulation::CountStockMeshTriangles(stock);
  state.counters["triangles"] = double(triangles);
  state.counters["MB"] = double(bytes) / 1e6;
  // Two triangles per cell, as the plain mesh of the grid would have.
  state.counters["plain MB"] = (84 + 50.0 * 2 * kCells * kCells) / 1e6;
  state.counters["samples"] = stock.GetSampleCount();
}
BENCHMARK(BM_StlBinary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
