// fuzz_profile: the settings file parser on arbitrary text. Parsing and
// writing back unchanged keeps every byte; a key set through the parser is
// found again, also after the text is parsed anew; keys already there keep
// their values; an edit beyond the size limits changes nothing.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/core/profile_text.h"

namespace {

// A section and key name taken from the start of the input, so that the
// fuzzer can aim a write at keys the file holds. Names hold no line break,
// bracket or "=", and are trimmed by the parser anyway.
std::string NameFrom(const std::string& text, size_t from, size_t length) {
  std::string name;
  for (size_t i = from; i < text.size() && name.size() < length; ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  }
  return name.empty() ? "Key" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::ProfileText unchanged(text);
  fuzz::Require(unchanged.Text() == text, "text parsed and written back unchanged differs");

  const std::string section = NameFrom(text, 0, 8), key = NameFrom(text, 8, 8);
  const std::string otherSection = "FuzzOther", otherKey = "Other";
  std::string before;
  const bool otherWasThere = unchanged.Find(otherSection, otherKey, before);

  // Limits a little above the text's own size and line count, taken from
  // the input, so that some edits are refused for size.
  const size_t slack = size > 0 ? data[0] : 0;
  const platform::ProfileTextLimits limits{unchanged.Bytes() + slack % 64,
                                           unchanged.LineCount() + slack % 4};
  fuzz::Require(unchanged.Bytes() == text.size(), "the byte count differs from the text");

  platform::ProfileText edited(text);
  const platform::ProfileText::SetResult result = edited.Set(section, key, "written value", limits);
  if (result == platform::ProfileText::SetResult::kTooLarge) {
    fuzz::Require(edited.Text() == text, "an edit refused for size changed the text");
    return 0;
  }
  fuzz::Require(edited.Bytes() == edited.Text().size(),
                "the byte count differs from the edited text");
  fuzz::Require(edited.Bytes() <= limits.bytes && edited.LineCount() <= limits.lines,
                "an edit left the text beyond its limits");
  std::string value;
  fuzz::Require(edited.Find(section, key, value) && value == "written value",
                "a set key is not found");
  const platform::ProfileText reread(edited.Text());
  value.clear();
  fuzz::Require(reread.Find(section, key, value) && value == "written value",
                "a set key is lost when the text is read again");
  if (section != otherSection || key != otherKey) {
    std::string after;
    const bool otherIsThere = reread.Find(otherSection, otherKey, after);
    fuzz::Require(otherIsThere == otherWasThere && after == before,
                  "setting one key changed another");
  }
  return 0;
}
