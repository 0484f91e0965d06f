// The export of libSimulator.so.
#include <memory>

#include "simulator.h"
#include "platform/qt/application_guard.h"
#include "shared/settings.h"
#include "simulation/driver.h"
#include "simulation/progress_form_reporter.h"

namespace simulation {

namespace {

// The progress window of the current call; module-wide, as the export is not
// reentrant.
TProgressForm* ProgressForm = nullptr;

// Hides and destroys the progress window on every way out of the call.
class ProgressFormGuard {
 public:
  ProgressFormGuard() = default;
  ProgressFormGuard(const ProgressFormGuard&) = delete;
  ProgressFormGuard& operator=(const ProgressFormGuard&) = delete;
  ~ProgressFormGuard() {
    if (ProgressForm == nullptr) return;
    ProgressForm->hide();
    delete ProgressForm;
    ProgressForm = nullptr;
  }
};

}  // namespace

}  // namespace simulation

namespace simulation {

namespace {

// One call of the export: the settings as they are now, read in full, then
// once more so that the values in effect are the normalised ones just
// written back; the progress window around the simulation of the mail file.
TSimulationOutcome SimulateForHost(const TSimulationRequest& request) {
  shared::InitSettings();
  shared::LoadSettings();
  platform::TApplicationGuard application;
  ProgressFormGuard guard;
  // Without widgets (a host running a plain Qt core application) the
  // simulation still runs, only without its window.
  if (application.WidgetsAvailable()) ProgressForm = new TProgressForm;
  TProgressFormReporter progress(ProgressForm);
  return SimulateMailFile(request, progress);
}

}  // namespace

}  // namespace simulation

extern "C" void ShowSimulation(int32_t CountX, int32_t CountY, double MinX, double MinY,
                               double MinZ, double MaxX, double MaxY, double MaxZ) {
  simulation::SimulateForHost({CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}});
}

extern "C" int32_t ShowSimulationStatus(int32_t CountX, int32_t CountY, double MinX, double MinY,
                                        double MinZ, double MaxX, double MaxY, double MaxZ) {
  using simulation::TSimulationOutcome;
  // A C caller cannot catch an exception: every failure becomes a status.
  try {
    switch (simulation::SimulateForHost({CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}})) {
      case TSimulationOutcome::Simulated: return kShowSimulationDrawn;
      case TSimulationOutcome::NothingToSimulate: return kShowSimulationNothingToCut;
      case TSimulationOutcome::NoGrid: return kShowSimulationNoGrid;
    }
  } catch (...) {
    return kShowSimulationReadError;
  }
  return kShowSimulationReadError;
}
