#include "shared/setting_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace shared {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first 18 significant digits of value (> 0, finite), correctly rounded
// from its exact binary value, and the exponent e with value = 0.d1d2... × 10^e.
// Eighteen digits sit beyond a double's precision, so rounding them to four
// rounds the value itself.
void LeadingDigits(double value, std::string& digits, int& e) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
  const std::string text(buffer, r.ptr);  // d[.ddd]e±xx
  const std::size_t exponentAt = text.find('e');
  digits.clear();
  for (std::size_t i = 0; i < exponentAt; ++i) {
    if (IsDigit(text[i])) digits += text[i];
  }
  int exponent = 0;
  std::from_chars(text.data() + exponentAt + (text[exponentAt + 1] == '+' ? 2 : 1),
                  text.data() + text.size(), exponent);
  e = exponent + 1;
}

// Rounds digits to four, a fifth digit of 5 or more rounding up, and drops
// trailing zeros.
void RoundToFourDigits(std::string& digits, int& e) {
  if (digits.size() > 4) {
    const bool up = digits[4] >= '5';
    digits.resize(4);
    if (up) {
      int i = 3;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i < 0) {
        digits = "1000";
        ++e;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string FormatSettingNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  std::string digits;
  int e = 0;
  LeadingDigits(std::fabs(value), digits, e);
  RoundToFourDigits(digits, e);

  std::string text = value < 0 ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (e >= -3 && e <= 4) {
    if (e > 0) {
      text.append(digits, 0, static_cast<std::size_t>(std::min(e, count)));
      if (count < e) text.append(static_cast<std::size_t>(e - count), '0');
      if (count > e) {
        text += '.';
        text.append(digits, static_cast<std::size_t>(e));
      }
    } else {
      text += "0.";
      text.append(static_cast<std::size_t>(-e), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (count > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += "E";
    if (e - 1 < 0) text += "-";
    text += std::to_string(std::abs(e - 1));
  }
  return text;
}

std::optional<double> ParseSettingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++mantissaDigits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += text[i];
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    number += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') number += '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) number += text[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const std::from_chars_result r =
      std::from_chars(number.data(), number.data() + number.size(), value);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace shared
