// Numbers read from a program that become integers (an L or P word, a
// coordinate system from #5220). Converting a double that lies beyond an
// integer's range is undefined behaviour, so each such number is rounded
// only once it is known to lie within the range its use allows.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace gcode {

// The integer nearest to value when that lies within [low, high]; nothing
// for anything else, NaN and infinities included.
inline std::optional<int64_t> RoundedWithin(double value, int64_t low, int64_t high) {
  const double rounded = std::round(value);
  if (!(rounded >= double(low) && rounded <= double(high))) return std::nullopt;
  return int64_t(rounded);
}

}  // namespace gcode
