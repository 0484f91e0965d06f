// What simhost draws around the library's stock, into the current OpenGL
// context: the background, the camera, the shading that colours the stock
// by depth below its top and lights it from above, the stock's outline and
// the axes at the program origin. The library itself only emits the quads.
#pragma once

#include <array>
#include <cstdint>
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

// Draws the stock once from above into a framebuffer of its own to find the
// deepest cut, and rounds it up to a scale with round marks. Restores the
// framebuffer, viewport, matrices and depth state it found.
DepthScale MeasureDepthScale(const StockBox& box, const std::function<void()>& drawStock);
// The scale for a stock of this top and height whose deepest cut lies
// `deepest` below the top: round marks, the end at or just past the cut;
// an uncut stock is scaled by its own height.
DepthScale ScaleForDeepest(double top, double height, double deepest);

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
  // at the same depth, so that its outline shows; the walls on the border
  // of box keep the uncut colour.
  void Begin(const DepthScale& scale, const StockBox& box) const;
  void End() const;

 private:
  unsigned program_ = 0;
  unsigned ramp_ = 0;
};

// The parts of the stock's shading that the viewer's own drawing shares.
// A program of the vertex and fragment sources after the version line; the
// fragment source may call `vec3 DepthColour(float z)`, `float Light(vec3
// normal)` and `vec3 WallColour(vec3 normal)` (the raw sides), and the ramp
// and depth uniforms are declared.
// 0 with a message when it does not compile or link.
// attributeAtZero, when given, names the vertex shader's input that takes
// attribute 0 (which a compatibility context needs to draw).
unsigned LinkStockProgram(const char* version, const char* vertex, const char* fragment,
                          std::string& error, const char* attributeAtZero = nullptr);
// A vertex shader (for LinkStockProgram) that draws its input `corner`, a
// point in millimetres, and hands it on to the fragment shader as `position`.
extern const char* const kCornerVertexShader;
// The 1D texture of the depth colours.
unsigned CreateDepthRamp();
// Makes program current with the ramp on texture unit 0 and the uniforms
// of the scale set.
void UseDepthColours(unsigned program, unsigned ramp, const DepthScale& scale);

// Clears colour and depth to the background, turns on the depth test.
void ClearScene();
// Loads the camera's projection and model view.
void LoadCamera(const Camera& camera, int width, int height);
// The twelve edges of the stock box.
void DrawStockOutline(const StockBox& box);
// X (red), Y (green) and Z (blue) from the program origin, a quarter of the
// stock's larger side long, drawn over everything.
void DrawAxes(const StockBox& box);
// The colour of a tool number, from a short cycle of distinct colours
// (red, blue, orange, purple, ...): what the tool and its feeds are drawn in.
std::array<float, 3> ToolColour(int32_t number);
// Length of the drawn axes.
double AxisLength(const StockBox& box);

}  // namespace simhost
