// Greedy triangulation of one rectangular tile of a height grid with an
// error bound, after Garland and Heckbert's greedy insertion: start from the
// tile's border, then insert, again and again, the sample that lies
// farthest (vertically) from the current triangles, keeping the
// triangulation Delaunay in the plane, until no sample lies farther than
// the tolerance. A vertical distance bounds the distance to the surface,
// so every sample ends within the tolerance of the mesh.
//
// The tile's border is given and kept as it is: no vertex is added on it,
// so that two tiles given the same points on their common side meet
// without a crack or a T-junction. The samples on the border are the
// caller's to bound (they lie on the border's segments); the greedy pass
// looks only at the samples inside.
//
// Positions are whole grid steps within the tile, at most kMaxTileCells
// from its first corner, so that the orientation and circle tests are
// exact in 64-bit integers: the triangulation never depends on rounding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <span>
#include <vector>

namespace simulation {

// A grid point of a tile, counted from the tile's first corner.
struct TTilePoint {
  uint8_t x = 0;
  uint8_t y = 0;
  bool operator==(const TTilePoint&) const = default;
};

// Heights of the samples of a tile, clamped from below: At(x, y) is the
// sample at column column0 + x, row row0 + y.
struct TTileHeights {
  const float* heights = nullptr;
  size_t rowStride = 0;  // samples per grid row
  int32_t column0 = 0;
  int32_t row0 = 0;
  float floor = 0;
  float At(int32_t x, int32_t y) const {
    const float h = heights[size_t(row0 + y) * rowStride + size_t(column0 + x)];
    return h < floor ? floor : h;
  }
};

// Largest tile side, in cells, that the exact integer tests allow.
inline constexpr int32_t kMaxTileCells = 255;

// The border of a tile of width × height cells (each 1..kMaxTileCells),
// counter-clockwise seen from above: the points of each side in order, the
// first corner of a side being the last of the side before it. bottom runs
// from (0, 0) to (width, 0), right from (width, 0) to (width, height), top
// from (width, height) to (0, height), left from (0, height) to (0, 0);
// each side holds at least its two corners.
struct TTileBorder {
  std::span<const TTilePoint> bottom, right, top, left;
};

// Triangulates the tile and appends its triangles, counter-clockwise seen
// from above, as three points each.
void TriangulateTile(const TTileHeights& heights, int32_t width, int32_t height,
                     const TTileBorder& border, double tolerance,
                     std::vector<std::array<TTilePoint, 3>>& triangles);

}  // namespace simulation
