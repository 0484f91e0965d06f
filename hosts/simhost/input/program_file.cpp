#include "program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace simhost {

namespace {

// Bytes read at a time; a longer line widens the window to hold it.
constexpr size_t kWindowBytes = size_t(1) << 20;

}  // namespace

std::unique_ptr<ProgramFile> ProgramFile::Open(const std::string& path, size_t maxBytes,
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
  if (size_t(status.st_size) > maxBytes) {
    ::close(fd);
    error = path + " is too large for a G-code program";
    return nullptr;
  }
  return std::unique_ptr<ProgramFile>(new ProgramFile(fd, size_t(status.st_size)));
}

ProgramFile::~ProgramFile() { ::close(fd_); }

void ProgramFile::Fill(size_t offset, size_t count) {
  if (count > capacity_) {
    window_ = std::make_unique_for_overwrite<char[]>(count);
    capacity_ = count;
  }
  windowStart_ = offset;
  windowLength_ = 0;
  while (windowLength_ < count) {
    const ssize_t got = pread(fd_, window_.get() + windowLength_, count - windowLength_,
                              off_t(offset + windowLength_));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // cut short, or unreadable: the text ends here
    windowLength_ += size_t(got);
  }
  windowShort_ = windowLength_ < count;
}

bool ProgramFile::LineAt(size_t offset, std::string_view& line, size_t& next) {
  if (offset >= size_) return false;
  if (offset < windowStart_ || offset >= windowStart_ + windowLength_)
    Fill(offset, std::min(kWindowBytes, size_ - offset));
  size_t searched = 0;
  for (;;) {
    const size_t available = windowStart_ + windowLength_ - offset;
    if (available == 0) return false;  // the file lost its end since it was opened
    searched = std::min(searched, available);
    const char* begin = window_.get() + (offset - windowStart_);
    if (const void* end = std::memchr(begin + searched, '\n', available - searched)) {
      line = std::string_view(begin, size_t(static_cast<const char*>(end) - begin));
      next = offset + line.size() + 1;
      return true;
    }
    if (windowShort_ || windowStart_ + windowLength_ >= size_) {
      line = std::string_view(begin, available);  // the last line, without a line end
      next = offset + available;
      return true;
    }
    // A line longer than the window: read it again from its start, wider.
    searched = available;
    Fill(offset, std::min(std::max(kWindowBytes, 2 * available), size_ - offset));
  }
}

}  // namespace simhost
