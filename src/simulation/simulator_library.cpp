// Module initialiser of libSimulator.so: loading the library runs the shared
// start-up and routes the drawing calls to the system's libGL, unloading it
// the clean-up (which writes nothing).
#include "platform/core/system_gl.h"
#include "shared/library_startup.h"

namespace {

struct SimulatorModule {
  SimulatorModule() {
    platform::gl::UseSystemGl();
    shared::StartLibrary();
  }
  ~SimulatorModule() { shared::StopLibrary(); }
};

SimulatorModule simulatorModule;

}  // namespace
