#include "mapped_program.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace simhost {

namespace {

// The text passed over is let go in steps of this many bytes.
constexpr size_t kReleaseStep = size_t(32) << 20;

size_t PageFloor(size_t offset) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return offset / page * page;
}

}  // namespace

std::unique_ptr<MappedProgram> MappedProgram::Open(const std::string& path, size_t maxBytes,
                                                   std::string& error, Links links) {
  const int flags = links == Links::Refuse ? O_NOFOLLOW | O_NONBLOCK : 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int reason =
        !S_ISREG(status.st_mode) ? (S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP) : errno;
    error = "cannot read " + path + ": " + std::strerror(reason);
    ::close(fd);
    return nullptr;
  }
  const size_t size = size_t(status.st_size);
  if (size > maxBytes) {
    ::close(fd);
    error = path + " is too large for a G-code program";
    return nullptr;
  }
  const char* data = "";
  if (size > 0) {
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return nullptr;
    }
    data = static_cast<const char*>(mapped);
    madvise(mapped, size, MADV_SEQUENTIAL);
  }
  ::close(fd);
  return std::unique_ptr<MappedProgram>(new MappedProgram(data, size));
}

MappedProgram::MappedProgram(const char* data, size_t size)
    : gcode::TProgramText(std::string_view(data, size)), data_(data), size_(size) {}

MappedProgram::~MappedProgram() {
  if (size_ > 0) munmap(const_cast<char*>(data_), size_);
}

void MappedProgram::ReadTo(size_t offset) {
  if (offset < kept_) {
    kept_ = PageFloor(offset);  // a jump back: its pages come in again
    return;
  }
  if (offset - kept_ < kReleaseStep) return;
  const size_t end = PageFloor(offset);
  madvise(const_cast<char*>(data_ + kept_), end - kept_, MADV_DONTNEED);
  kept_ = end;
}

}  // namespace simhost
