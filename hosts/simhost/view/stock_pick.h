// Which sample of the stock lies under a pixel of the view: of the samples
// whose drawn positions fall within about a cell of the pixel, the nearest
// to the eye, so that a sample hidden behind the surface is never taken.
#pragma once

#include <cstdint>

#include "camera.h"
#include "height_grid.h"

namespace simhost {

// False when no sample lies under (x, y) of a width × height view.
bool PickSample(const HeightGrid& grid, const Camera& camera, int width, int height, double x,
                double y, int32_t& column, int32_t& row);

}  // namespace simhost
