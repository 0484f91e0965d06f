// Case folding of ASCII letters, the one rule behind every case-insensitive
// name, key and keyword: only A-Z and a-z change, every other byte (UTF-8
// sequences included) stays as it is, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLowerCase(std::string text);
std::string AsciiUpperCase(std::string text);

// True when a and b are equal once their ASCII letters are folded.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
