// Numbers in text and back, never through the locale: "." is the decimal
// separator always. The one home of number formatting for every layer.
#pragma once

#include <string>
#include <string_view>

namespace shared {

// Digits with at most one ".", nothing else (no sign, no exponent), giving a
// finite value; false otherwise.
bool ParseDecimal(std::string_view text, double& value);

// The shortest text that reads back as the same double ("1.5", "-0.25",
// "100", "1e+30").
std::string FormatShortest(double value);

// What fixed notation does with a value that rounds to zero from below.
enum class TNegativeZero { kDrop, kKeep };

// Fixed notation with exactly decimals digits after the point, halves to
// even ("50.00", "4"); "-0.00" only with kKeep. Decimals are cut to 0..60.
std::string FormatFixed(double value, int decimals,
                        TNegativeZero negativeZero = TNegativeZero::kDrop);

// Fixed notation with at most decimals digits, without trailing zeros or a
// trailing point, and without the sign of a zero: numbers for people to
// read ("12.7", "0.0254", "3", never "12.699999809265137").
inline constexpr int kReadableDecimals = 4;
std::string FormatReadable(double value, int decimals = kReadableDecimals);

// Shortest general decimal form with up to 15 significant digits: fixed
// for magnitudes from 0.0001 below 1E15, otherwise scientific with "E" and
// an exponent without "+" or leading zeros (0.001, 25, 1E-7, 1.5E20); a
// negative zero is 0; "INF", "-INF", "NAN".
std::string FormatGeneral(double value);

}  // namespace shared
