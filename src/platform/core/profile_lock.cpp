#include "platform/core/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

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

ProfileLock::ProfileLock(const std::string& path) {
  constexpr mode_t kLockFileMode = 0666;  // less the umask, as for the profile file
  const int fd = ::open(LockFileName(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY,
                        kLockFileMode);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    error_ = errno;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

std::string ProfileLock::Failure() const { return std::generic_category().message(error_); }

ProfileLock::~ProfileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
