#include "platform/core/profile_store.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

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
  // Why nothing can be written (no lock, no temporary file), or empty; the
  // group's writes then fail as single writes would.
  std::string cannotWrite;
  // Why the first refused write of the group was refused, or empty.
  std::string refusal;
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

// Applies one write to parse; a refusal leaves parse as it was and says why.
EditResult Edit(ProfileParse& parse, const std::string& section, const std::string& key,
                const std::string& value, std::string& refusal) {
  if (parse.state == ProfileFileState::kUnreadable) {
    refusal = parse.failure;
    return EditResult::kRefused;
  }
  if (!parse.text) parse.text = std::make_unique<ProfileText>(std::string());
  switch (parse.text->Set(section, key, value, kLimits)) {
    case ProfileText::SetResult::kChanged:
      return EditResult::kChanged;
    case ProfileText::SetResult::kUnchanged:
      return EditResult::kUnchanged;
    case ProfileText::SetResult::kTooLarge:
      break;
  }
  refusal = kNotAProfileFile;
  return EditResult::kRefused;
}

// True when writing value would leave the text as it is: the key holds it already.
bool HoldsAlready(const ProfileParse& parse, const std::string& section, const std::string& key,
                  const std::string& value) {
  std::string current;
  return parse.text && parse.text->Find(section, key, current) && current == value;
}

// Writes the parse and, when that succeeded, keeps it as the text the file
// now holds, so that the next read of the file need not parse it again.
bool WriteParse(Store& store, const std::string& path, ProfileParse parse,
                ProfileReplacement& replacement, std::string* reason) {
  if (!replacement.Ready()) return TellFailure(reason, replacement.Failure());
  if (!replacement.Commit(parse.text->Text(), parse.state == ProfileFileState::kRead))
    return TellFailure(reason, replacement.Failure());
  parse.state = ProfileFileState::kRead;
  parse.settled = false;
  store.cache.Keep(path, std::move(parse));
  return true;
}

bool StoreInGroup(SaveGroup& group, const std::string& section, const std::string& key,
                  const std::string& value, std::string* reason) {
  std::string refusal;
  EditResult result = EditResult::kRefused;
  if (group.cannotWrite.empty()) {
    result = Edit(group.parse, section, key, value, refusal);
  } else if (HoldsAlready(group.parse, section, key, value)) {
    result = EditResult::kUnchanged;
  } else {
    refusal = group.cannotWrite;
  }
  if (result == EditResult::kChanged) group.changed = true;
  if (result != EditResult::kRefused) return true;
  if (group.refusal.empty()) group.refusal = refusal;
  return TellFailure(reason, std::move(refusal));
}

}  // namespace

bool TellFailure(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

std::string StoredFileOf(const std::string& fileName, std::string* reason) {
  namespace fs = std::filesystem;
  const std::string path = ResolveProfileFileName(fileName);
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path target = fs::canonical(path, ec);
  if (!ec) return target.string();
  TellFailure(reason, ec.message());
  return std::string();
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

bool StoredSectionExists(const std::string& path, const std::string& section) {
  if (path.empty()) return false;
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  const SaveGroup* group = store.Group(path);
  const ProfileParse& parse = group ? group->parse : store.cache.Current(path);
  return parse.text && parse.text->HasSection(section);
}

bool StoreValue(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value, std::string* reason) {
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  if (SaveGroup* group = store.Group(path))
    return StoreInGroup(*group, section, key, value, reason);
  const ProfileLock lock(path);
  ProfileParse parse = store.cache.Take(path);
  if (!lock.Held()) {
    const bool holds = HoldsAlready(parse, section, key, value);
    store.cache.Keep(path, std::move(parse));
    return holds || TellFailure(reason, lock.Failure());
  }
  std::string refusal;
  const EditResult result = Edit(parse, section, key, value, refusal);
  if (result != EditResult::kChanged) {
    // The parse is unchanged, or the refused edit left it as it was.
    store.cache.Keep(path, std::move(parse));
    return result == EditResult::kUnchanged || TellFailure(reason, std::move(refusal));
  }
  ProfileReplacement replacement(path);
  return WriteParse(store, path, std::move(parse), replacement, reason);
}

void OpenSaveGroup(const std::string& path) {
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  if (SaveGroup* group = store.Group(path)) {
    ++group->depth;
    return;
  }
  auto group = std::make_unique<SaveGroup>(path);
  group->parse = store.cache.Take(path);
  if (!group->lock.Held()) {
    group->cannotWrite = group->lock.Failure();
  } else {
    group->replacement = std::make_unique<ProfileReplacement>(path);
    if (!group->replacement->Ready()) group->cannotWrite = group->replacement->Failure();
  }
  store.groups.emplace(path, std::move(group));
}

bool CloseSaveGroup(const std::string& path, std::string* reason) {
  Store& store = TheStore();
  const std::lock_guard<std::mutex> guard(store.mutex);
  const auto found = store.groups.find(path);
  if (found == store.groups.end()) return TellFailure(reason, "no save is open for " + path);
  SaveGroup& open = *found->second;
  if (--open.depth > 0) return open.refusal.empty() || TellFailure(reason, open.refusal);
  const std::unique_ptr<SaveGroup> group = std::move(found->second);
  store.groups.erase(found);
  bool written = true;
  if (group->changed) {
    written = WriteParse(store, path, std::move(group->parse), *group->replacement, reason);
  } else {
    store.cache.Keep(path, std::move(group->parse));
  }
  if (!group->refusal.empty()) return TellFailure(reason, group->refusal);
  return written;
}

}  // namespace platform
