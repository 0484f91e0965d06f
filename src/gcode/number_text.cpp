#include "gcode/number_text.h"

#include <charconv>
#include <cmath>

namespace gcode {

namespace {
constexpr int kReadableDecimals = 4;
}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

std::string FormatNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return FormatNumber(value);
  return std::string(buffer, result.ptr);
}

std::string FormatReadable(double value) {
  if (!std::isfinite(value)) return FormatNumber(value);
  std::string text = FormatFixed(value, kReadableDecimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace gcode
