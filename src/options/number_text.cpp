/*
 * Turns doubles into decimal text with std::to_chars, which takes no account of the locale.
 * FormatGeneral lets it produce the digits and the exponent, then places the point itself;
 * FormatFixed takes its fixed-point text as it comes and falls back on FormatGeneral when that
 * text does not fit the buffer.
 */
#include "options/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace options {

namespace {

constexpr int kGeneralDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatGeneral(double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return "0";
  }
  // d.dddddddddddddde[+-]x, correctly rounded to 15 significant digits.
  char buffer[64];
  // Only the magnitude is formatted, so the sign is added in one place below. One leading digit
  // plus 14 decimals make 15.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, kGeneralDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (IsDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // For 0.001 the digits are "1" and the exponent is -3, which puts two zeros between "0." and the
  // digit.
  const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

  std::string out = value < 0 ? "-" : "";
  if (exponent >= -4 && exponent < kGeneralDigits) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      // 1500 has the digits "15" and the exponent 3: four integer places, so two zeros are
      // appended.
      const auto intDigits = static_cast<std::size_t>(exponent + 1);
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += 'E';
  out += std::to_string(exponent);
  return out;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];
  // Adding zero turns a negative zero into a positive one.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0,
                                    std::chars_format::fixed, decimals);
  // The largest double has 309 integer digits, so just a long run of decimals can overflow the
  // buffer.
  if (result.ec != std::errc()) return FormatGeneral(value);
  std::string out(buffer, result.ptr);
  // A negative value that rounds to zero is written as zero.
  if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

}  // namespace options
