// Number text of the settings file: the 4-significant-digit write format and
// the strict read of a decimal real. Both use "." whatever the locale.
#pragma once

#include <optional>
#include <string>

namespace shared {

// General format with 4 significant digits, a fifth digit of 5 or more
// rounding up: 25.4, 1235, 1200, 0.0001, 1.235E4, 1.234E-5, 1E5.
std::string FormatSettingNumber(double value);

// Parses blanks, an optional sign, digits with at most one ".", an optional
// exponent, and nothing after; nullopt when the text is not such a number or
// lies beyond the range of a double.
std::optional<double> ParseSettingNumber(const std::string& text);

}  // namespace shared
