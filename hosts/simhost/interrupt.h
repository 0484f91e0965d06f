// Ctrl-C during a run: the files that the run has made so far (the posted
// mail.sim, a half-written output) are removed and the program ends with
// one line on standard error and kExitInterrupted.
#pragma once

#include <string>

namespace simhost {

// Installs the SIGINT and SIGTERM handler; the command's name goes into its
// line on standard error.
void HandleInterrupts(const std::string& command);

// Adds a file to remove when the run is interrupted (at most a few).
void RemoveOnInterrupt(const std::string& path);

}  // namespace simhost
