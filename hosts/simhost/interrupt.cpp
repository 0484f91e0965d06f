#include "interrupt.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "exit_status.h"

namespace simhost {

namespace {

// The handler may only use async-signal-safe calls, so everything it needs
// is prepared here as fixed C strings; a slot is in use while its flag is set.
constexpr size_t kMaxText = 4096;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct InterruptState {
  std::array<std::array<char, kMaxText>, kMaxInterruptFiles> files{};
  std::array<volatile sig_atomic_t, kMaxInterruptFiles> used{};
  std::array<char, kMaxText> message{};
};

InterruptState state;

// The thread that makes and registers the files. A signal sent to the
// process may be delivered to any thread that does not hold it back (the
// cut's workers, the GL driver's): such a thread passes it on to this one
// instead of cleaning up while this one goes on, between making a file and
// registering it, or between registering a name and creating its file.
pthread_t mainThread;

void CopyText(std::array<char, kMaxText>& target, const std::string& text) {
  const size_t length = std::min(text.size(), kMaxText - 1);
  std::memcpy(target.data(), text.data(), length);
  target[length] = '\0';
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

extern "C" void OnInterrupt(int signal) {
  if (pthread_equal(pthread_self(), mainThread) == 0) {
    pthread_kill(mainThread, signal);
    return;
  }
  for (size_t i = 0; i < state.files.size(); ++i)
    if (state.used[i] != 0) unlink(state.files[i].data());
  const ssize_t written =
      write(STDERR_FILENO, state.message.data(), std::strlen(state.message.data()));
  (void)written;
  _exit(kExitInterrupted);
}

}  // namespace

void HandleInterrupts(const std::string& command) {
  // A progress bar on a terminal is ended first, so that the line stands alone.
  const std::string lead = isatty(STDERR_FILENO) == 1 ? "\n" : "";
  CopyText(state.message, lead + "simhost " + command + ": interrupted; no output written\n");
  mainThread = pthread_self();
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // One signal's handler is not cut short by another's.
  action.sa_mask = InterruptSignals();
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

int RemoveOnInterrupt(const std::string& path) {
  if (path.size() >= kMaxText) return -1;
  const InterruptsHeld held;
  for (size_t i = 0; i < state.files.size(); ++i) {
    if (state.used[i] != 0) continue;
    CopyText(state.files[i], path);
    state.used[i] = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetOnInterrupt(int slot) {
  if (slot >= 0 && slot < kMaxInterruptFiles) state.used[static_cast<size_t>(slot)] = 0;
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t set = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace simhost
