// Reading our ".lan" language files (format described in docs/language-files.md).
//
// A language file is UTF-8 text whose first line is kLanguageFileSignature.
// Sections "[ComponentKey:Language]" hold lines "Object.Property = value" with
// the properties Caption, Text, Hint and Items. Reading is bounded: a file
// larger than kMaxLanguageFileBytes, or with a line longer than
// kMaxLanguageLineBytes, is refused as a whole, so a huge or damaged file can
// neither exhaust memory nor leave a half-read translation behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kLanguageFileSignature[] = "TorvixLanguageFile 1";
inline constexpr std::size_t kMaxLanguageFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxLanguageLineBytes = 4096;

enum class TTranslatedProperty { Caption, Text, Hint, Items };

// One translated property of one object, values in UTF-8.
struct TTranslation {
  std::string objectName;
  TTranslatedProperty property = TTranslatedProperty::Caption;
  std::string text;                // Caption, Text, Hint
  std::vector<std::string> items;  // Items
};

struct TLanguageTranslations {
  std::string language;
  std::vector<TTranslation> entries;  // in file order; a later line wins
};

struct TLanguageFileContents {
  // Every language named in a section header, in order of first appearance.
  std::vector<std::string> languages;
  // The sections of the requested component key, one per language that has one.
  std::vector<TLanguageTranslations> translations;
};

// Reads the whole file into text when it exists, is an ordinary file and is
// at most kMaxLanguageFileBytes long. False otherwise. The name is a
// system-style name ("\" separators, any letter case).
bool ReadLanguageFileText(const std::string& fileName, std::string& text);

// True when text starts (after an optional UTF-8 byte-order mark) with the
// signature line.
bool HasLanguageSignature(const std::string& text);

// Parses text for the given component key (an empty key collects only the
// language list). False when the signature is missing or a line is too long;
// malformed lines are skipped (see the format description).
bool ParseLanguageText(const std::string& text, const std::string& componentKey,
                       TLanguageFileContents& contents);

}  // namespace platform
