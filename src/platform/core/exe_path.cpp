#include "platform/core/exe_path.h"

#include <unistd.h>

#include <vector>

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
