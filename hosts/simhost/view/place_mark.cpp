#include "place_mark.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace simhost {

void DrawPlaceMark(const HeightGrid& grid, double x, double y) {
  if (grid.heights.empty() || !(grid.cell > 0)) return;
  const int32_t column = std::clamp(int32_t(std::lround((x - grid.minX) / grid.cell)), 0,
                                    grid.cellsX);
  const int32_t row = std::clamp(int32_t(std::lround((y - grid.minY) / grid.cell)), 0,
                                 grid.cellsY);
  const double z = grid.DrawnHeight(column, row);
  const StockBox box = grid.Box();
  const double extent = std::max(box.max[0] - box.min[0], box.max[1] - box.min[1]);
  // Large enough to find on the whole stock, and standing above its top.
  const double radius = std::max(extent / 25, 2 * grid.cell);
  const double post = (grid.top - z) + std::max(extent / 10, grid.top - grid.floor);
  constexpr int kSides = 40;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glColor3f(0.85f, 0.05f, 0.1f);
  glLineWidth(3.0f);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < kSides; ++i) {
    const double a = 2 * M_PI * i / kSides;
    glVertex3d(x + radius * std::cos(a), y + radius * std::sin(a), z);
  }
  glEnd();
  glBegin(GL_LINES);
  glVertex3d(x, y, z);
  glVertex3d(x, y, z + post);
  // A cross in the ring, so that the place shows from straight above.
  glVertex3d(x - radius, y, z);
  glVertex3d(x + radius, y, z);
  glVertex3d(x, y - radius, z);
  glVertex3d(x, y + radius, z);
  glEnd();
  glPopAttrib();
}

}  // namespace simhost
