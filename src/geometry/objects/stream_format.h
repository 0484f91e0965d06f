// Record tags and field widths of the toolpath stream. Values are stored
// little-endian and back to back; from version 5.0 on identifiers, kinds,
// counts and several chain fields are 32-bit, before it 16-bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace objects {

inline constexpr int16_t kTagArc = 3002;
inline constexpr int16_t kTagCircle = 3003;
inline constexpr int16_t kTagLine = 3004;
inline constexpr int16_t kTagPoint = 3005;
inline constexpr int16_t kTagSpline = 3006;
inline constexpr int16_t kTagChain = 3007;
inline constexpr int16_t kTagGroup = 3008;
inline constexpr int16_t kTag5XLine = 3011;

// What the writer puts where the reader ignores the value: the galaxy tag in
// front of the header and the tag in front of every list.
inline constexpr int16_t kWrittenGalaxyTag = 3009;
inline constexpr int16_t kWrittenListTag = 3000;

// Versions from this one on use the wide layout.
inline constexpr double kWideVersion = 5.0;
// A NaN version compares false and selects the narrow layout.
inline constexpr bool IsWideVersion(double version) { return version >= kWideVersion; }

// Size of an object head in the wide and the narrow layout.
inline constexpr size_t HeadBytes(bool wide) { return wide ? 64 : 52; }

inline constexpr bool IsEntityTag(int16_t tag) {
  return tag == kTagArc || tag == kTagCircle || tag == kTagLine || tag == kTagPoint ||
         tag == kTagSpline || tag == kTag5XLine;
}

}  // namespace objects
