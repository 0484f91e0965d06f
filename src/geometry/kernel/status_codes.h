// Values of shared::MathStatus set by the kernel's constructions.
#pragma once

#include <cstdint>

namespace kernel {

inline constexpr int32_t kStatusOk = 0;
// A line was asked for through two points that coincide within Epsilon.
inline constexpr int32_t kStatusCoincidentPoints = 2;
// Three points on one line, or two segments on the same line.
inline constexpr int32_t kStatusDegenerate = 5;
inline constexpr int32_t kStatusParallel = 6;
// Two circles whose centres are closer than the tolerance.
inline constexpr int32_t kStatusConcentric = 16;

}  // namespace kernel
