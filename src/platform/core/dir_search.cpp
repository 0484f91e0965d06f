#include "platform/core/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/core/ascii_case.h"
#include "platform/core/file_names.h"

namespace platform {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Greedy match that backtracks only to the last "*": linear in practice and
  // never exponential, whatever the pattern.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> FindFiles(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  std::string path = NativePath(dir.empty() ? std::string(".") : dir);
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return names;
  if (path.back() != '/') path += '/';
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !MatchesPattern(name, pattern)) continue;
    struct stat st;
    if (::stat((path + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

}  // namespace platform
