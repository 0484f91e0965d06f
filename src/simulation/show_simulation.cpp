// The export of libSimulator.so.
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/qt/application_guard.h"
#include "shared/settings.h"
#include "simulation/driver.h"
#include "simulation/rapid_check.h"
#include "simulation/window/progress_form_reporter.h"
#include "simulator.h"

namespace simulation {

namespace {

// The progress window of the current call; module-wide, as one call runs at
// a time.
TProgressForm* ProgressForm = nullptr;

// Calls from several threads run one after the other: the settings, the
// Qt application and the mail file are the process's, not the call's.
std::mutex CallMutex;
// The thread inside a call (none between calls): one made again from within
// it (an event handler run while the progress window repaints) cannot wait
// for the call that it interrupts. Not a thread_local: the library is often
// loaded with dlopen, and the leak checker's walk of dynamic thread-local
// blocks at exit crashes on this one.
std::atomic<std::thread::id> CallingThread{};

// Holds the call mutex for one call; Busy() on a nested call of the same thread.
class CallLock {
 public:
  CallLock() : busy_(CallingThread.load() == std::this_thread::get_id()) {
    if (busy_) return;
    lock_ = std::unique_lock<std::mutex>(CallMutex);
    CallingThread.store(std::this_thread::get_id());
  }
  ~CallLock() {
    if (!busy_) CallingThread.store(std::thread::id());
  }
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;
  bool Busy() const { return busy_; }

 private:
  bool busy_;
  std::unique_lock<std::mutex> lock_;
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

namespace simulation {

namespace {

// One call of the export: the settings as they are now, read in full, then
// once more so that the values in effect are the normalised ones just
// written back; the progress window around the simulation of the mail file.
TSimulationOutcome SimulateForHost(const TSimulationRequest& request,
                                   const TRunOptions& options = {}) {
  shared::InitSettings();
  shared::LoadSettings();
  platform::TApplicationGuard application;
  ProgressFormGuard guard;
  // Without widgets (a host running a plain Qt core application) the
  // simulation still runs, only without its window.
  if (application.WidgetsAvailable()) ProgressForm = new TProgressForm;
  TProgressFormReporter progress(ProgressForm);
  return SimulateMailFile(request, progress, options);
}

}  // namespace

}  // namespace simulation

extern "C" void ShowSimulation(int32_t CountX, int32_t CountY, double MinX, double MinY,
                               double MinZ, double MaxX, double MaxY, double MaxZ) {
  const simulation::CallLock lock;
  if (lock.Busy()) return;
  simulation::SimulateForHost({CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}});
}

extern "C" void ShowSimulationWithRapids(int32_t CountX, int32_t CountY, double MinX, double MinY,
                                         double MinZ, double MaxX, double MaxY, double MaxZ,
                                         const uint8_t* Rapids, int64_t RapidCount,
                                         ShowSimulationRapidCut RapidCut, void* Context) {
  const simulation::CallLock lock;
  if (lock.Busy()) return;
  // The rapids are checked on the cut's own walk, as the host's in-process
  // runs check theirs.
  simulation::TRapidCheck check(MaxZ);
  simulation::TRunOptions options;
  options.Drawing = simulation::TDrawing::Draw;
  if (Rapids != nullptr && RapidCount > 0) {
    options.Rapids.assign(Rapids, Rapids + RapidCount);
    options.Observer = &check;
  }
  simulation::SimulateForHost({CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}}, options);
  if (RapidCut == nullptr) return;
  for (const simulation::TRapidCut& cut : check.Cuts()) RapidCut(Context, cut.Motion, cut.Depth);
}

extern "C" int32_t ShowSimulationStatus(int32_t CountX, int32_t CountY, double MinX, double MinY,
                                        double MinZ, double MaxX, double MaxY, double MaxZ) {
  using simulation::TSimulationOutcome;
  const simulation::CallLock lock;
  if (lock.Busy()) return kShowSimulationBusy;
  // A C caller cannot catch an exception: every failure becomes a status.
  try {
    switch (simulation::SimulateForHost({CountX, CountY, {MinX, MinY, MinZ}, {MaxX, MaxY, MaxZ}})) {
      case TSimulationOutcome::Simulated:
        return kShowSimulationDrawn;
      case TSimulationOutcome::NothingToSimulate:
        return kShowSimulationNothingToCut;
      case TSimulationOutcome::NoGrid:
        return kShowSimulationNoGrid;
    }
  } catch (...) {
    return kShowSimulationReadError;
  }
  return kShowSimulationReadError;
}
