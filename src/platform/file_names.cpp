#include "platform/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir that matches component case-insensitively, first in byte
// order so that the choice does not depend on the directory's own order.
bool FindEntryIgnoringCase(const std::string& dir, const std::string& component,
                           std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(d)) {
    std::string entryName = entry->d_name;
    if (SameNameIgnoringCase(entryName, component)) matches.push_back(entryName);
  }
  ::closedir(d);
  if (matches.empty()) return false;
  found = *std::min_element(matches.begin(), matches.end());
  return true;
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string NativePath(const std::string& name) {
  // Split into components; empty components (doubled separators) vanish.
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
  std::vector<std::string> components;
  std::string current;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) components.push_back(current);

  std::string path = absolute ? "/" : "";
  auto append = [&path](const std::string& component) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += component;
  };
  std::string spelled = path;
  for (const std::string& c : components) {
    if (!spelled.empty() && spelled.back() != '/') spelled += '/';
    spelled += c;
  }
  if (components.empty() || Exists(spelled)) return spelled.empty() ? name : spelled;

  bool matching = true;
  for (const std::string& component : components) {
    if (matching && component != "." && component != "..") {
      std::string candidate = path;
      if (!candidate.empty() && candidate.back() != '/') candidate += '/';
      candidate += component;
      std::string found;
      if (!Exists(candidate)) {
        if (FindEntryIgnoringCase(path, component, found)) {
          append(found);
          continue;
        }
        matching = false;
      }
    }
    append(component);
  }
  return path;
}

std::string JoinFileName(const std::string& dir, const std::string& name) {
  return dir + "\\" + name;
}

}  // namespace platform
