#include "platform/core/buffered_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/file_names.h"

namespace platform {

BufferedWriter::BufferedWriter(const std::string& path) {
  do {
    fd_ = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  failed_ = fd_ < 0;
}

BufferedWriter::~BufferedWriter() { Close(); }

void BufferedWriter::Flush() {
  size_t done = 0;
  while (!failed_ && done < used_) {
    const ssize_t put = ::write(fd_, buffer_ + done, used_ - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0)
      failed_ = true;
    else
      done += static_cast<size_t>(put);
  }
  used_ = 0;
}

void BufferedWriter::Write(const void* data, size_t count) {
  const auto* in = static_cast<const unsigned char*>(data);
  while (!failed_ && fd_ >= 0 && count > 0) {
    if (used_ == kBufferSize) Flush();
    const size_t take = std::min(count, kBufferSize - used_);
    std::memcpy(buffer_ + used_, in, take);
    used_ += take;
    in += take;
    count -= take;
  }
}

bool BufferedWriter::Close() {
  if (fd_ >= 0) {
    Flush();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
  }
  return !failed_;
}

}  // namespace platform
