// Text of the descriptions that objects write to standard output.
#pragma once

#include <string>
#include <string_view>

#include "shared/geometry_types.h"

namespace objects {

// Fixed-point with exactly three decimals, independent of the locale; a
// negative zero is written as zero.
std::string FormatCoordinate(double value);

// One line: prefix, then start x, start y, end x, end y separated by commas.
void PrintPlanarLine(std::string_view prefix, const shared::TPoint3F& start,
                     const shared::TPoint3F& end);

}  // namespace objects
