// fuzz_language: the language file parser (.lan) on arbitrary text, for a
// component key and for the language list alone. Every translated section
// names a listed language; only the Items property has items.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/qt/language_file.h"

namespace {

void Parse(const std::string& text, const std::string& componentKey) {
  platform::TLanguageFileContents contents;
  const bool parsed = platform::ParseLanguageText(text, componentKey, contents);
  if (!parsed) return;
  fuzz::Require(platform::HasLanguageSignature(text), "a text without the signature is parsed");
  for (const platform::TLanguageTranslations& section : contents.translations) {
    fuzz::Require(std::find(contents.languages.begin(), contents.languages.end(),
                            section.language) != contents.languages.end(),
                  "a translated language is not in the language list");
    for (const platform::TTranslation& entry : section.entries)
      fuzz::Require(entry.property == platform::TTranslatedProperty::Items || entry.items.empty(),
                    "items on a property other than Items");
  }
  if (componentKey.empty())
    fuzz::Require(contents.translations.empty(), "translations without a key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Parse(text, "TTestFormMultLang1");
  Parse(text, "");
  return 0;
}
