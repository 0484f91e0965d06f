#include "platform/core/profile_save_scope.h"

#include "platform/core/profile_store.h"

namespace platform {

ProfileSaveScope::ProfileSaveScope(const std::string& fileName)
    : path_(StoredFileOf(fileName)) {
  PrepareWindowsDirectory(fileName, path_);
  OpenSaveGroup(path_);
}

ProfileSaveScope::~ProfileSaveScope() { Commit(); }

bool ProfileSaveScope::Commit() {
  if (open_) {
    open_ = false;
    result_ = CloseSaveGroup(path_);
  }
  return result_;
}

}  // namespace platform
