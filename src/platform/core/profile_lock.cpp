#include "platform/core/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <thread>

namespace platform {

std::string ProfileLock::LockFileName(const std::string& path) {
  constexpr const char kSuffix[] = ".lock";
  constexpr std::size_t kSuffixLength = sizeof kSuffix - 1;
  // A file name near the length limit loses its end to the suffix; two files
  // that then share a lock file only wait for each other.
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t nameLength = path.size() - nameStart;
  const std::size_t kept = std::min<std::size_t>(nameLength, NAME_MAX - kSuffixLength);
  return path.substr(0, nameStart + kept) + kSuffix;
}

ProfileLock::ProfileLock(const std::string& path, std::chrono::milliseconds wait)
    : lockFile_(LockFileName(path)), wait_(wait) {
  constexpr mode_t kLockFileMode = 0666;  // less the umask, as for the profile file
  const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, kLockFileMode);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  // flock has no time limit of its own: try, and sleep a little between tries.
  constexpr auto kPause = std::chrono::milliseconds(10);
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(kPause);
  }
  error_ = errno;
  ::close(fd);
}

std::string ProfileLock::Failure() const {
  if (error_ == EWOULDBLOCK) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait_).count();
    return "another program holds the lock " + lockFile_ + " (waited " + std::to_string(seconds) +
           " s)";
  }
  return std::generic_category().message(error_);
}

ProfileLock::~ProfileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
