#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

int StatusOfWait(int rawStatus) {
  if (WIFEXITED(rawStatus)) return WEXITSTATUS(rawStatus);
  if (WIFSIGNALED(rawStatus)) return 128 + WTERMSIG(rawStatus);
  return -1;
}

pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  // _exit: the child runs none of the test program's exit handlers, which
  // belong to the parent.
  if (pid == 0) ::_exit(body());
  return pid;
}

int WaitForChild(pid_t child) {
  int raw = 0;
  if (child <= 0 || ::waitpid(child, &raw, 0) != child) return -1;
  return StatusOfWait(raw);
}

std::optional<int> EndedChild(pid_t child) {
  int raw = 0;
  const pid_t ended = child > 0 ? ::waitpid(child, &raw, WNOHANG) : -1;
  if (ended == 0) return std::nullopt;
  return ended == child ? StatusOfWait(raw) : -1;
}

int RunInChild(const std::function<int()>& body) { return WaitForChild(StartChild(body)); }

}  // namespace test_support
