#include "platform/core/profile_file.h"

#include <algorithm>
#include <limits>

#include "platform/core/file_names.h"
#include "platform/core/profile_store.h"
#include "platform/core/windows_dir.h"

namespace platform {

namespace {

bool IsBareName(const std::string& fileName) {
  return fileName.find_first_of("/\\") == std::string::npos;
}

bool BreaksLines(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string CutValue(const std::string& value) {
  std::string cut = value.substr(0, value.find('\0'));
  if (cut.size() > kProfileValueMax) cut.resize(kProfileValueMax);
  return cut;
}

}  // namespace

std::string ResolveProfileFileName(const std::string& fileName) {
  if (IsBareName(fileName)) return NativePath(JoinFileName(WindowsDirectory(), fileName));
  return NativePath(fileName);
}

std::optional<std::string> FindProfileString(const std::string& section, const std::string& key,
                                             const std::string& fileName) {
  const std::optional<std::string> value = LookUpStoredValue(StoredFileOf(fileName), section, key);
  if (!value) return std::nullopt;
  return CutValue(*value);
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, const std::string& fileName) {
  return FindProfileString(section, key, fileName).value_or(CutValue(defaultValue));
}

bool HasProfileSection(const std::string& section, const std::string& fileName) {
  return StoredSectionExists(StoredFileOf(fileName), section);
}

int32_t GetProfileInt(const std::string& section, const std::string& key, int32_t defaultValue,
                      const std::string& fileName) {
  const std::optional<std::string> value = FindProfileString(section, key, fileName);
  if (!value) return defaultValue;
  const std::string& text = *value;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::clamp<int64_t>(signedValue, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool IsValidProfileEntry(const std::string& section, const std::string& key,
                         const std::string& value) {
  if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value)) return false;
  if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) {
    return false;
  }
  // Names are written without their surrounding blanks; a key line must not
  // read as a comment or a section header.
  const std::size_t sectionStart = section.find_first_not_of(" \t");
  const std::size_t keyStart = key.find_first_not_of(" \t");
  if (sectionStart == std::string::npos || keyStart == std::string::npos) return false;
  return key[keyStart] != ';' && key[keyStart] != '[';
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName) {
  return WriteProfileString(section, key, value, fileName, nullptr);
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName,
                        std::string* reason) {
  if (fileName.empty()) return TellFailure(reason, "no file name");
  if (!IsValidProfileEntry(section, key, value)) {
    return TellFailure(reason, "the key or its value would break the lines of the file");
  }
  const std::string path = StoredFileOf(fileName, reason);
  if (path.empty()) return false;
  PrepareWindowsDirectory(fileName, path);
  return StoreValue(path, section, key, value, reason);
}

}  // namespace platform
