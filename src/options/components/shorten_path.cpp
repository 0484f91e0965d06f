#include "options/components/shorten_path.h"

#include <vector>

namespace components {
namespace {

std::vector<std::string> Split(const std::string& path, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = path.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(path.substr(start));
      return parts;
    }
    parts.push_back(path.substr(start, at - start));
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined.push_back(separator);
    joined += parts[i];
  }
  return joined;
}

}  // namespace

std::string ShortenPath(const std::string& path, char separator, size_t limit) {
  if (path.size() <= limit) return path;
  std::vector<std::string> parts = Split(path, separator);
  if (parts.size() <= 2) return path;
  parts[1] = "...";
  std::string shortened = Join(parts, separator);
  while (shortened.size() > limit && parts.size() > 3) {
    parts.erase(parts.begin() + 2);
    shortened = Join(parts, separator);
  }
  return shortened;
}

}  // namespace components
