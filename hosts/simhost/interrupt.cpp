#include "interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "exit_status.h"

namespace simhost {

namespace {

// The handler may only use async-signal-safe calls, so everything it needs
// is prepared here as fixed C strings.
constexpr size_t kMaxFiles = 4;
constexpr size_t kMaxText = 4096;

struct InterruptState {
  std::array<std::array<char, kMaxText>, kMaxFiles> files{};
  volatile sig_atomic_t fileCount = 0;
  std::array<char, kMaxText> message{};
};

InterruptState state;

void CopyText(std::array<char, kMaxText>& target, const std::string& text) {
  const size_t length = std::min(text.size(), kMaxText - 1);
  std::memcpy(target.data(), text.data(), length);
  target[length] = '\0';
}

extern "C" void OnInterrupt(int) {
  for (sig_atomic_t i = 0; i < state.fileCount; ++i) unlink(state.files[i].data());
  const ssize_t written = write(STDERR_FILENO, state.message.data(), std::strlen(state.message.data()));
  (void)written;
  _exit(kExitInterrupted);
}

}  // namespace

void HandleInterrupts(const std::string& command) {
  // A progress bar on a terminal is ended first, so that the line stands alone.
  const std::string lead = isatty(STDERR_FILENO) == 1 ? "\n" : "";
  CopyText(state.message, lead + "simhost " + command + ": interrupted; no output written\n");
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RemoveOnInterrupt(const std::string& path) {
  if (state.fileCount >= static_cast<sig_atomic_t>(kMaxFiles) || path.size() >= kMaxText) return;
  CopyText(state.files[state.fileCount], path);
  state.fileCount = state.fileCount + 1;
}

}  // namespace simhost
