#include "options/key_rules.h"

namespace options {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upperCased(const std::string& value) {
  std::string out = value;
  for (char& c : out) c = upper(c);
  return out;
}

bool IsNonEmptyPartOf(const std::string& part, const std::string& word) {
  return !part.empty() && word.find(part) != std::string::npos;
}

}  // namespace

bool YesTest(const std::string& value) { return upperCased(value).find("YES") != std::string::npos; }

bool YTest(const std::string& value) { return !value.empty() && upper(value[0]) == 'Y'; }

bool StartsWithCapitalY(const std::string& value) { return !value.empty() && value[0] == 'Y'; }

int KerningIndex(const std::string& value) {
  std::string lowered = value;
  for (char& c : lowered) c = lower(c);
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

bool IsFileSend(const std::string& value) { return upperCased(value).find("FILE") != std::string::npos; }

bool IsInchUnits(const std::string& value) { return upperCased(value).find("IN") != std::string::npos; }

std::string HoldTo(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes so that no character is cut in two.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace options
