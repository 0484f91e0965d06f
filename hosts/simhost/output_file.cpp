#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace simhost {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(int error) { return std::strerror(error); }

// The file a link finally names, or empty when it names nothing.
std::string LinkTarget(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteFailure(const std::string& name) {
  const int error = errno;
  return "cannot write " + name + (error != 0 ? ": " + Reason(error) : std::string());
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat status;
  if (::stat(path_.c_str(), &status) != 0) {
    struct stat link;
    if (errno == ENOENT && ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      failure_ = "cannot write " + path_ + ": it is a link to a file that does not exist";
      return;
    }
    if (errno != ENOENT) {
      failure_ = "cannot write " + path_ + ": " + Reason(errno);
      return;
    }
    CreateTemporary(path_);
    return;
  }
  if (S_ISDIR(status.st_mode)) {
    failure_ = "cannot write " + path_ + ": it is a folder; name a file in it";
  } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
    OpenDevice();
  } else if (S_ISREG(status.st_mode)) {
    struct stat link;
    const bool isLink = ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    CreateTemporary(isLink ? LinkTarget(path_) : path_);
  } else {
    failure_ = "cannot write " + path_ + ": it is neither a file, a FIFO nor a character device";
  }
}

OutputFile::~OutputFile() {
  if (deviceFd_ >= 0) ::close(deviceFd_);
}

bool OutputFile::OpenDevice() {
  direct_ = true;
  writePath_ = path_;
  // Opening a FIFO for writing waits for a reader; wait a while, not for ever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kFifoWaitSeconds);
  for (;;) {
    deviceFd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (deviceFd_ >= 0) return true;
    if (errno != ENXIO || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  failure_ = errno == ENXIO ? "cannot write " + path_ + ": no program reads the FIFO (waited " +
                                  std::to_string(kFifoWaitSeconds) + " s)"
                            : "cannot write " + path_ + ": " + Reason(errno);
  return false;
}

bool OutputFile::CreateTemporary(const std::string& target) {
  if (target.empty()) {
    failure_ = "cannot write " + path_ + ": " + Reason(errno);
    return false;
  }
  target_ = target;
  std::string error;
  const std::string folder = FolderOf(target_);
  if (!temporary_.Create(folder, TemporaryName::Hidden, error)) {
    const bool noFolder = errno == ENOENT;
    failure_ = "cannot write " + path_ + ": " + (noFolder ? "there is no folder " + folder : error);
    return false;
  }
  writePath_ = temporary_.Path();
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (!Ready()) {
    error = failure_;
    return false;
  }
  if (direct_) return true;
  struct stat status;
  const mode_t mode =
      ::stat(target_.c_str(), &status) == 0 ? status.st_mode & 07777 : NewFileMode();
  if (::fchmod(temporary_.Descriptor(), mode) != 0 ||
      ::rename(writePath_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + Reason(errno);
    return false;
  }
  temporary_.Keep();
  return true;
}

}  // namespace simhost
