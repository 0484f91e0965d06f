// How much work one reading of a program may do. The block limit stops a
// program whose loop never ends; a caller that reads untrusted programs in
// bulk (the fuzzer) can choose a smaller one.
#pragma once

#include <cstdint>

namespace gcode {

inline constexpr int64_t kMaxBlocks = 10'000'000;

struct TReadLimits {
  int64_t Blocks = kMaxBlocks;
};

}  // namespace gcode
