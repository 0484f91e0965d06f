// Number texts of the option keys, independent of the locale.
#pragma once

#include <cstdint>
#include <string>

#include "shared/numerics.h"

namespace options {

// Shortest general decimal form with up to 15 significant digits and "." as
// separator: fixed-point for magnitudes from 0.0001 below 1E15, otherwise
// scientific with "E" and an exponent without "+" or leading zeros
// (0.001, 25, 1E-7, 1.5E20). A negative zero is written as 0.
std::string FormatGeneral(double value);

// Fixed-point with exactly decimals digits after the point (50.00, 4);
// a negative zero is written without its sign.
std::string FormatFixed(double value, int decimals);

// The keys' integers are rounded by the one rule of the numerics.
using shared::RoundToInt16;
using shared::RoundToInt32;

}  // namespace options
