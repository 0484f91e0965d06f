// The stock's top surface drawn by casting a ray per pixel at the heights,
// in the fragment shader: the box around the stock is drawn, and for each
// pixel of it the ray from the eye is followed through the pyramid of
// highest points (MaxPyramid) down to the cell it meets, where it is cut
// with that cell's two triangles, the same triangles as a mesh of the
// samples would have (split along the diagonal from the cell's low corner).
// The pixel takes the colour of the depth there, lit by the triangle's
// slope, and its true depth, so that lines and the tool drawn after it are
// hidden where they should be. Where the ray enters the box through a side
// below the stock's edge it meets the raw side, drawn in the uncut colour.
//
// The cost is per pixel and independent of the number of samples, and
// Mesa's software renderer spreads fragments over all its threads, where
// it sets up triangles on one: a surface of millions of samples orbits at
// the speed of a small one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "height_grid.h"
#include "max_pyramid.h"
#include "scene.h"

namespace simhost {

// A colour of a sample's own (RGB), drawn in place of its depth's.
using SampleColour = std::array<uint8_t, 3>;

class SurfaceRayCast {
 public:
  SurfaceRayCast() = default;
  ~SurfaceRayCast();
  SurfaceRayCast(const SurfaceRayCast&) = delete;
  SurfaceRayCast& operator=(const SurfaceRayCast&) = delete;

  // Compiles the program in the current context; false with a message
  // when the context cannot run it.
  bool Create(std::string& error);
  // Whether the textures of a grid that large fit in the context.
  bool Fits(const HeightGrid& grid) const;
  // Uploads the grid's heights and their pyramid in place of the last ones.
  void Load(const HeightGrid& grid);
  // The samples of columns firstColumn..lastColumn and rows
  // firstRow..lastRow changed: uploads them and the nodes above them.
  void Update(const HeightGrid& grid, int32_t firstColumn, int32_t lastColumn, int32_t firstRow,
              int32_t lastRow);
  // Colours every sample of the grid loaded (one per sample, row by row)
  // in place of the depth colours, blended across each triangle as its
  // corners' heights are; empty: by depth again. Load forgets them.
  void SetColours(const std::vector<SampleColour>& colours);
  // Rows firstRow..lastRow of the colours changed.
  void UpdateColours(const std::vector<SampleColour>& colours, int32_t firstRow, int32_t lastRow);
  // Draws the surface of what was loaded, coloured by the scale, into the
  // current projection and model view.
  void Draw(const DepthScale& scale, unsigned ramp) const;
  bool Loaded() const { return heights_ != 0; }
  // Frees the textures: nothing is drawn until the next Load.
  void Release();

 private:

  unsigned program_ = 0;
  unsigned heights_ = 0;
  unsigned maxima_ = 0;
  unsigned colours_ = 0;
  unsigned box_ = 0;
  int maxTextureSize_ = 0;
  MaxPyramid pyramid_;
  int32_t cells_[2] = {0, 0};
  float origin_[2] = {0, 0};
  float cell_ = 1;
  float floor_ = 0;
  float boxTop_ = 0;
};

}  // namespace simhost
