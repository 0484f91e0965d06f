#include "geometry/objects/description_format.h"

#include <charconv>
#include <iostream>

namespace objects {

std::string FormatCoordinate(double value) {
  if (value == 0) value = 0;  // drops the sign of -0
  // Room for the widest double in fixed notation with three decimals.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  // Three decimals always exceed the minimum field width of three.
  return std::string(buffer, result.ptr);
}

void PrintPlanarLine(std::string_view prefix, const shared::TPoint3F& start,
                     const shared::TPoint3F& end) {
  std::cout << prefix << FormatCoordinate(start.x) << ',' << FormatCoordinate(start.y) << ','
            << FormatCoordinate(end.x) << ',' << FormatCoordinate(end.y) << '\n';
}

}  // namespace objects
