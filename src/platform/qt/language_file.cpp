#include "platform/qt/language_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/core/ascii_case.h"
#include "platform/core/file_names.h"

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<TTranslatedProperty> PropertyNamed(std::string_view name) {
  if (SameNameIgnoringCase(name, "Caption")) return TTranslatedProperty::Caption;
  if (SameNameIgnoringCase(name, "Text")) return TTranslatedProperty::Text;
  if (SameNameIgnoringCase(name, "Hint")) return TTranslatedProperty::Hint;
  if (SameNameIgnoringCase(name, "Items")) return TTranslatedProperty::Items;
  return std::nullopt;
}

// Resolves the escapes \\ \n \t \s \| ; any other backslash stays as written.
std::string Unescape(std::string_view value) {
  std::string result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[i + 1];
      const char* replacement = next == '\\'  ? "\\"
                                : next == 'n' ? "\n"
                                : next == 't' ? "\t"
                                : next == 's' ? " "
                                : next == '|' ? "|"
                                              : nullptr;
      if (replacement != nullptr) {
        result += replacement;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

// Items are separated by bars that are not escaped; each item is trimmed
// before its escapes are resolved, so "\s" can keep a blank at its edge.
std::vector<std::string> SplitItems(std::string_view value) {
  if (value.empty()) return {};
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i + 1 < value.size() && value[i] == '\\') {
      ++i;  // an escape pair never ends an item
      continue;
    }
    if (i == value.size() || value[i] == '|') {
      items.push_back(Unescape(Trim(value.substr(start, i - start))));
      start = i + 1;
    }
  }
  return items;
}

struct TSectionHeader {
  std::string componentKey;
  std::string language;
};

// "[Key:Language]", both parts non-empty after trimming.
std::optional<TSectionHeader> ParseHeader(std::string_view line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view inner = line.substr(1, line.size() - 2);
  const std::size_t colon = inner.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(inner.substr(0, colon));
  const std::string_view language = Trim(inner.substr(colon + 1));
  if (key.empty() || language.empty()) return std::nullopt;
  return TSectionHeader{std::string(key), std::string(language)};
}

// "Object.Property = value"; the object name may not hold blanks.
std::optional<TTranslation> ParseEntry(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view target = Trim(line.substr(0, equals));
  const std::size_t dot = target.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view objectName = target.substr(0, dot);
  if (objectName.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  const auto property = PropertyNamed(target.substr(dot + 1));
  if (!property) return std::nullopt;
  TTranslation entry;
  entry.objectName = std::string(objectName);
  entry.property = *property;
  const std::string_view value = Trim(line.substr(equals + 1));
  if (entry.property == TTranslatedProperty::Items) {
    entry.items = SplitItems(value);
  } else {
    entry.text = Unescape(value);
  }
  return entry;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace

bool ReadLanguageFileText(const std::string& fileName, std::string& text) {
  const std::string path = NativePath(fileName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxLanguageFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read one byte more than allowed so that a file that grew is refused too.
  std::string buffer(kMaxLanguageFileBytes + 1, '\0');
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxLanguageFileBytes || in.bad()) return false;
  buffer.resize(got);
  text = std::move(buffer);
  return true;
}

bool HasLanguageSignature(const std::string& text) {
  std::string_view rest = WithoutByteOrderMark(text);
  const std::string_view firstLine = rest.substr(0, rest.find('\n'));
  const std::string_view withoutReturn = (!firstLine.empty() && firstLine.back() == '\r')
                                             ? firstLine.substr(0, firstLine.size() - 1)
                                             : firstLine;
  return Trim(withoutReturn) == kLanguageFileSignature;
}

bool ParseLanguageText(const std::string& text, const std::string& componentKey,
                       TLanguageFileContents& contents) {
  if (!HasLanguageSignature(text)) return false;
  TLanguageFileContents parsed;
  // Positions by language name, so that a file naming a great many languages
  // is still read in one pass.
  std::unordered_map<std::string, std::size_t> languageIndex;
  std::unordered_map<std::string, std::size_t> translationIndex;
  TLanguageTranslations* section = nullptr;  // the open section, when it is of componentKey
  std::string_view rest = WithoutByteOrderMark(text);
  bool firstLine = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.size() > kMaxLanguageLineBytes) return false;
    if (firstLine) {
      firstLine = false;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      section = nullptr;
      const auto header = ParseHeader(line);
      if (!header) continue;
      if (languageIndex.try_emplace(header->language, parsed.languages.size()).second)
        parsed.languages.push_back(header->language);
      if (componentKey.empty() || header->componentKey != componentKey) continue;
      auto& translations = parsed.translations;
      const auto [found, added] =
          translationIndex.try_emplace(header->language, translations.size());
      if (added) translations.push_back(TLanguageTranslations{header->language, {}});
      section = &translations[found->second];
      continue;
    }
    if (section == nullptr) continue;
    if (auto entry = ParseEntry(line)) section->entries.push_back(std::move(*entry));
  }
  contents = std::move(parsed);
  return true;
}

}  // namespace platform
