// Writes a file through one 4096-byte buffer. Failures are not raised: the
// first one is remembered and reported by Close(), which says whether every
// byte reached the file.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class BufferedWriter {
 public:
  static constexpr size_t kBufferSize = 4096;

  // Creates or truncates the file (a system-style name, see file_names.h).
  explicit BufferedWriter(const std::string& path);
  // Closes the file if Close() was not called; the outcome is then lost.
  ~BufferedWriter();
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  void Write(const void* data, size_t count);
  // Flushes and closes; true when the file was opened and every write and
  // the close succeeded. Later writes are ignored.
  bool Close();

 private:
  void Flush();

  int fd_ = -1;
  bool failed_ = false;
  size_t used_ = 0;
  unsigned char buffer_[kBufferSize];
};

}  // namespace platform
