#include "stock_pick.h"

#include <algorithm>
#include <cmath>

namespace simhost {

bool PickSample(const HeightGrid& grid, const Camera& camera, int width, int height, double x,
                double y, int32_t& column, int32_t& row) {
  if (width <= 0 || height <= 0 || grid.heights.empty()) return false;
  const Matrix4 mv = camera.ModelViewMatrix(), p = camera.ProjectionMatrix(width, height);
  // The projection and model view as one matrix, column-major.
  Matrix4 m{};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * mv[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  }
  // About a cell around the pixel, at the target's depth; 2 pixels at least.
  const double unitsPerPixel = 2 * camera.HalfHeight() / height;
  const double reach = std::max(2.0, 0.75 * grid.cell / unitsPerPixel);
  double nearest = 2;  // beyond the far plane's 1
  bool found = false;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    const double sy = grid.minY + r * grid.cell;
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      const double sx = grid.minX + c * grid.cell, sz = grid.DrawnHeight(c, r);
      const double w = m[3] * sx + m[7] * sy + m[11] * sz + m[15];
      if (!(w > 0)) continue;
      const double px = ((m[0] * sx + m[4] * sy + m[8] * sz + m[12]) / w + 1) / 2 * width;
      if (std::fabs(px - x) > reach) continue;
      const double py = (1 - (m[1] * sx + m[5] * sy + m[9] * sz + m[13]) / w) / 2 * height;
      if (std::fabs(py - y) > reach) continue;
      const double depth = (m[2] * sx + m[6] * sy + m[10] * sz + m[14]) / w;
      if (depth < nearest) {
        nearest = depth;
        column = c;
        row = r;
        found = true;
      }
    }
  }
  return found;
}

}  // namespace simhost
