// Reads a file through one 4096-byte buffer and hands out exactly the number
// of bytes each caller asks for. A read that the file cannot satisfy raises
// EStreamError ("Stream read error").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/stream_error.h"

namespace platform {

class BufferedReader {
 public:
  static constexpr size_t kBufferSize = 4096;

  // Opens the file (a system-style name, see file_names.h) for reading;
  // raises EStreamError when it cannot be opened.
  explicit BufferedReader(const std::string& path);
  // Closes the file.
  ~BufferedReader();
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;

  // Copies the next count bytes into dest; raises EStreamError when the file
  // ends (or fails) first.
  void Read(void* dest, size_t count);

  // Bytes handed out so far.
  uint64_t Position() const { return position_; }
  // Bytes the file still holds beyond Position(), as far as its size was
  // known when it was opened; 0 for a file of unknown size (a pipe).
  uint64_t RemainingHint() const { return size_ > position_ ? size_ - position_ : 0; }

 private:
  // Fetches the next block; false at the end of the file or on an error.
  bool Refill();

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  size_t begin_ = 0;  // next unread byte of buffer_
  size_t end_ = 0;    // bytes of buffer_ that hold file data
  unsigned char buffer_[kBufferSize];
};

}  // namespace platform
