// `simhost heights`: the same simulation as `render`, run by the driver in
// this process, writing the final height grid instead of a picture:
// int32 CellsX, int32 CellsY, float64 Cell, then (CellsX+1)×(CellsY+1)
// float32 heights row by row, x fastest, all little-endian.
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "mail_box.h"
#include "platform/core/gl_seam.h"
#include "shared/geometry_defaults.h"
#include "simulation/driver.h"
#include "simulation_arguments.h"
#include "simulation_commands.h"
#include "terminal_progress.h"

namespace simhost {

namespace {

static_assert(std::endian::native == std::endian::little, "the grid file is little-endian");

class BarProgress : public simulation::TSimulationProgress {
 public:
  explicit BarProgress(TerminalProgress& bar) : bar_(bar) {}
  void Start() override { bar_.Show(0); }
  void SetFraction(float fraction) override { bar_.Show(static_cast<int>(fraction * 100)); }
  void Finish() override {
    bar_.Show(100);
    bar_.Done();
  }

 private:
  TerminalProgress& bar_;
};

bool WriteHeights(const simulation::TStock& stock, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const int32_t cellsX = stock.cellsX(), cellsY = stock.cellsY();
  const double cell = stock.cell();
  out.write(reinterpret_cast<const char*>(&cellsX), sizeof cellsX);
  out.write(reinterpret_cast<const char*>(&cellsY), sizeof cellsY);
  out.write(reinterpret_cast<const char*>(&cell), sizeof cell);
  const auto heights = stock.heights();
  out.write(reinterpret_cast<const char*>(heights.data()),
            static_cast<std::streamsize>(heights.size_bytes()));
  return static_cast<bool>(out);
}

}  // namespace

int RunHeights(int argc, char** argv) {
  SimulationArguments arguments;
  std::string error;
  if (!ParseSimulationArguments(argc, argv, 2, false, arguments, error)) {
    std::fprintf(stderr, "simhost heights: %s\n", error.c_str());
    return kExitBadArguments;
  }
  // As the library's load does: groups of files before version 5.0 take the
  // default tool, which would otherwise be all zeros and cut nothing.
  shared::InitGeometryDefaults();
  if (!PostToolpath(arguments.toolpath, error)) {
    std::fprintf(stderr, "simhost heights: %s\n", error.c_str());
    return kExitBadArguments;
  }
  const simulation::TSimulationRequest& request = arguments.request;
  TerminalProgress bar;
  BarProgress progress(bar);
  bool written = true;
  // The drawing has no context to go to here; only the heights matter.
  platform::gl::GlDiscarder noContext;
  simulation::TSimulationOutcome outcome;
  try {
    outcome = simulation::SimulateMailFile(request, progress, [&](const simulation::TStock& stock) {
      written = WriteHeights(stock, arguments.output);
    });
  } catch (const std::exception& failure) {
    bar.Done();
    std::fprintf(stderr, "%s\n", failure.what());
    return kExitReadError;
  }
  if (!written) {
    std::fprintf(stderr, "simhost heights: cannot write %s\n", arguments.output.c_str());
    return kExitBadArguments;
  }
  switch (outcome) {
    case simulation::TSimulationOutcome::Simulated: return kExitDone;
    case simulation::TSimulationOutcome::NothingToSimulate: return kExitNothingToSimulate;
    case simulation::TSimulationOutcome::NoGrid: return kExitNoGrid;
  }
  return kExitDone;
}

}  // namespace simhost
