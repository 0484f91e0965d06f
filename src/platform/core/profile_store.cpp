#include "platform/core/profile_store.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/profile_cache.h"
#include "platform/core/profile_file.h"
#include "platform/core/profile_lock.h"
#include "platform/core/profile_replacement.h"

namespace platform {

namespace {

constexpr ProfileTextLimits kLimits{kProfileFileMax, kProfileLinesMax};

// The writes of one logical save: one lock, one parse, one rename.
struct SaveGroup {
  explicit SaveGroup(const std::string& path) : lock(path) {}

  ProfileLock lock;
  ProfileParse parse;  // the pending text
  std::unique_ptr<ProfileReplacement> replacement;
  int depth = 1;
  bool changed = false;
  // Set when nothing can be written (no lock, no temporary file); the
  // group's writes then fail as single writes would.
  bool cannotWrite = false;
  // Set when a write of the group was refused.
  bool refused = false;
};

struct Store {
  std::mutex mutex;
  ProfileParseCache cache;
  std::map<std::string, std::unique_ptr<SaveGroup>> groups;

  SaveGroup* Group(const std::string& path) {
    const auto found = groups.find(path);
    return found == groups.end() ? nullptr : found->second.get();
  }
};

Store& TheStore() {
  // Built on first use, so that a module initialiser may already read settings.
  static Store store;
  return store;
}

enum class EditResult { kRefused, kUnchanged, kChanged };

EditResult Edit(ProfileParse& parse, const std::string& section, const std::string& key,
                const std::string& value) {
  if (parse.state == ProfileFileState::kUnreadable) return EditResult::kRefused;
  if (!parse.text) parse.text = std::make_unique<ProfileText>(std::string());
  switch (parse.text->Set(section, key, value, kLimits)) {
    case ProfileText::SetResult::kChanged:
      return EditResult::kChanged;
    case ProfileText::SetResult::kUnchanged:
      return EditResult::kUnchanged;
    case ProfileText::SetResult::kTooLarge:
      break;
  }
  return EditResult::kRefused;
}

// True when writing value would leave the text as it is: the key holds it already.
bool HoldsAlready(const ProfileParse& parse, const std::string& section, const std::string& key,
                  const std::string& value) {
  std::string current;
  return parse.text && parse.text->Find(section, key, current) && current == value;
}

bool WriteParse(const ProfileParse& parse, ProfileReplacement& replacement) {
  return replacement.Commit(parse.text->Text(), parse.state == ProfileFileState::kRead);
}

}  // namespace

std::string StoredFileOf(const std::string& fileName) {
  namespace fs = std::filesystem;
  const std::string path = ResolveProfileFileName(fileName);
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path target = fs::canonical(path, ec);
  return ec ? std::string() : target.string();
}

void PrepareWindowsDirectory(const std::string& fileName, const std::string& path) {
  namespace fs = std::filesystem;
  if (fileName.find_first_of("/\\") != std::string::npos) return;
  const fs::path directory = fs::path(path).parent_path();
  std::error_code ec;
  if (!directory.empty() && !fs::exists(directory, ec)) fs::create_directories(directory, ec);
}

std::optional<std::string> LookUpStoredValue(const std::string& path, const std::string& section,
                                             const std::string& key) {
  if (path.empty()) return std::nullopt;
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  const SaveGroup* group = store.Group(path);
  const ProfileParse& parse = group ? group->parse : store.cache.Current(path);
  std::string value;
  if (!parse.text || !parse.text->Find(section, key, value)) return std::nullopt;
  return value;
}

bool StoreValue(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
  if (path.empty()) return false;
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  if (SaveGroup* group = store.Group(path)) {
    EditResult result = EditResult::kRefused;
    if (!group->cannotWrite) {
      result = Edit(group->parse, section, key, value);
    } else if (HoldsAlready(group->parse, section, key, value)) {
      result = EditResult::kUnchanged;
    }
    if (result == EditResult::kChanged) group->changed = true;
    if (result == EditResult::kRefused) group->refused = true;
    return result != EditResult::kRefused;
  }
  const ProfileLock lock(path);
  ProfileParse parse = store.cache.Take(path);
  if (!lock.Held()) {
    const bool holds = HoldsAlready(parse, section, key, value);
    store.cache.Keep(path, std::move(parse));
    return holds;
  }
  const EditResult result = Edit(parse, section, key, value);
  if (result != EditResult::kChanged) {
    // The parse is unchanged, or the refused edit left it as it was.
    store.cache.Keep(path, std::move(parse));
    return result == EditResult::kUnchanged;
  }
  ProfileReplacement replacement(path);
  return WriteParse(parse, replacement);
}

void OpenSaveGroup(const std::string& path) {
  if (path.empty()) return;
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  if (SaveGroup* group = store.Group(path)) {
    ++group->depth;
    return;
  }
  auto group = std::make_unique<SaveGroup>(path);
  group->parse = store.cache.Take(path);
  if (group->lock.Held()) group->replacement = std::make_unique<ProfileReplacement>(path);
  group->cannotWrite = !group->replacement || !group->replacement->Ready();
  store.groups.emplace(path, std::move(group));
}

bool CloseSaveGroup(const std::string& path) {
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  const auto found = store.groups.find(path);
  if (found == store.groups.end()) return false;
  if (--found->second->depth > 0) return !found->second->refused;
  const std::unique_ptr<SaveGroup> group = std::move(found->second);
  store.groups.erase(found);
  if (!group->changed) {
    store.cache.Keep(path, std::move(group->parse));
    return !group->refused;
  }
  return WriteParse(group->parse, *group->replacement) && !group->refused;
}

}  // namespace platform
