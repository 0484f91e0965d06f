// Ctrl-C (SIGINT), SIGTERM or a closed terminal (SIGHUP) during a run: the
// files that the run has made so far (the posted mail.sim, its temporary
// files, a half-written output) are removed and the program ends with one
// line on standard error and kExitInterrupted.
#pragma once

#include <signal.h>

#include <string>

namespace simhost {

// Installs the handler of SIGINT, SIGTERM and SIGHUP; the command's name
// goes into its line on standard error. The calling thread is the one that
// cleans up: a signal delivered to another thread is passed on to it.
void HandleInterrupts(const std::string& command);

// Adds a file to remove when the run is interrupted. Returns its slot for
// ForgetOnInterrupt, or -1 when all slots are taken (kMaxInterruptFiles) or
// the name is too long to hold.
inline constexpr int kMaxInterruptFiles = 16;
int RemoveOnInterrupt(const std::string& path);

// The file of the slot is no longer removed (it was renamed into place, or
// removed already).
void ForgetOnInterrupt(int slot);

// Holds the interrupt signals back for its lifetime, so that a file and its
// registration come into being together. Only on the thread that called
// HandleInterrupts, which is the only one that handles them.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace simhost
