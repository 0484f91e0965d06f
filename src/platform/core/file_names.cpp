#include "platform/core/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::string Joined(const std::string& path, const std::string& component) {
  if (path.empty()) return component;
  return path.back() == '/' ? path + component : path + "/" + component;
}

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

std::string NativePath(const std::string& name) {
  // Components between separators; doubled separators give none.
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
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
  if (components.empty()) return absolute ? "/" : name;

  const std::string root = absolute ? "/" : "";
  std::string spelled = root;
  for (const std::string& component : components) spelled = Joined(spelled, component);
  if (Exists(spelled)) return spelled;

  // Look each missing component up until one has no match at all; the rest
  // then cannot exist and keeps its spelling.
  std::string path = root;
  bool lookingUp = true;
  for (const std::string& component : components) {
    const std::string candidate = Joined(path, component);
    std::string found;
    if (lookingUp && component != "." && component != ".." && !Exists(candidate)) {
      if (FindEntryIgnoringCase(path, component, found)) {
        path = Joined(path, found);
        continue;
      }
      lookingUp = false;
    }
    path = candidate;
  }
  return path;
}

std::string JoinFileName(const std::string& dir, const std::string& name) {
  return dir + "\\" + name;
}

}  // namespace platform
