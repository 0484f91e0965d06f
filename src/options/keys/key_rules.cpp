#include "options/keys/key_rules.h"

#include "platform/core/ascii_case.h"

namespace options {

namespace {

bool IsNonEmptyPartOf(const std::string& part, const std::string& word) {
  return !part.empty() && word.find(part) != std::string::npos;
}

}  // namespace

bool YesTest(const std::string& value) {
  return platform::AsciiUpperCase(value).find("YES") != std::string::npos;
}

bool YTest(const std::string& value) {
  return !value.empty() && platform::AsciiUpper(value[0]) == 'Y';
}

bool StartsWithCapitalY(const std::string& value) { return !value.empty() && value[0] == 'Y'; }

int KerningIndex(const std::string& value) {
  const std::string lowered = platform::AsciiLowerCase(value);
  // The parts of "constant" are tried first, so "t" selects Constant.
  if (IsNonEmptyPartOf(lowered, "constant")) return 2;
  if (IsNonEmptyPartOf(lowered, "width")) return 1;
  return 0;
}

const char* KerningText(int index) {
  switch (index) {
    case 1:
      return "Width";
    case 2:
      return "Constant";
    default:
      return "Kern";
  }
}

bool IsFileSend(const std::string& value) {
  return platform::AsciiUpperCase(value).find("FILE") != std::string::npos;
}

std::string HoldTo(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes so that no character is cut in two.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace options
