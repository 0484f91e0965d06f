#include "platform/core/profile_save_scope.h"

#include "platform/core/profile_store.h"

namespace platform {

ProfileSaveScope::ProfileSaveScope(const std::string& fileName)
    : path_(StoredFileOf(fileName, &failure_)) {
  if (path_.empty()) return;
  PrepareWindowsDirectory(fileName, path_);
  OpenSaveGroup(path_);
}

ProfileSaveScope::~ProfileSaveScope() { Commit(); }

bool ProfileSaveScope::Commit(std::string* reason) {
  if (open_) {
    open_ = false;
    result_ = !path_.empty() && CloseSaveGroup(path_, &failure_);
  }
  return result_ || TellFailure(reason, failure_);
}

}  // namespace platform
