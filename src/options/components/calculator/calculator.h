// The expression calculator behind every numeric field: a preparation pass
// that rewrites the typed text into a compact form, and a one-pass evaluator
// over that form with per-parenthesis accumulators.
#pragma once

#include <cstdint>
#include <string>

namespace components {

// Result codes of a calculation.
inline constexpr int32_t kCalcOk = 0;
inline constexpr int32_t kCalcBadText = -1;  // refused character or empty text
inline constexpr int32_t kCalcDivByZero = 1;
inline constexpr int32_t kCalcNegativePower = 2;  // negative base, fractional exponent
inline constexpr int32_t kCalcNegativeSqrt = 3;
inline constexpr int32_t kCalcBadLog = 4;  // logarithm of zero or a negative number
inline constexpr int32_t kCalcBadArcSine = 5;
inline constexpr int32_t kCalcBadArcCosine = 6;
inline constexpr int32_t kCalcBadTangent = 7;  // tangent of 90 degrees
inline constexpr int32_t kCalcBadExp = 8;      // exponent above 88 or below -88
inline constexpr int32_t kCalcNotFinite = 9;   // result infinite or not a number

// Longest text the calculator works on (also the typing limit of the edit
// box); longer text is code -1 and is left as it is.
inline constexpr int kCalcMaxText = 255;

// With prepare set: replaces text by its prepared form cut to maxLength,
// code is -1 when that form is empty, else 0; returns 0.
// With prepare clear: evaluates the prepared text with the variables x and y
// and returns its value (no character reads z); code is -1 for an empty
// text, else 0 or 1..9. After an error the value is 0.
double Calculate(std::string& text, int maxLength, bool prepare, double x, double y, double z,
                 int32_t& code);

// Prepares a copy of text and evaluates it with X = Y = Z = 0, as a numeric
// field does. code as above.
double CalculateExpression(const std::string& text, int32_t& code);

}  // namespace components
