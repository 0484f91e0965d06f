#include "temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "interrupt.h"

namespace simhost {

namespace {

constexpr std::string_view kStem = "simhost-";
constexpr size_t kUniqueLength = 6;  // what mkstemp fills in
constexpr time_t kStaleSeconds = 60;

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Removes one entry when it is stale and nobody holds it. The lock is
// taken on the file itself, so that a live run's file is never removed.
void RemoveIfStale(int folderFd, const char* name, time_t staleBefore) {
  struct stat status;
  if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
      status.st_mtim.tv_sec >= staleBefore)
    return;
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(folderFd, name, 0);
  ::close(fd);
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  if (name.size() != kStem.size() + kUniqueLength || name.substr(0, kStem.size()) != kStem)
    return false;
  for (const char c : name.substr(kStem.size()))
    if (!IsLetterOrDigit(c)) return false;
  return true;
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t staleBefore = std::time(nullptr) - kStaleSeconds;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryName(entry->d_name)) RemoveIfStale(::dirfd(dir), entry->d_name, staleBefore);
  ::closedir(dir);
}

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
  Close();
}

bool TemporaryFile::Create(const std::string& folder, TemporaryName name, std::string& error) {
  RemoveStaleTemporaries(folder);
  std::string pattern = folder + "/" + (name == TemporaryName::Hidden ? "." : "") +
                        std::string(kStem) + std::string(kUniqueLength, 'X');
  // An interrupt between creating the file and registering it would leave
  // it behind; it waits until both are done.
  const InterruptsHeld held;
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  interruptSlot_ = RemoveOnInterrupt(pattern);
  ::flock(fd, LOCK_EX);
  fd_ = fd;
  path_ = std::move(pattern);
  return true;
}

void TemporaryFile::Keep() {
  path_.clear();
  Close();
}

void TemporaryFile::Close() {
  if (interruptSlot_ >= 0) ForgetOnInterrupt(interruptSlot_);
  interruptSlot_ = -1;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace simhost
