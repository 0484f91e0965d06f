// An output file that appears only when the run succeeds: everything is
// written to a temporary file beside it, which replaces the file by a rename
// at the end. A failed or interrupted run leaves an existing file as it was.
#pragma once

#include <string>

namespace simhost {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless it was committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where to write; in the folder of the target, so that the rename stays
  // on one file system.
  const std::string& TemporaryPath() const { return temporary_; }

  // Renames the temporary file over the target. False with a message when
  // that fails (the temporary file is then removed).
  bool Commit(std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  bool committed_ = false;
};

}  // namespace simhost
