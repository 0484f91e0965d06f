// The export of libSimulator.so.
#include <memory>

#include "../../include/simulator.h"
#include "platform/application_guard.h"
#include "shared/settings.h"
#include "simulation/driver.h"
#include "simulation/progress_form.h"

namespace simulation {

namespace {

// The progress window of the current call; module-wide, as the export is not
// reentrant.
TProgressForm* ProgressForm = nullptr;

// Drives the progress window from the driver's progress events.
class FormProgress : public TSimulationProgress {
 public:
  explicit FormProgress(TProgressForm* form) : form_(form) {}

  void Start() override {
    if (form_ == nullptr) return;
    form_->RangeLow = 0.0f;
    form_->RangeHigh = 1.0f;
    form_->SetFraction(0.0f);
    form_->AbortBtn->hide();
    form_->show();
  }
  void SetFraction(float fraction) override {
    if (form_ != nullptr) form_->SetFraction(fraction);
  }
  void Finish() override {
    if (form_ == nullptr) return;
    form_->SetFraction(1.0f);
    form_->hide();
  }

 private:
  TProgressForm* form_;
};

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

extern "C" void ShowSimulation(int32_t CountX, int32_t CountY, double MinX, double MinY,
                               double MinZ, double MaxX, double MaxY, double MaxZ) {
  using namespace simulation;
  shared::InitSettings();
  platform::TApplicationGuard application;
  ProgressFormGuard guard;
  // Without widgets (a host running a plain Qt core application) the
  // simulation still runs, only without its window.
  if (application.WidgetsAvailable()) ProgressForm = new TProgressForm;
  FormProgress progress(ProgressForm);
  const TSimulationRequest request{CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}};
  SimulateMailFile(request, progress);
}
