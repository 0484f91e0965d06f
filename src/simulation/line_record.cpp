#include "simulation/line_record.h"

namespace simulation {

void PackLineKeys(std::span<const float> heights, std::span<const uint32_t> motions,
                  std::vector<uint64_t>& keys) {
  keys.resize(heights.size());
  for (size_t i = 0; i < heights.size(); ++i)
    keys[i] = uint64_t(OrderedBits(heights[i])) << 32 | motions[i];
}

void UnpackLineKeys(std::span<const uint64_t> keys, std::span<float> heights,
                    std::span<uint32_t> motions) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // Only what a lowering changed is written back, so that a height keeps
    // its own bits where nothing went below it.
    const float height = FromOrderedBits(uint32_t(keys[i] >> 32));
    if (height < heights[i]) heights[i] = height;
    motions[i] = uint32_t(keys[i]);
  }
}

}  // namespace simulation
