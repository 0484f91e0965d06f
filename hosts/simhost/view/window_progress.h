// The viewer's progress while it cuts: a progress dialog of the window,
// in the window's own palette, that the driver's progress events move.
#pragma once

#include <QProgressDialog>

#include "simulation/driver.h"

namespace simhost {

class WindowProgress : public simulation::TSimulationProgress {
 public:
  explicit WindowProgress(QWidget* window);

  void Start() override;
  // Repaints (and lets Qt deliver what is not input) only when the shown
  // percentage changes.
  void SetFraction(float fraction) override;
  void Finish() override;

 private:
  QProgressDialog dialog_;
  int shown_ = -1;
};

}  // namespace simhost
