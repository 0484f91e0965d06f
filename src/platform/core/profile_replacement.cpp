#include "platform/core/profile_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace platform {

namespace {

constexpr const char kTemporaryPrefix[] = ".profile-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
// mkstemp fills in six letters or digits.
constexpr std::size_t kTemporaryUniqueLength = 6;
// Temporaries unchanged for longer than this are left over from a killed writer.
constexpr time_t kStaleSeconds = 60;

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void RemoveStaleTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const time_t staleBefore = std::time(nullptr) - kStaleSeconds;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsProfileTemporaryName(entry->d_name)) continue;
    struct stat status;
    if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
    if (status.st_mtim.tv_sec >= staleBefore) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool IsProfileTemporaryName(const std::string& name) {
  if (name.size() != kTemporaryPrefixLength + kTemporaryUniqueLength) return false;
  if (name.compare(0, kTemporaryPrefixLength, kTemporaryPrefix) != 0) return false;
  for (std::size_t i = kTemporaryPrefixLength; i < name.size(); ++i) {
    if (!IsLetterOrDigit(name[i])) return false;
  }
  return true;
}

ProfileReplacement::ProfileReplacement(const std::string& path) : path_(path) {
  const std::string directory = DirectoryOf(path);
  RemoveStaleTemporaries(directory);
  // A short name, so that a file whose own name is near the length limit
  // can still be replaced.
  std::string name = directory + "/" + kTemporaryPrefix + std::string(kTemporaryUniqueLength, 'X');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ >= 0) {
    tempName_ = std::move(name);
  } else {
    error_ = errno;
  }
}

std::string ProfileReplacement::Failure() const { return std::generic_category().message(error_); }

ProfileReplacement::~ProfileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempName_.empty() && !renamed_) ::unlink(tempName_.c_str());
}

bool ProfileReplacement::Commit(const std::string& text, bool replacedExisting) {
  if (fd_ < 0 || renamed_) return false;
  mode_t mode = NewFileMode();
  struct stat status;
  if (replacedExisting && ::stat(path_.c_str(), &status) == 0) mode = status.st_mode & 07777;
  errno = 0;
  bool ok = ::fchmod(fd_, mode) == 0 && WriteAll(fd_, text) && ::fsync(fd_) == 0;
  // A short write without an error code is a full disk.
  if (!ok) error_ = errno != 0 ? errno : ENOSPC;
  if (::close(fd_) != 0 && ok) {
    ok = false;
    error_ = errno;
  }
  fd_ = -1;
  if (ok && ::rename(tempName_.c_str(), path_.c_str()) != 0) {
    ok = false;
    error_ = errno;
  }
  renamed_ = ok;
  return ok;
}

}  // namespace platform
