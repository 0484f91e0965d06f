#include "platform/core/buffered_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_names.h"

namespace platform {

BufferedReader::BufferedReader(const std::string& path) {
  do {
    fd_ = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw EStreamError("Cannot open file \"" + path + "\"");
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
    size_ = static_cast<uint64_t>(info.st_size);
}

BufferedReader::~BufferedReader() { ::close(fd_); }

bool BufferedReader::Refill() {
  ssize_t got;
  do {
    got = ::read(fd_, buffer_, kBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  begin_ = 0;
  end_ = static_cast<size_t>(got);
  return true;
}

void BufferedReader::Read(void* dest, size_t count) {
  auto* out = static_cast<unsigned char*>(dest);
  while (count > 0) {
    if (begin_ == end_ && !Refill()) throw EStreamError();
    const size_t take = std::min(count, end_ - begin_);
    std::memcpy(out, buffer_ + begin_, take);
    begin_ += take;
    position_ += take;
    out += take;
    count -= take;
  }
}

}  // namespace platform
