// A G-code program file as the reader reads it: line by line, through a
// window of the file read with pread. The reader passes over the text a few
// times and jumps back only to O-word lines, so a program of a gigabyte is
// read without holding a gigabyte, and a file cut short while it is read
// ends early rather than failing the process (as a mapping would).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "gcode/program_lines.h"

namespace simhost {

class ProgramFile final : public gcode::TProgramText {
 public:
  // How Open treats a name that is not a plain file: the program named on
  // the command line may be a link; a subroutine file beside it may not,
  // and a FIFO there fails at once instead of waiting for a writer.
  enum class Links { Follow, Refuse };

  // The open file, or null with the reason in error.
  static std::unique_ptr<ProgramFile> Open(const std::string& path, size_t maxBytes,
                                           std::string& error, Links links = Links::Follow);
  ~ProgramFile() override;
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  bool LineAt(size_t offset, std::string_view& line, size_t& next) override;
  // Bytes of the file as it was opened.
  size_t Size() const { return size_; }

 private:
  ProgramFile(int fd, size_t size) : fd_(fd), size_(size) {}
  // Reads up to count bytes from offset into the window.
  void Fill(size_t offset, size_t count);

  int fd_;
  size_t size_;  // as it was opened; what lies beyond is not read
  std::unique_ptr<char[]> window_;
  size_t capacity_ = 0;
  size_t windowStart_ = 0;
  size_t windowLength_ = 0;
  bool windowShort_ = false;  // the file ended before the window was full
};

}  // namespace simhost
