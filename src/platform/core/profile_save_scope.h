// Groups the writes of one logical save (the options dialog's OK, the
// write-backs of the settings at start-up) into one locked read, edit and
// rename of the profile file, instead of one for every key.
//
// While a scope is open, the profile routines on that file read and edit one
// copy held in memory, under the file's profile lock, so that no other
// writer can come between them; the copy is written when the scope closes.
// Every key ends as it would after the same sequence of single writes, and
// each write returns what the single write would have returned (a write
// that needs to change the file fails when the file cannot be written).
// Scopes on the same file nest: the outermost one writes.
#pragma once

#include <string>

namespace platform {

class ProfileSaveScope {
 public:
  // fileName as for the profile routines.
  explicit ProfileSaveScope(const std::string& fileName);
  // Commits, when Commit has not been called.
  ~ProfileSaveScope();
  ProfileSaveScope(const ProfileSaveScope&) = delete;
  ProfileSaveScope& operator=(const ProfileSaveScope&) = delete;

  // Closes the scope: writes what changed (nothing when nothing did) and
  // releases the lock. False when the file could not be written, or a write
  // within the scope was refused for want of access or room (the 16 MiB and
  // line limits); *reason, when given, then says why. Later calls return
  // the first call's result.
  bool Commit(std::string* reason = nullptr);

 private:
  std::string failure_;  // before path_, which its initialiser may explain
  std::string path_;
  bool open_ = true;
  bool result_ = false;
};

}  // namespace platform
