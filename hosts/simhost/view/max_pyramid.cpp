#include "max_pyramid.h"

#include <algorithm>

namespace simhost {

namespace {

float& Node(MaxPyramid& pyramid, int32_t level, int32_t x, int32_t y) {
  const MaxPyramid::Level& l = pyramid.levels[size_t(level)];
  return pyramid.atlas[size_t(l.y + y) * size_t(pyramid.width) + size_t(l.x + x)];
}

// Rewrites the nodes of the span from the level below (level 0 from the
// grid's samples).
void Fill(MaxPyramid& pyramid, const HeightGrid& grid, int32_t level, const NodeSpan& span) {
  for (int32_t y = span.firstY; y <= span.lastY; ++y) {
    for (int32_t x = span.firstX; x <= span.lastX; ++x) {
      float highest = MaxPyramid::kNothing;
      if (level == 0) {
        for (int32_t dy = 0; dy < 2; ++dy) {
          for (int32_t dx = 0; dx < 2; ++dx)
            highest = std::max(highest, float(grid.DrawnHeight(x + dx, y + dy)));
        }
      } else {
        const MaxPyramid::Level& below = pyramid.levels[size_t(level - 1)];
        for (int32_t dy = 0; dy < 2; ++dy) {
          for (int32_t dx = 0; dx < 2; ++dx) {
            const int32_t bx = 2 * x + dx, by = 2 * y + dy;
            if (bx < below.width && by < below.height)
              highest = std::max(highest, pyramid.At(level - 1, bx, by));
          }
        }
      }
      Node(pyramid, level, x, y) = highest;
    }
  }
}

}  // namespace

MaxPyramid BuildMaxPyramid(const HeightGrid& grid) {
  MaxPyramid pyramid;
  if (grid.cellsX < 1 || grid.cellsY < 1) return pyramid;
  // Level 0 at the origin; the rest along the shorter side, so that the
  // atlas stays within about one and a half times the grid.
  const bool below = grid.cellsX >= grid.cellsY;
  int32_t width = grid.cellsX, height = grid.cellsY;
  int32_t x = 0, y = 0;
  for (;;) {
    pyramid.levels.push_back({x, y, width, height});
    pyramid.width = std::max(pyramid.width, x + width);
    pyramid.height = std::max(pyramid.height, y + height);
    if (width == 1 && height == 1) break;
    if (pyramid.levels.size() == 1) {
      (below ? y : x) += below ? height : width;
    } else {
      (below ? x : y) += below ? width : height;
    }
    width = (width + 1) / 2;
    height = (height + 1) / 2;
  }
  pyramid.atlas.assign(size_t(pyramid.width) * size_t(pyramid.height), MaxPyramid::kNothing);
  for (int32_t level = 0; level < int32_t(pyramid.levels.size()); ++level) {
    const MaxPyramid::Level& l = pyramid.levels[size_t(level)];
    Fill(pyramid, grid, level, {0, l.width - 1, 0, l.height - 1});
  }
  return pyramid;
}

std::vector<NodeSpan> UpdateMaxPyramid(MaxPyramid& pyramid, const HeightGrid& grid,
                                       int32_t firstColumn, int32_t lastColumn, int32_t firstRow,
                                       int32_t lastRow) {
  std::vector<NodeSpan> spans;
  if (pyramid.levels.empty()) return spans;
  // A sample is a corner of the cells on both sides of it.
  NodeSpan span{std::max(firstColumn - 1, 0), std::min(lastColumn, grid.cellsX - 1),
                std::max(firstRow - 1, 0), std::min(lastRow, grid.cellsY - 1)};
  for (int32_t level = 0; level < int32_t(pyramid.levels.size()); ++level) {
    if (span.Empty()) break;
    Fill(pyramid, grid, level, span);
    spans.push_back(span);
    span = {span.firstX / 2, span.lastX / 2, span.firstY / 2, span.lastY / 2};
  }
  return spans;
}

}  // namespace simhost
