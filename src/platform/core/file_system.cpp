#include "platform/core/file_system.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/file_names.h"

namespace platform {

namespace fs = std::filesystem;

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(NativePath(name), ec);
}

bool DirectoryExists(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  return fs::is_directory(NativePath(name), ec);
}

bool CreateDirectory(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = NativePath(name);
  std::error_code ec;
  fs::create_directory(path, ec);
  return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = NativePath(name);
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool DeleteFile(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = NativePath(name);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec)) &&
      !fs::is_symlink(fs::symlink_status(path, ec))) {
    return false;
  }
  return fs::remove(path, ec);
}

std::string GetCurrentDirectory() {
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  return ec ? std::string() : current.string();
}

bool SetCurrentDirectory(const std::string& name) {
  if (name.empty()) return false;
  return ::chdir(NativePath(name).c_str()) == 0;
}

}  // namespace platform
