// Reports the driver's progress events to the progress window: started,
// the fraction done, finished. The gauge covers the whole call: the cut
// fills it up to kCutProgressShare, the drawing the rest, so that it does
// not stand at 100 % while a large grid is still being drawn.
#pragma once

#include "simulation/driver.h"
#include "simulation/window/progress_form.h"

namespace simulation {

class TProgressFormReporter : public TSimulationProgress {
 public:
  // form may be null (a host without widgets): then nothing is shown.
  explicit TProgressFormReporter(TProgressForm* form) : form_(form) {}

  // Range 0..1 at fraction 0, the Abort button hidden, shown without being modal.
  void Start() override;
  void SetFraction(float fraction) override;
  void SetDrawn(float drawn) override;
  // Fraction 1, then hidden.
  void Finish() override;

 private:
  TProgressForm* form_;
};

}  // namespace simulation
