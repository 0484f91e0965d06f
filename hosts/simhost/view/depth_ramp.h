// The colours of depth below the stock top: the uncut top in a light
// neutral grey, cut surfaces from a light yellow just under the top through
// green and teal to a blue violet at the deepest cut, and stock below the
// deepest cut (the outer walls, low down) in a darker grey.
#pragma once

#include <array>
#include <cstdint>

namespace simhost {

using Rgb = std::array<uint8_t, 3>;

inline constexpr Rgb kUncutColour{214, 214, 208};
inline constexpr Rgb kBelowCutsColour{168, 168, 164};

// Colour of a cut at the fraction (0 just under the top, 1 the deepest) of
// the depth range; fractions outside 0..1 are clamped.
Rgb DepthColour(double fraction);

// A round step for a scale from 0 to range with about `marks` intervals:
// 1, 2, 2.5 or 5 times a power of ten.
double NiceStep(double range, int marks);

}  // namespace simhost
