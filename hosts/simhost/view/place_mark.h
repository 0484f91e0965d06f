// The mark of a place on the stock, such as where a finding lies: a red
// post standing on the surface and a ring around its foot, drawn over
// everything so that it shows from any side.
#pragma once

#include "height_grid.h"

namespace simhost {

void DrawPlaceMark(const HeightGrid& grid, double x, double y);

}  // namespace simhost
