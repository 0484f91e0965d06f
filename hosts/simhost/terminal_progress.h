// The progress of a run on standard error: a bar with the elapsed time and
// an estimate of the time left, drawn only when standard error is a
// terminal, and a closing summary, printed in every case.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "simulation/driver.h"

namespace simhost {

struct RunSummary {
  int32_t cellsX = 0;
  int32_t cellsY = 0;
  double cell = 0;
  int64_t lines = 0;
  int64_t arcs = 0;
};

class TerminalProgress {
 public:
  TerminalProgress();
  // Shows the whole percentage; redraws only when it changes.
  void Show(int percent);
  // Ends the bar's line, if one was drawn.
  void Done();
  // Ends the bar and prints "simhost COMMAND: done: ..." with the time since
  // construction.
  void Summarise(const std::string& command, const RunSummary& summary);

 private:
  double Seconds() const;

  bool enabled_;
  int shown_ = -1;
  std::chrono::steady_clock::time_point start_;
};

// The driver's progress on a bar: the cut fills it, or, when the stock is
// drawn afterwards, the cut up to simulation::kCutProgressShare and the
// drawing the rest.
class BarProgress : public simulation::TSimulationProgress {
 public:
  BarProgress(TerminalProgress& bar, simulation::TDrawing drawing);
  void Start() override;
  void SetFraction(float fraction) override;
  void SetDrawn(float drawn) override;
  void Finish() override;

 private:
  TerminalProgress& bar_;
  float cutShare_;
};

// "m:ss" for a number of seconds.
std::string ClockText(double seconds);

// The summary line without its "simhost COMMAND: " prefix.
std::string SummaryText(const RunSummary& summary, double seconds);

}  // namespace simhost
