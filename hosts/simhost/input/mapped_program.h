// A G-code program file mapped into memory for the reader, read-only. The
// reader passes over the text a few times from start to end; the pages it
// has passed are let go as it goes, so that a program of a gigabyte does not
// hold a gigabyte while it is read. A page let go is read in again from the
// file should a loop jump back to it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gcode/program_lines.h"

namespace simhost {

class MappedProgram final : public gcode::TProgramText {
 public:
  // How Open treats a name that is not a plain file: the program named on
  // the command line may be a link; a subroutine file beside it may not,
  // and a FIFO there fails at once instead of waiting for a writer.
  enum class Links { Follow, Refuse };

  // The mapped file, or null with the reason in error.
  static std::unique_ptr<MappedProgram> Open(const std::string& path, size_t maxBytes,
                                             std::string& error, Links links = Links::Follow);
  ~MappedProgram() override;

  void ReadTo(size_t offset) override;

 private:
  MappedProgram(const char* data, size_t size);

  const char* data_;
  size_t size_;
  size_t kept_ = 0;  // pages from here on may still be in memory
};

}  // namespace simhost
