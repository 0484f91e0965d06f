#include "geometry/objects/description_format.h"

#include <iostream>

#include "shared/number_text.h"

namespace objects {

std::string FormatCoordinate(double value) {
  if (value == 0) value = 0;  // drops the sign of -0
  // A small negative value keeps its sign ("-0.000"), as the format has it.
  return shared::FormatFixed(value, 3, shared::TNegativeZero::kKeep);
}

void PrintPlanarLine(std::string_view prefix, const shared::TPoint3F& start,
                     const shared::TPoint3F& end) {
  std::cout << prefix << FormatCoordinate(start.x) << ',' << FormatCoordinate(start.y) << ','
            << FormatCoordinate(end.x) << ',' << FormatCoordinate(end.y) << '\n';
}

}  // namespace objects
