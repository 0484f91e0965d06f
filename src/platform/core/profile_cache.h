// Parses of profile files, read once and reused while the file is unchanged,
// so that a run of reads costs one parse instead of one per key.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/core/profile_text.h"

namespace platform {

enum class ProfileFileState { kMissing, kRead, kUnreadable };

// What tells one version of a file from the next. Every write changes the
// change time and most change the size or the inode; what can slip through
// is a write within the same tick of the file system's clock, with the same
// size (in place, or through a rename that reuses a freed inode number).
struct ProfileFileSignature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

bool SameSignature(const ProfileFileSignature& a, const ProfileFileSignature& b);
ProfileFileSignature SignatureOf(const struct stat& status);

// True when a parse of the file version with this signature, read with the
// clock at readTime or later, can be trusted for as long as the signature
// stays the same: both time stamps lie far enough before readTime that any
// later write gets a later stamp. Stamps in whole seconds (file systems with
// a coarse clock) need two seconds; finer ones a few ticks of the kernel's
// clock. In doubt the file is read again.
bool ParseIsSettled(const ProfileFileSignature& signature, const timespec& readTime);

// One version of a file as read.
struct ProfileParse {
  ProfileFileState state = ProfileFileState::kMissing;
  std::unique_ptr<ProfileText> text;  // set when state is kRead
  std::string failure;                // why, when state is kUnreadable
  ProfileFileSignature signature;
  bool settled = false;
};

// Reads and parses the file at path: an ordinary file of at most
// kProfileFileMax bytes and kProfileLinesMax lines; anything else (a
// directory, a device, a larger file) is kUnreadable and is never opened
// for longer than it takes to tell. When the bytes read are those of the
// text of reusable (a parse that may be stale: the one just written, or one
// too recent to trust), that text is taken over instead of parsing anew.
ProfileParse LoadProfile(const std::string& path, ProfileParse* reusable = nullptr);

// Keeps the last parse of one file.
class ProfileParseCache {
 public:
  // The parse of path: the one kept when the file is unchanged, else a
  // fresh one, which is kept in its place.
  const ProfileParse& Current(const std::string& path);
  // The same parse, handed over to the caller; nothing is kept.
  ProfileParse Take(const std::string& path);
  // Keeps parse, a parse of path taken and left unchanged, or the parse of
  // what was just written to path (not trusted without a read, but its
  // text is reused when the file still holds it).
  void Keep(const std::string& path, ProfileParse parse);

 private:
  bool StillValid(const std::string& path) const;

  std::string path_;
  ProfileParse parse_;
};

}  // namespace platform
