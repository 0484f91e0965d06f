// Point types shared by every layer: objects store single-precision points,
// computations use double-precision ones.
#pragma once

#include <cmath>

namespace shared {

struct TPoint3F {
  float x = 0, y = 0, z = 0;
  bool operator==(const TPoint3F&) const = default;
};

struct TPoint3D {
  double x = 0, y = 0, z = 0;
  bool operator==(const TPoint3D&) const = default;
};

struct TPoint2D {
  double x = 0, y = 0;
  bool operator==(const TPoint2D&) const = default;
};

// True when every coordinate is finite (neither infinite nor NaN).
inline bool IsFinite(const TPoint3F& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool IsFinite(const TPoint3D& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace shared
