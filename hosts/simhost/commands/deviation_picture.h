// The stock coloured by its deviation from the design part, for `render
// --part`: a shading that looks up each point's colour in a texture of the
// samples' colours (gouge red, within tolerance green, excess blue, lit by
// slope as the depth shading is), and its legend in millimetres.
#pragma once

#include <QPainter>
#include <string>

#include "scene.h"
#include "verify/deviation_colour.h"
#include "verify/part_raster.h"

namespace simhost {

class DeviationShading {
 public:
  DeviationShading() = default;
  ~DeviationShading();
  DeviationShading(const DeviationShading&) = delete;
  DeviationShading& operator=(const DeviationShading&) = delete;

  // Compiles the program and uploads the samples' colours of the grid in
  // the current context; false with a message when the context cannot.
  bool Create(const verify::TSampleGrid& grid, const verify::TDeviationColours& colours,
              std::string& error);
  void Begin() const;
  void End() const;

 private:
  unsigned program_ = 0;
  unsigned colours_ = 0;
  verify::TSampleGrid grid_;
};

// The legend at the right of a picture of width × height: from +range
// (excess) at the top through the green band of the tolerance to -range
// (gouge) at the bottom, marked in mm.
void PaintDeviationLegend(QPainter& painter, double tolerance, double range, int width, int height);

}  // namespace simhost
