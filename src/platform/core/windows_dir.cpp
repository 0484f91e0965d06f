#include "platform/core/windows_dir.h"

#include <cstdlib>

namespace platform {

namespace {

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string WindowsDirectory() {
  std::string dir = NonEmptyEnv("WINDIR");
  if (dir.empty()) dir = NonEmptyEnv("XDG_CONFIG_HOME");
  if (dir.empty()) {
    const std::string home = NonEmptyEnv("HOME");
    dir = (home.empty() ? std::string(".") : WithoutTrailingSeparators(home)) + "/.config";
  }
  return WithoutTrailingSeparators(dir);
}

}  // namespace platform
