#include "in_process_simulation.h"

#include <cstdio>
#include <exception>

#include "mail_box.h"
#include "program_input.h"
#include "platform/core/gl_seam.h"
#include "shared/geometry_defaults.h"
#include "simulation/driver.h"
#include "simulation_commands.h"
#include "terminal_progress.h"

namespace simhost {

namespace {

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

}  // namespace

int SimulateInProcess(const char* command, const SimulationArguments& given,
                      const StockWriter& write) {
  SimulationArguments arguments = given;
  TemporaryToolpath converted;
  if (const int status = PrepareToolpath(command, arguments, converted); status != kExitDone) return status;
  std::string error;
  // As the library's load does: groups of files before version 5.0 take the
  // default tool, which would otherwise be all zeros and cut nothing.
  shared::InitGeometryDefaults();
  if (!PostToolpath(arguments.toolpath, error)) {
    std::fprintf(stderr, "simhost %s: %s\n", command, error.c_str());
    return kExitBadArguments;
  }
  TerminalProgress bar;
  BarProgress progress(bar);
  bool written = true;
  // The drawing has no context to go to here; only the stock matters.
  platform::gl::GlDiscarder noContext;
  simulation::TSimulationOutcome outcome;
  try {
    outcome = simulation::SimulateMailFile(arguments.request, progress,
                                           [&](const simulation::TStock& stock) {
                                             written = write(stock, error);
                                           });
  } catch (const std::exception& failure) {
    bar.Done();
    std::fprintf(stderr, "%s\n", failure.what());
    return kExitReadError;
  }
  if (!written) {
    std::fprintf(stderr, "simhost %s: %s\n", command, error.c_str());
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
