// The highest points of the stock's surface over ever larger squares of
// cells, for casting rays at the surface: level 0 holds each cell's highest
// corner (the surface between the samples is their triangles, so it never
// rises above them), each level above the highest of the 2 × 2 nodes
// under it. A ray that stays above a node's height cannot meet the surface
// anywhere under that node, so it skips the node whole.
//
// The levels lie side by side in one atlas, so that a single texture holds
// them: level 0 at the origin, the others after it along the grid's
// shorter side, one after the other.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "height_grid.h"

namespace simhost {

struct MaxPyramid {
  // Atlas texels that belong to no node (never above any ray).
  static constexpr float kNothing = std::numeric_limits<float>::lowest();
  struct Level {
    int32_t x = 0, y = 0;  // where it starts in the atlas
    int32_t width = 0, height = 0;
  };
  std::vector<Level> levels;  // level 0 first; the last is one node
  int32_t width = 0, height = 0;
  std::vector<float> atlas;  // width × height, row by row

  float At(int32_t level, int32_t x, int32_t y) const {
    const Level& l = levels[size_t(level)];
    return atlas[size_t(l.y + y) * size_t(width) + size_t(l.x + x)];
  }
};

// The pyramid of the grid's drawn heights (a cut through the floor counts
// at the floor). Empty for a grid without cells.
MaxPyramid BuildMaxPyramid(const HeightGrid& grid);

// The nodes of one level that an update touched.
struct NodeSpan {
  int32_t firstX = 0, lastX = -1, firstY = 0, lastY = -1;
  bool Empty() const { return lastX < firstX || lastY < firstY; }
};

// The samples of columns firstColumn..lastColumn and rows firstRow..lastRow
// changed: recomputes the nodes above them, and returns, level by level,
// the nodes it rewrote.
std::vector<NodeSpan> UpdateMaxPyramid(MaxPyramid& pyramid, const HeightGrid& grid,
                                       int32_t firstColumn, int32_t lastColumn, int32_t firstRow,
                                       int32_t lastRow);

}  // namespace simhost
