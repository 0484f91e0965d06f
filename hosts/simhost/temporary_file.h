// A temporary file of ours: created exclusively (never through a link, never
// over an existing file) under a name that mkstemp makes up, in the folder
// where it is needed. It is removed when the object ends and when the run is
// interrupted; one left behind by a run that was killed is removed by a later
// run once it has been unchanged for a minute and no live run holds it.
//
// A live run holds an exclusive flock on each of its temporary files for as
// long as they exist, so a long simulation's files are never taken for stale
// ones however old they are.
#pragma once

#include <string>
#include <string_view>

namespace simhost {

// Whether the name is hidden (a leading dot): temporary files beside a
// user's output are, those in the temporary directory are not.
enum class TemporaryName { Plain, Hidden };

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  // removes the file unless it was kept
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Removes stale files of ours from the folder, then creates
  // FOLDER/[.]simhost-XXXXXX (mode 0600). False with the system's reason
  // (strerror).
  bool Create(const std::string& folder, TemporaryName name, std::string& error);

  const std::string& Path() const { return path_; }
  int Descriptor() const { return fd_; }

  // The file has been renamed into place: it is no longer ours to remove.
  void Keep();

 private:
  void Close();

  std::string path_;
  int fd_ = -1;
  int interruptSlot_ = -1;
};

// True for the names TemporaryFile gives: "simhost-" or ".simhost-" and six
// letters or digits.
bool IsTemporaryName(std::string_view name);

// Removes the files of the folder that carry our temporary names, are
// ordinary files owned by this user, unchanged for longer than a minute and
// not held by a live run.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace simhost
