// The seam's backend that forwards every call to the system's libGL and the
// current context. Only what draws into a real context links it.
#pragma once

namespace platform::gl {

// Installs the libGL backend in the seam (see InstallBackend).
void UseSystemGl();

}  // namespace platform::gl
