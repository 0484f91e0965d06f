// Numbers in text without the locale: "." is the decimal separator always.
#pragma once

#include <string>
#include <string_view>

namespace gcode {

// Digits with at most one ".", nothing else; false otherwise.
bool ParseDecimal(std::string_view text, double& value);
// Shortest text that reads back as the same double ("1.5", "-0.25", "100").
std::string FormatNumber(double value);
// A number for reading: at most 4 decimals, no trailing zeros and no
// float noise ("12.7" for 12.699999809265137, "0" for -0.00001).
std::string FormatReadable(double value);
// Fixed notation with the given number of decimals ("12.500").
std::string FormatFixed(double value, int decimals);

}  // namespace gcode
