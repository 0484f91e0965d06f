// What simhost draws around the library's stock, into the current OpenGL
// context: the background, the camera, the shading that colours the stock
// by depth below its top and lights it from above, the stock's outline and
// the axes at the program origin. The library itself only emits the quads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "camera.h"

namespace simhost {

// Cut surfaces are coloured from the top (depth 0) down to depth `range`.
struct DepthScale {
  double top = 0;
  double range = 1;
  // The deepest cut found, 0 when nothing is cut.
  double deepest = 0;
};

enum class SurfaceKept { Highest, Lowest };

// The stock drawn from straight above into a framebuffer of its own, width ×
// rows pixels over the box: in each pixel the height of the highest (or the
// lowest) surface, row by row from the box's low y, NaN where nothing was
// drawn. Restores the framebuffer, viewport, matrices and depth state.
std::vector<float> HeightsFromAbove(const StockBox& box, const std::function<void()>& drawStock,
                                    int width, int rows, SurfaceKept kept);

// Samples along the longer side of the viewer's proxy.
inline constexpr int kViewerProxySide = 256;

// A display list of the stock as seen from above, resampled on a grid whose
// longer side has `side` samples, with smooth normals and walls down to the
// floor: what the viewer draws while the view moves, so that an orbit of a
// large stock stays fluid. 0 when the box has no extent.
unsigned BuildProxyList(const StockBox& box, const std::function<void()>& drawStock, int side);

// Draws the stock once from above into a framebuffer of its own to find the
// deepest cut, and rounds it up to a scale with round marks. Restores the
// framebuffer, viewport, matrices and depth state it found.
DepthScale MeasureDepthScale(const StockBox& box, const std::function<void()>& drawStock);

// The GLSL program (compatibility profile) that shades the stock: the
// colour of its depth, lit by its slope so that relief shows in every view
// (flat is brightest, steeper darker, independent of the direction a wall
// faces, so that the stair-stepped walls of islands show no stripes).
class StockShading {
 public:
  StockShading() = default;
  ~StockShading();
  StockShading(const StockShading&) = delete;
  StockShading& operator=(const StockShading&) = delete;

  // Compiles the program and uploads the colour ramp in the current context.
  bool Create(std::string& error);
  // Draws with the program: the stock's polygons sit a little behind lines
  // at the same depth, so that its outline shows.
  void Begin(const DepthScale& scale) const;
  void End() const;

 private:
  unsigned program_ = 0;
  unsigned ramp_ = 0;
};

// Clears colour and depth to the background, turns on the depth test.
void ClearScene();
// Loads the camera's projection and model view.
void LoadCamera(const Camera& camera, int width, int height);
// The twelve edges of the stock box.
void DrawStockOutline(const StockBox& box);
// X (red), Y (green) and Z (blue) from the program origin, a quarter of the
// stock's larger side long, drawn over everything.
void DrawAxes(const StockBox& box);
// Length of the drawn axes.
double AxisLength(const StockBox& box);

}  // namespace simhost
