// `simhost heights`: the same simulation as `render`, run by the driver in
// this process, writing the final height grid instead of a picture:
// int32 CellsX, int32 CellsY, float64 Cell, then (CellsX+1)×(CellsY+1)
// float32 heights row by row, x fastest, all little-endian.
#include <bit>
#include <exception>
#include <fstream>
#include <string>

#include "exit_status.h"
#include "mail_box.h"
#include "output_file.h"
#include "platform/gl_seam.h"
#include "report.h"
#include "simulation/driver.h"
#include "simulation_check.h"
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
  void Finish() override { bar_.Show(100); }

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
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int RunHeights(const SimulationArguments& arguments) {
  constexpr Command kCommand = Command::Heights;
  CheckedSimulation checked;
  if (const int status = CheckSimulation(kCommand, arguments, checked); status != kExitDone)
    return status;
  WarnAboutSimulation(kCommand, arguments.request, checked);
  std::string error;
  if (!PostToolpath(arguments.toolpath, error)) return Fail(kCommand, kExitBadArguments, error);
  TerminalProgress bar;
  BarProgress progress(bar);
  OutputFile output(arguments.output);
  bool written = false;
  // The drawing has no context to go to here; only the heights matter.
  platform::gl::GlDiscarder noContext;
  simulation::TSimulationOutcome outcome;
  try {
    outcome = simulation::SimulateMailFile(arguments.request, progress,
                                           [&](const simulation::TStock& stock) {
                                             written = WriteHeights(stock, output.TemporaryPath());
                                           });
  } catch (const std::exception& failure) {
    bar.Done();
    return Fail(kCommand, kExitReadError, std::string(failure.what()) + " in " + arguments.toolpath);
  }
  bar.Done();
  if (outcome == simulation::TSimulationOutcome::NoGrid)
    return Fail(kCommand, kExitNoGrid, "no memory for the stock's grid; use a smaller --count");
  if (outcome == simulation::TSimulationOutcome::NothingToSimulate)
    return Fail(kCommand, kExitNothingToSimulate, arguments.toolpath + " holds nothing to cut");
  if (!written) return Fail(kCommand, kExitBadArguments, "cannot write " + arguments.output);
  if (!output.Commit(error)) return Fail(kCommand, kExitBadArguments, error);
  bar.Summarise("heights", {checked.grid.CellsX, checked.grid.CellsY, checked.grid.Cell,
                            checked.survey.cutLines, checked.survey.cutArcs});
  return kExitDone;
}

}  // namespace simhost
