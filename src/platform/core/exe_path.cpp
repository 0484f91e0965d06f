#include "platform/core/exe_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/core/file_system.h"

namespace platform {

std::string ExePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "./";
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

namespace {

constexpr std::string_view kExePathMarker = "%EXEPath%";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

}  // namespace

std::string ModulePath() {
  Dl_info info{};
  // Any address inside this library names it; dli_fname is the path it was
  // loaded by (the program's own for code linked into the program).
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr ||
      *info.dli_fname == '\0')
    return "./";
  std::vector<char> resolved(4096);
  if (::realpath(info.dli_fname, resolved.data()) == nullptr) return DirectoryOf(info.dli_fname);
  return DirectoryOf(resolved.data());
}

std::string FindBesideProgramOrLibrary(const std::string& fileName) {
  if (!std::string_view(fileName).starts_with(kExePathMarker)) return ExpandExePath(fileName);
  const std::string rest = fileName.substr(kExePathMarker.size());
  const std::string besideProgram = ExePath() + rest;
  if (FileExists(besideProgram)) return besideProgram;
  const std::string besideLibrary = ModulePath() + rest;
  if (FileExists(besideLibrary)) return besideLibrary;
  return besideProgram;
}

std::string ExpandExePath(const std::string& text) {
  static const std::string kMarker = "%EXEPath%";
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(kMarker); at != std::string::npos;
       at = text.find(kMarker, from)) {
    result.append(text, from, at - from);
    result += ExePath();
    from = at + kMarker.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

}  // namespace platform
