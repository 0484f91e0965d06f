/*
 * Shortens a path to a character limit by splitting it at the separator, putting "..." for the
 * second part and rejoining the parts after each further one is dropped.
 */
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

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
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
  if (CharacterCount(path) <= limit) return path;
  std::vector<std::string> parts = Split(path, separator);
  if (parts.size() <= 2) return path;
  parts[1] = "...";
  std::string shortened = Join(parts, separator);
  // For "C:/one/two/three/x.nc" and a limit of 14, the length is still 21 with "..." in place;
  // dropping "two" gives 17, and dropping "three" gives "C:/.../x.nc" with 11. The result can
  // still exceed the limit, since the last part is never cut.
  while (CharacterCount(shortened) > limit && parts.size() > 3) {
    parts.erase(parts.begin() + 2);
    shortened = Join(parts, separator);
  }
  return shortened;
}

}  // namespace components
