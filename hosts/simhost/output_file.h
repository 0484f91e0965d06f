// An output file that appears only when the run succeeds. Opened before the
// work begins, so that an output that cannot be written is reported before
// the simulation rather than after it.
//
// What the name is decides how it is written:
// - an ordinary file, or a new name: everything goes to a temporary file
//   created exclusively in the same folder, which replaces the file by a
//   rename at the end; a failed or interrupted run leaves an existing file
//   as it was;
// - a link: followed, and its target is replaced in the target's folder (the
//   link stays a link, as cp leaves it); a link to nothing is refused;
// - a FIFO or a character device (/dev/null, a terminal): written directly
//   and never replaced; a FIFO that nobody reads is waited for at most
//   kFifoWaitSeconds;
// - a folder or anything else: refused, naming it.
#pragma once

#include <string>

#include "temporary_file.h"

namespace simhost {

inline constexpr int kFifoWaitSeconds = 10;

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // the temporary file goes unless it was committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the output cannot be written; Failure() then says why.
  bool Ready() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  // Where the writer writes: the temporary file, or the device itself.
  const std::string& WritePath() const { return writePath_; }

  // Puts the written file in place: the temporary file gets the mode of
  // the file it replaces (or of a new file) and is renamed over it. False
  // with a message when that fails (the temporary file is then removed).
  bool Commit(std::string& error);

 private:
  bool OpenDevice();
  bool CreateTemporary(const std::string& target);

  std::string path_;    // as the user named it, for messages
  std::string target_;  // what is replaced: the path, or a link's target
  std::string writePath_;
  std::string failure_;
  TemporaryFile temporary_;
  int deviceFd_ = -1;  // held open while a device is written
  bool direct_ = false;
};

// "cannot write NAME: REASON", the reason from errno (as a failed write or
// close leaves it), or without one when errno holds none.
std::string WriteFailure(const std::string& name);

}  // namespace simhost
