#include "platform/core/profile_save_scope.h"

#include "platform/core/profile_store.h"

namespace platform {

namespace {

// As for the profile routines, no file name names no file: such a scope
// groups nothing.
std::string GroupedFileOf(const std::string& fileName, std::string* reason) {
  if (fileName.empty()) {
    TellFailure(reason, "no file name");
    return std::string();
  }
  return StoredFileOf(fileName, reason);
}

}  // namespace

ProfileSaveScope::ProfileSaveScope(const std::string& fileName)
    : path_(GroupedFileOf(fileName, &failure_)) {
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
