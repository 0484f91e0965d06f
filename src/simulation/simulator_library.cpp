// Module initialiser of libSimulator.so: loading the library runs the shared
// start-up, unloading it the clean-up (which writes nothing).
#include "shared/library_startup.h"

namespace {

struct SimulatorModule {
  SimulatorModule() { shared::StartLibrary(); }
  ~SimulatorModule() { shared::StopLibrary(); }
};

SimulatorModule simulatorModule;

}  // namespace
