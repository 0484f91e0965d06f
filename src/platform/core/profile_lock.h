// The advisory lock (flock) that every writer of a profile file holds across
// its read, edit and rename, so that concurrent writers, in this process or in
// others, lose nothing. It is taken on a companion file, the profile file's
// name followed by ".lock" (the name cut short to fit the length limit of a
// file name): the profile file itself is replaced by every write,
// so a lock on it would not outlive the first rename. The companion file stays
// when the lock is released; removing it would let two writers lock different
// files of the same name.
//
// A lock that another program holds is waited for at most kLockWaitSeconds;
// the writer then fails with a reason that names the lock file, rather than
// hanging behind a stuck program.
#pragma once

#include <chrono>
#include <string>

namespace platform {

class ProfileLock {
 public:
  static constexpr int kLockWaitSeconds = 10;

  // Waits until the lock of the profile file at path is ours, at most wait;
  // Held() is false when the companion file cannot be opened or created or
  // the wait ran out.
  explicit ProfileLock(const std::string& path,
                       std::chrono::milliseconds wait = std::chrono::seconds(kLockWaitSeconds));
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why the lock is not held: the system's reason, or for a lock that another
  // program held too long, that and the lock file's name.
  std::string Failure() const;

  // The name of the companion lock file of the profile file at path.
  static std::string LockFileName(const std::string& path);

 private:
  std::string lockFile_;
  std::chrono::milliseconds wait_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
