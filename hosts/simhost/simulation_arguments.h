// The command line shared by `simhost render` and `simhost heights`:
//   FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT [--size WxH] [--view iso|top]
#pragma once

#include <cstdint>
#include <string>

#include "scene.h"

namespace simhost {

struct SimulationArguments {
  std::string toolpath;
  double stockMin[3] = {0, 0, 0};
  double stockMax[3] = {0, 0, 0};
  int32_t countX = 0;
  int32_t countY = 0;
  std::string output;
  int width = 1024;
  int height = 768;
  View view = View::Iso;
};

// Parses argv[first..argc); on failure returns false with a message.
// allowPicture admits --size and --view.
bool ParseSimulationArguments(int argc, char** argv, int first, bool allowPicture,
                              SimulationArguments& arguments, std::string& error);

}  // namespace simhost
