// Runs a piece of a test in a forked child process, so that what it does to
// the process (settings globals, a loaded library, a dropped right) stays
// out of the test program, and collects how the child ended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

namespace test_support {

// The status of a child as the tests compare it: its exit status, 128 + N
// after signal N, -1 when it could not be started or collected.
int StatusOfWait(int rawStatus);

// Forks; the child runs body and exits with what body returns (never
// returning into the test program). -1 when the fork failed.
pid_t StartChild(const std::function<int()>& body);

// Waits for the child and returns its status.
int WaitForChild(pid_t child);

// The child's status once it has ended; nothing while it still runs.
std::optional<int> EndedChild(pid_t child);

// StartChild, then WaitForChild.
int RunInChild(const std::function<int()>& body);

}  // namespace test_support
