// The viewer's frame while a program plays: the cameo relief (cameo_relief.h)
// at 0.1 mm (1640 x 1820 cells, 2,988,261 samples) cut motion by motion
// from the middle of its raster, and after every few motions one frame: the
// heights the cut changed found and uploaded (the region only), then the
// stock, its outline and, with path:1, the toolpath's 36,600 motions drawn
// (dimmed up to the motion cut), as the viewer draws them, glFinish, on
// Mesa's software renderer (EGL, surfaceless) in a 1024 x 768 multisampled
// framebuffer, seen from the iso view.
//
// motions is how many motions each frame moves on: 3 is about 10x real
// time at 30 frames/s, 28 about 100x. frames/s counts the frame alone (what
// the viewer's window does while the cut runs on a thread of its own);
// with_cut/s also counts the motions cut in between, one after the other.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cameo_relief.h"
#include "camera.h"
#include "gcode/gcode_reader.h"
#include "height_grid.h"
#include "offscreen_gl.h"
#include "path_drawing.h"
#include "platform/core/system_gl.h"
#include "scene.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "simulation/cut_observer.h"
#include "simulation/driver.h"
#include "simulation/stock.h"
#include "surface_drawing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cameo's stock at 0.1 mm: y governs, 3640 cells of 0.1 across 182 mm.
const simulation::TSimulationRequest kCameo{3640, 3640, {-82, -92, -10}, {82, 90, 0}};
constexpr int kWidth = 1024, kHeight = 768;
// Frames from the middle of the raster, where the relief is cut.
constexpr int64_t kFirstFrameMotion = 18000;
constexpr int kFrames = 90;
// The cameo's ball nose (D 4).
constexpr double kToolRadius = 2;

class QuietProgress : public simulation::TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

// Notes every motion as a stretch of the toolpath, and cuts nothing of its
// own: the path as the viewer shows it.
class PathRecord : public simulation::TCutObserver {
 public:
  bool Watches(const simulation::TCutMotion& motion) override {
    if (motion.Cut) {
      path.push_back({{motion.Start.x, motion.Start.y, motion.Start.z},
                      {motion.End.x, motion.End.y, motion.End.z},
                      motion.Index,
                      1,
                      motion.Rapid});
    }
    return false;
  }
  void Before(const simulation::TCutMotion&, const simulation::TStock&) override {}
  simulation::TCutContinuation After(const simulation::TCutMotion&,
                                     const simulation::TStock&) override {
    return simulation::TCutContinuation::Continue;
  }
  std::vector<simhost::PathSegment> path;
};

// Draws a frame after every `step` motions from kFirstFrameMotion on.
class Frames : public simulation::TCutObserver {
 public:
  Frames(int64_t step, const simhost::PathDrawing* path) : step_(step), path_(path) {}

  bool Watches(const simulation::TCutMotion& motion) override {
    // The rows the motions since the last frame can reach, as the walk's
    // publishing finds them: the tool's reach about their travel.
    if (motion.Cut) {
      lowY_ = std::min(lowY_, double(motion.Low.y) - kToolRadius);
      highY_ = std::max(highY_, double(motion.High.y) + kToolRadius);
    }
    return motion.Index >= kFirstFrameMotion && (motion.Index - kFirstFrameMotion) % step_ == 0;
  }
  void Before(const simulation::TCutMotion&, const simulation::TStock&) override {}
  simulation::TCutContinuation After(const simulation::TCutMotion& motion,
                                     const simulation::TStock& stock) override {
    const Clock::time_point start = Clock::now();
    if (!loaded_) {
      Load(stock);
    } else {
      // The rows the walk publishes, then what the view does with them.
      const int32_t firstRow = std::max(0, int32_t(std::floor((lowY_ - shown_.minY) / shown_.cell)));
      const int32_t lastRow =
          std::min(shown_.Rows() - 1, int32_t(std::ceil((highY_ - shown_.minY) / shown_.cell)));
      const auto heights = stock.GetHeights();
      const size_t columns = size_t(shown_.Columns());
      if (firstRow <= lastRow)
        std::copy(heights.begin() + std::ptrdiff_t(size_t(firstRow) * columns),
                  heights.begin() + std::ptrdiff_t(size_t(lastRow + 1) * columns),
                  published_.heights.begin() + std::ptrdiff_t(size_t(firstRow) * columns));
      const simhost::GridRegion changed =
          simhost::CopyChangedRows(published_, firstRow, lastRow, shown_);
      if (!changed.Empty()) {
        surface_.Update(shown_, changed.firstColumn, changed.lastColumn, changed.firstRow,
                        changed.lastRow);
        regionSamples += double(changed.lastColumn - changed.firstColumn + 1) *
                         double(changed.lastRow - changed.firstRow + 1);
      }
      Draw(motion.Index);
      const Clock::time_point end = Clock::now();
      frameSeconds += std::chrono::duration<double>(end - start).count();
      if (frames == 0) firstFrame_ = start;
      lastFrame_ = end;
      ++frames;
    }
    lowY_ = std::numeric_limits<double>::infinity();
    highY_ = -lowY_;
    return frames < kFrames ? simulation::TCutContinuation::Continue
                            : simulation::TCutContinuation::Stop;
  }
  double WallSeconds() const { return std::chrono::duration<double>(lastFrame_ - firstFrame_).count(); }

  std::string error;
  int frames = 0;
  double frameSeconds = 0;
  double regionSamples = 0;

 private:
  void Load(const simulation::TStock& stock) {
    if (!surface_.Create(error)) return;
    shown_ = simhost::GridOf(stock);
    published_ = shown_;
    surface_.Load(shown_);
    scale_ = simhost::DepthScaleOf(shown_);
    camera_.SetView(simhost::View::Iso);
    camera_.Fit(shown_.Box(), kWidth, kHeight);
    loaded_ = true;
  }
  void Draw(int64_t done) {
    simhost::ClearScene();
    simhost::LoadCamera(camera_, kWidth, kHeight);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    surface_.Draw(scale_, simhost::SurfaceDrawing::Detail::Exact);
    glDisable(GL_POLYGON_OFFSET_FILL);
    simhost::DrawStockOutline(shown_.Box());
    if (path_ != nullptr) path_->Draw(done);
    glFinish();
  }

  const int64_t step_;
  const simhost::PathDrawing* path_;
  bool loaded_ = false;
  simhost::SurfaceDrawing surface_;
  simhost::HeightGrid shown_, published_;
  simhost::DepthScale scale_;
  simhost::Camera camera_;
  Clock::time_point firstFrame_, lastFrame_;
  double lowY_ = -std::numeric_limits<double>::infinity();
  double highY_ = std::numeric_limits<double>::infinity();
};

void Run(std::unique_ptr<objects::TCommonGalaxy> galaxy, const std::vector<bool>& rapids,
         simulation::TCutObserver& observer) {
  simulation::TRunOptions options;
  options.Drawing = simulation::TDrawing::Skip;
  options.Observer = &observer;
  options.Rapids = rapids;
  QuietProgress quiet;
  simulation::RunSimulation(std::move(galaxy), kCameo, quiet, options);
}

void BM_ViewPlaybackFrame(benchmark::State& state) {
  shared::InitGeometryDefaults();
  shared::SetEpsilon(1e-6);
  std::string error;
  const auto gl = simhost::OffscreenGl::Create(kWidth, kHeight, &error);
  if (!gl) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::gl::UseSystemGl();
  const std::string text = bench::CameoProgram();
  auto read = [&] { return gcode::ReadGcodeProgram(text); };
  std::vector<bool> rapids;
  for (const gcode::TEntityOrigin& origin : read().Origins) rapids.push_back(origin.Rapid);
  simhost::PathDrawing path;
  if (state.range(1) != 0) {
    PathRecord record;
    Run(std::move(read().Galaxy), rapids, record);
    path.Load(record.path, -1, -1);
  }
  for (auto _ : state) {
    Frames frames(state.range(0), state.range(1) != 0 ? &path : nullptr);
    Run(std::move(read().Galaxy), rapids, frames);
    if (!frames.error.empty() || frames.frames == 0) {
      state.SkipWithError(frames.error.empty() ? "no frame drawn" : frames.error.c_str());
      return;
    }
    state.SetIterationTime(frames.frameSeconds / frames.frames);
    state.counters["frames/s"] = frames.frames / frames.frameSeconds;
    state.counters["with_cut/s"] = (frames.frames - 1) / frames.WallSeconds();
    state.counters["region_samples"] = frames.regionSamples / frames.frames;
  }
}
BENCHMARK(BM_ViewPlaybackFrame)
    ->ArgNames({"motions", "path"})
    ->ArgsProduct({{3, 28}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
