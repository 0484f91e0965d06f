// The atomic replacement of a profile file: the new text goes to a temporary
// file beside it, named ".profile-" and six letters or digits, which is then
// renamed over the file, so that readers see either the old or the new file,
// never a partial one, and a crash never leaves a half-written settings file.
//
// A writer killed between creating its temporary file and the rename leaves
// that file behind; creating a replacement first removes such leftovers of
// ours (ordinary files of that pattern, owned by this user, unchanged for
// longer than a minute). A live writer holds the profile lock, which whoever
// creates a replacement holds too, and finishes well within that minute.
#pragma once

#include <string>

namespace platform {

class ProfileReplacement {
 public:
  // Creates the temporary file beside the file at path; Ready() is false
  // when it cannot be created.
  explicit ProfileReplacement(const std::string& path);
  // Removes the temporary file unless it has replaced the file.
  ~ProfileReplacement();
  ProfileReplacement(const ProfileReplacement&) = delete;
  ProfileReplacement& operator=(const ProfileReplacement&) = delete;

  bool Ready() const { return fd_ >= 0; }

  // Writes text to the temporary file, flushes it to the disk and renames it
  // over the file. The new file keeps the permissions of the file it
  // replaces, or gets those of a new file when replacedExisting is false.
  // Only the first call does anything.
  bool Commit(const std::string& text, bool replacedExisting);

  // Why the temporary file could not be made, or the commit failed, as the
  // system tells it.
  std::string Failure() const;

 private:
  std::string path_;
  std::string tempName_;
  int fd_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

// True for a name that a ProfileReplacement gives its temporary files.
bool IsProfileTemporaryName(const std::string& name);

}  // namespace platform
