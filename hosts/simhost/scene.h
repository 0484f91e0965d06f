// The rendering state that simhost sets before it asks the library to draw
// the stock: a camera over the stock box, a light, a material, and a colour
// ramp by height so that the depth of every cut is easy to read.
#pragma once

namespace simhost {

enum class View { Top, Front, Right, Iso };

struct StockBox {
  double min[3];
  double max[3];
};

// Clears the target and sets projection, model view, light, material and the
// height ramp for a width × height picture of the box.
void SetUpScene(const StockBox& box, View view, int width, int height);

}  // namespace simhost
